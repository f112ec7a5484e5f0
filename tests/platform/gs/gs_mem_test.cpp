/*
 * Checks the emulated GS local memory from the address arithmetic up to whole transfers. The first
 * tests only compute addresses, against hand-worked values and by counting a page's distinct
 * bytes. The others work on the one shared local memory, so each resets the core before it writes.
 * Transfers are then judged through the per-pixel functions: a rectangle goes in as a packed
 * stream or a copy and is read back pixel by pixel. The 4-bit runs are instead compared with a
 * reference image of the whole memory, built texel by texel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "platform/gs_core.h"
#include "platform/gs_local.h"
#include "platform/gs_raster.h"
#include "tests/platform/gs/gs_util.h"

using namespace gst;

namespace {

// bp counts 256-byte blocks and bw counts 64 pixels, while byte is the expected result in bytes.
// For PSMT4 it is the byte that holds the nibble, so nibble 65 is expected as byte 32.
struct AddrCase {
    u32 psm, bp, bw, x, y, byte;
};

// Hand-worked from the block and column tables.
TEST(GsLocalMemory, KnownAddressesPerFormat) {
    // The Z rows start at block 24 and reach block 0 only half a page across and down, so a Z
    // format looked up in the colour table fails here. In the same way (32, 0) separates PSMCT16
    // (block 8) from PSMCT16S (block 16).
    const AddrCase cases[] = {
        {PSMCT32, 0, 10, 9, 3, 332},     // page 0, block 1, word 19
        {PSMCT32, 0, 1, 0, 1, 8},        // column word 2
        {PSMCT32, 0, 1, 0, 8, 512},      // block 2
        {PSMCT32, 0, 1, 64, 0, 8192},    // next page
        {PSMCT32, 0, 2, 0, 32, 16384},   // second row of pages
        {PSMCT24, 5, 1, 8, 0, 1536},     // block 5 + 1
        {PSMZ32, 0, 1, 0, 0, 24 * 256},
        {PSMZ32, 0, 1, 32, 16, 0},
        {PSMCT16, 0, 1, 1, 0, 4},
        {PSMCT16, 0, 1, 8, 0, 2},
        {PSMCT16, 0, 1, 0, 8, 256},
        {PSMCT16, 0, 1, 32, 0, 8 * 256},
        {PSMCT16S, 0, 1, 32, 0, 16 * 256},
        {PSMCT16S, 0, 1, 0, 16, 8 * 256},
        {PSMZ16, 0, 1, 0, 0, 24 * 256},
        {PSMZ16S, 0, 1, 32, 0, 8 * 256},
        {PSMT8, 0, 2, 1, 0, 4},
        {PSMT8, 0, 2, 0, 2, 33},
        {PSMT8, 0, 2, 0, 8, 128},
        {PSMT8, 0, 2, 16, 0, 256},
        {PSMT8, 0, 2, 0, 16, 512},
        {PSMT4, 0, 2, 1, 0, 4},          // nibble 8
        {PSMT4, 0, 2, 0, 2, 32},         // nibble 65
        {PSMT4, 0, 2, 32, 0, 512},       // block 2
        {PSMT4, 0, 2, 0, 16, 256},       // block 1
        {PSMCT32, 16383, 1, 8, 0, 0},    // the last block + 1 wraps to 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(gs_pixel_address(c.psm, c.bp, c.bw, c.x, c.y), c.byte)
            << "psm " << c.psm << " (" << c.x << "," << c.y << ")";
}

// Every pixel of one page lands on its own unit, and the page is filled.
TEST(GsLocalMemory, EachFormatFillsAPageExactly) {
    // pw and ph are the page size in pixels and bits the storage of one pixel; in every row pw *
    // ph * bits / 8 comes to 8192.
    struct Geo {
        u32 psm, pw, ph, bits;
    };
    const Geo geos[] = {{PSMCT32, 64, 32, 32}, {PSMZ32, 64, 32, 32},  {PSMCT16, 64, 64, 16},
                        {PSMCT16S, 64, 64, 16}, {PSMZ16, 64, 64, 16}, {PSMZ16S, 64, 64, 16},
                        {PSMT8, 128, 64, 8},   {PSMT4, 128, 128, 4}};
    for (const auto& g : geos) {
        std::set<u32> seen;
        for (u32 y = 0; y < g.ph; ++y)
            for (u32 x = 0; x < g.pw; ++x) {
                // Block 32 is the start of page 1, so a correct address lies from 8192 to 16383.
                // The width pw / 64 makes the buffer exactly one page wide.
                const u32 a = gs_pixel_address(g.psm, 32, g.pw / 64, x, y);
                seen.insert(g.bits == 4 ? a * 2 + 0 : a);
                ASSERT_GE(a, 8192u);
                ASSERT_LT(a, 16384u);
            }
        if (g.bits == 4) {
            // Two pixels share each byte: the map to bytes is 2 to 1.
            EXPECT_EQ(seen.size(), 8192u);
        } else {
            // The set drops duplicates, so two pixels on one address leave it short: 2048 entries
            // are needed at 32 bits, 4096 at 16 and 8192 at 8.
            EXPECT_EQ(seen.size(), 8192u * 8 / g.bits) << g.psm;
        }
    }
}

// The whole rectangle is written before any of it is read, so two pixels that share storage show
// up as a wrong value. The buffer is 256 pixels wide, which keeps the 200 columns of one row clear
// of the next rows.
TEST(GsLocalMemory, WritesReadBackInEveryFormat) {
    gs_core_reset();
    const u32 psms[] = {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8, PSMT4, PSMT8H, PSMT4HL, PSMT4HH,
                        PSMZ32,  PSMZ24,  PSMZ16,  PSMZ16S};
    std::mt19937 rng(7);
    for (u32 psm : psms) {
        // Values are cut to the bits a format stores, since a read gives back no more than those,
        // moved down to bit 0 even for the formats kept in the top byte.
        const u32 mask = (psm == PSMCT24 || psm == PSMZ24) ? 0xffffff
                         : (psm == PSMCT16 || psm == PSMCT16S || psm == PSMZ16 || psm == PSMZ16S) ? 0xffff
                         : (psm == PSMT8 || psm == PSMT8H) ? 0xff
                         : (psm == PSMT4 || psm == PSMT4HL || psm == PSMT4HH) ? 0xf
                                                                              : 0xffffffff;
        std::vector<u32> vals(200 * 150);
        for (auto& v : vals) v = rng() & mask;
        for (u32 y = 0; y < 150; ++y)
            for (u32 x = 0; x < 200; ++x) gs_write_pixel(psm, 640, 4, x, y, vals[y * 200 + x]);
        for (u32 y = 0; y < 150; ++y)
            for (u32 x = 0; x < 200; ++x) ASSERT_EQ(gs_read_pixel(psm, 640, 4, x, y), vals[y * 200 + x]) << psm;
    }
}

// Each step builds on the word the step before left, so the order counts. PSMCT24 replaces bits 0
// to 23, PSMT8H bits 24 to 31, PSMT4HL bits 24 to 27 and PSMT4HH bits 28 to 31: 0x5e in the top
// byte becomes 0x57 and then 0x97.
TEST(GsLocalMemory, PartialFormatsShareTheirWord) {
    gs_core_reset();
    gs_write_pixel(PSMCT32, 0, 1, 3, 3, 0x11223344);
    gs_write_pixel(PSMCT24, 0, 1, 3, 3, 0xaabbcc);
    EXPECT_EQ(gs_read_pixel(PSMCT32, 0, 1, 3, 3), 0x11aabbccu);
    gs_write_pixel(PSMT8H, 0, 1, 3, 3, 0x5e);
    EXPECT_EQ(gs_read_pixel(PSMCT32, 0, 1, 3, 3), 0x5eaabbccu);
    gs_write_pixel(PSMT4HL, 0, 1, 3, 3, 0x7);
    gs_write_pixel(PSMT4HH, 0, 1, 3, 3, 0x9);
    EXPECT_EQ(gs_read_pixel(PSMCT32, 0, 1, 3, 3), 0x97aabbccu);
    EXPECT_EQ(gs_read_pixel(PSMT8H, 0, 1, 3, 3), 0x97u);
    EXPECT_EQ(gs_read_pixel(PSMCT24, 0, 1, 3, 3), 0xaabbccu);
    // PSMT4: the even pixel of a byte pair is the low nibble.
    gs_write_pixel(PSMT4, 0, 2, 0, 0, 0x3);
    gs_write_pixel(PSMT4, 0, 2, 0, 2, 0xc);  // nibble 65: byte 32 high
    EXPECT_EQ(gs_local()[0], 0x03);
    EXPECT_EQ(gs_local()[32], 0xc0);
}

// ---- transfers ----

struct XferCase {
    // bits is what one pixel takes in the transfer stream, not in memory: PSMT4HL sends 4 bits
    // although its pixel sits in a 32-bit word.
    u32 psm, bits, mask;
};

class GsTransfer : public ::testing::TestWithParam<XferCase> {};

TEST_P(GsTransfer, HostToLocalReadsBack) {
    const XferCase c = GetParam();
    struct Rect {
        const char* name;
        u32 w, h, sx, sy;
    };
    // The last rectangle runs to column 270 of a buffer 128 pixels wide and so reaches pages that
    // also serve lower rows; its five lines are too few to meet them.
    const Rect rects[] = {
        {"odd sizes: pixels straddle words", 13, 7, 9, 5},
        {"whole words a line from column 0", 64, 4, 0, 0},
        {"wide lines across a page's columns from an unaligned column", 150, 5, 121, 3},
    };
    for (const Rect& r : rects) {
        SCOPED_TRACE(r.name);
        gs_core_reset();
        // Fill the word under the partial formats first: they must keep it.
        for (u32 y = 0; y < 40; ++y)
            for (u32 x = 0; x < 40; ++x) gs_write_pixel(PSMCT32, 300, 2, r.sx + x, r.sy + y, 0x5a5a5a5a);
        const u32 w = r.w, h = r.h, sx = r.sx, sy = r.sy;
        std::mt19937 rng(c.psm);
        std::vector<u32> vals(w * h);
        for (auto& v : vals) v = rng() & c.mask;
        std::vector<u8> bytes;
        u64 acc = 0;
        u32 nb = 0;
        for (u32 v : vals) {
            // Pixels are packed from the low bit up with no gap between lines, so the 4-bit values
            // 3 and 0xc make the byte 0xc3. A 13-pixel line of them takes 52 bits, and the next
            // line starts in the middle of a byte.
            acc |= (u64)v << nb;
            nb += c.bits;
            while (nb >= 8) {
                bytes.push_back((u8)acc);
                acc >>= 8;
                nb -= 8;
            }
        }
        // Only an odd count of 4-bit pixels leaves bits over: 13 * 7 = 91 nibbles fill 45 bytes
        // and half of another, and the padding then brings 46 bytes to 48.
        if (nb) bytes.push_back((u8)acc);
        while (bytes.size() % 16) bytes.push_back(0xee);  // whole qwords, the rest is padding
        upload(300, 2, c.psm, sx, sy, w, h, bytes.data(), bytes.size());
        for (u32 y = 0; y < h; ++y)
            for (u32 x = 0; x < w; ++x) ASSERT_EQ(gs_read_pixel(c.psm, 300, 2, sx + x, sy + y), vals[y * w + x]);
        if (c.psm == PSMCT24 || c.psm == PSMZ24 || c.psm == PSMT8H || c.psm == PSMT4HL || c.psm == PSMT4HH) {
            const u32 word = gs_read_pixel(PSMCT32, 300, 2, sx, sy);
            // These are the bits the format must not touch; after a PSMT4HL upload everything but
            // bits 24 to 27 still has to show the 0x5a filling.
            const u32 kept = c.psm == PSMT8H ? 0x00ffffff : c.psm == PSMT4HL ? 0xf0ffffff : c.psm == PSMT4HH ? 0x0fffffff : 0xff000000;
            EXPECT_EQ(word & kept, 0x5a5a5a5au & kept);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, GsTransfer,
                         ::testing::Values(XferCase{PSMCT32, 32, 0xffffffff}, XferCase{PSMCT24, 24, 0xffffff},
                                           XferCase{PSMCT16, 16, 0xffff}, XferCase{PSMCT16S, 16, 0xffff},
                                           XferCase{PSMT8, 8, 0xff}, XferCase{PSMT4, 4, 0xf},
                                           XferCase{PSMT8H, 8, 0xff}, XferCase{PSMT4HL, 4, 0xf},
                                           XferCase{PSMT4HH, 4, 0xf}, XferCase{PSMZ32, 32, 0xffffffff},
                                           XferCase{PSMZ24, 24, 0xffffff}, XferCase{PSMZ16, 16, 0xffff},
                                           XferCase{PSMZ16S, 16, 0xffff}));

// 4-bit uploads: every word fed alone and the words fed in runs of several
// sizes (as the drawing threads feed them) write the same bytes and move the
// same pages' versions as writing each texel at its own address, for
// rectangles at every column alignment, of ragged widths, across a page's
// columns and rows and past column 2047.
TEST(GsTransferT4, RunsWriteWhatTexelByTexelWrites) {
    struct Rect {
        u32 bw, w, h, sy;
    };
    // A 64-bit word holds 16 texels, so the widths sit on and beside multiples of 16. A page is
    // 128 rows high, and three lines from row 126 cross into the next one.
    const Rect rects[] = {
        {2, 1, 3, 0},   {2, 15, 3, 1},   {2, 16, 2, 0},  {2, 17, 3, 5},   {2, 31, 2, 2},
        {2, 32, 4, 0},  {2, 33, 3, 7},   {4, 48, 3, 126}, {4, 64, 2, 9},  {4, 150, 3, 63},
        {10, 200, 2, 120},
    };
    const u32 xs[] = {0, 1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 23, 24, 31, 32, 33, 47, 48, 100, 112, 127, 128, 2032, 2040};
    // A chunk of 1 still goes through xfer_feed_words, unlike 0, which uses xfer_feed. 1000 is
    // more than any rectangle here needs and so hands over the whole stream in one call.
    const u32 chunks[] = {0, 1, 3, 7, 1000};  // 0: word by word
    // Starting from noise instead of zeros makes a stray write to a neighbouring nibble visible in
    // the comparison.
    std::vector<u8> noise(GS_LOCAL_SIZE);
    std::mt19937 rng(4);
    for (auto& b : noise) b = (u8)rng();
    std::vector<u8> want(GS_LOCAL_SIZE);
    std::vector<u32> ver0(gsi::PAGES), wantver(gsi::PAGES);
    for (const Rect& r : rects)
        for (u32 sx : xs) {
            const u32 bp = 64;
            std::vector<u32> vals(r.w * r.h);
            for (auto& v : vals) v = rng() & 0xf;
            // Rounded up to whole words plus one spare zero word: 17 x 3 = 51 texels need 4 words
            // and get 5.
            std::vector<u64> words((r.w * r.h + 15) / 16 + 1, 0);
            for (u32 i = 0; i < vals.size(); ++i) words[i / 16] |= (u64)vals[i] << (i % 16 * 4);
            // The reference: each texel through its own address.
            gs_core_reset();
            std::memcpy(gsi::g_mem, noise.data(), GS_LOCAL_SIZE);
            std::memcpy(ver0.data(), gsi::g_page_ver, ver0.size() * 4);
            const gsi::Layout& l = gsi::layout_of(PSMT4);
            for (u32 y = 0; y < r.h; ++y)
                for (u32 x = 0; x < r.w; ++x) {
                    const u32 a = gsi::unit_address(l, bp, r.bw, (sx + x) & 2047, (r.sy + y) & 2047);
                    // For PSMT4 the address counts nibbles, 16384 to a page, hence the shift by
                    // 14.
                    gsi::page_written(a >> 14);
                    gsi::write_at(PSMT4, a, vals[y * r.w + x]);
                }
            std::memcpy(want.data(), gsi::g_mem, GS_LOCAL_SIZE);
            for (u32 p = 0; p < gsi::PAGES; ++p) wantver[p] = gsi::g_page_ver[p] - ver0[p];
            // The fields sit where BITBLTBUF, TRXPOS and TRXREG keep the destination and the size;
            // the source fields stay zero.
            const u64 bb = (u64)bp << 32 | (u64)r.bw << 48 | (u64)PSMT4 << 56;
            const u64 pos = (u64)sx << 32 | (u64)r.sy << 48, reg = r.w | (u64)r.h << 32;
            for (u32 chunk : chunks) {
                SCOPED_TRACE(::testing::Message() << "bw " << r.bw << ", " << r.w << " x " << r.h << " at (" << sx
                                                  << ", " << r.sy << "), words " << chunk);
                gs_core_reset();
                std::memcpy(gsi::g_mem, noise.data(), GS_LOCAL_SIZE);
                // The versions are taken again after the reset, so only the changes made by this
                // transfer count.
                std::memcpy(ver0.data(), gsi::g_page_ver, ver0.size() * 4);
                gsi::Xfer x{};
                gsi::xfer_begin(x, bb, pos, reg);
                const u32 n = (u32)words.size() - 1;  // the last word is past the rectangle
                // The spare word is offered too, but the loop ends as soon as the transfer
                // switches itself off. With 5 words in chunks of 3 the second run holds the last
                // real word and the spare one, which must then change nothing.
                for (u32 i = 0; i < n + 1 && x.on;) {
                    const u32 k = chunk == 0 ? 1 : std::min(chunk, n + 1 - i);
                    if (chunk == 0) gsi::xfer_feed(x, words[i]);
                    else gsi::xfer_feed_words(x, reinterpret_cast<const u8*>(&words[i]), k);
                    i += k;
                }
                EXPECT_FALSE(x.on);
                ASSERT_EQ(std::memcmp(gsi::g_mem, want.data(), GS_LOCAL_SIZE), 0);
                // Only whether a page's version moved is compared, as a run may count a page once
                // where the reference counts it for each texel.
                for (u32 p = 0; p < gsi::PAGES; ++p)
                    ASSERT_EQ(gsi::g_page_ver[p] - ver0[p] != 0, wantver[p] != 0) << "page " << p;
            }
        }
}

TEST(GsTransferExtra, Psmct24PacksThreeBytesPerPixel) {
    gs_core_reset();
    const u8 data[16] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0, 0, 0, 0};
    upload(0, 1, PSMCT24, 0, 0, 4, 1, data, 16);
    EXPECT_EQ(gs_read_pixel(PSMCT24, 0, 1, 0, 0), 0x030201u);
    EXPECT_EQ(gs_read_pixel(PSMCT24, 0, 1, 1, 0), 0x060504u);
    EXPECT_EQ(gs_read_pixel(PSMCT24, 0, 1, 3, 0), 0x0c0b0au);
}

// The 2 x 1 rectangle uses 8 of the 32 bytes. The pixel to its right must keep the zero from the
// reset.
TEST(GsTransferExtra, ExtraDataAfterTheRectangleIsDropped) {
    gs_core_reset();
    const u8 data[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                         17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    upload(0, 1, PSMCT32, 0, 0, 2, 1, data, 32);
    EXPECT_EQ(gs_read_pixel(PSMCT32, 0, 1, 0, 0), 0x04030201u);
    EXPECT_EQ(gs_read_pixel(PSMCT32, 0, 1, 1, 0), 0x08070605u);
    EXPECT_EQ(gs_read_pixel(PSMCT32, 0, 1, 2, 0), 0u);
}

// Each source pixel encodes its own position as x * 16 + y, so a wrong offset shows in the value:
// (70, 1) must receive the pixel of (2, 3), which is 35.
TEST(GsTransferExtra, LocalToLocalCopiesARectangle) {
    gs_core_reset();
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 0; x < 8; ++x) gs_write_pixel(PSMCT16, 64, 1, x, y, x * 16 + y);
    gs_write(GS_BITBLTBUF, 64 | (u64)1 << 16 | (u64)PSMCT16 << 24 | (u64)128 << 32 | (u64)2 << 48 | (u64)PSMCT16 << 56);
    gs_write(GS_TRXPOS, 2 | (u64)3 << 16 | (u64)70 << 32 | (u64)1 << 48);
    gs_write(GS_TRXREG, 4 | (u64)5 << 32);
    // Writing TRXDIR starts the copy, so the other three registers have to be set before it.
    gs_write(GS_TRXDIR, 2);
    for (u32 y = 0; y < 5; ++y)
        for (u32 x = 0; x < 4; ++x) EXPECT_EQ(gs_read_pixel(PSMCT16, 128, 2, 70 + x, 1 + y), (x + 2) * 16 + y + 3);
    EXPECT_EQ(gs_read_pixel(PSMCT16, 128, 2, 74, 1), 0u);
}

}  // namespace
