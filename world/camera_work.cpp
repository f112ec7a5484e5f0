#include "world/camera_work.h"

struct CameraWork CameraWork[kCameraWorkCount];
