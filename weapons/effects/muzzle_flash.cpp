/*
 * Spawns a muzzle flash as several short-lived works and moves and draws each one until its life
 * runs out. A spawner checks the muzzle number and takes one work per sub-kind, on a unit's node
 * or on a parent record. On its first phase a work copies its set-up row and fixes its position
 * from the base matrix. After that, its routine changes scale, fade and world matrix until
 * visibility drops and the phase moves on to dying. The draw reads that state through a cell
 * lookup and a draw mode, sharing one colour word and static matrix storage across works.
 */
#include "weapons/effects/muzzle_flash.h"

#include <cstdio>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "platform/log.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "world/view_work.h"

namespace {

// One flash row: the set-up of one work by its sub-kind.
struct MuzFlashRow {
    u8 cell;
    // Index into efct09_tp_tbl, so the order of that table and these numbers must change together.
    s8 routine;
    f32 scale[3];
    f32 fade;
    s16 life;    // into timer B
    s16 delay;   // into timer A
    // Starts at 0 in the rows with a delay; tp08_move raises it once the delay is used up.
    s8 visible;
    // Selects the case in efct09_draw, and must agree with the matrix set-up at the end of
    // efct09_init_row.
    s8 draw_mode;
};

// Rows are indexed by sub-kind, so each table needs as many rows as kWorks gives its class.
// Classes 0 and 4 share this one.
constexpr MuzFlashRow tbl0[3] = {
    {118, 0, {1, 1, 1}, 1, 5, 0, 1, 0},
    {120, 0, {1, 1, 1}, 1, 5, 0, 1, 0},
    {119, 0, {1, 1, 1}, 1, 5, 0, 1, 0},
};
constexpr MuzFlashRow tbl10[5] = {
    {18, 2, {1.5f, 0.5f, 1.5f}, 1, 15, 0, 1, 2}, {19, 3, {1, 1, 1}, 1, 5, 0, 1, 1},
    {20, 10, {1, 1, 1}, 1, 10, 0, 1, 5},         {21, 4, {3, 3, 3}, 1, 6, 0, 1, 1},
    {24, 2, {1.5f, 0.5f, 1.5f}, 1, 15, 0, 1, 2},
};
// Moves exactly like tbl10; just the cells differ, with 22, 23 and 25 in place of 18, 21 and 24.
constexpr MuzFlashRow tbl11[5] = {
    {22, 2, {1.5f, 0.5f, 1.5f}, 1, 15, 0, 1, 2}, {19, 3, {1, 1, 1}, 1, 5, 0, 1, 1},
    {20, 10, {1, 1, 1}, 1, 10, 0, 1, 5},         {23, 4, {3, 3, 3}, 1, 6, 0, 1, 1},
    {25, 2, {1.5f, 0.5f, 1.5f}, 1, 15, 0, 1, 2},
};
constexpr MuzFlashRow tbl2[2] = {
    {167, 5, {1, 1, 1}, 1, 4, 0, 1, 2},
    {168, 5, {1, 1, 1}, 1, 4, 0, 1, 2},
};
constexpr MuzFlashRow tbl3[7] = {
    {106, 6, {0.8f, 0.5f, 0.8f}, 1, 4, 0, 1, 2},  {107, 7, {1.2f, 0.5f, 1}, 1, 15, 0, 1, 4},
    {110, 6, {0.8f, 0.5f, 0.8f}, 1, 4, 0, 1, 2},  {108, 8, {0.5f, 0.5f, 0.5f}, 1, 40, 3, 0, 3},
    {109, 9, {0.5f, 0.5f, 0.5f}, 1, 40, 5, 0, 3}, {111, 8, {0.5f, 0.5f, 0.5f}, 1, 40, 7, 0, 3},
    {112, 9, {0.5f, 0.5f, 0.5f}, 1, 40, 9, 0, 3},
};

// Works per class, for MuzzleFlashSet (classes 0 to 3) and MuzzleFlashSet2 (4 to 7).
constexpr s32 kWorks[4] = {3, 5, 2, 7};

// ---- cells: size and pivot (width, height, 0, 1) and texel rectangle ----------------
struct CellGroup {
    // A group covers the consecutive cells from first to first + count - 1, and its three arrays
    // need count rows in that order.
    u8 first, count;
    const f32 (*size)[4];
    const f32 (*center)[4];
    const u16 (*uv)[4];
};
constexpr f32 bmz_size[8][4] = {{2.44f, 6, 0, 1}, {10, 10, 0, 1}, {5, 5, 0, 1},     {5, 5, 0, 1},
                                {2.44f, 6, 0, 1}, {5, 5, 0, 1},   {4.3f, 4.3f, 0, 1}, {4.3f, 4.3f, 0, 1}};
constexpr f32 bmz_center[8][4] = {{1.22f, 0.62f, 0, 1}, {5, 5, 0, 1},       {2.5f, 2.5f, 0, 1},
                                  {2.5f, 2.5f, 0, 1},   {1.22f, 0.62f, 0, 1}, {2.5f, 2.5f, 0, 1},
                                  {2.15f, 2.15f, 0, 1}, {2.15f, 2.15f, 0, 1}};
constexpr u16 bmz_uv_tbl[8][4] = {{97, 97, 126, 126},  {193, 129, 254, 190}, {161, 129, 190, 158},
                                  {129, 65, 190, 126}, {97, 65, 126, 94},    {193, 65, 254, 126},
                                  {65, 97, 94, 126},   {65, 65, 94, 94}};
constexpr f32 muz_size[3][4] = {{3, 6.5f, 0, 1}, {3, 6.5f, 0, 1}, {5, 5, 0, 1}};
constexpr f32 muz_center[3][4] = {{1.5f, 0.7f, 0, 1}, {1.5f, 0.7f, 0, 1}, {2.5f, 2.5f, 0, 1}};
constexpr u16 muz_uv_tbl[3][4] = {{1, 129, 30, 191}, {1, 129, 30, 191}, {1, 65, 62, 126}};
constexpr f32 val_size[2][4] = {{1.5f, 4, 0, 1}, {2, 2, 0, 1}};
constexpr f32 val_center[2][4] = {{0.75f, 0.5f, 0, 1}, {1, 1, 0, 1}};
constexpr u16 val_uv_tbl[2][4] = {{1, 129, 30, 191}, {1, 65, 62, 126}};
constexpr f32 mmz_size[7][4] = {{4.8f, 7.5f, 0, 1}, {3, 7, 0, 1},       {4.6f, 4.6f, 0, 1}, {4.6f, 4.6f, 0, 1},
                                {8, 8, 0, 1},       {4.6f, 4.6f, 0, 1}, {4.6f, 4.6f, 0, 1}};
constexpr f32 mmz_center[7][4] = {{2.4f, 0.9f, 0, 1}, {1.5f, 0.7f, 0, 1}, {2.3f, 2.3f, 0, 1}, {2.3f, 2.3f, 0, 1},
                                  {4, 4, 0, 1},       {2.3f, 2.3f, 0, 1}, {2.3f, 2.3f, 0, 1}};
constexpr u16 mmz_uv_tbl[7][4] = {{1, 129, 30, 191}, {33, 129, 62, 190}, {81, 1, 110, 30},  {113, 1, 142, 30},
                                  {1, 65, 62, 126},  {81, 1, 110, 30},   {113, 1, 142, 30}};
// The ranges must not overlap. Cell 20 falls in the group starting at 18 and reads entry 2 of the
// bmz arrays.
constexpr CellGroup kCellGroups[4] = {
    {18, 8, bmz_size, bmz_center, bmz_uv_tbl},
    {118, 3, muz_size, muz_center, muz_uv_tbl},
    {167, 2, val_size, val_center, val_uv_tbl},
    {106, 7, mmz_size, mmz_center, mmz_uv_tbl},
};

// The family's colour word, shared by every work; each draw rewrites its alpha.
u32 efct09_col = 0x80808080u;

bool on_texture0(u8 cell) { return cell == 107 || cell == 108 || cell == 109 || cell == 111 || cell == 112; }

// ---- the base matrix --------------------------------------------------------------------

// Classes 0 to 3: the owner unit's node matrix. Classes 4 to 7: the parent's
// world matrix while the parent's record is still the one the flash was
// spawned on; afterwards the last matrix read.
const f32 (*base_matrix(ObjWork* w, Efct09Work* f))[4] {
    if (f->klass < 4) {
        // The cast holds only for unit records, which is why MuzzleFlashSet checks the pool before
        // it spawns these classes.
        const PlWork* u = reinterpret_cast<const PlWork*>(w->owner);
        std::memcpy(f->base, u->parts_mtx[u8(w->param[0]) % kPlNodes], sizeof f->base);
    } else if (const ObjWork* p = w->parent; p && p->alive && p->take_count == f->parent_takes) {
        std::memcpy(f->base, p->mtx, sizeof f->base);
    }
    // The pointer leads into the work itself, so the next call on the same work overwrites what it
    // shows.
    return f->base;
}

void set_world(ObjWork* w, const f32 (*m)[4]) { std::memcpy(w->mtx, m, sizeof w->mtx); }

// World = the rotation of m with the position as translation.
void set_world_rotation(ObjWork* w, const f32 (*m)[4]) {
    // The copy brings the translation of m along, so the position has to be written after it.
    set_world(w, m);
    w->mtx[3][0] = w->pos[0];
    w->mtx[3][1] = w->pos[1];
    w->mtx[3][2] = w->pos[2];
    w->mtx[3][3] = 1.0f;
}

// ---- movement routines -------------------------------------------------------------------

void life_step(ObjWork* w, Efct09Work* f) {
    // The test sees the value before the decrement: a life of 5 stays visible for five steps and
    // is hidden on the sixth, leaving the timer at -1. Callers that test timer B afterwards see
    // the decremented value.
    if (w->timer[1]-- == 0) f->visible = 0;
}

void add_scale(ObjWork* w, f32 x, f32 y, f32 z) {
    w->scale[0] += x;
    w->scale[1] += y;
    w->scale[2] += z;
}

// Rereads the base each step, so the flash follows its node or parent. Scale 1 loses 0.2 a step
// and reaches 0 after the five visible steps.
void tp00_move(ObjWork* w, Efct09Work* f, s32) {
    life_step(w, f);
    add_scale(w, -0.2f, -0.2f, -0.2f);
    set_world(w, base_matrix(w, f));
}
void tp01_move(ObjWork* w, Efct09Work* f, s32) {
    life_step(w, f);
    set_world(w, base_matrix(w, f));
}
void tp02_move(ObjWork* w, Efct09Work* f, s32) {
    life_step(w, f);
    // With a life of 15 the first two steps see 14 and 13 and grow the scale from (1.5, 0.5, 1.5)
    // to (2, 2, 2). The next thirteen shrink x and z to 0 while y stretches to 2.5.
    if (w->timer[1] >= 13) add_scale(w, 0.25f, 0.75f, 0.25f);
    else add_scale(w, -2.0f / 13.0f, 1.0f / 26.0f, -2.0f / 13.0f);
}
void tp03_move(ObjWork* w, Efct09Work* f, s32) {
    life_step(w, f);
    // Five visible steps of 0.2 take the fade from 1 to 0.
    f->fade -= 0.2f;
    efct_translate_mtx(w, w->pos);
}
void tp04_move(ObjWork* w, Efct09Work* f, s32) {
    life_step(w, f);
    add_scale(w, -0.5f, -0.5f, 0.0f);
    efct_translate_mtx(w, w->pos);
}
// Takes the current rotation of the base but keeps the position from spawn. Over four steps x and
// z go from 1 to 0 and y reaches 1.5.
void tp05_move(ObjWork* w, Efct09Work* f, s32) {
    life_step(w, f);
    add_scale(w, -0.25f, 0.125f, -0.25f);
    set_world_rotation(w, base_matrix(w, f));
}
void tp06_move(ObjWork* w, Efct09Work* f, s32) {
    life_step(w, f);
    // The first step of a life of 4 sees 3 and grows the scale to (1, 1, 1); the three after it
    // bring x and z to 0 and y to 1.5. The world matrix stays as the init left it.
    if (w->timer[1] == 3) add_scale(w, 0.2f, 0.5f, 0.2f);
    else add_scale(w, -1.0f / 3.0f, 1.0f / 6.0f, -1.0f / 3.0f);
}
void tp07_move(ObjWork* w, Efct09Work* f, s32) {
    life_step(w, f);
    // Five steps (14 to 10) bring x from 1.2 to 1 and y from 0.5 to 1; the ten after them narrow x
    // to 0.5, raise y to 1.5 and fade from 1 to 0.
    if (w->timer[1] >= 10) {
        add_scale(w, -0.04f, 0.1f, 0.0f);
    } else {
        add_scale(w, -0.05f, 0.05f, 0.0f);
        f->fade -= 0.1f;
    }
}
// The smoke puffs: hidden until their delay has run out.
void tp08_move(ObjWork* w, Efct09Work* f, s32) {
    // Tested again after the decrement, so a delay of 3 hides two steps and shows the puff on the
    // third. Life does not run down while the puff waits.
    if (w->timer[0] != 0) w->timer[0]--;
    if (w->timer[0] != 0) {
        f->visible = 0;
        return;
    }
    // Must come before life_step, which clears the flag on the last step; the other way round the
    // puff would never end.
    f->visible = 1;
    life_step(w, f);
    add_scale(w, 0.0175f, 0.0175f, 0.0f);
    if (w->timer[1] < 11) f->fade -= 0.1f;
    efct_translate_mtx(w, w->pos);
}
void tp09_move(ObjWork* w, Efct09Work* f, s32 sub_kind) { tp08_move(w, f, sub_kind); }
void tp0a_move(ObjWork* w, Efct09Work* f, s32) {
    life_step(w, f);
    add_scale(w, 0.3f, 0.0f, 0.3f);
    // The last eight visible steps (7 to 0) each take 0.125, ending at a fade of 0.
    if (w->timer[1] < 8) f->fade -= 0.125f;
}

// ---- spawn -----------------------------------------------------------------------------

// The row of a muzzle number, or null (logged) for a number outside the table.
const MuzOffRow* muzzle_row(s32 muzzle, const char* spawner) {
    if (muzzle < 0 || muzzle >= kMuzOffRows) {
        kx_log("effects", "%s: muzzle %d is outside 0 to %d; no flash", spawner, muzzle, kMuzOffRows - 1);
        return nullptr;
    }
    return &muz_off_tbl[muzzle];
}

// The muzzle must already have passed muzzle_row, as it indexes the table directly. A class
// outside the four of this spawner gives no works: muzzle 34 has class 6, so it spawns nothing
// from MuzzleFlashSet and two works from MuzzleFlashSet2.
void spawn(ObjWork* base, s32 muzzle, s32 first_class, bool on_unit) {
    const s32 klass = muz_off_tbl[muzzle].klass;
    if (klass < first_class || klass >= first_class + 4) return;
    const s32 works = kWorks[klass - first_class];
    for (s32 i = 0; i < works; i++) {
        ObjWork* w = efct_take(kEfct09, u8(i), efct09_move, efct09_trans);
        // A work that can't be had is left out, and the flash goes on with the others.
        if (!w) continue;
        Efct09Work* f = family_of<Efct09Work>(w);
        if (on_unit) {
            w->owner = base;
        } else {
            w->parent = base;
            // Remembering the take count lets base_matrix notice that the parent's record has
            // since been taken for something else.
            f->parent_takes = base->take_count;
        }
        // The narrowing fits because the last listed row is 115, below the s8 limit of 127.
        f->muzzle = s8(muzzle);
        f->klass = s8(klass);
    }
}

}  // namespace

const Efct09Routine efct09_tp_tbl[11] = {tp00_move, tp01_move, tp02_move, tp03_move, tp04_move, tp05_move,
                                         tp06_move, tp07_move, tp08_move, tp09_move, tp0a_move};
// The init and the main each raise the phase by one, so the order of these entries is the life
// cycle.
const ObjFunc efct09_jmp_tbl[4] = {efct09_init, efct09_main, efct_die, efct_erase};

void MuzzleFlashSet(ObjWork* owner, s32 muzzle) {
    if (!muzzle_row(muzzle, "MuzzleFlashSet") || !owner) return;
    // The node matrices belong to unit records only.
    if (muz_off_tbl[muzzle].klass < 4 && owner->pool != -1) {
        kx_log("effects", "MuzzleFlashSet: muzzle %d on a record of pool %d, not a unit; no flash", muzzle,
               owner->pool);
        return;
    }
    spawn(owner, muzzle, 0, true);
}

void MuzzleFlashSet2(ObjWork* parent, s32 muzzle) {
    if (!muzzle_row(muzzle, "MuzzleFlashSet2") || !parent) return;
    spawn(parent, muzzle, 4, false);
}

void efct09_move(ObjWork* w) { efct_phase(w, efct09_jmp_tbl); }

void efct09_init(ObjWork* w) { efct09_init_row(w, muz_off_tbl[family_of<Efct09Work>(w)->muzzle]); }

// The class comes from the work, not from m; the row supplies just the node, offset and angles.
void efct09_init_row(ObjWork* w, const MuzOffRow& m) {
    Efct09Work* f = family_of<Efct09Work>(w);
    const s32 sub = w->type;
    w->phase++;
    f->spin = 0;
    const MuzFlashRow* rows;
    switch (f->klass) {
        case 0:
        case 4: rows = tbl0; break;
        case 1: rows = reinterpret_cast<const PlWork*>(w->owner)->cfg.team == 0 ? tbl10 : tbl11; break;
        // A pool-0 parent has no team byte: it counts as the first team.
        case 5: rows = w->parent->pool == 0 || w->parent->team == 0 ? tbl10 : tbl11; break;
        case 2:
        case 6: rows = tbl2; break;
        default: rows = tbl3; break;
    }
    const MuzFlashRow& r = rows[sub];
    f->cell = r.cell;
    f->routine = r.routine;
    for (int i = 0; i < 3; i++) w->scale[i] = r.scale[i];
    f->fade = r.fade;
    w->timer[1] = r.life;
    w->timer[0] = r.delay;
    f->visible = r.visible;
    f->draw_mode = r.draw_mode;
    // Picks one of sixteen turns a sixteenth apart: a draw of 5 gives 0x5000. Just the second work
    // of class 0, cell 120, gets it.
    if (f->klass == 0 && sub == 1) f->spin = s32(Random() & 15) * 0x1000;

    // Has to be set before base_matrix below, which reads the node from it for classes 0 to 3.
    w->param[0] = u8(m.node);
    for (int i = 0; i < 3; i++) w->vec[i] = m.offset[i];
    w->vec[3] = 1.0f;
    // The mask wraps the angle into one turn: angle A of 0 gives 0x8000 and 0x4000 gives 0x4000,
    // while angle B of 0x4000 gives 0xc000.
    w->ang[0] = (0x8000 - m.angle_a) & 0xffff;
    w->ang[2] = (0 - m.angle_b) & 0xffff;

    const f32(*b)[4] = base_matrix(w, f);
    // The offset is taken along the rows of the base and its translation added, giving the muzzle
    // in world space.
    for (int c = 0; c < 3; c++) w->pos[c] = w->vec[0] * b[0][c] + w->vec[1] * b[1][c] + w->vec[2] * b[2][c] + b[3][c];
    w->pos[3] = 1.0f;

    const s32 k = f->klass & 3;
    // Picks out the works drawn in modes 2 and 4, whose facing step needs the rotation in f->rot
    // and whose world matrix carries the muzzle position.
    const bool full = (k == 1 && (sub == 0 || sub == 4)) || k == 2 || (k == 3 && sub <= 2);
    if (full) {
        std::memcpy(f->rot, b, sizeof f->rot);
        f->rot[3][0] = f->rot[3][1] = f->rot[3][2] = 0.0f;
        set_world_rotation(w, f->rot);
    } else if (k == 0 || (k == 1 && sub == 2)) {
        // Modes 0 and 5 add the offset themselves when drawing, so the plain base goes in here;
        // adding the position too would shift the cell twice.
        set_world(w, b);
    }
    w->trans_req = 1;
}

void efct09_main(ObjWork* w) {
    Efct09Work* f = family_of<Efct09Work>(w);
    efct09_tp_tbl[u8(f->routine) % 11](w, f, w->type);
    // The delay test keeps a puff that is still waiting, and so hidden, from being ended early.
    if (f->visible == 0 && w->timer[0] == 0) w->phase++;
    w->trans_req = 1;
}

void efct09_trans(ObjWork* w) { efct09_draw(w, nullptr); }

// A null texture keeps the one efct_draw_begin has set up; anything else replaces it after that
// call.
void efct09_draw(ObjWork* w, VramW* texture) {
    Efct09Work* f = family_of<Efct09Work>(w);
    if (!f->visible) return;
    const u8 cell = f->cell;
    const CellGroup* g = nullptr;
    for (const CellGroup& c : kCellGroups)
        if (cell >= c.first && cell < c.first + c.count) g = &c;
    if (!g) return;
    const s32 e = cell - g->first;

    DrawParamRec& p = DrawParam;
    efct_draw_begin(on_texture0(cell) ? 0 : 3, 2);
    if (texture) p.texture = texture;
    efct_draw_cell(g->size[e], g->center[e], g->uv[e]);
    // The fade goes into the top byte alone; the lower 24 bits keep the shared colour.
    efct09_col = (efct09_col & 0x00ffffffu) | u32(efct_alpha(f->fade)) << 24;
    p.colours = &efct09_col;

    // The facing angle turns the cell about its own Y axis toward the eye.
    auto facing = [&] {
        // The zero fourth component marks a direction, not a point.
        const f32 v[4] = {crr_view->eye[0] - w->pos[0], crr_view->eye[1] - w->pos[1], crr_view->eye[2] - w->pos[2], 0};
        f32 local[4];
        CalcLocalVector(f->rot, v, local);
        w->ang[1] = gArcTan2(local[0], local[2]);
    };
    // The camera's rotation, transposed: the cell faces the camera.
    auto camera_facing = [&] {
        gUnitMatrix();
        gTranslate(w->pos[0], w->pos[1], w->pos[2]);
        sceVu0FMATRIX r;
        sceVu0UnitMatrix(r);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) r[i][j] = crr_view->world_view[j][i];
        gMultiMatrix(r);
        gScale(w->scale[0], w->scale[1], w->scale[2]);
    };

    // Static because DrawParam is left holding pointers to the matrix and the fog point, which
    // must outlive this call.
    static sceVu0FMATRIX m;
    s32 (*builder)(DrawParamRec*) = DrawRectangle3D;
    static f32 fog[4];
    switch (f->draw_mode) {
        case 0:
            gLoadMatrix(w->mtx);
            gTranslate(w->vec[0], w->vec[1], w->vec[2]);
            gRotateAX(w->ang[0]);
            gRotateAZ(w->ang[2]);
            gRotateAY(f->spin);
            // Cells 118 and 119 have the same size and orientation, so this quarter turn makes
            // them cross at right angles.
            if (cell == 119) gRotateAY(0x4000);
            gScale(w->scale[0], w->scale[1], w->scale[2]);
            p.orientation = cell == 120 ? 2 : 0;
            break;
        case 1:
        case 3:
            camera_facing();
            break;
        case 2:
            // Writes ang[1], so it must run before the Y turn below.
            facing();
            gLoadMatrix(w->mtx);
            gRotateAX(w->ang[0]);
            gRotateAZ(w->ang[2]);
            gRotateAY(f->spin);
            gRotateAY(w->ang[1]);
            gScale(w->scale[0], w->scale[1], w->scale[2]);
            // These cells are the partners of 18, 22, 106 and 167, moved by the same routines but
            // built in the other orientation.
            p.orientation = cell == 24 || cell == 25 || cell == 110 || cell == 168 ? 2 : 0;
            break;
        case 4:
            facing();
            gLoadMatrix(w->mtx);
            gRotateAX(w->ang[0]);
            gRotateAZ(w->ang[2]);
            gRotateAY(w->ang[1]);
            gScale(w->scale[0], w->scale[1], 1.0f);
            break;
        case 5:
            gLoadMatrix(w->mtx);
            gTranslate(w->vec[0], w->vec[1], w->vec[2]);
            gRotateAX(w->ang[0]);
            gRotateAZ(w->ang[2]);
            gRotateAY(f->spin);
            gScale(w->scale[0], 1.0f, w->scale[2]);
            p.orientation = 2;
            // Cell 20 shares the mode 5 matrix but goes through the x4 builder.
            if (cell == 20) builder = DrawRectangle3Dx4;
            break;
        default: return;
    }
    // Read back after the last transform, since both the fog point and the builder use the
    // finished matrix.
    gGetMatrix(m);
    if (f->draw_mode == 3 || (f->draw_mode == 4 && cell == 107)) {
        // The translation row is the cell's world position, taken as the point for fog.
        fog[0] = m[3][0];
        fog[1] = m[3][1];
        fog[2] = m[3][2];
        fog[3] = 1.0f;
        p.fog_point = fog;
        p.alpha_mode = 1;
    }
    p.matrix = m;
    builder(&p);
}

// Writes the alpha as a decimal number for a visible work and a dash for a hidden one, cut to fit
// n.
void efct09_trace(const ObjWork* w, char* out, std::size_t n) {
    const Efct09Work* f = family_of<Efct09Work>(w);
    if (f->visible) std::snprintf(out, n, "%u", efct_alpha(f->fade));
    else std::snprintf(out, n, "-");
}
