// The display read-out: what the two read circuits show, as one RGBA picture.
//
// Each enabled circuit shows the rectangle of its frame buffer given by
// DISPFB (FBP, FBW, PSM, DBX, DBY) and DISPLAY (DW/MAGH by DH/MAGV). In
// interlaced frame mode each field reads consecutive lines of a half-height
// buffer, so the picture is that buffer, one picture line per buffer line; the
// field only picks which buffer the program shows and which half-line offset
// it drew with, and the picture stays still between fields. The CRT position
// (DX, DY) has no meaning in a window and is not shown.
#include <algorithm>
#include <cstring>
#include <vector>

#include <xxhash.h>

#include "platform/gs_core.h"
#include "platform/gs_local.h"
#include "platform/gs_priv.h"
#include "platform/gs_record.h"

namespace {

constexpr u32 kMaxSide = 2048;

struct Circuit {
    bool on = false;
    u32 fbp, fbw, psm, dbx, dby, width, height;
    const gsi::Layout* layout;
};

Circuit circuit(u64 dispfb, u64 display, bool on, bool frame_mode) {
    Circuit c;
    c.on = on;
    c.fbp = u32(dispfb) & 0x1ff;
    c.fbw = u32(dispfb >> 9) & 0x3f;
    c.psm = u32(dispfb >> 15) & 0x1f;
    c.layout = &gsi::layout_of(c.psm);
    c.dbx = u32(dispfb >> 32) & 0x7ff;
    c.dby = u32(dispfb >> 43) & 0x7ff;
    u32 magh = u32(display >> 23) & 0xf, magv = u32(display >> 27) & 3;
    u32 dw = u32(display >> 32) & 0xfff, dh = u32(display >> 44) & 0x7ff;
    c.width = std::min((dw + 1) / (magh + 1), kMaxSide);
    c.height = (dh + 1) / (magv + 1);
    if (frame_mode) c.height = (c.height + 1) / 2;
    c.height = std::min(c.height, kMaxSide);
    return c;
}

// RGBA of one displayed pixel; alpha as the merge circuit sees it (0x80 = 1.0).
void pixel(const Circuit& c, u32 x, u32 y, u8 out[4]) {
    // Local memory is read directly: gs_display_read has waited for the drawing.
    u32 raw = gsi::read_at(c.psm, gsi::unit_address(*c.layout, c.fbp * 32, c.fbw, c.dbx + x, c.dby + y));
    switch (c.psm) {
        case PSMCT16:
        case PSMCT16S:
            out[0] = u8((raw & 0x1f) << 3);
            out[1] = u8(((raw >> 5) & 0x1f) << 3);
            out[2] = u8(((raw >> 10) & 0x1f) << 3);
            out[3] = raw & 0x8000 ? 0x80 : 0;
            break;
        case PSMCT24:
            out[0] = u8(raw);
            out[1] = u8(raw >> 8);
            out[2] = u8(raw >> 16);
            out[3] = 0x80;
            break;
        default:
            out[0] = u8(raw);
            out[1] = u8(raw >> 8);
            out[2] = u8(raw >> 16);
            out[3] = u8(raw >> 24);
            break;
    }
}

// Pixels 0 to n - 1 of line y of a circuit, as pixel() gives them (R in the
// low byte, alpha in the high one): the line's address part worked out once.
void line(const Circuit& c, u32 y, u32 n, u32* out) {
    const gsi::Layout& l = *c.layout;
    const bool fast = l.bits != 4 && (c.psm == PSMCT32 || c.psm == PSMCT24 || c.psm == PSMCT16 || c.psm == PSMCT16S);
    if (!fast) {
        for (u32 x = 0; x < n; ++x) {
            u8 p[4];
            pixel(c, x, y, p);
            out[x] = p[0] | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
        }
        return;
    }
    const u32 yy = c.dby + y, ppr = gsi::pages_per_row(l, c.fbw);
    const u32 base = gsi::row_base(l, c.fbp * 32, ppr, yy);
    const u16* tab = l.tab + ((yy & l.ph_mask) << l.pw_shift);
    const u32 pws = l.pw_shift, pwm = l.pw_mask;
    auto at = [&](u32 x) { return (base + (((c.dbx + x) >> pws) << 13) + tab[(c.dbx + x) & pwm]) & gsi::MEM_MASK; };
    switch (c.psm) {
        case PSMCT32:
            // A page at a time: the buffer's base is a whole page.
            for (u32 x = 0; x < n;) {
                const u32 xx = c.dbx + x, end = std::min(n, x + (pwm + 1 - (xx & pwm)));
                const u8* const page = gsi::g_mem + ((base + ((xx >> pws) << 13)) & gsi::MEM_MASK);
                const u16* const t = tab + (xx & pwm) - x;
                for (; x < end; ++x) std::memcpy(&out[x], page + t[x], 4);
            }
            break;
        case PSMCT24:
            for (u32 x = 0; x < n; ++x) out[x] = (gsi::ld32(at(x)) & 0xffffff) | 0x80u << 24;
            break;
        default:
            for (u32 x = 0; x < n; ++x) {
                const u32 raw = gsi::ld16(at(x));
                out[x] = (raw & 0x1f) << 3 | ((raw >> 5) & 0x1f) << 11 | ((raw >> 10) & 0x1f) << 19 |
                         (raw & 0x8000 ? 0x80u << 24 : 0u);
            }
            break;
    }
}

u32 last_w = 640, last_h = 224;

}  // namespace

void gs_display_read(GsPicture& out) {
    gs_check_drawn("the display read-out");
    gs_sync();
    if (gs_recording()) gs_record(GS_REC_DISPLAY, 0);
    const GsPrivRegs& r = gs_priv();
    bool frame_mode = (r.smode2 & 1) && (r.smode2 & 2);
    Circuit c1 = circuit(r.dispfb1, r.display1, r.pmode & 1, frame_mode);
    Circuit c2 = circuit(r.dispfb2, r.display2, (r.pmode >> 1) & 1, frame_mode);
    u8 bg[4] = {u8(r.bgcolor), u8(r.bgcolor >> 8), u8(r.bgcolor >> 16), 0xff};
    if (c1.on || c2.on) {
        last_w = std::max(c1.on ? c1.width : 0, c2.on ? c2.width : 0);
        last_h = std::max(c1.on ? c1.height : 0, c2.on ? c2.height : 0);
    }
    out.width = last_w;
    out.height = last_h;
    out.rgba.resize(std::size_t(last_w) * last_h * 4);  // every pixel is written below
    bool mmod = (r.pmode >> 5) & 1, slbg = (r.pmode >> 7) & 1;
    u32 alp = u32(r.pmode >> 8) & 0xff;
    const u32 bgc = bg[0] | u32(bg[1]) << 8 | u32(bg[2]) << 16;
    std::vector<u32> l1(last_w), l2(last_w);
    for (u32 y = 0; y < last_h; y++) {
        // The columns each circuit shows on this line.
        const u32 n1 = c1.on && y < c1.height ? std::min(c1.width, last_w) : 0;
        const u32 n2 = c2.on && y < c2.height && !slbg ? std::min(c2.width, last_w) : 0;
        if (n1) line(c1, y, n1, l1.data());
        if (n2) line(c2, y, n2, l2.data());
        const bool merge = n2 || slbg || c2.on;
        u8* row = &out.rgba[std::size_t(y) * last_w * 4];
        if (!merge) {
            // Circuit 1 alone, as it stands, then the background.
            for (u32 x = 0; x < n1; x++) l1[x] |= 0xffu << 24;
            std::memcpy(row, l1.data(), std::size_t(n1) * 4);
            const u32 v = bgc | 0xffu << 24;
            for (u32 x = n1; x < last_w; x++) std::memcpy(row + 4 * x, &v, 4);
            continue;
        }
        for (u32 x = 0; x < last_w; x++) {
            const u32 back = x < n2 ? l2[x] : bgc;
            u32 v;
            if (x < n1 && (x < n2 || merge)) {
                // Circuit 1 over the background (circuit 2 or BGCOLOR).
                const u32 p1 = l1[x];
                const u32 a = mmod ? alp : std::min<u32>((p1 >> 24) * 2u, 255u);
                v = a == 255 ? p1 : 0;  // (f·255 + 127) / 255 is f
                for (int i = 0; i < 3 && a != 255; i++) {
                    const u32 f = (p1 >> (8 * i)) & 0xff, b = (back >> (8 * i)) & 0xff;
                    v |= ((f * a + b * (255 - a) + 127) / 255) << (8 * i);
                }
            } else if (x < n1) {
                v = l1[x];
            } else {
                v = back;
            }
            v = (v & 0xffffff) | 0xffu << 24;
            std::memcpy(row + 4 * x, &v, 4);
        }
    }
}

u64 gs_picture_hash(const GsPicture& pic) {
    const u64 seed = u64(pic.width) << 32 | pic.height;
    return XXH3_64bits_withSeed(pic.rgba.data(), pic.rgba.size(), seed);
}
