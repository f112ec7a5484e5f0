// Where the unit, stage, enemy and effect loaders keep their records in
// console memory: in the loaders' window behind the unit model records
// (`PlMdlTbl`), up to half of the window (the scene loaders use the other
// half). Model tables and part lists live here because objects name them by
// 32-bit console address; the texture records because texture words do.
//
// Each place is a fixed slot; the header that defines a record checks with
// EE_PLACE that it stays inside its slot.
#pragma once
#include "engine/ee_map.h"
#include "services/unit_model.h"

constexpr u32 EE_LDR_BEGIN = EE_WIN_LOADERS + 0x20000;
static_assert(EE_PL_MDL_TBL + kPlMdlRecords * sizeof(PlMdlRecord) <= EE_LDR_BEGIN);

constexpr u32 EE_LDR_UNIT_LISTS = EE_WIN_LOADERS + 0x20000;      // unit part lists and model info pool
constexpr u32 EE_LDR_EM_MDL_TBL = EE_WIN_LOADERS + 0x22000;      // EmMdlTbl
constexpr u32 EE_LDR_EFCT_MDL_TBL = EE_WIN_LOADERS + 0x24800;    // EfctMdlTbl
constexpr u32 EE_LDR_EFCT_LISTS = EE_WIN_LOADERS + 0x2A800;      // effect part lists and model info pool
constexpr u32 EE_LDR_STAGE_LISTS = EE_WIN_LOADERS + 0x2B000;     // stage object lists and model info pool
constexpr u32 EE_LDR_TEX_RECORDS = EE_WIN_LOADERS + 0x2B800;     // face and result texture records
constexpr u32 EE_LDR_UNIT_MOTION_TBL = EE_WIN_LOADERS + 0x2C000; // the mechs' motion records
constexpr u32 EE_LDR_UNIT_MODEL_TBL = EE_WIN_LOADERS + 0x2D000;  // PlayerModelTbl, WeaponModelTbl and twins
constexpr u32 EE_LDR_HEAVY_TBL = EE_WIN_LOADERS + 0x30000;       // Brontar and battleship tables
constexpr u32 EE_LDR_ENEMY_MODEL_TBL = EE_WIN_LOADERS + 0x31000; // EnemyModelTbl, SbyEnemyModelTbl
constexpr u32 EE_LDR_VARI_MODEL_TBL = EE_WIN_LOADERS + 0x31800;  // VariModelTbl
constexpr u32 EE_LDR_STAGE_MODEL_TBL = EE_WIN_LOADERS + 0x31C00; // StageModelTbl
constexpr u32 EE_LDR_END = EE_WIN_LOADERS + 0x32000;
static_assert(EE_LDR_END <= EE_WIN_LOADERS + 0x80000, "the loaders' records pass their half of the window");
