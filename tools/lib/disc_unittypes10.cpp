#include "tools/lib/disc_unittypes10.h"

#include <iterator>

#include "tools/lib/disc_unittypes.h"

namespace {

constexpr s32 kList0c = 11;
// Frames of the melee motions (file 2, by group-2 entry): the first hit
// (branch 28, stop 44), the third hit (stop 27), the first and second swing
// of the two-swing combo (follow-through to 86), the second hit (branch 12,
// stop 22), the jump strike (frame 26), two unused, the turn, the boost
// strike, the step strike (crouch to 5), the landing blow (6). The unused
// entries up to 39 hold 10 frames.
constexpr s32 kLen0cMelee[] = {50, 34, 92, 92, 30, 36, 10, 10, 12, 30, 24, 16};
// File 3 by group-3 entry: the salvo (fire at 16), two unused, the sub
// weapon's aim and shot, the same in the air and under water.
constexpr s32 kLen0cShot[] = {28, 10, 10, 8, 12, 8, 12};
constexpr s32 kMeleeEntries = 40, kShotEntries = 32, kUnused = 10;

constexpr std::size_t kType = 0x0c;
constexpr u8 kFirstId = 230;
constexpr f32 kReachRadius = 12.0f;
// First, second and third hit, first and second swing, jump and under-water
// strike, boost strike, step strike, landing blow.
constexpr UnitHitSet kSets0c[] = {{1, 8, 24},  {2, 2, 14}, {3, 4, 20}, {4, 0, 30}, {5, 0, 30},
                                  {6, 0, 34},  {7, 0, 28}, {8, 4, 18}, {9, 2, 10}};
static_assert(kFirstId + std::size(kSets0c) <= 240);

}  // namespace

const MotionDesc* unittype10_motion(s32 list, s32 file, s32 motion) {
    if (list != kList0c || motion < 0) return nullptr;
    if (file == 2 && motion < kMeleeEntries)
        return unittype_stand_held(motion < s32(std::size(kLen0cMelee)) ? kLen0cMelee[motion] : kUnused);
    if (file == 3 && motion < kShotEntries)
        return unittype_stand_held(motion < s32(std::size(kLen0cShot)) ? kLen0cShot[motion] : kUnused);
    return nullptr;
}

std::vector<u8> unittype10_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, kType, kSets0c, kFirstId, kReachRadius, kUnitHitTable);
    return b;
}
