// The opening of the attract loop (step 1): the publisher logo and the
// rights notice between fades, then the two cutscene parts and the title,
// which hands over to the main menu.
#pragma once
#include "platform/types.h"

// One frame of the opening; at its end it sets mode 2 itself.
void OpeningDemo();

using OpeningFn = void (*)();
// By step byte 2.
extern OpeningFn const opening_demo_jmp[5];
void open_init();
void open_logo();
// The cutscene parts and the title.
void open_demo();
void open_demo2();
void open_title();
// The logo step by step byte 3.
extern OpeningFn const open_logo_jmp[3];
void open_logo_init();
void open_logo_move();
void open_logo_exit();

// Background callbacks: the fade band of the cutscenes, the publisher logo,
// the rights notice.
void demo_fade_mask();
void vespin_logo_trans();
void copyright_trans();

// The cast of the cutscene: slots 0 to 5.
extern const s8 pl_demo_buff_tbl[6];
extern const s8 wp_demo_buff_tbl[6];
extern const s8 dm_team_buff_tbl[6];
// Frames each logo screen holds between its fades.
constexpr s16 kLogoHoldFrames = 180;
