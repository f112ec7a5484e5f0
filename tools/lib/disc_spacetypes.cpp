#include "tools/lib/disc_spacetypes.h"

#include "tools/lib/disc_unittypes.h"
#include "tools/lib/disc_unittypes8.h"

#include <cstring>
#include <iterator>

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

// Type 0x01: melee (approach pose, the two-hit combo branching at 22, the
// jump slash, the step combo branching at 33, the spin combo turning until
// 48, its second hit, the rush holding at 17) and weapons (raise, aims,
// recoils, the boosting forms, the cannons, the stance shots).
constexpr s32 kLen01Melee[] = {20, 34, 30, 30, 44, 30, 56, 30, 30};
constexpr s32 kLen01Shot[] = {8, 8, 10, 10, 10, 12, 12, 12, 8, 8, 10, 10, 10, 12, 12, 12, 10, 14, 12, 10, 14};
// Type 0x02: melee (change-over, approach pose, the two-hit combo branching
// at 19, the step slash, the jump combo branching at 14, the reverse combo
// branching at 19, the rush braking at 25, the dive holding at 14) and the
// spray gun.
constexpr s32 kLen02Melee[] = {16, 20, 30, 30, 30, 24, 30, 30, 30, 36, 40};
constexpr s32 kLen02Shot[] = {16, 8, 10, 10, 10, 12, 12, 12, 16, 8, 10, 10, 10, 12, 12, 12};
// Type 0x03: melee (change-over, approach pose, the standing combo's first
// hit branching at 28 and its second hit lighting the flames off at 14, the
// step strikes, the jump, reverse and boosting strikes) and weapons (draws
// and raises, aimed poses, shots: the machine gun's loop over the 6-frame
// burst interval; the cracker throw past its release at 19).
constexpr s32 kLen03Melee[] = {16, 20, 40, 30, 30, 30, 30, 30, 30};
constexpr s32 kLen03Shot[] = {16, 8, 16, 8, 10, 10, 10, 14, 14, 14, 10, 10, 10, 14, 14, 14, 30, 12, 12};
// Type 0x04: melee (the two change-overs, approach pose, the two-hit combo
// branching at 24, the step combo branching at 23, the jumping hit, one
// unused, the reverse combo branching at 31, the boosting strike); weapons
// (the gun's forms as type 0x03's, the cracker, the pod's open, launch,
// reload and launch with the saber and with the gun) and from 32 the tank
// cannon (draws, its aim pose and shot, the recoil's drift lasting past 89
// updates, the special's aim pose and shot).
constexpr s32 kLen04Melee[] = {16, 16, 20, 36, 30, 34, 30, 30, 12, 44, 30, 30};
constexpr s32 kLen04Shot[] = {16, 16, 8, 8, 10, 10, 10, 14, 14, 14, 10, 10, 10, 14, 14, 14, 30,
                              16, 10, 16, 10, 16, 10, 16, 10};
constexpr s32 kLen04Cannon[] = {16, 16, 0, 0, 16, 100, 30, 30};

// Type 0x05: melee (change-over, approach pose, the three-hit combo's hits
// branching at 24 and 15, the step hit, one unused, the jumping hit
// branching at 16 and its follow-up, the reverse hit branching at 31 and its
// follow-up, the boost hit branching at 14 and its follow-up, the leap held
// at frame 2 through the turn and played through the 25-frame flight and
// the landing); weapons as type 0x03's up to the cracker throw.
constexpr s32 kLen05Melee[] = {16, 20, 36, 30, 30, 30, 12, 30, 30, 44, 30, 30, 30, 50};
constexpr s32 kLen05Shot[] = {16, 8, 16, 8, 10, 10, 10, 14, 14, 14, 10, 10, 10, 14, 14, 14, 30};

// Types 0x07 and 0x08 (list 7): melee (change-over deciding at 6, approach
// pose, the three-hit combo branching at 20 and 22, the jumping hit holding
// at 13 and branching at 15, its follow-up, the step hit branching at 19,
// the stand for the empty entry, the boosting rush past its lower 38, the
// step follow-up turning at 11, the boosting change-over, the long strike
// braking from 30); the bazooka's change-overs, ready, aimed poses and
// shots standing and boosting, and the turning form's lower-body motions.
constexpr s32 kLen07Melee[] = {16, 20, 30, 34, 30, 30, 30, 30, 12, 60, 24, 16, 40};
constexpr s32 kLen07Shot[] = {16, 8, 10, 10, 10, 14, 14, 14, 16, 8, 10, 10, 10, 14, 14, 14, 20, 20};

// Type 0x09 (list 8): melee (the change-overs, one unused, the combo's
// first hit held at 4 and branching at 19, its second hit moving the part at
// 7 and 41, the third, the jumping hit branching at 18 and its follow-up past
// 34, the step attack past its lunge at 22 and the part's return at 62, the
// second step attack braking at 34, the boosting rushes past 40; entries 12
// to 15 empty; the spin's first pass and its end past 11).
constexpr s32 kLen09Melee[] = {16, 16, 16, 30, 50, 50, 30, 40, 70, 64, 50, 50, 0, 0, 0, 0, 20, 20};
// Types 0x09 and 0x0a: the beam rifle's draw (the swap at 5), raise, aimed
// poses and shots, standing and boosting.
constexpr s32 kLenHandShot[] = {16, 8, 10, 10, 10, 12, 12, 12, 16, 8, 10, 10, 10, 12, 12, 12};
// Type 0x0a (list 9): melee (the change-overs, the combo's hits branching at
// 19, the third spinning over frames 1 to 16, the jumping attack's hits
// branching at 19 and 21, the step attack past 22, 35 and 62, the single hit
// past 56, the charge held at 20 and branching at 22, its second hit, the
// recoil past 26, the lunge braking at 40, the step attack's second hit past
// 43, the spin and its end).
constexpr s32 kLen0aMelee[] = {16, 16, 16, 30, 30, 30, 30, 30, 30, 70, 64, 40, 30, 40, 50, 50, 20, 20};
// Type 0x0b (list 10): melee (the change-over, the approach, the combo's hits
// branching at 17 and 21, the step attack's hits, the charge with the saber,
// the jumping hits, the lunge, the charge with the gun braking at 47) and the
// guns (draw, raise, aimed poses, main shots, the boosting forms, the
// sub-weapon shots).
constexpr s32 kLen0bMelee[] = {16, 20, 30, 30, 30, 24, 24, 24, 24, 24, 40, 24, 24, 30, 56};
constexpr s32 kLen0bShot[] = {16, 8, 10, 10, 10, 12, 12, 12, 16, 8, 10, 10, 10, 12, 12, 12, 12, 12, 12};

// Type 0x11 (list 16): the aimed poses by aim variant (variant 0's outlasts
// the vulcans' 30-update aiming wait, 1 and 2 end before it; 0 is also the
// cannons' recoil, past its 30-update term) and the cannon pose, ending
// before the cannons' 16-update wait.
constexpr s32 kLen11Shot[] = {40, 12, 12, 14};
// Type 0x12 (list 17): by arm pair, the raise, the aimed pose, the volley's
// recoil, their boosting forms, and the launch and its boosting form past
// their command at frame 10.
constexpr s32 kLen12Shot[] = {8, 8, 10, 10, 12, 12, 8, 8, 10, 10, 12, 12, 20, 20, 20, 20};

template <std::size_t N>
s32 pick(const s32 (&t)[N], s32 i) {
    return i >= 0 && i < s32(N) ? t[i] : 0;
}

}  // namespace

const MotionDesc* spacetype_motion(s32 list, s32 file, s32 motion) {
    s32 length = 0;
    if (list == 0 && file == 2) length = pick(kLen00Melee, motion);
    if (list == 0 && file == 3) {
        if (motion < 32) length = pick(kLen00Rifle, motion);
        else if (motion < 64) length = pick(kLen00Bazooka, motion - 32);
        else length = pick(kLen00Hammer, motion - 64);
    }
    if (list == 1 && file == 2) length = pick(kLen01Melee, motion);
    if (list == 1 && file == 3) length = pick(kLen01Shot, motion);
    if (list == 2 && file == 2) length = pick(kLen02Melee, motion);
    if (list == 2 && file == 3) length = pick(kLen02Shot, motion);
    if (list == 3 && file == 2) length = pick(kLen03Melee, motion);
    if (list == 3 && file == 3) length = pick(kLen03Shot, motion);
    if (list == 4 && file == 2) length = pick(kLen04Melee, motion);
    if (list == 4 && file == 3) length = motion < 32 ? pick(kLen04Shot, motion) : pick(kLen04Cannon, motion - 32);
    if (list == 5 && file == 2) length = pick(kLen05Melee, motion);
    if (list == 5 && file == 3) length = pick(kLen05Shot, motion);
    if (list == 7 && file == 2) length = pick(kLen07Melee, motion);
    if (list == 7 && file == 3) length = pick(kLen07Shot, motion);
    if (list == 8 && file == 2) length = pick(kLen09Melee, motion);
    if ((list == 8 || list == 9) && file == 3) length = pick(kLenHandShot, motion);
    if (list == 9 && file == 2) length = pick(kLen0aMelee, motion);
    if (list == 10 && file == 2) length = pick(kLen0bMelee, motion);
    if (list == 10 && file == 3) length = pick(kLen0bShot, motion);
    if (list == 16 && file == 3) length = pick(kLen11Shot, motion);
    if (list == 17 && file == 3) length = pick(kLen12Shot, motion);
    if (!length) return nullptr;
    return unittype_stand_held(length);
}

namespace {

constexpr std::size_t kBlock = 0x6000;
constexpr u32 kWideTable = 0x4000;   // a group-1 table of 64 lists
constexpr u8 kFirstId = 100;
constexpr f32 kReachRadius = 12.0f;

// Type 0x00 in space: the plain combo (48 to 50), the rise and dive hits (51,
// 59), the step hits (52, 53), the getting-up hits (54, 55), the boost charge
// and its alternate form (24, 25), the boost hits 2 and 3 (58, 30) and the
// hammer's spin loop (29). The ground lists of block 0x00 stay where they are
// (13, 32 to 43).
constexpr UnitHitSet kSets00[] = {{48, 6, 14}, {49, 6, 14}, {50, 6, 16}, {51, 4, 14}, {59, 4, 14},
                                   {52, 4, 14}, {53, 4, 14}, {54, 4, 14}, {55, 4, 14}, {24, 0, 30},
                                   {25, 0, 30}, {58, 4, 14}, {30, 4, 14}, {29, 0, 20}};
// Type 0x01: the two-hit combo, the step combo, the spin combo, the jump
// slash and the rush (lists 16 to 23).
constexpr UnitHitSet kSets01[] = {{16, 4, 14}, {17, 4, 14}, {18, 4, 16}, {19, 4, 14},
                                   {20, 4, 20}, {21, 4, 14}, {22, 2, 16}, {23, 0, 30}};
// Type 0x02: the rush and the dive (23, 24), the two-hit combo, the step
// slash, the jump combo and the reverse combo (48 to 54).
constexpr UnitHitSet kSets02[] = {{23, 0, 36}, {24, 0, 40}, {48, 4, 14}, {49, 4, 14}, {50, 4, 14},
                                   {51, 2, 12}, {52, 2, 14}, {53, 4, 14}, {54, 4, 14}};
// Type 0x03: the standing combo's two hits, the two step strikes, the jump,
// reverse and boosting strikes (lists 16 to 22).
constexpr UnitHitSet kSets03[] = {{16, 4, 20}, {17, 2, 14}, {18, 4, 14}, {19, 4, 14},
                                   {20, 4, 14}, {21, 4, 14}, {22, 2, 16}};
// Type 0x04: the reverse combo's first hit (22), the two-hit combo, the step
// combo, the jumping hit (48 to 52), the reverse follow-up and the boosting
// strike (55, 56).
constexpr UnitHitSet kSets04[] = {{22, 4, 24}, {48, 4, 18}, {49, 2, 14}, {50, 4, 16},
                                   {51, 2, 14}, {52, 4, 14}, {55, 2, 14}, {56, 2, 16}};

// Type 0x05: the three-hit combo's third hit (18), the jumping hit and its
// follow-up (21, 22), the reverse hit (23), the boost hit and its follow-up
// (25, 26), the combo's first two hits (48, 49), the step hit (51), the
// reverse follow-up (56) and the leap's landing hit (59).
constexpr UnitHitSet kSets05[] = {{18, 4, 16}, {21, 4, 14}, {22, 2, 14}, {23, 4, 24}, {25, 2, 16}, {26, 2, 14},
                                   {48, 4, 18}, {49, 2, 14}, {51, 4, 14}, {56, 2, 14}, {59, 26, 16}};

// Types 0x07 and 0x08 (blocks 0x07 and 0x08): the step follow-up (26), the
// three-hit combo (48 to 50), the jumping hit and its follow-up (51, 52), the
// long strike (53), the boosting rush (55) and the step hit (57).
constexpr UnitHitSet kSets07[] = {{26, 11, 12}, {48, 6, 16}, {49, 2, 18}, {50, 4, 16}, {51, 4, 14},
                                   {52, 2, 14}, {53, 2, 30}, {55, 0, 56}, {57, 4, 14}};

// Types 0x09 to 0x0b keep the group-1 table where their ground lists put it
// (0x5800: lists 32 to 41 are the ground strikes).
constexpr u32 kGroundWideTable = 0x5800;
// Type 0x09: the spin (24), the combo's three hits (48 to 50), the jumping
// hit (51), the step attacks (52, 53), the boosting rushes (54, 55) and the
// jumping follow-up (57).
constexpr UnitHitSet kSets09[] = {{24, 0, 20}, {48, 4, 14}, {49, 4, 20}, {50, 4, 30}, {51, 4, 14},
                                   {52, 4, 40}, {53, 4, 30}, {54, 4, 30}, {55, 6, 30}, {57, 4, 20}};
// Type 0x0a: the charge (22), the spin (24), the jumping attack's second and
// third hits (28, 29), the combo (48 to 50), the single hit (53), the
// charge's second hit (55), the step attack's hits (57, 58), the lunge (59)
// and the jumping attack's first hit (62).
constexpr UnitHitSet kSets0a[] = {{22, 4, 36}, {24, 0, 20}, {28, 4, 20}, {29, 4, 20}, {48, 4, 20},
                                   {49, 4, 20}, {50, 0, 30}, {53, 4, 40}, {55, 2, 20}, {57, 4, 50},
                                   {58, 2, 30}, {59, 2, 40}, {62, 4, 20}};
// The charge's blow is a heavy one, as the ground dash's: attack row 10 (a
// saber hit of impact 70, past the guard strength 50, stopping both units
// for 10 updates), so that it can stop a guarding spin on its shield.
constexpr std::size_t kChargeSet = 0;
constexpr u8 kChargeAttackRow = 10;
static_assert(kSets0a[kChargeSet].list == 22);
constexpr std::size_t kRows = 0x600, kRowSize = 80;
// Type 0x0b: the combo (48 to 50), the step attack's hits (51 to 55), the
// charges (56 with the saber, 57 with the gun), the lunge (58) and the
// jumping hits (60, 61).
constexpr UnitHitSet kSets0b[] = {{48, 2, 20}, {49, 2, 20}, {50, 2, 20}, {51, 2, 16}, {52, 2, 16},
                                   {53, 2, 16}, {54, 2, 16}, {55, 2, 16}, {56, 0, 40}, {57, 0, 56},
                                   {58, 2, 24}, {60, 2, 16}, {61, 2, 16}};

}  // namespace

std::vector<u8> spacetype_hit_lists(std::vector<u8> b) {
    unittype_write_hit_sets(b, 0x00, kSets00, kFirstId, kReachRadius, kWideTable);
    unittype_write_hit_sets(b, 0x01, kSets01, kFirstId, kReachRadius, kWideTable);
    unittype_write_hit_sets(b, 0x02, kSets02, kFirstId, kReachRadius, kWideTable);
    unittype_write_hit_sets(b, 0x03, kSets03, kFirstId, kReachRadius, kWideTable);
    unittype_write_hit_sets(b, 0x04, kSets04, kFirstId, kReachRadius, kWideTable);
    unittype_write_hit_sets(b, 0x05, kSets05, kFirstId, kReachRadius, kWideTable);
    unittype_write_hit_sets(b, 0x07, kSets07, kFirstId, kReachRadius, kWideTable);
    unittype_write_hit_sets(b, 0x08, kSets07, kFirstId, kReachRadius, kWideTable);
    unittype_write_hit_sets(b, 0x09, kSets09, kFirstId, kReachRadius, kGroundWideTable);
    unittype_write_hit_sets(b, 0x0a, kSets0a, kFirstId, kReachRadius, kGroundWideTable);
    const std::size_t charge_row = 0x0a * kBlock + kRows + kRowSize * (kFirstId + kChargeSet);
    if (b.size() > charge_row + 3) b[charge_row + 3] = kChargeAttackRow;
    // The spinning hand part is a shield as well as a blow.
    unittype8_guard_shield(b, 0x09, 24);
    unittype8_guard_shield(b, 0x0a, 24);
    unittype_write_hit_sets(b, 0x0b, kSets0b, kFirstId, kReachRadius, kGroundWideTable);
    return b;
}
