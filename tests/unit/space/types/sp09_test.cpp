// Types 0x09 and 0x0a's attacks in space end to end on stage 12: the
// three-hit combo from the gun (the change-over on the upper channel only,
// the part shown at upper 5, its grips 5 and 18 at their frames, the
// windows and branches), the step attacks past lower 62, the spinning part
// (at least 60 frames, at most 180 held, thrown back by a shield stop, its
// hit bit gone when the spin is cut off), type 0x0a's spinning third hit,
// its boosting charge (held at lower 20, the second hit or the recoil) and
// its turning rifle (no shot turn: it fires and ends). Each family's run is a
// golden trace; the combo and the spin add a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "tests/unit/space/types/space_run.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_motion.h"
#include "unit/sp_move.h"
#include "unit/space/sp_hand.h"
#include "unit/space/sp_type.h"

using namespace spacerun;

namespace {

s8 hold_of(const Snap& s) { return s8(s.area[offsetof(Pl09Area, grip_req)]); }
f32 spin_of(const Snap& s) {
    f32 v = 0.0f;
    std::memcpy(&v, s.area + offsetof(Pl09Area, spin_time), sizeof v);
    return v;
}
// The gun in the hand (and the part hidden) until the first attack starts.
std::function<void(PlWork*)> gun_and_hidden_part() {
    auto started = std::make_shared<bool>(false);
    return [started](PlWork* u) {
        if (u->mode_l >= 48 || u->mode_u >= 48) *started = true;
        if (*started) return;
        u->weapon_in_hand = 1;
        u->part_bits |= sphand::kHideBit;
        type_area_of<Pl09Area>(u)->grip_req = 0;
    };
}

// From the gun: the change-over plays on the upper channel while the legs
// keep their motion; the part is shown, held 5, at upper 5; presses in the
// windows [5, 14) and [8, 17) chain the second and third hit at lower 19;
// the second hit moves the part to grip 18 at lower 7 and back at 41.
TEST(SpaceType09, ComboFromTheGun) {
    SpaceRun r(0, 0x09);
    r.close = 4.0f;
    r.held = gun_and_hidden_part();
    r.begin(r.settled(), &Sp09_Atck_Norm_Dat, 0);
    r.combo_press(0, 4);
    r.combo_press(0, 5);
    r.run(660, "sp09_combo", "sp09_combo_661");
    const Snap* xchg = r.first_step(0, 1);
    ASSERT_NE(xchg, nullptr);
    EXPECT_NE(xchg->grp_l, MOT_MELEE);
    EXPECT_EQ(xchg->grp_u, MOT_MELEE);
    const Snap* shown = r.first([](const Snap& s) { return s.hand == 0; });
    ASSERT_NE(shown, nullptr);
    const Snap* before = r.at(shown->update - 1);
    ASSERT_NE(before, nullptr);
    EXPECT_LT(before->key_u, 5.0f);
    EXPECT_GE(shown->key_u, 5.0f);
    EXPECT_NE(before->parts & sphand::kHideBit, 0u);
    EXPECT_EQ(shown->parts & sphand::kHideBit, 0u);
    EXPECT_EQ(hold_of(*shown), sphand::kHoldReady);
    EXPECT_EQ(shown->lit, 1);
    const Snap* hit2 = r.first_step(0, 5);
    const Snap* hit3 = r.first_step(0, 6);
    ASSERT_NE(hit2, nullptr);
    ASSERT_NE(hit3, nullptr);
    EXPECT_EQ(hit2->mot_l, 4);
    EXPECT_EQ(hit3->mot_l, 5);
    r.expect_branch(hit2, 19.0f);
    r.expect_branch(hit3, 19.0f);
    // The presses came inside their windows.
    ASSERT_EQ(r.presses.size(), 3u);   // the start, then the two presses
    ASSERT_TRUE(r.presses[1].done && r.presses[2].done);
    const Snap* p1 = r.at(r.presses[1].at);
    const Snap* p2 = r.at(r.presses[2].at);
    EXPECT_GE(p1->key_u, 5.0f);
    EXPECT_LT(p1->key_u, 14.0f);
    EXPECT_GE(p2->key_u, 8.0f);
    EXPECT_LT(p2->key_u, 17.0f);
    // The second hit's grips.
    const Snap* high = r.first([](const Snap& s) { return at(s, 48, 0, 5) && s.key_l >= 7.0f; });
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(hold_of(*high), sphand::kHoldHigh);
    EXPECT_EQ(hold_of(*r.at(high->update - 1)), sphand::kHoldReady);
    const Snap* end = r.first([](const Snap& s) { return s.mode_l < 48; }, hit3->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(hold_of(*end), sphand::kHoldReady);
}

// Without a press in the first window the first hit plays out (blend 3).
TEST(SpaceType09, LatePressDoesNotChain) {
    SpaceRun r(0, 0x09);
    r.close = 4.0f;
    r.held = no_gun;
    r.begin(r.settled(), &Sp09_Atck_Norm_Dat, 0);
    r.presses.push_back({[](const PlWork* u) { return in_step(u, 48, 0, 4) && u->mot_u.key_time >= 14.0f; }, kPadMelee});
    r.run(600);
    ASSERT_NE(r.first_step(0, 4), nullptr);
    EXPECT_EQ(r.first_step(0, 5), nullptr);
}

struct StepCase {
    const char* name;
    s8 type;
    s8 row;
};
class SpaceHandStep : public ::testing::TestWithParam<StepCase> {};

// The step attacks hold the part in grip 18 and give it back (5) only past
// lower 62; a second lunge of 1.0 at lower 22.
TEST_P(SpaceHandStep, PartBackPast62) {
    const StepCase c = GetParam();
    SpaceRun r(0, c.type);
    r.close = 4.0f;
    r.held = no_gun;
    r.begin(r.settled(), c.type == 9 ? &Sp09_Atck_Norm_Dat : &Sp0a_Atck_Norm_Dat, c.row);
    r.run(640, (std::string("sp09_step_") + c.name).c_str());
    const Snap* main = r.first_step(2, 4);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(hold_of(*main), sphand::kHoldHigh);
    const Snap* lunge = r.first([](const Snap& s) { return at(s, 48, 2, 4) && s.key_l >= 22.0f; });
    ASSERT_NE(lunge, nullptr);
    EXPECT_FLOAT_EQ(lunge->speed, 1.0f);
    const Snap* back = r.first([](const Snap& s) { return at(s, 48, 2, 4) && s.key_l >= 62.0f; });
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(hold_of(*back), sphand::kHoldReady);
    const Snap* prev = r.at(back->update - 1);
    ASSERT_NE(prev, nullptr);
    EXPECT_LT(prev->key_l, 62.0f);
    EXPECT_EQ(hold_of(*prev), sphand::kHoldHigh);
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, back->update), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Types, SpaceHandStep,
                         ::testing::Values(StepCase{"t09", 0x09, 6}, StepCase{"t0a", 0x0a, 11}),
                         [](const auto& i) { return std::string(i.param.name); });

struct SpinCase {
    const char* name;
    s8 type;
    bool held;      // the melee button held throughout
    bool stopped;   // a shield stops the spin once it runs
    bool cut;       // the attack is cut off mid-spin (as by damage)
    const char* frame;
    bool gun = false;   // the gun in the hand: the change-over first
};
class SpaceHandSpin : public ::testing::TestWithParam<SpinCase> {};

constexpr f32 kChargeFrom = 40.0f;
// Unit `d` (type 0x0a) starts its charge (row 7) at `target` as attack
// selection does: the melee attack lock, the attack entry, the dash row.
void charge_at(PlWork* d, PlWork* target) {
    // Turned about its up axis to face the target (the run put it ahead of
    // the target, facing the same way).
    for (int i = 0; i < 3; i++) {
        d->base_mat[0][i] = -d->base_mat[0][i];
        d->base_mat[2][i] = -d->base_mat[2][i];
    }
    d->atk_row = 7;
    d->atk_col = 0;
    SpaceAttackDirSet(d);
    if (space::AttackNumSet(d, &Sp0a_Atck_Norm_Dat) != 2) {
        ADD_FAILURE() << "the charge did not start";
        return;
    }
    SpSearchNearRange(d);
    if (d->near_target != &target->obj) ADD_FAILURE() << "the charge's search did not find the spinning unit";
    d->lock_target = d->near_target;
    d->obj.target = d->obj.target2 = d->near_hit;
    for (int i = 0; i < 4; i++) d->lock_point[i] = d->near_pos[i];
    const f32* row = SpAtckDashData[d->cfg.unit_type];
    d->dash_speed = d->air_state ? row[2] : row[0];
    d->dash_time = d->air_state ? row[3] : row[1];
}

// The spinning part: spin-up toward the aim point, then the spin with the
// part held 42 (hand models 1, 4) and hit_mode bit 2 set; a release ends it
// in the first update from 60 frames on, a held button after 180; the end
// gives back hand models 6, 8 and the part held 5. A shield stop (a heavy
// blow on the spin's shield: the opponent's charge) throws the unit back
// along the hit direction at 1.4, to rest after 32 frames of its time; a
// spin cut off leaves no hit bit behind.
TEST_P(SpaceHandSpin, Spin) {
    const SpinCase c = GetParam();
    SpaceRun r(0, c.type);
    r.close = c.stopped ? kChargeFrom : 10.0f;
    // The shield stop: a type-0x0a opponent, its pilot off, charges at the
    // spinning unit once the spin's own blow is over (its sphere lives 20
    // frames); the charge's heavy blow (impact 70) meets the spin's shield.
    if (c.stopped) r.config.units[1].type = 0x0a;
    // The melee button (triangle) held from after the start on.
    if (c.held) r.config.script = "460+ 1 triangle\n";
    auto gun = gun_and_hidden_part();
    u8 blocked = 0;    // the hit result the spin read its stop from
    f32 hit_vec[4] = {};
    r.held = [c, gun, done = false, charged = false, &blocked, &hit_vec](PlWork* u) mutable {
        if (c.gun) gun(u);
        else no_gun(u);
        if (c.stopped) {
            if (!blocked && (u->obj.hit_result & 0x60) == 0x60 && in_step(u, 50, 0, 2)) {
                blocked = u->obj.hit_result;
                for (int i = 0; i < 4; i++) hit_vec[i] = u->obj.space_hit_vec[i];
            }
            PlWork* d = pl_work(1);
            d->cfg.cpu_pilot = 0;
            d->pad_off = 1;
            d->pad.held = 0;
            if (charged) d->lock_target = &u->obj;
            if (!charged && in_step(u, 50, 0, 2) && type_area_of<Pl09Area>(u)->spin_time >= 20.0f) {
                charged = true;
                charge_at(d, u);
            }
        }
        if (done || !in_step(u, 50, 0, 2) || u->obj.timer[0] != 1) return;
        if (type_area_of<Pl09Area>(u)->spin_time < 30.0f) return;
        done = true;
        if (c.cut) {
            SpSetFWorkL(u, 0);
            SpSetFWorkU(u);
        }
    };
    r.begin(r.settled(), c.type == 9 ? &Sp09_Atck_Sshl_Dat : &Sp0a_Atck_Sshl_Dat, 0);
    r.run(c.held ? 720 : 620, (std::string("sp09_spin_") + c.name).c_str(), c.frame);
    if (c.gun) {
        // The change-over: the saber out and the part in the second hand (10) at lower 5.
        const Snap* shown = r.first([](const Snap& s) { return s.mode_l == 50 && s.hand == 0; });
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->step_l, 1);
        EXPECT_GE(shown->key_l, 5.0f);
        EXPECT_LT(r.at(shown->update - 1)->key_l, 5.0f);
        EXPECT_EQ(hold_of(*shown), sphand::kHoldSecond);
        EXPECT_EQ(shown->parts & sphand::kHideBit, 0u);
    }
    const Snap* spin = r.first([](const Snap& s) { return s.mode_l == 50 && s.step_l == 2; });
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(hold_of(*spin), sphand::kHoldSpin);
    EXPECT_EQ(spin->hand_models, s16(1 << 8 | 4));
    const Snap* going = r.first([](const Snap& s) { return s.mode_l == 50 && s.combo == 1; });
    ASSERT_NE(going, nullptr);
    EXPECT_NE(going->hit_mode & sphand::kSpinHit, 0);
    if (c.cut) {
        const Snap* cut = r.first([](const Snap& s) { return s.mode_l != 50; }, going->update);
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->hit_mode & sphand::kSpinHit, 0);
        return;
    }
    const Snap* term = r.first([](const Snap& s) { return s.mode_l == 50 && s.step_l == 3; });
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(term->hit_mode & sphand::kSpinHit, 0);
    const Snap* last = r.at(term->update - 1);
    ASSERT_NE(last, nullptr);
    const f32 ran = spin_of(*term);
    if (c.held) {
        EXPECT_GT(ran, 180.0f);
        EXPECT_LE(spin_of(*last), 180.0f);
    } else {
        EXPECT_GE(ran, 60.0f);
        EXPECT_LT(spin_of(*last), 60.0f);
    }
    const Snap* end = r.first([](const Snap& s) { return s.mode_l < 48; }, term->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(hold_of(*end), sphand::kHoldReady);
    EXPECT_EQ(end->hand_models, s16(6 << 8 | 8));
    if (c.stopped) {
        // The charge's blow on the spin's shield: hit, on a shield, the guard
        // bit (the spin's hit mode), at the guard strength.
        EXPECT_EQ(blocked, 0xe1);
        ASSERT_EQ(r.lines("spin stopped slot 0").size(), 1u);
        const Snap* thrown = r.first([](const Snap& s) { return s.mode_l == 50 && s.speed == 1.4f; });
        ASSERT_NE(thrown, nullptr);
        EXPECT_FLOAT_EQ(thrown->accel, -0.04375f);
        const Snap* next = r.at(thrown->update + 1);
        ASSERT_NE(next, nullptr);
        // Moving along the hit direction.
        f32 d[3], along = 0.0f, len = 0.0f;
        for (int i = 0; i < 3; i++) {
            d[i] = next->pos[i] - thrown->pos[i];
            along += d[i] * hit_vec[i];
            len += d[i] * d[i];
        }
        EXPECT_GT(along, 0.99f * std::sqrt(len));
        const Snap* rest = r.first([](const Snap& s) { return s.speed <= 0.0f; }, thrown->update);
        ASSERT_NE(rest, nullptr);
        // 32 frames of the unit's time (the blow's hit-stop slows the first
        // updates to 0.03 of a frame).
        f32 frames = 0.0f;
        for (u32 n = thrown->update + 1; n <= rest->update; n++) frames += r.at(n)->rate;
        EXPECT_NEAR(frames, 32.0f, 1.2f);
    }
}
INSTANTIATE_TEST_SUITE_P(Types, SpaceHandSpin,
                         ::testing::Values(SpinCase{"tap09", 0x09, false, false, false, "sp09_spin_561"},
                                           SpinCase{"held09", 0x09, true, false, false, nullptr},
                                           SpinCase{"tap0a", 0x0a, false, false, false, nullptr},
                                           SpinCase{"stopped0a", 0x0a, false, true, false, nullptr},
                                           SpinCase{"stopped09", 0x09, false, true, false, nullptr},
                                           SpinCase{"cut09", 0x09, false, false, true, nullptr},
                                           SpinCase{"gun0a", 0x0a, false, false, false, nullptr, true}),
                         [](const auto& i) { return std::string(i.param.name); });

class SpaceSpin0a : public ::testing::TestWithParam<bool> {};

// Type 0x0a's third hit spins the body about its up axis over lower frames 1
// to 16 by 4096 a frame of the unit's time step, 15 x 4096 in all at rate 1
// (the type's own rate on the test disc is 1.1: the budget then runs out
// first).
TEST_P(SpaceSpin0a, ThirdHitSpins) {
    const bool rate1 = GetParam();
    SpaceRun r(0, 0x0a);
    r.close = 4.0f;
    r.held = [rate1](PlWork* u) {
        no_gun(u);
        if (!rate1) return;
        u->env_rate = u->time_rate = 1.0f;
        u->mot_u.rate = u->mot_l.rate = 1.0f;
    };
    r.begin(r.settled(), &Sp0a_Atck_Norm_Dat, 0);
    r.combo_press(0, 4);
    r.combo_press(0, 5);
    r.run(640, rate1 ? "sp0a_combo_rate1" : "sp0a_combo");
    const Snap* third = r.first_step(0, 6);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->mot_l, 5);
    r.expect_branch(third, 19.0f);
    const auto steps = r.lines("sp0a spin slot 0 step ");
    ASSERT_GE(steps.size(), 2u);
    s32 total = 0;
    for (const std::string& l : steps) total += std::atoi(l.c_str() + l.find("step ") + 5);
    const s32 per = s32(4096.0f * third->rate);
    EXPECT_NE(steps[0].find("step " + std::to_string(per) + " "), std::string::npos) << steps[0];
    if (rate1) {
        ASSERT_EQ(third->rate, 1.0f);
        EXPECT_EQ(steps.size(), 16u);
        EXPECT_EQ(total, 15 * 4096);
        EXPECT_NE(steps.back().find("step 0 "), std::string::npos) << steps.back();
    } else {
        EXPECT_LE(total, 65536);
    }
}
INSTANTIATE_TEST_SUITE_P(Rates, SpaceSpin0a, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "rate1" : "own_rate"); });

struct ChargeCase {
    const char* name;
    bool hit, press;
    f32 close;   // 0: no target, the charge goes straight ahead and misses
};
class SpaceCharge0a : public ::testing::TestWithParam<ChargeCase> {};

// The boosting charge holds at lower 20 for up to 8 updates; a landed hit
// stops it dead: with a press the second hit follows, without one the
// recoil backwards at 1.04 from lower 3; a miss brakes by 2 / 27 from 22.
TEST_P(SpaceCharge0a, HoldThenHitOrRecoil) {
    const ChargeCase c = GetParam();
    SpaceRun r(0, 0x0a);
    r.close = c.close;
    r.held = [c](PlWork* u) {
        no_gun(u);
        if (c.hit && in_step(u, 48, 5, 3) && u->mot_l.key_time >= 20.0f) u->obj.given_hit = 1;
    };
    r.begin(c.close > 0.0f ? r.settled() : std::function<bool(const PlWork*)>(idle), &Sp0a_Atck_Norm_Dat, 7);
    if (c.press)
        r.presses.push_back({[](const PlWork* u) { return in_step(u, 48, 5, 3) && u->mot_l.key_time >= 20.0f; }, kPadMelee});
    r.run(640, (std::string("sp0a_charge_") + c.name).c_str());
    const Snap* main = r.first_step(5, 3);
    ASSERT_NE(main, nullptr);
    u32 held = 0;
    f32 key = -1.0f;
    for (const Snap& s : r.snaps) {
        if (!at(s, 48, 5, 3) || s.key_l < 20.0f) continue;
        if (key < 0.0f) key = s.key_l;
        if (s.key_l == key) held++;
    }
    if (c.hit) {
        EXPECT_GE(held, 1u);
        EXPECT_LE(held, 2u);
    } else {
        EXPECT_GE(held, 8u);
        EXPECT_LE(held, 9u);
    }
    const Snap* atck = r.first_step(5, 4);
    const Snap* term = r.first_step(5, 5);
    if (c.hit && c.press) {
        ASSERT_NE(atck, nullptr);
        EXPECT_EQ(atck->mot_l, 12);
        EXPECT_EQ(term, nullptr);
    } else if (c.hit) {
        ASSERT_NE(term, nullptr);
        EXPECT_EQ(atck, nullptr);
        EXPECT_EQ(term->mot_l, 13);
        const Snap* back = r.first([](const Snap& s) { return at(s, 48, 5, 5) && s.speed < 0.0f; });
        ASSERT_NE(back, nullptr);
        EXPECT_FLOAT_EQ(back->speed, -1.04f);
    } else {
        EXPECT_EQ(atck, nullptr);
        EXPECT_EQ(term, nullptr);
        const Snap* brake = r.first([](const Snap& s) { return at(s, 48, 5, 3) && s.key_l >= 22.0f; });
        ASSERT_NE(brake, nullptr);
        EXPECT_FLOAT_EQ(brake->accel, -0.074074075f);
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, SpaceCharge0a,
                         ::testing::Values(ChargeCase{"hit_press", true, true, 30.0f},
                                           ChargeCase{"hit", true, false, 30.0f},
                                           ChargeCase{"miss", false, false, 0.0f}),
                         [](const auto& i) { return std::string(i.param.name); });

// Type 0x0a's turning rifle with its target kept behind: it draws, aims,
// fires one beam and ends (16); no shot turn, so the lower half never waits
// in slot 6 (mode 54).
TEST(SpaceType0a, TurningRifleFiresAndEnds) {
    SpaceRun r(0, 0x0a);
    r.close = 60.0f;
    r.held = [](PlWork* u) {
        no_gun(u);
        lock_on_other(u);
        PlWork* t = pl_work(1);
        for (int i = 0; i < 3; i++) t->obj.pos[i] = u->obj.pos[i] - u->base_mat[2][i] * 60.0f;
    };
    r.keep_lock = true;
    r.begin(r.settled(), &Sp0a_Atck_Mshl_Dat, 0, 3);
    r.run(640, "sp0a_turn_rifle");
    const Snap* turn = r.first([](const Snap& s) { return s.mode_l == 49 && s.act_l == 2; });
    ASSERT_NE(turn, nullptr);
    ASSERT_EQ(r.lines("sp0a beam").size(), 1u);
    const Snap* over = r.first([](const Snap& s) { return s.mode_l < 48; }, turn->update);
    ASSERT_NE(over, nullptr);
    for (const Snap& s : r.snaps) EXPECT_NE(s.mode_l, 54) << s.update;
}

}  // namespace
