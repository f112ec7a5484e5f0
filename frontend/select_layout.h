// The selection screens' common pictures (file 718, one per language): where
// the panels read each sprite, as screen corners and texel corners. The pack
// holds three pictures, texture list entries 0 to 2:
//  - entry 0 (512 x 512): side 0's backdrop picture, the band, the arrows,
//    the name label and the language's caption texts;
//  - entry 1 (256 x 256): side 1's backdrop picture and side 0's emblem and
//    label;
//  - entry 2 (256 x 256): side 1's emblem and label.
// The backdrop reads (0, 0)-(193, 180) of entries 0 and 1, and the emblems
// read entry 1 + side; so entry 1 serves both sides, the backdrop picture in
// its top-left corner and the emblem cells below it, and entry 2 keeps the
// emblem cells at the same texels (its corner stays empty). No two cells of a
// picture share a texel. The test-disc builder makes a labelled cell of every
// rectangle named here.
#pragma once
#include "platform/types.h"

namespace select_layout {

struct Spr {
    s16 x0, y0, x1, y1, u0, v0, u1, v1;
};
struct Cell {
    s16 u0, v0, u1, v1;
};

constexpr int kCommonW = 512, kCommonH = 512;
constexpr int kSideW = 256, kSideH = 256;

// Entries 0 and 1: a side's backdrop picture.
constexpr Cell side_picture = {0, 0, 193, 180};
// Entry 0: the side band (the second sprite of a pair mirrors it), the stage
// and unit arrows, the name label (56 texels wide, French 64).
constexpr Cell band = {200, 0, 256, 208};
constexpr Cell arrow_right = {256, 0, 280, 16};
constexpr Cell arrow_left = {280, 0, 304, 16};
constexpr Cell name_label(int language) { return {256, 16, s16(language == 1 ? 320 : 312), 24}; }
// Entry 0: the reticle's ring and line pictures (`circle_model_data`).
constexpr Cell ring = {320, 0, 352, 32};
constexpr Cell line = {352, 0, 416, 8};
// Entries 1 and 2: the emblem (the second sprite mirrors it) and the label.
constexpr Cell emblem = {0, 184, 63, 248};
constexpr Cell emblem_label = {64, 184, 224, 220};

// The caption texts of each language: text i of the language's list is
// pictured at (0, 256 + 16 i) of entry 0, as wide as it is shown.
constexpr int kCaptionCount[5] = {9, 15, 13, 11, 12};
constexpr int kCaptionTop = 256, kCaptionH = 16;

// The screen corners of caption text i: the English list's as the screens
// show them; the others side by side in their kind's window.
constexpr Spr caption_sprite(int language, int index, int window_x, int window_y) {
    if (language == 0) {
        constexpr s16 en[9][4] = {{180, 22, 460, 38},   {200, 186, 320, 202}, {320, 186, 440, 202},
                                  {200, 186, 320, 202}, {320, 186, 440, 202}, {452, 186, 580, 202},
                                  {452, 186, 556, 202}, {65, 186, 185, 202},  {180, 186, 460, 202}};
        const s16* r = en[index % 9];
        const s16 v = s16(kCaptionTop + kCaptionH * (index % 9));
        return {r[0], r[1], r[2], r[3], 0, v, s16(r[2] - r[0]), s16(v + kCaptionH)};
    }
    const s16 x = s16(window_x + 64 * (index % 6)), y = s16(window_y);
    const s16 v = s16(kCaptionTop + kCaptionH * index);
    return {x, y, s16(x + 64), s16(y + 16), 0, v, 64, s16(v + kCaptionH)};
}

// ---- the side packs' cells that the flat unit display reads ----
// Texture list entry 3 (the unit-select sheet, 256 x 256): name n of
// `name_model_data` (0 to 21 the unit types, 22 the extra word of types 19
// and 20).
constexpr int kNames = 23;
constexpr Cell name_cell(int n) { return {180, s16(10 * n), 256, s16(10 * n + 10)}; }
// Texture list entry 5 (the weapon pictures, 128 x 128): picture i of
// `weap_model_data`, 19 per side, in a grid of four columns.
constexpr int kWeaponPictures = 19;
constexpr Cell weapon_cell(int i) { return {s16(32 * (i % 4)), s16(25 * (i / 4)), s16(32 * (i % 4) + 32), s16(25 * (i / 4) + 25)}; }
constexpr int kWeaponSheet = 128, kAuraSheet = 64, kUnitPicture = 128;

}  // namespace select_layout
