/*
 * Builds one DMA block per VU1 program in console memory and registers the native function that
 * goes with its id. The upload carries a marker (magic, id, size, check) padded with zeros to the
 * program's size instead of instructions. Callers ask for a block's address by id, and the blocks
 * are rebuilt first if their markers are gone.
 */
#include "engine/ee_map.h"
#include "platform/dma.h"
#include "platform/gif.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vif.h"
#include "platform/vu1.h"
#include "vu1/vu1_programs.h"
#include "vu1/vu1_work.h"

EE_PLACE(EE_WIN_MODEL, EE_WIN_IPU, EE_VU1_PROGRAM_BLOCKS, EE_VU1_PROGRAM_BLOCKS_SIZE);

u32 microcode_adrs[5];
u32 microcode2_adrs[7];
s32 Now_micro_code = -1;

namespace {

struct ProgramDef {
    u32 id;
    u32 instructions;   // the block's size in 64-bit instructions
    Vu1ProgramFn fn;
};

constexpr ProgramDef kPrograms[12] = {
    {0x0000, 221, vu1_mc0000}, {0x0001, 236, vu1_mc0001}, {0x0002, 249, vu1_mc0002},
    {0x0003, 126, vu1_mc0003}, {0x0004, 152, vu1_mc0004}, {0x8000, 659, vu1_mc1000},
    {0x8001, 667, vu1_mc1001}, {0x8002, 690, vu1_mc1002}, {0x8003, 585, vu1_mc1003},
    {0x8004, 530, vu1_mc1004}, {0x8005, 566, vu1_mc1005}, {0x8006, 513, vu1_mc1006},
};

constexpr u32 kBase = 32;
constexpr u32 kOffset = 444;

// Writes a VIF stream after a DMA tag, keeping the word position.
struct BlockWriter {
    u32 addr;    // next word
    u32 pos;     // word position within its qword
    void word(u32 w) {
        ee_st32(ee_ptr(addr), w);
        addr += 4;
        pos = (pos + 1) & 3;
    }
    // MPG data starts on 64 bits: the code goes at an odd word.
    void mpg(u32 at, u32 count, u32 first_instr, const u32* marker) {
        while ((pos & 1) == 0) word(vif_code(VIF_NOP));
        // A full chunk of 256 becomes 0 in the count byte, which the VIF reads as 256.
        word(vif_code(VIF_MPG, count & 0xff, at));
        for (u32 i = 0; i < count; i++) {
            u32 n = first_instr + i;
            word(n < 2 ? marker[2 * n] : 0);
            word(n < 2 ? marker[2 * n + 1] : 0);
        }
    }
};

// Writes one block at addr; returns the address after it.
u32 write_block(u32 addr, const ProgramDef& d) {
    u32 marker[4] = {VU1_MARKER_MAGIC, d.id, d.instructions, vu1_marker_check(d.id, d.instructions)};
    // Tag words 2 and 3: NOP, then the first MPG (its data starts on the next qword).
    BlockWriter w{addr + 8, 2};
    w.word(vif_code(VIF_NOP));
    for (u32 done = 0; done < d.instructions;) {
        // One MPG loads at most 256 instructions, so 659 go out as 256, 256 and 147.
        u32 n = d.instructions - done > 256 ? 256 : d.instructions - done;
        w.mpg(done, n, done, marker);
        done += n;
    }
    if (d.id & 0x8000) {
        w.word(vif_code(VIF_STCYCL, 0, 0x0404));
        w.word(vif_code(0x6c, 1, VU1_SCISSOR_TAG));   // UNPACK V4-32, one qword
        u64 lo = vu1_scissor_template_lo(d.id);
        w.word(u32(lo));
        w.word(u32(lo >> 32));
        w.word(0x412);   // ST, RGBAQ, XYZF2
        w.word(0);
    }
    // BASE must precede OFFSET, which resets the double buffer to BASE; the two buffers then start
    // at qwords 32 and 476.
    w.word(vif_code(VIF_BASE, 0, kBase));
    w.word(vif_code(VIF_OFFSET, 0, kOffset));
    while (w.pos != 0) w.word(vif_code(VIF_NOP));
    // The count leaves out the tag's own qword: 126 instructions fill 63 qwords, and BASE, OFFSET
    // and padding one more, giving 64. The 64-bit store keeps the VIF codes in tag words 2 and 3.
    u32 qwc = (w.addr - (addr + 16)) / 16;
    ee_st64(ee_ptr(addr), dma_tag(DMA_END, qwc, 0, true));
    return w.addr;
}

// Marker data starts right after the tag qword, so magic and id sit at +16 and +20.
bool blocks_present() {
    for (u32 i = 0; i < 12; i++) {
        u32 a = i < 5 ? microcode_adrs[i] : microcode2_adrs[i - 5];
        if (a == 0 || ee_ld32(ee_ptr(a + 16)) != VU1_MARKER_MAGIC || ee_ld32(ee_ptr(a + 20)) != kPrograms[i].id)
            return false;
    }
    return true;
}

}  // namespace

u64 vu1_scissor_template_lo(u32 id) {
    // The values differ in bit 0x20, the GS fog enable, left off for these two ids.
    u32 prim = (id == 0x8000 || id == 0x8004) ? 0x5d : 0x7d;
    return gif_tag_lo(0, true, true, prim, GIF_PACKED, 3);
}

void vu1_programs_init() {
    u32 addr = EE_VU1_PROGRAM_BLOCKS;
    for (u32 i = 0; i < 12; i++) {
        const ProgramDef& d = kPrograms[i];
        if (i < 5)
            microcode_adrs[i] = addr;
        else
            microcode2_adrs[i - 5] = addr;
        addr = write_block(addr, d);
        vu1_register_program(d.id, d.fn);
    }
    if (addr > EE_VU1_PROGRAM_BLOCKS + EE_VU1_PROGRAM_BLOCKS_SIZE)
        kx_fatal("VU1 program blocks overrun their area (end 0x%08x)", addr);
}

// Id 0x8003 gives entry 3 of the second table. A rebuild puts every block back at the same
// address; an unknown id is logged and returns 0.
u32 cpMdlAddVU1MicroCode(s32 id) {
    if (!blocks_present()) vu1_programs_init();
    u32 n = u32(id) & 0x7fff;
    if (id & 0x8000) {
        if (n < 7) return microcode2_adrs[n];
    } else if (n < 5) {
        return microcode_adrs[n];
    }
    kx_log("vu1", "no VU1 program with id 0x%x", u32(id) & 0xffff);
    return 0;
}
