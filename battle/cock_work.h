// The cockpit HUD: the element sets, the one move routine of every element
// (`cock_move`), the per-type main and draw routines, the draw preamble and
// the four drawing routines (sprites, frames, plates, shaded plates), the
// information lines and the message words, the face windows, the radar, the
// warnings and danger markers, and the lock-on marker with its name tag.
// docs/hud.md describes the elements and the layout.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

struct PlWork;
struct DrawParamRec;

// The element's own bytes (the record's family area). Each type uses its part.
struct CockWork {
    f32 slide;                 // current slide amount (0 in place)
    s32 radar_heading;         // the radar's last heading (space)
    f32 ammo_frac[2][2];       // [player][weapon] bar fraction
    s8 ammo_warn[2][2];        // [player][weapon] reloading or low
    s8 tut_name;               // team gauge: copy of the tutorial byte
    s8 face_side;              // face window: 0 pilot, 1 operator
    s16 cmd_timer[5];          // tactic: per player slot
    s16 cmd_fade_timer[5];
    s16 own_warn_timer;        // team gauge alarms
    s16 enemy_warn_timer;
    s8 empty_shown[2], empty_word[2], empty_blink[2], empty_count[2];   // per weapon or player
    s8 area_shown[2], area_blink[2], area_count[2];
    s8 lit[2], lit_above[2], lit_below[2], pulse_dir[2];
    f32 approach[4];
    s8 label_shown;
    s8 info_count;
    s16 info_len;
    f32 word_alpha;            // message word
    s16 word_timer;
    s16 mouth;                 // face window
    s16 mouth_ctr;
    s8 talking;
    s8 row_flags;              // target panel: bit 0 enemy targets, 1 enemy escapes, 2 own targets, 3 own escapes
    s8 protect_name;           // target panel: the name row of the unit to protect, 127 none
    s8 left[4];                // target panel: escapes left per side, then targets left per side
    s8 left_prev[4];
    s8 flash[4];
};
inline CockWork* cock_work(ObjWork* w) { return family_of<CockWork>(w); }

using CockFn = void (*)(ObjWork*);
extern const CockFn cock_main_jmp[32];
extern const CockFn type_trans_tbl[32];
extern const CockFn cock_jmp_tbl[4];

// Nonzero per danger direction 0..3 while its marker comes in or is lit.
extern s8 lock_moji[4];
// The line being drawn by the information list (a row and its suffix).
extern u16 in_name_buff[50];

// ---- sets ---------------------------------------------------------------------------------
void CockpitSet();
void DualCockSet();
void CockpitOneSet();
void FaceSet1();
void CockMojiSet(s32 word, s32 list);
// Spawns one element; null when pool 0 is empty.
ObjWork* cock_spawn(s32 type, s32 param);

// ---- phases ------------------------------------------------------------------------------
void cock_move(ObjWork* w);
void cock_init(ObjWork* w);
void cock_main(ObjWork* w);
void cock_die(ObjWork* w);
void cock_erase(ObjWork* w);
// The common end of a main routine: die at result_disp 2, else ask to be drawn.
void cock_end(ObjWork* w);

// ---- the draw preamble and the drawing routines -----------------------------------------
enum CockSlide : u8 { kSlideX, kSlideY, kSlideNone, kSlideXNeg };
// Clears/sets the offset by the element's slide, sets texture word `tex`,
// layer 3, alpha mode 1 and the depth. False when nothing may be drawn
// (hud_off, where the type tests it, or no texture for the word).
bool cock_draw_begin(ObjWork* w, s32 depth, CockSlide slide, bool hud_test = true, s32 tex = 0);
void cock_draw_depth(s32 depth);
void cock_draw_offset(const s32* offset);   // null clears
void cock_draw_texture(s32 word);
// The texture word of the one-screen weapon icons of unit `u`: the second
// icon picture (word 5) in the campaign once the unit has changed into the
// mission's other unit (`icon_alt`), else the first (word 4).
s32 cock_icon_word(const PlWork* u);
void Sprite_disp(DrawParamRec* p, s16 sprite, s16 slot, s16 colour);
void cock_waku_disp(DrawParamRec* p, s8 frame, s8 colour);
void cock_back_disp(DrawParamRec* p, s8 plate, s8 colour);
void cock_back1_disp(DrawParamRec* p, s8 plate);
// An untextured tile of w x h pixels at (x, y) in an RGBA colour word.
void cock_tile(DrawParamRec* p, s32 x, s32 y, s32 w, s32 h, const u32* colour);

// ---- the local player and the split-screen players ------------------------------------------
// Player 0 is the local slot, player 1 the next slot.
s32 cock_slot(s32 player);
PlWork* cock_unit(s32 player);
// Fraction of a weapon's bar (0 for a zero capacity or reload step).
struct PlWeaponWork;

// ---- element types -------------------------------------------------------------------------
void cock_type00_main(ObjWork* w);   // timers 0, 16, 26, 28
void cock_type00_trans(ObjWork* w);
void cock_type01_main(ObjWork* w);   // radar 1, 17
void cock_type01_trans(ObjWork* w);
void cock_type02_main(ObjWork* w);   // vital 2, 18
void cock_type02_trans(ObjWork* w);
void cock_type03_main(ObjWork* w);   // ammunition 3, 19
void cock_type03_trans(ObjWork* w);
void cock_type04_main(ObjWork* w);   // boost 4, 20
void cock_type04_trans(ObjWork* w);
void cock_type05_main(ObjWork* w);   // team gauges 5, 21, 29
void cock_type05_trans(ObjWork* w);
void cock_type06_main(ObjWork* w);   // empty-weapon warnings 6, 22, 23
void cock_type06_trans(ObjWork* w);
void cock_type07_main(ObjWork* w);   // information lines
void cock_type07_trans(ObjWork* w);
void cock_type08_main(ObjWork* w);   // area warnings 8, 24
void cock_type08_trans(ObjWork* w);
void cock_type09_main(ObjWork* w);   // danger markers 9, 25
void cock_type09_trans(ObjWork* w);
void cock_type0a_main(ObjWork* w);   // warning labels
void cock_type0a_trans(ObjWork* w);
void cock_type0b_main(ObjWork* w);   // lock-on tag
void cock_type0b_trans(ObjWork* w);
void cock_type0c_main(ObjWork* w);   // message words
void cock_type0c_trans(ObjWork* w);
void cock_type0d_main(ObjWork* w);   // tactic 13, 27
void cock_type0d_trans(ObjWork* w);
void cock_type0e_main(ObjWork* w);   // face windows 14, 15
void cock_type0e_trans(ObjWork* w);
void cock_type1e_main(ObjWork* w);   // campaign target panel
void cock_type1e_trans(ObjWork* w);
void cock_type1f_main(ObjWork* w);   // watch label
void cock_type1f_trans(ObjWork* w);
void cock_none_trans(ObjWork* w);

// ---- information lines and words ---------------------------------------------------------
void info_param1_set(u16 line);
void info_param0_set(ObjWork* victim);
void draw_info_sub(DrawParamRec* p, const s32* position, s32 count, const u16* codes);
void draw_name_sub(DrawParamRec* p, const s32* position, s32 slot, s32 variant);

// ---- the campaign target panel's rows ---------------------------------------------------------
// A row's words at row kind 0 (the unit to protect) or 1 (a count): name
// rows below 44, 44 targets to destroy, 45 enemy escapes, 46 own targets,
// 47 own escapes.
void target_disp(DrawParamRec* p, ObjWork* w, s32 kind, s32 line, s32 colour);
void target_vital(DrawParamRec* p, ObjWork* w, const PlWork* unit);

// ---- the campaign's speaker face window -------------------------------------------------------
// Opens the window of a face among the battle's six for a line on a mono voice
// channel (position row, request mode, vram slot of the picture); null when
// refused (face 0 or 28, not one of the six, a window already speaking) or
// when no record is free.
ObjWork* OneFaceSet(s32 face, s32 row, s32 mode, s32 slot, s32 channel);
void cock5_move(ObjWork* w);
constexpr u8 kOneFaceKind = 5;     // the window's sub-kind among the cockpit records
// The face window's own bytes.
struct OneFaceWork {
    s16 mouth;        // mouth frame 0 to 2
    s16 talk_frames;  // frames since the window opened
    s8 talking;       // 1 while the voice channel plays
    s8 face;          // face id
    s8 face_slot;     // vram slot of the face picture
    s8 voice_ch;      // mono voice channel of the line
    s8 face_index;    // 0 to 5 among the battle's six faces
    s8 face_pos;      // row of the window positions
};
inline OneFaceWork* one_face_work(ObjWork* w) { return family_of<OneFaceWork>(w); }
constexpr s32 kFaceVramSlots = 2;
struct VramW;
// The face pictures the windows draw, by slot.
extern VramW* vram[kFaceVramSlots];

// ---- the mission's clear mask (campaign types 28, 29) --------------------------------------
u32 cock_clear_mask();
