// The end of a battle: the win/lose check that decides it (GameClearCheck,
// once per fight update) and the battle end that follows (GameClear, once per
// task frame): the finish messages, the slow motion of the decisive moment,
// the result music, pictures and overlays, the difficulty update and, in the
// arcade game, each human's way on (next battle, or out with the ranking
// entry). The battle update keeps running under the battle-end freeze.
#pragma once
#include "battle/game_body.h"
#include "platform/types.h"

struct OneWork;

// ---- win and lose --------------------------------------------------------------------
constexpr int kClearMasks = 41;
// Per clear-condition index: bits 0-4 win conditions, bits 8-12 lose conditions.
extern const u32 OneClearTable[kClearMasks];
using ClearCondFn = s32 (*)(struct OneWork* one);
extern ClearCondFn const win_check_jmp[8];
extern ClearCondFn const lose_check_jmp[8];
s32 em_gauge_zero(struct OneWork* one);
s32 em_target_defeat(struct OneWork* one);
s32 my_target_escape(struct OneWork* one);
s32 em_target_escape(struct OneWork* one);
s32 timer_over(struct OneWork* one);
s32 my_defeat(struct OneWork* one);
s32 my_gauge_zero(struct OneWork* one);
s32 my_target_defeat(struct OneWork* one);
// The battle's result worked out afresh: 0 running, 1 or 2 the side that won
// (bit s), 0xfc time over.
s8 GameClearCheck();

// ---- the battle end ------------------------------------------------------------------
using ClearStepFn = s32 (*)();
using ClearPlayerFn = s32 (*)(s32 player);
// Step lengths of steps 2, 3, 4 and of the stage-clear camera wait: normal
// end, time over, and the campaign's third row.
extern const s16 clear_demo_time_tbl[3][4];
extern const s8 mission_clear_demo_type[16];
// Per face number: the pilot's answer after a won battle, his line after a lost one.
extern const u32 kikan_voice_tbl[kVoiceFaces][2];
extern ClearStepFn const game_clear_jmp[4];
extern ClearStepFn const clear_main_jmp[10];
extern ClearPlayerFn const clear_next_jmp[3];
extern ClearPlayerFn const clear_over_jmp[3];

// 0 while it runs; then 1 (a human goes on) or -2 (game over) in the arcade
// game, always 1 in the free battle and the campaign.
s32 GameClear();
s32 game_clear_init();
s32 game_clear_main();
s32 game_clear_next();
s32 game_clear_exit();
s32 clear_main00();
s32 clear_main10();
s32 clear_main20();
s32 clear_main30();
s32 clear_main40();
s32 clear_main50();
s32 clear_main60();
s32 clear_main70();
s32 clear_main80();
s32 clear_main90();
s32 clear_over(s32 player);
s32 clear_wait(s32 player);
s32 clear_over_init(s32 player);
s32 clear_over_main(s32 player);
s32 clear_over_exit(s32 player);
// 0: the operator's win line; 1: the per-frame step of the pilot's answer.
void clear_voice_req(s8 mode);
