// The tutorial's windows: lesson text, text box, heading, pad picture,
// gauge marker, warning, blinking pictures and the zooming model. Each is a
// HUD element of its own family (sub-kind 2) on move list 4, opened by the
// script and closed by its close bits.
#include "battle/tutorial_window.h"

#include <cmath>
#include <cstring>

#include "battle/cock_model.h"
#include "battle/cock_work.h"
#include "battle/cockpit_tbl.h"
#include "battle/tutorial.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "frontend/window_frame.h"
#include "services/sound.h"
#include "world/work.h"

namespace {

constexpr s32 kCockList = 4;
constexpr u8 kSubKindTuto = 2;
// Any other code is a glyph index into the font texture. A space only advances the pen, and each
// text must finish with kTextEnd because the drawing loops stop nowhere else.
constexpr u16 kTextEnd = 0xffff, kTextNewLine = 0x3001, kTextSpace = 0x3000;
constexpr s32 kGlyphColumns = 21;
constexpr u32 kGrey = 0x80808080u, kWhiteSprite = 0x80808080u;

using TypeFn = void (*)(ObjWork*);

TutoWinWork* win(ObjWork* w) { return family_of<TutoWinWork>(w); }

// Extra lines of a three-line box move the text, heading and box up.
s32 line_lift(const ObjWork* w) { return 12 * (family_of<TutoWinWork>(w)->win_lines - 2); }

// ---- drawing helpers ------------------------------------------------------------------

void draw_start(s32 word, s32 depth, u8 alpha = 1) {
    // Sets up the shared DrawParam for the sprite and line calls that follow. They rely on the
    // texture, layer and depth left here, so each change of texture or depth needs a new call.
    DrawParamRec& p = DrawParam;
    cock_draw_texture(word);
    p.offset = nullptr;
    p.layer = Ot_Cockpit;
    p.alpha_mode = alpha;
    p.depth = u16(depth);
}

// A textured sprite of the current texture word from screen (x0, y0) to
// (x1, y1), texels (u0, v0) to (u1, v1).
void sprite(s32 x0, s32 y0, s32 x1, s32 y1, const s16* uv, u32 colour) {
    DrawParamRec& p = DrawParam;
    if (!p.texture) return;
    const s32 v[8] = {x0, y0, 0, 0, x1, y1, 0, 0};
    // Packs u into the low half and v into the high half. The u16 casts keep a negative value from
    // spreading its sign over the other half.
    const u32 uvs[2] = {u32(u16(uv[0])) | u32(u16(uv[1])) << 16, u32(u16(uv[2])) | u32(u16(uv[3])) << 16};
    // These pointers refer to locals of this helper, so they are good only for the draw call
    // below.
    p.vertices = v;
    p.uvs = uvs;
    p.colours = &colour;
    DrawSprite2D2(&p);
}

void line(s32 x0, s32 x1, s32 y, u32 colour) {
    DrawParamRec& p = DrawParam;
    const s32 v[8] = {x0, y, 0, 0, x1, y, 0, 0};
    const u32 c[2] = {colour, colour};
    p.vertices = v;
    p.colours = c;
    p.count = 1;
    DrawLineG2D(&p);
}

void model_put(s32 row, f32 sx, f32 sy, f32 x, f32 y, f32 z, const f32* colour) {
    f32 m[4][4];
    cock_matrix(m, sx, sy, 0, 0, x, y, z);
    CockMdlPut(&CockModelTbl[row], m, colour);
}

// Blinks of 8 frames, 8 of them, then steady: true while the window shows.
bool blink_step(ObjWork* w) {
    // With both timers at 8, the count runs 8 hidden, 7 to 4 shown, 3 to 1 hidden: four updates of
    // each per blink. After 64 updates blinks is 0 and the result stays true.
    s16& frames = w->timer[0];
    s16& blinks = w->timer[1];
    if (blinks <= 0) return true;
    const bool lit = (frames & 4) != 0;
    if (--frames <= 0) {
        frames = 8;
        blinks--;
    }
    return lit;
}

// ---- type 0: the lesson text ----------------------------------------------------------------

void type00_int(ObjWork* w) {
    // An unknown language falls back to table 0. A text number beyond the table leaves a null
    // pointer, for which type00u_trans draws nothing.
    const s32 lang = Sys->language >= 0 && Sys->language < kTutoLanguages ? Sys->language : 0;
    const s32 no = w->param[0];
    win(w)->text = no < kTutoTexts ? tuto_str_tbl_tbl[lang][no] : nullptr;
    w->phase = PHASE_MAIN;
    w->trans = type00u_trans;
}
void type00_mov(ObjWork* w) { w->trans_req = 2; }

// ---- type 1: the text box ----------------------------------------------------------------------

void type01_int(ObjWork* w) {
    TutoWinWork* t = win(w);
    w->pos[0] = 16.0f;
    // A three-line box starts 12 higher and is 12 taller: 170 + 41 and 158 + 53 both put the
    // bottom edge at 211.
    w->pos[1] = f32(170 - line_lift(w));
    t->frame_w1 = 80;
    t->frame_w2 = 448;
    t->frame_h = s16(41 + line_lift(w));
    w->scale[0] = w->scale[1] = t->slide = 0.0f;
    w->timer[0] = 5;
    w->step = 0;
    w->phase = PHASE_MAIN;
    w->trans = type01_trans;
}
void type01_mov(ObjWork* w) {
    TutoWinWork* t = win(w);
    // Three stages of five updates each run scale[0], scale[1] and slide in turn from 0 to 1 in
    // steps of 0.2. When the last is done the timer is left at 8, ready for type01_die.
    if (w->step < 3) {
        w->timer[0]--;
        const f32 v = 1.0f - f32(w->timer[0]) / 5.0f;
        f32* stage[3] = {&w->scale[0], &w->scale[1], &t->slide};
        *stage[w->step] = v;
        if (w->timer[0] <= 0) {
            w->step++;
            w->timer[0] = w->step < 3 ? 5 : 8;
        }
    }
    w->trans_req = 2;
}
void type01_die(ObjWork* w) {
    if (w->timer[0] > 0) w->timer[0]--;
    // Closing drives scale[1] from 1 up to 2: the timer's 8 gives 1.125 on the first update and
    // 2.0 on the eighth, which also moves on to the erase phase.
    w->scale[1] = 1.0f + f32(8 - w->timer[0]) / 8.0f;
    if (w->scale[1] >= 2.0f) {
        w->scale[1] = 2.0f;
        w->phase = PHASE_ERASE;
    }
    w->trans_req = 2;
}

// ---- type 2: the heading ----------------------------------------------------------------------

void type02_int(ObjWork* w) {
    // Script numbers 4 to 11 become rows 0 to 7; type02_trans draws nothing outside that range.
    win(w)->heading = s8(w->param[0] - 4);
    w->phase = PHASE_MAIN;
    w->trans = type02_trans;
}
void type02_mov(ObjWork* w) { w->trans_req = 2; }

// ---- type 3: the pad picture -------------------------------------------------------------------

f32 pad_offset(const ObjWork* w) { return 12.0f - 204.0f * f32(w->timer[0]) / 15.0f; }

void type03_int(ObjWork* w) {
    w->pos[0] = -204.0f;
    w->pos[1] = 106.0f;
    w->timer[0] = 15;
    w->step = 0;
    w->phase = PHASE_MAIN;
    w->trans = type03_trans;
}
void type03_mov(ObjWork* w) {
    // The timer runs 15 to 0 and pad_offset turns it into x: 14 gives -178.4 and 0 gives the
    // resting place, 12.
    if (w->step == 0) {
        if (w->timer[0] > 0) w->timer[0]--;
        if (w->timer[0] == 0) w->step = 1;
    }
    w->pos[0] = pad_offset(w);
    win(w)->pad_word = TutoWork.pad_word;
    w->trans_req = 2;
}
void type03_die(ObjWork* w) {
    // Counts the same timer back up, so a picture closed while still sliding in turns round from
    // where it is. It goes on past 15 to 20, where x is -260, and is then erased without being
    // drawn.
    if (w->timer[0] < 20) w->timer[0]++;
    w->pos[0] = pad_offset(w);
    win(w)->pad_word = TutoWork.pad_word;
    if (w->timer[0] >= 20) w->phase = PHASE_ERASE;
    else w->trans_req = 2;
}

// ---- type 4: the gauge marker ---------------------------------------------------------------------

void type04_int(ObjWork* w) {
    const s32 row = w->param[0] < 7 ? w->param[0] : 0;
    w->pos[0] = t04_pos_tbl[row][0];
    w->pos[1] = t04_pos_tbl[row][1];
    w->trans = type04_trans;
    // Rows 0 to 4 point at nothing on this screen: they close at once.
    w->phase = row < 5 ? PHASE_DIE : PHASE_MAIN;
}
void type04_mov(ObjWork* w) {
    // Row 5 follows side 1, whose marker moves left as the gauge fills, from 274 when empty to 18
    // when full. Row 6 follows side 0 and moves right, from 20 to 276. A full value of 0 counts as
    // an empty gauge, which avoids the division by zero.
    const s32 side = w->param[0] == 5 ? 1 : 0;
    const SideGauge& g = Sys->gauge[side];
    const f32 frac = g.gauge_full > 0 ? f32(g.gauge_shown) / f32(g.gauge_full) : 0.0f;
    w->pos[0] = side == 1 ? 274.0f - 256.0f * frac : 20.0f + 256.0f * frac;
    w->trans_req = 2;
}

// ---- type 5: the warning ----------------------------------------------------------------------------

void type05_int(ObjWork* w) {
    w->ang[0] = 0;
    w->timer[0] = w->timer[1] = 8;
    w->scale[0] = w->scale[1] = 1.0f;
    // Called once on opening, while the pulsing and blinking belong to type05_mov.
    CpSnd_keikoku(0);
    w->phase = PHASE_MAIN;
    w->trans = type05_trans;
}
void type05_mov(ObjWork* w) {
    w->ang[0] += 0x888;
    // The scale swings between 1.0 and 1.6. A step of 0x888 is 2184 of 65536, so one swing takes
    // about 30 updates.
    w->scale[0] = w->scale[1] = 1.3f + 0.3f * std::sin(f32(w->ang[0] & 0xffff) * (6.2831853f / 65536.0f));
    win(w)->lit = blink_step(w) ? 1 : 0;
    w->trans_req = 2;
}

// ---- type 6: the blinking pictures ------------------------------------------------------------------

void type06_int(ObjWork* w) {
    w->timer[0] = 16;
    w->phase = PHASE_MAIN;
    w->trans = type06_trans;
}
void type06_mov(ObjWork* w) {
    // Shown for counts 15 to 8 and hidden for 7 to 1 and 16, eight updates each. Unlike blink_step
    // it never settles.
    if (--w->timer[0] <= 0) w->timer[0] = 16;
    if (w->timer[0] & 8) w->trans_req = 2;
}

// ---- type 7: the zooming model ----------------------------------------------------------------------

void type07_int(ObjWork* w) {
    TutoWinWork* t = win(w);
    const s32 row = w->param[0] < 4 ? w->param[0] : 0;
    w->scale[0] = w->scale[1] = t07_scale_tbl;
    w->scale[2] = 1.0f;
    w->pos[0] = w->pos[1] = 0.0f;
    w->pos[2] = t07_pos_tbl[row][2];
    // Position and scale reach their targets in 15 equal steps. Row 0 goes from scale 4 to 1, so
    // each step is -0.2. The depth in pos[2] is set at once and does not move.
    t->step_xy[0] = t07_pos_tbl[row][0] / 15.0f;
    t->step_xy[1] = t07_pos_tbl[row][1] / 15.0f;
    t->step_scale = (t07_dst_scale_tbl[row] - t07_scale_tbl) / 15.0f;
    w->timer[0] = 15;
    w->step = 0;
    w->phase = PHASE_MAIN;
    w->trans = type07_trans;
}
void type07_mov(ObjWork* w) {
    TutoWinWork* t = win(w);
    bool seen = true;
    if (w->step == 0) {
        w->pos[0] += t->step_xy[0];
        w->pos[1] += t->step_xy[1];
        w->scale[0] += t->step_scale;
        w->scale[1] += t->step_scale;
        if (--w->timer[0] <= 0) {
            // The same timers now start blink_step, so the model blinks in place before it stays
            // steady.
            w->timer[0] = w->timer[1] = 8;
            w->step = 1;
        }
    } else {
        seen = blink_step(w);
    }
    if (seen) w->trans_req = 2;
}

// ---- common phases ------------------------------------------------------------------------------------

void win_die(ObjWork* w) { w->phase = PHASE_ERASE; }
void win_ers(ObjWork* w) { PshWork(w); }

// Rows follow the window types of the script and columns the phase values: start, main, die,
// erase. cock06 indexes it directly, so the order of both has to hold.
const TypeFn type_phase_tbl[8][4] = {
    {type00_int, type00_mov, win_die, win_ers}, {type01_int, type01_mov, type01_die, win_ers},
    {type02_int, type02_mov, win_die, win_ers}, {type03_int, type03_mov, type03_die, win_ers},
    {type04_int, type04_mov, win_die, win_ers}, {type05_int, type05_mov, win_die, win_ers},
    {type06_int, type06_mov, win_die, win_ers}, {type07_int, type07_mov, win_die, win_ers},
};

}  // namespace

// ---- tables ------------------------------------------------------------------------------------------------

const f32 t04_pos_tbl[7][2] = {{320, 112}, {320, 112}, {320, 112}, {320, 112}, {320, 112}, {274, 23}, {20, 18}};
const f32 t07_pos_tbl[4][3] = {
    {0.0419f, 0.0265f, -0.1f}, {-0.0433f, 0.0314f, -0.1f}, {-0.0039f, 0.0314f, -0.1f}, {0.0f, -0.0331f, -0.1f}};
const f32 t07_scale_tbl = 4.0f;
const f32 t07_dst_scale_tbl[4] = {1.0f, 0.8f, 0.8f, 0.8f};
// In the order of the first eight rows of t03_pos_tbl and t03_uv_tbl. Bit 0x20, which
// tuto_replay_i_cnv can also produce, has no picture here.
const u16 shot_mask_tbl[8] = {0x2000, 0x1000, 0x800, 0x400, 0x200, 0x100, 0x80, 0x40};

// ---- opening and moving -------------------------------------------------------------------------------

ObjWork* TutoWorkSet(s32 type, s32 param, s32 lines, s32 close_bits) {
    // The work comes from the pool and goes back through win_ers. The family part is zeroed before
    // the close bits and line count are stored, so each type's start function can count on zeros
    // in the rest, apart from vec.
    ObjWork* w = PulWork(0, kCockList, 0);
    if (!w) return nullptr;   // the pool is empty: the window is missing
    w->alive++;
    w->kind = OBJ_COCKPIT;
    w->number = kSubKindTuto;
    w->type = u8(type & 7);
    w->param[0] = u8(param);
    w->trans_layer = 0;
    w->move = cock06;
    TutoWinWork* t = win(w);
    std::memset(t, 0, sizeof *t);
    t->vec[0] = t->vec[1] = t->vec[2] = 1.0f;
    t->close_bits = s8(close_bits);
    // The script passes 0 for every type but text, box and heading. line_lift would turn that into
    // -24, so the other types must not use it.
    t->win_lines = s8(lines);
    return w;
}

void cock06(ObjWork* w) {
    // Only a window in its main phase can be closed. This lets the script write KILL(1), TEXT(1,
    // 21) in one update: the old text closes, while the new one is still in its first phase and
    // survives, because the mask is cleared before the next update. A window already closing is
    // not restarted either.
    if (w->phase == PHASE_MAIN && TutoKillCk(win(w)->close_bits)) {
        w->phase = PHASE_DIE;
        // The timers are left alone because the closing functions of the box and the pad picture
        // carry on from them.
        w->step = w->step2 = w->step3 = 0;
    }
    if (w->phase < 4) type_phase_tbl[w->type & 7][w->phase](w);
}

// ---- drawing -------------------------------------------------------------------------------------------

void type00u_trans(ObjWork* w) {
    const u16* text = win(w)->text;
    if (!text) return;
    // The longest line, in codes (spaces included).
    s32 longest = 0, n = 0;
    for (const u16* c = text;; c++) {
        // The end code is handled like a line break before leaving the loop, so the last line is
        // measured too.
        if (*c == kTextNewLine || *c == kTextEnd) {
            if (n > longest) longest = n;
            n = 0;
            if (*c == kTextEnd) break;
        } else {
            n++;
        }
    }
    // Centres the block on a 640-wide screen by its longest line: 30 codes give x0 = 170. Shorter
    // lines start at the same x0 and are not centred themselves.
    const s32 x0 = (640 - 10 * longest) / 2;
    s32 x = x0, y = 186 - line_lift(w);
    draw_start(kTutoGlyphWord, 14);
    for (const u16* c = text; *c != kTextEnd; c++) {
        if (*c == kTextNewLine) {
            x = x0;
            y += 12;
            continue;
        }
        if (*c != kTextSpace) {
            // The font texture has 21 cells a row, each 12 by 24 texels: code 50 is column 8 of
            // row 2, so u = 96 and v = 48. Cells are drawn 12 high, half their texel height, and
            // the pen advances 10, so neighbours overlap by 2.
            const s16 u = s16(*c % kGlyphColumns * 12), v = s16(*c / kGlyphColumns * 24);
            const s16 uv[4] = {u, v, s16(u + 12), s16(v + 24)};
            sprite(x, y, x + 12, y + 12, uv, kGrey);
        }
        x += 10;
    }
}

void type01_trans(ObjWork* w) {
    const TutoWinWork* t = win(w);
    const s16 rect[5] = {s16(w->pos[0]), s16(w->pos[1]), t->frame_w1, t->frame_w2, t->frame_h};
    const f32 params[3] = {w->scale[0], w->scale[1], t->slide};
    GMsgFlameTrans(rect, params, Sys->space_stage ? 0x60000000u : 0x40000000u, 3, 12);
}

void type02_trans(ObjWork* w) {
    const s32 h = win(w)->heading;
    if (h < 0 || h >= 8) return;
    const s32 y = 169 - line_lift(w);
    draw_start(kTutoArtWord, 14);
    sprite(192, y, 448, y + 16, t02_uv_tbl[h], kWhiteSprite);
    draw_start(kTutoArtWord, 14);
    // At 185 the line runs along the bottom edge of the 16-high heading, which starts at 169; both
    // rise together for a three-line box.
    line(224, 416, 185 - line_lift(w), 0x40ffffffu);
}

void type03_trans(ObjWork* w) {
    // 12 is the resting x, so dx is 0 once the picture has slid in and the table holds its final
    // screen coordinates.
    const s32 dx = s32(w->pos[0]) - 12;
    const u16 word = win(w)->pad_word;
    draw_start(kTutoArtWord, 13);
    // Row 8 is the pad itself; rows 0 to 7 are laid over it for the buttons set in the word.
    const s16* b = t03_pos_tbl[8];
    sprite(b[0] + dx, b[1], b[2] + dx, b[3], t03_uv_tbl[8], kWhiteSprite);
    draw_start(kTutoArtWord, 14);
    for (s32 i = 0; i < 8; i++) {
        if (!(word & shot_mask_tbl[i])) continue;
        const s16* r = t03_pos_tbl[i];
        sprite(r[0] + dx, r[1], r[2] + dx, r[3], t03_uv_tbl[i], kWhiteSprite);
    }
}

void type04_trans(ObjWork* w) {
    draw_start(kTutoArtWord, 13);
    const s32 x = s32(w->pos[0]), y = s32(w->pos[1]);
    sprite(x, y, x + 64, y + 30, t04_uv_tbl, kWhiteSprite);
}

void type05_trans(ObjWork* w) {
    model_put(model_c06, w->scale[0], w->scale[1], 0.0f, 0.0495f, -0.2f, type09_front_rgba);
    // The model is drawn on every frame; only the picture and its frame blink.
    if (!win(w)->lit) return;
    draw_start(kTutoArtWord, 14);
    sprite(t05_pos_tbl[0], t05_pos_tbl[1], t05_pos_tbl[2], t05_pos_tbl[3], t05_uv_tbl, 0x80307280u);
    cock06_waku_draw(&DrawParam, 0);
}

void type06_trans(ObjWork*) {
    for (s32 i = 0; i < 2; i++) {
        draw_start(t06_vram_w_no[i], 14);
        const s16* r = t06_pos_tbl[i];
        sprite(r[0], r[1], r[2], r[3], t06_uv_tbl[i], 0x80191980u);
    }
    // Comes after the pictures because it clears the texture in the shared DrawParam, and sprite
    // draws nothing without one.
    cock06_waku_draw(&DrawParam, 1);
}

void type07_trans(ObjWork* w) {
    static const f32 colour[4] = {128.0f, 128.0f, 128.0f, 128.0f};
    model_put(model_tuto, w->scale[0], w->scale[1], w->pos[0], w->pos[1], w->pos[2], colour);
}

void cock06_waku_draw(DrawParamRec* p, s32 kind) {
    // Kind 0 frames the warning and kind 1 the blinking pictures. Other values are turned away,
    // since kind indexes every table below.
    if (kind < 0 || kind > 1) return;
    p->texture = nullptr;
    p->offset = nullptr;
    p->layer = Ot_Cockpit;
    p->alpha_mode = 1;
    p->depth = 13;
    const s32* o = waku_pos_ofs[kind];
    for (s32 e = 0; e < 4; e++) {
        const s16* r = waku_wh_tbl[kind][e];
        cock_tile(p, o[0] + r[0], o[1] + r[1], r[2], r[3], &waku_col_tbl[kind]);
    }
    s32 v[8][4];
    for (s32 i = 0; i < 8; i++) {
        v[i][0] = waku_g_pos_tbl[kind][i][0] + waku_g_pos_ofs_tbl[kind][0];
        v[i][1] = waku_g_pos_tbl[kind][i][1] + waku_g_pos_ofs_tbl[kind][1];
        v[i][2] = v[i][3] = 0;
    }
    p->depth = 12;
    p->vertices = v;
    // Here the count is the number of vertices in the strip, whereas line passes 1 for a single
    // segment.
    p->count = 8;
    p->colours = waku_g_col_tbl;
    DrawStripG2D(p);
}
