// The model table of the effects and small objects, `VariModelTbl`: 32-byte
// entries in console memory (objects name an entry by its console address).
// Entry 0 is bound to the effect part lists by the effect set-up; other
// entries belong to the scenes that fill them (15 the ending models, 18 the
// title's hero mech).
#pragma once
#include "platform/memory.h"
#include "services/loader_memory.h"
#include "services/unit_model.h"

constexpr int kVariModelEntries = 24;
EE_PLACE(EE_LDR_VARI_MODEL_TBL, EE_LDR_STAGE_MODEL_TBL, EE_LDR_VARI_MODEL_TBL, kVariModelEntries * sizeof(MdlTblEntry));

inline MdlTblEntry* VariModelTbl() { return ee_as<MdlTblEntry>(EE_LDR_VARI_MODEL_TBL); }
