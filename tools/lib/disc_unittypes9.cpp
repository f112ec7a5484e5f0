#include "tools/lib/disc_unittypes9.h"

#include <iterator>

#include "tools/lib/disc_unittypes.h"

namespace {

constexpr s32 kList0b = 10;
// Frames of type 0x0b's saber motions (file 2, by group-2 entry) and gun
// motions (file 3, by group-3 entry): each longer than the last frame its
// family waits for (the dash's speed stop at 19, the combo's branches at 17
// and 21, the jump strike's end past 23, the recovery's hop at 14).
constexpr s32 kLen0bMelee[] = {20, 16, 26, 30, 32, 28, 24, 24, 24, 24, 20, 20, 24, 28, 30, 20, 22, 20, 24};
constexpr s32 kLen0bShot[] = {12, 12, 8, 8, 8, 8, 10, 10, 10, 10, 10, 10};

}  // namespace

const MotionDesc* unittype9_motion(s32 list, s32 file, s32 motion) {
    if (list != kList0b || motion < 0) return nullptr;
    if (file == 2 && motion < s32(std::size(kLen0bMelee))) return unittype_stand_held(kLen0bMelee[motion]);
    if (file == 3 && motion < s32(std::size(kLen0bShot))) return unittype_stand_held(kLen0bShot[motion]);
    return nullptr;
}

namespace {

constexpr std::size_t kType = 0x0b;
constexpr u32 kWideTable = 0x5800;
constexpr u8 kFirstId = 220;
constexpr f32 kReachRadius = 13.0f;

// The combo's three hits, the rush (opener and repeats), its finisher, the
// step attack's first hit and its later hits, the lunge, the jump strike,
// the boost strike.
constexpr UnitHitSet kSets0b[] = {{32, 4, 12}, {33, 4, 16}, {34, 2, 16}, {35, 4, 16}, {36, 4, 16},
                                  {37, 4, 12}, {38, 2, 14}, {39, 4, 16}, {40, 2, 22}, {41, 4, 14}};
static_assert(kFirstId + std::size(kSets0b) <= 230);

}  // namespace

std::vector<u8> unittype9_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, kType, kSets0b, kFirstId, kReachRadius, kWideTable);
    return b;
}
