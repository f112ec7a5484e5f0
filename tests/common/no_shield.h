// Runs whose point is a shot or blow reaching a unit's body take its shield
// away first, as the campaign missions that field a unit without one do.
#pragma once
#include "unit/pl_work.h"
#include "world/hit_set.h"
#include "world/obj_work.h"
#include "world/set_parts.h"

// Drops the shield's hit entries at once and lets the part end through its
// own die and erase phases (no break, no fragments).
inline void remove_shield(PlWork* u) {
    ObjWork* s = set_part_of(u, 5);
    if (!s || s->phase > PHASE_MAIN) return;
    PushHitWork(s);
    s->hit_off = 1;
    s->phase = PHASE_DIE;
}
