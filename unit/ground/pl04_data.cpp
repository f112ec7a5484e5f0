// Unit type 0x04's tables: action slots, attack entries, motion lists and
// motion sounds.
#include "unit/ground/pl04.h"

#include "unit/ground/pl_common.h"
#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl04U_jmp_tbl[16] = {FU, pl04U_atck_mshl, FU, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl04L_jmp_tbl[16] = {pl04L_atck_norm, pl04L_atck_mshl, pl04L_atck_sshl, pl04L_nicely,
                                          pl04L_nicely_set, FL, platL_turn_norm, platL_turn_jump,
                                          FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

namespace {

using namespace pl_common;
using Row = AtckRow;
// The upper shot in columns 0, 1, 2 and 4, the whole-body shot in column 3
// (the target behind).
constexpr Row shot(s16 behind_act, s8 behind_action) { return shot_row(upper(49), behind_act, behind_action); }
constexpr Row kCombo = all5(body(0, 48, 0)), kJump = all5(body(7, 48, 1)), kLeap = all5(body(0, 48, 2)),
              kTurnAtk = all5(body(0, 48, 3)), kStepAtk = all5(body(0, 48, 4)), kNone = all5(kAtckNone);
constexpr Row kShotG = shot(0, 1), kShotA = shot(7, 2);
constexpr Row kCannonG = all5(body(0, 49, 0)), kCannonA = all5(body(7, 49, 1)), kCannonStance = all5(body(-1, 51, 0));
constexpr Row kSubG = all5(body(0, 50, 0)), kSubA = all5(body(7, 50, 1));
}  // namespace

// Rows: 0 default, 1 and 2 alike, 3 air, 4 stance, 5 jump shot, 6 rising window,
// 7 air dash, 8 melee with jump, 9 landing, 10 swimming, 11 step, 12 jump in a
// step, 13 jump in the air. No row selects the boost attack (action 5).
const PlAtckTable Pl04_Atck_Norm_Dat = atck_table({kCombo, kCombo, kCombo, kJump, kNone, kCombo, kTurnAtk, kJump, kLeap,
                                                   kTurnAtk, kJump, kStepAtk, kLeap, kJump});
const PlAtckTable Pl04_Atck_Mshl_Dat = atck_table({kShotG, kShotG, kShotG, kShotA, kShotG, kShotG, kShotG, kShotA,
                                                   kShotG, kShotG, kNone, kShotG, kShotG, kShotA});
const PlAtckTable Pl04B_Atck_Mshl_Dat = atck_table({kShotG, kShotG, kShotG, kShotA, kShotG, kShotG, kShotG, kShotA,
                                                    kShotG, kShotG, kShotA, kShotG, kShotG, kShotA});
const PlAtckTable Pl04M_Atck_Mshl_Dat = atck_table({kCannonG, kCannonG, kCannonG, kCannonA, kCannonStance, kCannonG,
                                                    kCannonG, kCannonA, kCannonG, kCannonG, kCannonA, kCannonG,
                                                    kCannonG, kCannonA});
const PlAtckTable Pl04_Atck_Sshl_Dat = atck_table({kSubG, kSubG, kSubG, kSubA, kSubG, kSubG, kSubG, kSubA, kSubG, kSubG,
                                                   kSubA, kSubG, kSubG, kSubA});

// ---- motion sounds ----------------------------------------------------------------------------

// Records 0 to 3 are the common mech records (foot falls, landing, boost);
// bank 0 plays a common sound (11 the thrust, 23 the swing), bank 1 one of
// the unit's own (0 a step, 1 a shot, 3 a gun's handling, 10 a heavy thud).
// Every record's clock is the motion frame.
const PlSeEntry pl04_se_tbl[] = {
    {1, 1, 0, 0, 14.0f}, {1, 1, -1, 0, 38.0f},                         // 0: foot falls
    {1, 0, -1, 10, 0.0f},                                              // 2: landing thud
    {0, 1, -1, 11, 1.0f},                                              // 3: boost roar
    {1, 1, 0, 0, 6.0f}, {1, 1, -1, 0, 16.0f},                          // 4: approach steps
    {1, 1, -1, 3, 7.0f},                                               // 6: blade drawn
    {0, 1, 0, 23, 8.0f}, {1, 1, -1, 10, 26.0f},                        // 7: first swing
    {0, 1, 0, 23, 4.0f}, {1, 1, -1, 10, 18.0f},                        // 9: second swing
    {0, 1, 0, 23, 6.0f}, {1, 1, -1, 0, 22.0f},                         // 11: step swing and its step
    {0, 1, -1, 23, 6.0f},                                              // 13: step second swing
    {0, 1, 0, 23, 6.0f}, {1, 1, -1, 0, 32.0f},                         // 14: turning swing
    {0, 1, 0, 23, 4.0f}, {1, 1, -1, 10, 24.0f},                        // 16: its second swing
    {0, 1, 0, 11, 0.0f}, {0, 1, -1, 23, 10.0f},                        // 18: leap and its spin
    {1, 1, -1, 10, 0.0f},                                              // 20: the landing blow
    {0, 1, -1, 23, 2.0f},                                              // 21: jump swing
    {0, 1, 0, 11, 0.0f}, {0, 1, -1, 23, 6.0f},                         // 22: boost swing
    {1, 1, -1, 3, 1.0f},                                               // 24: gun taken
    {1, 1, -1, 3, 2.0f},                                               // 25: gun raised
    {1, 1, -1, 3, 2.0f},                                               // 26: machine-gun aims
    {1, 1, -1, 1, 0.0f},                                               // 27: machine-gun bullets
    {1, 1, -1, 3, 2.0f},                                               // 28: bazooka aims
    {1, 1, 0, 1, 0.0f}, {1, 1, -1, 3, 10.0f},                          // 29: bazooka shot
    {1, 1, -1, 3, 4.0f},                                               // 31: cannon aim, ground
    {1, 1, 0, 1, 0.0f}, {1, 1, -1, 10, 30.0f},                         // 32: cannon shot, ground
    {1, 1, -1, 3, 4.0f},                                               // 34: cannon aim, air
    {1, 1, -1, 1, 0.0f},                                               // 35: cannon shot, air
    {1, 1, 0, 1, 0.0f}, {1, 1, -1, 3, 14.0f},                          // 36: stance cannon shot
    {1, 1, 0, 3, 4.0f}, {0, 1, -1, 23, 19.0f},                         // 38: grenade throw, ground
    {0, 1, -1, 23, 9.0f},                                              // 40: grenade throw, air
    {1, 1, -1, 3, 4.0f},                                               // 41: pod raised
    {1, 1, -1, 3, 6.0f},                                               // 42: pod lowered
    {1, 1, -1, 3, 4.0f},                                               // 43: pod raised again
    {1, 1, -1, 3, 4.0f},                                               // 44: pod, air launch
    {1, 1, -1, 3, 0.0f},                                               // 45: stance, still
    {1, 1, 0, 0, 10.0f}, {1, 1, -1, 0, 40.0f},                         // 46: stance, turning
};
const u8 pl04_se_count = u8(sizeof pl04_se_tbl / sizeof pl04_se_tbl[0]);
static_assert(sizeof pl04_se_tbl / sizeof pl04_se_tbl[0] == 48);

// ---- motion lists -----------------------------------------------------------------------------

namespace {

constexpr u8 kNoSe = 0xff, kNoHit = 0x80, kMeleeFile = 2, kShotFile = 3;
constexpr s8 kKeep = 2;   // the entry leaves weaponInHand as it is
constexpr s32 kBasic = 40, kOwn = 32;

// Groups 0 and 1: the common entries, the stance poses 16 to 18 with the gun
// in hand and their own sounds; the rest of the 40 as the common list's
// stand.
pl_common::MotList<kBasic> make_basic() {
    auto b = pl_common::common_mots<kBasic>(true);
    pl_common::gun_stance(b, {45, 46, 46});
    return b;
}
const auto plmot_tbl00 = make_basic();

struct Own {
    PlMotEntry e[kOwn];
};
struct OwnRow {
    u8 hit, se, camera;
    s8 weapon;
    bool loop;
};
Own make_own(u8 file, const OwnRow* rows, s32 n) {
    Own o{};
    for (s32 i = 0; i < kOwn; i++) {
        const OwnRow r = i < n ? rows[i] : OwnRow{kNoHit, kNoSe, 0, kKeep, false};
        o.e[i] = pl_type_mot(file, u8(i), r.loop, r.hit, r.se, kNoSe, -1, r.weapon, 1, r.camera);
    }
    return o;
}
// Group 2: the blade motions; entries 12 to 31 unused.
constexpr OwnRow kBlade[] = {
    {kNoHit, 6, 0, kKeep, false},   // 0 exchange to the blade
    {kNoHit, 4, 0, 0, true},        // 1 approach pose
    {32, 7, 0, 0, false},           // 2 standing combo, first swing
    {33, 9, 3, 0, false},           // 3 second swing
    {34, 11, 5, 0, false},          // 4 step attack, first swing
    {35, 13, 0, 0, false},          // 5 second swing
    {4, 14, 0, 0, false},           // 6 turning attack, first swing
    {37, 16, 2, 0, false},          // 7 second swing
    {6, 18, 6, kKeep, false},       // 8 leap
    {kNoHit, 20, 0, kKeep, false},  // 9 landing blow
    {39, 21, 1, 0, false},          // 10 jump swing
    {8, 22, 6, kKeep, false},       // 11 boost swing
};
// Group 3: the gun, grenade and pod motions; entries 30 and 31 unused.
constexpr OwnRow kGun[] = {
    {kNoHit, 24, 0, kKeep, false},                                                          // 0 exchange to the gun
    {kNoHit, 25, 0, 1, false},                                                              // 1 raising the gun
    {kNoHit, 26, 0, 1, false}, {kNoHit, 26, 0, 1, false}, {kNoHit, 26, 0, 1, false},        // 2 machine-gun aim
    {kNoHit, 27, 0, 1, true},  {kNoHit, 27, 0, 1, true},  {kNoHit, 27, 0, 1, true},         // 5 machine-gun fire
    {kNoHit, 28, 0, 1, false}, {kNoHit, 28, 0, 1, false}, {kNoHit, 28, 0, 1, false},        // 8 bazooka aim
    {kNoHit, 29, 0, 1, false}, {kNoHit, 29, 0, 1, false}, {kNoHit, 29, 0, 1, false},        // 11 bazooka fire
    {kNoHit, 31, 0, 1, false}, {kNoHit, 32, 0, 1, false},                                   // 14 cannon, ground
    {kNoHit, 34, 0, 1, false}, {kNoHit, 35, 0, 1, false},                                   // 16 cannon, air
    {kNoHit, 36, 0, 1, false},                                                              // 18 stance cannon shot
    {kNoHit, 38, 0, kKeep, false}, {kNoHit, 40, 0, kKeep, false},                           // 19 grenade throws
    {kNoHit, 41, 0, kKeep, false}, {kNoHit, 41, 0, kKeep, false},                           // 21 pod raised
    {kNoHit, 42, 0, kKeep, false}, {kNoHit, 42, 0, kKeep, false},                           // 23 pod lowered
    {kNoHit, 43, 0, kKeep, false}, {kNoHit, 43, 0, kKeep, false},                           // 25 second volley
    {kNoHit, 42, 0, kKeep, false}, {kNoHit, 42, 0, kKeep, false},                           // 27 its end
    {kNoHit, 44, 0, kKeep, false},                                                          // 29 air launch
};
const Own plmot_tbl02 = make_own(kMeleeFile, kBlade, s32(sizeof kBlade / sizeof kBlade[0]));
const Own plmot_tbl03 = make_own(kShotFile, kGun, s32(sizeof kGun / sizeof kGun[0]));

}  // namespace

const PlMotGroupTbl Pl04_Mot_Tbl = {
    {{plmot_tbl00.e, kBasic}, {plmot_tbl00.e, kBasic}, {plmot_tbl02.e, kOwn}, {plmot_tbl03.e, kOwn}, {nullptr, 0}}};
