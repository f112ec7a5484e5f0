// ADX streams through the kit stand-in: encoded tones decode at their
// frequency and level, the states come in order, damaged streams stop with an
// error status.
#include <cmath>
#include <string>

#include "tests/services/sound/sound_fixture.h"
#include "tools/lib/adx_encode.h"

namespace {

// The stream that file_source hands out. SetUp leaves it alone, so each test that plays assigns it
// before ADXT_StartAfs.
std::vector<u8> g_file;
// Both numbers are ignored, so a start as file 1 of partition 0 gets g_file whatever the archive
// holds.
bool file_source(int, int, std::vector<u8>& out) {
    out = g_file;
    return true;
}

std::vector<s16> g_out;
// Samples are interleaved left and right, so a block of 960 frames appends 1,920 values.
void capture(const s16* stereo, int frames, void*) { g_out.insert(g_out.end(), stereo, stereo + 2 * frames); }

int g_errors;
std::string g_error;
void on_error(void*, char* msg) {
    g_errors++;
    g_error = msg;
}

u8 g_work[64];

class Adx : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        kx_adxt_set_file_source(file_source);
        kx_adxt_set_sink(capture, nullptr);
        ADXT_EntryErrFunc(on_error, nullptr);
        g_out.clear();
        g_errors = 0;
        g_error.clear();
    }
    void TearDown() override {
        kx_adxt_set_sink(nullptr, nullptr);
        SoundTest::TearDown();
    }
    // Plays the file on a new handle until it ends (or n V-blanks); returns the states seen.
    static std::vector<int> play(ADXT h, int n = 200) {
        // The list opens with the state before the first V-blank and gains an entry only on a
        // change seen after one, so a state entered and left within a single V-blank is missed. A
        // handle that has already ended or failed runs no V-blank.
        std::vector<int> states{ADXT_GetStat(h)};
        for (int i = 0; i < n && ADXT_GetStat(h) != ADXT_STAT_PLAYEND && ADXT_GetStat(h) != ADXT_STAT_ERROR; i++) {
            ADXPS2_ExecVint(0);
            if (states.back() != ADXT_GetStat(h)) states.push_back(ADXT_GetStat(h));
        }
        return states;
    }
};

// Frequency from the rising zero crossings and the RMS level of one channel.
void measure(const std::vector<s16>& stereo, int ch, size_t from, size_t to, double* freq, double* rms) {
    // N crossings span N - 1 periods: at 1 kHz, 21 crossings lie 960 frames apart, and 20 x 48,000
    // / 960 = 1,000. Fewer than two give 0, which also avoids dividing by a zero distance.
    int crossings = 0;
    size_t first = 0, last = 0;
    double sum = 0;
    // Starts one past `from` because each step looks at the previous frame. The sum therefore has
    // to - from - 1 terms, the divisor used for the RMS.
    for (size_t i = from + 1; i < to; i++) {
        s16 a = stereo[2 * (i - 1) + size_t(ch)], b = stereo[2 * i + size_t(ch)];
        if (a < 0 && b >= 0) {
            if (!crossings) first = i;
            last = i;
            crossings++;
        }
        sum += double(b) * b;
    }
    *freq = crossings > 1 ? (crossings - 1) * 48000.0 / double(last - first) : 0;
    *rms = std::sqrt(sum / double(to - from - 1));
}

TEST_F(Adx, EncodedToneDecodesAtItsFrequencyAndLevel) {
    if (!kx_adxt_decoder_available()) GTEST_SKIP() << "built without libavcodec";
    struct Case {
        // The volume is in tenths of a decibel, so -60 gives a gain of 10^(-60 / 200) = 0.501.
        int rate, channels, vol;
        double freq, amp, gain;
    };
    const Case cases[] = {
        {48000, 1, 0, 1000.0, 0.5, 1.0},
        {48000, 2, -60, 440.0, 0.8, 0.501},    // -6 dB
        {22050, 1, 0, 500.0, 0.5, 1.0},        // resampled to 48 kHz
        {32000, 2, 0, 2000.0, 0.3, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        kx_adxt_reset();
        // Set again after every reset. The sink is not, so it has to outlive the reset for g_out
        // to fill.
        kx_adxt_set_file_source(file_source);
        g_out.clear();
        // As many frames as the rate makes one second of tone in every case.
        g_file = adx_encode(adx_tone(c.rate, c.rate, c.channels, {c.freq}, c.amp), c.channels, c.rate);
        ADXT h = ADXT_Create(2, g_work, sizeof g_work);
        ASSERT_NE(h, nullptr);
        ADXT_SetOutVol(h, c.vol);
        ADXT_StartAfs(h, 0, 1);
        // 100 V-blanks of 960 frames are two seconds, room for the set-up and the whole tone.
        auto states = play(h, 100);
        EXPECT_EQ(states.front(), ADXT_STAT_DECINFO);
        EXPECT_EQ(states[1], ADXT_STAT_PREP);
        EXPECT_EQ(states[2], ADXT_STAT_PLAYING);
        EXPECT_EQ(states.back(), ADXT_STAT_PLAYEND);
        EXPECT_EQ(g_errors, 0) << g_error;
        // One second of sound at 48 kHz, after the two set-up V-blanks.
        ASSERT_GE(g_out.size() / 2, size_t(48000 + 2 * 960));
        double f, rms;
        for (int ch = 0; ch < 2; ch++) {
            // Skips 2,400 frames (50 ms) after the set-up V-blanks and stops 3,000 before the tone
            // ends, clear of the edges. Mono streams are checked on both sides too.
            measure(g_out, ch, 2 * 960 + 2400, 2 * 960 + 45000, &f, &rms);
            EXPECT_NEAR(f, c.freq, c.freq * 0.01) << "channel " << ch;
            // A sine's RMS is its peak over the square root of 2: the stereo case at -6 dB wants
            // 0.8 x 0.501 x 32,767 / 1.414, about 9,287.
            double want = c.amp * c.gain * 32767.0 / std::sqrt(2.0);
            EXPECT_NEAR(rms, want, want * 0.05) << "channel " << ch;
        }
    }
}

TEST_F(Adx, SilentLevelAndMonoOutput) {
    if (!kx_adxt_decoder_available()) GTEST_SKIP() << "built without libavcodec";
    // Left 1 kHz, right silent: mono output puts half of it on both sides.
    std::vector<s16> pcm = adx_tone(48000, 9600, 2, {1000.0}, 0.5);
    for (size_t i = 1; i < pcm.size(); i += 2) pcm[i] = 0;
    g_file = adx_encode(pcm, 2, 48000);
    ADXT h = ADXT_Create(2, g_work, sizeof g_work);
    ADXT_SetOutputMono(1);
    ADXT_StartAfs(h, 0, 1);
    // Four V-blanks give 3,840 frames. Sound starts after the first 1,920, so the window from
    // 2,000 to 3,800 lies inside the tone.
    play(h, 4);
    double f, rl, rr;
    measure(g_out, 0, 2000, 3800, &f, &rl);
    measure(g_out, 1, 2000, 3800, &f, &rr);
    EXPECT_NEAR(rl, rr, 1.0);
    EXPECT_NEAR(rl, 0.25 * 32767 / std::sqrt(2.0), 300.0);
    ADXT_SetOutVol(h, ADXT_MIN_VOL);
    // Drops what was mixed at full volume, so that only the block after the change is checked. The
    // stream's 9,600 frames are not used up yet.
    g_out.clear();
    ADXPS2_ExecVint(0);
    for (s16 v : g_out) ASSERT_EQ(v, 0);
}

TEST_F(Adx, PauseHoldsThePlaceAndStopSilences) {
    g_file = adx_encode(adx_tone(48000, 48000, 1, {1000.0}, 0.5), 1, 48000);
    ADXT h = ADXT_Create(1, g_work, sizeof g_work);
    ADXT_StartAfs(h, 0, 1);
    play(h, 10);
    u64 at = kx_adxt_info(h).samples_played;
    ADXT_Pause(h, 1);
    // A paused handle still reports PLAYING, so this runs all ten V-blanks.
    play(h, 10);
    EXPECT_EQ(kx_adxt_info(h).samples_played, at);
    EXPECT_EQ(ADXT_GetStat(h), ADXT_STAT_PLAYING);
    ADXT_Pause(h, 0);
    ADXT_Stop(h);
    // No V-blank runs in between: the stop has to show at once.
    EXPECT_EQ(ADXT_GetStat(h), ADXT_STAT_STOP);
}

std::vector<u8> damaged(int what) {
    // Multi-byte header fields are big-endian: case 2 makes the header length 0xFFF0 = 65,520, and
    // case 7 makes it 2. Values outside 0 to 7 return the stream intact.
    std::vector<u8> f = adx_encode(adx_tone(48000, 4800, 1, {1000.0}, 0.5), 1, 48000);
    switch (what) {
        case 0: f.resize(10); break;                        // cut inside the header
        case 1: f[0] = 0x12; break;                         // not ADX
        case 2: f[2] = 0xFF; f[3] = 0xF0; break;            // header longer than the file
        case 3: f[30] = 'x'; break;                         // copyright mark broken
        case 4: f[4] = 4; break;                            // another encoding
        case 5: f[7] = 3; break;                            // three channels
        case 6: f[8] = f[9] = f[10] = f[11] = 0; break;     // rate 0
        case 7: f[2] = 0; f[3] = 2; break;                  // header shorter than its fields
        default: break;
    }
    return f;
}

TEST_F(Adx, DamagedStreamsStopWithAnErrorStatus) {
    // The bound has to follow the cases in damaged(): an index without a case yields a good
    // stream, which fails the error check.
    for (int what = 0; what < 8; what++) {
        SCOPED_TRACE(what);
        kx_adxt_reset();
        kx_adxt_set_file_source(file_source);
        ADXT_EntryErrFunc(on_error, nullptr);
        g_errors = 0;
        g_file = damaged(what);
        ADXT h = ADXT_Create(1, g_work, sizeof g_work);
        ADXT_StartAfs(h, 0, 1);
        play(h, 5);
        EXPECT_EQ(ADXT_GetStat(h), ADXT_STAT_ERROR);
        EXPECT_EQ(g_errors, 1);
    }
    // A stereo stream on a one-channel handle, and a missing file.
    kx_adxt_reset();
    g_file = adx_encode(adx_tone(48000, 4800, 2, {1000.0}, 0.5), 2, 48000);
    kx_adxt_set_file_source(file_source);
    ADXT mono = ADXT_Create(1, g_work, sizeof g_work);
    ADXT_StartAfs(mono, 0, 1);
    // Checked without a V-blank, so the refusal must come from the start call itself.
    EXPECT_EQ(ADXT_GetStat(mono), ADXT_STAT_ERROR);
    kx_adxt_set_file_source(nullptr);
    ADXT_StartAfs(mono, 0, 1);   // the archive has nothing yet
    EXPECT_EQ(ADXT_GetStat(mono), ADXT_STAT_ERROR);
}

TEST_F(Adx, CutStreamPlaysWhatItHasAndEnds) {
    g_file = adx_encode(adx_tone(48000, 48000, 1, {1000.0}, 0.5), 1, 48000);
    // The odd 7 bytes leave an incomplete last block, which must lead to PLAYEND and not to an
    // error.
    g_file.resize(g_file.size() / 2 + 7);   // half the blocks and a piece of one
    ADXT h = ADXT_Create(1, g_work, sizeof g_work);
    ADXT_StartAfs(h, 0, 1);
    auto states = play(h, 200);
    EXPECT_EQ(states.back(), ADXT_STAT_PLAYEND);
}

TEST_F(Adx, FixedSamplesPerVblank) {
    u64 total = 0;
    // One V-blank is 800.8 frames here, so whole counts have to vary with n for five of them to
    // add up to 4,004.
    for (u64 n = 0; n < 5; n++) total += u64(kx_adxt_frames_for_vblank(n, true));
    EXPECT_EQ(total, 4004u);   // 48,000 x 1,001 / 60,000 x 5
    EXPECT_EQ(kx_adxt_frames_for_vblank(7, false), 960);
}

}  // namespace
