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

namespace {

using pl_common::AtckRow;
using pl_common::all5;
using pl_common::atck_table;
using pl_common::body;
using pl_common::upper;
constexpr AtckRow melee(s16 act, s8 action) { return all5(body(act, 48, action)); }
constexpr AtckRow kCombo = melee(0, 0), kStep = melee(0, 2), kLeap = melee(0, 3), kJump = melee(7, 4),
                  kDash = melee(7, 5);
// The beam: from the upper body in columns 0, 1, 2 and 4 (the swimming shot
// in the water row), the whole body in column 3.
constexpr AtckRow kShotG = pl_common::shot_row(upper(49), 0, 1), kShotA = pl_common::shot_row(upper(49), 7, 2),
                  kShotW = [] {
                      AtckRow r = all5(upper(49, 3));
                      r.e[3] = body(7, 49, 4);
                      return r;
                  }();
constexpr AtckRow kBurstG = all5(body(0, 50, 0)), kBurstA = all5(body(7, 50, 1)), kBurstW = all5(upper(50, 2));

}  // namespace

// Rows: 0 ground, 1 and 2 alike, 3 air, 4 stance, 5 jump command, 6 after a
// knock-down, 7 air dash, 8 melee with jump, 9 landing, 10 water, 11 step,
// 12 step with jump, 13 air with jump.
const PlAtckTable Pl0e_Atck_Norm_Dat = atck_table({kCombo, kCombo, kCombo, kJump, kCombo, kCombo, kStep, kDash, kStep,
                                                   kLeap, kDash, kLeap, kStep, kJump});
const PlAtckTable Pl0e_Atck_Mshl_Dat = atck_table({kShotG, kShotG, kShotG, kShotA, kShotG, kShotG, kShotG, kShotA,
                                                   kShotG, kShotG, kShotW, kShotG, kShotG, kShotA});
const PlAtckTable Pl0e_Atck_Sshl_Dat = atck_table({kBurstG, kBurstG, kBurstG, kBurstA, kBurstG, kBurstG, kBurstG,
                                                   kBurstA, kBurstG, kBurstG, kBurstW, kBurstG, kBurstG, kBurstA});

// ---- motion lists -----------------------------------------------------------------------------

namespace {

using pl_common::kNoHit;
constexpr u8 kMeleeFile = 2, kShotFile = 3;
// A melee entry: its hit list (none 0x80) and event camera (none 0); every
// melee motion puts the weapon-in-hand byte to 0.
constexpr PlMotEntry m2(int n) {
    constexpr u8 hit[12] = {kNoHit, 0, 1, 2, 3, 4, kNoHit, 5, 6, 7, 8, 9};
    constexpr u8 cam[12] = {0, 0, 0, 3, 1, 5, 0, 4, 1, 6, 0, 0};
    PlMotEntry e = pl_common::plain_mot(kMeleeFile, u8(n), n < 12 ? hit[n] : kNoHit, 0);
    e.ex_cam = n < 12 ? cam[n] : 0;
    return e;
}
// Group 2: 0 turn and dash, 1 to 3 the combo's hits, 4 the single strike,
// 5 and 6 the step attack and its landing, 7 the leap, 8 the jump attack, 9
// the dash attack, 10 and 11 the turning strikes.
constexpr auto kMelee2 = pl_common::mot_list<32>(m2);
// Group 3: 0 and 1 the beam's aim by hand, 2 and 3 its firing, 4 to 6 the
// standing burst (aim, firing, end), 7 to 9 the jump burst, 10 and 11 the
// swimming aim, 12 and 13 the swimming lock.
constexpr auto kShot3 = pl_common::plain_list<32>(kShotFile, 2);

}  // namespace

// Groups 0 and 1 are the common list; group 4 is empty (the common damage
// motions serve).
const PlMotGroupTbl Pl0e_Mot_Tbl = {{Plmot_common, Plmot_common, {kMelee2.e, 32}, {kShot3.e, 32}, {nullptr, 0}}};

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
};

}  // namespace pl0e
