// Type 0x00 in the duel on stage 0: the standing combo's windows, branches
// and speeds; the leap's launch; the rifle, the bazooka and the head vulcan;
// the hammer's throw, its spin and the throw without a hammer object; the
// hooks' clean-up after a cut-off. The combo and the hammer throw go into
// golden traces.
#include <string>

#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl00.h"
#include "platform/pad.h"
#include "unit/pl_act.h"

namespace {

using duel::Duel;
using duel::Snap;

constexpr u16 kPadMeleeBtn = kPadMelee;

bool melee(const Snap& s, u8 action, u8 phase) { return s.mode_l == 48 && s.act_l == action && s.phase_l == phase; }
s8 hammer_cmd(const PlWork* u) { return type_area_of<Pl00Private>(const_cast<PlWork*>(u))->hammer_cmd; }

// The blade in the hand from the first recorded update.
void blade_in_hand(PlWork* u) {
    u->weapon_in_hand = 0;
    u->weapon_set = 1;
    u->glow_state = 1;
    u->part_bits &= ~kPl00GunBit;
}

// ---- standing combo ---------------------------------------------------------------------------

struct ComboCase {
    const char* name;
    f32 press1;   // upper frame of hit 1 at which melee is pressed (moved there in that update)
    bool second;  // hit 2 follows
    bool third;   // a press in hit 2's window: hit 3 follows
};
class StandingCombo : public ::testing::TestWithParam<ComboCase> {};

TEST_P(StandingCombo, WindowsBranchesAndSpeeds) {
    const ComboCase c = GetParam();
    Duel d(0x00, 0, 10.0f);
    d.config.script = "300 1 triangle\n";
    bool pressed1 = false, pressed2 = false;
    d.run(460, [&](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord) blade_in_hand(u);
        if (u->mode_l != 48 || u->act_l.action != 0) return;
        if (!pressed1 && u->act_l.phase == 4 && u->mot_u.key_time >= std::floor(c.press1)) {
            u->mot_u.key_time = c.press1;
            u->pad.press |= kPadMeleeBtn;
            pressed1 = true;
        }
        if (c.third && !pressed2 && u->act_l.phase == 5 && u->mot_u.key_time >= 20.0f) {
            u->pad.press |= kPadMeleeBtn;
            pressed2 = true;
        }
    });
    // Within reach: the first hit from the init at 1.1923, the voice line.
    const Snap* hit1 = d.first([](const Snap& s) { return melee(s, 0, 4); });
    ASSERT_NE(hit1, nullptr);
    EXPECT_EQ(hit1->grp_u, 2);
    EXPECT_EQ(hit1->mot_u, 2);
    EXPECT_FLOAT_EQ(hit1->speed, 1.1923f);
    const Snap* hit2 = d.first([](const Snap& s) { return melee(s, 0, 5); });
    const Snap* hit3 = d.first([](const Snap& s) { return melee(s, 0, 6); });
    for (const Snap& s : d.snaps)
        if (melee(s, 0, 4) && s.key_l >= 18.0f && s.key_u < 23.0f) { EXPECT_EQ(s.speed, 0.0f) << s.update; }
    if (!c.second) {
        EXPECT_EQ(hit2, nullptr);
    } else {
        ASSERT_NE(hit2, nullptr);
        EXPECT_LT(d.at(hit2->update - 1)->key_u, 23.0f);   // the branch at upper 23
        EXPECT_GE(d.at(hit2->update - 1)->key_u, 22.0f);
        EXPECT_EQ(hit2->mot_u, 3);
        EXPECT_EQ(hit2->combo, 0);
        const Snap* fast = d.first([](const Snap& s) { return melee(s, 0, 5) && s.key_l >= 21.0f; });
        ASSERT_NE(fast, nullptr);
        EXPECT_FLOAT_EQ(fast->speed, 0.5923f);
    }
    if (c.third) {
        ASSERT_NE(hit3, nullptr);
        EXPECT_LT(d.at(hit3->update - 1)->key_u, 38.0f);
        EXPECT_EQ(hit3->mot_u, 4);
        const Snap* fast = d.first([](const Snap& s) { return melee(s, 0, 6) && s.key_l >= 6.0f; });
        ASSERT_NE(fast, nullptr);
        EXPECT_FLOAT_EQ(fast->speed, 0.77025f);
        EXPECT_NE(d.first([](const Snap& s) { return melee(s, 0, 6) && s.key_l >= 29.0f && s.speed == 0.0f; }),
                  nullptr);
    } else {
        EXPECT_EQ(hit3, nullptr);
    }
    // The combo ends in footwork, the blade out, and the dummy was hit.
    const Snap& last = d.snaps.back();
    EXPECT_EQ(last.mode_l, 0);
    EXPECT_EQ(last.melee, 1);
    EXPECT_LT(last.vital, d.snaps.front().vital);
    if (c.third && !harness_compare_trace(d.trace, "type00_combo", "unit/types/common")) GTEST_SKIP() << "trace baseline written";
}

INSTANTIATE_TEST_SUITE_P(Type00, StandingCombo,
                         ::testing::Values(ComboCase{"at_15_9_counts", 15.9f, true, false},
                                           ComboCase{"at_16_is_lost", 16.0f, false, false},
                                           ComboCase{"three_hits", 12.0f, true, true}),
                         [](const auto& i) { return std::string(i.param.name); });

// From the rifle beyond the reach: the exchange (the blade drawn at upper 6),
// a turn of at most 10 frames, the dash at 1.9, then the first hit.
TEST(Type00Combo, FromTheRifleBeyondReach) {
    Duel d(0x00, 0, 30.0f);
    d.config.script = "300 1 triangle\n";
    d.run(420);
    const Snap* drawn = d.first([](const Snap& s) { return s.melee == 1; });
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(melee(*drawn, 0, 1));
    EXPECT_FLOAT_EQ(drawn->key_u, 6.0f);
    EXPECT_EQ(drawn->lit, 1);
    EXPECT_EQ(drawn->parts & kPl00GunBit, 0u);
    const Snap* turn = d.first([](const Snap& s) { return melee(s, 0, 2); });
    const Snap* dash = d.first([](const Snap& s) { return melee(s, 0, 3); });
    const Snap* hit1 = d.first([](const Snap& s) { return melee(s, 0, 4); });
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(dash, nullptr);
    ASSERT_NE(hit1, nullptr);
    EXPECT_EQ(d.at(turn->update - 1)->key_u, 8.0f);   // the hand-over at upper 9
    EXPECT_LE(dash->update - turn->update, 10u);
    EXPECT_FLOAT_EQ(dash->speed, 1.9f);
    EXPECT_LT(hit1->dist, 16.0f + 1.9f);
}

// ---- leap -------------------------------------------------------------------------------------

struct LeapCase {
    f32 distance, height;
    f32 speed, speed_y;
};
class Leap : public ::testing::TestWithParam<LeapCase> {};
TEST_P(Leap, AimsFiveShortAndLandsAfterThirty) {
    const LeapCase c = GetParam();
    Duel d(0x00, 0, c.distance);
    d.config.script = "300 1 r2\n";
    f32 ground = 0.0f;
    d.run(440, [&c, &ground](u32 n) {
        PlWork* u = pl_work(0);
        PlWork* t = pl_work(1);
        if (n == duel::kRecord) {
            blade_in_hand(u);
            ground = u->obj.pos[1];
        }
        // The dummy is held at its height (on a ledge).
        t->obj.pos[1] = ground + c.height;
        t->obj.vec[1] = 0.0f;
        if (u->mode_l == 48) {
            u->lock_target = &t->obj;
            for (int i = 0; i < 3; i++) u->lock_point[i] = t->obj.pos[i];
        }
    });
    const Snap* crouch = d.first([](const Snap& s) { return melee(s, 3, 2); });
    const Snap* flight = d.first([](const Snap& s) { return melee(s, 3, 3); });
    const Snap* blow = d.first([](const Snap& s) { return melee(s, 3, 4); });
    ASSERT_NE(crouch, nullptr);
    ASSERT_NE(flight, nullptr);
    ASSERT_NE(blow, nullptr);
    EXPECT_EQ(flight->mot_l, 5);
    EXPECT_NEAR(flight->speed, c.speed, 2e-3f);
    EXPECT_NEAR(flight->speed_y, c.speed_y, 2e-3f);
    if (c.height == 0.0f) { EXPECT_NEAR(f32(blow->update - flight->update), 30.0f, 2.0f); }
    EXPECT_EQ(blow->mot_l, 6);
    EXPECT_EQ(d.snaps.back().mode_l, 0);
}
INSTANTIATE_TEST_SUITE_P(Type00, Leap,
                         ::testing::Values(LeapCase{45.0f, 0.0f, 40.0f / 30.0f, 2.25f},
                                           // 40 higher: the point 5 back along the slant, its height cut to 20
                                           LeapCase{45.0f, 40.0f, (45.0f - 5.0f * 45.0f / 60.2080f) / 30.0f,
                                                    20.0f / 30.0f + 2.25f}));

// ---- rifle, bazooka, head vulcan ---------------------------------------------------------------

TEST(Type00Rifle, StandingShotFromTheBladeDrawsAtSixGoesOnAtNine) {
    Duel d(0x00, 0, 40.0f);
    d.config.script = "300 1 square\n";
    d.run(400, [](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord) blade_in_hand(u);
        if (u->mode_u == 49) u->lock_target = &pl_work(1)->obj;
    });
    const Snap* xchg = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 4; });
    ASSERT_NE(xchg, nullptr);
    EXPECT_EQ(xchg->lit, 0);
    const Snap* drawn = d.first([](const Snap& s) { return s.hand == 1; }, xchg->update);
    ASSERT_NE(drawn, nullptr);
    EXPECT_FLOAT_EQ(drawn->key_u, 6.0f);
    EXPECT_EQ(drawn->melee, 0);
    EXPECT_NE(drawn->parts & kPl00GunBit, 0u);
    const Snap* aim = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 2; });
    ASSERT_NE(aim, nullptr);
    EXPECT_FLOAT_EQ(d.at(aim->update - 1)->key_u, 8.0f);
    EXPECT_EQ(aim->mot_u, 2);
    const Snap* fire = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 3; });
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->mot_u, 5);
    EXPECT_EQ(fire->rounds, d.snaps.front().rounds - 1);
    EXPECT_EQ(d.lines("Shl01Set type").size(), 1u);
    EXPECT_EQ(d.lines("light3 row 1 slot 0").size(), 1u);
    EXPECT_EQ(d.snaps.back().mode_u, 0);
}

// The bazooka draws at upper 4 and goes on only at the exchange's end; it
// fires one round (Shl05Set row 0, light 2, vibration 14).
TEST(Type00Bazooka, DrawsAtFourGoesOnAtTheExchangeEnd) {
    Duel d(0x00, 1, 40.0f);
    d.config.script = "300 1 square\n";
    d.run(420, [](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord) blade_in_hand(u);
        if (u->mode_u == 49) u->lock_target = &pl_work(1)->obj;
    });
    const Snap* xchg = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 1; });
    ASSERT_NE(xchg, nullptr);
    const Snap* drawn = d.first([](const Snap& s) { return s.hand == 1; }, xchg->update);
    ASSERT_NE(drawn, nullptr);
    EXPECT_FLOAT_EQ(drawn->key_u, 4.0f);
    const Snap* shoulder = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 2; });
    ASSERT_NE(shoulder, nullptr);
    EXPECT_EQ(shoulder->mot_u, 16);
    EXPECT_GE(d.at(shoulder->update - 1)->key_u, 19.0f);   // the exchange (20 frames) ran out
    const Snap* fire = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 4; });
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->mot_u, 20);
    EXPECT_EQ(fire->rounds, d.snaps.front().rounds - 1);
    EXPECT_EQ(d.lines("Shl05Set type 0 row 0 at").size(), 1u);
    EXPECT_EQ(d.lines("light3 row 2 slot 0").size(), 1u);
    EXPECT_EQ(d.snaps.back().mode_u, 0);
}

struct BurstCase {
    const char* script;
    s16 pairs;
};
class Vulcan : public ::testing::TestWithParam<BurstCase> {};
TEST_P(Vulcan, PairsTenFramesApart) {
    const BurstCase c = GetParam();
    Duel d(0x00, 0, 40.0f);
    d.config.script = c.script;
    d.run(400);
    const Snap* start = d.first([](const Snap& s) { return s.mode_u == 50; });
    ASSERT_NE(start, nullptr);
    std::vector<u32> shots;
    for (std::size_t i = 1; i < d.snaps.size(); i++)
        if (d.snaps[i].sub_rounds < d.snaps[i - 1].sub_rounds) {
            EXPECT_EQ(d.snaps[i - 1].sub_rounds - d.snaps[i].sub_rounds, 2);
            shots.push_back(d.snaps[i].update);
        }
    ASSERT_EQ(shots.size(), std::size_t(c.pairs));
    EXPECT_EQ(shots[0] - start->update, 10u);
    for (std::size_t i = 1; i < shots.size(); i++) EXPECT_EQ(shots[i] - shots[i - 1], 10u);
    EXPECT_EQ(d.lines("light3 row 0 slot 0").size(), std::size_t(c.pairs));
    EXPECT_EQ(d.snaps.back().mode_u, 0);
}
INSTANTIATE_TEST_SUITE_P(Type00, Vulcan, ::testing::Values(BurstCase{"300-380 1 r1\n", 5}, BurstCase{"300 1 r1\n", 1}));

// The turning rifle shot (the rifle's entry for a target behind): the
// turn-round, the fire motion held at its end 18 frames (the end motion in
// the 19th frame after it ended), then the end motion; the side of the
// target picks the motion set, entries 8 to 10 or, for v = 2, 11 to 13.
class TurnRifle : public ::testing::TestWithParam<s32> {};
TEST_P(TurnRifle, TheSideOfTheTargetPicksTheSet) {
    const s32 side = GetParam();
    Duel d(0x00, 0, 40.0f);
    // The sight takes no target behind the unit: the unit turns away from
    // the dummy, the behind entry is started directly, and the aim point
    // and attack target are held on the dummy, as a lock would hold them.
    d.run(400, [side](u32 n) {
        PlWork* u = pl_work(0);
        if (n == 300) u->obj.ang[1] = (u->obj.ang[1] - side) & 0xffff;
        if (n < 302) return;
        duel::hold_aim_behind();
        if (n == 302) {
            u->atk_row = 0;
            PlAttackSet(u, Pl00_Atck_Mshl_Dat.entry[0], 3);
        }
    });
    const s16 base = side == 0x7000 ? 8 : 11;
    auto in = [](const Snap& s, u8 phase) { return s.mode_u == -2 && s.phase_l == phase && s.grp_l == 3; };
    const Snap* turn = d.first([&](const Snap& s) { return in(s, 1); });
    const Snap* hold = d.first([&](const Snap& s) { return in(s, 2); });
    const Snap* end = d.first([&](const Snap& s) { return in(s, 3); });
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(hold, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(turn->mot_l, base);
    EXPECT_EQ(hold->mot_l, base + 1);
    EXPECT_EQ(end->mot_l, base + 2);
    EXPECT_EQ(hold->rounds, turn->rounds - 1);
    EXPECT_EQ(turn->combo, base - 8);   // the set base is kept in the combo count
    // The end motion starts in the 19th frame counted from the one in which
    // the fire motion reached its end.
    const Snap* fired = d.first([&](const Snap& s) { return in(s, 2) && s.key_l == d.at(s.update + 1)->key_l; });
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(end->update - fired->update + 1, 19u);
    const Snap* back = d.first([](const Snap& s) { return s.mode_l != 49 && s.mode_u != -2; }, end->update);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mode_l, 0);
}
INSTANTIATE_TEST_SUITE_P(Type00, TurnRifle, ::testing::Values(0x7000, 0x9000));

// ---- hammer -----------------------------------------------------------------------------------

struct HammerSnap {
    u32 update;
    s8 cmd;
    u8 refuse;
    u8 step;   // the hammer's step (0 without a hammer object)
};

// The throw: the wind-up (group 3 entry 24), command 4 at its end, the step
// of 0.3462 and the recall at upper 28; the legs finish before the hammer is
// back, so hammer_after catches it, main requests refused until then.
// Without a hammer object the answers come at once and the throw is caught
// within the throw. A hammer that hits something early in its flight (the
// hit bits written into its record, as the hit system does for a hammer
// with a hit shape) drops at once and lies down until the recall reels it
// in; the catch then waits in hammer_after as for a plain throw.
enum class Hammer { kObject, kNone, kHit };
class HammerThrow : public ::testing::TestWithParam<Hammer> {};
TEST_P(HammerThrow, WindUpThrowRecallCatch) {
    const Hammer mode = GetParam();
    Duel d(0x00, 2, 40.0f);
    d.config.script = "300 1 square\n";
    std::vector<HammerSnap> hs;
    u32 thrown_at = 0, hit_at = 0;
    d.run(420, [&](u32 n) {
        PlWork* u = pl_work(0);
        Pl00Private* p = pl00_private(u);
        if (n == duel::kRecord && mode == Hammer::kNone) {   // the set-up's hammer object is taken away
            p->hammer_obj->owner = nullptr;
            p->hammer_obj = nullptr;
        }
        if (!thrown_at && hammer_cmd(u) == 4) thrown_at = n;
        if (mode == Hammer::kHit && thrown_at && !hit_at && n == thrown_at) {
            p->hammer_obj->given_hit = 0x01;
            hit_at = n;
        }
        hs.push_back({n, hammer_cmd(u), u->attack_lock, p->hammer_obj ? p->hammer_obj->step : u8(0)});
    });
    const Snap* wind = d.first([](const Snap& s) { return s.mode_l == 49 && s.phase_l == 3; });
    const Snap* thrown = d.first([](const Snap& s) { return s.mode_l == 49 && s.phase_l == 4; });
    ASSERT_NE(wind, nullptr);
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(wind->grp_u, 3);
    EXPECT_EQ(wind->mot_u, 24);
    EXPECT_FLOAT_EQ(wind->speed, 0.45f);
    EXPECT_EQ(thrown->mot_u, 25);
    auto state = [&](u32 n) {
        for (const HammerSnap& h : hs)
            if (h.update == n + 1) return h;   // the state at the next update's start
        return HammerSnap{};
    };
    if (mode == Hammer::kObject) {
        const Snap* step = d.first([](const Snap& s) { return s.mode_l == 49 && s.phase_l == 4 && s.speed > 0.3f; });
        ASSERT_NE(step, nullptr);
        EXPECT_FLOAT_EQ(step->speed, 0.3462f);
        EXPECT_FLOAT_EQ(d.at(step->update - 1)->key_u, 27.0f);
        EXPECT_EQ(state(thrown->update).cmd, 4);
        EXPECT_NE(state(thrown->update).refuse & kPl00HammerRefuse, 0);
        EXPECT_EQ(state(step->update).cmd, 5);
        // The legs end first: the upper half waits in hammer_after.
        const Snap* after = d.first([](const Snap& s) { return s.mode_u == 49 && s.act_u == 4; });
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->mode_l, 0);
        EXPECT_NE(state(after->update).refuse & kPl00HammerRefuse, 0);
        const Snap* caught = d.first([](const Snap& s) { return s.mode_u == 49 && s.act_u == 4 && s.phase_u == 1; });
        ASSERT_NE(caught, nullptr);
        EXPECT_EQ(caught->mot_u, 26);
        EXPECT_EQ(state(caught->update).cmd, 0);
        EXPECT_EQ(state(caught->update).refuse & kPl00HammerRefuse, 0);
        if (!harness_compare_trace(d.trace, "type00_hammer_throw", "unit/types/common")) GTEST_SKIP() << "trace baseline written";
    } else if (mode == Hammer::kHit) {
        // The hit drops the hammer in its flight: it lies down (settling on
        // the floor once, with the dust) from the next update until the
        // recall reels it in, close by, back in the hand before the end.
        ASSERT_NE(hit_at, 0u);
        EXPECT_EQ(d.lines("hammer slot 0 hit").size(), 1u);
        EXPECT_EQ(d.lines("hammer slot 0 lands").size(), 1u);
        bool reeled = false;
        for (const HammerSnap& h : hs) {
            if (h.update > hit_at && h.cmd == 4) { EXPECT_EQ(h.step, 4) << h.update; }
            reeled |= h.step == 5;
        }
        EXPECT_TRUE(reeled);
        if (!harness_compare_trace(d.trace, "type00_hammer_hit", "unit/types/common")) GTEST_SKIP() << "trace baseline written";
    } else {
        // No object: caught in the throw phase, the upper half never waiting
        // in hammer_after.
        EXPECT_EQ(d.first([](const Snap& s) { return s.mode_u == 49 && s.act_u == 4; }), nullptr);
        const Snap* caught = d.first([](const Snap& s) { return s.mode_l == 49 && s.phase_l == 4 && s.mot_u == 26; });
        ASSERT_NE(caught, nullptr);
    }
    const Snap& last = d.snaps.back();
    EXPECT_EQ(last.mode_l, 0);
    EXPECT_EQ(last.mode_u, 0);
    EXPECT_EQ(hs.back().cmd, 0);
    EXPECT_EQ(hs.back().refuse & kPl00HammerRefuse, 0);
}
INSTANTIATE_TEST_SUITE_P(Type00, HammerThrow, ::testing::Values(Hammer::kObject, Hammer::kNone, Hammer::kHit),
                         [](const auto& i) {
                             return std::string(i.param == Hammer::kObject ? "object"
                                                : i.param == Hammer::kNone ? "no_object"
                                                                           : "hit");
                         });

// The spin: shot and jump held keep it up to 240 frames; the 30-frame window
// then throws on a shot request (commands 2, 3) or stops without one (6, 0).
class HammerSpin : public ::testing::TestWithParam<bool> {};
TEST_P(HammerSpin, HeldThenReleasedOrStopped) {
    const bool shoot = GetParam();
    Duel d(0x00, 2, 40.0f);
    d.config.script = shoot ? "300-340 1 square+cross\n360 1 square\n" : "300-340 1 square+cross\n";
    // (the thrown hammer is reeled in by update 462)
    // The spin's row comes from the target check (the main weapon's own), which
    // runs without the lock-on's camera swing.
    d.lock = false;
    std::vector<HammerSnap> hs;
    d.run(480, [&](u32 n) {
        pl_work(0)->cfg.main_sel = 1;
        hs.push_back({n, hammer_cmd(pl_work(0)), pl_work(0)->attack_lock, 0});
    });
    const Snap* spin = d.first([](const Snap& s) { return s.mode_l == 49 && s.phase_l == 1; });
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->act_l, 2);
    EXPECT_EQ(spin->grp_u, 2);
    EXPECT_EQ(spin->mot_u, 29);
    std::vector<s8> seen;
    for (const HammerSnap& h : hs)
        if (seen.empty() || seen.back() != h.cmd) seen.push_back(h.cmd);
    if (shoot) {
        // 3 is kept for one update; the hammer is back in the hand (0) before the throw
        EXPECT_EQ(seen, (std::vector<s8>{0, 1, 2, 3, 0, 4, 5, 0}));
        EXPECT_NE(d.first([](const Snap& s) { return s.mode_l == 49 && s.phase_l == 4; }), nullptr);
    } else {
        EXPECT_EQ(seen, (std::vector<s8>{0, 1, 6, 0}));
        EXPECT_EQ(d.first([](const Snap& s) { return s.mode_l == 49 && s.phase_l >= 3; }), nullptr);
    }
    EXPECT_EQ(d.snaps.back().mode_l, 0);
    EXPECT_EQ(hs.back().refuse & kPl00HammerRefuse, 0);
}
INSTANTIATE_TEST_SUITE_P(Type00, HammerSpin, ::testing::Bool());

// ---- hooks ------------------------------------------------------------------------------------

// The set-up: six flames, both blades, the shield outside the campaign, the
// hammer for sets 2 and 3 only.
class SetUp : public ::testing::TestWithParam<u8> {};
TEST_P(SetUp, SpawnsTheParts) {
    const u8 set = GetParam();
    Duel d(0x00, set, 40.0f);
    d.run(300);
    EXPECT_EQ(d.lines("Shl00Set slot 0 kind 0").size(), 1u);
    EXPECT_EQ(d.lines("Shl00Set slot 0 kind 1").size(), 1u);
    EXPECT_EQ(d.lines("Set05Set slot 0 variant 0").size(), 1u);
    EXPECT_EQ(d.lines("Shl15Set slot 0").size(), set >= 2 ? 1u : 0u);
}
INSTANTIATE_TEST_SUITE_P(Type00, SetUp, ::testing::Values(0, 1, 2, 3));

// A hit that cuts off a gun exchange after the draw leaves no blade lit and
// meleeOut 0; the second blade is put away by the damage hook.
TEST(Type00Hooks, DamageInitFollowsTheWeaponInHand) {
    Duel d(0x00, 0, 40.0f);
    d.config.script = "300 1 square\n";
    bool cut = false;
    u8 melee_out = 9, lit = 9, hand = 9;
    u32 parts = 0;
    d.run(340, [&](u32 n) {
        PlWork* u = pl_work(0);
        if (n == duel::kRecord) {
            blade_in_hand(u);
            u->glow_state = 0x11;
            u->hand_model[0] = 6;
            u->part_bits &= ~kPl00HandBit;
        }
        if (!cut && u->mode_u == 49 && u->weapon_in_hand == 1) {
            Pl00_DamageInit(u);
            cut = true;
            melee_out = u->weapon_set;
            lit = u->glow_state;
            hand = u->hand_model[0];
            parts = u->part_bits;
        }
    });
    ASSERT_TRUE(cut);
    EXPECT_EQ(melee_out, 0);
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(hand, 1);
    EXPECT_NE(parts & kPl00HandBit, 0u);
}

}  // namespace
