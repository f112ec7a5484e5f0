/*
 * Runs a channel's transfer to completion inside the call that starts it. A send on channel 1 or 2
 * loads the register image, feeds the data to VIF1 or the GIF, then clears STR, sets the status
 * bit and raises the DMA-end interrupt. Channels 3 and 4 are handed to the IPU code instead. The
 * walker also records where each chain started and its last tag, and two counters track progress,
 * so that the wait point can tell a wait that may still end from a dead one.
 */
#include "platform/dma.h"

#include "platform/ipu.h"

#include <cstring>

#include "platform/gif.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vif.h"

namespace {

// Indexed by a tag's id, bits 28-30 of its first word, so the order must match DmaTagId.
const char* const kTagNames[8] = {"refe", "cnt", "next", "ref", "refs", "call", "ret", "end"};

// Kept only for the fatal messages; the walk itself runs on the channel registers.
struct ChainInfo {
    u32 start = 0;        // TADR the chain started at
    u32 last_tag = 0;     // address of its last tag
    u32 last_lo = 0;      // that tag's first word
    bool chain = false;
};
ChainInfo last_chain[10];

// Progress counters for the wait check.
u64 transfers = 0;        // transfers started
u64 raised = 0;           // DMA-end interrupts raised
// The all-ones start value matches no real count, so the first wait point after a reset never
// reports a dead wait.
u64 wait_seen = ~0ull;    // transfers + raised as the last wait point left it

DmaChan& chan(int ch) { return *ee_as<DmaChan>(dma_chan_addr(ch)); }

// Matches by exact address, so a copy of a channel record gives -1.
int chan_number(const DmaChan* c) {
    for (int ch = 0; ch < 10; ch++)
        if (c == &chan(ch)) return ch;
    return -1;
}

// Console address -> the register form (bit 31 = scratchpad) and back.
u32 to_reg(u32 addr) {
    // The low four bits are dropped because transfers work in whole qwords: 0x70000018 becomes
    // 0x80000010.
    if (ee_is_spr(addr) || (addr & 0x80000000u)) return 0x80000000u | (addr & EE_SPR_MASK & ~15u);
    return addr & EE_RAM_MASK & ~15u;
}
u32 from_reg(u32 reg) {
    if (reg & 0x80000000u) return EE_SPR_BASE | (reg & EE_SPR_MASK & ~15u);
    return reg & EE_RAM_MASK & ~15u;
}

// Send qwc qwords starting at register address reg to the channel's peripheral.
void send_data(int ch, u32 reg, u32 qwc) {
    bool spr = reg & 0x80000000u;
    u32 size = spr ? EE_SPR_SIZE : EE_RAM_SIZE;
    u32 off = reg & (size - 1);
    while (qwc) {
        // Splits the run where the memory ends, since the data must be contiguous at p. With one
        // qword of room and qwc 3, one goes first, off wraps to 0 and the other two come from the
        // start.
        u32 room = (size - off) / 16;
        u32 n = qwc < room ? qwc : room;
        const u8* p = ee_ptr((spr ? EE_SPR_BASE : 0) | off);
        if (ch == 1)
            vif1_write(reinterpret_cast<const u32*>(p), n * 4);
        else if (ch == 2)
            gif_path_write(3, p, n);
        qwc -= n;
        off = (off + n * 16) & (size - 1);
    }
}

// The channel must look stopped before the interrupt is raised, so that a handler finds STR clear
// and its status bit set.
void finish(int ch) {
    DmaChan& c = chan(ch);
    c.chcr &= ~DMA_CHCR_STR;
    dma_d_stat() |= 1u << ch;
    raised++;
    kx_raise_dmac(ch);
}

bool supported(int ch, const char* call) {
    if (ch == 1 || ch == 2) return true;
    kx_log("dma", "%s on channel %d: only channels 1 to 4 run here; ignored", call, ch);
    return false;
}

void walk_chain(int ch) {
    DmaChan& c = chan(ch);
    ChainInfo& info = last_chain[ch];
    info = ChainInfo{};
    info.chain = true;
    info.start = from_reg(c.tadr);
    bool tte = c.chcr & DMA_CHCR_TTE;
    bool tie = c.chcr & DMA_CHCR_TIE;
    if (tte && ch == 2) {
        static bool warned = false;
        if (!warned) kx_log("dma", "tag transfer on the GIF channel is not sent to the GIF (reported once)");
        warned = true;
    }
    // The call depth and return addresses are worked on in locals and written back after the loop.
    u32 asp = (c.chcr >> DMA_CHCR_ASP_SHIFT) & 3;
    u32 asr[2] = {c.asr0, c.asr1};
    // A transfer started with QWC left over sends that first, then goes on as
    // if the tag in CHCR.TAG had just been read.
    bool stop = false;
    if (c.qwc) {
        send_data(ch, c.madr, c.qwc & 0xffff);
        c.madr = to_reg(from_reg(c.madr) + (c.qwc & 0xffff) * 16);
        c.qwc = 0;
        u32 id = (c.chcr >> 28) & 7;
        stop = id == DMA_REFE || id == DMA_END || ((c.chcr >> 31) && tie);
    }
    for (u32 count = 0; !stop; count++) {
        if (count >= DMA_MAX_TAGS)
            kx_fatal("DMA channel %d: the chain from 0x%08x runs past %u tags (last tag at 0x%08x, %s); "
                     "it loops or has no end tag", ch, info.start, DMA_MAX_TAGS, info.last_tag,
                     kTagNames[(info.last_lo >> 28) & 7]);
        // TADR is read afresh on each turn; every case below has to leave it at the following tag.
        u32 tag_at = from_reg(c.tadr);
        const u8* t = ee_ptr(tag_at);
        u32 lo = ee_ld32(t), hi = ee_ld32(t + 4);
        info.last_tag = tag_at;
        info.last_lo = lo;
        u32 qwc = lo & 0xffff;
        u32 id = (lo >> 28) & 7;
        bool irq = lo >> 31;
        u32 addr = hi & 0x80000000u ? (0x80000000u | (hi & EE_SPR_MASK & ~15u)) : (hi & EE_RAM_MASK & ~15u);
        // The tag's upper half replaces CHCR bits 16-31, while the control bits below, TTE and TIE
        // among them, stay.
        c.chcr = (c.chcr & 0xffff) | (lo & 0xffff0000u);
        // The tag's upper two words must reach VIF1 ahead of the tag's own data.
        if (tte && ch == 1) vif1_write_tag_words(ee_ld32(t + 8), ee_ld32(t + 12));
        u32 after_tag = to_reg(tag_at + 16);
        switch (id) {
            case DMA_REFE:
                c.madr = addr;
                c.tadr = after_tag;
                // Stopping only prevents another turn; this tag's data is still sent below the
                // switch.
                stop = true;
                break;
            case DMA_CNT:
                c.madr = after_tag;
                // The next tag follows the data: a tag at 0x1000 with qwc 2 has data at 0x1010 and
                // the next tag at 0x1030.
                c.tadr = to_reg(from_reg(after_tag) + qwc * 16);
                break;
            case DMA_NEXT:
                c.madr = after_tag;
                c.tadr = addr;
                break;
            case DMA_REF:
            case DMA_REFS:  // the stall control never holds: the data is always written
                c.madr = addr;
                c.tadr = after_tag;
                break;
            case DMA_CALL:
                if (asp >= 2)
                    kx_fatal("DMA channel %d: call tag at 0x%08x with the call stack already full "
                             "(two calls deep) in the chain from 0x%08x", ch, tag_at, info.start);
                c.madr = after_tag;
                // The return address lies past the call's own data, which is sent before the
                // called chain is read.
                asr[asp++] = to_reg(from_reg(after_tag) + qwc * 16);
                c.tadr = addr;
                break;
            case DMA_RET:
                c.madr = after_tag;
                // Returns to the latest call; with no call open, the tag ends the chain as an end
                // tag does.
                if (asp > 0) {
                    c.tadr = asr[--asp];
                } else {
                    c.tadr = to_reg(from_reg(after_tag) + qwc * 16);
                    stop = true;
                }
                break;
            default:  // DMA_END
                c.madr = after_tag;
                c.tadr = to_reg(from_reg(after_tag) + qwc * 16);
                stop = true;
                break;
        }
        c.qwc = qwc;
        send_data(ch, c.madr, qwc);
        c.madr = to_reg(from_reg(c.madr) + qwc * 16);
        c.qwc = 0;
        // An interrupt tag ends the chain only with TIE set, and after its data has gone out. TADR
        // already points past it.
        if (irq && tie) stop = true;
    }
    c.asr0 = asr[0];
    c.asr1 = asr[1];
    c.chcr = (c.chcr & ~(3u << DMA_CHCR_ASP_SHIFT)) | (asp << DMA_CHCR_ASP_SHIFT);
}

}  // namespace

u32& dma_d_stat() { return *ee_as<u32>(DMA_D_STAT); }
u32& dma_d_ctrl() { return *ee_as<u32>(DMA_D_CTRL); }

int sceDmaReset(int mode) {
    for (int ch = 0; ch < 10; ch++) std::memset(&chan(ch), 0, sizeof(DmaChan));
    dma_d_stat() = 0;
    dma_d_ctrl() = mode ? 1 : 0;  // DMAE
    // Forgets the old chains, so a later message cannot name one from before the reset.
    for (auto& i : last_chain) i = ChainInfo{};
    return 0;
}

DmaChan* sceDmaGetChan(int channel) {
    if (channel < 0 || channel >= 10) return nullptr;
    return &chan(channel);
}

void sceDmaSend(DmaChan* c, u32 tag_addr) {
    int ch = c ? chan_number(c) : -1;
    if (ch < 0) kx_fatal("sceDmaSend on a record that is not a DMA channel");
    if (ch == 4) {   // memory to IPU: the IPU stand-in walks the chain
        // Mode bits are cleared and set to 1, chain mode, before STR goes on. The counters and
        // chain record here are left alone.
        ipu_dma_to((c->chcr & ~(3u << DMA_CHCR_MOD_SHIFT)) | (1u << DMA_CHCR_MOD_SHIFT) | DMA_CHCR_DIR | DMA_CHCR_STR,
                   0, 0, tag_addr);
        return;
    }
    if (!supported(ch, "sceDmaSend")) return;
    transfers++;
    c->tadr = to_reg(tag_addr);
    // With QWC at zero the walk begins by reading the tag at TADR.
    c->qwc = 0;
    c->chcr = (c->chcr & ~(3u << DMA_CHCR_MOD_SHIFT)) | (1u << DMA_CHCR_MOD_SHIFT) | DMA_CHCR_DIR | DMA_CHCR_STR;
    walk_chain(ch);
    finish(ch);
}

void sceDmaSendN(DmaChan* c, u32 addr, int qwc) {
    int ch = c ? chan_number(c) : -1;
    if (ch < 0) kx_fatal("sceDmaSendN on a record that is not a DMA channel");
    if (ch == 3 || ch == 4) {   // the IPU's channels, normal mode
        u32 chcr = (c->chcr & ~(3u << DMA_CHCR_MOD_SHIFT)) | DMA_CHCR_STR;
        if (ch == 4) ipu_dma_to(chcr | DMA_CHCR_DIR, addr, u32(qwc) & 0xffff, 0);
        else ipu_dma_from(chcr & ~DMA_CHCR_DIR, addr, u32(qwc) & 0xffff);
        return;
    }
    if (!supported(ch, "sceDmaSendN")) return;
    transfers++;
    last_chain[ch] = ChainInfo{};
    last_chain[ch].start = addr;
    c->madr = to_reg(addr);
    // QWC holds 16 bits, so 0x10001 would send one qword.
    c->qwc = u32(qwc) & 0xffff;
    c->chcr = (c->chcr & ~(3u << DMA_CHCR_MOD_SHIFT)) | DMA_CHCR_DIR | DMA_CHCR_STR;
    send_data(ch, c->madr, c->qwc);
    // MADR is left just past the data sent, as after a chain.
    c->madr = to_reg(from_reg(c->madr) + c->qwc * 16);
    c->qwc = 0;
    finish(ch);
}

int sceDmaSync(DmaChan* c, int mode, int timeout) { return 0; }

void kx_dma_reset() {
    sceDmaReset(1);
    vif1_reset();
    gif_reset();
    wait_seen = ~0ull;
}

void kx_dma_wait_point(int channel, const char* what) {
    // An out-of-range channel falls back to 0, which affects only the messages.
    int ch = channel >= 0 && channel < 10 ? channel : 0;
    if (kx_intr_mask_depth() > 0 || kx_in_interrupt()) {
        kx_fatal("waiting for %s with interrupts %s: the DMA-end interrupt of channel %d can never be "
                 "delivered", what, kx_in_interrupt() ? "inside a handler" : "masked", ch);
    }
    // Compared before delivery, so one turn passes after each change. With 3 transfers and 3
    // interrupts, the first turn stores 6 and a second turn still at 6 is fatal. Callers should
    // therefore test their own condition before each call.
    if (transfers + raised == wait_seen) {
        const ChainInfo& i = last_chain[ch];
        u32 id = (i.last_lo >> 28) & 7;
        if (i.chain)
            kx_fatal("waiting for %s, but DMA channel %d has stopped and no DMA-end interrupt is coming: "
                     "its last chain (from 0x%08x) ended at the %s tag at 0x%08x%s", what, ch, i.start,
                     kTagNames[id], i.last_tag, (i.last_lo >> 31) ? "" : ", which has no interrupt bit");
        kx_fatal("waiting for %s, but DMA channel %d is idle and no DMA-end interrupt is coming", what, ch);
    }
    kx_interrupt_point();
    // Taken after delivery, so transfers started by the handlers are already counted.
    wait_seen = transfers + raised;
}
