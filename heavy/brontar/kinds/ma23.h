// Brontar kind 0x23: a low-flying Brontar that rams (a turn, then a straight
// lunge that climbs or dives to the target's height), fires a burst gun in
// pairs while the main-weapon button stays held and two sub shots at once.
// It has no space form.
#pragma once
#include "heavy/brontar/ma_attack.h"
#include "platform/types.h"

struct PlWork;

// The top of the body never rises above this height.
constexpr f32 kMa23Ceiling = 10.0f;

void Ma23_SetUp(PlWork* unit);
void Ma23_Init(PlWork* unit);
void Ma23_EffMoveBefore(PlWork* unit);
void Ma23_EffMoveAfter(PlWork* unit);
void Ma23_DamageInit(PlWork* unit);
void ma23_norm_atck(PlWork* unit);
void ma23_main_shot(PlWork* unit);
void ma23_sub_shot(PlWork* unit);

// The lunge's vertical speed that brings the unit from height 0 to `dy` as
// it covers `h` horizontally, starting at `speed` and changing by `accel` a
// frame; kept within +-2.0.
f32 ma23_lunge_rise(f32 h, f32 dy, f32 speed, f32 accel);

extern const MaAtckDat Ma23_Atck_Norm_Dat, Ma23_Atck_Mshl_Dat, Ma23_Atck_Sshl_Dat;
