// What every shell family shares: the spawner pattern, the shooter's muzzle
// frame, the hit shapes, the target tests, the camera eye of the draws and
// the trace lines.
#include "weapons/shells/shell.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/ee_map.h"
#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "unit/pl_homing.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/boss.h"
#include "weapons/shells/parts.h"
#include "weapons/shells/pods.h"
#include "weapons/shells/net.h"
#include "weapons/shells/hammer.h"
#include "weapons/shells/shl00.h"
#include "weapons/shells/shl0e.h"
#include "world/camera_work.h"
#include "world/hit_set.h"
#include "world/hit_work.h"
#include "world/view_work.h"
#include "world/work.h"

// Takes shell records from the pool, launches them from a shooter's bone, steers them toward a
// target shape, moves them, fades them out and draws them as camera-facing quads. shell_take must
// come first, because the launch reads the parent and the hit set reads the root kind. The launch
// then fixes the rotation that later turns every aim offset, and the homing and flight steps share
// the velocity, timer A and travelled distance. ShellTraceLines finally walks the shell list and
// prints each live record by its family.
const f32 ModelVector[4] = {0.0f, 1.0f, 0.0f, 0.0f};

ObjWork* shell_take(const char* name, ObjWork* shooter, u8 family, s32 row, ObjFunc move, ObjFunc trans) {
    // Traced before either null return, so a spawn that yields no record still leaves a line; a
    // null shooter shows as type -1 at the origin.
    KX_TRACE("%s type %d row %d at %.1f %.1f %.1f", name, shooter ? shooter->number : -1, row,
             shooter ? double(shooter->pos[0]) : 0.0, shooter ? double(shooter->pos[1]) : 0.0,
             shooter ? double(shooter->pos[2]) : 0.0);
    if (!shooter) return nullptr;
    ObjWork* w = PulWork(1, kShellList, 1);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_SHELL;
    w->number = family;
    // Only eight bits of the row are kept. The largest row table in shell.h has 160 rows, so its
    // rows fit; a table past 256 would wrap.
    w->type = u8(row);
    w->parent = shooter;
    w->move = move;
    w->trans = trans;
    MasterToWork(shooter, w);
    return w;
}

const f32 (*shell_bone_mtx(ObjWork* shooter, s32 bone))[4] {
    // Pool -1 marks a unit record, the only kind that may be read as PlWork. A bone of kPlNodes or
    // more also falls back to the world matrix.
    if (bone >= 0 && bone < kPlNodes && shooter->pool == -1)
        return reinterpret_cast<PlWork*>(shooter)->parts_mtx[bone];
    return shooter->mtx;
}

void shell_hit_set(ObjWork* w, s32 list) {
    if (list < 0) return;
    switch (w->root_kind) {
        // The mask drops bit 7 of the list number: 0x83 registers list 3.
        case OBJ_MECH: PlHitSet(w, 3, list & 0x7f); break;
        case OBJ_BRONTAR:
        case OBJ_BATTLESHIP:
        case OBJ_ENEMY: ObjHitSet(w, list); break;
        default: break;
    }
    // An empty result is only logged; the shell flies on without a shape.
    if (!w->hit_list)
        kx_log("shell", "family %d row %d: hit list %d of root kind %d gave no shape", w->number, w->type, list,
               w->root_kind);
}

const f32* shell_eye() {
    const s32 v = Sys->view_slot;
    if (v >= 0 && v < kCameraWorkCount) return CameraWork[v].eye;
    return crr_view ? crr_view->eye : CameraWork[0].eye;
}

const f32* shell_target_centre(const ObjWork* w) { return w->target ? w->target->shape.centre : nullptr; }

f32 HomingRangeCalc(const HitEntry* e, f32 range) {
    if (!e || !e->active || !e->owner) return range;
    const ObjWork* o = e->owner;
    if ((o->kind == OBJ_MECH || o->kind == OBJ_BRONTAR) && o->pool == -1 && o->alive &&
        reinterpret_cast<const PlWork*>(o)->air_state != 0)
        return range * 0.5f;
    return range;
}

s32 shell_target_gone(const HitEntry* e) {
    const ObjWork* o = e ? e->owner : nullptr;
    if (!o || !o->alive) return 1;
    // The kind and pool tests must precede the cast, since only unit records have `act_flags`.
    if (o->kind < OBJ_BATTLESHIP && o->pool == -1 && (reinterpret_cast<const PlWork*>(o)->act_flags & 0x80)) return 1;
    return 0;
}

void shell_launch(ObjWork* w, s32 bone, const f32* muzzle, const s16* ang, f32 speed, f32 (*frame)[4]) {
    ShellWork* s = shell_of(w);
    std::memcpy(frame, shell_bone_mtx(w->parent, bone), sizeof(f32) * 16);
    sceVu0ApplyMatrix(w->pos, frame, muzzle);
    w->pos[3] = 1.0f;
    std::memcpy(w->old_pos, w->pos, sizeof w->pos);
    std::memcpy(s->launch_rot, frame, sizeof s->launch_rot);
    // Clearing the translation row leaves a pure rotation, whose three axis rows shell_aim_point
    // reads later.
    s->launch_rot[3][0] = s->launch_rot[3][1] = s->launch_rot[3][2] = 0.0f;
    s->launch_rot[3][3] = 1.0f;
    // The angles are applied on the matrix stack only, so `launch_rot` keeps the muzzle rotation
    // without them. Pushed in the order Z, Y, X, they act on ModelVector X first: X = 0x4000 tips
    // +Y to +Z, and 0x8000 points it to -Y.
    gPushMatrix(s->launch_rot);
    gRotateAZ(ang[2]);
    gRotateAY(ang[1]);
    gRotateAX(ang[0]);
    f32 dir[4];
    gCalcVector(ModelVector, dir);
    gPopMatrix(1);
    gScaleUnitVector(w->vec, dir, speed);
    w->vec[3] = 0.0f;
}

void shell_aim_point(const ObjWork* w, const f32* aim, f32* out) {
    // The target must be set here, as its centre is read without a test; shell_homing_step ensures
    // this by calling shell_target_gone first.
    const f32* c = shell_target_centre(w);
    const ShellWork* s = shell_of(w);
    for (int j = 0; j < 3; j++)
        out[j] = c[j] + aim[0] * s->launch_rot[0][j] + aim[1] * s->launch_rot[1][j] + aim[2] * s->launch_rot[2][j];
    out[3] = 1.0f;
}

void shell_pose(ObjWork* w, const f32* from, f32 (*pose)[4], f32* dir_out) {
    f32 d[4] = {w->pos[0] - from[0], w->pos[1] - from[1], w->pos[2] - from[2], 0.0f};
    // A zero length gives no direction to turn to. This happens when `from` is the start position
    // and the shell has not moved yet, since shell_launch sets both points equal.
    if (gUnitVector(d) == 0.0f) {
        d[0] = w->vec[0], d[1] = w->vec[1], d[2] = w->vec[2];
        gUnitVector(d);
    }
    gPushUnitMatrix();
    gRotateV(ModelVector, d);
    gGetMatrix(pose);
    gPopMatrix(1);
    pose[3][0] = w->pos[0];
    pose[3][1] = w->pos[1];
    pose[3][2] = w->pos[2];
    pose[3][3] = 1.0f;
    if (dir_out) std::memcpy(dir_out, d, sizeof d);
}

void shell_face_mtx(ObjWork* w, const f32 (*pose)[4], f32 (*out)[4]) {
    const f32* eye = shell_eye();
    const f32 v[4] = {eye[0] - pose[3][0], eye[1] - pose[3][1], eye[2] - pose[3][2], 0.0f};
    f32 local[4];
    // The eye direction is brought into the pose's own axes, where a turn about Y needs just x and
    // z. A local eye direction of (0, 3, 5) gives angle 0: height along the shell's axis is
    // ignored.
    CalcLocalVector(pose, v, local);
    w->ang[1] = gArcTan2(local[0], local[2]);
    gPushMatrix(pose);
    gRotateAY(w->ang[1]);
    // Scaling comes after the turn so that it acts along the model's own axes; scale X is then the
    // width from whatever side the camera looks.
    gScale(w->scale[0], w->scale[1], w->scale[2]);
    gGetMatrix(out);
    gPopMatrix(1);
}

void shell_draw_quad(ObjWork* w, const f32 (*pose)[4], f32 x0, f32 x1, f32 y1, const u16* uv) {
    static const u32 grey[4] = {0x80808080u, 0x80808080u, 0x80808080u, 0x80808080u};
    // Static storage keeps the pointers left in the shared DrawParam valid after the return. Each
    // call overwrites the same arrays.
    static sceVu0FMATRIX m;
    static f32 v[4][4];
    static u32 uvs[4];
    shell_face_mtx(w, pose, m);
    const f32 xs[4] = {x0, x0, x1, x1}, ys[4] = {0.0f, y1, 0.0f, y1};
    const u16 us[4] = {uv[0], uv[0], uv[2], uv[2]}, vs[4] = {uv[1], uv[3], uv[1], uv[3]};
    for (int i = 0; i < 4; i++) {
        v[i][0] = xs[i];
        v[i][1] = ys[i];
        v[i][2] = 0.0f;
        v[i][3] = 1.0f;
        // U goes in the low half and V in the high half: u 16, v 32 packs to 0x00200010.
        uvs[i] = u32(us[i]) | u32(vs[i]) << 16;
    }
    DrawParamRec& p = DrawParam;
    efct_draw_begin(2, 2);
    p.matrix = m;
    p.vertices = v;
    p.uvs = uvs;
    p.colours = grey;
    p.count = 4;
    p.alpha_factor = 1.0f;
    DrawStripGT3D(&p);
}

s32 shell_homing_step(ObjWork* w, s16 interval, const f32* aim, s16 limit, bool xz, f32* point) {
    // A timer of 1 turns the shell on this call, while a timer of 0 drops to -1 and does nothing.
    // That is why an interval of 0 homes once, and why the loss branch stores 0 to stop homing.
    if (--w->timer[0] != 0) return 0;
    w->timer[0] = interval;
    if (shell_target_gone(w->target)) {
        w->homing_lost = 1;
        w->timer[0] = 0;
        w->target = nullptr;
        return 0;
    }
    shell_aim_point(w, aim, point);
    if (xz) HomingSubXZ(w, point, limit);
    else HomingSub(w, point, limit);
    return 1;
}

s32 shell_homing_done(ObjWork* w, f32 end_range, f32 dist_limit) {
    if (!w->target) return 1;
    // With an end range of 40, homing stops at 40 from a grounded mech but at 20 from an airborne
    // one.
    if (gLength(shell_target_centre(w), w->pos) <= HomingRangeCalc(w->target, end_range)) return 1;
    return dist_limit >= 0.0f && shell_of(w)->dist >= dist_limit ? 1 : 0;
}

void shell_die_as(ObjWork* w, u8 step) {
    w->phase = PHASE_DIE;
    w->step = step;
    w->hit_off = 1;
}

void shell_fade_step(ObjWork* w) {
    ShellWork* s = shell_of(w);
    w->scale[0] *= 0.75f;
    // From a scale of 1.0 the width passes 0.05 on the eleventh call (about 0.042), well before
    // the fade runs out. From 50 it would need 25 calls, so the fade, which lasts about 20, ends
    // the shell first.
    if (w->scale[0] <= 0.05f) {
        w->phase = PHASE_ERASE;
    } else {
        s->fade -= 0.05f;
        if (s->fade <= 0.0f) w->phase = PHASE_ERASE;
    }
}

void shell_fly(ObjWork* w) {
    ShellWork* s = shell_of(w);
    f32 d[4] = {w->vec[0], w->vec[1], w->vec[2], 0.0f};
    const f32 len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // `speed` sets the length and `vec` just the heading: (3, 0, 4) at speed 10 becomes (6, 0, 8).
    // A zero vector is left alone to avoid dividing by zero, yet the distance still grows, so
    // distance limits keep working.
    if (len > 0.0f)
        for (int j = 0; j < 3; j++) w->vec[j] = d[j] / len * w->speed;
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
    s->dist += w->speed;
}

namespace {

int slot_of(const ObjWork* o) {
    if (!o) return -1;
    for (int s = 0; s < kPlayerWorkCount; s++)
        if (o == &pl_work(s)->obj) return s;
    // 9 stands for a target that is no player record, -1 for no target.
    return 9;
}

// The families past the guns: rockets and missiles (timer B, the fuse in
// space), the blast (age, particles ended, live particles) and the cracker.
bool guided_trace_line(const ObjWork* w) {
    const ObjWork* t = w->target ? w->target->owner : nullptr;
    const PlWork* tu = t && t->pool == -1 && t->kind < OBJ_BATTLESHIP ? reinterpret_cast<const PlWork*>(t) : nullptr;
    const u8 warn = tu ? tu->danger_dir : 0, near = tu ? tu->danger_near : 0;
    char extra[96];
    // The switch also decides ownership: a family without a case returns false before anything is
    // printed, and the caller tries the next function.
    switch (w->number) {
        case 0x05:
        case 0x1c:
        case 0x1d: {
            const GuidedWork* g = guided_of(w);
            const f32* c = shell_target_centre(w);
            // Row 1 of the launch matrix is the local Y axis, the shell's forward direction; a
            // target distance of -1 means no target.
            std::snprintf(extra, sizeof extra, "tb %d fuse %u fwd %.6f %.6f %.6f tdist %.2f", w->timer[1], g->fuse,
                          double(g->launch[1][0]), double(g->launch[1][1]), double(g->launch[1][2]),
                          c ? double(gLength(c, w->pos)) : -1.0);
            break;
        }
        case 0x06:
            std::snprintf(extra, sizeof extra, "ended %d live %d scale %.2f", w->timer[1], shl06_live(w),
                          double(shl06_scale(w)));
            break;
        case 0x07: {
            const CrackerWork* k = cracker_of(w);
            std::snprintf(extra, sizeof extra, "fall %.3f range %.2f arc %.4f off %u idx %u", double(k->gravity),
                          double(k->range), double(k->arc_speed), w->hit_off, w->param[0]);
            break;
        }
        case 0x04:
            std::snprintf(extra, sizeof extra, "tb %d live %d", w->timer[1], shl04_live(w));
            break;
        default: return false;
    }
    // Families 0x06 and 0x04 print distance 0 rather than have their family area read as
    // ShellWork.
    KX_TRACE("  shl %02x row %u phase %u step %u pos %.2f %.2f %.2f vel %.3f %.3f %.3f spd %.3f dist %.2f ta %d "
             "%s tgt %d lost %u hit %02x/%02x warn %02x near %02x",
             w->number, w->type, w->phase, w->step, double(w->pos[0]), double(w->pos[1]), double(w->pos[2]),
             double(w->vec[0]), double(w->vec[1]), double(w->vec[2]), double(w->speed),
             w->number == 0x06 || w->number == 0x04 ? 0.0 : double(shell_of(w)->dist), w->timer[0], extra, slot_of(t), w->homing_lost, w->given_hit, w->hit_result,
             warn, near);
    return true;
}

}  // namespace

void ShellTraceLines() {
    if (!kx_trace_sink) return;
    for (ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next) {
        if (!w->alive || w->kind != OBJ_SHELL) continue;
        // The first function that claims the record ends the chain. Whatever remains is read as
        // ShellWork below, so a family with another layout needs its own function here.
        if (guided_trace_line(w) || hammer_trace_line(w) || whip_trace_line(w) || saber_trace_line(w) ||
            boss_trace_line(w) || pod_trace_line(w) || part_trace_line(w) || net_trace_line(w))
            continue;
        const ShellWork* s = shell_of(w);
        const ObjWork* t = w->target ? w->target->owner : nullptr;
        const u8 warn = t && t->pool == -1 && t->kind < OBJ_BATTLESHIP ? reinterpret_cast<const PlWork*>(t)->danger_dir
                                                                         : 0;
        char extra[32] = "-";
        // The beam, family 0x01, keeps the "-" in place of a gravity.
        if (w->number != 0x01) std::snprintf(extra, sizeof extra, "%.4f", double(s->gravity));
        KX_TRACE("  shl %02x row %u phase %u step %u pos %.2f %.2f %.2f vel %.3f %.3f %.3f spd %.3f dist %.2f ta %d "
                 "g %s tgt %d lost %u hit %02x/%02x warn %02x len %.2f sx %.3f",
                 w->number, w->type, w->phase, w->step, double(w->pos[0]), double(w->pos[1]), double(w->pos[2]),
                 double(w->vec[0]), double(w->vec[1]), double(w->vec[2]), double(w->speed), double(s->dist),
                 w->timer[0], extra, slot_of(t), w->homing_lost, w->given_hit, w->hit_result, warn,
                 double(s->length), double(w->scale[0]));
    }
}
