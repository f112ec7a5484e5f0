// Type 0x06's whip (family 0x0e): one record made by the unit's set-up that
// lives as long as the unit, answering the whip request of the unit's type
// area (0 pull in, 1 out and waving, 2 and 3 swung to either side). Its 16
// joint angles ease toward one of four target poses and swap poses, which
// makes it wave; its mesh of 17 triangular rings and a tip is rebuilt every
// frame from the joint angles and the extension length and written into the
// unit's EX vertex list 2, which the unit's EX draw shows as three strips.
// While it is out, eight invisible segment records (row 1) carry its hit
// shapes along the even joints and renew the unit's attack serial.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

struct PlWork;

constexpr int kWhipJoints = 16;       // eased joints
constexpr int kWhipRings = 17;        // the joints and the tip
constexpr int kWhipSlots = 5;
constexpr int kWhipSegments = 8;
constexpr int kWhipVerIndices = 6 * kWhipRings + 1;   // 103
constexpr f32 kWhipMaxLength = 17.0f;

// The whip record's own fields.
struct alignas(16) Shl0eWork {
    f32 offset[4];               // the whip's root in the frame of the unit's node 9
    s16 joint_ang[kWhipJoints];  // direction of each joint in the whip's X-Y plane
    s16 joint_step[kWhipJoints]; // change of each joint angle per easing step
    f32 length;                  // extension, 0 to 17
    s8 steps_left;               // easing steps still to do
    s8 pattern;                  // target pose 0 to 3
};

// The whip steps.
enum : u8 { kWhipIdle, kWhipExtend, kWhipOut, kWhipPull };

// The mesh in the whip's frame by unit slot and ring: the three ring
// vertices and their normals.
extern f32 shl0e_pos_x0[kWhipSlots][kWhipRings], shl0e_pos_y0[kWhipSlots][kWhipRings],
    shl0e_pos_z0[kWhipSlots][kWhipRings];
extern f32 shl0e_pos_x1[kWhipSlots][kWhipRings], shl0e_pos_y1[kWhipSlots][kWhipRings],
    shl0e_pos_z1[kWhipSlots][kWhipRings];
extern f32 shl0e_pos_x2[kWhipSlots][kWhipRings], shl0e_pos_y2[kWhipSlots][kWhipRings],
    shl0e_pos_z2[kWhipSlots][kWhipRings];
extern f32 shl0e_hpos_x0[kWhipSlots][kWhipRings], shl0e_hpos_y0[kWhipSlots][kWhipRings],
    shl0e_hpos_z0[kWhipSlots][kWhipRings];
extern f32 shl0e_hpos_x1[kWhipSlots][kWhipRings], shl0e_hpos_y1[kWhipSlots][kWhipRings],
    shl0e_hpos_z1[kWhipSlots][kWhipRings];
extern f32 shl0e_hpos_x2[kWhipSlots][kWhipRings], shl0e_hpos_y2[kWhipSlots][kWhipRings],
    shl0e_hpos_z2[kWhipSlots][kWhipRings];

// The four target poses (a wave, its mirror, a bend and its mirror).
extern const s16 shl0e_ang_tbl0[kWhipJoints], shl0e_ang_tbl1[kWhipJoints], shl0e_ang_tbl2[kWhipJoints],
    shl0e_ang_tbl3[kWhipJoints];
extern const s16* const shl0e_ang_tbl[4];
// Qword indices into the unit's EX list 2 by ring (six per ring: ring 1
// twice, ring 2 twice, ring 0 twice) and the tip's last one; a vertex's
// position is at the index and its normal at the next qword.
extern const s32 shl0e_ver_tbl0[kWhipVerIndices];

// The whip of a unit; null when pool 1 is empty.
ObjWork* Shl0eSet(PlWork* unit);
// The eight segments of a whip (a segment is skipped when pool 1 is empty).
void shl0e_set1(ObjWork* whip);

void shl0e_move(ObjWork* w);
void shl0e_trans(ObjWork* w);
void shl0e_rate_ang_set(ObjWork* w, s32 pattern);
void shl0e_rate_move(ObjWork* w);
void shl0e_ver_move(ObjWork* w);
void shl0e_ver_set(ObjWork* w);
void shl0e_move1(ObjWork* w);
void shl0e_trans1(ObjWork* w);

// One trace line for a whip or segment record (false for other families).
bool whip_trace_line(const ObjWork* w);
