// The floor of this folder's tests: flat at y 0 like the stand-in, with a
// normal the tests can tilt.
#include "engine/pending_battle.h"
#include "engine/trace.h"
#include "tests/unit/floor_hooks.h"

f32 test_floor_normal[3] = {0.0f, 1.0f, 0.0f};

s32 GetFloorVec(ObjWork*, const f32*, f32* normal) {
    KX_TRACE_CALL("GetFloorVec");
    for (int i = 0; i < 3; i++) normal[i] = test_floor_normal[i];
    return 1;
}
