// The game task: its one-time set-up, the frame function that runs the mode
// function of the current mode and then the draw passes of the frame, the
// mode table, and the boot (language, TV setting, logo, hand-over to the
// attract mode).
#pragma once
#include "platform/types.h"

using ModeFn = void (*)();

// Mode functions by the mode byte of SystemWork (0 boot, 1 attract, 2 main
// menu, 3 arcade, 4 free battle, 5 campaign).
extern ModeFn const main_loop_jmp[6];
// Boot steps by the step byte: language, TV setting, logo, exit.
extern ModeFn const main_init_jmp[4];

extern u8 CS_Language;              // language index, kept beside SystemWork +0x99
extern u32 TvSyncTest_texture;      // texture record of the 50/60 Hz test picture (console address)
extern u32 Licensee_texture[2];     // texture records of the logo pack; the logo is [1]
extern const char* const timer_str_tbl[6];   // full-width digits 0 to 5

[[noreturn]] void Init_task();
void init_task_setup();     // what Init_task does before it chains to N_main_loop
[[noreturn]] void N_main_loop();
void n_main_loop_start();   // the mode, step and fade reset N_main_loop does on entry
// One task frame of N_main_loop, without the sleep. The frame calls the mode
// function of the mode byte, or `mode` when one is given (the battle harness
// of the tests runs its battle this way).
void n_main_loop_frame(ModeFn mode = nullptr);
void main_loop(ModeFn mode = nullptr);
void MainInit();

void init_language();
void init_sync_ck();
void init_licensee();
void init_exit();
s32 sync_ck_sub();
s32 Licensee();
void sync_test_draw();
void disp_licensee();

// The countdown digit the 60 Hz test prints for its timer (full-width text).
const char* sync_test_count_text(s32 timer);
// The cursor start of the language step for a host language value.
u8 boot_language_from_host(u16 host);
