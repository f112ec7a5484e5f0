// The per-update trace lines of the pods (the battle-update harness).
#include <cmath>

#include "engine/trace.h"
#include "weapons/shells/pods.h"
#include "world/hit_work.h"

namespace {
// Prints one trace line for a remote or orbiting pod and returns false for other families, so a
// caller can try several such functions in turn. The family number is tested before the family
// area is read, because it decides which work type lies there. The hit list is counted for at most
// 64 links, so a looped list still ends.
s32 entries(const ObjWork* w) {
    s32 n = 0;
    for (const HitEntry* e = w->hit_list; e && n < 64; e = e->next) n++;
    return n;
}
}  // namespace

bool pod_trace_line(const ObjWork* w) {
    if (w->number == kRemotePodFamily) {
        const RemotePodWork* f = remote_pod_of(w);
        const f32 speed = std::sqrt(w->vec[0] * w->vec[0] + w->vec[1] * w->vec[1] + w->vec[2] * w->vec[2]);
        KX_TRACE("  pod %u phase %u step %u pos %.2f %.2f %.2f spd %.3f lim %d goal %.2f %.2f %.2f st %.1f ta %d "
                 "tgt %d hits %d col %02x",
                 w->type, w->phase, w->step, double(w->pos[0]), double(w->pos[1]), double(w->pos[2]), double(speed),
                 f->turn_limit, double(f->goal[0]), double(f->goal[1]), double(f->goal[2]), double(f->step_timer),
                 w->timer[0], w->target ? 1 : 0, entries(w), w->contact);
        return true;
    }
    // Ground and space orbiting pods share OrbitPodWork, so one branch reads both. Its `dist` is
    // traced raw, since it means slide distance, radius or speed depending on the step.
    if (w->number == kOrbitPodFamily || w->number == kSpaceOrbitPodFamily) {
        const OrbitPodWork* f = orbit_pod_of(w);
        KX_TRACE("  opod %u phase %u step %u sub %u pos %.2f %.2f %.2f dist %.3f tdist %.3f pitch %d yaw %d goal %.2f "
                 "%.2f %.2f st %.1f ta %d tgt %d hits %d col %02x",
                 w->type, w->phase, w->step, w->step2, double(w->pos[0]), double(w->pos[1]), double(w->pos[2]),
                 double(f->dist), double(f->target_dist), f->pitch, f->yaw, double(f->goal[0]), double(f->goal[1]),
                 double(f->goal[2]), double(f->step_timer), w->timer[0], w->target ? 1 : 0, entries(w), w->contact);
        return true;
    }
    return false;
}
