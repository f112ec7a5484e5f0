// The scene actors' set-up from the scene cast and their life cycle: mechs,
// a Brontar, and the scenes' own hooks.
#include "heavy/brontar/ma_tbl.h"
#include "heavy/heavy_model_tbl.h"
#include "tests/demo/pieces/demo_fixture.h"
#include "tools/lib/disc_brontar.h"
#include "unit/ground/pl04.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_init.h"
#include "unit/pl_trans.h"

namespace {

class Actors : public DemoTest {};

TEST_F(Actors, TheCastBuildsLiveActorsAndAnEmptySlotIsNeverMoved) {
    const s8 types[6] = {0x04, -1, 0x00, -1, -1, -1};
    const s8 vars[6] = {2, 0, 1, 0, 0, 0};
    for (int i = 0; i < 6; i++) {
        Sys->demo_type[i] = types[i];
        Sys->demo_var[i] = vars[i];
        Sys->demo_team[i] = 1;
    }
    Sys->demo_no = kTestDemo;
    SbyPlWorkInit();
    EXPECT_EQ(pl_work(0)->obj.alive, 1);
    EXPECT_EQ(pl_work(1)->obj.alive, 0);
    EXPECT_EQ(pl_work(2)->cfg.variant, 1);
    EXPECT_EQ(pl_work(2)->cfg.team, 1);
    EXPECT_EQ(pl_work(2)->cfg.slot, 2);
    for (int k = 0; k < 3; k++) SbyPlayerMoveMain();
    for (const int s : {0, 2}) {
        const PlWork* u = pl_work(s);
        EXPECT_EQ(u->obj.phase, 1) << s;
        EXPECT_EQ(u->obj.trans, DemoPlayerTrans);
        EXPECT_EQ(u->obj.trans_req, 1);
        // Type 0x04's set-up shows its missile pod only with sub kind 1.
        const u32 pod = u->cfg.unit_type == 0x04 && u->cfg.sub_kind == 0 ? kPl04PodBits : 0u;
        EXPECT_EQ(u->part_bits, PlTransBit[u->cfg.unit_type] & ~pod);
        EXPECT_EQ(u->obj.vital_max, PlVitalData[u->cfg.unit_type][0]);
        EXPECT_FLOAT_EQ(u->ceil_y, 5000.0f);
        EXPECT_FLOAT_EQ(u->mot_l.rate, 1.0f);
    }
    const PlWork* empty = pl_work(1);
    EXPECT_EQ(empty->obj.phase, 0);
    EXPECT_EQ(empty->obj.trans_req, 0);
    // 26: die, gone one update later, not live one more update later.
    const std::vector<u8> s = {0x26, 0x01, 0x02, 0xff};
    demo_channels_start(s.data(), nullptr, nullptr, nullptr);
    DemoSetMove();
    EXPECT_EQ(pl_work(2)->obj.phase, 2);
    SbyPlayerMoveMain();
    EXPECT_EQ(pl_work(2)->obj.phase, 3);
    SbyPlayerMoveMain();
    EXPECT_EQ(pl_work(2)->obj.alive, 0);
    EXPECT_EQ(pl_work(0)->obj.alive, 1);
}

TEST_F(Actors, ThrustersLightingPlayTheirSoundOnceAndAMotionEndWithNothingQueuedHolds) {
    PlWork* u = actor(0, 0x00);
    const std::vector<u8> s = {0x31, 0x04, 0x00, MOT_DEMO, 0x01, 0x00, 0x33, 0x02, 0x00, 0x01, 0xff};
    demo_channels_start(s.data(), nullptr, nullptr, nullptr);
    update();
    EXPECT_EQ(pl_head(u)->thrust_prev, 2);
    s32 k = 0;
    while (pl_head(u)->demo_cmd[1] == 1 && k < 400) update(), k++;
    ASSERT_LT(k, 400);
    EXPECT_EQ(pl_head(u)->demo_queue[1], 0);
    const f32 t = u->mot_l.key_time;
    update();
    EXPECT_FLOAT_EQ(u->mot_l.key_time, t);   // the last pose holds
}

}  // namespace

namespace {

TEST_F(Actors, TheScenesOwnAfterMoveHooksOverrideTheBattles) {
    // Type 7's scene hook does nothing; type 0x10's counts the loop down.
    PlWork* a = actor(0, 0x07);
    PlWork* b = actor(1, 0x10);
    a->hover_hold = 3;
    b->hover_hold = 3;
    SbyPlayerMoveMain();
    EXPECT_EQ(a->hover_hold, 3);
    EXPECT_EQ(b->hover_hold, 2);
    SbyPlayerMoveMain();
    SbyPlayerMoveMain();
    EXPECT_EQ(b->hover_hold, 0);
    SbyPlayerMoveMain();
    EXPECT_EQ(b->hover_hold, 0);
}

}  // namespace

namespace {

// A Brontar in the cast (type 0x21, the variant -1 the selection gives it):
// set up from its kind's tables with its motion pack on both channels and the
// Brontar draw; a strike started by command 31 plays to its end, which ends
// the motion command, while the move command walks it along its facing.
TEST_F(Actors, ABrontarActorPlaysItsStrikeToTheEndAndWalks) {
    write(kTypePackAt, brontar_motion_pack(kBrontarMotionFile[1]));
    BrontarMotionTbl()[1].data = kTypePackAt;
    for (int i = 0; i < 6; i++) Sys->demo_type[i] = -1;
    Sys->demo_type[0] = 0x21;
    Sys->demo_var[0] = -1;
    Sys->demo_team[0] = 0;
    SbyPlWorkInit();
    SbyPlayerMoveMain();
    PlWork* u = pl_work(0);
    EXPECT_EQ(u->obj.kind, OBJ_BRONTAR);
    EXPECT_EQ(u->obj.phase, 1);
    EXPECT_EQ(u->obj.trans, BrontarTrans);
    EXPECT_EQ(u->part_bits, MaTransBit[1]);
    EXPECT_EQ(u->mot_u.pack, kTypePackAt);
    EXPECT_EQ(u->mot_l.pack, kTypePackAt);
    EXPECT_EQ(u->obj.team, 0);
    // 31: strike (group 1, motion 0); 34: speed number 1 along the facing.
    const std::vector<u8> s = {0x31, 0x04, 0x00, 0x01, 0x00, 0x00, 0x34, 0x02, 0x00, 0x01, 0xff};
    demo_channels_start(s.data(), nullptr, nullptr, nullptr);
    s32 k = 0;
    do update(), k++;
    while (pl_head(u)->demo_cmd[1] == 1 && k < 400);
    ASSERT_LT(k, 400);
    EXPECT_EQ(u->mot_l.status, 2);
    EXPECT_GT(k, 30);   // the strike took its length
    EXPECT_NEAR(u->obj.pos[2], 2.5f * f32(k), 0.01f);
}

// Type 0x12's scene init hook shows the hands its set-up made: the hand mask
// is the second hand's byte shifted up, or the first's.
TEST_F(Actors, TypeTwelveShowsTheHandsItsSetUpMade) {
    for (int i = 0; i < 6; i++) Sys->demo_type[i] = -1;
    Sys->demo_type[0] = 0x12;
    SbyPlWorkInit();
    SbyPlayerMoveMain();
    const Pl12Area* a = type_area_of<Pl12Area>(pl_work(0));
    EXPECT_EQ(a->hand_present[0], 1);
    EXPECT_EQ(a->hand_present[1], 1);
    EXPECT_EQ(a->hand_mask, 3);
}

}  // namespace
