// Kind 0x27 end to end in the battle-update harness: as a CPU under the
// Brontar AI against a scripted type-0x00 mech, and as a human on a pad
// script that calls every attack (cannons, beams, the net). Each update adds
// a line of the Brontar's state (modes, action words, timers, the scratch
// words, the turret yaws, rounds) to the trace beside the spawner, net and
// sound lines; the kind's rules are checked on every update.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/kinds/ma27.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "weapons/shells/net.h"
#include "weapons/shells/shell.h"
#include "world/work.h"

namespace {

struct Snap {
    u32 update;
    s8 mode_u;
    u16 flags;
    Ma27Scratch s;
    s32 yaw[4];
    s32 nets;
};
std::vector<Snap> g_snaps;
u32 g_update = 0;

s32 live_nets() {
    s32 n = 0;
    for (ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next)
        n += w->alive && w->kind == OBJ_SHELL && w->number == kNetFamily;
    return n;
}

void trace_kind() {
    g_update++;
    PlWork* u = pl_work(0);
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    const Ma27Scratch& s = *ma27_scratch(u);
    Snap p{g_update, u->mode_u, u->act_flags, s, {}, live_nets()};
    for (int k = 0; k < 4; k++) p.yaw[k] = u->node_ang[kMa27TurretNode + k][1];
    g_snaps.push_back(p);
    KX_TRACE("  k phase %d/%d mode %d/%d act_u %d/%d act_l %d/%d flags %04x cmd %04x pos %.3f %.3f %.3f yaw %04x "
             "t %.2f tl %d elev %d %d %d %d pitch %d %d %d %d net %d tyaw %d %d %d %d rounds %d/%d em %d/%d/%d",
             o.phase, o.step, u->mode_u, u->mode_l, u->act_u.action, u->act_u.phase, u->act_l.action, u->act_l.phase,
             u->act_flags, u->cmd, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]), unsigned(o.ang[1] & 0xffff),
             double(u->act_timer), u->target_dir, s.cannon_elev[0], s.cannon_elev[1], s.cannon_elev[2],
             s.cannon_elev[3], s.beam_pitch[0], s.beam_pitch[1], s.beam_pitch[2], s.beam_pitch[3], s.remote_out,
             p.yaw[0], p.yaw[1], p.yaw[2], p.yaw[3], u->weapon[0].rounds, u->weapon[1].rounds, u->em.state,
             u->em.sub_state, u->em.at_ck0_timer);
}

struct FightRun {
    const char* name;
    bool cpu;
    u32 updates;
    u32 frame;
};

// The mech set down `dist` from the Brontar, a little to its right, on the
// ground. The AI launches its net at a target within 150.0 and picks the
// cannons or the beams farther off: the CPU's mech stands near first, then
// is set down 200.0 off once.
void mech_at(f32 dist) {
    PlWork* b = pl_work(0);
    PlWork* m = pl_work(1);
    const f32 a = f32(b->obj.ang[1] & 0xffff) * 6.2831853f / 65536.0f;
    m->obj.pos[0] = b->obj.pos[0] + dist * std::sin(a + 0.6f);
    m->obj.pos[2] = b->obj.pos[2] + dist * std::cos(a + 0.6f);
}
bool g_placed = false;
void mech_ahead() {
    if (g_placed || pl_work(0)->obj.step < 3) return;
    g_placed = true;
    KX_TRACE("  placed");
    mech_at(60.0f);
}
constexpr u32 kFarFrom = 520;

// The mech (pad 2) walks about and shoots now and then.
const char* kMech =
    "160-220 2 left\n"
    "240 2 square\n"
    "300-360 2 right\n"
    "380 2 square\n"
    "420-470 2 up\n"
    "520 2 square\n";

// After the hand-over: the close attack button (the cannons), the main
// weapon (the beams), the sub weapon (the net), the sub weapon again while
// the net is out (on the test disc's low figure the net falls out near the
// floor and sinks 46 updates after its launch), the cannons again.
const char* kAttacks =
    "170 1 triangle\n"
    "240 1 square\n"
    "320 1 square+triangle\n"
    "358 1 square+triangle\n"
    "450 1 triangle\n";

HarnessConfig config(const FightRun& r) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x27, 0, 0, 0, u8(r.cpu ? 1 : 0)};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.script = r.cpu ? "" : std::string(kAttacks) + kMech;
    for (u32 k = 1; k <= r.updates; k++) {
        c.calls.push_back({k, HarnessPoint::kUpdateStart, mech_ahead});
        if (r.cpu && k == kFarFrom) c.calls.push_back({k, HarnessPoint::kUpdateStart, [] { mech_at(200.0f); }});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_kind});
    }
    return c;
}

int lines_with(const std::vector<std::string>& t, const char* part) {
    int n = 0;
    for (const std::string& l : t) n += l.find(part) != std::string::npos;
    return n;
}

class Kind27Fight : public ::testing::TestWithParam<FightRun> {};

TEST_P(Kind27Fight, GoldenTraceAndFrame) {
    const FightRun& r = GetParam();
    Sys->entry_order = 0;
    PlAppRndPosSet();
    AppRndPos[0][0] = 2;
    AppRndPosPtr[0] = 0;
    g_snaps.clear();
    g_placed = false;
    g_update = 0;
    BattleHarness h;
    h.start(config(r));
    h.run_updates(r.frame);
    kx_golden_compare(h.shown_after_next_frame(), "heavy/brontar/kinds/kind27", (std::string(r.name) + "_" + std::to_string(r.frame)).c_str());
    h.run_updates(r.updates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    ASSERT_FALSE(g_snaps.empty());
    const Snap* prev = nullptr;
    for (const Snap& s : g_snaps) {
        SCOPED_TRACE("update " + std::to_string(s.update));
        // One net at a time, and the word is 0 whenever none is out.
        EXPECT_LE(s.nets, 1);
        if (s.nets == 0) {
            EXPECT_EQ(s.s.remote_out, 0);
        }
        for (int k = 0; k < 4; k++) {
            EXPECT_GE(s.s.cannon_elev[k], kMa27ElevLo);
            EXPECT_LE(s.s.cannon_elev[k], kMa27ElevHi);
            EXPECT_GE(s.s.beam_pitch[k], kMa27PitchLo);
            EXPECT_LE(s.s.beam_pitch[k], kMa27PitchHi);
        }
        // Idle, the guns ease back by a tenth an update.
        if (prev && prev->update + 1 == s.update && (s.flags & 3) == 0 && (prev->flags & 3) == 0)
            for (int k = 0; k < 4; k++) {
                EXPECT_EQ(s.s.cannon_elev[k], s32(f32(prev->s.cannon_elev[k]) * 0.9f)) << k;
            }
        prev = &s;
    }
    EXPECT_GT(lines_with(t, "ma27 "), 0);
    if (!r.cpu) {
        // Every attack ran: the cannons, the beams, a net and a second
        // launch held while it was out.
        EXPECT_GT(lines_with(t, "ma27 cannons slot 0 corner"), 0);
        EXPECT_GT(lines_with(t, "ma27 beams slot 0 turret"), 0);
        EXPECT_EQ(lines_with(t, "ma27 net slot 0 launched"), 1);
        EXPECT_EQ(lines_with(t, "ma27 net slot 0 held"), 1);
    }
    if (!harness_compare_trace(t, r.name, "heavy/brontar/kinds/kind27")) GTEST_SKIP() << "trace baseline written";
}

INSTANTIATE_TEST_SUITE_P(Kind27, Kind27Fight,
                         ::testing::Values(FightRun{"cpu27", true, 900, 420}, FightRun{"pad27", false, 620, 360}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
