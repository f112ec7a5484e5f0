// The Brontar and battleship tables that the unit loaders write: the model
// tables `BrontarModelTbl` (per team one entry per Brontar kind, then an end
// entry), `BattleShipModelTbl` (one entry per battleship type, then an end
// entry), their stand-by twins, and the motion records `BrontarMotionTbl`
// (one per Brontar kind). In console memory, like the mech tables; zero
// until the first unit load, whose clear writes the model tables whole.
#pragma once
#include "platform/memory.h"
#include "services/load_tables.h"
#include "services/loader_memory.h"
#include "services/unit_model.h"
#include "unit/unit_model_tbl.h"

constexpr int kBrontarEntries = kBrontarTypes + 1;   // with the end entry
constexpr int kShipEntries = kShipTypes + 1;

namespace heavy_tbl_detail {
constexpr u32 kBrontarBytes = u32(kTeams * kBrontarEntries * sizeof(MdlTblEntry));
constexpr u32 kShipBytes = u32(kShipEntries * sizeof(MdlTblEntry));
constexpr u32 kBrontar = EE_LDR_HEAVY_TBL;
constexpr u32 kSbyBrontar = kBrontar + kBrontarBytes;
constexpr u32 kShip = kSbyBrontar + kBrontarBytes;
constexpr u32 kSbyShip = kShip + kShipBytes;
constexpr u32 kMotion = kSbyShip + kShipBytes;
EE_PLACE(EE_LDR_HEAVY_TBL, EE_LDR_ENEMY_MODEL_TBL, EE_LDR_HEAVY_TBL,
         2 * kBrontarBytes + 2 * kShipBytes + kBrontarTypes * sizeof(MotionRecord));
}  // namespace heavy_tbl_detail

// [team][kind]: kind = unit type - 0x20; entry kBrontarTypes ends the list.
inline MdlTblEntry (&BrontarModelTbl())[kTeams][kBrontarEntries] {
    return *reinterpret_cast<MdlTblEntry (*)[kTeams][kBrontarEntries]>(ee_ptr(heavy_tbl_detail::kBrontar));
}
inline MdlTblEntry (&SbyBrontarModelTbl())[kTeams][kBrontarEntries] {
    return *reinterpret_cast<MdlTblEntry (*)[kTeams][kBrontarEntries]>(ee_ptr(heavy_tbl_detail::kSbyBrontar));
}
// [kind]: kind = unit type - 0x30; entry kShipTypes ends the list.
inline MdlTblEntry* BattleShipModelTbl() { return ee_as<MdlTblEntry>(heavy_tbl_detail::kShip); }
inline MdlTblEntry* SbyBattleShipModelTbl() { return ee_as<MdlTblEntry>(heavy_tbl_detail::kSbyShip); }
// [kind]: kind = unit type - 0x20.
inline MotionRecord* BrontarMotionTbl() { return ee_as<MotionRecord>(heavy_tbl_detail::kMotion); }

// The model files of each battleship type's entry (the unit code's own data).
inline constexpr s16 kShipModelFiles[kShipTypes][2] = {
    {188, 189}, {190, 191}, {192, 193}, {194, 195}, {196, 197}, {198, 199}, {200, 201},
    {202, 203}, {204, 205}, {206, 207}, {208, 209}, {210, 211}, {188, 189}, {188, 189},
};

// Writes the battle's (standby 0) or the stand-by scenes' (1) Brontar and
// battleship model tables whole: bindings and slots 0, the end entries.
void heavy_model_tbl_reset(s32 standby);
