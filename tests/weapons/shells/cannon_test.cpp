// Cannon shells: the horizontal homing and the gravity retune that brings a
// shell to its target's height, the ceiling burst, the retune's guards, and
// the elevation of Shl03AngleCalc (flat, lob, apex, no target, space).
#include "tests/weapons/shells/table_fixture.h"

namespace {

using namespace shells_table;
using CannonTable = ShellTable;

// Bone 20 of the shooter: the cannon's +Z raised by `elev` (a fraction of a
// turn) toward +Y.
void raise_cannon(PlWork* u, s32 elev) {
    f32(*m)[4] = u->parts_mtx[20];
    const f32 c = gCos(elev), s = gSin(elev);
    m[1][0] = 0, m[1][1] = c, m[1][2] = -s;
    m[2][0] = 0, m[2][1] = s, m[2][2] = c;
}

// Height at the horizontal distance h of a shot at elevation e, speed v and
// gravity g.
f32 height_at(s32 e, f32 v, f32 g, f32 h) {
    const f32 t = h / (v * gCos(e));
    return v * gSin(e) * t - g * t * t / 2;
}

TEST_F(CannonTable, ReachesATargetFortyHigherByItsGravityAlone) {
    aim_target_at(kX + 30.0f, kY + 40.0f, kZ + 260.0f);
    const s32 e = Shl03AngleCalc(shooter, 0);
    EXPECT_GT(e, 0);
    EXPECT_LT(e, 0x2000);
    raise_cannon(shooter, e);
    ObjWork* w = Shl03Set(&shooter->obj, 0);
    ASSERT_NE(w, nullptr);
    move();
    EXPECT_EQ(w->atck_mask, 0x40);
    f32 best = 1e9f, y_at_best = 0.0f;
    int steps = 0, changed = 0;
    while (w->phase == PHASE_MAIN) {
        const f32 vy = w->vec[1], g = shell_of(w)->gravity;
        const f32 hs = std::hypot(w->vec[0], w->vec[2]);
        const s16 ta = w->timer[0];
        move();
        // Only the gravity changes the vertical speed; homing keeps the
        // horizontal speed.
        EXPECT_NEAR(w->vec[1], vy - shell_of(w)->gravity, 1e-5f);
        EXPECT_NEAR(std::hypot(w->vec[0], w->vec[2]), hs, 1e-4f);
        const f32 dg = shell_of(w)->gravity - g;
        EXPECT_LE(std::fabs(dg), 0.01f + 1e-6f);
        EXPECT_GE(shell_of(w)->gravity, 0.0f);
        EXPECT_LE(shell_of(w)->gravity, 0.5f);
        if (ta == 1) steps++;
        if (std::fabs(dg) > 1e-7f) changed++;
        const f32 d = std::hypot(w->pos[0] - shape->shape.centre[0], w->pos[2] - shape->shape.centre[2]);
        if (d < best) best = d, y_at_best = w->pos[1];
    }
    EXPECT_GT(steps, 10);
    EXPECT_GT(changed, 0);
    EXPECT_LT(best, 6.0f);
    EXPECT_NEAR(y_at_best, kY + 40.0f, 3.0f);
}

TEST_F(CannonTable, AShellWithoutHorizontalSpeedKeepsItsGravity) {
    raise_cannon(shooter, 0x4000);   // straight up
    ObjWork* w = Shl03Set(&shooter->obj, 0);
    move();
    for (int f = 0; f < 10; f++) {
        move();
        EXPECT_EQ(shell_of(w)->gravity, 0.02f);
        EXPECT_TRUE(std::isfinite(w->pos[1]));
    }
}

TEST_F(CannonTable, AnAimPointStraightOverTheShellTakesOneFrameOfFlight) {
    ObjWork* w = Shl03Set(&shooter->obj, 0);
    move();
    // The aim point (the shape's centre plus the aim offset (2, 0, 0)) right
    // above the shell at the next homing step.
    aim_target_at(w->pos[0] + w->vec[0] - 2.0f, w->pos[1] + 30.0f, w->pos[2] + w->vec[2]);
    move();
    move();
    EXPECT_TRUE(std::isfinite(shell_of(w)->gravity));
    EXPECT_GE(shell_of(w)->gravity, 0.0f);
    EXPECT_LE(shell_of(w)->gravity, 0.5f);
    EXPECT_TRUE(std::isfinite(w->pos[1]));
}

TEST_F(CannonTable, OnStageEightAShellRisingAboveTwoHundredBursts) {
    Sys->stage_no = 8;
    shooter->obj.target = nullptr;
    for (auto& m : shooter->parts_mtx) m[3][1] = 180.0f;
    raise_cannon(shooter, 0x3000);
    ObjWork* w = Shl03Set(&shooter->obj, 0);
    move();
    while (w->phase == PHASE_MAIN) move();
    EXPECT_EQ(w->step, 1);
    EXPECT_GT(w->pos[1], 200.0f);
    EXPECT_LT(w->pos[1], 204.0f);
    EXPECT_EQ(effects_of(0x13), 1);
    // Elsewhere it flies on.
    WorkInitAll();
    Sys->stage_no = 0;
    w = Shl03Set(&shooter->obj, 0);
    move();
    for (int f = 0; f < 15; f++) move();
    EXPECT_EQ(w->phase, PHASE_MAIN);
    EXPECT_GT(w->pos[1], 204.0f);
}

TEST_F(CannonTable, TheElevationHitsFlatOrLobsOverTheBlock) {
    const Shl03Param& r = shl03_param_tbl[0];
    // Stage 0's thick block (x 900 to 940, z 628 to 640, 32 high) between the
    // shooter and a target 140 beyond it.
    for (auto& m : shooter->parts_mtx) m[3][0] = 920.0f, m[3][1] = 10.0f, m[3][2] = 560.0f;
    aim_target_at(918.0f, 12.0f, 700.0f);
    const f32 p[3] = {920.0f, 10.0f, 560.0f + 4.2994f};
    const f32 h = std::hypot(918.0f + 2.0f - p[0], 700.0f - p[2]), dy = 2.0f;
    const s32 flat = Shl03AngleCalc(shooter, 0);
    EXPECT_NEAR(height_at(flat, r.speed, r.gravity, h), dy, 0.3f);
    // In its shooting stance the hidden target gets the lob, on the same
    // arc's far root.
    target->act_flags |= 0x20;
    const s32 lob = Shl03AngleCalc(shooter, 0);
    EXPECT_GT(lob, flat + 0x800);
    // (steep, the arc's height moves fast with the angle: the target height
    // lies within two angle units of it)
    const f32 lo = height_at(lob - 2, r.speed, r.gravity, h), hi = height_at(lob + 2, r.speed, r.gravity, h);
    EXPECT_LE(std::fmin(lo, hi), dy);
    EXPECT_GE(std::fmax(lo, hi), dy);
    // In the open the stance changes nothing.
    for (auto& m : shooter->parts_mtx) m[3][0] = 1200.0f;
    aim_target_at(1198.0f, 12.0f, 700.0f);
    EXPECT_EQ(Shl03AngleCalc(shooter, 0), flat);
}

TEST_F(CannonTable, TheElevationOutOfReachNoTargetAndInSpace) {
    const Shl03Param& r = shl03_param_tbl[0];
    // Out of reach: the apex, atan(v^2 / (g h)).
    aim_target_at(kX - 2.0f, kY, kZ + 1200.0f);
    const f32 h = 1200.0f - 4.2994f;
    EXPECT_NEAR(Shl03AngleCalc(shooter, 0), gArcTan(r.speed * r.speed / (r.gravity * h)), 2);
    shape->owner = nullptr;
    EXPECT_EQ(Shl03AngleCalc(shooter, 0), 0x1000);
    shape->owner = &target->obj;
    shooter->obj.target = nullptr;
    EXPECT_EQ(Shl03AngleCalc(shooter, 0), 0x1000);
    shooter->obj.target = shape;
    Sys->space_stage = 1;
    EXPECT_EQ(Shl03AngleCalc(shooter, 0), 0);
}

}  // namespace
