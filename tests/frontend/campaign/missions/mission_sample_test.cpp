// A sample of campaign missions played headless from the hangar exit to
// their results through the real battle body (tests/frontend/campaign/missions/mission_play.h):
// both factions, every stage kind (ground, space, the sky stages of terrain
// 1) and every kind of clear condition the missions use, each won by its own
// condition; and one lost, by its own lose condition, with the player's unit
// holding its fire. The golden trace keeps, per update, the event lists'
// rows, the counts the conditions read and the result, and what the rows and
// the shots did.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/frontend/campaign/missions/mission_play.h"
#include "tests/frontend/campaign/missions/campaign_sortie.h"

namespace {

struct Sample {
    const char* name;
    s8 faction;
    s16 mission;
    bool fire;
    s8 outcome;      // 1 won, 2 lost
    s8 cond;         // the deciding condition (0 to 4 win slots, 8 to 12 lose slots)
    const char* stage_kind;
};

const char* stage_kind(s32 stage) {
    return stage >= 12 && stage <= 16 ? "space" : stage >= 9 && stage <= 17 ? "sky" : "ground";
}

// Per update: the row of each list, the counts, gauges, needs and result.
void state_line(u32) {
    const MisnConvRec& m = mission_play::record(OneWork.faction, OneWork.mission_no);
    const Kx1stScene& lists = (OneWork.faction ? Kx1stSetTblZ : Kx1stSetTblR)[m.stage][m.scene];
    s32 row[4];
    for (s32 k = 0; k < 4; k++) row[k] = s32(EmKxSet1stPtr[k] - lists[k]);
    KX_TRACE("  mission rows %d %d %d %d cpu %d/%d extra %d/%d zako %d/%d gauge %d/%d defeated %d/%d escaped %d/%d "
             "time %d result %d",
             row[0], row[1], row[2], row[3], Sys->cpu_alive[0], Sys->cpu_alive[1], Sys2->extra_alive[0],
             Sys2->extra_alive[1], Sys->zako_alive[0], Sys->zako_alive[1], Sys->gauge[0].gauge_now,
             Sys->gauge[1].gauge_now, OneWork.target_defeated[0], OneWork.target_defeated[1],
             OneWork.target_escaped[0], OneWork.target_escaped[1], Sys->time_frames, Sys->result);
}

class MissionSample : public ::testing::TestWithParam<Sample> {};

TEST_P(MissionSample, PlayedToItsResult) {
    const Sample s = GetParam();
    const MisnConvRec& r = mission_play::record(s.faction, s.mission);
    ASSERT_STREQ(stage_kind(r.stage), s.stage_kind);
    const u32 mask = mission_play::mask_of(s.faction, s.mission);
    // The deciding condition is one of the mission's own.
    ASSERT_TRUE(mask & (1u << s.cond)) << "mask " << std::hex << mask;
    const u32 limit = mission_play::update_limit(s.faction, s.mission);
    std::vector<std::string> trace;
    const mission_play::Outcome o = mission_play::play(s.faction, s.mission, s.fire, limit, 2, state_line, &trace);
    const s32 own = s.faction, enemy = s.faction ^ 1;
    EXPECT_EQ(o.outcome, s.outcome);
    EXPECT_EQ(o.cond, s.cond);
    EXPECT_EQ(o.result, s.outcome == 1 ? 1 << own : 1 << enemy);
    EXPECT_GT(o.decided_at, 0u);
    EXPECT_LT(o.decided_at, limit);
    EXPECT_GT(o.first_opponent, 0u);
    EXPECT_LE(o.first_opponent, 3600u);
    // What the deciding condition read.
    switch (s.cond) {
        case 0: EXPECT_LE(Sys->gauge[enemy].gauge_now, 0); break;
        case 1: EXPECT_GE(OneWork.target_defeated[enemy], r.defeat_need[enemy]); break;
        case 2: EXPECT_GE(OneWork.target_escaped[own], r.escape_need[own]); break;
        case 4:
        case 12: EXPECT_EQ(Sys->time_frames, 0); break;
        case 11: EXPECT_GE(OneWork.target_escaped[enemy], r.escape_need[enemy]); break;
        default: break;
    }
    // A clock that does not decide the mission stands still.
    if (!(mask & 0x1010)) {
        EXPECT_EQ(Sys->time_frames, s32(r.time_limit) * 60) << "the clock ran";
    }
    std::printf("%s: decided at update %u by condition %d, %d opponents\n", s.name, o.decided_at, o.cond,
                o.opponents);
    const std::vector<std::string> kept = campaign_test::mission_trace(
        trace, {"mission rows", "kx1st", "EmKxSet1stInit", "mission shot", "pl_erase", "OneFaceSet"});
    if (!harness_compare_trace(kept, s.name, "frontend/campaign/missions")) GTEST_SKIP() << "baseline written";
}

INSTANTIATE_TEST_SUITE_P(
    Missions, MissionSample,
    ::testing::Values(
        // Side R, ground: the enemy gauge emptied.
        Sample{"sample_r0_gauge", 0, 0, true, 1, 0, "ground"},
        // Side R, ground: held out to the end of the clock.
        Sample{"sample_r2_hold", 0, 2, true, 1, 4, "ground"},
        // Side R, space: an own unit kept alive while the gauge empties.
        Sample{"sample_r84_protect", 0, 84, true, 1, 0, "space"},
        // Side R, sky: the marked leader destroyed before it could withdraw.
        Sample{"sample_r91_drive_off", 0, 91, true, 1, 1, "sky"},
        // Side Z, space: the marked targets, a Brontar among them, destroyed.
        Sample{"sample_z84_targets", 1, 84, true, 1, 1, "space"},
        // Side Z, sky: two own units seen out of the area.
        Sample{"sample_z90_escort", 1, 90, true, 1, 2, "sky"},
        // Side Z, space: the runners destroyed before one got away.
        Sample{"sample_z86_stop", 1, 86, true, 1, 1, "space"},
        // Side R, ground, the player holding fire: the marked runner escapes
        // and the mission is lost.
        Sample{"sample_r8_lost", 0, 8, false, 2, 11, "ground"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
