#include "tools/lib/disc_unittypes2.h"

#include <cstring>
#include <iterator>

#include "tools/lib/disc_unittypes.h"

namespace {

// Type 0x01 (list 1): frames of the melee motions (file 2, by group-2
// entry) and the gun motions (file 3, by group-3 entry).
// The stance poses (file 0 motions 16 to 18).
constexpr s32 kLen01Stance = 20;
constexpr s32 kLen01Melee[] = {40, 48, 46, 30, 30, 30, 72, 48, 56, 36, 54};
constexpr s32 kLen01Shot[] = {12, 10, 10, 10, 14, 14, 14, 16, 20, 8, 20, 10, 10, 10, 10, 10, 10, 16, 12, 12, 20};

// Type 0x01's melee sets: first swing, jump swing, second swing, spin (first
// part), step swing with its hop, step second swing, spin (second part),
// full-turn spin.
constexpr UnitHitSet kSets01[] = {{1, 10, 12}, {2, 2, 14}, {5, 8, 12}, {6, 16, 28},
                              {7, 4, 20},  {8, 2, 14}, {9, 2, 24}, {10, 4, 38}};
constexpr u8 kFirstId = 60;
constexpr f32 kReachRadius = 12.0f;

}  // namespace

const MotionDesc* unittype2_motion(s32 list, s32 file, s32 motion) {
    if (list != 1 || motion < 0) return nullptr;
    if (file == 0 && motion >= 16 && motion <= 18) return unittype_stand_held(kLen01Stance);
    if (file == 2 && motion < s32(std::size(kLen01Melee))) return unittype_stand_held(kLen01Melee[motion]);
    if (file == 3 && motion < s32(std::size(kLen01Shot))) return unittype_stand_held(kLen01Shot[motion]);
    return nullptr;
}

std::vector<u8> unittype2_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, 0x01, kSets01, kFirstId, kReachRadius, kUnitHitTable);
    return b;
}
