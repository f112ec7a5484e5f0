#include "tools/lib/disc_unittypes.h"

#include <iterator>
#include <map>
#include <utility>

namespace {

// Frames of type 0x02's melee motions (file 2, by group-2 entry) and shot
// motions (file 3, by group-3 entry).
constexpr s32 kLen02Melee[] = {16, 40, 40, 32, 40, 60, 32, 30, 30, 32, 72};
constexpr s32 kLen02Shot[] = {20, 8, 10, 10, 10, 16, 16, 16};

// The stand with its key frames scaled to `length` frames.
MotionDesc stand_of(s32 length) {
    MotionDesc m = disc_motion_stand();
    const s32 base = m.trn[8][1].back().frame;
    for (auto& track : m.trn)
        for (auto& keys : track)
            for (MotTrnKey& k : keys) k.frame = k.frame * length / base;
    for (auto& track : m.ang)
        for (auto& keys : track)
            for (MotAngKey& k : keys) k.frame = s16(k.frame * length / base);
    return m;
}

}  // namespace

const MotionDesc* unittype_motion(s32 list, s32 file, s32 motion) {
    s32 length = 0;
    if (list == 2 && file == 2 && motion >= 0 && motion < s32(std::size(kLen02Melee))) length = kLen02Melee[motion];
    if (list == 2 && file == 3 && motion >= 0 && motion < s32(std::size(kLen02Shot))) length = kLen02Shot[motion];
    if (!length) return nullptr;
    static std::map<s32, MotionDesc> made;
    auto it = made.find(length);
    if (it == made.end()) it = made.emplace(length, stand_of(length)).first;
    return &it->second;
}
