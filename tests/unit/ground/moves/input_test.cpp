// The unit's input of the frame: the pad word through the key configuration,
// the command word's requests, chords and lever windows, and the lever angles.
#include "services/keyconf.h"
#include "services/pad.h"
#include "tests/unit/frame/frame_fixture.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_input.h"

namespace {

class Input : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        CS_ConfDefault(2);
        u = mech(0);
    }
    // One frame with the slot's pad holding `raw` (program button bits).
    u32 frame(u16 raw) {
        u->pad.prev = u->pad.held;
        Tsw[0].held = raw;
        PlSwSet(u);
        PlCmdCheck(u);
        return u->cmd;
    }
    PlWork* u = nullptr;
};

TEST_F(Input, KeyConfigurationBuildsThePadWord) {
    struct Case {
        u16 raw, word;
    } cases[] = {
        {SW_SQUARE, kPadShot},           {SW_TRIANGLE, kPadMelee},        {SW_L1, kPadDisp},
        {SW_CROSS, kPadJump},            {SW_CIRCLE, kPadStance},         {SW_R1, kPadShot | kPadMelee},
        {SW_L2, kPadShot | kPadJump},    {SW_R2, kPadMelee | kPadJump},   {SW_SELECT, 0},
        {u16(SW_UP | SW_START), u16(kPadUp | kPadStart)},
    };
    for (const Case& c : cases) {
        frame(0);
        frame(c.raw);
        EXPECT_EQ(u->pad.held, c.word) << std::hex << c.raw;
        EXPECT_EQ(u->pad.press, c.word) << std::hex << c.raw;
    }
}

TEST_F(Input, SinglePressesReachTheCommandAFrameLateChordsAtOnce) {
    // Melee alone: bit 0 one frame after the press, never bit 2.
    EXPECT_EQ(frame(SW_TRIANGLE) & 0x3f, 0u);
    EXPECT_EQ(frame(SW_TRIANGLE) & 0x3f, kCmdMelee);
    EXPECT_EQ(frame(0) & 0x3f, 0u);
    // Shot and melee together: bit 2 this frame and the next, 0 and 1 only in the next.
    EXPECT_EQ(frame(SW_SQUARE | SW_TRIANGLE) & 0x3f, kCmdSub);
    EXPECT_EQ(frame(SW_SQUARE | SW_TRIANGLE) & 0x3f, kCmdSub | kCmdMelee | kCmdShot);
    EXPECT_EQ(frame(0) & 0x3f, 0u);
    // A chord whose buttons came a frame apart is still a chord.
    frame(SW_SQUARE);
    EXPECT_TRUE(frame(SW_SQUARE | SW_TRIANGLE) & kCmdSub);
    // Held bits follow the pad every frame.
    EXPECT_EQ(frame(SW_SQUARE | SW_TRIANGLE) & 0x3f00, 0x700u);
    EXPECT_EQ(frame(SW_CROSS) & 0x3f00, 0x2000u);
    // Jump: bit 5 in the frame of the press only.
    frame(0);
    EXPECT_TRUE(frame(SW_CROSS) & kCmdJump);
    EXPECT_FALSE(frame(SW_CROSS) & kCmdJump);
}

TEST_F(Input, DoubleTapLivesNineteenFramesTapAfterReleaseOne) {
    frame(SW_LEFT);
    frame(0);
    EXPECT_EQ(frame(SW_LEFT) & kCmdDblTap, 0x2u << 20);
    EXPECT_EQ(u->cmd & kCmdTapAfterRel, 0x2u << 28);   // within the release record too
    s32 frames_set = 1;
    for (s32 i = 0; i < 40 && (frame(SW_LEFT) & kCmdDblTap); i++) frames_set++;
    EXPECT_EQ(frames_set, 19);
    // Tap after release: one frame only.
    frame(0);
    EXPECT_TRUE(frame(SW_LEFT) & kCmdTapAfterRel);
    EXPECT_FALSE(frame(SW_LEFT) & kCmdTapAfterRel);
    // A second press after the first-press record ran out is no double tap.
    frame(0);
    for (s32 i = 0; i < 20; i++) frame(0);
    frame(SW_UP);
    for (s32 i = 0; i < 14; i++) frame(SW_UP);
    frame(0);
    EXPECT_EQ(frame(SW_UP) & kCmdDblTap, 0u);
}

TEST_F(Input, LockedPadPassesOnlyTheDisplaySwitch) {
    u->pad_off = 1;
    u->pad.held = kPadJump;   // written by the AI
    frame(SW_SQUARE | SW_L1 | SW_UP | SW_START);
    EXPECT_EQ(u->pad.held, kPadJump | kPadDisp);
    EXPECT_EQ(u->disp_button, 1);
    // A CPU pilot's word never takes the human's button.
    u->cfg.cpu_pilot = 1;
    u->pad.held = kPadJump;
    frame(SW_L1);
    EXPECT_EQ(u->pad.held, kPadJump);
    // A dying unit keeps only the display switch.
    u->pad_off = 0;
    u->cfg.cpu_pilot = 0;
    u->obj.phase = PHASE_DIE;
    frame(SW_SQUARE | SW_L1 | SW_START | SW_UP);
    EXPECT_EQ(u->pad.held, kPadDisp);
}

TEST_F(Input, JumpWindowTwentyFrames) {
    for (s32 early : {15, 19, 20, 21}) {
        u = mech(0);
        u->jump_buf = 0;
        frame(0);
        frame(SW_CROSS);
        u->jump_block = 1;   // busy
        for (s32 i = 0; i < early; i++) {
            frame(SW_CROSS);
            EXPECT_EQ(Ckpl_ToJump(u), 0);
        }
        u->jump_block = 0;
        EXPECT_EQ(Ckpl_ToJump(u), early < 20 ? 1 : 0) << early;
    }
}

TEST_F(Input, LeverAngles) {
    u->cam_yaw = 0x1000;
    u->obj.ang[1] = 0x3000;
    // Left: a quarter turn from the camera's forward.
    EXPECT_EQ(PlCalcLeverDir(u, kPadLeft), 1);
    EXPECT_EQ(u->lever_ang, 0x4000);
    EXPECT_EQ(u->target_dir, 0x2000);
    EXPECT_EQ(u->target_octant, 0x2000);
    // Down and right: 0xa000 + 0x1000 - 0x3000 = 0x8000, the signed range's top.
    EXPECT_EQ(PlCalcLeverDir(u, kPadDown | kPadRight), 1);
    EXPECT_EQ(u->target_dir, 0x8000);
    EXPECT_EQ(PlCalcLeverDir(u, kPadRight), 1);
    EXPECT_EQ(u->target_dir, -0x6000);
    EXPECT_EQ(u->target_octant, 0xa000);
    // Neutral and contradictory levers zero the angles.
    for (u16 b : {u16(0), u16(kPadLeft | kPadRight), u16(kPadUp | kPadDown)}) {
        u->lever_ang = u->target_dir = u->target_octant = 7;
        EXPECT_EQ(PlCalcLeverDir(u, b), 0);
        EXPECT_EQ(u->lever_ang | u->target_dir | u->target_octant, 0);
        s32 out = 7;
        EXPECT_EQ(PlCalcLeverDir2(u, b, &out), 0);
        EXPECT_EQ(out, 0);
    }
    s32 out = 0;
    EXPECT_EQ(PlCalcLeverDir2(u, kPadRight, &out), 1);
    EXPECT_EQ(out, (0x1000 + 0xc000 - 0x3000) & 0xffff);
}

}  // namespace
