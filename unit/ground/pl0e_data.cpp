// Unit type 0x0e's tables: action slots, attack entries, motion lists,
// keyframes and the constants record its families run on.
#include "unit/ground/pl0e.h"

#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl0eU_jmp_tbl[16] = {FU, pl0eU_main_shot, pl0eU_sub_shot, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl0eL_jmp_tbl[16] = {pl0eL_norm_atck, pl0eL_main_shot, pl0eL_sub_shot, FL, FL, FL,
                                          platL_turn_norm, platL_turn_jump, FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

using namespace pl0e::rows;

const PlAtckTable Pl0e_Atck_Norm_Dat = pl_common::atck_table({kCombo, kCombo, kCombo, kJump, kCombo, kCombo, kStep,
                                                              kDash, kStep, kLeap, kDash, kLeap, kStep, kJump});
const PlAtckTable Pl0e_Atck_Mshl_Dat = kMshl;
const PlAtckTable Pl0e_Atck_Sshl_Dat = kSshl;

// ---- motion lists -----------------------------------------------------------------------------

namespace {
// Group 2: 0 turn and dash, 1 to 3 the combo's hits, 4 the single strike,
// 5 and 6 the step attack and its landing, 7 the leap, 8 the jump attack, 9
// the dash attack, 10 and 11 the turning strikes.
constexpr u8 kHit2[12] = {pl0e::kNoHit, 0, 1, 2, 3, 4, pl0e::kNoHit, 5, 6, 7, 8, 9};
constexpr u8 kCam2[12] = {0, 0, 0, 3, 1, 5, 0, 4, 1, 6, 0, 0};
constexpr pl0e::MotList32 kMelee2 = pl0e::melee_mots(kHit2, kCam2);
constexpr pl0e::MotList32 shot_list() {
    pl0e::MotList32 l{};
    for (u8 n = 0; n < 32; n++) l.e[n] = pl_common::plain_mot(3, n, pl0e::kNoHit, 2);
    return l;
}
}  // namespace

const pl0e::MotList32 pl0e::shot_mots = shot_list();

// Groups 0 and 1 are the common list; group 4 is empty (the common damage
// motions serve).
const PlMotGroupTbl Pl0e_Mot_Tbl = {
    {Plmot_common, Plmot_common, {kMelee2.e, 32}, {pl0e::shot_mots.e, 32}, {nullptr, 0}}};

// ---- keyframes and constants ------------------------------------------------------------------

namespace pl0e {

const PlKfRow norm_atck00_param[] = {{13, 10.128f}, {999, 0}};
const PlKfRow norm_atck01_param[] = {{16, 15.712f}, {999, 0}};
const PlKfRow norm_atck02_param[] = {{5, 1}, {14, 5.76f}, {25, 15.66f}, {999, 0}};
const PlKfRow norm_atck10_param[] = {{22, 22.2769f}, {50, 0}, {67, 2.02f}, {999, 0}};
const PlKfRow step_atck00_param[] = {{10, 0}, {30, 30}, {999, 0}};
const PlKfRow tame_atck00_param[] = {{8, 0}, {26, 40}, {54, 0}, {70, 5.7f}, {999, 0}};

const Consts kPl0e = {
    .norm_atck02 = norm_atck02_param,
    .melee_shift = 0,
    .beam_row = 5,
    .bullet_row = 19,
    .exit_follows_always = true,
    .norm_atck10_main = norm_atck10_main,
    .norm_atck11_main = nullptr,
    .norm_atck11 = nullptr,
};

}  // namespace pl0e
