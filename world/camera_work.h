// The ten camera records. A unit's main camera has the unit's slot number as
// its index. Only the fields the engine reads so far are named.
#pragma once
#include "platform/types.h"

constexpr int kCameraWorkCount = 10;

struct CamWork {
    // World-to-view matrix built with gLookAt: x right, y up, z toward the
    // viewer, so points in front of the camera have negative view z.
    alignas(16) f32 view[4][4];
    f32 eye[4];      // eye position (the listener of the distance volume)
    u8 unit;         // the unit slot the camera belongs to
    u8 _rest[0x40 - 1];
};

extern CamWork CameraWork[kCameraWorkCount];
