// The ending's drifting ship (family-12 type 0x00) in its last step steers
// its second velocity towards its far target by at most 14 a update; a turn
// wanted beyond that, to either side, is taken as a turn of -14 (kept as the
// ship's table gives it), and the heading never drops below -0x4000.
#include <gtest/gtest.h>

#include <cstdlib>

#include "demo/end_roll.h"
#include "demo/sort06.h"
#include "engine/gmath.h"
#include "tests/common/startup_fixture.h"
#include "world/work.h"

namespace {

class EndingShip : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        N_InitMatrix();
        WorkInitAll();
    }
};

TEST_F(EndingShip, ATurnBeyondFourteenIsTakenAsMinusFourteen) {
    const f32 target[2] = {-545.0f, -3622.0f};
    // The second velocity's direction off the line to the target by a small
    // and a large angle, to either side.
    struct Case {
        f32 off_x, off_z;
        s32 heading;
    } const cases[] = {{5.0f, 0.0f, 0}, {-5.0f, 0.0f, 0}, {900.0f, 0.0f, 0}, {-900.0f, 0.0f, 0},
                       {-900.0f, 0.0f, -0x4000 + 5}};
    int beyond = 0, within = 0, beyond_left = 0;
    for (const Case& c : cases) {
        ObjWork* w = Sort06Set(nullptr, kSort06List, 0x00, 0);
        ASSERT_NE(w, nullptr);
        w->phase = 1;   // past its set-up (the ending pack's model is not needed here)
        w->step = 4;
        w->pos[0] = w->pos[2] = 0.0f;
        w->vec2[0] = target[0] + c.off_x;
        w->vec2[2] = target[1] + c.off_z;
        sort06_work(w).skip = c.heading;
        const s32 wanted = s16(gArcTan2(target[0], target[1]) - gArcTan2(w->vec2[0], w->vec2[2]));
        ASSERT_NE(wanted, 0);
        Sort06Move(w);
        const s32 turned = sort06_work(w).skip - c.heading;
        SCOPED_TRACE(wanted);
        if (std::abs(wanted) > 14) {
            beyond++;
            beyond_left += wanted > 0;
            EXPECT_EQ(sort06_work(w).skip, std::max(c.heading - 14, -0x4000));
        } else {
            within++;
            EXPECT_EQ(turned, wanted);
        }
        PshWork(w);
    }
    EXPECT_EQ(beyond, 3);
    // Beyond on both sides.
    EXPECT_GT(beyond_left, 0);
    EXPECT_LT(beyond_left, beyond);
    EXPECT_EQ(within, 2);
}

}  // namespace
