// Kind 0x29 end to end in the battle-update harness, standing on the test
// disc's 30-degree ramp of stage 0 (rising along +X): as a human on a pad
// script (a standing shot, a turning shot, a jump with the air shot, a hover
// run) and as a CPU under the mech AI, against a type-0x00 mech. Each update
// adds a line of the kind's state (modes, action words, the phase count, the
// cannon pitch, the tilt, the run hold, the lower motion) to the trace; the
// kind's rules are checked on every update.
#include <cmath>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/kinds/ma29.h"
#include "heavy/brontar/ma_rec.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "world/floor.h"

namespace {

struct Snap {
    u32 update;
    u8 step;
    s8 mode_u, mode_l;
    u8 action, phase;
    s16 timer0;
    s32 pitch;
    s32 tilt_x, tilt_z;
    s8 hold;
    s8 status;
    s8 air;
    s16 motion;
    f32 pos[3];
    s32 yaw;
    bool target;
    f32 rate_u;   // play speed of the upper motion channel
};
std::vector<Snap> g_snaps;
u32 g_update = 0;

void trace_kind() {
    g_update++;
    PlWork* u = pl_work(0);
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    g_snaps.push_back({g_update, o.step, u->mode_u, u->mode_l, u->act_u.action, u->act_u.phase, o.timer[0],
                       u->cannon_elev, u->tilt_x, u->tilt_z, u->hover_hold, u->mot_l.status, u->air_state,
                       u->mot_l.motion, {o.pos[0], o.pos[1], o.pos[2]}, o.ang[1] & 0xffff, u->lock_target != nullptr,
                       u->mot_u.rate});
    KX_TRACE("  k step %d mode %d/%d act_u %d/%d/%d act_l %d/%d act %d flags %04x pos %.3f %.3f %.3f yaw %04x "
             "spd %.3f/%.4f vy %.4f t0 %d pitch %d tilt %d/%d hold %d air %d mot %d/%d %.1f st %d rounds %d lock %d",
             o.step, u->mode_u, u->mode_l, u->act_u.action, u->act_u.phase, u->act_u.sub, u->act_l.action,
             u->act_l.phase, u->act, u->act_flags, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]),
             unsigned(o.ang[1] & 0xffff), double(o.speed), double(o.accel), double(o.vec[1]), o.timer[0],
             u->cannon_elev, u->tilt_x, u->tilt_z, u->hover_hold, u->air_state, u->mot_l.group, u->mot_l.motion,
             double(u->mot_l.key_time), u->mot_l.status, u->weapon[0].rounds, u->lock_target ? 1 : 0);
}

bool g_placed = false;
u32 g_placed_at = 0;
// On its first update after the hand-over the Brontar is set on the ramp,
// facing +Z (the ramp rises to its left), and the mech 150.0 ahead of it.
void place() {
    PlWork* b = pl_work(0);
    if (g_placed || b->obj.step < 3) return;
    g_placed = true;
    g_placed_at = g_update + 1;
    KX_TRACE("  placed");
    b->obj.pos[0] = 630.0f;
    b->obj.pos[2] = 620.0f;
    b->obj.ang[1] = 0;
    b->obj.pos[1] = 60.0f;
    b->obj.pos[1] = GetFloorHit(b->obj.pos);
    PlWork* m = pl_work(1);
    m->obj.pos[0] = 630.0f;
    m->obj.pos[2] = 770.0f;
    m->obj.pos[1] = 2.0f;
}

struct FightRun {
    const char* name;
    bool cpu;
    const char* script;
    u32 updates;
    u32 frame;
};

HarnessConfig config(const FightRun& r) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x29, 0, 0, 0, u8(r.cpu ? 1 : 0)};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.script = r.script;
    for (u32 k = 1; k <= r.updates; k++) {
        c.calls.push_back({k, HarnessPoint::kUpdateStart, place});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_kind});
    }
    return c;
}

int lines_with(const std::vector<std::string>& t, const char* part) {
    int n = 0;
    for (const std::string& l : t) n += l.find(part) != std::string::npos;
    return n;
}

// After the hand-over: a standing shot, a turning shot at the mech walked
// off to the side, a jump with the air shot, a hover run ahead.
const char* kPad =
    "200 1 square\n"
    "330-340 2 left\n"
    "340 1 square\n"
    "480 1 cross\n"
    "486 1 square\n"
    "700-760 1 up\n";

// The phase numbers of a machine: the main phase and the recovery.
u8 main_phase(u8 action) { return action == 0 ? 2 : 3; }

// Every shot: the main phase ran 16 updates before the one that fired (the
// 17th), then the recovery ran 70 updates (for the air shot, counting only
// while the lower motion has ended or looped) and the attack ended.
void check_shots(const std::vector<Snap>& s, int& shots, int& air_shots) {
    for (std::size_t i = 18; i < s.size(); i++) {
        const Snap& a = s[i];
        if (a.mode_u < 0 || a.mode_u > 2 || a.phase != main_phase(a.action) + 1 || a.timer0 != 70) continue;
        if (s[i - 1].phase != main_phase(a.action)) continue;
        SCOPED_TRACE("shot at update " + std::to_string(a.update));
        shots++;
        // The aim ended with the count at 16 (update i - 17).
        for (std::size_t j = 1; j <= 17; j++) {
            EXPECT_EQ(s[i - j].phase, main_phase(a.action)) << j;
            EXPECT_EQ(s[i - j].timer0, s16(j - 1)) << j;
        }
        EXPECT_NE(s[i - 18].phase, main_phase(a.action));
        s16 left = 70;
        std::size_t k = i + 1;
        for (; k < s.size() && s[k].mode_u == a.mode_u; k++) {
            // The recovery reads the motion's state as the update starts.
            const s16 want = a.action == 2 && s[k - 1].status == 0 ? left : s16(left - 1);
            ASSERT_EQ(s[k].timer0, want) << "update " << s[k].update;
            left = want;
        }
        ASSERT_LT(k, s.size());
        EXPECT_EQ(left, 1);   // the update that found 1 ended it
        if (a.action != 2) {
            EXPECT_EQ(k - i, 70u);
        }
        if (a.action == 2) {
            air_shots++;
            EXPECT_EQ(s[k].air, 0);
        }
    }
}

class Ma29Fight : public ::testing::TestWithParam<FightRun> {};

TEST_P(Ma29Fight, GoldenTraceAndFrame) {
    const FightRun& r = GetParam();
    Sys->entry_order = 0;
    PlAppRndPosSet();
    AppRndPos[0][0] = 2;
    AppRndPosPtr[0] = 0;
    g_snaps.clear();
    g_placed = false;
    g_placed_at = 0;
    g_update = 0;
    BattleHarness h;
    h.start(config(r));
    h.run_updates(r.frame);
    kx_golden_compare(h.shown_after_next_frame(), "heavy/brontar/kinds/kind29", (std::string(r.name) + "_" + std::to_string(r.frame)).c_str());
    h.run_updates(r.updates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    ASSERT_FALSE(g_snaps.empty());
    // The cannon stays within its range and aims 0x200 at most an update; a
    // larger change is only the idle upper-body check's ease back to rest,
    // 0.8 a frame at the upper motion's speed, truncated.
    for (std::size_t i = 1; i < g_snaps.size(); i++) {
        SCOPED_TRACE("update " + std::to_string(g_snaps[i].update));
        EXPECT_GE(g_snaps[i].pitch, kMa29PitchLo);
        EXPECT_LE(g_snaps[i].pitch, kMa29PitchHi);
        const s32 prev = g_snaps[i - 1].pitch;
        if (std::abs(g_snaps[i].pitch - prev) > 0x200) {
            EXPECT_EQ(g_snaps[i].pitch, s32(std::pow(0.8f, g_snaps[i - 1].rate_u) * f32(prev)));
        }
    }
    int shots = 0, air_shots = 0;
    check_shots(g_snaps, shots, air_shots);
    EXPECT_EQ(shots, lines_with(t, "ma29 beams") + lines_with(t, "ma29 click"));
    EXPECT_GT(lines_with(t, "ma29 beams"), 0);
    // A landing lands once: a grounded unit is not landed again every update.
    EXPECT_EQ(lines_with(t, "ma29 landed"), air_shots);
    if (r.cpu) {
        // The CPU's lock: the cannon is raised or lowered to its target.
        bool aimed = false;
        for (const Snap& s : g_snaps) aimed |= s.target && s.pitch != 0;
        EXPECT_TRUE(aimed);
    } else {
        EXPECT_EQ(air_shots, 1);
        // Standing on the ramp facing +Z (it rises to the left): the body
        // rolls to its limit and does not pitch.
        int on_ramp = 0;
        for (const Snap& s : g_snaps) {
            if (s.step != 3 || s.update < g_placed_at + 3 || s.mode_u != -2 || s.yaw != 0 || s.pos[0] < 620.0f) continue;
            on_ramp++;
            EXPECT_EQ(s.tilt_x, 0) << s.update;
            EXPECT_EQ(s.tilt_z, 0x1000) << s.update;
        }
        EXPECT_GT(on_ramp, 30);
        // The hover run holds the engine loop; it stops on the first update
        // without a run state, and on flat ground the body stands level.
        std::size_t last_run = 0;
        for (std::size_t i = 0; i < g_snaps.size(); i++)
            if (g_snaps[i].mode_l >= 32 && g_snaps[i].mode_l <= 34) {
                EXPECT_EQ(g_snaps[i].hold, 1) << g_snaps[i].update;
                last_run = i;
            }
        ASSERT_GT(last_run, 0u);
        ASSERT_LT(last_run + 2, g_snaps.size());
        EXPECT_EQ(g_snaps[last_run + 1].hold, 0);
        EXPECT_EQ(g_snaps.back().tilt_x, 0);
        EXPECT_EQ(g_snaps.back().tilt_z, 0);
        const std::string stop = "update " + std::to_string(g_snaps[last_run + 1].update);
        bool seen = false, stopped = false;
        for (const std::string& l : t) {
            if (l == stop) seen = true;
            else if (seen && l.rfind("update ", 0) == 0) break;
            else if (seen && l.find("ma29 run loop stopped") != std::string::npos) stopped = true;
        }
        EXPECT_TRUE(stopped) << stop;
    }
    if (!harness_compare_trace(t, r.name, "heavy/brontar/kinds/kind29")) GTEST_SKIP() << "trace baseline written";
}

INSTANTIATE_TEST_SUITE_P(Runs, Ma29Fight,
                         ::testing::Values(FightRun{"pad29", false, kPad, 820, 230},
                                           FightRun{"cpu29", true, "", 900, 420}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
