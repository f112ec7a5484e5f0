// The common pictures' layout: every cell the panels read lies inside its
// picture and no two cells of a picture share a texel, in every language, so
// no sprite shows part of another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/select_layout.h"

namespace {

namespace sl = select_layout;

struct Named {
    sl::Cell c;
    std::string name;
};

void expect_apart(const std::vector<Named>& cells, int w, int h, const std::string& picture) {
    for (std::size_t i = 0; i < cells.size(); i++) {
        const sl::Cell& a = cells[i].c;
        EXPECT_TRUE(a.u0 >= 0 && a.v0 >= 0 && a.u1 <= w && a.v1 <= h && a.u0 < a.u1 && a.v0 < a.v1)
            << picture << ": " << cells[i].name << " outside the picture";
        for (std::size_t j = i + 1; j < cells.size(); j++) {
            const sl::Cell& b = cells[j].c;
            const bool overlap = a.u0 < b.u1 && b.u0 < a.u1 && a.v0 < b.v1 && b.v0 < a.v1;
            EXPECT_FALSE(overlap) << picture << ": " << cells[i].name << " and " << cells[j].name;
        }
    }
}

TEST(SelectLayout, NoTwoCellsOfAPictureShareATexel) {
    for (int lang = 0; lang < 5; lang++) {
        std::vector<Named> e0{{sl::side_picture, "side picture"}, {sl::band, "band"},
                              {sl::arrow_right, ">"},           {sl::arrow_left, "<"},
                              {sl::name_label(lang), "name label"}, {sl::ring, "ring"},
                              {sl::line, "line"}};
        for (int i = 0; i < sl::kCaptionCount[lang]; i++) {
            const sl::Spr s = sl::caption_sprite(lang, i, 0, 0);
            e0.push_back({{s.u0, s.v0, s.u1, s.v1}, "text " + std::to_string(i)});
            // The text is pictured as large as it is shown.
            EXPECT_EQ(s.u1 - s.u0, s.x1 - s.x0) << "language " << lang << " text " << i;
            EXPECT_EQ(s.v1 - s.v0, s.y1 - s.y0) << "language " << lang << " text " << i;
        }
        expect_apart(e0, sl::kCommonW, sl::kCommonH, "entry 0, language " + std::to_string(lang));
    }
    // Entry 1: side 1's picture and side 0's emblem cells; entry 2 the same
    // emblem cells for side 1.
    expect_apart({{sl::side_picture, "side picture"}, {sl::emblem, "emblem"}, {sl::emblem_label, "label"}}, sl::kSideW,
                 sl::kSideH, "entry 1");
    // The side packs' sheet cells of the flat display.
    std::vector<Named> names{{{0, 0, 48, 12}, "tab 0"}, {{0, 12, 48, 24}, "tab 1"}, {{156, 88, 180, 112}, "glow"}};
    for (int r = 0; r < 14; r++) names.push_back({{0, s16(24 + 12 * r), 96, s16(36 + 12 * r)}, "weapon row"});
    for (int n = 0; n < sl::kNames; n++) names.push_back({sl::name_cell(n), "name " + std::to_string(n)});
    expect_apart(names, 256, 256, "entry 3");
    std::vector<Named> weapons;
    for (int i = 0; i < sl::kWeaponPictures; i++) weapons.push_back({sl::weapon_cell(i), "weapon " + std::to_string(i)});
    expect_apart(weapons, sl::kWeaponSheet, sl::kWeaponSheet, "entry 5");
}

}  // namespace
