// The small enemies: carriers and riders, turret vehicles, aircraft, the
// death, leave and erase paths and their counts.
#include <cstring>
#include <string>
#include <vector>

#include "engine/trace.h"
#include "opponents/em_control.h"
#include "opponents/enemy_model_tbl.h"
#include "opponents/zako.h"
#include "platform/memory.h"
#include "tests/opponents/pilot/opponents_fixture.h"

namespace {

std::vector<std::string> g_lines;
void sink(TraceKind, const char* text) { g_lines.push_back(text); }
s32 count(const char* prefix) {
    s32 n = 0;
    for (const std::string& l : g_lines) n += l.rfind(prefix, 0) == 0;
    return n;
}

class Zako : public OpponentsTest {
protected:
    void SetUp() override {
        OpponentsTest::SetUp();
        enemy_model_tbl_reset();
        g_lines.clear();
        kx_trace_sink = sink;
    }
    void TearDown() override { kx_trace_sink = nullptr; }
    // A small enemy as the spawner leaves it.
    ObjWork* spawn(s32 type, s32 variant, s32 param, s32 team, f32 x, f32 y, f32 z, s32 yaw) {
        ObjWork* w = PulWork(1, 0, 1);
        w->alive = 1;
        w->kind = OBJ_ENEMY;
        w->number = u8(type);
        w->type = u8(variant);
        w->param[0] = u8(param);
        w->pos[0] = x;
        w->pos[1] = y;
        w->pos[2] = z;
        w->pos[3] = 1.0f;
        w->ang[1] = yaw;
        w->team = u8(team);
        w->vital_max = w->vital = w->vital_shown = EmVitalTbl[type];
        w->search_class = EmMaTypeTbl[type];
        w->root = w;
        w->move = entry_adrs_tbl[type];
        Sys->zako_alive[team]++;
        return w;
    }
    static void update() {
        WorkTeamSet();
        WorkMove(0);
    }
    ObjWork* rider_of(ObjWork* carrier) { return carrier->master; }
};

TEST_F(Zako, CarrierStopsToAimAndItsRiderFires) {
    Sys->stage_no = 1;
    PlWork* m = mech(0, 0, 968, 1040);   // 72 ahead of the carrier
    ObjWork* c = spawn(0, 1, 0, 1, 968, 0, 968, 0);
    update();                            // init: the rider is taken and carried
    ObjWork* r = rider_of(c);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->number, 1);
    EXPECT_EQ(Sys->zako_alive[1], 2);
    (void)m;
    s32 stopped = 0;
    for (s32 k = 0; k < 400 && count("Shl03Set type 1 row 57") == 0; k++) {
        update();
        if (c->step2 == 5 && c->speed == 0.0f) stopped++;
    }
    EXPECT_GT(stopped, 0);
    EXPECT_EQ(count("Shl03Set type 1 row 57"), 1);
    EXPECT_EQ(count("Shl02Set"), 0);   // with a rider the carrier does not fire itself
}

TEST_F(Zako, DestroyedCarrierFreesItsRiderWhichTakesOffAndHunts) {
    mech(0, 0, 968, 1300);
    ObjWork* c = spawn(0, 1, 0, 1, 968, 0, 968, 0);
    update();
    ObjWork* r = rider_of(c);
    ASSERT_NE(r, nullptr);
    c->vital = 0;
    update();
    EXPECT_EQ(c->phase, PHASE_DIE);
    EXPECT_EQ(count("PlBombSetPS2"), 1);   // the small enemy's explosion
    EXPECT_EQ(count("BreakPartsSet"), 8);
    EXPECT_EQ(family_of<s8>(r)[0], 0);   // no longer carried
    update();                            // die -> erase
    update();                            // erase: the count falls
    EXPECT_EQ(Sys->zako_alive[1], 1);
    const f32 y0 = r->pos[1];
    for (s32 k = 0; k < 200; k++) update();
    EXPECT_GT(r->pos[1], y0);            // took off
    EXPECT_GE(r->step, 3);               // and hunts the mech
    EXPECT_EQ(r->hit_off, 0);
}

TEST_F(Zako, AircraftFliesItsTurnPlanAndKeepsItsBand) {
    ObjWork* a = spawn(2, 1, 0x10, 1, 968, 70, 600, 0);
    update();
    EXPECT_NEAR(a->vec2[2], 594.0f, 0.1f);   // straight distance of row 0
    s32 turned_at = -1;
    for (s32 k = 0; k < 600 && turned_at < 0; k++) {
        update();
        if (a->step != 0) turned_at = k;
    }
    EXPECT_GT(turned_at, 280);             // 594 at up to 1.8 a frame
    for (s32 k = 0; k < 400 && a->phase == PHASE_MAIN && a->step != 4; k++) update();
    // Turned toward decreasing yaw until within 512 of the plan, then levelled
    // out, the yaw rate falling by 16 a frame.
    EXPECT_EQ(a->step, 4);
    EXPECT_LE(s16(a->ang[1]), -24832 + 512);
    EXPECT_GE(s16(a->ang[1]), -24832 - 8704);
}

TEST_F(Zako, AircraftVolleyIsFourShots) {
    mech(0, 0, 968, 700);
    ObjWork* a = spawn(2, 0, 0, 1, 968, 10, 600, 0);
    for (s32 k = 0; k < 30; k++) update();
    EXPECT_EQ(count("Shl02Set type 2 row 114"), 2);
    EXPECT_EQ(count("Shl02Set type 2 row 115"), 2);
    (void)a;
}

TEST_F(Zako, LeavingTheFieldRemovesWithoutExplosionAndCountsFall) {
    ObjWork* a = spawn(5, 0, 0, 0, 30, 70, 968, 0xc000);   // flying out over the left edge
    for (s32 k = 0; k < 40 && a->phase <= PHASE_MAIN; k++) update();
    update();
    update();
    EXPECT_EQ(count("ZakoBomSet"), 0);
    EXPECT_EQ(a->alive, 0);
    EXPECT_EQ(Sys->zako_alive[0], 0);
    // The erase never takes a count below 0.
    ObjWork* b = spawn(14, 0, 0, 0, 968, 0, 968, 0);
    Sys->zako_alive[0] = 0;
    b->phase = PHASE_ERASE;
    update();
    EXPECT_EQ(Sys->zako_alive[0], 0);
}

TEST_F(Zako, TurretVehicleKeepsDrivingWhileItsTurretFires) {
    mech(0, 1, 900, 940);   // on the vehicle's way to its waypoint
    ObjWork* v = spawn(3, 0, 6, 0, 968, 0, 968, 0);
    s32 moving_shots = 0;
    for (s32 k = 0; k < 400; k++) {
        const s32 before = count("Shl03Set61");
        update();

        if (count("Shl03Set61") > before && v->speed > 0.0f) moving_shots++;
    }
    EXPECT_GT(moving_shots, 0);
    EXPECT_GT(count("Shl03Set61 type 3 row 58"), 0);
    EXPECT_EQ(count("Shl03Set61 type 3 row 58"), count("Shl03Set61 type 3 row 59"));
}

}  // namespace
