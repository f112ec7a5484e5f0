// The model container: reading a loaded Pmf model into part records and an
// info record, placing its pictures in VRAM and patching the texture
// registers inside every part's VU1 chain with the places they got; the
// per-part matrix packet of the parts transfer.
//
// Layout of a container (little-endian): a 16-byte head (part count at +4,
// texture use at +8), the parts (each a 256-byte header and its chain, whose
// byte size is at header +240), the material list (16-byte head, count at +4,
// 80-byte materials) and, for textured models, the texture list (16-byte
// head, count at +4, 64-byte textures). docs/model.md describes the chains.
//
// A damaged container (a part count out of range, a part or list running past
// the container, a chain whose entries do not end at its tag's end, an entry
// kind other than -2, -1, 0 and 1, a material or texture index out of its
// list) is refused before anything is written into it.
#pragma once
#include <cstddef>

#include "engine/vram.h"
#include "platform/types.h"

// Info record of a set-up model (32 bytes).
struct PmfInfo {
    s16 part_count;        // +0x00
    s16 picture_count;     // +0x02 pictures loaded for it; 0 without textures
    u32 model;             // +0x04 the container
    u32 texture_pack;      // +0x08
    u32 material_count;    // +0x0c
    u32 first_material;    // +0x10
    u32 texture_count;     // +0x14 texture list entries (textured models)
    u32 first_texture;     // +0x18
    u32 levels;            // +0x1c mip levels per picture (pack loads)
};
static_assert(sizeof(PmfInfo) == 32);
static_assert(offsetof(PmfInfo, texture_count) == 20);

// One part record (240 bytes).
struct PmfPart {
    f32 local[4][4];       // +0x00 local matrix, row 3 the part's offset
    f32 vec[4];            // +0x40
    s8 bytes[16];          // +0x50
    s16 hidden;            // +0x60 nonzero: nothing to draw
    s16 program;           // +0x62 VU1 program id
    u32 chain;             // +0x64 header + 256, 0 for a hidden part
    u32 word;              // +0x68
    u32 _6c;               // +0x6c not written
    u32 words_a[16];       // +0x70
    u32 words_b[16];       // +0xb0
};
static_assert(sizeof(PmfPart) == 240);
static_assert(offsetof(PmfPart, chain) == 0x64);
static_assert(offsetof(PmfPart, words_b) == 0xb0);

constexpr int kPmfUnitParts = 44;
constexpr int kPmfUnitPictures = 8;
constexpr int kPmfEnemyParts = 8;
constexpr int kPmfEnemyPictures = 4;
// Part records a general set-up may fill (the callers' arrays hold this many).
constexpr int kPmfMaxParts = 64;
constexpr int kPmfVramTableSize = 64;
// First block of the fixed scratch area the unit and enemy pictures take.
constexpr s32 kPmfFixedBlock = 8960;

// The container records inside a unit model table entry (the loaders' own
// fields follow them).
struct PmfUnitModel {
    PmfInfo info_a;
    PmfPart parts_a[kPmfUnitParts];
    PmfInfo info_b;
    PmfPart parts_b[kPmfUnitParts];
    VramW vram[kPmfUnitPictures];
    s16 single;            // 1 one model, 0 two models sharing the pack
};
static_assert(offsetof(PmfUnitModel, info_b) == 32 + 44 * 240);
static_assert(offsetof(PmfUnitModel, vram) == 2 * (32 + 44 * 240));

// The container records of an enemy model table entry.
struct PmfEnemyModel {
    PmfPart parts[kPmfEnemyParts];
    VramW vram[kPmfEnemyPictures];
    PmfInfo info;
};
static_assert(offsetof(PmfEnemyModel, vram) == 8 * 240);
static_assert(offsetof(PmfEnemyModel, info) == 8 * 240 + 4 * 64);

extern PmfInfo tmp_pmf_info;
extern VramW* tmp_vram_data_ptr[kPmfVramTableSize];

// Readers of a container (no checks: use them on a container cpPmfCheck took).
u32 cpPmfGetModelNum(u32 model);
u32 cpPmfGetTextureUse(u32 model);
u32 cpPmfGetModelHead(u32 model, s32 i);
u32 cpPmfGetMaterialListHead(u32 model);
u32 cpPmfGetMaterialNum(u32 model);
u32 cpPmfGetMaterialHead(u32 model, s32 i);
u32 cpPmfGetTextureListHead(u32 model);
u32 cpPmfGetTextureNum(u32 model);
u32 cpPmfGetTextureHead(u32 model, s32 i);

// 1 when the container of size bytes at model is sound and has at most
// max_parts parts; 0 (and a log line) otherwise. The set-ups run it with the
// rest of main memory as the size; a loader that knows the file size calls it
// first.
s32 cpPmfCheck(u32 model, u32 size, s32 max_parts);

// Set-ups: 1 done, 0 refused (a damaged container or pack, no VRAM). The
// unit and enemy set-ups also clear the record's part records past the
// model's parts (and the whole second set of a one-model unit record), so a
// reused record keeps no chain of the model it held before.
s32 cpPmfInitializeSUB(PmfInfo* info, PmfPart* parts, u32 model, u32 texture_pack);
s32 cpPmfInitialize(VramW** vram_table, s32 ignored, PmfInfo* info, PmfPart* parts, u32 model,
                    u32 texture_pack, s32 mode);
s32 cpPmfInitializeEX(PmfUnitModel* record, u32 model, u32 texture_pack);
s32 cpPmfInitializeEX2(PmfUnitModel* record, u32 model_a, u32 model_b, u32 texture_pack);
s32 cpPmfInitialize_Em(PmfEnemyModel* record, u32 model, u32 texture_pack);

// Patch CLAMP, TEX0 and MIPTBP1 of one part's textured entries. Entries whose
// material, texture or picture is out of range are left as they are.
void cpPmfPartsRetouch(u32 part_header, const PmfInfo* info, VramW* const* vram_table);

// The 34-qword matrix packet of one part at destination (544 bytes): each
// matrix 16 floats, r0 to r2 three rows of 4, v one qword, w four words
// (w[0] and w[3] are used).
void cpMdlPacketAddMatrix(u32 destination, const f32* m0, const f32* m1, const f32* m2, const f32* r0,
                          const f32* m3, const f32* r1, const f32* m4, const f32* r2, const f32* v,
                          const u32* w);

// The GS register values a textured entry gets (exposed for the tests).
u64 pmf_clamp_value(const VramW* r, u32 repeat, u32 u_limit, u32 v_limit, u32 u_fix, u32 v_fix);
u64 pmf_tex0_value(const VramW* r);
u64 pmf_miptbp1_value(const VramW* r1, const VramW* r2, const VramW* r3);
