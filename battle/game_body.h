// The battle body: the set-up of one battle (loads, placement, gauges, clock,
// stage, spawn control, cameras) and then, once per task frame until the
// win/lose check writes a result, the battle update and the draw
// registration. Every battle runs through it: arcade, free battle, campaign,
// tutorial and the recorded play demo.
//
// One battle update (game_move) runs twice on every sixth frame at 50 Hz, so
// the world keeps 60 updates a second; each runs the clock, the target
// search, the spawn control, the units, the stage, the object move lists, the
// hit system, the lights, the HUD and result lists, the win/lose check, the
// draw lists and the cameras in a fixed order.
#pragma once
#include "platform/types.h"

using GameStepFn = void (*)();

extern const s16 limit_time_tbl[5];
extern const s16* const Gauge_Tbl[9];
// Face numbers 0 to 27 index the pilot voice tables; faces 1 to 21 have a
// voice group of their own (group face - 1).
constexpr int kVoiceFaces = 28;
constexpr int kPilotVoiceGroups = 21;
extern const u32 appear_voice_tbl[kVoiceFaces][2];
extern GameStepFn const game_body_jmp[2];
extern GameStepFn const body_init_jmp[4];
extern GameStepFn const body_main_jmp[3];

s8 GameBody();
void game_body_init();
void game_body_main();
s8 game_body_sub();
void body_init00();
void body_init10();
void body_init20();
void body_init30();
void body_main00();
void body_main10();
void body_main20();

void game_move();
void game_move_sub();
void game_move_sub_tuto();
void game_trans();
void CenterTrans();

void GameTimerSet();
void GameTimerSub();
void GameGaugeSet();
