// Kind 0x21 on the ground on a pad script, end to end in the battle-update
// harness: the hover run, a jump with its boost, fall and landing, a re-boost,
// an air dash, steps to the four sides, the stance, and the attacks: the
// ground charge, the standing shot, the air charge, the air shot and the
// stance shot. An idle mech (slot 1) stands 150.0 ahead of the Brontar once it
// is handed over. Each update adds a line of the Brontar's state to the trace
// beside the spawner and sound lines.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_rec.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"

namespace {

constexpr const char* kArea = "heavy/brontar/boss";

struct Snap {
    u32 update;
    u8 step;
    s8 mode_u, mode_l;
    u8 phase_u;
    f32 speed, vy;
    s8 air;
};
std::vector<Snap> g_snaps;
u32 g_update = 0;
bool g_placed = false;

void take() {
    g_update++;
    PlWork* u = pl_work(0);
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    g_snaps.push_back({g_update, o.step, u->mode_u, u->mode_l, u->act_u.phase, o.speed, o.vec[1], u->air_state});
    KX_TRACE("  k21 phase %d/%d act %d mode %d/%d act_u %d/%d act_l %d/%d flags %04x cmd %08x held %04x pos %.3f %.3f "
             "%.3f yaw %04x spd %.3f/%.4f vy %.4f air %d boost %d thrust %d/%d/%d/%d t %.2f tm %d pitch %d turret %d "
             "mot %d/%d %.2f st %d rounds %d",
             o.phase, o.step, u->act, u->mode_u, u->mode_l, u->act_u.action, u->act_u.phase, u->act_l.action,
             u->act_l.phase, u->act_flags, u->cmd, u->pad.held, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]),
             unsigned(o.ang[1] & 0xffff), double(o.speed), double(o.accel), double(o.vec[1]), u->air_state, u->boost,
             o.boost_count, o.boost_mask, o.boost_dir, o.boost_big, double(u->act_timer), o.timer[0], u->cannon_elev,
             s32(reinterpret_cast<const s16*>(pl_head(u)->type_area)[0]), u->mot_l.group, u->mot_l.motion,
             double(u->mot_l.key_time), u->mot_l.status, u->weapon[0].rounds);
}

// The mech set down 150.0 ahead of the Brontar at its hand-over.
void place_mech() {
    PlWork* b = pl_work(0);
    if (g_placed || b->obj.step < 3) return;
    g_placed = true;
    PlWork* m = pl_work(1);
    const f32 a = f32(b->obj.ang[1] & 0xffff) * 6.2831853f / 65536.0f;
    m->obj.pos[0] = b->obj.pos[0] + 150.0f * std::sin(a);
    m->obj.pos[2] = b->obj.pos[2] + 150.0f * std::cos(a);
    m->obj.pos[1] = 2.0f;
    KX_TRACE("  placed");
}

// After the hand-over (update 153).
// Each move starts once the previous one has settled (the disc's landing
// and step-end motions are long).
const char* kScript =
    "170-200 1 up\n"                       // hover run
    "230-250 1 cross\n"                    // jump, boost; fall and landing
    "420-432 1 cross\n"                    // a jump ...
    "445-455 1 cross\n"                    // ... boosted again while falling
    "700-720 1 cross\n"                    // a jump with an air dash to the right
    "708 1 right\n"
    "710-716 1 right\n"
    "1000 1 right\n"                       // steps: right, left, ahead, back
    "1002-1006 1 right\n"
    "1150 1 left\n"
    "1152-1156 1 left\n"
    "1300 1 up\n"
    "1302-1306 1 up\n"
    "1450 1 down\n"
    "1452-1456 1 down\n"
    "1600-1660 1 circle\n"                 // the stance
    "1750 1 triangle\n"                    // ground charge at the mech
    "1850 1 square\n"                      // standing shot, the mech ahead
    "1950-1965 1 cross\n"                  // air charge while boosting
    "1954 1 triangle\n"
    "2150-2165 1 cross\n"                  // air shot
    "2155 1 square\n"
    "2350-2450 1 circle\n"                 // stance shot, back to the hold
    "2380 1 square\n";
constexpr u32 kUpdates = 2500;

HarnessConfig config() {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x21, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.script = kScript;
    for (u32 k = 1; k <= kUpdates; k++) {
        c.calls.push_back({k, HarnessPoint::kUpdateStart, place_mech});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, take});
    }
    return c;
}

// The first update at or after `from` whose snap satisfies `f` (0: none).
template <class F>
u32 first(u32 from, F f) {
    for (const Snap& s : g_snaps)
        if (s.update >= from && f(s)) return s.update;
    return 0;
}
const Snap* at(u32 update) {
    for (const Snap& s : g_snaps)
        if (s.update == update) return &s;
    return nullptr;
}

TEST(Pad21, GroundMovesAndAttacks) {
    Sys->entry_order = 0;
    PlAppRndPosSet();
    AppRndPos[0][0] = 2;
    AppRndPosPtr[0] = 0;
    g_snaps.clear();
    g_update = 0;
    g_placed = false;
    BattleHarness h;
    h.start(config());
    for (u32 at_update : {240u, 2400u}) {
        h.run_updates(at_update);
        kx_golden_compare(h.shown_after_next_frame(), kArea, ("pad21_" + std::to_string(at_update)).c_str());
    }
    h.run_updates(kUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    const bool have = harness_compare_trace(t, "pad21", kArea);
    ASSERT_FALSE(g_snaps.empty());

    std::set<int> lower;
    for (const Snap& s : g_snaps) lower.insert(s.mode_l);
    // Hover run, jump (begin, boost, fall, landing), re-boost, air dash, step, stance.
    for (int m : {13, 14, 15, 16, 17, 18, 19, 20, 23, 24, 25, 26, 27, 28, 30, 31}) EXPECT_TRUE(lower.count(m)) << m;

    // Steps to the right, the left, ahead and back, one per double tap, each
    // with 20 updates of the step itself; the step end brakes to rest and
    // stands until its motion has come round (never sliding backwards).
    for (u32 tap : {1000u, 1150u, 1300u, 1450u}) {
        const u32 s = first(tap, [](const Snap& x) { return x.mode_l == 26; });
        ASSERT_GT(s, 0u) << tap;
        EXPECT_LE(s, tap + 8) << tap;
        EXPECT_EQ(at(s + 1)->mode_l, 27);
        EXPECT_EQ(at(s + 21)->mode_l, 27);
        EXPECT_EQ(at(s + 22)->mode_l, 28);
        const u32 end = first(s + 22, [](const Snap& x) { return x.mode_l != 28; });
        ASSERT_GT(end, 0u) << tap;
        for (u32 k = s + 22; k < end; k++) EXPECT_GE(at(k)->speed, 0.0f) << k;
        EXPECT_EQ(at(end - 1)->speed, 0.0f) << tap;
    }

    // The ground charge at 1.1; each cannon shot on the 17th update of its
    // shot's main phase; the shots: standing, air, stance.
    const u32 charge = first(1750, [](const Snap& x) { return x.mode_u >= 0 && x.speed >= 1.09f; });
    ASSERT_GT(charge, 0u);
    EXPECT_LT(charge, 1754u);
    EXPECT_FLOAT_EQ(at(charge)->speed, 1.1f);
    const std::vector<u32> shots = harness_updates_with(t, "ma21 shot slot 0");
    EXPECT_GE(shots.size(), 2u);
    EXPECT_EQ(harness_updates_with(t, "Shl03Set").size(), shots.size());
    if (!have) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
