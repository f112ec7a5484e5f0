// The GS privileged registers (display set-up, CSR, IMR, ...) and the display
// read-out that turns the displayed frame buffer into an RGBA picture.
#pragma once
#include <vector>

#include "platform/types.h"

constexpr u32 GS_P_PMODE = 0x12000000;
constexpr u32 GS_P_SMODE1 = 0x12000010;
constexpr u32 GS_P_SMODE2 = 0x12000020;
constexpr u32 GS_P_SRFSH = 0x12000030;
constexpr u32 GS_P_SYNCH1 = 0x12000040;
constexpr u32 GS_P_SYNCH2 = 0x12000050;
constexpr u32 GS_P_SYNCV = 0x12000060;
constexpr u32 GS_P_DISPFB1 = 0x12000070;
constexpr u32 GS_P_DISPLAY1 = 0x12000080;
constexpr u32 GS_P_DISPFB2 = 0x12000090;
constexpr u32 GS_P_DISPLAY2 = 0x120000A0;
constexpr u32 GS_P_EXTBUF = 0x120000B0;
constexpr u32 GS_P_EXTDATA = 0x120000C0;
constexpr u32 GS_P_EXTWRITE = 0x120000D0;
constexpr u32 GS_P_BGCOLOR = 0x120000E0;
constexpr u32 GS_P_CSR = 0x12001000;
constexpr u32 GS_P_IMR = 0x12001010;
constexpr u32 GS_P_BUSDIR = 0x12001040;
constexpr u32 GS_P_SIGLBLID = 0x12001080;

struct GsPrivRegs {
    u64 pmode, smode1, smode2, srfsh, synch1, synch2, syncv;
    u64 dispfb1, display1, dispfb2, display2;
    u64 extbuf, extdata, extwrite, bgcolor;
    u64 imr, busdir;   // SIGLBLID is kept by the GS core (gs_core_siglblid)
};
GsPrivRegs& gs_priv();
void gs_priv_reset();               // all zero, IMR all masked (0x7f00)
// Reads and writes by address; CSR goes to the virtual clock's CSR.
void gs_priv_write(u32 addr, u64 value);
u64 gs_priv_read(u32 addr);

// Field helpers.
constexpr u64 gs_dispfb(u32 fbp, u32 fbw, u32 psm, u32 dbx, u32 dby) {
    return u64(fbp & 0x1ff) | (u64(fbw & 0x3f) << 9) | (u64(psm & 0x1f) << 15) | (u64(dbx & 0x7ff) << 32) |
           (u64(dby & 0x7ff) << 43);
}
constexpr u64 gs_display(u32 dx, u32 dy, u32 magh, u32 magv, u32 dw, u32 dh) {
    return u64(dx & 0xfff) | (u64(dy & 0x7ff) << 12) | (u64(magh & 0xf) << 23) | (u64(magv & 3) << 27) |
           (u64(dw & 0xfff) << 32) | (u64(dh & 0x7ff) << 44);
}

// The picture on screen: the displayed frame buffer rectangle, RGBA bytes,
// alpha 255, row after row.
struct GsPicture {
    u32 width = 0;
    u32 height = 0;
    std::vector<u8> rgba;
};
// Reads out what the two circuits show now (see docs/graphics.md). With no
// circuit on, the picture is the background colour at the last size (640 x 224
// at first).
void gs_display_read(GsPicture& out);

// The hash of a picture, the one every frame comparison uses (the frame hash
// file, the golden frames, the tests' picture checks): 64-bit XXH3 over the
// RGBA rows, seeded with the width and the height, so that two pictures of
// the same bytes and another shape differ.
u64 gs_picture_hash(const GsPicture& pic);
