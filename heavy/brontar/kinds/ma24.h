// Brontar kind 0x24: a close attack of up to two strikes (the second when the
// melee request comes inside a window of the first strike), missile pairs
// while the sub-weapon button stays held, and one aimed shot once the body
// faces the aim point; on the ground and in space. The routine names are
// swapped against the buttons: the main weapon starts `ma24_sub_shot`, the
// sub weapon `ma24_main_shot`.
#pragma once
#include "heavy/brontar/ma_attack.h"
#include "platform/types.h"

struct PlWork;

// The kind's bytes of the unit's type area.
struct Ma24Scratch {
    s8 combo_req;   // frames the follow-up melee request was seen inside the window
};
Ma24Scratch* ma24_scratch(PlWork* unit);

void Ma24_SetUp(PlWork* unit);
void Ma24_Init(PlWork* unit);
void Ma24_EffMoveBefore(PlWork* unit);
void Ma24_EffMoveAfter(PlWork* unit);
void Ma24_DamageInit(PlWork* unit);
void ma24_norm_atck(PlWork* unit);
void ma24_main_shot(PlWork* unit);
void ma24_sub_shot(PlWork* unit);
void sma24_norm_atck(PlWork* unit);
void sma24_sub_shot(PlWork* unit);

extern const MaAtckDat Ma24_Atck_Norm_Dat, Ma24_Atck_Mshl_Dat, Ma24_Atck_Sshl_Dat;
extern const MaAtckDat SpMa24_Atck_Norm_Dat, SpMa24_Atck_Mshl_Dat, SpMa24_Atck_Sshl_Dat;
