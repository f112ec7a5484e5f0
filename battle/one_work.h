// The campaign record and the campaign's mission rows.
//
// OneWork holds everything the campaign knows: its first 0xE00 bytes are one
// save slot of the memory card (copied byte for byte into and out of the save
// image), the last 256 bytes working state of the map and hangar screens that
// a card load leaves alone. MisnConvRec is one mission of a faction's mission
// table (MisnConvTblR for faction 0, MisnConvTblZ for faction 1).
#pragma once
#include <cstddef>

#include "platform/types.h"

// One unit of the hangar (16 bytes); also the layout of the compiled unit
// tables and of the mission's own units.
struct KxDataRec {
    s8 type;              // +0x00 unit type; 41 ends the list, 127 a start table
    s8 sort_key;          // +0x01
    s8 terrain;           // +0x02 0 any stage, 1 and 2 terrain 0 only, 3 terrain 1 only
    s8 pilot_grade;       // +0x03 0 to 4
    s8 disabled;          // +0x04 1: cannot sortie
    s8 _05;
    s8 pilot_sel;         // +0x06 chosen as the player's unit
    s8 partner_sel;       // +0x07 chosen as the partner's unit
    s8 variant;           // +0x08
    s8 weapon_set;        // +0x09 -1 none
    s16 vital_max;        // +0x0a
    s16 vital;            // +0x0c
    s8 serial;            // +0x0e
    s8 _0f;
};
static_assert(sizeof(KxDataRec) == 16 && offsetof(KxDataRec, vital_max) == 10);

// The counters of mission (and event) m.
struct MisnStateRec {
    s8 wins;
    s8 losses;
    s8 open_battles;
    s8 closed_battles;
    s8 open_delay;
    s8 close_delay;
    s8 event_delay;
    s8 _07;
};
static_assert(sizeof(MisnStateRec) == 8);

constexpr std::size_t kOneSavedSize = 0xE00;
constexpr int kOneUnits = 128;

struct OneWork {
    // ---- the saved part (one save slot) ----
    KxDataRec unit_list[kOneUnits];   // +0x000
    u8 pilot_name[16];        // +0x800
    s16 points;               // +0x810 0 to 9999
    s16 sorties;              // +0x812 0 to 999
    s16 mission_no;           // +0x814 row of the faction's mission table
    s8 faction;               // +0x816 0 or 1: the side the player fights on
    s8 map_page;              // +0x817
    s8 variant_count[6];      // +0x818
    u8 _81e[28];
    s8 last_point;            // +0x83a
    s8 mission_count;         // +0x83b
    s8 mission_sel;           // +0x83c
    s8 last_page;             // +0x83d
    s8 page;                  // +0x83e
    s8 unit_count;            // +0x83f
    MisnStateRec misn_state[128];   // +0x840
    u8 _c40[176];
    u32 misn_open[4];         // +0xcf0
    u32 misn_closed[4];       // +0xd00
    u8 _d10[16];
    u32 event_on[4];          // +0xd20
    u32 event_seen[4];        // +0xd30
    s8 point_open[26];        // +0xd40
    u8 _d5a[6];
    u32 shot_down[6];         // +0xd60
    u32 aimed_at;             // +0xd78
    u32 hits_taken;           // +0xd7c
    u32 guarded;              // +0xd80
    u32 attacks;              // +0xd84
    u32 hits;                 // +0xd88
    u32 final_rank;           // +0xd8c
    u32 kills;                // +0xd90
    u32 team_kills;           // +0xd94
    u32 battles;              // +0xd98
    u32 wins;                 // +0xd9c
    u32 grade_count[6];       // +0xda0
    u32 play_frames;          // +0xdb8
    u32 play_minutes;         // +0xdbc
    u32 unlock_a;             // +0xdc0
    u32 unlock_b;             // +0xdc4
    u32 unlock_a_start;       // +0xdc8
    u32 unlock_b_start;       // +0xdcc
    s16 serial[2];            // +0xdd0
    u32 final_score;          // +0xdd4
    s8 ex_mode;               // +0xdd8
    u8 _dd9[3];
    u32 new_marks;            // +0xddc
    u8 _de0[32];
    // ---- the working part (256 bytes, not saved) ----
    s8 hangar_sub;            // +0xe00
    s8 start_err;
    u8 _e02[2];
    s32 cursor_x;             // +0xe04
    s32 cursor_y;
    s32 mwin_x;
    s32 mwin_y;
    s16 wait;                 // +0xe14
    s16 _e16;
    s16 mission_list[8];      // +0xe18
    s8 decide_lock;           // +0xe28
    s8 last_result;
    s8 mwin_input;
    s8 res_state_a;
    s8 res_state_b;
    s8 sort_mode;
    s8 sortie;
    s8 choice;
    s8 row;                   // +0xe30
    s8 ok_cursor;
    s8 guide;
    s8 msg_open;
    s8 mapwin_ready;
    s8 wp_family;
    s8 point;
    s8 clear_cond;            // +0xe37 the condition that decided the battle
    s8 _e38;                  // read by the mission window, never written
    s8 clear_outcome;         // +0xe39 1 won, 2 lost, 0 not yet
    s8 target_defeated[2];    // +0xe3a per side
    s8 target_escaped[2];     // +0xe3c per side
    KxDataRec local_unit[2];  // +0xe3e
    s16 misn_flags;           // +0xe5e
    s8 rating;
    s8 text_flag;
    s16 win_points;           // +0xe62
    s16 loss_points;
    s16 text_first;
    s8 text_lines;
    s8 text_step;
    u8 _e6a[2];
    u32 text_scroll;          // +0xe6c
    u32 final_title;          // +0xe70
    s8 terrain;               // +0xe74
    s8 gauge_lock[2];         // +0xe75 per side
    s8 hud_state;             // +0xe77 the cockpit's campaign gauges shown (gauge_flags)
    s8 events_due;
    s8 event_open;
    s8 change_due;
    s8 quit_cursor;
    s8 mwin_ready;            // +0xe7c
    s8 panel_active;          // +0xe7d 1 while the mission text box or the event window runs
    s16 event_no;             // +0xe7e
    s8 stage_avail[24][5];    // +0xe80
    s8 page_avail[2];         // +0xef8
    s8 mapwin_state;
    s8 from_demo;
    s8 partner_swap;          // +0xefc
    u8 _efd[3];
};
static_assert(offsetof(OneWork, pilot_name) == 0x800 && offsetof(OneWork, mission_no) == 0x814);
static_assert(offsetof(OneWork, faction) == 0x816 && offsetof(OneWork, unit_count) == 0x83f);
static_assert(offsetof(OneWork, misn_state) == 0x840 && offsetof(OneWork, misn_open) == 0xcf0);
static_assert(offsetof(OneWork, event_on) == 0xd20 && offsetof(OneWork, point_open) == 0xd40);
static_assert(offsetof(OneWork, shot_down) == 0xd60 && offsetof(OneWork, grade_count) == 0xda0);
static_assert(offsetof(OneWork, serial) == 0xdd0 && offsetof(OneWork, ex_mode) == 0xdd8);
static_assert(offsetof(OneWork, new_marks) == 0xddc && offsetof(OneWork, hangar_sub) == kOneSavedSize);
static_assert(offsetof(OneWork, clear_cond) == 0xe37 && offsetof(OneWork, target_defeated) == 0xe3a);
static_assert(offsetof(OneWork, stage_avail) == 0xe80 && offsetof(OneWork, partner_swap) == 0xefc);
static_assert(sizeof(OneWork) == 0xF00);

// The record shares the type's name; the type is then `struct OneWork`.
extern struct OneWork OneWork;

// One mission of a faction's mission table (36 bytes).
struct MisnConvRec {
    u8 stage;             // +0x00 0 to 22
    u8 scene;             // +0x01 event set of the stage
    s16 win_points;       // +0x02
    s16 loss_points;      // +0x04
    s16 rating;           // +0x06 0 to 4
    u8 _08;               // 0 or 1 in the data, read by nothing
    u8 clear_index;       // +0x09 row of OneClearTable
    u8 defeat_need[2];    // +0x0a per side, destroyed targets that decide
    u8 escape_need[2];    // +0x0c per side, escaped targets that decide
    s16 gauge[2];         // +0x0e team gauges at the start
    s16 time_limit;       // +0x12 seconds
    s16 flags;            // +0x14
    u8 speaker_set;       // +0x16
    u8 target_show;       // +0x17 127 none
    u8 stage_bits;        // +0x18
    u8 change_index;      // +0x19 row of the unit change, 127 none
    s16 _1a;
    s32 music;            // +0x1c
    s16 standby;          // +0x20 nonzero: a stand-by scene first
    s16 _22;
};
static_assert(sizeof(MisnConvRec) == 36);
static_assert(offsetof(MisnConvRec, clear_index) == 9 && offsetof(MisnConvRec, gauge) == 14 &&
              offsetof(MisnConvRec, change_index) == 25 && offsetof(MisnConvRec, music) == 28 &&
              offsetof(MisnConvRec, standby) == 32);

constexpr int kMissionsR = 110;
constexpr int kMissionsZ = 111;
// The two mission tables (the campaign's data).
extern MisnConvRec MisnConvTblR[kMissionsR];
extern MisnConvRec MisnConvTblZ[kMissionsZ];

// Mission text: per faction and mission the first line, the line count and a
// text flag (6 bytes each), one table per language and faction
// (Mission_data_tbl[language * 2 + faction], kMissionsR or kMissionsZ
// entries). The pause's win-condition display reads the third halfword (the
// flag) as the number of lines the picture moves down.
struct MisnTextRec {
    s16 first;
    s8 lines;
    s8 _3;
    s8 flag;
    s8 _5;
};
static_assert(sizeof(MisnTextRec) == 6);
// Lines kept for each mission's text (at most 6 are shown).
constexpr int kMisnTextLines = 6;
extern const MisnTextRec* const Mission_data_tbl[10];

// The mission row of the campaign record's faction and mission number; null
// (with a log line) when either is out of its table.
const MisnConvRec* current_mission();
