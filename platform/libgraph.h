// The console graphics library: display reset, double buffers, path sync and
// the V-blank callback. The GS stand-in behind it lives in platform/gs*.
#pragma once
#include "platform/types.h"

// mode: 0 reset everything; inter: 1 interlaced; omode: 2 NTSC, 3 PAL;
// ffmode: 1 frame mode (each field drawn from a whole frame buffer).
int sceGsResetGraph(short mode, short inter, short omode, short ffmode);
void sceGsResetPath();
// Waits until the GIF paths are idle (mode 0) or reports whether they are (1).
int sceGsSyncPath(int mode, u16 timeout);
// Registers the V-blank callback; returns the previous one.
using GsVCallback = int (*)(int);
GsVCallback sceGsSyncVCallback(GsVCallback func);
