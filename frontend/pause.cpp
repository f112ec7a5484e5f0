/*
 * Runs the battle's pause from the START press to the resume or quit, and draws its menu.
 * CS_PauseCheck turns START presses into one request per pad and moves state between 0 and the
 * owner's number, pad + 1. While state is set, CS_PauseMove runs the key configuration, the win
 * conditions or the menu, whose page and sub choose the handler and its step. The handlers work
 * through counters in CS_Pause_Work (fade, dialog, flash, lit, highlight), and draw_pause and
 * draw_strip_0, queued each menu frame, turn these into alpha, colour and cursor place. The draws
 * also step dim and cursor_phase, so they are not free of side effects.
 */
#include "frontend/pause.h"

#include "battle/stage_model_tbl.h"
#include "engine/fade.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/trace.h"
#include "frontend/keyconf.h"
#include "frontend/panel.h"
#include "frontend/wincond.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/sound.h"
#include "world/work_trans.h"

namespace {
constexpr u32 kPlain = 0x80808080u;
// Colours hold red in the low byte and alpha in the top one, so this is red 255, green 201, blue
// 0.
constexpr u32 kLit = 0x8000c9ffu;
constexpr s32 kSeEnter = 39, kSeCursor = 43, kSeDecide = 4, kSeCancel = 53;
constexpr u8 kGameCampaign = 2, kGameNetwork = 4;
}  // namespace

// ---- tables -----------------------------------------------------------------------------------
#define KX_STRIP(x, y, w, h, u0, v0, u1, v1) {x, y, w, h, u0, v0, u1, v1, 0, 0, kPlain}
// Entry 0 is the heading, 1 and 2 the mark of the owning pad, and the menu items start at 3. The
// marks have x 0 here because draw_strip_0 fills it in by language.
const StripEntry arcade_pause_strip_tbl[6] = {
    KX_STRIP(256, 81, 128, 10, 0, 256, 128, 276),   KX_STRIP(0, 81, 20, 10, 20, 24, 40, 44),
    KX_STRIP(0, 81, 20, 10, 40, 24, 60, 44),        KX_STRIP(256, 96, 128, 10, 0, 296, 128, 316),
    KX_STRIP(256, 108, 128, 10, 128, 276, 256, 296), KX_STRIP(256, 120, 128, 10, 128, 296, 256, 316),
};
const StripEntry free_pause_strip_tbl[6] = {
    KX_STRIP(256, 81, 128, 10, 0, 256, 128, 276),   KX_STRIP(0, 81, 20, 10, 20, 24, 40, 44),
    KX_STRIP(0, 81, 20, 10, 40, 24, 60, 44),        KX_STRIP(256, 96, 128, 10, 0, 296, 128, 316),
    KX_STRIP(256, 108, 128, 10, 128, 276, 256, 296), KX_STRIP(250, 120, 140, 10, 256, 100, 396, 120),
};
// One item more than the other two lists. It starts 12 pixels higher, at 69 instead of 81, so that
// the last row stays at 120.
const StripEntry story_pause_strip_tbl[7] = {
    KX_STRIP(256, 69, 128, 10, 0, 256, 128, 276),    KX_STRIP(0, 69, 20, 10, 20, 24, 40, 44),
    KX_STRIP(0, 69, 20, 10, 40, 24, 60, 44),         KX_STRIP(256, 84, 128, 10, 0, 276, 128, 296),
    KX_STRIP(256, 96, 128, 10, 256, 80, 384, 100),   KX_STRIP(256, 108, 128, 10, 128, 276, 256, 296),
    KX_STRIP(256, 120, 128, 10, 128, 256, 256, 276),
};
const StripEntry comn_pause_strip_tbl[3] = {
    KX_STRIP(256, 144, 128, 10, 0, 316, 128, 336),
    KX_STRIP(288, 158, 64, 10, 128, 316, 192, 336),
    KX_STRIP(288, 170, 64, 10, 192, 316, 256, 336),
};
#undef KX_STRIP
const s16 p_pause_pos_x_tbl[5] = {259, 345, 277, 363, 259};
// Columns: x, y, width of each faded end, line thickness, width of the middle, height. Rows 1 to 3
// serve page 0, 5 and 6 the dialog, 8 to 11 page 2. A row of 36 and 120 is 36 + 120 + 36 = 192
// pixels wide.
s16 cursor_pos_tbl[12][6] = {
    {256, 80, 36, 1, 120, 12},  {224, 95, 36, 1, 120, 12},  {224, 107, 36, 1, 120, 12}, {224, 119, 36, 1, 120, 12},
    {224, 143, 36, 1, 120, 12}, {224, 156, 36, 1, 120, 12}, {224, 169, 36, 1, 120, 12}, {0, 0, 40, 1, 192, 13},
    {224, 83, 36, 1, 120, 12},  {224, 95, 36, 1, 120, 12},  {224, 107, 36, 1, 120, 12}, {224, 119, 36, 1, 120, 12},
};
// Row 0 is the box behind a three-item menu, 1 the dialog, 2 the four-item campaign menu;
// bg_w_dat_tbl has the border lines in the same order.
const s16 bg_b_dat_tbl[3][4] = {{250, 78, 140, 54}, {250, 141, 140, 41}, {250, 66, 140, 68}};
const s16 bg_w_dat_tbl[3][4][4] = {
    {{248, 77, 144, 1}, {248, 134, 144, 1}, {248, 78, 2, 56}, {390, 78, 2, 56}},
    {{248, 140, 144, 1}, {248, 184, 144, 1}, {248, 141, 2, 43}, {390, 141, 2, 43}},
    {{248, 65, 144, 1}, {248, 134, 144, 1}, {248, 66, 2, 68}, {390, 66, 2, 68}},
};

namespace {

bool campaign() { return Sys2->game_kind == kGameCampaign; }
u16 press(s32 pad) { return Tsw[pad].press; }

void set_lit(CsPauseWork* p, s32 bit, bool on) {
    if (on) p->lit |= 1u << bit;
    else p->lit &= ~(1u << bit);
}

// One frame of the flash of the chosen item's bit; true once it has run out
// (the bit then stays lit).
bool flash(CsPauseWork* p, s32 bit) {
    // Counting down comes first, so a flash of 32 is tested from 31: lit for 31 to 28, dark for 27
    // to 24, and so on. The call that reaches 0 leaves the bit lit and returns true.
    if (p->flash > 0) p->flash--;
    set_lit(p, bit, p->flash == 0 || (p->flash & 4));
    return p->flash == 0;
}

// Up and down of the pressed or repeated word, both when both are there.
s32 step_ud(s32 pad) {
    // The two words are joined before the test, so a direction present in both still moves the
    // cursor by one.
    const u16 w = Tsw[pad].press | Tsw[pad].repeat;
    s32 step = 0;
    if (w & SW_UP) step--;
    if (w & SW_DOWN) step++;
    return step;
}

void list_input(CsPauseWork* p, s32 pad, s32 items, s32 first_highlight) {
    const s32 was = p->cursor;
    // Adding items keeps the left side from going negative: from 0, a step up in a list of 3 gives
    // (0 - 1 + 3) % 3 = 2.
    p->cursor = s8((p->cursor + step_ud(pad) + items) % items);
    if (p->cursor != was) CpSnd_comn_se(nullptr, kSeCursor);
    p->highlight = s8(p->cursor + first_highlight);
    if (press(pad) & SW_CROSS) {
        p->sub = 1;
        // Cleared here so that a later quit starts its screen fade afresh in pause_mv01.
        p->fade_started = 0;
        p->flash = 32;
        CpSnd_comn_se(nullptr, kSeDecide);
    }
}

// The counter rises by one a frame; true at 10.
bool rise(s16& counter) {
    if (counter < 10) counter++;
    return counter >= 10;
}

// Into the key configuration or the win-condition display: the screen
// fades in again from the start.
void open_screen(CsPauseWork* p) {
    p->sub = 0;
    p->idle_level = 0;
    // Phase 0 with fade at 10 is where pause_move starts its fade-in, so the menu comes back that
    // way once the other screen has closed. The page and cursor are kept.
    p->phase = 0;
    p->idle_timer = kPauseIdleFrames;
    p->fade = 10;
    p->dialog = 10;
}

void open_keyconf(CsPauseWork* p) {
    open_screen(p);
    p->keyconf_open = 1;
    p->keyconf_phase = 0;
    CS_GmkeyInit();
}

void to_dialog(CsPauseWork* p) {
    // As dialog rises to 10 the item cursor fades out; then page 1 takes over. The cursor starts
    // on 1, the "no" answer, so a second press of cross does not quit.
    if (!rise(p->dialog)) return;
    p->page = 1;
    p->sub = 0;
    p->cursor = 1;
    p->highlight = 6;
}

VramW* slot_texture(s32 slot) {
    if (slot < 0) return &Ps2_w->vram_w[1];
    const u32 rec = cockpit_texture(slot);
    return rec ? ee_as<VramW>(rec) : nullptr;
}

u32 with_alpha(u32 colour, f32 alpha) {
    return (colour & 0xFFFFFFu) | (u32(u8(s32(f32(colour >> 24) * alpha))) << 24);
}


// A four-vertex strip from (x0, y)-(x1, y + h), colours c0 on the left and
// c1 on the right; textured from u0 to u1 over v0 to v1 when a texture is given.
void hstrip(s32 x0, s32 x1, s32 y, s32 h, u32 c0, u32 c1, VramW* tex, s32 u0, s32 u1, s32 v0, s32 v1, bool flat) {
    // Vertices go top then bottom, left then right, which is why each colour and u value appears
    // twice in a row.
    const s32 v[4][4] = {{x0, y, kPanelZ, 1}, {x0, y + h, kPanelZ, 1}, {x1, y, kPanelZ, 1}, {x1, y + h, kPanelZ, 1}};
    const u32 c[4] = {c0, c0, c1, c1};
    const u32 uv[4] = {u32(u0) | (u32(v0) << 16), u32(u0) | (u32(v1) << 16), u32(u1) | (u32(v0) << 16),
                       u32(u1) | (u32(v1) << 16)};
    DrawParamRec& d = DrawParam;
    d.vertices = v;
    d.offset = nullptr;
    d.colours = c;
    d.uvs = uv;
    d.texture = tex;
    d.count = 4;
    d.layer = kPanelLayer;
    d.depth = 13;
    d.alpha_mode = 1;
    if (!tex) DrawStripG2D(&d);
    else if (flat) DrawStripFT2D(&d);
    else DrawStripGT2D(&d);
}

}  // namespace

void pause_idle_rule(CsPauseWork* p) {
    // Both pads count here, while pause_move looks at the owner's pad alone.
    if (Tsw[0].held || Tsw[1].held) {
        p->idle_level = 0;
        p->idle_timer = kPauseIdleFrames;
    } else if (p->idle_timer) {
        p->idle_timer--;
    } else if (p->idle_level < 20) {
        p->idle_level++;
    }
}

void pause_screen_close(CsPauseWork* p) {
    p->idle_level = 0;
    p->phase = 0;
    // The chosen item was left lit by its flash, so it has to be put out before the menu shows
    // again.
    p->lit = 0;
    p->idle_timer = kPauseIdleFrames;
    p->fade = 10;
    p->dialog = 10;
}

// ---- check ------------------------------------------------------------------------------------
void CS_PauseInit() {
    KX_TRACE_CALL("CS_PauseInit");
    CsPauseWork* p = &CS_Pause_Work;
    p->state = 0;
    p->idle_level = 0;
    p->phase = 0;
    p->page = 0;
    p->cursor = 0;
    p->highlight = 0;
    p->start_lock = 0;
    p->keyconf_open = 0;
    p->keyconf_phase = 0;
    CpSnd_stream_pause(0);
    CpSnd_se_pause(0);
    p->idle_timer = kPauseIdleFrames;
    p->fade = 10;
    p->req[0] = p->req[1] = 0;
    // Pads outside the entry mask can never raise a request in CS_PauseCheckSub.
    p->active = Sys->entry_mask;
    Sys->pause_disable = Sys2->game_kind == kGameNetwork ? 1 : 0;
}

void CS_PauseCheckSub(CsPauseWork* p, s32 pad) {
    if (Sys->pause_disable || !((p->active >> pad) & 1) || !(Tsw[pad].press & SW_START)) return;
    // The owner's START withdraws its request, unless start_lock holds the menu shut. Any other
    // pad can ask only while its rival's request is not 2, so START on the second pad does nothing
    // during the first pad's pause.
    if (p->state == pad + 1) {
        if (!p->start_lock) p->req[pad] = 0;
    } else if (p->req[pad ^ 1] != 2) {
        p->req[pad] = 2;
    }
}

void CS_PauseSetSub(CsPauseWork* p) {
    p->idle_level = 0;
    p->phase = 0;
    p->page = 0;
    p->sub = 0;
    p->cursor = 0;
    p->highlight = 1;
    p->start_lock = 0;
    p->keyconf_open = 0;
    p->keyconf_phase = 0;
    p->flash = 0;
    p->cursor_phase = 0;
    p->lit = 0;
    p->wincond_open = 0;
    // The sound is stopped only if the stream is not yet paused; CS_PauseExitSub makes the
    // matching test before starting it again.
    if (Sys->stream_pause == 0) {
        CpSnd_stream_pause(1);
        CpSnd_se_pause(1);
    }
    p->idle_timer = kPauseIdleFrames;
    p->fade = 10;
    VibStop();
    if (campaign()) {
        p->page = 2;
        // Page 2 uses cursor rows 8 to 11, so its first item is row 8, not the row 1 set above.
        p->highlight = s8(p->cursor + 8);
    }
    CpSnd_comn_se(nullptr, kSeEnter);
}

void CS_PauseExitSub(CsPauseWork* p) {
    p->state = 0;
    // A request left at 2 would open the pause again at the next CS_PauseCheck.
    p->req[0] = p->req[1] = 0;
    if (Sys->stream_pause) {
        CpSnd_stream_pause(0);
        CpSnd_se_pause(0);
    }
}

void CS_PauseCheck() {
    CsPauseWork* p = &CS_Pause_Work;
    // Pad 0 goes first, so if both press START in one frame its request blocks the other and it
    // becomes the owner.
    CS_PauseCheckSub(p, 0);
    CS_PauseCheckSub(p, 1);
    if (p->state == 0) {
        for (s32 pad = 0; pad < 2; pad++) {
            if (p->req[pad] != 2) continue;
            p->state = u8(pad + 1);
            p->req[pad] = 2;
            p->req[pad ^ 1] = 0;
            // Starts the shade of draw_pause from clear.
            p->dim = 10;
            CS_PauseSetSub(p);
            KX_TRACE("pause by pad %d", pad + 1);
            return;
        }
    } else if (p->req[p->state - 1] == 0) {
        CS_PauseExitSub(p);
        KX_TRACE("pause ends");
    }
}

// ---- menu -------------------------------------------------------------------------------------
void pause_mv00(CsPauseWork* p, s32 pad) {
    // Sub 0 is the list, 1 the flash of the chosen item, 2 the fade into the key configuration, 3
    // the way to the quit dialog.
    switch (p->sub) {
        case 0: list_input(p, pad, 3, 1); return;
        case 1:
            if (!flash(p, p->cursor + 1)) return;
            if (p->cursor == 0) {
                p->sub = 0;
                CS_PauseExitSub(p);
            } else if (p->cursor == 1) {
                p->sub = 2;
                p->fade = 0;
            } else {
                p->sub = 3;
                p->dialog = 0;
            }
            return;
        case 2:
            if (p->fade < 10) p->fade++;
            // Dialog follows fade, so the cursor goes out together with the strips.
            p->dialog = p->fade;
            if (p->fade >= 10) open_keyconf(p);
            return;
        case 3: to_dialog(p); return;
        default: return;
    }
}

void pause_mv01(CsPauseWork* p, s32 pad) {
    switch (p->sub) {
        case 0:
            // to_dialog leaves dialog at 10; counting it down to 0 fades the question in, and
            // input is not read until then.
            if (p->dialog > 0) p->dialog--;
            if (p->dialog <= 0) {
                p->sub = 1;
                p->fade_started = 0;
            }
            return;
        case 1: {
            const s32 was = p->cursor;
            p->cursor = s8(MoveCursorUD2(GetSwData(1 << pad), p->cursor, 1));
            if (p->cursor != was) CpSnd_comn_se(nullptr, kSeCursor);
            p->highlight = s8(p->cursor + 5);
            if (press(pad) & SW_CROSS) {
                p->start_lock = 1;
                p->sub = 2;
                p->flash = 32;
                CpSnd_comn_se(nullptr, kSeDecide);
            } else if (press(pad) & SW_TRIANGLE) {
                p->sub = 3;
                p->dialog = 0;
                CpSnd_comn_se(nullptr, kSeCancel);
            }
            return;
        }
        case 2:
            // pause_move clears the lock each frame, so it is set again while "yes" flashes; START
            // can then no longer resume and undo the choice.
            if (p->cursor == 0) p->start_lock = 1;
            // Bits 9 and 10 light the two answers, which draw_strip_0 reads as 8 + n for strips 1
            // and 2.
            if (!flash(p, p->cursor + 9)) return;
            if (p->cursor == 0) {
                // The campaign leaves the pause at once with retire set; other modes first fade
                // the screen out in sub 6.
                if (campaign()) {
                    Sys2->retire = 1;
                    CS_PauseExitSub(p);
                    p->sub = 5;
                } else {
                    p->sub = 6;
                }
            } else {
                p->sub = 3;
                p->dialog = 0;
            }
            return;
        case 3:
            if (!rise(p->dialog)) return;
            // The question has faded out. The cursor goes back to the quit item, row 11 or 3, and
            // sub 4 brings it in before the list page takes over.
            p->sub = 4;
            p->cursor = campaign() ? 3 : 2;
            p->highlight = campaign() ? 11 : 3;
            // This also puts out the quit item's bit, without which draw_strip_0 does not draw the
            // dialog.
            p->lit = 0;
            return;
        case 4:
            if (p->dialog > 0) p->dialog--;
            if (p->dialog <= 0) {
                p->page = campaign() ? 2 : 0;
                p->sub = 0;
            }
            return;
        case 6:
            p->start_lock = 1;
            // FadeInit must run once only, while Fade is called each frame until it reports the
            // end.
            if (!p->fade_started) {
                p->fade_started = 1;
                FadeInit(1, 8);
            }
            if (!Fade(1)) return;
            // Keeps START from opening a new pause after the quit has been decided.
            Sys->pause_disable = 1;
            CS_PauseExitSub(p);
            Sys2->quit_req = 1;
            KX_TRACE("pause quits the battle");
            return;
        default: return;
    }
}

void pause_mv02(CsPauseWork* p, s32 pad) {
    switch (p->sub) {
        case 0: list_input(p, pad, 4, 8); return;
        case 1:
            if (!flash(p, p->cursor + 1)) return;
            if (p->cursor == 0) {
                p->sub = 0;
                CS_PauseExitSub(p);
            } else if (p->cursor == 3) {
                p->sub = 3;
                p->dialog = 0;
            } else {
                p->sub = 2;
                p->fade = 0;
            }
            return;
        case 2:
            if (p->fade < 10) p->fade++;
            p->dialog = p->fade;
            if (p->fade < 10) return;
            // Item 1 opens the win conditions and item 2 the key configuration, both after the
            // same fade.
            if (p->cursor == 1) {
                open_screen(p);
                p->wincond_open = 1;
            } else {
                open_keyconf(p);
            }
            return;
        case 3: to_dialog(p); return;
        default: return;
    }
}

void (*const cs_pause_jmp[3])(CsPauseWork*, s32) = {pause_mv00, pause_mv01, pause_mv02};

void pause_move(CsPauseWork* p) {
    // The lock lasts from one pause_move to the next, so it covers the CS_PauseCheck between them
    // and has to be renewed by the handler.
    p->start_lock = 0;
    if (p->phase == 0) {
        if (p->fade) {
            p->fade--;
            // Ten frames count fade down to 0 and one more changes the phase; the handlers read no
            // input before that.
            p->dialog = p->fade;
        } else {
            p->phase = 1;
        }
    } else {
        // Taken before the handler runs, since the handler may end the pause and set state to 0.
        const s32 pad = p->state == 1 ? 0 : 1;
        cs_pause_jmp[p->page < 3 ? p->page : 0](p, pad);
        if (Tsw[pad].held) {
            p->idle_level = 0;
            p->idle_timer = kPauseIdleFrames;
        }
        if (p->idle_timer) p->idle_timer--;
        else if (p->idle_level < 20) p->idle_level++;
    }
    // Queued even when the handler has just ended the pause; both routines return at once when
    // state is 0.
    GameTransSet(draw_pause);
    GameTransSet(draw_strip_0);
}

void CS_PauseMove() {
    CsPauseWork* p = &CS_Pause_Work;
    if (p->keyconf_open) CS_KeyConf_Move(p);
    else if (p->wincond_open) win_condition(p);
    else if (p->state == 1 || p->state == 2) pause_move(p);
}

// ---- draws ------------------------------------------------------------------------------------
void strip_trans_push_alpha(const StripEntry* e, f32 alpha) {
    VramW* tex = slot_texture(e->slot);
    if (!tex || !tex->in_use) return;
    panel_sprite(tex, e->x, e->y, e->x + e->w, e->y + e->h, e->u0, e->v0, e->u1, e->v1, with_alpha(e->colour, alpha),
                 14);
}

void draw_pause_bg(s32 kind, f32 alpha) {
    const s16* b = bg_b_dat_tbl[kind];
    panel_tile(b[0], b[1], b[2], b[3], u32(u8(s32(0x26 * alpha))) << 24, 13);
    for (const s16* w : bg_w_dat_tbl[kind]) panel_tile(w[0], w[1], w[2], w[3], with_alpha(0x80ffffffu, alpha), 13);
}

void draw_cursor(s32 entry, u16 phase, f32 alpha) {
    const s16* c = cursor_pos_tbl[entry];
    const s32 x = c[0], y = c[1], e = c[2], l = c[3], m = c[4], h = c[5];
    const u32 white = with_alpha(0x80ffffffu, alpha), clear = 0x00ffffffu;
    // The lines close in from 20 pixels outside: at alpha 0.5 they are 10 pixels above y and 10
    // below y + h.
    const s32 ys[2] = {s32(f32(y) - 20.0f * (1.0f - alpha)), s32(f32(y + h) + 20.0f * (1.0f - alpha))};
    for (s32 line : ys) {
        panel_tile(x + e, line, m, l, white, 13);
        hstrip(x, x + e, line, l, clear, white, nullptr, 0, 0, 0, 0, false);
        hstrip(x + e + m, x + 2 * e + m, line, l, white, clear, nullptr, 0, 0, 0, 0, false);
    }
    if (alpha != 1.0f) return;
    VramW* tex = slot_texture(0);
    if (!tex || !tex->in_use) return;
    const f32 g = 0.75f + 0.25f * gSin(phase);
    const u32 red = with_alpha(0x800000ffu, g), red0 = 0x000000ffu;
    const s32 top = y + l - 1;
    // The band is cut like the lines, into fading left end, even middle and fading right end, each
    // with its own columns of texels.
    hstrip(x, x + e, top, h, red0, red, tex, 224, 231, 488, 507, false);
    hstrip(x + e, x + e + m, top, h, red, red, tex, 232, 239, 488, 507, true);
    hstrip(x + e + m, x + 2 * e + m, top, h, red, red0, tex, 240, 247, 488, 507, false);
}

void draw_pause() {
    CsPauseWork* p = &CS_Pause_Work;
    if (!p->state) return;
    // With no idle level the shade rises from 0 to 76 in ten steps as dim falls; the idle level
    // can add up to 20, giving 96.
    const u32 a = u32((76 + p->idle_level) * (10 - p->dim) / 10);
    // The menu's parts lie at depths 13 and 14. The shade is at 12 until the idle dimming starts,
    // then at 15, on the other side of them.
    panel_tile(0, 0, 640, 224, (a & 0xff) << 24, p->idle_level ? 15 : 12);
    if (p->dim) p->dim--;
}

void draw_strip_0() {
    CsPauseWork* p = &CS_Pause_Work;
    if (!p->state) return;
    // Fade 10 gives 0.1 and fade 1 already 1.0, while dialog 10 gives 0 and dialog 1 gives 0.9.
    const f32 a = p->fade == 0 ? 1.0f : f32(11 - p->fade) / 10.0f;
    const f32 b = p->dialog == 0 ? 1.0f : f32(10 - p->dialog) / 10.0f;
    // A turn of the glow takes 64 frames, or 16 while an item flashes; the cast to u16 wraps it.
    p->cursor_phase = u16(p->cursor_phase + (p->flash ? 0x1000 : 0x400));
    if (p->highlight >= 0 && p->highlight < 12) draw_cursor(p->highlight, p->cursor_phase, b);
    const bool story = Sys2->game_kind == kGameCampaign;
    const StripEntry* tbl = story ? story_pause_strip_tbl : Sys2->game_kind == 1 ? free_pause_strip_tbl
                                                                                  : arcade_pause_strip_tbl;
    strip_trans_push_alpha(&tbl[0], a);
    // A copy, because the tables are const and the x depends on the language.
    StripEntry mark = tbl[p->state == 1 ? 1 : 2];
    const s32 language = Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0;
    mark.x = p_pause_pos_x_tbl[language];
    strip_trans_push_alpha(&mark, a);
    const s32 items = story ? 4 : 3;
    for (s32 n = 0; n < items; n++) {
        StripEntry item = tbl[3 + n];
        item.colour = (p->lit >> (n + 1)) & 1 ? kLit : kPlain;
        strip_trans_push_alpha(&item, a);
    }
    draw_pause_bg(story ? 2 : 0, a);
    // The dialog needs both page 1 and the lit bit of the quit item, which is bit 4 in the
    // campaign and 3 elsewhere.
    if (p->page == 1 && ((p->lit >> (story ? 4 : 3)) & 1)) {
        for (s32 n = 0; n < 3; n++) {
            StripEntry e = comn_pause_strip_tbl[n];
            e.colour = (p->lit >> (8 + n)) & 1 ? kLit : kPlain;
            strip_trans_push_alpha(&e, b);
        }
        draw_pause_bg(1, b);
    }
}
