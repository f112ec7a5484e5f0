// Unit type 0x0f's tables: action slots, attack entries, motion lists, its
// own keyframes and the constants record type 0x0e's families run on for it.
#include "unit/ground/pl0f.h"

#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl0fU_jmp_tbl[16] = {FU, pl0fU_main_shot, pl0fU_sub_shot, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl0fL_jmp_tbl[16] = {pl0fL_norm_atck, pl0fL_main_shot, pl0fL_sub_shot, FL, FL, FL,
                                          platL_turn_norm, platL_turn_jump, FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

using namespace pl0e::rows;

namespace {
// Row 4 (the stance row) starts nothing.
constexpr AtckRow kNothing = all5({-1, kAtckEmpty, -2, 0, -1, 0});
}  // namespace

// Rows as type 0x0e's; rows 6 and 11 start the single strike (and with it
// the spin strike), row 4 nothing. No row starts the turning strikes.
const PlAtckTable Pl0f_Atck_Norm_Dat = pl_common::atck_table({kCombo, kCombo, kCombo, kJump, kNothing, kCombo,
                                                              kSingle, kDash, kStep, kLeap, kDash, kSingle, kStep,
                                                              kJump});
const PlAtckTable Pl0f_Atck_Mshl_Dat = kMshl;
const PlAtckTable Pl0f_Atck_Sshl_Dat = kSshl;

// ---- motion lists -----------------------------------------------------------------------------

namespace {
// Group 2: 0 turn and dash, 1 to 3 the combo's hits, 4 the single strike,
// 5 the spin strike, 6 and 7 the step attack and its landing, 8 the leap, 9
// the jump attack, 10 the dash attack, 11 and 12 the turning strikes.
constexpr u8 kHit2[13] = {pl0e::kNoHit, 0, 1, 2, 3, 4, 5, pl0e::kNoHit, 6, 7, 8, 9, 10};
constexpr u8 kCam2[13] = {0, 0, 0, 3, 5, 5, 5, 0, 4, 1, 6, 0, 0};
constexpr pl0e::MotList32 kMelee2 = pl0e::melee_mots(kHit2, kCam2);
}  // namespace

// Groups 0 and 1 the common list, group 3 type 0x0e's shot motions, no
// group 4.
const PlMotGroupTbl Pl0f_Mot_Tbl = {
    {Plmot_common, Plmot_common, {kMelee2.e, 32}, {pl0e::shot_mots.e, 32}, {nullptr, 0}}};

// ---- keyframes and constants ------------------------------------------------------------------

namespace pl0f {
// The third hit: 0.4496 per frame up to frame 56.
const PlKfRow norm_atck02_param[] = {{56, 25.18f}, {999, 0}};
// Forward track: still to frame 10, 25.428 over frames 10 to 23. Sideways
// track: -2.6084 over frames 0 to 10, still to 19, back by 2.6084 to 23.
const PlKfRow norm_atck11_param[] = {{10, 0},  {23, 25.428f}, {999, 0},        // forward
                                     {10, -2.6084f}, {19, 0}, {23, 2.6084f}, {999, 0}};   // sideways
}  // namespace pl0f

namespace pl0e {
const Consts kPl0f = {
    .norm_atck02 = pl0f::norm_atck02_param,
    .melee_shift = 1,
    .beam_row = 7,
    .bullet_row = 25,
    .exit_follows_always = false,
    .norm_atck10_main = pl0f::norm_atck10_main,
    .norm_atck11_main = pl0f::norm_atck11_main,
    .norm_atck11 = pl0f::norm_atck11_param,
};
}  // namespace pl0e
