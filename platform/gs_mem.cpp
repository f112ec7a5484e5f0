// GS local memory: the page/block/column arrangement of every storage
// format, single-pixel access, and the host-to-local and local-to-local
// transfers.
#include <algorithm>
#include <cstring>
#include <type_traits>
#include "platform/gs_raster.h"
#include "platform/gs_record.h"

namespace gsi {

alignas(64) u8 g_mem[GS_LOCAL_SIZE];

namespace {

// Block numbers inside a page, by block row and block column.
constexpr u8 BLK_CT32[4][8] = {{0, 1, 4, 5, 16, 17, 20, 21},
                               {2, 3, 6, 7, 18, 19, 22, 23},
                               {8, 9, 12, 13, 24, 25, 28, 29},
                               {10, 11, 14, 15, 26, 27, 30, 31}};
constexpr u8 BLK_Z32[4][8] = {{24, 25, 28, 29, 8, 9, 12, 13},
                              {26, 27, 30, 31, 10, 11, 14, 15},
                              {16, 17, 20, 21, 0, 1, 4, 5},
                              {18, 19, 22, 23, 2, 3, 6, 7}};
constexpr u8 BLK_CT16[8][4] = {{0, 2, 8, 10},   {1, 3, 9, 11},   {4, 6, 12, 14},  {5, 7, 13, 15},
                               {16, 18, 24, 26}, {17, 19, 25, 27}, {20, 22, 28, 30}, {21, 23, 29, 31}};
constexpr u8 BLK_CT16S[8][4] = {{0, 2, 16, 18},  {1, 3, 17, 19},  {8, 10, 24, 26}, {9, 11, 25, 27},
                                {4, 6, 20, 22},  {5, 7, 21, 23},  {12, 14, 28, 30}, {13, 15, 29, 31}};
constexpr u8 BLK_Z16[8][4] = {{24, 26, 16, 18}, {25, 27, 17, 19}, {28, 30, 20, 22}, {29, 31, 21, 23},
                              {8, 10, 0, 2},    {9, 11, 1, 3},    {12, 14, 4, 6},   {13, 15, 5, 7}};
constexpr u8 BLK_Z16S[8][4] = {{24, 26, 8, 10}, {25, 27, 9, 11}, {16, 18, 0, 2},  {17, 19, 1, 3},
                               {28, 30, 12, 14}, {29, 31, 13, 15}, {20, 22, 4, 6}, {21, 23, 5, 7}};

// Pixel order inside a block (index in the format's unit).
constexpr u8 COL32[8][8] = {{0, 1, 4, 5, 8, 9, 12, 13},         {2, 3, 6, 7, 10, 11, 14, 15},
                            {16, 17, 20, 21, 24, 25, 28, 29}, {18, 19, 22, 23, 26, 27, 30, 31},
                            {32, 33, 36, 37, 40, 41, 44, 45}, {34, 35, 38, 39, 42, 43, 46, 47},
                            {48, 49, 52, 53, 56, 57, 60, 61}, {50, 51, 54, 55, 58, 59, 62, 63}};
constexpr u8 COL16[2][16] = {{0, 2, 8, 10, 16, 18, 24, 26, 1, 3, 9, 11, 17, 19, 25, 27},
                             {4, 6, 12, 14, 20, 22, 28, 30, 5, 7, 13, 15, 21, 23, 29, 31}};
constexpr u8 COL8[8][16] = {
    {0, 4, 16, 20, 32, 36, 48, 52, 2, 6, 18, 22, 34, 38, 50, 54},
    {8, 12, 24, 28, 40, 44, 56, 60, 10, 14, 26, 30, 42, 46, 58, 62},
    {33, 37, 49, 53, 1, 5, 17, 21, 35, 39, 51, 55, 3, 7, 19, 23},
    {41, 45, 57, 61, 9, 13, 25, 29, 43, 47, 59, 63, 11, 15, 27, 31},
    {96, 100, 112, 116, 64, 68, 80, 84, 98, 102, 114, 118, 66, 70, 82, 86},
    {104, 108, 120, 124, 72, 76, 88, 92, 106, 110, 122, 126, 74, 78, 90, 94},
    {65, 69, 81, 85, 97, 101, 113, 117, 67, 71, 83, 87, 99, 103, 115, 119},
    {73, 77, 89, 93, 105, 109, 121, 125, 75, 79, 91, 95, 107, 111, 123, 127}};
constexpr u8 COL4[8][32] = {
    {0, 8, 32, 40, 64, 72, 96, 104, 2, 10, 34, 42, 66, 74, 98, 106,
     4, 12, 36, 44, 68, 76, 100, 108, 6, 14, 38, 46, 70, 78, 102, 110},
    {16, 24, 48, 56, 80, 88, 112, 120, 18, 26, 50, 58, 82, 90, 114, 122,
     20, 28, 52, 60, 84, 92, 116, 124, 22, 30, 54, 62, 86, 94, 118, 126},
    {65, 73, 97, 105, 1, 9, 33, 41, 67, 75, 99, 107, 3, 11, 35, 43,
     69, 77, 101, 109, 5, 13, 37, 45, 71, 79, 103, 111, 7, 15, 39, 47},
    {81, 89, 113, 121, 17, 25, 49, 57, 83, 91, 115, 123, 19, 27, 51, 59,
     85, 93, 117, 125, 21, 29, 53, 61, 87, 95, 119, 127, 23, 31, 55, 63},
    {192, 200, 224, 232, 128, 136, 160, 168, 194, 202, 226, 234, 130, 138, 162, 170,
     196, 204, 228, 236, 132, 140, 164, 172, 198, 206, 230, 238, 134, 142, 166, 174},
    {208, 216, 240, 248, 144, 152, 176, 184, 210, 218, 242, 250, 146, 154, 178, 186,
     212, 220, 244, 252, 148, 156, 180, 188, 214, 222, 246, 254, 150, 158, 182, 190},
    {129, 137, 161, 169, 193, 201, 225, 233, 131, 139, 163, 171, 195, 203, 227, 235,
     133, 141, 165, 173, 197, 205, 229, 237, 135, 143, 167, 175, 199, 207, 231, 239},
    {145, 153, 177, 185, 209, 217, 241, 249, 147, 155, 179, 187, 211, 219, 243, 251,
     149, 157, 181, 189, 213, 221, 245, 253, 151, 159, 183, 191, 215, 223, 247, 255}};

// Offset of a pixel inside its block, in the unit of the column table.
u32 col_offset(int kind, u32 x, u32 y) {
    switch (kind) {
    case 32: return COL32[y][x] * 4u;
    case 16: return (COL16[y & 1][x] + 32u * (y >> 1)) * 2u;
    case 8: return COL8[y & 7][x] + 128u * (y >> 3);
    default: return COL4[y & 7][x] + 256u * (y >> 3);  // nibbles
    }
}

enum { L_CT32, L_Z32, L_CT16, L_CT16S, L_Z16, L_Z16S, L_T8, L_T4, L_COUNT };

struct Tables {
    u16 ct32[32 * 64], z32[32 * 64], ct16[64 * 64], ct16s[64 * 64], z16[64 * 64], z16s[64 * 64];
    u16 t8[64 * 128], t4[128 * 128];
    Layout lay[L_COUNT];

    // Fill tab for a page of (pw x ph) pixels in blocks of (bw x bh).
    template <int R, int C>
    static void fill(u16* tab, const u8 (&blk)[R][C], int kind, u32 pw, u32 ph) {
        const u32 bw = pw / C, bh = ph / R;
        const u32 blk_units = kind == 4 ? 512 : 256;
        for (u32 y = 0; y < ph; ++y)
            for (u32 x = 0; x < pw; ++x)
                tab[y * pw + x] = (u16)(blk[y / bh][x / bw] * blk_units + col_offset(kind, x % bw, y % bh));
    }
    static Layout mk(u8 bits, u8 pws, u8 phs, const u16* t) {
        return Layout{bits, pws, phs, (u16)((1u << pws) - 1), (u16)((1u << phs) - 1), t};
    }

    Tables() {
        fill(ct32, BLK_CT32, 32, 64, 32);
        fill(z32, BLK_Z32, 32, 64, 32);
        fill(ct16, BLK_CT16, 16, 64, 64);
        fill(ct16s, BLK_CT16S, 16, 64, 64);
        fill(z16, BLK_Z16, 16, 64, 64);
        fill(z16s, BLK_Z16S, 16, 64, 64);
        fill(t8, BLK_CT32, 8, 128, 64);
        fill(t4, BLK_CT16, 4, 128, 128);
        lay[L_CT32] = mk(32, 6, 5, ct32);
        lay[L_Z32] = mk(32, 6, 5, z32);
        lay[L_CT16] = mk(16, 6, 6, ct16);
        lay[L_CT16S] = mk(16, 6, 6, ct16s);
        lay[L_Z16] = mk(16, 6, 6, z16);
        lay[L_Z16S] = mk(16, 6, 6, z16s);
        lay[L_T8] = mk(8, 7, 6, t8);
        lay[L_T4] = mk(4, 7, 7, t4);
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}
// Built before main so the hot paths never meet the guard.
[[maybe_unused]] const Tables& g_tables_init = tables();

}  // namespace

const Layout& layout_of(u32 psm) {
    const Tables& t = tables();
    switch (psm) {
    case PSMZ32: case PSMZ24: return t.lay[L_Z32];
    case PSMCT16: return t.lay[L_CT16];
    case PSMCT16S: return t.lay[L_CT16S];
    case PSMZ16: return t.lay[L_Z16];
    case PSMZ16S: return t.lay[L_Z16S];
    case PSMT8: return t.lay[L_T8];
    case PSMT4: return t.lay[L_T4];
    default: return t.lay[L_CT32];  // CT32, CT24, T8H, T4HL, T4HH
    }
}

// Raw pixel access at an address already computed for the format.
u32 read_at(u32 psm, u32 a) {
    switch (psm) {
    case PSMCT24: case PSMZ24: return ld32(a) & 0xffffff;
    case PSMCT16: case PSMCT16S: case PSMZ16: case PSMZ16S: return ld16(a);
    case PSMT8: return g_mem[a & MEM_MASK];
    case PSMT4: return (g_mem[(a >> 1) & MEM_MASK] >> ((a & 1) * 4)) & 0xf;
    case PSMT8H: return ld32(a) >> 24;
    case PSMT4HL: return (ld32(a) >> 24) & 0xf;
    case PSMT4HH: return ld32(a) >> 28;
    default: return ld32(a);
    }
}

void write_at(u32 psm, u32 a, u32 v) {
    switch (psm) {
    case PSMCT24: case PSMZ24: st32(a, (ld32(a) & 0xff000000u) | (v & 0xffffff)); break;
    case PSMCT16: case PSMCT16S: case PSMZ16: case PSMZ16S: st16(a, v); break;
    case PSMT8: g_mem[a & MEM_MASK] = (u8)v; break;
    case PSMT4: {
        u8& b = g_mem[(a >> 1) & MEM_MASK];
        const int sh = (a & 1) * 4;
        b = (u8)((b & ~(0xf << sh)) | ((v & 0xf) << sh));
        break;
    }
    case PSMT8H: st32(a, (ld32(a) & 0x00ffffffu) | (v << 24)); break;
    case PSMT4HL: st32(a, (ld32(a) & 0xf0ffffffu) | ((v & 0xf) << 24)); break;
    case PSMT4HH: st32(a, (ld32(a) & 0x0fffffffu) | ((v & 0xf) << 28)); break;
    default: st32(a, v); break;
    }
}

// ---- transfers ------------------------------------------------------------

static u32 transfer_bits(u32 psm) {
    switch (psm) {
    case PSMCT24: case PSMZ24: return 24;
    case PSMCT16: case PSMCT16S: case PSMZ16: case PSMZ16S: return 16;
    case PSMT8: case PSMT8H: return 8;
    case PSMT4: case PSMT4HL: case PSMT4HH: return 4;
    default: return 32;
    }
}

void local_copy(u64 bitblt, u64 pos, u64 trxreg) {
    const u32 sbp = bits(bitblt, 0, 14), sbw = bits(bitblt, 16, 6), spsm = bits(bitblt, 24, 6);
    const u32 dbp = bits(bitblt, 32, 14), dbw = bits(bitblt, 48, 6), dpsm = bits(bitblt, 56, 6);
    const u32 sx = bits(pos, 0, 11), sy = bits(pos, 16, 11), dx = bits(pos, 32, 11), dy = bits(pos, 48, 11);
    const u32 dir = bits(pos, 59, 2);
    const u32 w = bits(trxreg, 0, 12), h = bits(trxreg, 32, 12);
    const Layout& sl = layout_of(spsm);
    const Layout& dl = layout_of(dpsm);
    // DIR gives the copy order, which matters when the rectangles overlap:
    // bit 0 runs the lines bottom to top, bit 1 the pixels right to left.
    for (u32 j = 0; j < h; ++j) {
        const u32 yy = (dir & 1) ? h - 1 - j : j;
        for (u32 i = 0; i < w; ++i) {
            const u32 xx = (dir & 2) ? w - 1 - i : i;
            const u32 v = read_at(spsm, unit_address(sl, sbp, sbw, (sx + xx) & 2047, (sy + yy) & 2047));
            const u32 a = unit_address(dl, dbp, dbw, (dx + xx) & 2047, (dy + yy) & 2047);
            page_written(dl.bits == 4 ? a >> 14 : a >> 13);
            write_at(dpsm, a, v);
        }
    }
}

namespace {
void xfer_row(Xfer& x);
}

void xfer_begin(Xfer& x, u64 bb, u64 pos, u64 rg) {
    x.bp = bits(bb, 32, 14);
    x.bw = bits(bb, 48, 6);
    x.psm = bits(bb, 56, 6);
    x.sx = bits(pos, 32, 11);
    x.sy = bits(pos, 48, 11);
    x.w = bits(rg, 0, 12);
    x.h = bits(rg, 32, 12);
    x.x = x.y = 0;
    x.bits = transfer_bits(x.psm);
    x.acc = 0;
    x.accbits = 0;
    x.on = x.w != 0 && x.h != 0;
    x.words_left = ((u64)x.w * x.h * x.bits + 63) / 64;
    x.lay = &layout_of(x.psm);
    xfer_row(x);
}

namespace {

// A word of 2, 4 or 8 whole units of a format stored as they come (32-bit,
// 16-bit, 8-bit): the line's address part worked out once per word.
// The address part of the transfer's current line.
void xfer_row(Xfer& x) {
    const Layout& l = *x.lay;
    const u32 yy = (x.sy + x.y) & 2047;
    x.rbase = row_base(l, x.bp, pages_per_row(l, x.bw), yy);
    x.rtab = l.tab + ((yy & l.ph_mask) << l.pw_shift);
}

// One nibble of a 4-bit format at nibble address n.
inline void st4(u32 n, u32 v) {
    u8& b = g_mem[(n >> 1) & MEM_MASK];
    const u32 sh = (n & 1) * 4;
    b = (u8)((b & ~(0xfu << sh)) | ((v & 0xf) << sh));
}

// Sixteen columns of a line, from a column that is a multiple of 16, into
// their page: pb is the page's first nibble, rtab the line's row of the
// layout, nibble j of word column xx + j, written where nibble j of keep is
// 0xf. Inside a 32-column block the columns c + {0, 8, 16, 24, 1, 9, 17, 25}
// of a line (c = 0, 2, 4, 6) lie in eight bytes that run on, all in the same
// half of their byte, so the 16 columns are four 8-byte read-modify-writes:
// bytes 0, 1, 4, 5 of each for the block's first 16 columns, 2, 3, 6, 7 for
// its last 16.
inline void st4_word(u32 pb, const u16* rtab, u32 xx, u64 word, u64 keep = ~0ull) {
    const u16* const blk = rtab + (xx & 0x60);
    // The nibbles of one line of a block all sit in the same half of their
    // bytes (the line's row inside the column decides), and a page starts on
    // a whole byte.
    const __m128i sh = _mm_cvtsi32_si128((int)(16 * ((xx >> 4) & 1) + 4 * (blk[0] & 1)));
    // Byte g of the word's low and high halves: columns 2g, 2g + 1 and
    // 2g + 8, 2g + 9, to bytes 0, 4 and 1, 5 of the eight; groups 0 and 1
    // in the lanes of one register, 2 and 3 in the other's.
    auto spread = [&](u64 w, __m128i& g01, __m128i& g23) __attribute__((always_inline)) {
        const __m128i v = _mm_cvtsi64_si128((long long)w), m = _mm_set1_epi8(0x0f), z = _mm_setzero_si128();
        const __m128i lo = _mm_and_si128(v, m), hi = _mm_and_si128(_mm_srli_epi16(v, 4), m);
        const __m128i xl = _mm_unpacklo_epi16(_mm_unpacklo_epi8(lo, _mm_srli_si128(lo, 4)), z);
        const __m128i xh = _mm_unpacklo_epi16(_mm_unpacklo_epi8(hi, _mm_srli_si128(hi, 4)), z);
        g01 = _mm_sll_epi64(_mm_unpacklo_epi32(xl, xh), sh);
        g23 = _mm_sll_epi64(_mm_unpackhi_epi32(xl, xh), sh);
    };
    __m128i v01, v23, m01, m23;
    spread(word, v01, v23);
    spread(keep, m01, m23);
    u8* const p0 = g_mem + (((pb + blk[0]) & NIB_MASK) >> 1);
    u8* const p1 = g_mem + (((pb + blk[2]) & NIB_MASK) >> 1);
    u8* const p2 = g_mem + (((pb + blk[4]) & NIB_MASK) >> 1);
    u8* const p3 = g_mem + (((pb + blk[6]) & NIB_MASK) >> 1);
    auto two = [](u8* pa, u8* pb2, __m128i v, __m128i m) __attribute__((always_inline)) {
        const __m128i d = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)pa), _mm_loadl_epi64((const __m128i*)pb2));
        const __m128i r = _mm_or_si128(_mm_andnot_si128(m, d), _mm_and_si128(v, m));
        _mm_storel_epi64((__m128i*)pa, r);
        _mm_storel_epi64((__m128i*)pb2, _mm_unpackhi_epi64(r, r));
    };
    two(p0, p1, v01, m01);
    two(p2, p3, v23, m23);
}

// The address of column xx of the transfer's current line: bytes, or
// nibbles for the 4-bit formats (whose pages are 16384 nibbles).
template <u32 N>
inline u32 line_unit(u32 rbase, const u16* rtab, u32 pws, u32 pwm, u32 xx) {
    if constexpr (N == 4) return (rbase + ((xx >> pws) << 14) + rtab[xx & pwm]) & NIB_MASK;
    return (rbase + ((xx >> pws) << 13) + rtab[xx & pwm]) & MEM_MASK;
}

template <u32 N>
void feed_units(Xfer& x, u64 word) {
    const u32 pws = x.lay->pw_shift, pwm = x.lay->pw_mask;
    u32 last = ~0u;  // the page last marked written
    if constexpr (N == 4) {
        // The 16 nibbles inside the line and inside one page's columns.
        const u32 xx = (x.sx + x.x) & 2047;
        if (x.x + 16 <= x.w && (xx & pwm) + 16 <= pwm + 1) {
            const u32 pb = x.rbase + ((xx >> pws) << 14);
            // From a multiple of 16 one group of 16 columns, else the end of
            // one group and the start of the next.
            const u32 c = xx & pwm, r = c & 15;
            page_written((pb & NIB_MASK) >> 14);
            if (r == 0) {
                st4_word(pb, x.rtab, c, word);
            } else {
                st4_word(pb, x.rtab, c - r, word << (4 * r), ~0ull << (4 * r));
                st4_word(pb, x.rtab, c - r + 16, word >> (64 - 4 * r), ~0ull >> (64 - 4 * r));
            }
            x.x += 16;
            if (x.x == x.w) {
                x.x = 0;
                if (++x.y == x.h) {
                    x.on = false;
                    return;
                }
                xfer_row(x);
            }
            return;
        }
    }
    for (u32 i = 0; i < 64 / N; ++i) {
        const u32 v = (u32)(word >> (i * N));
        const u32 xx = (x.sx + x.x) & 2047;
        const u32 a = line_unit<N>(x.rbase, x.rtab, pws, pwm, xx);
        const u32 page = N == 4 ? a >> 14 : a >> 13;
        if (page != last) page_written(page), last = page;
        if constexpr (N == 32) st32(a, v);
        else if constexpr (N == 16) st16(a, v);
        else if constexpr (N == 8) g_mem[a] = (u8)v;
        else st4(a, v);
        if (++x.x == x.w) {
            x.x = 0;
            if (++x.y == x.h) {
                x.on = false;
                return;
            }
            xfer_row(x);
        }
    }
}

}  // namespace

void xfer_feed(Xfer& x, u64 word) {
    if (!x.on) return;  // data past the end of the rectangle is dropped
    if (x.accbits == 0) {
        switch (x.psm) {
        case PSMCT32: case PSMZ32: feed_units<32>(x, word); return;
        case PSMCT16: case PSMCT16S: case PSMZ16: case PSMZ16S: feed_units<16>(x, word); return;
        case PSMT8: feed_units<8>(x, word); return;
        case PSMT4: feed_units<4>(x, word); return;
        default: break;
        }
    }
    x.acc |= (unsigned __int128)word << x.accbits;
    x.accbits += 64;
    const Layout& l = layout_of(x.psm);
    const u32 n = x.bits;
    const u32 mask = n == 32 ? 0xffffffffu : (1u << n) - 1;
    while (x.accbits >= n) {
        const u32 v = (u32)x.acc & mask;
        x.acc >>= n;
        x.accbits -= n;
        const u32 a = unit_address(l, x.bp, x.bw, (x.sx + x.x) & 2047, (x.sy + x.y) & 2047);
        page_written(l.bits == 4 ? a >> 14 : a >> 13);
        write_at(x.psm, a, v);
        if (++x.x == x.w) {
            x.x = 0;
            if (++x.y == x.h) {
                x.on = false;
                return;
            }
        }
    }
}

namespace {

// The units of n words of a format stored unit by unit, line run by line
// run, with the transfer's position in locals (stores into local memory
// could alias it).
template <u32 N>
void feed_run(Xfer& x, const u8* words, u32 n) {
    const u32 total = n * (64 / N), sx = x.sx, w = x.w, h = x.h, pws = x.lay->pw_shift, pwm = x.lay->pw_mask;
    u32 cx = x.x, cy = x.y, base = x.rbase;
    const u16* tab = x.rtab;
    for (u32 k = 0; k < total;) {
        const u32 run = std::min(total - k, w - cx);
        u32 last = ~0u;  // the page last marked written
        auto mark = [&](u32 page) {
            if (page != last) page_written(page), last = page;
        };
        if constexpr (N == 4) {
            // Nibble k of the words is unit k. A line's run a nibble at a time
            // up to a column that is a multiple of 16, then 16 at a time.
            u32 i = 0;
            auto one = [&](u32 j) {
                const u32 u = k + j, a = line_unit<4>(base, tab, pws, pwm, (sx + cx + j) & 2047);
                mark(a >> 14);
                st4(a, words[u >> 1] >> ((u & 1) * 4));
            };
            for (; i < run && ((sx + cx + i) & 15) != 0; ++i) one(i);
            for (; i + 16 <= run; i += 16) {
                const u32 u = k + i, xx = (sx + cx + i) & 2047;
                u64 v;
                std::memcpy(&v, words + (u >> 1), 8);
                if (u & 1) v = v >> 4 | (u64)words[(u >> 1) + 8] << 60;
                const u32 pb = base + ((xx >> pws) << 14);
                mark((pb & NIB_MASK) >> 14);
                st4_word(pb, tab, xx & pwm, v);
            }
            for (; i < run; ++i) one(i);
        } else {
            constexpr u32 B = N / 8;
            const u8* src = words + k * B;
            for (u32 i = 0; i < run; ++i) {
                const u32 xx = (sx + cx + i) & 2047, a = line_unit<N>(base, tab, pws, pwm, xx);
                mark(a >> 13);
                std::memcpy(g_mem + a, src + i * B, B);
            }
        }
        k += run;
        cx += run;
        if (cx == w) {
            cx = 0;
            if (++cy == h) {
                x.on = false;
                break;
            }
            x.y = cy;
            xfer_row(x);
            base = x.rbase;
            tab = x.rtab;
        }
    }
    x.x = cx;
    x.y = cy;
}

}  // namespace

void xfer_feed_words(Xfer& x, const u8* words, u32 n) {
    if (x.on && x.accbits == 0) {
        // The formats stored unit by unit: every unit of the words, up to
        // the end of the rectangle (what comes after it is dropped).
        switch (x.psm) {
        case PSMCT32: case PSMZ32: feed_run<32>(x, words, n); return;
        case PSMCT16: case PSMCT16S: case PSMZ16: case PSMZ16S: feed_run<16>(x, words, n); return;
        case PSMT8: feed_run<8>(x, words, n); return;
        case PSMT4: feed_run<4>(x, words, n); return;
        default: break;
        }
    }
    for (u32 i = 0; i < n; ++i) {
        u64 w;
        std::memcpy(&w, words + 8 * i, 8);
        xfer_feed(x, w);
    }
}

void xfer_units(const Xfer& start, const u64* words, size_t n, std::vector<std::pair<u32, u32>>& out) {
    out.clear();
    if (start.bits != 32 && start.bits != 16) return;
    Xfer x = start;
    const u32 pws = x.lay->pw_shift, pwm = x.lay->pw_mask, per = 64 / x.bits;
    const u64 total = std::min<u64>((u64)x.w * x.h - ((u64)x.y * x.w + x.x), (u64)n * per);
    u32 cx = x.x;
    for (u64 i = 0; i < total; ++i) {
        const u32 xx = (x.sx + cx) & 2047;
        const u64 w = words[i / per];
        if (x.bits == 32) out.emplace_back(line_unit<32>(x.rbase, x.rtab, pws, pwm, xx), (u32)(w >> (32 * (i & 1))));
        else out.emplace_back(line_unit<16>(x.rbase, x.rtab, pws, pwm, xx), (u32)(u16)(w >> (16 * (i & 3))));
        if (++cx == x.w) {
            cx = 0;
            ++x.y;
            xfer_row(x);
        }
    }
}

void transfer_start() {
    const u64 bb = g.reg[GS_BITBLTBUF], pos = g.reg[GS_TRXPOS], rg = g.reg[GS_TRXREG];
    const u32 dir = bits(g.reg[GS_TRXDIR], 0, 2);
    if (g.xfer.on) raster_transfer_end();
    g.xfer.on = false;
    if (dir == 2) {
        raster_local_copy(bb, pos, rg);
        return;
    }
    if (dir == 1) {  // the front end reads local memory
        gs_check_drawn("a local-to-host transfer");
        raster_sync();
    }
    if (dir != 0) return;  // local-to-host is served by the front end; 3 switches off
    xfer_begin(g.xfer, bb, pos, rg);
    if (g.xfer.on) raster_transfer_begin(g.xfer);
}

void transfer_data(u64 word) {
    if (!g.xfer.on) return;  // data past the end of the rectangle is dropped
    if (!raster_transfer_word(word)) xfer_feed(g.xfer, word);
    if (--g.xfer.words_left == 0 || !g.xfer.on) {
        g.xfer.on = false;
        raster_transfer_end();
    }
}

void transfer_words(const u8* words, u32 n) {
    if (raster_transfer_staged()) {
        for (u32 i = 0; i < n; ++i) {
            u64 w;
            std::memcpy(&w, words + 8 * i, 8);
            transfer_data(w);
        }
        return;
    }
    if (!g.xfer.on) return;
    // The words up to the transfer's count, those past the rectangle's end
    // dropped (xfer_feed_words stops there); then it ends as transfer_data
    // would have ended it at its last word.
    const u32 k = (u32)std::min<u64>(n, g.xfer.words_left);
    xfer_feed_words(g.xfer, words, k);
    g.xfer.words_left -= k;
    if (g.xfer.words_left == 0 || !g.xfer.on) {
        g.xfer.on = false;
        raster_transfer_end();
    }
}

}  // namespace gsi

using namespace gsi;

u8* gs_local() {
    gs_check_drawn("gs_local");
    raster_sync();
    pages_written_all();  // the caller may write through the pointer
    return g_mem;
}

u32 gs_read_pixel(u32 psm, u32 bp, u32 bw, u32 x, u32 y) {
    gs_check_drawn("gs_read_pixel");
    raster_sync();
    return read_at(psm, unit_address(layout_of(psm), bp, bw, x, y));
}

void gs_write_pixel(u32 psm, u32 bp, u32 bw, u32 x, u32 y, u32 value) {
    raster_sync();
    if (gs_recording()) gs_record(GS_REC_PIXEL, psm, bp | (u64)bw << 16 | (u64)x << 32 | (u64)y << 48, value);
    const Layout& l = layout_of(psm);
    const u32 a = unit_address(l, bp, bw, x, y);
    page_written(l.bits == 4 ? a >> 14 : a >> 13);
    write_at(psm, a, value);
}

u32 gs_pixel_address(u32 psm, u32 bp, u32 bw, u32 x, u32 y) {
    const Layout& l = layout_of(psm);
    const u32 a = unit_address(l, bp, bw, x, y);
    return l.bits == 4 ? a >> 1 : a;
}
