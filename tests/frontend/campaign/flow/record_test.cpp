// The campaign's unit list: the faction start data, the unit events, the
// mission's own unit, the copy of a mission row, the damage and repair after a
// battle in both modes, and a record read from a card that is out of range.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/one_kx.h"
#include "battle/one_work.h"
#include "engine/system_work.h"
#include "tests/common/startup_fixture.h"
#include "unit/pl_work.h"
#include "unit/pl_init.h"

namespace {

struct OneWork& ow() { return OneWork; }

class KxRecord : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        std::memset(&OneWork, 0, sizeof OneWork);
        Sys2->local_slot = 0;
        Sys2->retire = 0;
        for (s32 i = 0; i < 5; i++) std::memset(static_cast<void*>(pl_work(i)), 0, sizeof(PlWork));
    }
    void start(s8 faction, s8 extra) {
        std::memset(&OneWork, 0, sizeof OneWork);
        ow().faction = faction;
        ow().ex_mode = extra;
        kx_data_set(&OneWork);
    }
    std::vector<int> types() const {
        std::vector<int> v;
        for (int i = 0; i < ow().unit_count; i++) v.push_back(ow().unit_list[i].type);
        return v;
    }
    // The battle's end as the units left it: the player in slot 0, the partner in slot 1.
    void battle_end(s32 result, s32 player_vital, s32 partner_vital) {
        Sys->result = s8(result);
        PlWork* p = pl_work(0);
        p->obj.alive = 1;
        p->obj.kind = 0;
        p->cfg.cpu_pilot = 0;
        p->obj.vital = s16(player_vital);
        PlWork* q = pl_work(1);
        q->obj.alive = 1;
        q->obj.kind = 0;
        q->cfg.cpu_pilot = 1;
        q->cfg.partner = 1;
        q->obj.vital = s16(partner_vital);
    }
    KxDataRec& unit(int i) { return ow().unit_list[i]; }
};

// Start data of both factions in both modes.
TEST_F(KxRecord, FactionStartData) {
    struct Case {
        s8 faction, extra;
        std::vector<int> first_types;
        int count;
        s8 last_point;
        u32 unlock_a, unlock_b;
        std::vector<int> variants;
    };
    const Case cases[] = {
        {0, 0, {20, 20, 2, 2}, 4, 7, 0xfffff, 0x7ff, {1, 1, 1, 1, 1, 1}},
        {1, 0, {3, 3, 4, 4}, 4, 4, 0xffffe, 0x7fff, {1, 1, 1, 1, 1, 1}},
        {0, 1, {20, 20, 2, 2}, 28, 7, 0xfffff, 0x7ff, {3, 5, 2, 2, 4, 2}},
        {1, 1, {3, 3, 4, 4}, 22, 4, 0xffffe, 0x7fff, {3, 5, 2, 2, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "faction " << int(c.faction) << " extra " << int(c.extra));
        ow().points = 77;
        start(c.faction, c.extra);
        EXPECT_EQ(ow().unit_count, c.count);
        const std::vector<int> t = types();
        EXPECT_EQ(std::vector<int>(t.begin(), t.begin() + 4), c.first_types);
        EXPECT_EQ(ow().unit_list[c.count].type, 41);   // the end marker follows the last unit
        EXPECT_EQ(ow().unit_list[c.count + 1].type, 0);
        EXPECT_EQ(ow().last_point, c.last_point);
        EXPECT_EQ(ow().unlock_a, c.unlock_a);
        EXPECT_EQ(ow().unlock_a_start, c.unlock_a);
        EXPECT_EQ(ow().unlock_b, c.unlock_b);
        EXPECT_EQ(std::vector<int>(ow().variant_count, ow().variant_count + 6), c.variants);
        EXPECT_EQ(ow().points, 0);
        EXPECT_EQ(Sys2->pl_side[0], c.faction);
        EXPECT_EQ(ow().serial[c.faction], c.count + 1);   // the marker takes a number too
        for (int i = 0; i < c.count; i++) {
            const KxDataRec& u = ow().unit_list[i];
            EXPECT_EQ(u.vital, kx_unit_vital(u.type, u.pilot_grade)) << i;
            EXPECT_EQ(u.vital_max, u.vital) << i;
            EXPECT_EQ(u.serial, i) << i;
            EXPECT_EQ(u.disabled, 0) << i;
            EXPECT_EQ(u.sort_key, kx_param_tbl[u.type].sort_key[c.faction][0]) << i;
        }
    }
    // The start list's type 20 rows carry their table values.
    start(0, 0);
    EXPECT_EQ(unit(0).variant, 1);
    EXPECT_EQ(unit(0).weapon_set, -1);
    EXPECT_EQ(unit(0).terrain, 1);
    EXPECT_EQ(unit(0).vital, PlVitalData1[20][0][0]);
}

// Each event kind on a faction-0 list.
TEST_F(KxRecord, EventKinds) {
    start(0, 0);
    // Kind 0: the unit comes at the end, the marker moves one place down.
    event_contents(94);
    EXPECT_EQ(ow().unit_count, 5);
    EXPECT_EQ(unit(4).type, 0);
    EXPECT_EQ(unit(4).pilot_grade, 1);
    EXPECT_EQ(unit(4).vital, PlVitalData1[0][1][0]);
    EXPECT_EQ(unit(4).serial, 5);
    EXPECT_EQ(unit(5).type, 41);
    // Kind 1: the family's count only grows.
    event_contents(96);
    EXPECT_EQ(ow().variant_count[2], 2);
    ow().variant_count[2] = 4;
    event_contents(96);
    EXPECT_EQ(ow().variant_count[2], 4);
    // Kind 2: a repair of 1000 fills every unit and clears disabled.
    for (int i = 0; i < 5; i++) {
        unit(i).vital = 1;
        unit(i).disabled = 1;
    }
    ASSERT_EQ(event_contR_tbl[22][0], 2);
    ASSERT_EQ(event_contR_tbl[22][1], 1000);
    event_contents(22);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(unit(i).vital, unit(i).vital_max) << i;
        EXPECT_EQ(unit(i).disabled, 0) << i;
    }
    // A repair of 50 on a type-0 unit at 10 leaves it below half: disabled.
    unit(4).vital = 10;
    ASSERT_EQ(event_contR_tbl[2][1], 50);
    event_contents(2);
    EXPECT_EQ(unit(4).vital, 60);
    EXPECT_EQ(unit(4).disabled, 1);
    // Kind 4: the unlock bits.
    const u32 a = ow().unlock_a, b = ow().unlock_b;
    for (int e = 4; e < 119; e += 5) event_contents(s8(e));
    EXPECT_EQ(ow().unlock_b, b | 1u | (0xfu << 11));
    EXPECT_EQ(ow().unlock_a, a | 1u);
    // Kind 3 and numbers outside the table change nothing.
    const struct OneWork keep = OneWork;
    event_contents(93);
    event_contents(-1);
    event_contents(119);
    EXPECT_EQ(std::memcmp(&keep, &OneWork, sizeof keep), 0);
}

// A unit event on a full list gives nothing and never writes past it.
TEST_F(KxRecord, UnitEventOnAFullListIsRefused) {
    start(0, 0);
    for (int i = 0; i < 127; i++) unit(i) = kx_data_tbl[2];
    unit(127).type = 41;
    ow().unit_count = 127;
    event_contents(94);
    EXPECT_EQ(ow().unit_count, 127);
    EXPECT_EQ(unit(127).type, 41);
}

// After a battle in normal mode: the player's and the partner's units lose
// their share (at least 1 vital left), the others are repaired by the table.
TEST_F(KxRecord, DamageAndRepairAfterABattle) {
    start(0, 0);
    event_contents(94);   // a type-0 unit at place 4
    unit(0).pilot_sel = 1;   // type 20
    unit(2).partner_sel = 1; // type 2
    unit(0).vital_max = 1000;
    unit(3).vital = 100;     // type 2, faction 0: a win repairs 80
    unit(4).vital = 100;     // type 0: a win repairs 10
    battle_end(1, 1000, 300);
    clear_vital_ck();
    EXPECT_EQ(unit(0).vital, 950);
    EXPECT_EQ(unit(2).vital, 300 - 15);
    EXPECT_EQ(unit(3).vital, 180);
    EXPECT_EQ(unit(4).vital, 110);
    EXPECT_EQ(unit(4).disabled, 1);   // 110 of 560 is below type 0's 50 percent
    // A lost battle repairs by the third column; a destroyed player keeps 1.
    unit(3).vital = 100;
    unit(4).vital = 100;
    battle_end(2, -20, 0);
    clear_vital_ck();
    EXPECT_EQ(unit(0).vital, 1);
    EXPECT_EQ(unit(0).disabled, 1);
    EXPECT_EQ(unit(2).vital, 1);
    EXPECT_EQ(unit(3).vital, 100 + 240);
    EXPECT_EQ(unit(4).vital, 250);
    // Left from the pause menu: the hangar's units are not repaired.
    unit(3).vital = 100;
    Sys2->retire = 1;
    battle_end(0, 200, 200);
    clear_vital_ck();
    EXPECT_EQ(unit(3).vital, 100);
    EXPECT_EQ(unit(0).vital, 190);
}

// A mission with a unit change: once the change happened, the first unit
// comes back with 1 vital (normal mode) or leaves the list (extra mode).
TEST_F(KxRecord, UnitChangeLosesTheFirstUnit) {
    for (s8 extra : {s8(0), s8(1)}) {
        start(0, extra);
        const int count = ow().unit_count;
        ow().mission_no = 11;
        MisnConvTblR[11].change_index = 3;
        ow().change_due = 0;   // the change came during the battle
        unit(1).pilot_sel = 1;
        battle_end(1, 400, 0);
        if (extra) ex_clear_vital_ck();
        else clear_vital_ck();
        MisnConvTblR[11].change_index = 127;
        if (extra) {
            EXPECT_EQ(ow().unit_count, count - 1);
            EXPECT_EQ(unit(count - 1).type, 41);
            EXPECT_EQ(unit(count).type, 0);
            EXPECT_EQ(unit(1).type, 2);   // the next unit moved up
        } else {
            EXPECT_EQ(unit(1).vital, 1);
        }
    }
}

// Extra mode: a unit left with no vital leaves the list; the others get the
// extra repair and the extra-mode threshold (0: only an empty unit is disabled).
TEST_F(KxRecord, ExtraModeRemovalAndRepair) {
    start(0, 1);
    const int count = ow().unit_count;
    unit(0).pilot_sel = 1;
    unit(1).partner_sel = 1;
    unit(3).vital = 5;   // type 2, faction 0: a win repairs 20
    const KxDataRec last = unit(count - 1);
    battle_end(1, 0, 222);
    ex_clear_vital_ck();
    EXPECT_EQ(ow().unit_count, count - 1);
    EXPECT_EQ(unit(0).partner_sel, 1);
    EXPECT_EQ(unit(0).vital, 222 + 20 > unit(0).vital_max ? unit(0).vital_max : 222 + 20);
    EXPECT_EQ(unit(2).vital, 25);
    EXPECT_EQ(unit(2).disabled, 0);
    EXPECT_EQ(unit(count - 2).type, last.type);
    EXPECT_EQ(unit(count - 1).type, 41);
    EXPECT_EQ(unit(count).type, 0);
    for (const KxDataRec& u : ow().unit_list) {
        if (u.type != 41) {
            EXPECT_EQ(u.pilot_sel, 0);
        }
    }
}

// The mission's own unit and the copy of a mission row.
TEST_F(KxRecord, MissionUnitAndMissionData) {
    ow().faction = 0;
    ow().misn_flags = 0x305;
    genchi_kx_set(&OneWork);
    EXPECT_EQ(ow().local_unit[0].type, 5);
    EXPECT_EQ(ow().local_unit[0].pilot_sel, 1);
    EXPECT_EQ(ow().local_unit[0].vital, kx_unit_vital(5, kx_data1_tbl[5].pilot_grade));
    EXPECT_EQ(ow().local_unit[1].type, 0);
    ow().misn_flags = s16(0xff);   // no such row: nothing is read
    genchi_kx_set(&OneWork);
    EXPECT_EQ(ow().local_unit[0].type, 0);

    for (int m : {10, 20, 80}) {
        SCOPED_TRACE(m);
        ow().mission_no = s16(m);
        Mission_data_set();
        const MisnConvRec& r = MisnConvTblR[m];
        EXPECT_EQ(Sys->stage_no, r.stage);
        EXPECT_EQ(Sys->stage_kind, r.stage >= 9 && r.stage <= 17 ? 1 : 0);
        EXPECT_EQ(ow().terrain, Sys->stage_kind);
        EXPECT_EQ(Sys->space_stage, r.stage >= 12 && r.stage <= 16 ? 1 : 0);
        EXPECT_EQ(Sys->class_flag, r.stage == 9 || r.stage == 10 || r.stage == 11 || r.stage == 17 ? 1 : 0);
        EXPECT_EQ(ow().win_points, r.win_points);
        EXPECT_EQ(ow().loss_points, r.loss_points);
        EXPECT_EQ(ow().rating, r.rating);
        EXPECT_EQ(ow().change_due, 0);
        EXPECT_EQ(ow().text_first, Mission_data_tbl[0][m].first);
        EXPECT_EQ(ow().text_lines, Mission_data_tbl[0][m].lines);
    }
}

// A campaign record read from a card that no table can serve is brought into
// range: counts held, a unit of an unknown type or with no full vital
// disabled and unmarked, the end marker restored; the routines that walk the
// list skip such units.
TEST_F(KxRecord, DamagedLoadedRecordIsBroughtIntoRange) {
    start(0, 0);
    unit(1).type = 99;
    unit(1).pilot_sel = 1;
    unit(2).vital_max = 0;
    unit(2).partner_sel = 1;
    ow().mission_no = 500;
    ow().map_page = 7;
    ow().variant_count[3] = -4;
    EXPECT_EQ(OneUnitListCheck(), 5);
    EXPECT_EQ(unit(1).disabled, 1);
    EXPECT_EQ(unit(1).pilot_sel, 0);
    EXPECT_EQ(unit(2).disabled, 1);
    EXPECT_EQ(unit(2).partner_sel, 0);
    EXPECT_EQ(ow().mission_no, 0);
    EXPECT_EQ(ow().map_page, 0);
    EXPECT_EQ(ow().variant_count[3], 1);
    EXPECT_EQ(OneUnitListCheck(), 2);   // the two units stay unusable, nothing else moves
    battle_end(1, 100, 100);
    clear_vital_ck();
    EXPECT_EQ(unit(2).vital_max, 0);
    EXPECT_EQ(unit(1).type, 99);

    // A unit count past the list and a missing end marker.
    ow().unit_count = -3;
    unit(0).type = 2;
    EXPECT_GE(OneUnitListCheck(), 2);
    EXPECT_EQ(ow().unit_count, 0);
    EXPECT_EQ(unit(0).type, 41);
    ow().unit_count = 127;
    unit(127).type = 7;
    OneUnitListCheck();
    EXPECT_EQ(unit(127).type, 41);
    clear_vital_ck();
    ex_clear_vital_ck();
    EXPECT_LE(ow().unit_count, 127);
}

}  // namespace
