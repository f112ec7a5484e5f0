// The briefing screen's sheet layout: the texel rectangles its elements read
// from Briefing_texture (0 the common sheet, 1 the stage map, 2 + n the
// picture set of unit entry n, 8 the operator face), the sizes of the sheets
// and the names the test disc writes into their cells. The test disc's
// generator draws the briefing pictures from these same tables.
// docs/briefing.md describes the screen.
#pragma once
#include "frontend/result_layout.h"

namespace brief_layout {

using result_layout::Rect4;

constexpr int kCommonW = 512, kCommonH = 512;   // picture 0
constexpr int kMapW = 256, kMapH = 256;         // picture 1
constexpr int kUnitW = 128, kUnitH = 128;       // pictures 2 to 6
constexpr int kFaceW = 256, kFaceH = 256;       // picture 8
constexpr int kStages = 23;

// ---- common sheet ----
constexpr Rect4 type00_title = {256, 80, 384, 116};
constexpr Rect4 type00_label = {480, 336, 512, 360};
constexpr Rect4 type00_digit(int d) { return {s16(272 + 24 * d), 360, s16(296 + 24 * d), 384}; }
constexpr Rect4 type01_emblem[2] = {{400, 80, 432, 112}, {432, 80, 464, 112}};
constexpr Rect4 type01_name[2] = {{384, 128, 504, 148}, {384, 148, 504, 168}};
constexpr Rect4 type03_stage(int s) {
    constexpr s16 at[kStages][2] = {{0, 248},   {0, 224},   {0, 488},   {0, 464}, {0, 440}, {0, 416},
                                    {0, 392},   {0, 368},   {0, 344},   {0, 320}, {0, 296}, {0, 272},
                                    {256, 392}, {256, 416}, {256, 440}, {256, 464}, {256, 488}, {0, 128},
                                    {0, 152},   {0, 104},   {0, 200},   {0, 80},  {0, 176}};
    return {at[s][0], at[s][1], s16(at[s][0] + 256), s16(at[s][1] + 24)};
}
constexpr Rect4 type03_map_uv = {456, 32, 512, 48};
constexpr Rect4 type05_mk_uv = {424, 48, 456, 80};
constexpr Rect4 type05_cl_uv = {256, 216, 384, 344};
constexpr Rect4 type05_emb_uv[2] = {{392, 0, 416, 24}, {416, 0, 440, 24}};
constexpr Rect4 type05_aep_uv(int i) {
    constexpr s16 v[8] = {248, 232, 200, 216, 264, 280, 296, 312};
    return {416, v[i], 512, s16(v[i] + 16)};
}
constexpr Rect4 type07_uv = {0, 0, 392, 32};
constexpr Rect4 type09_uv[2] = {{0, 32, 384, 56}, {0, 56, 384, 80}};

// ---- a unit's picture set ----
constexpr Rect4 type05_nm_uv = {0, 0, 128, 16};
constexpr Rect4 type05_kx_uv = {0, 16, 128, 128};
// The screen rows between two cards stacked in one column of the card
// tables; a card is drawn 56 rows tall, so its last rows lie under the next.
constexpr int kBriefCardPitch = 44;

// ---- operator face ----
constexpr Rect4 type04_face_uv = {0, 0, 180, 134};
constexpr Rect4 type04_mouth_uv[2] = {{180, 1, 196, 33}, {196, 1, 212, 33}};

// The labelled cells of the common sheet, for the disc builder.
struct Cell {
    Rect4 r;
    const char* label;
    int n;   // appended number, -1 none
};
constexpr int kCommonCells = 1 + 1 + 10 + 2 + 2 + kStages + 1 + 1 + 1 + 2 + 8 + 1 + 2;
constexpr Cell common_cell(int i) {
    if (i == 0) return {type00_title, "BRIEFING", -1};
    if (i == 1) return {type00_label, "NO", -1};
    if (i < 12) return {type00_digit(i - 2), "", i - 2};
    if (i < 14) return {type01_emblem[i - 12], "EMB", i - 12};
    if (i < 16) return {type01_name[i - 14], "FACTION", i - 14};
    if (i < 16 + kStages) return {type03_stage(i - 16), "STAGE", i - 16};
    i -= 16 + kStages;
    if (i == 0) return {type03_map_uv, "MAP", -1};
    if (i == 1) return {type05_mk_uv, "MK", -1};
    if (i == 2) return {type05_cl_uv, "RING", -1};
    if (i < 5) return {type05_emb_uv[i - 3], "E", i - 3};
    if (i < 13) return {type05_aep_uv(i - 5), "LABEL", i - 5};
    if (i == 13) return {type07_uv, "PROMPT", -1};
    return {type09_uv[i - 14], "NOTICE", i - 14};
}

}  // namespace brief_layout
