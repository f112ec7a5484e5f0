/*
 * Encodes RGBA pictures as intra-only DCT macroblocks and joins a series of them into one stream
 * with a header and an end code. ipu_encode_stream calls ipu_encode_picture for each frame; that
 * converts 16 x 16 pixels at a time to YCbCr and hands six 8 x 8 blocks to Coder::block, which
 * transforms, quantises and entropy-codes them. The macroblock loop and Coder write to the same
 * BitWriter, so the order of calls is the order of bits. Coder's DC predictions carry over between
 * blocks, so blocks have to be coded in stream order.
 */
#include "tools/lib/ipu_encode.h"

#include <cmath>
#include <cstdlib>

#include "platform/ipu_tables.h"

namespace {

// Packs bits most significant first. Up to 7 bits wait in acc, so `bytes` is complete only after
// align.
struct BitWriter {
    std::vector<u8> bytes;
    u32 acc = 0;
    int used = 0;   // bits in acc
    void put(u32 value, int n) {
        for (int i = n - 1; i >= 0; i--) {
            acc = (acc << 1) | ((value >> i) & 1);
            if (++used == 8) {
                bytes.push_back(u8(acc));
                acc = 0;
                used = 0;
            }
        }
    }
    void align() {
        if (used) put(0, 8 - used);
    }
    void code(const IpuVlc& v) { put(v.code, v.len); }
};

int clampi(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// 8 x 8 forward DCT of pixel values (rows = y), result in raster order
// (row = vertical frequency), scaled so that a flat block of p gives 8 p.
void fdct8x8(const double* in, double* out) {
    static double basis[8][8];
    static bool made = false;
    if (!made) {
        // The basis carries the scaling: on a flat block one pass multiplies by 8 * sqrt(1/8),
        // about 2.83, and the two passes together by 8.
        for (int u = 0; u < 8; u++)
            for (int x = 0; x < 8; x++)
                basis[u][x] = (u == 0 ? std::sqrt(0.125) : 0.5) * std::cos((2 * x + 1) * u * M_PI / 16.0);
        made = true;
    }
    double tmp[8][8];
    for (int y = 0; y < 8; y++)
        for (int u = 0; u < 8; u++) {
            double s = 0;
            for (int x = 0; x < 8; x++) s += basis[u][x] * in[y * 8 + x];
            tmp[y][u] = s;
        }
    for (int v = 0; v < 8; v++)
        for (int u = 0; u < 8; u++) {
            double s = 0;
            for (int y = 0; y < 8; y++) s += basis[v][y] * tmp[y][u];
            out[v * 8 + u] = s;
        }
}

// Null tells the caller to write an escape. With table one, a pair that the short list lacks but
// ipu_ac1_has_short reports is escaped too, instead of taking the shared long code.
const IpuVlc* find_ac(bool table_one, int run, int level) {
    if (table_one) {
        for (const IpuVlc& v : kIpuAc1Short)
            if (v.run == run && v.level == level) return &v;
        if (ipu_ac1_has_short(u8(run), u8(level))) return nullptr;
    } else {
        for (const IpuVlc& v : kIpuAc0Short)
            if (v.run == run && v.level == level) return &v;
    }
    for (const IpuVlc& v : kIpuAcLong)
        if (v.run == run && v.level == level) return &v;
    return nullptr;
}

struct Coder {
    const IpuEncodeOptions& o;
    BitWriter& w;
    int pred[3];
    int q;

    void block(const double* pixels, int cc) {
        double f[64];
        fdct8x8(pixels, f);
        int idp = clampi(o.dc_precision, 0, 2);
        // The transform gives 8 p for a mean of p, so dividing by 8, 4 or 2 leaves 8, 9 or 10
        // bits: a flat 100 (f[0] = 800) becomes 100 at precision 0 and 400 at precision 2.
        int dc = clampi(int(std::lround(f[0] / double(1 << (3 - idp)))), 0, (256 << idp) - 1);
        int diff = dc - pred[cc];
        pred[cc] = dc;
        // The size is the bit length of |diff|: 0 for 0, 3 for 5. The DC tables are searched for
        // it through their run field.
        int size = 0;
        while ((std::abs(diff) >> size) != 0) size++;
        const IpuVlc* table = cc == 0 ? kIpuDcLuma : kIpuDcChroma;
        for (int i = 0; i < 12; i++)
            if (table[i].run == size) w.code(table[i]);
        // A negative difference goes out as diff + 2^size - 1, which makes its top bit 0: with
        // size 3, 5 is 101 and -5 is 010.
        if (size) w.put(u32(diff < 0 ? diff + (1 << size) - 1 : diff), size);

        const u8* scan = o.alternate_scan ? kIpuAlternate : kIpuZigzag;
        int max_level = o.mpeg1 ? 255 : 2047;
        int run = 0;
        for (int k = 1; k < 64; k++) {
            double c = f[ipu_scan_raster(scan, k)];
            int weight = ipu_default_intra_by_scan(k);
            // The magnitude is rounded without its sign, so both signs quantise alike: c = -100
            // with q 2 and weight 16 gives 1600 / 32 = 50.
            int level = clampi(int(std::lround(std::fabs(c) * 16.0 / (q * weight))), 0, max_level);
            if (level == 0) {
                run++;
                continue;
            }
            bool negative = c < 0;
            if (const IpuVlc* v = find_ac(o.vlc_table_one, run, level)) {
                w.code(*v);
                w.put(negative ? 1 : 0, 1);
            } else {
                // Positions run from 1 to 63, so run is at most 62 and fits six bits.
                w.put(kIpuEscape, kIpuEscapeLen);
                w.put(u32(run), 6);
                int s = negative ? -level : level;
                // In MPEG-1 form one byte holds -127 to 127; larger magnitudes put 0x00 or 0x80
                // ahead of the low byte, so 200 is 00 C8 and -200 is 80 38. -128 takes the long
                // form because 0x80 is the prefix.
                if (!o.mpeg1) w.put(u32(s) & 0xFFF, 12);
                else if (s > -128 && s < 128) w.put(u32(s) & 0xFF, 8);
                else if (s > 0) { w.put(0, 8); w.put(u32(s), 8); }
                else { w.put(0x80, 8); w.put(u32(s + 256), 8); }
            }
            run = 0;
        }
        // Zeros after the last coded level are not written; the end-of-block code, which differs
        // by table, stands for them.
        if (o.vlc_table_one) w.put(kIpuEob1, kIpuEob1Len);
        else w.put(kIpuEob0, kIpuEob0Len);
    }
};

// Video range: black gives a luma of 16 and white about 235. Values stay unrounded until block
// quantises them.
void to_ycbcr(const u8* p, double& y, double& cb, double& cr) {
    double r = p[0], g = p[1], b = p[2];
    y = 16.0 + (65.738 * r + 129.057 * g + 25.064 * b) / 256.0;
    cb = 128.0 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256.0;
    cr = 128.0 + (112.439 * r - 94.154 * g - 18.285 * b) / 256.0;
}

}  // namespace

u8 ipu_options_byte(const IpuEncodeOptions& o) {
    return u8((clampi(o.dc_precision, 0, 2)) | (o.dct_type ? 4 : 0) | (o.alternate_scan ? 0x10 : 0) |
              (o.vlc_table_one ? 0x20 : 0) | (o.nonlinear_q ? 0x40 : 0) | (o.mpeg1 ? 0x80 : 0));
}

std::vector<u8> ipu_encode_picture(const u8* rgba, int width, int height, const IpuEncodeOptions& o) {
    if (width <= 0 || height <= 0 || width % 16 || height % 16) return {};
    BitWriter w;
    w.put(ipu_options_byte(o), 8);
    int qcode = clampi(o.qscale_code, 1, 31);
    Coder coder{o, w, {}, ipu_qscale(qcode, o.nonlinear_q)};
    // The predictions start at mid-scale (128, 256 or 512 by precision) and are not reset at the
    // start of a macroblock row.
    for (int& p : coder.pred) p = 128 << clampi(o.dc_precision, 0, 2);
    bool first = true;
    for (int my = 0; my < height / 16; my++) {
        for (int mx = 0; mx < width / 16; mx++) {
            if (!first) w.put(1, 1);   // address increment 1
            bool quant = first || o.quant_every_macroblock;
            if (quant) w.put(0b01, 2);   // macroblock type: intra with its own scale
            else w.put(0b1, 1);          // intra
            bool field = o.dct_type && o.field_dct;
            if (o.dct_type) w.put(field ? 1 : 0, 1);
            if (quant) w.put(u32(qcode), 5);
            first = false;

            // Each pixel adds a quarter of its chroma to its 2 x 2 group, so Cb and Cr have to
            // start at zero.
            double Y[16][16], Cb[8][8] = {}, Cr[8][8] = {};
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 16; x++) {
                    double yy, cb, cr;
                    to_ycbcr(rgba + ((my * 16 + y) * width + mx * 16 + x) * 4, yy, cb, cr);
                    Y[y][x] = yy;
                    Cb[y / 2][x / 2] += cb / 4;
                    Cr[y / 2][x / 2] += cr / 4;
                }
            double blk[64];
            // Blocks 0 and 1 are the left and right of the upper half, 2 and 3 of the lower. With
            // field coding they take the even and the odd rows instead: row 3 of block 2 is luma
            // row 7, not 11.
            for (int b = 0; b < 4; b++) {
                int x0 = (b & 1) * 8;
                for (int y = 0; y < 8; y++)
                    for (int x = 0; x < 8; x++)
                        blk[y * 8 + x] = field ? Y[2 * y + (b >> 1)][x0 + x] : Y[(b >> 1) * 8 + y][x0 + x];
                coder.block(blk, 0);
            }
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x++) blk[y * 8 + x] = Cb[y][x];
            coder.block(blk, 1);
            for (int y = 0; y < 8; y++)
                for (int x = 0; x < 8; x++) blk[y * 8 + x] = Cr[y][x];
            coder.block(blk, 2);
        }
    }
    // The trailer must start on a byte boundary to appear as the bytes 00 00 01 00.
    w.align();
    w.put(0x00000100u, 32);   // trailer: the decode stops at its zero bits, FDEC steps over it
    return w.bytes;
}

std::vector<u8> ipu_encode_stream(const std::vector<std::vector<u8>>& frames, int width, int height,
                                  const IpuEncodeOptions& o) {
    // Sizes and the picture count go into 16-bit header fields, hence the 0xFFFF limits.
    if (width <= 0 || height <= 0 || width % 16 || height % 16 || width > 0xFFFF || height > 0xFFFF ||
        frames.size() > 0xFFFF)
        return {};
    // Room for the header, filled in last because the size is known only after padding. Bytes not
    // stored below stay zero.
    std::vector<u8> out(16, 0);
    for (const auto& f : frames) {
        if (f.size() != std::size_t(width) * height * 4) return {};
        std::vector<u8> pic = ipu_encode_picture(f.data(), width, height, o);
        out.insert(out.end(), pic.begin(), pic.end());
    }
    const u8 end_code[4] = {0x00, 0x00, 0x01, 0xB7};
    out.insert(out.end(), end_code, end_code + 4);
    while (out.size() % 16) out.push_back(0);
    auto st16 = [&](std::size_t at, u32 v) { out[at] = u8(v); out[at + 1] = u8(v >> 8); };
    // The size counts the header, the end code and the padding.
    u32 size = u32(out.size());
    st16(0, size & 0xFFFF);
    st16(2, size >> 16);
    st16(8, u32(width));
    st16(10, u32(height));
    st16(12, u32(frames.size()));
    return out;
}

std::vector<u8> ipu_test_frame(IpuPattern pattern, int width, int height, int phase) {
    std::vector<u8> f(std::size_t(width > 0 ? width : 0) * (height > 0 ? height : 0) * 4);
    static const u8 kColours[6][3] = {{200, 40, 40}, {40, 180, 60}, {50, 70, 210}, {220, 200, 60}, {30, 30, 30}, {230, 230, 230}};
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            u8* p = &f[(std::size_t(y) * width + x) * 4];
            const u8* a = kColours[phase % 6];
            const u8* b = kColours[(phase + 3) % 6];
            switch (pattern) {
            case IpuPattern::Flat: p[0] = a[0]; p[1] = a[1]; p[2] = a[2]; break;
            case IpuPattern::Gradient:
                // Both ramps run from 30 to 220; a side of one pixel stays at 30, which avoids
                // dividing by zero.
                p[0] = u8(width > 1 ? 30 + x * 190 / (width - 1) : 30);
                p[1] = u8(height > 1 ? 30 + y * 190 / (height - 1) : 30);
                p[2] = u8(60 + (phase * 37) % 140);
                break;
            case IpuPattern::Checker: {
                // Squares are 4 x 4 pixels; an odd phase also swaps which squares take a and which
                // b.
                const u8* c = (((x >> 2) + (y >> 2) + phase) & 1) ? a : b;
                p[0] = c[0]; p[1] = c[1]; p[2] = c[2];
                break;
            }
            case IpuPattern::Bars: {
                // x * 6 / width picks bar 0 to 5: at width 64, x = 63 gives 378 / 64 = 5.
                const u8* c = kColours[((x * 6) / (width > 0 ? width : 1) + phase) % 6];
                p[0] = c[0]; p[1] = c[1]; p[2] = c[2];
                break;
            }
            }
            p[3] = 0x80;
        }
    return f;
}
