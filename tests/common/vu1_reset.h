// The VU1 side as its tests and benchmarks start it: quiet log, the clock at
// zero, cleared memory, idle DMA channels, VU1 and its work area reset with
// no program loaded; channel 1 with its tag transfer and end interrupt on.
#pragma once
#include "platform/dma.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "platform/vu1.h"
#include "vu1/vu1_programs.h"
#include "vu1/vu1_work.h"

inline void kx_test_vu1_reset() {
    kx_log_set_quiet(true);
    kx_kernel_reset();
    kx_vclock_reset();
    ee_memory_reset();
    kx_dma_reset();
    vu1_reset();
    vu1_work_reset();
    Now_micro_code = -1;
}

inline DmaChan* kx_test_vu1_channel() {
    DmaChan* c = sceDmaGetChan(1);
    c->chcr |= DMA_CHCR_TTE | DMA_CHCR_TIE;
    return c;
}
