// The lock-on marker: one set object per mech and Brontar (RockOnSet, from the
// unit's set-up), with its name tag (HUD element type 11).
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

struct PlWork;

// The marker's own bytes (the record's family area).
struct RockOnWork {
    f32 screen[4];           // the sight's place this update (x, y: mark_pos, read by the tag)
    f32 screen_prev[4];      // the sight's last free place (no target held)
    f32 drawn[3][4];         // split screen: the last drawn place of each element
    const f32* lock_point_ref;
    f32 elem_screen[3][4];   // sight, lock circle, lock mark
    f32 elem_scale[3][4];
    ObjWork* target;         // what the sight chases this update: lock_target, else cand_target
    f32 circle_speed;
    f32 circle_speed_air;
    u8 elem_on[3];
    u8 elem_state[3];        // colour row: 0 normal, 1 locked, 2 new target
    u8 site_state;           // 0 no target, 1 same target, 2 new target
    u8 site_target;          // a target exists this update
    u8 circle_started;
    u8 lock_announced;
    s8 ease_count;
    u8 circle_locked;
};
inline RockOnWork* rock_on_work(ObjWork* m) { return family_of<RockOnWork>(m); }

ObjWork* RockOnSet(PlWork* unit);

extern const f32 col_tbl_sight[3][4];
extern const f32 col_tbl_circle[2][4];
extern const f32 col_tbl_mark[3][4];
