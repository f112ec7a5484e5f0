// The Brontar attack choice: an attack request of the command word becomes
// one of the kind's attacks (sub weapon, then main weapon, then close attack),
// through the kind's attack tables of rows of five entries (row the
// situation, column the direction).
#pragma once
#include "platform/types.h"
#include "unit/pl_attack.h"

struct PlWork;

constexpr int kMaAtckCols = 5;

// One attack table of a kind: `rows` rows of five entries.
struct MaAtckDat {
    const PlAtckEntry (*row)[kMaAtckCols];
    s32 rows;
};

// By kind (type - 0x20): close attack, main weapon, sub weapon.
extern const MaAtckDat MaAtDat_Sword[11];
extern const MaAtckDat MaAtDat_Gun[11];
extern const MaAtckDat MaAtDat_Sub[11];
extern const MaAtckDat Ma20_Atck_Norm_Dat, Ma20_Atck_Mshl_Dat, Ma20_Atck_Sshl_Dat;
extern const MaAtckDat SpMa20_Atck_Norm_Dat, SpMa20_Atck_Mshl_Dat, SpMa20_Atck_Sshl_Dat;
extern const MaAtckDat Ma21_Atck_Norm_Dat, Ma21_Atck_Mshl_Dat, Ma21_Atck_Sshl_Dat;

// 1 when an attack started this frame.
s32 Ckma_ToAttack(PlWork* unit);
s32 Ckma_ToAtSubWeap(PlWork* unit);
s32 Ckma_ToAtMainWeap(PlWork* unit);
s32 Ckma_ToAtKinsetsu(PlWork* unit);

// The mech code has selectors of the same names; the Brontar ones live here.
namespace brontar {
// Nonzero when the entry made the unit busy.
s32 at_type_check0(PlWork* unit, const MaAtckDat& table);
s32 at_type_check1(PlWork* unit, const MaAtckDat& table);
// 1 when the entry took the lower half, else 0 (also for an empty cell).
s32 AttackNumSet(PlWork* unit, const MaAtckDat& table);
}  // namespace brontar
