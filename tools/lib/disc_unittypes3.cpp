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

constexpr std::size_t kBlock = 0x6000, kRows = 0x600, kRowSize = 80, kTables = 0x10, kTableSize = 0x100;
constexpr std::size_t kGroup1Table = 0x4000;
constexpr u8 kHandNode = 10, kAttackFlags = 0x01, kAttackRow = 1;
constexpr u8 kFirstId = 140;
constexpr f32 kReachRadius = 13.0f;

struct HitSet {
    u8 list;
    s16 start, length;   // the motion frames the sphere is live
};
// Type 0x07's blade: first, second and third hit, step attack, spin, landing
// strike, its touch-down, jump attack, dash attack.
constexpr HitSet kSets07[] = {{32, 5, 14}, {33, 8, 12}, {34, 20, 20}, {35, 15, 30}, {36, 5, 32},
                              {37, 20, 18}, {38, 0, 10}, {39, 7, 16}, {40, 10, 14}};

void put(std::vector<u8>& b, std::size_t at, const void* v, std::size_t n) { std::memcpy(b.data() + at, v, n); }

void blade_sets(std::vector<u8>& b, std::size_t k) {
    const std::size_t old_table = k + kTables + kTableSize;
    std::memcpy(b.data() + k + kGroup1Table, b.data() + old_table, kTableSize);
    const u32 table = kGroup1Table;
    put(b, k + 4, &table, 4);
    for (std::size_t i = 0; i < std::size(kSets07); i++) {
        const HitSet& s = kSets07[i];
        const u8 id = u8(kFirstId + i);
        const std::size_t row = k + kRows + kRowSize * id;
        const u8 head[4] = {0, kAttackFlags, kHandNode, kAttackRow};
        put(b, row, head, 4);
        put(b, row + 4, &s.start, 2);
        put(b, row + 6, &s.length, 2);
        const f32 centre[3] = {0.0f, -2.0f, 0.0f};
        put(b, row + 0x10, centre, 12);
        put(b, row + 0x20, &kReachRadius, 4);
        b[k + kGroup1Table + 16 * std::size_t(s.list)] = id;
    }
}

}  // namespace

std::vector<u8> unittype3_hit_lists(std::vector<u8> b) {
    for (std::size_t type : {0x07u, 0x08u})
        if (b.size() >= (type + 1) * kBlock) blade_sets(b, type * kBlock);
    return b;
}
