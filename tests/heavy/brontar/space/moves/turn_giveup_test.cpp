// The space shots' turn phases against a target that keeps moving, through
// the battle-update harness on stage 12: the Brontar (a human in slot 0)
// holds its lock on the type-0x00 mech of slot 1, which a harness call moves
// at the start of every update so that it never comes within the turn's
// reach (the lock point follows the mech's shape one update later). Kind
// 0x21's standing shot swings its turret after a mech weaving across the
// turret's front and gives the turn up after 16 updates; kind 0x29's turning
// shot gives its body turn up after 10 frames of lower motion time; kinds
// 0x24 and 0x25 turn for their aimed shot for as long as the mech keeps out
// of the cone, and fire 10 updates after they first face it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "heavy/brontar/ma21.h"
#include "heavy/brontar/ma_attack.h"
#include "heavy/brontar/ma_space.h"
#include "tests/heavy/brontar/space/moves/mech_lock.h"
#include "tests/heavy/brontar/space/kind21_runs/space_run.h"
#include "world/hit_work.h"

namespace {

using SbRun = spbrontar::Run;
using spbrontar::Snap;

f32 dot3(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Each update's aim state of the Brontar in slot 0.
struct Aim {
    s16 timer0 = 0;
    s32 turret = 0;
    f32 act_timer = 0, rate_l = 0, rate_u = 0;
    bool locked = false;
    f32 off = 0;       // degrees between the body's front and the mech
    f32 mech[3] = {};
};

// The mech set `dist` from the origin of frame `f` (rows X, Y, Z, position)
// at `angle` about the frame's Y axis from its Z axis.
void place_mech(const f32 (*f)[4], s32 angle, f32 dist) {
    PlWork* m = pl_work(1);
    const f32 s = gSin(angle), c = gCos(angle);
    for (int i = 0; i < 3; i++) m->obj.pos[i] = m->obj.old_pos[i] = f[3][i] + dist * (c * f[2][i] + s * f[0][i]);
}
// Around the Brontar's body (its base matrix with its position).
void place_off_body(s32 angle, f32 dist) {
    PlWork* b = pl_work(0);
    f32 f[4][4];
    for (int r = 0; r < 3; r++)
        for (int i = 0; i < 4; i++) f[r][i] = b->base_mat[r][i];
    for (int i = 0; i < 4; i++) f[3][i] = b->obj.pos[i];
    place_mech(f, angle, dist);
}

struct AimRun {
    SbRun run;
    std::vector<Aim> aims;   // index n - 1 for update n

    AimRun(s8 kind, const std::string& script) : run(kind, false, script) { run.pin_centre = true; }
    // Holds the lock over updates [from, to].
    void lock_over(u32 from, u32 to) {
        for (u32 n = from; n <= to; n++) run.before.push_back({n, HarnessPoint::kUpdateStart, hold_mech_lock});
    }
    void go(u32 updates) {
        for (u32 k = 1; k <= updates; k++)
            run.config.calls.push_back({k, HarnessPoint::kUpdateEnd, [this] {
                                            PlWork* u = pl_work(0);
                                            const PlWork* m = pl_work(1);
                                            Aim a;
                                            a.timer0 = u->obj.timer[0];
                                            if (u->cfg.unit_type == 0x21) a.turret = ma21_scratch(u)->turret_yaw;
                                            a.act_timer = u->act_timer;
                                            a.rate_l = u->mot_l.rate;
                                            a.rate_u = u->mot_u.rate;
                                            a.locked = u->lock_target == &m->obj;
                                            f32 d[3];
                                            for (int i = 0; i < 3; i++) {
                                                a.mech[i] = m->obj.pos[i];
                                                d[i] = m->obj.pos[i] - u->obj.pos[i];
                                            }
                                            const f32 l = std::sqrt(dot3(d, d));
                                            const f32 c = l > 0.0f ? dot3(d, u->base_mat[2]) / l : 1.0f;
                                            a.off = std::acos(std::fmax(-1.0f, std::fmin(1.0f, c))) * 57.29578f;
                                            KX_TRACE("  aim t0 %d turret %d timer %.2f rate %.3f/%.3f lock %d off %.2f",
                                                     a.timer0, a.turret, double(a.act_timer), double(a.rate_l),
                                                     double(a.rate_u), int(a.locked), double(a.off));
                                            aims.push_back(a);
                                        }});
        run.run(updates);
    }
    const Aim& aim(u32 n) const { return aims.at(n - 1); }
    // The updates from `from` on with upper mode `mode` and phase `phase`.
    u32 phase_span(u32 from, s8 mode, u8 phase) const {
        return run.span(from, [mode, phase](const Snap& s) { return s.mode_u == mode && s.phase_u == phase; });
    }
};

// Kind 0x21's standing shot (upper body only; started from its table cell,
// as the aim zones give column 0 only for an aim point exactly ahead). The
// mech weaves 22.5 degrees to either side of where the turret points, so
// the turret steps a full 0x400 each update, never settles and never
// reaches its limits: the turn gives up on its 16th update (the one that
// runs the count out, where the turret is not stepped), and the search and
// the shot on the 17th main update follow.
TEST(SpaceTurnGiveUp, Kind21StandingShotTurretGivesUpAfterSixteenUpdates) {
    constexpr u32 kStart = 600, kWeaveTo = 660, kEnd = 720;
    AimRun r(0x21, "");
    r.run.before.push_back({kStart - 40, HarnessPoint::kUpdateStart, [] { place_off_body(0, 150.0f); }});
    r.lock_over(kStart - 40, kEnd);
    r.run.before.push_back({kStart, HarnessPoint::kUpdateStart, [] {
                                PlWork* u = pl_work(0);
                                u->atk_row = 0;
                                u->atk_col = 0;
                                brontar::AttackNumSet(u, SpMa21_Atck_Mshl_Dat);
                            }});
    // Across the turret's own front (node 19 swings with the body's motion).
    for (u32 n = kStart; n <= kWeaveTo; n++)
        r.run.before.push_back({n, HarnessPoint::kUpdateStart,
                                [n] { place_mech(pl_work(0)->parts_mtx[19], n % 2 ? 0x1000 : -0x1000, 150.0f); }});
    r.go(kEnd);

    const u32 s0 = r.run.first(kStart, [](const Snap& s) { return s.mode_u == 4; });
    ASSERT_EQ(s0, kStart);
    EXPECT_EQ(r.run.at(s0).act_u, 0) << "the standing shot";
    EXPECT_EQ(r.run.at(s0).mode_l, 0) << "the lower body stays in footwork";
    EXPECT_EQ(r.phase_span(s0, 4, 1), 16u) << "the turn gives up after 16 updates";
    for (u32 k = 1; k <= 16; k++) {
        const u32 n = s0 + k;
        SCOPED_TRACE("turn update " + std::to_string(k));
        ASSERT_TRUE(r.aim(n).locked);
        EXPECT_NE(r.aim(n).mech[0], r.aim(n - 1).mech[0]) << "the mech keeps moving";
        EXPECT_LT(std::abs(r.aim(n).turret), 0x2000) << "not held at a limit";
        if (k == 16) break;
        EXPECT_EQ(std::abs(r.aim(n).turret - r.aim(n - 1).turret), 0x400) << "a full step: not aimed";
        EXPECT_EQ(r.aim(n).timer0, 16 - k);
    }
    // The update that runs the count out ends the turn without a turret step.
    EXPECT_EQ(r.aim(s0 + 16).turret, r.aim(s0 + 15).turret);
    EXPECT_EQ(r.run.at(s0 + 16).phase_u, 2);
    const u32 search = r.phase_span(s0 + 16, 4, 2);
    EXPECT_GE(search, 1u);
    EXPECT_LE(search, 16u);
    const u32 main = s0 + 16 + search;
    EXPECT_EQ(r.phase_span(main, 4, 3), 17u);
    EXPECT_EQ(r.run.with("ma21 shot slot 0").size(), 1u);
}

// Kind 0x29's space turning shot at the mech held 135 degrees off the body's
// front (re-set there every update while the body turns after it): the body
// turns every update and never faces it; the turn ends on the update whose
// 10.0 of lower motion time run out (act_timer below 0), and the shot follows.
TEST(SpaceTurnGiveUp, Kind29TurningShotGivesUpAfterTenFramesOfMotion) {
    constexpr u32 kPress = 600, kEnd = 720;
    AimRun r(0x29, std::to_string(kPress) + " 1 square\n");
    r.run.before.push_back({kPress - 40, HarnessPoint::kUpdateStart, [] { place_off_body(0, 120.0f); }});
    r.lock_over(kPress - 40, kEnd);
    for (u32 n = kPress; n <= kEnd; n++)
        r.run.before.push_back({n, HarnessPoint::kUpdateStart, [] { place_off_body(0x6000, 120.0f); }});
    r.go(kEnd);

    const u32 s0 = r.run.first(kPress, [](const Snap& s) { return s.mode_u == 4; });
    ASSERT_GT(s0, 0u);
    ASSERT_LT(s0, kPress + 4);
    EXPECT_EQ(r.run.at(s0).act_u, 1) << "the turning shot";
    EXPECT_EQ(r.aim(s0).act_timer, 10.0f);
    // Motion time spent by each turn update; the turn ends on the first
    // update that takes it below 0.
    f32 left = 10.0f;
    u32 n = s0 + 1;
    for (; r.run.at(n).phase_u == 1; n++) {
        SCOPED_TRACE("update " + std::to_string(n));
        ASSERT_LT(n, s0 + 40);
        left -= r.aim(n).rate_l;
        EXPECT_EQ(r.aim(n).act_timer, left);
        EXPECT_GE(left, 0.0f);
        EXPECT_TRUE(r.aim(n).locked);
        EXPECT_GT(r.aim(n).off, 90.0f) << "never facing the mech";
        f32 turned = 0.0f;
        for (int i = 0; i < 3; i++) turned += std::fabs(r.run.at(n).front[i] - r.run.at(n - 1).front[i]);
        EXPECT_GT(turned, 0.01f) << "the body keeps turning";
    }
    left -= r.aim(n).rate_l;
    EXPECT_EQ(r.aim(n).act_timer, left);
    EXPECT_LT(left, 0.0f) << "the turn ended on its motion time";
    EXPECT_EQ(r.run.at(n).phase_u, 2);
    EXPECT_EQ(n - s0, 11u) << "10.0 at 1.0 a frame: below 0 on the 11th turn update";
    EXPECT_GT(r.aim(n).off, 90.0f);
    EXPECT_EQ(r.run.with("ma29 beams slot 0").size(), 1u);
}

// Kinds 0x24 and 0x25: the aimed shot turns toward the mech for all the 100
// updates it is held 135 degrees off the front, without a limit; once the
// mech is left where it is, the body faces it, waits 10 updates and fires.
TEST(SpaceTurnGiveUp, AimedShotsOf24And25TurnForAsLongAsTheTargetEvades) {
    struct Case {
        s8 kind;
        const char* shot_line;
    };
    constexpr u32 kPress = 300, kLeave = 400, kEnd = 480;
    for (const Case c : {Case{0x24, "ma24 aimed shot slot 0"}, Case{0x25, "ma25 beam slot 0"}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        AimRun r(c.kind, std::to_string(kPress) + " 1 square\n");
        r.run.before.push_back({kPress - 40, HarnessPoint::kUpdateStart, [] { place_off_body(0, 120.0f); }});
        r.lock_over(kPress - 40, kEnd);
        for (u32 n = kPress; n <= kLeave; n++)
            r.run.before.push_back({n, HarnessPoint::kUpdateStart, [] { place_off_body(0x6000, 120.0f); }});
        r.go(kEnd);

        const u32 s0 = r.run.first(kPress, [](const Snap& s) { return s.mode_u == 5; });
        ASSERT_GT(s0, 0u);
        ASSERT_LT(s0, kPress + 4);
        const u32 turn = r.phase_span(s0, 5, 1);
        const u32 faced = s0 + turn;
        for (u32 n = s0 + 1; n <= kLeave; n++) {
            SCOPED_TRACE("update " + std::to_string(n));
            ASSERT_EQ(r.run.at(n).phase_u, 1) << "still turning";
            EXPECT_TRUE(r.aim(n).locked);
            EXPECT_GT(r.aim(n).off, 90.0f);
        }
        EXPECT_GT(faced, kLeave + 1);
        EXPECT_LT(faced, kLeave + 12) << "faced soon after the mech stops";
        EXPECT_LT(r.aim(faced).off, 20.0f);
        EXPECT_EQ(r.phase_span(faced, 5, 2), 10u) << "10 updates from facing to the shot";
        EXPECT_EQ(r.run.at(faced + 10).phase_u, 3);
        EXPECT_EQ(r.run.with(c.shot_line).size(), 1u);
        EXPECT_EQ(harness_updates_with(r.run.trace, c.shot_line), std::vector<u32>{faced + 10});
    }
}

}  // namespace
