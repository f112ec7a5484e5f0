// The words of the disc's menu pictures: every cell the screens read holds
// texels, no cell holds a placeholder tag, and the keyboard's caps show the
// characters its keys enter.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "frontend/keyconf.h"
#include "services/keyboard.h"
#include "tools/lib/menu_sheets.h"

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
int filled(const Texels& t, int u0, int v0, int u1, int v1) {
    int n = 0;
    for (int v = v0; v < v1; v++)
        for (int u = u0; u < u1; u++) n += t.at(u, v) != 0;
    return n;
}

// Tags the old pictures wrote in place of words.
bool placeholder(const std::string& s) {
    static const std::regex tag(
        "^(LABEL( [0-9]+)?|TITLE LOGO.*|LOGO|BAND|EMBLEM|SHADOW GLOW|[HILTKDGSB][0-9]+|(EN|FR|DE|IT|ES)[- ].*|MAP PAGE.*)$");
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

}  // namespace
