// The unit types' own disc content: the melee (file 2) and shot (file 3)
// motions of type 0x02's list in the mech motion packs, each the stand held
// over the length its families need (longer than the latest frame they
// test), and the attack hit sets of its melee motions.
#pragma once
#include "platform/types.h"
#include "tools/lib/disc_motion.h"

#include <vector>

// The motion `motion` of file `file` in mech list `list`, or null when the
// list's files there are the common ones.
const MotionDesc* unittype_motion(s32 list, s32 file, s32 motion);

// The stand with its key frames scaled to `length` frames.
MotionDesc unittype_stand_of(s32 length);
// The same, made once for each length and kept for the whole build.
const MotionDesc* unittype_stand_held(s32 length);

// One attack hit set: the group-1 list it goes into and the motion frames its
// sphere is live.
struct UnitHitSet {
    u8 list;
    s16 start, length;
};
// The group-1 table where a collision block keeps it (16 lists) and where the
// types that need more lists move it.
constexpr u32 kUnitHitTable = 0x110, kUnitHitWideTable = 0x4000;

// Writes `count` hit sets into collision block `block` of `blocks`: set i is
// shape id `first_id` + i, a sphere of `radius` on the right hand live over
// its frames, alone in its group-1 list. The block's group-1 table is first
// moved to `table` (its 16 lists copied) when it is not there yet. A block
// past the end of `blocks` is left out.
void unittype_write_hit_sets(std::vector<u8>& blocks, std::size_t block, const UnitHitSet* sets, std::size_t count,
                             u8 first_id, f32 radius, u32 table);
template <std::size_t N>
void unittype_write_hit_sets(std::vector<u8>& blocks, std::size_t block, const UnitHitSet (&sets)[N], u8 first_id,
                             f32 radius, u32 table) {
    unittype_write_hit_sets(blocks, block, sets, N, first_id, radius, table);
}

// The collision blocks (the hit pack's entry 0) with the attack hit sets the
// motions of types 0x00 and 0x02 register: in block 0x00 lists 0x0d, 0x20 to
// 0x27 and 0x29 to 0x2b of collision group 1, in block 0x02 lists 32 to 39,
// each a sphere on the right hand large enough to reach a unit within the
// melee reach. Each block's group-1 table moves to 0x4000 so that it holds 64
// lists (lists 0 to 15 copied unchanged). The sets' shape ids are their own
// (type 0x02 from 40, type 0x00 after it), apart from the shells' ids.
std::vector<u8> unittype_hit_lists(std::vector<u8> blocks);
// The first shape id of a type's hit sets (0 for a type without sets).
u8 unittype_first_shape_id(s32 type);
