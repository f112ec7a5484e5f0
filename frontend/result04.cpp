// Result overlay set 04: two humans on this console. Each player's half shows
// a page of twelve statistics rows that count up one by one, a second page
// ranking the two players, then the continue prompt, the game-over curtain,
// the static noise and the retry window as the battle-end flow moves the
// player's state (cont_disp) along.
#include "frontend/result.h"

#include <initializer_list>

#include "battle/game_body.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "frontend/result_layout.h"
#include "frontend/result_work.h"
#include "battle/cockpit_tbl.h"
#include "services/battle_loaders.h"
#include "services/font.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "world/work.h"

// Runs the two-player result screen as small workers, one set per half, which a pair of tables
// indexed by type sends to their update and draw functions. The page frame fades in first, clears
// the scroll state of its side and spawns the captions, rules, curtain, prompt and retry parts.
// The counter raises its rows and, once finished, sets cock04_scroll_ok, which lets the frame
// react to Up and Down. Captions, rules and counter subtract the resulting scroll position from
// their y. A player state other than 0 ends the frame and the counter, while the prompt picks its
// sprites by it.
s32 cock04_scroll_ok[2];
// Set to 1 by a Down press and back to 0 by Up; it selects which of two blinking markers the frame
// draws, texture rectangle 23 or 22.
s32 cock04_ud_flag[2];
// Runs from 0 (first page) to 240 (second page) in steps of 10. Drawing subtracts it from y, so a
// name placed at y 301 shows at y 61 once the page has scrolled.
s32 cock04_scroll_pos[2];
// Steps of 0 to 127, renewed on every counter update and shared by both sides; hundredths_digits
// adds them to the flicker values to make digits roll.
s16 cock04_rnd_data[3];

namespace {

using namespace result_draw;

using namespace result_layout;

// Red goes in the lowest byte and alpha in the highest: rgba(128, 128, 40, 128) gives 0x80288080.
// Nothing is masked, so a component above 255 would spill into the next one.
constexpr u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }

// ---- tables ----------------------------------------------------------------------------------

constexpr auto kUv = uv_table<kUvCount>(uv_of);
constexpr auto kPos = pos_table<kPosCount>(pos_of);
const s16 (&cock4_uv_tbl)[kUvCount][4] = kUv.v;
const s32 (&cock4_pos_tbl)[kPosCount][4][4] = kPos.v;

// Entries 0 to 3 are single sprite colours, 4 to 7 the curtain's corners, 8 to 15 the left header
// band and 16 to 23 the right one. The two vertices with alpha 0 in each band are those at the
// screen edge, so the stem fades in from there.
const u32 cock4_color[24] = {
    rgba(128, 128, 128, 128), rgba(112, 112, 112, 128), rgba(128, 128, 40, 128), rgba(255, 255, 255, 48),
    rgba(0, 0, 0, 128),       rgba(0, 0, 0, 128),       rgba(0, 0, 0, 128),     rgba(0, 0, 0, 128),
    rgba(25, 25, 25, 0),      rgba(25, 25, 25, 0),      rgba(25, 25, 25, 64),   rgba(25, 25, 25, 64),
    rgba(25, 25, 25, 64),     rgba(25, 25, 25, 64),     rgba(25, 25, 25, 64),   rgba(25, 25, 25, 64),
    rgba(25, 25, 25, 64),     rgba(25, 25, 25, 64),     rgba(25, 25, 25, 64),   rgba(25, 25, 25, 64),
    rgba(25, 25, 25, 64),     rgba(25, 25, 25, 64),     rgba(25, 25, 25, 0),    rgba(25, 25, 25, 0),
};

// The header band: a two-line stem widening to the band.
const s32 type01_left1_pos[8][4] = {{0, 22, 0, 0},  {0, 26, 0, 0},  {26, 22, 0, 0},  {26, 26, 0, 0},
                                    {26, 14, 0, 0}, {26, 34, 0, 0}, {294, 14, 0, 0}, {294, 34, 0, 0}};
// The left band mirrored at x = 640 (294 becomes 346, 26 becomes 614). The vertices still run left
// to right, so here the wide part comes first and the colours in entries 16 to 23 end with the
// transparent pair.
const s32 type01_right1_pos[8][4] = {{346, 14, 0, 0}, {346, 34, 0, 0}, {614, 14, 0, 0}, {614, 34, 0, 0},
                                     {614, 22, 0, 0}, {614, 26, 0, 0}, {640, 22, 0, 0}, {640, 26, 0, 0}};
// Indexed by language, then by 2 * side + colour. Each value is the first of three consecutive
// screen rectangles: language 1, right side, colour 1 gives 76, 77 and 78.
const s16 type01_data[5][4] = {{0, 3, 6, 9}, {67, 70, 73, 76}, {83, 86, 89, 92}, {99, 102, 105, 108}, {115, 118, 121, 124}};

// In each language row, element 0 is the sprite count for the full page, element 1 the count
// otherwise, and the sprites start at element 2. uv and pos are read with the same index, so both
// must keep the same order.
struct CaptionTable {
    s16 uv[5][19];
    s16 pos[5][19];
};
// Language 0 has 17 captions, the others 16, because their own pair L[2], L[3] replaces the three
// rectangles 34 to 36. The smaller count in element 1 drops the last caption, which fits rank_disp
// drawing nothing when full_page is false.
constexpr CaptionTable make_captions() {
    CaptionTable t{};
    t.uv[0][0] = t.pos[0][0] = 17;
    t.uv[0][1] = t.pos[0][1] = 16;
    for (int i = 0; i < 17; i++) t.uv[0][2 + i] = s16(24 + i), t.pos[0][2 + i] = s16(13 + i);
    constexpr s16 L[4][4] = {{108, 109, 110, 111}, {112, 113, 114, 115}, {116, 117, 118, 119}, {120, 121, 122, 123}};
    constexpr s16 P[4][4] = {{79, 80, 81, 82}, {95, 96, 97, 98}, {111, 112, 113, 114}, {127, 128, 129, 130}};
    for (int l = 1; l < 5; l++) {
        t.uv[l][0] = t.pos[l][0] = 16;
        t.uv[l][1] = t.pos[l][1] = 15;
        // The first two and the eleventh and twelfth captions belong to the language; the rest
        // reuse the rectangles of language 0. A change here needs the matching change in ps.
        const s16 uv[16] = {L[l - 1][0], L[l - 1][1], 26, 27, 28, 29, 30, 31, 32, 33, L[l - 1][2], L[l - 1][3], 37, 38, 39, 40};
        const s16 ps[16] = {P[l - 1][0], P[l - 1][1], 15, 16, 17, 18, 19, 20, 21, 22, P[l - 1][2], P[l - 1][3], 26, 27, 28, 29};
        for (int i = 0; i < 16; i++) t.uv[l][2 + i] = uv[i], t.pos[l][2 + i] = ps[i];
    }
    return t;
}
constexpr CaptionTable kCaptions = make_captions();
const s16 (&type02_uv_data)[5][19] = kCaptions.uv;
const s16 (&type02_pos_data)[5][19] = kCaptions.pos;

// Per row the digit position (rows 6, 7, 10 and 11 have their own displays).
const u16 type03_param[12][2] = {{258, 40},  {258, 52}, {258, 64}, {258, 76}, {258, 88}, {258, 100},
                                 {0, 0},     {0, 0},    {258, 136}, {258, 148}, {0, 0}, {0, 0}};
// By class and side: pips and bars.
const u8 rank_option_tbl[15][2][2] = {
    {{0, 0}, {0, 0}}, {{1, 0}, {1, 0}}, {{2, 0}, {2, 0}}, {{0, 0}, {0, 0}}, {{1, 0}, {1, 0}},
    {{2, 0}, {2, 0}}, {{0, 1}, {0, 0}}, {{0, 2}, {1, 0}}, {{0, 3}, {2, 0}}, {{0, 1}, {0, 0}},
    {{0, 2}, {1, 0}}, {{0, 3}, {2, 0}}, {{0, 1}, {0, 0}}, {{0, 2}, {1, 0}}, {{0, 3}, {2, 0}},
};
// Indexed by side, number of pips and pip, giving an x offset. Two pips on side 0 stand at 231 and
// 240; the row for zero pips is not read, since the loop then draws nothing.
const s16 rank_pos_tbl[2][3][2] = {{{0, 0}, {231, 0}, {231, 240}}, {{0, 0}, {232, 0}, {232, 239}}};
// Indexed by number of bars, then bar. The spacing shrinks as bars are added: one at 255, two at
// 240 and 270, three at 235, 255 and 274.
const s16 rank_pos1_tbl[4][3] = {{0, 0, 0}, {255, 0, 0}, {240, 270, 0}, {235, 255, 274}};

const s32 type00_pos0[4][4] = {{0, 0, 0, 0}, {320, 0, 0, 0}, {0, 480, 0, 0}, {320, 480, 0, 0}};

// ---- state helpers ---------------------------------------------------------------------------

s32 side_of(const ObjWork* w) { return result_param(w) == 2 ? 1 : 0; }
s32 page_x(const ObjWork* w) { return result_param(w) == 2 ? 320 : 0; }
// Decides whether the last caption and the rank row are shown and which rules frame is used, so
// these parts must all ask this one function to stay in step.
bool full_page() { return Sys2->versus == 0 && Sys2->game_kind != 1; }
// A language outside 0 to 4 falls back to 0, because the caption and header tables have five rows.
s32 lang() { return Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0; }

// The counter element of a side (the rows' blink cycle is read by the ranking page).
s16 counter_cycle[2];

// ---- drawing helpers -------------------------------------------------------------------------

void Sprite_disp(DrawParamRec* p, s32 uv, s32 pos) {
    // Indices outside the tables and a missing texture draw nothing, so callers may pass computed
    // indices without checking them first.
    if (!p->texture || uv < 0 || uv >= kUvCount || pos < 0 || pos >= kPosCount) return;
    p->uvs = reinterpret_cast<const u32*>(cock4_uv_tbl[uv]);
    p->vertices = cock4_pos_tbl[pos];
    DrawSprite2D2(p);
}

// One digit sprite at a screen rectangle moved by (dx, dy) on top of the page offset.
void digit_at(s32 digit, s32 pos, s32 x, s32 y, s32 dx, s32 dy) {
    // The texture rectangles 0 to 9 are the digits themselves, so the digit doubles as the table
    // index. The offset set here replaces the caller's and stays in force afterwards.
    set_offset(x + dx, y + dy);
    Sprite_disp(&DrawParam, digit, pos);
}

// ---- spawn -----------------------------------------------------------------------------------

void cock04_move(ObjWork* w);

// The child takes over the side and player of its parent, which keeps the two halves of the screen
// independent.
ObjWork* spawn_child(const ObjWork* w, s32 type) {
    return result_spawn(type, result_param(w), result_player(w), cock04_move);
}

// ---- type 0: game-over curtain --------------------------------------------------------------

void type00_main(ObjWork* w) {
    // Waits for player state 4. Once step is 1 the curtain keeps being drawn even if the state
    // moves on.
    if (result_state(result_player(w)) != 4 && w->step == 0) return;
    w->step = 1;
    draw_req(w);
}

void type00_trans(ObjWork* w) {
    begin(-1, 2);
    set_offset(page_x(w), 0);
    strip(type00_pos0, 4, &cock4_color[4]);
}

// ---- type 1: page frame and spawner ----------------------------------------------------------

void page_buttons(ObjWork* w) {
    const s32 s = side_of(w);
    // Presses are ignored until the counter of this side has finished.
    if (!cock04_scroll_ok[s]) return;
    const u16 press = Tsw[result_player(w) & 1].press;
    if (press & SW_DOWN) {
        w->step = 3;
        cock04_ud_flag[s] = 1;
    }
    // Tested after Down, so Up wins if both arrive in one update. Up on the first page is
    // harmless: step 4 goes to -10, is clamped to 0 and returns to step 2.
    if (press & SW_UP) {
        w->step = 4;
        cock04_ud_flag[s] = 0;
    }
}

void type01_main(ObjWork* w) {
    if (result_state(result_player(w)) != 0) {
        w->phase = PHASE_DIE;
        return;
    }
    ResultWork* r = result_work(w);
    const s32 s = side_of(w);
    result_cycle(w) = s16((result_cycle(w) + 1) & 31);
    switch (w->step) {
        case 0:
            w->step = 1;
            // Twenty updates at 0.05 each bring the fade to about 1.0; step 2 then sets it to
            // exactly 1.0.
            result_timer_of(w) = 20;
            r->fade[0] = 0.0f;
            // Clears what an earlier result left behind. This has to happen before the counter
            // exists, as the counter sets cock04_scroll_ok again when it ends.
            cock04_scroll_pos[s] = cock04_scroll_ok[s] = cock04_ud_flag[s] = 0;
            break;
        case 1:
            r->fade[0] += 0.05f;
            if (r->fade[0] > 1.0f) r->fade[0] = 1.0f;
            result_timer_of(w)--;
            if (result_timer_of(w) <= 0 || skip()) {
                w->step = 2;
                r->fade[0] = 1.0f;
                // Runs once, since step has just become 2. Types 3 and 6 are not in this list.
                for (s32 t : {0, 2, 4, 5, 7, 8}) spawn_child(w, t);
            }
            page_buttons(w);
            break;
        case 2: page_buttons(w); break;
        case 3:
            // A whole page takes 24 updates. page_buttons is not called in steps 3 and 4, so a
            // scroll under way can't be reversed until it has arrived.
            cock04_scroll_pos[s] += 10;
            if (cock04_scroll_pos[s] >= 240) {
                cock04_scroll_pos[s] = 240;
                w->step = 2;
            }
            break;
        case 4:
            cock04_scroll_pos[s] -= 10;
            if (cock04_scroll_pos[s] <= 0) {
                cock04_scroll_pos[s] = 0;
                w->step = 2;
            }
            break;
        default: break;
    }
    draw_req(w);
}

void type01_trans(ObjWork* w) {
    const ResultWork* r = result_work(w);
    const s32 s = side_of(w);
    const f32 f = r->fade[0];
    begin(-1, 9);
    set_colour(fade_rgba(rgba(255, 255, 255, 128), f));
    cock_waku_disp(&DrawParam, s ? 78 : 77);
    strip(s ? type01_right1_pos : type01_left1_pos, 8, &cock4_color[s ? 16 : 8]);
    const PlWork* u = pl_work(result_player(w) & 3);
    const s32 colour = u->cfg.team ? 1 : 0;
    // Each combination of side and colour owns three texture rectangles from 10 on. Right side
    // with colour 1 gives 10 + 3 * 3 = 19, so 19 to 21 are drawn.
    const s32 b = 10 + 3 * (2 * s + colour);
    const s32 first = type01_data[lang()][2 * s + colour];
    for (s32 i = 0; i < 3; i++) {
        // The first of the three header pieces comes from texture slot 1, the other two from slot
        // 0, so begin must be called inside the loop.
        begin(i == 0 ? 1 : 0, 10);
        set_colour(fade_rgba(rgba(128, 128, 128, 128), f));
        Sprite_disp(&DrawParam, b + i, first + i);
    }
    // The marker is visible for 17 of every 32 updates, and not before the rows have finished
    // counting.
    if (cock04_scroll_ok[s] && result_cycle(w) < 17) {
        begin(0, 10);
        set_offset(page_x(w), 0);
        DrawParam.colours = &cock4_color[0];
        Sprite_disp(&DrawParam, cock04_ud_flag[s] ? 23 : 22, 12);
    }
}

// ---- types 2 and 4: captions and rules -------------------------------------------------------

void type02_main(ObjWork* w) { slide_main(w, spawn_child); }
void type04_main(ObjWork* w) { slide_main(w, spawn_child); }

// Adds the slide-in position and the scroll, so captions and rules use one offset for both
// movements and stay aligned with the counter's rows.
void slide_begin(ObjWork* w) {
    begin(0, 5);
    set_offset(page_x(w), s32(w->pos[1] - f32(cock04_scroll_pos[side_of(w)])));
}

void type02_trans(ObjWork* w) {
    slide_begin(w);
    DrawParam.colours = &cock4_color[0];
    const s32 l = lang();
    const s32 n = type02_uv_data[l][full_page() ? 0 : 1];
    for (s32 i = 0; i < n; i++) Sprite_disp(&DrawParam, type02_uv_data[l][2 + i], type02_pos_data[l][2 + i]);
}

void type04_trans(ObjWork* w) {
    slide_begin(w);
    DrawParam.colours = &cock4_color[3];
    const bool arrived = w->step >= 2;
    // Four frames cover the two page kinds, each with one shape for the slide-in and another for
    // after arrival (step 2 and up).
    cock_waku_disp(&DrawParam, full_page() ? (arrived ? 81 : 82) : (arrived ? 83 : 84));
}

// ---- type 3: the counter ---------------------------------------------------------------------

void result_data_set(ObjWork* w) { result_rows12(result_work(w), result_player(w) & 3); }

// Called on the update that ends the count, by skipping or by reaching the last row. Leaving step
// 1 keeps it from running again.
void count_done(ObjWork* w) {
    w->step = 2;
    Sys->skip_ok = 1;
    cock04_scroll_ok[side_of(w)] = 1;
    KX_TRACE("result_done set 04 player %d", result_player(w));
}

void type03_main(ObjWork* w) {
    for (s16& d : cock04_rnd_data) d = s16(Random() & 0x7f);
    KX_TRACE("result rnd_data %d %d %d", cock04_rnd_data[0], cock04_rnd_data[1], cock04_rnd_data[2]);
    result_cycle(w) = s16((result_cycle(w) + 1) & 15);
    counter_cycle[side_of(w)] = result_cycle(w);
    if (result_state(result_player(w)) != 0) {
        w->phase = PHASE_DIE;
        return;
    }
    ResultWork* r = result_work(w);
    switch (w->step) {
        case 0:
            w->step = 1;
            result_data_set(w);
            result_timer_of(w) = 0;
            r->row = 0;
            break;
        case 1:
            if (skip()) {
                // Row 12 lies past every row, so all hundredths count as final at once and
                // type03_trans draws the whole page.
                r->row = 12;
                for (auto& row : r->rows) row[1] = row[0];
                count_done(w);
            } else {
                // r->row is below 12 here, because reaching 12 moves step to 2 in the same update.
                // The shown value rises by one per update and one more update moves on, so a
                // target of 3 takes four updates and a target of 0 takes one.
                s16* row = r->rows[r->row];
                if (row[1] < row[0]) {
                    row[1]++;
                } else if (++r->row >= 12) {
                    count_done(w);
                }
            }
            // The timer cycles through 0 to 5, so the counting sound starts on every sixth update.
            if (result_timer_of(w) == 0) CpSnd_comn_se_const(nullptr, 59);
            result_timer_of(w) = s16((result_timer_of(w) + 1) % 6);
            break;
        default: break;
    }
    draw_req(w);
}

// Digits of a value, leading zeros suppressed (the units digit always drawn).
void number(s32 value, s32 digits, const s32* pos, s32 x, s32 y, s32 dx_step, s32 base_pos) {
    bool drawn = false;
    s32 div = 1;
    for (s32 i = 1; i < digits; i++) div *= 10;
    for (s32 i = 0; i < digits; i++, div /= 10) {
        const s32 d = value / div % 10;
        if (d == 0 && !drawn && i < digits - 1) continue;
        drawn = true;
        if (pos) digit_at(d, pos[i], x, y, 0, 0);
        else digit_at(d, base_pos, x, y, dx_step * i, 0);
    }
}

void suu2_disp(ObjWork* w, s32 row) {
    const ResultWork* r = result_work(w);
    begin(0, 5);
    DrawParam.colours = &cock4_color[2];
    // Limits the shown value to the two digits that number draws here.
    const s32 v = r->rows[row][1] < 0 ? 0 : r->rows[row][1] > 99 ? 99 : r->rows[row][1];
    number(v, 2, nullptr, page_x(w) + type03_param[row][0], type03_param[row][1] - cock04_scroll_pos[side_of(w)], 16, 63);
}

// Two hundredths digits, final or rolling.
void hundredths_digits(ResultWork* r, s32 which, s32 final_value, bool final, const s32* pos, s32 x, s32 y) {
    // A rolling value moves on after each digit, so tens and units come from different numbers.
    // With flicker 37 and step 90 the tens digit is 3, the value becomes 27, the units digit is 7
    // and the value ends at 17. Drawing therefore changes the work data.
    for (s32 i = 0; i < 2; i++) {
        s32 d;
        if (final) {
            const s32 h = final_value % 100;
            d = i == 0 ? h / 10 : h % 10;
        } else {
            const s32 v = r->flicker[which] % 100;
            d = i == 0 ? v / 10 : v % 10;
            r->flicker[which] = s16((r->flicker[which] + cock04_rnd_data[which]) % 100);
        }
        digit_at(d, pos[i], x, y, 0, 0);
    }
}

void suu3_disp(ObjWork* w, s32 row) {
    ResultWork* r = result_work(w);
    // Row 7 reuses the rectangles of row 6, moved 12 lines down.
    const s32 x = page_x(w), y = (row == 7 ? 12 : 0) - cock04_scroll_pos[side_of(w)];
    begin(0, 5);
    DrawParam.colours = &cock4_color[0];
    set_offset(x, y);
    Sprite_disp(&DrawParam, 41, 30);
    Sprite_disp(&DrawParam, 42, 31);
    static const s32 ints[3] = {32, 33, 34}, hs[2] = {35, 36};
    number(r->rows[row][1], 3, ints, x, y, 0, 0);
    // The hundredths settle one row later than the whole part: row 6 is counted when r->row
    // becomes 7, but its hundredths roll until r->row is 8.
    hundredths_digits(r, 0, r->hundredths[row - 6], r->row > row + 1, hs, x, y);
}

void time_disp(ObjWork* w, s32 row) {
    ResultWork* r = result_work(w);
    const s32 x = page_x(w), y = -cock04_scroll_pos[side_of(w)];
    begin(0, 5);
    DrawParam.colours = &cock4_color[0];
    set_offset(x, y);
    Sprite_disp(&DrawParam, 43, 37);
    Sprite_disp(&DrawParam, 44, 38);
    static const s32 ints[3] = {39, 40, 41}, hs[2] = {42, 43};
    number(r->rows[row][1], 3, ints, x, y, 0, 0);
    hundredths_digits(r, 2, r->hundredths[2], r->row > row + 1, hs, x, y);
}

void rank_disp(ObjWork* w, s32 row) {
    if (!full_page()) return;
    const ResultWork* r = result_work(w);
    // Clamped because the class indexes rank_option_tbl, which has 15 rows.
    const s32 cls = r->rows[row][1] < 0 ? 0 : r->rows[row][1] > 14 ? 14 : r->rows[row][1];
    const s32 side = pl_work(result_player(w) & 3)->cfg.team ? 1 : 0;
    const s32 x = page_x(w), y = -cock04_scroll_pos[side_of(w)];
    begin(0, 4);
    DrawParam.colours = &cock4_color[0];
    set_offset(x, y);
    Sprite_disp(&DrawParam, 58 + cls, cls == 0 ? 45 : 46);
    begin(1, 4);
    DrawParam.colours = &cock4_color[0];
    set_offset(x, y);
    // Three neighbouring classes share a picture, with five pictures per side: class 8 on side 1
    // gives 45 + 2 + 5 = 52. Pips or bars then tell the three classes apart.
    Sprite_disp(&DrawParam, 45 + cls / 3 + 5 * side, 44);
    const u8* ab = rank_option_tbl[cls][side];
    begin(1, 5);
    DrawParam.colours = &cock4_color[0];
    for (s32 i = 0; i < ab[0]; i++) {
        set_offset(x + rank_pos_tbl[side][ab[0]][i], y);
        Sprite_disp(&DrawParam, 55 + side, 64 + side);
    }
    for (s32 i = 0; i < ab[1]; i++) {
        set_offset(x + rank_pos1_tbl[ab[1]][i], y);
        Sprite_disp(&DrawParam, 57, 66);
    }
}

void vantrel_disp(ObjWork* w) {
    // type03_trans calls this for a grade other than 0, so the picture index starts at 75.
    const s32 level = pl_work(result_player(w) & 3)->cfg.wq_grade;
    const s32 x = page_x(w), y = -cock04_scroll_pos[side_of(w)];
    begin(0, 5);
    set_offset(x, y);
    DrawParam.colours = &cock4_color[0];
    Sprite_disp(&DrawParam, 73, 47);
    DrawParam.colours = &cock4_color[3];
    cock_waku_disp(&DrawParam, 79);
    begin(1, 5);
    set_offset(x, y);
    DrawParam.alpha_mode = 2;
    DrawParam.colours = &cock4_color[0];
    Sprite_disp(&DrawParam, 74 + level, 48);
}

// A pilot name cut from the name picture: band s, n characters.
void name_disp(s32 s, s32 x, s32 y, bool own_blink) {
    VramW* names = NfName_texture;
    if (!names) return;
    // The length is held to 16 characters, and a length of 0 draws nothing.
    const s32 n = Sys2->pl_name_len[s & 3] < 0 ? 0 : Sys2->pl_name_len[s & 3] > 16 ? 16 : Sys2->pl_name_len[s & 3];
    if (n == 0) return;
    // Static because the global DrawParam keeps pointers to both arrays after this function
    // returns.
    static s16 uv[4];
    static s32 v[4][4];
    // Each player has a band 24 lines high, with 20 texels per character shown 18 pixels wide.
    // Player 2 with five characters reads texels 1 to 100 across and 49 to 71 down, and fills 90
    // by 10 pixels.
    uv[0] = 1, uv[1] = s16(24 * s + 1), uv[2] = s16(20 * n), uv[3] = s16(24 * s + 23);
    // The second pass draws the same name in dark grey, one pixel right and down, as a shadow; the
    // red blink colours the first pass only.
    for (s32 pass = 0; pass < 2; pass++) {
        DrawParamRec& p = DrawParam;
        p.texture = names;
        p.layer = Ot_Cockpit;
        p.depth = u16(pass ? 10 : 9);
        p.alpha_mode = u8(pass ? 4 : 2);
        p.offset = nullptr;
        v[0][0] = x + pass, v[0][1] = y + pass, v[1][0] = x + 18 * n + pass, v[1][1] = y + 10 + pass;
        set_colour(pass ? rgba(48, 48, 48, 128) : own_blink ? rgba(128, 20, 20, 128) : rgba(128, 128, 128, 128));
        p.uvs = reinterpret_cast<const u32*>(uv);
        p.vertices = v;
        DrawSprite2D2(&p);
    }
}

void rank1_disp(ObjWork* w) {
    const s32 x = page_x(w), own = result_param(w) - 1;
    for (s32 r = 0; r < 2; r++) {
        const s32 s = Sys->result_order[r];
        if (s > 3) continue;
        // The second rank sits 44 lines below the first. Both lie under the 240 visible in the
        // first page's range, so scrolling brings them into view.
        const s32 y = 44 * r - cock04_scroll_pos[side_of(w)];
        begin(-1, 3);
        set_offset(x, y);
        DrawParam.colours = &cock4_color[3];
        cock_waku_disp(&DrawParam, 80);
        const s32 side = pl_work(s)->cfg.team ? 1 : 0;
        begin(2, 4);
        set_offset(x, y);
        set_colour(rgba(127, 114, 48, 64));
        Sprite_disp(&DrawParam, 94 + side, 61);
        Sprite_disp(&DrawParam, 96 + side, 62);
        begin(0, 4);
        set_offset(x, y);
        DrawParam.colours = &cock4_color[0];
        Sprite_disp(&DrawParam, 88 + 2 * r, 57);
        Sprite_disp(&DrawParam, 89 + 2 * r, 58);
        // Only the name of the player who owns this half blinks, red for 9 of every 16 updates.
        name_disp(s, x + 122, y + 301, s == own && result_cycle(w) < 9);
        const s8 pic = Sys->result_pic[r];
        // A negative or too large picture index, or an empty table entry, leaves this rank without
        // a picture while its name is still drawn.
        if (pic >= 0 && pic < kResultTypes && Ranking_miniKX[pic]) {
            VramW* t = ee_as<VramW>(Ranking_miniKX[pic]);
            Set_rt_load_tex(t, 16 + r);
            begin(-1, 5);
            DrawParam.texture = t;
            set_offset(x, y);
            DrawParam.colours = &cock4_color[1];
            Sprite_disp(&DrawParam, 92, 59);
            DrawParam.depth = 6;
            DrawParam.colours = &cock4_color[0];
            Sprite_disp(&DrawParam, 93, 60);
        }
    }
}

void type03_trans(ObjWork* w) {
    const ResultWork* r = result_work(w);
    // Rows appear one after another: those up to the row being counted are drawn, with 11 as the
    // limit once r->row has reached 12.
    const s32 last = r->row < 11 ? r->row : 11;
    for (s32 row = 0; row <= last; row++) {
        if (row == 6 || row == 7) suu3_disp(w, row);
        else if (row == 10) time_disp(w, row);
        else if (row == 11) rank_disp(w, row);
        else suu2_disp(w, row);
    }
    if (r->row >= 11) {
        if (pl_work(result_player(w) & 3)->cfg.wq_grade != 0) vantrel_disp(w);
        rank1_disp(w);
    }
}

// ---- type 5: continue prompt -----------------------------------------------------------------

void type05_main(ObjWork* w) { continue_main(w, false); }

// Each part has its own fade value, so a part can fade out while the next fades in. The half is
// chosen by the player number here, not by the result parameter as in page_x.
void type05_trans(ObjWork* w) {
    const s32 pl = result_player(w);
    const s8 state = result_state(pl);
    const ResultWork* r = result_work(w);
    const bool left = pl == 0;
    begin(0, 13);
    auto sprite = [&](s32 uv, s32 pos, s32 x, f32 fade) {
        set_offset(x, 0);
        set_colour(fade_rgba(rgba(128, 128, 128, 128), fade));
        Sprite_disp(&DrawParam, uv, pos);
    };
    if (state <= 2) sprite(81, 49, left ? 32 : 352, r->fade[0]);
    const s8 count = result_cont_count(pl);
    // The countdown digit is drawn for 0 to 9 only; any other count would point at a different
    // sprite.
    if (state == 1 && count >= 0 && count < 10) sprite(98 + count, 53, left ? 148 : 468, r->fade[1]);
    if (state == 2) sprite(82, 50, left ? 128 : 448, r->fade[2]);
    if (state == 3 || state == 4) sprite(80 + state, 48 + state, left ? 32 : 352, r->fade[3]);
}

// ---- types 7 and 8: retry window and cursor --------------------------------------------------

s32 retry_x(const ObjWork* w) { return result_param(w) == 2 ? 170 : -170; }

void type07_main(ObjWork* w) {
    ResultWork* r = result_work(w);
    const s8 state = result_state(result_player(w));
    switch (w->step) {
        case 0:
            // Until retry_open reports true, the window is neither advanced nor drawn.
            if (!retry_open(w)) return;
            break;
        case 1:
            retry_blink(w, state);
            if (result_cycle(w) >= 60) w->step = 2;
            break;
        default:
            r->blink_on = 0;
            r->fade[0] -= 0.05f;
            if (r->fade[0] <= 0.0f) {
                r->fade[0] = 0.0f;
                w->phase = PHASE_DIE;
                return;
            }
            break;
    }
    draw_req(w);
}

void type07_trans(ObjWork* w) { retry_window_trans(w, retry_x(w), Sprite_disp, 54); }

void type08_main(ObjWork* w) {
    ResultWork* r = result_work(w);
    const s8 state = result_state(result_player(w));
    switch (w->step) {
        case 0:
            if (!cursor_open(w)) return;
            break;
        case 1: {
            if (result_timer_of(w) > 0) result_timer_of(w)--;
            rise(r->fade[0], 0.03f);
            f32 by = 0.02f;
            // In state 6 the pulse runs four times as fast and the cycle counts up; at 60 the
            // cursor starts to close.
            if (state == 6) {
                by = 0.08f;
                result_cycle(w)++;
            }
            cursor_pulse(r, by);
            if (result_cycle(w) >= 60) w->step = 2;
            break;
        }
        default:
            result_timer_of(w)++;
            fall(r->fade[1], 0.05f);
            fall(r->fade[0], 0.05f);
            // Only fade[0] decides when the worker ends; fade[1] just falls along with it.
            if (r->fade[0] <= 0.0f) {
                w->phase = PHASE_DIE;
                return;
            }
            break;
    }
    draw_req(w);
}

void type08_trans(ObjWork* w) { retry_cursor_trans(w, retry_x(w)); }

// ---- dispatch --------------------------------------------------------------------------------

const ObjFunc cock04_main_jmp[9] = {type00_main, type01_main, type02_main, type03_main, type04_main,
                                    type05_main, noise_main,  type07_main, type08_main};
// Both tables are indexed by the worker's type and must keep the same order and the length 9
// passed to result_phases.
const ObjFunc type_trans_tbl[9] = {type00_trans, type01_trans, type02_trans, type03_trans, type04_trans,
                                   type05_trans, noise_trans, type07_trans, type08_trans};

void cock04_move(ObjWork* w) { result_phases(w, cock04_main_jmp, type_trans_tbl, 9); }

}  // namespace

// Param 2 selects the right half, any other value the left. Starting type 1 is enough to bring up
// the parts it spawns.
void Cock04_Set(s32 type, s32 param, s32 player) {
    KX_TRACE("Cock04_Set %d %d %d", type, param, player);
    result_spawn(type, param, player, cock04_move);
}
