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
// Type 0x00's: the exchanges hand over at 9; the standing combo branches at
// 23 and 38 and its third hit sounds at 72; the leap's rise outlasts its
// 30-frame flight; the boost dive lands from 44; the two-blade hits act at
// 31 and 44; the hammer spin loops (file 2, 29 to 31). File 3: the rifle (1
// to 13), the bazooka (16 to 22), the hammer's wind-up, throw (recall at 28)
// and catch (24 to 26).
constexpr s32 kLen00Melee[] = {20, 20, 40, 50, 80, 40, 30, 30, 50, 35, 32, 20, 56, 20, 30, 70,
                               35, 24, 40, 24, 56, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20};
constexpr s32 kLen00Shot[] = {20, 8,  10, 10, 10, 16, 16, 16, 16, 10, 16, 16, 10, 16, 10, 10,
                              12, 12, 12, 12, 16, 16, 16, 10, 24, 48, 16, 10, 10, 10, 10, 10};

template <std::size_t N>
s32 pick(const s32 (&t)[N], s32 i) {
    return i >= 0 && i < s32(N) ? t[i] : 0;
}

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

const MotionDesc* unittype_stand_held(s32 length) {
    static std::map<s32, MotionDesc> made;
    auto it = made.find(length);
    if (it == made.end()) it = made.emplace(length, unittype_stand_of(length)).first;
    return &it->second;
}

const MotionDesc* unittype_motion(s32 list, s32 file, s32 motion) {
    s32 length = 0;
    if (list == 2 && file == 2) length = pick(kLen02Melee, motion);
    if (list == 2 && file == 3) length = pick(kLen02Shot, motion);
    if (list == 0 && file == 2) length = pick(kLen00Melee, motion);
    if (list == 0 && file == 3) length = pick(kLen00Shot, motion);
    if (!length) return nullptr;
    return unittype_stand_held(length);
}

namespace {

constexpr std::size_t kBlock = 0x6000, kRows = 0x600, kRowSize = 80, kTableSize = 0x100;
constexpr u8 kHandNode = 10, kAttackFlags = 0x01, kAttackRow = 1;

// Type 0x02's melee sets: first and second ground slash, landing slash,
// first rising slash, air slash, entry 8, step slash, second rising slash.
constexpr UnitHitSet kSets02[] = {{32, 6, 12}, {33, 5, 12}, {34, 0, 12}, {35, 1, 14},
                              {36, 4, 12}, {37, 5, 10}, {38, 6, 12}, {39, 10, 14}};
// Type 0x00's: the hammer spin loop (whole loop), the standing combo's three
// hits, the landing blow, the landing slash, the rising slash's two hits, the
// air melee swing, the boost dive swing, the stepping combo's two hits.
constexpr UnitHitSet kSets00[] = {{0x0d, 0, 20}, {0x20, 6, 14}, {0x21, 16, 14}, {0x22, 5, 30}, {0x23, 0, 12},
                              {0x24, 2, 16}, {0x25, 5, 14}, {0x26, 14, 12}, {0x27, 3, 14}, {0x29, 8, 36},
                              {0x2a, 5, 12}, {0x2b, 6, 18}};
// The shape ids of the type sets: 40 on, after the shells' (30 and below).
constexpr u8 kFirstId02 = 40, kFirstId00 = kFirstId02 + u8(std::size(kSets02));
constexpr f32 kReachRadius = 12.0f;

void put(std::vector<u8>& b, std::size_t at, const void* v, std::size_t n) { std::memcpy(b.data() + at, v, n); }

}  // namespace

void unittype_write_hit_sets(std::vector<u8>& b, std::size_t block, const UnitHitSet* sets, std::size_t count,
                             u8 first_id, f32 radius, u32 table) {
    const std::size_t k = block * kBlock;
    if (b.size() < k + kBlock) return;
    u32 now = 0;
    std::memcpy(&now, b.data() + k + 4, 4);
    if (now != table) {
        std::memcpy(b.data() + k + table, b.data() + k + now, kTableSize);
        put(b, k + 4, &table, 4);
    }
    for (std::size_t i = 0; i < count; i++) {
        const UnitHitSet& s = sets[i];
        const u8 id = u8(first_id + i);
        const std::size_t row = k + kRows + kRowSize * id;
        std::memset(b.data() + row, 0, kRowSize);
        const u8 head[4] = {0, kAttackFlags, kHandNode, kAttackRow};
        put(b, row, head, 4);
        put(b, row + 4, &s.start, 2);
        put(b, row + 6, &s.length, 2);
        const f32 centre[3] = {0.0f, -2.0f, 0.0f};
        put(b, row + 0x10, centre, 12);
        put(b, row + 0x20, &radius, 4);
        u8* list = b.data() + k + table + 16 * std::size_t(s.list);
        std::memset(list, 0, 16);
        list[0] = id;
    }
}

u8 unittype_first_shape_id(s32 type) { return type == 0x00 ? kFirstId00 : type == 0x02 ? kFirstId02 : 0; }

std::vector<u8> unittype_hit_lists(std::vector<u8> b) {
    if (b.size() < 0x03 * kBlock) return b;
    unittype_write_hit_sets(b, 0x00, kSets00, kFirstId00, kReachRadius, kUnitHitWideTable);
    unittype_write_hit_sets(b, 0x02, kSets02, kFirstId02, kReachRadius, kUnitHitWideTable);
    return b;
}
