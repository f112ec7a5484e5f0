#include "platform/libgraph.h"

#include "platform/kernel.h"
#include "platform/vclock.h"

namespace {
GsVCallback g_vcallback = nullptr;
void vblank_trampoline() {
    if (g_vcallback) g_vcallback(0);
}
}  // namespace

int sceGsResetGraph(short mode, short inter, short omode, short ffmode) {
    kx_vclock_set_ntsc(omode == 2);
    return 0;
}

void sceGsResetPath() {}

int sceGsSyncPath(int mode, u16 timeout) { return 0; }

GsVCallback sceGsSyncVCallback(GsVCallback func) {
    GsVCallback old = g_vcallback;
    g_vcallback = func;
    kx_set_vblank_callback(func ? vblank_trampoline : nullptr);
    return old;
}
