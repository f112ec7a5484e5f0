// The three records every part of the game shares: SystemWork, SystemWork2 and
// the display/DMA/VRAM block Ps2_system_work, with their start-up clearing, the
// clearing of the pause and cockpit records and of the stage model slots, and
// the program's hand-written memory move and clear routines.
//
// SystemWork and SystemWork2 are ordinary globals of 768 bytes. Each falls into
// three blocks that are cleared at different times:
//   bytes   0-255  system_work_init / system_work2_init (start-up and task start)
//   bytes 256-767  each game start (game_init and the other mode starts)
//   bytes 512-767  each round start (game_round_init, free_round_init ...)
// so a field lives in the block whose clearing it must survive. docs/records.md
// lists every field with the names the parts of the game use for it.
//
// Ps2_system_work is read by the DMA hardware and lives in console memory at a
// fixed address.
#pragma once
#include <cstddef>

#include "engine/dma_queue.h"
#include "engine/ee_map.h"
#include "engine/vram.h"
#include "platform/libgraph.h"
#include "platform/memory.h"
#include "platform/types.h"

struct ObjWork;

constexpr std::size_t kSysBlockGame = 0x100;    // first byte cleared at each game start
constexpr std::size_t kSysBlockRound = 0x200;   // first byte cleared at each round start
constexpr std::size_t kSysWorkSize = 0x300;

// One side's battle gauge.
struct SideGauge {
    s16 gauge_full;       // at the start of the battle
    s16 gauge_now;
    s16 gauge_shown;      // as the HUD shows it
};
static_assert(sizeof(SideGauge) == 6);

// ---- SystemWork (768 bytes) -------------------------------------------------
struct SystemWork {
    // ---- bytes 0-255: defaults again at every system_work_init ----
    u8 mode;              // +0x00 index into main_loop_jmp
    u8 step1;             // +0x01 the nested step bytes of the mode's step machine
    u8 step2;             // +0x02 (the boot steps: phase)
    u8 step3;             // +0x03 (sub-phase)
    u8 step4;             // +0x04 (cursor)
    u8 step5;             // +0x05 (panel finished)
    u8 step6;             // +0x06 (panel ready)
    s8 step7;             // +0x07 (panel command)
    s16 timer0;           // +0x08 frame timers of the steps
    s16 timer1;           // +0x0a
    s16 timer2;           // +0x0c count-down of the current battle step
    s16 timer3;           // +0x0e second count-down, -1 idle
    s8 rank_disp[2];      // +0x10 ranking-display bytes (cleared by the main menu)
    s8 pause_disable;     // +0x12 nonzero: no pause in this battle (network battle, after a quit)
    u8 _13;
    s32 machine_pl_id;    // +0x14 the local player's slot
    u8 _18[0x3f - 0x18];
    u8 soft_reset_pending;  // +0x3f
    u8 _40;
    u8 started;           // +0x41 1 from start-up on
    u8 _42[0x46 - 0x42];
    s8 opt_difficulty;    // +0x46 option copies: difficulty (default 3)
    s8 force_gauge_lock;  // +0x47 nonzero blocks the forced gauge change
    s8 hud_off;           // +0x48 nonzero hides the cockpit HUD elements
    u8 join_mask;         // +0x49 bit p: pad p joins or continues and must choose its units
    u8 _4a[0x4f - 0x4a];
    u8 sound_output;      // +0x4f sound output mode in effect
    u8 _50[0x57 - 0x50];
    u8 entry_mask;        // +0x57 bit p: the human of slot p takes part
    u8 stream_pause;      // +0x58
    u8 _59;
    u8 lockon_marker;     // +0x5a read by the lock-on marker set-up (default 2)
    u8 _5b[0x5e - 0x5b];
    s8 opt_damage_level;  // +0x5e option copy (default 2)
    s8 tutorial;          // +0x5f nonzero while the tutorial runs
    u8 _60[0x68 - 0x60];
    s8 listener_camera;   // +0x68 camera the distance volume listens at, -1 none
    u8 _69[0x6d - 0x69];
    s8 opt_timer;         // +0x6d option copy of the time-limit index (default 2)
    s8 play_demo_no;      // +0x6e number of the recorded play demo
    s8 play_demo;         // +0x6f nonzero while the recorded play demo runs
    s8 standby;           // +0x70 nonzero while a stand-by scene runs
    s8 attract_demo;      // +0x71 1 while the attract loop's step routine runs
    s8 rank_entry_state[2];  // +0x72 per player: 0 none, 1 looked at, 3 entered
    s8 rank_entry_pos[2];    // +0x74 per player: row of the ranking entry
    s8 tuto_set;          // +0x76 tutorial showing run next: 0 ground, 1 space
    s8 demo_no;           // +0x77 demo scene being played
    s8 demo_alt;          // +0x78 attract loop: 0 the tutorial demo comes next, else the play demo
    u8 _79[0x98 - 0x79];
    u8 ntsc;              // +0x98 60 Hz flag: 0 PAL 50 Hz, nonzero NTSC 60 Hz
    s8 language;          // +0x99 0 to 4
    s8 loading_disp;      // +0x9a nonzero while the now-loading indicator runs
    u8 _9b;
    u16 demo_language;    // +0x9c copies of the demo-host values
    u16 demo_aspect;      // +0x9e
    u16 demo_playmode;    // +0xa0
    u16 demo_to_inactive; // +0xa2
    u16 demo_to_gameplay; // +0xa4
    u8 _a6[0x100 - 0xa6];

    // ---- bytes 256-511: kept for the whole game ----
    s8 stage_no;          // +0x100 0 to 22
    s8 stage_kind;        // +0x101 0 ground, 1 space: which of a player's units a battle uses
    s16 battle_frames;    // +0x102 frames counted while the battle clock runs
    s32 game_frames;      // +0x104 +1 per battle update; its low bits pick voice variants
    s8 side_humans[2];    // +0x108 humans per side
    s8 side_cpu_units[2]; // +0x10a per-side count byte of the enemy table
    s8 side_destroyed[2]; // +0x10c per-side destroy count (cleared at battle set-up)
    s8 cpu_slot[2][4][2]; // +0x10e per side, four {unit type, variant}, -1 none
    SideGauge gauge[2];   // +0x11e
    s16 time_sec;         // +0x12a remaining whole seconds
    s16 time_frames;      // +0x12c remaining frames, 0 time over
    s8 round_rnd;         // +0x12e random byte drawn per round
    s8 skip_req;          // +0x12f a skip button was pressed in the battle end
    u8 _130[0x14a - 0x130];
    s8 split_screen;      // +0x14a screen split for two humans (from dual_play at battle start)
    s8 dual_play;         // +0x14b two humans on the console
    s8 app_count[4];      // +0x14c entry-order counters, two per side
    s8 load_type[6];      // +0x150 unit types to load, each once, -1 free
    s8 load_var[6];       // +0x156 variant of each
    s8 load_side[6];      // +0x15c side of each
    s8 class_flag;        // +0x162 stages 9, 10, 11, 17: reduced gravity, no water
    u8 _163;
    s8 result_pic[4];     // +0x164 small unit picture of each result place, -1 none
    u8 _168[0x171 - 0x168];
    s8 space_stage;       // +0x171 stages 12 to 16
    s8 kind_changed;      // +0x172 0, or stage_kind + 1 when the stage kind changed
    s8 continue_mask;     // +0x173 bit p: player p continued or joined in the battle end
    s8 view_slot;         // +0x174 camera record of the view being drawn, -1 none
    s8 damage_level;      // +0x175 the game's copy of opt_damage_level
    s8 difficulty;        // +0x176 the game's copy: row of nando_init_tbl
    u8 _177;
    u8 result_order[4];   // +0x178 slots in the order of the result overlay, 255 none
    s8 team_tactic[2];    // +0x17c per side the order the side's human gives its CPU units
    u8 _17e[2];
    // The scene cast of the stand-by and scripted scenes.
    s8 demo_type[6];      // +0x180 unit type of each slot, -1 empty
    s8 demo_var[6];       // +0x186
    s8 demo_team[6];      // +0x18c
    s8 demo_enemy[4];     // +0x192 small-enemy kinds, -1 none
    s8 demo_sortie[4];    // +0x196 set-piece model-load bytes
    s8 demo_face[6];      // +0x19a face types
    f32 game_fade[3];     // +0x1a0 model fade colour of the game overlays (1.0 normal)
    f32 cockpit_fade[3];  // +0x1ac model fade colour of the cockpit overlays
    u8 demo_look_req;     // +0x1b8 scene stage-look request: row | 0x80, 0 none
    s8 ending_done;       // +0x1b9 set when the ending has finished
    u8 _1ba[0x200 - 0x1ba];

    // ---- bytes 512-767: cleared at every round start ----
    alignas(16) f32 space_centre[4];  // +0x200 centre of the battle area (space stages)
    f32 space_centre_prev[4];         // +0x210
    f32 space_prop_centre[4];         // +0x220 mean position of the space props
    ObjWork* finish_attacker;         // +0x230 who caused the battle end
    ObjWork* dome_obj;                // +0x238 the stage-2 dome prop or null
    u32 floor_data;       // +0x240 published stage floor grid (console address)
    u32 em_motion;        // +0x244 key-frame motions of the small-enemy figures (console address)
    ObjWork* finish_unit; // +0x248 whose loss or time-out ended the battle
    const f32 (*view_mtx[2])[4];  // +0x250 view matrix of the camera shown on screen 0 and 1
    u32 motion_area;      // +0x260 battle motion area: the common damage-motion pack (console address)
    s8 shown_camera[2];   // +0x264 camera record shown on screen 0 and 1
    s8 screen_under_water[2];  // +0x266 water test of the shown eye, -1 not yet tested
    s8 view_screen;       // +0x268 screen drawn this frame: 0 full, 1 left, 2 right
    s8 last_camera[2];    // +0x269 camera last drawn on screen 0 and 1
    s8 loop_hold;         // +0x26b hold byte of the main loop
    s8 gauge_flash[2];    // +0x26c per side
    s8 entry_order;       // +0x26e row of pl_app_rnd_tbl for this round
    s8 restart_index;     // +0x26f last restart offset index
    s8 gauge_hold[2];     // +0x270 frames the HUD holds the shown team gauge
    s8 zako_alive[2];     // +0x272 per side the counted small enemies alive
    s8 cpu_alive[2];      // +0x274 per side the counted CPU units alive
    s8 opening;           // +0x276 1 from battle set-up until the start count-down ends
    s8 stclr_cam_state;   // +0x277 1 when the stage-clear camera frames two records
    s8 centre_hold;       // +0x278 nonzero stops space_centre following the units
    s8 draw_flag;         // +0x279 the battle ended in a draw
    u8 clear_step;        // +0x27a battle-end step of the clear sequence
    s8 start_hold;        // +0x27b battle-start hold
    s8 end_hold;          // +0x27c hold set by the clear check
    u8 _27d[3];
    s8 result;            // +0x280 0 running; bit s: side s won; 0xfc time over, -4 draw
    s8 result_disp;       // +0x281 stage of the battle end for the HUD and overlays
    s8 freeze;            // +0x282 0 all move, 1 units on two frames of four, 2 only HUD and overlays
    s8 skip_ok;           // +0x283 a skip was accepted
    u8 ope_voice_no;      // +0x284 operator voice set 0 to 6
    s8 voice_hold;        // +0x285 8 after the appearance voice line
    s8 time_over;         // +0x286
    u8 pilot_line_priority;  // +0x287 priority of the pilot line last started
    s8 clear_frames;      // +0x288 battle-end frame counter; bit value 2 also freezes
    u8 ope_line_priority; // +0x289 priority of the operator line last started
    u8 se_pause;          // +0x28a sound-effect loops paused
    u8 finish_sound;      // +0x28b sound kind of the deciding blow
    u8 _28c[2];
    s16 voice_timer;      // +0x28e pilot-voice delay of events 6 to 8
    s16 info_no[8];       // +0x290 HUD information lines, -1 none
    s16 info_timer[8];    // +0x2a0
    s8 face_no[4];        // +0x2b0 face (pilot voice) number per slot, 0 none
    s8 side_face[2];      // +0x2b4 per side the commander (operator) face, 0 none
    s8 face_state;        // +0x2b6 2: appearance line requested
    s8 face_expr;         // +0x2b7
    s8 ope_voice_alt;     // +0x2b8
    s8 voice_state[6];    // +0x2b9 voice state of speakers 0 to 5 (face_no, then side_face)
    u8 _2bf[kSysWorkSize - 0x2bf];
};
static_assert(sizeof(SystemWork) == kSysWorkSize);

// SystemWork2::game_kind values.
constexpr s8 kGameKindArcade = 0;
constexpr s8 kGameKindFree = 1;
constexpr s8 kGameKindCampaign = 2;

// ---- SystemWork2 (768 bytes) ------------------------------------------------
struct SystemWork2 {
    // ---- bytes 0-255: cleared by system_work2_init ----
    s8 game_kind;         // +0x00 0 arcade, 1 free battle, 2 campaign, 3 options, 4 link play
    s8 progress;          // +0x01 progress code of the game flow
    s8 menu_arg0;         // +0x02
    u8 soft_reset_block;  // +0x03 nonzero while the memory-card code runs
    u8 _04[2];
    s8 local_slot;        // +0x06 slot of the local human
    s8 menu_arg1;         // +0x07
    s8 menu_arg2;         // +0x08
    u8 kbd_open;          // +0x09 1 once the software keyboard's window is shown
    s8 campaign_extra;    // +0x0a extra-mode choice handed to a new campaign
    u8 _0b;
    u32 vblank_counter;   // +0x0c +1 at every V-blank
    // The blocks from +0x10 to +0xaf are kept in the save image.
    u8 names_other[2][2][16];  // +0x10 remembered names of the other game kinds, by player and side
    u8 _50[4];
    u8 name_link[16];     // +0x54 remembered name of link play
    u8 saved_misc[12];    // +0x64
    u8 pl_name_saved[2][16];   // +0x70 remembered names of game kind 1, by player
    u8 brontar_block[32]; // +0x90 first u32: Brontar kinds destroyed in game kind 0
    s8 pl_level[4];       // +0xb0 per slot the difficulty value carried between rounds
    s8 pl_level_vs[4];    // +0xb4 the same while humans stand on both sides
    s8 time_limit_no;     // +0xb8 0 to 4
    u8 _b9;
    u8 autosave_port;     // +0xba port bit of the card the auto-save uses
    u8 autosave_ports;    // +0xbb committed auto-save port bits
    s16 free_battles;     // +0xbc battles fought in free battle, at most 998
    s8 hold_bits;         // +0xbe L1/R1 bits held at the free-battle confirmations
    s8 campaign_cleared[2];  // +0xbf per faction, set when its ending starts
    s8 start_demo_done;   // +0xc1 set by the campaign start scene
    u8 _c2[0xd0 - 0xc2];
    s8 game_start[3];     // +0xd0 the main menu's game-start bytes (0, 1, 1 at a game's start)
    s8 title_kept;        // +0xd3 the title handed over to the menu with its logo shown
    s8 campaign_start;    // +0xd4 cleared when the menu starts the campaign
    u8 _d5[0x100 - 0xd5];

    // ---- bytes 256-511: kept for the whole game ----
    f32 model_dist_sq;    // +0x100 squared distance within which unit models are drawn in full
    s8 pl_side[4];        // +0x104 side of each player slot, -1 none
    // The two players' unit choices, 2 x player + stage kind: ground and space.
    s8 pl_unit[8];        // +0x108 unit type, -1 none
    s8 pl_variant[8];     // +0x110
    s8 pl_weapon[8];      // +0x118 weapon set
    s8 side_group[2];     // +0x120 per side the StageNoTbl row, -1 none
    s8 side_round[2];     // +0x122 per side the column reached
    s8 side_vs_wins[2];   // +0x124 versus wins, at most 98
    s8 vs_stage;          // +0x126 column of the versus row, -1 none
    s8 vs_stage2;         // +0x127 the byte after it, -1 with it
    s8 cur_group;         // +0x128 row of the next battle
    s8 cur_round;         // +0x129 column of the next battle
    s8 entry_block;       // +0x12a nonzero blocks a challenger's entry
    s8 entry_req;         // +0x12b pads that pressed START to enter
    s8 player_mask;       // +0x12c human slots of the game
    s8 player_side;       // +0x12d side the human players fight on
    s8 first_player;      // +0x12e lowest human slot, -1 none
    s8 cont_mask;         // +0x12f players going through continue or game over
    u8 pl_name[4][16];    // +0x130 pilot names (Shift-JIS)
    s8 pl_name_len[4];    // +0x170 characters of each pilot name
    s8 slot_pad[4];       // +0x174 free battle: the pad of each slot, -1 the CPU
    s8 cont_disp[2];      // +0x178 continue overlay state per player
    s16 cont_timer[2];    // +0x17a
    s8 cont_count[2];     // +0x17e
    s8 cont_step[2];      // +0x180
    s8 pl_rank[4];        // +0x182 0 to 14
    s8 standby_seen;      // +0x186 players that saw the stand-by scene
    s8 prev_stage_kind;   // +0x187 -1 none
    s8 timer_stop;        // +0x188 infinite time
    s8 bgm_special_done;  // +0x189
    s8 pl_cpu_level[4];   // +0x18a per unit record the free-battle CPU level 0 to 4
    s8 lock_line_done[5]; // +0x18e per unit slot: a special lock-on line was played
    u8 brief_mask;        // +0x193 bit per slot: the briefing is to be shown to it
    s8 pl_face[4];        // +0x194 the player's face number, 0 for no reserved name
    s8 rsel_choice[2];    // +0x198
    s8 prev_side_humans[2];  // +0x19a
    s8 side_cpu_need[2];  // +0x19c 2 minus the side's humans
    s16 score_gain;       // +0x19e
    s8 battles_done;      // +0x1a0 arcade battles ended in this game
    s8 challenger_in;     // +0x1a1
    s8 retry_choice[2];   // +0x1a2 retry window entry per player: 0 upper, 1 lower
    s8 music_req;         // +0x1a4 the team select starts the selection music
    u8 _1a5[0x200 - 0x1a5];

    // ---- bytes 512-767: cleared at every round start ----
    s8 retire;            // +0x200 the player quit the battle from the pause menu
    s8 versus;            // +0x201 both sides have humans
    s8 stage_flags;       // +0x202 bit 0 no stage objects, 1 no ambient effects, 2 stages 2 and 6
    s8 clear_demo;        // +0x203 clear-demo type (row of clear_demo_time_tbl)
    u32 battle_time;      // +0x204 battle frames
    s8 standby_on;        // +0x208
    s8 quit_req;          // +0x209 leave the game from the pause menu
    s8 finish_cam;        // +0x20a defeat pending: the finish camera is due
    s8 clearing;          // +0x20b the battle end runs; sound requests are dropped while paused
    s8 watch_mode;        // +0x20c
    s8 watch_slot;        // +0x20d
    s8 timer_hold;        // +0x20e holds the battle clock
    s8 watch_fixed;       // +0x20f fixed watch choice, 0 automatic switching
    s16 watch_timer;      // +0x210 watch switch timer
    s8 win_flag;          // +0x212
    s8 watch_changed;     // +0x213 the watched unit changed: the watch camera starts a new shot
    u8 voice_stream[4];   // +0x214 per voice stream the face playing, then its priority count
    s8 voice_mute[6];     // +0x218 campaign speaker slot muted
    s8 extra_alive[2];    // +0x21e per side the uncounted extras alive
    u8 _220[kSysWorkSize - 0x220];
};
static_assert(sizeof(SystemWork2) == kSysWorkSize);

// ---- Ps2_system_work (84,080 bytes, in console memory) -------------------------
struct alignas(16) Ps2SystemWork {
    GsDBuffDc dbuff;          // +0x000 double-buffer record (display and draw environments)
    u32 draw_index;           // +0x330 frame parity, 0 or 1
    s16 vblank_count;         // +0x334 V-blanks during this frame
    s16 swap_request;         // +0x336
    u32 field;                // +0x338 0 or 1, from the GS status at the swap
    u32 _33c;
    u32 frame_counter;        // +0x340 +1 per main-thread frame
    u8 _344[0x350 - 0x344];
    DmaQueDesc dma_que[2][10];  // +0x350 DMA queue descriptors, by frame buffer and channel
    VramW vram_w[256];        // +0x620 VRAM texture records
    VramMapArea vram_map;     // +0x4620 VRAM page map, CLUT areas
    ImagePkt image_pkt[2][kImagePktPerFrame];  // +0x4730 image packets per frame buffer
    u8 image_pkt_used[2][kImagePktPerFrame];   // +0x14730 in-use bytes
    u32 image_pkt_count[2];       // +0x14830
    TexState tex_state;       // +0x14838 texture area limits and TIM2 level list
    u8 _14858[0x10];
    u32 draw_pass_flags;      // +0x14868 bit 1 model groups and opaque queue, bit 3 stage, bit 4 translucent queue
    u8 stage_set;             // +0x1486c written by stage set-up
    u8 fog_last;              // +0x1486d fog state last sent (-1 none)
    u8 card_busy;             // +0x1486e a soft reset waits while set
    u8 loader_busy;           // +0x1486f set by the background loader and the card code
};
static_assert(sizeof(Ps2SystemWork) == 84080);

// ---- records cleared here that belong to other parts of the game ---------------
constexpr u32 kStageSlotSize = 85920;
constexpr int kStageSlotCount = 5;

extern SystemWork SystemWork_;     // the records themselves ...
extern SystemWork2 SystemWork2_;
extern SystemWork* Sys;            // ... and the pointers the program uses
extern SystemWork2* Sys2;
extern Ps2SystemWork* Ps2_w;
Ps2SystemWork& Ps2_system_work();  // at EE_PS2_SYSTEM_WORK
u8* Ps2_stage_work();              // 5 stage model slots of 85,920 bytes

// The pause record (frontend/pause.*): who paused, the menu page and
// cursor, the fades, and the key-configuration and win-condition screens.
struct CsPauseWork {
    u8 state;             // +0x00 0 running, 1 paused by pad 1, 2 by pad 2
    u8 active;            // +0x01 pads that play this battle (bit 0 pad 1)
    u8 idle_level;        // +0x02 0 to 20, rises once the idle timer has run out
    s8 req[2];            // +0x03 per pad: 0 none, 2 pause requested (or kept)
    u8 _05;
    s16 idle_timer;       // +0x06 frames without a held button, from 18000
    s16 fade;             // +0x08 10 to 0: fades a whole screen in and out
    u8 phase;             // +0x0a screen phase: menu 0 fading in, 1 open
    u8 page;              // +0x0b 0 standard menu, 1 dialog, 2 campaign menu
    s8 cursor;            // +0x0c
    s8 highlight;         // +0x0d index into cursor_pos_tbl
    s16 dialog;           // +0x0e 10 to 0: fades the cursor and the dialog
    u8 start_lock;        // +0x10 the screen takes START: the pausing pad's START does not resume
    u8 keyconf_open;      // +0x11
    u8 keyconf_phase;     // +0x12 0 fading in, 1 editing, 2 fading out, 3 closing
    s8 flash;             // +0x13 32 to 0 after a decision
    u8 wincond_open;      // +0x14
    u8 sub;               // +0x15 step within the page
    u8 fade_started;      // +0x16
    u8 _17;
    u32 lit;              // +0x18 bit n+1 lights item n; bits 9, 10 the dialog's yes and no
    s16 dim;              // +0x1c 10 to 0: fades the dim layer in
    u16 cursor_phase;     // +0x1e angle of the cursor's glow
};
static_assert(sizeof(CsPauseWork) == 32);
extern CsPauseWork CS_Pause_Work;
// The cockpit's eight texture words (battle/stage_model_tbl.h names them).
extern u32 CockpitWork[8];

void SystemWorkInit();
void system_work_init();
void system_work2_init();
// Zeroes bytes [from, kSysWorkSize) of both system records: kSysBlockGame at a
// game start, kSysBlockRound at a round start.
void system_work_clear_from(std::size_t from);
void Work_init();
void work_init_sub(void* address, s32 count);
void Init_stage_work();
void Reset_stage_work();

// Memory movers: (source, destination, count), count in units of the routine's
// width. A count of 0 moves nothing.
void Mem_move(const void* src, void* dst, u32 count);     // 4 bytes
void Mem_move16(const void* src, void* dst, u32 count);   // 16 bytes
void Mem_move16a(const void* src, void* dst, u32 count);
void Mem_move16b(const void* src, void* dst, u32 count);
void Mem_move32(const void* src, void* dst, u32 count);   // 32 bytes
void Mem_move32a(const void* src, void* dst, u32 count);
void Mem_move32b(const void* src, void* dst, u32 count);
void Mem_move64(const void* src, void* dst, u32 count);   // 64 bytes
// Zero the words from start up to the word before end; nothing when end <= start.
void Clear_Mem(void* start, void* end);

// Every offset the other parts of the game, the save image and the DMA
// hardware rely on.
#define KX_AT(rec, field, off) static_assert(offsetof(rec, field) == (off), #rec "." #field)
KX_AT(SystemWork, mode, 0x00);
KX_AT(SystemWork, step1, 0x01);
KX_AT(SystemWork, step2, 0x02);
KX_AT(SystemWork, step3, 0x03);
KX_AT(SystemWork, step4, 0x04);
KX_AT(SystemWork, step5, 0x05);
KX_AT(SystemWork, step6, 0x06);
KX_AT(SystemWork, step7, 0x07);
KX_AT(SystemWork, timer0, 0x08);
KX_AT(SystemWork, timer1, 0x0a);
KX_AT(SystemWork, timer2, 0x0c);
KX_AT(SystemWork, timer3, 0x0e);
KX_AT(SystemWork, rank_disp, 0x10);
KX_AT(SystemWork, pause_disable, 0x12);
KX_AT(SystemWork, machine_pl_id, 0x14);
KX_AT(SystemWork, soft_reset_pending, 0x3f);
KX_AT(SystemWork, started, 0x41);
KX_AT(SystemWork, opt_difficulty, 0x46);
KX_AT(SystemWork, sound_output, 0x4f);
KX_AT(SystemWork, entry_mask, 0x57);
KX_AT(SystemWork, stream_pause, 0x58);
KX_AT(SystemWork, lockon_marker, 0x5a);
KX_AT(SystemWork, opt_damage_level, 0x5e);
KX_AT(SystemWork, tutorial, 0x5f);
KX_AT(SystemWork, listener_camera, 0x68);
KX_AT(SystemWork, opt_timer, 0x6d);
KX_AT(SystemWork, play_demo_no, 0x6e);
KX_AT(SystemWork, play_demo, 0x6f);
KX_AT(SystemWork, attract_demo, 0x71);   // the attract loop's bytes survive the game-start clears
KX_AT(SystemWork, rank_entry_state, 0x72);
KX_AT(SystemWork, rank_entry_pos, 0x74);
KX_AT(SystemWork, demo_alt, 0x78);
KX_AT(SystemWork, ntsc, 0x98);
KX_AT(SystemWork, language, 0x99);
KX_AT(SystemWork, loading_disp, 0x9a);
KX_AT(SystemWork, demo_language, 0x9c);
KX_AT(SystemWork, demo_aspect, 0x9e);
KX_AT(SystemWork, demo_playmode, 0xa0);
KX_AT(SystemWork, demo_to_inactive, 0xa2);
KX_AT(SystemWork, demo_to_gameplay, 0xa4);
KX_AT(SystemWork, stage_no, kSysBlockGame);
KX_AT(SystemWork, battle_frames, 0x102);
KX_AT(SystemWork, game_frames, 0x104);
KX_AT(SystemWork, split_screen, 0x14a);
KX_AT(SystemWork, dual_play, 0x14b);
KX_AT(SystemWork, load_type, 0x150);
KX_AT(SystemWork, space_stage, 0x171);
KX_AT(SystemWork, view_slot, 0x174);
KX_AT(SystemWork, demo_type, 0x180);
KX_AT(SystemWork, demo_face, 0x19a);
KX_AT(SystemWork, game_fade, 0x1a0);
KX_AT(SystemWork, cockpit_fade, 0x1ac);
KX_AT(SystemWork, space_centre, kSysBlockRound);
KX_AT(SystemWork, floor_data, 0x240);
KX_AT(SystemWork, finish_unit, 0x248);
KX_AT(SystemWork, result, 0x280);
KX_AT(SystemWork, result_disp, 0x281);
KX_AT(SystemWork, freeze, 0x282);
KX_AT(SystemWork, skip_ok, 0x283);
KX_AT(SystemWork, ope_voice_no, 0x284);
KX_AT(SystemWork, pilot_line_priority, 0x287);
KX_AT(SystemWork, clear_frames, 0x288);
KX_AT(SystemWork, finish_sound, 0x28b);
KX_AT(SystemWork, voice_timer, 0x28e);
KX_AT(SystemWork, face_no, 0x2b0);
KX_AT(SystemWork, side_face, 0x2b4);
// Host pointers of the round block are 8-aligned.
static_assert(offsetof(SystemWork, finish_attacker) % 8 == 0 && offsetof(SystemWork, dome_obj) % 8 == 0);
static_assert(offsetof(SystemWork, view_mtx) % 8 == 0 && offsetof(SystemWork, finish_attacker) >= kSysBlockRound);
static_assert(offsetof(SystemWork, dome_obj) >= kSysBlockRound && offsetof(SystemWork, view_mtx) >= kSysBlockRound);
// Kept by the round start (set before it, read after it).
static_assert(offsetof(SystemWork, difficulty) < kSysBlockRound && offsetof(SystemWork, damage_level) < kSysBlockRound);
static_assert(offsetof(SystemWork, side_humans) < kSysBlockRound && offsetof(SystemWork, tuto_set) < kSysBlockGame);

KX_AT(SystemWork2, game_kind, 0x00);
KX_AT(SystemWork2, progress, 0x01);
KX_AT(SystemWork2, soft_reset_block, 0x03);
KX_AT(SystemWork2, local_slot, 0x06);
KX_AT(SystemWork2, kbd_open, 0x09);
KX_AT(SystemWork2, vblank_counter, 0x0c);
// The save image's blocks.
KX_AT(SystemWork2, names_other, 0x10);
KX_AT(SystemWork2, name_link, 0x54);
KX_AT(SystemWork2, saved_misc, 0x64);
KX_AT(SystemWork2, pl_name_saved, 0x70);
KX_AT(SystemWork2, brontar_block, 0x90);
static_assert(offsetof(SystemWork2, brontar_block) + sizeof(SystemWork2::brontar_block) == 0xb0);
KX_AT(SystemWork2, autosave_port, 0xba);
KX_AT(SystemWork2, autosave_ports, 0xbb);
KX_AT(SystemWork2, model_dist_sq, kSysBlockGame);
KX_AT(SystemWork2, pl_side, 0x104);
KX_AT(SystemWork2, pl_unit, 0x108);
KX_AT(SystemWork2, pl_variant, 0x110);
KX_AT(SystemWork2, pl_weapon, 0x118);
KX_AT(SystemWork2, pl_name, 0x130);
KX_AT(SystemWork2, pl_name_len, 0x170);
KX_AT(SystemWork2, retry_choice, 0x1a2);
KX_AT(SystemWork, result_pic, 0x164);
KX_AT(SystemWork2, pl_face, 0x194);
KX_AT(SystemWork2, retire, kSysBlockRound);
KX_AT(SystemWork2, finish_cam, 0x20a);
KX_AT(SystemWork2, clearing, 0x20b);
KX_AT(SystemWork2, game_start, 0xd0);
KX_AT(SystemWork2, title_kept, 0xd3);
KX_AT(SystemWork2, campaign_start, 0xd4);
KX_AT(SystemWork2, watch_mode, 0x20c);
KX_AT(SystemWork2, voice_stream, 0x214);
KX_AT(SystemWork2, voice_mute, 0x218);
static_assert(offsetof(SystemWork2, campaign_extra) < kSysBlockGame && offsetof(SystemWork2, hold_bits) < kSysBlockRound);
static_assert(offsetof(SystemWork2, cur_group) < kSysBlockRound);

KX_AT(Ps2SystemWork, draw_index, 0x330);
KX_AT(Ps2SystemWork, vblank_count, 0x334);
KX_AT(Ps2SystemWork, swap_request, 0x336);
KX_AT(Ps2SystemWork, field, 0x338);
KX_AT(Ps2SystemWork, frame_counter, 0x340);
KX_AT(Ps2SystemWork, dma_que, 0x350);
KX_AT(Ps2SystemWork, vram_w, 0x620);
KX_AT(Ps2SystemWork, vram_map, 0x4620);
KX_AT(Ps2SystemWork, image_pkt, 0x4730);
KX_AT(Ps2SystemWork, image_pkt_used, 0x14730);
KX_AT(Ps2SystemWork, image_pkt_count, 0x14830);
KX_AT(Ps2SystemWork, tex_state, 0x14838);
KX_AT(Ps2SystemWork, draw_pass_flags, 0x14868);
KX_AT(Ps2SystemWork, stage_set, 0x1486c);
KX_AT(Ps2SystemWork, fog_last, 0x1486d);
KX_AT(Ps2SystemWork, card_busy, 0x1486e);
KX_AT(Ps2SystemWork, loader_busy, 0x1486f);
#undef KX_AT
