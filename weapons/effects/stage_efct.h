// The effects that belong to a stage rather than to a unit: the ambient
// sprites on a far sphere (0x2b), the sand storm (pefct 0x06 and its layers
// 0x07), the prop lights (0x12), sinking dust (0x28), bursts (0x31), shield
// fragments (0x2c) and the space backdrop (0x1a: dust motes and the sun).
#pragma once
#include <cstddef>

#include "platform/types.h"
#include "world/obj_work.h"

// Texture record (console address) of stage texture word n: the n-th texture
// record of stage slot 0; 0 when there is none.
u32 stage_tex_word(s32 n);

// ---- ambient particles and sand storm ------------------------------------------------
// Stage set-up: the ambient sprites on stages 9, 10, 11, 15 and 16 (none
// while bit 1 of the stage set-up flags is set).
void Efct2bSet();
// Stages 3 and 22: the storm controller, and one of its sand layers.
void SandStormSet();
void SandStormSet2(const f32* position, s32 variant);
// The direction rule of a stage (0 to 4); elevation and azimuth in degrees
// as one particle start draws them.
s32 efct2b_rule(s32 stage);
void efct2b_angles(s32 rule, s32* elevation, s32* azimuth);

void efct2b_move(ObjWork* w);
void pefct06_move(ObjWork* w);
void pefct07_move(ObjWork* w);
void efct_stage_trace(const ObjWork* w, char* out, std::size_t n);
