#include "tools/lib/disc_unittypes15.h"

#include <iterator>

#include "tools/lib/disc_unittypes.h"

namespace {

constexpr s32 kList12 = 17;
// File 3 by group-3 entry (base + hand): the volley's first motion, its aim
// and the motion after it; the same three in the boost situation; the hand
// launch and the launch in the boost situation.
constexpr s32 kLen12Shot[] = {8, 8, 12, 12, 16, 16, 8, 8, 12, 12, 16, 16, 20, 20, 20, 20};
constexpr s32 kOwnEntries = 32, kShotEntries = 32, kUnused = 10;

}  // namespace

const MotionDesc* unittype15_motion(s32 list, s32 file, s32 motion) {
    if (list != kList12 || motion < 0) return nullptr;
    if (file == 2 && motion < kOwnEntries) return unittype_stand_held(kUnused);
    if (file == 3 && motion < kShotEntries)
        return unittype_stand_held(motion < s32(std::size(kLen12Shot)) ? kLen12Shot[motion] : kUnused);
    return nullptr;
}
