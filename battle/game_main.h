// The arcade game (mode 3): one or two humans pick sides, a course, names and
// units, then fight the battles of the course; between battles the flow sets
// the next round up, shows the briefing and, at a course's start, a stand-by
// scene. A second human may join by pressing START (the challenger screen),
// which takes both back to team selection; on opposite sides the next battle
// is a versus battle. The game ends through the game-over screen back to the
// attract mode, or to the main menu when a player quits from the pause menu.
#pragma once
#include "platform/types.h"

using GameFlowFn = void (*)();

extern GameFlowFn const game_task_jmp[3];
extern GameFlowFn const game_main_jmp[12];
extern GameFlowFn const game_exit_jmp[2];
extern GameFlowFn const here_come_jmp[5];

void MainGame();
// 1 when a stand-by scene plays before the coming battle; kept in standby_on.
s8 StandbyCheck();

void game_init();
void game_main();
void game_exit();
void game_team_select();
void game_stage_select();
void game_name_select();
void game_type_select();
void game_round_init();
void game_brief_demo();
void game_start_demo();
void game_body();
void game_clear();
void game_ending();
void game_here_come();
void game_data_save();
void game_task_exit();
void here_come_init();
void here_come_wait();
void here_come_main();
void here_come_fade();
void here_come_exit();
// The challenger banner (drawn while bit 4 of timer2 is clear).
void here_come_trans();

// The game-over screen: a heading and four pages; 1 on the frame it is done.
s32 TGS_gameover();
// The screen objects of the game-over and campaign screens: move lists 4
// and 5 moved and drawn.
void one_move();
void one_trans();
