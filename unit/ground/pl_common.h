// The small endings every ground type's action files share: back to
// footwork, the falls, the end of a whole-body family, the upper half's
// release, and the action timer and landing stop of the timed families.
#pragma once
#include "platform/types.h"
#include "unit/pl_act.h"
#include "unit/pl_work.h"

namespace pl_common {

// Footwork on both halves, the lower half blended in.
inline void to_footwork(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetFWorkU(u);
}
// The fall on both halves, both blended in.
inline void to_fall(PlWork* u, s32 blend) {
    PlSetFallL2(u, blend);
    PlSetFallU2(u, blend);
}
// The fall on both halves without a blend.
inline void plain_fall(PlWork* u) {
    PlSetFallL(u);
    PlSetFallU(u);
}
// The end of a whole-body family: the fall in the air (for the air
// families), footwork on the ground.
inline void body_end(PlWork* u, s32 blend, bool air_family) {
    if (air_family && u->air_state) to_fall(u, blend);
    else to_footwork(u, blend);
}
// The upper half lets go: the lower half runs again as the shot asked and
// the upper half follows it.
inline void upper_release(PlWork* u, s32 blend) {
    u->lower_again = u->shot_rerun;
    PlSetUsyncL(u, blend);
}
inline void count_down(PlWork* u) { u->act_timer -= u->mot_l.rate; }
inline void land_stop(PlWork* u) { u->obj.vec2[1] = u->obj.vec[1] = u->obj.accel = u->obj.speed = 0.0f; }

// The machine-gun burst of the gun types: the rounds left in timer 0, the
// requests since the last round in the type byte. Each update counts a new
// request; at the interval end a held button counts too, and the next round
// goes out unless the burst stops there (rounds left odd and no request since
// the last round). `round` fires one round, false with the gun empty.
struct Burst {
    u32 cmd_new, cmd_held;
    f32 interval;
    bool saturate;   // the request count stops at 0xff instead of wrapping
    bool (*round)(PlWork* u);
};
enum class BurstStep { kWait, kFired, kStop, kEmpty };
// The interval started after the first round (or before it), `rounds` left.
void burst_start(PlWork* u, f32& clock, const Burst& b, s16 rounds);
BurstStep burst_step(PlWork* u, f32& clock, const Burst& b);

}  // namespace pl_common
