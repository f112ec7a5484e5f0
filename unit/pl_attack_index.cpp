// The attack-table index of the ground mech types. Every type takes type
// 0x00's melee and sub-weapon tables and type 0x02's main-weapon table until
// the type files bring their own.
#include "unit/pl_attack.h"

#define T7(x) x, x, x, x, x, x, x
const PlAtckTable* const PlAtDat_Normal[kMechTypes] = {T7(&Pl00_Atck_Norm_Dat), T7(&Pl00_Atck_Norm_Dat),
                                                       T7(&Pl00_Atck_Norm_Dat)};
const PlAtckTable* const PlAtDat_Sshl[kMechTypes] = {T7(&Pl00_Atck_Sshl_Dat), T7(&Pl00_Atck_Sshl_Dat),
                                                     T7(&Pl00_Atck_Sshl_Dat)};
#define T35(x) T7(x), T7(x), T7(x), T7(x), T7(x)
const PlAtckTable* const PlAtDat_Mshl[kMechTypes * kVariants] = {T35(&Pl02_Atck_Mshl_Dat), T35(&Pl02_Atck_Mshl_Dat),
                                                                 T35(&Pl02_Atck_Mshl_Dat)};
#undef T35
#undef T7
