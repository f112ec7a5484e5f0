// Internals shared by the GS files: the local memory, the per-format page
// layouts, the register state and the entry points between the register file,
// the transfer unit, the CLUT and the rasteriser.
#pragma once
#include <utility>
#include <vector>

#include "platform/gs_core.h"

namespace gsi {

constexpr u32 MEM_MASK = GS_LOCAL_SIZE - 1;
constexpr u32 NIB_MASK = GS_LOCAL_SIZE * 2 - 1;  // 4-bit formats address nibbles

extern u8 g_mem[GS_LOCAL_SIZE];

// The arrangement of one storage format inside an 8 KB page. tab[y][x] (y
// below the page height, x below the page width) is the byte offset of the
// pixel inside its page, or the nibble offset for the 4-bit formats.
struct Layout {
    u8 bits;      // 32, 16, 8 or 4: the size of the addressed unit
    u8 pw_shift;  // page width, log2 (64 or 128)
    u8 ph_shift;  // page height, log2 (32, 64 or 128)
    u16 pw_mask, ph_mask;
    const u16* tab;
};

// The layout of a storage format (an unknown code reads as PSMCT32, the way
// the hardware's address decoder has no "invalid" output either).
const Layout& layout_of(u32 psm);

// Pages per row of a buffer W x 64 pixels wide.
inline u32 pages_per_row(const Layout& l, u32 bw) { return (bw << 6) >> l.pw_shift; }

// Base of the row of pages holding line y, in the layout's address units.
inline u32 row_base(const Layout& l, u32 bp, u32 ppr, u32 y) {
    const u32 page = (y >> l.ph_shift) * ppr;
    return l.bits == 4 ? bp * 512u + page * 16384u : bp * 256u + page * 8192u;
}

// Address of (x, y) in the layout's units: bytes, or nibbles for 4-bit.
inline u32 unit_address(const Layout& l, u32 bp, u32 bw, u32 x, u32 y) {
    const u32 ppr = pages_per_row(l, bw);
    const u32 row = row_base(l, bp, ppr, y);
    const u32 off = l.tab[((y & l.ph_mask) << l.pw_shift) | (x & l.pw_mask)];
    if (l.bits == 4) return (row + ((x >> l.pw_shift) << 14) + off) & NIB_MASK;
    return (row + ((x >> l.pw_shift) << 13) + off) & MEM_MASK;
}

inline u32 ld32(u32 a) {
    u32 v;
    __builtin_memcpy(&v, g_mem + (a & MEM_MASK & ~3u), 4);
    return v;
}
inline void st32(u32 a, u32 v) { __builtin_memcpy(g_mem + (a & MEM_MASK & ~3u), &v, 4); }
inline u32 ld16(u32 a) {
    u16 v;
    __builtin_memcpy(&v, g_mem + (a & MEM_MASK & ~1u), 2);
    return v;
}
inline void st16(u32 a, u32 v) {
    const u16 h = (u16)v;
    __builtin_memcpy(g_mem + (a & MEM_MASK & ~1u), &h, 2);
}

// 16-bit colour <-> RGBA8888 (no bit replication; alpha bit 15 <-> 0x80).
inline u32 c16_to_32(u32 c) {
    return ((c & 0x1f) << 3) | ((c & 0x3e0) << 6) | ((c & 0x7c00) << 9) | ((c & 0x8000) ? 0x80000000u : 0u);
}
inline u32 c32_to_16(u32 c) {
    return ((c >> 3) & 0x1f) | ((c >> 6) & 0x3e0) | ((c >> 9) & 0x7c00) | ((c >> 16) & 0x8000);
}

inline bool psm_is_16(u32 psm) { return psm == PSMCT16 || psm == PSMCT16S || psm == PSMZ16 || psm == PSMZ16S; }
inline bool psm_is_24(u32 psm) { return psm == PSMCT24 || psm == PSMZ24; }
inline bool psm_is_indexed(u32 psm) {
    return psm == PSMT8 || psm == PSMT4 || psm == PSMT8H || psm == PSMT4HL || psm == PSMT4HH;
}
inline bool psm_is_4bit(u32 psm) { return psm == PSMT4 || psm == PSMT4HL || psm == PSMT4HH; }

// A vertex as the registers leave it.
struct Vtx {
    s32 x, y;  // 12.4, before XYOFFSET
    u32 z;
    u8 r, g, b, a, f;
    float s, t, q;
    u32 u, v;  // 10.4
};

// A host-to-local transfer: where its pixels go and how far it has got.
struct Xfer {
    bool on;
    u32 bp, bw, psm, sx, sy, w, h, x, y, bits;
    unsigned __int128 acc;
    u32 accbits;
    u64 words_left;  // 64-bit words still to come
    // The formats stored unit by unit: the current line's address part.
    const Layout* lay;
    u32 rbase;
    const u16* rtab;
};
void xfer_begin(Xfer& x, u64 bitbltbuf, u64 trxpos, u64 trxreg);
void xfer_feed(Xfer& x, u64 word);                       // writes the pixels the word completes
void xfer_feed_words(Xfer& x, const u8* words, u32 n);   // n words, as xfer_feed one after another
void local_copy(u64 bitbltbuf, u64 trxpos, u64 trxreg);  // local-to-local, in DIR's order
// The byte address and the value of each unit n words of a 32- or 16-bit
// transfer write from its position in start, in the order they are written.
void xfer_units(const Xfer& start, const u64* words, size_t n, std::vector<std::pair<u32, u32>>& out);

struct State {
    u64 reg[0x80];
    Vtx cur;  // RGBAQ, ST, UV and FOG as last written
    Vtx vq[3];
    int nv;
    // CLUT buffer: 512 halves. A 32-bit entry n has its low half at n and its
    // high half at n + 256.
    u16 clut[512];
    u32 cbp0, cbp1;
    u32 clut_gen;  // bumped at every load; the decoded palette follows it
    Xfer xfer;  // host-to-local transfer in progress
    u64 siglblid;
    u32 state_gen;  // bumped at every write of a register that is not a vertex register
};
extern State g;

// Fields of a 64-bit register.
inline u32 bits(u64 v, int lo, int n) { return (u32)((v >> lo) & ((1ull << n) - 1)); }

// Raw pixel access at an address from unit_address for that format.
u32 read_at(u32 psm, u32 a);
void write_at(u32 psm, u32 a, u32 v);

void clut_on_tex0(u64 tex0);           // the CLD conditions, then the load
void transfer_start();                 // TRXDIR written
void transfer_data(u64 word);          // HWREG written
void transfer_words(const u8* words, u32 n);  // n words, as transfer_data one after another
void draw_kick(const Vtx* v, int n);   // one primitive of the current PRIM type
u32 prim_attrs();                      // PRIM or PRMODE bits 3-10 (by PRMODECONT)

}  // namespace gsi
