// End to end in the battle-update harness: kinds 0x23, 0x24, 0x25, 0x28 and
// 0x2a as a CPU under the Brontar AI against a scripted type-0x00 mech, and
// as a human on a pad script that calls every attack. Each update adds a line
// of the Brontar's state (modes, action words, timers, the scratch bytes, the
// part bits, the arm angle, rounds) to the trace beside the spawner and sound
// lines; the kinds' rules are checked on every update.
#include <cmath>
#include <string>
#include <vector>

#include "engine/pending.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/kinds/ma25.h"
#include "heavy/brontar/kinds/ma28.h"
#include "heavy/brontar/ma_rec.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"

namespace {

struct Snap {
    u32 update;
    s8 mode_u, mode_l;
    u8 phase;
    f32 y;
    u32 parts;
    s32 arm;
};
std::vector<Snap> g_snaps;
u32 g_update = 0;

void trace_kind() {
    g_update++;
    PlWork* u = pl_work(0);
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    const u8* s = pl_head(u)->type_area;
    g_snaps.push_back({g_update, u->mode_u, u->mode_l, u->act_u.phase, o.pos[1], u->part_bits, ma28_arm(u)});
    KX_TRACE("  k phase %d mode %d/%d act_u %d/%d/%d act_l %d/%d flags %04x cmd %04x pos %.3f %.3f %.3f yaw %04x "
             "spd %.3f/%.4f vy %.4f t %.2f/%.2f tm %d/%d scratch %02x %02x %02x %02x parts %08x arm %d rounds %d/%d "
             "hold %d mot %d/%d %.1f st %d",
             o.phase, u->mode_u, u->mode_l, u->act_u.action, u->act_u.phase, u->act_u.sub, u->act_l.action,
             u->act_l.phase, u->act_flags, u->cmd, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]),
             unsigned(o.ang[1] & 0xffff), double(o.speed), double(o.accel), double(o.vec[1]), double(u->act_timer),
             double(u->act_timer2), o.timer[0], o.timer[1], s[0], s[1], s[2], s[3], u->part_bits, ma28_arm(u),
             u->weapon[0].rounds, u->weapon[1].rounds, u->atk_hold, u->mot_u.group, u->mot_u.motion,
             double(u->mot_u.key_time), u->mot_u.status);
}

struct FightRun {
    const char* name;
    u8 type;
    bool cpu;
    const char* script;
    u32 updates;
    u32 frame;
};

// The mech (pad 2) walks about and shoots now and then.
const char* kMech =
    "160-220 2 left\n"
    "240 2 square\n"
    "300-360 2 right\n"
    "380 2 square\n"
    "420-470 2 up\n"
    "520 2 square\n";

// After the hand-over (update 153): the close attack (pressed again inside
// 0x24's window), the main weapon held, the sub weapon held, the main weapon
// tapped.
const char* kAttacks =
    "170 1 triangle\n"
    "196 1 triangle\n"
    "260-330 1 square\n"
    "380-450 1 square+triangle\n"
    "520 1 square\n";

HarnessConfig config(const FightRun& r) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {s8(r.type), 0, 0, 0, u8(r.cpu ? 1 : 0)};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.script = std::string(r.cpu ? "" : kAttacks) + kMech;
    for (u32 k = 1; k <= r.updates; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_kind});
    return c;
}

int lines_with(const std::vector<std::string>& t, const char* part) {
    int n = 0;
    for (const std::string& l : t) n += l.find(part) != std::string::npos;
    return n;
}

class KindFight : public ::testing::TestWithParam<FightRun> {};

TEST_P(KindFight, GoldenTraceAndFrame) {
    const FightRun& r = GetParam();
    Sys->entry_order = 0;
    PlAppRndPosSet();
    AppRndPos[0][0] = 2;
    AppRndPosPtr[0] = 0;
    g_snaps.clear();
    g_update = 0;
    BattleHarness h;
    h.start(config(r));
    h.run_updates(r.frame);
    kx_golden_compare(h.shown_after_next_frame(), "brontar3", (std::string(r.name) + "_" + std::to_string(r.frame)).c_str());
    h.run_updates(r.updates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    ASSERT_FALSE(g_snaps.empty());
    for (const Snap& s : g_snaps) {
        SCOPED_TRACE("update " + std::to_string(s.update));
        if (r.type == 0x23 && s.update > 1) EXPECT_LE(s.y, 10.0f - 23.0028f + 1e-4f);
        if (r.type == 0x25) {
            const u32 c = s.parts & (kMa25Stowed | kMa25Deployed);
            EXPECT_TRUE(c == kMa25Stowed || c == kMa25Deployed) << std::hex << s.parts;
            if (s.mode_u != 2 && s.mode_u != 5) EXPECT_EQ(c, kMa25Stowed);
        }
        if (r.type == 0x28) {
            const s32 deg = s32(std::lround(double(s.arm) * 360.0 / 65536.0));
            if (s.mode_u == 0) EXPECT_EQ(s.arm, s32(0.5 + 65536.0 * deg / 360.0)) << s.arm;
        }
        if ((r.type == 0x28 || r.type == 0x2a) && s.update > 1) EXPECT_GE(s.y, 0.0f);
    }
    // Every run attacks with the kind's own machines.
    const char* mark = r.type == 0x23 ? "ma23 " : r.type == 0x24 ? "ma24 " : r.type == 0x25 ? "ma25 " : r.type == 0x28 ? "ma28 " : "ma2a ";
    EXPECT_GT(lines_with(t, mark), 0);
    if (!harness_compare_trace(t, r.name, "brontar3")) GTEST_SKIP() << "trace baseline written";
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindFight,
                         ::testing::Values(FightRun{"cpu23", 0x23, true, "", 640, 420}, FightRun{"cpu24", 0x24, true, "", 640, 420},
                                           FightRun{"cpu25", 0x25, true, "", 640, 420}, FightRun{"cpu28", 0x28, true, "", 640, 420},
                                           FightRun{"cpu2a", 0x2a, true, "", 640, 420}, FightRun{"pad23", 0x23, false, "", 560, 270},
                                           FightRun{"pad24", 0x24, false, "", 560, 185}, FightRun{"pad25", 0x25, false, "", 560, 400},
                                           FightRun{"pad28", 0x28, false, "", 560, 180}, FightRun{"pad2a", 0x2a, false, "", 560, 265}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
