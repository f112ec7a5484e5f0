// The pieces the harness runs of the CPU carrier (kind 0x20) against a
// scripted mech share: the carrier's start (AI level offset and random state
// in the battle's first update; for a running battle also the progress code
// and the stage centre the hit check's pairs read), and a mech lock held on
// the carrier.
#pragma once
#include "battle/stage_work.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "tests/common/battle_harness.h"
#include "unit/pl_work.h"
#include "world/hit_work.h"
#include "world/work.h"

// Calls of update 1: with `running`, the progress code of a running battle
// and the stage centre as the game flow and the stage set-up leave them (in
// the units' move); then the carrier's level offset and the random state (at
// the update's start).
inline void carrier_start(HarnessConfig& c, int slot, s8 level, u8 seed, bool running) {
    if (running)
        c.calls.push_back({1, HarnessPoint::kUnitMove, [] {
                               Sys2->progress = 107;
                               StageWork.stage_centre[0] = StageWork.stage_centre[2] = 968.0f;
                           }});
    c.calls.push_back({1, HarnessPoint::kUpdateStart, [slot, level, seed] {
                           pl_work(slot)->em.level_offset = level;
                           Krnd0 = seed, Krnd1 = 0x00;
                       }});
}

// From the mech's hand-over on (the carrier in play): the mech's lock
// (target, target pair on the carrier's first live shape, the carrier's
// locker bit) held on the carrier with lock state `state`; false (nothing
// held) before that.
inline bool hold_lock_on_carrier(PlWork* m, PlWork* b, s8 state) {
    if (b->obj.alive != 1 || b->obj.phase != PHASE_MAIN || m->obj.step < 3) return false;
    HitEntry* held = nullptr;
    for (HitEntry* e = b->obj.hit_list; !held && e; e = e->next)
        if (e->state == 1) held = e;
    m->lock_target = &b->obj;
    m->obj.target = m->obj.target2 = held;
    m->lock_state = state;
    if (held)
        for (int i = 0; i < 3; i++) m->lock_point[i] = held->shape.centre[i];
    b->lockers |= m->cfg.slot_bit;
    return true;
}
