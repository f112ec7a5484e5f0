// Type 0x00's chained hammer: the hammer (family 0x15) hangs from the unit's
// hand, swings on a tilted circle, flies when thrown, lies down and is reeled
// in, answering the unit's hammer command byte (unit/pl00_private.h); its
// chain (family 0x14) is simulated between the hand and the hammer and drawn
// by the unit's EX draw as a camera-facing ribbon.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

struct PlWork;

// The chain record's own fields.
struct alignas(16) Shl14Work {
    f32 end[4];       // where the chain ends on the hammer
    f32 dist;         // from the root to the end point
    s8 links;         // links in use, 4 to 25
};

// The hammer record's own fields (velocity in `vec`, acceleration in
// `vec2[1]`, the start-of-frame position in `old_pos`, the off flag in
// `hit_off`, the hit result in `given_hit`, the sub-step in `step2`).
struct alignas(16) Shl15Work {
    f32 flight[4][4];  // space: the orientation in flight
    s32 swing_speed;   // change of the swing angle per frame (negative)
    f32 radius;        // extra distance from the hand in the swing, 0 to 12
    f32 chain_len;     // hand point to chain point, measured every frame
    f32 reel_speed, reel_accel;
    f32 lift, lift_step;
    s32 prev_ang_z;
    s32 swing_ang;     // kept to 16 bits
    s8 hit_stop;
    s8 landed;
};

// The hammer steps.
enum : u8 { kHammerHeld, kHammerSwing, kHammerWind, kHammerFly, kHammerDown, kHammerReel };

// The ribbon: the two edge points of chain vertex i per unit slot in the
// chain record's frame, the two edge offsets and the facing at the root.
extern f32 shl14_pos_x0[5][25], shl14_pos_y0[5][25], shl14_pos_z0[5][25];
extern f32 shl14_pos_x1[5][25], shl14_pos_y1[5][25], shl14_pos_z1[5][25];
extern f32 shl14_pf_x0[5], shl14_pf_y0[5], shl14_pf_z0[5];
extern f32 shl14_pf_x1[5], shl14_pf_y1[5], shl14_pf_z1[5];
extern f32 shl14_hpf_x[5], shl14_hpf_y[5], shl14_hpf_z[5];

// The chain of a unit's hammer; null when pool 1 is empty.
ObjWork* Shl14Set(PlWork* unit);
// The hammer and its chain (variant 0 plain, 1 with four thruster flames);
// null unless two pool-1 records are free.
ObjWork* Shl15Set(PlWork* unit, s32 variant);
// The hammer's landing dust (effect 0x35).
void HammerLandSet(ObjWork* shell);

void shl14_move(ObjWork* w);
void shl14_trans(ObjWork* w);
void shl15_move(ObjWork* w);
void shl15_trans(ObjWork* w);
// One trace line for a chain or hammer record (false for other families).
bool hammer_trace_line(const ObjWork* w);
