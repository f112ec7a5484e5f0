// The Brontar of slot 0 holding its lock on the mech of slot 1 (its first
// live shape), as a human's held lock stands between target searches.
#pragma once
#include "unit/pl_work.h"
#include "world/hit_work.h"

inline void hold_mech_lock() {
    PlWork* b = pl_work(0);
    PlWork* m = pl_work(1);
    HitEntry* held = nullptr;
    for (HitEntry* e = m->obj.hit_list; !held && e; e = e->next)
        if (e->state == 1) held = e;
    b->lock_target = &m->obj;
    b->obj.target = b->obj.target2 = held;
    b->lock_state = 3;
}
