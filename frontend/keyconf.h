// The key configuration of the pause menu (and of the options screen): both
// pads at once assign one of nine actions to each of their eight action
// buttons and switch their vibration; every change goes into CS_Option_Work
// at once. Driven by CS_PauseMove while CS_Pause_Work.keyconf_open is set;
// it takes START for itself (the START lock) every frame.
//
// Rows of a pad's column: 0 to 7 the buttons circle, triangle, cross,
// square, L1, R1, L2, R2; 8 vibration; 9 defaults (also SELECT); 10 exit
// (also START). The editor opens with both cursors on the exit row.
#pragma once
#include "engine/system_work.h"
#include "frontend/pause.h"
#include "platform/types.h"

// One pad's editor.
struct CsGmkeyWork {
    s8 row;           // +0x00 0 to 10
    s8 pad;           // +0x01 0 or 1
    s8 vibration;     // +0x02 0 off, 1 on
    s8 actions[8];    // +0x03 action 0 to 8 per button, in the option record's button order
    s8 frames;        // +0x0b frames on the row (bit 4 blinks the value arrows)
    s8 countdown;     // +0x0c 32 after the default or exit row was triggered
    u8 _0d;
    u16 cursor_phase; // +0x0e glow angle of the row cursor
};
static_assert(sizeof(CsGmkeyWork) == 16);

extern CsGmkeyWork CS_Gmkey_Work[2];
// The settings as the editor opened (vibration, then the eight actions) per
// pad: values unlike these are drawn in the highlight colour.
extern s8 conf_bak[2][9];

constexpr s32 kKeyTexEntries = 34;
extern const StripEntry key_tex_tbl[kKeyTexEntries];
// Row -> the button's index in the option record (square, triangle, L1,
// cross, circle, R1, L2, R2).
extern const s8 pad_stick_tbl[8];
// x of the second label of actions 5 and 6, by language.
extern const s16 spe_key_pos_tbl[5][2];
// The defaults of the default row (option order).
extern const s8 key_default_tbl[8];

void CS_GmkeyInit();
void CS_KeyConf_Move(CsPauseWork* p);
void keyconf_move_sub(CsPauseWork* p, CsGmkeyWork* k);
void keyconf_exit();
void draw_keyconf();
void key_conf_shot_draw(CsGmkeyWork* k);
void key_conf_shot_draw_prim(const StripEntry* entry, s32 pad, f32 alpha);
