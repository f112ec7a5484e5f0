// What the shell runs share: two type-0x00 mechs on stage 0, the shooter in
// slot 0 and its target in slot 1 (with the disc's target shapes), the
// shooter locked on slot 1 through the real lock-on and its rifle pose aimed
// at it, and a counter of trace lines.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "tools/lib/hit_write.h"
#include "unit/pl_aim.h"
#include "unit/pl_ik.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "weapons/shells/shell.h"
#include "world/camera_work.h"
#include "world/hit_set.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace shells_test {

// The camera of screen 0 at `at` + (dx, dy, dz), looking at `at`.
using kxtest::set_camera;

// Slot 0 moved to (x, ground, z) facing `yaw`, its camera set up again
// behind it.
inline void place_shooter(f32 x, f32 z, s32 yaw) {
    PlWork* a = pl_work(0);
    a->obj.pos[0] = x;
    a->obj.pos[2] = z;
    std::memcpy(a->obj.old_pos, a->obj.pos, sizeof a->obj.pos);
    a->obj.ang[1] = yaw & 0xffff;
    a->move_dir = a->obj.ang[1];
    CameraWork[0].state = 0;
}

// Slot 1 `ahead` in front of slot 0 and `side` to its right, both facing
// each other's line; slot 1 gets its target shapes.
inline void place_pair(f32 ahead, f32 side, f32 rise = 0.0f) {
    PlWork* a = pl_work(0);
    PlWork* b = pl_work(1);
    const s32 yaw = a->obj.ang[1];
    b->obj.pos[0] = a->obj.pos[0] + ahead * gSin(yaw) - side * gCos(yaw);
    b->obj.pos[2] = a->obj.pos[2] + ahead * gCos(yaw) + side * gSin(yaw);
    b->obj.pos[1] = a->obj.pos[1] + rise;
    std::memcpy(b->obj.old_pos, b->obj.pos, sizeof b->obj.pos);
    b->obj.ang[1] = (yaw + 0x8000) & 0xffff;
    PlHitSet(&b->obj, 0, kxtools::kHitTargetList);
}

// Turns slot 1 to face `turn` off slot 0's line of fire (0x4000 to its
// right, -0x4000 to its left) and puts its camera behind it, so that the
// lever held ahead walks it straight along that heading: the camera follows
// the moving direction, and ahead stays ahead.
inline void face_across(s32 turn) {
    PlWork* b = pl_work(1);
    b->obj.ang[1] = (pl_work(0)->obj.ang[1] + turn) & 0xffff;
    b->move_dir = b->obj.ang[1];
    CameraWork[1].state = 0;   // the camera's set-up runs again behind the unit
}

// A walking target on open ground: the shooter on the far side of the
// stage's ramps, wall, block and bridge, facing the far corner along the
// stage's longest clear line; the target `ahead` on that line, turned to its
// right, walks straight across it while its pad holds the lever ahead.
inline void walking_target(f32 ahead) {
    place_shooter(480.0f, 680.0f, 0x2000);
    place_pair(ahead, 0.0f);
    face_across(0x4000);
}

// The unit types' attack motions, which raise a weapon arm toward the aim
// point, are not built: the test turns the hand bone itself so that its
// local -Y axis (along which the hand weapons shoot) points at the point.
inline void point_hand(PlWork* u, s32 bone, const f32* point) {
    f32(*m)[4] = u->parts_mtx[bone];
    f32 y[4] = {m[3][0] - point[0], m[3][1] - point[1], m[3][2] - point[2], 0.0f};
    gUnitVector(y);
    const f32 fwd[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    f32 x[4], z[4];
    gOuterProduct(y, fwd, x);
    gUnitVector(x);
    gOuterProduct(x, y, z);
    for (int j = 0; j < 3; j++) {
        m[0][j] = x[j];
        m[1][j] = y[j];
        m[2][j] = z[j];
    }
    m[0][3] = m[1][3] = m[2][3] = 0.0f;
}

// The rifle pose aimed at a point, and the right hand pointed at it.
inline void aim_pose(PlWork* a, const f32* point) {
    std::memcpy(a->search_pos, point, sizeof a->search_pos);
    a->aim_set_u = 0;
    a->gun_aim = 0;
    a->chest_ramp = 0;
    std::memset(a->hand_aim_pos, 0, sizeof a->hand_aim_pos);
    PlShotMotCk(a, -1);
    PlMakeUpCHG_NU(a, 0, 0);
    PlMakeMatNow(a);
    point_hand(a, 10, point);
}

// The shooter locks on slot 1 through the lock-on (the sight reached its
// candidate), then aims its rifle pose and its right hand at the locked point.
inline void lock_and_aim() {
    PlWork* a = pl_work(0);
    PlWork* b = pl_work(1);
    if (!a->cand_target) {
        a->cand_target = &b->obj;
        a->cand_hit = b->obj.hit_list;
        for (HitEntry* e = b->obj.hit_list; e; e = e->next)
            if (e->shape_id == kxtools::kHitIdTarget) a->cand_hit = e;
        std::memcpy(a->cand_pos, a->cand_hit->shape.centre, sizeof a->cand_pos);
    }
    a->lock_state = 1;
    a->far_out = 0;
    SetLockOnTarget(a);
    aim_pose(a, a->lock_point);
}

// The newest live shell of a family, or null.
inline ObjWork* newest_shell(u8 family) {
    ObjWork* found = nullptr;
    for (ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next)
        if (w->alive && w->kind == OBJ_SHELL && w->number == family) found = w;
    return found;
}

// Looks at the middle of a shell's drawn body from its side (`side` 1), far
// enough for the whole body to stay on the screen, or from behind its head
// along its axis, a little above it (`side` 0).
inline void view_shell(u8 family, f32 body, int side) {
    ObjWork* w = newest_shell(family);
    if (!w) return;
    f32 d[4] = {w->vec[0], w->vec[1], w->vec[2], 0.0f};
    gUnitVector(d);
    const f32 mid[4] = {w->pos[0] - d[0] * body * 0.5f, w->pos[1] - d[1] * body * 0.5f, w->pos[2] - d[2] * body * 0.5f, 1};
    if (side) set_camera(mid, -d[2] * 3.0f * body, 0.3f * body, d[0] * 3.0f * body);
    else set_camera(w->pos, -d[0] * body * 1.5f, 3.0f - d[1] * body * 1.5f, -d[2] * body * 1.5f);
}

inline HarnessConfig duel(u8 stage = 0) {
    HarnessConfig c;
    c.stage = stage;
    c.game_kind = 1;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    return c;
}

inline int count(const std::vector<std::string>& t, const std::string& what) {
    int n = 0;
    for (const std::string& l : t)
        if (l.find(what) != std::string::npos) n++;
    return n;
}

// The value after `key` in a trace line.
inline double field(const std::string& line, const char* key, int index = 0) {
    std::size_t at = line.find(std::string(" ") + key + " ");
    if (at == std::string::npos) return 0.0;
    at += std::strlen(key) + 2;
    for (int i = 0; i < index; i++) at = line.find(' ', at) + 1;
    return std::stod(line.substr(at));
}

// A hexadecimal byte after `key`.
inline int hex_field(const std::string& line, const char* key) {
    const std::size_t at = line.find(std::string(" ") + key + " ");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + std::strlen(key) + 2, 2), nullptr, 16);
}

}  // namespace shells_test
