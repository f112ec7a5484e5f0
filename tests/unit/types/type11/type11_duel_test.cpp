// Type 0x11 in the duel: the gun bursts from the upper body (pairs 5 updates
// apart while melee is held, one pair on a tap, ended by an empty gun) and in
// the air (an empty first gun only clicks); the cannon salvo after its aim
// and hold with the elevation stepping within its limits, a target straight
// above taking the barrels upright; the air salvo's recoil; the stance's legs
// and alternating barrels; the body on the ramp and on a kind-1 carrier.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "tests/common/harness_camera.h"
#include "tests/unit/types/common/duel_parts.h"
#include "tools/lib/floor_write.h"
#include "unit/ground/pl11.h"
#include "unit/pl_input.h"
#include "unit/pl_work.h"

namespace {

using duel::before_move;
using duel::calls_in;
using duel::hold_lock;

struct Rec : duel::BodyRec {
    s32 elev, chest_pitch, chest_yaw, tilt_x, tilt_z, turn;
    u8 tp0, tp1;
    s8 stance_mot, jump_block;
    s32 yaw, move_dir;
    bool sighted;   // the sight's candidate is the dummy
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    Rec r{};
    duel::body_rec_of(r, n, u);
    r.elev = u->cannon_elev;
    r.chest_pitch = u->chest_pitch;
    r.chest_yaw = u->chest_yaw;
    r.tilt_x = u->tilt_x;
    r.tilt_z = u->tilt_z;
    r.turn = u->obj.turn[1];
    const Pl11Area* a = type_area_of<Pl11Area>(u);
    r.tp0 = u8(a->on_ground);
    r.tp1 = u8(a->stance_barrel);
    r.stance_mot = u->obj.stance_mot;
    r.jump_block = u->jump_block;
    r.yaw = u->obj.ang[1] & 0xffff;
    r.move_dir = u->move_dir & 0xffff;
    r.sighted = u->cand_target == &pl_work(1)->obj;
    return r;
}

// The type's melee goes through the aim chooser, whose requests wait for the
// lock-on camera's swing (not run here) while the lock-on switch is on: the
// gun runs (`aim_chooser`) leave it off and hold the target themselves.
struct Type11Run : duel::RecRun<Rec> {
    Type11Run(f32 distance, s32 side = 0, bool aim_chooser = false) : RecRun(0x11, distance, side, rec_of) {
        d.aim_trace = true;
        d.lock = !aim_chooser;
    }
};
// The updates in which the sub block (the guns) or the main magazine lost rounds.
std::vector<u32> drops(const Type11Run& r, bool guns) {
    std::vector<u32> out;
    for (std::size_t i = 1; i < r.recs.size(); i++) {
        const Rec &a = r.recs[i - 1], &b = r.recs[i];
        if (guns ? b.sub_rounds < a.sub_rounds : b.rounds < a.rounds) out.push_back(b.update);
    }
    return out;
}
std::vector<u32> lines_with(const Type11Run& r, const std::string& key) {
    std::vector<u32> out;
    for (const Rec& x : r.recs)
        if (!calls_in(r.d.trace, x.update, {key}).empty()) out.push_back(x.update);
    return out;
}
// Every update of the cannon families keeps the elevation in its limits,
// stepping at most 0x400 (outside them the unit core eases it to its rest).
void expect_elevation_bounded(const Type11Run& r, u32 skip = 0) {
    for (std::size_t i = 1; i < r.recs.size(); i++) {
        const Rec &a = r.recs[i - 1], &b = r.recs[i];
        if (b.update == skip || (b.mode_u != 49 && b.mode_l != 49 && b.mode_l != 51 && b.mode_l != 52)) continue;
        EXPECT_GE(b.elev, pl11::kElevLow) << b.update;
        EXPECT_LE(b.elev, pl11::kElevHigh) << b.update;
        EXPECT_LE(std::abs(b.elev - a.elev), pl11::kElevStep) << b.update;
    }
}

// ---- guns -------------------------------------------------------------------------------------

struct BurstCase {
    const char* script;
    int pairs;
};
class Type11Guns : public ::testing::TestWithParam<BurstCase> {};

// From the upper body (target ahead): pairs 5 updates apart while melee is
// held, four at most; a tap fires one. The first pair: muzzles 76 and 80,
// rows 34 and 38, voice 2, sound 4, shake 12, light 1.
TEST_P(Type11Guns, PairsFiveApartWhileMeleeIsHeld) {
    const BurstCase c = GetParam();
    Type11Run r(60.0f, 0, true);
    r.d.config.script = c.script;
    r.d.run(420, [](u32) { hold_lock(); });
    const std::vector<u32> pairs = drops(r, true);
    ASSERT_EQ(int(pairs.size()), c.pairs);
    for (std::size_t i = 1; i < pairs.size(); i++) EXPECT_EQ(pairs[i] - pairs[i - 1], 5u);
    EXPECT_EQ(r.at(pairs[0])->mode_u, 48);
    EXPECT_EQ(r.recs.front().sub_rounds - r.recs.back().sub_rounds, 2 * c.pairs);
    const std::vector<std::string> want = {"pi_voice_set slot 0 event 2", "VibReq player 0 pattern 12",
                                           "pl11 gun slot 0 muzzle 76 row 34 sound 4",
                                           "pl11 gun slot 0 muzzle 80 row 38", "light3 row 1 slot 0"};
    EXPECT_EQ(calls_in(r.d.trace, pairs[0], {"pi_voice_set", "VibReq", "pl11 gun", "light3"}), want);
    if (c.pairs == 4) {
        EXPECT_EQ(calls_in(r.d.trace, pairs[3], {"pl11 gun"}),
                  (std::vector<std::string>{"pl11 gun slot 0 muzzle 73 row 31 sound 4",
                                            "pl11 gun slot 0 muzzle 77 row 35"}));
        if (!harness_compare_trace(r.d.trace, "type11_guns", "unit/types/type11")) GTEST_SKIP() << "trace baseline written";
    }
    // The upper half lets go (footwork again) after the burst.
    EXPECT_NE(r.recs.back().mode_u, 48);
}
INSTANTIATE_TEST_SUITE_P(Type11, Type11Guns,
                         ::testing::Values(BurstCase{"300-380 1 triangle\n", 4}, BurstCase{"300 1 triangle\n", 1}));

// On the ground a pair short of a round ends the burst with the click.
TEST(Type11Guns, AGroundBurstEndsWithAnEmptyGun) {
    Type11Run r(60.0f, 0, true);
    r.d.config.script = "300-380 1 triangle\n";
    r.d.run(400, [](u32 n) {
        hold_lock();
        if (n == duel::kRecord) pl_work(0)->weapon[1].rounds = 3;
    });
    const std::vector<u32> pairs = lines_with(r, "pl11 pair");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(calls_in(r.d.trace, pairs[1], {"pl11 pair"}),
              std::vector<std::string>{"pl11 pair slot 0 count 3 fired 1"});
    EXPECT_EQ(r.at(pairs[1])->phase_u, 3);   // the end phase
}

// In the air (target behind: the air family) an empty first gun only clicks,
// every 5 updates while melee is held, and the burst is not ended by it.
// Jump held; the take-off crouch lasts until update 360 (melee pressed in it
// would start the ground family, the hull turning first), so melee is held
// from 395, with the unit well up, and attack selection picks the air family.
// The dummy stands 40 behind, between the unit and the camera that follows
// it: there the sight still takes its body (the aim chooser finds it behind);
// much nearer the camera it drops below the sight's window, and the aim
// point would be the sight's far point ahead.
TEST(Type11Guns, AnAirBurstGoesOnWithAnEmptyGun) {
    Type11Run r(40.0f, 0x8000, true);
    r.d.config.script = "300-470 1 cross\n395-470 1 triangle\n";
    r.d.run(470, [](u32) {
        hold_lock();
        pl_work(0)->weapon[1].rounds = 0;
    });
    ASSERT_NE(r.at(395), nullptr);
    ASSERT_TRUE(r.at(395)->sighted) << "the sight takes the dummy behind the unit";
    const Rec* air = r.first([](const Rec& x) { return x.mode_l == 48 && x.act_l == 2; });
    ASSERT_NE(air, nullptr);
    EXPECT_GT(air->update, 395u);
    EXPECT_NE(air->air, 0);
    const std::vector<u32> empties = lines_with(r, "empty");
    ASSERT_GE(empties.size(), 2u);
    for (std::size_t i = 1; i < empties.size(); i++) EXPECT_EQ(empties[i] - empties[i - 1], 5u);
    // Every click falls inside the family: the empty gun does not end it,
    // the landing does.
    for (const u32 n : empties) EXPECT_EQ(r.at(n)->mode_l, 48) << n;
    const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, air->update);
    ASSERT_NE(end, nullptr);
    EXPECT_GT(end->update, empties.back());
    EXPECT_EQ(end->air, 0);
}

// ---- cannons ----------------------------------------------------------------------------------

// From the upper body: the aim with the elevation stepping at most 0x400 in
// [-0x1000, 0x4000], the hold, the salvo in the hold's 17th update (rows 3
// and 4, flashes 71 and 72, smokes 0 and 1, voice 0, shake 13, light 0), the
// unit unable to jump until the family ends.
TEST(Type11Cannons, TheSalvoAfterTheAimAndTheHold) {
    Type11Run r(80.0f);
    r.d.config.script = "300 1 square\n";
    r.d.run(420, [](u32) { hold_lock(); });
    const Rec* hold = r.first([](const Rec& x) { return x.mode_u == 49 && x.phase_u == 2; });
    ASSERT_NE(hold, nullptr);
    const std::vector<u32> salvo = drops(r, false);
    ASSERT_EQ(salvo.size(), 1u);
    EXPECT_EQ(salvo[0], hold->update + 17);
    EXPECT_EQ(r.recs.front().rounds - r.recs.back().rounds, 2);
    const std::vector<std::string> want = {
        "pi_voice_set slot 0 event 0", "VibReq player 0 pattern 13",
        "pl11 barrel slot 0 muzzle 71 row 3 smoke 0", "pl11 barrel slot 0 muzzle 72 row 4 smoke 1",
        "light3 row 0 slot 0"};
    std::vector<std::string> got =
        calls_in(r.d.trace, salvo[0], {"pi_voice_set", "VibReq", "pl11 barrel", "light3"});
    for (std::string& s : got)
        if (s.find(" elev ") != std::string::npos) s.resize(s.find(" elev "));
    EXPECT_EQ(got, want);
    for (const Rec& x : r.recs)
        if (x.mode_u == 49) { EXPECT_EQ(x.jump_block, 2) << x.update; }
    const Rec* end = r.first([](const Rec& x) { return x.mode_u != 49; }, salvo[0]);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->jump_block, 0);
    expect_elevation_bounded(r);
    if (!harness_compare_trace(r.d.trace, "type11_cannon", "unit/types/type11")) GTEST_SKIP() << "trace baseline written";
}

// One shell left: only the first barrel, with the single-shot light.
TEST(Type11Cannons, OneShellLeftFiresTheFirstBarrel) {
    Type11Run r(80.0f);
    r.d.config.script = "300 1 square\n";
    r.d.run(400, [](u32 n) {
        hold_lock();
        if (n == duel::kRecord) pl_work(0)->weapon[0].rounds = 1;
    });
    const std::vector<u32> salvo = drops(r, false);
    ASSERT_EQ(salvo.size(), 1u);
    EXPECT_EQ(calls_in(r.d.trace, salvo[0], {"light3"}), std::vector<std::string>{"light3 row 2 slot 0"});
}

// A barrel standing upright has no horizontal part: its elevation is +-0x4000
// by its height, never NaN.
TEST(Type11Cannons, AnUprightBarrelHasAnElevation) {
    const f32 up[4] = {0, 1, 0, 0}, down[4] = {0, -2, 0, 0}, near_up[4] = {1e-8f, 1, -1e-8f, 0}, level[4] = {0, 0, 3, 0};
    EXPECT_EQ(pl11::axis_elevation(up), 0x4000);
    EXPECT_EQ(pl11::axis_elevation(down), -0x4000);
    EXPECT_EQ(pl11::axis_elevation(near_up), 0x4000);
    EXPECT_EQ(pl11::axis_elevation(level), 0);
}

// A target straight above: the cannons rise above their rest in bounded
// steps; set upright
// (0x4000) they step back toward the shell's elevation by at most 0x400.
TEST(Type11Cannons, ATargetStraightAboveRaisesTheBarrels) {
    constexpr u32 kUpright = 330;
    Type11Run r(60.0f);
    r.d.config.script = "300-420 1 square\n";
    auto above = [] {
        PlWork* u = pl_work(0);
        PlWork* t = pl_work(1);
        for (int i = 0; i < 3; i++) t->obj.pos[i] = t->obj.old_pos[i] = u->obj.pos[i];
        t->obj.pos[1] = t->obj.old_pos[1] = u->obj.pos[1] + 60.0f;
        t->obj.vec[1] = 0.0f;
        hold_lock();
    };
    before_move(r, 430, [above](u32) { above(); });
    r.d.config.calls.push_back({kUpright, HarnessPoint::kUpdateEnd, [] { pl_work(0)->cannon_elev = 0x4000; }});
    r.d.run(430, [above](u32) { above(); });
    expect_elevation_bounded(r, kUpright);
    s32 highest = 0;
    for (const Rec& x : r.recs)
        if (x.update < kUpright && x.elev > highest) highest = x.elev;
    EXPECT_GE(highest, 0x2000);
    // From upright (the barrel's horizontal part zero) the next step is a
    // bounded one toward the shell's elevation.
    const Rec* next = r.at(kUpright + 1);
    ASSERT_NE(next, nullptr);
    EXPECT_GE(next->elev, 0x4000 - pl11::kElevStep);
    EXPECT_LE(next->elev, 0x4000);
    if (!harness_compare_trace(r.d.trace, "type11_above", "unit/types/type11")) GTEST_SKIP() << "trace baseline written";
}

// The air salvo pushes the unit straight back at cos of the elevation and up
// at 1.5 times its sine.
TEST(Type11Cannons, TheAirSalvoRecoils) {
    Type11Run r(80.0f);
    r.d.config.script = "300-420 1 cross\n";
    r.d.presses.push_back({[](const PlWork* u) { return u->air_state != 0 && u->obj.pos[1] > 8.0f; }, kPadShot});
    r.d.run(480, [](u32) { hold_lock(); });
    const Rec* shot = r.first([](const Rec& x) { return x.mode_l == 49 && x.act_l == 2 && x.phase_l == 3; });
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(drops(r, false).size(), 1u);
    EXPECT_EQ(drops(r, false)[0], shot->update);
    const std::vector<std::string> barrels = calls_in(r.d.trace, shot->update, {"pl11 barrel"});
    ASSERT_EQ(barrels.size(), 2u);
    const s32 e = std::stoi(barrels[0].substr(barrels[0].find(" elev ") + 6));
    EXPECT_EQ(shot->move_dir, (shot->yaw + 0x8000) & 0xffff);
    EXPECT_FLOAT_EQ(shot->speed, gCos(e));
    EXPECT_FLOAT_EQ(shot->vel_y, 1.5f * gSin(e));
}

// ---- stance -----------------------------------------------------------------------------------

// The stance: the legs 16, 17 or 18 by the side of the target, changed only
// with it and blended over 6; two main-weapon presses fire the barrels in
// turn with lights 2 and 3, each back to the stance with its flags cleared.
TEST(Type11Stance, LegsBySideAndBarrelsInTurn) {
    Type11Run r(60.0f);
    r.d.lock = false;
    r.d.config.script = "300-700 1 circle\n380-395 1 left\n420-435 1 right\n500 1 square\n580 1 square\n";
    r.d.run(700, [](u32) { pl_work(0)->cfg.main_sel = pl_work(0)->cfg.sub_sel = 1; });
    const Rec* in = r.first([](const Rec& x) { return x.mode_l == 52; });
    ASSERT_NE(in, nullptr);
    std::set<s16> legs;
    for (const Rec& x : r.recs) {
        // (the update a shot hands back to the stance has not run it yet)
        if (x.mode_l != 52 || x.update <= in->update || x.phase_l == 0) continue;
        const Rec* p = r.at(x.update - 1);
        EXPECT_EQ(x.mot_l, x.stance_mot) << x.update;
        if (p->mode_l == 52 && p->phase_l == 1 && p->stance_mot != x.stance_mot) { EXPECT_EQ(x.blend_l, 6) << x.update; }
        legs.insert(x.mot_l);
    }
    EXPECT_TRUE(legs.count(16) && (legs.count(17) || legs.count(18)));
    const std::vector<u32> shots = lines_with(r, "pl11 stance barrel");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(calls_in(r.d.trace, shots[0], {"light3"}), std::vector<std::string>{"light3 row 2 slot 0"});
    EXPECT_EQ(calls_in(r.d.trace, shots[1], {"light3"}), std::vector<std::string>{"light3 row 3 slot 0"});
    EXPECT_EQ(r.at(shots[1])->tp1, 0);
    EXPECT_EQ(r.at(shots[0])->tp1, 1);
    if (!harness_compare_trace(r.d.trace, "type11_stance", "unit/types/type11")) GTEST_SKIP() << "trace baseline written";
}

// ---- the body on the floor ----------------------------------------------------------------------

// On a kind-1 carrier the body levels out by 0.9 each update (truncated),
// the after-move hook run on the live unit at the end of an update (the
// carrier bit is the unit core's, set only while it carries the unit); the
// area's ground byte is 1 after every update on the ground.
TEST(Type11Body, LevelsOutOnAKindOneCarrier) {
    static ObjWork carrier{};
    carrier.kind = 1;
    carrier.alive = 1;
    Type11Run r(200.0f);
    std::vector<std::pair<s32, s32>> tilts;
    r.d.config.calls.push_back({340, HarnessPoint::kUpdateEnd, [&tilts] {
                                    PlWork* u = pl_work(0);
                                    const u16 flags = u->act_flags;
                                    ObjWork* ride = u->obj.ride_obj;
                                    u->act_flags |= 0x400;
                                    u->obj.ride_obj = &carrier;
                                    u->tilt_x = 0x600;
                                    u->tilt_z = 0x380;
                                    for (int i = 0; i < 3; i++) {
                                        Pl11_EffMoveAfter(u);
                                        tilts.push_back({u->tilt_x, u->tilt_z});
                                    }
                                    u->act_flags = flags;
                                    u->obj.ride_obj = ride;
                                    u->tilt_x = u->tilt_z = 0;
                                }});
    r.d.run(345);
    EXPECT_EQ(r.at(339)->tp0, 1);
    const std::vector<std::pair<s32, s32>> want = {{1382, 806}, {1243, 725}, {1118, 652}};
    EXPECT_EQ(tilts, want);
}

// On stage 6's 15-degree ramp (rising along +X), facing up it: the body
// takes the floor's slope as its pitch (nose up: 0x10000 - the slope),
// closing in on it update by update (each fit starts from the tilted
// points), and then holds it; the roll stays level; on the flat ground
// before the placement both are 0. The unit stands on the ramp without
// sliding (15 is below its 22.5).
TEST(Type11Body, TiltsAlongTheRamp) {
    const kxtools::FloorLandmarks& L = kxtools::floor_landmarks();
    const f32 x = 0.5f * (L.ramp15[0] + L.ramp15[1]), z = 0.5f * (L.ramp15[2] + L.ramp15[3]);
    const f32 y = L.ground_y + (x - L.ramp15[0]) * std::tan(15.0f * 3.14159265f / 180.0f);
    constexpr u32 kOnRamp = 320;
    Type11Run r(200.0f);
    r.d.config.stage = 6;
    r.d.config.calls.push_back({kOnRamp, HarnessPoint::kUpdateStart, [x, y, z] {
                                    PlWork* u = pl_work(0);
                                    u->obj.pos[0] = x;
                                    u->obj.pos[1] = y;
                                    u->obj.pos[2] = z;
                                    u->obj.ang[1] = 0x4000;
                                    for (int i = 0; i < 3; i++) u->obj.old_pos[i] = u->obj.pos[i];
                                    duel::place(200.0f, 0);
                                }});
    // The frame: the unit seen from its side (+Z), nose to the left.
    r.d.config.calls.push_back({360, HarnessPoint::kUpdateEnd, [] {
                                    const f32* p = pl_work(0)->obj.pos;
                                    const f32 at[3] = {p[0], p[1] + 4.0f, p[2]};
                                    kxtest::set_camera(at, 0.0f, 2.0f, 60.0f);
                                }});
    r.d.golden_frames({360}, "unit/types/type11", "type11_ramp");
    r.d.run(380);
    ASSERT_FALSE(r.recs.empty());
    const s32 slope = s32(15.0f / 360.0f * 65536.0f);
    // Level on the flat ground before.
    for (const Rec& b : r.recs)
        if (b.update < kOnRamp) {
            EXPECT_EQ(b.tilt_x | b.tilt_z, 0) << b.update;
        }
    // Pitch: 0x10000 - angle with the nose up the slope.
    s32 settled = -1;
    for (std::size_t i = 1; i < r.recs.size(); i++) {
        const Rec &a = r.recs[i - 1], &b = r.recs[i];
        EXPECT_EQ(s16(u16(b.tilt_z)), 0) << b.update;
        if (b.update < kOnRamp) continue;
        EXPECT_LE(s16(u16(b.tilt_x)), s16(u16(a.tilt_x))) << b.update;
        EXPECT_GE(s16(u16(b.tilt_x)), -slope - 0x10) << b.update;
        if (settled < 0 && std::abs(s16(u16(b.tilt_x)) + slope) <= 0x10) settled = s32(b.update);
    }
    ASSERT_GE(settled, 0) << "the body never took the ramp's slope";
    EXPECT_LE(settled, s32(kOnRamp) + 20);
    for (const Rec& x1 : r.recs)
        if (x1.update >= u32(settled)) {
            EXPECT_LE(std::abs(s16(u16(x1.tilt_x)) + slope), 0x10) << x1.update;
        }
    // It stays where it was put (no sliding on 15 degrees).
    const Rec& last = r.recs.back();
    EXPECT_NEAR(last.pos[0], x, 0.5f);
    EXPECT_NEAR(last.pos[1], y, 0.5f);
    if (!harness_compare_trace(r.d.trace, "type11_ramp", "unit/types/type11")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
