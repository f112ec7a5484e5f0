// Weak stand-ins for the GS core, so the layers in front of it link before the
// core itself is in the build. They keep only a plain 4 MB local memory and the
// last value of each register; the real core replaces every one of them.
#include <cstring>
#include <vector>

#include "platform/gs_core.h"

#define KX_PENDING __attribute__((weak))

namespace {
std::vector<u8>& pending_local() {
    static std::vector<u8> mem(GS_LOCAL_SIZE);
    return mem;
}
u64 pending_regs[0x80];
}  // namespace

KX_PENDING void gs_core_reset() {
    std::memset(pending_local().data(), 0, GS_LOCAL_SIZE);
    std::memset(pending_regs, 0, sizeof pending_regs);
}
KX_PENDING u8* gs_local() { return pending_local().data(); }
KX_PENDING void gs_write(u32 reg, u64 value) { pending_regs[reg & 0x7f] = value; }
KX_PENDING u64 gs_read(u32 reg) { return pending_regs[reg & 0x7f]; }
KX_PENDING u32 gs_read_pixel(u32, u32, u32, u32, u32) { return 0; }
KX_PENDING void gs_write_pixel(u32, u32, u32, u32, u32, u32) {}
KX_PENDING u32 gs_pixel_address(u32, u32, u32, u32, u32) { return 0; }
