// Type 0x01's tables: the attack cells by situation and direction, the
// motion lists' hand and sound runs, and the five flash rows of its lights.
#include <gtest/gtest.h>

#include "engine/light.h"
#include "unit/ground/pl01.h"
#include "unit/pl_attack.h"

namespace {

struct Cell {
    const PlAtckTable* table;
    int row, col;
    s16 act;
    s8 mode_u, mode_l, action;
};
// Melee, main weapon (ahead and behind) and sub weapon in the situations
// that differ.
const Cell kCells[] = {
    {&Pl01_Atck_Norm_Dat, 0, 1, 0, -2, 48, 0},  {&Pl01_Atck_Norm_Dat, 7, 2, 7, -2, 48, 1},
    {&Pl01_Atck_Norm_Dat, 11, 1, 0, -2, 48, 2}, {&Pl01_Atck_Norm_Dat, 8, 0, 0, -2, 48, 3},
    {&Pl01_Atck_Norm_Dat, 9, 4, 0, -2, 48, 4},  {&Pl01_Atck_Norm_Dat, 4, 0, 0, -2, 48, 0},
    {&Pl01_Atck_Mshl_Dat, 0, 1, -1, 49, -1, 0}, {&Pl01_Atck_Mshl_Dat, 0, 3, 0, -2, 49, 1},
    {&Pl01_Atck_Mshl_Dat, 13, 3, 7, -2, 49, 2}, {&Pl01_Atck_Mshl_Dat, 4, 1, -1, -2, 51, 0},
    {&Pl01_Atck_Mshl_Dat, 9, 3, 0, -2, 49, 1},  {&Pl01_Atck_Sshl_Dat, 5, 2, 0, -2, 50, 0},
    {&Pl01_Atck_Sshl_Dat, 10, 0, 7, -2, 50, 1}, {&Pl01_Atck_Sshl_Dat, 4, 3, -1, -2, 51, 1},
};

TEST(TypeOne, AttackCells) {
    for (const Cell& c : kCells) {
        const PlAtckEntry& e = c.table->entry[c.row][c.col];
        EXPECT_EQ(e.act, c.act) << c.row << "/" << c.col;
        EXPECT_EQ(e.mode_u, c.mode_u) << c.row << "/" << c.col;
        EXPECT_EQ(e.mode_l, c.mode_l) << c.row << "/" << c.col;
        EXPECT_EQ(c.mode_u == 49 ? e.action_u : e.action_l, c.action) << c.row << "/" << c.col;
        EXPECT_EQ(e.flags, c.mode_u == 49 ? 0x1 : 0x3) << c.row << "/" << c.col;
    }
    // Rows 6, 8 and 9 have no upper shot ahead.
    for (int row : {6, 8, 9}) EXPECT_EQ(Pl01_Atck_Mshl_Dat.entry[row][1].flags, kAtckEmpty) << row;
}

// The motion entries' sound runs lie inside the 49 records and end there;
// melee motions put the melee weapon in hand, gun motions and the stance
// poses the gun.
TEST(TypeOne, MotionListsHandsAndSoundRuns) {
    const PlMotGroupTbl& t = Pl01_Mot_Tbl;
    EXPECT_EQ(pl01_se_count, 49);
    for (int g = 0; g <= 3; g++)
        for (s32 e = 0; e < t.group[g].count; e++) {
            const PlMotEntry& m = t.group[g].entry[e];
            for (u8 first : {m.se_u, m.se_l}) {
                if (first == 0xff) continue;
                ASSERT_LT(first, pl01_se_count) << g << " " << e;
                u8 i = first;
                while (i < pl01_se_count && pl01_se_tbl[i].last != -1) i++;
                EXPECT_LT(i, pl01_se_count) << g << " " << e;
            }
            if (g == 2) { EXPECT_EQ(m.weapon_in_hand, 0) << e; }
            if (g == 3 || (g <= 1 && e >= 16 && e <= 18)) { EXPECT_EQ(m.weapon_in_hand, 1) << g << " " << e; }
        }
    EXPECT_EQ(t.group[2].count, 11);
    EXPECT_EQ(t.group[3].count, 21);
    EXPECT_EQ(t.group[2].entry[1].hit_list, 1);
    EXPECT_EQ(t.group[2].entry[10].hit_list, 10);
}

// Type 0x01 has rows 0 to 4 (rows 3 and 4 its cannons); type 0x00 three.
TEST(TypeOne, FlashRows) {
    EXPECT_EQ(plight_set_tbl_playerR[1].count, 5);
    EXPECT_EQ(plight_set_tbl_playerZ[1].count, 5);
    EXPECT_EQ(plight_set_tbl_playerR[0].count, 3);
    EXPECT_EQ(plight_set_tbl_playerR[1].rows[3].part, 2);
}

}  // namespace
