// The campaign's battle steps on their own: the booking after the battle end
// (sorties held at 999, the last missions of each faction, a pause-menu
// quit) and the stand-by copies before a mission.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/game_setup.h"
#include "battle/one_avail.h"
#include "battle/one_kx.h"
#include "battle/one_main.h"
#include "battle/one_work.h"
#include "engine/fade.h"
#include "engine/system_work.h"
#include "tests/common/startup_fixture.h"
#include "unit/pl_work.h"

namespace {

// Runs single steps of the campaign by hand: a test writes the campaign work, a unit's battle work
// and the Sys step numbers, calls the step function itself, then reads back what it booked or
// copied. The first test calls One_gclear until it moves Sys->step1 on; the second calls One_game
// once for each standby value. This state is global, so the fixture clears the campaign work
// before each test and the cases inside a test write their own values again.
struct OneWork& ow() { return OneWork; }

class OneSteps : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        std::memset(&OneWork, 0, sizeof OneWork);
        Sys2->local_slot = 0;
        Sys2->game_kind = 2;
        Sys->mode = 5;
    }
    // The battle end's last step: its fade-out, then the step's booking.
    void booked(s8 faction, s16 mission, s8 result, s16 sorties, bool retire) {
        std::memset(&OneWork, 0, sizeof OneWork);
        ow().faction = faction;
        kx_data_set(&OneWork);
        ow().mission_no = mission;
        ow().sorties = sorties;
        ow().points = 500;
        ow().win_points = 100;
        ow().loss_points = 40;
        // List entry 0 carries the pilot mark and battle slot 0 holds the matching live,
        // human-flown unit; the booking takes that entry's new vital from the 200 set below.
        ow().unit_list[0].pilot_sel = 1;
        PlWork* p = pl_work(0);
        p->obj.alive = 1;
        p->obj.kind = 0;
        p->cfg.cpu_pilot = 0;
        p->obj.vital = 200;
        Sys->result = result;
        Sys2->retire = retire ? 1 : 0;
        Sys->step1 = 9;
        Sys->step2 = Sys->step3 = 0;
        Sys->step4 = 1;
        Sys->step5 = 9;
        Sys->freeze = 2;   // the battle end holds the world
        FadeInit(1, 8);
        // Stops as soon as step1 leaves 9, so the step isn't called again after handing over. If
        // it never leaves, the loop gives up after 40 calls and the caller's step1 check fails.
        for (int f = 0; f < 40 && Sys->step1 == 9; f++) One_gclear();
    }
};

TEST_F(OneSteps, BookingAfterTheBattle) {
    struct Case {
        const char* what;
        s8 faction;
        s16 mission;
        s8 result;
        s16 sorties;
        bool retire;
        u8 next;
        s16 sorties_after, points_after;
        u32 battles;
        bool closed;
    };
    // The result names the winning side, not the player's success: 1 is a win for faction 0 and 2
    // a win for faction 1, so the same 2 closes faction 1's mission and counts as a loss for
    // faction 0. From 500 points a win gives 500 + 100 = 600, a loss 500 - 40 = 460.
    const Case cases[] = {
        {"faction 0 wins its last mission", 0, 75, 1, 40, false, 10, 41, 600, 1, true},
        {"mission 75 is not faction 1's last", 1, 75, 2, 40, false, 5, 41, 600, 1, true},
        {"faction 1 wins its last mission", 1, 92, 2, 40, false, 10, 41, 600, 1, true},
        {"losing the last mission", 0, 75, 2, 40, false, 5, 41, 460, 1, false},
        {"sorties held at 999", 0, 10, 1, 999, false, 5, 999, 600, 1, true},
        {"a quit: no sortie, no statistics, no closing", 0, 10, 2, 40, true, 5, 40, 460, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        booked(c.faction, c.mission, c.result, c.sorties, c.retire);
        EXPECT_EQ(Sys->step1, c.next);
        EXPECT_EQ(ow().sorties, c.sorties_after);
        EXPECT_EQ(ow().points, c.points_after);
        EXPECT_EQ(ow().battles, c.battles);
        EXPECT_EQ(one_bit(ow().misn_closed, c.mission), c.closed);
        EXPECT_EQ(ow().last_result, c.result);
        EXPECT_EQ(ow().new_marks, 0u);
        // The damage applies whether or not the player quit.
        const s32 type = ow().unit_list[0].type;
        // The vital left is cut to a whole number after the type's share is taken off: a share of
        // 0.25 would turn 200 into 150.
        EXPECT_EQ(ow().unit_list[0].vital, s32(200.0f - 200.0f * vital_down_tbl[type]));
        if (c.next == 10) {
            EXPECT_GT(ow().final_score, 0u);
            EXPECT_EQ(Sys->step4, 0);
        }
    }
}

TEST_F(OneSteps, StandbyCopiesBeforeTheMission) {
    for (s16 standby : {s16(0), s16(1)}) {
        SCOPED_TRACE(standby);
        std::memset(StorePlWork, 0, sizeof StorePlWork);
        ow().faction = 0;
        ow().mission_no = 20;
        // The mission table is global, so the flag is switched on for this one call and set to 0
        // right after it, before the checks; left on, it would reach later tests.
        MisnConvTblR[20].standby = standby;
        PlWork* u = pl_work(1);
        u->obj.alive = 1;
        u->cfg.unit_type = 20;
        u->cfg.cpu_pilot = 1;
        u->cfg.partner = 1;
        u->cfg.pilot_grade = 3;
        u->obj.vital_max = 420;
        u->obj.vital = 300;
        u->em.level_offset = 22;
        Sys->step1 = 8;
        Sys->step3 = 0;
        One_game();
        MisnConvTblR[20].standby = 0;
        EXPECT_EQ(Sys->step3, standby ? 1 : 3);
        EXPECT_EQ(Sys2->standby_on, standby);
        // Battle slot 1 lands in record 1, gathered from the unit's obj, cfg and em parts. Without
        // standby the record must keep the zeros written at the top of the pass.
        const StorePlRec& r = StorePlWork[1];
        EXPECT_EQ(r.live, standby ? 1 : 0);
        EXPECT_EQ(r.unit_type, standby ? 20 : 0);
        EXPECT_EQ(r.partner, standby ? 1 : 0);
        EXPECT_EQ(r.pilot_grade, standby ? 3 : 0);
        EXPECT_EQ(r.vital, standby ? 300 : 0);
        EXPECT_EQ(r.vital_max, standby ? 420 : 0);
        EXPECT_EQ(r.level_offset, standby ? 22 : 0);
    }
}

}  // namespace
