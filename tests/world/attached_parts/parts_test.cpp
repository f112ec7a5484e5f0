// The unit-attached parts on real units in the duel on stage 0 (the unit in
// slot 0, a standing type-0x00 dummy in slot 1): the type-0x00 shield's two
// breaks, its protection, the pod's break, the spinning hand part and its
// loop sound, the raised part and the falling copy of types 0x13 and 0x14,
// and the renewal at a restart. The type bytes the parts read are written
// where the type's own code writes them (after the units move) when no
// scripted action of today's type files writes them.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/common/harness_camera.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl13.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl00_private.h"
#include "unit/pl_motion.h"
#include "unit/pl_move.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "world/hit_work.h"
#include "world/hit_set.h"
#include "world/obj_work.h"
#include "world/pose.h"
#include "world/set_parts.h"
#include "world/work.h"

namespace {

int entries(const ObjWork* w) {
    int n = 0;
    for (const HitEntry* e = w->hit_list; e; e = e->next) n++;
    return n;
}
// The collision row id of the part's first hit entry, 0 without one.
int first_shape(const ObjWork* w) {
    const HitEntry* e = w ? w->hit_list : nullptr;
    return e ? e->shape_id : 0;
}

// Screen 0's camera at the end of update `n`, 30 ahead of slot 0 and a
// little to its left and above, looking at the part (set, type), so that
// the golden frame after that update shows it.
void camera_on_part(duel::Duel& d, u32 n, s32 set, s32 type = -1) {
    d.config.calls.push_back({n, HarnessPoint::kUpdateEnd, [set, type] {
                                  const ObjWork* p = set_part_of(pl_work(0), set, type);
                                  if (!p) return;
                                  const s32 yaw = pl_work(0)->obj.ang[1];
                                  const f32 at[3] = {p->mtx[3][0], p->mtx[3][1], p->mtx[3][2]};
                                  const f32 eye[3] = {at[0] + gSin(yaw) * 30.0f + gCos(yaw) * 12.0f, at[1] + 6.0f,
                                                      at[2] + gCos(yaw) * 30.0f - gSin(yaw) * 12.0f};
                                  kxtest::look_at(eye, at);
                              }});
}

// One line per update and part of slot 0 (sets `sets`), for the golden trace.
struct PartLog {
    std::vector<std::string> lines;
    void take(u32 n, std::initializer_list<int> sets) {
        for (int s : sets)
            for (ObjWork* w = WorkMoveHead[s == 11 || s == 12 ? 1 : 2]; w; w = w->next) {
                if (!w->alive || w->kind != OBJ_SET || w->number != s || w->owner != &pl_work(0)->obj) continue;
                char buf[256];
                set_part_trace(w, buf, sizeof buf);
                char head[32];
                std::snprintf(head, sizeof head, "%u ", n);
                lines.push_back(head + std::string(buf) + " vital " + std::to_string(w->pool == 1 ? w->vital : 0) +
                                " hits " + std::to_string(w->pool == 1 ? entries(w) : 0));
            }
    }
};

// ---- the type-0x00 shield -------------------------------------------------------------------------

// Two breaks: the first changes the model, shifts offsets 0 and 1 and gives
// the hit list and vitals of state 1; the second takes every hit entry and
// tells the owner (its `shield_lost` byte) the shield is gone.
TEST(PartsShield, Type00BreaksInTwoStages) {
    duel::Duel d(0x00, 0, 60.0f);
    PartLog log;
    struct At {
        u32 mdl = 0;
        SetPartView v{};
        int hits = 0, shape = 0;
        s16 vital = 0;
        u8 lost = 0;
    } before, first, second;
    auto grab = [](At& a) {
        const ObjWork* s = set_part_of(pl_work(0), 5);
        ASSERT_NE(s, nullptr);
        a.mdl = s->mdl_part;
        a.v = set_part_view(s);
        a.hits = entries(s);
        a.shape = first_shape(s);
        a.vital = s->vital;
        a.lost = pl00_private(pl_work(0))->shield_lost;
    };
    for (u32 n : {320u, 340u})
        d.config.calls.push_back({n, HarnessPoint::kUnitMove, [] { set_part_of(pl_work(0), 5)->vital = 0; }});
    d.each_end = [&](u32 n) {
        log.take(n, {5});
        if (n == 319) grab(before);
        if (n == 320) grab(first);
        if (n == 340) grab(second);
    };
    d.golden_frames({319, 321}, "world/attached_parts", "shield00");
    for (u32 n : {319u, 321u}) camera_on_part(d, n, 5);
    d.run(345);
    EXPECT_EQ(before.v.state, 0);
    EXPECT_EQ(before.hits, 1);
    EXPECT_EQ(before.vital, 110);
    EXPECT_EQ(first.v.state, 1);
    EXPECT_NE(first.mdl, before.mdl);   // the damaged model
    EXPECT_EQ(first.hits, 1);
    EXPECT_EQ(first.shape, 17);         // the damaged shield's sphere (list 1 of group 2)
    EXPECT_EQ(first.vital, 110);
    EXPECT_FLOAT_EQ(first.v.offset[0][0], 1.2f - 0.5f);
    EXPECT_FLOAT_EQ(first.v.offset[0][1], -1.5f + 1.0f);
    EXPECT_FLOAT_EQ(first.v.offset[1][2], 1.0f);
    EXPECT_EQ(first.lost, 0);
    EXPECT_EQ(second.v.state, 2);
    EXPECT_EQ(second.hits, 0);
    EXPECT_EQ(second.lost, 1);
    EXPECT_EQ(d.lines("Set05 slot 0 type 0 damaged").size(), 1u);
    EXPECT_EQ(d.lines("Set05 slot 0 type 0 broken").size(), 1u);
    // Broken, it stays on the unit.
    EXPECT_NE(set_part_of(pl_work(0), 5), nullptr);
    if (!harness_compare_trace(log.lines, "shield00", "world/attached_parts")) GTEST_SKIP() << "trace baseline written";
}

// The shield takes no hits while its owner is protected, has its hits off or
// reels in a damage motion; otherwise it does.
TEST(PartsShield, UnhittableWhileTheOwnerIsProtected) {
    struct Case {
        const char* what;
        void (*set)(PlWork*);
        u8 hit_off;
    };
    const Case cases[] = {
        {"free", [](PlWork*) {}, 0},
        {"invulnerable", [](PlWork* u) { u->invul_time = 30.0f; }, 1},
        {"hits off", [](PlWork* u) { u->obj.hit_off = 1; }, 1},
        {"reeling", [](PlWork* u) { u->mot_l.group = MOT_DAMAGE; }, 1},
    };
    for (const Case& c : cases) {
        duel::Duel d(0x00, 0, 60.0f);
        u8 seen = 0xee;
        d.config.calls.push_back({310, HarnessPoint::kUnitMove, [&c] { c.set(pl_work(0)); }});
        d.config.calls.push_back({310, HarnessPoint::kHitPass, [&seen] { seen = set_part_of(pl_work(0), 5)->hit_off; }});
        d.run(310);
        EXPECT_EQ(seen, c.hit_off) << c.what;
    }
}

// The shield breaks at its owner's death, ends only with `final_death`; a
// restart renews it: state 0, whole model, offsets and hit list of state 0.
TEST(PartsShield, RenewedAtTheRestart) {
    duel::Duel d(0x00, 0, 60.0f);
    u32 whole = 0;
    SetPartView after{};
    int hits = -1;
    u8 lost = 0xee;
    d.config.calls.push_back({310, HarnessPoint::kUnitMove, [&whole] {
                                  ObjWork* s = set_part_of(pl_work(0), 5);
                                  whole = s->mdl_part;
                                  s->vital = 0;
                              }});
    d.config.calls.push_back({330, HarnessPoint::kUpdateStart, [] { pl_work(0)->obj.phase = PHASE_ERASE; }});
    d.each_end = [&](u32 n) {
        if (n != 330) return;
        const ObjWork* s = set_part_of(pl_work(0), 5);
        ASSERT_NE(s, nullptr);
        after = set_part_view(s);
        hits = entries(s);
        EXPECT_EQ(s->mdl_part, whole);
        lost = pl00_private(pl_work(0))->shield_lost;
    };
    d.run(332);
    EXPECT_EQ(after.state, 0);
    EXPECT_EQ(hits, 1);
    EXPECT_FLOAT_EQ(after.offset[0][0], 1.2f);
    EXPECT_FLOAT_EQ(after.offset[0][1], -1.5f);
    EXPECT_FLOAT_EQ(after.offset[1][2], 0.0f);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(d.lines("Set05 slot 0 type 0 renewed").size(), 1u);
}

// ---- the pod of type 0x0b ---------------------------------------------------------------------

// The pod breaks at once: no hit entries, the break effect, both weapons
// empty with no refill and `pod_broken` set.
TEST(PartsPod, BreaksAtOnce) {
    duel::Duel d(0x0b, 0, 60.0f);
    PartLog log;
    d.config.calls.push_back({310, HarnessPoint::kUnitMove, [] { set_part_of(pl_work(0), 5)->vital = 0; }});
    d.each_end = [&](u32 n) { log.take(n, {5}); };
    d.run(314);
    const ObjWork* pod = set_part_of(pl_work(0), 5);
    ASSERT_NE(pod, nullptr);
    EXPECT_EQ(set_part_view(pod).state, 2);
    EXPECT_EQ(entries(pod), 0);
    EXPECT_EQ(type_area_of<Pl0bArea>(pl_work(0))->pod_broken, 1);
    for (const PlWeaponWork& b : pl_work(0)->weapon) {
        EXPECT_EQ(b.kind, kWeaponNoRefill);
        EXPECT_EQ(b.rounds, 0);
    }
    EXPECT_EQ(d.lines("ShieldBreakSet slot 0 kind 4").size(), 1u);
    EXPECT_EQ(harness_update_block(d.trace, 310).empty(), false);
    EXPECT_EQ(pod->vital_max, 700);
    if (!harness_compare_trace(log.lines, "pod_break", "world/attached_parts")) GTEST_SKIP() << "trace baseline written";
}

// ---- the hand part of types 0x09 and 0x0a -------------------------------------------------------

// Spinning from update 310 (hand 1, row 1): the part turns by 4951 x the
// owner's rate per update, the loop sound starts 8 updates later and stops
// in the update spinning stops.
TEST(PartsHand, SpinsAndStartsTheLoopEightUpdatesLater) {
    for (s8 type : {s8(0x09), s8(0x0a)}) {
        duel::Duel d(type, 0, 60.0f);
        PartLog log;
        constexpr u32 kSpin = 310, kStop = 330;
        for (u32 n = 305; n < 340; n++)
            d.config.calls.push_back({n, HarnessPoint::kUnitMove, [n] {
                                          pl_work(0)->part_bits &= ~(1u << 20);   // the blade, not the gun, in hand
                                          type_area_of<Pl09Area>(pl_work(0))->grip_req =
                                              s8(n < kSpin ? 0x0a : n < kStop ? 0x2a : 0x0a);
                                      }});
        std::vector<s32> ang;
        std::vector<f32> rate;
        d.each_end = [&](u32 n) {
            log.take(n, {3});
            const ObjWork* p = set_part_of(pl_work(0), 3);
            ang.push_back(p ? p->ang[0] & 0xffff : -1);
            rate.push_back(pl_work(0)->time_rate);
        };
        if (type == 0x09) {
            d.golden_frames({320}, "world/attached_parts", "hand09");
            camera_on_part(d, 320, 3);
        }
        d.run(340);
        const auto starts = d.lines("set03 slot 0 loop start");
        ASSERT_EQ(starts.size(), 1u) << int(type);
        const auto at = [&](u32 n) { return ang[n - duel::kRecord]; };
        EXPECT_EQ(at(kSpin - 1), 0x4000);
        for (u32 n = kSpin; n < kStop; n++)
            EXPECT_EQ(at(n), (at(n - 1) + s16(4951.0f * rate[n - duel::kRecord])) & 0xffff) << n;
        EXPECT_EQ(at(kStop), 0x4000);
        // The start and stop requests, in their updates.
        std::vector<u32> start_at, stop_at;
        for (u32 n = kSpin; n < 340; n++)
            for (const std::string& l : harness_update_block(d.trace, n)) {
                if (l.find("set03 slot 0 loop start") != std::string::npos) start_at.push_back(n);
                if (l.find("set03 slot 0 loop stop") != std::string::npos) stop_at.push_back(n);
            }
        EXPECT_EQ(start_at, std::vector<u32>{kSpin + 8}) << int(type);
        EXPECT_EQ(stop_at, std::vector<u32>{kStop}) << int(type);
        if (!harness_compare_trace(log.lines, type == 0x09 ? "hand09" : "hand0a", "world/attached_parts"))
            GTEST_SKIP() << "trace baseline written";
    }
}

// ---- the parts of types 0x13 and 0x14 -----------------------------------------------------------

// The gun put away (stow byte 1) shows the raised part lowered; the unit
// holds its sliding mount out while the stow byte is set, and once the mount
// is out the part rises by 1.2 and tilts; the draw signal 0x81 is taken (and
// cleared), the part lowers and goes back to rest when the mount is in.
// A magazine in the hand (byte 24) drops the falling copy of part 1, which
// bounces at half its speed and fades over its last 16 of 48 updates.
TEST(PartsStowed, RaisesThePartAndDropsTheCopy) {
    for (s8 type : {s8(0x13), s8(0x14)}) {
        duel::Duel d(type, pl13::kMachine, 60.0f);
        PartLog log;
        constexpr u32 kStow = 305, kDraw = 330, kMag = 360;
        s8 cleared = -1;
        for (u32 n = 300; n < 440; n++)
            d.config.calls.push_back({n, HarnessPoint::kUnitMove, [n, &cleared] {
                                          PlWork* u = pl_work(0);
                                          Pl13Area* a = type_area_of<Pl13Area>(u);
                                          if (n < kStow) a->stow_state = 0;
                                          else if (n < kDraw) a->stow_state = 1;   // the unit would signal 0x81 at once
                                          else if (n == kDraw) a->stow_state = s8(0x81);
                                          else if (n == kDraw + 1) cleared = a->stow_state;
                                          a->mag_in_hand = n >= kMag && n < kMag + 10 ? 1 : 0;
                                      }});
        struct Fall {
            u32 n;
            f32 y, speed, fade;
        };
        std::vector<Fall> fall;
        f32 raised = 0.0f;
        s32 tilt = 0;
        d.each_end = [&](u32 n) {
            log.take(n, {11, 12});
            const ObjWork* r = set_part_of(pl_work(0), 11);
            if (r && r->phase == PHASE_MAIN && r->vec[1] > raised) raised = r->vec[1];
            if (r && r->phase == PHASE_MAIN && (r->ang[0] & 0xffff) > tilt) tilt = r->ang[0] & 0xffff;
            const ObjWork* c = set_part_of(pl_work(0), 12, 2);
            if (c && c->phase == PHASE_MAIN) {
                const SetPartView v = set_part_view(c);
                fall.push_back({n, c->pos[1], v.speed, v.fade});
            }
        };
        if (type == 0x13) {
            d.golden_frames({320, kMag + 5}, "world/attached_parts", "stowed13");
            camera_on_part(d, 320, 11);
            camera_on_part(d, kMag + 5, 12, 2);
        }
        std::vector<std::pair<u32, s8>> trigger;
        d.each_end = [&, take = d.each_end](u32 n) {
            take(n);
            const s8 t = type_area_of<OptSlideWork>(pl_work(0))->trigger;
            if (trigger.empty() || trigger.back().second != t) trigger.push_back({n, t});
        };
        d.run(440);
        // The mount is held out from the stow signal until the part took the
        // draw signal (the unit sees the bytes this test writes one update
        // later: the test's call runs after the unit's own update).
        EXPECT_EQ(trigger, (std::vector<std::pair<u32, s8>>{{299, 0}, {kStow + 1, 1}, {kDraw + 1, 0}})) << int(type);
        EXPECT_FLOAT_EQ(raised, 1.2f) << int(type);
        EXPECT_EQ(tilt, 4096) << int(type);
        EXPECT_EQ(cleared, 0) << int(type);   // the part took the draw signal
        EXPECT_GE(d.lines("set0b slot 0 rests").size(), 1u) << int(type);
        // The copy: one, made in the update the magazine came to the hand,
        // moving 47 updates and removed in its 48th.
        EXPECT_EQ(d.lines("Set0cSet slot 0 kind 2").size(), 1u) << int(type);
        ASSERT_EQ(fall.size(), 47u) << int(type);
        EXPECT_EQ(fall.front().n, kMag);
        int bounces = 0;
        for (size_t i = 1; i < fall.size(); i++) {
            const Fall& a = fall[i - 1];
            const Fall& b = fall[i];
            const f32 v = a.speed - 0.025f;
            if (b.speed > 0.0f && a.speed <= 0.0f) {
                bounces++;
                EXPECT_NEAR(b.speed, -v / 2.0f, 1e-5f) << b.n;
            }
            const u32 left = 48 - u32(i + 1);   // count-down after this update
            EXPECT_NEAR(b.fade, left <= 16 ? 1.0f - 0.0625f * f32(17 - left) : 1.0f, 1e-5f) << b.n;
        }
        EXPECT_GE(bounces, 1) << int(type);
        EXPECT_NEAR(fall.back().fade, 0.0f, 1e-5f);
        EXPECT_EQ(set_part_of(pl_work(0), 12, 2), nullptr);
        if (!harness_compare_trace(log.lines, type == 0x13 ? "stowed13" : "stowed14", "world/attached_parts"))
            GTEST_SKIP() << "trace baseline written";
    }
}

}  // namespace
