// Streamed music and voice: the stream operation ring carried out by the
// sound pump, channel volumes with fades and options, end detection and the
// lip-sync step of the voice channels.
#include "engine/system_work.h"
#include "services/keyconf.h"
#include "services/sound.h"

// Holds the file between a prepare and its start, -1 for none. The three channels share it, so a
// prepare must be followed by its own start before another channel prepares; the requests push the
// two together.
s32 stmreq_no = -1;

const s32 stream_req_tbl[17] = {507, 508, 509, 2025, 2026, 2027, 2028, 2025, 2026,
                                2027, 1902, 2029, 2030, 894, 1574, 1903, 1903};
// 0 means no volume of its own, and CpSnd_stream_bgm_req then takes 107.
const s32 stream_def_vol_tbl[17] = {127, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const f32 opt_bgm_vol_tbl[5] = {1.0f, 0.7f, 0.8f, 0.9f, 1.0f};
const f32 opt_voice_vol_tbl[5] = {1.0f, 0.7f, 0.8f, 0.9f, 1.0f};

// Turns a volume of 0 to 127 into the attenuation ADXT_SetOutVol takes: 127 gives 0, the full
// level, and 107 gives -56.
const s32 ADX_VolumeTbl[128] = {
    -999, -491, -470, -450, -445, -422, -410, -400, -395, -390, -385, -380, -375, -370, -360, -355,
    -350, -346, -342, -338, -334, -330, -326, -322, -318, -315, -312, -309, -306, -303, -300, -297,
    -294, -291, -288, -285, -282, -279, -276, -273, -270, -267, -264, -261, -258, -255, -252, -249,
    -246, -242, -238, -234, -230, -226, -222, -218, -214, -210, -206, -202, -198, -194, -190, -186,
    -182, -178, -174, -170, -166, -162, -158, -154, -150, -147, -144, -141, -138, -135, -132, -129,
    -126, -123, -120, -117, -114, -111, -108, -105, -102, -109, -106, -103, -100, -97,  -94,  -91,
    -88,  -85,  -83,  -80,  -77,  -74,  -71,  -68,  -65,  -62,  -59,  -56,  -53,  -50,  -47,  -44,
    -40,  -37,  -34,  -31,  -28,  -25,  -22,  -19,  -16,  -13,  -11,  -8,   -5,   -3,   -1,   0,
};

namespace {

constexpr u32 kOpPrepare = 0;
constexpr u32 kOpStart = 1;
constexpr u32 kOpStop = 2;

// Picks the option byte by its offset: 4 for music, 6 for voices. A value above 4 uses the last
// factor.
f32 option_factor(const f32* tbl, int offset) {
    u8 i = reinterpret_cast<const u8*>(&CS_Option_Work)[offset];   // the volume index bytes 4 to 6
    return tbl[i < 5 ? i : 4];
}

bool valid_channel(int ch) { return ch >= 0 && ch < 3; }

}  // namespace

// Volumes start at 127 because stream_volume caps at target: a channel left at target 0 would stay
// silent.
void str_cont_w_clear(QsWork* w) {
    for (auto& c : w->ch) {
        c = StreamChannel{};
        c.vol = c.target = c.base = 127.0f;
    }
}

void push_stream_que(u32 op, u32 channel, s32 file) {
    u32 next = (qs_w.stream_w + 1) % 32;
    // One entry stays unused so that a full ring differs from an empty one; 31 operations fit.
    if (next == qs_w.stream_r) return;   // full: dropped
    qs_w.ops[qs_w.stream_w] = StreamOp{op, channel, file};
    qs_w.stream_w = next;
}

// Stops what the channel is playing and only notes the file. Playback begins in
// CpSnd_stream_start.
void CpSnd_stream_ready(int channel, s32 file) {
    if (adxt[channel]) ADXT_Stop(adxt[channel]);
    stmreq_no = file;
}

void CpSnd_stream_start(int channel) {
    if (stmreq_no != -1 && adxt[channel]) {
        // Lifts a pause still set on the handle, which could otherwise hold the new stream.
        ADXT_Pause(adxt[channel], 0);
        ADXT_StartAfs(adxt[channel], 0, stmreq_no);
    }
    // The request is used up even if the channel has no handle, so a later start cannot pick up an
    // old file.
    stmreq_no = -1;
}

void CpSnd_stream_stop(int channel) {
    qs_w.ch[channel].status = 0;
    if (adxt[channel]) ADXT_Stop(adxt[channel]);
}

void stream_que_sub(QsWork* w) {
    while (w->stream_r != w->stream_w) {
        StreamOp op = w->ops[w->stream_r];
        w->stream_r = (w->stream_r + 1) % 32;
        if (!valid_channel(int(op.channel))) continue;
        switch (op.op) {
            case kOpPrepare: CpSnd_stream_ready(int(op.channel), op.file); break;
            case kOpStart: CpSnd_stream_start(int(op.channel)); break;
            case kOpStop: CpSnd_stream_stop(int(op.channel)); break;
            default: break;
        }
    }
}

// The value is limited to 0 up to the channel's target, so callers must set target before calling
// this to raise the volume.
void stream_volume(int channel, f32 v) {
    StreamChannel& c = qs_w.ch[channel];
    if (v > c.target) v = c.target;
    if (v < 0) v = 0;
    c.vol = v;
    int i = int(v);
    if (i > 127) i = 127;
    if (adxt[channel]) ADXT_SetOutVol(adxt[channel], ADX_VolumeTbl[i]);
}

// For example, n 1 has no volume of its own and takes base 107; with option index 1 the target is
// 74.9 and table entry 74 is used.
void CpSnd_stream_bgm_req(int n) {
    if (n < 0 || n > 16) return;
    StreamChannel& c = qs_w.ch[2];
    c.base = f32(stream_def_vol_tbl[n] ? stream_def_vol_tbl[n] : 107);
    c.target = c.base * option_factor(opt_bgm_vol_tbl, 4);
    stream_volume(2, c.target);
    c.stop_at_end = 0;
    // Drops a fade left over from the previous music, which would otherwise act on the new one.
    c.step = 0;
    // The channel counts as busy from the request on, before the pump has carried out the
    // operations.
    c.status = 1;
    push_stream_que(kOpPrepare, 2, stream_req_tbl[n]);
    push_stream_que(kOpStart, 2, 0);
}

// Going through the ring keeps the stop behind any start already queued.
void CpSnd_stream_bgm_stop() { push_stream_que(kOpStop, 2, 0); }

// Recomputes the target from base, which holds the volume before the option, so repeated changes
// do not build on each other.
void CpSnd_stream_bgm_vol_chg() {
    StreamChannel& c = qs_w.ch[2];
    c.target = c.base * option_factor(opt_bgm_vol_tbl, 4);
    stream_volume(2, c.target);
}

void CpSnd_stream_mono_req(const SpeakerTable* tables, int channel, int speaker, int line) {
    if (!tables || (channel != 0 && channel != 1) || speaker < 0 || line < 0) return;
    const VoiceLine* t = tables[speaker];
    if (!t) return;
    const VoiceLine& l = t[line];
    if (l.file == kNoVoiceFile) return;
    StreamChannel& c = qs_w.ch[channel];
    c.base = f32(l.volume ? l.volume : 127);
    c.target = c.base * option_factor(opt_voice_vol_tbl, 6);
    // A fade-out that is to stop the channel belongs to the line it was
    // started for: the new line ends it instead of being stopped by it.
    if (c.step < 0 && c.stop_at_end) c.step = 0;
    // With another fade still running, the volume is left alone, so a fade-in set before the line
    // goes on and ends at the new target.
    if (c.step == 0) {
        stream_volume(channel, c.target);
        c.stop_at_end = 0;
        c.step = 0;
    }
    c.status = 1;
    c.lip = l.lip;
    c.mouth = 0;
    // Forgetting both states makes CpSnd_mouth_status take the coming PLAYING state as a new start
    // and set the clock for this line.
    c.kit_state = -1;
    c.seen_state = -1;
    push_stream_que(kOpPrepare, u32(channel), l.file);
    push_stream_que(kOpStart, u32(channel), 0);
}

void CpSnd_stream_mono_stop(int channel) {
    if (channel == 0 || channel == 1) push_stream_que(kOpStop, u32(channel), 0);
}

int CpSnd_stream_mono_status(int channel) { return valid_channel(channel) ? qs_w.ch[channel].status : 0; }

// Returns -1 when there is no lip data, else 0 to 2: mouth 4 gives 1, and 3 gives 0.
int CpSnd_stream_mono_mouth(int channel) {
    if (!valid_channel(channel)) return 0;
    s8 m = qs_w.ch[channel].mouth;
    if (m < 0) return -1;
    if (m == 0) return 0;
    return m % 3;
}

// A repeated call with the same value does nothing. While paused, the pump also leaves the ring
// alone, so queued starts and stops wait.
void CpSnd_stream_pause(int on) {
    if (Sys->stream_pause == u8(on)) return;
    Sys->stream_pause = u8(on);
    for (int ch = 0; ch < 3; ch++) {
        qs_w.ch[ch].paused = u8(on);
        if (adxt[ch]) ADXT_Pause(adxt[ch], on);
    }
}

void CpSnd_stream_fade_in(int channel, int frames) {
    if (!valid_channel(channel) || frames <= 0) return;
    StreamChannel& c = qs_w.ch[channel];
    // A target of 90 over 30 frames gives a step of 3 per pump step, starting from silence.
    c.step = c.target / f32(frames);
    stream_volume(channel, 0);
}

void CpSnd_stream_fade_out(int channel, int frames, int stop) {
    if (!valid_channel(channel) || frames <= 0) return;
    StreamChannel& c = qs_w.ch[channel];
    // The step comes from target, not from the current volume. With target 90 and 30 frames it is
    // -3, so a channel already down at 45 is silent after 15 steps.
    c.step = -c.target / f32(frames);
    c.stop_at_end = u8(stop);
}

void stream_fade_control() {
    for (int ch = 0; ch < 3; ch++) {
        StreamChannel& c = qs_w.ch[ch];
        if (c.step == 0) continue;
        f32 v = c.vol + c.step;
        if (!(v < c.target)) {
            v = c.target;
            c.step = 0;
        } else if (v <= 0) {
            c.step = 0;
            v = 0;
            if (c.stop_at_end) {
                c.stop_at_end = 0;
                // The stop is queued rather than made here; the pump empties the ring later in the
                // same step unless streams are paused.
                push_stream_que(kOpStop, u32(ch), 0);
            }
        }
        stream_volume(ch, v);
    }
}

// Stops the handles directly and empties the ring, so no queued start can bring a stream back. It
// frees the loop slots as well, without their stop sounds.
void CpSnd_stream_stop_all() {
    for (int ch = 0; ch < 3; ch++)
        if (adxt[ch]) ADXT_Stop(adxt[ch]);
    str_cont_w_clear(&qs_w);
    qs_w.stream_w = 0;
    qs_w.stream_r = 0;
    se_loop_cont_w_clear(&qs_w);
}

void stream_status_ck() {
    for (int ch = 0; ch < 3; ch++) {
        if (!adxt[ch]) continue;
        StreamChannel& c = qs_w.ch[ch];
        c.kit_state = s8(ADXT_GetStat(adxt[ch]));
        // A finished stream frees its channel, which is how CpSnd_stream_mono_status comes to
        // report the end of a line.
        if (c.kit_state == ADXT_STAT_PLAYEND) c.status = 0;
    }
}

// One pump step. Fades run before the ring so that a stop they queue is carried out in the same
// step, and the states are read after it so that they reflect the new operations.
void CpSnd_stream_intr() {
    stream_fade_control();
    se_soft_loop();
    zako_se_soft_loop();
    for (auto& k : qs_w.keikoku)
        if (k) k--;
    if (!Sys->stream_pause) stream_que_sub(&qs_w);
    stream_status_ck();
    ps2QuorsndControll(1);
}

void CpSnd_mouth_status() {
    u32 t = Sys2->vblank_counter;
    for (int ch = 0; ch < 2; ch++) {
        if (!adxt[ch]) continue;
        StreamChannel& c = qs_w.ch[ch];
        s8 s = c.kit_state;
        // Runs once per line, when PLAYING is first seen, so lip times count from the actual start
        // of sound and not from the request.
        if (s != c.seen_state && s == ADXT_STAT_PLAYING) {
            c.seen_state = s;
            c.start_count = t;
            c.mouth = c.lip ? c.lip[0].mouth : -1;
        }
        if (s >= ADXT_STAT_PLAYING && c.status == 1) {
            // Moving the start along with the counter freezes the elapsed time while paused, as
            // long as this is called once per vblank.
            if (c.paused) c.start_count++;
            // Each record lasts until its time has passed: with start 1000 and time 10, the step
            // to the next record comes at count 1011. At most one record is passed per call.
            if (c.lip && c.lip[0].time < s32(t - c.start_count)) {
                const LipSyncRec* next = c.lip + 1;
                c.mouth = next->mouth;
                if (next->time == kLipSyncEnd) {
                    c.lip = nullptr;
                    c.mouth = 0;
                } else {
                    c.lip = next;
                }
            }
        }
        // Once decoding has ended the mouth is closed, even if lip records remain.
        if (s >= ADXT_STAT_DECEND && c.status == 1) c.mouth = 0;
    }
}
