#include "tools/lib/disc_unittypes13.h"

#include <iterator>

#include "tools/lib/disc_unittypes.h"

namespace {

constexpr s32 kList10 = 15;
// File 2 by group-2 entry: the approach (the turn of up to 20 frames and the
// dash of 15 after it), the strike (speed keys 9, 17 and 23; the jump
// strike's hit at frame 20), the step strike.
constexpr s32 kLen10Melee[] = {48, 30, 24};
// File 3 by group-3 entry: the four-beam shot, one unused, the single beam
// with the whole body, from the upper body in the air and in water.
constexpr s32 kLen10Shot[] = {24, 10, 30, 30, 30};
// File 0: the stance pose (16) and the start of the actions in water (23).
constexpr s32 kStancePose = 16, kWaterStart = 23;
constexpr s32 kLenStancePose = 12, kLenWaterStart = 16;

constexpr std::size_t kType = 0x10;
constexpr u8 kFirstId = 130;
constexpr f32 kReachRadius = 12.0f;
// The strike and the step strike.
constexpr UnitHitSet kSets10[] = {{1, 6, 20}, {2, 2, 18}};
static_assert(kFirstId + std::size(kSets10) <= 140);

}  // namespace

const MotionDesc* unittype13_motion(s32 list, s32 file, s32 motion) {
    if (list != kList10 || motion < 0) return nullptr;
    if (file == 2 && motion < s32(std::size(kLen10Melee))) return unittype_stand_held(kLen10Melee[motion]);
    if (file == 3 && motion < s32(std::size(kLen10Shot))) return unittype_stand_held(kLen10Shot[motion]);
    if (file == 0 && motion == kStancePose) return unittype_stand_held(kLenStancePose);
    if (file == 0 && motion == kWaterStart) return unittype_stand_held(kLenWaterStart);
    return nullptr;
}

std::vector<u8> unittype13_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, kType, kSets10, kFirstId, kReachRadius, kUnitHitTable);
    return b;
}
