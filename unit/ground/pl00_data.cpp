// Unit type 0x00's tables: action slots, attack entries, motion lists and
// motion sounds.
#include "unit/ground/pl00.h"

#include "unit/ground/pl_common.h"
#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl00U_jmp_tbl[16] = {FU, pl00U_atck_mshl, pl00U_atck_sshl, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl00L_jmp_tbl[16] = {pl00L_atck_norm, pl00L_atck_mshl, FL, FL, FL, FL, platL_turn_norm,
                                          platL_turn_jump, FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

namespace {

using namespace pl_common;
using Row = AtckRow;
constexpr Row melee(s16 act, s8 action) { return all5(body(act, 48, action)); }
constexpr Row shot(s16 behind_act, s8 behind_action) { return shot_row(upper(49), behind_act, behind_action); }
constexpr Row hammer(s16 act, s8 action) { return all5(body(act, 49, action)); }
constexpr Row kCombo = melee(0, 0), kAir = melee(7, 1), kPlunge = melee(7, 2), kLeap = melee(0, 3),
              kLandSlash = melee(0, 4), kStep = melee(0, 5), kRising = melee(0, 7), kBoost = melee(7, 8);
constexpr Row kTurnShot = shot(0, 1), kAirShot = shot(7, 2), kSwimShot = shot(0, 2);
constexpr Row kThrow = hammer(0, 0), kSpin = hammer(0, 2), kAirThrow = hammer(7, 1), kAirLand = hammer(7, 0),
              kAirSpin = hammer(7, 3);
constexpr Row kVulcan = all5(upper(50));

}  // namespace

// Rows: 0 default, 1 and 2 alike, 3 air, 4 stance, 5 jump shot, 6 rising window,
// 7 air dash, 8 melee with jump, 9 landing, 10 swimming, 11 step, 12 jump in a
// step, 13 jump in the air.
const PlAtckTable Pl00_Atck_Norm_Dat = atck_table({kCombo, kCombo, kCombo, kAir, kCombo, kCombo, kRising, kBoost, kLeap,
                                                   kLandSlash, kAir, kStep, kLeap, kPlunge});
const PlAtckTable Pl00_Atck_Mshl_Dat = atck_table({kTurnShot, kTurnShot, kTurnShot, kAirShot, kTurnShot, kTurnShot,
                                                   kTurnShot, kAirShot, kTurnShot, kTurnShot, kSwimShot, kTurnShot,
                                                   kTurnShot, kAirShot});
const PlAtckTable Pl00B_Atck_Mshl_Dat = atck_table({kTurnShot, kTurnShot, kTurnShot, kAirShot, kTurnShot, kTurnShot,
                                                    kTurnShot, kTurnShot, kTurnShot, kTurnShot, kSwimShot, kTurnShot,
                                                    kTurnShot, kAirShot});
const PlAtckTable Pl00H_Atck_Mshl_Dat = atck_table({kThrow, kThrow, kThrow, kAirThrow, kThrow, kSpin, kThrow, kAirThrow,
                                                    kAirLand, kAirLand, kAirThrow, kThrow, kThrow, kAirSpin});
const PlAtckTable Pl00_Atck_Sshl_Dat = atck_table({kVulcan, kVulcan, kVulcan, kVulcan, kVulcan, kVulcan, kVulcan,
                                                   kVulcan, kVulcan, kVulcan, kVulcan, kVulcan, kVulcan, kVulcan});

// ---- motion sounds ----------------------------------------------------------------------------

// Bank 0 a common sound (23 the swing), 1 one of the unit's own (0 the foot
// fall, 1 the rifle, 2 the blade, 5 the bazooka, 6 and 7 the hammer's wind-up
// and throw, 10 the servo), 5 a small-enemy sound (6 the chain's whirr).
// Records 0 to 3 are the common mech records the common motion list points
// to; records 54 to 76 are the runs of the small-enemy types that share the
// table (0x15 to 0x1f, 0x29 to 0x2b).
const PlSeEntry pl00_se_tbl[] = {
    {1, 1, 0, 0, 14.0f}, {1, 1, -1, 0, 38.0f},   // 0: foot falls
    {1, 0, -1, 10, 0.0f},                        // 2: landing thud
    {0, 1, -1, 11, 1.0f},                        // 3: boost roar
    {1, 1, -1, 2, 5.0f},                         // 4: group 2 entry 0, exchange to the blade
    {0, 1, -1, 23, 8.0f},                        // 5: combo hit 1
    {1, 1, -1, 10, 10.0f},                       // 6
    {0, 1, -1, 23, 18.0f},                       // 7: combo hit 2
    {1, 1, -1, 10, 28.0f},                       // 8
    {0, 1, -1, 23, 27.0f},                       // 9: combo hit 3
    {1, 1, 0, 10, 7.0f}, {1, 1, 0, 10, 24.0f}, {1, 1, 0, 10, 33.0f}, {1, 1, -1, 10, 72.0f},   // 10
    {0, 1, -1, 23, 1.0f},                        // 14: landing blow
    {0, 1, -1, 23, 10.0f},                       // 15: landing slash
    {1, 1, 0, 10, 3.0f}, {1, 1, -1, 10, 17.0f},  // 16
    {0, 1, -1, 23, 6.0f},                        // 18: rising slash hit 1
    {1, 1, 0, 10, 7.0f}, {1, 1, -1, 10, 43.0f},  // 19
    {0, 1, -1, 23, 16.0f},                       // 21: rising slash hit 2
    {1, 1, -1, 10, 20.0f},                       // 22
    {0, 1, -1, 23, 4.0f},                        // 23: air melee swing
    {0, 1, -1, 23, 9.0f},                        // 24: boost dive swing
    {0, 1, -1, 23, 6.0f},                        // 25: stepping combo hit 1
    {1, 1, -1, 10, 12.0f},                       // 26
    {0, 1, -1, 23, 17.0f},                       // 27: stepping combo hit 2
    {1, 1, 0, 10, 7.0f}, {1, 1, 0, 10, 22.0f}, {1, 1, -1, 0, 64.0f},   // 28
    {0, 1, 0, 23, 8.0f}, {1, 1, -1, 0, 14.0f},   // 31: landing slash follow-through
    {0, 1, -1, 23, 8.0f},                        // 33: two-blade approach
    {1, 1, 0, 10, 12.0f}, {1, 1, -1, 2, 14.0f},  // 34
    {0, 1, -1, 23, 2.0f},                        // 36: two-blade hit 1
    {1, 1, -1, 10, 13.0f},                       // 37
    {0, 1, -1, 23, 7.0f},                        // 38: two-blade hit 2
    {0, 1, -1, 23, 13.0f},                       // 39: two-blade hit 3
    {1, 1, -1, 10, 16.0f},                       // 40
    {5, 1, -1, 6, 4.0f},                         // 41: hammer spin start
    {5, 1, -1, 6, 4.0f},                         // 42: hammer spin loop
    {5, 1, -1, 6, 4.0f},                         // 43: hammer spin end
    {1, 1, -1, 1, 0.0f},                         // 44: rifle fire, direction 0
    {1, 1, -1, 1, 0.0f},                         // 45: direction 1
    {1, 1, -1, 1, 0.0f},                         // 46: direction 2
    {1, 1, -1, 1, 0.0f},                         // 47: turning shot fire, first set
    {1, 1, -1, 1, 0.0f},                         // 48: second set
    {1, 1, -1, 5, 0.0f},                         // 49: bazooka fire, direction 0
    {1, 1, -1, 5, 0.0f},                         // 50: direction 1
    {1, 1, -1, 5, 0.0f},                         // 51: direction 2
    {1, 1, -1, 6, 0.0f},                         // 52: hammer wind-up
    {1, 1, -1, 7, 28.0f},                        // 53: hammer throw
    {5, 1, 0, 0, 6.0f}, {5, 1, -1, 0, 18.0f},    // 54: small enemies: steps
    {5, 1, -1, 1, 0.0f},                         // 56: landing
    {5, 1, -1, 2, 1.0f},                         // 57: thrust
    {5, 1, -1, 3, 0.0f},                         // 58: gun
    {5, 1, -1, 4, 0.0f},                         // 59: cannon
    {5, 1, -1, 5, 2.0f},                         // 60: blade
    {5, 1, 0, 0, 4.0f}, {5, 1, 0, 0, 12.0f}, {5, 1, 0, 0, 20.0f}, {5, 1, -1, 0, 28.0f},   // 61: crawl
    {5, 1, -1, 7, 0.0f},                         // 65: roar
    {5, 1, -1, 8, 0.0f},                         // 66: missile
    {5, 1, -1, 9, 0.0f},                         // 67: burst
    {5, 1, 0, 10, 3.0f}, {5, 1, -1, 10, 15.0f},  // 68: wings
    {5, 1, -1, 11, 0.0f},                        // 70: charge
    {5, 1, -1, 12, 0.0f},                        // 71: beam
    {5, 1, -1, 13, 0.0f},                        // 72: bite
    {5, 1, -1, 14, 0.0f},                        // 73: spin
    {5, 1, -1, 15, 0.0f},                        // 74: fall
    {5, 1, 0, 16, 0.0f}, {5, 1, -1, 16, 10.0f},  // 75: hover
};
const u8 pl00_se_count = u8(sizeof pl00_se_tbl / sizeof pl00_se_tbl[0]);
static_assert(sizeof pl00_se_tbl / sizeof pl00_se_tbl[0] == 77);

// ---- motion lists -----------------------------------------------------------------------------

namespace {

constexpr u8 kNoSe = 0xff, kNoHit = 0x80, kMeleeFile = 2, kShotFile = 3;
constexpr s8 kKeep = 2;
constexpr PlMotEntry entry(u8 file, u8 index, bool loop, u8 hit, u8 se_u, u8 se_l, s8 guard, s8 weapon,
                           u8 camera) {
    PlMotEntry e{};
    e.file_u = e.file_l = file;
    e.motion_u = e.motion_l = index;
    e.loop_u = e.loop_l = loop ? 1 : 0;
    e.hand_l = e.hand_r = 0xfe;
    e.hit_list = hit;
    e.se_u = se_u;
    e.se_l = se_l;
    e.shield = guard;
    e.weapon_in_hand = weapon;
    e.floor_mode = 6;
    e.ex_cam = camera;
    return e;
}
constexpr PlMotEntry m2(u8 i, u8 hit, u8 se_u, u8 se_l, s8 guard, s8 weapon, u8 camera = 0, bool loop = false) {
    return entry(kMeleeFile, i, loop, hit, se_u, se_l, guard, weapon, camera);
}
constexpr PlMotEntry m3(u8 i, s8 weapon, u8 se_u = kNoSe) { return entry(kShotFile, i, false, kNoHit, se_u, kNoSe, 0, weapon, 0); }
constexpr PlMotEntry spare2(u8 i) { return m2(i, kNoHit, kNoSe, kNoSe, 3, 0); }

// Group 2: the blade and the hammer's spin.
const PlMotEntry plmot_tbl02[32] = {
    m2(0, kNoHit, 4, kNoSe, 0, kKeep),      // exchange to the blade
    m2(1, kNoHit, kNoSe, kNoSe, 1, 0),      // melee turn
    m2(2, 0x20, 5, 6, 3, 0),                // standing combo hit 1
    m2(3, 0x21, 7, 8, 3, 0),                // hit 2
    m2(4, 0x22, 9, 10, 3, 0, 3),            // hit 3
    m2(5, kNoHit, kNoSe, kNoSe, 3, 0, 1),   // rise of the plunge and the leap
    m2(6, 0x23, 14, kNoSe, 3, 0),           // landing blow
    m2(7, 0x24, 15, 16, 3, 0),              // landing slash
    m2(8, 0x25, 18, 19, 3, 0),              // rising slash hit 1
    m2(9, 0x26, 21, 22, 3, 0),              // hit 2
    m2(10, 0x27, 23, kNoSe, 3, 0, 1),       // air melee swing
    spare2(11),
    m2(12, 0x29, 24, kNoSe, 3, 0, 6),       // boost dive swing
    spare2(13),
    m2(14, 0x2a, 25, 26, 3, 0, 5),          // stepping combo hit 1
    m2(15, 0x2b, 27, 28, 3, 0),             // hit 2
    m2(16, kNoHit, 31, kNoSe, 3, 0, 5),     // landing slash follow-through
    m2(17, kNoHit, 33, 34, 3, 0),           // two-blade approach
    m2(18, kNoHit, 36, 37, 3, 0, 3),        // two-blade hit 1
    m2(19, kNoHit, 38, kNoSe, 3, 0, 3),     // hit 2
    m2(20, kNoHit, 39, 40, 3, 0, 3),        // hit 3
    spare2(21), spare2(22), spare2(23), spare2(24), spare2(25), spare2(26), spare2(27), spare2(28),
    m2(29, kNoHit, 41, kNoSe, 0, 1),            // hammer spin start
    m2(30, 0x0d, 42, kNoSe, 0, 1, 0, true),     // spin loop
    m2(31, kNoHit, 43, kNoSe, 0, 1),            // spin end
};
// Group 3: the guns and the hammer's throw.
const PlMotEntry plmot_tbl03[32] = {
    m3(0, kKeep),   // exchange to the gun or hammer
    m3(1, 1),       // rifle raise
    m3(2, 1), m3(3, 1), m3(4, 1),             // rifle aim by direction
    m3(5, 1, 44), m3(6, 1, 45), m3(7, 1, 46),   // rifle fire
    m3(8, 1), m3(9, 1, 47), m3(10, 1),          // turning shot, first set: turn, fire, end
    m3(11, 1), m3(12, 1, 48), m3(13, 1),        // second set
    m3(14, 1), m3(15, 1),
    m3(16, 1),                                  // bazooka shouldering
    m3(17, 1), m3(18, 1), m3(19, 1),            // bazooka aim
    m3(20, 1, 49), m3(21, 1, 50), m3(22, 1, 51),   // bazooka fire
    m3(23, 1),
    m3(24, 1, 52),                              // hammer wind-up
    m3(25, 1, 53),                              // throw
    m3(26, 1),                                  // catch
    m3(27, 1), m3(28, 1), m3(29, 1), m3(30, 1), m3(31, 1),
};

}  // namespace

// Groups 0 and 1 are the common lists; the bazooka's group 1 differs from
// the rifle's only in its hand models, which the common list leaves alone.
const PlMotGroupTbl Pl00_Mot_Tbl = {{Plmot_common, Plmot_common, {plmot_tbl02, 32}, {plmot_tbl03, 32}, {nullptr, 0}}};
const PlMotGroupTbl Pl00B_Mot_Tbl = Pl00_Mot_Tbl;
const PlMotGroupTbl Pl00H_Mot_Tbl = Pl00_Mot_Tbl;
