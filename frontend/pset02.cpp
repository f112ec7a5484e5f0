/*
 * Animates and draws the main menu's panel elements, one work object per element. Pset02Set spawns
 * an element with pset02_main as its routine, which dispatches on the phase: the first call
 * initialises, later calls run the entry for the type, and end() leads through two more phases to
 * PshWork. An entry updates alpha, timers and slide, then sets trans_req when the draw for that
 * type should run this frame. The elements are tied together by MenuWork, reached through Mw
 * (page, fade, cursor, pending count), while the quit question and its cursor follow step fields
 * of the system work.
 */
#include "frontend/pset02.h"

#include <cstring>

#include "engine/draw_pass.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "frontend/main_menu.h"
#include "frontend/panel.h"
#include "frontend/rank.h"
#include "platform/memory.h"
#include "services/font.h"
#include "services/scene_loaders.h"
#include "world/work.h"

// Rows are indexed by language number, and type05_trans falls back to row 0 outside 0 to 4. The
// two escapes beginning with 81 form one character, so keep such pairs together; a hex digit typed
// straight after an escape would be absorbed into it.
const char* const t05_string_tbl[5][2] = {
    {"ARE YOU SURE?", "Yes\x81\x40\x81\x5e\x81\x40 No"},
    {" ES-TU SUR ?", "OUI  \x81\x5e   NON"},
    {"Bist du sicher?", " JA  \x81\x5e  NEIN"},
    {" SEI SICURO?", " S$W  \x81\x5e   NO"},
    {"&JEST$ZS SEGURO?", " S&B  \x81\x5e   NO"},
};

namespace {

constexpr u8 kSet = 2;
// Read by the init functions and then cleared in pset02_int, so entries and draws see the plain
// parameter.
constexpr u8 kDelayed = 0x80;
// Both quit elements end themselves on the first move that finds the system work's step2 at
// another value.
constexpr u8 kQuitSubStep = 5;

SystemWork& sw() { return *Sys; }
// Counts frames before an element starts or finishes its entry; type06_entry reuses it for the
// hold after an answer.
s16& delay(ObjWork* w) { return w->timer[0]; }
s16& fade_timer(ObjWork* w) { return w->timer[1]; }
Pset02Area& area(ObjWork* w) { return panel_area<Pset02Area>(w); }
void end(ObjWork* w) { w->phase = PHASE_DIE; }
// False without a MenuWork, so the elements that test it keep moving but do not ask to be drawn.
bool page0() { return Mw && Mw->page == 0; }
f32 menu_fade() { return Mw ? Mw->fade : 1.0f; }

// In place: one fewer element to wait for (never below 0: an element that
// was not counted, such as the cursor, leaves the count alone).
void in_place(ObjWork* w) {
    // Leaving step 0 is what makes the decrement happen once: the callers reach this function only
    // from step 0.
    w->step = 1;
    if (Mw && Mw->pending > 0) Mw->pending--;
}

VramW* menu_record(s32 n) { return Menu_texture[n] ? ee_as<VramW>(Menu_texture[n]) : nullptr; }

// Alpha is cut to a whole number and then to 8 bits, so 128 * 0.5 gives 64. The other three are
// not masked and must stay within 0 to 255, or they spill into the next channel.
u32 rgba(u32 r, u32 g, u32 b, f32 a) { return r | (g << 8) | (b << 16) | (u32(u8(s32(a))) << 24); }


// ---- init -------------------------------------------------------------------------------------
void init_logo(ObjWork* w) {
    const u8 param = w->param[0] & 0x7f;
    if (w->param[0] & kDelayed) {
        // A delayed shadow or glow waits 30 frames at alpha 0 and then fades in over 30, while the
        // logo starts its fade at once, so they appear after it is complete.
        delay(w) = (param == 5 || param == 6) ? 30 : 0;
        fade_timer(w) = 30;
    }
}

void init_delayed(ObjWork* w) {
    const u8 param = w->param[0] & 0x7f;
    // Staggers the labels by ten frames: label 0 gets 10, label 4 gets 50.
    if (w->param[0] & kDelayed) delay(w) = s16(param * 10 + 10);
}

// ---- the emblem's flat models ------------------------------------------------------------------
// Three flat pieces textured from the emblem cell of the menu sheet (texels
// 416 to 512 on both axes): a pentagon ring of 12 vertices, and two bars of 6
// that run from above the ring and from beside it to the middle of the view,
// where the pieces' places put them. Vertices: position, then colour 128,
// then texture coordinates. They are built in the ranking screens' model
// area: the main menu, the briefing and the ranking screens never show
// together, and each builds its models when it starts.
struct EmblemVertex {
    f32 x, y, s, t;
};
// The cell starts at 0.8125 and spans 0.1875, so it ends exactly at 1.0, the sheet's edge.
constexpr f32 kCell0 = 416.0f / 512.0f, kCellSpan = 96.0f / 512.0f;
constexpr f32 kRingOuter = 0.05f, kRingInner = 0.034f, kBarHalf = 0.002f;

// The ring: outer and inner corners at 90 + 72 k degrees, the first pair again
// at the end; the cell's square laid over the ring's outer square.
constexpr f32 kPentagon[5][2] = {{0.0f, 1.0f}, {-0.951057f, 0.309017f}, {-0.587785f, -0.809017f},
                                 {0.587785f, -0.809017f}, {0.951057f, 0.309017f}};
// Even vertices are outer corners and odd ones inner, so consecutive pairs form a strip. The
// remainder by 5 sends vertices 10 and 11 back to corner 0, which closes the ring. Vertex 0 is at
// (0, 0.05) with s 0.90625 and t 0.8125; t is subtracted because y grows upwards here while
// texture rows run down.
constexpr EmblemVertex ring_vertex(int i) {
    const f32* d = kPentagon[(i / 2) % 5];
    const f32 r = (i & 1) ? kRingInner : kRingOuter;
    const f32 x = d[0] * r, y = d[1] * r;
    return {x, y, kCell0 + kCellSpan * (0.5f + x / (2.0f * kRingOuter)),
            kCell0 + kCellSpan * (0.5f - y / (2.0f * kRingOuter))};
}
// A bar of three pairs from the piece's place along x (or y) to `length`,
// textured from the cell's bottom rows along its length.
constexpr EmblemVertex bar_vertex(int i, f32 length, bool vertical) {
    // The integer division gives 0, 0, 1, 1, 2, 2, so the pairs sit at the start, the middle and
    // the full length.
    const f32 along = length * f32(i / 2) / 2.0f, across = (i & 1) ? -kBarHalf : kBarHalf;
    const f32 s = kCell0 + kCellSpan * f32(i / 2) / 2.0f, t = (i & 1) ? 1.0f : 1.0f - 4.0f / 512.0f;
    return vertical ? EmblemVertex{across, along, s, t} : EmblemVertex{along, across, s, t};
}

constexpr int kEmblemPieces = 3;
// These counts must agree with ring_vertex and bar_vertex, and with the sum spelled out in the
// assertion below.
constexpr u8 kEmblemCounts[kEmblemPieces] = {12, 6, 6};
// Each bar's length in emblem_vertex cancels its place: the horizontal one starts at x -0.1158 and
// runs 0.1158 to x 0, the vertical one starts at y -0.0553 and runs 0.0553 to y 0. Change a place
// and its length together.
constexpr f32 kEmblemPlace[kEmblemPieces][3] = {{-0.1158f, -0.0553f, -1.0f}, {-0.1158f, 0.0f, -1.0f}, {0.0f, -0.0553f, -1.0f}};
// Twelve floats of 4 bytes, the size of the array emblem_model_build copies for a vertex.
constexpr u32 kEmblemVertexBytes = 48;
constexpr u32 kEmblemVerts = EE_RANK_MODELS;
static_assert((12 + 6 + 6) * kEmblemVertexBytes <= kRankModelBytes);
constexpr s32 kMenuSheetTexture = 4 << 16;   // Menu_texture record 0
constexpr u32 kEmblemDepth = 1;               // over the background, under the logo

CockMdlRecord emblem_model[kEmblemPieces];

EmblemVertex emblem_vertex(int piece, int i) {
    if (piece == 0) return ring_vertex(i);
    return piece == 1 ? bar_vertex(i, 0.1158f, false) : bar_vertex(i, 0.0553f, true);
}

void emblem_model_build() {
    // One running address covers all the pieces without gaps: the ring starts at offset 0, the
    // bars at 576 and 864. A piece's address has to be stored before its vertices advance it.
    u32 at = kEmblemVerts;
    for (int p = 0; p < kEmblemPieces; p++) {
        CockMdlRecord& m = emblem_model[p];
        m = CockMdlRecord{};
        m.count = kEmblemCounts[p];
        m.model = at;
        m.texture = kMenuSheetTexture;
        m.alpha = 1;
        m.depth = kEmblemDepth;
        for (int i = 0; i < m.count; i++) {
            const EmblemVertex v = emblem_vertex(p, i);
            const f32 f[12] = {v.x, v.y, 0.0f, 0.0f, 128, 128, 128, 128, v.s, v.t, 1.0f, 0.0f};
            std::memcpy(ee_ptr(at), f, sizeof f);
            at += kEmblemVertexBytes;
        }
    }
}

void init_emblem(ObjWork* w) {
    // With the delay bit the emblem fades and grows in over 20 frames.
    if (w->param[0] & kDelayed) delay(w) = 20;
    emblem_model_build();
}

void init_yes_no(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    e.alpha = 0.0f;
    e.speed = 0.1f;
    e.blink = 0xC000;
    e.blink_step = 0x400;
    // A placeholder index: type06_entry overwrites it on every move that goes on to request a
    // draw. It is kept as a byte and read back as signed.
    w->step2 = u8(-1);
}

// ---- entries ----------------------------------------------------------------------------------
void type00_entry(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    // pset02_int already starts the background at full alpha, so this ramp has nothing to add and
    // the clamp holds it at 1.
    e.alpha += 1.0f / 30.0f;
    if (e.alpha > 1.0f) e.alpha = 1.0f;
    w->trans_req = 1;
}

void type01_entry(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    const u8 param = w->param[0];
    if (w->step == 0) {
        // While the delay runs the fade timer stays at 30 and alpha at 0. Afterwards the timer
        // drops by one a frame, so at 15 alpha is 0.5, and the frame that brings it to 0 also
        // marks the element in place.
        if (delay(w) > 0) {
            delay(w)--;
        } else {
            if (fade_timer(w) > 0) fade_timer(w)--;
            if (fade_timer(w) <= 0) in_place(w);
        }
        e.alpha = 1.0f - f32(fade_timer(w)) / 30.0f;
    } else {
        // The glow ignores the menu's fade once in place, and the test below lets it draw on any
        // page.
        e.alpha = param == 6 ? 1.0f : menu_fade();
    }
    if (param == 6 || page0()) w->trans_req = 1;
}

void type02_entry(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    if (w->step == 0) {
        if (delay(w) > 0) {
            delay(w)--;
            // Multiplying before dividing keeps the integer steps fine: 9 frames left gives -230
            // pixels, 1 gives -25, 0 gives 0. The label counts as in place on the following frame.
            area(w).slide = (-256 * delay(w)) / 10;
        } else {
            area(w).slide = 0;
            in_place(w);
        }
    }
    e.alpha = menu_fade();
    if (page0()) w->trans_req = 1;
}

void type03_entry(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    if (w->step == 0) {
        if (delay(w) > 0) {
            delay(w)--;
            // A delay of 10 gives alpha 0.1 on the first move and 1.0 on the tenth.
            e.alpha = 1.0f - f32(delay(w)) / 10.0f;
        } else {
            e.alpha = 1.0f;
            in_place(w);
        }
    } else {
        e.alpha = menu_fade();
    }
    if (page0()) w->trans_req = 1;
}

void type04_entry(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    if (w->step == 0) {
        if (delay(w) > 0) {
            delay(w)--;
            e.alpha = 1.0f - f32(delay(w)) / 20.0f;
        } else {
            e.alpha = 1.0f;
            // The step is set directly instead of through in_place because the emblem is not among
            // the elements the pending count waits for.
            w->step = 1;
        }
        // On entry the ring grows from nothing along with its alpha. Afterwards the scale mirrors
        // the fade, so at a fade of 0.25 the ring is 1.75 times its size and expands as it
        // vanishes.
        e.factor1 = e.alpha;
    } else {
        e.alpha = menu_fade();
        e.factor1 = 2.0f - menu_fade();
    }
    if (page0()) w->trans_req = 1;
}

void type05_entry(ObjWork* w) {
    if (sw().step2 != kQuitSubStep) return end(w);
    w->trans_req = 1;
}

// Steps: 0 fades in, 1 waits for an answer, 2 holds a confirmed answer for 32 frames with a faster
// blink, 3 fades out. The system work's step5 is the channel: it is zeroed when the cursor is
// fully open, a positive value confirms, a negative one closes without the hold, and it is zeroed
// again on closing.
void type06_entry(ObjWork* w) {
    PanelElem& e = panel_elem(w);
    if (sw().step2 != kQuitSubStep) return end(w);
    w->step2 = u8(sw().timer2);
    switch (w->step) {
        case 0:
            e.alpha += e.speed;
            if (e.alpha >= 1.0f) {
                e.alpha = 1.0f;
                w->step = 1;
                // Waiting starts on the next move, so a value left in step5 from before the window
                // opened is not taken as an answer.
                sw().step5 = 0;   // window open
            }
            break;
        case 1: {
            const s8 hs = s8(sw().step5);
            if (hs > 0) {
                w->step = 2;
                e.blink_step = 0x1000;
                delay(w) = 32;
            } else if (hs < 0) {
                w->step = 3;
            }
            break;
        }
        case 2:
            if (--delay(w) <= 0) w->step = 3;
            break;
        case 3:
            e.alpha -= e.speed;
            if (e.alpha <= 0.0f) {
                e.alpha = 0.0f;
                w->step = 4;
                sw().step5 = 0;   // window closed
                end(w);
            }
            break;
        default: break;
    }
    e.blink += e.blink_step;
    // Step 0 has already raised alpha above 0 by the time this runs, so a new cursor survives its
    // first move; a fully faded one leaves without a draw request.
    if (e.alpha <= 0.0f) return end(w);
    w->trans_req = 1;
}

// ---- draws ------------------------------------------------------------------------------------
void type00_trans(ObjWork* w) {
    const f32 a = panel_elem(w).alpha;
    static const s32 v[4][4] = {{0, 72, kPanelZ, 1}, {640, 72, kPanelZ, 1}, {0, 224, kPanelZ, 1}, {640, 224, kPanelZ, 1}};
    const u32 c[4] = {rgba(166, 157, 94, 0), rgba(166, 157, 94, 0), rgba(166, 157, 94, 128 * a),
                      rgba(166, 157, 94, 128 * a)};
    DrawParamRec& p = DrawParam;
    p.vertices = v;
    p.offset = nullptr;
    p.colours = c;
    p.texture = nullptr;
    p.count = 4;
    p.layer = kPanelLayer;
    p.depth = 0;
    p.alpha_mode = 1;
    DrawStripG2D(&p);
    static const s32 tile[1][4] = {{0, 0, kPanelZ, 1}};
    const u32 tc = rgba(81, 81, 81, 128 * a);
    // Width goes in the low 16 bits and height in the high 16. Layer, depth and alpha mode carry
    // over in DrawParam from the strip above.
    const u32 size = 640u | (224u << 16);
    p.vertices = tile;
    p.colours = &tc;
    p.tile_size = &size;
    DrawTile2D(&p);
}

struct SheetCell {
    s32 x, y, w, h, u0, v0, u1, v1;
};

void type01_trans(ObjWork* w) {
    static const SheetCell kLogo = {309, 88, 304, 128, 0, 0, 304, 256};
    static const SheetCell kShadow = {313, 92, 304, 128, 360, 0, 512, 256};
    static const SheetCell kGlow = {309, 88, 304, 128, 360, 0, 512, 256};
    const f32 a = panel_elem(w).alpha;
    const u8 param = w->param[0];
    // The shadow is the glow's picture in black, moved 4 pixels right and down. Both stretch 152
    // texels over 304 pixels and reach a quarter of the logo's alpha.
    const SheetCell& c = param == 5 ? kShadow : param == 6 ? kGlow : kLogo;
    const u32 colour = param == 5   ? rgba(0, 0, 0, 32 * a)
                       : param == 6 ? rgba(128, 128, 128, 32 * a)
                                    : rgba(128, 128, 128, 128 * a);
    panel_sprite(menu_record(1), c.x, c.y, c.x + c.w, c.y + c.h, c.u0, c.v0, c.u1, c.v1, colour, 2, nullptr);
}

// The labels: arcade, free battle, campaign, options, quit.
const SheetCell kLabels[kMenuChoices] = {
    {28, 44, 256, 16, 0, 64, 256, 96},  {28, 62, 192, 16, 0, 96, 192, 128},  {28, 80, 304, 16, 0, 0, 304, 32},
    {28, 98, 256, 16, 0, 128, 256, 160}, {28, 116, 304, 16, 0, 32, 304, 64},
};

void type02_trans(ObjWork* w) {
    const u8 label = w->param[0] & 0x7f;
    // Guards the table lookup; an unknown label draws nothing.
    if (label >= kMenuChoices) return;
    const SheetCell& c = kLabels[label];
    const s32 offset[4] = {area(w).slide, 0, 0, 0};
    panel_sprite(menu_record(0), c.x, c.y, c.x + c.w, c.y + c.h, c.u0, c.v0, c.u1, c.v1,
                 rgba(128, 128, 128, 128 * panel_elem(w).alpha), 4, offset);
}

void type03_trans(ObjWork* w) {
    static const CursorBarShape kShape = {6, {0, 1, 192, 192, 304, 304}, {432, 440, 448}, 376, 408};
    const s32 cursor = Mw ? Mw->cursor : 0;
    pset_cursor_bar(kShape, 0, 43 + 18 * cursor, 17, 16, menu_record(0), panel_elem(w).alpha, Mw ? Mw->blink : 0, 3);
}

// The emblem's three pieces through the cockpit-model path at their places;
// the ring takes the element's scale.
void type04_trans(ObjWork* w) {
    const PanelElem& e = panel_elem(w);
    const f32 colour[4] = {128.0f, 128.0f, 128.0f, f32(s32(128.0f * e.alpha))};
    for (int p = 0; p < kEmblemPieces; p++) {
        const f32 k = p == 0 ? e.factor1 : 1.0f;
        const f32* t = kEmblemPlace[p];
        // Row-vector layout: the scale is on the diagonal and the place in the last row, so
        // scaling the ring leaves its centre where it is.
        const f32 m[4][4] = {{k, 0, 0, 0}, {0, k, 0, 0}, {0, 0, 1, 0}, {t[0], t[1], t[2], 1}};
        CockMdlPut_P(&emblem_model[p], m, colour, kEmblemDepth);
    }
}

void type05_trans(ObjWork*) {
    const s32 language = Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0;
    NfPrint(40, 144, 0, "%s", t05_string_tbl[language][0]);
    NfPrint(40, 160, 0, "%s", t05_string_tbl[language][1]);
}

void type06_trans(ObjWork* w) {
    static const CursorBarShape kShape = {8, {0, 0, 16, 16, 68, 68, 84, 84}, {100, 108, 116, 124}, 80, 106};
    const PanelElem& e = panel_elem(w);
    // Choice 0 puts the bar at x 20 and choice 1 at x 110.
    pset_cursor_bar(kShape, 20 + 90 * s8(w->step2), 159, 13, 13, &Ps2_w->vram_w[1], e.alpha, e.blink, 7);
}

}  // namespace

// Sets up the element and moves on to the main phase. No draw is requested here, so an element
// first shows on its second call at the earliest.
void pset02_int(ObjWork* w) {
    w->phase = PHASE_MAIN;
    switch (w->type) {
        case 0: panel_elem(w).alpha = 1.0f; break;
        case 1: init_logo(w); break;
        case 2:
        case 3: init_delayed(w); break;
        case 4: init_emblem(w); break;
        case 6: init_yes_no(w); break;
        default: break;
    }
    // Has to follow the init functions, which test bit 7. Left in place, it would make a delayed
    // glow 0x86 and fail the comparisons with 6.
    w->param[0] &= 0x7f;
}

void pset02_mov(ObjWork* w) { pset02_mov_jmp_tbl[w->type](w); }
// An ended element spends one call here and one in pset02_ers before PshWork gives it up; neither
// asks for a draw.
void pset02_die(ObjWork* w) { w->phase = PHASE_ERASE; }
void pset02_ers(ObjWork* w) { PshWork(w); }

// Indexed by phase, so the order must match the PHASE_ values. The two tables below are indexed by
// type and must stay in step with each other.
void (*const pset02_main_jmp_tbl[4])(ObjWork*) = {pset02_int, pset02_mov, pset02_die, pset02_ers};
void (*const pset02_mov_jmp_tbl[kPset02Types])(ObjWork*) = {type00_entry, type01_entry, type02_entry, type03_entry,
                                                            type04_entry, type05_entry, type06_entry};
void (*const pset02_trans_tbl[kPset02Types])(ObjWork*) = {type00_trans, type01_trans, type02_trans, type03_trans,
                                                          type04_trans, type05_trans, type06_trans};

void pset02_main(ObjWork* w) { pset02_main_jmp_tbl[w->phase & 3](w); }

ObjWork* Pset02Set(s32 type, s32 parameter) {
    // The range check here is what keeps the type lookups in pset02_mov and the draw table within
    // bounds.
    if (type < 0 || type >= kPset02Types) return nullptr;
    ObjWork* w = panel_spawn(kSet, type, parameter, pset02_main, pset02_trans_tbl[type]);
    if (!w) return nullptr;
    return w;
}
