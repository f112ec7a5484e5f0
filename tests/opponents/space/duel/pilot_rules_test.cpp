// The space CPU pilot's rules on live records of a space duel (stage 12, a
// CPU unit of type 0x00 on side 1, 1100 updates in): the campaign retreat
// away from the space centre, the tracking point kept inside the battle
// sphere, tactic 9, the wait state, the random climb, the evasion of a shell
// coming closer, and the space Brontar retreat. Each case works on the CPU
// record and puts it back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "battle/one_work.h"
#include "engine/random.h"
#include "heavy/brontar/ma_states.h"
#include "opponents/em_ma.h"
#include "tests/opponents/space/duel/space_ai_run.h"
#include "platform/vu0.h"
#include "world/camera_work.h"
#include "world/hit_work.h"

namespace {

using namespace spaceai;

class SpacePilot : public ::testing::Test {
protected:
    static BattleHarness* h;
    static void SetUpTestSuite() {
        HarnessConfig c;
        c.stage = 12;
        c.space = true;
        c.units[0] = {0x00, 0, 0, 0, 0};
        c.units[1] = {0x00, 0, 0, 1, 1};
        h = new BattleHarness;
        h->start(c);
        h->run_updates(1100);
    }
    static void TearDownTestSuite() {
        h->stop();
        delete h;
        h = nullptr;
    }
    PlWork* u = nullptr;
    PlWork* human = nullptr;
    std::unique_ptr<PlWork> saved{new PlWork};
    s8 kind = 0;
    ObjWork* fa = nullptr;
    ObjWork* fu = nullptr;
    void SetUp() override {
        u = pl_work(1);
        human = pl_work(0);
        std::memcpy(saved.get(), u, sizeof *u);
        kind = Sys2->game_kind;
        fa = Sys->finish_attacker;
        fu = Sys->finish_unit;
        ASSERT_EQ(u->obj.phase, PHASE_MAIN);
        ASSERT_EQ(u->auto_pilot, 0);
        u->em.reflex_delay = 0;
        u->em.hold_at_ck0 = u->em.hold_at_ck1 = u->em.hold_eva = 0;
        u->obj.hit_result = 0;
    }
    void TearDown() override {
        std::memcpy(u, saved.get(), sizeof *u);
        Sys2->game_kind = kind;
        Sys->finish_attacker = fa;
        Sys->finish_unit = fu;
    }
    // The unit `d` from the space centre along x.
    void place(f32 d) {
        for (int i = 0; i < 3; i++) u->obj.pos[i] = Sys->space_centre[i];
        u->obj.pos[0] += d;
    }
};
BattleHarness* SpacePilot::h = nullptr;

// Game kind 2, retreat state 2, a marked unit: held weapon checks from
// 500.0, counted as escaped at 720.0 (with the leaver pointers), removed at
// 800.0; outside the campaign nothing of it.
TEST_F(SpacePilot, CampaignRetreatEscapesAt720AndIsRemovedAt800) {
    u->em.retreat_state = 2;
    u->obj.target_mark = 1;
    const s8 side = u->obj.team & 1;
    const s8 before = OneWork.target_escaped[side];

    Sys2->game_kind = 0;
    place(790.0f);
    EmMoveSpace(u);
    EXPECT_EQ(u->em.hold_at_ck1, 0);
    EXPECT_EQ(u->obj.hit_off, 0);

    Sys2->game_kind = 2;
    place(400.0f);
    EmMoveSpace(u);
    EXPECT_EQ(u->em.hold_at_ck1, 0);
    place(510.0f);
    EmMoveSpace(u);
    EXPECT_EQ(u->em.hold_at_ck1, 1);
    EXPECT_EQ(u->em.retreat_state, 2);
    // Flying away: the steering's point lies 600.0 behind, in the camera's frame.
    u->em.steer_skip = 0;
    em_space::em_tuijuu_sub(u);
    EXPECT_EQ(u->em.tp_radius, -600.0f);
    const f32* eye = CameraWork[1].mtx[3];
    EXPECT_NEAR(dist(u->em.t_point, eye), 600.0f, 0.1f);

    place(719.0f);
    EmMoveSpace(u);
    EXPECT_EQ(u->em.retreat_state, 2);
    place(720.0f);
    EmMoveSpace(u);
    EXPECT_EQ(u->em.retreat_state, 3);
    EXPECT_EQ(u->obj.hit_off, 1);
    EXPECT_EQ(OneWork.target_escaped[side], before + 1);
    EXPECT_EQ(Sys->finish_attacker, &u->obj);
    EXPECT_EQ(Sys->finish_unit, &u->obj);
    EXPECT_EQ(u->obj.phase, PHASE_MAIN);

    place(800.0f);
    EmMoveSpace(u);
    EXPECT_EQ(u->obj.phase, PHASE_DIE);
    EXPECT_EQ(u->obj.die_type, 12);
    EXPECT_EQ(OneWork.target_escaped[side], before + 1);   // counted once
    OneWork.target_escaped[side] = before;
}

// A marked unit still in state 2 that is past 800.0 at once is counted at the removal.
TEST_F(SpacePilot, RemovalPast800CountsAnUncountedMarkedUnit) {
    Sys2->game_kind = 2;
    u->em.retreat_state = 2;
    u->obj.target_mark = 1;
    const s8 side = u->obj.team & 1;
    const s8 before = OneWork.target_escaped[side];
    place(900.0f);
    EmMoveSpace(u);
    EXPECT_EQ(u->obj.phase, PHASE_DIE);
    EXPECT_EQ(u->em.retreat_state, 3);
    EXPECT_EQ(OneWork.target_escaped[side], before + 1);
    OneWork.target_escaped[side] = before;
}

// The space Brontar retreat: both holds at its start, the timers at 1000
// from state 2, the count at 720.0 without the leaver pointers, no 500.0 step.
TEST_F(SpacePilot, BrontarRetreatHoldsBothChecksAndNotesNoLeaver) {
    Sys2->game_kind = 2;
    u->em.retreat_state = 1;
    u->em.retreat_count = 0;
    em_space::em_ma_escape_sub(u);
    EXPECT_EQ(u->em.retreat_state, 2);
    EXPECT_EQ(u->em.hold_at_ck0, 1);
    EXPECT_EQ(u->em.hold_at_ck1, 1);
    u->em.hold_at_ck1 = 0;
    u->obj.target_mark = 1;
    const s8 side = u->obj.team & 1;
    const s8 before = OneWork.target_escaped[side];
    Sys->finish_attacker = nullptr;
    place(600.0f);
    em_space::em_ma_escape_sub(u);
    EXPECT_EQ(u->em.at_ck0_timer, 1000);
    EXPECT_EQ(u->em.at_ck1_timer, 1000);
    EXPECT_EQ(u->em.hold_at_ck1, 0);
    place(730.0f);
    em_space::em_ma_escape_sub(u);
    EXPECT_EQ(u->em.retreat_state, 3);
    EXPECT_EQ(OneWork.target_escaped[side], before + 1);
    EXPECT_EQ(Sys->finish_attacker, nullptr);
    place(805.0f);
    em_space::em_ma_escape_sub(u);
    EXPECT_EQ(u->obj.phase, PHASE_DIE);
    EXPECT_EQ(u->obj.die_type, 12);
    OneWork.target_escaped[side] = before;
    // Outside the campaign: nothing.
    Sys2->game_kind = 0;
    u->obj.phase = PHASE_MAIN;
    u->em.retreat_state = 1;
    em_space::em_ma_escape_sub(u);
    EXPECT_EQ(u->em.retreat_state, 1);
}

// The space Brontar entry: kind 0x21 is piloted by the space CPU pilot; a
// kind 0x20 in the campaign retreats by the space Brontar retreat.
TEST_F(SpacePilot, BrontarEntryHandsKind21ToThePilotAndRetreatsKind20) {
    u->cfg.unit_type = 0x21;
    u->em.state = 0;
    u->em.sub_state = 1;
    u->em.target = &human->obj;
    u->pad.held = 0xffff;
    EmMaMoveSpace(u);
    EXPECT_EQ(u->em.state, 1);   // the pilot's wait handed over to the follow state
    EXPECT_EQ(u->em.follow_timer, 300);
    EXPECT_NEAR(dist(u->em.t_point, human->obj.pos), u->em.tp_radius, 0.01f);

    Sys2->game_kind = 2;
    u->cfg.unit_type = 0x20;
    u->em.retreat_state = 2;
    u->obj.target_mark = 0;
    place(100.0f);
    EmMaMoveSpace(u);
    EXPECT_EQ(u->em.at_ck0_timer, 1000);
    EXPECT_EQ(u->em.at_ck1_timer, 1000);
    place(820.0f);
    EmMaMoveSpace(u);
    EXPECT_EQ(u->obj.phase, PHASE_DIE);
    EXPECT_EQ(u->obj.die_type, 12);
}

// Tactic 0: the point lies 60.0 to 136.0 from the target; a point 500.0 or
// more from the space centre is placed again round the target toward the
// centre; no target or a retreat leaves it alone.
TEST_F(SpacePilot, TrackingPointRoundTheTargetAndInsideTheSphere) {
    u->em.tactic = 0;
    u->em.target = &human->obj;
    for (int i = 0; i < 16; i++) {
        em_space::em_t_point_set(u, &human->obj);
        const f32 d = dist(u->em.t_point, human->obj.pos);
        EXPECT_GE(d, 59.99f);
        EXPECT_LE(d, 136.01f);
        EXPECT_NEAR(d, u->em.tp_radius, 0.01f);
    }
    // The target near the sphere's edge, the point past it.
    const f32 keep[3] = {human->obj.pos[0], human->obj.pos[1], human->obj.pos[2]};
    for (int i = 0; i < 3; i++) human->obj.pos[i] = Sys->space_centre[i];
    human->obj.pos[0] += 450.0f;
    u->em.tp_radius = 100.0f;
    for (int i = 0; i < 3; i++) u->em.t_point[i] = human->obj.pos[i];
    u->em.t_point[0] += 100.0f;
    ASSERT_GE(dist(u->em.t_point, Sys->space_centre), 500.0f);
    em_space::t_pt_range_check(u);
    EXPECT_NEAR(dist(u->em.t_point, human->obj.pos), 100.0f, 0.01f);
    EXPECT_LT(dist(u->em.t_point, Sys->space_centre), 450.0f);
    // Without a target the point stays.
    u->em.target = nullptr;
    u->em.t_point[0] = Sys->space_centre[0] + 700.0f;
    em_space::t_pt_range_check(u);
    EXPECT_EQ(u->em.t_point[0], Sys->space_centre[0] + 700.0f);
    for (int i = 0; i < 3; i++) human->obj.pos[i] = keep[i];
}

// Tactic 9 is never engaged by distance in space and places its point as tactic 0.
TEST_F(SpacePilot, Tactic9IsNeverEngaged) {
    u->em.tactic = 9;
    u->em.engaged = 0;
    u->em.target = &human->obj;
    for (int i = 0; i < 3; i++) u->obj.pos[i] = human->obj.pos[i];
    u->obj.pos[2] += 20.0f;
    for (int k = 0; k < 5; k++) EmMoveSpace(u);
    EXPECT_EQ(u->em.engaged, 0);
    em_space::em_t_point_set(u, &human->obj);
    const f32 d = dist(u->em.t_point, human->obj.pos);
    EXPECT_GE(d, 59.99f);
    EXPECT_LE(d, 136.01f);
}

// The wait state never starts an attack, with both attack timers run out and
// the locked target at arm's length.
TEST_F(SpacePilot, WaitNeverAttacks) {
    u->em.tactic = 8;   // the ground wait checks attacks for this tactic
    u->em.target = &human->obj;
    u->lock_target = &human->obj;
    for (int i = 0; i < 3; i++) u->obj.pos[i] = human->obj.pos[i];
    u->obj.pos[2] += 15.0f;
    u->air_state = 0;
    for (int k = 0; k < 20; k++) {
        u->em.state = 0;
        u->em.sub_state = 0;
        u->em.wait_timer = 50;
        u->em.at_ck0_timer = u->em.at_ck1_timer = 0;
        u->em.eva_timer = 100;
        em_space::em_wait(u);
        EXPECT_EQ(u->em.state, 0);
    }
}

// The random climb: only on the update follow_timer is 120, chance 1/2,
// 60 to 123 updates; it counts down to 0 and stops there.
TEST_F(SpacePilot, RandomClimbAtFollowTimer120) {
    u->em.target = &human->obj;
    u->boost = 4000;
    u->act_flags = 0;
    u->obj.contact = 0;
    int climbs = 0, lengths_ok = 0;
    for (int k = 0; k < 40; k++) {
        u->em.state = 1;
        u->em.sub_state = 0;
        u->em.eva_timer = 100;
        u->em.follow_timer = s16(k < 20 ? 120 : 121);
        for (int i = 0; i < 3; i++) u->em.t_point[i] = u->obj.pos[i];
        u->em.t_point[0] += 100.0f;   // beyond 30.0, within the boost-travel distance
        u->pad.held = 0;
        em_space::em_follow(u);
        if (u->em.sub_state == 1) {
            climbs++;
            EXPECT_LT(k, 20) << "climb without follow_timer 120";
            if (u->em.climb_count >= 60 && u->em.climb_count <= 123) lengths_ok++;
        }
    }
    EXPECT_GT(climbs, 3);
    EXPECT_LT(climbs, 17);
    EXPECT_EQ(lengths_ok, climbs);
    // The count-down stops at 0 (the climb holds while the boost lasts and the unit runs no ground move).
    u->em.state = 1;
    u->em.sub_state = 1;
    u->em.jump_step = 1;
    u->em.climb_count = 2;
    u->boost = 4000;
    for (int i = 0; i < 4; i++) {
        em_space::em_follow(u);
        if (u->em.sub_state != 1) break;
    }
    EXPECT_EQ(u->em.climb_count, 0);
    EXPECT_EQ(u->em.sub_state, 2);   // nothing in the way, the count run out: the climb ends
}

// Boost travel with the boost running and no air dash yet: steps 4 and 5
// take turns, jump held throughout; the update that ends in step 4 steers
// nothing, the one that ends in step 5 levers toward the tracking point.
TEST_F(SpacePilot, BoostTravelDropsTheLeverEverySecondUpdate) {
    u->em.target = &human->obj;
    u->em.tactic = 0;
    u->em.state = 1;
    u->em.sub_state = 3;
    u->em.jump_step = 3;
    u->em.steer_skip = 0;
    u->em.eva_timer = 100;
    u->em.follow_timer = 200;
    u->boost = 4000;
    u->act_flags = kActAir;   // airborne, no air dash
    u->obj.contact = 0;
    int dropped = 0, steered = 0;
    for (int n = 0; n < 12; n++) {
        u->pad.held = 0;
        em_space::em_follow(u);
        ASSERT_EQ(u->em.sub_state, 3) << n;
        EXPECT_TRUE(u->pad.held & kEmJump) << n;
        if (n % 2 == 0) {
            EXPECT_EQ(u->em.jump_step, 4) << n;
            EXPECT_EQ(u->pad.held & 0x3c00, 0) << n;
            dropped++;
        } else {
            EXPECT_EQ(u->em.jump_step, 5) << n;
            EXPECT_NE(u->pad.held & 0x3c00, 0) << n;
            steered++;
        }
    }
    EXPECT_EQ(dropped, 6);
    EXPECT_EQ(steered, 6);
}

// The campaign's wait for the space Brontar: in faction 0's mission 62 (not
// in another faction's mission of that number, not for the partner unit) a type-0
// unit notes the enemy's Brontar of kind 0x20; once it is dying the pilot
// turns to the retreat and holds both checks. Only the flag value 1 (seen
// alive) lets it leave.
TEST_F(SpacePilot, QuibraMissionRetreatsOnceTheBrontarIsGone) {
    PlWork* b = pl_work(2);
    std::unique_ptr<PlWork> keep{new PlWork};
    std::memcpy(keep.get(), b, sizeof *b);
    const s8 faction = OneWork.faction;
    const s16 mission = OneWork.mission_no;
    b->obj.kind = OBJ_BRONTAR;
    b->cfg.unit_type = 0x20;
    b->obj.alive = 1;
    b->obj.phase = PHASE_MAIN;
    b->cfg.cpu_pilot = 1;
    b->cfg.partner = 0;
    b->obj.team = 1;
    u->em.event_flag = 0;
    u->em.retreat_state = 0;
    OneWork.faction = 1;
    OneWork.mission_no = 62;
    EXPECT_EQ(pl00_quibra_ck(u), 0);
    EXPECT_EQ(u->em.event_flag, 0) << "faction 1's mission 62 is another mission";
    OneWork.faction = 0;
    u->cfg.partner = 1;
    EXPECT_EQ(pl00_quibra_ck(u), 0);
    EXPECT_EQ(u->em.event_flag, 0) << "the campaign partner does not wait";
    u->cfg.partner = 0;
    EXPECT_EQ(pl00_quibra_ck(u), 0);
    EXPECT_EQ(u->em.event_flag, 1);
    EXPECT_EQ(pl00_quibra_ck(u), 0) << "the Brontar still lives";
    Sys2->game_kind = 2;
    EmMoveSpace(u);
    EXPECT_EQ(u->em.retreat_state, 0);
    b->obj.phase = PHASE_DIE;
    EmMoveSpace(u);
    EXPECT_EQ(u->em.retreat_state, 2);
    EXPECT_EQ(u->em.hold_at_ck0, 1);
    EXPECT_EQ(u->em.hold_at_ck1, 1);
    // With the Brontar gone only the flag of a unit that saw it alive (1)
    // lets the unit leave; any other value answers 0 and stays as it is.
    for (const s8 flag : {s8(0), s8(1), s8(2), s8(-1), s8(0x7f)}) {
        u->em.event_flag = flag;
        EXPECT_EQ(pl00_quibra_ck(u), flag == 1 ? 1 : 0) << int(flag);
        EXPECT_EQ(u->em.event_flag, flag);
    }
    std::memcpy(b, keep.get(), sizeof *b);
    OneWork.faction = faction;
    OneWork.mission_no = mission;
}

// A shell of the human inside 150.0 ahead of the unit: coming strictly
// closer it makes the unit step; keeping its distance it is ignored.
TEST_F(SpacePilot, StepsOnlyFromAShellComingCloser) {
    static HitEntry shell;
    auto offer = [&](f32 now, f32 before) {
        shell = HitEntry{};
        shell.active = 1;
        shell.owner = &human->obj;
        shell.root = &human->obj;
        f32 a[4], b[4];
        // Along one line from the unit, a little off its axis.
        const sceVu0FVECTOR qa = {0.1f * now, 0.05f * now, now, 1.0f}, qb = {0.1f * before, 0.05f * before, before, 1.0f};
        sceVu0ApplyMatrix(a, u->base_mat, qa);
        sceVu0ApplyMatrix(b, u->base_mat, qb);
        for (int i = 0; i < 4; i++) {
            shell.shape.centre[i] = a[i];
            shell.shape.prev_centre[i] = b[i];
        }
        const s32 half = HitDbi ^ 1;
        AtckStackPtr[half] = 1;
        AtckStack[half][0] = &shell;
        u->em.eva_timer = 0;
        u->lockers = 1;
        u->act_flags = 0;
        u->atk_hold = 0;
        u->em.state = 0;
    };
    const s32 half = HitDbi ^ 1;
    const u16 n = AtckStackPtr[half];
    HitEntry* first = AtckStack[half][0];
    offer(100.0f, 110.0f);
    ASSERT_EQ(human->obj.hit_off, 0);
    EXPECT_EQ(em_space::em_step_ck(u), 1);
    EXPECT_EQ(u->em.state, 8);
    EXPECT_NE(u->em.step_lever, 0);
    // The air dodge (a dash) steps across the same shell the same way.
    const u16 ground = u->em.step_lever;
    offer(100.0f, 110.0f);
    u->act_flags = kActAir;
    EXPECT_EQ(em_space::em_step_ck_j(u), 1);
    EXPECT_EQ(u->em.state, 9);
    EXPECT_EQ(u->em.step_lever, ground);
    offer(100.0f, 100.0f);
    EXPECT_EQ(em_space::em_step_ck(u), 0);
    offer(160.0f, 170.0f);   // beyond 150.0
    EXPECT_EQ(em_space::em_step_ck(u), 0);
    AtckStackPtr[half] = n;
    AtckStack[half][0] = first;
}

}  // namespace
