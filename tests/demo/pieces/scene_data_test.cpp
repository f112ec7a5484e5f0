// The stand-by scene's choice and cast, the cinema bars, the scene's random
// numbers and the scene projection.
#include "tests/demo/pieces/demo_fixture.h"
#include "world/hit_resolve.h"

namespace {

class SceneData : public DemoTest {
protected:
    // Player 0 on `team` in a unit of (type, variant) on a ground stage.
    static void player(s8 stage, s8 team, s8 type, s8 var = 0) {
        Sys2->local_slot = 0;
        Sys->stage_kind = 0;
        Sys->stage_no = stage;
        Sys2->pl_side[0] = team;
        Sys2->pl_unit[0] = type;
        Sys2->pl_variant[0] = var;
        for (int i = 0; i < 6; i++) Sys->load_type[i] = -1, Sys->load_var[i] = 0;
    }
    static void planned(std::initializer_list<std::pair<s8, s8>> units) {
        int i = 0;
        for (auto [t, v] : units) Sys->load_type[i] = t, Sys->load_var[i] = v, i++;
    }
};

TEST_F(SceneData, TheStageTeamAndTypeChooseTheDemo) {
    struct Case {
        s8 stage, team, type, demo;
    };
    for (const Case c : {Case{3, 0, 0x11, 3}, Case{3, 1, 0x0c, 1}, Case{0, 0, 0x05, 0}, Case{18, 0, 0x05, 0},
                         Case{17, 1, 0x05, 0}, Case{17, 0, 0x05, 4}, Case{16, 1, 0x05, 5}, Case{7, 0, 0x10, 6},
                         Case{9, 0, 0x12, 5}, Case{9, 0, 0x21, 4}, Case{9, 1, 0x21, 5}, Case{4, 0, 0x21, 0},
                         Case{5, 0, 0x01, 2}, Case{6, 0, 0x04, 8}, Case{8, 0, 0x04, 9}, Case{12, 0, 0x10, 7},
                         Case{4, 1, 0x12, 0}, Case{4, 1, 0x04, 7}, Case{8, 1, 0x10, 6}}) {
        player(c.stage, c.team, c.type);
        DemoWorkSet();
        EXPECT_EQ(Sys->demo_no, c.demo) << int(c.stage) << " " << int(c.team) << " " << int(c.type);
        EXPECT_EQ(Sys->demo_type[0], c.type);
        EXPECT_EQ(Sys->demo_type[5], -1);
        for (int i = 0; i < 6; i++) EXPECT_EQ(Sys->demo_team[i], c.team);
    }
    // The set-up starts channel 0 on the demo's script with bars shown.
    EXPECT_EQ(DemoCinescoAlpha, 255);
    EXPECT_EQ(DemoCinescoAlpha_G, 0);
    EXPECT_EQ(DemoCmdPtr[0], SrDemoSetTbl[Sys->demo_no]);
    EXPECT_EQ(DemoCmdPtr[1], nullptr);
}

TEST_F(SceneData, TheCastRules) {
    struct Case {
        s8 stage, team, type, var;
        std::vector<std::pair<s8, s8>> planned;
        s8 demo;
        s8 cast[5][2];
    };
    const std::vector<Case> cases = {
        // demo 2: the other of types 0 and 1, a battleship of type 48.
        {3, 0, 0x00, 1, {}, 2, {{0, 1}, {1, 0}, {48, 0}, {-1, 0}, {-1, 0}}},
        {3, 0, 0x01, 0, {}, 2, {{1, 0}, {0, 0}, {48, 0}, {-1, 0}, {-1, 0}}},
        // demo 1, no planned ally: type 4, or T - 1 for 0x0f, 0x0a and 5.
        {3, 1, 0x0c, 0, {}, 1, {{0x0c, 0}, {4, 0}, {54, 0}, {54, 0}, {4, 0}}},
        {3, 1, 0x0a, 2, {}, 1, {{0x0a, 2}, {9, 0}, {54, 0}, {54, 0}, {9, 0}}},
        // stage 7, type 5 with an ally of type 0x0a: shown as type 4.
        {7, 1, 0x05, 0, {{0x05, 0}, {0x0a, 3}}, 1, {{5, 0}, {4, 0}, {54, 0}, {54, 0}, {4, 0}}},
        // the player's own unit is never the partner; another variant is.
        {3, 1, 0x0c, 1, {{0x0c, 1}, {0x0c, 2}}, 1, {{0x0c, 1}, {0x0c, 2}, {54, 0}, {54, 0}, {0x0c, 2}}},
        // a team-0 unit or a Brontar is not a team-1 partner; 0x10 becomes 4.
        {3, 1, 0x0c, 0, {{0x02, 0}, {0x21, 0}, {0x10, 1}}, 1, {{0x0c, 0}, {4, 0}, {54, 0}, {54, 0}, {4, 0}}},
        {3, 1, 0x0b, 0, {{0x0b, 1}}, 1, {{0x0b, 0}, {4, 0}, {54, 0}, {54, 0}, {4, 0}}},
        // demo 8 repeats the player's unit in slots 2 and 3.
        {4, 0, 0x04, 3, {}, 8, {{4, 3}, {2, 0}, {4, 3}, {4, 3}, {2, 0}}},
        // demo 5 (team 1, stages 9 on): rule -4.
        {9, 1, 0x0b, 0, {{0x0b, 1}}, 5, {{0x0b, 0}, {8, 0}, {-1, 0}, {-1, 0}, {-1, 0}}},
        {9, 1, 0x0a, 0, {{0x0f, 1}}, 5, {{0x0a, 0}, {9, 0}, {-1, 0}, {-1, 0}, {-1, 0}}},
        {9, 1, 0x04, 0, {{0x10, 1}}, 5, {{0x04, 0}, {0x10, 1}, {-1, 0}, {-1, 0}, {-1, 0}}},
        {9, 1, 0x12, 0, {}, 5, {{0x12, 0}, {8, 0}, {-1, 0}, {-1, 0}, {-1, 0}}},
        {9, 1, 0x06, 0, {}, 5, {{0x06, 0}, {4, 0}, {-1, 0}, {-1, 0}, {-1, 0}}},
    };
    for (const Case& c : cases) {
        player(c.stage, c.team, c.type, c.var);
        int i = 0;
        for (auto [t, v] : c.planned) Sys->load_type[i] = t, Sys->load_var[i] = v, i++;
        DemoWorkSet();
        ASSERT_EQ(Sys->demo_no, c.demo) << int(c.type);
        for (int s = 0; s < 5; s++) {
            EXPECT_EQ(Sys->demo_type[s], c.cast[s][0]) << "type 0x" << std::hex << int(c.type) << " slot " << s;
            EXPECT_EQ(Sys->demo_var[s], c.cast[s][1]) << "type 0x" << std::hex << int(c.type) << " slot " << s;
        }
    }
}

TEST_F(SceneData, ModelSetsEnemiesAndFaces) {
    player(7, 0, 0x10);   // demo 6 on stage 7: model set 11
    Sys->face_no[0] = 5;
    Sys->side_face[0] = 3;
    Sys->side_face[1] = 4;
    DemoWorkSet();
    ASSERT_EQ(Sys->demo_no, 6);
    const s8 sortie[4] = {6, -1, 11, -1};
    for (int i = 0; i < 4; i++) EXPECT_EQ(Sys->demo_sortie[i], sortie[i]) << i;
    const s8 enemy[4] = {2, -1, -1, -1};
    for (int i = 0; i < 4; i++) EXPECT_EQ(Sys->demo_enemy[i], enemy[i]);
    const s8 faces[6] = {5, 0, 0, 0, 3, 0};
    for (int i = 0; i < 6; i++) EXPECT_EQ(Sys->demo_face[i], faces[i]) << i;
    player(3, 1, 0x0c);   // demo 1 on stage 3: set 5 = (2, 10)
    DemoWorkSet();
    EXPECT_EQ(Sys->demo_sortie[0], 2);
    EXPECT_EQ(Sys->demo_sortie[1], 10);
    EXPECT_EQ(Sys->demo_sortie[2], 5);
    EXPECT_EQ(Sys->demo_face[4], 0);
    EXPECT_EQ(Sys->demo_face[5], 4);
    EXPECT_EQ(DemoTeamTypeTbl[18], 1);
    EXPECT_EQ(DemoTeamTypeTbl[17], 0);
    EXPECT_EQ(DemoTeamTypeTbl[33], 0);
    EXPECT_EQ(DemoTeamTypeTbl[61], 1);
}

TEST_F(SceneData, BarsFallByTheirStepToZeroAndRandomNumbersFollowTheirRule) {
    DemoCinescoAlpha = 255;
    DemoCinescoAlpha_G = -4;
    s32 k = 0;
    while (DemoCinescoAlpha_G != 0 && k < 100) {
        const u16 before = DemoCinescoAlpha;
        DemoCinescoMove();
        k++;
        if (DemoCinescoAlpha_G) {
            EXPECT_EQ(DemoCinescoAlpha, before - 4);
        }
    }
    EXPECT_EQ(k, 64);   // 255 - 63 x 4 = 3, then below 0
    EXPECT_EQ(DemoCinescoAlpha, 0);
    DemoCinescoMove();
    EXPECT_EQ(DemoCinescoAlpha, 0);
    DemoCinescoAlpha_G = 100;
    DemoCinescoMove();
    DemoCinescoMove();
    DemoCinescoMove();
    EXPECT_EQ(DemoCinescoAlpha, 255);
    EXPECT_EQ(DemoCinescoAlpha_G, 0);

    DemoRnd = 0;
    EXPECT_EQ(DemoGetRandom(), 0x3711);
    EXPECT_EQ(DemoGetRandom(), 0x4a66);
    Sys->game_frames = 0x10003;
    player(3, 0, 0x11);
    DemoWorkSet();
    EXPECT_EQ(DemoRnd, u16(3 * 0x1305));
}

}  // namespace
