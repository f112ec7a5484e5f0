// The free-battle selection record.
//
// It lives in console memory: its picture record and the VRAM records of the
// screen's pictures are named by console address.
#pragma once
#include <cstddef>

#include "engine/vram.h"
#include "frontend/select_work.h"
#include "platform/memory.h"
#include "platform/types.h"
#include "services/scene_places.h"

constexpr int kFreePictures = 64;

struct FreeWorkRec {
    struct { u8 step; s8 row; } type[2];   // +0x000 unit-choice sub-step and row per player
    u8 entry_bits;              // +0x004
    u8 pad_present;             // +0x005
    u8 menu_ready;              // +0x006
    u8 visits;                  // +0x007
    u8 prompt_kind;             // +0x008
    u8 prompt_answer;           // +0x009
    u8 prompt_player;           // +0x00a
    u8 prompt_done;             // +0x00b
    s8 menu_cursor[2];          // +0x00c
    u8 menu_player;             // +0x00e
    u8 item_flash;              // +0x00f
    u8 item_open;               // +0x010
    u8 ok_player;               // +0x011
    s8 slot_cursor[2];          // +0x012
    s8 slot_editor[4];          // +0x014
    u8 slot_opening;            // +0x018
    u8 slot_open;               // +0x019
    u8 variant_opening;         // +0x01a
    u8 variant_open;            // +0x01b
    u8 slot_stage_ok;           // +0x01c
    u8 stage_random;            // +0x01d
    u8 _01e[2];
    u32 side_kinds[2];          // +0x020
    s8 stage_sel;               // +0x028
    s8 stage_prev;              // +0x029
    s8 stage_id;                // +0x02a
    s8 stage_flag;              // +0x02b
    s8 slot_side[4][2];         // +0x02c value and backup per slot
    s8 slot_ctrl[4][2];         // +0x034
    s8 slot_sel[4][2];          // +0x03c
    s8 slot_level[4][2];        // +0x044
    s8 slot_variant[4][2];      // +0x04c
    s8 slot_kind[4];            // +0x054
    u8 return_steps[4];         // +0x058
    s16 type_timer[2];          // +0x05c
    u8 load_done;               // +0x060
    u8 option_copy[64];         // +0x061
    u8 name_copy[32];           // +0x0a1
    u8 _0c1;
    MenuPadRec pad_rec[2];      // +0x0c2
    u8 _0f6[2];
    VramW stage_pic;            // +0x0f8
    u32 pic_vram[kFreePictures];   // +0x138 VRAM records of the screen's pictures (console addresses)
};
static_assert(offsetof(FreeWorkRec, pad_rec) == 0xc2);
static_assert(offsetof(FreeWorkRec, stage_pic) == 0xf8);
static_assert(sizeof(FreeWorkRec) == 0x238);

inline FreeWorkRec* FreeWork() { return ee_as<FreeWorkRec>(EE_FREE_WORK); }
