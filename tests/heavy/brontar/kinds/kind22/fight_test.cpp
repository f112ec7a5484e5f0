// Brontar kind 0x22 end to end in the battle-update harness: as a human on a
// pad script that calls every attack, and as a CPU under the Brontar AI
// against the scripted type-0x00 mech. Each update adds a line of the
// carrier's state (modes, action words, timers, the eight scratch bytes, the
// part bits, rounds) beside the pods' own lines and the spawner and sound
// lines; the orders are also taken right after the units moved (where the
// kind writes them, before the pods read them), so the whole order cycle is
// seen.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/kinds/ma22.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "weapons/shells/parts.h"
#include "weapons/shells/shell.h"
#include "world/work.h"

namespace {

constexpr const char* kArea = "heavy/brontar/kinds/kind22";

// The orders of the four pods at one point of an update.
struct Orders {
    u32 update;
    bool after_units;   // taken right after the units moved
    u8 state[kParts], order[kParts];
    s8 mode_u;
    u8 phase_u;
    s32 hold;
};

struct Record {
    std::vector<Orders> orders;
    std::vector<std::string> trace;
    u32 update = 0;
};
Record* g_run = nullptr;

void take(bool after_units) {
    PlWork* u = pl_work(0);
    if (u->obj.alive != 1 || u->cfg.unit_type != 0x22) return;
    const Ma22Parts* m = ma22_parts(u);
    Orders o{g_run->update, after_units, {}, {}, u->mode_u, u->act_u.phase, u->atk_hold};
    for (s32 i = 0; i < kParts; i++) o.state[i] = m->state[i], o.order[i] = m->command[i];
    g_run->orders.push_back(o);
}

void trace_kind() {
    PlWork* u = pl_work(0);
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    const u8* s = pl_head(u)->type_area;
    KX_TRACE("  k phase %d/%d mode %d/%d act_u %d/%d/%d act_l %d/%d flags %04x cmd %04x held %04x pos %.3f %.3f %.3f "
             "yaw %04x t %.2f scratch %02x %02x %02x %02x %02x %02x %02x %02x parts %08x rounds %d hold %d em %d/%d/%d "
             "jc %d lock %d",
             o.phase, o.step, u->mode_u, u->mode_l, u->act_u.action, u->act_u.phase, u->act_u.sub, u->act_l.action,
             u->act_l.phase, u->act_flags, u->cmd, u->pad.held, double(o.pos[0]), double(o.pos[1]),
             double(o.pos[2]), unsigned(o.ang[1] & 0xffff), double(u->act_timer), s[0], s[1], s[2], s[3], s[4],
             s[5], s[6], s[7], u->part_bits, u->weapon[0].rounds, u->atk_hold, u->em.state, u->em.sub_state,
             u->em.at_ck0_timer, u->em.jump_count, u->lock_target ? 1 : 0);
}

HarnessConfig config(bool cpu, const std::string& script, u32 updates, std::vector<HarnessCall> extra = {}) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x22, 0, 0, 0, u8(cpu ? 1 : 0)};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.script = script;
    for (u32 k = 1; k <= updates; k++) {
        c.calls.push_back({k, HarnessPoint::kUpdateStart, [k] { g_run->update = k; }});
        c.calls.push_back({k, HarnessPoint::kUnitMove, [] { take(true); }});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, [] {
                               take(false);
                               trace_kind();
                           }});
    }
    for (HarnessCall& x : extra) c.calls.push_back(std::move(x));
    return c;
}

void run(Record& r, const HarnessConfig& c, u32 updates, u32 frame, const std::string& name) {
    Sys->entry_order = 0;
    PlAppRndPosSet();
    AppRndPos[0][0] = 2;
    AppRndPosPtr[0] = 0;
    g_run = &r;
    BattleHarness h;
    h.start(c);
    h.run_updates(frame);
    kx_golden_compare(h.shown_after_next_frame(), kArea, (name + "_" + std::to_string(frame)).c_str());
    h.run_updates(updates);
    r.trace = h.trace;
    h.stop();
    g_run = nullptr;
}

std::vector<std::string> with(const std::vector<std::string>& t, const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& l : t)
        if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

// The values pod i's order took, repeats dropped.
std::vector<u8> order_walk(const Record& r, s32 i) {
    std::vector<u8> w;
    for (const Orders& o : r.orders)
        if (w.empty() || w.back() != o.order[i]) w.push_back(o.order[i]);
    return w;
}

// Every change of an order is one of the cycle's steps.
void expect_cycle_steps(const Record& r) {
    const std::vector<std::pair<u8, u8>> ok = {{0x00, 0x20}, {0x20, 0x21}, {0x21, 0x20}, {0x20, 0x30},
                                               {0x30, 0x00}, {0x00, 0x10}, {0x10, 0x00}};
    for (s32 i = 0; i < kParts; i++) {
        const std::vector<u8> w = order_walk(r, i);
        for (std::size_t k = 1; k < w.size(); k++) {
            const bool known = std::find(ok.begin(), ok.end(), std::make_pair(w[k - 1], w[k])) != ok.end();
            EXPECT_TRUE(known) << "pod " << i << " " << std::hex << int(w[k - 1]) << " -> " << int(w[k]);
        }
    }
}

// Whether `want` appears in `w` in order (not necessarily side by side).
bool has_in_order(const std::vector<u8>& w, const std::vector<u8>& want) {
    std::size_t k = 0;
    for (u8 v : w)
        if (k < want.size() && v == want[k]) k++;
    return k == want.size();
}

// The update of the first snapshot after `from` where `pred` holds (0 none).
template <class P>
u32 first_update(const Record& r, u32 from, P pred) {
    for (const Orders& o : r.orders)
        if (o.update >= from && pred(o)) return o.update;
    return 0;
}

// The updates of the trace lines that contain `part`.
std::vector<u32> updates_of(const std::vector<std::string>& t, const std::string& part) {
    std::vector<u32> out;
    u32 update = 0;
    for (const std::string& l : t) {
        if (l.rfind("update ", 0) == 0) update = u32(std::stoul(l.substr(7)));
        else if (l.find(part) != std::string::npos) out.push_back(update);
    }
    return out;
}

// Every attack of the kind ends in the update of its line with no upper
// state and the attack hold raised to `hold` + 1.
void expect_ends(const Record& r, const std::string& line, s32 hold) {
    for (u32 n : updates_of(r.trace, line))
        for (const Orders& o : r.orders)
            if (o.update == n && o.after_units) {
                EXPECT_EQ(o.mode_u, -2) << line << " " << n;
                EXPECT_EQ(o.hold, hold + 1) << line << " " << n;
            }
}

std::vector<int> close_pods(const std::vector<std::string>& t) {
    std::vector<int> pods;
    for (const std::string& l : with(t, "ma22 close slot 0 pod ")) pods.push_back(l[l.find(" pod ") + 5] - '0');
    return pods;
}

// The human carrier arrives on update 153. The script (pad 1): lever left
// with the close attack (pod 2 out), the sub weapon (pod 2 fires), the main
// weapon (the idle pods 0, 1 and 3 fire, pod 2 does not), the close attack
// on pod 2 again (home); then the close attack with right (3), up (0), no
// lever (1), left and up (2): all four out; the sub weapon (all four fire);
// the close attack with right, up, left and none again (all home); the sub
// weapon with no pod out (no order); the main weapon with weapon 0 emptied
// at update 1360 (a click, no order).
const char* kPadScript =
    "195-205 1 left\n"
    "200 1 left+triangle\n"
    "300 1 square+triangle\n"
    "420 1 square\n"
    "555-565 1 left\n"
    "560 1 left+triangle\n"
    "655-665 1 right\n"
    "660 1 right+triangle\n"
    "715-725 1 up\n"
    "720 1 up+triangle\n"
    "780 1 triangle\n"
    "835-845 1 left+up\n"
    "840 1 left+up+triangle\n"
    "900 1 square+triangle\n"
    "1010-1020 1 right\n"
    "1015 1 right+triangle\n"
    "1070-1080 1 up\n"
    "1075 1 up+triangle\n"
    "1130-1140 1 left\n"
    "1135 1 left+triangle\n"
    "1190 1 triangle\n"
    "1260 1 square+triangle\n"
    "1400 1 square\n";

TEST(Ma22Fight, PadScriptCallsEveryAttack) {
    Record r;
    constexpr u32 kUpdates = 1520;
    // From its hand-over the carrier is held where it stands: the flier
    // flies on forward without a lever and would reach the border, where
    // the auto-pilot takes over and refuses every attack.
    static f32 stand[2];
    std::vector<HarnessCall> extra;
    for (u32 k = 153; k <= kUpdates; k++)
        extra.push_back({k, HarnessPoint::kUpdateStart, [k] {
                             PlWork* u = pl_work(0);
                             if (k == 153) stand[0] = u->obj.pos[0], stand[1] = u->obj.pos[2];
                             u->obj.pos[0] = stand[0], u->obj.pos[2] = stand[1];
                             u->weapon[0].rounds = k < 1360 ? 20 : 0;
                         }});
    run(r, config(false, kPadScript, kUpdates, std::move(extra)), kUpdates, 320, "pad22");
    const bool have = harness_compare_trace(r.trace, "pad22", kArea);
    ASSERT_FALSE(r.orders.empty());
    // The pods are made once, by the set-up, and mount on their own.
    EXPECT_EQ(with(r.trace, "Shl12Set slot 0 part ").size(), 4u);
    for (s32 i = 0; i < kParts; i++)
        EXPECT_EQ(with(r.trace, "part slot 0 part " + std::to_string(i) + " attached").size(), 1u) << i;
    // The close attack's pods: left 2, left again 2, right 3, up 0, none 1,
    // left and up 2, then 3, 0, 2 and 1 home.
    EXPECT_EQ(close_pods(r.trace), (std::vector<int>{2, 2, 3, 0, 1, 2, 3, 0, 2, 1}));
    for (s32 i = 0; i < kParts; i++)
        EXPECT_TRUE(has_in_order(order_walk(r, i), {0x00, 0x20, 0x21, 0x20, 0x30, 0x00})) << i;
    expect_cycle_steps(r);
    expect_ends(r, "ma22 close slot 0", 48);
    expect_ends(r, "ma22 volley slot 0", 64);
    expect_ends(r, "ma22 turret fire slot 0", 64);
    EXPECT_TRUE(has_in_order(order_walk(r, 2), {0x00, 0x20, 0x21, 0x20, 0x30, 0x00}));
    EXPECT_TRUE(has_in_order(order_walk(r, 0), {0x00, 0x10, 0x00, 0x20, 0x21, 0x20, 0x30, 0x00}));
    // The main weapon: started by the press of update 420, the idle pods get their volley
    // order 25 updates later (pod 2, out, none); the pods fire at once.
    const u32 shot = first_update(r, 420, [](const Orders& o) { return o.mode_u == 1; });
    ASSERT_GE(shot, 420u);
    ASSERT_LE(shot, 423u);
    const u32 volley = first_update(r, shot, [](const Orders& o) { return o.after_units && o.order[0] == 0x10; });
    EXPECT_EQ(volley, shot + 25);
    for (const Orders& o : r.orders)
        if (o.update == volley && o.after_units) {
            EXPECT_EQ(o.order[1], 0x10);
            EXPECT_EQ(o.order[3], 0x10);
            EXPECT_EQ(o.order[2], 0x20);
            EXPECT_EQ(o.mode_u, -2);
        }
    // The sub weapon reaches only the pods at exactly 0x20: pod 2 on update
    // 300, all four on 900, none on 1260.
    std::vector<std::string> fire;
    for (const std::string& l : with(r.trace, "ma22 turret fire slot 0 ")) fire.push_back(l.substr(l.find("slot 0 ") + 7));
    EXPECT_EQ(fire, (std::vector<std::string>{"orders 1", "orders 4", "orders 0"}));
    EXPECT_EQ(with(r.trace, "ma22 volley slot 0 orders 3").size(), 1u);
    // With weapon 0 empty the main weapon clicks and orders nothing.
    const std::vector<u32> empties = updates_of(r.trace, "ma22 volley slot 0 empty");
    ASSERT_EQ(empties.size(), 1u);
    const std::vector<u32> clicks = updates_of(r.trace, "se bank 1 sound 21 ");   // common sound 21
    EXPECT_NE(std::find(clicks.begin(), clicks.end(), empties[0]), clicks.end());
    const u32 empty = first_update(r, 1400, [](const Orders& o) { return o.mode_u == 1; });
    for (const Orders& o : r.orders) {
        if (o.update < empty) continue;
        for (s32 i = 0; i < kParts; i++) EXPECT_NE(o.order[i], 0x10) << o.update;
    }
    if (!have) GTEST_SKIP() << "trace baseline written";
}

// The mech (pad 2) walks about and shoots now and then.
const char* kMech =
    "160-220 2 left\n"
    "240 2 square\n"
    "300-360 2 right\n"
    "380 2 square\n"
    "420-470 2 up\n"
    "520 2 square\n"
    "700-760 2 left\n"
    "800 2 square\n";

TEST(Ma22Fight, CpuUnderTheBrontarAi) {
    Record r;
    constexpr u32 kUpdates = 1600;
    run(r, config(true, kMech, kUpdates), kUpdates, 600, "cpu22");
    const bool have = harness_compare_trace(r.trace, "cpu22", kArea);
    ASSERT_FALSE(r.orders.empty());
    expect_cycle_steps(r);
    // The AI's combo sends pods out with left, right, down and up, its part
    // launch fires them with the sub weapon and calls them home.
    const std::vector<int> pods = close_pods(r.trace);
    EXPECT_FALSE(pods.empty());
    std::map<int, int> seen;
    for (int p : pods) seen[p]++;
    for (int p : {0, 1, 2, 3}) EXPECT_GT(seen[p], 0) << p;
    EXPECT_FALSE(with(r.trace, "ma22 turret fire slot 0").empty());
    bool home = false;
    for (s32 i = 0; i < kParts; i++) home |= has_in_order(order_walk(r, i), {0x20, 0x30, 0x00});
    EXPECT_TRUE(home);
    if (!have) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
