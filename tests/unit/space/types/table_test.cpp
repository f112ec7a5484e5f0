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
#include "unit/pl_aim.h"
#include "unit/space/sp_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_move.h"
#include "unit/ground/pl13.h"
#include "unit/ground/pl14.h"

namespace {

bool same(const PlAtckEntry& a, const PlAtckEntry& b) {
    return a.act == b.act && a.flags == b.flags && a.mode_u == b.mode_u && a.action_u == b.action_u &&
           a.mode_l == b.mode_l && a.action_l == b.action_l;
}

// The cell a table should hold at row r, column c.
using Rule = PlAtckEntry (*)(int r, int c);
PlAtckEntry norm_rule(int r, int) {
    constexpr s8 action[14] = {0, 0, 0, 1, -1, 0, 5, 6, 4, 0, 0, 2, 4, 4};
    if (action[r] < 0) return {-1, kAtckEmpty, -1, 0, -1, 0};
    return {0, 0x3, -2, 0, 48, action[r]};
}
PlAtckEntry rifle_rule(int r, int c) {
    if (c <= 2) return {-1, 0x1, 49, s8(r == 7 ? 1 : 0), -1, 0};
    return {0, 0x3, -2, 0, 49, s8(r == 3 || r == 7 ? 4 : c == 3 ? 2 : 3)};
}
PlAtckEntry bazooka_rule(int r, int c) {
    if (c <= 2) return {-1, 0x1, 49, s8(r == 7 ? 1 : 0), -1, 0};
    return {0, 0x3, -2, 0, 49, 2};
}
PlAtckEntry hammer_rule(int r, int) { return {0, 0x3, -2, 0, 49, s8(r == 5 || r == 13 ? 1 : 0)}; }
PlAtckEntry vulcan_rule(int, int) { return {-1, 0x1, 50, 0, -1, 0}; }

constexpr PlAtckEntry kNoCell = {-1, kAtckEmpty, -2, 0, -1, 0};
PlAtckEntry melee_cell(s8 family) { return {0, 0x3, -2, 0, 48, family}; }
// Type 0x01: the two-hit combo, the jump slash (rising, diving, boosting;
// 13), the step combo (11, 12), the spin combo (6), the rush (7).
PlAtckEntry norm01_rule(int r, int) {
    constexpr s8 family[14] = {0, 0, 0, 1, -1, 0, 3, 4, 0, 0, 0, 2, 2, 1};
    return family[r] < 0 ? kNoCell : melee_cell(family[r]);
}
// The upper rifle (boosting form in row 7) or the turning rifle by zone; the stance rifle in row 4.
PlAtckEntry rifle01_rule(int r, int c) {
    if (r == 4) return {-1, 0x3, -2, 0, 51, 0};
    if (c <= 2) return {-1, 0x1, 49, s8(r == 7 ? 1 : 0), -1, 0};
    return {0, 0x3, -2, 0, 49, 2};
}
PlAtckEntry cannon01_rule(int r, int) {
    if (r == 4) return {-1, 0x3, -2, 0, 51, 1};
    return {0, 0x3, -2, 0, 50, 0};
}
// Type 0x02: two-hit (0 to 2, 5, 9, 10), jump (3), step (11), dive (8, 12,
// 13), reverse (6), rush (7).
PlAtckEntry norm02_rule(int r, int) {
    constexpr s8 family[14] = {0, 0, 0, 1, -1, 0, 4, 5, 3, 0, 0, 2, 3, 3};
    return family[r] < 0 ? kNoCell : melee_cell(family[r]);
}
PlAtckEntry spray02_rule(int r, int c) {
    if (c <= 2) return {-1, 0x1, 49, s8(r == 7 ? 1 : 0), -1, 0};
    return {0, 0x3, -2, 0, 49, 2};
}

// Type 0x03: standing combo (0 to 2, 5, 8 to 10), jump (3, 13), step
// strikes (11, 12), reverse (6), boosting strike (7); the machine gun's and
// the bazooka's tables are the same bytes; the cracker in every cell.
PlAtckEntry norm03_rule(int r, int) {
    constexpr s8 family[14] = {0, 0, 0, 1, -1, 0, 4, 5, 0, 0, 0, 2, 3, 1};
    return family[r] < 0 ? kNoCell : melee_cell(family[r]);
}
PlAtckEntry cracker03_rule(int, int) { return {0, 0x3, -2, 0, 50, 0}; }
// Type 0x04: two-hit (0 to 2, 5, 8 to 10), jump (3, 13), step (11), reverse
// (6, 12), boost (7); the tank cannon's whole-body shot in every row but 4,
// the special there.
PlAtckEntry norm04_rule(int r, int) {
    constexpr s8 family[14] = {0, 0, 0, 1, -1, 0, 3, 4, 0, 0, 0, 2, 3, 1};
    return family[r] < 0 ? kNoCell : melee_cell(family[r]);
}
PlAtckEntry cannon04_rule(int r, int) {
    if (r == 4) return {-1, 0x3, -2, 0, 51, 0};
    return {0, 0x3, -2, 0, 49, 0};
}

// Type 0x05: three-hit combo (0 to 2, 5, 9, 10), jump (3, 13), step (11),
// leap (8, 12), reverse (6), boost (7).
PlAtckEntry norm05_rule(int r, int) {
    constexpr s8 family[14] = {0, 0, 0, 1, -1, 0, 4, 5, 3, 0, 0, 2, 3, 1};
    return family[r] < 0 ? kNoCell : melee_cell(family[r]);
}

// Types 0x07 and 0x08: three-hit combo (0 to 2, 5, 9, 10), jump (3, 13),
// rushing strike (11), step attack (6, 8, 12), boosting rush (7); the
// sub-weapon shot from the upper half in every cell.
PlAtckEntry norm07_rule(int r, int) {
    constexpr s8 family[14] = {0, 0, 0, 1, -1, 0, 3, 5, 3, 0, 0, 2, 3, 1};
    return family[r] < 0 ? kNoCell : melee_cell(family[r]);
}
PlAtckEntry sub07_rule(int, int) { return {-1, 0x1, 50, 0, -1, 0}; }

// Type 0x09: three-hit combo (0 to 2, 5, 9, 10), jump (3, 13), step attacks
// (6, 11 and 8, 12), boosting rush (7); the spinning part everywhere but 4.
PlAtckEntry norm09_rule(int r, int) {
    constexpr s8 family[14] = {0, 0, 0, 1, -1, 0, 2, 4, 3, 0, 0, 2, 3, 1};
    return family[r] < 0 ? kNoCell : melee_cell(family[r]);
}
PlAtckEntry spin_rule(int r, int) { return r == 4 ? kNoCell : PlAtckEntry{0, 0x3, -2, 0, 50, 0}; }
// Type 0x0a: three-hit combo, jump (3, 13), step (11), single hit (8, 12),
// lunge (6), charge (7).
PlAtckEntry norm0a_rule(int r, int) {
    constexpr s8 family[14] = {0, 0, 0, 1, -1, 0, 4, 5, 3, 0, 0, 2, 3, 1};
    return family[r] < 0 ? kNoCell : melee_cell(family[r]);
}
// Type 0x0b: a melee attack in every row; the sub weapon from the upper half
// ahead and whole-body behind and in every direction of row 7.
PlAtckEntry norm0b_rule(int r, int) {
    constexpr s8 family[14] = {0, 0, 0, 1, 0, 0, 4, 5, 0, 0, 0, 2, 3, 1};
    return melee_cell(family[r]);
}
PlAtckEntry sub0b_rule(int r, int c) {
    if (c <= 2 && r != 7) return {-1, 0x1, 50, 0, -1, 0};
    return {0, 0x3, -2, 0, 50, 1};
}

struct TableCase {
    const char* name;
    const PlAtckTable* table;
    Rule rule;
};

class Sp00Tables : public ::testing::TestWithParam<TableCase> {};

TEST_P(Sp00Tables, EveryCellMatchesItsRow) {
    const TableCase& t = GetParam();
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
                                           TableCase{"vulcan", &Sp00_Atck_Sshl_Dat, vulcan_rule},
                                           TableCase{"norm01", &Sp01_Atck_Norm_Dat, norm01_rule},
                                           TableCase{"rifle01", &Sp01_Atck_Mshl_Dat, rifle01_rule},
                                           TableCase{"cannon01", &Sp01_Atck_Sshl_Dat, cannon01_rule},
                                           TableCase{"norm02", &Sp02_Atck_Norm_Dat, norm02_rule},
                                           TableCase{"spray02", &Sp02_Atck_Mshl_Dat, spray02_rule},
                                           TableCase{"vulcan02", &Sp02_Atck_Sshl_Dat, vulcan_rule},
                                           TableCase{"norm03", &Sp03_Atck_Norm_Dat, norm03_rule},
                                           TableCase{"machine03", &Sp03_Atck_Mshl_Dat, spray02_rule},
                                           TableCase{"bazooka03", &Sp03B_Atck_Mshl_Dat, spray02_rule},
                                           TableCase{"cracker03", &Sp03_Atck_Sshl_Dat, cracker03_rule},
                                           TableCase{"norm04", &Sp04_Atck_Norm_Dat, norm04_rule},
                                           TableCase{"machine04", &Sp04_Atck_Mshl_Dat, spray02_rule},
                                           TableCase{"bazooka04", &Sp04B_Atck_Mshl_Dat, spray02_rule},
                                           TableCase{"cannon04", &Sp04S_Atck_Mshl_Dat, cannon04_rule},
                                           TableCase{"sub04", &Sp04_Atck_Sshl_Dat, cracker03_rule},
                                           TableCase{"norm05", &Sp05_Atck_Norm_Dat, norm05_rule},
                                           TableCase{"machine05", &Sp05_Atck_Mshl_Dat, spray02_rule},
                                           TableCase{"bazooka05", &Sp05B_Atck_Mshl_Dat, spray02_rule},
                                           TableCase{"cracker05", &Sp05_Atck_Sshl_Dat, cracker03_rule},
                                           TableCase{"norm07", &Sp07_Atck_Norm_Dat, norm07_rule},
                                           TableCase{"bazooka07", &Sp07_Atck_Mshl_Dat, spray02_rule},
                                           TableCase{"sub07", &Sp07_Atck_Sshl_Dat, sub07_rule},
                                           TableCase{"norm09", &Sp09_Atck_Norm_Dat, norm09_rule},
                                           TableCase{"rifle09", &Sp09_Atck_Mshl_Dat, spray02_rule},
                                           TableCase{"spin09", &Sp09_Atck_Sshl_Dat, spin_rule},
                                           TableCase{"norm0a", &Sp0a_Atck_Norm_Dat, norm0a_rule},
                                           TableCase{"rifle0a", &Sp0a_Atck_Mshl_Dat, spray02_rule},
                                           TableCase{"spin0a", &Sp0a_Atck_Sshl_Dat, spin_rule},
                                           TableCase{"norm0b", &Sp0b_Atck_Norm_Dat, norm0b_rule},
                                           TableCase{"gun0b", &Sp0b_Atck_Mshl_Dat, spray02_rule},
                                           TableCase{"sub0b", &Sp0b_Atck_Sshl_Dat, sub0b_rule}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(SpaceTypeFrame, IndexTablesByTypeAndLoadout) {
    EXPECT_EQ(SpAtDat_Normal[0], &Sp00_Atck_Norm_Dat);
    EXPECT_EQ(SpAtDat_Sshl[0], &Sp00_Atck_Sshl_Dat);
    const PlAtckTable* mshl[kVariants] = {&Sp00_Atck_Mshl_Dat, &Sp00B_Atck_Mshl_Dat, &Sp00H_Atck_Mshl_Dat,
                                          &Sp00H_Atck_Mshl_Dat, &Sp00_Atck_Mshl_Dat};
    const PlMotGroupTbl* mot[kVariants] = {&Sp00_Mot_Tbl, &Sp00B_Mot_Tbl, &Sp00H_Mot_Tbl, &Sp00H_Mot_Tbl,
                                           &Sp00_Mot_Tbl};
    for (int k = 0; k < kVariants; k++) {
        EXPECT_EQ(SpAtDat_Mshl[k], mshl[k]) << k;
        EXPECT_EQ(SpMotionTable[k], mot[k]) << k;
    }
    for (int t = 1; t <= 2; t++) {
        const PlAtckTable* norm[3] = {nullptr, &Sp01_Atck_Norm_Dat, &Sp02_Atck_Norm_Dat};
        const PlAtckTable* main[3] = {nullptr, &Sp01_Atck_Mshl_Dat, &Sp02_Atck_Mshl_Dat};
        const PlAtckTable* sub[3] = {nullptr, &Sp01_Atck_Sshl_Dat, &Sp02_Atck_Sshl_Dat};
        const PlMotGroupTbl* mots[3] = {nullptr, &Sp01_Mot_Tbl, &Sp02_Mot_Tbl};
        EXPECT_EQ(SpAtDat_Normal[t], norm[t]);
        EXPECT_EQ(SpAtDat_Sshl[t], sub[t]);
        for (int k = 0; k < kVariants; k++) {
            EXPECT_EQ(SpAtDat_Mshl[t * kVariants + k], main[t]) << t << " " << k;
            EXPECT_EQ(SpMotionTable[t * kVariants + k], mots[t]) << t << " " << k;
        }
    }
    // Type 0x03: loadout 1 the bazooka's tables, the others the machine gun's.
    EXPECT_EQ(SpAtDat_Normal[3], &Sp03_Atck_Norm_Dat);
    EXPECT_EQ(SpAtDat_Sshl[3], &Sp03_Atck_Sshl_Dat);
    for (int k = 0; k < kVariants; k++) {
        EXPECT_EQ(SpAtDat_Mshl[15 + k], k == 1 ? &Sp03B_Atck_Mshl_Dat : &Sp03_Atck_Mshl_Dat) << k;
        EXPECT_EQ(SpMotionTable[15 + k], k == 1 ? &Sp03B_Mot_Tbl : &Sp03_Mot_Tbl) << k;
        EXPECT_EQ(SpShotCalcPtr[k][3], k == 1 ? sp03b_calc_pos : sp03_calc_pos) << k;
    }
    // Type 0x04: the machine gun's tables for loadouts 0, 3, 4, the bazooka's, the cannon's.
    EXPECT_EQ(SpAtDat_Normal[4], &Sp04_Atck_Norm_Dat);
    EXPECT_EQ(SpAtDat_Sshl[4], &Sp04_Atck_Sshl_Dat);
    const PlAtckTable* main04[kVariants] = {&Sp04_Atck_Mshl_Dat, &Sp04B_Atck_Mshl_Dat, &Sp04S_Atck_Mshl_Dat,
                                            &Sp04_Atck_Mshl_Dat, &Sp04_Atck_Mshl_Dat};
    const PlMotGroupTbl* mot04[kVariants] = {&Sp04_Mot_Tbl, &Sp04B_Mot_Tbl, &Sp04S_Mot_Tbl, &Sp04_Mot_Tbl,
                                             &Sp04_Mot_Tbl};
    const f32 (*pos04[kVariants])[4] = {sp04_calc_pos, sp04b_calc_pos, sp04s_calc_pos, sp04_calc_pos,
                                        sp04_calc_pos};
    for (int k = 0; k < kVariants; k++) {
        EXPECT_EQ(SpAtDat_Mshl[20 + k], main04[k]) << k;
        EXPECT_EQ(SpMotionTable[20 + k], mot04[k]) << k;
        EXPECT_EQ(SpShotCalcPtr[k][4], pos04[k]) << k;
    }
    // Type 0x05: loadout 1 the bazooka's tables and pivots, every other the machine gun's.
    EXPECT_EQ(SpAtDat_Normal[5], &Sp05_Atck_Norm_Dat);
    EXPECT_EQ(SpAtDat_Sshl[5], &Sp05_Atck_Sshl_Dat);
    for (int k = 0; k < kVariants; k++) {
        EXPECT_EQ(SpAtDat_Mshl[25 + k], k == 1 ? &Sp05B_Atck_Mshl_Dat : &Sp05_Atck_Mshl_Dat) << k;
        EXPECT_EQ(SpMotionTable[25 + k], k == 1 ? &Sp05B_Mot_Tbl : &Sp05_Mot_Tbl) << k;
        EXPECT_EQ(SpShotCalcPtr[k][5], k == 1 ? sp05b_calc_pos : sp05_calc_pos) << k;
    }
    // The weapon hand's pivots in space: type 0x01's and 0x02's own blocks.
    EXPECT_EQ(SpShotCalcPtr[0][1], sp01_calc_pos);
    EXPECT_EQ(SpShotCalcPtr[1][1], sp01_calc_pos);
    EXPECT_EQ(SpShotCalcPtr[4][2], sp02_calc_pos);
    // Types 0x07 and 0x08 share every space table but the hand pivots.
    EXPECT_EQ(SpAtDat_Normal[7], &Sp07_Atck_Norm_Dat);
    EXPECT_EQ(SpAtDat_Sshl[7], &Sp07_Atck_Sshl_Dat);
    EXPECT_EQ(SpAtDat_Normal[8], SpAtDat_Normal[7]);
    EXPECT_EQ(SpAtDat_Sshl[8], SpAtDat_Sshl[7]);
    for (int k = 0; k < 2 * kVariants; k++) {
        EXPECT_EQ(SpAtDat_Mshl[35 + k], &Sp07_Atck_Mshl_Dat) << k;
        EXPECT_EQ(SpMotionTable[35 + k], &Sp07_Mot_Tbl) << k;
    }
    for (int k = 0; k < kVariants; k++) {
        EXPECT_EQ(SpShotCalcPtr[k][7], spxx_calc_pos) << k;
        EXPECT_EQ(SpShotCalcPtr[k][8], sp08_calc_pos) << k;
    }
    // Types 0x09 to 0x0b: one set of tables each for every loadout; types
    // 0x09 and 0x0a share their hand pivots.
    const PlAtckTable* const t_norm[3] = {&Sp09_Atck_Norm_Dat, &Sp0a_Atck_Norm_Dat, &Sp0b_Atck_Norm_Dat};
    const PlAtckTable* const t_mshl[3] = {&Sp09_Atck_Mshl_Dat, &Sp0a_Atck_Mshl_Dat, &Sp0b_Atck_Mshl_Dat};
    const PlAtckTable* const t_sshl[3] = {&Sp09_Atck_Sshl_Dat, &Sp0a_Atck_Sshl_Dat, &Sp0b_Atck_Sshl_Dat};
    const PlMotGroupTbl* const t_mot[3] = {&Sp09_Mot_Tbl, &Sp0a_Mot_Tbl, &Sp0b_Mot_Tbl};
    const f32(*const pivots[3])[4] = {sp09_calc_pos, sp09_calc_pos, sp0b_calc_pos};
    for (int t = 0; t < 3; t++) {
        EXPECT_EQ(SpAtDat_Normal[9 + t], t_norm[t]) << t;
        EXPECT_EQ(SpAtDat_Sshl[9 + t], t_sshl[t]) << t;
        for (int k = 0; k < kVariants; k++) {
            EXPECT_EQ(SpAtDat_Mshl[(9 + t) * kVariants + k], t_mshl[t]) << t << k;
            EXPECT_EQ(SpMotionTable[(9 + t) * kVariants + k], t_mot[t]) << t << k;
            EXPECT_EQ(SpShotCalcPtr[k][9 + t], pivots[t]) << t << k;
        }
    }
    // Types 0x11 and 0x12: one set of tables each for every loadout; type
    // 0x12's arm pivots with loadout 0 alone, the zero set for loadouts 1 to
    // 4 (3 and 4 share their own table).
    const PlAtckTable* const g_norm[2] = {&Sp11_Atck_Norm_Dat, &Sp12_Atck_Norm_Dat};
    const PlAtckTable* const g_mshl[2] = {&Sp11_Atck_Mshl_Dat, &Sp12_Atck_Mshl_Dat};
    const PlAtckTable* const g_sshl[2] = {&Sp11_Atck_Sshl_Dat, &Sp12_Atck_Sshl_Dat};
    const PlMotGroupTbl* const g_mot[2] = {&Sp11_Mot_Tbl, &Sp12_Mot_Tbl};
    for (int t = 0; t < 2; t++) {
        EXPECT_EQ(SpAtDat_Normal[0x11 + t], g_norm[t]) << t;
        EXPECT_EQ(SpAtDat_Sshl[0x11 + t], g_sshl[t]) << t;
        for (int k = 0; k < kVariants; k++) {
            EXPECT_EQ(SpAtDat_Mshl[(0x11 + t) * kVariants + k], g_mshl[t]) << t << k;
            EXPECT_EQ(SpMotionTable[(0x11 + t) * kVariants + k], g_mot[t]) << t << k;
        }
    }
    for (int k = 0; k < kVariants; k++) {
        EXPECT_EQ(SpShotCalcPtr[k][0x11], sp11_calc_pos) << k;
        EXPECT_EQ(SpShotCalcPtr[k][0x12], k == 0 ? sp12_calc_pos : spxx_calc_pos) << k;
    }
}

// The types that fight in space with their ground families take their
// ground attack and motion tables, types 0x13 and 0x14 their main weapon
// tables of kinds 0 and 1 the other way round (the machine gun's for kind 0).
TEST(SpaceTypeFrame, GroundFamilyTypesTakeTheirGroundTables) {
    for (int t : {0x06, 0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x13, 0x14}) {
        EXPECT_EQ(SpAtDat_Normal[t], PlAtDat_Normal[t]) << t;
        EXPECT_EQ(SpAtDat_Sshl[t], PlAtDat_Sshl[t]) << t;
        for (int k = 0; k < kVariants; k++) {
            const bool swapped = (t == 0x13 || t == 0x14) && k < 2;
            const int from = t * kVariants + (swapped ? 1 - k : k);
            EXPECT_EQ(SpAtDat_Mshl[t * kVariants + k], PlAtDat_Mshl[from]) << t << " " << k;
            EXPECT_EQ(SpMotionTable[t * kVariants + k], PlMotionTable[t * kVariants + k]) << t << " " << k;
        }
    }
    EXPECT_EQ(SpAtDat_Mshl[0x13 * kVariants], &Pl13_Atck_Mshl_Dat);
    EXPECT_EQ(SpAtDat_Mshl[0x14 * kVariants], &Pl14_Atck_Mshl_Dat);
    EXPECT_EQ(SpAtDat_Mshl[0x14 * kVariants + 1], &Pl14R_Atck_Mshl_Dat);
}

// Type 0x11's and 0x12's attack cells: 0x11's melee request fires the
// vulcans from the upper body ahead and to the left and turning behind and
// to the right, its cannons from the upper body only straight ahead (and
// never in situations 3, 7, 11 to 13), both stance shots in situation 4, no
// sub weapon; 0x12's second upper form in situation 7, the arm launch
// always from the upper body.
TEST(SpaceTypeFrame, GunPlatformCells) {
    const PlAtckEntry stance_vulcan{-1, 0x3, -2, 0, 51, 0}, stance_cannon{-1, 0x3, -2, 0, 51, 1};
    for (int r = 0; r < kAtckSituations; r++)
        for (int c = 0; c < kAtckDirections; c++) {
            const PlAtckEntry n = Sp11_Atck_Norm_Dat.entry[r][c], m = Sp11_Atck_Mshl_Dat.entry[r][c];
            const PlAtckEntry want_n = r == 4 ? stance_vulcan : c <= 2 ? sptype::upper(48, 0) : sptype::whole(48, 1);
            const bool turn_only = r == 3 || r == 7 || r >= 11;
            const PlAtckEntry want_m = r == 4 ? stance_cannon : c == 0 && !turn_only ? sptype::upper(49, 0) : sptype::whole(49, 1);
            EXPECT_EQ(std::memcmp(&n, &want_n, sizeof n), 0) << r << c;
            EXPECT_EQ(std::memcmp(&m, &want_m, sizeof m), 0) << r << c;
            EXPECT_EQ(Sp11_Atck_Sshl_Dat.entry[r][c].flags, kAtckEmpty);
            const s8 second = r == 7 ? 1 : 0;
            const PlAtckEntry n12 = Sp12_Atck_Norm_Dat.entry[r][c], m12 = Sp12_Atck_Mshl_Dat.entry[r][c];
            const PlAtckEntry s12 = Sp12_Atck_Sshl_Dat.entry[r][c];
            const PlAtckEntry want_n12 = c <= 2 ? sptype::upper(48, second) : sptype::whole(48, 2);
            const PlAtckEntry want_m12 = c <= 2 ? sptype::upper(49, second) : sptype::whole(49, 2);
            const PlAtckEntry want_s12 = sptype::upper(50, second);
            EXPECT_EQ(std::memcmp(&n12, &want_n12, sizeof n12), 0) << r << c;
            EXPECT_EQ(std::memcmp(&m12, &want_m12, sizeof m12), 0) << r << c;
            EXPECT_EQ(std::memcmp(&s12, &want_s12, sizeof s12), 0) << r << c;
        }
}

TEST(SpaceTypeFrame, SlotPairsByType) {
    EXPECT_EQ(SpMoveL_jmp[0], Sp00L_jmp_tbl);
    EXPECT_EQ(SpMoveU_jmp[0], Sp00U_jmp_tbl);
    EXPECT_EQ(SpMoveL_jmp[1], Sp01L_jmp_tbl);
    EXPECT_EQ(SpMoveU_jmp[1], Sp01U_jmp_tbl);
    EXPECT_EQ(SpMoveL_jmp[2], Sp02L_jmp_tbl);
    EXPECT_EQ(SpMoveU_jmp[2], Sp02U_jmp_tbl);
    EXPECT_EQ(SpMoveL_jmp[3], Sp03L_jmp_tbl);
    EXPECT_EQ(SpMoveU_jmp[3], Sp03U_jmp_tbl);
    EXPECT_EQ(SpMoveL_jmp[4], Sp04L_jmp_tbl);
    EXPECT_EQ(SpMoveU_jmp[4], Sp04U_jmp_tbl);
    EXPECT_EQ(SpMoveL_jmp[5], Sp05L_jmp_tbl);
    EXPECT_EQ(SpMoveU_jmp[5], Sp05U_jmp_tbl);
    EXPECT_EQ(SpMoveL_jmp[7], Sp07L_jmp_tbl);
    EXPECT_EQ(SpMoveU_jmp[7], Sp07U_jmp_tbl);
    EXPECT_EQ(SpMoveL_jmp[9], Sp09L_jmp_tbl);
    EXPECT_EQ(SpMoveU_jmp[9], Sp09U_jmp_tbl);
    EXPECT_EQ(SpMoveL_jmp[10], Sp0aL_jmp_tbl);
    EXPECT_EQ(SpMoveU_jmp[10], Sp0aU_jmp_tbl);
    EXPECT_EQ(SpMoveL_jmp[11], Sp0bL_jmp_tbl);
    EXPECT_EQ(SpMoveU_jmp[11], Sp0bU_jmp_tbl);
    EXPECT_EQ(SpMoveL_jmp[0x11], Sp11L_jmp_tbl);
    EXPECT_EQ(SpMoveU_jmp[0x11], Sp11U_jmp_tbl);
    EXPECT_EQ(SpMoveL_jmp[0x12], Sp12L_jmp_tbl);
    EXPECT_EQ(SpMoveU_jmp[0x12], Sp12U_jmp_tbl);
    // Types 0x06, 0x0c to 0x10, 0x13 and 0x14 run their ground families.
    for (int t : {0x06, 0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x13, 0x14}) {
        EXPECT_EQ(SpMoveL_jmp[t], PlMoveL_jmp[t]) << t;
        EXPECT_EQ(SpMoveU_jmp[t], PlMoveU_jmp[t]) << t;
    }
    EXPECT_EQ(SpMoveL_jmp[8], SpMoveL_jmp[7]);
    EXPECT_EQ(SpMoveU_jmp[8], SpMoveU_jmp[7]);
    // The slots each type fills (upper, lower; bit n slot n); the others stand.
    struct Filled {
        const PlActFn* u;
        const PlActFn* l;
        u16 upper, lower;
    };
    const Filled filled[] = {{Sp00U_jmp_tbl, Sp00L_jmp_tbl, 0x06, 0x43},
                             {Sp01U_jmp_tbl, Sp01L_jmp_tbl, 0x02, 0x4f},
                             {Sp02U_jmp_tbl, Sp02L_jmp_tbl, 0x06, 0x43},
                             {Sp03U_jmp_tbl, Sp03L_jmp_tbl, 0x02, 0x47},
                             {Sp04U_jmp_tbl, Sp04L_jmp_tbl, 0x02, 0x4f},
                             {Sp05U_jmp_tbl, Sp05L_jmp_tbl, 0x02, 0x47},
                             {Sp07U_jmp_tbl, Sp07L_jmp_tbl, 0x06, 0x43},
                             {Sp09U_jmp_tbl, Sp09L_jmp_tbl, 0x02, 0x47},
                             {Sp0aU_jmp_tbl, Sp0aL_jmp_tbl, 0x02, 0x47},
                             {Sp0bU_jmp_tbl, Sp0bL_jmp_tbl, 0x06, 0x47},
                             {Sp11U_jmp_tbl, Sp11L_jmp_tbl, 0x0f, 0x0f},
                             {Sp12U_jmp_tbl, Sp12L_jmp_tbl, 0x07, 0x43}};
    for (const Filled& f : filled)
        for (int s = 0; s < 16; s++) {
            EXPECT_EQ(f.u[s] == plnmU_footwork, !(f.upper >> s & 1)) << s;
            EXPECT_EQ(f.l[s] == plnmL_footwork, !(f.lower >> s & 1)) << s;
        }
    EXPECT_EQ(Sp00L_jmp_tbl[6], spatL_turn_norm);
    EXPECT_EQ(Sp01L_jmp_tbl[6], spatL_turn_norm);
    EXPECT_EQ(Sp02L_jmp_tbl[6], spatL_turn_norm);
    EXPECT_EQ(Sp03L_jmp_tbl[6], spatL_turn_norm);
    EXPECT_EQ(Sp04L_jmp_tbl[6], spatL_turn_norm);
    EXPECT_EQ(Sp05L_jmp_tbl[6], spatL_turn_norm);
    EXPECT_EQ(Sp07L_jmp_tbl[6], spatL_turn_norm);
}

struct UnitBox {
    alignas(16) PlWork u;
};

TEST(SpaceTypeFrame, AnEmptyCellChangesNothing) {
    auto a = std::make_unique<UnitBox>();
    std::memset(&a->u, 0, sizeof a->u);
    a->u.mode_l = 3;
    a->u.mode_u = 3;
    a->u.act_flags = 0x0004;
    a->u.atk_row = 4;
    for (s8 c = 0; c < kAtckDirections; c++) {
        a->u.atk_col = c;
        auto before = std::make_unique<UnitBox>();
        std::memcpy(&before->u, &a->u, sizeof a->u);
        EXPECT_EQ(space::AttackNumSet(&a->u, &Sp00_Atck_Norm_Dat), 0);
        EXPECT_EQ(std::memcmp(&before->u, &a->u, sizeof a->u), 0) << int(c);
    }
    // A whole-body cell starts the family's init.
    a->u.atk_row = 7;
    a->u.atk_col = 2;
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
    sp00_change_mode(&a->u, 1);
    EXPECT_EQ(a->u.weapon_set, 0);
    EXPECT_EQ(a->u.weapon_in_hand, 1);
    EXPECT_EQ(a->u.shield_pos, 0);
    EXPECT_EQ(a->u.glow_state, 0);
    EXPECT_EQ(a->u.part_bits, 0x1u | kSp00GunBit);
}

}  // namespace
