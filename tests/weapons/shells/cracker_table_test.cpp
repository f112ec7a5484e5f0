// The cracker's aim and the hand blast's particles off the battle.
#include "tests/weapons/shells/table_fixture.h"

namespace {

using namespace shells_table;

class CrackerTable : public ShellTable {
protected:
    ObjWork* throw_with(u8 how) {
        CrackerRelease(shooter) = 0;
        ObjWork* w = Shl07Set(&shooter->obj);
        move();
        CrackerRelease(shooter) = how;
        move();
        return w;
    }
};

// Without a target a standing throw aims 80 ahead at 20 above the thrower, a
// jumping throw 100 ahead at its own height; a target farther than 200 is
// flown at for 200 only.
TEST_F(CrackerTable, TheGroundAim) {
    struct Case {
        u8 how;
        bool target;
        f32 ahead, rise, range;
    };
    for (const Case& c : {Case{1, false, 80, 20, -1}, Case{2, false, 100, 0, -1}, Case{1, true, 300, 12, 200}}) {
        WorkInitAll();
        HitInitAll();
        PlHitSet(&target->obj, 0, kxtools::kHitTargetList);
        shape = target->obj.hit_list;
        aim_target_at(kX, kY, kZ + 300.0f);
        shooter->obj.target = c.target ? shape : nullptr;
        ObjWork* w = throw_with(c.how);
        ASSERT_EQ(w->step, 1);
        f32 d[3] = {kX - w->pos[0], kY + c.rise - w->pos[1], kZ + c.ahead - w->pos[2]};
        const f32 len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int j = 0; j < 3; j++) EXPECT_NEAR(w->vec[j], d[j] / len * 2.0f, 1e-3f) << int(c.how) << " " << j;
        EXPECT_NEAR(cracker_of(w)->range, c.range < 0 ? len : c.range, 1e-3f);
        EXPECT_NEAR(cracker_of(w)->arc_speed, 0.0125f * cracker_of(w)->range, 1e-5f);
    }
}

// A space grenade aimed at its own position takes the aim without a target,
// (0, 10, 200) through the space base matrix, instead of a zero velocity.
TEST_F(CrackerTable, ASpaceGrenadeAimedAtItselfTakesTheDefaultAim) {
    Sys->space_stage = 1;
    Sys->space_centre[0] = kX, Sys->space_centre[1] = kY, Sys->space_centre[2] = kZ;
    identity(shooter->base_mat, kX, kY, kZ);
    aim_target_at(kX + 0.75f, kY - 1.16f, kZ);   // the grip point on bone 6
    ObjWork* w = throw_with(1);
    ASSERT_EQ(w->step, 3);
    const f32 d[3] = {kX - w->pos[0], kY + 10.0f - w->pos[1], kZ + 200.0f - w->pos[2]};
    const f32 len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int j = 0; j < 3; j++) EXPECT_NEAR(w->vec[j], d[j] / len * 2.0f, 1e-3f) << j;
    EXPECT_NEAR(cracker_of(w)->range, len - 3.0f, 1e-3f);
}

// The thrower's motion changing before the release ends the grenade without
// a blast.
TEST_F(CrackerTable, ABrokenThrowEndsWithoutABlast) {
    CrackerRelease(shooter) = 0;
    ObjWork* w = Shl07Set(&shooter->obj);
    move();
    shooter->mot_u.motion++;
    move();
    EXPECT_EQ(w->phase, PHASE_DIE);
    for (ObjWork* o = WorkMoveHead[kShellList]; o; o = o->next) EXPECT_NE(o->number, 0x06);
}

// The hand blast: sparks come every 3 to 6 frames, at most eight particles
// live at once; a spark grows tall while its width goes from 1 back to 0 over
// frames 3 to 10 and vanishes at age 11.
TEST_F(CrackerTable, HandBlastParticles) {
    ObjWork* w = Shl04Set(&shooter->obj, 1);
    ASSERT_NE(w, nullptr);
    move();
    EXPECT_EQ(shl04_live(w), 4);
    int last_spark = 0, frame = 1;
    bool checked = false;
    for (; frame < 80 && w->alive && w->phase < PHASE_ERASE; frame++) {
        EXPECT_LE(shl04_live(w), kHandParticles);
        for (int s = 0; s < kHandParticles; s++) {
            if (shl04_kind(w, s) == 2 && shl04_age(w, s) == 0) {
                if (last_spark) {
                    EXPECT_GE(frame - last_spark, 3);
                    EXPECT_LE(frame - last_spark, 6);
                }
                last_spark = frame;
            }
            if (shl04_kind(w, s) == 2 && shl04_age(w, s) == 10) {
                EXPECT_NEAR(shl04_wh(w, s)[0], 0.0f, 1e-4f);
                EXPECT_NEAR(shl04_wh(w, s)[1], 3.0f, 1e-4f);
                checked = true;
            }
            if (shl04_kind(w, s) >= 0) {
                EXPECT_LT(shl04_age(w, s), 40);
            }
        }
        move();
    }
    EXPECT_TRUE(checked);
    EXPECT_EQ(Shl04Set(&shooter->obj, 2), nullptr);
}

}  // namespace
