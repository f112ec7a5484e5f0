// The effect pictures of groups 0 and 2: every cell the explosion blast and
// its spark burst draw holds texels, and each is soft: opaque in its middle,
// fading to its rim, never a hard-edged block (drawn at blast size, a block
// covered half the picture). Every cell is a picture of what it is: a shape
// that only fades from its middle (or a ring's crest) out, with no marks or
// digits in it, light and neutral where its drawer tints it, in its own
// colours where the drawer shows it as it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/lib/disc_stage.h"
#include "tools/lib/disc_units.h"
#include "tools/lib/tim2_write.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t rd16(const Bytes& b, std::size_t at) { return std::uint32_t(b[at] | b[at + 1] << 8); }
std::uint32_t rd32(const Bytes& b, std::size_t at) { return rd16(b, at) | rd16(b, at + 2) << 16; }

// The texels (0xAABBGGRR) of a one-picture 8-bit TIM2 file with a 32-bit
// CLUT in CSM1 order, or of a 32-bit one; `at` gives the alpha byte.
struct Alphas {
    int w = 0, h = 0;
    std::vector<int> a;
    std::vector<std::uint32_t> c;
    int at(int u, int v) const { return a[std::size_t(v) * std::size_t(w) + std::size_t(u)]; }
    std::uint32_t rgba(int u, int v) const { return c[std::size_t(v) * std::size_t(w) + std::size_t(u)]; }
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
    for (int i = 0; i < r.w * r.h; i++) {
        r.c.push_back(rd32(b, clut + 4 * kxtools::csm1_position(b[image + std::size_t(i)])));
        r.a.push_back(int(r.c.back() >> 24));
    }
    return r;
}

Alphas texels_of_32bit(const Bytes& b) {
    Alphas r;
    const std::size_t pic = 16;
    if (b.size() < pic + 48 || b[pic + 19] != 3) {
        ADD_FAILURE() << "not a 32-bit TIM2 picture";
        return r;
    }
    const std::size_t image = pic + rd16(b, pic + 12);
    r.w = int(rd16(b, pic + 20));
    r.h = int(rd16(b, pic + 22));
    if (b.size() < image + std::size_t(r.w) * std::size_t(r.h) * 4) {
        ADD_FAILURE() << "the picture does not fit its file";
        r.w = r.h = 0;
        return r;
    }
    for (int i = 0; i < r.w * r.h; i++) {
        r.c.push_back(rd32(b, image + 4 * std::size_t(i)));
        r.a.push_back(int(r.c.back() >> 24));
    }
    return r;
}

int channel(std::uint32_t c, int k) { return int(c >> (8 * k) & 0xff); }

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

// Going out from a cell's middle along every row and every column no channel
// and no alpha rises (a blob), or the alpha rises to the crest and then only
// falls (a ring): a digit, a band or a mark drawn into a cell breaks it.
TEST(EffectSheets, EveryCellOnlyFadesFromItsMiddleOrCrest) {
    for (int p = 0; p < 5; p++) {
        const Alphas s = alphas_of(disc_effect_sheet(p));
        const std::vector<DiscFxCell> cells = disc_effect_cells(p);
        ASSERT_FALSE(cells.empty());
        for (const DiscFxCell& c : cells) {
            SCOPED_TRACE("sheet " + std::to_string(p) + " cell (" + std::to_string(c.u0) + ", " + std::to_string(c.v0) +
                         ")");
            ASSERT_GT(s.w, c.u1);
            ASSERT_GT(s.h, c.v1);
            const int mu = (c.u0 + c.u1) / 2, mv = (c.v0 + c.v1) / 2;
            // One line from the middle out: its texels in order.
            auto check = [&](std::vector<std::uint32_t> line, const char* dir) {
                if (c.look.shape == DiscFxShape::blob) {
                    for (std::size_t i = 1; i < line.size(); i++) {
                        for (int k = 0; k < 4; k++) {
                            ASSERT_LE(channel(line[i], k), channel(line[i - 1], k)) << dir << " step " << i << " channel " << k;
                        }
                    }
                } else {
                    std::size_t i = 1;
                    while (i < line.size() && (line[i] >> 24) >= (line[i - 1] >> 24)) i++;
                    for (; i < line.size(); i++) {
                        ASSERT_LE(line[i] >> 24, line[i - 1] >> 24) << dir << " step " << i;
                    }
                }
            };
            for (int v = c.v0; v <= c.v1; v++) {
                std::vector<std::uint32_t> right, left;
                for (int u = mu; u <= c.u1; u++) right.push_back(s.rgba(u, v));
                for (int u = mu; u >= c.u0; u--) left.push_back(s.rgba(u, v));
                check(right, "right");
                check(left, "left");
            }
            for (int u = c.u0; u <= c.u1; u++) {
                std::vector<std::uint32_t> down, up;
                for (int v = mv; v <= c.v1; v++) down.push_back(s.rgba(u, v));
                for (int v = mv; v >= c.v0; v--) up.push_back(s.rgba(u, v));
                check(down, "down");
                check(up, "up");
            }
            int most = 0;
            for (int u = mu; u <= c.u1; u++) most = std::max(most, s.at(u, mv));
            EXPECT_GE(most, 0x60) << "the cell holds texels";
            const bool wide = c.look.shape == DiscFxShape::strip && (c.u1 - c.u0) * 2 > (c.v1 - c.v0) * 3;
            const bool tall = c.look.shape == DiscFxShape::strip && (c.v1 - c.v0) * 2 > (c.u1 - c.u0) * 3;
            if (!wide) {
                EXPECT_LE(s.at(c.u1, mv) * 4, most) << "its rim is (nearly) clear";
            }
            if (!tall) {
                EXPECT_LE(s.at(mu, c.v1) * 4, most) << "its rim is (nearly) clear";
            }
            if (c.look.shape == DiscFxShape::ring) {
                EXPECT_EQ(s.at(mu, mv), 0) << "a ring is clear in its middle";
            }
        }
    }
}

enum class Tone { neutral, warm, cool, dark };

struct DrawnCell {
    const char* what;
    int page, u0, v0, u1, v1;   // the drawer's box, inclusive
    Tone tone;
};

// Boxes as their drawers name them. Smoke and dust are drawn tinted (grey,
// the stage's ground colour): light and neutral. The others are drawn as they
// stand: flames white-yellow to orange, water, beams, sabers and electric
// sparks going bluish at the rim, the shadow dark.
constexpr DrawnCell kDrawnCells[] = {
    {"battleship smoke puff 0", 0, 0, 65, 31, 95, Tone::neutral},
    {"battleship smoke puff 15", 0, 225, 97, 255, 127, Tone::neutral},
    {"black smoke", 0, 97, 129, 157, 189, Tone::neutral},
    {"small puff", 0, 81, 1, 110, 30, Tone::neutral},
    {"sand storm", 0, 1, 33, 38, 62, Tone::neutral},
    {"tank smoke", 0, 41, 33, 78, 62, Tone::neutral},
    {"sand spray", 0, 193, 193, 222, 254, Tone::neutral},
    {"dust ring B", 0, 145, 1, 206, 62, Tone::neutral},
    {"dust ring A", 0, 209, 1, 254, 62, Tone::neutral},
    {"drop shadow", 0, 1, 1, 62, 30, Tone::dark},
    {"bubbles", 0, 193, 129, 254, 190, Tone::cool},
    {"battleship spray", 0, 65, 193, 94, 222, Tone::cool},
    {"splash ring", 0, 65, 225, 94, 254, Tone::cool},
    {"wading ring", 0, 225, 193, 254, 222, Tone::cool},
    {"fireball, first cell", 1, 1, 1, 62, 62, Tone::warm},
    {"fireball, last cell", 1, 193, 193, 254, 254, Tone::warm},
    {"explosion flash", 2, 0, 0, 63, 63, Tone::warm},
    {"saber blade", 2, 129, 1, 158, 62, Tone::cool},
    {"thruster streak", 3, 97, 1, 126, 62, Tone::warm},
    {"thruster tongue", 3, 129, 1, 174, 62, Tone::warm},
    {"thruster glow", 3, 65, 33, 94, 62, Tone::warm},
    {"big flame streak", 3, 177, 1, 190, 30, Tone::warm},
    {"barrier ray", 3, 177, 33, 182, 46, Tone::cool},
    {"electric flash", 3, 97, 129, 126, 158, Tone::cool},
    {"electric ball", 4, 193, 1, 222, 30, Tone::cool},
};

TEST(EffectSheets, EachDrawnCellHasTheColoursOfWhatItIs) {
    Alphas sheet[5];
    for (int p = 0; p < 5; p++) sheet[p] = alphas_of(disc_effect_sheet(p));
    for (const DrawnCell& d : kDrawnCells) {
        SCOPED_TRACE(d.what);
        const Alphas& s = sheet[d.page];
        ASSERT_GT(s.w, d.u1);
        ASSERT_GT(s.h, d.v1);
        // The strongest texel of the middle row, and the outermost one still
        // showing.
        const int mv = (d.v0 + d.v1) / 2;
        int best = d.u0, edge = -1;
        for (int u = d.u0; u <= d.u1; u++) {
            if (s.at(u, mv) > s.at(best, mv)) best = u;
            if (s.at(u, mv) >= 0x04) edge = u;
        }
        ASSERT_GE(s.at(best, mv), 0x40) << "the cell holds texels";
        ASSERT_GE(edge, 0);
        const std::uint32_t core = s.rgba(best, mv), rim = s.rgba(edge, mv);
        const int r = channel(core, 0), g = channel(core, 1), b = channel(core, 2);
        switch (d.tone) {
            case Tone::neutral:
                EXPECT_GE(std::min({r, g, b}), 200) << "light";
                EXPECT_LE(std::max({r, g, b}) - std::min({r, g, b}), 32) << "neutral";
                break;
            case Tone::warm:
                EXPECT_TRUE(r >= g && g >= b) << "a warm core";
                EXPECT_GT(channel(rim, 0), channel(rim, 2) + 40) << "a red-orange rim";
                break;
            case Tone::cool:
                EXPECT_GE(std::min({r, g, b}), 200) << "a white core";
                EXPECT_GT(channel(rim, 2), channel(rim, 0)) << "a bluish rim";
                break;
            case Tone::dark: EXPECT_LE(std::max({r, g, b}), 40); break;
        }
    }
}

// Picture `n` of a texture pack (a count, sector counts, pictures from
// sector 1), as a file of its own.
Bytes pack_picture(const Bytes& pack, std::uint32_t n) {
    std::size_t at = 2048;
    if (pack.size() < 8 || n >= rd32(pack, 0)) return {};
    for (std::uint32_t i = 0; i < n; i++) at += std::size_t(rd32(pack, 4 + 4 * i)) * 2048;
    const std::size_t len = std::size_t(rd32(pack, 4 + 4 * n)) * 2048;
    if (at + len > pack.size()) return {};
    return Bytes(pack.begin() + std::ptrdiff_t(at), pack.begin() + std::ptrdiff_t(at + len));
}

// The brightest colour channel of a texel.
int brightest(std::uint32_t c) { return std::max({channel(c, 0), channel(c, 1), channel(c, 2)}); }

// No colour channel rises going right from (u, v) to u1, or down to v1.
void only_fades_right(const Alphas& s, int u, int v, int u1) {
    for (int x = u + 1; x <= u1; x++)
        for (int ch = 0; ch < 3; ch++) {
            ASSERT_LE(channel(s.rgba(x, v), ch), channel(s.rgba(x - 1, v), ch)) << "u " << x;
        }
}
void only_fades_down(const Alphas& s, int u, int v, int v1) {
    for (int y = v + 1; y <= v1; y++)
        for (int ch = 0; ch < 3; ch++) {
            ASSERT_LE(channel(s.rgba(u, y), ch), channel(s.rgba(u, y - 1), ch)) << "v " << y;
        }
}

// The stage ambient sprites are drawn additively from texture word 0 of the
// stage: each frame the drawer names is a glow that only fades from its
// middle to a clear rim (no flat block, no number), and the rest of the
// picture is clear black, which adds nothing.
TEST(EffectSheets, TheStageAmbientFramesAreGlowsOnClearBlack) {
    const struct {
        int stage, first, count, size, across, top;   // cells as the drawer's table places them
    } kStages[] = {
        {9, 0, 18, 42, 6, 2}, {10, 0, 18, 42, 6, 2}, {11, 0, 18, 42, 6, 2}, {15, 18, 12, 32, 4, 0}, {16, 18, 12, 32, 4, 0},
    };
    for (const auto& st : kStages) {
        SCOPED_TRACE("stage " + std::to_string(st.stage));
        const Bytes* pack = kxtools::disc_stage_textures(st.stage, 0);
        ASSERT_NE(pack, nullptr);
        const Alphas s = alphas_of(pack_picture(*pack, 0));
        ASSERT_EQ(s.w, 256);
        const std::vector<DiscFxCell> cells = kxtools::disc_ambient_cells(st.stage);
        ASSERT_EQ(int(cells.size()), st.count);
        std::vector<bool> inside(std::size_t(s.w) * std::size_t(s.h), false);
        for (int k = 0; k < st.count; k++) {
            SCOPED_TRACE("frame " + std::to_string(st.first + k));
            const int u0 = st.size * (k % st.across), v0 = st.top + st.size * (k / st.across);
            const int u1 = u0 + st.size - 1, v1 = v0 + st.size - 1;
            EXPECT_EQ(cells[std::size_t(k)].u0, u0);
            EXPECT_EQ(cells[std::size_t(k)].v0, v0);
            ASSERT_GT(s.h, v1);
            for (int v = v0; v <= v1; v++)
                for (int u = u0; u <= u1; u++) inside[std::size_t(v) * 256 + std::size_t(u)] = true;
            const int mu = (u0 + u1) / 2, mv = (v0 + v1) / 2;
            EXPECT_GE(brightest(s.rgba(mu, mv)), 48) << "the frame shows";
            only_fades_right(s, mu, mv, u1);
            only_fades_down(s, mu, mv, v1);
            EXPECT_EQ(s.rgba(u0, v0) & 0xffffffu, 0u) << "its corners add nothing";
            EXPECT_EQ(s.rgba(u1, v1) & 0xffffffu, 0u) << "its corners add nothing";
        }
        for (int v = 0; v < s.h; v++)
            for (int u = 0; u < s.w; u++)
                if (!inside[std::size_t(v) * 256 + std::size_t(u)]) {
                    ASSERT_EQ(s.rgba(u, v), 0u) << "texel (" << u << ", " << v << ") outside the frames";
                }
    }
    EXPECT_TRUE(kxtools::disc_ambient_cells(0).empty());
    EXPECT_TRUE(kxtools::disc_ambient_cells(14).empty());
}

// The space backdrop draws its dust mote, sun and glare (and stage 14 its
// lights) from the stage's texture words: each cell is a soft picture that
// only fades from its middle outward (no flat block, no number), the sun and
// the dust bright in the middle, and the rest of the picture clear.
TEST(EffectSheets, TheSpaceBackdropCellsAreSoftAndBrightInTheMiddle) {
    for (int stage = 12; stage <= 16; stage++) {
        const Bytes* pack = kxtools::disc_stage_textures(stage, 0);
        ASSERT_NE(pack, nullptr) << "stage " << stage;
        for (int word = 0; word < 2; word++) {
            SCOPED_TRACE("stage " + std::to_string(stage) + " word " + std::to_string(word));
            const std::vector<DiscFxCell> cells = kxtools::disc_stage_word_cells(stage, word);
            if (word == (stage >= 15 ? 1 : 0)) {
                ASSERT_GE(cells.size(), 3u) << "the dust mote, the sun and the glare";
            }
            if (cells.empty()) continue;
            const Alphas s = alphas_of(pack_picture(*pack, std::uint32_t(word)));
            ASSERT_EQ(s.w, 256);
            for (const DiscFxCell& c : cells) {
                SCOPED_TRACE("cell (" + std::to_string(c.u0) + ", " + std::to_string(c.v0) + ")");
                ASSERT_GT(s.h, c.v1);
                const int mu = (c.u0 + c.u1) / 2, mv = (c.v0 + c.v1) / 2;
                EXPECT_GE(brightest(s.rgba(mu, mv)), 0xa0) << "the cell shows";
                only_fades_right(s, mu, mv, c.u1);
                if (c.look.shape == DiscFxShape::blob) {
                    only_fades_down(s, mu, mv, c.v1);
                    EXPECT_EQ(s.rgba(c.u1, c.v1) & 0xffffffu, 0u) << "its corner adds nothing";
                }
            }
        }
    }
    EXPECT_TRUE(kxtools::disc_stage_word_cells(5, 0).empty());
}

// The crowns' ring is the same all the way round (s, across the picture) and
// fades from white foam at its outer edge (t 0, the top row) to clear.
TEST(EffectSheets, TheCrownRingFadesFromItsOuterEdge) {
    const Alphas s = texels_of_32bit(disc_crown_picture());
    ASSERT_EQ(s.w, 16);
    ASSERT_EQ(s.h, 16);
    for (int v = 0; v < s.h; v++)
        for (int u = 1; u < s.w; u++) {
            ASSERT_EQ(s.rgba(u, v), s.rgba(0, v)) << "row " << v << " texel " << u;
        }
    for (int v = 1; v < s.h; v++)
        for (int k = 0; k < 4; k++) {
            EXPECT_LE(channel(s.rgba(0, v), k), channel(s.rgba(0, v - 1), k)) << "row " << v;
        }
    EXPECT_GE(s.at(0, 0), 0x78);
    EXPECT_GE(std::min({channel(s.rgba(0, 0), 0), channel(s.rgba(0, 0), 1), channel(s.rgba(0, 0), 2)}), 240);
    EXPECT_EQ(s.at(0, 15), 0);
}

TEST(EffectSheets, BadPicturesAreRefused) {
    // Each look takes 16 CLUT entries: 15 fit, 16 do not.
    std::vector<DiscFxCell> cells;
    for (int n = 0; n < 16; n++)
        cells.push_back({u16(8 * n), 0, u16(8 * n + 7), 7, {0x80000000u | std::uint32_t(n), 0, DiscFxShape::blob}});
    EXPECT_THROW(disc_effect_picture(256, cells), std::length_error);
    cells.resize(15);
    EXPECT_NO_THROW(disc_effect_picture(256, cells));
    cells.push_back(cells[0]);   // a look used again takes no more
    EXPECT_NO_THROW(disc_effect_picture(256, cells));
    const DiscFxLook l = {0x80ffffffu, 0, DiscFxShape::blob};
    const struct {
        const char* what;
        int height;
        DiscFxCell cell;
    } bad[] = {
        {"below a 128-high picture", 128, {0, 120, 7, 128, l}},
        {"past the right edge", 256, {250, 0, 256, 7, l}},
        {"inverted", 256, {8, 0, 7, 7, l}},
        {"no reach", 256, {0, 0, 7, 7, l, 0.0f}},
        {"reach past the rim", 256, {0, 0, 7, 7, l, 1.5f}},
        {"no picture", 0, {0, 0, 7, 7, l}},
        {"taller than 256", 257, {0, 0, 7, 7, l}},
    };
    for (const auto& b : bad) EXPECT_THROW(disc_effect_picture(b.height, {b.cell}), std::out_of_range) << b.what;
    EXPECT_THROW(disc_effect_sheet(5), std::out_of_range);
    EXPECT_THROW(disc_effect_sheet(-1), std::out_of_range);
    EXPECT_THROW(disc_effect_cells(5), std::out_of_range);
}

}  // namespace
