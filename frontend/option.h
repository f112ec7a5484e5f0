// The options screen, run every frame of the main menu's jump step on
// choice 3 (mode_option): a top list of four items (game settings, button
// configuration, display adjustment, language) and a sub-screen per item.
// Every change goes into CS_Option_Work at once (CsSysConfSet); the screen
// leaves through MenuReturn, saving first when auto-save is on and
// anything changed. What it shows are the panel elements of set 3
// (frontend/pset04.*), reading MenuWork and the step bytes.
//
// SystemWork bytes: step2 options step (0 opt_init, 1 opt_main, 2 opt_exit),
// step3 sub-step, step4 sub-screen state, step5 sub-state (the test-pattern
// toggle), step6 display-adjustment row, step7 game-settings row.
#pragma once
#include "platform/types.h"

struct CsOptionWork;

void GameOption();
void opt_init();
void opt_main();
void opt_exit();
extern void (*const opt_jmp_tbl[3])();
void opt_game(CsOptionWork* o);
void opt_btn_conf2(CsOptionWork* o);
void opt_display_adj(CsOptionWork* o);
void opt_language(CsOptionWork* o);

// The key configuration outside the battle: its pictures from `texture`
// (a VRAM texture record put into CockpitWork slot 0).
void KeyCfgInit(u32 texture);
// One frame of it; 1 once it has closed.
s32 KeyCfg();
void KeyCfgBgDraw();
extern u8 KeyCnfWork[64];
extern u8* Kcw;
