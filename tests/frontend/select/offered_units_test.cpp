// Every unit the unit select offers can fight: each entry of the list,
// decided on the screen with each of its weapon sets, stores a unit type and
// variant whose unit pack, model and motion file the battle's loaders load
// and bind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "frontend/select.h"
#include "frontend/select_work.h"
#include "heavy/heavy_model_tbl.h"
#include "services/load_tables.h"
#include "services/pad.h"
#include "services/unit_loaders.h"
#include "services/unit_model.h"
#include "tests/services/loaders/loader_fixture.h"
#include "tests/frontend/select/select_pad.h"
#include "unit/unit_model_tbl.h"
#include "world/work.h"

namespace {

struct Choice {
    int entry, weapon;
    s8 type, variant;
};

class OfferedUnits : public LoaderTest {
protected:
    // Pad 0 on `side` decides entry e as its unit k with weapon set `weapon`.
    static Choice decide(int e, int k, int side, int weapon) {
        using namespace select_pad;
        fresh();
        for (s8& v : Sys2->pl_variant) v = -1;
        SelectWorkRec* w = SelectWork();
        w->step[0][0] = s8(1 + k);
        w->unit_index[0] = s8(k);
        w->unit_mask[0] = select_unit_mask(k, side);
        w->unit_cursor[0][k] = s8(e);
        unit_screen(side);
        press(SW_CROSS);
        if (mobile_type_tbl[e].weapons > 0) {
            frames(32);
            for (int i = 0; i < weapon; i++) press(SW_DOWN);
            press(SW_CROSS);
        }
        return {e, weapon, Sys2->pl_unit[k], Sys2->pl_variant[k]};
    }
};

TEST_F(OfferedUnits, EveryEntryLoadsItsPackModelAndMotions) {
    // The choices the screen stores, over every entry a side offers for either unit.
    std::vector<Choice> choices;
    for (int e = 0; e < kMobileEntries; e++) {
        int k = -1, side = -1;
        for (int kk = 0; kk < 2 && k < 0; kk++)
            for (int s = 0; s < 2 && k < 0; s++)
                if (select_unit_mask(kk, s) >> e & 1) k = kk, side = s;
        ASSERT_GE(k, 0) << "entry " << e << " is offered nowhere";
        for (int weapon = 0; weapon <= mobile_type_tbl[e].weapons; weapon++) {
            const Choice c = decide(e, k, side, weapon);
            ASSERT_EQ(c.type, mobile_type_tbl[e].type) << "entry " << e;
            choices.push_back(c);
        }
    }
    ASSERT_GE(choices.size(), std::size_t(kMobileEntries));

    for (const Choice& c : choices) {
        SCOPED_TRACE("entry " + std::to_string(c.entry) + " weapon set " + std::to_string(c.weapon) + ": type " +
                     std::to_string(c.type) + " variant " + std::to_string(c.variant));
        ASSERT_GE(c.variant, 0);
        for (int team = 0; team < 2; team++) {
            SetUp();
            Sys->space_stage = 0;
            for (int i = 0; i < 6; i++) {
                Sys->load_type[i] = i == 0 ? c.type : s8(-1);
                Sys->load_var[i] = i == 0 ? c.variant : s8(0);
                Sys->load_side[i] = s8(team);
            }
            Game_Player_load();
            Game_Player_Motion_load();
            ASSERT_TRUE(run_queue());
            Game_Player_Set();
            const PlMdlRecord& r = PlMdlTbl()[0];
            EXPECT_EQ(r.flags & PLMDL_LOADED, PLMDL_LOADED) << "team " << team;
            if (unit_is_mech(c.type)) {
                EXPECT_NE(KxMdlTbl_adrs[team][c.type][c.variant], 0u) << "team " << team;
                EXPECT_NE(PlayerModelTbl[team][c.type][c.variant].list, 0u) << "team " << team;
                const MotionRecord& m = PlayerMotionTbl[c.type][c.variant];
                EXPECT_NE(m.data, 0u) << "team " << team;
            } else {
                EXPECT_NE(MaMdlTbl_adrs[team][c.type - kBrontarFirst], 0u) << "team " << team;
                if (kBrontarMotionFile[c.type - kBrontarFirst]) {
                    EXPECT_NE(BrontarMotionTbl()[c.type - kBrontarFirst].data, 0u) << "team " << team;
                }
            }
        }
    }
}

}  // namespace
