// The action setters over both action tables, the step check, the entrance
// scripts' ends and the boost gauge's cap, on a Brontar record outside a battle.
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_tbl.h"
#include "tests/heavy/brontar/driver/brontar_fixture.h"
#include "world/floor.h"

namespace {

PlWork* kind_unit(u8 type, bool space = false) {
    PlWork* u = pl_work(0);
    std::memset(static_cast<void*>(u), 0, offsetof(PlWork, cfg));
    std::memset(MaWorkTbl, 0, sizeof MaWorkTbl);
    u->cfg.unit_type = type;
    u->obj.alive = 1;
    u->in_space = space;
    const s8* tt = MaTypeTable[type - 0x20];
    u->cfg.aqua_type = tt[0];
    u->cfg.drive_kind = tt[1];
    u->cfg.can_stance = tt[2];
    return u;
}

TEST_F(BrontarTest, SettersFollowBothTablesForEveryKindAndId) {
    for (int space = 0; space < 2; space++)
        for (u8 type = 0x20; type <= 0x2a; type++)
            for (s32 id = 0; id < kMaActIds; id++) {
                SCOPED_TRACE("space " + std::to_string(space) + " type " + std::to_string(type) + " id " + std::to_string(id));
                const MaActPair p = (space ? MARMOR_SPC_TBL : MARMOR_ACT_TBL)[id][type - 0x20];
                PlWork* u = kind_unit(type, space);
                u->act = 99;
                u->mode_u = u->mode_l = 55;
                u->act_l = {3, 4, 5, 6};
                u->act_u = {7, 8, 9, 1};
                EXPECT_EQ(MaActSetL(u, id), p.lower != kMaLacks);
                EXPECT_EQ(MaActSetU(u, id), p.upper != kMaLacks);
                EXPECT_EQ(u->act, p.lower == kMaLacks ? 99 : id);
                EXPECT_EQ(u->mode_l, p.lower == kMaLacks ? 55 : p.lower);
                EXPECT_EQ(u->mode_u, p.upper == kMaLacks ? 55 : p.upper);
                EXPECT_EQ(u->act_l.action, p.lower == kMaLacks ? 3 : 0);
                EXPECT_EQ(u->act_u.action, p.upper == kMaLacks ? 7 : 0);
                // The running action again: its progress stays, except damage and death.
                u->act_l = {3, 4, 5, 6};
                u->act = 99;
                if (p.lower != kMaLacks) {
                    EXPECT_EQ(MaActSetL(u, id), 1);
                    EXPECT_EQ(u->act, id);
                    EXPECT_EQ(u->act_l.action, id == 32 || id == 33 ? 0 : 3);
                }
            }
}

TEST_F(BrontarTest, FlyingKindsLackTheFallAndTheStanceIsUpperOnly) {
    for (u8 type : {0x20, 0x22, 0x23, 0x24, 0x25, 0x28, 0x2a}) {
        PlWork* u = kind_unit(type);
        EXPECT_EQ(MaActSetL(u, 12), 0);
        u->air_state = 1;
        MaSetNormal(u, 0);
        EXPECT_EQ(u->act, 2) << int(type);   // flight, not the fall
        EXPECT_EQ(u->edge_fall_timer, 30);
        EXPECT_EQ(ma_work(u)->step_lever, 20);
    }
    PlWork* u = kind_unit(0x21);
    EXPECT_EQ(MaActSetL(u, 21), 1);
    EXPECT_EQ(MaActSetU(u, 21), 1);
    EXPECT_EQ(u->mode_u, 7);
    EXPECT_EQ(u->mode_l, kMaNone);
}

// Opposite double taps give no single direction: the step is refused and the
// action stays (the action used to be set before the direction was read).
TEST_F(BrontarTest, StepRequestsOfOppositeTapsAreRefused) {
    struct Case {
        u32 requests;
        u16 held;
        s32 got;
        s16 lever;
    };
    const Case cases[] = {
        {0x3, 0x0c00, 0, 0},        // right and left
        {0xc, 0x3000, 0, 0},        // back and forward
        {0xf, 0x3c00, 0, 0},
        {0x1, 0x0400, 1, 0x400},
        {0x2, 0x0800, 1, 0x800},
        {0x8, 0x2000, 1, 0x2000},
        {0x4, 0x0800, 0, 0},        // the tapped direction is not held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requests);
        PlWork* u = kind_unit(0x21);
        u->cmd = c.requests << 20;
        u->pad.held = c.held;
        EXPECT_EQ(Ckma_ToStep(u), c.got);
        EXPECT_EQ(u->act, c.got ? 17 : 0);
        EXPECT_EQ(u->mode_l, c.got ? 26 : 0);
        EXPECT_EQ(ma_work(u)->step_lever, c.lever);
        EXPECT_EQ(u->cmd >> 20 & 15, c.got ? 0u : c.requests);
    }
    // Kinds of move class 3 and 4 never step.
    for (u8 type : {0x27, 0x20}) {
        PlWork* u = kind_unit(type);
        u->cmd = 1u << 20;
        u->pad.held = 0x400;
        EXPECT_EQ(Ckma_ToStep(u), 0);
    }
}

// The entrance scripts end: unknown types and the walk-in of kinds that cannot
// walk in run as type 15; a flier dropping in is pitched down to the floor.
TEST_F(BrontarTest, EveryEntranceEnds) {
    struct Case {
        u8 type;
        s8 entrance;
        s8 runs_as;
    };
    const Case cases[] = {{0x20, 0, 0}, {0x22, 1, 1}, {0x23, 2, 2}, {0x24, 5, 5}, {0x25, 6, 6}, {0x28, 15, 15},
                          {0x26, 4, 15}, {0x27, 8, 15}, {0x26, 9, 15}, {0x2a, 7, 15}, {0x20, -1, 15}, {0x22, 10, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " entrance " + std::to_string(c.entrance));
        PlWork* u = kind_unit(c.type);
        u->cfg.app_mode = c.entrance;
        ma_appear_sub(u);
        EXPECT_EQ(u->entry_done, 1);
        EXPECT_EQ(u->cfg.app_mode, c.runs_as);
        EXPECT_EQ(u->boost, 4000);
    }
    // A flier dropping in: the lever ahead while more than 30.0 above the floor,
    // then 30 updates of wait.
    flat_floor();
    PlWork* u = kind_unit(0x20);
    u->cfg.app_mode = 3;
    const f32 floor = PlGetFloorHit(&u->obj, u->obj.pos);
    u->obj.pos[1] = floor + 300.0f;
    ma_appear_sub(u);
    EXPECT_EQ(u->pad.held, 0x2000);
    EXPECT_EQ(u->app_step, 0);
    u->obj.pos[1] = floor + 30.0f;
    ma_appear_sub(u);
    EXPECT_EQ(u->pad.held, 0);
    EXPECT_EQ(u->app_step, 4);
    EXPECT_EQ(u->app_timer, 30);
    for (int i = 0; i < 29; i++) ma_appear_sub(u);
    EXPECT_EQ(u->entry_done, 0);
    ma_appear_sub(u);
    EXPECT_EQ(u->entry_done, 1);
    // A walker falls to 150.0 (0x27: 400.0) before it brakes.
    for (u8 type : {0x26, 0x27}) {
        const f32 brake = type == 0x27 ? 400.0f : 150.0f;
        u = kind_unit(type);
        u->cfg.app_mode = 3;
        u->obj.pos[1] = floor + brake + 0.1f;
        ma_appear_sub(u);
        EXPECT_EQ(u->app_step, 0);
        EXPECT_EQ(u->pad.held, 0);
        u->obj.pos[1] = floor + brake;
        ma_appear_sub(u);
        EXPECT_EQ(u->app_step, type == 0x27 ? 4 : 1);
        EXPECT_EQ(u->pad.held, type == 0x27 ? 0x80 : 0);
    }
}

TEST_F(BrontarTest, TheGaugeRecoversToNoMoreThan4000AfterItsDelay) {
    PlWork* u = kind_unit(0x21);
    u->boost = 3990;
    u->boost_regen = 70;
    u->boost_delay = 2;
    ma_ck_counter(u);
    ma_ck_counter(u);
    EXPECT_EQ(u->boost, 3990);
    ma_ck_counter(u);
    EXPECT_EQ(u->boost, 4000);
    u->boost_recover_block = 1;
    u->boost = 100;
    ma_ck_counter(u);
    EXPECT_EQ(u->boost, 100);
    ma_ck_counter(u);
    EXPECT_EQ(u->boost, 170);
}

TEST_F(BrontarTest, ProtectionKeepsTheHitsOffUntilItRunsOut) {
    PlWork* u = kind_unit(0x20);
    u->mot_l.rate = 1.0f;
    u->invul_time = 2.0f;
    ma_ck_counter(u);
    EXPECT_EQ(u->obj.hit_off, 0x80);
    ma_ck_counter(u);
    EXPECT_EQ(u->obj.hit_off, 0);
    EXPECT_EQ(u->invul_time, 0.0f);
}

}  // namespace

namespace {

// The erase phase: a human's record starts a new life; a CPU record is freed
// and its side's live count lowered.
TEST_F(BrontarTest, ErasedHumansComeBackAndCpuRecordsAreFreed) {
    Sys2->game_kind = 0;
    Sys->result = 0;
    PlWork* u = kind_unit(0x21);
    u->obj.phase = PHASE_ERASE;
    u->obj.step = 3;
    u->entry_done = 1;
    u->cfg.team = 1;
    ma_erase(u);
    EXPECT_EQ(u->obj.phase, PHASE_MAIN);
    EXPECT_EQ(u->obj.step, 0);
    EXPECT_EQ(u->cam_mode, -1);
    EXPECT_EQ(u->entry_done, 0);

    u = kind_unit(0x22);
    u->obj.phase = PHASE_ERASE;
    u->cfg.cpu_pilot = 1;
    u->cfg.team = 1;
    Sys->cpu_alive[1] = 3;
    ma_erase(u);
    EXPECT_EQ(Sys->cpu_alive[1], 2);
    EXPECT_EQ(u->obj.alive, 0);
    EXPECT_EQ(u->obj.pool, -1);
    EXPECT_EQ(u->cfg.unit_type, 0x22);   // the configuration stays

    // A decided battle keeps the record until the set piece's step 6.
    u = kind_unit(0x21);
    u->obj.phase = PHASE_ERASE;
    u->cfg.cpu_pilot = 0;
    u->cfg.team = 0;
    Sys->result = 1;
    Sys->clear_step = 5;
    ma_erase(u);
    EXPECT_EQ(u->obj.phase, PHASE_ERASE);
    Sys->clear_step = 6;
    ma_erase(u);
    EXPECT_EQ(u->obj.phase, PHASE_MAIN);
    Sys->result = 0;
    Sys->clear_step = 0;
}

}  // namespace

namespace {

// Kind 0x29's run start: a lever 0x6000 or more to either side runs backward.
TEST_F(BrontarTest, Kind29RunsBackwardFromALeverOf0x6000) {
    struct Case {
        s32 turn;
        s16 backward;
    };
    for (const Case c : {Case{0x5fff, 0}, Case{0x6000, 1}, Case{-0x5fff, 0}, Case{-0x6000, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.turn);
        PlWork* u = kind_unit(0x29);
        u->mot_l.rate = 1.0f;
        u->target_dir = c.turn;
        u->target_octant = (c.turn + 0x1000) & 0xe000;
        u->start_run_speed[(u->target_octant >> 13) & 7] = 0.3f;
        manm_run2_bgn(u);
        EXPECT_EQ(u->act_sel, c.backward);
        EXPECT_EQ((u->act_flags & 0x100) != 0, c.backward != 0);
        EXPECT_EQ(u->move_dir, c.turn & 0xffff);
        EXPECT_EQ(u->move_kind, 1);
        EXPECT_EQ(u->hover_hold, 2);
    }
}

}  // namespace
