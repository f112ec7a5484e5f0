// The boss battle of kind 0x20 end to end in the battle-update harness: a CPU
// carrier (slot 1, side 1) under the Brontar AI against a type-0x00 mech on
// a pad script (slot 0) that locks on, shoots and strikes, on stage 0 in game
// kind 0. Each update adds a line of the carrier's AI block, pad word,
// actions, speeds, gauge, vital, part bits and its 28 scratch bytes to the
// trace beside the spawner and sound lines; the run's rules are checked on
// every update. The AI's level offset is 28 and the random state is fixed at
// the battle's first update. Late in the run the mech shoots the carrier
// down: it burns, breaks, earns the mech's side the kill bit and is erased.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/ma20.h"
#include "heavy/brontar/ma_damage.h"
#include "heavy/brontar/ma_rec.h"
#include "tests/heavy/brontar/driver/carrier_run.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "weapons/shells/pods.h"
#include "weapons/shells/shell.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace {

constexpr const char* kArea = "heavy/brontar/boss";
constexpr int kSlot = 1;
constexpr s8 kLevel = 28;
constexpr u32 kShotDown = 2300, kUpdates = 2500;

struct Snap {
    u32 update;
    u8 alive, phase, step;
    s8 state;
    s16 armor_level;
    u16 held;
    s8 mode_u;
    s32 pitch;
    u32 parts;
    Ma20Scratch s;
    f32 die_clock;
};

struct BossRun {
    std::vector<Snap> snaps;
    std::vector<std::string> trace;
    u32 update = 0;
};
BossRun* g_run = nullptr;

void take() {
    PlWork* u = pl_work(kSlot);
    Snap sn{};
    sn.update = g_run->update;
    sn.alive = u->obj.alive;
    sn.phase = u->obj.phase;
    sn.step = u->obj.step;
    sn.state = u->em.state;
    sn.armor_level = u->em.armor_level;
    sn.held = u->pad.held;
    sn.mode_u = u->mode_u;
    sn.pitch = u->cannon_elev;
    sn.parts = u->part_bits;
    std::memcpy(&sn.s, ma20_scratch(u), sizeof sn.s);
    sn.die_clock = u->act_timer;
    g_run->snaps.push_back(sn);
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    const u8* b = reinterpret_cast<const u8*>(ma20_scratch(u));
    char bytes[28 * 3 + 1];
    for (int i = 0; i < 28; i++) std::snprintf(bytes + 3 * i, 4, "%02x ", b[i]);
    bytes[28 * 3 - 1] = 0;
    KX_TRACE("  boss phase %d/%d ai %d/%d/%d/%d pad %04x act %d mode %d/%d act_u %d/%d act_l %d/%d flags %04x "
             "spd %.3f/%.3f pos %.2f %.2f %.2f yaw %04x boost %d vital %d parts %08x pitch %d die %.2f lockers %x eva %d "
             "mech %d scratch %s",
             o.phase, o.step, u->em.state, u->em.sub_state, u->em.count, u->em.armor_level, u->pad.held, u->act,
             u->mode_u, u->mode_l, u->act_u.action, u->act_u.phase, u->act_l.action, u->act_l.phase, u->act_flags,
             double(o.speed), double(o.vec[1]), double(o.pos[0]), double(o.pos[1]), double(o.pos[2]),
             unsigned(o.ang[1] & 0xffff), u->boost, o.vital, u->part_bits, u->cannon_elev, double(u->act_timer), u->lockers,
             u->em.eva_timer, pl_work(0)->lock_target == &u->obj, bytes);
}

// The mech's sight cannot take in a carrier flying at the stage's ceiling
// above it: from its hand-over on, its lock (target, target pair on the
// carrier's first live shape, the carrier's locker bit) is held on the
// carrier after each search, and its rifle kept loaded.
void hold_mech_lock() {
    PlWork* m = pl_work(0);
    if (hold_lock_on_carrier(m, pl_work(kSlot), 1)) m->weapon[0].rounds = 10;
}

// The carrier shot down: the mech's last hit (its vital at 0, the mech the
// last attacker) starts the death as the hit resolution does.
void shot_down() {
    PlWork* b = pl_work(kSlot);
    b->obj.vital = 0;
    b->obj.last_attacker = b->obj.last_attacker_root = &pl_work(0)->obj;
    MaDieSet(b);
}

// The mech (pad 1): it turns and walks about while its sight locks on,
// shoots in bursts and strikes now and then.
std::string mech_script() {
    std::string s;
    for (u32 at = 200; at < 1700; at += 30) {
        s += std::to_string(at) + "-" + std::to_string(at + 8) + " 1 square\n";
        if (at % 240 == 200) s += std::to_string(at + 30) + " 1 triangle\n";
        if (at % 180 == 80) s += std::to_string(at + 20) + "-" + std::to_string(at + 40) + " 1 left\n";
    }
    return s;
}


HarnessConfig config(u32 updates) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 0;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.units[1] = {0x20, 0, 0, 1, 1};
    c.script = mech_script();
    // A random state under which every attack of the table comes within the run.
    carrier_start(c, kSlot, kLevel, 0x12, false);
    for (u32 k = 1; k <= updates; k++) {
        c.calls.push_back({k, HarnessPoint::kUpdateStart, [k] { g_run->update = k; }});
        c.calls.push_back({k, HarnessPoint::kHitPass, hold_mech_lock});
        if (k == kShotDown) c.calls.push_back({k, HarnessPoint::kUnitMove, shot_down});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, take});
    }
    return c;
}

// The updates of the trace lines holding `part`, one entry per line.
std::vector<std::string> lines_with(const std::vector<std::string>& t, const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& l : t)
        if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

TEST(Boss20, CpuCarrierAgainstAScriptedMech) {
    BossRun r;
    g_run = &r;
    Sys->entry_order = 0;
    PlAppRndPosSet();
    BattleHarness h;
    h.start(config(kUpdates));
    for (u32 at : {400u, 1200u}) {
        h.run_updates(at);
        kx_golden_compare(h.shown_after_next_frame(), kArea, ("boss20_" + std::to_string(at)).c_str());
    }
    h.run_updates(kUpdates);
    r.trace = h.trace;
    h.stop();
    g_run = nullptr;
    const bool have = harness_compare_trace(r.trace, "boss20", kArea);
    ASSERT_FALSE(r.snaps.empty());

    // The launch: in the carrier's first update the eight remote weapons in
    // slot order through hatches 0, 1, 0, 1 ...
    const std::vector<std::string> launches = lines_with(r.trace, "ma20 launch slot 1 ");
    const std::vector<u32> launch_at = harness_updates_with(r.trace, "ma20 launch slot 1 ");
    // (A weapon that came back may be sent out again later in the run.)
    ASSERT_GE(launches.size(), 8u);
    EXPECT_EQ(std::count(launch_at.begin(), launch_at.end(), launch_at[0]), 8);
    for (int i = 0; i < 8; i++) {
        EXPECT_NE(launches[i].find("bit " + std::to_string(i) + " hatch " + std::to_string(i & 1)), std::string::npos)
            << launches[i];
        EXPECT_EQ(launch_at[i], launch_at[0]);
    }
    EXPECT_EQ(launch_at[0], r.snaps.front().update);
    // ... leaving one at a time per hatch (two by two, in slot order); the
    // hatch's parts hidden while one comes out (the weapons move after the
    // units: the carrier shows what they left in the update before).
    const std::vector<std::string> takes = lines_with(r.trace, "takes the hatch");
    const std::vector<u32> take_at = harness_updates_with(r.trace, "takes the hatch");
    ASSERT_GE(takes.size(), 8u);
    for (int i = 0; i < 8; i++) {
        EXPECT_NE(takes[i].find("orbit pod slot 1 pod " + std::to_string(i) + " "), std::string::npos) << takes[i];
        if (i & 1) {
            EXPECT_EQ(take_at[i], take_at[i - 1]);
        } else if (i) {
            EXPECT_GT(take_at[i], take_at[i - 1]);
        }
    }
    bool busy_seen = false;
    for (std::size_t i = 1; i < r.snaps.size(); i++) {
        const Snap& sn = r.snaps[i];
        const Snap& before = r.snaps[i - 1];
        if (sn.alive != 1 || sn.phase != PHASE_MAIN) continue;
        SCOPED_TRACE("update " + std::to_string(sn.update));
        busy_seen |= before.s.hatch_busy[0] == 1 || before.s.hatch_busy[1] == 1;
        EXPECT_EQ((sn.parts & kMa20Hatch0Parts) == 0, before.s.hatch_busy[0] == 1);
        EXPECT_EQ((sn.parts & kMa20Hatch1Parts) == 0, before.s.hatch_busy[1] == 1);
    }
    EXPECT_TRUE(busy_seen);

    // The AI waits, follows and attacks; every attack of the table comes: the
    // close orders by lever, the sub weapon numbering every ready weapon, the
    // beams in both orders.
    std::set<int> states;
    for (const Snap& sn : r.snaps) states.insert(sn.state);
    for (int st : {0, 1, 2}) EXPECT_TRUE(states.count(st)) << st;
    for (int o = 0x10; o <= 0x13; o++) {
        char want[16];
        std::snprintf(want, sizeof want, "order 0x%x", o);
        bool seen = false;
        for (const std::string& l : lines_with(r.trace, "ma20 order slot 1 ")) seen |= l.find(want) != std::string::npos;
        EXPECT_TRUE(seen) << want;
    }
    // The sub weapon's update: numbers 0x20, 0x21 ... in slot order to every
    // ready weapon that had no order.
    auto sweep = [](const Ma20Scratch& x) {
        for (u8 o : x.bit_order)
            if (o >= 0x20 && o < 0x28) return true;
        return false;
    };
    int sweeps = 0;
    for (std::size_t i = 1; i < r.snaps.size(); i++) {
        const Ma20Scratch& a = r.snaps[i - 1].s;
        const Ma20Scratch& b = r.snaps[i].s;
        if (sweep(a) || !sweep(b)) continue;
        SCOPED_TRACE("sweep at update " + std::to_string(r.snaps[i].update));
        sweeps++;
        u8 k = 0;
        for (int j = 0; j < 8; j++) {
            if (a.bit_state[j] == 1 && a.bit_order[j] == 0) {
                EXPECT_EQ(b.bit_order[j], 0x20 + k) << j;
                k++;
            } else {
                EXPECT_FALSE(b.bit_order[j] >= 0x20 && b.bit_order[j] < 0x28) << j;
            }
        }
    }
    const bool numbered = sweeps > 0;
    EXPECT_TRUE(numbered);
    EXPECT_FALSE(lines_with(r.trace, "ma20 beams slot 1 first 31").empty());
    EXPECT_FALSE(lines_with(r.trace, "ma20 beams slot 1 first 32").empty());
    // The mount steps at most 768 an update, within -0x800..0x4000.
    for (std::size_t i = 1; i < r.snaps.size(); i++) {
        const Snap& a = r.snaps[i - 1];
        const Snap& b = r.snaps[i];
        if (b.alive != 1) continue;
        EXPECT_LE(std::abs(b.pitch - a.pitch), 768) << b.update;
        EXPECT_GE(b.pitch, -0x800);
        EXPECT_LE(b.pitch, 0x4000);
    }

    // Shot down in game kind 0: it burns from its first death update, an
    // explosion every 8 updates, sound 9 with every second; it breaks in its
    // 27th death update throwing parts 19 to 24; the mech's side earns kill
    // bit 1; its remote weapons die with it; it is erased 109 updates after
    // the break and its record freed.
    const std::vector<u32> bombs = harness_updates_with(r.trace, "ma die bomb slot 1 ");
    ASSERT_GE(bombs.size(), 4u);
    const u32 first_death = kShotDown + 1;   // the death starts after the units moved
    EXPECT_EQ(bombs[0], first_death);
    for (std::size_t i = 1; i < 4; i++) EXPECT_EQ(bombs[i], first_death + 8 * i);
    std::vector<u32> sounds;
    for (u32 at : harness_updates_with(r.trace, "se bank 1 sound 9 "))
        if (at >= first_death && at <= first_death + 26) sounds.push_back(at);
    EXPECT_EQ(sounds, (std::vector<u32>{first_death, first_death + 16}));
    const std::vector<u32> breaks = harness_updates_with(r.trace, "DieBreakSet slot 1 ");
    ASSERT_EQ(breaks.size(), 6u);
    for (int part = 19; part <= 24; part++)
        EXPECT_EQ(harness_updates_with(r.trace, "DieBreakSet slot 1 kind 2 part " + std::to_string(part)).size(), 1u) << part;
    EXPECT_EQ(breaks[0], first_death + 26);
    u32 mask;
    std::memcpy(&mask, Sys2->brontar_block, sizeof mask);
    EXPECT_EQ(mask & 1u, 1u);
    int died = 0;
    for (const std::string& l : lines_with(r.trace, "orbit pod slot 1 pod"))
        died += l.find(" dies") != std::string::npos;
    EXPECT_EQ(died, 8);
    u32 erased = 0, freed = 0;
    for (const Snap& sn : r.snaps) {
        if (!erased && sn.update > kShotDown && sn.alive == 1 && sn.phase == PHASE_ERASE) erased = sn.update;
        if (!freed && sn.update > kShotDown && sn.alive == 0) freed = sn.update;
    }
    EXPECT_EQ(erased, breaks[0] + 109);
    EXPECT_EQ(freed, erased + 1);
    if (!have) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
