// One stage model slot of `Ps2_stage_work` (85,920 bytes; five of them).
//
// The stage loader fills a slot (`slot_loaded`, the model and its part
// records); a stage hook activates it (`slot_active`, the slot's pose), the
// stage matrix step builds its matrices for the view being drawn and the
// stage draw reads both. One pose serves the whole slot: every part is drawn
// with the slot's matrices, and each part has its own matrix packet per frame
// buffer.
#pragma once
#include <cstddef>

#include "engine/model.h"
#include "engine/system_work.h"
#include "platform/types.h"
#include "platform/vu0.h"

constexpr int kStageParts = kPmfMaxParts;
constexpr int kStageTextureWords = 60;
constexpr int kStagePktQwords = 34;   // one part's matrix packet

struct StageSlot {
    s16 slot_loaded;                    // +0x00 nonzero: the loader put a model here
    s16 slot_active;                    // +0x02 copy of slot_loaded made by Stage_init_sub
    u32 slot_model;                     // +0x04 the container (console address)
    u32 slot_textures;                  // +0x08 its texture pack
    u32 cull_count;                     // +0x0c parts the last draw culled
    u8 cull_list[kStageParts];          // +0x10 their numbers, in drawing order
    sceVu0FMATRIX screen_mtx;           // +0x50 view's world-to-screen x slot_world
    sceVu0FMATRIX clip_mtx;             // +0x90 view's world-to-clip x slot_world
    sceVu0FMATRIX slot_world;           // +0xd0
    sceVu0FMATRIX slot_world_copy;      // +0x110
    sceVu0FMATRIX local_light[4];       // +0x150 normal, colour, highlight normal, highlight colour
    f32 slot_rot[4];                    // +0x250 radians (zero)
    f32 slot_scale[4];                  // +0x260 1.0 on all four
    f32 slot_pos[4];                    // +0x270 translation, w 1.0
    u32 draw_param[4];                  // +0x280 [0] 0xff0, [3] the colour scale (f32 bits)
    qword part_pkt[2][kStageParts][kStagePktQwords];   // +0x290 by frame buffer, by part
    PmfInfo head;                       // +0x11290 first halfword: part_count
    PmfPart parts[kStageParts];         // +0x112b0 part records
    u32 textures[kStageTextureWords];   // +0x14eb0 texture records (VramW console addresses)
};
static_assert(sizeof(StageSlot) == kStageSlotSize);
static_assert(offsetof(StageSlot, cull_list) == 0x10 && offsetof(StageSlot, screen_mtx) == 0x50);
static_assert(offsetof(StageSlot, slot_rot) == 0x250 && offsetof(StageSlot, draw_param) == 0x280);
static_assert(offsetof(StageSlot, part_pkt) == 0x290 && offsetof(StageSlot, head) == 0x11290);

inline StageSlot* stage_slot(int n) { return reinterpret_cast<StageSlot*>(Ps2_stage_work() + std::size_t(n) * kStageSlotSize); }
