// Pods and parts shot off by real shots: the type-0x00 mech of slot 1 fires
// its main weapon on a pad script, and each of its beams is set, once it
// flies, one update short of the pod it is meant for (only the beam's place
// is staged). The hit pass, the damage it deals, the vital running to 0 or
// below and the pod's death are the real ones. Kind 0x20's orbiting pod on
// its run dies with its burst and is relaunched; kind 0x22's part, hit
// again and again, goes home after each hit until its vital is spent, then
// bursts and stays lost.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
s32 entries_of(const ObjWork* w) {
    s32 n = 0;
    for (const HitEntry* e = w->hit_list; e && n < 64; e = e->next) n++;
    return n;
}

// Every live beam (family 0x01) of the mech of slot 1 set so that its next
// step ends on the centre of `target` (its next place); the beam keeps its
// direction and speed.
void aim_beams_at(const ObjWork* target) {
    for (ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next) {
        if (!w->alive || w->kind != OBJ_SHELL || w->number != 0x01 || w->root != &pl_work(1)->obj) continue;
        if (w->phase != PHASE_MAIN) continue;
        const f32 v = std::sqrt(w->vec[0] * w->vec[0] + w->vec[1] * w->vec[1] + w->vec[2] * w->vec[2]);
        if (v <= 0.0f) continue;
        for (int j = 0; j < 3; j++) w->pos[j] = target->pos[j] + target->vec[j] - w->vec[j];
    }
}

// The updates of the trace lines holding `part`.
std::vector<u32> updates_of(const std::vector<std::string>& trace, const std::string& part) {
    std::vector<u32> out;
    u32 n = 0;
    for (const std::string& l : trace) {
        if (l.rfind("update ", 0) == 0) n = u32(std::stoul(l.substr(7)));
        else if (l.find(part) != std::string::npos) out.push_back(n);
    }
    return out;
}

// The mech's main weapon every 30 updates from `from` to `to`.
std::string volleys(u32 from, u32 to) {
    std::string s;
    for (u32 n = from; n <= to; n += 30) s += std::to_string(n) + " 2 square\n";
    return s;
}

// ---- kind 0x20: an orbiting pod on its run --------------------------------------------------------

TEST(RealShot, AnOrbitingPodOnItsRunIsShotDownAndRelaunched) {
    constexpr u32 kOrder = 80, kLast = kOrder + 260;
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x20, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.script = volleys(kOrder + 10, kOrder + 100);
    static bool down = false;
    static s32 armed = 0;
    down = false;
    armed = 0;
    for (u32 n = 1; n <= kLast; n++) {
        c.calls.push_back({n, HarnessPoint::kUnitMove, [n] {
                               PlWork* b = pl_work(0);
                               HitEntry* held = nullptr;
                               for (HitEntry* e = pl_work(1)->obj.hit_list; !held && e; e = e->next)
                                   if (e->state == 1) held = e;
                               b->obj.target = b->obj.target2 = held;
                               b->weapon[1].rounds = 99;
                               pl_work(1)->weapon[0].rounds = 99;
                               if (n == kOrder) ma20_atck_sshl(b);
                           }});
        c.calls.push_back({n, HarnessPoint::kUpdateStart, [] {
                               const ObjWork* p = shell_rec(kOrbitPodFamily, 0);
                               if (down || !p || p->phase != PHASE_MAIN || !entries_of(p)) return;
                               armed = entries_of(p);
                               aim_beams_at(p);
                           }});
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [] {
                               const ObjWork* p = shell_rec(kOrbitPodFamily, 0);
                               if (!p || p->vital <= 0) down = true;
                           }});
    }
    BattleHarness h;
    h.start(c);
    h.run_updates(kLast);
    const std::vector<std::string> t = h.trace;
    h.stop();
    EXPECT_GT(armed, 0);
    const std::vector<u32> attacks = updates_of(t, "orbit pod slot 0 pod 0 attacks");
    ASSERT_EQ(attacks.size(), 1u);
    const std::vector<u32> died = updates_of(t, "orbit pod slot 0 pod 0 dies");
    ASSERT_EQ(died.size(), 1u) << "the pod was never shot down";
    EXPECT_GT(died[0], attacks[0]);
    // Shot down before it could fire; it burst with its four parts.
    EXPECT_TRUE(updates_of(t, "orbit pod slot 0 pod 0 fires").empty() ||
                updates_of(t, "orbit pod slot 0 pod 0 fires")[0] < died[0]);
    s32 parts = 0;
    for (const std::string& l : harness_update_block(t, died[0]))
        for (std::size_t at = l.find("BreakPartsSet"); at != std::string::npos; at = l.find("BreakPartsSet", at + 1))
            parts++;
    EXPECT_EQ(parts, 4);
    // Relaunched once the 90-update delay ran out.
    const std::vector<u32> made = updates_of(t, "Shl11Set slot 0 pod 0 ");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_GE(made[1], died[0] + 91);
    EXPECT_LE(made[1], died[0] + 92);
    // The other pods of the volley were not touched.
    for (s32 i = 1; i < 4; i++) EXPECT_TRUE(updates_of(t, "orbit pod slot 0 pod " + std::to_string(i) + " dies").empty()) << i;
}

// ---- kind 0x22: a detachable part worn down by hits ---------------------------------------------------

TEST(RealShot, APartHitAgainAndAgainBurstsAndStaysLost) {
    constexpr u32 kShoot = 260, kLast = 640;
    constexpr s16 kWorn = 15;
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x22, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    // Pad 1: part 0 out (lever up); pad 2: the mech's main weapon.
    c.script = "195-205 1 up\n200 1 up+triangle\n" + volleys(kShoot, kLast - 100);
    static bool lost = false;
    lost = false;
    struct Seen {
        u32 update;
        s16 vital;
        u8 state;
        bool live;
        u8 phase;
    };
    static std::vector<Seen> seen;
    seen.clear();
    for (u32 n = 1; n <= kLast; n++) {
        c.calls.push_back({n, HarnessPoint::kUnitMove, [n] {
                               pl_work(1)->weapon[0].rounds = 99;
                               // Worn down by earlier fire: three of the beam's hits of 7
                               // take it from 15 to 8, 1 and 0 (a hit stops at 0).
                               if (ObjWork* p = shell_rec(kPartFamily, 0); p && n == kShoot) p->vital = kWorn;
                           }});
        c.calls.push_back({n, HarnessPoint::kUpdateStart, [] {
                               const ObjWork* p = shell_rec(kPartFamily, 0);
                               if (lost || !p || p->phase != PHASE_MAIN) return;
                               aim_beams_at(p);
                           }});
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               const ObjWork* p = shell_rec(kPartFamily, 0);
                               const u8 state = ma22_parts(pl_work(0))->state[0];
                               if (state == 0xff) lost = true;
                               seen.push_back({n, p ? p->vital : s16(0), state, p != nullptr, p ? p->phase : u8(0)});
                           }});
    }
    Sys->entry_order = 0;
    PlAppRndPosSet();
    AppRndPos[0][0] = 2;
    AppRndPosPtr[0] = 0;
    BattleHarness h;
    h.start(c);
    h.run_updates(kLast);
    const std::vector<std::string> t = h.trace;
    h.stop();
    if (std::getenv("KX_SHOT_DUMP"))
        for (const Seen& s : seen) std::printf("%u vit %d state %u live %d phase %u\n", s.update, s.vital, s.state, s.live, s.phase);
    // Each hit takes vital away; more than one was needed.
    std::vector<s16> steps;
    for (std::size_t i = 1; i < seen.size(); i++)
        if (seen[i].update > kShoot && seen[i].live && seen[i - 1].live && seen[i].vital != seen[i - 1].vital) {
            EXPECT_LT(seen[i].vital, seen[i - 1].vital) << seen[i].update;
            steps.push_back(seen[i].vital);
        }
    EXPECT_EQ(steps, (std::vector<s16>{8, 1, 0}));
    EXPECT_GE(updates_of(t, "part slot 0 part 0 is hit and returns").size(), 1u);
    const std::vector<u32> burst = updates_of(t, "part slot 0 part 0 bursts");
    ASSERT_EQ(burst.size(), 1u) << "the part was never shot off";
    // Lost from then on: state 0xff, dying, never firing or docking again.
    for (const Seen& s : seen)
        if (s.update > burst[0]) {
            EXPECT_EQ(s.state, 0xff) << s.update;
            if (s.live) {
                EXPECT_EQ(s.phase, PHASE_DIE) << s.update;
            }
        }
    for (u32 n : updates_of(t, "part slot 0 part 0 fires")) EXPECT_LT(n, burst[0]);
    for (u32 n : updates_of(t, "part slot 0 part 0 docks")) EXPECT_LT(n, burst[0]);
}

}  // namespace
