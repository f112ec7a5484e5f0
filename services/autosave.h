// The auto-save: writes the options and game-wide settings to the card chosen
// on the auto-save setting screen, keeping the card's campaign slots.
#pragma once
#include "platform/types.h"

void AutoSaveControlInit();
s32 AutoSaveControl();   // 0 while running, then the result bits (1 ended, 4 saved)
s32 AutoSaveSub();       // the campaign result's auto-save step: 0 while running, 1 done
