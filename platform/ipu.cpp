/*
 * Emulates the console's image decoder in software: each command runs to its end inside the
 * register write that issues it. The bit reader pulls qwords through DMA channel 4 into an
 * eight-qword input FIFO; IDEC turns those bits into coefficients, pixels and RGBA qwords, which
 * leave through the output FIFO and channel 3. All of this shares one global state, and the bit
 * position and the channel positions carry over from one command to the next. Channel 3 must be
 * running before an IDEC, because a single macroblock makes 64 qwords and the output FIFO holds
 * eight. Channels that finish during a command raise their interrupts only after it ends.
 */
#include "platform/ipu.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/ipu_tables.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"

namespace {

constexpr u32 CHCR_DIR = 1u << 0;
constexpr u32 CHCR_MOD_MASK = 3u << 2;
constexpr u32 CHCR_TIE = 1u << 7;
constexpr u32 CHCR_STR = 1u << 8;

// A command may read this many qwords at most (a DMA chain can loop forever).
constexpr u32 kMaxQwordsPerCommand = 1u << 22;   // 64 MB
// A chain may walk this many tags that carry no data before it is called a loop.
constexpr u32 kMaxEmptyTags = 1u << 16;

// Registers of one DMA channel plus its chain state. asr holds the return addresses of call tags
// and asp, from 0 to 2, how many are in use; channel 3 uses neither.
struct Chan {
    u32 chcr, madr, qwc, tadr;
    u32 asr[2];
    u32 asp;
    bool last_tag;   // the tag now being sent ends the chain
};

struct Ipu {
    u32 ctrl;
    u32 data;        // IPU_CMD.DATA
    u64 top;
    qword in[8];
    int in_head, in_count;
    // Stays within 0..127: skip() drops a qword as soon as the position moves past it.
    u32 bp;          // bit position in in[in_head]
    qword out[8];
    int out_count;
    u8 iq[64];       // intra weights by scan position
    Chan ch3, ch4;
    // One bit per channel number, set by chan_stop() and raised later by flush_irqs().
    u32 pending_irq;
    u32 pulled;      // qwords read by the running command
    // Counts tags without data in a row; a tag that carries data sets it back to zero.
    u32 empty_tags;
    bool in_command;
    u32 commands;
    char error[256];
};

Ipu I;

// ---- console memory for the DMA ------------------------------------------------

u8* dma_mem(u32 addr) {
    // Bit 31 selects the scratchpad instead of main memory. Dropping the low four bits keeps each
    // transfer on a qword boundary.
    if (addr & 0x80000000u) return ee_ptr(EE_SPR_BASE | (addr & EE_SPR_MASK & ~15u));
    return ee_ptr(addr & EE_RAM_MASK & ~15u);
}

// Flags the error in IPU_CTRL and keeps the message until the next command clears it. It does not
// unwind anything, so the caller must still return a failure itself.
void fail(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void fail(const char* fmt, ...) {
    I.ctrl |= IPU_CTRL_ECD;
    if (I.error[0]) return;  // the first reason is the one that matters
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(I.error, sizeof I.error, fmt, ap);
    va_end(ap);
    kx_log("ipu", "%s", I.error);
}

// Only notes the interrupt. Raising it here could run game code while a command is halfway through
// the shared state.
void chan_stop(Chan& c, int number) {
    c.chcr &= ~CHCR_STR;
    I.pending_irq |= 1u << number;
}

void flush_irqs() {
    if (I.in_command) return;
    u32 p = I.pending_irq;
    // Cleared before raising, so that a handler which starts a channel again neither sees the old
    // bits twice nor loses the new ones.
    I.pending_irq = 0;
    for (int ch = 3; ch <= 4; ch++)
        if (p & (1u << ch)) kx_raise_dmac(ch);
}

// ---- channel 4: memory to the input FIFO -----------------------------------------

// The next qword channel 4 sends; false when it has stopped.
bool ch4_pull(qword& q) {
    Chan& c = I.ch4;
    for (;;) {
        if (!(c.chcr & CHCR_STR)) return false;
        // Data left in the count goes out before any tag is read, so a chain started with a
        // nonzero count sends that data from MADR first.
        if (c.qwc > 0) {
            if (I.in_command && I.pulled >= kMaxQwordsPerCommand) {
                fail("IPU: a command read more than %u qwords; the DMA chain to the IPU seems to loop",
                     kMaxQwordsPerCommand);
                chan_stop(c, 4);
                return false;
            }
            I.pulled++;
            std::memcpy(&q, dma_mem(c.madr), 16);
            c.madr += 16;
            c.qwc--;
            bool chain = ((c.chcr & CHCR_MOD_MASK) >> 2) == 1;
            // The channel stops together with its last qword, not on the next pull. In chain mode
            // a count of zero only means that the next tag is due, unless this was the last one.
            if (c.qwc == 0 && (!chain || c.last_tag)) chan_stop(c, 4);
            return true;
        }
        bool chain = ((c.chcr & CHCR_MOD_MASK) >> 2) == 1;
        // Reached when the final tag carried no data: there is nothing to send, but the channel
        // must still stop and interrupt.
        if (!chain || c.last_tag) {
            chan_stop(c, 4);
            return false;
        }
        if (++I.empty_tags > kMaxEmptyTags) {
            fail("IPU: the DMA chain to the IPU walked %u tags without data at 0x%08x; it loops", kMaxEmptyTags,
                 c.tadr);
            chan_stop(c, 4);
            return false;
        }
        const u8* t = dma_mem(c.tadr);
        u32 w0 = ee_ld32(t), w1 = ee_ld32(t + 4);
        u32 id = (w0 >> 28) & 7;
        u32 addr = w1 & 0xFFFFFFF0u;
        // The tag's upper half replaces the upper half of CHCR; the lower half, with the mode, TIE
        // and STR bits, must survive for the chain to go on.
        c.chcr = (c.chcr & 0xFFFFu) | (w0 & 0xFFFF0000u);
        c.qwc = w0 & 0xFFFFu;
        u32 after = c.tadr + 16;
        switch (id) {
        case 0: c.madr = addr; c.tadr = after; c.last_tag = true; break;           // refe
        // The data follows the tag, and the next tag follows the data: a tag at 0x1000 with a
        // count of 2 sends from 0x1010 and continues at 0x1030.
        case 1: c.madr = after; c.tadr = after + c.qwc * 16; break;                // cnt
        case 2: c.madr = after; c.tadr = addr; break;                              // next
        case 3: case 4: c.madr = addr; c.tadr = after; break;                      // ref, refs
        case 5:                                                                    // call
            c.madr = after;
            if (c.asp >= 2) {
                fail("IPU: the DMA chain to the IPU calls deeper than two levels at 0x%08x", c.tadr);
                chan_stop(c, 4);
                return false;
            }
            // The return address lies behind this tag's own data, which is still sent before the
            // chain goes on at the called address.
            c.asr[c.asp++] = after + c.qwc * 16;
            c.tadr = addr;
            break;
        case 6:                                                                    // ret
            c.madr = after;
            // A ret with no call open ends the chain once its data is sent.
            if (c.asp > 0) c.tadr = c.asr[--c.asp];
            else c.last_tag = true;
            break;
        default: c.madr = after; c.last_tag = true; break;                         // end
        }
        // A tag with its interrupt bit set ends the transfer after its data, but only if CHCR has
        // TIE set.
        if ((w0 & 0x80000000u) && (c.chcr & CHCR_TIE)) c.last_tag = true;
        if (c.qwc > 0) I.empty_tags = 0;
    }
}

// Keep the input FIFO full while channel 4 runs.
void fill_input() {
    // Called only when a reader runs short during a command, so starting channel 4 moves no data
    // by itself. MADR then runs ahead of the bit position by whatever waits in the FIFO.
    while (I.in_count < 8) {
        qword q;
        if (!ch4_pull(q)) return;
        I.in[(I.in_head + I.in_count) & 7] = q;
        I.in_count++;
    }
}

// ---- channel 3: the output FIFO to memory ---------------------------------------

void ch3_write(const qword& q) {
    // The caller must have checked ch3_ready(): with a count of zero the decrement would wrap
    // around and the channel would run on.
    Chan& c = I.ch3;
    std::memcpy(dma_mem(c.madr), &q, 16);
    c.madr += 16;
    if (--c.qwc == 0) chan_stop(c, 3);
}

bool ch3_ready() { return (I.ch3.chcr & CHCR_STR) && I.ch3.qwc > 0; }

// Sends the oldest qwords first and moves the rest to the front, so out[0] is again the next to
// leave.
void drain_output() {
    int i = 0;
    while (i < I.out_count && ch3_ready()) ch3_write(I.out[i++]);
    if (i > 0) {
        std::memmove(I.out, I.out + i, sizeof(qword) * (I.out_count - i));
        I.out_count -= i;
    }
}

bool push_output(const qword& q) {
    // The direct path is open only while the FIFO is empty; otherwise this qword would overtake
    // those already waiting.
    if (I.out_count == 0 && ch3_ready()) {
        ch3_write(q);
        return true;
    }
    if (I.out_count < 8) {
        I.out[I.out_count++] = q;
        drain_output();
        return true;
    }
    fail("IPU: the output FIFO is full and DMA channel 3 takes nothing more (%s)",
         (I.ch3.chcr & CHCR_STR) ? "running with no count left" : "stopped");
    return false;
}

// ---- the bit reader over the input FIFO ------------------------------------------

// Bits left to read; with an empty FIFO, bp is where the next qword starts.
u32 avail_bits() {
    u32 total = u32(I.in_count) * 128u;
    return total > I.bp ? total - I.bp : 0;
}

// True when n bits can be read; pulls from channel 4 as needed.
bool have(u32 n) {
    // Refills only when short, and consumes nothing on failure. n must stay well below the FIFO's
    // 1024 bits; callers here ask for 63 at most.
    if (avail_bits() < n) fill_input();
    return avail_bits() >= n;
}

u8 fifo_byte(u32 i) {
    const qword& q = I.in[(I.in_head + int(i / 16)) & 7];
    return reinterpret_cast<const u8*>(q.w)[i % 16];
}

// The next n (<= 32) bits, MSB first; the caller has checked have(n).
u32 peek(u32 n) {
    // Gathers the whole bytes that cover the bits, then cuts both ends. With bp 13 and n 6 it
    // starts at byte 1 with shift 5, takes 2 bytes, drops the low 5 bits and masks to 6. Five
    // bytes need 40 bits, hence the u64.
    if (n == 0) return 0;
    u32 first = I.bp / 8, shift = I.bp % 8;
    u32 bytes = (shift + n + 7) / 8;   // at most 5
    u64 v = 0;
    for (u32 k = 0; k < bytes; k++) v = (v << 8) | fifo_byte(first + k);
    u32 drop = bytes * 8 - shift - n;
    return u32((v >> drop) & ((u64(1) << n) - 1));
}

// Passing a qword boundary frees that FIFO slot for the next refill. Callers check with have() or
// peek_upto() first, since bits that are not there cannot be skipped.
void skip(u32 n) {
    I.bp += n;
    while (I.bp >= 128 && I.in_count > 0) {
        I.bp -= 128;
        I.in_head = (I.in_head + 1) & 7;
        I.in_count--;
    }
}

// Up to n (<= 32) bits, left-aligned in an n-bit value; `got` is how many
// were really there.
u32 peek_upto(u32 n, u32& got) {
    // Missing bits read as zeros: with 5 of 16 bits left, the value is shifted up by 11. Callers
    // must compare a code's length with `got`, or the padding could pass for stream data.
    have(n);
    got = avail_bits() < n ? avail_bits() : n;
    return peek(got) << (n - got);
}

bool read_bits(u32 n, u32& v) {
    if (!have(n)) return false;
    v = peek(n);
    skip(n);
    return true;
}

// If channel 4 stopped because of an error of its own, that earlier message stays, as fail() keeps
// the first one.
void underflow(const char* what) {
    fail("IPU: the picture stream ended inside %s (the DMA chain to the IPU has no more data)", what);
}

// ---- code tables -------------------------------------------------------------------

struct AcEntry {
    u8 len;    // 0: no code
    u8 run;
    u8 level;
    u8 kind;   // 0 none, 1 run/level, 2 end of block, 3 escape
};

// Indexed by the next 16 bits of the stream, so one lookup finds a code of any length up to 16.
struct AcTable {
    AcEntry e[65536];
};

// Fills every index that begins with the code: the 4-bit code 0110 takes 0x6000 to 0x6FFF, 4096
// entries. A later put overwrites an earlier one where their ranges meet.
void ac_put(AcTable& t, u16 code, u8 len, u8 run, u8 level, u8 kind) {
    u32 first = u32(code) << (16 - len), count = 1u << (16 - len);
    for (u32 i = 0; i < count; i++) t.e[first + i] = AcEntry{len, run, level, kind};
}

// Builds each table on first use. Indices that no code covers keep the zeros of static storage,
// which is kind 0, no code. `one` must be 0 or 1, as it indexes the arrays.
const AcTable& ac_table(int one) {
    static AcTable* tables[2] = {nullptr, nullptr};
    if (!tables[one]) {
        static AcTable storage[2];
        AcTable& t = storage[one];
        if (one) {
            for (const IpuVlc& v : kIpuAc1Short) ac_put(t, v.code, v.len, v.run, v.level, 1);
            // Run/level pairs that have a short code of their own in this table must not also be
            // entered under the shared long code.
            for (const IpuVlc& v : kIpuAcLong)
                if (!ipu_ac1_has_short(v.run, v.level)) ac_put(t, v.code, v.len, v.run, v.level, 1);
            ac_put(t, kIpuEob1, kIpuEob1Len, 0, 0, 2);
        } else {
            for (const IpuVlc& v : kIpuAc0Short) ac_put(t, v.code, v.len, v.run, v.level, 1);
            for (const IpuVlc& v : kIpuAcLong) ac_put(t, v.code, v.len, v.run, v.level, 1);
            ac_put(t, kIpuEob0, kIpuEob0Len, 0, 0, 2);
        }
        ac_put(t, kIpuEscape, kIpuEscapeLen, 0, 0, 3);
        tables[one] = &t;
    }
    return *tables[one];
}

// A short code from a list; -1 when the stream holds none of them (with the
// error set), -2 when the stream ends first.
template <std::size_t N>
int read_short_vlc(const IpuVlc (&table)[N], u32 max_len) {
    // The decoded value sits in the entry's run field. Codes longer than the bits really present
    // are passed over, so a match never relies on padding, and skip() consumes just the matched
    // code.
    u32 got;
    u32 bits = peek_upto(max_len, got);
    for (const IpuVlc& v : table) {
        if (v.len > got) continue;
        if ((bits >> (max_len - v.len)) == v.code) {
            skip(v.len);
            return v.run;
        }
    }
    return got < max_len ? -2 : -1;
}

// ---- IDCT ----------------------------------------------------------------------------

// basis[u][x] = 4096 * c(u) * cos((2x + 1) u pi / 16), c(0) = sqrt(1/8), else 1/2.
const s32 (&idct_basis())[8][8] {
    static s32 basis[8][8];
    static bool made = false;
    if (!made) {
        for (int u = 0; u < 8; u++)
            for (int x = 0; x < 8; x++) {
                double c = u == 0 ? 0.35355339059327376 : 0.5;
                double v = c * std::cos((2 * x + 1) * u * 3.14159265358979323846 / 16.0) * 4096.0;
                // Rounds to nearest, halves away from zero, because the cast alone would cut
                // towards zero.
                basis[u][x] = s32(v < 0 ? v - 0.5 : v + 0.5);
            }
        made = true;
    }
    return basis;
}

// Coefficients in raster order (row = vertical frequency) to pixels 0..255.
void idct8x8(const s16* coef, u8* out, int stride) {
    const auto& b = idct_basis();
    // The first pass keeps its full scale of 2^12 in 64 bits, so rounding happens just once, at
    // the end.
    s64 tmp[8][8];
    for (int v = 0; v < 8; v++)
        for (int x = 0; x < 8; x++) {
            s64 s = 0;
            for (int u = 0; u < 8; u++) s += s64(b[u][x]) * coef[v * 8 + u];
            tmp[v][x] = s;
        }
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            s64 s = 0;
            for (int v = 0; v < 8; v++) s += s64(b[v][y]) * tmp[v][x];
            // Two passes give a scale of 2^24, and 2^23 is half of it for rounding. A lone DC of
            // 1024 gives 1448 * 1024 * 1448, about 127.97 after scaling, so every pixel becomes
            // 128.
            s64 p = (s + (s64(1) << 23)) >> 24;
            out[y * stride + x] = u8(p < 0 ? 0 : p > 255 ? 255 : p);
        }
}

// ---- IDEC ----------------------------------------------------------------------------

struct Idec {
    // The settings are read once per command; qcode and the DC predictors pred (Y, Cb, Cr) change
    // as macroblocks are decoded.
    u32 idp;
    bool alternate, table_one, nonlinear, mpeg1, dtd, sgn;
    int qcode;
    s16 pred[3];
};

int clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// One 8x8 block: DC differential and run/level codes, dequantised.
bool idec_block(Idec& d, int cc, s16* coef) {
    std::memset(coef, 0, 64 * sizeof(s16));
    int size = cc == 0 ? read_short_vlc(kIpuDcLuma, 9) : read_short_vlc(kIpuDcChroma, 10);
    if (size == -2) { underflow("a DC size"); return false; }
    if (size < 0) { fail("IPU: invalid DC size code"); return false; }
    int diff = 0;
    if (size > 0) {
        u32 bits;
        if (!read_bits(u32(size), bits)) { underflow("a DC differential"); return false; }
        diff = int(bits);
        // A leading 0 bit marks a negative difference: for size 3, bits 100 give 4, while 010
        // gives 2 - 7 = -5.
        if (!(bits >> (size - 1))) diff -= (1 << size) - 1;
    }
    d.pred[cc] = s16(d.pred[cc] + diff);
    u32 dc_shift = d.idp >= 3 ? 0 : 3 - d.idp;
    // Brings each DC precision to the same scale: the reset predictor 128 << idp becomes 1024,
    // mid-grey, whatever idp is. The shift goes through u16 because the predictor may be negative.
    coef[0] = s16(u16(u16(d.pred[cc]) << dc_shift));

    const u8* scan = d.alternate ? kIpuAlternate : kIpuZigzag;
    const AcTable& table = ac_table(d.table_one ? 1 : 0);
    int q = ipu_qscale(d.qcode, d.nonlinear);
    // Position 0 is the DC already stored, so a first run of 0 lands on position 1.
    int i = 0;
    for (;;) {   // at most 64 coefficients: i rises by at least 1 each time
        u32 got;
        u32 bits = peek_upto(16, got);
        const AcEntry& e = table.e[bits];
        // A code longer than the bits present matched only through zero padding; that counts as
        // the end of the stream, not as a valid code.
        if (e.kind == 0 || e.len > got) {
            if (got < 16) underflow("a coefficient code");
            else fail("IPU: invalid coefficient code 0x%04x", bits);
            return false;
        }
        if (e.kind == 2) {
            skip(e.len);
            return true;
        }
        int run, level;
        bool negative;
        skip(e.len);
        if (e.kind == 3) {
            u32 r, l;
            if (!read_bits(6, r)) { underflow("an escape code"); return false; }
            run = int(r);
            if (d.mpeg1) {
                if (!read_bits(8, l)) { underflow("an escape code"); return false; }
                level = s8(u8(l));
                // In MPEG-1 escapes, 0 and -128 announce a second byte for larger levels: 0x00
                // 0xC8 is 200, and 0x80 0x38 is 56 - 256 = -200.
                if (level == 0 || level == -128) {
                    u32 more;
                    if (!read_bits(8, more)) { underflow("an escape code"); return false; }
                    level = level == 0 ? int(more) : int(more) - 256;
                }
            } else {
                if (!read_bits(12, l)) { underflow("an escape code"); return false; }
                // Sign-extends 12 bits: 0xFFE becomes 4094 - 4096 = -2.
                level = int(l) - ((l & 0x800) ? 4096 : 0);
            }
            negative = level < 0;
            if (negative) level = -level;
        } else {
            u32 s;
            if (!read_bits(1, s)) { underflow("a coefficient sign"); return false; }
            run = e.run;
            level = e.level;
            negative = s != 0;
        }
        i += run + 1;
        // Must come before I.iq and coef are indexed, as an escape can carry a run of up to 63
        // from any position.
        if (i > 63) {
            fail("IPU: coefficient run past the end of a block");
            return false;
        }
        // Works on the magnitude and applies the sign afterwards, so the shift cuts towards zero:
        // level 3, q 10 and weight 19 give 570 >> 4 = 35, and -35 for the negative. Shifting -570
        // would give -36.
        int val = (level * q * I.iq[i]) >> 4;
        if (negative) val = -val;
        val = val < -2048 ? -2048 : val > 2047 ? 2047 : val;
        coef[ipu_scan_raster(scan, i)] = s16(val);
    }
}

bool idec_macroblock(Idec& d, bool quant) {
    bool field = false;
    if (d.dtd) {
        u32 b;
        if (!read_bits(1, b)) { underflow("a dct_type"); return false; }
        field = b != 0;
    }
    if (quant) {
        u32 code;
        if (!read_bits(5, code)) { underflow("a quantiser scale"); return false; }
        // Kept in the shared Idec, so the new scale also holds for later macroblocks until another
        // one is sent.
        d.qcode = int(code);
    }
    u8 y[16 * 16], cb[8 * 8], cr[8 * 8];
    s16 coef[64];
    for (int blk = 0; blk < 6; blk++) {
        // Blocks 0 to 3 are luma; 4 and 5 map to components 1 (Cb) and 2 (Cr).
        int cc = blk < 4 ? 0 : blk - 3;
        if (!idec_block(d, cc, coef)) return false;
        if (blk < 4) {
            int x0 = (blk & 1) * 8;
            // With field coding, blocks 2 and 3 start one line down, and a stride of 32 steps over
            // the other field's lines. Without it they start eight lines down.
            if (field) idct8x8(coef, y + (blk >> 1) * 16 + x0, 32);   // even lines, then odd lines
            else idct8x8(coef, y + (blk >> 1) * 8 * 16 + x0, 16);
        } else {
            idct8x8(coef, blk == 4 ? cb : cr, 8);
        }
    }
    // Colour conversion, 16 x 16 RGBA, four pixels per qword.
    for (int row = 0; row < 16; row++) {
        for (int col = 0; col < 16; col += 4) {
            qword q;
            u8* px = reinterpret_cast<u8*>(q.w);
            for (int k = 0; k < 4; k++) {
                int x = col + k;
                // Each chroma sample serves a 2 x 2 group of pixels.
                int Y = y[row * 16 + x], Cb = cb[(row >> 1) * 8 + (x >> 1)] - 128, Cr = cr[(row >> 1) * 8 + (x >> 1)] - 128;
                // The factors over 64 give twice the final value; the extra bit is rounded off by
                // the + 1 and >> 1 below. White, Y 235 with neutral chroma, gives 509, then 510 >>
                // 1 = 255.
                int lum = (149 * (Y > 16 ? Y - 16 : 0)) >> 6;
                int r = clamp255((lum + ((204 * Cr) >> 6) + 1) >> 1);
                int g = clamp255((lum + ((-104 * Cr) >> 6) + ((-50 * Cb) >> 6) + 1) >> 1);
                int b = clamp255((lum + ((258 * Cb) >> 6) + 1) >> 1);
                // Flipping the top bit shifts the range to signed bytes: 128 becomes 0 and 0
                // becomes -128.
                if (d.sgn) { r ^= 0x80; g ^= 0x80; b ^= 0x80; }
                px[k * 4 + 0] = u8(r);
                px[k * 4 + 1] = u8(g);
                px[k * 4 + 2] = u8(b);
                px[k * 4 + 3] = 0x80;
            }
            // A full output ends the command here; qwords already pushed stay in memory or in the
            // FIFO.
            if (!push_output(q)) return false;
        }
    }
    return true;
}

void cmd_idec(u32 cmd) {
    if (!have(cmd & 63)) { underflow("the bits IDEC skips first"); return; }
    skip(cmd & 63);
    if (cmd & IPU_IDEC_OFM) {
        fail("IPU: IDEC with RGB16 output is not supported");
        return;
    }
    Idec d{};
    d.idp = (I.ctrl >> 16) & 3;
    d.alternate = (I.ctrl >> 20) & 1;
    d.table_one = (I.ctrl >> 21) & 1;
    d.nonlinear = (I.ctrl >> 22) & 1;
    d.mpeg1 = (I.ctrl >> 23) & 1;
    d.dtd = (cmd & IPU_IDEC_DTD) != 0;
    d.sgn = (cmd & IPU_IDEC_SGN) != 0;
    d.qcode = int((cmd >> 16) & 31);
    // With each predictor at mid-range, a first difference of 0 decodes to mid-grey.
    for (s16& p : d.pred) p = s16(128 << d.idp);
    for (;;) {   // each macroblock reads bits, and a command reads a bounded amount
        u32 got;
        u32 t = peek_upto(2, got);
        bool quant;
        // A single 1 bit means the macroblock keeps the current scale; 01 means a new one follows.
        // The first case needs just one real bit, so it is tested before `got` is required to be
        // 2.
        if (got >= 1 && (t >> 1) == 1) { skip(1); quant = false; }
        else if (got == 2 && t == 1) { skip(2); quant = true; }
        else if (got < 2) { underflow("a macroblock type"); return; }
        else { fail("IPU: invalid macroblock type"); return; }
        if (!idec_macroblock(d, quant)) return;
        // Address increment of the next macroblock; no valid code ends the picture.
        u32 inc = 0;
        bool end = false;
        for (;;) {
            if (!have(11)) { underflow("a macroblock address increment"); return; }
            u32 v = peek(11);
            // Escape and stuffing must be tested before the end check, since their MPEG codes are
            // also below 24. Each escape adds 33, so one escape and then an increment of 2 give
            // 35.
            if (v == kIpuMbaEscape) { skip(11); inc += 33; continue; }
            if (v == kIpuMbaStuffing) { skip(11); continue; }
            // The bits that end the picture are not consumed, so the check after the loop sees
            // them.
            if (v < 24) { end = true; break; }
            int n = read_short_vlc(kIpuMbaInc, 11);
            if (n < 0) { fail("IPU: invalid macroblock address increment"); return; }
            inc += u32(n);
            break;
        }
        if (end) break;
        // An increment above 1 means macroblocks were skipped. They produce no output, but the DC
        // prediction starts afresh after the gap.
        if (inc > 1)
            for (s16& p : d.pred) p = s16(128 << d.idp);
    }
    if (!have(8)) { underflow("the end of a picture"); return; }
    if (peek(8) == 0) {
        // Moves to the next byte boundary, where a start code would begin: bp 13 skips 3 bits, bp
        // 16 skips none.
        skip((8 - I.bp % 8) % 8);
        I.ctrl |= IPU_CTRL_SCD;
    }
}

void cmd_fdec(u32 cmd) {
    u32 fb = cmd & 63;
    if (!have(fb)) { underflow("the bits FDEC skips"); return; }
    skip(fb);
    if (!have(32)) { underflow("the 32 bits FDEC reads"); return; }
    // Only peeks: a second FDEC that skips 0 bits returns the same value, and one that skips 32
    // returns the next word.
    I.data = peek(32);
}

// Discards everything buffered; the low seven bits of the command say where reading starts in the
// next qword to arrive. Channel 4 is left alone, and if it is running, update_top() refills the
// FIFO from it straight afterwards.
void cmd_bclr(u32 cmd) {
    I.in_count = 0;
    I.in_head = 0;
    I.bp = cmd & 0x7F;
}

// Leaves the DMA channels, pending interrupts, the last error and the command count as they are;
// kx_ipu_reset() clears those too.
void ipu_core_reset() {
    I.ctrl = 0;
    I.data = 0;
    I.top = 0;
    I.in_head = I.in_count = 0;
    I.bp = 0;
    I.out_count = 0;
    for (int k = 0; k < 64; k++) I.iq[k] = ipu_default_intra_by_scan(k);
}

void update_top() {
    // With fewer than 32 bits left, bit 63 is set and the remainder is left-aligned in the low
    // word: a last byte 0xAB reads as 0xAB000000. The have() call may pull more qwords from
    // channel 4.
    if (have(32)) I.top = peek(32);
    else I.top = (u64(1) << 63) | (avail_bits() ? u64(peek(avail_bits())) << (32 - avail_bits()) : 0);
}

Chan& chan(int channel) { return channel == 3 ? I.ch3 : I.ch4; }

void chan_start(int channel) {
    Chan& c = chan(channel);
    if (channel == 3) {
        if ((c.chcr & CHCR_MOD_MASK) != 0) {
            kx_log("ipu", "DMA channel 3 runs in normal mode only; chain mode ignored");
        }
        // A start with nothing to send finishes at once, interrupt included, so a caller waiting
        // for it does not hang.
        if (c.qwc == 0) chan_stop(c, 3);
        drain_output();
    } else {
        u32 mode = (c.chcr & CHCR_MOD_MASK) >> 2;
        // Call levels and the end mark of an earlier chain must not leak into this one.
        c.asp = 0;
        c.last_tag = false;
        I.empty_tags = 0;
        if (mode > 1) {
            kx_log("ipu", "DMA channel 4: interleave mode is not supported");
            chan_stop(c, 4);
        } else if (mode == 0 && c.qwc == 0) {
            chan_stop(c, 4);
        }
    }
    flush_irqs();
}

}  // namespace

// ---- library calls and registers ------------------------------------------------------

void sceIpuInit() { ipu_core_reset(); }

int sceIpuSync(int mode, u16) {
    (void)mode;
    return 0;   // commands finish when they are written
}

// Old error and start-code flags go first, so that after the call they describe this command
// alone. Unsupported commands are counted as well.
void DPUT_IPU_CMD(u32 cmd) {
    I.commands++;
    I.error[0] = 0;
    I.ctrl &= ~(IPU_CTRL_ECD | IPU_CTRL_SCD);
    I.in_command = true;
    I.pulled = 0;
    I.empty_tags = 0;
    switch (cmd >> 28) {
    case 0: cmd_bclr(cmd); break;
    case 1: cmd_idec(cmd); break;
    case 4: cmd_fdec(cmd); break;
    default: fail("IPU: command %u is not supported", cmd >> 28); break;
    }
    // Done while in_command is still set, so a channel that ends during this refill interrupts
    // only when TOP is up to date.
    update_top();
    I.in_command = false;
    flush_irqs();
}

u64 DGET_IPU_CMD() { return I.data; }

void DPUT_IPU_CTRL(u32 value) {
    if (value & IPU_CTRL_RST) {
        // A write with the reset bit does nothing else; its other bits are ignored.
        ipu_core_reset();
        return;
    }
    // The low 16 bits are status and keep their value whatever is written.
    I.ctrl = (value & IPU_CTRL_WRITE_MASK & ~IPU_CTRL_RST) | (I.ctrl & 0x0000FFFFu);
}

u32 DGET_IPU_CTRL() {
    // The FIFO counts are not stored in ctrl but merged in on reading: input in bits 0 to 3,
    // output in bits 4 to 7.
    return (I.ctrl & ~0xFFu) | u32(I.in_count & 15) | (u32(I.out_count & 15) << 4);
}

u32 DGET_IPU_BP() { return (I.bp & 0x7F) | (u32(I.in_count & 15) << 8); }

u64 DGET_IPU_TOP() { return I.top; }

void ipu_dma_reg_write(int channel, u32 offset, u32 value) {
    if (channel != 3 && channel != 4) return;
    Chan& c = chan(channel);
    switch (offset) {
    case 0x00: {
        bool start = (value & CHCR_STR) && !(c.chcr & CHCR_STR);
        bool restart = (value & CHCR_STR) && (c.chcr & CHCR_STR);
        // Writing CHCR without STR halts the channel with no interrupt. Writing it with STR always
        // goes through chan_start(), even if the channel was already running.
        c.chcr = value;
        if (start || restart) chan_start(channel);
        break;
    }
    // Keeps bit 31, which dma_mem() reads as the scratchpad flag, and forces qword alignment.
    case 0x10: c.madr = value & 0x8FFFFFF0u; break;
    case 0x20: c.qwc = value & 0xFFFFu; break;
    case 0x30: if (channel == 4) c.tadr = value & 0x8FFFFFF0u; break;
    default: break;
    }
}

u32 ipu_dma_reg_read(int channel, u32 offset) {
    if (channel != 3 && channel != 4) return 0;
    const Chan& c = chan(channel);
    switch (offset) {
    case 0x00: return c.chcr;
    case 0x10: return c.madr;
    case 0x20: return c.qwc;
    case 0x30: return channel == 4 ? c.tadr : 0;
    default: return 0;
    }
}

// CHCR goes last because writing STR starts the channel with whatever the other registers hold.
void ipu_dma_to(u32 chcr, u32 madr, u32 qwc, u32 tadr) {
    ipu_dma_reg_write(4, 0x10, madr);
    ipu_dma_reg_write(4, 0x20, qwc);
    ipu_dma_reg_write(4, 0x30, tadr);
    ipu_dma_reg_write(4, 0x00, chcr | CHCR_STR);
}

void ipu_dma_from(u32 chcr, u32 madr, u32 qwc) {
    ipu_dma_reg_write(3, 0x10, madr);
    ipu_dma_reg_write(3, 0x20, qwc);
    // This write may move data at once, as qwords waiting in the output FIFO are drained on start.
    ipu_dma_reg_write(3, 0x00, (chcr & ~CHCR_DIR) | CHCR_STR);
}

void DPUT_D3_CHCR(u32 v) { ipu_dma_reg_write(3, 0x00, v); }
void DPUT_D3_MADR(u32 v) { ipu_dma_reg_write(3, 0x10, v); }
void DPUT_D3_QWC(u32 v) { ipu_dma_reg_write(3, 0x20, v); }
u32 DGET_D3_CHCR() { return ipu_dma_reg_read(3, 0x00); }
u32 DGET_D3_MADR() { return ipu_dma_reg_read(3, 0x10); }
u32 DGET_D3_QWC() { return ipu_dma_reg_read(3, 0x20); }
void DPUT_D4_CHCR(u32 v) { ipu_dma_reg_write(4, 0x00, v); }
void DPUT_D4_MADR(u32 v) { ipu_dma_reg_write(4, 0x10, v); }
void DPUT_D4_QWC(u32 v) { ipu_dma_reg_write(4, 0x20, v); }
void DPUT_D4_TADR(u32 v) { ipu_dma_reg_write(4, 0x30, v); }
u32 DGET_D4_CHCR() { return ipu_dma_reg_read(4, 0x00); }
u32 DGET_D4_MADR() { return ipu_dma_reg_read(4, 0x10); }
u32 DGET_D4_QWC() { return ipu_dma_reg_read(4, 0x20); }
u32 DGET_D4_TADR() { return ipu_dma_reg_read(4, 0x30); }

void kx_ipu_reset() {
    std::memset(&I, 0, sizeof I);
    ipu_core_reset();
}

// The IPU comes out of power-on in its reset state.
[[maybe_unused]] static const bool ipu_powered_on = (kx_ipu_reset(), true);

// Points into the live state: empty after a command that went well, and overwritten by later
// commands, so copy the text to keep it.
const char* kx_ipu_last_error() { return I.error; }
u32 kx_ipu_command_count() { return I.commands; }
