// The ranking record: the eight best arcade results, the result each of the
// two players is collecting in the game he plays, and the battles won by
// each side in arcade games. It is a block of the save image, copied whole.
#pragma once
#include <cstddef>

#include "platform/types.h"

// One row of the ranking (32 bytes), best first.
struct RankRow {
    u8 number;            // +0x00 row number of the default table; travels with the row
    s8 side;              // +0x01
    s8 unit_ground;       // +0x02 unit type of the ground choice
    s8 unit_space;        // +0x03 unit type of the space choice
    s8 variant_ground;    // +0x04 shown variant (3 for type 4 with weapon set 1)
    s8 variant_space;     // +0x05
    s16 grade_count;      // +0x06 pilot grade level 0 to 6
    s16 wins;             // +0x08
    s16 destroyed;        // +0x0a
    s32 points;           // +0x0c
    u8 name[16];          // +0x10 pilot name
};
static_assert(sizeof(RankRow) == 32);
static_assert(offsetof(RankRow, grade_count) == 6 && offsetof(RankRow, points) == 12 && offsetof(RankRow, name) == 16);

// The result a player collects during one arcade game (40 bytes).
struct RankPending {
    s8 side;              // +0x00
    s8 wins;              // +0x01
    s8 unit_ground;       // +0x02
    s8 unit_space;        // +0x03
    s8 variant_ground;    // +0x04
    s8 variant_space;     // +0x05
    s8 weapon_ground;     // +0x06 weapon set of the ground choice
    s8 weapon_space;      // +0x07
    s32 grade_points;     // +0x08 summed over the battles
    s32 rank_points;      // +0x0c the unit's running total after the last battle
    s16 destroyed;        // +0x10 summed over the battles
    u8 _12[6];
    u8 name[16];          // +0x18
};
static_assert(sizeof(RankPending) == 40);
static_assert(offsetof(RankPending, grade_points) == 8 && offsetof(RankPending, destroyed) == 16 &&
              offsetof(RankPending, name) == 24);

constexpr int kRankRows = 8;
constexpr s16 kRankWinsMax = 9999;

struct RankWork {
    RankRow rows[kRankRows];      // +0x000
    RankPending pending[2];       // +0x100 players 0 and 1
    s16 side_wins[2];             // +0x150 battles won by each side in arcade games
    u8 _154[44];
};
static_assert(offsetof(RankWork, pending) == 0x100 && offsetof(RankWork, side_wins) == 0x150);
static_assert(sizeof(RankWork) == 384);

// The record shares the type's name; the type is then `struct RankWork`.
extern struct RankWork RankWork;

// The checks of a save image just read from a card: every ranking field that
// indexes a table (sides, unit types, loadouts, class, the faction counters)
// is brought into range with a log line; the save itself is kept. Return the
// number of fields corrected.
s32 RankWorkCheck();
// The same for the campaign record's points, final score, class and faction.
s32 OneWorkCheck();
