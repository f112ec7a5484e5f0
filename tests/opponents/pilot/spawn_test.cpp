// Spawn control: the small-enemy and CPU-unit lists of the arcade stages, the
// play demo's lists, the appearance register.
#include <vector>

#include "battle/game_setup.h"
#include "opponents/em_control.h"
#include "opponents/enemy_model_tbl.h"
#include "opponents/zako.h"
#include "platform/memory.h"
#include "tests/opponents/pilot/opponents_fixture.h"
#include "unit/pl_appear.h"

namespace {

class Spawn : public OpponentsTest {
protected:
    void SetUp() override {
        OpponentsTest::SetUp();
        enemy_model_tbl_reset();
        for (s32 t = 0; t < kEnemyKinds; t++) loaded(t, true);
        for (auto& side : Sys->cpu_slot)
            for (auto& e : side) e[0] = e[1] = -1;
        Sys->side_cpu_units[0] = Sys->side_cpu_units[1] = 0;
        Sys->side_humans[0] = 1;
        Sys->side_humans[1] = 0;
        Sys->gauge[0].gauge_now = Sys->gauge[1].gauge_now = 1000;
        // The human of slot 0.
        mech(0, 0, 968, 668);
    }
    // Marks a type's model as loaded (a model list of empty sub-lists).
    static void loaded(s32 type, bool yes) {
        MdlTblEntry& e = EnemyModelTbl()[type];
        e.list = yes ? ee_addr(&e._10[0]) : 0;
    }
    static std::vector<ObjWork*> enemies(s32 type) {
        std::vector<ObjWork*> v;
        for (ObjWork* w = WorkMoveHead[0]; w; w = w->next)
            if (w->kind == OBJ_ENEMY && w->number == type && w->phase < PHASE_DIE) v.push_back(w);
        return v;
    }
};

TEST_F(Spawn, StageZeroVehiclesAtSetUpAndTheAircraftOnUpdate1201) {
    EmControlInit();
    const std::vector<ObjWork*> v = enemies(3);
    ASSERT_EQ(v.size(), 3u);
    const f32 xs[3] = {1120, 788, 534};
    for (s32 i = 0; i < 3; i++) {
        EXPECT_FLOAT_EQ(v[std::size_t(i)]->pos[0], xs[i]);
        EXPECT_FLOAT_EQ(v[std::size_t(i)]->pos[2], 840.0f);
        EXPECT_EQ(v[std::size_t(i)]->ang[1], 0x4000);
        EXPECT_EQ(v[std::size_t(i)]->param[0], 6 - 2 * i);
        EXPECT_EQ(v[std::size_t(i)]->vital, 10);
        EXPECT_EQ(v[std::size_t(i)]->search_class, 11);
    }
    EXPECT_EQ(Sys->zako_alive[0], 3);
    for (s32 k = 1; k <= 1200; k++) EnemySetMove();
    EXPECT_TRUE(enemies(5).empty());
    EnemySetMove();   // update 1201
    const std::vector<ObjWork*> a = enemies(5);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_FLOAT_EQ(a[0]->pos[0], 45.0f);
    EXPECT_FLOAT_EQ(a[0]->pos[1], 500.0f);
    EXPECT_FLOAT_EQ(a[0]->pos[2], 968.0f);
    EXPECT_EQ(Sys->zako_alive[0], 4);
}

TEST_F(Spawn, RowsRefusedByCapsOrWithoutModelAreLost) {
    loaded(5, false);
    EmControlInit();
    for (s32 k = 1; k <= 1201; k++) EnemySetMove();
    EXPECT_TRUE(enemies(5).empty());   // the aircraft's type was not loaded: dropped
    EXPECT_EQ(EmSetPtr[0], 4);         // and its row passed
    // Row 4, a vehicle capped at three on the side, is refused and lost.
    while (EmSetPtr[0] == 4) EnemySetMove();
    EXPECT_EQ(enemies(3).size(), 3u);
    EXPECT_EQ(EmSetPtr[0], 5);
    EXPECT_GT(EmSetTimer[0], 0);
}

TEST_F(Spawn, CpuUnitsKeepTheirCapsAndWaitingRowsHoldTheSide) {
    Sys->cpu_slot[1][0][0] = 4;
    Sys->cpu_slot[1][0][1] = 0;
    Sys->side_cpu_units[1] = 1;
    EmControlInit();
    EXPECT_EQ(Sys->cpu_alive[1], 1);
    PlWork* cpu = nullptr;
    for (s32 i = 1; i < kPlayerWorkCount; i++)
        if (pl_work(i)->obj.alive) cpu = pl_work(i);
    ASSERT_NE(cpu, nullptr);
    EXPECT_EQ(cpu->cfg.unit_type, 4);
    EXPECT_EQ(cpu->obj.target_mark, 0);   // a counted unit is no target
    EXPECT_EQ(cpu->obj.count_class, 0);
    EXPECT_EQ(cpu->cfg.cpu_pilot, 1);
    EXPECT_EQ(cpu->obj.team, 1);
    EXPECT_EQ(cpu->app_kind, 15);
    EXPECT_EQ(cpu->pad_off, 1);
    // The ally of no one: the other side's level.
    EXPECT_EQ(cpu->em.level_offset, NandoWork.side_level[0]);
    const s8 held = EmKxSetPtr[1];
    for (s32 k = 0; k < 3000; k++) {
        EmKxSetMove();
        ASSERT_LE(Sys->cpu_alive[1], 1);
    }
    EXPECT_EQ(EmKxSetPtr[1], held);   // the waiting row holds its side
    // The unit falls: a drop-in follows after its delay.
    cpu->obj.alive = 0;
    Sys->cpu_alive[1]--;
    s32 k = 0;
    while (Sys->cpu_alive[1] == 0 && k < 3000) {
        EmKxSetMove();
        k++;
    }
    EXPECT_EQ(Sys->cpu_alive[1], 1);
    EXPECT_GT(k, 60);
    EXPECT_EQ(cpu->app_kind, 3);
}

// Stage 3's special unit (a Brontar of type 0x21, entry 2): uncounted, so its
// erase gives no CPU place back, and marked as the battle's target unit.
TEST_F(Spawn, TheStagesSpecialUnitIsUncountedAndMarked) {
    // Stage 3's target table gives side 1 the Brontar 0x27 or the battleship
    // 0x37 and side 0 the battleships 0x31 and 0x33; each stands in place from
    // the start, and the rows naming the types not chosen are dropped.
    struct Case {
        s32 side;
        s8 type;
        u8 kind;
        f32 z;
    };
    const Case cases[] = {{1, 0x27, OBJ_BRONTAR, 1268.0f}, {1, 0x37, OBJ_BATTLESHIP, 1268.0f},
                          {0, 0x31, OBJ_BATTLESHIP, 668.0f}, {0, 0x33, OBJ_BATTLESHIP, 668.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        for (s32 i = 1; i < kPlayerWorkCount; i++) pl_work(i)->obj.alive = 0;
        for (auto& side : Sys->cpu_slot)
            for (auto& e : side) e[0] = e[1] = -1;
        Sys->stage_no = 3;
        Sys->cpu_slot[c.side][2][0] = c.type;
        Sys->cpu_slot[c.side][2][1] = 0;
        Sys->side_cpu_units[0] = Sys->side_cpu_units[1] = 0;
        Sys->side_cpu_units[c.side] = 3;
        EmControlInit();
        std::vector<PlWork*> placed;
        for (s32 i = 1; i < kPlayerWorkCount; i++)
            if (pl_work(i)->obj.alive) placed.push_back(pl_work(i));
        ASSERT_EQ(placed.size(), 1u);
        const PlWork* special = placed[0];
        EXPECT_EQ(special->cfg.unit_type, u8(c.type));
        EXPECT_EQ(special->obj.kind, c.kind);
        EXPECT_EQ(special->obj.team, c.side);
        EXPECT_EQ(special->obj.pos[0], 968.0f);
        EXPECT_EQ(special->obj.pos[2], c.z);
        EXPECT_EQ(special->obj.uncounted, 1);
        EXPECT_EQ(special->obj.count_class, 1);
        EXPECT_EQ(special->obj.mission_unit, 1);
        EXPECT_EQ(special->obj.target_mark, 1);
        EXPECT_EQ(Sys->cpu_alive[c.side], 0);
    }
}

// Every stage that brings a special unit has a start row for each type its
// target table can choose, in the list of the side the table gives it, and
// no special row naming a type the table never chooses.
TEST_F(Spawn, EverySpecialUnitTheTargetTableChoosesHasAStartRow) {
    for (s32 stage = 0; stage < kSpawnStages; stage++) {
        bool any = false;
        for (s32 side = 0; side < 2; side++)
            for (const EmKxSetRow* r = EmKxSetTable[stage][side]; r->delay >= 0; r++)
                any |= r->unit_select >= 0x80;
        if (!any) continue;
        SCOPED_TRACE(stage);
        for (s32 side = 0; side < 2; side++) {
            bool start = true;
            for (const EmKxSetRow* r = EmKxSetTable[stage][side]; r->delay >= 0; r++) {
                if (r->delay != 0 || r->app_mode != 15) start = false;
                if (r->unit_select < 0x80) continue;
                EXPECT_TRUE(start) << "special row 0x" << std::hex << r->unit_select << " behind drop-in rows";
                bool chosen = false;
                for (const auto& pair : StTarTypeTbl[stage])
                    chosen |= (pair[1] & 1) == side && u32(0x80 + pair[0]) == r->unit_select;
                EXPECT_TRUE(chosen) << "side " << side << " row 0x" << std::hex << r->unit_select;
            }
        }
        for (const auto& pair : StTarTypeTbl[stage]) {
            bool found = false;
            for (const EmKxSetRow* r = EmKxSetTable[stage][pair[1] & 1]; r->delay >= 0; r++)
                found |= r->unit_select == u32(0x80 + pair[0]);
            EXPECT_TRUE(found) << "type 0x" << std::hex << s32(pair[0]);
        }
    }
}

TEST_F(Spawn, AllyOfALoneHumanIsHandicappedByItsType) {
    Sys->cpu_slot[0][0][0] = 0;
    Sys->cpu_slot[0][0][1] = 0;
    Sys->side_cpu_units[0] = 1;
    NandoWork.side_level[0] = 20;
    EmControlInit();
    PlWork* ally = nullptr;
    for (s32 i = 1; i < kPlayerWorkCount; i++)
        if (pl_work(i)->obj.alive && pl_work(i)->obj.team == 0) ally = pl_work(i);
    ASSERT_NE(ally, nullptr);
    EXPECT_EQ(ally->cfg.unit_level, 20);
    EXPECT_EQ(ally->em.level_offset, 20 - 9);
}

TEST_F(Spawn, AppearanceRegisterListsTheStartRows) {
    Sys->cpu_slot[1][0][0] = 4;
    Sys->cpu_slot[1][0][1] = 0;
    Sys->side_cpu_units[1] = 1;
    for (AppDemoEntry& e : AppDemoWork) e = AppDemoEntry{};
    for (s8& c : Sys->app_count) c = 0;
    EmKxAppSet();
    EXPECT_EQ(AppDemoWork[0].present, 1);
    EXPECT_EQ(AppDemoWork[0].unit_type, 4);
    EXPECT_EQ(AppDemoWork[0].side, 1);
    EXPECT_EQ(AppDemoWork[0].cpu, 1);
    EXPECT_EQ(AppDemoWork[1].present, 0);   // the second start row needs a second place
    // Nothing is placed by it.
    for (s32 i = 1; i < kPlayerWorkCount; i++) EXPECT_EQ(pl_work(i)->obj.alive, 0);
}

TEST_F(Spawn, PlayDemoKeepsTwoASideAndCyclesRowsTwoToFive) {
    pl_work(0)->obj.alive = 0;
    Sys->play_demo = 1;
    Sys->play_demo_no = 0;
    for (s32 i = 0; i < 6; i++) {
        Sys->load_type[i] = s8(i);
        Sys->load_var[i] = 0;
    }
    PdEmControlInit();
    EXPECT_EQ(Sys->cpu_alive[0], 2);
    EXPECT_EQ(Sys->cpu_alive[1], 2);
    EXPECT_EQ(EmKxSetPtr[0], 2);
    for (s32 k = 0; k < 600; k++) pd_kx_set_move();
    EXPECT_EQ(Sys->cpu_alive[0], 2);   // full: row 2 waits
    EXPECT_EQ(EmKxSetPtr[0], 2);
    std::vector<s32> rows;
    for (s32 round = 0; round < 6; round++) {
        // One unit of side 0 is freed; the next row refills it.
        for (s32 i = 0; i < 4; i++)
            if (pl_work(i)->obj.alive && pl_work(i)->obj.team == 0) {
                pl_work(i)->obj.alive = 0;
                break;
            }
        Sys->cpu_alive[0]--;
        for (s32 k = 0; k < 200 && Sys->cpu_alive[0] < 2; k++) pd_kx_set_move();
        EXPECT_EQ(Sys->cpu_alive[0], 2);
        rows.push_back(EmKxSetPtr[0] - 1);   // the row that refilled it
    }
    EXPECT_EQ(rows, (std::vector<s32>{2, 3, 4, 5, 2, 3}));
}

TEST_F(Spawn, VehicleWaypointPastTheRouteStartsAtZero) {
    EmControlInit();
    ObjWork* v = enemies(3)[0];
    v->param[0] = 200;   // far past the 32 points of its route
    v->phase = PHASE_INIT;
    v->step = v->step2 = 0;
    v->move(v);
    EXPECT_EQ(zako_waypoint_index(v), 0);
    // Variant 0 has no wrap rule: the end of the route goes back to 0.
    v->param[0] = 31;
    v->phase = PHASE_INIT;
    v->step = v->step2 = 0;
    v->move(v);
    const EmRoute& r = em03_t_p_type_tbl[0];
    v->pos[0] = r.points[31][0];
    v->pos[2] = r.points[31][2];
    v->step2 = 2;
    v->move(v);
    EXPECT_EQ(zako_waypoint_index(v), 0);
}

}  // namespace
