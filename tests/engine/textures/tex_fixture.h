// A clean machine for the texture tests: console memory, the GS, DMA, the
// texture records and the primitive buffer.
#pragma once
#include "engine/dbuff.h"
#include "engine/dma_queue.h"
#include "engine/ordering_table.h"
#include "engine/startup.h"
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/tim2.h"
#include "engine/vram.h"
#include "platform/dma.h"
#include "platform/gif.h"
#include "platform/gs_core.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "tests/common/console_reset.h"

class TexFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        Otwork_setup();
        cpVramInit();
        cpVramReserveTop(kVramHighBound);
        Prim_reset();
    }

    // Copy bytes into console memory at a 16-byte aligned place of the load area.
    static u32 place(const std::vector<u8>& bytes, u32 addr = 0x01000000) {
        std::memcpy(ee_ptr(addr), bytes.data(), bytes.size());
        return addr;
    }

    // Send a record's image packets straight through DMA channel 1 (VIF1 -> GIF -> GS).
    static void send_upload(const VramW* r) {
        DmaChan* c = sceDmaGetChan(1);
        c->chcr = (1u << DMA_CHCR_MOD_SHIFT) | DMA_CHCR_TTE;
        sceDmaSend(c, r->first_pkt);
    }
};
