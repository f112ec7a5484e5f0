// GS register lists: lists of A+D register settings wrapped into DMA packets
// in a per-frame area and queued on channel 1 (or sent at once on the GIF
// channel), and the fixed lists the frame uses.
#pragma once
#include "engine/ee_map.h"
#include "platform/types.h"

constexpr u32 kGsMethodQwords = 1024;

// One frame parity's area: the packet space, then the counts.
struct alignas(16) GsMethodArea {
    u8 packets[kGsMethodQwords * 16];
    u32 count;   // lists queued this frame
    u32 used;    // quadwords of packet space used
    u32 _pad[2];
};
static_assert(sizeof(GsMethodArea) == kGsMethodQwords * 16 + 16);
static_assert(offsetof(GsMethodArea, count) == kGsMethodQwords * 16);

constexpr u32 EE_GS_METHOD_WORK = EE_WIN_DMA + 0x4000;
EE_PLACE(EE_WIN_DMA, EE_WIN_TEXTURE, EE_GS_METHOD_WORK, 2 * sizeof(GsMethodArea));
// Copies of fixed lists that ordering-table records name by address.
constexpr u32 EE_GS_FIXED_LISTS = EE_WIN_TEXTURE - 0x1000;
EE_PLACE(EE_WIN_DMA, EE_WIN_TEXTURE, EE_GS_FIXED_LISTS, 0x1000);
GsMethodArea* Gs_Method_Work(u32 parity);

// flags bit 15: send at once on the GIF channel; otherwise queue, as a
// kind-2 entry (after an idle GIF channel) when bits 0-14 are nonzero.
constexpr s32 kGsMethodImmediate = 0x8000;

void Gs_method_clear();
s32 Gs_method_set(const u64* list, s32 n, s32 flags);   // list: n A+D pairs (value, register)

extern const u64 gs_reset_tbl[15 * 2];
extern const u64 gs_reset_tbl_dc0[15 * 2];
extern const u64 gs_reset_tbl_dc1[15 * 2];
extern const u64 gs_zmsk_off_tbl[1 * 2];
extern const u64 gs_alpha_on_tbl[1 * 2];
extern const u64 gs_depthtest_off_tbl[1 * 2];
extern const u64 gs_depthtest_on_tbl[1 * 2];
extern const u64 gs_texflush_tbl[1 * 2];
extern const u64 gs_sbuff_on_tbl[8 * 2];
extern const u64 gs_sbuff_on_tbl_dc0[8 * 2];
extern const u64 gs_sbuff_on_tbl_dc1[8 * 2];
extern const u64 gs_sbuff_off_tbl0[2 * 2];
extern const u64 gs_sbuff_off_tbl1[2 * 2];
