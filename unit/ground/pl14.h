// Unit type 0x14: a ground mech with a hand gun of two kinds (weapon kind 0 a
// recharging rifle, kind 1 a machine gun with a magazine reloaded by hand)
// and a blade that takes the gun's place in the right hand: every melee
// family puts the gun away first, every shot family draws it again. The sub
// weapon is a short pose that brings the head back to the front. The stowed
// gun and the two magazine parts follow `stow_state` and `mag_in_hand` in the
// type area (Pl14Area).
#pragma once
#include "platform/types.h"
#include "unit/ground/pl_frame.h"
#include "unit/ground/pl_type.h"
#include "unit/pl_attack.h"
#include "unit/pl_motion.h"

struct PlWork;
struct ObjWork;

extern const PlAtckTable Pl14_Atck_Norm_Dat;
extern const PlAtckTable Pl14_Atck_Mshl_Dat;    // machine gun
extern const PlAtckTable Pl14R_Atck_Mshl_Dat;   // rifle
extern const PlAtckTable Pl14_Atck_Sshl_Dat;
extern const PlMotGroupTbl Pl14_Mot_Tbl;        // machine gun
extern const PlMotGroupTbl Pl14R_Mot_Tbl;       // rifle
// The reload's own entry (five equal rows) and the shots it flows into (row 0
// the upper-body burst, rows 1 to 4 the turning burst).
extern const PlAtckEntry pl14_mshl00_spcl_dat[5];
extern const PlAtckEntry pl14_mshl00_turn_dat[5];

// Lower slot 0 the melee, slots 1 the main weapon on both halves (by weapon
// kind, then the action byte), lower slot 2 the sub action (by the phase
// byte), lower slots 6 and 7 the common turns.
void pl14L_atck_norm(PlWork* unit);
void pl14U_atck_mshl(PlWork* unit);
void pl14L_atck_mshl(PlWork* unit);
void pl14L_atck_sshl(PlWork* unit);

namespace pl14 {

inline Pl14Area* area(PlWork* unit) { return type_area_of<Pl14Area>(unit); }

// `stow_state` values the stowed-gun part reads.
constexpr s8 kStowNone = 0, kStowAway = 1, kStowDraw = s8(0x81);

// The set-up's thruster flames, shield-part kind and blade kind.
constexpr s32 kFlames[2] = {139, 140};
constexpr s32 kShieldKind = 6, kBladeKind = 15;

// The shot families' constants: what a type running these families gives as
// data (the bullet and rifle rows, the hand-back blends after a draw without
// a target, the reload's air turn).
struct GunConsts {
    s32 bullet_row;         // Shl02Set row of every machine-gun bullet
    s32 rifle_row;          // Shl01Set row of every rifle shot
    s32 upper_draw_end;     // norm_machine: the draw ended without a target
    s32 turn_draw_end;      // turn_machine: the same
    bool draw_then_aim;     // norm_machine: after a draw the aim motion, not the ready one
    bool reload_air_turn;   // the reload's draw turns with the air turn
    const PlAtckEntry* spcl_dat;
    const PlAtckEntry* turn_dat;
};
extern const GunConsts kGun;

// Bullet muzzle row, shake and light of the machine gun; the rifle's.
constexpr s32 kBulletMuzzle = 96, kBulletVib = 12, kBulletLight = 2;
constexpr s32 kRifleMuzzle = 97, kRifleLight = 1;
constexpr s32 kSubMotion = 16, kReloadMotion = 8;

// The magazine check of the ground shots: 0 with rounds in the magazine;
// else the reload starts (the lower half runs again in this update) and 1.
s32 pl14_mshl00_magazine(PlWork* unit);

// The lower and upper families of the shots (pl14_shot.cpp).
void atck_mshlU_00(PlWork* unit);
void atck_mshlL_00(PlWork* unit);
void atck_mshlU_01(PlWork* unit);
void atck_mshlL_01(PlWork* unit);
void sshl_init(PlWork* unit);
void sshl_main(PlWork* unit);

}  // namespace pl14
