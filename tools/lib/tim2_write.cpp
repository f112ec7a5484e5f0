/*
 * Makes pictures in memory and turns them into file bytes. tim2_pattern fills pixels, level sizes
 * and CLUT from pure functions of place, so a reader can work out any expected value without the
 * picture; tim2_calm starts from that result and overwrites the contents, keeping its layout.
 * tim2_write puts headers before the data, and tim2_pack_write joins finished files on sector
 * boundaries. The level_bytes list ties the steps together, as it tells where each level ends in
 * the pixel data.
 */
#include "tools/lib/tim2_write.h"

#include <algorithm>
#include <cstring>

namespace kxtools {

namespace {
// Writes low byte first over bytes that must already exist; the vector does not grow here. Bits
// above 16 are dropped.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xffff);
    put16(b, at + 2, v >> 16);
}
std::uint32_t mix(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352d;
    v ^= v >> 15;
    v *= 0x846ca68b;
    v ^= v >> 16;
    return v;
}
}  // namespace

std::uint32_t tim2_level_bytes(int type, int width, int height) {
    const std::uint32_t n = std::uint32_t(width) * std::uint32_t(height);
    switch (type) {
        case TIM2_16: return n * 2;
        case TIM2_24: return n * 3;
        case TIM2_32: return n * 4;
        // Two texels share a byte and an odd count rounds up: 5 x 5 texels take 13 bytes.
        case TIM2_4BIT: return (n + 1) / 2;
        case TIM2_8BIT: return n;
        default: return n * 4;
    }
}

std::uint32_t tim2_pattern_texel(int type, int level, int x, int y) {
    // Smooth enough to see, different in every texel of small pictures.
    const std::uint32_t h = mix(std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u ^ std::uint32_t(level) * 83492791u);
    switch (type) {
        case TIM2_16: return 0x8000u | (h & 0x7fff);
        case TIM2_24: return h & 0xffffff;
        case TIM2_32: return (h & 0xffffff) | 0x80000000u;
        // The index changes every 4 texels, giving visible blocks: x 9, y 5 on level 0 gives 2 + 1
        // * 3 = 5.
        case TIM2_4BIT: return (std::uint32_t(x / 4) + std::uint32_t(y / 4) * 3 + std::uint32_t(level)) & 15;
        case TIM2_8BIT: return (std::uint32_t(x) * 7 + std::uint32_t(y) * 13 + std::uint32_t(level) * 5) & 255;
        default: return 0;
    }
}

std::uint32_t tim2_pattern_clut(int clut_type, int i) {
    // The masks wrap each channel, also where green goes below zero: i = 24 gives 255 - 264 = -9,
    // which becomes 247. For i = 1 the colour is 37, 244, 137, or 0xC7C4 in 16 bits.
    const std::uint32_t r = std::uint32_t(i * 37) & 255, g = std::uint32_t(255 - i * 11) & 255, b = std::uint32_t(i * 97 + 40) & 255;
    if (clut_type == 1) return 0x8000u | (r >> 3) | ((g >> 3) << 5) | ((b >> 3) << 10);
    return r | (g << 8) | (b << 16) | 0x80000000u;
}

Tim2Picture tim2_pattern(int type, int width, int height, int levels, int clut_type, int colours) {
    Tim2Picture p;
    p.type = type;
    p.width = width;
    p.height = height;
    p.levels = levels;
    p.clut_type = clut_type;
    // At most four levels get data, while p.levels keeps the number asked for, so a larger count
    // reaches the header without data behind it.
    const int stored = levels < 4 ? levels : 4;
    for (int l = 0; l < (levels > 0 ? stored : 0); l++) {
        // Sizes are halved without a floor of 1: the fourth level of a 4 x 4 picture is 0 x 0 and
        // adds no bytes.
        const int w = width >> l, h = height >> l;
        const std::uint32_t bytes = tim2_level_bytes(type, w, h);
        const std::size_t at = p.pixels.size();
        // The new bytes start at zero, which the 4-bit case relies on when it ORs its halves in.
        p.pixels.resize(at + bytes);
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                const std::uint32_t v = tim2_pattern_texel(type, l, x, y);
                const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
                switch (type) {
                    case TIM2_16: put16(p.pixels, at + 2 * i, v); break;
                    case TIM2_24: p.pixels[at + 3 * i] = std::uint8_t(v); p.pixels[at + 3 * i + 1] = std::uint8_t(v >> 8);
                                  p.pixels[at + 3 * i + 2] = std::uint8_t(v >> 16); break;
                    case TIM2_32: put32(p.pixels, at + 4 * i, v); break;
                    case TIM2_8BIT: p.pixels[at + i] = std::uint8_t(v); break;
                    // Even texels take the low half of a byte, odd ones the high half. i counts
                    // across rows without padding, so at width 5 the second row begins in the high
                    // half of byte 2.
                    case TIM2_4BIT: p.pixels[at + i / 2] |= std::uint8_t((v & 15) << ((i & 1) * 4)); break;
                }
            }
        }
        p.level_bytes.push_back(bytes);
    }
    if (type == TIM2_4BIT || type == TIM2_8BIT) {
        p.colours = colours ? colours : (type == TIM2_4BIT ? 16 : 256);
        const int px = clut_type == 1 ? 2 : 4;
        p.clut.assign(std::size_t(p.colours) * px, 0);
        for (int i = 0; i < p.colours; i++) {
            // 8-bit CLUTs are stored in upload order: each 256 block CSM1-arranged.
            const unsigned pos = type == TIM2_8BIT ? (unsigned(i) & ~255u) | csm1_position(unsigned(i) & 255) : unsigned(i);
            // The colour belongs to index i, and only its place moves. In an 8-bit CLUT index 8 is
            // stored at 16 and index 16 at 8; index 300 is 256 + 44 and goes to 308.
            const std::uint32_t c = tim2_pattern_clut(clut_type, i);
            if (px == 2) put16(p.clut, pos * 2, c);
            else put32(p.clut, pos * 4, c);
        }
    }
    return p;
}

Tim2Picture tim2_calm(int type, int width, int height, int levels, int clut_type, int colours, std::uint32_t tone) {
    Tim2Picture p = tim2_pattern(type, width, height, levels, clut_type, colours);
    // The tone scaled by k / 256, as 0xBBGGRR.
    auto shade = [tone](unsigned k) {
        std::uint32_t out = 0;
        for (int c = 0; c < 3; c++) {
            const unsigned v = ((tone >> (8 * c)) & 255u) * k / 256u;
            out |= std::uint32_t(v > 255 ? 255 : v) << (8 * c);
        }
        return out;
    };
    // With the default tone 0x909090 the light shade is the tone itself and the dark one 144 * 232
    // / 256 = 130 a channel, 0x828282.
    const std::uint32_t light = shade(256), dark = shade(232);
    auto direct = [&](std::uint32_t rgb) -> std::uint32_t {
        switch (type) {
            case TIM2_16: return 0x8000u | ((rgb & 255) >> 3) | (((rgb >> 8) & 255) >> 3) << 5 | (((rgb >> 16) & 255) >> 3) << 10;
            case TIM2_24: return rgb;
            default: return rgb | 0x80000000u;
        }
    };
    std::size_t at = 0;
    for (std::size_t l = 0; l < p.level_bytes.size(); l++) {
        const int w = width >> l, h = height >> l;
        // Worked out for each level: a 64 x 32 picture has squares of 8, and its 32 x 16 level
        // squares of 4.
        const int square = std::max(4, std::max(w, h) / 8);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const bool odd = ((x / square) + (y / square)) & 1;
                const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
                switch (type) {
                    case TIM2_16: put16(p.pixels, at + 2 * i, direct(odd ? dark : light)); break;
                    case TIM2_24: {
                        const std::uint32_t v = odd ? dark : light;
                        for (int k = 0; k < 3; k++) p.pixels[at + 3 * i + std::size_t(k)] = std::uint8_t(v >> (8 * k));
                        break;
                    }
                    case TIM2_32: put32(p.pixels, at + 4 * i, direct(odd ? dark : light)); break;
                    case TIM2_8BIT: p.pixels[at + i] = std::uint8_t(odd ? 2 : 1); break;
                    case TIM2_4BIT: {
                        const int shift = int(i & 1) * 4;
                        // The pattern's index is still in this half byte, so it is cleared first;
                        // ORing alone would mix the two.
                        p.pixels[at + i / 2] = std::uint8_t((p.pixels[at + i / 2] & ~(15 << shift)) | (odd ? 2 : 1) << shift);
                        break;
                    }
                }
            }
        at += p.level_bytes[l];
    }
    if (!p.clut.empty()) {
        const int px = clut_type == 1 ? 2 : 4;
        // Apart from 1 and 2, the ramp repeats every 16 entries, from 160/256 of the tone at index
        // 0 to 250/256 at index 15.
        for (int i = 0; i < p.colours; i++) {
            const unsigned pos = type == TIM2_8BIT ? (unsigned(i) & ~255u) | csm1_position(unsigned(i) & 255) : unsigned(i);
            // 1 the light tone, 2 the dark one, the rest a ramp from dark to light.
            const std::uint32_t rgb = i % 256 == 1 ? light : i % 256 == 2 ? dark : shade(160u + unsigned(i % 16) * 6u);
            if (px == 2) {
                put16(p.clut, pos * 2, 0x8000u | ((rgb & 255) >> 3) | (((rgb >> 8) & 255) >> 3) << 5 |
                                           (((rgb >> 16) & 255) >> 3) << 10);
            } else {
                put32(p.clut, pos * 4, rgb | 0x80000000u);
            }
        }
    }
    return p;
}

// The data sizes come from the vectors, but type, dimensions, level and colour counts are copied
// as given, so a picture whose fields disagree with its data gives a file that disagrees in the
// same way.
std::vector<std::uint8_t> tim2_write(const Tim2Picture& pic) {
    const std::size_t pic_at = pic.align128 ? 128 : 16;
    const bool mip = !pic.clt2 && pic.levels >= 2;
    // The picture header is 48 bytes, or 80 with the mip block. Extra bytes come after both and
    // stay zero.
    const std::size_t header = 48 + (mip ? 32 : 0) + std::size_t(pic.extra_header);
    std::vector<std::uint8_t> b(pic_at + header, 0);
    std::memcpy(b.data(), pic.clt2 ? "CLT2" : "TIM2", 4);
    b[4] = 4;                       // format version
    b[5] = pic.align128 ? 1 : 0;
    put16(b, 6, 1);                 // picture count
    const std::size_t p = pic_at;
    // Counts from the picture header on, leaving out the file header before it and the padding at
    // the end: an 8 x 8 32-bit picture with one level gives 48 + 256 = 304.
    put32(b, p + 0, std::uint32_t(header + pic.pixels.size() + pic.clut.size()));
    put32(b, p + 4, std::uint32_t(pic.clut.size()));
    put32(b, p + 8, std::uint32_t(pic.pixels.size()));
    put16(b, p + 12, std::uint32_t(header));
    put16(b, p + 14, std::uint32_t(pic.colours));
    b[p + 16] = 0;
    b[p + 17] = std::uint8_t(pic.levels);
    b[p + 18] = pic.clut.empty() ? 0 : std::uint8_t(pic.clut_type);
    b[p + 19] = std::uint8_t(pic.type);
    put16(b, p + 20, std::uint32_t(pic.width));
    put16(b, p + 22, std::uint32_t(pic.height));
    if (mip) {
        const std::size_t m = p + 48;
        // MIPTBP1 image: level base blocks as a GS register would hold them (not used for placing).
        const std::uint64_t tbp = 0x100 | (std::uint64_t(0x140) << 20) | (std::uint64_t(0x150) << 40);
        put32(b, m, std::uint32_t(tbp));
        put32(b, m + 4, std::uint32_t(tbp >> 32));
        // The four sizes fill the second half of the 32-byte mip block; levels without data keep a
        // size of 0.
        for (std::size_t l = 0; l < 4 && l < pic.level_bytes.size(); l++) put32(b, m + 16 + 4 * l, pic.level_bytes[l]);
    }
    // The CLUT follows the pixels directly, so its place is the header size plus the pixel size,
    // both written above.
    b.insert(b.end(), pic.pixels.begin(), pic.pixels.end());
    b.insert(b.end(), pic.clut.begin(), pic.clut.end());
    while (b.size() % 16) b.push_back(0);
    return b;
}

std::vector<std::uint8_t> tim2_pack_write(const std::vector<std::vector<std::uint8_t>>& files, long count_override) {
    // The table takes one whole sector: 4 bytes of count and 511 sizes of 4 bytes make 2048, hence
    // the loop's limit.
    std::vector<std::uint8_t> b(2048, 0);
    // Only a negative override means the real count, so 0 can be forced as well.
    put32(b, 0, count_override >= 0 ? std::uint32_t(count_override) : std::uint32_t(files.size()));
    for (std::size_t i = 0; i < files.size() && i < 511; i++) {
        // Rounds up: 2048 bytes take one sector and 2049 take two. An empty file gets a size of 0
        // and adds no data.
        const std::uint32_t sectors = std::uint32_t((files[i].size() + 2047) / 2048);
        put32(b, 4 + 4 * i, sectors);
        std::vector<std::uint8_t> f = files[i];
        f.resize(std::size_t(sectors) * 2048, 0);
        b.insert(b.end(), f.begin(), f.end());
    }
    return b;
}

}  // namespace kxtools
