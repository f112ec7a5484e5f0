// The stage data of the set objects (world/stage_set.cpp): placement lists,
// prop rows, the wreck explosion points and the mirror surfaces.
#pragma once
#include <cstddef>

#include "engine/stage_slot.h"
#include "platform/types.h"
#include "world/stage.h"

// One entry of a stage's placement list (`StageSetTable`, 32 bytes); a prop
// type of -1 ends the list.
struct StageSetEntry {
    s8 type;          // prop row and slot-4 model part
    s8 enabled;       // 0: skipped
    u8 zero[8];
    s16 ang_x;        // 16-bit turn fractions
    s16 ang_y;
    s16 zero2;
    f32 pos[4];
};
static_assert(sizeof(StageSetEntry) == 32 && offsetof(StageSetEntry, pos) == 16);

// One prop row (16 bytes).
struct Set00Row {
    s8 break_kind;    // 0 to 5 debris kind, 6 sinking wreck, -1 never breaks
    u8 vital;         // vital / 4; 255 indestructible
    s8 hit_list;      // -1 none
    s8 broken;        // slot-4 part after breaking (-1 removed); wreck row for kind 6
    s8 debris[4][3];  // {slot-4 part, hit list, effect parameter}; a first byte of -1 ends them
};
static_assert(sizeof(Set00Row) == 16);

// Per stage its prop rows (null without props) and how many there are.
extern const Set00Row* const set00_parm_tbl[kStages];
extern const u8 set00_row_count[kStages];

// The sinking wrecks of stage 20: 16 explosion points per wreck row, and the
// order the points are taken in.
extern const f32 (*const stg14_break_vec00)[4];
extern const f32 (*const stg14_break_vec01)[4];
extern const f32 (*const stg14_break_ptr[4])[4];
extern const u8 stg14_break_rnd[32];

// A mirror vertex (64 bytes): position and kick flag, normal and sign,
// colour, texture s, t, 1, 0.
struct MirrorVertex {
    f32 pos[4];
    f32 normal[4];
    f32 colour[4];
    f32 st[4];
};
static_assert(sizeof(MirrorVertex) == 64);
constexpr int kMirrors = 12;
extern const MirrorVertex MirrorVertexTbl00[4];     // mirrors 0 to 9
extern const MirrorVertex (&MirrorVertexTbl01)[24]; // mirrors 10 and 11
