// The thruster flame 0x0c: seven pulsing sprites on a nozzle of `boost_tbl`
// that burn while the owner's boost counter runs and its group is enabled
// (unless the owner asks for the big flame on that group), shrink away in
// five updates when the boost stops and wait for the next ignition, which
// spawns the ignition flare 0x10. Swinging nozzles tilt their flame toward
// the owner's movement class.
#include "weapons/effects/boost.h"

#include <cstdio>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/system_work.h"
#include "engine/util.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "world/view_work.h"
#include "world/work.h"

namespace {

constexpr s32 bst_ang_x_tbl[2][3] = {{0, 0, 0}, {0, 3072, -3072}};
constexpr s32 bst_ang_z_tbl[2][3] = {{0, 0, 0}, {0, 6144, -6144}};

struct SpriteRow {
    u8 cell;
    s8 delay, life;
};
// The delays stagger the sprites that share a cell: the two of cell 170 start 10 updates apart in
// a life of 20, the three of cell 168 at 0, 10 and 20 in a life of 30, so their cycles overlap and
// the flame does not blink.
constexpr SpriteRow efct0c_tbl[7] = {{170, 0, 20}, {170, 10, 20}, {169, 0, 20}, {169, 10, 20},
                                     {168, 0, 30}, {168, 10, 30}, {168, 20, 30}};
// The flames' fade-out: each sprite shrinks by its share of the remaining
// life; true once a sprite has run out.
template <int N, int A>
bool shrink_out(s8 (&life)[N], f32 (&size)[N][A]) {
    bool out = false;
    for (int i = 0; i < N; i++) {
        if (life[i] != 0) {
            // Dividing by the updates left makes the shrink linear: a size of 10 with life 5 goes
            // 8, 6, 4, 2, 0. Life must be lowered after the division, or the last share would
            // divide by zero. The call after that finds life 0 and reports the end.
            for (int j = 0; j < A; j++) size[i][j] -= size[i][j] / f32(life[i]);
            life[i]--;
        } else {
            out = true;
        }
    }
    return out;
}

// The three sprite tables are indexed by (cell - 168) % 3, so their rows belong to cells 168, 169
// and 170 in that order. The centers are half the width in X; in Y they are 0 except for cell 170,
// which is centered both ways.
constexpr f32 efct0c_size[3][2] = {{0.5f, 6.5f}, {1.5f, 3.0f}, {1.5f, 1.5f}};
constexpr f32 efct0c_center[3][2] = {{0.25f, 0}, {0.75f, 0}, {0.75f, 0.75f}};
constexpr u16 efct0c_uv[3][4] = {{97, 1, 126, 62}, {129, 1, 174, 62}, {65, 33, 94, 62}};
u32 efct0c_col = 0x80808080u;

// Kept in the family area of the ObjWork, hence the size check below. The fields rot, swing, node,
// attach, last_dir, steps and swing_kind must keep the same names in Efct0dWork, because
// bst_dir_set and placement are templates over both types.
struct Efct0cWork {
    f32 rot[4][4];
    s32 swing[2];     // X, Z
    f32 size[7][3];
    f32 alpha[7];
    s8 delay[7];
    s8 life[7];
    u8 cell[7];
    s8 visible[7];
    s8 started[7];
    s8 node, group, attach, cls;
    s8 last_dir[2];
    // Updates left in the running swing, one per axis, and the divisor of the swing step. It is
    // set to 1 or 16 when a swing starts, and a swing that counts it down to 0 leaves its state in
    // the same update.
    s8 steps[2];
    s8 swing_kind[2];
};
static_assert(sizeof(Efct0cWork) <= kObjFamilySize);

// The swing state bytes of the header: X in step2, Z in step3.
u8& swing_state(ObjWork* w, int axis) { return axis == 0 ? w->step2 : w->step3; }

// Puts the sprites back to their table values, unstarted and unseen with size 0. It runs at the
// start and again after each fade, so the next ignition repeats the same stagger of delays.
void sprites_reset(Efct0cWork* f) {
    for (int i = 0; i < 7; i++) {
        f->cell[i] = efct0c_tbl[i].cell;
        f->delay[i] = efct0c_tbl[i].delay;
        f->life[i] = efct0c_tbl[i].life;
        f->size[i][0] = f->size[i][1] = f->size[i][2] = 0.0f;
        f->alpha[i] = 1.0f;
        f->visible[i] = 0;
        f->started[i] = 0;
    }
}

// A flame of type 0 belongs to a unit and reads the boost fields from its owner; one of type 1
// reads them from its parent object. Only the type 0 result may be cast to PlWork.
ObjWork* source(ObjWork* w) { return w->type == 0 ? w->owner : w->parent; }

// One swing step about X (axis 0) or Z (axis 1), on the fields both flame
// families share.
template <class F>
void bst_dir_set(ObjWork* w, F* f, int axis) {
    const s32 k = f->swing_kind[axis];
    // Flames on a parent object do not swing: their angles stay at the 0 set by init. Past this
    // test source(w) is therefore the owner unit.
    if (k == 0 || w->type == 1) return;
    const s8 d = source(w)->boost_dir;
    // The low four bits hold two flags per axis: 4 and 8 for X, 1 and 2 for Z. Reading the byte as
    // unsigned keeps sign bits out of the tests.
    const u8 du = u8(d);
    s32 low;
    if (axis == 0) low = (du & 0x04) ? 1 : (du & 0x08) ? 2 : 0;
    else low = (du & 0x01) ? 1 : (du & 0x02) ? 2 : 0;
    s32 col = low;
    bool follow = true;
    // A high nibble of 1 to 5 overrides the flags and asks the nozzle to hold the tilt: 0x50 and
    // 0x40 tilt about X only, 0x30 and 0x20 about Z only, 0x10 holds the rest position. Any other
    // nibble uses the flags, and the swing ends once it arrives.
    switch (du & 0xf0) {
    case 0x50: col = axis == 0 ? 2 : 0; break;
    case 0x40: col = axis == 0 ? 1 : 0; break;
    case 0x30: col = axis == 0 ? 0 : 1; break;
    case 0x20: col = axis == 0 ? 0 : 2; break;
    case 0x10: col = 0; break;
    default: follow = false; break;
    }
    const s32 target = (axis == 0 ? bst_ang_x_tbl : bst_ang_z_tbl)[k & 1][col];
    u8& state = swing_state(w, axis);
    s32& swing = f->swing[axis];
    // State 0 is idle, 1 is swinging and 2 is holding. An idle nozzle starts only when the
    // direction byte differs from the last one seen, and then takes its first step in this same
    // update.
    if (state == 0) {
        if (d == f->last_dir[axis]) return;
        f->last_dir[axis] = d;
        state = 1;
        // While the flame is waiting or about to be rearmed nothing is seen, so the nozzle jumps
        // to its target in one step. A burning or fading flame takes 16 updates.
        f->steps[axis] = s8(w->step == 0 || w->step == 3 ? 1 : 16);
    }
    if (state == 1) {
        if (d != f->last_dir[axis]) {
            f->last_dir[axis] = d;
            f->steps[axis] = 16;
        }
        // Each step covers an equal share of the way left: from 0 to 3072 in 16 steps adds 192
        // each time. Integer division may drop a remainder, but the last step divides by 1 and
        // lands exactly on the target.
        swing += (target - swing) / f->steps[axis];
        if (--f->steps[axis] == 0) {
            if (follow) {
                // The hold state needs a divisor of 1, so that each later update puts the swing
                // straight on its target.
                f->steps[axis] = 1;
                state = 2;
            } else {
                state = 0;
            }
        }
        return;
    }
    if (d != f->last_dir[axis]) {
        f->last_dir[axis] = d;
        f->steps[axis] = 16;
        w->step = 1;
    }
    swing += (target - swing) / f->steps[axis];
    if (follow) {
        // While holding, the count stops at 1 and must not reach 0, since the line above divides
        // by it. When the hold nibble goes away the direction byte has changed, so the count
        // restarts at 16 and then runs down to the idle state.
        if (f->steps[axis] != 1) f->steps[axis]--;
    } else if (--f->steps[axis] == 0) {
        state = 0;
    }
}

// Advances one sprite: wait out the delay, then grow, and start over when life has run out. The
// first cycle takes 20 or 30 updates; later ones take one more, because the update that restarts a
// sprite also grows it, with life at its full value.
void pulse(Efct0cWork* f, int i) {
    if (!f->started[i]) {
        if (f->delay[i] != 0) {
            f->delay[i]--;
            return;
        }
        f->started[i] = 1;
        f->visible[i] = 1;
    }
    const s8 t = f->life[i];
    f->life[i] = s8(t - 1);
    const u8 c = f->cell[i];
    if (t == 0) {
        f->life[i] = c == 168 ? 30 : 20;
        f->size[i][0] = f->size[i][1] = 0.0f;
        // Cell 170 never grows in Z and cell 168 never fades, so those two values still hold their
        // reset state and need no restart.
        if (c != 170) f->size[i][2] = 0.0f;
        if (c != 168) f->alpha[i] = 1.0f;
    }
    const s8 life = f->life[i];
    if (c == 168) {
        // In the first cycle life runs from 29 to 0: five updates bring the three sizes to 1.0,
        // then 25 updates stretch X alone by 0.16 each, up to 5.0.
        if (life >= 25) {
            f->size[i][0] += 0.2f;
            f->size[i][1] += 0.2f;
            f->size[i][2] += 0.2f;
        } else {
            f->size[i][0] += 0.16f;
        }
    } else if (c == 169) {
        // In the first cycle seven updates (life 19 to 13) bring X to 0.5 and Y and Z to 1.0. The
        // 13 that follow bring X to 1.5 and the others to 1.2 while alpha falls from 1 to 0.
        if (life >= 13) {
            f->size[i][0] += 1.0f / 14.0f;
            f->size[i][1] += 1.0f / 7.0f;
            f->size[i][2] += 1.0f / 7.0f;
        } else {
            f->size[i][0] += 1.0f / 13.0f;
            f->size[i][1] += 1.0f / 65.0f;
            f->size[i][2] += 1.0f / 65.0f;
            f->alpha[i] -= 1.0f / 13.0f;
        }
    } else {
        // The same two stages as cell 169 with X and Y kept equal: 1.0 after seven updates of the
        // first cycle, 1.2 and fully faded after 13 more.
        if (life >= 13) {
            f->size[i][0] += 1.0f / 7.0f;
            f->size[i][1] += 1.0f / 7.0f;
        } else {
            f->size[i][0] += 1.0f / 65.0f;
            f->size[i][1] += 1.0f / 65.0f;
            f->alpha[i] -= 1.0f / 13.0f;
        }
    }
}

}  // namespace

// The owner's big-flame mask silences this flame on its group, and efct0d_main burns instead under
// the opposite test. Class 2 nozzles have no big flame, so they burn in both cases.
s32 efct0c_burns(const ObjWork* w) {
    const Efct0cWork* f = family_of<Efct0cWork>(const_cast<ObjWork*>(w));
    const ObjWork* s = w->type == 0 ? w->owner : w->parent;
    return s->boost_count != 0 && (s->boost_mask & f->group) != 0 && ((s->boost_big & f->group) == 0 || f->cls == 2);
}

namespace {

void efct0c_main(ObjWork* w) {
    Efct0cWork* f = family_of<Efct0cWork>(w);
    ObjWork* s = source(w);
    if (w->type == 0) {
        // Raising the phase from 1 to 2 hands the object to efct_die on a later update; the rest
        // of this update still runs. A unit must also have its final death set, while for a parent
        // object the dying phase is enough.
        if (reinterpret_cast<PlWork*>(s)->final_death == 1 && s->phase >= PHASE_DIE) w->phase++;
    } else if (s->phase >= PHASE_DIE) {
        w->phase++;
    }
    bst_dir_set(w, f, 0);
    bst_dir_set(w, f, 1);
    const bool c = efct0c_burns(w) != 0;
    // Steps: 0 waits for the boost, 1 burns, 2 fades, 3 rearms the sprites. The boost is not
    // tested in steps 2 and 3.
    switch (w->step) {
    case 0:
        if (!c) break;
        w->step = 1;
        BoostSet2(w);
        [[fallthrough]];
    case 1:
        if (c) {
            for (int i = 0; i < 7; i++) pulse(f, i);
        } else {
            w->step = 2;
            // A common life of 5 makes the sprites shrink to nothing together, whatever point of
            // their cycle they were at. Sprites still waiting have size 0 and are not affected.
            for (s8& l : f->life) l = 5;
        }
        break;
    case 2:
        if (shrink_out(f->life, f->size)) w->step = 3;
        break;
    default:
        sprites_reset(f);
        w->step = 0;
        break;
    }
    // The type test must come first: only a type 0 source is a PlWork with a hidden flag.
    w->trans_req = (w->type == 1 || !reinterpret_cast<PlWork*>(s)->hidden) ? 1 : 0;
}

void efct0c_init(ObjWork* w) {
    Efct0cWork* f = family_of<Efct0cWork>(w);
    w->phase++;
    w->step = 0;
    sprites_reset(f);
    f->swing[0] = f->swing[1] = 0;
    f->last_dir[0] = f->last_dir[1] = 0;
    // The spawner leaves the boost id in timer[0]. An id outside the table falls back to row 0
    // instead of reading past the end.
    const BoostRow& r = boost_tbl[w->timer[0] >= 0 && w->timer[0] < kBoostRows ? w->timer[0] : 0];
    f->attach = r.attach;
    f->group = r.group;
    f->swing_kind[0] = r.swing_x;
    f->swing_kind[1] = r.swing_z;
    f->node = r.node;
    f->cls = r.cls;
    w->scale[0] = w->scale[1] = w->scale[2] = r.scale;
    w->vec[0] = r.offset[0];
    w->vec[1] = r.offset[1];
    w->vec[2] = r.offset[2];
    w->vec[3] = 1.0f;
    // The half turn is added to the table angle and the sum wrapped to 16 bits: 7168 becomes
    // 39936, and -2304 becomes 30464.
    w->ang[0] = (r.ang_x + 0x8000) & 0xffff;
    w->ang[2] = r.ang_z & 0xffff;
    // The first update runs at once, so the fields it reads must be set above this call.
    efct0c_main(w);
}

// The placement: position, flame rotation and world matrix from the base
// matrix of the attach kind.
template <class F>
void placement(ObjWork* w, F* f) {
    // Attach kind 4 reads the parent, which BoostSet3 sets; the other kinds read the owner unit,
    // which BoostSet and BigBoostSet set. The table row must therefore suit the spawner used.
    const f32(*m)[4] = f->attach == 4 ? w->parent->mtx : reinterpret_cast<PlWork*>(w->owner)->parts_mtx[f->node];
    // The nozzle offset is a row vector times the base matrix, with row 3 added as the
    // translation.
    for (int j = 0; j < 3; j++) w->pos[j] = w->vec[0] * m[0][j] + w->vec[1] * m[1][j] + w->vec[2] * m[2][j] + m[3][j];
    w->pos[3] = 1.0f;
    sceVu0FMATRIX r;
    std::memcpy(r, m, sizeof r);
    // The translation is cleared so that f->rot holds only the flame's turn, as facing_angle
    // needs; the position goes into w->mtx separately below.
    r[3][0] = r[3][1] = r[3][2] = 0.0f;
    r[3][3] = 1.0f;
    gPushMatrix(r);
    gRotateAX(w->ang[0] + f->swing[0]);
    gRotateAZ(w->ang[2] + f->swing[1]);
    gGetMatrix(f->rot);
    gPopMatrix(1);
    std::memcpy(w->mtx, f->rot, sizeof w->mtx);
    w->mtx[3][0] = w->pos[0];
    w->mtx[3][1] = w->pos[1];
    w->mtx[3][2] = w->pos[2];
}

// Takes the direction from the flame to the eye into the flame's own axes and returns its angle
// about the local Y axis. Turning a sprite by it shows the flat flame to the viewer while it still
// points along the nozzle.
s32 facing_angle(const f32 (*rot)[4], const f32* pos) {
    const f32 v[4] = {crr_view->eye[0] - pos[0], crr_view->eye[1] - pos[1], crr_view->eye[2] - pos[2], 0};
    f32 local[4];
    CalcLocalVector(rot, v, local);
    return gArcTan2(local[0], local[2]);
}

void efct0c_trans(ObjWork* w) {
    Efct0cWork* f = family_of<Efct0cWork>(w);
    placement(w, f);
    DrawParamRec& p = DrawParam;
    efct_draw_begin(3, 2);
    p.colours = &efct0c_col;
    p.orientation = 0;
    // One matrix per sprite, static so that the pointer given to DrawParam stays valid after this
    // function returns.
    static sceVu0FMATRIX m[7];
    for (int i = 0; i < 7; i++) {
        if (f->visible[i] != 1) continue;
        w->ang[1] = facing_angle(f->rot, w->pos);
        efct0c_col = (efct0c_col & 0x00ffffffu) | u32(efct_alpha(f->alpha[i])) << 24;
        const s32 e = (f->cell[i] - 168) % 3;
        efct_draw_cell(efct0c_size[e], efct0c_center[e], efct0c_uv[e]);
        gPushMatrix(nullptr);
        if (f->cell[i] != 170) {
            gLoadMatrix(w->mtx);
            gRotateAY(w->ang[1]);
            gScale(f->size[i][0] * w->scale[0], f->size[i][1] * w->scale[1], 1.0f);
        } else {
            gUnitMatrix();
            gTranslate(w->pos[0], w->pos[1], w->pos[2]);
            sceVu0FMATRIX r;
            sceVu0UnitMatrix(r);
            for (int a = 0; a < 3; a++)
                for (int b = 0; b < 3; b++) r[a][b] = crr_view->world_view[b][a];
            gMultiMatrix(r);
            gScale(f->size[i][0] * w->scale[0], f->size[i][1] * w->scale[1], f->size[i][2] * w->scale[2]);
        }
        gGetMatrix(m[i]);
        gPopMatrix(1);
        p.matrix = m[i];
        DrawRectangle3D(&p);
    }
}

// In phase order: init raises phase 0 to 1, main raises it to 2 when the source dies.
constexpr ObjFunc efct0c_jmp_tbl[4] = {efct0c_init, efct0c_main, efct_die, efct_erase};

// ---- big flame 0x0d -------------------------------------------------------------------------------

struct BigRow {
    u8 cell;
    s8 delay, life;
    u8 flip;
    f32 size[2];
};
constexpr BigRow efct0d_tbl[10] = {
    {6, 0, 30, 0, {0.5f, 0.4f}},     {6, 15, 30, 0, {0.5f, 0.4f}}, {7, 0, 20, 0, {0.25f, 0.175f}},
    {7, 10, 20, 0, {0.25f, 0.175f}}, {11, 0, 10, 0, {0.5f, 0.5f}}, {11, 5, 10, 0, {0.5f, 0.5f}},
    {8, 0, 60, 0, {1, 0.5f}},        {8, 20, 60, 1, {1, 0.5f}},    {8, 40, 60, 0, {1, 0.5f}},
    {8, 60, 60, 1, {1, 0.5f}},
};
// Cells 6, 7, 11, 8.
constexpr f32 efct0d_size[4][2] = {{2.5f, 20}, {10, 6}, {6, 6}, {3.6f, 8}};
constexpr f32 efct0d_center[4][2] = {{1.25f, 0}, {5, 0}, {3, 3}, {1.8f, 0}};
constexpr u16 efct0d_uv[4][4] = {{33, 33, 62, 62}, {1, 33, 30, 62}, {65, 33, 94, 62}, {177, 1, 190, 30}};
u32 efct0d_col = 0x80808080u;
// Gives the row of the three tables above. Cell 8 takes the last row, as would any cell not tested
// for.
constexpr s32 big_cell_index(u8 c) { return c == 6 ? 0 : c == 7 ? 1 : c == 11 ? 2 : 3; }

struct Efct0dWork {
    f32 rot[4][4];
    s32 swing[2];
    f32 size[10][2];
    f32 alpha[10];
    s8 delay[10];
    s8 life[10];
    u8 cell[10];
    // Also decides what is drawn, as this family has no separate visible flag. A sprite of cell 8
    // is therefore unseen while it waits for its next start.
    s8 started[10];
    u8 flip[10];
    s8 node, group, attach;
    s8 last_dir[2];
    s8 steps[2];
    s8 swing_kind[2];
};
static_assert(sizeof(Efct0dWork) <= kObjFamilySize);

void big_reset(Efct0dWork* f) {
    for (int i = 0; i < 10; i++) {
        const BigRow& r = efct0d_tbl[i];
        f->cell[i] = r.cell;
        f->delay[i] = r.delay;
        f->life[i] = r.life;
        f->flip[i] = r.flip;
        f->size[i][0] = r.size[0];
        f->size[i][1] = r.size[1];
        f->alpha[i] = 0.25f;
        f->started[i] = 0;
    }
}

// Works like pulse, but the update that restarts a sprite returns before any growth, and sizes
// restart from the table values rather than 0.
void big_pulse(Efct0dWork* f, int i) {
    if (!f->started[i]) {
        if (f->delay[i] != 0) {
            f->delay[i]--;
            return;
        }
        f->started[i] = 1;
    }
    const s8 t = f->life[i];
    f->life[i] = s8(t - 1);
    const u8 c = f->cell[i];
    if (t == 0) {
        f->alpha[i] = 0.25f;
        f->size[i][0] = efct0d_tbl[i].size[0];
        f->size[i][1] = efct0d_tbl[i].size[1];
        if (c == 8) {
            f->life[i] = 60;
            // Cell 8 waits 20 updates before it starts again. Its period is 81 updates: 60 of
            // growth, this one and the 20 of delay. The four sprites keep the 20-update spacing of
            // their table delays.
            f->delay[i] = 20;
            f->started[i] = 0;
        } else {
            f->life[i] = c == 6 ? 30 : c == 7 ? 20 : 10;
        }
        return;
    }
    const s8 life = f->life[i];
    switch (c) {
    case 6:
        f->size[i][0] += 7.0f / 300.0f;
        f->size[i][1] += 11.0f / 300.0f;
        if (life < 11) f->alpha[i] -= 0.025f;
        break;
    case 7:
        // Three stages take the sprite from 0.25 by 0.175 to 0.6 by 0.735 after 5 updates, to 0.59
        // by 2.0 after 10 and to 0.4 by 4.0 after 20: it widens first, then stretches while it
        // narrows.
        if (life >= 15) {
            f->size[i][0] += 0.07f;
            f->size[i][1] += 0.112f;
        } else if (life >= 10) {
            f->size[i][0] -= 0.002f;
            f->size[i][1] += 0.253f;
        } else {
            f->size[i][0] -= 0.019f;
            f->size[i][1] += 0.2f;
        }
        if (life < 7) f->alpha[i] -= 1.0f / 24.0f;
        break;
    case 11:
        f->size[i][0] += 0.05f;
        f->size[i][1] += 0.05f;
        if (life < 6) f->alpha[i] -= 0.05f;
        break;
    default:
        f->size[i][1] += 1.0f / 120.0f;
        if (life < 21) f->alpha[i] -= 0.0125f;
        break;
    }
}

void efct0d_main(ObjWork* w) {
    Efct0dWork* f = family_of<Efct0dWork>(w);
    ObjWork* s = w->owner;
    if (reinterpret_cast<PlWork*>(s)->final_death == 1 && s->phase >= PHASE_DIE) w->phase++;
    bst_dir_set(w, f, 0);
    bst_dir_set(w, f, 1);
    // The same test as efct0c_burns with the big-flame bit required, so on a class 1 nozzle the
    // owner's mask switches between the two flames.
    const bool c = s->boost_count != 0 && (s->boost_mask & f->group) != 0 && (s->boost_big & f->group) != 0;
    switch (w->step) {
    case 0:
        if (!c) break;
        w->step = 1;
        [[fallthrough]];
    case 1:
        if (c) {
            for (int i = 0; i < 10; i++) big_pulse(f, i);
        } else {
            w->step = 2;
            for (s8& l : f->life) l = 5;
        }
        break;
    case 2:
        if (shrink_out(f->life, f->size)) w->step = 3;
        break;
    default:
        big_reset(f);
        w->step = 0;
        break;
    }
    w->trans_req = reinterpret_cast<PlWork*>(s)->hidden ? 0 : 1;
}

void efct0d_init(ObjWork* w) {
    Efct0dWork* f = family_of<Efct0dWork>(w);
    w->phase++;
    w->step = 0;
    const BoostRow& r = boost_tbl[w->timer[0] >= 0 && w->timer[0] < kBoostRows ? w->timer[0] : 0];
    // Phase 2 goes straight to efct_die, so a nozzle of another class gives up its record without
    // being set up.
    if (r.cls != 1) {
        w->phase = 2;
        return;
    }
    big_reset(f);
    f->last_dir[0] = f->last_dir[1] = 0;
    f->swing[1] = 0;
    f->attach = r.attach;
    f->group = r.group;
    f->swing_kind[0] = r.swing_x;
    f->swing_kind[1] = r.swing_z;
    f->node = r.node;
    w->scale[0] = w->scale[1] = r.scale;
    w->vec[0] = r.offset[0];
    w->vec[1] = r.offset[1];
    w->vec[2] = r.offset[2];
    w->vec[3] = 1.0f;
    w->ang[0] = (r.ang_x + 0x8000) & 0xffff;
    w->ang[2] = r.ang_z & 0xffff;
    efct0d_main(w);
}

void efct0d_trans(ObjWork* w) {
    Efct0dWork* f = family_of<Efct0dWork>(w);
    // A fade that follows the end of the boost count is still drawn, but clearing the group's mask
    // bit hides the flame at once.
    if ((w->owner->boost_mask & f->group) == 0) return;
    placement(w, f);
    DrawParamRec& p = DrawParam;
    efct_draw_begin(3, 2);
    p.colours = &efct0d_col;
    p.orientation = 0;
    static sceVu0FMATRIX m[10];
    for (int i = 0; i < 10; i++) {
        if (!f->started[i]) continue;
        const s32 e = big_cell_index(f->cell[i]);
        efct_draw_cell(efct0d_size[e], efct0d_center[e], efct0d_uv[e]);
        efct0d_col = (efct0d_col & 0x00ffffffu) | u32(efct_alpha(f->alpha[i])) << 24;
        gPushMatrix(nullptr);
        if (f->cell[i] == 11) {
            gUnitMatrix();
            gTranslate(w->pos[0], w->pos[1], w->pos[2]);
            sceVu0FMATRIX r;
            sceVu0UnitMatrix(r);
            for (int a = 0; a < 3; a++)
                for (int b = 0; b < 3; b++) r[a][b] = crr_view->world_view[b][a];
            gMultiMatrix(r);
        } else {
            w->ang[1] = facing_angle(f->rot, w->pos);
            gLoadMatrix(w->mtx);
            gRotateAY(w->ang[1]);
            // The half turn shows the flipped rows mirrored, so neighbouring sprites of the same
            // cell do not look alike.
            if (f->cell[i] == 8 && f->flip[i]) gRotateAY(0x8000);
        }
        gScale(f->size[i][0] * w->scale[0], f->size[i][1] * w->scale[1], 1.0f);
        gGetMatrix(m[i]);
        gPopMatrix(1);
        p.matrix = m[i];
        DrawRectangle3D(&p);
    }
}

constexpr ObjFunc efct0d_jmp_tbl[4] = {efct0d_init, efct0d_main, efct_die, efct_erase};

// ---- ignition flare 0x10 ---------------------------------------------------------------------------

struct FlareRow {
    u8 cell;
    s8 life, delay, active;
};
// Life comes before delay here, the reverse of SpriteRow. Rows with delay 0 must start active,
// since efct10_main activates a sprite only when its delay counts down to 0.
constexpr FlareRow efct10_tbl[4] = {{170, 10, 0, 1}, {170, 10, 5, 0}, {171, 15, 0, 1}, {171, 15, 5, 0}};
constexpr f32 efct10_size[2][2] = {{1.5f, 1.5f}, {1.8f, 1.8f}};
constexpr f32 efct10_center[2][2] = {{0.9f, 0}, {0.75f, 0}};
constexpr u16 efct10_uv[2][4] = {{33, 33, 62, 62}, {1, 33, 30, 62}};
u32 efct10_col = 0x80808080u;

struct Efct10Work {
    f32 size[4][3];
    f32 alpha[4];
    s8 delay[4];
    s8 life[4];
    u8 cell[4];
    s8 active[4];
    u32 parent_take;   // the flame's take count at the spawn
};
static_assert(sizeof(Efct10Work) <= kObjFamilySize);

// The flame the flare reads, null once its record has been freed or handed out again.
ObjWork* flare_flame(ObjWork* w) {
    ObjWork* p = w->parent;
    return p && p->alive && p->take_count == family_of<Efct10Work>(w)->parent_take ? p : nullptr;
}

void efct10_main(ObjWork* w) {
    Efct10Work* f = family_of<Efct10Work>(w);
    s32 finished = 0;
    for (int i = 0; i < 4; i++) {
        // The update that ends the delay only activates the sprite; growth starts on the next one.
        if (!f->active[i] && f->delay[i] != 0) {
            if (--f->delay[i] == 0) f->active[i] = 1;
            continue;
        }
        const s8 t = f->life[i];
        f->life[i] = s8(t - 1);
        if (t == 0) f->active[i] = 0;
        const s8 life = f->life[i];
        if (f->cell[i] == 170) {
            if (life >= 7) {
                f->size[i][0] += 1.0f / 6.0f;
                f->size[i][1] += 7.0f / 3.0f;
            } else {
                f->size[i][0] -= 1.0f / 7.0f;
                f->size[i][1] += 2.0f / 7.0f;
            }
            if (life < 5) f->alpha[i] -= 0.2f;
        } else {
            // Five updates bring the sprite to 2.0 by 4.5, then ten narrow it to 0 while it
            // stretches to 14.5 and fades out.
            if (life >= 10) {
                f->size[i][0] += 0.4f;
                f->size[i][1] += 0.9f;
            } else {
                f->size[i][0] -= 0.2f;
                f->size[i][1] += 1.0f;
                f->alpha[i] -= 0.1f;
            }
        }
        if (!f->active[i]) finished++;
    }
    // Ended sprites are counted afresh each update. The last one has 5 updates of delay and 15 of
    // life, so the flare ends on its 21st update.
    if (finished == 4) w->phase++;
    // The owner is null for a flare of a type 1 flame, and it is read as a PlWork only when its
    // pool is -1.
    const bool hidden = w->owner && w->owner->pool == -1 && reinterpret_cast<PlWork*>(w->owner)->hidden;
    w->trans_req = hidden ? 0 : 1;
}

void efct10_init(ObjWork* w) {
    Efct10Work* f = family_of<Efct10Work>(w);
    w->phase++;
    w->step = 0;
    for (int i = 0; i < 4; i++) {
        f->cell[i] = efct10_tbl[i].cell;
        f->life[i] = efct10_tbl[i].life;
        f->delay[i] = efct10_tbl[i].delay;
        f->active[i] = efct10_tbl[i].active;
        f->size[i][0] = f->size[i][1] = f->size[i][2] = 0.0f;
        f->alpha[i] = 1.0f;
    }
    efct10_main(w);
}

void efct10_trans(ObjWork* w) {
    Efct10Work* f = family_of<Efct10Work>(w);
    ObjWork* flame = flare_flame(w);
    // Only the drawing stops here; efct10_main goes on counting and ends the object at its usual
    // time.
    if (!flame) return;   // its flame has ended: the flare ends with it
    Efct0cWork* g = family_of<Efct0cWork>(flame);
    DrawParamRec& p = DrawParam;
    efct_draw_begin(3, 2);
    p.colours = &efct10_col;
    p.orientation = 0;
    static sceVu0FMATRIX m[4];
    for (int i = 0; i < 4; i++) {
        if (!f->active[i]) continue;
        w->ang[1] = facing_angle(g->rot, flame->pos);
        efct10_col = (efct10_col & 0x00ffffffu) | u32(efct_alpha(f->alpha[i])) << 24;
        const s32 e = f->cell[i] == 171 ? 1 : 0;
        efct_draw_cell(efct10_size[e], efct10_center[e], efct10_uv[e]);
        // The matrix, position and rotation are those the flame's own draw last stored through
        // placement, so the flare follows the nozzle and its swing.
        gPushMatrix(flame->mtx);
        gRotateAY(w->ang[1]);
        gScale(flame->scale[0] * f->size[i][0], flame->scale[1] * f->size[i][1], 1.0f);
        gGetMatrix(m[i]);
        gPopMatrix(1);
        p.matrix = m[i];
        DrawRectangle3D(&p);
    }
}

constexpr ObjFunc efct10_jmp_tbl[4] = {efct10_init, efct10_main, efct_die, efct_erase};

}  // namespace

void efct0c_move(ObjWork* w) { efct_phase(w, efct0c_jmp_tbl); }
void efct0d_move(ObjWork* w) { efct_phase(w, efct0d_jmp_tbl); }

void BigBoostSet(PlWork* unit, s32 id) {
    ObjWork* w = efct_take(kEfct0d, 0, efct0d_move, efct0d_trans);
    if (!w) return;
    w->owner = &unit->obj;
    w->timer[0] = s16(id);
}

void efct0d_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct0dWork* f = family_of<Efct0dWork>(const_cast<ObjWork*>(w));
    char sprites[96] = "";
    efct_trace_particles(sprites, sizeof sprites, f->alpha, f->started, 10);
    std::snprintf(out, n, "%s step %u", sprites, w->step);
}
void efct10_move(ObjWork* w) { efct_phase(w, efct10_jmp_tbl); }

void SmallBoostSet(PlWork*, s32) {}

void BoostSet(PlWork* unit, s32 id) {
    if (!Sys->standby) {
        BigBoostSet(unit, id);
        if (Sys->space_stage && !(id >= 141 && id <= 146)) SmallBoostSet(unit, id);
    }
    // An id outside the table would read past it: no flame (the light is
    // still asked for).
    if (id >= 0 && id < kBoostRows) {
        ObjWork* w = efct_take(kEfct0c, 0, efct0c_move, efct0c_trans);
        if (w) {
            w->owner = &unit->obj;
            w->timer[0] = s16(id);
        }
    }
    cpEntryDlight(unit, id);
}

void BoostSet3(ObjWork* parent, s32 id) {
    if (id < 0 || id >= kBoostRows) return;
    ObjWork* w = efct_take(kEfct0c, 1, efct0c_move, efct0c_trans);
    if (!w) return;
    w->parent = parent;
    w->timer[0] = s16(id);
}

void BoostSet2(ObjWork* flame) {
    ObjWork* w = efct_take(kEfct10, 0, efct10_move, efct10_trans);
    if (!w) return;
    w->owner = flame->type == 0 ? flame->owner : nullptr;
    w->parent = flame;
    // Without this count flare_flame could not tell when the flame's record has been handed out
    // again.
    family_of<Efct10Work>(w)->parent_take = flame->take_count;
}

void efct0c_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct0cWork* f = family_of<Efct0cWork>(const_cast<ObjWork*>(w));
    s8 on[7];
    for (int i = 0; i < 7; i++) on[i] = f->visible[i];
    char sprites[64] = "";
    efct_trace_particles(sprites, sizeof sprites, f->alpha, on, 7);
    std::snprintf(out, n, "%s step %u swing %d/%d", sprites, w->step, f->swing[0], f->swing[1]);
}

void efct10_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct10Work* f = family_of<Efct10Work>(const_cast<ObjWork*>(w));
    out[0] = '\0';
    efct_trace_particles(out, n, f->alpha, f->active, 4);
}
