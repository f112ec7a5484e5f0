// The campaign target panel (type 30): below the team gauges, the mission's
// target conditions: the unit to protect with its vital bar, the enemy targets
// left to destroy, the enemy escapes still allowed, the own targets that must
// survive and the own units that have escaped. A row flashes for 90 updates
// when its count changes, and keeps flashing while one more event would lose
// the mission.
#include <cstring>

#include "battle/cock_work.h"
#include "battle/cockpit_tbl.h"
#include "battle/one_work.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "unit/pl_work.h"
#include "world/work.h"

namespace {

constexpr s8 kNoName = 127;
constexpr s32 kFlashFrames = 90;
constexpr s32 kNameRows = 44;
constexpr s32 kLineDestroy = 44, kLineEnemyEscape = 45, kLineProtect = 46, kLineOwnEscape = 47;

// The word shown for a mission's unit to protect, by name row: a glyph count
// (at most 11) and the glyph codes of the information-line cells.
struct TargetName {
    u8 count;
    u8 glyph[11];
};
static_assert(sizeof(TargetName) == 12);

constexpr u8 glyph_of(char c) {
    for (int i = 0; i < kInfoGlyphs; i++)
        if (kInfoGlyphChars[i] == c) return u8(i);
    return 36;   // the space
}

struct NameTable {
    TargetName row[kNameRows];
};
constexpr NameTable make_names() {
    NameTable t{};
    for (int n = 0; n < kNameRows; n++) {
        const char word[6] = {'V', 'I', 'P', ' ', char('0' + (n + 1) / 10), char('0' + (n + 1) % 10)};
        t.row[n].count = 6;
        for (int i = 0; i < 6; i++) t.row[n].glyph[i] = glyph_of(word[i]);
    }
    return t;
}
constexpr NameTable kNames = make_names();

const TargetName (&target_param_tbl)[kNameRows] = kNames.row;
// Where the vital bar of the unit to protect starts.
const s32 target_vital_pos[2] = {21, 16};

s32 player_faction() { return OneWork.faction & 1; }

// The number in one or two small digits from x (two when `two`).
void small_number(DrawParamRec* p, s32 value, bool two, s32 x, s32 y, s32 colour) {
    static s32 v[2][4];
    if (value < 0) value = 0;
    if (value > 99) value = 99;
    const s32 digits[2] = {value / 10, value % 10};
    for (s32 i = two ? 0 : 1; i < 2; i++, x += 14) {
        v[0][0] = x, v[0][1] = y, v[1][0] = x + 15, v[1][1] = y + 9;
        v[0][2] = v[1][2] = 0;
        p->uvs = reinterpret_cast<const u32*>(cock_uv_tbl[10 + digits[i]]);
        p->vertices = v;
        p->colours = &cock_color_tbl[colour];
        DrawSprite2D2(p);
    }
}

// A HUD sprite stretched over a rectangle of the screen.
void sprite_at(DrawParamRec* p, s32 sprite, s32 x0, s32 y0, s32 x1, s32 y1, s32 colour) {
    static s32 v[2][4];
    v[0][0] = x0, v[0][1] = y0, v[1][0] = x1, v[1][1] = y1;
    v[0][2] = v[1][2] = 0;
    p->uvs = reinterpret_cast<const u32*>(cock_uv_tbl[sprite]);
    p->vertices = v;
    p->colours = &cock_color_tbl[colour];
    DrawSprite2D2(p);
}

// The word of a name row in information-line glyphs.
void name_word(DrawParamRec* p, s32 line, s32 x, s32 y, s32 colour) {
    static s16 uv[4];
    static s32 v[2][4];
    const TargetName& n = target_param_tbl[line];
    for (s32 i = 0; i < n.count && i < 11; i++) {
        const s32 c = n.glyph[i];
        if (c >= kInfoGlyphs) continue;
        const s32 tw = c == 42 || c == 43 ? 16 : 20;
        const s32 sw = c == 27 ? 8 : 12, step = c == 27 ? 4 : 10;
        uv[0] = info_uv_tbl[c][0], uv[1] = info_uv_tbl[c][1];
        uv[2] = s16(uv[0] + tw - 1), uv[3] = s16(uv[1] + 19);
        v[0][0] = x, v[0][1] = y, v[1][0] = x + sw - 1, v[1][1] = y + 7;
        v[0][2] = v[1][2] = 0;
        p->uvs = reinterpret_cast<const u32*>(uv);
        p->vertices = v;
        p->colours = &cock_color_tbl[colour];
        DrawSprite2D2(p);
        x += step;
    }
}

}  // namespace

// One row's words: the label and its counts, or the name of the unit to protect.
void target_disp(DrawParamRec* p, ObjWork* w, s32 kind, s32 line, s32 colour) {
    CockWork* c = cock_work(w);
    const MisnConvRec* m = current_mission();
    if (!m) return;
    const s32 f = player_faction(), e = 1 - f;
    const s32 x = 20, y = kind == 0 ? 20 : 17;
    if (line == kLineDestroy || line == kLineProtect) {
        const s32 side = line == kLineDestroy ? e : f;
        sprite_at(p, line == kLineDestroy ? 118 : 121, x, y - 2, 106, y + 8, colour);
        sprite_at(p, line == kLineDestroy ? 119 : 122, 106, y, 122, y + 8, colour);
        small_number(p, c->left[2 + side], m->defeat_need[side] >= 10, 124, y - 1, colour);
    } else if (line == kLineEnemyEscape || line == kLineOwnEscape) {
        const s32 side = line == kLineEnemyEscape ? e : f;
        const bool two = m->escape_need[side] >= 10;
        sprite_at(p, line == kLineEnemyEscape ? 120 : 123, x, y - 2, 120, y + 8, colour);
        small_number(p, OneWork.target_escaped[side], two, 122, y - 1, colour);
        const s32 sx = two ? 152 : 138;
        sprite_at(p, 124, sx, y, sx + 11, y + 8, colour);
        small_number(p, m->escape_need[side], two, sx + 8, y - 1, colour);
    } else if (line >= 0 && line < kNameRows) {
        name_word(p, line, x, y, colour);
    }
}

// The vital bar of a unit to protect.
void target_vital(DrawParamRec* p, ObjWork* w, const PlWork* u) {
    const s32 full = u->obj.vital_max, now = u->obj.vital < 0 ? 0 : u->obj.vital;
    const s32 width = full > 0 ? 128 * (now < full ? now : full) / full : 0;
    cock_draw_depth(9);
    cock_tile(p, target_vital_pos[0], target_vital_pos[1], width, 3, &ckpt_color[19]);
    cock_draw_depth(8);
    cock_tile(p, target_vital_pos[0], target_vital_pos[1], 128, 3, &ckpt_color[21]);
}

void cock_type1e_main(ObjWork* w) {
    CockWork* c = cock_work(w);
    w->timer[1] = s16((w->timer[1] + 1) % 16);
    const MisnConvRec* m = current_mission();
    if (!m) {
        w->phase = PHASE_DIE;
        return;
    }
    const s32 f = player_faction(), e = 1 - f;
    if (w->step == 0) {
        c->row_flags = 0;
        c->protect_name = s8(m->target_show);
        std::memset(c->left, 0, sizeof c->left);
        std::memset(c->flash, 0, sizeof c->flash);
        const u32 mask = cock_clear_mask();
        if (mask & (1u << 1)) {   // won by destroying the enemy targets
            c->left[2 + e] = s8(m->defeat_need[e]);
            c->row_flags |= 1;
            w->step = 1;
        }
        if (mask & (1u << 11)) {   // lost when enemy units escape
            c->left[e] = s8(m->escape_need[e]);
            c->row_flags |= 2;
            w->step = 1;
        }
        if (mask & (1u << 10)) {   // lost when an own target falls
            w->step = 1;
            if (m->defeat_need[f] >= 2) {
                c->left[2 + f] = s8(m->defeat_need[f]);
                c->row_flags |= 4;
            }
        }
        if (mask & (1u << 2)) {   // won when own units escape
            w->step = 1;
            c->left[f] = s8(m->escape_need[f]);
            if (m->escape_need[f] >= 2) c->row_flags |= 8;
        }
        if (c->row_flags == 0 && c->protect_name == kNoName) {
            w->phase = PHASE_DIE;
            return;
        }
        std::memcpy(c->left_prev, c->left, sizeof c->left);
    } else {
        for (s32 s = 0; s < 2; s++) {
            c->left[s] = s8(m->escape_need[s] - OneWork.target_escaped[s]);
            c->left[2 + s] = s8(m->defeat_need[s] - OneWork.target_defeated[s]);
        }
        for (s32 i = 0; i < 4; i++) {
            if (c->left[i] != c->left_prev[i]) {
                c->flash[i] = kFlashFrames;
                c->left_prev[i] = c->left[i];
            }
            if (c->flash[i] != 0) c->flash[i]--;
        }
    }
    cock_end(w);
}

namespace {

// One count row: its sprite and line in colour k, its frame, and while it
// flashes the backing plate in the plate colour.
void count_row(DrawParamRec* p, ObjWork* w, s16 sprite, s32 line, s32 k, s32 frame, bool flashing, s32 plate,
               s32 plate_colour) {
    cock_draw_depth(9);
    Sprite_disp(p, sprite, 133, s16(k));
    target_disp(p, w, 1, line, k);
    cock_waku_disp(p, frame, 0);
    if (flashing) {
        cock_draw_depth(6);
        cock_back_disp(p, plate, s8(plate_colour));
    }
}

}  // namespace

void cock_type1e_trans(ObjWork* w) {
    CockWork* c = cock_work(w);
    const MisnConvRec* m = current_mission();
    if (!m) return;
    const s32 f = player_faction(), e = 1 - f;
    cock_draw_begin(w, 9, kSlideX, false);
    DrawParamRec* p = &DrawParam;
    static s32 ofs[4];
    ofs[0] = p->offset ? p->offset[0] : 0;
    ofs[1] = OneWork.hud_state != 0 ? 26 : 0;
    ofs[2] = ofs[3] = 0;
    p->offset = ofs;
    const bool blink = (w->timer[1] & 4) != 0;

    // The unit to protect: its name and the vital bar of each marked unit.
    if (c->protect_name != kNoName) {
        cock_draw_depth(9);
        Sprite_disp(p, 116, 133, 3);
        cock_waku_disp(p, 34, 0);
        cock_draw_depth(7);
        cock_back_disp(p, 23, 3);
        cock_draw_depth(9);
        target_disp(p, w, 0, c->protect_name, 0);
        for (s32 i = 0; i < kPlayerWorkCount; i++) {
            const PlWork* u = pl_work(i);
            if (u->obj.alive == 1 && (u->cfg.team & 1) == f && u->obj.target_mark) target_vital(p, w, u);
        }
        ofs[1] += 23;
    }
    // Enemy targets to destroy.
    if (c->row_flags & 1) {
        const s8 fl = c->flash[2 + e];
        count_row(p, w, 117, kLineDestroy, (fl & 4) && c->left[2 + e] != 0 ? 2 : 0, 35, fl != 0, 24, fl & 4 ? 4 : 3);
        ofs[1] += 20;
    }
    // Enemy escapes: red and flashing for good once one more would lose.
    if (c->row_flags & 2) {
        s32 k;
        if (m->escape_need[e] - OneWork.target_escaped[e] == 1) {
            c->flash[e] = 1;
            k = blink ? 1 : 0;
        } else {
            k = (c->flash[e] & 4) && c->left[e] != 0 ? 1 : 0;
        }
        count_row(p, w, 117, kLineEnemyEscape, k, 36, c->flash[e] != 0, 25, k == 1 ? 2 : 1);
        ofs[1] += 20;
    }
    // Own targets to protect: as the enemy escapes.
    if (c->row_flags & 4) {
        s32 k;
        if (c->left[2 + f] == 1) {
            c->flash[2 + f] = 1;
            k = blink ? 1 : 0;
        } else {
            k = (c->flash[2 + f] & 4) && c->left[2 + f] != 0 ? 1 : 0;
        }
        count_row(p, w, 116, kLineProtect, k, 35, c->flash[2 + f] != 0, 24, k == 1 ? 2 : 1);
        ofs[1] += 20;
    }
    // Own escapes.
    if (c->row_flags & 8) {
        const s8 fl = c->flash[f];
        count_row(p, w, 116, kLineOwnEscape, fl & 4 ? 2 : 0, 36, fl != 0, 25, fl & 4 ? 4 : 3);
    }
}
