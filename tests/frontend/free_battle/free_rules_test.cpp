// The free-battle screen's rules on the selection record: the menu pad
// record's repeat, the side rule, and how the selection becomes the battle's
// unit records.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/free_main.h"
#include "battle/free_work.h"
#include "battle/game_setup.h"
#include "engine/system_work.h"
#include "tests/common/startup_fixture.h"
#include "unit/pl_work.h"

namespace {

// A held button repeats on its 31st frame and then every 5 frames; a
// release starts the count again.
TEST(FreePad, HeldButtonRepeatsOnTheThirtyFirstFrameThenEveryFive) {
    MenuPadRec r{};
    std::vector<int> repeats;
    for (int frame = 1; frame <= 50; frame++) {
        MakePadInfo(&r, SW_R1);
        if (r.repeat & SW_R1) repeats.push_back(frame);
        EXPECT_EQ(r.pressed, frame == 1 ? SW_R1 : 0) << frame;
    }
    EXPECT_EQ(repeats, (std::vector<int>{1, 31, 36, 41, 46}));
    MakePadInfo(&r, 0);
    EXPECT_EQ(r.released, SW_R1);
    EXPECT_EQ(r.hold[4], 0);
    MakePadInfo(&r, SW_R1 | SW_UP);
    EXPECT_EQ(r.repeat, SW_R1 | SW_UP);
    for (int frame = 2; frame <= 30; frame++) MakePadInfo(&r, SW_UP);
    EXPECT_EQ(r.repeat, 0);
    MakePadInfo(&r, SW_UP);
    EXPECT_EQ(r.repeat, SW_UP);
}

class FreeRules : public StartupFixture {
protected:
    FreeWorkRec* f = nullptr;
    void SetUp() override {
        StartupFixture::SetUp();
        f = FreeWork();
        std::memset(f, 0, sizeof *f);
        for (s32 s = 0; s < 2; s++) f->side_kinds[s] = 0x005fffffu & free_select_mask_tbl[s];
        f->slot_cursor[0] = 0;
        f->slot_cursor[1] = 3;
        // Slots 0, 1 on side 0, slots 2, 3 on side 1, all random CPU units.
        for (s32 k = 0; k < 4; k++) set(k, s8(k / 2), 32, -1);
        f->stage_sel = 0;
        stage_right_check(f);
    }
    void set(s32 slot, s8 side, s8 sel, s8 ctrl) {
        f->slot_side[slot][0] = side;
        f->slot_sel[slot][0] = sel;
        f->slot_ctrl[slot][0] = ctrl;
        f->slot_level[slot][0] = 2;
        f->slot_variant[slot][0] = 0;
        type_no_set(f, slot);
    }
};

// Which slot the side rule moves to an emptied side.
TEST_F(FreeRules, SideRuleMovesACpuUnitElseAHumanOfTheLastTwoElseRefuses) {
    struct Case {
        const char* what;
        s8 side[4], sel[4], ctrl[4];
        u8 busy;   // slot_open bits
        s32 player, answer;
    };
    const Case cases[] = {
        {"both sides hold units", {0, 0, 1, 1}, {32, 32, 32, 32}, {0, -1, -1, -1}, 0, 0, 4},
        {"an empty slot does not count", {0, 0, 1, 1}, {32, 32, -1, 32}, {0, -1, -1, 1}, 0, 0, 4},
        {"player 0 searches 1, 2, 3, 0: slot 1", {0, 0, 0, 0}, {32, 32, 32, 32}, {0, -1, -1, -1}, 0, 0, 1},
        {"player 1 searches 2, 1, 0, 3: slot 2", {1, 1, 1, 1}, {32, 32, 32, 32}, {-1, -1, -1, 1}, 0, 1, 2},
        {"a slot under edit stays", {0, 0, 0, 0}, {32, 32, 32, 32}, {0, -1, -1, -1}, 2, 0, 2},
        {"the player's own slot stays", {0, 0, 0, 0}, {32, -1, -1, 32}, {-1, -1, -1, 1}, 0, 1, 0},
        {"no CPU unit: a human of the last two", {0, 0, 0, 0}, {32, -1, -1, 32}, {0, -1, -1, 1}, 0, 0, 3},
        {"a human outside the last two stays", {1, 1, 1, 1}, {-1, 32, -1, 32}, {-1, 0, -1, 1}, 0, 1, -1},
        {"nothing to move", {0, 0, 0, 0}, {32, -1, -1, -1}, {0, -1, -1, -1}, 0, 0, -1},
    };
    for (const Case& c : cases) {
        for (s32 k = 0; k < 4; k++) set(k, c.side[k], c.sel[k], c.ctrl[k]);
        f->slot_open = c.busy;
        EXPECT_EQ(team_select_check(f, c.player), c.answer) << c.what;
    }
}

// team_select_right moves the pulled unit over and makes an unfitting unit random.
TEST_F(FreeRules, APulledUnitThatDoesNotFitItsNewSideBecomesRandom) {
    set(0, 0, 0, 0);   // row 0: unit type 0, side 0
    set(1, 0, 1, -1);  // row 1: unit type 1, side 0 only
    set(2, 0, -1, -1);
    set(3, 0, 32, -1);
    EXPECT_EQ(team_select_right(f, 0), 1);
    EXPECT_EQ(f->slot_side[1][0], 1);
    EXPECT_EQ(f->slot_sel[1][0], 32);
    EXPECT_EQ(f->slot_kind[1], 32);
    EXPECT_EQ(f->slot_side[0][0], 0);   // the player's own slot is untouched
    EXPECT_EQ(f->slot_sel[0][0], 0);
}

// Rows 0 to 6 are side 0's, rows 10 to 24 side 1's, the rest nobody's.
TEST_F(FreeRules, SideMasksGiveEachSideItsRows) {
    for (s32 row = 0; row < 32; row++) {
        set(0, 0, s8(row), -1);
        set(1, 1, s8(row), -1);
        EXPECT_EQ(type_select_check(f, 0), row <= 6 ? 1 : 0) << row;
        EXPECT_EQ(type_select_check(f, 1), row >= 10 && row <= 24 ? 1 : 0) << row;
    }
    EXPECT_EQ(free_unit_kind(6), 22);   // a Brontar row: type 33 is kind 22
    EXPECT_EQ(free_unit_kind(31), 21);
}

// The two exceptions of the writing: type 4 with variant 3 fights as
// variant 0 with weapon set 1; type 0 with variant 2 adds the stage kind.
TEST_F(FreeRules, ReadySetWritesHumansFirstAndTheVariantExceptions) {
    f->entry_bits = 1;
    f->stage_sel = 1;   // list entry 1: stage 17, stage kind 1
    stage_right_check(f);
    ASSERT_EQ(f->stage_id, 17);
    ASSERT_EQ(f->stage_flag, 1);
    set(0, 0, 0, -1);
    f->slot_variant[0][0] = 2;   // type 0, variant 2: a CPU unit
    set(1, 0, -1, -1);
    set(2, 1, 11, 0);            // type 4, variant 3: pad 0's unit
    f->slot_variant[2][0] = 3;
    f->slot_level[2][0] = 4;
    set(3, 1, 11, -1);
    f->slot_variant[3][0] = 1;
    f->slot_level[3][0] = 0;
    free_ready_set();

    EXPECT_EQ(Sys->entry_mask, 1);
    EXPECT_EQ(Sys->side_humans[1], 1);
    EXPECT_EQ(Sys->side_humans[0], 0);
    EXPECT_EQ(Sys2->side_cpu_need[0], 1);
    EXPECT_EQ(Sys2->side_cpu_need[1], 1);
    // Record 0 is pad 0's (slot 2); the CPU slots 0 and 3 take records 1 and 2.
    EXPECT_EQ(Sys2->slot_pad[0], 0);
    EXPECT_EQ(Sys2->pl_unit[0], 4);
    EXPECT_EQ(Sys2->pl_variant[0], 0);
    EXPECT_EQ(Sys2->pl_weapon[0], 1);
    EXPECT_EQ(Sys2->slot_pad[1], -1);
    EXPECT_EQ(Sys2->pl_unit[2], 0);
    EXPECT_EQ(Sys2->pl_variant[2], 3);
    EXPECT_EQ(Sys2->pl_unit[4], 4);
    EXPECT_EQ(Sys2->pl_variant[4], 1);
    EXPECT_EQ(Sys2->pl_weapon[4], 0);
    EXPECT_EQ(Sys2->pl_unit[6], -1);
    for (s32 u = 0; u < 4; u++) EXPECT_EQ(Sys2->pl_unit[2 * u + 1], Sys2->pl_unit[2 * u]) << u;
    EXPECT_EQ(Sys2->cur_group, 5);
    EXPECT_EQ(Sys2->cur_round, 1);

    FreeKXTypeSet();
    EXPECT_EQ(pl_work(0)->cfg.cpu_pilot, 0);
    EXPECT_EQ(pl_work(0)->cfg.unit_level, 0);   // level 4
    EXPECT_EQ(pl_work(0)->em.level_offset, 20);
    EXPECT_EQ(pl_work(0)->cfg.sub_kind, 1);
    EXPECT_EQ(pl_work(1)->cfg.cpu_pilot, 1);
    EXPECT_EQ(pl_work(2)->cfg.unit_level, 14);  // level 0
    EXPECT_EQ(pl_work(2)->em.level_offset, 4);
    EXPECT_EQ(pl_work(3)->obj.alive, 0);
    EXPECT_EQ(Sys2->player_side, 1);
    EXPECT_EQ(StorePlWork[0].weapon_set, 1);
    EXPECT_EQ(StorePlWork[1].cpu_pilot, 1);
}

// Without a human the joined pads (or both) take the entry mask; a random
// unit is drawn among the rows the side may take on the stage.
TEST_F(FreeRules, WatchBattleEntryMaskAndRandomUnitsFitSideAndStage) {
    for (u8 bits : {u8(0), u8(2)}) {
        f->entry_bits = bits;
        f->stage_sel = 22;   // stage 11
        stage_right_check(f);
        free_ready_set();
        EXPECT_EQ(Sys->entry_mask, bits ? bits : 3);
        for (s32 u = 0; u < 4; u++) {
            const s8 side = Sys2->pl_side[u];
            bool found = false;
            for (s32 row = 0; row < 32; row++) {
                if (type_param_tbl[row][0] != Sys2->pl_unit[2 * u]) continue;
                const s32 k = free_unit_kind(row);
                found = found || ((f->side_kinds[side] & select_enable_tbl[11]) >> k & 1);
            }
            EXPECT_TRUE(found) << "record " << u << " type " << int(Sys2->pl_unit[2 * u]);
        }
    }
}


// The mode's first frame: names (the language's defaults for empty saved
// names; a 16-byte saved name whole, without a terminator) and the slots:
// joined pads take slot 0 (pad 0) and slot 3 (pad 1), the rest are CPU units.
TEST_F(FreeRules, ModeStartNamesAndSlotDefaults) {
    struct Case {
        s8 language;
        u8 entry;
        const char* saved0;
        const char* name0;
        const char* name1;
        s8 len0, ctrl0, ctrl3;
    };
    const char* kPilote1 = "\x82\x6f\x82\x68\x82\x6b\x82\x6e\x82\x73\x82\x64\x82\x50";
    const char* kPilote2 = "\x82\x6f\x82\x68\x82\x6b\x82\x6e\x82\x73\x82\x64\x82\x51";
    const char* kLong = "\x82\x60\x82\x61\x82\x62\x82\x63\x82\x64\x82\x65\x82\x66\x82\x67";
    const Case cases[] = {
        {1, 1, "", kPilote1, kPilote2, 7, 0, -1},
        {1, 2, kLong, kLong, kPilote2, 8, -1, 1},
        {1, 3, "", kPilote1, kPilote2, 7, 0, 1},
    };
    for (const Case& c : cases) {
        Sys->language = c.language;
        Sys->entry_mask = c.entry;
        std::memset(Sys2->pl_name_saved, 0, sizeof Sys2->pl_name_saved);
        std::memcpy(Sys2->pl_name_saved[0], c.saved0, std::strlen(c.saved0));
        std::memset(Sys2->pl_name[0], 0x55, 16);
        Sys->step1 = Sys->step2 = 0;
        MainFree();
        EXPECT_EQ(Sys2->progress, 96);
        EXPECT_EQ(Sys->step2, 1);
        EXPECT_EQ(std::memcmp(Sys2->pl_name[0], c.name0, std::strlen(c.name0)), 0);
        if (std::strlen(c.name0) < 16) {
            EXPECT_EQ(Sys2->pl_name[0][std::strlen(c.name0)], 0);
        }
        EXPECT_EQ(std::memcmp(Sys2->pl_name[1], c.name1, std::strlen(c.name1)), 0);
        EXPECT_EQ(Sys2->pl_name_len[0], c.len0);
        EXPECT_EQ(FreeWork()->entry_bits, c.entry);
        EXPECT_EQ(std::memcmp(FreeWork()->name_copy, Sys2->pl_name_saved, 32), 0);
        EXPECT_EQ(FreeWork()->stage_random, 1);
        const FreeWorkRec* w = FreeWork();
        for (int k = 0; k < 4; k++) {
            EXPECT_EQ(w->slot_side[k][0], k / 2);
            EXPECT_EQ(w->slot_sel[k][0], 32);
            EXPECT_EQ(w->slot_level[k][0], 2);
            EXPECT_EQ(w->slot_ctrl[k][0], k == 0 ? c.ctrl0 : k == 3 ? c.ctrl3 : -1) << k;
        }
    }
}

}  // namespace
