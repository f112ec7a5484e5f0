// Type 0x00's own bytes in the unit's type area, shared by its ground and its
// space action files (one hammer object serves both), and the hammer
// exchange: the unit writes hammer_cmd 1 (spin), 2 (end the spin to throw),
// 4 (throw), 5 (recall) or 6 (end the spin without a throw); the hammer
// object answers 3 (wound down, ready for the throw) and 0 (in the hand).
#pragma once
#include "platform/types.h"

struct PlWork;
struct ObjWork;

struct Pl00Private {
    f32 leap_point[4];     // the leap's landing point when it has no target
    s8 hammer_cmd;         // command and answer byte shared with the hammer object
    u8 follow_group;       // the lower channel's motion group the head vulcan last copied
    u8 follow_motion;      // and its motion number
    u8 shield_lost;        // the shield part has been destroyed
    ObjWork* hammer_obj;   // the hammer object made by the set-up, null without one
};

Pl00Private* pl00_private(PlWork* unit);
// A hammer object of this unit is alive.
bool pl00_hammer_live(PlWork* unit);
// Writes a command; without a live hammer object the answer is taken at once
// (3 after 2; 0 after 4, 5 or 6), so that no attack waits for an object that
// is not there.
void pl00_hammer_req(PlWork* unit, s8 cmd);
