// Scripted damage for whole-battle runs whose units fire no real shells yet.
#pragma once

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
