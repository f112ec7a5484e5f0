// The lens flare's entry points: the frame loop's per-frame call and the two
// hooks of the DMA-end handler for a lens-flare step. The flare is switched
// off at the start of every mode, battle and demo scene and nothing switches
// it on, so no flare is drawn and no lens-flare step is queued.
#pragma once
#include "platform/types.h"

struct LensflareWork {
    s16 on;           // the flare is wanted
    s16 visible;
    u32 centre[4];    // R, G, B, A; 0x80 = alpha 1.0
    u32 inner[4];
    u32 outer[4];
};
extern LensflareWork lensflare_work;

void lensflare_init();
void lensflare_trans();
// Hooks of the DMA-end handler: 1, the step is sent.
s32 lensflare_read_z();
s32 lensflare_size_ctrl();
