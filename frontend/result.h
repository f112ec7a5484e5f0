// The result overlay sets of the battle end: set 04 (two humans on this
// console) and set 03 (one human), spawned by the battle-end flow onto move
// list 5; the flow reads back result_done (skip_ok) and result_order.
#pragma once
#include "platform/types.h"

struct ObjWork;

// Ranks the first count unit slots into result_order (best first, ties to the
// lower slot), chooses result_pic and queues the small unit pictures.
void result_check(s32 count);

void Cock04_Set(s32 type, s32 param, s32 player);
void Cock03_Set(s32 type, s32 player);

// Set state of set 04 (index: page side 0 left, 1 right).
extern s32 cock04_scroll_ok[2];
extern s32 cock04_ud_flag[2];
extern s32 cock04_scroll_pos[2];
extern s16 cock04_rnd_data[3];
extern s16 cock03_rnd_data[3];

// Set 01 (link play): a page of the local player and the ranking of four.
void Cock01_Set(s32 type, s32 player);
extern s32 cock01_scroll_ok[4];
extern s32 cock01_scroll_pos[4];
extern s16 cock01_rnd_data[3];

// Set 07, the campaign result (types 0 to 8): the flow makes the background
// (0), the header (1), the closing caption alone (7) or the demo-show game
// over (8); result_done is set by the closing caption.
void Cock07_Set(s32 type);
extern s16 cock07_rnd_data[3];
