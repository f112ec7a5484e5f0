#include "tools/lib/disc_unittypes7.h"

#include <cstring>
#include <iterator>
#include <map>

#include "tools/lib/disc_shells.h"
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

constexpr std::size_t kBlock = 0x6000;
constexpr u32 kWideTable = 0x5800;
constexpr std::size_t kType = 0x06;
constexpr u8 kFirstId = 190;
constexpr f32 kReachRadius = 13.0f;

// Type 0x06's blade: first, second hit, step combo's two hits, turning
// strike, rush, jump strike, boost strike, third hit.
constexpr UnitHitSet kSets06[] = {{32, 4, 16}, {33, 6, 14}, {34, 10, 16}, {35, 6, 20}, {36, 6, 24},
                              {37, 7, 20}, {38, 2, 14}, {39, 0, 24}, {40, 4, 18}};
static_assert(kFirstId + std::size(kSets06) <= 210);

// The whip's segments: list 4 of group 2, one lasting attack sphere on the
// segment's own matrix (node 0), wide enough to close the gap of two rings
// to the next segment.
constexpr u8 kWhipId = kFirstId + u8(std::size(kSets06));
constexpr int kWhipList = 4;
constexpr std::size_t kRows = 0x600, kRowSize = 80;
constexpr f32 kWhipRadius = 3.5f;
static_assert(kWhipId < 210);

void whip_hit_list(std::vector<u8>& b) {
    const std::size_t k = kType * kBlock;
    if (b.size() < k + kBlock) return;
    u32 table = 0;
    std::memcpy(&table, b.data() + k + 8, 4);
    if (table + 16 * (kWhipList + 1) > kBlock) return;
    kxtools::write_lasting_sphere(b.data() + k + kRows + kRowSize * kWhipId, 0x01, 1, kWhipRadius);
    u8* ids = b.data() + k + table + 16 * kWhipList;
    std::memset(ids, 0, 16);
    ids[0] = kWhipId;
}

}  // namespace

std::vector<u8> unittype7_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, kType, kSets06, kFirstId, kReachRadius, kWideTable);
    whip_hit_list(b);
    return b;
}
