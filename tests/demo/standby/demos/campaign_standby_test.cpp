// The campaign's stand-by scene from the boot: with mission 10's row asking
// for it, the sortie from the hangar leads into the scene before the battle.
// The scene chooses itself (stage 0, the player's type-2 unit: demo 0), shows
// the loading picture while its models load, runs without faces, and hands
// the unit records back to the mission's battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/one_main.h"
#include "battle/one_work.h"
#include "demo/demo_cmd.h"
#include "demo/demo_work.h"
#include "services/keyboard.h"
#include "tests/common/arcade_fixture.h"
#include "tests/common/golden.h"
#include "tests/demo/standby/runs/standby_fixture.h"
#include "tests/frontend/select/select_script.h"
#include "unit/pl_init.h"
#include "unit/pl_work.h"
#include "world/obj_work.h"
#include "world/work.h"

namespace {

constexpr const char* kName = "\x82\x6a\x82\x64";   // KE, full width

bool in_one() { return Sys->mode == 5; }
bool at(u8 step1, u8 step2, u8 step3) {
    return in_one() && Sys->step1 == step1 && Sys->step2 == step2 && Sys->step3 == step3;
}
using standby::in_standby;
using standby::scene_step;

class CampaignStandby : public StandbyRun {
public:
    void TearDown() override {
        MisnConvTblR[10].standby = 0;
        StandbyRun::TearDown();
    }
    // Faction 0 from the menu to mission 10's sortie (as the campaign flow
    // test), then Start in the scene once its timer is at 400.
    std::vector<AnchoredScript> scripts() {
        std::vector<AnchoredScript> s;
        s.push_back({"menu", [] { return Sys->mode == 1; }, "10 1 start\n"});
        s.push_back({"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; },
                     "0 1 down\n6 1 down\n12 1 cross\n"});
        AnchoredScript team = select_script::team(0, 0);
        team.anchor = [] { return in_one() && select_script::screen_ready(97); };
        s.push_back(team);
        AnchoredScript name = select_script::name(0, kName);
        name.anchor = [] { return in_one() && Sys->step1 == 2 && kb && kb->state == 1 && kb->input_lock == 0; };
        s.push_back(name);
        // START once the start demo has faded in skips it.
        s.push_back({"start scene", [] { return in_one() && Sys->step1 == 3 && Sys->step4 == 1; }, "10 1 start\n"});
        s.push_back({"event 96", [] { return at(6, 4, 2) && OneWork.event_no == 96; },
                     "220 1 cross\n280 1 cross\n340 1 start\n"});
        s.push_back({"map", [] { return at(6, 1, 2); }, "0-39 1 left+r2\n0-19 1 up+r2\n50 1 cross\n"});
        s.push_back({"mission window", [] { return at(6, 3, 2) && OneWork.mwin_ready == 1; }, "10 1 cross\n"});
        s.push_back({"opening panel", [] { return at(7, 1, 0) && OneWork.msg_open; }, "10 1 cross\n"});
        s.push_back({"units", [] { return at(7, 1, 1) && OneWork.choice == 0 && !OneWork.msg_open; },
                     "10 1 cross\n20 1 down\n30 1 cross\n"});
        s.push_back({"loadout", [] { return at(7, 1, 2) && OneWork.hangar_sub == 1; }, "10 1 down\n20 1 cross\n"});
        s.push_back({"sortie", [] { return at(7, 1, 4) && OneWork.hangar_sub == 1; }, "10 1 cross\n"});
        s.push_back(skip_at(250));
        return s;
    }
};

TEST_F(CampaignStandby, MissionTenWithItsStandbyRowPlaysDemoZeroBeforeTheBattle) {
    MisnConvTblR[10].standby = 1;
    int loading_frames = 0, scene_frames = 0;
    bool poisoned = false;
    each_frame = [&] {
        // Before the scene: a demo number that the scene's own choice must replace.
        if (!poisoned && in_one() && Sys->step1 == 8 && Sys->step3 == 1) {
            poisoned = true;
            Sys->demo_no = 5;
        }
        if (in_standby() && Sys->loading_disp) loading_frames++;
        if (scene_step(1, 2)) scene_frames++;
    };
    start(scripts());
    ASSERT_TRUE(run_until([] { return in_one() && Sys->step1 == 8; }, 12000))
        << "step " << int(Sys->step1) << "." << int(Sys->step2) << "." << int(Sys->step3);
    ASSERT_TRUE(run_until(in_standby, 600)) << "progress " << int(Sys2->progress);
    EXPECT_TRUE(poisoned);
    EXPECT_EQ(Sys2->standby_on, 1);
    // The scene's set-up chose the demo: stage 0, team 0, the player's type 2.
    EXPECT_EQ(Sys->stage_no, 0);
    EXPECT_EQ(Sys->demo_no, 0);
    EXPECT_EQ(Sys->demo_type[0], 2);
    EXPECT_EQ(Sys->demo_team[0], 0);
    // The loading picture while the scene's models load.
    ASSERT_TRUE(run_until([] { return in_standby() && Sys->loading_disp == 1; }, 200));
    frame();
    kx_golden_compare(shown(), "demo/standby/demos", "campaign_standby_loading");
    ASSERT_TRUE(run_until([] { return scene_step(1, 2); }, 1500));
    EXPECT_GT(loading_frames, 0);
    // The hangar (model 0, loaded by model set 0) with its light strips, its
    // door (whose strip rises with it) opening on sync byte 0.
    const ObjWork* hangar = standby::set_piece(0x00, 0);
    ASSERT_NE(hangar, nullptr);
    EXPECT_NE(hangar->mdl_sub, 0u);
    const ObjWork* door = standby::set_piece(0x01, 0);
    ASSERT_NE(door, nullptr);
    // The scene actor's vitality is the plain one, not the campaign's row.
    EXPECT_EQ(pl_work(0)->obj.vital_max, PlVitalData[2][0]);
    shot_at_update(120, "demo/standby/demos", "campaign_standby_update120");
    // No faces in the campaign's scene.
    for (ObjWork* w = WorkMoveHead[3]; w; w = w->next) EXPECT_FALSE(w->alive && w->kind == OBJ_EFFECT && w->number == 0x14);
    EXPECT_GT(door->pos[1], 200.0f);   // on its way up
    shot_at_update(300, "demo/standby/demos", "campaign_standby_update300");
    ASSERT_TRUE(run_until([] { return scene_step(1, 3); }, 400));
    EXPECT_GE(scene_frames, 200);
    ASSERT_TRUE(run_until([] { return in_one() && Sys->step1 == 8 && Sys->step3 == 3; }, 400));
    // The battle after it, on the records the scene gave back.
    EXPECT_EQ(pl_work(0)->cfg.unit_type, 2);
    EXPECT_EQ(pl_work(0)->cfg.cpu_pilot, 0);
    EXPECT_EQ(pl_work(1)->cfg.unit_type, 20);
    EXPECT_EQ(pl_work(1)->cfg.partner, 1);
    ASSERT_TRUE(run_until([] { return in_one() && Sys->step1 == 8 && Sys2->progress == 107; }, 2000))
        << "progress " << int(Sys2->progress);
    const int before = updates;
    ASSERT_TRUE(run_until([before, this] { return updates >= before + 60; }, 200));
    EXPECT_EQ(Sys2->progress, 107);
    EXPECT_GT(pl_work(0)->obj.vital, 0);
}

}  // namespace
