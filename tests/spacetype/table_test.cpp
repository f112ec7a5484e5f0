// The space attack frame without a battle: the slot pairs by unit type, every
// cell of type 0x00's attack tables against its rows, the index tables, an
// empty cell, and the weapon change-over.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "unit/pl_common.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "unit/sp_attack.h"
#include "unit/sp_move.h"
#include "unit/sp_shot_turn.h"
#include "unit/space/sp00.h"
#include "unit/space/sp_type.h"

namespace {

// Field by field rather than by raw bytes, so any padding inside an entry cannot make two equal
// cells differ.
bool same(const PlAtckEntry& a, const PlAtckEntry& b) {
    return a.act == b.act && a.flags == b.flags && a.mode_u == b.mode_u && a.action_u == b.action_u &&
           a.mode_l == b.mode_l && a.action_l == b.action_l;
}

// The cell a table should hold at row r, column c.
using Rule = PlAtckEntry (*)(int r, int c);
// The column plays no part: each row has one action under lower mode 48, so row 7 gives action 6
// in every column. The -1 at row 4 is no action but marks the empty cell, which the empty-cell
// test below relies on.
PlAtckEntry norm_rule(int r, int) {
    constexpr s8 action[14] = {0, 0, 0, 1, -1, 0, 5, 6, 4, 0, 0, 2, 4, 4};
    if (action[r] < 0) return {-1, kAtckEmpty, -1, 0, -1, 0};
    return {0, 0x3, -2, 0, 48, action[r]};
}
// Columns 0 to 2 are upper-body cells that leave the lower mode at -1, with action 1 in row 7 and
// 0 elsewhere. From column 3 on the cell takes the whole body in lower mode 49: rows 3 and 7 use
// action 4, other rows use 2 in column 3 and 3 beyond it. So row 7 column 1 is upper action 1, and
// row 0 column 3 is lower action 2.
PlAtckEntry rifle_rule(int r, int c) {
    if (c <= 2) return {-1, 0x1, 49, s8(r == 7 ? 1 : 0), -1, 0};
    return {0, 0x3, -2, 0, 49, s8(r == 3 || r == 7 ? 4 : c == 3 ? 2 : 3)};
}
// The upper-body cells equal the rifle's; from column 3 on, action 2 holds for all rows, with no
// exception for 3 and 7.
PlAtckEntry bazooka_rule(int r, int c) {
    if (c <= 2) return {-1, 0x1, 49, s8(r == 7 ? 1 : 0), -1, 0};
    return {0, 0x3, -2, 0, 49, 2};
}
PlAtckEntry hammer_rule(int r, int) { return {0, 0x3, -2, 0, 49, s8(r == 5 || r == 13 ? 1 : 0)}; }
PlAtckEntry vulcan_rule(int, int) { return {-1, 0x1, 50, 0, -1, 0}; }

struct TableCase {
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const PlAtckTable* table;
    Rule rule;
};

class Sp00Tables : public ::testing::TestWithParam<TableCase> {};

TEST_P(Sp00Tables, EveryCellMatchesItsRow) {
    const TableCase& t = GetParam();
    // A change in the table's size stops the build here, before any cell is compared.
    static_assert(sizeof(PlAtckTable) == 560);
    for (int r = 0; r < kAtckSituations; r++)
        for (int c = 0; c < kAtckDirections; c++)
            EXPECT_TRUE(same(t.table->entry[r][c], t.rule(r, c))) << t.name << " row " << r << " column " << c;
}

INSTANTIATE_TEST_SUITE_P(All, Sp00Tables,
                         ::testing::Values(TableCase{"norm", &Sp00_Atck_Norm_Dat, norm_rule},
                                           TableCase{"rifle", &Sp00_Atck_Mshl_Dat, rifle_rule},
                                           TableCase{"bazooka", &Sp00B_Atck_Mshl_Dat, bazooka_rule},
                                           TableCase{"hammer", &Sp00H_Atck_Mshl_Dat, hammer_rule},
                                           TableCase{"vulcan", &Sp00_Atck_Sshl_Dat, vulcan_rule}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(SpaceTypeFrame, IndexTablesByTypeAndLoadout) {
    EXPECT_EQ(SpAtDat_Normal[0], &Sp00_Atck_Norm_Dat);
    EXPECT_EQ(SpAtDat_Sshl[0], &Sp00_Atck_Sshl_Dat);
    // Compared by address, not content: variants 2 and 3 must share one table, and variant 4 must
    // point back to variant 0's.
    const PlAtckTable* mshl[kVariants] = {&Sp00_Atck_Mshl_Dat, &Sp00B_Atck_Mshl_Dat, &Sp00H_Atck_Mshl_Dat,
                                          &Sp00H_Atck_Mshl_Dat, &Sp00_Atck_Mshl_Dat};
    const PlMotGroupTbl* mot[kVariants] = {&Sp00_Mot_Tbl, &Sp00B_Mot_Tbl, &Sp00H_Mot_Tbl, &Sp00H_Mot_Tbl,
                                           &Sp00_Mot_Tbl};
    for (int k = 0; k < kVariants; k++) {
        EXPECT_EQ(SpAtDat_Mshl[k], mshl[k]) << k;
        EXPECT_EQ(SpMotionTable[k], mot[k]) << k;
    }
    // Types 0x07 and 0x08 share every space table.
    EXPECT_EQ(SpAtDat_Normal[8], SpAtDat_Normal[7]);
    EXPECT_EQ(SpAtDat_Sshl[8], SpAtDat_Sshl[7]);
}

TEST(SpaceTypeFrame, SlotPairsByType) {
    EXPECT_EQ(SpMoveL_jmp[0], Sp00L_jmp_tbl);
    EXPECT_EQ(SpMoveU_jmp[0], Sp00U_jmp_tbl);
    for (int t = 1; t < kMechTypes; t++) {
        EXPECT_EQ(SpMoveL_jmp[t], sp_type_stub_L) << t;
        EXPECT_EQ(SpMoveU_jmp[t], sp_type_stub_U) << t;
    }
    EXPECT_EQ(SpMoveL_jmp[8], SpMoveL_jmp[7]);
    EXPECT_EQ(SpMoveU_jmp[8], SpMoveU_jmp[7]);
    // Type 0x00 fills upper slots 1 and 2 and lower slots 0, 1 and 6 (the
    // shot turn); the others stand.
    for (int s = 0; s < 16; s++) {
        const bool upper = s == 1 || s == 2, lower = s == 0 || s == 1 || s == 6;
        // Comparing two truth values checks both directions: a filled slot must differ from the
        // footwork handler and an unfilled one must be it. Slot 6, for example, must be footwork
        // in the upper table and something else in the lower.
        EXPECT_EQ(Sp00U_jmp_tbl[s] == plnmU_footwork, !upper) << s;
        EXPECT_EQ(Sp00L_jmp_tbl[s] == plnmL_footwork, !lower) << s;
    }
    EXPECT_EQ(Sp00L_jmp_tbl[6], spatL_turn_norm);
}

struct UnitBox {
    alignas(16) PlWork u;
};

TEST(SpaceTypeFrame, AnEmptyCellChangesNothing) {
    auto a = std::make_unique<UnitBox>();
    std::memset(&a->u, 0, sizeof a->u);
    // Non-zero starting values, so that a call which wrongly clears the modes or flags shows up in
    // the byte comparison.
    a->u.mode_l = 3;
    a->u.mode_u = 3;
    a->u.act_flags = 0x0004;
    a->u.atk_row = 4;
    for (s8 c = 0; c < kAtckDirections; c++) {
        a->u.atk_col = c;
        // Taken after the column is set, so the only differences memcmp can find are those made by
        // the call.
        auto before = std::make_unique<UnitBox>();
        std::memcpy(&before->u, &a->u, sizeof a->u);
        EXPECT_EQ(space::AttackNumSet(&a->u, &Sp00_Atck_Norm_Dat), 0);
        EXPECT_EQ(std::memcmp(&before->u, &a->u, sizeof a->u), 0) << int(c);
    }
    // A whole-body cell starts the family's init.
    a->u.atk_row = 7;
    a->u.atk_col = 2;
    // Row 7 holds flags 0x3, upper mode -2 and lower mode 48 with action 6, and the checks below
    // expect these values in the unit. The result is 2 here against 0 for an empty cell.
    EXPECT_EQ(space::AttackNumSet(&a->u, &Sp00_Atck_Norm_Dat), 2);
    EXPECT_EQ(a->u.mode_l, 48);
    EXPECT_EQ(a->u.mode_u, -2);
    EXPECT_EQ(a->u.act_l.action, 6);
    EXPECT_EQ(a->u.act_l.phase, 0);
    EXPECT_EQ(a->u.act_flags & 3, 3);
}

TEST(SpaceTypeFrame, ChangeOverSwapsTheWeaponFields) {
    auto a = std::make_unique<UnitBox>();
    std::memset(&a->u, 0, sizeof a->u);
    a->u.part_bits = 0x1;
    sp00_change_mode(&a->u, 0);
    EXPECT_EQ(a->u.weapon_set, 1);
    EXPECT_EQ(a->u.weapon_in_hand, 0);
    EXPECT_EQ(a->u.shield_pos, 1);
    EXPECT_EQ(a->u.glow_state, 1);
    EXPECT_EQ(a->u.part_bits, 0x1u);
    // Run on the same unit as the first call, because the zeroed unit already had weapon_set,
    // shield_pos and glow_state at 0; only after the first call does their return to 0 prove
    // anything. Bit 0 of part_bits must survive both calls.
    sp00_change_mode(&a->u, 1);
    EXPECT_EQ(a->u.weapon_set, 0);
    EXPECT_EQ(a->u.weapon_in_hand, 1);
    EXPECT_EQ(a->u.shield_pos, 0);
    EXPECT_EQ(a->u.glow_state, 0);
    EXPECT_EQ(a->u.part_bits, 0x1u | kSp00GunBit);
}

}  // namespace
