// The primitive parameter record, the per-frame primitive buffer and the 2D
// primitive builders (tile, sprite, strips, fan, lines), with the texture
// upload and GS register list entries of the ordering tables.
//
// A builder takes its record from the 128 KB primitive buffer in console
// memory and links it into an ordering-table layer (AddPrim0); the records
// have the layout the ordering-table renderer reads.
#pragma once
#include "engine/ordering_table.h"
#include "engine/ee_map.h"
#include "engine/vram.h"
#include "platform/types.h"

// Filled field by field by the caller before each builder call; a builder
// reads only its own fields. The pointers are ordinary pointers.
struct DrawParamRec {
    f32 scale[4];
    const f32 (*matrix)[4];
    const void* vertices;     // 2D: 4 x s32 per vertex (x, y, z, -); 3D: 4 x f32
    const s32* offset;        // 4 x s32 added to 2D x, y, z, or null
    const f32* pivot;
    const f32* size;
    const u32* colours;       // RGBA, R lowest
    const u32* tile_size;     // s16 width | s16 height << 16
    f32 rotation;
    const u32* uvs;           // s16 u | s16 v << 16
    VramW* texture;
    u32 layer;
    u16 depth;
    u16 count;
    const f32* fog_point;
    u8 orientation;
    u8 alpha_mode;
    f32 alpha_factor;
    const void* model;
};
extern DrawParamRec DrawParam;

// The primitive buffer's control record.
struct DrawSystemWorkRec {
    u32 next;                  // next free byte (console address)
    u32 left;                  // bytes left
    u8 alpha_scale_pending;
    u8 fog_pending;
    u8 fog_set;                // 0 normal, 1 under water
    u8 fog_value;              // GS fog coefficient
};
extern DrawSystemWorkRec DrawSystemWork;

constexpr u32 EE_PRIM_BUFF = EE_WIN_TEXTURE;   // prim_buff, 131,072 bytes
constexpr u32 kPrimBuffSize = 131072;
EE_PLACE(EE_WIN_TEXTURE, EE_WIN_MODEL, EE_PRIM_BUFF, kPrimBuffSize);

// Link kinds and control-word bits of the records.
// (the kinds and flag bits are the ordering tables' own; these are the link
// words as the builders store them)
constexpr u32 kLinkPrim2D = u32(kLink2D) << 28, kLinkTexUpload = u32(kLinkTexture) << 28,
              kLinkGsListWord = u32(kLinkGsList) << 28;
constexpr u32 prim_kind_bits(u32 kind) { return kind << 18; }

// Upload slots: texture block and CLUT block.
extern const s16 rttx_block_tbl[20][2];

// ---- buffer ------------------------------------------------------------------------
void Prim_reset();
u32 Get_primbuff(s32 n);                 // console address, 0 when fewer than n bytes are left
s32 Get_primbuff0(u32* out, s32 n);      // bytes left after the request (unchanged on failure)
u32 Get_primbuff_a16(s32 n);

// ---- builders --------------------------------------------------------------------
s32 DrawTile2D(DrawParamRec* p);
s32 DrawSprite2D2(DrawParamRec* p);
s32 DrawStripF2D(DrawParamRec* p);
s32 DrawStripG2D(DrawParamRec* p);
s32 DrawStripFT2D(DrawParamRec* p);
s32 DrawStripGT2D(DrawParamRec* p);
s32 DrawFanFT2D(DrawParamRec* p);
s32 DrawLineG2D(DrawParamRec* p);
void SetPolyFS(u32 record, s32 n);
void SetPolyGS(u32 record, s32 n);
void SetPolyFTS(u32 record, s32 n);
void SetPolyFTF(u32 record, s32 n);
void SetPolyGTS(u32 record, s32 n);

// ---- ordering-table entries ----------------------------------------------------------
void Set_rt_load_tex(VramW* texture, s32 slot);
void Set_rt_load_tex0(VramW* texture, s32 slot, s32 layer);
// list: console address of count A+D qwords that stay valid until the layer is drawn.
void Ot_gs_method(u32 list, s32 count, s32 layer, s32 depth);
// part: console address of a part record of a set-up model.
void Change_micro_code(u32 part, s32 id);
