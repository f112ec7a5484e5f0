// The shooting stance of type 0x01, swimming of type 0x0c in stage 6's basin,
// the sinking end's two landings, and the damage and death entries.
#include <algorithm>
#include <string>

#include "tests/unit/ground/moves/stage6_fixture.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"

namespace {

constexpr f32 kX = 570.0f, kZ = 1300.0f;
// Deep inside the basin's bottom, away from its sloped sides.
constexpr f32 kBasinX = 1070.0f, kBasinZ = 920.0f;
// Near the bottom's -X side.
constexpr f32 kSwimX = 995.0f;

// `n` updates with `held` written straight into the unit's pad word (the pad
// locked, as the automatic movers write it).
void run_word(StageSix* t, PlWork* u, u16 held, s32 n) {
    u->pad_off = 1;
    for (s32 i = 0; i < n; i++) {
        u->pad.held = held;
        t->run(u, 0, 1, "word");
    }
}

s32 count_lines(const std::string& text) {
    return s32(std::count(g_frame_trace.begin(), g_frame_trace.end(), text));
}

TEST_F(StageSix, TypeOneStanceCrouchesTurnsAndHandsOver) {
    PlWork* u = unit_at(kX, 0.0f, kZ, 0x4000, 0x01);
    u->target_ang_y = 0x8000;   // a quarter turn: 8 steps of 2048
    for (s32 i = 0; i < 3 && u->act != 10; i++) run_word(this, u, kPadStance, 1);
    ASSERT_EQ(u->act, 10);
    // The crouch: 10 frames, the entry frame included, then the stance camera.
    s32 crouch = 1;
    while (u->act_l.action < 2 && crouch < 20) {
        run_word(this, u, kPadStance, 1);
        crouch++;
    }
    EXPECT_EQ(crouch, 10);
    EXPECT_EQ(u->cam_mode, 5);
    // The turn: 2048 a frame; the frame that leaves one step or less to go
    // snaps onto the target's yaw (seven frames for the quarter turn).
    run_word(this, u, kPadStance, 1);
    ASSERT_EQ(u->act_l.action, 4);
    EXPECT_EQ(u->mot_l.motion, 16);
    s32 turns = 0;
    for (s32 i = 0; i < 20 && (u->obj.ang[1] & 0xffff) != 0x8000; i++) {
        const s32 a = u->obj.ang[1];
        run_word(this, u, kPadStance, 1);
        if ((u->obj.ang[1] & 0xffff) != 0x8000) EXPECT_EQ(ang_sub(u->obj.ang[1], a), 2048) << i;
        else EXPECT_EQ(ang_sub(u->obj.ang[1], a), 4096) << i;
        turns++;
    }
    EXPECT_EQ(turns, 7);
    // While the camera stays in mode 5 the stance action does not start, even
    // after motion 16 has ended.
    for (s32 i = 0; i < 100; i++) run_word(this, u, kPadStance, 1);
    EXPECT_EQ(u->act, 10);
    EXPECT_NE(u->mot_l.status, 0);
    // The stance camera has done its move.
    u->cam_mode = 1;
    run_word(this, u, kPadStance, 1);
    EXPECT_EQ(u->act, 11);
    EXPECT_EQ(u->mode_l, 52);   // the type's own stance action
    EXPECT_EQ(u->cam_mode, 8);
    EXPECT_NE(u->act_flags & 0x020, 0u);
    // Released: act 12 stands up and ends in footwork with the lock mode 0.
    u->lock_state = 1;
    run_word(this, u, 0, 1);
    EXPECT_EQ(u->act, 12);
    for (s32 i = 0; i < 30 && u->act == 12; i++) run_word(this, u, 0, 1);
    EXPECT_EQ(u->act, 0);
    EXPECT_EQ(u->lock_state, 0);
    EXPECT_EQ(u->act_flags & 0x020, 0u);
}

TEST_F(StageSix, TypeTwelveSwimsInTheBasinBelowTheSurface) {
    // Near the bottom's -X side, swimming toward +X across it.
    PlWork* u = unit_at(kSwimX, -40.0f, kBasinZ, 0x4000, 0x0c);
    ASSERT_LT(u->obj.pos[1], -30.0f);
    // Off the bottom with jump (a double tap on the ground steps, in water
    // too), then a double tap of the lever in the water.
    run(u, 0, 2, "stand");
    for (s32 i = 0; i < 160 && u->act != 6; i++) run(u, kPadJump, 1, "jump");
    ASSERT_EQ(u->act, 6);
    run(u, kPadUp | kPadJump, 1, "tap");
    run(u, kPadJump, 1, "tap");
    s32 act26 = -1;
    for (s32 i = 0; i < 6 && act26 < 0; i++) {
        run(u, kPadUp | kPadJump, 1, "tap");
        if (u->act == 26) act26 = i;
    }
    ASSERT_GE(act26, 0);
    EXPECT_EQ(u->air_state, 3);
    EXPECT_EQ(u->mot_l.motion, 24);
    // Swim begin with jump held floats up to -28 and no higher; the body is
    // then out of the water, so the swim it plays into ends at once in the
    // sinking act.
    f32 top = -100.0f;
    for (s32 i = 0; i < 160 && u->act == 26; i++) {
        run(u, kPadUp | kPadJump, 1, "begin");
        top = std::max(top, u->obj.pos[1]);
    }
    EXPECT_FLOAT_EQ(top, -28.0f);
    for (s32 i = 0; i < 3 && u->act == 27; i++) run(u, kPadUp | kPadJump, 1, "out");
    EXPECT_EQ(u->act, 28);
    EXPECT_EQ(u->boost_recover_block, 60);

    // From a fall under water: a double tap swims along the bottom.
    u = unit_at(kSwimX, -40.0f, kBasinZ, 0x4000, 0x0c);
    run(u, 0, 2, "stand");
    u->obj.pos[1] = u->obj.old_pos[1] = -37.0f;
    PlSetFallL(u);
    run(u, 0, 1, "fall");
    ASSERT_EQ(u->act, 23);
    run(u, kPadUp, 1, "tap");
    run(u, 0, 1, "tap");
    for (s32 i = 0; i < 6 && u->act != 26; i++) run(u, kPadUp, 1, "tap");
    ASSERT_EQ(u->act, 26);
    for (s32 i = 0; i < 160 && u->act == 26; i++) run(u, kPadUp, 1, "begin");
    ASSERT_EQ(u->act, 27);
    // The swim pays 20 a frame (the refill held off).
    for (s32 i = 0; i < 30; i++) {
        const s32 before = u->boost;
        run(u, kPadUp, 1, "swim");
        ASSERT_EQ(u->act, 27) << i;
        if (before >= 20) {
            EXPECT_EQ(before - u->boost, 20) << i;
        }
    }
    // Jump held: it rises, never above -28 while it swims; the swim ends in
    // the sinking act once the body is out of the water.
    for (s32 i = 0; i < 60 && u->act == 27; i++) {
        run(u, kPadUp | kPadJump, 1, "rise");
        if (u->act == 27) {
            EXPECT_LE(u->obj.pos[1], -28.0f) << i;
        }
    }
    EXPECT_EQ(u->act, 28);
    if (!harness_compare_trace(trace, "stage6_swim", "unit/ground/moves")) GTEST_SKIP() << "trace baseline written";
}

// The sinking end: a touch-down while the 24-frame blend into the sinking
// motion still runs lands under water (motion 25, then footwork); a later
// one lands normally with smoke and the unit's sound 11.
TEST_F(StageSix, TheSinkingEndLandsUnderWaterOnlyWithinItsBlend) {
    {
        PlWork* u = unit_at(kBasinX, -40.0f, kBasinZ, 0x4000, 0x0c);
        u->obj.pos[1] = -39.5f;
        u->act_flags |= 0x008;
        u->air_state = 3;
        PlActSetL(u, 28);
        s32 n = 0;
        while (u->mot_l.motion != 25 && n < 24) run(u, 0, 1, "near"), n++;
        EXPECT_EQ(u->mot_l.motion, 25);
        EXPECT_LT(n, 24);
        EXPECT_EQ(u->air_state, 0);
        for (s32 i = 0; i < 100 && u->act == 28; i++) run(u, 0, 1, "near");
        EXPECT_EQ(u->act, 0);
    }
    {
        g_frame_trace.clear();
        PlWork* u = unit_at(kBasinX, -40.0f, kBasinZ, 0x4000, 0x0c);
        u->obj.pos[1] = -2.0f;
        u->act_flags |= 0x008;
        u->air_state = 3;
        PlActSetL(u, 28);
        s32 n = 0;
        while (u->act == 28 && n < 400) run(u, 0, 1, "far"), n++;
        EXPECT_GE(n, 24);
        EXPECT_EQ(u->act, 8);
        EXPECT_NE(u->mot_l.motion, 25);
        EXPECT_FLOAT_EQ(u->obj.pos[1], -40.0f);
        bool sound11 = false;
        for (const auto& l : g_frame_trace) sound11 |= l.find(" sound 11 ") != std::string::npos;
        EXPECT_TRUE(sound11);
    }
}

// The type's damage-init hook runs once per entry, before the reaction or
// the destruction sequence.
TEST_F(StageSix, DamageAndDeathEntriesRunTheHookOnce) {
    for (s32 act : {48, 49}) {
        SCOPED_TRACE(act);
        g_frame_trace.clear();
        // Type 0x14's hook logs each run (with the type trace on) and puts
        // the blade in hand when the gun is not.
        PlWork* u = unit_at(kX, 0.0f, kZ, 0x4000, 0x14);
        u->foot_se_ok = 1;
        u->weapon_in_hand = 0;
        u->weapon_set = 0;
        u->glow_state = 0;
        pl_type_trace_on = true;
        ASSERT_TRUE(PlActSetL(u, act));
        EXPECT_EQ(u->mode_l, act == 48 ? 46 : 47);
        for (s32 i = 0; i < 5 && u->mode_l == (act == 48 ? 46 : 47); i++) run(u, 0, 1, "hit");
        pl_type_trace_on = false;
        EXPECT_EQ(count_lines("pl14 damage slot 0 blade 1"), 1);
        EXPECT_EQ(u->weapon_set, 1);
        EXPECT_EQ(u->glow_state, 1);
        EXPECT_EQ(u->foot_se_ok, 0);
    }
}

}  // namespace
