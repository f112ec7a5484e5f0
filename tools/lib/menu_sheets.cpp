#include "tools/lib/menu_sheets.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "tools/lib/tim2_write.h"

namespace kxtools {
namespace {

struct Cell {
    int u0, v0, u1, v1;   // end exclusive
    const char* label;
};

// Choice labels 0 to 4 and the cursor band of the main menu.
const Cell kMenuSheetCells[] = {
    {0, 64, 256, 96, "LABEL 0"},  {0, 96, 192, 128, "LABEL 1"}, {0, 0, 304, 32, "LABEL 2"},
    {0, 128, 256, 160, "LABEL 3"}, {0, 32, 304, 64, "LABEL 4"}, {432, 376, 448, 408, "BAND"},
};
// The options panels and the key configuration of the options screen draw
// from the same sheet: each of their rectangles is a cell naming its table
// and entry (H header, L game-settings label, DEF defaults label, digits,
// T time limit, S sound output, D display label, I top-list label, G
// language, K key_tex_tbl entry, B the cursors' band). Rectangles two
// tables share are one cell.
const Cell kOptionCells[] = {
    {0, 164, 256, 200, "H0"},       {0, 272, 256, 308, "H2"},
    {376, 56, 512, 80, "L0"},       {352, 80, 512, 104, "L1"},    {368, 104, 512, 128, "L2"},
    {304, 56, 376, 80, "L3"},       {224, 104, 368, 128, "L4"},   {256, 80, 352, 104, "L5"},
    {440, 136, 512, 160, "L6"},     {448, 8, 512, 32, "L7"},      {440, 32, 512, 56, "L8"},
    {384, 8, 448, 32, "L9"},        {384, 32, 440, 56, "L10"},    {304, 8, 384, 32, "L11"},
    {304, 32, 384, 56, "L14"},      {256, 160, 408, 184, "DEF"},
    {352, 256, 368, 280, "0"},      {368, 256, 384, 280, "1"},    {384, 256, 400, 280, "2"},
    {400, 256, 416, 280, "3"},      {416, 256, 432, 280, "4"},    {432, 256, 448, 280, "5"},
    {448, 256, 464, 280, "6"},      {464, 256, 480, 280, "7"},    {480, 256, 496, 280, "8"},
    {496, 256, 512, 280, "9"},
    {256, 232, 288, 256, "T0"},     {288, 232, 320, 256, "T1"},   {320, 232, 352, 256, "T2"},
    {352, 232, 384, 256, "T3"},     {384, 232, 416, 256, "T4"},
    {256, 136, 344, 160, "S0"},     {344, 136, 440, 160, "S1"},
    {256, 256, 280, 280, "UP"},     {280, 256, 304, 280, "DN"},   {304, 256, 328, 280, "-"},
    {328, 256, 352, 280, "+"},
    {256, 408, 416, 432, "D0"},     {416, 232, 440, 256, "D1"},   {440, 232, 464, 256, "D2"},
    {256, 432, 416, 456, "D3"},     {256, 456, 416, 480, "D4"},   {256, 480, 336, 504, "D5"},
    {336, 480, 416, 504, "D6"},
    {256, 208, 512, 232, "I0"},     {256, 304, 512, 328, "I1"},   {256, 328, 512, 352, "I2"},
    {256, 280, 512, 304, "I3"},
    {0, 308, 128, 336, "G0"},       {0, 336, 128, 364, "G1"},     {128, 308, 256, 336, "G2"},
    {128, 336, 256, 364, "G3"},     {256, 376, 384, 404, "G4"},
    {0, 236, 256, 272, "K29"},      {384, 184, 432, 208, "K32"},  {448, 184, 496, 208, "K33"},
    {0, 464, 112, 488, "K9"},       {64, 488, 216, 512, "K10"},   {96, 368, 256, 392, "K11"},
    {0, 416, 96, 440, "K12"},       {80, 392, 256, 416, "K13"},   {0, 440, 112, 464, "K14"},
    {0, 392, 80, 416, "K15"},       {96, 416, 256, 440, "K16"},   {0, 368, 96, 392, "K17"},
    {112, 440, 232, 464, "K19"},    {0, 488, 64, 512, "K20"},     {160, 464, 208, 488, "K21"},
    {112, 464, 160, 488, "K22"},    {240, 440, 256, 464, "K23"},  {224, 488, 248, 512, "B"},
};

// The main-menu emblem's cell (its flat models take texture coordinates 0.8125
// to 1.0 of the sheet); last, so that the other cells keep their colours.
const Cell kEmblemCell = {416, 416, 512, 512, "EMBLEM"};

const Cell kLogoCells[] = {{0, 0, 304, 256, "LOGO"}, {360, 0, 512, 256, "SHADOW GLOW"}};

// 3 x 5 capitals and digits.
const char* glyph(char c) {
    switch (c) {
        case '0': return "111101101101111";
        case '1': return "010110010010111";
        case '2': return "111001111100111";
        case '3': return "111001111001111";
        case '4': return "101101111001001";
        case '5': return "111100111001111";
        case '6': return "111100111101111";
        case '7': return "111001001001001";
        case '8': return "111101111101111";
        case '9': return "111101111001111";
        case 'C': return "111100100100111";
        case 'F': return "111100110100100";
        case 'M': return "101111111101101";
        case 'A': return "010101111101101";
        case 'B': return "110101110101110";
        case 'D': return "110101101101110";
        case 'E': return "111100110100111";
        case 'G': return "111100101101111";
        case 'H': return "101101111101101";
        case 'L': return "100100100100111";
        case 'N': return "110101101101101";
        case 'O': return "111101101101111";
        case 'S': return "111100111001111";
        case 'W': return "101101101111101";
        case 'I': return "111010010010111";
        case 'K': return "101101110101101";
        case 'P': return "111101111100100";
        case 'R': return "110101110101101";
        case 'T': return "111010010010010";
        case 'U': return "101101101101111";
        case 'V': return "101101101101010";
        case 'X': return "101101010101101";
        case '-': return "000000111000000";
        case '+': return "000010111010000";
        default: return "000000000000000";
    }
}

// Colours: 0 transparent black, 1 to 13 cells, 14 dark ink, 15 light ink.
std::uint32_t cell_colour(int n) {
    const int h = (n * 67) % 360;
    auto ch = [&](int off) {
        const int d = ((h + off) % 360) - 180;
        const int a = d < 0 ? -d : d;
        const int v = (a - 60) * 255 / 60;
        return std::uint32_t(v < 40 ? 40 : v > 255 ? 255 : v);
    };
    return ch(0) | ch(120) << 8 | ch(240) << 16 | 0x80u << 24;
}

// `rotate` shifts the cells' colours (a language's sheet has its own order).
std::vector<std::uint8_t> sheet(int w, int h, const Cell* cells, int n, std::uint32_t tag, bool direct16 = false,
                                bool eight_bit = false, int rotate = 0) {
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h), 0);
    for (int k = 0; k < n; k++) {
        const Cell& c = cells[k];
        const std::uint8_t body = std::uint8_t(1 + (k + rotate) % 13);
        for (int v = c.v0; v < c.v1; v++)
            for (int u = c.u0; u < c.u1; u++) px[std::size_t(v) * std::size_t(w) + std::size_t(u)] = body;
        const std::string label = c.label;
        const int cw = c.u1 - c.u0, chh = c.v1 - c.v0;
        std::size_t longest = 0, lines = 1, run = 0;
        for (char ch : label) {
            if (ch == ' ') {
                lines++;
                run = 0;
            } else if (++run > longest) {
                longest = run;
            }
        }
        int scale = 1;
        while (int(longest) * 4 * (scale + 1) + 2 <= cw && int(lines) * 6 * (scale + 1) + 2 <= chh) scale++;
        int x = c.u0 + 2, y = c.v0 + 2;
        for (char ch : label) {
            if (ch == ' ') {
                x = c.u0 + 2;
                y += 6 * scale;
                continue;
            }
            const char* g = glyph(ch);
            for (int gy = 0; gy < 5; gy++)
                for (int gx = 0; gx < 3; gx++)
                    if (g[gy * 3 + gx] == '1')
                        for (int sy = 0; sy < scale; sy++)
                            for (int sx = 0; sx < scale; sx++) {
                                const int X = x + gx * scale + sx, Y = y + gy * scale + sy;
                                if (X < c.u1 && Y < c.v1) px[std::size_t(Y) * std::size_t(w) + std::size_t(X)] = 14 + (k & 1);
                            }
            x += 4 * scale;
        }
    }
    if (direct16) {   // 16-bit texels (ABGR 1555), no CLUT
        Tim2Picture p = tim2_pattern(TIM2_16, w, h, 1, 3, 0);
        for (std::size_t i = 0; i < px.size(); i++) {
            const int k = px[i] & 15;
            const std::uint32_t c = k == 0 ? 0u : k == 14 ? 0x80101010u : k == 15 ? 0x80f0f0f0u : cell_colour(k);
            const std::uint16_t t = std::uint16_t((c & 0xff) >> 3 | (c >> 8 & 0xff) >> 3 << 5 | (c >> 16 & 0xff) >> 3 << 10 |
                                                  (k ? 0x8000 : 0));
            p.pixels[2 * i] = std::uint8_t(t);
            p.pixels[2 * i + 1] = std::uint8_t(t >> 8);
        }
        (void)tag;
        return tim2_write(p);
    }
    if (eight_bit) {   // 8-bit texels, the 16 colours at the start of a 256-entry CLUT
        Tim2Picture p = tim2_pattern(TIM2_8BIT, w, h, 1, 3, 256);
        for (std::size_t i = 0; i < px.size(); i++) p.pixels[i] = std::uint8_t(px[i] & 15);
        std::fill(p.clut.begin(), p.clut.end(), 0);
        for (int i = 0; i < 16; i++) {
            std::uint32_t c = i == 0 ? tag & 0xffffffu : i == 14 ? 0x80101010u : i == 15 ? 0x80f0f0f0u : cell_colour(i);
            const std::size_t at = std::size_t(csm1_position(unsigned(i))) * 4;
            for (int b = 0; b < 4; b++) p.clut[at + std::size_t(b)] = std::uint8_t(c >> (8 * b));
        }
        return tim2_write(p);
    }
    Tim2Picture p = tim2_pattern(TIM2_4BIT, w, h, 1, 3, 16);
    std::fill(p.pixels.begin(), p.pixels.end(), 0);
    for (std::size_t i = 0; i < px.size(); i++) p.pixels[i / 2] |= std::uint8_t((px[i] & 15) << ((i & 1) * 4));
    for (int i = 0; i < 16; i++) {
        std::uint32_t c = i == 0 ? 0u : i == 14 ? 0x80101010u : i == 15 ? 0x80f0f0f0u : cell_colour(i);
        if (i == 0) c = tag & 0xffffffu;   // the file's tag, fully transparent
        for (int b = 0; b < 4; b++) p.clut[std::size_t(i) * 4 + std::size_t(b)] = std::uint8_t(c >> (8 * b));
    }
    return tim2_write(p);
}

}  // namespace

std::vector<std::uint8_t> campaign_face_picture(int face, std::uint32_t tag) {
    const std::string label = "FACE " + std::to_string(face);
    const bool wide = face >= 80 && face <= 82;
    const Cell cell{0, 0, wide ? 256 : 180, wide ? 192 : 134, label.c_str()};
    return sheet(256, 192, &cell, 1, tag);
}

std::vector<std::uint8_t> labelled_sheet(int w, int h, const std::vector<SheetCell>& cells, std::uint32_t tag) {
    std::vector<Cell> c;
    c.reserve(cells.size());
    for (const SheetCell& s : cells) c.push_back({s.u0, s.v0, s.u1, s.v1, s.label.c_str()});
    return sheet(w, h, c.data(), int(c.size()), tag);
}

std::vector<std::uint8_t> labelled_sheet8(int w, int h, const std::vector<SheetCell>& cells, std::uint32_t tag) {
    std::vector<Cell> c;
    c.reserve(cells.size());
    for (const SheetCell& s : cells) c.push_back({s.u0, s.v0, s.u1, s.v1, s.label.c_str()});
    return sheet(w, h, c.data(), int(c.size()), tag, false, true);
}

std::vector<std::uint8_t> menu_sheet_picture(std::uint32_t tag, int language) {
    std::vector<Cell> cells(std::begin(kMenuSheetCells), std::end(kMenuSheetCells));
    cells.insert(cells.end(), std::begin(kOptionCells), std::end(kOptionCells));
    cells.push_back(kEmblemCell);
    if (language < 0) return sheet(512, 512, cells.data(), int(cells.size()), tag);
    // A language's sheet: every label led by the language's tag and a
    // hyphen, on the label's first line (the two cursor bands stay bare),
    // the cells in that language's order of colours.
    static const char* const kTags[5] = {"EN", "FR", "DE", "IT", "ES"};
    const int l = language % 5;
    std::vector<std::string> labels;
    labels.reserve(cells.size());
    for (Cell& c : cells) {
        const std::string bare = c.label;
        labels.push_back(bare == "BAND" || bare == "B" ? bare : std::string(kTags[l]) + "-" + bare);
    }
    for (std::size_t i = 0; i < cells.size(); i++) cells[i].label = labels[i].c_str();
    return sheet(512, 512, cells.data(), int(cells.size()), tag, false, false, 3 * l);
}

std::vector<std::uint8_t> title_logo_picture(std::uint32_t tag) {
    return sheet(512, 256, kLogoCells, int(std::size(kLogoCells)), tag);
}

}  // namespace kxtools

#include "frontend/result07_layout.h"

namespace kxtools {

std::vector<std::uint8_t> campaign_result_sheet(int slot, std::uint32_t tag) {
    using namespace result07_layout;
    int w = kTextW, h = kTextH;
    if (slot == kSlotIcons) w = kIconsW, h = kIconsH;
    if (slot == kSlotBack) w = kBackW, h = kBackH;
    if (slot == kSlotPage2) w = kPage2W, h = kPage2H;
    std::vector<SheetCell> cells;
    if (slot == kSlotDemo) {
        w = 512, h = 448;
        cells.push_back({0, 0, 512, 448, "GAME OVER"});
    }
    for (int i = 0; i < kUv7Count && slot != kSlotDemo; i++) {
        if (uv7_slot(i) != slot) continue;
        const Rect4 r = uv7_of(i);
        int n = -1;
        std::string label = uv7_label(i, &n);
        if (n >= 0) label += std::to_string(n);
        cells.push_back({r.l, r.t, r.r, r.b, label});
    }
    return labelled_sheet(w, h, cells, tag);
}

}  // namespace kxtools

#include "frontend/rank_layout.h"

namespace kxtools {

std::vector<std::uint8_t> ranking_sheet(int sheet, std::uint32_t tag) {
    using namespace rank_layout;
    const int w = sheet == kSheetFaction ? kFactionW : kRankingW, h = sheet == kSheetFaction ? kFactionH : kRankingH;
    std::vector<SheetCell> cells;
    for (int i = 0; i < kUv2Count; i++) {
        if (uv2_sheet(i) != sheet) continue;
        const Rect4 r = uv2_of(i);
        int n = -1;
        std::string label = uv2_label(i, &n);
        if (n >= 0) label += std::to_string(n);
        cells.push_back({r.l, r.t, r.r, r.b, label});
    }
    if (sheet == kSheetRanking) cells.push_back({kCapCell.l, kCapCell.t, kCapCell.r, kCapCell.b, "CAP"});
    return labelled_sheet(w, h, cells, tag);
}

std::vector<std::uint8_t> ranking_unit_picture(int n, std::uint32_t tag) {
    // 16-bit, so the eighty pictures need no CLUT places.
    const std::string label = "UNIT " + std::to_string(n);
    const Cell cell{1, 2, 31, 22, label.c_str()};
    return sheet(32, 24, &cell, 1, tag, true);
}

}  // namespace kxtools

#include "frontend/brief_layout.h"

namespace kxtools {

std::vector<std::uint8_t> brief_common_sheet(std::uint32_t tag) {
    using namespace brief_layout;
    std::vector<SheetCell> cells;
    for (int i = 0; i < kCommonCells; i++) {
        const brief_layout::Cell c = common_cell(i);
        std::string label = c.label;
        if (c.n >= 0) label += std::to_string(c.n);
        cells.push_back({c.r.l, c.r.t, c.r.r, c.r.b, label});
    }
    return labelled_sheet(kCommonW, kCommonH, cells, tag);
}

std::vector<std::uint8_t> brief_map_picture(std::uint32_t tag) {
    using namespace brief_layout;
    // Four labelled quarters, so a panel's window and the half turn show.
    const std::vector<SheetCell> cells = {
        {0, 0, kMapW / 2, kMapH / 2, "MAP A"},
        {kMapW / 2, 0, kMapW, kMapH / 2, "MAP B"},
        {0, kMapH / 2, kMapW / 2, kMapH, "MAP C"},
        {kMapW / 2, kMapH / 2, kMapW, kMapH, "MAP D"},
    };
    return labelled_sheet(kMapW, kMapH, cells, tag);
}

std::vector<std::uint8_t> brief_unit_picture(int type, int side, std::uint32_t tag) {
    using namespace brief_layout;
    const std::vector<SheetCell> cells = {
        {type05_nm_uv.l, type05_nm_uv.t, type05_nm_uv.r, type05_nm_uv.b, "PLATE " + std::to_string(type)},
        {type05_kx_uv.l, type05_kx_uv.t, type05_kx_uv.r, type05_kx_uv.b,
         "UNIT " + std::to_string(type) + " SIDE " + std::to_string(side)},
    };
    return labelled_sheet(kUnitW, kUnitH, cells, tag);
}

}  // namespace kxtools

namespace kxtools {

// The card screens' sheet of a language (256 x 256): the title of the card
// menu (T0) with the auto-save title (TA, its rectangle by language) over
// its right part, the menu items I0 to I5, the slot choices C0 to C2, the
// slot numbers N0 to N7, the faction emblems E0 and E1, the turn digits 0 to
// 9, the turn mark TN and the extra-mode mark EX.
std::vector<std::uint8_t> card_sheet_picture(int language, std::uint32_t tag) {
    static const int kAutoTitleU[5] = {138, 109, 106, 144, 126};
    std::vector<SheetCell> cells = {
        {0, 0, 256, 36, "T0"},
        {kAutoTitleU[language % 5], 0, 256, 36, "TA"},
        {0, 40, 160, 64, "I0"},   {0, 64, 168, 88, "I1"},    {0, 232, 256, 256, "I2"},
        {0, 88, 160, 112, "I3"},  {160, 40, 256, 64, "I4"},  {0, 208, 128, 232, "I5"},
        {0, 112, 256, 136, "C0"}, {0, 136, 256, 160, "C1"},  {128, 208, 200, 232, "C2"},
        {208, 160, 232, 184, "E0"}, {232, 160, 256, 184, "E1"},
        {200, 184, 220, 208, "TN"}, {224, 184, 256, 208, "EX"},
    };
    for (int s = 0; s < 8; s++) cells.push_back({24 * s, 160, 24 * s + 24, 184, "N" + std::to_string(s)});
    for (int d = 0; d < 10; d++) cells.push_back({20 * d, 184, 20 * d + 20, 208, std::to_string(d)});
    return labelled_sheet(256, 256, cells, tag);
}

}  // namespace kxtools

#include "frontend/ocock1_layout.h"
#include "frontend/ocock_layout.h"

namespace kxtools {

// Every rectangle of the parts sheet, labelled.
std::vector<std::uint8_t> campaign_parts_picture(std::uint32_t tag) {
    using namespace ocock_layout;
    std::vector<SheetCell> cells;
    for (int k = 0; k < kUvs; k++) {
        const Uv& c = kUv.v[k];
        if (c.sheet == 0 && c.label) cells.push_back({c.u0, c.v0, c.u1, c.v1, c.label});
    }
    // The garage's cells (the rows it shares with the map are drawn once).
    for (int k = 29; k < ocock1_layout::kUvs; k++) {
        const ocock1_layout::Uv& c = ocock1_layout::kUv.v[k];
        if (c.sheet == 0 && c.label) cells.push_back({c.u0, c.v0, c.u1, c.v1, c.label});
    }
    return labelled_sheet(kSheetW, kSheetH, cells, tag);
}

// A map page: the 512 x 320 map (clear under the header band) with the page's points at their screen
// places (scaled to the picture), the point names and the difficulty
// captions below.
std::vector<std::uint8_t> campaign_map_picture(int page, std::uint32_t tag) {
    using namespace ocock_layout;
    std::vector<SheetCell> cells;
    // The rows under the screen's header band (y 0 to 28) stay clear.
    cells.push_back({0, 40, kMapW, kMapH, page == 0 ? "MAP PAGE 1" : "MAP PAGE 2"});
    for (int p = 0; p < 25; p++) {
        if (point_page(p) != page) continue;
        const int u = point_x(p) * kMapW / 640, v = point_y(p) * kMapH / 224;
        cells.push_back({std::max(u - 12, 0), std::max(v - 8, 0), std::min(u + 28, kMapW), std::min(v + 12, kMapH),
                         std::to_string(p)});
    }
    for (int k = 0; k < kUvs; k++) {
        const Uv& c = kUv.v[k];
        if (c.sheet == 1 && k != 49 && c.label) cells.push_back({c.u0, c.v0, c.u1, c.v1, c.label});
    }
    for (int k = 0; k < ocock1_layout::kUvs; k++) {
        const ocock1_layout::Uv& c = ocock1_layout::kUv.v[k];
        if (c.sheet == 1 && c.label) cells.push_back({c.u0, c.v0, c.u1, c.v1, c.label});
    }
    return labelled_sheet(kSheetW, kSheetH, cells, tag);
}

}  // namespace kxtools
