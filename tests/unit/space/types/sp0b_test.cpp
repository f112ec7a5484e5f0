// Type 0x0b's attacks in space end to end on stage 12: the three-hit combo
// (reached from attack number 4: every number has a melee entry) chaining by
// presses in upper [2, 16) at lower 17 and 21; a shot with the saber out
// changing over through the type's own entries (entry 0, or from a forward
// boost entry 1 and then 4 back into act 11); the one-update fire requests
// the weapon part answers with a burst of five rounds five updates apart or a
// salvo of five, standing and turning; a broken part turning every shot
// into a click.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/unit/space/types/space_run.h"
#include "unit/ground/pl_frame.h"
#include "unit/space/sp_type.h"

using namespace spacerun;

namespace {

constexpr std::size_t kMain = offsetof(Pl0bArea, pod_fire_main), kSub = offsetof(Pl0bArea, pod_fire_sub);

// The updates at which the rounds of weapon `w` went down, and by how much.
std::vector<std::pair<u32, s32>> drops(const SpaceRun& r, int w) {
    std::vector<std::pair<u32, s32>> out;
    for (std::size_t i = 1; i < r.snaps.size(); i++) {
        const s16 a = w ? r.snaps[i - 1].rounds1 : r.snaps[i - 1].rounds0;
        const s16 b = w ? r.snaps[i].rounds1 : r.snaps[i].rounds0;
        if (b < a) out.push_back({r.snaps[i].update, a - b});
    }
    return out;
}
// The updates whose end shows request byte `at` set.
std::vector<u32> requests(const SpaceRun& r, std::size_t at) {
    std::vector<u32> out;
    for (const Snap& s : r.snaps)
        if (s.area[at]) out.push_back(s.update);
    return out;
}

// Attack number 4 starts the combo; presses chain the second hit at lower 17
// and the third at 21.
TEST(SpaceType0b, ComboFromAttackNumber4) {
    SpaceRun r(0, 0x0b);
    r.close = 4.0f;
    r.held = no_gun;
    r.begin(r.settled(), &Sp0b_Atck_Norm_Dat, 4);
    r.combo_press(0, 4);
    r.combo_press(0, 5);
    r.run(640, "sp0b_combo", "sp0b_combo_641");
    const Snap* hit1 = r.first_step(0, 4);
    const Snap* hit2 = r.first_step(0, 5);
    const Snap* hit3 = r.first_step(0, 6);
    ASSERT_NE(hit1, nullptr);
    ASSERT_NE(hit2, nullptr);
    ASSERT_NE(hit3, nullptr);
    EXPECT_EQ(hit1->mot_l, 2);
    EXPECT_EQ(hit2->mot_l, 3);
    EXPECT_EQ(hit3->mot_l, 4);
    r.expect_branch(hit2, 17.0f);
    r.expect_branch(hit3, 21.0f);
    for (const Press& p : r.presses) {
        if (!p.pad) continue;
        const Snap* s = r.at(p.at);
        ASSERT_NE(s, nullptr);
        EXPECT_GE(s->key_u, 2.0f);
        EXPECT_LT(s->key_u, 16.0f);
    }
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48; }, hit3->update), nullptr);
}

// With the gun in hand the combo changes over first (motion 0 puts the saber
// in the hand) and its first hit picks up at frame 3.
TEST(SpaceType0b, ComboFromTheGun) {
    SpaceRun r(0, 0x0b);
    r.close = 4.0f;
    r.held = gun_until_attack();
    r.begin(r.settled(), &Sp0b_Atck_Norm_Dat, 0);
    r.run(600, "sp0b_combo_gun");
    const Snap* xchg = r.first_step(0, 1);
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(xchg->mot_l, 0);
    EXPECT_EQ(xchg->hand, 0);
    const Snap* hit1 = r.first_step(0, 4);
    ASSERT_NE(hit1, nullptr);
    EXPECT_FLOAT_EQ(hit1->key_l, 3.0f);
}

// A standing shot with the saber out: entry 0 turns it into a whole-body
// change-over (lower mode 49, action 3, flags 3); at its end the gun is in
// the hand, the lower half is free (flags 1) and the upper half aims and
// raises the main request for one update; the part fires five rounds five
// updates apart.
TEST(SpaceType0b, ShotFromTheSaberChangesOver) {
    SpaceRun r(0, 0x0b);
    r.close = 60.0f;
    r.held = no_gun;
    r.begin(r.settled(), &Sp0b_Atck_Mshl_Dat, 0, 0);
    r.run(640, "sp0b_shot", "sp0b_shot_641");
    const Snap* xchg = r.first([](const Snap& s) { return s.mode_u == 49; });
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(xchg->mode_l, 49);
    EXPECT_EQ(xchg->act_l, 3);
    EXPECT_EQ(xchg->flags & 3, 3);
    const Snap* free = r.first([](const Snap& s) { return s.mode_u == 49 && s.mode_l != 49; }, xchg->update);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->hand, 1);
    EXPECT_EQ(free->flags & 3, 1);
    const auto req = requests(r, kMain);
    ASSERT_EQ(req.size(), 1u);
    EXPECT_TRUE(requests(r, kSub).empty());
    const auto d = drops(r, 0);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_GT(d[0].first, req[0]);
    for (std::size_t i = 0; i < d.size(); i++) {
        EXPECT_EQ(d[i].second, 1);
        if (i) {
            EXPECT_EQ(d[i].first - d[i - 1].first, 5u);
        }
    }
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_u != 49; }, req[0]), nullptr);
}

// The boosting shot with the saber out: entry 1 sends the lower half into
// `xchg_bost`; at the end of the boosting draw entry 4 puts it back into the
// forward boost (act 11, lower mode 11) while the upper half shoots.
TEST(SpaceType0b, BoostingShotReturnsToTheBoost) {
    SpaceRun r(0, 0x0b);
    r.close = 60.0f;
    r.held = no_gun;
    r.start(r.settled(), &Sp0b_Atck_Mshl_Dat.entry[7][0]);
    r.run(620, "sp0b_boost_shot");
    const Snap* xchg = r.first([](const Snap& s) { return s.mode_u == 49; });
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(xchg->act_u, 1);
    EXPECT_EQ(xchg->mode_l, 49);
    EXPECT_EQ(xchg->act_l, 4);
    const Snap* boost = r.first([](const Snap& s) { return s.mode_l == 11; }, xchg->update);
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->act, 11);
    EXPECT_EQ(boost->mode_u, 49);
    EXPECT_EQ(boost->hand, 1);
    EXPECT_EQ(requests(r, kMain).size(), 1u);
}

// The sub weapon with the gun in hand: one request, a salvo of five at once.
TEST(SpaceType0b, SubWeaponSalvo) {
    SpaceRun r(0, 0x0b);
    r.close = 60.0f;
    r.held = gun_until_attack();
    r.begin(r.settled(), &Sp0b_Atck_Sshl_Dat, 0, 0);
    r.run(600, "sp0b_salvo");
    const auto req = requests(r, kSub);
    ASSERT_EQ(req.size(), 1u);
    const auto d = drops(r, 1);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].second, 5);
    EXPECT_TRUE(requests(r, kMain).empty());
}

// The turning sub shot with the part intact (the target behind): the whole
// body turns and one request gives the salvo of five; the main weapon is
// never asked; the unit hands back once the standing motion of its wind-down
// has played (blend 32).
TEST(SpaceType0b, TurningSubWeaponSalvo) {
    SpaceRun r(0, 0x0b);
    r.close = 60.0f;
    r.held = [](PlWork* u) {
        if (u->mode_l < 48 && u->mode_u < 48) u->weapon_in_hand = 1;
        lock_on_other(u);
    };
    r.keep_lock = true;
    r.begin(r.settled(), &Sp0b_Atck_Sshl_Dat, 0, 3);
    r.run(680, "sp0b_salvo_turn");
    const Snap* turn = r.first([](const Snap& s) { return s.mode_l == 50; });
    ASSERT_NE(turn, nullptr);
    const auto req = requests(r, kSub);
    ASSERT_EQ(req.size(), 1u);
    EXPECT_GT(req[0], turn->update);
    const auto d = drops(r, 1);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].second, 5);
    EXPECT_TRUE(requests(r, kMain).empty());
    EXPECT_TRUE(r.lines("sp0b click").empty());
    EXPECT_NE(r.first([](const Snap& s) { return s.mode_l < 48 && s.mode_u < 48; }, req[0]), nullptr);
}

// A target above the aim arc and straight ahead makes the full aim test
// answer 3; the motions have variants 0 to 2, so the shot plays variant 0
// (motion 5), never 5 + 3 (the boosting draw).
TEST(SpaceType0b, AimAboveTheArcShootsVariant0) {
    SpaceRun r(0, 0x0b);
    r.close = 60.0f;
    r.held = [](PlWork* u) {
        if (u->mode_l < 48 && u->mode_u < 48) u->weapon_in_hand = 1;
        if (u->mode_u != 49) return;
        PlWork* t = pl_work(1);
        for (int i = 0; i < 3; i++) t->obj.pos[i] = u->obj.pos[i] + u->base_mat[1][i] * 60.0f + u->base_mat[2][i] * 30.0f;
        lock_on_other(u);
        for (int i = 0; i < 4; i++) u->search_pos[i] = u->lock_point[i];
    };
    r.begin(r.settled(), &Sp0b_Atck_Mshl_Dat, 0, 0);
    r.run(600);
    const auto req = requests(r, kMain);
    ASSERT_EQ(req.size(), 1u);
    const Snap* fired = r.at(req[0]);
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(fired->grp_u, 3);
    EXPECT_EQ(fired->mot_u, 5);
    const auto lines = r.lines("sp0b request slot 0 main dir 0");
    EXPECT_EQ(lines.size(), 1u);
    for (const Snap& s : r.snaps)
        if (s.mode_u == 49 && s.grp_u == 3) {
            EXPECT_TRUE(s.mot_u <= 7) << s.update << " motion " << s.mot_u;
        }
}

struct BrokenCase {
    const char* name;
    const PlAtckTable* table;
    s8 col;
    bool turning;
};
class SpaceBroken0b : public ::testing::TestWithParam<BrokenCase> {};

// With the part broken every shot is a click: no request, no round; the
// upper forms hand back, the turning forms end at once.
TEST_P(SpaceBroken0b, EveryShotClicks) {
    const BrokenCase c = GetParam();
    SpaceRun r(0, 0x0b);
    r.close = 60.0f;
    r.held = [](PlWork* u) {
        if (u->mode_l < 48 && u->mode_u < 48) u->weapon_in_hand = 1;
        type_area_of<Pl0bArea>(u)->pod_broken = 1;
    };
    if (c.turning) {
        r.held = [h = r.held](PlWork* u) {
            h(u);
            lock_on_other(u);
        };
        r.keep_lock = true;
    }
    r.begin(r.settled(), c.table, 0, c.col);
    r.run(600);
    EXPECT_EQ(r.lines("sp0b click").size(), 1u);
    EXPECT_TRUE(r.lines("sp0b request").empty());
    EXPECT_TRUE(drops(r, 0).empty());
    EXPECT_TRUE(drops(r, 1).empty());
    const s8 mode = c.table == &Sp0b_Atck_Mshl_Dat ? 49 : 50;
    const Snap* shot = r.first([mode](const Snap& s) { return s.mode_u == mode || s.mode_l == mode; });
    ASSERT_NE(shot, nullptr);
    EXPECT_NE(r.first([mode](const Snap& s) { return s.mode_u != mode && s.mode_l != mode; }, shot->update), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Shots, SpaceBroken0b,
                         ::testing::Values(BrokenCase{"main", &Sp0b_Atck_Mshl_Dat, 0, false},
                                           BrokenCase{"sub", &Sp0b_Atck_Sshl_Dat, 0, false},
                                           BrokenCase{"turn_main", &Sp0b_Atck_Mshl_Dat, 3, true},
                                           BrokenCase{"turn_sub", &Sp0b_Atck_Sshl_Dat, 3, true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
