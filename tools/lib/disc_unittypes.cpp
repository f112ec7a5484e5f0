#include "tools/lib/disc_unittypes.h"

#include <cstring>
#include <iterator>
#include <map>
#include <utility>

namespace {

// Frames of type 0x02's melee motions (file 2, by group-2 entry) and shot
// motions (file 3, by group-3 entry).
constexpr s32 kLen02Melee[] = {16, 40, 40, 32, 40, 60, 32, 30, 30, 32, 72};
constexpr s32 kLen02Shot[] = {20, 8, 10, 10, 10, 16, 16, 16};

}  // namespace

// The stand with its key frames scaled to `length` frames.
MotionDesc unittype_stand_of(s32 length) {
    MotionDesc m = disc_motion_stand();
    const s32 base = m.trn[8][1].back().frame;
    for (auto& track : m.trn)
        for (auto& keys : track)
            for (MotTrnKey& k : keys) k.frame = k.frame * length / base;
    for (auto& track : m.ang)
        for (auto& keys : track)
            for (MotAngKey& k : keys) k.frame = s16(k.frame * length / base);
    return m;
}

const MotionDesc* unittype_motion(s32 list, s32 file, s32 motion) {
    s32 length = 0;
    if (list == 2 && file == 2 && motion >= 0 && motion < s32(std::size(kLen02Melee))) length = kLen02Melee[motion];
    if (list == 2 && file == 3 && motion >= 0 && motion < s32(std::size(kLen02Shot))) length = kLen02Shot[motion];
    if (!length) return nullptr;
    static std::map<s32, MotionDesc> made;
    auto it = made.find(length);
    if (it == made.end()) it = made.emplace(length, unittype_stand_of(length)).first;
    return &it->second;
}

namespace {

constexpr std::size_t kBlock = 0x6000, kRows = 0x600, kRowSize = 80, kTables = 0x10, kTableSize = 0x100;
constexpr std::size_t kGroup1Table = 0x4000;
constexpr u8 kHandNode = 10, kAttackFlags = 0x01, kAttackRow = 1;

struct HitSet {
    u8 list;
    s16 start, length;   // the motion frames the sphere is live
};
// Type 0x02's melee sets: first and second ground slash, landing slash,
// first rising slash, air slash, entry 8, step slash, second rising slash.
constexpr HitSet kSets02[] = {{32, 6, 12}, {33, 5, 12}, {34, 0, 12}, {35, 1, 14},
                              {36, 4, 12}, {37, 5, 10}, {38, 6, 12}, {39, 10, 14}};
constexpr u8 kFirstId = 30;
constexpr f32 kReachRadius = 12.0f;

void put(std::vector<u8>& b, std::size_t at, const void* v, std::size_t n) { std::memcpy(b.data() + at, v, n); }

}  // namespace

std::vector<u8> unittype_hit_lists(std::vector<u8> b) {
    const std::size_t k = 0x02 * kBlock;
    if (b.size() < k + kBlock) return b;
    const std::size_t old_table = k + kTables + kTableSize;
    std::memcpy(b.data() + k + kGroup1Table, b.data() + old_table, kTableSize);
    const u32 table = kGroup1Table;
    put(b, k + 4, &table, 4);
    for (std::size_t i = 0; i < std::size(kSets02); i++) {
        const HitSet& s = kSets02[i];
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
    return b;
}
