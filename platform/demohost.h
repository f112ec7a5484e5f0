// The demo-disc host library: the start call reads the host's five values from
// the argument list; the end call hands control back to the host program.
//
// There is no host program here: the end call prints that the program returned
// to the host and ends the run with status 0.
#pragma once
#include "platform/types.h"

// argv[1] to argv[5] as decimal numbers when argc is at least 6; otherwise all
// five outputs are 0. An argument that is not a number from 0 to 65535 gives 0
// (and a log line).
void vrkaDemoStart(int argc, char** argv, u16* language, u16* aspect, u16* playmode, u16* to_inactive,
                   u16* to_gameplay);
// Blanks the display and starts the host program "cdrom0:\VRKA_DD\VRKA_DD.ELF;1"
// with the argument list given to vrkaDemoStart. Does not return.
[[noreturn]] void vrkaDemoEnd();

// ---- host side ---------------------------------------------------------------
// What vrkaDemoEnd does in place of starting the host program (tests replace
// it). The default prints a line and exits with status 0; if an action
// returns, the run exits with status 0 all the same.
using KxDemoEndAction = void (*)(int argc, char** argv);
void kx_demohost_set_end_action(KxDemoEndAction action);   // nullptr: the default
