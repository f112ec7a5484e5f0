// The program's two packings: Meltw (16-bit units) and Meltl (64-bit units).
//
// Both are LZ streams of flag words, each followed by the items it governs: a
// literal unit, or a command that copies earlier output, fills zero units
// (Meltw only) or ends the stream.
//
// Meltw: flag word of 16 bits, bit 15 first. A command word holds the distance
//   in bits 0-10 and the count in bits 11-15; a count field of 0 takes the count
//   from the next unit. Distance 0 with a count fills zeros; distance 0 with
//   count 0 ends the stream.
// Meltl: flag unit of 64 bits whose bits 63 down to 32 govern 32 items (bits
//   31-0 ignored). A command unit of 0 ends the stream; otherwise bits 0-23 are
//   the distance and bits 24-63 the count, in 64-bit units. Distance 0 leaves
//   the destination units as they are.
//
// Unlike the console routines, these unpackers are told how much packed data
// there is and how much room the destination has. A stream that runs past its
// data, writes past the room, copies from before the start of the output or
// copies 0 units is damaged: the unpacker stops and returns a negative code,
// having written nothing outside [dst, dst + dst_size).
#pragma once
#include "platform/types.h"

enum : s32 {
    MELT_ERR_SOURCE_END = -1,     // the stream runs past the end of its data
    MELT_ERR_OUTPUT_FULL = -2,    // the output would pass the end of the destination region
    MELT_ERR_DISTANCE = -3,       // a copy reaches before the start of the output
    MELT_ERR_ZERO_COUNT = -4,     // a copy of 0 units
};

// Unpack one stream from src (src_size bytes) to dst (room for dst_size bytes).
// Returns the number of bytes written, or one of the negative codes above.
s32 Meltw(const void* src, void* dst, u32 src_size, u32 dst_size);
s32 Meltl(const void* src, void* dst, u32 src_size, u32 dst_size);

const char* melt_error_text(s32 code);
