// The missile smoke (effect 0x1b): spawned on battle frames that are
// multiples of 6 only; puff 0 runs 31 frames (variant 0) or 7 (variant 1),
// puff 1 starts three frames later at the shell's position then, or at its
// last position when the shell is gone.
#include "tests/weapons/shells/table_fixture.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/missile_smoke.h"

namespace {

using namespace shells_table;
using SmokeTable = ShellTable;

TEST_F(SmokeTable, OnlyEverySixthBattleFrameSpawnsASmoke) {
    ObjWork* shell = Shl02Set(&shooter->obj, 6);
    for (s32 f = 0; f < 13; f++) {
        Sys->game_frames = f;
        ObjWork* s = MissileSmokeSet(shell);
        EXPECT_EQ(s != nullptr, f % 6 == 0) << f;
        if (s) {
            EXPECT_EQ(s->number, 0x1b);
            EXPECT_EQ(s->pool, 0);
            EXPECT_EQ(WorkMoveHead[kEffectList], s);   // at the head of list 3
        }
    }
    EXPECT_EQ(MissileSmokeSet(nullptr), nullptr);
}

TEST_F(SmokeTable, PuffsRunThirtyOneOrSevenFrames) {
    for (u8 variant : {0, 1}) {
        WorkInitAll();
        ObjWork* shell = Shl02Set(&shooter->obj, 6);
        move();
        Sys->game_frames = 12;
        ObjWork* s = variant ? MissileSmokeSet2(shell) : MissileSmokeSet(shell);
        ASSERT_NE(s, nullptr);
        WorkMove(kEffectList);   // init
        int frames[2] = {0, 0}, main_frames = 0;
        f32 at1[3] = {0, 0, 0};
        while (s->alive && s->phase == PHASE_MAIN && main_frames < 100) {
            move();
            const f32 shell_z = shell->pos[2];
            WorkMove(kEffectList);
            main_frames++;
            for (int i = 0; i < 2; i++) frames[i] += efct1b_active(s, i) ? 1 : 0;
            if (main_frames == 3) {
                EXPECT_TRUE(efct1b_active(s, 1));
                at1[2] = shell_z;
            }
            if (main_frames < 3) {
                EXPECT_FALSE(efct1b_active(s, 1));
            }
        }
        EXPECT_EQ(frames[0], variant ? 7 : 31) << int(variant);
        EXPECT_EQ(frames[1], variant ? 7 : 31) << int(variant);
        EXPECT_EQ(main_frames, variant ? 10 : 34) << int(variant);
        EXPECT_EQ(efct1b_pos(s, 1)[2], at1[2]);
    }
}

TEST_F(SmokeTable, TheSecondPuffKeepsTheLastPositionOfAShellThatIsGone) {
    ObjWork* shell = Shl02Set(&shooter->obj, 6);
    move();
    Sys->game_frames = 6;
    ObjWork* s = MissileSmokeSet(shell);
    WorkMove(kEffectList);
    move();
    WorkMove(kEffectList);
    const f32 last = shell->pos[2];
    PshWork(shell);
    // The record handed out again (the pool hands out its oldest free
    // record first) to something elsewhere.
    ObjWork* other = nullptr;
    for (int k = 0; k < kWorkPoolRecords && other != shell; k++) other = PulWk(1);
    ASSERT_EQ(other, shell);
    other->alive = 1;
    other->pos[2] = 0.0f;
    WorkMove(kEffectList);
    WorkMove(kEffectList);
    ASSERT_TRUE(efct1b_active(s, 1));
    EXPECT_EQ(efct1b_pos(s, 1)[2], last);
}

}  // namespace
