// The test disc's space motions of types 0x00, 0x01 and 0x02: every melee
// (group 2) and weapon (group 3) motion their space motion tables name, in
// every loadout, is the type's own in its space pack (not the stand the pack
// holds for motions nobody made), and the motions whose late
// frames the attack runs test reach past them (type 0x00's second combo hit
// past its branch at lower 38, type 0x01's spin hit past 48, type 0x02's rush
// past 25).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/lib/disc_spacetypes.h"
#include "unit/pl_motion.h"

namespace {

s32 length_of(const MotionDesc* m) {
    s32 last = 0;
    for (const auto& track : m->trn)
        for (const auto& keys : track)
            for (const MotTrnKey& k : keys) last = std::max(last, k.frame);
    for (const auto& track : m->ang)
        for (const auto& keys : track)
            for (const MotAngKey& k : keys) last = std::max(last, s32(k.frame));
    return last;
}

TEST(SpaceTypeDisc, EveryNamedMotionIsInThePack) {
    for (s32 type = 0; type <= 2; type++)
        for (s32 variant = 0; variant < kVariants; variant++) {
            const PlMotGroupTbl* t = SpMotionTable[type * kVariants + variant];
            if (!t) continue;
            for (s32 g = MOT_MELEE; g <= MOT_SHOT; g++) {
                const PlMotList& l = t->group[g];
                for (s32 i = 0; i < l.count; i++) {
                    const PlMotEntry& e = l.entry[i];
                    for (const auto& [file, motion] : {std::pair{e.file_u, e.motion_u}, std::pair{e.file_l, e.motion_l}}) {
                        if (file != 2 && file != 3) continue;
                        // Type 0x00's melee entries 21 to 28 play in no family: the pack's stand.
                        if (type == 0 && file == 2 && motion >= 21 && motion <= 28) continue;
                        const MotionDesc* m = spacetype_motion(type, file, motion);
                        ASSERT_NE(m, nullptr) << "type " << type << " loadout " << variant << " group " << g
                                              << " entry " << i << ": file " << int(file) << " motion " << int(motion);
                        EXPECT_GT(length_of(m), 0);
                    }
                }
            }
        }
}

struct LateFrame {
    s32 type;
    s32 motion;   // of file 2 (melee)
    s32 past;     // the latest frame an attack run tests
};

TEST(SpaceTypeDisc, MotionsReachPastTheirLatestTestedFrame) {
    for (const LateFrame& c : {LateFrame{0x00, 4, 38}, LateFrame{0x01, 6, 48}, LateFrame{0x02, 9, 25}}) {
        const MotionDesc* m = spacetype_motion(c.type, 2, c.motion);
        ASSERT_NE(m, nullptr) << c.type;
        EXPECT_GT(length_of(m), c.past) << "type " << c.type << " motion " << c.motion;
    }
}

}  // namespace
