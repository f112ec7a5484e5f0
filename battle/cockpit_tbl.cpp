// The cockpit HUD's compiled layout: slots, sprites, frames, plates, colours,
// glyph cells and texts. The positions are this program's own artwork; the
// slots, sprites, frames and plates the elements name are all placed.
#include "battle/cockpit_tbl.h"
#include "frontend/result_layout.h"

namespace {

// Packs red into the lowest byte and alpha into the highest, so rgba(0x80, 0x14, 0x14) gives
// 0x80141480. Nothing masks the arguments: a channel above 0xff would spill into the next one.
constexpr u32 rgba(u32 r, u32 g, u32 b, u32 a = 0x80) { return r | g << 8 | b << 16 | a << 24; }

// ---- slots ---------------------------------------------------------------------------------

struct Rect {
    // In the frames both corners belong to the rectangle, so tile_of takes the width as x1 - x0 +
    // 1.
    s16 x0, y0, x1, y1;
};

struct SlotTable {
    // Indexed by slot, corner and component. put fills corner 0 (top left) and corner 1 (bottom
    // right); corners 2 and 3 stay zero.
    s32 v[kCockSlots][4][4];
};

// The corners are inclusive, and a later call for the same slot replaces the earlier one.
// make_slots relies on this to lay the real places over its centre cells.
constexpr void put(SlotTable& t, int slot, int x0, int y0, int x1, int y1) {
    t.v[slot][0][0] = x0;
    t.v[slot][0][1] = y0;
    t.v[slot][1][0] = x1;
    t.v[slot][1][1] = y1;
}

// A row of n cells of width w (gap g) from x, y with height h.
constexpr void row(SlotTable& t, int first, int n, int x, int y, int w, int h, int g = 1) {
    // Cells advance by w + g and end one pixel before the gap. For row(t, 0, 3, 395, 17, 16, 14)
    // the three cells span x 395 to 410, 412 to 427 and 429 to 444, with y from 17 to 30.
    for (int i = 0; i < n; i++) put(t, first + i, x + i * (w + g), y, x + i * (w + g) + w - 1, y + h - 1);
}

// Where each of the 28 faces sits: the faces up to 8 (the pilots') in the
// lower left window, the others (the operators') below the radar.
constexpr int face_x(int f) { return f <= 8 ? 20 : 556; }
constexpr int face_y(int f) { return f <= 8 ? 104 : 80; }

// The slot numbers are the interface: elements find their rectangles by index, so a place may move
// but its number must not. The centre cells have to be written first because the later calls
// overwrite them; a slot that no later call names, such as 93, keeps its centre cell.
constexpr SlotTable make_slots() {
    SlotTable t{};
    // Every slot first a small cell at the centre (no element draws these).
    for (int s = 0; s < kCockSlots; s++) put(t, s, 316, 108, 323, 115);
    // One-screen timer: three large digits, two small ones, marks, no-limit sign.
    row(t, 0, 3, 395, 17, 16, 14);
    put(t, 3, 458, 20, 468, 30);
    put(t, 4, 470, 20, 480, 30);
    put(t, 5, 350, 19, 388, 29);
    put(t, 6, 447, 22, 455, 30);
    put(t, 7, 484, 20, 498, 30);
    put(t, 8, 350, 19, 388, 29);
    put(t, 9, 400, 17, 498, 30);
    // Split-screen timer at the top centre.
    row(t, 10, 3, 279, 4, 8, 10);
    // Slots 13 and 14 cover x 311 to 317 and 319 to 325, which just fits between the marks in
    // slots 16 (ending at 310) and 17 (starting at 327). Widening the digits means moving the
    // marks too.
    row(t, 13, 2, 311, 6, 7, 8);
    put(t, 15, 250, 4, 276, 13);
    put(t, 16, 306, 4, 310, 13);
    put(t, 17, 327, 4, 333, 13);
    put(t, 18, 279, 4, 299, 13);
    put(t, 19, 302, 4, 370, 13);
    // Own vital: with a sub weapon above the two weapon lines, without it on the
    // main weapon's line.
    for (int b = 0; b < 2; b++) {
        // Eight slots a variant: 20 to 27 with a sub weapon at y 150, 28 to 35 without one at y
        // 170. Within each come three large digits, three small ones, the label at + 6 and the
        // separator at + 7, which lies between the two digit groups.
        const int base = 20 + 8 * b, y = b ? 170 : 150;
        row(t, base, 3, 560, y, 8, 10);
        row(t, base + 3, 3, 594, y + 2, 7, 8);
        put(t, base + 6, 530, y, 552, y + 9);
        put(t, base + 7, 587, y, 592, y + 9);
    }
    // Split vital: per player, with and without a sub weapon.
    for (int p = 0; p < 2; p++)
        for (int b = 0; b < 2; b++) {
            // The variant steps the base by 8 and the player by 4: 36 and 40 with a sub weapon, 44
            // and 48 without. Slot base + 3 is the label to the left of the digits.
            const int base = (b ? 44 : 36) + 4 * p, x = p ? 540 : 60, y = b ? 172 : 152;
            row(t, base, 3, x, y, 8, 10);
            put(t, base + 3, x - 30, y, x - 8, y + 9);
        }
    // Weapon lines: label, icon, three digits; y 170 (main of two) and 191.
    for (int b = 0; b < 2; b++)
        for (int i = 0; i < 2 - b; i++) {
            // With two weapons the lines take slots 52 to 56 at y 170 and 57 to 61 at y 191. With
            // one weapon the inner loop runs once and fills 62 to 66 at y 191, so a single weapon
            // sits on the lower line.
            const int base = (b ? 62 : 52) + 5 * i, y = (b ? 191 : 170) + 21 * i;
            put(t, base, 500, y, 536, y + 8);
            put(t, base + 1, 542, y - 4, 582, y + 10);
            row(t, base + 2, 3, 590, y, 8, 8);
        }
    // Split weapon lines: per player, per weapon an icon and three digits
    // (x to x + 25) over the ammunition bar at x; the icon, 24 wide, on the
    // screen's inner side of the digits, 11 pixels from them: right of
    // player 0's (x 63 to 87), left of player 1's (x 543 to 567).
    for (int p = 0; p < 2; p++) {
        const int x = p ? 579 : 27, icon = p ? x - 36 : x + 36;
        for (int i = 0; i < 2; i++) {
            // Player 0 gets slots 67 to 74 and player 1 slots 75 to 82, four for each weapon. The
            // lines are at y 184 and 198; type13_pos1 places its entries 9 pixels below these
            // values, so the two must move together.
            const int base = 67 + 8 * p + 4 * i, y = 184 + 14 * i;
            put(t, base, icon, y - 2, icon + 24, y + 8);
            row(t, base + 1, 3, x, y, 8, 8);
        }
        // A further set of four slots for each player, 83 to 86 and 87 to 90, with the same
        // geometry as the lower of the two lines above (184 + 14 = 198).
        const int base = 83 + 4 * p, y = 198;
        put(t, base, icon, y - 2, icon + 24, y + 8);
        row(t, base + 1, 3, x, y, 8, 8);
    }
    // Boost labels.
    put(t, 91, 230, 203, 276, 211);
    put(t, 92, 70, 203, 116, 211);
    // Team gauges: side labels (the own side's set), emblem, side words.
    for (int s = 0; s < 2; s++) {
        // The coordinates don't depend on s: slots 94 to 97 and 98 to 101 are two label sets for
        // the same place, so drawing both would overlay them.
        put(t, 94 + 4 * s, 51, 6, 59, 15);
        put(t, 95 + 4 * s, 63, 6, 103, 15);
        put(t, 96 + 4 * s, 107, 6, 147, 15);
        put(t, 97 + 4 * s, 151, 6, 201, 15);
    }
    put(t, 106, 20, 12, 44, 36);
    for (int l = 0; l < 2; l++)
        for (int s = 0; s < 2; s++) {
            // Again alternatives for one place: l picks slots 264 to 267 or 268 to 271, s picks a
            // pair within them, and the rectangles are the same throughout. The two words of a
            // pair stand one above the other.
            put(t, 264 + 4 * l + 2 * s, 312, 15, 342, 23);
            put(t, 265 + 4 * l + 2 * s, 312, 25, 346, 33);
        }
    // Split team gauges: labels of both sides over the two bars, player tags.
    for (int l = 0; l < 2; l++) {
        // Two label sets, slots 107 to 114 and 272 to 279, share the same places. Here s does move
        // the labels, from x 20 for the left bar to x 520 for the right one.
        const int P = l ? 272 : 107;
        for (int s = 0; s < 2; s++) {
            const int x = s ? 520 : 20;
            put(t, P + 4 * s, x, 28, x + 8, 36);
            put(t, P + 1 + 4 * s, x + 10, 28, x + 40, 36);
            put(t, P + 2 + 4 * s, x + 42, 28, x + 72, 36);
            put(t, P + 3 + 4 * s, x + 74, 28, x + 110, 36);
        }
    }
    put(t, 115, 20, 38, 38, 46);
    put(t, 116, 600, 38, 618, 46);
    // Campaign gauges: labels.
    for (int l = 0; l < 2; l++) {
        // Slots 117 to 124 and 280 to 287 form four groups of four labels, all in the same four
        // places.
        const int L = l ? 280 : 117;
        for (int f = 0; f < 2; f++) {
            put(t, L + 4 * f, 51, 6, 59, 15);
            put(t, L + 1 + 4 * f, 63, 6, 93, 15);
            put(t, L + 2 + 4 * f, 97, 6, 147, 15);
            put(t, L + 3 + 4 * f, 151, 6, 191, 15);
        }
    }
    // Empty-weapon warnings: icon and the two words per weapon.
    for (int i = 0; i < 2; i++) {
        const int y = 118 + 20 * i;
        put(t, 134 + 3 * i, 250, y - 2, 290, y + 12);
        // The two words share their left and top edges, and the second is ten pixels wider. They
        // are alternatives, not neighbours.
        put(t, 135 + 3 * i, 296, y, 356, y + 10);
        put(t, 136 + 3 * i, 296, y, 366, y + 10);
    }
    // Slots 140 to 145 exist once for both players, unlike the split weapon lines above. The
    // places must therefore still fit on the screen after the shift by 320: x 90 to 206 becomes
    // 410 to 526.
    for (int i = 0; i < 2; i++) {   // split: player 0's places (player 1 moved by 320)
        const int y = 118 + 20 * i;
        put(t, 140 + 3 * i, 90, y - 2, 130, y + 12);
        put(t, 141 + 3 * i, 136, y, 196, y + 10);
        put(t, 142 + 3 * i, 136, y, 206, y + 10);
    }
    put(t, 146, 20, 158, 60, 167);                   // information header
    put(t, 147, 264, 80, 376, 91);                   // area warning
    put(t, 148, 264, 94, 376, 105);
    put(t, 149, 104, 80, 216, 91);                   // split area warning
    put(t, 150, 104, 94, 216, 105);
    put(t, 151, 170, 108, 240, 117);                 // warning labels: left, right, below, above
    put(t, 152, 400, 108, 470, 117);
    put(t, 153, 285, 150, 355, 159);
    put(t, 154, 285, 58, 355, 67);
    put(t, 155, 20, 44, 78, 53);                     // tactic
    put(t, 156, 82, 44, 110, 53);
    put(t, 157, 20, 44, 78, 53);
    put(t, 158, 82, 44, 110, 53);
    put(t, 257, 114, 44, 184, 53);
    put(t, 258, 114, 44, 184, 53);
    put(t, 259, 285, 181, 355, 191);
    for (int p = 0; p < 2; p++) {                     // split tactic, per player
        const int x = p ? 420 : 20;
        put(t, 288 + 3 * p, x, 50, x + 58, 59);
        put(t, 289 + 3 * p, x + 62, 50, x + 90, 59);
        put(t, 290 + 3 * p, x + 94, 50, x + 164, 59);
    }
    put(t, 159, 270, 190, 370, 201);                 // watch label
    put(t, 160, 522, 4, 568, 12);                    // radar label and disc
    // The disc is drawn in two halves that must meet without a gap or an overlap: the left one
    // ends at x 570 and the right one starts at 571. The split radars below follow the same rule,
    // at 52 and 53 and at 588 and 589.
    put(t, 161, 520, 14, 570, 62);
    put(t, 162, 571, 14, 622, 62);
    put(t, 163, 20, 46, 60, 54);                     // split radars (centres x 52 and 588, y 72)
    put(t, 164, 556, 46, 596, 54);
    put(t, 165, 19, 57, 52, 87);
    put(t, 166, 53, 57, 85, 87);
    put(t, 167, 555, 57, 588, 87);
    put(t, 168, 589, 57, 621, 87);
    put(t, 133, 2, 15, 18, 24);                       // target panel: the side mark before each row
    for (int f = 0; f < 28; f++) {                    // faces and their mouths
        const int x = face_x(f), y = face_y(f);
        // Three slots a face, from 169 to 252: the face, then two mouth slots on one rectangle
        // inside it. Face 8 uses slot 193 at (20, 104), face 9 slot 196 at (556, 80).
        put(t, 169 + 3 * f, x, y, x + 63, y + 35);
        put(t, 170 + 3 * f, x + 24, y + 27, x + 43, y + 32);
        put(t, 171 + 3 * f, x + 24, y + 27, x + 43, y + 32);
    }
    for (int s = 0; s < kCockSlots; s++) t.v[s][0][2] = t.v[s][1][2] = 0;
    return t;
}

// Built during compilation, where an index outside the array is an error. A wrong slot number in
// make_slots therefore stops the build instead of overwriting other data.
constexpr SlotTable kSlots = make_slots();

// ---- frames ------------------------------------------------------------------------------

struct FrameDef {
    Rect r;
    // Tile 0 is the top edge, 1 the bottom, 2 the left and 3 the right; higher numbers are
    // dividers. A count of 1 means a single horizontal line instead.
    int tiles;
};

// The frames by row: an outline (four edge tiles), inner dividers for the
// rows with more tiles, one underline for the one-tile rows.
constexpr FrameDef frame_def(int row) {
    // A row number is the frame's identity for the elements, so the order of the cases is free but
    // the numbers are not. Several rows may return the same rectangle; make_frames then stores its
    // tiles once.
    switch (row) {
        case 0: return {{390, 14, 502, 33}, 4};
        case 1: return {{496, 147, 620, 163}, 4};
        case 2: return {{496, 167, 620, 183}, 4};
        case 3: return {{496, 166, 620, 184}, 4};
        case 4: return {{496, 187, 620, 205}, 4};
        case 5: return {{226, 200, 364, 214}, 4};
        // Six tiles are four edges and two dividers. With a width of 335 split in three, the
        // dividers land at x 16 + 111 = 127 and 16 + 223 = 239.
        case 6: return {{16, 4, 350, 42}, 6};
        case 7: return {{246, 114, 370, 132}, 4};
        case 8: return {{246, 134, 370, 152}, 4};
        case 9: return {{260, 77, 380, 108}, 4};
        case 10: return {{262, 92, 378, 106}, 4};
        case 11: return {{166, 106, 244, 119}, 4};
        case 12: return {{396, 106, 474, 119}, 4};
        case 13: return {{281, 148, 359, 161}, 4};
        case 14: return {{281, 56, 359, 69}, 4};
        case 15: return {{516, 2, 626, 66}, 4};
        case 16: case 17: return {{16, 42, 188, 56}, 4};
        case 18: return {{24, 149, 90, 164}, 4};
        case 19: return {{24, 169, 90, 184}, 4};
        case 20: return {{504, 149, 570, 164}, 4};
        case 21: return {{504, 169, 570, 184}, 4};
        case 27: return {{100, 77, 220, 108}, 4};
        case 28: return {{102, 92, 218, 106}, 4};
        case 29: return {{86, 114, 210, 132}, 4};
        case 30: return {{86, 134, 210, 152}, 4};
        case 32: return {{16, 4, 350, 40}, 4};
        case 34: return {{16, 12, 152, 31}, 4};      // target panel: the unit to protect
        case 35: return {{16, 12, 158, 28}, 4};      // target panel: a count of targets
        case 36: return {{16, 12, 192, 28}, 4};      // target panel: a count of escapes
        case 33: return {{16, 4, 300, 40}, 4};
        case 37: return {{16, 44, 88, 90}, 4};
        case 38: return {{552, 44, 624, 90}, 4};
        case 43: return {{16, 14, 624, 48}, 4};
        case 44: return {{40, 32, 200, 46}, 4};
        case 45: return {{440, 32, 600, 46}, 4};
        case 46: return {{281, 56, 359, 69}, 4};
        case 47: case 52: case 57: case 62: case 67: return {{16, 212, 176, 212}, 1};
        case 72: case 73: case 79: case 80: return {{200, 200, 440, 200}, 1};
        case 74: return {{200, 40, 440, 180}, 17};
        case 75: return {{200, 40, 440, 180}, 18};
        case 77: case 78: return {{200, 40, 440, 180}, 7};
        case 81: return {{200, 40, 440, 180}, 14};
        case 82: return {{200, 40, 440, 180}, 12};
        case 83: return {{200, 40, 440, 180}, 13};
        case 84: return {{200, 40, 440, 180}, 11};
        case 85: return {{200, 40, 440, 180}, 19};
        default:
            if (row >= 48 && row <= 71) {
                // Rows 47 to 71 come in groups of five. The first of a group (c = 0) is the
                // underline handled above; the other four are boxes that grow upwards by ten
                // pixels with the bottom fixed at 212. Row 48 starts at y 198, row 51 at y 168.
                const int c = (row - 47) % 5;
                return {{16, s16(198 - 10 * (c - 1)), 176, 212}, 4};
            }
            // Rows without a case still get a valid four-tile box, so their entries in the
            // parameter table point at real tiles.
            return {{200, 40, 440, 180}, 4};
    }
}

struct FrameTable {
    // For each frame: the first row in pos, the first row in wh, and the tile count. The two
    // starts are separate because positions and sizes are shared independently.
    s16 param[86][3];
    s32 pos[376][4];
    s16 wh[264][2];
    // Rows used so far in pos and wh. They are the append points while the table is built, and the
    // static_assert checks them afterwards.
    int npos, nwh;
};

constexpr void tile_of(const FrameDef& d, int i, s32 p[4], s16 wh[2]) {
    const int x0 = d.r.x0, y0 = d.r.y0, x1 = d.r.x1, y1 = d.r.y1;
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    p[2] = p[3] = 0;
    // An underline takes its position from x0 and y0 alone; y1 plays no part.
    if (d.tiles == 1) {
        p[0] = x0, p[1] = y0, wh[0] = s16(w), wh[1] = 1;
        return;
    }
    switch (i) {
        case 0: p[0] = x0, p[1] = y0, wh[0] = s16(w), wh[1] = 1; return;
        case 1: p[0] = x0, p[1] = y1, wh[0] = s16(w), wh[1] = 1; return;
        case 2: p[0] = x0, p[1] = y0, wh[0] = 1, wh[1] = s16(h); return;
        case 3: p[0] = x1, p[1] = y0, wh[0] = 1, wh[1] = s16(h); return;
        default: {   // dividers, evenly spaced
            // n is the number of columns, one more than the number of dividers, and k runs from 1
            // to n - 1. Multiplying before dividing keeps the rounding error below one pixel,
            // where a rounded column width would add up its error across the frame.
            const int k = i - 3, n = d.tiles - 3;
            p[0] = x0 + w * k / n, p[1] = y0, wh[0] = 1, wh[1] = s16(h);
            return;
        }
    }
}

// Looks for n consecutive rows equal to run among the first used rows and returns the start of the
// first match, or -1. A match may begin inside one frame's tiles and end in another's, since only
// the contents count. The rows after used are still zero and must not be searched.
template <class T, int N, int W>
constexpr int find_run(const T (&table)[N][W], int used, const T (*run)[W], int n) {
    for (int s = 0; s + n <= used; s++) {
        bool same = true;
        for (int i = 0; i < n && same; i++)
            for (int c = 0; c < W; c++)
                if (table[s + i][c] != run[i][c]) same = false;
        if (same) return s;
    }
    return -1;
}

constexpr FrameTable make_frames() {
    FrameTable t{};
    // The runs are stored in row order and reused, so changing one frame can shift the start
    // indices of later ones. Readers must go through param and not keep fixed indices into pos or
    // wh.
    for (int row = 0; row < 86; row++) {
        FrameDef d = frame_def(row);
        // Room for 20 tiles a frame. frame_def asks for at most 19, and a larger count from
        // result_layout would fail during compilation.
        s32 p[20][4] = {};
        s16 wh[20][2] = {};
        // Frames 72 to 85 are the result overlays' rules.
        const bool rules = row >= 72 && row <= 85;
        // For these rows both the count and the tiles come from result_layout, which replaces what
        // frame_def returned. To change how they look, change result_layout.
        if (rules) d.tiles = result_layout::rule_count(row);
        for (int i = 0; i < d.tiles; i++) {
            if (!rules) {
                tile_of(d, i, p[i], wh[i]);
                continue;
            }
            result_layout::Tile r{};
            result_layout::rule_tile(row, i, r);
            p[i][0] = r.x, p[i][1] = r.y, wh[i][0] = r.w, wh[i][1] = r.h;
        }
        // Positions and sizes are searched separately. Rows 7 and 8 are both 125 by 19 but 20
        // pixels apart, so they need two position runs and share one size run.
        int at = find_run(t.pos, t.npos, p, d.tiles);
        if (at < 0) {
            at = t.npos;
            for (int i = 0; i < d.tiles; i++)
                for (int c = 0; c < 4; c++) t.pos[t.npos + i][c] = p[i][c];
            t.npos += d.tiles;
        }
        int aw = find_run(t.wh, t.nwh, wh, d.tiles);
        if (aw < 0) {
            aw = t.nwh;
            for (int i = 0; i < d.tiles; i++)
                for (int c = 0; c < 2; c++) t.wh[t.nwh + i][c] = wh[i][c];
            t.nwh += d.tiles;
        }
        t.param[row][0] = s16(at);
        t.param[row][1] = s16(aw);
        t.param[row][2] = s16(d.tiles);
    }
    return t;
}

constexpr FrameTable kFrames = make_frames();
// These limits are repeated in FrameTable, in the header's declarations and in the references
// below. Raising one means raising them all.
static_assert(kFrames.npos <= 376 && kFrames.nwh <= 264, "frame tables overflow");

// ---- plates ------------------------------------------------------------------------------

struct PlateTable {
    // For each row an index into pos and an index into wh, so plates of one size can share it.
    s16 ofs[52][2];
    s32 pos[26][4];
    s16 wh[12][2];
};

constexpr PlateTable make_plates() {
    PlateTable t{};
    // Sizes and places of the solid plates.
    const s16 sizes[12][2] = {{112, 19}, {124, 16}, {124, 18}, {334, 38}, {172, 14}, {66, 15},
                              {120, 31}, {124, 18}, {64, 12}, {135, 18}, {141, 15}, {175, 15}};
    // The plates start one pixel inside their frames. Row 0 belongs to frame 0, (390, 14) to (502,
    // 33): its place is (391, 15) and its size 112 by 19.
    const s32 places[][2] = {{391, 15}, {497, 148}, {497, 168}, {497, 167}, {497, 188}, {17, 5}, {17, 43}, {17, 43},
                             {25, 150}, {25, 170}, {505, 150}, {505, 170}, {101, 78}, {103, 93}};
    // Picks the size for each of the first 14 rows; rows 1 and 2, for example, both use size 1,
    // 124 by 16.
    const int size_of[14] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 5, 5, 6, 6};
    for (int i = 0; i < 12; i++) t.wh[i][0] = sizes[i][0], t.wh[i][1] = sizes[i][1];
    for (int i = 0; i < 14; i++) t.pos[i][0] = places[i][0], t.pos[i][1] = places[i][1];
    for (int i = 14; i < 26; i++) t.pos[i][0] = 288, t.pos[i][1] = 104;
    for (int r = 0; r < 52; r++) {
        // Rows from 14 on share place 14, (288, 104), and size 8, 64 by 12. This gives them valid
        // indices before the loop below redirects three of them.
        t.ofs[r][0] = s16(r < 14 ? r : 14);
        t.ofs[r][1] = s16(r < 14 ? size_of[r] : 8);
    }
    // The target panel's plates (rows 23 to 25) behind its rows.
    for (int r = 23; r <= 25; r++) {
        // Has to run after the loops above, whose values it replaces. Rows 23 to 25 take places 15
        // to 17, all at (17, 13), and sizes 9 to 11. These follow frames 34 to 36, so a panel
        // frame and its plate must be resized together.
        t.pos[r - 8][0] = 17, t.pos[r - 8][1] = 13;
        t.ofs[r][0] = s16(r - 8);
        t.ofs[r][1] = s16(r - 14);
    }
    return t;
}

constexpr PlateTable kPlates = make_plates();

// The shaded plates: strips of eight vertices (four columns of two), fading at
// both ends; rows that no element draws share row 0's vertices.
struct ShadeTable {
    // The first vertex of the strip in pos and the number of vertices, which is always 8.
    s16 ofs[41][2];
    s32 pos[232][4];
};

// Each listed rectangle must stay in step with its frame, one pixel inside on every side: frame 7,
// (246, 114) to (370, 132), gives row 0's (247, 115) to (369, 131).
constexpr Rect shade_rect(int row) {
    switch (row) {
        case 0: return {247, 115, 369, 131};
        case 1: return {247, 135, 369, 151};
        case 2: return {261, 78, 379, 107};
        case 3: return {263, 93, 377, 105};
        case 4: return {167, 107, 243, 118};
        case 5: return {397, 107, 473, 118};
        case 6: return {282, 149, 358, 160};
        case 7: return {282, 57, 358, 68};
        case 12: return {101, 78, 219, 107};
        case 13: return {103, 93, 217, 105};
        case 16: return {87, 115, 209, 131};
        case 17: return {87, 135, 209, 151};
        case 20: return {282, 57, 358, 68};
        default:
            if (row > 20) {
                // Rows from 21 on repeat four heights, with the top at 199, 189, 179 and 169 and
                // the bottom fixed at 211. They fit inside the boxes of frames 48 to 51.
                const int c = (row - 21) % 4 + 1;
                return {17, s16(199 - 10 * (c - 1)), 175, 211};
            }
            return {247, 115, 369, 131};
    }
}

// Names the rows that get vertices of their own: 17 rows, or 136 vertices. The others borrow an
// earlier row's strip, so a row given a new rectangle in shade_rect must be listed here too.
constexpr bool shade_own(int row) {
    return row <= 7 || row == 12 || row == 13 || row == 16 || row == 17 || (row >= 20 && row <= 24);
}

constexpr ShadeTable make_shades() {
    ShadeTable t{};
    int next = 0;
    for (int row = 0; row < 41; row++) {
        if (!shade_own(row)) {
            // Rows from 25 on reuse rows 21 to 24 in turn: 25 takes 21, 40 takes 24. The source
            // row is always lower than the current one, so its offset is already set when it is
            // copied.
            const int same = row > 24 ? 21 + (row - 21) % 4 : 0;
            t.ofs[row][0] = t.ofs[same][0];
            t.ofs[row][1] = 8;
            continue;
        }
        const Rect r = shade_rect(row);
        const int w = r.x1 - r.x0;
        // The fades cover the outer eighths. For row 0 the width is 122 and 122 / 8 is 15, which
        // puts the columns at x 247, 262, 354 and 369.
        const int xs[4] = {r.x0, r.x0 + w / 8, r.x1 - w / 8, r.x1};
        t.ofs[row][0] = s16(next);
        t.ofs[row][1] = 8;
        for (int c = 0; c < 4; c++) {
            // Each column stores its top vertex, then its bottom one. back1_col lists its colours
            // in the same order, so both must change together.
            t.pos[next][0] = xs[c], t.pos[next][1] = r.y0;
            t.pos[next + 1][0] = xs[c], t.pos[next + 1][1] = r.y1;
            next += 2;
        }
    }
    return t;
}

constexpr ShadeTable kShades = make_shades();

// ---- names and lines -------------------------------------------------------------------

constexpr int name_code(char c) {
    for (int i = 0; i < kNameGlyphs; i++)
        if (kNameGlyphChars[i] == c) return i;
    return kNameBlank;
}

// The same lookup for the information glyphs, whose order differs: '0' is 0 and 'A' is 10 here,
// while in the name glyphs 'A' is 0 and '0' is 36. The codes of one set must not be used with the
// other. Unknown characters become the space, 36.
constexpr int info_code(char c) {
    for (int i = 0; i < kInfoGlyphs; i++)
        if (kInfoGlyphChars[i] == c) return i;
    return 36;
}

// A name of up to 8 characters: the character at even positions, the blank
// after it (the tag's character quads come in pairs).
struct NameRow {
    u8 c[16];
};
// Characters after the eighth are dropped. Shorter names are filled up with blanks explicitly,
// because the zeros from the initialisation are the code of 'A' and would show as letters.
constexpr NameRow name_row(const char* s) {
    NameRow r{};
    int i = 0;
    for (; i < 8 && s[i]; i++) {
        r.c[2 * i] = u8(name_code(s[i]));
        r.c[2 * i + 1] = kNameBlank;
    }
    for (; i < 8; i++) r.c[2 * i] = r.c[2 * i + 1] = kNameBlank;
    return r;
}

constexpr const char* kSetObjectNames[5] = {"TARGET", "CIBLE", "ZIEL", "OBJETIVO", "BERSAGLI"};

struct EmNames {
    u8 v[85][16];
};
// Rows 0 to 79 are a stem and a two-digit number, rows 80 to 84 the five languages' word for a
// target. The longest stem has five letters, so "BRONT-32" and its end mark fill the nine bytes of
// buf exactly.
constexpr EmNames make_em_names() {
    EmNames t{};
    char buf[9] = {};
    for (int k = 0; k < 85; k++) {
        NameRow r{};
        if (k >= 80) {
            r = name_row(kSetObjectNames[k - 80]);
        } else {
            const char* stem = k < 32 ? "MECH" : k < 48 ? "BRONT" : k < 64 ? "SHIP" : "DRONE";
            int n = 0;
            for (; stem[n]; n++) buf[n] = stem[n];
            // The numbering runs on across the first three stems, so the names go from "BRONT-47"
            // to "SHIP-48", and starts again at "DRONE-00" in row 64.
            const int num = k < 64 ? k : k - 64;
            buf[n++] = '-';
            buf[n++] = char('0' + num / 10);
            buf[n++] = char('0' + num % 10);
            // Needed because buf is reused and the names differ in length: after "BRONT-47", the
            // shorter "SHIP-48" would otherwise keep the old last digit and read "SHIP-487".
            buf[n] = 0;
            r = name_row(buf);
        }
        for (int i = 0; i < 16; i++) t.v[k][i] = r.c[i];
    }
    return t;
}
constexpr EmNames kEmNames = make_em_names();

struct GuestNames {
    u8 v[48][16];
};
constexpr GuestNames make_guest_names() {
    GuestNames t{};
    char buf[9] = "GUEST-00";
    for (int k = 0; k < 48; k++) {
        // Only the two digits change from name to name. The fixed text already fills all eight
        // characters of a name row.
        buf[6] = char('0' + k / 10);
        buf[7] = char('0' + k % 10);
        const NameRow r = name_row(buf);
        for (int i = 0; i < 16; i++) t.v[k][i] = r.c[i];
    }
    return t;
}
constexpr GuestNames kGuestNames = make_guest_names();

// The information texts of the five languages: hit lines (side 0, side 1,
// own side 0, own side 1), destroyed lines, low-gauge lines.
constexpr const char* kInfoTexts[5][10] = {
    {"HIT: A TEAM", "HIT: B TEAM", "HIT ALLY: A", "HIT ALLY: B", "ALLY DOWN: A", "FOE DOWN: A", "ALLY DOWN: B",
     "FOE DOWN: B", "A TEAM LOW!", "B TEAM LOW!"},
    {"TOUCHE: EQUIPE A", "TOUCHE: EQUIPE B", "TIR AMI: A", "TIR AMI: B", "ALLIE PERDU: A", "ENNEMI ABATTU: A",
     "ALLIE PERDU: B", "ENNEMI ABATTU: B", "EQUIPE A FAIBLE!", "EQUIPE B FAIBLE!"},
    {"TREFFER: TEAM A", "TREFFER: TEAM B", "EIGENBESCHUSS A", "EIGENBESCHUSS B", "VERBUENDET WEG A", "FEIND WEG: A",
     "VERBUENDET WEG B", "FEIND WEG: B", "TEAM A SCHWACH!", "TEAM B SCHWACH!"},
    {"IMPACTO: EQUIPO A", "IMPACTO: EQUIPO B", "FUEGO AMIGO: A", "FUEGO AMIGO: B", "ALIADO CAIDO: A",
     "ENEMIGO CAIDO: A", "ALIADO CAIDO: B", "ENEMIGO CAIDO: B", "EQUIPO A DEBIL!", "EQUIPO B DEBIL!"},
    {"COLPITO: SQUADRA A", "COLPITO: SQUADRA B", "FUOCO AMICO: A", "FUOCO AMICO: B", "ALLEATO PERSO: A",
     "NEMICO ABBATTUTO A", "ALLEATO PERSO: B", "NEMICO ABBATTUTO B", "SQUADRA A DEBOLE", "SQUADRA B DEBOLE"},
};
constexpr const char* kInfoSuffix[5] = {" DOWN", " ABATTU", " ZERSTOERT", " DESTRUIDO", " DISTRUTTO"};

struct InfoTexts {
    // Rows 0 to 49 hold ten lines for each language (10 * language + line), rows 50 to 97 the
    // numbered targets, and rows 98 to 102 the suffix of each language.
    u8 v[103][25];
};
// Writes glyph codes and ends them with 255. The end mark is needed because the unused bytes are
// 0, the code of the digit '0'. A text of 25 characters would fill the row and leave no room for
// the mark, so a reader has to stop at 25 as well.
constexpr void text_row(u8 (&r)[25], const char* s) {
    int i = 0;
    for (; i < 25 && s[i]; i++) r[i] = u8(info_code(s[i]));
    if (i < 25) r[i] = 255;
}
constexpr InfoTexts make_info_texts() {
    InfoTexts t{};
    for (int l = 0; l < 5; l++)
        for (int k = 0; k < 10; k++) text_row(t.v[10 * l + k], kInfoTexts[l][k]);
    char buf[12] = "TARGET 00";
    for (int k = 0; k < 48; k++) {
        // Positions 7 and 8 are the two zeros after "TARGET ". Changing the word means changing
        // these indices.
        buf[7] = char('0' + k / 10);
        buf[8] = char('0' + k % 10);
        text_row(t.v[50 + k], buf);
    }
    for (int l = 0; l < 5; l++) text_row(t.v[98 + l], kInfoSuffix[l]);
    return t;
}
constexpr InfoTexts kInfoTbl = make_info_texts();

}  // namespace

// ---- the tables ------------------------------------------------------------------------------

namespace {
struct Uv {
    s16 v[kCockSprites][4];
};
// Takes just the texture rectangle of each sprite, in texels with both corners inside. Which
// picture a sprite belongs to is not in this table.
constexpr Uv make_uv() {
    Uv u{};
    for (int i = 0; i < kCockSprites; i++) {
        const CockSpriteArt& a = kCockSpriteArt.s[i];
        u.v[i][0] = a.u0, u.v[i][1] = a.v0, u.v[i][2] = a.u1, u.v[i][3] = a.v1;
    }
    return u;
}
constexpr Uv kUv = make_uv();
struct InfoUv {
    s16 v[kInfoGlyphs][2];
};
// Stores only the top left texel of each cell; the cell size of 20 by 20 is left to the reader.
// Code 10, 'A', is in column 2 of row 1, at (296, 276).
constexpr InfoUv make_info_uv() {
    InfoUv u{};
    for (int c = 0; c < kInfoGlyphs; c++) u.v[c][0] = s16(info_glyph_u(c)), u.v[c][1] = s16(info_glyph_v(c));
    return u;
}
constexpr InfoUv kInfoUv = make_info_uv();
struct NameUv {
    f32 v[kNameGlyphs][4];
};
// Unlike the two tables above, these corners are fractions of the picture, and the far edge lies
// just past the cell. Code 0 runs from 416 / 512 = 0.8125 to 436 / 512 = 0.8515625 in u. The cells
// are 24 texels apart but 20 wide.
constexpr NameUv make_name_uv() {
    NameUv u{};
    for (int c = 0; c < kNameGlyphs; c++) {
        u.v[c][0] = f32(name_glyph_u(c)) / kHudPicW;
        u.v[c][1] = f32(name_glyph_v(c)) / kHudPicH;
        u.v[c][2] = f32(name_glyph_u(c) + 20) / kHudPicW;
        u.v[c][3] = f32(name_glyph_v(c) + 20) / kHudPicH;
    }
    return u;
}
constexpr NameUv kNameUv = make_name_uv();
}  // namespace

// These references give the tables built above their public names without copying them. They are
// bound at compile time, so code that runs during start-up can already read them.
const s32 (&cock_pos_tbl)[kCockSlots][4][4] = kSlots.v;
const s16 (&cock_uv_tbl)[kCockSprites][4] = kUv.v;
const s16 (&waku_param_tbl)[86][3] = kFrames.param;
const s32 (&cock_waku_pos)[376][4] = kFrames.pos;
const s16 (&cock_waku_wh)[264][2] = kFrames.wh;
const s16 (&back_ofset_tbl)[52][2] = kPlates.ofs;
const s32 (&back_pos)[26][4] = kPlates.pos;
const s16 (&back_wh)[12][2] = kPlates.wh;
const s16 (&back1_ofset_tbl)[41][2] = kShades.ofs;
const s32 (&back1_pos)[232][4] = kShades.pos;
const u8 (&em_name_tbl)[85][16] = kEmNames.v;
const u8 (&guest_name_tbl)[48][16] = kGuestNames.v;
const f32 (&c_name_uv_tbl)[kNameGlyphs][4] = kNameUv.v;
const u8 (&info_param_tbl)[103][25] = kInfoTbl.v;
const s16 (&info_uv_tbl)[kInfoGlyphs][2] = kInfoUv.v;
// Codes 42 and 43 are ')' and '(' in the information glyphs, at (296, 356) and (316, 356).
// Reordering kInfoGlyphChars would change what is drawn here.
const s16 name_close_uv[2][2] = {{s16(info_glyph_u(42)), s16(info_glyph_v(42))}, {s16(info_glyph_u(43)), s16(info_glyph_v(43))}};

// Some entries repeat a colour at a lower alpha: 3 and 7 are entry 0 at 0x30 and 0x40, and 4 is
// entry 1 at 0x30. Changing a base colour means changing these as well.
const u32 cock_color_tbl[kCockColours] = {
    rgba(0x80, 0x80, 0x80),       rgba(0x80, 0x14, 0x14),       rgba(0x14, 0x80, 0x30),       rgba(0x80, 0x80, 0x80, 0x30),
    rgba(0x80, 0x14, 0x14, 0x30), rgba(0x80, 0x72, 0x30),       rgba(0x80, 0x10, 0x10),       rgba(0x80, 0x80, 0x80, 0x40),
    rgba(0x78, 0x67, 0x04),       rgba(0x7f, 0x80, 0x80),       rgba(0x7f, 0x19, 0x19),       rgba(0x60, 0x60, 0x60, 0x40),
    rgba(0x7f, 0x72, 0x30),       rgba(0x80, 0x80, 0x80),       rgba(0x30, 0x30, 0x30),       rgba(0x20, 0x80, 0x20),
};
const u32 cmn_color_waku[3] = {rgba(0x30, 0x30, 0x30, 0x30), rgba(0xff, 0x19, 0x19), rgba(0xff, 0xe4, 0x60)};
// Entries 3 and 4 are the green counterparts of the red entries 0 and 1, with the same alphas.
const u32 cmn_color_shitajiki[6] = {rgba(0x80, 0x10, 0x10, 0x1a), rgba(0x80, 0x10, 0x10, 0x20), rgba(0x30, 0x30, 0x30, 0x30),
                                    rgba(0x10, 0x80, 0x10, 0x1a), rgba(0x10, 0x80, 0x10, 0x20), rgba(0x60, 0x60, 0x60, 0x40)};
// One colour for each vertex of a make_shades strip, two a column: alpha 0 at both outer columns
// and 0x40 at the two inner ones, which produces the fade.
const u32 back1_col[8] = {rgba(0x30, 0x30, 0x30, 0), rgba(0x30, 0x30, 0x30, 0),    rgba(0x30, 0x30, 0x30, 0x40),
                          rgba(0x30, 0x30, 0x30, 0x40), rgba(0x30, 0x30, 0x30, 0x40), rgba(0x30, 0x30, 0x30, 0x40),
                          rgba(0x30, 0x30, 0x30, 0), rgba(0x30, 0x30, 0x30, 0)};
const u32 ckpt_color[27] = {
    rgba(0x80, 0x80, 0x80), rgba(0x80, 0x80, 0x80), rgba(0x80, 0x80, 0x80), rgba(0x80, 0x80, 0x80),
    rgba(0x80, 0x80, 0x80), rgba(0x80, 0x80, 0x80), rgba(0x80, 0x80, 0x80), rgba(0x20, 0xc0, 0x40),
    rgba(0xe0, 0x20, 0x20), rgba(0xff, 0xa0, 0x20), rgba(0x80, 0x80, 0x80), rgba(0x80, 0x80, 0x80),
    rgba(0x80, 0x80, 0x80), rgba(0x80, 0x80, 0x80), rgba(0x80, 0x80, 0x80), rgba(0x80, 0x80, 0x80),
    rgba(0x80, 0x80, 0x80), rgba(0x80, 0x80, 0x80), rgba(0x80, 0x80, 0x80), rgba(0xff, 0xe4, 0x60),
    rgba(0xff, 0x32, 0x32), rgba(0xa0, 0x20, 0x20, 0x40), rgba(0x80, 0x80, 0x80), rgba(0x40, 0x40, 0x40, 0x40),
    rgba(0x80, 0x80, 0x80), rgba(0x80, 0x80, 0x80), rgba(0x80, 0x80, 0x80),
};

const s16 shell_kx_tbl[43][2] = {
    {1, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0},
    {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}, {4, 0}, {0, 0}, {5, 0}, {1, 0}, {1, 0}, {0, 0},
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 1},
    {0, 0}, {1, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 14}, {2, 0}, {2, 0}, {2, 0}, {0, 0},
};
// The y values are those of the weapon lines in make_slots plus 9: 170 gives 179 and 191 gives
// 200. That is just below the digits, so both must move together.
const s32 type03_pos1[4][4] = {{587, 179, 0, 0}, {587, 179, 0, 0}, {587, 200, 0, 0}, {587, 200, 0, 0}};
const s32 type13_pos1[8][4] = {{27, 193, 0, 0}, {27, 193, 0, 0}, {27, 207, 0, 0}, {27, 207, 0, 0},
                               {579, 193, 0, 0}, {579, 193, 0, 0}, {579, 207, 0, 0}, {579, 207, 0, 0}};
// Two 16-bit values in one word, 32 in the low half and 2 in the high half.
const u32 type03_wh1 = 32u | 2u << 16, type13_wh1 = 32u | 2u << 16;
const u32 type04_col2[4] = {rgba(0x40, 0xc0, 0xc0, 0x60), rgba(0x40, 0xc0, 0xc0, 0x60), rgba(0x40, 0xc0, 0xc0, 0x60),
                            rgba(0x40, 0xc0, 0xc0, 0x60)};
const u32 type04_col3[4] = {rgba(0x80, 0x40, 0x40, 0x40), rgba(0x80, 0x40, 0x40, 0x40), rgba(0x80, 0x40, 0x40, 0x40),
                            rgba(0x80, 0x40, 0x40, 0x40)};
// The same pattern as back1_col in blue: transparent outer pairs and four middle entries at alpha
// 0x50.
const u32 type0d_col[8] = {rgba(0x20, 0x40, 0x80, 0), rgba(0x20, 0x40, 0x80, 0),    rgba(0x20, 0x40, 0x80, 0x50),
                           rgba(0x20, 0x40, 0x80, 0x50), rgba(0x20, 0x40, 0x80, 0x50), rgba(0x20, 0x40, 0x80, 0x50),
                           rgba(0x20, 0x40, 0x80, 0), rgba(0x20, 0x40, 0x80, 0)};

const f32 type_rate_tbl[32] = {
    0.08f, 0.06f, 0.06f, 0.06f, 0.0f,  -0.12f, 0.0f,   -0.06f,   // 0-7
    0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.06f,  0.0f,   0.0f,     // 8-15
    -0.02f, 0.06f, 0.06f, 0.06f, 0.0f, -0.02f, 0.0f,   0.0f,     // 16-23
    0.0f,  0.0f,  0.0f,  0.06f, 0.08f, -0.12f, -0.06f, 0.08f,    // 24-31
};
const f32 fofs_x[3] = {3200.0f, 0.0f, 0.0f};

// Moves the bits of a four-bit mask: bit 0 becomes bit 3, bit 1 becomes bit 0, bit 2 stays and bit
// 3 becomes bit 1. The other entries combine these, so 5 (bits 0 and 2) gives 0xc. Changing where
// one bit goes affects all eight entries that contain it.
const u8 danger_dir_tbl[16] = {
    // bits: 0 ahead (marker 3), 1 left (marker 0), 2 behind (marker 2), 3 right (marker 1)
    0x0, 0x8, 0x1, 0x9, 0x4, 0xc, 0x5, 0xd, 0x2, 0xa, 0x3, 0xb, 0x6, 0xe, 0x7, 0xf,
};
// Red, green, blue and alpha as separate floats on the scale of the packed colours, where 128
// equals 0x80.
const f32 type01_col_tbl[7][4] = {{128, 24, 0, 128}, {0, 128, 64, 128}, {128, 0, 112, 128}, {0, 128, 0, 128},
                                  {128, 128, 128, 128}, {128, 80, 0, 128}, {0, 32, 128, 128}};
const f32 type0b_col_tbl[3][4] = {{128, 128, 128, 128}, {255, 240, 0, 128}, {160, 0, 0, 128}};
const f32 type09_front_rgba[4] = {128, 128, 128, 128};
const f32 type09_posz_tbl[4][8] = {
    {-0.1403f, -0.1403f, -0.1403f, -0.1403f, -0.1969f, -0.1969f, -0.1969f, -0.1969f},
    {-0.1403f, -0.1403f, -0.1403f, -0.1403f, -0.1969f, -0.1969f, -0.1969f, -0.1969f},
    {-0.1403f, -0.1403f, -0.1256f, -0.1441f, -0.1837f, -0.1837f, -0.1693f, -0.1872f},
    {-0.2f, -0.2f, -0.2f, -0.2f, -0.2f, -0.2f, -0.2f, -0.2f},
};

// The closing 127 stands alone without a parameter, so a reader must test the type before it reads
// the second value. Zero could not end the list, as type 0 is a real entry here. Types 9 and 10
// appear four times, with parameters 0 to 3.
const s8 pul_cock_tbl[] = {0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 9, 1, 9, 2,
                           9, 3, 10, 0, 10, 1, 10, 2, 10, 3, 13, 0, 127};
const s8 pul_cock1_tbl[] = {16, 0, 21, 0, 31, 0, 127};
const s8 pul_Dcock_tbl[] = {16, 0, 17, 0, 18, 0, 19, 0, 20, 0, 21, 0, 22, 0, 23, 0, 24, 0, 25, 0, 25, 1, 25, 2,
                            25, 3, 27, 0, 127};
// Compared with pul_cock_tbl, this set leaves out types 0 and 5 and adds 12, 28, 29 and 30.
const s8 pul_onecock_tbl[] = {1, 0, 2, 0, 3, 0, 4, 0, 6, 0, 7, 0, 8, 0, 9, 0, 9, 1, 9, 2, 9, 3, 10, 0,
                              10, 1, 10, 2, 10, 3, 12, 0, 13, 0, 28, 0, 29, 0, 30, 0, 127};
