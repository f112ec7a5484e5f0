// Type 0x13 in the duel: the set-up of each weapon kind; the machine gun's
// bursts from the upper body and the magazine's reload that flows into a
// shot; the melee families with the stow signals to the stowed-gun part and
// the blade's exchange; the gun drawn again by a shot.
#include <cstdlib>
#include <string>
#include <vector>

#include "services/unit_loaders.h"
#include "services/unit_model.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "unit/unit_model_tbl.h"
#include "unit/ground/pl13.h"
#include "unit/pl_act.h"
#include "unit/pl_input.h"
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
    f32 speed, speed_y;
    s8 air;
    s32 chest_pitch;
    s8 tube;
    s16 sub_rounds;
    s16 act;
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
    r.speed_y = u->obj.vec[1];
    r.air = u->air_state;
    r.chest_pitch = u->chest_pitch;
    r.tube = a->rocket_tube;
    r.sub_rounds = u->weapon[1].rounds;
    r.act = s16(u->act);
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

// Every kind, the rocket launcher (4) included, runs with its own entries of
// the model tables: the body entry and the weapon entry of its variant, the
// weapon list naming the kind's two weapon parts (model parts 27 + 2 x kind
// and the next) of its variant.
TEST(Type13SetUp, EveryKindCarriesItsOwnWeaponModel) {
    for (u8 kind = 0; kind < 5; kind++) {
        Type13Run r(kind, 60.0f);
        struct Seen {
            u32 weapon_model = 0, weapon_entry = 0, list = 0;
            s16 slot = -1;
            u8 part[2] = {}, variant[2] = {};
        } seen;
        r.d.config.calls.push_back({300, HarnessPoint::kUpdateEnd, [&seen, kind] {
                                        const PlWork* u = pl_work(0);
                                        const MdlTblEntry& e = WeaponModelTbl[u->cfg.team][0x13][kind];
                                        seen.weapon_model = u->cfg.weapon_model;
                                        seen.weapon_entry = ee_addr(&e);
                                        seen.list = e.list;
                                        seen.slot = e.slot;
                                        for (int i = 0; i < 2; i++) {
                                            const ModelInfo* mi = ee_as<ModelInfo>(Pl_model_base2(0)[i]);
                                            seen.part[i] = mi->part_no;
                                            seen.variant[i] = mi->variant;
                                        }
                                    }});
        r.d.run(300);
        EXPECT_EQ(seen.weapon_model, seen.weapon_entry) << int(kind);
        EXPECT_EQ(seen.list, ee_addr(&Wp_model_top(0))) << int(kind);
        EXPECT_EQ(seen.slot, 0) << int(kind);
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(seen.part[i], 27 + 2 * kind + i) << int(kind);
            EXPECT_EQ(seen.variant[i], kind) << int(kind);
        }
        EXPECT_LT(seen.part[1], Cp_parts_num[0x13]);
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
    if (c.rounds == 5 && !harness_compare_trace(r.d.trace, "type13_machine", "unit/types/type13"))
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
    if (!harness_compare_trace(r.d.trace, "type13_reload", "unit/types/type13")) GTEST_SKIP() << "trace baseline written";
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
    r.d.golden_frames({318}, "unit/types/type13", "type13_combo");
    r.d.run(480, [](u32) { hold_lock(); });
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
    EXPECT_GE(r.d.lines("set0b slot 0 mode 0").size(), 1u);   // the raised part followed the stow byte
    // ... and rose once the unit had slid its mount out, while the gun went away.
    const auto raised = r.updates_of("set0b slot 0 raised");
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(r.at(raised[0])->stow, 1);
    const Rec* back = r.first([](const Rec& x) { return x.hand == 1; }, draw->update);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->set, 0);
    EXPECT_EQ(back->lit, 0);
    EXPECT_EQ(back->stow, 0);
    EXPECT_EQ(r.updates_of("pl13 mg slot 0 flash").size(), 2u);
    if (!harness_compare_trace(r.d.trace, "type13_combo", "unit/types/type13")) GTEST_SKIP() << "trace baseline written";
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

// ---- rifle and bazooka -------------------------------------------------------------------------

struct SingleCase {
    u8 kind;
    const char* line;   // the shot's own trace line
    std::vector<std::string> calls;
};
class Type13Single : public ::testing::TestWithParam<SingleCase> {};
// One round from the upper body when the aim ends, with the set's flash,
// shell, shake and light; the upper body lets go when the firing motion ends.
TEST_P(Type13Single, OneRoundWithTheSetsShell) {
    const SingleCase c = GetParam();
    Type13Run r(c.kind, 60.0f);
    r.d.config.script = "300 1 square\n";
    r.d.run(380, [](u32) { hold_lock(); });
    const std::vector<u32> shots = r.updates_of(c.line);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(r.at(shots[0])->mode_u, 49);
    EXPECT_EQ(r.at(shots[0])->mot_u, 5 + 0);
    EXPECT_EQ(calls_in(r.d.trace, shots[0], {"pi_voice_set", "VibReq", "light3"}), c.calls);
    EXPECT_EQ(r.recs.front().rounds - r.recs.back().rounds, 1);
    EXPECT_NE(r.recs.back().mode_u, 49);
    // A machine-gun family never runs for these kinds.
    EXPECT_EQ(r.updates_of("pl13 mg").size(), 0u);
}
INSTANTIATE_TEST_SUITE_P(
    Type13, Type13Single,
    ::testing::Values(SingleCase{pl13::kRifle, "pl13 rifle slot 0 flash 97 shell 137 light 1",
                                 {"pi_voice_set slot 0 event 0", "light3 row 1 slot 0"}},
                      SingleCase{pl13::kBazooka, "pl13 bazooka slot 0 flash 98 shell 5 light 3",
                                 {"pi_voice_set slot 0 event 0", "VibReq player 0 pattern 14", "light3 row 3 slot 0"}}));

// ---- cannon ------------------------------------------------------------------------------------

// The ground shot with the target above: the chest's elevation steps by at
// most 0x400 per update within +-0x2000 while aiming, the shell (flash 99,
// shell 61, shake 13, light 4), then the elevation decays by 0.8 per update
// (truncated); the legs walk again while the upper body recovers.
TEST(Type13Cannon, ElevationStepsThenDecays) {
    Type13Run r(pl13::kCannon, 60.0f);
    r.d.config.script = "300 1 square\n";
    r.d.golden_frames({330}, "unit/types/type13", "type13_cannon");
    r.d.run(400, [](u32) { hold_lock(30.0f); });
    const std::vector<u32> shots = r.updates_of("pl13 cannon slot 0 flash 99 shell 61 light 4");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(calls_in(r.d.trace, shots[0], {"VibReq", "light3"}),
              (std::vector<std::string>{"VibReq player 0 pattern 13", "light3 row 4 slot 0"}));
    bool moved = false;
    for (const Rec& x : r.recs) {
        const Rec* prev = r.at(x.update - 1);
        EXPECT_LE(std::abs(x.chest_pitch), 0x2000);
        if (!prev || x.update > shots[0]) continue;
        EXPECT_LE(std::abs(x.chest_pitch - prev->chest_pitch), 0x400) << x.update;
        moved = moved || x.chest_pitch != 0;
    }
    EXPECT_TRUE(moved);
    const Rec* shot = r.at(shots[0]);
    EXPECT_NE(shot->chest_pitch, 0);
    for (u32 n = shots[0] + 1; n < shots[0] + 5; n++) {
        const Rec* x = r.at(n);
        if (!in(*x, 49, 0, 3)) break;
        EXPECT_EQ(x->chest_pitch, s32(f32(r.at(n - 1)->chest_pitch) * 0.8f)) << n;
    }
    const Rec* legs = r.first([](const Rec& x) { return x.mode_l != 49; }, shots[0]);
    ASSERT_NE(legs, nullptr);
    EXPECT_EQ(legs->mode_u, 49);
    EXPECT_EQ(legs->mot_u, 5);
    if (!harness_compare_trace(r.d.trace, "type13_cannon", "unit/types/type13")) GTEST_SKIP() << "trace baseline written";
}

// The dummy held with its feet level with the unit's head (node 11), so that
// the body the cannon aims at stands high above the barrel.
void raise_dummy_to_head() {
    const PlWork* u = pl_work(0);
    PlWork* d = pl_work(1);
    d->obj.pos[1] = d->obj.old_pos[1] = u->parts_mtx[11][3][1];
    d->obj.vec[1] = 0.0f;
}

// A target high above: the elevation settles where the shell's need is met,
// always within +-0x2000 and by at most 0x400 per update. A barrel standing
// vertical (the upper body's matrix turned up a quarter) has no horizontal
// part: the step is still a number, the full 0x400 toward the need.
TEST(Type13Cannon, HighTargetAndVerticalBarrel) {
    Type13Run r(pl13::kCannon, 4.0f);
    r.d.config.script = "300 1 square\n";
    s32 before = 0, after = 0;
    r.d.each_end = [&r, &before, &after](u32 n) {
        r.recs.push_back(rec_of(n));
        if (n != 339) return;
        PlWork* u = pl_work(0);
        f32(&m)[4][4] = u->parts_mtx[1];
        const f32 up[4][4] = {{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {m[3][0], m[3][1], m[3][2], 1}};
        for (int i = 0; i < 4; i++)
            for (int k = 0; k < 4; k++) m[i][k] = up[i][k];
        u->chest_pitch = 0;
        before = u->chest_pitch;
        after = pl13::pl13_cannon_angle(u);
    };
    r.d.run(340, [](u32) {
        raise_dummy_to_head();
        hold_lock();
    });
    const std::vector<u32> shots = r.updates_of("pl13 cannon slot 0 flash");
    ASSERT_EQ(shots.size(), 1u);
    for (const Rec& x : r.recs) {
        EXPECT_LE(std::abs(x.chest_pitch), 0x2000) << x.update;
        const Rec* p = r.at(x.update - 1);
        if (p && x.update <= shots[0]) { EXPECT_LE(std::abs(x.chest_pitch - p->chest_pitch), 0x400) << x.update; }
    }
    EXPECT_LT(r.at(shots[0])->chest_pitch, -0x1000);
    EXPECT_EQ(std::abs(after - before), 0x400);
}

// The stance: the gun drawn by the stance begin, the cannon shot from it
// (mode 51) and back to the held stance (act 11, legs 0/16).
TEST(Type13Cannon, StanceShotReturnsToTheStance) {
    Type13Run r(pl13::kCannon, 60.0f);
    r.d.lock = false;
    r.d.config.script = "300-540 1 circle\n430 1 square\n";
    r.d.run(540, [](u32) {
        hold_lock(10.0f);
        pl_work(0)->cfg.main_sel = pl_work(0)->cfg.sub_sel = 1;
    });
    const Rec* nicely = r.first([](const Rec& x) { return x.mode_l == 51; });
    ASSERT_NE(nicely, nullptr);
    const std::vector<u32> shots = r.updates_of("pl13 cannon slot 0 flash");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(r.at(shots[0])->mot_l, 6);
    const Rec* back = r.first([](const Rec& x) { return x.mode_l != 51; }, shots[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->act, 11);
    EXPECT_EQ(back->grp_l, 0);
    EXPECT_EQ(back->mot_l, 16);
}

// ---- rocket launcher ---------------------------------------------------------------------------

// Pairs of rockets by tube (flash 100 + tube, missile 48 + tube, light 5),
// the tube going on across shots and wrapping from 5 to 0; the launcher's
// six rounds give three pairs.
TEST(Type13Rocket, PairsByTubeWrapping) {
    Type13Run r(pl13::kRocket, 60.0f);
    // A new request in every update of the firing motions' request window.
    r.d.config.script = "300 1 square\n";
    r.d.presses.push_back({[](const PlWork* u) { return u->mode_l == 49 && u->act_l.phase == 3; }, kPadShot, false});
    r.d.run(460, [](u32 n) {
        hold_lock();
        if (n == 299) type_area_of<Pl13Area>(pl_work(0))->rocket_tube = 4;
    });
    const std::vector<std::string> rockets = r.d.lines("pl13 rocket slot 0 tube");
    ASSERT_EQ(rockets.size(), 6u);
    const int tubes[6] = {4, 5, 0, 1, 2, 3};
    for (int i = 0; i < 6; i++) {
        const std::string want = "pl13 rocket slot 0 tube " + std::to_string(tubes[i]) + " flash " +
                                 std::to_string(100 + tubes[i]) + " shell " + std::to_string(48 + tubes[i]) +
                                 " light 5";
        EXPECT_NE(rockets[i].find(want), std::string::npos) << rockets[i];
    }
    EXPECT_EQ(r.recs.back().tube, 4);
    EXPECT_EQ(r.recs.back().rounds, 0);
    if (!harness_compare_trace(r.d.trace, "type13_rocket", "unit/types/type13")) GTEST_SKIP() << "trace baseline written";
}

// ---- sub weapon --------------------------------------------------------------------------------

// One request: one round 13 updates after the update of the request (ten
// and four frames counted from it); the button held: six rounds 4 apart.
// Standing, the upper body plays pose 16 ten frames ahead of the legs.
TEST(Type13Vulcan, FirstRoundAfterFourteenThenSixHeld) {
    for (const bool held : {false, true}) {
        Type13Run r(pl13::kMachine, 60.0f);
        r.d.config.script = held ? "300-400 1 r1\n" : "300 1 r1\n";
        r.d.run(380, [](u32) { hold_lock(); });
        const Rec* start = r.first([](const Rec& x) { return x.mode_u == 50; });
        ASSERT_NE(start, nullptr);
        const std::vector<u32> rounds = r.updates_of("pl13 vulcan slot 0 flash 95 shell 144");
        ASSERT_EQ(rounds.size(), held ? 6u : 1u);
        EXPECT_EQ(rounds[0], start->update + 13);
        for (std::size_t i = 1; i < rounds.size(); i++) EXPECT_EQ(rounds[i] - rounds[i - 1], 4u);
        EXPECT_EQ(r.recs.front().sub_rounds - r.recs.back().sub_rounds, s32(rounds.size()));
        const Rec* pose = r.at(rounds[0] - 1);
        EXPECT_EQ(pose->grp_u, 3);
        EXPECT_EQ(pose->mot_u, 16);
        EXPECT_EQ(pose->mot_l, 0);
        EXPECT_NE(r.recs.back().mode_u, 50);
        if (held && !harness_compare_trace(r.d.trace, "type13_vulcan", "unit/types/type13"))
            GTEST_SKIP() << "trace baseline written";
    }
}
}  // namespace
