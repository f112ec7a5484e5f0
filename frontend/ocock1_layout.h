// The campaign garage's layout: texel rectangles of the campaign textures,
// sprite corners, vertex rows and frame tiles of the garage elements, shared
// by the game and the test-disc builder (every rectangle a labelled cell of
// the parts sheet, texture entry 0, below the map's cells; the sort key
// names on the map page textures).
#pragma once
#include "frontend/ocock_cells.h"
#include "platform/types.h"

namespace ocock1_layout {

using ocock_cells::Pos;
using ocock_cells::rgba;
using ocock_cells::Uv;

constexpr int kUvs = 210, kPositions = 145, kStrips = 130, kWakuPos = 55, kWakuWh = 49;

// The garage's own cells lie on the parts sheet from v 304 down; digits,
// captions and the emblems are the map's (same rows).
struct UvTable {
    Uv v[kUvs]{};
    constexpr UvTable() {
        ocock_cells::common_uvs(v);
        v[29] = {280, 72, 296, 88, 0, "<"};
        v[30] = {304, 72, 320, 88, 0, ">"};
        constexpr const char* page[3] = {"PAGE", "/", "OF"};
        for (int k = 0; k < 3; k++) v[31 + k] = {s16(328 + 40 * k), 72, s16(364 + 40 * k), 84, 0, page[k]};
        constexpr const char* pilot[9] = {"NAME", "KILLS", "TEAM", "HIT %", "WIN %", "%", "%", "RECORD", "PILOT"};
        for (int k = 0; k < 9; k++) v[34 + k] = {s16(56 * k), 304, s16(56 * k + 52), 316, 0, pilot[k]};
        constexpr const char* slot[3] = {"FIRST", "SECOND", "STAGE"};
        for (int k = 0; k < 3; k++) v[43 + k] = {s16(56 * k), 320, s16(56 * k + 52), 332, 0, slot[k]};
        for (int t = 0; t < 41; t++) {
            v[46 + t] = {s16(40 * (t % 12)), s16(336 + 14 * (t / 12)), s16(40 * (t % 12) + 36), s16(348 + 14 * (t / 12)),
                         0, ""};   // the unit names and their chosen rows (the builder names them)
            v[87 + t] = {s16(40 * (t % 12)), s16(392 + 14 * (t / 12)), s16(40 * (t % 12) + 36), s16(404 + 14 * (t / 12)),
                         0, ""};
        }
        v[128] = {180, 320, 188, 328, 0, ""};   // the level pip
        v[129] = {196, 320, 212, 332, 0, "!"};   // damaged
        v[130] = {220, 320, 276, 332, 0, "NO UNIT"};
        v[131] = {280, 320, 296, 336, 0, ""};   // the square button
        v[132] = {0, 472, 60, 482, 1, "SORT"};
        constexpr const char* key[5] = {"BY TYPE", "BY KIND", "BY VITAL", "BY LEVEL", "BY NEW"};
        for (int k = 0; k < 5; k++) v[133 + k] = {s16(64 + 64 * k), 472, s16(120 + 64 * k), 482, 1, key[k]};
        // Messages of kind 0 to 4, two pictures each (one for kind 4), per language.
        // Kind 3 is the refused START (no pilot marked, or a marked unit that
        // may not sortie); the accepted START asks the sortie question instead.
        constexpr const char* msg[9] = {"GROUND SORTIE", "PICK TWO UNITS", "SPACE SORTIE", "PICK TWO UNITS",
                                        "UNIT BARRED", "PICK ANOTHER", "CANNOT SORTIE", "CHECK PILOTS",
                                        "WELCOME BACK"};
        constexpr int msg_base[5] = {138, 174, 183, 192, 201};
        for (int l = 0; l < 5; l++)
            for (int k = 0; k < 9; k++)
                v[msg_base[l] + k] = {s16(100 * (k % 5)), s16(448 + 14 * (k / 5)), s16(100 * (k % 5) + 96),
                                      s16(460 + 14 * (k / 5)), 0, l == 0 ? msg[k] : nullptr};
        v[148] = {0, 476, 40, 488, 0, "YES"};
        v[149] = {48, 476, 88, 488, 0, "NO"};
        v[150] = {96, 476, 216, 488, 0, "SORTIE?"};
        v[151] = {224, 476, 300, 488, 0, "WEAPONS"};
        for (int k = 0; k < 19; k++)
            v[152 + k] = {s16(48 * (k % 10)), s16(444 + 14 * (k / 10)), s16(48 * (k % 10) + 44), s16(456 + 14 * (k / 10)),
                          1, ""};   // the weapon names (the builder names them)
        v[171] = {0, 32, 128, 96, 3, "STAGE"};   // the stage picture's middle rows
        v[172] = {180, 320, 188, 328, 0, ""};
        v[173] = {196, 320, 212, 332, 0, "!"};
    }
};
constexpr UvTable kUv;

struct PosTable {
    Pos v[kPositions]{};
    constexpr PosTable() {
        ocock_cells::header_positions(v);
        v[15] = {316, 206, 328, 218};   // page arrows
        v[16] = {620, 206, 632, 218};
        v[17] = {340, 206, 376, 218};   // "page", "/", "of"
        v[18] = {420, 206, 432, 218};
        v[19] = {480, 206, 500, 218};
        v[20] = {388, 206, 400, 218};   // page digits: current tens, units, last tens, units
        v[21] = {402, 206, 414, 218};
        v[22] = {440, 206, 452, 218};
        v[23] = {454, 206, 466, 218};
        for (int k = 0; k < 9; k++) v[24 + k] = {20, 50 + 16 * k, 88, 62 + 16 * k};   // pilot labels
        for (int k = 0; k < 3; k++) v[33 + k] = {20, 110 + 40 * k, 80, 122 + 40 * k};   // sortie labels
        v[36] = {330, 48, 430, 62};     // a row's unit name (row offset added)
        v[37] = {316, 48, 328, 60};     // the chosen mark
        for (int k = 0; k < 4; k++) v[38 + k] = {436 + 8 * k, 50, 442 + 8 * k, 56};   // level pips
        v[42] = {600, 48, 616, 60};     // damaged
        v[43] = {330, 48, 430, 62};     // the no-unit entry
        v[44] = {500, 30, 516, 46};     // sort key: button, label (English)
        v[45] = {520, 32, 580, 44};
        for (int k = 0; k < 5; k++) v[46 + k] = {584, 32, 636, 44};   // key names
        for (int k = 0; k < 9; k++) v[51 + k] = {220 + 110 * (k % 2), 100 + 14 * (k / 2), 316 + 110 * (k % 2), 112 + 14 * (k / 2)};
        v[51 + 8] = {270, 108, 370, 120};   // the greeting alone
        v[61] = {300, 127, 340, 137};   // yes, no, the question
        v[62] = {300, 141, 340, 151};
        v[63] = {260, 110, 380, 122};
        v[64] = {400, 104, 476, 116};   // weapon window title and items
        for (int k = 0; k < 5; k++) v[65 + k] = {420, 122 + 12 * k, 464, 132 + 12 * k};
        for (int t = 0; t < 2; t++)
            for (int i = 0; i < 4; i++) v[70 + 4 * t + i] = {110 + 14 * i, 66 + 32 * t, 122 + 14 * i, 82 + 32 * t};
        for (int t = 0; t < 2; t++)
            for (int i = 0; i < 5; i++) {
                const int x = 110 + 14 * i + (i >= 3 ? 6 : 0);
                v[78 + 5 * t + i] = i < 3 ? Pos{x, 130 + 32 * t, x + 12, 146 + 32 * t}
                                          : Pos{x, 134 + 32 * t, x + 10, 146 + 32 * t};
            }
        v[88] = {150, 186, 278, 218};   // the stage picture
        v[89] = {84, 112, 184, 126};    // slot names, right of the slot labels
        v[90] = {84, 152, 184, 166};
        v[91] = {120, 128, 136, 140};   // slot damage icons
        v[92] = {120, 168, 136, 180};
        for (int s = 0; s < 2; s++)
            for (int i = 0; i < 4; i++) v[93 + 4 * s + i] = {30 + 8 * i, 130 + 40 * s, 36 + 8 * i, 136 + 40 * s};
        for (int l = 1; l < 5; l++) {
            constexpr int base[5] = {44, 101, 103, 105, 107};
            v[base[l]] = v[44];
            v[base[l] + 1] = v[45];
        }
        constexpr int msg_base[5] = {51, 109, 118, 127, 136};
        for (int l = 1; l < 5; l++)
            for (int k = 0; k < 9; k++) v[msg_base[l] + k] = v[51 + k];
    }
};
constexpr PosTable kPos;

struct StripTable {
    s32 v[kStrips][2]{};
    constexpr void quad(int at, int x0, int y0, int x1, int y1) { ocock_cells::quad(v, at, x0, y0, x1, y1); }
    constexpr void band(int at, int x0, int xa, int xb, int x1, int y0, int y1) {
        ocock_cells::band(v, at, x0, xa, xb, x1, y0, y1);
    }
    constexpr void six(int at, int x0, int xa, int x1, int y0, int y1) {
        v[at][0] = x0, v[at][1] = y0, v[at + 1][0] = x0, v[at + 1][1] = y1;
        v[at + 2][0] = xa, v[at + 2][1] = y0, v[at + 3][0] = xa, v[at + 3][1] = y1;
        v[at + 4][0] = x1, v[at + 4][1] = y0, v[at + 5][0] = x1, v[at + 5][1] = y1;
    }
    constexpr StripTable() {
        band(0, 0, 120, 520, 640, 8, 28);     // header band
        quad(8, 18, 11, 266, 25);
        quad(12, 374, 11, 622, 25);
        quad(16, 12, 104, 290, 142);          // sortie slot panels
        quad(20, 12, 144, 290, 182);
        quad(24, 12, 104, 290, 142);          // (no second unit)
        quad(28, 12, 104, 290, 142);
        quad(32, 12, 44, 290, 200);           // pilot record panel
        six(36, 0, 200, 300, 0, 36);          // step band
        six(42, 0, 200, 300, 0, 20);
        quad(48, 312, 44, 640, 46);           // cursor box edges (upper, lower)
        quad(52, 312, 46, 640, 47);
        six(56, 312, 464, 640, 44, 65);       // cursor glow
        band(62, 0, 120, 520, 640, 0, 1);     // message bands
        band(70, 0, 120, 520, 640, 96, 132);
        quad(78, 242, 104, 398, 156);         // start question panel
        band(82, 250, 290, 350, 390, 0, 1);   // its brackets
        band(90, 250, 290, 350, 390, 126, 136);   // its bar
        for (int g = 0; g < 4; g++) quad(98 + 4 * g, 396, 100, 580, 144 + 12 * g);   // weapon panels, n = 2..5
        band(114, 400, 430, 450, 480, 0, 1);  // weapon brackets
        band(122, 400, 430, 450, 480, 121, 131);   // weapon bar
    }
};
constexpr StripTable kStrip;

struct WakuTable {
    s32 pos[kWakuPos][2]{};
    s16 wh[kWakuWh][2]{};
    constexpr void frame(int p, int s, int x, int y, int w, int h) { ocock_cells::frame(pos, wh, p, s, x, y, w, h); }
    constexpr WakuTable() {
        frame(0, 0, 16, 10, 252, 16);
        frame(4, 4, 372, 10, 252, 16);
        frame(8, 8, 10, 102, 282, 42);      // sortie slot frames
        frame(12, 12, 10, 142, 282, 42);
        frame(16, 16, 10, 102, 282, 42);
        frame(20, 20, 10, 142, 282, 42);
        frame(24, 24, 10, 42, 282, 160);    // pilot record
        for (int k = 0; k < 5; k++) pos[28 + k][0] = 14, pos[28 + k][1] = 64 + 28 * k;   // separators
        wh[28][0] = 274, wh[28][1] = 1;
        pos[33][0] = 14, pos[33][1] = 142;
        pos[34][0] = 14, pos[34][1] = 182;
        frame(35, 29, 240, 102, 160, 56);   // start question
        // The weapon frames, n = 2 to 5 items: wide enough for the window's
        // separator line, (398, 119) 179 pixels long, and deep enough for the
        // last item's highlight (item i at y 121 + 12 i to 132 + 12 i).
        for (int g = 0; g < 4; g++) frame(39 + 4 * g, 33 + 4 * g, 394, 98, 188, 48 + 12 * g);
    }
};
constexpr WakuTable kWaku;

// ---- the sortie panel's unit pictures ----
// Garage texture 7 + t (t the unit type, 21 for type 33), 128 x 128: the
// large model's body cell over the upper three quarters and the weapon
// models' cells below it, 32 x 16, four to a row, in the order of the
// type's weapon entries.
constexpr int kKxTexW = 128, kKxTexH = 128;
constexpr int kKxModels = 22, kWpModels = 20;
constexpr Uv kKxBodyUv = {0, 0, 128, 96, 0, nullptr};
// The unit type each weapon entry belongs to (entry 0 is not drawn).
constexpr s8 kWpOwner[kWpModels] = {0, 0, 0, 0, 0, 3, 3, 4, 4, 4, 4, 5, 5, 19, 19, 19, 19, 19, 20, 20};
// The first weapon entry of a unit type, -1 for a type without weapon models.
constexpr s32 wp_first(s32 t) {
    return t == 0 ? 1 : t == 3 ? 5 : t == 4 ? 7 : t == 5 ? 11 : t == 19 ? 13 : t == 20 ? 18 : -1;
}
// The entries of a type's family: first to first + count - 1.
constexpr s32 wp_count(s32 t) {
    s32 n = 0;
    for (s32 e = 1; e < kWpModels; e++) n += kWpOwner[e] == t ? 1 : 0;
    return n;
}
constexpr Uv wp_uv(s32 entry) {
    const s32 first = wp_first(kWpOwner[entry]);
    const s32 i = entry > first && first >= 0 ? entry - first : 0;
    return {s16(32 * (i % 4)), s16(96 + 16 * (i / 4)), s16(32 * (i % 4) + 32), s16(112 + 16 * (i / 4)), 0, nullptr};
}
// Small unit picture 29 + p, 128 x 128: a name plate over (0, 0)-(128, 16)
// and the picture drawn in the panel over (0, 16)-(128, 128), at
// (147, 96)-(275, 152) for slot 0 and 40 pixels lower for slot 1: the two
// overlap by 16 pixels and the slot frames (kWaku 8 and 12) hold 40 pixels
// each, so the test disc's figure takes only the texels that show inside
// its slot's frame, rows 32 to 104 (pixels 104 to 140), and the columns
// right of the slot's name (pixels 187 to 267); the rest is clear.
constexpr int kMiniW = 128, kMiniH = 128, kMiniPictures = 36;
struct MiniCell {
    int u0, v0, u1, v1;   // end exclusive
};
constexpr MiniCell kMiniFigure = {40, 32, 120, 104};
// The small picture of a unit type (21 for type 33) and weapon set
// (3: the variant loadout): type 0 has one per set, type 4 one more for
// its variant; every picture number is below kMiniPictures.
// Two bytes an entry, the picture number first.
struct MiniTable {
    u8 v[kKxModels][5][2]{};
    constexpr MiniTable() {
        for (int t = 0; t < kKxModels; t++)
            for (int w = 0; w < 5; w++) v[t][w][0] = u8(t == 0 ? (w < 4 ? w : 0) : 3 + t);
        v[4][3][0] = 25;
    }
};
inline constexpr MiniTable kMini;
inline constexpr const u8 (&kx_model_no)[kKxModels][5][2] = kMini.v;
constexpr bool mini_numbers_in_range() {
    for (int t = 0; t < kKxModels; t++)
        for (int w = 0; w < 5; w++)
            if (kMini.v[t][w][0] >= kMiniPictures) return false;
    return true;
}
static_assert(mini_numbers_in_range(), "a small picture number past the packs' small pictures");

}  // namespace ocock1_layout
