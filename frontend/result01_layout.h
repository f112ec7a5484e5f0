// Result overlay set 01 (link play): its sprite tables, texture rectangles
// (left, top, dx, dy: the far corner at left + dx, top + dy) and screen
// rectangles. Shared by the overlay and the test-disc builder, which draws
// the link-play result pictures from them.
#pragma once
#include "platform/types.h"

namespace result01_layout {

constexpr u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }

// A sprite entry: texture (left, top, dx, dy) and screen (x, y, width, height).
struct Spr {
    s16 l, t, dx, dy, x, y, w, h;
};
// type01_param keeps the screen half first.
struct SprScreenFirst {
    s16 x, y, w, h, l, t, dx, dy;
};

// Header by side and lost: side mark, then three title pieces.
inline constexpr SprScreenFirst type01_param[16] = {
    {190, 14, 32, 16, 0, 192, 63, 31},   {230, 16, 64, 14, 256, 0, 127, 27},  {294, 16, 64, 14, 384, 0, 127, 27},
    {358, 16, 64, 14, 256, 32, 127, 27}, {190, 14, 32, 16, 0, 192, 63, 31},   {230, 16, 64, 14, 256, 64, 127, 27},
    {294, 16, 64, 14, 384, 64, 127, 27}, {358, 16, 64, 14, 256, 96, 127, 27}, {190, 14, 32, 16, 64, 192, 63, 31},
    {230, 16, 64, 14, 256, 0, 127, 27},  {294, 16, 64, 14, 384, 0, 127, 27},  {358, 16, 64, 14, 256, 32, 127, 27},
    {190, 14, 32, 16, 64, 192, 63, 31},  {230, 16, 64, 14, 256, 64, 127, 27}, {294, 16, 64, 14, 384, 64, 127, 27},
    {358, 16, 64, 14, 256, 96, 127, 27},
};
// Fourteen captions, the same for every language.
inline constexpr Spr type02_param[14] = {
    {0, 112, 95, 19, 30, 40, 96, 10},   {0, 132, 95, 19, 30, 52, 96, 10},  {0, 152, 95, 19, 30, 64, 96, 10},
    {0, 172, 95, 19, 30, 76, 96, 10},   {96, 112, 95, 19, 30, 88, 96, 10}, {96, 132, 95, 19, 30, 100, 96, 10},
    {96, 152, 95, 19, 30, 112, 96, 10}, {96, 172, 95, 19, 30, 124, 96, 10}, {192, 112, 95, 19, 30, 136, 96, 10},
    {192, 132, 95, 19, 30, 148, 96, 10}, {192, 152, 95, 19, 30, 160, 96, 10}, {192, 172, 111, 19, 30, 177, 56, 10},
    {288, 112, 95, 19, 24, 28, 96, 10}, {288, 132, 95, 19, 30, 195, 96, 10},
};
inline constexpr u32 type02_color = rgba(128, 128, 128, 128);
// Per two-digit row: unit texture (left, top) and the digits' screen (x, y).
inline constexpr u16 type03_param[12][4] = {{0, 208, 238, 40},  {20, 208, 238, 52}, {40, 208, 238, 64}, {60, 208, 238, 76},
                                 {80, 208, 238, 88}, {100, 208, 238, 100}, {0, 0, 0, 0},    {0, 0, 0, 0},
                                 {120, 208, 238, 136}, {140, 208, 238, 148}, {0, 0, 0, 0},  {0, 0, 0, 0}};
inline constexpr u32 suu2_color[2] = {rgba(128, 128, 128, 128), rgba(128, 128, 0, 128)};
// Decimal point and percent sign; digit places of set 04.
inline constexpr Spr suu3_param[2] = {{200, 88, 5, 19, 232, 112, 6, 10}, {220, 88, 19, 19, 276, 112, 20, 10}};
inline constexpr s16 suu3_pos[5][2] = {{184, 112}, {200, 112}, {216, 112}, {238, 112}, {254, 112}};
inline constexpr Spr time_param[2] = {{240, 88, 19, 19, 236, 159, 20, 10}, {260, 88, 19, 19, 277, 160, 20, 10}};
inline constexpr s16 time_pos[5][2] = {{192, 160}, {208, 160}, {224, 160}, {245, 160}, {261, 160}};
inline constexpr u32 suu3_color = rgba(128, 128, 128, 128), time_color = rgba(128, 128, 128, 128), rank_color = rgba(128, 128, 128, 128);
// Class insignia by class / 3 + 5 x side.
inline constexpr s16 rank_param[10][4] = {{0, 224, 63, 31},   {64, 224, 63, 31},  {128, 224, 63, 31}, {192, 224, 63, 31},
                               {256, 224, 63, 31}, {320, 224, 63, 31}, {384, 224, 63, 31}, {448, 224, 63, 31},
                               {0, 256, 63, 31},   {64, 256, 63, 31}};
inline constexpr u8 rank_option_tbl[15][2][2] = {
    {{0, 0}, {0, 0}}, {{1, 0}, {1, 0}}, {{2, 0}, {2, 0}}, {{0, 0}, {0, 0}}, {{1, 0}, {1, 0}},
    {{2, 0}, {2, 0}}, {{0, 1}, {0, 0}}, {{0, 2}, {1, 0}}, {{0, 3}, {2, 0}}, {{0, 1}, {0, 0}},
    {{0, 2}, {1, 0}}, {{0, 3}, {2, 0}}, {{0, 1}, {0, 0}}, {{0, 2}, {1, 0}}, {{0, 3}, {2, 0}},
};
inline constexpr s16 rank_pos_tbl[2][3][2] = {{{0, 0}, {231, 0}, {231, 240}}, {{0, 0}, {232, 0}, {232, 239}}};
inline constexpr s16 rank_pos1_tbl[4][3] = {{0, 0, 0}, {255, 0, 0}, {240, 270, 0}, {235, 255, 274}};
inline constexpr s16 vantrel_uv_tbl[6][2] = {{160, 0}, {128, 0}, {96, 0}, {64, 0}, {32, 0}, {0, 0}};
inline constexpr u32 vantrel_color[2] = {rgba(128, 128, 128, 128), rgba(255, 255, 255, 48)};
inline constexpr Spr rank1_param[2] = {{400, 80, 47, 47, 42, 49, 48, 24}, {448, 80, 39, 31, 85, 55, 40, 18}};
inline constexpr u32 rank1_col0 = rgba(255, 255, 255, 48);
inline constexpr u32 rank1_col1[2] = {rgba(128, 128, 128, 128), rgba(112, 112, 112, 128)};
// Rules: 12 while sliding, 14 once arrived.
inline constexpr s32 type04_pos0[14][4] = {{24, 49, 0, 0},  {115, 61, 0, 0}, {115, 73, 0, 0}, {115, 85, 0, 0}, {115, 97, 0, 0},
                                {115, 109, 0, 0}, {24, 121, 0, 0}, {24, 133, 0, 0}, {24, 145, 0, 0}, {115, 157, 0, 0},
                                {24, 169, 0, 0}, {24, 187, 0, 0}, {113, 51, 0, 0}, {113, 147, 0, 0}};
inline constexpr u16 type04_wh0[14][2] = {{271, 1}, {180, 1}, {180, 1}, {180, 1}, {180, 1}, {180, 1}, {271, 1},
                               {271, 1}, {271, 1}, {180, 1}, {271, 1}, {271, 1}, {1, 61}, {1, 13}};
inline constexpr u32 type04_color = rgba(255, 255, 255, 48);
inline constexpr Spr type05_param[4] = {{256, 128, 255, 31, 0, 88, 256, 16},
                             {448, 60, 63, 31, 0, 112, 64, 16},
                             {256, 224, 255, 31, 0, 88, 256, 16},
                             {256, 192, 255, 31, 0, 88, 256, 16}};

}  // namespace result01_layout
