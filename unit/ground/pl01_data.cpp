// Unit type 0x01's tables: action slots, attack entries, motion lists and
// motion sounds.
#include "unit/ground/pl01.h"

#include "unit/ground/pl_common.h"
#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl01U_jmp_tbl[16] = {FU, pl01U_atck_mshl, FU, pl01U_nicely, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl01L_jmp_tbl[16] = {pl01L_atck_norm, pl01L_atck_mshl, pl01L_atck_sshl, pl01L_nicely,
                                          pl01L_gnicely_set, FL, platL_turn_norm, platL_turn_jump,
                                          FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

namespace {

using namespace pl_common;
using Row = AtckRow;
// The main weapon: the upper shot in columns 0, 1, 2 and 4 (or nothing), the
// whole-body shot in column 3 (the target behind).
constexpr PlAtckEntry kUpperShot = upper(49), kEmpty = kAtckNone;
constexpr Row kCombo = all5(body(0, 48, 0)), kJump = all5(body(7, 48, 1)), kStep = all5(body(0, 48, 2)),
              kSpin = all5(body(0, 48, 3)), kFullTurn = all5(body(0, 48, 4));
constexpr Row kShotG = shot_row(kUpperShot, 0, 1), kShotA = shot_row(kUpperShot, 7, 2),
              kShotNone = shot_row(kEmpty, 0, 1),
              kShotStance = all5(body(-1, 51, 0));
constexpr Row kCannonG = all5(body(0, 50, 0)), kCannonA = all5(body(7, 50, 1)),
              kCannonStance = all5(body(-1, 51, 1));
}  // namespace

// Rows: 0 default, 1 and 2 alike, 3 air, 4 stance, 5 jump shot, 6 rising window,
// 7 air dash, 8 melee with jump, 9 landing, 10 swimming, 11 step, 12 jump in a
// step, 13 jump in the air.
const PlAtckTable Pl01_Atck_Norm_Dat = atck_table({kCombo, kCombo, kCombo, kJump, kCombo, kCombo, kSpin, kJump, kSpin,
                                                   kFullTurn, kJump, kStep, kSpin, kJump});
const PlAtckTable Pl01_Atck_Mshl_Dat = atck_table({kShotG, kShotG, kShotG, kShotA, kShotStance, kShotG, kShotNone,
                                                   kShotA, kShotNone, kShotNone, kShotA, kShotG, kShotG, kShotA});
const PlAtckTable Pl01_Atck_Sshl_Dat = atck_table({kCannonG, kCannonG, kCannonG, kCannonA, kCannonStance, kCannonG,
                                                   kCannonG, kCannonA, kCannonG, kCannonG, kCannonA, kCannonG, kCannonG,
                                                   kCannonA});

// ---- motion sounds ----------------------------------------------------------------------------

// Records 0 to 3 are the common mech records (foot falls, landing, boost);
// bank 0 plays a common sound (11 the thrust, 23 the swing), bank 1 one of
// the unit's own (0 a step, 1 a shot, 3 a gun's handling, 10 a heavy thud).
// Every record's clock is the motion frame.
const PlSeEntry pl01_se_tbl[] = {
    {1, 1, 0, 0, 14.0f}, {1, 1, -1, 0, 38.0f},                         // 0: foot falls
    {1, 0, -1, 10, 0.0f},                                              // 2: landing thud
    {0, 1, -1, 11, 1.0f},                                              // 3: boost roar
    {1, 1, 0, 0, 6.0f}, {1, 1, -1, 0, 20.0f},                          // 4: approach steps
    {0, 1, 0, 23, 10.0f}, {1, 1, -1, 10, 30.0f},                       // 6: first swing
    {0, 1, 0, 23, 8.0f}, {1, 1, -1, 10, 28.0f},                        // 8: second swing
    {0, 1, -1, 23, 2.0f},                                              // 10: jump swing
    {0, 1, 0, 23, 4.0f}, {0, 1, -1, 11, 8.0f},                         // 11: step swing and hop
    {0, 1, -1, 23, 2.0f},                                              // 13: step second swing
    {0, 1, 0, 23, 16.0f}, {0, 1, 0, 23, 30.0f}, {1, 1, -1, 10, 46.0f}, // 14: spin, first part
    {0, 1, 0, 23, 2.0f}, {1, 1, -1, 10, 28.0f},                        // 17: spin, second part
    {0, 1, 0, 23, 4.0f}, {0, 1, 0, 23, 18.0f}, {0, 1, 0, 23, 32.0f},
    {1, 1, -1, 10, 44.0f},                                             // 19: full-turn spin
    {1, 1, -1, 3, 2.0f},                                               // 23: rifle raised
    {1, 1, -1, 1, 0.0f}, {1, 1, -1, 1, 0.0f}, {1, 1, -1, 1, 0.0f},     // 24: rifle shots by side
    {1, 1, 0, 3, 2.0f}, {1, 1, -1, 3, 12.0f},                          // 27: cannons up, ground
    {1, 1, 0, 1, 0.0f}, {1, 1, -1, 10, 12.0f},                         // 29: cannon pair, ground
    {1, 1, 0, 3, 2.0f}, {1, 1, -1, 3, 12.0f},                          // 31: cannons up, air
    {1, 1, 0, 1, 0.0f}, {0, 1, -1, 11, 2.0f},                          // 33: cannon pair, air
    {1, 1, -1, 1, 0.0f},                                               // 35: stance rifle shot
    {1, 1, 0, 3, 2.0f}, {1, 1, -1, 3, 10.0f},                          // 36: stance cannon raised
    {1, 1, -1, 3, 4.0f},                                               // 38: stance cannon aim
    {1, 1, 0, 1, 0.0f}, {1, 1, -1, 10, 14.0f},                         // 39: stance cannon shot
    {1, 1, -1, 3, 0.0f},                                               // 41: stance, still
    {1, 1, 0, 0, 10.0f}, {1, 1, -1, 0, 40.0f},                         // 42: stance, turning one way
    {1, 1, 0, 0, 10.0f}, {1, 1, -1, 0, 40.0f},                         // 44: and the other
    {1, 1, -1, 3, 2.0f}, {1, 1, -1, 3, 2.0f}, {1, 1, -1, 3, 2.0f},     // 46: rifle aims by side
};
const u8 pl01_se_count = u8(sizeof pl01_se_tbl / sizeof pl01_se_tbl[0]);
static_assert(sizeof pl01_se_tbl / sizeof pl01_se_tbl[0] == 49);

// ---- motion lists -----------------------------------------------------------------------------

namespace {

constexpr u8 kNoSe = 0xff, kNoHit = 0x80, kMeleeFile = 2, kShotFile = 3;

// Groups 0 and 1: the common entries, the stance poses 16 to 18 with the gun
// in hand and their own sounds.
pl_common::MotList<29> make_basic() {
    auto b = pl_common::common_mots<29>(false);
    pl_common::gun_stance(b, {41, 42, 44});
    return b;
}
const auto plmot_tbl00 = make_basic();

constexpr PlMotEntry m2(u8 i, u8 hit, u8 se, u8 camera = 0, bool loop = false) {
    return pl_type_mot(kMeleeFile, i, loop, hit, se, kNoSe, -1, 0, 1, camera);
}
// Group 2: the melee motions (the melee weapon in hand); entries 4 and 5
// are not used by the type's families.
const PlMotEntry plmot_tbl02[] = {
    m2(0, kNoHit, 4, 0, true),   // approach pose
    m2(1, 1, 6),                 // standing combo, first swing
    m2(2, 5, 8, 3),              // standing combo, second swing
    m2(3, 2, 10, 1),             // jump swing
    m2(4, kNoHit, kNoSe),        //
    m2(5, kNoHit, kNoSe),        //
    m2(6, 7, 11),                // step attack, first swing and hop
    m2(7, 8, 13, 5),             // step attack, second swing
    m2(8, 6, 14),                // spin, first part
    m2(9, 9, 17, 5),             // spin, second part
    m2(10, 10, 19, 5),           // full-turn spin
};
constexpr PlMotEntry m3(u8 i, u8 se, bool loop = false) {
    return pl_type_mot(kShotFile, i, loop, kNoHit, se, kNoSe, -1, 1, 1, 0);
}
// Group 3: the gun motions (the gun in hand); entries 11 to 16 unused.
const PlMotEntry plmot_tbl03[] = {
    m3(0, 23),                                  // rifle raised
    m3(1, 46), m3(2, 47), m3(3, 48),            // rifle aim by side
    m3(4, 24), m3(5, 25), m3(6, 26),            // rifle shot by side
    m3(7, 27), m3(8, 29),                       // cannon stance and pair shot, ground
    m3(9, 31), m3(10, 33),                      // the same in the air
    m3(11, kNoSe), m3(12, kNoSe), m3(13, kNoSe), m3(14, kNoSe), m3(15, kNoSe), m3(16, kNoSe),
    m3(17, 35),                                 // stance rifle shot
    m3(18, 36), m3(19, 38), m3(20, 39),         // stance cannon: raise, aim, shot
};

}  // namespace

const PlMotGroupTbl Pl01_Mot_Tbl = {{{plmot_tbl00.e, 29},
                                     {plmot_tbl00.e, 29},
                                     {plmot_tbl02, s32(sizeof plmot_tbl02 / sizeof plmot_tbl02[0])},
                                     {plmot_tbl03, s32(sizeof plmot_tbl03 / sizeof plmot_tbl03[0])},
                                     {nullptr, 0}}};
