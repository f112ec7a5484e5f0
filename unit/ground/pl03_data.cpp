// Unit type 0x03's tables: action slots, attack entries, motion lists and
// motion sounds.
#include "unit/ground/pl03.h"

#include "unit/ground/pl_common.h"
#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl03U_jmp_tbl[16] = {FU, pl03U_atck_mshl, FU, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl03L_jmp_tbl[16] = {pl03L_atck_norm, pl03L_atck_mshl, pl03L_atck_sshl, FL, FL, FL,
                                          platL_turn_norm, platL_turn_jump, FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

namespace {

using namespace pl_common;
using Row = AtckRow;
// The main weapon: the upper shot ahead and to the sides, the whole-body
// shot with the target behind (column 3).
constexpr Row shot(s16 behind_act, s8 behind_action) { return shot_row(upper(49), behind_act, behind_action); }
constexpr Row kCombo = all5(body(0, 48, 0)), kJump = all5(body(7, 48, 1)), kLunge = all5(body(0, 48, 2)),
              kStep = all5(body(0, 48, 3)), kSweep = all5(body(0, 48, 4)), kRising = all5(body(0, 48, 5)),
              kBoost = all5(body(7, 48, 6));
constexpr Row kShotG = shot(0, 1), kShotA = shot(7, 2);
constexpr Row kCrackerG = all5(body(0, 50, 0)), kCrackerA = all5(body(7, 50, 1)), kNone = all5(kAtckNone);
}  // namespace

// Rows: 0 default, 1 and 2 alike, 3 air, 4 stance, 5 jump shot, 6 rising window,
// 7 air dash, 8 melee with jump, 9 landing, 10 swimming, 11 step, 12 jump in a
// step, 13 jump in the air.
const PlAtckTable Pl03_Atck_Norm_Dat = atck_table({kCombo, kCombo, kCombo, kJump, kCombo, kCombo, kRising, kBoost,
                                                   kLunge, kLunge, kCombo, kStep, kSweep, kJump});
namespace {
constexpr PlAtckTable kMshl = atck_table({kShotG, kShotG, kShotG, kShotA, kShotG, kShotG, kShotG, kShotA, kShotG,
                                          kShotG, kShotA, kShotG, kShotG, kShotA});
}  // namespace
// The machine gun (weapon kinds 0, 2, 3, 4) and the bazooka (kind 1) share
// their entries.
const PlAtckTable Pl03_Atck_Mshl_Dat = kMshl;
const PlAtckTable Pl03B_Atck_Mshl_Dat = kMshl;
const PlAtckTable Pl03_Atck_Sshl_Dat = atck_table({kCrackerG, kCrackerG, kCrackerG, kCrackerA, kNone, kNone, kNone,
                                                   kNone, kNone, kNone, kNone, kCrackerG, kNone, kNone});

// ---- motion sounds ----------------------------------------------------------------------------

// Records 0 to 3 are the common mech records (foot falls, landing, boost);
// bank 0 plays a common sound, bank 1 one of the unit's own (1 the machine
// gun, 2 the bazooka, 4 the grenade's pin, 10 a heavy step), bank 5 the
// small-enemy record (7 a swing). Every clock is the motion frame.
const PlSeEntry pl03_se_tbl[] = {
    {1, 1, 0, 0, 14.0f}, {1, 1, -1, 0, 38.0f},   // 0: foot falls
    {1, 0, -1, 10, 0.0f},                        // 2: landing thud
    {0, 1, -1, 11, 1.0f},                        // 3: boost roar
    {1, 1, 0, 10, 8.0f}, {1, 1, -1, 10, 20.0f},  // 4: turn and dash
    {1, 1, -1, 10, 14.0f},                       // 6: first ground strike
    {1, 1, -1, 10, 10.0f},                       // 7: second ground strike
    {1, 1, -1, 10, 9.0f},                        // 8: step strike
    {5, 1, -1, 7, 12.0f},                        // 9: first lunging strike, upper
    {1, 1, -1, 10, 7.0f},                        // 10: and lower
    {1, 1, -1, 10, 11.0f},                       // 11: second lunging strike
    {1, 1, -1, 10, 18.0f},                       // 12: rising strike
    {1, 1, -1, 10, 19.0f},                       // 13: step sweep
    {1, 1, -1, 1, 1.0f},                         // 14: machine-gun fire
    {1, 1, -1, 4, 19.0f},                        // 15: cracker throw on the ground, upper
    {1, 1, -1, 10, 9.0f},                        // 16: and lower
    {1, 1, -1, 4, 9.0f},                         // 17: cracker throw in the air
    {1, 1, -1, 2, 0.0f},                         // 18: bazooka fire
};
const u8 pl03_se_count = u8(sizeof pl03_se_tbl / sizeof pl03_se_tbl[0]);

// ---- motion lists -----------------------------------------------------------------------------

namespace {

constexpr u8 kNoSe = 0xff, kNoHit = 0x80, kMeleeFile = 2, kShotFile = 3;
constexpr s8 kKeep = 2, kMelee = 0, kGun = 1;

constexpr PlMotEntry m2(u8 i, u8 hit, s8 guard, s8 weapon, u8 se_u, u8 se_l, u8 camera, u8 floor) {
    return pl_type_mot(kMeleeFile, i, false, hit, se_u, se_l, guard, weapon, floor, camera);
}
// Group 2: the melee motions; entries 11 to 31 are empty.
const PlMotEntry plmot_tbl02[] = {
    m2(0, kNoHit, 0, kKeep, kNoSe, kNoSe, 0, 6),   // exchange to the melee weapon
    m2(1, kNoHit, 0, kKeep, kNoSe, 4, 0, 6),       // turn and dash
    m2(2, 0, 1, kMelee, kNoSe, 6, 0, 6),           // first ground strike
    m2(3, 2, 1, kMelee, kNoSe, 7, 3, 6),           // second ground strike
    m2(4, 3, 1, kMelee, kNoSe, 8, 5, 6),           // step strike
    m2(5, 1, 1, kMelee, 9, 10, 1, 6),              // first lunging strike
    m2(6, 4, 1, kMelee, kNoSe, 11, 6, 6),          // second lunging strike
    m2(7, 5, 1, kMelee, kNoSe, 12, 6, 6),          // rising strike
    m2(8, 7, 1, kKeep, kNoSe, kNoSe, 3, 6),        // air slash
    m2(9, 6, 1, kMelee, kNoSe, kNoSe, 6, 0),       // air-dash strike
    m2(10, 8, 1, kKeep, kNoSe, 13, 6, 0),          // step sweep
};
constexpr PlMotEntry m3(u8 i, bool loop, s8 weapon, u8 se_u = kNoSe, u8 se_l = kNoSe) {
    return pl_type_mot(kShotFile, i, loop, kNoHit, se_u, se_l, 0, weapon, 6, 0);
}
// Group 3: the gun motions and the throws; k is the shot side (0 ahead, 1
// and 2 the sides); entries 10, 11 and 18 to 31 are empty.
const PlMotEntry plmot_tbl03[] = {
    m3(0, false, kKeep),                                           // exchange to the gun
    m3(1, true, kGun),                                             // raise
    m3(2, false, kGun), m3(3, false, kGun), m3(4, false, kGun),    // machine-gun aim by k
    m3(5, true, kGun, 14), m3(6, true, kGun, 14), m3(7, true, kGun, 14),   // machine-gun fire by k
    m3(8, false, kKeep, 15, 16),                                   // cracker throw on the ground
    m3(9, false, kKeep, 17),                                       // cracker throw in the air
    m3(10, false, kKeep), m3(11, false, kKeep),                    //
    m3(12, false, kGun), m3(13, false, kGun), m3(14, false, kGun),   // bazooka aim by k
    m3(15, true, kGun, 18), m3(16, true, kGun, 18), m3(17, true, kGun, 18),   // bazooka fire by k
};

}  // namespace

// The machine gun's and the bazooka's tables point to the same four lists.
#define KX_PL03_LISTS                                                                   \
    {{Plmot_common,                                                                     \
      Plmot_common,                                                                     \
      {plmot_tbl02, s32(sizeof plmot_tbl02 / sizeof plmot_tbl02[0])},                   \
      {plmot_tbl03, s32(sizeof plmot_tbl03 / sizeof plmot_tbl03[0])},                   \
      {nullptr, 0}}}
const PlMotGroupTbl Pl03_Mot_Tbl = KX_PL03_LISTS;
const PlMotGroupTbl Pl03B_Mot_Tbl = KX_PL03_LISTS;
#undef KX_PL03_LISTS
