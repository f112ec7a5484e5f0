#include "engine/model.h"

#include <cstring>

#include "engine/dma_queue.h"
#include "engine/tim2.h"
#include "platform/log.h"
#include "platform/memory.h"

PmfInfo tmp_pmf_info;
VramW* tmp_vram_data_ptr[kPmfVramTableSize];

namespace {

constexpr u32 kHeadBytes = 16;
constexpr u32 kPartHeadBytes = 256;
constexpr u32 kListHeadBytes = 16;
constexpr u32 kMaterialBytes = 80;
constexpr u32 kTextureBytes = 64;
constexpr s32 kFixedAreaEnd = kVramLowBound;   // the scratch area ends where the allocator starts

// GS registers of a textured entry.
constexpr u64 GS_TEX0_1 = 0x06, GS_TEX0_2 = 0x07, GS_CLAMP_1 = 0x08, GS_CLAMP_2 = 0x09;
constexpr u64 GS_MIPTBP1_1 = 0x34, GS_MIPTBP1_2 = 0x35;

u32 rd(u32 addr) { return ee_ld32(ee_ptr(addr)); }

// Data qwords per unit of the GIF loop count, by entry kind; 0 for a kind
// that does not exist.
u32 kind_stride(s32 kind) {
    switch (kind) {
    case -2: return 7;
    case -1: return 5;
    case 0: return 3;
    case 1: return 4;
    default: return 0;
    }
}

// One entry of a chain, read with its bounds checked.
struct Entry {
    u32 addr;       // first qword
    u32 bytes;
    s32 kind;
    u32 material;   // material index (textured entries)
};

// The entry at offset off of the chain at chain, which ends at end (bytes
// from chain). Returns 0 and sets why for an entry that does not fit or whose
// kind is unknown.
s32 read_entry(u32 chain, u32 off, u32 end, Entry* e, const char** why) {
    if (end - off < 4 * 16) {
        *why = "an entry runs past the end of its chain";
        return 0;
    }
    const u32 a = chain + off;
    e->addr = a;
    e->kind = s32(rd(a + 16));
    e->material = rd(a + 24);
    const u32 n = rd(a + 32) & 0x7fff;
    const u32 s = kind_stride(e->kind);
    if (!s) {
        *why = "an entry of unknown kind";
        return 0;
    }
    if (e->kind < 0 && n != 1) {
        *why = "a textured entry with a loop count other than 1";
        return 0;
    }
    const u64 bytes = (4 + u64(n) * s) * 16;
    if (bytes > end - off) {
        *why = "an entry runs past the end of its chain";
        return 0;
    }
    e->bytes = u32(bytes);
    return 1;
}

// Bytes from the chain's start to its last entry's end (the tag's count), or
// 0 when the tag's count does not fit in the chain size.
u32 chain_end(u32 chain, u32 chain_size) {
    if (chain_size < 16) return 0;
    const u32 end = 16 + 16 * (rd(chain) & 0xffff);
    if (end < 32 || end > chain_size) return 0;
    return end;
}

// The chain goes to DMA unchanged as one queue entry: its tag must end the
// transfer (END) and ask for the DMA-end interrupt that sends the next entry.
constexpr u32 kChainTagBits = 0xf0000000u;   // IRQ and id 7 (END)

// Walks every entry of one chain; with material_count nonzero, also checks
// the material index of every textured entry.
s32 check_chain(u32 chain, u32 chain_size, u32 material_count, bool check_materials, const char** why) {
    const u32 end = chain_end(chain, chain_size);
    if (!end) {
        *why = "a chain tag whose count does not fit in the part's chain";
        return 0;
    }
    if ((rd(chain) & kChainTagBits) != kChainTagBits) {
        *why = "a chain tag that is not an END tag with the interrupt bit";
        return 0;
    }
    for (u32 off = 32; off < end;) {
        Entry e;
        if (!read_entry(chain, off, end, &e, why)) return 0;
        if (check_materials && e.kind < 0 && e.material >= material_count) {
            *why = "a textured entry names a material the list does not hold";
            return 0;
        }
        off += e.bytes;
    }
    return 1;
}

// Bytes of main memory or scratchpad from addr to the end of its region.
u32 rest_of_region(u32 addr) {
    if (ee_is_spr(addr)) return EE_SPR_SIZE - (addr & EE_SPR_MASK);
    return EE_RAM_SIZE - (addr & EE_RAM_MASK);
}

s32 refuse(u32 model, const char* why) {
    kx_log("model", "model at 0x%08x refused: %s", model, why);
    return 0;
}

s32 setup_sub(PmfInfo* info, PmfPart* parts, u32 model, u32 texture_pack, s32 max_parts) {
    if (!cpPmfCheck(model, rest_of_region(model), max_parts)) return 0;
    info->model = model;
    info->texture_pack = texture_pack;
    info->part_count = s16(cpPmfGetModelNum(model));
    u32 head = model + kHeadBytes;
    for (s32 i = 0; i < info->part_count; i++) {
        const u8* h = ee_ptr(head);
        PmfPart& p = parts[i];
        std::memcpy(p.local, h, 64);
        std::memcpy(p.vec, h + 64, 16);
        std::memcpy(p.bytes, h + 80, 16);
        p.hidden = s16(ee_ld16(h + 96));
        p.program = s16(ee_ld16(h + 104));
        p.chain = p.hidden == 0 ? head + kPartHeadBytes : 0;
        p.word = ee_ld32(h + 108);
        std::memcpy(p.words_a, h + 112, 64);
        std::memcpy(p.words_b, h + 176, 64);
        head += kPartHeadBytes + ee_ld32(h + 240);
    }
    info->material_count = cpPmfGetMaterialNum(model);
    info->first_material = cpPmfGetMaterialHead(model, 0);
    if (!cpPmfGetTextureUse(model)) return 1;
    info->texture_count = cpPmfGetTextureNum(model);
    info->first_texture = cpPmfGetTextureHead(model, 0);
    for (u32 m = 0; m < info->material_count; m++) {
        u8* mat = ee_ptr(info->first_material + kMaterialBytes * m);
        ee_st32(mat + 20, rd(info->first_texture + kTextureBytes * ee_ld32(mat + 16) + 40));
    }
    return 1;
}

// Places the pack's pictures one after another from the scratch area's first
// block into records (at most max); only level 0, nothing queued.
s32 place_fixed(u32 pack, VramW* records, s32 max, s16* count_out) {
    const s32 count = tim2_pack_count(pack);
    if (count < 0 || count > max) {
        kx_log("model", "texture pack at 0x%08x refused: %d pictures, room for %d", pack, count, max);
        return 0;
    }
    s32 block = kPmfFixedBlock;
    for (s32 i = 0; i < count; i++) {
        block = vram_place_picture(tim2_pack_entry(pack, i), &records[i], i, block);
        if (block < 0) {
            kx_log("model", "texture pack at 0x%08x refused: picture %d is damaged", pack, i);
            return 0;
        }
        if (block > kFixedAreaEnd) {
            kx_log("model", "texture pack at 0x%08x refused: its pictures overrun the fixed VRAM area", pack);
            return 0;
        }
    }
    *count_out = s16(count);
    return 1;
}

// The part records of a record's set past the model's parts: cleared, so that
// a record reused for a model with fewer parts keeps no chain of the model it
// held before (the chain area is reloaded; such a chain would now point into
// the middle of other data). A cleared record has no chain: nothing is drawn.
void clear_parts_past(PmfPart* parts, s32 count, s32 capacity) {
    for (s32 i = count < 0 ? 0 : count; i < capacity; i++) std::memset(&parts[i], 0, sizeof parts[i]);
}

}  // namespace

// ---- readers ------------------------------------------------------------------------

u32 cpPmfGetModelNum(u32 model) { return rd(model + 4); }
u32 cpPmfGetTextureUse(u32 model) { return rd(model + 8); }

u32 cpPmfGetModelHead(u32 model, s32 i) {
    u32 head = model + kHeadBytes;
    for (s32 k = 0; k < i; k++) head += kPartHeadBytes + rd(head + 240);
    return head;
}

u32 cpPmfGetMaterialListHead(u32 model) { return cpPmfGetModelHead(model, s32(cpPmfGetModelNum(model))); }
u32 cpPmfGetMaterialNum(u32 model) { return rd(cpPmfGetMaterialListHead(model) + 4); }
u32 cpPmfGetMaterialHead(u32 model, s32 i) {
    return cpPmfGetMaterialListHead(model) + kListHeadBytes + kMaterialBytes * u32(i);
}
u32 cpPmfGetTextureListHead(u32 model) { return cpPmfGetMaterialHead(model, s32(cpPmfGetMaterialNum(model))); }
u32 cpPmfGetTextureNum(u32 model) { return rd(cpPmfGetTextureListHead(model) + 4); }
u32 cpPmfGetTextureHead(u32 model, s32 i) {
    return cpPmfGetTextureListHead(model) + kListHeadBytes + kTextureBytes * u32(i);
}

// ---- checking ---------------------------------------------------------------------------

s32 cpPmfCheck(u32 model, u32 size, s32 max_parts) {
    if (size > rest_of_region(model)) size = rest_of_region(model);
    if (size < kHeadBytes) return refuse(model, "shorter than its head");
    const u32 count = rd(model + 4);
    if (count < 1 || count > u32(max_parts)) return refuse(model, "a part count out of range");
    // Parts: headers and chains inside the container, chains well formed.
    u32 off = kHeadBytes;
    const char* why = nullptr;
    for (u32 i = 0; i < count; i++) {
        if (size - off < kPartHeadBytes) return refuse(model, "a part header runs past the end");
        const u32 head = model + off;
        const u32 chain_size = rd(head + 240);
        if (chain_size > size - off - kPartHeadBytes) return refuse(model, "a part's chain runs past the end");
        if (ee_ld16(ee_ptr(head + 96)) == 0 && !check_chain(head + kPartHeadBytes, chain_size, 0, false, &why))
            return refuse(model, why);
        off += kPartHeadBytes + chain_size;
    }
    // Material and texture lists.
    if (size - off < kListHeadBytes) return refuse(model, "no material list");
    const u32 materials = rd(model + off + 4);
    if (u64(materials) * kMaterialBytes > size - off - kListHeadBytes)
        return refuse(model, "the material list runs past the end");
    if (!rd(model + 8)) return 1;
    const u32 first_material = model + off + kListHeadBytes;
    off += kListHeadBytes + materials * kMaterialBytes;
    if (size - off < kListHeadBytes) return refuse(model, "no texture list");
    const u32 textures = rd(model + off + 4);
    if (u64(textures) * kTextureBytes > size - off - kListHeadBytes)
        return refuse(model, "the texture list runs past the end");
    for (u32 m = 0; m < materials; m++)
        if (rd(first_material + kMaterialBytes * m + 16) >= textures)
            return refuse(model, "a material names a texture the list does not hold");
    // Textured entries must name materials of the list.
    u32 head = model + kHeadBytes;
    for (u32 i = 0; i < count; i++) {
        const u32 chain_size = rd(head + 240);
        if (ee_ld16(ee_ptr(head + 96)) == 0 && !check_chain(head + kPartHeadBytes, chain_size, materials, true, &why))
            return refuse(model, why);
        head += kPartHeadBytes + chain_size;
    }
    return 1;
}

// ---- set-ups --------------------------------------------------------------------------

s32 cpPmfInitializeSUB(PmfInfo* info, PmfPart* parts, u32 model, u32 texture_pack) {
    return setup_sub(info, parts, model, texture_pack, kPmfMaxParts);
}

s32 cpPmfInitialize(VramW** vram_table, s32, PmfInfo* info, PmfPart* parts, u32 model, u32 texture_pack,
                    s32 mode) {
    const bool own_table = vram_table == nullptr;
    if (own_table) vram_table = tmp_vram_data_ptr;
    if (!info) info = &tmp_pmf_info;
    if (!setup_sub(info, parts, model, texture_pack, kPmfMaxParts)) return 0;
    if (!cpPmfGetTextureUse(model)) {
        info->picture_count = 0;
        info->levels = 0;
        return 1;
    }
    if (own_table && tim2_pack_count(texture_pack) > kPmfVramTableSize) {
        kx_log("model", "texture pack at 0x%08x refused: more pictures than the VRAM table holds", texture_pack);
        return 0;
    }
    Tim2PackInfo pi{};
    const s32 ok = mode == 1 ? cpTim2PackLoad2(texture_pack, vram_table, &pi)
                             : cpTim2PackLoad(texture_pack, vram_table, &pi);
    if (!ok) return 0;
    info->picture_count = s16(pi.count);
    info->levels = u32(pi.levels);
    for (s32 i = 0; i < info->part_count; i++) cpPmfPartsRetouch(cpPmfGetModelHead(model, i), info, vram_table);
    return 1;
}

s32 cpPmfInitializeEX(PmfUnitModel* record, u32 model, u32 texture_pack) {
    if (!setup_sub(&record->info_a, record->parts_a, model, texture_pack, kPmfUnitParts)) return 0;
    clear_parts_past(record->parts_a, record->info_a.part_count, kPmfUnitParts);
    clear_parts_past(record->parts_b, 0, kPmfUnitParts);   // one model: the second set is unused
    VramW* table[kPmfUnitPictures];
    for (s32 i = 0; i < kPmfUnitPictures; i++) table[i] = &record->vram[i];
    if (!place_fixed(texture_pack, record->vram, kPmfUnitPictures, &record->info_a.picture_count)) return 0;
    for (s32 i = 0; i < record->info_a.part_count; i++)
        cpPmfPartsRetouch(cpPmfGetModelHead(model, i), &record->info_a, table);
    return 1;
}

s32 cpPmfInitializeEX2(PmfUnitModel* record, u32 model_a, u32 model_b, u32 texture_pack) {
    if (!setup_sub(&record->info_a, record->parts_a, model_a, texture_pack, kPmfUnitParts)) return 0;
    if (!setup_sub(&record->info_b, record->parts_b, model_b, texture_pack, kPmfUnitParts)) return 0;
    if (record->info_a.part_count != record->info_b.part_count) {
        kx_log("model", "models at 0x%08x and 0x%08x refused: part counts differ", model_a, model_b);
        return 0;
    }
    clear_parts_past(record->parts_a, record->info_a.part_count, kPmfUnitParts);
    clear_parts_past(record->parts_b, record->info_b.part_count, kPmfUnitParts);
    VramW* table[kPmfUnitPictures];
    for (s32 i = 0; i < kPmfUnitPictures; i++) table[i] = &record->vram[i];
    if (!place_fixed(texture_pack, record->vram, kPmfUnitPictures, &record->info_a.picture_count)) return 0;
    record->info_b.picture_count = record->info_a.picture_count;
    for (s32 i = 0; i < record->info_a.part_count; i++) {
        cpPmfPartsRetouch(cpPmfGetModelHead(model_a, i), &record->info_a, table);
        cpPmfPartsRetouch(cpPmfGetModelHead(model_b, i), &record->info_b, table);
    }
    return 1;
}

s32 cpPmfInitialize_Em(PmfEnemyModel* record, u32 model, u32 texture_pack) {
    if (!setup_sub(&record->info, record->parts, model, texture_pack, kPmfEnemyParts)) return 0;
    clear_parts_past(record->parts, record->info.part_count, kPmfEnemyParts);
    VramW* table[kPmfEnemyPictures];
    for (s32 i = 0; i < kPmfEnemyPictures; i++) table[i] = &record->vram[i];
    if (!place_fixed(texture_pack, record->vram, kPmfEnemyPictures, &record->info.picture_count)) return 0;
    for (s32 i = 0; i < record->info.part_count; i++)
        cpPmfPartsRetouch(cpPmfGetModelHead(model, i), &record->info, table);
    return 1;
}

// ---- texture registers --------------------------------------------------------------------

u64 pmf_clamp_value(const VramW* r, u32 repeat, u32 u_limit, u32 v_limit, u32 u_fix, u32 v_fix) {
    u64 wm, minu, maxu, minv, maxv;
    if (repeat) {
        wm = 3;
        minu = u_limit - u_fix;
        maxu = u_fix;
        minv = v_limit - v_fix;
        maxv = v_fix;
    } else {
        // The last texel is width - 1: one more would let filtering bleed in
        // the texel past the picture's edge.
        wm = 2;
        minu = 0;
        maxu = u64(r->width > 0 ? r->width - 1 : 0);
        minv = 0;
        maxv = u64(r->height > 0 ? r->height - 1 : 0);
    }
    return wm | wm << 2 | (minu & 0x3ff) << 4 | (maxu & 0x3ff) << 14 | (minv & 0x3ff) << 24 | (maxv & 0x3ff) << 34;
}

u64 pmf_tex0_value(const VramW* r) {
    u64 v = u64(u16(r->tbp) & 0x3fff) | u64(r->tbw & 0x3f) << 14 | u64(r->psm & 0x3f) << 20 |
            u64(cpGetTexWidth(r->width) & 0xf) << 26 | u64(cpGetTexWidth(r->height) & 0xf) << 30 | u64(1) << 34;
    // A picture without a CLUT carries no CLUT fields (and asks for no load).
    if (r->clut_psm >= 0) {
        const s32 cbp = r->own_clut ? r->cbp : cpVramGetCramBlock2(r);
        v |= u64(cbp & 0x3fff) << 37 | u64(r->clut_psm & 0xf) << 51 | u64(1) << 61;
    }
    return v;
}

u64 pmf_miptbp1_value(const VramW* r1, const VramW* r2, const VramW* r3) {
    return u64(u16(r1->tbp) & 0x3fff) | u64(r1->tbw & 0x3f) << 14 | u64(u16(r2->tbp) & 0x3fff) << 20 |
           u64(r2->tbw & 0x3f) << 34 | u64(u16(r3->tbp) & 0x3fff) << 40 | u64(r3->tbw & 0x3f) << 54;
}

void cpPmfPartsRetouch(u32 part_header, const PmfInfo* info, VramW* const* vram_table) {
    if (rd(part_header + 96) != 0) return;
    const u32 chain = part_header + kPartHeadBytes;
    const u32 end = chain_end(chain, rd(part_header + 240));
    if (!end) {
        kx_log("model", "part at 0x%08x not patched: its chain tag does not fit", part_header);
        return;
    }
    const u32 levels = info->levels ? info->levels : 1;
    const u64 records = u64(u16(info->picture_count)) * levels;
    for (u32 off = 32; off < end;) {
        Entry e;
        const char* why = nullptr;
        if (!read_entry(chain, off, end, &e, &why)) {
            kx_log("model", "part at 0x%08x not fully patched: %s", part_header, why);
            return;
        }
        off += e.bytes;
        if (e.kind >= 0) continue;
        if (e.material >= info->material_count) continue;
        const u32 mat = info->first_material + kMaterialBytes * e.material;
        const u32 tex_index = rd(mat + 16);
        if (tex_index >= info->texture_count) continue;
        const u32 tex = info->first_texture + kTextureBytes * tex_index;
        const u32 p = rd(mat + 20);
        const VramW* r[4] = {};
        const u32 want = e.kind == -2 ? 4 : 1;
        const u64 first = e.kind == -2 ? u64(p) * levels : p;
        if (first + want > records) continue;
        bool missing = false;
        for (u32 l = 0; l < want; l++) {
            r[l] = vram_table[first + l];
            if (!r[l]) missing = true;
        }
        if (missing) continue;
        const u64 clamp1 = pmf_clamp_value(r[0], rd(tex + 44), rd(tex + 48), rd(tex + 52), rd(tex + 56), rd(tex + 60));
        const u64 clamp2 = pmf_clamp_value(r[0], 0, 0, 0, 0, 0);
        const u64 tex0 = pmf_tex0_value(r[0]);
        u8* d = ee_ptr(e.addr + 48);   // data qword 0
        auto put = [&](int q, u64 value, u64 reg) {
            ee_st64(d + 16 * q, value);
            ee_st64(d + 16 * q + 8, reg);
        };
        put(1, clamp1, GS_CLAMP_1);
        put(2, tex0, GS_TEX0_1);
        if (e.kind == -1) {
            put(3, clamp2, GS_CLAMP_2);
            put(4, tex0, GS_TEX0_2);
        } else {
            const u64 mip = pmf_miptbp1_value(r[1], r[2], r[3]);
            put(3, mip, GS_MIPTBP1_1);
            put(4, clamp2, GS_CLAMP_2);
            put(5, tex0, GS_TEX0_2);
            put(6, mip, GS_MIPTBP1_2);
        }
    }
}

// ---- matrix packet ------------------------------------------------------------------------

void cpMdlPacketAddMatrix(u32 destination, const f32* m0, const f32* m1, const f32* m2, const f32* r0,
                          const f32* m3, const f32* r1, const f32* m4, const f32* r2, const f32* v,
                          const u32* w) {
    constexpr u32 kScratch = EE_SPR_BASE + 0x1100;
    constexpr u32 kBytes = 34 * 16;
    u8* s = ee_ptr(kScratch);
    // The interrupt at its end lets the DMA-end handler send the next entry.
    cpDmaAddEndTag(kScratch, 33, 1, 0);
    ee_st64(s + 8, 0);                       // two VIF NOPs
    ee_st32(s + 16, 0);                      // NOP
    ee_st32(s + 20, 0x11000000u);            // FLUSH
    ee_st32(s + 24, 0x01000404u);            // STCYCL cl 4, wl 4
    ee_st32(s + 28, 0x6c000000u | 32u << 16);   // UNPACK V4-32, 32 qwords to 0
    u8* data = s + 32;
    auto rows = [&](u32 at, const f32* m, u32 n) { std::memcpy(data + 16 * at, m, 16 * n); };
    rows(0, m0, 4);
    rows(4, m1, 4);
    rows(8, m2, 4);
    rows(12, r0, 3);
    rows(15, m3, 4);
    rows(19, r1, 3);
    rows(22, m4, 4);
    rows(26, r2, 3);
    rows(29, v, 1);
    ee_st32(data + 16 * 31, w[0]);
    ee_st32(data + 16 * 31 + 12, w[3]);
    u8* d = ee_ptr(destination);
    for (u32 o = 0; o < kBytes; o += 32) std::memcpy(d + o, s + o, 32);
}
