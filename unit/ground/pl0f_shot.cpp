// Unit type 0x0f: the main and sub weapon slots, running type 0x0e's shot
// and burst families on type 0x0f's constants record.
#include "unit/ground/pl0f.h"
#include "unit/pl_work.h"

void pl0fU_main_shot(PlWork* u) { pl0e::main_shot_slot(u, PlHalf::kUpper, "pl0fU_main_shot action", pl0e::kPl0f); }
void pl0fL_main_shot(PlWork* u) { pl0e::main_shot_slot(u, PlHalf::kLower, "pl0fL_main_shot action", pl0e::kPl0f); }
void pl0fU_sub_shot(PlWork* u) { pl0e::sub_shot_slot(u, PlHalf::kUpper, "pl0fU_sub_shot action", pl0e::kPl0f); }
void pl0fL_sub_shot(PlWork* u) { pl0e::sub_shot_slot(u, PlHalf::kLower, "pl0fL_sub_shot action", pl0e::kPl0f); }
