// Writes TIM2 and CLT2 pictures and texture packs for tests and the test disc.
// Every format the loaders take: 4-bit and 8-bit with 16- or 32-bit CLUTs,
// 16, 24 and 32-bit pictures, up to four mip levels, both header alignments.
#pragma once
#include <cstdint>
#include <vector>

namespace kxtools {

enum Tim2Type : int { TIM2_16 = 1, TIM2_24 = 2, TIM2_32 = 3, TIM2_4BIT = 4, TIM2_8BIT = 5 };

struct Tim2Picture {
    int type = TIM2_32;          // image type byte
    int width = 0, height = 0;   // level 0
    int levels = 1;              // mip levels written (the count byte; more than 4 writes a damaged file)
    int clut_type = 3;           // 1 (16-bit) or 3 (32-bit) for indexed pictures
    int colours = 0;             // CLUT colours (0: none)
    bool align128 = false;       // picture header at 128 instead of 16
    bool clt2 = false;           // "CLT2" magic
    int extra_header = 0;        // bytes added to the picture header size
    // Level data in GS upload order, levels one after another (level l is
    // (width >> l) x (height >> l)); the CLUT in GS upload order (8-bit CLUTs
    // already in the CSM1 arrangement).
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> clut;
    std::vector<std::uint32_t> level_bytes;   // bytes of each level
};

// Bytes of one picture level of this type.
std::uint32_t tim2_level_bytes(int type, int width, int height);

// A test picture: every texel (and CLUT colour) a deterministic function of
// its place, so a reader can check any texel (tim2_pattern_texel).
Tim2Picture tim2_pattern(int type, int width, int height, int levels = 1, int clut_type = 3, int colours = 0);
// The raw value the GS holds for texel (x, y) of level l of a tim2_pattern
// picture: the colour for 16/24/32-bit, the index for 4/8-bit.
std::uint32_t tim2_pattern_texel(int type, int level, int x, int y);
// Colour i of a tim2_pattern CLUT (as the GS reads it: 16 or 32-bit raw).
std::uint32_t tim2_pattern_clut(int clut_type, int i);

// A calm picture of the same format, size and CLUT layout as tim2_pattern's:
// a soft two-tone checker of a colour (tone: 0xBBGGRR) in squares of an
// eighth of the picture (at least 4 texels), every texel opaque and, for the
// CLUT formats, every index 1 or 2 (never the clear colour 0); the CLUT a
// ramp of the tone from dark (index 0) to light. The disc's pictures start
// from it.
Tim2Picture tim2_calm(int type, int width, int height, int levels = 1, int clut_type = 3, int colours = 0,
                      std::uint32_t tone = 0x909090u);

// The file bytes.
std::vector<std::uint8_t> tim2_write(const Tim2Picture& pic);
// A texture pack: u32 count, one u32 sector count per entry, data from 2,048,
// each entry padded to whole 2,048-byte sectors. count_override writes another
// count than the entries given (damaged packs).
std::vector<std::uint8_t> tim2_pack_write(const std::vector<std::vector<std::uint8_t>>& files,
                                          long count_override = -1);

// Position of CLUT entry n in an 8-bit CSM1 CLUT as uploaded (bits 3 and 4 swapped).
inline unsigned csm1_position(unsigned n) { return (n & ~0x18u) | ((n & 8) << 1) | ((n & 16) >> 1); }

}  // namespace kxtools
