// The remote weapons that live as long as their carrier: the remote pods of
// unit type 0x12 (family 0x10, space twin `Shl21Set`) and the orbiting pods
// of Brontar kind 0x20 (family 0x11, space twin `Shl1fSet`, family 0x1f).
// Each is a shell record made once by its carrier's set-up (or launch code)
// and kept: the carrier commands it only through bytes of its type area, and
// the pod answers or clears them; it never calls its carrier's code.
//
// Both kinds fly routes of waypoints placed around the target. A route row
// gives a direction code (bits 4 to 15 a yaw offset, bits 0 to 3 an
// elevation, both in sixteenths of a turn) and a distance from the aim point.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

struct PlWork;

// ---- shared route rows and speed bands -------------------------------------------------------
struct PodRouteRow {
    s16 end;      // -1 on the last row of a route
    u16 code;     // yaw offset << 4 | elevation
    f32 dist;
    f32 unused0, unused1;
};
struct PodBand {
    f32 dist, speed;
};

// ---- remote pods (family 0x10) ---------------------------------------------------------------
constexpr u8 kRemotePodFamily = 0x10;
// Steps of the out phase.
enum : u8 {
    kPodLaunch, kPodToWait, kPodWait, kPodBreak, kPodRoute, kPodHover, kPodAim, kPodFired, kPodTurnAway,
    kPodReturn, kPodDock
};
// The return leg (step 9) ends in the docking step after this many frames
// even when the pod has not come within reach of the hand: at the slowest
// band speed and its widest turn a pod can circle the hand point forever.
constexpr s16 kPodReturnBound = 240;

struct alignas(16) RemotePodWork {
    f32 orient[4][4];    // the pod's rotation; its local -Y axis is the nose
    f32 dir[4];          // travel direction (unit vector)
    f32 aim[4];          // the point the nose turns toward
    f32 goal[4];         // waypoint, waiting point or hand point
    f32 step_timer;      // frames of the current step
    s32 turn_limit;      // the last turn limit of the route step (trace)
    const PodRouteRow* route;
    s16 return_frames;   // frames spent in the return leg
};
inline RemotePodWork* remote_pod_of(ObjWork* w) { return family_of<RemotePodWork>(w); }
inline const RemotePodWork* remote_pod_of(const ObjWork* w) { return family_of<RemotePodWork>(w); }

extern const s32 shl10_arm_type[2], shl10_hand_type[2];
extern const f32 shl10_vec[4], shl10_trn[4];
extern const f32 shl10_ofs[2][4];
extern const PodBand shl10_area[8];
extern const PodRouteRow shl10_rootF0[3], shl10_rootF1[3], shl10_rootL0[3], shl10_rootL1[3], shl10_rootB0[3],
    shl10_rootB1[3], shl10_rootR0[3], shl10_rootR1[3];
extern const PodRouteRow* const shl10_root[2][4];
extern const PodRouteRow shl10_rootE0[1], shl10_rootE1[1];
extern const PodRouteRow* const shl10_rootE[2];
extern const f32 shl10_die_vec[4][4];

// The pod `pod` (0 or 1) of a type-0x12 unit; on a space stage the space
// pod. Null when pool 1 is empty or the index is not 0 or 1.
ObjWork* Shl10Set(PlWork* unit, s32 pod);
ObjWork* Shl21Set(PlWork* unit, s32 pod);

void shl10_move(ObjWork* w);
void shl10_trans(ObjWork* w);
void shl21_move(ObjWork* w);
void shl21_trans(ObjWork* w);
// The rules, for the pod's frame (ground forms).
s32 shl10_rotateV(ObjWork* w, f32 (*orient)[4], const f32* point, s32 max_step);
void shl10_move_speed(ObjWork* w, const f32* point);
s32 shl10_max_angle(ObjWork* w, const f32* point);
void shl10_trans_pos(ObjWork* w, PlWork* unit, const PodRouteRow* row);

// ---- orbiting pods (family 0x11, space 0x1f) -------------------------------------------------
constexpr u8 kOrbitPodFamily = 0x11, kSpaceOrbitPodFamily = 0x1f;

struct alignas(16) OrbitPodWork {
    f32 orient[4][4];    // the pod's rotation; its local +Y axis is the nose
    f32 dir[4];          // travel direction of the accelerating legs
    f32 orbit_dir[4];    // unit vector from the orbit centre to the pod (orbit frame)
    f32 centre_goal[4];  // orbit centre goal in the body frame
    f32 centre[4];       // orbit centre
    f32 aim[4];
    f32 goal[4];
    s32 ang_x;           // pod angle X
    s32 pitch_speed, pitch, yaw, yaw_speed;
    f32 dist;            // slide distance, orbit radius or flight speed
    f32 target_dist;     // orbit radius to reach, or the acceleration of a run
    f32 step_timer;
    s32 saved_side;
    const PodRouteRow* route;
};
inline OrbitPodWork* orbit_pod_of(ObjWork* w) { return family_of<OrbitPodWork>(w); }
inline const OrbitPodWork* orbit_pod_of(const ObjWork* w) { return family_of<OrbitPodWork>(w); }

extern const f32 shl11_hatch_ofs[2][4];
extern const f32 shl11_radius_ofs[2];
extern const f32 shl11_rotate_ofs[2][4];
extern const f32 shl11_vec[4], shl11_trn[4];
extern const s32 shl11_Y_rotate[8];
extern const s32 shl11_move_se[8], shl11_atck_se[8];
extern const f32 shl11_die_vec[4][4];
extern const PodRouteRow* const shl11_root[2][8];
extern const PodRouteRow* const shl11_rootE[8];

// Pod `pod` (0 to 7) of a kind-0x20 Brontar out of hatch `side`; the space
// pod on a space stage. Null when pool 1 is empty.
ObjWork* Shl11Set(PlWork* brontar, s32 pod, s32 side);
ObjWork* Shl1fSet(PlWork* brontar, s32 pod, s32 side);

void shl11_move(ObjWork* w);
void shl11_trans(ObjWork* w);
void shl1f_move(ObjWork* w);
void shl1f_trans(ObjWork* w);

// One trace line for a pod record (false for other families).
bool pod_trace_line(const ObjWork* w);
