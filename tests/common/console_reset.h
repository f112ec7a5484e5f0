// The console as the tests start it: quiet log, no threads, the clock at
// zero, cleared memory and GS, idle DMA channels, the system work record and
// the DMA queue of channel 1 with its end handler.
#pragma once
#include "engine/dma_queue.h"
#include "engine/startup.h"
#include "platform/dma.h"
#include "platform/gs_core.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"

inline void kx_test_console_reset() {
    kx_log_set_quiet(true);
    kx_kernel_reset();
    kx_vclock_reset();
    ee_memory_reset();
    gs_core_reset();
    kx_dma_reset();
    ps2_work_init();
    cpDmaInit();
    cpDmaInitQueue(1, 1024, DmaInterrupt);
}
