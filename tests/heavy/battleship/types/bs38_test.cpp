// Type 0x38, the seven-weapon ship, and the travel modes of the flying types:
// the delayed campaign routes, the cruise to the centre, the elevation stops
// and the hull launcher, on a ship in slot 0 with target mechs in slots 1 to 4.
#include <cmath>

#include "battle/stage_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "tests/heavy/battleship/types/bs_fixture.h"

namespace {

constexpr f32 kY = 100.0f;

PlWork* target_at(int slot, s32 bearing, f32 dist, f32 dy) {
    const f32 a = f32(bearing) * 6.283185307f / 65536.0f;
    PlWork* t = BsTest::target(slot, 968.0f + dist * std::sin(a), kY + dy, 968.0f + dist * std::cos(a), 0);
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
Bs38Work* only(PlWork* u, int k) {
    BsTest::update();
    Bs38Work* w = bs_type_work<Bs38Work>(u);
    for (int i = 0; i < 7; i++) w->tur_wait[i] = i == k ? 0 : 30000;
    BsTest::take();
    return w;
}

// Scenarios 2 and 7 stay dark and still for 16200 and 10500 updates, then fly
// at 1.0 with the engine on; in the campaign they leave at waypoint 2, the
// rest of that update still running.
TEST_F(BsTest, SevenWeaponShipWaitsDarkThenFliesAndLeavesInTheCampaign) {
    for (const auto& c : {std::pair<s8, int>{2, 16200}, {7, 10500}}) {
        SetUp();
        campaign();
        Sys->cpu_alive[1] = 1;
        PlWork* u = ship(0x38, c.first, 969, 170, 1000);
        update();
        EXPECT_EQ(u->obj.boost_count, 0);
        update(c.second);
        EXPECT_FLOAT_EQ(u->obj.pos[2], 1000.0f) << int(c.first);
        EXPECT_EQ(count("bs loop start"), 0);
        take();
        update();
        EXPECT_EQ(count("bs loop start slot 0 loop 22"), 1);
        EXPECT_EQ(u->obj.boost_count, 1);
        EXPECT_FLOAT_EQ(u->obj.speed, 1.0f);
        EXPECT_GT(u->obj.pos[2], 1000.0f);
        Bs38Work* w = bs_type_work<Bs38Work>(u);
        int left = 0;
        for (int i = 1; i <= 6000 && !left; i++) {
            update();
            if (u->obj.phase != PHASE_MAIN) left = i;
        }
        ASSERT_GT(left, 0) << int(c.first);
        EXPECT_EQ(count("bs slot 0 leaves at waypoint 2"), 1);
        EXPECT_EQ(w->route.wp_index, 2);
        update(2);
        EXPECT_EQ(u->obj.pool, -1);
        EXPECT_EQ(count("bs loop stop slot 0 loop 22"), 1);
    }
    // Outside the campaign scenario 2 keeps circling its last waypoint.
    SetUp();
    PlWork* u = ship(0x38, 2, 969, 170, 1000);
    update(16202 + 4000);
    EXPECT_EQ(u->obj.phase, PHASE_MAIN);
    EXPECT_EQ(bs_type_work<Bs38Work>(u)->route.wp_index, 2);
}

// Scenario 5 cruises to the centre, then carries it; scenario 0 never lights
// its flames nor moves.
TEST_F(BsTest, SevenWeaponShipCruisesToTheCentreAndCarriesIt) {
    StageWork.stage_centre[0] = 968;
    StageWork.stage_centre[2] = 968;
    PlWork* u = ship(0x38, 5, 200, kY, 968, 0x4000);
    update();
    EXPECT_FLOAT_EQ(u->obj.speed, 3.0f);
    const Bs38Work* w = bs_type_work<Bs38Work>(u);
    EXPECT_FLOAT_EQ(w->travel.start_dist, 768.0f);
    int carried = 0;
    for (int i = 1; i <= 400 && !carried; i++) {
        update();
        if (w->travel.carry_centre == 1) carried = i;
    }
    EXPECT_EQ(carried, 256);   // 768 / 3.0
    update(10);
    EXPECT_FLOAT_EQ(Sys->space_centre[0], u->obj.pos[0]);
    EXPECT_GT(u->obj.pos[0], 968.0f + 25.0f);
    SetUp();
    u = ship(0x38, 0, 968, kY, 968);
    update(100);
    EXPECT_EQ(u->obj.boost_count, 0);
    EXPECT_FLOAT_EQ(u->obj.pos[2], 968.0f);
    EXPECT_EQ(u->part_bits, 0x3ff9u);
}

// Weapon 0's elevation never takes 0x0001 to 0x7fff, weapon 3's never 0x8000
// up; the launcher fires its four beams 0x5c to 0x5f together.
TEST_F(BsTest, SevenWeaponShipElevationStopsAndLauncher) {
    struct Case {
        int k, node;
        f32 dy;
        s32 bearing;
    };
    for (const Case& c : {Case{0, 8, 150.0f, 0x3000}, Case{0, 8, -150.0f, 0x3000}, Case{3, 9, 150.0f, 0},
                          Case{3, 9, -150.0f, 0}}) {
        SetUp();
        PlWork* u = ship(0x38, 0, 968, kY, 968);
        Bs38Work* w = only(u, c.k);
        target_at(1, c.bearing, 250.0f, c.dy);
        const auto per = run(300);
        ASSERT_EQ(times(per, "bs turret " + std::to_string(c.k) + " slot 0 found").size(), 1u) << c.k;
        const s32 e = node_ang_x(u, c.node) & 0xffff;
        if (c.k == 0) EXPECT_TRUE(e == 0 || e >= 0x8000) << std::hex << e;
        else EXPECT_LT(e, 0x8000) << std::hex << e;
        EXPECT_EQ(e, w->elev_aim[c.k]);
        EXPECT_EQ(matching(per, "Shl02Set2").size(), 4u);
    }
    SetUp();
    PlWork* u = ship(0x38, 0, 968, kY, 968);
    only(u, 6);
    target_at(1, 0x0800, 300.0f, -20.0f);
    const auto per = run(5);
    EXPECT_EQ(times(per, "bs shot slot 0 Shl01Set"), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(matching(per, "bs shot slot 0 Shl01Set"),
              (std::vector<std::string>{"bs shot slot 0 Shl01Set 0x5c", "bs shot slot 0 Shl01Set 0x5d",
                                        "bs shot slot 0 Shl01Set 0x5e", "bs shot slot 0 Shl01Set 0x5f"}));
}

}  // namespace
