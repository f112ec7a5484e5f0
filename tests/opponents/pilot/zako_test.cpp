// The small enemies: carriers and riders, turret vehicles, aircraft, the
// death, leave and erase paths and their counts.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/one_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_ai.h"
#include "opponents/em_control.h"
#include "opponents/em_kx_set1st.h"
#include "opponents/enemy_model_tbl.h"
#include "opponents/zako.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "tools/lib/floor_write.h"
#include "world/floor.h"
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
    EXPECT_EQ(r->vital, EmVitalTbl[1]);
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

// In the campaign a carrier's rider takes its vital from the campaign's table.
TEST_F(Zako, CampaignRiderTakesTheCampaignVital) {
    Sys2->game_kind = 2;
    ObjWork* c = spawn(0, 1, 0, 1, 968, 0, 968, 0);
    update();
    ASSERT_NE(rider_of(c), nullptr);
    EXPECT_EQ(rider_of(c)->vital, EmVitalTbl1[1]);
    EXPECT_EQ(rider_of(c)->vital_max, EmVitalTbl1[1]);
    EXPECT_NE(EmVitalTbl1[1], EmVitalTbl[1]);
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

// A volley's shot timer is reloaded with 3 (type 12: 8) in the frame that
// fires and counts down in every other frame, so the shots lie 4 (9) frames
// apart.
TEST_F(Zako, AircraftVolleyShotsLieFourOrNineFramesApart) {
    struct Case {
        s32 type;
        const char* shot;
        std::vector<s32> gaps;
    };
    for (const Case& c : {Case{2, "Shl02Set type 2 ", {4, 4, 4}}, Case{12, "Shl02Set type 12 row 122", {9}}}) {
        SetUp();
        mech(0, 0, 968, 700);
        spawn(c.type, 0, 0, 1, 968, 10, 600, 0);
        std::vector<s32> at;
        for (s32 k = 0; k < 60; k++) {
            const s32 before = count(c.shot);
            update();
            if (count(c.shot) > before) at.push_back(k);
        }
        ASSERT_EQ(at.size(), c.gaps.size() + 1) << c.type;
        for (std::size_t i = 0; i < c.gaps.size(); i++) EXPECT_EQ(at[i + 1] - at[i], c.gaps[i]) << c.type << " shot " << i;
    }
}

// A freed rider wobbles through its take-off and search, pitch and roll
// swinging by 8 to 15 an update and turning back at about 512 either way;
// hunting, it rolls into a turn by 256 an update up to 0x2000.
TEST_F(Zako, FreedRiderWobblesThenRollsIntoItsTurns) {
    mech(0, 0, 1400, 968);   // well to the rider's right: a turn
    ObjWork* r = spawn(1, 0, 0, 1, 968, 20, 968, 0);
    update();
    std::vector<s32> pitch, roll;
    for (s32 k = 0; k < 150 && r->step <= 2; k++) {
        update();
        pitch.push_back(s16(r->ang[0]));
        roll.push_back(s16(r->ang[2]));
    }
    ASSERT_EQ(pitch.size(), 150u);   // 60 updates of take-off, then the search
    for (const std::vector<s32>* a : {&pitch, &roll}) {
        s32 turns = 0;
        for (std::size_t k = 1; k < a->size(); k++) {
            const s32 d = (*a)[k] - (*a)[k - 1];
            EXPECT_GE(std::abs(d), 8) << k;
            EXPECT_LE(std::abs(d), 15) << k;
            EXPECT_LE(std::abs((*a)[k]), 512 + 15) << k;
            if (k >= 2 && (d > 0) != ((*a)[k - 1] - (*a)[k - 2] > 0)) turns++;
        }
        EXPECT_GE(turns, 1);
    }
    // Hunting: the bank never moves by more than 256 an update and reaches 0x2000.
    s32 prev = s16(r->ang[2]), widest = 0;
    for (s32 k = 0; k < 400; k++) {
        update();
        const s32 b = s16(r->ang[2]);
        if (r->step == 3) {
            EXPECT_LE(std::abs(b - prev), 256) << k;
            widest = std::max(widest, std::abs(b));
        }
        prev = b;
    }
    EXPECT_EQ(widest, 0x2000);
}

// Side R's mission 35 keeps its hunting riders 62 to 72 above the floor,
// every other mission 30 to 50 (stage 0's floor of the test disc).
TEST_F(Zako, RiderHeightBandOfSideRsMission35) {
    for (const bool m35 : {false, true}) {
        SetUp();
        std::memset(ee_ptr(kStageFloorArea), 0, 0x80000);
        const std::vector<u8> floor = kxtools::stage_floor(0);
        std::memcpy(ee_ptr(kStageFloorArea), floor.data(), floor.size());
        StageHitInit(kStageFloorArea);
        Sys2->game_kind = 2;
        OneWork.faction = 0;
        OneWork.mission_no = s16(m35 ? 35 : 36);
        mech(0, 0, 968, 1100);
        ObjWork* r = spawn(1, 0, 0, 1, 968, 20, 968, 0);
        update();
        f32 lo = 1e9f, hi = -1e9f;
        for (s32 k = 0; k < 900 && r->phase == PHASE_MAIN; k++) {
            update();
            if (k < 600 || r->step != 3) continue;
            const f32 d = r->pos[1] - EmFloorGet(r, 20.0f);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        ASSERT_EQ(r->phase, PHASE_MAIN) << m35;
        if (m35) {
            EXPECT_GT(lo, 55.0f);
            EXPECT_LT(hi, 80.0f);
        } else {
            EXPECT_GT(lo, 20.0f);
            EXPECT_LT(hi, 58.0f);
        }
        OneWork.mission_no = 0;
    }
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
