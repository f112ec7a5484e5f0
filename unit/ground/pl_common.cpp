#include "unit/ground/pl_common.h"

namespace pl_common {
namespace {

void count_request(PlWork* u, const Burst& b, u32 bit) {
    if (!(u->cmd & bit)) return;
    if (b.saturate && u->obj.type >= 0xff) return;
    u->obj.type++;
}

}  // namespace

void burst_start(PlWork* u, f32& clock, const Burst& b, s16 rounds) {
    u->obj.type = 0;
    clock = b.interval;
    u->obj.timer[0] = rounds;
}

BurstStep burst_step(PlWork* u, f32& clock, const Burst& b) {
    count_request(u, b, b.cmd_new);
    clock -= u->mot_u.rate;
    if (clock > 0.0f) return BurstStep::kWait;
    count_request(u, b, b.cmd_held);
    if ((u->obj.timer[0] & 1) && u->obj.type == 0) return BurstStep::kStop;
    if (!b.round(u)) return BurstStep::kEmpty;
    u->obj.timer[0]--;
    u->obj.type = 0;
    clock = b.interval;
    return BurstStep::kFired;
}

}  // namespace pl_common
