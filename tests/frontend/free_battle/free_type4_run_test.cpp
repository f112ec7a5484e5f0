// The free battle's variant exception in a battle: pad 0's type-4 unit
// chosen with variant 3 is written by the ready step as variant 0 with
// weapon set 1, and the battle set-up brings it into the fight that way
// (its model loaded as variant 0), beside a CPU type-4 unit of variant 1.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/free_main.h"
#include "battle/free_work.h"
#include "engine/system_work.h"
#include "tests/common/battle_harness.h"
#include "unit/pl_work.h"

namespace {

constexpr s8 kType4Row = 11;   // the unit list's row of type 4

void set(FreeWorkRec* f, s32 slot, s8 side, s8 sel, s8 ctrl, s8 variant) {
    f->slot_side[slot][0] = side;
    f->slot_sel[slot][0] = sel;
    f->slot_ctrl[slot][0] = ctrl;
    f->slot_level[slot][0] = 2;
    f->slot_variant[slot][0] = variant;
    type_no_set(f, slot);
}

// What the free-battle screen leaves at its ready step on stage 0.
void free_ready() {
    FreeWorkRec* f = FreeWork();
    std::memset(f, 0, sizeof *f);
    for (s32 s = 0; s < 2; s++) f->side_kinds[s] = 0x005fffffu & free_select_mask_tbl[s];
    f->slot_cursor[0] = 0;
    f->slot_cursor[1] = 3;
    f->entry_bits = 1;
    set(f, 0, 0, kType4Row, 0, 3);    // pad 0: type 4, variant 3
    set(f, 1, 0, -1, -1, 0);
    set(f, 2, 1, kType4Row, -1, 1);   // a CPU unit: type 4, variant 1
    set(f, 3, 1, -1, -1, 0);
    f->stage_sel = 0;
    stage_right_check(f);
    free_ready_set();
    FreeKXTypeSet();
}

struct Unit {
    s32 alive, cpu, type, variant, sub_kind;
};
Unit unit_of(s32 slot) {
    const PlWork* u = pl_work(slot);
    return {u->obj.alive, u->cfg.cpu_pilot, u->cfg.unit_type, u->cfg.variant, u->cfg.sub_kind};
}

}  // namespace

TEST(FreeType4, VariantThreeFightsAsVariantZeroWithWeaponSetOne) {
    ASSERT_EQ(type_param_tbl[kType4Row][0], 4);
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.before_loads = free_ready;
    Unit first{}, later{}, cpu{};
    c.calls.push_back({1, HarnessPoint::kUpdateEnd, [&] {
                           first = unit_of(0);
                           cpu = unit_of(1);
                       }});
    c.calls.push_back({20, HarnessPoint::kUpdateEnd, [&] { later = unit_of(0); }});
    BattleHarness h;
    h.start(c);
    h.run_updates(20);
    bool variant0_loaded = false, variant3_loaded = false;
    for (s32 i = 0; i < 6; i++) {
        variant0_loaded |= Sys->load_type[i] == 4 && Sys->load_var[i] == 0 && Sys->load_side[i] == 0;
        variant3_loaded |= Sys->load_type[i] == 4 && Sys->load_var[i] == 3;
    }
    h.stop();
    EXPECT_EQ(first.alive, 1);
    EXPECT_EQ(first.cpu, 0);
    EXPECT_EQ(first.type, 4);
    EXPECT_EQ(first.variant, 0);
    EXPECT_EQ(first.sub_kind, 1);
    EXPECT_EQ(later.alive, 1);
    EXPECT_EQ(later.variant, 0);
    EXPECT_EQ(later.sub_kind, 1);
    EXPECT_TRUE(variant0_loaded);
    EXPECT_FALSE(variant3_loaded);
    EXPECT_EQ(cpu.alive, 1);
    EXPECT_EQ(cpu.cpu, 1);
    EXPECT_EQ(cpu.type, 4);
    EXPECT_EQ(cpu.variant, 1);
}
