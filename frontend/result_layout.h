// The result overlays' sheet layout: where each texture rectangle of the result
// picture pack lies (cock4_uv_tbl), the screen rectangles of set 04
// (cock4_pos_tbl) and the rules of frames 72 to 85 of the shared frame table.
// The texture rectangles are the places of result_sheet.h, the pictures the
// disc builder draws, so they are constexpr data. docs/results.md describes
// the layout.
#pragma once
#include "frontend/result_sheet.h"
#include "platform/types.h"

namespace result_layout {

constexpr int kUvCount = 124, kPosCount = 131;

struct Rect4 {
    s16 l, t, r, b;
};

// A set's drawing tables built from its layout: the texture rectangles as
// {l, t, r, b}, the screen rectangles as two corners at depth 0xffff14.
template <int N>
struct UvTable {
    s16 v[N][4];
};
template <int N>
constexpr UvTable<N> uv_table(Rect4 (*of)(int)) {
    UvTable<N> t{};
    for (int i = 0; i < N; i++) {
        const Rect4 r = of(i);
        t.v[i][0] = r.l, t.v[i][1] = r.t, t.v[i][2] = r.r, t.v[i][3] = r.b;
    }
    return t;
}
template <int N>
struct PosTable {
    s32 v[N][4][4];
};
template <int N>
constexpr PosTable<N> pos_table(Rect4 (*of)(int)) {
    PosTable<N> t{};
    for (int i = 0; i < N; i++) {
        const Rect4 r = of(i);
        t.v[i][0][0] = r.l, t.v[i][0][1] = r.t, t.v[i][0][2] = 0xffff14;
        t.v[i][1][0] = r.r, t.v[i][1][1] = r.b, t.v[i][1][2] = 0xffff14;
    }
    return t;
}

// ---- texture rectangles (texels of the bound sheet) -------------------------------------------
// The places of result_sheet.h:
//  0-9    digits 20 x 20 in one row at v 136
//  10-21  header: side mark (slot 1) and two title pieces, by page side and colour
//  22/23  page arrow, 23 the same cell upside down
//  24-40  captions; 108-123 the captions of languages 1 to 4
//  41-44  decimal point, percent, time separator, seconds
//  45-57  insignia, pips and bar (slot 1); 58-72 class names; 73 gifted caption
//  75-80  gifted marks of levels 1 to 6 (slot 1)
//  81-84  continue prompt, continue taken, continue ended, game over
//  85-87  retry window (slot 2); 88-91 place figures 1st/2nd and their suffixes
//  92/93  small unit picture and its name strip (runtime picture)
//  94-97  side emblems: 94/95 left halves, 96/97 the same halves mirrored
//  98-107 count digits 24 x 32
constexpr Rect4 sheet_rect(int picture) {
    const result_sheet::Rect r = result_sheet::place(picture);
    return {r.u, r.v, s16(r.u + r.w), s16(r.v + r.h)};
}

constexpr Rect4 uv_of(int i) {
    using namespace result_sheet;
    if (i >= 0 && i < 10) return sheet_rect(kSmall + i);
    if (i >= 10 && i < 22) {
        const int k = (i - 10) / 3, piece = (i - 10) % 3;   // k = 2 x page side + colour
        if (piece == 0) return sheet_rect(k % 2 ? kSideMark1 : kSideMark0);
        return sheet_rect(piece == 2 ? kTitleResult4 : k < 2 ? kTitleP1 : kTitleP2);
    }
    if (i == 22) return sheet_rect(kArrowDown);
    if (i == 23) {
        const Rect4 a = uv_of(22);
        return {a.l, a.b, a.r, a.t};
    }
    if (i >= 24 && i <= 40) return sheet_rect(kCaption4 + i - 24);
    if (i == 41) return sheet_rect(kDot);
    if (i == 43) return sheet_rect(kTimeDot);
    if (i == 42) return sheet_rect(kPercent);
    if (i == 44) return sheet_rect(kSecond);
    if (i >= 45 && i <= 54) return sheet_rect(kInsignia0 + i - 45);
    if (i == 55 || i == 56) return sheet_rect(kPip0 + i - 55);
    if (i == 57) return sheet_rect(kBar);
    if (i >= 58 && i <= 72) return sheet_rect(kClass0 + i - 58);
    if (i == 73) return sheet_rect(kGifted);
    if (i >= 75 && i <= 78) return sheet_rect(kMark1 + i - 75);
    if (i == 79) return sheet_rect(kMark5);
    if (i == 80) return sheet_rect(kMark6);
    if (i == 81) return sheet_rect(kPrompt);
    if (i == 82) return sheet_rect(kTaken);
    if (i == 83) return sheet_rect(kEnded);
    if (i == 84) return sheet_rect(kGameOver);
    if (i == 85) return sheet_rect(kRetryTitle);
    if (i == 86) return sheet_rect(kRetryYes);
    if (i == 87) return sheet_rect(kRetryNo);
    if (i >= 88 && i <= 91) {
        constexpr int figs[4] = {kPlace1, kSuffix1, kPlace2, kSuffix2};
        return sheet_rect(figs[i - 88]);
    }
    if (i == 92) return {0, 16, 128, 128};
    if (i == 93) return {0, 0, 128, 16};
    if (i == 94 || i == 95 || i == 96 || i == 97) {
        const Rect4 e = sheet_rect(i % 2 ? kEmblem1 : kEmblem0);
        return i < 96 ? e : Rect4{e.r, e.t, e.l, e.b};
    }
    if (i >= 98 && i < 108) return sheet_rect(kCount + i - 98);
    if (i >= 108 && i < 124) {   // the other languages' own cells of captions 0, 1, 10 and 11
        constexpr int swapped[4] = {0, 1, 10, 11};
        return sheet_rect(kCaption4 + swapped[(i - 108) % 4]);
    }
    return {0, 0, 0, 0};
}

// ---- screen rectangles of set 04 (frame pixels) -------------------------------------------------
constexpr Rect4 header_rect(int k) {   // k 0..11: side x colour x sprite
    const int right = k / 6, sprite = k % 3;
    const int x0 = sprite == 0 ? 30 : 70 + 80 * (sprite - 1);
    const int w = sprite == 0 ? 32 : 80;
    const int x = x0 + 320 * right;
    return {s16(x), 16, s16(x + w), 32};
}

constexpr Rect4 caption_rect(int k) {   // the 17 row captions of language 0 (screens 13 to 29)
    constexpr s16 ys[17] = {28, 40, 52, 64, 76, 88, 100, 112, 124, 136, 148, 160, 28, 28, 186, 196, 177};
    constexpr s16 xs[17] = {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 150, 220, 30, 100, 30};
    const s16 x = xs[k], y = ys[k];
    return {x, y, s16(x + (k == 16 ? 56 : 96)), s16(y + 10)};
}

constexpr Rect4 pos_of(int i) {
    if (i < 12) return header_rect(i);
    switch (i) {
        case 12: return {148, 206, 172, 216};
        case 30: return {232, 112, 238, 122};
        case 31: return {276, 112, 296, 122};
        case 32: return {184, 112, 204, 122};
        case 33: return {200, 112, 220, 122};
        case 34: return {216, 112, 236, 122};
        case 35: return {238, 112, 258, 122};
        case 36: return {254, 112, 274, 122};
        case 37: return {236, 159, 256, 169};
        case 38: return {277, 160, 297, 170};
        case 39: return {192, 160, 212, 170};
        case 40: return {208, 160, 228, 170};
        case 41: return {224, 160, 244, 170};
        case 42: return {245, 160, 265, 170};
        case 43: return {261, 160, 281, 170};
        case 44: return {231, 171, 295, 187};
        case 45: return {167, 174, 231, 186};
        case 46: return {167, 174, 231, 184};
        case 47: return {30, 195, 150, 205};
        case 48: return {262, 191, 294, 207};
        case 49: case 51: case 52: return {0, 88, 256, 104};
        case 50: return {0, 112, 64, 128};
        case 53: return {0, 112, 24, 128};
        case 54: return {248, 88, 392, 112};
        case 55: return {285, 114, 349, 124};
        case 56: return {288, 126, 352, 136};
        case 57: return {42, 289, 90, 313};
        case 58: return {85, 301, 117, 313};
        case 59: return {169, 259, 297, 315};
        case 60: return {122, 293, 250, 301};
        case 61: return {215, 273, 255, 313};
        case 62: return {255, 273, 295, 313};
        case 63: return {0, 0, 20, 10};
        case 64: return {0, 176, 8, 184};
        case 65: return {0, 176, 8, 184};
        case 66: return {0, 178, 12, 182};
        default: break;
    }
    if (i >= 13 && i <= 29) return caption_rect(i - 13);
    if (i >= 67) {   // languages 1 to 4: 12 header rectangles, then P1..P4
        const int k = (i - 67) % 16;
        if (k < 12) return header_rect(k);
        constexpr int rows[4] = {0, 1, 10, 11};   // the first two and the last two captions
        return caption_rect(rows[k - 12] + 0);
    }
    return {0, 0, 0, 0};
}

// ---- frames 72 to 85 of the shared frame table -------------------------------------------------
struct Tile {
    s16 x, y, w, h;
};

// The i-th tile of a result frame; returns false past its last tile.
constexpr bool rule_tile(int row, int i, Tile& t) {
    auto h = [&](int x, int y, int w) { t = {s16(x), s16(y), s16(w), 1}; return true; };
    auto v = [&](int x, int y0, int y1) { t = {s16(x), s16(y0), 1, s16(y1 - y0 + 1)}; return true; };
    switch (row) {
        case 72: return i == 0 && h(54, 183, 246);
        case 73: return i == 0 && h(54, 152, 246);
        case 74: case 75: {
            constexpr s16 left[5] = {56, 72, 88, 104, 120};
            constexpr s16 right[8] = {72, 86, 100, 114, 128, 142, 176, 190};
            if (i < 5) return h(54, left[i], 246);
            if (i < 7) return h(342, i == 5 ? 56 : 160, 246);
            if (i < 15) return h(381, right[i - 7], 192);
            if (i == 15) return v(379, 57, 143);
            if (i == 16) return v(379, 161, 191);
            return row == 75 && i == 17 && h(54, 152, 246);
        }
        case 76: {
            if (i == 0) return h(242, 83, 157);
            if (i == 1) return h(242, 141, 157);
            if (i == 2) return v(242, 83, 141);
            return i == 3 && v(398, 83, 141);
        }
        case 77: case 78: {
            constexpr Tile left[7] = {{0, 13, 295, 1}, {26, 34, 269, 1}, {0, 26, 26, 1}, {294, 13, 1, 22},
                                      {26, 26, 1, 9},  {0, 13, 1, 14},   {0, 215, 295, 1}};
            if (i >= 7) return false;
            t = left[i];
            if (row == 78) t.x = s16(640 - t.x - t.w);
            return true;
        }
        case 79: return i == 0 && h(24, 205, 271);
        case 80: return i == 0 && h(24, 313, 271);
        case 81: case 82: case 83: case 84: {
            constexpr s16 ys[12] = {49, 61, 73, 85, 97, 109, 121, 133, 145, 157, 169, 187};
            const bool short_page = row == 83 || row == 84;
            const bool arrived = row == 81 || row == 83;
            const int rules = short_page ? 11 : 12;
            if (i < rules) {
                const int y = ys[i];
                const bool inner = (y >= 61 && y <= 109) || y == 157;
                return inner ? h(135, y, 160) : h(24, y, 271);
            }
            if (!arrived) return false;
            if (i == rules) return v(133, 50, 110);
            return i == rules + 1 && v(133, 146, 158);
        }
        case 85: {   // campaign page: rules of its twenty rows
            if (i < 10) return h(40, 48 + 14 * i, 260);
            if (i < 18) return h(340, 48 + 14 * (i - 10), 260);
            return i == 18 && v(320, 44, 190);
        }
        default: return false;
    }
}

constexpr int rule_count(int row) {
    Tile t{};
    int n = 0;
    while (rule_tile(row, n, t)) n++;
    return n;
}

}  // namespace result_layout

// ---- set 03 (one player) -----------------------------------------------------------------------
namespace result_layout {

constexpr int kUv3Count = 132, kPos3Count = 114;

//  0-9    large digits 24 x 24 at v 112; 10-19 small digits (set 04's digits)
//  20-25  header: side mark (slot 1) and two title pieces, side 0 then side 1
//  26-47  captions; 48-51 decimal point, percent, time separator, seconds
//  52-66  class names; 67-76 insignia (slot 1); 55-57 also the pips and bar of slot 1
//  80     gifted caption; 81-86 gifted marks of levels 1 to 6 (slot 1)
//  85-87  also the retry window (slot 2); 87 also the continue prompt
//  88-90  continue taken, continue ended, game over
constexpr Rect4 uv3_of(int i) {
    using namespace result_sheet;
    if (i >= 0 && i < 10) return sheet_rect(kLarge + i);
    if (i >= 10 && i < 20) return uv_of(i - 10);
    if (i >= 20 && i < 26) {
        const int piece = (i - 20) % 3;
        if (piece == 0) return sheet_rect(i < 23 ? kSideMark0 : kSideMark1);
        return sheet_rect(piece == 1 ? kTitleBattle : kTitleResult3);
    }
    if (i >= 26 && i < 48) return sheet_rect(kCaption3 + i - 26);
    if (i == 48 || i == 50) return sheet_rect(kDot);
    if (i == 49) return sheet_rect(kPercent);
    if (i == 51) return sheet_rect(kSecond);
    if (i >= 52 && i < 67) return sheet_rect(kClass0 + i - 52);
    if (i >= 67 && i < 77) return sheet_rect(kInsignia0 + i - 67);
    if (i == 80) return sheet_rect(kGifted);
    if (i >= 81 && i <= 84) return sheet_rect(kMark1 + i - 81);
    if (i == 85) return sheet_rect(kRetryTitle);
    if (i == 86) return sheet_rect(kRetryYes);
    if (i == 87) return sheet_rect(kPrompt);
    if (i == 88) return sheet_rect(kTaken);
    if (i == 89) return sheet_rect(kEnded);
    if (i == 90) return sheet_rect(kGameOver);
    return {0, 0, 0, 0};
}

// The places set 03 reads from two pictures line up in both.
constexpr bool same_place(int a, int b) {
    const result_sheet::Rect p = result_sheet::place(a), q = result_sheet::place(b);
    return p.u == q.u && p.v == q.v && p.w == q.w && p.h == q.h;
}
static_assert(same_place(result_sheet::kClass0 + 3, result_sheet::kPip0) &&
              same_place(result_sheet::kClass0 + 4, result_sheet::kPip1) &&
              same_place(result_sheet::kClass0 + 5, result_sheet::kBar) &&
              same_place(result_sheet::kMark5, result_sheet::kRetryTitle) &&
              same_place(result_sheet::kMark6, result_sheet::kRetryYes) &&
              same_place(result_sheet::kPrompt, result_sheet::kRetryNo));

constexpr Rect4 pos3_of(int i) {
    auto at = [](int x, int y, int w, int h) { return Rect4{s16(x), s16(y), s16(x + w), s16(y + h)}; };
    if (i < 6 || (i >= 62 && i < 107 && (i - 62) % 13 < 6)) {   // header: side mark and two titles
        const int k = i < 6 ? i % 3 : (i - 62) % 13 % 3;
        return k == 0 ? at(190, 14, 32, 16) : at(230 + 110 * (k - 1), 16, 100, 14);
    }
    if (i >= 6 && i < 28) {   // captions: 11 in the left column, 11 in the right
        const int k = i - 6;
        return k < 11 ? at(60, 44 + 16 * k, 110, 10) : at(348, 44 + 14 * (k - 11), 100, 10);
    }
    switch (i) {
        case 28: return at(244, 66, 6, 6);       // decimal point
        case 29: return at(286, 60, 14, 12);     // percent
        case 30: return at(180, 60, 24, 12);
        case 31: return at(200, 60, 24, 12);
        case 32: return at(220, 60, 24, 12);
        case 33: return at(250, 62, 20, 10);
        case 34: return at(266, 62, 20, 10);
        case 35: return at(244, 114, 6, 6);      // time separator
        case 36: return at(286, 108, 14, 12);    // time unit
        case 37: return at(180, 108, 24, 12);
        case 38: return at(200, 108, 24, 12);
        case 39: return at(220, 108, 24, 12);
        case 40: return at(250, 110, 20, 10);
        case 41: return at(266, 110, 20, 10);
        case 42: return at(130, 138, 64, 12);
        case 43: return at(130, 138, 64, 10);
        case 44: return at(236, 134, 64, 16);
        case 45: case 46: return at(0, 142, 8, 8);   // pips (x from rank_pos_tbl)
        case 47: return at(0, 144, 12, 4);           // bars
        case 48: return at(60, 172, 120, 10);
        case 49: return at(60, 141, 120, 10);
        case 50: return at(268, 166, 32, 16);
        case 51: return at(268, 135, 32, 16);
        case 52: case 54: case 55: return at(192, 88, 256, 16);
        case 53: return at(288, 112, 64, 16);
        case 56: return at(308, 112, 24, 16);
        case 57: return at(248, 88, 144, 24);
        case 58: return at(285, 114, 64, 10);
        case 59: return at(288, 126, 64, 10);
        case 60: return at(0, 0, 24, 12);
        case 61: return at(0, 0, 20, 10);
        default: return {0, 0, 0, 0};
    }
}

}  // namespace result_layout
