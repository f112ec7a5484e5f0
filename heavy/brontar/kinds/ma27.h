// Brontar kind 0x27: a four-sided Brontar with a cannon pair on each corner,
// a beam turret on each side and one electric net. Its three attacks run in
// the upper body: each turns the whole body so that the face (beams) or the
// corner (cannons) nearest the aim point looks at it, aims for 30 frames of
// lower-motion time and fires once. The net is launched in one update and
// lives on its own (weapons/shells/net.h).
#pragma once
#include "heavy/brontar/ma_attack.h"
#include "platform/types.h"

struct PlWork;

// The kind's scratch block (the unit's type area): the cannon pair
// elevations by corner, the beam turret pitches, and the net's state word
// (0 no net out, 1 launched, 2 spread, 4 used up), which the net clears when
// it ends.
struct Ma27Scratch {
    s32 cannon_elev[4];
    s32 beam_pitch[4];
    s32 remote_out;
};
Ma27Scratch* ma27_scratch(PlWork* unit);

constexpr s32 kMa27BodyNode = 1;
constexpr s32 kMa27TurretNode = 6;   // nodes 6 to 9: beam turret yaw joints
constexpr s32 kMa27MuzzleNode = 23;  // nodes 23 to 26: beam muzzles
// Every beam turret's pitch is held in this range on every step.
constexpr s32 kMa27PitchLo = -0x3000, kMa27PitchHi = 0x1000;
constexpr s32 kMa27ElevLo = -0x1000, kMa27ElevHi = 0x3000;

// The aiming routines: the body turn that brings the aim point to a corner
// (mode 1) or a side (mode 0), returning the face index 0 to 3; the
// elevation of corner r's cannon pair; the yaw and pitch of beam turret i.
s32 ma27_move_dir_y(PlWork* unit, s32 mode);
void ma27_cannon_angle(PlWork* unit, s32 corner);
void ma27_beam_angleY(PlWork* unit, s32 turret);
void ma27_beam_angleZ(PlWork* unit, s32 turret);

void Ma27_SetUp(PlWork* unit);
void Ma27_Init(PlWork* unit);
void Ma27_EffMoveBefore(PlWork* unit);
void Ma27_EffMoveAfter(PlWork* unit);
void Ma27_DamageInit(PlWork* unit);
void ma27_atck_norm(PlWork* unit);
void ma27_atck_mshl(PlWork* unit);
void ma27_atck_sshl(PlWork* unit);

extern const MaAtckDat Ma27_Atck_Norm_Dat, Ma27_Atck_Mshl_Dat, Ma27_Atck_Sshl_Dat;
