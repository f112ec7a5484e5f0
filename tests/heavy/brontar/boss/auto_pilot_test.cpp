// The Brontar auto-pilot: it takes over 30.0 outside the free area (not
// 29.9), drives the unit back by pad bits and hands the pad back 45 updates
// after the unit is inside 488.0..1448.0 again (15 after a hit, protected
// 30.0 meanwhile).
#include <cstring>

#include "battle/stage_work.h"
#include "engine/system_work.h"
#include "heavy/brontar/ma_states.h"
#include "tests/heavy/brontar/driver/brontar_fixture.h"

namespace {

class AutoPilot : public BrontarTest {
protected:
    PlWork* u = nullptr;
    void SetUp() override {
        BrontarTest::SetUp();
        flat_floor();
        StageWork.stage_centre[0] = StageWork.stage_centre[2] = 968.0f;
        u = brontar(0x21);
        u->obj.alive = 1;
        u->obj.phase = PHASE_MAIN;
        u->obj.step = 3;
        u->entry_done = 1;
        u->auto_pilot = 0;
        u->mot_l.rate = u->mot_u.rate = 1.0f;
        u->obj.pos[2] = 968.0f;
    }
};

TEST_F(AutoPilot, StartsThirtyOutsideTheFreeArea) {
    struct Case {
        f32 x;
        s8 mode;
    };
    for (const Case c : {Case{488.0f - 29.9f, 0}, Case{488.0f - 30.0f, 1}, Case{1448.0f + 29.9f, 0},
                         Case{1448.0f + 30.0f, 1}, Case{968.0f, 0}}) {
        SCOPED_TRACE(c.x);
        u->auto_pilot = 0;
        u->pad_off = 0;
        u->obj.pos[0] = c.x;
        ma_ck_counter(u);
        EXPECT_EQ(u->auto_pilot, c.mode);
        EXPECT_EQ(u->pad_off, c.mode ? 1 : 0);
    }
}

TEST_F(AutoPilot, DrivesBackByPadBitsAndEndsAfterItsCount) {
    struct Case {
        bool hit;
        s16 count;
    };
    // Kind 0x22 (0x21 and 0x29 take the mechs' auto-pilot).
    u = brontar(0x22);
    u->obj.alive = 1;
    u->obj.phase = PHASE_MAIN;
    u->obj.pos[2] = 968.0f;
    for (const Case c : {Case{false, 45}, Case{true, 15}}) {
        SCOPED_TRACE(c.hit);
        u->obj.pos[0] = 400.0f;
        u->auto_pilot = 1;
        u->auto_step = 0;
        u->obj.hit_result = c.hit ? 1 : 0;
        u->invul_time = 0.0f;
        ma_auto_sub(u);   // the camera, step 1
        EXPECT_EQ(u->auto_step, 1);
        u->obj.hit_result = 0;
        // Outside: the pad word steers (the centre lies at +x: a turn or boost).
        u->pad.held = 0;
        ma_auto_sub(u);
        EXPECT_NE(u->pad.held, 0);
        EXPECT_EQ(u->auto_step, 1);
        // Inside again: the count, then the pad handed back.
        u->obj.pos[0] = 488.0f;
        ma_auto_sub(u);
        EXPECT_EQ(u->auto_step, 2);
        ma_auto_sub(u);
        EXPECT_EQ(u->auto_timer, c.count);
        for (int n = 1; n < c.count; n++) ma_auto_sub(u);
        EXPECT_EQ(u->auto_pilot, c.hit ? 2 : 1);
        EXPECT_FLOAT_EQ(u->invul_time, c.hit ? 30.0f : 0.0f);
        ma_auto_sub(u);
        EXPECT_EQ(u->auto_pilot, 0);
        EXPECT_EQ(u->pad_off, 0);
    }
}

}  // namespace
