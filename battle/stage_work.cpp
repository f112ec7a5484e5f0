#include "battle/stage_work.h"

struct StageWork StageWork;

namespace {
constexpr StageLightRow light(f32 x, f32 y, f32 z) { return {0, 0, {0, 0}, {x, y, z, 0}, {0, 0, 0}, 0}; }
}  // namespace

const StageLightRow StageLightTbl[23] = {
    light(1, 1, 1),          light(1, 1, 0.95f),      light(0.85f, 0.85f, 0.8f), light(1, 1, 1),
    light(0.68f, 0.68f, 0.62f), light(1, 1, 0.95f),   light(0.85f, 0.8f, 0.85f), light(1, 1, 0.95f),
    light(0.9f, 0.82f, 1),   light(1, 1, 1),          light(1, 1, 1),            light(1, 0.95f, 0.9f),
    light(0.9f, 1, 1),       light(0.9f, 1, 1),       light(1, 1, 1),            light(1, 1, 1),
    light(1, 1, 1),          light(1, 1, 1),          light(1, 1, 0.95f),        light(1, 1, 1),
    light(1, 0.95f, 1),      light(1, 0.9f, 0.7f),    light(1, 1, 1),
};

void StageLightSet(s32 stage) {
    const StageLightRow* r = &StageLightTbl[stage >= 0 && stage < 23 ? stage : 0];
    StageWork.light_row[0] = StageWork.light_row[1] = r;
}

// Until the stage set-up builds them, both sets name the fog-colour register
// with a black fog colour.
FogSet Fog_ctrl[2] = {
    {0, 0, 0, 0, 0, 0, 0, {0, 0x3d}},
    {0, 0, 0, 0, 0, 0, 0, {0, 0x3d}},
};
