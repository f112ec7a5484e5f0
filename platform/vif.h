// VIF1: the command interpreter in front of VU1 and the GIF's path 2.
//
// DMA channel 1 pours a stream of 32-bit words into it (with tag transfer on,
// words 2 and 3 of each DMA tag come first). Each VIFcode is followed by the
// data it announces. DIRECT/DIRECTHL data goes straight to the GIF's path 2;
// the GIF keeps its parser state, so a GIF packet may span several DIRECTs.
//
// The codes that feed VU1 (UNPACK, MPG, MSCAL/MSCALF/MSCNT) are decoded with
// their exact lengths and their data is gathered whole; what happens to it is
// a hook (Vif1VuHooks) that the VU1 stand-in fills in. Until then each such
// kind is skipped with one log line. The VIF's own registers (CYCLE, MASK,
// MODE, ROW, COL, BASE, OFFSET, TOPS, ITOP, MARK) are kept here either way.
#pragma once
#include "platform/types.h"

struct Vif1Regs {
    u32 stat;          // bit 6 MRK (MARK seen), bit 13 ER1 (invalid code)
    u32 err;
    u32 mark;
    u32 cycle;         // CL bits 0-7, WL bits 8-15
    u32 mode;
    u32 num;
    u32 mask;
    u32 code;          // the VIFcode last taken
    u32 r[4];          // ROW
    u32 c[4];          // COL
    u32 base, ofst, tops, top, itops, itop, dbf;
    bool mskpath3;     // path 3 masked by MSKPATH3
};

// What the VU1 stand-in does with the codes that reach VU1. `data` holds the
// code's whole data (nwords 32-bit words); TOPS/TOP/ITOP bookkeeping of the
// program starts is already done in vif1_regs() when mscal is called.
struct Vif1VuHooks {
    void (*unpack)(u32 code, const u32* data, u32 nwords);
    void (*mpg)(u32 code, const u32* data, u32 nwords);
    void (*mscal)(u32 code);   // MSCAL, MSCALF or MSCNT (CMD in bits 24-30)
};
void vif1_set_vu_hooks(const Vif1VuHooks& hooks);

void vif1_reset();
Vif1Regs& vif1_regs();

// The DMA data stream: count 32-bit words, in order. The stream is counted in
// qwords so that DIRECT data starts on a qword and MPG data on 64 bits.
void vif1_write(const u32* words, u32 count);
// The two VIFcode words of a DMA tag sent with tag transfer (words 2 and 3).
void vif1_write_tag_words(u32 w2, u32 w3);
// True when no code is waiting for more data.
bool vif1_idle();

// VIFcode values, for packet writers and tests.
enum VifCmd : u32 {
    VIF_NOP = 0x00, VIF_STCYCL = 0x01, VIF_OFFSET = 0x02, VIF_BASE = 0x03, VIF_ITOP = 0x04,
    VIF_STMOD = 0x05, VIF_MSKPATH3 = 0x06, VIF_MARK = 0x07, VIF_FLUSHE = 0x10, VIF_FLUSH = 0x11,
    VIF_FLUSHA = 0x13, VIF_MSCAL = 0x14, VIF_MSCALF = 0x15, VIF_MSCNT = 0x17, VIF_STMASK = 0x20,
    VIF_STROW = 0x30, VIF_STCOL = 0x31, VIF_MPG = 0x4a, VIF_DIRECT = 0x50, VIF_DIRECTHL = 0x51,
    VIF_UNPACK = 0x60,
};
constexpr u32 vif_code(u32 cmd, u32 num = 0, u32 imm = 0) { return (cmd << 24) | ((num & 0xff) << 16) | (imm & 0xffff); }
// Data words that follow a code (given the current CYCLE register).
u32 vif1_code_data_words(u32 code, u32 cycle);
