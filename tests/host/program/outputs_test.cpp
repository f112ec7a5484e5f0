// Output files that cannot be written: the run stops with status 2 and a
// message naming the file and the reason, and what it leaves is whole (a WAV
// whose header matches its data, no cut picture).
#include <png.h>

#include "host/audio.h"
#include "tests/host/program/program_fixture.h"

namespace {

using namespace program;

enum class Target { audio, hashes, frames };

struct Case {
    const char* name;
    Target target;
    bool dev_full;       // the target is /dev/full; else a file on a small full file system
    std::size_t room;    // bytes left free on that file system
    bool some_written;   // the run gets going before the disk is full
};

bool png_whole(const std::string& path) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGBA;
    std::vector<u8> px(PNG_IMAGE_SIZE(img));
    return png_image_finish_read(&img, nullptr, px.data(), 0, nullptr) != 0;
}

TEST(ProgramOutputs, AFullDiskEndsTheRunWithTheFileAndTheReason) {
    const Case cases[] = {
        {"WAV on /dev/full", Target::audio, true, 0, false},
        {"hashes on /dev/full", Target::hashes, true, 0, false},
        {"frames on /dev/full", Target::frames, true, 0, false},
        {"WAV on a full disk", Target::audio, false, 16384, true},
        {"hashes on a full disk", Target::hashes, false, 0, false},
        {"frames into a full disk", Target::frames, false, 0, false},
        {"frames until the disk is full", Target::frames, false, 24576, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Launch r{{"--headless", "--frames", "300", "--disc", kx_test_disc()}};
        std::string reason = "No space left on device";
        std::string target = "/dev/full";
        if (!c.dev_full) {
            target = dir / (c.target == Target::audio ? "out.wav" : c.target == Target::hashes ? "h.txt" : "frames");
            if (!small_full_fs(dir.path, 256 * 1024, c.room)) {
                // No mounting here (not root): a file size limit stands in
                // for the full disk.
                r.file_size_limit = c.room ? c.room : 1;
                reason = "File too large";
            }
        }
        const char* option = c.target == Target::audio ? "--audio-out"
                             : c.target == Target::hashes ? "--frame-hashes"
                                                          : "--dump-frames";
        r.args.insert(r.args.end(), {option, target});
        Result res = run(r);
        EXPECT_EQ(res.status, 2) << res.err;
        std::vector<std::string> said = messages(res);
        ASSERT_FALSE(said.empty()) << res.err;
        const std::string& last = said.back();
        EXPECT_NE(last.find(target), std::string::npos) << last;
        if (c.target != Target::frames || !c.dev_full) {
            EXPECT_NE(last.find(reason), std::string::npos) << last;
        }
        if (c.dev_full) continue;
        if (c.target == Target::audio) expect_whole_wav(target);
        if (c.target == Target::frames && fs::is_directory(target)) {
            int pictures = 0;
            for (auto& e : fs::directory_iterator(target)) {
                std::string name = e.path().filename().string();
                EXPECT_EQ(name.rfind("frame_", 0), 0u) << name << " left behind";
                EXPECT_TRUE(png_whole(e.path().string())) << name << " is cut";
                pictures++;
            }
            if (c.some_written && r.file_size_limit == RLIM_INFINITY) {
                EXPECT_GT(pictures, 0);
            }
        }
        if (c.some_written && c.target == Target::audio) {
            EXPECT_GT(fs::file_size(target), 44u);
        }
    }
}

// A WAV that reaches what its 32-bit header can describe is finished there
// with a header that matches it, and says so; nothing after it is written.
TEST(ProgramOutputs, WavStopsAtItsHeaderLimit) {
    static_assert(kWavMaxData % 4 == 0 && kWavMaxData + 36 <= 0xFFFFFFFFull && kWavMaxData + 40 > 0xFFFFFFFFull);
    TempDir dir;
    std::string path = dir / "limit.wav", error;
    auto wav = audio_create_wav(path, error, 10000);
    ASSERT_TRUE(wav) << error;
    std::vector<s16> block(2 * 1000, 0x1234);
    for (int i = 0; i < 4; i++) wav->write(block.data(), 1000);
    EXPECT_NE(wav->failure().find("limit.wav reached the 10000 bytes of sound a WAV header can describe"),
              std::string::npos)
        << wav->failure();
    EXPECT_FALSE(wav->finish());
    expect_whole_wav(path);
    EXPECT_EQ(fs::file_size(path), 44u + 10000);
    wav.reset();
    EXPECT_EQ(fs::file_size(path), 44u + 10000);
}

// A write error in the middle of the file: the file ends with the last whole
// write, and the header says so.
TEST(ProgramOutputs, WavCutByAWriteErrorStillMatchesItsHeader) {
    TempDir dir;
    if (!small_full_fs(dir.path, 64 * 1024, 10000)) GTEST_SKIP() << "cannot mount a small file system here";
    std::string path = dir / "cut.wav", error;
    auto wav = audio_create_wav(path, error);
    ASSERT_TRUE(wav) << error;
    std::vector<s16> block(2 * 960, 0x0101);
    for (int i = 0; i < 10 && wav->failure().empty(); i++) wav->write(block.data(), 960);
    EXPECT_NE(wav->failure().find("cannot write the audio file " + path + ": No space left on device"),
              std::string::npos)
        << wav->failure();
    EXPECT_FALSE(wav->finish());
    expect_whole_wav(path);
    EXPECT_EQ((fs::file_size(path) - 44) % (960 * 4), 0u);
}

}  // namespace
