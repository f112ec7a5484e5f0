// Unit type 0x07's tables (type 0x08 uses them): action slots, attack entries
// and motion lists.
#include "unit/ground/pl07.h"

#include "unit/ground/pl_common.h"
#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl07U_jmp_tbl[16] = {FU, pl07U_main_shot, pl07U_sub_shot, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl07L_jmp_tbl[16] = {pl07L_norm_atck, pl07L_main_shot, FL, FL, FL, FL, platL_turn_norm,
                                          platL_turn_jump, FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

namespace {

using namespace pl_common;
using Row = AtckRow;
// A whole-body melee entry of lower slot 0.
constexpr Row melee(s16 act, s8 action) { return all5(body(act, 48, action)); }
// The main shot from the upper body; column 3 (aim point behind) turns the
// whole body, or shoots from a jump in the air rows.
constexpr Row shot(bool air) { return air ? shot_row(upper(49), 7, 2) : shot_row(upper(49), 0, 1); }
constexpr Row kCombo = melee(0, 0), kStep = melee(0, 1), kSpin = melee(0, 2), kLand = melee(0, 3),
              kJump = melee(7, 4), kDash = melee(7, 5);
constexpr Row kShotG = shot(false), kShotA = shot(true);
constexpr Row kSub = all5(upper(50));

}  // namespace

// Rows: 0 ground, 1 and 2 alike, 3 air, 4 stance, 5 jump command, 6 after a
// knock-down, 7 air dash, 8 melee with jump, 9 landing, 10 water, 11 step,
// 12 step with jump, 13 air with jump.
const PlAtckTable Pl07_Atck_Norm_Dat = atck_table({kCombo, kCombo, kCombo, kJump, kCombo, kCombo, kSpin, kDash, kSpin,
                                                   kLand, kJump, kStep, kSpin, kJump});
const PlAtckTable Pl07_Atck_Mshl_Dat = atck_table({kShotG, kShotG, kShotG, kShotA, kShotG, kShotG, kShotG, kShotA,
                                                   kShotG, kShotG, kShotA, kShotG, kShotG, kShotA});
const PlAtckTable Pl07_Atck_Sshl_Dat = atck_table({kSub, kSub, kSub, kSub, kSub, kSub, kSub, kSub, kSub, kSub, kSub,
                                                   kSub, kSub, kSub});

// ---- motion lists -----------------------------------------------------------------------------

namespace {

constexpr u8 kNoSe = 0xff, kNoHit = 0x80, kMeleeFile = 2, kShotFile = 3;
constexpr PlMotEntry entry(u8 file, u8 index, bool loop, u8 hit, s8 weapon) {
    return pl_type_mot(file, index, loop, hit, kNoSe, kNoSe, -1, weapon, 6, 0);
}
// Group 2: the melee motions; the strikes register the blade's hit lists
// 32 to 40 of collision group 1.
const PlMotEntry plmot_tbl07_2[] = {
    entry(kMeleeFile, 0, false, kNoHit, 2),   // blade draw
    entry(kMeleeFile, 1, false, kNoHit, 2),   // turn and dash
    entry(kMeleeFile, 2, false, 32, 2),       // first hit
    entry(kMeleeFile, 3, false, 33, 2),       // second hit
    entry(kMeleeFile, 4, false, 34, 2),       // third hit
    entry(kMeleeFile, 5, false, 35, 2),       // step attack
    entry(kMeleeFile, 6, false, 36, 2),       // charge and spin
    entry(kMeleeFile, 7, false, kNoHit, 2),   // spin recovery
    entry(kMeleeFile, 8, false, 37, 2),       // landing strike
    entry(kMeleeFile, 9, false, 38, 2),       // landing strike touch-down
    entry(kMeleeFile, 10, false, 39, 2),      // jump attack
    entry(kMeleeFile, 11, false, 40, 2),      // dash attack
};
// Group 3: the shot motions.
const PlMotEntry plmot_tbl07_3[] = {
    entry(kShotFile, 0, false, kNoHit, 2),   // gun draw
    entry(kShotFile, 1, false, kNoHit, 2),   // gun raise
    entry(kShotFile, 2, false, kNoHit, 2),   // aim ahead
    entry(kShotFile, 3, false, kNoHit, 2),   // aim to one side
    entry(kShotFile, 4, false, kNoHit, 2),   // aim to the other side
    entry(kShotFile, 5, false, kNoHit, 2),   // fire ahead
    entry(kShotFile, 6, false, kNoHit, 2),   // fire to one side
    entry(kShotFile, 7, false, kNoHit, 2),   // fire to the other side
};

}  // namespace

const PlMotGroupTbl Pl07_Mot_Tbl = {{Plmot_common,
                                     Plmot_common,
                                     {plmot_tbl07_2, s32(sizeof plmot_tbl07_2 / sizeof plmot_tbl07_2[0])},
                                     {plmot_tbl07_3, s32(sizeof plmot_tbl07_3 / sizeof plmot_tbl07_3[0])},
                                     {nullptr, 0}}};
