// Result overlay set 07: the campaign result. One page of the campaign's
// totals counted up row by row, closed with Start; a second page with the
// campaign's final total, closed with the decide button; the closing caption
// that hands back to the campaign flow (result_done). The game-over screens
// use the background, the closing caption and the demo-show picture.
#include "frontend/result.h"

#include "battle/one_work.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/vram.h"
#include "frontend/result07_layout.h"
#include "frontend/result_work.h"
#include "frontend/window_frame.h"
#include "services/pad.h"
#include "services/sound.h"
#include "world/work.h"

// Shows the campaign result as a chain of workers, each spawning the next when its part is done.
// The header fades in and spawns captions and separators, the captions start the counter, and the
// finished counter spawns the mark that waits for Start. Start sets a first close flag in OneWork,
// on which captions, separators and counter slide away and the total page follows. Closing that
// page sets a second flag, which ends the header, and spawns the closing caption that raises
// Sys->skip_ok. Background and demo picture stand outside this chain.
s16 cock07_rnd_data[3];

namespace {

using namespace result_draw;
using namespace result07_layout;

constexpr u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }
constexpr u16 kDecide = SW_CROSS, kStart = SW_START;
constexpr s32 kRows = 20;
// Texture rectangle of the digit 0 in three fonts. Each font holds ten consecutive rectangles, so
// a digit is added directly to its base.
constexpr s32 kDigitA = 75, kDigitB = 85, kDigitC = 95;

constexpr auto kUv = result_layout::uv_table<kUv7Count>(uv7_of);
constexpr auto kPos = result_layout::pos_table<kPos7Count>(pos7_of);
const s16 (&cock7_uv_tbl)[kUv7Count][4] = kUv.v;
const s32 (&cock7_pos_tbl)[kPos7Count][4][4] = kPos.v;

const u32 cock7_color[4] = {rgba(128, 128, 128, 128), rgba(128, 128, 40, 128), rgba(128, 50, 60, 128),
                            rgba(255, 255, 255, 48)};

// Two stacked bands, 0 to 128 and 128 to 224. The corners at 128 appear twice with equal colours,
// so the shading runs on without a visible edge.
const s32 type00_pos[8][4] = {{0, 0, 0, 0},     {640, 0, 0, 0},   {0, 128, 0, 0}, {640, 128, 0, 0},
                              {0, 128, 0, 0},   {640, 128, 0, 0}, {0, 224, 0, 0}, {640, 224, 0, 0}};
const u32 type00_col[8] = {rgba(72, 72, 72, 83),    rgba(72, 72, 72, 83),    rgba(118, 118, 112, 83),
                           rgba(118, 118, 112, 83), rgba(118, 118, 112, 83), rgba(118, 118, 112, 83),
                           rgba(147, 146, 110, 83), rgba(147, 146, 110, 83)};
// By language and faction, the first of three consecutive screen rectangles for the header.
const s16 type01_data[5][2] = {{1, 4}, {62, 65}, {72, 75}, {82, 85}, {92, 95}};

// Captions per language: the count, then texture and screen rectangles.
struct CaptionTable {
    s16 uv[5][21];
    s16 pos[5][21];
};
// Every language starts from rectangles 7 to 26, and languages 1 to 4 then replace four of them.
// The count in element 0 is 19 for languages 1 to 3, which leaves off the last caption; language 4
// keeps it with a rectangle of its own.
constexpr CaptionTable make_captions() {
    CaptionTable t{};
    for (int l = 0; l < 5; l++) {
        t.uv[l][0] = t.pos[l][0] = s16(l == 0 || l == 4 ? 20 : 19);
        for (int i = 1; i <= 20; i++) t.uv[l][i] = t.pos[l][i] = s16(6 + i);
        if (l == 0) continue;
        constexpr int entries[4] = {8, 9, 16, 17};
        for (int k = 0; k < 4; k++) {
            // Four texture rectangles per language but a stride of ten on screen, because
            // type01_data uses the other six. Language 2 with k = 1 puts texture 110 and screen
            // rectangle 79 into element 9.
            t.uv[l][entries[k]] = s16(105 + 4 * (l - 1) + k);
            t.pos[l][entries[k]] = s16(68 + 10 * (l - 1) + k);
        }
        if (l == 4) t.uv[l][20] = 121, t.pos[l][20] = 102;
    }
    return t;
}
constexpr CaptionTable kCaptions = make_captions();
const s16 (&type02_uv_data)[5][21] = kCaptions.uv;
const s16 (&type02_pos_data)[5][21] = kCaptions.pos;

const s16 suu2_ofset_tbl[8] = {62, 76, 90, 104, 118, 132, 166, 180};
const u8 rank_option_tbl[15][2][2] = {
    {{0, 0}, {0, 0}}, {{1, 0}, {1, 0}}, {{2, 0}, {2, 0}}, {{0, 0}, {0, 0}}, {{1, 0}, {1, 0}},
    {{2, 0}, {2, 0}}, {{0, 1}, {0, 0}}, {{0, 2}, {1, 0}}, {{0, 3}, {2, 0}}, {{0, 1}, {0, 0}},
    {{0, 2}, {1, 0}}, {{0, 3}, {2, 0}}, {{0, 1}, {0, 0}}, {{0, 2}, {1, 0}}, {{0, 3}, {2, 0}},
};
const s16 rank_pos_tbl[2][3][2] = {{{0, 0}, {234, 0}, {234, 243}}, {{0, 0}, {235, 0}, {235, 242}}};
const s16 rank_pos1_tbl[4][3] = {{0, 0, 0}, {258, 0, 0}, {243, 273, 0}, {238, 258, 277}};

Cock07Work* c7(ObjWork* w) { return cock07_work(w); }
s16& timer_of(ObjWork* w) { return w->timer[0]; }
s16& cycle_of(ObjWork* w) { return w->timer[1]; }
s32 lang() { return Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0; }
s32 faction() { return OneWork.faction ? 1 : 0; }
s32 clampi(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }
// Reads the pad of the local player; the mask keeps the index within two pads.
u16 pressed() { return Tsw[Sys2->local_slot & 1].press; }
// Kept in OneWork because several workers watch it. It must be 0 when the page opens, or captions
// and separators would leave as soon as they arrive.
s8& close1() { return OneWork.res_state_a; }
// Set when the total page has faded out and read by the header, which ends on it. It too must
// start at 0, or the header would end on its first update without spawning anything.
s8& close2() { return OneWork.res_state_b; }

// The texture of a slot: a result texture, or the basic texture.
VramW* slot_texture(s32 slot) {
    // The basic texture lives in a fixed VRAM entry instead of among the result textures, and
    // counts as absent while that entry is not in use.
    if (slot != kSlotBasic) return result_texture(slot);
    VramW* t = &Ps2_w->vram_w[1];
    return t->in_use ? t : nullptr;
}

// Swaps the texture alone, so offset, colours and depth set earlier carry over to the next
// sprites.
void use_slot(s32 slot) { DrawParam.texture = slot_texture(slot); }

void Sprite_disp(DrawParamRec* p, s32 uv, s32 pos) {
    if (!p->texture || uv < 0 || uv >= kUv7Count || pos < 0 || pos >= kPos7Count) return;
    p->uvs = reinterpret_cast<const u32*>(cock7_uv_tbl[uv]);
    p->vertices = cock7_pos_tbl[pos];
    DrawSprite2D2(p);
}

void cock07_move(ObjWork* w);

// Returns null when PulWork has no worker to give; otherwise the new worker is tagged as overlay 7
// and runs through cock07_move.
ObjWork* cock07_spawn(s32 type) {
    ObjWork* w = PulWork(0, kResultList, 0);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_OVERLAY;
    w->number = 7;
    w->type = u8(type);
    w->trans_layer = 0;
    w->move = cock07_move;
    return w;
}

// ---- type 0: background ----------------------------------------------------------------------

void type00_main(ObjWork* w) { draw_req(w); }

void type00_trans(ObjWork*) {
    begin(kSlotBack, 7);
    DrawParam.colours = &cock7_color[0];
    Sprite_disp(&DrawParam, 0, 0);
    begin(-1, 8);
    strip(type00_pos, 8, type00_col);
}

// ---- type 1: header and window frame ---------------------------------------------------------

void type01_main(ObjWork* w) {
    // The header outlives the first page and goes only when the total page has closed.
    if (close2()) {
        w->phase = PHASE_DIE;
        return;
    }
    Cock07Work* r = c7(w);
    if (w->step == 0) {
        w->step = 1;
        timer_of(w) = 20;
        r->fade = 0.0f;
    } else if (w->step == 1) {
        r->fade = r->fade <= 1.0f ? r->fade + 0.05f : 1.0f;
        timer_of(w)--;
        if (timer_of(w) <= 0 || skip()) {
            w->step = 2;
            r->fade = 1.0f;
            // Spawned once, on the update that ends the fade, whether by the timer or by a skip.
            cock07_spawn(2);
            cock07_spawn(4);
        }
    }
    draw_req(w);
}

void type01_trans(ObjWork* w) {
    const f32 f = c7(w)->fade;
    // The fade scales all four channels, so the header brightens from black as it becomes opaque;
    // the later pages fade alpha only.
    const u32 c = fade_channel(128, f);
    const s32 b = faction() ? 4 : 1;
    const s32 p = type01_data[lang()][faction()];
    begin(kSlotText, 14);
    set_colour(rgba(c, c, c, c));
    Sprite_disp(&DrawParam, b, p);
    Sprite_disp(&DrawParam, b + 1, p + 1);
    // The third header piece is in the icon texture, while colour and offset stay as they were.
    use_slot(kSlotIcons);
    Sprite_disp(&DrawParam, b + 2, p + 2);
    begin(-1, 13);
    GFlameTrans(3, f);
}

// ---- types 2 and 4: captions and row separators ----------------------------------------------

void slide_main07(ObjWork* w) {
    // Captions and separators share this function and so move in step. They enter from 480 at 24
    // per update, which takes 20 updates unless skipped.
    if (w->step == 0) {
        w->step = 1;
        w->pos[1] = 480.0f;
    } else if (w->step == 1) {
        w->pos[1] -= 24.0f;
        if (w->pos[1] <= 0.0f || skip()) {
            w->step = 2;
            w->pos[1] = 0.0f;
            // Only the captions spawn the counter; without the type test the separators would
            // start a second one.
            if (w->type == 2) cock07_spawn(3);
        }
    } else if (w->step == 2) {
        // Start on the close mark sets this flag. The 20 updates that follow carry the page up by
        // 480.
        if (close1()) {
            w->step = 3;
            timer_of(w) = 20;
        }
    } else if (w->step == 3) {
        w->pos[1] -= 24.0f;
        if (--timer_of(w) <= 0) {
            w->phase = PHASE_DIE;
            // The total page begins when the captions have left, and again just one of the two
            // sliding workers may spawn it.
            if (w->type == 2) cock07_spawn(6);
            return;
        }
    }
    draw_req(w);
}

void type02_trans(ObjWork* w) {
    begin(kSlotText, 14);
    set_offset(0, s32(w->pos[1]));
    DrawParam.colours = &cock7_color[0];
    const s32 l = lang();
    for (s32 i = 0; i < type02_uv_data[l][0]; i++) Sprite_disp(&DrawParam, type02_uv_data[l][1 + i], type02_pos_data[l][1 + i]);
}

void type04_trans(ObjWork* w) {
    begin(-1, 14);
    set_offset(0, s32(w->pos[1]));
    DrawParam.colours = &cock7_color[3];
    cock_waku_disp(&DrawParam, 85);
}

// ---- type 3: the counter ---------------------------------------------------------------------

// Percentage with hundredths (hundredths 0 at 100 or more); 0 when den is 0.
s32 rate(u64 num, u64 den, s16* hundredths) {
    *hundredths = 0;
    // Avoids the division by zero when nothing has been counted yet.
    if (den == 0) return 0;
    const s32 r = s32(num * 100 / den);
    // Rounds down, like the whole part: 2 of 3 gives 66 and 20000 / 3 % 100 = 66, shown as 66.66.
    if (r < 100) *hundredths = s16(num * 10000 / den % 100);
    return r;
}

// Each row holds target, shown value and step. With per_second the step is a sixtieth of the
// target, so large values take about 60 updates: 999 gets step 16 and passes its target after 63.
// The step is at least 1, as a step of 0 would never finish.
void row_set(Cock07Work* r, s32 row, s64 target, bool per_second, bool at_once = false) {
    const s32 t = s32(target);
    r->rows[row][0] = t;
    r->rows[row][1] = at_once ? t : 0;
    r->rows[row][2] = per_second ? (t / 60 > 1 ? t / 60 : 1) : 1;
}

void result_set(ObjWork* w) {
    Cock07Work* r = c7(w);
    const struct OneWork& o = OneWork;
    row_set(r, 0, o.points < 0 ? 0 : o.points, true);
    row_set(r, 1, rate(o.wins, o.battles, &r->hundredths[0]), false);
    row_set(r, 2, rate(o.hits, o.attacks, &r->hundredths[1]), false);
    s32 evade = 0;
    r->hundredths[2] = 0;
    // The test keeps the unsigned subtraction from wrapping; if it fails, the rate stays 0. With
    // 100 aimed, 40 taken and 20 guarded the result is 60 / 120, so 50.
    if (o.aimed_at >= o.hits_taken) evade = rate(u64(o.aimed_at) - o.hits_taken, u64(o.aimed_at) + o.guarded, &r->hundredths[2]);
    row_set(r, 3, evade, false);
    // Counted in minutes and capped at 59999, which time_disp shows as 999 hours 59.
    row_set(r, 4, o.play_minutes > 999u * 60 + 59 ? 999 * 60 + 59 : s32(o.play_minutes), true);
    // Placed at once, since counting up would run through the pictures of all lower ranks.
    row_set(r, 5, clampi(s32(o.final_rank > 14 ? 14 : o.final_rank), 0, 14), false, true);
    for (s32 k = 0; k < 6; k++) row_set(r, 6 + k, o.grade_count[k] > 99 ? 99 : o.grade_count[k], false);
    for (s32 k = 0; k < 6; k++) row_set(r, 12 + k, o.shot_down[k] > 999 ? 999 : o.shot_down[k], true);
    row_set(r, 18, o.kills > 999 ? 999 : o.kills, true);
    row_set(r, 19, o.team_kills > 999 ? 999 : o.team_kills, true);
    KX_TRACE("Cock07 rows %d %d.%02d %d.%02d %d.%02d %d %d", r->rows[0][0], r->rows[1][0], r->hundredths[0],
             r->rows[2][0], r->hundredths[1], r->rows[3][0], r->hundredths[2], r->rows[4][0], r->rows[5][0]);
}

void type03_main(ObjWork* w) {
    for (s16& d : cock07_rnd_data) d = s16(Rnd() & 0x7f);
    Cock07Work* r = c7(w);
    switch (w->step) {
    case 0:
        w->step = 1;
        result_set(w);
        timer_of(w) = 0;
        r->row = 0;
        break;
    case 1:
        // The decide button completes the count: every row jumps to its target and row 20 marks
        // all hundredths as final.
        if (pressed() & kDecide) {
            w->step = 2;
            r->row = kRows;
            for (auto& row : r->rows) row[1] = row[0];
            KX_TRACE("Cock07 count completed by decide");
            break;
        }
        // The step may carry the shown value past the target. The next update then sets it back to
        // the exact target and moves to the next row.
        if (r->rows[r->row][1] < r->rows[r->row][0]) {
            r->rows[r->row][1] += r->rows[r->row][2];
        } else {
            // Restarting the timer makes the sound play at the end of each row as well as on every
            // sixth update within it.
            timer_of(w) = 0;
            r->rows[r->row][1] = r->rows[r->row][0];
            if (++r->row >= kRows) w->step = 2;
        }
        if (timer_of(w) == 0) CpSnd_comn_se_const(nullptr, 59);
        timer_of(w) = s16((timer_of(w) + 1) % 6);
        break;
    // Takes one update and moves on, so the close mark is spawned once, after either way of
    // finishing the count.
    case 2:
        w->step = 3;
        cock07_spawn(5);
        break;
    case 3:
        if (close1()) {
            w->step = 4;
            timer_of(w) = 20;
        }
        break;
    default:
        // Same speed and duration as slide_main07, so the numbers leave together with their
        // captions.
        w->pos[1] -= 24.0f;
        if (--timer_of(w) <= 0) {
            w->phase = PHASE_DIE;
            return;
        }
        break;
    }
    draw_req(w);
}

// The counter's draws: layer 3, depth 14, offset (x, pos_y + y).
s32 page_y = 0;
void at(s32 x, s32 y) { set_offset(x, page_y + y); }
void row_begin(s32 slot) {
    begin(slot, 14);
    DrawParam.colours = &cock7_color[0];
}

// n digits of a font (first rectangle of the digit 0), the places moving
// right by `step` from screen rectangle `pos`; leading zeros not drawn.
void digits_at(s32 value, s32 n, s32 font, s32 pos, s32 step, s32 y) {
    s32 div = 1;
    for (s32 i = 1; i < n; i++) div *= 10;
    bool drawn = false;
    for (s32 i = 0; i < n; i++, div /= 10) {
        const s32 d = value / div % 10;
        if (d == 0 && !drawn && i < n - 1) continue;
        drawn = true;
        at(step * i, y);
        Sprite_disp(&DrawParam, font + d, pos);
    }
}

void score_disp(ObjWork* w) {
    row_begin(kSlotText);
    digits_at(clampi(c7(w)->rows[0][1], 0, 9999), 4, kDigitA, 35, 20, 0);
}

void suu3_disp(ObjWork* w, s32 row) {
    Cock07Work* r = c7(w);
    // Rows 1 to 3 use the same rectangles, 16 lines apart.
    const s32 y = 16 * (row - 1);
    row_begin(kSlotText);
    at(0, y);
    Sprite_disp(&DrawParam, 29, 29);
    Sprite_disp(&DrawParam, 30, 30);
    const s32 v = clampi(r->rows[row][1], 0, 999);
    const s32 places[3] = {v / 100 % 10, v / 10 % 10, v % 10};
    for (s32 i = 0; i < 3; i++) {
        // Leading zeros are skipped: 7 draws the last place only, while 105 keeps its inner zero
        // because the hundreds place is not 0.
        if (i == 0 && places[0] == 0) continue;
        if (i == 1 && places[0] == 0 && places[1] == 0) continue;
        Sprite_disp(&DrawParam, kDigitA + places[i], 57 + i);
    }
    // The hundredths stop rolling one row later than the whole part; those of row 1 settle when
    // r->row reaches 3.
    const bool final = r->row >= row + 2;
    for (s32 i = 0; i < 2; i++) {
        s32 d;
        if (final) {
            d = i == 0 ? r->hundredths[row - 1] / 10 % 10 : r->hundredths[row - 1] % 10;
        } else {
            const s32 f = r->flicker % 100;
            d = i == 0 ? f / 10 : f % 10;
            // One flicker value serves all three rate rows and moves on after each digit, so the
            // rolling digits differ from row to row. The remainder keeps it within 0 to 99.
            r->flicker = s16((r->flicker + cock07_rnd_data[0]) % 100);
        }
        Sprite_disp(&DrawParam, kDigitB + d, 60 + i);
    }
}

void time_disp(ObjWork* w) {
    const s32 shown = c7(w)->rows[4][1] < 0 ? 0 : c7(w)->rows[4][1];
    // 754 minutes become 12 hours and 34 minutes. Minutes get both digits, so 5 shows as 05.
    s32 h = shown / 60, m = shown % 60;
    if (h > 999) h = 999, m = 59;
    row_begin(kSlotText);
    at(0, 0);
    Sprite_disp(&DrawParam, kDigitB + m / 10, 39);
    Sprite_disp(&DrawParam, kDigitB + m % 10, 40);
    Sprite_disp(&DrawParam, 66, 41);
    // Below one hour a separate sprite stands in place of the hour digits.
    if (h == 0) {
        Sprite_disp(&DrawParam, 67, 45);
        return;
    }
    const s32 places[3] = {h / 100, h / 10 % 10, h % 10};
    for (s32 i = 0; i < 3; i++) {
        if (i == 0 && places[0] == 0) continue;
        if (i == 1 && places[0] == 0 && places[1] == 0) continue;
        Sprite_disp(&DrawParam, kDigitA + places[i], 42 + i);
    }
}

void rank_disp(ObjWork* w) {
    const s32 k = clampi(c7(w)->rows[5][1], 0, 14), f = faction();
    // Gives the number of pips and of bars for this rank and faction; each number then selects the
    // row of x offsets that spaces them.
    const u8* ab = rank_option_tbl[k][f];
    row_begin(kSlotIcons);
    for (s32 i = 0; i < ab[0]; i++) {
        at(rank_pos_tbl[f][ab[0]][i], 0);
        Sprite_disp(&DrawParam, 48 + f, 54 + f);
    }
    for (s32 i = 0; i < ab[1]; i++) {
        at(rank_pos1_tbl[ab[1]][i], 0);
        Sprite_disp(&DrawParam, 50, 56);
    }
    at(0, 0);
    // Three neighbouring ranks share one of five pictures per faction: rank 8 of faction 1 gives
    // 38 + 2 + 5 = 45.
    Sprite_disp(&DrawParam, 38 + k / 3 + 5 * f, 37);
    use_slot(kSlotText);
    Sprite_disp(&DrawParam, 51 + k, 38);
}

void vantrel_disp(ObjWork* w, s32 k) {
    const s32 n = clampi(c7(w)->rows[6 + k][1], 0, 99);
    // Six grades in a grid of three columns and two rows; k = 4 lands at x 80, y 16.
    const s32 x = 80 * (k % 3), y = 16 * (k / 3);
    row_begin(kSlotIcons);
    DrawParam.alpha_mode = 2;
    at(x, y);
    Sprite_disp(&DrawParam, 31 + k, 31);
    // Blend mode 2 is meant for the grade icon alone and is put back before the digits are drawn.
    DrawParam.alpha_mode = 1;
    use_slot(kSlotText);
    Sprite_disp(&DrawParam, 37, 32);
    Sprite_disp(&DrawParam, kDigitB + n / 10, 33);
    Sprite_disp(&DrawParam, kDigitB + n % 10, 34);
}

void suu2_disp(ObjWork* w, s32 k) {
    row_begin(kSlotText);
    // The first six rows use one colour and the last two another.
    DrawParam.colours = &cock7_color[k < 6 ? 1 : 2];
    digits_at(clampi(c7(w)->rows[12 + k][1], 0, 999), 3, kDigitB, 36, 16, suu2_ofset_tbl[k]);
}

void type03_trans(ObjWork* w) {
    const Cock07Work* r = c7(w);
    page_y = s32(w->pos[1]);
    // Rows appear as the count reaches them; the limit keeps the loop within the 20 rows after
    // r->row has become 20.
    const s32 last = r->row < kRows - 1 ? r->row : kRows - 1;
    for (s32 row = 0; row <= last; row++) {
        if (row == 0) score_disp(w);
        else if (row <= 3) suu3_disp(w, row);
        else if (row == 4) time_disp(w);
        else if (row == 5) rank_disp(w);
        else if (row < 12) vantrel_disp(w, row - 6);
        else suu2_disp(w, row - 12);
    }
}

// ---- type 5: the page-close mark -------------------------------------------------------------

void type05_main(ObjWork* w) {
    cycle_of(w) = s16((cycle_of(w) + 1) & 31);
    if (w->step == 0) {
        w->step = 1;
        // Start is ignored for the first 30 updates, so the finished page stays up for at least
        // that long.
        timer_of(w) = 30;
        cycle_of(w) = 0;
    } else if (timer_of(w) != 0) {
        timer_of(w)--;
    } else if (pressed() & kStart) {
        // This one flag sends off the captions, the separators and the counter, which all wait for
        // it.
        close1() = 1;
        KX_TRACE("Cock07 page 1 closed (result_close1)");
        w->phase = PHASE_DIE;
        return;
    }
    // Visible for 17 of every 32 updates.
    if (cycle_of(w) < 17) draw_req(w);
}

void type05_trans(ObjWork*) {
    begin(kSlotBasic, 14);
    use_slot(kSlotBasic);
    DrawParam.colours = &cock7_color[0];
    Sprite_disp(&DrawParam, 68, 46);
}

// ---- type 6: the second page -----------------------------------------------------------------

void type06_main(ObjWork* w) {
    Cock07Work* r = c7(w);
    switch (w->step) {
    case 0:
        w->step = 1;
        // Holds the total page back for 60 updates, then fades it in over about 40.
        timer_of(w) = 60;
        r->fade = 0.0f;
        break;
    case 1:
        if (timer_of(w) > 0) {
            timer_of(w)--;
        } else {
            r->fade += 0.025f;
            if (r->fade >= 1.0f) {
                w->step = 2;
                r->fade = 1.0f;
            }
        }
        break;
    case 2:
        // Decide counts only once the page is fully visible.
        if (pressed() & kDecide) w->step = 3;
        break;
    default:
        r->fade -= 0.05f;
        if (r->fade <= 0.0f) {
            r->fade = 0.0f;
            w->phase = PHASE_DIE;
            // Ends the header while the closing caption is spawned in the same update, so the two
            // follow each other directly.
            close2() = 1;
            KX_TRACE("Cock07 page 2 closed (result_close2)");
            cock07_spawn(7);
            return;
        }
        break;
    }
    draw_req(w);
}

void type06_trans(ObjWork* w) {
    const u32 a = fade_channel(128, c7(w)->fade);
    begin(kSlotPage2, 14);
    set_colour(rgba(128, 128, 128, a));
    Sprite_disp(&DrawParam, 73, 51);
    use_slot(kSlotText);
    Sprite_disp(&DrawParam, 71, 49);
    Sprite_disp(&DrawParam, 72, 50);
    // Limited to the eight places drawn below.
    const u32 total = OneWork.final_score > 99999999u ? 99999999u : OneWork.final_score;
    // Static because DrawParam keeps the pointer after the function returns. Only the x offset
    // changes, by 44 per place.
    static s32 ofs[4];
    u32 div = 10000000;
    bool drawn = false;
    for (s32 i = 0; i < 8; i++, div /= 10) {
        const s32 d = s32(total / div % 10);
        if (d == 0 && !drawn && i < 7) continue;
        drawn = true;
        ofs[0] = 44 * i, ofs[1] = ofs[2] = ofs[3] = 0;
        DrawParam.offset = ofs;
        Sprite_disp(&DrawParam, kDigitC + d, 52);
    }
}

// ---- type 7: the closing caption -------------------------------------------------------------

void type07_main(ObjWork* w) {
    Cock07Work* r = c7(w);
    if (w->step == 0) {
        w->step = 1;
        timer_of(w) = 30;
        r->fade = 0.0f;
    } else if (w->step == 1) {
        if (timer_of(w) > 0) {
            timer_of(w)--;
        } else {
            r->fade += 0.05f;
            if (r->fade >= 1.0f) {
                w->step = 2;
                r->fade = 1.0f;
                Sys->skip_ok = 1;
                KX_TRACE("Cock07 result_done");
            }
        }
    }
    draw_req(w);
}

void type07_trans(ObjWork* w) {
    begin(kSlotText, 14);
    set_colour(rgba(128, 128, 128, fade_channel(128, c7(w)->fade)));
    Sprite_disp(&DrawParam, 74, 53);
}

// ---- type 8: the demo-show game over ---------------------------------------------------------

void type08_main(ObjWork* w) {
    Cock07Work* r = c7(w);
    // Fades in at 0.05 per update and then holds at 1.0; the worker does not end itself.
    r->fade = r->fade + 0.05f > 1.0f ? 1.0f : r->fade + 0.05f;
    draw_req(w);
}

void type08_trans(ObjWork* w) {
    begin(kSlotDemo, 5);
    // This draw bypasses Sprite_disp and its texture check, so it has to test for the picture
    // itself.
    if (!DrawParam.texture) return;
    set_colour(rgba(128, 128, 128, fade_channel(128, c7(w)->fade)));
    static const s16 uv[4] = {0, 0, 512, 448};
    // Two opposite corners are enough for the sprite: the 512 by 448 picture is stretched across
    // 640 by 224.
    static const s32 v[2][4] = {{0, 0, 0xffff14, 0}, {640, 224, 0xffff14, 0}};
    DrawParam.uvs = reinterpret_cast<const u32*>(uv);
    DrawParam.vertices = v;
    DrawSprite2D2(&DrawParam);
}

// ---- dispatch --------------------------------------------------------------------------------

const ObjFunc cock07_main_jmp[9] = {type00_main,  type01_main, slide_main07, type03_main, slide_main07,
                                    type05_main,  type06_main, type07_main,  type08_main};
// Must match cock07_main_jmp entry by entry. Types 2 and 4 share an update function there but need
// their own draw functions here.
const ObjFunc type_trans_tbl[9] = {type00_trans, type01_trans, type02_trans, type03_trans, type04_trans,
                                   type05_trans, type06_trans, type07_trans, type08_trans};

void cock07_move(ObjWork* w) { result_phases(w, cock07_main_jmp, type_trans_tbl, 9); }

}  // namespace

// Type 1 starts the whole page chain. Types 0 and 8 are not spawned by the other workers and have
// to be requested through this call.
void Cock07_Set(s32 type) {
    KX_TRACE("Cock07_Set %d", type);
    cock07_spawn(type);
}
