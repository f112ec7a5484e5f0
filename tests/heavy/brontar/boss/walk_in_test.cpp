// Entrance type 4, the walk-in: boost pressed until the flight holds, then
// boost and lever ahead until the unit is inside 508.0..1428.0, then 30
// updates of wait before the entrance ends.
#include "battle/stage_work.h"
#include "heavy/brontar/ma_states.h"
#include "tests/heavy/brontar/driver/brontar_fixture.h"

namespace {

constexpr u16 kBoost = 0x80, kFwd = 0x2000;

class WalkIn : public BrontarTest {};

TEST_F(WalkIn, BoostsAheadUntilInsideThenWaits30) {
    flat_floor();
    StageWork.stage_centre[0] = StageWork.stage_centre[2] = 968.0f;
    for (u8 type : {0x20, 0x22, 0x25}) {
        SCOPED_TRACE(int(type));
        PlWork* u = brontar(type);
        u->obj.alive = 1;
        u->cfg.app_mode = 4;
        u->entry_done = 0;
        u->app_step = 0;
        u->obj.pos[0] = 300.0f;
        u->obj.pos[2] = 968.0f;
        u->obj.ang[1] = 0x4000;   // facing +x, toward the centre
        u->act_flags &= ~0x40;    // not flying yet
        ma_appear_sub(u);
        EXPECT_EQ(u->app_step, 1);
        EXPECT_EQ(u->pad.held & kBoost, kBoost);
        ma_appear_sub(u);   // not flying yet: back to step 0
        EXPECT_EQ(u->app_step, 0);
        ma_appear_sub(u);
        u->act_flags |= 0x40;
        ma_appear_sub(u);
        EXPECT_EQ(u->app_step, 2);
        for (f32 x : {300.0f, 507.9f}) {
            u->obj.pos[0] = x;
            ma_appear_sub(u);
            EXPECT_EQ(u->app_step, 2) << x;
            EXPECT_EQ(u->pad.held & (kBoost | kFwd), kBoost | kFwd) << x;
        }
        u->obj.pos[0] = 508.0f;
        ma_appear_sub(u);
        EXPECT_EQ(u->app_step, 3);
        EXPECT_EQ(u->app_timer, 30);
        for (int n = 0; n < 29; n++) ma_appear_sub(u);
        EXPECT_EQ(u->entry_done, 0);
        ma_appear_sub(u);
        EXPECT_EQ(u->entry_done, 1);
        EXPECT_EQ(u->cfg.app_mode, 4);
    }
}

}  // namespace
