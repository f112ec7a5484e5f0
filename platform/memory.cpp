/*
 * Backs console addresses with one static host block and converts between the two directions. Main
 * memory and scratchpad are windows into that block, so an address is reduced to an offset in its
 * window, and a host pointer is matched against each window's bounds.
 */
#include "platform/memory.h"

#include "platform/log.h"

namespace {
// [main memory][guard][scratchpad][guard], one block so it is allocated once.
constexpr std::size_t kSprOffset = std::size_t(EE_RAM_SIZE) + EE_GUARD_SIZE;
constexpr std::size_t kTotal = kSprOffset + EE_SPR_SIZE + EE_GUARD_SIZE;
alignas(64) u8 g_console_memory[kTotal];
}  // namespace

u8* const ee_ram = g_console_memory;
u8* const ee_spr = g_console_memory + kSprOffset;

u8* ee_ptr_checked(u32 addr, u32 size) {
    if (ee_is_spr(addr)) {
        u32 off = addr & EE_SPR_MASK;
        // Summed in 64 bits so a huge size cannot wrap: offset 0x3FF0 with size 0x10 ends at
        // 0x4000 and fits, size 0x11 is refused.
        if (u64(off) + size > EE_SPR_SIZE) return nullptr;
        return ee_spr + off;
    }
    u32 off = addr & EE_RAM_MASK;
    if (u64(off) + size > EE_RAM_SIZE) return nullptr;
    return ee_ram + off;
}

bool ee_contains(const void* host) {
    auto p = static_cast<const u8*>(host);
    return (p >= ee_ram && p < ee_ram + EE_RAM_SIZE) || (p >= ee_spr && p < ee_spr + EE_SPR_SIZE);
}

u32 ee_addr(const void* host) {
    auto p = static_cast<const u8*>(host);
    // The first byte of main memory also yields 0.
    if (p >= ee_ram && p < ee_ram + EE_RAM_SIZE) return u32(p - ee_ram);
    if (p >= ee_spr && p < ee_spr + EE_SPR_SIZE) return EE_SPR_BASE + u32(p - ee_spr);
    kx_log("memory", "a host pointer outside console memory was turned into an address");
    return 0;
}

namespace {
u32 g_memory_generation = 0;
}  // namespace

void ee_memory_reset() {
    std::memset(g_console_memory, 0, sizeof g_console_memory);
    g_memory_generation++;
}

u32 ee_memory_generation() { return g_memory_generation; }
