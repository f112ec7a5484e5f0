// Unit type 0x05's tables: action slots, attack entries, motion lists and
// motion sounds.
#include "unit/ground/pl05.h"

#include "unit/ground/pl_common.h"
#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl05U_jmp_tbl[16] = {FU, pl05U_atck_mshl, FU, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl05L_jmp_tbl[16] = {pl05L_atck_norm, pl05L_atck_mshl, pl05L_atck_sshl, FL, FL, FL,
                                          platL_turn_norm, platL_turn_jump, FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

namespace {

using namespace pl_common;
using Row = AtckRow;
// The main weapon: the upper shot in columns 0, 1, 2 and 4, the whole-body
// shot in column 3 (the target behind).
constexpr Row shot(s16 behind_act, s8 behind_action) { return shot_row(upper(49), behind_act, behind_action); }
constexpr Row kCombo = all5(body(0, 48, 0)), kJump = all5(body(7, 48, 1)), kDive = all5(body(7, 48, 2)),
              kLeap = all5(body(0, 48, 3)), kSpin = all5(body(0, 48, 4)), kStep = all5(body(0, 48, 5)),
              kRush = all5(body(7, 48, 6));
constexpr Row kShotG = shot(0, 1), kShotA = shot(7, 2);
constexpr Row kThrowG = all5(body(0, 50, 0)), kThrowA = all5(body(7, 50, 1));
}  // namespace

// Rows: 0 default, 1 and 2 alike, 3 air, 4 stance, 5 jump shot, 6 rising window,
// 7 air dash, 8 melee with jump, 9 landing, 10 swimming, 11 step, 12 jump in a
// step, 13 jump in the air.
const PlAtckTable Pl05_Atck_Norm_Dat = atck_table({kCombo, kCombo, kCombo, kJump, kCombo, kCombo, kSpin, kRush, kLeap,
                                                   kSpin, kJump, kStep, kLeap, kDive});
const PlAtckTable Pl05_Atck_Mshl_Dat = atck_table({kShotG, kShotG, kShotG, kShotA, kShotG, kShotG, kShotG, kShotA,
                                                   kShotG, kShotG, kShotA, kShotG, kShotG, kShotA});
const PlAtckTable Pl05B_Atck_Mshl_Dat = Pl05_Atck_Mshl_Dat;
const PlAtckTable Pl05_Atck_Sshl_Dat = atck_table({kThrowG, kThrowG, kThrowG, kThrowA, kThrowG, kThrowG, kThrowG,
                                                   kThrowA, kThrowG, kThrowG, kThrowA, kThrowG, kThrowG, kThrowA});

// ---- motion sounds ----------------------------------------------------------------------------

// Records 0 to 3 are the common mech records (foot falls, landing, boost);
// bank 0 plays a common sound (11 the thrust, 23 the swing), bank 1 one of
// the unit's own (0 a step, 1 a shot, 3 a gun's handling, 10 a heavy thud).
// Every record's clock is the motion frame.
const PlSeEntry pl05_se_tbl[] = {
    {1, 1, 0, 0, 14.0f}, {1, 1, -1, 0, 38.0f},                         // 0: foot falls
    {1, 0, -1, 10, 0.0f},                                              // 2: landing thud
    {0, 1, -1, 11, 1.0f},                                              // 3: boost roar
    {1, 1, -1, 3, 4.0f},                                               // 4: blade drawn
    {1, 1, 0, 0, 4.0f}, {1, 1, -1, 0, 10.0f},                          // 5: turn toward the target
    {0, 1, 0, 23, 10.0f}, {1, 1, -1, 0, 30.0f},                        // 7: first slash
    {0, 1, 0, 23, 8.0f}, {1, 1, -1, 0, 28.0f},                         // 9: second slash
    {0, 1, 0, 23, 12.0f}, {0, 1, 0, 23, 30.0f}, {1, 1, -1, 10, 50.0f}, // 11: third slash
    {0, 1, 0, 23, 4.0f}, {1, 1, -1, 0, 30.0f},                         // 14: step slash
    {0, 1, 0, 23, 6.0f}, {0, 1, -1, 23, 20.0f},                        // 16: spinning slash, first swing
    {0, 1, -1, 23, 4.0f},                                              // 18: second swing
    {0, 1, 0, 11, 2.0f}, {0, 1, -1, 23, 16.0f},                        // 19: leap and dive swing
    {1, 1, -1, 10, 0.0f},                                              // 21: landing strike
    {0, 1, -1, 23, 2.0f},                                              // 22: air slash
    {0, 1, -1, 11, 2.0f},                                              // 23: rush wind-up
    {0, 1, -1, 10, 0.0f},                                              // 24: rush bounce
    {0, 1, -1, 23, 2.0f},                                              // 25: rush swing-through
    {1, 1, -1, 3, 2.0f},                                               // 26: gun drawn
    {1, 1, -1, 3, 4.0f},                                               // 27: gun raised
    {1, 1, -1, 3, 2.0f}, {1, 1, -1, 3, 2.0f}, {1, 1, -1, 3, 2.0f},     // 28: machine-gun aims by side
    {1, 1, -1, 1, 0.0f}, {1, 1, -1, 1, 0.0f}, {1, 1, -1, 1, 0.0f},     // 31: machine-gun fire by side
    {1, 1, 0, 3, 2.0f}, {1, 1, -1, 0, 16.0f},                          // 34: ground throw
    {1, 1, 0, 3, 2.0f}, {0, 1, -1, 23, 8.0f},                          // 36: air throw
    {1, 1, -1, 3, 4.0f}, {1, 1, -1, 3, 4.0f}, {1, 1, -1, 3, 4.0f},     // 38: bazooka aims by side
    {1, 1, 0, 1, 0.0f}, {1, 1, -1, 10, 10.0f},                         // 41: bazooka shot, right
    {1, 1, 0, 1, 0.0f}, {1, 1, -1, 10, 10.0f},                         // 43: bazooka shot, ahead
    {1, 1, 0, 1, 0.0f}, {1, 1, -1, 10, 10.0f},                         // 45: bazooka shot, left
    {1, 1, 0, 0, 6.0f}, {1, 1, -1, 0, 20.0f},                          // 47: walk while turning to shoot
};
const u8 pl05_se_count = u8(sizeof pl05_se_tbl / sizeof pl05_se_tbl[0]);
static_assert(sizeof pl05_se_tbl / sizeof pl05_se_tbl[0] == 49);

// ---- motion lists -----------------------------------------------------------------------------

namespace {

constexpr u8 kNoSe = 0xff, kNoHit = 0x80, kMeleeFile = 2, kShotFile = 3;

constexpr PlMotEntry m2(u8 i, u8 hit, u8 se, u8 camera = 0, s8 weapon = 0) {
    return pl_type_mot(kMeleeFile, i, false, hit, se, kNoSe, -1, weapon, 1, camera);
}
// Group 2: the melee motions (the blade in hand). The hit lists are those of
// the type's collision block.
const PlMotEntry plmot_tbl02[] = {
    m2(0, kNoHit, 4, 0, -1), // 0 blade exchange (the hand changes at its frame 1)
    m2(1, kNoHit, 5),        // 1 turn toward the target
    m2(2, 1, 7),             // 2 first slash
    m2(3, 2, 9),             // 3 second slash
    m2(4, 3, 11, 3),         // 4 third slash
    m2(5, 4, 14),            // 5 step slash
    m2(6, 5, 16),            // 6 spinning slash, first swing
    m2(7, 6, 18, 5),         // 7 second swing
    m2(8, 7, 19),            // 8 leap and dive swing
    m2(9, 8, 21, 1),         // 9 landing strike
    m2(10, 9, 22),           // 10 air slash
    m2(11, 10, 23),          // 11 rush wind-up and rush
    m2(12, kNoHit, 24),      // 12 rush bounce
    m2(13, 11, 25),          // 13 rush swing-through
};
constexpr PlMotEntry m3(u8 i, u8 se, s8 weapon = 1) {
    return pl_type_mot(kShotFile, i, false, kNoHit, se, kNoSe, -1, weapon, 1, 0);
}
// Group 3: the gun and grenade motions (the gun in hand).
const PlMotEntry plmot_tbl03[] = {
    m3(0, 26, -1),                              // 0 gun exchange (the hand changes at its frame 1)
    m3(1, 27),                                  // 1 raise
    m3(2, 28), m3(3, 29), m3(4, 30),            // 2 machine-gun aim by side
    m3(5, 31), m3(6, 32), m3(7, 33),            // 5 machine-gun fire by side
    m3(8, 34), m3(9, 36),                       // 8 ground and air throw
    m3(10, kNoSe), m3(11, kNoSe),               // 10 unused
    m3(12, 38), m3(13, 39), m3(14, 40),         // 12 bazooka aim by side
    m3(15, 41), m3(16, 43), m3(17, 45),         // 15 bazooka fire by side
};

// Groups 0 and 1: the common entries with the walk's own sounds.
pl_common::MotList<29> make_basic() {
    auto b = pl_common::common_mots<29>(false);
    b.e[1].se_u = b.e[1].se_l = 47;
    return b;
}
const auto plmot_tbl00 = make_basic();

}  // namespace

// The two weapon sets share every motion.
const PlMotGroupTbl Pl05_Mot_Tbl = {{{plmot_tbl00.e, 29},
                                     {plmot_tbl00.e, 29},
                                     {plmot_tbl02, s32(sizeof plmot_tbl02 / sizeof plmot_tbl02[0])},
                                     {plmot_tbl03, s32(sizeof plmot_tbl03 / sizeof plmot_tbl03[0])},
                                     {nullptr, 0}}};
const PlMotGroupTbl Pl05B_Mot_Tbl = Pl05_Mot_Tbl;
