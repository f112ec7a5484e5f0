// Kind 0x21's space attacks on a pad script, end to end through the
// battle-update harness on stage 12 against the type-0x00 mech of team 1:
// the space charge, a standing and a turning cannon shot with their recoil
// drift, and the stance shot that returns to the space stance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "heavy/brontar/ma21.h"
#include "heavy/brontar/ma_attack.h"
#include "heavy/brontar/ma_space.h"
#include "services/sound.h"
#include "tests/heavy/brontar/space/kind21_runs/space_run.h"

namespace {

using SbRun = spbrontar::Run;
using spbrontar::Snap;

// The attack state of the Brontar in slot 0 after an update.
struct Arm {
    s16 timer0 = 0;
    s32 turret = 0, pitch = 0;
    f32 recoil = 0, act_timer = 0;
    bool target = false, thruster_loop = false;
    f32 pos[3] = {};
};

// Once the pads are live: the charge, a standing shot at the mech ahead
// (started by hand, see below), a turning shot at the mech set off to the
// side, then the stance held with a shot in it.
const char* kScript =
    "560 1 triangle\n"
    "900 1 square\n"
    "1060-1240 1 circle\n"
    "1120 1 square\n";
constexpr u32 kUpdates = 1300;
constexpr u32 kAhead = 755, kStanding = 760, kSideways = 895;

f32 dist(const f32* a, const f32* b) {
    const f32 d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// The mech at a distance along a row of the Brontar's base matrix.
void place_mech(int row, f32 d) {
    PlWork* u = pl_work(0);
    PlWork* m = pl_work(1);
    for (int i = 0; i < 3; i++) m->obj.pos[i] = u->obj.pos[i] + d * u->base_mat[row][i];
}

struct Sp21Run {
    SbRun run{0x21, false, kScript};
    std::vector<Arm> arms;   // index n - 1 for update n

    Sp21Run() {
        run.pin_centre = true;
        // The mech is set 150 ahead of the Brontar, then 120 to its right
        // (a move by hand drops the pilot's lock: the shots then aim along
        // the aim point ahead, the turret and barrel report aimed at once).
        run.before.push_back({kAhead, HarnessPoint::kUpdateStart, [] { place_mech(2, 150.0f); }});
        // The aim zones have no rows for the Brontar kinds (zero limits), so
        // the main weapon's column 0 needs an aim point exactly ahead: the
        // standing shot is started from its own table cell.
        run.before.push_back({kStanding, HarnessPoint::kUpdateStart, [] {
                                  PlWork* u = pl_work(0);
                                  u->atk_row = 0;
                                  u->atk_col = 0;
                                  brontar::AttackNumSet(u, SpMa21_Atck_Mshl_Dat);
                              }});
        run.before.push_back({kSideways, HarnessPoint::kUpdateStart, [] { place_mech(0, 120.0f); }});
        for (u32 k = 1; k <= kUpdates; k++)
            run.config.calls.push_back({k, HarnessPoint::kUpdateEnd, [this] {
                                            PlWork* u = pl_work(0);
                                            Arm a;
                                            a.timer0 = u->obj.timer[0];
                                            a.turret = ma21_scratch(u)->turret_yaw;
                                            a.pitch = u->cannon_elev;
                                            a.recoil = ma21_scratch(u)->recoil_speed;
                                            a.act_timer = u->act_timer;
                                            a.target = u->lock_target != nullptr;
                                            a.thruster_loop = qs_w.pl_loop[0][3].rec != nullptr;
                                            for (int i = 0; i < 3; i++) a.pos[i] = u->obj.pos[i];
                                            KX_TRACE("  sb21 t0 %d turret %d pitch %d recoil %.3f timer %.2f tgt %d loop %d",
                                                     a.timer0, a.turret, a.pitch, double(a.recoil),
                                                     double(a.act_timer), int(a.target), int(a.thruster_loop));
                                            arms.push_back(a);
                                        }});
    }
    const Arm& arm(u32 n) const { return arms.at(n - 1); }
    // Updates from `from` on in a row with upper mode `mode` and phase `phase`.
    u32 span(u32 from, s8 mode, u8 phase) const {
        return run.span(from, [mode, phase](const spbrontar::Snap& s) { return s.mode_u == mode && s.phase_u == phase; });
    }
    u32 first(u32 from, s8 mode, u8 phase) const {
        return run.first(from, [mode, phase](const Snap& s) { return s.mode_u == mode && s.phase_u == phase; });
    }
};

// The space charge: its turn (at most 11 updates) and dash (at most 31),
// the strike until lower frame 10 and the return, with the thruster loop
// from the init to the end of the dash.
TEST(SpaceBrontar21Attacks, ChargeShotsAndStanceShotOnAPadScript) {
    Sp21Run r;
    r.run.frames = {580, 1150};
    r.run.frame_name = "sp21";
    r.run.area = "heavy/brontar/space/kind21_attacks";
    r.run.run(kUpdates);
    const bool have = harness_compare_trace(r.run.trace, "sp21", "heavy/brontar/space/kind21_attacks");
    for (u32 n = 1; n <= kUpdates; n++)
        for (int i = 0; i < 3; i++) ASSERT_TRUE(std::isfinite(r.run.at(n).pos[i])) << n;

    // ---- the charge (upper mode 3) ----
    const u32 c0 = r.run.first(560, [](const Snap& s) { return s.mode_u == 3; });
    ASSERT_GT(c0, 0u);
    ASSERT_TRUE(r.arm(c0).target);
    EXPECT_EQ(r.run.at(c0).mode_l, -2) << "the charge takes both halves";
    EXPECT_FALSE(r.arm(c0 - 1).thruster_loop);
    const u32 turn = r.span(c0, 3, 1);
    EXPECT_GE(turn, 1u);
    EXPECT_LE(turn, 11u);
    const u32 dash = c0 + turn;
    ASSERT_EQ(r.run.at(dash).phase_u, 2);
    EXPECT_EQ(r.run.at(dash).speed, 1.1f) << "the dash flies at 1.1";
    EXPECT_EQ(r.run.at(dash).thrust[1], 4);
    EXPECT_EQ(r.run.at(dash).thrust[3], 4);
    const u32 dash_len = r.span(dash, 3, 2);
    EXPECT_LE(dash_len, 31u);
    const u32 strike = dash + dash_len;
    ASSERT_EQ(r.run.at(strike).phase_u, 3);
    // Without reaching the target, the dash runs its 31 updates.
    if (dist(r.arm(strike).pos, pl_work(1)->obj.pos) > 30.0f) {
        EXPECT_EQ(dash_len, 31u);
    }
    for (u32 n = c0; n < strike; n++) EXPECT_TRUE(r.arm(n).thruster_loop) << n;
    EXPECT_FALSE(r.arm(strike).thruster_loop) << "the loop stops when the dash ends";
    EXPECT_LT(r.run.at(strike).accel, 0.0f) << "the strike brakes";
    EXPECT_EQ(r.run.at(strike).motion, 0);
    const u32 back = r.first(strike, 3, 4);
    ASSERT_GT(back, strike);
    EXPECT_EQ(back - strike, 10u) << "the strike runs to lower frame 10";
    const u32 end = r.run.first(back, [](const Snap& s) { return s.mode_u != 3; });
    ASSERT_GT(end, 0u);
    EXPECT_EQ(r.run.at(end).mode_l, 0) << "the space setter hands back to footwork";
    EXPECT_EQ(r.run.at(end).speed, 0.0f);

    // ---- two shots (upper mode 4): the standing one, then the turning one ----
    struct Shot {
        u32 from;
        u8 action;
        s8 lower;   // the lower mode while the shot runs
    };
    for (const Shot s : {Shot{760, 0, 0}, Shot{900, 1, -2}}) {
        SCOPED_TRACE("shot from " + std::to_string(s.from));
        const u32 s0 = r.run.first(s.from, [](const Snap& x) { return x.mode_u == 4; });
        ASSERT_GT(s0, 0u);
        ASSERT_LT(s0, s.from + 4);
        EXPECT_EQ(r.run.at(s0).act_u, s.action);
        EXPECT_EQ(r.run.at(s0 + 2).mode_l, s.lower);
        const u32 turn_len = r.span(s0, 4, 1);
        EXPECT_GE(turn_len, 1u);
        EXPECT_LE(turn_len, s.action == 0 ? 16u : 11u);
        const u32 search = s0 + turn_len;
        const u32 search_len = r.span(search, 4, 2);
        EXPECT_LE(search_len, 16u);
        const u32 main = search + search_len;
        EXPECT_EQ(r.span(main, 4, 3), 17u) << "the shot on the 17th update of the main phase";
        const u32 fire = main + 17;
        EXPECT_EQ(r.arm(fire).timer0, 70);
        EXPECT_EQ(r.arm(fire).recoil, 0.6f);
        // The drift: 0.6 less 0.01 an update along the barrel's back, about
        // 60 updates and 18.3 in all, inside the 70-update term.
        u32 drift = 0;
        for (u32 n = fire + 1; n < fire + 70 && r.arm(n).recoil > 0.0f; n++) drift++;
        EXPECT_GE(drift, 58u);
        EXPECT_LE(drift, 61u);
        const f32 moved = dist(r.arm(fire + 69).pos, r.arm(fire).pos);
        EXPECT_NEAR(moved, 18.3f, 0.35f);
        EXPECT_EQ(r.span(fire, 4, 4), 70u);
        const Snap& after = r.run.at(fire + 70);
        EXPECT_NE(after.mode_u, 4);
        if (s.action == 1) {
            EXPECT_EQ(after.mode_l, 0) << "the turning shot ends through the space setter";
        }
    }
    EXPECT_EQ(r.run.with("ma21 shot slot 0").size(), 3u);

    // ---- the stance shot (upper mode 8) and back to the stance (action 0x10) ----
    const u32 n0 = r.run.first(1120, [](const Snap& s) { return s.mode_u == 8; });
    ASSERT_GT(n0, 0u);
    EXPECT_EQ(r.run.at(n0 - 1).act, 0x10) << "the stance shot starts from the space stance";
    const u32 nturn = r.span(n0, 8, 1);
    EXPECT_LE(nturn, 11u);
    const u32 nsearch = r.span(n0 + nturn, 8, 2);
    EXPECT_LE(nsearch, 16u);
    const u32 nmain = n0 + nturn + nsearch;
    EXPECT_EQ(r.span(nmain, 8, 3), 17u);
    const u32 nfire = nmain + 17;
    EXPECT_EQ(r.arm(nfire).timer0, 50);
    EXPECT_EQ(r.span(nfire, 8, 4), 50u);
    EXPECT_EQ(dist(r.arm(nfire + 20).pos, r.arm(nfire).pos), 0.0f) << "no recoil in the stance";
    const Snap& stance = r.run.at(nfire + 50);
    EXPECT_EQ(stance.act, 0x10);
    EXPECT_EQ(stance.mode_l, 16);
    EXPECT_EQ(stance.flags & 3, 0);
    if (!have) GTEST_SKIP() << "baseline written";
}

}  // namespace
