/*
 * Shows the state held in FreeWork as a set of panel elements: a backdrop, unit slots, menu items,
 * cursors, a question window and pad hints. Pset00Set spawns one record per type listed for a
 * variant. Each frame pset00_move picks a routine by phase and then by type; the main routines
 * read FreeWork and step the fades, pulses and blinks in the record's own Pset00Area, and
 * pset00_trans draws from both. Nothing here writes FreeWork, so choices are made elsewhere and
 * the elements just follow them.
 */
#include "frontend/pset00.h"

#include "battle/free_work.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "frontend/panel.h"
#include "frontend/pset00_layout.h"
#include "frontend/window_frame.h"
#include "world/work.h"

using namespace pset00_layout;

// Each row has to end with -1 inside its 7 entries, since Pset00Set stops only at a negative type.
// Types 5 and 6 are spawned alone, as variants 1 and 2.
const s8 pset00_type_tbl[kPset00Variants][7] = {
    {0, 1, 2, 3, 4, 7, -1}, {5, -1, -1, -1, -1, -1, -1}, {6, -1, -1, -1, -1, -1, -1}};

// First picture of each unit type, to which the slot's variant is added: type 0 starts at 1 and
// type 1 at 5. Word 0 is left out because it is the common sheet.
const s8 pset00_vram_index01[33] = {1,  5,  6,  7,  9,  13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                    26, 27, 28, 33, 36, 35, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46};

namespace {

constexpr u8 kSet = 0;
constexpr u16 kLayer = 3;
constexpr u32 kGrey = 128 | 128 << 8 | 128 << 16, kGold = 128 | 115 << 8, kDark = 64 | 64 << 8 | 64 << 16;
constexpr u32 kRed = 128, kWhite = kGrey, kBlack = 0;

// The whole family area is used as a Pset00Area, so panel_elem must not be used on these records:
// it would read the same bytes with another layout.
Pset00Area& area(ObjWork* w) { return *family_of<Pset00Area>(w); }
u32 rgba(u32 rgb, s32 a) { return (rgb & 0xFFFFFF) | u32(a < 0 ? 0 : a > 255 ? 255 : a) << 24; }
s32 al(f32 a, f32 f) { return s32(a * f); }
// A full turn is 0x10000, so the mask lets the angle run on without end.
s32 pulse_next(s32 p, s32 step) { return (p + step) & 0xFFFF; }
// Stops at exactly 1.0, the value the phase tests below wait for.
void rise(f32* a, f32 by) { *a = *a + by > 1.0f ? 1.0f : *a + by; }
// In units of 256 to 1.0: the result swings between 128 and 256, half and full strength. A pulse
// of 0x4000 is the top of the sine and gives 256.
s32 glow_of(s32 pulse) { return s32(64.0f * (3.0f + gSin(pulse))); }

// ---- what the elements read of FreeWork ----

FreeWorkRec* fw() { return FreeWork(); }
bool joined(const FreeWorkRec* f, s32 p) { return (f->entry_bits >> p & 1) != 0; }
bool connected(const FreeWorkRec* f, s32 p) { return (f->pad_present >> p & 1) != 0; }
bool open(const FreeWorkRec* f, s32 i) { return (f->item_open >> i & 1) != 0; }
bool chosen(const FreeWorkRec* f, s32 i) { return (f->item_flash >> i & 1) != 0; }
s32 deciding(const FreeWorkRec* f) { return f->menu_player & 1; }
s32 cursor_slot(const FreeWorkRec* f, s32 p) { return f->slot_cursor[p] & 3; }
bool taken(const FreeWorkRec* f, s32 s) { return ((f->slot_opening | f->slot_open) >> s & 1) != 0; }
bool in_edit(const FreeWorkRec* f, s32 s) { return (f->slot_open >> s & 1) != 0; }
bool confirming(const FreeWorkRec* f, s32 s) { return (f->variant_opening >> s & 1) != 0; }
bool weapon_row(const FreeWorkRec* f, s32 s) { return (f->variant_open >> s & 1) != 0; }
s32 owner(const FreeWorkRec* f, s32 s) { return f->slot_editor[s]; }
// The slot under the pad's cursor is free, or the other pad has it.
bool free_or_other(const FreeWorkRec* f, s32 p) {
    const s32 s = cursor_slot(f, p);
    return !taken(f, s) || owner(f, s) != p;
}
// The exact opposite of free_or_other. As a pad takes the slot under its cursor, its slot cursor
// (type 3) starts to fade out and its row cursor (type 4) to fade in, and the other way round when
// it lets go.
bool mine(const FreeWorkRec* f, s32 p) {
    const s32 s = cursor_slot(f, p);
    return taken(f, s) && owner(f, s) == p;
}

VramW* sheet() {
    const u32 a = fw()->pic_vram[0];
    return a ? ee_as<VramW>(a) : nullptr;
}
VramW* portrait(s32 word) {
    // A word outside the table gives null, which panel_sprite skips, so callers need no test of
    // their own.
    if (word < 0 || word >= kFreePictures) return nullptr;
    const u32 a = fw()->pic_vram[word];
    return a ? ee_as<VramW>(a) : nullptr;
}
VramW* backdrop() {
    VramW* t = &fw()->stage_pic;
    return t->in_use ? t : nullptr;
}

// A pad's cursor fading out: 0.1 a frame, at the end off and still.
void fade_out(Pset00Area& a, s32 p) {
    a.alpha[p] -= 0.1f;
    if (a.alpha[p] < 0.0f) {
        a.state[p] = 0;
        a.alpha[p] = 0.0f;
        a.pulse[p] = a.step[p] = 0;
    }
    // Blink 0 has neither bit 16 nor 32 set, so the arrows are hidden at once while the cursor
    // itself fades.
    a.blink[p] = 0;
}

// ---- drawing ----

void sprite(VramW* tex, const Spr& s, u32 colour, u16 depth, const s32* offset = nullptr, s32 dx = 0) {
    panel_sprite(tex, s.x0 + dx, s.y0, s.x1 + dx, s.y1, s.u0, s.v0, s.u1, s.v1, colour, depth, offset);
}

void tile(s32 x, s32 y, s32 w, s32 h, u32 colour, u16 depth) { panel_tile(x, y, w, h, colour, depth); }

void strip_g(const s32 (*v)[4], const u32* c, s32 n, u16 depth, const s32* offset = nullptr) {
    panel_strip_g(v, c, n, depth, offset);
}

// ---- the cursor bars ----

// Lines and glow over four stations along the bar (x for the horizontal bar,
// y for the vertical one); `across(i, k)` puts vertex k (0 near, 1 far) of
// station i.
void bar_draw(const Pset00Bar& b, bool vertical) {
    const f32 a = f32(b.alpha) / 256.0f, g = f32(b.glow) / 256.0f;
    const s32 at[4] = {vertical ? b.y : b.x, 0, 0, 0};
    // With x 192, e 36 and m 184 the stations are 192, 228, 412 and 448. The outer two get alpha
    // 0, so both ends of the bar fade out.
    const s32 st[4] = {at[0], at[0] + b.e, at[0] + b.e + b.m, at[0] + 2 * b.e + b.m};
    const s32 base = vertical ? b.x : b.y;
    DrawParamRec p = DrawParam;   // a copy: the caller's parameters stay
    p.layer = kLayer;
    p.depth = u16(b.depth);
    p.offset = nullptr;
    p.alpha_mode = 1;
    s32 v[8][4];
    u32 c[8];
    auto put = [&](s32 i, s32 k, s32 across) {
        const s32 n = 2 * i + k;
        v[n][0] = vertical ? across : st[i];
        v[n][1] = vertical ? st[i] : across;
        v[n][2] = kPanelZ;
        v[n][3] = 1;
    };
    auto edge_alpha = [&](s32 i, f32 f) { return (i == 0 || i == 3) ? 0 : s32(128.0f * f); };
    // At alpha 0 the lines start 20 pixels outside the bar, or 40 for a vertical one, and reach
    // its edges at alpha 1.
    const s32 slide = vertical ? s32(40.0f * (1.0f - a)) : s32(20.0f * (1.0f - a));
    const s32 w = vertical ? 2 : 1;
    const s32 lines[2][2] = {{base - w - slide, base - slide}, {base + b.t + slide, base + b.t + slide + w}};
    for (const auto& l : lines) {
        for (s32 i = 0; i < 4; i++) {
            put(i, 0, l[0]);
            put(i, 1, l[1]);
            c[2 * i] = c[2 * i + 1] = rgba(kWhite, edge_alpha(i, a));
        }
        p.vertices = v;
        p.colours = c;
        p.texture = nullptr;
        p.count = 8;
        DrawStripG2D(&p);
    }
    // Texels of -1 or a glow of 0 ask for the lines alone, as the slot frames of trans03 do.
    if (b.texture == 0 || b.u < 0 || b.v < 0 || b.glow == 0) return;
    VramW* tex = ee_as<VramW>(b.texture);
    u32 uv[8];
    for (s32 i = 0; i < 4; i++) {
        put(i, 0, base);
        put(i, 1, base + b.t);
        // The band is scaled by the bar's alpha as well as the glow, so it fades in with the
        // lines; pset_cursor_bar instead waits for full alpha.
        c[2 * i] = c[2 * i + 1] = rgba(kRed, edge_alpha(i, a * g));
        const s32 u = b.u + 8 * i;
        // A horizontal bar takes twice as many texel rows as it is high: 12 pixels show 24 rows.
        const s32 v1 = vertical ? b.v + b.t : b.v + 2 * b.t;
        uv[2 * i] = u32(u16(u)) | u32(u16(b.v)) << 16;
        uv[2 * i + 1] = u32(u16(u)) | u32(u16(v1)) << 16;
    }
    p.vertices = v;
    p.colours = c;
    p.uvs = uv;
    p.texture = tex;
    p.count = 8;
    DrawStripGT2D(&p);
}

Pset00Bar hbar(s16 depth, s16 x, s16 y, s16 e, s16 m, s16 t, s32 alpha, s32 glow) {
    // Filled by position, so the order here must stay that of the Pset00Bar fields.
    return {fw()->pic_vram[0], depth, x, y, e, m, t, kGlowU, kGlowV, s16(alpha), s16(glow)};
}

// ---- type 0: backdrop ----

void init00(ObjWork* w, FreeWorkRec*) { w->phase = PHASE_MAIN; }
void main00(ObjWork*, FreeWorkRec*) {}
void trans00(ObjWork*, FreeWorkRec* f) {
    // Opening item 2 takes the backdrop from 128 down to 32, while opening item 1 dims the sheet's
    // pictures and the side bands.
    const bool units = open(f, 2), stage = open(f, 1);
    VramW* bg = backdrop();
    sprite(bg, pset00_tex_tbl00[0], rgba(kGrey, units ? 32 : 128), 0);
    sprite(bg, pset00_tex_tbl00[1], rgba(kGrey, units ? 32 : 128), 0);
    sprite(sheet(), pset00_tex_tbl00[2], rgba(kGrey, stage ? 16 : 20), 0);
    sprite(sheet(), pset00_tex_tbl00[3], rgba(kGrey, stage ? 16 : 20), 0);
    // The side bands: blue fading to dark above the middle, dark to red below.
    static const s32 xs[4] = {8, 64, 576, 632};
    // The band's alpha of 111 becomes 111 / 4 = 27 while item 1 is open.
    const s32 div = stage ? 4 : 1;
    for (s32 band = 0; band < 2; band++) {
        s32 v[8][4];
        u32 c[8];
        const s32 y0 = band == 0 ? 90 : 140, y1 = y0 + 50;
        const u32 top = band == 0 ? (34 | 133 << 8 | 195u << 16) : (32 | 32 << 8 | 32 << 16);
        const u32 low = band == 0 ? (32 | 32 << 8 | 32 << 16) : (211 | 67 << 8 | 40 << 16);
        for (s32 i = 0; i < 4; i++) {
            const s32 a = (i == 0 || i == 3) ? 0 : 111 / div;
            v[2 * i][0] = v[2 * i + 1][0] = xs[i];
            v[2 * i][1] = y0;
            v[2 * i + 1][1] = y1;
            v[2 * i][2] = v[2 * i + 1][2] = kPanelZ;
            v[2 * i][3] = v[2 * i + 1][3] = 1;
            c[2 * i] = rgba(top, a);
            c[2 * i + 1] = rgba(low, a);
        }
        strip_g(v, c, 8, 0);
    }
    sprite(sheet(), pset00_tex_tbl00[4], rgba(kGrey, 128), 0);
    // The panel helpers fill DrawParam themselves; for this direct call it is done here, with the
    // offset cleared.
    DrawParam.layer = kLayer;
    DrawParam.depth = 0;
    DrawParam.offset = nullptr;
    DrawParam.alpha_mode = 1;
    GFlameTrans(0, 1.0f);
    tile(218, 40, 204, 1, rgba(kWhite, 128), 0);
    tile(218, 41, 2, 170, rgba(kWhite, 128), 0);
    tile(420, 41, 2, 170, rgba(kWhite, 128), 0);
    tile(218, 211, 204, 1, rgba(kWhite, 128), 0);
    tile(220, 41, 200, 170, rgba(kBlack, 38), 0);
    // Three rows of two vertices make two gradients, from row 0 to 128 and from 128 to 224.
    const s32 v[6][4] = {{0, 0, kPanelZ, 1},   {640, 0, kPanelZ, 1},   {0, 128, kPanelZ, 1},
                         {640, 128, kPanelZ, 1}, {0, 224, kPanelZ, 1}, {640, 224, kPanelZ, 1}};
    const u32 top = 72 | 72 << 8 | 72 << 16, mid = 118 | 118 << 8 | 112 << 16, low = 147 | 146 << 8 | 110 << 16;
    const u32 c[6] = {rgba(top, 128), rgba(top, 128), rgba(mid, 128), rgba(mid, 128), rgba(low, 128), rgba(low, 128)};
    strip_g(v, c, 6, 0);
}

// ---- type 1: unit slots ----

void init01(ObjWork* w, FreeWorkRec*) { w->phase = PHASE_MAIN; }
void main01(ObjWork*, FreeWorkRec*) {}
bool two_part(s32 type) { return type == 0 || type == 3 || type == 4 || type == 5 || type == 19 || type == 20; }
void trans01(ObjWork*, FreeWorkRec* f) {
    VramW* tex = sheet();
    const u32 grey = rgba(kGrey, 128);
    for (s32 k = 0; k < 4; k++) {
        const s32 off[4] = {144 * k, 0, 0, 0};
        const s32 type = f->slot_kind[k];
        // A negative kind is an empty slot: it gets its placeholder and none of the parts below.
        if (type < 0) {
            sprite(tex, pset00_tex_tbl01[kEmptySlot], grey, 2, off);
            continue;
        }
        sprite(tex, pset00_tex_tbl01[kNumberLabel], grey, 2, off);
        const s32 n = f->slot_level[k][0];
        if (n >= 0 && n < kDigits) sprite(tex, digit_cell(n), grey, 2, off);
        // Negative control is the CPU, 0 the first pad, anything higher the second.
        const s32 ctrl = f->slot_ctrl[k][0];
        sprite(tex, pset00_tex_tbl01[ctrl < 0 ? kCtrlCpu : ctrl == 0 ? kCtrlPad1 : kCtrlPad2], grey, 2, off);
        // A clear bit crosses the unit out in red, with two mirrored halves.
        if (!(f->slot_stage_ok >> k & 1)) {
            sprite(tex, pset00_tex_tbl01[kCross], rgba(255, 128), 2, off);
            sprite(tex, pset00_tex_tbl01[kCrossMirror], rgba(255, 128), 2, off);
        }
        // pset00_vram_index01 ends at 32; a higher type goes without a portrait but keeps its
        // label, side mark and shades.
        if (type <= 32) {
            s32 word = pset00_vram_index01[type] + f->slot_variant[k][0];
            // Type 0, variant 2 has a further picture by stage: 1 + 2 = 3, or 4 with a stage_flag
            // of 1, which is the last one before type 1 begins at 5.
            if (type == 0 && f->slot_variant[k][0] == 2) word += f->stage_flag;
            VramW* pic = portrait(word);
            if (two_part(type)) {
                sprite(pic, pset00_portrait_top, grey, 2, off);
                sprite(pic, pset00_portrait_low, grey, 2, off);
            } else {
                sprite(pic, pset00_portrait_all, grey, 2, off);
            }
        }
        const s32 side = f->slot_side[k][0] & 1;
        sprite(tex, pset00_tex_tbl01[side ? kSide1 : kSide0], rgba(kGold, 128), 2, off);
        // The shades above and below: darker on the slot's own side.
        static const s32 up[5][2] = {{65, 90}, {143, 90}, {65, 112}, {143, 112}, {104, 121}};
        static const s32 dn[5][2] = {{65, 187}, {143, 187}, {65, 165}, {143, 165}, {104, 156}};
        // The slot's own side gets 96; the other gets 16, or 32 while the slot is being edited.
        const s32 other = in_edit(f, k) ? 32 : 16;
        for (s32 which = 0; which < 2; which++) {
            const auto& pts = which == 0 ? up : dn;
            const s32 a = which == side ? 96 : other;
            s32 v[5][4];
            u32 c[5];
            for (s32 i = 0; i < 5; i++) {
                v[i][0] = pts[i][0];
                v[i][1] = pts[i][1];
                v[i][2] = kPanelZ;
                v[i][3] = 1;
                // The first two points are the outer edge, at alpha 0, so the shade fades away
                // from the middle.
                c[i] = rgba(25 | 25 << 8 | 25 << 16, i < 2 ? 0 : a);
            }
            strip_g(v, c, 5, 2, off);
        }
    }
}

// ---- type 2: menu items and pad markers ----

void init02(ObjWork* w, FreeWorkRec* f) {
    Pset00Area& a = area(w);
    a.alpha[0] = a.alpha[1] = 0.0f;
    a.pulse[0] = a.pulse[1] = 0x4000;
    a.step[0] = a.step[1] = 0;
    a.common_pulse = 0;
    a.common_step = 0x1000;
    a.blink_common = 0;
    // Taken over at the start so that an item already open is not treated as just opened in
    // main02.
    a.prev_open = f->item_open;
    w->phase = PHASE_MAIN;
}
void main02(ObjWork* w, FreeWorkRec* f) {
    Pset00Area& a = area(w);
    for (s32 p = 0; p < 2; p++) {
        // A pad that is not joined, or a menu not ready, drops its cursor at once, without a fade.
        if (!f->menu_ready || !joined(f, p)) {
            a.alpha[p] = 0.0f;
            a.pulse[p] = a.step[p] = 0;
        } else if (a.alpha[p] < 1.0f) {
            rise(&a.alpha[p], 0.1f);
            a.step[p] = 0x400;
        } else {
            const s32 i = f->menu_cursor[p] & 3;
            if (chosen(f, i)) {
                // Rounded down to a multiple of 0x1000, so the flash runs in 16 equal steps a
                // turn: gold for 8 frames, then plain for 8.
                a.pulse[p] &= ~0xFFF;
                a.step[p] = 0x1000;
            } else if (open(f, i)) {
                // An open item holds its bar at the top of the sine, full glow and no pulsing.
                a.pulse[p] = 0x4000;
                a.step[p] = 0;
            } else {
                a.step[p] = 0x400;
            }
        }
    }
    for (s32 p = 0; p < 2; p++) a.pulse[p] = pulse_next(a.pulse[p], a.step[p]);
    a.common_pulse = pulse_next(a.common_pulse, a.common_step);
    // Bit 1 just set means item 1 has opened this frame, so its arrows begin a new blink;
    // otherwise the count runs down.
    if (open(f, 1) && !(a.prev_open & 2)) a.blink_common = 0;
    else a.blink_common--;
    a.prev_open = f->item_open;
}
void trans02(ObjWork* w, FreeWorkRec* f) {
    Pset00Area& a = area(w);
    VramW* tex = sheet();
    const s32 d = deciding(f);
    const bool blink_gold = a.pulse[d] < 0x8000;
    for (s32 i = 0; i < 4; i++) {
        u32 colour;
        // While item 1 is open its label gives way to the name of the chosen stage, with the id
        // clamped to the names there are.
        if (i == 1 && open(f, 1)) {
            const bool gold = chosen(f, 1) && blink_gold;
            const s32 s = f->stage_id < 0 ? 0 : f->stage_id >= kStageNames ? kStageNames - 1 : f->stage_id;
            sprite(tex, pset00_tex_uv02(s), rgba(gold ? kGold : kGrey, 128), 2);
            if (!chosen(f, 1) && (a.blink_common & 16))
                for (s32 k = 4; k < 8; k++) sprite(tex, pset00_tex_tbl02[k], rgba(kGrey, 128), 2);
            continue;
        }
        // With item 2 open, item_open is nonzero by that alone and would darken this entry for
        // good, so slot_open decides instead. Its flash uses common_pulse, as the pad that
        // confirms need not be the deciding one.
        if (i == 3 && open(f, 2)) {
            if ((chosen(f, 3) && a.common_pulse < 0x8000) || open(f, 3)) colour = kGold;
            else colour = f->slot_open ? kDark : kGrey;
        } else if ((chosen(f, i) && blink_gold) || open(f, i)) {
            colour = kGold;
        } else {
            colour = f->item_open ? kDark : kGrey;
        }
        sprite(tex, pset00_tex_tbl02[i], rgba(colour, 128), 2);
    }
    // The pads' markers, and one bar per item: the brighter pad's, pad 1's on a tie.
    bool bar_done[4] = {false, false, false, false};
    for (s32 p = 0; p < 2; p++) {
        if (a.alpha[p] == 0.0f) continue;
        // Once an item is open only the deciding pad keeps its marker.
        if (f->item_open && p != d) continue;
        const s32 i = f->menu_cursor[p] & 3;
        const s32 off[4] = {0, pset00_tex_ofs02[i], 0, 0};
        const bool gold = (open(f, i) || chosen(f, i)) && p == d;
        sprite(tex, pset00_tex_tbl02[8 + p], rgba(gold ? kGold : kGrey, al(128, a.alpha[p])), 2, off);
        if (bar_done[i]) continue;
        const s32 q = p ^ 1;
        // The same conditions that let the other pad be drawn by this loop. If they differed, both
        // pads could leave the bar to each other and it would be missing.
        const bool other_here = a.alpha[q] != 0.0f && (f->menu_cursor[q] & 3) == i && !(f->item_open && q != d);
        if (other_here && (a.alpha[q] > a.alpha[p] || (a.alpha[q] == a.alpha[p] && q == 0))) continue;
        bar_done[i] = true;
        PsetCursorTransH(hbar(1, 192, s16(45 + pset00_tex_ofs02[i]), 36, 184, 12, s32(256.0f * a.alpha[p]),
                              glow_of(a.pulse[p])));
    }
}

// ---- type 3: slot cursors ----

void init03(ObjWork* w, FreeWorkRec* f) {
    Pset00Area& a = area(w);
    for (s32 p = 0; p < 2; p++) a.prev_slot[p] = s8(cursor_slot(f, p));
    w->phase = PHASE_MAIN;
}
void main03(ObjWork* w, FreeWorkRec* f) {
    Pset00Area& a = area(w);
    for (s32 p = 0; p < 2; p++) {
        if (!joined(f, p)) {
            a.state[p] = 0;
            a.alpha[p] = 0.0f;
            a.pulse[p] = a.step[p] = 0;
        }
        // A move to another slot restarts the blink, so the arrows show at once at the new place.
        if (cursor_slot(f, p) != a.prev_slot[p]) {
            a.blink[p] = 0;
            a.prev_slot[p] = s8(cursor_slot(f, p));
        }
        // State 0 is hidden, 1 fading in, 2 shown. The tests are separate ifs, so a change of
        // state takes effect in the same frame.
        if (a.state[p] == 0 && joined(f, p) && open(f, 2) && free_or_other(f, p)) {
            a.state[p] = 1;
            a.step[p] = 0x400;
            a.blink[p] = 0;
        }
        if (a.state[p] == 1) {
            rise(&a.alpha[p], 0.1f);
            if (a.alpha[p] >= 1.0f) a.state[p] = 2;
        }
        if (a.state[p] == 2) {
            if (chosen(f, 3) && p == (f->ok_player & 1)) {
                a.step[p] = 0x1000;
            } else if (open(f, 3)) {
                a.pulse[p] = 0x4000;
                a.step[p] = 0;
            } else {
                a.step[p] = 0x400;
            }
            if (open(f, 2) && free_or_other(f, p)) {
                // Counting down from 0 makes the arrows start visible: -1 to -16 have bit 16 set
                // and show, -17 to -32 do not.
                a.blink[p]--;
            } else {
                fade_out(a, p);
            }
        }
    }
    for (s32 p = 0; p < 2; p++) a.pulse[p] = pulse_next(a.pulse[p], a.step[p]);
}
void trans03(ObjWork* w, FreeWorkRec* f) {
    Pset00Area& a = area(w);
    VramW* tex = sheet();
    // Two pads on one slot each draw their marker, but the arrows and frame are drawn once, with
    // the alpha of the first pad found.
    bool slot_done[4] = {false, false, false, false}, start_done = false;
    for (s32 p = 0; p < 2; p++) {
        if (a.alpha[p] == 0.0f) continue;
        const s32 s = cursor_slot(f, p);
        // Row 0 is the line of slots; any other row is the confirm entry below them, item 3.
        if (f->type[p].row == 0) {
            const s32 off[4] = {144 * s, 0, 0, 0};
            sprite(tex, pset00_tex_tbl03[p], rgba(kGrey, al(128, a.alpha[p])), 3, off);
            if (slot_done[s]) continue;
            slot_done[s] = true;
            if (a.blink[p] & 16) {
                sprite(tex, pset00_tex_tbl03[2], rgba(kGrey, 128), 3, off);
                sprite(tex, pset00_tex_tbl03[3], rgba(kGrey, 128), 3, off);
            }
            PsetCursorTransV({fw()->pic_vram[0], 1, s16(144 * s + 44), 79, 24, 74, 120, -1, -1,
                              s16(256.0f * a.alpha[p]), 0});
        } else {
            const bool gold = (chosen(f, 3) || open(f, 3)) && p == (f->ok_player & 1);
            sprite(tex, pset00_tex_tbl03[4 + p], rgba(gold ? kGold : kGrey, al(128, a.alpha[p])), 3);
            if (start_done) continue;
            start_done = true;
            PsetCursorTransH(hbar(1, 196, 195, 36, 176, 12, s32(256.0f * a.alpha[p]), glow_of(a.pulse[p])));
        }
    }
}

// ---- type 4: weapon-row cursors ----

void init04(ObjWork* w, FreeWorkRec*) {
    Pset00Area& a = area(w);
    for (s32 p = 0; p < 2; p++) {
        // The values main04 works out for a.k of 0, that is, the bar over the full portrait.
        a.bar_top[p] = 90;
        a.bar_h[p] = 100;
    }
    w->phase = PHASE_MAIN;
}
void main04(ObjWork* w, FreeWorkRec* f) {
    Pset00Area& a = area(w);
    for (s32 p = 0; p < 2; p++) {
        const s32 s = cursor_slot(f, p);
        if (!joined(f, p)) {
            a.state[p] = 0;
            a.alpha[p] = 0.0f;
            a.pulse[p] = a.step[p] = 0;
        }
        if (a.state[p] == 0 && joined(f, p) && mine(f, p)) {
            a.state[p] = 1;
            a.step[p] = 0x400;
            a.blink[p] = 0;
        }
        if (a.state[p] == 1) {
            rise(&a.alpha[p], 0.1f);
            if (a.alpha[p] >= 1.0f) a.state[p] = 2;
        }
        // The bar's shape is left alone until the cursor is fully in.
        if (a.state[p] != 2) continue;
        if (weapon_row(f, s)) {
            a.step[p] = confirming(f, s) ? 0x1000 : 0x400;
        } else if (confirming(f, s)) {
            a.step[p] = 0x1000;
            // Runs from 0 to 10 while the choice is being confirmed and back to 0 if it is taken
            // back; once the weapon row is open it stays put.
            if (a.k[p] < 10) a.k[p]++;
        } else {
            a.step[p] = 0x400;
            if (a.k[p] > 0) a.k[p]--;
        }
        // From k 0 to 10 the top goes from 90 to 117 and the height from 100 to 10, so the bar
        // shrinks to one row. At 5 the integer division gives 90 + 13 = 103 and a height of 55.
        a.bar_top[p] = s16(90 + 27 * a.k[p] / 10);
        a.bar_h[p] = s16(100 - 9 * a.k[p]);
        a.spread[p] = a.k[p];
        a.arrow_top[p] = s16(141 - 25 * a.k[p] / 10);
        if (mine(f, p)) {
            a.blink[p]--;
        } else {
            fade_out(a, p);
        }
    }
    for (s32 p = 0; p < 2; p++) a.pulse[p] = pulse_next(a.pulse[p], a.step[p]);
}
void trans04(ObjWork* w, FreeWorkRec* f) {
    Pset00Area& a = area(w);
    VramW* tex = sheet();
    for (s32 p = 0; p < 2; p++) {
        if (a.alpha[p] == 0.0f) continue;
        const s32 s = cursor_slot(f, p);
        const s32 off[4] = {144 * s, 0, 0, 0};
        const s32 alpha = al(128, a.alpha[p]);
        sprite(tex, pset00_tex_tbl04[p], rgba(kGold, alpha), 3, off);
        if ((a.blink[p] & 16) && in_edit(f, s)) {
            for (s32 k = 0; k < 2; k++) {
                // The left arrow moves left and the right one right, by one pixel per step of a.k.
                const s32 x = k == 0 ? pset00_tex_posX04[0] - a.spread[p] : pset00_tex_posX04[1] + a.spread[p];
                const Spr& uv = pset00_tex_uv04[k];
                const Spr arrow{s16(x), a.arrow_top[p], s16(x + 16), s16(a.arrow_top[p] + 12), uv.u0, uv.v0, uv.u1,
                                uv.v1};
                sprite(tex, arrow, rgba(kGrey, alpha), 3, off);
            }
        }
        // Slots 0 and 3 alone show this hint, and only before the unit is confirmed; which of the
        // two pictures it is depends on whether a pad controls the slot.
        if ((s == 0 || s == 3) && !confirming(f, s) && !weapon_row(f, s)) {
            sprite(tex, pset00_tex_tbl04[f->slot_ctrl[s][0] >= 0 ? 2 : 3], rgba(kGrey, alpha), 3, off);
            VramW* common = &Ps2_w->vram_w[1];
            // panel_sprite tests for a null record but not for in_use, so a sheet without a
            // picture is passed as null.
            sprite(common->in_use ? common : nullptr, pset00_tex_tbl04[4], rgba(kGrey, alpha), 3, off);
        }
        PsetCursorTransH(hbar(1, s16(144 * s + 24), a.bar_top[p], 24, 112, a.bar_h[p], s32(256.0f * a.alpha[p]),
                              glow_of(a.pulse[p])));
    }
}

// ---- type 5: name-entry shade ----

void init05(ObjWork* w, FreeWorkRec*) { w->phase = PHASE_MAIN; }
void main05(ObjWork* w, FreeWorkRec* f) {
    // Closes itself when item 0 does; nobody has to end it.
    if (!open(f, 0)) w->phase = PHASE_DIE;
}
void trans05(ObjWork*, FreeWorkRec* f) {
    sprite(sheet(), pset00_tex_tbl05[deciding(f)], rgba(kGrey, 128), 4);
    const s32 v[6][4] = {{0, 47, kPanelZ, 1},  {640, 47, kPanelZ, 1},  {0, 71, kPanelZ, 1},
                         {640, 71, kPanelZ, 1}, {0, 224, kPanelZ, 1}, {640, 224, kPanelZ, 1}};
    // The shade grows from clear at row 47 to 96 at row 71 and stays even down to 224.
    const u32 c[6] = {rgba(kGrey, 0), rgba(kGrey, 0), rgba(kGrey, 96), rgba(kGrey, 96), rgba(kGrey, 96), rgba(kGrey, 96)};
    strip_g(v, c, 6, 4);
}

// ---- type 6: question window ----

void init06(ObjWork* w, FreeWorkRec*) {
    Pset00Area& a = area(w);
    // Here alpha[0] is the window and alpha[1] the cursor bar, not one per pad.
    a.alpha[0] = a.alpha[1] = 0.0f;
    a.pulse[0] = a.step[0] = 0;
    w->phase = PHASE_MAIN;
}
void main06_000(ObjWork* w, FreeWorkRec*) {
    Pset00Area& a = area(w);
    // The window comes in over four frames, and only then the bar; step 1 follows when both are at
    // 1.0.
    if (a.alpha[0] < 1.0f) {
        a.alpha[0] = a.alpha[0] + 0.25f > 1.0f ? 1.0f : a.alpha[0] + 0.25f;
    } else if (a.alpha[1] < 1.0f) {
        rise(&a.alpha[1], 0.1f);
        a.step[0] = 0x400;
    } else {
        w->step = 1;
    }
}
void main06_100(ObjWork* w, FreeWorkRec* f) {
    // An answer given while the window is still opening is taken up here, after the fade-in.
    if (!f->prompt_done) return;
    Pset00Area& a = area(w);
    w->step = 2;
    a.pulse[0] = 0;
    a.step[0] = 0x1000;
    // 48 frames at 0x1000 are three full turns, so the answer flashes gold three times.
    w->timer[0] = 48;
}
void main06_200(ObjWork* w, FreeWorkRec*) {
    if (--w->timer[0] > 0) return;
    Pset00Area& a = area(w);
    w->step = 3;
    // Below 0x8000 and at the top of the sine, so the chosen answer stays gold with full glow
    // while the window closes.
    a.pulse[0] = 0x4000;
    a.step[0] = 0;
}
void main06_300(ObjWork* w, FreeWorkRec* f) {
    Pset00Area& a = area(w);
    // The window fades only for answer 1. With the other answer it stays up, and the element ends
    // when prompt_kind becomes 0.
    if (a.alpha[0] > 0.0f && f->prompt_answer == 1) a.alpha[0] = a.alpha[0] - 0.0625f < 0.0f ? 0.0f : a.alpha[0] - 0.0625f;
    if (a.alpha[1] > 0.0f) a.alpha[1] = a.alpha[1] - 0.1f < 0.0f ? 0.0f : a.alpha[1] - 0.1f;
    if (a.alpha[0] == 0.0f && a.alpha[1] == 0.0f) w->phase = PHASE_DIE;
}
using TypeFn = void (*)(ObjWork*, FreeWorkRec*);
const TypeFn pset00_main06_jmp[4] = {main06_000, main06_100, main06_200, main06_300};
void main06(ObjWork* w, FreeWorkRec* f) {
    pset00_main06_jmp[w->step & 3](w, f);
    Pset00Area& a = area(w);
    a.pulse[0] = pulse_next(a.pulse[0], a.step[0]);
    // Ends the element from any step, so clearing prompt_kind takes the window away without a
    // fade.
    if (f->prompt_kind == 0) w->phase = PHASE_DIE;
}
void trans06(ObjWork* w, FreeWorkRec* f) {
    if (f->prompt_kind == 0) return;
    Pset00Area& a = area(w);
    const f32 A = a.alpha[0], B = a.alpha[1];
    VramW* tex = sheet();
    const s32 cur = f->prompt_answer ? 1 : 0;
    const bool answered = f->prompt_done != 0;
    sprite(tex, pset00_tex_tbl06[f->prompt_kind == 1 ? 0 : 1], rgba(kGrey, al(128, A)), 4);
    for (s32 i = 0; i < 2; i++) {
        const bool gold = i == cur && answered && a.pulse[0] < 0x8000;
        sprite(tex, pset00_tex_tbl06[2 + i], rgba(gold ? kGold : kGrey, al(128, A)), 4);
    }
    const s32 off[4] = {0, 12 * cur, 0, 0};
    const u32 marker = answered ? rgba(kGold, s32(128.0f * B * A)) : rgba(kGrey, al(128, A));
    sprite(tex, pset00_tex_tbl06[4 + (f->prompt_player & 1)], marker, 4, off);
    // The bar's alpha holds only its own fade, so the window's fade is brought in through the
    // glow.
    PsetCursorTransH(hbar(4, 196, s16(113 + 12 * cur), 36, 176, 10, s32(256.0f * B),
                          s32(A * 64.0f * (3.0f + gSin(a.pulse[0])))));
    for (const Tile& t : pset00_tile_tbl06) {
        const u32 rgb = u32(t.grey) | u32(t.grey) << 8 | u32(t.grey) << 16;
        tile(t.x, t.y, t.w, t.h, rgba(rgb, al(t.alpha, A)), 4);
    }
}

// ---- type 7: pad hints ----

void init07(ObjWork* w, FreeWorkRec*) {
    Pset00Area& a = area(w);
    a.hint[0] = a.hint[1] = -1;
    a.blink[0] = a.blink[1] = 0;
    w->phase = PHASE_MAIN;
}
s32 hint_of(const FreeWorkRec* f, s32 p) {
    // The order of the tests below decides: a deciding pad in item 1 must get hint 2 before the
    // general case can give 1. A result of -1 shows nothing.
    if (Sys->step4 >= 3 || !connected(f, p)) return -1;
    const bool name_or_stage = open(f, 0) || open(f, 1);
    if (!joined(f, p)) {
        // Bit 2 is masked out, so a pad that has not joined still gets hint 0 while item 2 is
        // open, but not while any other item is.
        if ((f->item_open & ~4) == 0) return 0;
        return name_or_stage ? 1 : -1;
    }
    if (open(f, 1) && p == deciding(f)) return 2;
    if (open(f, 2) && !open(f, 3) && in_edit(f, cursor_slot(f, p)) && owner(f, cursor_slot(f, p)) == p) return 3;
    if (name_or_stage && p != deciding(f)) return 1;
    return -1;
}
void main07(ObjWork* w, FreeWorkRec* f) {
    Pset00Area& a = area(w);
    for (s32 p = 0; p < 2; p++) {
        const s32 h = hint_of(f, p);
        if (h != a.hint[p]) {
            // A new hint starts its blink again and is visible from its first frame, since -1 has
            // bit 32 set; it then alternates 32 frames on and 32 off.
            a.blink[p] = 0;
            a.hint[p] = h;
        }
        a.blink[p]--;
    }
}
void trans07(ObjWork* w, FreeWorkRec*) {
    Pset00Area& a = area(w);
    VramW* tex = sheet();
    for (s32 p = 0; p < 2; p++) {
        if (a.hint[p] < 0 || a.hint[p] > 3 || !(a.blink[p] & 32)) continue;
        sprite(tex, pset00_tex_tbl07[p], rgba(kGrey, 128), 5);
        sprite(tex, pset00_tex_uv07[a.hint[p]], rgba(kGrey, 128), 5, nullptr, p ? kHintPad2Dx : 0);
    }
}

// The three tables are indexed by element type, so a new type needs its entry at the same place in
// each.
const TypeFn pset00_init_jmp[kPset00Types] = {init00, init01, init02, init03, init04, init05, init06, init07};
const TypeFn pset00_main_jmp[kPset00Types] = {main00, main01, main02, main03, main04, main05, main06, main07};
const TypeFn pset00_trans_jmp[kPset00Types] = {trans00, trans01, trans02, trans03,
                                               trans04, trans05, trans06, trans07};

void pset00_init(ObjWork* w) { pset00_init_jmp[w->type](w, fw()); }
void pset00_main(ObjWork* w) {
    pset00_main_jmp[w->type](w, fw());
    // Asked for after the type's routine, even if that has just ended the element; pset00_trans
    // then refuses because the phase is no longer main.
    w->trans_req = 1;
}
void pset00_die(ObjWork* w) { w->phase = PHASE_ERASE; }
// Gives the record back to the pool, so it must be the last thing done with it.
void pset00_erase(ObjWork* w) { PshWork(w); }
const ObjFunc pset00_jmp_tbl[4] = {pset00_init, pset00_main, pset00_die, pset00_erase};

}  // namespace

void PsetCursorTransH(const Pset00Bar& bar) { bar_draw(bar, false); }
void PsetCursorTransV(const Pset00Bar& bar) { bar_draw(bar, true); }

void pset00_move(ObjWork* w) {
    // Guards the type tables, which have no entry past kPset00Types.
    if (w->type >= kPset00Types) return;
    pset00_jmp_tbl[w->phase & 3](w);
}

void pset00_trans(ObjWork* w) {
    if (w->type >= kPset00Types || w->phase != PHASE_MAIN) return;
    pset00_trans_jmp[w->type](w, fw());
}

void Pset00Set(s32 variant) {
    if (variant < 0 || variant >= kPset00Variants) return;
    for (const s8* t = pset00_type_tbl[variant]; *t >= 0; t++) {
        ObjWork* w = panel_spawn(kSet, *t, 0, pset00_move, pset00_trans);
        // An empty pool costs just this element; the remaining types of the variant are still
        // tried.
        if (!w) {
            KX_TRACE("Pset00Set no record for type %d", *t);
            continue;
        }
        // panel_spawn does not set phase, step or the family area. They are cleared here because
        // the init routines set only some fields: init04, for one, counts on state, alpha and a.k
        // being 0.
        w->phase = PHASE_INIT;
        w->step = 0;
        *family_of<Pset00Area>(w) = Pset00Area{};
    }
}
