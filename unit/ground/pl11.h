// Unit type 0x11: a heavy gun carrier without a hand weapon. The melee button
// fires its two guns in bursts of up to four pairs, the main weapon button a
// salvo of its two cannons, whose elevation the type sets itself; the shooting
// stance fires both from a standing pose, the cannons one barrel at a time.
// The sub weapon button does nothing. The body follows the floor's slope under
// four reference points.
//
// Type area (Pl11Area): byte 0 is 1 after every update on the ground, byte 1
// the barrel the stance cannon fires next.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_frame.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"

struct PlWork;

extern const PlAtckTable Pl11_Atck_Norm_Dat;
extern const PlAtckTable Pl11_Atck_Mshl_Dat;
extern const PlAtckTable Pl11_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl11_Mot_Tbl;

// Slot 0 the guns, slot 1 the cannons (each from the upper body or with the
// whole body), slot 2 nothing, slot 3 the stance's shots, lower slot 4 the
// stance itself.
void pl11U_atck_norm(PlWork* unit);
void pl11L_atck_norm(PlWork* unit);
void pl11U_atck_main(PlWork* unit);
void pl11L_atck_main(PlWork* unit);
void pl11U_atck_subw(PlWork* unit);
void pl11L_atck_subw(PlWork* unit);
void pl11U_nicely(PlWork* unit);
void pl11L_nicely(PlWork* unit);
void pl11U_gnicely_set(PlWork* unit);
void pl11L_gnicely_set(PlWork* unit);

// The chest's yaw and pitch toward the attack target, each limited to 0x2000;
// with `blend` (and an upper motion length) turned in over the upper motion.
// Also called by the space stance for type 0x11 units.
void Pl11ChestDir(PlWork* unit, s32 blend);

namespace pl11 {
// Aim zones: highest and lowest pitch, the yaws at the ends of the positive
// and negative sides and where the outer zones begin.
constexpr s32 pl11_shot_angle[6] = {0x2000, -0x2000, 0x2000, -0x2000, 0, 0};
// Chest yaw at the ends of the inner zones, of the positive outer zone (end,
// start) and of the negative outer zone (start, end); the last two unused.
constexpr s32 pl11_chest_max[8] = {0, 0, 0x2000, 0, 0, -0x2000, 0, 0};
// The cannon's axis in the turret's frame.
constexpr f32 pl11_cannon_vec[4] = {0.0f, 0.0f, 1.0f, 0.0f};
// The floor reference points of the slope fit, in the body's frame.
constexpr f32 pl11_point_tbl[4][4] = {
    {2.6f, 0.0f, 1.61f, 0.0f}, {-2.6f, 0.0f, 1.61f, 0.0f}, {2.6f, 0.0f, -3.46f, 0.0f}, {-2.6f, 0.0f, -3.46f, 0.0f}};
// The cannon's elevation limits and its largest step per update.
constexpr s32 kElevLow = -0x1000, kElevHigh = 0x4000, kElevStep = 0x400;
// The thruster flames of the set-up, in this order.
constexpr s32 kBoostIds[4] = {58, 59, 60, 61};
// The body's levelling factor on a kind-1 carrier.
constexpr f32 kLevelling = 0.9f;

// Turns `cannon_elev` toward the elevation a cannon shell of row 3 needs;
// with `limited` at most 0x400 and 1 while still turning (0 on the angle or
// at a limit); without it the whole step, and 1 unless a limit stopped it.
s32 cannon_dir_calc(PlWork* unit, s32 limited);
// The side of `target_dir`: 0 straight, 1 positive, 2 negative.
s32 nicely_set_dir(const PlWork* unit);
// The current elevation of an axis given as a world direction: arccos of its
// horizontal part against itself, signed by its height; an axis standing
// vertical (horizontal part below 1e-6) gives +-0x4000 by its height.
s32 axis_elevation(const f32* v);
}  // namespace pl11
