#include "engine/vu0_pipe.h"

#include <cmath>
#include <cstring>

#include "engine/dma_queue.h"
#include "engine/ordering_table.h"
#include "platform/gif.h"
#include "platform/gs_core.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "world/view_work.h"

ScisVertex Scissor_Buff[2][kScisBuffVerts];
s32 trifan_length;

namespace {

constexpr u32 kPrimStrip = 4, kPrimFan = 5;
constexpr u32 kPrimAttr = 0x08 | 0x10 | 0x20 | 0x40;   // Gouraud, textured, fog, alpha blending
constexpr u32 kVifFlusha = 0x13u << 24, kVifDirect = 0x50u << 24;
constexpr u32 kFog255 = 255u << 4;
constexpr u32 kNoKickBit = 0x8000;


// Header of a packet of n vertices with the given primitive; returns the
// address of the first vertex.
u32 write_header(const VramW* texture, u32 packet, s32 n, s32 clamp, u32 prim) {
    const u32 count = u32(n);
    cpDmaAddEndTag(packet, 3 * count + 6, 1, 0);
    ee_st_qw(packet + 16, 0, 0, kVifFlusha, kVifDirect | (3 * count + 5));
    u8* p = ee_ptr(packet + 32);
    ee_st64(p, gif_tag_lo(3, false, false, 0, GIF_PACKED, 1));
    ee_st64(p + 8, GIFD_AD);
    ee_st64(p + 16, clamp == 0 ? 5 : 0);
    ee_st64(p + 24, GS_CLAMP_1);
    u64 tex0 = 0;
    if (texture) {
        // A picture without a CLUT (CLUT format -1) has no CLUT block to name.
        const s32 has_clut = texture->clut_psm >= 0 ? 1 : 0;
        tex0 = ot_draw_set_tex0(texture, has_clut);
    }
    ee_st64(p + 32, tex0);
    ee_st64(p + 40, GS_TEX0_1);
    ee_st64(p + 48, 0x44);
    ee_st64(p + 56, GS_ALPHA_1);
    ee_st64(p + 64, gif_tag_lo(count, true, true, prim | kPrimAttr, GIF_PACKED, 3));
    ee_st64(p + 72, u64(GIFD_ST) | (u64(GIFD_RGBAQ) << 4) | (u64(GIFD_XYZF2) << 8));
    return packet + 7 * 16;
}

void queue_packet(u32 packet) {
    // A full queue refuses the entry; the packet is then simply not sent.
    cpDmaAddQueue(dma_que_word(kDmaQueChain, packet), 1);
}

// 1/w, or 0 when w cannot be divided by (the vertex is then not drawn).
bool projectable(f32 w) { return w != 0.0f && std::isfinite(w); }
f32 inv(f32 w) { return projectable(w) ? 1.0f / w : 0.0f; }

f32 clamp255(f32 v) { return v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v); }

// The no-kick bit of a position's w (0.0 or 32768.0); other values keep
// only that bit so they cannot spill into the fog field.
u32 w_bits(f32 w) { return u32(vu0_ftoi(w)) & kNoKickBit; }

struct Out {
    sceVu0FVECTOR st;       // already divided
    s32 rgba[4];
    sceVu0FVECTOR screen;   // divided by w
    u32 fog;                // the fog word (F << 4)
};

void write_vertex(u32 addr, const Out& o, bool no_kick) {
    ee_st_qw(addr, f32_bits(o.st[0]), f32_bits(o.st[1]), f32_bits(o.st[2]), 0);
    ee_st_qw(addr + 16, u32(o.rgba[0]), u32(o.rgba[1]), u32(o.rgba[2]), u32(o.rgba[3]));
    ee_st_qw(addr + 32, u32(vu0_ftoi(o.screen[0] * 16.0f)), u32(vu0_ftoi(o.screen[1] * 16.0f)),
           u32(vu0_ftoi(o.screen[2] * 16.0f)), (o.fog & 0xff0) | (no_kick ? kNoKickBit : 0));
}

// Transform to the screen and divide; false when w cannot be divided by.
bool project(Out& o, const sceVu0FMATRIX local_screen, const Vu0Vertex& v, f32* q_out) {
    sceVu0FVECTOR p = {v.pos[0], v.pos[1], v.pos[2], 1.0f};
    sceVu0FVECTOR s;
    sceVu0ApplyMatrix(s, local_screen, p);
    const bool ok = projectable(s[3]);
    const f32 q = inv(s[3]);
    sceVu0ScaleVector(o.screen, s, q);
    o.st[0] = v.st[0] * q;
    o.st[1] = v.st[1] * q;
    o.st[2] = v.st[2] * q;
    o.st[3] = 0.0f;
    *q_out = q;
    return ok;
}

bool inside(const sceVu0FVECTOR c) {
    const f32 w = c[3];
    return c[0] >= -w && c[0] <= w && c[1] >= -w && c[1] <= w && c[2] >= -w && c[2] <= w;
}

// Signed area of the screen triangle (a, b, c) times the winding sign;
// negative means a back face.
bool back_face(const sceVu0FVECTOR a, const sceVu0FVECTOR b, const sceVu0FVECTOR c, f32 sign) {
    const f32 z = (c[0] - a[0]) * (b[1] - a[1]) - (c[1] - a[1]) * (b[0] - a[0]);
    return z * sign < 0.0f;
}

bool trivially_outside(const f32* const c[3]) {
    auto all = [&](auto pred) { return pred(c[0]) && pred(c[1]) && pred(c[2]); };
    return all([](const f32* v) { return v[2] < -v[3]; }) || all([](const f32* v) { return v[0] < -v[3]; }) ||
           all([](const f32* v) { return v[0] > v[3]; }) || all([](const f32* v) { return v[1] < -v[3]; }) ||
           all([](const f32* v) { return v[1] > v[3]; });
}

bool strip_fits(s32 n, const char* who) {
    if (n <= 0) return false;
    if (n > kVu0MaxVerts) {
        kx_log("vu0", "%s: a strip of %d vertices does not fit one packet; not drawn", who, n);
        return false;
    }
    return true;
}

// The clipped pipelines; translucent selects cpVu0mc1006's colour, fog and
// two-sided drawing.
void clipped_pipeline(const PartsMatrixBlock* block, const f32* fog_curve, const VramW* texture,
                      const Vu0Vertex* vertices, u32 packet, u32 scissor, s32 n, s32 clamp, bool translucent) {
    if (!strip_fits(n, translucent ? "cpVu0mc1006" : "cpVu0mc1002")) return;
    u32 out = cpVu0mcInit(texture, packet, n, clamp);
    // The last three vertices: slot i % 3.
    sceVu0FVECTOR colour[3] = {}, st[3] = {}, clip[3] = {}, screen[3] = {};
    bool bad[3] = {};   // the screen w could not be divided by
    for (s32 i = 0; i < n; i++, out += 48) {
        const Vu0Vertex& v = vertices[i];
        const s32 k = i % 3, k1 = (i + 2) % 3, k2 = (i + 1) % 3;   // i, i - 1, i - 2
        Out o;
        f32 q;
        bad[k] = !project(o, block->local_screen, v, &q);
        sceVu0CopyVector(screen[k], o.screen);
        for (int c = 0; c < 3; c++) colour[k][c] = clamp255(v.colour[c]);
        colour[k][3] = clamp255(translucent ? block->colour_scale : v.colour[3]);
        for (int c = 0; c < 4; c++) o.rgba[c] = vu0_ftoi(colour[k][c]);
        o.fog = translucent ? kFog255 : u32(cpVu0mcFog02(fog_curve, q));
        sceVu0CopyVector(st[k], v.st);
        const sceVu0FVECTOR p = {v.pos[0], v.pos[1], v.pos[2], 1.0f};
        sceVu0ApplyMatrix(clip[k], block->local_clip, p);

        if (v.pos[3] == kVu0NoKick) {
            write_vertex(out, o, true);
            continue;
        }
        bool no_kick = false;
        const f32* const tri[3] = {clip[k2], clip[k1], clip[k]};
        if (inside(clip[k2]) && inside(clip[k1]) && inside(clip[k])) {
            if (bad[k] || bad[k1] || bad[k2]) no_kick = true;
            else if (!translucent && back_face(screen[k2], screen[k1], screen[k], v.normal[3])) no_kick = true;
        } else if (trivially_outside(tri)) {
            no_kick = true;
        } else {
            no_kick = true;
            const sceVu0FVECTOR cols[3] = {{colour[k2][0], colour[k2][1], colour[k2][2], colour[k2][3]},
                                           {colour[k1][0], colour[k1][1], colour[k1][2], colour[k1][3]},
                                           {colour[k][0], colour[k][1], colour[k][2], colour[k][3]}};
            const sceVu0FVECTOR sts[3] = {{st[k2][0], st[k2][1], st[k2][2], st[k2][3]},
                                          {st[k1][0], st[k1][1], st[k1][2], st[k1][3]},
                                          {st[k][0], st[k][1], st[k][2], st[k][3]}};
            const sceVu0FVECTOR clips[3] = {{clip[k2][0], clip[k2][1], clip[k2][2], clip[k2][3]},
                                            {clip[k1][0], clip[k1][1], clip[k1][2], clip[k1][3]},
                                            {clip[k][0], clip[k][1], clip[k][2], clip[k][3]}};
            cpVu0mcScisCore(0, cols, sts, clips);
            // More than 8 vertices only comes of non-finite positions; such a
            // polygon would not fit its 31 qwords of the scissor area.
            if (trifan_length >= 3 && trifan_length <= kScisMaxDrawn)
                DrawScissorPolygon(fog_curve, texture, Scissor_Buff[1], scissor, clamp, translucent ? 0 : 2);
        }
        scissor += kScisAreaPerVertex;
        write_vertex(out, o, no_kick);
    }
    queue_packet(packet);
}

}  // namespace

u32 cpVu0mcInit(const VramW* texture, u32 packet, s32 n, s32 clamp) {
    return write_header(texture, packet, n, clamp, kPrimStrip);
}

s32 cpVu0mcFog02(const f32* fog, f32 q) {
    f32 f = fog[0] + fog[1] * q;
    if (f < fog[2]) f = fog[2];
    if (f > fog[3]) f = fog[3];
    return vu0_ftoi(f * 16.0f);
}

void cpVu0mc0001(const PartsMatrixBlock* block, const VramW* texture, const Vu0Vertex* vertices,
                 const PlightInfo* light, u32 packet, s32 n, s32 clamp) {
    if (!strip_fits(n, "cpVu0mc0001")) return;
    u32 out = cpVu0mcInit(texture, packet, n, clamp);
    bool outside[3] = {};
    sceVu0FVECTOR screen[3] = {};
    for (s32 i = 0; i < n; i++, out += 48) {
        const Vu0Vertex& v = vertices[i];
        const s32 k = i % 3, k1 = (i + 2) % 3, k2 = (i + 1) % 3;
        const sceVu0FVECTOR p = {v.pos[0], v.pos[1], v.pos[2], 1.0f};
        sceVu0FVECTOR clip;
        sceVu0ApplyMatrix(clip, block->local_clip, p);
        Out o;
        f32 q;
        // A vertex that cannot be divided by w is treated as outside.
        const bool ok = project(o, block->local_screen, v, &q);
        outside[k] = !inside(clip) || !ok;
        if (outside[k]) {
            // Only the no-kick bit matters; the rest is written as zeros so
            // that no stale packet memory goes to the GS.
            ee_st_qw(out, 0, 0, 0, 0);
            ee_st_qw(out + 16, 0, 0, 0, 0);
            ee_st_qw(out + 32, 0, 0, 0, kNoKickBit);
            continue;
        }
        sceVu0CopyVector(screen[k], o.screen);
        bool no_kick = w_bits(v.pos[3]) != 0 || outside[k1] || outside[k2];
        if (!no_kick && back_face(screen[k2], screen[k1], screen[k], v.normal[3])) no_kick = true;

        // Three directional lights and the ambient, times the vertex colour.
        const sceVu0FVECTOR nrm = {v.normal[0], v.normal[1], v.normal[2], 0.0f};
        sceVu0FVECTOR d;
        sceVu0ApplyMatrix(d, block->light_normal, nrm);
        for (int c = 0; c < 3; c++) d[c] = d[c] < 0.0f ? 0.0f : d[c];
        d[3] = 1.0f;
        sceVu0FVECTOR col;
        sceVu0ApplyMatrix(col, block->light_colour, d);
        sceVu0MulVector(col, col, v.colour);
        if (light) {
            sceVu0FVECTOR to_light;
            sceVu0SubVector(to_light, light->offset, v.pos);
            const f32 len2 = sceVu0InnerProduct(to_light, to_light);
            f32 kl = len2 > 0.0f ? sceVu0InnerProduct(v.normal, to_light) / len2 * light->radius[0] : 0.0f;
            if (!(kl > 0.0f)) kl = 0.0f;
            for (int c = 0; c < 3; c++) col[c] += kl * light->col[c];
        }
        for (int c = 0; c < 3; c++) o.rgba[c] = vu0_ftoi(clamp255(col[c]));
        o.rgba[3] = vu0_ftoi(block->colour_scale);
        o.fog = u32(block->fog);
        write_vertex(out, o, no_kick);
    }
    queue_packet(packet);
}

void cpVu0mc1002(const PartsMatrixBlock* block, const f32* fog_curve, const VramW* texture,
                 const Vu0Vertex* vertices, u32 packet, u32 scissor, s32 n, s32 clamp) {
    clipped_pipeline(block, fog_curve, texture, vertices, packet, scissor, n, clamp, false);
}

void cpVu0mc1006(const PartsMatrixBlock* block, const f32* fog_curve, const VramW* texture,
                 const Vu0Vertex* vertices, u32 packet, u32 scissor, s32 n, s32 clamp) {
    clipped_pipeline(block, fog_curve, texture, vertices, packet, scissor, n, clamp, true);
}

// ---- the clipper ----------------------------------------------------------------

void interpolate(const ScisVertex* a, const ScisVertex* b, ScisVertex* out, s32 side, s32 axis) {
    const f32 s = side == 0 ? 1.0f : -1.0f;
    const f32 da = a->clip[axis] - s * a->clip[3];
    const f32 db = b->clip[axis] - s * b->clip[3];
    const f32 den = db - da;
    f32 t = den != 0.0f ? std::fabs(da / den) : 0.0f;
    if (!std::isfinite(t)) t = 0.0f;
    ScisVertex r;
    for (int c = 0; c < 4; c++) {
        r.clip[c] = a->clip[c] + t * (b->clip[c] - a->clip[c]);
        r.colour[c] = a->colour[c] + t * (b->colour[c] - a->colour[c]);
        r.st[c] = a->st[c] + t * (b->st[c] - a->st[c]);
    }
    *out = r;
}

s32 clip_inter(const ScisVertex* a, ScisVertex* out, s32 axis, s32 side) {
    const ScisVertex* b = a + 1;
    auto in = [&](const ScisVertex* v) {
        return side == 0 ? v->clip[axis] <= v->clip[3] : v->clip[axis] >= -v->clip[3];
    };
    const bool ain = in(a), bin = in(b);
    if (ain && bin) {
        out[0] = *a;
        return 1;
    }
    if (!ain && bin) {
        interpolate(a, b, &out[0], side, axis);
        return 1;
    }
    if (ain && !bin) {
        out[0] = *a;
        interpolate(a, b, &out[1], side, axis);
        return 2;
    }
    return 0;
}

void cpVu0mcScisCore(s32, const sceVu0FVECTOR* colours, const sceVu0FVECTOR* st, const sceVu0FVECTOR* clip) {
    static constexpr s32 kPlanes[5][2] = {{2, 1}, {0, 1}, {0, 0}, {1, 1}, {1, 0}};   // axis, side
    for (int i = 0; i < 3; i++) {
        sceVu0CopyVector(Scissor_Buff[0][i].clip, clip[i]);
        sceVu0CopyVector(Scissor_Buff[0][i].colour, colours[i]);
        sceVu0CopyVector(Scissor_Buff[0][i].st, st[i]);
    }
    Scissor_Buff[0][3] = Scissor_Buff[0][0];
    s32 len = 3;
    for (int pass = 0; pass < 5; pass++) {
        const ScisVertex* src = Scissor_Buff[pass & 1];
        ScisVertex* dst = Scissor_Buff[(pass & 1) ^ 1];
        s32 count = 0;
        for (s32 e = 0; e < len; e++) {
            // Each edge writes at most two vertices; one more slot is kept
            // for the closing copy. Finite data never comes near the end.
            if (count + 3 > kScisBuffVerts) {
                trifan_length = 0;
                return;
            }
            count += clip_inter(&src[e], &dst[count], kPlanes[pass][0], kPlanes[pass][1]);
        }
        len = count;
        if (pass < 4) dst[len] = dst[0];
    }
    // An odd number of passes leaves the polygon in the second buffer.
    trifan_length = len;
}

void DrawScissorPolygon(const f32* fog_curve, const VramW* texture, const ScisVertex* polygon, u32 packet, s32 clamp,
                        s32 fog_mode) {
    s32 m = trifan_length;
    if (m <= 0) return;
    if (m > kScisBuffVerts) m = kScisBuffVerts;
    const f32 (*clip_screen)[4] = crr_view->clip_screen;
    sceVu0FVECTOR screen[kScisBuffVerts];
    for (s32 i = 0; i < m; i++) {
        sceVu0ApplyMatrix(screen[i], clip_screen, polygon[i].clip);
        if (!projectable(screen[i][3])) return;   // not drawable: a vertex on the eye plane
    }
    u32 out = write_header(texture, packet, m, clamp, kPrimFan);
    for (s32 i = 0; i < m; i++, out += 48) {
        const ScisVertex& v = polygon[i];
        const f32* s = screen[i];
        const f32 q = inv(s[3]);
        Out o;
        sceVu0ScaleVector(o.screen, s, q);
        o.st[0] = v.st[0] * q;
        o.st[1] = v.st[1] * q;
        o.st[2] = v.st[2] * q;
        o.st[3] = 0.0f;
        for (int c = 0; c < 4; c++) o.rgba[c] = vu0_ftoi(v.colour[c]);
        o.fog = fog_mode == 2 ? u32(cpVu0mcFog02(fog_curve, q)) : kFog255;
        write_vertex(out, o, false);
    }
    queue_packet(packet);
}

// ---- the VU0 model pass ---------------------------------------------------------

namespace {

// The bytes [addr, addr + size) of console memory, or null when any of them
// lies outside it or addr is not a multiple of align. Main memory is taken
// at its own addresses and its two uncached views; the scratchpad only when
// spr is allowed (the strip and polygon packets go out through DMA queue
// words, which cannot name it). Address 0 names nothing.
const u8* put_range(u32 addr, u64 size, u32 align, bool spr) {
    if (addr == 0 || (addr & (align - 1)) != 0) return nullptr;
    const u32 region = addr >> 28, off = addr & 0x0fffffffu;
    if (region == 0 || region == 2 || region == 3) {
        if (u64(off) + size > EE_RAM_SIZE) return nullptr;
    } else if (spr && region == 7) {
        if (u64(off) + size > EE_SPR_SIZE) return nullptr;
    } else {
        return nullptr;
    }
    return ee_ptr(addr);
}

}  // namespace

s32 cpVu0mcPut(const WuMdlRecord* r, const f32* fog, s32 translucent) {
    const char* who = translucent ? "cpVu0mc1006" : "cpVu0mc1002";
    const u8* w = put_range(r->unit_or_clip, sizeof(Vu0ClipWords), 4, true);
    if (!w) {
        kx_log("vu0", "%s: clip words at 0x%08x lie outside console memory; not drawn", who, r->unit_or_clip);
        return 0;
    }
    Vu0ClipWords c;
    std::memcpy(&c, w, sizeof c);
    if (c.count <= 0 || c.count > kVu0MaxVerts) {
        kx_log("vu0", "%s: a strip of %d vertices (clip words 0x%08x) does not fit one packet; not drawn", who,
               c.count, r->unit_or_clip);
        return 0;
    }
    const u64 n = u64(c.count);
    const u8* texture = put_range(c.texture, sizeof(VramW), alignof(VramW), true);
    const u8* vertices = put_range(c.vertices, n * sizeof(Vu0Vertex), alignof(Vu0Vertex), true);
    const bool packet = put_range(c.packet, (3 * n + 7) * 16, 16, false) != nullptr;
    const bool scissor = put_range(c.scissor, n * kScisAreaPerVertex, 16, false) != nullptr;
    if (!texture || !vertices || !packet || !scissor) {
        kx_log("vu0",
               "%s: clip words 0x%08x name %s outside console memory (texture 0x%08x, %d vertices at 0x%08x, "
               "packet 0x%08x, scissor 0x%08x); not drawn",
               who, r->unit_or_clip,
               !texture ? "a texture record" : !vertices ? "vertices" : !packet ? "a packet area" : "a scissor area",
               c.texture, c.count, c.vertices, c.packet, c.scissor);
        return 0;
    }
    const auto* tex = reinterpret_cast<const VramW*>(texture);
    const auto* v = reinterpret_cast<const Vu0Vertex*>(vertices);
    if (translucent)
        cpVu0mc1006(&r->block, fog, tex, v, c.packet, c.scissor, c.count, c.clamp);
    else
        cpVu0mc1002(&r->block, fog, tex, v, c.packet, c.scissor, c.count, c.clamp);
    return 1;
}
