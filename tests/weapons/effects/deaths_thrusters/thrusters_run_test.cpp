// Thruster flames on a real unit in the battle-update harness: a type-0x00
// mech on a pad script (boosted jump, re-boost, fall, landing, steps) whose own
// actions write its boost bytes, with the six flames its set-up hook spawned
// (ids 0 to 5). Each update adds the owner's boost bytes and every flame's
// burn step to the trace; the flames must follow the bytes in every update,
// and an ignition flare comes with each ignition only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/trace.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "world/work.h"

namespace {

struct Flame {
    s32 id;       // boost id (the record's timer A)
    u8 step;      // burn step after the update
    bool burns;   // the burn condition over the owner's bytes
    std::string swing;   // "X/Z" of the flame's swing
};
struct Upd {
    u32 n;
    s8 count, mask, dir, big;
    s32 act;
    std::vector<Flame> flames;   // slot 0's plain flames, list order
    u32 big_flames;              // slot 0's big-flame records
    u32 flares;                  // live ignition flares
};
std::vector<Upd> g_upd;

void record(u32 n) {
    PlWork* u = pl_work(0);
    const ObjWork& o = u->obj;
    Upd r{n, o.boost_count, o.boost_mask, o.boost_dir, o.boost_big, u->act, {}, 0, 0};
    std::string s;
    for (ObjWork* w = WorkMoveHead[kEffectList]; w; w = w->next) {
        if (!w->alive) continue;
        if (w->owner != &u->obj) continue;
        if (w->move == efct10_move && w->phase == PHASE_MAIN) r.flares++;
        if (w->type != 0) continue;
        if (w->move == efct0d_move) r.big_flames++;
        if (w->move != efct0c_move || w->phase != PHASE_MAIN) continue;
        char text[200];
        efct_trace_alpha(w, text, sizeof text);
        const char* sw = std::strstr(text, "swing ");
        const Flame f{w->timer[0], w->step, efct0c_burns(w) != 0, sw ? sw + 6 : ""};
        r.flames.push_back(f);
        char b[24];
        std::snprintf(b, sizeof b, " %d:%u", int(f.id), unsigned(f.step));
        s += b;
    }
    KX_TRACE("  thrust count %d mask %d dir %d big %d act %d flames%s flares %u", o.boost_count, o.boost_mask,
             o.boost_dir, o.boost_big, u->act, s.c_str(), r.flares);
    g_upd.push_back(r);
}

// One update of a flame after step `prev`: it burns only while the owner's
// bytes say so; it lights at once from rest and keeps burning while they do;
// once out of burning it shrinks (step 2), ends (3) and rests (0) whatever
// the bytes say. A change of the owner's direction byte while the flame's
// swing follows its class sets the burn step to 1 first (`restart`): the
// flame then burns on, or goes out at once.
bool steps_on(const Flame& f, u8 prev) {
    if (f.step == 1 && !f.burns) return false;
    switch (prev) {
    case 0:
    case 1: return f.step == (f.burns ? 1 : prev == 1 ? 2 : 0);
    case 2: return f.step == 2 || f.step == 3;
    default: return f.step == 0;
    }
}
void follows(const Flame& f, u8 prev, bool restart = false) {
    EXPECT_TRUE(steps_on(f, prev) || (restart && steps_on(f, 1)))
        << "flame " << f.id << " step " << int(prev) << " to " << int(f.step) << (f.burns ? " burning" : "");
}

// After the opening: a held jump (the boosted rise), let go, pressed again in
// the air (the re-boost), let go (the fall and the landing), then two steps
// on double taps, ahead and to the left.
const char* kScript =
    "200-290 1 cross\n"
    "300-330 1 cross\n"
    "530 1 up\n"
    "532-533 1 up\n"
    "580 1 left\n"
    "582-583 1 left\n";
constexpr u32 kUpdates = 660;
// Frames: the ignition with its flares, the boosted rise, going out, the
// re-ignition in the air, the step's back-pack pair.
constexpr u32 kFrames[] = {262, 280, 294, 302, 590};

TEST(Effects4Thrusters, FlamesFollowTheBoostOfAScriptedUnit) {
    HarnessConfig c;
    c.stage = 0;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    c.script = kScript;
    g_upd.clear();
    for (u32 n = 1; n <= kUpdates; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               record(n);
                               const PlWork* u = pl_work(0);
                               // behind the unit and to its side, so the back pack and the legs show
                               const f32 yaw = f32(u->obj.ang[1] & 0xffff) * (6.2831853f / 65536.0f);
                               const f32 fx = std::sin(yaw), fz = std::cos(yaw);
                               const f32 at[3] = {u->obj.pos[0], u->obj.pos[1] + 10.0f, u->obj.pos[2]};
                               kxtest::set_camera(at, -70.0f * fx + 35.0f * fz, 12.0f, -70.0f * fz - 35.0f * fx);
                           }});
    BattleHarness h;
    RndInit();
    h.start(c);
    for (u32 at : kFrames) {
        h.run_updates(at);
        kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/deaths_thrusters", ("thrusters_" + std::to_string(at)).c_str());
    }
    h.run_updates(kUpdates);
    std::vector<std::string> t = h.trace;
    h.stop();
    const bool have = harness_compare_trace(t, "thrusters", "weapons/effects/deaths_thrusters");
    ASSERT_EQ(g_upd.size(), kUpdates);

    // The set-up hook gave the unit its six flames, ids 0 to 5; each burns
    // exactly while the owner's bytes say so, in every update.
    u32 ignitions[kUpdates + 1] = {};
    u8 last[6] = {};   // by boost id
    bool all_six = false, back_only = false, reboost = false;
    for (const Upd& r : g_upd) {
        SCOPED_TRACE("update " + std::to_string(r.n));
        ASSERT_EQ(r.flames.size(), 6u);
        std::vector<s32> ids;
        u32 burning = 0;
        for (std::size_t i = 0; i < 6; i++) {
            const Flame& f = r.flames[i];
            ids.push_back(f.id);
            // on the ground the flames are never asked back while going out
            EXPECT_EQ(f.step == 1, f.burns) << "flame " << f.id << " step " << int(f.step);
            const u8 p = last[f.id];
            follows(f, p);
            if (f.step == 1 && p != 1) ignitions[r.n]++;
            burning += f.step == 1;
            last[f.id] = f.step;
        }
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<s32>{0, 1, 2, 3, 4, 5}));
        // A big flame for every nozzle; those of the class-0 rows 3 and 5 are
        // gone after two updates, rows 0, 1, 2 and 4 (class 1) keep theirs.
        EXPECT_EQ(r.big_flames, r.n <= 2 ? 6u : 4u);
        all_six |= burning == 6 && r.act == 6;
        reboost |= burning == 6 && r.act == 9;
        // a step keeps the leg groups off: only the back pair (group 4) burns
        if (r.act == 17 && burning) {
            back_only = true;
            for (const Flame& f : r.flames) EXPECT_EQ(f.step == 1, f.id <= 1) << f.id;
        }
        // one flare per ignition, in its main phase from the ignition's update
        // to the 20th (it ends in the 21st)
        u32 want = 0;
        for (u32 k = r.n >= 19 ? r.n - 19 : 1; k <= r.n; k++) want += ignitions[k];
        EXPECT_EQ(r.flares, want);
    }
    EXPECT_TRUE(all_six);
    EXPECT_TRUE(reboost);
    EXPECT_TRUE(back_only);
    // Going out after the rise: five shrinking updates after the one that
    // finds the counter 0, step 3, reset in the seventh.
    u32 out = 0;
    for (std::size_t i = 1; i < g_upd.size() && !out; i++)
        if (g_upd[i - 1].flames[0].step == 1 && g_upd[i].flames[0].step == 2) out = u32(i);
    ASSERT_NE(out, 0u);
    std::vector<u8> steps;
    for (u32 k = out; k < out + 8; k++) steps.push_back(g_upd[k].flames[0].step);
    EXPECT_EQ(steps, (std::vector<u8>{2, 2, 2, 2, 2, 2, 3, 0}));
    if (!have) GTEST_SKIP() << "trace baseline written";
}

}  // namespace

namespace {

// Space: the same unit type flying in on stage 12 (its auto-pilot's pad bits:
// rise, forward boost) and then stepping left and right on a pad script; the
// space actions write the nozzle mask, the swing class (0x10 ahead, 0x30 and
// 0x20 the sides) and the big-flame mask. Each flame burns only while its
// owner's bytes say so, lights as soon as they do unless it is still going
// out, and swings toward the class.
TEST(Effects4Thrusters, SpaceFlamesSwingAndGiveWayToTheBigFlame) {
    HarnessConfig c;
    c.stage = 12;
    c.space = true;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    c.script = "440 1 left\n443-455 1 left\n560 1 right\n563-575 1 right\n";
    g_upd.clear();
    constexpr u32 kSpace = 640;
    for (u32 n = 1; n <= kSpace; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] { record(n); }});
    BattleHarness h;
    RndInit();
    h.start(c);
    for (u32 at : {446u, 462u, 515u}) {
        h.run_updates(at);
        kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/deaths_thrusters", ("space_thrusters_" + std::to_string(at)).c_str());
    }
    h.run_updates(kSpace);
    std::vector<std::string> t = h.trace;
    h.stop();
    const bool have = harness_compare_trace(t, "space_thrusters", "weapons/effects/deaths_thrusters");
    ASSERT_EQ(g_upd.size(), kSpace);

    u8 last[6] = {};   // by boost id
    s8 last_dir = 0;
    bool covered = false;   // a flame kept off by the big-flame mask while the counter runs
    u32 restarts = 0;       // flames whose step a direction change restarted
    for (const Upd& r : g_upd) {
        SCOPED_TRACE("update " + std::to_string(r.n));
        ASSERT_EQ(r.flames.size(), 6u);
        const bool turned = r.dir != last_dir;
        last_dir = r.dir;
        for (const Flame& f : r.flames) {
            ASSERT_TRUE(f.id >= 0 && f.id < 6) << f.id;
            follows(f, last[f.id], turned);
            restarts += !steps_on(f, last[f.id]);
            covered |= r.count != 0 && (r.mask & r.big) != 0 && !f.burns && f.step != 1;
            last[f.id] = f.step;
        }
    }
    EXPECT_TRUE(covered);
    EXPECT_GT(restarts, 0u);
    // The swing of a swinging nozzle (row 0): toward the side class 0x30 from
    // rest in 16 steps of 384; then, turned to 0x20, back across in 16 steps
    // of 768 (a flame already swinging turns over 16 updates).
    auto swing_z = [](const Upd& r) { return std::stoi(r.flames[0].swing.substr(r.flames[0].swing.find('/') + 1)); };
    std::size_t at = 0;
    while (at < g_upd.size() && u8(g_upd[at].dir) != 0x30) at++;
    ASSERT_LT(at + 16, g_upd.size());
    for (int k = 1; k <= 16; k++) EXPECT_EQ(swing_z(g_upd[at + k - 1]), 384 * k) << k;
    at += 16;
    while (at < g_upd.size() && u8(g_upd[at].dir) == 0x30) EXPECT_EQ(swing_z(g_upd[at++]), 6144);
    ASSERT_LT(at + 16, g_upd.size());
    ASSERT_EQ(u8(g_upd[at].dir), 0x20);
    for (int k = 1; k <= 16; k++) EXPECT_EQ(swing_z(g_upd[at + k - 1]), 6144 - 768 * k) << k;
    if (!have) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
