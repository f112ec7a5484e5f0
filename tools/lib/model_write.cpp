/*
 * Serialises a model description into one flat byte container and builds ready-made descriptions
 * to feed it. The description functions only fill structs; pmf_write turns them into bytes, asking
 * chain_bytes for the VIF/GIF stream of each visible part. The box and taper builders end in one
 * kind-1 vertex list, with strip_winding run on each face once its positions and normal exist.
 * Sizes are worked out before buffers are allocated, so the size sums and the write offsets must
 * change together. No state outlives a call.
 */
#include "tools/lib/model_write.h"

#include <cmath>
#include <cstring>

namespace kxtools {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The put helpers copy in host byte order and do not check bounds: the buffer must already reach
// past at plus the value's size.
void put32(Bytes& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void put64(Bytes& b, std::size_t at, std::uint64_t v) { std::memcpy(b.data() + at, &v, 8); }
void putf(Bytes& b, std::size_t at, float v) { std::memcpy(b.data() + at, &v, 4); }

// Data qwords per loop of an entry. Textured kinds hold one material qword plus 4 or 6 register
// qwords; geometry holds position, normal and colour, and every kind but 0 adds texture
// coordinates.
std::uint32_t stride(int kind) {
    switch (kind) {
    case -2: return 7;
    case -1: return 5;
    case 0: return 3;
    default: return 4;
    }
}

// VIF codes of the builder's chains.
constexpr std::uint32_t kVifNop = 0;
constexpr std::uint32_t kVifFlushe = 0x10000000u;
constexpr std::uint32_t kVifMscal0 = 0x14000000u;
constexpr std::uint32_t kVifMscnt = 0x17000000u;
constexpr std::uint32_t kVifStcycl44 = 0x01000404u;
// The count field has eight bits, so an entry's 2 + n * stride must stay within it: at most 63
// vertices of kind 1 (254 qwords) or 84 of kind 0. A box of 24 vertices gives 98, hence
// 0x6c628000.
std::uint32_t unpack_v4_32_tops(std::uint32_t qwords) { return 0x6c000000u | (qwords & 0xff) << 16 | 0x8000u; }

// A placeholder register qword of a textured entry (the set-up fills them).
void ad(Bytes& b, std::size_t at, std::uint64_t reg) {
    put64(b, at, 0);
    put64(b, at + 8, reg);
}

// A filled vertex list of kind 1 overrides n, so sizing and writing agree even when n is stale.
// Every size or loop over an entry has to use this count, not e.n.
std::uint32_t count_of(const PmfEntryDesc& e) {
    return e.kind == 1 && !e.vertices.empty() ? std::uint32_t(e.vertices.size()) : e.n;
}

// Lower half of a GIF tag: NLOOP, EOP, PRE and PRIM, PACKED, NREG.
std::uint64_t gif_tag(std::uint32_t nloop, bool pre, std::uint32_t prim, std::uint32_t nreg) {
    // EOP is set on every tag, so each entry is a GIF packet of its own. Four vertices with PRIM
    // 0x3c and three registers give 0x301e400000008004.
    return std::uint64_t(nloop & 0x7fff) | 1ull << 15 | std::uint64_t(pre) << 46 | std::uint64_t(prim & 0x7ff) << 47 |
           std::uint64_t(nreg & 15) << 60;
}

// Fills the four qwords of a kind-1 vertex from byte q. The last word of the fourth qword is not
// written and keeps the buffer's zero.
void put_vertex(Bytes& c, std::size_t q, const PmfVertex& v) {
    for (int k = 0; k < 3; k++) putf(c, q + 4 * k, v.pos[k]);
    put32(c, q + 12, v.flag);
    for (int k = 0; k < 3; k++) putf(c, q + 16 + 4 * k, v.normal[k]);
    putf(c, q + 28, v.winding);
    for (int k = 0; k < 4; k++) putf(c, q + 32 + 4 * k, v.colour[k]);
    for (int k = 0; k < 3; k++) putf(c, q + 48 + 4 * k, v.st[k]);
}

// Lays out a part's chain: a DMA tag qword, a start qword, then per entry a VIF qword, header, GIF
// tag, data and trailing qword. The tag's count leaves itself out. A -1 entry followed by 14
// vertices of kind 1 gives 1 + 9 + 60 = 70 qwords, so 71 * 16 = 1136 bytes.
Bytes chain_bytes(const PmfPartDesc& p) {
    std::uint32_t qwords = 1;
    for (const auto& e : p.entries) qwords += 4 + count_of(e) * stride(e.kind);
    Bytes c((1 + qwords) * 16, 0);
    put32(c, 0, 0xf0000000u | qwords);   // END tag with the interrupt bit
    put32(c, 24, kVifFlushe);
    put32(c, 28, kVifMscal0);
    std::size_t at = 32;
    // Stays set for the rest of the part once a textured entry is met, so the order of entries
    // decides the default PRIM of the geometry after them.
    bool textured = false;
    for (const auto& e : p.entries) {
        const std::uint32_t s = stride(e.kind), n = count_of(e);
        put32(c, at + 8, kVifStcycl44);
        put32(c, at + 12, unpack_v4_32_tops(2 + n * s));
        put32(c, at + 16, std::uint32_t(e.kind));
        put32(c, at + 20, std::uint32_t(e.code));
        put32(c, at + 24, e.material);
        std::size_t d = at + 48;
        if (e.kind == -1 || e.kind == -2) {
            // Tag: the register qwords in A+D form.
            const std::uint32_t regs = e.kind == -1 ? 4 : 6;
            // The data area grows with n, but one material qword and one register set are written,
            // which is why textured entries keep n at 1.
            put64(c, at + 32, gif_tag(n, false, 0, regs));
            // One nibble per register, each 0xe for A+D; the number of nibbles has to match NREG,
            // 4 or 6.
            put64(c, at + 40, e.kind == -1 ? 0xeeeeull : 0xeeeeeeull);
            textured = true;
            for (int k = 0; k < 3; k++) putf(c, d + 4 * k, e.highlight[k]);   // material qword
            put32(c, d + 12, e.power);
            const std::uint64_t regs1[] = {0x08, 0x06, 0x09, 0x07};
            const std::uint64_t regs2[] = {0x08, 0x06, 0x34, 0x09, 0x07, 0x35};
            if (e.kind == -1)
                for (int q = 0; q < 4; q++) ad(c, d + 16 * (q + 1), regs1[q]);
            else
                for (int q = 0; q < 6; q++) ad(c, d + 16 * (q + 1), regs2[q]);
        } else {
            // Tag: one ST, RGBAQ, XYZF2 triple per vertex, as the programs write them.
            const std::uint32_t prim = e.prim >= 0 ? std::uint32_t(e.prim)
                                                   : kPmfPrimTriStrip | kPmfPrimGouraud | kPmfPrimFog |
                                                         (textured ? kPmfPrimTextured : 0);
            put64(c, at + 32, gif_tag(n, true, prim, 3));
            // Register nibbles are read from the lowest up: 2 is ST, 1 is RGBAQ, 4 is XYZF2.
            put64(c, at + 40, 0x412);
            for (std::uint32_t v = 0; v < n; v++) {
                const std::size_t q = d + 16 * s * v;
                if (e.kind == 1 && !e.vertices.empty()) {
                    put_vertex(c, q, e.vertices[v]);
                    continue;
                }
                // Position: corners of a unit cube, the first two of a strip
                // closing no triangle.
                putf(c, q, (v & 1) ? 1.0f : -1.0f);
                // The three low bits of v pick the corner, so v = 5 lies at (1, -1, 1) and the
                // corners repeat after eight vertices.
                putf(c, q + 4, (v & 2) ? 1.0f : -1.0f);
                putf(c, q + 8, (v & 4) ? 1.0f : -1.0f);
                put32(c, q + 12, v < 2 ? 0x8000u : 0u);
                putf(c, q + 24, 1.0f);                    // normal (0, 0, 1), winding +1
                putf(c, q + 28, 1.0f);
                for (int k = 0; k < 4; k++) putf(c, q + 32 + 4 * k, 128.0f);   // colour
                // Kind 0 has a stride of 3; writing a fourth qword here would spill into the next
                // vertex.
                if (s == 4) {
                    putf(c, q + 48, (v & 1) ? 1.0f : 0.0f);   // texture coordinates
                    putf(c, q + 52, (v & 2) ? 1.0f : 0.0f);
                    putf(c, q + 56, 1.0f);
                }
            }
        }
        at += 16 * (4 + n * s);
        // at already points to the next entry, so this is the last word of the trailing qword. The
        // three zero words before it are VIF NOPs, and MSCNT resumes the VU1 program on the data
        // just unpacked.
        put32(c, at - 4, kVifMscnt);   // trailing qword
        (void)kVifNop;
    }
    return c;
}

// The winding of a face's strip, triangles (0, 1, 2) and (1, 2, 3): the sign
// says whether the oldest-to-newest order turns about the outward normal n
// (+1) or against it (-1).
void strip_winding(PmfVertex (&q)[4], const float n[3]) {
    // The first two vertices end no triangle and keep their default winding.
    for (int k = 2; k < 4; k++) {
        const float* a = q[k - 2].pos;
        const float* b = q[k - 1].pos;
        const float* d = q[k].pos;
        const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float e2[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
        const float x[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        // Consecutive strip triangles turn opposite ways, so a flat face gets one sign of each: a
        // box's +X face gets -1, then +1. A triangle without area gives a zero product and falls
        // to -1.
        q[k].winding = x[0] * n[0] + x[1] * n[1] + x[2] * n[2] > 0.0f ? 1.0f : -1.0f;
    }
}

}  // namespace

// Writes a 16-byte header, then each part as 256 header bytes plus its chain, then the material
// list and, with texture_use, the texture list. The buffer grows zero-filled, so fields not
// written here read as zero.
Bytes pmf_write(const PmfModelDesc& m) {
    Bytes out(16, 0);
    put32(out, 4, std::uint32_t(m.parts.size()));
    put32(out, 8, m.texture_use ? 1 : 0);
    for (const auto& p : m.parts) {
        const Bytes chain = p.hidden ? Bytes{} : chain_bytes(p);
        const std::size_t h = out.size();
        out.resize(h + 256 + chain.size(), 0);
        // Steps of 16 + 4 bytes hit the diagonal, which makes the local matrix an identity before
        // row 3 takes the offset.
        for (int k = 0; k < 4; k++) putf(out, h + 16 * k + 4 * k, 1.0f);
        for (int k = 0; k < 3; k++) putf(out, h + 48 + 4 * k, p.offset[k]);
        putf(out, h + 64 + 12, 1.0f);
        if (p.has_sphere)
            for (int k = 0; k < 4; k++) putf(out, h + 64 + 4 * std::size_t(k), p.sphere[k]);
        for (int k = 0; k < 16; k++) out[h + 80 + k] = std::uint8_t(k);
        if (!p.name.empty()) {
            // Clearing all 16 bytes first and copying at most 15 keeps the name zero-terminated.
            for (int k = 0; k < 16; k++) out[h + 80 + k] = 0;
            std::memcpy(out.data() + h + 80, p.name.data(), p.name.size() < 15 ? p.name.size() : 15);
        }
        put32(out, h + 96, p.hidden ? 1 : 0);
        std::memcpy(out.data() + h + 104, &p.program, 2);
        put32(out, h + 108, p.word);
        for (int k = 0; k < 32; k++) put32(out, h + 112 + 4 * k, 0x100u + std::uint32_t(k));
        // pmf_part_offset steps from part to part by this size; a hidden part stores 0 and takes
        // up only its header.
        put32(out, h + 240, std::uint32_t(chain.size()));
        if (!chain.empty()) std::memcpy(out.data() + h + 256, chain.data(), chain.size());
    }
    std::size_t at = out.size();
    out.resize(at + 16 + 80 * m.materials.size(), 0);
    put32(out, at + 4, std::uint32_t(m.materials.size()));
    // Each material record is 80 bytes behind a 16-byte list header, with the texture index at
    // byte 16 of the record.
    for (std::size_t i = 0; i < m.materials.size(); i++) put32(out, at + 16 + 80 * i + 16, m.materials[i]);
    if (m.texture_use) {
        at = out.size();
        out.resize(at + 16 + 64 * m.textures.size(), 0);
        put32(out, at + 4, std::uint32_t(m.textures.size()));
        for (std::size_t i = 0; i < m.textures.size(); i++) {
            const auto& t = m.textures[i];
            const std::size_t q = at + 16 + 64 * i;
            put32(out, q + 40, t.picture);
            put32(out, q + 44, t.repeat);
            put32(out, q + 48, t.u_limit);
            put32(out, q + 52, t.v_limit);
            put32(out, q + 56, t.u_fix);
            put32(out, q + 60, t.v_fix);
        }
    }
    return out;
}

// Follows the stored chain sizes from the first header at 16. With a first chain of 1136 bytes,
// part 1 starts at 16 + 256 + 1136 = 1408. An i equal to the part count gives the start of the
// material list; a larger one would read other data as sizes.
std::uint32_t pmf_part_offset(const Bytes& file, int i) {
    std::uint32_t at = 16;
    for (int k = 0; k < i; k++) {
        std::uint32_t size;
        std::memcpy(&size, file.data() + at + 240, 4);
        at += 256 + size;
    }
    return at;
}

PmfModelDesc pmf_cube_desc() {
    PmfModelDesc m;
    m.texture_use = true;
    PmfPartDesc textured;
    textured.program = 2;
    // The textured entry comes first so that the strip after it gets the textured PRIM bit.
    textured.entries = {{-1, 0, 0, 1}, {1, 2, 0, 14}};
    PmfPartDesc plain;
    plain.program = 0;
    plain.offset[1] = 2.0f;
    plain.entries = {{0, 1, 0, 3}};
    m.parts = {textured, plain};
    m.materials = {0};
    m.textures = {{0, 0, 0, 0, 0, 0}};
    return m;
}

PmfModelDesc pmf_unit_desc() {
    PmfModelDesc m;
    m.texture_use = true;
    for (std::uint32_t i = 0; i < 2; i++) {
        PmfPartDesc p;
        p.program = 1;
        p.offset[0] = float(i);
        // Part i names material i, which in turn names texture i, so a mix-up of either index
        // shows in the output.
        p.entries = {{-1, 0, i, 1}, {1, 3, 0, 4}};
        m.parts.push_back(p);
    }
    m.materials = {0, 1};
    m.textures = {{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}};
    return m;
}

PmfEntryDesc pmf_box_entry(const float c[3], const float h[3], int code, const float colour[4]) {
    PmfEntryDesc e;
    e.kind = 1;
    e.code = code;
    for (int axis = 0; axis < 3; axis++) {
        for (int side = -1; side <= 1; side += 2) {
            // The face's two in-plane axes u and v, and its outward normal.
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            float n[3] = {0, 0, 0};
            n[axis] = float(side);
            PmfVertex q[4];
            for (int k = 0; k < 4; k++) {
                // Bit order makes the strip zigzag (-,-), (-,+), (+,-), (+,+), so its two
                // triangles share the diagonal between vertices 1 and 2.
                const float a = (k & 2) ? 1.0f : -1.0f, b = (k & 1) ? 1.0f : -1.0f;
                float* p = q[k].pos;
                p[axis] = c[axis] + float(side) * h[axis];
                p[u] = c[u] + a * h[u];
                p[w] = c[w] + b * h[w];
                for (int j = 0; j < 3; j++) q[k].normal[j] = n[j];
                for (int j = 0; j < 4; j++) q[k].colour[j] = colour[j];
                q[k].st[0] = (a + 1.0f) * 0.5f;
                q[k].st[1] = (b + 1.0f) * 0.5f;
                // Flagging the first two vertices of each face breaks the strip there, which lets
                // six separate faces share one entry.
                q[k].flag = k < 2 ? 0x8000u : 0u;
            }
            strip_winding(q, n);
            for (const auto& v : q) e.vertices.push_back(v);
        }
    }
    e.n = std::uint32_t(e.vertices.size());
    return e;
}


PmfEntryDesc pmf_block_entry(const float corners[8][3], const float uv[4], int code, const float colour[4],
                             unsigned faces) {
    PmfEntryDesc e;
    e.kind = 1;
    e.code = code;
    for (int axis = 0; axis < 3; axis++) {
        for (int side = -1; side <= 1; side += 2) {
            // Bit 2 * axis + 1 is the positive side, so +Y is bit 3; a cleared bit drops the
            // face's four vertices.
            if (((faces >> (2 * axis + (side > 0 ? 1 : 0))) & 1u) == 0) continue;
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            PmfVertex q[4];
            for (int k = 0; k < 4; k++) {
                const int a = (k & 2) ? 1 : 0, b = (k & 1) ? 1 : 0;
                // Builds the corner number from one bit per axis: on +X (axis 0), k = 1 sets b
                // along Z and picks corner 1 | 4 = 5.
                const int corner = (side > 0 ? 1 << axis : 0) | a << u | b << w;
                for (int j = 0; j < 3; j++) q[k].pos[j] = corners[corner][j];
                for (int j = 0; j < 4; j++) q[k].colour[j] = colour[j];
                q[k].st[0] = a ? uv[2] : uv[0];
                q[k].st[1] = b ? uv[3] : uv[1];
                q[k].flag = k < 2 ? 0x8000u : 0u;
            }
            // The face's normal from its diagonals, turned outward.
            const float* p0 = q[0].pos;
            const float* p1 = q[1].pos;
            const float* p2 = q[2].pos;
            const float* p3 = q[3].pos;
            // Diagonals still give a normal when one edge of the face has shrunk to a point, where
            // two adjacent edges might not.
            const float d1[3] = {p3[0] - p0[0], p3[1] - p0[1], p3[2] - p0[2]};
            const float d2[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
            float n[3] = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2], d1[0] * d2[1] - d1[1] * d2[0]};
            float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // A face collapsed to a point or line, such as a top tapered to 0 both ways, would
            // divide by zero; it takes the plain axis direction instead.
            if (len <= 0.0f) {
                n[0] = n[1] = n[2] = 0.0f;
                n[axis] = 1.0f;
                len = 1.0f;
            }
            // A negative length makes the division below flip the normal as well as scale it,
            // which also turns the fallback normal on negative sides.
            if (n[axis] * float(side) < 0.0f) len = -len;
            for (float& x : n) x /= len;
            for (auto& v : q)
                for (int j = 0; j < 3; j++) v.normal[j] = n[j];
            strip_winding(q, n);
            for (const auto& v : q) e.vertices.push_back(v);
        }
    }
    // Needed even with no faces drawn: an empty list makes count_of fall back on n, whose default
    // of 1 would yield a stray vertex.
    e.n = std::uint32_t(e.vertices.size());
    return e;
}

PmfEntryDesc pmf_box_uv_entry(const float c[3], const float h[3], const float uv[4], int code, const float colour[4]) {
    // Full-size top and no shift leave all eight corners where a plain box has them.
    const float top[2] = {1.0f, 1.0f};
    return pmf_taper_entry(c, h, top, 0.0f, uv, code, colour);
}

PmfEntryDesc pmf_taper_entry(const float c[3], const float h[3], const float top[2], float shift, const float uv[4],
                             int code, const float colour[4], unsigned faces) {
    float corners[8][3];
    for (int k = 0; k < 8; k++) {
        // The bits of k must follow the corner numbering pmf_block_entry expects: 1 for X, 2 for
        // Y, 4 for Z.
        const float sx = (k & 1) ? 1.0f : -1.0f, sy = (k & 2) ? 1.0f : -1.0f, sz = (k & 4) ? 1.0f : -1.0f;
        const bool up = sy > 0.0f;
        // Scaling is about the centre and touches upper corners only: h[0] = 2 with top[0] = 0.5
        // gives 1 either side at the top and 2 at the bottom.
        corners[k][0] = c[0] + sx * h[0] * (up ? top[0] : 1.0f);
        corners[k][1] = c[1] + sy * h[1];
        corners[k][2] = c[2] + sz * h[2] * (up ? top[1] : 1.0f) + (up ? shift : 0.0f);
    }
    return pmf_block_entry(corners, uv, code, colour, faces);
}

}  // namespace kxtools
