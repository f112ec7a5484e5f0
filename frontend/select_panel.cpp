/*
 * Draws and animates the panels of the selection screens as small state machines, each an ObjWork
 * with a Pset01Area for its own state. Pset01Set spawns the panels a variant lists; then
 * pset01_move runs init, main, die or erase by phase, and pset01_trans draws during the main
 * phase. The panels read SelectWork and Sys2 for the lead pad and answer by raising screen_phase
 * and caption_count. Those counts fix the order of events: several panels hold still until
 * screen_phase reaches a set value, so a panel must raise it once per opening. Backdrop, bands,
 * reticle and emblems skip their choosing steps when spawned outside the team select.
 */
#include "frontend/select_panel.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/draw_pass.h"
#include "engine/ee_map.h"
#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "frontend/panel.h"
#include "frontend/pset00.h"
#include "frontend/select.h"
#include "frontend/select_layout.h"
#include "frontend/window_frame.h"
#include "services/font.h"
#include "world/view_work.h"
#include "world/work.h"

// Element types to spawn per variant, in spawn order. Pset01Set walks a row until a negative
// entry, so each row must keep at least one -1 at its end; a full row of six would run into the
// next one.
const s8 pset01_type_tbl[kPset01Variants][6] = {
    {0, 1, 2, 3, 5, -1}, {6, 5, -1, -1, -1, -1}, {7, 5, -1, -1, -1, -1}, {8, 9, 10, 11, 5, -1}, {0, 1, 2, 3, 7, -1},
};

// Caption windows: x, y and an inset come first, and caption_sprite uses those three to place the
// text. Row 0 serves kind 0, row 1 kinds 1 and 2, row 2 kind 3; the last column of
// pset01_tex_cnt05 has to agree with that choice.
const s16 pset01_flame_tbl05[3][5] = {{112, 21, 48, 320, 18}, {80, 185, 48, 384, 18}, {8, 185, 48, 528, 18}};

// Per language and caption kind: first text picture, number of pictures, window row. The runs
// follow one another without gaps, so the last run's first plus count equals the language's
// kCaptionCount, as 5 + 4 = 9 for language 0.
const s8 pset01_tex_cnt05[5][4][3] = {
    {{0, 1, 0}, {1, 2, 1}, {3, 2, 1}, {5, 4, 2}},  {{0, 3, 0}, {3, 6, 1}, {9, 2, 1}, {11, 4, 2}},
    {{0, 2, 0}, {2, 1, 1}, {3, 2, 1}, {5, 8, 2}},  {{0, 1, 0}, {1, 2, 1}, {3, 3, 1}, {6, 5, 2}},
    {{0, 2, 0}, {2, 4, 1}, {6, 3, 1}, {9, 3, 2}},
};

// Offset of a unit type's plate picture, 0 or 2. trans08 adds the unit index to it, so the values
// must stay even to keep the two units' pictures apart.
const s8 pset01_team_tbl[22] = {0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 2, 0, 0, 0};

// Per unit type: model, eye strip, glow strip, colour set. Types 4 and 5 share a row, as do 7 and
// 8, 9 and 10, 14 and 15. An eye strip of -1 makes trans10 leave out both strips.
const s8 pset01_model_para0a[22][4] = {
    {0, 0, 17, 0},  {1, 1, 16, 3},  {2, 2, 16, 3},  {3, 3, 16, 1},  {4, 4, 16, 1},   {4, 4, 16, 1},
    {5, 5, 16, 1},  {6, 6, 16, 1},  {6, 6, 16, 1},  {7, 7, 16, 1},  {7, 7, 16, 1},   {8, 8, 16, 1},
    {9, 9, 16, 1},  {10, 10, 16, 1}, {11, 11, 16, 1}, {11, 11, 16, 1}, {12, 12, 16, 2}, {13, -1, -1, 0},
    {14, 13, 16, 1}, {15, 14, 17, 4}, {16, 15, 16, 3}, {17, -1, -1, 0},
};

// Three colour keys per set; in each, bytes 0 to 2 colour the eye strip and bytes 3 to 5 the glow.
// main10 fades from key 0 to key 1 to key 2, so key 0 is black to let the eyes start unlit.
const u8 pset01_col_tbl0a[5][3][6] = {
    {{0, 0, 0, 0, 0, 0}, {255, 255, 255, 128, 91, 0}, {128, 128, 128, 64, 45, 0}},
    {{0, 0, 0, 0, 0, 0}, {255, 255, 255, 128, 15, 40}, {128, 64, 80, 64, 8, 20}},
    {{0, 0, 0, 0, 0, 0}, {255, 255, 255, 128, 51, 0}, {128, 112, 80, 64, 24, 0}},
    {{0, 0, 0, 0, 0, 0}, {255, 255, 255, 0, 128, 73}, {128, 128, 128, 0, 64, 36}},
    {{0, 0, 0, 0, 0, 0}, {255, 255, 255, 0, 48, 128}, {128, 128, 128, 0, 24, 64}},
};

// First weapon picture of each weapon group. Group 0 takes four pictures (0 to 3), because its
// third choice differs by unit; with that, the six runs fill 0 to 18 exactly, which is one side's
// kWeaponPictures.
const s8 pset01_weap_data09[6] = {0, 12, 17, 4, 6, 10};
// Per weapon group: the list's x for side 0 unit 0, side 0 unit 1, side 1 unit 0 and side 1 unit
// 1, then the row count and the first text row. Groups 1 and 2 have 0 for unit 1, as
// mobile_pos_tbl gives types 19 and 20 no place there.
const Pset01WeapList pset01_data_tbl0b[6] = {
    {{228, 195, 230, 195}, 3, 0}, {{205, 0, 224, 0}, 5, 8},     {{126, 0, 144, 0}, 2, 8},
    {{128, 151, 109, 131}, 2, 4}, {{184, 221, 167, 207}, 4, 4}, {{184, 221, 167, 207}, 2, 4},
};

// Row of pset01_weap_data09 and pset01_data_tbl0b for a unit type. The answer -1 means the type
// has no weapon choice, and callers must test for it before indexing either table.
s32 pset01_weap_group(s32 type) {
    switch (type) {
        case 0: return 0;
        case 19: return 1;
        case 20: return 2;
        case 3: return 3;
        case 4: return 4;
        case 5: return 5;
        default: return -1;
    }
}

namespace {

constexpr u8 kSet = 1;
// Values of Sys2->progress the panels compare with, one per screen. A change of progress is the
// signal on which the panels leave their choosing steps.
constexpr s8 kTeam = 97, kStage = 98, kName = 99, kUnit = 100;

Pset01Area& area(ObjWork* w) { return *family_of<Pset01Area>(w); }
SelectWorkRec* sw() { return SelectWork(); }
// All panels follow one pad, the first player's. The mask keeps the index within four pads
// whatever the field holds.
s32 lead() { return Sys2->first_player & 3; }
s32 lead_side() { return Sys2->pl_side[lead()] == 0 ? 0 : 1; }
s32 lead_cursor() { return sw()->side_cursor[lead()] & 1; }
// True during the team select. The init functions use it to decide between starting undecided and
// starting in the pose that belongs to a side already chosen.
bool fresh() { return Sys2->progress == kTeam; }
s32 lead_k() { return sw()->unit_index[lead()] & 1; }
// Unit type the lead pad shows for unit k, with 33 mapped to 21 so that the result can index the
// 22-row tables. A negative value passes through and means there is nothing to show; callers test
// for it.
s32 shown_type(s32 k) {
    const s8 t = sw()->shown_type[lead()][k & 1];
    return t == 33 ? 21 : t;
}

// Moves a byte toward target by at most k and stops on it: 126 toward 128 by 4 gives 128, not 130.
// The sum is made in s32, so a step past 255 or below 0 cannot wrap before it is clamped.
void step_to(u8* v, s32 target, s32 k) {
    s32 x = *v;
    if (x < target) x = x + k > target ? target : x + k;
    else if (x > target) x = x - k < target ? target : x - k;
    *v = u8(x);
}
// The float form lands on the target exactly, which lets the callers test for the end with plain
// comparisons such as open == 0 or fade >= 1.
void step_to(f32* v, f32 target, f32 k) {
    if (*v < target) *v = *v + k > target ? target : *v + k;
    else if (*v > target) *v = *v - k < target ? target : *v - k;
}
// Eases v toward t with divisor n and minimum step m; true once there.
bool ease(f32* v, f32 t, f32 n, f32 m) {
    f32 d = (t - *v) / n;
    // The minimum step keeps the tail from creeping. From 0 to 320 with n 10 and m 1 the first
    // step is 32; once the gap is below 10 the value moves by 1 each frame.
    if (std::fabs(d) < m) d = d < 0 ? -m : m;
    // Steps only while the gap is larger than the step, and otherwise assigns t itself. So the
    // value never overshoots, and the equality test below becomes true and stays true for a fixed
    // target.
    if (std::fabs(*v - t) > std::fabs(d)) *v += d;
    else *v = t;
    return *v == t;
}

// Packs red in the low byte and alpha in the high one. Each part is clamped to 0 to 255, so an
// overshooting fade cannot spill into its neighbour.
u32 rgba(s32 r, s32 g, s32 b, s32 a) {
    auto c = [](s32 v) { return u32(v < 0 ? 0 : v > 255 ? 255 : v); };
    return c(r) | c(g) << 8 | c(b) << 16 | c(a) << 24;
}

// Turns texture list entry n into a pointer, or null while its address is 0. Drawers test this and
// leave the picture out, so a panel can run before its textures are there.
VramW* texture(s32 n) {
    const u32 a = sw()->texture[n];
    return a ? ee_as<VramW>(a) : nullptr;
}

struct Sprite {
    s16 x0, y0, x1, y1, u0, v0, u1, v1;
};

// Common path for textured pictures on the panel layer; a null texture draws nothing. Mirroring
// swaps the u coordinates and leaves the screen corners alone. DrawParam is shared and receives
// pointers to locals here, so the next drawer has to set each pointer it depends on again.
void sprite(VramW* tex, const Sprite& s, u32 colour, u16 depth, const s32* offset, u8 alpha_mode = 1,
            bool mirror = false) {
    if (!tex) return;
    const s32 v[2][4] = {{s.x0, s.y0, kPanelZ, 1}, {s.x1, s.y1, kPanelZ, 1}};
    const s16 u0 = mirror ? s.u1 : s.u0, u1 = mirror ? s.u0 : s.u1;
    const u32 uv[2] = {u32(u16(u0)) | u32(u16(s.v0)) << 16, u32(u16(u1)) | u32(u16(s.v1)) << 16};
    DrawParamRec& p = DrawParam;
    p.vertices = v;
    p.offset = offset;
    p.uvs = uv;
    p.colours = &colour;
    p.texture = tex;
    p.layer = kPanelLayer;
    p.depth = depth;
    p.alpha_mode = alpha_mode;
    DrawSprite2D2(&p);
}

// Untextured rectangle; width goes in the low half of the size word and height in the high half.
// The texture pointer is cleared because DrawParam still holds the one of the last sprite.
void tile(s32 x, s32 y, s32 w, s32 h, u32 colour, u16 depth, u32 layer, const s32* offset = nullptr) {
    const s32 v[1][4] = {{x, y, kPanelZ, 1}};
    const u32 size = u32(u16(w)) | u32(u16(h)) << 16;
    DrawParamRec& p = DrawParam;
    p.vertices = v;
    p.offset = offset;
    p.colours = &colour;
    p.texture = nullptr;
    p.tile_size = &size;
    p.layer = layer;
    p.depth = depth;
    p.alpha_mode = 1;
    DrawTile2D(&p);
}

void strip_g(const s32 (*v)[4], const u32* c, s32 n, u16 depth, const s32* offset) {
    panel_strip_g(v, c, n, depth, offset);
}

// ---- caption sprites: per language a list of text pictures in the common pack ----

Sprite from(const select_layout::Spr& s) { return {s.x0, s.y0, s.x1, s.y1, s.u0, s.v0, s.u1, s.v1}; }
Sprite cell(s32 x0, s32 y0, s32 x1, s32 y1, const select_layout::Cell& c, bool mirror = false) {
    return {s16(x0), s16(y0), s16(x1), s16(y1), mirror ? c.u1 : c.u0, c.v0, mirror ? c.u0 : c.u1, c.v1};
}

// Sprite i of a language's list; the texts of the other languages sit in the
// window of the kind that shows them.
Sprite caption_sprite(s32 language, s32 index, s32 kind) {
    // Places the texts inside the window of their kind: for kind 0 the origin is 112 + 48 + 8 =
    // 168 across and 21 + 1 = 22 down. Language 0 ignores this origin, as its texts have fixed
    // corners.
    const s16* r = pset01_flame_tbl05[kind == 0 ? 0 : kind == 3 ? 2 : 1];
    return from(select_layout::caption_sprite(language, index, r[0] + r[2] + 8, r[1] + 1));
}

// ---- type 5: caption window ----

void init05(ObjWork* w) {
    SelectWorkRec* s = sw();
    // Returning without a change of phase leaves the panel in init, so this is tried again each
    // frame until the screen reaches phase 1.
    if (s->screen_phase != 1) return;
    Pset01Area& a = area(w);
    // Remembers which screen the caption belongs to; main05 closes the window as soon as progress
    // differs from it.
    a.counter = Sys2->progress;
    a.kind = u8(Sys2->progress == kStage ? 1 : Sys2->progress == kName ? 2 : Sys2->progress == kUnit ? 3 : 0);
    for (u8& al : a.alpha) al = 0;
    if (a.kind == 3) {
        // On the unit screen the alphas choose the sentence for unit 0 or unit 1. Language 2
        // builds each sentence from four pictures (0 to 3, then 4 to 7); the others use picture 0
        // for unit 0 and picture 1 for unit 1.
        if (Sys->language == 2)
            for (s32 i = 0; i < 4; i++) a.alpha[i] = 128;
        else
            a.alpha[0] = 128;
    }
    a.f[0] = a.f[1] = a.f[2] = 0;
    w->phase = PHASE_MAIN;
}

void main05(ObjWork* w) {
    Pset01Area& a = area(w);
    switch (w->step) {
        case 0:
            // The three opening stages run one after another, 8 frames each, 24 in all. A step of
            // 0.125 adds up exactly in binary, so no stage needs an extra frame.
            if (a.f[0] < 1) a.f[0] = std::fmin(a.f[0] + 0.125f, 1);
            else if (a.f[1] < 1) a.f[1] = std::fmin(a.f[1] + 0.125f, 1);
            else if (a.f[2] < 1) a.f[2] = std::fmin(a.f[2] + 0.125f, 1);
            if (a.f[0] >= 1 && a.f[1] >= 1 && a.f[2] >= 1) {
                w->step = 1;
                // Counted once per window, on the frame it is fully open, because the step changes
                // together with it.
                sw()->caption_count++;
            }
            break;
        case 1:
            if (a.kind == 3 && lead_k() != 0) {
                if (Sys->language == 2) {
                    // Swaps the sentence picture by picture: old picture i fades out over 32
                    // frames, then new picture i fades in over 32. Each break ends the frame's
                    // work, so the pairs follow in order and the whole change takes 256 frames.
                    for (s32 i = 0; i < 4; i++) {
                        if (a.alpha[i] > 0) {
                            step_to(&a.alpha[i], 0, 4);
                            break;
                        }
                        if (a.alpha[4 + i] < 128) {
                            step_to(&a.alpha[4 + i], 128, 4);
                            break;
                        }
                    }
                } else if (a.alpha[0] > 0) {
                    // The old sentence must reach 0 before the new one starts, so the two never
                    // overlap; 32 frames out and 32 in.
                    step_to(&a.alpha[0], 0, 4);
                } else {
                    step_to(&a.alpha[1], 128, 4);
                }
            }
            if (Sys2->progress != a.counter) w->step = 2;
            break;
        default:
            // Closing reuses the opening values: f[1] runs on from 1 to 2 in 8 frames while f[2]
            // mirrors it from 1 down to 0, which also fades the texts in trans05. The panel dies
            // on the frame after.
            if (a.f[1] < 2) {
                a.f[1] = std::fmin(a.f[1] + 0.125f, 2);
                a.f[2] = 2 - a.f[1];
            } else {
                w->phase = PHASE_DIE;
            }
            break;
    }
}

void trans05(ObjWork* w) {
    Pset01Area& a = area(w);
    // An out-of-range language falls back to list 0, which keeps the index into pset01_tex_cnt05
    // valid.
    const s32 lang = Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0;
    const s8* run = pset01_tex_cnt05[lang][a.kind & 3];
    const f32 f2 = std::fmin(a.f[2], 1.0f);
    for (s32 i = 0; i < run[1]; i++) {
        s32 alpha = s32(128 * f2);
        s32 shift = 0;
        if (a.kind == 3) {
            if (lang == 2) {
                alpha = s32(a.alpha[i & 7] * f2);
            } else if (i < 2) {
                // The two unit sentences slide as they fade: at alpha 128 the shift is 0, at 64 it
                // is 16 and at 0 it is 32 pixels to the right. Later pictures of the run keep full
                // alpha and no shift.
                alpha = s32(a.alpha[i] * f2);
                shift = 32 - a.alpha[i] / 4;
            }
        }
        const s32 off[4] = {shift, 0, 0, 0};
        sprite(texture(0), caption_sprite(lang, run[0] + i, a.kind), rgba(128, 128, 128, alpha), 6, off);
    }
    const f32 params[3] = {a.f[0], a.f[1], a.f[2]};
    GMsgFlameTrans(pset01_flame_tbl05[run[2]], params, rgba(128, 128, 128, 128), 3, 6);
}

// ---- type 0: side backdrop ----

void init00(ObjWork* w) {
    Pset01Area& a = area(w);
    a.alpha[0] = a.alpha[1] = 0;
    // After the team select the side is settled: its picture starts at full alpha, and step 1
    // makes main00 leave it alone.
    if (!fresh()) {
        w->step = 1;
        a.alpha[lead_side()] = 128;
    }
    w->phase = PHASE_MAIN;
}

void main00(ObjWork* w) {
    if (w->step != 0) return;
    Pset01Area& a = area(w);
    const s32 c = lead_cursor();
    // Cross-fades the two pictures as the cursor moves, 64 frames for a full change. A cursor
    // moved back midway simply reverses both fades from where they are.
    step_to(&a.alpha[c], 128, 2);
    step_to(&a.alpha[c ^ 1], 0, 2);
}

void trans00(ObjWork* w) {
    Pset01Area& a = area(w);
    static const s32 v[4][4] = {{0, 72, kPanelZ, 1}, {640, 72, kPanelZ, 1}, {0, 224, kPanelZ, 1}, {640, 224, kPanelZ, 1}};
    const u32 c[4] = {rgba(166, 157, 94, 0), rgba(166, 157, 94, 0), rgba(166, 157, 94, 128), rgba(166, 157, 94, 128)};
    strip_g(v, c, 4, 2, nullptr);
    for (s32 s = 0; s < 2; s++) {
        if (!a.alpha[s]) continue;
        const select_layout::Cell& pic = select_layout::side_picture;
        VramW* tex = texture(s);
        if (!tex) continue;
        // Filled in by hand because the backdrop uses its own z and layer 0, while sprite() fixes
        // both to the panel constants.
        const s32 v2[2][4] = {{128, 22, 2, 1}, {514, 202, 2, 1}};
        const u32 uv[2] = {u32(u16(pic.u0)) | u32(u16(pic.v0)) << 16, u32(u16(pic.u1)) | u32(u16(pic.v1)) << 16};
        const u32 col = rgba(128, 128, 128, a.alpha[s]);
        DrawParamRec& p = DrawParam;
        p.vertices = v2;
        p.offset = nullptr;
        p.uvs = uv;
        p.colours = &col;
        p.texture = tex;
        p.layer = 0;
        p.depth = 0;
        p.alpha_mode = 1;
        DrawSprite2D2(&p);
    }
    const s32 t[1][4] = {{0, 0, 1, 1}};
    const u32 size = 640u | 224u << 16;
    const u32 col = rgba(81, 81, 81, 128);
    DrawParamRec& p = DrawParam;
    p.vertices = t;
    p.offset = nullptr;
    p.colours = &col;
    p.texture = nullptr;
    p.tile_size = &size;
    p.layer = 0;
    p.depth = 0;
    p.alpha_mode = 1;
    DrawTile2D(&p);
}

// ---- type 1: side bands ----
// alpha[3 s + 0..2]: picture P, shadow S, glow G of side s.

void init01(ObjWork* w) {
    Pset01Area& a = area(w);
    for (u8& al : a.alpha) al = 0;
    a.f[0] = 0;
    // Later screens start with the chosen band already in the middle. Step 2 has no branch in
    // main01, so these values then stay as set.
    if (!fresh()) {
        w->step = 2;
        const s32 s = lead_side();
        a.f[0] = s == 0 ? 320.0f : -320.0f;
        a.alpha[3 * s] = 36;
        a.alpha[3 * s + 1] = 16;
        a.alpha[3 * s + 2] = 128;
    }
    w->phase = PHASE_MAIN;
}

void bands_toward(Pset01Area& a, s32 s, s32 p, s32 sh, s32 g) {
    step_to(&a.alpha[3 * s], p, 2);
    step_to(&a.alpha[3 * s + 1], sh, 2);
    step_to(&a.alpha[3 * s + 2], g, 2);
}

// While choosing, the bands brighten and dim with the cursor. Once progress leaves the team
// select, the other side fades out completely and the chosen band dims and slides. Side 0's band
// is centred on x 0 and side 1's on 640, so offsets of +320 and -320 both bring the band to 320,
// the screen centre.
void main01(ObjWork* w) {
    Pset01Area& a = area(w);
    const s32 c = lead_cursor();
    if (w->step == 0) {
        bands_toward(a, c, 72, 56, 128);
        bands_toward(a, c ^ 1, 0, 24, 0);
        if (Sys2->progress != kTeam) w->step = 1;
    } else if (w->step == 1) {
        bands_toward(a, c, 36, 16, 64);
        bands_toward(a, c ^ 1, 0, 0, 0);
        ease(&a.f[0], c == 0 ? 320.0f : -320.0f, 10, 1);
    }
}

void trans01(ObjWork* w) {
    Pset01Area& a = area(w);
    const s32 x = s32(a.f[0]);
    const select_layout::Cell& b = select_layout::band;
    const Sprite band[2][2] = {{cell(-224, 4, 0, 212, b), cell(0, 4, 224, 212, b)},
                               {cell(416, 4, 640, 212, b), cell(640, 4, 864, 212, b)}};
    const s32 off[4] = {x, 0, 0, 0}, shadow[4] = {x, 8, 0, 0};
    for (s32 s = 0; s < 2; s++) {
        if (!a.alpha[3 * s]) continue;
        // A band is two halves from the same cell, the second mirrored, so they meet without a
        // seam at the centre line.
        for (s32 i = 0; i < 2; i++) sprite(texture(0), band[s][i], rgba(128, 115, 0, a.alpha[3 * s]), 3, off, 1, i == 1);
    }
    for (s32 s = 0; s < 2; s++) {
        if (!a.alpha[3 * s]) continue;
        for (s32 i = 0; i < 2; i++) sprite(texture(0), band[s][i], rgba(0, 0, 0, a.alpha[3 * s + 1]), 3, shadow, 1, i == 1);
    }
    for (s32 s = 0; s < 2; s++) {
        const s32 g = a.alpha[3 * s + 2];
        if (!g) continue;
        // The glow spans 560 pixels around its band's centre: -280 + 280 = 0 for side 0 and 360 +
        // 280 = 640 for side 1. Its alpha is 0 at both ends and 64 in the middle when g is 128. It
        // shares the band's offset and slides with it.
        const s32 x0 = s == 0 ? -280 : 360;
        const s32 v[6][4] = {{x0, 0, kPanelZ, 1},       {x0, 224, kPanelZ, 1},       {x0 + 280, 0, kPanelZ, 1},
                             {x0 + 280, 224, kPanelZ, 1}, {x0 + 560, 0, kPanelZ, 1}, {x0 + 560, 224, kPanelZ, 1}};
        static const s32 va[6] = {0, 0, 64, 64, 0, 0};
        u32 c[6];
        for (s32 i = 0; i < 6; i++)
            c[i] = s == 0 ? rgba(0, 139, 255, va[i] * g / 128) : rgba(255, 16, 0, va[i] * g / 128);
        strip_g(v, c, 6, 3, off);
    }
}

// ---- type 2: targeting reticle ----

void init02(ObjWork* w) {
    // State of the reticle: p and q are two marks in cockpit model space, t is the point p chases,
    // heading is p's direction with 65536 units to a full turn, and l0 and l1 are alphas of rings
    // and lines.
    Pset01Area& a = area(w);
    a.heading = 0x4000;
    a.p[0] = a.p[1] = a.q[0] = a.q[1] = a.t[0] = a.t[1] = 0;
    a.scale = 1;
    a.l0 = a.l1 = 40;
    // On later screens p and q begin away from their resting places with the ring large and unlit,
    // so that step 3 can bring them in.
    if (!fresh()) {
        w->step = 3;
        a.q[0] = lead_side() == 0 ? -0.15f : 0.15f;
        a.q[1] = 0.1f;
        a.p[0] = a.q[0];
        a.p[1] = -0.1f;
        a.scale = 10;
        a.l0 = 0;
        a.l1 = 40;
    }
    w->phase = PHASE_MAIN;
}

s32 turn_toward(s32 heading, s32 dd, s32 rate) { return dd < 0 ? heading - rate : heading + rate; }

// One frame of the team select's reticle. Mark q eases straight to the cursor's side, while p is
// steered toward t with a limited turning rate, so it curves and overshoots. Until the lead pad
// decides, t is thrown to a random point around the side's centre each frame and p keeps
// wandering; afterwards p homes in and stops.
void reticle_chase(Pset01Area& a) {
    SelectWorkRec* s = sw();
    const bool decided = s->decision[lead()] != 0;
    a.t[0] = lead_cursor() == 0 ? -0.0479f : 0.0479f;
    a.t[1] = 0.0055f;
    ease(&a.q[0], a.t[0], 8, 0.0001f);
    a.q[1] = 0.0055f;
    if (!decided) {
        // Jitter radius between 0.0064 and about 0.0128, at one of 256 directions spread over the
        // full turn.
        const f32 r = f32(Random() & 255) / 40000.0f + 0.0064f;
        const s32 ang = s32(Random() & 255) * 256;
        a.t[0] += r * gCos(ang);
        a.t[1] += r * gSin(ang);
    }
    const f32 dx = a.t[0] - a.p[0], dy = a.t[1] - a.p[1];
    const s32 b = s32(std::atan2(dy, dx) * 65536.0f / 6.2831853f) & 0xffff;
    // The cast to s16 wraps the difference so the mark turns the short way. Heading 0xf000 and
    // bearing 0x1000 differ by -57344, which wraps to +8192: a small turn forward through zero.
    const s32 dd = s16(b - a.heading);
    const f32 dist = std::sqrt(dx * dx + dy * dy);
    // Both speed and turning rate grow with distance, each with a floor so that the mark never
    // stalls. At distance 0.05 the rate is 800 + 128 = 928 units a frame.
    f32 speed = dist / 32 + 0.0005f;
    const s32 rate = s32(16000 * dist) + 128;
    if (!decided) {
        a.heading = turn_toward(a.heading, dd, rate) & 0xffff;
        a.p[0] += speed * gCos(a.heading);
        a.p[1] += speed * gSin(a.heading);
        return;
    }
    if (a.p[0] != a.t[0] || a.p[1] != a.t[1]) speed /= 1.1f;
    // Once decided, a bearing within four turns' reach is taken at once. Without this the limited
    // turn could keep the mark circling its target.
    if (std::abs(dd) < 4 * rate) a.heading = b;
    else a.heading = turn_toward(a.heading, dd, rate) & 0xffff;
    // Ends the chase by landing exactly on the target. Near this distance a step is about 0.0005,
    // smaller than the gap, so the mark does not jump over the limit and back.
    if (dist > 0.0008f) {
        a.p[0] += speed * gCos(a.heading);
        a.p[1] += speed * gSin(a.heading);
    } else {
        a.p[0] = a.t[0];
        a.p[1] = a.t[1];
    }
}

void main02(ObjWork* w) {
    Pset01Area& a = area(w);
    const f32 tx = lead_cursor() == 0 ? 0.0693f : -0.0693f;
    switch (w->step) {
        case 0:
            reticle_chase(a);
            if (Sys2->progress != kTeam) w->step = 1;
            break;
        case 1: {
            // The rings go out while growing: alpha 40 falls by 4, so ten frames, with the scale
            // multiplied by 1.1 each time to about 2.6.
            if (a.l0 > 0) {
                a.scale *= 1.1f;
                a.l0 = std::fmax(a.l0 - 4, 0.0f);
            }
            // The results are joined with &= so that all four values move every frame. With && the
            // later ones would wait for the earlier ones to arrive.
            bool there = ease(&a.q[0], tx, 8, 0.0001f);
            there &= ease(&a.q[1], 0.0407f, 8, 0.0001f);
            there &= ease(&a.p[0], tx, 8, 0.0001f);
            there &= ease(&a.p[1], 0.0407f, 8, 0.0001f);
            if (there && a.l0 == 0) {
                w->step = 2;
                // Drops p below its resting height so that the next step can ease it up to
                // -0.0580.
                a.p[1] = -0.1f;
            }
            break;
        }
        default: {
            // Steps 2 and 3 both bring the ring back in while shrinking it to scale 1; from the
            // scale of 10 set by init02 that takes 25 frames. Step 3 also moves the marks
            // sideways, which step 2 needs no longer, since step 1 has placed them.
            a.l0 = std::fmin(a.l0 + 4, 40.0f);
            a.scale = std::fmax(a.scale / 1.1f, 1.0f);
            if (w->step == 3) {
                const f32 sx = lead_side() == 0 ? 0.0693f : -0.0693f;
                ease(&a.q[0], sx, 8, 0.0001f);
                ease(&a.q[1], 0.0407f, 8, 0.0001f);
                ease(&a.p[0], sx, 8, 0.0001f);
            }
            ease(&a.p[1], -0.0580f, 8, 0.0001f);
            break;
        }
    }
}

// `circle_model_data`: flat strips in the cockpit model space, textured from
// texture list entry 0 (the ring and line pictures). Entries 0 and 1 are
// rings of 12 vertices (six inner/outer pairs, the last closing on the
// first: five sides), radius 0.008 and 0.011 at scale 1; entries 2 and 3 a
// horizontal and a vertical line of 6 vertices (three pairs) across the
// frame at depth 0.2, one pixel thick.
constexpr s32 kCircleModels = 4;
s32 circle_model_data(s32 n, f32 (*v)[12]) {
    const select_layout::Cell& rc = select_layout::ring;
    const select_layout::Cell& lc = select_layout::line;
    // Writes one vertex of 12 floats, with texel positions scaled to 0 to 1 over the common
    // picture. The first pair carries 32768 in the fourth float and later ones 0, the same marking
    // flat_put uses: a strip has no triangle before its third vertex.
    auto put = [](f32* q, f32 x, f32 y, bool kick, const select_layout::Cell& c, f32 s, f32 t) {
        const f32 su = (c.u0 + s * (c.u1 - c.u0)) / select_layout::kCommonW;
        const f32 tv = (c.v0 + t * (c.v1 - c.v0)) / select_layout::kCommonH;
        const f32 vals[12] = {x, y, 0, kick ? 0.0f : 32768.0f, 128, 128, 128, 128, su, tv, 1, 0};
        std::memcpy(q, vals, sizeof vals);
    };
    if (n < 2) {
        const f32 outer = n == 0 ? 0.008f : 0.011f, inner = outer * 0.8f;
        for (s32 i = 0; i < 6; i++) {
            // The remainder puts the sixth pair at the angle of the first, closing the ring, while
            // its texture coordinate still runs on to 1.
            const s32 ang = (i % 5) * 0x10000 / 5;
            const f32 c = gCos(ang), sn = gSin(ang);
            put(v[2 * i], inner * c, inner * sn, i > 0, rc, f32(i) / 5, 1);
            put(v[2 * i + 1], outer * c, outer * sn, i > 0, rc, f32(i) / 5, 0);
        }
        return 12;
    }
    const bool across = n == 2;
    const f32 len = across ? 0.107f : 0.08f, th = across ? 0.00071f / 2 : 0.000334f / 2;
    for (s32 i = 0; i < 3; i++) {
        const f32 along = -len + len * f32(i);
        if (across) {
            put(v[2 * i], along, -th, i > 0, lc, f32(i) / 2, 1);
            put(v[2 * i + 1], along, th, i > 0, lc, f32(i) / 2, 0);
        } else {
            put(v[2 * i], -th, along, i > 0, lc, f32(i) / 2, 1);
            put(v[2 * i + 1], th, along, i > 0, lc, f32(i) / 2, 0);
        }
    }
    return 6;
}

void circle_put(s32 n, f32 x, f32 y, f32 scale, f32 alpha) {
    if (n < 0 || n >= kCircleModels || !texture(0) || alpha <= 0) return;
    // Reserves room for the largest model, 12 vertices of 48 bytes, even for the lines that use
    // half of it. An answer of 0 means there is no room, and the shape is left out for this frame.
    const u32 at = Get_primbuff_a16(12 * 48);
    if (!at) return;
    f32 v[12][12];
    const s32 count = circle_model_data(n, v);
    std::memcpy(ee_ptr(at), v, sizeof(f32) * 12 * s32(count));
    CockMdlRecord r{};
    r.count = u8(count);
    r.model = at;
    r.texture = s32(2 << 16 | 0);
    r.alpha = 1;
    r.depth = 4;
    // Only the rings take the scale. Scaling the lines would change their thickness, which is
    // meant to stay at one pixel.
    const f32 s = n < 2 ? scale : 1.0f;
    const f32 m[4][4] = {{s, 0, 0, 0}, {0, s, 0, 0}, {0, 0, 1, 0}, {x, y, -0.2f, 1}};
    const f32 colour[4] = {128, 128, 128, alpha};
    CockMdlPut(&r, m, colour);
}

void trans02(ObjWork* w) {
    Pset01Area& a = area(w);
    if (w->step < 2) {
        circle_put(0, a.q[0], a.q[1], a.scale, a.l0);
        circle_put(0, a.p[0], a.p[1], a.scale, a.l0);
        circle_put(2, 0, a.p[1], 1, a.l1);
        circle_put(3, a.p[0], 0, 1, a.l1);
        return;
    }
    // After the choice the marks split roles: q carries the large ring, drawn again at 0.9 of its
    // size as an inner ring, and p the small one. Each has its own horizontal line, and one
    // vertical line runs through q.
    circle_put(0, a.p[0], a.p[1], a.scale, a.l0);
    circle_put(1, a.q[0], a.q[1], a.scale, a.l1);
    circle_put(1, a.q[0], a.q[1], a.scale * 0.9f, a.l1);
    circle_put(2, 0, a.q[1], 1, a.l1);
    circle_put(2, 0, a.p[1], 1, a.l1);
    circle_put(3, a.q[0], 0, 1, a.l1);
}

// ---- type 3: side emblems ----
// alpha[0..1] emblem A, alpha[2..3] label B; kind: highlighted side.

void init03(ObjWork* w) {
    Pset01Area& a = area(w);
    a.q[0] = a.q[1] = a.p[0] = a.p[1] = 0;
    if (fresh()) {
        a.kind = u8(lead_cursor());
        a.alpha[0] = a.alpha[1] = a.alpha[2] = a.alpha[3] = 128;
    } else {
        // Step 3 has no work in main03, so the chosen side's emblem stays where it is put here,
        // with the other emblem and both labels at alpha 0.
        w->step = 3;
        const s32 s = lead_side();
        a.kind = u8(s);
        a.alpha[s] = 128;
        a.alpha[s ^ 1] = 0;
        a.alpha[2] = a.alpha[3] = 0;
        a.q[0] = s == 0 ? 352.0f : -352.0f;
        a.q[1] = -50;
        a.p[0] = s == 0 ? 203.0f : -203.0f;
        a.p[1] = -98;
    }
    w->phase = PHASE_MAIN;
}

void main03(ObjWork* w) {
    Pset01Area& a = area(w);
    SelectWorkRec* s = sw();
    switch (w->step) {
        case 0:
            a.kind = u8(lead_cursor());
            // Holds the highlight on the cursor until all entered pads are done. From then on kind
            // is fixed, and step 1 fades the side opposite to it.
            if (s->done_mask == Sys->entry_mask) w->step = 1;
            break;
        case 1: {
            u8& other = a.alpha[a.kind ^ 1];
            // Fades by 4 and stops at 0; values below 5 go straight to 0, so the byte cannot wrap.
            // Both labels take this alpha as well, so the chosen side's label goes out together
            // with the other emblem.
            other = other < 5 ? 0 : u8(other - 4);
            a.alpha[2] = a.alpha[3] = other;
            if (Sys2->progress != kTeam) w->step = 2;
            break;
        }
        case 2: {
            const s32 side = lead_side();
            // Carries the emblem to the opposite half and up by 50. Side 0's centre goes from 176
            // to 528 and side 1's from 464 to 112, mirror places on a 640 pixel screen.
            ease(&a.q[0], side == 0 ? 352.0f : -352.0f, 8, 1);
            ease(&a.q[1], -50, 8, 1);
            ease(&a.p[0], side == 0 ? 203.0f : -203.0f, 8, 1);
            ease(&a.p[1], -99, 8, 1);
            break;
        }
        default: break;
    }
}

void trans03(ObjWork* w) {
    Pset01Area& a = area(w);
    const s32 qo[4] = {s32(a.q[0]), s32(a.q[1]), 0, 0}, po[4] = {s32(a.p[0]), s32(a.p[1]), 0, 0};
    const select_layout::Cell &e = select_layout::emblem, &l = select_layout::emblem_label;
    const Sprite emblem[2][2] = {{cell(113, 72, 176, 136, e), cell(176, 72, 239, 136, e)},
                                 {cell(401, 72, 464, 136, e), cell(464, 72, 527, 136, e)}};
    const Sprite label[2] = {cell(96, 137, 256, 173, l), cell(384, 137, 544, 173, l)};
    for (s32 s = 0; s < 2; s++) {
        const bool hi = a.kind == s;
        if (a.alpha[s])
            for (s32 i = 0; i < 2; i++)
                sprite(texture(1 + s), emblem[s][i], hi ? rgba(128, 115, 0, a.alpha[s]) : rgba(84, 84, 84, a.alpha[s]),
                       5, qo, 1, i == 1);
        if (a.alpha[2 + s])
            sprite(texture(1 + s), label[s], hi ? rgba(128, 128, 128, a.alpha[2 + s]) : rgba(84, 84, 84, a.alpha[2 + s]),
                   5, po);
    }
}

// ---- type 6: stage picture strip ----

const u8 pset01_strip_alpha06[7] = {0, 96, 128, 128, 128, 96, 0};

// The strip starts one screen width off to the side and slides in. A counter of -1 keeps the
// arrows hidden until main06 begins to count.
void init06(ObjWork* w) {
    Pset01Area& a = area(w);
    a.f[0] = lead_side() == 0 ? 640.0f : -640.0f;
    a.alpha[0] = 0;
    a.counter = -1;
    a.f[1] = a.f[2] = 0;
    w->phase = PHASE_MAIN;
}

void main06(ObjWork* w) {
    Pset01Area& a = area(w);
    SelectWorkRec* s = sw();
    // Scrolls half a texel a frame. After 192 texels (384 frames) it drops to the next row, 38
    // texels lower, and after six rows, 6 * 38 = 228, it starts again at the top.
    a.f[1] += 0.5f;
    if (a.f[1] >= 192) {
        a.f[1] -= 192;
        a.f[2] += 38;
        if (a.f[2] >= 228) a.f[2] = 0;
    }
    switch (w->step) {
        case 0:
            step_to(&a.alpha[0], 128, 6);
            if (ease(&a.f[0], 0, 10, 1)) {
                w->step = 1;
                a.alpha[0] = 128;
                // Raised once, on the frame the strip arrives. Step 1 then waits for the screen to
                // reach phase 2 before the arrows may blink.
                s->screen_phase++;
            }
            break;
        case 1:
            if (s->screen_phase == 2) w->step = 2;
            break;
        case 2:
            if (s->decision[lead()]) a.counter = -1;
            else a.counter++;
            if (Sys2->progress != kStage) w->step = 3;
            break;
        default: w->phase = PHASE_DIE; break;
    }
}

void trans06(ObjWork* w) {
    Pset01Area& a = area(w);
    SelectWorkRec* s = sw();
    const s32 off[4] = {s32(a.f[0]), 0, 0, 0};
    VramW* pic = &s->picture;
    for (s32 i = 0; i < 6; i++) {
        s32 u, v;
        // Entry 23 has no picture of its own to scroll: each of the six windows reads a random
        // place every frame, which looks like noise. The ranges keep the reads above row 228,
        // where the title line begins.
        if (s->shown_stage == 23) {
            u = (Random() & 255) % 193;
            v = (Random() & 255) % 191 + 1;
        } else {
            u = s32(a.f[1]) + 64 * i;
            v = s32(a.f[2]);
            // Window i reads 64 texels further along and wraps to the next row, so the six windows
            // show one continuous run. With f[1] at 100, window 2 starts at 228, which becomes 36
            // one row down. As u ends below 192, no window reads past texel 255.
            while (u >= 192) {
                u -= 192;
                v += 38;
                if (v >= 228) v -= 228;
            }
            v += 1;
        }
        const s32 x0 = 32 + 96 * i;
        const Sprite sp = {s16(x0), 94, s16(x0 + 96), 130, s16(u), s16(v), s16(u + 64), s16(v + 36)};
        const s32 al = pset01_strip_alpha06[i] * a.alpha[0] / 128;
        sprite(pic->tbp ? pic : nullptr, sp, rgba(128, 128, 128, al), 5, off);
    }
    sprite(pic->tbp ? pic : nullptr, {192, 129, 448, 143, 0, 228, 256, 256}, rgba(128, 128, 128, 128), 5, off);
    // Bit 4 blinks the arrows, 16 frames shown and 16 hidden. In -1 every bit is set, so that
    // value hides them; counting up from it gives 0 and shows them at once.
    if (!(a.counter & 16)) {
        sprite(texture(0), cell(444, 129, 468, 145, select_layout::arrow_right), rgba(128, 128, 128, 128), 5, off);
        sprite(texture(0), cell(172, 129, 196, 145, select_layout::arrow_left), rgba(128, 128, 128, 128), 5, off);
    }
    static const s32 band[8][4] = {{8, 90, kPanelZ, 1},   {8, 144, kPanelZ, 1},   {104, 90, kPanelZ, 1},
                                   {104, 144, kPanelZ, 1}, {536, 90, kPanelZ, 1},  {536, 144, kPanelZ, 1},
                                   {632, 90, kPanelZ, 1},  {632, 144, kPanelZ, 1}};
    static const s32 band_a[8] = {0, 0, 96, 96, 96, 96, 0, 0};
    u32 c[8];
    for (s32 i = 0; i < 8; i++) c[i] = rgba(25, 25, 25, band_a[i] * a.alpha[0] / 128);
    strip_g(band, c, 8, 5, off);
}

// ---- type 7: name plate ----

s32 plate_rest_x() {
    // Right-aligns the name for side 0 at 22 pixels a character: a length of 3 starts at 273 + 110
    // = 383 and ends at 449, where eight characters from 273 would end too. Side 1 is left-aligned
    // at 193.
    const s32 len = Sys2->pl_name_len[lead()];
    return lead_side() == 0 ? 273 + 22 * (8 - len) : 193;
}

void init07(ObjWork* w) {
    Pset01Area& a = area(w);
    // On the name screen the plate waits in init for phase 2, then shows the name at full
    // brightness and no label. On other screens it starts at its resting place, and step 2 brings
    // label and name up together.
    if (Sys2->progress == kName) {
        if (sw()->screen_phase != 2) return;
        a.alpha[0] = 0;
        a.alpha[1] = 128;
        a.f[1] = lead_side() == 0 ? 273.0f : 193.0f;
        w->step = 0;
    } else {
        w->step = 2;
        a.f[1] = f32(plate_rest_x());
        a.alpha[0] = a.alpha[1] = 0;
    }
    a.f[2] = 55;
    w->phase = PHASE_MAIN;
}

void main07(ObjWork* w) {
    Pset01Area& a = area(w);
    switch (w->step) {
        case 0:
            if (Sys2->progress != kName) w->step = 1;
            break;
        case 1:
            // Runs once the name is settled, because the resting place of side 0 depends on its
            // length.
            ease(&a.f[1], f32(plate_rest_x()), 6, 1);
            step_to(&a.alpha[0], 128, 8);
            break;
        default:
            step_to(&a.alpha[0], 128, 8);
            a.alpha[1] = a.alpha[0];
            break;
    }
}

}  // namespace

// The cell of character i of row r of the name texture: rows are 24 texels
// apart, as the name texture is written.
void pset01_name_cell(s32 row, s32 i, s16* u0, s16* v0, s16* u1, s16* v1) {
    *u0 = s16(1 + 20 * i);
    *v0 = s16(24 * row + 1);
    *u1 = s16(21 + 20 * i);
    *v1 = s16(24 * row + 23);
}

namespace {

void trans07(ObjWork* w) {
    Pset01Area& a = area(w);
    const s32 lang = Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0;
    if (a.alpha[0]) {
        const s32 off[4] = {lead_side() == 0 ? 396 : 188, 0, 0, 0};
        const Sprite label = cell(0, 67, lang == 1 ? 64 : 56, 75, select_layout::name_label(lang));
        sprite(texture(0), label, rgba(128, 128, 128, a.alpha[0]), 5, off);
    }
    VramW* names = NfName_texture;
    // Without the name texture the label alone is drawn.
    if (!names) return;
    const s32 len = Sys2->pl_name_len[lead()] > 8 ? 8 : Sys2->pl_name_len[lead()];
    const s32 b = a.alpha[1];
    const s32 x = s32(a.f[1]), y = s32(a.f[2]);
    for (s32 i = 0; i < len; i++) {
        Sprite sp{};
        pset01_name_cell(lead(), i, &sp.u0, &sp.v0, &sp.u1, &sp.v1);
        sp.x0 = s16(x + 22 * i);
        sp.y0 = s16(y);
        sp.x1 = s16(sp.x0 + 20);
        sp.y1 = s16(y + 11);
        // The name fades through its colour while alpha stays at 128. A second copy, one pixel
        // right and down at a quarter of the brightness, uses another alpha mode.
        sprite(names, sp, rgba(b, b, b, 128), 5, nullptr, 2);
        const s32 off[4] = {1, 1, 0, 0};
        sprite(names, sp, rgba(b / 4, b / 4, b / 4, 128), 5, off, 4);
    }
}

// ---- type 8: unit plate ----

bool decided_bit(s32 bit) { return (sw()->decision[lead()] >> bit & 1) != 0; }

void init08(ObjWork* w) {
    Pset01Area& a = area(w);
    a.alpha[0] = 0;
    // The unit this plate stands for is kept apart from lead_k, so the old unit can fade out after
    // the pad has moved on to the next.
    a.k = u8(lead_k());
    a.counter = -1;
    w->phase = PHASE_MAIN;
}

void main08(ObjWork* w) {
    Pset01Area& a = area(w);
    SelectWorkRec* s = sw();
    switch (w->step) {
        case 0:
            step_to(&a.alpha[0], 64, 4);
            if (a.alpha[0] == 64) {
                w->step = 1;
                // Each plate raises the screen phase when it has faded in, once for unit 0 and
                // again for unit 1. main09 and main10 wait for a phase of k + 2 and so start after
                // their unit's plate.
                s->screen_phase++;
            }
            break;
        case 1:
            // Decision bits come in pairs: bit 2k is set when unit k is chosen and bit 2k + 1 when
            // its weapons are, as main11 reads them. The arrows count, and so blink, while the
            // unit is open and the side has a free choice.
            if (decided_bit(2 * a.k)) {
                w->step = 2;
                a.timer = 32;
                a.counter = -1;
            } else if (s->free_choice[lead_side()]) {
                a.counter++;
            }
            break;
        default:
            step_to(&a.alpha[0], 0, 4);
            // The faded plate stays away until the pad turns to the other unit, then waits 32
            // frames more before it comes back for that unit.
            if (a.alpha[0] == 0 && lead_k() != a.k) {
                if (a.timer > 0) a.timer--;
                if (a.timer <= 0) {
                    w->step = 0;
                    a.k = u8(lead_k());
                }
            }
            break;
    }
}

void trans08(ObjWork* w) {
    Pset01Area& a = area(w);
    if (!(a.counter & 16)) {
        sprite(texture(0), cell(4, 112, 28, 128, select_layout::arrow_left), rgba(128, 128, 128, 128), 5, nullptr);
        sprite(texture(0), cell(612, 112, 636, 128, select_layout::arrow_right), rgba(128, 128, 128, 128), 5, nullptr);
    }
    const s32 t = shown_type(a.k);
    // Picks the plate from entries 7 to 10: a type 3 as unit 1 gives 7 + 2 + 1 = 10. With no type
    // shown it falls back to 7 + k.
    const s32 n = 7 + (t >= 0 ? pset01_team_tbl[t] : 0) + a.k;
    sprite(texture(n), {0, 53, 640, 181, 0, 0, 256, 128}, rgba(128, 128, 128, a.alpha[0]), 5, nullptr);
}

// ---- type 9: flat unit display ----

void init09(ObjWork* w) {
    Pset01Area& a = area(w);
    // Three quarters of a turn, where the sine is -1. The aura, 64 * (1 + sine), therefore starts
    // from 0 and swells without a jump.
    a.pulse = 0xc000;
    a.level = a.unit_level[0] = a.unit_level[1] = a.aura = 0;
    a.alpha[0] = 0;
    a.k = u8(lead_k());
    w->phase = PHASE_MAIN;
}

void main09(ObjWork* w) {
    Pset01Area& a = area(w);
    switch (w->step) {
        case 0:
            step_to(&a.alpha[0], 128, 8);
            step_to(&a.level, 128, 8);
            // A unit's own level follows the fade-in but not the fade-out in the last step. So the
            // name of unit 0 stays lit while the picture goes out and unit 1 takes its place.
            a.unit_level[a.k] = a.level;
            if (a.level == 128 && sw()->screen_phase == a.k + 2) w->step = 1;
            break;
        case 1:
            // One pulse takes 64 frames (0x10000 / 0x400). Choosing the unit holds the pulse at
            // its lowest point, which puts the aura out.
            if (!decided_bit(2 * a.k)) a.pulse = (a.pulse + 0x400) & 0xffff;
            else a.pulse = 0xc000;
            a.aura = 64 * (1 + gSin(a.pulse));
            if (lead_k() != a.k) {
                w->step = 2;
                a.aura = 0;
            }
            break;
        default:
            step_to(&a.level, 0, 4);
            if (a.level == 0) {
                w->step = 0;
                a.k = u8(lead_k());
            }
            break;
    }
}

void trans09_models(const Pset01Area& a);

void trans09(ObjWork* w) {
    Pset01Area& a = area(w);
    const s32 off[4] = {lead_side() == 0 ? 16 : 576, 0, 0, 0};
    // All four decision bits set means both units and their weapons are chosen, and then both tabs
    // are lit rather than just the current one.
    const bool all = (sw()->decision[lead()] & 15) == 15;
    static const Sprite tabs[2] = {{0, 41, 48, 53, 0, 0, 48, 12}, {0, 56, 48, 68, 0, 12, 48, 24}};
    for (s32 s = 0; s < 2; s++) {
        const bool on = s == a.k || all;
        const s32 al = (on ? 128 : 64) * a.alpha[0] / 128;
        sprite(texture(3), tabs[s], on ? rgba(128, 128, 128, al) : rgba(80, 80, 80, al), 5, off);
    }
    trans09_models(a);
}

// The flat models of the unit display: one textured quad each, in the
// cockpit model space (x right, y up; at z -1 a pixel is 0.00167 wide and
// 0.00355 high), centred on the point the display puts it at.
struct FlatQuad {
    f32 w, h;                     // size in model units
    f32 ox, oy;                   // centre
    select_layout::Cell cell;     // texels
    s16 tex_w, tex_h;             // the picture's size
};

// `mobile_pos_tbl`: the name's x, then the unit's x for side 0 unit 0, side 0
// unit 1, side 1 unit 0, side 1 unit 1 (99.9999: cannot occur). Rows 0, 4, 8
// and 19 as given; the others as row 0, or row 8 for the types that only
// unit 1 can be.
constexpr f32 kNever = 99.9999f;
const f32 mobile_pos_tbl[22][5] = {
    {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},   {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},
    {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},   {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},
    {0.3303f, -0.3192f, -0.2605f, -0.3f, -0.2628f}, {0.3303f, -0.3192f, -0.2605f, -0.3f, -0.2628f},
    {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},   {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},
    {0.2944f, kNever, -0.0079f, kNever, 0.008f},    {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},
    {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},   {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},
    {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},   {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},
    {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},   {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},
    {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},   {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},
    {0.319f, 0.3632f, 0.301f, 0.3885f, 0.3291f},   {0.319f, -0.2768f, kNever, -0.2559f, kNever},
    {0.319f, -0.2768f, kNever, -0.2559f, kNever},   {0.2944f, kNever, -0.0079f, kNever, 0.008f},
};

// The weapon picture sits left of the unit picture.
FlatQuad name_model_data(s32 n) { return {0.127f, 0.0355f, 0, 0, select_layout::name_cell(n), 256, 256}; }
FlatQuad weap_model_data(s32 n) {
    return {0.107f, 0.0888f, -0.16f, 0, select_layout::weapon_cell(n % select_layout::kWeaponPictures),
            select_layout::kWeaponSheet, select_layout::kWeaponSheet};
}
FlatQuad mobile_model_data(s32) {
    constexpr s16 p = select_layout::kUnitPicture;
    return {0.2f, 0.32f, 0, 0, {0, 0, p, p}, p, p};
}
FlatQuad aura_model_data(s32) {
    constexpr s16 p = select_layout::kAuraSheet;
    return {0.26f, 0.4f, 0, 0, {0, 0, p, p}, p, p};
}

// Puts a flat quad (its four vertices in the primitive buffer of the frame)
// at (x, y, -1) with texture list entry `entry`; the aura is added to what
// lies under it (alpha mode 2), the others blend.
void flat_put(const FlatQuad& q, s32 entry, f32 x, f32 y, const f32* colour, u32 alpha_mode = 1) {
    // A missing texture or a full primitive buffer just drops the quad for this frame. The room
    // asked for is four vertices of 48 bytes, matching the array below.
    if (!texture(entry)) return;
    const u32 at = Get_primbuff_a16(4 * 48);
    if (!at) return;
    const f32 s0 = f32(q.cell.u0) / q.tex_w, s1 = f32(q.cell.u1) / q.tex_w;
    const f32 t0 = f32(q.cell.v0) / q.tex_h, t1 = f32(q.cell.v1) / q.tex_h;
    const f32 x0 = q.ox - q.w / 2, x1 = q.ox + q.w / 2, y0 = q.oy - q.h / 2, y1 = q.oy + q.h / 2;
    // Vertices run top left, top right, bottom left, bottom right. Model y points up while texture
    // rows run down, so the top edge y1 takes t0.
    const f32 v[4][12] = {{x0, y1, 0, 32768, 128, 128, 128, 128, s0, t0, 1, 0},
                          {x1, y1, 0, 32768, 128, 128, 128, 128, s1, t0, 1, 0},
                          {x0, y0, 0, 0, 128, 128, 128, 128, s0, t1, 1, 0},
                          {x1, y0, 0, 0, 128, 128, 128, 128, s1, t1, 1, 0}};
    std::memcpy(ee_ptr(at), v, sizeof v);
    CockMdlRecord r{};
    r.count = 4;
    r.model = at;
    r.texture = s32(2 << 16 | entry);
    r.alpha = alpha_mode;
    r.depth = 5;
    f32 m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, -1, 1}};
    CockMdlPut(&r, m, colour);
}

void trans09_models(const Pset01Area& a) {
    const s32 side = lead_side();
    for (s32 s = 0; s < 2; s++) {
        const s32 t = shown_type(s);
        // No type, no name. The test must come before mobile_pos_tbl is indexed.
        if (t < 0) continue;
        const f32 nx = side == 0 ? -mobile_pos_tbl[t][0] : mobile_pos_tbl[t][0];
        const f32 c[4] = {128, 128, 128, a.unit_level[s]};
        flat_put(name_model_data(t), 3, nx, s == 0 ? 0.2082f : 0.1525f, c);
        if (t == 19 || t == 20) flat_put(name_model_data(22), 3, side == 0 ? -0.2976f : 0.2976f, s == 0 ? 0.2082f : 0.1525f, c);
    }
    const s32 k = a.k & 1, t = shown_type(k);
    if (t < 0) return;
    // The row holds the name's x first, then pairs by side, so side 1 unit 0 reads column 3. The
    // exact comparison below works because kNever is the very constant stored in the table.
    const f32 ux = mobile_pos_tbl[t][1 + 2 * side + k];
    if (ux == kNever) return;
    const f32 c[4] = {128, 128, 128, a.level};
    const s32 g = pset01_weap_group(t);
    if (g >= 0) {
        const s32 cursor = sw()->weapon_cursor[lead()][k];
        // Picture within the group, then 19 more for side 1. A type 4 with cursor 1 gives 6 + 1 =
        // 7, or 26 on side 1; weap_model_data takes the remainder by 19, so both read the same
        // cell. In group 0 the third choice is picture 2 for unit 0 and 3 for unit 1.
        const s32 n = pset01_weap_data09[g] + cursor + (g == 0 && cursor == 2 ? k : 0) + 19 * side;
        flat_put(weap_model_data(n), 5, ux, -0.04f, c);
    }
    flat_put(mobile_model_data(t + 22 * side), 11, ux, -0.04f, c);
    // The aura is added to the picture under it, so its strength lies in the colour: at 0 it adds
    // nothing.
    const f32 aura[4] = {a.aura, a.aura, a.aura, 128};
    flat_put(aura_model_data(t + 22 * side), 4, ux, -0.04f, aura, 2);
}

// ---- type 10: unit model ----

}  // namespace

// Resting position of each type's model for side 0. model_take negates x for side 1.
const f32 pset01_mobile_float0a[22][3] = {
    {-3.264f, 11.5f, -17.0f}, {-3.264f, 11.2f, -17.0f}, {-3.264f, 11.8f, -17.0f}, {-3.264f, 11.0f, -17.0f},
    {-3.264f, 11.4f, -17.0f}, {-3.264f, 11.4f, -17.0f}, {-3.264f, 10.8f, -17.0f}, {-3.264f, 11.6f, -17.0f},
    {-3.264f, 11.6f, -17.0f}, {-3.264f, 12.0f, -17.0f}, {-3.264f, 12.0f, -17.0f}, {-3.264f, 11.3f, -17.0f},
    {-3.264f, 10.6f, -17.0f}, {-4.071f, 11.404f, -18.369f}, {-3.264f, 12.4f, -17.0f}, {-3.264f, 12.4f, -17.0f},
    {-4.015f, 9.864f, -23.376f}, {-3.264f, 11.0f, -17.0f}, {-3.264f, 13.664f, -21.109f}, {-3.264f, 12.2f, -17.0f},
    {-3.264f, 11.9f, -17.0f}, {-3.264f, 11.0f, -17.0f},
};

namespace {

// One bit per model number. Negative numbers are refused first, since shifting by them is
// undefined.
bool model_loaded(s32 model) { return model >= 0 && (sw()->model_mask >> model & 1); }

void init10(ObjWork* w) {
    Pset01Area& a = area(w);
    a.shown_type = -1;
    a.stage = 0;
    for (u8& c : a.colour) c = 0;
    a.k = u8(lead_k());
    w->phase = PHASE_MAIN;
}

// Starts the flight of a newly shown type, which must be a valid row from 0 to 21. The model goes
// from a common starting point to its resting place in 40 frames while turning from 0x10000 to
// 0x17ac; side 1 gets the mirrored path and angles. Velocity and angle step are kept, because the
// exit runs the same path backwards.
void model_take(Pset01Area& a, s32 t) {
    const bool side1 = lead_side() == 1;
    a.shown_type = s8(t);
    a.pos[0] = 3;
    a.pos[1] = 15;
    a.pos[2] = -5;
    a.ang = 0x10000;
    for (s32 i = 0; i < 3; i++) a.target[i] = pset01_mobile_float0a[t][i];
    a.ang_target = 0x17ac;
    if (side1) {
        a.pos[0] = -a.pos[0];
        a.target[0] = -a.target[0];
        a.ang = 0x10000 - a.ang;
        a.ang_target = 0x10000 - a.ang_target;
    }
    a.model = pset01_model_para0a[t][0];
    a.eye[0] = pset01_model_para0a[t][1];
    a.eye[1] = pset01_model_para0a[t][2];
    a.colour_set = pset01_model_para0a[t][3];
    for (s32 i = 0; i < 3; i++) a.vel[i] = (a.target[i] - a.pos[i]) * 0.025f;
    // Integer division drops the remainder: for side 0, -59476 / 40 gives -1486. main10 makes up
    // for it by assigning the target on the last frame.
    a.ang_step = (a.ang_target - a.ang) / 40;
    a.move_timer = 40;
}

void main10(ObjWork* w) {
    Pset01Area& a = area(w);
    switch (w->step) {
        case 0:
            if (sw()->screen_phase == a.k + 2) {
                w->step = 1;
                a.move_timer = 0;
            }
            break;
        case 1: {
            const s32 t = shown_type(a.k);
            // Moving the cursor to another type restarts the flight at once, even in the middle of
            // one.
            if (t >= 0 && t != a.shown_type) model_take(a, t);
            // The timer stands still until the model is loaded, so a late load delays the flight
            // instead of cutting it short.
            if (a.shown_type < 0 || !model_loaded(a.model)) break;
            if (a.move_timer > 0) {
                a.move_timer--;
                if (a.move_timer > 0) {
                    for (s32 i = 0; i < 3; i++) a.pos[i] += a.vel[i];
                    a.ang += a.ang_step;
                } else {
                    // The last frame assigns the targets, removing rounding errors of the summed
                    // steps.
                    for (s32 i = 0; i < 3; i++) a.pos[i] = a.target[i];
                    a.ang = a.ang_target;
                }
                break;
            }
            const u8* keys = &pset01_col_tbl0a[a.colour_set & 7][0][0];
            switch (a.stage) {
                case 0:
                    if (decided_bit(2 * a.k)) {
                        a.stage = 1;
                        a.colour_counter = 0;
                    }
                    break;
                case 1:
                case 2:
                    a.colour_counter++;
                    for (s32 i = 0; i < 6; i++) {
                        // Blends from key stage - 1 to key stage over 16 frames: halfway from 0 to
                        // 128 the counter is 8 and the byte 64. Working in s32 lets the falling
                        // second blend go through the same formula.
                        const s32 from = keys[6 * (a.stage - 1) + i], to = keys[6 * a.stage + i];
                        a.colour[i] = u8(from + (to - from) * a.colour_counter / 16);
                    }
                    if (a.colour_counter >= 16) {
                        a.stage++;
                        a.colour_counter = 0;
                    }
                    break;
                case 3:
                    if (++a.colour_counter >= 16) a.stage = 4;
                    break;
                default:
                    // Reached after both blends and a hold of 16 frames, so a chosen unit shows
                    // its lit eyes before it may leave. Doubling the stored steps makes the exit
                    // twice as fast as the entry.
                    if (lead_k() != a.k) {
                        w->step = 2;
                        for (f32& v : a.vel) v *= 2;
                        a.ang_step *= 2;
                    }
                    break;
            }
            break;
        }
        default:
            // Subtracting the steps retraces the entry and goes on past its starting point until z
            // is above 0. From z -17 the doubled step is 0.6, which takes 29 frames. The panel
            // then resets itself for the other unit.
            for (s32 i = 0; i < 3; i++) a.pos[i] -= a.vel[i];
            a.ang -= a.ang_step;
            if (a.pos[2] > 0) {
                w->step = 0;
                a.shown_type = -1;
                a.stage = 0;
                for (u8& c : a.colour) c = 0;
                a.k = u8(lead_k());
            }
            break;
    }
}

// The glow transform of eye strip 2 by type: translation x, y, z, scale x, y
// (type 0's as given for every type with eye strips; none for 17 and 21).
const f32 pset01_mono_float0a[22][5] = {
    {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f}, {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f},
    {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f}, {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f},
    {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f}, {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f},
    {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f}, {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f},
    {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f}, {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f},
    {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f}, {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f},
    {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f}, {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f},
    {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f}, {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f},
    {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f}, {0, 0, 0, 1, 1},
    {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f}, {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f},
    {-0.187f, -1.67f, 0.704f, 0.752f, 1.136f}, {0, 0, 0, 1, 1},
};
const s32 pset01_mono_angle0a[22] = {};

// `eye_model_data`: strips of four vertices in console memory (64 bytes a
// vertex: position, winding sign 0 so never culled, colour, texture
// coordinates across the eye picture). Strips 0 to 15 are the eyes of the
// selection models, a visor across the front of the head; 16 and 17 the
// glows around them, a wider band.
constexpr s32 kEyeStrips = 18, kEyeVerts = 4, kEyeVertBytes = 64;
// Fixed place of the strips in console memory, 4 * 64 = 256 bytes apart. The 18 strips need 4608
// bytes, which EE_PLACE is given as their size.
constexpr u32 EE_SELECT_EYES = 0x00B50000;
EE_PLACE(0x00B50000, EE_WIN_END, EE_SELECT_EYES, kEyeStrips * kEyeVerts * kEyeVertBytes);

// Rebuilds strip n in its own slot on each call and returns the console address. n must be 0 to
// 17; a negative number has to be caught by the caller, as trans10 does.
u32 eye_model_data(s32 n) {
    const u32 at = EE_SELECT_EYES + u32(n) * kEyeVerts * kEyeVertBytes;
    f32* v = ee_as<f32>(at);
    // The selection models' heads: centre y -3.65 (the model hangs down -y
    // from its origin), half size 0.525 + 0.045 (n mod 5), fronts toward +z.
    // The glows are drawn translated by the glow transform (y -1.67): they
    // sit that much higher, so that they land on the head.
    const bool glow = n >= 16;
    const f32 head = glow ? 0.62f : 0.525f + 0.045f * f32(n % 5);
    const f32 hx = glow ? 1.0f : head * 0.9f, hy = glow ? 0.42f : 0.22f;
    const f32 y = glow ? -3.65f + 1.67f : -3.65f, z = head + 0.05f;
    for (s32 i = 0; i < kEyeVerts; i++) {
        f32* q = v + 16 * i;
        // Bit 0 picks bottom or top and bit 1 left or right, giving the zigzag order a four-vertex
        // strip needs.
        const f32 sx = (i & 2) ? 1.0f : -1.0f, sy = (i & 1) ? 1.0f : -1.0f;
        const f32 vals[16] = {sx * hx, y + sy * hy, z, 1, 0, 0, 1, 0, 128, 128, 128, 128,
                              (sx + 1) * 0.5f, (1 - sy) * 0.5f, 1, 0};
        for (s32 k = 0; k < 16; k++) q[k] = vals[k];
    }
    return at;
}

// Turns the model about its own vertical axis and then sets its position. Starting from the unit
// matrix keeps whatever was loaded before out of the result.
void unit_matrix(const Pset01Area& a, sceVu0FMATRIX m) {
    gUnitMatrix();
    gRotateAY(a.ang);
    gSetTranslate(a.pos);
    gGetMatrix(m);
}

void model_put(s32 model) {
    gObjPutUseViewMatrix(reinterpret_cast<const MdlPartRecord*>(&sw()->model[model]));
}

void eye_strip(s32 n, const sceVu0FMATRIX m, const u8* colour) {
    const u32 c = rgba(colour[0], colour[1], colour[2], 128);
    DrawParamRec& p = DrawParam;
    p.matrix = m;
    p.model = ee_ptr(eye_model_data(n));
    p.colours = &c;
    p.texture = texture(6);
    p.count = kEyeVerts;
    p.layer = 1;
    p.depth = 0;
    p.alpha_mode = 2;
    p.fog_point = nullptr;
    // Cleared along with the fog point, because earlier 2D drawing leaves its own vertex pointer
    // in the shared DrawParam.
    p.vertices = nullptr;
    DrawOtMdlStrip(&p);
}

void trans10(ObjWork* w) {
    Pset01Area& a = area(w);
    if (a.shown_type < 0 || !model_loaded(a.model)) return;
    const s32 t = a.shown_type;
    sceVu0FMATRIX m;
    unit_matrix(a, m);
    gLoadMatrix(m);
    model_put(a.model);
    const s32 rank = Sys2->pl_rank[lead()];
    // Model 18 is an extra part. Types 4 and 5 share a model, as do 9 and 10, and this part sets
    // them apart: 5 and 10 always carry it, 4 and 9 from rank 9 on. For 9 and 10 it is moved to
    // fit their model.
    if (model_loaded(18) && (t == 5 || t == 10 || ((t == 4 || t == 9) && rank >= 9))) {
        gLoadMatrix(m);
        if (t == 10 || t == 9) gTranslate(0.2f, 1.1674f, -0.148f);
        model_put(18);
    }
    // The eyes stay undrawn until the unit is chosen, and types with an eye strip of -1 never get
    // them.
    if (a.stage == 0 || a.eye[0] < 0) return;
    eye_strip(a.eye[0], m, &a.colour[0]);
    const f32* g = pset01_mono_float0a[t];
    const bool side1 = lead_side() == 1;
    // Starts again from the unit's matrix, since the extra part may have moved the current one.
    // Side 1 mirrors the glow's x offset and angle to match the mirrored model.
    gLoadMatrix(m);
    gTranslate(side1 ? -g[0] : g[0], g[1], g[2]);
    const s32 ang = pset01_mono_angle0a[t];
    gRotateAY(side1 ? 0x10000 - ang : ang);
    gScale(g[3], g[4], 1);
    sceVu0FMATRIX m2;
    gGetMatrix(m2);
    eye_strip(a.eye[1], m2, &a.colour[3]);
}

// ---- type 11: weapon list ----

void init11(ObjWork* w) {
    Pset01Area& a = area(w);
    a.pulse = 0xc000;
    a.open = a.fade = 0;
    a.k = u8(lead_k());
    w->phase = PHASE_MAIN;
}

void main11(ObjWork* w) {
    Pset01Area& a = area(w);
    const s32 k = lead_k();
    switch (w->step) {
        case 0:
            // Opens once the unit is chosen but its weapons are not. k is fixed here, so the list
            // keeps showing this unit while it closes.
            if (decided_bit(2 * k) && !decided_bit(2 * k + 1)) {
                w->step = 1;
                a.k = u8(k);
            }
            break;
        case 1:
            // The list fades in over 16 frames before the cursor opens over about ten more.
            step_to(&a.fade, 1.0f, 1.0f / 16);
            if (a.fade >= 1) w->step = 2;
            break;
        case 2:
            step_to(&a.open, 1.0f, 0.1f);
            if (a.open >= 1) w->step = 3;
            a.pulse = (a.pulse + 0x400) & 0xffff;
            break;
        case 3:
            a.pulse = (a.pulse + 0x400) & 0xffff;
            if (decided_bit(2 * a.k + 1)) {
                w->step = 4;
                // Restarts the pulse for the blink that confirms the choice. At 0x1000 a frame one
                // cycle takes 16 frames, so the 32 frames of step 4 end with the pulse back at 0,
                // where trans11 leaves the chosen row gold while the list closes.
                a.pulse = 0;
                a.timer = 32;
            }
            break;
        case 4:
            a.pulse = (a.pulse + 0x1000) & 0xffff;
            if (--a.timer <= 0) w->step = 5;
            break;
        default:
            step_to(&a.open, 0.0f, 0.1f);
            if (a.pulse > 0x8000) {
                a.pulse += 0x1000;
                if (a.pulse >= 0x10000) a.pulse = 0;
            }
            step_to(&a.fade, 0.0f, 1.0f / 16);
            // Ready for the next unit only when both values are back at 0, which step_to reaches
            // exactly.
            if (lead_k() != a.k && a.open == 0 && a.fade == 0) w->step = 0;
            break;
    }
}

void trans11(ObjWork* w) {
    Pset01Area& a = area(w);
    if (a.fade <= 0) return;
    const s32 t = shown_type(a.k);
    const s32 g = t >= 0 ? pset01_weap_group(t) : -1;
    if (g < 0) return;
    const Pset01WeapList& l = pset01_data_tbl0b[g];
    const s32 x = l.x[2 * lead_side() + a.k];
    const s32 off[4] = {x, 0, 0, 0};
    const s32 cursor = sw()->weapon_cursor[lead()][a.k];
    const bool decided = decided_bit(2 * a.k + 1);
    for (s32 i = 0; i < l.count; i++) {
        // Text row to read. In group 0 the third line depends on the unit, row 2 for unit 0 and
        // row 3 for unit 1, just as its picture does in trans09_models.
        const s32 s = l.first + i + (g == 0 && i == 2 ? a.k : 0);
        const bool gold = i == cursor && decided && a.pulse < 0x8000;
        const u32 c = gold ? rgba(128, 115, 0, s32(128 * a.fade)) : rgba(128, 128, 128, s32(128 * a.fade));
        const s16 y = s16(100 + 12 * i);
        // Text rows are 12 texels high and start at 24, below the two tab pictures of trans09 on
        // the same sheet. Row 8 therefore reads 120 to 132.
        sprite(texture(3), {0, y, 96, s16(y + 12), 0, s16(24 + 12 * s), 96, s16(36 + 12 * s)}, c, 7, off);
    }
    // Frame height by row count: 12 a row plus 8, as 12 * 4 + 8 = 56, with three rows as the
    // least. Lists of two rows use the 44 of three.
    static const s32 heights[6] = {44, 44, 44, 56, 68, 80};
    const s32 h = heights[l.count < 6 ? l.count : 5];
    const s32 al = s32(128 * a.fade);
    // Four thin tiles form the frame and a black one at half the alpha fills it. All share the
    // list's offset, so the frame follows the side and unit.
    tile(0, 83, 246, 1, rgba(128, 128, 128, al), 7, kPanelLayer, off);
    tile(0, 84 + h, 246, 1, rgba(128, 128, 128, al), 7, kPanelLayer, off);
    tile(0, 84, 2, h, rgba(128, 128, 128, al), 7, kPanelLayer, off);
    tile(244, 84, 2, h, rgba(128, 128, 128, al), 7, kPanelLayer, off);
    tile(2, 84, 242, h, rgba(0, 0, 0, al / 2), 7, kPanelLayer, off);
    // The cursor widens with open, and its brightness value swings between 128 and 256 at full
    // fade, as 3 plus a sine runs from 2 to 4.
    PsetCursorTransH({sw()->texture[3], 7, s16(x - 18), s16(100 + 12 * cursor), 32, 218, 12, 156, 88,
                      s16(256.0f * a.open), s16(a.fade * 64.0f * (3.0f + gSin(a.pulse)))});
}

using ElemFn = void (*)(ObjWork*);
// Indexed by element type, in the same order as the main and draw tables below. Type 4 uses the
// functions of type 0 in all three.
const ElemFn pset01_init_jmp[kPset01Types] = {init00, init01, init02, init03, init00, init05,
                                              init06, init07, init08, init09, init10, init11};
const ElemFn pset01_main_jmp[kPset01Types] = {main00, main01, main02, main03, main00, main05,
                                              main06, main07, main08, main09, main10, main11};
const ElemFn pset01_trans_jmp[kPset01Types] = {trans00, trans01, trans02, trans03, trans00, trans05,
                                               trans06, trans07, trans08, trans09, trans10, trans11};

void pset01_init(ObjWork* w) { pset01_init_jmp[w->type](w); }
void pset01_main(ObjWork* w) {
    pset01_main_jmp[w->type](w);
    // Asks for drawing on each frame the main step has run, including the one on which it sets the
    // panel to die; pset01_trans then refuses that last one by phase.
    w->trans_req = 1;
}
// A dying panel spends one more call here before its record goes to PshWork, so nothing touches
// the record after it is given up.
void pset01_die(ObjWork* w) { w->phase = PHASE_ERASE; }
void pset01_erase(ObjWork* w) { PshWork(w); }
// Ordered by phase value, which pset01_move uses as the index.
const ElemFn pset01_jmp_tbl[4] = {pset01_init, pset01_main, pset01_die, pset01_erase};

}  // namespace

void pset01_move(ObjWork* w) {
    // Guards the function tables against a type they have no entry for; such a record is left
    // untouched.
    if (w->type >= kPset01Types) return;
    pset01_jmp_tbl[w->phase & 3](w);
}

void pset01_trans(ObjWork* w) {
    if (w->type >= kPset01Types || w->phase != PHASE_MAIN) return;
    pset01_trans_jmp[w->type](w);
}

// Spawns the panels of a variant; an unknown variant spawns nothing. If one record cannot be had,
// the others still appear.
void Pset01Set(s32 variant) {
    if (variant < 0 || variant >= kPset01Variants) return;
    for (const s8* t = pset01_type_tbl[variant]; *t >= 0; t++) {
        ObjWork* w = panel_spawn(kSet, *t, 0, pset01_move, pset01_trans);
        if (!w) {
            KX_TRACE("Pset01Set no record for type %d", *t);
            // Without its caption a screen would wait for ever: count it open.
            if (*t == 5) SelectWork()->caption_count++;
            continue;
        }
        // Sets the state the init functions count on: several of them never write step and rely on
        // the 0 given here, and the cleared area supplies the fields they leave out.
        w->phase = PHASE_INIT;
        w->step = 0;
        *family_of<Pset01Area>(w) = Pset01Area{};
    }
}
