// Kind 0x29's cannon against targets beyond its elevation range, end to end
// in the battle-update harness on stage 6: the Brontar (a human in slot 0)
// at the foot of the plateau's 52.0 cliff with the type-0x00 mech on the
// plateau's edge above it, or on the edge with the mech on the ground below,
// its lock held on the mech; one press of the main weapon starts a shot
// (the aim zones put so steep a target in a turning column; the body, already
// facing it, ends its turn at once). While the shot aims, the cannon pitch
// moves 0x200 an update until it stands exactly at its limit (0x2400 up,
// -0x1800 down); between attacks the upper-body check eases it back to rest
// by 0.8 an update, steps far larger than an aim step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/kinds/ma29.h"
#include "heavy/brontar/ma_rec.h"
#include "tests/heavy/brontar/space/moves/mech_lock.h"
#include "tests/common/battle_harness.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "world/floor.h"
#include "world/hit_work.h"

namespace {

struct Snap {
    u32 update;
    u8 step;
    s8 mode_u, mode_l;
    u8 action, phase;
    s16 timer0;
    u16 flags;
    s32 pitch;
    f32 rate_u;
    bool locked;
    f32 pos[3];
    f32 mech_y;
};

struct Spot {
    const char* name;
    f32 bx, bz, mx, mz;   // the Brontar's and the mech's spots (set on the floor under them)
    s32 yaw;              // the Brontar's facing
    s32 limit;            // the pitch limit the cannon stops at
};

std::vector<Snap> g_snaps;
const Spot* g_spot = nullptr;
u32 g_update = 0, g_placed_at = 0;

void take() {
    g_update++;
    PlWork* u = pl_work(0);
    if (u->obj.alive != 1) return;
    const ObjWork& o = u->obj;
    g_snaps.push_back({g_update, o.step, u->mode_u, u->mode_l, u->act_u.action, u->act_u.phase, o.timer[0],
                       u->act_flags, u->cannon_elev, u->mot_u.rate, u->lock_target == &pl_work(1)->obj,
                       {o.pos[0], o.pos[1], o.pos[2]}, pl_work(1)->obj.pos[1]});
    KX_TRACE("  k29 step %d mode %d/%d act_u %d/%d t0 %d flags %04x pitch %d rate %.3f lock %d pos %.3f %.3f %.3f",
             o.step, u->mode_u, u->mode_l, u->act_u.action, u->act_u.phase, o.timer[0], u->act_flags,
             u->cannon_elev, double(u->mot_u.rate), int(g_snaps.back().locked), double(o.pos[0]), double(o.pos[1]),
             double(o.pos[2]));
}

void set_on_floor(ObjWork& o, f32 x, f32 z) {
    o.pos[0] = o.old_pos[0] = x;
    o.pos[2] = o.old_pos[2] = z;
    o.pos[1] = 200.0f;
    o.pos[1] = o.old_pos[1] = GetFloorHit(o.pos);
}

// Once the pad is the pilot's: both units set down on their spots; from
// then on the Brontar's lock is held on the mech (its first live shape).
void place_and_lock() {
    PlWork* b = pl_work(0);
    PlWork* m = pl_work(1);
    if (!g_placed_at) {
        if (b->obj.step < 3) return;
        g_placed_at = g_update + 1;
        set_on_floor(b->obj, g_spot->bx, g_spot->bz);
        b->obj.ang[1] = g_spot->yaw;
        set_on_floor(m->obj, g_spot->mx, g_spot->mz);
        KX_TRACE("  placed");
    }
    hold_mech_lock();
}

// The pitch the upper-body check eases to from `pitch` at play speed `rate`
// (rest 0): 0.8 a frame, truncated.
s32 eased(s32 pitch, f32 rate) { return s32(std::pow(0.8f, rate) * f32(pitch)); }
bool idle(const Snap& s) { return (s.flags & 3) == 0; }

class Ground29Pitch : public ::testing::TestWithParam<Spot> {};

TEST_P(Ground29Pitch, StepsExactlyToItsLimitThenEasesBack) {
    const Spot& sp = GetParam();
    g_spot = &sp;
    g_snaps.clear();
    g_update = g_placed_at = 0;
    Sys->entry_order = 0;
    PlAppRndPosSet();
    for (int t = 0; t < 2; t++) {
        AppRndPos[t][0] = 3;   // stage 6's fourth points (type 0)
        AppRndPosPtr[t] = 0;
    }
    constexpr u32 kUpdates = 560, kPress = 400;
    HarnessConfig c;
    c.stage = 6;
    c.game_kind = 1;
    c.units[0] = {0x29, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.script = std::to_string(kPress) + " 1 square\n";
    for (u32 k = 1; k <= kUpdates; k++) {
        c.calls.push_back({k, HarnessPoint::kUpdateStart, place_and_lock});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, take});
    }
    BattleHarness h;
    h.start(c);
    h.run_updates(kUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    ASSERT_GT(g_placed_at, 0u);
    ASSERT_LT(g_placed_at, kPress - 20);
    auto at = [](u32 n) -> const Snap& { return g_snaps.at(n - g_snaps.front().update); };
    EXPECT_NEAR(std::fabs(at(kPress).pos[1] - at(kPress).mech_y), 52.0f, 0.5f) << "across the cliff";
    EXPECT_TRUE(at(kPress).locked);

    // The shot: one of the main-weapon machines (upper mode 1). The cannon
    // is aimed in the updates that run its search (aim) and main phases.
    u32 s0 = kPress;
    while (s0 < kPress + 4 && at(s0).mode_u != 1) s0++;
    ASSERT_EQ(at(s0).mode_u, 1);
    const u8 search = at(s0).action == 0 ? 1 : 2, main = u8(search + 1);
    auto runs = [&](u32 n, u8 phase) { return at(n - 1).mode_u == 1 && at(n - 1).phase == phase; };
    u32 first_aim = s0 + 1;
    while (!runs(first_aim, search)) first_aim++;
    ASSERT_LT(first_aim, s0 + 4);
    EXPECT_EQ(at(first_aim - 1).pitch, 0) << "from rest";
    // 0x200 an update toward the limit, the last step landing on it exactly.
    const s32 dir = sp.limit > 0 ? 0x200 : -0x200;
    const u32 steps = u32(sp.limit / dir);
    for (u32 k = 0; k < steps; k++) {
        const u32 n = first_aim + k;
        SCOPED_TRACE("update " + std::to_string(n));
        EXPECT_TRUE(runs(n, search) || runs(n, main));
        EXPECT_EQ(at(n).pitch - at(n - 1).pitch, dir);
    }
    const u32 reach = first_aim + steps - 1;
    EXPECT_EQ(at(reach).pitch, sp.limit);
    // The search ends on the update that reaches the limit, or after its 16.
    const u32 search_len = steps <= 16 ? steps : 16;
    for (u32 n = first_aim; n < first_aim + search_len; n++) EXPECT_TRUE(runs(n, search)) << n;
    EXPECT_EQ(at(first_aim + search_len - 1).phase, main);
    // Held there through the main phase (the shot on its 17th update) and
    // the recovery of 70.
    const u32 fire = first_aim + search_len + 16;
    const std::vector<u32> beams = harness_updates_with(t, "ma29 beams slot 0");
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0], fire);
    u32 end = reach;
    while (at(end).mode_u == 1) {
        EXPECT_EQ(at(end).pitch, sp.limit) << end;
        end++;
    }
    EXPECT_EQ(end - fire, 70u);

    // Idle again: from the next update the check eases the pitch by 0.8 an
    // update, truncated (at first far more than an aim step), down to rest.
    EXPECT_EQ(at(end).pitch, sp.limit);
    EXPECT_GT(std::abs(eased(sp.limit, at(end).rate_u) - sp.limit), 0x200);
    for (u32 n = end + 1; n <= kUpdates; n++) {
        ASSERT_TRUE(idle(at(n))) << n;
        EXPECT_EQ(at(n).pitch, eased(at(n - 1).pitch, at(n - 1).rate_u)) << n;
    }
    EXPECT_EQ(at(kUpdates).pitch, 0);
    // Every update of the run: an aim step of at most 0x200, or the ease.
    for (u32 n = g_placed_at + 1; n <= kUpdates; n++) {
        const s32 d = at(n).pitch - at(n - 1).pitch;
        EXPECT_GE(at(n).pitch, kMa29PitchLo);
        EXPECT_LE(at(n).pitch, kMa29PitchHi);
        if (std::abs(d) > 0x200) {
            EXPECT_EQ(at(n).pitch, eased(at(n - 1).pitch, at(n - 1).rate_u)) << n;
        }
    }
}

// Above: the Brontar at the cliff's foot facing -X, the mech 25.0 back on
// the plateau's edge. Below: the Brontar on the edge facing +X, the mech on
// the ground 40.0 out.
INSTANTIATE_TEST_SUITE_P(Spots, Ground29Pitch,
                         ::testing::Values(Spot{"above", 965.0f, 1180.0f, 940.0f, 1180.0f, 0xc000, kMa29PitchHi},
                                           Spot{"below", 935.0f, 1180.0f, 975.0f, 1180.0f, 0x4000, kMa29PitchLo}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
