// A side's five entrance points in one battle-update harness run: on stage 1
// in game kind 1 (every unit enters at a drawn point), four human Brontars of
// side 0 (slots 0 to 3; kinds that draw a new point on each life) take the
// side's first four points in the drawn order; slots 1 and 2 are destroyed in
// update 3, and their next lives (slot 2's first) take the fifth point and
// then the first again.
// Slot 4, a CPU of side 1, takes its side's first point. The stage's points
// give every life its entrance type: 0 and 6 end in the first update, 9 (no
// entrance of the table) runs as type 15 and ends at once, 4 walks in until
// inside the area and waits 30 updates, 3 drops in from 300.0 (its end is
// shown by the drop runs of tests/heavy/brontar/driver and tests/heavy/brontar/audit). The trace adds a line per update and entering unit
// of its entrance step, wait and end.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_damage.h"
#include "heavy/brontar/ma_rec.h"
#include "tests/common/battle_harness.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "world/floor.h"
#include "world/work.h"

namespace {

constexpr const char* kArea = "heavy/brontar/entrance_hits";
constexpr u8 kStage = 1;
constexpr u32 kKill = 3, kUpdates = 190;

// Each update's entrance state of the five slots.
struct Slot {
    u8 alive;
    s8 type, step;
    u8 done, boost;
    f32 above, x, z;
};
std::vector<std::array<Slot, 5>>* g_snaps = nullptr;

void take() {
    std::array<Slot, 5> row{};
    for (int s = 0; s < 5; s++) {
        PlWork* u = pl_work(s);
        ObjWork& o = u->obj;
        Slot& r = row[std::size_t(s)];
        r.alive = o.alive;
        if (o.alive != 1) continue;
        r.type = u->cfg.app_mode;
        r.step = u->app_step;
        r.done = u->entry_done;
        r.boost = u->air_state;
        r.above = o.pos[1] - PlGetFloorHit(&o, o.pos);
        r.x = o.pos[0];
        r.z = o.pos[2];
        if (o.phase == PHASE_MAIN && o.step < 3)
            KX_TRACE("  entrant slot %d type %d step %d timer %d done %d boost %d above %.2f", s, r.type, r.step,
                     u->app_timer, r.done, r.boost, double(r.above));
    }
    g_snaps->push_back(row);
}

// One life's entrance: its ma_appear_init line.
struct Life {
    u32 start;
    int slot;
    f32 x, z;
};
std::vector<Life> lives_of(const std::vector<std::string>& trace) {
    std::vector<Life> out;
    u32 update = 0;
    for (const std::string& l : trace) {
        if (l.rfind("update ", 0) == 0) update = u32(std::stoul(l.substr(7)));
        Life v{update, 0, 0, 0};
        int type;
        float y;
        if (std::sscanf(l.c_str(), " ma_appear_init slot %d type %d at %f %f %f", &v.slot, &type, &v.x, &y, &v.z) == 5)
            out.push_back(v);
    }
    return out;
}

// A life of the unit destroyed as its vital reaches 0.
void destroy(int slot) {
    PlWork* u = pl_work(slot);
    u->obj.vital = 0;
    MaDieSet(u);
}

TEST(EntrancePoints, ASidesFivePointsInDrawnOrderThenAgain) {
    std::vector<std::array<Slot, 5>> snaps;
    g_snaps = &snaps;
    // The drawn orders: side 0's points 1 (type 4), 2 (6), 3 (9), 0 (0), 4 (3).
    // (written in the battle's set-up, before the units' first move).
    static const u8 drawn[2][kAppOrders] = {{1, 2, 3, 0, 4}, {0, 1, 2, 3, 4}};
    HarnessConfig c;
    c.stage = kStage;
    c.game_kind = 1;
    for (int s = 0; s < 4; s++) c.units[s] = {s8(s < 2 ? 0x24 : 0x25), 0, 0, 0, 0};
    c.units[4] = {0x24, 0, 0, 1, 1};
    c.calls.push_back({1, HarnessPoint::kSetUp, [] {
                           for (int t = 0; t < 2; t++) {
                               for (int i = 0; i < kAppOrders; i++) AppRndPos[t][i] = drawn[t][i];
                               AppRndPosPtr[t] = 0;
                           }
                       }});
    for (int s : {1, 2}) c.calls.push_back({kKill, HarnessPoint::kUnitMove, [s] { destroy(s); }});
    for (u32 k = 1; k <= kUpdates; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, take});
    BattleHarness h;
    h.start(c);
    const u8(&order)[2][kAppOrders] = drawn;
    h.run_updates(kUpdates);
    const std::vector<std::string> trace = h.trace;
    h.stop();
    g_snaps = nullptr;
    const bool have = harness_compare_trace(trace, "entrance_points", kArea);
    ASSERT_EQ(snaps.size(), kUpdates);

    // Side 0's lives in the order they were placed take its points in the
    // drawn order, the sixth the first again; side 1's its own first point.
    const std::vector<Life> lives = lives_of(trace);
    std::vector<Life> side0, side1;
    for (const Life& l : lives) (l.slot < 4 ? side0 : side1).push_back(l);
    ASSERT_EQ(side0.size(), 6u);
    ASSERT_EQ(side1.size(), 1u);
    const int slots[6] = {0, 1, 2, 3, 2, 1};   // slot 2's burning death ends first
    for (int n = 0; n < 6; n++) {
        SCOPED_TRACE("side 0 life " + std::to_string(n));
        const PlAppParmRec& want = PlAppParm[kStage][order[0][n % kAppOrders]];
        EXPECT_EQ(side0[std::size_t(n)].slot, slots[n]);
        EXPECT_NEAR(side0[std::size_t(n)].x, want.pos[0], 0.001f);
        EXPECT_NEAR(side0[std::size_t(n)].z, want.pos[2], 0.001f);
    }
    EXPECT_LE(side0[4].start, side0[5].start);
    EXPECT_GT(side0[4].start, kKill);
    const PlAppParmRec& want1 = PlAppParm[kStage][5 + order[1][0]];
    EXPECT_NEAR(side1[0].x, want1.pos[0], 0.001f);
    EXPECT_NEAR(side1[0].z, want1.pos[2], 0.001f);

    // Each life's entrance by the type of its point.
    std::set<int> types;
    for (std::size_t n = 0; n < lives.size(); n++) {
        const Life& l = lives[n];
        u32 next = kUpdates + 1;   // the update the slot's next life is placed in
        for (std::size_t m = n + 1; m < lives.size(); m++)
            if (lives[m].slot == l.slot) {
                next = lives[m].start;
                break;
            }
        // Placed in the set-up or in the update its new life starts, the
        // entrance runs from the next update.
        const u32 first = l.start + 1;
        const std::size_t s = std::size_t(l.slot);
        SCOPED_TRACE("slot " + std::to_string(l.slot) + " from update " + std::to_string(first));
        int type = -1;
        u32 done = 0, inside = 0;
        for (u32 k = first; k <= kUpdates && k < next && !done; k++) {
            const Slot& r = snaps[k - 1][s];
            if (r.alive != 1) break;
            if (type < 0) type = r.type;
            if (r.done) done = k;
            if (!inside && r.x >= 508.0f && r.x <= 1428.0f && r.z >= 508.0f && r.z <= 1428.0f) inside = k;
        }
        types.insert(type);
        if (!done && next <= kUpdates) continue;   // destroyed before its entrance ended
        if (type == 3) {
            // The drop from 300.0 above the floor outlasts the run: it falls.
            EXPECT_LT(snaps[kUpdates - 1][s].above, snaps[first - 1][s].above - 20.0f);
            EXPECT_EQ(done, 0u);
            continue;
        }
        ASSERT_NE(done, 0u) << "type " << type << " never ended";
        switch (type) {
        case 4:   // walks in, then 30 updates of wait
            EXPECT_NE(inside, 0u);
            EXPECT_GE(done, inside + 30);
            break;
        default:
            EXPECT_EQ(done, first) << "type " << type;
        }
    }
    EXPECT_EQ(types, (std::set<int>{0, 3, 4, 6, 15}));
    if (!have) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
