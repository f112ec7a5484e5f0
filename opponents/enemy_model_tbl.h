// The small enemies' model tables that the enemy loader writes:
// `EnemyModelTbl` and the stand-by scenes' `SbyEnemyModelTbl`, one 32-byte
// entry per enemy kind and an end entry. In console memory (objects name an
// entry by its console address); zero until the first enemy set-up, which
// writes both whole.
#pragma once
#include "platform/memory.h"
#include "services/load_tables.h"
#include "services/loader_memory.h"
#include "services/unit_model.h"

constexpr int kEnemyEntries = kEnemyKinds + 1;   // with the end entry

namespace enemy_tbl_detail {
constexpr u32 kBytes = u32(kEnemyEntries * sizeof(MdlTblEntry));
EE_PLACE(EE_LDR_ENEMY_MODEL_TBL, EE_LDR_VARI_MODEL_TBL, EE_LDR_ENEMY_MODEL_TBL, 2 * kBytes);
}  // namespace enemy_tbl_detail

inline MdlTblEntry* EnemyModelTbl() { return ee_as<MdlTblEntry>(EE_LDR_ENEMY_MODEL_TBL); }
inline MdlTblEntry* SbyEnemyModelTbl() { return ee_as<MdlTblEntry>(EE_LDR_ENEMY_MODEL_TBL + enemy_tbl_detail::kBytes); }

// Writes both tables whole: bindings and slots 0, each kind's pack number, the end entries.
void enemy_model_tbl_reset();
