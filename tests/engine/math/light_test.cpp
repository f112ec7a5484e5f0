#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/system_work.h"
#include "math_test_util.h"
#include "unit/pl_work.h"
#include "engine/model_env.h"

namespace {

class Lights : public ::testing::Test {
protected:
    void SetUp() override {
        N_InitMatrix();
        gUnitMatrix();
        Work_init();
        cpPlightInit();
        cpDlightInit();
        for (int s = 0; s < kPlayerWorkCount; s++)
            for (int p = 0; p < kPlPartsMax; p++) {
                f32 (*m)[4] = pl_mdl_part_world(s, p);
                sceVu0UnitMatrix(m);
                m[3][0] = f32(p);  // part p sits at (p, 0, 0)
            }
        unit = pl_work(1);
        unit->obj.alive = 1;
        unit->obj.phase = 1;
        unit->obj.vital = 100;
        unit->cfg.unit_type = 0;
    }

    // Radius of the light the part gets now (0 when none).
    f32 lit_radius(s32 slot, s32 part) {
        PlightInfo info;
        cpGetPlightInfo(&info, pl_mdl_part_world(slot, part), slot, part);
        return info.radius[0];
    }

    PlWork* unit = nullptr;
};

TEST_F(Lights, HitRowFadesItsRadiusThenGoesOutAndIsFreed) {
    const f32 hit[4] = {3, 0, 0, 1};
    ASSERT_EQ(cpEntryPlightHIT(hit, 0, 1), 1);  // radius 6, fade 0.13333334, minimum 0
    cpPlightMove();                            // entry frame
    EXPECT_EQ(lit_radius(1, 5), 6.0f);
    cpPlightMove();                            // next frame: still the maximum
    EXPECT_EQ(lit_radius(1, 5), 6.0f);
    f32 want = 6.0f;
    int fading = 0;
    while (Plight_work[0].state == 1) {
        cpPlightMove();
        want -= 0.13333334f;
        if (Plight_work[0].state == 1) {
            EXPECT_NEAR(lit_radius(1, 5), want, 1e-4f);
        }
        ASSERT_LT(++fading, 100);
    }
    // 6 / 0.13333334 steps; float rounding leaves a sliver above 0 after the 45th.
    EXPECT_GE(fading, 45);
    EXPECT_LE(fading, 46);
    EXPECT_EQ(Plight_work[0].radius, 0.0f);    // set to the minimum
    EXPECT_EQ(lit_radius(1, 5), 0.0f);         // not lit for one step
    EXPECT_EQ(Plight_ctrl.count, 1);
    cpPlightMove();
    EXPECT_EQ(Plight_ctrl.count, 0);           // freed at the next
    EXPECT_EQ(Plight_ctrl.used[0], 0);
}

TEST_F(Lights, HitOffsetIsInPartZeroFrameScaledOnXAndZ) {
    f32 (*p0)[4] = pl_mdl_part_world(1, 0);
    gRotateAY(0x4000);
    gTranslate(10, 0, 0);
    gGetMatrix(p0);   // part 0 at (0, 0, -10), turned a quarter about Y
    const f32 hit[4] = {0, 2, -7, 1};
    ASSERT_EQ(cpEntryPlightHIT(hit, 9, 1), 1);
    // d = (0, 2, 3): along part 0's axes (0, 0, -1), (0, 1, 0), (1, 0, 0).
    expect_vec(Plight_work[0].offset, {-3 * 1.2f, 2, 0, 0});
    cpPlightMove();
    expect_vec(Plight_work[0].pos, {0, 2, -6.4f, 1});  // the 1.2 pushes it out along part 0's x
    PlightInfo info;
    cpGetPlightInfo(&info, p0, 1, 0);
    expect_vec(info.offset, {-3.6f, 2, 0, 1});
    expect_vec(info.col, {255, 250, 200});
    EXPECT_EQ(info.radius[0], 5.0f);
}

TEST_F(Lights, FlashIsLitInItsEntryFrameOnlyAndOnItsListedPart) {
    ASSERT_EQ(cpEntryPlight3(0, 1), 1);   // type 0 row 0: kind 3 on part 11, reaches part 11 only
    cpPlightMove();
    EXPECT_EQ(lit_radius(1, 11), 0.75f);
    EXPECT_EQ(lit_radius(1, 12), 0.0f);
    EXPECT_EQ(lit_radius(0, 11), 0.0f);   // lights only light their own unit
    cpPlightMove();
    EXPECT_EQ(lit_radius(1, 11), 0.0f);
    cpPlightMove();
    EXPECT_EQ(Plight_ctrl.count, 0);
    // Rows a type's list does not hold, and types without a list, show nothing.
    EXPECT_EQ(cpEntryPlight3(3, 1), 0);
    unit->cfg.unit_type = 0x15;
    EXPECT_EQ(cpEntryPlight3(0, 1), 0);
    EXPECT_EQ(Plight_ctrl.count, 0);
}

TEST_F(Lights, TeamSelectsTheZRows) {
    unit->cfg.team = 1;
    ASSERT_EQ(cpEntryPlight3(1, 1), 1);
    expect_vec(Plight_work[0].col, {255, 207, 159});
    unit->cfg.unit_type = 2;
    ASSERT_EQ(cpEntryPlight3(0, 1), 1);
    expect_vec(Plight_work[1].offset, {0, 1.6f, 1.5f});
    unit->cfg.team = 0;
    ASSERT_EQ(cpEntryPlight3(0, 1), 1);
    expect_vec(Plight_work[2].offset, {0, 1, 3});
}

TEST_F(Lights, PriorityThenAge) {
    const f32 hit[4] = {0, 0, 0, 1};
    // Rows 1 (priority 110) and 0 (120): the 120 light wins.
    cpEntryPlightHIT(hit, 1, 1);
    cpEntryPlightHIT(hit, 0, 1);
    cpPlightMove();
    PlightInfo info;
    cpGetPlightInfo(&info, pl_mdl_part_world(1, 3), 1, 3);
    EXPECT_EQ(Plight_work[1].priority, 120);
    EXPECT_EQ(info.radius[0], Plight_work[1].radius);

    // Two priority-50 lights: the younger one.
    cpPlightInit();
    ASSERT_EQ(cpEntryPlight3(1, 1), 1);   // radius 4.5
    cpPlightMove();
    cpPlightMove();
    ASSERT_EQ(cpEntryPlight3(2, 1), 1);   // radius 6, two frames younger
    cpPlightMove();
    EXPECT_EQ(lit_radius(1, 3), 6.0f);
    EXPECT_GT(Plight_work[0].age, Plight_work[1].age);
}

TEST_F(Lights, The65thPointLightIsRefused) {
    const f32 hit[4] = {0, 0, 0, 1};
    for (int i = 0; i < kPlightCount; i++) ASSERT_EQ(cpEntryPlightHIT(hit, 7, 1), 1) << i;
    EXPECT_EQ(cpEntryPlightHIT(hit, 7, 1), 0);
    EXPECT_EQ(cpEntryPlight3(0, 1), 0);
    EXPECT_EQ(Plight_ctrl.count, 64);
    // A freed record is taken again, lowest slot first.
    cpFreePlight(&Plight_work[17]);
    EXPECT_EQ(cpEntryPlight3(0, 1), 1);
    EXPECT_EQ(Plight_work[17].kind, 3);
}

TEST_F(Lights, SaberFollowsGlowAndVital) {
    unit->glow_state = 1;
    unit->cfg.variant = 2;
    ASSERT_EQ(cpEntryPlightSABER(1), 1);
    cpPlightMove();
    EXPECT_EQ(Plight_work[0].state, 2);   // the start is dark
    cpPlightMove();
    EXPECT_EQ(Plight_work[0].state, 1);
    EXPECT_EQ(Plight_work[0].part, 38);   // type 0 with weapon kind 2
    EXPECT_EQ(Plight_work[0].age, 0);     // kind 5 does not age
    unit->obj.vital = 0;
    cpPlightMove();
    EXPECT_EQ(Plight_work[0].state, 2);
    EXPECT_EQ(lit_radius(1, 38), 0.0f);
    unit->obj.phase = 2;
    unit->lights_end = 1;
    cpPlightMove();
    cpPlightMove();
    EXPECT_EQ(Plight_ctrl.count, 0);
    unit->cfg.unit_type = 21;
    EXPECT_EQ(cpEntryPlightSABER(1), 0);
}

// The sabre's part follows the main weapon set (the variant byte, +3), not
// the sub-weapon kind (+4) beside it; the light follows bit 0 of the glow.
TEST_F(Lights, SaberPartByTypeAndMainWeaponSet) {
    struct C {
        u8 type, variant;
        s8 sub_kind;
        u8 flags, glow;
        s32 part, state;
    } cases[] = {
        {0x00, 2, 0, 0, 1, 38, 1},    {0x00, 3, 1, 0, 1, 38, 1},    {0x00, 0, 2, 0, 1, 37, 1},
        {0x00, 1, 3, 0, 1, 37, 1},    {0x13, 1, 0, 0, 1, 39, 1},    {0x13, 0, 1, 0, 1, 37, 1},
        {0x14, 1, 2, 0, 1, 39, 1},    {0x09, 0, 0, 1, 1, 6, 1},     {0x0a, 0, 0, 0, 1, 10, 1},
        {0x00, 2, 0, 0, 0x11, 38, 1}, {0x00, 2, 0, 0, 0x10, 38, 2}, {0x00, 2, 0, 0, 0, 38, 2},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " variant " << int(c.variant) << " glow "
                                        << int(c.glow));
        cpPlightInit();
        unit->cfg.unit_type = c.type;
        unit->cfg.variant = c.variant;
        unit->cfg.sub_kind = c.sub_kind;
        unit->variant_flags = c.flags;
        unit->glow_state = c.glow;
        ASSERT_EQ(cpEntryPlightSABER(1), 1);
        cpPlightMove();
        cpPlightMove();
        EXPECT_EQ(Plight_work[0].part, c.part);
        EXPECT_EQ(Plight_work[0].state, c.state);
    }
}

// ---- directional lights ----

TEST_F(Lights, ThrusterHeldAtItsFloorWhileBurning) {
    struct C { s8 bits; f32 floor; };
    for (const C& c : {C{7, 0.6f}, C{4, 0.2f}}) {
        cpDlightInit();
        cpEntryDlight(unit, 0);   // record 0, kind 0 (thruster bit 4)
        ASSERT_EQ(Dlight_work[1][0].state, 1);
        unit->obj.boost_count = 1;
        unit->obj.boost_mask = c.bits;
        cpDlightMove();
        EXPECT_EQ(Dlight_work[1][0].intensity, 1.0f);
        f32 want = 1.0f;
        for (int i = 0; i < 60; i++) {
            cpDlightMove();
            want = std::fmax(want - 0.02f, c.floor);
            ASSERT_NEAR(Dlight_work[1][0].intensity, want, 1e-4f) << i;
        }
        EXPECT_NEAR(Dlight_work[1][0].intensity, c.floor, 1e-6f);
        EXPECT_NEAR(Dlight_work[1][0].col[0], c.floor, 1e-6f);
    }
}

TEST_F(Lights, ThrusterFadesAfterTheSwitchGoesOff) {
    cpEntryDlight(unit, 2);   // record 1, kind 1 (thruster bit 2)
    DlightWork& w = Dlight_work[1][1];
    unit->obj.boost_count = 1;
    unit->obj.boost_mask = 2;
    cpDlightMove();
    EXPECT_EQ(w.intensity, 1.0f);
    expect_vec(w.col, {1, 1, 1, 1});
    unit->obj.boost_count = 0;
    cpDlightMove();
    EXPECT_EQ(w.step, 2);
    expect_vec(w.col, {1, 1, 1, 1});   // keeps its colour for one step
    for (int i = 1; i <= 12; i++) {
        cpDlightMove();
        EXPECT_NEAR(w.intensity, 1.0f - 0.08f * i, 1e-4f);
        EXPECT_NEAR(w.col[0], 1.0f - 0.08f * i, 1e-4f);
        EXPECT_EQ(w.step, 2);
    }
    cpDlightMove();
    EXPECT_EQ(w.step, 0);
    expect_vec(w.col, {0, 0, 0, 0});
    // Position on part 15 with its offset (0, -1.4, 0.25).
    expect_vec(w.pos, {15, -1.4f, 0.25f, 1});
}

TEST_F(Lights, ThrusterEndsWithItsUnit) {
    cpEntryDlight(unit, 4);
    cpEntryDlight(unit, 4);   // already in use: nothing
    cpEntryDlight(unit, 9);   // no such id
    EXPECT_EQ(Dlight_work[1][2].state, 1);
    EXPECT_EQ(Dlight_work[1][2].kind, 2);
    EXPECT_EQ(Dlight_work[1][0].state, 0);
    unit->obj.phase = 2;
    cpDlightMove();
    EXPECT_EQ(Dlight_work[1][2].state, 1);  // no lights-end byte: stays
    unit->lights_end = 1;
    cpDlightMove();
    EXPECT_EQ(Dlight_work[1][2].state, 2);
    cpDlightMove();
    EXPECT_EQ(Dlight_work[1][2].state, 0);
}

TEST_F(Lights, DlightPlayerPutsTheThrusterIntoTheThirdSlot) {
    LightSet* base = pl_mdl_light_set(1);
    std::memset(base, 0, sizeof *base);
    base->dir[0][1] = -1;
    base->col[0][0] = 0.5f;
    base->amb[2] = 0.25f;
    base->dir[2][0] = 9;   // replaced
    cpEntryDlight(unit, 0);
    unit->obj.boost_count = 1;
    unit->obj.boost_mask = 7;
    cpDlightMove();        // record 0 on part 2 at (2, -1.6, -1.8), colour (1, 1, 1, 1)

    LightSet set;
    cpSetDlightPlayer(&set, unit, 12);   // record 0 without fall-off
    expect_vec(set.dir[0], {0, -1, 0});
    expect_vec(set.amb, {0, 0, 0.25f});
    expect_vec(set.dir[2], {10, 1.6f, 1.8f, 1});
    expect_vec(set.col[2], {1, 1, 1, 1});

    cpSetDlightPlayer(&set, unit, 4);    // with fall-off: 1.4 / distance
    const f32 dist = std::sqrt(2 * 2 + 1.6f * 1.6f + 1.8f * 1.8f);
    expect_vec(set.col[2], {1.4f / dist, 1.4f / dist, 1.4f / dist, 1.4f / dist});

    cpSetDlightPlayer(&set, unit, 15);   // record 1 is not in use: black
    expect_vec(set.dir[2], {0, 0, 0, 1});
    expect_vec(set.col[2], {0, 0, 0, 1});
    cpSetDlightPlayer(&set, unit, 3);    // no thruster light on part 3
    expect_vec(set.col[2], {0, 0, 0, 1});
}

// A light with fall-off sitting exactly on the part has distance 0: no
// division, and the third slot stays black.
TEST_F(Lights, DlightAtZeroDistanceIsGuarded) {
    cpEntryDlight(unit, 0);
    unit->obj.boost_count = 1;
    unit->obj.boost_mask = 4;
    cpDlightMove();
    const f32* pos = Dlight_work[1][0].pos;
    f32 (*p)[4] = pl_mdl_part_world(1, 4);
    p[3][0] = pos[0];
    p[3][1] = pos[1];
    p[3][2] = pos[2];
    LightSet set;
    cpSetDlightPlayer(&set, unit, 4);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++) {
            EXPECT_TRUE(std::isfinite(set.dir[i][j]));
            EXPECT_TRUE(std::isfinite(set.col[i][j]));
        }
    expect_vec(set.col[2], {0, 0, 0, 1});
    sceVu0FMATRIX n, c, n2, c2;
    const f32 view[4] = {0, 0, 1, 0};
    cpVu0SetLightMatrix(n, c, n2, c2, view, &set);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) EXPECT_TRUE(std::isfinite(n[i][j]) && std::isfinite(c[i][j]));
}

// ---- light matrices ----

TEST(LightMatrix, NormalMatrixGivesTheCosineOfEachLight) {
    const f32 d0[4] = {0, -1, 0, 0}, d1[4] = {0, 0, -3, 0}, zero[4] = {0, 0, 0, 0};
    sceVu0FMATRIX m;
    cpVu0NormalLightMatrix(m, d0, d1, zero);
    expect_vec(m[0], {0, 0, 0, 0});
    expect_vec(m[1], {1, 0, 0, 0});
    expect_vec(m[2], {0, 1, 0, 0});
    expect_vec(m[3], {0, 0, 0, 1});
    const f32 up[4] = {0, 1, 0, 0};
    f32 t[4];
    sceVu0ApplyMatrix(t, m, up);
    expect_vec(t, {1, 0, 0, 0});   // lit fully by light 0, a zero light gives nothing
}

TEST(LightMatrix, SetAndLocalMatrices) {
    LightSet l{};
    l.dir[0][1] = -1;
    l.dir[1][0] = 1;
    l.col[0][0] = 0.5f;
    l.col[1][1] = 0.25f;
    l.col[2][2] = 2;
    l.amb[0] = 0.1f;
    LightSet copy;
    cpVu0InitLight(&copy, &l);
    EXPECT_EQ(std::memcmp(&copy, &l, sizeof l), 0);
    sceVu0FMATRIX n, c, n2, c2;
    const f32 view[4] = {0, 0, -1, 0};
    cpVu0SetLightMatrix(n, c, n2, c2, view, &l);
    expect_vec(c[0], {0.5f, 0, 0, 0});
    expect_vec(c[3], {0.1f, 0, 0, 0});
    expect_vec(c2[1], {0, 0.5f, 0, 0});
    expect_vec(c2[3], {0, 0, 0, 1});
    // h0 = normalise(2*(0,-1,0) - (0,0,-1)) = (0, -2, 1)/sqrt5, negated in the matrix.
    const f32 k = 1.0f / std::sqrt(5.0f);
    EXPECT_NEAR(n2[1][0], 2 * k, kTol);
    EXPECT_NEAR(n2[2][0], -k, kTol);

    // The local matrices ignore the world translation and turn the normal first.
    sceVu0FMATRIX w, ln, lc, ln2, lc2;
    sceVu0UnitMatrix(w);
    sceVu0RotMatrixZ(w, w, 1.5707964f);   // local +x is world +y
    w[3][0] = 100;
    w[3][1] = 50;
    cpVu0SetLocalLightMatrix(ln, lc, ln2, lc2, w, n, c, n2, c2);
    const f32 local_x[4] = {1, 0, 0, 0};
    f32 t[4];
    sceVu0ApplyMatrix(t, ln, local_x);
    expect_vec(t, {1, 0, 0, 0});
    expect_mat(lc, c, 0);
    expect_mat(lc2, c2, 0);
}

TEST(LightMatrix, PutHelpersQueueNothingWhenTheQueueIsFull) {
    // No put-record pool is built yet: every take reports a full queue.
    MdlPartRecord r{};
    r.kind = 0x20;
    N_InitMatrix();
    gUnitMatrix();
    sceVu0FMATRIX before;
    gGetMatrix(before);
    gObjPutUseViewMatrix(&r);
    gObjPutUseViewMatrixTrnsl(&r, 0.5f);
    gObjPutUseViewMatrixScissor(&r, 0x1234);
    gObjPutUseViewMatrixScissorTrnsl(&r, 0x1234, 0.5f);
    r.kind = 0x10;
    gObjPutMLUseViewMatrix(&r);
    sceVu0FMATRIX after;
    gGetMatrix(after);
    expect_mat(after, before, 0);
}

}  // namespace
