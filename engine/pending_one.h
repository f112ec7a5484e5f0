// The screens of the campaign's map, events, hangar and start scene, until
// their own pieces land: each call is logged on one line, and the windows
// keep the hand-shakes the campaign's steps wait on (the map menu's and the
// mission window's ready bytes, the mission cursor, the hangar panels closing
// on a decide press, the start scene's end) so that a pad script can take
// the campaign from the start to its end.
#pragma once
#include "platform/types.h"

// The campaign start scene, every frame of its step; START or 180 frames end it.
void BrisvalWarStartDemo();
