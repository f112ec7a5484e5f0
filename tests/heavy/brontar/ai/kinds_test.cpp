// Kinds 0x20 and 0x21 on their own: the remote-weapon scratch contract and
// orders, the beam gun, the turret and barrel aiming, and the recoil drift.
#include <cmath>

#include "engine/gmath.h"
#include "heavy/brontar/ma20.h"
#include "heavy/brontar/ma21.h"
#include "heavy/brontar/ma_states.h"
#include "tests/heavy/brontar/ai/b2_fixture.h"

namespace {

using b2::count;
using b2::Kit;
class Kinds : public Kit {};

TEST_F(Kinds, Kind21TurretAndLeanDecayTruncated) {
    PlWork* u = kind(0x21);
    Ma21Scratch* s = ma21_scratch(u);
    s->turret_yaw = 1000;
    lean_x(u) = -5;
    Ma21_EffMoveAfter(u);
    EXPECT_EQ(s->turret_yaw, 900);
    EXPECT_EQ(lean_x(u), -4);
    Ma21_EffMoveAfter(u);
    EXPECT_EQ(s->turret_yaw, 810);
    u->act_flags = 0x1001;   // upper body busy, hit: nothing decays
    Ma21_EffMoveAfter(u);
    EXPECT_EQ(s->turret_yaw, 810);
    EXPECT_EQ(lean_x(u), -3);
}

TEST_F(Kinds, CannonDirCalcStepsAtMost0x200AndHoldsItsLimits) {
    // Without a target the barrel is steered to the default elevation 0x1000.
    struct Case {
        s32 pitch;
        s32 result;
        s32 after;
    };
    const Case cases[] = {
        {0x1000 - 0x1f0, 0, 0x1000},
        {0x1000 - 0x210, 1, 0x1000 - 0x10},
        {0x1000 + 0x10, 0, 0x1000},
        {0x1000 + 0x400, 1, 0x1000 + 0x200},
    };
    for (const Case& c : cases) {
        PlWork* u = kind(0x21);
        u->cannon_elev = c.pitch;
        EXPECT_EQ(cannon_dir_calc(u), c.result) << c.pitch;
        EXPECT_NEAR(u->cannon_elev, c.after, 1) << c.pitch;
    }
    // Right at the 0x200 limit the elevation read back through the
    // trigonometry may be one unit off; the step never passes 0x200.
    for (s32 k = -2; k <= 2; k++) {
        PlWork* u = kind(0x21);
        const s32 from = 0x1000 - 0x200 + k;
        u->cannon_elev = from;
        const s32 r = cannon_dir_calc(u);
        EXPECT_LE(u->cannon_elev - from, 0x200) << k;
        if (k >= 2) {
            EXPECT_EQ(r, 0) << k;
        }
        if (k <= -2) {
            EXPECT_EQ(r, 1) << k;
        }
        EXPECT_EQ(r == 1, u->cannon_elev - from == 0x200) << k;
    }
    // The body pitched down 45 degrees: the barrel would have to rise past
    // 0x2400; it stops there and answers 0.
    PlWork* u = kind(0x21);
    const f32 h = std::sqrt(0.5f);
    u->parts_mtx[1][1][1] = h, u->parts_mtx[1][1][2] = h;
    u->parts_mtx[1][2][1] = -h, u->parts_mtx[1][2][2] = h;
    u->cannon_elev = 0x2300;
    EXPECT_EQ(cannon_dir_calc(u), 0);
    EXPECT_EQ(u->cannon_elev, 0x2400);
}

TEST_F(Kinds, CannonDirCalcOfAVerticalOrRoundedBarrelIsNoNumberTrouble) {
    PlWork* u = kind(0x21);
    // The body pitched up a quarter turn: the barrel points straight up.
    u->parts_mtx[1][2][0] = 0.0f, u->parts_mtx[1][2][1] = 1.0f, u->parts_mtx[1][2][2] = 0.0f;
    u->parts_mtx[1][1][0] = 0.0f, u->parts_mtx[1][1][1] = 0.0f, u->parts_mtx[1][1][2] = -1.0f;
    u->cannon_elev = 0;
    EXPECT_EQ(cannon_dir_calc(u), 1);
    EXPECT_EQ(u->cannon_elev, -0x200);   // elevation 0x4000 against the wanted 0x1000
    // A barrel a hair off the horizontal, whose dot product rounds above 1.
    PlWork* w = kind(0x21);
    w->parts_mtx[1][2][0] = 0.6f, w->parts_mtx[1][2][1] = 1e-9f, w->parts_mtx[1][2][2] = 0.8f;
    w->cannon_elev = 0;
    for (int i = 0; i < 40; i++) cannon_dir_calc(w);
    EXPECT_GE(w->cannon_elev, -0x1800);
    EXPECT_LE(w->cannon_elev, 0x2400);
    EXPECT_NEAR(w->cannon_elev, 0x1000, 2);
}

TEST_F(Kinds, TurretTurnAndSpaceElevationWithoutATargetChangeNothing) {
    PlWork* u = kind(0x21);
    ma21_scratch(u)->turret_yaw = 123;
    u->cannon_elev = 45;
    EXPECT_EQ(cannon_turn_calc(u), 1);
    EXPECT_EQ(sp_cannon_dir_calc(u), 1);
    EXPECT_EQ(ma21_scratch(u)->turret_yaw, 123);
    EXPECT_EQ(u->cannon_elev, 45);
    // A target far to the right: steps of 0x400 up to the 0x2000 stop.
    ObjWork t{};
    t.alive = 1;
    u->lock_target = &t;
    u->lock_point[0] = 100.0f;
    u->lock_point[2] = 1.0f;
    ma21_scratch(u)->turret_yaw = 0;
    int r = 0, n = 0;
    for (; n < 20 && !(r = cannon_turn_calc(u)); n++) EXPECT_EQ(ma21_scratch(u)->turret_yaw, (n + 1) * 0x400);
    EXPECT_EQ(ma21_scratch(u)->turret_yaw, 0x2000);
}

TEST_F(Kinds, BoundCalcDriftsAndStops) {
    PlWork* u = kind(0x21);
    Ma21Scratch* s = ma21_scratch(u);
    s->recoil_speed = 0.6f;
    s->recoil_accel = -0.01f;
    s->recoil_dir[0] = 2.0f;
    int n = 0;
    for (; n < 100 && s->recoil_speed > 0.0f; n++) bound_calc(u);
    EXPECT_NEAR(u->obj.pos[0], 18.3f, 0.05f);
    EXPECT_EQ(s->recoil_accel, 0.0f);
    EXPECT_NEAR(n, 60, 1);
}

TEST_F(Kinds, Kind20CloseOrdersByLeverOneWeaponEach) {
    PlWork* u = kind(0x20);
    Ma20_Init(u);
    Ma20Scratch* s = ma20_scratch(u);
    for (int i : {2, 5}) s->bit_state[i] = 1, s->bit_order[i] = 0;
    u->pad.held = 0x800 | 0x2000;   // left wins over up
    ma20_atck_norm(u);
    EXPECT_EQ(s->bit_order[2], 0x11);
    EXPECT_EQ(s->bit_order[5], 0);
    u->pad.held = 0;
    ma20_atck_norm(u);
    EXPECT_EQ(s->bit_order[5], 0x10);
    u->pad.held = 0x400;
    ma20_atck_norm(u);   // none ready: no order, still back to idle
    EXPECT_EQ(u->mode_u, -2);
}

TEST_F(Kinds, Kind20SubWeaponNumbersEveryReadyWeapon) {
    PlWork* u = kind(0x20);
    Ma20_Init(u);
    Ma20Scratch* s = ma20_scratch(u);
    for (int i : {1, 4, 6}) s->bit_state[i] = 1, s->bit_order[i] = 0;
    s->bit_state[3] = 1, s->bit_order[3] = 0x10;   // busy with an order
    ma20_atck_sshl(u);
    EXPECT_EQ(s->bit_order[1], 0x20);
    EXPECT_EQ(s->bit_order[4], 0x21);
    EXPECT_EQ(s->bit_order[6], 0x22);
    EXPECT_EQ(s->bit_order[3], 0x10);
    EXPECT_EQ(s->bit_order[0], 0xff);
    EXPECT_EQ(count("pi_voice_set slot 0 event 1"), 1);
}

TEST_F(Kinds, Kind20LauncherWaitsAndHatchPartsFollowTheHatches) {
    PlWork* u = kind(0x20);
    Ma20_Init(u);
    Ma20Scratch* s = ma20_scratch(u);
    s->relaunch_wait[0] = 90;
    s->hatch_busy[1] = 1;
    u->part_bits = 0;
    Ma20_EffMoveAfter(u);
    EXPECT_EQ(s->relaunch_wait[0], 89);
    EXPECT_EQ(u->part_bits & kMa20Hatch0Parts, kMa20Hatch0Parts);
    EXPECT_EQ(u->part_bits & kMa20Hatch1Parts, 0u);
    // A dying carrier launches nothing and leaves its parts alone.
    u->obj.phase = PHASE_DIE;
    u->part_bits = 0;
    Ma20_EffMoveAfter(u);
    EXPECT_EQ(s->relaunch_wait[0], 89);
    EXPECT_EQ(u->part_bits, 0u);
}

TEST_F(Kinds, Kind20BeamGunAimsTwelveUpdatesAndNeedsTwoRounds) {
    for (int rounds : {1, 2}) {
        PlWork* u = kind(0x20);
        b2::lines().clear();
        u->weapon[0].rounds = s16(rounds);
        u->weapon[0].capacity = 10;
        u->mot_u.rate = 1.0f;
        u->mode_u = 1;
        u->act_u = PlActWord{};
        u->act_flags = 1;
        int n = 0;
        while (u->mode_u == 1 && n < 40) {
            ma20_atck_mshl(u);
            n++;
        }
        EXPECT_EQ(n, 13) << rounds;
        EXPECT_EQ(count("ma20 beams"), rounds == 2 ? 1 : 0);
        EXPECT_EQ(u->weapon[0].rounds, rounds == 2 ? 0 : 1);
        EXPECT_EQ(u->atk_hold, rounds == 2 ? 49 : 25);
    }
}

TEST_F(Kinds, Kind20MountStepsAtMost768WithinItsRange) {
    PlWork* u = kind(0x20);
    u->cannon_elev = 0;
    // The aim point far above: +768 a step up to 0x4000.
    u->lock_point[1] = 1000.0f;
    u->lock_point[2] = 1.0f;
    for (int i = 0; i < 40; i++) {
        const s32 before = u->cannon_elev;
        ma20_cannon_angle(u);
        EXPECT_LE(u->cannon_elev - before, 768);
        EXPECT_LE(u->cannon_elev, 0x4000);
    }
    EXPECT_EQ(u->cannon_elev, 0x4000);
    u->lock_point[1] = -1000.0f;
    for (int i = 0; i < 40; i++) ma20_cannon_angle(u);
    EXPECT_EQ(u->cannon_elev, -0x800);
}

TEST_F(Kinds, Kind21StandingShotFiresOnThe17thMainUpdateThenWaits70) {
    for (int rounds : {3, 0}) {
        PlWork* u = kind(0x21);
        b2::lines().clear();
        u->weapon[0].rounds = s16(rounds);
        u->weapon[0].capacity = 10;
        u->cannon_elev = 0x1000;   // already at the default elevation
        u->mode_u = 1;
        u->act_u = PlActWord{};
        u->act_flags = 1;
        int n = 0, shot_at = -1, main_from = -1;
        while (u->mode_u == 1 && n < 200) {
            if (main_from < 0 && u->act_u.phase == 3) main_from = n;
            ma21_atck_mshl(u);
            n++;
            if (shot_at < 0 && u->act_u.phase == 4) shot_at = n;
        }
        SCOPED_TRACE(rounds);
        EXPECT_EQ(shot_at - main_from, 17);
        EXPECT_EQ(n - shot_at, 70);
        EXPECT_EQ(count("ma21 shot"), rounds ? 1 : 0);
        EXPECT_EQ(u->weapon[0].rounds, rounds ? rounds - 1 : 0);
        EXPECT_EQ(u->mode_u, -2);
    }
}

TEST_F(Kinds, Kind21StanceHoldTurnsTheBodyAtMost2560AndTheBarrel0x100) {
    PlWork* u = kind(0x21);
    ObjWork t{};
    t.alive = 1;
    u->lock_target = &t;
    u->lock_point[0] = 100.0f;   // far to the right and high
    u->lock_point[1] = 100.0f;
    u->lock_point[2] = 1.0f;
    u->obj.ang[1] = 0;
    u->cannon_elev = 0;
    ma21_gnicely_set(u);
    EXPECT_EQ(u->obj.ang[1], 2560);
    EXPECT_EQ(u->cannon_elev, 0x100);
    EXPECT_EQ(thrust_hold(u), 2);
    EXPECT_EQ(u->act_l.phase, 1);
}

}  // namespace
