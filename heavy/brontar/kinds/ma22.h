// Brontar kind 0x22: a carrier that fights only through four gun pods on its
// body (the pod shells of weapons/shells/parts.h, spawned once per record).
// Its attack states write orders into its scratch block: the close attack
// swings the pod of the lever out as a turret (or, pressed again, sends it
// home), the main weapon has every idle pod fire a volley from its mount, the
// sub weapon every turret pod. The same states serve the ground and space.
#pragma once
#include "heavy/brontar/ma_attack.h"
#include "platform/types.h"
#include "weapons/shells/parts.h"

struct PlWork;

// The scratch block is the pods' `Ma22Parts`: `pod_state` is its `state`
// (0xff none, 1 mounted and working), `pod_order` its `command`.
constexpr u8 kPodNone = 0xff, kPodWorking = 1;
constexpr u8 kPodIdle = 0x00, kPodVolley = 0x10, kPodTurret = 0x20, kPodTurretFire = 0x21, kPodReturn = 0x30;

// The pod the close attack picks from the lever bits of the held pad word:
// left 2, else right 3, else up 0, otherwise 1.
s32 ma22_pod_of_lever(u16 held);

void Ma22_SetUp(PlWork* unit);
void Ma22_Init(PlWork* unit);
void Ma22_EffMoveBefore(PlWork* unit);
void Ma22_EffMoveAfter(PlWork* unit);
void Ma22_DamageInit(PlWork* unit);
void ma22_atck_norm(PlWork* unit);
void ma22_atck_mshl(PlWork* unit);
void ma22_atck_sshl(PlWork* unit);

extern const MaAtckDat Ma22_Atck_Norm_Dat, Ma22_Atck_Mshl_Dat, Ma22_Atck_Sshl_Dat;
extern const MaAtckDat SpMa22_Atck_Norm_Dat, SpMa22_Atck_Mshl_Dat, SpMa22_Atck_Sshl_Dat;
