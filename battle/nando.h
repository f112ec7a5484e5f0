// Difficulty tracking: every human carries a value 0 to 31 (the unit's
// unit_level) that rises when he does well and falls when he does badly,
// within bounds set by the difficulty setting and the course column; from the
// humans' values each side gets a value (NandoWork.side_level) that sets the
// side gauges, the CPU units' strength and the damage factors. The values
// move at the game start and when a human joins, at the round set-up, during
// the fight (kills) and at the battle end (gauge and time left). The campaign
// plays at a fixed difficulty without adjustment.
#pragma once
#include "battle/nando_work.h"
#include "platform/types.h"

constexpr int kNandoRows = 8;        // difficulty settings 0 to 7
constexpr int kNandoColumns = 13;    // course columns 0 to 12
constexpr int kLimitTimes = 5;       // time-limit settings 0 to 4

// start_level, start_level_vs, cpu_side_level, level_min, level_max.
extern const s8 nando_init_tbl[kNandoRows][5];
// By course column and difficulty: {level_min, level_max}.
extern const s8 StageNandoTbl[kNandoColumns][kNandoRows][2];
// By difficulty and the difference of the two sides' humans.
extern const s8 pl_cpu_tbl[kNandoRows][4];
// By difficulty and up-event counter: {threshold, step}.
extern const s8 nando_game1_tbl[kNandoRows][8][2];
extern const s8 nando_game2_tbl[kNandoRows][8][2];
// By difficulty and eighths of gauge left / of time left.
extern const s8 nando_clr1_tbl[kNandoRows][8];
extern const s8 nando_clr2_tbl[kNandoRows][8];

// The settings as a table index: the option copies come from a saved image.
s32 nando_row(s32 difficulty);
s32 limit_time_row(s32 time_limit_no);

void nando_init();
void nando_pl_set(s8 slot);
void pl_nando_up(s8 slot, s8 step);
void pl_nando_down(s8 slot, s8 step);
void team_nando_ck();
void stage_nando_ck();
void game_nando_ck();
void clear_nando_ck();
