// Type 0x12 in the duel: the mouth gun's timing from the sub weapon block and
// its head and chest aim, standing with a turn; the beam volleys of five from
// the main block by the hand on the target's side; the hand launch's routes,
// the hands' return, the lock with both hands away and a restart while a
// hand flies; the tables.
#include <string>
#include <vector>

#include "tests/unit/types/common/duel_fixture.h"
#include "tests/unit/types/common/duel_parts.h"
#include "unit/ground/pl12.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_move.h"
#include "unit/pl_reload.h"
#include "unit/pl_turn_act.h"
#include "unit/pl_work.h"
#include "weapons/shells/pods.h"

namespace {

using duel::calls_in;
using duel::hold_lock;
using duel::in;
using duel::updates_of;

struct Rec : duel::BodyRec {
    u8 mask, launch0, launch1, hand;
    u8 lock;
    s8 face;
    s32 head_x, head_y, chest_pitch, chest_yaw;
    u32 parts;
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    Rec r{};
    duel::body_rec_of(r, n, u);
    const Pl12Area* a = type_area_of<Pl12Area>(u);
    r.mask = a->hand_mask;
    r.launch0 = a->hand_launch[0];
    r.launch1 = a->hand_launch[1];
    r.hand = a->shot_hand;
    r.lock = u->attack_lock;
    r.face = u->face_mode;
    r.head_x = u->head_x;
    r.head_y = u->head_y;
    r.chest_pitch = u->chest_pitch;
    r.chest_yaw = u->chest_yaw;
    r.parts = u->part_bits;
    return r;
}

struct Type12Run : duel::RecRun<Rec> {
    Type12Run(f32 distance, s32 side = 0) : RecRun(0x12, distance, side, rec_of) {}
};

// Starts an upper family as attack selection does.
void enter_upper(PlWork* u, s8 mode, u8 action) {
    u->mode_u = mode;
    u->act_u.action = action;
    u->act_u.phase = 0;
    u->act_u.sub = 0;
    u->act_flags = u16(u->act_flags | 0x1);
}
bool up_in(const Rec& r, s8 mode, u8 action, u8 phase) {
    return r.mode_u == mode && r.act_u == action && r.phase_u == phase;
}
constexpr u32 kHands = pl12::kHandParts[0] | pl12::kHandParts[1];
// The lock held on the dummy; the melee command chooses as the shots do in
// the duel (by the lever, the camera's swing not being run).
void upkeep() {
    hold_lock();
    pl_work(0)->cfg.melee_sel = 0;
}
// The aim point (and the weapons' aim point) held on the dummy, `rise` above it, as the unit code reads it
// in updates 299 to `last`. Written at the end of each update with lock state
// 3 (as attack selection leaves it), so that the next update's target search,
// which runs before the units, neither locks nor moves the point to the sight.
template <class R>
void aim_at_dummy(R& r, u32 last, f32 rise) {
    for (u32 n = duel::kRecord - 1; n < last; n++)
        r.d.config.calls.push_back({n, HarnessPoint::kUpdateEnd, [rise] {
                                        PlWork* u = pl_work(0);
                                        const PlWork* t = pl_work(1);
                                        for (int i = 0; i < 3; i++) u->lock_point[i] = t->obj.pos[i];
                                        u->lock_point[1] += rise;
                                        for (int i = 0; i < 4; i++) u->search_pos[i] = u->lock_point[i];
                                        u->lock_state = 3;
                                    }});
}

// ---- mouth gun --------------------------------------------------------------------------------

// The melee command with the target ahead: the upper body mirrors the legs,
// the shot 10 frames into the aim (the sub block's one round: flash 93,
// shell 30, voice 1, sound 12, light 0), the head back to the unit core 40
// frames after it; the next shot finds the block empty and ends after 20.
TEST(Type12Mouth, TenFramesOfAimThenFortyOrTwentyWhenEmpty) {
    Type12Run r(60.0f);
    r.d.config.script = "300 1 triangle\n";
    r.d.presses.push_back({[](const PlWork* u) { return (u->act_flags & 3) == 0 && u->weapon[1].rounds == 0; },
                          kPadMelee});
    r.d.run(480, [](u32) { upkeep(); });
    const std::vector<u32> shots = updates_of(r, "pl12 mouth slot 0");
    ASSERT_EQ(shots.size(), 2u);
    u32 begin = 0;
    for (const u32 shot : shots) {
        const Rec* init = r.first([](const Rec& x) { return up_in(x, 48, 0, 1); }, begin);
        ASSERT_NE(init, nullptr);
        EXPECT_EQ(init->face, -1);
        EXPECT_EQ(shot, init->update + 10);
        const Rec* end = r.first([](const Rec& x) { return x.mode_u != 48; }, shot);
        ASSERT_NE(end, nullptr);
        const bool full = shot == shots[0];
        EXPECT_EQ(end->update, shot + (full ? 41 : 21)) << shot;
        EXPECT_EQ(end->face, 0);
        EXPECT_EQ(r.at(end->update - 1)->face, -1);
        // The upper body plays the lower body's motion at its frame.
        for (u32 n = init->update; n < end->update; n++) {
            const Rec* x = r.at(n);
            EXPECT_EQ(x->mot_u, x->mot_l) << n;
            EXPECT_EQ(x->key_u, x->key_l) << n;
        }
        begin = end->update;
    }
    EXPECT_EQ(calls_in(r.d.trace, shots[0], {"pl12 mouth", "light3"}),
              (std::vector<std::string>{"light3 row 0 slot 0",
                                        "pl12 mouth slot 0 flash 93 shell 30 voice 1 sound 12 light 0 head " +
                                            std::to_string(r.at(shots[0])->head_x) + " " +
                                            std::to_string(r.at(shots[0])->head_y)}));
    EXPECT_EQ(calls_in(r.d.trace, shots[1], {"pl12 mouth", "light3"}),
              std::vector<std::string>{"pl12 mouth slot 0 empty"});
    EXPECT_EQ(r.at(shots[0])->sub_rounds, 0);
    if (!harness_compare_trace(r.d.trace, "type12_mouth", "unit/types/type12")) GTEST_SKIP() << "trace baseline written";
}

// The head's limits: straight behind the head stops at yaw ±0x4000 and the
// chest at ±0x2400 (row 0), the boost shot's row 1 turns the head only
// ±0x2000; high above, row 0 stops the pitch at -0x1800 and row 1 lets it
// reach toward -0x4200.
struct HeadCase {
    u8 action;        // 0 the mouth shot, 3 the boost mouth shot
    bool above;       // the target high above, else straight behind
    s32 yaw_limit;    // |head_y| at the shot (0: not checked)
    s32 pitch_at;     // head_x at the shot (0: below -0x1800 by more than 0x1000, 1: not checked)
};
class Type12Head : public ::testing::TestWithParam<HeadCase> {};
TEST_P(Type12Head, HeldAtTheRowsLimits) {
    const HeadCase c = GetParam();
    Type12Run r(c.above ? 20.0f : 60.0f, c.above ? 0 : 0x8000);
    r.d.lock = false;
    aim_at_dummy(r, 360, c.above ? 400.0f : 0.0f);
    r.d.run(360, [c](u32 n) {
        if (n == 303) enter_upper(pl_work(0), 48, c.action);
    });
    const std::vector<u32> shots = updates_of(r, "pl12 mouth slot 0 flash");
    ASSERT_EQ(shots.size(), 1u);
    const Rec* shot = r.at(shots[0]);
    if (c.action == 3) { EXPECT_EQ(shot->mot_u, 7); }
    if (c.yaw_limit) {
        EXPECT_EQ(std::abs(shot->head_y), c.yaw_limit);
        if (c.action == 0) { EXPECT_EQ(std::abs(shot->chest_yaw), 0x2400); }
    }
    if (c.pitch_at > 0) {
    } else if (c.pitch_at) {
        EXPECT_EQ(shot->head_x, c.pitch_at);
    } else { EXPECT_LT(shot->head_x, -0x1800 - 0x1000); EXPECT_GE(shot->head_x, -0x4200); }
    // The head and chest keep their angles through the after-shot count.
    const Rec* last = r.at(shots[0] + 30);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->head_y, shot->head_y);
    EXPECT_EQ(last->chest_yaw, shot->chest_yaw);
}
INSTANTIATE_TEST_SUITE_P(Type12, Type12Head,
                         ::testing::Values(HeadCase{0, false, 0x4000, 1}, HeadCase{3, false, 0x2000, 1},
                                           HeadCase{0, true, 0, -0x1800}, HeadCase{3, true, 0, 0}));

// The target behind: the whole body turns (at most 5 frames), aims 10 and
// shoots, then ends with footwork after 40.
TEST(Type12Mouth, BehindTheUnitTurnsFirst) {
    Type12Run r(60.0f, 0x8000);
    r.d.lock = false;
    aim_at_dummy(r, 400, 0.0f);
    r.d.config.script = "300 1 triangle\n";
    r.d.run(400);
    const Rec* turn = r.first([](const Rec& x) { return in(x, 48, 1, 1); });
    ASSERT_NE(turn, nullptr);
    const Rec* aim = r.first([](const Rec& x) { return in(x, 48, 1, 2); });
    ASSERT_NE(aim, nullptr);
    EXPECT_LE(aim->update - turn->update, 5u);
    const std::vector<u32> shots = updates_of(r, "pl12 mouth slot 0 flash");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0], aim->update + 10);
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, shots[0]);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->update, shots[0] + 41);
    EXPECT_EQ(end->blend_l, 10);
    EXPECT_EQ(end->face, 0);
}

// ---- beam volleys -----------------------------------------------------------------------------

// A volley needs five rounds: with them the five beams of the hand (rows
// 18 + 5h + i, flashes 81 + 5h + i) and light h + 1; with fewer the click,
// nothing fired and the rounds kept.
TEST(Type12Beam, FiveBeamsOnlyWithFiveRounds) {
    for (const s16 rounds : {s16(30), s16(5), s16(4)}) {
        Type12Run r(60.0f);
        r.d.config.script = "300 1 square\n";
        r.d.run(400, [rounds](u32 n) {
            hold_lock();
            if (n == 299) pl_work(0)->weapon[0].rounds = rounds;
        });
        const std::vector<u32> volley = updates_of(r, "pl12 volley slot 0");
        ASSERT_EQ(volley.size(), 1u) << rounds;
        const Rec* v = r.at(volley[0]);
        const s32 h = v->hand;
        EXPECT_TRUE(up_in(*r.at(volley[0] - 1), 49, 0, 2)) << rounds;
        if (rounds >= 5) {
            std::vector<std::string> want;
            for (s32 i = 0; i < 5; i++)
                want.push_back("pl12 beam slot 0 hand " + std::to_string(h) + " flash " + std::to_string(81 + 5 * h + i) +
                               " shell " + std::to_string(18 + 5 * h + i));
            want.push_back("light3 row " + std::to_string(h + 1) + " slot 0");
            want.push_back("pl12 volley slot 0 hand " + std::to_string(h) + " fired 5 light " + std::to_string(h + 1));
            EXPECT_EQ(calls_in(r.d.trace, volley[0], {"pl12 beam", "light3", "pl12 volley"}), want);
            EXPECT_EQ(v->rounds, rounds - 5);
            EXPECT_EQ(v->grp_u, 3);
            EXPECT_EQ(v->mot_u, 4 + h);
        } else {
            EXPECT_EQ(calls_in(r.d.trace, volley[0], {"pl12 beam", "light3", "pl12 volley"}),
                      std::vector<std::string>{"pl12 volley slot 0 hand " + std::to_string(h) + " empty rounds 4"});
            EXPECT_EQ(v->rounds, 4);
            EXPECT_NE(v->mode_u, 49);
        }
        if (rounds == 30 && !harness_compare_trace(r.d.trace, "type12_volley", "unit/types/type12"))
            GTEST_SKIP() << "trace baseline written";
    }
}

// A full block without refill gives six volleys; the seventh clicks.
TEST(Type12Beam, SixVolleysFromThirty) {
    Type12Run r(60.0f);
    duel::Press again{[](const PlWork* u) { return u->mode_u != 49; }, kPadShot};
    again.once = false;
    r.d.presses.push_back(again);
    r.d.run(950, [](u32 n) {
        hold_lock();
        if (n == 299) pl_work(0)->weapon[0].kind = kWeaponNoRefill;
    });
    const std::vector<std::string> lines = r.d.lines("pl12 volley slot 0");
    ASSERT_GE(lines.size(), 7u);
    for (std::size_t i = 0; i < 7; i++)
        EXPECT_EQ(lines[i].find("empty") != std::string::npos, i == 6) << lines[i];
}

// The hand on the target's side fires; with it away the other one fires
// across; with both away nothing starts.
struct HandCase {
    s32 side;
    u8 mask;
    s32 hand;
};
class Type12Hand : public ::testing::TestWithParam<HandCase> {};
TEST_P(Type12Hand, BySideAndAcross) {
    const HandCase c = GetParam();
    Type12Run r(60.0f, c.side);
    r.d.config.script = "300 1 square\n";
    r.d.run(360, [c](u32 n) {
        hold_lock();
        if (n == 299) type_area_of<Pl12Area>(pl_work(0))->hand_mask = c.mask;
    });
    const std::vector<std::string> chosen = r.d.lines("pl12 hand slot 0");
    if (c.hand < 0) {
        EXPECT_TRUE(chosen.empty());
        EXPECT_TRUE(r.d.lines("pl12 beam").empty());
        EXPECT_EQ(r.recs.back().lock, 6);
        return;
    }
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_NE(chosen[0].find("hand " + std::to_string(c.hand) + " mask"), std::string::npos) << chosen[0];
    EXPECT_EQ(r.d.lines("pl12 beam slot 0 hand " + std::to_string(c.hand)).size(), 5u);
}
INSTANTIATE_TEST_SUITE_P(Type12, Type12Hand,
                         ::testing::Values(HandCase{0x1000, 3, 0}, HandCase{-0x1000, 3, 1}, HandCase{0x1000, 2, 1},
                                           HandCase{-0x1000, 1, 0}, HandCase{0x1000, 0, -1}));

// ---- hand launch ------------------------------------------------------------------------------

// Updates after the launch within which a launched pod has flown its
// attack and docked again.
constexpr u32 kPodRun = 700;

// The route from the held directions: left 1, else right 3, else up 0, else
// 2; the hand leaves at the end of its motion (bit cleared, byte 0x10 |
// route), its models vanish in that update, the object takes the byte in the
// same update and brings the hand home after its flight.
struct RouteCase {
    const char* held;
    u8 route;
};
class Type12Launch : public ::testing::TestWithParam<RouteCase> {};
TEST_P(Type12Launch, RouteByTheHeldDirections) {
    const RouteCase c = GetParam();
    Type12Run r(60.0f);
    r.d.config.script = std::string(c.held[0] ? "296-330 1 " + std::string(c.held) + "\n" : "") + "300 1 r1\n";
    r.d.run(300 + kPodRun, [](u32) { hold_lock(); });
    const std::vector<std::string> launch = r.d.lines("pl12 launch slot 0");
    ASSERT_EQ(launch.size(), 1u);
    const std::vector<u32> left = updates_of(r, "pl12 launched slot 0");
    ASSERT_EQ(left.size(), 1u);
    const Rec* x = r.at(left[0]);
    const s32 h = x->launch0 ? 0 : 1;
    EXPECT_EQ(launch[0].substr(launch[0].find("pl12")),
              "pl12 launch slot 0 hand " + std::to_string(h) + " route " + std::to_string(c.route));
    EXPECT_EQ(h ? x->launch1 : x->launch0, 0x10 | c.route);
    EXPECT_EQ(x->mask, 3 & ~(1 << h));
    EXPECT_EQ(x->parts & pl12::kHandParts[h], 0u);
    EXPECT_EQ(x->parts & pl12::kHandParts[1 - h], pl12::kHandParts[1 - h]);
    EXPECT_EQ(x->lock, 0);
    EXPECT_EQ(calls_in(r.d.trace, left[0], {"pod slot"}),
              std::vector<std::string>{"pod slot 0 pod " + std::to_string(h) + " out route " +
                                       std::to_string(c.route)});
    const std::vector<u32> home = updates_of(r, "pod slot 0 pod " + std::to_string(h) + " docked");
    ASSERT_EQ(home.size(), 1u);
    EXPECT_GT(home[0], left[0]);
    EXPECT_EQ(r.at(home[0])->mask, 3);
    EXPECT_EQ(r.at(home[0])->launch0 | r.at(home[0])->launch1, 0);
    EXPECT_EQ(r.recs.back().parts & kHands, kHands);
}
INSTANTIATE_TEST_SUITE_P(Type12, Type12Launch,
                         ::testing::Values(RouteCase{"left", 1}, RouteCase{"right", 3}, RouteCase{"up", 0},
                                           RouteCase{"", 2}, RouteCase{"down", 2}, RouteCase{"left+right", 1},
                                           RouteCase{"right+up", 3}));

// Both hands away: attack_lock 6 from the second launch's update, a main
// press starts nothing while the mouth gun still fires. A restart while they
// fly keeps both bits clear (the hands are not drawn twice nor fired from);
// each hand's bit comes back only as it comes home.
TEST(Type12Launch, BothAwayLockTheWeaponsAndARestartKeepsThemAway) {
    Type12Run r(60.0f);
    constexpr u32 kRestart = 425;
    r.d.config.script = "300 1 r1\n350 1 r1\n400 1 square\n402 1 triangle\n";
    r.d.config.calls.push_back({kRestart, HarnessPoint::kUpdateStart, [] {
                                    PlWork* u = pl_work(0);
                                    u->obj.phase = PHASE_MAIN;
                                    u->obj.step = PLMV_INIT;
                                    u->entry_state = -1;
                                    u->entry_done = 0;
                                }});
    r.d.run(350 + kPodRun, [](u32) { upkeep(); });
    const std::vector<u32> left = updates_of(r, "pl12 launched slot 0");
    ASSERT_EQ(left.size(), 2u);
    ASSERT_LT(left[1], 400u);
    EXPECT_EQ(r.at(left[1])->mask, 0);
    EXPECT_EQ(r.at(left[1])->lock, 6);
    EXPECT_EQ(r.at(left[1])->parts & kHands, 0u);
    EXPECT_EQ(r.at(left[0])->lock, 0);
    EXPECT_EQ(r.first([](const Rec& x) { return x.mode_u == 49 || x.mode_l == 49; }), nullptr);
    EXPECT_EQ(updates_of(r, "pl12 mouth slot 0 flash").size(), 1u);
    // The restart's set-up runs Init with both hands in flight.
    const std::vector<std::string> init = r.d.lines("pl12 init slot 0");
    ASSERT_FALSE(init.empty());
    EXPECT_NE(init.back().find("mask 0 launch 18 18"), std::string::npos) << init.back();
    const std::vector<u32> home = updates_of(r, "docked mask");
    ASSERT_EQ(home.size(), 2u);
    for (const Rec& x : r.recs) {
        if (x.update < left[1] || x.update >= home[0]) continue;
        EXPECT_EQ(x.mask, 0) << x.update;
        EXPECT_EQ(x.lock, 6) << x.update;
        // (The restart's start-up shows every part until the unit moves again.)
        if (x.update < kRestart) { EXPECT_EQ(x.parts & kHands, 0u) << x.update; }
    }
    EXPECT_EQ(r.at(home[0] - 1)->parts & kHands, 0u);
    EXPECT_GT(home[0], kRestart);
    EXPECT_LT(home[0], home[1]);
    // The hand comes home after the units moved: the lock lifts in the next update.
    EXPECT_EQ(r.at(home[0] + 1)->lock, 0);
    EXPECT_EQ(r.at(home[0] + 1)->parts & kHands, pl12::kHandParts[0]);
    EXPECT_EQ(r.recs.back().mask, 3);
    if (!harness_compare_trace(r.d.trace, "type12_launch", "unit/types/type12")) GTEST_SKIP() << "trace baseline written";
}

// ---- the other families -----------------------------------------------------------------------

// Each remaining family entered as attack selection enters it (in the air
// after a lift where `air`): its shot or launch from its own motions, and its
// end within the run.
struct FamilyCase {
    s8 mode;
    u8 action;
    bool upper, air;
    const char* fires;   // the line of its shot or launch
    s16 motion;          // the group-3 base the upper body plays at the shot (-1 not checked)
};
class Type12Family : public ::testing::TestWithParam<FamilyCase> {};
TEST_P(Type12Family, FiresFromItsMotionsAndEnds) {
    const FamilyCase c = GetParam();
    Type12Run r(60.0f);
    r.d.run(460, [c](u32 n) {
        upkeep();
        PlWork* u = pl_work(0);
        if (c.air && n == 300) {
            duel::aloft(u, 30.0f);
        }
        if (n != 302) return;
        if (c.upper) enter_upper(u, c.mode, c.action);
        else duel::enter_family(u, c.mode, c.action, c.air ? 7 : 0, 0x12);
    });
    const std::vector<u32> at = updates_of(r, c.fires);
    ASSERT_EQ(at.size(), 1u) << c.fires;
    const Rec* x = r.at(at[0]);
    if (c.motion >= 0) {
        EXPECT_EQ(x->grp_u, 3);
        EXPECT_EQ(x->mot_u - x->hand, c.motion);
    }
    if (c.mode == 50) {   // the boost launch's own motion
        const std::vector<u32> start = updates_of(r, "pl12 launch slot 0 hand 0");
        ASSERT_EQ(start.size(), 1u);
        EXPECT_EQ(r.at(start[0])->mot_u, pl12::kBoostLaunch);
    }
    const Rec* end = r.first([c](const Rec& y) { return c.upper ? y.mode_u != c.mode : y.mode_l != c.mode; }, at[0]);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->face, 0);
}
INSTANTIATE_TEST_SUITE_P(
    Type12, Type12Family,
    ::testing::Values(FamilyCase{49, 1, false, false, "pl12 volley slot 0 hand 0 fired 5", pl12::kVolleyAfter},
                      FamilyCase{49, 2, false, true, "pl12 volley slot 0 hand 0 fired 5", pl12::kVolleyAfter},
                      FamilyCase{49, 3, true, true, "pl12 volley slot 0 hand 0 fired 5", pl12::kBoostAfter},
                      FamilyCase{50, 1, true, true, "pl12 launched slot 0 hand 0", -1},
                      FamilyCase{48, 2, false, true, "pl12 mouth slot 0 flash", -1}));

// ---- tables -----------------------------------------------------------------------------------

TEST(Type12Tables, AttackEntriesByRowAndColumn) {
    for (int row = 0; row < 14; row++)
        for (int col = 0; col < 5; col++) {
            const PlAtckEntry& n = Pl12_Atck_Norm_Dat.entry[row][col];
            const PlAtckEntry& m = Pl12_Atck_Mshl_Dat.entry[row][col];
            const PlAtckEntry& s = Pl12_Atck_Sshl_Dat.entry[row][col];
            EXPECT_EQ(s.act, -1);
            EXPECT_EQ(s.flags, 1);
            EXPECT_EQ(s.mode_u, 50);
            EXPECT_EQ(s.action_u, row == 7 ? 1 : 0);
            EXPECT_EQ(s.mode_l, -1);
            for (const PlAtckEntry* e : {&n, &m}) {
                const s8 mode = e == &n ? 48 : 49;
                if (col != 3) {
                    EXPECT_EQ(e->act, -1);
                    EXPECT_EQ(e->flags, 1);
                    EXPECT_EQ(e->mode_u, mode);
                    EXPECT_EQ(e->action_u, row == 7 ? 3 : 0);
                    EXPECT_EQ(e->mode_l, -1);
                } else {
                    const bool air = row == 3 || row == 7 || (mode == 49 && row == 13);
                    EXPECT_EQ(e->act, air ? 7 : 0) << row;
                    EXPECT_EQ(e->flags, 3);
                    EXPECT_EQ(e->mode_u, -2);
                    EXPECT_EQ(e->mode_l, mode);
                    EXPECT_EQ(e->action_l, air ? 2 : 1) << row;
                }
            }
        }
    EXPECT_EQ(Pl12U_jmp_tbl[0], &pl12U_atck_norm);
    EXPECT_EQ(Pl12U_jmp_tbl[1], &pl12U_atck_mshl);
    EXPECT_EQ(Pl12U_jmp_tbl[2], &pl12U_atck_sshl);
    EXPECT_EQ(Pl12U_jmp_tbl[3], &plnmU_footwork);
    EXPECT_EQ(Pl12L_jmp_tbl[0], &pl12L_atck_norm);
    EXPECT_EQ(Pl12L_jmp_tbl[1], &pl12L_atck_mshl);
    EXPECT_EQ(Pl12L_jmp_tbl[2], &plnmL_footwork);
    EXPECT_EQ(Pl12L_jmp_tbl[6], &platL_turn_norm);
    EXPECT_EQ(Pl12L_jmp_tbl[7], &platL_turn_jump);
}

}  // namespace
