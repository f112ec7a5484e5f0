// The stand-by scenes of the arcade's first battles, from the boot: the
// course and the unit chosen on the selection screens pick the demo (side 0,
// course 2, type 2: demo 8; side 1, course 2, type 4: demo 7; side 1,
// course 3, type 0x10: demo 6 with its stream, wavy screen and splash; side
// 0, course 4, space unit 0x21: demo 4 with a Brontar on the flight deck).
// Each run takes a few frames of its scene, then skips it with Start once
// the loads are done and goes on to the battle set-up. The side-1 runs show
// the team-1 operator speaking with a moving mouth.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "demo/demo_cmd.h"
#include "demo/demo_work.h"
#include "engine/ipu_movie.h"
#include "engine/system_work.h"
#include "frontend/select_work.h"
#include "opponents/em_mot.h"
#include "tests/common/arcade_fixture.h"
#include "tests/common/golden.h"
#include "tests/demo/standby/runs/standby_fixture.h"
#include "tests/frontend/select/select_script.h"
#include "unit/pl_trans.h"
#include "unit/pl_work.h"
#include "weapons/screen/sbuff.h"
#include "world/view_work.h"

namespace {

namespace ss = select_script;
using standby::scene_step;
using standby::set_piece;

constexpr const char* kTesko = "\x82\x73\x82\x64\x82\x72\x82\x6a\x82\x6e";   // TESKO, full width: face 1
constexpr const char* kVeld = "\x82\x75\x82\x64\x82\x6b\x82\x63";            // VELD, full width: face 9

class StandbyDemos : public StandbyRun {
public:
    // Pad 1 alone through the selection screens; Start skips the scene once
    // its timer is at `skip` or below.
    void begin_with(int side, int course_rights, const char* name, AnchoredScript unit_0, int skip,
                    AnchoredScript unit_1 = ss::unit(0, 1, 0, 0)) {
        std::vector<AnchoredScript> s = to_standby(side, course_rights, name, unit_0, unit_1);
        s.push_back(skip_at(skip));
        begin(s);
    }

    // The positions of every live set piece of a family, by type, each frame.
    std::map<int, std::vector<std::vector<f32>>> track;
    void track_family(u8 routine) {
        each_scene_frame = [this, routine] {
            for (int list = 16; list < 20; list++)
                for (ObjWork* w = WorkMoveHead[list]; w; w = w->next)
                    if (w->alive && w->kind == OBJ_SET && w->number == routine)
                        track[w->type].push_back({w->pos[0], w->pos[1], w->pos[2]});
        };
    }
    // The exhaust puffs of vehicle type t, from the trace: variant and z.
    struct Puff {
        int variant;
        f32 z;
    };
    std::vector<Puff> exhaust(int t) const {
        std::vector<Puff> out;
        const std::string key = "sort08 type " + std::to_string(t) + " exhaust ";
        for (const std::string& l : trace) {
            const std::size_t at = l.find(key);
            if (at == std::string::npos) continue;
            Puff p{};
            float x, y, z;
            if (std::sscanf(l.c_str() + at + key.size(), "%d at %f %f %f", &p.variant, &x, &y, &z) == 4) {
                p.z = z;
                out.push_back(p);
            }
        }
        return out;
    }
    // Every twelfth update of a vehicle moving `speed` a frame along z, the
    // two sides in turn.
    static void every_twelfth(const std::vector<Puff>& puffs, f32 speed) {
        ASSERT_GT(puffs.size(), 10u);
        for (std::size_t i = 1; i < puffs.size(); i++) {
            EXPECT_NEAR(puffs[i].z - puffs[i - 1].z, 12 * speed, 0.02f) << i;
            EXPECT_EQ(puffs[i].variant, 1 - puffs[i - 1].variant) << i;
        }
    }
};

// Side 0, course 2 (stage 3), type 2: demo 8 with the player's unit in
// slots 0, 2 and 3 and a type-2 unit in slots 1 and 4. Its enemy models
// (kinds 3 and 4) roll past as three turret vehicles that leave exhaust
// smoke every twelfth update on alternating sides, under three aircraft
// flying straight at 4 a frame.
TEST_F(StandbyDemos, SideZeroTypeTwoOnStageThreePlaysDemoEight) {
    track_family(0x08);
    begin_with(0, 1, kTesko, standby::unit_moves(0, -3), 250);
    EXPECT_EQ(Sys->stage_no, 3);
    EXPECT_EQ(Sys->demo_no, 8);
    const s8 cast[6] = {2, 2, 2, 2, 2, -1};
    for (int i = 0; i < 6; i++) EXPECT_EQ(Sys->demo_type[i], cast[i]) << i;
    EXPECT_EQ(Sys->demo_sortie[2], 10);   // model set 10
    shot_at_update(60, "demo/standby/demos", "demo8_update60");
    const ObjWork* tank = set_piece(0x08, 12);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->param[1], 3);                    // model 3: exhaust
    EXPECT_NE(tank->mdl_sub, 0u);                    // loaded
    const ObjWork* plane = set_piece(0x09, 6);
    ASSERT_NE(plane, nullptr);
    const f32 plane_z = plane->pos[2];
    shot_at_update(180, "demo/standby/demos", "demo8_update180");
    EXPECT_FLOAT_EQ(plane->pos[2] - plane_z, 120 * 4.0f);
    shot_at_update(300, "demo/standby/demos", "demo8_update300");
    skipped_to_the_battle(250);
    EXPECT_EQ(pl_work(0)->cfg.unit_type, 2);
    // Each vehicle 0.5 a frame along +z.
    for (const int t : {11, 12, 13}) {
        const auto& p = track[t];
        ASSERT_GT(p.size(), 100u) << t;
        EXPECT_NEAR(p.back()[2] - p.front()[2], 0.5f * f32(p.size() - 1), 0.01f) << t;
        EXPECT_FLOAT_EQ(p.back()[0], p.front()[0]) << t;
    }
    // The exhaust: every twelfth update, the two sides in turn.
    for (const int t : {11, 12, 13}) every_twelfth(exhaust(t), 0.5f);
    if (!harness_compare_trace(scene_lines(), "standby_demo8", "demo/standby/demos")) GTEST_SKIP() << "trace baseline written";
}

// Side 1, course 2 (stage 3), type 4: demo 7 on team 1 with a type-4
// partner; face 18 is the operator (stage 3) and speaks its lines with a
// moving mouth, which the frame shows. Around the unit four small figures
// walk with their looping motion, vehicles carry their loads (only the
// carriers, model 0, leave exhaust), and three aircraft pass at 2 a frame.
TEST_F(StandbyDemos, SideOneTypeFourOnStageThreePlaysDemoSevenWithTheOperatorTalking) {
    std::map<int, std::vector<f32>> key_frames;
    track_family(0x07);
    const std::function<void()> walkers = each_scene_frame;
    each_scene_frame = [&] {
        walkers();
        for (int t = 0; t < 4; t++)
            if (ObjWork* w = set_piece(0x07, t)) key_frames[t].push_back(em_kf(w)->kf_frame + 100.0f * em_kf(w)->kf_key);
    };
    begin_with(1, 1, kVeld, ss::unit(0, 0, 0, 0), 300);
    EXPECT_EQ(Sys->stage_no, 3);
    EXPECT_EQ(Sys->demo_no, 7);
    const s8 cast[6] = {4, 4, -1, -1, -1, -1};
    for (int i = 0; i < 6; i++) EXPECT_EQ(Sys->demo_type[i], cast[i]) << i;
    for (int i = 0; i < 6; i++) EXPECT_EQ(Sys->demo_team[i], 1) << i;
    EXPECT_EQ(Sys->face_no[0], 9);
    EXPECT_EQ(Sys->side_face[1], 18);
    EXPECT_EQ(Sys->ope_voice_no, 4);
    shot_at_update(60, "demo/standby/demos", "demo7_update60");
    // The operator speaking a line with lip-sync data: its mouth drawn over
    // its face (the frame shown is the one drawn a frame before).
    ASSERT_TRUE(run_until([this] { return !scene.empty() && scene.back().ope_mouth_drawn; }, 300));
    frame();
    kx_golden_compare(shown(), "demo/standby/demos", "demo7_operator_mouth");
    shot_at_update(240, "demo/standby/demos", "demo7_update240");
    skipped_to_the_battle(300);
    // The operator's mouth moved while it spoke.
    int moves = 0, drawn = 0;
    for (std::size_t i = 1; i < scene.size(); i++) {
        drawn += scene[i].ope_mouth_drawn;
        moves += scene[i].ope_talk && scene[i - 1].ope_talk && scene[i].mouth != scene[i - 1].mouth;
    }
    EXPECT_GT(drawn, 10);
    EXPECT_GT(moves, 4);
    // The walkers: 0.04 a frame along +z with motion 1 stepping on.
    for (int t = 0; t < 4; t++) {
        const auto& p = track[t];
        ASSERT_GT(p.size(), 100u) << t;
        EXPECT_NEAR(p.back()[2] - p.front()[2], 0.04f * f32(p.size() - 1), 0.01f) << t;
        int stepped = 0;
        for (std::size_t i = 1; i < key_frames[t].size(); i++) stepped += key_frames[t][i] != key_frames[t][i - 1];
        EXPECT_GT(stepped, 100) << t;
    }
    // Exhaust from the carriers (model 0: types 0, 2 and 6), none from their loads.
    for (const int t : {0, 2, 6}) every_twelfth(exhaust(t), 0.08f);
    for (const int t : {1, 3, 7}) EXPECT_TRUE(exhaust(t).empty()) << t;
    if (!harness_compare_trace(scene_lines(), "standby_demo7", "demo/standby/demos")) GTEST_SKIP() << "trace baseline written";
}

// Side 1, course 3 (stage 7), type 0x10: demo 6, the scene with the stream
// on its set piece, the camera sinking under the water (the wavy screen) and
// the splash at unit 0 seen from below.
TEST_F(StandbyDemos, SideOneTypeSixteenOnStageSevenPlaysDemoSixWithStreamWavesAndSplash) {
    begin_with(1, 2, kVeld, standby::unit_moves(0, 5), 200);
    EXPECT_EQ(Sys->stage_no, 7);
    EXPECT_EQ(Sys->demo_no, 6);
    EXPECT_EQ(Sys->demo_type[0], 0x10);
    EXPECT_EQ(Sys->demo_sortie[2], 11);   // model set 11, the one with the stream
    shot_at_update(30, "demo/standby/demos", "demo6_update30");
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
    shot_at_update(250, "demo/standby/demos", "demo6_under_water");
    EXPECT_EQ(view_block.view[0].under_water, 1);
    EXPECT_EQ(Yuragi_work.on, 1);
    EXPECT_NE(m->current, picture);   // the stream went on
    // The splash at unit 0 twelve frames after its signal, under the water.
    ASSERT_TRUE(run_until([] { ObjWork* w = set_piece(0x0a); return scene_step(1, 2) && w && w->timer[0] == 12; },
                          200));
    EXPECT_EQ(Yuragi_work.on, 1);
    frame();
    kx_golden_compare(shown(), "demo/standby/demos", "demo6_splash");
    skipped_to_the_battle(200);
    EXPECT_EQ(pl_work(0)->cfg.unit_type, 0x10);
}

// Side 0, course 4 (stage 15, a stage of the second kind, so the space
// unit chooses): unit 1 of type 0x21, a Brontar, plays demo 4 on the flight
// deck. It is set up with its model, motions and parameters, drawn by the
// Brontar draw and animated; the script raises sync byte 0 step by step and
// the four aircraft lift off in turn, turn for 32 updates, hover, and fly
// off together with their thrusters burning once the byte reaches 5.
TEST_F(StandbyDemos, SideZeroBrontarOnStageFifteenPlaysDemoFourWithTheAircraftLiftingOff) {
    track_family(0x0f);
    std::vector<f32> key_times;
    std::vector<s8> sync0;
    const std::function<void()> planes = each_scene_frame;
    each_scene_frame = [&] {
        planes();
        key_times.push_back(pl_work(0)->mot_l.key_time);
        sync0.push_back(DemoRNO[0]);
    };
    begin_with(0, 3, kTesko, ss::unit(0, 0, 0, 0), -10000, ss::unit(0, 1, 1, 0));   // no skip
    EXPECT_EQ(Sys->stage_no, 15);
    EXPECT_EQ(Sys->demo_no, 4);
    EXPECT_EQ(Sys->demo_type[0], 0x21);
    shot_at_update(100, "demo/standby/demos", "demo4_brontar_update100");
    const PlWork* u = pl_work(0);
    EXPECT_EQ(u->obj.kind, OBJ_BRONTAR);
    EXPECT_EQ(u->obj.trans, BrontarTrans);
    EXPECT_NE(u->obj.mdl_entry, 0u);
    EXPECT_NE(u->mot_pack, 0u);
    ASSERT_TRUE(run_until([] { const ObjWork* w = set_piece(0x0f, 0); return scene_step(1, 2) && w && w->step == 3; },
                          600));
    EXPECT_EQ(DemoRNO[0], 5);
    for (int t = 0; t < 4; t++) {
        const ObjWork* w = set_piece(0x0f, t);
        ASSERT_NE(w, nullptr) << t;
        EXPECT_EQ(w->boost_count, 2) << t;   // burning
        EXPECT_EQ(w->step, 3) << t;
        EXPECT_EQ(w->ang[1], 0) << t;
    }
    for (int k = 0; k < 4; k++) frame();
    kx_golden_compare(shown(), "demo/standby/demos", "demo4_lift_off");
    ASSERT_TRUE(run_until([] { return scene_step(1, 3); }, 800));
    // The Brontar's motion stepped on.
    int stepped = 0;
    for (std::size_t i = 1; i < key_times.size(); i++) stepped += key_times[i] != key_times[i - 1];
    EXPECT_GT(stepped, 300);
    // Aircraft t started when byte 0 reached t + 1: it rose 0.15 a frame from then on.
    for (int t = 0; t < 4; t++) {
        const auto& p = track[t];
        ASSERT_EQ(p.size(), sync0.size()) << t;
        std::size_t start = 0;
        while (start < p.size() && p[start][1] == p[0][1]) start++;
        ASSERT_LT(start, p.size()) << t;
        EXPECT_GE(sync0[start - 1], t + 1) << t;
        EXPECT_GT(p.back()[1] - p[0][1], 100.0f) << t;   // flown off
    }
    if (!harness_compare_trace(scene_lines(), "standby_demo4_brontar", "demo/standby/demos")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
