// The unit driver: the pass over the slots, the order of a battle frame, the
// counters, the erase phase and the battle-over step.
#include "tests/unit/frame/frame_fixture.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_move.h"

namespace {

using Driver = FrameTest;

TEST_F(Driver, ShipsThenBrontarsThenMechsEachSlotOnce) {
    Sys2->game_kind = 0;
    PlWork* m = mech(0, 0x00, 1, 1);
    m->obj.phase = PHASE_ERASE;   // a CPU unit being removed reports itself
    Sys->cpu_alive[1] = 2;
    PlWork* b = pl_work(2);
    b->cfg.unit_type = 0x22;
    b->obj.alive = 1;
    PlWork* s = pl_work(3);
    s->cfg.unit_type = 0x30;
    s->obj.alive = 1;
    PlWork* off = pl_work(4);
    off->cfg.unit_type = 0x31;
    off->obj.alive = 2;   // not exactly 1: not run
    for (s32 i = 0; i < kPlayerWorkCount; i++) pl_work(i)->obj.trans_req = 1;
    PlayerMoveGround();
    // The Brontar's set-up runs with its first move step (heavy/brontar).
    // The ship's set-up (heavy/battleship) comes first, ending with its type's Init.
    // (This bare frame has no object pool, so no pod is made.)
    // (Kind 0x22's set-up also asks for its four gun pods and lights its
    // twenty thruster flames 84 to 103.)
    std::vector<std::string> want = {"RockOnSet slot 2", "Shl12Set slot 2 part 0 none", "Shl12Set slot 2 part 1 none",
                                     "Shl12Set slot 2 part 2 none", "Shl12Set slot 2 part 3 none"};
    for (int id = 84; id <= 103; id++) want.push_back("dlight slot 2 id " + std::to_string(id));
    for (const char* l : {"Ma_Init_Ground slot 2 type 0x22", "ApCamSet slot 2",
                          "ma_appear_init slot 2 type 0 at 1230.000 2.000 1230.000 yaw 0xa000",
                          "pl_erase slot 0 removed side 1 count 1"})
        want.push_back(l);
    ASSERT_FALSE(g_frame_trace.empty());
    EXPECT_EQ(g_frame_trace.front().rfind("bs_init slot 3 type 0x30", 0), 0u) << g_frame_trace.front();
    auto ship_end = g_frame_trace.begin();
    while (ship_end != g_frame_trace.end() && ship_end->rfind("RockOnSet", 0) != 0) ship_end++;
    ASSERT_NE(ship_end, g_frame_trace.begin());
    EXPECT_EQ((ship_end - 1)->rfind("BattleShip30Init slot 3", 0), 0u) << *(ship_end - 1);
    EXPECT_EQ(std::vector<std::string>(ship_end, g_frame_trace.end()), want);
    EXPECT_EQ(off->obj.trans_req, 0);
}

TEST_F(Driver, ABattleFrameRunsCommandCountersChecksThenActions) {
    PlWork* u = mech(0);
    // A melee press of the last frame reaches the command word, the attack
    // count-down of 1 runs out in the counters, and the footwork chain starts
    // the melee in the same frame: command, counters, then the checks.
    u->pad_press_prev = 0x100;
    u->atk_hold = 1;
    pl_move_sub(u);
    EXPECT_EQ(u->mode_l, 48);
    EXPECT_EQ(u->act_flags & 3, 3);
    // The lower action ran after the checks: the standing combo's init left
    // its phase and started its blade motion in the same frame.
    EXPECT_EQ(u->act_l.action, 0);
    EXPECT_NE(u->act_l.phase, 0);
    EXPECT_EQ(u->mot_l.group, MOT_MELEE);
}

TEST_F(Driver, LowerActionTwiceWithTheRepeatByteAndNoUpperForModeMinus2) {
    for (bool again : {false, true}) {
        PlWork* u = mech(0);
        u->act = 0;
        u->upper_act = 0;
        u->mode_u = kModeNone;
        u->mode_l = 48;
        u->act_flags = 3;
        // The boost dive's swing held at its frame 25: each run counts the
        // hold down by one frame.
        u->act_l = PlActWord{};
        u->act_l.action = 8;
        u->act_l.phase = 4;
        u->act_timer = 10.0f;
        u->mot_u.key_time = u->mot_l.key_time = 30.0f;
        u->act_u = PlActWord{};
        u->lower_again = again;
        pl_move_sub(u);
        EXPECT_EQ(u->act_l.phase, 4) << again;
        EXPECT_FLOAT_EQ(u->act_timer, again ? 8.0f : 9.0f) << again;
        EXPECT_EQ(u->lower_again, 0);
        EXPECT_EQ(u->act_u.phase, 0) << "no upper routine for mode -2";
    }
    // With an upper mode of the type's own, the upper routine runs (the
    // rifle's init).
    PlWork* u = mech(0);
    u->mode_u = 49;
    u->act_u = PlActWord{};
    u->act_flags = 1;
    pl_move_sub(u);
    EXPECT_NE(u->act_u.phase, 0);
    EXPECT_EQ(u->mot_u.group, MOT_SHOT);
}

TEST_F(Driver, TheChecksFollowTheActNotTheMode) {
    for (s16 act : {0, 48}) {
        PlWork* u = mech(0);
        u->act = act;
        u->upper_act = act;
        u->mode_l = 0;
        u->pad.held = SW_UP;
        CheckGroundPlayer(u);
        EXPECT_EQ(u->act, act == 48 ? 48 : 1) << act;
    }
}

TEST_F(Driver, BoostGaugeRecharge) {
    struct Case {
        const char* what;
        s8 lock;   // boost_recover_block, the gauge-lock count
        u16 flags;
        s8 air, aqua_type;
        s16 wait, boost;
        s8 lock_after;
        s16 boost_after, wait_after;
    } cases[] = {
        {"lock counts outside attacks", 3, 0, 0, 0, 0, 1000, 2, 1000, 0},
        {"lock holds during an attack", 3, 1, 0, 0, 0, 1000, 3, 1000, 0},
        {"no recharge while boosting", 0, 0, 1, 0, 0, 1000, 0, 1000, 0},
        {"class 2 in water recharges boosting", 0, 0x200, 1, 2, 0, 1000, 0, 1070, 0},
        {"the delay first", 0, 0, 0, 0, 2, 1000, 0, 1000, 1},
        {"ground rate", 0, 0, 0, 0, 0, 1000, 0, 1070, 0},
        {"air rate", 0, 0, 2, 0, 0, 1000, 0, 1008, 0},
        {"capped at 4000", 0, 0, 0, 0, 0, 3990, 0, 4000, 0},
    };
    for (const Case& c : cases) {
        PlWork* u = mech(0);
        u->boost_recover_block = c.lock;
        u->act_flags = c.flags;
        u->atk_hold = 0;
        u->air_state = c.air;
        u->cfg.aqua_type = c.aqua_type;
        u->boost_wait = c.wait;
        u->boost = c.boost;
        u->boost_regen = 70;
        u->boost_regen_air = 8;
        u->entry_done = 0;
        ck_counter(u);
        EXPECT_EQ(u->boost_recover_block, c.lock_after) << c.what;
        EXPECT_EQ(u->boost, c.boost_after) << c.what;
        EXPECT_EQ(u->boost_wait, c.wait_after) << c.what;
    }
}

TEST_F(Driver, EntryProtectionKeepsTheHitOffByteThenClearsIt) {
    PlWork* u = mech(0);
    u->entry_done = 0;
    u->invul_time = 1.5f;
    ck_counter(u);
    EXPECT_EQ(u->obj.hit_off, 0x80);
    EXPECT_FLOAT_EQ(u->invul_time, 0.5f);
    ck_counter(u);
    EXPECT_EQ(u->obj.hit_off, 0);
    EXPECT_EQ(u->invul_time, 0.0f);
}

TEST_F(Driver, AutoPilotStartsThirtyPastTheBorder) {
    struct Case {
        f32 past;
        u16 flags;
        s8 air;
        s8 mode;
    } cases[] = {{29.9f, 0, 0, 0}, {30.0f, 0, 0, 1}, {30.0f, 0x1000, 0, 2}, {30.0f, 0x2000, 0, 2},
                 {40.0f, 0x3, 0, 1}, {40.0f, 0x3, 1, 1}};
    for (const Case& c : cases) {
        g_frame_trace.clear();
        PlWork* u = mech(0, 0, 0, 0, 968.0f + 480.0f + c.past, 968.0f);
        u->act_flags = c.flags;
        u->air_state = c.air;
        u->act = c.flags & 3 ? 7 : 0;
        u->mode_l = c.flags & 3 ? 48 : 0;
        u->obj.speed = 2.0f;
        u->obj.vec[1] = 1.0f;
        u->hand_model[0] = 6;   // the second blade in the hand
        ck_counter(u);
        EXPECT_EQ(u->auto_pilot, c.mode) << c.past << " " << c.flags;
        if (!c.mode) continue;
        EXPECT_EQ(u->pad_off, 1);
        // 10 frames of protection, the first counted down in the same pass.
        if (c.flags & 0x3000) {
            EXPECT_FLOAT_EQ(u->invul_time, 9.0f);
        }
        if ((c.flags & 3) == 3) {
            // The attack is broken off: the damage hook, and the legs to the fall or the footwork.
            EXPECT_EQ(u->hand_model[0], 1);   // the damage hook put the second blade away
            if (c.air) {
                EXPECT_EQ(u->act, 23);
                EXPECT_FLOAT_EQ(u->obj.speed, 1.0f);
                EXPECT_EQ(u->obj.vec[1], 0.0f);
                EXPECT_EQ(u->edge_fall_timer, 30);
            } else {
                EXPECT_EQ(u->act, 0);
                EXPECT_EQ(u->mode_l, 0);
            }
        } else {
            EXPECT_EQ(u->atk_hold, 10);
        }
    }
}

TEST_F(Driver, ACountClassZeroCpuUnitInArcadePlayIsRemoved) {
    Sys2->game_kind = 0;
    PlWork* u = mech(1, 0x00, 1, 1);
    u->obj.phase = PHASE_ERASE;
    u->obj.count_class = 0;
    Sys->cpu_alive[1] = 3;
    pl_erase(u);
    EXPECT_EQ(Sys->cpu_alive[1], 2);
    EXPECT_EQ(u->obj.alive, 0);
    EXPECT_EQ(u->obj.kind, 0);
    EXPECT_EQ(u->obj.pool, -1);
    EXPECT_EQ(u->cfg.unit_type, 0x00);   // the configuration is kept
    EXPECT_EQ(u->cfg.cpu_pilot, 1);
    // Count class 1 outside the campaign: removed, not counted.
    PlWork* v = mech(2, 0x00, 1, 1);
    v->obj.phase = PHASE_ERASE;
    v->obj.count_class = 1;
    pl_erase(v);
    EXPECT_EQ(Sys->cpu_alive[1], 2);
    EXPECT_EQ(v->obj.alive, 0);
}

TEST_F(Driver, AHumanComesBackWithAVoiceByTheFrameCounter) {
    struct Case {
        s32 frames;
        const char* voice;
    } cases[] = {{5, "ope_voice_set1 event 13"}, {4, "pi_voice_set slot 0 event 13"}};
    for (const Case& c : cases) {
        g_frame_trace.clear();
        Sys2->game_kind = 0;
        Sys2->local_slot = 0;
        Sys->game_frames = c.frames;
        Sys->side_face[0] = 1;
        Sys->face_no[0] = 1;
        PlWork* u = mech(0);
        u->obj.phase = PHASE_ERASE;
        pl_erase(u);
        EXPECT_EQ(u->obj.phase, PHASE_MAIN);
        EXPECT_EQ(u->obj.step, PLMV_INIT);
        EXPECT_EQ(u->entry_state, -1);
        EXPECT_EQ(u->entry_done, 0);
        EXPECT_TRUE(traced(c.voice)) << c.frames;
    }
}

TEST_F(Driver, ADecidedBattleGivesTheBattleOverStepInTheSameFrame) {
    PlWork* u = mech(0);
    u->pad_off = 0;
    u->obj.hit_off = 0;
    Sys->result = 1;
    pl_move(u);
    EXPECT_EQ(u->obj.step, PLMV_CLEAR);
    EXPECT_EQ(u->obj.step2, 0);
    EXPECT_EQ(u->pad.held, 0);
    EXPECT_EQ(u->pad_off, 1);
    EXPECT_EQ(u->obj.hit_off, 1);
}

TEST_F(Driver, AHiddenUnitMovesButIsOnlyDrawnWhenDying) {
    PlWork* u = mech(0);
    u->hidden = 1;
    pl_move(u);
    EXPECT_EQ(u->obj.trans_req, 0);
    u->obj.phase = PHASE_DIE;
    pl_die(u);
    EXPECT_EQ(u->obj.trans_req, 1);
}

TEST_F(Driver, TheResultPoseFacesTheFirstOpenDirection) {
    // Facing the border wall at +x from 26 before it: the first direction
    // whose three rays miss the floor faces turns the unit away.
    PlWork* u = mech(0, 0, 0, 0, 1490.0f, 968.0f);
    u->obj.ang[1] = 0x4000;
    Sys->result = 1;
    Sys->clear_step = 6;
    u->obj.step = PLMV_CLEAR;
    u->obj.step2 = 0;
    Sys2->local_slot = 0;
    pl_move(u);
    EXPECT_EQ(u->obj.step2, 1);
    EXPECT_NE(u->obj.ang[1] & 0xffff, 0x4000);
    EXPECT_EQ(u->hidden, 0);   // the local player's own unit stays
    // Another team's unit is hidden.
    PlWork* v = mech(1, 0, 1, 1);
    v->obj.step = PLMV_CLEAR;
    pl_move(v);
    EXPECT_EQ(v->hidden, 1);
    EXPECT_EQ(pl_head(v)->hidden_result, 1);
}

}  // namespace
