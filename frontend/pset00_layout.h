// The free-battle screen's picture layout: every sprite the free-battle
// panels draw, as screen corners and texel corners. The texels are those of
// the free-battle pack (file 769): its common sheet (512 x 512), the unit
// portraits (128 x 128) and the stage backdrops (256 x 176). The test-disc
// builder makes a labelled cell of every rectangle named here.
#pragma once
#include "platform/types.h"

namespace pset00_layout {

struct Spr {
    s16 x0, y0, x1, y1, u0, v0, u1, v1;
};

constexpr int kSheetW = 512, kSheetH = 512;
constexpr int kPortraitW = 128, kPortraitH = 128;
constexpr int kBackdropW = 256, kBackdropH = 176;
constexpr int kStageNames = 24;

// Type 0: the backdrop halves (from the stage backdrop), the two faint bands
// and the title (from the common sheet).
constexpr Spr pset00_tex_tbl00[5] = {
    {64, 117, 320, 161, 0, 0, 256, 88},   {320, 117, 576, 161, 0, 88, 256, 176},
    {224, 92, 416, 108, 0, 128, 192, 160}, {224, 172, 416, 188, 0, 160, 192, 192},
    {192, 16, 448, 32, 0, 0, 256, 32},
};

// Type 1: empty slot, number label, controller labels (computer, pad 1, pad
// 2), the cross and its mirror, the side markers.
enum { kEmptySlot, kNumberLabel, kCtrlCpu, kCtrlPad1, kCtrlPad2, kCross, kCrossMirror, kSide0, kSide1, kTbl01 };
constexpr Spr pset00_tex_tbl01[kTbl01] = {
    {56, 129, 152, 153, 160, 208, 256, 256}, {108, 152, 140, 160, 0, 192, 32, 208},
    {51, 148, 115, 160, 192, 80, 256, 104},  {60, 148, 108, 160, 192, 32, 240, 56},
    {60, 148, 108, 160, 240, 32, 288, 56},   {72, 128, 104, 160, 256, 224, 288, 288},
    {104, 128, 136, 160, 287, 224, 255, 288}, {88, 97, 120, 112, 192, 105, 224, 135},
    {88, 166, 120, 181, 192, 137, 224, 167},
};
// The digit cell of number n: (134, 152)-(150, 160), texels (48 + 16n, 192)-(64 + 16n, 208).
constexpr Spr digit_cell(int n) {
    return {134, 152, 150, 160, s16(48 + 16 * n), 192, s16(64 + 16 * n), 208};
}
constexpr int kDigits = 10;
// Portraits: the two-part form (types 0, 3, 4, 5, 19, 20) and the whole form.
constexpr Spr pset00_portrait_top = {40, 118, 168, 126, 0, 16, 128, 36};
constexpr Spr pset00_portrait_low = {40, 118, 168, 164, 0, 36, 128, 128};
constexpr Spr pset00_portrait_all = {40, 108, 168, 164, 0, 16, 128, 128};

// Type 2: item labels 0 to 3, the four stage arrows (4 to 7), the pad markers (8, 9).
constexpr Spr pset00_tex_tbl02[10] = {
    {224, 45, 416, 57, 0, 32, 192, 56},     {224, 59, 416, 71, 0, 80, 192, 104},
    {224, 73, 416, 85, 0, 56, 192, 80},     {224, 195, 416, 207, 0, 104, 192, 128},
    {210, 59, 226, 71, 256, 80, 272, 104},  {414, 59, 430, 71, 272, 80, 288, 104},
    {34, 123, 58, 155, 208, 336, 232, 400}, {582, 123, 606, 155, 232, 336, 256, 400},
    {178, 45, 210, 57, 224, 120, 256, 144}, {430, 45, 462, 57, 256, 120, 288, 144},
};
constexpr s16 pset00_tex_ofs02[4] = {0, 14, 28, 150};
// The stage name picture of stage picture index s.
constexpr Spr pset00_tex_uv02(int s) {
    return {208, 60, 432, 70, 288, s16(32 + 20 * s), 512, s16(52 + 20 * s)};
}

// Type 3: pointers (pad 1, pad 2), the slot arrows, the start-row markers.
constexpr Spr pset00_tex_tbl03[6] = {
    {45, 132, 85, 146, 0, 228, 40, 256},      {123, 132, 163, 146, 40, 228, 80, 256},
    {28, 133, 44, 145, 256, 80, 272, 104},    {164, 133, 180, 145, 272, 80, 288, 104},
    {184, 195, 216, 207, 224, 120, 256, 144}, {424, 195, 456, 207, 256, 120, 288, 144},
};

// Type 4: pointers, controller labels (pad, computer), the button icon (from
// the resident common texture).
constexpr Spr pset00_tex_tbl04[5] = {
    {45, 92, 85, 106, 0, 228, 40, 256},   {123, 92, 163, 106, 40, 228, 80, 256},
    {74, 193, 170, 203, 192, 188, 288, 208}, {74, 193, 170, 203, 0, 208, 96, 228},
    {49, 192, 73, 204, 72, 104, 96, 128},
};
constexpr s16 pset00_tex_posX04[2] = {40, 152};
constexpr Spr pset00_tex_uv04[2] = {{0, 0, 16, 12, 256, 80, 272, 104}, {0, 0, 16, 12, 272, 80, 288, 104}};

// Type 5: the deciding pad's label.
constexpr Spr pset00_tex_tbl05[2] = {{20, 64, 68, 76, 192, 32, 240, 56}, {436, 64, 484, 76, 240, 32, 288, 56}};

// Type 6: the questions (leave, start), the two answers, the pad markers.
constexpr Spr pset00_tex_tbl06[6] = {
    {224, 89, 416, 109, 64, 256, 256, 296},  {224, 89, 416, 109, 64, 296, 256, 336},
    {288, 113, 352, 123, 0, 256, 64, 276},   {288, 125, 352, 135, 0, 275, 64, 296},
    {184, 112, 216, 124, 224, 120, 256, 144}, {424, 112, 456, 124, 256, 120, 288, 144},
};
struct Tile {
    s16 x, y, w, h;
    u8 grey, alpha;
};
constexpr Tile pset00_tile_tbl06[6] = {
    {222, 83, 196, 1, 128, 128}, {222, 84, 2, 55, 128, 128}, {416, 84, 2, 55, 128, 128},
    {222, 139, 196, 1, 128, 128}, {224, 84, 192, 55, 0, 38}, {0, 0, 640, 224, 0, 64},
};

// Type 7: the pad labels and the hint pictures 0 to 3 (at pad 1's place;
// pad 2's is 432 to the right).
constexpr Spr pset00_tex_tbl07[2] = {{88, 40, 120, 52, 224, 120, 256, 144}, {520, 40, 552, 52, 256, 120, 288, 144}};
constexpr Spr pset00_tex_uv07[4] = {
    {40, 51, 168, 75, 0, 336, 128, 384}, {40, 51, 168, 75, 0, 384, 128, 432},
    {40, 51, 168, 75, 0, 432, 128, 480}, {40, 51, 168, 75, 128, 464, 256, 512},
};
constexpr s16 kHintPad2Dx = 432;

// The cursor bars' red glow: four columns 8 texels apart from (260, 288),
// twice the bar's thickness tall (the weapon box reaches 100 lines).
constexpr s16 kGlowU = 260, kGlowV = 288;
constexpr Spr glow_cell = {0, 0, 0, 0, kGlowU, kGlowV, kGlowU + 24, kGlowV + 200};

}  // namespace pset00_layout
