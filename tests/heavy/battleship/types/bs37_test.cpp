// Type 0x37, the hover ship: its height over the floor and tilt, the
// scenario-1 lift-off, the spray, the bow guns' bursts and the stern
// cannon's stops, on a ship in slot 0 with target mechs in slots 1 to 4.
#include <cmath>
#include <cstring>

#include "heavy/battleship/types/bs_types.h"
#include "tests/heavy/battleship/types/bs_fixture.h"

namespace {

// A floor rising 0.1 for every unit of X.
void sloped_floor() {
    kxtools::FloorDesc d;
    d.origin_x = d.origin_z = -200.0f;
    d.nx = d.nz = 160;
    const float a = -200.0f, b = 2200.0f;
    d.tris.push_back({{{a, 0.1f * a, a}, {a, 0.1f * a, b}, {b, 0.1f * b, a}}});
    d.tris.push_back({{{b, 0.1f * b, a}, {a, 0.1f * a, b}, {b, 0.1f * b, b}}});
    const std::vector<u8> file = kxtools::floor_write(d);
    std::memset(ee_ptr(kStageFloorArea), 0, file.size() + 64);
    std::memcpy(ee_ptr(kStageFloorArea), file.data(), file.size());
    StageHitInit(kStageFloorArea);
}
PlWork* target_at(int slot, s32 bearing, f32 dist, f32 y) {
    const f32 a = f32(bearing) * 6.283185307f / 65536.0f;
    return BsTest::target(slot, 968.0f + dist * std::sin(a), y, 968.0f + dist * std::cos(a), 0);
}
std::vector<std::vector<std::string>> run(int n) {
    std::vector<std::vector<std::string>> per;
    for (int i = 0; i < n; i++) {
        BsTest::update();
        per.push_back(BsTest::take());
    }
    return per;
}
Bs37Work* only(PlWork* u, int k) {
    BsTest::update();
    Bs37Work* w = bs_type_work<Bs37Work>(u);
    for (int i = 0; i < 3; i++) w->tur_wait[i] = i == k ? 0 : 30000;
    BsTest::take();
    return w;
}

TEST_F(BsTest, HoverShipRidesFiveOverTheFloorTiltedByItsProbes) {
    sloped_floor();
    PlWork* u = ship(0x37, 0, 968, 300, 968);
    update();
    EXPECT_FLOAT_EQ(u->obj.pos[1], 96.8f + 5.0f);
    EXPECT_EQ(u->part_bits, 0x7ffu);
    EXPECT_EQ(count("made"), 3);
    update();
    // The floor rises toward +X: the probe 31 degrees to starboard sits 6.0
    // higher than the one to port; fore and aft are level.
    EXPECT_NEAR(u->obj.ang[2], 0x411, 0x10);
    EXPECT_LT(std::abs(s16(u->obj.ang[0])), 0x20);
    take();
    const auto per = run(200);
    EXPECT_NEAR(u->obj.pos[1], 0.1f * u->obj.pos[0] + 5.0f, 0.08f);   // set before the update's move of at most 0.8
    std::vector<int> spray[4];
    for (int g = 0; g < 4; g++) {
        spray[g] = times(per, "bs37 spray slot 0 group " + std::to_string(g));
        ASSERT_GE(spray[g].size(), 10u);
        for (size_t k = 1; k < spray[g].size(); k++) EXPECT_EQ(spray[g][k] - spray[g][k - 1], 17);
    }
    for (int g = 1; g < 4; g++) EXPECT_EQ((spray[g][0] - spray[0][0] + 17) % 17, 4 * g);
    // Out of the scenarios: scenario 0's route.
    SetUp();
    flat_floor(0.0f);
    u = ship(0x37, 5, 968, 300, 968);
    update();
    EXPECT_EQ(count("scenario 5 has no route"), 1);
    EXPECT_FLOAT_EQ(u->obj.pos[1], 5.0f);
}

// Scenario 1 stands on the floor for 900 updates, its guns already at work,
// then lifts by 0.25 an update to 5.0 as it moves off.
TEST_F(BsTest, HoverShipScenarioOneWaitsThenLifts) {
    flat_floor(2.0f);
    PlWork* u = ship(0x37, 1, 968, 300, 968);
    update();
    EXPECT_FLOAT_EQ(u->obj.pos[1], 2.0f);
    target_at(1, 0, 200.0f, 2.0f);
    take();
    auto per = run(900);
    EXPECT_FLOAT_EQ(u->obj.pos[0], 968.0f);
    EXPECT_FLOAT_EQ(u->obj.pos[2], 968.0f);
    EXPECT_TRUE(matching(per, "spray").empty());
    EXPECT_EQ(times(per, "bs turret 0 slot 0 found").front(), 1);
    EXPECT_EQ(matching(per, "Shl02Set2 0x5d").size(), 5u);
    std::vector<f32> ys;
    for (int i = 0; i < 22; i++) {
        update();
        ys.push_back(u->obj.pos[1]);
    }
    for (int i = 0; i < 20; i++) EXPECT_FLOAT_EQ(ys[size_t(i)], 2.0f + 0.25f * f32(i + 1)) << i;
    EXPECT_FLOAT_EQ(ys[21], 7.0f);
    EXPECT_NE(u->obj.pos[2], 968.0f);
}

// The bow guns: five pairs five updates apart; a burst begun goes on after
// the result while the ship stops.
TEST_F(BsTest, HoverShipBowGunsBurstFivePairsAndFinishAfterTheResult) {
    flat_floor(0.0f);
    PlWork* u = ship(0x37, 0, 968, 300, 968);
    only(u, 1);
    target_at(1, 0x0400, 200.0f, 0.0f);
    auto per = run(20);
    const auto shots = times(per, "Shl02Set2 0x5f");
    ASSERT_GE(shots.size(), 1u);
    Sys->result = 1;
    const f32 x = u->obj.pos[0], z = u->obj.pos[2];
    const auto after = run(100);
    EXPECT_FLOAT_EQ(u->obj.pos[0], x);
    EXPECT_FLOAT_EQ(u->obj.pos[2], z);
    std::vector<int> all = shots;
    for (int t : times(after, "Shl02Set2 0x5f")) all.push_back(t + 20);
    ASSERT_EQ(all.size(), 5u);
    for (size_t k = 1; k < all.size(); k++) EXPECT_EQ(all[k] - all[k - 1], 5);
    EXPECT_GE(s16(node_ang_x(u, 6)), -4551);
    EXPECT_LE(s16(node_ang_x(u, 6)), 3640);
}

// The stern cannon turns to its +-60 degree stop for a target further off
// astern and fires its pair there, sound 5.
TEST_F(BsTest, HoverShipSternCannonStopsAtSixtyDegrees) {
    struct Case {
        s32 bearing, yaw;
    };
    for (const Case& c : {Case{0x5400, 0xd555}, Case{0xac00, 0x2aaa}, Case{0x8000, 0}}) {
        SetUp();
        flat_floor(0.0f);
        PlWork* u = ship(0x37, 0, 968, 300, 968);
        Bs37Work* w = only(u, 2);
        u->obj.speed = 0.0f;
        Sys->result = 1;   // hold the ship still; the turret already searches
        w->tur_wait[2] = 0;
        target_at(1, c.bearing, 250.0f, 0.0f);
        Sys->result = 0;
        const auto per0 = run(1);
        Sys->result = 1;
        const auto per = run(200);
        ASSERT_EQ(times(per0, "bs turret 2 slot 0 found").size(), 1u) << std::hex << c.bearing;
        EXPECT_NEAR(s16(node_ang_y(u, 7)), s16(c.yaw), 0x40) << std::hex << c.bearing;
        EXPECT_EQ(matching(per, "bs shot slot 0 Shl03Set"),
                  (std::vector<std::string>{"bs shot slot 0 Shl03Set 0x31", "bs shot slot 0 Shl03Set 0x32"}));
    }
}

}  // namespace
