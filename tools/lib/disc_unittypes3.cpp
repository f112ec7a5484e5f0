#include "tools/lib/disc_unittypes3.h"

#include <cstring>
#include <iterator>

#include "tools/lib/disc_unittypes.h"

namespace {

// Frames of type 0x07's melee motions (file 2, by group-2 entry) and shot
// motions (file 3, by group-3 entry): each longer than the last frame its
// family waits for (the third hit's keyframes run to 64).
constexpr s32 kLen07Melee[] = {20, 48, 52, 40, 70, 60, 44, 16, 44, 16, 30, 24};
constexpr s32 kLen07Shot[] = {12, 8, 10, 10, 10, 16, 16, 16};

}  // namespace

const MotionDesc* unittype3_motion(s32 list, s32 file, s32 motion) {
    s32 length = 0;
    if (list == 7 && file == 2 && motion >= 0 && motion < s32(std::size(kLen07Melee))) length = kLen07Melee[motion];
    if (list == 7 && file == 3 && motion >= 0 && motion < s32(std::size(kLen07Shot))) length = kLen07Shot[motion];
    if (!length) return nullptr;
    return unittype_stand_held(length);
}

namespace {

constexpr u8 kFirstId = 140;
constexpr f32 kReachRadius = 13.0f;

// Type 0x07's blade: first, second and third hit, step attack, spin, landing
// strike, its touch-down, jump attack, dash attack.
constexpr UnitHitSet kSets07[] = {{32, 5, 14}, {33, 8, 12}, {34, 20, 20}, {35, 15, 30}, {36, 5, 32},
                              {37, 20, 18}, {38, 0, 10}, {39, 7, 16}, {40, 10, 14}};

}  // namespace

std::vector<u8> unittype3_hit_lists(std::vector<u8> b) {
    for (std::size_t type : {0x07u, 0x08u})
        unittype_write_hit_sets(b, type, kSets07, kFirstId, kReachRadius, kUnitHitWideTable);
    return b;
}
