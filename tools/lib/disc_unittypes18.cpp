#include "tools/lib/disc_unittypes18.h"

#include <iterator>

#include "tools/lib/disc_unittypes.h"

namespace {

constexpr s32 kList14 = 19;
// Frames of the melee motions (file 2, by group-2 entry): the swap (gun away
// at 4), the turn pose, the first standing strike (window to 18, branch 20),
// the second, the two lunging swings (to 21 and 36), the late lunge (to 37),
// the air strike (held at 9, fall at 24), an unused entry, the step combo's
// two strikes (branch 30; to 19) and the swing that steps back (to 51).
constexpr s32 kLen14Melee[] = {12, 10, 30, 28, 26, 40, 42, 30, 10, 34, 24, 56};
// File 3 by group-3 entry: the draw (gun in hand at 4), the ready motion,
// the three aims, the three fire motions, the reload (magazine 7 to 25);
// entry 16 the sub action's pose.
constexpr s32 kLen14Shot[] = {10, 8, 8, 8, 8, 12, 12, 12, 32, 10, 10, 10, 10, 10, 10, 10, 20};
constexpr s32 kMeleeEntries = 32, kShotEntries = 32, kUnused = 10;

constexpr std::size_t kType = 0x14;
constexpr u8 kFirstId = 89;
constexpr f32 kReachRadius = 12.0f;
// The two standing strikes, the two lunging swings, the late lunge, the air
// strike, the step combo's two strikes, the swing that steps back.
constexpr UnitHitSet kSets14[] = {{1, 6, 12}, {2, 4, 14},  {3, 4, 16}, {4, 6, 20}, {5, 8, 24},
                                  {6, 8, 16}, {7, 6, 14},  {8, 4, 14}, {9, 6, 20}};
static_assert(kFirstId + std::size(kSets14) <= 100);

}  // namespace

const MotionDesc* unittype18_motion(s32 list, s32 file, s32 motion) {
    if (list != kList14 || motion < 0) return nullptr;
    if (file == 2 && motion < kMeleeEntries)
        return unittype_stand_held(motion < s32(std::size(kLen14Melee)) ? kLen14Melee[motion] : kUnused);
    if (file == 3 && motion < kShotEntries)
        return unittype_stand_held(motion < s32(std::size(kLen14Shot)) ? kLen14Shot[motion] : kUnused);
    return nullptr;
}

std::vector<u8> unittype18_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, kType, kSets14, kFirstId, kReachRadius, kUnitHitTable);
    return b;
}
