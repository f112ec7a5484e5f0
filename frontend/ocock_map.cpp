// The campaign map's elements other than the event window: the header, the
// map picture with its legend, the stage points, the map cursor, the ring
// markers, the menu window and the quit question with their cursors, the
// mission list panel and the mission text box. They follow the map mode
// (`guide`) and the step bytes the campaign flow writes and end themselves.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "battle/one_avail.h"
#include "battle/one_kx.h"
#include "battle/one_main.h"
#include "battle/one_misn_layout.h"
#include "battle/one_work.h"
#include "engine/draw_pass.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "frontend/ocock.h"
#include "frontend/ocock_draw.h"
#include "frontend/ocock_layout.h"
#include "frontend/one_text_plan.h"
#include "services/font.h"
#include "services/pad.h"
#include "platform/memory.h"
#include "services/scene_loaders.h"
#include "services/scene_places.h"
#include "services/sound.h"

using namespace ocock_layout;
using namespace ocock_draw;

namespace {

// Runs and draws the campaign map's elements, one main and one draw routine per element type,
// found through the two jump tables at the end. OneCockSet spawns the lasting elements, and the
// Map...Set functions add the windows, cursors and mission panels when the flow calls for them.
// Each main routine advances its own OcockRec and asks for drawing through trans_req while the map
// step is active. The elements do not call each other: they meet in OneWork, where the list panel
// writes the chosen mission and the text box notices the change.
struct OneWork& ow() { return OneWork; }
void se(s32 n) { CpSnd_comn_se(nullptr, n); }

constexpr u8 kMapStep = 6;
// Values of `guide`. kModeEvent must match kMapModeEvent in frontend/ocock_event.cpp, which closes
// the event window on any other mode.
constexpr s8 kModeMenu = 8, kModeDecided = 9, kModeList = 10, kModeEvent = 11, kModeQuitDecided = 12;

// The bounds are hit exactly, so the steps that wait for >= 1.0 or <= 0.0 are sure to end.
void rise(f32& f, f32 by, f32 top = 1.0f) { f = std::min(f + by, top); }
void fall(f32& f, f32 by, f32 bottom = 0.0f) { f = std::max(f - by, bottom); }
bool on_map() { return Sys->step1 == kMapStep; }
// Off the map step an element is not drawn, yet a main routine that ends with this call still
// advances its state.
void draw_on_map(ObjWork* w) {
    if (on_map()) w->trans_req = 2;
}
// Names for shared ObjWork slots, whose meaning depends on the type: the list panel uses both
// timers for its arrows, and the ring markers use the width as the ring's scale.
s16& timer1(ObjWork* w) { return w->timer[0]; }
s16& timer2(ObjWork* w) { return w->timer[1]; }
f32& width(ObjWork* w) { return w->scale[0]; }
f32& height(ObjWork* w) { return w->scale[1]; }

// Alpha pulsing between lo and 1 by `by` a frame.
void pulse(OcockRec* r, f32 lo, f32 by) {
    // The direction flips when a bound is reached. From 0.4 by 0.04 the alpha takes about 15
    // frames up and as many down.
    if (r->pulse_dir == 0) {
        rise(r->alpha, by);
        if (r->alpha >= 1.0f) r->pulse_dir = 1;
    } else {
        fall(r->alpha, by, lo);
        if (r->alpha <= lo) r->pulse_dir = 0;
    }
}

// ---- types 0 to 3, 7, 8 ----
void ocock00_main(ObjWork* w) { draw_on_map(w); }
// The pulse colours the page-switch marker; it stands still while the map is not shown.
void ocock01_main(ObjWork* w) {
    if (!on_map()) return;
    pulse(ocock_rec(w), 0.0f, 0.04f);
    w->trans_req = 2;
}
// The alpha starts at the pulse's lower bound, so the highlight of the last point never drops
// below 0.4.
void ocock02_main(ObjWork* w) {
    if (!on_map()) return;
    OcockRec* r = ocock_rec(w);
    if (w->step == 0) {
        w->step = 1;
        r->alpha = 0.4f;
    }
    pulse(r, 0.4f, 0.04f);
    w->trans_req = 2;
}
// The map cursor is hidden while an event is open.
void ocock03_main(ObjWork* w) {
    if (on_map() && ow().guide != kModeEvent) w->trans_req = 2;
}
// Each ring grows by 0.05 a frame while its red falls by 3, from 128 to 0 in 43 frames.
void ocock07_main(ObjWork* w) {
    OcockRec* r = ocock_rec(w);
    if (w->step == 0) {
        w->step = 1;
        width(w) = 0.0f;
        r->ring = 128.0f;
    }
    // The restart values equal the state one frame into the first cycle, so later cycles skip the
    // ring of size 0.
    if (r->ring <= 0.0f) {   // the cycle starts again
        width(w) = 0.05f;
        r->ring = 125.0f;
    } else {
        width(w) += 0.05f;
        r->ring -= 3.0f;
        if (r->ring <= 0.0f) r->ring = 0.0f;
    }
    draw_on_map(w);
}
void ocock08_main(ObjWork*) {}

// ---- types 4 and 10: the menu window and the quit question ----
void window_main(ObjWork* w, bool blinking, bool forced, bool stays) {
    OcockRec* r = ocock_rec(w);
    switch (w->step) {
        case 0:
            w->step = 1;
            r->alpha = r->alpha2 = 0.0f;
            r->blink[0] = 0;
            [[fallthrough]];
        case 1:
            rise(r->alpha, 0.03f);
            timer2(w)++;
            // Bit 2 of the counter switches the highlight every 4 frames; `forced` then overrides
            // it to stay lit.
            r->blink[0] = blinking ? u8(timer2(w) >> 2 & 1) : 0;
            if (forced) r->blink[0] = 1;
            // There is no way back from step 2: a window that has begun to fade runs on until it
            // dies, even if its mode returns.
            if (!stays) w->step = 2;
            break;
        default:
            fall(r->alpha, 0.06f);
            fall(r->alpha2, 0.06f);
            if (r->alpha <= 0.0f) {
                w->phase = PHASE_DIE;
                return;
            }
            break;
    }
    draw_on_map(w);
}
// The menu stays up behind the quit question, with the chosen entry held lit from step3 3 on, the
// same value that keeps the question open.
void ocock04_main(ObjWork* w) {
    const s8 m = ow().guide;
    window_main(w, m == kModeDecided, Sys->step3 >= 3,
                m == kModeMenu || m == kModeDecided || m == kModeQuitDecided);
}
void ocock10_main(ObjWork* w) { window_main(w, ow().guide == kModeQuitDecided, false, Sys->step3 >= 3); }

// ---- types 11 and 12: the window cursors ----
void cursor_main(ObjWork* w, bool decided, bool stays) {
    if (window_cursor_step(w, decided, stays) != CursorStep::Gone) draw_on_map(w);
}
// Unlike the menu window, its cursor leaves once step3 passes 2, when the quit question takes
// over.
void ocock11_main(ObjWork* w) {
    const s8 m = ow().guide;
    cursor_main(w, m == kModeDecided, (m == kModeMenu || m == kModeDecided) && Sys->step3 <= 2);
}
void ocock12_main(ObjWork* w) { cursor_main(w, ow().guide == kModeQuitDecided, Sys->step3 >= 3); }

// ---- type 5: the mission list panel ----
void ocock05_main(ObjWork* w) {
    OcockRec* r = ocock_rec(w);
    // Leaving list mode ends the panel at once from any step, with no closing movement. The text
    // box makes the same test for itself.
    if (ow().guide != kModeList) {
        KX_TRACE("mission list closes");
        w->phase = PHASE_DIE;
        return;
    }
    f32* c = r->fade;   // the three connector factors
    switch (w->step) {
        case 0:
            w->step = 1;
            width(w) = height(w) = 0.0f;
            c[0] = c[1] = c[2] = 0.0f;
            r->alpha = 0.0f;
            r->shown = 0;
            ow().mission_sel = 1;
            [[fallthrough]];
        case 1: {
            // Finds the first leg of the connector that is not full, so the three legs grow one
            // after another, 7 frames each.
            s32 k = 0;
            while (k < 3 && c[k] >= 1.0f) k++;
            if (k < 3) rise(c[k], 0.15f);
            if (c[2] >= 1.0f) w->step = 2;
            break;
        }
        case 2:
            rise(height(w), 0.1f);
            if (height(w) >= 1.0f) w->step = 3;
            break;
        case 3:
            rise(width(w), 0.15f);
            if (width(w) >= 1.0f) w->step = 4;
            break;
        case 4:
            // The empty panel waits here until mwin_input is set; then the contents fade in, and
            // mwin_ready is raised when they are full.
            if (!ow().mwin_input) break;
            r->shown = 1;
            rise(r->alpha, 0.04f);
            if (r->alpha >= 1.0f) {
                w->step = 5;
                ow().mwin_ready = 1;
                KX_TRACE("mission list ready: %d missions", ow().mission_count);
            }
            break;
        default: {
            const u16 press = one_press();
            s32 sel = ow().mission_sel;
            s32 arrow = -1;
            // mission_sel counts from 1 and does not wrap: left is ignored on the first mission
            // and right on the last. If both directions come in one frame, left wins.
            if ((press & (SW_L1 | SW_LEFT)) && sel >= 2) {
                sel--;
                arrow = 0;
            } else if ((press & (SW_R1 | SW_RIGHT)) && sel < ow().mission_count) {
                sel++;
                arrow = 1;
            }
            if (arrow >= 0) {
                ow().mission_sel = s8(sel);
                // The list is 0-based and the selection 1-based; the clamp keeps the index within
                // its first eight entries. mission_no is stored before Mission_data_set runs, and
                // the text box compares it to see the change.
                ow().mission_no = ow().mission_list[std::clamp(sel - 1, 0, 7)];
                KX_TRACE("mission list: mission %d", ow().mission_no);
                Mission_data_set();
                se(43);
                // The arrow flashes for about 30 frames, changing every 4; entry 0 is the left
                // arrow, entry 1 the right.
                w->timer[arrow] = 30;
            }
            break;
        }
    }
    for (s32 k = 0; k < 2; k++) {
        if (w->timer[k] > 0) w->timer[k]--;
        r->blink[k] = u8(w->timer[k] > 0 && (w->timer[k] >> 2 & 1));
    }
    draw_on_map(w);
}

// ---- type 6: the mission text box ----
void line_fades(OcockRec* r) {
    // Of the six lines three are visible at a time, 13 pixels apart. text_step is 0 at rest, 1
    // scrolling down and 2 scrolling up, and text_scroll is the distance in pixels.
    const s32 d = ow().text_step;
    const s32 p = s32(ow().text_scroll);
    // Per line: +1 in, -1 out, 0 hold.
    s32 dir[6] = {0, 0, 0, 0, 0, 0};
    if (d == 0) dir[0] = dir[1] = dir[2] = 1, dir[3] = dir[4] = dir[5] = -1;
    if (d == 1) {
        dir[0] = -1;
        if (p > 13) dir[1] = -1;
        if (p > 26) dir[2] = -1;
        dir[3] = 1;
        if (p > 13) dir[4] = 1;
        if (p > 26) dir[5] = 1;
    }
    if (d == 2) {
        if (p < 12) dir[0] = 1, dir[3] = -1;
        if (p < 26) dir[1] = 1, dir[4] = -1;
        if (p < 39) dir[2] = 1, dir[5] = -1;
    }
    for (s32 i = 0; i < 6; i++) {
        if (dir[i] > 0) rise(r->fade[i], 0.1f);
        if (dir[i] < 0) fall(r->fade[i], 0.1f);
    }
}
// Three lines fit without scrolling, so 5 lines end at 26 pixels. With fewer than 3 the result is
// negative, which is why the key tests also ask for more than 3 lines.
s32 scroll_end() { return (ow().text_lines - 3) * 13; }

void ocock06_main(ObjWork* w) {
    OcockRec* r = ocock_rec(w);
    if (ow().guide != kModeList) {
        w->phase = PHASE_DIE;
        // Releases the lower part of the screen, so ocock01_trans draws the key help again.
        ow().panel_active = 0;
        return;
    }
    switch (w->step) {
        case 0:
            w->step = 1;
            timer1(w) = 0;
            r->shown = 0;
            r->alpha = 0.0f;
            r->alpha2 = 1.0f;
            r->scroll_guard = 0;
            ow().panel_active = 1;
            [[fallthrough]];
        case 1:
            // timer1 is the distance of each white edge from row 189. It runs a pixel a frame to
            // 16 here, then on to 21 in the next step while the band fades in.
            timer1(w)++;
            if (timer1(w) > 15) w->step = 2;
            break;
        case 2:
            timer1(w) = s16(std::min(timer1(w) + 1, 21));
            rise(r->alpha, 0.04f);
            if (timer1(w) == 21 && r->alpha >= 1.0f) {
                w->step = 3;
                // Ten frames of line_fades, by 0.1 each, bring the first three lines up before the
                // pad is read.
                timer2(w) = 10;
                r->shown = 1;
                for (f32& f : r->fade) f = 0.0f;
            }
            break;
        case 3:
            line_fades(r);
            if (--timer2(w) <= 0) {
                w->step = 4;
                r->mission = ow().mission_no;
            }
            break;
        default: {
            timer2(w)++;
            const u16 press = one_press();
            const s32 lines = ow().text_lines;
            const s32 end = scroll_end();
            // scroll_guard holds the direction under way, 1 down and 2 up. It blocks a repeated
            // press the same way but lets the opposite key turn the scroll round halfway.
            if ((press & SW_DOWN) && lines > 3 && s32(ow().text_scroll) < end && r->scroll_guard != 1) {
                ow().text_step = 1;
                r->scroll_guard = 1;
                se(43);
            } else if ((press & SW_UP) && lines > 3 && ow().text_scroll > 0 && r->scroll_guard != 2) {
                ow().text_step = 2;
                r->scroll_guard = 2;
                se(43);
            }
            // Setting text_step to 0 from elsewhere puts the text back at the top in one frame.
            if (ow().text_step == 0) {
                ow().text_scroll = 0;
                r->scroll_guard = 0;
            } else if (ow().text_step == 1) {
                // One pixel a frame. The guard is released at the end, while text_step stays 1 so
                // that line_fades keeps the lower lines up.
                if (s32(ow().text_scroll) < end) ow().text_scroll++;
                if (s32(ow().text_scroll) >= end) r->scroll_guard = 0;
            } else if (ow().text_step == 2) {
                if (ow().text_scroll > 0) ow().text_scroll--;
                if (ow().text_scroll == 0) r->scroll_guard = 0;
            }
            line_fades(r);
            if (ow().mission_no != r->mission) {
                r->mission = ow().mission_no;
                const f32 restart[6] = {1, 1, 1, 0, 0, r->fade[5]};
                std::copy(restart, restart + 6, r->fade);
                KX_TRACE("mission text: mission %d, %d lines", ow().mission_no, ow().text_lines);
            }
            break;
        }
    }
    draw_on_map(w);
}

// ---- drawing helpers ----

// one_color, o_cock_color, one_back_color.
const u32 one_color[24] = {
    rgba(128, 128, 128, 128), rgba(128, 128, 128, 128), rgba(128, 128, 0, 128),  rgba(128, 128, 128, 128),
    rgba(128, 128, 128, 128), rgba(128, 128, 128, 128), rgba(128, 128, 128, 128), rgba(128, 128, 128, 128),
    rgba(90, 100, 128, 128),  rgba(128, 100, 0, 128),   rgba(128, 128, 128, 128), rgba(128, 72, 72, 128),
    rgba(128, 128, 128, 128), rgba(0, 100, 128, 128),   rgba(128, 0, 0, 128),    rgba(0, 110, 0, 128),
    rgba(128, 128, 0, 128),   rgba(128, 128, 128, 128), rgba(128, 128, 128, 128), rgba(0, 55, 128, 128),
    rgba(0, 119, 128, 128),   rgba(0, 87, 0, 128),      rgba(128, 128, 0, 128),  rgba(128, 0, 0, 128),
};
// Vertex colours by use: 0 to 7 the header band, 8 to 15 the same band in ex_mode, 28 to 31 the
// mission panel, 32 to 35 its connector. The entries between stay 0.
struct CockColour {
    u32 v[36]{};
    constexpr CockColour() {
        v[0] = rgba(15, 79, 92, 128);
        for (int k = 1; k < 5; k++) v[k] = rgba(37, 122, 140, 128);
        v[5] = v[6] = rgba(37, 122, 140, 128);
        v[7] = rgba(0, 136, 163, 128);
        v[8] = rgba(55, 0, 0, 128);
        for (int k = 9; k < 15; k++) v[k] = rgba(104, 0, 0, 128);
        v[15] = rgba(122, 0, 0, 128);
        for (int k = 28; k < 32; k++) v[k] = rgba(0, 0, 0, k % 2 ? 64 : 128);
        for (int k = 32; k < 36; k++) v[k] = rgba(128, 128, 128, 128);
    }
};
constexpr CockColour o_cock_color;
// Four corner colours per panel: 0 to 7 the two header frames, 8 to 11 the legend.
const u32 one_back_color[20] = {
    rgba(0, 20, 40, 96), rgba(0, 20, 40, 96), rgba(0, 40, 64, 96), rgba(0, 40, 64, 96), rgba(0, 20, 40, 96),
    rgba(0, 20, 40, 96), rgba(0, 40, 64, 96), rgba(0, 40, 64, 96), rgba(0, 20, 40, 96), rgba(0, 20, 40, 96),
    rgba(0, 40, 64, 96), rgba(0, 40, 64, 96), 0, 0, 0, 0, 0, 0, 0, 0,
};
// First entries in the layout tables, one row per language: legend and help index the sprite
// corners, frame the tiles and strip the vertex rows.
struct Type01 {
    s16 legend;
    u8 frame, _1, strip, _3;
    s16 help;
};
const Type01 type01_data[5] = {{15, 8, 0, 92, 0, 60}, {15, 8, 0, 92, 0, 60}, {15, 8, 0, 92, 0, 60},
                               {15, 8, 0, 92, 0, 60}, {15, 8, 0, 92, 0, 60}};
// The alpha byte is 0 here because the caption's fade is put in when it is drawn.
const u32 nando_col_tbl[5] = {rgba(0, 80, 128, 0), rgba(16, 119, 128, 0), rgba(0, 87, 0, 0), rgba(128, 128, 0, 0),
                              rgba(128, 0, 0, 0)};
// Per language the first texel rectangle and the first corner entry of the captions. The second
// column must match the bases in PosTable.
const s16 map_nando_ofset[5][2] = {{88, 52}, {88, 78}, {88, 93}, {88, 108}, {88, 123}};
const s32 type06_alpha[8] = {64, 64, 96, 96, 96, 96, 64, 64};
// Two alphas per vertex: the first column for the brackets, the second for the bar. band_colours
// is given a start in one column and a stride of 2.
const s32 type0b_alpha[8][2] = {{0, 0}, {0, 0}, {128, 96}, {128, 96}, {128, 96}, {128, 96}, {0, 0}, {0, 0}};
// Per menu entry the rows of the upper bracket, the lower bracket and the bar. The entries lie 12
// pixels apart, so the rows do too.
const s16 type0b_ofs_tbl[3][3] = {{89, 100, 90}, {101, 112, 102}, {113, 124, 114}};
const s16 type0c_ofs_tbl[2][3] = {{173, 184, 174}, {185, 196, 186}};

s32 lang() { return std::clamp<s32>(Sys->language, 0, 4); }
s32 faction() { return ow().faction & 1; }
// uv and pos are table indices, not coordinates. Pieces laid out relative to a point need the
// offset, while fixed screen parts leave it null.
void sprite_at(VramW* tex, s32 uv, s32 pos, u32 colour, s32 depth, const s32* offset = nullptr, u8 mode = 1) {
    cell(kUv.v, kPos.v, tex, uv, pos, colour, depth, offset, mode);
}
void strip_at(s32 entry, s32 n, const u32* colours, s32 depth, const s32* offset = nullptr) {
    rows(kStrip.v, entry, n, colours, depth, offset);
}
void waku_at(s32 entry, s32 n, u32 colour, s32 depth) { tiles(kWakuT.pos, kWakuT.wh, entry, entry, n, colour, depth); }

// ---- draw routines ----
void ocock00_trans(ObjWork*) {
    VramW* tex = brisval(0);
    strip_at(0, 8, &o_cock_color.v[ow().ex_mode ? 8 : 0], 2);
    for (s32 k = 0; k < 2; k++) {
        waku_at(4 * k, 4, one_color[0], 4);
        strip_at(8 + 4 * k, 4, &one_back_color[4 * k], 4);
    }
    sprite_at(tex, 27 + faction(), 7, one_color[3], 4);
    for (s32 k = 0; k < 7; k++) sprite_at(tex, 20 + k, k, one_color[1], 4);
    // Values past their cells are brought into range first.
    const s32 turn = std::clamp<s32>(ow().sorties + 1, 1, 999);
    const s32 points = std::clamp<s32>(ow().points, 0, 9999);
    // The turn shown is sorties + 1, with leading zeros: 41 sorties give 0, 4, 2. Each digit is
    // also the index of its texel rectangle.
    const s32 t[3] = {turn / 100, turn / 10 % 10, turn % 10};
    for (s32 k = 0; k < 3; k++) sprite_at(tex, t[k], 8 + k, one_color[1], 4);
    const s32 p[4] = {points / 1000, points / 100 % 10, points / 10 % 10, points % 10};
    for (s32 k = 0; k < 4; k++) sprite_at(tex, p[k], 11 + k, one_color[1], 4);
}

void ocock01_trans(ObjWork* w) {
    const OcockRec* r = ocock_rec(w);
    const s32 page = ow().map_page & 1;
    // Texture 1 + page holds the page's picture, while the legend and markers come from the parts
    // sheet.
    VramW* map = brisval(1 + page);
    VramW* parts = brisval(0);
    sprite_at(map, 49, 35, one_color[ow().ex_mode ? 11 : 7], 3);
    const Type01& d = type01_data[lang()];
    // The five kinds of point take colours 12 to 16; the other seven entries share the plain one.
    for (s32 k = 0; k < 12; k++) sprite_at(parts, 29 + k, d.legend + k, one_color[k < 5 ? 12 + k : 1], 4);
    waku_at(d.frame, 4, one_color[0], 4);
    strip_at(d.strip, 4, &one_back_color[8], 4);
    const s32 other = 1 - page;
    // The marker points to the other page: on page 0 it stands at the right edge, on page 1 at the
    // left. When that page is available its colour pulses between (128, 45, 45) and (128, 100, 0);
    // otherwise it is grey.
    const s32 uv = page == 0 ? 42 : 41, pos = page == 0 ? 28 : 27;
    if (ow().page_avail[other])
        sprite_at(parts, uv, pos, rgba(128, u32(45 + 55 * r->alpha), u32(45 - 45 * r->alpha), 128), 4);
    else
        sprite_at(parts, uv, pos, rgba(80, 80, 80, 128), 4, nullptr, 2);
    // The event window and the mission text box set panel_active while they cover the lower part
    // of the screen, where the help would show through.
    if (!ow().panel_active)
        for (s32 k = 0; k < 6; k++) sprite_at(parts, 43 + k, d.help + k, one_color[1], 4);
}

}  // namespace

// Per stage point: map page, x, y and the stage whose missions the pips
// count (127 for the page-switch points 12 and 13).
namespace {
struct Type02 {
    u16 v[kMapPoints][4]{};
    constexpr Type02() {
        for (int p = 0; p < kMapPoints; p++) {
            v[p][0] = u16(point_page(p));
            v[p][1] = u16(point_x(p));
            v[p][2] = u16(point_y(p));
            // 127 is past the 24 stages whose missions are counted, so ocock02_trans would draw no
            // pips for these points.
            v[p][3] = u16(p == 12 || p == 13 ? 127 : misn_layout::stage(0, point_first_mission(p)));
        }
    }
};
constexpr Type02 kType02;
// Ring places: view-space x and y at z -1.0 of the points other than 12 and
// 13, their page and point.
struct Type07 {
    f32 v[kRingPoints][4]{};
    constexpr Type07() {
        for (int i = 0; i < kRingPoints; i++) {
            // Points 12 and 13 switch pages and get no ring, so rows from 12 on are shifted: row
            // 12 is point 14.
            const int p = i < 12 ? i : i + 2;
            // Turns the middle of a point's mark into view space, with the screen centre at (320,
            // 112) and y pointing up. Point 0 at (60, 30) gives -256 x 0.00167 = -0.4275 and 78 x
            // 0.00355 = 0.2769.
            v[i][0] = f32(s32(kType02.v[p][1]) + 4 - 320) * 0.00167f;
            v[i][1] = f32(112 - s32(kType02.v[p][2]) - 4) * 0.00355f;
            v[i][2] = f32(kType02.v[p][0]);
            v[i][3] = f32(p);
        }
    }
};
constexpr Type07 kType07;
}  // namespace

const u16 (&type02_param)[kMapPoints][4] = kType02.v;
const f32 (&type07_pos_tbl)[kRingPoints][4] = kType07.v;

namespace {

void ocock02_trans(ObjWork* w) {
    const OcockRec* r = ocock_rec(w);
    const s32 page = ow().map_page & 1;
    VramW* tex = brisval(0);
    VramW* map = brisval(1 + page);
    for (s32 i = 0; i < kMapPoints; i++) {
        const u16* row = type02_param[i];
        if (row[0] != page || i == 12 || i == 13) continue;
        const s32 x = row[1], y = row[2];
        // The mark of an open point is 12 pixels wide instead of 8; the offset shifts it back over
        // the same spot.
        if (ow().point_open[i])
            sprite_at(tex, 50, 74, one_color[9], 5, offset_at(x - 2, y - 1));
        else
            sprite_at(tex, 50, 73, one_color[8], 5, offset_at(x, y));
        if (i == ow().last_point) sprite_at(map, 52, 75, with_alpha(rgba(128, 0, 0, 0), r->alpha), 6, offset_at(x - 6, y - 3));
        // The label is 112 pixels wide, so 56 is taken off to centre it above the selected point.
        if (i == ow().point) sprite_at(map, 54 + i, 76, one_color[1], 7, offset_at(x - 6 - 56, y - 3 - 8));
        if (row[3] >= 24) continue;
        const s8* counts = ow().stage_avail[row[3]];
        s32 n = 0;
        // Negative counts add nothing here, and the pip loop below runs zero times for them, so
        // the total and the pips agree.
        for (s32 d = 0; d < 5; d++) n += std::max<s32>(counts[d], 0);
        // The pips climb to the upper right from the mark. The highest grade is placed first and
        // farthest out: three pips stand at s 6, 4 and 2.
        s32 s = 2 * n;
        for (s32 d = 4; d >= 0; d--)
            for (s32 k = 0; k < counts[d]; k++, s -= 2)
                sprite_at(map, 53, 77, one_color[19 + d], 3, offset_at(x + 15 + s, y + 1 - s));
    }
}

void ocock03_trans(ObjWork*) {
    sprite_at(brisval(0), 79, 71, one_color[1], 6, offset_at(ow().cursor_x - 6, ow().cursor_y + 3));
}

void ocock04_trans(ObjWork* w) {
    const OcockRec* r = ocock_rec(w);
    VramW* tex = brisval(0);
    waku_at(12, 4, with_alpha(rgba(128, 128, 128, 0), r->alpha), 10);
    // The backing reaches alpha 96 at full fade, so the map stays visible through it.
    const u32 black[4] = {rgba(0, 0, 0, 0) | u32(u8(s32(r->alpha * 96))) << 24,
                          rgba(0, 0, 0, 0) | u32(u8(s32(r->alpha * 96))) << 24,
                          rgba(0, 0, 0, 0) | u32(u8(s32(r->alpha * 96))) << 24,
                          rgba(0, 0, 0, 0) | u32(u8(s32(r->alpha * 96))) << 24};
    strip_at(20, 4, black, 8);
    for (s32 k = 0; k < 3; k++) {
        u32 c = with_alpha(kGrey, r->alpha);
        // The chosen row blinks yellow, but the test for row 1 comes after it and wins, so that
        // row stays dim even when chosen.
        if (r->blink[0] && k == ow().choice) c = rgba(128, 128, 0, 128);
        if (k == 1) c = with_alpha(rgba(64, 64, 64, 0), r->alpha);
        sprite_at(tex, 80 + k, 36 + k, c, 11);
    }
}

void ocock10_trans(ObjWork* w) {
    const OcockRec* r = ocock_rec(w);
    VramW* tex = brisval(0);
    waku_at(16, 4, with_alpha(rgba(128, 128, 128, 0), r->alpha), 10);
    const u32 a = u32(u8(s32(r->alpha * 96))) << 24;
    const u32 black[4] = {a, a, a, a};
    strip_at(40, 4, black, 8);
    for (s32 k = 0; k < 3; k++) {
        u32 c = with_alpha(kGrey, r->alpha);
        // Row 0 is the question itself, so cursor 0 marks row 1 and cursor 1 marks row 2.
        if (r->blink[0] && k == ow().quit_cursor + 1) c = rgba(128, 128, 0, 128);
        sprite_at(tex, 109 + k, 42 + k, c, 11);
    }
}

void cursor_trans(ObjWork* w, bool quit) {
    const OcockRec* r = ocock_rec(w);
    const s32 t = timer1(w);
    const s16* ofs = quit ? type0c_ofs_tbl[std::clamp<s32>(ow().quit_cursor, 0, 1)]
                          : type0b_ofs_tbl[std::clamp<s32>(ow().choice, 0, 2)];
    const s32 bracket = quit ? 84 : 76, bar = quit ? 52 : 44;
    const u32* white = band_colours(rgba(128, 128, 128, 0), &type0b_alpha[0][0], r->alpha, 8, 2);
    // timer1 is the brackets' distance from their resting rows: they come in from above and below
    // and frame the entry when it reaches 0.
    strip_at(bracket, 8, white, 10, offset_at(0, ofs[0] - t));
    strip_at(bracket, 8, white, 10, offset_at(0, t + ofs[1]));
    strip_at(bar, 8, band_colours(rgba(208, 0, 0, 0), &type0b_alpha[0][1], r->alpha2, 8, 2), 9, offset_at(0, ofs[2]));
}
void ocock11_trans(ObjWork* w) { cursor_trans(w, false); }
void ocock12_trans(ObjWork* w) { cursor_trans(w, true); }

// Index 0 to 7 of the current mission in the point's row, -1 when absent.
s32 mission_index() {
    const s32 p = ow().point;
    // A point outside the table has no missions, so it is answered before the row is read.
    if (p < 0 || p >= kMapRows) return -1;
    const s16* row = (faction() ? ostrum_mission_tbl : auren_mission_tbl)[p];
    for (s32 j = 0; j < kPointMissions; j++)
        if (row[j] == ow().mission_no) return j;
    return -1;
}

void ocock05_trans(ObjWork* w) {
    const OcockRec* r = ocock_rec(w);
    // Falls back to point 0 so the place table is never read out of range.
    const s32 point = ow().point >= 0 && ow().point < kMapPoints ? ow().point : 0;
    const s16* p = stage_pos_tbl[point];
    const s32 px = ow().mwin_x, py = ow().mwin_y;
    const f32* c = r->fade;
    if (ow().guide == kModeList) {
        const u32* col = &o_cock_color.v[32];
        const s32 y0 = p[2] + 4;
        // Which half of the map the point lies on decides the connector's direction: a point on
        // the left is joined to the panel's left edge, one on the right to its right edge at px +
        // 266.
        if (p[1] < 318) {
            // Leg one runs half way across, leg two up or down to row py + 60, leg three the rest
            // of the way. With x0 63 and px 263 the full first leg ends at 163. Each leg starts
            // where the one before has got to, which works because they fill in order.
            const s32 x0 = p[1] + 3, x1 = x0 + s32(c[0] * f32((px - x0) / 2));
            rect(x0, y0, x1, y0 + 1, col, 4);
            const s32 y1 = y0 + s32(c[1] * f32(py + 60 - y0));
            rect(x1, std::min(y0, y1), x1 + 1, std::max(y0, y1), col, 4);
            const s32 x2 = std::min(x1 + s32(c[2] * f32(px - x1)), px);
            rect(x1, y1, x2, y1 + 1, col, 4);
        } else {
            const s32 end = px + 266;
            const s32 x0 = p[1] + 3, x1 = x0 - s32(c[0] * f32((x0 - end) / 2));
            rect(x1, y0, x0, y0 + 1, col, 4);
            const s32 y1 = y0 + s32(c[1] * f32(py + 60 - y0));
            rect(x1, std::min(y0, y1), x1 + 1, std::max(y0, y1), col, 4);
            // Mirrored: x1 moves left, so the end is held with max instead of min.
            const s32 x2 = std::max(x1 - s32(c[2] * f32(x1 - end)), end);
            rect(x2, y1, x1, y1 + 1, col, 4);
        }
    }
    const f32 h = height(w), wd = width(w);
    // The panel opens from row 60, where the connector arrives, to the full span of 0 to 194.
    const s32 top = 60 - s32(60 * h), bottom = 60 + s32(134 * h);
    // p[5] picks the side that stays fixed: at 0 the panel grows leftwards from 266, otherwise
    // rightwards from 0. At width 0 it is a sliver 2 pixels wide.
    const s32 x0 = p[5] == 0 ? 264 - s32(264 * wd) : 0, x1 = p[5] == 0 ? 266 : s32(264 * wd) + 2;
    rect(x0, top, x1, bottom, &o_cock_color.v[28], 7, offset_at(px, py));
    if (!r->shown) return;
    VramW* tex = brisval(0);
    const s32* at = offset_at(px >= 281 ? 344 : 32, 0);
    // A copy of the contents' corner, so later offset_at calls cannot change it.
    s32 keep[4] = {at[0], at[1], 0, 0};
    const u32 grey = with_alpha(kGrey, r->alpha);
    // A single mission has nothing to page through, so arrows and counter are left out.
    if (ow().mission_count >= 2) {
        for (s32 k = 0; k < 5; k++)
            sprite_at(tex, 83 + k, 45 + k, k < 2 && r->blink[k] ? one_color[2] : grey, 9, keep);
        sprite_at(tex, 10 + ow().mission_sel % 10, 50, grey, 9, keep);
        sprite_at(tex, 10 + ow().mission_count % 10, 51, grey, 9, keep);
    }
    // The grade selects a run of three caption entries: in the first language, rating 2 starts at
    // rectangle 94.
    const s32 d = std::clamp<s32>(ow().rating, 0, 4);
    VramW* map = brisval(1 + (ow().map_page & 1));
    const s32 n = d == 0 || d == 4 ? 3 : 2;
    for (s32 k = 0; k < n; k++)
        sprite_at(map, map_nando_ofset[lang()][0] + 3 * d + k, map_nando_ofset[lang()][1] + 3 * d + k,
                  with_alpha(nando_col_tbl[d], r->alpha), 9, keep);
    const s32 j = mission_index();
    if (j >= 0) {
        // The mission's place in its point's row also selects its picture, textures 65 to 72. The
        // texture is loaded before its two halves are drawn.
        VramW* pic = brisval(65 + j);
        if (pic) Set_rt_load_tex(pic, 0);
        // Bit 0 of text_flag picks the pair of corners: 67 and 68 show each half 32 pixels high,
        // 69 and 70 show it 40 high.
        const s32 kind = ow().text_flag & 1;
        for (s32 k = 0; k < 2; k++) sprite_at(pic, 103 + k, 67 + 2 * kind + k, grey, 8, keep);
    }
    sprite_at(brisval(5), 105, 72, grey, 8, offset_at(p[3], p[4]));
}

void ocock06_trans(ObjWork* w) {
    const OcockRec* r = ocock_rec(w);
    const s32 t = timer1(w);
    const u32* white = band_colours(rgba(128, 128, 128, 0), type06_alpha, r->alpha2);
    strip_at(60, 8, white, 9, offset_at(0, 189 - t));
    strip_at(60, 8, white, 9, offset_at(0, 189 + t));
    strip_at(24, 8, band_colours(0, type06_alpha, r->alpha), 9);
    if (!r->shown) return;
    VramW* tex = brisval(0);
    const s32 lines = ow().text_lines;
    if (lines > 3) {
        const bool blink = (timer2(w) & 4) == 0;
        const s32 pos = s32(ow().text_scroll);
        // Each arrow shows when there is text to scroll to on its side, and blinks yellow while
        // the scroll runs that way.
        if (pos > 0) sprite_at(tex, 106, 39, one_color[r->scroll_guard == 2 && blink ? 2 : 1], 9);
        if (pos < scroll_end()) sprite_at(tex, 107, 40, one_color[r->scroll_guard == 1 && blink ? 2 : 1], 9);
    }
    const char* const* text = mission_text_tbl(faction() + 2 * lang());
    // Six is the number of line fades kept; text beyond that is not drawn.
    for (s32 i = 0; i < std::min<s32>(lines, 6); i++) {
        Nfabgr(with_alpha(kGrey, r->fade[i]));
        // The whole block shifts up by the scroll. Nothing clips it here: lines outside the box
        // vanish through their fades.
        NfPrint(26, 170 + 13 * i - s32(ow().text_scroll), 0, "%s", text[ow().text_first + i]);
    }
}

// The ring model: a strip of 17 inner and outer vertex pairs round a circle
// of radius 0.0233 (in the cockpit's model space at z -1.0 about 14 pixels),
// built once into console memory.
CockMdlRecord model_circle[2];
const CockMdlRecord* ocock_ring_model() {
    CockMdlRecord& h = model_circle[1];
    // The model address doubles as the built mark, so later calls return the record without
    // writing the vertices again. OneCockSet clears it.
    if (h.model == EE_CAMPAIGN_RING) return &h;
    u32 at = EE_CAMPAIGN_RING;
    constexpr f32 kOuter = 0.0233f, kInner = 0.0193f;
    // The 17th pair repeats the first angle to close the circle, which gives the 34 vertices set
    // in count below.
    for (s32 i = 0; i < 17; i++) {
        const f32 a = 6.28318531f * f32(i) / 16.0f;
        for (s32 k = 0; k < 2; k++) {
            const f32 rad = k ? kInner : kOuter;
            // Eight floats make the 32 bytes that `at` advances by: position first, then colour.
            const f32 v[8] = {rad * std::sin(a), rad * std::cos(a), 0, i == 0 ? 32768.0f : 0.0f, 128, 128, 128, 128};
            std::memcpy(ee_ptr(at), v, sizeof v);
            at += 32;
        }
    }
    h = CockMdlRecord{};
    h.count = 34;
    h.model = EE_CAMPAIGN_RING;
    h.texture = -1;
    h.alpha = 1;
    h.depth = 5;
    return &h;
}

// The ring markers: a ring model at every marked point of the page with an
// open mission.
void ocock07_trans(ObjWork* w) {
    const OcockRec* r = ocock_rec(w);
    const CockMdlRecord* ring = ocock_ring_model();
    if (!ring) return;
    const s32 page = ow().map_page & 1;
    for (s32 i = 0; i < kRingPoints; i++) {
        const f32* row = type07_pos_tbl[i];
        const s32 point = s32(row[3]);
        // new_marks is indexed by the ring row, not by the point: bit 12 belongs to point 14.
        if (!(ow().new_marks >> i & 1) || s32(row[2]) != page || point < 0 || point > 25 || !ow().point_open[point])
            continue;
        const f32 s = width(w);
        // Scales the ring in x and y and moves it to its place at z -1.0; the last row is the
        // translation.
        const f32 m[4][4] = {{s, 0, 0, 0}, {0, s, 0, 0}, {0, 0, 1, 0}, {row[0], row[1], -1.0f, 1}};
        const f32 colour[4] = {r->ring, 0, 0, 128};
        CockMdlPut_P(ring, m, colour, 5);
    }
}

// Keeps type 8's slot in the draw table filled, so every later type stays at its own index.
void ocock_none(ObjWork*) {}

// mapwin_ready is raised only when the element exists; after a failed spawn it keeps its old
// value.
ObjWork* window_spawn(u8 type) {
    ObjWork* w = ocock_spawn(type, 0);
    if (w) ow().mapwin_ready = 1;
    return w;
}

}  // namespace

// The mission texts of a faction (frontend/one_text_plan.h); the languages
// share one table.
const char* const* mission_text_tbl(s32 index) {
    return index & 1 ? text_plan::kMissionLinesZ : text_plan::kMissionLinesR;
}

namespace ocock {
// Indexed by element type, so the order is fixed and must match type_trans_tbl entry for entry.
// Type 9 comes from frontend/ocock_event.cpp.
ObjFunc const Ocock_main_jmp[kOcockTypes] = {ocock00_main, ocock01_main, ocock02_main, ocock03_main, ocock04_main,
                                             ocock05_main, ocock06_main, ocock07_main, ocock08_main, ocock09_main,
                                             ocock10_main, ocock11_main, ocock12_main};
ObjFunc const type_trans_tbl[kOcockTypes] = {ocock00_trans, ocock01_trans, ocock02_trans, ocock03_trans,
                                             ocock04_trans, ocock05_trans, ocock06_trans, ocock07_trans,
                                             ocock_none,    ocock09_trans, ocock10_trans, ocock11_trans,
                                             ocock12_trans};
}  // namespace ocock

// Pairs of type and parameter, ended by 127: header, map, points, cursor and ring markers. The
// other types are spawned on demand.
const u8 pul_ocock_tbl[11] = {0, 0, 1, 0, 2, 0, 3, 0, 7, 0, 127};

void OneCockSet() {
    KX_TRACE("OneCockSet");
    ow().panel_active = 0;
    model_circle[1] = CockMdlRecord{};   // the ring is built again at its first draw
    // Steps over whole pairs. A failed spawn is traced and the remaining elements are still set
    // up.
    for (const u8* e = pul_ocock_tbl; *e != 127; e += 2)
        if (!ocock_spawn(e[0], e[1])) KX_TRACE("OneCockSet: map element %d skipped", e[0]);
}

// The menu is types 4 and 11, the quit question types 10 and 12: each window and its cursor are
// separate elements, spawned separately.
void MapWindowSet() { window_spawn(4); }
void MapWinCursorSet() { window_spawn(11); }
void MapWindow1Set() { window_spawn(10); }
void MapWin1CursorSet() { window_spawn(12); }

// Panel and text box are set up together. `guide` must already be in list mode when they first
// run, since both end themselves in any other mode.
void MapMissionSet() {
    KX_TRACE("MapMissionSet point %d at %d %d", ow().point, ow().mwin_x, ow().mwin_y);
    ocock_spawn(5, 0);
    ocock_spawn(6, 0);
}
