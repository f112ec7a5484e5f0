// Brontar kind 0x25: a body charge, a missile volley in pairs from eight
// tubes, and a heavy beam from a cannon it deploys for the shot; on the
// ground and in space.
#pragma once
#include "heavy/brontar/ma_attack.h"
#include "platform/types.h"

struct PlWork;

// Part bits of the cannon: stowed (parts 21 and 22) and deployed (23 and 24).
constexpr u32 kMa25Stowed = 0x00600000, kMa25Deployed = 0x01800000;

void ma25_cannon_stow(PlWork* unit);
void ma25_cannon_deploy(PlWork* unit);

void Ma25_SetUp(PlWork* unit);
void Ma25_Init(PlWork* unit);
void Ma25_EffMoveBefore(PlWork* unit);
void Ma25_EffMoveAfter(PlWork* unit);
void Ma25_DamageInit(PlWork* unit);
void ma25_norm_atck(PlWork* unit);
void ma25_main_shot(PlWork* unit);
void ma25_sub_shot(PlWork* unit);
void sma25_norm_atck(PlWork* unit);
void sma25_sub_shot(PlWork* unit);

extern const MaAtckDat Ma25_Atck_Norm_Dat, Ma25_Atck_Mshl_Dat, Ma25_Atck_Sshl_Dat;
extern const MaAtckDat SpMa25_Atck_Norm_Dat, SpMa25_Atck_Mshl_Dat, SpMa25_Atck_Sshl_Dat;
