#include "tools/lib/disc_unittypes17.h"

#include <iterator>

#include "tools/lib/disc_unittypes.h"

namespace {

constexpr s32 kList13 = 18;
// File 2 by group-2 entry: the exchange (blade out at frame 4 or 6), the
// approach, the combo's two hits (branch at 20; keys to 30), the step
// combo's two hits (branch at 19; keys to 36), the leap (take-off at 33,
// keys to 71), two unused, the two hits on the move (branch at 25; keys to
// 48), the air hit (held from 9, the landing end at 31), one unused, the
// boost hit (held from 17).
constexpr s32 kLen13Melee[] = {12, 20, 30, 36, 28, 42, 80, 10, 10, 32, 54, 40, 10, 24};
// File 3 by group-3 entry, one file for the five sets: the gun draw (gun in
// hand at 4 or 5); the ready motion; entries 2 to 4 the guns' aim motions by
// aim code, the cannon's ground shot, air ready and air shot, the rocket
// launcher's shot (rockets at 0 and 6, repeats asked to 17), recovery and
// air ready; entries 5 to 7 the guns' firing motions, the cannon's upper
// recovery and stance shot, the launcher's air shot and air recovery; the
// machine gun's reload (magazine in the hand over frames 7 to 25, requests
// counted to 32); the sub weapon's standing and walking poses 16 and 17.
constexpr s32 kLen13Shot[] = {10, 8, 18, 10, 10, 18, 18, 12, 34, 10, 10, 10, 10, 10, 10, 10, 20, 20};
constexpr s32 kMeleeEntries = 32, kShotEntries = 32, kUnused = 10;

constexpr std::size_t kType = 0x13;
constexpr u8 kFirstId = 159;
constexpr f32 kReachRadius = 12.0f;
// The combo's two hits, the step combo's two, the leap, the two hits on the
// move, the air hit, the boost hit: lists 0 to 8 of group-2 entries 2 to 6,
// 9 to 11 and 13.
constexpr UnitHitSet kSets13[] = {{0, 8, 12}, {1, 6, 14}, {2, 6, 12}, {3, 8, 16}, {4, 30, 30},
                                  {5, 4, 14}, {6, 10, 20}, {7, 6, 20}, {8, 0, 24}};
static_assert(kFirstId + std::size(kSets13) <= 170);

}  // namespace

const MotionDesc* unittype17_motion(s32 list, s32 file, s32 motion) {
    if (list != kList13 || motion < 0) return nullptr;
    if (file == 2 && motion < kMeleeEntries)
        return unittype_stand_held(motion < s32(std::size(kLen13Melee)) ? kLen13Melee[motion] : kUnused);
    if (file == 3 && motion < kShotEntries)
        return unittype_stand_held(motion < s32(std::size(kLen13Shot)) ? kLen13Shot[motion] : kUnused);
    return nullptr;
}

std::vector<u8> unittype17_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, kType, kSets13, kFirstId, kReachRadius, kUnitHitTable);
    return b;
}
