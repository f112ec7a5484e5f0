// Kind 0x22's pods through the carrier's lives in the battle-update harness:
// a pod shot off (state 0xff) stays down while its carrier lives, burns with
// it, and mounts again for a human carrier's next life; for a CPU carrier the
// pods free themselves with the record. The carrier's death burns with
// explosions on its mark nodes.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_damage.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "weapons/shells/parts.h"
#include "weapons/shells/shell.h"
#include "world/work.h"

namespace {

constexpr const char* kArea = "heavy/brontar/kinds/kind22";
constexpr u32 kShotOff = 260, kKill = 300;

ObjWork* pod(s32 i) {
    for (ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next)
        if (w->alive && w->kind == OBJ_SHELL && w->number == kPartFamily && w->type == i) return w;
    return nullptr;
}

struct Snap {
    u32 update;
    u8 carrier_phase, carrier_alive;
    u8 state[kParts];
    bool live[kParts];
    u8 pod_phase[kParts];
    u32 parts;
};

struct LifeRun {
    std::vector<Snap> snaps;
    std::vector<std::string> trace;

    void run(bool cpu, u32 updates, const char* golden, u32 frame) {
        HarnessConfig c;
        c.stage = 0;
        // A CPU carrier is erased for good outside versus play (kind 1,
        // where CPU units come back like humans).
        c.game_kind = cpu ? 0 : 1;
        c.units[0] = {0x22, 0, 0, 0, u8(cpu ? 1 : 0)};
        c.units[1] = {0x00, 0, 0, 1, 0};
        // Pod 1 is shot off (its vital run out), then the carrier dies.
        c.calls.push_back({kShotOff, HarnessPoint::kUnitMove, [] {
                               if (ObjWork* w = pod(1)) w->vital = 0;
                           }});
        c.calls.push_back({kKill, HarnessPoint::kUnitMove, [] {
                               PlWork* u = pl_work(0);
                               u->obj.vital = 0;
                               MaDieSet(u);
                           }});
        for (u32 k = 1; k <= updates; k++)
            c.calls.push_back({k, HarnessPoint::kUpdateEnd, [this, k] {
                                   PlWork* u = pl_work(0);
                                   const Ma22Parts* m = ma22_parts(u);
                                   Snap s{k, u->obj.phase, u->obj.alive, {}, {}, {}, u->part_bits};
                                   for (s32 i = 0; i < kParts; i++) {
                                       s.state[i] = m->state[i];
                                       const ObjWork* w = pod(i);
                                       s.live[i] = w != nullptr;
                                       s.pod_phase[i] = w ? w->phase : 0xff;
                                   }
                                   snaps.push_back(s);
                                   KX_TRACE("  k alive %d phase %d/%d mode %d/%d scratch %02x %02x %02x %02x %02x %02x "
                                            "%02x %02x parts %08x vital %d",
                                            u->obj.alive, u->obj.phase, u->obj.step, u->mode_u, u->mode_l, m->state[0],
                                            m->state[1], m->state[2], m->state[3], m->command[0], m->command[1],
                                            m->command[2], m->command[3], u->part_bits, u->obj.vital);
                               }});
        Sys->entry_order = 0;
        PlAppRndPosSet();
        AppRndPos[0][0] = 2;
        AppRndPosPtr[0] = 0;
        BattleHarness h;
        h.start(c);
        if (frame) {
            h.run_updates(frame);
            kx_golden_compare(h.shown_after_next_frame(), kArea, (std::string(golden) + "_" + std::to_string(frame)).c_str());
        }
        h.run_updates(updates);
        trace = h.trace;
        h.stop();
    }
    int count(const std::string& part) const {
        int n = 0;
        for (const std::string& l : trace) n += l.find(part) != std::string::npos;
        return n;
    }
};

TEST(Ma22Life, AShotOffPodMountsAgainInAHumanCarriersNextLife) {
    LifeRun r;
    r.run(false, 760, "life22", 262);
    const bool have = harness_compare_trace(r.trace, "life22", kArea);
    ASSERT_EQ(r.snaps.size(), 760u);
    // Shot off: down (0xff) until the carrier's next life, the others
    // mounted until the carrier dies.
    // (The pod dies in the update its vital runs out and bursts in the next.)
    for (u32 k = kShotOff + 1; k < kKill; k++) {
        const Snap& s = r.snaps[k - 1];
        EXPECT_EQ(s.state[1], 0xff) << k;
        EXPECT_EQ(s.state[0], 1) << k;
    }
    // It burst when shot off; the carrier's death finds it down already.
    EXPECT_EQ(r.count("part slot 0 part 1 bursts"), 1);
    EXPECT_EQ(r.count("part slot 0 part 0 bursts"), 1);
    u32 erased = 0, back = 0;
    for (const Snap& s : r.snaps) {
        if (!erased && s.update > kKill && s.carrier_phase == PHASE_MAIN) erased = s.update;
        if (erased && !back && s.state[0] == 1 && s.state[1] == 1 && s.state[2] == 1 && s.state[3] == 1) back = s.update;
    }
    ASSERT_GT(erased, 0u);
    ASSERT_GT(back, 0u);
    EXPECT_LE(back, erased + 1);
    // Made once per record; every pod mounted twice, once a life.
    EXPECT_EQ(r.count("Shl12Set slot 0 part "), 4);
    for (s32 i = 0; i < kParts; i++) EXPECT_EQ(r.count("part slot 0 part " + std::to_string(i) + " attached"), 2) << i;
    // The burning death's explosions on the mark nodes 1 to 3.
    int bombs = 0;
    for (const std::string& l : r.trace) {
        int node = -1;
        if (std::sscanf(l.c_str(), " ma die bomb slot 0 node %d", &node) == 1) {
            bombs++;
            EXPECT_TRUE(node >= 1 && node <= 3) << node;
        }
    }
    EXPECT_GE(bombs, 3);
    // The break: once the death clock (106.75) falls below 80, in the 27th
    // update, the body's part bits 1 to 3 go out together (bit 1 with the
    // burning, 2 to 4 hidden by the break list, no part thrown).
    EXPECT_EQ(r.snaps[kKill + 26 - 1].parts, 0x0eu);
    EXPECT_EQ(r.snaps[kKill + 27 - 1].parts, 0u);
    EXPECT_EQ(r.count("DieBreakSet"), 0);
    if (!have) GTEST_SKIP() << "trace baseline written";
}

TEST(Ma22Life, ACpuCarriersPodsFreeThemselves) {
    LifeRun r;
    r.run(true, 700, "", 0);
    // The record is freed (and its slot may take the next CPU unit).
    u32 removed = 0, update = 0;
    for (const std::string& l : r.trace) {
        if (l.rfind("update ", 0) == 0) update = u32(std::stoul(l.substr(7)));
        if (!removed && l.find("ma_erase slot 0 freed") != std::string::npos) removed = update;
    }
    ASSERT_GT(removed, kKill);
    for (const Snap& s : r.snaps) {
        if (s.update <= removed + 1) continue;
        for (s32 i = 0; i < kParts; i++) EXPECT_FALSE(s.live[i]) << s.update << " pod " << i;
    }
    EXPECT_EQ(r.count("Shl12Set slot 0 part "), 4);
    for (s32 i = 0; i < kParts; i++) EXPECT_EQ(r.count("part slot 0 part " + std::to_string(i) + " attached"), 1) << i;
}

}  // namespace
