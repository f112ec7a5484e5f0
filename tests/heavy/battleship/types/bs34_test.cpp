// Type 0x34, the twenty-one-turret carrier: its turret machines, arcs and
// parts, its travel modes and its campaign runner, on a ship in slot 0 with
// target mechs in slots 1 to 4.
#include <cmath>

#include "battle/one_work.h"
#include "engine/gmath.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/types/bs_types.h"
#include "tests/heavy/battleship/types/bs_fixture.h"

namespace {

constexpr f32 kY = 100.0f;

PlWork* target_at(int slot, s32 bearing, f32 dist, f32 dy = -40.0f) {
    const f32 a = f32(bearing) * 6.283185307f / 65536.0f;
    return BsTest::target(slot, 968.0f + dist * std::sin(a), kY + dy, 968.0f + dist * std::cos(a));
}
std::vector<std::vector<std::string>> run(int n) {
    std::vector<std::vector<std::string>> per;
    for (int i = 0; i < n; i++) {
        BsTest::update();
        per.push_back(BsTest::take());
    }
    return per;
}
// A standing ship (scenario 6) with every turret's search put off but turret k's.
Bs34Work* only_turret(PlWork* u, int k) {
    BsTest::update();   // set-up
    Bs34Work* w = bs_type_work<Bs34Work>(u);
    for (int i = 0; i < kBs34Turrets; i++) w->tur_wait[i] = i == k ? 0 : 30000;
    BsTest::take();
    return w;
}
std::string found(int k) { return "bs turret " + std::to_string(k) + " slot 0 found"; }

// Every turret's arc: the bearings inside fire, those outside never. The
// side-1 forward corner cannon (4) and burst gun (8) search their whole
// sectors below 0, not bearing 0 alone.
TEST(Bs34Arcs, EachTurretSearchesItsSector) {
    struct Case {
        int k;
        std::vector<s32> in, out;
    };
    const std::vector<Case> cases = {
        {0, {0, 0x4800, 0xb800, 0xffff}, {0x4801, 0x8000, 0xb7ff}},
        {3, {0, 0x1800}, {0x1801, 0xffff, 0x8000}},
        {4, {0xe800, 0xf000, 0xffff, 0}, {0xe7ff, 1, 0x1000}},
        {5, {0x6800, 0x8000}, {0x67ff, 0x8001, 0}},
        {6, {0x8000, 0x9800}, {0x7fff, 0x9801}},
        {7, {0, 0x3000}, {0x3001, 0xffff}},
        {8, {0xd000, 0xe000, 0xffff, 0}, {0xcfff, 1, 0x3000}},
        {9, {0x3800, 0x4000, 0x4800}, {0x37ff, 0x4801, 0, 0x8000, 0xc000}},
        {10, {0xb800, 0xc000, 0xc800}, {0xb7ff, 0xc801, 0, 0x8000, 0x4000}},
        {17, {0x3800, 0x4800}, {0x37ff, 0x4801, 0}},
        {20, {0xb800, 0xc800}, {0xb7ff, 0xc801, 0x8000}},
    };
    for (const Case& c : cases) {
        const BsArc a = bs34_turret_def(c.k).arc;
        for (s32 b : c.in) EXPECT_TRUE(bs_arc_takes(a, b)) << c.k << " " << std::hex << b;
        for (s32 b : c.out) EXPECT_FALSE(bs_arc_takes(a, b)) << c.k << " " << std::hex << b;
    }
    EXPECT_EQ(bs34_turret_parts(0), 0x6u);
    EXPECT_EQ(bs34_turret_parts(9), 1u << 20);
    EXPECT_EQ(bs34_turret_parts(8), (1u << 17) | (1u << 18));
}

// Runs through the ship: which turrets find a target at a bearing.
TEST_F(BsTest, ShipTurretsFindTargetsInTheirArcsOnly) {
    struct Case {
        int k;
        s32 bearing;
        bool finds;
    };
    for (const Case& c : {Case{0, 0x4700, true}, Case{0, 0x5000, false}, Case{0, 0x8000, false},
                          Case{4, 0xf000, true}, Case{4, 0x1000, false}, Case{5, 0x7000, true},
                          Case{5, 0x9000, false}, Case{6, 0x8800, true}, Case{6, 0x7800, false}, Case{8, 0xe000, true},
                          Case{8, 0x2000, false}, Case{9, 0x3900, true}, Case{9, 0x4700, true},
                          Case{9, 0x0000, false}, Case{9, 0x8000, false}, Case{10, 0xc000, true},
                          Case{10, 0x4000, false}, Case{18, 0xb900, true}, Case{18, 0x8000, false}}) {
        SetUp();
        PlWork* u = ship(0x34, 6, 968, kY, 968);
        only_turret(u, c.k);
        target_at(1, c.bearing, 200.0f);
        update(2);
        EXPECT_EQ(count(found(c.k)), c.finds ? 1 : 0) << c.k << " " << std::hex << c.bearing;
        if (!c.finds || (c.k != 5 && c.k != 6)) continue;
        // The astern corner cannons turn half a turn from the bearing and
        // keep their side: 5 within [-0xe38, 0], 6 within [0, 0xe38].
        const s32 aim = s16(bs_type_work<Bs34Work>(u)->tur_aim[c.k]);
        EXPECT_GE(aim, c.k == 5 ? -0xe38 : 0) << c.k;
        EXPECT_LE(aim, c.k == 5 ? 0 : 0xe38) << c.k;
        update(100);
        EXPECT_EQ(s16(node_ang_y(u, c.k == 5 ? 12 : 14)), aim);
        EXPECT_EQ(count("bs turret " + std::to_string(c.k) + " slot 0 fires"), 1) << c.k;
    }
}

// A main twin cannon: the bearing clamped to +-0x4000 at the edge of its arc,
// two cannon rows at once with sound 2; the aim taken once.
TEST_F(BsTest, TwinCannonClampsItsBearingAndFiresItsPair) {
    PlWork* u = ship(0x34, 6, 968, kY, 968);
    Bs34Work* w = only_turret(u, 0);
    PlWork* t = target_at(1, 0x4700, 200.0f);
    const auto per0 = run(1);
    ASSERT_EQ(times(per0, found(0)).size(), 1u);
    EXPECT_EQ(w->tur_aim[0], 0x4000);
    EXPECT_EQ(w->tur_rate[0], 0x80);
    t->obj.pos[0] = 0.0f;   // the target moves on: the guns fire where it stood
    const auto per = run(200);
    const auto fired = times(per, "bs turret 0 slot 0 fires");
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(node_ang_y(u, 1), 0x4000);
    EXPECT_EQ(node_ang_x(u, 2), w->elev_aim[0]);
    EXPECT_GE(s16(w->elev_aim[0]), -0xe38);
    EXPECT_LE(s16(w->elev_aim[0]), 0);
    EXPECT_EQ(matching(per, "bs shot slot 0"),
              (std::vector<std::string>{"bs shot slot 0 Shl03Set 0x1b", "bs shot slot 0 Shl03Set 0x1c"}));
    EXPECT_NEAR(fired[0], 0x4000 / 0x80 + 2, 1);   // the bearing turns longer than the elevation
}

// Bursts of four pairs five updates apart, a cool-down of 30, then the full
// reload of 1200 before the next search.
TEST_F(BsTest, BurstGunsFireFourPairsFiveUpdatesApart) {
    for (int k : {7, 9, 17}) {
        SetUp();
        PlWork* u = ship(0x34, 6, 968, kY, 968);
        Bs34Work* w = only_turret(u, k);
        target_at(1, k == 7 ? 0x1000 : 0x4000, 200.0f, 0.0f);
        const auto per = run(1500);
        const auto f = times(per, found(k));
        ASSERT_EQ(f.size(), 2u) << k;
        const auto shots = times(per, "bs turret " + std::to_string(k) + " slot 0 fires");
        ASSERT_EQ(shots.size(), 8u) << k;
        for (int i = 1; i < 4; i++) EXPECT_EQ(shots[i] - shots[i - 1], 5) << k;
        EXPECT_EQ(f[1] - shots[3], 31 + 1201) << k;   // cool-down 30, reload 1200 outside the campaign
        const std::string row = k == 7 ? "0x29" : k == 9 ? "0x2d" : "0x3d";
        EXPECT_EQ(matching(per, "Shl02Set2 " + row).size(), 8u) << k;
        (void)w;
    }
}

// The one-axis broadside guns stop at their clamps: sub9 of side 0 never
// turns above 0, sub11 never below 0.
TEST_F(BsTest, BroadsideGunsKeepTheirZClamps) {
    struct Case {
        int k, node;
        f32 dy;
    };
    for (const Case& c : {Case{9, 20, 150.0f}, Case{9, 20, -150.0f}, Case{17, 28, 150.0f}, Case{17, 28, -150.0f},
                          Case{18, 29, 150.0f}, Case{18, 29, -150.0f}}) {
        SetUp();
        PlWork* u = ship(0x34, 6, 968, kY, 968);
        Bs34Work* w = only_turret(u, c.k);
        target_at(1, c.k == 18 ? 0xc000 : 0x4000, 200.0f, c.dy);
        const auto per = run(200);
        const s32 z = s16(node_ang_z(u, c.node));
        ASSERT_EQ(times(per, found(c.k)).size(), 1u) << c.k;
        const s32 lo = c.k == 9 ? -0x2e38 : c.k == 17 ? 0 : -0x18e3;
        const s32 hi = c.k == 9 ? 0 : c.k == 17 ? 0x18e3 : 0;
        EXPECT_GE(z, lo) << c.k;
        EXPECT_LE(z, hi) << c.k;
        EXPECT_EQ(s16(w->elev_aim[c.k]), z) << c.k;
    }
}

TEST_F(BsTest, CarrierStartsSearchesSixtyApartAndHidesItsPartsByTurret) {
    PlWork* u = ship(0x34, 6, 968, kY, 968);
    update();
    const Bs34Work* w = bs_type_work<Bs34Work>(u);
    for (int k = 0; k < kBs34Turrets; k++) EXPECT_EQ(w->tur_wait[k], 60 * k);
    EXPECT_EQ(count("Set06Set slot 0 kind"), 21);
    EXPECT_EQ(count("made"), 21);
    EXPECT_EQ(u->part_bits, ~(1u << 19));
    update(1200);
    EXPECT_EQ(w->tur_wait[20], 0);
    update();
    EXPECT_EQ(w->tur_wait[20], 1200);   // the last searched 1200 updates into play
    EXPECT_EQ(w->turret_obj[9]->vital, 100);
    EXPECT_EQ(w->turret_obj[0]->vital, 200);
    for (const auto& c : {std::pair<int, u32>{9, 1u << 20}, {0, 0x6u}, {20, 1u << 31}}) {
        SetUp();
        u = ship(0x34, 6, 968, kY, 968);
        update(2);
        Bs34Work* v = bs_type_work<Bs34Work>(u);
        v->turret_obj[c.first]->vital = 0;
        update(2);
        EXPECT_EQ(u->part_bits, ~(1u << 19) & ~c.second) << c.first;
        EXPECT_EQ(v->turret_obj[c.first], nullptr);
    }
    // The stand-by prop: no turrets, no loop.
    SetUp();
    u = ship(0x34, -1, 968, kY, 968);
    update();
    EXPECT_EQ(count("Set06Set"), 0);
    EXPECT_EQ(count("bs loop"), 0);
    u->obj.step = 1;
    u->obj.speed = 2.0f;
    update();
    EXPECT_FLOAT_EQ(u->obj.pos[2], 970.0f);
}

TEST_F(BsTest, CarrierRouteThreeLeavesInTheCampaignAndCirclesOutside) {
    for (int camp = 0; camp < 2; camp++) {
        SetUp();
        if (camp) campaign();
        Sys->cpu_alive[1] = 1;
        PlWork* u = ship(0x34, 3, 584, 100, -560);
        update();
        Bs34Work* w = bs_type_work<Bs34Work>(u);
        EXPECT_FLOAT_EQ(u->obj.speed, 0.8f);
        w->route.wp_index = 5;
        for (int k = 0; k < 4; k++) track_pt(u)[k] = bs34_tar_tbl3[5][k];
        int left = 0;
        for (int i = 1; i <= 1200 && !left; i++) {
            update();
            if (u->obj.phase != PHASE_MAIN) left = i;
        }
        if (camp) {
            EXPECT_GT(left, 0);
            EXPECT_EQ(count("bs slot 0 leaves at waypoint 6"), 1);
            update(2);
            EXPECT_EQ(u->obj.pool, -1);
            EXPECT_EQ(count("bs loop stop slot 0 loop 15"), 1);
        } else {
            EXPECT_EQ(left, 0);
            EXPECT_EQ(w->route.wp_index, 6);
            EXPECT_LT(std::hypot(u->obj.pos[0] - 585.0f, u->obj.pos[2] + 1020.0f), 200.0f);
        }
    }
}

// Scenario 4 carries the area centre; escorts of scenarios 1 and 5 in other
// slots keep their offsets from it.
TEST_F(BsTest, CentreCarrierMovesItsEscortsWithTheCentre) {
    Sys->space_centre[0] = 968;
    Sys->space_centre[1] = 0;
    Sys->space_centre[2] = 968;
    PlWork* c = ship(0x34, 4, 968, kY, 968, 0x4000);
    auto escort = [](int slot, s8 sc, f32 x, f32 z) {
        PlWork* e = pl_work(slot);
        e->cfg.unit_type = 0x34;
        e->cfg.slot = u8(slot);
        e->cfg.speaker = -1;
        e->obj.alive = 1;
        e->obj.kind = OBJ_BATTLESHIP;
        e->obj.type = u8(sc);
        e->obj.phase = PHASE_INIT;
        e->obj.pos[0] = x;
        e->obj.pos[1] = kY;
        e->obj.pos[2] = z;
        e->obj.pos[3] = 1;
        return e;
    };
    PlWork* e1 = escort(1, 1, 1068, 900);
    PlWork* e5 = escort(2, 5, 868, 1100);
    for (int i = 0; i < 400; i++) {
        WorkTeamSet();
        for (int s = 0; s < 3; s++) BattleShipMain(pl_work(s));
        WorkMove(2);
    }
    EXPECT_EQ(Sys->centre_hold, 1);
    EXPECT_FLOAT_EQ(c->obj.speed, 0.15f);
    EXPECT_NEAR(Sys->space_centre[0], c->obj.pos[0], 1e-3);
    EXPECT_GT(c->obj.pos[0], 968.0f + 50.0f);
    EXPECT_NEAR(e1->obj.pos[0] - Sys->space_centre[0], 100.0f, 0.2f);
    EXPECT_NEAR(e1->obj.pos[2] - Sys->space_centre[2], -68.0f, 0.2f);
    EXPECT_NEAR(e5->obj.pos[0] - Sys->space_centre[0], -100.0f, 0.2f);
    EXPECT_NEAR(e5->obj.pos[2] - Sys->space_centre[2], 132.0f, 0.2f);
}

// The campaign runner (scenario 2): 0.15 while inside, one escape counted
// outside 295.0, up to 3.0, and down to 0.15 again after the result.
TEST_F(BsTest, CarrierRunnerSlowsEscapesSpeedsAndSlowsAgain) {
    campaign();
    PlWork* u = ship(0x34, 2, 1600, kY, 968, 0x4000);
    u->obj.mission_unit = 1;
    update();
    EXPECT_FLOAT_EQ(u->obj.speed, 0.15f);
    const Bs34Work* w = bs_type_work<Bs34Work>(u);
    int out = 0;
    for (int i = 1; i <= 2000 && !out; i++) {
        update();
        if (w->escape_step == 2) out = i;
    }
    ASSERT_GT(out, 0);
    EXPECT_GE(u->obj.pos[0], 1448.0f + 295.0f);
    EXPECT_EQ(OneWork.target_escaped[u->obj.team & 1], 1);
    EXPECT_EQ(u->obj.hit_off, 1);
    update(200);
    EXPECT_FLOAT_EQ(u->obj.speed, 3.0f);
    EXPECT_EQ(OneWork.target_escaped[u->obj.team & 1], 1);
    Sys->result = 1;
    update(200);
    EXPECT_FLOAT_EQ(u->obj.speed, 0.15f);
    // Outside the campaign it starts fast out of the area and has no runner.
    SetUp();
    u = ship(0x34, 2, 200, kY, 968, 0xc000);
    update();
    EXPECT_FLOAT_EQ(u->obj.speed, 3.0f);
    update(100);
    EXPECT_FLOAT_EQ(u->obj.speed, 3.0f);
}

// Held by the stage-clear camera the carrier stands, but its turrets fire.
TEST_F(BsTest, HeldCarrierStandsButFires) {
    PlWork* u = ship(0x34, 0, 968, kY, 968);
    update();
    u->obj.clear_hold = 1;
    target_at(1, 0x1000, 200.0f, 0.0f);
    const f32 x = u->obj.pos[0], z = u->obj.pos[2];
    const s32 yaw = u->obj.ang[1];
    const auto per = run(300);
    EXPECT_FLOAT_EQ(u->obj.pos[0], x);
    EXPECT_FLOAT_EQ(u->obj.pos[2], z);
    EXPECT_EQ(u->obj.ang[1], yaw);
    EXPECT_FALSE(times(per, "bs turret 0 slot 0 fires").empty());
    u->obj.clear_hold = 0;
    update(5);
    EXPECT_NE(u->obj.pos[2], z);
}

// The departing ship leaves play once it has covered erase_dist, running no
// turret in its last update.
TEST_F(BsTest, DepartingCarrierVanishesAfterItsEraseDistance) {
    PlWork* u = ship(0x34, 2, 968, kY, 968, 0x4000);
    update();
    Bs34Work* w = bs_type_work<Bs34Work>(u);
    EXPECT_GE(w->erase_dist, 2000.0f);
    w->erase_dist = 30.0f;   // 200 updates at 0.15
    take();
    int gone = 0;
    for (int i = 1; i <= 400 && !gone; i++) {
        update();
        if (u->obj.phase != PHASE_MAIN) gone = i;
    }
    EXPECT_EQ(gone, 200);
    EXPECT_EQ(count("bs slot 0 gone"), 1);
}

}  // namespace
