// The set-up of a ground mech in its unit record: the per-type parameter
// tables (unit/pl_init_tbl.cpp), Pl_Init_Ground with the type's set-up hook,
// and the combat and movement parameters taken at entry and after it.
#pragma once
#include "platform/types.h"
#include "services/load_tables.h"

struct PlWork;
struct PlWeaponWork;

constexpr int kStageCount = 23;

// 8 bytes: a value the set-up does not read, value A (the armour: its
// maximum and the stagger counter), value B (the guard limit), the body class.
struct PlParamRow {
    s16 unused;
    s16 value_a;
    s16 value_b;
    s8 body_class;
    s8 spare;
};
static_assert(sizeof(PlParamRow) == 8);

// 12 bytes: reload mode, capacity, reload step of the main, then the sub weapon.
struct PlWeaponRec {
    s16 main_mode, main_capacity, main_step;
    s16 sub_mode, sub_capacity, sub_step;
};
static_assert(sizeof(PlWeaponRec) == 12);

// Movement class, run style, shooting stance, melee, main-weapon and
// sub-weapon selector.
extern const s8 PlTypeTable[kMechTypes][6];
extern const PlParamRow PlParamData[kMechTypes];
extern const s16 PlVitalData[kMechTypes][2];               // human, CPU pilot
extern const s16 PlVitalData1[kMechTypes][5][2];          // campaign: by pilot grade, {human, CPU}
extern const PlWeaponRec* const PlWeaponParam[kMechTypes * kVariants];
extern const PlWeaponRec* const PlWeaponParam1[kMechTypes * kVariants];  // five records: campaign levels 0-4
// The default hand models by type and weapon_set (0 the gun out, 1 the
// blade out): taken where the unit's hand_model byte is 0xff.
extern const s8 PlWeaponDataL[kMechTypes][2];
extern const s8 PlWeaponDataR[kMechTypes][2];
extern const f32 PlBoundaryData[kMechTypes][2];             // cull radius, centre offset
extern const f32 PlSightData[kMechTypes * kVariants];
extern const f32 (*const PlDistAreaPtr[kVariants])[2];     // by weapon set: 44 rows by type (unit/pl_target_tbl.cpp)
extern const f32 PlHeightData[kMechTypes][3];               // unit height, sole height, step height
extern const f32 KxStageLimitTbl[kStageCount][2];           // ceiling, second value
extern const s16 PlBoostData[kMechTypes][9];
extern const s16 PlBoostData1[kMechTypes][5][9];
extern const f32 PlMaxAirSpeed[kMechTypes][2];
extern const f32 PlJumpPower[kMechTypes][4];
extern const s16 PlLandAngle[kMechTypes][2];
extern const f32 PlAirFallSpeed[kMechTypes];
extern const f32 PlAirDashParaTbl[kMechTypes][3];           // speed, acceleration, time
extern const s16 PlJumpAngle[kMechTypes][9];
extern const f32 PlNmlRunSpeed[kMechTypes];
extern const f32 PlStartRunSpeed[kMechTypes][8];
extern const f32 PlAquaMoveSpeed[kMechTypes];
extern const f32 PlStartAquaSpeed[kMechTypes][8];
extern const f32 PlAquafloatSpeed[kMechTypes];
extern const f32 PlRollSpeed[kMechTypes][3];
extern const f32 PlSlowRate[kMechTypes][2];
extern const f32 PlStepData[kMechTypes][4];                 // two distances, two angles in degrees
extern const u32 PlContrastModel[kMechTypes];
extern const u32 PlTransBit[kMechTypes];                    // the model parts shown at the start
extern const s8 PlPartsSuu[kMechTypes];
extern const s8 PlOpPartsSuu[kMechTypes];

// The per-type set-up hooks (21, type 8 with type 7's).
using PlHookFn = void (*)(PlWork* unit);
extern const PlHookFn PlSetUp_jmp[kMechTypes];

void Pl_Init_Ground(PlWork* unit);
// Armour, guard limit and body class from PlParamData; one weapon block.
void pl_param_data(PlWork* unit, s32 type);
void pl_weapon_block(PlWeaponWork& block, s16 mode, s16 capacity, s16 step);
// The six configuration bytes of a type-table row (PlTypeTable, MaTypeTable).
void pl_type_bytes(PlWork* unit, const s8* row);
// The armour, heights, vitality, weapons and sight of the unit's type (the
// campaign's vitality and weapon rows with `campaign_rows`).
void pl_combat_param(PlWork* unit, bool campaign_rows);
// The movement values: air, jump, landing, dash, run, water, roll, slow-down,
// boost (the campaign's boost rows with `campaign_rows`) and step.
void pl_move_param(PlWork* unit, bool campaign_rows);
// The battle's: the combat values with the cull sphere and the lock ranges;
// the movement values.
void pl_parmset(PlWork* unit);
void pl_parmset1(PlWork* unit);
