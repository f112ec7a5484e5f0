// Card-screen panel elements (panel set 5). The card screens
// (services/card_screens.*, services/autosave.*) draw nothing themselves:
// each screen step spawns elements with Pset05Set, and every element reads
// the card record (McWork, services/mc_server.h) each frame to decide how it
// looks, when it comes and when it goes. They follow the element life cycle
// of frontend/panel.h (pool 0, move list 6, kind 22).
//
// Card-record names as the panels use them: screen step = McWork::mode,
// sub-step = McWork::step, menu cursor = scr.screen_kind, port cursor =
// scr.port, save-slot cursor = scr.campaign_slot, fade level =
// scr.panel_fade, requested / shown message = scr.message / message_shown,
// ready counter = scr.ack, decision byte = scr.panel_command, teardown =
// scr.close_panels, slot-panel count = scr.slot_panels, slot-list flags =
// scr.slot_panel_flags, menu item count = scr.menu_items; the auto-save port
// mask is SystemWork2's committed bits (autosave_ports).
//
// Types and parameters (pointer):
//  0 title bar (screen kind 0 to 5; the fade level)
//  1 menu item (picture 0 to 5; the fade level)
//  2 list cursor (variant 0 to 12; a cursor byte of the card record)
//  3 card-slot choice (0, 1 the slots, 2 the auto-save's "off")
//  4 message window (key of mc_msg_tbl_tbl)
//  5 save-slot row (slot 0 to 7; the slot in the save image)
//  6 background (the fade level)
//  7 small dialog box (the fade level)
//  8 save-date line (slot, + 0x80 to appear at once; the slot)
//  9 message text (key of amc_msg_tbl_tbl), shown inside a type-10 window
// 10 large window
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

constexpr int kPset05Types = 11;
constexpr int kMcMessages = 40;
constexpr int kAmcMessages = 10;
constexpr int kMcLanguages = 5;
constexpr int kMcMaxLines = 7;
constexpr int kAmcMaxLines = 10;

// The card messages by language (English, French, German, Italian,
// Spanish): per key a null-ended list of Shift-JIS lines whose leading
// full-width spaces centre them in the window.
extern const char* const* const* const mc_msg_tbl_tbl[kMcLanguages];
extern const char* const* const* const amc_msg_tbl_tbl[kMcLanguages];
// The date line of an empty save slot, by language.
extern const char* const no_mission_msg[kMcLanguages];

// The element, or null when pool 0 is empty or the type unknown.
ObjWork* Pset05Set(s32 type, s32 parameter, void* pointer);

void pset05_main(ObjWork* w);
void pset05_int(ObjWork* w);
void pset05_mov(ObjWork* w);
void pset05_die(ObjWork* w);
void pset05_ers(ObjWork* w);
extern void (*const pset05_main_jmp_tbl[4])(ObjWork*);
extern void (*const pset05_mov_jmp_tbl[kPset05Types])(ObjWork*);
extern void (*const pset05_trans_tbl[kPset05Types])(ObjWork*);

// The type area of set 5.
struct Pset05Area {
    s32 x, y;                   // menu item position
    f32 rect[5];                // window x, y, side width, middle width, height
    s32 page;                   // MenuWork's page byte at the spawn
    u32 colour;                 // ABGR of the pictures, recomputed each frame
    const char* const* lines;   // message lines
    u8 count;                   // lines taken
    s8 key;                     // message key
    s8 cursor_seen;             // last cursor value seen, -1 before the first
    s8 message_at_spawn;        // date lines: the requested message at the spawn
    char name[17];              // slot rows: the pilot name, always terminated
    u8 faction;
    u8 extra;                   // extra-mode flag
    u8 used;
    u8 dim;
    u8 date[8];                 // save date (console clock bytes)
    s16 turn;                   // missions played + 1, at most 999
};
