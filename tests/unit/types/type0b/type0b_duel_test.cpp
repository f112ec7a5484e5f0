// Type 0x0b in the duel on stage 0: the shot families raise one-update
// requests and the weapon pod (set object 5 type 4, on move list 2)
// fires the burst and the volley from them, drops a burst on a contact,
// breaks and is renewed at the restart; the saber families' windows,
// branches, holds and hops on the ground and in the air.
#include <string>
#include <vector>

#include "world/set_parts.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "tests/unit/types/common/duel_parts.h"
#include "unit/ground/pl0b.h"
#include "unit/pl_attack.h"
#include "unit/pl_move.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "world/obj_work.h"
#include "world/work.h"

namespace {

struct Rec : duel::BodyRec {
    u8 presses;
    s8 req_main, req_sub, broken;
    u8 hand_l;
    s8 in_hand, shield_pos;
    s16 kind, sub_kind;
    s32 move_state;
    u16 act_flags;
    bool pod_intact;
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    const Pl0bArea* a = pl0b::area(u);
    Rec r{};
    duel::body_rec_of(r, n, u);
    r.presses = u->obj.type;
    r.req_main = a->pod_fire_main;
    r.req_sub = a->pod_fire_sub;
    r.broken = a->pod_broken;
    r.hand_l = u->hand_model[0];
    r.in_hand = u->weapon_in_hand;
    r.shield_pos = u->shield_pos;
    r.kind = u->weapon[0].kind;
    r.sub_kind = u->weapon[1].kind;
    r.move_state = u->obj.boost_count;
    r.act_flags = u->act_flags;
    const ObjWork* pod = set_part_of(u, 5);
    r.pod_intact = pod && set_part_view(pod).state == 0;
    return r;
}

struct Type0bRun : duel::RecRun<Rec> {
    Type0bRun(f32 distance, s32 side = 0) : RecRun(0x0b, distance, side, rec_of) {}
    // The update whose end shows the request byte set (0 none) from `from` on.
    u32 request(bool main, u32 from = 0) const {
        const Rec* r = first([main](const Rec& x) { return main ? x.req_main : x.req_sub; }, from);
        return r ? r->update : 0;
    }
    // The updates holding a line with `what`, each as often as it appears.
    std::vector<u32> updates_of(const std::string& what) const {
        std::vector<u32> out;
        for (const Rec& x : recs)
            for (const std::string& l : harness_update_block(d.trace, x.update))
                if (l.find(what) != std::string::npos) out.push_back(x.update);
        return out;
    }
};

// The lock held on the dummy, the lock state set as the sight sets it.
void hold_lock() {
    duel::hold_lock();
    pl_work(0)->lock_state = 1;
}

// Starts a family as attack selection does (rows a scripted pad does not
// reach from a standing start).
void enter(PlWork* u, s8 mode, u8 action, s16 act) { duel::enter_family(u, mode, action, act, 0x0b); }

using duel::melee_press_at;
using duel::in;

// ---- the pod's burst --------------------------------------------------------------------------

// The main shot from a standing start with the saber in hand: the legs
// draw the gun through the draw entry at 0.8333, the aim follows, and in the
// update the fire motion starts the request byte is set; the pod fires its
// five shells 1, 6, 11, 16 and 21 updates later from one side's muzzles,
// each with its flash and vibration 14, and the families make no shell.
constexpr u32 kMidBurst = 345;
TEST(Type0bPod, OneRequestFiresAFiveShotBurst) {
    Type0bRun r(60.0f);
    r.d.config.script = "300 1 square\n";
    r.d.golden_frames({kMidBurst}, "unit/types/type0b", "type0b_burst");
    r.d.run(420, [](u32 n) {
        if (n == 299) pl_work(0)->weapon_in_hand = 0;   // the saber in hand, as after a strike
    });
    const Rec* draw = r.first([](const Rec& x) { return x.mode_l == 49 && x.act_l == 3; });
    ASSERT_NE(draw, nullptr);
    EXPECT_FLOAT_EQ(draw->speed, pl0b::kDrawDrift);
    EXPECT_EQ(draw->grp_u, MOT_SHOT);
    EXPECT_EQ(draw->mot_u, 0);
    const u32 req = r.request(true);
    ASSERT_NE(req, 0u);
    EXPECT_EQ(r.count_of([](const Rec& x) { return x.req_main != 0; }), 1);
    EXPECT_EQ(r.count_of([](const Rec& x) { return x.req_sub != 0; }), 0);
    const std::vector<u32> shells = r.updates_of("Shl1aSet slot 0");
    ASSERT_EQ(shells.size(), 5u);
    for (int n = 0; n < 5; n++) EXPECT_EQ(shells[n], req + 1 + 5 * n) << n;
    const std::vector<std::string> muzzles = r.d.lines("Shl1aSet slot 0 muzzle");
    const int side = muzzles[0].back() - '0';
    for (int n = 0; n < 5; n++)
        EXPECT_NE(muzzles[n].find("muzzle " + std::to_string(2 * n + side)), std::string::npos) << muzzles[n];
    EXPECT_EQ(r.d.lines("pod 0 flash").size(), 5u);
    EXPECT_EQ(r.d.lines("VibReq player 0 pattern 14").size(), 5u);
    EXPECT_EQ(r.recs.back().rounds, 5);
    // The upper-body shot holds its fire pose 24 frames after the request.
    const Rec* at_req = r.at(req);
    EXPECT_EQ(at_req->mode_u, 49);
    EXPECT_EQ(at_req->phase_u, 4);
    EXPECT_FLOAT_EQ(at_req->clock, pl0b::kMainHold);
    // Every motion kept the pod at its position 4.
    for (const Rec& x : r.recs)
        if (x.update >= draw->update) { EXPECT_EQ(x.shield_pos, pl0b::kPodPos) << x.update; }
    if (!harness_compare_trace(r.d.trace, "type0b_burst", "unit/types/type0b")) GTEST_SKIP() << "trace baseline written";
}

// A magazine of 3 fires three shells; a real blow on the unit between the
// second and the third shot (a type-0x0a dummy 30 to the side, out of the
// shells' way, starts its dash attack in the update the request is raised;
// its blow lands 8 updates later) drops the rest of the burst.
struct BurstCase {
    s16 rounds;
    bool contact;
    size_t shells;
    s16 left;
};
class Type0bBurst : public ::testing::TestWithParam<BurstCase> {};
TEST_P(Type0bBurst, ShellsFollowRoundsAndContacts) {
    const BurstCase c = GetParam();
    Type0bRun r(c.contact ? 30.0f : 60.0f, c.contact ? 0x4000 : 0);
    if (c.contact) {
        r.d.config.units[1].type = 0x0a;
        r.d.target = false;   // the shells go ahead, not at the dummy dashing in from the side
    }
    r.d.config.script = "300 1 square\n";
    u32 req = 0, contact = 0;
    r.d.config.calls.push_back({300, HarnessPoint::kUpdateStart, [c] { pl_work(0)->weapon[0].rounds = c.rounds; }});
    for (u32 n = 301; n < 420; n++) {
        r.d.config.calls.push_back({n, HarnessPoint::kUpdateStart, [n, &req] {
                                        PlWork* d = pl_work(1);
                                        if (req && n > req && d->mode_l == 48) d->lock_target = &pl_work(0)->obj;
                                    }});
        r.d.config.calls.push_back({n, HarnessPoint::kUpdateEnd, [n, c, &req, &contact] {
                                        PlWork* u = pl_work(0);
                                        PlWork* d = pl_work(1);
                                        if (!contact && u->obj.hit_result) contact = n;
                                        if (req || !pl0b::area(u)->pod_fire_main) return;
                                        req = n;
                                        if (!c.contact) return;
                                        // The dummy, a little aloft, dashes at the unit.
                                        duel::aloft(d, 6.0f);
                                        d->lock_target = &u->obj;
                                        duel::enter_family(d, 48, 6, 7, 0x0a);
                                    }});
    }
    r.d.run(420);
    ASSERT_NE(req, 0u);
    const std::vector<u32> shells = r.updates_of("Shl1aSet slot 0");
    ASSERT_EQ(shells.size(), c.shells);
    for (size_t n = 0; n < shells.size(); n++) EXPECT_EQ(shells[n], req + 1 + 5 * n) << n;
    EXPECT_EQ(r.d.lines("VibReq player 0 pattern 14").size(), c.shells);
    EXPECT_EQ(r.at(req + 22)->rounds, c.left);
    if (c.contact) {
        ASSERT_NE(contact, 0u) << "the dash never reached the unit";
        EXPECT_GT(contact, req + 6);    // after the second shot
        EXPECT_LT(contact, req + 11);   // before the third
        EXPECT_EQ(r.d.lines("pod 0 burst dropped after 2").size(), 1u);
    } else {
        EXPECT_EQ(contact, 0u);
    }
}
INSTANTIATE_TEST_SUITE_P(Type0b, Type0bBurst,
                         ::testing::Values(BurstCase{3, false, 3, 0}, BurstCase{10, true, 2, 8}));

// ---- the volley -------------------------------------------------------------------------------

// The sub shot: five shells in the update of the request, vibration 13 once;
// a volley asked for while a burst runs fires nothing and keeps its rounds.
TEST(Type0bPod, TheVolleyFiresFiveShellsInOneUpdate) {
    Type0bRun r(60.0f);
    r.d.config.script = "300 1 r1\n";
    r.d.run(400);
    const u32 req = r.request(false);
    ASSERT_NE(req, 0u);
    EXPECT_EQ(r.count_of([](const Rec& x) { return x.req_sub != 0; }), 1);
    const std::vector<u32> shells = r.updates_of("Shl1bSet slot 0");
    ASSERT_EQ(shells.size(), 5u);
    for (u32 s : shells) EXPECT_EQ(s, req);
    EXPECT_EQ(r.d.lines("VibReq player 0 pattern 13").size(), 1u);
    EXPECT_EQ(r.at(req)->sub_rounds, 5);
    EXPECT_EQ(r.updates_of("Shl1aSet").size(), 0u);
    if (!harness_compare_trace(r.d.trace, "type0b_volley", "unit/types/type0b")) GTEST_SKIP() << "trace baseline written";
}

TEST(Type0bPod, AVolleyDuringABurstIsDropped) {
    Type0bRun r(60.0f);
    r.d.config.script = "300 1 square\n";
    u32 req = 0;
    for (u32 n = 301; n < 420; n++)
        r.d.config.calls.push_back({n, HarnessPoint::kUnitMove, [n, &req] {
                                        Pl0bArea* a = pl0b::area(pl_work(0));
                                        if (!req && a->pod_fire_main) req = n;
                                        if (req && n == req + 3) a->pod_fire_sub = 1;   // as a sub family raises it
                                    }});
    r.d.run(420);
    ASSERT_NE(req, 0u);
    EXPECT_EQ(r.updates_of("Shl1bSet").size(), 0u);
    EXPECT_EQ(r.d.lines("pod 0 volley dropped").size(), 1u);
    EXPECT_EQ(r.recs.back().sub_rounds, 10);
    EXPECT_EQ(r.updates_of("Shl1aSet slot 0").size(), 5u);
}

// ---- break and renewal ------------------------------------------------------------------------

// The pod's vital runs out: both blocks empty with no refill, the left hand
// shows model 1 in every update, every shot clicks without a request; the
// restart renews the pod in its erase update and the blocks in the next.
TEST(Type0bPod, BreakEmptiesBothWeaponsUntilTheRestart) {
    Type0bRun r(60.0f);
    r.d.config.script = "330 1 square\n400 1 r1\n";
    r.d.config.calls.push_back({305, HarnessPoint::kUnitMove, [] { set_part_of(pl_work(0), 5)->vital = 0; }});
    constexpr u32 kRestart = 450;
    // The erase phase of a destroyed human unit restarts it: the pod, moving
    // after the units, sees the owner at the first step of its main phase in
    // that update; the unit core renews the blocks in the next one.
    r.d.config.calls.push_back({kRestart, HarnessPoint::kUpdateStart, [] { pl_work(0)->obj.phase = PHASE_ERASE; }});
    r.d.run(470);
    EXPECT_EQ(r.d.lines("ShieldBreakSet slot 0 kind 4").size(), 1u);
    for (const Rec& x : r.recs) {
        if (x.update <= 305 || x.update >= kRestart) continue;
        EXPECT_EQ(x.broken, 1) << x.update;
        EXPECT_EQ(x.hand_l, 1) << x.update;
        EXPECT_EQ(x.rounds, 0) << x.update;
        EXPECT_EQ(x.sub_rounds, 0) << x.update;
        EXPECT_EQ(x.kind, kWeaponNoRefill) << x.update;
        EXPECT_FALSE(x.pod_intact) << x.update;
        EXPECT_EQ(x.req_main | x.req_sub, 0) << x.update;
    }
    EXPECT_EQ(r.updates_of("Shl1aSet").size() + r.updates_of("Shl1bSet").size(), 0u);
    EXPECT_EQ(r.updates_of("pl0b click slot 0").size(), 2u);   // the main and the sub shot
    EXPECT_EQ(r.at(kRestart)->broken, 0);
    EXPECT_TRUE(r.at(kRestart)->pod_intact);
    const Rec* renewed = r.at(kRestart + 1);
    EXPECT_EQ(renewed->rounds, 10);
    EXPECT_EQ(renewed->sub_rounds, 10);
    EXPECT_EQ(renewed->kind, kWeaponMagazine);
    EXPECT_EQ(r.updates_of("pod 0 renewed"), std::vector<u32>{kRestart});
}

// Without a pod the requests are raised and cleared without effect.
TEST(Type0bPod, WithoutAPodNothingFires) {
    Type0bRun r(60.0f);
    r.d.config.script = "300 1 square\n";
    r.d.config.calls.push_back({290, HarnessPoint::kUpdateStart, [] { PshWork(set_part_of(pl_work(0), 5)); }});
    r.d.run(400);
    EXPECT_NE(r.request(true), 0u);
    EXPECT_EQ(r.updates_of("Shl1aSet").size(), 0u);
    EXPECT_EQ(r.recs.back().rounds, 10);
}

// ---- ground melee -----------------------------------------------------------------------------

struct ComboCase {
    f32 first_press, second_press;
    int hits;
};
class Type0bCombo : public ::testing::TestWithParam<ComboCase> {};
// Windows on the upper frame [7, 13) and [7, 18), branches at lower 17 and
// 21; the dash holds frame 9 for 8 frames.
TEST_P(Type0bCombo, WindowsAndBranches) {
    const ComboCase c = GetParam();
    Type0bRun r(60.0f);
    r.d.config.script = "300 1 triangle\n";
    if (c.first_press > 0.0f) r.d.presses.push_back(melee_press_at(0, 4, c.first_press));
    if (c.second_press > 0.0f) r.d.presses.push_back(melee_press_at(0, 5, c.second_press));
    r.d.run(470);
    const Rec* dash = r.first([](const Rec& x) { return in(x, 48, 0, 3); });
    ASSERT_NE(dash, nullptr);
    EXPECT_FLOAT_EQ(dash->speed, 1.98f);
    EXPECT_EQ(r.count_of([](const Rec& x) { return in(x, 48, 0, 3) && x.key_l == 9.0f; }), 9);
    const Rec* first = r.first([](const Rec& x) { return in(x, 48, 0, 4); });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mot_l, 3);
    const Rec* second = r.first([](const Rec& x) { return in(x, 48, 0, 5); });
    const Rec* third = r.first([](const Rec& x) { return in(x, 48, 0, 6); });
    EXPECT_EQ(second != nullptr, c.hits >= 2);
    EXPECT_EQ(third != nullptr, c.hits >= 3);
    if (second) {
        EXPECT_FLOAT_EQ(r.at(second->update - 1)->key_l + 1.0f, 17.0f);
        EXPECT_EQ(second->mot_l, 4);
        EXPECT_FLOAT_EQ(second->speed, 0.12f);
    }
    if (third) {
        EXPECT_FLOAT_EQ(r.at(third->update - 1)->key_l + 1.0f, 21.0f);
        EXPECT_EQ(third->mot_l, 5);
    }
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, first->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->blend_l, c.hits == 3 ? 0 : 6);
    if (c.hits == 3 && c.first_press == 8.0f &&
        !harness_compare_trace(r.d.trace, "type0b_combo", "unit/types/type0b"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type0b, Type0bCombo,
                         ::testing::Values(ComboCase{8.0f, 8.0f, 3}, ComboCase{12.0f, 17.0f, 3},
                                           ComboCase{13.0f, 0.0f, 1}, ComboCase{7.0f, 18.0f, 2},
                                           ComboCase{6.0f, 0.0f, 1}));

// The rush with a press in every window: opener, seven repeats alternating
// 8 and 9, then the finisher.
TEST(Type0bMelee, TheRushRepeatsSevenTimes) {
    for (const bool press : {true, false}) {
        Type0bRun r(12.0f);
        r.d.config.script = "300 1 r2\n";
        if (press)
            r.d.presses.push_back({[](const PlWork* u) {
                                       return u->mode_l == 48 && u->act_l.action == 2 && u->act_l.phase == 4 &&
                                              u->mot_u.key_time >= 6.0f && u->obj.type == 0;
                                   },
                                   kPadMelee, false});
        r.d.run(560);
        std::vector<s16> motions;
        for (const Rec& x : r.recs)
            if (x.mode_l == 48 && x.act_l == 2 && x.phase_l >= 4 && (motions.empty() || motions.back() != x.mot_l))
                motions.push_back(x.mot_l);
        const std::vector<s16> want = press ? std::vector<s16>{6, 8, 9, 8, 9, 8, 9, 8, 7} : std::vector<s16>{6, 7};
        EXPECT_EQ(motions, want) << press;
    }
}

// The step attack: three hits, motions 10, 11, 12 for action 3 and 10, 17,
// 18 for action 4, at the same speeds; the lunge turns and strikes at 1.5713.
TEST(Type0bMelee, StepAttacksAndLunge) {
    for (const u8 action : {3, 4, 5}) {
        Type0bRun r(30.0f);
        r.d.run(440, [action](u32 n) {
            hold_lock();
            if (n == 300) enter(pl_work(0), 48, action, 0);
        });
        std::vector<s16> motions;
        for (const Rec& x : r.recs)
            if (x.mode_l == 48 && x.act_l == action && x.grp_l == MOT_MELEE && x.phase_l >= (action == 5 ? 3 : 4) &&
                (motions.empty() || motions.back() != x.mot_l))
                motions.push_back(x.mot_l);
        const std::vector<s16> want = action == 3 ? std::vector<s16>{10, 11, 12}
                                      : action == 4 ? std::vector<s16>{10, 17, 18}
                                                    : std::vector<s16>{13};
        EXPECT_EQ(motions, want) << int(action);
        if (action == 5) {
            const Rec* lunge = r.first([](const Rec& x) { return in(x, 48, 5, 3); });
            ASSERT_NE(lunge, nullptr);
            EXPECT_FLOAT_EQ(lunge->speed, 1.5713f);
        } else {
            const Rec* second = r.first([action](const Rec& x) { return in(x, 48, action, 5); });
            ASSERT_NE(second, nullptr);
            EXPECT_FLOAT_EQ(second->speed, 0.4687f);
        }
        const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, 302);
        ASSERT_NE(end, nullptr) << int(action);
        EXPECT_EQ(end->blend_l, 0);
    }
}

// ---- aerial melee -----------------------------------------------------------------------------

// The jump strike homes and strikes, ending in the fall; the boost strike
// hops at lower frame 14 of its recovery with move_state 8 and lands into
// footwork.
TEST(Type0bMelee, JumpAndBoostStrikes) {
    for (const u8 action : {1, 6}) {
        Type0bRun r(40.0f);
        r.d.config.script = "296 1 cross\n";
        u32 entered = 0;
        r.d.run(560, [action, &entered](u32 n) {
            PlWork* u = pl_work(0);
            hold_lock();
            if (entered || !u->air_state || u->obj.vec[1] > 0.5f) return;
            enter(u, 48, action, 7);
            entered = n;
        });
        ASSERT_NE(entered, 0u);
        const Rec* strike = r.first([action](const Rec& x) { return in(x, 48, action, 4); });
        ASSERT_NE(strike, nullptr) << int(action);
        EXPECT_FLOAT_EQ(strike->vel_y, -0.5f);
        EXPECT_EQ(strike->mot_l, action == 1 ? 14 : 15);
        if (action == 1) {
            const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, strike->update);
            ASSERT_NE(end, nullptr);
            continue;
        }
        const Rec* hop = r.first([](const Rec& x) { return in(x, 48, 6, 5) && x.move_state == 8; });
        ASSERT_NE(hop, nullptr);
        EXPECT_FLOAT_EQ(hop->vel_y, 0.5f);
        EXPECT_FLOAT_EQ(r.at(hop->update - 1)->key_l + 1.0f, 14.0f);
        const Rec* land = r.first([](const Rec& x) { return in(x, 48, 6, 6); });
        ASSERT_NE(land, nullptr);
        const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, land->update);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->mode_l, 0);
    }
}

}  // namespace
