// The Brontar AI: writes the pad word of a CPU Brontar once per frame (kinds
// 0x21 and 0x29 are piloted by the mech CPU pilot). Every other kind waits for
// an enemy, follows a tracking point near it inside its height band, attacks
// when its attack timer runs out and steps aside from attacks coming at it.
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;

extern const s8 Ma20CkTypeTbl[8][16];
extern const s8 Ma22CkTypeTbl[8][16];
extern const s8 Ma26CkTypeTbl[8][16];
extern const s8 Ma27CkTypeTbl[8][16];
extern const s8 Ma28CkTypeTbl[8][16];
extern const s8 Ma2ACkTypeTbl[8][16];
extern const f32 em_ma_escape_point_tbl[8][4];

void EmMaMove(PlWork* unit);
void em_ma_escape_sub(PlWork* unit);
void ma20_sub(PlWork* unit);
void ma21_sub(PlWork* unit);
void ma22_sub(PlWork* unit);
void ma23_sub(PlWork* unit);
void ma24_sub(PlWork* unit);
void ma25_sub(PlWork* unit);
void ma26_sub(PlWork* unit);
void ma27_sub(PlWork* unit);
void ma28_sub(PlWork* unit);
void ma29_sub(PlWork* unit);
void ma2a_sub(PlWork* unit);
void ma_wait(PlWork* unit, s8 factor, f32 scale);
void ma_wait2(PlWork* unit, s8 factor, f32 scale);
void ma_follow_sub(PlWork* unit);
// Moves a point inside the rectangle to the rectangle's nearest side.
void em_tar_p_ck_sub(f32* point, f32 x0, f32 x1, f32 z0, f32 z1);
// The row of a kind's attack table for the unit's level offset.
s32 ma_ck_row(const PlWork* unit);

// The Brontar AI in space: the same states with their own routines (the space
// copies keep the ground names inside this namespace).
void EmMaMoveSpace(PlWork* unit);
namespace em_space {
void ma20_sub(PlWork* unit);
void ma21_sub(PlWork* unit);
void ma22_sub(PlWork* unit);
void ma23_sub(PlWork* unit);
void ma24_sub(PlWork* unit);
void ma25_sub(PlWork* unit);
void ma26_sub(PlWork* unit);
void ma27_sub(PlWork* unit);
void ma28_sub(PlWork* unit);
void ma29_sub(PlWork* unit);
void ma2a_sub(PlWork* unit);
void ma_wait(PlWork* unit, s8 factor, f32 scale);
void ma_wait2(PlWork* unit, s8 factor, f32 scale);
void ma_follow_sub(PlWork* unit);
void ma_t_pt_set_sub(PlWork* unit, ObjWork* target);
// 1 while a detour lever is held.
s32 ma_up_check(PlWork* unit, f32 near, f32 far);
}  // namespace em_space
