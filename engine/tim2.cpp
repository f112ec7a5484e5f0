/*
 * Turns TIM2 and CLT2 files in console memory into VRAM records with their uploads queued. A load
 * parses the headers into a Tim2Info, then takes one record per mip level, finds each a place and
 * queues its pixels. The records of the latest picture are also listed in the shared tex_state,
 * from which the pack loader copies them into the caller's table before the next picture
 * overwrites it. The reload functions at the end skip parsing and placing: they queue records that
 * already exist, followed by a texture flush.
 */
#include "engine/gs_method.h"
#include "engine/tim2.h"

#include <cstring>

#include "engine/system_work.h"
#include "platform/gs_core.h"
#include "platform/log.h"
#include "platform/memory.h"

Tim2PackInfo tmp_etc;

// Rounds n up to a multiple of 16 when alignment is 0, otherwise of 128. For the 16-byte file
// header this puts the picture header at file + 16 or file + 128.
s32 cpTim2AlignRegulation(s32 alignment, s32 n) {
    const s32 a = alignment == 0 ? 16 : 128;
    return (n + a - 1) / a * a;
}

s16 cpTim2GetFormat(s32 type) {
    switch (type) {
        case 1: return PSMCT16;
        case 2: return PSMCT24;
        case 3: return PSMCT32;
        case 4: return PSMT4;
        case 5: return PSMT8;
        default: return PSMCT32;
    }
}

// Buffer width counts units of 64 pixels, rounded up: 64 gives 1, 65 gives 2.
s16 cpTim2GetDbw(u16 width) { return s16((u32(width) + 63) / 64); }

// Resets both addresses because a refusal can come after they were filled in, as the CLUT checks
// do.
static s32 tim2_refuse(Tim2Info* info, u32 file, const char* why) {
    info->image = info->clut = 0xffffffffu;
    kx_log("tim2", "picture at 0x%08x refused: %s", file, why);
    return 0;
}

s32 cpTim2GetInfo(u32 file, Tim2Info* info) {
    info->image = 0xffffffffu;
    info->clut = 0xffffffffu;
    const u8* head = ee_ptr_checked(file, 16);
    if (!head) return tim2_refuse(info, file, "header outside memory");
    const u32 pic = file + u32(cpTim2AlignRegulation(head[5], 16));
    const bool is_tim2 = std::memcmp(head, "TIM2", 4) == 0;
    const bool is_clt2 = std::memcmp(head, "CLT2", 4) == 0;
    // A wrong magic returns 0 without a log line, unlike the refusals; both addresses are still
    // 0xffffffff here.
    if (!is_tim2 && !is_clt2) return 0;
    std::memset(info->level_tbp, 0, sizeof(info->level_tbp));
    std::memset(info->level_size, 0, sizeof(info->level_size));
    const u8* p = ee_ptr_checked(pic, 48);
    if (!p) return tim2_refuse(info, file, "picture header outside memory");
    const u32 clut_size = ee_ld32(p + 4), image_size = ee_ld32(p + 8);
    const u16 header_size = ee_ld16(p + 12), colours = ee_ld16(p + 14);
    const u8 levels = p[17];
    u32 offset = 48;
    if (levels > kTim2MaxLevels) return tim2_refuse(info, file, "more than four mip levels");
    if (is_tim2 && levels >= 2) {
        const u8* m = ee_ptr_checked(pic + 48, 32);
        if (!m) return tim2_refuse(info, file, "mip-map header outside memory");
        const u64 miptbp = ee_ld64(m);
        // The three base pointers are 14-bit fields starting at bits 0, 20 and 40.
        info->level_tbp[0] = s32(miptbp & 0x3fff);
        info->level_tbp[1] = s32((miptbp >> 20) & 0x3fff);
        info->level_tbp[2] = s32((miptbp >> 40) & 0x3fff);
        for (int l = 0; l < 4; l++) info->level_size[l] = ee_ld32(m + 16 + 4 * l);
        offset = 80;
    }
    info->level_count = levels;
    // The larger value wins, so a header_size that leaves out the 32-byte mip block cannot make
    // the pixels start inside it: 48 with two levels still gives 80.
    const u32 image = pic + (header_size > offset ? header_size : offset);
    const u16 width = ee_ld16(p + 20), height = ee_ld16(p + 22);
    const s16 psm = cpTim2GetFormat(p[19]);
    // A file with no levels, such as a CLUT alone, has no pixels to check, so its size may be
    // zero.
    if (levels > 0) {
        if (width == 0 || height == 0 || width > 2048 || height > 2048)
            return tim2_refuse(info, file, "picture size out of range");
        if (!ee_ptr_checked(image, u32(cpVramGetBnum(width, height, psm))))
            return tim2_refuse(info, file, "pixels outside memory");
    }
    info->image = image;
    if (clut_size != 0) info->clut = image + image_size;
    info->psm = psm;
    info->tbw = cpTim2GetDbw(width);
    info->width = s16(width);
    info->height = s16(height);
    if (info->clut != 0xffffffffu) {
        info->clut_psm = cpTim2GetFormat(p[18]);
        info->clut_bw = 1;
        if (psm == PSMT8) {
            info->clut_width = 16;
            // 256 colours give 1 << 4 = 16 rows of 16. Fewer than 256 give 0 rows, which is
            // refused below.
            info->clut_height = s16((colours >> 8) << 4);
        } else if (psm == PSMT4) {
            info->clut_width = 8;
            // 16 colours give 1 << 1 = 2 rows of 8; fewer than 16 give 0.
            info->clut_height = s16((colours >> 4) << 1);
        } else {
            return 1;
        }
        if (info->clut_height == 0) return tim2_refuse(info, file, "CLUT without colours");
        if (!ee_ptr_checked(info->clut, u32(cpVramGetBnum(info->clut_width, info->clut_height, info->clut_psm))))
            return tim2_refuse(info, file, "CLUT outside memory");
    } else {
        info->clut_psm = -1;
    }
    return 1;
}

s32 cpTim2SendToVramSub(VramW* record) {
    // Mode 2 needs all three conditions. Higher levels get mode 0 because they share the cbp of
    // level 0.
    const s32 mode = record->clut_psm >= 0 && record->mip_level == 0 && record->own_clut == 1 ? 2 : 0;
    return cpVramLoadTexture(record, mode, 0);
}

VramW* cpTim2SendToVram(const Tim2Info* info, s16 own_clut, s16 clut_slot, s32 no_upload) {
    TexState& ts = Ps2_system_work().tex_state;
    // Cleared before the checks, so a picture refused by them leaves no levels of the previous one
    // behind.
    ts.level_count = 0;
    std::memset(ts.level, 0, sizeof(ts.level));
    VramW* taken[kTim2MaxLevels] = {};
    const s32 levels = info->level_count;
    auto fail = [&]() -> VramW* {
        for (VramW* r : taken) cpPushVramW(r);
        return nullptr;
    };
    if (levels < 0 || levels > kTim2MaxLevels || info->image == 0xffffffffu) return nullptr;
    for (s32 l = 0; l < levels; l++) {
        VramW* r = cpPullVramW();
        if (!r) return fail();
        // Stored before any step that can fail, so that fail() also hands back the record in
        // progress.
        taken[l] = r;
        ts.level[l] = ee_addr(r);
        ts.level_count = u32(l + 1);
        r->mip_level = s16(l);
        r->psm = info->psm;
        if (l == 0) {
            r->tbw = info->tbw;
            r->width = info->width;
            r->height = info->height;
            r->pixels = info->image;
        } else {
            const VramW* prev = taken[l - 1];
            // The buffer width halves per level but never drops below 1: a tbw of 10 gives 5, 2,
            // 1.
            r->tbw = s16(info->tbw >> l < 1 ? 1 : info->tbw >> l);
            r->width = s16(info->width >> l);
            r->height = s16(info->height >> l);
            // Levels lie back to back in the file, so each starts where the previous one's
            // level_size ends.
            r->pixels = prev->pixels + info->level_size[l - 1];
        }
        if (info->clut == 0xffffffffu) {
            r->clut_psm = -1;
        } else if (l > 0) {
            r->clut_psm = info->clut_psm;
            // Level 0 has already been through the whole loop body, so its cbp can be copied.
            r->cbp = taken[0]->cbp;
        } else {
            r->clut_psm = info->clut_psm;
            r->own_clut = own_clut;
            r->clut_slot = u16(clut_slot);
            r->clut_data = 0;
            // With own_clut 0 the CLUT is loaded here, even when no_upload is set, and clut_data
            // stays 0. Otherwise the record only describes its CLUT, and cpTim2SendToVramSub picks
            // the upload mode.
            if (own_clut == 0) {
                if (!cpVramLoadToCram2(r, info->clut)) return fail();
            } else {
                r->clut_bw = info->clut_bw;
                r->clut_width = info->clut_width;
                r->clut_height = info->clut_height;
                r->clut_data = info->clut;
            }
        }
        if (!cpSearchVramSpace(r)) return fail();
        cpGetVramSpace(r);
        if (!no_upload && !cpTim2SendToVramSub(r)) return fail();
    }
    return taken[0];
}

VramW* cpTim2Load(u32 file, s16 own_clut, s16 clut_slot) {
    Tim2Info info;
    if (!cpTim2GetInfo(file, &info)) return nullptr;
    return cpTim2SendToVram(&info, own_clut, clut_slot, 0);
}

VramW* cpTim2Load2(u32 file, s16 own_clut, s16 clut_slot, VramW** out) {
    VramW* r = cpTim2Load(file, own_clut, clut_slot);
    if (out) *out = r;
    return r;
}

// The 2048-byte header holds the count word and at most 511 entry words; a larger count returns
// -1.
s32 tim2_pack_count(u32 pack) {
    const u8* h = ee_ptr_checked(pack, kPackHeaderBytes);
    if (!h) return -1;
    const u32 count = ee_ld32(h);
    if (count > u32(kPackMaxEntries)) return -1;
    return s32(count);
}

// Entry words are sizes in 2048-byte sectors, so an entry starts after the header plus all earlier
// sizes. With sizes 3 and 5, entry 2 lies at 2048 + 8 * 2048 = 18432. A damaged pack has count -1,
// so every i returns 0.
u32 tim2_pack_entry(u32 pack, s32 i) {
    const s32 count = tim2_pack_count(pack);
    if (i < 0 || i >= count) return 0;
    const u8* h = ee_ptr(pack);
    // 64 bits keep a sum of up to 510 large sizes from wrapping past the range check below.
    u64 sectors = 0;
    for (s32 k = 0; k < i; k++) sectors += ee_ld32(h + 4 + 4 * k);
    const u64 offset = kPackHeaderBytes + sectors * 2048;
    if (offset >= EE_RAM_SIZE) return 0;
    return pack + u32(offset);
}

// Stops at the first picture that fails and returns 0. A null pack_info falls back to the shared
// tmp_etc.
static s32 pack_load(u32 pack, VramW** table, Tim2PackInfo* pack_info, s16 own_clut) {
    if (!pack_info) pack_info = &tmp_etc;
    const s32 count = tim2_pack_count(pack);
    if (count < 0) {
        kx_log("tim2", "texture pack at 0x%08x refused: more entries than its header holds", pack);
        return 0;
    }
    pack_info->count = count;
    s32 levels = 0;
    for (s32 i = 0; i < count; i++) {
        const u32 file = tim2_pack_entry(pack, i);
        if (!file || !cpTim2Load(file, own_clut, 0)) return 0;
        const TexState& ts = Ps2_system_work().tex_state;
        if (i == 0) {
            levels = s32(ts.level_count);
            pack_info->levels = levels;
        }
        // The first picture's level count is the row length for the whole table: with 2 levels,
        // level 1 of picture 3 goes to index 7. A picture with fewer levels gets null in the rest
        // of its row, since tex_state was zeroed before it loaded.
        for (s32 l = 0; l < levels; l++) table[i * levels + l] = ts.level[l] ? ee_as<VramW>(ts.level[l]) : nullptr;
    }
    return 1;
}

s32 cpTim2PackLoad(u32 pack, VramW** table, Tim2PackInfo* pack_info) { return pack_load(pack, table, pack_info, 1); }
s32 cpTim2PackLoad2(u32 pack, VramW** table, Tim2PackInfo* pack_info) { return pack_load(pack, table, pack_info, 0); }

// One failed upload makes the result 0 but does not stop the remaining records or the closing
// flush.
static s32 reload_records(VramW* records, u32 count) {
    Gs_method_set(gs_texflush_tbl, 1, 0);
    s32 ok = 1;
    for (u32 i = 0; i < count; i++)
        if (!cpVramLoadTexture(&records[i], records[i].clut_psm >= 0 ? 2 : 0, 1)) ok = 0;
    Gs_method_set(gs_texflush_tbl, 1, 0);
    return ok;
}

// Unit model record: PmfInfo A, 44 part records, PmfInfo B, 44 part records,
// eight VRAM records. Enemy model record: 8 part records, four VRAM records,
// PmfInfo. The texture count is the u32 at PmfInfo +20.
constexpr u32 kPmfInfoSize = 32, kPartRecordSize = 240;
// 2 * (32 + 44 * 240) = 21184 bytes precede the VRAM records.
constexpr u32 kPlVramOffset = 2 * (kPmfInfoSize + 44 * kPartRecordSize);
constexpr u32 kEmVramOffset = 8 * kPartRecordSize;
constexpr u32 kEmInfoOffset = kEmVramOffset + 4 * sizeof(VramW);

// The count comes from the record itself, so it is capped at the eight VRAM records that exist.
s32 cpTim2PackLoad_Pl(u32 model_record) {
    u32 n = ee_ld32(ee_ptr(model_record + 20));
    return reload_records(ee_as<VramW>(model_record + kPlVramOffset), n < 8 ? n : 8);
}

// Here PmfInfo follows the VRAM records, so the count is read at kEmInfoOffset + 20; the cap is
// four.
s32 cpTim2PackLoad_Em(u32 model_record) {
    u32 n = ee_ld32(ee_ptr(model_record + kEmInfoOffset + 20));
    return reload_records(ee_as<VramW>(model_record + kEmVramOffset), n < 4 ? n : 4);
}

s32 cpTim2PackLoadEX(VramW* record) {
    const s32 ok = cpVramLoadTexture(record, record->clut_psm >= 0 ? 2 : 0, 1);
    Gs_method_set(gs_texflush_tbl, 1, 0);
    return ok;
}

// The record is queued only if cpMakeVramData2 succeeds, as the upload works from that record.
s32 cpTim2PackLoadEZ(u32 pack, VramW* record, s32 index) {
    if (!cpMakeVramData2(pack, record, index)) return 0;
    return cpTim2PackLoadEX(record);
}

// Passes mode 0 whatever the record's clut_psm, where cpTim2PackLoadEX would choose 2 for a record
// with a CLUT.
s32 cpFontLoadtoVram(VramW* record) {
    const s32 ok = cpVramLoadTexture(record, 0, 1);
    Gs_method_set(gs_texflush_tbl, 1, 0);
    return ok;
}
