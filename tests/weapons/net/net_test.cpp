// Brontar kind 0x27's electric net in the battle-update harness: the
// Brontar in slot 0 launches the net with its own sub-weapon routine, a
// type-0x00 mech of the other side in slot 1 is the target the Brontar's
// target pair is held on. The net falls out, drifts, spreads over the mech
// on the ground (sixteen pieces, bolts on a shuffled list of delays), strikes
// every 20 frames, folds, falls and bursts; the Brontar's state word runs 0,
// 1, 2, 4, 0. A hit bursts it at once; over a target in the air it never
// spreads and bursts on the floor; a decided battle makes it fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "heavy/brontar/kinds/ma27.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/net.h"
#include "weapons/shells/shell.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace {

constexpr const char* kArea = "weapons/net";
constexpr u32 kLaunch = 170;   // after the Brontar's entrance

ObjWork* net_rec() {
    for (ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next)
        if (w->alive && w->kind == OBJ_SHELL && w->number == kNetFamily) return w;
    return nullptr;
}

// The Brontar's target pair held on the mech's first live shape.
void hold_target() {
    PlWork* b = pl_work(0);
    HitEntry* held = nullptr;
    for (HitEntry* e = pl_work(1)->obj.hit_list; !held && e; e = e->next)
        if (e->state == 1) held = e;
    b->obj.target = b->obj.target2 = held;
}

// The mech set down `dist` ahead of the Brontar.
void place_mech(f32 dist) {
    PlWork* b = pl_work(0);
    PlWork* m = pl_work(1);
    const f32 a = f32(b->obj.ang[1] & 0xffff) * 6.2831853f / 65536.0f;
    m->obj.pos[0] = b->obj.pos[0] + dist * std::sin(a);
    m->obj.pos[2] = b->obj.pos[2] + dist * std::cos(a);
}

// The test disc's figure carries every Brontar's body bone a few units above
// its feet; kind 0x27, 50.4 tall, carries it about 40 up. The bone is lifted
// so for the launch update (the pose is rebuilt in the next), and the net
// falls out from that height.
constexpr f32 kBodyHeight = 40.0f;
void launch() {
    PlWork* b = pl_work(0);
    b->parts_mtx[1][3][1] = b->obj.pos[1] + kBodyHeight;
    ma27_atck_sshl(b);
}

struct Bolt {
    u32 made = 0, first = 0, last = 0;
    s32 shown = 0;
};

struct NetRun {
    HarnessConfig c;
    std::vector<std::string> trace;
    std::vector<s32> words;          // the state word after each update
    std::vector<u8> steps;           // the net's step after each update (0xff none)
    std::map<ObjWork*, u32> piece_made;
    std::map<s32, Bolt> bolts;       // by bolt slot
    std::map<s32, u32> piece_bolt;   // piece index -> bolt slot
    std::set<ObjWork*> seen_bolts;
    f32 mech_dist = 20.0f;
    bool airborne = false;

    NetRun() {
        c.stage = 0;
        c.game_kind = 1;
        c.units[0] = {0x27, 0, 0, 0, 0};
        c.units[1] = {0x00, 0, 0, 1, 0};
    }
    void run(u32 last, u32 frame_at = 0, const char* frame_name = nullptr) {
        for (u32 n = 1; n <= last; n++) {
            c.calls.push_back({n, HarnessPoint::kUnitMove, [this] {
                                   place_mech(mech_dist);
                                   if (airborne) pl_work(1)->air_state = 1;
                                   hold_target();
                               }});
            c.calls.push_back({n, HarnessPoint::kUpdateEnd, [this, n] { snap(n); }});
        }
        c.calls.push_back({kLaunch, HarnessPoint::kUnitMove, [] { launch(); }});
        BattleHarness h;
        h.start(c);
        if (frame_at) {
            h.run_updates(frame_at);
            kx_golden_compare(h.shown_after_next_frame(), kArea, frame_name);
        }
        h.run_updates(last);
        trace = h.trace;
        h.stop();
    }
    void snap(u32 n) {
        words.push_back(ma27_scratch(pl_work(0))->remote_out);
        const ObjWork* net = net_rec();
        steps.push_back(net ? net->step : 0xff);
        for (ObjWork* w = WorkMoveHead[kEffectList]; w; w = w->next) {
            if (!w->alive || w->kind != OBJ_EFFECT) continue;
            if (w->number == 0x2d && !piece_made.count(w)) {
                piece_made[w] = n;
                piece_bolt[w->type] = w->param[0];
            }
            if (w->number != 0x3a) continue;
            Bolt& b = bolts[w->type];
            if (!seen_bolts.count(w)) {
                seen_bolts.insert(w);
                b.made = n;
            }
            if (w->trans_req && w->phase == PHASE_MAIN) {
                if (!b.first) b.first = n;
                b.last = n;
                b.shown++;
            }
        }
    }
    std::vector<u32> updates_of(const std::string& part) const {
        std::vector<u32> out;
        u32 n = 0;
        for (const std::string& l : trace) {
            if (l.rfind("update ", 0) == 0) n = u32(std::stoul(l.substr(7)));
            else if (l.find(part) != std::string::npos) out.push_back(n);
        }
        return out;
    }
    // The distinct values the state word took, in order.
    std::vector<s32> word_runs() const {
        std::vector<s32> r;
        for (s32 w : words)
            if (r.empty() || r.back() != w) r.push_back(w);
        return r;
    }
};

TEST(ElectricNet, SpreadsOverAGroundedTargetStrikesFoldsAndBursts) {
    NetRun r;
    r.run(kLaunch + 420, kLaunch + 150, "net_spread_170");
    EXPECT_EQ(r.updates_of("Shl13Set slot 0 made").size(), 1u);
    const std::vector<u32> drift = r.updates_of("net slot 0 drifts");
    ASSERT_EQ(drift.size(), 1u);
    EXPECT_EQ(drift[0], kLaunch + 31);   // 32 frames falling out, the first in the launch update
    const std::vector<u32> spread = r.updates_of("net spreads pieces 16");
    ASSERT_EQ(spread.size(), 1u);
    const std::vector<u32> electric = r.updates_of("net slot 0 turns electric");
    ASSERT_EQ(electric.size(), 1u);
    EXPECT_EQ(electric[0], spread[0] + 40);
    // Six renewals, every 20 frames in the first 140 of the 180.
    const std::vector<u32> strikes = r.updates_of("net slot 0 strikes again");
    ASSERT_EQ(strikes.size(), 6u);
    for (std::size_t i = 0; i < strikes.size(); i++) EXPECT_EQ(strikes[i], electric[0] + 20 * u32(i + 1));
    const std::vector<u32> used = r.updates_of("net slot 0 is used up");
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0], electric[0] + 180);
    const std::vector<u32> landed = r.updates_of("net slot 0 lands");
    ASSERT_EQ(landed.size(), 1u);
    const std::vector<u32> bursts = r.updates_of("net slot 0 bursts");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0], landed[0] + 1);
    s32 parts = 0;
    for (const std::string& l : harness_update_block(r.trace, bursts[0]))
        for (std::size_t at = l.find("BreakPartsSet"); at != std::string::npos; at = l.find("BreakPartsSet", at + 1))
            parts++;
    EXPECT_EQ(parts, 4);
    EXPECT_EQ(r.word_runs(), (std::vector<s32>{0, 1, 2, 4, 0}));
    // Sixteen pieces, their bolt slots a permutation: each delay used once.
    ASSERT_EQ(r.piece_bolt.size(), 16u);
    std::set<u32> slots;
    for (const auto& [piece, slot] : r.piece_bolt) slots.insert(slot);
    EXPECT_EQ(slots.size(), 16u);
    // Every bolt shows after its slot's delay, slot 0 at once, for 20 frames.
    ASSERT_EQ(r.bolts.size(), 16u);
    for (const auto& [slot, b] : r.bolts) {
        SCOPED_TRACE("bolt slot " + std::to_string(slot));
        EXPECT_EQ(b.first, b.made + u32(std::max<s16>(efct3a_time[slot] - 1, 0)));
        EXPECT_EQ(b.shown, 20);
        EXPECT_EQ(b.last, b.first + 19);
    }
    EXPECT_EQ(net_rec(), nullptr);
    if (!harness_compare_trace(r.trace, "net_spread", kArea)) GTEST_SKIP() << "trace baseline written";
}

TEST(ElectricNet, AHitBurstsItAtOnce) {
    NetRun r;
    r.mech_dist = 120.0f;   // far: the net drifts toward it
    constexpr u32 kHit = kLaunch + 40;
    r.c.calls.push_back({kHit, HarnessPoint::kUnitMove, [] {
                             if (ObjWork* w = net_rec()) w->hit_result = 0x01;
                         }});
    r.run(kHit + 10);
    const std::vector<u32> hit = r.updates_of("net slot 0 is hit");
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(hit[0], kHit);
    EXPECT_EQ(r.updates_of("net slot 0 bursts"), (std::vector<u32>{kHit + 1}));
    EXPECT_TRUE(r.updates_of("net spreads").empty());
    EXPECT_EQ(r.words[kHit - 1], 0);
    EXPECT_EQ(r.word_runs(), (std::vector<s32>{0, 1, 0}));
}

TEST(ElectricNet, OverATargetInTheAirItNeverSpreadsAndBurstsOnTheFloor) {
    NetRun r;
    r.airborne = true;
    r.run(kLaunch + 400);
    EXPECT_TRUE(r.updates_of("net spreads").empty());
    const std::vector<u32> sinks = r.updates_of("net slot 0 sinks");
    ASSERT_EQ(sinks.size(), 1u);
    EXPECT_EQ(r.updates_of("net slot 0 bursts"), (std::vector<u32>{sinks[0] + 1}));
    EXPECT_EQ(r.word_runs(), (std::vector<s32>{0, 1, 0}));
    if (!harness_compare_trace(r.trace, "net_airborne", kArea)) GTEST_SKIP() << "trace baseline written";
}

TEST(ElectricNet, ADecidedBattleMakesItFallAndBurst) {
    NetRun r;
    r.mech_dist = 120.0f;   // far: the net drifts toward it
    constexpr u32 kDecided = kLaunch + 60;
    for (u32 n = kDecided; n <= kLaunch + 300; n++)
        r.c.calls.push_back({n, HarnessPoint::kUpdateStart, [] { Sys->result = 1; }});
    r.run(kLaunch + 300);
    const std::vector<u32> falls = r.updates_of("net slot 0 falls: the battle is decided");
    ASSERT_EQ(falls.size(), 1u);
    EXPECT_EQ(falls[0], kDecided);
    EXPECT_TRUE(r.updates_of("net spreads").empty());
    EXPECT_EQ(r.updates_of("net slot 0 lands").size(), 1u);
    EXPECT_EQ(r.word_runs(), (std::vector<s32>{0, 1, 0}));
}

// One net at a time: a second launch while the first is out (spread) makes
// nothing.
TEST(ElectricNet, OneNetAtATime) {
    NetRun r;
    r.c.calls.push_back({kLaunch + 50, HarnessPoint::kUnitMove, [] { launch(); }});
    r.run(kLaunch + 60);
    EXPECT_EQ(r.updates_of("Shl13Set slot 0").size(), 1u);
    EXPECT_EQ(r.updates_of("ma27 net slot 0 held (word 2)"), (std::vector<u32>{kLaunch + 50}));
}

// The Brontar's death ends its net at once: the net finds its owner no
// longer a live Brontar, bursts and clears the word.
TEST(ElectricNet, TheBrontarsDeathEndsTheNet) {
    NetRun r;
    constexpr u32 kDeath = kLaunch + 100;   // electric
    for (u32 n = kDeath; n <= kDeath + 3; n++)
        r.c.calls.push_back({n, HarnessPoint::kUnitMove, [] { pl_work(0)->obj.phase = PHASE_DIE; }});
    r.run(kDeath + 3);
    EXPECT_EQ(r.updates_of("net slot 0 loses its Brontar"), (std::vector<u32>{kDeath}));
    EXPECT_EQ(r.updates_of("net slot 0 bursts"), (std::vector<u32>{kDeath + 1}));
    EXPECT_EQ(r.words[kDeath - 1], 0);
    EXPECT_EQ(r.steps.back(), 0xff);
}

}  // namespace
