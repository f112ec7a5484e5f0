// Console memory: 32 MB of main memory and the 16 KB scratchpad.
//
// Everything the DMA hardware, the queue words, ordering-table links and texture
// words can point at lives here and is named by a 32-bit console address. An
// address converts to a host pointer only through ee_ptr(), which masks it into
// its region, so no value read from data can reach outside console memory.
//
//   0x00000000-0x01FFFFFF  main memory (0x20000000 uncached and 0x30000000
//                          uncached-accelerated views mask to the same bytes)
//   0x70000000-0x70003FFF  scratchpad
//
// Each region is followed by a guard area, so an access of up to 64 KB that
// starts inside a region never touches host memory outside console memory.
#pragma once
#include <cstring>
#include <type_traits>

#include "platform/types.h"

constexpr u32 EE_RAM_SIZE = 32u << 20;
constexpr u32 EE_RAM_MASK = EE_RAM_SIZE - 1;
constexpr u32 EE_SPR_BASE = 0x70000000u;
constexpr u32 EE_SPR_SIZE = 0x4000u;
constexpr u32 EE_SPR_MASK = EE_SPR_SIZE - 1;
constexpr u32 EE_UNCACHED = 0x20000000u;        // bit 29: the uncached view
constexpr u32 EE_UNCACHED_ACCEL = 0x30000000u;
constexpr u32 EE_GUARD_SIZE = 0x10000u;

// Raw backing store (exposed for the DMA walker and tests; prefer ee_ptr()).
extern u8* const ee_ram;
extern u8* const ee_spr;

inline bool ee_is_spr(u32 addr) { return (addr & 0xF0000000u) == EE_SPR_BASE; }

// The one conversion from a console address to a host pointer.
inline u8* ee_ptr(u32 addr) {
    if (ee_is_spr(addr)) return ee_spr + (addr & EE_SPR_MASK);
    return ee_ram + (addr & EE_RAM_MASK);
}

// The same, but refuses (returns nullptr) a range of size bytes that does not
// fit in its region. Loaders of outside data use this.
u8* ee_ptr_checked(u32 addr, u32 size);

// The console address of a host pointer into console memory; 0 (and a log line)
// for a pointer outside it.
u32 ee_addr(const void* host);
bool ee_contains(const void* host);

template <class T>
inline T* ee_as(u32 addr) {
    return reinterpret_cast<T*>(ee_ptr(addr));
}

// A typed 32-bit console address, layout-identical to a u32 field.
template <class T>
struct ptr32 {
    u32 addr;
    ptr32() = default;
    constexpr explicit ptr32(u32 a) : addr(a) {}
    ptr32(T* p) : addr(p ? ee_addr(p) : 0) {}  // NOLINT: implicit like a pointer
    T* get() const { return addr ? ee_as<T>(addr) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    T& operator[](s32 i) const { return get()[i]; }
    explicit operator bool() const { return addr != 0; }
};
static_assert(sizeof(ptr32<int>) == 4);
static_assert(std::is_trivially_copyable_v<ptr32<int>>);

// Little-endian loads and stores at any alignment (console data is little-endian).
inline u16 ee_ld16(const void* p) { u16 v; std::memcpy(&v, p, 2); return v; }
inline u32 ee_ld32(const void* p) { u32 v; std::memcpy(&v, p, 4); return v; }
inline u64 ee_ld64(const void* p) { u64 v; std::memcpy(&v, p, 8); return v; }
inline void ee_st16(void* p, u16 v) { std::memcpy(p, &v, 2); }
inline void ee_st32(void* p, u32 v) { std::memcpy(p, &v, 4); }
inline void ee_st64(void* p, u64 v) { std::memcpy(p, &v, 8); }
// One qword of four words at a console address.
inline void ee_st_qw(u32 addr, u32 x, u32 y, u32 z, u32 w) {
    u8* p = ee_ptr(addr);
    ee_st32(p, x);
    ee_st32(p + 4, y);
    ee_st32(p + 8, z);
    ee_st32(p + 12, w);
}
// The bits of a float, as a GIF or VIF word carries them.
inline u32 f32_bits(f32 v) { return ee_ld32(&v); }

// Zero all of console memory (tests, and a fresh start).
void ee_memory_reset();
// Counts the resets: what was noted about memory before one no longer holds.
u32 ee_memory_generation();
