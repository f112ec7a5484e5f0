// The space driver's order and life cycle, its counters and slow motion,
// the parameters, attack selection and the movement helpers, on records.
#include <cmath>
#include <set>

#include "tests/unit/space/driver/space_fixture.h"
#include "unit/pl_check.h"
#include "unit/pl_init.h"
#include "unit/pl_input.h"
#include "unit/sp_common.h"
#include "battle/game_setup.h"

namespace {

using dmgkit::find;

class SpFrame : public spkit::Space {};

// A battleship in slot 4 moves first, then the mechs in slot order; no
// record twice; `moved` is cleared for every slot.
TEST_F(SpFrame, BattleshipsMoveFirstAndNoRecordTwice) {
    PlWork* ship = sp_unit(4, 0x30, 1, 1);
    ship->obj.kind = OBJ_BATTLESHIP;
    ship->obj.phase = 9;   // outside the ship's phases: its Main only logs
    PlWork* dead = pl_work(2);
    dead->obj.alive = 0;
    dead->obj.moved = 1;
    PlWork* m = sp_unit(0, 0x00, 0, 0);
    m->obj.phase = 9;   // not run: only logged
    PlayerMoveSpace();
    const std::string first = trace.empty() ? "" : trace.front();
    EXPECT_EQ(first.rfind("BattleShipMain slot 4", 0), 0u) << first;
    int ships = 0;
    for (const auto& l : trace) ships += l.rfind("BattleShipMain", 0) == 0;
    EXPECT_EQ(ships, 1);
    EXPECT_EQ(dead->obj.moved, 0);
}

// The gauge never passes 4000; airState 1 neither gains nor counts the wait.
TEST_F(SpFrame, BoostGaugeCountsAndCaps) {
    PlWork* u = sp_unit(0, 0x00, 0, 0);
    u->boost_regen = 210;
    u->boost_regen_air = 8;
    u->boost = 3900;
    space::ck_counter(u);
    EXPECT_EQ(u->boost, 4000);
    u->boost = 100;
    u->boost_wait = 3;
    u->air_state = 1;
    for (int i = 0; i < 5; i++) space::ck_counter(u);
    EXPECT_EQ(u->boost, 100);
    EXPECT_EQ(u->boost_wait, 3);
    u->air_state = 2;
    space::ck_counter(u);
    EXPECT_EQ(u->boost_wait, 2);
    u->boost_wait = 0;
    space::ck_counter(u);
    EXPECT_EQ(u->boost, 108);
    u->boost_recover_block = 2;
    u->act_flags = 0x1;
    space::ck_counter(u);
    EXPECT_EQ(u->boost_recover_block, 2);
    EXPECT_EQ(u->boost, 108);
}

// Hit stop 3: rates 0.03, 0.03, then 1.0, whatever the slow kind.
TEST_F(SpFrame, HitStopThreeGivesTwoSlowFramesThenOne) {
    PlWork* u = sp_unit(0, 0x00, 0, 0);
    u->obj.hit_stop = 3;
    u->near_enemy_dist = 5.0f;   // slow kind 1
    const f32 want[3] = {0.03f, 0.03f, 1.0f};
    for (f32 w : want) {
        pl_check_slow(u);
        EXPECT_FLOAT_EQ(u->time_rate, w);
        EXPECT_FLOAT_EQ(u->mot_l.rate, w);
        EXPECT_FLOAT_EQ(u->mot_u.rate, w);
    }
    pl_check_slow(u);
    EXPECT_FLOAT_EQ(u->time_rate, 0.6f);
    u->act_flags = 0x80;   // stepping: no slow motion near an enemy
    pl_check_slow(u);
    EXPECT_FLOAT_EQ(u->time_rate, 1.0f);
}

// A CPU unit erased in game kind 1 restarts; in any other kind it is removed
// and its team's count drops.
TEST_F(SpFrame, ErasedCpuUnitsRestartOnlyInGameKindOne) {
    for (s8 kind : {s8(1), s8(0)}) {
        SetUp();
        Sys2->game_kind = kind;
        PlWork* u = sp_unit(1, 0x00, 1, 1);
        u->obj.phase = PHASE_ERASE;
        Sys->cpu_alive[1] = 3;
        space::pl_erase(u);
        if (kind == 1) {
            EXPECT_EQ(u->obj.phase, PHASE_MAIN);
            EXPECT_EQ(u->obj.step, 0);
            EXPECT_EQ(u->cam_mode, -1);
            EXPECT_EQ(Sys->cpu_alive[1], 3);
        } else {
            EXPECT_EQ(u->obj.alive, 0);
            EXPECT_EQ(Sys->cpu_alive[1], 2);
        }
        TearDown();
    }
}

// 49.9 past the free sphere: no return; 50.0: the return starts and locks the pad.
TEST_F(SpFrame, TheReturnStartsFiftyPastTheFreeSphere) {
    for (f32 past : {49.9f, 50.0f}) {
        SetUp();
        PlWork* u = sp_unit(0, 0x00, 0, 0);
        u->entry_done = 1;
        for (int i = 0; i < 3; i++) Sys->space_centre[i] = 0.0f;
        u->obj.pos[0] = kSpFreeRadius + past;
        space::ck_counter(u);
        EXPECT_EQ(u->auto_pilot, past >= 50.0f ? 1 : 0) << past;
        EXPECT_EQ(u->pad_off, past >= 50.0f ? 1 : 0) << past;
        TearDown();
    }
}

// ---- parameters ----------------------------------------------------------------------------------------

TEST_F(SpFrame, ParametersOfTypeZero) {
    PlWork* h = sp_unit(0, 0x00, 0, 0);
    PlWork* c = sp_unit(1, 0x00, 1, 1);
    space::pl_parmset(h);
    space::pl_parmset(c);
    EXPECT_EQ(h->obj.vital, 520);
    EXPECT_EQ(c->obj.vital, 416);
    EXPECT_FLOAT_EQ(h->roll_center_y, 12.0f);
    space::pl_parmset1(h);
    EXPECT_EQ(h->step_ang_mid, 12743);
    EXPECT_EQ(h->boost_cost[2], 240);
    EXPECT_FLOAT_EQ(h->jump_power, 1.76f);
    EXPECT_FLOAT_EQ(h->max_rise_speed, 1.0f);
    EXPECT_EQ(h->jump_ang[0], 8192);
    // Campaign type 0x11 at loadout 4 gains 180 a frame, 60 outside.
    PlWork* t = sp_unit(2, 0x11, 0, 0);
    space::pl_parmset1(t);
    EXPECT_EQ(t->boost_regen, 60);
    Sys2->game_kind = 2;
    t->cfg.weapon_level = 4;
    space::pl_parmset1(t);
    EXPECT_EQ(t->boost_regen, 180);
}

TEST_F(SpFrame, TheLinkReloadSettingOverridesBothBlocks) {
    PlWork* u = sp_unit(0, 0x00, 0, 0);
    const s16 row_kind = PlWeaponParam[0]->main_mode;
    net_reload_flag = 1;
    space::pl_parmset(u);
    EXPECT_EQ(u->weapon[0].kind, row_kind);   // game kind 1: ignored
    Sys2->game_kind = 4;
    space::pl_parmset(u);
    EXPECT_EQ(u->weapon[0].kind, 3);
    EXPECT_EQ(u->weapon[1].kind, 3);
    net_reload_flag = 0;
    space::pl_parmset(u);
    EXPECT_EQ(u->weapon[0].kind, row_kind);
}

TEST_F(SpFrame, TheSpaceActTable) {
    EXPECT_EQ(PLAYER_SPC_TBL[4][0x00][1], 4);
    EXPECT_EQ(PLAYER_SPC_TBL[13][0x05][0], 13);
    EXPECT_EQ(PLAYER_SPC_TBL[16][0x00][1], -1);
    EXPECT_EQ(PLAYER_SPC_TBL[16][0x01][0], -2);
    EXPECT_EQ(PLAYER_SPC_TBL[17][0x13][1], 17);
    EXPECT_EQ(PLAYER_SPC_TBL[23][0x00][1], 6);
    EXPECT_EQ(PLAYER_SPC_TBL[48][0x00][1], 46);
    EXPECT_EQ(PLAYER_SPC_TBL[49][0x00][1], 47);
    EXPECT_EQ(PLAYER_SPC_TBL[30][0x00][1], 0);
}

// ---- attack selection ----------------------------------------------------------------------------------

class SpSelect : public spkit::Space {
protected:
    PlWork* u = nullptr;
    void SetUp() override {
        Space::SetUp();
        u = sp_unit(0, 0x00, 0, 0);
        u->cfg.melee_sel = 0;
        u->cfg.main_sel = 1;
        u->cfg.sub_sel = 1;
    }
};

TEST_F(SpSelect, SubBeatsMain) {
    u->cmd = kCmdShot | kCmdSub;
    EXPECT_EQ(Cksp_ToAttack(u), 1);
    EXPECT_EQ(u->atk_kind, 2);
    EXPECT_EQ(u->mode_u, 50);
}

TEST_F(SpSelect, AMainRequestWaitsWhileTheLockOnSwitchIsSet) {
    u->lock_on_sw = 1;
    u->cmd = kCmdShot;
    EXPECT_EQ(Cksp_ToAttack(u), 0);
    EXPECT_EQ(u->pending_req, kCmdShot);
    EXPECT_EQ(u->cmd & 0x3f, 0u);
    u->lock_on_sw = 0;
    u->cmd = 0;
    EXPECT_EQ(Cksp_ToAttack(u), 1);
    EXPECT_EQ(u->atk_kind, 1);
    EXPECT_EQ(u->pending_req, 0);
    EXPECT_EQ(u->mode_u, 49);
}

// Every footState and request gives a lever row of 0, 3, 6, 7, 8, 11, 12, 13
// and an aim row of 0, 2, 3, 4, 5, 7, 11, 13.
TEST_F(SpSelect, TheRowsEachChooserCanPick) {
    std::set<int> lever, aim;
    for (u8 foot = 0; foot < 13; foot++)
        for (u32 cmd : {kCmdMelee, kCmdMelee | kCmdMeleeJump, kCmdShot, kCmdShot | kCmdShotJump})
            for (int variant : {0, 1}) {
                for (int chooser = 0; chooser < 2; chooser++) {
                    SetUp();
                    u->move_kind = foot;
                    u->cmd = cmd;
                    u->atk_kind = (cmd & kCmdShot) ? 1 : 0;
                    u->obj.speed = 1.0f;
                    u->step_guard = 1;
                    u->wake_time = variant ? 5.0f : 0.0f;
                    u->air_dash = u8(variant ? 10 : 0);
                    u->pad.held = variant ? kPadUp : 0;
                    if (chooser == 0) {
                        space::at_type_check0(u, &Sp02_Atck_Norm_Dat);
                        lever.insert(u->atk_row);
                    } else {
                        space::at_type_check1(u, &Sp00_Atck_Mshl_Dat);
                        aim.insert(u->atk_row);
                    }
                    TearDown();
                }
            }
    SetUp();
    u->act_flags = 0x20;
    space::at_type_check1(u, &Sp00_Atck_Mshl_Dat);
    aim.insert(u->atk_row);
    for (int r : lever) EXPECT_TRUE(r == 0 || r == 3 || r == 6 || r == 7 || r == 8 || r == 11 || r == 12 || r == 13) << r;
    for (int r : aim) EXPECT_TRUE(r == 0 || r == 2 || r == 3 || r == 4 || r == 5 || r == 7 || r == 11 || r == 13) << r;
}

TEST_F(SpSelect, SpacePlAttackSetRestartsAnEqualUpperModeAttackNumSetDoesNot) {
    u->mode_u = 49;
    u->act_u.action = 7;
    u->atk_row = 0;
    u->atk_col = 0;
    EXPECT_EQ(space::AttackNumSet(u, &Sp00_Atck_Mshl_Dat), 1);
    EXPECT_EQ(u->act_u.action, 7);
    u->act_flags = 0;
    EXPECT_EQ(SpacePlAttackSet(u, Sp00_Atck_Mshl_Dat.entry[0], 0), 1);
    EXPECT_EQ(u->act_u.action, 0);
}

// A lever to the right picks the right's column (4), not the left's.
TEST_F(SpSelect, TheLeverColumnKeepsLeftAndRightApart) {
    const struct {
        u16 pad;
        int column;
    } cases[] = {{kPadUp, 1}, {kPadLeft, 2}, {kPadDown, 3}, {kPadRight, 4}};
    for (const auto& c : cases) {
        u->pad.held = c.pad;
        u->atk_col = 0;
        SpaceAttackDirSet(u);
        EXPECT_EQ(u->atk_col, c.column) << std::hex << c.pad;
        EXPECT_EQ(u->lock_state, 3);
    }
}

// A melee during a step with an empty row-11 cell gives back the lever and turn values.
TEST_F(SpSelect, AStepWithAnEmptyCellRestoresTheLeverValues) {
    PlAtckTable t = Sp02_Atck_Norm_Dat;
    for (PlAtckEntry& e : t.entry[11]) e.flags = 0xffff;
    u->move_kind = 9;
    u->step_guard = 1;
    u->obj.speed = 1.0f;
    u->target_dir = 0x1234;
    u->target_octant = 0x2000;
    u->obj.turn[1] = 77;
    u->cmd = kCmdMelee;
    u->atk_kind = 0;
    EXPECT_EQ(space::at_type_check0(u, &t), 0);
    EXPECT_EQ(u->target_dir, 0x1234);
    EXPECT_EQ(u->target_octant, 0x2000);
    EXPECT_EQ(u->obj.turn[1], 77);
}

// ---- helpers ---------------------------------------------------------------------------------------------

TEST_F(SpFrame, TurnsAndTravel) {
    PlWork* u = sp_unit(0, 0x00, 0, 0);
    // A point straight behind turns the unit about its own up.
    const f32 behind[4] = {0, 0, -10, 1};
    SpPlTurnToPointRate(u, behind, 0.25f);
    EXPECT_NEAR(u->base_mat[1][1], 1.0f, 1e-4);
    EXPECT_NEAR(u->base_mat[2][0], std::sin(6.2831853f / 8), 2e-3);
    // Exactly enough angle lands on the point; one unit short does not.
    sp_unit(0, 0x00, 0, 0);
    const f32 side[4] = {10, 0, 0, 1};
    EXPECT_EQ(SpPlTurnToPointAng(u, side, 0x3fff), 0);
    sp_unit(0, 0x00, 0, 0);
    EXPECT_EQ(SpPlTurnToPointAng(u, side, 0x4000), 1);
    EXPECT_NEAR(u->base_mat[2][0], 1.0f, 1e-4);
    // A braking move stops at rest; a pushing accel stops at once.
    u->obj.speed = 1.0f;
    u->obj.accel = -0.4f;
    const f32 ahead[4] = {0, 0, 1, 0};
    int n = 0;
    while (!Sp_Rate_G(u, ahead) && n < 10) n++;
    EXPECT_EQ(n, 2);
    EXPECT_EQ(u->obj.speed, 0.0f);
    u->obj.speed = 1.0f;
    u->obj.accel = 0.1f;
    EXPECT_EQ(Sp_Rate_G(u, ahead), 1);
    // The camera-plane turn never leaves a component along the camera's up.
    f32 v[4] = {0, 1, 1, 0};
    const f32 goal[4] = {1, 0.5f, 0, 0};
    SpPlVectorTurnToVectorCamXZRate(u, v, goal, 0.3f);
    EXPECT_EQ(v[1], 0.0f);
}

}  // namespace
