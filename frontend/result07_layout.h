// The campaign result's sheet layout (set 07): every texture rectangle with the
// result texture slot it is read from, and the screen rectangles. The test
// disc's generator draws the campaign result sheets (files 1060 to 1062) from
// these same tables, so they are constexpr data. docs/results.md describes
// the layout.
#pragma once
#include "frontend/result_layout.h"

namespace result07_layout {

using result_layout::Rect4;

constexpr int kUv7Count = 122, kPos7Count = 103;

// Slots of the result textures (cockpit texture words), and the basic
// texture (the display record's texture 1) for the page-close mark.
constexpr int kSlotDemo = 0, kSlotText = 4, kSlotIcons = 5, kSlotBack = 6, kSlotPage2 = 7, kSlotBasic = -2;

// Sheet sizes of the slots the test disc draws.
constexpr int kTextW = 512, kTextH = 256, kIconsW = 256, kIconsH = 128, kBackW = 512, kBackH = 256,
              kPage2W = 512, kPage2H = 64;

// ---- texture rectangles -----------------------------------------------------------------------
// Slot 4 (512 x 256): 1, 2 / 4, 5 header titles of faction 0 / 1 on row v 0;
// small signs, 71 and 72 on row v 16; digit fonts A (75 + d, 24 x 24 at
// v 32), B (85 + d, 20 x 20 at v 56), C (95 + d, 48 x 48 at u 272, v 80 and
// 128); captions 7 to 26 and 105 to 108 in 64 x 16 cells from v 80; class
// names 51 to 65 and captions 109 to 117 in 64 x 16 cells from v 176; the
// closing caption 74 at v 224 with captions 118 to 121 and the spare cells.
// Slot 5 (256 x 128): emblems 3 and 6, level icons 31 to 36, pips 48 and 49,
// bar 50, insignia 38 to 47. Slot 6: the background 0. Slot 7: picture 73.
constexpr Rect4 cell64(int col, int row, int v0) {
    return {s16(64 * col), s16(v0 + 16 * row), s16(64 * col + 64), s16(v0 + 16 * row + 16)};
}

constexpr int uv7_slot(int i) {
    if (i == 0) return kSlotBack;
    if (i == 3 || i == 6 || (i >= 31 && i <= 36) || (i >= 38 && i <= 50)) return kSlotIcons;
    if (i == 68) return kSlotBasic;
    if (i == 73) return kSlotPage2;
    return kSlotText;
}

constexpr Rect4 uv7_of(int i) {
    if (i == 0) return {0, 0, 512, 256};
    if (i == 1 || i == 2) return {s16(128 * (i - 1)), 0, s16(128 * i), 16};
    if (i == 4 || i == 5) return {s16(256 + 128 * (i - 4)), 0, s16(256 + 128 * (i - 3)), 16};
    if (i == 3 || i == 6) return {s16(i == 3 ? 0 : 32), 0, s16(i == 3 ? 32 : 64), 32};
    if (i >= 31 && i <= 36) return {s16(64 + 32 * (i - 31)), 0, s16(96 + 32 * (i - 31)), 32};
    if (i == 48 || i == 49) return {s16(16 * (i - 48)), 32, s16(16 * (i - 48) + 16), 48};
    if (i == 50) return {32, 32, 64, 48};
    if (i >= 38 && i <= 47) return cell64((i - 38) % 4, (i - 38) / 4, 48);
    if (i >= 75 && i < 85) return {s16(24 * (i - 75)), 32, s16(24 * (i - 75) + 24), 56};
    if (i >= 85 && i < 95) return {s16(20 * (i - 85)), 56, s16(20 * (i - 85) + 20), 76};
    if (i >= 95 && i < 105) {
        const int d = i - 95;
        return {s16(272 + 48 * (d % 5)), s16(d < 5 ? 80 : 128), s16(320 + 48 * (d % 5)), s16(d < 5 ? 128 : 176)};
    }
    switch (i) {
        case 29: return {0, 16, 24, 32};      // decimal point
        case 30: return {24, 16, 48, 32};     // percent
        case 66: return {48, 16, 64, 32};     // time separator
        case 67: return {64, 16, 88, 32};     // single zero
        case 37: return {88, 16, 112, 32};    // times sign
        case 71: return {112, 16, 368, 32};   // second page: caption
        case 72: return {368, 16, 496, 32};   // second page: unit
        case 68: return {0, 56, 256, 80};     // basic texture: page-close mark
        case 73: return {0, 0, 512, 64};      // second-page picture
        case 74: return {0, 224, 256, 256};   // closing caption
        default: break;
    }
    if (i >= 7 && i <= 26) return cell64((i - 7) % 4, (i - 7) / 4, 80);        // 5 rows of 4
    if (i >= 105 && i <= 108) return cell64(i - 105, 5, 80);
    if (i >= 51 && i <= 65) return cell64((i - 51) % 8, (i - 51) / 8, 176);   // 2 rows of 8
    if (i >= 109 && i <= 117) return cell64((i - 109 + 15) % 8, (i - 109 + 15) / 8, 176);
    if (i >= 118 && i <= 121) return cell64(4 + (i - 118), 0, 224);
    if (i == 27 || i == 28 || i == 69 || i == 70) {   // spare cells
        constexpr int k[4] = {27, 28, 69, 70};
        int n = 0;
        while (k[n] != i) n++;
        return cell64(4 + n, 1, 224);
    }
    return {0, 0, 0, 0};
}

// ---- screen rectangles ------------------------------------------------------------------------
constexpr Rect4 at7(int x, int y, int w, int h) { return {s16(x), s16(y), s16(x + w), s16(y + h)}; }

// Header of a language (0 to 4) and faction: titles at p and p + 1, the
// emblem at p + 2.
constexpr Rect4 header7(int k) {
    return k == 0 ? at7(100, 14, 160, 14) : k == 1 ? at7(270, 14, 160, 14) : at7(60, 10, 32, 22);
}

// Caption k (0 to 19) of the page: rows 0 to 5 on the left, the level grid's
// heading, the category heading and rows 12 to 17, the losses heading and
// rows 18 and 19, the hours sign and two page headings.
constexpr Rect4 caption7(int k) {
    constexpr s16 left_y[6] = {44, 60, 76, 92, 108, 126};
    constexpr s16 right_y[8] = {62, 76, 90, 104, 118, 132, 166, 180};
    if (k < 6) return at7(40, left_y[k], 120, 10);
    if (k == 6) return at7(40, 150, 120, 10);
    if (k == 7) return at7(360, 48, 140, 10);
    if (k < 14) return at7(360, right_y[k - 8], 140, 10);
    if (k == 14) return at7(360, 152, 140, 10);
    if (k < 17) return at7(360, right_y[k - 9], 140, 10);
    if (k == 17) return at7(300, 108, 20, 12);
    return at7(k == 18 ? 40 : 360, 32, 120, 10);
}

constexpr Rect4 pos7_of(int i) {
    if (i >= 1 && i <= 6) return header7((i - 1) % 3);
    if (i >= 7 && i <= 26) return caption7(i - 7);
    for (int l = 0; l < 4; l++) {
        const int h = 62 + 10 * l;   // languages 1 to 4: six header rectangles, then the captions
        if (i >= h && i < h + 6) return header7((i - h) % 3);
        if (i >= h + 6 && i < h + 10) {
            constexpr int k[4] = {7, 8, 15, 16};
            return caption7(k[i - h - 6]);
        }
    }
    switch (i) {
        case 0: return at7(0, 0, 640, 224);
        case 29: return at7(238, 62, 20, 10);
        case 30: return at7(280, 62, 20, 10);
        case 31: return at7(62, 164, 32, 16);
        case 32: return at7(88, 168, 20, 10);
        case 33: return at7(103, 168, 20, 10);
        case 34: return at7(119, 168, 20, 10);
        case 35: return at7(215, 44, 24, 12);
        case 36: return at7(520, 0, 20, 10);
        case 37: return at7(234, 123, 64, 16);
        case 38: return at7(170, 126, 64, 12);
        case 39: return at7(264, 110, 20, 10);
        case 40: return at7(280, 110, 20, 10);
        case 41: return at7(255, 108, 16, 12);
        case 42: return at7(198, 108, 24, 12);
        case 43: return at7(218, 108, 24, 12);
        case 44: return at7(238, 108, 24, 12);
        case 45: return at7(238, 108, 24, 12);
        case 46: return at7(192, 202, 256, 12);
        case 49: return at7(58, 64, 256, 14);
        case 50: return at7(465, 97, 128, 10);
        case 51: return at7(64, 148, 512, 32);
        case 52: return at7(112, 84, 48, 24);
        case 53: return at7(192, 88, 256, 16);
        case 54: case 55: return at7(0, 141, 8, 8);   // pips (x from rank_pos_tbl)
        case 56: return at7(0, 143, 12, 4);           // bars (x from rank_pos1_tbl)
        case 57: return at7(182, 60, 24, 12);
        case 58: return at7(202, 60, 24, 12);
        case 59: return at7(222, 60, 24, 12);
        case 60: return at7(248, 62, 20, 10);
        case 61: return at7(264, 62, 20, 10);
        case 102: return caption7(19);
        default: return {0, 0, 0, 0};
    }
}

}  // namespace result07_layout
