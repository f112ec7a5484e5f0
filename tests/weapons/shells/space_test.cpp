// Space stages: the ground spawners hand over to family 0x0d (beam 0,
// bullet 1, cannon shell 2), which homes in three dimensions and ends at 700
// from the space centre or at its homing distance + 100; a space beam has
// its effect 0x0f. The three tables carry the ground rows with the space
// exceptions.
#include "tests/weapons/shells/table_fixture.h"

namespace {

using namespace shells_table;

class SpaceTable : public ShellTable {
protected:
    void SetUp() override {
        ShellTable::SetUp();
        Sys->space_stage = 1;
        Sys->space_centre[0] = kX;
        Sys->space_centre[1] = kY;
        Sys->space_centre[2] = kZ;
    }
};

TEST_F(SpaceTable, TheGroundSpawnersHandOverToTheSpaceShell) {
    struct Case {
        ObjWork* (*spawn)(ObjWork*, s32);
        s32 row;
        u8 kind;
    };
    for (const Case& c : {Case{Shl01Set, 0, 0}, Case{Shl02Set, 6, 1}, Case{Shl03Set, 2, 2}}) {
        WorkInitAll();
        ObjWork* w = c.spawn(&shooter->obj, c.row);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->number, 0x0d);
        EXPECT_EQ(w->param[0], c.kind);
        EXPECT_EQ(w->type, c.row);
        move();
        EXPECT_EQ(w->atck_mask, c.kind == 0 ? 0x4a : 0x40);
        EXPECT_EQ(effects_of(0x0f), c.kind == 0 ? 1 : 0);
    }
    WorkInitAll();
    ObjWork* first = Shl02Set2(&shooter->obj, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->number, 0x0d);
    EXPECT_EQ(first->next->owner, first);
    ObjWork* t = Shl03Set61(&shooter->obj, 58, nullptr, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->param[0], 2);
}

TEST_F(SpaceTable, ACannonShellHomesInThreeDimensionsWithoutFalling) {
    aim_target_at(kX, kY + 60.0f, kZ + 300.0f);
    // Row 2: the hand cannon, its direction along +Z.
    ObjWork* w = Shl03Set(&shooter->obj, 2);
    move();
    f32 vy = w->vec[1];
    bool rose = false;
    for (int f = 0; f < 40 && w->phase == PHASE_MAIN; f++) {
        move();
        if (w->vec[1] > vy + 1e-4f) rose = true;
        if (f % 2 == 0) {
            EXPECT_GE(w->vec[1], vy - 1e-6f) << f;   // no gravity
        }
        vy = w->vec[1];
    }
    EXPECT_TRUE(rose);
    EXPECT_EQ(shell_of(w)->gravity, 0.0f);
}

TEST_F(SpaceTable, AShotEndsAtSevenHundredFromTheCentreOrItsHomingDistance) {
    // The fan row 41 keeps homing distance 0: it fades after 100 units.
    shooter->obj.target = nullptr;
    ObjWork* w = Shl01Set(&shooter->obj, 41);
    move();
    while (w->phase == PHASE_MAIN) move();
    EXPECT_EQ(w->step, 0);
    EXPECT_GE(shell_of(w)->dist, 100.0f);
    EXPECT_LT(shell_of(w)->dist - 5.5f, 100.0f);
    // Row 88 (homing distance 0 on the ground, kept in space: it ends at
    // 100); row 80 has 900 in space: the centre's sphere ends it first.
    WorkInitAll();
    Sys->space_centre[2] = kZ + 300.0f;
    w = Shl01Set(&shooter->obj, 80);
    move();
    while (w->phase == PHASE_MAIN) move();
    EXPECT_EQ(w->step, 0);
    EXPECT_GE(gLength(Sys->space_centre, w->pos), kSpaceShellRadius);
    EXPECT_LT(shell_of(w)->dist, 1000.0f);
}

TEST_F(SpaceTable, ABeamDropsATargetOutsideTheConeWhileACannonShellKeepsIt) {
    aim_target_at(kX + 300.0f, kY, kZ);
    ObjWork* beam = Shl01Set(&shooter->obj, 0);
    ObjWork* cannon = Shl03Set(&shooter->obj, 2);
    move();
    EXPECT_EQ(beam->target, nullptr);
    EXPECT_EQ(beam->homing_lost, 1);
    EXPECT_EQ(cannon->target, shape);
}

TEST_F(SpaceTable, ABeamHittingABrontarStopsAndRunsOutTailFirst) {
    ObjWork* w = Shl01Set(&shooter->obj, 0);
    move();
    move();
    const f32 z = w->pos[2];
    w->given_hit = 0x01;   // a mech: it flies on
    move();
    EXPECT_EQ(w->phase, PHASE_MAIN);
    w->given_hit = 0x02;
    const f32 before = w->pos[2];
    move();
    EXPECT_EQ(w->phase, PHASE_DIE);
    EXPECT_EQ(w->step, 1);
    EXPECT_EQ(w->pos[2], before);   // back on the previous position
    EXPECT_GT(before, z);
    const f32 len = shell_of(w)->length;
    move();
    EXPECT_NEAR(shell_of(w)->length, len - w->speed, 1e-4f);
}

TEST_F(SpaceTable, TheSpaceTablesCarryTheirExceptions) {
    EXPECT_EQ(shl0d_param00_tbl[80].homing_dist, 900.0f);
    EXPECT_EQ(shl0d_param00_tbl[88].homing_dist, 0.0f);
    EXPECT_EQ(shl0d_param00_tbl[139].hit_list, 74);
    EXPECT_EQ(shl0d_param00_tbl[151].hit_list, 43);
    EXPECT_EQ(shl0d_param00_tbl[141].speed, 2.0f);
    EXPECT_EQ(shl0d_param00_tbl[137].cone, 0x200);
    EXPECT_EQ(shl0d_param00_tbl[137].max_length, 200.0f);
    EXPECT_EQ(shl0d_param00_tbl[137].homing_dist, 700.0f);
    EXPECT_EQ(shl0d_param01_tbl[6].max_length, 0.0f);
    EXPECT_EQ(shl0d_param01_tbl[6].first, 5);
    EXPECT_EQ(shl0d_param01_tbl[6].homing_dist, 300.0f);
    EXPECT_EQ(shl0d_param01_tbl[14].speed, 3.5f);
    EXPECT_EQ(shl0d_param01_tbl[19].width, 1.5f);
    EXPECT_EQ(shl0d_param01_tbl[60].homing_dist, 400.0f);
    EXPECT_EQ(shl0d_param01_tbl[145].speed, 4.4f);
    EXPECT_EQ(shl0d_param01_tbl[145].interval, 5);
    EXPECT_EQ(shl0d_param02_tbl[0].step, 0x38);
    EXPECT_EQ(shl0d_param02_tbl[0].max_speed, 4.0f);
    EXPECT_EQ(shl0d_param02_tbl[61].homing_dist, 800.0f);
    EXPECT_EQ(shl0d_param02_tbl[2].muzzle[1], shl03_param_tbl[2].muzzle[1]);
}

}  // namespace
