// The battleship driver on a ship record in slot 0: set-up by type, vitals in
// and outside the campaign, the hit reaction and counters, the sinking with
// its explosions and sounds, the wreck of type 0x30, the erase and the live
// counters, the hit voice lines.
#include <algorithm>

#include "battle/stage_work.h"
#include "heavy/battleship/bs_tbl.h"
#include "heavy/battleship/types/bs_types.h"
#include "tests/heavy/battleship/types/bs_fixture.h"

namespace {

TEST_F(BsTest, SetUpTakesTheTypeRowsAndHoldsVitalsOutsideTheCampaign) {
    struct Case {
        u8 type;
        u8 hit_class;
        f32 radius, offset;
        u8 parts;
    };
    for (const Case& c : {Case{0x30, 10, 169.0f, 0.0f, 20}, Case{0x31, 9, 47.0f, 0.0f, 3},
                          Case{0x32, 10, 90.0f, 18.5f, 7}, Case{0x33, 9, 44.0f, 0.0f, 10}}) {
        SetUp();
        PlWork* u = ship(c.type, 0);
        update();
        SCOPED_TRACE(int(c.type));
        EXPECT_EQ(u->obj.phase, PHASE_MAIN);
        EXPECT_EQ(u->obj.kind, OBJ_BATTLESHIP);
        EXPECT_EQ(u->obj.dmg_class, c.hit_class);
        EXPECT_EQ(u->obj.search_class, 12);
        EXPECT_FLOAT_EQ(u->obj.cull_radius, c.radius);
        EXPECT_FLOAT_EQ(u->obj.cull_offset, c.offset);
        EXPECT_EQ(u->part_count, c.parts);
        EXPECT_EQ(u->obj.team, 0);
        EXPECT_EQ(u->obj.atck_mask, 0x80);
        EXPECT_EQ(u->obj.defence_mask, 0xf0);
        EXPECT_EQ(u->lock_on_sw, 1);
        EXPECT_EQ(u->obj.stagger, 50);
        EXPECT_EQ(u->obj.root, &u->obj);
        u->obj.vital = 3;
        update();
        EXPECT_EQ(u->obj.vital, 1000);
        EXPECT_EQ(u->obj.vital_max, 1000);
        EXPECT_EQ(u->obj.trans_req, 1);
    }
}

TEST_F(BsTest, CampaignVitalsComeFromTheLevelColumn) {
    campaign();
    struct Case {
        u8 type;
        s8 level;
        s16 vital;
    };
    for (const Case& c : {Case{0x30, 7, 10000}, Case{0x31, 4, 1100}, Case{0x32, 1, 980}, Case{0x33, 0, 9000},
                          Case{0x31, 20, 100}, Case{0x30, -1, 4800}}) {
        SetUp();
        campaign();
        PlWork* u = ship(c.type, 0);
        u->cfg.weapon_level = c.level;
        update();
        EXPECT_EQ(u->obj.vital, c.vital) << int(c.type) << " level " << int(c.level);
        EXPECT_EQ(u->obj.vital_shown, c.vital);
    }
    EXPECT_EQ(count("outside 0-15"), 1);
}

TEST_F(BsTest, HitReactionOnlyInTheCampaignAndTheCountersRunOut) {
    PlWork* u = ship(0x31, 0);
    update();
    u->obj.hit_result = 0x02;
    u->obj.combo_count = 9;
    BsDamageSet(u);
    EXPECT_EQ(u->obj.combo_count, 9);
    EXPECT_EQ(u->hit_window, 0.0f);
    campaign();
    u->obj.hit_result = 0x01;   // bit 0 alone does nothing
    BsDamageSet(u);
    EXPECT_EQ(u->hit_window, 0.0f);
    u->obj.hit_result = 0x03;
    u->obj.stagger = 0;
    u->obj.recover_timer = 7;
    u->obj.dmg_kind = 4;
    BsDamageSet(u);
    EXPECT_EQ(u->obj.combo_count, 5);
    EXPECT_EQ(u->obj.stagger, 50);
    EXPECT_EQ(u->obj.recover_timer, 0);
    EXPECT_EQ(u->obj.dmg_kind, 0);
    EXPECT_EQ(u->hit_window, 40.0f);
    EXPECT_EQ(u->hit_window2, 40.0f);
    EXPECT_EQ(u->obj.phase, PHASE_MAIN);   // no reaction: the ship keeps its course
    u->obj.hit_result = 0;
    u->obj.stagger = 10;
    u->obj.recover_timer = 2;
    update(39);
    EXPECT_EQ(u->obj.combo_count, 5);
    EXPECT_EQ(u->obj.stagger, 50);
    update();
    EXPECT_EQ(u->obj.combo_count, 0);
    EXPECT_EQ(u->hit_window, 0.0f);
    EXPECT_EQ(u->hit_window2, 0.0f);
}

// A campaign craft shot down: its Main still runs that update, the sinking
// lists and drifts with an explosion every 14 updates (every fourth heard),
// ends with its final blast and sound 10, frees its hit entries, and the live
// counter comes back once.
TEST_F(BsTest, ACampaignCraftSinksInStagesAndIsErased) {
    campaign();
    Sys->cpu_alive[0] = 3;
    flat_floor();
    PlWork* u = ship(0x31, 0, 968, 200, 968);
    update();
    update();
    u->obj.vital = 0;
    const f32 x = u->obj.pos[0], z = u->obj.pos[2];
    update();
    EXPECT_NE(u->obj.pos[0] + u->obj.pos[2], x + z);   // the Main still moved it in that update
    EXPECT_EQ(u->obj.phase, PHASE_DIE);
    EXPECT_EQ(u->obj.hit_off, 1);
    EXPECT_EQ(Sys->cpu_alive[0], 2);
    std::vector<std::vector<std::string>> per;
    for (int i = 0; i < 190 && u->obj.phase == PHASE_DIE; i++) {
        update();
        per.push_back(take());
    }
    const std::vector<int> marks = times(per, "bs mark");
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.front(), 1);
    for (size_t i = 1; i < marks.size(); i++) EXPECT_EQ(marks[i] - marks[i - 1], 14);
    const std::vector<int> heard = times(per, "sound 9 ");
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), 1);
    for (size_t i = 1; i < heard.size(); i++) EXPECT_EQ(heard[i] - heard[i - 1], 56);
    EXPECT_EQ(times(per, "sound 10 "), std::vector<int>{183});
    EXPECT_EQ(times(per, "bs sink over"), std::vector<int>{184});
    EXPECT_EQ(u->obj.phase, PHASE_ERASE);
    EXPECT_EQ(u->obj.hit_list, nullptr);
    // The erase waits while the battle has a result, then frees the record.
    Sys->result = 1;
    update(3);
    EXPECT_EQ(u->obj.phase, PHASE_ERASE);
    Sys->result = 0;
    update();
    EXPECT_EQ(u->obj.pool, -1);
    EXPECT_EQ(u->obj.phase, 0);
    EXPECT_EQ(u->cfg.unit_type, 0x31);   // the configuration survives
    EXPECT_EQ(Sys->cpu_alive[0], 2);     // given back once, at the sinking
}

TEST_F(BsTest, ADriftingHullMeetingTheFloorEndsAtOnce) {
    campaign();
    flat_floor(100.0f);
    PlWork* u = ship(0x33, 0, 968, 99.0f, 968);   // just under the floor
    update();
    u->obj.vital = 0;
    update();
    take();
    update();
    EXPECT_EQ(count("bs sink start"), 1);
    EXPECT_EQ(count("sound 10 "), 1);
    EXPECT_EQ(count("bs sink end"), 1);
    update();
    EXPECT_EQ(u->obj.phase, PHASE_ERASE);
}

// The wreck of type 0x30 stays drawn, hittable and counted at vital 0; its
// engine loop stops when it becomes the wreck; no list, no drift.
TEST_F(BsTest, TheWreckOfTheLargeHullStaysAndItsEngineStops) {
    campaign();
    Sys->cpu_alive[0] = 1;
    PlWork* u = ship(0x30, 4);
    update();
    EXPECT_EQ(count("bs loop start slot 0 loop 10"), 1);
    u->obj.vital = 0;
    update();
    EXPECT_EQ(u->obj.hit_off, 0);
    EXPECT_EQ(Sys->cpu_alive[0], 0);
    const s32 ax = u->obj.ang[0], az = u->obj.ang[2];
    f32 pos[3] = {u->obj.pos[0], u->obj.pos[1], u->obj.pos[2]};
    take();
    update(183);
    EXPECT_EQ(u->obj.step, 3);
    EXPECT_EQ(count("bs loop stop slot 0 loop 10"), 1);
    EXPECT_EQ(count("sound 10 "), 1);
    update(500);
    EXPECT_EQ(u->obj.phase, PHASE_DIE);
    EXPECT_EQ(u->obj.step, 3);
    EXPECT_EQ(u->obj.ang[0], ax);
    EXPECT_EQ(u->obj.ang[2], az);
    EXPECT_FLOAT_EQ(u->obj.pos[0], pos[0]);
    EXPECT_FLOAT_EQ(u->obj.pos[2], pos[2]);
    u->hit_window = 9.0f;
    u->obj.combo_count = 3;
    update();
    EXPECT_EQ(u->obj.vital, 0);
    EXPECT_EQ(u->obj.combo_count, 0);
    EXPECT_EQ(u->hit_window, 0.0f);
    EXPECT_EQ(u->obj.trans_req, 1);
    EXPECT_EQ(u->obj.hit_off, 0);
    EXPECT_EQ(Sys->cpu_alive[0], 0);
}

TEST_F(BsTest, LeavingShipsGiveTheirCountBackAtTheErase) {
    struct Case {
        bool campaign;
        s8 mission;
        s8 cpu_after, extra_after;
    };
    for (const Case& c : {Case{true, 1, 5, 4}, Case{true, 0, 4, 5}, Case{false, 1, 5, 5}, Case{false, 0, 4, 5}}) {
        SetUp();
        if (c.campaign) campaign();
        Sys->cpu_alive[0] = 5;
        Sys2->extra_alive[0] = 5;
        PlWork* u = ship(0x31, 0);
        u->obj.mission_unit = c.mission;
        update();
        u->obj.phase = PHASE_DIE;   // as a route end sets it
        update();
        EXPECT_EQ(u->obj.phase, PHASE_ERASE);
        update();
        EXPECT_EQ(Sys->cpu_alive[0], c.cpu_after) << c.campaign << int(c.mission);
        EXPECT_EQ(Sys2->extra_alive[0], c.extra_after) << c.campaign << int(c.mission);
    }
}

TEST_F(BsTest, AtMostOneHitLinePer600Updates) {
    campaign();
    PlWork* u = ship(0x33, 0);
    u->cfg.speaker = 2;
    update();
    for (int i = 0; i < 1300; i++) {
        u->obj.hit_result = 0x02;
        update();
    }
    const int lines = count("BsDmgVoiceSet");
    EXPECT_GE(lines, 2);
    EXPECT_LE(lines, 3);
    SetUp();
    campaign();
    u = ship(0x33, 0);
    update();
    for (int i = 0; i < 50; i++) {
        u->obj.hit_result = 0x02;
        update();
    }
    EXPECT_EQ(count("BsDmgVoiceSet"), 0);   // no speaker
    EXPECT_EQ(bs_work(u)->voice_pause, 0);
}

TEST_F(BsTest, PhasesAndTypesOutsideTheirRangesDoNothing) {
    PlWork* u = ship(0x30, 0);
    u->obj.phase = 7;
    update();
    EXPECT_EQ(u->obj.phase, 7);
    EXPECT_EQ(count("phase 7: nothing"), 1);
    u = ship(0x3e, 0);
    update();
    EXPECT_EQ(u->obj.phase, PHASE_INIT);
    EXPECT_EQ(count("is no ship"), 1);
}

TEST_F(BsTest, TheIndexTablesSpreadTheDraws) {
    // Type 0x30: draws 0 to 12 of a row pick points k, k + 4, ...; 13 to 15 pick 8 + k, 16 + k, 24 + k.
    const BsDieRow& d = BsDieData[0];
    for (int j = 0; j < 13; j++) EXPECT_EQ(d.mark_rnd[j], 4 * j);
    EXPECT_EQ(d.mark_rnd[13], 8);
    EXPECT_EQ(d.mark_rnd[14], 16);
    EXPECT_EQ(d.mark_rnd[15], 24);
    EXPECT_EQ(d.mark_rnd[16], 1);
    EXPECT_EQ(d.mark_rnd[16 + 13], 9);
    EXPECT_EQ(d.mark_rnd[63], 27);
    for (int t = 0; t < kShipTypes; t++) {
        const BsDieRow& r = BsDieData[t];
        std::vector<int> seen(size_t(r.mark_count), 0);
        for (int i = 0; i < 64; i++) {
            ASSERT_LT(r.mark_rnd[i], r.mark_count) << t;
            seen[r.mark_rnd[i]]++;
        }
        // Every point is drawn, none more than a fair share plus the extras.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0) << t;
        EXPECT_LE(r.crash_count, 3);
    }
    EXPECT_EQ(BsDieData[9].mark_pos, BsDieData[11].mark_pos);
    // Campaign rows never start a placed ship at 0 in the columns the test missions use.
    EXPECT_NE(BsVitalTbl1[1][10], 0);
}

}  // namespace
