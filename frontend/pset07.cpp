/*
 * Runs and draws the elements of a message window, each as its own small state machine. The phase
 * picks initialising, moving, dying or erasing, and within the move phase the step picks opening,
 * waiting or closing. The move entries change the scale, opening and alpha values and request a
 * draw; the draw functions only read them. Elements never refer to one another: text, frame and
 * cursor stay together through the step bytes in SystemWork, which the caller also uses.
 */
#include "frontend/pset07.h"

#include "engine/system_work.h"
#include "frontend/panel.h"
#include "frontend/window_frame.h"
#include "services/font.h"
#include "services/sound.h"
#include "world/work.h"

namespace {

// 1/8 is exact in binary, so eight steps land on 1.0 exactly and a full opening takes 24 frames.
constexpr f32 kOpenStep = 1.0f / 8.0f;
constexpr u8 kSet = 7;
constexpr s32 kSeWindow = 60, kSeCursor = 43, kSeDecide = 4;

Pset07Area& area(ObjWork* w) { return panel_area<Pset07Area>(w); }
SystemWork& sw() { return *Sys; }
s8 wanted_kind() { return sw().step7; }

void end(ObjWork* w) { w->phase = PHASE_DIE; }

// Steps a value up by 1/8 toward `to`; true once it has reached it.
bool step_up(f32& v, f32 to) {
    v += kOpenStep;
    if (v < to) return false;
    v = to;
    return true;
}

// ---- init -------------------------------------------------------------------------
void init_text(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    Pset07Area& a = area(w);
    const u8 kind = w->param[0];
    const u8 language = sw().language;
    // A kind or language out of range leaves no lines and a count of 0, so the element still runs
    // its steps but prints nothing.
    a.lines = kind < kMsgKinds && language < kMsgLanguages ? msg_tbl[kind][language] : nullptr;
    s32 n = 0;
    while (a.lines && n < kMsgMaxLines && a.lines[n]) n++;
    a.count = u8(n);
    a.kind = kind;
    e.factor1 = e.factor2 = 0.0f;
    e.alpha = 0.0f;
    a.x = 16.0f;
    a.side = 64.0f;
    a.middle = 480.0f;
    a.height = 152.0f;
    // Centres the block on y 112 at 13 per line: 11 lines give 112 - 71 = 41, 7 lines give 112 -
    // 45 = 67.
    a.y = f32(112 - (13 * n) / 2);
}

void init_frame(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    Pset07Area& a = area(w);
    e.factor1 = e.factor2 = 0.0f;
    e.alpha = 0.0f;
    a.x = 16.0f;
    a.y = 42.0f;
    a.side = 64.0f;
    a.middle = 480.0f;
    a.height = 146.0f;
}

void init_cursor(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    e.alpha = 0.0f;
    e.speed = 0.1f;
    e.blink = 0xC000;
    e.blink_step = 0x400;
    // Keeps the first value seen from sounding like a cursor move.
    area(w).last_seen = -1;
}

void pset07_int(ObjWork* w) {
    w->phase = PHASE_MAIN;
    switch (w->type) {
        case 0:
        case 3: init_text(w); break;
        case 1: init_frame(w); break;
        case 2: init_cursor(w); break;
        default: break;
    }
}

void pset07_mov(ObjWork* w) { pset07_mov_jmp_tbl[w->type](w); }
void pset07_die(ObjWork* w) { w->phase = PHASE_ERASE; }
void pset07_ers(ObjWork* w) { PshWork(w); }

// ---- entries ----------------------------------------------------------------------
// The opening of a text or frame: scale, opening and alpha in turn, 8 frames
// each; true on the frame the alpha reaches 1.0.
bool open_step(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    switch (w->step) {
        case 0:
            if (step_up(e.factor1, 1.0f)) w->step = 1;
            return false;
        case 1:
            if (step_up(e.factor2, 1.0f)) w->step = 2;
            return false;
        default:
            if (!step_up(e.alpha, 1.0f)) return false;
            w->step = 3;
            return true;
    }
}

// Waiting, then closing: the opening goes on from 1.0 to 2.0; true at the end.
bool close_step(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    if (w->step == 3) {
        // Looked at only once fully open, so a window told to close while opening finishes its
        // opening first.
        if (wanted_kind() < 0) w->step = 4;
        return false;
    }
    e.factor2 += kOpenStep;
    return e.factor2 >= 2.0f;
}

void type00_entry(ObjWork* w) {
    const u8 kind = area(w).kind;
    const s8 wanted = wanted_kind();
    // Another kind drops the text at once without a fade. The frame has no such test, so it stays
    // up while texts are exchanged.
    if (wanted >= 0 && u8(wanted) != kind) return end(w);
    if (w->step < 3) {
        if (open_step(w)) sw().step6 = kind;
    } else if (close_step(w)) {
        return end(w);
    }
    if (!sw().loading_disp) w->trans_req = 1;
}

void type01_entry(ObjWork* w) {
    if (w->step < 3) {
        // The step is taken before open_step may change it, so the sound plays once, on the frame
        // the scale reaches 1.0.
        const bool scaling = w->step == 0;
        open_step(w);
        if (scaling && w->step == 1) CpSnd_comn_se(nullptr, kSeWindow);
    } else if (close_step(w)) {
        return end(w);
    }
    w->trans_req = 1;
}

void type02_entry(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    Pset07Area& a = area(w);
    // Read again on each move and draw, so the caller's byte must outlive the cursor.
    const s8 value = *static_cast<const s8*>(e.pointer);
    if (value != a.last_seen) {
        if (a.last_seen != -1) CpSnd_comn_se(nullptr, kSeCursor);
        a.last_seen = value;
        e.blink = 0xC000;
        e.blink_step = 0x400;
    }
    switch (w->step) {
        case 0:
            e.alpha += e.speed;
            if (e.alpha >= 1.0f) {
                e.alpha = 1.0f;
                // Raises the byte from 0 before step 1 starts testing for 0; otherwise an idle
                // byte would count as a confirmation.
                sw().step5++;
                w->step = 1;
            }
            break;
        case 1:
            if (sw().step5 == 0) {
                // Blinks four times as fast for the 32 frames before the fade-out.
                e.blink_step = 0x1000;
                w->timer[0] = 32;
                CpSnd_comn_se(nullptr, kSeDecide);
                w->step = 2;
            }
            break;
        case 2:
            if (--w->timer[0] <= 0) w->step = 3;
            break;
        default:
            e.alpha -= e.speed;
            if (e.alpha <= 0.0f) {
                e.alpha = 0.0f;
                sw().step5++;
                return end(w);
            }
            break;
    }
    e.blink += e.blink_step;
    if (e.alpha > 0.0f) w->trans_req = 1;
}

// ---- draws ------------------------------------------------------------------------
void type00_trans(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    const Pset07Area& a = area(w);
    // Holds the text back for the 16 frames of scaling and opening. Both factors stay at 1.0 or
    // more while closing, so the fade-out is still drawn.
    if (e.factor1 < 1.0f || e.factor2 < 1.0f) return;
    if (w->type == 0 && sw().step3 != 0) return;
    // Past 1.0 the opening value serves as the fade-out: 1.25 gives 0.75.
    gnfSetTrnsl(e.factor2 <= 1.0f ? e.alpha : 2.0f - e.factor2);
    const s32 top = s32(a.y + 4.0f);
    for (s32 i = 0; i < a.count; i++) NfPrint(80, top + 13 * i, 0, "%s", a.lines[i]);
    gnfSetTrnsl(1.0f);
}

void type01_trans(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    const Pset07Area& a = area(w);
    const s16 rect[5] = {s16(a.x), s16(a.y), s16(a.side), s16(a.middle), s16(a.height)};
    const f32 params[3] = {e.factor1, e.factor2, e.alpha};
    GMsgFlameTrans(rect, params, 0x40000000u, 3, 6);
}

// Layouts by the cursor's parameter: 0 the TV frequency, 1 the language list.
struct CursorLayout {
    s32 x, y0;
    CursorBarShape shape;
};
// Rows are 26 apart because a blank line separates the choices. In the 11-line language list,
// choice 2 prints at 45 + 6 * 13 = 123 and its bar sits at 70 + 2 * 26 = 122.
const CursorLayout kCursorLayouts[2] = {
    {240, 95, {8, {0, 0, 32, 32, 112, 112, 144, 144}, {100, 108, 116, 124}, 80, 106}},
    {168, 70, {8, {0, 0, 32, 32, 247, 247, 279, 279}, {100, 108, 116, 124}, 80, 106}},
};

void type02_trans(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    const CursorLayout& l = kCursorLayouts[w->param[0] == 1 ? 1 : 0];
    const s32 c = *static_cast<const s8*>(e.pointer);
    pset_cursor_bar(l.shape, l.x, l.y0 + 26 * c, 13, 13, &Ps2_w->vram_w[1], e.alpha, e.blink, 7);
}

}  // namespace

void (*const pset07_main_jmp_tbl[4])(ObjWork*) = {pset07_int, pset07_mov, pset07_die, pset07_ers};
// Type 3 moves exactly like type 0; they differ only in the step3 test when drawing.
void (*const pset07_mov_jmp_tbl[4])(ObjWork*) = {type00_entry, type01_entry, type02_entry, type00_entry};
void (*const pset07_trans_tbl[4])(ObjWork*) = {type00_trans, type01_trans, type02_trans, type00_trans};

void pset07_main(ObjWork* w) { pset07_main_jmp_tbl[w->phase & 3](w); }

ObjWork* Pset07Set(s32 type, s32 parameter, void* pointer) {
    // The type later indexes the move table unchecked, so this test guards that lookup as well as
    // the one below.
    if (type < 0 || type > 3) return nullptr;
    ObjWork* w = panel_spawn(kSet, type, parameter, pset07_main, pset07_trans_tbl[type]);
    if (!w) return nullptr;
    panel_elem(w).pointer = pointer;
    return w;
}
