// Brontar kind 0x2a: a gunboat floating on water that fires a missile pair in
// one update or a burst of four bullets from two alternating guns, both from
// the upper body.
#pragma once
#include "heavy/brontar/ma_attack.h"
#include "platform/types.h"

struct PlWork;

void Ma2a_SetUp(PlWork* unit);
void Ma2a_Init(PlWork* unit);
void Ma2a_EffMoveBefore(PlWork* unit);
void Ma2a_EffMoveAfter(PlWork* unit);
void Ma2a_DamageInit(PlWork* unit);
void ma2a_atck_norm(PlWork* unit);
void ma2a_atck_mshl(PlWork* unit);

extern const MaAtckDat Ma2a_Atck_Norm_Dat, Ma2a_Atck_Mshl_Dat, Ma2a_Atck_Sshl_Dat;
extern const MaAtckDat SpMa2a_Atck_Norm_Dat, SpMa2a_Atck_Mshl_Dat, SpMa2a_Atck_Sshl_Dat;
