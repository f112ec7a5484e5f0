// Damage: the damage of one hit from the attack row and the factors of the
// attacker and the defender, the vital it takes, and the physical helpers of
// the reactions and deaths (direction classes, slides along the floor,
// knock-back flights, the floor and landing tests during a reaction, the pad
// vibration of a hit); then the damage reactions of a ground mech and their
// movers, run by the lower body's damage mode.
//
// Factors are signed bytes in 32nds: each step multiplies the running damage
// by the factor and divides by 32, truncating toward zero.
#pragma once
#include "platform/types.h"
#include "world/hit_work.h"

struct ObjWork;
struct PlWork;

// ---- factor tables (unit/pl_damage_tbl.cpp) ----------------------------------------------
constexpr int kHoseiTypes = 43;     // unit types 0x00 to 0x2a
using HoseiRow = s8[32];
extern const s8 PlAtckHoseiTbl1[21][15];
extern const s8 MaAtckHoseiTbl1[11][15];
extern const s8 PlDamgHoseiTbl1[21][15];
extern const s8 MaDamgHoseiTbl1[11][15];
// [human/CPU flag] -> [attack class 0-3] -> 32 entries.
extern const s8 (*const BaseAtckHoseiPtrTbl[2])[32];
extern const s8 (*const VitalAtckHoseiPtrTbl[2])[32];
extern const s8 (*const ForceAtckHoseiPtrTbl[2])[32];
// [human/CPU flag] -> [unit type 0x00-0x2a] -> 32 entries.
extern const s8* const* const BaseDamgHoseiPtrTbl[2];
extern const s8* const* const VitalDamgHoseiPtrTbl[2];
extern const s8* const* const ForceDamgHoseiPtrTbl[2];
extern const s8 combo_adj_tbl[32];
extern const s8 atck_hosei_com[32];
extern const s8 damg_hosei_com[32];
extern const s16 AtckHoseiCom1[16];
extern const s16 AtckHoseiCom2[14];
extern const s8 config_hosei[32];
extern const s8 damg_level_hosei[4];
extern const f32 zuri_pow_tbl[8];
extern const f32 butt_pow_tbl[8];
extern const f32 ButtChestHeight[21];
extern const s32 dmg_vib_tbl[21];

// Each unit's vital before this update's hits (0 for a slot without a live
// unit with hit entries); written by the hit check.
extern s16 keep_vital[5];

// The vital index (0 full, 31 at or near 0) of a unit and the gauge index of
// a team; both 0 when the divisor is 0.
s32 vital_index(const PlWork* unit);
s32 gauge_index(s32 team);

// ---- damage calculation (unit/pl_damage_calc.cpp) ------------------------------------------
// Damage of one hit of the attacker (owner of the attack shape, its attack
// row in given_row) on the defender; at least 1.
s32 DamageCalc(ObjWork* attacker, ObjWork* defender);
// Takes the damage from the vital; 1 when the vital is then 0.
s32 DamageAdd(ObjWork* unit, s32 damage);
// Reaction class 0 to 7 of a hit, 8 for a unit lying knocked down.
s32 DamageSetSub(PlWork* unit, const AtckRow* row);
// Direction class of the hit: axis 0 pitch, 1 yaw; mode 0 four classes, 1 two.
s32 DamageDirCalc(const PlWork* unit, s32 axis, s32 mode);
void DamageZuriRateSet(PlWork* unit, const AtckRow* row);
void DamageZuriRateMov(PlWork* unit);
void DamageButtRateSet(PlWork* unit, const AtckRow* row);
void DamageButtRateMov(PlWork* unit);
void DamageJumpSet(PlWork* unit);
void DamageDownSet(PlWork* unit);
// 1 when the unit slid off an edge.
s32 DamageFloorCheck(PlWork* unit);
// 1 when the unit landed.
s32 DamageLandCheck(PlWork* unit);
void DamageVibReq(PlWork* unit, const AtckRow* row);

// The attack row a record received last (null none).
const AtckRow* recv_row_of(const ObjWork* w);

// ---- damage reactions (unit/pl_damage.cpp) ---------------------------------------------------
// Reaction kinds.
enum : u8 {
    DMG_ZURI_HNM = 0, DMG_BUTT_HNM = 1, DMG_DOWN = 8, DMG_GGRD = 10, DMG_AGRD = 11, DMG_ROLL = 12,
    DMG_OKI = 13, DMG_DEAD = 14, DMG_SBO_Z = 19, DMG_SBO_B = 20, DMG_VELK = 21,
};
// Acts of the damage and death modes.
constexpr s32 kActDamage = 48;
constexpr s32 kActDie = 49;
// The lower modes those acts run.
constexpr s32 kModeDamage = 46;
constexpr s32 kModeDie = 47;

void PlDamageSet(PlWork* unit, ObjWork* attacker);
void PlDamageL(PlWork* unit);
void roll_oki_set(PlWork* unit);
void down_oki_set(PlWork* unit);
void velk_syn_set(PlWork* unit, f32 frames);

using DamageSetFn = void (*)(PlWork*, const AtckRow*);
using DamageMovFn = void (*)(PlWork*);
extern const DamageSetFn damageL_set_tbl[22];
extern const DamageMovFn damageL_mov_tbl[22];
