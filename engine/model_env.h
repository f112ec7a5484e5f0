// The model draw environment: the unit model records (`PlMdlWork`) with the
// world and view matrices, part mask, fog and light set of each unit slot,
// and the fog and light decisions for enemy and object models and points.
//
// A unit part's pose entry is the part's parts matrix block; its world
// matrix is the block's `world` field (row vectors, row 3 the translation).
#pragma once
#include "engine/light_matrix.h"
#include "platform/types.h"
#include "platform/vu0.h"
#include "unit/pl_work.h"

constexpr int kPlMdlSlots = 5;

struct PlMdlWork {
    PartsMatrixBlock head;          // local_screen, local_clip and fog of the whole model
    alignas(16) sceVu0FMATRIX world;
    sceVu0FMATRIX world_copy;
    f32 angles[4];                  // x, y, z radians
    f32 pos[4];                     // w 1
    PartsMatrixBlock parts[kPlPartsMax];   // pose entries; part 35 the attachment block
    LightSet light;
    u64 part_mask;                  // bit n: part n may be drawn
    u8 unit_type;
    u8 variant;
    s8 fog_set;
    u8 _pad;
    u32 model_record;               // the unit's model table entry (console address)
};

extern PlMdlWork pl_mdl_work[kPlMdlSlots];

// Fog value of a point with screen-space w (A + B / w, held to the set's range;
// a negative value gives the highest).
f32 model_fog_value(s32 set, f32 w);
// Dims colours 0 and 1 of a light set by the floor's light under p (not on
// space stages).
void model_floor_dim(LightSet* set, const f32* p, s32 zone);
// Lighting zone of a point: 1 under water (or in an extra-light box on the
// stages that have them), else 0.
s32 model_light_zone(const f32* p);

u16 Fog_coef_calc(const f32* p);
void Pl_global_matrix(PlWork* unit);
void Pl_clipping(PlWork* unit, PlMdlWork* slot);
void Pl_calc_world_matrix2(PlWork* unit);
void PlSetFog(PlWork* unit, PlMdlWork* slot);
void PlSetLightMatrix(PlWork* unit, PlMdlWork* slot, const PartsMatrixBlock* block);
s32 EmSetLightMatrix(const PartsMatrixBlock* block, LightSet* set);
