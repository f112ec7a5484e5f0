// Brontar kind 0x22's detachable weapon parts (family 0x12; on space stages
// `Shl20Set`, same family): four records made by the Brontar's set-up. A
// part rides on its bone and fires with the main weapon (mode 1), stays where
// it is in the world aiming and firing with the sub weapon (mode 2), and
// flies back and docks when recalled or hit (mode 3). Each lives on 100
// points of vital; a destroyed part bursts and stays lost.
//
// The Brontar commands the parts through its type area (`Ma22Parts`): per
// part a state byte (0xff none, 1 living) and a command byte (mode << 4 |
// fire flag).
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

struct PlWork;

constexpr u8 kPartFamily = 0x12;
constexpr int kParts = 4;

// The kind's bytes of the Brontar's type area that the parts read and write.
struct Ma22Parts {
    u8 state[kParts];
    u8 command[kParts];
};
Ma22Parts* ma22_parts(PlWork* brontar);

struct alignas(16) PartWork {
    f32 orient[4][4];   // the part's orientation (local Z the muzzle)
    f32 dir[4];         // travel direction of the straight return
    f32 offset[4];      // added by matrix kind 2; only ever cleared
    s32 ang_x, ang_y;   // aiming turns
    s32 yaw_offset;     // the Brontar's yaw when the part deployed
    f32 step_timer;
    u8 mode, fire, prev_mode, prev_fire;
    s8 matrix_kind;
    s16 homing_frames;  // frames of the homing return stage
};
inline PartWork* part_of(ObjWork* w) { return family_of<PartWork>(w); }
inline const PartWork* part_of(const ObjWork* w) { return family_of<PartWork>(w); }

extern const s32 shl12_mat_type[kParts];
extern const f32 shl12_ofs[kParts][4];
extern const s32 shl12_shl_no[kParts];
struct PartBand {
    f32 dist, speed;
};
extern const PartBand shl12_area[8];
extern const f32 shl12_die_vec[4][4];

// The homing return stage hands over to the docking stage after this many
// frames even when the part has not come within 4.0 of its attachment point
// (at 2.7 a frame and a turn of 0x800 it can circle the point for ever).
constexpr s16 kPartHomingBound = 240;

ObjWork* Shl12Set(PlWork* brontar, s32 part);
ObjWork* Shl20Set(PlWork* brontar, s32 part);
void shl12_move(ObjWork* w);
void shl12_trans(ObjWork* w);
void shl20_move(ObjWork* w);
void shl20_trans(ObjWork* w);

bool part_trace_line(const ObjWork* w);
