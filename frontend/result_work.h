// The result overlays of the battle end: element record, per-player state and
// the routines the sets share (player ranking, result rows, drawing helpers).
//
// Every element is a pool-0 object record on move list 5 (kind 21, number 3):
// param[0] is the page side (set 04: 1 left, 2 right, 0 shared), param[1] the
// unit slot of the player shown, timer[0] the element timer, timer[1] the
// blink cycle, pos[1] the slide offset; the rest lies in the family area
// (ResultWork). docs/results.md describes the sets.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

struct DrawParamRec;

constexpr int kResultRows = 14;
constexpr int kResultList = 5;

struct ResultWork {
    f32 fade[4];          // fade levels 0.0 to 1.0
    s16 rows[kResultRows][2];   // counter: target, shown
    s16 row;              // counter: the row being counted
    s16 hundredths[3];    // counter: final hundredths of the percentage and time rows
    s16 flicker[3];       // counter: rolling hundredths while not final
    s8 blink_on;          // retry window: the chosen entry is highlighted
    s8 pulse_down;        // retry cursor: the glow is falling
};

inline ResultWork* result_work(ObjWork* w) { return family_of<ResultWork>(w); }

// Set 07's own fields (the campaign result). Rows hold 32-bit values: the
// play time runs up to 999 hours (59,999 minutes).
struct Cock07Work {
    f32 fade;             // fade level of types 1, 6, 7 and 8
    s32 rows[20][3];      // counter: target, shown, step
    s16 row;              // counter: row being counted; 20 when all are done
    s16 hundredths[3];    // counter: final hundredths of rows 1 to 3
    s16 flicker;          // counter: rolling hundredths while not final
};
static_assert(sizeof(Cock07Work) <= kObjFamilySize);
inline Cock07Work* cock07_work(ObjWork* w) { return family_of<Cock07Work>(w); }
inline s8 result_param(const ObjWork* w) { return s8(w->param[0]); }
inline s8 result_player(const ObjWork* w) { return s8(w->param[1]); }
inline s16& result_timer_of(ObjWork* w) { return w->timer[0]; }
inline s16& result_cycle(ObjWork* w) { return w->timer[1]; }

// The per-player battle-end state (index: the element's player).
s8 result_state(s32 player);       // cont_disp
s16 result_timer(s32 player);      // cont_timer
s8 result_cont_count(s32 player);  // cont_count
s8 result_retry(s32 player);       // retry_choice

// Takes a record from pool 0 onto the head of list 5 and marks it as a result
// element; null when the pool is empty.
ObjWork* result_spawn(s32 type, s32 param, s32 player, ObjFunc move);
// The phases of an element of `count` types: the start (the type's draw
// routine of `trans`, step 0), the type's update of `mains`, the end and the
// removal.
void result_phases(ObjWork* w, const ObjFunc* mains, const ObjFunc* trans, s32 count);

// A fade level scaled into an 8-bit channel (truncated; negative gives 0).
u32 fade_channel(u32 c, f32 fade);
// An RGBA word whose four channels are scaled by the fade.
u32 fade_rgba(u32 rgba, f32 fade);

// Row targets of the twelve-row sets (04 and 01) for the unit of a slot.
void result_rows12(ResultWork* r, s32 slot);
// Percentage with hundredths; returns the integer part.
s16 result_rate(s32 num, s32 den, s16* hundredths);
s16 result_evasion(s32 slot, s16* hundredths, bool campaign_full);
// Battle time in seconds and hundredths.
s16 result_time(s16* hundredths);

// result_check without the picture loads.
void result_order_set(s32 count);
// Picture number of a unit slot's small picture, -1 none.
s8 result_pic_of(s32 slot);

// Pointer to the texture record of result slot i, null when not loaded.
struct VramW;
VramW* result_texture(s32 slot);

extern const u8 (&kx_model_no)[32][2][5][2];

// Drawing and element helpers every result set uses. The draw state lives in
// the shared DrawParam; begin() resets it for one element's draws.
namespace result_draw {
bool skip();                        // the battle-end skip request is up
void draw_req(ObjWork* w);          // ask for the element's draw this frame
void rise(f32& f, f32 by);          // fade up, held at 1.0
void fall(f32& f, f32 by);          // fade down, held at 0.0
// Texture slot (-1 none) and depth on the cockpit layer, no offset.
void begin(s32 tex_slot, s32 depth);
void set_offset(s32 x, s32 y);
void set_colour(u32 c);
// The window frame of animation frame 0..85.
void cock_waku_disp(DrawParamRec* p, s32 frame);
void strip(const s32 (*v)[4], s32 n, const u32* colours);
// Types 2 and 4: the page slides up from below at 24 a frame (at once on a
// skip); type 2 then spawns the counter (type 3) through the set's spawner.
void slide_main(ObjWork* w, ObjWork* (*spawn_child)(const ObjWork*, s32));

// Type 5, the continue prompt's fades: up while the count runs (state 1),
// the blink of a continue (state 2), and the close, in every later state or
// (`close_on_4_only`) in state 4 alone.
void continue_main(ObjWork* w, bool close_on_4_only);
// Type 6, the static noise: up from state 1 on, 56 random lines of the sheet.
void noise_main(ObjWork* w);
void noise_trans(ObjWork* w);

// Types 7 and 8, the retry window and its cursor: the set's own sprite call
// (texture and screen rectangle numbers).
using SpriteFn = void (*)(DrawParamRec* p, s32 uv, s32 pos);
// The window's first step, in state 5: the fade from 0, no blink, the sound.
// False (nothing started) before state 5.
bool retry_open(ObjWork* w);
// The window's fade up and, in state 6, the blink of the chosen line.
void retry_blink(ObjWork* w, s8 state);
// The cursor's first step, in state 5: 20 frames of the rules closing in.
// False (nothing started) before state 5.
bool cursor_open(ObjWork* w);
// The cursor's glow pulsing by `by` between 0.4 and 1.0.
void cursor_pulse(ResultWork* r, f32 by);
// The window across at x (none: 0, drawn without an offset), its three
// lines at screen rectangles `first_pos` on.
void retry_window_trans(ObjWork* w, s32 x, SpriteFn sprite, s32 first_pos);
// The cursor across at x: two rules closing on the chosen line, its glow.
void retry_cursor_trans(ObjWork* w, s32 x);
}  // namespace result_draw
