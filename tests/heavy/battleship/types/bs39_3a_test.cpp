// Types 0x39 and 0x3b (the three-turret cruisers) and 0x3a (the stationary
// broadside ship): their launchers, searches, travel modes and elevation
// stops, on a ship in slot 0 with target mechs in slots 1 to 4.
#include <cmath>

#include "battle/stage_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "tests/heavy/battleship/types/bs_fixture.h"

namespace {

// Height given to the 0x39 ships placed over (968, 968); their targets sit 20 below it. The 0x3a
// tests pass absolute floor heights instead.
constexpr f32 kY = 100.0f;

// Bearings are 16-bit angles with 0x10000 a full turn, 0 toward +Z and 0x4000 toward +X: bearing
// 0x4000 at 250 gives x 1218, z 968. The circle is centred on (968, 968), so the bearing is
// relative to the ship only while it stands there heading 0; y is absolute.
PlWork* target_at(int slot, s32 bearing, f32 dist, f32 y) {
    const f32 a = f32(bearing) * 6.283185307f / 65536.0f;
    PlWork* t = BsTest::target(slot, 968.0f + dist * std::sin(a), y, 968.0f + dist * std::cos(a), 0);
    t->obj.targetable = 1;
    return t;
}
// Entry i holds the lines logged during update i, counted from 0, so the indices times() returns
// are update numbers. Callers take() first to keep set-up lines out of entry 0.
std::vector<std::vector<std::string>> run(int n) {
    std::vector<std::vector<std::string>> per;
    for (int i = 0; i < n; i++) {
        BsTest::update();
        per.push_back(BsTest::take());
    }
    return per;
}
std::string found(int k) { return "bs turret " + std::to_string(k) + " slot 0 found"; }

// ---- types 0x39 and 0x3b ----

// A target dead ahead is in the turrets' arcs but in neither launcher's; off
// the bow a launcher fires its pair 11 updates apart.
TEST_F(BsTest, CruiserLaunchersFirePairsOffTheBowOnly) {
    ship(0x39, 0, 968, kY, 968);
    update();
    target_at(1, 0, 200.0f, kY - 20.0f);
    take();
    // Turrets 0 and 1 search 300 updates apart, at 1 and 301; five weapons at that spacing would
    // have the last at 1201, inside this run.
    auto per = run(1300);
    EXPECT_TRUE(times(per, found(3)).empty());
    EXPECT_TRUE(times(per, found(4)).empty());
    EXPECT_EQ(times(per, found(0)), std::vector<int>{1});
    EXPECT_EQ(times(per, found(1)), std::vector<int>{301});
    EXPECT_EQ(matching(per, "Shl01Set 0x8b").size(), 1u);
    for (const auto& c : {std::pair<s32, int>{0x0800, 3}, {0xf800, 4}}) {
        SetUp();
        PlWork* u = ship(0x39, 0, 968, kY, 968);
        update();
        Bs39Work* w = bs_type_work<Bs39Work>(u);
        // Set after the first update, which puts the ship's own opening waits in place. 30000
        // outlasts the run, so only the chosen launcher searches.
        for (int k = 0; k < 5; k++) w->tur_wait[k] = k == c.second ? 0 : 30000;
        target_at(1, c.first, 200.0f, kY - 20.0f);
        take();
        per = run(40);
        const auto shots = times(per, "bs shot slot 0 Shl1dSet");
        ASSERT_EQ(shots.size(), 2u) << c.second;
        EXPECT_EQ(shots[1] - shots[0], 11);
        const std::string base = c.second == 3 ? "0x37" : "0x36";
        const std::string next = c.second == 3 ? "0x39" : "0x38";
        EXPECT_EQ(matching(per, "bs shot slot 0 Shl1dSet"),
                  (std::vector<std::string>{"bs shot slot 0 Shl1dSet " + base, "bs shot slot 0 Shl1dSet " + next}));
    }
}

TEST_F(BsTest, CruiserTurretsSearchEvery1800OutsideAnd300InTheCampaign) {
    for (int camp = 0; camp < 2; camp++) {
        SetUp();
        if (camp) campaign();
        ship(0x39, 0, 968, kY, 968);
        update();
        target_at(1, 0x3000, 200.0f, kY - 20.0f);
        take();
        // Outside the campaign the second search comes 31 + 1801 = 1832 updates after the first
        // shot, so 2000 updates hold it only if that shot falls before update 168.
        const auto per = run(2000);
        const auto f = times(per, found(0));
        ASSERT_GE(f.size(), 2u) << camp;
        // the first found at once; the next search after the cool-down and the reload
        const auto fire = times(per, "bs turret 0 slot 0 fires");
        EXPECT_EQ(f[1] - fire[0], 31 + (camp ? 301 : 1801)) << camp;
    }
}

TEST_F(BsTest, CruiserB2NeverFiresButHasItsTurrets) {
    PlWork* u = ship(0x3b, 2, 1212, 1089, 577);
    update();
    EXPECT_EQ(count("made"), 3);
    EXPECT_EQ(count("bs loop start slot 0 loop 24"), 1);
    // Placed from the ship's own position, since target_at() circles (968, 968) and this ship
    // starts elsewhere.
    BsTest::target(1, u->obj.pos[0], u->obj.pos[1] - 20.0f, u->obj.pos[2] + 150.0f, 0)->obj.targetable = 1;
    take();
    const auto per = run(600);
    EXPECT_TRUE(matching(per, "found").empty());
    EXPECT_TRUE(matching(per, "bs shot").empty());
    EXPECT_EQ(u->part_bits, 0x3fu);
}

// Scenario 7 cruises for ever, 3 and 4 stop at start_dist, 8 becomes the
// centre there, 2 leaves at erase_dist.
TEST_F(BsTest, CruiserCruisesStopCarryOrLeave) {
    struct Case {
        s8 sc;
        const char* what;
    };
    for (const Case& c : {Case{7, "on"}, Case{3, "stops"}, Case{4, "stops"}, Case{8, "carries"}, Case{2, "gone"}}) {
        SetUp();
        StageWork.stage_centre[0] = 968;
        StageWork.stage_centre[2] = 968;
        // Heading 0x4000 flies toward +X with the stage centre 868 ahead: at 3.0 an update it is
        // reached after about 290 of the 1200 updates.
        PlWork* u = ship(0x39, c.sc, 100, kY, 968, 0x4000);
        update();
        EXPECT_FLOAT_EQ(u->obj.speed, 3.0f);
        const Bs39Work* w = bs_type_work<Bs39Work>(u);
        update(1200);
        const std::string what = c.what;
        if (what == "on") {
            EXPECT_EQ(u->obj.phase, PHASE_MAIN);
            EXPECT_EQ(w->travel.cruise_on, 1);
            // The tolerance is under one 3.0 step, so exactly 1200 moves are counted and the first
            // update adds none.
            EXPECT_NEAR(u->obj.pos[0], 100.0f + 3.0f * 1200.0f, 1.0f);
        } else if (what == "stops") {
            EXPECT_EQ(w->travel.cruise_on, 0) << int(c.sc);
            EXPECT_FLOAT_EQ(u->obj.speed, 0.0f);
            // 868 is no multiple of 3.0, so the ship cannot halt exactly on the centre; one step
            // of error is allowed.
            EXPECT_NEAR(u->obj.pos[0], 968.0f, 3.0f);
        } else if (what == "carries") {
            EXPECT_EQ(w->travel.carry_centre, 1);
            EXPECT_FLOAT_EQ(Sys->space_centre[0], u->obj.pos[0]);
            EXPECT_GT(u->obj.pos[0], 968.0f + 100.0f);
        } else {
            EXPECT_EQ(u->obj.pool, -1);   // 868 + 2000 at 3.0: gone and erased within 960 updates
            EXPECT_EQ(count("bs slot 0 gone"), 1);
        }
    }
}

// ---- type 0x3a ----

TEST_F(BsTest, BroadsideShipSitsOnTheFloorAndFightsAbeamOnly) {
    // The floor has to exist before the ship's first update, which replaces the given height of
    // 200 with the floor's 4.0 plus 0.1.
    flat_floor(4.0f);
    PlWork* u = ship(0x3a, 0, 968, 200, 968);
    update();
    EXPECT_FLOAT_EQ(u->obj.pos[1], 4.1f);
    EXPECT_EQ(u->part_bits, 0x7fu);
    Bs3aWork* w = bs_type_work<Bs3aWork>(u);
    for (int k = 0; k < 4; k++) w->tur_wait[k] = 0;
    // Dead ahead and dead astern at 200, nearer than the 250 at which turrets 2 and 3 find targets
    // abeam below, so bearing and not range keeps these two from being found.
    target_at(1, 0, 200.0f, 4.0f);
    target_at(2, 0x8000, 200.0f, 4.0f);
    take();
    auto per = run(2000);
    EXPECT_TRUE(matching(per, "found").empty());
    EXPECT_FLOAT_EQ(u->obj.pos[1], 4.1f);
    // Turret 2's elevation never from 0x8000 up, turret 3's never 0x0001 to
    // 0x7fff, whatever the target's height.
    for (f32 y : {4.0f, 120.0f}) {
        for (int k : {2, 3}) {
            SetUp();
            flat_floor(4.0f);
            u = ship(0x3a, 0, 968, 200, 968);
            update();
            w = bs_type_work<Bs3aWork>(u);
            for (int i = 0; i < 4; i++) w->tur_wait[i] = i == k ? 0 : 30000;
            // Each turret gets a target on its own side: turret 2 toward +X, turret 3 toward -X.
            target_at(1, k == 2 ? 0x4000 : 0xc000, 250.0f, y);
            take();
            per = run(300);
            ASSERT_EQ(times(per, found(k)).size(), 1u) << k << " " << y;
            // Masked to 16 bits, a negative angle reads as 0x8000 or more: -0x1000 becomes 0xf000,
            // which passes for turret 3 and fails for turret 2.
            const s32 z = node_ang_z(u, k == 2 ? 4 : 6) & 0xffff;
            if (k == 2) EXPECT_LT(z, 0x8000) << std::hex << z;
            else EXPECT_TRUE(z == 0 || z >= 0x8000) << std::hex << z;
            EXPECT_EQ(matching(per, "Shl02Set2").size(), 4u);
        }
    }
}

}  // namespace
