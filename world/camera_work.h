// The ten camera records. Records 0 to 4 are the main cameras of unit slots 0
// to 4 (a unit's main camera has the unit's slot number as its index), records
// 5 to 9 their second cameras (event, appearance, stage-clear and result
// shots). The fields after the common ones are used differently by the two
// kinds of camera and are a union.
#pragma once
#include "platform/types.h"

#include <cstddef>

struct ObjWork;

constexpr int kCameraWorkCount = 10;

// Per-use fields of a main camera (and of the watch camera on record 4).
struct CamMainUse {
    f32 at_prev[4];       // space: the look-at point at the start of the update
    f32 focus[4];         // space: far point looked past; watch camera: its step vector
    f32 saved_dir[4];     // horizontal direction kept by modes 2 to 4 and the destruction shot;
                          // watch camera: its offset vector
    f32 die_height;       // rising eye height of the destruction shot
    s16 swing_speed;      // mode 5: angle per frame; mode 8: the stance's aim pitch
    s16 goal_yaw;         // modes 5 and 7; mode 8: the stance's aim yaw
    s16 aim_pitch_rate;   // mode 8: changes per frame written by the stance lever
    s16 aim_yaw_rate;
    f32 distance;         // from the look-at point to the eye
    f32 height;           // of the look-at point above the unit
    s16 swing_frames;     // mode 5: frames left
    s16 swing_accel;
    s8 watch_slot;        // record 4 in watch mode
    s8 shot_kind;         // watch shot, -1 none
    s8 ready;             // the unit's current target is its camera subject
    // The unit's subject selection (cleared with the record at set-up):
    u8 cycle_slot;        // slot the subject cycle stands on; 0xff a small enemy
    s8 zako_index;        // index of the small enemy reached in ZakoSearchStack
    u8 switch_delay;      // calls left before the next switch (play demo, watch mode)
};

// Per-use fields of a second camera.
struct CamEventUse {
    f32 start_at[4];      // look-at point at the start of a lead-in, lead-out or stage-clear move
    f32 start_eye[4];     // eye at that start ([1] the result shot's eye height offset)
    s16 pitch_rate;       // event shot: per motion frame
    s16 yaw_rate;
    s16 angle_offset;     // result shot: random yaw offset
    s16 _26;
    f32 shot_clock;       // time run in the current shot
    f32 shot_distance;
    f32 distance_rate;
    f32 line_offset;
    f32 line_offset_rate;
    f32 lead_in;          // event shot: lead-in length; stage-clear move: its length
    f32 lead_out;
    f32 eye_height;       // result shot
    f32 at_height;        // appearance and result shots
    f32 hold_time;
    u8 event_row;         // row of ExCameraTable, 1-based; stage clear: 1 with two records
    s8 finish_se_done;
    s8 finish_se_count;
    u8 _57;
    ObjWork* focus;       // stage clear: who landed the finishing blow
    ObjWork* subject;     // stage clear: who was finished
};

// Per-use fields of the scripted scenes' camera (record 0 while a scene runs).
struct CamDemoUse {
    f32 eye_vel[3];       // per-update change of the eye and of that change
    f32 eye_acc[3];
    f32 at_vel[3];        // the same for the look-at point; target mode 3: at_vel[1] is the
    f32 at_acc[3];        // height above unit 0
    f32 distance;         // length of eye - look-at point
    f32 dist_vel;
    f32 dist_acc;
    s16 ang_vel[3];       // pitch, yaw, roll rates shared by both orbits
    s16 ang_acc[3];
    s8 eye_mode, eye_mode_x;   // 0 none, 1 move, 2 orbit the look-at point
    s8 at_mode, at_mode_x;     // 0 none, 1 move, 2 orbit the eye, 3 follow unit 0
    s8 dist_mode, dist_mode_x; // 0 none, 1 move
    s16 eye_frames;
    s16 at_frames;
    s16 dist_frames;
};

struct alignas(16) CameraWork {
    s8 slot;              // +0x00 unit slot the record belongs to
    s8 state;             // +0x01 phase index; 0 set up on the next pass
    u8 event_step;        // +0x02 main: destruction shot started; second: shot index or kind
    s8 mode_step;         // +0x03 first-frame flag of the running mode or shot
    f32 water_margin;     // +0x04 clearance kept from floor, walls and water
    s8 look_height;       // +0x08 floor-cast lowering: truncated camera height / 3
    s8 up_hold;           // +0x09 space: frames the camera matrix's axes are kept
    s16 pitch;            // +0x0a positive: eye below the look-at point
    s16 yaw;              // +0x0c bearing from the look-at point to the eye
    s16 roll;             // +0x0e
    f32 eye[4];           // +0x10 (the listener of the distance volume)
    f32 eye_prev[4];      // +0x20
    f32 at[4];            // +0x30 look-at point
    f32 up[4];            // +0x40 space
    // World-to-view matrix built with gLookAt: x right, y up, z toward the
    // viewer, so points in front of the camera have negative view z.
    f32 view[4][4];       // +0x50
    f32 mtx[4][4];        // +0x90 camera matrix (identity on the ground)
    u8 displayable;       // +0xd0 this camera may be shown
    u8 events_ok;         // +0xd1 copy of displayable: event shots may start
    u8 _d2[14];
    union {               // +0xe0
        CamMainUse main;
        CamEventUse event;
        CamDemoUse demo;
    } use;
};
static_assert(offsetof(CameraWork, eye) == 0x10);
static_assert(offsetof(CameraWork, view) == 0x50);
static_assert(offsetof(CameraWork, use) == 0xe0);
static_assert(sizeof(CamDemoUse) <= sizeof(CamEventUse));

// The records share the record's name; the type is then `struct CameraWork`.
extern CameraWork CameraWork[kCameraWorkCount];
