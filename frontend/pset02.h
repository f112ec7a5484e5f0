// Main-menu panel elements (panel set 2): background, logo pieces, choice
// labels, cursor bar, emblem, quit question and its yes/no cursor. They live
// on move list 6 from the menu's initialisation until the next pool reset
// and read MenuWork every frame; while its page is not 0 only the background
// and the logo glow draw.
//
// Types and parameters: 0 background; 1 logo (0), logo shadow (5), logo glow
// (6); 2 choice label 0 to 4; 3 cursor bar; 4 emblem; 5 quit question; 6
// yes/no cursor. Bit 7 of the parameter asks types 1 to 4 for a delayed
// entry. Types 1 to 3 decrement MenuWork's pending count once in place.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

constexpr int kPset02Types = 7;

// The element, or null when pool 0 is empty or the type unknown.
ObjWork* Pset02Set(s32 type, s32 parameter);

void pset02_main(ObjWork* w);
void pset02_int(ObjWork* w);
void pset02_mov(ObjWork* w);
void pset02_die(ObjWork* w);
void pset02_ers(ObjWork* w);
extern void (*const pset02_main_jmp_tbl[4])(ObjWork*);
extern void (*const pset02_mov_jmp_tbl[kPset02Types])(ObjWork*);
extern void (*const pset02_trans_tbl[kPset02Types])(ObjWork*);

// The quit question by language: two lines (Shift-JIS).
extern const char* const t05_string_tbl[5][2];

// The type area of set 2.
struct Pset02Area {
    s32 slide;   // horizontal offset of a sliding label, pixels
};
