// Scripted damage for whole-battle runs whose units fire no real shells yet.
#pragma once
#include "unit/pl_work.h"

// Calls fn(unit) for each live human unit whose shot button was pressed in
// this update (the shots a scripted hit rule lands).
template <typename Fn>
void for_each_human_shot(Fn fn) {
    constexpr u16 kCmdShot = 0x200;
    for (s32 a = 0; a < kPlayerWorkCount; a++) {
        PlWork* u = pl_work(a);
        if (u->obj.alive == 1 && !u->cfg.cpu_pilot && (u->pad.press & kCmdShot)) fn(u);
    }
}

// In the hit pass, each shot a human fires hits the first live unit of the
// other side that still has vital, for 100, through the real DamageAdd; a
// destroyed unit costs its side's gauge (ForceGageAdd), counts a kill and a
// loss, and the one that empties a gauge is the deciding blow.
void scripted_shot_hits();

struct ObjWork;
// A deciding blow in the hit pass: `victim`'s last attacker becomes `by`, the
// real DamageAdd destroys it and ForceGageAdd takes its side's gauge; when
// both report the end, the finisher and the finished record are written as
// the hit resolution writes them.
void finishing_blow(ObjWork* victim, ObjWork* by);
