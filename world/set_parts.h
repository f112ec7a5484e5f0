// The parts that ride on units as set objects of their own, so that they can
// be hit, broken, spun or dropped apart from their owner:
// - set 3, the spinning hand part of unit types 0x09 and 0x0a (pool 0);
// - set 5, the shields of eight mech types and of Brontar kind 0x29, and the
//   weapon pod of type 0x0b, which fires the owner's burst and volley;
// - set 6, the hittable parts of the battleships (drawn by the ship's model);
// - set 11, the raised part of types 0x13 and 0x14, and set 12, their
//   further parts with the falling copy.
// Each follows one bone of its owner every update, takes its model from
// sub-table 1 of the owner's model table and reacts to bytes of the owner's
// record that the unit type's action code writes. They end only when the
// owner dies for good (`final_death`); a restart renews them.
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;

// The hand part of a type 0x09 or 0x0a unit; null for any other type or
// when pool 0 has no free record.
ObjWork* Set03Set(PlWork* unit);
// Shield `type` 0 to 8 of `unit` (0 by type 0x00, 1 by 0x02, 2 by 0x09 and
// 0x0a, 3 by 0x06, 4 the pod of 0x0b, 5 by 0x13, 6 by 0x14, 7 and 8 by
// Brontar kind 0x29). No record when the type is out of range or pool 1 is
// full.
void Set05Set(PlWork* unit, s32 type);
// Hittable part `row` (0 to 60 of `set06_type_tbl`) of a battleship; the ship
// keeps the record (null: no row, or pool 1 full).
ObjWork* Set06Set(PlWork* ship, s32 row);
// The raised part of a type 0x13 or 0x14 unit.
ObjWork* Set0bSet(PlWork* unit);
// Part `type` 0 or 1 of a type 0x13 or 0x14 unit; type 2, the falling copy,
// comes from the type-1 part itself.
ObjWork* Set0cSet(PlWork* unit, s32 type);

// The first live part of set `set` (3, 5, 6, 11 or 12) owned by `owner` on
// its move list, or null.
ObjWork* set_part_of(const PlWork* owner, s32 set, s32 type = -1);

// What the tests read of a part.
struct SetPartView {
    s8 state;          // shield: 0 whole, 1 damaged, 2 broken
    s8 loop_count;     // hand part: -1 off, else updates to the loop sound
    s8 firing;         // pod: 1 while a burst runs
    s8 burst_count;    // pod: shots of the burst so far
    f32 offset[3][4];  // shield: the three offsets
    f32 fade;          // falling copy
    f32 speed;         // falling copy: its vertical speed
};
SetPartView set_part_view(const ObjWork* part);

// One line per part for the battle trace.
void set_part_trace(const ObjWork* part, char* out, unsigned n);
