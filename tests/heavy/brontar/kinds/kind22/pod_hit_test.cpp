// A real shot hits a deployed pod of kind 0x22: the mech's beam meets the
// pod's damage sphere in the hit pass, and the pod, hit, turns its turret
// order into a return (0x30) and flies home, its vital less by the hit.
// Only the pod's place is staged: it is set on the beam's path once the beam
// flies; the hit, its result and the pod's answer are the real ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "tests/common/battle_harness.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "weapons/shells/parts.h"
#include "weapons/shells/shell.h"
#include "world/work.h"

namespace {

constexpr u32 kShoot = 260, kLast = 420;

ObjWork* pod(s32 i) {
    for (ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next)
        if (w->alive && w->kind == OBJ_SHELL && w->number == kPartFamily && w->type == i) return w;
    return nullptr;
}

// The first live beam (family 0x01) fired by the mech of slot 1.
ObjWork* mech_beam() {
    for (ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next)
        if (w->alive && w->kind == OBJ_SHELL && w->number == 0x01 && w->root == &pl_work(1)->obj) return w;
    return nullptr;
}

struct Seen {
    u32 update;
    u8 order, mode;
    s16 vital;
};

TEST(Ma22PodHit, AMechsShotReturnsADeployedPod) {
    static bool placed;
    static u32 placed_at;
    placed = false;
    placed_at = 0;
    std::vector<Seen> seen;
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x22, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    // Pad 1: pod 0 out (lever up); pad 2: the mech's main weapon.
    c.script = "195-205 1 up\n200 1 up+triangle\n" + std::to_string(kShoot) + " 2 square\n";
    for (u32 k = kShoot; k <= kLast; k++)
        c.calls.push_back({k, HarnessPoint::kUpdateStart, [k] {
                               ObjWork* s = mech_beam();
                               ObjWork* p = pod(0);
                               if (!s || !p || placed) return;
                               // 12.0 ahead on the beam's line.
                               f32 d[3] = {s->vec[0], s->vec[1], s->vec[2]};
                               const f32 n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                               for (int j = 0; j < 3; j++) p->pos[j] = s->pos[j] + 12.0f * d[j] / n;
                               placed = true;
                               placed_at = k;
                               KX_TRACE("  pod 0 placed on the beam's path");
                           }});
    for (u32 k = 1; k <= kLast; k++)
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, [&seen, k] {
                               const ObjWork* p = pod(0);
                               seen.push_back({k, ma22_parts(pl_work(0))->command[0], p ? part_of(p)->mode : u8(0xff),
                                               p ? p->vital : s16(0)});
                           }});
    Sys->entry_order = 0;
    PlAppRndPosSet();
    AppRndPos[0][0] = 2;
    AppRndPosPtr[0] = 0;
    BattleHarness h;
    h.start(c);
    h.run_updates(kLast);
    const std::vector<std::string> t = h.trace;
    h.stop();
    if (const char* dump = std::getenv("KX_POD_HIT_DUMP")) {
        FILE* f = std::fopen(dump, "w");
        for (const std::string& l : t) std::fprintf(f, "%s\n", l.c_str());
        std::fclose(f);
    }
    ASSERT_TRUE(placed) << "the mech fired no beam";
    EXPECT_EQ(seen[kShoot - 2].order, 0x20);
    u32 hit = 0;
    for (const std::string& l : t)
        if (l.find("part slot 0 part 0 is hit and returns") != std::string::npos) hit = 1;
    ASSERT_EQ(hit, 1u);
    u32 back = 0, returned = 0;
    for (const Seen& s : seen) {
        if (s.update < placed_at) continue;
        if (!returned && s.order == 0x30) returned = s.update;
        if (returned && !back && s.order == 0) back = s.update;
    }
    ASSERT_GT(returned, 0u);
    EXPECT_LE(returned, placed_at + 10);
    EXPECT_LT(seen[returned - 1].vital, 100);
    EXPECT_GT(back, returned);
}

}  // namespace
