// The main menu (mode 2): five choices in a vertical list (arcade battle,
// free battle, campaign, options and a prompt that quits to the demo-disc
// host). Everything on screen is a main-menu panel element (frontend/pset02)
// reading MenuWork; the flow here only changes MenuWork and the system
// records, spawns elements and switches modes. After 3,600 frames without a
// cursor move (1,800 when the title handed over with its logo shown) the
// menu returns to the attract loop at its ranking display.
//
// System bytes used: SystemWork step1 (menu step: 0 init, 1 main, 2 jump,
// 3 exit), step2 (sub-step), step3 (deciding pad: 1 pad 1, 2 pad 2, 0 time
// out), step4 (quit-prompt state), step5 (quit-prompt window handshake: 1
// opening or decided, -1 cancelled, 0 idle), step7 (entry flag: 0x80 from the
// title), timer0 (title background level, 255), timer1 (menu timer), timer2
// (yes/no cursor: 1 No, 0 Yes), entry_mask (active pads), machine_pl_id,
// rank_disp; SystemWork2 game_kind (menu choice), local_slot, game_start,
// title_kept, campaign_start.
#pragma once
#include "platform/types.h"

// The menu's choices: 0 arcade, 1 free battle, 2 campaign, 3 options, 4 quit.
constexpr s32 kMenuChoices = 5;
constexpr s32 kMenuChoiceOptions = 3;
constexpr s32 kMenuChoiceQuit = 4;
constexpr s16 kMenuIdleFrames = 3600;
constexpr s16 kMenuIdleFramesTitle = 1800;

// The menu record, shared with the options screen and the card panels.
struct MenuWork {
    s32 cursor;          // main menu: choice 0 to 4; options: top-list item or language
    u16 blink;           // angle driving the pulse of cursor highlights, every frame
    s16 decide_timer;    // frames left of the decide animation (32 after a decision)
    f32 fade;            // brightness 0.0 to 1.0 of the main-menu panels
    f32 option_fade;     // brightness 0.0 to 1.0 of the options panels
    s16 fade_timer;      // frames left of a 10-frame fade of `fade`
    u8 page;             // 0 main-menu page; 1 options; 3 campaign chosen
    s8 pending;          // elements still appearing (main menu) or labels in place (options)
    u8 option_hs;        // options handshake: 0x80 cursor shown, 0x01 decide, 0x02 cancel
    u8 option_item;      // options top-list item whose sub-screen runs
    u8 label_entry;      // 0x80 while the options labels are to slide in
    u8 _pad[3];
    u8 option_bak[64];   // CS_Option_Work as the options screen opened
};
static_assert(sizeof(MenuWork) == 92);

extern MenuWork MenuWorkRec;
extern MenuWork* Mw;    // set when the menu initialises

void MainMenu();
void menu_init();
void menu_main();
void menu_jump();
void menu_exit();
void menu_work_move_sub();
void menu_work_trans_sub();
void mode_arcade();
void mode_free();
void mode_story();
void mode_option();
void mode_net();
// Back from the options screen: the main step fades the menu in again.
void MenuReturn();
// The quit prompt, every frame of sub-step 5 of the main step.
void taiken_menu_ret_ck();
// Local player slot = lowest set bit of the active-pad mask (also the
// player-slot word); with no bit set the slot is -1 and the word unchanged.
void MachinePlIdSet();
// Overlay draw of the title logo (while the title hands over).
void pelmar_title_trans();

extern void (*const main_menu_jmp_tbl[4])();
extern void (*const menu_jump_jmp_tbl[5])();
