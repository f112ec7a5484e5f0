// The DMA controller stand-in: the channel register images, the source-chain
// walker for channel 1 (VIF1) and channel 2 (GIF, path 3), and the console
// library calls on them.
//
// A transfer runs to its end inside sceDmaSend: the chain is walked and its
// data fed to VIF1 or the GIF at once. The channel then stops (STR cleared,
// D_STAT.CIS set) and the DMA-end interrupt is raised through the kernel,
// which delivers it from a trampoline, never recursively, and only while
// interrupts are not masked.
//
// The register images live in console memory at the channels' own addresses
// (0x1000n000, which mask to the otherwise unused main memory 0x8000-0xE0FF),
// so the program can keep a channel's 32-bit address in its records.
#pragma once
#include "platform/types.h"

// One channel's register block, laid out as the hardware's (a register every
// 16 bytes).
struct DmaChan {
    u32 chcr; u32 _pad0[3];
    u32 madr; u32 _pad1[3];
    u32 qwc;  u32 _pad2[3];
    u32 tadr; u32 _pad3[3];
    u32 asr0; u32 _pad4[3];
    u32 asr1; u32 _pad5[3];
    u32 _pad6[8];
    u32 sadr; u32 _pad7[3];
};
static_assert(sizeof(DmaChan) == 0x90);

// CHCR fields.
constexpr u32 DMA_CHCR_DIR = 1u << 0;
constexpr u32 DMA_CHCR_MOD_SHIFT = 2;       // 0 normal, 1 chain, 2 interleave
constexpr u32 DMA_CHCR_ASP_SHIFT = 4;       // call-stack depth
constexpr u32 DMA_CHCR_TTE = 1u << 6;
constexpr u32 DMA_CHCR_TIE = 1u << 7;
constexpr u32 DMA_CHCR_STR = 1u << 8;
constexpr u32 DMA_CHCR_TAG_SHIFT = 16;      // bits 16-31 of the last tag read

// Channel register addresses and the global registers.
constexpr u32 dma_chan_addr(int ch) {
    constexpr u32 base[10] = {0x10008000, 0x10009000, 0x1000A000, 0x1000B000, 0x1000B400,
                              0x1000C000, 0x1000C400, 0x1000C800, 0x1000D000, 0x1000D400};
    return base[ch];
}
constexpr u32 DMA_D_CTRL = 0x1000E000;
constexpr u32 DMA_D_STAT = 0x1000E010;
u32& dma_d_stat();    // CIS bits 0-9 (channel n finished), masks 16-25
u32& dma_d_ctrl();

// Source-chain tag ids.
enum DmaTagId : u32 { DMA_REFE = 0, DMA_CNT = 1, DMA_NEXT = 2, DMA_REF = 3, DMA_REFS = 4, DMA_CALL = 5, DMA_RET = 6, DMA_END = 7 };
constexpr u64 dma_tag(u32 id, u32 qwc, u32 addr = 0, bool irq = false, bool spr = false) {
    return u64(qwc & 0xffff) | (u64(id & 7) << 28) | (u64(irq) << 31) | (u64(addr & 0x7fffffff) << 32) |
           (u64(spr) << 63);
}

// ---- the console library ---------------------------------------------------
// mode 1 resets the controller: every channel stopped and cleared, D_STAT clear.
int sceDmaReset(int mode);
DmaChan* sceDmaGetChan(int channel);
// Start a source chain at the tag address (a main-memory address, a view of
// it, or a scratchpad address 0x70000000-0x70003FFF). TTE and TIE are taken
// from the channel's CHCR as the program left them.
void sceDmaSend(DmaChan* chan, u32 tag_addr);
// Normal mode: qwc qwords from addr.
void sceDmaSendN(DmaChan* chan, u32 addr, int qwc);
// Waits for the channel to stop (mode 0) or reports whether it runs (mode 1).
// Transfers end inside sceDmaSend, so the channel is always stopped here.
int sceDmaSync(DmaChan* chan, int mode, int timeout);

// ---- host side -----------------------------------------------------------------
// Put all channels, VIF1 and the GIF back to their start state.
void kx_dma_reset();

// A busy-wait on DMA work (a queue that the DMA-end handler drains, a channel
// that must stop) calls this once per turn of its loop. It delivers pending
// interrupts; when the loop comes round again with no transfer started and no
// DMA-end interrupt raised since, nothing can ever end the wait, and the run
// ends with a message naming `what` and the channel's last chain (typically
// a chain that ended without its interrupt tag).
void kx_dma_wait_point(int channel, const char* what);

// Chains longer than this many tags are taken to loop and end the run.
constexpr u32 DMA_MAX_TAGS = 1u << 20;
