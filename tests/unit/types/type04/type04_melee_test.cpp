// Type 0x04's melee families in the duel on stage 0: the exchange to the
// blade and the standing combo's double-turning wait (golden trace and
// frames), the leap (its unscaled spin, the floor clamp, the landing under
// the floor, and the floor taken at 0 where no face lies under the unit),
// and the turning attack's second swing without a target.
#include <cmath>
#include <vector>

#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl04.h"
#include "unit/pl_act.h"
#include "world/floor.h"

namespace {

using duel::Duel;
using duel::Snap;

bool melee(const Snap& s, u8 action, u8 phase) { return s.mode_l == 48 && s.act_l == action && s.phase_l == phase; }
s32 turned(s32 from, s32 to) { return s16(to - from); }

// The gun in hand: the exchange 2/0 draws the blade at upper frame 7; the
// dummy, moved to the side as the exchange ends, is turned to in the wait
// twice per update while the approach pose is below lower frame 6, once
// afterwards; then the dash at 1.4 and the first swing within 18.
TEST(Type04Combo, ExchangeThenTheWaitTurnsTwicePerUpdate) {
    Duel d(0x04, 0, 40.0f);
    d.config.script = "300 1 triangle\n";
    d.golden_frames({318, 345}, "unit/types/type04", "type04_combo");
    bool moved = false;
    d.run(420, [&moved](u32) {
        PlWork* u = pl_work(0);
        if (moved || u->mode_l != 48 || u->act_l.phase != 5 || u->mot_u.key_time < 14.0f) return;
        moved = true;
        duel::place(40.0f, 0x7000);
    });
    const Snap* xchg = d.first([](const Snap& s) { return melee(s, 0, 5); });
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(xchg->hand, 1);
    EXPECT_EQ(xchg->grp_u, 2);
    EXPECT_EQ(xchg->mot_u, 0);
    const Snap* drawn = d.first([](const Snap& s) { return s.hand == 0; });
    ASSERT_NE(drawn, nullptr);
    EXPECT_GE(drawn->key_u, 7.0f);
    EXPECT_LT(d.at(drawn->update - 1)->key_u, 7.0f);
    EXPECT_EQ(drawn->melee, 1);
    EXPECT_EQ(drawn->lit, 1);
    const Snap* wait = d.first([](const Snap& s) { return melee(s, 0, 1); });
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->mot_l, 1);
    u32 doubled = 0;
    for (u32 n = wait->update + 1; d.at(n) && melee(*d.at(n), 0, 1); n++) {
        const s32 step = std::abs(turned(d.at(n - 1)->yaw, d.at(n)->yaw));
        if (d.at(n - 1)->key_l < 6.0f && d.at(n)->lever_rel != 0) {
            EXPECT_EQ(step, 2 * 0x0A00) << n;
            doubled++;
        } else {
            EXPECT_LE(step, 2 * 0x0A00) << n;
        }
    }
    EXPECT_GE(doubled, 3u);
    const Snap* dash = d.first([](const Snap& s) { return melee(s, 0, 2); });
    ASSERT_NE(dash, nullptr);
    EXPECT_FLOAT_EQ(dash->speed, 1.4f);
    const Snap* swing = d.first([](const Snap& s) { return melee(s, 0, 3); });
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(swing->mot_l, 2);
    EXPECT_LT(swing->dist, 18.0f + 1.4f);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
    if (!harness_compare_trace(d.trace, "type04_combo", "unit/types/type04")) GTEST_SKIP() << "trace baseline written";
}

// The leap (melee with jump): the crouch w/2, then 2/8 flying onto the
// target with the floor clamp off (2 every update); the facing spins 1820 an
// update while the lower frame is below 18; it lands once more than 5.0 under
// the floor and is put on it for the landing blow 2/9.
TEST(Type04Leap, SpinsUnscaledAndLandsUnderTheFloor) {
    Duel d(0x04, 0, 40.0f);
    d.config.script = "300 1 r2\n";
    std::vector<s8> clamp;
    f32 floor_y = 0.0f;
    d.each_end = [&](u32 n) {
        PlWork* u = pl_work(0);
        clamp.push_back(u->floor_clamp_off);
        if (n == duel::kRecord) floor_y = u->obj.pos[1];
    };
    d.run(420);
    const Snap* crouch = d.first([](const Snap& s) { return melee(s, 2, 1); });
    const Snap* fly = d.first([](const Snap& s) { return melee(s, 2, 2); });
    const Snap* land = d.first([](const Snap& s) { return melee(s, 2, 3); });
    ASSERT_NE(crouch, nullptr);
    ASSERT_NE(fly, nullptr);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(crouch->grp_l, 1);   // the gun in hand: the crouch of group 1
    EXPECT_EQ(crouch->mot_l, 2);
    EXPECT_EQ(fly->mot_l, 8);
    EXPECT_EQ(fly->air, 1);
    // In continuous time the arc reaches the target's height at frame 30.
    EXPECT_NEAR(fly->speed_y, 0.15f * 15.0f, 1e-4f);
    const u32 first = duel::kRecord;
    u32 spins = 0;
    for (u32 n = fly->update + 1; n < land->update; n++) {
        const Snap* s = d.at(n);
        EXPECT_EQ(clamp[n - first], 2) << n;
        const s32 step = u16(s->yaw - d.at(n - 1)->yaw);
        EXPECT_EQ(step, s->key_l < 18.0f ? 1820 : 0) << n;
        spins += step == 1820;
    }
    EXPECT_EQ(spins, 17u);
    // The update before the landing is still above the floor less 5.0; at the
    // landing the unit had passed it and stands on the floor again.
    EXPECT_GE(d.at(land->update - 1)->pos[1], floor_y - 5.0f);
    EXPECT_LT(d.at(land->update - 1)->pos[1], floor_y);
    EXPECT_NEAR(land->pos[1], floor_y, 0.05f);
    EXPECT_EQ(land->mot_l, 9);
    EXPECT_EQ(land->air, 0);
    EXPECT_EQ(clamp[land->update - first], 0);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}

// The boost attack (melee action 5, held by the dispatch but chosen by no
// attack row, so started here as attack selection would): the turn, the
// dash at the air row's speed until the target is within 40 or 20 frames
// have passed, then the climb at 1.0 with the speed divided by 2.4, the
// facing spinning 1820 an update while the lower frame is below 18, and the
// landing 2/9 on the floor.
TEST(Type04Boost, DashesSpinsAndLands) {
    Duel d(0x04, 0, 90.0f);
    f32 floor_y = 0.0f;
    d.run(460, [&](u32 n) {
        PlWork* u = pl_work(0);
        if (n == 300) {
            pl04_blade_in_hand(u);
            floor_y = u->obj.pos[1];
            duel::aloft(u, 40.0f);
        }
        if (n == 302) {
            duel::enter_family(u, 48, 5, 7, 0x04);
            u->obj.speed = u->dash_speed;   // the air dash it follows
        }
        if (n >= 302) duel::hold_lock();
    });
    const Snap* turn = d.first([](const Snap& s) { return melee(s, 5, 1); });
    const Snap* dash = d.first([](const Snap& s) { return melee(s, 5, 2); });
    const Snap* climb = d.first([](const Snap& s) { return melee(s, 5, 3); });
    const Snap* land = d.first([](const Snap& s) { return melee(s, 5, 4); });
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(dash, nullptr);
    ASSERT_NE(climb, nullptr);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(turn->grp_l, 0);
    EXPECT_EQ(turn->mot_l, 6);
    // The dash ends within 40 of the target or after 20 frames.
    const Snap& last = *(climb - 1);
    EXPECT_TRUE(last.dist < 40.0f || climb->update - dash->update >= 20u) << last.dist;
    EXPECT_LT(climb->dist, 40.0f);
    EXPECT_NEAR(climb->speed, last.speed / 2.4f, 1e-4f);
    EXPECT_FLOAT_EQ(climb->speed_y, 1.0f);
    EXPECT_EQ(climb->grp_l, 2);
    EXPECT_EQ(climb->mot_l, 11);
    u32 spins = 0;
    // The spin comes before the motion steps: lower frames 0 to 17 spin.
    for (const Snap* s = climb + 1; s < land; s++) {
        const s32 step = u16(s->yaw - (s - 1)->yaw);
        EXPECT_EQ(step, (s - 1)->key_l < 18.0f ? 1820 : 0) << s->update;
        spins += step == 1820;
    }
    EXPECT_EQ(spins, 18u);
    EXPECT_EQ(land->grp_l, 2);
    EXPECT_EQ(land->mot_l, 9);
    EXPECT_NEAR(land->pos[1], floor_y, 0.05f);
    EXPECT_EQ(land->air, 0);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}

// Where no floor face lies under the unit, the floor the leap and the boost
// attack land on is height 0 (the floor query alone answers the unit's own
// height, which a falling unit never gets 5.0 below); over a face it is the
// face's height.
TEST(Type04Leap, NoFaceUnderTheUnitIsFloorZero) {
    Duel d(0x04, 0, 40.0f);
    f32 on_face = -1.0f, off_face = -1.0f, query = -1.0f, own = 0.0f;
    d.each_end = [&](u32 n) {
        if (n != 300) return;
        PlWork* u = pl_work(0);
        on_face = pl04_floor_under(u);
        const f32 keep[3] = {u->obj.pos[0], u->obj.pos[1], u->obj.pos[2]};
        u->obj.pos[0] += 5000.0f;
        u->obj.pos[1] = own = 37.5f;
        off_face = pl04_floor_under(u);
        query = PlGetFloorHit(&u->obj, u->obj.pos);
        for (int i = 0; i < 3; i++) u->obj.pos[i] = keep[i];
    };
    d.run(301);
    EXPECT_FLOAT_EQ(on_face, d.at(300)->pos[1]);
    EXPECT_FLOAT_EQ(query, own);
    EXPECT_FLOAT_EQ(off_face, 0.0f);
}

// The turning attack (melee after a jump's landing row 9, or a rising row 6)
// without a target (the blade in hand) starts its count at -1: one counted update in the window
// [0, 20) is not enough for the second swing 2/7, two are.
struct RevsCase {
    int presses;
    bool second;
};
class TurningAttack : public ::testing::TestWithParam<RevsCase> {};
TEST_P(TurningAttack, WithoutATargetNeedsTwoCountedPresses) {
    const RevsCase c = GetParam();
    // The dummy far beyond the search: no target at all.
    Duel d(0x04, 0, 400.0f);
    d.lock = false;
    d.config.script = "300-330 1 cross\n";
    d.presses.push_back({[](const PlWork* u) { return u->act == 8; }, kPadMelee});
    for (int i = 0; i < c.presses; i++)
        d.presses.push_back({[i](const PlWork* u) {
                                 return u->mode_l == 48 && u->act_l.action == 3 && u->act_l.phase == 2 &&
                                        u->mot_u.key_time >= 4.0f + 6.0f * f32(i);
                             },
                             kPadMelee});
    // The blade already in hand (an exchange without a target ends the family).
    d.run(520, [](u32 n) {
        if (n == duel::kRecord) pl04_blade_in_hand(pl_work(0));
    });
    const Snap* first = d.first([](const Snap& s) { return melee(s, 3, 2); });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->atk_row, 9);
    EXPECT_EQ(first->mot_l, 6);
    EXPECT_FLOAT_EQ(first->speed, 1.3264f);
    const Snap* second = d.first([](const Snap& s) { return melee(s, 3, 3); });
    EXPECT_EQ(second != nullptr, c.second);
    if (second) {
        EXPECT_EQ(second->mot_l, 7);
        EXPECT_GE(second->key_l, 0.0f);
        EXPECT_FLOAT_EQ(second->speed, 0.1154f);
    }
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}
INSTANTIATE_TEST_SUITE_P(Type04, TurningAttack, ::testing::Values(RevsCase{1, false}, RevsCase{2, true}));

}  // namespace
