// What the part files (set_parts.cpp, set_shield.cpp) share.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"
#include "world/set_parts.h"

namespace set_parts_detail {

// Move list 2 (after the units) holds sets 3, 5 and 6; list 1 sets 11 and 12.
constexpr s32 kSetList = 2, kPartList = 1;

// A record of set `set` on the tail of `list`, owned by `unit` and taking
// its root, team and hit blocks (pool 1) or its root bytes (pool 0).
ObjWork* take_part(PlWork* unit, s32 pool, s32 list, u8 set, u8 type, ObjFunc move, ObjFunc trans);
// Part `part` of sub-table 1 of the owner's model table (none: no model).
void bind_owner_model(ObjWork* w, const PlWork* unit, s32 part);
// The owner is in its die or erase phase.
bool owner_dying(const PlWork* unit);
// Draws the bound part with the owner's model pipeline at the part's matrix.
void put_owner_model(ObjWork* w);
// The shield's fields for set_part_view.
void shield_view(const ObjWork* w, SetPartView& v);

}  // namespace set_parts_detail
