// The console graphics library: display reset, display and draw environments,
// double buffers, image uploads, path sync and the V-blank callback. The GS
// stand-in behind it lives in platform/gs*, platform/gif and platform/dma.
//
// The environment records have the library's layout, because the program keeps
// the double-buffer record at a fixed place in its own records and reads and
// writes fields of it (the display's frame-buffer pointer, the clear colour).
#pragma once
#include <cstddef>

#include "platform/types.h"

// One A+D register setting inside a GIF packet: the value, then the register.
struct GsAdPair {
    u64 data;
    u64 addr;
};
struct GsGifTagRec {
    u64 lo;
    u64 hi;
};

// What one read circuit shows (written to PMODE, SMODE2, DISPFB2, DISPLAY2 and
// BGCOLOR by the swap).
struct GsDispEnv {
    u64 pmode;
    u64 smode2;
    u64 dispfb;
    u64 display;
    u64 bgcolor;
};
static_assert(sizeof(GsDispEnv) == 0x28);

// Drawing environment of context 1 (or, GsDrawEnv2, context 2): eight A+D pairs.
struct GsDrawEnv1 {
    GsAdPair frame, zbuf, xyoffset, scissor, prmodecont, colclamp, dthe, test;
};
using GsDrawEnv2 = GsDrawEnv1;  // the same settings on the _2 registers
static_assert(sizeof(GsDrawEnv1) == 0x80);

// The clear sprite sent after the draw environments: depth test ALWAYS, a
// sprite over the whole buffer in the clear colour at depth 0, the test back.
struct GsClear {
    GsAdPair test_a, prim, rgbaq, xyz_a, xyz_b, test_b;
};
static_assert(sizeof(GsClear) == 0x60);

// The double-buffer record with both contexts (0x330 bytes). Buffer n's
// display shows one frame buffer while its draw pair draws into the other.
struct GsDBuffDc {
    GsDispEnv disp[2];    // +0x000, +0x028
    GsGifTagRec tag0;     // +0x050 A+D tag over draw0_1, draw0_2 (and clear0)
    GsDrawEnv1 draw0_1;   // +0x060 context 1
    GsDrawEnv2 draw0_2;   // +0x0e0 context 2
    GsClear clear0;       // +0x160 (colour word at +0x180)
    GsGifTagRec tag1;     // +0x1c0
    GsDrawEnv1 draw1_1;   // +0x1d0
    GsDrawEnv2 draw1_2;   // +0x250
    GsClear clear1;       // +0x2d0 (colour word at +0x2f0)
};
static_assert(sizeof(GsDBuffDc) == 0x330);
static_assert(offsetof(GsDBuffDc, disp[1]) == 0x028);
static_assert(offsetof(GsDBuffDc, draw0_1) == 0x060);
static_assert(offsetof(GsDBuffDc, draw0_2) == 0x0e0);
static_assert(offsetof(GsDBuffDc, clear0.rgbaq) == 0x180);
static_assert(offsetof(GsDBuffDc, draw1_1) == 0x1d0);
static_assert(offsetof(GsDBuffDc, draw1_2) == 0x250);
static_assert(offsetof(GsDBuffDc, clear1.rgbaq) == 0x2f0);

// A host-to-local image upload: the transfer set-up, then the IMAGE tag.
struct GsLoadImage {
    GsGifTagRec tag0;
    GsAdPair bitbltbuf, trxpos, trxreg, trxdir;
    GsGifTagRec tag1;
};
static_assert(sizeof(GsLoadImage) == 0x60);

// mode: 0 reset everything, 1 only the modes; inter: 1 interlaced; omode: 2
// NTSC, 3 PAL; ffmode: 1 frame mode (each field drawn from a whole frame
// buffer), 0 field mode.
int sceGsResetGraph(short mode, short inter, short omode, short ffmode);
void sceGsResetPath();
// Waits until the GIF paths are idle (mode 0) or reports whether they are (1);
// transfers finish at once here, so both report 0 (idle).
int sceGsSyncPath(int mode, u16 timeout);
// Registers the V-blank callback; returns the previous one.
using GsVCallback = int (*)(int);
GsVCallback sceGsSyncVCallback(GsVCallback func);

void sceGsSetDefDispEnv(GsDispEnv* disp, short psm, short w, short h, short dx, short dy);
// Fills a double-buffer record for w x h buffers of format psm (buffer 0 at
// page 0, buffer 1 right after it, depth buffer after both) with depth test
// ztest (0 none, 1 ALWAYS, 2 GEQUAL, 3 GREATER), depth format zpsm and, when
// clear is nonzero, a clear of the buffer at every swap.
int sceGsSetDefDBuffDc(GsDBuffDc* db, short psm, short w, short h, short ztest, short zpsm, short clear);
// Shows buffer id's display environment and sends its draw environments (and
// clear) through path 3.
int sceGsSwapDBuffDc(GsDBuffDc* db, int id);
// The drawing offset for a screen centred on (centerx, centery); with halfoff
// nonzero the picture moves up half a line (the odd field's offset).
int sceGsSetHalfOffset(GsDrawEnv1* draw, short centerx, short centery, short halfoff);
int sceGsSetHalfOffset2(GsDrawEnv2* draw, short centerx, short centery, short halfoff);

int sceGsSetDefLoadImage(GsLoadImage* lp, short dbp, short dbw, short dpsm, short x, short y, short w, short h);
// Sends the upload: the set-up through path 3, then the picture data at the
// console address src through DMA channel 2.
int sceGsExecLoadImage(GsLoadImage* lp, u32 src);
