// Routes, arcs, turret objects and turret machines of types 0x30 to 0x33 on a
// ship in slot 0 with target mechs in slots 1 to 4.
#include <cmath>

#include "battle/stage_work.h"
#include "engine/gmath.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/types/bs_types.h"
#include "weapons/shells/shell.h"
#include "tests/heavy/battleship/types/bs_fixture.h"

namespace {

// Height of the ship in the tests that place targets with target_at, whose targets stand 60 lower,
// at y 40.
constexpr f32 kShipY = 100.0f;

// A target at a bearing (from +Z toward +X) and distance from (968, y, 968).
PlWork* target_at(int slot, s32 bearing, f32 dist, u8 team = 1) {
    // Bearings count 0x10000 to a full turn, so 0x4000 is a quarter turn (toward +X) and 0x1000 is
    // 22.5 degrees.
    const f32 a = f32(bearing) * 6.283185307f / 65536.0f;
    // This equals the bearing off the bow while the ship stands at (968, 968) with yaw 0; a ship
    // placed or turned otherwise needs its own sum, as in the rotorcraft tests.
    return BsTest::target(slot, 968.0f + dist * std::sin(a), kShipY - 60.0f, 968.0f + dist * std::cos(a), team);
}

// Runs `n` updates and returns, for each, the lines written.
std::vector<std::vector<std::string>> run(int n) {
    // Entry 0 belongs to the first update, while the update numbers the tests expect from times()
    // count from 1.
    std::vector<std::vector<std::string>> per;
    for (int i = 0; i < n; i++) {
        BsTest::update();
        // Taking after each update keeps the lines apart by update. Lines still waiting from
        // before the call would land in the first entry, so most tests take() first.
        per.push_back(BsTest::take());
    }
    return per;
}
// Every arc of the searches of these types, with bearings inside and outside.
TEST(BsArcs, EveryArcSetTakesItsBearingsOnly) {
    struct Case {
        const char* name;
        // The arc under test comes straight from the type's own table where it has one, so an edit
        // to a table shows up here.
        BsArc arc;
        // Bearings at or inside the bounds, and bearings outside, for the most part one unit past
        // a bound.
        std::vector<s32> in, out;
    };
    // Bearings wrap at 0x10000, so an arc across the bow accepts both ends of the number range.
    // The first row runs from -0x2aab to 0x2aaa: 0xd555 is -0x2aab and is taken, 0xd554 is one
    // unit further and is not.
    const std::vector<Case> cases = {
        {"0x30 bow", bs30_turret_tbl[0].arc, {0, 0x2aaa, 0xd555, 0xffff}, {0x2aab, 0x8000, 0xd554}},
        {"0x30 side 1", bs30_turret_tbl[1].arc, {0, 0x5555, 0xf800, 0xffff}, {0x5556, 0xf7ff}},
        {"0x30 side 2", bs30_turret_tbl[2].arc, {0, 0x800, 0xaaaa, 0xffff}, {0x801, 0xaaa9}},
        {"0x30 layout 2 side 1", bs30_turret_tbl[3].arc, {0, 0x5555, 0xf800}, {0x5556, 0xf7ff}},
        {"0x30 layout 2 side 2", bs30_turret_tbl[4].arc, {0x800, 0xaaaa}, {0x801, 0xaaa9}},
        {"0x30 launcher 3", bs30_launcher_arc[0], {0x200, 0x1000}, {0x1ff, 0x1001, 0, 0xfe00}},
        {"0x30 launcher 4", bs30_launcher_arc[1], {0xf000, 0xfe00}, {0xefff, 0xfe01, 0, 0x200}},
        {"0x31 gun", bs31_gun_arc, {0, 0x1800, 0xe800, 0xffff}, {0x1801, 0xe7ff}},
        {"0x32 bow gun", bs32_arc[0], {0, 0x1000, 0xf000}, {0x1001, 0xefff}},
        {"0x32 turret 1", bs32_arc[1], {0x3800, 0x8000, 0x8001, 0xc800}, {0x37ff, 0xc801, 0}},
        {"0x32 turret 2", bs32_arc[2], {0, 0x8800, 0xf800}, {0x8801, 0xf7ff}},
        {"0x32 turret 3", bs32_arc[3], {0, 0x800, 0x7800, 0xffff}, {0x801, 0x77ff}},
        {"signed [-0x1800, 0]", bs_signed_arc(-0x1800, 0), {0xe800, 0xffff, 0}, {0x1000, 0xe7ff, 1}},
        {"signed [-0x800, 0x800]", bs_signed_arc(-0x800, 0x800), {0xf800, 0, 0x800}, {0x801, 0xf7ff}},
        {"unsigned [0x200, 0x1000]", bs_signed_arc(0x200, 0x1000), {0x200, 0x1000}, {0x1ff, 0x1001}},
    };
    for (const Case& c : cases) {
        for (s32 b : c.in) EXPECT_TRUE(bs_arc_takes(c.arc, b)) << c.name << " " << std::hex << b;
        for (s32 b : c.out) EXPECT_FALSE(bs_arc_takes(c.arc, b)) << c.name << " " << std::hex << b;
    }
    // The yaw clamp is narrower than the bow's search arc: 0x2800 is a bearing the search accepts
    // (up to 0x2aaa), but the turret turns no further than 0x238e. On the other side 0xdc72 is
    // -0x238e.
    EXPECT_EQ(bs30_yaw0(0x2800), 0x238e);
    EXPECT_EQ(bs30_yaw0(0xc000), 0xdc72);
    EXPECT_EQ(bs30_yaw0(0x1000), 0x1000);
    EXPECT_EQ(bs30_yaw1(0x6000), 0x5555);
    // The clamp does not pick the nearer bound. 0x9000 counts as -0x7000, which is below the range
    // 0 to 0x5555, so it becomes 0 although 0x5555 is closer.
    EXPECT_EQ(bs30_yaw1(0x9000), 0);
    EXPECT_EQ(bs30_yaw2(0x9000), 0xaaaa);
    // The mirror image of the other side: a positive bearing lies above this range and becomes 0,
    // while 0x9000 lies below it and stops at 0xaaaa.
    EXPECT_EQ(bs30_yaw2(0x1000), 0);
}

// The bow turret: the first search at once, the others 300, 600 and 900
// updates in; the aim is taken once, clamped, and fired at where the target stood.
TEST_F(BsTest, BowTurretAimsOnceClampedAndFiresWhereTheTargetStood) {
    PlWork* u = ship(0x30, 0, 968, kShipY, 968);
    PlWork* t = target_at(1, 0x1000, 400.0f);
    update();   // set-up
    const Bs30Work* w = bs_type_work<Bs30Work>(u);
    EXPECT_EQ(w->tur_wait[1], 300);
    EXPECT_EQ(w->tur_wait[2], 600);
    EXPECT_EQ(w->tur_wait[3], 900);
    take();
    update();
    EXPECT_EQ(count("bs turret 0 slot 0 found slot 1"), 1);
    const s32 aim = w->tur_aim[0];
    // The target's place went through float sine and cosine, so the bearing may come back a unit
    // or two off. The checks below therefore use the aim that was read, not 0x1000.
    EXPECT_NEAR(aim, 0x1000, 2);
    t->obj.pos[0] = 2000.0f;   // the target moves on
    const auto per = run(40);
    const std::vector<int> fired = times(per, "bs turret 0 slot 0 fires");
    ASSERT_EQ(fired.size(), 1u);
    // With an aim of 0x1000 this is 0x1000 / 0x80 = 32 updates of turning and a shot in update 34,
    // inside the 40 that are run.
    EXPECT_EQ(fired[0], aim / 0x80 + 2);   // turning at 0x80 an update, the snap, then the shot
    // The node ends exactly on the aim, also when the aim is no multiple of 0x80.
    EXPECT_EQ(node_ang_y(u, 9), aim);
    EXPECT_EQ(matching(per, "bs shot slot 0 Shl03Set"), (std::vector<std::string>{"bs shot slot 0 Shl03Set 0xe",
                                                                                   "bs shot slot 0 Shl03Set 0xf"}));
    // A target beyond the clamp is aimed at the bound.
    SetUp();
    u = ship(0x30, 0, 968, kShipY, 968);
    // 0x2800 lies between the yaw clamp (0x238e) and the edge of the search arc (0x2aaa), so the
    // target is found and yet cannot be aimed at directly.
    target_at(1, 0x2800, 300.0f);
    update(2);
    EXPECT_EQ(bs_type_work<Bs30Work>(u)->tur_aim[0], 0x238e);
}

// Places two targets and checks which one the bow turret's first search reports. The list order
// decides, not the distance; an entry out of range or out of the arc is passed over.
TEST_F(BsTest, SearchesTakeTheEarlierListEntryWithinRangeAndArc) {
    struct Case {
        s32 b1;
        f32 d1;
        s32 b2;
        f32 d2;
        int found;   // slot, 0 none
    };
    // In turn: slot 1 wins at 500 although slot 2 is nearer at 200; slot 1 is too far at 601 and
    // slot 2 is outside the arc; slot 1 is outside the arc, so slot 2 is taken at 550; both are
    // outside, 0x2b00 being just past the bound 0x2aaa.
    for (const Case& c : {Case{0x0800, 500, 0x0400, 200, 1}, Case{0x0800, 601, 0x3000, 200, 0},
                          Case{0x3000, 100, 0xe000, 550, 2}, Case{0x8000, 100, 0x2b00, 100, 0}}) {
        // googletest calls SetUp once for the whole test, so each case calls it again; otherwise
        // finds of the case before would enter the counts.
        SetUp();
        ship(0x30, 0, 968, kShipY, 968);
        target_at(1, c.b1, c.d1);
        target_at(2, c.b2, c.d2);
        update(2);
        // When nothing should be found the slot number is left out, so that a find of either
        // target would match and fail the check.
        const std::string what = c.found ? "bs turret 0 slot 0 found slot " + std::to_string(c.found) : "bs turret 0 slot 0 found";
        EXPECT_EQ(count(what), c.found ? 1 : 0) << c.b1;
    }
}

// Bearing 0xf800 lies in the arc of launcher 4 (0xf000 to 0xfe00) and outside that of launcher 3,
// so one launcher fires.
TEST_F(BsTest, LaunchersFireFourMissilesFiveUpdatesApart) {
    PlWork* u = ship(0x30, 0, 968, kShipY, 968);
    target_at(1, 0xf800, 300.0f);
    update();
    take();
    const auto per = run(30);
    EXPECT_EQ(times(per, "bs30 launcher 4 slot 0 found"), std::vector<int>{1});
    // The first missile leaves in the update after the find. The run goes on to update 30, so a
    // fifth missile at 22 would be seen.
    EXPECT_EQ(times(per, "bs shot slot 0 Shl1dSet"), (std::vector<int>{2, 7, 12, 17}));
    for (const std::string& l : matching(per, "bs30 launcher 4 slot 0 missile row")) {
        // The row is the number after the last space of the line; the test holds it to the range 0
        // to 11 and to no fixed value.
        const int row = std::stoi(l.substr(l.rfind(' ') + 1));
        EXPECT_TRUE(row >= 0 && row <= 11) << l;
    }
    (void)u;
}

// Sets a turret object's vital to 0 and checks what the ship does about it: the turret's part bits
// go, the pointer is cleared and its machine stops, while the other parts stay.
TEST_F(BsTest, DestroyedTurretObjectsTakeTheirPartsAndStopTheirMachine) {
    struct Case {
        s8 scenario;
        int slot;
        u32 removed;
    };
    // The bits depend on the scenario as well as the slot: slot 1 owns bits 10 and 11 in scenario
    // 0, but bits 14 and 15 in scenario 3.
    for (const Case& c : {Case{0, 0, 0x200}, Case{0, 1, 0xc00}, Case{0, 2, 0x3000}, Case{3, 1, 0xc000},
                          Case{3, 2, 0x30000}}) {
        SetUp();
        PlWork* u = ship(0x30, c.scenario, 968, kShipY, 968);
        update(2);
        Bs30Work* w = bs_type_work<Bs30Work>(u);
        ASSERT_NE(w->turret_obj[c.slot], nullptr);
        EXPECT_EQ(w->turret_obj[c.slot]->vital, 200);
        const u32 before = u->part_bits;
        // The parts must be there beforehand, or their absence afterwards would prove nothing.
        EXPECT_EQ(before & c.removed, c.removed);
        w->turret_obj[c.slot]->vital = 0;
        // A running machine counts its wait down, so the same value three updates later shows that
        // it stood still.
        const s16 wait = w->tur_wait[c.slot];
        update(3);
        EXPECT_EQ(u->part_bits, before & ~c.removed) << int(c.scenario) << " " << c.slot;
        EXPECT_EQ(w->turret_obj[c.slot], nullptr);
        EXPECT_EQ(w->tur_wait[c.slot], wait);   // the machine no longer runs
    }
    // A kept object whose record was freed and taken again counts as destroyed.
    PlWork* u = ship(0x30, 0, 968, kShipY, 968);
    update(2);
    Bs30Work* w = bs_type_work<Bs30Work>(u);
    // The pointer and the vital stay as they were; the changed count alone has to tell the ship
    // that the record is no longer its turret.
    w->turret_obj[1]->take_count++;
    update();
    EXPECT_EQ(w->turret_obj[1], nullptr);
    EXPECT_EQ(u->part_bits & 0xc00, 0u);
}

TEST_F(BsTest, LayoutZeroMakesNoTurretsAndRunsNoLaunchers) {
    PlWork* u = ship(0x30, 13, 968, kShipY, 968);
    // The same target makes launcher 4 fire in the launcher test, so silence here comes from the
    // layout and not from a lack of targets.
    target_at(1, 0xf800, 300.0f);
    update(10);
    EXPECT_EQ(bs_work(u)->layout, 0);
    EXPECT_EQ(u->part_bits, bs30_type_tbl[0]);
    EXPECT_EQ(count("Set06Set"), 0);
    EXPECT_EQ(count("launcher"), 0);
}

// Route 7 at 0.8: the nose down by at most 0x400 toward a lower waypoint,
// the bank at most 0x800 in a turn, the yaw rate at most 64.
TEST_F(BsTest, RouteSevenBanksAndPitchesByItsRow) {
    PlWork* u = ship(0x30, 7, 900, 1355, -1375, 0x4000);
    update();
    EXPECT_EQ(u->obj.speed, 0.8f);
    s32 nose = 0, bank_l = 0, bank_r = 0, yaw_rate = 0;
    for (int i = 0; i < 1500; i++) {
        update();
        const s32 ax = u->obj.ang[0], az = u->obj.ang[2];
        // Angles are kept as 0 to 0xffff, and the lower half is nose down. The upper half is nose
        // up and is left out of this maximum.
        if (ax < 0x8000) nose = std::max(nose, ax);
        // The upper half is a bank to the other side; 0x10000 minus the angle gives its size, so
        // 0xf800 counts as 0x800.
        if (az >= 0x8000) bank_l = std::max(bank_l, 0x10000 - az);
        else bank_r = std::max(bank_r, az);
        yaw_rate = std::max(yaw_rate, std::abs(spin_y(u)));
    }
    EXPECT_EQ(nose, 0x400);
    // Reaching the limit on one side is enough, as the route need not turn equally hard both ways.
    EXPECT_EQ(std::max(bank_l, bank_r), 0x800);
    EXPECT_EQ(yaw_rate, 64);
    EXPECT_EQ(u->obj.speed, 0.8f);   // no escape machine outside the campaign
    // The ship must have got past waypoints, or the maxima above would not come from flying the
    // route.
    EXPECT_GE(bs_type_work<Bs30Work>(u)->route.wp_index, 2);
}

// Runs scenario 8 from two places. At the stage centre the ship holds the centre from its set-up
// and moves at 0.15; far outside it comes in at 3.0 and takes the centre over once it has flown
// its start distance.
TEST_F(BsTest, ScenarioEightCruisesThenCarriesTheCentre) {
    StageWork.stage_centre[0] = 968;
    StageWork.stage_centre[2] = 968;
    PlWork* u = ship(0x30, 8, 968, kShipY, 968);
    update();
    EXPECT_FLOAT_EQ(u->obj.speed, 0.15f);
    EXPECT_EQ(Sys->centre_hold, 1);
    SetUp();
    // SetUp comes before this, and the ship's first update after it, because that update measures
    // the start distance from the stage centre.
    StageWork.stage_centre[0] = 968;
    StageWork.stage_centre[2] = 968;
    u = ship(0x30, 8, 300, kShipY, 968, 0x4000);   // outside the area widened by 150
    update();
    EXPECT_FLOAT_EQ(u->obj.speed, 3.0f);
    const Bs30Work* w = bs_type_work<Bs30Work>(u);
    // From x 300 to the centre at x 968.
    EXPECT_FLOAT_EQ(w->start_dist, 668.0f);
    int carried_at = 0;
    // The loop ends at the first update that finds the flag set. If that never happens, carried_at
    // stays 0 and the check below fails.
    for (int i = 1; i <= 300 && !carried_at; i++) {
        update();
        if (w->carry_centre == 1) carried_at = i;
    }
    EXPECT_EQ(carried_at, 223);   // 668 / 3.0, rounded up
    update();
    EXPECT_FLOAT_EQ(Sys->space_centre[0], u->obj.pos[0]);
    EXPECT_FLOAT_EQ(Sys->space_centre[2], u->obj.pos[2]);
}

TEST_F(BsTest, TheStandbyDisplayFiresBeamsAndMissilesOnItsTimers) {
    // The display runs once off and once on a space stage: the beams keep the same times, the
    // missiles start later in space.
    for (int space = 0; space < 2; space++) {
        SetUp();
        Sys->space_stage = s8(space);
        PlWork* u = ship(0x30, -1, 968, kShipY, 968);
        update();
        EXPECT_EQ(bs_work(u)->layout, 3);
        EXPECT_EQ(u->part_bits, bs30_type_tbl[3]);
        EXPECT_EQ(count("Set06Set"), 0);
        // The display waits for step 2, which nothing in this test sets by itself.
        u->obj.step = 2;
        take();
        const auto per = run(400);
        EXPECT_EQ(times(per, "bs30 standby slot 0 beams 0"), (std::vector<int>{1, 92, 183, 274, 365}));
        EXPECT_EQ(times(per, "bs30 standby slot 0 beams 1"), (std::vector<int>{1, 92, 183, 274, 365}));
        if (space) {
            // The spacing of 121 is the same as off space, only the start differs: 241, then 362;
            // the next would be 483, after the run.
            EXPECT_EQ(times(per, "bs30 standby slot 0 missiles 0"), (std::vector<int>{241, 362}));
        } else {
            EXPECT_EQ(times(per, "bs30 standby slot 0 missiles 0"), (std::vector<int>{1, 122, 243, 364}));
            // One line per firing: the row moves on by 2 each time, over the four firings in 400
            // updates.
            EXPECT_EQ(matching(per, "missiles 1 rows"),
                      (std::vector<std::string>{"bs30 standby slot 0 missiles 1 rows 12",
                                                "bs30 standby slot 0 missiles 1 rows 14",
                                                "bs30 standby slot 0 missiles 1 rows 16",
                                                "bs30 standby slot 0 missiles 1 rows 18"}));
        }
    }
}

// ---- type 0x31 ----

TEST_F(BsTest, CraftScenarioSevenStartsWithinItsRoute) {
    // app_mode gives the waypoint this scenario starts at. The route has waypoints 0 to 6, so 7
    // falls back to 0 with a line in the log, and 3 is used as it is.
    PlWork* u = ship(0x31, 7, 850, 380, -1170);
    u->cfg.app_mode = 7;   // a later spawn copies the scenario here too
    update();
    EXPECT_EQ(bs_type_work<Bs31Work>(u)->route.wp_index, 0);
    EXPECT_EQ(count("past the end of a 7-point route"), 1);
    EXPECT_FLOAT_EQ(track_pt(u)[2], -1170.0f);
    SetUp();
    u = ship(0x31, 7, 850, 380, -1170);
    u->cfg.app_mode = 3;
    update();
    EXPECT_EQ(bs_type_work<Bs31Work>(u)->route.wp_index, 3);
}

TEST_F(BsTest, CraftScenarioNineWaitsNineThousandBattleUpdates) {
    campaign();
    PlWork* u = ship(0x31, 9, 727, 190, 1000);
    u->obj.mission_unit = 1;
    Sys->opening = 1;
    // The set-up and 100 more updates, after which the wait is still whole.
    update(101);   // none counted in the opening
    EXPECT_EQ(bs_type_work<Bs31Work>(u)->stop_wait, 9000);
    Sys->opening = 0;
    take();
    // One update short of the full wait, so the craft must still be silent and in place.
    update(8999);
    EXPECT_EQ(count("bs loop start"), 0);
    EXPECT_FLOAT_EQ(u->obj.pos[0], 727.0f);
    update();
    EXPECT_EQ(count("bs loop start slot 0 loop 13"), 1);
    EXPECT_EQ(bs_type_work<Bs31Work>(u)->route.wp_index, 2);
    update();
    EXPECT_FLOAT_EQ(u->obj.speed, 0.0f);      // the escape machine finds it inside
    update();
    EXPECT_FLOAT_EQ(u->obj.speed, 0.0125f);   // then 0.0125 an update
    // 0.0125 an update needs 80 updates to reach 1.0; 200 more also show that the speed stops
    // there.
    update(200);
    EXPECT_FLOAT_EQ(u->obj.speed, 1.0f);
}

// Checks the choice of the target, the chase and the break-up on arrival, then what the craft does
// when no unit qualifies.
TEST_F(BsTest, CraftScenarioTenChasesTheNearestTypeSevenUnit) {
    campaign();
    PlWork* u = ship(0x31, 10, 968, 200, 968);
    target(1, 968, 100, 968 + 3000, 1, 7);
    // The one to be chosen: slot 1 is of the same type but twice as far, and slots 3 and 4 are
    // nearer but ruled out by type and side.
    target(2, 968, 100, 968 + 1500, 1, 7);
    target(3, 968, 100, 968 + 500, 1, 3);   // not type 7
    target(4, 968, 100, 968 + 400, 0, 7);   // own side
    update(2);
    EXPECT_EQ(u->obj.last_attacker, &pl_work(2)->obj);
    // The craft steers for a point 5 above the target, which stands at y 100.
    EXPECT_FLOAT_EQ(track_pt(u)[1], 105.0f);
    u->obj.vital = 5;
    update();
    EXPECT_EQ(u->obj.vital, 1000);   // held while chasing
    // Puts the target almost under the craft, so that the arrival comes at once and not after a
    // flight of 1500.
    pl_work(2)->obj.pos[2] = u->obj.pos[2] + 10.0f;
    pl_work(2)->obj.pos[0] = u->obj.pos[0];
    update(2);
    EXPECT_EQ(u->obj.phase, PHASE_DIE);   // broke up on arrival
    // Without a target the craft flies on along route 5 for good.
    SetUp();
    u = ship(0x31, 10, 968, 200, 968);
    // Right type and side, but 6000 away, which is too far to be chosen and so counts as no
    // target.
    target(1, 968, 100, 968 + 6000, 1, 7);
    update(2);
    EXPECT_EQ(bs_scenario(u), 5);
    EXPECT_EQ(bs_type_work<Bs31Work>(u)->route.wp_index, 2);
    EXPECT_EQ(bs_type_work<Bs31Work>(u)->escape_on, 1);
}

// Routes 0 to 2 branch at random: every move is one of the four the
// waypoint's order row lists, and some waypoint is left for two different
// successors.
TEST_F(BsTest, CraftRoutesBranchAtRandomAlongTheirOrderRows) {
    for (s8 sc : {0, 1, 2}) {
        SetUp();
        PlWork* u = ship(0x31, sc, 968, 250, 968);
        update();
        const BsRouteTbl& r = bs31_routes[sc];
        const Bs31Work* w = bs_type_work<Bs31Work>(u);
        std::vector<std::pair<int, int>> moves;
        // A move is seen as a change of this index between two updates.
        int at = w->route.wp_index;
        // Ends after 40 moves, or after 30000 updates if the craft is slow to collect them; at
        // least 20 are required below.
        for (int i = 0; i < 30000 && moves.size() < 40; i++) {
            update();
            if (w->route.wp_index != at) {
                moves.emplace_back(at, w->route.wp_index);
                at = w->route.wp_index;
            }
        }
        ASSERT_GE(moves.size(), 20u) << "scenario " << int(sc);
        bool branched = false;
        for (const auto& [from, to] : moves) {
            const s8* row = r.order[from];
            EXPECT_TRUE(row[0] == to || row[1] == to || row[2] == to || row[3] == to)
                << "scenario " << int(sc) << " " << from << " -> " << to;
            // Compares each move with every other: two moves from the same waypoint to different
            // ones prove a branch.
            for (const auto& [f2, t2] : moves) branched |= f2 == from && t2 != to;
        }
        EXPECT_TRUE(branched) << "scenario " << int(sc);
    }
}

// Scenario 10 in the campaign breaks up on arrival with the unit it chased
// as the last attacker: the kill line names that unit.
TEST_F(BsTest, CraftScenarioTenCreditsTheChasedUnitOnArrival) {
    campaign();
    PlWork* u = ship(0x31, 10, 968, 200, 968);
    target(2, 968, 100, 968 + 1500, 1, 7);
    update(2);
    pl_work(2)->obj.pos[0] = u->obj.pos[0];
    pl_work(2)->obj.pos[2] = u->obj.pos[2] + 10.0f;
    take();
    update(2);
    EXPECT_EQ(u->obj.phase, PHASE_DIE);
    // The vital that was held at 1000 during the chase is let go on arrival.
    EXPECT_EQ(u->obj.vital, 0);
    EXPECT_EQ(u->obj.last_attacker, &pl_work(2)->obj);
    EXPECT_EQ(count("bs31 slot 0 reached its target"), 1);
}

// The hung missiles still on their pylons explode with the craft (five
// blasts: one was released before).
TEST_F(BsTest, RotorcraftHungMissilesExplodeWithIt) {
    campaign();
    PlWork* u = ship(0x33, 0, 968, 70, 968);
    // One update by hand: the teams, then the ship, then the shell list and list 2, so that the
    // missiles on the ship run after it.
    auto step = [&] {
        WorkTeamSet();
        BattleShipMain(u);
        WorkMove(kShellList);
        WorkMove(2);
    };
    step();
    // The craft's yaw in radians, used to put the target 100 straight ahead wherever the set-up
    // turned it.
    const f32 r = f32(u->obj.ang[1] & 0xffff) * 6.283185307f / 65536.0f;
    target(1, u->obj.pos[0] + 100.0f * std::sin(r), u->obj.pos[1], u->obj.pos[2] + 100.0f * std::cos(r))->obj.targetable = 1;
    step();
    ASSERT_EQ(bs_type_work<Bs33Work>(u)->shot_count, 1);
    pl_work(1)->obj.alive = 0;
    for (int i = 0; i < 5; i++) step();
    EXPECT_EQ(count("Shl0c tube 0 launched"), 1);
    take();
    u->obj.vital = 0;
    step();
    EXPECT_EQ(u->obj.phase, PHASE_DIE);
    // The missiles get two more steps after the ship enters its dying phase, in which to explode.
    step();
    step();
    // Counts shells of number 0x0c that are still at step 0 and in an early phase, which is how a
    // missile on its pylon looks here.
    int hung = 0;
    for (ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next)
        if (w->number == 0x0c && w->step == 0) hung += w->phase < 2;
    EXPECT_EQ(hung, 0);
    EXPECT_EQ(count("blast list 72"), 5);
}

TEST_F(BsTest, CraftGunFiresBurstsOfFivePairs) {
    ship(0x31, 3, 968, 200, 968);
    target_at(1, 0x1000, 300.0f);
    update();
    take();
    const auto per = run(30);
    // The first pair comes in the update after the search, then one every five updates. A sixth
    // would fall in update 27, still within the 30 run.
    EXPECT_EQ(times(per, "bs shot slot 0 Shl02Set2 0x27"), (std::vector<int>{2, 7, 12, 17, 22}));
}

TEST_F(BsTest, CampaignCraftLeavesAtItsFinalWaypoint) {
    campaign();
    // Two are counted alive, so that the drop to 1 at the end shows the craft's leaving was
    // counted once.
    Sys->cpu_alive[0] = 2;
    PlWork* u = ship(0x31, 3, 968, 200, 968);
    update();
    Bs31Work* w = bs_type_work<Bs31Work>(u);
    // Skips the flight: the craft is set on the route's last waypoint, and the loop below moves
    // its track point onto it, so the next update counts as the arrival.
    w->route.wp_index = 6;
    for (int k = 0; k < 3; k++) track_pt(u)[k] = u->obj.pos[k];
    update();
    EXPECT_EQ(u->obj.phase, PHASE_DIE);
    // The dying phase comes first; the record is given up in the updates after it.
    update(2);
    EXPECT_EQ(u->obj.pool, -1);
    EXPECT_EQ(Sys->cpu_alive[0], 1);
}

// ---- type 0x32 ----

TEST_F(BsTest, LandVehicleDrivesWithDustAndStopsAtWaypoints) {
    flat_floor(2.0f);
    PlWork* u = ship(0x32, 1, 1335, 50, 1332);
    update();
    // The vehicle rests 1.25 above the floor at 2.0, whatever height it was placed at.
    EXPECT_FLOAT_EQ(u->obj.pos[1], 3.25f);
    take();
    auto per = run(40);
    // Arrival at waypoint 0 at once: 300 updates of stop with the loop off.
    EXPECT_EQ(times(per, "bs loop stop slot 0 loop 21"), std::vector<int>{1});
    EXPECT_EQ(times(per, "bs32 dust slot 0 group 0"), std::vector<int>{1});
    per = run(300);
    // The count continues from the 40 updates before: 40 + 261 = 301, which is 300 after the stop
    // in update 1.
    EXPECT_EQ(times(per, "bs loop start slot 0 loop 21"), std::vector<int>{261});
    const f32 x = u->obj.pos[0];
    per = run(60);
    EXPECT_LT(u->obj.pos[0], x);
    std::vector<int> dust[4];
    for (int g = 0; g < 4; g++) {
        dust[g] = times(per, "bs32 dust slot 0 group " + std::to_string(g));
        ASSERT_GE(dust[g].size(), 3u);
        // Each group repeats every 17 updates by itself.
        for (size_t k = 1; k < dust[g].size(); k++) EXPECT_EQ(dust[g][k] - dust[g][k - 1], 17);
    }
    // The groups are 4 updates apart. The window may open between two groups, which makes a
    // difference negative; adding 17 before the remainder mends that, so -13 becomes 4.
    for (int g = 1; g < 4; g++) EXPECT_EQ((dust[g][0] - dust[0][0] + 17) % 17, 4 * g);
    // After a result it stops unless a stage-clear scene is chosen.
    Sys->result = 1;
    const f32 z = u->obj.pos[2];
    update(10);
    EXPECT_FLOAT_EQ(u->obj.pos[2], z);
    Sys2->clear_demo = 1;
    update(10);
    EXPECT_NE(u->obj.pos[2], z);
}

TEST_F(BsTest, LandVehicleTurretsPartsAndTheTwoAxisWindow) {
    flat_floor(0.0f);
    PlWork* u = ship(0x32, 0, 968, 10, 968);
    target_at(1, 0x0800, 200.0f);
    update();
    take();
    auto per = run(3);
    EXPECT_EQ(times(per, "bs32 turret 0 slot 0 fires"), std::vector<int>{2});   // the update after the search
    Bs32Work* w = bs_type_work<Bs32Work>(u);
    // The three updates of the run have been counted off the starting waits of 300, 600 and 900.
    for (int i = 1; i < 4; i++) EXPECT_EQ(w->tur_wait[i], 300 * i - 3);
    // Each pair is a turret and the part bits that go with it. The bow gun (0) takes none; turret
    // 2 owns bits 5 and 6 and turret 3 bits 3 and 4, so the masks do not follow the turret order.
    for (const auto& c : {std::pair<int, u32>{0, 0}, {1, 0x6}, {2, 0x60}, {3, 0x18}}) {
        SetUp();
        flat_floor(0.0f);
        u = ship(0x32, 0, 968, 10, 968);
        update(2);
        w = bs_type_work<Bs32Work>(u);
        w->turret_obj[c.first]->vital = 0;
        update();
        EXPECT_EQ(u->part_bits, 0x7fu & ~c.second) << c.first;
    }
    // Turret 2 (yaw 0 to 0x8000): the yaw needs 16 updates, the elevation more;
    // it fires only after both are in.
    SetUp();
    flat_floor(0.0f);
    u = ship(0x32, 0, 968, 10, 968);
    target(1, 968 + 30.0f, 10 - 15.0f + 200.0f, 968 + 200.0f);   // above, ahead and to the right
    update();
    w = bs_type_work<Bs32Work>(u);
    // Its first search would otherwise come hundreds of updates later, after the end of the run.
    w->tur_wait[2] = 0;
    take();
    per = run(120);
    const auto found = times(per, "bs32 turret 2 slot 0 found");
    ASSERT_EQ(found.size(), 1u);
    const auto fired = times(per, "bs32 turret 2 slot 0 fires");
    ASSERT_EQ(fired.size(), 1u);
    // The aim arrays leave out the bow gun, so entry 1 belongs to turret 2, whose yaw is on node 5
    // and elevation on node 6.
    EXPECT_EQ(node_ang_y(u, 5), w->tur_aim[1]);
    EXPECT_EQ(node_ang_x(u, 6), w->elev_aim[1]);
    // Updates each axis needs: yaw at 0x80, rounded up, and elevation at 0x40. Raising the gun
    // runs down from 0x10000, so an aim of 0xf000 would be 0x1000 / 0x40 = 64 updates.
    const s32 yaw_steps = (w->tur_aim[1] + 0x7f) / 0x80, elev_steps = ((0x10000 - w->elev_aim[1]) & 0xffff) / 0x40;
    EXPECT_GT(elev_steps, yaw_steps);
    EXPECT_GT(fired[0] - found[0], yaw_steps + 2);   // not when the yaw alone is in
    EXPECT_GE(fired[0] - found[0], elev_steps);
    // The three updates of slack cover the steps around the turning, such as the shot following
    // the find.
    EXPECT_LE(fired[0] - found[0], elev_steps + 3);
}

// ---- type 0x33 ----

TEST_F(BsTest, RotorcraftSpinsItsRotorsAndReleasesSixMissiles) {
    PlWork* u = ship(0x33, 2, 968, 70, 968);
    update();
    EXPECT_EQ(node_ang_z(u, 3), 0x438e);
    EXPECT_EQ(node_ang_z(u, 7), -0x438e);
    EXPECT_EQ(count("Shl0cSet slot 0"), 1);
    update();
    // One update of turning after the set-up: nodes 1 and 9 turn one way and node 5 the other, by
    // 0x1500 each.
    EXPECT_EQ(node_ang_y(u, 1), 0x10000 - 0x1500);
    EXPECT_EQ(node_ang_y(u, 5), 0x1500);
    EXPECT_EQ(node_ang_y(u, 9), 0x10000 - 0x1500);
    // Held by the stage-clear camera: the rotors stop too.
    u->obj.clear_hold = 1;
    // Running on, node 5 would have reached 6 * 0x1500 = 0x7e00 by now.
    update(5);
    EXPECT_EQ(node_ang_y(u, 5), 0x1500);
    u->obj.clear_hold = 0;
    // A target always ahead: one missile a search, six in all.
    SetUp();
    u = ship(0x33, 0, 968, 70, 968);
    update();
    take();
    std::vector<std::vector<std::string>> per;
    // The releases are 361 updates apart, so a seventh would come at 2167; 2600 updates show that
    // there is none.
    for (int i = 0; i < 2600; i++) {
        const s32 a = u->obj.ang[1] & 0xffff;
        const f32 r = f32(a) * 6.283185307f / 65536.0f;
        // The craft moves and turns, so the target is placed anew before each update, 100 ahead
        // along the present yaw.
        target(1, u->obj.pos[0] + 100.0f * std::sin(r), u->obj.pos[1], u->obj.pos[2] + 100.0f * std::cos(r));
        update();
        per.push_back(take());
    }
    EXPECT_EQ(times(per, "bs33 slot 0 releases missile"), (std::vector<int>{1, 362, 723, 1084, 1445, 1806}));
    const Bs33Work* w = bs_type_work<Bs33Work>(u);
    for (int k = 0; k < 6; k++) EXPECT_EQ(w->missile_armed[k], 1);
    // The wait was set again at the last release and then left alone, so it still holds its full
    // value.
    EXPECT_EQ(w->tur_wait, 360);   // no count-down after the sixth
}

}  // namespace
