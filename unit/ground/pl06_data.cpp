// Unit type 0x06's tables: action slots, attack entries and motion lists.
#include "unit/ground/pl06.h"

#include "unit/ground/pl_common.h"
#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl06U_jmp_tbl[16] = {FU, FU, pl06U_atck_sshl, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl06L_jmp_tbl[16] = {pl06L_atck_norm, pl06L_atck_mshl, pl06L_atck_sshl, FL, FL, FL,
                                          platL_turn_norm, platL_turn_jump, FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

namespace {

using namespace pl_common;
using Row = AtckRow;
// The rows attack selection takes in the air.
constexpr bool air_row(int row) { return row == 3 || row == 7 || row == 10 || row == 13; }
constexpr s16 act_of(int row) { return air_row(row) ? 7 : 0; }
// Melee action by row: 0 standing combo, 1 jump strike, 2 rush, 3 turning
// strike, 4 step combo, 5 boost strike.
constexpr s8 kMelee[14] = {0, 0, 0, 1, 0, 0, 3, 5, 2, 2, 1, 4, 2, 1};
// The whip: 0 on the ground, 1 in the air (rows 3, 7, 10, 13).
constexpr s8 kWhip[14] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1};

constexpr PlAtckTable norm() {
    PlAtckTable t{};
    for (int r = 0; r < 14; r++) {
        const Row row = all5({act_of(r), 0x3, -2, 0, 48, kMelee[r]});
        for (int c = 0; c < 5; c++) t.entry[r][c] = row.e[c];
    }
    return t;
}
constexpr PlAtckTable whip() {
    PlAtckTable t{};
    for (int r = 0; r < 14; r++) {
        const Row row = all5({act_of(r), 0x3, -2, 0, 49, kWhip[r]});
        for (int c = 0; c < 5; c++) t.entry[r][c] = row.e[c];
    }
    return t;
}
// The machine gun from the upper body while the legs go on; column 3 (aim
// point behind the gun's cone) turns the whole body on the ground or fires
// from the jump in the air.
constexpr PlAtckTable machine_gun() {
    PlAtckTable t{};
    for (int r = 0; r < 14; r++) {
        Row row = all5({-1, 0x1, 50, 0, -1, 0});
        row.e[3] = {act_of(r), 0x3, -2, 0, 50, s8(kWhip[r] ? 2 : 1)};
        for (int c = 0; c < 5; c++) t.entry[r][c] = row.e[c];
    }
    return t;
}

}  // namespace

const PlAtckTable Pl06_Atck_Norm_Dat = norm();
const PlAtckTable Pl06_Atck_Sshl_Dat = whip();
const PlAtckTable Pl06_Atck_Mshl_Dat = machine_gun();

// ---- motion lists -----------------------------------------------------------------------------

namespace {

constexpr u8 kNoHit = 0x80, kMeleeFile = 2, kShotFile = 3;
constexpr PlMotEntry entry(u8 file, u8 index, u8 hit, s8 weapon) { return pl_common::plain_mot(file, index, hit, weapon); }
// Group 2: the melee motions; the strikes register the blade's hit lists
// 32 to 40 of collision group 1.
const PlMotEntry plmot_tbl06_2[] = {
    entry(kMeleeFile, 0, kNoHit, 2),    // 0 blade draw
    entry(kMeleeFile, 1, kNoHit, 2),    // 1 turn and dash
    entry(kMeleeFile, 2, 32, 2),        // 2 first hit
    entry(kMeleeFile, 3, 33, 2),        // 3 second hit
    entry(kMeleeFile, 4, 34, 2),        // 4 step combo, first hit
    entry(kMeleeFile, 5, 35, 2),        // 5 step combo, second hit
    entry(kMeleeFile, 6, 36, 2),        // 6 turning strike
    entry(kMeleeFile, 7, kNoHit, 2),    // 7 (not started)
    entry(kMeleeFile, 8, 37, 2),        // 8 rush
    entry(kMeleeFile, 9, kNoHit, 2),    // 9 (not started)
    entry(kMeleeFile, 10, 38, 2),       // 10 jump strike
    entry(kMeleeFile, 11, 39, 2),       // 11 boost strike
    entry(kMeleeFile, 12, 40, 2),       // 12 third hit
};
// Group 3: the machine gun and the whip; the whip's shapes are the whip
// object's own.
const PlMotEntry plmot_tbl06_3[] = {
    entry(kShotFile, 0, kNoHit, 2),    // 0 swap (whip in hand)
    entry(kShotFile, 1, kNoHit, 2),    // 1 gun raise
    entry(kShotFile, 2, kNoHit, 2),    // 2 aim ahead
    entry(kShotFile, 3, kNoHit, 2),    // 3 aim to one side
    entry(kShotFile, 4, kNoHit, 2),    // 4 aim to the other side
    entry(kShotFile, 5, kNoHit, 2),    // 5 fire ahead
    entry(kShotFile, 6, kNoHit, 2),    // 6 fire to one side
    entry(kShotFile, 7, kNoHit, 2),    // 7 fire to the other side
    entry(kShotFile, 8, kNoHit, 2),    // 8 lash
    entry(kShotFile, 9, kNoHit, 2),    // 9 lash to the left
    entry(kShotFile, 10, kNoHit, 2),   // 10 lash to the right
    entry(kShotFile, 11, kNoHit, 2),   // 11 recovery without follow-up
    entry(kShotFile, 12, kNoHit, 2),   // 12 air lash
};

}  // namespace

const PlMotGroupTbl Pl06_Mot_Tbl = {{Plmot_common,
                                     Plmot_common,
                                     {plmot_tbl06_2, s32(sizeof plmot_tbl06_2 / sizeof plmot_tbl06_2[0])},
                                     {plmot_tbl06_3, s32(sizeof plmot_tbl06_3 / sizeof plmot_tbl06_3[0])},
                                     {nullptr, 0}}};
