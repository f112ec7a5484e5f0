/*
 * Keeps two arrays of queue words, one filled while the other is sent, and builds the tagged
 * packets the words point at. New entries go to the array picked by Ps2_w->draw_index;
 * cpDmaStartQueue empties that array and starts the opposite one, so it relies on draw_index
 * having been flipped since those entries were added. A queue can send only after both cpDmaInit,
 * which fills in the channel registers, and cpDmaInitQueue, which supplies the storage. Tag
 * writers return the next address, so a chain is laid down by feeding each result into the next
 * call.
 */
#include "engine/dma_queue.h"

#include <cstring>

#include "engine/system_work.h"
#include "platform/gif.h"
#include "platform/gs_core.h"
#include "platform/kernel.h"
#include "platform/libgraph.h"
#include "platform/vif.h"
#include "platform/vu0.h"

const u32 dma_chcr_adrs[10] = {dma_chan_addr(0), dma_chan_addr(1), dma_chan_addr(2), dma_chan_addr(3),
                               dma_chan_addr(4), dma_chan_addr(5), dma_chan_addr(6), dma_chan_addr(7),
                               dma_chan_addr(8), dma_chan_addr(9)};

namespace {

constexpr u32 kSprStaging = EE_SPR_BASE;   // first 256 bytes of the scratchpad

// The cast comes first so that a negative channel still lands in 0 to 9: -1 becomes 4294967295 and
// gives 5.
u32 chan_index(s32 channel) { return u32(channel) % 10; }

// The address word of a tag: bits 0-27, bit 31 for the scratchpad.
u32 tag_address(u32 address) {
    u32 a = address & 0x0fffffffu;
    // A top digit of 7 marks the scratchpad, which the DMA controller expects as bit 31:
    // 0x70000100 becomes 0x80000100.
    if ((address >> 28) == 7) a |= 0x80000000u;
    return a;
}

// Clears all 16 bytes, so cpDmaAddVIFTag2 has to come after the tag writer, not before it. Id 1
// with qwc 6 and no flags gives a first word of 0x10000006.
u32 put_tag(u32 tag, u32 id, u32 qwc, u32 address_word, s32 irq, s32 pce) {
    u8* p = ee_ptr(tag);
    std::memset(p, 0, 16);
    u32 lo = (qwc & 0xffff) | ((u32(pce) & 3) << 26) | (id << 28) | (irq == 1 ? 0x80000000u : 0);
    ee_st32(p, lo);
    ee_st32(p + 4, address_word);
    return tag + 16;
}

void start_chain(DmaChan* chan, u32 address) {
    // TTE passes the upper half of each tag on to the VIF, which is how the codes from
    // cpDmaAddVIFTag2 arrive there.
    chan->chcr |= DMA_CHCR_TTE | DMA_CHCR_TIE;
    sceDmaSend(chan, address & 0x0fffffffu);
}

}  // namespace

u32 dma_queue_adrs(u32 buffer) { return EE_DMA_QUEUE + (buffer & 1) * kDmaQueCapacity * 4; }

DmaQueDesc* dma_que(u32 buffer, s32 channel) { return &Ps2_w->dma_que[buffer & 1][chan_index(channel)]; }

void cpDmaInit() {
    sceGsResetPath();
    sceDmaReset(1);
    sceVpu0Reset();
    for (u32 i = 0; i < 20; i++) {
        // i runs through both buffers: 13 is buffer 1, channel 3.
        DmaQueDesc* q = &Ps2_w->dma_que[i / 10][i % 10];
        q->channel = s32(i % 10);
        q->chan = ptr32<DmaChan>(dma_chcr_adrs[i % 10]);
    }
    // Until the effects code writes a flare, each packet is an empty chain
    // that still ends with its interrupt, so a queued step never stalls.
    for (u32 parity = 0; parity < 2; parity++) cpDmaAddEndTag(lensflare_trans_pkt(parity), 0, 1, 0);
}

void cpDmaInitQueue(s32 channel, s32 capacity, int (*handler)(int)) {
    s32 id = AddDmacHandler(channel, handler, 0);
    if (capacity < 0) capacity = 0;
    if (u32(capacity) > kDmaQueCapacity) capacity = s32(kDmaQueCapacity);
    for (u32 buffer = 0; buffer < 2; buffer++) {
        DmaQueDesc* q = dma_que(buffer, channel);
        q->entries = ptr32<u32>(dma_queue_adrs(buffer));
        q->capacity = capacity;
        q->handler_id = id;
        q->cancel = 0;
        q->read = q->write = q->count = 0;
    }
    // Comes last, so the channel's interrupt is enabled only when both descriptors are complete.
    EnableDmac(channel);
}

s32 cpDmaAddQueue(u32 entry, s32 channel) {
    DmaQueDesc* q = dma_que(Ps2_w->draw_index, channel);
    u32 kind = entry >> 28;
    u32 address = entry & 0x0fffffffu;
    // The lens flare may have address 0 because dma_que_send picks its packet by frame parity.
    if (address == 0 && kind != kDmaQueLensflare) return -1;
    if (q->cancel) return -1;
    // While a queue is built, write and count rise together from 0, so this test also keeps write
    // inside the array.
    if (q->count >= q->capacity || !q->entries) return -1;
    q->entries[q->write] = entry;
    q->write++;
    q->count++;
    // Marked only once the entry is accepted; a refused image keeps its old status.
    if (kind == kDmaQueImage) {
        u8* status = ee_ptr(address + kImgStatusOffset);
        ee_st32(status, ee_ld32(status) | kImgQueued);
    }
    return 0;
}

void dma_que_send(DmaQueDesc* q, u32 entry) {
    u32 kind = entry >> 28;
    u32 address = entry & 0x0fffffffu;
    DmaChan* chan = q->chan.get();
    switch (kind) {
        case kDmaQueImage: {
            u8* status = ee_ptr(address + kImgStatusOffset);
            ee_st32(status, ee_ld32(status) | kImgSending);
            start_chain(chan, ee_ld32(ee_ptr(address + kImgChainOffset)));
            break;
        }
        case kDmaQueGifIdle: {
            DmaChan* gif = sceDmaGetChan(2);
            while (gif->chcr & DMA_CHCR_STR) kx_dma_wait_point(2, "the GIF channel to stop before a GS register list");
            start_chain(chan, address);
            break;
        }
        case kDmaQueLensflare:
            start_chain(chan, lensflare_trans_pkt(Ps2_w->draw_index ^ 1));
            break;
        default:
            start_chain(chan, address);
            break;
    }
}

void cpDmaStartQueue(s32 channel) {
    // Interrupts stay off to the end because the DMA-end handler works with the same descriptors.
    DIntr();
    DmaQueDesc* now = dma_que(Ps2_w->draw_index, channel);
    // Also lifts an earlier cpDmaCancelQueue on this buffer.
    now->cancel = 0;
    now->read = now->write = now->count = 0;
    DmaQueDesc* sent = dma_que(Ps2_w->draw_index ^ 1, channel);
    if (sent->count > 0 && sent->entries) {
        u32 entry = sent->entries[sent->read];
        u32 kind = entry >> 28;
        u32 address = entry & 0x0fffffffu;
        // Writes the data cache back to memory, since the DMA controller does not see packet words
        // still held in the cache.
        FlushCache(0);
        if (kind == kDmaQueImage) {
            u8* status = ee_ptr(address + kImgStatusOffset);
            ee_st32(status, ee_ld32(status) | kImgStarted | kImgSending);
            start_chain(sent->chan.get(), ee_ld32(ee_ptr(address + kImgChainOffset)));
        } else {
            start_chain(sent->chan.get(), address);
        }
    }
    EIntr();
}

void cpDmaCancelQueue(s32 channel) {
    DmaQueDesc* q = dma_que(Ps2_w->draw_index, channel);
    q->read = q->write = q->count = 0;
    // Holds until cpDmaStartQueue next runs with this buffer as the one being built; meanwhile
    // cpDmaAddQueue returns -1.
    q->cancel = 1;
}

s32 cpDmaWorkingCk(s32) {
    DmaQueDesc* q = dma_que(Ps2_w->draw_index ^ 1, 1);
    const DmaChan* chan = sceDmaGetChan(1);
    // STR alone would miss the gap between one entry ending and the next starting; count alone
    // would miss a transfer still running.
    if (q->count > 0 || (chan->chcr & DMA_CHCR_STR)) {
        kx_dma_wait_point(1, "the DMA queue of channel 1 to drain");
        return 1;
    }
    sceGsSyncPath(0, 0);
    return 0;
}

// ---- tags and VIF codes ----------------------------------------------------------

u32 cpDmaAddCntTag(u32 tag, u32 qwc, s32 irq, s32 pce) {
    // CNT data follows the tag itself, so this word carries no address, just the scratchpad bit.
    return put_tag(tag, DMA_CNT, qwc, ee_is_spr(tag) ? 0x80000000u : 0, irq, pce);
}
u32 cpDmaAddNextTag(u32 tag, u32 qwc, u32 address, s32 irq, s32 pce) {
    return put_tag(tag, DMA_NEXT, qwc, tag_address(address), irq, pce);
}
u32 cpDmaAddRefTag(u32 tag, u32 qwc, u32 address, s32 irq, s32 pce) {
    return put_tag(tag, DMA_REF, qwc, tag_address(address), irq, pce);
}
u32 cpDmaAddRefeTag(u32 tag, u32 qwc, u32 address, s32 irq, s32 pce) {
    return put_tag(tag, DMA_REFE, qwc, tag_address(address), irq, pce);
}
u32 cpDmaAddEndTag(u32 tag, u32 qwc, s32 irq, s32 pce) {
    return put_tag(tag, DMA_END, qwc, ee_is_spr(tag) ? 0x80000000u : 0, irq, pce);
}

u32 cpDmaAddVIFTag(u32 quadword, u32 qwc) {
    u8* p = ee_ptr(quadword);
    std::memset(p, 0, 16);
    // The codes take the last two words so that the DIRECTHL data starts on a quadword boundary,
    // as the VIF requires.
    ee_st32(p + 8, vif_code(VIF_FLUSHA));
    ee_st32(p + 12, vif_code(VIF_DIRECTHL, 0, qwc));
    return quadword + 16;
}

u32 cpDmaAddVIFTag2(u32 tag, u32 qwc) {
    u8* p = ee_ptr(tag);
    ee_st32(p + 8, vif_code(VIF_NOP));
    ee_st32(p + 12, vif_code(VIF_DIRECTHL, 0, qwc));
    return tag + 16;
}

// ---- image-upload packets --------------------------------------------------------

u32 dma_image_qwords(s32 psm, s32 w, s32 h) {
    // The product is 64 bits wide so that two 16-bit sizes cannot overflow it. A 256 x 256 picture
    // gives 4,096 quadwords in PSMT8 and 2,048 in PSMT4.
    u64 pixels = u64(u32(w) & 0xffff) * u64(u32(h) & 0xffff);
    switch (u32(psm)) {
        case PSMCT32: return u32(pixels * 4 / 16);
        // Three bytes a pixel: the GS takes packed 24-bit data, and four
        // would read a quarter past the end of the picture.
        case PSMCT24: return u32((pixels * 3 + 15) / 16);
        case PSMCT16: return u32(pixels * 2 / 16);
        case PSMT8: return u32(pixels / 16);
        case PSMT4: return u32(pixels / 32);
        default: return u32(pixels * 4 / 16);
    }
}

void cpDmaMakeImagePacket(u32 packet, u32 next, u32 data, s32 dbp, s32 dbw, s32 psm, s32 x, s32 y, s32 w, s32 h) {
    u32 size = dma_image_qwords(psm, w, h);
    // Overwrites the start of the scratchpad, and the final copy always writes 256 bytes to
    // packet, however short the chain is.
    u8* s = ee_ptr(kSprStaging);
    std::memset(s, 0, 256);
    // The 6 covers the A+D tag, four register writes and the image tag; the DIRECTHL count must
    // match it.
    u32 q = cpDmaAddCntTag(kSprStaging, 6, 0, 0);
    cpDmaAddVIFTag2(kSprStaging, 6);
    auto put = [&](u64 lo, u64 hi) {
        ee_st64(ee_ptr(q), lo);
        ee_st64(ee_ptr(q + 8), hi);
        q += 16;
    };
    put(gif_tag_lo(4, false, false, 0, GIF_PACKED, 1), GIFD_AD);
    put((u64(u32(dbp) & 0x3fff) << 32) | (u64(u32(dbw) & 0x3f) << 48) | (u64(u32(psm) & 0x3f) << 56), GS_BITBLTBUF);
    put((u64(u32(x) & 0x7ff) << 32) | (u64(u32(y) & 0x7ff) << 48), GS_TRXPOS);
    put(u64(u32(w) & 0xfff) | (u64(u32(h) & 0xfff) << 32), GS_TRXREG);
    // Writing TRXDIR starts the transfer in the GS, so the other three registers have to be set
    // before it; 0 means host to local.
    put(0, GS_TRXDIR);
    put(gif_tag_lo(size, true, false, 0, GIF_IMAGE, 0), 0);
    // The data tag lands at offset 0x70, after one DMA tag and six quadwords. When the chain goes
    // on, an empty NEXT tag at 0x80 makes the jump.
    if (next == 0) {
        u32 t = cpDmaAddRefeTag(q, size, data, 1, 0);
        cpDmaAddVIFTag2(q, size);
        q = t;
    } else {
        u32 t = cpDmaAddRefTag(q, size, data, 0, 0);
        cpDmaAddVIFTag2(q, size);
        q = cpDmaAddNextTag(t, 0, next, 0, 0);
    }
    std::memcpy(ee_ptr(packet), s, 256);
}
