// VU1: its data memory (16 KB) and code memory (16 KB), the VIF1 codes that
// feed it, and the micro-programs that run over its data memory.
//
// The micro-programs are C++ functions. What MPG uploads into code memory is
// not microcode but a marker block: its first four words name the program
// (magic, id, instruction count, check), the rest of the block is zero. The
// game registers one function per program id; MSCAL/MSCALF look for a marker
// at the start address and run the function registered for its id, MSCNT
// continues the program that stopped last. XGKICK hands a GIF packet from data
// memory to GIF path 1 at once, in call order.
//
// A start that finds no program (nothing uploaded, a word that is not a
// marker, an id nobody registered, MSCNT before any program ran) runs nothing:
// it is logged and counted (vu1_refusals), never fatal, because the chains
// that start programs come from model files.
#pragma once
#include <cstring>

#include "platform/types.h"

struct Vif1Regs;

constexpr u32 VU1_DATA_QWORDS = 1024;     // 16 KB
constexpr u32 VU1_CODE_BYTES = 16384;     // 2,048 instructions of 64 bits

// The marker block. Words 0-3 of the block; an MPG that loads word 0 counts
// as one program upload.
constexpr u32 VU1_MARKER_MAGIC = 0x3155564bu;   // "KVU1"
constexpr u32 vu1_marker_check(u32 id, u32 instructions) { return ~(id * 0x9e3779b1u) ^ instructions; }

// How a program is entered.
enum Vu1Start : u32 {
    VU1_CALL = 0,       // MSCAL / MSCALF at the marker: the program's first step
    VU1_CONTINUE = 1,   // MSCNT: where the program stopped
};
using Vu1ProgramFn = void (*)(u32 start);

// Clear both memories and the program state, and (re)install the VIF1 hooks.
// The hooks are also installed at start-up.
void vu1_reset();

// The game's programs, by marker id. Returns false when the table is full.
bool vu1_register_program(u32 id, Vu1ProgramFn fn);

// Raw memories (tests, and the programs through the helpers below).
alignas(16) extern u8 vu1_data_memory[VU1_DATA_QWORDS * 16];
inline u8* vu1_data_mem() { return vu1_data_memory; }
u8* vu1_code_mem();

// Data memory by qword address; addresses wrap at 1,024 qwords as VU1's do,
// so no value read from data can reach outside the memory.
inline u8* vu1_qw(u32 qaddr) { return vu1_data_memory + 16 * (qaddr & (VU1_DATA_QWORDS - 1)); }
// field 0 x .. 3 w, raw bits
inline u32 vu1_ldw(u32 qaddr, u32 field) {
    u32 v;
    std::memcpy(&v, vu1_qw(qaddr) + 4 * (field & 3), 4);
    return v;
}
inline f32 vu1_ldf(u32 qaddr, u32 field) {
    f32 f;
    std::memcpy(&f, vu1_qw(qaddr) + 4 * (field & 3), 4);
    return f;
}
inline void vu1_stw(u32 qaddr, u32 field, u32 value) { std::memcpy(vu1_qw(qaddr) + 4 * (field & 3), &value, 4); }
inline void vu1_stf(u32 qaddr, u32 field, f32 value) { std::memcpy(vu1_qw(qaddr) + 4 * (field & 3), &value, 4); }
// 16 bytes as two 64-bit moves, both read before either is written (so dst
// may be src). The optimiser makes one move of them; the sanitizer build checks
// them in line, where a 16-byte memcpy is a call into its library per qword.
inline void vu1_move16(void* dst, const void* src) {
    u64 lo, hi;
    std::memcpy(&lo, src, 8);
    std::memcpy(&hi, static_cast<const u8*>(src) + 8, 8);
    std::memcpy(dst, &lo, 8);
    std::memcpy(static_cast<u8*>(dst) + 8, &hi, 8);
}
inline void vu1_ldv(u32 qaddr, f32 out[4]) { vu1_move16(out, vu1_qw(qaddr)); }
inline void vu1_stv(u32 qaddr, const f32 v[4]) { vu1_move16(vu1_qw(qaddr), v); }
// A qword onto another (the same qword when dst == src).
inline void vu1_copy_qw(u32 dst, u32 src) { vu1_move16(vu1_qw(dst), vu1_qw(src)); }

// The program's view of the VIF double buffer (the XTOP and XITOP instructions).
u32 vu1_xtop();
u32 vu1_xitop();
// XGKICK: the GIF packet at qword qaddr goes to the GS by path 1.
void vu1_xgkick(u32 qaddr);

// Bookkeeping for tests and diagnostics.
u32 vu1_program_uploads();         // MPGs that loaded the first word of a marker
u32 vu1_refusals();                // starts that found no program
const char* vu1_last_refusal();    // the message of the last one ("" none)
u32 vu1_running_id();              // id of the program that ran last (~0u none)

// The VIF1 UNPACK writer: formats, USN, the TOPS flag, the write cycle
// (skipping and filling), MASK and MODE. `data` holds the code's data words
// as vif1_code_data_words counted them. Writes wrap at mem_qwords.
void vif1_unpack(u8* mem, u32 mem_qwords, Vif1Regs& regs, u32 code, const u32* data, u32 nwords);
