// The common space actions' tables (unit/sp_common.cpp).
#pragma once
#include "platform/types.h"
#include "services/load_tables.h"

extern const s8 plsp_move_parm[kMechTypes][12];
extern const s8 plsp_up_parm[kMechTypes][6];
extern const u8 plsp_f_bst_wait[8];
extern const s8 plsp_f_bst_hokan[kMechTypes][5];
extern const s8 plsp_sht_hokan[kMechTypes][2];
extern const s16 PlRollSpdToNice[kMechTypes];
extern const f32 vec_dir_tbl[8][4];

// A vector turned toward a goal by a fraction of the angle between them, about
// their common normal, keeping its length.
void SpPlVectorTurnToVectorRate(f32* vector, const f32* goal, f32 rate);
