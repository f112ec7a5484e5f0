// The campaign's mission set-up and event lists on their own: the sortie's
// two units, the load list and speakers, the row kinds and their caps,
// windows, loops and barriers, the start positions, vital presets and radio
// lines, with the faults they guard against.
#include <cstring>
#include <string>
#include <vector>

#include "battle/cock_work.h"
#include "battle/one_kx.h"
#include "battle/one_work.h"
#include "battle/stage_work.h"
#include "engine/trace.h"
#include "opponents/em_kx_set1st.h"
#include "opponents/enemy_model_tbl.h"
#include "platform/memory.h"
#include "tests/frontend/campaign/missions/campaign_sortie.h"
#include "tests/opponents/pilot/opponents_fixture.h"
#include "unit/pl_init.h"
#include "heavy/brontar/ma_tbl.h"

namespace {

std::vector<std::string> lines;
void sink(TraceKind, const char* text) { lines.push_back(text); }
bool traced(const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

KxDataRec entry(s8 type, s8 grade, bool player, s16 vital_max = 500, s16 vital = 500) {
    return campaign_test::unit_entry(type, grade, vital_max, vital, player);
}

constexpr EmKx1stRow row(s16 delay, s8 kind, u8 count_cap = 10, u8 extra_cap = 100, s16 until = 999) {
    return {delay, 0, until, count_cap, extra_cap, 0, 0, kind, 0, 0, 0, 0, 0, {0, 0, 0, 0}};
}
constexpr EmKx1stRow kEndRow = row(-1, 0);

class Placement : public OpponentsTest {
protected:
    void SetUp() override {
        OpponentsTest::SetUp();
        std::memset(static_cast<void*>(&OneWork), 0, sizeof OneWork);
        Sys2->game_kind = 2;
        Sys2->local_slot = 0;
        Sys->stage_kind = 0;
        StageWork.stage_centre[0] = StageWork.stage_centre[2] = 968.0f;
        enemy_model_tbl_reset();
        for (s32 t = 0; t < kEnemyKinds; t++) EnemyModelTbl()[t].list = ee_addr(&EnemyModelTbl()[t]._10[0]);
        lines.clear();
        kx_trace_sink = sink;
    }
    void TearDown() override { kx_trace_sink = nullptr; }
    // Faction 0's mission m with the given sortie list.
    static void sortie(s32 m, std::vector<KxDataRec> units) {
        OneWork.faction = 0;
        OneWork.mission_no = s16(m);
        for (std::size_t i = 0; i < units.size(); i++) OneWork.unit_list[i] = units[i];
        OneWork.unit_list[units.size()].type = 41;
        OneWork.unit_count = s8(units.size());
        EmKxSet1stInit();
    }
    // Arms list k alone and the others ended; a load list of one unit type.
    static void lists(s32 k, const EmKx1stRow* rows) {
        for (s32 i = 0; i < 4; i++) em_set1st_list_set(i, i == k ? rows : &kEndRow);
        for (s32 i = 0; i < 6; i++) Sys->load_type[i] = Sys->load_var[i] = Sys->load_side[i] = -1;
    }
    static void load(s32 type, s32 variant, s32 side) {
        for (s32 i = 0; i < 6; i++)
            if (Sys->load_type[i] == -1) {
                Sys->load_type[i] = s8(type);
                Sys->load_var[i] = s8(variant);
                Sys->load_side[i] = s8(side);
                return;
            }
    }
    static s32 row_of(s32 k, const EmKx1stRow* rows) { return s32(EmKxSet1stPtr[k] - rows); }
};

// ---- the sortie's two units ----------------------------------------------------------------------

TEST_F(Placement, PlayerTakesTheLocalSlotPartnerTheOtherOnItsGradesLevel) {
    struct Case {
        s8 local;
        s8 partner_type, grade;
    };
    // Both pads joined: the player still takes the local slot. The partner's
    // level is 16 + 2 x grade for any type, Brontar 0x21 too.
    for (const Case c : {Case{0, 0x00, 0}, Case{1, 0x02, 4}, Case{0, 0x21, 2}, Case{1, 0x21, 3}}) {
        SetUp();
        Sys->entry_mask = 3;
        Sys2->local_slot = c.local;
        sortie(10, {entry(0x02, 1, true), entry(c.partner_type, c.grade, false, 480, 240)});
        const PlWork* p = pl_work(c.local);
        const PlWork* q = pl_work(c.local ^ 1);
        EXPECT_EQ(p->obj.alive, 1);
        EXPECT_EQ(p->cfg.cpu_pilot, 0);
        EXPECT_EQ(p->cfg.unit_type, 0x02);
        EXPECT_EQ(p->cfg.partner, 0);
        EXPECT_EQ(Sys2->pl_side[c.local], 0);
        EXPECT_EQ(Sys2->pl_unit[2 * c.local], 0x02);
        EXPECT_EQ(q->obj.alive, 1);
        EXPECT_EQ(q->cfg.cpu_pilot, 1);
        EXPECT_EQ(q->cfg.partner, 1);
        EXPECT_EQ(q->cfg.unit_type, u8(c.partner_type));
        EXPECT_EQ(q->em.level_offset, 16 + 2 * c.grade) << int(c.partner_type);
        EXPECT_EQ(q->obj.vital, 240);   // a damaged partner starts damaged
        EXPECT_EQ(q->cfg.speaker, -1);
        EXPECT_EQ(q->cfg.unit_level, 8);
        EXPECT_EQ(Sys->cpu_alive[0], 1);
    }
}

TEST_F(Placement, CardUnitsThatCannotSortieAreDisabledSkippedAndLogged) {
    // A type outside the tables, a full vital of 0 and a grade past the vital
    // columns: none is placed; the next flagged unit is.
    sortie(10, {entry(60, 0, true), entry(0x02, 0, true, 0, 0), entry(0x03, 7, true), entry(0x04, 1, true),
                entry(0x02, 0, false)});
    EXPECT_EQ(OneWork.unit_list[0].disabled, 1);
    EXPECT_EQ(OneWork.unit_list[1].disabled, 1);
    EXPECT_EQ(OneWork.unit_list[2].disabled, 1);
    EXPECT_EQ(OneWork.unit_list[3].disabled, 0);
    EXPECT_EQ(pl_work(0)->cfg.unit_type, 0x04);
    EXPECT_EQ(pl_work(1)->cfg.unit_type, 0x02);
    for (s32 i = 0; i < 6; i++) EXPECT_NE(Sys->load_type[i], 60);
}

TEST_F(Placement, TheMissionsOwnUnitsReplaceThePicksAndNoPickPlacesNothing) {
    OneWork.local_unit[0] = entry(0x05, 2, true, 400, 400);
    sortie(10, {entry(0x02, 0, false)});
    EXPECT_EQ(pl_work(0)->cfg.unit_type, 0x05);
    EXPECT_EQ(pl_work(1)->cfg.unit_type, 0x02);
    // An inventory without flagged units leaves both records empty.
    SetUp();
    KxDataRec none = entry(0x02, 0, true);
    none.pilot_sel = 0;
    sortie(10, {none});
    EXPECT_EQ(pl_work(0)->obj.alive, 0);
    EXPECT_EQ(pl_work(1)->obj.alive, 0);
    EXPECT_EQ(Sys->cpu_alive[0], 0);
}

TEST_F(Placement, MissionSetUpArmsListsLoadsSpeakersLocksAndClock) {
    sortie(10, {entry(0x02, 1, true), entry(0x00, 2, false)});
    const MisnConvRec& m = MisnConvTblR[10];
    EXPECT_EQ(Sys->stage_no, 0);
    // Won on the enemy gauge, lost when the player falls: the enemy gauge
    // moves, the own one is locked; no time-out: the clock stops.
    EXPECT_EQ(OneWork.gauge_lock[0], 1);
    EXPECT_EQ(OneWork.gauge_lock[1], 0);
    EXPECT_EQ(Sys2->timer_stop, 1);
    const s8 want[3][3] = {{0x02, 0, 0}, {0x00, 0, 0}, {0x03, 0, 1}};
    for (s32 i = 0; i < 3; i++) {
        EXPECT_EQ(Sys->load_type[i], want[i][0]);
        EXPECT_EQ(Sys->load_var[i], want[i][1]);
        EXPECT_EQ(Sys->load_side[i], want[i][2]);
    }
    EXPECT_EQ(Sys->load_type[3], -1);
    EXPECT_EQ(EmZkLoadType[0], 3);
    EXPECT_EQ(EmZkLoadType[1], -1);
    for (s32 i = 0; i < 4; i++) EXPECT_EQ(Sys->face_no[i], mi_pilot_type_tbl[m.speaker_set][i]);
    EXPECT_EQ(Sys->side_face[1], mi_pilot_type_tbl[m.speaker_set][5]);
    EXPECT_EQ(EmKxSet1stTimer[0], 120);   // first delay 2 s
    EXPECT_EQ(EmKxSet1stTimer[2], -1);    // an empty list
    // Mission 20 holds out against the clock: both gauges locked, the clock runs.
    SetUp();
    sortie(20, {entry(0x02, 1, true)});
    EXPECT_EQ(OneWork.gauge_lock[0], 1);
    EXPECT_EQ(OneWork.gauge_lock[1], 1);
    EXPECT_EQ(Sys2->timer_stop, 0);
    EXPECT_EQ(Sys2->stage_flags, 2);
    EXPECT_EQ(Sys->stage_no, 1);
    // A mission number past the table: nothing placed, every list ended.
    SetUp();
    sortie(200, {entry(0x02, 1, true)});
    EXPECT_EQ(pl_work(0)->obj.alive, 0);
    for (s32 k = 0; k < 4; k++) EXPECT_EQ(EmKxSet1stTimer[k], -1);
    EmKxSet1stMove();
    EXPECT_EQ(pl_work(1)->obj.alive, 0);
}

TEST_F(Placement, ZakoFaceLoadInitPicksTheScenesEnemiesAndSpeakers) {
    OneWork.mission_no = 20;
    ZakoFace1stLoadInit();
    ASSERT_NE(EmZkLoadPtr, nullptr);
    EXPECT_EQ(EmZkLoadPtr[0], 5);
    EXPECT_EQ(EmZkLoadPtr[1], 3);
    EXPECT_EQ(Sys->stage_no, 1);
    EXPECT_EQ(Sys->face_no[0], mi_pilot_type_tbl[20][0]);
}

// ---- the event lists ------------------------------------------------------------------------------

TEST_F(Placement, LoopRowSendsItsListBackAndCountsTheReachedRowsDelay) {
    // Two music rows a second apart, then a loop back two rows: the pair
    // repeats for the whole mission.
    static constexpr EmKx1stRow rows[] = {
        {1, 0, 999, 0, 7, 0, 0, 126, 0, 0, 0, 0, 0, {0, 0, 0, 0}},
        {2, 0, 999, 0, 8, 0, 0, 126, 0, 0, 0, 0, 0, {0, 0, 0, 0}},
        {32767, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0}},
    };
    lists(0, rows);
    std::vector<s32> music_at;
    for (s32 f = 1; f <= 600; f++) {
        const std::size_t before = lines.size();
        EmKxSet1stMove();
        for (std::size_t i = before; i < lines.size(); i++)
            if (lines[i].find("kx1st music") != std::string::npos) music_at.push_back(f);
    }
    // Row 0 after 60 frames, row 1 120 later, then row 0 again 60 after that...
    const std::vector<s32> want = {61, 182, 243, 364, 425, 546};
    EXPECT_EQ(music_at, want);
    EXPECT_LE(row_of(0, rows), 1);
}

TEST_F(Placement, BarrierRowsWaitOnTheirSideOrTheOtherSide) {
    static constexpr EmKx1stRow own[] = {row(0, 0, 0, 100, -1), row(0, 126), kEndRow};
    static constexpr EmKx1stRow other[] = {row(0, 0, 0x81, 100, -1), row(0, 126), kEndRow};
    lists(1, own);
    Sys->cpu_alive[1] = 1;
    for (s32 f = 0; f < 5; f++) EmKxSet1stMove();
    EXPECT_EQ(row_of(1, own), 0);
    Sys->cpu_alive[1] = 0;
    EmKxSet1stMove();   // the barrier passes and the next row follows in the same frame
    EXPECT_EQ(row_of(1, own), 2);
    EXPECT_TRUE(traced("kx1st music list 1"));
    // count_cap 0x81 on side 1's list: until side 0 has at most one.
    lists(1, other);
    Sys->cpu_alive[0] = 2;
    EmKxSet1stMove();
    EXPECT_EQ(row_of(1, other), 0);
    Sys->cpu_alive[0] = 1;
    EmKxSet1stMove();
    EXPECT_EQ(row_of(1, other), 2);
}

TEST_F(Placement, RowsOutsideTheirPointsWindowArePassedOver) {
    static constexpr EmKx1stRow rows[] = {{0, 10, 40, 0, 9, 0, 0, 126, 0, 0, 0, 0, 0, {0, 0, 0, 0}},
                                          {0, 0, 999, 0, 10, 0, 0, 126, 0, 0, 0, 0, 0, {0, 0, 0, 0}}, kEndRow};
    for (const s16 points : {99, 100, 399, 400}) {
        SetUp();
        OneWork.points = points;
        lists(0, rows);
        EmKxSet1stMove();
        EXPECT_EQ(traced("music 9"), points >= 100 && points < 400) << points;
        EXPECT_TRUE(traced("music 10"));
    }
}

TEST_F(Placement, UnitRowsSetTheirUnitUp) {
    struct Case {
        const char* what;
        EmKx1stRow r;
        s8 ex_mode;
        s32 side;
    };
    auto unit_row = [](u8 b8, u8 b9, s8 kind, u8 b11, u8 b12, u8 b13, u8 b14, s8 yaw, f32 x, f32 z) {
        return EmKx1stRow{0, 0, 999, 10, 100, b8, b9, kind, b11, b12, b13, b14, yaw, {x, 0.0f, z, 1.0f}};
    };
    const Case cases[] = {
        {"speaker slot 0, info 0x15, holds", unit_row(0x03 | 0x40, 0x02, 0x71, 12, 0, 0x53, 0x10, 0, 700, 700), 0, 1},
        {"ex mode: enemy level 30 becomes 2", unit_row(0x03, 0x00, 0x40, 30, 0, 3, 0, 0, 700, 700), 1, 1},
        {"ex mode: own side unchanged", unit_row(0x03, 0x00, 0x40, 30, 0, 3, 0, 0, 700, 700), 1, 0},
        {"battleship on the ground keeps yaw 0", unit_row(0x31, 0x00, 0, 5, 1, 2, 0x04, 0, 700, 700), 0, 1},
        {"count-down retreat to a stage point", unit_row(0x03, 0x00, 0, 5, 2 | 4 | (2 << 3) | (1 << 6), 3, 0, 64, 700, 700), 0, 1},
        {"vital retreat: count-down 1000", unit_row(0x03, 0x00, 1, 5 | 0x20 | 0x80, 0, 3, 0, 64, 700, 700), 0, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        OneWork.ex_mode = c.ex_mode;
        const EmKx1stRow rows[] = {c.r, kEndRow};
        lists(c.side, rows);
        load(c.r.b8 & 63, c.r.b9 >> 4, c.side);
        pl_work(0)->obj.alive = 1;   // the player holds record 0
        EmKxSet1stMove();
        const PlWork* u = pl_work(1);
        ASSERT_EQ(u->obj.alive, 1) << c.what;
        const EmCtrlWork& e = u->em;
        EXPECT_EQ(u->cfg.cpu_pilot, 1) << c.what;
        EXPECT_EQ(u->cfg.team, c.side) << c.what;
        EXPECT_EQ(u->cfg.unit_level, 8) << c.what;
        const std::string w = c.what;
        if (w.rfind("speaker", 0) == 0) {
            EXPECT_EQ(u->cfg.speaker, 0);
            EXPECT_EQ(u->obj.info_msg, 0x15);
            EXPECT_EQ(u->cfg.pilot_grade, 2);
            EXPECT_EQ(e.tactic, 1);
            EXPECT_EQ(e.hold_at_ck0, 1);
            EXPECT_EQ(e.hold_at_ck1, 1);
            EXPECT_EQ(e.hold_eva, 1);
            EXPECT_EQ(u->cfg.app_mode, 3);
            EXPECT_EQ(u->obj.ang[1], 0x2000);   // yaw 0: toward the centre, from (700, 700)
            EXPECT_EQ(Sys->cpu_alive[1], 1);
            EXPECT_EQ(u->obj.target_mark, 0);
            EXPECT_EQ(u->obj.count_class, 0);
            EXPECT_EQ(u->obj.mission_unit, 0);
        } else if (w == "ex mode: enemy level 30 becomes 2") {
            EXPECT_EQ(e.level_offset, 2);
            EXPECT_EQ(e.hold_eva, 0);
        } else if (w == "ex mode: own side unchanged") {
            EXPECT_EQ(e.level_offset, 30);
            EXPECT_EQ(e.hold_eva, 1);
        } else if (w.rfind("battleship", 0) == 0) {
            EXPECT_EQ(u->obj.kind, OBJ_BATTLESHIP);
            EXPECT_EQ(u->obj.ang[1], 0);
            EXPECT_EQ(u->obj.type, 4);
            // The extra bit: the mission's own unit, counted as an extra and
            // marked as a target.
            EXPECT_EQ(u->obj.uncounted, 1);
            EXPECT_EQ(u->obj.count_class, 1);
            EXPECT_EQ(u->obj.mission_unit, 1);
            EXPECT_EQ(u->obj.target_mark, 1);
            EXPECT_EQ(Sys2->extra_alive[1], 1);
            EXPECT_EQ(Sys->cpu_alive[1], 0);
        } else if (w.rfind("count-down", 0) == 0) {
            EXPECT_EQ(e.retreat_flags, 1);
            EXPECT_EQ(e.retreat_state, 1);
            EXPECT_EQ(e.retreat_count, 1800);
            EXPECT_FLOAT_EQ(e.escape_point[0], em_escape_point_tbl[0][1][0]);
            EXPECT_FLOAT_EQ(e.escape_point[2], em_escape_point_tbl[0][1][2]);
            EXPECT_EQ(u->obj.ang[1], 0x4000);
        } else {
            EXPECT_EQ(e.retreat_flags, 2);
            EXPECT_EQ(e.retreat_count, 1000);
            EXPECT_EQ(e.retreat_kind, 2);
        }
    }
}

TEST_F(Placement, UnitRowsWaitOnCapsAndRecordsAndDropUnloadedUnits) {
    static constexpr EmKx1stRow rows[] = {
        {0, 0, 999, 1, 100, 0x03, 0, 0, 5, 0, 3, 0, 0, {700, 0, 700, 1}},
        {0, 0, 999, 10, 100, 0x04, 0, 0, 5, 0, 3, 0, 0, {700, 0, 700, 1}},
        kEndRow,
    };
    lists(1, rows);
    load(0x03, 0, 1);
    Sys->cpu_alive[1] = 2;   // above the cap of 1: the row waits
    EmKxSet1stMove();
    EXPECT_EQ(row_of(1, rows), 0);
    Sys->cpu_alive[1] = 1;
    for (s32 i = 0; i < kPlayerWorkCount; i++) pl_work(i)->obj.alive = 1;   // no free record: it waits
    EmKxSet1stMove();
    EXPECT_EQ(row_of(1, rows), 0);
    pl_work(4)->obj.alive = 0;
    EmKxSet1stMove();   // placed; the next row's type 4 is not loaded: dropped
    EXPECT_EQ(pl_work(4)->cfg.unit_type, 0x03);
    EXPECT_EQ(row_of(1, rows), 2);
    EXPECT_EQ(Sys->cpu_alive[1], 2);
}

TEST_F(Placement, SmallEnemyRowsTakeOnlyTheMissionsTypes) {
    static constexpr EmKx1stRow rows[] = {
        {0, 0, 999, 5, 100, 3, 0x20, -1, 0x40, 1, 2, 1, 64, {900, 0, 900, 1}},
        {0, 0, 999, 5, 100, 6, 0, -1, 0, 0, 0, 0, 0, {900, 0, 900, 1}},
        kEndRow,
    };
    lists(0, rows);
    for (s32 i = 0; i < 4; i++) EmZkLoadType[i] = i == 0 ? 3 : -1;
    EmKxSet1stMove();
    s32 n = 0;
    for (ObjWork* w = WorkMoveHead[0]; w; w = w->next) {
        if (w->kind != OBJ_ENEMY) continue;
        n++;
        EXPECT_EQ(w->number, 3);
        EXPECT_EQ(w->type, 1);
        EXPECT_EQ(w->param[0], 2);
        EXPECT_EQ(w->ang[1], 0x4000);
        EXPECT_EQ(w->vital, EmVitalTbl1[3]);
        EXPECT_EQ(w->info_msg, 0x12);
        // The extra bit: counted as an extra and marked as a target.
        EXPECT_EQ(w->uncounted, 1);
        EXPECT_EQ(w->target_mark, 1);
        EXPECT_EQ(w->count_class, 1);
        EXPECT_EQ(w->mission_unit, 1);
    }
    EXPECT_EQ(n, 1);   // type 6 is not one of the mission's four
    EXPECT_EQ(Sys2->extra_alive[0], 1);
    EXPECT_EQ(Sys->zako_alive[0], 0);
    EXPECT_EQ(row_of(0, rows), 2);
}

// ---- radio lines and battleship lines ---------------------------------------------------------------

TEST_F(Placement, RadioLinesPlayOnTheirConditionForSpeakersOneToSixWithAFace) {
    struct Case {
        const char* what;
        u8 count_cap, b8;
        s8 face;
        bool speaker_unit_alive;
        bool plays;
    };
    const Case cases[] = {
        {"always", 0x10, 127, 5, false, true},
        {"speaker 1's unit alive", 0x10, 255, 5, true, true},
        {"speaker 1's unit gone", 0x10, 255, 5, false, false},
        {"a live unit of type 3", 0x20, 3, 5, true, true},
        {"speaker 7 is no speaker", 0x70, 127, 5, false, false},
        {"speaker 0 is no speaker", 0x00, 127, 5, false, false},
        {"face 0 has no voice", 0x10, 127, 0, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        for (s8& f : Sys->face_no) f = c.face;
        Sys->side_face[0] = Sys->side_face[1] = c.face;
        if (c.speaker_unit_alive) {
            PlWork* u = mech(2, 1, 900, 900, 1);
            u->cfg.speaker = 0;
            u->cfg.unit_type = 3;
        }
        const EmKx1stRow rows[] = {{0, 0, 999, c.count_cap, 9, c.b8, 0, 127, 0, 0, 0, 0, 0, {0, 0, 0, 0}}, kEndRow};
        lists(0, rows);
        EmKxSet1stMove();
        const bool streamed = Sys2->voice_stream[0] || Sys2->voice_stream[1];
        EXPECT_EQ(streamed, c.plays) << c.what;
        EXPECT_EQ(traced("OneFaceSet"), c.plays) << c.what;
        EXPECT_EQ(row_of(0, rows), 1) << c.what;   // played or dropped, the list goes on
    }
}

TEST_F(Placement, MuteRowsMuteOneSpeakerOrAll) {
    const EmKx1stRow rows[] = {{0, 0, 999, 0x30, 255, 0, 0, 127, 0, 0, 0, 0, 0, {0, 0, 0, 0}},
                               {1, 0, 999, 0x70, 255, 0, 0, 127, 0, 0, 0, 0, 0, {0, 0, 0, 0}},
                               {1, 0, 999, 0x30, 254, 0, 0, 127, 0, 0, 0, 0, 0, {0, 0, 0, 0}}, kEndRow};
    lists(0, rows);
    EmKxSet1stMove();
    const s8 one[6] = {0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(Sys2->voice_mute, one, 6), 0);
    for (s32 f = 0; f < 61; f++) EmKxSet1stMove();
    const s8 all[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_EQ(std::memcmp(Sys2->voice_mute, all, 6), 0);
    for (s32 f = 0; f < 61; f++) EmKxSet1stMove();
    const s8 back[6] = {1, 1, 0, 1, 1, 1};
    EXPECT_EQ(std::memcmp(Sys2->voice_mute, back, 6), 0);
}

TEST_F(Placement, BattleshipLinesOnlyForSpeakersWithAFaceAndNotMuted) {
    struct Case {
        const char* what;
        s8 speaker, face, mute;
        bool plays;
    };
    for (const Case c : {Case{"speaker slot 2, face 4", 2, 4, 0, true}, Case{"muted", 2, 4, 1, false},
                         Case{"face 0", 2, 0, 0, false}, Case{"speaker slot 6 is none", 6, 4, 0, false},
                         Case{"face 29 is past the table", 5, 29, 0, false}}) {
        SetUp();
        Sys->face_no[2] = c.face;
        Sys->side_face[1] = c.face;
        Sys2->voice_mute[c.speaker < 6 ? c.speaker : 0] = c.mute;
        PlWork* ship = pl_work(3);
        ship->cfg.speaker = c.speaker;
        BsDieVoiceSet(ship);   // the sinking lines are all nonzero
        EXPECT_EQ(Sys2->voice_stream[0] || Sys2->voice_stream[1], c.plays) << c.what;
        EXPECT_EQ(traced("BsDieVoiceSet face"), c.plays) << c.what;
    }
}

// ---- start positions, vital presets, the unit change ---------------------------------------------------

TEST_F(Placement, StartPositionsForThePlayerAndThePartnerOnly) {
    OneWork.mission_no = 10;
    PlWork* p = mech(0, 0, 0, 0);
    PlWork* q = mech(1, 0, 0, 0, 1);
    q->cfg.partner = 1;
    PlWork* foe = mech(2, 1, 5, 5, 1);
    PlPos1stSet(p);
    PlPos1stSet(q);
    PlPos1stSet(foe);
    const PlApp1stPosRec* e = PlApp1stPosR[0][MisnConvTblR[10].scene];
    EXPECT_FLOAT_EQ(p->obj.pos[0], e[0].pos[0]);
    EXPECT_FLOAT_EQ(p->obj.pos[2], e[0].pos[2]);
    EXPECT_FLOAT_EQ(q->obj.pos[0], e[1].pos[0]);
    EXPECT_EQ(p->cfg.pos1st_done, 1);
    EXPECT_EQ(q->cfg.pos1st_done, 1);
    EXPECT_EQ(foe->cfg.pos1st_done, 0);
    EXPECT_FLOAT_EQ(foe->obj.pos[0], 5.0f);
    // Yaw 0 in the entry: toward the stage centre (968, 968) from below it.
    const s32 want = gArcTan2(968.0f - e[0].pos[0], 968.0f - e[0].pos[2]) & 0xffff;
    EXPECT_EQ(p->obj.ang[1], want);
    EXPECT_NE(p->event_req & 0x40, 0);   // the appearance camera
    // Mission 20's partner entry has a yaw of its own.
    OneWork.mission_no = 20;
    PlPos1stSet(q);
    EXPECT_EQ(q->obj.ang[1], 0x2000);
    EXPECT_EQ(q->cfg.app_mode, 3);
    // The tutorial places its own units.
    Sys->tutorial = 1;
    p->obj.pos[0] = 1.0f;
    PlPos1stSet(p);
    EXPECT_FLOAT_EQ(p->obj.pos[0], 1.0f);
}

// The campaign's mech vitals: type 0x00 grade 0 is {520, 999}; a higher
// pilot grade never gives less vital, in either column.
TEST(VitalTables, MechVitalsByPilotGrade) {
    EXPECT_EQ(PlVitalData1[0][0][0], 520);
    EXPECT_EQ(PlVitalData1[0][0][1], 999);
    for (int t = 0; t < kMechTypes; t++)
        for (int g = 1; g < 5; g++)
            for (int c = 0; c < 2; c++) EXPECT_GE(PlVitalData1[t][g][c], PlVitalData1[t][g - 1][c]) << t << " " << g;
}

TEST_F(Placement, VitalPresetsByColumnWithRetreatThresholds) {
    PlWork* p = mech(0, 0, 0, 0);
    p->cfg.unit_type = 0x02;
    p->cfg.pilot_grade = 1;
    p->obj.vital = 123;
    PlVitalSet1(p);   // a human before its start position: unchanged
    EXPECT_EQ(p->obj.vital, 123);
    p->cfg.pos1st_done = 1;
    PlVitalSet1(p);
    EXPECT_EQ(p->obj.vital, PlVitalData1[2][1][0]);
    EXPECT_EQ(p->obj.vital_max, PlVitalData1[2][1][0]);
    PlWork* q = mech(1, 0, 0, 0, 1);
    q->cfg.partner = 1;
    q->obj.vital = 77;
    PlVitalSet1(q);   // the partner keeps its unit's vital
    EXPECT_EQ(q->obj.vital, 77);
    // CPU units: the CPU column; a vital retreat at 3/4, 1/2, 1/4, 1/8.
    for (s8 kind = 0; kind < 4; kind++) {
        PlWork* c = mech(2, 1, 0, 0, 1);
        c->cfg.unit_type = 0x00;
        c->cfg.pilot_grade = 0;
        c->em.retreat_state = 1;
        c->em.retreat_flags = 2;
        c->em.retreat_kind = kind;
        PlVitalSet1(c);
        const s16 v = PlVitalData1[0][0][1];
        EXPECT_EQ(c->obj.vital, v);
        const s16 want[4] = {s16(v / 4 * 3), s16(v / 2), s16(v / 4), s16(v / 8)};
        EXPECT_EQ(c->em.retreat_vital, want[kind]) << int(kind);
    }
    // A Brontar by its kind.
    PlWork* b = mech(3, 1, 0, 0, 1);
    b->cfg.unit_type = 0x23;
    b->cfg.pilot_grade = 3;
    MaVitalSet1(b);
    EXPECT_EQ(b->obj.vital, MaVitalData1[3][3][1]);
    // A type outside the table leaves the record alone.
    b->cfg.unit_type = 0x2f;
    b->obj.vital = 5;
    MaVitalSet1(b);
    EXPECT_EQ(b->obj.vital, 5);
}

TEST_F(Placement, UnitChangeTakesTheMissionsRow) {
    OneWork.mission_no = 10;
    PlWork* p = mech(0, 0, 0, 0);
    EXPECT_EQ(kx_norikae_ck(p), 0);   // mission 10 has no change
    const u8 saved = MisnConvTblR[10].change_index;
    MisnConvTblR[10].change_index = 3;
    EXPECT_EQ(kx_norikae_ck(p), 1);
    EXPECT_EQ(p->cfg.unit_type, u8(change_kx_tbl[3][0]));
    EXPECT_EQ(p->cfg.variant, u8(change_kx_tbl[3][1]));
    EXPECT_EQ(p->cfg.sub_kind, change_kx_tbl[3][2]);
    EXPECT_EQ(p->cfg.pilot_grade, change_kx_tbl[3][3]);
    EXPECT_EQ(p->cfg.changed, 1);
    // The changed unit's weapon icons are the battle's second set: the HUD
    // draws the ammo gauge and the empty warning from texture word 5.
    EXPECT_EQ(p->cfg.icon_alt, 1);
    Sys2->game_kind = 2;
    EXPECT_EQ(cock_icon_word(p), 5);
    Sys2->game_kind = 1;   // the second word is the campaign's alone
    EXPECT_EQ(cock_icon_word(p), 4);
    Sys2->game_kind = 2;
    MisnConvTblR[10].change_index = 20;   // past the table: no change
    p->cfg.changed = 0;
    p->cfg.icon_alt = 0;
    EXPECT_EQ(kx_norikae_ck(p), 0);
    EXPECT_EQ(p->cfg.changed, 0);
    EXPECT_EQ(p->cfg.icon_alt, 0);
    EXPECT_EQ(cock_icon_word(p), 4);
    MisnConvTblR[10].change_index = saved;
}

}  // namespace
