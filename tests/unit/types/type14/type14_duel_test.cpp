// Type 0x14 in the duel: the standing strikes with the gun put away on the
// way (its window, branch and the late swap with the unit sound), the swap
// alone without a target, the turn and dash from afar; the air strike from
// the boost row; the two lunging swings without a voice; the step combo's
// window and branch; the swing stepping back; the machine gun's bursts, the
// reload an empty magazine starts and the campaign refill; the rifle shot;
// the sub action easing the head; the tables.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "world/set_parts.h"
#include "engine/system_work.h"
#include "engine/light.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "tests/unit/types/common/duel_parts.h"
#include "unit/ground/pl14.h"
#include "unit/pl_act.h"
#include "unit/pl_attack.h"
#include "unit/pl_common.h"
#include "unit/pl_motion.h"
#include "unit/pl_turn_act.h"
#include "unit/pl_work.h"

namespace {

using duel::before_move;
using duel::calls_in;
using duel::end_after;
using duel::hold_lock;
using duel::in;
using duel::updates_of;

struct Rec : duel::BodyRec {
    s8 hand, stow, mag, shield, face;
    u8 melee, lit, presses;
    s32 head_x, head_y;
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    Rec r{};
    duel::body_rec_of(r, n, u);
    r.hand = s8(u->weapon_in_hand);
    const Pl14Area* a = type_area_of<Pl14Area>(u);
    r.stow = a->stow_state;
    r.mag = a->mag_in_hand;
    r.shield = u->shield_pos;
    r.face = u->face_mode;
    r.melee = u->weapon_set;
    r.lit = u->glow_state;
    r.presses = u->obj.type;
    r.head_x = u->head_x;
    r.head_y = u->head_y;
    return r;
}

struct Type14Run : duel::RecRun<Rec> {
    explicit Type14Run(f32 distance, u8 kind = 1) : RecRun(0x14, kind, distance, 0, rec_of) {}
};
// Runs lower `action` of `mode` entered after the units moved in update 303
// (its init runs in update 304), the gun in hand or not, the lock held.
void run_entered(Type14Run& r, s8 mode, u8 action, s16 act, bool gun, u32 last = 480,
                 std::function<void(PlWork*)> also = {}) {
    before_move(r, last, [=](u32 n) {
        hold_lock();
        PlWork* u = pl_work(0);
        if (n != 303) return;
        u->weapon_in_hand = gun ? 1 : 0;
        u->weapon_set = gun ? 0 : 1;
        if (also) also(u);
        duel::enter_family(u, mode, action, act, 0x14);
    });
    r.d.run(last);
}
duel::Press melee_press_at(u8 action, u8 phase, f32 upper_frame) {
    return {[=](const PlWork* u) {
                return u->mode_l == 48 && u->act_l.action == action && u->act_l.phase == phase &&
                       u->mot_u.key_time >= upper_frame;
            },
            kPadMelee};
}

// ---- norm00 -----------------------------------------------------------------------------------

struct NormCase {
    f32 press;   // upper frame of the press in the first strike (0 none)
    bool second;
};
class Type14Norm : public ::testing::TestWithParam<NormCase> {};

// Near the target with the gun in hand: the first strike starts at once with
// the gun still in hand (voice 2), the gun goes away at lower frame 10 with
// unit sound 4; a press in the upper window [12, 18) leads to the second
// strike at upper frame 20, a later one does not.
TEST_P(Type14Norm, SwapAtLowerTenWindowTwelveToEighteen) {
    const NormCase c = GetParam();
    Type14Run r(10.0f);
    r.d.config.script = "300 1 triangle\n";
    if (c.press > 0.0f) r.d.presses.push_back(melee_press_at(0, 3, c.press));
    r.d.run(420, [](u32) { hold_lock(); });
    const Rec* first = r.first([](const Rec& x) { return in(x, 48, 0, 3); });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->grp_l, 2);
    EXPECT_EQ(first->mot_l, 2);
    EXPECT_FLOAT_EQ(first->speed, 1.0f);
    EXPECT_EQ(first->hand, 1);
    EXPECT_EQ(first->stow, 1);
    EXPECT_EQ(calls_in(r.d.trace, first->update, {"pi_voice_set"}),
              std::vector<std::string>{"pi_voice_set slot 0 event 2"});
    const Rec* swap = r.first([](const Rec& x) { return x.hand == 0; }, first->update);
    ASSERT_NE(swap, nullptr);
    EXPECT_GE(swap->key_l, 10.0f);
    EXPECT_LT(r.at(swap->update - 1)->key_l, 10.0f);
    EXPECT_EQ(swap->stow, 0);
    EXPECT_EQ(swap->melee, 1);
    EXPECT_EQ(swap->lit, 1);
    EXPECT_EQ(swap->shield, 0);
    EXPECT_EQ(calls_in(r.d.trace, swap->update, {"pl14 late swap"}),
              std::vector<std::string>{"pl14 late swap slot 0 sound 4"});
    const Rec* second = r.first([](const Rec& x) { return in(x, 48, 0, 4); });
    EXPECT_EQ(second != nullptr, c.second);
    if (second) {
        EXPECT_EQ(second->mot_l, 3);
        EXPECT_FLOAT_EQ(second->speed, 0.176f);
        EXPECT_LT(r.at(second->update - 1)->key_u, 20.0f);
    }
    const Rec* end = end_after(r, first, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, c.second ? 6 : 7);
    if (c.second && !harness_compare_trace(r.d.trace, "type14_norm00", "unit/types/type14"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Presses, Type14Norm,
                         ::testing::Values(NormCase{0.0f, false}, NormCase{17.0f, true}, NormCase{18.0f, false}));

// The gun in hand and no target: the swap alone (the blade out at upper
// frame 4), back to footwork with blend 7, no strike and no voice.
TEST(Type14Melee, NoTargetOnlyPutsTheGunAway) {
    Type14Run r(10.0f);
    r.d.lock = false;
    run_entered(r, 48, 0, 0, true);
    const Rec* x = r.first([](const Rec& q) { return in(q, 48, 0, 5); });
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->stow, 1);
    const Rec* swap = r.first([](const Rec& q) { return q.hand == 0; }, x->update);
    ASSERT_NE(swap, nullptr);
    EXPECT_GE(swap->key_u, 4.0f);
    EXPECT_EQ(swap->stow, 0);
    EXPECT_EQ(r.count_of([](const Rec& q) { return in(q, 48, 0, 3); }), 0);
    const Rec* end = end_after(r, x, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 7);
    EXPECT_TRUE(updates_of(r, "pi_voice_set slot 0 event 2").empty());
}

// From afar: the turn for at most 10 frames, then the dash at 1.5 for at most
// 23 frames before the strike.
TEST(Type14Melee, FarTargetTurnsThenDashesAtOneAndAHalf) {
    Type14Run r(60.0f);
    run_entered(r, 48, 0, 0, false);
    const Rec* turn = r.first([](const Rec& q) { return in(q, 48, 0, 1); });
    const Rec* dash = r.first([](const Rec& q) { return in(q, 48, 0, 2); });
    const Rec* strike = r.first([](const Rec& q) { return in(q, 48, 0, 3); });
    ASSERT_TRUE(turn && dash && strike);
    EXPECT_LE(dash->update - turn->update, 11u);
    EXPECT_FLOAT_EQ(dash->speed, 1.5f);
    EXPECT_LE(strike->update - dash->update, 24u);
}

// ---- the other melee --------------------------------------------------------------------------

// The jump strike from the boost row: the running speed cut to a sixteenth,
// accel cleared, the rise cut to a sixteenth; from another row only the rise.
TEST(Type14Melee, JumpStrikeFromRowSevenCutsSpeedToASixteenth) {
    for (const u8 row : {u8(7), u8(3)}) {
        Type14Run r(40.0f);
        run_entered(r, 48, 1, 7, false, 360, [row](PlWork* u) {
            u->atk_row = row;
            u->air_state = 1;
            u->obj.pos[1] += 20.0f;
            u->obj.speed = 1.6f;
            u->obj.accel = 0.05f;
            u->obj.vec[1] = 0.8f;
        });
        const Rec* init = r.at(304);
        ASSERT_NE(init, nullptr);
        EXPECT_EQ(init->grp_l, 2);
        EXPECT_EQ(init->mot_l, 7);
        EXPECT_EQ(init->accel, row == 7 ? 0.0f : 0.05f) << int(row);
        EXPECT_NEAR(init->speed, row == 7 ? 0.1f : 1.65f, 1e-4f) << int(row);
        EXPECT_LT(init->vel_y, 0.8f / 16.0f + 0.01f);
    }
}

// move00: both swings always, no voice, footwork with blend 0.
TEST(Type14Melee, LungingSwingsBothWithoutVoice) {
    Type14Run r(20.0f);
    run_entered(r, 48, 2, 0, false);
    const Rec* first = r.first([](const Rec& q) { return in(q, 48, 2, 2); });
    const Rec* second = r.first([](const Rec& q) { return in(q, 48, 2, 3); });
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->mot_l, 4);
    EXPECT_EQ(second->mot_l, 5);
    EXPECT_TRUE(updates_of(r, "pi_voice_set slot 0 event 2").empty());
    const Rec* end = end_after(r, first, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 0);
}

struct StepCase {
    f32 press;
    bool second;
};
class Type14Step : public ::testing::TestWithParam<StepCase> {};

// step00: a press in the upper window [6, 19) gives the second strike at
// lower frame 30 (footwork after it with blend 10), else the first plays out
// (blend 8).
TEST_P(Type14Step, WindowSixToNineteenBranchAtLowerThirty) {
    const StepCase c = GetParam();
    Type14Run r(20.0f);
    if (c.press > 0.0f) r.d.presses.push_back(melee_press_at(4, 2, c.press));
    run_entered(r, 48, 4, 0, false);
    const Rec* main = r.first([](const Rec& q) { return in(q, 48, 4, 2); });
    ASSERT_NE(main, nullptr);
    EXPECT_FLOAT_EQ(main->speed, 0.800775f);
    const Rec* second = r.first([](const Rec& q) { return in(q, 48, 4, 3); });
    EXPECT_EQ(second != nullptr, c.second);
    if (second) {
        EXPECT_EQ(second->mot_l, 10);
        EXPECT_LT(r.at(second->update - 1)->key_l, 30.0f);
        EXPECT_FLOAT_EQ(second->speed, 0.6625263f);
    }
    const Rec* end = end_after(r, main, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, c.second ? 10 : 8);
    if (c.second && !harness_compare_trace(r.d.trace, "type14_step00", "unit/types/type14"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Presses, Type14Step,
                         ::testing::Values(StepCase{0.0f, false}, StepCase{18.0f, true}, StepCase{19.0f, false}));

// revs00: forward at 0.5 while turning, back at 0.36 from lower 28 to 51.
TEST(Type14Melee, SwingStepsBackBetweenLowerTwentyEightAndFiftyOne) {
    Type14Run r(20.0f);
    r.d.golden_frames({318}, "unit/types/type14", "type14_revs00");
    run_entered(r, 48, 5, 0, false);
    const Rec* main = r.first([](const Rec& q) { return in(q, 48, 5, 2); });
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->mot_l, 11);
    bool back = false;
    for (const Rec& x : r.recs) {
        if (!in(x, 48, 5, 2)) continue;
        const f32 prev = r.at(x.update - 1)->key_l;
        if (prev >= 28.0f && x.key_l < 51.0f) {
            EXPECT_FLOAT_EQ(x.speed, -0.36f) << x.update;
            back = true;
        }
        if (x.key_l >= 51.0f) { EXPECT_EQ(x.speed, 0.0f) << x.update; }
    }
    EXPECT_TRUE(back);
    const Rec* end = end_after(r, main, 48);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 5);
}

// A melee begun with the gun in hand puts it away first (stow 1, the blade
// out at upper frame 4 with the shield part at 1) and then strikes.
TEST(Type14Melee, SwapsFirstWithTheGunInHand) {
    for (const u8 action : {u8(2), u8(3), u8(4), u8(5)}) {
        Type14Run r(20.0f);
        run_entered(r, 48, action, 0, true);
        const u8 xchg = action == 3 || action == 5 ? 3 : 4;
        const Rec* x = r.first([=](const Rec& q) { return in(q, 48, action, xchg); });
        ASSERT_NE(x, nullptr) << int(action);
        EXPECT_EQ(x->stow, 1);
        const Rec* swap = r.first([](const Rec& q) { return q.hand == 0; }, x->update);
        ASSERT_NE(swap, nullptr);
        EXPECT_EQ(swap->shield, 1);
        EXPECT_EQ(swap->stow, 0);
        EXPECT_NE(r.first([=](const Rec& q) { return q.mode_l == 48 && q.act_l == action && q.phase_l == 2; },
                          swap->update),
                  nullptr)
            << int(action);
    }
}

// ---- machine gun ------------------------------------------------------------------------------

struct BurstCase {
    const char* script;
    size_t bullets;
};
class Type14Burst : public ::testing::TestWithParam<BurstCase> {};

// The upper-body burst: held, five bullets six updates apart (row 143,
// muzzle 96, shake 12, light 2, the voice with the first); tapped, two.
TEST_P(Type14Burst, FiveHeldTwoTapped) {
    const BurstCase c = GetParam();
    Type14Run r(60.0f);
    r.d.config.script = c.script;
    r.d.run(420, [](u32) { hold_lock(); });
    const std::vector<u32> shots = updates_of(r, "pl14 bullet slot 0 row 143");
    ASSERT_EQ(shots.size(), c.bullets);
    for (size_t i = 1; i < shots.size(); i++) EXPECT_EQ(shots[i] - shots[i - 1], 6u) << i;
    EXPECT_EQ(calls_in(r.d.trace, shots[0], {"pi_voice_set slot 0", "light3", "VibReq"}),
              (std::vector<std::string>{"pi_voice_set slot 0 event 0", "VibReq player 0 pattern 12",
                                        "light3 row 2 slot 0"}));
    EXPECT_EQ(r.at(shots.back())->rounds, 50 - s16(c.bullets));
    const Rec* end = r.first([](const Rec& x) { return x.mode_u != 49; }, shots[0]);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_u, 16);
    if (c.bullets == 5 && !harness_compare_trace(r.d.trace, "type14_burst", "unit/types/type14"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Presses, Type14Burst,
                         ::testing::Values(BurstCase{"300-380 1 square\n", 5}, BurstCase{"300 1 square\n", 2}));

// Type 0x14 lights its shots from type 0x13's set: the machine gun's light
// (row 2) is a flash at the gun in the right hand (part 36, 9 below and 1.5
// ahead of it), not the common set's row 2 (the saber's light, kind 5, aside).
TEST(Type14Burst, TheGunsLightIsType13sRowTwo) {
    Type14Run r(60.0f);
    r.d.config.script = "300 1 square\n";
    std::vector<PlightWork> lights;
    for (u32 n = 300; n <= 420; n++)
        r.d.config.calls.push_back({n, HarnessPoint::kHitPass, [&lights] {
                                        for (int i = 0; i < kPlightCount; i++)
                                            if (Plight_ctrl.used[i] && Plight_work[i].unit == 0 &&
                                                Plight_work[i].kind != 5 && lights.empty())
                                                lights.push_back(Plight_work[i]);
                                    }});
    r.d.run(420, [](u32) { hold_lock(); });
    ASSERT_EQ(lights.size(), 1u);
    const PlightWork& w = lights[0];
    EXPECT_EQ(w.kind, 3);
    EXPECT_EQ(w.part, 36);
    EXPECT_FLOAT_EQ(w.offset[0], 0.0f);
    EXPECT_FLOAT_EQ(w.offset[1], -9.0f);
    EXPECT_FLOAT_EQ(w.offset[2], 1.5f);
    EXPECT_EQ(plight_set_tbl_playerR[0x14].rows, plight_set_tbl_playerR[0x13].rows);
    EXPECT_EQ(plight_set_tbl_playerZ[0x14].rows, plight_set_tbl_playerZ[0x13].rows);
    EXPECT_EQ(plight_set_tbl_playerR[0x14].count, 6);
}

// A shot asked for with the magazine empty turns into the reload: the
// magazine refilled at its start (50; 90 in the campaign at weapon level
// 3), the fresh magazine in hand from upper frame 7 to 25, and the button
// held flows into a burst.
TEST(Type14Reload, EmptyMagazineReloadsAndFlowsIntoABurst) {
    for (const bool campaign : {false, true}) {
        Type14Run r(60.0f);
        r.d.config.script = "300-420 1 square\n";
        const s8 kind = Sys2->game_kind;
        for (u32 n = duel::kRecord; n <= 460; n++) {
            r.d.config.calls.push_back({n, HarnessPoint::kUnitMove, [n] {
                                            if (n == duel::kRecord) pl_work(0)->weapon[0].rounds = 0;
                                        }});
            // The campaign's game kind while the units move.
            r.d.config.calls.push_back({n, HarnessPoint::kUpdateStart, [campaign] {
                                            if (!campaign) return;
                                            Sys2->game_kind = 2;
                                            pl_work(0)->cfg.weapon_level = 3;
                                        }});
            r.d.config.calls.push_back({n, HarnessPoint::kUpdateEnd, [kind] { Sys2->game_kind = kind; }});
        }
        if (!campaign) r.d.golden_frames({318}, "unit/types/type14", "type14_reload");
        r.d.run(460, [](u32) { hold_lock(); });
        const Rec* reload = r.first([](const Rec& x) { return x.mode_l == 49 && x.act_l == 4; });
        ASSERT_NE(reload, nullptr) << campaign;
        EXPECT_EQ(reload->rounds, campaign ? 90 : 50);
        EXPECT_EQ(reload->grp_u, 3);
        EXPECT_EQ(reload->mot_u, 8);
        const Rec* in_hand = r.first([](const Rec& x) { return x.mag == 1; }, reload->update);
        ASSERT_NE(in_hand, nullptr);
        EXPECT_GE(in_hand->key_u, 7.0f);
        EXPECT_LT(r.at(in_hand->update - 1)->key_u, 7.0f);
        const Rec* out = r.first([](const Rec& x) { return x.mag == 0; }, in_hand->update);
        ASSERT_NE(out, nullptr);
        EXPECT_GE(out->key_u, 25.0f);
        // The empty magazine falls from the gun as the fresh one shows.
        EXPECT_FALSE(updates_of(r, "Set0cSet slot 0 kind 2").empty());
        const std::vector<u32> shots = updates_of(r, "pl14 bullet slot 0 row 143");
        ASSERT_FALSE(shots.empty());
        EXPECT_GT(shots[0], out->update);
        if (!campaign && !harness_compare_trace(r.d.trace, "type14_reload", "unit/types/type14"))
            GTEST_SKIP() << "trace baseline written";
    }
}

// The reload of row 5 (action 3) counts no requests: without the button held
// at its end it returns to footwork with blend 8 and fires nothing.
TEST(Type14Reload, RowFiveReloadEndsInFootwork) {
    Type14Run r(60.0f);
    run_entered(r, 49, 3, 0, true, 420, [](PlWork* u) { u->weapon[0].rounds = 7; });
    const Rec* reload = r.first([](const Rec& x) { return x.mode_l == 49 && x.act_l == 3 && x.phase_l == 1; });
    ASSERT_NE(reload, nullptr);
    EXPECT_EQ(reload->rounds, 50);
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 49; }, reload->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, 8);
    EXPECT_EQ(end->mag, 0);
    EXPECT_TRUE(updates_of(r, "pl14 bullet").empty());
}

// ---- rifle ------------------------------------------------------------------------------------

// The rifle's single shot from the upper body: row 138, muzzle 97, light 1,
// the voice, no shake; the upper half hands back with blend 24.
TEST(Type14Rifle, OneShotRowOneThirtyEight) {
    Type14Run r(60.0f, 0);
    r.d.config.script = "300 1 square\n";
    r.d.run(420, [](u32) { hold_lock(); });
    const std::vector<u32> shots = updates_of(r, "pl14 rifle slot 0 row 138");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(calls_in(r.d.trace, shots[0], {"pi_voice_set slot 0", "light3", "VibReq"}),
              (std::vector<std::string>{"pi_voice_set slot 0 event 0", "light3 row 1 slot 0"}));
    EXPECT_EQ(r.at(shots[0])->rounds, 9);
    const Rec* end = r.first([](const Rec& x) { return x.mode_u != 49; }, shots[0]);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_u, 24);
    if (!harness_compare_trace(r.d.trace, "type14_rifle", "unit/types/type14")) GTEST_SKIP() << "trace baseline written";
}

// ---- sub action -------------------------------------------------------------------------------

// The head eased toward the front by 0.9 per update (cut toward zero), the
// face left alone meanwhile; footwork with blend 6 with the gun in hand, 4
// without.
TEST(Type14Sub, HeadEasesByNineTenthsThenFootwork) {
    for (const bool gun : {true, false}) {
        Type14Run r(60.0f);
        run_entered(r, 50, 0, 0, gun, 400, [](PlWork* u) {
            u->head_x = -0x800;
            u->head_y = 0x2000;
        });
        const Rec* init = r.at(304);
        ASSERT_NE(init, nullptr);
        EXPECT_EQ(init->face, -1);
        EXPECT_EQ(init->grp_l, 3);
        EXPECT_EQ(init->mot_l, pl14::kSubMotion);
        const Rec* next = r.at(305);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->head_y, s32(f32(init->head_y) * 0.9f));
        EXPECT_EQ(next->head_x, s32(f32(init->head_x) * 0.9f));
        const Rec* end = r.first([](const Rec& x) { return x.mode_l != 50; }, 303);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->face, 0);
        EXPECT_EQ(end->blend_l, gun ? 6 : 4) << gun;
        EXPECT_EQ(end->hand, gun ? 1 : 0);
    }
}

// ---- tables -----------------------------------------------------------------------------------

TEST(Type14Tables, AttackEntriesByRowAndColumn) {
    const s8 melee[14] = {0, 0, 0, 1, 0, 0, 3, 1, 2, 5, 1, 4, 2, 1};
    for (s32 row = 0; row < 14; row++)
        for (s32 c = 0; c < 5; c++) {
            const PlAtckEntry& e = Pl14_Atck_Norm_Dat.entry[row][c];
            EXPECT_EQ(e.mode_l, 48);
            EXPECT_EQ(e.action_l, melee[row]) << row;
            EXPECT_EQ(e.act, melee[row] == 1 ? 7 : 0) << row;
            const PlAtckEntry& s = Pl14_Atck_Sshl_Dat.entry[row][c];
            const bool refused = row == 3 || row == 7 || row == 10 || row == 13;
            EXPECT_EQ(s.flags == kAtckEmpty, refused) << row;
            if (!refused) {
                EXPECT_EQ(s.mode_l, 50);
            }
            for (const bool mg : {true, false}) {
                const PlAtckEntry& m = (mg ? Pl14_Atck_Mshl_Dat : Pl14R_Atck_Mshl_Dat).entry[row][c];
                if (mg && row == 5) {
                    EXPECT_EQ(m.mode_l, 49);
                    EXPECT_EQ(m.action_l, 3);
                } else if (c == 3) {
                    EXPECT_EQ(m.mode_l, 49);
                    EXPECT_EQ(m.action_l, row == 3 || row == 13 ? 2 : 1) << row;
                } else {
                    EXPECT_EQ(m.mode_u, 49);
                    EXPECT_EQ(m.flags, 1);
                }
            }
        }
    // Weapon kind 0 the rifle's table and motions, kinds 1 to 4 the machine gun's.
    EXPECT_EQ(PlAtDat_Mshl[0x14 * kVariants], &Pl14R_Atck_Mshl_Dat);
    EXPECT_EQ(PlMotionTable[0x14 * kVariants], &Pl14R_Mot_Tbl);
    for (s32 k = 1; k < kVariants; k++) {
        EXPECT_EQ(PlAtDat_Mshl[0x14 * kVariants + k], &Pl14_Atck_Mshl_Dat);
        EXPECT_EQ(PlMotionTable[0x14 * kVariants + k], &Pl14_Mot_Tbl);
    }
    // The shield part's position: 1 in the rifle's gun stands and shots.
    EXPECT_EQ(Pl14R_Mot_Tbl.group[1].entry[0].shield, 1);
    EXPECT_EQ(Pl14R_Mot_Tbl.group[1].entry[2].shield, 0);
    EXPECT_EQ(Pl14R_Mot_Tbl.group[3].entry[7].shield, 1);
    EXPECT_EQ(Pl14R_Mot_Tbl.group[3].entry[8].shield, 0);
    EXPECT_EQ(Pl14_Mot_Tbl.group[3].entry[0].shield, 0);
    EXPECT_EQ(Pl14_Mot_Tbl.group[1].entry[0].shield, 0);
}

}  // namespace
