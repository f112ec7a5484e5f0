// Unit type 0x13: a ground mech with a blade, a shield and one of five main
// weapons chosen by its weapon kind: 0 a rifle, 1 a machine gun whose
// magazine is changed by hand, 2 a bazooka, 3 a cannon (also fired from the
// shooting stance), 4 a six-tube rocket launcher. The sub weapon is a
// rapid-fire gun of the upper body.
//
// Type area (Pl13Area): the sub weapon's motion memo, the stowed-gun signal
// `stow_state` and the magazine byte `mag_in_hand` (read by the stowed-gun
// and magazine parts), the rocket tube that fires next.
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_frame.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"

struct PlWork;

extern const PlAtckTable Pl13_Atck_Norm_Dat;
extern const PlAtckTable Pl13R_Atck_Mshl_Dat;
extern const PlAtckTable Pl13_Atck_Mshl_Dat;
extern const PlAtckTable Pl13B_Atck_Mshl_Dat;
extern const PlAtckTable Pl13C_Atck_Mshl_Dat;
extern const PlAtckTable Pl13L_Atck_Mshl_Dat;
extern const PlAtckTable Pl13_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl13R_Mot_Tbl;
extern const PlMotGroupTbl Pl13_Mot_Tbl;
extern const PlMotGroupTbl Pl13B_Mot_Tbl;
extern const PlMotGroupTbl Pl13C_Mot_Tbl;
extern const PlMotGroupTbl Pl13L_Mot_Tbl;

// Upper slot 1 the shots of the weapon kind, slot 2 the sub weapon; lower
// slot 0 the melee, 1 the whole-body shots, 3 the stance's cannon shot, 4 the
// held stance.
void pl13L_atck_norm(PlWork* unit);
void pl13U_atck_mshl(PlWork* unit);
void pl13L_atck_mshl(PlWork* unit);
void pl13U_atck_sshl(PlWork* unit);
void pl13L_nicely(PlWork* unit);
void pl13L_nicely_set(PlWork* unit);

namespace pl13 {

enum Kind : u8 { kRifle = 0, kMachine = 1, kBazooka = 2, kCannon = 3, kRocket = 4 };
constexpr u8 kStowMelee = 0x01, kStowDraw = 0x81;
constexpr s32 kMainMag = 0, kSubMag = 1;

// The reload's entries: the one started by an empty magazine, and the shot a
// reload flows into (entry 0 the upper-body shot, 1 the turning one).
extern const PlAtckEntry pl13_mshl00_spcl_dat[5];
extern const PlAtckEntry pl13_mshl00_turn_dat[5];

Pl13Area* area(PlWork* unit);
// 0 while the main block holds rounds; else the reload takes over the lower
// body (run again in the same update) and 1.
s32 pl13_mshl00_magazine(PlWork* unit);
// The gun comes to the hand at the draw frame: gun set, gun in hand, the
// stow signal cleared.
void draw_frame(PlWork* unit);
// The gun draw starts: blade unlit, the draw signal to the stowed-gun part.
void draw_start(PlWork* unit);

// The cannon's shell row, its elevation step per update and its limit.
constexpr s32 kCannonRow = 61, kCannonStep = 0x400, kCannonPitchMax = 0x2000;
// The cannon's barrel in the upper body's frame.
extern const f32 pl13_cannon_vec[4];
// Steps `chest_pitch` toward the elevation the cannon shell needs to reach
// the target: at most 0x400 per call, within +-0x2000; the new pitch.
s32 pl13_cannon_angle(PlWork* unit);

// The families by weapon kind: the machine gun and the reload
// (pl13_machine.cpp, pl13_data.cpp), the rifle and the bazooka
// (pl13_rifle.cpp), the cannon and its stance shot (pl13_cannon.cpp), the
// rocket launcher (pl13_rocket.cpp), the melee (pl13_melee.cpp) and the sub
// weapon (pl13_vulcan.cpp).
void atck_mshlU_00(PlWork* unit);
void atck_mshlL_00(PlWork* unit);
void atck_mshlU_01(PlWork* unit);
void atck_mshlL_01(PlWork* unit);
void atck_mshlU_02(PlWork* unit);
void atck_mshlL_02(PlWork* unit);
void atck_mshlU_03(PlWork* unit);
void atck_mshlL_03(PlWork* unit);
void atck_mshlL_04(PlWork* unit);
void atck_norm(PlWork* unit);
void spcl_machine(PlWork* unit);
void nicely(PlWork* unit);
void sshl(PlWork* unit);
// The sub weapon's motion follower: the upper body's firing poses 16 and 17
// over footwork entries 0 and 1 (ten frames ahead of the legs), else the
// legs' own motion.
void pl13_sshl_motck(PlWork* unit, Pl13Area* area);

}  // namespace pl13
