// Pad 0 on a selection screen run frame by frame by the test: the records
// cleared for a fresh selection, the unit select put in its interactive move
// step, and frames of a screen with the pad holding or pressing buttons.
#pragma once
#include <cstring>

#include "engine/system_work.h"
#include "frontend/select.h"
#include "frontend/select_work.h"
#include "services/pad.h"
#include "world/work.h"

namespace select_pad {

// The records as a fresh selection of pad 0 alone finds them.
inline void fresh() {
    WorkInitAll();
    std::memset(SelectWork(), 0, sizeof(SelectWorkRec));
    Sys->entry_mask = 1;
    Sys2->first_player = 0;
    for (int p = 0; p < 4; p++) Sys2->pl_side[p] = -1;
    for (s8& u : Sys2->pl_unit) u = -1;
}

// One frame of `screen` with pad 0 holding `buttons`.
inline void hold(u16 buttons, s32 (*screen)() = MobileSelect) {
    Psw[0].held = buttons;
    screen();
}
inline void press(u16 button, s32 (*screen)() = MobileSelect) {
    hold(button, screen);
    hold(0, screen);
}
inline void frames(int n, s32 (*screen)() = MobileSelect) {
    for (int i = 0; i < n; i++) hold(0, screen);
}

// The unit select in its interactive move step, pad 0 on `side`, every model in place.
inline void unit_screen(int side) {
    Sys2->pl_side[0] = s8(side);
    Sys2->progress = 100;
    Sys->step4 = 1;
    Sys->step5 = 1;
    SelectWork()->screen_phase = 2;
    SelectWork()->model_mask = 0xffff;
    hold(0);
}

}  // namespace select_pad
