#include "weapons/screen/lensflare.h"

LensflareWork lensflare_work;

void lensflare_init() {
    LensflareWork& l = lensflare_work;
    l.on = 0;
    l.visible = 0;
    const u32 centre[4] = {255, 255, 248, 128}, inner[4] = {255, 239, 184, 128}, outer[4] = {255, 207, 136, 0};
    for (int i = 0; i < 4; i++) {
        l.centre[i] = centre[i];
        l.inner[i] = inner[i];
        l.outer[i] = outer[i];
    }
}

// Nothing queues a flare while it is off, and nothing turns it on.
void lensflare_trans() {}

s32 lensflare_read_z() { return 1; }
s32 lensflare_size_ctrl() { return 1; }
