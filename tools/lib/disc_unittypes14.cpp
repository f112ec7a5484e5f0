#include "tools/lib/disc_unittypes14.h"

#include <iterator>

#include "tools/lib/disc_unittypes.h"

namespace {

constexpr s32 kList11 = 16;
// File 3 by group-3 entry: the guns' aim and fire motions by aim code (their
// end starts the burst), the cannons' aim and recoil (its end starts the
// hold). The unused entries up to 31 and file 2's hold 10 frames.
constexpr s32 kLen11Shot[] = {12, 12, 12, 24};
constexpr s32 kShotEntries = 32, kUnused = 10;
// File 0: the stance's still legs and the two turning motions.
constexpr s32 kStanceFirst = 16, kStanceLast = 18, kLenStance = 20;

}  // namespace

const MotionDesc* unittype14_motion(s32 list, s32 file, s32 motion) {
    if (list != kList11 || motion < 0) return nullptr;
    if (file == 0 && motion >= kStanceFirst && motion <= kStanceLast) return unittype_stand_held(kLenStance);
    if ((file == 2 || file == 3) && motion < kShotEntries)
        return unittype_stand_held(file == 3 && motion < s32(std::size(kLen11Shot)) ? kLen11Shot[motion] : kUnused);
    return nullptr;
}
