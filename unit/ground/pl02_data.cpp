// Unit type 0x02's tables: action slots, attack entries, motion lists and
// motion sounds.
#include "unit/ground/pl02.h"

#include "unit/ground/pl_common.h"
#include "unit/pl_common.h"
#include "unit/pl_turn_act.h"

#define FU plnmU_footwork
#define FL plnmL_footwork
extern const PlActFn Pl02U_jmp_tbl[16] = {FU, pl02U_atck_mshl, pl02U_atck_sshl, FU, FU, FU, FU, FU,
                                          FU, FU, FU, FU, FU, FU, FU, FU};
extern const PlActFn Pl02L_jmp_tbl[16] = {pl02L_atck_norm, pl02L_atck_mshl, FL, FL, FL, FL, platL_turn_norm,
                                          platL_turn_jump, FL, FL, FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

namespace {
using namespace pl_common;
using Row = AtckRow;
constexpr Row melee(s16 act, s8 action) { return all5(body(act, 48, action)); }
constexpr Row kGround = melee(0, 0), kAir = melee(7, 1), kPlunge = melee(7, 2), kLeap = melee(0, 3),
              kRising = melee(0, 4), kStep = melee(0, 5);
constexpr Row kShotG = shot_row(upper(49), 0, 1), kShotA = shot_row(upper(49), 7, 2);
constexpr Row kVulcan = all5(upper(50));
}  // namespace

// Rows: 0 default, 1 and 2 alike, 3 air, 4 stance, 5 jump shot, 6 rising window,
// 7 air dash, 8 melee with jump, 9 landing, 10 swimming, 11 step, 12 jump in a
// step, 13 jump in the air.
const PlAtckTable Pl02_Atck_Norm_Dat = atck_table({kGround, kGround, kGround, kAir, kGround, kGround, kRising, kAir,
                                                   kLeap, kRising, kAir, kStep, kLeap, kPlunge});
const PlAtckTable Pl02_Atck_Mshl_Dat = atck_table({kShotG, kShotG, kShotG, kShotA, kShotG, kShotG, kShotG, kShotA,
                                                   kShotG, kShotG, kShotA, kShotG, kShotG, kShotA});
const PlAtckTable Pl02_Atck_Sshl_Dat = atck_table({kVulcan, kVulcan, kVulcan, kVulcan, kVulcan, kVulcan, kVulcan,
                                                   kVulcan, kVulcan, kVulcan, kVulcan, kVulcan, kVulcan, kVulcan});

// ---- motion sounds ----------------------------------------------------------------------------

// Records 0 to 3 are the common mech records (foot falls, landing, boost);
// bank 0 plays a common sound (23 the swing), bank 1 one of the unit's own.
const PlSeEntry pl02_se_tbl[] = {
    {1, 1, 0, 0, 14.0f}, {1, 1, -1, 0, 38.0f},    // 0: foot falls
    {1, 0, -1, 10, 0.0f},                         // 2: landing thud
    {0, 1, -1, 11, 1.0f},                         // 3: boost roar
    {1, 1, -1, 3, 6.0f},                          // 4: saber exchange
    {0, 1, -1, 23, 6.0f},                         // 5: first ground slash
    {1, 1, 0, 10, 9.0f}, {1, 1, -1, 10, 50.0f},   // 6
    {0, 1, -1, 23, 5.0f},                         // 8: second ground slash
    {1, 1, 0, 10, 7.0f}, {1, 1, -1, 10, 40.0f},   // 9
    {0, 1, -1, 23, 0.0f},                         // 11: landing slash
    {1, 1, -1, 10, 2.0f},                         // 12
    {0, 1, -1, 23, 1.0f},                         // 13: first rising slash
    {1, 1, -1, 10, 15.0f},                        // 14
    {0, 1, -1, 23, 10.0f},                        // 15: air slash
    {0, 1, -1, 23, 5.0f},                         // 16: entry 8
    {0, 1, -1, 23, 6.0f},                         // 17: step slash
    {1, 1, 0, 10, 12.0f}, {1, 1, -1, 10, 50.0f},  // 18
    {0, 1, -1, 23, 21.0f},                        // 20: second rising slash
    {1, 1, 0, 10, 10.0f}, {1, 1, 0, 10, 22.0f}, {1, 1, -1, 10, 67.0f},   // 21
    {1, 1, -1, 1, 0.0f},                          // 24: rifle fire
};
const u8 pl02_se_count = u8(sizeof pl02_se_tbl / sizeof pl02_se_tbl[0]);

// ---- motion lists -----------------------------------------------------------------------------

namespace {

constexpr u8 kNoSe = 0xff;
// An entry of file `file` motion `index` on both channels.
constexpr PlMotEntry entry(u8 file, u8 index, bool loop_u, u8 hit, u8 se_u, u8 se_l, s8 guard, s8 weapon,
                           u8 floor_mode, u8 camera) {
    PlMotEntry e{};
    e.file_u = e.file_l = file;
    e.motion_u = e.motion_l = index;
    e.loop_u = e.loop_l = loop_u ? 1 : 0;
    e.mirror_u = 0;
    e.mirror_l = 0;
    e.hand_l = e.hand_r = 0xfe;
    e.hit_list = hit;
    e.se_u = se_u;
    e.se_l = se_l;
    e.shield = guard;
    e.weapon_in_hand = weapon;
    e.floor_mode = floor_mode;
    e.ex_cam = camera;
    return e;
}
constexpr u8 kMeleeFile = 2, kShotFile = 3, kNoHit = 0x80;
constexpr PlMotEntry m2(u8 i, u8 hit, u8 se_u, u8 se_l, s8 guard, s8 weapon, u8 camera = 0, u8 floor = 6) {
    return entry(kMeleeFile, i, false, hit, se_u, se_l, guard, weapon, floor, camera);
}
// Group 2: the melee motions (entry 0 the exchange to the saber).
const PlMotEntry plmot_tbl02[] = {
    m2(0, kNoHit, 4, kNoSe, 1, 2),   // exchange to the saber
    m2(1, kNoHit, kNoSe, kNoSe, 0, 0),   // turn and dash
    m2(2, 32, 5, 6, 0, 0),               // first ground slash
    m2(3, 33, 8, 9, 0, 0, 3, 3),         // second ground slash
    m2(4, kNoHit, kNoSe, kNoSe, 0, 0, 1),   // leap
    m2(5, 34, 11, 12, 0, 0),             // landing slash
    m2(6, 35, 13, 14, 0, 0),             // first rising slash
    m2(7, 36, 15, kNoSe, 0, 0, 1),       // air slash
    m2(8, 37, 16, kNoSe, 0, 0),          // not used by the type's families
    m2(9, 38, 17, 18, 0, 0, 5),          // step slash
    m2(10, 39, 20, 21, 0, 0),            // second rising slash
};
constexpr PlMotEntry m3(u8 i, bool loop, s8 guard, s8 weapon, u8 se_u) {
    return entry(kShotFile, i, loop, kNoHit, se_u, kNoSe, guard, weapon, 6, 0);
}
// Group 3: the shot motions (entry 0 the exchange to the rifle).
const PlMotEntry plmot_tbl03[] = {
    m3(0, false, 0, 2, kNoSe),   // exchange to the rifle
    m3(1, true, 1, 1, kNoSe),    // raise
    m3(2, false, 1, 1, kNoSe),   // aim ahead
    m3(3, false, 3, 1, kNoSe),   // aim to one side
    m3(4, false, 3, 1, kNoSe),   // aim to the other side
    m3(5, false, 3, 1, 24),      // fire ahead
    m3(6, false, 3, 1, 24),      // fire to one side
    m3(7, true, 3, 1, 24),       // fire to the other side
};

}  // namespace

const PlMotGroupTbl Pl02_Mot_Tbl = {{Plmot_common,
                                     Plmot_common,
                                     {plmot_tbl02, s32(sizeof plmot_tbl02 / sizeof plmot_tbl02[0])},
                                     {plmot_tbl03, s32(sizeof plmot_tbl03 / sizeof plmot_tbl03[0])},
                                     {nullptr, 0}}};
