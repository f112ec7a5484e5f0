#include "tools/lib/disc_unittypes12.h"

#include <iterator>

#include "tools/lib/disc_unittypes.h"

namespace {

constexpr s32 kList0e = 13;
// Frames of the melee motions (file 2, by group-2 entry): the turn (frame 7),
// the first hit (branch 20), the second (branch 23), the third (keys to 25),
// the single strike (keys to 67), the step attack (take-off 10, keys to 30)
// and its landing, the leap (keys to 70), the jump attack, the dash attack
// (boost from 6), the two turning strikes (turning to 15). The unused entries
// up to 31 hold 10 frames.
constexpr s32 kLen0eMelee[] = {10, 30, 32, 34, 72, 36, 12, 76, 24, 20, 24, 24};
// File 3 by group-3 entry: the beam's aim and firing by hand, the standing
// burst (aim, firing, end), the jump burst, the swimming aim and lock by hand.
constexpr s32 kLen0eShot[] = {12, 12, 10, 10, 8, 4, 8, 8, 4, 8, 10, 10, 10, 10};
constexpr s32 kMeleeEntries = 32, kShotEntries = 32, kUnused = 10;

constexpr std::size_t kType = 0x0e;
constexpr u8 kFirstId = 120;
constexpr f32 kReachRadius = 12.0f;
// First, second and third hit, single strike, step attack, leap, jump
// attack, dash attack, the two turning strikes.
constexpr UnitHitSet kSets0e[] = {{0, 6, 14}, {1, 6, 16},  {2, 10, 18}, {3, 8, 20}, {4, 12, 22},
                                  {5, 20, 40}, {6, 0, 20}, {7, 6, 14},  {8, 2, 14}, {9, 2, 14}};
static_assert(kFirstId + std::size(kSets0e) <= 130);

}  // namespace

const MotionDesc* unittype12_motion(s32 list, s32 file, s32 motion) {
    if (list != kList0e || motion < 0) return nullptr;
    if (file == 2 && motion < kMeleeEntries)
        return unittype_stand_held(motion < s32(std::size(kLen0eMelee)) ? kLen0eMelee[motion] : kUnused);
    if (file == 3 && motion < kShotEntries)
        return unittype_stand_held(motion < s32(std::size(kLen0eShot)) ? kLen0eShot[motion] : kUnused);
    return nullptr;
}

std::vector<u8> unittype12_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, kType, kSets0e, kFirstId, kReachRadius, kUnitHitTable);
    return b;
}
