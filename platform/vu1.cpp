/*
 * Connects VIF1 to VU1 through three hooks: one unpacks into data memory, one copies uploads into
 * code memory, and one starts programs. A start reads the marker in code memory, looks its id up
 * in the program table and calls the function directly, so the program has finished its step when
 * the hook returns. U holds code memory, the resume address and the counters; the program table
 * lies outside it and survives vu1_reset.
 */
#include "platform/vu1.h"

#include <cstdio>
#include <cstring>

#include "platform/gif.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vif.h"

namespace {

constexpr u32 kMaxPrograms = 32;
// Cannot be mistaken for a start address, since those are masked below 16,384.
constexpr u32 kNone = ~0u;

struct Program {
    u32 id;
    Vu1ProgramFn fn;
};

struct Vu1 {
    alignas(16) u8 code[VU1_CODE_BYTES];
    u32 stopped_at = kNone;   // code byte address of the marker of the program that stopped
    u32 running_id = kNone;
    u32 uploads = 0;
    u32 refusals = 0;
    char last_refusal[160] = {};
};

Vu1 U;
Program programs[kMaxPrograms];
u32 program_count = 0;

// Formats that use only one value ignore b. Messages longer than 159 characters are cut.
void refuse(const char* fmt, u32 a, u32 b = 0) {
    std::snprintf(U.last_refusal, sizeof U.last_refusal, fmt, a, b);
    U.refusals++;
    kx_log("vu1", "%s", U.last_refusal);
}

Vu1ProgramFn find(u32 id) {
    for (u32 i = 0; i < program_count; i++)
        if (programs[i].id == id) return programs[i].fn;
    return nullptr;
}

// The program whose marker sits at code byte address at, or null (refused).
Vu1ProgramFn marker_at(u32 at, u32* id_out) {
    u32 w[4];
    // Each word wraps by itself: a marker at 0x3ff8 has words 2 and 3 at addresses 0 and 4.
    for (u32 i = 0; i < 4; i++) w[i] = ee_ld32(U.code + ((at + 4 * i) & (VU1_CODE_BYTES - 1)));
    if (w[0] != VU1_MARKER_MAGIC) {
        // A reset zeroes code memory, so four zero words are reported as a missing upload rather
        // than a bad marker.
        if ((w[0] | w[1] | w[2] | w[3]) == 0)
            refuse("program start at VU1 code address 0x%04x: nothing uploaded there", at);
        else
            refuse("program start at VU1 code address 0x%04x: word 0x%08x is not a program marker", at, w[0]);
        return nullptr;
    }
    if (w[3] != vu1_marker_check(w[1], w[2])) {
        refuse("program start at VU1 code address 0x%04x: damaged marker (id 0x%x)", at, w[1]);
        return nullptr;
    }
    Vu1ProgramFn fn = find(w[1]);
    if (!fn) {
        refuse("program start at VU1 code address 0x%04x: unknown program id 0x%x", at, w[1]);
        return nullptr;
    }
    *id_out = w[1];
    return fn;
}

void hook_unpack(u32 code, const u32* data, u32 nwords) {
    // The registers go in by reference because MODE 2 accumulates into the ROW registers.
    vif1_unpack(vu1_data_memory, VU1_DATA_QWORDS, vif1_regs(), code, data, nwords);
}

void hook_mpg(u32 code, const u32* data, u32 nwords) {
    // The code counts in 64-bit instructions: 0x10 is byte address 0x80.
    u32 at = (code & 0xffff) * 8;
    for (u32 i = 0; i < nwords; i++) ee_st32(U.code + ((at + 4 * i) & (VU1_CODE_BYTES - 1)), data[i]);
    if (nwords >= 1 && data[0] == VU1_MARKER_MAGIC) U.uploads++;
}

void hook_mscal(u32 code) {
    u32 cmd = (code >> 24) & 0x7f;
    u32 at;
    u32 start;
    if (cmd == VIF_MSCNT) {
        if (U.stopped_at == kNone) {
            refuse("MSCNT with no program started since the reset (code 0x%08x)", code);
            return;
        }
        // This is the marker's address, not a point inside the program, so the marker is checked
        // again and the function itself must know where it left off.
        at = U.stopped_at;
        start = VU1_CONTINUE;
    } else {
        at = ((code & 0xffff) * 8) & (VU1_CODE_BYTES - 1);
        start = VU1_CALL;
    }
    u32 id = kNone;
    Vu1ProgramFn fn = marker_at(at, &id);
    if (!fn) return;
    // Set only after the marker passed, so a refused start leaves the earlier program for the next
    // MSCNT, and before the call, so the program can read its own id.
    U.running_id = id;
    U.stopped_at = at;
    fn(start);
}

void install_hooks() {
    Vif1VuHooks h{};
    h.unpack = hook_unpack;
    h.mpg = hook_mpg;
    h.mscal = hook_mscal;
    vif1_set_vu_hooks(h);
}

// VIF1 feeds VU1 from the start of the run.
const bool hooks_installed = (install_hooks(), true);

}  // namespace

alignas(16) u8 vu1_data_memory[VU1_DATA_QWORDS * 16];

void vu1_reset() {
    std::memset(vu1_data_memory, 0, sizeof vu1_data_memory);
    std::memset(U.code, 0, sizeof U.code);
    U.stopped_at = kNone;
    U.running_id = kNone;
    U.uploads = 0;
    U.refusals = 0;
    U.last_refusal[0] = 0;
    install_hooks();
    (void)hooks_installed;
}

bool vu1_register_program(u32 id, Vu1ProgramFn fn) {
    // A known id gets its function replaced in place, which works even when the table is full.
    for (u32 i = 0; i < program_count; i++) {
        if (programs[i].id == id) {
            programs[i].fn = fn;
            return true;
        }
    }
    if (program_count == kMaxPrograms) return false;
    programs[program_count++] = Program{id, fn};
    return true;
}

u8* vu1_code_mem() { return U.code; }

u32 vu1_xtop() { return vif1_regs().top & 0x3ff; }
u32 vu1_xitop() { return vif1_regs().itop & 0x3ff; }

// The start wraps like other data addresses: qword 1030 becomes 6.
void vu1_xgkick(u32 qaddr) { gif_path1_xgkick(vu1_data_memory, VU1_DATA_QWORDS, qaddr & (VU1_DATA_QWORDS - 1)); }

u32 vu1_program_uploads() { return U.uploads; }
u32 vu1_refusals() { return U.refusals; }
const char* vu1_last_refusal() { return U.last_refusal; }
u32 vu1_running_id() { return U.running_id; }
