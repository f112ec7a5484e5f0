// The stand-by scene in an arcade game from the boot: pad 1 on side 0 picks
// course 2 (stage 3) and type 0x11, so the briefing chooses demo 3 and the
// scene plays before the first battle with the pilot and operator faces
// speaking, then hands the unit slots back to the battle set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/game_setup.h"
#include "demo/sby_face.h"
#include "demo/standby.h"
#include "engine/system_work.h"
#include "frontend/select_work.h"
#include "tests/common/arcade_fixture.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/demo/standby/runs/standby_fixture.h"
#include "tests/frontend/select/select_script.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_work.h"
#include "world/obj_work.h"
#include "world/work.h"

namespace {

namespace ss = select_script;
using standby::scene_step;

// Side 0, course 2, the name TESKO (face 1), unit 0 type 0x11 (two entries
// left of the side's first), unit 1 the side's first entry.
std::vector<AnchoredScript> course_two() {
    return StandbyRun::to_standby(0, 1, "\x82\x73\x82\x64\x82\x72\x82\x6a\x82\x6e", standby::unit_moves(0, -2),
                                  ss::unit(0, 1, 0, 0));
}

// The whole scene: presses outside sub-step 2, on a pad not in play, of a
// button that does not skip, or held from before, change nothing (Start on
// pad 2 would bring in a challenger: pad 2 presses Square); the 600
// updates run out, the tail and the fade follow, and the battle set-up gets
// the slots back.
//
// Demo 3 on this stage loads the carrier (model 1) and the cloud model 10:
// the carrier piece draws its light strips, the cloud banks stream past and
// wrap round, and type 0x11's ground byte is kept up by the scene's hook.
TEST_F(StandbyRun, CourseTwoStageThreeTypeElevenPlaysDemoThree) {
    std::vector<AnchoredScript> s = course_two();
    s.push_back({"fade-in", [] { return scene_step(1, 1); }, "0-60 1 start\n"});
    s.push_back({"scene", [] { return scene_step(1, 2); }, "70 2 square\n80 1 select\n90 1 up\n"});
    s.push_back({"tail", [] { return scene_step(1, 3); }, "2 1 start\n"});
    int wraps = 0, grounded = 0;
    f32 last_z = 1e9f;
    each_scene_frame = [&] {
        if (const ObjWork* cloud = standby::set_piece(0x03, 8)) {
            if (cloud->pos[2] > last_z) wraps++;
            last_z = cloud->pos[2];
        }
        PlWork* u = pl_work(0);
        grounded += type_area_of<Pl11Area>(u)->on_ground == 1;
        type_area_of<Pl11Area>(u)->on_ground = 0;   // set anew by every update
    };
    begin(s);
    EXPECT_EQ(Sys2->pl_unit[0], 0x11);
    EXPECT_EQ(Sys->stage_no, 3);
    EXPECT_EQ(Sys->demo_no, 3);
    EXPECT_EQ(Sys->demo_type[0], 0x11);
    EXPECT_EQ(Sys->demo_sortie[0], 1);   // model set 1: the carrier and the clouds of model 10
    EXPECT_EQ(Sys->demo_sortie[1], 10);
    // What the battle keeps for slot 0 while the scene borrows the records.
    const StorePlRec kept = StorePlWork[0];
    EXPECT_EQ(kept.unit_type, 0x11);

    shot_at_update(0, "demo/standby/runs", "standby_update0");
    const ObjWork* carrier = standby::set_piece(0x00, 1);
    ASSERT_NE(carrier, nullptr);
    EXPECT_NE(carrier->mdl_sub, 0u);   // loaded: its strips are drawn
    // The pilot speaking a line with lip-sync data: its mouth over its face.
    ASSERT_TRUE(run_until(
        [] {
            ObjWork* w = standby::face_record();
            return scene_step(1, 2) && w && sby_face_rec(w).pilot_talk == 1 && sby_face_rec(w).mouth != 0;
        },
        400));
    frame();   // the frame shown is the one drawn a frame ago
    kx_golden_compare(shown(), "demo/standby/runs", "standby_pilot_mouth");
    shot_at_update(300, "demo/standby/runs", "standby_update300");
    shot_at_update(599, "demo/standby/runs", "standby_update599");
    // Cloud type 8 moves 16 a frame from z 1868: it wraps to 3968 twice in 600 updates.
    EXPECT_EQ(wraps, 2);
    EXPECT_GE(grounded, 590);
    ASSERT_TRUE(run_until([] { return Sys2->progress == 104; }, 400));
    // Every update of the scene ran: the timer from 600 down to 0, one a frame.
    ASSERT_GE(scene.size(), 600u);
    EXPECT_EQ(scene.front().timer, 600);
    EXPECT_EQ(scene[599].timer, 1);
    EXPECT_EQ(tail_frames >= 60, true) << tail_frames;
    // The faces: lines with gaps between them (the face back in step 1) and a
    // moving mouth while a face talks.
    int talking = 0, mouth_moves = 0, gaps = 0;
    for (std::size_t i = 1; i < scene.size(); i++) {
        const Look& a = scene[i - 1];
        const Look& b = scene[i];
        if (b.pilot_talk || b.ope_talk) talking++;
        if ((b.pilot_talk || b.ope_talk) && b.mouth != a.mouth) mouth_moves++;
        if (a.face_step == 2 && b.face_step == 1) gaps++;
    }
    EXPECT_GT(talking, 20);
    EXPECT_GT(mouth_moves, 4);
    EXPECT_GE(gaps, 2);
    // The slots back from the copies, and the battle set up with them.
    const PlWork* u = pl_work(0);
    EXPECT_EQ(u->cfg.unit_type, 0x11);
    EXPECT_EQ(u->cfg.team, u8(kept.cfg_team));
    EXPECT_EQ(u->cfg.variant, u8(kept.variant));
    ASSERT_TRUE(run_until([] { return Sys2->progress == 106; }, 1500)) << "progress " << int(Sys2->progress);
    EXPECT_EQ(pl_work(0)->cfg.unit_type, 0x11);
    std::vector<std::string> want = {"64", "97", "98", "99", "100", "101", "102", "103", "104"};   // 64: the attract loop
    EXPECT_TRUE(std::equal(want.begin(), want.end(), progress_seen.begin()));
    if (!harness_compare_trace(scene_lines(), "standby_course2", "demo/standby/runs")) GTEST_SKIP() << "trace baseline written";
}

// Start on pad 1 during the scene ends it at once (the loads being done):
// 60 updates of tail, then the fade-out.
TEST_F(StandbyRun, StartInTheSceneSkipsToTheTail) {
    std::vector<AnchoredScript> s = course_two();
    s.push_back(skip_at(500));
    watch();
    start(s);
    ASSERT_TRUE(run_until([] { return scene_step(1, 3); }, 8000)) << "progress " << int(Sys2->progress);
    ASSERT_FALSE(scene.empty());
    EXPECT_EQ(scene.back().timer, 500);   // the press read on the frame after, which ends the scene
    EXPECT_EQ(Sys->timer0, 60);
    ASSERT_TRUE(run_until([] { return Sys2->progress == 104; }, 400));
    EXPECT_GE(tail_frames, 60);   // 60 updates, then the fade-out
    EXPECT_LT(tail_frames, 100);
}

// At 50 Hz the scene runs a second update on every sixth frame (the pad
// layer's turbo counter) and counts its timer twice there: seven updates in
// six frames, so the 600 updates take 514 frames.
TEST_F(StandbyRun, At50HzSevenUpdatesInSixFrames) {
    pal50 = true;
    watch();
    start(course_two());
    ASSERT_TRUE(run_until([] { return scene_step(1, 3); }, 9000)) << "progress " << int(Sys2->progress);
    ASSERT_FALSE(scene.empty());
    EXPECT_EQ(scene.front().timer, 600);
    // Frames with the timer above 0; any further ones wait for the battle's loads.
    EXPECT_EQ(std::count_if(scene.begin(), scene.end(), [](const Look& l) { return l.timer > 0; }), 514);
    for (std::size_t i = 514; i < scene.size(); i++) EXPECT_LE(scene[i].timer, 0) << i;
    // The timer steps by 2 on one frame in six.
    int doubles = 0;
    for (std::size_t i = 1; i < 514; i++) doubles += scene[i - 1].timer - scene[i].timer == 2;
    EXPECT_EQ(doubles, 86);
    ASSERT_TRUE(run_until([] { return Sys2->progress == 104; }, 400));
    EXPECT_GE(tail_frames, 50);
}

}  // namespace
