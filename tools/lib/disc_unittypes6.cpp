#include "tools/lib/disc_unittypes6.h"

#include <cstring>
#include <iterator>
#include <map>

#include "tools/lib/disc_unittypes.h"

namespace {

// Type 0x05 (list 5): frames of the melee motions (file 2, by group-2
// entry): the exchange, the turn (the step slash dashes to its frame 31),
// the three slashes (branches at 24 and 26, the third runs past 59), the
// step slash, the two spinning swings (branch at 31), the leap and dive
// swing (the dive lands from 23), the landing strike, the air slash, the
// rush wind-up, its bounce and swing-through.
constexpr s32 kLen05Melee[] = {12, 40, 36, 36, 66, 42, 40, 34, 44, 44, 30, 14, 24, 24};
// File 3 by group-3 entry: exchange, raise, machine-gun aims and fire,
// ground throw (release at 19) and air throw (at 9), two unused, bazooka aims
// and fire.
constexpr s32 kLen05Shot[] = {12, 8, 8, 8, 8, 16, 16, 16, 32, 20, 10, 10, 10, 10, 10, 16, 16, 16};

const MotionDesc* held(s32 length) {
    static std::map<s32, MotionDesc> made;
    auto it = made.find(length);
    if (it == made.end()) it = made.emplace(length, unittype_stand_of(length)).first;
    return &it->second;
}

// Type 0x05's blade: first, second and third slash, step slash, the two
// spinning swings, leap and dive swing, landing strike, air slash, the rush
// (live through its held last frame) and its swing-through.
constexpr UnitHitSet kSets05[] = {{1, 6, 14}, {2, 6, 14}, {3, 10, 30}, {4, 4, 20},  {5, 6, 22}, {6, 2, 20},
                              {7, 10, 30}, {8, 0, 14}, {9, 2, 20}, {10, 0, 40}, {11, 0, 16}};
constexpr u8 kFirstId = 170;
constexpr f32 kReachRadius = 12.0f;
static_assert(kFirstId + std::size(kSets05) <= 190);

}  // namespace

const MotionDesc* unittype6_motion(s32 list, s32 file, s32 motion) {
    if (list != 5 || motion < 0) return nullptr;
    if (file == 2 && motion < s32(std::size(kLen05Melee))) return held(kLen05Melee[motion]);
    if (file == 3 && motion < s32(std::size(kLen05Shot))) return held(kLen05Shot[motion]);
    return nullptr;
}

std::vector<u8> unittype6_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, 0x05, kSets05, kFirstId, kReachRadius, kUnitHitTable);
    return b;
}
