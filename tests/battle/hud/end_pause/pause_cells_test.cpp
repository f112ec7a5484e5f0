// The labels the pause menu, its key configuration and the win-condition
// display read from the HUD picture (texture slot 0 of the battle): on the
// test disc every rectangle they draw from is a written cell of its
// language's own, and none of the HUD's own cells lies inside one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/cockpit_tbl.h"
#include "frontend/keyconf.h"
#include "frontend/pause.h"
#include "frontend/wincond.h"
#include "tools/lib/cockpit_picture.h"
#include "tools/lib/language_picture.h"
#include "tools/lib/tim2_write.h"

namespace {

struct Rect {
    int u0, v0, u1, v1;   // end exclusive
    std::string what;
};

// Every rectangle of slot 0 the three screens draw in a battle.
std::vector<Rect> screen_rects() {
    std::vector<Rect> r;
    auto strips = [&](const StripEntry* t, int n, const char* name) {
        for (int i = 0; i < n; i++)
            if (t[i].slot == 0) r.push_back({t[i].u0, t[i].v0, t[i].u1, t[i].v1, name + std::to_string(i)});
    };
    strips(arcade_pause_strip_tbl, 6, "arcade_pause_strip_tbl ");
    strips(free_pause_strip_tbl, 6, "free_pause_strip_tbl ");
    strips(story_pause_strip_tbl, 7, "story_pause_strip_tbl ");
    strips(comn_pause_strip_tbl, 3, "comn_pause_strip_tbl ");
    r.push_back({224, 488, 248, 508, "cursor band"});
    for (int i = 0; i < kKeyTexEntries; i++) {
        const StripEntry& e = key_tex_tbl[i];
        // 29, 32 and 33 are the options screen's, drawn from its own sheet.
        if (e.slot != 0 || i == 29 || i == 32 || i == 33) continue;
        r.push_back({e.u0 < e.u1 ? e.u0 : e.u1, e.v0, e.u0 < e.u1 ? e.u1 : e.u0, e.v1, "key_tex_tbl " + std::to_string(i)});
    }
    r.push_back({320, 220, 432, 240, "difficulty label"});
    r.push_back({256, 224, 320, 240, "difficulty second picture"});
    for (int g = 0; g < 5; g++) {
        const s16* w = nando_uv_tbl[nando_uv_ofs_tbl[g]];
        r.push_back({w[0], w[1], w[2], w[3], "grade " + std::to_string(g)});
    }
    return r;
}

// The texel indices of a TIM2 file written by the generator (one 4- or
// 8-bit picture, header at 16, no mip levels).
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    std::uint8_t at(int u, int v) const { return px[std::size_t(v * w + u)]; }
};
Picture decode(const std::vector<std::uint8_t>& f) {
    auto u16 = [&](std::size_t o) { return int(f[o] | f[o + 1] << 8); };
    Picture p;
    const std::size_t head = 16, data = head + std::size_t(u16(head + 12));
    const bool four = f[head + 19] == 4;
    p.w = u16(head + 20);
    p.h = u16(head + 22);
    for (std::size_t i = 0; i < std::size_t(p.w * p.h); i++)
        p.px.push_back(four ? std::uint8_t(f[data + i / 2] >> ((i & 1) * 4) & 15) : f[data + i]);
    return p;
}

}  // namespace

TEST(PauseSheet, EveryRectangleTheScreensReadIsAWrittenCellOfItsLanguage) {
    std::vector<Picture> sheets;
    for (int lang = 0; lang < 5; lang++) sheets.push_back(decode(kxtools::cockpit_hud_picture(lang)));
    constexpr std::uint8_t kInk = 15;   // the writing's colour
    for (int lang = 0; lang < 5; lang++) {
        SCOPED_TRACE(lang);
        const Picture& p = sheets[std::size_t(lang)];
        ASSERT_EQ(p.w, kHudPicW);
        ASSERT_EQ(p.h, kHudPicH);
        for (const Rect& r : screen_rects()) {
            SCOPED_TRACE(r.what);
            ASSERT_LE(r.u1, p.w);
            ASSERT_LE(r.v1, p.h);
            int filled = 0, ink = 0;
            for (int v = r.v0; v < r.v1; v++)
                for (int u = r.u0; u < r.u1; u++) {
                    filled += p.at(u, v) != 0;
                    ink += p.at(u, v) == kInk;
                }
            // The cell's ground covers most of it and its label is written in it.
            EXPECT_GT(filled, (r.u1 - r.u0) * (r.v1 - r.v0) / 2);
            EXPECT_GT(ink, 0);
            // Every label but the cursor band's is the language's own.
            if (r.what == "cursor band") continue;
            for (int other = 0; other < lang; other++) {
                int differ = 0;
                for (int v = r.v0; v < r.v1; v++)
                    for (int u = r.u0; u < r.u1; u++) differ += p.at(u, v) != sheets[std::size_t(other)].at(u, v);
                EXPECT_GT(differ, 0) << "the same as language " << other;
            }
        }
    }
}

// Where a screen draws a second picture over a label at a place that differs
// by language, the label leaves those texels clear: the later picture of the
// same depth lies under it. The pad mark through the pause title, the second
// label of actions 5 and 6 after the jump label, the grade word after the
// difficulty line's second picture.
TEST(PauseSheet, LabelsLeaveClearWhereTheLanguagesOtherPicturesShow) {
    const StripEntry& title = arcade_pause_strip_tbl[0];
    const StripEntry& mark = arcade_pause_strip_tbl[1];
    const StripEntry& jump = key_tex_tbl[17];
    for (int lang = 0; lang < 5; lang++) {
        SCOPED_TRACE(lang);
        const Picture p = decode(kxtools::cockpit_hud_picture(lang));
        auto clear = [&](int u0, int v0, int u1, int v1) {
            int n = 0;
            for (int v = v0; v < v1; v++)
                for (int u = u0; u < u1; u++) n += p.at(u, v) != 0;
            return n == 0;
        };
        const int m = title.u0 + p_pause_pos_x_tbl[lang] - title.x;
        EXPECT_TRUE(clear(std::max<int>(m, title.u0), title.v0, std::min<int>(m + mark.w, title.u1), title.v1));
        for (int action = 0; action < 2; action++) {
            const int second = jump.u0 + spe_key_pos_tbl[lang][action] - jump.x;
            EXPECT_TRUE(clear(second, jump.v0, jump.u1, jump.v1)) << "action " << 5 + action;
        }
        for (int g = 0; g < 5; g++) {
            const s16* x = nando_pos_x_tbl[lang][g];
            const int next = x[1] ? x[1] : x[2];
            EXPECT_TRUE(clear(320 + next - x[0], 220, 432, 240)) << "grade " << g;
            if (x[1]) {
                EXPECT_TRUE(clear(256 + x[2] - x[1], 224, 320, 240)) << "grade " << g;
            }
        }
    }
}

TEST(PauseSheet, HudCellsKeepClearOfTheScreensCells) {
    const std::vector<Rect> screens = screen_rects();
    std::vector<Rect> hud;
    for (int s = 0; s < kCockSprites; s++) {
        const CockSpriteArt& a = kCockSpriteArt.s[s];
        if (a.text && a.picture == 0) hud.push_back({a.u0, a.v0, a.u1 + 1, a.v1 + 1, "sprite " + std::to_string(s)});
    }
    for (int c = 0; c < kInfoGlyphs; c++)
        hud.push_back({info_glyph_u(c), info_glyph_v(c), info_glyph_u(c) + 20, info_glyph_v(c) + 20, "info glyph " + std::to_string(c)});
    for (int c = 0; c < kNameGlyphs; c++)
        hud.push_back({name_glyph_u(c), name_glyph_v(c), name_glyph_u(c) + 20, name_glyph_v(c) + 20, "name glyph " + std::to_string(c)});
    for (const Rect& h : hud) {
        EXPECT_LE(h.u1, kHudPicW) << h.what;
        EXPECT_LE(h.v1, kHudPicH) << h.what;
        for (const Rect& s : screens)
            EXPECT_FALSE(h.u0 < s.u1 && s.u0 < h.u1 && h.v0 < s.v1 && s.v0 < h.v1) << h.what << " lies in " << s.what;
    }
}

// The HUD's own words: white letters in a dark opaque rim, so that the
// faint labels read on light skies too; inside each cell no letter texel
// has a clear texel left or right of it, and the rim is black at full alpha.
TEST(PauseSheet, HudWordsStandInADarkRim) {
    const std::vector<std::uint8_t> file = kxtools::cockpit_hud_picture(0);
    const Picture p = decode(file);
    const std::size_t clut = 16 + std::size_t(file[16 + 8] | file[16 + 9] << 8 | file[16 + 10] << 16 | file[16 + 11] << 24) +
                             std::size_t(file[16 + 12] | file[16 + 13] << 8);
    auto rgba = [&](std::uint8_t i) {
        const std::size_t o = clut + 4 * kxtools::csm1_position(i);
        return std::uint32_t(file[o] | file[o + 1] << 8 | file[o + 2] << 16 | std::uint32_t(file[o + 3]) << 24);
    };
    int words = 0;
    for (int s = 0; s < kCockSprites; s++) {
        const CockSpriteArt& a = kCockSpriteArt.s[s];
        if (s < 30 || !a.text || a.picture != 0) continue;
        SCOPED_TRACE(s);
        int ink = 0, rim = 0;
        for (int v = a.v0; v <= a.v1; v++)
            for (int u = a.u0; u <= a.u1; u++) {
                if (p.at(u, v) != 15) continue;
                ink++;
                for (int x = u - 1; x <= u + 1; x += 2) {
                    if (x < a.u0 || x > a.u1 || p.at(x, v) == 15) continue;
                    EXPECT_NE(p.at(x, v), 0) << "clear texel beside a letter at " << x << ", " << v;
                    EXPECT_EQ(rgba(p.at(x, v)), 0x80000000u) << x << ", " << v;
                    rim++;
                }
            }
        EXPECT_GT(ink, 0);
        EXPECT_GT(rim, 0);
        words++;
    }
    EXPECT_GT(words, 60);
}

// The button icons the key configuration draws from VRAM record 1 (the
// language basic picture, file 772, in every language): written cells, and
// the boot panels' cursor band still finds its one texel.
TEST(PauseSheet, ButtonIconsAreCellsOfTheLanguageBasicPicture) {
    for (int lang = 0; lang < 5; lang++) {
        SCOPED_TRACE(lang);
        const Picture p = decode(language_basic_picture(lang));
        constexpr std::uint8_t kLetter = 1;
        for (int i = 0; i < kKeyTexEntries; i++) {
            const StripEntry& e = key_tex_tbl[i];
            if (e.slot != -1) continue;
            SCOPED_TRACE(i);
            ASSERT_LE(e.u1, p.w);
            ASSERT_LE(e.v1, p.h);
            int ground = 0, ink = 0;
            for (int v = e.v0; v < e.v1; v++)
                for (int u = e.u0; u < e.u1; u++) {
                    ground += p.at(u, v) > kLetter && p.at(u, v) < 12;
                    ink += p.at(u, v) == kLetter;
                }
            EXPECT_GT(ground, (e.u1 - e.u0) * (e.v1 - e.v0) / 2);
            EXPECT_GT(ink, 0);
        }
        const std::uint8_t band = p.at(100, 80);
        for (int v = 56; v < 107; v++)
            for (int u = 96; u < 128; u++) ASSERT_EQ(p.at(u, v), band) << u << ", " << v;
    }
}
