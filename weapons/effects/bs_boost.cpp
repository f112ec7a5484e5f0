// Battleship engines: the booster (pefct 0x08, family number 0x0c in the
// record) on a nozzle of `bs_boost_tbl`, an exhaust disc and a flame tongue
// that ignite, flicker while the ship's engines run and die down; and the
// exhaust puffs of type 0x3d (pefct 0x0d, DrevoBoostSet): every 20th battle
// update one record per nozzle, each releasing four puffs that drift back.
#include <cstdio>
#include <cstring>

#include "engine/draw_pass.h"
#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "weapons/effects/efct_strips.h"
#include "world/view_work.h"
#include "world/work.h"

namespace {

// The offset is in the frame of the ship's matrix part `node`. Angles count 65536 to a full turn,
// so the 16384 that R puts in every row is a quarter turn.
struct BsBoostRow {
    s8 attach, node;
    f32 scale;
    f32 offset[3];
    s32 ang_x, ang_z;
};
constexpr BsBoostRow R(f32 s, f32 x, f32 y, f32 z) { return {0, 0, s, {x, y, z}, 16384, 0}; }
// Indexed by the id given to BsBoostSet. The row count is repeated as a plain 30 in the range
// checks there and in pefct08_init, so a longer table needs all three changed.
constexpr BsBoostRow bs_boost_tbl[30] = {
    R(0.9f, 46.257f, -1.3f, -134.3f),    R(0.9f, 56.14f, -11.1148f, -134.3f), R(0.9f, 46.257f, -21, -134.3f),
    R(0.9f, 36.4f, -11.1148f, -134.3f),  R(0.9f, -46.257f, -1.3f, -134.3f),   R(0.9f, -36.4f, -11.1148f, -134.3f),
    R(0.9f, -46.257f, -21, -134.3f),     R(0.9f, -56.14f, -11.1148f, -134.3f), R(1.5f, 12.5f, 5.67f, -128.8f),
    R(1.5f, -12.5f, 5.67f, -128.8f),     R(1.5f, 12.5f, -29.33f, -128.8f),    R(1.5f, -12.5f, -29.33f, -128.8f),
    R(1.2f, 0, -18.92f, -163.8f),        R(1.25f, 12.9f, 25.73f, -109.3f),    R(1.25f, -12.9f, 25.73f, -109.3f),
    R(1.25f, 12.9f, -5.23f, -109.3f),    R(1.25f, -12.9f, -5.23f, -109.3f),   R(1.0f, 79.9f, 3, -182.4f),
    R(1.8f, 59.6f, 3, -182.4f),          R(1.0f, 39.3f, 3, -182.4f),          R(1.0f, -39.3f, 3, -182.4f),
    R(1.8f, -59.6f, 3, -182.4f),         R(1.0f, -79.9f, 3, -182.4f),         R(0.9f, 14.15f, 0.355f, -18.84f),
    R(0.9f, -14.15f, 0.355f, -18.84f),   R(1.3f, 62.66f, -0.39f, -150.8f),    R(1.3f, 35, -0.39f, -150.8f),
    R(1.8f, 0, -1.37f, -150.8f),         R(1.3f, -35, -0.39f, -150.8f),       R(1.3f, -62.66f, -0.39f, -150.8f),
};
// Start sizes by part: the disc at half size, the tongue at full width but zero height, so that it
// grows out of the nozzle.
constexpr f32 pefct08_tbl[2][3] = {{0.5f, 0.5f, 0.5f}, {1, 0, 0}};
constexpr f32 kTongueSize[2] = {50, 40};
// 25 is half the width of 50, which centres the tongue sideways; 1.7 of a height of 40 lies near
// one end, so scaling the height stretches it mostly to one side.
constexpr f32 kTonguePivot[2] = {25, 1.7f};
constexpr u16 kTongueUv[4] = {225, 1, 254, 62};
// DrawParam holds the address of this word while the booster is drawn; pefct08_trans replaces its
// top byte, the alpha, before each part.
u32 pefct08_col = 0x80808080u;

// Index 0 of the pairs is the disc and 1 the tongue. `counter` drives the size curves: it falls in
// steps 1 and 3 and rises in step 2.
struct Pefct08Work {
    f32 rot[4][4];
    f32 size[2][3];
    f32 alpha[2];
    s8 counter[2];
    u8 kind[2];
    s8 visible[2];
    s8 node, attach;
};
static_assert(sizeof(Pefct08Work) <= kObjFamilySize);

// Leaves rot, node and attach alone, so the last step of pefct08_main can rearm the booster on the
// same nozzle.
void booster_reset(Pefct08Work* f) {
    for (int i = 0; i < 2; i++) {
        f->kind[i] = u8(i);
        f->counter[i] = 10;
        std::memcpy(f->size[i], pefct08_tbl[i], sizeof f->size[i]);
        f->alpha[i] = 1.0f;
        f->visible[i] = 0;
    }
}

// Flips between a shrink and a growth of 0.15, with param[0] remembering which comes next, so two
// calls cancel out. A non-zero dy moves size[1] against the other two axes.
void toggle(ObjWork* w, f32* size, f32 dy) {
    const f32 d = w->param[0] == 0 ? -0.15f : 0.15f;
    w->param[0] ^= 1;
    size[0] += d;
    size[1] += dy == 0.0f ? d : (d < 0 ? dy : -dy);
    size[2] += d;
}

// Steps: 0 waits for the engines, 1 ignites, 2 burns, 3 dies down, and the default case returns to
// 0. The engines are tested in 0 and 2 alone, so ignition and dying down run to their end even if
// boost_count changes meanwhile.
void pefct08_main(ObjWork* w) {
    Pefct08Work* f = family_of<Pefct08Work>(w);
    ObjWork* ship = w->owner;
    // The rest of this update still runs; the raised phase selects the next table entry, efct_die.
    if (ship->phase >= PHASE_DIE) w->phase++;
    const bool on = ship->boost_count != 0;
    switch (w->step) {
    case 0:
        if (!on) break;
        w->step = 1;
        f->visible[0] = f->visible[1] = 1;
        // Ignition takes its first step in the same update, so the parts are not shown at their
        // bare start sizes.
        [[fallthrough]];
    case 1:
        for (int i = 0; i < 2; i++) {
            const s8 k = f->counter[i];
            f32* s = f->size[i];
            if (f->kind[i] == 0) {
                // Two updates of +0.75 take the disc from 0.5 to 2.0, then eight of -0.125 bring
                // it back to 1.0.
                const f32 d = k >= 9 ? 0.75f : -0.125f;
                s[0] += d;
                s[1] += d;
                s[2] += d;
                if (--f->counter[i] == 0) {
                    // Both counters start at 10 and fall together, so disc and tongue finish in
                    // the same update. The switch has already chosen this case, so changing step
                    // here does not cost the tongue its last turn.
                    w->step = 2;
                    s[0] = s[1] = s[2] = 1.0f;
                }
            } else {
                // Four updates (k = 10 to 7) narrow the tongue from 1.0 to 0.7 and raise it from 0
                // to 2.5; six more bring both to 1.0.
                if (k >= 7) {
                    s[0] -= 0.075f;
                    s[1] += 0.625f;
                } else {
                    s[0] += 0.05f;
                    s[1] -= 0.25f;
                }
                if (--f->counter[i] == 0) {
                    w->step = 2;
                    // Removes the rounding left in the width by steps of 0.075 and 0.05, and lifts
                    // the depth from its start value of 0. The height needs no such help: 0.625
                    // and 0.25 are exact in binary.
                    s[0] = s[2] = 1.0f;
                }
            }
        }
        break;
    case 2:
        if (!on) {
            w->step = 3;
            f->counter[0] = f->counter[1] = 10;
            break;
        }
        for (int i = 0; i < 2; i++) {
            // Counts up from the 0 left by ignition for as long as the engines run. The wrap of
            // the s8 does no harm: 256 is a multiple of 4, so the tests on the low bits keep their
            // rhythm.
            const s8 k = f->counter[i]++;
            f32* s = f->size[i];
            if (f->kind[i] == 0) {
                if (k & 1) toggle(w, s, 0.0f);
            } else if ((k & 3) < 2) {
                // A cycle of four updates: from 1.0/1.0 the width and height go to 0.85/1.25,
                // 0.7/1.5, 0.85/1.25 and back to 1.0/1.0.
                s[0] -= 0.15f;
                s[1] += 0.25f;
            } else {
                s[0] += 0.15f;
                s[1] -= 0.25f;
            }
        }
        break;
    case 3:
        for (int i = 0; i < 2; i++) {
            const s8 k = f->counter[i];
            f32* s = f->size[i];
            if (f->kind[i] == 0) {
                if (k & 1) toggle(w, s, 0.25f);
                f->counter[i]--;
                // Seven cuts, at k = 6 down to 0, take the disc's alpha from 1 to about 0.
                if (k < 7) f->alpha[i] -= 1.0f / 7.0f;
            } else {
                // Ends the step and keeps the divisions below away from zero. The disc comes first
                // in the loop, so it has already had its own pass for k = 0.
                if (k == 0) {
                    w->step = 4;
                    continue;
                }
                // The gap left divided by the updates left gives a straight line: from 1.0 the
                // width loses 0.05 at k = 10, again at k = 9, and lands on 0.5 at k = 1, when the
                // height reaches 0.
                s[0] += (0.5f - s[0]) / f32(k);
                s[1] += (0.0f - s[1]) / f32(k);
                f->counter[i]--;
                if (k < 7) f->alpha[i] -= 1.0f / 7.0f;
            }
        }
        break;
    default:
        // Sizes, alpha and visibility must be restored before step 0, because ignition adds to the
        // start sizes instead of setting them.
        booster_reset(f);
        w->step = 0;
        break;
    }
    // A hidden ship suppresses the drawing request but not the steps above, so the flame keeps
    // pace with the engines.
    w->trans_req = reinterpret_cast<PlWork*>(ship)->hidden ? 0 : 1;
}

void pefct08_init(ObjWork* w) {
    Pefct08Work* f = family_of<Pefct08Work>(w);
    w->phase++;
    w->step = 0;
    w->param[0] = 0;
    booster_reset(f);
    const BsBoostRow& r = bs_boost_tbl[w->timer[0] >= 0 && w->timer[0] < 30 ? w->timer[0] : 0];
    f->attach = r.attach;
    f->node = r.node;
    w->scale[0] = w->scale[1] = w->scale[2] = r.scale;
    w->vec[0] = r.offset[0];
    w->vec[1] = r.offset[1];
    w->vec[2] = r.offset[2];
    w->vec[3] = 1.0f;
    // (16384 + 0x8000) & 0xffff gives 49152, three quarters of a turn; the mask keeps the angle
    // within one turn.
    w->ang[0] = (r.ang_x + 0x8000) & 0xffff;
    w->ang[2] = r.ang_z & 0xffff;
    // Lets the booster ignite in its first update. This reads w->owner, which BsBoostSet has to
    // fill in before the first move.
    pefct08_main(w);
}

// Builds the nozzle's frame from the ship's current matrix at each draw, so the booster follows
// the hull without the move code touching its position.
void pefct08_trans(ObjWork* w) {
    Pefct08Work* f = family_of<Pefct08Work>(w);
    const f32(*m)[4] = reinterpret_cast<PlWork*>(w->owner)->parts_mtx[f->node];
    for (int j = 0; j < 3; j++) w->pos[j] = w->vec[0] * m[0][j] + w->vec[1] * m[1][j] + w->vec[2] * m[2][j] + m[3][j];
    w->pos[3] = 1.0f;
    sceVu0FMATRIX r;
    std::memcpy(r, m, sizeof r);
    // rot must turn directions without shifting them, since CalcLocalVector uses it on the vector
    // to the eye; the position returns through w->mtx below.
    r[3][0] = r[3][1] = r[3][2] = 0.0f;
    gPushMatrix(r);
    gRotateAX(w->ang[0]);
    gRotateAZ(w->ang[2]);
    gGetMatrix(f->rot);
    std::memcpy(w->mtx, f->rot, sizeof w->mtx);
    std::memcpy(w->mtx[3], w->pos, 3 * sizeof(f32));
    DrawParamRec& p = DrawParam;
    efct_draw_begin(4, 2);
    p.colours = &pefct08_col;
    static sceVu0FMATRIX mm[4];
    for (int i = 0; i < 2; i++) {
        if (!f->visible[i]) continue;
        const f32 v[4] = {crr_view->eye[0] - w->pos[0], crr_view->eye[1] - w->pos[1], crr_view->eye[2] - w->pos[2], 0};
        f32 local[4];
        CalcLocalVector(f->rot, v, local);
        // The eye's bearing around the nozzle's Y axis. Turning by it makes the flat tongue face
        // the camera while its length stays on the exhaust axis.
        w->ang[1] = gArcTan2(local[0], local[2]);
        pefct08_col = (pefct08_col & 0x00ffffffu) | u32(efct_alpha(f->alpha[i])) << 24;
        gLoadMatrix(w->mtx);
        gRotateAY(w->ang[1]);
        if (f->kind[i] == 0) {
            gScale(f->size[i][0] * w->scale[0], 1.0f, f->size[i][2] * w->scale[2]);
            gGetMatrix(mm[0]);
            // The strip is drawn a second time turned half round X, with both matrices stored
            // before the first draw.
            gRotateAX(0x8000);
            gGetMatrix(mm[1]);
            p.model = ee_ptr(efct_strip_addr(kStripE08));
            p.count = kStripVertices;
            p.orientation = 2;
            for (int side = 0; side < 2; side++) {
                p.matrix = mm[side];
                DrawOtMdlStrip(&p);
            }
        } else {
            gScale(f->size[i][0] * w->scale[0], f->size[i][1] * w->scale[1], 1.0f);
            gGetMatrix(mm[2]);
            efct_draw_cell(kTongueSize, kTonguePivot, kTongueUv);
            p.matrix = mm[2];
            p.orientation = 0;
            DrawRectangle3D(&p);
        }
    }
    gPopMatrix(1);
}

constexpr ObjFunc pefct08_jmp_tbl[4] = {pefct08_init, pefct08_main, efct_die, efct_erase};

// ---- exhaust puffs pefct 0x0d ----------------------------------------------------------------------------

constexpr u8 size_tbl[6] = {1, 0, 1, 1, 0, 1};
// Row 0 is the big puff and row 1 the small one, chosen by type & 1; size_tbl makes nozzles 1 and
// 4 the big ones.
constexpr f32 pefct0d_scale_tbl[2][2] = {{2, 2}, {1, 1}};
constexpr f32 off_tbl[6][3] = {{18.9f, 9.9f, -72.8f}, {13.5f, 9, -72.8f}, {8, 8.16f, -72.8f},
                               {-8, 8.16f, -72.8f},   {-13.5f, 9, -72.8f}, {-18.9f, 9.9f, -72.8f}};
constexpr u16 pefct0d_uv[4][4] = {{193, 129, 254, 190}, {1, 193, 62, 222}, {65, 193, 94, 222}, {161, 193, 190, 222}};
constexpr f32 kPuffSize[2] = {5, 5};
constexpr f32 kPuffPivot[2] = {2.5f, 2.5f};
u32 pefct0d_col = 0x80808080u;

// Arrays run by puff. A puff waits while delay is non-zero, is live while visible is set, and is
// finished when both are 0.
struct Pefct0dWork {
    f32 dir[4][3];
    f32 size[4][2];
    f32 alpha[4];
    s32 roll[4];
    s16 delay[4];
    s16 life[4];
    u8 visible[4];
    f32 pos[4][4];   // the puffs' positions (kept here, not in header slots)
};
static_assert(sizeof(Pefct0dWork) <= kObjFamilySize);

void pefct0d_init(ObjWork* w) {
    Pefct0dWork* f = family_of<Pefct0dWork>(w);
    w->phase++;
    for (int i = 0; i < 4; i++) {
        // Delays of 1, 6, 11 and 16 release the puffs five updates apart.
        f->delay[i] = s16(1 + 5 * i);
        f->life[i] = 30;
        f->size[i][0] = pefct0d_scale_tbl[w->type & 1][0];
        f->size[i][1] = pefct0d_scale_tbl[w->type & 1][1];
        f->alpha[i] = 1.0f;
        f->roll[i] = s32(Random() & 0xff) * 0x100;
        f->visible[i] = 0;
    }
}

// Releases, moves and retires the puffs. The fourth starts in update 16 and expires in update 45;
// the phase advances in update 46, when all four are counted as finished.
void pefct0d_main(ObjWork* w) {
    Pefct0dWork* f = family_of<Pefct0dWork>(w);
    s32 finished = 0;
    for (int i = 0; i < 4; i++) {
        if (f->delay[i] != 0) {
            if (--f->delay[i] != 0) continue;
            f->visible[i] = 1;
            // The ship's matrix is read at the moment of release. From then on the puff keeps its
            // own world position and direction, so it stays behind as the ship moves or turns.
            const f32(*m)[4] = reinterpret_cast<PlWork*>(w->owner)->parts_mtx[0];
            const f32* o = off_tbl[w->param[0] % 6];
            for (int j = 0; j < 3; j++) {
                f->pos[i][j] = o[0] * m[0][j] + o[1] * m[1][j] + o[2] * m[2][j] + m[3][j];
                f->dir[i][j] = -m[2][j];
            }
            f->pos[i][3] = 1.0f;
        } else if (!f->visible[i]) {
            finished++;
            continue;
        }
        const bool big = (w->type & 1) == 0;
        // Over its 30 updates a big puff grows from 2 to 3 and drifts 20 units; a small one grows
        // from 1 to 1.5 and drifts 10.
        const f32 g = big ? 1.0f / 30.0f : 1.0f / 60.0f;
        const f32 v = big ? 20.0f / 30.0f : 10.0f / 30.0f;
        f->size[i][0] += g;
        f->size[i][1] += g;
        for (int j = 0; j < 3; j++) f->pos[i][j] += f->dir[i][j] * v;
        if (f->life[i] < 10) f->alpha[i] -= 0.1f;
        if (--f->life[i] == 0) f->visible[i] = 0;
    }
    if (finished == 4) w->phase++;
    w->trans_req = 1;
}

void pefct0d_trans(ObjWork* w) {
    Pefct0dWork* f = family_of<Pefct0dWork>(w);
    DrawParamRec& p = DrawParam;
    efct_draw_begin(0, 1);
    p.colours = &pefct0d_col;
    for (int i = 0; i < 4; i++) {
        if (!f->visible[i]) continue;
        efct_draw_cell(kPuffSize, kPuffPivot, pefct0d_uv[i]);
        p.vertices = f->pos[i];
        p.fog_point = f->pos[i];
        pefct0d_col = (pefct0d_col & 0x00ffffffu) | u32(efct_alpha(f->alpha[i])) << 24;
        p.rotation = Angle2RadianClamp(f->roll[i]);
        p.scale[0] = f->size[i][0];
        p.scale[1] = f->size[i][1];
        DrawSprite3D(&p);
    }
}

constexpr ObjFunc pefct0d_jmp_tbl[4] = {pefct0d_init, pefct0d_main, efct_die, efct_erase};

}  // namespace

// The address also identifies the record: efct_bs_boost_trace compares w->move with it to pick the
// work layout.
void pefct08_move(ObjWork* w) { efct_phase(w, pefct08_jmp_tbl); }
void pefct0d_move(ObjWork* w) { efct_phase(w, pefct0d_jmp_tbl); }

void BsBoostSet(PlWork* ship, s32 id) {
    if (id < 0 || id >= 30) return;   // past the table: no booster
    ObjWork* w = efct_take(kPefct0cBoost, 0, pefct08_move, pefct08_trans);
    // With no record to be had, the nozzle simply goes without a booster.
    if (!w) return;
    w->owner = &ship->obj;
    w->timer[0] = s16(id);
}

// Has to be called on every update, since it acts just when the frame count is a multiple of 20.
// Records outlast that interval, so batches overlap.
void DrevoBoostSet(PlWork* ship) {
    if (Sys->game_frames % 20 != 0) return;
    for (u8 n = 0; n < 6; n++) {
        ObjWork* w = efct_take(kPefct0d, size_tbl[n], pefct0d_move, pefct0d_trans);
        // A failed take skips this nozzle alone; the others are still tried.
        if (!w) continue;
        w->owner = &ship->obj;
        w->param[0] = n;
    }
}

// Any record that is not a booster is read as Pefct0dWork, so pass just these two kinds. The puff
// branch writes out[0] without looking at n, so n must be at least 1.
void efct_bs_boost_trace(const ObjWork* w, char* out, std::size_t n) {
    ObjWork* v = const_cast<ObjWork*>(w);
    if (w->move == pefct08_move) {
        const Pefct08Work* f = family_of<Pefct08Work>(v);
        std::snprintf(out, n, "step %u disc %.3f tongue %.3f/%.3f", w->step, double(f->size[0][0]), double(f->size[1][0]),
                      double(f->size[1][1]));
    } else {
        const Pefct0dWork* f = family_of<Pefct0dWork>(v);
        s8 on[4] = {s8(f->visible[0]), s8(f->visible[1]), s8(f->visible[2]), s8(f->visible[3])};
        out[0] = '\0';
        efct_trace_particles(out, n, f->alpha, on, 4);
    }
}
