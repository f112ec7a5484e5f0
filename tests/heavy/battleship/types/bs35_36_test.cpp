// Types 0x35 (the cruiser with hull batteries) and 0x36 (the patrol ship
// with a missile bay): their own weapon machines, layouts and campaign
// routes, on a ship in slot 0 with target mechs in slots 1 to 4.
#include <cmath>

#include "engine/gmath.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/types/bs_types.h"
#include "tests/heavy/battleship/types/bs_fixture.h"

namespace {

constexpr f32 kY = 100.0f;

// A target of the side opposing the ship in slot 0 (0x35 is of side 0, 0x36 of side 1).
PlWork* target_at(int slot, s32 bearing, f32 dist, f32 dy) {
    const f32 a = f32(bearing) * 6.283185307f / 65536.0f;
    const u8 team = pl_work(0)->cfg.unit_type == 0x36 ? 0 : 1;
    PlWork* t = BsTest::target(slot, 968.0f + dist * std::sin(a), kY + dy, 968.0f + dist * std::cos(a), team);
    t->obj.targetable = 1;   // listed in the campaign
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
template <class W>
W* only(PlWork* u, int k, int n) {
    BsTest::update();
    W* w = bs_type_work<W>(u);
    for (int i = 0; i < n; i++) w->tur_wait[i] = i == k ? 0 : 30000;
    BsTest::take();
    return w;
}
int row_of(const std::string& l) { return std::stoi(l.substr(l.rfind(' ') + 1), nullptr, 16); }

// ---- type 0x35 ----

TEST_F(BsTest, CruiserStandByKeepsItsWeaponsAndLoop) {
    PlWork* u = ship(0x35, -1, 968, kY, 968);
    update();
    EXPECT_EQ(count("made"), 10);
    EXPECT_EQ(count("bs loop start slot 0 loop 16"), 1);
    EXPECT_EQ(u->part_bits, 0x7fffffu);
    const Bs35Work* w = bs_type_work<Bs35Work>(u);
    for (int k = 0; k < kBs35Weapons; k++) EXPECT_EQ(w->tur_wait[k], 120 * k);   // searches at 0, 120 ... 1560
    target_at(1, 0x0400, 200.0f, -30.0f);
    const auto per = run(1600);
    EXPECT_FALSE(times(per, "bs turret 10 slot 0 found").empty());
    EXPECT_FALSE(times(per, "bs turret 0 slot 0 fires").empty());
    EXPECT_FLOAT_EQ(u->obj.pos[0], 968.0f);
    EXPECT_FLOAT_EQ(u->obj.pos[2], 968.0f);
}

// Each salvo is three consecutive tubes of one bank, five updates apart.
TEST_F(BsTest, CruiserBatterySalvosNeverMixBanks) {
    campaign();
    for (int k : {12, 13}) {
        SetUp();
        campaign();
        PlWork* u = ship(0x35, 6, 968, kY, 968);
        only<Bs35Work>(u, k, kBs35Weapons);
        target_at(1, k == 12 ? 0x3000 : 0xd000, 200.0f, -30.0f);
        const auto per = run(4000);
        const auto lines = matching(per, "Shl02Set 0x");
        const auto at = times(per, "Shl02Set 0x");
        ASSERT_GE(lines.size(), 30u) << k;
        ASSERT_EQ(lines.size() % 3, 0u);
        const int first = k == 12 ? 0x51 : 0x57;
        int banks[2] = {0, 0};
        for (size_t i = 0; i < lines.size(); i += 3) {
            const int r0 = row_of(lines[i]);
            EXPECT_TRUE(r0 == first || r0 == first + 3) << lines[i];
            EXPECT_EQ(row_of(lines[i + 1]), r0 + 1);
            EXPECT_EQ(row_of(lines[i + 2]), r0 + 2);
            EXPECT_EQ(at[i + 1] - at[i], 5);
            EXPECT_EQ(at[i + 2] - at[i + 1], 5);
            banks[r0 != first]++;
        }
        EXPECT_GT(banks[0], 0);
        EXPECT_GT(banks[1], 0);
        (void)u;
    }
}

// The side burst guns stop at 45 degrees: 6 and 8 within [0, 0x2000], 7 and 9
// within [-0x2000, 0], whatever the ship's roll and the target's height; the
// bound is reached.
TEST_F(BsTest, CruiserSideGunsNeverElevateBeyondFortyFive) {
    struct Case {
        int k, node;
        s32 bearing, lo, hi;
    };
    for (const Case& c : {Case{6, 16, 0x4000, 0, 0x2000}, Case{7, 18, 0xc000, -0x2000, 0},
                          Case{8, 20, 0x4000, 0, 0x2000}, Case{9, 22, 0xc000, -0x2000, 0}}) {
        int at_bound = 0;
        for (s32 roll : {0xe000, 0, 0x2000})
            for (f32 dy : {120.0f, -120.0f}) {
                SetUp();
                PlWork* u = ship(0x35, 6, 968, kY, 968);
                Bs35Work* w = only<Bs35Work>(u, c.k, kBs35Weapons);
                u->obj.ang[2] = roll;
                update();
                w->tur_wait[c.k] = 0;
                target_at(1, c.bearing, 150.0f, dy);
                take();
                const auto per = run(300);
                ASSERT_EQ(times(per, "bs turret " + std::to_string(c.k) + " slot 0 found").size(), 1u) << c.k;
                const s32 z = s16(node_ang_z(u, c.node));
                EXPECT_GE(z, c.lo) << c.k << " " << roll << " " << dy;
                EXPECT_LE(z, c.hi) << c.k << " " << roll << " " << dy;
                EXPECT_EQ(z, s16(w->elev_aim[c.k]));
                EXPECT_EQ(matching(per, "Shl02Set2").size(), 4u) << c.k;
                at_bound += z == (c.lo ? c.lo : c.hi);
            }
        EXPECT_GT(at_bound, 0) << c.k;
    }
}

TEST_F(BsTest, CruiserBowGunsFireWithEveryTurretGone) {
    PlWork* u = ship(0x35, 6, 968, kY, 968);
    update(2);
    Bs35Work* w = bs_type_work<Bs35Work>(u);
    for (ObjWork* t : w->turret_obj) t->vital = 0;
    update(2);
    for (ObjWork* t : w->turret_obj) EXPECT_EQ(t, nullptr);
    EXPECT_EQ(u->part_bits, 0x7u);
    for (int i = 0; i < kBs35Weapons; i++) w->tur_wait[i] = i == 10 || i == 11 ? 0 : 30000;
    target_at(1, 0, 200.0f, -40.0f);
    take();
    const auto per = run(200);
    EXPECT_EQ(matching(per, "Shl02Set2 0x45").size(), 4u);
    EXPECT_EQ(matching(per, "Shl02Set2 0x47").size(), 4u);
    EXPECT_GE(s16(node_ang_x(u, 1)), -0x31c7);
    EXPECT_LE(s16(node_ang_x(u, 1)), 0);
}

// ---- type 0x36 ----

// The bay opens in 29 updates for a target below only, then six missiles
// from launchers 0, 1, 0, 1, 0, 1 seven updates apart, and closes.
TEST_F(BsTest, PatrolBayOpensForTargetsBelowAndAlternatesLaunchers) {
    PlWork* u = ship(0x36, 5, 968, kY, 968);
    Bs36Work* w = only<Bs36Work>(u, 3, 4);
    target_at(1, 0x0800, 150.0f, 20.0f);   // above: found, but the bay stays shut
    u->obj.clear_hold = 1;                 // hold the ship where it is
    auto per = run(700);
    EXPECT_TRUE(matching(per, "bs bay").empty());
    EXPECT_EQ(w->tur_target[3], &pl_work(1)->obj);
    EXPECT_EQ(node_ang_z(u, 14), 0);
    target_at(1, 0x0800, 150.0f, -30.0f);
    w->tur_wait[3] = 0;
    per = run(200);
    const auto opens = times(per, "bs bay slot 0 opens");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(times(per, "bs bay slot 0 open")[1] - opens[0], 29);
    const auto shots = times(per, "Shl19Set");
    const auto rows = matching(per, "bs shot slot 0 Shl19Set");
    ASSERT_EQ(shots.size(), 12u);   // the traced call and the stand-in's line
    std::vector<int> launchers;
    for (const auto& l : rows) launchers.push_back(row_of(l));
    EXPECT_EQ(launchers, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    for (size_t i = 2; i < shots.size(); i += 2) EXPECT_EQ(shots[i] - shots[i - 2], 7);
    EXPECT_EQ(times(per, "bs bay slot 0 closed").size(), 1u);
    EXPECT_EQ(node_ang_z(u, 13), 0);
}

// The fixed-bearing guns: only within 22.5 degrees of the heading, the
// elevation at 1 degree an update within +-10 degrees, and back to 0.
TEST_F(BsTest, PatrolFixedGunsFireAlongTheHeadingOnly) {
    struct Case {
        s32 bearing;
        bool fires;
    };
    for (const Case& c : {Case{0x0800, true}, Case{0xf400, true}, Case{0x1200, false}, Case{0xe000, false}}) {
        SetUp();
        PlWork* u = ship(0x36, 5, 968, kY, 968);
        Bs36Work* w = only<Bs36Work>(u, 1, 4);
        u->obj.clear_hold = 1;
        target_at(1, c.bearing, 300.0f, -60.0f);
        const auto per = run(120);
        EXPECT_EQ(matching(per, "Shl01Set 0x58").size(), c.fires ? 1u : 0u) << std::hex << c.bearing;
        if (!c.fires) continue;
        EXPECT_EQ(s16(w->elev_aim[1]), 0x71c);   // 11 degrees down: clamped to 10
        EXPECT_EQ(node_ang_x(u, 10), 0);         // returned
        EXPECT_EQ(w->tur_state[1], 0);
    }
}

TEST_F(BsTest, PatrolLayoutsShowTheirParts) {
    PlWork* u = ship(0x36, -1, 968, kY, 968);
    update();
    EXPECT_EQ(u->part_bits, 0x1e03fu);
    EXPECT_EQ(count("Set06Set"), 0);
    EXPECT_EQ(node_ang_y(u, 1), 0x13e9);
    SetUp();
    u = ship(0x36, 0, 968, kY, 968);
    update();
    EXPECT_EQ(u->part_bits, 0x1ffc7u);
    EXPECT_EQ(count("made"), 3);
    update(2);
    bs_type_work<Bs36Work>(u)->turret_obj[1]->vital = 0;
    update(2);
    EXPECT_EQ(u->part_bits, 0x1ffc7u & ~(1u << 10));
    // A scenario without a route flies scenario 0's.
    SetUp();
    u = ship(0x36, 9, 538, 245, 1398);
    update();
    EXPECT_EQ(count("scenario 9 has no route"), 1);
    EXPECT_FLOAT_EQ(track_pt(u)[0], 538.0f);
}

// In the campaign scenario 2 loops 2-3-4-5 until its third pass of waypoint
// 3, then flies on 7, 8, 9 and leaves; outside the campaign it loops on.
TEST_F(BsTest, PatrolScenarioTwoLoopsThreeTimesThenLeavesAtNine) {
    for (int camp = 1; camp >= 0; camp--) {
        SetUp();
        if (camp) campaign();
        Sys->cpu_alive[1] = 1;
        PlWork* u = ship(0x36, 2, 1400, 250, 2900, 0x8000);
        update();
        std::vector<int> wps;
        int left = 0;
        for (int i = 0; i < 20000 && !left; i++) {
            update();
            for (const auto& l : take())
                if (l.rfind("bs route slot 0 waypoint ", 0) == 0) wps.push_back(std::stoi(l.substr(25)));
            if (u->obj.phase != PHASE_MAIN) left = i;
        }
        if (camp) {
            EXPECT_EQ(wps, (std::vector<int>{1, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 7, 8, 9}));
            EXPECT_GT(left, 0);
        } else {
            EXPECT_EQ(left, 0);
            ASSERT_GE(wps.size(), 15u);
            EXPECT_EQ(std::vector<int>(wps.begin(), wps.begin() + 15),
                      (std::vector<int>{1, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3}));
        }
    }
}

// In the campaign scenario 7 burns from its first update and is destroyed at
// waypoint 1, credited to a human-piloted unit if there is one.
TEST_F(BsTest, PatrolScenarioSevenBurnsAndBlowsUpAtWaypointOne) {
    for (int human = 1; human >= 0; human--) {
        SetUp();
        campaign();
        PlWork* u = ship(0x36, 7, 1419, 265, 611);
        PlWork* h = target(1, 100, 0, 100);
        h->cfg.cpu_pilot = human ? 0 : 1;
        update();
        take();
        update(2);
        EXPECT_GE(count("bs mark slot 0"), 1);   // burning at once
        int down = 0;
        for (int i = 0; i < 600 && !down; i++) {
            update();
            if (u->obj.vital <= 0) down = i;
        }
        ASSERT_GT(down, 0);
        EXPECT_EQ(bs_type_work<Bs36Work>(u)->route.wp_index, 2);
        EXPECT_EQ(u->obj.last_attacker, human ? &h->obj : nullptr);
        EXPECT_EQ(count(human ? "credit slot 1" : "credit slot -1"), 1);
    }
}

}  // namespace
