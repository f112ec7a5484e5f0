// Type 0x01 in the duel on stage 0: the rifle from the upper half, the
// shoulder-cannon pair (two, one and no shells, on the ground and in the
// air), the cannons' elevation and its relaxing, and the kneeling stance
// with its turn poses, rifle and alternating cannon shots.
#include <cmath>
#include <set>
#include <string>

#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl01.h"
#include "unit/pl_act.h"

namespace {

using duel::Duel;
using duel::Snap;

std::size_t count(const Duel& d, const std::string& s) { return d.lines(s).size(); }

// The upper shot while the legs stand: raise 3/0, aim 3/1 + s, fire 3/4 + s
// with both hands on the gun; one beam shot of row 1, the light of kind 1.
TEST(Type01Rifle, TheUpperHalfFiresOneBeam) {
    Duel d(0x01, 0, 40.0f);
    d.config.script = "300 1 square\n";
    d.run(380);
    const Snap* raise = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 1; });
    const Snap* aim = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 2; });
    const Snap* fire = d.first([](const Snap& s) { return s.mode_u == 49 && s.phase_u == 3; });
    ASSERT_NE(raise, nullptr);
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(raise->grp_u, 3);
    EXPECT_EQ(raise->mot_u, 0);
    EXPECT_EQ(raise->grip, 1);
    EXPECT_EQ(aim->mot_u, 1);   // the dummy ahead: side 0
    EXPECT_EQ(fire->mot_u, 4);
    EXPECT_EQ(fire->rounds, d.snaps.front().rounds - 1);
    for (const Snap& s : d.snaps)
        if (s.mode_u == 49) { EXPECT_EQ(s.mode_l, 0) << s.update; }   // the legs keep their action
    EXPECT_EQ(count(d, "Shl01Set"), 1u);
    EXPECT_EQ(count(d, "Shl01Set type 0 row 1"), 1u);
    EXPECT_EQ(count(d, "light3 row 1 slot 0"), 1u);
    EXPECT_EQ(d.snaps.back().mode_u, 0);
}

// The cannon pair on the ground, by the shells left: two fire rows 0 and 1
// with light 0, one only row 0 with light 3, none clicks and returns to
// footwork leaving the elevation as it was.
struct PairCase {
    s16 shells;
    const char* rows;   // the shell rows fired, as "01", "0" or ""
    s32 light;          // -1 none
};
class CannonPair : public ::testing::TestWithParam<PairCase> {};
TEST_P(CannonPair, SpendsTheShellsLeft) {
    const PairCase c = GetParam();
    Duel d(0x01, 0, 60.0f);
    d.aim_trace = true;
    d.config.script = "300 1 r1\n";
    d.run(400, [c](u32 n) {
        if (n == duel::kRecord) pl_work(0)->weapon[1].rounds = c.shells;
    });
    const Snap* start = d.first([](const Snap& s) { return s.mode_l == 50; });
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->act_l, 0);
    EXPECT_EQ(start->grp_l, 3);
    EXPECT_EQ(start->mot_l, 7);
    const std::string rows = c.rows;
    EXPECT_EQ(count(d, "Shl03Set"), rows.size());
    for (char r : rows) EXPECT_EQ(count(d, std::string("Shl03Set type 0 row ") + r), 1u) << r;
    for (s32 l = 0; l < 4; l++)
        EXPECT_EQ(count(d, "light3 row " + std::to_string(l) + " slot 0"), l == c.light ? 1u : 0u) << l;
    EXPECT_EQ(count(d, "VibReq player 0 pattern 13"), rows.empty() ? 0u : 1u);
    EXPECT_EQ(d.snaps.back().sub_rounds, s16(c.shells - s16(rows.size())));
    EXPECT_EQ(d.snaps.back().mode_l, 0);
    const Snap* end = d.first([](const Snap& s) { return s.mode_l != 50; }, start->update);
    ASSERT_NE(end, nullptr);
    if (rows.empty()) {
        EXPECT_EQ(end->cannon_elev, d.at(end->update - 1)->cannon_elev);
    } else {
        const Snap* shot = d.first([](const Snap& s) { return s.mode_l == 50 && s.phase_l == 2; });
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->mot_l, 8);
    }
}
INSTANTIATE_TEST_SUITE_P(Type01, CannonPair,
                         ::testing::Values(PairCase{6, "01", 0}, PairCase{1, "0", 3}, PairCase{0, "", -1}));

// The elevation: steered at most 0x400 an update while the cannons aim, never
// outside -0x1000 to 0x4000; between attacks it relaxes toward its rest 0x2000
// by 0.8 a frame.
TEST(Type01Cannons, ElevationStepsAndRelaxes) {
    Duel d(0x01, 0, 60.0f);
    d.aim_trace = true;
    d.config.script = "300 1 r1\n";
    d.run(440);
    const Snap* start = d.first([](const Snap& s) { return s.mode_l == 50; });
    const Snap* end = start ? d.first([](const Snap& s) { return s.mode_l != 50; }, start->update) : nullptr;
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(d.at(start->update - 1)->cannon_elev, kPl01CannonRest);
    bool moved = false;
    for (const Snap& s : d.snaps) {
        EXPECT_GE(s.cannon_elev, kPl01CannonLow);
        EXPECT_LE(s.cannon_elev, kPl01CannonHigh);
        if (s.update <= start->update || s.update >= end->update) continue;
        const s32 step = s.cannon_elev - d.at(s.update - 1)->cannon_elev;
        EXPECT_LE(std::abs(step), kPl01CannonStep) << s.update;
        moved |= step != 0;
    }
    EXPECT_TRUE(moved);
    // The dummy stands level with the unit: the cannons came down from 45 degrees.
    const s32 aimed = d.at(end->update - 1)->cannon_elev;
    EXPECT_LT(aimed, kPl01CannonRest);
    // Once the attack flags are down (the attack hold after footwork), the
    // upper check relaxes it every update.
    const Snap* free = d.first([](const Snap& s) { return (s.act_flags & 3) == 0; }, end->update);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(d.at(free->update - 1)->cannon_elev, aimed);
    s32 prev = aimed;
    for (u32 n = free->update; n < free->update + 20; n++) {
        const s32 now = d.at(n)->cannon_elev;
        const s32 want = s32(f32(kPl01CannonRest) + 0.8f * f32(prev - kPl01CannonRest));
        EXPECT_NEAR(now, want, 1) << n;
        prev = now;
    }
    EXPECT_GT(prev, aimed);
}

// The pair fired in the air: the elevation held at 45 degrees for the shot,
// the unit recoils backward at cos 45 and upward at 1.5 sin 45.
TEST(Type01Cannons, AirPairRecoilsBackAndUp) {
    Duel d(0x01, 0, 60.0f);
    d.aim_trace = true;
    d.config.script = "300-420 1 cross\n";
    // The sub weapon (the shot and melee chord) once the unit flies.
    d.presses.push_back({[](const PlWork* u) { return u->air_state != 0 && u->obj.pos[1] > 6.0f; },
                         u16(kPadShot | kPadMelee)});
    d.run(480, [](u32) {
        PlWork* u = pl_work(0);
        if (u->mode_l == 50 && u->act_l.action == 1 && u->act_l.phase == 1) u->cannon_elev = 0x2000;
    });
    const Snap* start = d.first([](const Snap& s) { return s.mode_l == 50; });
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->act_l, 1);
    EXPECT_EQ(start->mot_l, 9);
    const Snap* shot = d.first([](const Snap& s) { return s.mode_l == 50 && s.phase_l == 2; });
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(shot->air, 0);
    EXPECT_EQ(shot->mot_l, 10);
    EXPECT_NEAR(shot->speed, 0.7071f, 1e-3f);
    EXPECT_NEAR(shot->speed_y, 1.0607f, 1e-3f);
    EXPECT_EQ(shot->move_dir, (shot->yaw + 0x8000) & 0xffff);
    EXPECT_EQ(count(d, "Shl03Set"), 2u);
    EXPECT_EQ(count(d, "light3 row 0 slot 0"), 1u);
    // It flies back: away from the dummy.
    EXPECT_GT(d.at(shot->update + 5)->dist, shot->dist);
}

// In the stance only the target-check selection reaches the stance row; the
// camera that releases its requests after the lock-on swing is not run, so
// these runs leave the lock-on switch off and choose that selection.
void stance_shots(Duel& d) { d.lock = false; }
void stance_sel() { pl_work(0)->cfg.main_sel = pl_work(0)->cfg.sub_sel = 1; }

// The stance: held circle kneels (act 11, lower mode 52); the legs start the
// turn pose 16 + dir only when the turn's direction changes.
TEST(Type01Stance, LegsChangeOnlyWithTheTurnDirection) {
    Duel d(0x01, 0, 60.0f);
    d.config.script = "300-520 1 circle\n400-420 1 left\n440-460 1 right\n470-480 1 left\n";
    d.run(520);
    const Snap* in = d.first([](const Snap& s) { return s.mode_l == 52; });
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->act, 11);
    std::set<s16> poses;
    u32 changes = 0;
    for (const Snap& s : d.snaps) {
        if (s.mode_l != 52 || s.update <= in->update) continue;
        const Snap* p = d.at(s.update - 1);
        // The legs show the pose of the turn direction last seen.
        EXPECT_EQ(s.grp_l, 0);
        EXPECT_EQ(s.mot_l, s.combo) << s.update;
        if (p->mode_l == 52 && p->combo >= 16) {
            EXPECT_EQ(s.mot_l != p->mot_l, s.combo != p->combo) << s.update;
            changes += s.combo != p->combo;
        }
        poses.insert(s.mot_l);
    }
    // Three lever pushes: out and back each time, so six changes at most.
    EXPECT_GE(changes, 3u);
    EXPECT_LE(changes, 6u);
    EXPECT_TRUE(poses.count(16) && poses.count(17) && poses.count(18));
}

// Stance cannon shots alternate shoulders from row 0 (light 2) after the round
// start; an empty cannon clicks without flipping the side. The stance rifle
// fires row 1 with motion 3/17 and goes back to the stance.
TEST(Type01Stance, CannonShotsAlternateAndTheRifleKeepsTheStance) {
    Duel d(0x01, 0, 60.0f);
    d.aim_trace = true;
    d.config.script = "300-850 1 circle\n360 1 r1\n460 1 r1\n560 1 r1\n660 1 r1\n760 1 square\n";
    stance_shots(d);
    d.golden_frames({395, 490}, "unit/types/type01", "type01_stance");
    d.run(850, [](u32 n) {
        stance_sel();
        if (n == 555) pl_work(0)->weapon[1].rounds = 0;
        if (n == 655) pl_work(0)->weapon[1].rounds = 3;
    });
    const auto shots = d.lines("Shl03Set");
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NE(shots[0].find("row 0"), std::string::npos);
    EXPECT_NE(shots[1].find("row 1"), std::string::npos);
    EXPECT_NE(shots[2].find("row 0"), std::string::npos);   // the empty one did not flip it
    const auto lights = d.lines("light3 row");
    std::vector<std::string> rows;
    for (const auto& l : lights) rows.push_back(l.substr(l.find("light3 row") + 11, 1));
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0], "2");
    EXPECT_EQ(rows[1], "3");
    EXPECT_EQ(rows[2], "2");
    EXPECT_EQ(rows[3], "1");   // the stance rifle
    const Snap* gun = d.first([](const Snap& s) { return s.mode_l == 51 && s.act_l == 0; });
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->grp_u, 3);
    EXPECT_EQ(gun->mot_u, 17);
    EXPECT_EQ(count(d, "Shl01Set type 0 row 1"), 1u);
    const Snap* back = d.first([](const Snap& s) { return s.mode_l == 52; }, gun->update);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->act, 11);
    EXPECT_EQ(back->act_flags & 0x3, 0);
    // The side byte: 0 at the start, 1 after the first, 0 after the second.
    EXPECT_EQ(d.snaps.front().tp0, 0);
    EXPECT_EQ(d.snaps.back().tp0, 1);
    if (!harness_compare_trace(d.trace, "type01_stance", "unit/types/type01")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
