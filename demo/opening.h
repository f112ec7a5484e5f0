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
// The cutscene parts' and the title's sub-steps by step byte 3.
extern OpeningFn const open_demo_jmp[4];
extern OpeningFn const open_demo2_jmp[5];
extern OpeningFn const open_title_jmp[8];
// One full cutscene update and its draw callbacks; the reduced update that
// only moves list 19 (the captions and the title logo) while a scene changes.
void open_demo_init();
void open_demo_fade();
void open_demo_move();
void open_demo_exit();
void open_demo2_send();
void open_demo2_init();
void open_demo2_fade();
void open_demo2_move();
void open_demo2_exit();
void open_title_send();
void open_title_init();
void open_title_fade();
void open_title_move();
void open_title_wait();
void open_title_mask();
void open_title_free();
void open_title_exit();
void move_demo();
void move_trans();
void move_demo2();
void move_trans2();
void send_realtime_tex();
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
