// The event and result shots of the second camera that the ground and the
// space camera run alike; a `ShotTwin` holds where they differ.
#pragma once
#include "platform/types.h"

struct CameraWork;
struct PlWork;

namespace cam {

using ShotCalc = void (*)(struct CameraWork* c, PlWork* u, f32* at, f32* eye);
using ShotAdjust = s32 (*)(struct CameraWork* c, PlWork* u, f32* eye, const f32* at);

struct ShotTwin {
    // Space: the camera frame is the unit's base frame, held on every pass
    // of a running shot (up-vector hold 1).
    bool space;
    ShotCalc calc_ex;       // an event shot's eye and look-at point
    ShotAdjust ex_adjust;   // its terrain adjustment (1: blocked), with the mirrored retry; null: none
    ShotCalc calc_result;   // the result shot's
    ShotAdjust result_adjust;
    const f32 (*result_rows)[3];   // by unit type: the result shot's near distance, distance, height
};

// The event shot (camera states 0 to 2): the start from the type's event
// row, the wait for the target to come near, and the lead-in, hold and
// lead-out.
void shot_init2(struct CameraWork* c, PlWork* u, const ShotTwin& t);
void shot_wait2(struct CameraWork* c, PlWork* u, const ShotTwin& t);
void shot_main2(struct CameraWork* c, PlWork* u, const ShotTwin& t);
// The result shot (states 7 and 8): the winner circled from above, a live
// loser from the front, a fallen one from behind.
void result_init(struct CameraWork* c, PlWork* u, const ShotTwin& t);
void result_main(struct CameraWork* c, PlWork* u, const ShotTwin& t);

}  // namespace cam
