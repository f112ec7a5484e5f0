#include "tools/lib/disc_spacetypes.h"

#include "tools/lib/disc_unittypes.h"

#include <iterator>
#include <map>

namespace {

// Frames of type 0x00's melee motions (file 2, by group-2 entry): the
// change-overs decide at 9, the plain combo branches at 23 and 38, the leap
// lasts 25 updates, the two-handed combo's last motion acts at 44, the hammer
// spin loops.
constexpr s32 kLen00Melee[] = {20, 20, 30, 40, 50, 40, 30, 30, 30, 30, 30, 30, 40, 40, 30, 30,
                               40, 30, 40, 30, 50, 0,  0,  0,  0,  0,  0,  0,  0,  20, 20, 20};
// File 3: the rifle (0 to 27: draw, raise, aims, recoils, boost forms, the
// whole-body aims, recoils and returns), the bazooka (32 on), the hammer (64
// on: draw, throw, pull back past its frame 28, catch).
constexpr s32 kLen00Rifle[] = {16, 8, 10, 10, 10, 12, 12, 12, 16, 8, 10, 10, 10, 12, 12, 12,
                               12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12};
constexpr s32 kLen00Bazooka[] = {16, 10, 12, 12, 12, 14, 14, 14, 16, 10, 12, 12, 12, 14, 14, 14};
constexpr s32 kLen00Hammer[] = {16, 20, 40, 12};

template <std::size_t N>
s32 pick(const s32 (&t)[N], s32 i) {
    return i >= 0 && i < s32(N) ? t[i] : 0;
}

}  // namespace

const MotionDesc* spacetype_motion(s32 list, s32 file, s32 motion) {
    if (list != 0) return nullptr;
    s32 length = 0;
    if (file == 2) length = pick(kLen00Melee, motion);
    if (file == 3) {
        if (motion < 32) length = pick(kLen00Rifle, motion);
        else if (motion < 64) length = pick(kLen00Bazooka, motion - 32);
        else length = pick(kLen00Hammer, motion - 64);
    }
    if (!length) return nullptr;
    static std::map<s32, MotionDesc> made;
    auto it = made.find(length);
    if (it == made.end()) it = made.emplace(length, unittype_stand_of(length)).first;
    return &it->second;
}
