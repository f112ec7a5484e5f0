// Destruction results (gauges, kills, scores, tallies) and the free area.
#include "battle/one_work.h"
#include "battle/stage_work.h"
#include "engine/system_work.h"
#include "tests/world/targeting/target_fixture.h"
#include "unit/pl_gauge.h"

namespace {

// Both gauges start at 1000, more than one loss costs here, so a deduction can be read straight
// off as 1000 minus the cost and no gauge runs out unless a test lowers it first.
class ResultsTest : public TargetTest {
protected:
    void SetUp() override {
        TargetTest::SetUp();
        Sys2->game_kind = 0;
        Sys->gauge[0].gauge_now = Sys->gauge[1].gauge_now = 1000;
    }
};

TEST_F(ResultsTest, HumanMechOfType0) {
    PlWork* a = unit(0, 0);
    PlWork* v = unit(1, 1);
    v->cfg.cpu_pilot = 0;
    // The return value is 0 while the gauge stays above zero: a human-piloted unit costs its team
    // 375, leaving 625.
    EXPECT_EQ(ForceGageAdd(&v->obj), 0);
    EXPECT_EQ(Sys->gauge[1].gauge_now, 1000 - 375);
    EXPECT_EQ(Sys->gauge_flash[1], 15);
    DestroyResultSet(&a->obj, &v->obj);
    // The attacker gains and the victim loses the same 375 that the gauge paid. Row 0 of
    // kill_count takes human-piloted victims, row 1 CPU-piloted ones.
    EXPECT_EQ(a->score_gain, 375);
    EXPECT_EQ(v->score_loss, 375);
    EXPECT_EQ(a->kill_count[0][0], 1);
    EXPECT_EQ(v->loss_count, 1);
    EXPECT_EQ(Sys->side_destroyed[1], 1);
    // The deciding blow empties the gauge: 2 for team 1.
    Sys->gauge[1].gauge_now = 300;
    EXPECT_EQ(ForceGageAdd(&v->obj), 2);
    // 300 - 375 would be -75; the gauge stops at 0.
    EXPECT_EQ(Sys->gauge[1].gauge_now, 0);
    EXPECT_EQ(ForceGageAdd(&v->obj), 0);   // a gauge at 0 is not touched again
}

TEST_F(ResultsTest, SmallEnemyHoldsTheGaugeAtOne) {
    ObjWork* zako = object(OBJ_ENEMY, 0, 10);
    Sys->gauge[0].gauge_now = 2;
    // The cost exceeds the 2 points left, yet the gauge stops at 1 instead of 0. The call still
    // returns 1, so a nonzero result does not imply an empty gauge.
    EXPECT_EQ(ForceGageAdd(zako), 1);
    EXPECT_EQ(Sys->gauge[0].gauge_now, 1);
    // Class 9 or below: no gauge, no kill, only the tally.
    PlWork* a = unit(0, 1);
    ObjWork* low = object(OBJ_ENEMY, 0, 9);
    EXPECT_EQ(ForceGageAdd(low), 0);
    EXPECT_EQ(Sys->gauge[0].gauge_now, 1);
    DestroyResultSet(&a->obj, low);
    EXPECT_EQ(a->score_gain, 0);
    // The class 10 enemy went through ForceGageAdd only, so this 1 comes from the class 9 enemy
    // alone.
    EXPECT_EQ(Sys->side_destroyed[0], 1);
    for (auto& r : a->kill_count)
        for (s8 k : r) EXPECT_EQ(k, 0);
    // Class 0 raises no tally.
    DestroyResultSet(&a->obj, object(OBJ_ENEMY, 0, 0));
    EXPECT_EQ(Sys->side_destroyed[0], 1);
}

TEST_F(ResultsTest, HoldsAndExemptions) {
    PlWork* v = unit(1, 1);
    struct Hold {
        const char* what;
        void (*set)();
    };
    // Each entry sets up one condition under which the loss of a team 1 unit must leave that
    // team's gauge at 1000. The lambdas capture nothing, which lets them convert to the plain
    // function pointer in Hold.
    const Hold holds[] = {
        {"gauge lock", [] { Sys->force_gauge_lock = 1; }},
        {"play demo", [] { Sys->play_demo = 1; }},
        {"campaign team exempt", [] { Sys2->game_kind = 2, OneWork.gauge_lock[1] = 1; }},
        {"free battle watch", [] { Sys2->game_kind = 1, Sys2->watch_mode = 1, Sys2->timer_hold = 1; }},
        {"other gauge empty", [] { Sys->gauge[0].gauge_now = 0; }},
    };
    for (const Hold& h : holds) {
        // The setters only switch things on, so every hold is cleared first; otherwise an earlier
        // case could keep the gauge still and hide a failure in a later one. The gauges are
        // refilled before h.set() because the last case empties one.
        Sys->force_gauge_lock = 0, Sys->play_demo = 0, Sys2->game_kind = 0, OneWork.gauge_lock[1] = 0;
        Sys2->watch_mode = Sys2->timer_hold = 0;
        Sys->gauge[0].gauge_now = Sys->gauge[1].gauge_now = 1000;
        h.set();
        EXPECT_EQ(ForceGageAdd(&v->obj), 0) << h.what;
        EXPECT_EQ(Sys->gauge[1].gauge_now, 1000) << h.what;
    }
}

TEST_F(ResultsTest, WhoGetsCounted) {
    PlWork* a = unit(0, 0);
    PlWork* mate = unit(1, 0);
    // A unit destroyed by a shell of its own team: its loss and tally only.
    ObjWork* shell = object(OBJ_SHELL, 0, 0);
    // The shell is not a unit itself; its root names the unit that would get the credit.
    shell->root = &a->obj;
    DestroyResultSet(shell, &mate->obj);
    EXPECT_EQ(mate->loss_count, 1);
    EXPECT_EQ(Sys->side_destroyed[0], 1);
    EXPECT_EQ(a->score_gain, 0);
    EXPECT_EQ(a->kill_count[0][0] + a->kill_count[1][0], 0);
    // A non-unit root: nothing at all.
    ObjWork* mine = object(OBJ_SET, 1, 13);
    DestroyResultSet(mine, &mate->obj);
    EXPECT_EQ(mate->loss_count, 1);
    EXPECT_EQ(Sys->side_destroyed[0], 1);
    // Kill cells and caps.
    PlWork* v = unit(2, 1);
    v->cfg.cpu_pilot = 1;
    a->kill_count[1][0] = 99;
    v->loss_count = 99;
    Sys->side_destroyed[1] = 99;
    DestroyResultSet(&a->obj, &v->obj);
    // The three counters stop at 99, but the score still grows at the cap, by 190 for a
    // CPU-piloted unit against 375 for a human one.
    EXPECT_EQ(a->kill_count[1][0], 99);
    EXPECT_EQ(v->loss_count, 99);
    EXPECT_EQ(Sys->side_destroyed[1], 99);
    EXPECT_EQ(a->score_gain, 190);
    // The cell must leave its cap, because the class 10 enemy with number 15 below counts in this
    // same cell and has to raise it by one.
    a->kill_count[1][0] = 0;
    struct Cell {
        u8 kind;
        s8 cls;
        u8 number;
        int row, col, gain;
    };
    // Victims that are not units count in row 1. For enemies of class 10 the number picks the
    // column (15 gives 0, 13 gives 1, 2 gives 2) while the gain stays 10; class 11 goes to column
    // 3 for 5, and the class 13 set object to column 4 for 20.
    for (Cell c : {Cell{OBJ_SET, 13, 0, 1, 4, 20}, Cell{OBJ_ENEMY, 11, 0, 1, 3, 5}, Cell{OBJ_ENEMY, 10, 13, 1, 1, 10},
                   Cell{OBJ_ENEMY, 10, 15, 1, 0, 10}, Cell{OBJ_ENEMY, 10, 2, 1, 2, 10}}) {
        ObjWork* o = object(c.kind, 1, c.cls);
        o->number = c.number;
        // The score runs on from the 190 above and from case to case, so only the difference is
        // compared.
        const s32 before = a->score_gain;
        const s8 k = a->kill_count[c.row][c.col];
        DestroyResultSet(&a->obj, o);
        EXPECT_EQ(a->kill_count[c.row][c.col], k + 1) << int(c.cls) << " " << int(c.number);
        EXPECT_EQ(a->score_gain - before, c.gain);
    }
}

// A neutral victim (team 0xff) belongs to neither team's loss tally.
TEST_F(ResultsTest, NeutralVictimRaisesNoTally) {
    PlWork* a = unit(0, 0);
    ObjWork* n = object(OBJ_SET, 0xff, 12);
    const s8 before[2] = {Sys->side_destroyed[0], Sys->side_destroyed[1]};
    // Comparing this byte before and after catches a tally written one place past the two teams.
    const s8 next = Sys->cpu_slot[0][0][0];   // the byte after the tallies
    DestroyResultSet(&a->obj, n);
    EXPECT_EQ(Sys->side_destroyed[0], before[0]);
    EXPECT_EQ(Sys->side_destroyed[1], before[1]);
    EXPECT_EQ(Sys->cpu_slot[0][0][0], next);
}

TEST_F(ResultsTest, FreeArea) {
    PlWork* u = unit(0, 0);
    StageWork.stage_centre[0] = 1000.0f, StageWork.stage_centre[2] = 1000.0f;
    f32 d = -1.0f;
    struct Case {
        f32 x, z;
        s32 out;
        f32 dist;
    };
    // Offsets are from the stage centre. The area reaches 480 along each axis and the edge itself
    // is already outside, at distance 0. Past a corner the excesses combine: (500, 500) is 20 over
    // on both axes, so sqrt(20*20 + 20*20) = 28.284.
    for (Case c : {Case{0, 0, 0, -1}, Case{479.9f, 0, 0, -1}, Case{480, 0, 1, 0}, Case{500, 0, 1, 20},
                   Case{0, -500, 1, 20}, Case{500, 500, 1, 28.284271f}, Case{-480, 100, 1, 0}}) {
        place(u, 1000 + c.x, 0, 1000 + c.z);
        // The -1 marks an untouched output: inside the area the distance is not written.
        d = -1.0f;
        EXPECT_EQ(AreaOverCheck(u, &d), c.out) << c.x << " " << c.z;
        EXPECT_NEAR(d, c.dist, 1e-3f) << c.x << " " << c.z;
    }
    Sys->space_stage = 1;
    Sys->space_centre[0] = 10, Sys->space_centre[1] = 0, Sys->space_centre[2] = 0;
    // In space the limit is 450 from space_centre: 460 - 10 = 450 is already out at distance 0,
    // and 459 - 10 = 449 is inside.
    place(u, 460, 0, 0);
    EXPECT_EQ(AreaOverCheck(u, &d), 1);
    EXPECT_NEAR(d, 0.0f, 1e-4f);
    place(u, 459, 0, 0);
    d = -1.0f;
    // Measured from the ground centre at 1000, this position would be 541 off in x and so outside;
    // the 0 shows that the space check replaces the ground one.
    EXPECT_EQ(AreaOverCheck(u, &d), 0);
    EXPECT_EQ(d, -1.0f);
}

}  // namespace
