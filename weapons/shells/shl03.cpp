// Cannon shells (family 0x03): heavy rounds on a ballistic arc. A shell
// turns toward its target only horizontally and reaches the target's height
// by retuning its own gravity. Shl03AngleCalc gives a cannon the elevation
// of the flat shot or, against a target hidden in its shooting stance, of
// the high lob.
#include <cmath>
#include <cstring>

#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/system_work.h"
#include "engine/util.h"
#include "platform/log.h"
#include "unit/pl_homing.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "weapons/vari_model_tbl.h"
#include "world/floor.h"
#include "world/hit_push.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace {

// Flies a cannon shell through launch, flight, death and erase, picked by w->phase, and works out
// the elevation a cannon needs to reach its target. In flight, homing runs first and may change
// both heading and gravity; the shell then moves, takes its pose from the last two positions and
// is tested for its end. The velocity in vec and the gravity in ShellWork carry the arc from frame
// to frame. Shl03AngleCalc reads the same table rows, so the speed and gravity there govern both
// the aim and the flight.
const Shl03Param& row_of(const ObjWork* w) { return shl03_param_tbl[w->type < kShl03Rows ? w->type : 0]; }

constexpr f32 kQuadX = 0.75f, kQuadY = -7.5f;
constexpr u16 kUv[4] = {97, 1, 110, 46};

constexpr ObjFunc shl03_jmp_tbl[4] = {shl03_init, shl03_main, shl03_die, shl03_erase};
constexpr ObjFunc shl03_die_jmp[2] = {shl03_die00, shl03_die10};

f32 horizontal(const f32* v) { return std::sqrt(v[0] * v[0] + v[2] * v[2]); }

// Call it after the position has moved, with old_pos2 still holding the position before the move.
// The copy in mtx is what shl03_trans draws from.
void pose(ObjWork* w) {
    ShellWork* s = shell_of(w);
    shell_pose(w, w->old_pos2, s->launch, nullptr);
    std::memcpy(w->mtx, s->launch, sizeof w->mtx);
}

// The turret rows carry the turret offset and angles stored at the spawn.
bool turret_row(s32 row) { return row == 58 || row == 59; }

}  // namespace

ObjWork* Shl03Set(ObjWork* shooter, s32 row) {
    if (Sys->space_stage) return Shl0dSet(shooter, row, 2);
    if (row < 0 || row >= kShl03Rows) {
        kx_log("shell", "Shl03Set: row %d outside 0 to %d; nothing spawned", row, kShl03Rows - 1);
        return nullptr;
    }
    ObjWork* w = shell_take("Shl03Set", shooter, 0x03, row, shl03_move, shl03_trans);
    if (w) WorkModelSet(w, VariModelTbl(), 0, 64);
    return w;
}

ObjWork* Shl03Set61(ObjWork* shooter, s32 row, const f32* offset, const s16* angles) {
    if (Sys->space_stage) return Shl0dSet61(shooter, row, offset, angles);
    ObjWork* w = nullptr;
    if (row < 0 || row >= kShl03Rows) {
        kx_log("shell", "Shl03Set61: row %d outside 0 to %d; nothing spawned", row, kShl03Rows - 1);
        return nullptr;
    }
    w = shell_take("Shl03Set61", shooter, 0x03, row, shl03_move, shl03_trans);
    if (!w) return nullptr;
    WorkModelSet(w, VariModelTbl(), 0, 64);
    // vec and turn only carry the turret's offset and angles until shl03_init runs, which then
    // puts the velocity in vec. A null pointer counts as zeros. Only rows 58 and 59 read them, and
    // Shl03Set stores neither.
    for (int j = 0; j < 3; j++) {
        w->vec[j] = offset ? offset[j] : 0.0f;
        w->turn[j] = angles ? s32(angles[j]) : 0;
    }
    return w;
}

void shl03_move(ObjWork* w) {
    if (w->phase < 4) shl03_jmp_tbl[w->phase](w);
}

void shl03_init(ObjWork* w) {
    const Shl03Param& r = row_of(w);
    ShellWork* s = shell_of(w);
    w->phase++;
    w->scale[0] = w->scale[1] = r.scale;
    w->scale[2] = 1.0f;
    s->fade = 1.0f;
    w->timer[0] = r.interval;
    s->dist = 0.0f;
    s->gravity = r.gravity;
    w->atck_mask = 0x40;
    w->defence_mask = 0xe0;
    w->given_hit = 0;
    shell_hit_set(w, r.hit_list);
    w->speed = r.speed;
    if (turret_row(w->type)) {
        // The muzzle frame moved by the turret offset and turned by its angles.
        const f32 off[3] = {w->vec[0], w->vec[1], w->vec[2]};
        const s32 ang[3] = {w->turn[0], w->turn[1], w->turn[2]};
        sceVu0FMATRIX turret;
        gPushMatrix(shell_bone_mtx(w->parent, r.bone));
        gTranslate(off[0], off[1], off[2]);
        // Rotations do not commute: the turret turns in the order Y, Z, X, while the launch angles
        // below go Z, Y, X. Swapping either order changes where the shell points.
        gRotateAY(ang[1]);
        gRotateAZ(ang[2]);
        gRotateAX(ang[0]);
        gGetMatrix(turret);
        gPopMatrix(1);
        std::memcpy(s->launch, turret, sizeof turret);
        f32 (*frame)[4] = s->launch;
        // The muzzle point needs the whole frame, translation included. The launch direction needs
        // the rotation alone, so the translation is cleared from launch_rot before ModelVector is
        // turned through it.
        sceVu0ApplyMatrix(w->pos, frame, r.muzzle);
        w->pos[3] = 1.0f;
        std::memcpy(w->old_pos, w->pos, sizeof w->pos);
        std::memcpy(s->launch_rot, frame, sizeof s->launch_rot);
        s->launch_rot[3][0] = s->launch_rot[3][1] = s->launch_rot[3][2] = 0.0f;
        gPushMatrix(s->launch_rot);
        gRotateAZ(r.ang[2]);
        gRotateAY(r.ang[1]);
        gRotateAX(r.ang[0]);
        f32 dir[4];
        gCalcVector(ModelVector, dir);
        gPopMatrix(1);
        gScaleUnitVector(w->vec, dir, r.speed);
        w->vec[3] = 0.0f;
    } else {
        shell_launch(w, r.bone, r.muzzle, r.ang, r.speed, s->launch);
    }
    if (r.cone != 0 && w->target) {
        f32 p[4];
        shell_aim_point(w, r.aim, p);
        HomingSubXZ(w, p, r.cone);
    }
    // The launch frame is also the first flight frame, so a new shell has already moved and been
    // tested once when shl03_init returns.
    shl03_main(w);
}

void shl03_homing(ObjWork* w) {
    const Shl03Param& r = row_of(w);
    ShellWork* s = shell_of(w);
    f32 p[4];
    // Gravity is retuned only when shell_homing_step reports a step; on other frames the shell
    // keeps its present arc.
    if (!shell_homing_step(w, r.interval, r.aim, r.step, true, p)) return;
    // The gravity that brings the shell to the aim point's height when it
    // gets there. A shell without horizontal speed keeps its gravity; the
    // flight time is at least one frame.
    const f32 v = horizontal(w->vec);
    if (v <= 0.0f) return;
    const f32 dy = p[1] - w->pos[1];
    const f32 d[4] = {p[0] - w->pos[0], 0.0f, p[2] - w->pos[2], 0.0f};
    f32 t = std::ceil(horizontal(d) / v);
    if (t < 1.0f) t = 1.0f;
    // With the step used in shl03_main, the height gained after t frames is t * vy - g * t * t /
    // 2; this solves it for g. At 100 away and 4 a frame, t is 25; with vy = 1 and a target 10
    // lower, g = 2 * (25 + 10) / 625 = 0.112.
    f32 g = 2.0f * (t * w->vec[1] - dy) / (t * t);
    g = g < r.gravity_min ? r.gravity_min : g > r.gravity_max ? r.gravity_max : g;
    f32 change = g - s->gravity;
    // Limits how far one homing step may bend the arc. If 0.112 is needed, gravity is 0.05 and the
    // limit 0.01, this step reaches only 0.06.
    change = change < -r.gravity_change ? -r.gravity_change : change > r.gravity_change ? r.gravity_change : change;
    s->gravity += change;
}

s32 shl03_homing_end_ck(ObjWork* w) { return shell_homing_done(w, row_of(w).end_range, -1.0f); }

void shl03_main(ObjWork* w) {
    ShellWork* s = shell_of(w);
    std::memcpy(w->old_pos2, w->pos, sizeof w->pos);
    if (w->timer[0] > 0 && w->target) shl03_homing(w);
    w->pos[0] += w->vec[0];
    // Half the gravity is taken here and the whole of it from the velocity below, which makes the
    // sum over t frames exactly the formula in shl03_homing. Change one and the other must follow.
    w->pos[1] += w->vec[1] - s->gravity * 0.5f;
    w->pos[2] += w->vec[2];
    s->dist += horizontal(w->vec);
    w->vec[1] -= s->gravity;
    if (w->timer[0] > 0 && shl03_homing_end_ck(w)) w->timer[0] = 0;
    pose(w);
    // The tests form one chain, so a shell ends for one reason only and a direct hit leaves no
    // floor mark. Leaving the field uses step 0, the fade; the other endings use step 1, which
    // goes on to the erase phase.
    if (w->given_hit != 0) {
        shell_die_as(w, 1);
    } else if (w->pos[0] < kShellFieldMin || w->pos[0] > kShellFieldMax || w->pos[2] < kShellFieldMin ||
               w->pos[2] > kShellFieldMax) {
        shell_die_as(w, 0);
    } else if (GetFloorHit(w->pos) >= w->pos[1]) {
        shell_die_as(w, 1);
        f32 hit[4] = {0, 0, 0, 1};
        if (GetFloorHit2(w->old_pos2, w->pos, hit) == 0) {   // 0: a crossing
            // Lifts the mark slightly off the floor surface.
            hit[1] += 0.01f;
            ExplHitMarkSet2(hit);
        }
    } else if ((Sys->stage_no == 8 && w->pos[1] > 200.0f) || (Sys->stage_no == 11 && w->pos[1] > 298.0f)) {
        // These two stages also end the shell above a set height, with the mark placed at the
        // shell itself.
        shell_die_as(w, 1);
        ExplHitMarkSet2(w->pos);
    }
    w->trans_req = 1;
}

void shl03_die(ObjWork* w) {
    if (w->step < 2) shl03_die_jmp[w->step](w);
}

void shl03_die00(ObjWork* w) {
    ShellWork* s = shell_of(w);
    std::memcpy(w->old_pos2, w->pos, sizeof w->pos);
    // A fading shell still falls along its arc, but it is no longer tested against hits, the floor
    // or the field's edge.
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
    s->dist += horizontal(w->vec);
    w->vec[1] -= s->gravity;
    pose(w);
    shell_fade_step(w);
    w->scale[1] = w->scale[0];
    w->trans_req = 1;
}

void shl03_die10(ObjWork* w) { w->phase++; }

void shl03_erase(ObjWork* w) { PshWork(w); }

void shl03_trans(ObjWork* w) { shell_draw_quad(w, w->mtx, -kQuadX, kQuadX, kQuadY, kUv); }

s32 Shl03AngleCalc(PlWork* unit, s32 row) {
    if (Sys->space_stage) return 0;
    ObjWork* o = &unit->obj;
    const HitEntry* e = o->target;
    // Without a target, or with a row outside the table, the cannon gets the fixed elevation
    // 0x1000.
    if (!e || !e->owner) return 0x1000;
    if (row < 0 || row >= kShl03Rows) {
        kx_log("shell", "Shl03AngleCalc: row %d outside 0 to %d", row, kShl03Rows - 1);
        return 0x1000;
    }
    const Shl03Param& r = shl03_param_tbl[std::size_t(row)];
    const f32(*m)[4] = shell_bone_mtx(o, r.bone);
    const f32 p0[4] = {m[3][0], m[3][1], m[3][2], 1.0f};
    f32 p[4];
    sceVu0ApplyMatrix(p, m, r.muzzle);
    f32 a[4];
    // The aim offset is laid along the axes of the shooter's bone, not the target's: aim[0] shifts
    // the point along the bone's x row.
    for (int j = 0; j < 3; j++) a[j] = e->shape.centre[j] + r.aim[0] * m[0][j] + r.aim[1] * m[1][j] + r.aim[2] * m[2][j];
    a[3] = 1.0f;
    bool blocked = false;
    const ObjWork* t = e->owner;
    // The kind and pool tests must come before the cast, since act_flags exists only in a PlWork.
    // Targets that fail this test keep blocked false and get the flat shot.
    if (t->kind < OBJ_BATTLESHIP && t->pool == -1 && (reinterpret_cast<const PlWork*>(t)->act_flags & 0x20)) {
        blocked = CheckLine_Push(p0, a, 1) != 0;
        // On stages 8 and 11 the floor is not tested, so only CheckLine_Push can call for the lob
        // there.
        if (!blocked && Sys->stage_no != 8 && Sys->stage_no != 11) {
            f32 hit[4];
            blocked = GetFloorHit2(p0, a, hit) == 0;   // 0: a crossing
        }
    }
    const f32 dx = a[0] - p[0], dz = a[2] - p[2];
    f32 h = std::sqrt(dx * dx + dz * dz);
    // Keeps k, the divisor at the end, from becoming zero when the target is straight above or
    // below the muzzle. The row's gravity and speed must not be zero either.
    if (h < 0.0001f) h = 0.0001f;
    const f32 dy = a[1] - p[1];
    const f32 v = r.speed, g = r.gravity;
    const f32 k = g * h * h / (2.0f * v * v);
    f32 d = h * h - 4.0f * k * (k + dy);
    // A target out of reach has no real solution. With the root at 0 both shots share the tangent
    // h / (2k).
    if (d < 0.0f) d = 0.0f;
    const f32 root = std::sqrt(d);
    // The tangent T of the elevation solves k*T*T - h*T + (k + dy) = 0; the smaller root is the
    // flat shot, the larger the lob. With h = 100, v = 4, g = 0.08 and dy = 0, k is 25 and root
    // 86.6, giving 0.268 (15 degrees) or 3.73 (75 degrees).
    return gArcTan((blocked ? h + root : h - root) / (2.0f * k));
}
