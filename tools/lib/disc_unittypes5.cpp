#include "tools/lib/disc_unittypes5.h"

#include <cstring>
#include <iterator>
#include <map>

#include "tools/lib/disc_unittypes.h"

namespace {

// Type 0x04 (list 4): frames of the stance poses, the blade motions (file 2,
// by group-2 entry) and the gun motions (file 3, by group-3 entry).
constexpr s32 kLen04Stance = 20;
constexpr s32 kLen04Blade[] = {16, 20, 40, 36, 36, 36, 44, 36, 40, 24, 30, 40};
constexpr s32 kLen04Gun[] = {12, 10, 10, 10, 10, 10, 10, 10, 12, 12, 12, 16, 16, 16, 12,
                             56, 12, 24, 24, 30, 20, 28, 28, 30, 30, 26, 26, 30, 30, 16};

const MotionDesc* held(s32 length) {
    static std::map<s32, MotionDesc> made;
    auto it = made.find(length);
    if (it == made.end()) it = made.emplace(length, unittype_stand_of(length)).first;
    return &it->second;
}

constexpr u8 kFirstId = 150;
constexpr f32 kReachRadius = 13.0f;

// Type 0x04's blade: standing combo's two swings, step attack's two, the
// turning attack's two, the leap, the jump swing, the boost swing.
constexpr UnitHitSet kSets04[] = {{32, 8, 14}, {33, 4, 12}, {34, 6, 14}, {35, 6, 18}, {4, 6, 26},
                              {37, 4, 20}, {6, 10, 24}, {39, 2, 16}, {8, 6, 20}};

}  // namespace

const MotionDesc* unittype5_motion(s32 list, s32 file, s32 motion) {
    if (list != 4 || motion < 0) return nullptr;
    if (file == 0 && motion >= 16 && motion <= 18) return held(kLen04Stance);
    if (file == 2 && motion < s32(std::size(kLen04Blade))) return held(kLen04Blade[motion]);
    if (file == 3 && motion < s32(std::size(kLen04Gun))) return held(kLen04Gun[motion]);
    return nullptr;
}

std::vector<u8> unittype5_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, 0x04, kSets04, kFirstId, kReachRadius, kUnitHitWideTable);
    return b;
}
