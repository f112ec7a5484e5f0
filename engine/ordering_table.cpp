/*
 * Sorts draw records by depth into linked buckets, one set per layer, and turns a layer into a
 * single GS packet. Otwork_setup fixes the layer sizes and bucket addresses once; Otwork_init then
 * empties the chains and picks the packet buffers for the frame. Records are linked in with
 * AddPrim0 or AddPrimCo, and Ot_draw follows the chain from a bucket to the terminator, converting
 * records to GIF data and queueing the result for DMA. Records are linked in place, not copied, so
 * they must stay intact until their layer has been drawn. The top four bits of a link hold the
 * kind of the record it sits in, the rest the next address.
 */
#include "engine/tim2.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"

#include <cmath>
#include <cstring>

#include "engine/dma_queue.h"
#include "engine/gs_method.h"
#include "engine/system_work.h"
#include "platform/gif.h"
#include "platform/gs_core.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vif.h"
#include "platform/vu0.h"
#include "battle/stage_work.h"
#include "world/view_work.h"

OtLayer Ot_work[kOtLayers];

// A, B, C, D selectors and the FIX constant of each blend type.
const u64 alpha_type_tbl[16] = {
    0x44, 0x44, 0x48, 0x42, 0x62 | (0x80ull << 32), 0x68 | (0x80ull << 32), 0x44, 0x44,
    0x69 | (0x80ull << 32), 0xa9 | (0x40ull << 32), 0x64 | (0x40ull << 32), 0x44, 0x44,
    0x64 | (0x20ull << 32), 0x64 | (0x40ull << 32), 0x64 | (0x60ull << 32),
};

// Packet qwords of a 2D record by kind, GIF tag included: kind 1 sends ten registers, two to a
// qword, so five and the tag make 6. Kinds 16 to 23 hold 0 because their size depends on the
// vertex count and is read from the record. A change in emit_2d's register lists must be matched
// here, as Ot_draw checks space with it.
const u8 prim_body_size_tbl[25] = {4, 6, 5, 7, 1, 1, 1, 1, 5, 3, 3, 4, 4, 5, 4, 6, 0, 0, 0, 0, 0, 0, 0, 0, 5};

// Two halves chosen by the low bit of parity, with the layers lying one after another inside a
// half.
u32 Ot_Packet_Buff_tbl(u32 parity, s32 layer) {
    u32 at = EE_OT_PACKETS + (parity & 1) * kOtPacketQwords * 16;
    for (s32 i = 0; i < layer && i < kOtLayers; i++) at += kOtCapacity[i] * 16;
    return at;
}

void Otwork_setup() {
    u32 buckets = EE_OT_BUCKETS;
    for (s32 i = 0; i < kOtLayers; i++) {
        Ot_work[i].buckets = kOtBuckets[i];
        Ot_work[i].capacity = kOtCapacity[i];
        Ot_work[i].bucket_adr = buckets;
        // The extra word holds the terminator behind the last bucket.
        buckets += (kOtBuckets[i] + 1) * 4;
    }
}

// Run after Otwork_setup and before the frame's first AddPrim0: rewriting the bucket links drops
// whatever was linked earlier.
void Otwork_init() {
    for (s32 i = 0; i < kOtLayers; i++) {
        OtLayer& l = Ot_work[i];
        l.packet_adr = Ot_Packet_Buff_tbl(Ps2_w->draw_index, i) | EE_UNCACHED;
        for (u32 b = 0; b < l.buckets; b++) {
            u32 at = l.bucket_adr + b * 4;
            // An empty bucket links to the next one, so a walk passes through it. The mask clears
            // the top four bits, where records keep their kind.
            ee_st32(ee_ptr(at), (at + 4) & 0x0fffffffu);
        }
        ee_st32(ee_ptr(l.bucket_adr + l.buckets * 4), kOtTerminator);
    }
    Prim_reset();
    // The list record names its list by console address: the fixed list is
    // kept in console memory for it.
    std::memcpy(ee_ptr(EE_GS_FIXED_LISTS), gs_depthtest_on_tbl, sizeof gs_depthtest_on_tbl);
    Ot_gs_method(EE_GS_FIXED_LISTS, 1, Ot_Cockpit, 15);
}

namespace {

// Puts the record first in its bucket, so a bucket draws in reverse order of adding: after A and
// then B the chain runs bucket, B, A, next bucket. The record's kind must already be in its top
// four bits, as they are kept. Its link is written before the bucket points to it.
void link_at_head(const OtLayer& l, u32 depth, void* record) {
    u32 bucket = l.bucket_adr + depth * 4;
    u8* b = ee_ptr(bucket);
    u8* r = static_cast<u8*>(record);
    u32 addr = ee_addr(record);
    u32 head = ee_ld32(b);
    ee_st32(r, (ee_ld32(r) & 0xf0000000u) | (head & 0x0fffffffu));
    ee_st32(b, (head & 0xf0000000u) | (addr & 0x0fffffffu));
}

}  // namespace

void AddPrim0(s32 layer, u32 depth, void* record) {
    // The layer number wraps instead of being refused. A layer that has not been set up has no
    // buckets and drops the record.
    const OtLayer& l = Ot_work[u32(layer) % kOtLayers];
    if (!l.buckets) return;
    if (depth > l.buckets - 1) depth = l.buckets - 1;
    link_at_head(l, depth, record);
}

void AddPrimCo(u32 depth, void* record) {
    // Clamped as AddPrim0 does: a depth past the last bucket would link the
    // record through whatever follows the cockpit layer's bucket array.
    AddPrim0(Ot_Cockpit, depth, record);
}

void Set_back_color(s32 r, s32 g, s32 b, s32 a) {
    // Components are cut to a byte, and the upper word is a Q of 1.0: 16, 32, 48, 128 gives a low
    // word of 0x80302010. Both clear packets get it, so the two draw buffers clear alike.
    u64 v = u64(u32(r) & 0xff) | (u64(u32(g) & 0xff) << 8) | (u64(u32(b) & 0xff) << 16) |
            (u64(u32(a) & 0xff) << 24) | (u64(0x3f800000u) << 32);
    Ps2_w->dbuff.clear0.rgbaq.data = v;
    Ps2_w->dbuff.clear1.rgbaq.data = v;
}

// ---- texture registers ----------------------------------------------------------

namespace {

// Fields of a VRAM texture record.
constexpr u32 kTexPsm = 0x04, kTexBase = 0x06, kTexTbw = 0x08, kTexWidth = 0x0a, kTexHeight = 0x0c,
              kTexOwnClut = 0x14, kTexClutPsm = 0x18, kTexClutBase = 0x1a;

// Signed on purpose: a negative CLUT format marks a picture without a CLUT.
s16 tex16(const VramW* t, u32 off) { return s16(ee_ld16(reinterpret_cast<const u8*>(t) + off)); }

const VramW* tex_at(u32 addr) { return addr ? ee_as<const VramW>(addr) : nullptr; }

u64 clamp_value(const VramW* t) {
    // The limits are the last texel, so a 256 by 128 picture gives 255 and 127. The lower limits
    // stay 0.
    u64 w = u64(u32(tex16(t, kTexWidth) - 1) & 0x3ff), h = u64(u32(tex16(t, kTexHeight) - 1) & 0x3ff);
    return 2 | (2 << 2) | (w << 14) | (h << 34);   // REGION_CLAMP over the picture
}

// The CLUT argument of ot_draw_set_tex0 for a textured record: 0 none.
s32 clut_of(const VramW* t) {
    // A negative format means no CLUT and an own-CLUT field of 1 means one is there; otherwise
    // cpVramGetCramData decides.
    if (tex16(t, kTexClutPsm) < 0) return 0;
    if (tex16(t, kTexOwnClut) == 1) return 1;
    return cpVramGetCramData(const_cast<VramW*>(t)) ? 1 : 0;
}

}  // namespace

// Packs the GS TEX0 value. Bit 34 takes alpha from the texture as well as colour. A null record
// gives 0.
u64 ot_draw_set_tex0(const VramW* t, s32 clut) {
    if (!t) return 0;
    u64 v = u64(u32(tex16(t, kTexBase)) & 0x3fff) | (u64(u32(tex16(t, kTexTbw)) & 0x3f) << 14) |
            (u64(u32(tex16(t, kTexPsm)) & 0x3f) << 20) | (u64(u32(cpGetTexWidth(tex16(t, kTexWidth))) & 15) << 26) |
            (u64(u32(cpGetTexWidth(tex16(t, kTexHeight))) & 15) << 30) | (1ull << 34);
    if (clut) {
        // A record with its own CLUT names the block itself; otherwise the block is looked up in
        // CLUT memory. Bit 61 makes the GS reload its CLUT buffer when TEX0 is written.
        s32 cbp = tex16(t, kTexOwnClut) ? tex16(t, kTexClutBase) : cpVramGetCramBlock2(const_cast<VramW*>(t));
        v |= (u64(u32(cbp) & 0x3fff) << 37) | (u64(u32(tex16(t, kTexClutPsm)) & 15) << 51) | (1ull << 61);
    }
    return v;
}

// ---- the renderer -------------------------------------------------------------------

namespace {

constexpr u64 kQOne = u64(0x3f800000u) << 32;
constexpr u32 kPrimTriangle = 3, kPrimLine = 1, kPrimLineStrip = 2, kPrimTriStrip = 4, kPrimTriFan = 5,
              kPrimSprite = 6;

// The packet being written: console address of the buffer and qwords so far.
struct Writer {
    u32 base;
    u32 pos;
    void put(u64 lo, u64 hi) {
        u8* p = ee_ptr(base + pos * 16);
        ee_st64(p, lo);
        ee_st64(p + 8, hi);
        pos++;
    }
    void put_words(u32 a, u32 b, u32 c, u32 d) { put(u64(a) | (u64(b) << 32), u64(c) | (u64(d) << 32)); }
};

// One REGLIST loop of up to 16 registers.
struct RegList {
    u32 n = 0;
    u32 desc[16];
    u64 val[16];
    void add(u32 d, u64 v) {
        desc[n] = d;
        val[n] = v;
        n++;
    }
    void emit(Writer& w, bool eop) {
        u64 regs = 0;
        for (u32 i = 0; i < n; i++) regs |= u64(desc[i]) << (4 * i);
        w.put(gif_tag_lo(1, eop, false, 0, GIF_REGLIST, n), regs);
        // REGLIST data is packed two registers to a qword, so an odd count is padded with a zero
        // half.
        for (u32 i = 0; i < n; i += 2) w.put(val[i], i + 1 < n ? val[i + 1] : 0);
    }
};

// Starts at -1 in each Ot_draw call, so the first blended record sends its alpha type. The last
// fog set lives in Ps2_w and carries over between calls.
struct DrawState {
    s32 alpha_last;   // alpha type last sent in this call, -1 none
};

constexpr u32 kPrimAttrFst = 1u << 8;

// Moves the record's flags to their places in the GS PRIM register; the primitive type in the low
// three bits is added by the caller.
u32 prim_attr(u32 f) {
    u32 a = 0;
    if (f & kPrimGouraud) a |= 1u << 3;
    if (f & kPrimTextured) a |= 1u << 4;
    if (f & kPrimFog) a |= 1u << 5;
    if (f & kPrimAlpha) a |= 1u << 6;
    if (f & kPrimAntialias) a |= 1u << 7;
    if (f & kPrimUv) a |= kPrimAttrFst;
    if (f & kPrimContext2) a |= 1u << 9;
    return a;
}

u64 rgbaq(u32 c) { return u64(c) | kQOne; }
// Screen pixels to GS 12.4 coordinates, centred on 2048: x 320 becomes 2048 * 16 = 32768, and so
// does y 112 below.
u16 gs_x(s16 x) { return u16((s32(x) + 1728) * 16); }
u16 gs_y(s16 y) { return u16((s32(y) + 1936) * 16); }
u64 xyz(s16 x, s16 y, u32 z) { return u64(gs_x(x)) | (u64(gs_y(y)) << 16) | (u64(z) << 32); }
// Z is cut to 24 bits here because the fog value takes the top byte.
u64 xyzf(s16 x, s16 y, u32 z, u8 f) {
    return u64(gs_x(x)) | (u64(gs_y(y)) << 16) | (u64(z & 0xffffff) << 32) | (u64(f) << 56);
}
u64 uv(u32 word, u32 bu = 0, u32 bv = 0) {
    // Texels to 10.4 fixed point, U from the low half of the word and V from the high half. bu and
    // bv are sixteenths of a texel: u 10 with bu 8 gives 168, or 10.5 texels.
    u32 u = u32(s32(s16(word & 0xffff)) * 16 + s32(bu)) & 0x3fff;
    u32 v = u32(s32(s16(word >> 16)) * 16 + s32(bv)) & 0x3fff;
    return u64(u) | (u64(v) << 16);
}

// Fog colour and alpha changes before a record; returns nothing, writes the
// header only when something changed since it was last sent.
void emit_state(Writer& w, DrawState& st, u32 f, bool fog_allowed = true) {
    bool fog = fog_allowed && (f & kPrimFog);
    u32 set = (f >> 12) & 15;
    // Just fog sets 0 and 1 exist; a higher number in the record changes nothing.
    bool fog_change = fog && set < 2 && Ps2_w->fog_last != set;
    u32 type = (f >> 8) & 15;
    bool alpha_change = (f & kPrimAlpha) && st.alpha_last != s32(type);
    if (!fog_change && !alpha_change) return;
    // The loop count is the number of changes, so the tag covers exactly the one or two register
    // writes that follow.
    w.put(gif_tag_lo(u32(fog_change) + u32(alpha_change), false, false, 0, GIF_PACKED, 1), GIFD_AD);
    if (fog_change) {
        w.put(Fog_ctrl[set].fogcol_ad[0], Fog_ctrl[set].fogcol_ad[1]);
        Ps2_w->fog_last = u8(set);
    }
    if (alpha_change) {
        w.put(alpha_type_tbl[type], (f & kPrimContext2) ? GS_ALPHA_2 : GS_ALPHA_1);
        st.alpha_last = s32(type);
    }
}

// Reads fields of a record or vertex by byte offset. A position is x and y as 16-bit values
// followed by a 32-bit z.
struct Rec {
    const u8* p;
    s16 s(u32 off) const { return s16(ee_ld16(p + off)); }
    u32 w(u32 off) const { return ee_ld32(p + off); }
    u8 b(u32 off) const { return p[off]; }
    u64 pos(u32 off) const { return xyz(s(off), s(off + 2), w(off + 4)); }
    u64 posf(u32 off, u8 fog) const { return xyzf(s(off), s(off + 2), w(off + 4), fog); }
};

// Gathers the registers of one 2D record and sends them as a single loop that ends the GIF packet.
// Kinds 16 to 23 send a short list first and then loop over a separate vertex array.
void emit_2d(Writer& w, u32 kind, u32 f, Rec r) {
    bool ctx2 = f & kPrimContext2;
    u32 tex_d = ctx2 ? GIFD_TEX0_2 : GIFD_TEX0_1, clamp_d = ctx2 ? GIFD_CLAMP_2 : GIFD_CLAMP_1;
    u32 attr = prim_attr(f);
    RegList l;
    // A missing texture still adds both registers, as zeros, so the record keeps the size given in
    // the table.
    auto texture = [&](u32 off) {
        const VramW* t = tex_at(r.w(off));
        l.add(tex_d, ot_draw_set_tex0(t, t ? clut_of(t) : 0));
        l.add(clamp_d, t ? clamp_value(t) : 0);
    };
    switch (kind) {
        case 0: case 12:
            l.add(GIFD_PRIM, (kind == 0 ? kPrimTriangle : kPrimLineStrip) | attr);
            l.add(GIFD_RGBAQ, rgbaq(r.w(0x08)));
            l.add(GIFD_XYZ2, r.pos(0x0c));
            l.add(GIFD_XYZ2, r.pos(0x14));
            l.add(GIFD_XYZF2, r.posf(0x1c, r.b(0x24)));
            // Brings the register count from five to six, filling three qwords. The other records
            // that end with a PRIM of 0 have an odd count without it too.
            l.add(GIFD_PRIM, 0);
            break;
        case 1:
            l.add(GIFD_PRIM, kPrimTriangle | attr);
            texture(0x08);
            l.add(GIFD_RGBAQ, rgbaq(r.w(0x0c)));
            l.add(GIFD_UV, uv(r.w(0x18)));
            l.add(GIFD_XYZ2, r.pos(0x10));
            l.add(GIFD_UV, uv(r.w(0x24)));
            l.add(GIFD_XYZ2, r.pos(0x1c));
            l.add(GIFD_UV, uv(r.w(0x30)));
            l.add(GIFD_XYZF2, r.posf(0x28, r.b(0x34)));
            break;
        case 2: case 13:
            l.add(GIFD_PRIM, (kind == 2 ? kPrimTriangle : kPrimLineStrip) | attr);
            // Colour and position repeat every 12 bytes, while the three fog bytes sit together at
            // the end: vertex 2 has its colour at 0x20, its position at 0x24 and its fog at 0x2e.
            for (u32 i = 0; i < 3; i++) {
                l.add(GIFD_RGBAQ, rgbaq(r.w(0x08 + 12 * i)));
                l.add(GIFD_XYZF2, r.posf(0x0c + 12 * i, r.b(0x2c + i)));
            }
            l.add(GIFD_PRIM, 0);
            break;
        case 3:
            l.add(GIFD_PRIM, kPrimTriangle | attr);
            texture(0x08);
            // Here a vertex takes 16 bytes as colour, position, UV: vertex 1 starts at 0x1c with
            // its UV at 0x28.
            for (u32 i = 0; i < 3; i++) {
                l.add(GIFD_RGBAQ, rgbaq(r.w(0x0c + 16 * i)));
                l.add(GIFD_UV, uv(r.w(0x18 + 16 * i)));
                l.add(GIFD_XYZF2, r.posf(0x10 + 16 * i, r.b(0x3c + i)));
            }
            break;
        case 8: {
            l.add(GIFD_PRIM, kPrimSprite | attr);
            texture(0x08);
            l.add(GIFD_RGBAQ, rgbaq(r.w(0x0c)));
            s16 x = r.s(0x10), y = r.s(0x12), wd = r.s(0x1c), ht = r.s(0x1e);
            u32 z = r.w(0x14);
            u32 u0 = r.w(0x18);
            // The size is added to the texture corner as well as to the screen corner, so the
            // picture is drawn at its own scale. Both sums are cut to 16 bits before packing, or a
            // carry or sign from U would spill into V.
            u32 u1 = u32(u16(s16(u0 & 0xffff) + wd)) | (u32(u16(s16(u0 >> 16) + ht)) << 16);
            // Samples half a texel in and a quarter down. A 64-wide sprite at x 100 and u 0 runs
            // from 100 to 164 on screen and from 0.5 to 64.5 in the picture.
            l.add(GIFD_UV, uv(u0, 8, 4));
            l.add(GIFD_XYZF2, xyzf(x, y, z, 32));
            l.add(GIFD_UV, uv(u1, 8, 4));
            l.add(GIFD_XYZF2, xyzf(s16(x + wd), s16(y + ht), z, 32));
            break;
        }
        case 9: {
            l.add(GIFD_PRIM, kPrimSprite | attr);
            l.add(GIFD_RGBAQ, rgbaq(r.w(0x08)));
            s16 x = r.s(0x0c), y = r.s(0x0e);
            u32 z = r.w(0x10);
            l.add(GIFD_XYZ2, xyz(x, y, z));
            l.add(GIFD_XYZ2, xyz(s16(x + r.s(0x14)), s16(y + r.s(0x16)), z));
            break;
        }
        case 10:
            l.add(GIFD_PRIM, kPrimLine | attr);
            l.add(GIFD_RGBAQ, rgbaq(r.w(0x08)));
            l.add(GIFD_XYZ2, r.pos(0x0c));
            l.add(GIFD_XYZF2, r.posf(0x14, r.b(0x1c)));
            break;
        case 11:
            l.add(GIFD_PRIM, kPrimLine | attr);
            l.add(GIFD_RGBAQ, rgbaq(r.w(0x08)));
            l.add(GIFD_XYZF2, r.posf(0x0c, r.b(0x20)));
            l.add(GIFD_RGBAQ, rgbaq(r.w(0x14)));
            l.add(GIFD_XYZF2, r.posf(0x18, r.b(0x21)));
            l.add(GIFD_PRIM, 0);
            break;
        case 14:
            l.add(GIFD_PRIM, kPrimLineStrip | attr);
            l.add(GIFD_RGBAQ, rgbaq(r.w(0x08)));
            l.add(GIFD_XYZ2, r.pos(0x0c));
            l.add(GIFD_XYZ2, r.pos(0x14));
            l.add(GIFD_XYZ2, r.pos(0x1c));
            l.add(GIFD_XYZF2, r.posf(0x24, r.b(0x2c)));
            break;
        case 15:
            l.add(GIFD_PRIM, kPrimLineStrip | attr);
            for (u32 i = 0; i < 4; i++) {
                l.add(GIFD_RGBAQ, rgbaq(r.w(0x08 + 12 * i)));
                l.add(GIFD_XYZF2, r.posf(0x0c + 12 * i, r.b(0x38 + i)));
            }
            l.add(GIFD_PRIM, 0);
            break;
        case 16: case 18: case 20: case 22: {
            u32 type = kind >= 20 ? kPrimTriFan : kPrimTriStrip;
            l.add(GIFD_PRIM, type | attr);
            // PRIM goes in a packet part of its own without the end mark; the vertex loop that
            // follows carries it.
            l.emit(w, false);
            u32 n = r.b(0x0c);
            const u8* v = ee_ptr_checked(r.w(0x08), n * 16);
            // An unreadable vertex array becomes an empty loop, whose tag is still written so that
            // the GIF packet ends.
            if (!v) n = 0;
            u64 regs = u64(GIFD_RGBAQ) | (u64(GIFD_XYZF2) << 4);
            w.put(gif_tag_lo(n, true, false, 0, GIF_REGLIST, 2), regs);
            for (u32 i = 0; i < n; i++, v += 16) {
                Rec vr{v};
                // Two registers make exactly one qword per vertex, so no padding is needed.
                w.put(rgbaq(vr.w(12)), vr.posf(0, vr.b(8)));
            }
            return;
        }
        case 17: case 19: case 21: case 23: {
            u32 type = kind >= 20 ? kPrimTriFan : kPrimTriStrip;
            l.add(GIFD_PRIM, type | attr);
            texture(0x08);
            l.emit(w, false);
            u32 n = r.b(0x0c);
            const u8* v = ee_ptr_checked(r.w(0x10), n * 20);
            if (!v) n = 0;
            u64 regs = u64(GIFD_UV) | (u64(GIFD_RGBAQ) << 4) | (u64(GIFD_XYZF2) << 8);
            w.put(gif_tag_lo(n, true, false, 0, GIF_REGLIST, 3), regs);
            // Three registers per vertex make one and a half qwords, so values are paired across
            // vertices: three vertices give nine values, four full qwords and one left over.
            u64 pending = 0;
            bool half = false;
            auto add = [&](u64 value) {
                if (half) {
                    w.put(pending, value);
                } else {
                    pending = value;
                }
                half = !half;
            };
            for (u32 i = 0; i < n; i++, v += 20) {
                Rec vr{v};
                add(uv(vr.w(16)));
                add(rgbaq(vr.w(12)));
                add(vr.posf(0, vr.b(8)));
            }
            // Fills the last qword when the vertex count is odd.
            if (half) w.put(pending, 0);
            return;
        }
        // Both corners and both UV pairs come from the record, so unlike kind 8 this sprite can be
        // stretched.
        case 24: {
            l.add(GIFD_PRIM, kPrimSprite | attr);
            texture(0x08);
            l.add(GIFD_RGBAQ, rgbaq(r.w(0x0c)));
            l.add(GIFD_UV, uv(r.w(0x18), 8, 4));
            l.add(GIFD_XYZF2, xyzf(r.s(0x10), r.s(0x12), r.w(0x14), 32));
            l.add(GIFD_UV, uv(r.w(0x24), 8, 4));
            l.add(GIFD_XYZF2, xyzf(r.s(0x1c), r.s(0x1e), r.w(0x20), 32));
            break;
        }
        default:
            return;
    }
    l.emit(w, true);
}

// ---- 3D polygon strips ------------------------------------------------------------

u32 sat(f32 v, u32 hi) {
    s32 i = vu0_ftoi(v);
    if (i < 0) return 0;
    return u32(i) > hi ? hi : u32(i);
}

// Transforms a point as a row vector with w taken as 1.
void apply(f32 out[4], const sceVu0FMATRIX m, f32 x, f32 y, f32 z) {
    for (int c = 0; c < 4; c++) out[c] = x * m[0][c] + y * m[1][c] + z * m[2][c] + m[3][c];
}

// Must agree with what emit_strip writes, fog and alpha changes aside. A textured strip has a tag
// with two register writes, the vertex tag and three qwords per vertex: 10 vertices take 34.
// Untextured it is the tag and two per vertex, so 21.
u32 strip_body_qwords(u32 sub, bool textured, u32 n) {
    if (sub == 0) return textured ? 3 + 1 + 3 * n : 1 + 2 * n;
    return textured ? 3 + 1 + 3 * n : 1 + 2 * n;
}

void emit_strip(Writer& w, DrawState& st, u32 f, Rec r) {
    u32 sub = (f >> 18) & 63;
    bool textured = f & kPrimTextured;
    u32 n = ee_ld16(r.p + 0x0c);
    sceVu0FMATRIX rec, m, clip;
    std::memcpy(rec, r.p + 0x10, sizeof rec);
    f32 factor[4];
    std::memcpy(factor, r.p + 0x50, sizeof factor);
    // Record factors count 128 as full strength. A vertex colour of 200 with a factor of 192 gives
    // 300, which colour_words holds to 255.
    for (f32& c : factor) c /= 128.0f;
    // The vertex size depends on the sub-kind and, for sub-kind 0, on texturing. An unreadable
    // array leaves n at 0, and the tags still go out to close the packet.
    const u8* v = ee_ptr_checked(r.w(0x60), n * (sub == 0 ? (textured ? 48 : 32) : 64));
    if (!v) n = 0;
    auto colour_words = [&](const u8* c, u32 out[4]) {
        for (int i = 0; i < 4; i++) {
            f32 value;
            std::memcpy(&value, c + 4 * i, 4);
            out[i] = sat(value * factor[i], 255);
        }
    };
    const VramW* t = textured ? tex_at(r.w(0x08)) : nullptr;
    if (sub == 0) {
        emit_state(w, st, f, false);
        u32 view = r.b(0x64);
        // Cockpit models are placed in the view space of the screen (the eye
        // at the origin), not in the world: only the view-to-screen part.
        sceVu0MulMatrix(m, view_block.view[view < 3 ? view : 0].view_screen, rec);
        bool fan = r.b(0x65) != 0;
        if (textured) {
            w.put(gif_tag_lo(2, false, false, 0, GIF_PACKED, 1), GIFD_AD);
            w.put(0, GS_CLAMP_1);
            w.put(ot_draw_set_tex0(t, t ? clut_of(t) : 0), GS_TEX0_1);
            // The drawing mode comes from the tag's own PRIM value: 0x5c is a Gouraud, textured,
            // blended strip and 0x5d the same as a fan. The record's attribute flags do not reach
            // it. ST has to come before RGBAQ, as the GIF takes Q from ST and writes it along with
            // the colour.
            w.put(gif_tag_lo(n, true, true, fan ? 0x5d : 0x5c, GIF_PACKED, 3),
                  u64(GIFD_ST) | (u64(GIFD_RGBAQ) << 4) | (u64(GIFD_XYZ2) << 8));
        } else {
            w.put(gif_tag_lo(n, true, true, fan ? 0x45 : 0x4c, GIF_PACKED, 2), u64(GIFD_RGBAQ) | (u64(GIFD_XYZ2) << 4));
        }
        u32 size = textured ? 48 : 32;
        for (u32 i = 0; i < n; i++, v += size) {
            f32 p[4], s[4];
            std::memcpy(p, v, 16);
            apply(s, m, p[0], p[1], p[2]);
            f32 iw = 1.0f / s[3];
            // The fourth float of a vertex is a flag, not a w: from 32768 up, the vertex is sent
            // without closing a triangle.
            bool nokick = p[3] >= 32768.0f;
            u32 c[4];
            colour_words(v + 16, c);
            if (textured) {
                f32 stq[3];
                std::memcpy(stq, v + 32, 12);
                // S, T and Q are all divided by w, which lets the GS correct the texture for
                // perspective.
                f32 a = stq[0] * iw, b = stq[1] * iw, q = stq[2] * iw;
                u32 wa, wb, wq;
                std::memcpy(&wa, &a, 4);
                std::memcpy(&wb, &b, 4);
                std::memcpy(&wq, &q, 4);
                w.put_words(wa, wb, wq, 0);
            }
            w.put_words(c[0], c[1], c[2], c[3]);
            w.put_words(sat(s[0] * iw * 16.0f, 0xffff), sat(s[1] * iw * 16.0f, 0xffff), sat(s[2] * iw, 0xffffffffu),
                        nokick ? 0x8000u : 0);
        }
        return;
    }
    // Sub-kind 1: clipped and back-face culled against the current view.
    emit_state(w, st, f);
    sceVu0MulMatrix(m, crr_view->world_screen, rec);
    sceVu0MulMatrix(clip, crr_view->world_clip, rec);
    if (textured) {
        w.put(gif_tag_lo(2, false, false, 0, GIF_PACKED, 1), GIFD_AD);
        // Clamps both texture directions.
        w.put(5, GS_CLAMP_1);
        w.put(ot_draw_set_tex0(t, t ? clut_of(t) : 0), GS_TEX0_1);
        // The strip carries S, T and Q: the record's UV flag must not turn
        // on FST, or the GS would read the UV register left by an earlier
        // primitive instead.
        w.put(gif_tag_lo(n, true, true, kPrimTriStrip | (prim_attr(f) & ~kPrimAttrFst), GIF_PACKED, 3),
              u64(GIFD_ST) | (u64(GIFD_RGBAQ) << 4) | (u64(GIFD_XYZF2) << 8));
    } else {
        w.put(gif_tag_lo(n, true, true, kPrimTriStrip | prim_attr(f), GIF_PACKED, 2),
              u64(GIFD_RGBAQ) | (u64(GIFD_XYZF2) << 4));
    }
    // In a packed XYZF2 qword the fog sits at bit 4 of the last word and the no-draw flag at bit
    // 15.
    u32 fog = u32(r.b(0x0f)) << 4;
    bool out1 = false, out2 = false;   // the previous and second previous vertex were outside
    f32 sx[2] = {0, 0}, sy[2] = {0, 0};   // screen x, y of the previous [0] and second previous [1]
    for (u32 i = 0; i < n; i++, v += 64) {
        f32 p[4], sign;
        std::memcpy(p, v, 16);
        std::memcpy(&sign, v + 0x1c, 4);
        f32 c4[4], s[4];
        apply(c4, clip, p[0], p[1], p[2]);
        // A vertex behind the eye has a negative w, which fails this test for any x, y and z.
        bool outside = std::fabs(c4[0]) > c4[3] || std::fabs(c4[1]) > c4[3] || std::fabs(c4[2]) > c4[3];
        apply(s, m, p[0], p[1], p[2]);
        // An outside vertex may have a w of zero or below, so it is not divided by; its position
        // is not drawn from anyway.
        f32 iw = outside ? 1.0f : 1.0f / s[3];
        f32 x = s[0] * iw, y = s[1] * iw;
        // A strip triangle uses the last three vertices, so one outside vertex suppresses three
        // triangles. Triangles are dropped whole, not cut at the screen edge.
        bool nokick = outside || out1 || out2;
        if (!nokick && i >= 2 && sign != 0.0f) {
            // The sign of the cross product tells which way the triangle faces. From (0,0), (10,0)
            // to (0,10) it is 100, so the triangle is drawn with a sign of 1 and dropped with -1.
            // A sign of 0 turns the test off.
            f32 ax = sx[0] - sx[1], ay = sy[0] - sy[1], bx = x - sx[1], by = y - sy[1];
            if ((ax * by - ay * bx) * sign < 0.0f) nokick = true;
        }
        u32 c[4];
        colour_words(v + 0x20, c);
        if (textured) {
            f32 stq[3];
            std::memcpy(stq, v + 0x30, 12);
            f32 a = stq[0] * iw, b = stq[1] * iw, q = stq[2] * iw;
            u32 wa, wb, wq;
            std::memcpy(&wa, &a, 4);
            std::memcpy(&wb, &b, 4);
            std::memcpy(&wq, &q, 4);
            w.put_words(wa, wb, wq, 0);
        }
        w.put_words(c[0], c[1], c[2], c[3]);
        // A clipped vertex keeps its place in the loop (the GIF counts it)
        // but never closes a triangle.
        if (outside)
            w.put_words(0, 0, 0, fog | 0x8000u);
        else
            w.put_words(sat(x * 16.0f, 0xffff), sat(y * 16.0f, 0xffff), sat(s[2] * iw, 0xffffff) << 4,
                        fog | (nokick ? 0x8000u : 0));
        // The history moves on for outside vertices too, or the next two triangles would be judged
        // against the wrong corners.
        out2 = out1;
        out1 = outside;
        sx[1] = sx[0];
        sy[1] = sy[0];
        sx[0] = x;
        sy[0] = y;
    }
}

}  // namespace

// Draws the layer from bucket first to the last one; a first past the end draws nothing. Texture
// loads met on the way are carried out during the walk, before the layer's own packet is queued at
// the end.
void Ot_draw(s32 layer, s32 first) {
    const OtLayer& l = Ot_work[u32(layer) % kOtLayers];
    if (!l.buckets || u32(first) >= l.buckets) return;
    // Qword 0 is kept for the DMA tag and qword 1 for the VIF codes, both filled in after the
    // walk.
    Writer w{l.packet_adr, 2};
    DrawState st{-1};
    u32 at = l.bucket_adr + u32(first) * 4;
    for (u32 steps = 0;; steps++) {
        // Links that form a loop would otherwise be followed forever.
        if (steps > (1u << 22))
            kx_fatal("ordering-table layer %d: the links from bucket %d do not reach the terminator", layer, first);
        u32 link = ee_ld32(ee_ptr(at));
        u32 kind = link >> 28;
        if (kind == kLinkEnd) break;
        Rec r{ee_ptr(at)};
        if (kind == kLink2D) {
            u32 f = r.w(4);
            u32 pk = (f >> 18) & 63;
            u32 extra = f >> 24;
            // Kinds 16 to 23 state their own size in the record, so whoever builds one must count
            // the tags and vertices: four textured vertices need 3 + 1 + 6 = 10.
            u32 size = pk < 25 ? (pk >= 16 && pk <= 23 ? r.b(0x0d) : prim_body_size_tbl[pk]) : 0;
            // Room for the fog and alpha changes the record announces, with one qword for their
            // tag.
            if (extra) size += 1 + extra;
            // Ends the walk, so the records behind this one are lost for the frame, but what has
            // been written so far is still sent.
            if (w.pos + size > l.capacity) break;
            if (pk < 4 || (pk >= 8 && pk <= 24)) {
                emit_state(w, st, f);
                emit_2d(w, pk, f, r);
            }
        } else if (kind == kLinkStrip3D) {
            u32 f = r.w(4);
            u32 extra = f >> 24;
            u32 size = strip_body_qwords((f >> 18) & 63, f & kPrimTextured, ee_ld16(r.p + 0x0c));
            if (extra) size += 1 + extra;
            // Refused when it does not fit, as every other record is.
            if (w.pos + size > l.capacity) break;
            emit_strip(w, st, f, r);
        } else if (kind == kLinkTexture) {
            cpTim2PackLoadEX(ee_as<VramW>(r.w(8)));
        } else if (kind == kLinkGsList) {
            u32 n = r.w(12);
            // A list that does not fit is passed over and the walk goes on. The sum is made in 64
            // bits so that a huge count cannot wrap below the capacity.
            if (u64(w.pos) + n + 1 <= l.capacity) {
                const u8* list = ee_ptr_checked(r.w(8), n * 16);
                if (list) {
                    w.put(gif_tag_lo(n, true, false, 0, GIF_PACKED, 1), GIFD_AD);
                    std::memcpy(ee_ptr(w.base + w.pos * 16), list, std::size_t(n) * 16);
                    w.pos += n;
                }
            }
        }
        // Taken from the link read at the top, whatever was done with the record.
        at = link & 0x0fffffffu;
    }
    // Nothing was written past the two reserved qwords, so no transfer is queued.
    if (w.pos <= 2) return;
    // The DMA count leaves out the tag itself, the VIF count below also the qword of VIF codes:
    // ten qwords of GIF data make pos 12, so 11 here and 10 there.
    cpDmaAddEndTag(w.base, w.pos - 1, 1, 0);
    u8* vif = ee_ptr(w.base + 16);
    ee_st32(vif, vif_code(VIF_NOP));
    ee_st32(vif + 4, vif_code(VIF_NOP));
    ee_st32(vif + 8, vif_code(VIF_FLUSHA));
    // DIRECTHL sits in the last word of its qword so that the GIF data begins right behind it on a
    // qword boundary. The FLUSHA before it waits for running VU1 programs and GIF transfers to
    // finish.
    ee_st32(vif + 12, vif_code(VIF_DIRECTHL, 0, w.pos - 2));
    cpDmaAddQueue(w.base, 1);
}
