#include "tools/lib/disc_unittypes8.h"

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
static_assert(kFirst09 + std::size(kSets09) <= kFirst0a && kFirst0a + std::size(kSets0a) <= 220);

}  // namespace

std::vector<u8> unittype8_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, 0x09, kSets09, kFirst09, kReachRadius, kWideTable);
    unittype_write_hit_sets(b, 0x0a, kSets0a, kFirst0a, kReachRadius, kWideTable);
    return b;
}
