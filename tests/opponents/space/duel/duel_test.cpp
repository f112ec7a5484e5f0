// The space CPU pilot fights: a CPU unit of types 0x00, 0x01 and 0x02 closes
// in on the standing human through follow, boost travel and its tracking
// point round him, attacks with its own type's melee and shot families, steps
// and strikes out of steps. Golden per-update traces of the CPU and a frame
// of each duel.
#include <gtest/gtest.h>

#include <set>

#include "tests/common/golden.h"
#include "tests/opponents/space/duel/space_ai_run.h"

namespace {

using namespace spaceai;

struct DuelCase {
    s8 type;
    const char* name;
};
class SpaceDuel : public ::testing::TestWithParam<DuelCase> {};

TEST_P(SpaceDuel, ClosesInAndAttacksWithItsOwnFamilies) {
    const DuelCase dc = GetParam();
    constexpr u32 kUpdates = 2400;
    GsPicture pic;
    DuelRun r = duel(dc.type, kUpdates, 1300, &pic);
    ASSERT_EQ(r.rows.size(), kUpdates);
    kx_golden_compare(pic, "opponents/space/duel", dc.type == 0 ? "duel_1300" : (std::string("duel_") + dc.name + "_1300").c_str());

    std::set<s8> states;
    bool boost_travel = false, melee = false, shot = false, near = false;
    f32 far = 0.0f;
    u32 follow_checked = 0, lever_dropped = 0, lever_held = 0, locked = 0, lock_kept = 0, shot_damage = 0;
    u32 dashes_closed = 0;
    f32 dash_from = -1.0f;
    for (u32 i = 0; i < kUpdates; i++) {
        const Row& w = r.rows[i];
        if (w.ap) continue;   // the fly-in drives the unit
        states.insert(w.state);
        far = std::max(far, w.d);
        if (w.d < 60.0f) near = true;
        if (w.state == 1 && w.sub == 3) boost_travel = true;
        if (w.mode_l == 48 || w.mode_u == 48) melee = true;
        if (w.mode_l == 49 || w.mode_u == 49 || w.mode_l == 50 || w.mode_u == 50) shot = true;
        // The CPU's own lock: the sight locks the human and the human's
        // lockers show it.
        if (w.locked && w.lock_state == 1) locked++;
        if (w.locked && w.locker && w.lock_step == 2) lock_kept++;
        // A melee out of reach turns to the locked human (step 2), then dashes
        // at him (step 3) and closes the distance.
        if (i > 0) {
            const Row& p = r.rows[i - 1];
            const bool dash = w.mode_l == 48 && w.step_l == 3, was_dash = p.mode_l == 48 && p.step_l == 3;
            if (dash && !was_dash && p.mode_l == 48 && p.step_l == 2 && w.locked) dash_from = p.d;
            if (!dash && was_dash && dash_from > 0.0f) {
                if (p.d < dash_from - 5.0f) dashes_closed++;
                dash_from = -1.0f;
            }
        }
        // A shell of the CPU homing on the human hits him and takes vital.
        if (w.shots_hit && i > 0 && w.human_vital < r.rows[i - 1].human_vital) shot_damage++;
        // Boost travel alternates steps 4 and 5 until the air dash starts:
        // the update that ends in 4 (after 3, or 5 without the air dash)
        // steers nothing, the one that ends in 5 levers toward the point.
        if (w.state == 1 && w.sub == 3 && i > 0 && r.rows[i - 1].state == 1 && r.rows[i - 1].sub == 3) {
            const u8 before = u8(r.rows[i - 1].jump);
            if (w.jump == 4 && (before == 3 || before == 5)) {
                EXPECT_EQ(w.pad & 0x3c00, 0) << i + 1;
                lever_dropped++;
            } else if (w.jump == 5 && before == 4) {
                EXPECT_NE(w.pad & 0x3c00, 0) << i + 1;
                lever_held++;
            }
        }
        // While the follow state steers (boost travel) the point is renewed
        // every update round the target: 60.0 to 136.0 from him, tactic 0.
        if (w.state == 1 && w.sub == 3 && w.jump != 3 && w.jump != 5 && i > 0 && !r.rows[i - 1].ap) {
            EXPECT_GE(w.tp_to_target, 59.9f) << i + 1;
            EXPECT_LE(w.tp_to_target, 136.1f) << i + 1;
            follow_checked++;
        }
    }
    EXPECT_GT(lever_dropped, 0u);
    EXPECT_GT(lever_held, 0u);
    EXPECT_GT(locked, 100u) << "never locked the human";
    EXPECT_GT(lock_kept, 100u) << "never kept the lock";
    EXPECT_GT(shot_damage, 0u) << "no shot of the CPU hit the human";
    EXPECT_GT(dashes_closed, 0u) << "no melee turned and dashed at the human";
    EXPECT_GT(far, 185.0f);
    EXPECT_TRUE(near) << "never closed in";
    EXPECT_TRUE(boost_travel);
    EXPECT_GT(follow_checked, 20u);
    EXPECT_TRUE(melee) << "no melee family ran";
    EXPECT_TRUE(shot || states.count(5) || states.count(2)) << "no weapon attack";
    EXPECT_TRUE(states.count(4) || states.count(10) || states.count(11)) << "no melee state";
    EXPECT_TRUE(states.count(7) || states.count(8) || states.count(9)) << "never stepped";
    if (!harness_compare_trace(r.trace, (std::string("duel_") + dc.name).c_str(), "opponents/space/duel"))
        ADD_FAILURE() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Types, SpaceDuel,
                         ::testing::Values(DuelCase{0x00, "t00"}, DuelCase{0x01, "t01"}, DuelCase{0x02, "t02"}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
