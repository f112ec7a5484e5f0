// The attract loop (mode 1): the opening and title, the score and side
// rankings, the tutorial demo and the play demo in turn, left for the main
// menu by START on either pad. It also owns the ranking record's defaults.
#pragma once
#include "platform/types.h"

// Mode function of mode 1, once per task frame.
void MainDemo();
// Zeroes RankWork and copies the default table into its rows (start-up).
void StartRankSet();

using MainDemoFn = void (*)();
// Step routines by the attract step (step byte 1).
extern MainDemoFn const main_demo_jmp_tbl[6];
void demo_init();
void demo_open();
void demo_rank();
void demo_rank1();
void demo_play();
void demo_tuto();

// START on pad 1 or 2 (newly pressed raw word): 1 when found. With kind 0 it
// leaves for the main menu, unless the mode is 2 already.
s32 demo_start_check(s32 kind);
// The clean-up before the main menu.
void demo_end_sub();
// Draws one number of each random generator and drops them.
void demo_call_rand();

struct RankRow;
// The default ranking table.
extern const RankRow rank_init_tbl[8];
