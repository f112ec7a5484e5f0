// The EX draws: joint covers and the whip through the VU0 lit strip pipeline,
// the tracks and the beam ribbon as GS packets written here directly. Every
// packet goes into the unit slot's EX packet area of the frame being built.
#include <cmath>
#include <cstring>
#include "engine/dma_queue.h"

#include "engine/model_env.h"
#include "engine/ordering_table.h"
#include "engine/parts_trans.h"
#include "engine/unit_ex.h"
#include "platform/gif.h"
#include "platform/gs_core.h"
#include "platform/memory.h"
#include "platform/vif.h"
#include "services/unit_model.h"
#include "weapons/shells/hammer.h"
#include "world/view_work.h"

// Texture coordinates of the ribbon's four vertex kinds and its colour.
const f32 shl14_st[4][3] = {
    {0.3691f, 0.627f, 1.0f}, {0.4121f, 0.627f, 1.0f}, {0.3691f, 0.4355f, 1.0f}, {0.4121f, 0.4355f, 1.0f}};
const s32 shl14_col[4] = {128, 128, 128, 128};

namespace {

constexpr u32 kPrimStrip = 4;
constexpr u32 kPrimAttr = 0x08 | 0x10 | 0x20 | 0x40;   // Gouraud, textured, fog, alpha blending
constexpr u32 kNoKick = 0x8000;
constexpr u32 kAttachPart = 35;
constexpr s32 kRibbonPoints = 52;   // 25 rail pairs and the tip pair, in scratch
constexpr s32 kRibbonDrawn = 50;    // the strip sends the rail pairs only

s32 unit_slot(const PlWork* unit) { return unit->cfg.slot < kExSlots ? unit->cfg.slot : 0; }
PlMdlWork* slot_record(const PlWork* unit) { return &pl_mdl_work[unit_slot(unit)]; }

bool part_bit(u64 mask, u32 part) { return part < 64 && ((mask >> part) & 1) != 0; }

// Texture record n of the unit's model record; null when the slot has none.
const VramW* model_texture(const PlWork* unit, u32 n) {
    const s32 m = pl_ex_model_number(unit);
    if (m < 0 || n >= u32(kPmfUnitPictures)) return nullptr;
    return &PlMdlTbl()[m].model.vram[n];
}

// The common part set-up: the part's matrices, its light matrices from the
// slot's light set with the unit's own directional light, the slot's fog
// word and full colour.
PartsMatrixBlock* part_setup(PlWork* unit, u32 part) {
    PlMdlWork* s = slot_record(unit);
    PartsMatrixBlock* b = &s->parts[part];
    CalcPartsMatrix(b);
    PlSetLightMatrix(unit, s, b);
    LightSet set;
    cpVu0InitLight(&set, &s->light);
    cpSetDlightPlayer(&set, unit, s32(part));
    sceVu0FMATRIX n, c, n2, c2;
    cpVu0SetLightMatrix(n, c, n2, c2, view_block.view_dir, &set);
    cpVu0SetLocalLightMatrix(b->light_normal, b->light_colour, b->light_normal2, b->light_colour2, b->world, n, c, n2,
                             c2);
    b->fog = s->head.fog;
    b->colour_scale = 128.0f;
    return b;
}

// ---- packet writing -------------------------------------------------------------------


// DMA tag, DIRECT, CLAMP_1 and TEX0_1, and the strip's GIF tag for n
// vertices; returns the address of the first vertex.
u32 strip_header(u32 packet, const VramW* texture, s32 n, u64 clamp) {
    const u32 count = u32(n);
    cpDmaAddEndTag(packet, 3 * count + 5, 1, 0);
    ee_st_qw(packet + 16, 0, 0, vif_code(VIF_FLUSHA), vif_code(VIF_DIRECT, 0, 3 * count + 4));
    u8* p = ee_ptr(packet + 32);
    ee_st64(p, gif_tag_lo(2, false, false, 0, GIF_PACKED, 1));
    ee_st64(p + 8, GIFD_AD);
    ee_st64(p + 16, clamp);
    ee_st64(p + 24, GS_CLAMP_1);
    ee_st64(p + 32, texture ? ot_draw_set_tex0(texture, texture->clut_psm >= 0 ? 1 : 0) : 0);
    ee_st64(p + 40, GS_TEX0_1);
    ee_st64(p + 48, gif_tag_lo(count, true, true, kPrimStrip | kPrimAttr, GIF_PACKED, 3));
    ee_st64(p + 56, u64(GIFD_ST) | (u64(GIFD_RGBAQ) << 4) | (u64(GIFD_XYZF2) << 8));
    return packet + 6 * 16;
}

void queue_packet(u32 packet) { cpDmaAddQueue(dma_que_word(kDmaQueChain, packet), 1); }

bool projectable(f32 w) { return w != 0.0f && std::isfinite(w); }

bool inside(const sceVu0FVECTOR c) {
    const f32 w = c[3];
    return c[0] >= -w && c[0] <= w && c[1] >= -w && c[1] <= w && c[2] >= -w && c[2] <= w;
}

// A vertex that draws nothing: zeros and the no-kick bit.
void write_hidden(u32 out) {
    ee_st_qw(out, 0, 0, 0, 0);
    ee_st_qw(out + 16, 0, 0, 0, 0);
    ee_st_qw(out + 32, 0, 0, 0, kNoKick);
}

// XYZF2 of a divided screen position (12.4 fixed point, saturated).
void write_xyzf(u32 addr, const sceVu0FVECTOR s, u32 fog, bool no_kick) {
    ee_st_qw(addr, u32(vu0_ftoi(s[0] * 16.0f)), u32(vu0_ftoi(s[1] * 16.0f)), u32(vu0_ftoi(s[2] * 16.0f)),
           (fog & 0xff0) | (no_kick ? kNoKick : 0));
}

// Where a point lands: clip position, divided screen position and 1/w; false
// when it lies outside the clip volume or cannot be divided by its w.
bool place(const PartsMatrixBlock* b, const f32* p3, sceVu0FVECTOR screen, f32* q) {
    const sceVu0FVECTOR p = {p3[0], p3[1], p3[2], 1.0f};
    sceVu0FVECTOR c, s;
    sceVu0ApplyMatrix(c, b->local_clip, p);
    sceVu0ApplyMatrix(s, b->local_screen, p);
    const bool ok = projectable(s[3]);
    *q = ok ? 1.0f / s[3] : 0.0f;
    sceVu0ScaleVector(screen, s, *q);
    return ok && inside(c);
}

f32 clamp255(f32 v) { return v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v); }

// Lit colour of a track vertex: three lights and the ambient of the block's
// first light pair times the vertex colour, plus the point light.
void track_colour(const PartsMatrixBlock* b, const PlightInfo* light, const ExVertex& v, s32* rgba) {
    const sceVu0FVECTOR n = {v.normal[0], v.normal[1], v.normal[2], 0.0f};
    sceVu0FVECTOR i;
    sceVu0ApplyMatrix(i, b->light_normal, n);
    for (int c = 0; c < 3; c++) i[c] = i[c] < 0.0f ? 0.0f : i[c];
    i[3] = 1.0f;
    sceVu0FVECTOR lc;
    sceVu0ApplyMatrix(lc, b->light_colour, i);
    f32 col[3];
    for (int c = 0; c < 3; c++) col[c] = v.colour[c] * lc[c];
    if (light) {
        const f32 d[3] = {light->offset[0] - v.pos[0], light->offset[1] - v.pos[1], light->offset[2] - v.pos[2]};
        const f32 dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        f32 f = dd > 0.0f ? (d[0] * n[0] + d[1] * n[1] + d[2] * n[2]) / dd * light->radius[0] : 0.0f;
        if (!(f > 0.0f)) f = 0.0f;
        for (int c = 0; c < 3; c++) col[c] += f * light->col[c];
    }
    for (int c = 0; c < 3; c++) rgba[c] = vu0_ftoi(clamp255(col[c]));
    rgba[3] = vu0_ftoi(b->colour_scale);
}

// One list through the lit strip pipeline, when its packet fits its share of
// the slot area.
void draw_list(PlWork* unit, const VtxWorkEntry& e, u32 packet, u32 share_qwords) {
    if (3 * u32(e.count) + 7 > share_qwords) return;
    PartsMatrixBlock* b = part_setup(unit, e.part);
    PlightInfo light;
    cpGetPlightInfo(&light, b->world, unit_slot(unit), e.part);
    cpVu0mc0001(b, model_texture(unit, e.texture), ee_as<Vu0Vertex>(e.copy), &light, packet, e.count, 0);
}

bool list_part_ok(const VtxWorkEntry& e) { return e.part < kPlPartsMax; }

}  // namespace

// ---- the joint covers and the whip ------------------------------------------------------

void Player_transEXjc(PlWork* unit, s32) {
    const s32 slot = unit_slot(unit);
    const VtxWorkSlot& w = Vtx_work[slot];
    // A slot whose model brought no lists has nothing to share out.
    if (w.count <= 0) return;
    const s32 count = w.count < kExListsMax ? w.count : kExListsMax;
    const u32 share = kExPktSlotQwords / u32(count);
    const u32 area = pl_ex_packet_area(slot);
    const u64 visible = unit->part_bits;
    for (s32 i = 0; i < count; i++) {
        const VtxWorkEntry& e = w.entry[i];
        if (!list_part_ok(e) || !part_bit(visible, e.part)) continue;
        draw_list(unit, e, area + u32(i) * share * 16, share);
    }
}

void Player_transEX06(PlWork* unit, s32 ex_no) {
    const s32 slot = unit_slot(unit);
    const VtxWorkSlot& w = Vtx_work[slot];
    const u32 area = pl_ex_packet_area(slot);
    constexpr u32 kShare = 560, kWhipAt = 1120;
    if (ex_no == 0) {
        const u64 visible = unit->part_bits;
        for (s32 i = 0; i < 2 && i < w.count; i++) {
            const VtxWorkEntry& e = w.entry[i];
            if (list_part_ok(e) && part_bit(visible, e.part)) draw_list(unit, e, area + u32(i) * kShare * 16, kShare);
        }
        return;
    }
    // The whip (part 35) is tested against the upper half of the mask only,
    // so it is always drawn.
    if (w.count < 3) return;
    const VtxWorkEntry& e = w.entry[2];
    if (list_part_ok(e) && part_bit(0xFFFFFFFF00000000ull, e.part))
        draw_list(unit, e, area + kWhipAt * 16, kExPktSlotQwords - kWhipAt);
}

// ---- the tracks -------------------------------------------------------------------------

void Pl_transEX11sub(PlWork* unit, const PlightInfo* light, u32 packet, s32 track) {
    if (u32(track) >= 4) return;
    const Ex11Desc& d = ex11_tbl[track];
    if (d.part >= kPlPartsMax || 3 * u32(d.count) + 6 > kExPktSlotQwords / 2) return;
    const PartsMatrixBlock* b = part_setup(unit, d.part);
    const s32 n = d.count;
    u32 out = strip_header(packet, model_texture(unit, d.texture), n, 0);
    const f32 scroll = pl11_st_scr[track];
    const u32 fog = u32(b->fog);
    bool outside[3] = {};
    sceVu0FVECTOR screen[3] = {};
    for (s32 i = 0; i < n; i++, out += 48) {
        const ExVertex& v = d.table[i];
        const s32 k = i % 3, k1 = (i + 2) % 3, k2 = (i + 1) % 3;   // i, i - 1, i - 2
        f32 q;
        outside[k] = !place(b, v.pos, screen[k], &q);
        bool no_kick = v.pos[3] == kVu0NoKick || outside[k] || outside[k1] || outside[k2];
        if (!no_kick) {
            const f32* a = screen[k2];
            const f32* bb = screen[k1];
            const f32* c = screen[k];
            const f32 area = (c[0] - a[0]) * (bb[1] - a[1]) - (c[1] - a[1]) * (bb[0] - a[0]);
            if (area * v.normal[3] < 0.0f) no_kick = true;
        }
        if (q == 0.0f) {
            write_hidden(out);
            continue;
        }
        s32 rgba[4];
        track_colour(b, light, v, rgba);
        ee_st_qw(out, f32_bits((v.st[0] + scroll) * q), f32_bits(v.st[1] * q), f32_bits(v.st[2] * q), 0);
        ee_st_qw(out + 16, u32(rgba[0]), u32(rgba[1]), u32(rgba[2]), u32(rgba[3]));
        write_xyzf(out + 32, screen[k], fog, no_kick);
    }
    queue_packet(packet);
}

namespace {

// The two tracks of a track unit (first: ex11_tbl row of its first track).
void draw_tracks(PlWork* unit, s32 first) {
    const s32 slot = unit_slot(unit);
    pl11_st_scr[first] = CaterWork[0][slot];
    pl11_st_scr[first + 1] = CaterWork[1][slot];
    const u32 area = pl_ex_packet_area(slot);
    const u64 visible = unit->part_bits;
    for (s32 t = 0; t < 2; t++) {
        const u32 part = ex11_tbl[first + t].part;
        if (part >= u32(kPlPartsMax) || !part_bit(visible, part)) continue;
        PlightInfo light;
        cpGetPlightInfo(&light, slot_record(unit)->parts[part].world, slot, s32(part));
        Pl_transEX11sub(unit, &light, area + u32(t) * (kExPktSlotQwords / 2) * 16, first + t);
    }
}

}  // namespace

void Player_transEX11(PlWork* unit, s32) { draw_tracks(unit, 0); }
void Player_transEX29(PlWork* unit, s32) { draw_tracks(unit, 2); }

// ---- the beam ribbon ----------------------------------------------------------------------

// The rails and the tip in the attachment block's frame; the strip is the 25
// rail pairs (the tip pair stays in scratch: drawn after the last rail pair
// it would close the strip back to the root).
void Player_transEX00(PlWork* unit, s32) {
    const s32 slot = unit_slot(unit);
    PlMdlWork* s = slot_record(unit);
    PartsMatrixBlock* b = &s->parts[kAttachPart];
    CalcPartsMatrix(b);
    b->fog = s->head.fog;
    f32 pts[kRibbonPoints][4];
    for (s32 k = 0; k < 25; k++) {
        const f32 r0[4] = {shl14_pos_x0[slot][k], shl14_pos_y0[slot][k], shl14_pos_z0[slot][k], 1.0f};
        const f32 r1[4] = {shl14_pos_x1[slot][k], shl14_pos_y1[slot][k], shl14_pos_z1[slot][k], 1.0f};
        std::memcpy(pts[2 * k], r0, 16);
        std::memcpy(pts[2 * k + 1], r1, 16);
    }
    const f32 t0[4] = {shl14_pf_x0[slot], shl14_pf_y0[slot], shl14_pf_z0[slot], 1.0f};
    const f32 t1[4] = {shl14_pf_x1[slot], shl14_pf_y1[slot], shl14_pf_z1[slot], 1.0f};
    std::memcpy(pts[50], t0, 16);
    std::memcpy(pts[51], t1, 16);

    const u32 packet = pl_ex_packet_area(slot);
    u32 out = strip_header(packet, model_texture(unit, 3), kRibbonDrawn, 5);
    const u32 fog = u32(b->fog);
    bool outside[3] = {};
    for (s32 j = 0; j < kRibbonDrawn; j++, out += 48) {
        const s32 k = j % 3, k1 = (j + 2) % 3, k2 = (j + 1) % 3;
        sceVu0FVECTOR screen;
        f32 q;
        outside[k] = !place(b, pts[j], screen, &q);
        if (outside[k]) {
            write_hidden(out);
            continue;
        }
        const bool no_kick = j < 2 || outside[k1] || outside[k2];
        const f32* st = shl14_st[j % 4];
        ee_st_qw(out, f32_bits(st[0] * q), f32_bits(st[1] * q), f32_bits(st[2] * q), 0);
        ee_st_qw(out + 16, u32(shl14_col[0]), u32(shl14_col[1]), u32(shl14_col[2]), u32(shl14_col[3]));
        write_xyzf(out + 32, screen, fog, no_kick);
    }
    queue_packet(packet);
}
