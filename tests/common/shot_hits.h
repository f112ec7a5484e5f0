// Scripted damage for whole-battle runs whose units fire no real shells yet.
#pragma once

// In the hit pass, each shot a human fires hits the first live unit of the
// other side that still has vital, for 100, through the real DamageAdd; a
// destroyed unit costs its side's gauge (ForceGageAdd), counts a kill and a
// loss, and the one that empties a gauge is the deciding blow.
void scripted_shot_hits();
