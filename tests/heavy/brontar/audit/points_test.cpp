// A side's entrance points: every life of a flier (kinds that draw a new
// point on each life) takes its side's next point in the drawn order, and
// after the fifth the order starts again; the points of side 1 are its own.
#include "engine/system_work.h"
#include "heavy/brontar/ma_states.h"
#include "tests/heavy/brontar/driver/brontar_fixture.h"
#include "unit/pl_appear.h"

namespace {

class Points : public BrontarTest {};

TEST_F(Points, FiveLivesTakeTheDrawnPointsInOrderThenAgain) {
    Sys->stage_no = 0;
    Sys2->game_kind = 1;
    const u8 order[2][kAppOrders] = {{3, 0, 4, 1, 2}, {2, 4, 0, 3, 1}};
    for (u8 team = 0; team < 2; team++) {
        SCOPED_TRACE(int(team));
        for (int i = 0; i < kAppOrders; i++) AppRndPos[team][i] = order[team][i];
        AppRndPosPtr[team] = 0;
        PlWork* u = brontar(0x20);
        u->cfg.team = team;
        u->cfg.cpu_pilot = 0;
        u->first_app_done = 0;
        for (int life = 0; life < 2 * kAppOrders; life++) {
            SCOPED_TRACE(life);
            ma_appear_init(u);
            // Side t's five points are entries 5t to 5t + 4 of the stage's list.
            const PlAppParmRec& want = PlAppParm[0][5 * team + order[team][life % kAppOrders]];
            EXPECT_FLOAT_EQ(u->obj.pos[0], want.pos[0]);
            EXPECT_FLOAT_EQ(u->obj.pos[2], want.pos[2]);
            EXPECT_EQ(u->cfg.app_mode, want.kind);
            EXPECT_EQ(u->first_app_done, 1);
        }
    }
}

}  // namespace
