// End to end in the battle-update harness: kinds 0x23, 0x24, 0x25, 0x28 and
// 0x2a as a CPU under the Brontar AI against a scripted type-0x00 mech, and
// as a human on a pad script that calls every attack. Each update adds a line
// of the Brontar's state (modes, action words, timers, the scratch bytes, the
// part bits, the arm angle, rounds) to the trace beside the spawner and sound
// lines; the kinds' rules are checked on every update.
#include <cmath>
#include <string>
#include <vector>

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
// The unit's step as the update starts and its height right after the units
// moved (its own action frame done).
std::vector<u8> g_step_before;
std::vector<f32> g_moved_y;
u32 g_update = 0;

void trace_kind() {
    g_update++;
    PlWork* u = pl_work(0);
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    const u8* s = pl_head(u)->type_area;
    g_snaps.push_back({g_update, u->mode_u, u->mode_l, u->act_u.phase, o.pos[1], u->part_bits, ma28_arm(u)});
    KX_TRACE("  k phase %d/%d mode %d/%d act_u %d/%d/%d act_l %d/%d flags %04x cmd %04x pos %.3f %.3f %.3f yaw %04x "
             "spd %.3f/%.4f vy %.4f t %.2f/%.2f tm %d/%d scratch %02x %02x %02x %02x parts %08x arm %d rounds %d/%d "
             "hold %d mot %d/%d %.1f st %d em %d/%d/%d lock %d",
             o.phase, o.step, u->mode_u, u->mode_l, u->act_u.action, u->act_u.phase, u->act_u.sub, u->act_l.action,
             u->act_l.phase, u->act_flags, u->cmd, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]),
             unsigned(o.ang[1] & 0xffff), double(o.speed), double(o.accel), double(o.vec[1]), double(u->act_timer),
             double(u->act_timer2), o.timer[0], o.timer[1], s[0], s[1], s[2], s[3], u->part_bits, ma28_arm(u),
             u->weapon[0].rounds, u->weapon[1].rounds, u->atk_hold, u->mot_u.group, u->mot_u.motion,
             double(u->mot_u.key_time), u->mot_u.status, u->em.state, u->em.sub_state, u->em.at_ck0_timer,
             u->lock_target ? 1 : 0);
}

struct FightRun {
    const char* name;
    u8 type;
    bool cpu;
    const char* script;
    u32 updates;
    u32 frame;
    void (*place)() = nullptr;   // run once, at the Brontar's first update after its hand-over
    bool escort = false;         // ... and at every update after it
};

bool g_placed = false;
void place_once(void (*place)(), bool escort) {
    if ((g_placed && !escort) || pl_work(0)->obj.step < 3) return;
    if (!g_placed) KX_TRACE("  placed");
    g_placed = true;
    place();
}

// The mech set down 150.0 ahead of the Brontar, on the ground. The floaters
// circle their target 432.0 away and attack only what lies within 45 degrees
// of their heading as their attack timer runs out: their mech is kept ahead.
void mech_ahead() {
    PlWork* b = pl_work(0);
    PlWork* m = pl_work(1);
    m->obj.pos[0] = b->obj.pos[0] + 150.0f * std::sin(f32(b->obj.ang[1] & 0xffff) * 6.2831853f / 65536.0f);
    m->obj.pos[2] = b->obj.pos[2] + 150.0f * std::cos(f32(b->obj.ang[1] & 0xffff) * 6.2831853f / 65536.0f);
    m->obj.pos[1] = 2.0f;
}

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
    "215 1 triangle\n"
    "340-410 1 square\n"
    "440-500 1 square+triangle\n"
    "560 1 square\n";

HarnessConfig config(const FightRun& r) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {s8(r.type), 0, 0, 0, u8(r.cpu ? 1 : 0)};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.script = r.cpu ? "" : std::string(kAttacks) + kMech;
    for (u32 k = 1; k <= r.updates; k++) {
        if (r.place) c.calls.push_back({k, HarnessPoint::kUpdateStart, [p = r.place, e = r.escort] { place_once(p, e); }});
        c.calls.push_back({k, HarnessPoint::kUpdateStart, [] { g_step_before.push_back(pl_work(0)->obj.step); }});
        c.calls.push_back({k, HarnessPoint::kUnitMove, [] { g_moved_y.push_back(pl_work(0)->obj.pos[1]); }});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_kind});
    }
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
    g_moved_y.clear();
    g_step_before.clear();
    g_placed = false;
    g_update = 0;
    BattleHarness h;
    h.start(config(r));
    h.run_updates(r.frame);
    kx_golden_compare(h.shown_after_next_frame(), "heavy/brontar/fight", (std::string(r.name) + "_" + std::to_string(r.frame)).c_str());
    h.run_updates(r.updates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    ASSERT_FALSE(g_snaps.empty());
    // The ceiling holds after every action frame of 0x23 (all but the
    // hand-over's update, which runs none; the hit pass then lifts the unit
    // back onto the disc's floor at 2.0: no stage of the test disc is as deep
    // as the kind's own).
    ASSERT_EQ(g_moved_y.size(), g_step_before.size());
    if (r.type == 0x23)
        for (std::size_t i = 0; i < g_moved_y.size(); i++)
            if (g_step_before[i] != 2) {
                EXPECT_LE(g_moved_y[i], 10.0f - 23.0028f + 1e-4f) << "update " << i + 1;
            }
    for (const Snap& s : g_snaps) {
        SCOPED_TRACE("update " + std::to_string(s.update));
        if (r.type == 0x25) {
            const u32 c = s.parts & (kMa25Stowed | kMa25Deployed);
            EXPECT_TRUE(c == kMa25Stowed || c == kMa25Deployed) << std::hex << s.parts;
            if (s.mode_u != 2 && s.mode_u != 5) {
                EXPECT_EQ(c, kMa25Stowed);
            }
        }
        if (r.type == 0x28) {
            const s32 deg = s32(std::lround(double(s.arm) * 360.0 / 65536.0));
            if (s.mode_u == 0) {
                EXPECT_EQ(s.arm, s32(0.5 + 65536.0 * deg / 360.0)) << s.arm;
            }
        }
        if ((r.type == 0x28 || r.type == 0x2a) && s.update > 1) {
            EXPECT_GE(s.y, 0.0f);
        }
    }
    // Every run attacks with the kind's own machines.
    const char* mark = r.type == 0x23 ? "ma23 " : r.type == 0x24 ? "ma24 " : r.type == 0x25 ? "ma25 " : r.type == 0x28 ? "ma28 " : "ma2a ";
    EXPECT_GT(lines_with(t, mark), 0);
    if (!harness_compare_trace(t, r.name, "heavy/brontar/fight")) GTEST_SKIP() << "trace baseline written";
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindFight,
                         ::testing::Values(FightRun{"cpu23", 0x23, true, "", 600, 420, mech_ahead}, FightRun{"cpu24", 0x24, true, "", 700, 420, mech_ahead},
                                           FightRun{"cpu25", 0x25, true, "", 1200, 420, mech_ahead}, FightRun{"cpu28", 0x28, true, "", 800, 420, mech_ahead, true},
                                           FightRun{"cpu2a", 0x2a, true, "", 800, 420, mech_ahead, true}, FightRun{"pad23", 0x23, false, "", 620, 345},
                                           FightRun{"pad24", 0x24, false, "", 620, 230}, FightRun{"pad25", 0x25, false, "", 620, 580},
                                           FightRun{"pad28", 0x28, false, "", 620, 180}, FightRun{"pad2a", 0x2a, false, "", 620, 176}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
