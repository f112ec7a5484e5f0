// Kind 0x20's orbiting pods and kind 0x22's detachable parts on space stage
// 12, under the space Brontar driver: the Brontar of slot 0 enters (its
// auto-pilot entrance), its set-up makes the space records (`Shl1fSet`,
// `Shl20Set`), and the type-0x00 mech of slot 1 is the target its target
// pair is held on. The pods leave the hatches and orbit, fly their routes
// when the sub weapon orders them, fire and orbit again; a destroyed pod is
// relaunched 90 frames later; the Brontar's death ends all pods at once.
// The parts fire from where they sit, go out and come home.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "heavy/brontar/ma20.h"
#include "tests/common/battle_harness.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "weapons/shells/parts.h"
#include "weapons/shells/pods.h"
#include "weapons/shells/shell.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace {

ObjWork* shell_rec(u8 family, s32 type) {
    for (ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next)
        if (w->alive && w->kind == OBJ_SHELL && w->number == family && w->type == type) return w;
    return nullptr;
}

bool live(const HitEntry* e) { return e && e->active && e->owner && e->owner->alive; }

// The mech's first shape (the one the Brontar's target pair is held on) is live.
bool mech_live() {
    for (const HitEntry* e = pl_work(1)->obj.hit_list; e; e = e->next)
        if (e->state == 1) return live(e);
    return false;
}

// The mech set `dist` ahead of the Brontar (the entrance leaves them far apart).
void bring_mech(f32 dist) {
    const PlWork* b = pl_work(0);
    PlWork* m = pl_work(1);
    for (int i = 0; i < 3; i++) m->obj.pos[i] = b->obj.pos[i] + b->base_mat[2][i] * dist;
}

// The Brontar's target pair held on the mech's first live shape, its
// weapons' rounds kept up.
void hold_target() {
    PlWork* b = pl_work(0);
    HitEntry* held = nullptr;
    for (HitEntry* e = pl_work(1)->obj.hit_list; !held && e; e = e->next)
        if (e->state == 1) held = e;
    b->obj.target = b->obj.target2 = held;
    b->weapon[0].rounds = b->weapon[1].rounds = 99;
}

struct SpaceBrontarRun {
    HarnessConfig c;
    std::vector<std::string> trace;
    explicit SpaceBrontarRun(s8 kind) {
        c.stage = 12;
        c.space = true;
        c.game_kind = 1;
        c.units[0] = {kind, 0, 0, 0, 0};
        c.units[1] = {0x00, 0, 0, 1, 0};
    }
    void at(u32 n, std::function<void()> fn) { c.calls.push_back({n, HarnessPoint::kUnitMove, std::move(fn)}); }
    void run(u32 last) {
        for (u32 n = 1; n <= last; n++) at(n, [] { hold_target(); });
        Sys->entry_order = 0;
        PlAppRndPosSet();
        AppRndPos[0][0] = 0;
        AppRndPosPtr[0] = 0;
        BattleHarness h;
        h.start(c);
        h.run_updates(last);
        trace = h.trace;
        h.stop();
        if (const char* dump = std::getenv("KX_SPACE_BRONTAR_DUMP")) {
            FILE* f = std::fopen(dump, "w");
            for (const std::string& l : trace) std::fprintf(f, "%s\n", l.c_str());
            std::fclose(f);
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
};

// One run: the order once the mech's shapes are live (both entrances
// over) and all eight pods orbit (the last two from update 133), the mech
// brought 150 ahead of the Brontar for it; pod 1 destroyed
// once it orbits again; the Brontar's death at the end.
TEST(SpaceBrontarPods, OrbitFlyTheirRoutesReturnAreRelaunchedAndDieWithTheBrontar) {
    SpaceBrontarRun r(0x20);
    constexpr u32 kLast = 1000;
    constexpr u32 kAllOrbit = 1u + 33u * 4u;
    static u32 ordered = 0, killed = 0, death = 0;
    ordered = killed = death = 0;
    for (u32 n = 100; n <= kLast; n++)
        r.c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                                 PlWork* b = pl_work(0);
                                 if (!ordered && n > kAllOrbit && live(b->obj.target)) {
                                     bring_mech(150.0f);
                                     ma20_atck_sshl(b);
                                     ordered = n;
                                 }
                                 ObjWork* p1 = shell_rec(kSpaceOrbitPodFamily, 1);
                                 if (ordered && !killed && p1 && p1->step == 0 && n > ordered + 60 &&
                                     ma20_scratch(b)->bit_order[1] == 0) {
                                     p1->vital = -20;
                                     killed = n;
                                 }
                                 if (killed && !death && n == killed + 150) death = n;
                                 if (death) b->obj.phase = PHASE_DIE;
                             }});
    r.run(kLast);
    ASSERT_GT(ordered, 0u) << "the mech's shapes never came alive";
    // Eight space pods, two at a time out of the hatches, each into its orbit.
    ASSERT_EQ(r.updates_of("Shl1fSet slot 0 pod").size(), 9u);   // eight, and pod 1 again
    EXPECT_TRUE(r.updates_of("Shl11Set").empty());
    for (s32 i = 0; i < 8; i++) {
        const std::vector<u32> out = r.updates_of("orbit pod slot 0 pod " + std::to_string(i) + " orbits");
        ASSERT_GE(out.size(), 1u) << i;
        EXPECT_EQ(out[0], 1u + 33u * u32(i / 2 + 1)) << i;
    }
    // The volley: route k for the k-th pod, one beam each, back into orbit.
    for (s32 i = 0; i < 8; i++) {
        const std::string who = "orbit pod slot 0 pod " + std::to_string(i);
        const std::vector<u32> go = r.updates_of(who + " attacks route " + std::to_string(i));
        ASSERT_EQ(go.size(), 1u) << i;
        EXPECT_GT(go[0], ordered) << i;
        EXPECT_EQ(r.updates_of(who + " fires").size(), 1u) << i;
        EXPECT_EQ(r.updates_of(who + " orbits again").size(), 1u) << i;
    }
    EXPECT_EQ(r.updates_of("Shl0dSet type 31 row 33").size(), 8u);
    // Pod 1 destroyed: burst and relaunched 90 frames on.
    ASSERT_GT(killed, 0u);
    const std::vector<u32> died1 = r.updates_of("orbit pod slot 0 pod 1 dies");
    ASSERT_GE(died1.size(), 1u);
    EXPECT_EQ(died1[0], killed + 1);
    const std::vector<u32> made1 = r.updates_of("Shl1fSet slot 0 pod 1 ");
    ASSERT_EQ(made1.size(), 2u);
    EXPECT_GE(made1[1], died1[0] + 91);
    EXPECT_LE(made1[1], died1[0] + 92);
    // The Brontar's death: every live pod dies in its first update.
    ASSERT_GT(death, 0u);
    for (s32 i = 0; i < 8; i++) {
        const std::vector<u32> d = r.updates_of("orbit pod slot 0 pod " + std::to_string(i) + " dies");
        ASSERT_FALSE(d.empty()) << i;
        EXPECT_EQ(d.back(), death + 1) << i;
    }
}

// Kind 0x22 in space: the set-up makes the four parts with `Shl20Set`; the
// main weapon's order fires two beams from parts 0 and 1 and one from 2
// and 3 (space beams); part 0 sent out stays where it is while the Brontar
// goes on, and recalled flies home and docks on its attachment point.
TEST(SpaceBrontarParts, FireGoOutAndComeHome) {
    SpaceBrontarRun r(0x22);
    constexpr u32 kLast = 800;
    static u32 ready = 0, out = 0, recall = 0;
    static f32 gap_at_recall = 0.0f;
    ready = out = recall = 0;
    gap_at_recall = 0.0f;
    struct Seen {
        u32 update;
        u8 mode, command;
        f32 pos[3];
    };
    static std::vector<Seen> seen;
    seen.clear();
    for (u32 n = 100; n <= kLast; n++)
        r.c.calls.push_back({n, HarnessPoint::kUnitMove, [n] {
                                 PlWork* b = pl_work(0);
                                 Ma22Parts* m = ma22_parts(b);
                                 if (!ready && n > 1 && mech_live()) {
                                     bring_mech(150.0f);
                                     for (s32 i = 0; i < kParts; i++)
                                         if (m->state[i] == 1 && m->command[i] == 0) m->command[i] = 0x10;
                                     ready = n;
                                 } else if (ready && !out && n == ready + 30) {
                                     m->command[0] = 0x20;
                                     out = n;
                                 } else if (out && !recall && n == out + 60) {
                                     ObjWork* p = shell_rec(kPartFamily, 0);
                                     if (p) {
                                         gPushMatrix(b->parts_mtx[shl12_mat_type[0]]);
                                         gTranslateV(shl12_ofs[0]);
                                         f32 t[4];
                                         gGetTranslate(t);
                                         gPopMatrix(1);
                                         gap_at_recall = std::sqrt((t[0] - p->pos[0]) * (t[0] - p->pos[0]) +
                                                                   (t[1] - p->pos[1]) * (t[1] - p->pos[1]) +
                                                                   (t[2] - p->pos[2]) * (t[2] - p->pos[2]));
                                     }
                                     m->command[0] = 0x30;
                                     recall = n;
                                 }
                             }});
    for (u32 n = 1; n <= kLast; n++)
        r.c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                                 const ObjWork* p = shell_rec(kPartFamily, 0);
                                 Seen x{n, p ? part_of(p)->mode : u8(0xff), ma22_parts(pl_work(0))->command[0], {}};
                                 if (p)
                                     for (int j = 0; j < 3; j++) x.pos[j] = p->pos[j];
                                 seen.push_back(x);
                             }});
    r.run(kLast);
    ASSERT_GT(ready, 0u) << "the mech's shapes never came alive";
    ASSERT_GT(recall, 0u);
    ASSERT_EQ(r.updates_of("Shl20Set slot 0 part").size(), 4u);
    EXPECT_TRUE(r.updates_of("Shl12Set").empty());
    EXPECT_EQ(r.updates_of("part slot 0 part 0 fires 2").size(), 1u);
    EXPECT_EQ(r.updates_of("part slot 0 part 1 fires 2").size(), 1u);
    EXPECT_EQ(r.updates_of("part slot 0 part 2 fires 1").size(), 1u);
    EXPECT_EQ(r.updates_of("part slot 0 part 3 fires 1").size(), 1u);
    EXPECT_TRUE(r.updates_of("Shl01Set").empty());
    // Out: it stays put while the Brontar flies on.
    for (const Seen& x : seen)
        if (x.update > out + 2 && x.update < recall) {
            const Seen& prev = seen[x.update - 2];
            EXPECT_EQ(x.mode, 2) << x.update;
            for (int j = 0; j < 3; j++) EXPECT_EQ(x.pos[j], prev.pos[j]) << x.update;
        }
    EXPECT_GT(gap_at_recall, 5.0f);
    // Home: it docks, the command back to 0.
    const std::vector<u32> docks = r.updates_of("part slot 0 part 0 docks");
    ASSERT_EQ(docks.size(), 1u);
    EXPECT_GT(docks[0], recall);
    EXPECT_EQ(seen[kLast - 1].command, 0);
}

// A space part whose vital reaches exactly 0 bursts and stays lost: the
// next volley order reaches the living parts only.
TEST(SpaceBrontarParts, AtVitalZeroItBurstsAndStaysLost) {
    SpaceBrontarRun r(0x22);
    static u32 ready = 0;
    ready = 0;
    for (u32 n = 2; n <= 500; n++)
        r.c.calls.push_back({n, HarnessPoint::kUnitMove, [n] {
                                 Ma22Parts* m = ma22_parts(pl_work(0));
                                 if (!ready && mech_live()) ready = n;
                                 if (!ready) return;
                                 if (n == ready + 1)
                                     if (ObjWork* p = shell_rec(kPartFamily, 1)) p->vital = 0;
                                 if (n == ready + 30)
                                     for (s32 i = 0; i < kParts; i++)
                                         if (m->state[i] == 1 && m->command[i] == 0) m->command[i] = 0x10;
                             }});
    static u8 state_end = 0;
    state_end = 0;
    r.c.calls.push_back({500, HarnessPoint::kUpdateEnd, [] { state_end = ma22_parts(pl_work(0))->state[1]; }});
    r.run(500);
    ASSERT_GT(ready, 0u);
    const std::vector<u32> burst = r.updates_of("part slot 0 part 1 bursts");
    ASSERT_EQ(burst.size(), 1u);
    EXPECT_EQ(burst[0], ready + 2);   // set after the parts moved, seen in the next update
    EXPECT_EQ(state_end, 0xff);
    EXPECT_TRUE(r.updates_of("part slot 0 part 1 fires").empty());
    EXPECT_EQ(r.updates_of("part slot 0 part 0 fires 2").size(), 1u);
    EXPECT_EQ(r.updates_of("part slot 0 part 2 fires 1").size(), 1u);
}

}  // namespace
