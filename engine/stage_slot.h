// One stage model slot of `Ps2_stage_work` (85,920 bytes; five of them).
//
// The stage loader sets a slot's model up (its head and part records); the
// stage's matrix step fills each part's pose (parts matrix block, angles,
// scale, position) and the stage draw reads both. The part records and the
// poses are two arrays because the model set-up fills part records at their
// own 240-byte stride.
#pragma once
#include <cstddef>

#include "engine/light_matrix.h"
#include "engine/model.h"
#include "engine/system_work.h"
#include "platform/types.h"
#include "platform/vu0.h"

constexpr int kStageParts = kPmfMaxParts;
constexpr int kStageTextureWords = 60;

// The pose of one stage part.
struct StagePartPose {
    PartsMatrixBlock block;     // local-to-screen, local-to-clip, world, world copy, four local light matrices
    f32 angles[3];              // x, y, z radians
    f32 scale[3];
    f32 _pad[2];
    alignas(16) f32 pos[4];
};
static_assert(sizeof(StagePartPose) == 624);

struct StageSlot {
    s16 drawn;                          // +0x00 nonzero while the slot holds a model
    s16 _02;
    u32 model;                          // +0x04 the container (console address)
    u32 texture;                        // +0x08 its texture pack
    u32 _0c;
    PmfInfo head;                       // +0x10 first halfword: part count
    PmfPart parts[kStageParts];         // part records
    StagePartPose pose[kStageParts];
    sceVu0FMATRIX lights[4];            // normal, colour, highlight normal, highlight colour
    u32 textures[kStageTextureWords];   // texture records (VramW console addresses)
    VramW picture;                      // slot 3: the texture record of the stage picture
    u8 _end[kStageSlotSize - 16 - 32 - kStageParts * (240 + 624) - 4 * 64 - kStageTextureWords * 4 -
            sizeof(VramW)];
};
static_assert(sizeof(StageSlot) == kStageSlotSize);
static_assert(offsetof(StageSlot, head) == 0x10);
static_assert(offsetof(StageSlot, pose) % 16 == 0);

inline StageSlot* stage_slot(int n) { return reinterpret_cast<StageSlot*>(Ps2_stage_work() + std::size_t(n) * kStageSlotSize); }
