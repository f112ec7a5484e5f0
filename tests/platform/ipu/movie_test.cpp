#include <array>
#include <string>

#include "tests/platform/ipu/ipu_helpers.h"
#include "platform/adxf.h"
#include "platform/adxt.h"
#include "services/adx_setup.h"
#include "services/archive.h"
#include "tests/common/test_disc.h"

namespace {

struct RoundTripCase {
    const char* name;
    IpuPattern pattern;
    IpuEncodeOptions options;
    int tolerance;
};

IpuEncodeOptions opts(int dcp, bool alt, bool one, bool nl, bool mp1, bool dct, bool field, int q, bool every) {
    IpuEncodeOptions o;
    o.dc_precision = dcp;
    o.alternate_scan = alt;
    o.vlc_table_one = one;
    o.nonlinear_q = nl;
    o.mpeg1 = mp1;
    o.dct_type = dct;
    o.field_dct = field;
    o.qscale_code = q;
    o.quant_every_macroblock = every;
    return o;
}

class MovieRoundTrip : public IpuFixture, public ::testing::WithParamInterface<RoundTripCase> {};

// Pictures decoded by the program's path come back as the encoder's sources.
TEST_P(MovieRoundTrip, DecodesTheSourcePictures) {
    const RoundTripCase& c = GetParam();
    const int w = 96, h = 64;
    std::vector<std::vector<u8>> frames;
    for (int i = 0; i < 3; i++) frames.push_back(ipu_test_frame(c.pattern, w, h, i));
    MovieWork* mw = load(ipu_encode_stream(frames, w, h, c.options));
    stage_ipu_init(mw, texture);
    ASSERT_EQ(mw->active, 1);
    for (int i = 0; i < 4; i++) {
        Ps2_system_work().draw_index = u32(i & 1);
        DecodeMovieToMem(mw);
        ASSERT_EQ(mw->active, 1) << kx_ipu_last_error();
        EXPECT_EQ(mw->current, i % 3);
        EXPECT_LE(max_error(picture(mw, i & 1), frames[i % 3]), c.tolerance) << "picture " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, MovieRoundTrip,
    ::testing::Values(
        RoundTripCase{"flat", IpuPattern::Flat, opts(0, false, false, false, false, false, false, 1, false), 2},
        RoundTripCase{"gradient", IpuPattern::Gradient, opts(0, false, false, false, false, false, false, 1, false), 6},
        RoundTripCase{"checker", IpuPattern::Checker, opts(0, false, false, false, false, false, false, 1, false), 7},
        RoundTripCase{"bars_table_one_alternate", IpuPattern::Bars, opts(1, true, true, false, false, false, false, 1, false), 3},
        RoundTripCase{"checker_nonlinear_dc10", IpuPattern::Checker, opts(2, false, false, true, false, false, false, 2, true), 7},
        RoundTripCase{"gradient_mpeg1_coarse", IpuPattern::Gradient, opts(0, false, false, false, true, false, false, 8, true), 10},
        RoundTripCase{"checker_mpeg1_long_escapes", IpuPattern::Checker, opts(0, false, false, false, true, false, false, 1, false), 12},
        RoundTripCase{"checker_field_dct", IpuPattern::Checker, opts(0, false, true, false, false, true, true, 1, false), 7},
        RoundTripCase{"bars_frame_dct_bit", IpuPattern::Bars, opts(1, true, false, true, false, true, false, 3, false), 3}),
    [](const auto& info) { return std::string(info.param.name); });

using MovieTest = IpuFixture;

std::vector<std::vector<u8>> flat_frames(int n, int w, int h) {
    std::vector<std::vector<u8>> frames;
    for (int i = 0; i < n; i++) frames.push_back(ipu_test_frame(IpuPattern::Flat, w, h, i));
    return frames;
}

// Which source frame a decoded picture is (-1: none within tolerance).
int which(const std::vector<u8>& got, const std::vector<std::vector<u8>>& frames) {
    for (std::size_t i = 0; i < frames.size(); i++) {
        bool close = true;
        for (std::size_t k = 0; k < got.size() && close; k++)
            if (k % 4 != 3 && std::abs(int(got[k]) - int(frames[i][k])) > 3) close = false;
        if (close) return int(i);
    }
    return -1;
}

// Three pictures show 0, 1, 2, 0, ... with a new one every fourth frame, each
// decoded into the area of the frame being built.
TEST_F(MovieTest, PicturesCycleEveryFourthFrame) {
    auto frames = flat_frames(3, 32, 32);
    MovieWork* mw = load(ipu_encode_stream(frames, 32, 32));
    stage_ipu_init(mw, texture);
    ASSERT_EQ(mw->active, 1);
    EXPECT_EQ(mw->ticks_per_picture, 4);
    std::vector<int> shown;
    u32 commands = kx_ipu_command_count();
    for (int frame = 1; frame <= 20; frame++) {
        u32 parity = u32(frame & 1);
        Ps2_system_work().draw_index = parity;
        Stage_ipu_move(mw);
        bool decoded = kx_ipu_command_count() != commands;
        commands = kx_ipu_command_count();
        EXPECT_EQ(decoded, frame % 4 == 0) << "frame " << frame;
        if (decoded) shown.push_back(which(picture(mw, int(parity)), frames));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));
}

// Size 0 and sizes above the record's room leave the IPU alone; the largest
// size plays.
TEST_F(MovieTest, StreamSizeLimits) {
    auto stream = ipu_encode_stream(flat_frames(1, 32, 16), 32, 16);
    for (u32 size : {0u, kMovieMaxStream + 1, 0xFFFFFFFFu}) {
        kx_ipu_reset();
        MovieWork* mw = load(stream, size);
        mw->active = 1;
        stage_ipu_init(mw, texture);
        EXPECT_EQ(mw->active, 0) << size;
        for (int f = 0; f < 8; f++) Stage_ipu_move(mw);
        EXPECT_EQ(kx_ipu_command_count(), 0u) << size;
        EXPECT_EQ(DGET_D4_TADR(), 0u) << size;
    }
    // The largest stream: the picture, then zeros up to 589,824 bytes.
    MovieWork* mw = load(stream, kMovieMaxStream);
    stage_ipu_init(mw, texture);
    ASSERT_EQ(mw->active, 1);
    EXPECT_EQ(mw->tags[0].w[0], 0x00000000u | (kMovieMaxStream - 16) / 16);   // one REFE tag
    EXPECT_EQ(mw->tags[0].w[1], EE_MOVIE_WORK_STAGE + 0x84450);
    for (int f = 0; f < 8; f++) Stage_ipu_move(mw);
    EXPECT_EQ(mw->active, 1) << kx_ipu_last_error();
    EXPECT_LE(max_error(picture(mw, 0), flat_frames(1, 32, 16)[0]), 2);
}

// The image-transfer packet of a 96 x 64 picture, qword by qword.
TEST_F(MovieTest, TransferPacketOf96x64) {
    MovieWork* mw = load(ipu_encode_stream(flat_frames(1, 96, 64), 96, 64));
    stage_ipu_init(mw, texture);
    ASSERT_EQ(mw->active, 1);
    for (int parity = 0; parity < 2; parity++) {
        const qword* p = mw->packet[parity];
        u32 picture = EE_MOVIE_WORK_STAGE + 0x4440 + u32(parity) * 0x40000;
        std::vector<std::array<u32, 4>> want = {
            {0x10000003, 0, 0, 0x50000003},            // CNT 3, NOP, DIRECT 3
            {0x00000002, 0x10000000, 0x0E, 0},         // GIF tag: 2 loops, A+D
            {0, 0x00022580, 0x50, 0},                  // BITBLTBUF: block 9,600, width 2, PSMCT32
            {16, 16, 0x52, 0},                         // TRXREG 16 x 16
        };
        for (u32 mb = 0; mb < 24; mb++) {
            u32 x = 16 * (mb % 6), y = 16 * (mb / 6);
            want.push_back({0x10000004, 0, 0, 0x50000004});
            want.push_back({0x00000002, 0x10000000, 0x0E, 0});
            want.push_back({0, x | (y << 16), 0x51, 0});   // TRXPOS
            want.push_back({0, 0, 0x53, 0});               // TRXDIR host to local
            want.push_back({64u | (mb == 23 ? 0x8000u : 0u), 0x08000000, 0, 0});   // IMAGE, 64 qwords
            want.push_back({0x30000040, picture + mb * 1024, 0, 0x50000040});      // REF 64, DIRECT 64
        }
        want.push_back({0xF0000002, 0, 0, 0x50000002});   // END 2 with interrupt
        want.push_back({0x00008001, 0x10000000, 0x0E, 0});
        want.push_back({0, 0, 0x3F, 0});                  // TEXFLUSH
        ASSERT_EQ(want.size(), 151u);
        for (std::size_t i = 0; i < want.size(); i++)
            for (int k = 0; k < 4; k++) EXPECT_EQ(p[i].w[k], want[i][k]) << "parity " << parity << " qword " << i;
        for (int k = 0; k < 4; k++) EXPECT_EQ(p[151].w[k], 0u);
    }
}

// A stream cut short ends the decode with an error and switches the picture
// off; nothing waits.
TEST_F(MovieTest, TruncatedStreamEndsWithAnError) {
    auto stream = ipu_encode_stream({ipu_test_frame(IpuPattern::Checker, 64, 32, 0),
                                     ipu_test_frame(IpuPattern::Checker, 64, 32, 1)}, 64, 32);
    u32 first_picture_end = 16 + u32(ipu_encode_picture(ipu_test_frame(IpuPattern::Checker, 64, 32, 0).data(), 64, 32).size());
    struct Cut {
        u32 size;
        int good_pictures;
    };
    for (Cut cut : {Cut{16, 0}, Cut{17, 0}, Cut{100, 0}, Cut{first_picture_end - 20, 0},
                    Cut{first_picture_end + 50, 1}, Cut{u32(stream.size()) - 16, 1}}) {
        kx_ipu_reset();
        ee_memory_reset();
        SetUp();
        MovieWork* mw = load(stream, cut.size);
        // Bytes past the cut are not the stream's.
        std::memset(mw->stream + cut.size, 0, stream.size() - cut.size);
        stage_ipu_init(mw, texture);
        ASSERT_EQ(mw->active, 1);
        int decoded = 0;
        for (int f = 0; f < 40 && mw->active; f++) {
            Stage_ipu_move(mw);
            if (mw->active && mw->tick == 0) decoded++;
        }
        EXPECT_EQ(mw->active, 0) << "cut at " << cut.size;
        EXPECT_EQ(decoded, cut.good_pictures) << "cut at " << cut.size;
        EXPECT_NE(std::string(kx_ipu_last_error()), "") << "cut at " << cut.size;
    }
}

// Width and height come from the file: a picture larger than the packet area
// (84 macroblocks) or with no macroblocks is refused before anything is written.
TEST_F(MovieTest, PictureSizeIsCheckedAgainstTheRecord) {
    struct SizeCase {
        int w, h;
        bool plays;
    };
    for (SizeCase c : {SizeCase{192, 112, true}, SizeCase{16, 16, true}, SizeCase{208, 112, false},
                       SizeCase{256, 256, false}, SizeCase{4096, 4096, false}, SizeCase{8, 64, false},
                       SizeCase{64, 0, false}}) {
        SetUp();
        auto stream = ipu_encode_stream(flat_frames(1, 16, 16), 16, 16);
        ee_st16(&stream[8], u16(c.w));
        ee_st16(&stream[10], u16(c.h));
        MovieWork* mw = load(stream);
        std::memset(mw->packet, 0, sizeof mw->packet);
        stage_ipu_init(mw, texture);
        EXPECT_EQ(mw->active, c.plays ? 1 : 0) << c.w << " x " << c.h;
        if (!c.plays) {
            EXPECT_EQ(mw->packet[0][0].w[0], 0u);
            mw->active = 1;   // even when forced on, nothing is decoded
            DecodeMovieToMem(mw);
            EXPECT_EQ(mw->active, 0);
            EXPECT_EQ(kx_ipu_command_count(), 0u);
        }
    }
}

// The picture counter restarts the stream whenever it is at or past the count,
// and a stream of no pictures is never decoded at all.
TEST_F(MovieTest, PictureCounterRestartsAtOrPastTheCount) {
    auto frames = flat_frames(3, 32, 16);
    MovieWork* mw = load(ipu_encode_stream(frames, 32, 16));
    stage_ipu_init(mw, texture);
    DecodeMovieToMem(mw);
    DecodeMovieToMem(mw);
    EXPECT_EQ(mw->current, 1);
    mw->current = 7;   // past the count: the next decode starts again
    DecodeMovieToMem(mw);
    EXPECT_EQ(mw->current, 0);
    EXPECT_EQ(which(picture(mw, 0), frames), 0);

    SetUp();
    auto empty = ipu_encode_stream({}, 32, 16);
    mw = load(empty);
    stage_ipu_init(mw, texture);
    EXPECT_EQ(mw->active, 0);
    mw->active = 1;
    for (int f = 0; f < 12; f++) Stage_ipu_move(mw);
    EXPECT_EQ(mw->active, 0);
    EXPECT_EQ(kx_ipu_command_count(), 0u);
}

// A missing texture record or a size smaller than the header keeps the picture off.
TEST_F(MovieTest, NoTextureOrNoHeaderKeepsThePictureOff) {
    auto stream = ipu_encode_stream(flat_frames(1, 16, 16), 16, 16);
    MovieWork* mw = load(stream);
    stage_ipu_init(mw, nullptr);
    EXPECT_EQ(mw->active, 0);
    mw = load(stream, 15);
    stage_ipu_init(mw, texture);
    EXPECT_EQ(mw->active, 0);
    EXPECT_EQ(kx_ipu_command_count(), 0u);
}

}  // namespace

namespace {

// The test disc's stage pack carries a picture stream in entry 11; loaded as
// the stage loader places it, it plays through the program's path.
TEST_F(MovieTest, StreamOfTheTestDiscStagePackPlays) {
    kx_adxf_reset();
    kx_adxt_reset();
    kx_test_disc();
    ps2CriadxInit();
    adxCreate();
    PackFileEndAdrsInit();
    u32 table[12] = {};   // as the stage loader places the pack
    table[0] = 0x1772800;
    table[5] = 0xC13800;
    table[10] = 0x1842800;
    table[11] = 0x1946C40;
    ASSERT_GT(cpPackFileLoad(339, table), 0);
    MovieWork* mw = movie_work_stage();
    const u8* stream = ee_ptr(0x1946C40);
    std::vector<std::vector<u8>> frames;
    for (int phase = 0; phase < 3; phase++) frames.push_back(ipu_test_frame(IpuPattern::Bars, 96, 64, phase));
    const std::vector<u8> want = ipu_encode_stream(frames, 96, 64);
    ASSERT_EQ(std::memcmp(stream, want.data(), want.size()), 0);
    mw->size = u32(want.size());
    stage_ipu_init(mw, texture);
    ASSERT_EQ(mw->active, 1);
    DecodeMovieToMem(mw);
    ASSERT_EQ(mw->active, 1) << kx_ipu_last_error();
    EXPECT_LE(max_error(picture(mw, Ps2_system_work().draw_index & 1), frames[0]), 3);
}

}  // namespace
