// What the campaign map's and the garage's layouts have in common: the cell
// records, the header cells both screens draw (digits, small digits,
// captions, the two emblems; the header's sprite corners) and the builders
// of vertex rows and frame tiles. Shared by the game and the test-disc
// builder.
#pragma once
#include "platform/types.h"

namespace ocock_cells {

struct Uv {
    s16 u0, v0, u1, v1;
    s8 sheet;   // 0 the parts sheet, 1 the map pages, 2 a mission or small unit picture, 3 a stage picture
    const char* label;
};
struct Pos {
    s32 x0, y0, x1, y1;
};

constexpr u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }

// Texel cells 0 to 28: digits, small digits, the seven captions, the emblems.
constexpr int kCommonUvs = 29;
constexpr void common_uvs(Uv* v) {
    constexpr const char* digit[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    constexpr const char* small[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int k = 0; k < 10; k++) {
        v[k] = {s16(20 * k), 20, s16(20 * k + 20), 40, 0, digit[k]};
        v[10 + k] = {s16(16 * k), 264, s16(16 * k + 16), 280, 0, small[k]};
    }
    constexpr const char* caption[7] = {"TURN", "POINTS", "SIDE", "MAP", "UNITS", "RANK", "AREA"};
    for (int k = 0; k < 7; k++) v[20 + k] = {s16(64 * k), 48, s16(64 * k + 60), 64, 0, caption[k]};
    v[27] = {0, 72, 40, 96, 0, "AUREN"};
    v[28] = {48, 72, 88, 96, 0, "OSTRUM"};
}

// Sprite corners 0 to 14: the captions, the emblem, turn and point digits.
constexpr int kHeaderPositions = 15;
constexpr void header_positions(Pos* v) {
    for (int k = 0; k < 7; k++) v[k] = {20 + 48 * k, 13, 60 + 48 * k, 23};
    v[7] = {360, 12, 380, 22};
    for (int k = 0; k < 3; k++) v[8 + k] = {400 + 14 * k, 10, 412 + 14 * k, 26};
    for (int k = 0; k < 4; k++) v[11 + k] = {460 + 14 * k, 10, 472 + 14 * k, 26};
}

// Vertex rows: a quad as four vertices (left column, then right column) and
// a band as two quads with a gap between xa and xb.
constexpr void quad(s32 (*v)[2], int at, int x0, int y0, int x1, int y1) {
    v[at][0] = x0, v[at][1] = y0, v[at + 1][0] = x0, v[at + 1][1] = y1;
    v[at + 2][0] = x1, v[at + 2][1] = y0, v[at + 3][0] = x1, v[at + 3][1] = y1;
}
constexpr void band(s32 (*v)[2], int at, int x0, int xa, int xb, int x1, int y0, int y1) {
    quad(v, at, x0, y0, xa, y1);
    quad(v, at + 4, xb, y0, x1, y1);
}

// A frame as four tiles (top, left, right, bottom edge): corners from pos[p],
// sizes from wh[s].
constexpr void frame(s32 (*pos)[2], s16 (*wh)[2], int p, int s, int x, int y, int w, int h) {
    const int e[4][4] = {{x, y, w, 1}, {x, y + 1, 2, h - 2}, {x + w - 2, y + 1, 2, h - 2}, {x, y + h - 1, w, 1}};
    for (int k = 0; k < 4; k++) {
        pos[p + k][0] = e[k][0], pos[p + k][1] = e[k][1];
        wh[s + k][0] = s16(e[k][2]), wh[s + k][1] = s16(e[k][3]);
    }
}

}  // namespace ocock_cells
