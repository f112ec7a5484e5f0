// GS general registers: the register file, the vertex queue and its drawing
// kicks, TEX2's CLUT fields, MTBA, and the SIGNAL/FINISH/LABEL events.
#include <cstddef>
#include <cstring>

#include <emmintrin.h>

#include "platform/gif.h"
#include "platform/gs_raster.h"
#include "platform/log.h"
#include "platform/gs_record.h"
#include "platform/vclock.h"

namespace gsi {

State g;

u32 prim_attrs() {
    const u64 src = (g.reg[GS_PRMODECONT] & 1) ? g.reg[GS_PRIM] : g.reg[GS_PRMODE];
    return (u32)src & 0x7f8;
}

namespace {

float f32_of(u32 bits32) {
    float f;
    std::memcpy(&f, &bits32, 4);
    return f;
}

bool g_drawing = true;
bool g_dropped = false;   // a primitive was dropped since the last reset

void kick_prim(const Vtx* v, int n) {
    if (g_drawing) draw_kick(v, n);
    else g_dropped = true;
}

// Local memory to zero (the queued drawing done first by the caller).
void clear_local() {
    std::memset(g_mem, 0, sizeof g_mem);
    g_dropped = false;
    pages_written_all();
}

// A queued vertex is stored, and moved along a strip or fan, in the same
// pieces every time (X, Y, Z and RGBA; F; S and T; Q; U and V), and its
// attributes are taken from the current ones in the pieces their registers
// stored: every load meets one store of its own size, straight from the
// store buffer. The empty asm statements keep the compiler from joining
// neighbouring pieces into one wider move.
static_assert(offsetof(Vtx, y) == 4 && offsetof(Vtx, z) == 8 && offsetof(Vtx, r) == 12 &&
              offsetof(Vtx, g) == 13 && offsetof(Vtx, b) == 14 && offsetof(Vtx, a) == 15 &&
              offsetof(Vtx, t) == offsetof(Vtx, s) + 4 && offsetof(Vtx, v) == offsetof(Vtx, u) + 4,
              "the pieces lie side by side");
inline void piece_end() { asm volatile("" ::: "memory"); }
inline void move_vtx(Vtx& d, const Vtx& s) {
    std::memcpy(&d.x, &s.x, 16);
    piece_end();
    d.f = s.f;
    piece_end();
    std::memcpy(&d.s, &s.s, 8);
    piece_end();
    d.q = s.q;
    piece_end();
    std::memcpy(&d.u, &s.u, 8);
    piece_end();
}

// Add a vertex at (x, y, z) with fog f and the other attributes last
// written to a queue of primitive type Type; with kick set, a completed
// primitive is drawn.
// xyzc: X, Y, Z and the current RGBA word, as the vertex stores them.
template <u32 Type>
[[gnu::always_inline]] inline void vertex_of(bool kick, __m128i xyzc, u8 f) {
    constexpr u32 type = Type;
    Vtx& q = g.vq[g.nv++];
    _mm_storeu_si128((__m128i*)&q.x, xyzc);
    piece_end();
    q.f = f;
    piece_end();
    std::memcpy(&q.s, &g.cur.s, 8);
    piece_end();
    q.q = g.cur.q;
    piece_end();
    std::memcpy(&q.u, &g.cur.u, 8);
    piece_end();
    switch (type) {
    case 0:
        if (kick) kick_prim(g.vq, 1);
        g.nv = 0;
        break;
    case 1:
    case 6:
        if (g.nv == 2) {
            if (kick) kick_prim(g.vq, 2);
            g.nv = 0;
        }
        break;
    case 2:
        if (g.nv == 2) {
            if (kick) kick_prim(g.vq, 2);
            move_vtx(g.vq[0], g.vq[1]);
            g.nv = 1;
        }
        break;
    case 3:
        if (g.nv == 3) {
            if (kick) kick_prim(g.vq, 3);
            g.nv = 0;
        }
        break;
    case 4:
        if (g.nv == 3) {
            if (kick) kick_prim(g.vq, 3);
            move_vtx(g.vq[0], g.vq[1]);
            move_vtx(g.vq[1], g.vq[2]);
            g.nv = 2;
        }
        break;
    case 5:
        if (g.nv == 3) {
            if (kick) kick_prim(g.vq, 3);
            move_vtx(g.vq[1], g.vq[2]);
            g.nv = 2;
        }
        break;
    default: g.nv = 0; break;  // type 7 draws nothing
    }
}

template <u32 Type>
[[gnu::always_inline]] inline void vertex_of(bool kick, s32 x, s32 y, u32 z, u8 f) {
    u32 rgba;
    std::memcpy(&rgba, &g.cur.r, 4);
    vertex_of<Type>(kick, _mm_set_epi32((int)rgba, (int)z, y, x), f);
}

void vertex(bool kick, s32 x, s32 y, u32 z, u8 f) {
    switch (bits(g.reg[GS_PRIM], 0, 3)) {
    case 0: vertex_of<0>(kick, x, y, z, f); break;
    case 1: vertex_of<1>(kick, x, y, z, f); break;
    case 2: vertex_of<2>(kick, x, y, z, f); break;
    case 3: vertex_of<3>(kick, x, y, z, f); break;
    case 4: vertex_of<4>(kick, x, y, z, f); break;
    case 5: vertex_of<5>(kick, x, y, z, f); break;
    case 6: vertex_of<6>(kick, x, y, z, f); break;
    default: vertex_of<7>(kick, x, y, z, f); break;
    }
}

// The qwords of a run's last vertex of each kind (its XYZ register without
// and with the kick): the two registers are written from them once, when the
// run ends, as nothing reads them in between.
struct RunLast {
    const u8* q[2] = {nullptr, nullptr};
};

// One qword of a PACKED vertex list: what the GIF's unpacking and gs_write
// do with it (none of these registers is recorded here or moves the drawing
// state's generation).
template <u32 Type, u32 D>
[[gnu::always_inline]] inline void put_packed(const u8* w, u32& qbits, RunLast& last) {
    u64 lo, hi;
    std::memcpy(&lo, w, 8);
    std::memcpy(&hi, w + 8, 8);
    if constexpr (D == GIFD_ST) {
        qbits = (u32)hi;
        g.reg[GS_ST] = lo;
        std::memcpy(&g.cur.s, &lo, 8);
    } else if constexpr (D == GIFD_RGBAQ) {
        // The low byte of each word, packed: the masked words fit both packs.
        (void)lo, (void)hi;
        const __m128i m = _mm_and_si128(_mm_loadu_si128((const __m128i*)w), _mm_set1_epi32(0xff));
        const __m128i m16 = _mm_packs_epi32(m, m);
        const u32 rgba = (u32)_mm_cvtsi128_si32(_mm_packus_epi16(m16, m16));
        g.reg[GS_RGBAQ] = rgba | (u64)qbits << 32;
        std::memcpy(&g.cur.r, &rgba, 4);
        g.cur.q = f32_of(qbits);
    } else if constexpr (D == GIFD_UV) {
        const u32 u = (u32)lo & 0x3fff, v = (u32)(lo >> 32) & 0x3fff;
        g.reg[GS_UV] = u | (u64)v << 16;
        const u64 uv = u | (u64)v << 32;
        std::memcpy(&g.cur.u, &uv, 8);
    } else if constexpr (D == GIFD_FOG) {
        const u8 f = (u8)(hi >> 36);
        g.reg[GS_FOG] = (u64)f << 56;
        g.cur.f = f;
    } else if constexpr (D == GIFD_XYZF2) {
        // X, Y and Z from the qword's first three words four lanes at a
        // time, the current RGBA word in the fourth lane: the current
        // vertex takes all four (its RGBA the same again).
        const __m128i qw = _mm_loadu_si128((const __m128i*)w);
        __m128i xyz = _mm_or_si128(_mm_and_si128(qw, _mm_setr_epi32(0xffff, 0xffff, 0, 0)),
                                   _mm_and_si128(_mm_srli_epi32(qw, 4), _mm_setr_epi32(0, 0, 0xffffff, 0)));
        u32 rgba;
        std::memcpy(&rgba, &g.cur.r, 4);
        xyz = _mm_or_si128(xyz, _mm_slli_si128(_mm_cvtsi32_si128((int)rgba), 12));
        const u8 f = (u8)(hi >> 36);
        const bool kick = !((hi >> 47) & 1);  // ADC: XYZF3, no kick
        last.q[kick] = w;
        _mm_storeu_si128((__m128i*)&g.cur.x, xyz);
        g.cur.f = f;
        vertex_of<Type>(kick, xyz, f);
    } else {
        static_assert(D == GIFD_XYZ2);
        const s32 x = (s32)(lo & 0xffff), y = (s32)((lo >> 32) & 0xffff);
        const u32 z = (u32)hi;
        const bool kick = !((hi >> 47) & 1);  // ADC: XYZ3, no kick
        last.q[kick] = w;
        g.cur.x = x;
        g.cur.y = y;
        g.cur.z = z;
        vertex_of<Type>(kick, x, y, z, g.cur.f);
    }
}

template <u32 Type, u32... D>
void run_list(const u8* w, u32 loops, u32* q_bits) {
    u32 qbits = *q_bits;
    RunLast last;
    for (u32 i = 0; i < loops; ++i) ((put_packed<Type, D>(w, qbits, last), w += 16), ...);
    *q_bits = qbits;
    // The list's vertex register is its last descriptor (gs_vertex_list).
    constexpr u32 xyz = (((D == GIFD_XYZF2 || D == GIFD_XYZ2) ? D : 0) | ...);
    for (u32 kick = 0; kick < 2; ++kick) {
        if (!last.q[kick]) continue;
        u64 lo, hi;
        std::memcpy(&lo, last.q[kick], 8);
        std::memcpy(&hi, last.q[kick] + 8, 8);
        const u64 xy = (lo & 0xffff) | ((lo >> 32) & 0xffff) << 16;
        if constexpr (xyz == GIFD_XYZF2)
            g.reg[kick ? GS_XYZF2 : GS_XYZF3] = xy | ((hi >> 4) & 0xffffff) << 32 | ((hi >> 36) & 0xff) << 56;
        else
            g.reg[kick ? GS_XYZ2 : GS_XYZ3] = xy | (hi & 0xffffffff) << 32;
    }
}

using RunFn = void (*)(const u8*, u32, u32*);
template <u32... D>
struct VertexList {
    static constexpr u32 n = sizeof...(D);
    static constexpr u8 desc[n] = {(u8)D...};
    static constexpr RunFn run[8] = {run_list<0, D...>, run_list<1, D...>, run_list<2, D...>, run_list<3, D...>,
                                     run_list<4, D...>, run_list<5, D...>, run_list<6, D...>, run_list<7, D...>};
};
struct ListEntry {
    u32 n;
    const u8* desc;
    const RunFn* run;
};
template <class L>
constexpr ListEntry entry() { return {L::n, L::desc, L::run}; }
// The lists the game's packets use (nearly all of its vertices come as ST,
// RGBAQ, XYZF2).
constexpr ListEntry k_lists[] = {
    entry<VertexList<GIFD_ST, GIFD_RGBAQ, GIFD_XYZF2>>(),
    entry<VertexList<GIFD_ST, GIFD_RGBAQ, GIFD_XYZ2>>(),
    entry<VertexList<GIFD_RGBAQ, GIFD_XYZ2>>(),
};

u32 psm_bits(u32 psm) {
    if (psm_is_16(psm)) return 16;
    if (psm == PSMT8) return 8;
    if (psm == PSMT4) return 4;
    return 32;
}

// TEX1.MTBA: levels 1 to 3 follow level 0 in memory, each half as wide.
void mip_auto(int ctx, u64 tex0) {
    u32 tbp = bits(tex0, 0, 14), tbw = bits(tex0, 14, 6), tw = bits(tex0, 26, 4), th = bits(tex0, 30, 4);
    const u32 bpp = psm_bits(bits(tex0, 20, 6));
    u64 m = 0;
    for (int lvl = 0; lvl < 3; ++lvl) {
        const u64 bytes = ((1ull << tw) << th) * bpp / 8;
        tbp = (tbp + (u32)((bytes + 255) / 256)) & 0x3fff;
        tbw = tbw > 1 ? tbw / 2 : 1;
        if (tw) --tw;
        if (th) --th;
        m |= ((u64)tbp | (u64)tbw << 14) << (20 * lvl);
    }
    g.reg[GS_MIPTBP1_1 + ctx] = m;
}

}  // namespace
}  // namespace gsi

using namespace gsi;

void gs_core_reset() {
    raster_sync();
    if (gs_recording()) gs_record(GS_REC_RESET, 0);
    clear_local();
    const u32 gen = g.clut_gen, sgen = g.state_gen;
    std::memset(&g, 0, sizeof g);
    g.clut_gen = gen + 1;  // a palette decoded before the reset is stale
    g.state_gen = sgen + 1;
    g.cur.q = 1.0f;
    g.reg[GS_PRMODECONT] = 1;  // attributes from PRIM, as after a GS reset
}

void gs_set_drawing(bool on) {
    if (on && g_dropped) {
        // What was dropped cannot be drawn now: start again from cleared
        // local memory rather than from a half-drawn one.
        raster_sync();
        clear_local();
    }
    g_drawing = on;
}
bool gs_drawing() { return g_drawing; }
void gs_check_drawn(const char* reader) {
    if (g_dropped)
        kx_fatal("%s read GS local memory, but this run drops its primitives (gs_set_drawing off): "
                 "the picture was never drawn", reader);
}

u64 gs_core_siglblid() { return g.siglblid; }
void gs_core_set_siglblid(u64 value) { g.siglblid = value; }

void gs_write(u32 reg, u64 value) {
    if (reg >= 0x80) return;
    if (gs_recording()) gs_record(GS_REC_WRITE, reg, value);
    switch (reg) {
    case GS_RGBAQ: case GS_ST: case GS_UV: case GS_FOG: case GS_XYZF2: case GS_XYZF3: case GS_XYZ2: case GS_XYZ3:
    case GS_HWREG: case GS_TEXFLUSH: case GS_PRIM: break;  // PRIM's attributes: see draw_kick
    default:
        if (g.reg[reg] != value) ++g.state_gen;  // the drawing state changed
        break;
    }
    g.reg[reg] = value;
    switch (reg) {
    case GS_PRIM: g.nv = 0; break;
    case GS_RGBAQ: {
        const u32 rgba = (u32)value;  // R, G, B, A in that order
        std::memcpy(&g.cur.r, &rgba, 4);
        g.cur.q = f32_of((u32)(value >> 32));
        break;
    }
    case GS_ST: std::memcpy(&g.cur.s, &value, 8); break;  // S, then T
    case GS_UV: {
        const u64 uv = bits(value, 0, 14) | (u64)bits(value, 16, 14) << 32;  // U, then V
        std::memcpy(&g.cur.u, &uv, 8);
        break;
    }
    case GS_FOG: g.cur.f = (u8)(value >> 56); break;
    case GS_XYZF2:
    case GS_XYZF3: {
        const s32 x = (s32)bits(value, 0, 16), y = (s32)bits(value, 16, 16);
        const u32 z = bits(value, 32, 24);
        const u8 f = (u8)(value >> 56);
        g.cur.x = x;
        g.cur.y = y;
        g.cur.z = z;
        g.cur.f = f;
        vertex(reg == GS_XYZF2, x, y, z, f);
        break;
    }
    case GS_XYZ2:
    case GS_XYZ3: {
        const s32 x = (s32)bits(value, 0, 16), y = (s32)bits(value, 16, 16);
        const u32 z = (u32)(value >> 32);
        g.cur.x = x;
        g.cur.y = y;
        g.cur.z = z;
        vertex(reg == GS_XYZ2, x, y, z, g.cur.f);
        break;
    }
    case GS_TEX0_1:
    case GS_TEX0_2:
        if (g.reg[GS_TEX1_1 + (reg - GS_TEX0_1)] & (1u << 9)) mip_auto(reg - GS_TEX0_1, value);
        clut_on_tex0(value);
        break;
    case GS_TEX2_1:
    case GS_TEX2_2: {
        // TEX2 rewrites only the format and CLUT fields of TEX0.
        const u64 mask = (0x3full << 20) | (~0ull << 37);
        u64& tex0 = g.reg[GS_TEX0_1 + (reg - GS_TEX2_1)];
        const u64 was = tex0;
        tex0 = (tex0 & ~mask) | (value & mask);
        if (tex0 != was) ++g.state_gen;
        clut_on_tex0(tex0);
        break;
    }
    case GS_TRXDIR: transfer_start(); break;
    case GS_HWREG: transfer_data(value); break;
    case GS_SIGNAL: {
        raster_sync();  // the events follow the drawing before them
        const u32 id = (u32)value, msk = (u32)(value >> 32);
        const u32 sig = ((u32)g.siglblid & ~msk) | (id & msk);
        g.siglblid = (g.siglblid & 0xffffffff00000000ull) | sig;
        kx_gs_csr_raise(1);
        break;
    }
    case GS_FINISH:
        raster_sync();
        kx_gs_csr_raise(2);
        break;
    case GS_LABEL: {
        raster_sync();
        const u32 id = (u32)value, msk = (u32)(value >> 32);
        const u32 lbl = ((u32)(g.siglblid >> 32) & ~msk) | (id & msk);
        g.siglblid = (g.siglblid & 0xffffffffull) | (u64)lbl << 32;
        break;
    }
    default: break;
    }
}

u64 gs_read(u32 reg) { return reg < 0x80 ? g.reg[reg] : 0; }

u32 gs_vertex_list(const u8* desc, u32 nreg) {
    // A list is at most three descriptors: compared in line, not by a library call.
    for (u32 i = 0; i < sizeof k_lists / sizeof k_lists[0]; ++i) {
        const ListEntry& l = k_lists[i];
        if (l.n != nreg) continue;
        u32 j = 0;
        while (j < nreg && l.desc[j] == desc[j]) ++j;
        if (j == nreg) return i + 1;
    }
    return 0;
}

void gs_image_run(const u8* qwords, u32 n) {
    if (n == 0) return;
    std::memcpy(&g.reg[GS_HWREG], qwords + 16 * (size_t)n - 8, 8);  // the last word written
    transfer_words(qwords, 2 * n);
}

void gs_vertex_run(u32 list, const u8* qwords, u32 loops, u32* q_bits) {
    if (list == 0 || list > sizeof k_lists / sizeof k_lists[0])
        kx_fatal("gs_vertex_run: no vertex list %u (gs_vertex_list gives 1 to %zu)", list,
                 sizeof k_lists / sizeof k_lists[0]);
    k_lists[list - 1].run[bits(g.reg[GS_PRIM], 0, 3)](qwords, loops, q_bits);
}
