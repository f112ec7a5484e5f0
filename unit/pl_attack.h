// The attack tables of the unit types: per type and weapon a table of 14
// situations by 5 directions of 8-byte attack entries. The same entry format
// serves the unit types' own follow-up moves.
#pragma once
#include <cstddef>

#include "platform/types.h"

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
