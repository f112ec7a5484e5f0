// The demo-disc host library: the start call reads the host's five values from
// the argument list; the end call hands control back to the host program.
#pragma once
#include "platform/types.h"

void vrkaDemoStart(int argc, char** argv, u16* language, u16* aspect, u16* playmode, u16* to_inactive,
                   u16* to_gameplay);
[[noreturn]] void vrkaDemoEnd();
