// The Brontar AI's tables and steps: table rows by level, the follow
// steering's bearing limits, the rectangle push, kind 0x22's circle, the
// attack choice of kind 0x20 and the campaign retreat.
#include <cmath>

#include "battle/one_work.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "opponents/em_ai.h"
#include "opponents/em_ma.h"
#include "heavy/brontar/ma_tbl.h"
#include "tests/heavy/brontar/ai/b2_fixture.h"

namespace {

using b2::Kit;
class Ai : public Kit {
protected:
    PlWork* u = nullptr;
    void SetUp() override {
        Kit::SetUp();
        u = kind(0x20);
        std::memset(&u->em, 0, sizeof u->em);
        Sys2->game_kind = 0;
    }
};

TEST_F(Ai, TableRowsByLevelOffset) {
    const s8 row0[16] = {0, 5, 5, 1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4, 4, 4};
    const s8 row7[16] = {0, 5, 5, 1, 1, 2, 2, 3, 3, 4, 5, 5, 5, 5, 5, 5};
    EXPECT_EQ(0, std::memcmp(Ma20CkTypeTbl[0], row0, 16));
    EXPECT_EQ(0, std::memcmp(Ma20CkTypeTbl[7], row7, 16));
    EXPECT_EQ(Ma20CkTypeTbl[5][10], 4);
    EXPECT_EQ(Ma20CkTypeTbl[5][11], 5);
    struct Case {
        s8 offset;
        s32 row;
    };
    for (const Case c : {Case{0, 0}, Case{3, 0}, Case{4, 1}, Case{31, 7}, Case{32, 0}, Case{-3, 0}, Case{-5, 7},
                         Case{-8, 6}}) {
        u->em.level_offset = c.offset;
        EXPECT_EQ(ma_ck_row(u), c.row) << int(c.offset);
    }
}

TEST_F(Ai, FollowSteeringLimits) {
    struct Case {
        s32 ang;   // the unit's facing; the point lies straight along +z
        u16 bits;
    };
    for (const Case c : {Case{0xf000, kEmLeverLeft}, Case{0x8000, kEmLeverLeft}, Case{0x7fff, kEmLeverRight},
                         Case{0x1000, kEmLeverRight}, Case{0x0fff, kEmJump}, Case{0, kEmJump}}) {
        u->pad.held = 0;
        u->obj.ang[1] = c.ang;
        u->em.t_point[2] = 100.0f;
        ma_follow_sub(u);
        EXPECT_EQ(u->pad.held, c.bits) << std::hex << c.ang;
    }
    // Straight ahead into a wall cuts a long follow time to 30.
    u->obj.ang[1] = 0;
    u->obj.contact = 8;
    u->em.follow_timer = 200;
    ma_follow_sub(u);
    EXPECT_EQ(u->em.follow_timer, 30);
    // Kind 0x27 never jumps ahead.
    u->cfg.unit_type = 0x27;
    u->pad.held = 0;
    ma_follow_sub(u);
    EXPECT_EQ(u->pad.held, 0);
}

TEST_F(Ai, RectanglePushTies) {
    struct Case {
        f32 x, z, want_x, want_z;
    };
    // Rectangle x 0..10, z 0..20 (bounds given in either order).
    const Case cases[] = {
        {2, 2, 0, 2},     // x side and z side equally near: the x side
        {5, 10, 0, 10},   // both x sides equally near: the lower
        {9, 10, 10, 10},
        {5, 19, 5, 20},
    };
    for (const Case& c : cases) {
        f32 p[4] = {c.x, 0.0f, c.z, 1.0f};
        em_tar_p_ck_sub(p, 10.0f, 0.0f, 20.0f, 0.0f);
        EXPECT_EQ(p[0], c.want_x) << c.x << "," << c.z;
        EXPECT_EQ(p[2], c.want_z) << c.x << "," << c.z;
    }
}

TEST_F(Ai, Kind22StaysOutsideTheCentreCircle) {
    PlWork* k = kind(0x22);
    std::memset(&k->em, 0, sizeof k->em);
    k->em.wait_timer = 10;
    k->obj.pos[0] = 968.0f + 30.0f;
    k->obj.pos[2] = 968.0f + 40.0f;
    ma22_sub(k);
    const f32 dx = k->obj.pos[0] - 968.0f, dz = k->obj.pos[2] - 968.0f;
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 230.0f, 0.01f);
    EXPECT_NEAR(dx / dz, 0.75f, 0.001f);
}

TEST_F(Ai, Kind20AttacksAnAttackableTargetWhenTheTimerRunsOut) {
    PlWork* m = pl_work(1);
    m->obj.pool = -1;
    m->obj.kind = OBJ_MECH;
    m->obj.alive = 1;
    u->em.state = 1;
    u->em.follow_timer = 100;
    u->em.t_point[2] = 500.0f;
    u->em.at_ck0_timer = 0;
    u->lock_target = &m->obj;
    m->invul_time = 5.0f;   // knocked down: no attack, the timer re-armed
    EmMaMove(u);
    EXPECT_EQ(u->em.state, 1);
    EXPECT_GT(u->em.at_ck0_timer, 0);
    EXPECT_EQ(u->pad.held & (kEmMelee | kEmShot), 0);

    m->invul_time = 0.0f;
    u->em.at_ck0_timer = 0;
    EmMaMove(u);
    EXPECT_EQ(u->em.state, 2);
    EXPECT_EQ(u->em.count, 45);
    EXPECT_EQ(u->em.target, &m->obj);
    EXPECT_NE(u->pad.held & (kEmMelee | kEmShot), 0);
    // The attack state holds jump (and the lever of the order) until the unit has been busy.
    u->act_flags = 1;
    EmMaMove(u);
    EXPECT_EQ(u->pad.held & kEmJump, kEmJump);
    EXPECT_EQ(u->em.sub_state, 1);
    u->act_flags = 0;
    EmMaMove(u);
    EXPECT_EQ(u->em.state, 1);
}

TEST_F(Ai, NotMainPhaseGivesAnEmptyPad) {
    u->pad.held = 0xffff;
    u->obj.phase = PHASE_DIE;
    EmMaMove(u);
    EXPECT_EQ(u->pad.held, 0);
}

TEST_F(Ai, RetreatOnlyInTheCampaignAndUncountedWithoutTheMark) {
    u->em.retreat_state = 1;
    u->em.retreat_count = 0;
    em_ma_escape_sub(u);
    EXPECT_EQ(u->em.retreat_state, 1);   // not the campaign: nothing

    Sys2->game_kind = 2;
    u->obj.pos[0] = 2300.0f;
    u->obj.pos[2] = 2300.0f;
    em_ma_escape_sub(u);
    EXPECT_EQ(u->em.retreat_state, 2);
    EXPECT_EQ(u->em.escape_point[0], 2382.0f);
    EXPECT_EQ(u->em.escape_point[2], 2382.0f);

    const s8 before = OneWork.target_escaped[u->obj.team & 1];
    u->obj.target_mark = 0;
    u->obj.pos[0] = 2382.0f - 30.0f;
    u->obj.pos[2] = 2382.0f;
    em_ma_escape_sub(u);   // 2 -> 3, and at the point it leaves
    EXPECT_EQ(u->obj.phase, PHASE_DIE);
    EXPECT_EQ(u->obj.die_type, 12);
    EXPECT_EQ(u->em.retreat_state, 3);
    EXPECT_EQ(OneWork.target_escaped[u->obj.team & 1], before);
    EXPECT_EQ(u->em.at_ck0_timer, 1000);
}

// Kinds 0x21 and 0x29 retreat under the mech pilot: on reaching their far
// point on the ground they die through the Brontar's own death action.
TEST_F(Ai, MechPilotedKindsLeaveThroughTheirDeathAction) {
    Sys2->game_kind = 2;
    for (const u8 t : {u8(0x21), u8(0x29)}) {
        SCOPED_TRACE(int(t));
        PlWork* b = kind(t);
        std::memset(&b->em, 0, sizeof b->em);
        b->em.retreat_state = 3;
        b->em.escape_point[0] = b->obj.pos[0] + 10.0f;
        b->em.escape_point[2] = b->obj.pos[2];
        b->air_state = 0;
        b->act = 0;
        b->mode_l = b->mode_u = 0;
        b->obj.target_mark = 1;
        const s8 before = OneWork.target_escaped[b->obj.team & 1];
        em_escape_sub(b);
        EXPECT_EQ(b->obj.phase, PHASE_DIE);
        EXPECT_EQ(b->obj.die_type, 12);
        EXPECT_EQ(b->act, 0x21);
        EXPECT_EQ(b->mode_l, MARMOR_ACT_TBL[0x21][ma_kind(b)].lower);
        EXPECT_EQ(b->mode_u, MARMOR_ACT_TBL[0x21][ma_kind(b)].upper);
        EXPECT_EQ(b->act_flags & 0x5000, 0x5000);
        EXPECT_EQ(b->obj.hit_off, 1);
        EXPECT_EQ(b->em.retreat_state, 4);
        EXPECT_EQ(OneWork.target_escaped[b->obj.team & 1], before + 1);
    }
}

// Kind 0x28's escort scene on side R's mission 64 and side Z's mission 79:
// the unit cannot be worn down and follows its partner (a kind-0x26 unit);
// within 150 of the point 45 above the partner it calls out (side R also
// opens the face window), 140 frames later it is destroyed by the partner
// once within 37 of that point. Elsewhere nothing of this happens.
TEST_F(Ai, Kind28EscortSceneOfMissions64And79) {
    struct Case {
        s8 faction;
        s16 mission;
        bool escort, face;
    };
    for (const Case c : {Case{0, 64, true, true}, Case{1, 79, true, false}, Case{0, 79, false, false},
                         Case{1, 64, false, false}}) {
        SetUp();
        Sys2->game_kind = 2;
        OneWork.faction = c.faction;
        OneWork.mission_no = c.mission;
        PlWork* k = kind(0x28);
        PlWork* p = kind(0x26, 1);
        std::memset(&k->em, 0, sizeof k->em);
        k->em.state = 1;
        k->em.at_ck0_timer = 1000;
        k->em.follow_timer = 1000;
        k->obj.vital_max = 300;
        k->obj.vital = 120;
        k->obj.pos[0] = 500.0f, k->obj.pos[1] = 100.0f, k->obj.pos[2] = 500.0f;
        p->obj.pos[0] = 800.0f, p->obj.pos[1] = 10.0f, p->obj.pos[2] = 500.0f;
        EmMaMove(k);
        EXPECT_EQ(k->obj.vital, c.escort ? 300 : 120) << c.mission;
        EXPECT_EQ(k->em.t_point[0], c.escort ? 800.0f : 0.0f) << c.mission;
        EXPECT_EQ(k->em.armor_count, 0);
        // Within 150 of the point above the partner: the call.
        k->obj.pos[0] = 700.0f;
        k->obj.pos[1] = 60.0f;
        EmMaMove(k);
        EXPECT_EQ(k->em.armor_count, c.escort ? 1 : 0) << c.mission;
        EXPECT_EQ(b2::count("ma28 escort slot 0 meets slot 1"), c.escort ? 1 : 0) << c.mission;
        EXPECT_EQ(b2::count("OneFaceSet face 6 row 0 mode 8"), c.face ? 1 : 0) << c.mission;
        if (!c.escort) continue;
        EXPECT_EQ(k->em.armor_timer, 140);
        // Right beside the partner, but only after the 140 frames.
        k->obj.pos[0] = 790.0f;
        k->obj.pos[1] = 50.0f;
        for (int f = 0; f < 140; f++) {
            EmMaMove(k);
            ASSERT_EQ(k->obj.phase, PHASE_MAIN) << f;
        }
        EXPECT_EQ(k->em.armor_count, 2);
        EmMaMove(k);
        EXPECT_EQ(k->obj.phase, PHASE_DIE);
        EXPECT_EQ(k->obj.vital, 0);
        EXPECT_EQ(k->obj.last_attacker, &p->obj);
        EXPECT_EQ(b2::count("ma28 escort slot 0 taken by slot 1"), 1);
    }
    OneWork.mission_no = 0;
}

// Kind 0x28's campaign height band: side R's mission 109 keeps it 450 to 500
// high; beside a partner it stays within 10 of the point 45 above it.
TEST_F(Ai, Kind28CampaignHeightBands) {
    struct Case {
        s16 mission;
        bool partner;
        f32 y;
        u16 lever;   // what the band presses on its second frame
    };
    for (const Case c : {Case{109, false, 420.0f, kEmLeverDown}, Case{109, false, 520.0f, kEmLeverUp},
                         Case{109, false, 470.0f, 0}, Case{110, false, 420.0f, kEmLeverUp},
                         Case{110, true, 40.0f, kEmLeverDown}, Case{110, true, 70.0f, kEmLeverUp},
                         Case{110, true, 55.0f, 0}}) {
        SetUp();
        flat_floor();
        Sys2->game_kind = 2;
        OneWork.faction = 0;
        OneWork.mission_no = c.mission;
        PlWork* k = kind(0x28);
        std::memset(&k->em, 0, sizeof k->em);
        k->em.state = 1;
        k->em.at_ck0_timer = 1000;
        k->em.follow_timer = 1000;
        k->em.t_point[0] = 2000.0f;
        k->obj.pos[1] = c.y;
        if (c.partner) {
            PlWork* p = kind(0x26, 1);
            p->obj.pos[0] = 200.0f, p->obj.pos[1] = 10.0f;   // the point above it at 55
        }
        for (int f = 0; f < 2; f++) EmMaMove(k);
        EXPECT_EQ(k->pad.held & (kEmLeverUp | kEmLeverDown), c.lever) << c.mission << " " << c.y;
    }
    OneWork.mission_no = 0;
}

TEST_F(Ai, SpaceFollowCountsTheLimitsAsAheadAndIdleKindsPressNothing) {
    struct Case {
        s32 ang;   // the unit's own frame turned about y; the point straight along +z
        u16 bits;
    };
    for (const Case c : {Case{0xf000, kEmJump}, Case{0x1000, kEmJump}, Case{0xefff, kEmLeverLeft},
                         Case{0x1001, kEmLeverRight}}) {
        u->pad.held = 0;
        u->em.target = nullptr;
        const f32 sn = gSin(c.ang), cs = gCos(c.ang);
        f32 m[4][4] = {{cs, 0, -sn, 0}, {0, 1, 0, 0}, {sn, 0, cs, 0}, {0, 0, 0, 1}};
        std::memcpy(u->base_mat, m, sizeof m);
        u->em.t_point[0] = 0.0f, u->em.t_point[1] = 0.0f, u->em.t_point[2] = 100.0f;
        em_space::ma_follow_sub(u);
        EXPECT_EQ(u->pad.held, c.bits) << std::hex << c.ang;
    }
    for (u8 t : {0x23, 0x26, 0x27}) {
        PlWork* k = kind(t);
        std::memset(&k->em, 0, sizeof k->em);
        k->pad.held = 0x1234;
        EmMaMoveSpace(k);
        EXPECT_EQ(k->pad.held, 0) << int(t);
        EXPECT_EQ(k->em.state, 0) << int(t);
    }
}

TEST_F(Ai, SpaceDetourLeverHeldUnlessTheOppositeIsPressed) {
    for (int i = 0; i < 4; i++) u->base_mat[i][i] = 1.0f;
    EXPECT_EQ(em_space::ma_up_check(u, 30.0f, 60.0f), 0);   // nothing in the way
    struct Case {
        u16 lever, held, want;
    };
    for (const Case c : {Case{kEmLeverDown, 0, kEmLeverDown}, Case{kEmLeverDown, kEmLeverUp, kEmLeverUp},
                         Case{kEmLeverLeft, kEmLeverRight, kEmLeverRight}, Case{kEmLeverRight, kEmLeverLeft, kEmLeverLeft},
                         Case{kEmLeverRight, 0, kEmLeverRight}}) {
        u->em.detour_timer = 10;
        u->em.detour_lever = c.lever;
        u->pad.held = c.held;
        EXPECT_EQ(em_space::ma_up_check(u, 30.0f, 60.0f), 1);
        EXPECT_EQ(u->pad.held, c.want);
        EXPECT_EQ(u->em.detour_timer, 9);
    }
}

}  // namespace
