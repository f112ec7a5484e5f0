/*
 * Runs the key configuration screen for two pads side by side. CS_GmkeyInit must run first: it
 * copies the options into CS_Gmkey_Work, which the edits change, and into conf_bak, which shows
 * what differs from the opening state. CS_KeyConf_Move then steps through fade-in, editing,
 * fade-out and closing, and queues the drawing on each call. keyconf_exit copies the work of both
 * pads back to the options, after a changed value and at closing.
 */
#include "frontend/keyconf.h"

#include "engine/prim2d.h"
#include "engine/trace.h"
#include "frontend/panel.h"
#include "frontend/window_frame.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/sound.h"
#include "world/work_trans.h"

CsGmkeyWork CS_Gmkey_Work[2];
// Slot 0 is the vibration setting, slots 1 to 8 the actions by actions index, not by screen row.
s8 conf_bak[2][9];

namespace {
constexpr u32 kPlain = 0x80808080u;
constexpr u32 kSame = 0x80b3b3b3u;
constexpr u32 kChanged = 0x8000c9ffu;
constexpr s32 kSeDecide = 4, kSeCursor = 43;
constexpr s32 kRowVibration = 8, kRowDefault = 9, kRowExit = 10;
constexpr s32 kCountdown = 32;
constexpr s32 kColumnShift = 304;
constexpr u16 kActionButtons = 0x3fc;
constexpr u8 kGameOptions = 3;
}  // namespace

#define KX_KEY(x, y, w, h, u0, v0, u1, v1, slot) {x, y, w, h, u0, v0, u1, v1, slot, 0, kPlain}
// The code computes indices into this table, so its order is fixed: row r is entry r + 1, action a
// is entry 12 + a, and the second labels of actions 5 and 6 are entries 25 + a, that is 30 and 31.
const StripEntry key_tex_tbl[kKeyTexEntries] = {
    KX_KEY(192, 16, 256, 16, 0, 336, 256, 368, 0),   // 0 title (battle)
    KX_KEY(60, 52, 24, 12, 0, 104, 24, 128, -1),     // 1 circle
    KX_KEY(60, 66, 24, 12, 24, 104, 48, 128, -1),    // 2 triangle
    KX_KEY(60, 80, 24, 12, 48, 104, 72, 128, -1),    // 3 cross
    KX_KEY(60, 94, 24, 12, 72, 104, 96, 128, -1),    // 4 square
    KX_KEY(56, 108, 32, 12, 128, 104, 160, 128, -1), // 5 L1
    KX_KEY(56, 122, 32, 12, 160, 104, 192, 128, -1), // 6 R1
    KX_KEY(56, 136, 32, 12, 192, 104, 224, 128, -1), // 7 L2
    KX_KEY(56, 150, 32, 12, 224, 104, 256, 128, -1), // 8 R2
    KX_KEY(60, 168, 120, 12, 0, 464, 112, 488, 0),   // 9 vibration row
    KX_KEY(132, 186, 152, 12, 64, 488, 216, 512, 0), // 10 default row
    KX_KEY(132, 198, 160, 12, 96, 368, 256, 392, 0), // 11 exit row
    KX_KEY(92, 0, 96, 12, 0, 416, 96, 440, 0),       // 12 action 0 (y of the row)
    KX_KEY(92, 0, 176, 12, 80, 392, 256, 416, 0),    // 13 action 1
    KX_KEY(92, 0, 112, 12, 0, 440, 112, 464, 0),     // 14 action 2
    KX_KEY(92, 0, 80, 12, 0, 392, 80, 416, 0),       // 15 action 3
    KX_KEY(92, 0, 160, 12, 96, 416, 256, 440, 0),    // 16 action 4
    KX_KEY(92, 0, 96, 12, 0, 368, 96, 392, 0),       // 17 action 5
    KX_KEY(92, 0, 96, 12, 0, 368, 96, 392, 0),       // 18 action 6
    KX_KEY(92, 0, 120, 12, 112, 440, 232, 464, 0),   // 19 action 7
    KX_KEY(92, 0, 64, 12, 0, 488, 64, 512, 0),       // 20 action 8
    KX_KEY(192, 168, 48, 12, 160, 464, 208, 488, 0), // 21 vibration off
    KX_KEY(192, 168, 48, 12, 112, 464, 160, 488, 0), // 22 vibration on
    KX_KEY(282, 168, 16, 12, 240, 440, 256, 464, 0), // 23 right arrow
    {38, 168, 16, 12, 256, 440, 240, 464, 0, 0, 0xffffff80u},   // 24 left arrow (mirrored)
    KX_KEY(70, 198, 64, 12, 128, 80, 192, 104, -1),  // 25 START icon
    KX_KEY(70, 186, 64, 12, 192, 80, 256, 104, -1),  // 26 SELECT icon
    KX_KEY(70, 38, 48, 12, 64, 64, 112, 88, 0),      // 27 pad 1 heading (battle)
    KX_KEY(374, 38, 48, 12, 128, 64, 176, 88, 0),    // 28 pad 2 heading (battle)
    KX_KEY(192, 16, 256, 16, 0, 236, 256, 272, 0),   // 29 title (options)
    KX_KEY(0, 0, 176, 12, 80, 392, 256, 416, 0),     // 30 second label of action 5
    KX_KEY(0, 0, 96, 12, 0, 416, 96, 440, 0),        // 31 second label of action 6
    KX_KEY(70, 38, 48, 12, 384, 184, 432, 208, 0),   // 32 pad 1 heading (options)
    KX_KEY(374, 38, 48, 12, 448, 184, 496, 208, 0),  // 33 pad 2 heading (options)
};
#undef KX_KEY

// Maps a screen row to its index in actions: row 0, circle, edits actions[4].
const s8 pad_stick_tbl[8] = {4, 1, 3, 0, 2, 5, 6, 7};
const s16 spe_key_pos_tbl[5][2] = {{151, 151}, {149, 151}, {176, 176}, {159, 159}, {170, 171}};
// Ordered by actions index, not by row: the default for circle is entry 4, action 2.
const s8 key_default_tbl[8] = {0, 1, 7, 3, 2, 4, 6, 5};

namespace {

// The pad bit that selects button row r.
constexpr u16 kRowButton[8] = {SW_CIRCLE, SW_TRIANGLE, SW_CROSS, SW_SQUARE, SW_L1, SW_R1, SW_L2, SW_R2};

s32 language() { return Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0; }

// The y of a row's picture: the button icon, or the vibration, default and
// exit labels.
s32 row_y(s32 row) { return key_tex_tbl[row + 1].y; }

// Works on a copy, so the shared table keeps its values; a negative x or y keeps the table's
// position.
void draw_coloured(s32 entry, s32 pad, f32 alpha, u32 colour, s32 x = -1, s32 y = -1) {
    StripEntry e = key_tex_tbl[entry];
    e.colour = colour;
    if (x >= 0) e.x = s16(x);
    if (y >= 0) e.y = s16(y);
    key_conf_shot_draw_prim(&e, pad, alpha);
}

}  // namespace

void CS_GmkeyInit() {
    KX_TRACE_CALL("CS_GmkeyInit");
    for (s32 p = 0; p < 2; p++) {
        CsGmkeyWork& k = CS_Gmkey_Work[p];
        k.row = kRowExit;
        k.pad = s8(p);
        k.countdown = 0;
        k.cursor_phase = 0;
        k.frames = 0;
        k.vibration = s8((CS_Option_Work.vibration >> p) & 1);
        conf_bak[p][0] = k.vibration;
        for (s32 i = 0; i < 8; i++) {
            // The low byte is kept as a signed value: 0xff becomes -1, which keyconf_exit stores
            // as 0xffff and the next opening reads as -1 again.
            k.actions[i] = s8(CS_Option_Work.key_conf[p][i] & 0xff);
            conf_bak[p][1 + i] = k.actions[i];
        }
    }
}

void keyconf_exit() {
    u16 vibration = 0;
    for (s32 p = 0; p < 2; p++) {
        const CsGmkeyWork& k = CS_Gmkey_Work[p];
        // Pad 0 takes bit 0 and pad 1 bit 1; the sum works as an OR because vibration is 0 or 1.
        vibration = u16(vibration + (s32(k.vibration) << p));
        for (s32 i = 0; i < 8; i++) CS_Option_Work.key_conf[p][i] = u16(s16(k.actions[i]));
    }
    CS_Option_Work.vibration = vibration;
}

void keyconf_move_sub(CsPauseWork* p, CsGmkeyWork* k) {
    const s32 pad = k->pad & 1;
    const u16 w = u16(Tsw[pad].press | Tsw[pad].repeat);
    if (k->countdown > 0) {
        // Input is ignored during the countdown. On its 32nd call the exit row starts the fade-out
        // for both pads, while the default row goes on to take input in that same call.
        if (--k->countdown > 0) return;
        if (k->row == kRowExit) {
            p->keyconf_phase = 2;
            KX_TRACE("key configuration: pad %d leaves", pad + 1);
            return;
        }
    }
    // The row: up, down, or a jump by the button of a row.
    const s32 old = k->row;
    bool jumped = false;
    s32 row = old;
    if (w & SW_UP) {
        row--;
        // Up from the exit row gives 9 and is sent on to 8, so stepping does not stop on the
        // default row.
        if (row >= kRowDefault) row = kRowVibration;
    } else if (w & SW_DOWN) {
        row++;
    } else {
        for (s32 r = 0; r < 8; r++) {
            // The current row's own button does not jump, which leaves it free to step that row's
            // action below.
            if ((w & kRowButton[r]) && r != old) {
                row = r;
                jumped = true;
                break;
            }
        }
        // The same press is tested again by the new row's action below, so one SELECT resets and
        // one START begins the exit.
        if (!jumped && (w & SW_SELECT)) row = kRowDefault, jumped = true;
        else if (!jumped && (w & SW_START)) row = kRowExit, jumped = true;
    }
    if (row != old) {
        // Steps wrap within rows 0 to 8: down from 8 gives 9, then 0, and up from 0 gives 8. Only
        // a jump may land on 9 or 10.
        const s32 highest = jumped ? kRowExit : kRowVibration;
        if (row > highest) row = 0;
        if (row < 0) row = highest;
        k->row = s8(row);
        k->frames = 0;
        CpSnd_comn_se(nullptr, kSeCursor);
    }
    // Bit 4 blinks the arrows. The count wraps from 127 to -128 without disturbing that bit's
    // rhythm, and the reset on a row change makes them show at once.
    k->frames = s8(k->frames + 1);
    // The row's own action.
    s8* value = nullptr;
    s32 values = 0;
    if (row < kRowVibration) {
        value = &k->actions[pad_stick_tbl[row]];
        values = KEY_ACTIONS;
    } else if (row == kRowVibration) {
        if (!VibCheck(pad)) {
            value = &k->vibration;
            values = 2;
        }
    } else if (row == kRowDefault) {
        if (w & SW_SELECT) {
            // The reset also turns vibration off. This branch returns before the store below, so
            // the defaults reach the options with the next changed value or at closing.
            k->vibration = 0;
            for (s32 i = 0; i < 8; i++) k->actions[i] = key_default_tbl[i];
            CpSnd_comn_se(nullptr, kSeDecide);
            k->countdown = kCountdown;
        }
    } else if (w & SW_START) {
        CpSnd_comn_se(nullptr, kSeDecide);
        k->countdown = kCountdown;
    }
    if (!value) return;
    const s32 was = *value;
    s32 v = was;
    if (!(w & (SW_UP | SW_DOWN))) {
        if (w & SW_LEFT) v--;
        else if (w & SW_RIGHT) v++;
    }
    if (!jumped && row < kRowVibration && (w & kActionButtons)) v++;
    // The second remainder handles negative values: left from vibration 0 gives -1, then -1 + 2 =
    // 1. An action out of range is corrected here even without a press. Two buttons may hold the
    // same action.
    v = ((v % values) + values) % values;
    if (v == was) return;
    *value = s8(v);
    keyconf_exit();
    CpSnd_comn_se(nullptr, kSeCursor);
    KX_TRACE("key configuration: pad %d row %d value %d", pad + 1, row, v);
    if (row == kRowVibration && v == 1) VibReqConf(pad, 1);
}

// The fade counts down to 0 in phase 0 and up to 10 in phase 2; from 0 that takes ten calls, and
// the next call closes the screen. An unexpected phase closes it too.
void CS_KeyConf_Move(CsPauseWork* p) {
    p->start_lock = 1;
    switch (p->keyconf_phase) {
        case 0:
            if (p->fade > 0) p->fade--;
            if (p->fade <= 0) p->keyconf_phase = 1;
            break;
        case 1:
            keyconf_move_sub(p, &CS_Gmkey_Work[0]);
            keyconf_move_sub(p, &CS_Gmkey_Work[1]);
            pause_idle_rule(p);
            break;
        case 2:
            if (p->fade < 10) p->fade++;
            if (p->fade >= 10) p->keyconf_phase = 3;
            break;
        default:
            p->keyconf_open = 0;
            pause_screen_close(p);
            keyconf_exit();
            KX_TRACE("key configuration closes");
            break;
    }
    GameTransSet(draw_pause);
    GameTransSet(draw_keyconf);
}

// ---- drawing --------------------------------------------------------------------------------
void key_conf_shot_draw_prim(const StripEntry* entry, s32 pad, f32 alpha) {
    StripEntry e = *entry;
    // Callers pass the x of pad 0: the circle icon at 60 lands on 364 for pad 1.
    e.x = s16(e.x + kColumnShift * pad);
    strip_trans_push_alpha(&e, alpha);
}

void key_conf_shot_draw(CsGmkeyWork* k) {
    const CsPauseWork* p = &CS_Pause_Work;
    // Fade 10 gives 0.1 and fade 1 gives 1.0; fade 0 needs its own case because the formula would
    // give 1.1.
    const f32 a = p->fade == 0 ? 1.0f : f32(11 - p->fade) / 10.0f;
    const s32 pad = k->pad & 1;
    for (s32 r = 0; r < 8; r++) {
        const s32 index = pad_stick_tbl[r];
        const s32 action = k->actions[index] >= 0 && k->actions[index] < KEY_ACTIONS ? k->actions[index] : 8;
        const u32 colour = action == conf_bak[pad][1 + index] ? kSame : kChanged;
        key_conf_shot_draw_prim(&key_tex_tbl[r + 1], pad, a);
        draw_coloured(12 + action, pad, a, colour, -1, row_y(r));
        // Actions 5 and 6 have the same first picture, so only this second label tells them apart;
        // its x depends on the language.
        if (action == 5 || action == 6) draw_coloured(25 + action, pad, a, colour, spe_key_pos_tbl[language()][action - 5], row_y(r));
    }
    key_conf_shot_draw_prim(&key_tex_tbl[25], pad, a);
    key_conf_shot_draw_prim(&key_tex_tbl[26], pad, a);
    key_conf_shot_draw_prim(&key_tex_tbl[9], pad, a);
    draw_coloured(k->vibration ? 22 : 21, pad, a, k->vibration == conf_bak[pad][0] ? kSame : kChanged);
    // Lit while the countdown is 31 to 28, dark from 27 to 24, and so on; at 0 it stays dark, so
    // nothing flashes without a decision.
    const bool blink = (k->countdown & 4) != 0;
    draw_coloured(10, pad, a, k->row == kRowDefault && blink ? kChanged : kSame);
    draw_coloured(11, pad, a, k->row == kRowExit && blink ? kChanged : kSame);
    const s32 row = k->row >= 0 && k->row <= kRowExit ? k->row : kRowExit;
    // Both pads use cursor slot 7, so it is rewritten before each draw_cursor call.
    cursor_pos_tbl[7][0] = s16(kColumnShift * pad + 32);
    cursor_pos_tbl[7][1] = s16(row_y(row) - 1);
    // The phase wraps at 0x10000: a full turn takes 64 draws, or 16 during a countdown.
    k->cursor_phase = u16(k->cursor_phase + (k->countdown ? 0x1000 : 0x400));
    draw_cursor(7, k->cursor_phase, a);
    if (row <= kRowVibration && !(k->frames & 16)) {
        draw_coloured(23, pad, a, key_tex_tbl[23].colour, -1, cursor_pos_tbl[7][1] + 1);
        draw_coloured(24, pad, a, key_tex_tbl[24].colour, -1, cursor_pos_tbl[7][1] + 1);
    }
}

void draw_keyconf() {
    const CsPauseWork* p = &CS_Pause_Work;
    if (!p->keyconf_open) return;
    const f32 a = p->fade == 0 ? 1.0f : f32(11 - p->fade) / 10.0f;
    const bool options = Sys2->game_kind == kGameOptions;
    strip_trans_push_alpha(&key_tex_tbl[options ? 29 : 0], a);
    DrawParam.layer = kPanelLayer;
    DrawParam.depth = 14;
    DrawParam.alpha_mode = 1;
    GFlameTrans(0, a);
    // The headings have their own x for each pad, 70 and 374, which already differ by the column
    // shift; key_conf_shot_draw_prim would add it a second time.
    strip_trans_push_alpha(&key_tex_tbl[options ? 32 : 27], a);
    strip_trans_push_alpha(&key_tex_tbl[options ? 33 : 28], a);
    key_conf_shot_draw(&CS_Gmkey_Work[0]);
    key_conf_shot_draw(&CS_Gmkey_Work[1]);
}
