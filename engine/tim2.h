// TIM2 and CLT2 pictures: header reading, placing a picture's mip levels in
// VRAM records with their uploads queued, texture packs, and the re-uploads of
// pictures prepared at fixed VRAM places.
//
// Files are read where they lie in console memory (u32 console addresses), so
// the records can name their pixels by address. A damaged picture (a header
// past the end of memory, more than four mip levels, no pixels, a CLUT that
// holds no colours) is refused like a wrong magic.
#pragma once
#include "engine/vram.h"
#include "platform/types.h"

struct Tim2Info {
    u32 image;          // level 0 pixels; 0xffffffff until parsed
    u32 clut;           // CLUT; 0xffffffff when none
    s16 psm;
    s16 tbw;
    s16 width;
    s16 height;
    s16 clut_psm;       // -1 when no CLUT
    s16 clut_bw;
    s16 clut_width;
    s16 clut_height;
    s32 level_tbp[3];   // TBP1 to TBP3 of the file's MIPTBP1 image (kept, not used)
    u32 level_size[4];  // bytes of levels 0 to 3
    s16 level_count;
};

// Picture count and levels per picture of the last pack load.
struct Tim2PackInfo {
    s32 count;
    s32 levels;
};
extern Tim2PackInfo tmp_etc;

constexpr int kTim2MaxLevels = 4;
constexpr u32 kPackHeaderBytes = 2048;
constexpr s32 kPackMaxEntries = (kPackHeaderBytes - 4) / 4;   // entry words the header holds

s32 cpTim2GetInfo(u32 file, Tim2Info* info);
VramW* cpTim2SendToVram(const Tim2Info* info, s16 own_clut, s16 clut_slot, s32 no_upload);
// 1 when queued, 0 when the upload could not be queued this frame.
s32 cpTim2SendToVramSub(VramW* record);
VramW* cpTim2Load(u32 file, s16 own_clut, s16 clut_slot);
VramW* cpTim2Load2(u32 file, s16 own_clut, s16 clut_slot, VramW** out);
s32 cpTim2PackLoad(u32 pack, VramW** table, Tim2PackInfo* pack_info);
s32 cpTim2PackLoad2(u32 pack, VramW** table, Tim2PackInfo* pack_info);
s32 cpTim2PackLoad_Pl(u32 model_record);
s32 cpTim2PackLoad_Em(u32 model_record);
s32 cpTim2PackLoadEX(VramW* record);
s32 cpTim2PackLoadEZ(u32 pack, VramW* record, s32 index);
s32 cpFontLoadtoVram(VramW* record);
s32 cpTim2AlignRegulation(s32 alignment, s32 n);
s16 cpTim2GetFormat(s32 type);
s16 cpTim2GetDbw(u16 width);

// Pack helpers: the entry count (-1 for a damaged header) and the console
// address of entry i (0 when it does not exist).
s32 tim2_pack_count(u32 pack);
u32 tim2_pack_entry(u32 pack, s32 i);
