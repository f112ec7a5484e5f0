// Bullets: homing steps every interval until the drop distance, then the
// fall; the pair's shapes at the midpoint and its one-frame end; any hit
// stops a bullet; the bullets' field bounds; the floor marks by model.
#include "engine/random.h"
#include "tests/weapons/shells/table_fixture.h"

namespace {

using namespace shells_table;
using BulletTable = ShellTable;

TEST_F(BulletTable, HomesEveryFifthFrameUntilThreeHundredThenFalls) {
    aim_target_at(kX + 80.0f, kY + 2.0f, kZ + 600.0f);
    ObjWork* w = Shl02Set(&shooter->obj, 6);
    ASSERT_NE(w, nullptr);
    move();
    EXPECT_EQ(w->atck_mask, 0x40);
    EXPECT_EQ(w->target, shape);
    int frame = 1, turns = 0;
    f32 prev[4] = {w->vec[0], w->vec[1], w->vec[2], 0};
    bool falling = false;
    while (w->phase == PHASE_MAIN && frame < 200) {
        const f32 dist = shell_of(w)->dist;
        const f32 g = shell_of(w)->gravity;
        move();
        frame++;
        f32 a[4] = {prev[0], 0, prev[2], 0}, b[4] = {w->vec[0], 0, w->vec[2], 0};
        gUnitVector(a);
        gUnitVector(b);
        const s32 turn = gArcCos(std::fmin(1.0f, gInnerProduct(a, b)));
        if (dist < 300.0f - 4.4f) {
            // A homing step on main frames 5, 10, 15 ...; none between.
            // (the arc cosine of nearly parallel directions is good to a few
            // units of angle)
            if (frame % 5 == 0) {
                EXPECT_LE(turn, 0x80 + 8) << frame;
                if (turn > 0x20) turns++;
            } else {
                EXPECT_LE(turn, 8) << frame;
                EXPECT_EQ(w->vec[1], prev[1]) << frame;
            }
        } else if (g > 0.0f) {
            falling = true;
            EXPECT_EQ(w->timer[0], 0);
            EXPECT_NEAR(w->vec[1], prev[1] - 0.01f, 1e-6f) << frame;
            EXPECT_LE(turn, 8) << frame;
        }
        std::memcpy(prev, w->vec, sizeof prev);
    }
    EXPECT_GT(turns, 8);
    EXPECT_TRUE(falling);
    EXPECT_GT(w->vec[0], 0.0f);   // it turned toward the target's side
}

TEST_F(BulletTable, ATargetOutsideTheConeIsKeptAndHomedLater) {
    aim_target_at(kX + 300.0f, kY, kZ);
    ObjWork* w = Shl02Set(&shooter->obj, 6);
    move();
    EXPECT_EQ(w->target, shape);
    EXPECT_EQ(w->homing_lost, 0);
    EXPECT_EQ(w->timer[0], 4);   // the first main frame counted down
}

TEST_F(BulletTable, APairSitsItsShapesAtTheMidpointAndEndsInOneFrame) {
    ObjWork* first = Shl02Set2(&shooter->obj, 0);
    ASSERT_NE(first, nullptr);
    ObjWork* second = first->next;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->owner, first);
    EXPECT_EQ(first->owner, nullptr);
    move();
    move();
    ASSERT_NE(first->hit_list, nullptr);   // row 0: list 1
    EXPECT_EQ(second->hit_list, nullptr);  // row 1: none
    for (int j = 0; j < 3; j++) EXPECT_NEAR(first->mtx[3][j], (first->pos[j] + second->pos[j]) / 2, 1e-4f);
    EXPECT_EQ(first->mtx[0][0], 1.0f);
    EXPECT_NEAR(first->pos[0] - second->pos[0], 2 * 0.441f, 1e-3f);
    first->given_hit = 0x08;
    move();
    EXPECT_EQ(first->phase, PHASE_DIE);
    EXPECT_EQ(second->phase, PHASE_DIE);
    EXPECT_EQ(first->step, 1);
    EXPECT_EQ(second->step, 1);
    EXPECT_EQ(second->hit_off, 1);
    move();   // the impact die: one frame
    EXPECT_EQ(first->phase, PHASE_ERASE);
    EXPECT_EQ(second->phase, PHASE_ERASE);
    move();
    EXPECT_EQ(WorkMoveHead[kShellList], nullptr);
}

TEST_F(BulletTable, AnyHitStopsABullet) {
    for (u8 bit : {0x01, 0x08, 0x10, 0x20, 0x80}) {
        WorkInitAll();
        ObjWork* w = Shl02Set(&shooter->obj, 6);
        move();
        w->given_hit = bit;
        move();
        EXPECT_EQ(w->phase, PHASE_DIE) << int(bit);
        EXPECT_EQ(w->step, 1) << int(bit);
    }
}

TEST_F(BulletTable, BulletsEndAtTheirOwnFieldBoundsWhereBeamsFlyOn) {
    shooter->obj.target = nullptr;
    for (auto& m : shooter->parts_mtx) m[3][2] = 1480.0f;
    ObjWork* b = Shl02Set(&shooter->obj, 6);
    ObjWork* beam = Shl01Set(&shooter->obj, 88);
    move();
    while (b->phase == PHASE_MAIN) move();
    EXPECT_EQ(b->step, 0);
    EXPECT_GT(b->pos[2], kBulletFieldMax);
    EXPECT_LT(b->pos[2], kBulletFieldMax + 4.5f);
    EXPECT_EQ(beam->phase, PHASE_MAIN);
    // The fade-out: scale 1.5 shrinks by a quarter a frame, scale Y with it.
    move();
    EXPECT_NEAR(b->scale[0], 1.5f * 0.75f, 1e-6f);
    EXPECT_EQ(b->scale[1], b->scale[0]);
}

TEST_F(BulletTable, TheFloorMarkFollowsTheModel) {
    struct Case {
        s32 row;
        u8 mark;
    };
    // Row 14 is a model-65 bullet (explosion mark 0x13), row 6 a model-68
    // one (bomb trace 0x06); the hand points straight down.
    for (const Case& c : {Case{14, 0x13}, Case{6, 0x06}}) {
        WorkInitAll();
        identity(shooter->parts_mtx[10], kX, 20.0f, kZ);
        ObjWork* w = Shl02Set(&shooter->obj, c.row);
        move();
        for (int f = 0; f < 20 && w->phase == PHASE_MAIN; f++) move();
        EXPECT_EQ(w->phase, PHASE_DIE) << c.row;
        EXPECT_EQ(w->step, 1) << c.row;
        EXPECT_GE(effects_of(c.mark), 1) << c.row;
        EXPECT_EQ(effects_of(c.mark == 0x13 ? 0x06 : 0x13), 0) << c.row;
        EXPECT_LT(w->pos[1], 2.0f);   // the bullet stays where it got to, past the ground
    }
}

TEST_F(BulletTable, RowOneFortyFourAimsUpToSevenToEitherSide) {
    RndInit();
    bool left = false, right = false;
    for (int k = 0; k < 40; k++) {
        WorkInitAll();
        ObjWork* w = Shl02Set(&shooter->obj, 144);
        move();
        const f32 x = shell_of(w)->aim[0];
        EXPECT_EQ(x, std::floor(x));
        EXPECT_LE(std::fabs(x), 7.0f);
        EXPECT_EQ(shell_of(w)->aim[1], 0.0f);
        left |= x < 0.0f;
        right |= x > 0.0f;
    }
    EXPECT_TRUE(left && right);
}

}  // namespace
