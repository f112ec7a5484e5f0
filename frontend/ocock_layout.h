// The campaign map screen's layout: texel rectangles of the campaign
// textures, sprite corners, band and bracket vertices, frame tiles and the
// colours of the map elements. Shared by the game and the test-disc builder,
// which draws every rectangle as a labelled cell of its sheet.
//
// Textures: entry 0 the screen parts sheet (512 x 512), entries 1 and 2 the
// map pages (512 x 512: the 512 x 320 map picture at the top, the page's
// point names and difficulty captions below it, with the garage's weapon
// and sort-key names of frontend/ocock1_layout.h).
#pragma once
#include "frontend/ocock_cells.h"
#include "platform/types.h"

namespace ocock_layout {

using ocock_cells::Pos;
using ocock_cells::rgba;
using ocock_cells::Uv;

constexpr int kUvs = 124, kPositions = 210, kStrips = 108, kWaku = 36;
constexpr int kSheetW = 512, kSheetH = 512;
constexpr int kMapW = 512, kMapH = 320;
// A mission picture (textures 65 to 72): upper and lower half.
constexpr int kMissionW = 128, kMissionH = 64, kMissionPicturesPerFile = 8;
// The stage picture (texture 5): a view of the stage, 128 x 128. The mission
// window shows its middle 96 columns in 96 x 64 pixels, the garage's sortie
// panel its middle 64 rows in 128 x 32 (both two texel rows a pixel row).
constexpr int kStagePictureW = 128, kStagePictureH = 128;

// ---- texel rectangles (o_cock_uv) ----
struct UvTable {
    Uv v[kUvs]{};
    constexpr UvTable() {
        ocock_cells::common_uvs(v);
        // The legend: the five coloured kinds of point, then the map's marks.
        constexpr const char* legend[12] = {"AUREN",  "OSTRUM", "CONTESTED", "MISSION", "NEW",   "PLAIN",
                                            "ROUTE",  "BASE",   "CITY",      "PORT",    "SPACE", "CURSOR"};
        for (int k = 0; k < 12; k++) v[29 + k] = {s16(64 * (k % 6)), s16(104 + 16 * (k / 6)),
                                                  s16(64 * (k % 6) + 60), s16(116 + 16 * (k / 6)), 0, legend[k]};
        v[41] = {0, 140, 64, 156, 0, "TO PAGE 1"};
        v[42] = {72, 140, 136, 156, 0, "TO PAGE 2"};
        constexpr const char* help[6] = {"X", "SQUARE", "L1 R1", "DECIDE", "MENU", "PAGE"};
        for (int k = 0; k < 6; k++) v[43 + k] = {s16(64 * k), 160, s16(64 * k + 60), 176, 0, help[k]};
        v[49] = {0, 0, kMapW, kMapH, 1, "MAP"};
        v[50] = {160, 72, 176, 88, 0, ""};   // the point marks and the cursor: plain
        v[51] = {184, 72, 200, 88, 0, ""};
        v[52] = {0, 328, 26, 342, 1, "HERE"};   // drawn one texel a pixel
        v[53] = {48, 328, 60, 340, 1, ""};
        for (int k = 0; k < 25; k++)
            v[54 + k] = {s16(100 * (k % 5)), s16(364 + 16 * (k / 5)), s16(100 * (k % 5) + 96),
                         s16(376 + 16 * (k / 5)), 1, ""};   // the point names (the builder names them)
        v[79] = {208, 72, 224, 88, 0, ""};
        constexpr const char* item[3] = {"GARAGE", "MEMORY CARD", "QUIT"};
        for (int k = 0; k < 3; k++) v[80 + k] = {s16(96 * k), 184, s16(96 * k + 88), 196, 0, item[k]};
        constexpr const char* list[5] = {"<", ">", "/", "MISSIONS", "OF"};
        for (int k = 0; k < 5; k++) v[83 + k] = {s16(40 * k), 200, s16(40 * k + 36), 212, 0, list[k]};
        // The difficulty captions: per grade the word, its grade and its stars.
        constexpr const char* nando[15] = {"GRADE", "1", "*",     "GRADE", "2", "**",   "GRADE", "3",
                                           "***",   "GRADE", "4", "****", "GRADE", "5", "*****"};
        // Each drawn one texel a pixel (the word and the stars 36 x 12, the
        // grade 12 x 12), so their letters keep the font's shape.
        for (int k = 0; k < 15; k++)
            v[88 + k] = {s16(64 * (k % 8)), s16(486 + 12 * (k / 8)), s16(64 * (k % 8) + (k % 3 == 1 ? 12 : 36)),
                         s16(498 + 12 * (k / 8)), 1, nando[k]};
        v[103] = {0, 0, kMissionW, kMissionH / 2, 2, "MP TOP"};
        v[104] = {0, kMissionH / 2, kMissionW, kMissionH, 2, "MP LOW"};
        v[105] = {16, 0, 112, 128, 3, "STAGE"};
        v[106] = {232, 72, 248, 88, 0, "\x01"};
        v[107] = {256, 72, 272, 88, 0, "\x02"};
        v[108] = {480, 224, 496, 240, 0, "OK"};
        v[109] = {0, 288, 120, 300, 0, "QUIT?"};
        v[110] = {128, 288, 168, 300, 0, "YES"};
        v[111] = {176, 288, 216, 300, 0, "NO"};
        // The mouths: group g, frame 1 or 2 at 112 + 2 g + frame - 1 (pictures, no words).
        for (int k = 0; k < 12; k++) v[112 + k] = {s16(40 * k), 224, s16(40 * k + 36), 240, 0, ""};
    }
};
constexpr UvTable kUv;

// ---- sprite corners (o_cock_pos); pieces drawn at a point are relative to it ----
struct PosTable {
    Pos v[kPositions]{};
    constexpr PosTable() {
        ocock_cells::header_positions(v);
        for (int k = 0; k < 12; k++) v[15 + k] = {540, 62 + 11 * k, 620, 71 + 11 * k};   // the legend
        v[27] = {20, 200, 84, 214};     // page 1's marker: back to page 0
        v[28] = {556, 200, 620, 214};   // page 0's marker: on to page 1
        v[35] = {0, 0, 640, 224};
        for (int k = 0; k < 3; k++) v[36 + k] = {276, 90 + 12 * k, 364, 100 + 12 * k};   // menu items
        v[39] = {600, 170, 612, 180};   // scroll arrows
        v[40] = {600, 198, 612, 208};
        v[41] = {596, 196, 612, 212};   // the event window's decide prompt
        v[42] = {260, 156, 380, 168};   // the quit question, yes, no
        v[43] = {300, 175, 340, 185};
        v[44] = {300, 187, 340, 197};
        // The mission list's contents, from the contents' corner: arrows,
        // slash, caption, "of", cursor and count digits.
        v[45] = {0, 40, 12, 52};
        v[46] = {252, 40, 264, 52};
        v[47] = {40, 40, 52, 52};
        v[48] = {60, 40, 120, 52};
        v[49] = {124, 40, 148, 52};
        v[50] = {20, 38, 32, 50};
        v[51] = {52, 38, 64, 50};
        // Difficulty captions (base 52 + 3 d + k), one set per language.
        for (int lang = 0; lang < 5; lang++) {
            constexpr int base[5] = {52, 78, 93, 108, 123};
            for (int k = 0; k < 15; k++) {
                if (lang == 0 && base[0] + k > 66) break;
                constexpr int x0[3] = {160, 198, 212}, x1[3] = {196, 210, 248};   // word, grade, stars
                v[base[lang] + k] = {x0[k % 3], 60, x1[k % 3], 72};
            }
        }
        // The mission picture halves by mission kind, the stage picture.
        v[67] = {20, 80, 148, 112};
        v[68] = {20, 112, 148, 144};
        v[69] = {20, 80, 148, 120};
        v[70] = {20, 120, 148, 160};
        v[72] = {0, 0, 96, 64};
        v[71] = {0, 0, 12, 12};       // the map cursor
        v[73] = {-4, -4, 4, 4};       // a point
        v[74] = {-4, -4, 8, 8};       // a point with a mission
        v[75] = {0, 0, 26, 14};       // the current-position highlight
        v[76] = {0, 0, 112, 12};      // a point's name label
        v[77] = {0, 0, 6, 6};         // a mission pip
    }
};
constexpr PosTable kPos;

// ---- vertex rows (Strip_pos) ----
struct StripTable {
    s32 v[kStrips][2]{};
    constexpr void quad(int at, int x0, int y0, int x1, int y1) { ocock_cells::quad(v, at, x0, y0, x1, y1); }
    constexpr void band(int at, int x0, int xa, int xb, int x1, int y0, int y1) {
        ocock_cells::band(v, at, x0, xa, xb, x1, y0, y1);
    }
    constexpr StripTable() {
        band(0, 0, 120, 520, 640, 8, 28);        // the header band
        quad(8, 18, 11, 266, 25);                 // header frame panels
        quad(12, 374, 11, 622, 25);
        quad(20, 242, 86, 398, 128);              // the menu window's panel
        band(24, 0, 120, 520, 640, 168, 210);     // the mission text's black band
        band(32, 0, 120, 520, 640, 168, 210);     // the event window's band
        quad(40, 242, 152, 398, 200);             // the confirmation's panel
        band(44, 250, 290, 350, 390, 0, 10);      // the menu cursor's bar
        band(52, 250, 290, 350, 390, 0, 10);      // the confirmation cursor's bar
        band(60, 0, 120, 520, 640, 0, 1);         // the mission text's white edge
        band(68, 0, 120, 520, 640, 189, 190);     // the event window's white edge
        band(76, 250, 290, 350, 390, 0, 1);       // the menu cursor's brackets
        band(84, 250, 290, 350, 390, 0, 1);       // the confirmation cursor's brackets
        quad(92, 534, 58, 630, 196);              // the legend's panel
    }
};
constexpr StripTable kStrip;

// Frames as four tiles: top, left, right, bottom edge (waku_pos, waku_wh).
struct WakuTable {
    s32 pos[kWaku][2]{};
    s16 wh[kWaku][2]{};
    constexpr void frame(int at, int x, int y, int w, int h) { ocock_cells::frame(pos, wh, at, at, x, y, w, h); }
    constexpr WakuTable() {
        frame(0, 16, 10, 252, 16);
        frame(4, 372, 10, 252, 16);
        frame(8, 532, 56, 100, 142);
        frame(12, 240, 84, 160, 46);
        frame(16, 240, 150, 160, 52);
    }
};
constexpr WakuTable kWakuT;

// The stage points' map page and screen place (the flow's stage_pos_tbl
// holds the same places).
constexpr int point_page(int p) { return p == 12 ? 0 : p == 13 ? 1 : p < 12 ? 0 : 1; }
constexpr int point_x(int p) { return 60 + ((p < 12 ? p : p - 13) % 4) * 150; }
constexpr int point_y(int p) { return 30 + ((p < 12 ? p : p - 13) / 4) * 60; }
// The first mission of each stage point (0 for the page-switch points 12
// and 13): its stage is the stage the point stands for.
constexpr int point_first_mission(int p) {
    constexpr int first[25] = {10, 20, 14, 24, 30, 40, 48, 52, 60, 62, 64, 70, 0,
                               0,  72, 80, 82, 84, 86, 88, 90, 92, 94, 74, 76};
    return p >= 0 && p < 25 ? first[p] : 10;
}

}  // namespace ocock_layout
