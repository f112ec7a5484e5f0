#include "tools/lib/disc_unittypes7.h"

#include <cstring>
#include <iterator>
#include <map>

#include "tools/lib/disc_unittypes.h"

namespace {

// Frames of type 0x06's melee motions (file 2, by group-2 entry) and shot
// and whip motions (file 3, by group-3 entry): each longer than the last
// frame its family waits for (the first hit's speed marks run to 65).
constexpr s32 kLen06Melee[] = {12, 24, 72, 56, 66, 62, 58, 10, 40, 10, 30, 30, 34};
constexpr s32 kLen06Shot[] = {12, 8, 8, 8, 8, 40, 40, 40, 48, 60, 60, 26, 28};

}  // namespace

const MotionDesc* unittype7_motion(s32 list, s32 file, s32 motion) {
    s32 length = 0;
    if (list == 6 && file == 2 && motion >= 0 && motion < s32(std::size(kLen06Melee))) length = kLen06Melee[motion];
    if (list == 6 && file == 3 && motion >= 0 && motion < s32(std::size(kLen06Shot))) length = kLen06Shot[motion];
    if (!length) return nullptr;
    static std::map<s32, MotionDesc> made;
    auto it = made.find(length);
    if (it == made.end()) it = made.emplace(length, unittype_stand_of(length)).first;
    return &it->second;
}

namespace {

constexpr std::size_t kBlock = 0x6000, kRows = 0x600, kRowSize = 80, kTableSize = 0x100;
constexpr u32 kWideTable = 0x5800;
constexpr std::size_t kType = 0x06;
constexpr u8 kHandNode = 10, kAttackFlags = 0x01, kAttackRow = 1;
constexpr u8 kFirstId = 190;
constexpr f32 kReachRadius = 13.0f;

struct HitSet {
    u8 list;
    s16 start, length;   // the motion frames the sphere is live
};
// Type 0x06's blade: first, second hit, step combo's two hits, turning
// strike, rush, jump strike, boost strike, third hit.
constexpr HitSet kSets06[] = {{32, 4, 16}, {33, 6, 14}, {34, 10, 16}, {35, 6, 20}, {36, 6, 24},
                              {37, 7, 20}, {38, 2, 14}, {39, 0, 24}, {40, 4, 18}};
static_assert(kFirstId + std::size(kSets06) <= 210);

void put(std::vector<u8>& b, std::size_t at, const void* v, std::size_t n) { std::memcpy(b.data() + at, v, n); }

}  // namespace

std::vector<u8> unittype7_hit_lists(std::vector<u8> b) {
    const std::size_t k = kType * kBlock;
    if (b.size() < k + kBlock) return b;
    u32 table = 0;
    std::memcpy(&table, b.data() + k + 4, 4);
    if (table != kWideTable) {
        std::memcpy(b.data() + k + kWideTable, b.data() + k + table, kTableSize);
        put(b, k + 4, &kWideTable, 4);
    }
    for (std::size_t i = 0; i < std::size(kSets06); i++) {
        const HitSet& s = kSets06[i];
        const u8 id = u8(kFirstId + i);
        const std::size_t row = k + kRows + kRowSize * id;
        std::memset(b.data() + row, 0, kRowSize);
        const u8 head[4] = {0, kAttackFlags, kHandNode, kAttackRow};
        put(b, row, head, 4);
        put(b, row + 4, &s.start, 2);
        put(b, row + 6, &s.length, 2);
        const f32 centre[3] = {0.0f, -2.0f, 0.0f};
        put(b, row + 0x10, centre, 12);
        put(b, row + 0x20, &kReachRadius, 4);
        u8* list = b.data() + k + kWideTable + 16 * std::size_t(s.list);
        std::memset(list, 0, 16);
        list[0] = id;
    }
    return b;
}
