// The CPU pilot's state machine, driven frame by frame with the action status
// the unit core would show.
#include <cmath>

#include "engine/gmath.h"
#include "tests/opponents/pilot/opponents_fixture.h"
#include "world/hit_work.h"

namespace {

class States : public OpponentsTest {
protected:
    PlWork* cpu = nullptr;
    PlWork* human = nullptr;
    void SetUp() override {
        OpponentsTest::SetUp();
        human = mech(0, 0, 968, 668);
        cpu = mech(1, 1, 968, 968, 1);
        cpu->cfg.unit_type = 4;
        cpu->obj.ang[1] = 0x8000;   // facing the human
        cpu->cam_yaw = 0x8000;
        EmInit(cpu);
        WorkTeamSet();
    }
    // One frame of the AI as the unit driver runs it.
    u16 frame() {
        cpu->pad.prev = cpu->pad.held;
        EmMove(cpu);
        return cpu->pad.held;
    }
};

TEST_F(States, WaitWithoutTargetWalksForwardThenFollows) {
    human->obj.alive = 0;
    WorkTeamSet();
    human->obj.alive = 0;
    cpu->em.lock_step = 2;   // keep the lock upkeep quiet
    frame();                 // wait_timer 0: sub-state 1
    EXPECT_EQ(cpu->em.sub_state, 1);
    s32 walked = 0;
    while (cpu->em.state == 0 && walked < 100) {
        if (frame() & kEmLeverUp) walked++;
    }
    EXPECT_EQ(walked, 29);
    EXPECT_EQ(cpu->em.state, 1);
}

TEST_F(States, FollowWalksToThePointAroundTheTargetAndWaitsThere) {
    cpu->em.lock_step = 2;
    cpu->lock_target = cpu->cand_target = &human->obj;
    cpu->em.target = &human->obj;
    frame();
    frame();
    ASSERT_EQ(cpu->em.state, 1);
    const f32 d = std::hypot(cpu->em.t_point[0] - human->obj.pos[0], cpu->em.t_point[2] - human->obj.pos[2]);
    EXPECT_GE(d, 30.0f - 0.01f);
    EXPECT_LE(d, 68.0f + 0.01f);
    // The lever points at the tracking point: it lies toward the human (down
    // the camera's view), so the lever is up or a diagonal with up.
    const u16 pad = frame();
    EXPECT_TRUE(pad & (kEmLeverUp | kEmLeverLeft | kEmLeverRight));
    // Standing on the point: back to waiting.
    cpu->obj.pos[0] = cpu->em.t_point[0] + 10.0f;
    cpu->obj.pos[2] = cpu->em.t_point[2];
    cpu->em.eva_timer = 100;
    cpu->em.at_ck0_timer = cpu->em.at_ck1_timer = 100;
    frame();
    EXPECT_EQ(cpu->em.state, 0);
}

TEST_F(States, BoostTravelHoldsJumpAndDoubleTapsTheLever) {
    cpu->em.lock_step = 2;
    cpu->lock_target = cpu->cand_target = &human->obj;
    cpu->em.target = &human->obj;
    cpu->em.state = 1;
    cpu->em.sub_state = 3;
    cpu->em.jump_step = 4;
    cpu->em.follow_timer = 300;
    cpu->em.t_point[0] = 968.0f;
    cpu->em.t_point[2] = 500.0f;
    cpu->em.at_ck0_timer = cpu->em.at_ck1_timer = cpu->em.eva_timer = 1000;
    cpu->boost = 4000;
    cpu->air_state = 1;
    cpu->act_flags = kActAir;
    cpu->obj.pos[1] = 30.0f;
    std::vector<u16> pads;
    for (s32 i = 0; i < 6; i++) pads.push_back(frame());
    for (u16 p : pads) EXPECT_TRUE(p & kEmJump);
    s32 dropped = 0;
    for (u16 p : pads) dropped += (p & 0x3c00) == 0;
    EXPECT_EQ(dropped, 3);   // every second frame
    // The unit core shows the air dash: the travel goes on to its step 6.
    cpu->act_flags = kActAir | kActAirDash;
    frame();
    frame();
    EXPECT_EQ(cpu->em.jump_step, 6);
}

// An attack shape of the human in the previous hit pass's stack.
HitEntry g_shape;
void place_shape(PlWork* cpu, PlWork* owner, f32 d, f32 d0) {
    g_shape = HitEntry{};
    g_shape.active = 1;
    g_shape.owner = g_shape.root = &owner->obj;
    const s32 a = cpu->obj.ang[1];
    g_shape.shape.centre[0] = cpu->obj.pos[0] + d * gSin(a);
    g_shape.shape.centre[2] = cpu->obj.pos[2] + d * gCos(a);
    g_shape.shape.prev_centre[0] = cpu->obj.pos[0] + d0 * gSin(a);
    g_shape.shape.prev_centre[2] = cpu->obj.pos[2] + d0 * gCos(a);
    const s32 half = HitDbi ^ 1;
    AtckStack[half][0] = &g_shape;
    AtckStackPtr[half] = 1;
}

TEST_F(States, IncomingShellStartsAStepWithFollowUp) {
    cpu->em.lock_step = 2;
    cpu->lock_target = cpu->cand_target = &human->obj;
    cpu->em.target = &human->obj;
    cpu->lockers = 1;   // the human has it locked
    cpu->em.eva_timer = 0;
    place_shape(cpu, human, 100.0f, 110.0f);
    frame();
    ASSERT_EQ(cpu->em.state, 8);
    // Straight ahead (r 0) and coming straight in: a side step to the left.
    EXPECT_EQ(cpu->em.step_lever, kEmLeverLeft);
    cpu->em.reflex_delay = 0;
    const u16 a = frame(), b = frame(), c = frame();
    EXPECT_EQ(a & 0x3c00, kEmLeverLeft);
    EXPECT_EQ(b & 0x3c00, 0);
    EXPECT_EQ(c & 0x3c00, kEmLeverLeft);
    cpu->act_flags = kActStep;   // the unit core shows the step
    frame();
    EXPECT_EQ(cpu->em.sub_state, 4);
}

// The same approaching shapes dodged on the ground (em_step_ck) and in the
// air (em_step_ck_j): both read the shape's bearing against the camera and
// the way it drifts, and step across its path the same way.
TEST_F(States, GroundAndAirDodgeAShapeAlike) {
    const struct {
        s32 off;    // bearing of the shape off the unit's facing
        s32 cam;    // camera yaw off the facing
        s32 drift;  // bearing of its previous centre off its own
        u16 lever;
    } cases[] = {
        {0, 0, 0x20, kEmLeverLeft},     {0, 0, -0x20, kEmLeverRight},
        {0x800, 0, -0x20, kEmLeverRight}, {0, -0x4000, 0x20, kEmLeverDown},
        {0, -0x4000, -0x20, kEmLeverUp}, {0, 0x8000, 0x20, kEmLeverRight},
    };
    for (const auto& c : cases) {
        for (const bool air : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "off " << c.off << " cam " << c.cam << " drift " << c.drift
                                              << (air ? " air" : " ground"));
            const s32 b = cpu->obj.ang[1] + c.off, b0 = b + c.drift;
            place_shape(cpu, human, 100.0f, 110.0f);
            g_shape.shape.centre[0] = cpu->obj.pos[0] + 100.0f * gSin(b);
            g_shape.shape.centre[2] = cpu->obj.pos[2] + 100.0f * gCos(b);
            g_shape.shape.prev_centre[0] = cpu->obj.pos[0] + 110.0f * gSin(b0);
            g_shape.shape.prev_centre[2] = cpu->obj.pos[2] + 110.0f * gCos(b0);
            cpu->cam_yaw = (cpu->obj.ang[1] + c.cam) & 0xffff;
            cpu->lockers = 1;
            cpu->em.eva_timer = 0;
            cpu->em.state = 0;
            cpu->em.step_lever = 0;
            cpu->act_flags = air ? kActAir : 0;
            ASSERT_EQ(air ? em_step_ck_j(cpu) : em_step_ck(cpu), 1);
            EXPECT_EQ(cpu->em.state, air ? 9 : 8);
            EXPECT_EQ(cpu->em.step_lever, c.lever);
        }
    }
}

TEST_F(States, DistantOrRecedingShapesAreIgnored) {
    cpu->em.lock_step = 2;
    cpu->lockers = 1;
    const f32 cases[2][2] = {{151.0f, 160.0f}, {100.0f, 90.0f}};
    for (const auto& c : cases) {
        cpu->em.state = 0;
        cpu->em.sub_state = 0;
        cpu->em.eva_timer = 0;
        place_shape(cpu, human, c[0], c[1]);
        frame();
        EXPECT_NE(cpu->em.state, 8) << c[0];
    }
}

TEST_F(States, HitMovesToDamageStateAndKnockDownEndsInACounterAttack) {
    cpu->em.lock_step = 2;
    cpu->lock_target = cpu->cand_target = &human->obj;
    cpu->em.reflex_delay = 5;
    cpu->obj.hit_result = 1;
    cpu->act_flags = kActHit;
    frame();
    EXPECT_EQ(cpu->em.state, 13);
    EXPECT_EQ(cpu->em.reflex_delay, 0);
    cpu->obj.hit_result = 0;
    // Knocked down; the human stands close in front: the level says yes.
    cpu->act_flags = kActHit | kActDown;
    cpu->em.level_offset = 30;   // row 30 + 4: eight in sixteen
    human->obj.pos[2] = 968.0f - 20.0f;
    s32 counters = 0, waits = 0;
    for (s32 trial = 0; trial < 40; trial++) {
        cpu->em.state = 13;
        cpu->em.sub_state = 0;
        cpu->act_flags = kActHit | kActDown;
        frame();
        for (s32 i = 0; i < 80 && cpu->em.sub_state == 1; i++) frame();   // rolling or lying
        cpu->act_flags = 0;
        frame();
        if (cpu->em.state == 4) {
            counters++;
            EXPECT_EQ(cpu->em.target, &human->obj);
            bool melee = false;
            for (s32 i = 0; i < 3; i++) melee |= (frame() & kEmMelee) != 0;
            EXPECT_TRUE(melee);
        } else {
            EXPECT_EQ(cpu->em.state, 0);
            waits++;
        }
    }
    EXPECT_GT(counters, 5);
    EXPECT_GT(waits, 5);
}

// Following the locked human with a loaded main weapon, the weapon check due
// in this frame and the other checks held off.
void follow_with_weapon_check(PlWork* cpu, PlWork* human, s16 follow) {
    cpu->em.lock_step = 2;
    cpu->lock_target = cpu->cand_target = &human->obj;
    cpu->em.target = &human->obj;
    cpu->weapon[0].rounds = 10;
    cpu->weapon[1].rounds = 0;
    cpu->em.state = 1;
    cpu->em.sub_state = 0;
    cpu->em.follow_timer = follow;
    cpu->em.t_point[0] = 968.0f;
    cpu->em.t_point[2] = 800.0f;
    cpu->em.at_ck0_timer = 1000;
    cpu->em.at_ck1_timer = 0;
    cpu->em.eva_timer = 1000;
    cpu->em.reflex_delay = 0;
}

TEST_F(States, WeaponCheckPressesShotWhenItsTimerRunsOut) {
    follow_with_weapon_check(cpu, human, 300);
    frame();
    ASSERT_TRUE(cpu->em.state == 2 || cpu->em.state == 5);
    bool shot = false;
    for (s32 i = 0; i < 40 && !shot; i++) shot = (frame() & kEmShot) != 0;
    EXPECT_TRUE(shot);
}

// The follow time running out in the frame the weapon check picks an attack:
// the unit goes back to waiting, the attack is not started.
TEST_F(States, TheEndOfTheFollowTimeEndsAnAttackPickedInItsFrame) {
    for (const s16 follow : {s16(2), s16(1)}) {
        SCOPED_TRACE(follow);
        follow_with_weapon_check(cpu, human, follow);
        frame();
        if (follow == 2) {
            EXPECT_TRUE(cpu->em.state == 2 || cpu->em.state == 5);   // time left: the attack starts
        } else {
            EXPECT_EQ(cpu->em.state, 0);
            EXPECT_EQ(cpu->em.sub_state, 0);
        }
    }
}

}  // namespace
