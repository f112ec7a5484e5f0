// Audio backends: the WAV sink gets exactly the samples mixed per V-blank.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/audio.h"
#include "tests/services/sound/sound_fixture.h"

namespace {

// Each byte is widened before its shift, so a top byte of 0x80 or more never lands in the sign bit
// of an int.
u32 le32(const std::vector<u8>& b, size_t at) {
    return u32(b[at]) | u32(b[at + 1]) << 8 | u32(b[at + 2]) << 16 | u32(b[at + 3]) << 24;
}

TEST(AudioOut, WavFileHoldsTheSamplesOfEveryVblank) {
    kx_adxt_reset();
    kx_vclock_reset();
    auto path = std::filesystem::temp_directory_path() / "kestrax_audio_out_test.wav";
    {
        // The inner scope destroys the backend before the file is read back. It is uninstalled
        // first, because audio_install gets only a raw pointer.
        std::string error;
        auto wav = audio_create(audio_default_kind(false, path.string()), path.string(), error);
        ASSERT_TRUE(wav) << error;
        EXPECT_STREQ(wav->name(), "wav");
        audio_install(wav.get());
        for (int i = 0; i < 5; i++) ADXPS2_ExecVint(0);
        audio_install(nullptr);
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<u8> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    // A 44-byte header, then 960 frames of 4 bytes per V-blank: 19,244 bytes in all. No stream is
    // started, yet every V-blank must still be written.
    ASSERT_EQ(b.size(), 44u + 5 * 960 * 4);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(le32(b, 24), 48000u);
    // Offset 40 holds the data size, 19,200, without the header.
    EXPECT_EQ(le32(b, 40), 5u * 960 * 4);
}

TEST(AudioOut, DefaultsAndBadNames) {
    // A path wins over the flag, which decides only when the path is empty.
    EXPECT_EQ(audio_default_kind(false, ""), "none");
    EXPECT_EQ(audio_default_kind(true, ""), "sdl");
    EXPECT_EQ(audio_default_kind(true, "x.wav"), "wav");
    std::string error;
    EXPECT_FALSE(audio_create("loud", "", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(audio_create("wav", "/nonexistent-dir/x.wav", error));
}

}  // namespace
