// The campaign pause's win-condition display: the mission's win-condition
// picture over a dark panel and its difficulty grade. Driven by CS_PauseMove
// while CS_Pause_Work.wincond_open is set; screen phases 0 fading in, 1 shown,
// 2 fading out, 3 closing. START, square, triangle, L1, cross, circle or R1
// of the pausing pad closes it; it takes START for itself every frame.
#pragma once
#include "engine/system_work.h"
#include "platform/types.h"

extern const s16 cond_bg_pos_tbl[6][2];
extern const u32 nando_col_tbl[5];
extern const s16 nando_uv_tbl[5][4];
extern const s8 nando_uv_ofs_tbl[5];
extern const s16 nando_pos_x_tbl[5][5][3];

void win_condition(CsPauseWork* p);
void draw_wincond();
