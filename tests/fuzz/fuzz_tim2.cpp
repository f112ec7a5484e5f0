// TIM2 reader and loaders over arbitrary bytes: the picture is read, placed
// with its own and with shared CLUTs, read as a texture pack, and its uploads
// are sent through DMA channel 1 to the GS.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "engine/system_work.h"
#include "engine/tim2.h"
#include "engine/vram.h"
#include "platform/dma.h"
#include "platform/gs_core.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = false;
    if (!once) {
        kx_log_set_quiet(true);
        kx_kernel_reset();
        ee_memory_reset();
        gs_core_reset();
        once = true;
    }
    constexpr u32 kAt = 0x01000000, kMax = 4u << 20;
    if (size > kMax) size = kMax;
    std::memset(ee_ptr(kAt), 0, kMax);
    if (size) std::memcpy(ee_ptr(kAt), data, size);
    kx_dma_reset();
    Ps2_w = &Ps2_system_work();
    cpVramInit();
    cpVramReserveTop(kVramHighBound);
    cpVramGetCramAll();

    Tim2Info info;
    if (cpTim2GetInfo(kAt, &info)) {
        for (s16 own : {s16(1), s16(0)}) {
            if (VramW* r = cpTim2Load(kAt, own, 0)) {
                DmaChan* c = sceDmaGetChan(1);
                c->chcr = (1u << DMA_CHCR_MOD_SHIFT) | DMA_CHCR_TTE;
                if (r->first_pkt) sceDmaSend(c, r->first_pkt);
            }
            cpAllFreeImagePkt();
        }
    }
    VramW* table[64] = {};
    Tim2PackInfo pi{};
    if (tim2_pack_count(kAt) <= 16) cpTim2PackLoad2(kAt, table, &pi);
    VramW scratch{};
    cpMakeVramData2(kAt, &scratch, 0);
    return 0;
}
