// The twelve VU1 micro-programs, their program blocks and the one-entry
// upload cache.
//
// A program block is one DMA transfer for channel 1 (tag transfer on): an END
// tag with the interrupt bit, VIF NOP and MPG codes that load the program's
// marker block at VU1 code address 0 (one MPG for the strip programs; 256,
// 256 and the rest for the scissor programs), for the scissor programs the
// GIF-tag template unpacked to data qword 920, and BASE 32, OFFSET 444.
#pragma once
#include "platform/types.h"

// The programs: start is VU1_CALL (the set-up step) or VU1_CONTINUE (one entry).
void vu1_mc0000(u32 start);
void vu1_mc0001(u32 start);
void vu1_mc0002(u32 start);
void vu1_mc0003(u32 start);
void vu1_mc0004(u32 start);
void vu1_mc1000(u32 start);
void vu1_mc1001(u32 start);
void vu1_mc1002(u32 start);
void vu1_mc1003(u32 start);
void vu1_mc1004(u32 start);
void vu1_mc1005(u32 start);
void vu1_mc1006(u32 start);

// Console addresses of the program blocks: ids 0 to 4, and 0x8000 to 0x8006.
extern u32 microcode_adrs[5];
extern u32 microcode2_adrs[7];
// The id of the program last queued for upload; -1 when none.
extern s32 Now_micro_code;

// The block of a program id (bit 15 selects the second table). An id outside
// the twelve gives 0, which the DMA queue refuses.
u32 cpMdlAddVU1MicroCode(s32 id);

// Write the twelve blocks into console memory and register the programs with
// VU1. cpMdlAddVU1MicroCode does it whenever a block is missing, so callers
// need not; start-up may call it once.
void vu1_programs_init();

// Where the blocks live (inside the model window).
constexpr u32 EE_VU1_PROGRAM_BLOCKS = 0x005F0000;
constexpr u32 EE_VU1_PROGRAM_BLOCKS_SIZE = 0x10000;
// GIF-tag template of the scissor programs (PRIM 0x5D or 0x7D).
u64 vu1_scissor_template_lo(u32 id);
