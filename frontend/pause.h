// The pause of every battle: the pad that presses START pauses, owns the
// menu and alone resumes. The battle body calls CS_PauseInit at each set-up,
// CS_PauseCheck every running frame (never in the play demo or the
// tutorial) and, while CS_Pause_Work.state is nonzero, CS_PauseMove in place
// of the battle update. The menu: page 0 resume, key configuration, quit;
// page 2 (campaign) resume, win conditions, key configuration, quit; page 1
// the quit dialog (yes, no).
#pragma once
#include "engine/system_work.h"
#include "platform/types.h"

constexpr s16 kPauseIdleFrames = 18000;

// One picture of the pause screens: screen rectangle, texel rectangle, the
// texture slot (0 to 7 a HUD sheet of the cockpit pack, -1 the resident
// basic texture) and the colour.
struct StripEntry {
    s16 x, y, w, h;
    s16 u0, v0, u1, v1;
    s16 slot;
    s16 zero;
    u32 colour;
};
static_assert(sizeof(StripEntry) == 24);

extern const StripEntry arcade_pause_strip_tbl[6];
extern const StripEntry free_pause_strip_tbl[6];
extern const StripEntry story_pause_strip_tbl[7];
extern const StripEntry comn_pause_strip_tbl[3];
extern const s16 p_pause_pos_x_tbl[5];
extern s16 cursor_pos_tbl[12][6];   // entry 7: x and y written by the key configuration
extern const s16 bg_b_dat_tbl[3][4];
extern const s16 bg_w_dat_tbl[3][4][4];

void CS_PauseInit();
void CS_PauseCheck();
void CS_PauseMove();
void CS_PauseCheckSub(CsPauseWork* p, s32 pad);
void CS_PauseSetSub(CsPauseWork* p);
void CS_PauseExitSub(CsPauseWork* p);
void pause_move(CsPauseWork* p);
void pause_mv00(CsPauseWork* p, s32 pad);
void pause_mv01(CsPauseWork* p, s32 pad);
void pause_mv02(CsPauseWork* p, s32 pad);
extern void (*const cs_pause_jmp[3])(CsPauseWork*, s32);

// The idle dimming of the key configuration and win conditions: a button
// held on either pad keeps it off; else after the idle frames it deepens.
void pause_idle_rule(CsPauseWork* p);
// Leaving the key configuration or win conditions: back to the pause's own
// first phase, fully faded in, the idle count restarted.
void pause_screen_close(CsPauseWork* p);
void draw_pause();
void draw_strip_0();
// The glowing cursor of cursor_pos_tbl entry `entry` (also the key
// configuration's row cursor, whose x and y the caller writes first).
void draw_cursor(s32 entry, u16 phase, f32 alpha);
void draw_pause_bg(s32 kind, f32 alpha);
void strip_trans_push_alpha(const StripEntry* entry, f32 alpha);
