// Unit type 0x0a's tables: action slots, attack entries, motion lists, its
// own keyframes and the constants record type 0x09's families run on for it.
#include "unit/ground/pl09.h"

#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl0aU_jmp_tbl[16] = {FU, pl0aU_main_shot, FU, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl0aL_jmp_tbl[16] = {pl0aL_norm_atck, pl0aL_main_shot, pl0aL_sub_atck, FL, FL, FL,
                                          platL_turn_norm, platL_turn_jump, FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

using namespace pl09::rows;
using pl_common::atck_table;

namespace {
constexpr AtckRow kDash = melee(7, 6);
}  // namespace

// Rows as type 0x09's; row 7 (air dash) starts the dash attack, and row 4's
// main weapon column 3 the turning shot.
const PlAtckTable Pl0a_Atck_Norm_Dat = atck_table({kCombo, kCombo, kCombo, kJump, kCombo, kCombo, kRevs, kDash, kSpin,
                                                   kLand, kJump, kStep, kSpin, kJump});
const PlAtckTable Pl0a_Atck_Mshl_Dat = atck_table({kShotG, kShotG, kShotG, kShotA, kShotG, kShotG, kShotG, kShotA,
                                                   kShotG, kShotG, kShotA, kShotG, kShotG, kShotA});
const PlAtckTable Pl0a_Atck_Sshl_Dat = kGuardTable;

// ---- motion lists -----------------------------------------------------------------------------

namespace {

// The guards register their shield (list 42 of collision group 1), which
// the hit system marks while the guard bit of the defence mask is set.
constexpr u8 kGuardShield = 42;
constexpr u8 kNoHit = 0x80, kMeleeFile = 2;
constexpr PlMotEntry entry(u8 file, u8 index, u8 hit, s8 weapon) { return pl_common::plain_mot(file, index, hit, weapon); }
// Group 2: the melee motions; the strikes register the blade's hit lists
// 32 to 41 of collision group 1.
const PlMotEntry plmot_tbl0a_2[] = {
    entry(kMeleeFile, 0, kNoHit, 2),    // draw
    entry(kMeleeFile, 1, kNoHit, 2),    // draw in the air
    entry(kMeleeFile, 2, kNoHit, 2),    // turn and dash
    entry(kMeleeFile, 3, 32, 2),        // first hit
    entry(kMeleeFile, 4, 33, 2),        // second hit
    entry(kMeleeFile, 5, 34, 2),        // third hit
    entry(kMeleeFile, 6, kNoHit, 2),    // (unused)
    entry(kMeleeFile, 7, kNoHit, 2),    // (unused)
    entry(kMeleeFile, 8, kNoHit, 2),    // (unused)
    entry(kMeleeFile, 9, 37, 2),        // spin
    entry(kMeleeFile, 10, 38, 2),       // ground strike
    entry(kMeleeFile, 11, 35, 2),       // step attack
    entry(kMeleeFile, 12, 36, 2),       // step follow-up
    entry(kMeleeFile, 13, 39, 2),       // spinning strike
    entry(kMeleeFile, 14, 40, 2),       // jump attack, the dash attack's second blow
    entry(kMeleeFile, 15, 41, 2),       // dash
    entry(kMeleeFile, 16, kNoHit, 2),   // spring back
    entry(kMeleeFile, 17, kGuardShield, 2),   // guard: its shield
    entry(kMeleeFile, 18, kNoHit, 2),   // guard end
    entry(kMeleeFile, 19, kGuardShield, 2),   // air guard: its shield
    entry(kMeleeFile, 20, kNoHit, 2),   // air guard end
};

}  // namespace

const PlMotGroupTbl Pl0a_Mot_Tbl = {{Plmot_common,
                                     Plmot_common,
                                     {plmot_tbl0a_2, s32(sizeof plmot_tbl0a_2 / sizeof plmot_tbl0a_2[0])},
                                     {pl09::shot_mots, 8},
                                     {nullptr, 0}}};

// ---- keyframes and constants ------------------------------------------------------------------

namespace pl0a {
const PlKfRow norm_atck01_param[] = {{4, 0.727656f},  {16, 8.531547f}, {27, 0.476963f}, {34, 0.953928f},
                                     {40, 1.16596f},  {52, 0.5322723f}, {999, 0}};
const PlKfRow norm_atck02_param[] = {{16, 17.36451f}, {20, 9.339996f}, {45, 2.723366f}, {999, 0}};
const PlKfRow step_atck00_param[] = {{8, 5}, {12, 1}, {999, 0}};
const PlKfRow step_atck01_param[] = {{20, 30}, {999, 0}};
}  // namespace pl0a

namespace pl09 {
const Consts kPl0a = {
    .first_end_blend = 16,
    .second_window_from = 9.0f,
    .second_branch = 18.0f,
    .second_end_blend = 10,
    .third_end_blend = 4,
    .step_entry = 11,
    .step_start = 4.0f,
    .step_window_from = 6.0f,
    .step_branch = 12.0f,
    .step_follow_entry = 12,
    .revs_entry = 13,
    .jump_entry = 14,
    .norm_main_no_target_blend = 12,
    .shell_row = 4,
    .turn_shot_upper_blend = false,
    .guard_entry = 17,
    .guard_end_entry = 18,
    .air_guard_entry = 19,
    .air_guard_end_entry = 20,
    .norm_atck01 = pl0a::norm_atck01_param,
    .norm_atck02 = pl0a::norm_atck02_param,
    .step_atck00 = pl0a::step_atck00_param,
    .step_atck01 = pl0a::step_atck01_param,
    .norm_atck01_main = pl0a::norm_atck01_main,
    .norm_atck02_main = pl0a::norm_atck02_main,
    .step_atck01_main = pl0a::step_atck01_main,
    .step_follow_brakes = true,
};
}  // namespace pl09
