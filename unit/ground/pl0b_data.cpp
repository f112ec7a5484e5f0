// Unit type 0x0b's tables: action slots, attack entries, the draw entries
// and the motion lists.
#include "unit/ground/pl0b.h"

#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl0bU_jmp_tbl[16] = {FU, pl0bU_atck_mshl, pl0bU_atck_sshl, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl0bL_jmp_tbl[16] = {pl0bL_atck_norm, pl0bL_atck_mshl, pl0bL_atck_sshl, FL, FL, FL,
                                          platL_turn_norm, platL_turn_jump, FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

namespace {

constexpr s8 kNoUpper = -2, kKeep = -1;
// Melee action by row: 0 the three-hit combo, 1 the jump strike, 2 the
// rush, 3 and 4 the step attack's two motion sets, 5 the lunge, 6 the
// boost strike.
constexpr s8 kMelee[14] = {0, 0, 0, 1, 0, 0, 5, 6, 2, 5, 1, 3, 4, 1};
constexpr bool air_row(int r) { return r == 3 || r == 7 || r == 10 || r == 13; }

constexpr PlAtckTable norm() {
    PlAtckTable t{};
    for (int r = 0; r < 14; r++) {
        const s16 act = (kMelee[r] == 1 || kMelee[r] == 6) ? 7 : 0;
        for (int c = 0; c < 5; c++) t.entry[r][c] = {act, 0x3, kNoUpper, 0, 48, kMelee[r]};
    }
    return t;
}
// Columns 0, 1, 2 and 4 shoot from the upper body; column 3 turns the whole
// body (`jump_rows`: the jump shot in these rows, `upper_rows`: the upper
// body after all).
constexpr PlAtckTable shot(s8 mode, bool row7_upper) {
    PlAtckTable t{};
    for (int r = 0; r < 14; r++) {
        for (int c = 0; c < 5; c++) t.entry[r][c] = {kKeep, 0x1, mode, 0, kKeep, 0};
        const bool upper = row7_upper && r == 7;
        if (upper) continue;
        t.entry[r][3] = air_row(r) ? PlAtckEntry{7, 0x3, kNoUpper, 0, mode, 2} : PlAtckEntry{0, 0x3, kNoUpper, 0, mode, 1};
    }
    return t;
}

}  // namespace

const PlAtckTable Pl0b_Atck_Norm_Dat = norm();
const PlAtckTable Pl0b_Atck_Mshl_Dat = shot(49, false);
const PlAtckTable Pl0b_Atck_Sshl_Dat = shot(50, true);
const PlAtckEntry pl0b_xchg_act[2] = {{0, 0x3, kKeep, 0, 49, 3}, {7, 0x3, kKeep, 0, 49, 4}};

// ---- motion lists -----------------------------------------------------------------------------

namespace {

constexpr u8 kNoSe = 0xff, kNoHit = 0x80, kMeleeFile = 2, kShotFile = 3;
// Every motion puts the pod at its position 4; the melee motions put the
// saber in hand (weapon_in_hand 0), the shot motions the gun (1).
constexpr PlMotEntry melee(u8 index, u8 hit) {
    return pl_type_mot(kMeleeFile, index, false, hit, kNoSe, kNoSe, pl0b::kPodPos, 0, 6, 0);
}
constexpr PlMotEntry shot(u8 index) {
    return pl_type_mot(kShotFile, index, false, kNoHit, kNoSe, kNoSe, pl0b::kPodPos, 1, 6, 0);
}
// Group 2: the strikes register the saber's hit lists 32 to 41 of collision
// group 1 (the rush's opener and repeats share one, and so do the step
// attack's later hits).
const PlMotEntry plmot_tbl0b_2[] = {
    melee(0, kNoHit),   // 0 saber draw
    melee(1, kNoHit),   // 1 saber draw in the air
    melee(2, kNoHit),   // 2 turn and dash
    melee(3, 32),       // 3 first hit
    melee(4, 33),       // 4 second hit
    melee(5, 34),       // 5 third hit
    melee(6, 35),       // 6 rush opener
    melee(7, 36),       // 7 rush finisher
    melee(8, 35),       // 8 rush repeat
    melee(9, 35),       // 9 rush repeat, other side
    melee(10, 37),      // 10 step attack, first hit
    melee(11, 38),      // 11 step attack, second hit
    melee(12, 38),      // 12 step attack, third hit
    melee(13, 39),      // 13 lunge
    melee(14, 40),      // 14 jump strike
    melee(15, 41),      // 15 boost strike
    melee(16, kNoHit),  // 16 boost recovery
    melee(17, 37),      // 17 step attack (second set), second hit
    melee(18, 38),      // 18 step attack (second set), third hit
};
// Group 3: draws, the aim turn, aim poses, main and sub fire poses.
const PlMotEntry plmot_tbl0b_3[] = {
    shot(0), shot(1), shot(2), shot(3), shot(4), shot(5),
    shot(6), shot(7), shot(8), shot(9), shot(10), shot(11),
};

}  // namespace

const PlMotGroupTbl Pl0b_Mot_Tbl = {{Plmot_common,
                                     Plmot_common,
                                     {plmot_tbl0b_2, s32(sizeof plmot_tbl0b_2 / sizeof plmot_tbl0b_2[0])},
                                     {plmot_tbl0b_3, s32(sizeof plmot_tbl0b_3 / sizeof plmot_tbl0b_3[0])},
                                     {nullptr, 0}}};
