// The stage record of a battle (StageWork), the stage table's light row and the
// two GS fog sets (Fog_ctrl) built at stage set-up.
#pragma once
#include <cstddef>

#include "platform/types.h"

// A light row of the stage table (48 bytes).
struct StageLightRow {
    u32 back_colour;      // +0x00 R bits 0-7, G 8-15, B 16-23, A 24-31
    f32 fog_density;      // +0x04
    f32 param[2];         // +0x08
    f32 light_dir[4];     // +0x10 (w 0)
    f32 fade[3];          // +0x20 fade colour R, G, B
    f32 ambience;         // +0x2c
};
static_assert(sizeof(StageLightRow) == 48 && offsetof(StageLightRow, light_dir) == 0x10);

constexpr std::size_t kStageWorkSize = 0x600;

struct alignas(16) StageWork {
    u8 transfer;          // +0x000 1 from Stage_init on: the stage is registered for drawing
    alignas(16) f32 stage_centre[4];   // +0x010 the stage row's centre
    const StageLightRow* light_row[2]; // +0x020 the stage's two light rows
    u8 star_dust[2][20][8];            // +0x030 two pools of 20 entries for the space star dust
    const u8* set_list;   // +0x170 the stage's placement list
    u8 _178[0x5f8 - 0x178];
    s16 light_ang[3];     // +0x5f8 light pitch and yaw (16-bit), third angle (the scenes set them)
    u8 _5fe[2];
};
static_assert(offsetof(struct StageWork, stage_centre) == 0x10);
static_assert(offsetof(struct StageWork, set_list) == 0x170);
static_assert(sizeof(struct StageWork) == kStageWorkSize);

// The record shares the type's name; the type is then `struct StageWork`.
extern StageWork StageWork;

// One GS fog set (48 bytes): set 0 for the normal view, set 1 under water.
// The fog value of a point with screen-space w is fog_a + fog_b / w held
// between the lowest and highest values.
struct alignas(16) FogSet {
    f32 fog_far_value;    // +0x00 lowest fog value
    f32 fog_near_value;   // +0x04 highest fog value
    f32 fog_near;         // +0x08 the distances it was made from
    f32 fog_far;          // +0x0c
    f32 fog_a;            // +0x10
    f32 fog_b;            // +0x14
    u64 back_rgbaq;       // +0x18 back-board colour as a GS RGBAQ value
    u64 fogcol_ad[2];     // +0x20 GS A+D pair: FOGCOL data and register 0x3d
};
static_assert(sizeof(FogSet) == 48 && offsetof(FogSet, fogcol_ad) == 0x20);

extern FogSet Fog_ctrl[2];
