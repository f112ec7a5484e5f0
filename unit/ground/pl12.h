// Unit type 0x12: a hovering mech with a gun in its mouth (melee command),
// five-beam volleys from one of its two hands (main weapon) and the launch of
// a hand as a remote weapon (sub weapon). The hands are objects of their own,
// made once per battle; the type area's hand record (Pl12Area) tells which
// hands are at home and carries each hand's launch byte.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_frame.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"

struct PlWork;

extern const PlAtckTable Pl12_Atck_Norm_Dat;
extern const PlAtckTable Pl12_Atck_Mshl_Dat;
extern const PlAtckTable Pl12_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl12_Mot_Tbl;

// Upper slots 0 to 2 the mouth gun, the beams and the hand launch; lower
// slots 0 and 1 the whole-body mouth gun and beams, 6 and 7 the common turns.
void pl12U_atck_norm(PlWork* unit);
void pl12L_atck_norm(PlWork* unit);
void pl12U_atck_mshl(PlWork* unit);
void pl12L_atck_mshl(PlWork* unit);
void pl12U_atck_sshl(PlWork* unit);

namespace pl12 {
// The head's limits {yaw max, yaw min, pitch max, pitch min}: row 0 the
// mouth shots, row 1 the boost mouth shot.
extern const s32 pl12_head_angle[2][4];
// The thruster flames of the set-up.
constexpr s32 kFirstFlame = 62, kLastFlame = 68;
// The hand models drawn on the body while hand 0 or hand 1 is at home.
constexpr u32 kHandParts[2] = {0x100040u, 0x400400u};
// A hand's launch byte: fly, and the route in the low bits.
constexpr u8 kLaunchFly = 0x10, kRouteMask = 0x0f;
enum Route : u8 { kFront = 0, kLeft = 1, kBack = 2, kRight = 3 };
// The mouth gun: the aim count, the after-shot count and the empty one.
constexpr f32 kMouthAim = 10.0f, kMouthAfter = 40.0f, kMouthEmpty = 20.0f;
constexpr s32 kMouthFlash = 93, kMouthShell = 30, kMouthVoice = 1, kMouthSound = 12, kMouthLight = 0;
// A volley: five beams of the main weapon, hand h's rows from these bases.
constexpr s32 kVolley = 5, kBeamFlash = 81, kBeamShell = 18;
// Group 3 shot motions, entry = base + hand.
enum ShotMot : s32 {
    kVolleyFirst = 0, kVolleyAim = 2, kVolleyAfter = 4,
    kBoostFirst = 6, kBoostAim = 8, kBoostAfter = 10,
    kLaunch = 12, kBoostLaunch = 14,
};

// The hand a beam volley or a launch uses (0 or 1), -1 with neither at home:
// the hand on the target's side, the other one across when it is away.
s32 pl12_shot_hand(PlWork* unit, Pl12Area* area);
// The chest and head turned toward the target, `t` of `span` frames still
// to go; `row` of pl12_head_angle.
void pl12_chest_dir(PlWork* unit, f32 t, f32 span);
void pl12_head_dir(PlWork* unit, f32 t, f32 span, s32 row);
// A step motion swapped for its pair (12 and 14, 13 and 15).
void pl12_mot_set(PlWork* unit, f32 blend);
}  // namespace pl12
