// The stage of a battle: its set-up and per-update hooks, the two GS fog
// sets, the following of the space battle centre, the light zones and the
// animated stage texture (world/stage.cpp); and the drawing of the five
// stage model slots with culling, fog switching and the back board
// (world/stage_draw.cpp). The slots are engine/stage_slot.h.
#pragma once
#include "battle/stage_work.h"
#include "platform/types.h"
#include "services/load_tables.h"   // kStages

struct StageSlot;

// One row of the stage table: two light rows and the stage centre.
struct StageDataRow {
    StageLightRow light[2];
    f32 centre[4];
};
extern const StageDataRow StageDataTbl[kStages];
// The placement list of each stage (its set objects), null without one.
extern const u8* const StageSetTable[kStages];

// Per stage two fog rows {near, far, far value, near value} and two colours
// {R, G, B, 0}.
extern const f32 stage_fograte_tbl[kStages][2][4];
extern const u16 stage_fogcol_tbl[kStages][2][4];

// The slots each stage's init hook activates: bit s for slot s (1 to 3).
// Slot 0 is activated on every ground stage by Stage_init itself.
extern const u8 stage_hook_slots[kStages];
// The hooks of each stage, by stage number.
using StageHook = void (*)();
extern const StageHook Stage_init_jmp[kStages];
extern const StageHook Stage_move_jmp[kStages];

// Battle set-up (after the loader filled the slots and the pools were reset)
// and the per-update move (after the units).
void Stage_init();
void Stage_move();
// Activates a slot: the stage centre as its position, no rotation, scale 1.
void Stage_init_sub(s32 slot);
// Builds fog set `set` from a fog row and a colour (f <= n gives no fog).
void stage_fog_build(s32 set, const f32* rate, const u16* colour);
// Registers the stage drawing (while `transfer` is set); the callback sets
// the stage bit of the frame's draw passes.
void StageTransSet();
void stage_trans();
// 1 when p lies in a second-light zone of the current stage.
s32 ExtraLightInCheck(const f32* p);
// The animated stage texture is engine/ipu_movie.h's: the hooks start it into
// slot 3's first texture record and step it once per update.

// ---- drawing (world/stage_draw.cpp) ----------------------------------------------------
extern const u8 culling_hosei_index[kStages];
extern const f32 culling_hosei_data[4];
// Draws the stage for the current view.
void Stage_trans();
// Draws one slot with a VU1 program, culling mode 0 (none), 1 or 2, a fog
// set and a colour scale.
void Stage_trans_sub(u8* slot, s32 program, s32 mode, s32 fog, f32 scale);
// Makes fog set n current: 1 when it switched (and queued its FOGCOL), else 0.
s32 stage_fogcol_set(s32 n);
// Clears the screen with the back board in the current view's fog colour.
void Backboard_trans();
// Forget which loaded, inactive slots were reported (a new stage).
void stage_draw_reset();
// Matrices of the active slots for the current view.
void Stage_matrix();
void SetClippingMatrix(f32 (*dst)[4], f32 w, f32 h, f32 d, f32 n, f32 f);
// 1 when all six points lie outside one common plane of the clip volume.
s32 culling_ck(const f32 (*clip)[4], const f32 (*points)[4]);
