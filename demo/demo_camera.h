// The scripted scenes' camera: camera record 0 of CameraWork, moved once per
// update after the script and published as the view of both screens.
#pragma once
#include "platform/types.h"

struct CameraWork;

void SbyCameraWorkInit();
void SbyCameraMoveMain();
// Distance, pitch and yaw from the eye and the look-at point.
void demo_camera_refresh(struct CameraWork* c);
