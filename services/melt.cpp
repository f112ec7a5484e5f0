#include "services/melt.h"

#include <cstring>

#include "platform/memory.h"

namespace {

// Copy len bytes from dist bytes behind d, repeating the last dist bytes when
// the copy overlaps what it writes. The span read always lies behind the span
// written, so each memcpy is between disjoint ranges; the span doubles as the
// repeated pattern grows.
inline void copy_back(u8* d, std::size_t dist, std::size_t len) {
    const u8* from = d - dist;
    if (dist >= 16 || dist >= len) {
        // Each 16-byte step reads bytes written before it: copy in fixed steps,
        // the tail exactly (len is a whole number of 2-byte units).
        for (; len >= 16; len -= 16, d += 16, from += 16) std::memcpy(d, from, 16);
        if (len & 8) { std::memcpy(d, from, 8); d += 8; from += 8; }
        if (len & 4) { std::memcpy(d, from, 4); d += 4; from += 4; }
        if (len & 2) std::memcpy(d, from, 2);
        return;
    }
    while (len) {
        std::size_t c = std::size_t(d - from);
        if (c > len) c = len;
        std::memcpy(d, from, c);
        d += c;
        len -= c;
    }
}

constexpr u32 kMaxOut = 0x7fffffffu;

}  // namespace

s32 Meltw(const void* src, void* dst, u32 src_size, u32 dst_size) {
    const u8* s = static_cast<const u8*>(src);
    const u8* const s_end = s + (src_size & ~1u);
    u8* const d0 = static_cast<u8*>(dst);
    u8* d = d0;
    u8* const d_end = d0 + ((dst_size > kMaxOut ? kMaxOut : dst_size) & ~1u);
    u32 flags = 0;
    u32 mask = 0;
    for (;;) {
        if (mask == 0) {
            if (s_end - s < 2) return MELT_ERR_SOURCE_END;
            flags = ee_ld16(s);
            s += 2;
            mask = 0x8000;
        }
        if (!(flags & mask)) {
            // Every clear flag bit from here to the next set one is a literal.
            u32 rest = flags & (mask | (mask - 1));
            u32 top = u32(__builtin_ctz(mask));
            u32 run = rest ? top - u32(31 - __builtin_clz(rest)) : top + 1;
            std::size_t bytes = std::size_t(run) * 2;
            if (run == 1 && s_end - s >= 2 && d_end - d >= 2) {
                std::memcpy(d, s, 2);
                d += 2;
                s += 2;
                mask >>= 1;
                continue;
            }
            if (std::size_t(s_end - s) < bytes) return MELT_ERR_SOURCE_END;
            if (std::size_t(d_end - d) < bytes) return MELT_ERR_OUTPUT_FULL;
            std::memcpy(d, s, bytes);
            d += bytes;
            s += bytes;
            mask >>= run;
            continue;
        }
        if (s_end - s < 2) return MELT_ERR_SOURCE_END;
        u32 cmd = ee_ld16(s);
        s += 2;
        u32 dist = cmd & 0x7ff;
        u32 count = cmd >> 11;
        if (count == 0) {
            if (s_end - s < 2) return MELT_ERR_SOURCE_END;
            count = ee_ld16(s);
            s += 2;
            if (count == 0) {
                if (dist == 0) return s32(d - d0);
                return MELT_ERR_ZERO_COUNT;
            }
        }
        std::size_t bytes = std::size_t(count) * 2;
        if (std::size_t(d_end - d) < bytes) return MELT_ERR_OUTPUT_FULL;
        if (dist == 0) {
            std::memset(d, 0, bytes);
        } else {
            if (std::size_t(dist) * 2 > std::size_t(d - d0)) return MELT_ERR_DISTANCE;
            copy_back(d, std::size_t(dist) * 2, bytes);
        }
        d += bytes;
        mask >>= 1;
    }
}

s32 Meltl(const void* src, void* dst, u32 src_size, u32 dst_size) {
    const u8* s = static_cast<const u8*>(src);
    const u8* const s_end = s + (src_size & ~7u);
    u8* const d0 = static_cast<u8*>(dst);
    u8* d = d0;
    u8* const d_end = d0 + ((dst_size > kMaxOut ? kMaxOut : dst_size) & ~7u);
    if (s_end - s < 8) return MELT_ERR_SOURCE_END;
    u64 flags = ee_ld64(s);
    s += 8;
    u32 left = 32;   // items the flag unit still governs
    for (;;) {
        if (!(flags >> 63)) {
            // Literals up to the next set flag bit (the ignored low half may
            // hold anything, so the run is cut at the governed bits).
            u32 run = flags ? u32(__builtin_clzll(flags)) : 64;
            if (run > left) run = left;
            std::size_t bytes = std::size_t(run) * 8;
            if (std::size_t(s_end - s) < bytes) return MELT_ERR_SOURCE_END;
            if (std::size_t(d_end - d) < bytes) return MELT_ERR_OUTPUT_FULL;
            std::memcpy(d, s, bytes);
            d += bytes;
            s += bytes;
            flags <<= run;
            left -= run;
        } else {
            if (s_end - s < 8) return MELT_ERR_SOURCE_END;
            u64 cmd = ee_ld64(s);
            s += 8;
            if (cmd == 0) return s32(d - d0);
            u64 dist = cmd & 0xffffff;
            u64 count = cmd >> 24;
            if (count == 0) return MELT_ERR_ZERO_COUNT;
            if (count > std::size_t(d_end - d) / 8) return MELT_ERR_OUTPUT_FULL;
            std::size_t bytes = std::size_t(count) * 8;
            if (dist != 0) {
                if (dist * 8 > u64(d - d0)) return MELT_ERR_DISTANCE;
                copy_back(d, std::size_t(dist) * 8, bytes);
            }
            // Distance 0 reads each unit and writes it back: the units keep what they held.
            d += bytes;
            flags <<= 1;
            left--;
        }
        if (left == 0) {
            if (s_end - s < 8) return MELT_ERR_SOURCE_END;
            flags = ee_ld64(s);
            s += 8;
            left = 32;
        }
    }
}

const char* melt_error_text(s32 code) {
    switch (code) {
        case MELT_ERR_SOURCE_END: return "the packed stream runs past the end of its data";
        case MELT_ERR_OUTPUT_FULL: return "the unpacked data would run past the end of its destination region";
        case MELT_ERR_DISTANCE: return "a copy reaches before the start of the unpacked data";
        case MELT_ERR_ZERO_COUNT: return "a copy of 0 units";
        default: return code >= 0 ? "no error" : "unknown unpacking error";
    }
}
