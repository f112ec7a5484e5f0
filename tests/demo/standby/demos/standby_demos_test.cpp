// The stand-by scenes of the arcade's first battles, from the boot: the
// course and the unit chosen on the selection screens pick the demo (side 0,
// course 2, type 2: demo 8; side 1, course 2, type 4: demo 7; side 1,
// course 3, type 0x10: demo 6 with its stream, wavy screen and splash).
// Each run takes a few frames of its scene, then skips it with Start once
// the loads are done and goes on to the battle set-up. The side-1 runs show
// the team-1 operator speaking with a moving mouth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/demo_work.h"
#include "demo/sby_face.h"
#include "demo/standby.h"
#include "engine/ipu_movie.h"
#include "engine/system_work.h"
#include "frontend/select_work.h"
#include "tests/common/arcade_fixture.h"
#include "tests/common/golden.h"
#include "tests/frontend/select/select_script.h"
#include "unit/pl_work.h"
#include "weapons/screen/sbuff.h"
#include "world/obj_work.h"
#include "world/work.h"
#include "world/view_work.h"

namespace {

namespace ss = select_script;

constexpr const char* kVeld = "\x82\x75\x82\x64\x82\x6b\x82\x63";   // VELD, full width: face 9

bool in_standby() { return Sys->mode == 3 && Sys2->progress == 103; }
bool scene_step(u8 step4, u8 step5) { return in_standby() && Sys->step4 == step4 && Sys->step5 == step5; }

ObjWork* face_record() {
    for (ObjWork* w = WorkMoveHead[3]; w; w = w->next)
        if (w->alive && w->kind == OBJ_EFFECT && w->number == 0x14) return w;
    return nullptr;
}

// A live set piece of a family (routine) on the scene's lists 16 to 19.
ObjWork* set_piece(u8 routine) {
    for (int list = 16; list < 20; list++)
        for (ObjWork* w = WorkMoveHead[list]; w; w = w->next)
            if (w->alive && w->kind == OBJ_SET && w->number == routine) return w;
    return nullptr;
}

// Unit 0 on the side's `moves` entries away from its first (negative: left),
// for a type without weapon sets: the type decision is the unit's.
AnchoredScript unit0(int moves) {
    std::string s;
    const int at = ss::presses(&s, 0, 0, moves < 0 ? "left" : "right", moves < 0 ? -moves : moves);
    ss::presses(&s, at, 0, "cross", 1);
    return {"unit 0 pad 1",
            [] {
                const SelectWorkRec* w = SelectWork();
                return Sys2->progress == 100 && Sys->step4 == 1 && Sys->step5 == 1 && w->step[0][0] == 1 &&
                       w->step[0][1] == 0;
            },
            s};
}

class StandbyDemos : public ArcadeRun {
public:
    // Per frame of sub-step 2: the step timer and the faces.
    struct Look {
        s16 timer;
        s8 pilot_talk, ope_talk;
        s16 mouth;
        bool ope_mouth_drawn;
    };
    std::vector<Look> scene;
    int tail_frames = 0;

    // Pad 1 alone: menu, side, course, name, unit 0 by `unit_0` and unit 1
    // on the side's first entry; Start skips the scene once its timer is at
    // `skip_at` or below.
    void begin(int side, int course_rights, const char* name, AnchoredScript unit_0, int skip_at) {
        std::vector<AnchoredScript> s = {{"menu", [] { return Sys->mode == 1; }, "10 1 start\n"},
                                         {"choice", [] { return Sys->mode == 2 && Sys->step1 == 1 && Sys->step2 == 1; },
                                          "0 1 cross\n"}};
        s.push_back(ss::team(0, side));
        s.push_back(ss::stage(0, course_rights));
        s.push_back(ss::name(0, name));
        s.push_back(unit_0);
        s.push_back(ss::unit(0, 1, 0, 0));
        s.push_back({"skip", [skip_at] { return scene_step(1, 2) && Sys->timer0 <= skip_at; }, "0 1 start\n"});
        each_frame = [this] {
            if (!in_standby() || Sys->step4 != 1) return;
            if (Sys->step5 == 2) {
                Look l{Sys->timer0, 0, 0, 0, false};
                if (ObjWork* w = face_record()) {
                    const SbyFaceRec& f = sby_face_rec(w);
                    l.pilot_talk = f.pilot_talk;
                    l.ope_talk = f.ope_talk;
                    l.mouth = f.mouth;
                    l.ope_mouth_drawn = f.ope_face != 0 && f.hide_ope == 0 && f.ope_talk == 1 &&
                                        s32(Sys->ope_voice_no) == voice_type && f.mouth != 0;
                }
                scene.push_back(l);
            } else if (Sys->step5 == 3) {
                tail_frames++;
            }
        };
        start(s);
        ASSERT_TRUE(run_until([] { return Sys2->progress == 102; }, 6000)) << "progress " << int(Sys2->progress);
        ASSERT_TRUE(run_until(in_standby, 3000));   // through the whole briefing
    }
    // The frame drawn by scene update n (the one shown a frame later).
    void shot_at_update(int n, const char* name) {
        ASSERT_TRUE(run_until([n] { return scene_step(1, 2) && Sys->timer0 == 599 - n; }, 2000)) << name;
        frame();
        kx_golden_compare(shown(), "scenes3", name);
    }
    // Start skips the scene: the tail, the fade and the battle set-up.
    void skipped_to_the_battle(int skip_at) {
        ASSERT_TRUE(run_until([] { return scene_step(1, 3); }, 2000));
        ASSERT_FALSE(scene.empty());
        EXPECT_EQ(scene.back().timer, skip_at);   // read on the frame after the press
        ASSERT_TRUE(run_until([] { return Sys2->progress == 104; }, 400));
        EXPECT_GE(tail_frames, 60);
        EXPECT_LT(tail_frames, 100);
        ASSERT_TRUE(run_until([] { return Sys2->progress == 106; }, 1500)) << "progress " << int(Sys2->progress);
    }
};

// Side 0, course 2 (stage 3), type 2: demo 8 with the player's unit in
// slots 0, 2 and 3 and a type-2 unit in slots 1 and 4.
TEST_F(StandbyDemos, SideZeroTypeTwoOnStageThreePlaysDemoEight) {
    begin(0, 1, "\x82\x73\x82\x64\x82\x72\x82\x6a\x82\x6e", unit0(-3), 400);
    EXPECT_EQ(Sys->stage_no, 3);
    EXPECT_EQ(Sys->demo_no, 8);
    const s8 cast[6] = {2, 2, 2, 2, 2, -1};
    for (int i = 0; i < 6; i++) EXPECT_EQ(Sys->demo_type[i], cast[i]) << i;
    EXPECT_EQ(Sys->demo_sortie[2], 10);   // model set 10
    shot_at_update(60, "demo8_update60");
    shot_at_update(180, "demo8_update180");
    skipped_to_the_battle(400);
    EXPECT_EQ(pl_work(0)->cfg.unit_type, 2);
}

// Side 1, course 2 (stage 3), type 4: demo 7 on team 1 with a type-4
// partner; face 18 is the operator (stage 3) and speaks its lines with a
// moving mouth, which the frame shows.
TEST_F(StandbyDemos, SideOneTypeFourOnStageThreePlaysDemoSevenWithTheOperatorTalking) {
    begin(1, 1, kVeld, ss::unit(0, 0, 0, 0), 300);
    EXPECT_EQ(Sys->stage_no, 3);
    EXPECT_EQ(Sys->demo_no, 7);
    const s8 cast[6] = {4, 4, -1, -1, -1, -1};
    for (int i = 0; i < 6; i++) EXPECT_EQ(Sys->demo_type[i], cast[i]) << i;
    for (int i = 0; i < 6; i++) EXPECT_EQ(Sys->demo_team[i], 1) << i;
    EXPECT_EQ(Sys->face_no[0], 9);
    EXPECT_EQ(Sys->side_face[1], 18);
    EXPECT_EQ(Sys->ope_voice_no, 4);
    shot_at_update(60, "demo7_update60");
    // The operator speaking a line with lip-sync data: its mouth drawn over
    // its face (the frame shown is the one drawn a frame before).
    ASSERT_TRUE(run_until([this] { return !scene.empty() && scene.back().ope_mouth_drawn; }, 300));
    frame();
    kx_golden_compare(shown(), "scenes3", "demo7_operator_mouth");
    shot_at_update(240, "demo7_update240");
    skipped_to_the_battle(300);
    // The operator's mouth moved while it spoke.
    int moves = 0, drawn = 0;
    for (std::size_t i = 1; i < scene.size(); i++) {
        drawn += scene[i].ope_mouth_drawn;
        moves += scene[i].ope_talk && scene[i - 1].ope_talk && scene[i].mouth != scene[i - 1].mouth;
    }
    EXPECT_GT(drawn, 10);
    EXPECT_GT(moves, 4);
}

// Side 1, course 3 (stage 7), type 0x10: demo 6, the scene with the stream
// on its set piece, the camera sinking under the water (the wavy screen) and
// the splash at unit 0 seen from below.
TEST_F(StandbyDemos, SideOneTypeSixteenOnStageSevenPlaysDemoSixWithStreamWavesAndSplash) {
    begin(1, 2, kVeld, unit0(5), 200);
    EXPECT_EQ(Sys->stage_no, 7);
    EXPECT_EQ(Sys->demo_no, 6);
    EXPECT_EQ(Sys->demo_type[0], 0x10);
    EXPECT_EQ(Sys->demo_sortie[2], 11);   // model set 11, the one with the stream
    shot_at_update(30, "demo6_update30");
    EXPECT_EQ(Scratchbuff_work.mode, 1);   // the scene asks for the wavy screen under water
    const MovieWork* m = movie_work_demo();
    EXPECT_EQ(m->active, 1);
    // The piece whose texture takes the stream: family 00, type 6, drawn.
    const ObjWork* screen = set_piece(0x00);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->type, 6);
    EXPECT_EQ(screen->trans_req, 1);
    EXPECT_EQ(Yuragi_work.on, 0);   // above the water
    const u16 picture = m->current;
    shot_at_update(250, "demo6_under_water");
    EXPECT_EQ(view_block.view[0].under_water, 1);
    EXPECT_EQ(Yuragi_work.on, 1);
    EXPECT_NE(m->current, picture);   // the stream went on
    // The splash at unit 0 twelve frames after its signal, under the water.
    ASSERT_TRUE(run_until([] { ObjWork* w = set_piece(0x0a); return scene_step(1, 2) && w && w->timer[0] == 12; },
                          200));
    EXPECT_EQ(Yuragi_work.on, 1);
    frame();
    kx_golden_compare(shown(), "scenes3", "demo6_splash");
    skipped_to_the_battle(200);
    EXPECT_EQ(pl_work(0)->cfg.unit_type, 0x10);
}

}  // namespace
