// Stage ambient particles 0x2b (Efct2bSet: sixteen additive sprites on a far
// sphere around the stage centre, each playing a short sequence of pictures
// and jumping to a new direction that the stage's rule allows) and the sand
// storm of stages 3 and 22 (SandStormSet: an invisible controller drifting
// across the field that drops four sand layers, pefct 0x07, per storm).
#include <cstdio>
#include <cstring>

#include "battle/stage_work.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/stage_slot.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/memory.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "weapons/effects/efct_pool.h"
#include "weapons/effects/stage_efct.h"
#include "world/work.h"

// An index outside the table gives 0, the value efct2b_trans turns into a null texture.
u32 stage_tex_word(s32 n) {
    if (n < 0 || n >= kStageTextureWords) return 0;
    return stage_slot(0)->textures[n];
}

namespace {

s32 stage_no() { return Sys->stage_no; }

// ---- ambient particles 0x2b ----------------------------------------------------------------

constexpr s8 efct2b_type_tbl[23] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0};
constexpr f32 efct2b_dist_tbl[5] = {9350.0f, 9500.0f, 9000.0f, 8000.0f, 6400.0f};
constexpr f32 efct2b_size_tbl[5][2] = {{492, 492}, {500, 500}, {474, 474}, {400, 400}, {360, 360}};
// Rule 2's pivot is not half its size: the sprites sit off their direction.
constexpr f32 efct2b_center_tbl[5][2] = {{246, 246}, {250, 250}, {274, 274}, {200, 200}, {180, 180}};

// Cells 0 to 17 are 42 texels square, six to a row from v = 2; cells 18 to 29 are 32 square, four
// to a row from v = 0. Cell 17 thus starts at u = 42 * 5 = 210, v = 2 + 42 * 2 = 86.
struct Efct2bUv {
    u16 uv[30][4];
    constexpr Efct2bUv() : uv() {
        for (int k = 0; k < 18; k++) {
            const int u = 42 * (k % 6), v = 2 + 42 * (k / 6);
            uv[k][0] = u16(u), uv[k][1] = u16(v), uv[k][2] = u16(u + 42), uv[k][3] = u16(v + 42);
        }
        for (int k = 0; k < 12; k++) {
            const int u = 32 * (k % 4), v = 32 * (k / 4);
            uv[18 + k][0] = u16(u), uv[18 + k][1] = u16(v), uv[18 + k][2] = u16(u + 32), uv[18 + k][3] = u16(v + 32);
        }
    }
};
constexpr Efct2bUv efct2b_uv_tbl;
static_assert(efct2b_uv_tbl.uv[17][0] == 210 && efct2b_uv_tbl.uv[17][1] == 86 && efct2b_uv_tbl.uv[29][1] == 64);

struct Efct2bSlot {
    // The highest live value is 0x4b, sequence 0x40 with frame 11, so a live state is never
    // negative and the sign alone marks a free slot.
    s8 state;       // -1 free; bits 5-6 the sequence, 0-4 its frame
    s8 countdown;   // frames to the next picture
    s16 elevation;
    s16 azimuth;
    s16 spin;
};
static_assert(sizeof(Efct2bSlot) == 8);
struct Efct2bWork {
    Efct2bSlot slot[16];
};
static_assert(sizeof(Efct2bWork) <= kObjFamilySize);

void efct2b_free_init(ObjWork* w) { efct_pool_init(family_of<Efct2bWork>(w)->slot); }
Efct2bSlot* efct2b_free_pull(ObjWork* w) { return efct_pool_pull(family_of<Efct2bWork>(w)->slot); }

// lo + (a whole degree of one draw) mod (hi - lo).
s32 efct2b_get_deg(s32 lo, s32 hi) {
    // A draw of 64 gives 90 degrees; for the range 70 to 290 that becomes 160. `hi` itself isn't
    // reached, and the two bounds must differ or the remainder divides by zero. Spans that don't
    // divide 360 evenly favour their lower part.
    const s32 r = Rnd();
    const s32 d = s32(0.5f + 360.0f * f32(r) / 256.0f);
    return lo + d % (hi - lo);
}

// One lift is enough: the zones end below 18 degrees, and a lifted elevation is at least 20.
// Elevation 5 at azimuth 175 becomes 25.
void efct2b_angle09(s32* e, s32* a) {
    *e = efct2b_get_deg(0, 45);
    *a = efct2b_get_deg(70, 290);
    // Four zones near the horizon are lifted 20 degrees.
    if ((*e >= 3 && *e < 18 && *a >= 170 && *a < 186) || (*e >= 0 && *e < 15 && *a >= 260 && *a < 276) ||
        (*e >= 0 && *e < 18 && *a >= 180 && *a < 199) || (*e >= 0 && *e < 16 && *a >= 75 && *a < 101))
        *e += 20;
}
void efct2b_angle0a(s32* e, s32* a) {
    *e = efct2b_get_deg(-10, 45);
    *a = efct2b_get_deg(0, 360);
    // A direction inside the blocked zone goes to the opposite side. 195 becomes 375, which
    // degrees_to_turn wraps to the angle for 15 degrees.
    if (*e >= -3 && *e < 21 && *a >= 165 && *a < 196) *a += 180;
}
void efct2b_angle0b(s32* e, s32* a) {
    *e = efct2b_get_deg(-15, 35);
    *a = efct2b_get_deg(140, 220);
    if (*e >= -1 && *e < 14 && *a >= 165 && *a < 181) *a += 180;
}
void efct2b_angle0f(s32* e, s32* a) {
    *e = efct2b_get_deg(-90, 90);
    *a = efct2b_get_deg(0, 360);
}
void efct2b_angle10(s32* e, s32* a) {
    // These two results are dropped, but the draws still advance the random sequence; removing
    // them would change the directions that follow.
    efct2b_get_deg(-90, 90);
    efct2b_get_deg(0, 360);
    *e = efct2b_get_deg(-90, 90);
    *a = efct2b_get_deg(0, 360);
}
using AngleRule = void (*)(s32*, s32*);
constexpr AngleRule efct2b_angle_tbl[5] = {efct2b_angle09, efct2b_angle0a, efct2b_angle0b, efct2b_angle0f,
                                           efct2b_angle10};

// 0x10000 is a full turn, so angles from 180 degrees up wrap to negative values for the same
// direction: 270 gives 49152, stored as -16384.
s16 degrees_to_turn(s32 deg) { return s16(deg * 65536 / 360); }

void efct2b_angle_set(Efct2bSlot* s, s32 rule) {
    s32 e, a;
    efct2b_angle_tbl[rule](&e, &a);
    s->elevation = degrees_to_turn(e);
    s->azimuth = degrees_to_turn(a);
    s->spin = s16(s32(Rnd()) << 8);
}

s32 efct2b_rule_of(const ObjWork* w) { return w->type < 5 ? w->type : 0; }

// Slots are reused in place: at the end of a sequence the sprite gets a new direction instead of
// being freed, and every path returns 1.
s32 efct2b_free_sub(Efct2bSlot* s, s32 rule) {
    if (--s->countdown > 0) return 1;
    s->countdown = 4;
    const s32 seq = s->state & 0x60;
    const s32 frame = (s->state & 0x1f) + 1;
    // Sequence 0x20 has six pictures and the others twelve. At four updates each, they last 24 and
    // 48 updates.
    if (frame > (seq == 0x20 ? 5 : 11)) {
        // Sequence 0x40 repeats itself, while the other two are chosen afresh by one random bit.
        const s32 next = seq == 0x40 ? 0x40 : (Rnd() & 0x20);
        s->state = s8(next);
        efct2b_angle_set(s, rule);
    } else {
        s->state = s8(seq | frame);
    }
    return 1;
}

void efct2b_main(ObjWork* w) {
    const s32 rule = efct2b_rule_of(w);
    // Starts one sprite every fourth update until sixteen are live, which staggers their
    // sequences. `timer[0]` counts the successful starts, so a failed pull is tried again four
    // updates later.
    if (w->timer[0] < 16 && --w->timer[1] == 0) {
        w->timer[1] = 4;
        if (Efct2bSlot* s = efct2b_free_pull(w)) {
            // Rules 3 and 4, stages 15 and 16, use only the sequence with the 32-texel cells.
            s->state = s8(rule >= 3 ? 0x40 : (Rnd() & 0x20));
            s->countdown = 4;
            efct2b_angle_set(s, rule);
            w->timer[0]++;
        }
    }
    efct_pool_move(family_of<Efct2bWork>(w)->slot, [rule](Efct2bSlot* s) { return efct2b_free_sub(s, rule); });
    w->trans_req = 1;
}

void efct2b_init(ObjWork* w) {
    w->phase++;
    w->timer[0] = 0;
    w->timer[1] = 4;
    const s32 rule = efct2b_rule_of(w);
    w->vec[0] = w->vec[1] = w->vec[3] = 0.0f;
    // Sprites are pushed out along -Z after the rotations, which puts them on a sphere of this
    // radius.
    w->vec[2] = -efct2b_dist_tbl[rule];
    // The slots must be marked free before efct2b_main below can pull one.
    efct2b_free_init(w);
    // On the space stages the centre is the one the set-up copied into SystemWork.
    efct_translate_mtx(w, Sys->space_stage ? Sys->space_centre : StageWork.stage_centre);
    efct2b_main(w);
}

void efct2b_trans(ObjWork* w) {
    const s32 rule = efct2b_rule_of(w);
    static u32 colour = 0x80808080u;
    static f32 local[4][4];
    DrawParamRec& p = DrawParam;
    efct_draw_begin(0, 2);
    const u32 t = stage_tex_word(0);
    p.texture = t ? ee_as<VramW>(t) : nullptr;
    p.colours = &colour;
    p.orientation = 0;
    sceVu0FMATRIX keep;
    // The loop overwrites the current matrix for each sprite, so the caller's is kept and put back
    // at the end.
    gGetMatrix(keep);
    for (const Efct2bSlot& s : family_of<Efct2bWork>(w)->slot) {
        if (s.state < 0) continue;
        const s32 seq = s.state & 0x60;
        // Adds the sequence's first cell to the frame: state 0x25 is frame 5 of sequence 0x20,
        // cell 17.
        const s32 cell = (s.state & 0x1f) + (seq == 0x20 ? 12 : seq == 0x40 ? 18 : 0);
        gLoadMatrix(w->mtx);
        gRotateAY(s.azimuth);
        gRotateAX(s.elevation);
        // The spin turns about the same Z axis the sprite is then pushed along, so it rolls the
        // picture without moving it.
        gRotateAZ(s.spin);
        gTranslateV(w->vec);
        gGetMatrix(local);
        p.matrix = local;
        efct_draw_cell(efct2b_size_tbl[rule], efct2b_center_tbl[rule], efct2b_uv_tbl.uv[cell < 30 ? cell : 0]);
        DrawRectangle3D(&p);
    }
    gLoadMatrix(keep);
}

constexpr ObjFunc efct2b_jmp_tbl[4] = {efct2b_init, efct2b_main, efct_die, efct_erase};

// ---- sand storm controller pefct 0x06 -------------------------------------------------------

constexpr f32 pos_tbl[2][4][3] = {
    {{600, 122, 1253}, {683, 128, 952}, {1095, 130, 663}, {523, 158, 630}},
    {{494, 142, 1029}, {506, 143, 1319}, {1040, 185, 1132}, {569, 155, 582}},
};
// Must stay in rising order: pefct06_main tests for equality and only for the next layer, so a
// time already passed would block that layer and those after it.
constexpr s16 call_timer_tbl[4] = {40, 60, 80, 110};
constexpr f32 call_pos[4][3] = {{0, 0, 110}, {6, 0, -120}, {2, 0, 24}, {8, 0, -66}};

struct Pefct06Work {
    s8 pos_set;
};

// Also restarts the controller between storms. `type` is reused as the number of layers dropped so
// far, so it has to return to 0 here.
void pefct06_start(ObjWork* w) {
    w->step = 0;
    w->type = 0;
    w->timer[0] = w->timer[1] = 0;
    const s32 set = family_of<Pefct06Work>(w)->pos_set ? 1 : 0;
    const f32* p = pos_tbl[set][Random() & 3];
    w->pos[0] = p[0], w->pos[1] = p[1], w->pos[2] = p[2], w->pos[3] = 1.0f;
}

void pefct06_init(ObjWork* w) {
    w->phase++;
    family_of<Pefct06Work>(w)->pos_set = stage_no() == 22 ? 1 : 0;
    pefct06_start(w);
}

void pefct06_main(ObjWork* w) {
    if (w->step == 0) {
        // Over the 361 updates of a storm this adds up to about 200 units along x.
        w->pos[0] += 0.5555556f;
        // The count is checked first because it indexes a table of four; after the last layer the
        // controller only drifts on.
        if (w->type < 4 && w->timer[1] == call_timer_tbl[w->type]) {
            const f32 at[4] = {w->pos[0] + call_pos[w->type][0], w->pos[1] + call_pos[w->type][1],
                               w->pos[2] + call_pos[w->type][2], 1.0f};
            SandStormSet2(at, w->type & 1);
            w->type++;
        }
        if (++w->timer[1] == 361) {
            // The pause before the next storm is 0, 60, 120 or 180 updates.
            w->timer[0] = s16((Random() & 3) * 60);
            w->step = 1;
        }
    } else if (w->timer[0] <= 0) {
        // A wait of 0 ends at once: counting it down first would wrap it.
        pefct06_start(w);
    } else {
        w->timer[0]--;
    }
    efct_translate_mtx(w, w->pos);
    w->trans_req = 1;
}

void pefct06_trans(ObjWork*) {}

constexpr ObjFunc pefct06_jmp_tbl[4] = {pefct06_init, pefct06_main, efct_die, efct_erase};

// ---- sand layer pefct 0x07 ----------------------------------------------------------------

struct Pefct07Row {
    f32 width, height, fade;
    s16 delay;
    s8 visible, cell;
};
// The three sheets of a layer start 40 updates apart, with zero height and fade, and the two
// variants swap the pictures. Only the first is visible from the start.
constexpr Pefct07Row pefct07_tbl[2][3] = {
    {{0.8f, 0, 0, 0, 1, 0}, {0.8f, 0, 0, 40, 0, 1}, {0.8f, 0, 0, 80, 0, 0}},
    {{0.8f, 0, 0, 0, 1, 1}, {0.8f, 0, 0, 40, 0, 0}, {0.8f, 0, 0, 80, 0, 1}},
};
constexpr f32 pefct07_size[2] = {80, 40};
constexpr f32 pefct07_center[2] = {40, 40};
constexpr u16 pefct07_uv[2][4] = {{1, 33, 38, 62}, {41, 33, 78, 62}};

struct Pefct07Work {
    f32 offset[3][2];
    f32 size[3][2];
    f32 fade[3];
    s16 delay[3];
    s16 age[3];
    s8 visible[3];
    s8 cell[3];
};
static_assert(sizeof(Pefct07Work) <= kObjFamilySize);

void pefct07_init(ObjWork* w) {
    Pefct07Work* f = family_of<Pefct07Work>(w);
    w->phase++;
    const s32 v = w->type & 1;
    for (int i = 0; i < 3; i++) {
        const Pefct07Row& r = pefct07_tbl[v][i];
        f->offset[i][0] = f->offset[i][1] = 0.0f;
        f->age[i] = 0;
        f->size[i][0] = r.width;
        f->size[i][1] = r.height;
        f->fade[i] = r.fade;
        f->delay[i] = r.delay;
        f->visible[i] = r.visible;
        f->cell[i] = r.cell;
    }
}

void pefct07_main(ObjWork* w) {
    Pefct07Work* f = family_of<Pefct07Work>(w);
    int finished = 0;
    for (int i = 0; i < 3; i++) {
        if (!f->visible[i]) {
            // Hidden with no delay left means the sheet has played out. Sheet 0 also has no delay
            // but starts visible, so it isn't counted too early.
            if (f->delay[i] <= 0) {
                finished++;
                continue;
            }
            // A waiting sheet is carried along x, so it appears further on: 40 updates give about
            // 22.9 units, 80 about 45.7.
            f->offset[i][0] += 0.5714286f;
            // When the delay runs out, the sheet falls through and plays its first visible update
            // at once.
            if (--f->delay[i] != 0) continue;
            f->visible[i] = 1;
        }
        f->offset[i][0] -= 0.2222222f;
        f->size[i][0] += 0.000740741f;
        f->size[i][1] += 0.0037037f;
        // Forty steps of 0.025 reach full strength, and age 40 sets exactly 1 to drop the rounding
        // error. Ages 211 to 270 are sixty steps of 1/60 back to about 0, after which the sheet is
        // hidden.
        if (f->age[i] < 40)
            f->fade[i] += 0.025f;
        else if (f->age[i] == 40)
            f->fade[i] = 1.0f;
        if (f->age[i] >= 211) f->fade[i] -= 0.0166667f;
        if (++f->age[i] == 271) f->visible[i] = 0;
    }
    // The count is rebuilt every update, so the record ends only once all three sheets have played
    // out. The last one, with a delay of 80, decides when.
    efct_main_end(w, finished == 3);
}

void pefct07_trans(ObjWork* w) {
    const Pefct07Work* f = family_of<Pefct07Work>(w);
    // Each sheet has its own static colour and point, because DrawParam keeps pointers to them
    // rather than values.
    static u32 colour[3];
    static f32 at[3][4];
    DrawParamRec& p = DrawParam;
    efct_draw_begin(0, 1);
    const u32 c = efct_stage_colour() & 0x00ffffffu;
    for (int i = 0; i < 3; i++) {
        if (!f->visible[i]) continue;
        at[i][0] = w->pos[0] + f->offset[i][0];
        at[i][1] = w->pos[1] + f->offset[i][1];
        at[i][2] = w->pos[2];
        at[i][3] = 1.0f;
        // The stage colour supplies the lower 24 bits and the sheet's fade the alpha in the top
        // byte.
        colour[i] = c | u32(efct_alpha(f->fade[i])) << 24;
        p.colours = &colour[i];
        p.vertices = at[i];
        p.fog_point = at[i];
        p.scale[0] = f->size[i][0];
        p.scale[1] = f->size[i][1];
        p.rotation = 0.0f;
        efct_draw_cell(pefct07_size, pefct07_center, pefct07_uv[f->cell[i] & 1]);
        DrawSprite3D(&p);
    }
}

constexpr ObjFunc pefct07_jmp_tbl[4] = {pefct07_init, pefct07_main, efct_die, efct_erase};

}  // namespace

// A stage number outside the table gets rule 0.
s32 efct2b_rule(s32 stage) { return stage >= 0 && stage < 23 ? efct2b_type_tbl[stage] : 0; }
void efct2b_angles(s32 rule, s32* elevation, s32* azimuth) {
    efct2b_angle_tbl[rule >= 0 && rule < 5 ? rule : 0](elevation, azimuth);
}

void efct2b_move(ObjWork* w) { efct_phase(w, efct2b_jmp_tbl); }
void pefct06_move(ObjWork* w) { efct_phase(w, pefct06_jmp_tbl); }
void pefct07_move(ObjWork* w) { efct_phase(w, pefct07_jmp_tbl); }

void Efct2bSet() {
    const s32 s = stage_no();
    // Rule 0 in the table also stands for stages without ambient sprites, so the stages are listed
    // here explicitly.
    if (s != 9 && s != 10 && s != 11 && s != 15 && s != 16) return;
    if (Sys2->stage_flags & 2) return;
    efct_take(kEfct2b, u8(efct2b_rule(s)), efct2b_move, efct2b_trans);
}

void SandStormSet() {
    KX_TRACE_CALL("SandStormSet");
    efct_take(kPefct06, 0, pefct06_move, pefct06_trans);
}

void SandStormSet2(const f32* position, s32 variant) {
    ObjWork* w = efct_take(kPefct07, u8(variant), pefct07_move, pefct07_trans);
    if (!w) return;
    // Copies the whole of `pos`, including the fourth component, so `position` must point to that
    // many floats.
    std::memcpy(w->pos, position, sizeof w->pos);
}

void efct_stage_trace(const ObjWork* w, char* out, std::size_t n) {
    // The move function identifies the kind of record, which decides how the family block is read.
    if (w->move == efct2b_move) {
        const Efct2bWork* f = family_of<Efct2bWork>(w);
        int live = 0, first = -1;
        for (const Efct2bSlot& s : f->slot)
            if (s.state >= 0) {
                live++;
                if (first < 0) first = s.state;
            }
        // With no live slot `first` stays -1 and prints as ff.
        std::snprintf(out, n, "live %d first %02x", live, first & 0xff);
    } else if (w->move == pefct06_move) {
        std::snprintf(out, n, "step %u pos %.2f %.2f %.2f", w->step, w->pos[0], w->pos[1], w->pos[2]);
    } else if (w->move == pefct07_move) {
        const Pefct07Work* f = family_of<Pefct07Work>(w);
        out[0] = '\0';
        efct_trace_particles(out, n, f->fade, f->visible, 3);
    } else {
        std::snprintf(out, n, "-");
    }
}
