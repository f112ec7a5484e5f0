#include "platform/gif.h"

#include <algorithm>
#include <cstring>

#include <emmintrin.h>

#include "platform/gs_core.h"
#include "platform/gs_record.h"
#include "platform/log.h"
#include "platform/memory.h"

namespace {

constexpr u32 kQOne = 0x3f800000u;  // 1.0f, the value Q takes at every tag

struct GifPath {
    bool open = false;     // a tag is being worked through
    u64 tag_lo = 0;
    u64 tag_hi = 0;
    u32 flg = 0;
    u32 nreg = 0;
    u32 loops_left = 0;    // NLOOP still to go
    u32 reg = 0;           // descriptor index inside the current loop
    bool eop = false;
    bool in_packet = false;  // between a packet's first tag and the end of its EOP tag
    u8 desc[16] = {};        // the tag's register descriptors, in order
    u32 list = 0;            // a PACKED vertex list the GS takes whole loops of (gs_vertex_list), or 0
};

GifPath paths[4];
u32 q_bits = kQOne;        // the GIF's internal Q (from ST, used by RGBAQ)
GifSink sink = nullptr;
bool warned_reserved = false;
bool warned_reglist_ad = false;
bool runs_on = true;       // whole loops of vertex lists handed to the GS at once

void out(u32 reg, u64 value) {
    if (sink)
        sink(reg, value);
    else
        gs_write(reg, value);
}

void close(GifPath& p) {
    p.open = false;
    p.in_packet = !p.eop;
}

u32 desc_of(const GifPath& p, u32 i) { return p.desc[i]; }

void start_tag(GifPath& p, u64 lo, u64 hi) {
    u32 nloop = u32(lo & 0x7fff);
    p.in_packet = true;
    p.tag_lo = lo;
    p.tag_hi = hi;
    p.eop = (lo >> 15) & 1;
    p.flg = u32(lo >> 58) & 3;
    if (p.flg == 3) p.flg = GIF_IMAGE;
    p.nreg = u32(lo >> 60) & 0xf;
    if (p.nreg == 0) p.nreg = 16;
    p.loops_left = nloop;
    p.reg = 0;
    // Descriptor i is the nibble at 4 i: each byte's low nibble, then its high one.
    const __m128i h = _mm_cvtsi64_si128((long long)hi), nib = _mm_set1_epi8(0x0f);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p.desc),
                     _mm_unpacklo_epi8(_mm_and_si128(h, nib), _mm_and_si128(_mm_srli_epi16(h, 4), nib)));
    p.list = p.flg == GIF_PACKED ? gs_vertex_list(p.desc, p.nreg) : 0;
    // A tag without loops sends nothing; only its EOP counts.
    if (nloop == 0) {
        close(p);
        return;
    }
    q_bits = kQOne;
    if (p.flg == GIF_PACKED && ((lo >> 46) & 1)) out(GS_PRIM, (lo >> 47) & 0x7ff);
    p.open = true;
}

void packed(u32 desc, u64 lo, u64 hi) {
    switch (desc) {
        case GIFD_PRIM: out(GS_PRIM, lo & 0x7ff); break;
        case GIFD_RGBAQ:
            out(GS_RGBAQ, (lo & 0xff) | (((lo >> 32) & 0xff) << 8) | ((hi & 0xff) << 16) |
                              (((hi >> 32) & 0xff) << 24) | (u64(q_bits) << 32));
            break;
        case GIFD_ST:
            q_bits = u32(hi);
            out(GS_ST, lo);
            break;
        case GIFD_UV: out(GS_UV, (lo & 0x3fff) | (((lo >> 32) & 0x3fff) << 16)); break;
        case GIFD_XYZF2: {
            u64 v = (lo & 0xffff) | (((lo >> 32) & 0xffff) << 16) | (((hi >> 4) & 0xffffff) << 32) |
                    (((hi >> 36) & 0xff) << 56);
            out((hi >> 47) & 1 ? GS_XYZF3 : GS_XYZF2, v);
            break;
        }
        case GIFD_XYZ2: {
            u64 v = (lo & 0xffff) | (((lo >> 32) & 0xffff) << 16) | ((hi & 0xffffffff) << 32);
            out((hi >> 47) & 1 ? GS_XYZ3 : GS_XYZ2, v);
            break;
        }
        case GIFD_TEX0_1: case GIFD_TEX0_2: case GIFD_CLAMP_1: case GIFD_CLAMP_2:
        case GIFD_XYZF3: case GIFD_XYZ3:
            out(desc, lo);
            break;
        case GIFD_FOG: out(GS_FOG, ((hi >> 36) & 0xff) << 56); break;
        case GIFD_AD: {
            u32 reg = u32(hi & 0xff);
            if (reg != 0x7f) out(reg, lo);  // 0x7f is the GS's NOP address
            break;
        }
        case GIFD_NOP: break;
        default:
            if (!warned_reserved) {
                kx_log("gif", "reserved PACKED descriptor 0x%x ignored (reported once)", desc);
                warned_reserved = true;
            }
            break;
    }
}

// One REGLIST word. Descriptors 0x0-0xd name the register directly; A+D and
// NOP have no register of their own here and skip the word.
void reglist(u32 desc, u64 word) {
    if (desc <= 0xd && desc != 0xb) {
        out(desc, word);
        return;
    }
    if (desc == GIFD_AD && !warned_reglist_ad) {
        kx_log("gif", "A+D descriptor in a REGLIST tag skipped (reported once)");
        warned_reglist_ad = true;
    }
}

void advance(GifPath& p) {
    if (++p.reg < p.nreg) return;
    p.reg = 0;
    if (--p.loops_left == 0) close(p);
}

// One qword on a path (inline in the loops over a transfer's qwords).
[[gnu::always_inline]] inline void feed(GifPath& p, const u8* q) {
    u64 lo = ee_ld64(q);
    u64 hi = ee_ld64(q + 8);
    if (!p.open) {
        start_tag(p, lo, hi);
        return;
    }
    switch (p.flg) {
        case GIF_PACKED:
            packed(desc_of(p, p.reg), lo, hi);
            advance(p);
            break;
        case GIF_REGLIST:
            reglist(desc_of(p, p.reg), lo);
            advance(p);
            // An odd word count ends on a 64-bit pad: the rest of the qword.
            if (p.open) {
                reglist(desc_of(p, p.reg), hi);
                advance(p);
            }
            break;
        default:  // IMAGE
            out(GS_HWREG, lo);
            out(GS_HWREG, hi);
            if (--p.loops_left == 0) close(p);
            break;
    }
}

// Whole loops of an open vertex-list tag, from at most avail qwords lying in
// order at q: handed to the GS in one call when nothing watches the writes.
// Returns the qwords taken (0 when not even one loop is there).
[[gnu::always_inline]] inline u32 take_loops(GifPath& p, const u8* q, u32 avail) {
    if (!p.list || p.reg != 0 || !runs_on || sink || gs_recording()) return 0;
    const u32 n = std::min(p.loops_left, avail / p.nreg);
    if (n == 0) return 0;
    gs_vertex_run(p.list, q, n, &q_bits);
    p.loops_left -= n;
    if (p.loops_left == 0) close(p);
    return n * p.nreg;
}

// Whole qwords of an open IMAGE tag, as take_loops: the transfer's words in
// one call.
[[gnu::always_inline]] inline u32 take_image(GifPath& p, const u8* q, u32 avail) {
    if (p.flg != GIF_IMAGE || !runs_on || sink || gs_recording()) return 0;
    const u32 n = std::min(p.loops_left, avail);
    if (n == 0) return 0;
    gs_image_run(q, n);
    p.loops_left -= n;
    if (p.loops_left == 0) close(p);
    return n;
}

}  // namespace

bool gif_set_runs(bool on) {
    const bool old = runs_on;
    runs_on = on;
    return old;
}

GifSink gif_set_sink(GifSink s) {
    GifSink old = sink;
    sink = s;
    return old;
}

void gif_reset() {
    for (auto& p : paths) p = GifPath{};
    q_bits = kQOne;
}

void gif_path_write(int path, const u8* data, u32 count) {
    if (path < 1 || path > 3) return;
    GifPath& p = paths[path];
    for (u32 i = 0; i < count;) {
        if (p.open) {
            if (const u32 took = p.flg == GIF_IMAGE ? take_image(p, data + 16 * i, count - i)
                                                    : take_loops(p, data + 16 * i, count - i)) {
                i += took;
                continue;
            }
        }
        feed(p, data + 16 * i);
        i++;
    }
    gs_flush();  // the drawing threads start on what this transfer kicked
}

bool gif_path_idle(int path) {
    if (path < 1 || path > 3) return true;
    const GifPath& p = paths[path];
    return !p.open && !p.in_packet;
}

u32 gif_path1_xgkick(const u8* vu_mem, u32 mem_qwords, u32 start) {
    GifPath& p = paths[1];
    p = GifPath{};
    u32 used = 0;
    u32 at = mem_qwords ? start % mem_qwords : 0;
    // A packet never needs more qwords than the memory holds; stopping there
    // keeps a packet without EOP from running round the memory for ever.
    while (used < mem_qwords) {
        if (p.open) {
            // Up to the end of the memory (where the addresses wrap) or of
            // the qwords a packet may take.
            const u32 avail = std::min(mem_qwords - at, mem_qwords - used);
            if (const u32 took = p.flg == GIF_IMAGE ? take_image(p, vu_mem + 16 * at, avail)
                                                    : take_loops(p, vu_mem + 16 * at, avail)) {
                used += took;
                at += took;
                if (at == mem_qwords) at = 0;
                if (!p.open && !p.in_packet) break;
                continue;
            }
        }
        feed(p, vu_mem + 16 * at);
        used++;
        if (++at == mem_qwords) at = 0;
        if (!p.open && !p.in_packet) break;
    }
    if (p.open || p.in_packet)
        kx_log("gif", "XGKICK at qword %u ran through VU1 memory without an EOP tag", start);
    gs_flush();
    return used;
}
