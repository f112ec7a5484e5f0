// The battle flow's records that the stage and cockpit loaders write:
// `StageModelTbl`, one 32-byte entry per stage in console memory (the stage's
// set objects bind through it), and the eight texture words of `CockpitWork`.
#pragma once
#include <cstring>

#include "engine/system_work.h"
#include "platform/memory.h"
#include "services/load_tables.h"
#include "services/loader_memory.h"
#include "services/unit_model.h"

EE_PLACE(EE_LDR_STAGE_MODEL_TBL, EE_LDR_END, EE_LDR_STAGE_MODEL_TBL, kStages * sizeof(MdlTblEntry));
inline MdlTblEntry* StageModelTbl() { return ee_as<MdlTblEntry>(EE_LDR_STAGE_MODEL_TBL); }

// CockpitWork words 0 to 7: texture records (VramW console addresses) of the
// cockpit pack (from word 0, at most four), the weapon icons of two players
// (4, 5) and the two faces (6, 7).
constexpr int kCockpitTexWords = 8;
static_assert(sizeof CockpitWork == kCockpitTexWords * 4);
inline u32 cockpit_texture(s32 i) { return i >= 0 && i < kCockpitTexWords ? CockpitWork[i] : 0; }
inline void cockpit_texture_set(s32 i, u32 record) {
    if (i >= 0 && i < kCockpitTexWords) CockpitWork[i] = record;
}
