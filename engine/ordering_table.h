// The five ordering tables (layers) and the 2D renderer that turns the
// primitive records linked into them into one GS packet per layer.
//
// A layer is an array of buckets, each a link word; records are linked at the
// head of the bucket of their depth. Ot_draw walks a layer from the lowest
// bucket up, writes GS packet data into the layer's packet buffer of this
// frame (through the uncached view of memory) and queues the buffer as one
// DMA entry.
#pragma once
#include "engine/ee_map.h"
#include "platform/types.h"

constexpr s32 kOtLayers = 5;
enum : s32 { Ot_Opaque = 0, Ot_Translucent = 1, Ot_TranslucentX = 2, Ot_Cockpit = 3, Ot_Font = 4 };

// Link words: kind in bits 28-31, next entry's address in bits 0-27.
enum : u32 {
    kLinkPlain = 0,
    kLink2D = 1,
    kLinkStrip3D = 2,
    kLinkTexture = 3,
    kLinkGsList = 4,
    kLinkEnd = 15,
};
constexpr u32 kOtTerminator = 0xf0000000u;

// Primitive flags word (word 1 of 2D and 3D strip records).
enum : u32 {
    kPrimGouraud = 1u << 0,
    kPrimTextured = 1u << 1,
    kPrimFog = 1u << 2,
    kPrimAlpha = 1u << 3,
    kPrimAntialias = 1u << 4,
    kPrimUv = 1u << 5,
    kPrimContext2 = 1u << 6,
};
constexpr u32 prim_flags(u32 kind, u32 flags, u32 alpha = 0, u32 fog_set = 0, u32 extra = 0) {
    return flags | ((alpha & 15) << 8) | ((fog_set & 15) << 12) | ((kind & 63) << 18) | ((extra & 255) << 24);
}

struct OtLayer {
    u32 buckets;     // bucket count
    u32 capacity;    // packet-buffer capacity in quadwords
    u32 bucket_adr;  // the bucket array (console address)
    u32 packet_adr;  // this frame's packet buffer, through the uncached view
};
extern OtLayer Ot_work[kOtLayers];

// ---- where the tables live (DMA window) ---------------------------------------
constexpr u32 kOtBuckets[kOtLayers] = {16, 8192, 8192, 16, 16};
constexpr u32 kOtCapacity[kOtLayers] = {1024, 12800, 12800, 4608, 12288};
constexpr u32 kOtBucketWords = 17 + 8193 + 8193 + 17 + 17;
constexpr u32 kOtPacketQwords = 1024 + 12800 + 12800 + 4608 + 12288;
constexpr u32 EE_OT_BUCKETS = EE_WIN_DMA + 0xc400;
constexpr u32 EE_OT_PACKETS = EE_WIN_DMA + 0x20000;   // parity 0, then parity 1
EE_PLACE(EE_WIN_DMA, EE_WIN_TEXTURE, EE_OT_BUCKETS, kOtBucketWords * 4);
EE_PLACE(EE_WIN_DMA, EE_WIN_TEXTURE, EE_OT_PACKETS, 2 * kOtPacketQwords * 16);
static_assert(EE_OT_BUCKETS + kOtBucketWords * 4 <= EE_OT_PACKETS);
// The packet buffer of a layer for a frame parity (cached console address).
u32 Ot_Packet_Buff_tbl(u32 parity, s32 layer);

extern const u64 alpha_type_tbl[16];
extern const u8 prim_body_size_tbl[25];

void Otwork_setup();
void Otwork_init();
void AddPrim0(s32 layer, u32 depth, void* record);
void AddPrimCo(u32 depth, void* record);
void Ot_draw(s32 layer, s32 first);
struct VramW;
u64 ot_draw_set_tex0(const VramW* texture, s32 clut);
void Set_back_color(s32 r, s32 g, s32 b, s32 a);
