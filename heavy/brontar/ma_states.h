// The Brontar driver and its parts: the phases and move steps, the action
// setters, the parameters, entrance and auto-pilot, the transition checks,
// the water check and the common lower-body states.
#pragma once
#include "platform/types.h"

struct PlWork;

// ---- driver ----
void BrontarMainGround(PlWork* unit);
void Ma_Init_Ground(PlWork* unit);
void ma_move(PlWork* unit);
void ma_die(PlWork* unit);
void ma_erase(PlWork* unit);
void mamv_init(PlWork* unit);
void mamv_appear(PlWork* unit);
void mamv_wait(PlWork* unit);
void mamv_move(PlWork* unit);
void mamv_clear(PlWork* unit);
void ma_move_sub(PlWork* unit);
void ma_ck_counter(PlWork* unit);
// The check of the two campaign space missions (faction 0's 62, faction 1's
// 73) where a type-0 unit that is not the campaign partner waits for the enemy's Brontar of
// kind 0x20: it notes the Brontar's presence in its event_flag and answers 1
// once no such Brontar lives any more; 0 before, and for every other unit or
// mission.
s32 pl00_quibra_ck(PlWork* unit);

// ---- setters ----
s32 MaActSetU(PlWork* unit, s32 id);
s32 MaActSetL(PlWork* unit, s32 id);
void MaSetNormal(PlWork* unit, s32 blend);
void MaSetNormalU(PlWork* unit, s32 blend);
void MaSetNormalL(PlWork* unit, s32 blend);
void MaSetFallL(PlWork* unit, s32 blend);

// The kind's motion pack (no damage pack), checked before anything plays from
// it (a pack that fails the check stops the program with the reason), and its
// sound-pack number.
void ma_motion_pack_set(PlWork* unit);

// ---- parameters, entrance, auto-pilot ----
// The armour, heights, vitality, weapons and sight of the kind (the campaign's
// vitality and weapon rows with `campaign_rows`), and its movement values
// (the campaign's boost rows with `campaign_rows`).
void ma_combat_param(PlWork* unit, bool campaign_rows);
void ma_move_param(PlWork* unit, bool campaign_rows);
// The battle's: the combat values with the cull sphere and the lock ranges;
// the movement values.
void ma_parmset(PlWork* unit);
void ma_parmset1(PlWork* unit);
void ma_appear_init(PlWork* unit);
void ma_appear_sub(PlWork* unit);
void ma_app_sub0(PlWork* unit);
s32 ma_app_range_ck(const PlWork* unit);
s32 ma_auto_p_range_ck(const PlWork* unit);
s32 ma_up_check(PlWork* unit, f32 distance, f32 height);
void ma_auto_sub(PlWork* unit);

// ---- checks ----
void CheckGroundMArmor(PlWork* unit);
s32 Ckma_Ashimoto(PlWork* unit);
s32 Ckma_TouchDown(PlWork* unit);
// A Brontar's landing values and sound (none for kind 0x21): down, standing
// movement, the jump bit and the thrusters off.
void MaLandParaSet(PlWork* unit);
s32 Ckma_ToStep(PlWork* unit);
void ma_check_aqua(PlWork* unit);

// ---- the jumps' thrust rule, shared with kind 0x26's own jump states ----
namespace brontar {
// The start-of-life reset both drivers make after the parameters and the entrance.
void life_reset(PlWork* unit);
// The shared end of the ground and space counters (the auto-pilot starts
// `margin` outside the free area; a CPU pilot only while its retreat state
// is below `retreat_below`).
void counter_tail(PlWork* unit, f32 dt, f32 margin, s8 retreat_below, bool space);
// The positions, angles, motion clocks and leans of the update before.
void keep_previous(PlWork* unit);
// The horizontal distance covered in the last update.
f32 jump_covered(const PlWork* unit);
// One update of thrust at angle a (`dist`: the covered distance to use), the
// air move and the speed limits; `turn_between` turns toward the lever first.
void jump_thrust(PlWork* unit, s32 a, f32 dist, bool turn_between);
// The steering of a boosted jump: on entry the launch along the lever's
// octant (`turn_frames`(octant + 1) the frames of its turn; `*dist` becomes the
// launch speed), then the turn toward it, then the lever's own steering.
// Returns the thrust angle.
s32 jump_steer(PlWork* unit, f32* dist, f32 (*turn_frames)(s32 dir));
}  // namespace brontar

// ---- lower-body states ----
#define KX_MA_OWN_STATES(X)                                                                                   \
    X(manm_footwork) X(manm_turn) X(manm_fly) X(manm_fly_end) X(manm_fly_boost) X(manm_hover_bgn) X(manm_hover) \
    X(manm_hover_end) X(manm_jump_bgn) X(manm_jump_boost) X(manm_jump_reboost) X(manm_jump_fall) X(manm_fall)  \
    X(manm_jump_end) X(manm_jump_float) X(manm_air_dash_bgn) X(manm_air_dash) X(manm_air_dash_end)             \
    X(manm_run2_bgn) X(manm_run2) X(manm_run2_end) X(manm_step_bgn) X(manm_step) X(manm_step_end)              \
    X(manm_step2_bgn) X(manm_step2) X(manm_step2_end) X(manm_sht_g_bgn) X(manm_sht_g_end) X(madmg_damage)     \
    X(madie_die)
#define KX_MA_DECLARE(name) void name(PlWork* unit);
KX_MA_OWN_STATES(KX_MA_DECLARE)
#undef KX_MA_DECLARE
