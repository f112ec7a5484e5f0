// Types 0x3c (the missile-battery cruiser) and 0x3d (the low-running missile
// ship): the batteries' tube rows, the aft turret's stops, the cruise to the
// centre, the waits at waypoints and the alternating missiles and salvos, on
// a ship in slot 0 with target mechs in slots 1 to 4.
#include <cmath>
#include <set>

#include "battle/stage_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "tests/heavy/battleship/types/bs_fixture.h"

namespace {

constexpr f32 kY = 100.0f;

PlWork* target_at(int slot, s32 bearing, f32 dist, f32 y, f32 cx = 968.0f, f32 cz = 968.0f) {
    const f32 a = f32(bearing) * 6.283185307f / 65536.0f;
    PlWork* t = BsTest::target(slot, cx + dist * std::sin(a), y, cz + dist * std::cos(a), 0);
    t->obj.targetable = 1;
    return t;
}
std::vector<std::vector<std::string>> run(int n) {
    std::vector<std::vector<std::string>> per;
    for (int i = 0; i < n; i++) {
        BsTest::update();
        per.push_back(BsTest::take());
    }
    return per;
}
int row_of(const std::string& l) { return std::stoi(l.substr(l.rfind(' ') + 1), nullptr, 16); }

// ---- type 0x3c ----

// Battery 3 steps down its tubes from 2 to 5, battery 2 up from 6 to 9: every
// sequence three consecutive rows, 11 updates apart.
TEST_F(BsTest, BatteryCruiserSequencesRunAlongItsTubes) {
    for (int k : {2, 3}) {
        SetUp();
        campaign();
        PlWork* u = ship(0x3c, 1, 968, kY, 968);
        update();
        Bs3cWork* w = bs_type_work<Bs3cWork>(u);
        for (int i = 0; i < 4; i++) w->tur_wait[i] = i == k ? 0 : 30000;
        target_at(1, k == 2 ? 0x0800 : 0xf800, 300.0f, kY - 20.0f);
        take();
        const auto per = run(8000);
        const auto rows = matching(per, "bs shot slot 0 Shl1dSet");
        const auto at = times(per, "bs shot slot 0 Shl1dSet");
        ASSERT_GE(rows.size(), 30u) << k;
        std::set<int> firsts;
        for (size_t i = 0; i + 2 < rows.size(); i += 3) {
            const int r0 = row_of(rows[i]);
            firsts.insert(r0);
            const int step = k == 2 ? 1 : -1;
            EXPECT_EQ(row_of(rows[i + 1]), r0 + step);
            EXPECT_EQ(row_of(rows[i + 2]), r0 + 2 * step);
            EXPECT_EQ(at[i + 1] - at[i], 11);
        }
        const int lo = k == 2 ? 0x48 : 0x44;   // tubes 6 to 9, or 2 to 5
        EXPECT_GE(firsts.size(), 2u);          // drawn anew for each sequence
        for (int f : firsts) EXPECT_TRUE(f >= lo && f <= lo + 3) << std::hex << f;
        EXPECT_EQ(u->obj.boost_count, 0);   // scenario 1 stands dark
        EXPECT_FLOAT_EQ(u->obj.pos[2], 968.0f);
    }
}

// The aft turret keeps within 55 degrees of astern.
TEST_F(BsTest, BatteryCruiserAftTurretStopsAtFiftyFive) {
    for (s32 b : {0x3000, 0x6000, 0x8000, 0xa000, 0xd000}) {
        SetUp();
        PlWork* u = ship(0x3c, 1, 968, kY, 968);
        update();
        Bs3cWork* w = bs_type_work<Bs3cWork>(u);
        for (int i = 0; i < 4; i++) w->tur_wait[i] = i == 1 ? 0 : 30000;
        target_at(1, b, 300.0f, kY - 20.0f);
        take();
        const auto per = run(300);
        ASSERT_EQ(times(per, "bs turret 1 slot 0 found").size(), 1u) << std::hex << b;
        const s32 y = s16(node_ang_y(u, 2));
        EXPECT_LE(std::abs(y), 0x271c) << std::hex << b;
        EXPECT_EQ(matching(per, "Shl01Set 0x9a").size(), 1u);
        if (b == 0x3000) {
            EXPECT_EQ(y, -0x271c);
        }
        if (b == 0xd000) {
            EXPECT_EQ(y, 0x271c);
        }
    }
}

TEST_F(BsTest, BatteryCruiserScenarioZeroCruisesThenCarriesTheCentre) {
    StageWork.stage_centre[0] = 968;
    StageWork.stage_centre[2] = 968;
    PlWork* u = ship(0x3c, 0, 968, kY, 200);
    update();
    EXPECT_FLOAT_EQ(u->obj.speed, 3.0f);
    EXPECT_EQ(u->obj.boost_count, 1);
    const Bs3cWork* w = bs_type_work<Bs3cWork>(u);
    update(256);
    EXPECT_EQ(w->travel.carry_centre, 1);
    update(50);
    EXPECT_FLOAT_EQ(Sys->space_centre[2], u->obj.pos[2]);
    EXPECT_GT(u->obj.pos[2], 968.0f + 100.0f);
}

// ---- type 0x3d ----

TEST_F(BsTest, LowShipWeaponsAlternateAndSkipLowTargets) {
    PlWork* u = ship(0x3d, 2, 968, -90, 968, 0);
    update();
    EXPECT_EQ(u->part_bits, 3u);
    u->obj.clear_hold = 1;
    PlWork* t = target_at(1, 0x0400, 300.0f, 2.0f);
    take();
    auto per = run(1300);
    // Weapon 0 at 1, 602 and 1203: 0x40/0x41, then 0x3e/0x3f, then 0x40/0x41.
    EXPECT_EQ(matching(per, "bs shot slot 0 Shl1dSet"),
              (std::vector<std::string>{"bs shot slot 0 Shl1dSet 0x40", "bs shot slot 0 Shl1dSet 0x41",
                                        "bs shot slot 0 Shl1dSet 0x3e", "bs shot slot 0 Shl1dSet 0x3f",
                                        "bs shot slot 0 Shl1dSet 0x40", "bs shot slot 0 Shl1dSet 0x41"}));
    EXPECT_TRUE(matching(per, "Shl09Set").empty());   // the target stands below 5.0
    EXPECT_EQ(bs_type_work<Bs3dWork>(u)->tur_target[1], &t->obj);
    t->obj.pos[1] = 40.0f;
    per = run(1900);
    const auto rows = matching(per, "bs shot slot 0 Shl09Set");
    const auto at = times(per, "bs shot slot 0 Shl09Set");
    ASSERT_EQ(rows.size(), 9u);
    const int want[9] = {5, 6, 7, 8, 9, 10, 2, 3, 4};
    for (int i = 0; i < 9; i++) EXPECT_EQ(row_of(rows[size_t(i)]), want[i]);
    for (int i = 0; i < 9; i += 3) {
        EXPECT_EQ(at[size_t(i) + 1] - at[size_t(i)], 4);
        EXPECT_EQ(at[size_t(i) + 2] - at[size_t(i) + 1], 4);
    }
}

// Scenario 1 waits 300 updates at each waypoint, its escape machine paused
// and its weapons firing.
TEST_F(BsTest, LowShipScenarioOneWaitsAtEachWaypoint) {
    campaign();
    PlWork* u = ship(0x3d, 1, 663, -55, 633, 0x4000);
    u->obj.mission_unit = 1;
    update();
    EXPECT_FLOAT_EQ(u->obj.speed, 0.15f);
    Bs3dWork* w = bs_type_work<Bs3dWork>(u);
    update();   // arrives at waypoint 0, one more step
    EXPECT_EQ(w->stop_wait, 300);
    EXPECT_EQ(w->route.wp_index, 1);
    const f32 x = u->obj.pos[0];
    const s8 step = w->escape_step;
    target_at(1, 0x4000, 300.0f, 40.0f, u->obj.pos[0], u->obj.pos[2]);
    w->tur_wait[1] = 0;
    take();
    const auto per = run(300);
    EXPECT_FLOAT_EQ(u->obj.pos[0], x);
    EXPECT_EQ(w->escape_step, step);
    EXPECT_FALSE(matching(per, "Shl09Set").empty());
    EXPECT_EQ(w->stop_wait, 0);
    update();
    EXPECT_NE(u->obj.pos[0], x);
}

}  // namespace
