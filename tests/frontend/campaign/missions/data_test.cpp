// The campaign's mission tables against the map and the placement data.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "battle/one_avail.h"
#include "battle/one_work.h"
#include "opponents/em_kx_set1st.h"

namespace {

// Checks each faction's mission table against the stage scenes and the map points. Every mission
// must name a valid scene that no other mission of its faction uses, and the scene counts must add
// up to the number of missions; together these mean that no scene is left without a mission. The
// map points are then compared with the stages of the missions they list.
TEST(CampaignData, EveryMissionHasItsOwnSceneOnAStageOfItsPointsTerrain) {
    for (int f = 0; f < 2; f++) {
        const MisnConvRec* t = f ? MisnConvTblZ : MisnConvTblR;
        const int n = f ? kMissionsZ : kMissionsR;
        std::set<std::pair<int, int>> scenes;
        for (int m = 0; m < n; m++) {
            ASSERT_LT(t[m].stage, kKx1stStages) << f << " " << m;
            ASSERT_LT(t[m].scene, Kx1stSceneCount[f][t[m].stage]) << f << " " << m;
            EXPECT_TRUE(scenes.insert({t[m].stage, t[m].scene}).second) << f << " " << m;
            EXPECT_LT(t[m].speaker_set, kPilotTypeRows);
            EXPECT_EQ(t[m].target_show, 127);
        }
        int total = 0;
        for (int s = 0; s < kKx1stStages; s++) total += Kx1stSceneCount[f][s];
        EXPECT_EQ(total, n);
        // A point fought on terrain 1 lists missions of stages 9 to 17 only.
        const s16 (*points)[kPointMissions] = f ? ostrum_mission_tbl : auren_mission_tbl;
        for (int p = 0; p < kMapPoints; p++)
            for (int k = 0; k < kPointMissions; k++) {
                const int m = points[p][k];
                if (m == 255 || m >= n) continue;
                // Compared as an equality, so it holds both ways: a point of another terrain may
                // not list a mission of stages 9 to 17 either.
                const bool t1 = t[m].stage >= 9 && t[m].stage <= 17;
                EXPECT_EQ(t1, stage_pos_tbl[p][6] == 1) << "faction " << f << " point " << p << " mission " << m;
            }
    }
    // The two missions with full event lists.
    EXPECT_EQ(MisnConvTblR[10].stage, 0);
    EXPECT_EQ(MisnConvTblR[20].stage, 1);
}

}  // namespace
