/*
 * Plays ADX streams from memory: a start reads the whole file, checks its header and opens a
 * decoder, and the V-blank entry moves the stream on from there. ADXPS2_ExecVint steps the state
 * of each unpaused handle, decodes small pieces as the mix needs them, resamples to 48 kHz, adds
 * the result into one stereo buffer and passes that to the sink. Handles, settings and buffers
 * live in one shared Kit without a lock, so the calls and the V-blank entry must not overlap. A
 * stream that fails ends in ADXT_STAT_ERROR with its decoder freed.
 */
#include "platform/adxt.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/adx_afs.h"
#include "platform/log.h"
#include "platform/vclock.h"

#ifdef KX_HAVE_AVCODEC
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/mem.h>
}
#endif

struct AdxtObj {
    bool used = false;
    int maxnch = 0;
    int stat = ADXT_STAT_STOP;
    int partition = -1, file = -1;
    int vol = 0;
    bool paused = false;
    bool auto_rcvr = false;
    // the stream
    std::vector<u8> data;
    size_t data_pos = 0;      // next byte of block data to decode
    int channels = 0, rate = 0;
    u32 total = 0;            // samples per channel the header announces, 0 unknown
    u64 decoded = 0;          // samples per channel decoded so far
    bool input_done = false;
    // In a stereo stream both queues have the same length, since decoding pushes and mixing pops
    // one sample per channel together; the mixer relies on this and tests pcm[0] alone.
    std::deque<s16> pcm[2];   // decoded, not yet played
    double frac = 0;          // resampling position between pcm[.][0] and [1]
    // Counts samples at the stream's own rate, not output frames: one second of a 24,000 Hz stream
    // adds 24,000.
    u64 played = 0;
#ifdef KX_HAVE_AVCODEC
    AVCodecContext* ctx = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* frame = nullptr;
#endif
};

namespace {

constexpr int kMaxHandles = 8;

// The handles sit in a fixed array, so an ADXT keeps its address and its index is a plain pointer
// difference.
struct Kit {
    AdxtObj handles[kMaxHandles];
    AdxtErrFunc err_func = nullptr;
    void* err_obj = nullptr;
    bool mono = false;
    u64 vint = 0;
    KxAudioSink sink = nullptr;
    void* sink_user = nullptr;
    bool warned_silent = false;
    std::vector<s32> mix;
    std::vector<s16> out;
    KxAdxFileSource source = nullptr;
    std::vector<KxAdxtCall> calls;
};
Kit& K() {
    static Kit kit;
    return kit;
}

// The libav free calls also null the pointers, so a second release does nothing. It has to run
// before a handle is overwritten with AdxtObj{}, which would lose the raw pointers. Positions and
// counters stay as they are; ADXT_Stop clears those.
void release_decoder(AdxtObj* h) {
#ifdef KX_HAVE_AVCODEC
    if (h->frame) av_frame_free(&h->frame);
    if (h->pkt) av_packet_free(&h->pkt);
    if (h->ctx) avcodec_free_context(&h->ctx);
#endif
    h->data.clear();
    h->data.shrink_to_fit();
    h->pcm[0].clear();
    h->pcm[1].clear();
}

// The decoder is freed and the state set before the callback runs, so the callback already sees
// ADXT_STAT_ERROR. The message lives on this stack frame: a callback that keeps it must copy it.
void report_error(AdxtObj* h, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void report_error(AdxtObj* h, const char* fmt, ...) {
    char msg[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    kx_log("adxt", "stream %d/%d: %s", h->partition, h->file, msg);
    release_decoder(h);
    h->stat = ADXT_STAT_ERROR;
    if (K().err_func) K().err_func(K().err_obj, msg);
}

u32 be16(const u8* p) { return u32(p[0]) << 8 | p[1]; }
u32 be32(const u8* p) { return u32(p[0]) << 24 | u32(p[1]) << 16 | u32(p[2]) << 8 | p[3]; }

// Checks an ADX header; on success sets channels, rate, total and the data start.
bool parse_header(AdxtObj* h, size_t& data_start, std::string& why) {
    const std::vector<u8>& d = h->data;
    // The 0x14-byte minimum covers the fixed fields read below, the last of which ends at byte 15.
    if (d.size() < 0x14 || be16(d.data()) != 0x8000) { why = "not an ADX stream"; return false; }
    // The field at offset 2 is big-endian and counts from 4 bytes before the data: 0x011C gives a
    // data start of 0x120, with the mark expected in the six bytes just before it.
    data_start = size_t(be16(d.data() + 2)) + 4;
    // The lower bound keeps the mark clear of the first 0x14 bytes, the upper one keeps the
    // compare inside the file.
    if (data_start < 0x1a || data_start > d.size()) { why = "header length out of range"; return false; }
    if (std::memcmp(d.data() + data_start - 6, "(c)CRI", 6) != 0) { why = "copyright mark missing"; return false; }
    if (d[4] != 3) { why = "encoding " + std::to_string(d[4]) + " not supported"; return false; }
    // decode_more cuts packets on the assumption of 18-byte blocks, so no other layout may pass.
    if (d[5] != 18 || d[6] != 4) { why = "block layout not supported"; return false; }
    if (d[7] < 1 || d[7] > 2 || d[7] > h->maxnch) { why = "channel count " + std::to_string(d[7]) + " not supported"; return false; }
    u32 rate = be32(d.data() + 8);
    // This range also bounds the resampling step in mix_handle, which reaches at most 96,000 /
    // 48,000 = 2.
    if (rate < 1000 || rate > 96000) { why = "sample rate " + std::to_string(rate) + " out of range"; return false; }
    h->channels = d[7];
    h->rate = int(rate);
    h->total = be32(d.data() + 12);
    return true;
}

#ifdef KX_HAVE_AVCODEC
// The packets carry block data without the header, so the decoder gets the header as extradata. On
// false, whatever was allocated stays in the handle and the caller's report_error frees it.
bool open_decoder(AdxtObj* h, size_t data_start) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_ADX);
    if (!codec) return false;
    h->ctx = avcodec_alloc_context3(codec);
    h->pkt = av_packet_alloc();
    h->frame = av_frame_alloc();
    if (!h->ctx || !h->pkt || !h->frame) return false;
    // libavcodec needs zeroed padding after extradata and frees the buffer with the context, so it
    // must come from the av_malloc family.
    h->ctx->extradata = static_cast<u8*>(av_mallocz(data_start + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!h->ctx->extradata) return false;
    std::memcpy(h->ctx->extradata, h->data.data(), data_start);
    h->ctx->extradata_size = int(data_start);
    return avcodec_open2(h->ctx, codec, nullptr) >= 0;
}

// Decodes the next piece of the stream into pcm. False on a decoding error.
bool decode_more(AdxtObj* h) {
    const size_t block = size_t(18) * h->channels;
    size_t left = h->data.size() - h->data_pos;
    // Takes up to 64 blocks per channel, whole sets only: for stereo a set is 36 bytes and a
    // packet at most 2,304. A cut-off set at the end of the file is never decoded; it makes n 0
    // and ends the input.
    size_t n = std::min(left / block, size_t(64)) * block;
    if (n == 0) {
        h->input_done = true;
        return true;
    }
    if (av_new_packet(h->pkt, int(n)) < 0) return false;
    std::memcpy(h->pkt->data, h->data.data() + h->data_pos, n);
    h->data_pos += n;
    int r = avcodec_send_packet(h->ctx, h->pkt);
    // Released before the result is checked, so a refused packet does not leak.
    av_packet_unref(h->pkt);
    if (r < 0) return false;
    for (;;) {
        r = avcodec_receive_frame(h->ctx, h->frame);
        // EAGAIN only means the decoder wants the next packet, so it ends the loop without being
        // an error.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
        if (r < 0) return false;
        int ns = h->frame->nb_samples;
        bool planar = h->frame->format == AV_SAMPLE_FMT_S16P;
        if (!planar && h->frame->format != AV_SAMPLE_FMT_S16) return false;
        for (int i = 0; i < ns; i++) {
            // Drops the padding of the last block: with a total of 100, four blocks decode to 128
            // samples and the last 28 are left out.
            if (h->total && h->decoded >= h->total) break;
            for (int c = 0; c < h->channels; c++) {
                const s16* src = reinterpret_cast<const s16*>(h->frame->extended_data[planar ? c : 0]);
                h->pcm[c].push_back(planar ? src[i] : src[i * h->channels + c]);
            }
            h->decoded++;
        }
        av_frame_unref(h->frame);
    }
    if (h->total && h->decoded >= h->total) h->input_done = true;
    return true;
}
#else
bool decode_more(AdxtObj* h) {
    // Without a decoder the stream plays silence for its length.
    u64 want = 2048;
    // A total of 5,000 comes out as 2,048, 2,048 and 904 zeros. With an unknown total there is no
    // length to fill, so the stream ends at once.
    if (h->total) want = std::min<u64>(want, h->total - h->decoded);
    else want = 0;
    for (u64 i = 0; i < want; i++)
        for (int c = 0; c < h->channels; c++) h->pcm[c].push_back(0);
    h->decoded += want;
    if (!h->total || h->decoded >= h->total) h->input_done = true;
    return true;
}
#endif

// Accepts only addresses in the handle array whose slot is in use, so null and destroyed handles
// turn the public calls into no-ops.
bool valid(ADXT h) {
    if (!h) return false;
    Kit& k = K();
    return h >= k.handles && h < k.handles + kMaxHandles && h->used;
}

void note(KxAdxtCallKind kind, ADXT h, int arg) {
    Kit& k = K();
    if (k.calls.size() < 100000) k.calls.push_back(KxAdxtCall{kind, int(h - k.handles), arg});
}

// Mixes frames output frames of one handle into mix (stereo s32).
void mix_handle(AdxtObj* h, s32* mix, int frames) {
    if (h->stat != ADXT_STAT_PLAYING && h->stat != ADXT_STAT_DECEND) return;
    if (h->paused) return;
    // Source samples to advance per output frame: 0.5 for a 24,000 Hz stream.
    const double step = double(h->rate) / KX_ADX_OUT_RATE;
    // Levels are tenths of a decibel, hence the 200: -200 is -20 dB, a gain of 0.1. Levels above 0
    // are held at full volume, and ADXT_MIN_VOL or less is true silence.
    const double gain = h->vol <= ADXT_MIN_VOL ? 0.0 : std::pow(10.0, std::min(h->vol, 0) / 200.0);
    for (int f = 0; f < frames; f++) {
        // Interpolation needs the current sample and the next one. This loops because one packet
        // may yield no samples.
        while (h->pcm[0].size() < 2 && !h->input_done) {
            if (!decode_more(h)) {
                report_error(h, "decoding failed");
                return;
            }
        }
        // The stream ran out inside this V-blank; the rest of the buffer gets nothing from this
        // handle.
        if (h->pcm[0].empty()) break;
        s32 v[2] = {0, 0};
        for (int c = 0; c < h->channels; c++) {
            double a = h->pcm[c][0];
            // The very last sample has no successor and is blended with itself.
            double b = h->pcm[c].size() > 1 ? h->pcm[c][1] : a;
            v[c] = s32(std::lround((a + (b - a) * h->frac) * gain));
        }
        if (h->channels == 1) v[1] = v[0];
        mix[2 * f] += v[0];
        mix[2 * f + 1] += v[1];
        h->frac += step;
        // Drops the samples that have been passed and keeps the fraction. Since frac starts below
        // 1 and the step is at most 2, no more than two are dropped, which is what the fill loop
        // above provides while input remains.
        while (h->frac >= 1.0 && !h->pcm[0].empty()) {
            h->frac -= 1.0;
            for (int c = 0; c < h->channels; c++) h->pcm[c].pop_front();
            h->played++;
        }
    }
    if (h->input_done && h->stat == ADXT_STAT_PLAYING) h->stat = ADXT_STAT_DECEND;
    // Tested after the line above, so a stream whose queue empties in the same V-blank goes
    // straight past DECEND to PLAYEND.
    if (h->input_done && h->pcm[0].empty()) h->stat = ADXT_STAT_PLAYEND;
}

}  // namespace

// ---- calls -------------------------------------------------------------------

void ADXT_Init() {}

// The work area is checked but not used, as the handle comes from the first free slot of the
// array. Null means bad arguments or no free slot.
ADXT ADXT_Create(int maxnch, void* work, int worksize) {
    if (maxnch < 1 || maxnch > 2 || !work || worksize <= 0) return nullptr;
    for (auto& h : K().handles) {
        if (h.used) continue;
        release_decoder(&h);
        h = AdxtObj{};
        h.used = true;
        h.maxnch = maxnch;
        return &h;
    }
    return nullptr;
}

void ADXT_Destroy(ADXT h) {
    if (!valid(h)) return;
    release_decoder(h);
    h->used = false;
}

// Reads the file before returning. The earlier stream is dropped and a pause is lifted, but the
// output level carries over. A file that cannot be read or decoded leaves the handle in
// ADXT_STAT_ERROR, after the error callback has run.
void ADXT_StartAfs(ADXT h, int patid, int fid) {
    if (!valid(h)) return;
    ADXT_Stop(h);
    K().calls.pop_back();   // the stop above is part of the start
    note(KxAdxtCallKind::start, h, fid);
    h->partition = patid;
    h->file = fid;
    h->paused = false;
    h->data.clear();
    bool ok = K().source ? K().source(patid, fid, h->data) : adx_afs_file_bytes(patid, fid, h->data);
    if (!ok) {
        report_error(h, "file %d of partition %d cannot be read", fid, patid);
        return;
    }
    size_t data_start = 0;
    std::string why;
    if (!parse_header(h, data_start, why)) {
        report_error(h, "%s", why.c_str());
        return;
    }
    h->data_pos = data_start;
#ifdef KX_HAVE_AVCODEC
    if (!open_decoder(h, data_start)) {
        report_error(h, "the ADX decoder cannot be opened");
        return;
    }
#else
    if (!K().warned_silent) {
        K().warned_silent = true;
        kx_log("adxt", "built without libavcodec: streams play silence");
    }
#endif
    // The next two V-blanks step to PREP and PLAYING; the third is the first to mix sound.
    h->stat = ADXT_STAT_DECINFO;
}

// Clears what a new start must find at zero. Level, pause and file numbers stay.
void ADXT_Stop(ADXT h) {
    if (!valid(h)) return;
    note(KxAdxtCallKind::stop, h, 0);
    release_decoder(h);
    h->stat = ADXT_STAT_STOP;
    h->data_pos = 0;
    h->decoded = 0;
    h->played = 0;
    h->input_done = false;
    h->frac = 0;
}

// A paused handle is skipped by ADXPS2_ExecVint altogether, so DECINFO and PREP do not advance
// either.
void ADXT_Pause(ADXT h, int on) {
    if (!valid(h)) return;
    note(KxAdxtCallKind::pause, h, on);
    h->paused = on != 0;
}

int ADXT_GetStat(ADXT h) { return valid(h) ? h->stat : ADXT_STAT_STOP; }

void ADXT_SetOutVol(ADXT h, int vol) {
    if (!valid(h)) return;
    note(KxAdxtCallKind::vol, h, vol);
    h->vol = vol;
}

void ADXT_SetOutputMono(int flag) { K().mono = flag != 0; }

void ADXT_SetAutoRcvr(ADXT h, int type) {
    if (valid(h)) h->auto_rcvr = type != 0;
}

void ADXT_EntryErrFunc(AdxtErrFunc func, void* obj) {
    K().err_func = func;
    K().err_obj = obj;
}


// Taking the difference of two rounded-down running totals keeps the error from building up:
// fields 0 to 4 get 800, 801, 801, 801 and 801 frames, exactly 4,004 in five fields.
int kx_adxt_frames_for_vblank(u64 n, bool ntsc) {
    if (!ntsc) return KX_ADX_OUT_RATE / 50;
    // 48,000 samples per second over 60,000/1,001 fields: 4,004/5 per field.
    return int((n + 1) * 4004 / 5 - n * 4004 / 5);
}

void ADXPS2_ExecVint(int) {
    Kit& k = K();
    int frames = kx_adxt_frames_for_vblank(k.vint++, kx_vclock_ntsc());
    // Zeroed every time, so the sink gets a full buffer of silence when nothing plays.
    k.mix.assign(size_t(frames) * 2, 0);
    for (auto& h : k.handles) {
        if (!h.used || h.paused) continue;
        switch (h.stat) {
            case ADXT_STAT_DECINFO: h.stat = ADXT_STAT_PREP; break;
            case ADXT_STAT_PREP: h.stat = ADXT_STAT_PLAYING; break;
            case ADXT_STAT_PLAYING:
            case ADXT_STAT_DECEND: mix_handle(&h, k.mix.data(), frames); break;
            default: break;
        }
    }
    k.out.resize(k.mix.size());
    for (int f = 0; f < frames; f++) {
        s32 l = k.mix[2 * f], r = k.mix[2 * f + 1];
        // Averaged before clamping, so a sum of 40,000 on the left and 0 on the right gives
        // 20,000.
        if (k.mono) l = r = (l + r) / 2;
        k.out[2 * f] = s16(std::clamp(l, -32768, 32767));
        k.out[2 * f + 1] = s16(std::clamp(r, -32768, 32767));
    }
    // The buffer is reused at the next V-blank, so the sink must copy what it keeps.
    if (k.sink) k.sink(k.out.data(), frames, k.sink_user);
}

void kx_adxt_set_sink(KxAudioSink sink, void* user) {
    K().sink = sink;
    K().sink_user = user;
}

// The sink stays connected and the silence warning stays given; handles obtained earlier become
// invalid.
void kx_adxt_reset() {
    Kit& k = K();
    for (auto& h : k.handles) {
        release_decoder(&h);
        h = AdxtObj{};
    }
    k.err_func = nullptr;
    k.err_obj = nullptr;
    k.mono = false;
    k.vint = 0;
    k.source = nullptr;
    k.calls.clear();
}

void kx_adxt_set_file_source(KxAdxFileSource source) { K().source = source; }
std::vector<KxAdxtCall>& kx_adxt_calls() { return K().calls; }
void kx_adxt_force_stat(ADXT h, int stat) {
    if (valid(h)) h->stat = stat;
}
int kx_adxt_index(ADXT h) { return valid(h) ? int(h - K().handles) : -1; }

KxAdxtInfo kx_adxt_info(ADXT h) {
    if (!valid(h)) return KxAdxtInfo{ADXT_STAT_STOP, -1, -1, 0, false, 0, 0, 0};
    return KxAdxtInfo{h->stat, h->partition, h->file, h->vol, h->paused, h->channels, h->rate, h->played};
}

bool kx_adxt_output_mono() { return K().mono; }

bool kx_adxt_decoder_available() {
#ifdef KX_HAVE_AVCODEC
    return true;
#else
    return false;
#endif
}
