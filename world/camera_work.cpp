#include "world/camera_work.h"

CamWork CameraWork[kCameraWorkCount];
