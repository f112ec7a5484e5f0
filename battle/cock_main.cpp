// The cockpit HUD framework: element sets, the phases of every element, the
// slide-in and slide-out, the draw preamble and the four drawing routines.
#include "battle/cock_work.h"
#include "battle/cock_model.h"

#include <cstring>

#include "battle/cockpit_tbl.h"
#include "battle/game_clear.h"
#include "battle/one_work.h"
#include "battle/stage_model_tbl.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "unit/pl_work.h"
#include "world/work.h"

s8 lock_moji[4];
u16 in_name_buff[50];

namespace {

constexpr s8 kProgressBattleEnd = 109;
constexpr s32 kCockList = 4;
// DrawParam keeps a pointer to this after cock_draw_begin returns, so it cannot be a local. The
// next element that slides overwrites it.
s32 cock_ofs[4];

void spawn_table(const s8* t) {
    // The pairs run until 127 in the type place; the step of two means that a parameter of 127
    // does not end the table.
    cock_model_setup();
    for (; *t != 127; t += 2) cock_spawn(t[0], t[1]);
}

}  // namespace

// ---- routine tables ------------------------------------------------------------------------

const CockFn cock_main_jmp[32] = {
    cock_type00_main, cock_type01_main, cock_type02_main, cock_type03_main,   // 0-3
    cock_type04_main, cock_type05_main, cock_type06_main, cock_type07_main,   // 4-7
    cock_type08_main, cock_type09_main, cock_type0a_main, cock_type0b_main,   // 8-11
    cock_type0c_main, cock_type0d_main, cock_type0e_main, cock_type0e_main,   // 12-15
    cock_type00_main, cock_type01_main, cock_type02_main, cock_type03_main,   // 16-19
    cock_type04_main, cock_type05_main, cock_type06_main, cock_type06_main,   // 20-23
    cock_type08_main, cock_type09_main, cock_type00_main, cock_type0d_main,   // 24-27
    cock_type00_main, cock_type05_main, cock_type1e_main, cock_type1f_main,   // 28-31
};
// Must stay in step with cock_main_jmp, since cock_init and cock_main index the two with the same
// type & 31. Many types from 16 up share routines with lower ones: type 29 runs the pair of type
// 5.
const CockFn type_trans_tbl[32] = {
    cock_type00_trans, cock_type01_trans, cock_type02_trans, cock_type03_trans,
    cock_type04_trans, cock_type05_trans, cock_type06_trans, cock_type07_trans,
    cock_type08_trans, cock_type09_trans, cock_type0a_trans, cock_type0b_trans,
    cock_type0c_trans, cock_type0d_trans, cock_type0e_trans, cock_type0e_trans,
    cock_type00_trans, cock_type01_trans, cock_type02_trans, cock_type03_trans,
    cock_type04_trans, cock_type05_trans, cock_type06_trans, cock_type06_trans,
    cock_type08_trans, cock_type09_trans, cock_type00_trans, cock_type0d_trans,
    cock_type00_trans, cock_type05_trans, cock_type1e_trans, cock_type1f_trans,
};
// Indexed by the phase, so the order of these four is fixed by the phase values.
const CockFn cock_jmp_tbl[4] = {cock_init, cock_main, cock_die, cock_erase};

// ---- sets ------------------------------------------------------------------------------------

ObjWork* cock_spawn(s32 type, s32 param) {
    ObjWork* w = PulWork(0, kCockList, 0);
    if (!w) return nullptr;   // pool empty: the pair is skipped
    w->alive++;
    w->kind = OBJ_COCKPIT;
    w->number = 0;
    w->type = u8(type);
    w->param[0] = u8(param);
    w->trans_layer = 0;
    // The drawing routine is not set here; cock_init looks it up from the type when the element
    // starts.
    w->move = cock_move;
    return w;
}

void CockpitSet() {
    KX_TRACE_CALL("CockpitSet");
    // One player on either side is enough for the first table; the second is for a battle without
    // any.
    spawn_table(Sys->side_humans[0] || Sys->side_humans[1] ? pul_cock_tbl : pul_cock1_tbl);
}

void DualCockSet() {
    KX_TRACE_CALL("DualCockSet");
    spawn_table(pul_Dcock_tbl);
}

void CockpitOneSet() {
    KX_TRACE_CALL("CockpitOneSet");
    spawn_table(pul_onecock_tbl);
}

void FaceSet1() {
    KX_TRACE_CALL("FaceSet1");
    Sys->face_state = 0;
    Sys->face_expr = 0;
    const s32 lp = Sys2->local_slot & 3;
    // The face number travels as param[0]. A 0 is allowed: cock_init then holds the element back
    // until there is a face.
    cock_spawn(14, Sys->face_no[lp]);
    cock_spawn(15, Sys->side_face[Sys2->pl_side[lp] & 1]);
}

void CockMojiSet(s32 word, s32 list) {
    KX_TRACE("CockMojiSet %d %d", word, list);
    cock_model_setup();
    ObjWork* w = cock_spawn(12, word);
    if (!w) return;
    // Turns the plain HUD element into an overlay after spawning. The list goes into trans_layer,
    // from which cock_type0c_trans takes the sideways shift and the model set.
    w->kind = OBJ_OVERLAY;
    w->trans_layer = u8(list);
}

// ---- phases ----------------------------------------------------------------------------------

void cock_move(ObjWork* w) {
    // Phases past the table are ignored; without the test they would read beyond its four entries.
    if (w->phase < 4) cock_jmp_tbl[w->phase](w);
}

void cock_init(ObjWork* w) {
    const s32 lp = Sys2->local_slot & 3;
    // Returns without changing the phase, so cock_move calls this again on the next update until a
    // face number is set.
    if (w->type == 14 && Sys->face_no[lp] == 0) return;
    if (w->type == 15 && Sys->side_face[Sys2->pl_side[lp] & 1] == 0) return;
    w->phase = PHASE_MAIN;
    w->step = 0;
    w->trans = type_trans_tbl[w->type & 31];
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    std::memset(lock_moji, 0, sizeof lock_moji);
    if (w->type == 14 || w->type == 15) cock_work(w)->face_side = s8(w->type - 14);
}

void cock_main(ObjWork* w) {
    // The element's own routine runs first and may end the element; the slide below is then
    // skipped, as it is for types with a rate of 0.
    cock_main_jmp[w->type & 31](w);
    const f32 amount = type_rate_tbl[w->type & 31];
    if (amount == 0.0f || w->phase != PHASE_MAIN) return;
    CockWork* c = cock_work(w);
    switch (w->step2) {
        case 0:
            // Slide-in: starts at the full amount and takes off a twentieth per update, so 40 runs
            // 40, 38, 36 and so on down to 0. The update after the twentieth step stores an exact
            // 0, because cock_draw_begin compares with 0.0f and a rounding remainder would keep an
            // offset in use.
            c->slide = amount;
            w->timer[0] = 20;
            w->step2 = 1;
            break;
        case 1:
            if (w->timer[0] != 0) {
                w->timer[0]--;
                c->slide -= amount / 20.0f;
            } else {
                w->step2 = 2;
                w->timer[0] = 20;
                c->slide = 0.0f;
            }
            break;
        default:
            // Slide-out: the same 20 steps in the other direction once the battle's end is being
            // shown. The timer was refilled when the slide-in finished and is not refilled again,
            // so the element stops at the full amount. The information lines are emptied
            // meanwhile.
            if (Sys->result != 0 && Sys2->progress == kProgressBattleEnd && Sys->result_disp > 0 && w->timer[0] != 0) {
                w->timer[0]--;
                c->slide += amount / 20.0f;
                for (int e = 0; e < 4; e++) Sys->info_no[e] = -1;
            }
            break;
    }
}

// Goes through PHASE_ERASE, so the record is given back one call later, not in the same one.
void cock_die(ObjWork* w) { w->phase = PHASE_ERASE; }

void cock_erase(ObjWork* w) { PshWork(w); }

void cock_end(ObjWork* w) {
    if (Sys->result_disp == 2) w->phase = PHASE_DIE;
    else w->trans_req = 2;
}

void cock_none_trans(ObjWork*) {}

u32 cock_clear_mask() {
    const MisnConvRec* m = current_mission();
    // Without a mission, or with an index beyond the table, the mask is empty.
    if (!m || m->clear_index >= kClearMasks) return 0;
    return OneClearTable[m->clear_index];
}

// ---- players ---------------------------------------------------------------------------------

s32 cock_slot(s32 player) {
    // Counts from the local player, so player 0 is the local slot and the rest follow in a ring.
    // It wraps once only: the sum must stay below twice kPlayerWorkCount.
    const s32 s = (Sys2->local_slot & 7) + player;
    return s < kPlayerWorkCount ? s : s - kPlayerWorkCount;
}

PlWork* cock_unit(s32 player) { return pl_work(cock_slot(player)); }

// ---- drawing ---------------------------------------------------------------------------------

void cock_draw_depth(s32 depth) { DrawParam.depth = u16(depth); }

void cock_draw_offset(const s32* offset) { DrawParam.offset = offset; }

void cock_draw_texture(s32 word) {
    const u32 t = cockpit_texture(word);
    // A missing texture becomes null, which Sprite_disp and the glyph routines test before
    // drawing.
    DrawParam.texture = t ? ee_as<VramW>(t) : nullptr;
}

s32 cock_icon_word(const PlWork* u) { return Sys2->game_kind == 2 && u->cfg.icon_alt ? 5 : 4; }

bool cock_draw_begin(ObjWork* w, s32 depth, CockSlide slide, bool hud_test, s32 tex) {
    // Leaves before touching DrawParam, so on false the caller must not draw: the settings are
    // still those of the previous element.
    if (hud_test && Sys->hud_off) return false;
    DrawParamRec& p = DrawParam;
    const f32 amount = cock_work(w)->slide;
    p.offset = nullptr;
    if (amount != 0.0f && slide != kSlideNone) {
        // The slide is scaled by fofs_x[0] and cut to whole units. kSlideXNeg reverses the
        // direction, and kSlideY puts the offset in index 1 instead of 0.
        const f32 v = fofs_x[0] * (slide == kSlideXNeg ? -amount : amount);
        cock_ofs[0] = cock_ofs[1] = cock_ofs[2] = cock_ofs[3] = 0;
        cock_ofs[slide == kSlideY ? 1 : 0] = s32(v);
        p.offset = cock_ofs;
    }
    cock_draw_texture(tex);
    p.layer = Ot_Cockpit;
    p.alpha_mode = 1;
    p.depth = u16(depth);
    return true;
}

void Sprite_disp(DrawParamRec* p, s16 sprite, s16 slot, s16 colour) {
    // The indices go straight into fixed tables, so a bad one skips the sprite rather than reading
    // outside them.
    if (!p->texture || sprite < 0 || sprite >= kCockSprites || slot < 0 || slot >= kCockSlots || colour < 0 ||
        colour >= kCockColours)
        return;
    p->uvs = reinterpret_cast<const u32*>(cock_uv_tbl[sprite]);
    p->vertices = cock_pos_tbl[slot];
    p->colours = &cock_color_tbl[colour];
    DrawSprite2D2(p);
}

void cock_waku_disp(DrawParamRec* p, s8 frame, s8 colour) {
    if (frame < 0 || frame >= 86 || colour < 0 || colour >= 3) return;
    // A row holds the first position, the first size and the number of tiles; position and size
    // then advance together.
    const s16* row = waku_param_tbl[frame];
    const u8 alpha = p->alpha_mode;
    p->colours = &cmn_color_waku[colour];
    for (s32 i = 0; i < row[2]; i++) {
        p->vertices = cock_waku_pos[row[0] + i];
        p->tile_size = reinterpret_cast<const u32*>(cock_waku_wh[row[1] + i]);
        DrawTile2D(p);
    }
    // Puts back the caller's alpha mode for whatever is drawn after the frame.
    p->alpha_mode = alpha;
}

void cock_back_disp(DrawParamRec* p, s8 plate, s8 colour) {
    if (plate < 0 || plate >= 52 || colour < 0 || colour >= 6) return;
    p->colours = &cmn_color_shitajiki[colour];
    p->vertices = back_pos[back_ofset_tbl[plate][0]];
    p->tile_size = reinterpret_cast<const u32*>(back_wh[back_ofset_tbl[plate][1]]);
    DrawTile2D(p);
}

void cock_back1_disp(DrawParamRec* p, s8 plate) {
    if (plate < 0 || plate >= 41) return;
    const s16 first = back1_ofset_tbl[plate][0], count = back1_ofset_tbl[plate][1];
    p->vertices = back1_pos[first];
    p->count = u16(count);
    // Strips of 8 start at the first colour, the others two entries in.
    p->colours = count == 8 ? back1_col : back1_col + 2;
    DrawStripG2D(p);
}

void cock_tile(DrawParamRec* p, s32 x, s32 y, s32 w, s32 h, const u32* colour) {
    if (w <= 0 || h <= 0) return;
    // Static because p still points to both after the return; each call overwrites them. The size
    // packs width low and height high: 100 by 7 gives 458852.
    static s32 v[4];
    static u32 size;
    v[0] = x, v[1] = y, v[2] = 0, v[3] = 0;
    size = u32(w) | u32(h) << 16;
    p->vertices = v;
    p->tile_size = &size;
    p->colours = colour;
    DrawTile2D(p);
}
