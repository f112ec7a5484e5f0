// The memory-card server and the card control record McWork it shares with the
// card screens, the auto-save and the card file sequences.
//
// The server has no thread: a screen posts one command into a one-entry slot
// and the server, stepped once per frame before the screen, takes it, starts
// the card library call, polls it without blocking and records the result.
// With nothing posted it polls the two ports every fourth frame.
#pragma once
#include "platform/mc.h"
#include "platform/types.h"

enum : u8 {
    kMcCmdNone = 0,
    kMcCmdInfo = 1,
    kMcCmdFormat = 2,
    kMcCmdGetdir = 3,
    kMcCmdMkdir = 4,
    kMcCmdOpen = 5,
    kMcCmdClose = 6,
    kMcCmdRead = 7,
    kMcCmdWrite = 8,
    kMcCmdGetfile = 9,
};

// Port states.
enum : u8 {
    kMcStateOk = 0,
    kMcStateOtherKind = 2,
    kMcStateUnformatted = 4,
    kMcStateNoCard = 0x80,
};

struct McPortInfo {
    s32 type;        // 2 a card of this console, 0 none
    s32 formatted;   // 1 formatted, 0 unformatted, -1 error
    s32 free;        // free 1-KB clusters
    s32 result;      // result of the last command run on the port
    s32 fd;          // descriptor of the open file, -1 none
};

// The screen fields that every screen start clears (64 bytes). The card-screen
// panels (frontend/pset05.h) name some of them by meaning: menu cursor =
// screen_kind, port cursor = port, save-slot cursor = campaign_slot, fade
// level = panel_fade, requested / shown message = message / message_shown,
// ready counter = ack, decision byte = panel_command, teardown = close_panels,
// slot-panel count = slot_panels, slot-list flags = slot_panel_flags (0x80
// refresh the rows, 0x40 dim all rows but the cursor's), menu item count =
// menu_items; screen step and sub-step are McWork's mode and step.
struct McScreenWork {
    u8 screen_kind;         // 0 load, 1 save, 2 auto-save setting
    u8 port;                // chosen port, 0 or 1
    u8 card_slot;           // always 0
    s8 campaign_slot;       // 0 to 7, -1 none
    s16 timer;
    u8 _06[2];
    f32 panel_fade;
    s8 message;             // current message id, -1 none
    s8 message_shown;       // id the window reports once open
    u8 ack;                 // panel acknowledgements
    s8 panel_command;       // 0, -1 confirmed, -2 cancelled, -3 close, -4 close for a re-check
    u8 automatic;           // 0 manual, 2 auto-save
    u8 close_panels;
    u8 cursor_kind;
    u8 cursor_value;
    u8 cursor_step;
    u8 cursor_max;
    u8 cursor_axis;         // 0 up/down with wrap, 1 left/right clamped
    u8 result;              // 1 ended, 2 loaded, 4 saved
    u8 slot_panels;
    u8 slot_panel_flags;    // 0x80 saved slot marked, 0x40 slot chosen
    u8 _1a[2];
    f32 bg_fade;
    u8 menu_items;
    u8 autosave_choice;     // 0 port 1, 1 port 2, 2 off
    u8 announce;
    u8 cancelled;           // the load slot select was cancelled
    u8 _24[0x40 - 0x24];
};
static_assert(sizeof(McScreenWork) == 64);

struct McWork {
    u8 mode;
    u8 step;
    u8 sub_step;
    u8 sub_sub_step;
    McPortInfo* port_info[2];
    // server
    u8 command;
    u8 command_step;
    u8 retry;
    u8 command_port;
    u8 command_slot;
    s16 poll_countdown;
    u8 posted_command;
    u8 posted_count;
    u8 posted_port;
    u8 posted_slot;
    u8 running;
    u8 file_step;           // step of the card file sequences
    sceMcTblGetDir* dir_entry;
    sceMcTblGetDir* listing;
    u8* buffer;
    s32 size;
    s32 open_mode;
    u8 focus_polls;
    s32 listing_count;
    char (*repair_list)[64];
    u8 repair_count;
    u8 repair_index;
    u8 repair_pass;         // 0: the next repair pass starts, 1: its file is being written
    u8 port_state[2];
    u8 prev_port_state[2];
    u8 image_from_card[2];
    u8 replaced_bits;
    s32 kb_used[2];
    u8 write_failed;        // a write of the running file sequence failed
    u8 data_file_ok;        // the last directory check found a data file of the right size
    // screens
    McScreenWork scr;
    u8 pad_mask;
    s16 kb_needed;          // 150
};

extern McWork McWork_;
extern McPortInfo McPortInfo_[2];
extern McWork* Mc;

// Points Mc and the port records at their globals and clears the server fields.
void McServerInit();
s32 McServerCmd(s32 command, s32 port, s32 card_slot);   // 0 posted, 1 slot occupied
s32 McServerCmdEndCk();                                    // 1 while a posted or taken command runs
void McServer();

// The busy bytes: card-busy and loader-busy of Ps2_system_work and the
// soft-reset block of SystemWork2.
void mc_busy_set();
void mc_busy_clear();
