// The pose matrices: one 4 x 4 matrix per node of a unit, rebuilt every
// frame on the matrix library's current matrix and stack.
//
// - Mechs: the nineteen body nodes with two-segment limb IK and feet matched
//   to the floor (PlMakeMat1), then the option parts (PlOptMakeMat).
// - Brontars: one node tree per kind (MaMakeMat; kind 0x26's legs again with
//   IK after its floor check, MaMakeMat2).
// - Battleships: one node tree per type, turrets turned by their node angles
//   (BsMakeMat).
// - Any object: its world matrix (WkMakeMatZYX, WkMakeMatYZX); a unit's
//   space base matrix (SetBaseMat).
//
// Every builder leaves the matrix stack as it found it.
#pragma once
#include "platform/types.h"
#include "platform/vu0.h"
#include "services/load_tables.h"

struct PlWork;
struct ObjWork;

// The builders of the node tables: the unit, its node matrices, node
// translations (offsets) and node angles.
using PoseMatrixFn = void (*)(PlWork* unit, f32 (*mtx)[4][4], f32 (*trn)[4], s32 (*ang)[3]);
using PlMatrixFn = PoseMatrixFn;
using MaMatrixFn = PoseMatrixFn;
using BsMatrixFn = PoseMatrixFn;
// Runs table[type - first] on the unit's node arrays; a type outside the
// table's `count` rows builds nothing and is logged, naming `who`.
void pose_dispatch(PlWork* unit, const char* who, const PoseMatrixFn* table, s32 first, s32 count);
// The steps of the builders on the current matrix: rotate by a node's angles
// (Z, then Y, then X, each taken modulo a turn); place a node: translate by
// its translation, then rotate.
void pose_rotate(const s32* ang);
void pose_place(const f32* trn, const s32* ang);

// ---- mechs (world/pose.cpp) --------------------------------------------------------------
extern const PlMatrixFn pl_matrix1_jmp[kMechTypes];
void PlMakeMat1(PlWork* unit);
void pl_matrixA(PlWork* unit, f32 (*mtx)[4][4], f32 (*trn)[4], s32 (*ang)[3]);
void pl_matrixB(PlWork* unit, f32 (*mtx)[4][4], f32 (*trn)[4], s32 (*ang)[3]);
// One limb from its parent's frame (the current matrix): mtx[0] and mtx[1]
// the two segments, trn[0..2] the translations of the limb's three nodes;
// the current matrix is left at the second segment.
void kx_mk_2mat_IK(PlWork* unit, f32 (*mtx)[4][4], f32 (*trn)[4], s32 (*ang)[3], s32 limb);
// A foot from its shin's frame (the current matrix), matched to the floor.
void mk_plmat_mapmatch(PlWork* unit, f32 (*mtx)[4], const f32* trn, const s32* ang, s32 foot);
void WkMakeMatZYX(ObjWork* w, const f32 (*base)[4]);
void WkMakeMatYZX(ObjWork* w, const f32 (*base)[4]);
void SetBaseMat(PlWork* unit);

// ---- option parts (world/pose_opt.cpp, lists in world/pose_tbl.cpp) ----------------------
// One record of an option-part list; node -1 ends the list.
struct OptPartRec {
    s32 node;       // 19 and up
    s32 ref;        // the node it hangs on (kinds 3, 6, 7, 8: the node whose motion it follows)
    s32 kind;       // 1-12 the builder, 0 none
    s32 reserved;
};
extern const OptPartRec* const PlopDataTbl[kMechTypes];
extern const OptPartRec* const MaopDataTbl[kBrontarTypes];
// Claw heights above the floor below which a claw counts as standing (even,
// odd claw).
extern const f32 claw_height_tbl[2];
// The unit record names its list by a number (cfg.opt_data): 1 + type for the
// mechs, 1 + 21 + kind for the Brontars, 0 none.
u32 PlOptDataOf(s32 unit_type);
const OptPartRec* PlOptList(u32 opt_data);

using OptMatFn = void (*)(PlWork* unit, const OptPartRec* rec);
extern const OptMatFn kx_opt_mat_jmp[13];
void PlOptMakeMat(PlWork* unit);
void kx_opt_mat01(PlWork* unit, const OptPartRec* rec);
void kx_opt_mat02(PlWork* unit, const OptPartRec* rec);
void kx_opt_mat03(PlWork* unit, const OptPartRec* rec);
void kx_opt_mat04(PlWork* unit, const OptPartRec* rec);
void kx_opt_mat05(PlWork* unit, const OptPartRec* rec);
void kx_opt_mat06(PlWork* unit, const OptPartRec* rec);
void kx_opt_mat07(PlWork* unit, const OptPartRec* rec);
void kx_opt_mat08(PlWork* unit, const OptPartRec* rec);
// The Z turn kind 8 applies: z when it lies in -32767..-1, else 0.
s32 kx_opt08_turn(s32 z);
void kx_opt_mat09(PlWork* unit, const OptPartRec* rec);
void kx_opt_mat0a(PlWork* unit, const OptPartRec* rec);
void kx_opt_mat0b(PlWork* unit, const OptPartRec* rec);
void kx_opt_mat0c(PlWork* unit, const OptPartRec* rec);

// The sliding part's private bytes (kind 11, types 0x13 and 0x14): the first
// words of the unit type's area.
struct OptSlideWork {
    f32 offset[3];
    s8 state;       // 0 in, 1 sliding out, 2 out, 3 sliding in
    s8 trigger;     // bit 0 starts it; nonzero holds it out
    s16 timer;
};
// The claws' angles (kind 9, type 0x26): words of the unit type's area,
// claw k's pitch in word 1 + k, its roll in word 13 + k.
constexpr int kClawPitchWord = 1, kClawRollWord = 13;

// ---- Brontars (world/pose_ma.cpp) ------------------------------------------------------------
extern const MaMatrixFn ma_matrix_jmp[kBrontarTypes];
void MaMakeMat(PlWork* unit);
void MaMakeMat2(PlWork* unit);
void ma26_matrix2(PlWork* unit, f32 (*mtx)[4][4], f32 (*off)[4], s32 (*ang)[3]);

// ---- battleships (world/pose_bs.cpp) ---------------------------------------------------------
extern const BsMatrixFn bs_matrix_jmp[kShipTypes];
void BsMakeMat(PlWork* unit);
// The node a battleship node hangs on (-1 for the hull or a node the type
// does not have), and the type's node count; read by the test-disc builder.
s32 BsNodeParent(s32 type, s32 node);
s32 BsNodeCount(s32 type);
