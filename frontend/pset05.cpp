/*
 * Runs and draws the panel elements of the memory card screens: titles, menu items, cursors,
 * message windows, save-slot rows and the backdrop. Pset05Set spawns an element, and pset05_main
 * then sends it through a table chosen by its phase: init once, a per-type entry each frame, then
 * die and erase. Entries and draws read the shared card record through S(): the entries step fades
 * and slides from it and request a draw with trans_req, and the draws turn the result into sprites
 * and text. Control also flows back, as elements raise the ready count, publish the shown message
 * and lower the slot-panel count. An entry that calls end returns before it requests a draw.
 */
#include "frontend/pset05.h"

#include <cstring>

#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "frontend/main_menu.h"
#include "frontend/panel.h"
#include "frontend/window_frame.h"
#include "platform/memory.h"
#include "services/font.h"
#include "services/mc_server.h"
#include "services/save_image.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "world/work.h"

namespace {

constexpr u8 kSet = 5;
// One eighth is exact in binary, so step_up takes exactly eight frames for each stage of a window.
constexpr f32 kOpenStep = 1.0f / 8.0f;
constexpr s32 kSeDecide = 4, kSeCursor = 43, kSeCancel = 53, kSeWindow = 60;
// On the PS2 a colour or alpha byte of 0x80 means full strength when a texture is modulated, so
// kWhite shows a picture unchanged and kDim halves its brightness without touching alpha. This is
// also why alphas here are built as 128 times a level.
constexpr u32 kWhite = 0x80808080u, kDim = 0x80404040u;

Pset05Area& area(ObjWork* w) { return panel_area<Pset05Area>(w); }
PanelElem& elem(ObjWork* w) { return panel_elem(w); }
McScreenWork& S() { return Mc->scr; }
// Only marks the element. The next pset05_main call runs pset05_die, and the one after that runs
// pset05_ers, which gives the work back.
void end(ObjWork* w) { w->phase = PHASE_DIE; }
void ready() { S().ack++; }
// A language outside 0 to 4 falls back to 0, which keeps the five-entry message and title tables
// in range.
s32 language() { return Sys->language >= 0 && Sys->language < kMcLanguages ? Sys->language : 0; }
s32 page_now() { return Mw ? Mw->page : 0; }
// The spawn pointer is read as a float on this path, so types 0, 1 and 6 must be given the address
// of a fade level, or null to follow the card record's own.
f32 fade_of(ObjWork* w) { return elem(w).pointer ? *static_cast<const f32*>(elem(w).pointer) : S().panel_fade; }

VramW* sheet(s32 index) { return Menu_texture[index] ? ee_as<VramW>(Menu_texture[index]) : nullptr; }
// The menu textures from index 2 onwards hold one sheet per language.
VramW* card_sheet() { return sheet(2 + language()); }

u32 with_alpha(u32 colour, u32 a) { return (colour & 0xFFFFFFu) | (a << 24); }
// The colour's alpha byte scaled by alpha.
u32 scaled(u32 colour, f32 alpha) { return with_alpha(colour, u32(u8(s32(f32(colour >> 24) * alpha)))); }

// Fades alpha in by its step; true on the frame it reaches 1.0.
bool fade_in(PanelElem& e) {
    e.alpha += e.speed;
    if (e.alpha < 1.0f) return false;
    e.alpha = 1.0f;
    return true;
}
// Fades alpha out by its step; true once it is 0 or below.
bool fade_out(PanelElem& e) {
    e.alpha -= e.speed;
    return e.alpha <= 0.0f;
}
// Moves v towards its target by kOpenStep and clamps it there; true on the frame it arrives, which
// the window entry uses to change stage.
bool step_up(f32& v, f32 to) {
    v += kOpenStep;
    if (v < to) return false;
    v = to;
    return true;
}

void sprite(VramW* tex, s32 x0, s32 y0, s32 x1, s32 y1, s32 u0, s32 v0, s32 u1, s32 v1, u32 colour, u16 depth) {
    panel_sprite(tex, x0, y0, x1, y1, u0, v0, u1, v1, colour, depth);
}

// ---- slot copies ---------------------------------------------------------------------------
const McSaveSlot* slot_of(ObjWork* w) { return static_cast<const McSaveSlot*>(elem(w).pointer); }

// The pilot name on the card need not end in a zero: it is copied into a
// terminated buffer so the print stops at its 16 bytes.
void copy_slot(ObjWork* w) {
    Pset05Area& a = area(w);
    const McSaveSlot* s = slot_of(w);
    // With no slot pointer the area keeps what it held.
    if (!s) return;
    std::memcpy(a.name, s->one + kOneNameOffset, 16);
    a.name[16] = 0;
    a.faction = s->one[kOneFactionOffset];
    // Copied bytewise because the count lies at a byte offset in the block and need not be aligned
    // for an s16.
    s16 played;
    std::memcpy(&played, s->one + kOneMissionsOffset, 2);
    // The row shows the mission to be played next: 0 played gives 1, 997 gives 998, and anything
    // from 998 up stays at 999, the most that three digits can show. A negative count is shown as
    // 1.
    a.turn = s16(played >= 998 ? 999 : played < 0 ? 1 : played + 1);
    a.extra = s->one[kOneExtraOffset];
    a.used = s->used;
}

// ---- init ----------------------------------------------------------------------------------
void init_window(ObjWork* w) {
    PanelElem& e = elem(w);
    Pset05Area& a = area(w);
    const s32 key = w->param[0];
    const bool amc = w->type == 9;
    const s32 keys = amc ? kAmcMessages : kMcMessages;
    const s32 max = amc ? kAmcMaxLines : kMcMaxLines;
    a.key = s8(key);
    a.lines = nullptr;
    // A key past the end of the table leaves lines null, which gives a window with no text.
    if (w->type != 10 && key < keys) a.lines = (amc ? amc_msg_tbl_tbl : mc_msg_tbl_tbl)[language()][key];
    // The limit is tested before the entry is read, so a list is never followed beyond max lines
    // even without its ending null.
    s32 n = 0;
    while (a.lines && n < max && a.lines[n]) n++;
    a.count = u8(n);
    a.rect[0] = 16.0f;
    a.rect[2] = 64.0f;
    a.rect[3] = 480.0f;
    if (w->type == 4) {
        // The bottom edge stays at y 207 and the window grows upwards: three lines give height 47
        // and top 160, one line gives height 21 and top 186.
        a.rect[4] = f32(8 + 13 * n);
        a.rect[1] = f32(199 - 13 * n);
    } else if (w->type == 9) {
        // Centres the text block in the large window: eight lines give a top of 112 - 52 = 60. The
        // height is not used for drawing, as type 9 has no frame.
        a.rect[1] = f32(112 - (13 * n) / 2);
        a.rect[4] = 152.0f;
    } else {
        a.rect[1] = 42.0f;
        a.rect[4] = 146.0f;
    }
    e.factor1 = e.factor2 = e.alpha = 0.0f;
}

// Per-type setup, run from pset05_int on the first pset05_main call. By then Pset05Set has stored
// the pointer that types 5 and 8 read here.
void pset05_init_type(ObjWork* w) {
    PanelElem& e = elem(w);
    Pset05Area& a = area(w);
    // A fade takes about ten frames at this step.
    e.speed = 0.1f;
    switch (w->type) {
        case 2:
            e.alpha = 0.0f;
            // -1 marks that no value has been seen, so the first frame takes the cursor's position
            // without playing the move sound.
            a.cursor_seen = -1;
            e.blink = 0xC000;
            e.blink_step = 0x400;
            break;
        case 4:
        case 9:
        case 10: init_window(w); break;
        case 5: copy_slot(w); break;
        case 8:
            if (w->param[0] & 0x80) {
                // The flag has to be removed, because the draw compares the parameter with the
                // slot cursor. 0x83 becomes slot 3 with a step of 1.0, which completes the fade in
                // one frame.
                w->param[0] &= 0x7F;
                e.speed = 1.0f;
            }
            if (const McSaveSlot* s = slot_of(w)) {
                std::memcpy(a.date, s->date, 8);
                a.used = s->used;
                a.extra = s->one[kOneExtraOffset];
            }
            a.message_at_spawn = S().message;
            break;
        default: break;
    }
}

// ---- entries -------------------------------------------------------------------------------
void type00_entry(ObjWork* w) {
    PanelElem& e = elem(w);
    e.alpha = fade_of(w);
    if (page_now() != area(w).page || e.alpha <= 0.0f) return end(w);
    w->trans_req = 1;
}

const s32 t01_pos_y_tbl[6] = {46, 62, 78, 46, 62, 78};

// Slides a menu item in from the left, then lights it according to the menu cursor. The steps are
// separate ifs rather than a switch, so that an item can pass from one to the next within a frame.
void type01_entry(ObjWork* w) {
    Pset05Area& a = area(w);
    const s32 p = w->param[0];
    if (w->step == 0) {
        a.y = t01_pos_y_tbl[p < 6 ? p : 0];
        // Staggers the three items of a column: they arrive after 10, 20 and 30 frames.
        w->timer[0] = s16((p % 3) * 10 + 10);
        w->step = 1;
    }
    if (w->step == 1) {
        const s16 before = w->timer[0]--;
        if (before > 0) {
            // The item moves 14.4 pixels a frame and reaches 32 as the timer reaches 0. With 5
            // frames left x is 32 - 72 = -40; items with a longer delay just start further out.
            a.x = s32(32.0f - 144.0f * f32(w->timer[0]) / 10.0f);
        } else {
            a.x = 32;
            w->step = 2;
            ready();
        }
    }
    if (w->step == 2) {
        a.colour = kWhite;
        // Items 3 to 5 share cursor values 0 to 2 with items 0 to 2, hence the remainder.
        if (Mc->mode >= 2 && S().screen_kind != p % 3) a.colour = kDim;
    } else {
        a.colour = kWhite;
    }
    // The alpha is replaced after the colour is chosen, so a dimmed item fades with the screen
    // like a lit one.
    a.colour = with_alpha(a.colour, u32(u8(s32(128.0f * fade_of(w)))));
    if (page_now() != a.page) return end(w);
    w->trans_req = 1;
}

// Follows a cursor byte of the card record and answers the decision byte: -1 flashes and then
// fades, -2 and -3 fade at once, -4 removes the cursor without a fade or a ready count.
void type02_entry(ObjWork* w) {
    PanelElem& e = elem(w);
    Pset05Area& a = area(w);
    if (S().panel_command == -4) return end(w);
    const s8 value = e.pointer ? *static_cast<const s8*>(e.pointer) : 0;
    if (value != a.cursor_seen) {
        if (a.cursor_seen != -1) CpSnd_comn_se(nullptr, kSeCursor);
        a.cursor_seen = value;
        // Restarting the blink on a move makes the bar begin from the same brightness at each new
        // position.
        e.blink = 0xC000;
        e.blink_step = 0x400;
    }
    switch (w->step) {
        case 0:
            if (fade_in(e)) {
                w->step = 1;
                ready();
            }
            break;
        case 1:
            if (S().panel_command == -1) {
                w->step = 2;
                // A decision blinks four times as fast, and the timer holds this step for 33
                // frames before the fade.
                e.blink_step = 0x1000;
                w->timer[0] = 32;
                CpSnd_comn_se(nullptr, kSeDecide);
            } else if (S().panel_command == -2 || S().panel_command == -3) {
                w->step = 3;
                CpSnd_comn_se(nullptr, kSeCancel);
            }
            break;
        case 2:
            if (w->timer[0]-- <= 0) w->step = 3;
            break;
        default:
            if (fade_out(e)) {
                e.alpha = 0.0f;
                ready();
                return end(w);
            }
            break;
    }
    // While the screen itself is fading, its level overrides the cursor's own alpha. The test
    // below then ends the cursor if the screen has gone fully dark.
    if (S().panel_fade != 1.0f) e.alpha = S().panel_fade;
    e.blink += e.blink_step;
    if (e.alpha <= 0.0f) return end(w);
    w->trans_req = 1;
}

bool unusable(s32 slot) { return (Mc->port_state[slot & 1] & 0x82) != 0; }

// Colours one choice of the card-slot list and fades it in and out. Later tests override earlier
// ones: auto-save highlight, then dimmed for an unusable port, then dimmed for not being the
// chosen port.
void type03_entry(ObjWork* w) {
    PanelElem& e = elem(w);
    Pset05Area& a = area(w);
    const s32 p = w->param[0];
    // In sub-step 2 of these screens the colour is left as the previous frame set it, so a choice
    // dimmed in sub-step 1 stays dimmed.
    if (!(Mc->mode >= 3 && Mc->step == 2)) {
        a.colour = kWhite;
        if (S().screen_kind == 2) {
            const u8 mask = Sys2->autosave_ports;
            // Ports light up by their bit and the third choice when no bit is set: mask 2 lights
            // choice 1, mask 0 lights choice 2.
            if (p < 2 ? (mask >> p & 1) != 0 : mask == 0) a.colour = 0x80006480u;
        }
        if (p < 2 && unusable(p)) a.colour = kDim;
    }
    switch (w->step) {
        case 0:
            if (fade_in(e)) {
                w->step = 1;
                ready();
            }
            break;
        case 1:
            if (Mc->mode >= 3 && Mc->step != 0 && Mc->step != 2 && p != S().port) a.colour = kDim;
            if (S().panel_command == -3) w->step = 2;
            break;
        default:
            if (fade_out(e)) {
                e.alpha = 1.0f;
                ready();
                return end(w);
            }
            break;
    }
    w->trans_req = 1;
}

// Drives types 4, 9 and 10 through the same stages: factor1 rises to 1, then factor2, then the
// text's alpha, at eight frames each. It then holds until the requested message turns negative,
// and closes by taking factor2 on from 1 to 2.
void type04_entry(ObjWork* w) {
    PanelElem& e = elem(w);
    const s8 key = area(w).key;
    const s8 wanted = S().message;
    // A request for another message removes this one at once, with no closing stage. Type 10 is
    // exempt because it stays open while the texts inside it change.
    if (w->type != 10 && wanted >= 0 && wanted != key) return end(w);
    switch (w->step) {
        case 0:
            if (step_up(e.factor1, 1.0f)) {
                w->step = 1;
                // Type 9 stays silent since the type 10 window around it plays the opening sound.
                if (w->type != 9) CpSnd_comn_se(nullptr, kSeWindow);
            }
            break;
        case 1:
            if (step_up(e.factor2, 1.0f)) w->step = 2;
            break;
        case 2:
            if (step_up(e.alpha, 1.0f)) {
                w->step = 3;
                // Published only when the text is fully visible, so a screen can wait for
                // message_shown to equal its request.
                if (w->type != 10) S().message_shown = key;
            }
            break;
        case 3:
            if (wanted < 0) w->step = 4;
            break;
        default:
            e.factor2 += kOpenStep;
            if (e.factor2 >= 2.0f) return end(w);
            break;
    }
    w->trans_req = 1;
}

// Keeps a save-slot row up to date while it is shown. Flag 0x80 copies the slot again, which picks
// up a changed save image; flag 0x40 dims the rows other than the one under the slot cursor.
void type05_entry(ObjWork* w) {
    PanelElem& e = elem(w);
    Pset05Area& a = area(w);
    switch (w->step) {
        case 0:
            if (fade_in(e)) {
                w->step = 1;
                ready();
            }
            break;
        case 1:
            if (S().slot_panel_flags & 0x80) copy_slot(w);
            a.dim = (S().slot_panel_flags & 0x40) && S().campaign_slot != s8(w->param[0]) ? 1 : 0;
            if (S().panel_command == -3 || Mc->step == 0) w->step = 2;
            break;
        default:
            if (fade_out(e)) {
                // The count drops only after the fade, so it tells how many rows are still
                // leaving; the test keeps it from going below zero.
                if (S().slot_panels) S().slot_panels--;
                return end(w);
            }
            break;
    }
    w->trans_req = 1;
}

// This entry never ends the element; close_panels in pset05_main is what removes it here.
void type06_entry(ObjWork* w) {
    elem(w).alpha = fade_of(w);
    w->trans_req = 1;
}

// Follows the screen's fade level until the decision byte is -4, then starts from full alpha and
// fades out by its own step, so it no longer depends on the screen's level.
void type07_entry(ObjWork* w) {
    PanelElem& e = elem(w);
    if (w->step == 0) {
        e.alpha = S().panel_fade;
        if (S().panel_command == -4) {
            e.alpha = 1.0f;
            w->step = 1;
        }
    } else if (fade_out(e)) {
        ready();
        return end(w);
    }
    w->trans_req = 1;
}

void type08_entry(ObjWork* w) {
    PanelElem& e = elem(w);
    // The date belongs to the message it was spawned under, so a new request removes it without a
    // fade.
    if (S().message != area(w).message_at_spawn) return end(w);
    switch (w->step) {
        case 0:
            if (fade_in(e)) w->step = 1;
            break;
        case 1:
            if (S().panel_command == -3 || Mc->step == 0) w->step = 2;
            break;
        default:
            if (fade_out(e)) return end(w);
            break;
    }
    w->trans_req = 1;
}

// ---- draws ---------------------------------------------------------------------------------
const s32 t00_tex_tbl[6] = {2, 0, 2, 2, 2, 2};
// A screen rectangle followed by its texture rectangle. The entries take two texture rows per
// screen line or close to it, such as 36 rows on 18 lines.
struct Pic {
    s16 x0, y0, x1, y1, u0, v0, u1, v1;
};
const Pic kTitles[6] = {
    {192, 14, 448, 32, 0, 0, 256, 36},  {192, 14, 448, 32, 0, 200, 256, 236}, {283, 14, 401, 32, 138, 0, 256, 36},
    {272, 16, 384, 32, 144, 0, 256, 32}, {272, 16, 384, 32, 144, 0, 256, 32}, {253, 16, 369, 32, 0, 0, 116, 32},
};
// Title 2 has a different width in each language, so it needs its own rectangle for each.
const Pic kTitleKind2[kMcLanguages] = {
    {283, 14, 401, 32, 138, 0, 256, 36}, {247, 14, 394, 32, 109, 0, 256, 36}, {249, 14, 399, 32, 106, 0, 256, 36},
    {274, 14, 386, 32, 144, 0, 256, 36}, {257, 14, 387, 32, 126, 0, 256, 36},
};

void type00_trans(ObjWork* w) {
    const f32 a = elem(w).alpha;
    const s32 kind = w->param[0] < 6 ? w->param[0] : 0;
    const Pic& p = kind == 2 ? kTitleKind2[language()] : kTitles[kind];
    // A table value of 2 stands for the current language's sheet; any other value is used as the
    // sheet index itself.
    const s32 t = t00_tex_tbl[kind] == 2 ? 2 + language() : t00_tex_tbl[kind];
    sprite(sheet(t), p.x0, p.y0, p.x1, p.y1, p.u0, p.v0, p.u1, p.v1, with_alpha(kWhite, u32(u8(s32(128.0f * a)))), 5);
    DrawParam.layer = kPanelLayer;
    DrawParam.depth = 5;
    DrawParam.alpha_mode = 1;
    GFlameTrans(0, a);
}

// Each row of kItems holds the texture rectangle and then the width on screen; the height is
// always 12 lines. Position and colour come from type01_entry.
void type01_trans(ObjWork* w) {
    static const s16 kItems[6][5] = {{0, 40, 160, 64, 160},  {0, 64, 168, 88, 168},  {0, 232, 256, 256, 256},
                                     {0, 88, 160, 112, 160}, {160, 40, 256, 64, 96}, {0, 208, 128, 232, 128}};
    const Pset05Area& a = area(w);
    const s16* t = kItems[w->param[0] < 6 ? w->param[0] : 0];
    sprite(card_sheet(), a.x, a.y, a.x + t[4], a.y + 12, t[0], t[1], t[2], t[3], a.colour, 8);
}

// Shape of one cursor bar: the position for value 0, the shift per cursor value, the number of
// columns in use, their x offsets and the height.
struct CursorVariant {
    s16 x0, y0, dx, dy;
    s8 n;
    s16 cols[4];
    s16 h;
};
const CursorVariant kCursors[13] = {
    {0, 45, 0, 16, 3, {0, 160, 208}, 13},     {44, 81, 0, 14, 4, {0, 32, 260, 292}, 13},
    {399, 190, 90, 0, 4, {0, 16, 68, 84}, 12}, {219, 190, 90, 0, 4, {0, 16, 68, 84}, 12},
    {179, 190, 90, 0, 4, {0, 16, 68, 84}, 12}, {219, 190, 90, 0, 4, {0, 16, 68, 84}, 12},
    {312, 39, 0, 15, 4, {0, 32, 280, 312}, 13}, {230, 155, 90, 0, 4, {0, 16, 68, 84}, 12},
    {190, 163, 90, 0, 4, {0, 16, 68, 84}, 12}, {192, 109, 0, 12, 4, {0, 32, 224, 256}, 10},
    {44, 93, 0, 14, 4, {0, 32, 260, 292}, 13},  {230, 129, 90, 0, 4, {0, 16, 68, 84}, 12},
    {230, 168, 90, 0, 4, {0, 16, 68, 84}, 12},
};

void type02_trans(ObjWork* w) {
    const PanelElem& e = elem(w);
    const CursorVariant& v = kCursors[w->param[0] < 13 ? w->param[0] : 0];
    static const s32 kBandU[4] = {100, 108, 116, 124};
    CursorBarShape shape{};
    shape.n = v.n * 2;
    for (s32 i = 0; i < v.n; i++) {
        // Each column becomes two points with the same x, which is why shape.n is twice the column
        // count.
        shape.x[2 * i] = shape.x[2 * i + 1] = v.cols[i];
        shape.band_u[i] = kBandU[i];
    }
    shape.band_v0 = 80;
    shape.band_v1 = 106;
    const s32 c = e.pointer ? *static_cast<const s8*>(e.pointer) : 0;
    // The cursor value scales the shift: variant 0 at value 2 stands at y 45 + 2 * 16 = 77.
    pset_cursor_bar(shape, v.x0 + v.dx * c, v.y0 + v.dy * c, v.h, v.h, &Ps2_w->vram_w[1], e.alpha, e.blink, 7);
}

void type03_trans(ObjWork* w) {
    static const Pic kChoices[3] = {{60, 83, 316, 95, 0, 112, 256, 136},
                                    {60, 97, 316, 109, 0, 136, 256, 160},
                                    {60, 111, 132, 123, 128, 208, 200, 232}};
    const s32 p = w->param[0] < 3 ? w->param[0] : 0;
    if (p == 2 && S().screen_kind != 2) return;
    const Pic& c = kChoices[p];
    // Every menu item beyond two pushes the choices down one 12-line row: three items move them by
    // 12.
    const s32 down = 12 * (S().menu_items > 2 ? S().menu_items - 2 : 0);
    sprite(card_sheet(), c.x0, c.y0 + down, c.x1, c.y1 + down, c.u0, c.v0, c.u1, c.v1,
           scaled(area(w).colour, elem(w).alpha), 7);
}

// Prints the text once both opening stages are complete, then draws the frame from the same
// factors.
void type04_trans(ObjWork* w) {
    const PanelElem& e = elem(w);
    const Pset05Area& a = area(w);
    if (w->type != 10 && e.factor1 >= 1.0f && e.factor2 >= 1.0f) {
        // Closing reuses factor2 as a fade: at 1.25 the text is drawn at 0.75. The level is set
        // back to 1.0 afterwards so that later prints are not affected.
        gnfSetTrnsl(e.factor2 <= 1.0f ? e.alpha : 2.0f - e.factor2);
        const s32 top = s32(a.rect[1] + 4.0f);
        // x 80 is the window's left edge plus its side width, 16 + 64; the 13-line step matches
        // the height worked out in init_window.
        for (s32 i = 0; i < a.count; i++) NfPrint(80, top + 13 * i, 0, "%s", a.lines[i]);
        gnfSetTrnsl(1.0f);
    }
    if (w->type == 9) return;
    const s16 rect[5] = {s16(a.rect[0]), s16(a.rect[1]), s16(a.rect[2]), s16(a.rect[3]), s16(a.rect[4])};
    const f32 params[3] = {e.factor1, e.factor2, e.alpha};
    GMsgFlameTrans(rect, params, 0x40000000u, 3, 6);
}

// Draws a row at 15 lines per slot, so slot 3 spans y 85 to 97. An empty slot shows only its
// number.
void type05_trans(ObjWork* w) {
    const f32 al = elem(w).alpha;
    const Pset05Area& a = area(w);
    VramW* tex = card_sheet();
    const s32 slot = w->param[0] & 7;
    const s32 y0 = 40 + 15 * slot, y1 = y0 + 12;
    const u32 c = scaled(a.dim ? kDim : kWhite, al);
    sprite(tex, 326, y0, 350, y1, 24 * slot, 160, 24 * slot + 24, 184, c, 8);
    if (!a.used) return;
    if (a.extra) sprite(tex, 596, y0, 628, y1, 224, 184, 256, 208, c, 8);
    sprite(tex, 531, y0, 551, y1, 200, 184, 220, 208, c, 8);
    // Split with leading zeros, each digit picking a 20-texel cell: 47 gives 0, 4, 7 and starts at
    // u 0, 80 and 140.
    const s32 digits[3] = {a.turn / 100 % 10, a.turn / 10 % 10, a.turn % 10};
    static const s32 kDigitX[3] = {545, 562, 579};
    for (s32 i = 0; i < 3; i++)
        sprite(tex, kDigitX[i], y0, kDigitX[i] + 20, y1, 20 * digits[i], 184, 20 * digits[i] + 20, 208, c, 8);
    const u32 emblem = scaled(a.dim ? 0x80003940u : 0x80007380u, al);
    if (a.faction == 0) sprite(tex, 349, y0, 373, y1, 208, 160, 232, 184, emblem, 8);
    else sprite(tex, 349, y0, 373, y1, 232, 160, 256, 184, emblem, 8);
    Nfabgr(scaled(kWhite, al));
    NfPrint(372, y0, a.dim ? 11 : 0, "%s", a.name);
}

// Fills the 640 by 224 screen with a vertical gradient, as one strip of three rows with two points
// each. Depth 0 is the lowest used in these draws.
void type06_trans(ObjWork* w) {
    const u32 a = u32(u8(s32(128.0f * elem(w).alpha)));
    const s32 v[6][4] = {{0, 0, kPanelZ, 1},   {640, 0, kPanelZ, 1},   {0, 128, kPanelZ, 1},
                         {640, 128, kPanelZ, 1}, {0, 224, kPanelZ, 1}, {640, 224, kPanelZ, 1}};
    const u32 top = 72 | (72 << 8) | (72 << 16), mid = 118 | (118 << 8) | (112 << 16),
              bottom = 147 | (146 << 8) | (110 << 16);
    const u32 c[6] = {with_alpha(top, a), with_alpha(top, a), with_alpha(mid, a),
                      with_alpha(mid, a), with_alpha(bottom, a), with_alpha(bottom, a)};
    const s32 zero[4] = {0, 0, 0, 0};
    DrawParamRec& p = DrawParam;
    // DrawParam is shared and keeps pointers to these local arrays after the return, so any later
    // strip draw has to set its own.
    p.vertices = v;
    p.colours = c;
    p.offset = zero;
    p.texture = nullptr;
    p.count = 6;
    p.layer = kPanelLayer;
    p.depth = 0;
    p.alpha_mode = 1;
    DrawStripG2D(&p);
}

// Builds the dialog from four thin tiles as its outline, a translucent black tile as its inside
// (38 of 128 at full alpha) and three text pictures on top.
void type07_trans(ObjWork* w) {
    const f32 al = elem(w).alpha;
    const u32 white = scaled(0x80FFFFFFu, al);
    panel_tile(214, 90, 212, 1, white, 8);
    panel_tile(214, 135, 212, 1, white, 8);
    panel_tile(214, 91, 2, 44, white, 8);
    panel_tile(424, 91, 2, 44, white, 8);
    panel_tile(216, 91, 208, 44, with_alpha(0, u32(u8(s32(38.0f * al)))), 6);
    VramW* tex = card_sheet();
    const u32 c = scaled(kWhite, al);
    sprite(tex, 216, 95, 424, 105, 0, 224, 208, 244, c, 8);
    sprite(tex, 305, 109, 341, 119, 220, 180, 256, 200, c, 8);
    sprite(tex, 297, 121, 353, 131, 128, 204, 184, 224, c, 8);
}

#define FW5 "\x81\x40\x81\x40\x81\x40\x81\x40\x81\x40"

void type08_trans(ObjWork* w) {
    const Pset05Area& a = area(w);
    // Date lines of several slots can exist together; only the one under the slot cursor is drawn.
    if (S().campaign_slot != s8(w->param[0])) return;
    Nfabgr(scaled(kWhite, elem(w).alpha));
    if (!a.used) {
        NfPrint(80, 190, 0, "%s", no_mission_msg[language()]);
        return;
    }
    // Clock bytes: second 1, minute 2, hour 3, day 5, month 6, year 7 (BCD).
    NfPrint(80, 190, 0, FW5 "    20%02x/%02x/%02x %2x:%02x:%02x", a.date[7], a.date[6], a.date[5], a.date[3],
            a.date[2], a.date[1]);
    // Printed over the same line with 24 blanks after the indent, one more than the 23 characters
    // of the date text, so the mark lands just behind it.
    if (a.extra) NfPrint(80, 190, 0, FW5 "                        ~Q EX ~R");
}

}  // namespace

void pset05_int(ObjWork* w) {
    pset05_init_type(w);
    w->phase = PHASE_MAIN;
}
void pset05_mov(ObjWork* w) { pset05_mov_jmp_tbl[w->type](w); }
void pset05_die(ObjWork* w) { w->phase = PHASE_ERASE; }
void pset05_ers(ObjWork* w) { PshWork(w); }

// Indexed by phase, so the order must match the PHASE values.
void (*const pset05_main_jmp_tbl[4])(ObjWork*) = {pset05_int, pset05_mov, pset05_die, pset05_ers};
// Indexed by type, like the draw table below. Types 9 and 10 share the type 4 functions, which
// tell them apart by w->type.
void (*const pset05_mov_jmp_tbl[kPset05Types])(ObjWork*) = {
    type00_entry, type01_entry, type02_entry, type03_entry, type04_entry, type05_entry,
    type06_entry, type07_entry, type08_entry, type04_entry, type04_entry};
void (*const pset05_trans_tbl[kPset05Types])(ObjWork*) = {
    type00_trans, type01_trans, type02_trans, type03_trans, type04_trans, type05_trans,
    type06_trans, type07_trans, type08_trans, type04_trans, type04_trans};

void pset05_main(ObjWork* w) {
    // Tested before the dispatch, so a teardown erases the element in this same frame from
    // whatever phase it is in, with no fade and no ready count.
    if (Mc && S().close_panels) w->phase = PHASE_ERASE;
    pset05_main_jmp_tbl[w->phase & 3](w);
}

ObjWork* Pset05Set(s32 type, s32 parameter, void* pointer) {
    // Must come before the spawn, since the type indexes the draw table in the call.
    if (type < 0 || type >= kPset05Types) return nullptr;
    ObjWork* w = panel_spawn(kSet, type, parameter, pset05_main, pset05_trans_tbl[type]);
    if (!w) return nullptr;
    // The pointer is kept, not copied, and several types read it every frame, so its target must
    // outlive the element.
    panel_elem(w).pointer = pointer;
    area(w).page = page_now();
    return w;
}
