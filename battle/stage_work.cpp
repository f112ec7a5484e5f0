#include "battle/stage_work.h"

struct StageWork StageWork;

// Until the stage set-up (world/stage.cpp) builds them, both sets name the
// fog-colour register with a black fog colour.
FogSet Fog_ctrl[2] = {
    {0, 0, 0, 0, 0, 0, 0, {0, 0x3d}},
    {0, 0, 0, 0, 0, 0, 0, {0, 0x3d}},
};
