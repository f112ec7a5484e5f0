// End to end in the battle-update harness: a Brontar kind in slot 0 (a human
// on a pad script) against an idle mech in slot 1. Each update adds one line
// of the Brontar's driver state to the trace.
#include <string>
#include <utility>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/ma20.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_tbl.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"

namespace {

struct Snap {
    u8 phase, step;
    f32 protect;
    u8 hit_off;
    u32 part_mask;
    s16 boost;
};
std::vector<Snap> g_snaps;

void trace_brontar() {
    PlWork* u = pl_work(0);
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    g_snaps.push_back({o.phase, o.step, u->invul_time, o.hit_off, u->part_bits, u->boost});
    KX_TRACE("  ma phase %d step %d entry %d/%d/%d act %d mode %d/%d act_u %d/%d act_l %d/%d flags %04x move %d air %d "
             "thrust %d/%d/%d/%d boost %d spd %.3f/%.3f/%.3f ang %04x/%x pose %.3f/%.3f mot %d/%d %.2f/%.2f st %d prot %.1f "
             "hit %02x mask %08x auto %d/%d",
             o.phase, o.step, u->cfg.app_mode, u->app_step, u->entry_done, u->act, u->mode_u, u->mode_l,
             u->act_u.action, u->act_u.phase, u->act_l.action, u->act_l.phase, u->act_flags, u->move_kind,
             u->air_state, o.boost_count, o.boost_mask, o.boost_dir, o.boost_big, u->boost, double(o.speed),
             double(o.accel), double(o.vec[1]), unsigned(o.ang[1] & 0xffff), unsigned(lean_x(u)),
             double(u->rest_trn[1][1]), double(u->node_ang[1][0]), u->mot_l.group, u->mot_l.motion,
             double(u->mot_l.elapsed), double(u->mot_l.key_time), u->mot_l.status, double(u->invul_time), o.hit_off,
             u->part_bits, u->auto_pilot, u->auto_step);
}

struct BRun {
    const char* name;
    s8 type;
    u8 stage;
    const char* script;
    u32 updates;
    std::vector<u32> frames;
    u8 point = 2;   // order value of team 0's first draw: the stage point (2: type 15 on the plain stages)
};

HarnessConfig config(const BRun& r) {
    HarnessConfig c;
    c.stage = r.stage;
    c.game_kind = 1;
    c.units[0] = {r.type, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.script = r.script;
    for (u32 k = 1; k <= r.updates; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_brontar});
    return c;
}

// After the hand-over (update 153): the lever ahead, the boost twice, then a
// turn to the left.
const char* kPlay =
    "154-162 1 up\n"
    "156-158 1 cross\n"
    "164 1 cross\n"
    "166-172 1 left\n";
constexpr u32 kUpdates = 176, kShot = 170;

class BrontarRun : public ::testing::TestWithParam<BRun> {};

TEST_P(BrontarRun, GoldenTraceAndFrames) {
    const BRun& r = GetParam();
    Sys->entry_order = 0;
    PlAppRndPosSet();
    AppRndPos[0][0] = r.point;
    AppRndPosPtr[0] = 0;
    g_snaps.clear();
    BattleHarness h;
    h.start(config(r));
    for (u32 at : r.frames) {
        h.run_updates(at);
        kx_golden_compare(h.shown_after_next_frame(), "heavy/brontar/driver", (std::string(r.name) + "_" + std::to_string(at)).c_str());
    }
    h.run_updates(r.updates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    // Set-up and the first move step in the battle's first update; then the
    // entrance, the hand-over and play in order; protection 10.0 through the
    // entrance, 5.0 from the hand-over, the hits off while it runs.
    ASSERT_EQ(g_snaps.size(), r.updates);
    EXPECT_EQ(g_snaps[0].phase, 1);
    EXPECT_EQ(g_snaps[0].step, 1);
    u8 last = 1;
    bool handed = false;
    for (std::size_t i = 0; i < g_snaps.size(); i++) {
        const Snap& s = g_snaps[i];
        SCOPED_TRACE("update " + std::to_string(i + 1));
        ASSERT_TRUE(s.step == last || s.step == last + 1) << int(s.step);
        if (s.step == 1) {
            EXPECT_FLOAT_EQ(s.protect, 9.0f);   // 10.0 less this update's count
        }
        if (s.step == 3 && last == 2) {
            EXPECT_FLOAT_EQ(s.protect, 5.0f);
            handed = true;
        }
        last = s.step;
        EXPECT_EQ(s.hit_off, s.protect > 0.0f ? 0x80 : 0);
        // Kind 0x20 hides a hatch's covers while a pod leaves through it.
        const u32 hatches = r.type == 0x20 ? kMa20Hatch0Parts | kMa20Hatch1Parts : 0u;
        EXPECT_EQ(s.part_mask | hatches, MaTransBit[r.type - 0x20]);
        EXPECT_LE(s.boost, 4000);
    }
    EXPECT_TRUE(handed);
    if (!harness_compare_trace(t, r.name, "heavy/brontar/driver")) GTEST_SKIP() << "trace baseline written";
}

INSTANTIATE_TEST_SUITE_P(Kinds, BrontarRun,
                         ::testing::Values(BRun{"k20", 0x20, 0, kPlay, kUpdates, {kShot}}, BRun{"k21", 0x21, 0, kPlay, kUpdates, {kShot}},
                                           BRun{"k22", 0x22, 0, kPlay, kUpdates, {kShot}}, BRun{"k23", 0x23, 0, kPlay, kUpdates, {kShot}},
                                           BRun{"k24", 0x24, 0, kPlay, kUpdates, {kShot}}, BRun{"k25", 0x25, 0, kPlay, kUpdates, {kShot}},
                                           BRun{"k26", 0x26, 0, kPlay, kUpdates, {kShot}}, BRun{"k27", 0x27, 0, kPlay, kUpdates, {kShot}},
                                           BRun{"k28", 0x28, 0, kPlay, kUpdates, {kShot}}, BRun{"k29", 0x29, 0, kPlay, kUpdates, {kShot}},
                                           BRun{"k2a", 0x2a, 0, kPlay, kUpdates, {kShot}},
                                           // Stage 3's drop-in point (type 3, 300.0 up): a flier is
                                           // pitched down, its entrance ends and the opening with it.
                                           BRun{"k20_drop", 0x20, 3, "", 440, {250}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
