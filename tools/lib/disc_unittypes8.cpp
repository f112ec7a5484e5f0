#include "tools/lib/disc_unittypes8.h"

#include <cstring>
#include <iterator>

#include "tools/lib/disc_unittypes.h"

namespace {

// Frames of the melee motions (file 2, by group-2 entry) and the shot motions
// (file 3, by group-3 entry): each longer than the last frame its family
// waits for (type 0x09's step follow-up to 45 and spin keyframe to 70, type
// 0x0a's second hit to 52).
constexpr s32 kLen09Melee[] = {14, 10, 40, 30, 44, 66, 10, 66, 52, 76, 24, 10, 50, 30, 20, 16, 20, 16};
constexpr s32 kLen0aMelee[] = {14, 10, 40, 30, 58, 50, 10, 10, 10, 76, 24,
                               24, 44, 50, 30, 20, 24, 20, 16, 20, 16};
constexpr s32 kLenShot[] = {12, 8, 8, 8, 8, 30, 30, 30};
constexpr s32 kList09 = 8, kList0a = 9;

template <std::size_t N>
s32 length_in(const s32 (&t)[N], s32 motion) {
    return motion >= 0 && motion < s32(N) ? t[motion] : 0;
}

}  // namespace

const MotionDesc* unittype8_motion(s32 list, s32 file, s32 motion) {
    if (list != kList09 && list != kList0a) return nullptr;
    s32 length = 0;
    if (file == 2) length = list == kList09 ? length_in(kLen09Melee, motion) : length_in(kLen0aMelee, motion);
    if (file == 3) length = length_in(kLenShot, motion);
    return length ? unittype_stand_held(length) : nullptr;
}

namespace {

constexpr u32 kWideTable = 0x5800;
constexpr f32 kReachRadius = 13.0f;

// Type 0x09: first, second, third hit, step attack, step follow-up, spin,
// ground strike, spinning strike, jump attack.
constexpr UnitHitSet kSets09[] = {{32, 2, 14}, {33, 2, 16}, {34, 4, 30}, {35, 12, 12}, {36, 2, 24},
                                  {37, 0, 40}, {38, 0, 14}, {39, 14, 20}, {40, 4, 16}};
// Type 0x0a: the same lists, then the dash (41); list 40 is also the dash
// attack's second blow.
constexpr UnitHitSet kSets0a[] = {{32, 2, 14}, {33, 4, 30}, {34, 0, 30}, {35, 4, 8}, {36, 0, 20},
                                  {37, 0, 40}, {38, 0, 14}, {39, 14, 20}, {40, 0, 16}, {41, 4, 40}};
constexpr u8 kFirst09 = 200, kFirst0a = 210;
constexpr u8 kDashSet = 9, kDashAttackRow = 10;
static_assert(kSets0a[kDashSet].list == 41);
static_assert(kFirst09 + std::size(kSets09) <= kFirst0a && kFirst0a + std::size(kSets0a) <= 220);

// The guard's shield: a sphere round the body's damage sphere (radius 8 at
// (0, 2, 0) on node 2), so that a shot or blow reaching the body meets it
// first; live while the motion that registered it plays.
constexpr u8 kGuardShieldId = 220, kShieldFlags = 0x08, kBodyNode = 2;
constexpr f32 kGuardShieldRadius = 9.0f;
constexpr std::size_t kBlock = 0x6000, kRows = 0x600, kRowSize = 80;

}  // namespace

void unittype8_guard_shield(std::vector<u8>& b, std::size_t block, u8 list) {
    const std::size_t k = block * kBlock;
    if (b.size() < k + kBlock) return;
    const std::size_t row = k + kRows + kRowSize * kGuardShieldId;
    std::memset(b.data() + row, 0, kRowSize);
    const u8 head[4] = {0, kShieldFlags, kBodyNode, 0};
    std::memcpy(b.data() + row, head, 4);
    const s16 start = 0, length = -1;
    std::memcpy(b.data() + row + 4, &start, 2);
    std::memcpy(b.data() + row + 6, &length, 2);
    const f32 centre[3] = {0.0f, 2.0f, 0.0f};
    std::memcpy(b.data() + row + 0x10, centre, 12);
    std::memcpy(b.data() + row + 0x20, &kGuardShieldRadius, 4);
    u8* ids = b.data() + k + kWideTable + 16 * std::size_t(list);
    for (int i = 0; i < 15; i++)
        if (ids[i] == 0 || ids[i] == kGuardShieldId) {
            ids[i] = kGuardShieldId;
            return;
        }
}

std::vector<u8> unittype8_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, 0x09, kSets09, kFirst09, kReachRadius, kWideTable);
    unittype_write_hit_sets(b, 0x0a, kSets0a, kFirst0a, kReachRadius, kWideTable);
    // The dash's blow is a heavy one (attack row 10: a saber hit of impact
    // 70, past the guard strength 50, stopping both units for 10 updates,
    // the nine slowed ones the window of the press that asks for the second
    // blow). Row 1 stops for one update, which the unit core spends before
    // the family looks, so no press could count.
    const std::size_t dash_row = 0x0a * kBlock + kRows + kRowSize * (kFirst0a + kDashSet);
    if (b.size() > dash_row + 3) b[dash_row + 3] = kDashAttackRow;
    unittype8_guard_shield(b, 0x09, kUnittype8GuardList);
    unittype8_guard_shield(b, 0x0a, kUnittype8GuardList);
    return b;
}
