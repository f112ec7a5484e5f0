// Kind 0x21's cannon shots on a pad script, end to end in the battle-update
// harness (stage 0, the Brontar a human in slot 0, an idle mech in slot 1
// set down 150.0 to its right at the hand-over, the Brontar's lock held on
// it): the turning shot at the mech aside (both halves: the body turns to
// it, then the recoil slides it straight back), the stance shot that returns
// to the stance hold, and the stance shot of an empty cannon, which clicks.
// Each update adds a line of the Brontar's state to the trace.
#include <cmath>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_rec.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "world/hit_work.h"

namespace {

constexpr const char* kArea = "heavy/brontar/audit";

struct Snap {
    u32 update;
    s8 mode_u, mode_l;
    u8 action_u, phase_u;
    f32 speed, accel;
    s32 yaw, move_dir, pitch;
    s16 timer0;
    u16 flags;
};
std::vector<Snap> g_snaps;
u32 g_update = 0;
bool g_placed = false;

void take() {
    g_update++;
    PlWork* u = pl_work(0);
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    g_snaps.push_back({g_update, u->mode_u, u->mode_l, u->act_u.action, u->act_u.phase, o.speed, o.accel,
                       o.ang[1] & 0xffff, u->move_dir & 0xffff, u->cannon_elev, o.timer[0], u->act_flags});
    KX_TRACE("  k21 phase %d/%d act %d mode %d/%d act_u %d/%d act_l %d/%d flags %04x held %04x pos %.3f %.3f %.3f "
             "yaw %04x dir %04x spd %.4f/%.4f air %d tm %d pitch %d turret %d mot %d/%d %.2f rounds %d aim %.1f %.1f %.1f "
             "lock %d/%d tdir %d",
             o.phase, o.step, u->act, u->mode_u, u->mode_l, u->act_u.action, u->act_u.phase, u->act_l.action,
             u->act_l.phase, u->act_flags, u->pad.held, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]),
             unsigned(o.ang[1] & 0xffff), unsigned(u->move_dir & 0xffff), double(o.speed), double(o.accel),
             u->air_state, o.timer[0], u->cannon_elev, s32(reinterpret_cast<const s16*>(pl_head(u)->type_area)[0]),
             u->mot_l.group, u->mot_l.motion, double(u->mot_l.key_time), u->weapon[0].rounds, double(u->search_pos[0]),
             double(u->search_pos[1]), double(u->search_pos[2]), u->lock_target == &pl_work(1)->obj, u->lock_state,
             u->target_dir);
}

// The mech set down 150.0 to the Brontar's right at its hand-over.
void place_mech() {
    PlWork* b = pl_work(0);
    if (g_placed || b->obj.step < 3) return;
    g_placed = true;
    PlWork* m = pl_work(1);
    const f32 a = f32((b->obj.ang[1] + 0x4000) & 0xffff) * 6.2831853f / 65536.0f;
    m->obj.pos[0] = b->obj.pos[0] + 150.0f * std::sin(a);
    m->obj.pos[2] = b->obj.pos[2] + 150.0f * std::cos(a);
    m->obj.pos[1] = 2.0f;
    KX_TRACE("  placed");
}

// A human locks through the cockpit marker, which the harness has not: the
// Brontar's lock (target, candidate and their point: the mech's first live
// shape) is held on the mech after each search.
void hold_lock() {
    PlWork* b = pl_work(0);
    PlWork* m = pl_work(1);
    if (!g_placed || b->obj.phase != PHASE_MAIN) return;
    HitEntry* held = nullptr;
    for (HitEntry* e = m->obj.hit_list; !held && e; e = e->next)
        if (e->state == 1) held = e;
    b->lock_target = &m->obj;
    b->obj.target = b->obj.target2 = held;
    b->lock_state = 1;
    b->cand_target = &m->obj;
    if (held)
        for (int i = 0; i < 3; i++) b->lock_point[i] = b->cand_pos[i] = held->shape.centre[i];
    m->lockers |= b->cfg.slot_bit;
}

// The cannon emptied before the last stance shot.
void empty_cannon() { pl_work(0)->weapon[0].rounds = 0; }

constexpr u32 kTurnShot = 170, kStance = 300, kStanceShot = 360, kEmpty = 470, kClick = 480, kUpdates = 580;
std::string script() {
    return std::to_string(kTurnShot) + " 1 square\n" + std::to_string(kStance) + "-" + std::to_string(kUpdates - 30) +
           " 1 circle\n" + std::to_string(kStanceShot) + " 1 square\n" + std::to_string(kClick) + " 1 square\n";
}

HarnessConfig config() {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x21, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.script = script();
    for (u32 k = 1; k <= kUpdates; k++) {
        c.calls.push_back({k, HarnessPoint::kUpdateStart, place_mech});
        c.calls.push_back({k, HarnessPoint::kHitPass, hold_lock});
        if (k == kEmpty) c.calls.push_back({k, HarnessPoint::kUpdateStart, empty_cannon});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, take});
    }
    return c;
}

const Snap* at(u32 update) {
    for (const Snap& s : g_snaps)
        if (s.update == update) return &s;
    return nullptr;
}
template <class F>
u32 first(u32 from, F f) {
    for (const Snap& s : g_snaps)
        if (s.update >= from && f(s)) return s.update;
    return 0;
}
std::vector<std::string> lines_with(const std::vector<std::string>& t, const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& l : t)
        if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

// The update of a shot's main phase start (phase 3 of upper mode `mode`) at
// or after `from`.
u32 main_start(u32 from, s8 mode) {
    return first(from, [mode](const Snap& s) { return s.mode_u == mode && s.phase_u == 3; });
}

TEST(Shots21, TurningShotStanceShotAndClick) {
    Sys->entry_order = 0;
    PlAppRndPosSet();
    AppRndPos[0][0] = 2;
    AppRndPosPtr[0] = 0;
    g_snaps.clear();
    g_update = 0;
    g_placed = false;
    BattleHarness h;
    h.start(config());
    h.run_updates(kStanceShot + 30);
    kx_golden_compare(h.shown_after_next_frame(), kArea, ("shots21_" + std::to_string(kStanceShot + 30)).c_str());
    h.run_updates(kUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    const bool have = harness_compare_trace(t, "shots21", kArea);
    ASSERT_FALSE(g_snaps.empty());

    // The attacks the choice made: the turning shot (main weapon row 0, a
    // column of the aim aside, both halves), then two stance shots (row 2).
    const std::vector<std::string> attacks = lines_with(t, "ma attack slot 0 ");
    ASSERT_EQ(attacks.size(), 3u);
    EXPECT_NE(attacks[0].find("kind 1 row 0 col "), std::string::npos) << attacks[0];
    EXPECT_EQ(attacks[0].find("col 0 "), std::string::npos) << attacks[0];
    EXPECT_NE(attacks[0].find("flags 3 upper 1"), std::string::npos) << attacks[0];
    for (int i = 1; i < 3; i++) EXPECT_NE(attacks[i].find("kind 1 row 2 col 0 flags 3 upper 6"), std::string::npos) << attacks[i];

    // The turning shot: the body turns until it faces the mech, the shell goes
    // on the 17th update of the main phase, the recoil slides the unit
    // straight back at 0.8 x cos(pitch) less 0.08 x cos(pitch) an update until
    // it stops, and 70 updates later both halves stand again.
    const u32 main1 = main_start(kTurnShot, 1);
    ASSERT_GT(main1, 0u);
    const std::vector<u32> shells = harness_updates_with(t, "Shl03Set type 0 row 5");
    ASSERT_EQ(shells.size(), 2u);
    const u32 shot1 = shells[0];
    EXPECT_EQ(shot1, main1 + 17);
    EXPECT_EQ(harness_updates_with(t, "ma21 shot slot 0"), shells);
    const Snap* s1 = at(shot1);
    const Snap* before = at(kTurnShot - 1);
    ASSERT_TRUE(s1 && before);
    const s32 turned = s16(s1->yaw - before->yaw);
    EXPECT_GT(std::abs(turned), 0x3000) << turned;   // turned to the mech a quarter round aside
    EXPECT_EQ(s1->move_dir, (s1->yaw + 0x8000) & 0xffff);
    const f32 c = gCos(s1->pitch);
    EXPECT_NEAR(s1->accel, -0.08f * c, 1e-5f);
    EXPECT_NEAR(s1->speed, 0.72f * c, 1e-4f);   // moved once: the push less one change
    for (u32 k = shot1 + 1; k <= shot1 + 9; k++) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(at(k)->speed, (0.72f - 0.08f * f32(k - shot1)) * c, 1e-4f);
        EXPECT_EQ(at(k)->mode_u, 1);
    }
    EXPECT_EQ(at(shot1 + 10)->speed, 0.0f);
    EXPECT_EQ(at(shot1 + 69)->mode_u, 1);
    EXPECT_NE(at(shot1 + 70)->mode_u, 1);

    // The stance shot: from the stance hold (upper mode 7), fired on the 17th
    // main update, back to the hold 50 updates later, the stance bit kept.
    const u32 main2 = main_start(kStanceShot, 6);
    ASSERT_GT(main2, 0u);
    EXPECT_EQ(at(kStanceShot - 1)->mode_u, 7);
    EXPECT_EQ(shells[1], main2 + 17);
    EXPECT_EQ(at(shells[1] + 49)->mode_u, 6);
    EXPECT_EQ(at(shells[1] + 50)->mode_u, 7);
    EXPECT_TRUE(at(shells[1] + 50)->flags & 0x20);

    // The empty cannon: the stance shot runs its counts and clicks (sound
    // 21), no shell; back to the hold after 50 all the same.
    const u32 main3 = main_start(kClick, 6);
    ASSERT_GT(main3, 0u);
    const u32 click = main3 + 17;
    EXPECT_EQ(harness_updates_with(t, "Shl03Set type 0 row 5", kClick).size(), 0u);
    const std::vector<u32> clicks = harness_updates_with(t, "sound 21 ", kClick);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], click);
    EXPECT_EQ(at(click + 49)->mode_u, 6);
    EXPECT_EQ(at(click + 50)->mode_u, 7);
    if (!have) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
