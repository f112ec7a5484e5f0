// The ground CPU pilot knocked down and hitting back, end to end in the
// battle-update harness on stage 0: a scripted human of type 0x00 with the
// rifle on side 0 against the type-0x04 CPU unit the stage's start rows bring
// in on side 1. The game runs on the hardest difficulty: the human's level
// (12) becomes his side's level and the CPU's level offset, so its
// counter-attack level is 4 + 12.
//
// Nothing is placed or forced: the human's rifle shell hits the CPU while it
// boost-travels (a hit in the air is a knock-back), it falls and lies
// knocked down, rolls with the lever it chose, gets up while the human walks
// up to it, and its counter-attack check finds him within 28.0 in front:
// state 13 to 4 and the melee button pressed. The golden trace holds, per
// update, the pilot's state, sub-state, pad word, tracking point, position,
// lock step, action flags and damage kind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/nando.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_ai.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_damage.h"
#include "unit/pl_work.h"

namespace {

PlWork* cpu_unit() {
    for (int i = 1; i < kPlayerWorkCount; i++)
        if (pl_work(i)->obj.alive == 1 && pl_work(i)->cfg.cpu_pilot && pl_work(i)->obj.team == 1) return pl_work(i);
    return nullptr;
}

struct Row {
    bool cpu = false;
    s8 state = 0, sub = 0, level = 0;
    u16 pad = 0, flags = 0, step_lever = 0;
    u8 dmg_kind = 0;
    bool targets_human = false;
    s16 cpu_vital = 0;
    f32 d = 0.0f;              // horizontal distance to the human
    u16 bearing = 0;           // bearing of the human from the CPU's facing
};
std::vector<Row> g_rows;

void record() {
    Row r;
    const PlWork* h = pl_work(0);
    if (const PlWork* c = cpu_unit()) {
        const EmCtrlWork& e = c->em;
        const f32 dx = h->obj.pos[0] - c->obj.pos[0], dz = h->obj.pos[2] - c->obj.pos[2];
        r.cpu = true;
        r.state = e.state;
        r.sub = e.sub_state;
        r.level = e.level_offset;
        r.pad = c->pad.held;
        r.flags = c->act_flags;
        r.step_lever = e.step_lever;
        r.dmg_kind = c->obj.dmg_kind;
        r.targets_human = e.target == &h->obj;
        r.cpu_vital = c->obj.vital;
        r.d = std::sqrt(dx * dx + dz * dz);
        r.bearing = u16(s32(std::atan2(dx, dz) * 32768.0 / M_PI) - c->obj.ang[1]);
        KX_TRACE("  cpu state %d/%d pad %04x tp %.1f %.1f pos %.1f %.1f %.1f lock %d flags %04x dmg %u lever %04x "
                 "vital %d d %.1f",
                 e.state, e.sub_state, c->pad.held, double(e.t_point[0]), double(e.t_point[2]), double(c->obj.pos[0]),
                 double(c->obj.pos[1]), double(c->obj.pos[2]), e.lock_step, c->act_flags, c->obj.dmg_kind,
                 e.step_lever, c->obj.vital, double(r.d));
    }
    g_rows.push_back(r);
}

// The arcade game on the hardest difficulty: the start level of a player.
void hardest_difficulty() {
    Sys->opt_difficulty = 7;
    nando_init();
    nando_pl_set(0);
    pl_work(0)->cfg.unit_level = Sys2->pl_level[0];
}

constexpr u32 kUpdates = 1470;
constexpr u32 kFrameAt = 1300;   // the CPU lying after its roll, the human walking up

std::string script() {
    // Walk up, then rifle shots every 15 updates up to the one that knocks
    // the CPU back (a shell hitting it while it lies would make it choose
    // again), then walk up to it.
    std::string s = "0-400 1 up\n";
    for (u32 f = 837; f <= 1092; f += 15) s += std::to_string(f) + " 1 square\n";
    return s + "1149-1549 1 up\n";
}

}  // namespace

TEST(CpuPilotKnockDown, HitInTheAirLiesRollsGetsUpAndCounterAttacks) {
    g_rows.clear();
    HarnessConfig c;
    c.stage = 0;
    c.units[0] = {0x00, 0, 0, 0, 0};
    c.cpu_units = true;
    c.cpu_slot[1][0][0] = 0x04;
    c.cpu_slot[1][0][1] = 0;
    c.side_cpu_units[1] = 1;
    c.before_loads = hardest_difficulty;
    c.script = script();
    for (u32 k = 1; k <= kUpdates; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, record});
    BattleHarness h;
    h.start(c);
    h.run_updates(kFrameAt);
    kx_golden_compare(h.shown_after_next_frame(), "opponents/knockdown", "knocked_down_frame");
    h.run_updates(kUpdates);
    const std::vector<std::string> trace = h.trace;
    h.stop();
    ASSERT_GE(g_rows.size(), std::size_t(kUpdates));
    const auto& R = g_rows;
    auto find = [&](std::size_t from, auto pred) {
        for (std::size_t i = from; i < R.size(); i++)
            if (R[i].cpu && pred(R[i], R[i - 1])) return i;
        return R.size();
    };
    ASSERT_TRUE(R[1].cpu);
    EXPECT_EQ(R[1].level, 12) << "the human's level is the CPU's level offset";

    // Down: the knocked-down bit once it lands, in the damage state entered
    // when the human's shell hit it in the air (a knock-back).
    const std::size_t down = find(1, [](const Row& r, const Row&) { return (r.flags & kActDown) != 0; });
    ASSERT_LT(down, R.size()) << "never knocked down";
    std::size_t hit = down;
    while (hit > 1 && R[hit - 1].state == 13) hit--;
    EXPECT_LT(down - hit, 120u);
    EXPECT_NE(R[hit].flags & kActHit, 0);
    EXPECT_NE(R[hit].flags & kActAir, 0) << "hit in the air";
    EXPECT_LT(R[hit].cpu_vital, R[hit - 2].cpu_vital);
    EXPECT_EQ(R[hit].dmg_kind & 1, 1) << "a knock-back";
    for (std::size_t i = hit; i < down; i++) EXPECT_EQ(R[i].flags & kActDown, 0) << i + 1;
    EXPECT_EQ(R[down].sub, 0);
    // The decision on the next update: roll with a lever (sub-state 1) or wait (2).
    const Row& choice = R[down + 1];
    ASSERT_TRUE(choice.sub == 1 || choice.sub == 2);

    // Getting up: the rolls (while the lever is held) and the get-up motion,
    // knocked down throughout, then both bits clear.
    const std::size_t up = find(down, [](const Row& r, const Row&) { return !(r.flags & (kActHit | kActDown)); });
    ASSERT_LT(up, R.size()) << "never got up";
    bool rolled = false, got_up = false;
    u32 lever_held = 0, sub1 = 0;
    for (std::size_t i = down + 1; i < up; i++) {
        const Row& r = R[i];
        EXPECT_EQ(r.state, 13) << i + 1;
        EXPECT_NE(r.flags & kActDown, 0) << i + 1;
        if (r.sub == 1) {
            EXPECT_NE(r.step_lever, 0);
            // The lever chosen, held (an update of hit stop after a stray
            // shell leaves the word empty).
            EXPECT_TRUE((r.pad & 0x3c00) == r.step_lever || r.pad == 0) << i + 1;
            lever_held += (r.pad & 0x3c00) == r.step_lever;
            sub1++;
        }
        rolled |= r.dmg_kind == DMG_ROLL;
        got_up |= r.dmg_kind == DMG_OKI;
        if (r.dmg_kind == DMG_OKI) {
            EXPECT_EQ(r.pad & 0x3c00, 0) << i + 1 << ": the lever is let go once the roll is over";
        }
    }
    EXPECT_EQ(rolled, choice.sub == 1) << "a roll exactly when a lever was chosen";
    EXPECT_GE(lever_held + 3, sub1);
    EXPECT_TRUE(got_up);
    EXPECT_GT(up - down, 200u) << "lying, the roll and the get-up";

    // The counter-attack: the update after the bits clear, the human within
    // 28.0 in front of it becomes the target of state 4, which presses melee
    // and starts the attack.
    EXPECT_EQ(R[up].state, 13);
    const std::size_t ca = up + 1;
    ASSERT_LT(ca + 3, R.size());
    EXPECT_EQ(R[ca].state, 4) << "no counter-attack";
    EXPECT_TRUE(R[ca].targets_human);
    EXPECT_LE(R[up].d, 28.0f);
    EXPECT_TRUE(R[up].bearing <= 0x4000 || R[up].bearing >= 0xc000) << std::hex << R[up].bearing;
    EXPECT_EQ(R[ca + 1].state, 4);
    EXPECT_NE(R[ca + 1].pad & kEmMelee, 0) << "melee pressed";
    EXPECT_NE(R[ca + 2].flags & kActAttack, 0) << "the melee runs";

    if (!harness_compare_trace(trace, "knockdown", "opponents/knockdown")) ADD_FAILURE() << "trace baseline written";
}
