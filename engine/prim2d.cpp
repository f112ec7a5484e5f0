/*
 * Builds 2D drawing records in one linear buffer and links them into the ordering table by layer
 * and depth. The caller fills a DrawParamRec; a builder reserves room, writes header and vertices,
 * and links the record last. Records are addressed by 32-bit values that ee_ptr turns into
 * pointers, with 0 meaning no room. DrawSystemWork holds the buffer position and the one-time fog
 * and alpha-scale requests. Prim_reset must run before the first record and gives up all earlier
 * ones.
 */
#include "engine/prim2d.h"

#include "platform/memory.h"

DrawParamRec DrawParam;
DrawSystemWorkRec DrawSystemWork;

// Texture and palette block for each upload slot, in the order tbp, cbp. Slots 0 to 7 have equal
// rows, so a texture loaded into one of them replaces that of another.
const s16 rttx_block_tbl[20][2] = {
    {8960, 9472}, {8960, 9472}, {8960, 9472}, {8960, 9472}, {8960, 9472}, {8960, 9472}, {8960, 9472},
    {8960, 9472}, {8960, 9216}, {9248, 9504}, {9248, 9504}, {9248, 9504}, {8960, 9088}, {9120, 9248},
    {9280, 9408}, {9440, 9568}, {8960, 9088}, {9120, 9248}, {9280, 9408}, {9440, 9568},
};

// ---- buffer ------------------------------------------------------------------------

void Prim_reset() {
    DrawSystemWork.next = EE_PRIM_BUFF;
    DrawSystemWork.left = kPrimBuffSize;
    // Requests that no record has used are dropped, so they cannot reach a record built after the
    // reset.
    DrawSystemWork.alpha_scale_pending = 0;
    DrawSystemWork.fog_pending = 0;
}

// A request that does not fit takes nothing, so a smaller one may still succeed; draw_strip relies
// on this.
u32 Get_primbuff(s32 n) {
    if (n < 0 || DrawSystemWork.left < u32(n)) return 0;
    const u32 a = DrawSystemWork.next;
    DrawSystemWork.next += u32(n);
    DrawSystemWork.left -= u32(n);
    return a;
}

// Returns the room left after the attempt. On failure that is the untouched room, from which
// draw_strip works out a shorter strip.
s32 Get_primbuff0(u32* out, s32 n) {
    *out = Get_primbuff(n);
    return s32(DrawSystemWork.left);
}

u32 Get_primbuff_a16(s32 n) {
    // The outer mask turns 16 into 0 for an aligned position; a position ending in 4 skips 12
    // bytes.
    const u32 skip = (16 - (DrawSystemWork.next & 15)) & 15;
    // Padding and size are tested together, so a failed request does not spend the padding.
    if (n < 0 || DrawSystemWork.left < skip + u32(n)) return 0;
    DrawSystemWork.next += skip;
    DrawSystemWork.left -= skip;
    return Get_primbuff(n);
}

// ---- record helpers -------------------------------------------------------------------

namespace {

void st8(u32 a, u8 v) { *ee_ptr(a) = v; }
void st16(u32 a, u32 v) { ee_st16(ee_ptr(a), u16(v)); }
void st32(u32 a, u32 v) { ee_st32(ee_ptr(a), v); }
u32 ld32(u32 a) { return ee_ld32(ee_ptr(a)); }

u32 tex_word(const VramW* t) { return t ? ee_addr(t) : 0; }

// Needs the word at +4 already written, since it edits that word: one more in the top byte, the
// alpha flag, and the low four bits of the mode in bits 8 to 11. Mode 0 leaves the record without
// alpha.
void apply_alpha(u32 rec, const DrawParamRec* p) {
    if (!p->alpha_mode) return;
    u32 c = ld32(rec + 4);
    c += 1u << 24;
    c |= kPrimAlpha;
    c = (c & ~0xf00u) | (u32(p->alpha_mode & 15) << 8);
    st32(rec + 4, c);
}

// Works like apply_alpha but with the setting in bits 12 to 15, so a record can carry both, adding
// 2 to the top byte.
void apply_pending_fog(u32 rec) {
    if (!DrawSystemWork.fog_pending) return;
    u32 c = ld32(rec + 4);
    c += 1u << 24;
    c |= kPrimFog;
    c = (c & ~0xf000u) | (u32(DrawSystemWork.fog_set & 15) << 12);
    st32(rec + 4, c);
    // Used up by one record. The tile and sprite builders do not call this, so a request waits
    // past them for the next strip or line.
    DrawSystemWork.fog_pending = 0;
}

// Vertices are four words apart, of which the builders read the first three.
const s32* vtx(const DrawParamRec* p, s32 i) { return static_cast<const s32*>(p->vertices) + 4 * i; }

void set_poly(u32 rec, s32 n, u32 kind, u32 flags, bool textured) {
    st32(rec, kLinkPrim2D);
    st32(rec + 4, prim_kind_bits(kind) | flags);
    st8(rec + 0xc, u8(n));
    // The textured form rounds a half up: 3 vertices give 9 and 4 give 10, against 6 and 7
    // untextured. The result is stored in one byte, which holds textured counts up to 167 and
    // untextured ones up to 252.
    st8(rec + 0xd, u8(textured ? (3 * n + 9) / 2 : n + 3));
}

// What sets one strip layout apart from another. Sizes are in bytes, and `least_room` is the
// header plus three vertices, the least that makes a triangle: 16 + 3 * 16 = 64 or 20 + 3 * 20 =
// 80.
struct StripKind {
    void (*header)(u32, s32);
    s32 vertex_size;
    s32 header_size;
    s32 least_room;
    bool textured;
};

s32 draw_strip(DrawParamRec* p, const StripKind& k) {
    s32 n = p->count;
    u32 rec;
    s32 left = Get_primbuff0(&rec, k.header_size + n * k.vertex_size);
    if (!rec) {
        if (left < k.least_room) return 0;
        // Shortens the strip to what fits. An untextured strip of 10 needs 176 bytes; with 100
        // left it becomes (100 - 16) / 16 = 5 vertices in 96 bytes.
        n = (left - k.header_size) / k.vertex_size;
        Get_primbuff0(&rec, k.header_size + n * k.vertex_size);
        if (!rec) return 0;
    }
    const u32 verts = rec + u32(k.header_size);
    // The textured header has the texture address at +8 and so keeps its vertex address at +0x10;
    // the untextured one has the vertex address at +8.
    if (k.textured) {
        st32(rec + 8, tex_word(p->texture));
        st32(rec + 0x10, verts);
    } else {
        st32(rec + 8, verts);
    }
    // Takes the possibly shortened n, and must come before the alpha and fog steps because it
    // overwrites the word at +4.
    k.header(rec, n);
    apply_alpha(rec, p);
    apply_pending_fog(rec);
    const s32* off = p->offset;
    for (s32 i = 0; i < n; i++) {
        const u32 v = verts + u32(i * k.vertex_size);
        const s32* s = vtx(p, i);
        // x and y are cut to 16 bits, z keeps 32. The offset is optional and is added before the
        // cut.
        st16(v, u32(s[0] + (off ? off[0] : 0)));
        st16(v + 2, u32(s[1] + (off ? off[1] : 0)));
        st32(v + 4, u32(s[2] + (off ? off[2] : 0)));
        st32(v + 8, DrawSystemWork.fog_value);
        st32(v + 12, p->colours[i]);
        if (k.textured) st32(v + 16, p->uvs[i]);
    }
    if (DrawSystemWork.alpha_scale_pending) {
        const s32 f = s32(p->alpha_factor);
        for (s32 i = 0; i < n; i++) {
            // Byte 15 is the top byte of the colour word at +12, its alpha.
            const u32 a = verts + u32(i * k.vertex_size) + 15;
            st8(a, u8((s32(*ee_ptr(a)) * (f * 256)) >> 8));
        }
        // One strip uses up the request; the tile, sprite and line builders leave it pending.
        DrawSystemWork.alpha_scale_pending = 0;
    }
    AddPrim0(s32(p->layer), p->depth, ee_ptr(rec));
    return 0;
}

}  // namespace

void SetPolyFS(u32 record, s32 n) { set_poly(record, n, 16, 0, false); }
void SetPolyGS(u32 record, s32 n) { set_poly(record, n, 18, kPrimGouraud, false); }
void SetPolyFTS(u32 record, s32 n) { set_poly(record, n, 17, kPrimTextured | kPrimUv, true); }
void SetPolyFTF(u32 record, s32 n) { set_poly(record, n, 21, kPrimTextured | kPrimUv, true); }
void SetPolyGTS(u32 record, s32 n) { set_poly(record, n, 19, kPrimGouraud | kPrimTextured | kPrimUv, true); }

// ---- builders --------------------------------------------------------------------

s32 DrawTile2D(DrawParamRec* p) {
    const u32 rec = Get_primbuff(24);
    if (!rec) return 0;
    st32(rec, kLinkPrim2D);
    st32(rec + 4, prim_kind_bits(9));
    apply_alpha(rec, p);
    const s32* v = vtx(p, 0);
    const s32* off = p->offset;
    st32(rec + 8, p->colours[0]);
    st16(rec + 0xc, u32(v[0] + (off ? off[0] : 0)));
    st16(rec + 0xe, u32(v[1] + (off ? off[1] : 0)));
    st32(rec + 0x10, u32(v[2] + (off ? off[2] : 0)));
    st32(rec + 0x14, *p->tile_size);
    AddPrim0(s32(p->layer), p->depth, ee_ptr(rec));
    return 1;
}

s32 DrawSprite2D2(DrawParamRec* p) {
    const u32 rec = Get_primbuff(40);
    if (!rec) return 0;
    st32(rec, kLinkPrim2D);
    st32(rec + 4, prim_kind_bits(24) | kPrimTextured | kPrimUv);
    apply_alpha(rec, p);
    const s32* off = p->offset;
    st32(rec + 8, tex_word(p->texture));
    st32(rec + 0xc, p->colours[0]);
    for (s32 c = 0; c < 2; c++) {
        const s32* v = vtx(p, c);
        // The two corners take 12 bytes each, at +0x10 and +0x1c, which fills the 40-byte record.
        // Both share the single colour at +0xc.
        const u32 at = rec + 0x10 + u32(c) * 12;
        st16(at, u32(v[0] + (off ? off[0] : 0)));
        st16(at + 2, u32(v[1] + (off ? off[1] : 0)));
        st32(at + 4, u32(v[2] + (off ? off[2] : 0)));
        st32(at + 8, p->uvs[c]);
    }
    AddPrim0(s32(p->layer), p->depth, ee_ptr(rec));
    return 1;
}

// The strip and fan builders return 0 whether or not anything was drawn, unlike the tile and
// sprite.
s32 DrawStripF2D(DrawParamRec* p) { return draw_strip(p, {SetPolyFS, 16, 16, 64, false}); }
s32 DrawStripG2D(DrawParamRec* p) { return draw_strip(p, {SetPolyGS, 16, 16, 64, false}); }
s32 DrawStripFT2D(DrawParamRec* p) { return draw_strip(p, {SetPolyFTS, 20, 20, 80, true}); }
s32 DrawStripGT2D(DrawParamRec* p) { return draw_strip(p, {SetPolyGTS, 20, 20, 80, true}); }
s32 DrawFanFT2D(DrawParamRec* p) { return draw_strip(p, {SetPolyFTF, 20, 20, 80, true}); }

s32 DrawLineG2D(DrawParamRec* p) {
    s32 put = 0;
    for (s32 i = 0; i < p->count; i++) {
        const u32 rec = Get_primbuff(36);
        if (!rec) return put;
        st32(rec, kLinkPrim2D);
        st32(rec + 4, prim_kind_bits(11) | kPrimGouraud);
        apply_alpha(rec, p);
        apply_pending_fog(rec);
        for (s32 e = 0; e < 2; e++) {
            const s32* v = vtx(p, 2 * i + e);
            const u32 at = rec + 8 + u32(e) * 12;
            st32(at, p->colours[2 * i + e]);
            st16(at + 4, u32(v[0]));
            st16(at + 6, u32(v[1]));
            st32(at + 8, u32(v[2]));
        }
        // The two end points occupy +8 to +0x1f, so their fog bytes follow at +0x20 and +0x21.
        st8(rec + 0x20, DrawSystemWork.fog_value);
        st8(rec + 0x21, DrawSystemWork.fog_value);
        AddPrim0(s32(p->layer), p->depth, ee_ptr(rec));
        put++;
    }
    return put;
}

// ---- ordering-table entries ----------------------------------------------------------

static u32 rt_load_tex_record(VramW* texture, s32 slot) {
    // Keeps the index inside the table's 20 rows; a slot outside them leaves the texture
    // untouched.
    if (slot < 0 || slot >= 20) return 0;
    texture->tbp = rttx_block_tbl[slot][0];
    texture->cbp = rttx_block_tbl[slot][1];
    texture->own_clut = 1;
    const u32 rec = Get_primbuff(16);
    if (!rec) return 0;
    st32(rec, kLinkTexUpload);
    st32(rec + 4, 0);
    // The record holds the texture's address, not a copy, so the texture must remain in place
    // until the record has been processed.
    st32(rec + 8, ee_addr(texture));
    st32(rec + 12, 0);
    return rec;
}

void Set_rt_load_tex(VramW* texture, s32 slot) {
    if (const u32 rec = rt_load_tex_record(texture, slot)) AddPrimCo(15, ee_ptr(rec));
}

void Set_rt_load_tex0(VramW* texture, s32 slot, s32 layer) {
    if (const u32 rec = rt_load_tex_record(texture, slot)) AddPrim0(layer, 15, ee_ptr(rec));
}

void Ot_gs_method(u32 list, s32 count, s32 layer, s32 depth) {
    const u32 rec = Get_primbuff(16);
    if (!rec) return;
    st32(rec, kLinkGsListWord);
    st32(rec + 4, 0);
    // The list is referenced too and must outlive this call.
    st32(rec + 8, list);
    st32(rec + 12, u32(count));
    AddPrim0(layer, depth, ee_ptr(rec));
}

void Change_micro_code(u32 part, s32 id) {
    // Part record: the VU1 program id (s16) at +0x62, the chain (header + 256) at +0x64.
    st8(part + 0x62, u8(id));
    const u32 chain = ld32(part + 0x64);
    // Steps back from the chain to its header, where only bit 15 of the id is kept: an id of
    // 0x8005 stores 5 in the part and 0x8000 here. A part without a chain skips this.
    if (chain) st16(chain - 256 + 0x62, (id & 0x8000) ? 0x8000u : 0u);
}
