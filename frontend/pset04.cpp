/*
 * Animates and draws the option screens' panel elements: header, value lists, volume bars, display
 * adjustment with its test patterns, and the two label lists with their cursor. Pset04Set spawns
 * an element, and pset04_main then takes it by phase through set-up, its per-type entry, and
 * release. Entries read MenuWork and the step fields of the system work, and set trans_req on
 * frames to be drawn; the draws read the live option record as well. Most elements follow the
 * option fade and end when it reaches 0, so they have to be spawned once it is above 0. The list
 * cursor also answers back through bits in option_hs.
 */
#include "frontend/pset04.h"

#include <cstring>

#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "frontend/main_menu.h"
#include "frontend/panel.h"
#include "frontend/window_frame.h"
#include "platform/memory.h"
#include "services/keyconf.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "world/work.h"

namespace {

constexpr u8 kSet = 3;
constexpr u8 kDelayed = 0x80;
constexpr s32 kSeDecide = 4, kSeCursor = 43, kSeCancel = 53;
// Bits of option_hs. The list cursor sets the shown bit when fully visible and clears it as it
// dies; the other two are requests it reads in between.
constexpr u8 kHsShown = 0x80, kHsDecide = 0x01, kHsCancel = 0x02;

// The type area: the option record at spawn (values, volume bars), the
// slide offset of a label, the list cursor's last-seen cursor.
struct Pset04Area {
    // Raw bytes copied from CS_Option_Work by init_snapshot and read through snapshot(), so the
    // draws can tell a changed setting from the one in force at spawn.
    u8 snapshot[64];
    s32 slide;
    s32 seen;
};
Pset04Area& area(ObjWork* w) { return panel_area<Pset04Area>(w); }
const CsOptionWork& snapshot(ObjWork* w) { return *reinterpret_cast<const CsOptionWork*>(area(w).snapshot); }
// Its meaning depends on the type: a label's delay, the list cursor's hold, the last row seen by
// cursor_entry, or the arrow blink count of display_entry.
s16& timer1(ObjWork* w) { return w->timer[0]; }
s16& timer2(ObjWork* w) { return w->timer[1]; }
void end(ObjWork* w) { w->phase = PHASE_DIE; }
// Without a MenuWork this is 0, which makes the elements that follow it end themselves.
f32 option_fade() { return Mw ? Mw->option_fade : 0.0f; }
SystemWork& sw() { return *Sys; }

VramW* menu_record() { return Menu_texture[0] ? ee_as<VramW>(Menu_texture[0]) : nullptr; }

u32 rgba(u32 r, u32 g, u32 b, f32 a) { return r | (g << 8) | (b << 16) | (u32(u8(s32(a))) << 24); }
u32 faded(u32 colour, f32 alpha) {
    // Scales the top byte and leaves the colour alone: 0x40000000 at alpha 0.5 becomes 0x20000000.
    return (colour & 0xFFFFFFu) | (u32(u8(s32(f32(colour >> 24) * alpha))) << 24);
}



// A sprite of the menu sheet from (x0, y0) to (x1, y1), texels (u0, v0)-(u1, v1).
void sprite(s32 x0, s32 y0, s32 x1, s32 y1, s32 u0, s32 v0, s32 u1, s32 v1, u32 colour, u16 depth,
            const s32* offset = nullptr) {
    panel_sprite(menu_record(), x0, y0, x1, y1, u0, v0, u1, v1, colour, depth, offset);
}
// Takes a width and height, unlike sprite above, which takes the opposite corner.
void tile(s32 x, s32 y, s32 w, s32 h, u32 colour, u16 depth) { panel_tile(x, y, w, h, colour, depth); }

// Bit 2 of the timer alternates every four frames, so 7 to 4 flash and 3 to 0 do not.
bool flashing() { return Mw && Mw->decide_timer && (Mw->decide_timer & 4); }

// ---- init -------------------------------------------------------------------------------------
void init_snapshot(ObjWork* w) { std::memcpy(area(w).snapshot, &CS_Option_Work, sizeof area(w).snapshot); }

void init_label(ObjWork* w) {
    const u8 param = w->param[0];
    // Labels follow each other ten frames apart: 0x83 gives 40 frames. Without the bit the label
    // is in place on its first move.
    timer1(w) = (param & kDelayed) ? s16((param & 0x7f) * 10 + 10) : 0;
    // The parameter also indexes the texel tables in label_trans, so the delay bit must go.
    w->param[0] = param & 0x7f;
    panel_elem(w).alpha = 1.0f;
    area(w).slide = 0;
}

void init_cursor(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    e.alpha = 0.0f;
    e.blink = 0xC000;
    e.blink_step = 0x400;
    // No cursor value has been seen yet, which lets the first move record the position without
    // playing the cursor sound.
    area(w).seen = -1;
}

// ---- entries ----------------------------------------------------------------------------------
void follow_fade(ObjWork* w) {
    panel_elem(w).alpha = option_fade();
    // Ends before requesting a draw, so nothing is drawn at zero alpha.
    if (panel_elem(w).alpha <= 0.0f) return end(w);
    w->trans_req = 1;
}

void cursor_entry(ObjWork* w) {
    // A change of row restarts the count, so the arrows beside the new row show at once instead of
    // picking up in the middle of a blink.
    if (timer1(w) != sw().step7) {
        timer1(w) = sw().step7;
        timer2(w) = 0;
    }
    timer2(w)++;
    follow_fade(w);
}

// The display panel and its test patterns share this condition, so both close together when the
// menu leaves that item.
bool display_open() { return Mw && Mw->page == 1 && Mw->option_item == 2 && sw().step3 != 0; }

void display_entry(ObjWork* w) {
    panel_elem(w).alpha = option_fade();
    if (panel_elem(w).alpha <= 0.0f || !display_open()) return end(w);
    if (sw().step4 == 3 && sw().step6 == 0) {
        // Parameter 1 tells display_trans to show the four edge arrows and put the bar on the
        // offsets' line. The timer runs only in this state and restarts from 0 on the next visit.
        w->param[0] = 1;
        timer1(w)++;
    } else {
        w->param[0] = 0;
        timer1(w) = 0;
    }
    w->trans_req = 1;
}

void pattern_entry(ObjWork* w) {
    // Patterns do not follow the fade: they appear at full strength and end as soon as any of
    // these values changes.
    if (!display_open() || sw().step4 != 3 || sw().step6 != 1) return end(w);
    // Reduces step5 to the two cases pattern_trans knows: 0 for the bars, 1 for the ramps.
    w->param[0] = sw().step5 ? 1 : 0;
    w->trans_req = 1;
}

void label_entry(ObjWork* w) {
    if (w->step == 0) {
        if (timer1(w) > 0) {
            timer1(w)--;
            // Slides in from the left at 16 pixels a frame: 9 frames left gives -144, 0 gives 0.
            area(w).slide = (-160 * timer1(w)) / 10;
        } else {
            area(w).slide = 0;
            w->step = 1;
            // The option labels count up as they arrive, whereas the main menu's elements count
            // the same field down. Moving to step 1 makes it happen once per label.
            if (Mw) Mw->pending++;
        }
    }
    // At a fade of exactly 1 alpha is left as it stands, at the 1.0 from init_label for a label
    // that has not begun to fade.
    if (option_fade() != 1.0f) {
        panel_elem(w).alpha = option_fade();
        if (panel_elem(w).alpha <= 0.0f) return end(w);
    }
    w->trans_req = 1;
}

// Steps: 0 fades in, 1 waits for a request, 2 holds after a decision, and the default case fades
// out. The cursor is compared in every step, so the move sound does not depend on the fade being
// finished.
void list_cursor_entry(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    if (!Mw) return end(w);
    if (Mw->cursor != area(w).seen) {
        if (area(w).seen != -1) CpSnd_comn_se(nullptr, kSeCursor);
        area(w).seen = Mw->cursor;
    }
    switch (w->step) {
        case 0:
            e.alpha += 0.1f;
            if (e.alpha >= 1.0f) {
                e.alpha = 1.0f;
                w->step = 1;
                // Raised on the move that reaches full alpha. Requests are looked at from the next
                // move on, and one set earlier still counts if its bit is still up.
                Mw->option_hs |= kHsShown;
            }
            break;
        case 1:
            // A decision wins if both bits are set. It blinks faster and holds before fading,
            // while a cancel goes straight to the fade.
            if (Mw->option_hs & kHsDecide) {
                w->step = 2;
                e.blink_step = 0x1000;
                timer1(w) = 32;
                CpSnd_comn_se(nullptr, kSeDecide);
            } else if (Mw->option_hs & kHsCancel) {
                w->step = 3;
                CpSnd_comn_se(nullptr, kSeCancel);
            }
            break;
        case 2:
            // The old value is tested, so a count of 32 lasts 33 moves: 32 down to 1, and then the
            // one that sees 0.
            if (timer1(w)-- <= 0) w->step = 3;
            break;
        default:
            e.alpha -= 0.1f;
            if (e.alpha <= 0.0f) {
                e.alpha = 0.0f;
                w->phase = PHASE_DIE;
            }
            break;
    }
    e.blink += e.blink_step;
    // The shown bit drops on the same move that ends the fade, and returning here skips the draw
    // request for that frame.
    if (w->phase == PHASE_DIE) {
        Mw->option_hs &= u8(~kHsShown);
        return;
    }
    w->trans_req = 1;
}

// Fills slot 9 so that later types keep their table positions; Pset04Set refuses to spawn that
// type.
void no_entry(ObjWork* w) { end(w); }

// ---- draws ------------------------------------------------------------------------------------
void header_trans(ObjWork* w) {
    static const s16 kTexels[3][4] = {{0, 164, 256, 200}, {0, 128, 256, 164}, {0, 272, 256, 308}};
    const f32 a = panel_elem(w).alpha;
    // The parameter picks one of three titles, and anything larger shows the first.
    const s16* t = kTexels[w->param[0] < 3 ? w->param[0] : 0];
    sprite(192, 14, 448, 32, t[0], t[1], t[2], t[3], rgba(128, 128, 128, 128 * a), 5);
    // GFlameTrans is passed no layer, depth or mode, so they are put in the shared DrawParam
    // first.
    DrawParam.layer = kPanelLayer;
    DrawParam.depth = 5;
    DrawParam.alpha_mode = 1;
    GFlameTrans(0, a);
}

// Texels come first and screen corners second, the reverse of sprite's argument order;
// labels_trans swaps them back.
struct Cell {
    s16 u0, v0, u1, v1, x0, y0, x1, y1;
    u32 colour;
};
constexpr u32 kWhite = 0x80808080u, kShade = 0x40000000u;
const Cell kGameLabels[17] = {
    {376, 56, 512, 80, 76, 50, 212, 62, kWhite},     {352, 80, 512, 104, 52, 68, 212, 80, kWhite},
    {368, 104, 512, 128, 68, 86, 212, 98, kWhite},   {304, 56, 376, 80, 140, 104, 212, 116, kWhite},
    {224, 104, 368, 128, 68, 122, 212, 134, kWhite}, {256, 80, 352, 104, 116, 140, 212, 152, kWhite},
    {440, 136, 512, 160, 140, 158, 212, 170, kWhite}, {448, 8, 512, 32, 220, 50, 284, 62, kShade},
    {440, 32, 512, 56, 508, 50, 580, 62, kShade},    {384, 8, 448, 32, 220, 68, 284, 80, kShade},
    {384, 32, 440, 56, 508, 68, 564, 80, kShade},    {304, 8, 384, 32, 204, 122, 284, 134, kShade},
    {304, 8, 384, 32, 204, 140, 284, 152, kShade},   {304, 8, 384, 32, 204, 158, 284, 170, kShade},
    {304, 32, 384, 56, 508, 122, 588, 134, kShade},  {304, 32, 384, 56, 508, 140, 588, 152, kShade},
    {304, 32, 384, 56, 508, 158, 588, 170, kShade},
};

void labels_trans(ObjWork* w) {
    const f32 a = panel_elem(w).alpha;
    for (const Cell& c : kGameLabels) sprite(c.x0, c.y0, c.x1, c.y1, c.u0, c.v0, c.u1, c.v1, faded(c.colour, a), 7);
    // This is the eighth row, at 50 + 18 * 7 = 176, and it flashes yellow while the decide timer
    // runs.
    const u32 colour = flashing() ? rgba(255, 201, 0, 128 * a) : rgba(128, 128, 128, 128 * a);
    sprite(80, 176, 232, 188, 256, 160, 408, 184, colour, 7);
}

// Indexed by the sum built in values_trans: 0 to 3 for the selected row and 4 to 7 for the others,
// plus 1 for the current value and plus 2 for the value at spawn. The bytes run alpha, blue,
// green, red from the top.
const u32 kValueColours[8] = {0x80808080u, 0x80007880u, 0x80604e80u, 0x80007880u,
                              0x80404040u, 0x80007880u, 0x80404040u, 0x80808080u};

// The cells draw with the menu sheet in layer 3 at depth 7 whatever another
// element left in DrawParam.
void values_trans(ObjWork* w) {
    const f32 a = panel_elem(w).alpha;
    const CsOptionWork& o = CS_Option_Work;
    const CsOptionWork& s = snapshot(w);
    const s32 row = sw().step7;
    auto colour = [&](s32 r, s32 cell, s32 now, s32 then) {
        // With row 2 selected and difficulty changed from 1 to 3, cell 3 gets 4 + 1 = 5, the
        // highlight, and cell 1 gets 4 + 2 = 6, the same dim grey as an untouched cell.
        s32 k = (r == row ? 0 : 4) + (cell == now ? 1 : 0) + (cell == then ? 2 : 0);
        // In the selected sound output row the old value gets no colour of its own and looks like
        // any other unselected cell.
        if (r == 3 && k == 2) k = 0;
        return faded(kValueColours[k], a);
    };
    auto digit = [&](s32 x0, s32 y0, s32 x1, s32 y1, s32 d, u32 c) {
        // Digits are 16 texels wide starting at 352, so digit 1 covers 368 to 384. Stored values
        // count from 0 and are shown from 1, hence the i + 1 in the calls below.
        sprite(x0, y0, x1, y1, 352 + 16 * d, 256, 368 + 16 * d, 280, c, 7);
    };
    for (s32 i = 0; i < 8; i++) digit(304 + 24 * i, 50, 320 + 24 * i, 62, i + 1, colour(0, i, o.difficulty, s.difficulty));
    for (s32 i = 0; i < 4; i++) digit(304 + 56 * i, 68, 320 + 56 * i, 80, i + 1, colour(1, i, o.damage_level, s.damage_level));
    for (s32 i = 0; i < 5; i++)
        sprite(304 + 38 * i, 86, 336 + 38 * i, 98, 256 + 32 * i, 232, 288 + 32 * i, 256,
               colour(2, i, o.timer_speed, s.timer_speed), 7);
    sprite(304, 104, 392, 116, 256, 136, 344, 160, colour(3, 0, o.sound_output, s.sound_output), 7);
    sprite(392, 104, 488, 116, 344, 136, 440, 160, colour(3, 1, o.sound_output, s.sound_output), 7);
}

void arrows(s32 y, f32 a) {
    // The left arrow is the right arrow's picture with its u coordinates swapped, which mirrors
    // it.
    sprite(286, y, 302, y + 12, 256, 440, 240, 464, rgba(128, 128, 128, 128 * a), 7);
    sprite(490, y, 506, y + 12, 240, 440, 256, 464, rgba(128, 128, 128, 128 * a), 7);
}

void game_cursor_trans(ObjWork* w) {
    static const CursorBarShape kRows = {8, {48, 48, 112, 112, 528, 528, 592, 592}, {224, 232, 240, 248}, 488, 512};
    static const CursorBarShape kDefaults = {6, {0, 0, 376, 376, 456, 456}, {224, 232, 240}, 488, 512};
    const f32 a = panel_elem(w).alpha;
    // The mask limits the row to 0 to 7. Row 7 has its own bar shape and no arrows, as there is no
    // value on it to step through.
    const s32 row = sw().step7 & 7;
    pset_cursor_bar(row < 7 ? kRows : kDefaults, 0, 49 + 18 * row, 14, 13, menu_record(), a, Mw ? Mw->blink : 0, 6);
    // Bit 4 of the count shows the arrows for about 16 frames and hides them for 16.
    if (row < 7 && !(timer2(w) & 16)) arrows(50 + 18 * row, a);
}

void volume_trans(ObjWork* w) {
    const f32 a = panel_elem(w).alpha;
    const CsOptionWork& o = CS_Option_Work;
    const CsOptionWork& s = snapshot(w);
    const u8 now[3] = {o.se_volume, o.bgm_volume, o.voice_volume};
    const u8 then[3] = {s.se_volume, s.bgm_volume, s.voice_volume};
    for (s32 i = 0; i < 3; i++) {
        const u32 c = now[i] == then[i] ? rgba(0, 221, 255, 128 * a) : rgba(255, 230, 0, 128 * a);
        // A level adds 46 pixels, so level 4 fills the 184-pixel track exactly and level 0 draws
        // no bar. The colour turns from blue to yellow once the level differs from the snapshot.
        if (now[i]) tile(304, 124 + 18 * i, 46 * now[i], 8, c, 7);
    }
    for (s32 i = 0; i < 3; i++) tile(304, 124 + 18 * i, 184, 8, rgba(75, 108, 143, 128 * a), 7);
}

void display_trans(ObjWork* w) {
    const f32 a = panel_elem(w).alpha;
    const u32 plain = rgba(128, 128, 128, 128 * a);
    // Arrows at the four screen edges, in adjustment mode only, switching every 32 frames.
    if (w->param[0] == 1 && !(timer1(w) & 32)) {
        sprite(308, 9, 332, 21, 256, 256, 280, 280, plain, 7);
        sprite(308, 204, 332, 216, 280, 256, 304, 280, plain, 7);
        sprite(18, 106, 34, 118, 256, 440, 240, 464, plain, 7);
        sprite(606, 106, 622, 118, 240, 440, 256, 464, plain, 7);
    }
    const u32 white = rgba(255, 255, 255, 128 * a);
    // Tiles are filled, so an outline takes four thin ones: 1 line high across and 2 pixels wide
    // down. The small box is drawn first, then the large one around the screen.
    tile(198, 79, 244, 1, white, 5);
    tile(198, 144, 244, 1, white, 5);
    tile(198, 80, 2, 64, white, 5);
    tile(440, 80, 2, 64, white, 5);
    tile(200, 80, 242, 63, rgba(0, 0, 0, 38 * a), 5);
    tile(16, 8, 608, 1, white, 5);
    tile(16, 215, 608, 1, white, 5);
    tile(16, 9, 2, 206, white, 5);
    tile(622, 9, 2, 206, white, 5);
    tile(18, 9, 604, 206, rgba(0, 174, 255, 38 * a), 5);
    static const s16 kLabels[7][8] = {
        {256, 408, 416, 432, 200, 85, 360, 97},  {416, 232, 440, 256, 248, 99, 272, 111},
        {440, 232, 464, 256, 323, 99, 347, 111}, {256, 432, 416, 456, 200, 113, 360, 125},
        {256, 456, 416, 480, 240, 127, 400, 139}, {256, 480, 336, 504, 360, 85, 440, 97},
        {336, 480, 416, 504, 360, 113, 440, 125},
    };
    for (s32 i = 0; i < 7; i++) {
        const s16* l = kLabels[i];
        const u32 c = i == 4 && flashing() ? rgba(255, 201, 0, 128 * a) : plain;
        sprite(l[4], l[5], l[6], l[7], l[0], l[1], l[2], l[3], c, 7);
    }
    // The offsets: sign, tens (only for 10), units 13 pixels further.
    const s16 offsets[2] = {CS_Option_Work.screen_x, CS_Option_Work.screen_y};
    const s32 sign_x[2] = {268, 343}, tens_x[2] = {288, 363};
    for (s32 i = 0; i < 2; i++) {
        // With an offset of -10 this draws a minus, then 1 and 0; 5 gives a plus and a lone 5 in
        // the units place; 0 has no sign and shows a single 0. A hundreds digit would not be
        // drawn.
        const s32 v = offsets[i], m = v < 0 ? -v : v;
        if (v > 0) sprite(sign_x[i], 99, sign_x[i] + 24, 111, 328, 256, 352, 280, plain, 7);
        if (v < 0) sprite(sign_x[i], 99, sign_x[i] + 24, 111, 304, 256, 328, 280, plain, 7);
        const s32 tens = (m / 10) % 10, units = m % 10;
        if (tens) sprite(tens_x[i], 99, tens_x[i] + 16, 111, 352 + 16 * tens, 256, 368 + 16 * tens, 280, plain, 7);
        sprite(tens_x[i] + 13, 99, tens_x[i] + 29, 111, 352 + 16 * units, 256, 368 + 16 * units, 280, plain, 7);
    }
    static const CursorBarShape kShape = {8, {184, 184, 208, 208, 432, 432, 456, 456}, {224, 232, 240, 248}, 488, 512};
    static const s32 kRowY[3] = {85, 113, 127};
    // While adjusting, the bar sits on the offsets' line at 99; otherwise step6 picks one of the
    // three rows, with the first as fallback.
    const s32 y = w->param[0] == 1 ? 99 : kRowY[sw().step6 < 3 ? sw().step6 : 0];
    pset_cursor_bar(kShape, 0, y, 12, 12, menu_record(), a, Mw ? Mw->blink : 0, 6);
}

void pattern_trans(ObjWork* w) {
    if (w->param[0] == 0) {
        // The tiles cover the whole 640 by 224 view without gaps: the three bands are 152, 16 and
        // 56 lines high, and the widths in each add up to 640.
        static const s16 kBars[18][4] = {
            {0, 0, 93, 152},    {93, 0, 91, 152},    {184, 0, 91, 152},   {275, 0, 91, 152},  {366, 0, 91, 152},
            {457, 0, 91, 152},  {548, 0, 92, 152},   {0, 152, 93, 16},    {93, 152, 91, 16},  {184, 152, 91, 16},
            {275, 152, 91, 16}, {366, 152, 91, 16},  {457, 152, 91, 16},  {548, 152, 92, 16}, {0, 168, 111, 56},
            {111, 168, 120, 56}, {231, 168, 120, 56}, {351, 168, 289, 56},
        };
        static const u8 kRgb[18][3] = {
            {198, 198, 198}, {198, 198, 16}, {16, 198, 198}, {16, 198, 16}, {198, 16, 198}, {198, 16, 16},
            {16, 16, 198},   {16, 16, 198},  {16, 16, 16},   {198, 16, 198}, {16, 16, 16},  {16, 198, 198},
            {16, 16, 16},    {198, 198, 198}, {0, 24, 66},   {255, 255, 255}, {49, 0, 99},  {16, 16, 16},
        };
        for (s32 i = 0; i < 18; i++)
            tile(kBars[i][0], kBars[i][1], kBars[i][2], kBars[i][3], rgba(kRgb[i][0], kRgb[i][1], kRgb[i][2], 128), 9);
        return;
    }
    static const u8 kLit[4][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (s32 r = 0; r < 4; r++)
        for (s32 i = 0; i < 16; i++) {
            // Sixteen steps from 255 down to 15. kLit switches channels on, giving a grey, a red,
            // a green and a blue ramp, each 512 pixels wide and centred.
            const u32 v = u32(255 - 16 * i);
            tile(64 + 32 * i, 52 + 32 * r, 32, 28, rgba(kLit[r][0] * v, kLit[r][1] * v, kLit[r][2] * v, 128), 9);
        }
    tile(0, 0, 640, 224, rgba(0, 0, 0, 128), 9);
}

void label_trans(ObjWork* w) {
    static const s16 kTop[4][4] = {{256, 208, 512, 232}, {256, 304, 512, 328}, {256, 328, 512, 352}, {256, 280, 512, 304}};
    static const s16 kLanguage[5][4] = {
        {0, 308, 128, 336}, {0, 336, 128, 364}, {128, 308, 256, 336}, {128, 336, 256, 364}, {256, 376, 384, 404}};
    const s32 p = w->param[0];
    const s32 offset[4] = {area(w).slide, 0, 0, 0};
    const u32 c = rgba(128, 128, 128, 128 * panel_elem(w).alpha);
    // Types 7 and 10 share this draw and differ in table, width and height. A parameter beyond the
    // table draws nothing.
    if (w->type == 7 && p < 4)
        sprite(32, 46 + 16 * p, 288, 58 + 16 * p, kTop[p][0], kTop[p][1], kTop[p][2], kTop[p][3], c, 7, offset);
    else if (w->type == 10 && p < 5)
        sprite(32, 46 + 16 * p, 160, 60 + 16 * p, kLanguage[p][0], kLanguage[p][1], kLanguage[p][2], kLanguage[p][3],
               c, 7, offset);
}

void list_cursor_trans(ObjWork* w) {
    static const CursorBarShape kTop = {6, {0, 0, 220, 220, 268, 268}, {100, 108, 116}, 80, 106};
    static const CursorBarShape kLanguages = {6, {0, 0, 248, 248, 296, 296}, {100, 108, 116}, 80, 106};
    const PanelElem& e = panel_elem(w);
    const s32 cursor = Mw ? Mw->cursor : 0;
    // Here the parameter is the type number of the label list the cursor runs over, so it must be
    // passed without the delay bit.
    const bool languages = w->param[0] == 10;
    // Labels are 16 lines apart from 46, and the bar starts one line above its label.
    pset_cursor_bar(languages ? kLanguages : kTop, 0, 45 + 16 * cursor, languages ? 14 : 13, languages ? 14 : 13,
                    &Ps2_w->vram_w[1], e.alpha, e.blink, 6);
}

void no_trans(ObjWork*) {}

}  // namespace

// The delay bit is removed for the label types alone, so other types must be given a plain
// parameter.
void pset04_int(ObjWork* w) {
    w->phase = PHASE_MAIN;
    switch (w->type) {
        case 2:
        // Taken at spawn, so changes are marked relative to the moment the panel opened.
        case 4: init_snapshot(w); break;
        case 7:
        case 10: init_label(w); break;
        case 8: init_cursor(w); break;
        default: break;
    }
}

void pset04_mov(ObjWork* w) { pset04_mov_jmp_tbl[w->type](w); }
// After end() the element takes two more calls, this one and pset04_ers, before it is handed back.
void pset04_die(ObjWork* w) { w->phase = PHASE_ERASE; }
void pset04_ers(ObjWork* w) { PshWork(w); }

void (*const pset04_main_jmp_tbl[4])(ObjWork*) = {pset04_int, pset04_mov, pset04_die, pset04_ers};
// Indexed by type and parallel to the draw table below; a new type needs an entry in both and a
// larger kPset04Types.
void (*const pset04_mov_jmp_tbl[kPset04Types])(ObjWork*) = {
    follow_fade, follow_fade,    follow_fade, cursor_entry,      follow_fade, display_entry,
    pattern_entry, label_entry, list_cursor_entry, no_entry, label_entry};
void (*const pset04_trans_tbl[kPset04Types])(ObjWork*) = {
    header_trans,  labels_trans, values_trans, game_cursor_trans, volume_trans, display_trans,
    pattern_trans, label_trans,  list_cursor_trans, no_trans, label_trans};

// The mask keeps the phase within the four table entries.
void pset04_main(ObjWork* w) { pset04_main_jmp_tbl[w->phase & 3](w); }

ObjWork* Pset04Set(s32 type, s32 parameter) {
    // Rejecting bad types here matters because the later table lookups do not check the type
    // again.
    if (type < 0 || type >= kPset04Types || type == 9) return nullptr;
    ObjWork* w = panel_spawn(kSet, type, parameter, pset04_main, pset04_trans_tbl[type]);
    if (!w) return nullptr;
    return w;
}
