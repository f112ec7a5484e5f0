// Every campaign mission of both factions: its set-up at the hangar exit and
// the first minute of its event lists through the real interpreter; and the
// run of one mission to its result for scripts/campaign-table.sh.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/game_clear.h"
#include "battle/stage_work.h"
#include "engine/system_work.h"
#include "opponents/em_kx_set1st.h"
#include "opponents/enemy_model_tbl.h"
#include "tests/frontend/campaign/missions/mission_play.h"
#include "tests/opponents/pilot/opponents_fixture.h"
#include "unit/pl_work.h"
#include "world/work.h"

namespace {

bool list_row(const EmKx1stRow& r) { return r.delay >= 0 && r.delay != 32767 && r.until != -1; }
bool unit_row(const EmKx1stRow& r) { return list_row(r) && r.kind != -1 && r.kind != 127 && r.kind != 126; }
bool zako_row(const EmKx1stRow& r) { return list_row(r) && r.kind == -1; }

bool in_load_list(s32 type, s32 variant, s32 side) {
    for (s32 i = 0; i < 6; i++)
        if (Sys->load_type[i] == type && Sys->load_var[i] == variant && Sys->load_side[i] == side) return true;
    return false;
}

class CampaignEveryMission : public OpponentsTest {
protected:
    void SetUp() override {
        OpponentsTest::SetUp();
        Sys2->game_kind = 2;
        StageWork.stage_centre[0] = StageWork.stage_centre[2] = 968.0f;
        StageWork.stage_centre[3] = 1.0f;
    }
    // What the enemy loader leaves for the mission's four small-enemy types:
    // a bound model entry each (the table test has no disc).
    static void bind_small_enemies() {
        MdlTblEntry* t = EnemyModelTbl();
        for (s32 k = 0; k < kEnemyKinds; k++) t[k].list = 0;
        for (s8 type : EmZkLoadType)
            if (type >= 0 && type < kEnemyKinds) t[type].list = ee_addr(&t[kEnemyKinds]);
    }
    static s32 enemies_on_field(s32 side) {
        s32 n = 0;
        for (s32 i = 0; i < kPlayerWorkCount; i++)
            n += pl_work(i)->obj.alive == 1 && pl_work(i)->cfg.cpu_pilot && pl_work(i)->obj.team == side ? 1 : 0;
        for (ObjWork* w = WorkMoveHead[0]; w; w = w->next) n += w->kind == OBJ_ENEMY && w->team == side ? 1 : 0;
        return n;
    }
};

// The hangar exit of each mission, with a player's unit and a partner of two
// types: every unit its four lists name is in the load list (none of their
// rows is passed over for want of a model) and every small enemy is one of
// the mission's four types; the lists then bring an opponent onto the field
// within the first minute.
TEST_F(CampaignEveryMission, SetUpLoadsWhatItsListsNameAndAnOpponentComesWithinAMinute) {
    s32 missions = 0, unit_rows = 0, zako_rows = 0;
    for (s32 f = 0; f < 2; f++) {
        const s32 n = f ? kMissionsZ : kMissionsR;
        for (s32 m = 0; m < n; m++) {
            SetUp();
            Sys2->game_kind = 2;
            const std::string what = std::string(f ? "Z" : "R") + std::to_string(m);
            mission_play::sortie(f, m);
            const MisnConvRec& r = mission_play::record(f, m);
            ASSERT_EQ(Sys->stage_no, r.stage) << what;
            // The load list: the sortie's two units and the scene's types.
            EXPECT_TRUE(in_load_list(OneWork.unit_list[0].type, 0, f)) << what;
            EXPECT_TRUE(in_load_list(OneWork.unit_list[1].type, 0, f)) << what;
            const Kx1stScene& lists = (f ? Kx1stSetTblZ : Kx1stSetTblR)[r.stage][r.scene];
            for (s32 k = 0; k < 4; k++)
                for (const EmKx1stRow* row = lists[k]; row->delay >= 0 && row->delay != 32767; ++row) {
                    if (unit_row(*row)) {
                        unit_rows++;
                        EXPECT_TRUE(in_load_list(row->b8 & 63, row->b9 >> 4, k & 1))
                            << what << " list " << k << " row " << (row - lists[k]) << " type " << (row->b8 & 63);
                    } else if (zako_row(*row)) {
                        zako_rows++;
                        bool listed = false;
                        for (s8 t : EmZkLoadType) listed |= t == (row->b8 & 15);
                        EXPECT_TRUE(listed) << what << " list " << k << " small enemy " << (row->b8 & 15);
                    }
                }
            // The first minute of the event lists.
            bind_small_enemies();
            const s32 enemy = f ^ 1;
            s32 first = -1;
            for (s32 frame = 0; frame < 3600 && first < 0; frame++) {
                EmKxSet1stMove();
                if (enemies_on_field(enemy) > 0) first = frame;
            }
            EXPECT_GE(first, 0) << what << ": no opponent within the first minute";
            missions++;
        }
    }
    EXPECT_EQ(missions, kMissionsR + kMissionsZ);
    EXPECT_GT(unit_rows, 3 * missions);
    EXPECT_GT(zako_rows, missions);
}

// One mission played to its result (scripts/campaign-table.sh runs it for
// each mission: KX_CAMPAIGN_MISSION=R12, Z0 ...), with one line for the
// table: the result, the deciding condition, the updates and the opponents.
TEST(CampaignTable, DISABLED_PlayOne) {
    const char* e = std::getenv("KX_CAMPAIGN_MISSION");
    ASSERT_NE(e, nullptr) << "set KX_CAMPAIGN_MISSION (R0 to R109, Z0 to Z110)";
    const s32 f = e[0] == 'Z' ? 1 : 0;
    const s32 m = std::atoi(e + 1);
    ASSERT_LT(m, f ? kMissionsZ : kMissionsR);
    const mission_play::Outcome o =
        mission_play::play(f, m, true, mission_play::update_limit(f, m), 0, [](u32) {});
    const char* result = o.outcome == 1 ? "won" : o.outcome == 2 ? "lost" : "undecided";
    std::printf("mission %s%d result %s condition %d updates %u first-opponent %u opponents %d\n", f ? "Z" : "R", m,
                result, o.cond, o.updates, o.first_opponent, o.opponents);
}

}  // namespace
