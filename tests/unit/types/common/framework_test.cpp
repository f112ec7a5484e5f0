// The tables of the unit-type framework: the footwork slots, type 0x08 on
// type 0x07's routines, an empty attack entry changing nothing,
// type 0x02's attack rows and the damage hook's blade state.
#include <gtest/gtest.h>

#include <cstring>

#include "unit/ground/pl02.h"
#include "unit/pl_attack.h"
#include "unit/pl_common.h"
#include "unit/pl_init.h"
#include "unit/pl_move.h"
#include "unit/pl_se.h"
#include "unit/pl_turn_act.h"
#include "unit/pl_work.h"

namespace {

TEST(TypeTables, ModesFiftySixToSixtyThreeRunFootworkInEveryType) {
    for (s32 t = 0; t < kMechTypes; t++) {
        if (t == 0x00) continue;   // the unit core's stand-in attacks until type 0x00's file lands
        for (s32 slot = 8; slot < 16; slot++) {
            EXPECT_EQ(PlMoveU_jmp[t][slot], plnmU_footwork) << t << " " << slot;
            EXPECT_EQ(PlMoveL_jmp[t][slot], plnmL_footwork) << t << " " << slot;
        }
    }
}

TEST(TypeTables, TypeEightRunsTypeSevensRoutinesAndKeepsItsOwnRows) {
    EXPECT_EQ(PlMoveU_jmp[8], PlMoveU_jmp[7]);
    EXPECT_EQ(PlMoveL_jmp[8], PlMoveL_jmp[7]);
    EXPECT_EQ(PlSetUp_jmp[8], PlSetUp_jmp[7]);
    EXPECT_EQ(PlInit_jmp[8], PlInit_jmp[7]);
    EXPECT_EQ(PlDamageInit_jmp[8], PlDamageInit_jmp[7]);
    EXPECT_EQ(PlAtDat_Normal[8], PlAtDat_Normal[7]);
    EXPECT_EQ(PlAtDat_Sshl[8], PlAtDat_Sshl[7]);
    for (s32 v = 0; v < kVariants; v++) EXPECT_EQ(PlAtDat_Mshl[8 * kVariants + v], PlAtDat_Mshl[7 * kVariants + v]);
    EXPECT_EQ(PlSeTbl[8], PlSeTbl[7]);
    // The weapon, aim and dash rows are read by type 8's own index.
    EXPECT_NE(&PlTypeTable[8], &PlTypeTable[7]);
    EXPECT_NE(&PlAtckDashData[8], &PlAtckDashData[7]);
}

TEST(TypeTables, TheTurnSlotsWhereTheTypesHaveThem) {
    for (s32 t = 1; t < kMechTypes; t++) {
        const bool turns = t != 0x0c && t != 0x0d && t != 0x10 && t != 0x11;
        EXPECT_EQ(PlMoveL_jmp[t][6] == platL_turn_norm, turns) << t;
        EXPECT_EQ(PlMoveL_jmp[t][7] == platL_turn_jump, turns) << t;
        EXPECT_EQ(PlMoveU_jmp[t][6], plnmU_footwork) << t;
    }
    EXPECT_EQ(PlMoveL_jmp[2][0], pl02L_atck_norm);
    EXPECT_EQ(PlMoveL_jmp[2][1], pl02L_atck_mshl);
    EXPECT_EQ(PlMoveU_jmp[2][1], pl02U_atck_mshl);
    EXPECT_EQ(PlMoveU_jmp[2][2], pl02U_atck_sshl);
    EXPECT_EQ(PlMoveL_jmp[2][2], plnmL_footwork);
}

// A request that lands on an empty entry changes nothing: a table of empty
// entries (as a type's rows without an attack hold, such as type 0x14's sub
// weapon in the air rows) in every row and column.
TEST(TypeTables, ARequestOnAnEmptyEntryChangesNothing) {
    static PlWork u;
    static PlAtckTable empty;
    for (s32 row = 0; row < kAtckSituations; row++)
        for (s32 col = 0; col < kAtckDirections; col++) empty.entry[row][col] = {-1, kAtckEmpty, -1, 0, -1, 0};
    std::memset(&u, 0, sizeof u);
    u.cfg.unit_type = 0x14;
    u.mode_u = u.mode_l = 2;
    u.act = 2;
    u.act_l = {7, 3, 1, 0};
    for (s32 row = 0; row < kAtckSituations; row++)
        for (s32 col = 0; col < kAtckDirections; col++) {
            u.atk_row = u8(row);
            u.atk_col = s8(col);
            for (const PlAtckTable* t : {&empty}) {
                EXPECT_EQ(AttackNumSet(&u, t), 0);
                EXPECT_EQ(u.mode_u, 2);
                EXPECT_EQ(u.mode_l, 2);
                EXPECT_EQ(u.act, 2);
                EXPECT_EQ(u.act_l.action, 7);
                EXPECT_EQ(u.act_l.phase, 3);
            }
        }
    // Type 0x14's sub weapon in the rows it refuses.
    for (s32 row : {3, 7, 10, 13}) {
        u.atk_row = u8(row);
        for (s32 col = 0; col < kAtckDirections; col++) {
            u.atk_col = s8(col);
            EXPECT_EQ(AttackNumSet(&u, PlAtDat_Sshl[0x14]), 0) << row;
            EXPECT_EQ(u.mode_l, 2);
        }
    }
}

TEST(TypeTables, TypeTwosAttackRows) {
    struct Row {
        s32 row;
        s16 act;
        s8 action;
    };
    const Row melee[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 7, 1}, {4, 0, 0}, {5, 0, 0}, {6, 0, 4},
                         {7, 7, 1}, {8, 0, 3}, {9, 0, 4}, {10, 7, 1}, {11, 0, 5}, {12, 0, 3}, {13, 7, 2}};
    for (const Row& r : melee)
        for (s32 c = 0; c < 5; c++) {
            const PlAtckEntry& e = Pl02_Atck_Norm_Dat.entry[r.row][c];
            EXPECT_EQ(e.act, r.act) << r.row;
            EXPECT_EQ(e.flags, 3);
            EXPECT_EQ(e.mode_u, -2);
            EXPECT_EQ(e.mode_l, 48);
            EXPECT_EQ(e.action_l, r.action) << r.row;
        }
    for (s32 row = 0; row < kAtckSituations; row++) {
        const bool air = row == 3 || row == 7 || row == 10 || row == 13;
        for (s32 c = 0; c < 5; c++) {
            const PlAtckEntry& e = Pl02_Atck_Mshl_Dat.entry[row][c];
            if (c == 3) {
                EXPECT_EQ(e.flags, 3);
                EXPECT_EQ(e.mode_l, 49);
                EXPECT_EQ(e.act, air ? 7 : 0);
                EXPECT_EQ(e.action_l, air ? 2 : 1);
            } else {
                EXPECT_EQ(e.flags, 1);
                EXPECT_EQ(e.mode_u, 49);
                EXPECT_EQ(e.mode_l, -1);
                EXPECT_EQ(e.act, -1);
            }
            const PlAtckEntry& s = Pl02_Atck_Sshl_Dat.entry[row][c];
            EXPECT_EQ(s.mode_u, 50);
            EXPECT_EQ(s.flags, 1);
        }
    }
    for (s32 v = 0; v < kVariants; v++) EXPECT_EQ(PlAtDat_Mshl[2 * kVariants + v], &Pl02_Atck_Mshl_Dat);
}

// The damage hook leaves the blade as the weapon in hand says, wherever the
// exchange was cut.
TEST(TypeTwo, TheDamageHookMakesTheBladeAgreeWithTheWeaponInHand) {
    static PlWork u;
    struct Case {
        s8 hand;
        u8 melee, lit;   // as the exchange left them
        u8 want;
    };
    const Case cases[] = {{0, 0, 0, 1}, {0, 1, 1, 1}, {1, 1, 1, 0}, {1, 0, 1, 0}, {1, 0, 0, 0}};
    for (const Case& c : cases) {
        std::memset(&u, 0, sizeof u);
        u.cfg.unit_type = 0x02;
        u.weapon_in_hand = c.hand;
        u.weapon_set = c.melee;
        u.glow_state = c.lit;
        PlDamageInit_jmp[2](&u);
        EXPECT_EQ(u.weapon_set, c.want) << int(c.hand);
        EXPECT_EQ(u.glow_state, c.want) << int(c.hand);
    }
}

// The sound records the motion entries name lie inside the type's list and
// end their runs.
TEST(TypeTwo, EveryMotionSoundRunEndsInsideTheList) {
    const PlMotGroupTbl& t = Pl02_Mot_Tbl;
    for (int g = 2; g <= 3; g++)
        for (s32 e = 0; e < t.group[g].count; e++)
            for (u8 first : {t.group[g].entry[e].se_u, t.group[g].entry[e].se_l}) {
                if (first == 0xff) continue;
                ASSERT_LT(first, pl02_se_count) << g << " " << e;
                u8 i = first;
                while (i < pl02_se_count && pl02_se_tbl[i].last != -1) i++;
                EXPECT_LT(i, pl02_se_count) << g << " " << e;
            }
    EXPECT_EQ(t.group[2].count, 11);
    EXPECT_EQ(t.group[3].count, 8);
    EXPECT_EQ(t.group[4].entry, nullptr);
}

}  // namespace
