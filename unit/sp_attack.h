// Space attack selection and its tables.
#pragma once
#include "unit/pl_attack.h"
#include "unit/space/sp_type.h"

extern const PlAtckTable Sp02_Atck_Norm_Dat;
extern const PlAtckTable* const SpAtDat_Normal[kMechTypes];
extern const PlAtckTable* const (&SpAtDat_Mshl)[kMechTypes * kVariants];
extern const PlAtckTable* const SpAtDat_Sshl[kMechTypes];
// [type]: ground dash speed and frames, then the same in the air.
extern const f32 SpAtckDashData[kMechTypes][4];

// Applies the cell in `column` of `row` even when its modes are the current ones.
s32 SpacePlAttackSet(PlWork* unit, const PlAtckEntry* row, s32 column);
void SpaceAttackDirSet(PlWork* unit);

namespace space {
s32 AttackNumSet(PlWork* unit, const PlAtckTable* table);
s32 at_type_check0(PlWork* unit, const PlAtckTable* table);
s32 at_type_check1(PlWork* unit, const PlAtckTable* table);
}  // namespace space
