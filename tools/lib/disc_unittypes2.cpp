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

constexpr std::size_t kBlock = 0x6000, kRows = 0x600, kRowSize = 80, kTables = 0x10, kTableSize = 0x100;
constexpr u8 kHandNode = 10, kAttackFlags = 0x01, kAttackRow = 1;

struct HitSet {
    u8 list;
    s16 start, length;   // the motion frames the sphere is live
};
// Type 0x01's melee sets: first swing, jump swing, second swing, spin (first
// part), step swing with its hop, step second swing, spin (second part),
// full-turn spin.
constexpr HitSet kSets01[] = {{1, 10, 12}, {2, 2, 14}, {5, 8, 12}, {6, 16, 28},
                              {7, 4, 20},  {8, 2, 14}, {9, 2, 24}, {10, 4, 38}};
constexpr u8 kFirstId = 60;
constexpr f32 kReachRadius = 12.0f;

void put(std::vector<u8>& b, std::size_t at, const void* v, std::size_t n) { std::memcpy(b.data() + at, v, n); }

}  // namespace

const MotionDesc* unittype2_motion(s32 list, s32 file, s32 motion) {
    if (list != 1 || motion < 0) return nullptr;
    if (file == 0 && motion >= 16 && motion <= 18) return unittype_stand_held(kLen01Stance);
    if (file == 2 && motion < s32(std::size(kLen01Melee))) return unittype_stand_held(kLen01Melee[motion]);
    if (file == 3 && motion < s32(std::size(kLen01Shot))) return unittype_stand_held(kLen01Shot[motion]);
    return nullptr;
}

std::vector<u8> unittype2_hit_lists(std::vector<u8> b) {
    const std::size_t k = 0x01 * kBlock;
    if (b.size() < k + kBlock) return b;
    const std::size_t group1 = k + kTables + kTableSize;
    for (std::size_t i = 0; i < std::size(kSets01); i++) {
        const HitSet& s = kSets01[i];
        const u8 id = u8(kFirstId + i);
        const std::size_t row = k + kRows + kRowSize * id;
        const u8 head[4] = {0, kAttackFlags, kHandNode, kAttackRow};
        put(b, row, head, 4);
        put(b, row + 4, &s.start, 2);
        put(b, row + 6, &s.length, 2);
        const f32 centre[3] = {0.0f, -2.0f, 0.0f};
        put(b, row + 0x10, centre, 12);
        put(b, row + 0x20, &kReachRadius, 4);
        // The list holds this one shape.
        std::memset(b.data() + group1 + 16 * std::size_t(s.list), 0, 16);
        b[group1 + 16 * std::size_t(s.list)] = id;
    }
    return b;
}
