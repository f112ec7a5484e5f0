#include "tools/lib/disc_unittypes11.h"

#include <iterator>

#include "tools/lib/disc_unittypes.h"

namespace {

constexpr s32 kList0d = 12;
// Frames of the melee motions (file 2, by group-2 entry): the dash start
// (no move before 7), the double thrust (phase change at 26), the leaping
// strike (arm a shrinks from 24 until touch-down), its landing, the jump
// strike (contact test below lower 14), the boost strike (shrink from 15),
// the first punch on either side (branch 19, stop 22, shrink 23) and the
// second (branch 20, stop 28), the step thrusts (arm b to upper 38), the
// third punch and the two-arm blow (stop and shrink at 28). The unused
// entries up to 39 hold 10 frames.
constexpr s32 kLen0dMelee[] = {20, 40, 44, 16, 30, 30, 32, 34, 32, 34, 46, 36, 36};
// File 3 by group-3 entry: the head gun's aim, fire and close, the hand
// shot's aim, recoil and close, the air aim and close.
constexpr s32 kLen0dShot[] = {10, 20, 10, 10, 12, 10, 10, 12};
constexpr s32 kMeleeEntries = 40, kShotEntries = 32, kUnused = 10;

constexpr std::size_t kType = 0x0d;
constexpr u8 kFirstId = 110;
constexpr f32 kReachRadius = 12.0f;
// Double thrust, leaping strike, jump strike, boost strike, first, second
// and third punch, step thrusts (both, the second from lower 31).
constexpr UnitHitSet kSets0d[] = {{1, 12, 16}, {2, 15, 12}, {3, 0, 24}, {4, 3, 14},
                                  {5, 11, 12}, {6, 10, 12}, {7, 15, 25}, {8, 17, 12}};
static_assert(kFirstId + std::size(kSets0d) <= 120);

}  // namespace

const MotionDesc* unittype11_motion(s32 list, s32 file, s32 motion) {
    if (list != kList0d || motion < 0) return nullptr;
    if (file == 2 && motion < kMeleeEntries)
        return unittype_stand_held(motion < s32(std::size(kLen0dMelee)) ? kLen0dMelee[motion] : kUnused);
    if (file == 3 && motion < kShotEntries)
        return unittype_stand_held(motion < s32(std::size(kLen0dShot)) ? kLen0dShot[motion] : kUnused);
    return nullptr;
}

std::vector<u8> unittype11_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, kType, kSets0d, kFirstId, kReachRadius, kUnitHitTable);
    return b;
}
