// The card screens: load or save campaign progress or the options, and choose
// the auto-save card. A step machine over McWork, stepped once per frame after
// the card server; it draws only through the card-screen panels.
#pragma once
#include "frontend/pset05.h"   // the message tables; message ids are their keys
#include "platform/types.h"

void McControlInitSub();      // the screen start shared with the auto-save
void McControlInit();
s32 McControl();              // 0 while running, then the result bits (1 ended, 2 loaded, 4 saved)

void mc_msg_set(s32 id);
s32 mc_msg_wait(s32 id);
s32 mc_cursor_wait();         // 0 choosing, 1 decide, -1 cancel
s32 move_cursor_ud(u32 buttons, s32 value);
s32 one_data_slct_set();
void one_data_date_set(s32 flag);

// Turns the auto-save off: the option byte and SystemWork2 bytes 0xBA and 0xBB.
void mc_autosave_off();
// The option record's auto-save byte.
u8& mc_option_autosave();
