// A destroyed unit coming apart: the break-up launcher 0x18 (DieBreakSet), one
// per attached part, which works out the direction the part leaves the body
// in and by chance spawns the flying broken parts 0x19 (BreakPartsSet: one to
// four tumbling debris models) and a smoke trail (BreakSmokeSet: an unseen
// emitter leaving puffs that turn from grey to black). Both draw from the
// shared Rnd in a fixed order; every draw counts, also those whose values are
// not used.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "engine/system_work.h"
#include "engine/util.h"
#include "platform/memory.h"
#include "unit/pl_floor.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "weapons/vari_model_tbl.h"
#include "world/work.h"

namespace {

// Speeds per update, picked by Rnd() & 3; the random direction is scaled to the chosen one.
constexpr f32 efct19_speed_tbl[4] = {1.35f, 1.755f, 2.16f, 2.7f};
constexpr f32 efct1e_speed_tbl[4] = {0.63f, 0.81f, 0.99f, 1.17f};
// The entries are equal, but the draw that picks one must stay, because it advances the shared
// Rnd.
constexpr f32 efct1e_type1_time[4] = {48.0f, 48.0f, 48.0f, 48.0f};

// Stages whose fragments and trails take their fall at 0.4 per update.
f32 fall_factor(f32 step) {
    const s32 s = Sys->stage_no;
    return s == 9 || s == 10 || s == 11 || s == 17 ? 0.4f : step;
}

// A vector turned by three angles about the local X, Y and Z axes, each
// (Rnd() x 16) AND mask, drawn in that order.
void random_turn(const f32* v, f32* out, s32 mask) {
    // Separate statements fix the order of the draws. The results are multiples of 16 and never
    // negative: mask 0x1ff allows up to 496 (2.7 degrees), mask 0x7ff up to 2032 (11.2 degrees).
    const s32 ax = (s32(Rnd()) * 16) & mask;
    const s32 ay = (s32(Rnd()) * 16) & mask;
    const s32 az = (s32(Rnd()) * 16) & mask;
    gPushUnitMatrix();
    gRotateAX(ax);
    gRotateAY(ay);
    gRotateAZ(az);
    gCalcVector(v, out);
    gPopMatrix(1);
    out[3] = 0.0f;
}

f32 length3(const f32* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// ---- break-up launcher 0x18 ------------------------------------------------------------------------

PlWork* unit_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w->owner); }
// Row 3 of a node matrix is its position.
const f32* node(ObjWork* w, s32 n) { return unit_of(w)->parts_mtx[n][3]; }

void sub3(f32* d, const f32* a, const f32* b) {
    for (int j = 0; j < 3; j++) d[j] = a[j] - b[j];
    d[3] = 0.0f;
}

// The launcher's own speed and tumble: seven draws whose values nothing uses.
void launcher_draws() {
    for (int i = 0; i < 7; i++) Rnd();
}

// Debris appears in 8 of 16 cases and smoke in 9 of 16. BreakPartsSet makes a draw of its own when
// it gets a record, so the smoke draw must stay after it to keep the sequence.
void spawn_parts_and_smoke(ObjWork* w, const f32* d) {
    if ((Rnd() & 15) >= 8) BreakPartsSet(w, d);
    if ((Rnd() & 15) >= 7) BreakSmokeSet(w, d);
}

// Does the launcher's whole work in one update. The type chooses the point the part flies away
// from: node 1, a point 0.5 below node 0, or one three quarters of the way from node 0 to node 1.
void efct18_init(ObjWork* w) {
    w->phase++;
    const s32 part = w->param[0];
    std::memcpy(w->pos, node(w, part), 3 * sizeof(f32));
    w->pos[3] = 1.0f;
    const f32* n0 = node(w, 0);
    const f32* n1 = node(w, 1);
    f32 d[4];
    bool spawn = true;
    switch (w->type) {
    case 0:
        sub3(d, w->pos, n1);
        // A part sitting on node 1 gives no direction, so the line from node 1 to node 11 is used
        // with a small random turn. Its three draws come before the launcher's seven.
        if (length3(d) < 0.0001f) {
            f32 v[4];
            sub3(v, node(w, 11), n1);
            random_turn(v, d, 0x1ff);
        }
        launcher_draws();
        break;
    case 1: {
        const f32 low[4] = {n0[0], n0[1] - 0.5f, n0[2], 1.0f};
        sub3(d, w->pos, low);
        launcher_draws();
        break;
    }
    case 2:
        sub3(d, w->pos, n1);
        if (length3(d) < 0.001f) {
            d[0] = d[2] = 0.0f;
            d[1] = 1.0f;
        }
        launcher_draws();
        // For this unit type, parts with bit 0x10 set give no bomb, debris or smoke, though the
        // seven draws above have been made.
        if (unit_of(w)->cfg.unit_type == 0x26 && (part & 0x10)) spawn = false;
        else PlBombSet(w->pos);
        break;
    case 3:
        sub3(d, w->pos, n1);
        if (length3(d) < 0.0001f) {
            // Row 1 of the part's matrix, its own Y axis, stands in when the part lies on node 1.
            std::memcpy(d, unit_of(w)->parts_mtx[part][1], 3 * sizeof(f32));
            d[3] = 0.0f;
        }
        launcher_draws();
        break;
    default: {
        f32 q[4];
        for (int j = 0; j < 3; j++) q[j] = n0[j] + 0.75f * (n1[j] - n0[j]);
        sub3(d, w->pos, q);
        launcher_draws();
        break;
    }
    }
    if (spawn) spawn_parts_and_smoke(w, d);
    // Skips phase 1, so the launcher never runs twice.
    w->phase = 2;
}

void efct18_nothing(ObjWork*) {}
constexpr ObjFunc efct18_jmp_tbl[4] = {efct18_init, efct18_nothing, efct_die, efct_erase};

// ---- flying broken parts 0x19 ----------------------------------------------------------------------

struct Fragment {
    // Index into efct19_move_jmp: 0 to be set up, 1 flying, 2 ended.
    s8 state;
    u8 model;
    s16 ang[3];
    s16 spin[3];
    f32 pos[4];
    f32 vel[4];
    f32 acc[4];
    f32 alpha;
    f32 life;
    f32 step;
};
struct Efct19Work {
    Fragment frag[4];
};
static_assert(sizeof(Efct19Work) <= kObjFamilySize);

void efct19_main(ObjWork* w, Fragment* g) {
    // In water, time runs at 0.8 per update, which slows the movement, the aging and the fade
    // alike. The tumble below is not scaled.
    g->step = WaterInCheck(g->pos) ? 0.8f : 1.0f;
    g->life -= g->step;
    if (g->life < 0.0f) {
        g->state = 2;
        return;
    }
    if (g->life < 32.0f) {
        g->alpha -= g->step / 32.0f;
        if (g->alpha < 0.0f) g->alpha = 0.0f;
    }
    // Out of water the first 12 updates (life 93 to 82) are a burst at 1.8 times the speed with no
    // acceleration. After that, drag and fall apply.
    if (g->life >= 82.0f) {
        for (int j = 0; j < 3; j++) g->pos[j] += g->vel[j] * 1.8f * g->step;
    } else {
        const f32 k = fall_factor(g->step);
        for (int j = 0; j < 3; j++) {
            g->vel[j] += g->acc[j] * k;
            g->pos[j] += g->vel[j] * g->step;
        }
    }
    for (int j = 0; j < 3; j++) g->ang[j] = s16(g->ang[j] + g->spin[j]);
    (void)w;
}

// The draws come in a fixed order: model, three angles, speed, three spins, three signs. Moving a
// line with Rnd changes the results of the later draws.
void efct19_init(ObjWork* w, Fragment* g) {
    g->state = 1;
    g->alpha = 1.0f;
    g->life = 94.0f;
    g->step = 1.0f;
    g->model = u8(0x49 + Rnd() % 3);
    std::memcpy(g->pos, w->pos, sizeof g->pos);
    f32 v[4];
    random_turn(w->vec, v, 0x7ff);
    gScaleUnitVector(g->vel, v, efct19_speed_tbl[Rnd() & 3]);
    g->vel[3] = 0.0f;
    std::memset(g->acc, 0, sizeof g->acc);
    if (!Sys->space_stage) {
        // Drag takes 1/94 of the starting velocity off per unit of time. On space stages the
        // acceleration stays 0 and the pieces fly straight.
        for (int j = 0; j < 3; j++) g->acc[j] = g->vel[j] * (-1.0f / 94.0f);
        // The fall is at least 0.025 and grows with the upward speed: a speed of 2 gives -0.05,
        // while 0.5 gives -0.0125, which is replaced by -0.025.
        f32 ay = g->vel[1] > 0.0f ? -0.025f * g->vel[1] : -0.025f;
        if (ay > -0.025f) ay = -0.025f;
        g->acc[1] = ay;
    }
    for (s16& a : g->ang) a = 0;
    for (s16& s : g->spin) s = s16((s32(Rnd()) * 16) & 0x7ff);
    for (s16& s : g->spin)
        if (Rnd() & 1) s = s16(-s);
    efct19_main(w, g);
}

// Ended fragments keep counting themselves on each update; efct19_move compares the total with the
// number spawned.
void efct19_term(ObjWork* w, Fragment*) { w->timer[1]++; }

using FragmentFn = void (*)(ObjWork*, Fragment*);
constexpr FragmentFn efct19_move_jmp[3] = {efct19_init, efct19_main, efct19_term};

void efct19_trans(ObjWork* w) {
    Efct19Work* f = family_of<Efct19Work>(w);
    if (!w->mdl_sub || Sys->clear_step >= 4) return;
    for (s32 i = 0; i < w->timer[0] && i < 4; i++) {
        const Fragment& g = f->frag[i];
        if (g.state == 2) continue;
        // The sub-model table holds 4-byte entries indexed by model number; a zero entry has no
        // part to draw.
        const u32 part = ee_ld32(ee_ptr(w->mdl_sub + 4u * g.model));
        if (!part) continue;
        gUnitMatrix();
        gRotateAZ(g.ang[2]);
        gRotateAY(g.ang[1]);
        gRotateAX(g.ang[0]);
        gSetTranslate(g.pos);
        gObjPutUseViewMatrix(ee_as<MdlPartRecord>(part));
    }
}

// ---- smoke trail -----------------------------------------------------------------------------------

struct Efct1eEmitter {   // in the world-matrix area
    f32 life;
    f32 step;
    f32 shade;
    s16 countdown;
    s16 count;
};
static_assert(sizeof(Efct1eEmitter) <= sizeof(ObjWork::mtx));
struct Puff {
    s8 state;
    u8 counter;
    s8 parity;
    u8 roll;
    f32 scale;
    f32 shade;
    f32 pos[4];
};
struct Efct1eWork {
    Puff puff[9];
};
static_assert(sizeof(Efct1eWork) <= kObjFamilySize);

Efct1eEmitter* emitter(ObjWork* w) { return reinterpret_cast<Efct1eEmitter*>(&w->mtx[0][0]); }

struct Efct1eCells {
    u16 uv[16][4];
    constexpr Efct1eCells() : uv() {
        for (int n = 0; n < 16; n++) {
            // Two rows of eight 32-texel cells, each inset by 2 texels. Cell 9 covers 34 to 61
            // across and 98 to 125 down.
            uv[n][0] = u16(32 * (n % 8) + 2);
            uv[n][1] = u16(64 + 32 * (n / 8) + 2);
            uv[n][2] = u16(32 * (n % 8) + 31 - 2);
            uv[n][3] = u16(64 + 32 * (n / 8) + 31 - 2);
        }
    }
};
constexpr Efct1eCells efct1e_uv;
constexpr f32 efct1e_size[2] = {3.75f, 3.75f};
constexpr f32 efct1e_center[2] = {1.875f, 1.875f};
u32 efct1e_col = 0x80808080u;

void local_data_main(ObjWork*, Puff* p) {
    p->parity = s8((p->parity + 1) & 1);
    // The picture advances on every second update. From 0x79 it reaches 0x89 on the puff's 32nd
    // update, after 16 pictures.
    if (p->parity == 0) p->counter++;
    if (p->counter >= 0x89) p->state = 2;
    else p->scale += 0.0125f;
}
void local_data_init(ObjWork* w, Puff* p) {
    p->state = 1;
    p->counter = 0x79;
    p->parity = 0;
    p->scale = 0.8f;
    p->roll = u8(Rnd() & 15);
    std::memcpy(p->pos, w->pos, sizeof p->pos);
    // The shade is taken once, so a puff keeps the grey the trail had when it was left.
    p->shade = emitter(w)->shade;
    local_data_main(w, p);
}
void local_data_term(ObjWork* w, Puff*) { w->timer[1]++; }
using PuffFn = void (*)(ObjWork*, Puff*);
constexpr PuffFn efct1e_local_jmp[3] = {local_data_init, local_data_main, local_data_term};

void run_puffs(ObjWork* w) {
    Efct1eWork* f = family_of<Efct1eWork>(w);
    const s16 n = emitter(w)->count;
    for (s32 i = 0; i < n && i < 9; i++) efct1e_local_jmp[f->puff[i].state % 3](w, &f->puff[i]);
}

// The shade's fall: the sine of the angle trunc(16384 / life). A life near 0
// makes the quotient too large for an integer: it is saturated, and its low
// 16 bits are the angle.
s32 shade_angle(f32 life) {
    const double q = 16384.0 / double(life);
    // The saturation is done in double before the cast, since converting an out-of-range value to
    // an integer is undefined. Life 2 gives 8192, an eighth of a turn, and life 1 gives 16384, a
    // quarter turn with sine 1.
    const s64 t = q >= double(INT_MAX) ? INT_MAX : q <= double(INT_MIN) ? INT_MIN : s64(q);
    return s32(t & 0xffff);
}

void efct1e_main(ObjWork* w) {
    Efct1eEmitter* e = emitter(w);
    e->step = WaterInCheck(w->pos) ? 0.8f : 1.0f;
    e->life -= e->step;
    if (e->life < 0.0f) w->phase++;
    const f32 k = fall_factor(e->step);
    for (int j = 0; j < 3; j++) {
        w->vec[j] += w->vec2[j] * k;
        w->pos[j] += w->vec[j] * e->step;
    }
    // Life 0 would divide by zero in shade_angle, so the shade is left alone then.
    if (e->life != 0.0f) e->shade -= gSin(shade_angle(e->life));
    if (--e->countdown == 0) {
        e->countdown = 4;
        if (e->count < 9) e->count++;
        Efct1eWork* f = family_of<Efct1eWork>(w);
        // A new puff enters slot 0 every 4 updates and the others move up. The last slot is
        // overwritten only 36 updates after its puff started, when its 32 updates are over.
        std::memmove(&f->puff[1], &f->puff[0], 8 * sizeof(Puff));
        f->puff[0].state = 0;
    }
    // Must follow the movement and the shade change: the new puff, in state 0, copies both from
    // the emitter here.
    run_puffs(w);
    w->timer[1] = 0;
    w->trans_req = 1;
}

void efct1e_init(ObjWork* w) {
    Efct1eEmitter* e = emitter(w);
    w->phase++;
    w->timer[0] = w->timer[1] = 0;
    e->step = 1.0f;
    e->life = efct1e_type1_time[Rnd() & 3];
    e->shade = 1.0f;
    // A countdown of 1 leaves the first puff in the very first update.
    e->countdown = 1;
    e->count = 0;
    f32 d[4] = {w->vec[0], w->vec[1], w->vec[2], 0.0f};
    if (length3(d) == 0.0f) d[1] = 1.0f;   // a zero direction rises
    gUnitVector(d);
    f32 v[4];
    random_turn(d, v, 0x7ff);
    gScaleVector(w->vec, v, efct1e_speed_tbl[Rnd() & 3]);
    w->vec[3] = 0.0f;
    for (int j = 0; j < 3; j++) w->vec2[j] = w->vec[j] * (-1.0f / 94.0f);
    // Upward speed strengthens the fall, with a minimum of 0.0094: a speed of 1 gives -0.02, while
    // 0.3 gives -0.006, which becomes -0.0094.
    f32 ay = w->vec[1] > 0.0f ? -0.02f * w->vec[1] : -0.0094f;
    if (ay > -0.0094f) ay = -0.0094f;
    w->vec2[1] = ay;
    w->vec2[3] = 0.0f;
    efct1e_main(w);
}

// After the emitter's life ends no puffs are added, and the object stays until the ones it has
// left have all counted themselves as ended.
void efct1e_term(ObjWork* w) {
    w->timer[1] = 0;
    run_puffs(w);
    if (w->timer[1] == emitter(w)->count) w->phase++;
    else w->trans_req = 1;
}
void efct1e_over(ObjWork* w) { w->phase++; }
void efct1e_exit(ObjWork* w) { PshWork(w); }

void efct1e_trans(ObjWork* w) {
    if (Sys->clear_step >= 4) return;
    Efct1eWork* f = family_of<Efct1eWork>(w);
    efct_draw_begin(0, 1);
    static f32 at[4], fog[4];
    DrawParamRec& p = DrawParam;
    for (const Puff& q : f->puff) {
        // The counter test keeps the index into the 16 picture cells between 0 and 15.
        if (q.state != 1 || q.counter < 0x79 || q.counter > 0x88) continue;
        std::memcpy(at, q.pos, 12);
        at[3] = 1.0f;
        std::memcpy(fog, at, sizeof fog);
        const f32 g = 128.0f * q.shade;
        // The shade falls below 0 late in the trail; such puffs are drawn black, and no negative
        // value reaches the conversion to unsigned.
        const u32 grey = g > 0.0f ? u32(s32(g)) & 0xff : 0;
        efct1e_col = grey | grey << 8 | grey << 16 | 0x80u << 24;
        efct_draw_cell(efct1e_size, efct1e_center, efct1e_uv.uv[q.counter - 0x79]);
        p.vertices = at;
        p.fog_point = fog;
        p.colours = &efct1e_col;
        // The roll of 0 to 15 gives steps of a sixteenth of a turn.
        p.rotation = efct_radians(s32(q.roll) * 0x1000);
        p.scale[0] = p.scale[1] = q.scale;
        DrawSprite3D(&p);
    }
}

// Debris and smoke share the kEfct19 family and differ in their move and draw functions. The
// direction is copied at the full size of w->vec, so it must have a fourth element too.
ObjWork* take19(ObjWork* source, const f32* direction, ObjFunc move, ObjFunc trans) {
    ObjWork* w = efct_take(kEfct19, 0, move, trans);
    if (!w) return nullptr;
    std::memcpy(w->pos, source->pos, sizeof w->pos);
    std::memcpy(w->vec, direction, sizeof w->vec);
    return w;
}

}  // namespace

void efct18_move(ObjWork* w) { efct_phase(w, efct18_jmp_tbl); }

void efct19_move(ObjWork* w) {
    switch (w->phase) {
    case 0:
        w->phase = 1;
        WorkModelSet(w, VariModelTbl(), 1, 0x49);
        w->timer[1] = 0;
        [[fallthrough]];
    case 1: {
        Efct19Work* f = family_of<Efct19Work>(w);
        for (s32 i = 0; i < w->timer[0] && i < 4; i++) efct19_move_jmp[f->frag[i].state % 3](w, &f->frag[i]);
        // The count was zeroed before this pass, so equality means that each fragment had already
        // ended when it was run.
        if (w->timer[1] == w->timer[0]) {
            w->phase++;
        } else {
            w->timer[1] = 0;
            w->trans_req = 1;
        }
        break;
    }
    case 2: w->phase++; break;
    default: PshWork(w); break;
    }
}

void efct1e_move(ObjWork* w) {
    static constexpr ObjFunc tbl[5] = {efct1e_init, efct1e_main, efct1e_term, efct1e_over, efct1e_exit};
    if (w->phase < 5) tbl[w->phase](w);
}

ObjWork* DieBreakSet(PlWork* unit, s32 type, s32 part) {
    // The launcher reads the part's node matrix: a part outside the nodes
    // spawns nothing.
    if (!unit) return nullptr;
    KX_TRACE("DieBreakSet slot %d kind %d part %d", unit->cfg.slot, type, part);
    if (part < 0 || part >= kPlNodes) return nullptr;
    ObjWork* w = efct_take(kEfct18, u8(type), efct18_move, nullptr);
    if (!w) return nullptr;
    w->param[0] = u8(part);
    w->owner = &unit->obj;
    return w;
}

ObjWork* BreakPartsSet(ObjWork* source, const f32* direction) {
    KX_TRACE_CALL("BreakPartsSet");
    ObjWork* w = take19(source, direction, efct19_move, efct19_trans);
    // One to four pieces, matching the size of Efct19Work::frag. The draw is made only when a
    // record was taken.
    if (w) w->timer[0] = s16((Rnd() & 3) + 1);
    return w;
}

ObjWork* BreakSmokeSet(ObjWork* source, const f32* direction) {
    return take19(source, direction, efct1e_move, efct1e_trans);
}

// ---- trace ------------------------------------------------------------------------------------------

void efct19_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct19Work* f = family_of<Efct19Work>(const_cast<ObjWork*>(w));
    std::size_t at = 0;
    out[0] = '\0';
    // snprintf returns the length it wanted to write, so after a cut-off entry the offset may pass
    // n; the test then ends the loop before n - at can wrap.
    for (s32 i = 0; i < w->timer[0] && i < 4 && at + 24 < n; i++) {
        const Fragment& g = f->frag[i];
        const int k = g.state == 2 ? std::snprintf(out + at, n - at, "%s-", i ? "/" : "")
                                   : std::snprintf(out + at, n - at, "%s%.1f@%.1f,%.1f,%.1f", i ? "/" : "",
                                                   double(g.life), double(g.pos[0]), double(g.pos[1]), double(g.pos[2]));
        if (k < 0) break;
        at += std::size_t(k);
    }
}

void efct1e_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct1eEmitter* e = reinterpret_cast<const Efct1eEmitter*>(&w->mtx[0][0]);
    std::snprintf(out, n, "shade %.2f life %.1f puffs %d", double(e->shade), double(e->life), e->count);
}
