// The effect sheets of group 0: every cell the explosion blast and its spark
// burst draw holds texels, and each is soft: opaque in its middle, fading to
// its rim, never a hard-edged block (drawn at blast size, a block covered
// half the picture).
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/lib/disc_units.h"
#include "tools/lib/tim2_write.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t rd16(const Bytes& b, std::size_t at) { return std::uint32_t(b[at] | b[at + 1] << 8); }
std::uint32_t rd32(const Bytes& b, std::size_t at) { return rd16(b, at) | rd16(b, at + 2) << 16; }

// The alpha byte of each texel of a one-picture 8-bit TIM2 file with a
// 32-bit CLUT in CSM1 order.
struct Alphas {
    int w = 0, h = 0;
    std::vector<int> a;
    int at(int u, int v) const { return a[std::size_t(v) * std::size_t(w) + std::size_t(u)]; }
};

Alphas alphas_of(const Bytes& b) {
    Alphas r;
    const std::size_t pic = 16;
    if (b.size() < pic + 48 || b[pic + 19] != 5) {
        ADD_FAILURE() << "not an 8-bit TIM2 picture";
        return r;
    }
    const std::size_t image = pic + rd16(b, pic + 12), image_size = rd32(b, pic + 8);
    const std::size_t clut = image + image_size;
    r.w = int(rd16(b, pic + 20));
    r.h = int(rd16(b, pic + 22));
    if (b.size() < clut + 256 * 4 || image_size < std::size_t(r.w) * std::size_t(r.h)) {
        ADD_FAILURE() << "the picture does not fit its file";
        r.w = r.h = 0;
        return r;
    }
    for (int i = 0; i < r.w * r.h; i++) r.a.push_back(b[clut + 4 * kxtools::csm1_position(b[image + std::size_t(i)]) + 3]);
    return r;
}

struct BlastCell {
    const char* what;
    int page, u0, v0, u1, v1;   // inclusive
};

// The cells as the blast and the spark burst name them.
constexpr BlastCell kBlastCells[] = {
    {"smoke", 0, 97, 129, 157, 189},
    {"fireball, first cell", 1, 1, 1, 62, 62},
    {"fireball, last cell", 1, 193, 193, 254, 254},
    {"flash", 2, 65, 129, 126, 190},
    {"flare", 2, 129, 65, 190, 126},
    {"spark streak 0", 2, 33, 161, 46, 190},
    {"spark streak 1", 2, 49, 161, 62, 190},
};

TEST(EffectSheets, TheBlastCellsAreSoftShapesWithOpaqueMiddles) {
    Alphas sheet[3];
    for (int p = 0; p < 3; p++) sheet[p] = alphas_of(disc_effect_sheet(p));
    for (const BlastCell& c : kBlastCells) {
        SCOPED_TRACE(c.what);
        const Alphas& s = sheet[c.page];
        ASSERT_GT(s.w, c.u1);
        ASSERT_GT(s.h, c.v1);
        const int mu = (c.u0 + c.u1) / 2, mv = (c.v0 + c.v1) / 2;
        EXPECT_EQ(s.at(mu, mv), 0x80) << "the middle is opaque";
        // From the middle out along the middle row and column the alpha never
        // rises, and it ends lower at the rim than in the middle.
        const int w = c.u1 - c.u0 + 1, h = c.v1 - c.v0 + 1;
        const bool across_u = w * 2 <= h * 3;   // square or tall: fades across u
        const bool across_v = h * 2 <= w * 3;   // square or wide: fades across v
        if (across_u) {
            for (int u = mu; u < c.u1; u++) EXPECT_LE(s.at(u + 1, mv), s.at(u, mv)) << "u " << u + 1;
            for (int u = mu; u > c.u0; u--) EXPECT_LE(s.at(u - 1, mv), s.at(u, mv)) << "u " << u - 1;
            EXPECT_LT(s.at(c.u0, mv), 0x80);
            EXPECT_LT(s.at(c.u1, mv), 0x80);
        }
        if (across_v) {
            for (int v = mv; v < c.v1; v++) EXPECT_LE(s.at(mu, v + 1), s.at(mu, v)) << "v " << v + 1;
            for (int v = mv; v > c.v0; v--) EXPECT_LE(s.at(mu, v - 1), s.at(mu, v)) << "v " << v - 1;
            EXPECT_LT(s.at(mu, c.v0), 0x80);
            EXPECT_LT(s.at(mu, c.v1), 0x80);
        }
        // A round cell leaves its corners clear.
        if (across_u && across_v) {
            for (int u : {c.u0, c.u1})
                for (int v : {c.v0, c.v1}) EXPECT_EQ(s.at(u, v), 0) << "corner " << u << "," << v;
        }
    }
}

TEST(EffectSheets, ASheetWhoseColoursDoNotFitItsClutIsRefused) {
    std::vector<DiscSheetCell> cells;
    for (int n = 0; n < 52; n++) cells.push_back({u16(4 * n), 0, u16(4 * n + 3), 3, "1"});
    EXPECT_THROW(disc_soft_sheet(256, cells), std::length_error);
    cells.resize(51);
    EXPECT_NO_THROW(disc_soft_sheet(256, cells));
    EXPECT_THROW(disc_effect_sheet(5), std::out_of_range);
    EXPECT_THROW(disc_effect_sheet(-1), std::out_of_range);
}

}  // namespace
