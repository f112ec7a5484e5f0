// The words of the disc's menu pictures: every cell the screens read holds
// texels, no cell holds a placeholder tag, and the keyboard's caps show the
// characters its keys enter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "battle/one_misn_layout.h"
#include "battle/tutorial_window.h"
#include "demo/sby_face.h"
#include "demo/sort_opening.h"
#include "services/scene_loaders.h"
#include "frontend/brief_layout.h"
#include "frontend/keyconf.h"
#include "frontend/ocock1_layout.h"
#include "frontend/ocock_layout.h"
#include "frontend/pset00_layout.h"
#include "frontend/rank_layout.h"
#include "frontend/result_work.h"
#include "frontend/select_layout.h"
#include "services/keyboard.h"
#include "tools/lib/disc_build.h"
#include "tools/lib/disc_words.h"
#include "tools/lib/font_write.h"
#include "tools/lib/free_sheets.h"
#include "tools/lib/language_picture.h"
#include "tools/lib/menu_sheets.h"
#include "tools/lib/scenes_disc.h"
#include "tools/lib/stage_scenery.h"

namespace {

using kxtools::SheetCell;

// The 4-bit texel indices of a one-picture TIM2 file as tim2_write lays it out.
struct Texels {
    int w = 0, h = 0;
    std::vector<int> index;
    int at(int u, int v) const { return index[std::size_t(v) * std::size_t(w) + std::size_t(u)]; }
};
Texels read4(const std::vector<std::uint8_t>& file) {
    auto u16 = [&](std::size_t at) { return int(file[at] | file[at + 1] << 8); };
    Texels t;
    const std::size_t pic = 16;
    const std::size_t header = std::size_t(u16(pic + 12));
    t.w = u16(pic + 20);
    t.h = u16(pic + 22);
    const std::size_t data = pic + header;
    for (int i = 0; i < t.w * t.h; i++) t.index.push_back((file[data + std::size_t(i / 2)] >> ((i & 1) * 4)) & 15);
    return t;
}
// The same for an 8-bit picture.
Texels read8(const std::vector<std::uint8_t>& file) {
    auto u16 = [&](std::size_t at) { return int(file[at] | file[at + 1] << 8); };
    Texels t;
    const std::size_t pic = 16;
    t.w = u16(pic + 20);
    t.h = u16(pic + 22);
    const std::size_t data = pic + std::size_t(u16(pic + 12));
    for (int i = 0; i < t.w * t.h; i++) t.index.push_back(file[data + std::size_t(i)]);
    return t;
}
int filled(const Texels& t, int u0, int v0, int u1, int v1) {
    int n = 0;
    for (int v = v0; v < v1; v++)
        for (int u = u0; u < u1; u++) n += t.at(u, v) != 0;
    return n;
}

// The colours (0xBBGGRR) the texels of a one-picture 4-bit TIM2 file show:
// its 16 CLUT colours of 4 bytes follow the texels.
std::set<std::uint32_t> colours_used(const std::vector<std::uint8_t>& file, const Texels& t) {
    const std::size_t clut = file.size() - 64;
    std::set<std::uint32_t> used;
    for (int i : t.index) {
        const std::size_t at = clut + 4 * std::size_t(i);
        used.insert(std::uint32_t(file[at]) | std::uint32_t(file[at + 1]) << 8 | std::uint32_t(file[at + 2]) << 16);
    }
    return used;
}

// Tags the old pictures wrote in place of words.
bool placeholder(const std::string& s) {
    static const std::regex tag(
        "^(LABEL( [0-9]+)?|TITLE LOGO.*|LOGO|BAND|EMBLEM.*|SHADOW GLOW|[HILTKDGSBUWMPNCE][0-9]+|(EN|FR|DE|IT|ES)[- ].*|"
        "MAP PAGE.*|MAP [A-D]|LEG .*|CUR|PT[0-9 ]*|MINI.*|PLATE.*|.*SIDE [0-9]|UNIT [0-9]+.*|STAGE [0-9]+.*|D[0-9] [A-C]|"
        "M[0-9]{2}|SEL|SQ|PG [LR]|TOP [0-9]+|HINT .*|PAD[0-9]|T[0-9A]|.* TEXT [0-9]+|NAME [0-9]+|SLIDE.*|BANNER.*|"
        "LIGHT [0-9]+|FLAME [0-9]+|FLARE [0-9]+|KX [0-9]+|WP [0-9]+|TITLE [AB]|CLOUD|PUFF|GLINT|GLOW|STREAK|"
        "FACE [0-9]+|HEADING [0-9]+|LESSON .*|TEXT [0-9]+|THIRD LINE|[0-9]+ M[0-9] [AB]|UP|DN|LT|RT|SH|ML|JP|ST|"
        "TITLE ?[0-9]+|ROW ?[0-9]+|SPARE ?[0-9]*|BG .*|PIP ?[0-9]*|BAR|SEP|PCT|LEVEL ?[0-9]+|INSIGNIA ?[0-9]+|"
        "CLASS ?[0-9]+|SECOND PAGE|RESULT DONE|FINAL TOTAL|TABLE TITLE|FACTION TITLE|SIDE LABEL ?[0-9]*|"
        "COMMENT ?[0-9]*|GLOBE|CAP|RANK ?[0-9]+|END ?[0-9]+|SIDE ?[0-9]+)$");
    return std::regex_match(s, tag);
}

TEST(SheetWords, MenuSheetCellsHoldTheirWordsInEveryLanguage) {
    for (int l = -1; l < 5; l++) {
        SCOPED_TRACE(l);
        const Texels t = read4(kxtools::menu_sheet_picture(1, l));
        ASSERT_EQ(t.w, 512);
        for (const SheetCell& c : kxtools::menu_sheet_cells(l)) {
            SCOPED_TRACE(c.label);
            EXPECT_FALSE(placeholder(c.label));
            EXPECT_GT(filled(t, c.u0, c.v0, c.u1, c.v1), 0) << c.u0 << "," << c.v0;
        }
        // Every key-configuration picture of the options screen (slot 0 of
        // the options' entries: the rows, actions, arrows, title and pad
        // headings) lies on texels.
        for (int e = 9; e < kKeyTexEntries; e++) {
            if (e == 25 || e == 26 || e == 27 || e == 28 || e == 0) continue;   // the icons and the battle's headings
            const StripEntry& k = key_tex_tbl[e];
            const int u0 = std::min<int>(k.u0, k.u1), u1 = std::max<int>(k.u0, k.u1);
            EXPECT_GT(filled(t, u0, k.v0, u1, k.v1), 0) << "key_tex_tbl " << e;
        }
        // The choices drawn 304 pixels wide from x 28 hold nothing where the
        // logo (from x 309) lies.
        for (int v : {0, 32}) EXPECT_EQ(filled(t, 281, v, 304, v + 32), 0) << v;
    }
    // Words differ by language where the sheet is the language's.
    EXPECT_NE(kxtools::menu_sheet_cells(0)[1].label, kxtools::menu_sheet_cells(2)[1].label);
}

TEST(SheetWords, TitleLogoHasNoTag) {
    const Texels t = read4(kxtools::title_logo_picture(1));
    for (const SheetCell& c : kxtools::title_logo_cells()) {
        EXPECT_FALSE(placeholder(c.label)) << c.label;
        EXPECT_GT(filled(t, c.u0, c.v0, c.u1, c.v1), 0) << c.label;
    }
}

TEST(SheetWords, KeyboardCapsShowTheCharactersTheKeysEnter) {
    const Texels t = read4(kxtools::keyboard_picture(1));
    ASSERT_EQ(t.w, kxtools::kKeyboardW);
    ASSERT_EQ(t.h, kxtools::kKeyboardH);
    // The caps of the three states, small and large.
    for (int v : {0, 12, 24}) {
        EXPECT_EQ(filled(t, 0, v, 32, v + 12), 32 * 12);
        EXPECT_EQ(filled(t, 32, v, 96, v + 12), 64 * 12);
    }
    const std::vector<SheetCell> cells = kxtools::keyboard_label_cells();
    int blank = 0;
    for (const SheetCell& c : cells) {
        SCOPED_TRACE(std::to_string(c.u0) + "," + std::to_string(c.v0));
        if (c.label.empty()) {
            blank++;
            EXPECT_EQ(filled(t, c.u0, c.v0, c.u1, c.v1), 0);
        } else {
            EXPECT_GT(filled(t, c.u0, c.v0, c.u1, c.v1), 0) << c.label;
        }
    }
    // Five languages, two planes of 60 keys and five command keys.
    EXPECT_EQ(cells.size(), std::size_t(5 * (120 + 5)));
    EXPECT_LT(blank, 5 * 30);
    // A few keys by place: English plane 2 row 2 starts with A, plane 3
    // with a; German plane 2 row 4 starts with A-diaeresis.
    auto label_at = [&](int u, int v) {
        for (const SheetCell& c : cells)
            if (c.u0 == u && c.v0 == v) return c.label;
        return std::string("?");
    };
    EXPECT_EQ(label_at(0, kxtools::kKeyboardLabelTop + 24 * 2), "A");
    EXPECT_EQ(label_at(192, kxtools::kKeyboardLabelTop + 24 * 2), "a");
    EXPECT_EQ(label_at(0, kxtools::kKeyboardLabelTop + 24 * (5 * 2 + 4)), "\xc3\x84");
    EXPECT_EQ(label_at(16 * 11, kxtools::kKeyboardLabelTop), "=");
}

// The campaign sheets: every rectangle of the map's and the garage's
// layout on the parts sheet and the map pages holds texels, and the words of
// the layout and of the names the builder gives are no tags.
TEST(SheetWords, CampaignSheetsHoldWords) {
    const Texels parts = read4(kxtools::campaign_parts_picture(1));
    const Texels pages[2] = {read4(kxtools::campaign_map_picture(0, 1)), read4(kxtools::campaign_map_picture(1, 1))};
    auto check = [&](const ocock_cells::Uv& c, const char* table, int k) {
        SCOPED_TRACE(std::string(table) + " " + std::to_string(k));
        if (c.label) {
            EXPECT_FALSE(placeholder(c.label)) << c.label;
        }
        if (c.sheet == 0) {
            EXPECT_GT(filled(parts, c.u0, c.v0, c.u1, c.v1), 0);
        }
        if (c.sheet == 1 && !(c.u1 == ocock_layout::kMapW && c.v1 == ocock_layout::kMapH)) {
            for (const Texels& t : pages) EXPECT_GT(filled(t, c.u0, c.v0, c.u1, c.v1), 0);
        }
    };
    for (int k = 0; k < ocock_layout::kUvs; k++) check(ocock_layout::kUv.v[k], "map", k);
    for (int k = 0; k < ocock1_layout::kUvs; k++)
        if (ocock1_layout::kUv.v[k].label) check(ocock1_layout::kUv.v[k], "garage", k);
    // The map itself below the header band has texels on both pages.
    for (const Texels& t : pages) EXPECT_GT(filled(t, 0, 40, ocock_layout::kMapW, ocock_layout::kMapH), 0);
}

// The map pages read as a map: every texel of the map below the header band
// opaque, sea and land both wide; each point of the page stands on its
// area (land in its stage's ground tone, or a space patch for a space
// stage), not on the sea; the two pages differ.
TEST(SheetWords, CampaignMapPagesShowLandSeaAndTheirPoints) {
    using namespace ocock_layout;
    std::vector<std::uint8_t> files[2];
    for (int page = 0; page < 2; page++) {
        SCOPED_TRACE(page);
        files[page] = kxtools::campaign_map_picture(page, 1);
        const std::vector<std::uint8_t>& file = files[page];
        const Texels t = read4(file);
        const int area = kMapW * (kMapH - kxtools::kMapTop);
        EXPECT_EQ(filled(t, 0, kxtools::kMapTop, kMapW, kMapH), area);
        int sea = 0, land = 0;
        for (int v = kxtools::kMapTop; v < kMapH; v++)
            for (int u = 0; u < kMapW; u++) {
                const int i = t.at(u, v);
                sea += i == kxtools::kMapSea || i == kxtools::kMapGrid;
                land += i >= kxtools::kMapLand;
            }
        EXPECT_GT(sea, area / 10);
        EXPECT_GT(land, area / 4);
        const std::size_t clut = file.size() - 64;
        auto colour = [&](int i) {
            const std::size_t at = clut + 4 * std::size_t(i);
            return std::uint32_t(file[at]) | std::uint32_t(file[at + 1]) << 8 | std::uint32_t(file[at + 2]) << 16;
        };
        // With more ground looks on a page than it has tones, the later
        // looks take the nearest tone.
        std::set<std::uint32_t> looks;
        for (int p = 0; p < 25; p++)
            if (point_page(p) == page && p != 12 && p != 13)
                looks.insert(kxtools::stage_map_colours(misn_layout::stage(0, point_first_mission(p))).ground_a);
        const bool own_tones = looks.size() <= std::size_t(kxtools::kMapTones);
        std::set<int> tones;
        for (int p = 0; p < 25; p++) {
            if (point_page(p) != page || p == 12 || p == 13) continue;
            SCOPED_TRACE(p);
            const int u = (point_x(p) + 4) * kMapW / 640, v = (point_y(p) + 4) * kMapH / 224;
            const int i = t.at(u, v);
            const kxtools::StageMapColours look = kxtools::stage_map_colours(misn_layout::stage(0, point_first_mission(p)));
            if (look.space) {
                EXPECT_TRUE(i == kxtools::kMapSpace || i == kxtools::kMapStar) << i;
            } else {
                ASSERT_GE(i, kxtools::kMapLand);
                tones.insert(i);
                if (own_tones) {
                    EXPECT_EQ(colour(i), look.ground_a);
                }
            }
        }
        EXPECT_GE(tones.size(), 2u);
    }
    EXPECT_NE(files[0], files[1]);
}

// The stage picture the mission window and the garage's sortie panel show
// is a view of the stage the mission is fought on: each stage its own
// picture, every texel opaque, no lettering, in the stage's ground and cliff
// colours (dark blue with stars in space); both screens' windows of it take
// in the horizon (sky above, ground below).
TEST(SheetWords, CampaignStagePicturesAreViewsOfTheirStage) {
    using namespace ocock_layout;
    std::set<int> files;
    const ocock_cells::Uv windows[2] = {kUv.v[105], ocock1_layout::kUv.v[171]};
    for (int s = 0; s < kSceneStages; s++) {
        SCOPED_TRACE(s);
        files.insert(campaign_map_tex[s][0]);
        const std::vector<std::uint8_t> file = kxtools::stage_view_picture(s, kStagePictureW, kStagePictureH, 1);
        const Texels t = read4(file);
        ASSERT_EQ(t.w, kStagePictureW);
        ASSERT_EQ(t.h, kStagePictureH);
        EXPECT_EQ(filled(t, 0, 0, t.w, t.h), t.w * t.h);
        const std::set<std::uint32_t> used = colours_used(file, t);
        const kxtools::StageMapColours look = kxtools::stage_map_colours(s);
        if (look.space) {
            EXPECT_TRUE(used.count(0x40180cu) && used.count(0xf0e0d0u));
            EXPECT_FALSE(used.count(look.ground_a));
        } else {
            EXPECT_TRUE(used.count(look.ground_a) && used.count(look.ground_b) && used.count(look.cliff));
        }
        for (const ocock_cells::Uv& w : windows) {
            ASSERT_TRUE(w.u0 >= 0 && w.v0 >= 0 && w.u1 <= t.w && w.v1 <= t.h);
            if (!look.space) {
                EXPECT_NE(t.at((w.u0 + w.u1) / 2, w.v0), t.at((w.u0 + w.u1) / 2, w.v1 - 1));
            }
        }
    }
    EXPECT_EQ(files.size(), std::size_t(kSceneStages));
}

// The map's small captions (the mission window's grade word, grade and
// stars in every language, the current point's HERE) are drawn one texel a
// pixel, so their letters are not squeezed out of shape.
TEST(SheetWords, CampaignSmallCaptionsAreNotSqueezed) {
    using namespace ocock_layout;
    auto same = [](const ocock_cells::Uv& c, const ocock_cells::Pos& p) {
        EXPECT_EQ(c.u1 - c.u0, p.x1 - p.x0);
        EXPECT_EQ(c.v1 - c.v0, p.y1 - p.y0);
    };
    same(kUv.v[52], kPos.v[75]);
    constexpr int base[5] = {52, 78, 93, 108, 123};
    for (int lang = 0; lang < 5; lang++)
        for (int d = 0; d < 5; d++)
            for (int k = 0; k < (d == 0 || d == 4 ? 3 : 2); k++) {
                SCOPED_TRACE(std::to_string(lang) + " " + std::to_string(d) + " " + std::to_string(k));
                same(kUv.v[88 + 3 * d + k], kPos.v[base[lang] + 3 * d + k]);
            }
}

// The header's digits and small digits: figures on clear texels (the
// squeezed sprites would show a ground's rim as a framed box), at least
// three texels wide.
TEST(SheetWords, CampaignDigitsStandOnClearTexels) {
    const Texels parts = read4(kxtools::campaign_parts_picture(1));
    for (int k = 0; k < 20; k++) {
        SCOPED_TRACE(k);
        const ocock_cells::Uv& c = ocock_layout::kUv.v[k];
        EXPECT_GT(filled(parts, c.u0, c.v0, c.u1, c.v1), 0);
        for (int u : {int(c.u0), c.u1 - 1})
            for (int v : {int(c.v0), c.v1 - 1}) EXPECT_EQ(parts.at(u, v), 0) << u << "," << v;
        EXPECT_LT(filled(parts, c.u0, c.v0, c.u1, c.v0 + 1), c.u1 - c.u0);
        EXPECT_LT(filled(parts, c.u0, c.v0, c.u0 + 1, c.v1), c.v1 - c.v0);
        int left = c.u1, right = c.u0;
        for (int v = c.v0; v < c.v1; v++)
            for (int u = c.u0; u < c.u1; u++)
                if (parts.at(u, v) == 2) left = std::min(left, u), right = std::max(right, u);
        EXPECT_GE(right - left + 1, 3 * 2);
    }
}

// The names the builder gives: no tags, and short enough for the narrowest
// cells that show them (a unit name in a 36-texel garage row, a weapon name
// in a 44-texel one, one texel a glyph column and one between glyphs).
TEST(SheetWords, NamesFitTheirCells) {
    for (int t = 0; t < 41; t++) {
        const std::string n = kxtools::unit_name(t);
        EXPECT_FALSE(placeholder(n)) << t;
        EXPECT_LE(int(n.size()) * 6 + 1, 36) << n;
    }
    for (int w = 0; w < 19; w++) EXPECT_LE(int(kxtools::weapon_name(w).size()) * 6 + 1, 44) << w;
    for (int s = 0; s < 24; s++) EXPECT_FALSE(placeholder(kxtools::stage_name(s))) << s;
    for (int p = 0; p < 25; p++) EXPECT_FALSE(placeholder(kxtools::point_name(p))) << p;
    EXPECT_NE(kxtools::faction_name(0), kxtools::faction_name(1));
}

// The briefing's and the card screens' sheets: every rectangle the screens
// read holds texels.
TEST(SheetWords, BriefingAndCardSheetsHoldWords) {
    const Texels common = read4(kxtools::brief_common_sheet(1));
    for (int i = 0; i < brief_layout::kCommonCells; i++) {
        const brief_layout::Cell c = brief_layout::common_cell(i);
        EXPECT_GT(filled(common, c.r.l, c.r.t, c.r.r, c.r.b), 0) << i;
        // The header's faction name reaches under the title's first letter:
        // its word stands alone, no ground to cover the title.
        if (std::string(c.label) == "FACTION") {
            EXPECT_EQ(common.at(c.r.l, c.r.t), 0) << i;
            EXPECT_EQ(common.at(c.r.r - 1, c.r.b - 1), 0) << i;
        }
    }
    // The map panels stretch their windows of the stage map: the map is a
    // top view without words, every texel opaque, in the stage's own
    // ground tones (a grass stage's map differs from a sand stage's), and
    // every stage loads a map of its own.
    std::set<s32> brief_files;
    for (int s = 0; s < kSceneStages; s++) {
        const std::vector<std::uint8_t> file = kxtools::brief_map_picture(s, 1);
        const Texels map = read4(file);
        ASSERT_EQ(map.w, brief_layout::kMapW);
        ASSERT_EQ(map.h, brief_layout::kMapH);
        EXPECT_EQ(filled(map, 0, 0, map.w, map.h), map.w * map.h) << s;
        const kxtools::StageMapColours look = kxtools::stage_map_colours(s);
        const std::set<std::uint32_t> used = colours_used(file, map);
        if (!look.space) {
            EXPECT_TRUE(used.count(look.ground_a) && used.count(look.ground_b) && used.count(look.cliff)) << s;
        }
        EXPECT_LE(used.size(), 7u) << s;   // flat tones, no lettering's ink and outline on top
        for (s16 f : brief_load_tbl[s]) EXPECT_EQ(f, brief_load_tbl[s][0]) << s;
        EXPECT_TRUE(brief_files.insert(brief_load_tbl[s][0]).second) << s;
    }
    EXPECT_NE(kxtools::brief_map_picture(0, 1), kxtools::brief_map_picture(3, 1));
    const Texels unit = read4(kxtools::brief_unit_picture(3, 1, 1));
    EXPECT_GT(filled(unit, 0, 0, 128, 16), 0);
    EXPECT_GT(filled(unit, 0, 16, 128, 128), 0);
    // The card column stacks its cards closer than they are tall: each
    // unit's card panel ends where the next card's begins (clear below), and
    // holds no lettering of its own under the name and pilot lines.
    for (int side = 0; side < 2; side++) {
        const Texels card = read4(kxtools::brief_unit_picture(3, side, 1));
        const int panel_end = brief_layout::type05_kx_uv.t + 2 * brief_layout::kBriefCardPitch;
        EXPECT_EQ(filled(card, 0, panel_end, 128, 128), 0) << side;
        EXPECT_EQ(filled(card, 0, 16, 128, panel_end), 128 * (panel_end - 16)) << side;
        std::set<int> tones;
        for (int v = 16; v < panel_end; v++)
            for (int u = 0; u < 128; u++) tones.insert(card.at(u, v));
        EXPECT_EQ(tones.size(), 2u) << side;   // the rim and the body
    }
    // The card sheet: the titles, items, choices, slot numbers, emblems,
    // digits and marks the card panels draw.
    const int rects[][4] = {{0, 0, 256, 36},    {0, 40, 160, 64},    {0, 64, 168, 88},    {0, 232, 256, 256},
                            {0, 88, 160, 112},  {160, 40, 256, 64},  {0, 208, 128, 232},  {0, 112, 256, 136},
                            {0, 136, 256, 160}, {128, 208, 200, 232}, {208, 160, 232, 184}, {232, 160, 256, 184},
                            {200, 184, 220, 208}, {224, 184, 256, 208}, {144, 0, 256, 32}, {0, 0, 116, 32}};
    for (int l = 0; l < 5; l++) {
        const Texels t = read4(kxtools::card_sheet_picture(l, 1));
        for (const auto& r : rects) EXPECT_GT(filled(t, r[0], r[1], r[2], r[3]), 0) << l << " " << r[0] << "," << r[1];
        for (int s = 0; s < 8; s++) EXPECT_GT(filled(t, 24 * s, 160, 24 * s + 24, 184), 0) << s;
    }
}

// The garage's large unit textures: the body cell the unit's figure alone
// (clear round it, its colour of the type down its middle, distinct from
// the previous type's), each weapon cell a hand weapon alone, in a colour
// other than the body's.
TEST(SheetWords, GarageUnitTexturesAreFiguresAndWeapons) {
    using namespace ocock1_layout;
    auto corners_clear = [](const Texels& t, int u0, int v0, int u1, int v1) {
        return t.at(u0, v0) == 0 && t.at(u1 - 1, v0) == 0 && t.at(u0, v1 - 1) == 0 && t.at(u1 - 1, v1 - 1) == 0;
    };
    auto most = [](const Texels& t, int u0, int v0, int u1, int v1) {   // the commonest colour but clear and outline
        std::vector<int> n(16, 0);
        for (int v = v0; v < v1; v++)
            for (int u = u0; u < u1; u++) n[std::size_t(t.at(u, v))]++;
        n[0] = n[1] = 0;
        return int(std::max_element(n.begin(), n.end()) - n.begin());
    };
    int weapons = 0;
    std::vector<int> bodies;
    for (int type = 0; type < kKxModels; type++) {
        SCOPED_TRACE(type);
        const Texels t = read4(garage_unit_texture(type, 1));
        const Uv& b = kKxBodyUv;
        EXPECT_TRUE(corners_clear(t, b.u0, b.v0, b.u1, b.v1));
        const int area = (b.u1 - b.u0) * (b.v1 - b.v0), drawn = filled(t, b.u0, b.v0, b.u1, b.v1);
        EXPECT_GT(drawn, area / 4);
        EXPECT_LT(drawn, area * 3 / 4);
        const int body = most(t, b.u0, b.v0, b.u1, b.v1);
        const int mid = (b.u0 + b.u1) / 2;
        EXPECT_EQ(t.at(mid, (b.v0 + b.v1) / 2), body);   // the torso
        bodies.push_back(body);
        for (int e = 1; e < kWpModels; e++) {
            if (kWpOwner[e] != (type == 21 ? 33 : type)) continue;
            const ocock_cells::Uv c = wp_uv(e);
            EXPECT_TRUE(corners_clear(t, c.u0, c.v0, c.u1, c.v1)) << e;
            const int w = most(t, c.u0, c.v0, c.u1, c.v1);
            EXPECT_GT(filled(t, c.u0, c.v0, c.u1, c.v1), (c.u1 - c.u0) * (c.v1 - c.v0) / 4) << e;
            EXPECT_NE(w, body) << e;
            weapons++;
        }
    }
    EXPECT_GT(weapons, 0);
    for (std::size_t i = 1; i < bodies.size(); i++) EXPECT_NE(bodies[i], bodies[i - 1]) << i;
}

// The free battle's stage backdrops show 512 x 44 pixels behind the unit
// slots, stretched from two 256 x 88 halves: a view of the stage in its own
// colours, every texel opaque, no lettering.
TEST(SheetWords, FreeBattleBackdropsAreStageViews) {
    using namespace pset00_layout;
    for (int s = 0; s < kStageNames; s++) {
        SCOPED_TRACE(s);
        const std::vector<std::uint8_t> file = kxtools::free_backdrop_picture(s, 1);
        const Texels t = read4(file);
        ASSERT_EQ(t.w, kBackdropW);
        ASSERT_EQ(t.h, kBackdropH);
        EXPECT_EQ(filled(t, 0, 0, t.w, t.h), t.w * t.h);
        const std::set<std::uint32_t> used = colours_used(file, t);
        EXPECT_LE(used.size(), 7u);
        const kxtools::StageMapColours look = kxtools::stage_map_colours(s);
        if (s < 23 && !look.space) {
            EXPECT_TRUE(used.count(look.ground_a) && used.count(look.ground_b) && used.count(look.cliff));
        }
    }
}

// The selection screens stretch a side's backdrop picture (0, 0)-(193, 180)
// of texture entries 0 and 1 to twice its width behind the side and unit
// views: one flat ground inside its rim, no lettering, in every language.
// The stage strip stretches windows of its pictures' six rows (0, 0)-(192,
// 228): a view of the stage in its seven colours, no lettering; the name
// band (0, 228)-(256, 256) holds the name.
TEST(SheetWords, SelectPicturesBehindTheViewsHoldNoWords) {
    const std::vector<std::uint8_t> stages = kxtools::select_stage_pack(1);
    std::size_t at = 2048;
    for (int n = 0; n < 24; n++) {
        SCOPED_TRACE(n);
        const std::uint32_t sectors = std::uint32_t(stages[4 + 4 * std::size_t(n)]) |
                                      std::uint32_t(stages[5 + 4 * std::size_t(n)]) << 8;
        const Texels t = read4(std::vector<std::uint8_t>(stages.begin() + std::ptrdiff_t(at), stages.end()));
        int lettering = 0;
        for (int v = 0; v < 228; v++)
            for (int u = 0; u < 192; u++) lettering += t.at(u, v) < 9;
        EXPECT_EQ(lettering, 0);
        EXPECT_GT(filled(t, 0, 228, 256, 256), 0);
        at += std::size_t(sectors) * 2048;
    }
    for (int l = 0; l < 5; l++) {
        const std::vector<std::uint8_t> pack = kxtools::select_common_pack(l, 1);
        auto u32_at = [&](std::size_t at) {
            return std::uint32_t(pack[at]) | std::uint32_t(pack[at + 1]) << 8 | std::uint32_t(pack[at + 2]) << 16 |
                   std::uint32_t(pack[at + 3]) << 24;
        };
        ASSERT_EQ(u32_at(0), 3u);
        std::size_t at = 2048;
        for (int e = 0; e < 2; e++) {
            SCOPED_TRACE(l * 10 + e);
            const std::vector<std::uint8_t> file(pack.begin() + std::ptrdiff_t(at), pack.end());
            const Texels t = read4(file);
            const select_layout::Cell c = select_layout::side_picture;
            const int ground = t.at(c.u0 + 1, c.v0 + 1);
            EXPECT_NE(ground, 0);
            EXPECT_EQ(filled(t, c.u0, c.v0, c.u1, c.v1), (c.u1 - c.u0) * (c.v1 - c.v0));
            int others = 0;
            for (int v = c.v0 + 1; v < c.v1 - 1; v++)
                for (int u = c.u0 + 1; u < c.u1 - 1; u++) others += t.at(u, v) != ground;
            EXPECT_EQ(others, 0);
            at += std::size_t(u32_at(4 + 4 * std::size_t(e))) * 2048;
        }
    }
}

// The garage's small unit pictures: the panel draws texels (0, 16)-(128,
// 128) of each at (147, 96)-(275, 152), 40 pixels lower for the second
// slot, two texel rows a pixel. What shows of a picture lies inside its
// slot's frame, clear of the other slot's picture and of the slot's label,
// name, level pips and damage icon; and it holds a figure.
TEST(SheetWords, GarageSmallPicturesFitTheirSlots) {
    using namespace ocock1_layout;
    struct Box {
        int x0, y0, x1, y1;   // end exclusive
    };
    auto meets = [](const Box& a, const ocock_cells::Pos& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    };
    for (int p = 0; p < kMiniPictures; p++) {
        SCOPED_TRACE(p);
        const Texels t = read4(garage_mini_picture(p, 1));
        ASSERT_EQ(t.w, 128);
        ASSERT_EQ(t.h, 128);
        Box texels{128, 128, 0, 0};
        for (int v = 16; v < 128; v++)
            for (int u = 0; u < 128; u++)
                if (t.at(u, v)) texels = {std::min(texels.x0, u), std::min(texels.y0, v), std::max(texels.x1, u + 1),
                                          std::max(texels.y1, v + 1)};
        ASSERT_LT(texels.x0, texels.x1);
        EXPECT_GT(filled(t, texels.x0, texels.y0, texels.x1, texels.y1), (texels.x1 - texels.x0) * (texels.y1 - texels.y0) / 2);
        Box shown[2];
        for (int slot = 0; slot < 2; slot++) {
            const int top = 96 + 40 * slot;
            shown[slot] = {147 + texels.x0, top + (texels.y0 - 16) / 2, 147 + texels.x1, top + (texels.y1 - 16 + 1) / 2};
            const Box& b = shown[slot];
            const int f = 8 + 4 * slot;   // the slot's frame: top edge, sides
            const int fx = kWaku.pos[f][0], fy = kWaku.pos[f][1], fw = kWaku.wh[f][0], fh = kWaku.wh[f + 1][1] + 2;
            EXPECT_TRUE(b.x0 >= fx && b.x1 <= fx + fw && b.y0 >= fy && b.y1 <= fy + fh) << slot;
            EXPECT_FALSE(meets(b, kPos.v[33 + slot])) << slot;   // label
            EXPECT_FALSE(meets(b, kPos.v[89 + slot])) << slot;   // name
            EXPECT_FALSE(meets(b, kPos.v[91 + slot])) << slot;   // damage icon
            for (int i = 0; i < 4; i++) EXPECT_FALSE(meets(b, kPos.v[93 + 4 * slot + i])) << slot;
        }
        EXPECT_TRUE(shown[0].y1 <= shown[1].y0);
    }
}

// The garage's weapon window draws a separator line at (398, 119), 179
// pixels long, across its title and items: every frame size holds it, the
// title and the items, and the highlight of each item (type09_ofs_tbl: item
// i from y 121 + 12 i to 132 + 12 i).
TEST(SheetWords, GarageWeaponFramesHoldTheirSeparatorAndItems) {
    using namespace ocock1_layout;
    for (int g = 0; g < 4; g++) {
        SCOPED_TRACE(g);
        const int f = 39 + 4 * g, x0 = kWaku.pos[f][0], y0 = kWaku.pos[f][1], x1 = x0 + kWaku.wh[33 + 4 * g][0],
                  y1 = y0 + kWaku.wh[33 + 4 * g + 1][1] + 2;
        EXPECT_TRUE(x0 <= 398 && 398 + 179 <= x1 && y0 < 119 && 119 < y1);
        const int n = g + 2;
        for (int i = -1; i < n; i++) {
            const ocock_cells::Pos& p = kPos.v[i < 0 ? 64 : 65 + i];
            EXPECT_TRUE(p.x0 >= x0 && p.x1 <= x1 && p.y0 >= y0 && p.y1 <= y1) << i;
            if (i >= 0) {
                EXPECT_LE(132 + 12 * i, y1) << i;
            }
        }
    }
}

// The ending's sheet and slides: every cell holds texels and no tag; the
// banner's strips hold words.
TEST(SheetWords, EndingPicturesHoldWords) {
    struct Sheet {
        int w, h;
        std::vector<SheetCell> cells;
        std::vector<std::uint8_t> file;
    };
    std::vector<Sheet> sheets = {{256, 512, ending_2d_cells(), kxtools::labelled_sheet8(256, 512, ending_2d_cells(), 1)}};
    for (int i = 0; i < 10; i++)
        sheets.push_back({256, 256, ending_slide_cells(i), kxtools::labelled_sheet8(256, 256, ending_slide_cells(i), 1)});
    for (std::size_t s = 0; s < sheets.size(); s++) {
        SCOPED_TRACE(s);
        const Texels t = read8(sheets[s].file);
        ASSERT_EQ(t.w, sheets[s].w);
        ASSERT_EQ(t.h, sheets[s].h);
        for (const SheetCell& c : sheets[s].cells) {
            EXPECT_FALSE(placeholder(c.label)) << c.label;
            EXPECT_GT(filled(t, c.u0, c.v0, c.u1, c.v1), 0) << c.u0 << "," << c.v0;
        }
    }
    // The credit glyphs (the one-character cells) stand on clear texels.
    const Texels sheet = read8(sheets[0].file);
    for (const SheetCell& c : ending_2d_cells())
        if (c.label.size() == 1) {
            EXPECT_EQ(sheet.at(c.u0, c.v0), 0) << c.label;
            EXPECT_EQ(sheet.at(c.u1 - 1, c.v1 - 1), 0) << c.label;
        }
    int strips = 0;
    for (const SheetCell& c : ending_2d_cells())
        if (c.u1 - c.u0 == 256 && c.v1 - c.v0 == 24) {
            EXPECT_FALSE(c.label.empty()) << c.v0;
            strips++;
        }
    EXPECT_EQ(strips, kEndingBannerStrips);
}

// The light pictures: every cell holds texels; a glow is strongest at its
// centre and clear at its corners; a flame's core sits low in the cell, its
// top corners clear.
TEST(SheetWords, LightPicturesShowTheirShapes) {
    struct Page {
        int w, h;
        std::vector<GlowCell> cells;
    };
    const Page pages[] = {{256, 128, opening_page5_cells()},
                          {256, 256, opening_page6_cells()},
                          {64, 64, {{0, 0, 64, 64, GlowShape::round}, {0, 0, 64, 64, GlowShape::cloud}}}};
    for (const Page& p : pages)
        for (const GlowCell& c : p.cells) {
            SCOPED_TRACE(std::to_string(c.u0) + "," + std::to_string(c.v0));
            const Texels t = read4(glow_sheet(p.w, p.h, {c}, 1));
            EXPECT_GT(filled(t, c.u0, c.v0, c.u1, c.v1), 0);
            EXPECT_EQ(t.at(c.u0, c.v0), 0);
            EXPECT_EQ(t.at(c.u1 - 1, c.v0), 0);
            const int cu = (c.u0 + c.u1) / 2, cv = (c.v0 + c.v1) / 2;
            if (c.shape == GlowShape::flame) {
                EXPECT_GT(t.at(cu, c.v0 + (c.v1 - c.v0) * 3 / 4), t.at(cu, c.v0 + (c.v1 - c.v0) / 6));
                EXPECT_GE(t.at(cu, c.v0 + (c.v1 - c.v0) * 3 / 4), 8);
            } else {
                EXPECT_GT(t.at(cu, cv), 0);
                EXPECT_GE(t.at(cu, cv), t.at(c.u0 + (c.u1 - c.u0) / 8, cv));
                EXPECT_LE(t.at(cu, cv), 7);
            }
        }
}

// The campaign's pilot faces are drawn faces: their rectangle is covered in
// several flat colours, nothing lies outside it, and faces differ in look.
// The campaign result sheets: every cell holds texels and no tag; the
// captions differ from each other and the signs are the signs.
TEST(SheetWords, CampaignResultSheetsHoldWords) {
    std::vector<std::string> captions;
    for (int slot : {0, 4, 5, 6, 7}) {
        SCOPED_TRACE(slot);
        int w = 0, h = 0;
        const std::vector<SheetCell> cells = kxtools::campaign_result_cells(slot, &w, &h);
        const Texels t = read4(kxtools::campaign_result_sheet(slot, 1));
        ASSERT_EQ(t.w, w);
        ASSERT_EQ(t.h, h);
        ASSERT_FALSE(cells.empty());
        for (const SheetCell& c : cells) {
            EXPECT_FALSE(placeholder(c.label)) << c.label;
            EXPECT_GT(filled(t, c.u0, c.v0, c.u1, c.v1), 0) << c.label << " " << c.u0 << "," << c.v0;
            // Digits and signs stand alone on clear texels: the rows set
            // them edge to edge and over each other, where grounds and rims
            // would cover the figures beside them.
            if (c.label.size() == 1 && std::strchr("0123456789.%:x", c.label[0])) {
                for (int u : {c.u0, c.u1 - 1})
                    for (int v : {c.v0, c.v1 - 1}) EXPECT_EQ(t.at(u, v), 0) << c.label << " " << u << "," << v;
            }
            if (slot == 4 && c.v0 >= 80 && c.v0 < 176 && c.u1 <= 256) captions.push_back(c.label);
        }
    }
    // The English captions 0 to 19 (cells 7 to 26) are all different words.
    ASSERT_GE(captions.size(), 20u);
    std::vector<std::string> english(captions.begin(), captions.begin() + 20);
    std::sort(english.begin(), english.end());
    EXPECT_EQ(std::adjacent_find(english.begin(), english.end()), english.end());
    // The hours sign (cell 24, 64 x 16 texels) is drawn 20 x 12 pixels after
    // the play time: its letter spans at least a third of the cell's width,
    // so it shows some 7 pixels wide.
    {
        int w = 0, h = 0;
        const Texels t = read4(kxtools::campaign_result_sheet(4, 1));
        int found = 0;
        for (const SheetCell& c : kxtools::campaign_result_cells(4, &w, &h)) {
            if (c.label != "H") continue;
            found++;
            int left = c.u1, right = c.u0;
            for (int v = c.v0; v < c.v1; v++)
                for (int u = c.u0; u < c.u1; u++)
                    if (t.at(u, v) == 2) left = std::min(left, u), right = std::max(right, u);
            EXPECT_GE(right - left + 1, (c.u1 - c.u0) / 3);
        }
        EXPECT_EQ(found, 1);
    }
    int w = 0, h = 0;
    std::vector<std::string> signs;
    for (const SheetCell& c : kxtools::campaign_result_cells(4, &w, &h))
        if (c.v0 == 16 && c.u1 <= 112) signs.push_back(c.label);
    EXPECT_EQ(signs, (std::vector<std::string>{".", "%", "x", ":", "0"}));   // cells 29, 30, 37, 66, 67
}

// The ranking screens' sheets: every cell drawn, no tag; the ranks'
// ordinal endings, the factions' initials and names, and the seven
// comments, which name the side ahead or say the two are even.
TEST(SheetWords, RankingSheetsHoldTheirWords) {
    std::vector<std::string> endings, comments;
    for (int sheet = 0; sheet < 3; sheet++) {
        SCOPED_TRACE(sheet);
        const std::vector<SheetCell> cells = kxtools::ranking_sheet_cells(sheet);
        const Texels t = read4(kxtools::ranking_sheet(sheet, 1));
        ASSERT_FALSE(cells.empty());
        for (const SheetCell& c : cells) {
            EXPECT_GT(filled(t, c.u0, c.v0, c.u1, c.v1), 0) << c.label << " " << c.u0 << "," << c.v0;
            const bool ending = c.label.size() == 2 && c.u1 - c.u0 == 40 && c.v1 - c.v0 == 32;
            if (ending) endings.push_back(c.label);
            else EXPECT_FALSE(placeholder(c.label)) << c.label;
            if (sheet == 2) comments.push_back(c.label);
        }
    }
    EXPECT_EQ(endings, (std::vector<std::string>{"ST", "ND", "RD", "TH", "TH", "TH", "TH", "TH"}));
    ASSERT_EQ(comments.size(), 7u);
    const std::string a = kxtools::faction_name(0), b = kxtools::faction_name(1);
    for (int c = 0; c < 6; c++) EXPECT_NE(comments[std::size_t(c)].find(c < 3 ? a : b), std::string::npos) << c;
    EXPECT_EQ(comments[6].find(a), std::string::npos);
    EXPECT_EQ(std::set<std::string>(comments.begin(), comments.end()).size(), 7u);
}

// A ranking row's captions read whole where the row draws them: the
// letters of each stay clear of its neighbours on the screen, the letters
// of a neighbour that is words alone, or the whole rectangle of one on a
// ground (the digits): the battles ending between the battles label and its
// digits, the score label before the class insignia and the class label
// above it, the two tally labels apart.
TEST(SheetWords, RankingRowCaptionsClearTheirNeighbours) {
    using R = result_layout::Rect4;
    struct Piece {
        int uv;   // -1: a ground over the whole rectangle
        R at;
    };
    struct Case {
        Piece word;
        std::vector<Piece> clear;
        const char* words;
    };
    const Piece battles{48, {379, 55, 451, 75}}, tens{-1, {463, 61, 483, 73}}, insignia{41, {270, 49, 294, 61}};
    const Piece tally_low{51, {497, 63, 569, 75}}, tally_high{52, {497, 55, 569, 67}}, ones{-1, {562, 61, 582, 73}};
    const Case cases[] = {
        {{50, {447, 63, 467, 75}}, {battles, tens}, "W"},
        {{39, {235, 53, 275, 61}}, {insignia}, "SCORE"},
        {{40, {258, 43, 306, 51}}, {insignia}, "CLASS"},
        {tally_high, {tally_low, ones}, "SHOT"},
        {tally_low, {tally_high, ones}, "DOWN"},
    };
    const std::vector<SheetCell> cells = kxtools::ranking_sheet_cells(rank_layout::kSheetRanking);
    const Texels t = read4(kxtools::ranking_sheet(rank_layout::kSheetRanking, 1));
    // The screen pixels a piece's letters (texel colour 2) cover.
    auto ink = [&](const Piece& p) {
        std::set<std::pair<int, int>> px;
        if (p.uv < 0) {
            for (int y = p.at.t; y < p.at.b; y++)
                for (int x = p.at.l; x < p.at.r; x++) px.insert({x, y});
            return px;
        }
        const R uv = rank_layout::uv2_of(p.uv);
        for (int v = uv.t; v < uv.b; v++)
            for (int u = uv.l; u < uv.r; u++)
                if (t.at(u, v) == 2)
                    px.insert({p.at.l + (u - uv.l) * (p.at.r - p.at.l) / (uv.r - uv.l),
                               p.at.t + (v - uv.t) * (p.at.b - p.at.t) / (uv.b - uv.t)});
        return px;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        const R uv = rank_layout::uv2_of(c.word.uv);
        bool named = false;
        for (const SheetCell& s : cells)
            named |= s.label == c.words && s.u0 >= uv.l && s.u1 <= uv.r && s.v0 >= uv.t && s.v1 <= uv.b;
        EXPECT_TRUE(named);
        const std::set<std::pair<int, int>> own = ink(c.word);
        EXPECT_GT(own.size(), 0u);
        for (const Piece& o : c.clear) {
            int shared = 0;
            for (const auto& q : ink(o)) shared += int(own.count(q));
            EXPECT_EQ(shared, 0) << o.uv << " at " << o.at.l << "," << o.at.t;
        }
    }
}

// The old test sheet's names are tags.
TEST(SheetWords, CampaignResultTagsAreCaught) {
    for (const char* s : {"TITLE 1", "ROW 0", "ROW 16", "SPARE", "SPARE27", "BG PICTURE OF THE CAMPAIGN RESULT SLOT 6",
                          "PIP", "PIP0", "BAR", "SEP", "PCT", "LEVEL6", "INSIGNIA3", "CLASS14", "ROW105", "TABLE TITLE",
                          "SIDE LABEL0", "COMMENT6", "GLOBE", "RANK5", "END8", "SIDE1"})
        EXPECT_TRUE(placeholder(s)) << s;
}

TEST(SheetWords, CampaignFacesAreDrawnFaces) {
    struct Case {
        int face, w, h;
    };
    const Case cases[] = {{1, 180, 134}, {4, 180, 134}, {80, 256, 192}};
    std::vector<std::vector<int>> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        const Texels t = read4(kxtools::campaign_face_picture(c.face, 1));
        ASSERT_EQ(t.w, 256);
        ASSERT_EQ(t.h, 192);
        EXPECT_EQ(filled(t, 0, 0, c.w, c.h), c.w * c.h);
        EXPECT_EQ(filled(t, 0, 0, 256, 192), c.w * c.h);
        std::vector<int> colours;
        for (int v = 0; v < c.h; v++)
            for (int u = 0; u < c.w; u++)
                if (std::find(colours.begin(), colours.end(), t.at(u, v)) == colours.end()) colours.push_back(t.at(u, v));
        EXPECT_GE(colours.size(), 5u);
        seen.push_back(t.index);
    }
    EXPECT_NE(seen[0], seen[1]);
}

// The tutorial's lesson texts and headings: words, not tags, each language
// its own, in the glyphs of the text font.
TEST(SheetWords, TutorialTextsAndHeadingsAreWords) {
    static const char kGlyphs[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.,!?-:";
    for (int h = 0; h < 8; h++) EXPECT_FALSE(placeholder(t02_labels[h])) << t02_labels[h];
    for (int t = 5; t < kTutoTexts; t++) {
        std::string first;
        for (int l = 0; l < kTutoLanguages; l++) {
            std::string line, text;
            for (const u16* c = tuto_str_tbl_tbl[l][t]; *c != 0xffff; c++) {
                if (*c == 0x3001) {   // a new line: the line before holds words
                    EXPECT_FALSE(placeholder(line)) << line;
                    line.clear();
                    text += '/';
                    continue;
                }
                char ch = ' ';
                if (*c != 0x3000) {
                    ASSERT_LT(*c, sizeof kGlyphs - 1);
                    ch = kGlyphs[*c];
                }
                line += ch;
                text += ch;
            }
            EXPECT_FALSE(placeholder(line)) << line;
            EXPECT_GE(text.size(), 12u) << t << " " << l;
            if (l == 0) first = text;
            else EXPECT_NE(text, first) << t << " " << l;
        }
    }
}

// The challenger banner's two lines in every language: each letter whole in
// its 12-texel cell, the font's 5 x 7 glyph at two texels a column and four
// rows a glyph row (the half-width glyph's 14 rows doubled), its bottom row
// included ("HERE COMES" with the E's foot and the O closed).
TEST(SheetWords, ChallengerBannerLettersAreWhole) {
    for (int lang = 0; lang < 5; lang++) {
        const Texels t = read8(language_basic_picture(lang));
        ASSERT_EQ(t.w, 256);
        const char* const* text = language_challenger_text(lang);
        for (int line = 0; line < 2; line++) {
            const int n = int(std::strlen(text[line])), left = (256 - n * 12) / 2;
            for (int i = 0; i < n; i++) {
                const std::vector<std::uint8_t> g = kxtools::font_small_glyph(text[line][i]);
                int wrong = 0;
                for (int y = 0; y < 28; y++)
                    for (int x = 0; x < 12; x++) {
                        const bool ink = x < 10 && g[std::size_t((y / 4) * 5 + x / 2)];
                        wrong += (t.at(left + 12 * i + x, 28 * line + y) == 1) != ink;
                    }
                EXPECT_EQ(wrong, 0) << "language " << lang << " line " << line << " letter " << text[line][i];
            }
        }
    }
}

// The opening's captions in every language: the pieces, in the order they
// show, read the caption's words once (a language with more pieces than the
// caption has lines shares the words out, it does not repeat a line), and
// every piece with words has them written in its rectangle.
TEST(SheetWords, OpeningCaptionsReadOnceInEveryLanguage) {
    for (int lang = 0; lang < 5; lang++) {
        const Texels sheets[2] = {read4(opening_caption_sheet(lang, 7, 716)),
                                  read4(opening_caption_sheet(lang, 8, 717))};
        for (int c = 0; c < kCaptions; c++) {
            const std::vector<std::string> pieces = opening_caption_pieces(lang, c);
            std::string joined;
            for (std::size_t k = 0; k < pieces.size(); k++) {
                const std::string& w = pieces[k];
                if (w.empty()) continue;
                joined += (joined.empty() ? "" : " ") + w;
                const TelopPiece& p = telop_data_tbl_tbl[lang][c][k];
                const TexPiece& r = tex_data_tbl_tbl[lang][p.piece];
                EXPECT_GT(filled(sheets[p.tex - 7], r.u, r.v, r.u + r.w, r.v + r.h), 0) << lang << " " << c << " " << k;
            }
            EXPECT_EQ(joined, opening_caption_text(c)) << "language " << lang << " caption " << c;
            EXPECT_FALSE(joined.empty());
        }
    }
}

// The stand-by scene's faces and their mouths: every face id with a mouth
// of its own finds, where the scene draws its mouth cell over its window, the
// face's closed mouth (lip texels) inside the texels the window shows, and
// its two mouth cells as open mouths (dark texels) outside those texels, so
// no picture shows another face's mouth cells on its face.
TEST(SheetWords, StandByMouthCellsSitOnTheFacesMouths) {
    constexpr int kLip = 9, kDark = 1;   // the sheets' lip and outline colours
    int mouths = 0;
    for (s32 id = 1; id < kSbyMouthFaces; id++) {
        if (stand_by_mouth_in_window(id)) continue;
        SCOPED_TRACE(id);
        const Texels t = read8(stand_by_face_picture(sby_face_load_tbl[id]));
        const StandByWindow w = stand_by_window(id);
        const u16* m = kuchi_paku_tbl[id][0];
        // The screen place (dx, dy) dw x dh is texels (u0 + dx, v0 + 2 dy), dw x 2 dh.
        const int u0 = w.u0 + m[4], v0 = w.v0 + 2 * m[5], u1 = u0 + m[6], v1 = v0 + 2 * m[7];
        int lip = 0;
        for (int v = std::max(v0, w.v0); v < std::min(v1, w.v1); v++)
            for (int u = std::max(u0, w.u0); u < std::min(u1, w.u1); u++) lip += t.at(u, v) == kLip;
        EXPECT_GT(lip, 0) << "no closed mouth under the mouth cell's place";
        for (int k = 0; k < 2; k++) {
            const u16* e = kuchi_paku_tbl[id][k];
            EXPECT_FALSE(e[0] < w.u1 && w.u0 < e[0] + e[2] && e[1] < w.v1 && w.v0 < e[1] + e[3]);
            int dark = 0;
            for (int v = e[1]; v < e[1] + e[3]; v++)
                for (int u = e[0]; u < e[0] + e[2]; u++) dark += t.at(u, v) == kDark;
            EXPECT_GT(dark, 0) << "shape " << k + 1;
        }
        mouths++;
    }
    EXPECT_GE(mouths, 24);
}

}  // namespace

namespace {

// The campaign's win-condition pictures: the heading in each language over
// the goal of the mission the picture serves, every cell lettered.
TEST(SheetWords, WinConditionPicturesShowTheMissionsGoal) {
    for (int file = 697; file <= 706; file++) {
        for (int lang = 0; lang < 5; lang++) {
            SCOPED_TRACE(std::to_string(file) + " language " + std::to_string(lang));
            const std::vector<SheetCell> cells = kxtools::win_condition_cells(file, lang);
            const Texels t = read4(kxtools::labelled_sheet(256, 256, cells, 1));
            ASSERT_EQ(t.w, 256);
            ASSERT_EQ(t.h, 256);
            ASSERT_GE(cells.size(), 2u);
            bool goal = false;
            for (const SheetCell& c : cells) {
                EXPECT_FALSE(placeholder(c.label)) << c.label;
                EXPECT_EQ(c.label.find("WIN CONDITION "), std::string::npos) << c.label;
                EXPECT_GT(filled(t, c.u0, c.v0, c.u1, c.v1), 0) << c.label;
                goal |= c.label.rfind("GOAL", 0) == 0 || c.label.find("GAUGE") != std::string::npos ||
                        c.label.find("ORDERS") != std::string::npos;
            }
            EXPECT_TRUE(goal);
        }
    }
    // A file of its own mission shows that mission's goal line.
    bool found = false;
    for (const SheetCell& c : kxtools::win_condition_cells(699, 0)) found |= c.label.rfind("GOAL:", 0) == 0;
    EXPECT_TRUE(found);
}

}  // namespace

// The ranking's unit pictures: the pack names every picture the ranking
// table can ask for; each covers the 128 x 128 texels the row reads and
// holds a figure (a colour of its own filling much of the middle and
// little of the side bands, which a plain or a checker fill has not), the
// figures of unlike types in unlike colours; the pack fits its load area.
TEST(SheetWords, RankingUnitPicturesFillWhatTheRowReads) {
    std::set<int> named;
    for (int t = 0; t <= 0x15; t++)
        for (int l = 0; l < 5; l++) named.insert(kx_model_no[t][0][l][0]);
    ASSERT_LT(*named.rbegin(), kxtools::kRankingPictures);

    const std::vector<PackEntry> entries = ranking_pack_entries();
    ASSERT_EQ(entries.size(), 2u);
    const std::vector<std::uint8_t>& units = entries[1].data;
    auto u32at = [&](std::size_t at) {
        return std::uint32_t(units[at]) | std::uint32_t(units[at + 1]) << 8 | std::uint32_t(units[at + 2]) << 16 |
               std::uint32_t(units[at + 3]) << 24;
    };
    ASSERT_EQ(int(u32at(0)), kxtools::kRankingPictures);
    const result_layout::Rect4 read = rank_layout::uv2_of(53);
    std::size_t at = 2048;
    std::vector<std::uint32_t> figure_colour;
    for (int n = 0; n < kxtools::kRankingPictures; n++) {
        SCOPED_TRACE(n);
        const std::size_t size = std::size_t(u32at(4 + 4 * std::size_t(n))) * 2048;
        ASSERT_LE(at + size, units.size());
        const std::vector<std::uint8_t> file(units.begin() + std::ptrdiff_t(at), units.begin() + std::ptrdiff_t(at + size));
        at += size;
        const Texels t = read4(file);
        ASSERT_GE(t.w, read.r);
        ASSERT_GE(t.h, read.b);
        // The figure's colour: the commonest index of the lower middle (the
        // part that meets the picture's own row) other than the ground's (the
        // index near the middle of the left edge); a figure, not a few stray
        // texels.
        const int ground = t.at(read.l + 8, read.b / 2);
        int count[16] = {};
        for (int v = read.b / 2; v < read.b; v++)
            for (int u = read.r / 4; u < read.r * 3 / 4; u++) count[t.at(u, v)]++;
        count[ground] = 0;
        const int fig = int(std::max_element(count, count + 16) - count);
        const int middle = (read.r / 2) * (read.b / 2);
        EXPECT_GT(count[fig], middle / 32);
        int edge = 0, edge_all = 0;
        for (int v = read.t; v < read.b; v++)
            for (int u = read.l; u < read.r; u++)
                if (u < read.l + 16 || u >= read.r - 16) edge += t.at(u, v) == fig, edge_all++;
        EXPECT_LT(edge, edge_all / 50);
        // The CLUT follows the texels (the picture header's image size at 24,
        // its header size at 28).
        const std::size_t clut_at = 16 + (file[28] | std::size_t(file[29]) << 8) + (file[24] | std::size_t(file[25]) << 8 |
                                                                                   std::size_t(file[26]) << 16);
        ASSERT_LE(clut_at + 64, file.size());
        const std::vector<std::uint8_t> clut(file.begin() + std::ptrdiff_t(clut_at), file.begin() + std::ptrdiff_t(clut_at + 64));
        figure_colour.push_back(std::uint32_t(clut[std::size_t(4 * fig)]) | std::uint32_t(clut[std::size_t(4 * fig + 1)]) << 8 |
                                std::uint32_t(clut[std::size_t(4 * fig + 2)]) << 16);
    }
    for (int n = 4; n + 1 < kxtools::kRankingPictures; n++) EXPECT_NE(figure_colour[std::size_t(n)], figure_colour[std::size_t(n + 1)]) << n;

    DiscSpec spec = test_disc_spec();
    spec.files.erase(std::remove_if(spec.files.begin(), spec.files.end(), [](const DiscEntry& e) { return e.file_no != 770; }),
                     spec.files.end());
    ASSERT_EQ(spec.files.size(), 1u);
    DiscImage image;
    std::string err;
    EXPECT_TRUE(disc_image(spec, &image, &err)) << err;
}
