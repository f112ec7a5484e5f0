// The three records every part of the game shares: SystemWork, SystemWork2 and
// the display/DMA/VRAM block Ps2_system_work, with their start-up clearing, the
// clearing of the unit, pause, cockpit and stage records, and the program's
// hand-written memory move and clear routines.
//
// SystemWork and SystemWork2 are ordinary globals. Ps2_system_work is read by
// the DMA hardware and lives in console memory at a fixed address.
#pragma once
#include <cstddef>

#include "engine/dma_queue.h"
#include "engine/ee_map.h"
#include "engine/vram.h"
#include "platform/libgraph.h"
#include "platform/memory.h"
#include "platform/types.h"

// ---- SystemWork (768 bytes) -------------------------------------------------
// Bytes 0-255 get their defaults again at every system_work_init; bytes
// 256-767 keep their values until SystemWorkInit, so the two halves are kept
// as separate blocks.
struct SystemWorkLow {
    u8 mode;              // +0x00 index into main_loop_jmp
    u8 step;              // +0x01 step of the mode's step machine
    u8 phase;             // +0x02 phase of the current step
    u8 sub_phase;         // +0x03
    u8 cursor;            // +0x04
    u8 panel_finished;    // +0x05
    u8 panel_ready;       // +0x06
    s8 panel_command;     // +0x07
    s16 timer;            // +0x08 step timer
    s16 timer2;           // +0x0a second step timer or index
    u8 _0c[0x14 - 0x0c];
    u32 local_pad_choice; // +0x14
    u8 _18[0x3f - 0x18];
    u8 soft_reset_pending;  // +0x3f
    u8 _40;
    u8 started;           // +0x41 set to 1 at start-up
    u8 _42[0x46 - 0x42];
    u8 difficulty;        // +0x46 difficulty in effect
    u8 _47[0x4f - 0x47];
    u8 sound_output;      // +0x4f sound output mode in effect
    u8 _50[0x57 - 0x50];
    u8 entered_players;   // +0x57 bit n: player n plays from a pad
    u8 stream_pause;      // +0x58
    u8 _59;
    u8 lockon_marker;     // +0x5a
    u8 _5b[0x5e - 0x5b];
    u8 damage_level;      // +0x5e damage level in effect
    u8 tutorial;          // +0x5f tutorial running
    u8 _60[0x68 - 0x60];
    s8 listener_camera;   // +0x68 listener camera, -1 none
    u8 _69[0x6d - 0x69];
    u8 timer_speed;       // +0x6d timer speed in effect
    u8 _6e;
    u8 play_demo;         // +0x6f recorded play demo running
    u8 _70[0x98 - 0x70];
    u8 ntsc;              // +0x98 60 Hz flag: 0 PAL 50 Hz, nonzero NTSC 60 Hz
    u8 language;          // +0x99 language index 0 to 4
    u8 now_loading;       // +0x9a nonzero while the now-loading picture is to show
    u8 _9b;
    u16 demo_language;    // +0x9c copies of the demo-host values
    u16 demo_aspect;      // +0x9e
    u16 demo_playmode;    // +0xa0
    u16 demo_to_inactive; // +0xa2
    u16 demo_to_gameplay; // +0xa4
    u8 _a6[0x100 - 0xa6];
};
static_assert(sizeof(SystemWorkLow) == 0x100);

struct SystemWorkHigh {
    u8 stage;             // +0x100 stage number
    u8 stage_kind;        // +0x101 0 ground, 1 space: which of a player's two units a battle uses
    u8 _102[0x104 - 0x102];
    u32 battle_frame;     // +0x104 battle frame counter
    u8 _108[0x14a - 0x108];
    u8 split_screen;      // +0x14a split-screen flag of the running battle
    u8 split_request;     // +0x14b split-screen request of the next battle
    u8 _14c[0x150 - 0x14c];
    s8 scene_types[6];    // +0x150 unit types of the coming battle, -1 empty (the unit loads' types)
    s8 load_var[6];       // +0x156 variant of each of those types
    s8 load_side[6];      // +0x15c team of each of those types
    u8 dual_play;         // +0x162 two players on the console
    u8 _163;
    s8 face_no[4];        // +0x164 face number of each seat, 0 none
    s8 side_face[2];      // +0x168 face number of each team, 0 none
    u8 _16a[0x171 - 0x16a];
    u8 space_stage;       // +0x171
    u8 freeze;            // +0x172 battle freeze: 2 frozen; nonzero with battle-end bit 2 also frozen
    u8 battle_end_flags;  // +0x173
    s8 current_camera;    // +0x174 the camera record culling looks through
    u8 _175[0x180 - 0x175];
    // The scene cast of the stand-by and scripted scenes.
    s8 demo_type[6];      // +0x180 unit type of each slot, -1 empty
    s8 demo_var[6];       // +0x186
    s8 demo_team[6];      // +0x18c
    s8 demo_enemy[4];     // +0x192 small-enemy kinds, -1 none
    s8 demo_sortie[4];    // +0x196 set-piece model-load bytes
    s8 demo_face[6];      // +0x19a face types
    f32 game_fade[3];     // +0x1a0 model fade colour of the game overlays (1.0 normal)
    f32 cockpit_fade[3];  // +0x1ac model fade colour of the cockpit overlays
    u8 _1b8[0x240 - 0x1b8];
    u32 floor_data;       // +0x240 stage floor data (console address)
    u32 em_motion;        // +0x244 the scene's enemy motion data (console address)
    u32 defeated_unit;    // +0x248 record of the defeated unit
    u32 motion_area;      // +0x24c start of the battle's motion area (console address)
    u8 _250[0x280 - 0x250];
    u8 battle_decided;    // +0x280
    u8 _281[0x284 - 0x281];
    u8 operator_no;       // +0x284 operator 0 to 6 of the battle
    u8 _285[0x287 - 0x285];
    u8 pilot_line_priority;  // +0x287
    u8 _288[0x28b - 0x288];
    u8 defeat_sound;      // +0x28b
    u8 _28c[0x28e - 0x28c];
    s16 pilot_cooldown;   // +0x28e cool-down of pilot events 6 to 8
    u8 _290[0x2b0 - 0x290];
    u8 pilot_no[0x10];    // +0x2b0 pilot number of slot or speaker i
    u8 _2c0[0x300 - 0x2c0];
};
static_assert(sizeof(SystemWorkHigh) == 0x200);

struct SystemWork {
    SystemWorkLow lo;     // bytes 0-255
    SystemWorkHigh hi;    // bytes 256-767
};
static_assert(sizeof(SystemWork) == 768);
static_assert(offsetof(SystemWork, lo.ntsc) == 0x98);
static_assert(offsetof(SystemWork, lo.demo_to_gameplay) == 0xa4);
static_assert(offsetof(SystemWork, lo.listener_camera) == 0x68);
static_assert(offsetof(SystemWork, hi.split_screen) == 0x14a);
static_assert(offsetof(SystemWork, hi.scene_types) == 0x150);
static_assert(offsetof(SystemWork, hi.defeated_unit) == 0x248);
static_assert(offsetof(SystemWork, hi.pilot_no) == 0x2b0);

// ---- SystemWork2 (768 bytes; the first 256 are cleared by system_work2_init) --
struct SystemWork2 {
    u8 game_kind;         // +0x00 game kind or menu choice
    u8 progress;          // +0x01 progress code of the game flow
    u8 _02;
    u8 soft_reset_block;  // +0x03 nonzero while the memory-card code runs
    u8 _04[2];
    u8 local_player;      // +0x06
    u8 _07[2];
    u8 keyboard_shown;    // +0x09
    u8 _0a[2];
    u32 vblank_counter;   // +0x0c +1 at every V-blank
    u8 names_other[0x40]; // +0x10 remembered names, 32 x player + 16 x side
    u8 _50[4];
    u8 name_link[0x10];   // +0x54 remembered name of link play
    u8 saved_misc[0x0c];  // +0x64 kept in the save image
    u8 names_kind1[0x20]; // +0x70 remembered names of game kind 1
    u8 brontar_block[0x20];  // +0x90 first u32: Brontar kinds destroyed
    u8 _b0[0xba - 0xb0];
    u8 autosave_port;     // +0xba port bit of the card the auto-save uses
    u8 autosave_ports;    // +0xbb committed auto-save port bits
    u8 _bc[0x100 - 0xbc];
    f32 model_distance;   // +0x100 model distance limit
    u8 side[0x2c];        // +0x104 + player: the player's side
    u8 pilot_name[0x40];  // +0x130 + 16 x player
    u8 name_length[0x24]; // +0x170 + player
    u8 face[0x76];        // +0x194 + player
    u8 defeat_pending;    // +0x20a
    u8 battle_clear;      // +0x20b
    u8 watch_mode;        // +0x20c
    u8 _20d[0x214 - 0x20d];
    u8 voice_speaker_priority[4];  // +0x214 to +0x217
    u8 speaker_mute[0x10];         // +0x218 + i
    // Unit choices of the two players, by seat (2 x player) plus the stage
    // kind: unit type (0xff none), variant and weapon set.
    u8 pl_unit[4];                 // +0x228
    u8 pl_variant[4];              // +0x22c
    u8 pl_weapon[4];               // +0x230
    u8 _234[0x300 - 0x234];
};
static_assert(sizeof(SystemWork2) == 768);
static_assert(offsetof(SystemWork2, vblank_counter) == 0x0c);
static_assert(offsetof(SystemWork2, name_link) == 0x54);
static_assert(offsetof(SystemWork2, brontar_block) == 0x90);
static_assert(offsetof(SystemWork2, autosave_ports) == 0xbb);
static_assert(offsetof(SystemWork2, model_distance) == 0x100);
static_assert(offsetof(SystemWork2, side) == 0x104);
static_assert(offsetof(SystemWork2, pilot_name) == 0x130);
static_assert(offsetof(SystemWork2, name_length) == 0x170);
static_assert(offsetof(SystemWork2, face) == 0x194);
static_assert(offsetof(SystemWork2, defeat_pending) == 0x20a);
static_assert(offsetof(SystemWork2, voice_speaker_priority) == 0x214);
static_assert(offsetof(SystemWork2, speaker_mute) == 0x218);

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
static_assert(offsetof(Ps2SystemWork, draw_index) == 0x330);
static_assert(offsetof(Ps2SystemWork, frame_counter) == 0x340);
static_assert(offsetof(Ps2SystemWork, dma_que) == 0x350);
static_assert(offsetof(Ps2SystemWork, vram_w) == 0x620);
static_assert(offsetof(Ps2SystemWork, vram_map) == 0x4620);
static_assert(offsetof(Ps2SystemWork, image_pkt) == 0x4730);
static_assert(offsetof(Ps2SystemWork, image_pkt_used) == 0x14730);
static_assert(offsetof(Ps2SystemWork, image_pkt_count) == 0x14830);
static_assert(offsetof(Ps2SystemWork, tex_state) == 0x14838);
static_assert(offsetof(Ps2SystemWork, draw_pass_flags) == 0x14868);
static_assert(offsetof(Ps2SystemWork, loader_busy) == 0x1486f);

// ---- records cleared here that belong to other parts of the game ---------------
constexpr std::size_t kPlayerWorkSize = 0x2100;
constexpr int kPlayerWorkCount = 5;
constexpr u32 kStageSlotSize = 85920;
constexpr int kStageSlotCount = 5;

// The unit records, held as raw bytes until the unit code lays its record over
// them. The slot byte is the first byte of the record's last 64-byte block.
struct alignas(16) PlayerWorkRaw {
    u8 bytes[kPlayerWorkSize];
};
constexpr std::size_t kPlayerWorkSlotByte = kPlayerWorkSize - 64;

extern SystemWork SystemWork_;     // the records themselves ...
extern SystemWork2 SystemWork2_;
extern SystemWork* Sys;            // ... and the pointers the program uses
extern SystemWork2* Sys2;
extern Ps2SystemWork* Ps2_w;
Ps2SystemWork& Ps2_system_work();  // at EE_PS2_SYSTEM_WORK
u8* Ps2_stage_work();              // 5 stage model slots of 85,920 bytes

extern PlayerWorkRaw PlayerWork[kPlayerWorkCount];
extern u8 CS_Pause_Work[56];
extern u8 CockpitWork[48];
extern u8 StageWork[0x600];

void SystemWorkInit();
void system_work_init();
void system_work2_init();
void Work_init();
void Init_player_work(PlayerWorkRaw* record, int slot);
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

// Every field offset the records above name.
#define KX_AT(rec, field, off) static_assert(offsetof(rec, field) == (off), #rec "." #field)
KX_AT(SystemWork, lo.step, 0x01);
KX_AT(SystemWork, lo.panel_command, 0x07);
KX_AT(SystemWork, lo.timer, 0x08);
KX_AT(SystemWork, lo.timer2, 0x0a);
KX_AT(SystemWork, lo.local_pad_choice, 0x14);
KX_AT(SystemWork, lo.soft_reset_pending, 0x3f);
KX_AT(SystemWork, lo.started, 0x41);
KX_AT(SystemWork, lo.difficulty, 0x46);
KX_AT(SystemWork, lo.sound_output, 0x4f);
KX_AT(SystemWork, lo.entered_players, 0x57);
KX_AT(SystemWork, lo.stream_pause, 0x58);
KX_AT(SystemWork, lo.lockon_marker, 0x5a);
KX_AT(SystemWork, lo.damage_level, 0x5e);
KX_AT(SystemWork, lo.tutorial, 0x5f);
KX_AT(SystemWork, lo.timer_speed, 0x6d);
KX_AT(SystemWork, lo.play_demo, 0x6f);
KX_AT(SystemWork, lo.language, 0x99);
KX_AT(SystemWork, lo.demo_language, 0x9c);
KX_AT(SystemWork, lo.demo_aspect, 0x9e);
KX_AT(SystemWork, lo.demo_playmode, 0xa0);
KX_AT(SystemWork, lo.demo_to_inactive, 0xa2);
KX_AT(SystemWork, hi.stage, 0x100);
KX_AT(SystemWork, hi.battle_frame, 0x104);
KX_AT(SystemWork, hi.split_request, 0x14b);
KX_AT(SystemWork, hi.space_stage, 0x171);
KX_AT(SystemWork, hi.stage_kind, 0x101);
KX_AT(SystemWork, hi.load_var, 0x156);
KX_AT(SystemWork, hi.load_side, 0x15c);
KX_AT(SystemWork, hi.dual_play, 0x162);
KX_AT(SystemWork, hi.face_no, 0x164);
KX_AT(SystemWork, hi.side_face, 0x168);
KX_AT(SystemWork, hi.demo_type, 0x180);
KX_AT(SystemWork, hi.demo_enemy, 0x192);
KX_AT(SystemWork, hi.demo_face, 0x19a);
KX_AT(SystemWork, hi.em_motion, 0x244);
KX_AT(SystemWork, hi.motion_area, 0x24c);
KX_AT(SystemWork2, pl_unit, 0x228);
KX_AT(SystemWork2, pl_weapon, 0x230);
KX_AT(SystemWork, hi.floor_data, 0x240);
KX_AT(SystemWork, hi.battle_decided, 0x280);
KX_AT(SystemWork, hi.operator_no, 0x284);
KX_AT(SystemWork, hi.pilot_line_priority, 0x287);
KX_AT(SystemWork, hi.defeat_sound, 0x28b);
KX_AT(SystemWork, hi.pilot_cooldown, 0x28e);
KX_AT(SystemWork2, progress, 0x01);
KX_AT(SystemWork2, soft_reset_block, 0x03);
KX_AT(SystemWork2, local_player, 0x06);
KX_AT(SystemWork2, keyboard_shown, 0x09);
KX_AT(SystemWork2, names_other, 0x10);
KX_AT(SystemWork2, saved_misc, 0x64);
KX_AT(SystemWork2, names_kind1, 0x70);
KX_AT(SystemWork2, autosave_port, 0xba);
KX_AT(SystemWork2, battle_clear, 0x20b);
KX_AT(SystemWork2, watch_mode, 0x20c);
KX_AT(Ps2SystemWork, vblank_count, 0x334);
KX_AT(Ps2SystemWork, swap_request, 0x336);
KX_AT(Ps2SystemWork, field, 0x338);
KX_AT(Ps2SystemWork, stage_set, 0x1486c);
KX_AT(Ps2SystemWork, fog_last, 0x1486d);
KX_AT(Ps2SystemWork, card_busy, 0x1486e);
KX_AT(SystemWork, lo.now_loading, 0x9a);
KX_AT(SystemWork, hi.freeze, 0x172);
KX_AT(SystemWork, hi.battle_end_flags, 0x173);
KX_AT(SystemWork, hi.current_camera, 0x174);
KX_AT(SystemWork, hi.game_fade, 0x1a0);
KX_AT(SystemWork, hi.cockpit_fade, 0x1ac);
#undef KX_AT
