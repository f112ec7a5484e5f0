// The free-battle screen's panel elements (panel family 0): pool-0 records of
// kind 22 on move list 6 that read FreeWork every frame and draw the menu,
// the four unit slots, each pad's markers, cursors and hints, the name-entry
// shade and the yes/no question window. The free-battle flow only writes
// FreeWork and creates them with Pset00Set.
//
// Types: 0 backdrop, 1 unit slots, 2 menu items and pad markers, 3 slot
// cursors, 4 weapon-row cursors, 5 name-entry shade, 6 question window, 7 pad
// hints.
#pragma once
#include "engine/vram.h"
#include "platform/types.h"
#include "world/obj_work.h"

constexpr int kPset00Types = 8;
constexpr int kPset00Variants = 3;

// Variant 0 the mode screen (types 0, 1, 2, 3, 4, 7), 1 the name entry (5),
// 2 a question (6).
void Pset00Set(s32 variant);
void pset00_move(ObjWork* w);
void pset00_trans(ObjWork* w);

extern const s8 pset00_type_tbl[kPset00Variants][7];
// The texture-table word of each unit type's first portrait.
extern const s8 pset00_vram_index01[33];

// A cursor bar: two white lines that slide in from 20 lines (horizontal) or
// 40 pixels (vertical) away as alpha (0 to 256) rises, and a red glow between
// them from the texture at texels (u, v), scaled by glow (0 to 256).
struct Pset00Bar {
    u32 texture;     // console address of a VRAM record; 0 no glow
    s16 depth, x, y;
    s16 e, m, t;     // end length, middle length, thickness
    s16 u, v;        // glow texels; either negative: no glow
    s16 alpha, glow;
};
void PsetCursorTransH(const Pset00Bar& bar);
void PsetCursorTransV(const Pset00Bar& bar);

// Per-type fields, laid over the element's family bytes.
struct Pset00Area {
    f32 alpha[2];        // per pad (type 6: window alpha A, answer alpha B)
    s32 pulse[2], step[2];
    s32 common_pulse, common_step;
    s16 state[2];
    s16 k[2], bar_top[2], bar_h[2], spread[2], arrow_top[2];
    s32 hint[2];
    s8 blink[2];
    s8 blink_common;
    u8 prev_open;
    s8 prev_slot[2];
};
