// The parts transfer: how one model part reaches VU1, and the two entry
// points that register a whole unit for drawing.
//
// For each part the draw passes queue, on DMA channel 1 and in this order:
// the part's matrix packet (the 32-qword VU1 input block, built from its
// parts matrix block, the current view, a point light and a fog qword), the
// block of its VU1 program when the program last queued (`Now_micro_code`)
// is another, and the part's own chain from the model container, which runs
// the program. A hidden part, or one without a chain, queues nothing.
#pragma once
#include "platform/types.h"

struct PartsMatrixBlock;
struct PlWork;
struct PlightInfo;

// Register every visible part of a unit (put records of the unit-part queue,
// ascending part number), opaque or translucent (colour scale 128 x factor;
// always the first part set).
void Player_Parts_Trans(PlWork* unit);
void Player_Parts_Trans_Trnsl(PlWork* unit, f32 factor);

// Local-to-screen and local-to-clip matrices of a block from its world
// matrix and the current view.
void CalcPartsMatrix(PartsMatrixBlock* block);

// Build and queue one part (part: console address of its part record; packet:
// the put record's 544-byte matrix packet buffer).
//   Parts_transPL: a unit part, the part record's program, the unit's point light.
//   Parts_trans:   a model without a unit, program 1.
//   Parts_trans1:  the caller's fog qword and program.
//   Parts_trans2:  as Parts_trans1, keeping the block's colour scale.
// Parts_transPL, Parts_trans and Parts_trans1 set the colour scale to 128.
void Parts_transPL(u32 part, PartsMatrixBlock* block, u32 packet, s32 slot, s32 number);
void Parts_trans(u32 part, PartsMatrixBlock* block, u32 packet);
void Parts_trans1(u32 part, PartsMatrixBlock* block, u32 packet, const f32* fog, s32 program);
void Parts_trans2(u32 part, PartsMatrixBlock* block, u32 packet, const f32* fog, s32 program);
// The common tail: matrix packet, program (when it changed), chain.
void Parts_trans_sub(u32 part, PartsMatrixBlock* block, u32 packet, const PlightInfo* light, const f32* fog,
                     s32 program);
