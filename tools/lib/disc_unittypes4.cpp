#include "tools/lib/disc_unittypes4.h"

#include <cstring>
#include <iterator>
#include <map>

#include "tools/lib/disc_unittypes.h"

namespace {

// Type 0x03 (list 3): frames of the melee motions (file 2, by group-2 entry)
// and the gun and throw motions (file 3, by group-3 entry).
constexpr s32 kLen03Melee[] = {12, 30, 36, 34, 30, 42, 30, 32, 40, 24, 56};
constexpr s32 kLen03Shot[] = {10, 8, 8, 8, 8, 12, 12, 12, 30, 20, 10, 10, 10, 10, 10, 20, 20, 20};

constexpr u8 kFirstId = 80;
constexpr f32 kReachRadius = 13.0f;

// Type 0x03's strikes by hit list: first ground strike, first lunging strike,
// second ground strike, step strike, second lunging strike, rising strike,
// air-dash strike, air slash, step sweep.
constexpr UnitHitSet kSets03[] = {{0, 8, 14}, {1, 6, 16}, {2, 4, 14}, {3, 4, 14}, {4, 2, 14},
                              {5, 6, 16}, {6, 2, 18}, {7, 4, 20}, {8, 10, 36}};

}  // namespace

const MotionDesc* unittype4_motion(s32 list, s32 file, s32 motion) {
    s32 length = 0;
    if (list == 3 && file == 2 && motion >= 0 && motion < s32(std::size(kLen03Melee))) length = kLen03Melee[motion];
    if (list == 3 && file == 3 && motion >= 0 && motion < s32(std::size(kLen03Shot))) length = kLen03Shot[motion];
    if (!length) return nullptr;
    static std::map<s32, MotionDesc> made;
    auto it = made.find(length);
    if (it == made.end()) it = made.emplace(length, unittype_stand_of(length)).first;
    return &it->second;
}

std::vector<u8> unittype4_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, 0x03, kSets03, kFirstId, kReachRadius, kUnitHitTable);
    return b;
}
