#include "tools/lib/disc_unittypes16.h"

#include <iterator>

#include "tools/lib/disc_unittypes.h"

namespace {

constexpr s32 kList0f = 14;
// Frames of the melee motions (file 2, by group-2 entry): the turn (frame 7),
// the first hit (branch 20), the second (branch 23), the third (keys to 56),
// the single strike (branch 20, keys to 67), the spin strike (turning to 25),
// the step attack (take-off 10, keys to 30) and its landing, the leap (keys
// to 70), the jump attack, the dash attack (boost from 6), the two turning
// strikes (turning to 15). The unused entries up to 31 hold 10 frames.
constexpr s32 kLen0fMelee[] = {10, 30, 32, 60, 72, 30, 36, 12, 76, 24, 20, 24, 24};
// File 3 by group-3 entry, as type 0x0e's: the beam's aim and firing by
// hand, the standing burst (aim, firing, end), the jump burst, the swimming
// aim and lock by hand.
constexpr s32 kLen0fShot[] = {12, 12, 10, 10, 8, 4, 8, 8, 4, 8, 10, 10, 10, 10};
constexpr s32 kMeleeEntries = 32, kShotEntries = 32, kUnused = 10;

constexpr std::size_t kType = 0x0f;
constexpr u8 kFirstId = 68;
constexpr f32 kReachRadius = 12.0f;
// First, second and third hit, single strike, spin strike, step attack,
// leap, jump attack, dash attack, the two turning strikes.
constexpr UnitHitSet kSets0f[] = {{0, 6, 14}, {1, 6, 16}, {2, 10, 40}, {3, 8, 20}, {4, 4, 22}, {5, 12, 22},
                                  {6, 20, 40}, {7, 0, 20}, {8, 6, 14}, {9, 2, 14}, {10, 2, 14}};
static_assert(kFirstId + std::size(kSets0f) <= 80);

}  // namespace

const MotionDesc* unittype16_motion(s32 list, s32 file, s32 motion) {
    if (list != kList0f || motion < 0) return nullptr;
    if (file == 2 && motion < kMeleeEntries)
        return unittype_stand_held(motion < s32(std::size(kLen0fMelee)) ? kLen0fMelee[motion] : kUnused);
    if (file == 3 && motion < kShotEntries)
        return unittype_stand_held(motion < s32(std::size(kLen0fShot)) ? kLen0fShot[motion] : kUnused);
    return nullptr;
}

std::vector<u8> unittype16_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, kType, kSets0f, kFirstId, kReachRadius, kUnitHitTable);
    return b;
}
