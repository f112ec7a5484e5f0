// The briefing's elements on their own (no pictures loaded, no voice played):
// the map point of a world position, the corner choice, the order in which the
// elements appear, the card rows of the free battle's 2 against 2 and 3
// against 1, the versus header, the space stage's grid and the notice band.
#include "tests/frontend/results/results_fixture.h"

#include "demo/sby_face.h"
#include "frontend/brief.h"
#include "frontend/brief_layout.h"
#include "platform/memory.h"
#include "services/sound.h"
#include "tools/lib/sound_disc.h"
#include "services/scene_loaders.h"
#include "unit/pl_appear.h"

namespace {

class Briefing : public ResultsFixture {
protected:
    void SetUp() override {
        ResultsFixture::SetUp();
        for (AppDemoEntry& e : AppDemoWork) e = AppDemoEntry{};
        for (u32& t : Briefing_texture) t = 0;
        sdemo_disp_flag = sdemo_end_flag = 0;
        sdemo_load_flag = 0;
        Sys->stage_no = 2;           // side 0: map 35, no turn
        Sys2->player_side = 0;
        Sys2->game_kind = 0;
    }

public:
    void move() { WorkMove(kBriefList); }
    ObjWork* el(int type, int param = -1) {
        for (ObjWork* w = WorkMoveHead[kBriefList]; w; w = w->next)
            if (w->alive && w->number == 22 && w->type == type && (param < 0 || w->param[0] == param) &&
                w->phase <= PHASE_MAIN)
                return w;
        return nullptr;
    }
    int count(int type) {
        int n = 0;
        for (ObjWork* w = WorkMoveHead[kBriefList]; w; w = w->next)
            if (w->alive && w->number == 22 && w->type == type && w->phase <= PHASE_MAIN) n++;
        return n;
    }
    void unit(int e, int type, int side, int cpu, int order_side, int order_mech, f32 x, f32 z) {
        AppDemoEntry& a = AppDemoWork[e];
        a.present = 1;
        a.unit_type = s16(type);
        a.side = s16(side);
        a.cpu = s16(cpu);
        a.order_side = s16(order_side);
        a.order_mech = s16(order_mech);
        a.pos[0] = x;
        a.pos[2] = z;
    }
    // Frames until `until` holds (at most limit); the count.
    template <class F>
    int frames_until(F until, int limit = 2000) {
        int n = 0;
        while (!until() && n < limit) move(), n++;
        return n;
    }
};

TEST_F(Briefing, WorldPositionsMarkTheMapByCodeAndDirection) {
    struct Case {
        s16 code, dir;
        f32 x, z, sx, sy;
    } cases[] = {
        {38, 0, 488, 488, 440, 64},        // the map's corners
        {35, 0, 488, 488, 440, 176},
        {35, -32768, 488, 488, 200, 64},
        {38, -32768, 488, 488, 200, 176},
        {38, 0, 1388, 1488, 200, 172},     // z across, x down
        {35, 0, 1488, 1388, 200, 68},      // x across, z up
    };
    for (const Case& k : cases) {
        map_model = k.code;
        map_dir_z = k.dir;
        f32 sx = 0, sy = 0;
        brief_map_point(k.x, k.z, &sx, &sy);
        EXPECT_FLOAT_EQ(sx, k.sx) << k.code << " " << k.dir;
        EXPECT_FLOAT_EQ(sy, k.sy) << k.code << " " << k.dir;
    }
}

TEST_F(Briefing, CornersByDistanceAndNeverThePlayersCorner) {
    // No unit on either side: all sums 0, corner 0 and then corner 1.
    for (BriefTeamPos& p : my_team_pos) p = {};
    for (BriefTeamPos& p : em_team_pos) p = {};
    my_yazi_set(nullptr);
    em_yazi_set(nullptr);
    EXPECT_EQ(my_yazi_type, 0);
    EXPECT_EQ(em_yazi_type, 1);
    EXPECT_EQ(em_all_dist[0], 10000.0f);
    // Units near corner 3 take it; the other side, as near, takes the next best.
    my_team_pos[0] = {430, 170, 1};
    my_team_pos[1] = {420, 160, 1};
    my_team_pos[3] = {200, 64, 1};   // a fourth unit does not count
    em_team_pos[0] = {440, 176, 1};
    em_team_pos[2] = {440, 100, 1};
    my_yazi_set(nullptr);
    em_yazi_set(nullptr);
    EXPECT_EQ(my_yazi_type, 3);
    EXPECT_EQ(em_yazi_type, 2);
}

TEST_F(Briefing, ElementsAppearInTheirChain) {
    unit(0, 0x00, 0, 0, 0, 0, 488, 488);      // the player at the map's corner
    unit(1, 0x03, 1, 1, 0, 0, 1388, 1388);
    unit(2, 0x04, 1, 1, 1, 1, 1288, 1388);
    BriefSet();
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(count(1), 1);
    EXPECT_EQ(count(5), 5);
    // Header: 25 rises of 0.04 reach 1.0 (26 in single precision), after the start.
    const int header = frames_until([&] { return el(2, 4) != nullptr; });
    EXPECT_GE(header, 26);
    EXPECT_LE(header, 27);
    EXPECT_EQ(el(3), el(3, 0));
    // The player's unit is published at (440, 176) on map 35 once the panels
    // publish the map (their first frame after their start); its side's
    // arrows were made in the unit's second frame.
    move();
    move();
    EXPECT_EQ(my_team_pos[0].x, 440.0f);
    EXPECT_EQ(my_team_pos[0].y, 176.0f);
    EXPECT_EQ(count(8), 6);
    // Panel 4: 48 frames' wait and 50 frames of fade.
    const int map = frames_until([] { return yazi_disp_flag != 0; });
    EXPECT_GE(map, 98);
    EXPECT_LE(map, 100);
    // The arrows slide 30 frames, hold to the fade counter's 0.5 and wait for
    // the unit pictures.
    ObjWork* a0 = nullptr;
    for (ObjWork* w = WorkMoveHead[kBriefList]; w; w = w->next)
        if (w->type == 8 && w->param[0] == 0 && brief_work(w)->arrow_no == 0) a0 = w;
    ASSERT_NE(a0, nullptr);
    // The slide began in the frame the map completed.
    EXPECT_EQ(a0->step, 1);
    EXPECT_EQ(brief_work(a0)->wait, 29);
    EXPECT_EQ(brief_work(a0)->corner, 3);        // the player's unit sits at corner 3
    EXPECT_EQ(frames_until([&] { return a0->step == 2; }), 29);
    const int hold = frames_until([&] { return a0->step == 3; }, 100);
    EXPECT_GE(hold, 20);
    EXPECT_LE(hold, 21);
    EXPECT_EQ(frames_until([] { return false; }, 40), 40);
    EXPECT_EQ(a0->step, 3);
    EXPECT_EQ(mark_disp_flag, 0);
    sdemo_load_flag = 1;
    move();
    EXPECT_EQ(mark_disp_flag, 1);
    EXPECT_EQ(count(6), 1);
    // Unit entry n appears 16 + 24 n frames later with sound 43; absent
    // entries never do.
    for (int n = 0; n < 3; n++) {
        const int before = sounds(43);
        ObjWork* u = el(5, n);
        const int f = frames_until([&] { return brief_work(u)->se_done != 0; }, 200);
        EXPECT_EQ(sounds(43) - before, 1);
        EXPECT_EQ(f, n == 0 ? 16 : 24) << n;
    }
    frames_until([] { return false; }, 100);
    EXPECT_EQ(brief_work(el(5, 3))->se_done, 0);
    EXPECT_EQ(el(5, 3)->trans_req, 0);
    // The grid: 144 frames from its start to the operator window.
    EXPECT_EQ(count(4), 1);
}

TEST_F(Briefing, OneSkipShowsMapAndArrowsAtOnce) {
    unit(0, 0x00, 0, 0, 0, 0, 488, 488);
    unit(1, 0x03, 1, 1, 0, 0, 1388, 1388);
    BriefSet();
    frames_until([] { return false; }, 30);   // the panels are fading in
    EXPECT_EQ(yazi_disp_flag, 0);
    sdemo_disp_flag = 1;
    move();   // panels, title and arrows: all final in this frame
    EXPECT_EQ(yazi_disp_flag, 1);
    for (ObjWork* w = WorkMoveHead[kBriefList]; w; w = w->next) {
        if (w->type == 2 || w->type == 3) {
            EXPECT_EQ(brief_work(w)->fade, 1.0f);
        }
        if (w->type == 8) {
            EXPECT_EQ(brief_work(w)->wait, 0);
            EXPECT_GE(w->step, 3);
        }
    }
    // The markers still wait for the unit pictures.
    EXPECT_EQ(mark_disp_flag, 0);
    sdemo_load_flag = 1;
    move();
    EXPECT_EQ(mark_disp_flag, 1);
    move();
    EXPECT_EQ(el(5, 0)->trans_req, 2);
    EXPECT_EQ(el(5, 0)->scale[0], 1.0f);
}

TEST_F(Briefing, FreeBattleCardRows) {
    Sys2->game_kind = 1;
    Sys->stage_no = 0;
    struct Case {
        const char* name;
        s8 humans[2], cpus[2];
        int sides[4];
        int three_side;
        int group[4];
    } cases[] = {
        {"2v2", {1, 0}, {1, 2}, {0, 0, 1, 1}, 0, {0, 0, 1, 1}},
        {"3v1", {1, 0}, {2, 1}, {0, 0, 0, 1}, 1, {1, 1, 1, 0}},
        {"1v3", {1, 0}, {0, 3}, {0, 1, 1, 1}, 1, {0, 1, 1, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WorkInitAll();
        for (AppDemoEntry& e : AppDemoWork) e = AppDemoEntry{};
        Sys->side_humans[0] = k.humans[0], Sys->side_humans[1] = k.humans[1];
        Sys2->side_cpu_need[0] = k.cpus[0], Sys2->side_cpu_need[1] = k.cpus[1];
        int order[2] = {0, 0};
        for (int e = 0; e < 4; e++) {
            const int s = k.sides[e];
            unit(e, 0x01, s, e == 0 ? 0 : 1, order[s], order[s], 800, 800);
            order[s]++;
        }
        BriefSet();
        move();
        move();
        for (int e = 0; e < 4; e++) {
            const BriefWork* r = brief_work(el(5, e));
            EXPECT_EQ(r->three_side, k.three_side) << e;
            EXPECT_EQ(r->card_group, k.group[e]) << e;
        }
    }
}

TEST_F(Briefing, VersusHeaderHasNoBannerAndTheSpaceGridNoAreaFrame) {
    Sys2->versus = 1;
    Sys2->side_vs_wins[0] = 120;
    BriefSet();
    move();
    EXPECT_EQ(el(1), nullptr);   // the banner went straight to its end
    EXPECT_NE(el(0), nullptr);
    // The grid: sixteen tiles, and the four of the battle area unless in space.
    BriefSet1();
    move();
    move();
    ObjWork* grid = el(6);
    ASSERT_NE(grid, nullptr);
    for (int space = 0; space < 2; space++) {
        Sys->space_stage = s8(space);
        Prim_reset();
        grid->trans(grid);
        EXPECT_EQ(DrawSystemWork.next - EE_PRIM_BUFF, u32(space ? 16 : 20) * 24u) << space;
    }
    // 144 frames to the operator window (its start frame included).
    EXPECT_EQ(frames_until([&] { return el(4) != nullptr; }, 300), 143);
}

TEST_F(Briefing, NoticeBandRisesHoldsAndFalls) {
    BriefSet4();
    move();
    ObjWork* n = el(9);
    ASSERT_NE(n, nullptr);
    // Fifty rises of 0.02 (the fiftieth lands a hair below 1.0 in single
    // precision, so the 51st ends the rise), 150 held, 25 falls of 0.04.
    const int up = frames_until([&] { return n->step == 1; });
    EXPECT_GE(up, 50);
    EXPECT_LE(up, 51);
    const int down = frames_until([&] { return n->step == 2; });
    EXPECT_GE(down, 150 + 25);
    EXPECT_LE(down, 150 + 26);
    EXPECT_EQ(brief_work(n)->fade, 0.0f);
}

// The briefing reads the operator's face from the stand-by scene's sheet of
// that face: both mouth cells of every operator face lie where the stand-by
// scene reads them, right of the 180 x 134 face, inside the sheet.
TEST(BriefingFace, OperatorMouthCellsAreTheStandbySheets) {
    using namespace brief_layout;
    EXPECT_LE(type04_face_uv.r, kFaceW);
    EXPECT_LE(type04_face_uv.b, kFaceH);
    for (int face = 18; face < 28; face++) {
        SCOPED_TRACE(face);
        for (int k = 0; k < 2; k++) {
            const u16* c = kuchi_paku_tbl[face][k];
            const Rect4& m = type04_mouth_uv[k];
            EXPECT_EQ(c[0], m.l);
            EXPECT_EQ(c[1], m.t);
            EXPECT_EQ(c[0] + c[2], m.r);
            EXPECT_EQ(c[1] + c[3], m.b);
            EXPECT_GE(m.l, type04_face_uv.r);
            EXPECT_LE(m.r, kFaceW);
        }
    }
}

// Every voice line the briefing can name (the stage lines of the seven voice
// sets and the extra lines by face type) has its row in the operator table,
// a stream on the test disc and lip data for the mouth.
TEST(BriefingVoices, EveryLineTheOperatorNamesHasAStreamAndLipData) {
    struct Extra {
        int set;
        u32 voice;
    } const extras[] = {{0, 0x71}, {0, 0x70}, {1, 0x6a}, {2, 0xa5}, {2, 0xa8}, {6, 0x34}};
    auto check = [](int set, u32 v) {
        SCOPED_TRACE("set " + std::to_string(set) + " voice " + std::to_string(v));
        ASSERT_LE(v, u32(kOpeBriefVoiceMax));
        ASSERT_LT(int(v), kOpeStrLines);
        const VoiceLine& l = ope_str_tbl[set][v];
        EXPECT_NE(sound_disc_stream(l.file), nullptr);
        EXPECT_NE(l.lip, nullptr);
    };
    int named = 0;
    for (int set = 0; set < kOpeVoiceSets; set++)
        for (int i = 0; i < 4 * 23; i++) {
            const u32 v = OpeVoiceTbl[set][i];
            if (v == 0xff) continue;
            named++;
            check(set, v);
        }
    EXPECT_GE(named, 2 * 23 * kOpeVoiceSets);
    for (const Extra& e : extras) check(e.set, e.voice);
}

}  // namespace
