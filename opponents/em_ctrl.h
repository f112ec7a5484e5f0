// The CPU pilot's AI block, a part of every unit record (PlWork). It lives as
// long as the record and is reset by the AI set-up when the unit is set up.
#pragma once
#include <cstddef>

#include "platform/types.h"

struct ObjWork;

struct alignas(16) EmCtrlWork {
    s8 state;             // +0x00 AI state 0 to 13
    s8 sub_state;         // +0x01 step within the state
    s8 jump_step;         // +0x02 step of the jump and boost sequences
    s8 fire_step;         // +0x03 step of the fire sequence
    s16 detour_timer;     // +0x04 frames left of a forced lever detour
    s8 count;             // +0x06 frame count-down of the current step
    s8 jump_count;        // +0x07 count-down inside the jump sequences
    s16 wait_timer;       // +0x08 frames the wait state still holds
    s8 reflex_delay;      // +0x0a while above 0 the state machine does not run
    s8 reflex_delay2;     // +0x0b counted inside the fire and step sequences
    s16 at_ck0_timer;     // +0x0c count-down to the next near-attack check
    s16 follow_timer;     // +0x0e frames the follow state may still run
    f32 tp_radius;        // +0x10 distance of the tracking point from its centre
    s32 tp_angle;         // +0x14 angle of the tracking point around its centre
    f32 probe_dist;       // +0x18 distance ahead at which the jumps probe
    u8 _1c[4];
    f32 t_point[4];       // +0x20 tracking point (battleships: their waypoint)
    f32 base_point[4];    // +0x30 the unit's anchor: its position when its entry ends
    f32 escape_point[4];  // +0x40 retreat point
    f32 escape_save[4];   // +0x50 the first retreat point, before it was moved onto the border
    ObjWork* target;      // +0x60 the AI's target, null none
    s16 at_ck1_timer;     // +0x68 count-down to the next weapon-attack check
    u16 step_lever;       // +0x6a lever bits the step states press
    s16 eva_timer;        // +0x6c count-down to the next evasion check
    s8 level_offset;      // +0x6e added to every AI table level
    s8 steer_skip;        // +0x6f frames of skipped steering
    s8 lock_step;         // +0x70 step of the lock-on upkeep
    s8 tactic;            // +0x71 0 to 12
    s8 engaged;           // +0x72 1 once the target came within 60.0
    s8 retreat_state;     // +0x73 0 none, 1 armed, 2 to the border, 3 leaving, 4 gone
    s8 hold_at_ck0;       // +0x74 nonzero: at_ck0_timer forced to 100
    s8 hold_at_ck1;       // +0x75
    s8 hold_eva;          // +0x76
    s8 ai_type;           // +0x77 row of the per-type AI tables
    u8 climb_count;       // +0x78 space: frames of a forced climb
    u8 _79;
    s16 tp_timer;         // +0x7a count-down between tracking-point checks
    s16 retreat_count;    // +0x7c frames until an armed retreat starts
    s16 push_cool;        // +0x7e frames before the next push reaction
    u16 detour_lever;     // +0x80 lever bits held during a forced detour
    s16 armor_level;      // +0x82 Brontar AI: frames left of an evasion step
    s8 retreat_flags;     // +0x84 bit 0 retreat_count runs; bit 1 retreat at retreat_vital
    s8 retreat_kind;      // +0x85 which fraction of the full vital retreat_vital is
    s16 retreat_vital;    // +0x86 vital at or below which an armed retreat starts
    s8 event_flag;        // +0x88 mission event flag of the unit
    s8 armor_flag;        // +0x89 Brontar AI
    s8 armor_step;        // +0x8a
    s8 armor_count;       // +0x8b
    s16 armor_timer;      // +0x8c
    s16 lock_hold;        // +0x8e campaign count-down of the lock-on upkeep
};
static_assert(offsetof(EmCtrlWork, t_point) == 0x20);
static_assert(offsetof(EmCtrlWork, target) == 0x60);
static_assert(offsetof(EmCtrlWork, lock_hold) == 0x8e);
static_assert(sizeof(EmCtrlWork) == 0x90);
