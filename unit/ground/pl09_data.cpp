// Unit type 0x09's tables: action slots, attack entries, motion lists,
// keyframes and the constants record its families run on.
#include "unit/ground/pl09.h"

#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl09U_jmp_tbl[16] = {FU, pl09U_main_shot, FU, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl09L_jmp_tbl[16] = {pl09L_norm_atck, pl09L_main_shot, pl09L_sub_atck, FL, FL, FL,
                                          platL_turn_norm, platL_turn_jump, FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

using namespace pl09::rows;
using pl_common::atck_table;

// Rows: 0 ground, 1 and 2 alike, 3 air, 4 stance, 5 jump command, 6 after a
// knock-down, 7 air dash, 8 melee with jump, 9 landing, 10 water, 11 step,
// 12 step with jump, 13 air with jump. Row 4's jump shot is kept though no
// chooser reaches it.
const PlAtckTable Pl09_Atck_Norm_Dat = atck_table({kCombo, kCombo, kCombo, kJump, kCombo, kCombo, kRevs, kJump, kSpin,
                                                   kLand, kJump, kStep, kSpin, kJump});
const PlAtckTable Pl09_Atck_Mshl_Dat = atck_table({kShotG, kShotG, kShotG, kShotA, kShotA, kShotG, kShotG, kShotA,
                                                   kShotG, kShotG, kShotA, kShotG, kShotG, kShotA});
const PlAtckTable Pl09_Atck_Sshl_Dat = kGuardTable;

// ---- motion lists -----------------------------------------------------------------------------

namespace {

// The guards register their shield (list 42 of collision group 1), which
// the hit system marks while the guard bit of the defence mask is set.
constexpr u8 kGuardShield = 42;
constexpr u8 kNoHit = 0x80, kMeleeFile = 2, kShotFile = 3;
constexpr PlMotEntry entry(u8 file, u8 index, u8 hit, s8 weapon) { return pl_common::plain_mot(file, index, hit, weapon); }
// Group 2: the melee motions; the strikes register the blade's hit lists
// 32 to 40 of collision group 1.
const PlMotEntry plmot_tbl09_2[] = {
    entry(kMeleeFile, 0, kNoHit, 2),    // draw
    entry(kMeleeFile, 1, kNoHit, 2),    // draw in the air
    entry(kMeleeFile, 2, kNoHit, 2),    // turn and dash
    entry(kMeleeFile, 3, 32, 2),        // first hit
    entry(kMeleeFile, 4, 33, 2),        // second hit
    entry(kMeleeFile, 5, 34, 2),        // third hit
    entry(kMeleeFile, 6, kNoHit, 2),    // (unused)
    entry(kMeleeFile, 7, 35, 2),        // step attack
    entry(kMeleeFile, 8, 36, 2),        // step follow-up
    entry(kMeleeFile, 9, 37, 2),        // spin
    entry(kMeleeFile, 10, 38, 2),       // ground strike
    entry(kMeleeFile, 11, kNoHit, 2),   // (unused)
    entry(kMeleeFile, 12, 39, 2),       // spinning strike
    entry(kMeleeFile, 13, 40, 2),       // jump attack
    entry(kMeleeFile, 14, kGuardShield, 2),   // guard: its shield
    entry(kMeleeFile, 15, kNoHit, 2),   // guard end
    entry(kMeleeFile, 16, kGuardShield, 2),   // air guard: its shield
    entry(kMeleeFile, 17, kNoHit, 2),   // air guard end
};

}  // namespace

// Group 3: the shot motions, type 0x0a's too.
namespace pl09 {
const PlMotEntry shot_mots[8] = {
    entry(kShotFile, 0, kNoHit, 2),   // gun draw
    entry(kShotFile, 1, kNoHit, 2),   // gun raise
    entry(kShotFile, 2, kNoHit, 2),   // aim ahead
    entry(kShotFile, 3, kNoHit, 2),   // aim to one side
    entry(kShotFile, 4, kNoHit, 2),   // aim to the other side
    entry(kShotFile, 5, kNoHit, 2),   // fire ahead
    entry(kShotFile, 6, kNoHit, 2),   // fire to one side
    entry(kShotFile, 7, kNoHit, 2),   // fire to the other side
};
}  // namespace pl09

const PlMotGroupTbl Pl09_Mot_Tbl = {{Plmot_common,
                                     Plmot_common,
                                     {plmot_tbl09_2, s32(sizeof plmot_tbl09_2 / sizeof plmot_tbl09_2[0])},
                                     {pl09::shot_mots, 8},
                                     {nullptr, 0}}};

// ---- keyframes and constants ------------------------------------------------------------------

namespace pl09 {

const PlKfRow norm_atck00_param[] = {{7, 0}, {11, 7}, {999, 0}};
const PlKfRow norm_atck01_param[] = {{6, 1}, {15, 5}, {999, 0}};
const PlKfRow norm_atck02_param[] = {{25, 22}, {35, 0}, {60, 4}, {999, 0}};
const PlKfRow step_atck00_param[] = {{12, 0}, {18, 3.42f}, {32, -0.17f}, {60, 0.69f}, {999, 0}};
const PlKfRow step_atck01_param[] = {{2, 0},           {11, 12.52514f}, {12, 0.7656765f}, {14, 0.8973732f},
                                     {20, 0.03650665f}, {31, 5.316607f}, {39, 1.577494f},  {45, 0.4206924f},
                                     {999, 0}};
const PlKfRow tame_atck00_param[] = {{70, 3.31f}, {999, 0}};
const PlKfRow land_atck00_param[] = {{14, 9}, {999, 0}};
const PlKfRow revs_atck00_param[] = {{14, 0}, {19, 14.06176f}, {30, 1.333591f}, {42, 4.097348f}, {999, 0}};
const PlKfRow norm_sub00_param[] = {{3, 0.58f}, {8, 0}, {12, 1.17f}, {999, 0}};

const Consts kPl09 = {
    .first_end_blend = 12,
    .second_window_from = 7.0f,
    .second_branch = 15.0f,
    .second_end_blend = 8,
    .third_end_blend = 1,
    .step_entry = 7,
    .step_start = 12.0f,
    .step_window_from = 13.0f,
    .step_branch = 19.0f,
    .step_follow_entry = 8,
    .revs_entry = 12,
    .jump_entry = 13,
    .norm_main_no_target_blend = 3,
    .shell_row = 3,
    .turn_shot_upper_blend = true,
    .guard_entry = 14,
    .guard_end_entry = 15,
    .air_guard_entry = 16,
    .air_guard_end_entry = 17,
    .norm_atck01 = norm_atck01_param,
    .norm_atck02 = norm_atck02_param,
    .step_atck00 = step_atck00_param,
    .step_atck01 = step_atck01_param,
    .norm_atck01_main = norm_atck01_main,
    .norm_atck02_main = norm_atck02_main,
    .step_atck01_main = step_atck01_main,
    .step_follow_brakes = false,
};

}  // namespace pl09
