// The transition checks after the chain (upper body, water, time rate) and
// attack selection.
#include "tests/unit/frame/frame_fixture.h"
#include "unit/pl_act.h"
#include "unit/pl_attack.h"
#include "unit/pl_check.h"
#include "unit/pl_motion.h"
#include "unit/pl_move.h"

namespace {

using Checks = FrameTest;
using Attack = FrameTest;

// A unit standing in the basin of the water stage, `height` above its floor.
PlWork* in_basin(f32 height) {
    // This takes slot 0 as the last mech(0, ...) call left it, so that call has to come first.
    PlWork* u = pl_work(0);
    u->obj.pos[1] += height;
    return u;
}

TEST_F(Checks, AnAirDashWithoutTheReBoostByteNeverBoostsAgain) {
    for (s8 reboost : {0, 1}) {
        PlWork* u = mech(0);
        u->act = 20;
        u->mode_l = 20;
        u->air_state = 1;
        u->pad.held = u->pad.press = 0x80;
        u->act_timer = 0.0f;
        u->dash_spent = reboost;
        ckck_air_dash(u);
        EXPECT_EQ(u->act, reboost ? 9 : 20) << int(reboost);
        // The air dash ends once spent with the lever neutral.
        if (!reboost) {
            // Only the press is cleared; held keeps 0x80. With dash_spent at 1, a fresh press
            // gives act 9 and no press gives act 21, while dash_spent at 0 leaves act 20 alone
            // even on a press.
            u->pad.press = 0;
            u->dash_spent = 1;
            ckck_air_dash(u);
            EXPECT_EQ(u->act, 21);
        }
    }
}

TEST_F(Checks, Type0x11NeverRunsAgainFromTheRunEnd) {
    for (u8 type : {0x00, 0x11}) {
        PlWork* u = mech(0, type);
        u->act = 3;
        // The lower mode is read from the act table so that it agrees with act 3 for the type
        // under test; for type 0x11 that is mode 34.
        u->mode_l = PLAYER_ACT_TBL[3][type][1];
        u->pad.held = SW_UP;
        ckck_run_end(u);
        EXPECT_EQ(u->act, type == 0x11 ? 3 : 1) << int(type);
    }
}

// The unit starts on dry floor with the state of a wet one: bit 0x200, the water rate and a
// foreign gravity. One pl_check_aqua call has to undo all of it, and the leg motion rate and
// time_rate must follow env_rate in that same call.
TEST_F(Checks, LeavingTheWaterRestoresJumpPowerThatFrame) {
    PlWork* u = mech(0, 0, 0, 0, 968.0f, 968.0f);
    u->act_flags = 0x200;
    u->gravity = -0.01f;
    u->env_rate = PlEnvSpeed[0][1];
    pl_check_aqua(u);
    EXPECT_EQ(u->act_flags & 0x200, 0);
    EXPECT_FLOAT_EQ(u->gravity, PlJumpPower[0][2]);
    EXPECT_FLOAT_EQ(u->env_rate, PlEnvSpeed[0][0]);
    EXPECT_FLOAT_EQ(u->mot_l.rate, PlEnvSpeed[0][0]);
    EXPECT_FLOAT_EQ(u->time_rate, PlEnvSpeed[0][0]);
}

// Entering the water with air_state 1 or 2 leaves a hundredth of both speeds: 2.0 becomes 0.02 and
// -1.0 becomes -0.01. With air_state 0 the speeds stay whole unless the unit is hidden. The water
// bit, rate and splash are expected in all four cases.
TEST_F(Checks, BoostingIntoTheWaterCutsForwardAndVerticalSpeed) {
    struct Case {
        s8 air;
        bool hidden;
        f32 scale;
    } cases[] = {{1, false, 0.01f}, {2, false, 0.01f}, {0, false, 1.0f}, {0, true, 0.01f}};
    for (const Case& c : cases) {
        PlayerWorkInit();
        mech(0, 0, 0, 0, 1326.0f, 1326.0f);
        PlWork* u = in_basin(40.0f);   // the body point under the surface, the feet at the bottom + 40
        u->obj.pos[1] = -35.0f;
        u->air_state = c.air;
        u->hidden = c.hidden;
        u->obj.speed = 2.0f;
        u->obj.vec[1] = -1.0f;
        pl_check_aqua(u);
        EXPECT_EQ(u->act_flags & 0x200, 0x200);
        EXPECT_FLOAT_EQ(u->obj.speed, 2.0f * c.scale) << int(c.air) << c.hidden;
        EXPECT_FLOAT_EQ(u->obj.vec[1], -1.0f * c.scale) << int(c.air) << c.hidden;
        EXPECT_FLOAT_EQ(u->env_rate, PlEnvSpeed[0][1]);
        EXPECT_EQ(pl_head(u)->splash_up, 1);
    }
}

// The count goes down before the rate is chosen: 5 becomes 4, 3, 2 and 1 with the factor at 0.03,
// and the fifth call reaches 0 and gives 1.0 again. The environment rate multiplies in, so the
// slow frames run at 0.03 * 0.8 = 0.024.
TEST_F(Checks, AFiveFrameHitStopRunsFourFramesAtThreeHundredths) {
    PlWork* u = mech(0);
    u->env_rate = 0.8f;
    u->obj.hit_stop = 5;
    const f32 want[] = {0.03f, 0.03f, 0.03f, 0.03f, 1.0f};
    for (f32 w : want) {
        pl_check_slow(u);
        EXPECT_FLOAT_EQ(u->slow_factor, w);
        EXPECT_FLOAT_EQ(u->mot_u.rate, w * 0.8f);
        EXPECT_FLOAT_EQ(u->time_rate, w * 0.8f);
    }
    EXPECT_EQ(u->obj.hit_stop, 0);
}

TEST_F(Checks, SlowDownByTheNearestDistances) {
    struct Case {
        f32 near, threat;
        u16 flags;
        u8 kind;
        f32 rate;
    } cases[] = {{10, 10000, 0, 1, 0.6f}, {10, 10000, 0x40, 0, 1.0f}, {100, 50, 0, 2, 0.6f}, {100, 100, 0, 0, 1.0f}};
    for (const Case& c : cases) {
        PlWork* u = mech(0);
        u->near_enemy_dist = c.near;
        u->threat_dist = c.threat;
        u->act_flags = c.flags;
        u->mot_l.rate = 1.0f;
        pl_check_slow(u);
        EXPECT_EQ(u->slow_kind, c.kind);
        EXPECT_FLOAT_EQ(u->slow_factor, c.rate);
        // threat_dist is put back to 10000 by each call, so whoever measures threats has to write
        // it again before the next check; an old distance does not keep the slow-down going.
        EXPECT_FLOAT_EQ(u->threat_dist, 10000.0f);
        // Unlike the hit stop, which scales the motion rate too, a slow-down by distance changes
        // slow_factor and leaves the leg motion at 1.0.
        EXPECT_FLOAT_EQ(u->mot_l.rate, 1.0f) << "the channels keep their speeds";
    }
}

TEST_F(Checks, TheUpperBodyFollowsTheAct) {
    PlWork* u = mech(0);
    u->act = 5;
    u->upper_act = 0;
    u->mode_u = 0;
    // Bit 0x1 alone would mark an attack still running in the upper body. upper_sync asks for it
    // to be dropped, so the call clears both and the upper body takes mode 5 from the act.
    u->act_flags = 0x1;
    u->upper_sync = 1;
    u->mot_u.blend = 0;
    pl_check_Upper(u);
    EXPECT_EQ(u->upper_sync, 0);
    EXPECT_EQ(u->act_flags & 1, 0);
    EXPECT_EQ(u->mode_u, 5);
    EXPECT_EQ(u->upper_act, 5);
    // While an attack runs without the lock, nothing is done.
    u->act = 7;
    u->act_flags = 0x2;
    pl_check_Upper(u);
    EXPECT_EQ(u->upper_act, 5);
}

// Only the command word of slot 0 changes here, so mech(0) has to run before this; anything else a
// case needs is set on the returned unit.
PlWork* ready(u32 cmd) {
    PlWork* u = pl_work(0);
    u->cmd = cmd;
    return u;
}

// Command 0x06 asks for the main weapon (0x02) and the sub weapon (0x04) at once. The sub weapon
// is kind 2 and sets only bit 0x1 of the attack bits, so it runs on the upper body.
TEST_F(Attack, TheSubWeaponWinsOverTheMainWeapon) {
    mech(0);
    PlWork* u = ready(0x06);
    EXPECT_EQ(Ckpl_ToAttack(u), 1);
    EXPECT_EQ(u->atk_kind, 2);
    EXPECT_EQ(u->mode_u, 50);
    EXPECT_EQ(u->act_flags & 3, 1);
}

// The lock bits line up with the command bits. In the first case lock 0x04 removes the sub weapon
// from command 0x05, and the melee bit that remains starts kind 0.
TEST_F(Attack, MissionLocks) {
    struct Case {
        u8 lock;
        u32 cmd;
        s32 started;
        u8 kind;
    } cases[] = {{0x04, 0x05, 1, 0}, {0x01, 0x01, 0, 0}, {0x02, 0x02, 0, 0}, {0x00, 0x01, 1, 0}};
    for (const Case& c : cases) {
        mech(0);
        PlWork* u = ready(c.cmd);
        u->attack_lock = c.lock;
        EXPECT_EQ(Ckpl_ToAttack(u), c.started) << int(c.lock);
        if (c.started) {
            EXPECT_EQ(u->atk_kind, c.kind);
        }
    }
}

// A count-down of 5 normally blocks the melee request, as move kind 0 shows. Move kind 8 gets past
// it and selects row 9.
TEST_F(Attack, MeleeWhileLandingDespiteTheCountDown) {
    for (u8 move : {8, 0}) {
        mech(0);
        PlWork* u = ready(0x01);
        u->move_kind = move;
        u->atk_hold = 5;
        EXPECT_EQ(Ckpl_ToAttack(u), move == 8 ? 1 : 0) << int(move);
        if (move == 8) {
            EXPECT_EQ(u->atk_row, 9);
        }
    }
}

// The return value tells the two sorts of entry apart: 1 is upper body only and leaves the legs'
// mode and action as they were, 2 is whole body, which sets the legs' mode to 48, restarts their
// action and empties the upper mode.
TEST_F(Attack, ASubEntryKeepsTheLegsAWholeBodyEntryRestartsThem) {
    PlWork* u = mech(0);
    u->mode_l = 2;
    u->act_l.action = 7;
    EXPECT_EQ(AttackNumSet(u, &Pl00_Atck_Sshl_Dat), 1);
    EXPECT_EQ(u->mode_l, 2);
    EXPECT_EQ(u->act_l.action, 7);
    u->act_flags = 0;
    pl_head(u)->loop_se_count = 5;
    u->air_dash = 4;
    EXPECT_EQ(AttackNumSet(u, &Pl00_Atck_Norm_Dat), 2);
    EXPECT_EQ(u->mode_l, 48);
    EXPECT_EQ(u->act_l.action, 0);
    EXPECT_EQ(u->mode_u, kModeNone);
    EXPECT_EQ(pl_head(u)->loop_se_count, 0);
    EXPECT_EQ(u->air_dash, 0);
    // PlAttackSet replaces the attack bits and sets the modes even when equal.
    u->act_flags = 0x3;
    u->act_l.action = 9;
    EXPECT_EQ(PlAttackSet(u, Pl00_Atck_Sshl_Dat.entry[0], 2), 1);
    EXPECT_EQ(u->act_flags & 3, 1);
    EXPECT_EQ(u->atk_col, 2);
    // mode_l is still 48 from the earlier whole-body entry, so the mode does not change here, yet
    // the leg action must go from 9 back to 0.
    EXPECT_EQ(PlAttackSet(u, Pl00_Atck_Norm_Dat.entry[0], 0), 2);
    EXPECT_EQ(u->act_l.action, 0);
}

TEST_F(Attack, AVariantOneRequestDuringACameraSwingIsTakenAfterIt) {
    PlWork* u = mech(0);
    u->cfg.main_sel = 1;
    u->lock_on_sw = 1;
    // The low six bits, 0x12, are the request and move to pending_req; 0x100 lies outside them and
    // is not stored. With those bits emptied, the next calls have only pending_req to go by.
    u->cmd = 0x12 | 0x100;
    EXPECT_EQ(Ckpl_ToAttack(u), 0);
    EXPECT_EQ(u->pending_req, 0x12);
    EXPECT_EQ(u->cmd & 0x3f, 0u);
    // Still swinging: kept, nothing started.
    EXPECT_EQ(Ckpl_ToAttack(u), 0);
    EXPECT_EQ(u->pending_req, 0x12);
    u->lock_on_sw = 0;
    EXPECT_EQ(Ckpl_ToAttack(u), 1);
    EXPECT_EQ(u->atk_kind, 1);
    EXPECT_EQ(u->pending_req, 0);
    // A variant-0 kind during the swing goes ahead.
    PlWork* v = mech(1);
    v->cfg.melee_sel = 0;
    v->lock_on_sw = 1;
    v->cmd = 0x01;
    EXPECT_EQ(Ckpl_ToAttack(v), 1);
}

// Bit 0x20 marks the stance. A main weapon request is redirected to row 4, column 0, while a melee
// request returns 0.
TEST_F(Attack, InTheStanceWeaponsTakeSituationFourMeleeNothing) {
    PlWork* u = mech(0);
    u->act_flags = 0x20;
    u->cfg.main_sel = 1;
    u->cmd = 0x02;
    EXPECT_EQ(Ckpl_ToAttack(u), 1);
    EXPECT_EQ(u->atk_row, 4);
    EXPECT_EQ(u->atk_col, 0);
    PlWork* v = mech(1);
    v->act_flags = 0x20;
    v->cmd = 0x01;
    EXPECT_EQ(Ckpl_ToAttack(v), 0);
}

TEST_F(Attack, DirectionsFromTheUnsignedWordAndTheTargetsSide) {
    struct Case {
        u16 lever;
        s8 row;
    } cases[] = {{0, 0}, {SW_UP, 1}, {SW_LEFT, 2}, {SW_DOWN, 3}, {SW_RIGHT, 4}, {SW_DOWN | SW_RIGHT, 3}};
    // Down and right held together give 3, the same as down alone, so down is tested before right.
    for (const Case& c : cases) {
        PlWork* u = mech(0);
        u->pad.held = c.lever;
        u->atk_col = 0;
        AttackDirSet(u);
        EXPECT_EQ(u->atk_col, c.row) << std::hex << c.lever;
        EXPECT_EQ(u->lock_state, 3);
    }
    // The shot side from where the other team's unit stands (the unit faces +z).
    struct Side {
        f32 dx, dz;
        s8 row;
        s32 octant;
    } sides[] = {{0, 100, 0, 0}, {100, 0, 2, 0x4000}, {-100, 0, 4, 0xc000}, {10, -100, 3, 0x8000}};
    // The offsets become an angle with 0 along +z and 0x4000 along +x, rounded to an eighth of a
    // turn. For (10, -100) that is about 174 degrees, which rounds to 0x8000 and selects column 3.
    for (const Side& s : sides) {
        PlayerWorkInit();
        PlWork* u = mech(0, 0, 0, 0, 968.0f, 968.0f);
        PlWork* w = mech(1, 0, 1, 1, 968.0f + s.dx, 968.0f + s.dz);
        // The search's aim point on the other unit, seen from bone 1 (facing +z).
        std::memset(u->parts_mtx[1], 0, sizeof u->parts_mtx[1]);
        // A unit diagonal with the position in row 3 places bone 1 at the unit without any
        // rotation, so the angle to search_pos depends on the offsets alone.
        for (int k = 0; k < 3; k++) u->parts_mtx[1][k][k] = 1.0f, u->parts_mtx[1][3][k] = u->obj.pos[k];
        u->parts_mtx[1][3][3] = 1.0f;
        std::memcpy(u->search_pos, w->obj.pos, sizeof u->search_pos);
        u->cfg.main_sel = 1;
        u->act_flags = 0xc0;
        u->cmd = 0x02;
        ASSERT_EQ(Ckpl_ToAttack(u), 1);
        EXPECT_EQ(u->atk_col, s.row) << s.dx << "," << s.dz;
        // Only a started whole-body shot keeps the direction words.
        EXPECT_EQ(u->target_octant, s.row == 3 ? s.octant : 0) << s.dx << "," << s.dz;
        if (s.row == 3) {
            EXPECT_EQ(u->act_flags & 0xc0, 0);
        }
    }
}

TEST_F(Attack, TheEmptySteppingCellSelectsNothing) {
    // The table is copied before a cell is emptied, because the shared one is used again by the
    // filled case below and by other tests.
    PlAtckTable t = Pl00_Atck_Norm_Dat;
    t.entry[11][1].flags = kAtckEmpty;
    for (s32 selector : {0, 1}) {
        PlWork* u = mech(0);
        u->move_kind = 9;
        u->step_guard = 1;
        u->obj.speed = 1.0f;
        u->atk_kind = 0;
        u->cmd = 0x01;
        u->pad.held = SW_UP;
        // Both words start non-zero to show that the stepping row clears them and leaves them at 0
        // when its cell is empty. The standing row in the next test puts them back instead.
        u->target_dir = u->target_octant = 0x1234;
        EXPECT_EQ(selector ? at_type_check1(u, &t) : at_type_check0(u, &t), 0) << selector;
        EXPECT_EQ(u->atk_row, 11);
        EXPECT_EQ(u->atk_col, 1);
        EXPECT_EQ(u->target_dir, 0) << "the cleared words stay 0";
        EXPECT_EQ(u->target_octant, 0);
        EXPECT_EQ(u->mode_l, 0);
    }
    // With the cell filled the stepping melee starts, direction 1.
    PlWork* u = mech(0);
    u->move_kind = 9;
    u->step_guard = 1;
    u->obj.speed = 1.0f;
    u->cmd = 0x01;
    EXPECT_EQ(at_type_check0(u, &Pl00_Atck_Norm_Dat), 2);
    EXPECT_EQ(u->atk_row, 11);
    EXPECT_EQ(u->atk_col, 1);
}

TEST_F(Attack, AnEmptyCellPutsTheDirectionWordsBack) {
    PlAtckTable t = Pl00_Atck_Norm_Dat;
    t.entry[0][0].flags = kAtckEmpty;
    PlWork* u = mech(0);
    u->cmd = 0x01;
    // Each word gets its own value so that a mix-up while putting them back would show. lever_ang
    // is the exception: it ends at 0, not at 0x444.
    u->target_dir = 0x111;
    u->target_octant = 0x222;
    u->obj.turn[1] = 0x333;
    u->lever_ang = 0x444;
    EXPECT_EQ(at_type_check0(u, &t), 0);
    EXPECT_EQ(u->target_dir, 0x111);
    EXPECT_EQ(u->target_octant, 0x222);
    EXPECT_EQ(u->obj.turn[1], 0x333);
    EXPECT_EQ(u->lever_ang, 0);
}

TEST_F(Attack, TheActTableByItsRules) {
    struct Case {
        s32 act;
        u8 type;
        s8 upper, lower;
    } cases[] = {{1, 0x00, 1, 1},   {2, 0x07, 30, 30}, {3, 0x11, 34, 34}, {7, 0x12, 7, 7},    {11, 0x01, -2, 52},
                 {11, 0x00, -1, -1}, {48, 0x05, -2, 46}, {49, 0x14, -2, 47}, {40, 0x03, 0, 0}, {27, 0x0c, 27, 27}};
    for (const Case& c : cases) {
        EXPECT_EQ(PLAYER_ACT_TBL[c.act][c.type][0], c.upper) << c.act << " " << int(c.type);
        EXPECT_EQ(PLAYER_ACT_TBL[c.act][c.type][1], c.lower) << c.act << " " << int(c.type);
    }
    // An act the type does not have changes nothing.
    PlWork* u = mech(0);
    // Act 11 holds -1 in both columns for type 0, which means the type lacks it, so the call
    // returns 0 and act stays. An upper value of -2, as type 0x01 has there, still comes with a
    // real lower mode, 52.
    EXPECT_EQ(PlActSetL(u, 11), 0);
    EXPECT_EQ(u->act, 0);
    // Acts 48 and 49 restart the lower action even in the same mode.
    u->act = 48;
    u->mode_l = 46;
    u->act_l.phase = 3;
    u->dash_spent = 1;
    // The mode is already 46, so the phase going from 3 to 0 shows that the restart does not
    // depend on a mode change. dash_spent is cleared along with it.
    EXPECT_EQ(PlActSetL(u, 48), 1);
    EXPECT_EQ(u->act_l.phase, 0);
    EXPECT_EQ(u->dash_spent, 0);
}

}  // namespace
