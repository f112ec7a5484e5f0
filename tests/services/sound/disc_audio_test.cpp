// End to end: music and voice lines requested by number play the test disc's
// streams, read from the streamed-audio archive, and reach the WAV output at
// their tone's pitch and level.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/audio.h"
#include "services/adx_setup.h"
#include "tests/services/sound/sound_fixture.h"
#include "tools/lib/sound_disc.h"
#include "tests/common/test_paths.h"

namespace {

u32 le32(const std::vector<u8>& b, size_t at) {
    return u32(b[at]) | u32(b[at + 1]) << 8 | u32(b[at + 2]) << 16 | u32(b[at + 3]) << 24;
}
u16 le16(const std::vector<u8>& b, size_t at) { return u16(b[at] | b[at + 1] << 8); }

// A 16-bit PCM WAV file: its format and samples; ok false (with why) when the
// file is not one.
struct Wav {
    bool ok = false;
    std::string why;
    int channels = 0, rate = 0;
    std::vector<s16> samples;
};

Wav read_wav(const std::string& path) {
    Wav w;
    std::ifstream in(path, std::ios::binary);
    std::vector<u8> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        w.why = "no RIFF/WAVE header";
        return w;
    }
    if (le32(b, 4) != b.size() - 8) {
        w.why = "RIFF size does not match the file";
        return w;
    }
    bool fmt = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
        u32 n = le32(b, at + 4);
        if (at + 8 + n > b.size()) {
            w.why = "chunk " + id + " runs past the end";
            return w;
        }
        if (id == "fmt " && n >= 16) {
            if (le16(b, at + 8) != 1 || le16(b, at + 22) != 16) {
                w.why = "not 16-bit PCM";
                return w;
            }
            w.channels = le16(b, at + 10);
            w.rate = int(le32(b, at + 12));
            fmt = true;
        } else if (id == "data" && fmt) {
            w.samples.resize(n / 2);
            for (size_t i = 0; i < n / 2; i++) w.samples[i] = s16(le16(b, at + 8 + 2 * i));
            w.ok = true;
            return w;
        }
        at += 8 + n + (n & 1);
    }
    w.why = "no fmt and data chunks";
    return w;
}

// Pitch (from rising zero crossings) and RMS level of one channel of
// interleaved stereo, over frames [from, to).
void measure(const std::vector<s16>& st, int ch, size_t from, size_t to, double* freq, double* rms) {
    size_t crossings = 0, first = 0, last = 0;
    double sum = 0;
    for (size_t i = from + 1; i < to; i++) {
        s16 a = st[2 * (i - 1) + size_t(ch)], b = st[2 * i + size_t(ch)];
        if (a < 0 && b >= 0) {
            if (!crossings) first = i;
            last = i;
            crossings++;
        }
        sum += double(b) * b;
    }
    *freq = crossings > 1 ? double(crossings - 1) * 48000.0 / double(last - first) : 0;
    *rms = std::sqrt(sum / double(to - from - 1));
}

// The sounding stretch of interleaved stereo: first and one past the last
// frame louder than a whisper.
std::pair<size_t, size_t> sounding(const std::vector<s16>& st) {
    size_t n = st.size() / 2, a = n, b = 0;
    for (size_t i = 0; i < n; i++)
        if (std::abs(st[2 * i]) > 300 || std::abs(st[2 * i + 1]) > 300) {
            if (a == n) a = i;
            b = i + 1;
        }
    return {a, b};
}

std::string temp_wav(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string("kestrax_") + name + "_" +
                                                     std::to_string(::getpid()) + ".wav"))
        .string();
}

class DiscAudio : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        if (!kx_adxt_decoder_available()) GTEST_SKIP() << "built without libavcodec";
        ps2CriadxInit();
        adxCreate();
        ASSERT_TRUE(adxt[0] && adxt[1] && adxt[2]);
    }
    // Frames of the main thread with the WAV backend installed: the sound pump,
    // then a V-blank with the kit's V-blank entry. Returns the WAV.
    static Wav record(const char* name, int frames) {
        std::string path = temp_wav(name);
        {
            std::string error;
            auto wav = audio_create("wav", path, error);
            EXPECT_TRUE(wav) << error;
            if (!wav) return {};
            audio_install(wav.get());
            for (int f = 0; f < frames; f++) {
                CpSnd_stream_intr();
                vblank();
                ADXPS2_ExecVint(0);
            }
            audio_install(nullptr);
        }
        Wav w = read_wav(path);
        std::filesystem::remove(path);
        return w;
    }
    // The sounding stretch holds the stream's tone on both sides at the level
    // expected, and lasts as long as the stream.
    static void expect_tone(const Wav& w, const SoundDiscStream& s, double gain) {
        ASSERT_TRUE(w.ok) << w.why;
        ASSERT_EQ(w.channels, 2);
        ASSERT_EQ(w.rate, 48000);
        auto [a, b] = sounding(w.samples);
        ASSERT_LT(a, b) << "the WAV is silent";
        double seconds = double(s.frames) / s.rate;
        EXPECT_NEAR(double(b - a) / 48000.0, seconds, 0.02);
        // The middle, clear of the encoder's and resampler's settling.
        size_t from = a + (b - a) / 5, to = b - (b - a) / 5;
        for (int ch = 0; ch < 2; ch++) {
            double f, rms;
            measure(w.samples, ch, from, to, &f, &rms);
            EXPECT_NEAR(f, s.freq, s.freq * 0.01) << "channel " << ch;
            double want = s.amplitude * gain * 32767.0 / std::sqrt(2.0);
            EXPECT_NEAR(rms, want, want * 0.06) << "channel " << ch;
        }
    }
};

TEST_F(DiscAudio, MusicRequestPlaysItsStreamFromTheDisc) {
    const SoundDiscStream* s = sound_disc_stream(507);   // music 0, full volume
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->channels, 2);
    CpSnd_stream_bgm_req(0);
    Wav w = record("music", 60);
    expect_tone(w, *s, 1.0);
    EXPECT_EQ(CpSnd_stream_mono_status(2), 0);   // the end of the stream was seen
}

TEST_F(DiscAudio, VoiceLineAndQuieterMusicPlayAtTheirLevels) {
    const SoundDiscStream* voice = sound_disc_stream(1);
    ASSERT_NE(voice, nullptr);
    ASSERT_EQ(voice->channels, 1);
    static const VoiceLine lines[] = {{1, 0, nullptr}};
    static const SpeakerTable speakers[] = {lines};
    CpSnd_stream_mono_req(speakers, 0, 0, 0);
    Wav w = record("voice", 40);
    expect_tone(w, *voice, 1.0);   // a mono line sounds on both sides

    // Music 1 plays at 107 of 127: -5.6 dB.
    CpSnd_stream_bgm_req(1);
    w = record("music1", 60);
    expect_tone(w, *sound_disc_stream(508), std::pow(10.0, ADX_VolumeTbl[107] / 200.0));
}

// The whole program, headless on the test disc, writes a complete WAV of the
// frames it ran (nothing requests music yet at start-up).
TEST(DiscAudioProgram, HeadlessRunWritesAWavOfItsFrames) {
    std::string exe = std::string(KX_TOOLS_BIN) + "/kestrax";
    if (FILE* f = std::fopen(exe.c_str(), "rb")) std::fclose(f);
    else GTEST_SKIP() << exe << " not built";
    std::string path = temp_wav("program");
    std::string cmd = exe + " --headless --frames 30 --disc '" + kx_test_disc() + "' --audio-out '" + path +
                      "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Wav w = read_wav(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(w.ok) << w.why;
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, 48000);
    // At least 800 samples per frame (60 Hz), whole stereo frames.
    EXPECT_GE(w.samples.size() / 2, 30u * 800);
    EXPECT_EQ(w.samples.size() % 2, 0u);
}

}  // namespace
