// Options-screen panel elements (panel set 3), spawned by the options screen
// (frontend/option.*) and read MenuWork, CS_Option_Work and the step bytes
// every frame. They follow the element life cycle of frontend/panel.h.
//
// Types and parameters: 0 header (0 top list, 1 game settings, 2 language);
// 1 game-settings labels; 2 game-settings values; 3 game-settings cursor;
// 4 volume bars; 5 display-adjustment panel; 6 test pattern (0 colour bars,
// 1 grey ramps); 7 top-list label 0 to 3; 8 list cursor (0 top list, 10
// languages); 10 language label 0 to 4. Bit 7 of a label's parameter slides
// it in after a delay. Labels add 1 to MenuWork's pending count once in
// place; the list cursor sets option_hs bit 0x80 once shown and clears it
// when it has gone after a decide (0x01) or cancel (0x02).
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

constexpr int kPset04Types = 11;

// The element, or null when pool 0 is empty or the type unknown (9).
ObjWork* Pset04Set(s32 type, s32 parameter);

void pset04_main(ObjWork* w);
void pset04_int(ObjWork* w);
void pset04_mov(ObjWork* w);
void pset04_die(ObjWork* w);
void pset04_ers(ObjWork* w);
extern void (*const pset04_main_jmp_tbl[4])(ObjWork*);
extern void (*const pset04_mov_jmp_tbl[kPset04Types])(ObjWork*);
extern void (*const pset04_trans_tbl[kPset04Types])(ObjWork*);
