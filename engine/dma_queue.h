// The per-frame DMA packet queue of channel 1, the DMA tag and VIF code
// writers, and the GS image-upload packet builder.
//
// Producers append 32-bit queue words (kind in bits 28-31, console address in
// bits 0-27) to the queue of the frame being built; at the start of the next
// frame cpDmaStartQueue sends the first entry and the DMA-end handler
// (DmaInterrupt, engine/dbuff.cpp) sends each following one when the previous
// one has ended. One queue per frame parity, so one is filled while the other
// is sent.
#pragma once
#include "engine/ee_map.h"
#include "platform/dma.h"
#include "platform/memory.h"
#include "platform/types.h"

// Queue word kinds.
enum : u32 {
    kDmaQueChain = 0,      // a source chain, sent unchanged
    kDmaQueImage = 1,      // a texture record: chain at +0x28, status word at +0x30
    kDmaQueGifIdle = 2,    // a source chain started only when the GIF channel is idle
    kDmaQueTexture = 3,    // a source chain (texture uploads without status)
    kDmaQueLensflare = 4,  // the lens-flare step, address 0
};
constexpr u32 dma_que_word(u32 kind, u32 addr) { return (kind << 28) | (addr & 0x0fffffffu); }

// Status bits of an image-packet record's word at +0x30.
enum : u32 { kImgQueued = 1u << 0, kImgSending = 1u << 1, kImgSent = 1u << 2, kImgStarted = 0x1000 };
constexpr u32 kImgChainOffset = 0x28;
constexpr u32 kImgStatusOffset = 0x30;

// One queue descriptor (36 bytes); 2 frame buffers x 10 channels of them sit
// in Ps2_system_work.
struct DmaQueDesc {
    ptr32<DmaChan> chan;   // +0x00 the channel's register block
    s32 channel;           // +0x04 0 to 9
    ptr32<u32> entries;    // +0x08 array of queue words
    s32 capacity;          // +0x0c
    u8 cancel;             // +0x10 nonzero: refuses new entries
    u8 _11[3];
    s32 handler_id;        // +0x14 result of AddDmacHandler
    s32 count;             // +0x18 entries added (building) or left (sending)
    s32 write;             // +0x1c next free slot
    s32 read;              // +0x20 entry now being sent
};
static_assert(sizeof(DmaQueDesc) == 36);
static_assert(offsetof(DmaQueDesc, cancel) == 0x10);
static_assert(offsetof(DmaQueDesc, handler_id) == 0x14);
static_assert(offsetof(DmaQueDesc, read) == 0x20);

// ---- where the queue's memory lives (DMA window) ----------------------------------
constexpr u32 kDmaQueCapacity = 1024;
constexpr u32 EE_DMA_QUEUE = EE_WIN_DMA;                 // two arrays of 1,024 words (channel 1)
constexpr u32 EE_LENSFLARE_PKT = EE_WIN_DMA + 0x2000;    // two 4,096-byte lens-flare packets
constexpr u32 kLensflarePktSize = 4096;
EE_PLACE(EE_WIN_DMA, EE_WIN_TEXTURE, EE_DMA_QUEUE, 2 * kDmaQueCapacity * 4);
EE_PLACE(EE_WIN_DMA, EE_WIN_TEXTURE, EE_LENSFLARE_PKT, 2 * kLensflarePktSize);
// Sbuff_Packet_Buff: the full-screen copy's ten packet slots (quadword aligned),
// above the ordering tables' packet space.
constexpr u32 EE_SBUFF_PKT = EE_WIN_DMA + 0x1f0000;
constexpr u32 kSbuffPktSize = 1536;
constexpr u32 kSbuffPktSlots = 10;
EE_PLACE(EE_WIN_DMA, EE_WIN_TEXTURE, EE_SBUFF_PKT, kSbuffPktSlots * kSbuffPktSize);
static_assert(EE_SBUFF_PKT % 16 == 0 && kSbuffPktSize % 16 == 0);
static_assert(EE_DMA_QUEUE + 2 * kDmaQueCapacity * 4 <= EE_LENSFLARE_PKT);

// The queue array of channel 1 for frame buffer `buffer` (the program sets up
// no other channel's queue).
u32 dma_queue_adrs(u32 buffer);
// The lens-flare packet of frame buffer `parity` (filled by the effects code).
inline u32 lensflare_trans_pkt(u32 parity) { return EE_LENSFLARE_PKT + (parity & 1) * kLensflarePktSize; }

// The descriptor of a frame buffer and channel.
DmaQueDesc* dma_que(u32 buffer, s32 channel);
// The control-register address of each channel.
extern const u32 dma_chcr_adrs[10];

void cpDmaInit();
void cpDmaInitQueue(s32 channel, s32 capacity, int (*handler)(int));
s32 cpDmaAddQueue(u32 entry, s32 channel);
void cpDmaStartQueue(s32 channel);
void cpDmaCancelQueue(s32 channel);
s32 cpDmaWorkingCk(s32 channel);

// Sends one queue word on the channel: the chain it names (an image record's
// chain for kind 1), with tag transfer and the tag interrupt on. Kind 4 sends
// the lens-flare packet of the frame being sent.
void dma_que_send(DmaQueDesc* q, u32 entry);

// Tag writers: each clears the 16-byte tag and returns the address after it.
// The interrupt bit is set only when irq is exactly 1.
u32 cpDmaAddCntTag(u32 tag, u32 qwc, s32 irq, s32 pce);
u32 cpDmaAddNextTag(u32 tag, u32 qwc, u32 address, s32 irq, s32 pce);
u32 cpDmaAddRefTag(u32 tag, u32 qwc, u32 address, s32 irq, s32 pce);
u32 cpDmaAddRefeTag(u32 tag, u32 qwc, u32 address, s32 irq, s32 pce);
u32 cpDmaAddEndTag(u32 tag, u32 qwc, s32 irq, s32 pce);
// VIF codes: FLUSHA and DIRECTHL(qwc) in a cleared quadword; NOP and
// DIRECTHL(qwc) into words 2 and 3 of an existing tag.
u32 cpDmaAddVIFTag(u32 quadword, u32 qwc);
u32 cpDmaAddVIFTag2(u32 tag, u32 qwc);

// A 256-byte GS image-upload packet at `packet`: set-up for a host-to-local
// transfer of w x h pixels of format psm to (x, y) of the buffer at dbp/dbw,
// then the data at `data`; with next = 0 the chain ends there with the
// interrupt, else it goes on at next.
void cpDmaMakeImagePacket(u32 packet, u32 next, u32 data, s32 dbp, s32 dbw, s32 psm, s32 x, s32 y, s32 w, s32 h);
// Quadwords of picture data of a w x h upload in format psm.
u32 dma_image_qwords(s32 psm, s32 w, s32 h);
