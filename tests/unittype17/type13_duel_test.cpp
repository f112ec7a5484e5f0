// Type 0x13 in the duel: the set-up of each weapon kind; the machine gun's
// bursts from the upper body and the magazine's reload that flows into a
// shot; the melee families with the stow signals to the stowed-gun part and
// the blade's exchange; the gun drawn again by a shot.
#include <string>
#include <vector>

#include "tests/unittype/duel_fixture.h"
#include "unit/ground/pl13.h"
#include "unit/pl_act.h"
#include "unit/pl_work.h"

namespace {

using duel::calls_in;
using duel::hold_lock;
using duel::in;

struct Rec : duel::MotionRec {
    s8 stow, mag;
    s8 hand;
    u8 set, lit;
    s16 rounds, count;
    f32 speed;
    s8 air;
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    Rec r{};
    duel::motion_rec_of(r, n, u);
    const Pl13Area* a = type_area_of<Pl13Area>(u);
    r.stow = a->stow_state;
    r.mag = a->mag_in_hand;
    r.hand = u->weapon_in_hand;
    r.set = u->weapon_set;
    r.lit = u->glow_state;
    r.rounds = u->weapon[0].rounds;
    r.count = u->obj.timer[0];
    r.speed = u->obj.speed;
    r.air = u->air_state;
    return r;
}

struct Type13Run : duel::RecRun<Rec> {
    Type13Run(u8 kind, f32 distance, s32 side = 0) : RecRun(0x13, distance, side, rec_of) {
        d.config.units[0].variant = kind;
    }
    std::vector<u32> updates_of(const std::string& what) const {
        std::vector<u32> out;
        for (const Rec& x : recs)
            for (const std::string& l : harness_update_block(d.trace, x.update))
                if (l.find(what) != std::string::npos) {
                    out.push_back(x.update);
                    break;
                }
        return out;
    }
};
bool up_in(const Rec& r, s8 mode, u8 action, u8 phase) {
    return r.mode_u == mode && r.act_u == action && r.phase_u == phase;
}

// ---- set-up ------------------------------------------------------------------------------------

// Every kind: two flames, the shield part, the blade shell, the stowed-gun
// part; only the machine gun has the two magazine parts.
TEST(Type13SetUp, PartsByWeaponKind) {
    for (u8 kind = 0; kind < 5; kind++) {
        Type13Run r(kind, 60.0f);
        r.d.run(300);
        const auto lines = r.d.lines("Set0cSet slot 0");
        EXPECT_EQ(lines.size(), kind == pl13::kMachine ? 2u : 0u) << int(kind);
        EXPECT_EQ(r.d.lines("Set0bSet slot 0").size(), 1u) << int(kind);
        EXPECT_EQ(r.d.lines("Set05Set slot 0 variant 5").size(), 1u) << int(kind);
        EXPECT_EQ(r.d.lines("Shl00Set slot 0 kind 14").size(), 1u) << int(kind);
        EXPECT_EQ(r.recs.back().hand, 1) << int(kind);
    }
}

// ---- machine gun -------------------------------------------------------------------------------

struct BurstCase {
    const char* script;
    u32 rounds;
};
class Type13Machine : public ::testing::TestWithParam<BurstCase> {};
// From the upper body (target ahead): the first round when the aim motion
// ends (flash 96, shell 142, shake 12, light 2, the voice), the others 6
// frames apart; a tap gives two, the button held five.
TEST_P(Type13Machine, RoundsSixApart) {
    const BurstCase c = GetParam();
    Type13Run r(pl13::kMachine, 60.0f);
    r.d.config.script = c.script;
    r.d.run(420, [](u32) { hold_lock(); });
    const std::vector<u32> rounds = r.updates_of("pl13 mg slot 0 flash");
    ASSERT_EQ(rounds.size(), c.rounds);
    for (std::size_t i = 1; i < rounds.size(); i++) EXPECT_EQ(rounds[i] - rounds[i - 1], 6u);
    EXPECT_EQ(r.at(rounds[0])->mode_u, 49);
    EXPECT_EQ(r.recs.front().rounds - r.recs.back().rounds, s32(c.rounds));
    EXPECT_EQ(calls_in(r.d.trace, rounds[0], {"pi_voice_set", "VibReq", "light3", "pl13 mg"}),
              (std::vector<std::string>{"pi_voice_set slot 0 event 0", "VibReq player 0 pattern 12",
                                        "light3 row 2 slot 0",
                                        "pl13 mg slot 0 flash 96 shell 142 light 2 rounds 59"}));
    EXPECT_EQ(calls_in(r.d.trace, rounds[1], {"pi_voice_set"}).size(), 0u);
    EXPECT_NE(r.recs.back().mode_u, 49);
    if (c.rounds == 5 && !harness_compare_trace(r.d.trace, "type13_machine", "unittype17"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Type13, Type13Machine,
                         ::testing::Values(BurstCase{"300 1 square\n", 2}, BurstCase{"300-420 1 square\n", 5}));

// An empty magazine turns the shot request into the reload: refilled to 60
// in its first update, the magazine in the hand from upper frame 7 to 25; a
// request during it flows into a shot when the reload motion ends.
TEST(Type13Machine, EmptyMagazineReloadsThenShoots) {
    Type13Run r(pl13::kMachine, 60.0f);
    r.d.config.script = "300 1 square\n320 1 square\n";
    r.d.run(420, [](u32 n) {
        hold_lock();
        if (n == 299) pl_work(0)->weapon[0].rounds = 0;
    });
    const Rec* reload = r.first([](const Rec& x) { return in(x, 49, 4, 1); });
    ASSERT_NE(reload, nullptr);
    EXPECT_EQ(reload->rounds, 60);
    EXPECT_EQ(r.at(reload->update - 1)->rounds, 0);
    EXPECT_EQ(reload->grp_u, MOT_SHOT);
    EXPECT_EQ(reload->mot_u, 8);
    for (const Rec& x : r.recs) {
        if (!in(x, 49, 4, 1)) continue;
        EXPECT_EQ(x.mag, (x.key_u >= 7.0f && x.key_u < 25.0f) ? 1 : 0) << x.update << " key " << x.key_u;
    }
    const std::vector<u32> rounds = r.updates_of("pl13 mg slot 0 flash");
    ASSERT_GE(rounds.size(), 2u);
    const Rec* after = r.first([](const Rec& x) { return x.mode_l != 49 || x.act_l != 4; }, reload->update);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->mode_u == 49 || in(*after, 49, 1, 0) || in(*after, 49, 1, 1)) << after->update;
    EXPECT_GT(rounds[0], after->update - 1);
    EXPECT_EQ(r.at(rounds[0])->rounds, 59);
    if (!harness_compare_trace(r.d.trace, "type13_reload", "unittype17")) GTEST_SKIP() << "trace baseline written";
}

// Without a request the reload (attack row 5 or an empty magazine) returns
// to footwork with the magazine put back.
TEST(Type13Machine, ReloadWithoutRequestEndsInFootwork) {
    Type13Run r(pl13::kMachine, 60.0f);
    r.d.config.script = "300 1 square\n";
    r.d.run(400, [](u32 n) {
        hold_lock();
        if (n == 299) pl_work(0)->weapon[0].rounds = 0;
    });
    EXPECT_EQ(r.updates_of("pl13 mg slot 0 flash").size(), 0u);
    const Rec& last = r.recs.back();
    EXPECT_NE(last.mode_l, 49);
    EXPECT_EQ(last.mag, 0);
    EXPECT_EQ(last.rounds, 60);
}

// ---- melee and the stow signals ----------------------------------------------------------------

// The combo started with the gun in hand and the target near: stow 1 at the
// start, no exchange motion, the blade out at lower frame 10 of the first
// hit (stow 0, the draw sound); a press in the window gives the second hit.
// A shot afterwards draws the gun again: stow 0x81, cleared by the part.
TEST(Type13Melee, ComboPutsTheGunAwayAtFrameTen) {
    Type13Run r(pl13::kMachine, 12.0f);
    r.d.config.script = "300 1 triangle\n316 1 triangle\n380 1 square\n";
    r.d.run(440, [](u32) { hold_lock(); });
    const Rec* start = r.first([](const Rec& x) { return x.mode_l == 48; });
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(in(*start, 48, 0, 3)) << int(start->phase_l);
    EXPECT_EQ(start->stow, 1);
    EXPECT_EQ(start->hand, 1);
    EXPECT_EQ(start->mot_l, 2);
    const Rec* out = r.first([](const Rec& x) { return x.hand == 0; }, start->update);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->stow, 0);
    EXPECT_EQ(out->set, 1);
    EXPECT_EQ(out->lit, 1);
    EXPECT_GE(out->key_l, 10.0f);
    EXPECT_LT(r.at(out->update - 1)->key_l, 10.0f);
    EXPECT_EQ(calls_in(r.d.trace, out->update, {"pl13 draw sound"}),
              std::vector<std::string>{"pl13 draw sound slot 0 sound 2"});
    const Rec* second = r.first([](const Rec& x) { return in(x, 48, 0, 4); });
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->mot_l, 3);
    // The draw: the signal 0x81 at its start, the gun in hand at upper frame 4.
    const Rec* draw = r.first([](const Rec& x) { return up_in(x, 49, 0, 4); });
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(r.d.lines("set0b slot 0 pose 2").size() >= 1u, true);
    const Rec* back = r.first([](const Rec& x) { return x.hand == 1; }, draw->update);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->set, 0);
    EXPECT_EQ(back->lit, 0);
    EXPECT_EQ(back->stow, 0);
    EXPECT_EQ(r.updates_of("pl13 mg slot 0 flash").size(), 2u);
    if (!harness_compare_trace(r.d.trace, "type13_combo", "unittype17")) GTEST_SKIP() << "trace baseline written";
}

// The melee started with the gun in hand and no target plays the exchange
// alone: stow 1, the blade out at upper frame 4, then footwork.
TEST(Type13Melee, NoTargetOnlyExchanges) {
    Type13Run r(pl13::kRifle, 1500.0f);
    r.d.lock = false;
    r.d.config.script = "300 1 triangle\n";
    r.d.run(360);
    const Rec* x = r.first([](const Rec& x) { return in(x, 48, 0, 5); });
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->stow, 1);
    EXPECT_EQ(x->mot_l, 0);
    const Rec* out = r.first([](const Rec& y) { return y.hand == 0; }, x->update);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->stow, 0);
    EXPECT_EQ(out->lit, 1);
    EXPECT_NE(r.recs.back().mode_l, 48);
}
}  // namespace
