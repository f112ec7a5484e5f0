// The texture side of GS local memory: the pool of 256 texture records, the
// page map of the texture area with its first-fit allocator, the two shared
// CLUT areas, the image packets that carry uploads and the clears.
//
// Blocks are 256-byte GS blocks; a page is 32 blocks (8 KB). Blocks 8,960 to
// 9,599 are a scratch area the callers place pictures in themselves; the
// allocator uses pages from block 9,600 up to the high bound (the end of VRAM,
// less the font's glyph area at the top once the font is set up).
#pragma once
#include <cstddef>

#include "platform/types.h"

// One texture record (64 bytes, in console memory: texture words and queue
// entries name it by its console address).
struct VramW {
    s16 in_use;        // +0x00 0 free, 1 taken from the pool, -1 filled by cpMakeVramData*
    s16 index;         // +0x02 pool index, or pack entry number / -1
    s16 psm;           // +0x04 GS storage mode
    s16 tbp;           // +0x06 base block
    s16 tbw;           // +0x08 buffer width / 64
    s16 width;         // +0x0a
    s16 height;        // +0x0c
    s16 pages;         // +0x0e 8 KB pages of the picture
    u32 pixels;        // +0x10 picture data in main memory
    s16 own_clut;      // +0x14 1: CLUT pages of its own behind the picture
    u16 clut_slot;     // +0x16 shared-area slot; bit 15: caller's choice
    s16 clut_psm;      // +0x18 -1: no CLUT
    s16 cbp;           // +0x1a CLUT base block of an own CLUT
    s16 clut_bw;       // +0x1c
    s16 clut_width;    // +0x1e
    s16 clut_height;   // +0x20
    s16 clut_pages;    // +0x22
    u32 clut_data;     // +0x24 CLUT in main memory
    u32 first_pkt;     // +0x28 first image packet of the last upload (the chain to send)
    u32 pkt_count;     // +0x2c
    u32 status;        // +0x30 upload status (bit 0 queued, 1 sending, 2 sent)
    u32 upload_mode;   // +0x34 0 image, 1 CLUT, 2 both
    s16 mip_level;     // +0x38
    s16 pages_taken;   // +0x3a
    u32 _3c;
};
static_assert(sizeof(VramW) == 64);
static_assert(offsetof(VramW, pixels) == 0x10);
static_assert(offsetof(VramW, own_clut) == 0x14);
static_assert(offsetof(VramW, clut_psm) == 0x18);
static_assert(offsetof(VramW, cbp) == 0x1a);
static_assert(offsetof(VramW, clut_data) == 0x24);
static_assert(offsetof(VramW, first_pkt) == 0x28);
static_assert(offsetof(VramW, status) == 0x30);
static_assert(offsetof(VramW, mip_level) == 0x38);
static_assert(offsetof(VramW, pages_taken) == 0x3a);

// One shared CLUT area (kind = mode x 2 + area).
struct CramArea {
    u32 record;        // console address of the area's VramW, 0 while not reserved
    u16 used;
    u16 capacity;
};
static_assert(sizeof(CramArea) == 8);

constexpr int kVramPages = 232;           // pages 280 to 511
constexpr s32 kVramAreaBlock = 8960;      // first block of the map
constexpr s32 kVramLowBound = 9600;
constexpr s32 kVramHighBound = 16384;

// The page map and the CLUT area table (0x110 bytes of Ps2_system_work).
struct VramMapArea {
    u8 page_map[kVramPages];   // +0x00 1 = page taken
    CramArea cram[4];          // +0xe8
    u8 _108[8];
};
static_assert(sizeof(VramMapArea) == 0x110);
static_assert(offsetof(VramMapArea, cram) == 0xe8);

// One 256-byte image packet.
struct alignas(16) ImagePkt {
    qword q[16];
};
static_assert(sizeof(ImagePkt) == 256);
constexpr int kImagePktPerFrame = 128;

// Texture area limits and the level list of the last TIM2 upload.
struct TexState {
    s32 low_bound;     // +0x00 blocks
    s32 high_bound;    // +0x04
    u32 level_count;   // +0x08
    u32 level[4];      // +0x0c VramW addresses, one per mip level
    u32 _1c;
};
static_assert(sizeof(TexState) == 0x20);

// Upload chunk: picture bytes per image packet at most.
constexpr u32 kUploadChunk = 0x70000;

// ---- records and space ---------------------------------------------------------
void cpVramInit();
void cpVramClear();
void cpVramClearEX();
void cpVramZeroAll();
VramW* cpPullVramW();
void cpPushVramW(VramW* record);
s32 cpSearchVramSpace(VramW* record);
void cpGetVramSpace(VramW* record);
void cpFreeVramSpace(VramW* record);
s32 cpVramCalcPageSize(s32 psm, s32 width, s32 height);
s32 cpGetTexWidth(s32 n);
s32 cpMakeVramData(u32 pack, VramW** records);
s32 cpMakeVramData2(u32 pack, VramW* record, s32 n);
s32 cpMakeVramData3(u32 file, VramW* record, s32 block);
// A record for the TIM2 picture at file (level 0) placed at block, with its
// CLUT, if any, as pages of its own right behind it; record index index. The
// whole record is rewritten. Returns the first block past the picture, or -1
// (record untouched) when the picture is damaged.
s32 vram_place_picture(u32 file, VramW* record, s32 index, s32 block);

// The font keeps the top of VRAM (from this block on) for its glyph cache; the
// allocator never places a texture there. kVramHighBound releases it.
void cpVramReserveTop(s32 block);
s32 cpVramReservedTop();

// ---- CLUT areas ------------------------------------------------------------------
s32 cpVramGetCramArea(s32 mode, s32 area, s32 count, u32 staging);
void cpVramGetCramAll();
void cpVramGetCramAllFmode();
s32 cpVramLoadToCram2(VramW* record, u32 clut);
s32 cpVramLoadToCram(s32 mode, s32 area, s32 slot, u32 clut);
void cpCramLoadToVramAll();
VramW* cpVramGetCramData2(s32 kind);
VramW* cpVramGetCramData(const VramW* record);
s32 cpVramGetCramBlock(s32 mode, s32 area, s32 slot);
s32 cpVramGetCramBlock2(const VramW* record);

// ---- uploads and packets -----------------------------------------------------------
// Returns 1 when the upload was queued; 0 when this frame's image packets or
// the DMA queue cannot take it (nothing is queued then).
s32 cpVramLoadTexture(VramW* record, s32 mode, s32 direct);
s32 cpVramGetBnum(s32 width, s32 height, s32 psm);
// The console address of the next free packet, or 0 when n more packets do not
// fit in this frame buffer's pool.
u32 cpPullImagePkt(s32 n);
void cpAllFreeImagePkt();

// Bytes of one row of pixels (PSMT4 rounds up to whole bytes); 0 for another mode.
s32 vram_row_bytes(s32 psm, s32 width);

// Fixed main-memory buffers.
constexpr u32 EE_CRAM_STAGING_8_16 = 0x00B88000;   // kind 2 staging buffer
constexpr u32 EE_CRAM_STAGING_8_32 = 0x00B98000;   // kind 3 staging buffer
constexpr u32 EE_VRAM_ZERO_BUFFER = 0x00F55800;    // 256 KB of zeros for cpVramZeroAll
