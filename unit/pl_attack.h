// The attack tables of the unit types: per type and weapon a table of 14
// situations by 5 directions of 8-byte attack entries. The same entry format
// serves the unit types' own follow-up moves.
#pragma once
#include <cstddef>

#include "platform/types.h"
#include "services/load_tables.h"

struct PlAtckEntry {
    s16 act;              // new act of the unit; -1 keeps the act
    u16 flags;            // action-flag bits the attack holds: 1 upper body, 3 whole body; 0xffff empty
    s8 mode_u;            // new upper mode (48 to 63 the type's own); -1 keeps, -2 no upper action
    s8 action_u;          // first byte of the upper action word
    s8 mode_l;            // new lower mode; -1 keeps
    s8 action_l;          // first byte of the lower action word
};
static_assert(sizeof(PlAtckEntry) == 8);
static_assert(offsetof(PlAtckEntry, flags) == 2 && offsetof(PlAtckEntry, mode_u) == 4);
static_assert(offsetof(PlAtckEntry, mode_l) == 6 && offsetof(PlAtckEntry, action_l) == 7);

constexpr u16 kAtckEmpty = 0xffff;
constexpr int kAtckSituations = 14;   // the unit's atk_row
constexpr int kAtckDirections = 5;    // the unit's atk_col: 0 none, 1 ahead ... 3 behind

// One table: entry (situation, direction) at situation x 40 + direction x 8.
struct PlAtckTable {
    PlAtckEntry entry[kAtckSituations][kAtckDirections];
};
static_assert(sizeof(PlAtckTable) == 560);
static_assert(offsetof(PlAtckTable, entry[1][0]) == 40 && offsetof(PlAtckTable, entry[0][1]) == 8);

struct PlWork;

// The attack tables of a unit type by kind: melee by type, main weapon by type
// x 5 + weapon set, sub weapon by type.
extern const PlAtckTable* const PlAtDat_Normal[kMechTypes];
extern const PlAtckTable* const PlAtDat_Mshl[kMechTypes * kVariants];
extern const PlAtckTable* const PlAtDat_Sshl[kMechTypes];
extern const PlAtckTable Pl00_Atck_Norm_Dat;
extern const PlAtckTable Pl00_Atck_Sshl_Dat;
extern const PlAtckTable Pl02_Atck_Mshl_Dat;
// [type][0 on the ground, 1 in the air]: dash speed, dash rise, dash time.
extern const f32 PlAtckDashData[kMechTypes][2][3];

// 1 when an attack was started this frame (sub weapon, then main weapon,
// then melee), else 0.
// The request side of an attack check for one kind (melee, main, sub): a
// request of choice 1 made while the lock-on camera swings is kept for after
// the swing, a held request is replayed once it ends. True when the request
// goes on to the table check, with `atk_kind` set.
bool PlAtckRequestTake(PlWork* unit, s8 variant, u8 request, u8 buffered, u8 kind);
s32 Ckpl_ToAttack(PlWork* unit);
s32 Ckpl_ToAtSubWeap(PlWork* unit);
s32 Ckpl_ToAtMainWeap(PlWork* unit);
s32 Ckpl_ToAtKinsetsu(PlWork* unit);
// The two selectors; results as AttackNumSet.
s32 at_type_check0(PlWork* unit, const PlAtckTable* table);
s32 at_type_check1(PlWork* unit, const PlAtckTable* table);
// Applies the entry at the unit's situation (atk_row) and direction
// (atk_col): 0 an empty cell, 1 set without restarting the lower body, 2 the
// lower body started.
s32 AttackNumSet(PlWork* unit, const PlAtckTable* table);
// Applies entries[row] (the row becomes the unit's direction byte) even when
// the modes are the current ones; results as AttackNumSet.
s32 PlAttackSet(PlWork* unit, const PlAtckEntry* entries, s32 row);
// The direction from the lever, the attack lock, then the turn toward the target.
void AttackDirSet(PlWork* unit);
