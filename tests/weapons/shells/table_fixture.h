// The shells' rules on stage 0's floor without a battle: a type-0x00
// shooter in slot 0 whose right hand (bone 10) hangs its -Y axis along +Z,
// a target mech in slot 1 with its target shape, the disc's hit pack and the
// move pass of list 1.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/dbuff.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "services/battle_loaders.h"
#include "tests/common/console_reset.h"
#include "tools/lib/disc_shells.h"
#include "tools/lib/floor_write.h"
#include "tools/lib/hit_write.h"
#include "unit/pl_work.h"
#include "weapons/shells/shell.h"
#include "world/camera_work.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/hit_work.h"
#include "world/view_work.h"
#include "world/work.h"

namespace shells_table {

// The shooter stands at this point. The target goes 300 further along +Z, so a shot straight down
// +Z heads for it.
inline constexpr f32 kX = 1000.0f, kY = 14.0f, kZ = 800.0f;

// Row 3 holds the translation, so points are row vectors multiplied from the left. All 16 elements
// are written, and m[3][3] stays 1.
inline void identity(f32 (*m)[4], f32 x, f32 y, f32 z) {
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) m[r][c] = r == c ? 1.0f : 0.0f;
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
}

inline PlWork* mech(int slot, f32 x, f32 y, f32 z, u8 team) {
    PlWork* u = pl_work(slot);
    // Wiping the whole record first keeps one test's unit state out of the next; fields not set
    // below stay 0.
    std::memset(static_cast<void*>(u), 0, sizeof *u);
    u->cfg.slot = u8(slot);
    ObjWork& o = u->obj;
    o.alive = 1;
    o.pool = -1;
    o.kind = OBJ_MECH;
    o.phase = PHASE_MAIN;
    // The mech is its own root.
    o.root = &o;
    o.root_slot = u8(slot);
    o.team = team;
    o.pos[0] = x;
    o.pos[1] = y;
    o.pos[2] = z;
    PlCollisionInit(&o, 0);
    PlAtckDataInit(&o, 0);
    // Each part starts unrotated at the unit's origin, so a test that needs a posed bone must turn
    // it afterwards.
    for (auto& m : u->parts_mtx) identity(m, x, y, z);
    return u;
}

class ShellTable : public ::testing::Test {
protected:
    PlWork* shooter = nullptr;
    PlWork* target = nullptr;
    HitEntry* shape = nullptr;

    void SetUp() override {
        kx_test_console_reset();
        SystemWorkInit();
        N_InitMatrix();
        WorkInitAll();
        HitInitAll();
        // Built once per process, then copied into console memory again for each test.
        static const std::vector<u8> col = kxtools::shell_hit_lists(kxtools::hit_collision_blocks()),
                                     atk = kxtools::hit_attack_blocks();
        std::memcpy(ee_ptr(kHitCollisionArea), col.data(), col.size());
        std::memcpy(ee_ptr(kHitAttackArea), atk.data(), atk.size());
        AddHitOffset();
        static const std::vector<u8> floor = kxtools::stage_floor(0);
        std::memcpy(ee_ptr(kStageFloorArea), floor.data(), floor.size());
        StageHitInit(kStageFloorArea);
        shooter = mech(0, kX, kY, kZ, 0);
        // The right hand: local -Y along +Z (rows: x, -z, y).
        f32(*h)[4] = shooter->parts_mtx[10];
        // Row 1 becomes (0, 0, -1), so local (0, -1, 0) maps to (0, 0, 1). Changing row 2 with it
        // keeps the matrix a pure rotation, and row 3 keeps the hand's position.
        h[1][1] = 0.0f, h[1][2] = -1.0f, h[2][1] = 1.0f, h[2][2] = 0.0f;
        target = mech(1, kX, kY, kZ + 300.0f, 1);
        PlHitSet(&target->obj, 0, kxtools::kHitTargetList);
        shape = target->obj.hit_list;
        // A fatal failure here also skips the test body, which would otherwise use a null shape.
        ASSERT_NE(shape, nullptr);
        aim_target_at(kX, kY + 2.0f, kZ + 300.0f);
        // Both target pointers take the hit shape, not the target's object.
        shooter->obj.target = shooter->obj.target2 = shape;
    }

    // Moves only the hit shape; the target's own position and matrices stay put.
    void aim_target_at(f32 x, f32 y, f32 z) {
        shape->active = 1;
        shape->shape.centre[0] = x;
        shape->shape.centre[1] = y;
        shape->shape.centre[2] = z;
        shape->shape.centre[3] = 1.0f;
    }

    static void move() { WorkMove(kShellList); }
    // Radians about the vertical: 0 along +Z, pi/2 along +X. Any climb or dive in vec[1] is
    // ignored.
    static f32 heading(const ObjWork* w) { return std::atan2(w->vec[0], w->vec[2]); }
};


// Counts live records only; one still linked in list 3 but no longer alive is passed over.
inline int effects_of(u8 family) {
    int n = 0;
    for (ObjWork* w = WorkMoveHead[3]; w; w = w->next)
        if (w->alive && w->number == family) n++;
    return n;
}

}  // namespace shells_table
