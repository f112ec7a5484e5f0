// Bullets (family 0x02): short tracers at a constant speed that may home a
// little, drop under gravity after a set distance and stop at the first
// thing they hit. A pair's second bullet follows the first and ends with it.
#include <cstring>

#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/util.h"
#include "platform/log.h"
#include "unit/pl_homing.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "weapons/vari_model_tbl.h"
#include "world/floor.h"
#include "world/work.h"

namespace {

// Runs a bullet from spawn to removal through four phases picked by w->phase: launch, flight,
// death and erase. A flight frame saves the old position, homes while timer[0] is above 0, moves,
// and then tests for a hit, the floor and the field's edge. Death has two forms chosen by w->step:
// step 0 flies on while fading, step 1 goes straight on to the erase phase. The second bullet of a
// pair points at the first through owner and follows its fate instead of testing for itself. In a
// space stage, spawning is handed to the Shl0d functions.
const Shl02Param& row_of(const ObjWork* w) { return shl02_param_tbl[w->type < kShl02Rows ? w->type : 0]; }

// The tracer quads by model: 65, 67, 68.
struct Tracer {
    s32 model;
    f32 x0, x1, y1;
    u16 u0, v0, u1, v1;
};
constexpr Tracer kTracers[3] = {
    {67, -0.1f, 0.1f, -2.0f, 113, 1, 126, 30},
    {68, -0.25f, 0.25f, -3.0f, 65, 33, 78, 62},
    {65, -0.5f, 0.5f, -5.0f, 113, 33, 126, 62},
};
const Tracer& tracer(s32 model) {
    for (const Tracer& t : kTracers)
        if (t.model == model) return t;
    // A model that is not in the table is drawn as the 65 tracer, the largest of the three.
    return kTracers[2];
}

constexpr ObjFunc shl02_jmp_tbl[4] = {shl02_init, shl02_main, shl02_die, shl02_erase};
constexpr ObjFunc shl02_die_jmp[2] = {shl02_die00, shl02_die10};

// The aim offset of the row, or the one chosen at launch (row 144).
const f32* aim_of(ObjWork* w) { return w->type == 144 ? shell_of(w)->aim : row_of(w).aim; }

// The mark where a bullet's segment crosses the floor: an explosion mark
// for a model-65 bullet, else a bomb trace.
void floor_mark(ObjWork* w) {
    f32 hit[4] = {0, 0, 0, 1};
    // A bullet that struck something in mid-air has no floor crossing between its last two
    // positions and leaves no mark.
    if (GetFloorHit2(w->old_pos2, w->pos, hit) != 0) return;   // 0: a crossing
    if (row_of(w).model == 65) ExplHitMarkSet2(hit);
    else BomTraceSet(hit);
}

void fly(ObjWork* w) {
    const Shl02Param& r = row_of(w);
    ShellWork* s = shell_of(w);
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
    s->dist += r.speed;
    w->vec[1] -= s->gravity;
    // Runs once, while gravity is still 0, and ends homing as the drop begins. Row 0 flies 4.0 a
    // frame with a drop distance of 150, so gravity is set on step 38 (152 flown), first changes
    // the velocity on step 39 and first lowers the path on step 40.
    if (s->gravity == 0.0f && s->dist >= r.drop_dist) {
        w->timer[0] = 0;
        s->gravity = r.gravity;
    }
}

}  // namespace

ObjWork* Shl02Set(ObjWork* shooter, s32 row) {
    if (Sys->space_stage) return Shl0dSet(shooter, row, 1);
    if (row < 0 || row >= kShl02Rows) {
        kx_log("shell", "Shl02Set: row %d outside 0 to %d; nothing spawned", row, kShl02Rows - 1);
        return nullptr;
    }
    ObjWork* w = shell_take("Shl02Set", shooter, 0x02, row, shl02_move, shl02_trans);
    if (!w) return nullptr;
    WorkModelSet(w, VariModelTbl(), 0, shl02_param_tbl[std::size_t(row)].model);
    w->owner = nullptr;
    return w;
}

ObjWork* Shl02Set2(ObjWork* shooter, s32 row) {
    if (Sys->space_stage) return Shl0dSet2(shooter, row);
    // The pair takes row and row + 1, so the last row of the table cannot start one.
    if (row < 0 || row + 1 >= kShl02Rows) {
        kx_log("shell", "Shl02Set2: rows %d and %d outside 0 to %d; nothing spawned", row, row + 1, kShl02Rows - 1);
        return nullptr;
    }
    ObjWork* first = Shl02Set(shooter, row);
    ObjWork* second = Shl02Set(shooter, row + 1);
    // If the first bullet could not be spawned, owner stays null and the second flies as a single
    // bullet with its own tests.
    if (second) second->owner = first;
    return first;
}

void shl02_move(ObjWork* w) {
    if (w->phase < 4) shl02_jmp_tbl[w->phase](w);
}

void shl02_init(ObjWork* w) {
    const Shl02Param& r = row_of(w);
    ShellWork* s = shell_of(w);
    w->phase++;
    w->scale[0] = w->scale[1] = r.scale;
    w->scale[2] = 1.0f;
    s->fade = 1.0f;
    w->timer[0] = r.interval;
    s->dist = 0.0f;
    s->gravity = 0.0f;
    w->atck_mask = 0x40;
    w->defence_mask = 0xe0;
    w->given_hit = 0;
    shell_hit_set(w, r.hit_list);
    w->speed = r.speed;
    shell_launch(w, r.bone, r.muzzle, r.ang, r.speed, w->mtx);
    // The offset must be drawn before the cone turn below, because aim_of() reads it for row 144.
    // The low three bits give the size and bit 3 the sign: a = 13 gives -5.
    if (w->type == 144) {
        const s32 a = Rnd();
        s->aim[0] = f32(a & 7) * ((a & 8) ? -1.0f : 1.0f);
        s->aim[1] = s->aim[2] = s->aim[3] = 0.0f;
    }
    if (r.cone != 0 && w->target) {
        f32 p[4];
        shell_aim_point(w, aim_of(w), p);
        HomingSub(w, p, r.cone);
    }
    shl02_main(w);
}

void shl02_homing(ObjWork* w) {
    const Shl02Param& r = row_of(w);
    f32 p[4];
    shell_homing_step(w, r.interval, aim_of(w), r.step, false, p);
}

s32 shl02_homing_end_ck(ObjWork* w) { return shell_homing_done(w, row_of(w).end_range, -1.0f); }

void shl02_main(ObjWork* w) {
    ShellWork* s = shell_of(w);
    // Has to be saved before fly() moves the bullet: shell_pose and the floor crossing in
    // floor_mark both work from this segment.
    std::memcpy(w->old_pos2, w->pos, sizeof w->pos);
    if (w->timer[0] > 0 && w->target) shl02_homing(w);
    fly(w);
    if (w->timer[0] > 0 && shl02_homing_end_ck(w)) w->timer[0] = 0;
    shell_pose(w, w->old_pos2, s->launch, nullptr);
    ObjWork* first = w->owner;
    if (!first) {
        if (w->given_hit != 0 || GetFloorHit(w->pos) >= w->pos[1]) {
            shell_die_as(w, 1);
            floor_mark(w);
        } else if (w->pos[0] < kBulletFieldMin || w->pos[0] > kBulletFieldMax || w->pos[2] < kBulletFieldMin ||
                   w->pos[2] > kBulletFieldMax) {
            shell_die_as(w, 0);
        }
        std::memcpy(w->mtx, s->launch, sizeof w->mtx);
    } else {
        // The pair's shapes sit at the midpoint of the two bullets.
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++) first->mtx[r][c] = r == c ? 1.0f : 0.0f;
        // This replaces the matrix the first bullet wrote for itself. The tracers do not shift,
        // since shl02_trans draws from launch and not from mtx.
        for (int j = 0; j < 3; j++) first->mtx[3][j] = (first->pos[j] + w->pos[j]) * 0.5f;
        if (first->phase != w->phase) {
            // A phase that differs means the first bullet has left flight. Its step tells how: 0
            // is the fade, so this one fades too; otherwise it ends at once and leaves its own
            // floor mark.
            if (first->step == 0) {
                shell_die_as(w, 0);
            } else {
                shell_die_as(w, 1);
                floor_mark(w);
            }
        }
    }
    w->trans_req = 1;
}

void shl02_die(ObjWork* w) {
    if (w->step < 2) shl02_die_jmp[w->step](w);
}

void shl02_die00(ObjWork* w) {
    ShellWork* s = shell_of(w);
    std::memcpy(w->old_pos2, w->pos, sizeof w->pos);
    fly(w);
    shell_pose(w, w->old_pos2, s->launch, nullptr);
    shell_fade_step(w);
    w->scale[1] = w->scale[0];
    w->trans_req = 1;
}

// Moves from phase 2 to phase 3, so shl02_erase runs on the next move.
void shl02_die10(ObjWork* w) { w->phase++; }

void shl02_erase(ObjWork* w) { PshWork(w); }

void shl02_trans(ObjWork* w) {
    const Tracer& t = tracer(row_of(w).model);
    const u16 uv[4] = {t.u0, t.v0, t.u1, t.v1};
    shell_draw_quad(w, shell_of(w)->launch, t.x0, t.x1, t.y1, uv);
}
