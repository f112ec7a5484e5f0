// Streamed music and voice against the kit stand-in: the operations it is
// asked for, pauses, fades, end detection and lip sync.
#include "tests/services/sound/sound_fixture.h"
#include "tools/lib/adx_encode.h"

namespace {

// Checks streamed music on channel 2 and voice lines on channels 0 and 1. A request sets the
// channel's volume at once but only queues the kit operations; CpSnd_stream_intr runs them, moves
// fades on by one step and notices the end of playback. Tests read the kit's call log, its handle
// state and the channel records in qs_w. The lip-sync tests force the playback state and set the
// V-blank counter themselves, so mouth values do not depend on real decoding. The source here
// supplies the same tone for whatever file number is asked for.
bool tone_source(int, int, std::vector<u8>& out) {
    out = adx_encode(adx_tone(48000, 4800, 1, {440.0}, 0.5), 1, 48000);
    return true;
}

class Stream : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // Has to follow the base set-up, which sets the handles to null. The call log is cleared
        // last so that a test sees only the calls it causes.
        adxCreate();
        ASSERT_TRUE(adxt[0] && adxt[1] && adxt[2]);
        kx_adxt_set_file_source(tone_source);
        kx_adxt_calls().clear();
    }
    static void pump() {
        // One frame: the V-blank after the pump completes what was sent, which lets the next pump
        // send again.
        CpSnd_stream_intr();
        vblank();
    }
    // The kit calls on a handle since the last look, as text.
    static std::vector<std::string> calls(int handle) {
        // Reading leaves the log as it is; a test clears kx_adxt_calls() itself to look at a later
        // stretch alone.
        std::vector<std::string> out;
        for (auto& c : kx_adxt_calls()) {
            if (c.handle != handle) continue;
            switch (c.kind) {
                case KxAdxtCallKind::start: out.push_back("start " + std::to_string(c.arg)); break;
                case KxAdxtCallKind::stop: out.push_back("stop"); break;
                case KxAdxtCallKind::pause: out.push_back("pause " + std::to_string(c.arg)); break;
                // Volume calls are left out of the text; the tests read the volume from
                // kx_adxt_info instead.
                case KxAdxtCallKind::vol: break;
            }
        }
        return out;
    }
};

using Calls = std::vector<std::string>;

TEST_F(Stream, TwoMusicRequestsInOneFrameRunInOrder) {
    CpSnd_stream_bgm_req(0);
    CpSnd_stream_bgm_req(1);
    EXPECT_TRUE(calls(2).empty());   // nothing happens before the pump
    pump();
    // Each request queues stop, pause 0 and start, so the second one ends the first within the
    // same pump.
    EXPECT_EQ(calls(2), (Calls{"stop", "pause 0", "start 507", "stop", "pause 0", "start 508"}));
    EXPECT_EQ(kx_adxt_info(adxt[2]).file, 508);
    EXPECT_EQ(CpSnd_stream_mono_status(2), 1);
    EXPECT_EQ(kx_adxt_info(adxt[2]).vol, ADX_VolumeTbl[107]);   // music 1 plays at 107
}

TEST_F(Stream, MusicVolumeFollowsTheOption) {
    CS_Option_Work.bgm_volume = 1;   // 0.7
    CpSnd_stream_bgm_req(0);
    EXPECT_EQ(qs_w.ch[2].target, 127.0f * 0.7f);
    // 127 x 0.7 is 88.9, cut to table index 88. No pump is needed, as volume goes to the kit
    // directly.
    EXPECT_EQ(kx_adxt_info(adxt[2]).vol, ADX_VolumeTbl[88]);
    // For music, setting 4 is the full 127, unlike the 0.9 it means for sound effects.
    CS_Option_Work.bgm_volume = 4;
    CpSnd_stream_bgm_vol_chg();
    EXPECT_EQ(kx_adxt_info(adxt[2]).vol, ADX_VolumeTbl[127]);
}

TEST_F(Stream, RequestDuringThePauseStartsWhenItEnds) {
    CpSnd_stream_pause(1);
    CpSnd_stream_pause(1);   // twice pauses once
    EXPECT_EQ(calls(2), (Calls{"pause 1"}));
    kx_adxt_calls().clear();
    CpSnd_stream_bgm_req(3);
    pump();
    EXPECT_TRUE(calls(2).empty());
    CpSnd_stream_pause(0);
    pump();
    // The first "pause 0" comes from ending the pause; the other three calls are the request that
    // waited in the queue.
    EXPECT_EQ(calls(2), (Calls{"pause 0", "stop", "pause 0", "start 2025"}));
}

TEST_F(Stream, FadeOutWithStopEndsTheMusicOnTheLastStep) {
    CpSnd_stream_bgm_req(0);
    pump();
    kx_adxt_calls().clear();
    CpSnd_stream_fade_out(2, 120, 1);
    // Each step is 127/120, about 1.06, so roughly that much is left after 119 pumps and the last
    // step must land on exactly 0.
    for (int i = 1; i < 120; i++) {
        pump();
        ASSERT_GT(qs_w.ch[2].vol, 0.0f) << i;
    }
    pump();
    EXPECT_EQ(qs_w.ch[2].vol, 0.0f);
    EXPECT_EQ(kx_adxt_info(adxt[2]).vol, -999);
    EXPECT_EQ(calls(2), (Calls{"stop"}));   // the stop pushed by the fade ran in the same pump
    EXPECT_EQ(CpSnd_stream_mono_status(2), 0);
}

TEST_F(Stream, FadeOutOfAVoiceChannelStopsOnlyThatChannel) {
    // The second value of a line is its volume, and 0 stands for the full 127, which is why the
    // fade below moves in steps of 127/8 = 15.875.
    static const VoiceLine lines[] = {{600, 0, nullptr}};
    static const SpeakerTable tables[] = {lines};
    CpSnd_stream_bgm_req(0);
    CpSnd_stream_mono_req(tables, 0, 0, 0);
    pump();
    kx_adxt_calls().clear();
    CpSnd_stream_fade_out(0, 8, 1);   // steps of 127/8 are exact
    for (int i = 0; i < 8; i++) pump();
    EXPECT_EQ(calls(0), (Calls{"stop"}));
    EXPECT_TRUE(calls(2).empty());
}

TEST_F(Stream, FadeInRisesFromSilenceToTheTarget) {
    CpSnd_stream_bgm_req(0);
    CpSnd_stream_fade_in(2, 60);
    // The fade silences the handle at once, before a pump has run, so the music cannot start with
    // a burst at full volume.
    EXPECT_EQ(kx_adxt_info(adxt[2]).vol, -999);
    for (int i = 1; i < 60; i++) pump();
    EXPECT_LT(qs_w.ch[2].vol, 127.0f);
    pump();
    EXPECT_EQ(qs_w.ch[2].vol, 127.0f);
    EXPECT_EQ(qs_w.ch[2].step, 0.0f);
}

TEST_F(Stream, VoiceLineDuringAFadeOutToAStopPlays) {
    static const VoiceLine lines[] = {{600, 0, nullptr}, {601, 90, nullptr}};
    static const SpeakerTable tables[] = {lines};
    CpSnd_stream_mono_req(tables, 1, 0, 0);
    pump();
    CpSnd_stream_fade_out(1, 120, 1);
    for (int i = 0; i < 30; i++) pump();
    // The new line comes 30 frames into a fade of 120 that would end in a stop. The 120 pumps
    // after it go past the point where that stop was due, so file 601 still playing at volume 90
    // shows that the request cancelled both fade and stop.
    CpSnd_stream_mono_req(tables, 1, 0, 1);
    for (int i = 0; i < 120; i++) pump();
    EXPECT_EQ(CpSnd_stream_mono_status(1), 1);
    EXPECT_EQ(kx_adxt_info(adxt[1]).file, 601);
    EXPECT_EQ(qs_w.ch[1].vol, 90.0f);
    EXPECT_NE(kx_adxt_info(adxt[1]).stat, ADXT_STAT_STOP);
}

TEST_F(Stream, FadeInIsLeftToReachTheNewLinesTarget) {
    static const VoiceLine lines[] = {{600, 0, nullptr}, {601, 60, nullptr}};
    static const SpeakerTable tables[] = {lines};
    CpSnd_stream_mono_req(tables, 0, 0, 0);
    CpSnd_stream_fade_in(0, 100);
    pump();
    // A fade in, unlike a fade out to a stop, keeps running when a new line is requested. Its
    // target moves from 127 to 60, and the volume must hold there however many pumps follow.
    CpSnd_stream_mono_req(tables, 0, 0, 1);
    EXPECT_GT(qs_w.ch[0].step, 0.0f);
    for (int i = 0; i < 100; i++) pump();
    EXPECT_EQ(qs_w.ch[0].vol, 60.0f);
}

TEST_F(Stream, EndOfPlaybackClearsTheStatus) {
    CpSnd_stream_bgm_req(0);
    pump();
    // DECEND means the data is decoded while buffered sound is still playing, so the status is
    // cleared only at PLAYEND.
    kx_adxt_force_stat(adxt[2], ADXT_STAT_DECEND);
    pump();
    EXPECT_EQ(CpSnd_stream_mono_status(2), 1);
    kx_adxt_force_stat(adxt[2], ADXT_STAT_PLAYEND);
    pump();
    EXPECT_EQ(CpSnd_stream_mono_status(2), 0);
}

TEST_F(Stream, StopAllDropsWaitingOperations) {
    CpSnd_stream_bgm_req(0);
    // Marks a unit loop as busy by hand, to show that stopping the streams also frees the loop
    // records.
    qs_w.pl_loop[1][2].rec = pl_se_loop_dat[0];
    CpSnd_stream_stop_all();
    pump();
    EXPECT_EQ(calls(2), (Calls{"stop"}));
    EXPECT_EQ(qs_w.pl_loop[1][2].rec, nullptr);
    EXPECT_EQ(qs_w.ch[2].vol, 127.0f);
}

TEST_F(Stream, MissingHandleSkipsTheKitButKeepsTheStatus) {
    static const VoiceLine lines[] = {{600, 0, nullptr}};
    static const SpeakerTable tables[] = {lines};
    adxt[0] = nullptr;
    CpSnd_stream_mono_req(tables, 0, 0, 0);
    // Channel 1 is queued behind the channel without a handle and still starts, so a null handle
    // does not hold up the queue.
    CpSnd_stream_mono_req(tables, 1, 0, 0);
    pump();
    EXPECT_EQ(CpSnd_stream_mono_status(0), 1);
    EXPECT_TRUE(calls(0).empty());
    EXPECT_EQ(kx_adxt_info(adxt[1]).file, 600);
}

// Plays a line on channel 1 and returns the mouth value of every V-blank
// since playback started, for `n` V-blanks, then with decoding ended.
std::vector<int> mouths(const LipSyncRec* lip, int n, int* after_end) {
    static VoiceLine line[1];
    static SpeakerTable tables[1] = {line};
    // The table already points at this array, so refilling the one line is enough for each call.
    line[0] = VoiceLine{600, 0, lip};
    CpSnd_stream_mono_req(tables, 1, 0, 0);
    // Runs the pump without its V-blank. The forced state takes effect only once stream_status_ck
    // has read it.
    CpSnd_stream_intr();
    kx_adxt_force_stat(adxt[1], ADXT_STAT_PLAYING);
    stream_status_ck();
    std::vector<int> out;
    // The first call, at counter 1000, sets the line's clock to zero. Both ends are included, so n
    // + 1 values come back.
    for (int t = 0; t <= n; t++) {
        Sys2->vblank_counter = u32(1000 + t);
        CpSnd_mouth_status();
        out.push_back(qs_w.ch[1].mouth);
    }
    kx_adxt_force_stat(adxt[1], ADXT_STAT_DECEND);
    stream_status_ck();
    CpSnd_mouth_status();
    *after_end = qs_w.ch[1].mouth;
    return out;
}

TEST_F(Stream, LipSyncSteps) {
    // A record holds its value up to and including its V-blank: -1 through 27, 0 from 28 to 53, -1
    // from 54 to 226. From 227 the end record gives 0.
    static const LipSyncRec lip[] = {{27, -1}, {53, 0}, {226, -1}, {kLipSyncEnd, 0}};
    int end;
    auto m = mouths(lip, 240, &end);
    for (int t = 0; t <= 240; t++) {
        int want = t <= 27 ? -1 : t <= 53 ? 0 : t <= 226 ? -1 : 0;
        ASSERT_EQ(m[size_t(t)], want) << "V-blank " << t;
    }
    EXPECT_EQ(qs_w.ch[1].lip, nullptr);
}

TEST_F(Stream, LineWithoutLipSyncIsMinusOneUntilDecodingEnds) {
    int end;
    auto m = mouths(nullptr, 50, &end);
    for (int v : m) EXPECT_EQ(v, -1);
    EXPECT_EQ(end, 0);
}

TEST_F(Stream, PausedLineKeepsItsClock) {
    static const LipSyncRec lip[] = {{5, 2}, {10, 1}, {kLipSyncEnd, 0}};
    static VoiceLine line[1] = {{600, 0, lip}};
    static SpeakerTable tables[1] = {line};
    CpSnd_stream_mono_req(tables, 1, 0, 0);
    CpSnd_stream_intr();
    kx_adxt_force_stat(adxt[1], ADXT_STAT_PLAYING);
    stream_status_ck();
    Sys2->vblank_counter = 0;
    CpSnd_mouth_status();
    CpSnd_stream_pause(1);
    // Twenty V-blanks pass during the pause. Had they counted, the clock would be beyond both
    // records and the mouth would be 0.
    for (u32 t = 1; t <= 20; t++) {
        Sys2->vblank_counter = t;
        CpSnd_mouth_status();
    }
    EXPECT_EQ(qs_w.ch[1].mouth, 2);   // the clock stood still
    CpSnd_stream_pause(0);
    // Seven V-blanks after the pause the clock stands at 7, past the first record's 5 but within
    // the second's 10, so the value is 1.
    for (u32 t = 21; t <= 27; t++) {
        Sys2->vblank_counter = t;
        CpSnd_mouth_status();
    }
    EXPECT_EQ(qs_w.ch[1].mouth, 1);
    EXPECT_EQ(CpSnd_stream_mono_mouth(1), 1);
}

TEST_F(Stream, MouthFrameOfTheFaceWindow) {
    const struct {
        s8 mouth;
        int frame;
    } cases[] = {{-3, -1}, {0, 0}, {1, 1}, {3, 0}, {4, 1}, {5, 2}};
    for (auto c : cases) {
        qs_w.ch[0].mouth = c.mouth;
        EXPECT_EQ(CpSnd_stream_mono_mouth(0), c.frame) << int(c.mouth);
    }
}

}  // namespace

namespace {

// The narration table: the start demo's lines 25 to 31 play the voice tones
// of files 0 to 2; a line the data does not supply (the opening's, the
// ending's) leaves a playing line alone and the channel's state unchanged.
TEST_F(Stream, NarrationLinesOfTheTable) {
    CpSnd_stream_mono_req(nr_str_tbl, 0, 0, 26);
    pump();
    EXPECT_EQ(calls(0), (Calls{"stop", "pause 0", "start 1"}));
    EXPECT_EQ(CpSnd_stream_mono_status(0), 1);
    kx_adxt_calls().clear();
    for (int line : {15, 24, 32, kNarrationLines - 1}) CpSnd_stream_mono_req(nr_str_tbl, 0, 0, line);
    // Kit operations run only in the pump, so without this call the empty log would prove nothing.
    pump();
    EXPECT_TRUE(calls(0).empty());
    EXPECT_EQ(kx_adxt_info(adxt[0]).file, 1);
    // The three files repeat over the seven lines: 25 plays file 0, 26 file 1, 27 file 2, 28 file
    // 0 again, and so on to 31 with file 0.
    for (int line = 25; line <= 31; line++) EXPECT_EQ(nr_str_tbl[0][line].file, (line - 25) % 3) << line;
}

}  // namespace
