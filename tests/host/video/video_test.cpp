/*
 * Checks the path a picture takes from GS memory to the host: display registers choose a buffer,
 * gs_display_read turns it into RGBA bytes, and video_present_vblank passes the frame on to dumped
 * PNG files and frame hashes. The emulated machine and the video layer are global state, so the
 * fixture resets them before a test body runs and shuts the video layer down afterwards. Tests
 * that use files or options call video_init before presenting frames; the rest call the readout,
 * PNG and hash functions directly.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ee_map.h"
#include "host/video.h"
#include "platform/dma.h"
#include "platform/gs_core.h"
#include "platform/gs_priv.h"
#include "platform/kernel.h"
#include "platform/libgraph.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"

namespace {

namespace fs = std::filesystem;

class Video : public ::testing::Test {
protected:
    // The process id and test name in the path keep test processes running at once out of each
    // other's files. The directory is removed here but not created, so a test that writes straight
    // into it has to create it first.
    void SetUp() override {
        kx_log_set_quiet(true);
        kx_kernel_reset();
        kx_vclock_reset();
        ee_memory_reset();
        kx_dma_reset();
        gs_core_reset();
        video_shutdown();
        dir = fs::temp_directory_path() / ("kx_video_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    // Hash keeping is a global switch, so it is turned off here or it would carry over into the
    // next test in the same process.
    void TearDown() override {
        video_shutdown();
        video_keep_hashes(false);
        fs::remove_all(dir);
    }
    fs::path dir;
};

GsPicture pattern(u32 w, u32 h) {
    GsPicture p;
    p.width = w;
    p.height = h;
    p.rgba.resize(std::size_t(w) * h * 4);
    // The product alone repeats every 256 bytes; the shifted term breaks that up. Byte 0 is 0,
    // while byte 512 is 3584 + 1, which truncates to 1.
    for (std::size_t i = 0; i < p.rgba.size(); i++) p.rgba[i] = u8(i * 7 + (i >> 9));
    return p;
}

bool png_read(const std::string& path, GsPicture& out) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    // The format has to be set before PNG_IMAGE_SIZE, which computes the byte count from it;
    // libpng then converts to 8-bit RGBA whatever the file holds.
    img.format = PNG_FORMAT_RGBA;
    out.width = img.width;
    out.height = img.height;
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    return png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr) != 0;
}

TEST_F(Video, DisplayedBufferIsReadOutAsTheFrame) {
    // Needs the real GS core: the weak stand-in keeps no pixels.
    gs_write_pixel(PSMCT32, 0, 10, 1, 1, 0x12345678);
    if (gs_read_pixel(PSMCT32, 0, 10, 1, 1) != 0x12345678) GTEST_SKIP() << "GS core not in this build";

    sceGsResetGraph(0, 1, 3, 1);
    auto* db = ee_as<GsDBuffDc>(EE_PS2_SYSTEM_WORK);
    // No clear: a swap would otherwise clear the buffer drawn next, and this
    // test reads both buffers back from memory written before the swaps.
    sceGsSetDefDBuffDc(db, PSMCT32, 640, 224, 3, PSMZ24, 0);
    // Red depends on x and the page, green on y, and blue is constant. For x 320, y 111, page 70,
    // red is 1030 & 0xff = 6 and green 555 & 0xff = 0x2b, giving 0x402b06.
    auto colour = [](u32 x, u32 y, u32 page) { return ((x * 3 + page) & 0xff) | ((y * 5) & 0xff) << 8 | 0x40u << 16; };
    for (u32 page : {0u, 70u})
        for (u32 y = 0; y < 224; y++)
            for (u32 x = 0; x < 640; x++) gs_write_pixel(PSMCT32, page * 32, 10, x, y, colour(x, y, page));
    for (int id : {1, 0}) {
        // A PSMCT32 page is 64 by 32 pixels, so a 640 by 224 buffer takes 10 * 7 = 70 pages and
        // the second one starts at page 70. Red differs by 70 between the two, so showing the
        // wrong buffer fails the comparison.
        u32 page = id ? 70 : 0;
        sceGsSwapDBuffDc(db, id);
        GsPicture pic;
        gs_display_read(pic);
        ASSERT_EQ(pic.width, 640u);
        ASSERT_EQ(pic.height, 224u);   // one picture line per buffer line in frame mode
        for (u32 y : {0u, 1u, 111u, 223u})
            for (u32 x : {0u, 5u, 320u, 639u}) {
                const u8* p = &pic.rgba[(std::size_t(y) * 640 + x) * 4];
                u32 c = colour(x, y, page);
                EXPECT_EQ(p[0], u8(c)) << x << "," << y;
                EXPECT_EQ(p[1], u8(c >> 8));
                EXPECT_EQ(p[2], 0x40);
                // The pixels were written with a zero top byte, so the opaque alpha comes from the
                // readout and not from GS memory.
                EXPECT_EQ(p[3], 0xff);
            }
    }
}

TEST_F(Video, NothingShownGivesTheBackgroundColour) {
    gs_priv_reset();
    // Red sits in the lowest byte, so this value reads out as 0x10, 0x20, 0x30.
    gs_priv().bgcolor = 0x302010;
    GsPicture pic;
    gs_display_read(pic);
    ASSERT_GT(pic.rgba.size(), 4u);
    EXPECT_EQ(pic.rgba[0], 0x10);
    EXPECT_EQ(pic.rgba[1], 0x20);
    EXPECT_EQ(pic.rgba[2], 0x30);
}

TEST_F(Video, PngFileReadsBackIdentical) {
    fs::create_directories(dir);
    GsPicture pic = pattern(37, 11);
    std::string path = (dir / "p.png").string();
    ASSERT_TRUE(video_png_write(path, pic));
    GsPicture back;
    ASSERT_TRUE(png_read(path, back));
    EXPECT_EQ(back.width, 37u);
    EXPECT_EQ(back.height, 11u);
    EXPECT_EQ(back.rgba, pic.rgba);
    // The PNG writer reports a missing parent directory as a failure and does not create it.
    EXPECT_FALSE(video_png_write((dir / "missing" / "p.png").string(), pic));
}

TEST_F(Video, DumpWritesEveryNthFrame) {
    VideoOptions o;
    o.window = false;
    o.dump_dir = (dir / "frames").string();
    o.dump_every = 2;
    ASSERT_TRUE(video_init(o));
    // Five frames are numbered 0 to 4, so a step of 2 writes 0, 2 and 4.
    for (int i = 0; i < 5; i++) video_present_vblank();
    EXPECT_TRUE(fs::exists(dir / "frames" / "frame_000000.png"));
    EXPECT_FALSE(fs::exists(dir / "frames" / "frame_000001.png"));
    EXPECT_TRUE(fs::exists(dir / "frames" / "frame_000004.png"));
    GsPicture back;
    ASSERT_TRUE(png_read((dir / "frames" / "frame_000002.png").string(), back));
    EXPECT_EQ(back.width, 640u);
}

TEST_F(Video, FrameHashIsStable) {
    GsPicture pic = pattern(4, 2);
    // Fixed value: a change here changes every stored baseline.
    EXPECT_EQ(video_frame_hash(pic), video_frame_hash(pattern(4, 2)));
    EXPECT_EQ(video_frame_hash(GsPicture{}), 0x2d06800538d394c2ull);  // XXH3 of nothing, seed 0
    GsPicture other = pic;
    other.rgba[5] ^= 1;
    EXPECT_NE(video_frame_hash(other), video_frame_hash(pic));
    GsPicture wide = pic;
    // 8 by 1 holds the same 32 bytes as 4 by 2, so the hashes can differ only if the dimensions
    // enter the hash.
    wide.width = 8, wide.height = 1;
    EXPECT_NE(video_frame_hash(wide), video_frame_hash(pic));

    video_keep_hashes(true);
    // Nothing changes the display between the two calls, so both frames must hash alike.
    video_present_vblank();
    video_present_vblank();
    ASSERT_EQ(video_frame_hashes().size(), 2u);
    EXPECT_EQ(video_frame_hashes()[0], video_frame_hashes()[1]);
}

// The hash file gets each frame's line as the frame is shown, so a run that
// ends any way leaves every hash; a file that cannot take them is a failure
// with the file and the reason, and the file is not written further.
TEST_F(Video, HashFileIsWrittenFrameByFrame) {
    fs::create_directories(dir);
    VideoOptions o;
    o.window = false;
    o.hash_file = (dir / "h.txt").string();
    ASSERT_TRUE(video_init(o));
    // Reopening the file on each call shows what has reached it while the video layer still has it
    // open. A line is 16 characters, a 64-bit hash in hex.
    auto lines = [&] {
        std::ifstream in(o.hash_file);
        std::string l;
        int n = 0;
        while (std::getline(in, l)) {
            EXPECT_EQ(l.size(), 16u) << l;
            n++;
        }
        return n;
    };
    for (int i = 1; i <= 3; i++) {
        video_present_vblank();
        EXPECT_EQ(lines(), i);
    }
    EXPECT_TRUE(video_failure().empty());
    EXPECT_TRUE(video_shutdown());

    // On Linux this device opens normally and fails writes with ENOSPC, so init succeeds and the
    // error appears with the first frame.
    o.hash_file = "/dev/full";
    ASSERT_TRUE(video_init(o));
    video_present_vblank();
    EXPECT_EQ(video_failure(), "cannot write the frame hash file /dev/full: No space left on device");
    video_present_vblank();   // no second attempt, no second message
    // The earlier write failure is also reported through the shutdown result.
    EXPECT_FALSE(video_shutdown());

    std::string why;
    // Here the parent directory is missing, so opening fails and init itself returns false with
    // the reason in why.
    o.hash_file = (dir / "no" / "h.txt").string();
    EXPECT_FALSE(video_init(o, &why));
    EXPECT_NE(why.find("h.txt: No such file or directory"), std::string::npos) << why;
}

TEST_F(Video, OptionsParse) {
    const char* argv[] = {"kestrax", "--video", "none", "--dump-frames", "out", "--dump-every", "3",
                          "--fullscreen", "--frame-hashes", "h.txt", "--dump-every", "0", "--video", "tv", "--other"};
    int argc = int(std::size(argv));
    char** av = const_cast<char**>(argv);
    VideoOptions o;
    // The result is the number of arguments consumed: 2 for an option with a value, 1 for a bare
    // flag, 0 for an option not handled here, -1 for a bad or missing value.
    EXPECT_EQ(video_parse_option(argc, av, 1, o), 2);
    EXPECT_FALSE(o.window);
    EXPECT_EQ(video_parse_option(argc, av, 3, o), 2);
    EXPECT_EQ(o.dump_dir, "out");
    EXPECT_EQ(video_parse_option(argc, av, 5, o), 2);
    EXPECT_EQ(o.dump_every, 3u);
    EXPECT_EQ(video_parse_option(argc, av, 7, o), 1);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(video_parse_option(argc, av, 8, o), 2);
    EXPECT_EQ(o.hash_file, "h.txt");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(video_parse_option(argc, av, 10, o), -1);   // 0 frames
    EXPECT_EQ(video_parse_option(argc, av, 12, o), -1);   // unknown backend
    // An argc of 13 makes index 12 the last argument, so "--video" has no value after it.
    EXPECT_EQ(video_parse_option(13, av, 12, o), -1);   // value missing
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(video_parse_option(argc, av, 14, o), 0);
}

}  // namespace
