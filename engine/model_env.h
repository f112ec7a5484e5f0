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
    u64 part_mask;                  // bit n: part n may be drawn (bits 0-31 take effect)
    u8 unit_type;                   // copies of the unit's configuration taken when
    u8 variant;                     //   the model is bound (team: the third byte)
    s8 fog_set;                     // fog set 0 or 1 (PlSetFog): the GS fog colour set the parts select
    u8 team;
    u32 model_record;               // the unit's PlMdlTbl record (console address)
    s32 single;                     // the record's single-set flag, copied when bound
    s8 near_model;                  // the model is within the near distance of the camera this frame
};

extern PlMdlWork pl_mdl_work[kPlMdlSlots];

// The world matrix of part `part` of slot `slot`'s pose and the slot's light
// set (a slot or part out of range reads slot or part 0).
f32 (*pl_mdl_part_world(s32 slot, s32 part))[4];
LightSet* pl_mdl_light_set(s32 slot);

// By unit type: how far above the first part's position the water test of
// PlSetFog is made.
extern const f32 pl_length_tbl[64];

// The unit model records (services/unit_model.h) as the draw passes see
// them. A record's model number is its index in PlMdlTbl.
// pl_mdl_record: console address of record g (0 for a g outside 0 to 5).
u32 pl_mdl_record(s32 g);
// Single-set flag of record g (1 for a g outside 0 to 5).
s32 pl_mdl_single_set(s32 g);
// Model number of a record address; -1 when it names no record.
s32 pl_mdl_number(u32 model_record);
// Texture-use byte of record g (0 for a g outside 0 to 5).
s32 pl_mdl_texture_use(s32 g);
// Clipping data of a record (console address, 0 none).
u32 pl_mdl_clipping_list(u32 model_record);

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

// Stage slots: the world and view matrices and the local lights of a stage
// model slot, from its pose (or, for ...2, placed at the unit that the
// current camera follows).
struct StageSlot;
void Stage_calc_world_matrix(StageSlot* slot);
void Stage_calc_world_matrix2(StageSlot* slot);
