// The CPU pilot of the space battle: the ground pilot's block, states and
// setters, with its own routines where space has no floor and no fixed lever
// reference (levers and tracking points in the frame of the unit's camera,
// the battle area a sphere round the space centre, the retreat a flight away
// from it). The twins keep the ground names inside `em_space`.
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;

// Called by the space unit driver and by EmMaMoveSpace for a unit the AI drives.
void EmMoveSpace(PlWork* unit);

namespace em_space {
void em_wait(PlWork* unit);
void em_follow(PlWork* unit);
void em_follow_at(PlWork* unit);
void em_fight_at(PlWork* unit);
void em_main_wp_at(PlWork* unit);
void em_sub_wp_at(PlWork* unit);
void em_step(PlWork* unit);
void em_step_s(PlWork* unit);
void em_step_j(PlWork* unit);
void em_step_at(PlWork* unit);
void em_s_time_at(PlWork* unit);
void em_damage(PlWork* unit);
void em_push_hit(PlWork* unit);
void em_follow_set(PlWork* unit);

void em_tar_sub(PlWork* unit);
void em_tar_lev_sub(PlWork* unit);
void em_attack_ck(PlWork* unit);
void em_at_ck_sub(PlWork* unit);
s32 em_at_friend_ck(PlWork* unit);
s32 em_at_wall_ck(PlWork* unit, ObjWork* other);
s32 em_step_ck(PlWork* unit);
s32 em_step_ck_j(PlWork* unit);
s32 em_jump_check(PlWork* unit, f32 d, f32 c);
void em_tuijuu_sub(PlWork* unit);
void em_t_point_set(PlWork* unit, ObjWork* target);
void em_t_pt_set_sub(PlWork* unit, ObjWork* target);
void t_pt_range_check(PlWork* unit);
// The campaign retreat of a space Brontar.
void em_ma_escape_sub(PlWork* unit);

// The camera angle (16-bit, 0 ahead) of a world point: the point in the
// frame of the unit's camera, normalised, atan2(x, z).
s32 cam_angle(const PlWork* unit, const f32* point);
// The four lever tests on a camera angle.
u16 lever_of(s32 r);
}  // namespace em_space
