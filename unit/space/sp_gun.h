// The hand gun of the space types 0x03 to 0x05: a machine gun firing bursts
// of up to five rounds, or a gun firing single shells, each in an upper-half
// form (standing or moving, and forward boost) and a whole-body turning form.
// The forms are one routine; a `SpGun` gives what a type and weapon change.
// And the cracker these types throw alike.
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;

struct SpGun {
    const char* tag;   // the trace name of a round ("sp03 mg")
    bool burst;        // the machine gun
    s8 draw[2];        // group 3 entries of the draw, standing and boosting
    s8 raise[2];       // of the raise (gun already in hand)
    s8 draw_blend;     // the upper forms' draw blend
    s8 blend;          // raise and aimed-pose blend
    s8 dry_end;        // hand-back of an empty first round or a draw without a target
    s8 turn_draw_blend;
    s8 turn_raise;     // the turning form's raise entry
    bool turn_first[2];   // the shot turn set before the shot motion starts: standing, boosting
    bool boost_swap_running;   // the boosting draw takes the gun only while the draw runs
    s32 muzzle;
    ObjWork* (*shell)(ObjWork*, s32);
    s32 row, light, vibration;
    void (*click)(PlWork*);
    // The turning form's draw takes the gun only while the draw runs (the
    // burst gun always does so).
    bool turn_swap_running = false;
};

namespace spgun {
// The upper form (upper slot 1): `boost` the forward-boost form.
void upper(PlWork* unit, const SpGun& g, bool boost);
// The turning form (lower slot 1): one coasting move, then the step.
void turn(PlWork* unit, const SpGun& g);
// The cracker (lower slot 2): the throw (group 3 entry 16) creates it in the
// hand; it leaves the hand at upper 19 (`CrackerRelease` 1), where it is
// counted off; with none left `click` sounds and nothing is thrown. `tag`
// names the type in the trace.
void cracker(PlWork* unit, const char* tag, void (*click)(PlWork*));
}  // namespace spgun
