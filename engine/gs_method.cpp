/*
 * Wraps lists of GS register settings into DMA packets and holds fixed lists for common state
 * changes. Packets are stacked in one of two areas chosen by the parity of Ps2_w->draw_index;
 * Gs_method_clear empties that area and Gs_method_set appends to it. Queued packets are read from
 * the area itself, so it must not be cleared and refilled before their transfer has run.
 */
#include "engine/gs_method.h"

#include <cstring>

#include "engine/dma_queue.h"
#include "engine/system_work.h"
#include "platform/dma.h"
#include "platform/gif.h"
#include "platform/gs_core.h"
#include "platform/kernel.h"
#include "platform/libgraph.h"
#include "platform/memory.h"
#include "platform/vif.h"

namespace {
constexpr u64 xy(u32 x, u32 y) { return u64(x * 16) | (u64(y * 16) << 16); }
}  // namespace

// Pairs are value first, register second, the order Gs_method_set copies unchanged. The n passed
// with a list must match its number of pairs, 15 here.
#define KX_RESET_LIST(scissor1)                                                                          \
    {                                                                                                    \
        1, GS_FBA_1, 1, GS_FBA_2, 0, GS_PABE, 0x0000008000008080ull, GS_TEXA, 1, GS_PRMODECONT, 0x7158b, \
            GS_TEST_1, 0x7000f, GS_TEST_2, 0x60, GS_TEX1_1, 0, GS_TEX1_2, scissor1, GS_SCISSOR_1,          \
            0x00df0000027f0000ull, GS_SCISSOR_2, 0x100008c, GS_ZBUF_1, 0x44, GS_ALPHA_1, 0x100008c,      \
            GS_ZBUF_2, 0x44, GS_ALPHA_2                                                                  \
    }
const u64 gs_reset_tbl[15 * 2] = KX_RESET_LIST(0x00df0000027f0000ull);
const u64 gs_reset_tbl_dc0[15 * 2] = KX_RESET_LIST(0x00df0000013f0000ull);
const u64 gs_reset_tbl_dc1[15 * 2] = KX_RESET_LIST(0x00df0000027f0140ull);
#undef KX_RESET_LIST

const u64 gs_zmsk_off_tbl[1 * 2] = {0x10100008cull, GS_ZBUF_1};
const u64 gs_alpha_on_tbl[1 * 2] = {0x44, GS_ALPHA_1};
const u64 gs_depthtest_off_tbl[1 * 2] = {0x30002, GS_TEST_1};
const u64 gs_depthtest_on_tbl[1 * 2] = {0x7158b, GS_TEST_1};
// Flushes the GS texture cache after an upload.
const u64 gs_texflush_tbl[1 * 2] = {0, GS_TEXFLUSH};

// Order matters: the second GS_XYZ2 draws the sprite with the state written before it, and only
// then does GS_TEST_1 return to its reset value. GS_FRAME_1 stays changed until another list sets
// it.
#define KX_SBUFF_ON(x0, x1)                                                                                   \
    {                                                                                                         \
        0xa00d2, GS_FRAME_1, 0x31000, GS_TEST_1, 6, GS_PRIM, 0x80000000ull, GS_RGBAQ, xy(x0, 1936), GS_XYZ2, \
            0x80000000ull, GS_RGBAQ, xy(x1, 2160), GS_XYZ2, 0x7158b, GS_TEST_1                               \
    }
const u64 gs_sbuff_on_tbl[8 * 2] = KX_SBUFF_ON(1728, 2368);
const u64 gs_sbuff_on_tbl_dc0[8 * 2] = KX_SBUFF_ON(1728, 2048);
const u64 gs_sbuff_on_tbl_dc1[8 * 2] = KX_SBUFF_ON(2048, 2368);
#undef KX_SBUFF_ON

const u64 gs_sbuff_off_tbl0[2 * 2] = {0, GS_TEXFLUSH, 0xa0000, GS_FRAME_1};
const u64 gs_sbuff_off_tbl1[2 * 2] = {0, GS_TEXFLUSH, 0xa0046, GS_FRAME_1};

GsMethodArea* Gs_Method_Work(u32 parity) {
    return ee_as<GsMethodArea>(EE_GS_METHOD_WORK + (parity & 1) * sizeof(GsMethodArea));
}

void Gs_method_clear() {
    GsMethodArea* a = Gs_Method_Work(Ps2_w->draw_index);
    a->count = 0;
    a->used = 0;
}

s32 Gs_method_set(const u64* list, s32 n, s32 flags) {
    GsMethodArea* a = Gs_Method_Work(Ps2_w->draw_index);
    // The three extra quadwords are the DMA tag, the VIF codes and the GIF tag, so 15 pairs take
    // 18. On 0 nothing has been written.
    if (n < 0 || a->used + u32(n) + 3 > kGsMethodQwords) return 0;
    u32 at = ee_addr(a->packets) + a->used * 16;
    u32 q = at;
    auto put = [&](u64 lo, u64 hi) {
        ee_st64(ee_ptr(q), lo);
        ee_st64(ee_ptr(q + 8), hi);
        q += 16;
    };
    if (flags & kGsMethodImmediate) {
        cpDmaAddEndTag(q, u32(n) + 1, 0, 0);
        q += 16;
        put(gif_tag_lo(u32(n), true, false, 0, GIF_PACKED, 1), GIFD_AD);
        std::memcpy(ee_ptr(q), list, std::size_t(n) * 16);
        // The packet must reach memory before DMA reads it. used is not advanced, so the next call
        // reuses this space, which relies on the sync below waiting for the transfer.
        FlushCache(0);
        DmaChan* gif = sceDmaGetChan(2);
        gif->chcr &= ~(DMA_CHCR_TTE | DMA_CHCR_TIE);
        sceDmaSend(gif, at);
        sceGsSyncPath(0, 0);
        return 1;
    }
    cpDmaAddEndTag(q, u32(n) + 2, 1, 0);
    q += 16;
    // The codes fill the last two words so that the DIRECTHL data, the GIF tag and n pairs, starts
    // on the next quadword.
    put(0, u64(vif_code(VIF_FLUSHA)) | (u64(vif_code(VIF_DIRECTHL, 0, u32(n) + 1)) << 32));
    put(gif_tag_lo(u32(n), true, false, 0, GIF_PACKED, 1), GIFD_AD);
    std::memcpy(ee_ptr(q), list, std::size_t(n) * 16);
    u32 kind = (flags & 0x7fff) ? kDmaQueGifIdle : kDmaQueChain;
    cpDmaAddQueue(dma_que_word(kind, at), 1);
    a->count++;
    a->used += u32(n) + 3;
    return 1;
}
