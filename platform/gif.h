// The GIF: the GS's front door. It takes GIF packets (a GIF tag, then the data
// the tag describes) on three paths and turns them into writes of the GS's
// general registers:
//   path 1  VU1 XGKICK (packets in VU1 data memory)
//   path 2  VIF1 DIRECT / DIRECTHL
//   path 3  DMA channel 2
// Each path keeps its own parser state, so a packet may arrive in pieces (for
// example over several DIRECT codes) and goes on where the last piece stopped.
#pragma once
#include "platform/types.h"

// Where the register writes go. The default sink is gs_write; tests put a
// recorder here to see exactly what the GIF sends.
using GifSink = void (*)(u32 reg, u64 value);
GifSink gif_set_sink(GifSink sink);   // nullptr restores gs_write; returns the old one

// Whether the whole loops of a PACKED tag whose registers are one of the GS's
// vertex lists go to the GS in one call (on by default; the writes are those
// of the qword-by-qword path). Tests compare the two. Returns the old setting.
bool gif_set_runs(bool on);

void gif_reset();                     // every path idle, Q = 1.0

// Hand count qwords (16 bytes each, little-endian) to path 2 or 3.
void gif_path_write(int path, const u8* data, u32 count);
// True when the path is between packets (the last tag had EOP and its data
// is complete, or nothing arrived yet).
bool gif_path_idle(int path);

// Path 1: run the packets of an XGKICK from VU1 data memory (mem_qwords
// qwords, addresses wrap) starting at qword start, up to the end of the
// packet whose tag has EOP. Returns the qwords consumed.
u32 gif_path1_xgkick(const u8* vu_mem, u32 mem_qwords, u32 start);

// Tag fields, for packet writers and tests.
constexpr u64 gif_tag_lo(u32 nloop, bool eop, bool pre, u32 prim, u32 flg, u32 nreg) {
    return u64(nloop & 0x7fff) | (u64(eop) << 15) | (u64(pre) << 46) | (u64(prim & 0x7ff) << 47) |
           (u64(flg & 3) << 58) | (u64(nreg & 0xf) << 60);
}
enum GifFlg : u32 { GIF_PACKED = 0, GIF_REGLIST = 1, GIF_IMAGE = 2 };
// PACKED register descriptors.
enum GifDesc : u32 {
    GIFD_PRIM = 0x0, GIFD_RGBAQ = 0x1, GIFD_ST = 0x2, GIFD_UV = 0x3, GIFD_XYZF2 = 0x4, GIFD_XYZ2 = 0x5,
    GIFD_TEX0_1 = 0x6, GIFD_TEX0_2 = 0x7, GIFD_CLAMP_1 = 0x8, GIFD_CLAMP_2 = 0x9, GIFD_FOG = 0xa,
    GIFD_XYZF3 = 0xc, GIFD_XYZ3 = 0xd, GIFD_AD = 0xe, GIFD_NOP = 0xf,
};
