// Riding: a unit standing on a battleship is carried along by its move and turn.
#pragma once

struct PlWork;

// Every frame from the ride check: moves and turns a riding unit with the
// unit it stands on.
void PlRideAdjust(PlWork* unit);
