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
#include "frontend/select_work.h"
#include "engine/system_work.h"
#include "tests/common/arcade_fixture.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/frontend/select/select_script.h"
#include "unit/pl_work.h"
#include "world/obj_work.h"
#include "world/work.h"

namespace {

namespace ss = select_script;

bool in_standby() { return Sys->mode == 3 && Sys2->progress == 103; }
bool scene_step(u8 step4, u8 step5) { return in_standby() && Sys->step4 == step4 && Sys->step5 == step5; }

// Side 0, course 2, the name TESKO (face 1), unit 0 type 0x11 (two entries
// left of the side's first), unit 1 the side's first entry.
std::vector<AnchoredScript> to_standby() {
    std::vector<AnchoredScript> s = {{"menu", [] { return Sys->mode == 1; }, "10 1 start\n"},
                                     {"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; },
                                      "0 1 cross\n"}};
    s.push_back(ss::team(0, 0));
    s.push_back(ss::stage(0, 1));
    s.push_back(ss::name(0, "\x82\x73\x82\x64\x82\x72\x82\x6a\x82\x6e"));
    s.push_back({"unit 0 pad 1",
                 [] {
                     const SelectWorkRec* w = SelectWork();
                     return Sys2->progress == 100 && Sys->step4 == 1 && Sys->step5 == 1 && w->step[0][0] == 1 &&
                            w->step[0][1] == 0;
                 },
                 "0 1 left\n6 1 left\n12 1 cross\n"});
    s.push_back(ss::unit(0, 1, 0, 0));
    return s;
}

ObjWork* face_record() {
    for (ObjWork* w = WorkMoveHead[3]; w; w = w->next)
        if (w->alive && w->kind == OBJ_EFFECT && w->number == 0x14) return w;
    return nullptr;
}

class StandbyRun : public ArcadeRun {
public:
    // Per frame of the scene's sub-step 2: the step timer, the face's step,
    // the talking flags and the mouth.
    struct Look {
        s16 timer;
        s8 face_step, pilot_talk, ope_talk;
        s16 mouth;
    };
    std::vector<Look> scene;
    int tail_frames = 0;
    bool skip_outside = false;

    void watch() {
        each_frame = [this] {
            if (!in_standby() || Sys->step4 != 1) return;
            if (Sys->step5 == 2) {
                Look l{Sys->timer0, -1, 0, 0, 0};
                if (ObjWork* w = face_record()) {
                    const SbyFaceRec& f = sby_face_rec(w);
                    l.face_step = s8(w->step);
                    l.pilot_talk = f.pilot_talk;
                    l.ope_talk = f.ope_talk;
                    l.mouth = f.mouth;
                }
                scene.push_back(l);
            } else if (Sys->step5 == 3) {
                tail_frames++;
            }
        };
    }
    // The frame drawn by scene update n (0 to 599): the update of the frame
    // whose count-down leaves the step timer at 599 - n (the last one starts
    // the tail with the timer at 60). The frame shown is the one drawn a
    // frame before.
    void shot_at_update(int n, const char* name) {
        const bool last = n == 599;
        ASSERT_TRUE(run_until(
            [n, last] { return last ? scene_step(1, 3) && Sys->timer0 == 60 : scene_step(1, 2) && Sys->timer0 == 599 - n; },
            2000))
            << name;
        frame();
        kx_golden_compare(shown(), "scenes2", name);
    }
    std::vector<std::string> scene_lines() const {
        std::vector<std::string> out;
        for (const std::string& l : folded_trace())
            if (l.find("Standby") != std::string::npos || l.find("sby face") != std::string::npos ||
                l.find("BriefingDemo") != std::string::npos || l.rfind("frame", 0) == 0)
                out.push_back(l);
        return out;
    }
};

// The whole scene: presses outside sub-step 2, on a pad not in play, of a
// button that does not skip, or held from before, change nothing (Start on
// pad 2 would bring in a challenger: pad 2 presses Square); the 600
// updates run out, the tail and the fade follow, and the battle set-up gets
// the slots back.
TEST_F(StandbyRun, CourseTwoStageThreeTypeElevenPlaysDemoThree) {
    std::vector<AnchoredScript> s = to_standby();
    s.push_back({"fade-in", [] { return scene_step(1, 1); }, "0-60 1 start\n"});
    s.push_back({"scene", [] { return scene_step(1, 2); }, "70 2 square\n80 1 select\n90 1 up\n"});
    s.push_back({"tail", [] { return scene_step(1, 3); }, "2 1 start\n"});
    watch();
    start(s);
    ASSERT_TRUE(run_until([] { return Sys2->progress == 102; }, 6000)) << "progress " << int(Sys2->progress);
    EXPECT_EQ(Sys2->pl_unit[0], 0x11);
    EXPECT_EQ(Sys->stage_no, 3);
    ASSERT_TRUE(run_until(in_standby, 3000));   // through the whole briefing
    EXPECT_EQ(Sys->demo_no, 3);
    EXPECT_EQ(Sys->demo_type[0], 0x11);
    // What the battle keeps for slot 0 while the scene borrows the records.
    const StorePlRec kept = StorePlWork[0];
    EXPECT_EQ(kept.unit_type, 0x11);

    shot_at_update(0, "standby_update0");
    // The pilot speaking a line with lip-sync data: its mouth over its face.
    ASSERT_TRUE(run_until(
        [] {
            ObjWork* w = face_record();
            return scene_step(1, 2) && w && sby_face_rec(w).pilot_talk == 1 && sby_face_rec(w).mouth != 0;
        },
        400));
    frame();   // the frame shown is the one drawn a frame ago
    kx_golden_compare(shown(), "scenes2", "standby_pilot_mouth");
    shot_at_update(300, "standby_update300");
    shot_at_update(599, "standby_update599");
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
    if (!harness_compare_trace(scene_lines(), "standby_course2", "scenes2")) GTEST_SKIP() << "trace baseline written";
}

// Start on pad 1 during the scene ends it at once (the loads being done):
// 60 updates of tail, then the fade-out.
TEST_F(StandbyRun, StartInTheSceneSkipsToTheTail) {
    std::vector<AnchoredScript> s = to_standby();
    s.push_back({"scene", [] { return scene_step(1, 2) && Sys->timer0 <= 500; }, "0 1 start\n"});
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
    start(to_standby());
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
