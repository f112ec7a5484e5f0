// Result overlay set 01: link play. One statistics page for the local player
// on the left half, the ranking of all four unit slots on the right half, then
// the continue prompt. Sprites come from explicit entries (texture rectangle
// and screen rectangle) rather than shared rectangle tables; the page is never
// turned.
#include "frontend/result.h"

#include <initializer_list>

#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "frontend/result01_layout.h"
#include "frontend/result_work.h"
#include "frontend/window_frame.h"
#include "services/battle_loaders.h"
#include "services/font.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "world/work.h"

// Draws the link-play result page as a family of objects that share one move function and are told
// apart by a type number. Type 1 fades in the header, then spawns the sliding captions, the rules
// and the continue prompt; type 3 counts twelve rows up and shows the ranking of the four slots
// once it reaches the last row. A main step per type advances the state and a trans step draws it.
// The finished count raises Sys->skip_ok and the player's scroll flag, while a player state other
// than 0 ends the header and the counter.
s32 cock01_scroll_ok[4];
s32 cock01_scroll_pos[4];
s16 cock01_rnd_data[3];

namespace {

using namespace result_draw;

using namespace result01_layout;

// ---- helpers ---------------------------------------------------------------------------------

s32 pidx(const ObjWork* w) { return (result_param(w) - 1) & 3; }

// One sprite: texels (l, t)-(l + dx, t + dy) onto (x, y)-(x + w, y + h).
void sprite(s32 l, s32 t, s32 dx, s32 dy, s32 x, s32 y, s32 w, s32 h) {
    if (!DrawParam.texture) return;
    static s16 uv[4];
    static s32 v[4][4];
    // DrawParam is handed pointers to these arrays, so they are static and outlive the call; the
    // next sprite overwrites them.
    uv[0] = s16(l), uv[1] = s16(t), uv[2] = s16(l + dx), uv[3] = s16(t + dy);
    // Two opposite corners are enough for the rectangle. A negative dx puts the far texel left of
    // the near one and so mirrors the picture, which ranking_disp relies on.
    v[0][0] = x, v[0][1] = y, v[1][0] = x + w, v[1][1] = y + h;
    v[0][2] = v[1][2] = 0xffff14;
    DrawParam.uvs = reinterpret_cast<const u32*>(uv);
    DrawParam.vertices = v;
    DrawSprite2D2(&DrawParam);
}
void sprite(const Spr& s) { sprite(s.l, s.t, s.dx, s.dy, s.x, s.y, s.w, s.h); }

void draw_waku_sub(DrawParamRec* p, s32 count) {
    // The two tables run in step: entry i of type04_wh0 is the size of the rule placed by entry i
    // of type04_pos0. Both hold fourteen entries, which is the upper limit for count.
    const s32(*v)[4] = type04_pos0;
    const u16(*wh)[2] = type04_wh0;
    for (s32 i = 0; i < count; i++, v++, wh++) {
        p->vertices = *v;
        p->tile_size = reinterpret_cast<const u32*>(*wh);
        DrawTile2D(p);
    }
}

void cock01_move(ObjWork* w);
// A child takes over the parent's param and player, so pidx gives it the same scroll entry and
// result_state the same player.
ObjWork* spawn_child(const ObjWork* w, s32 type) {
    return result_spawn(type, result_param(w), result_player(w), cock01_move);
}

// ---- type 1 ----------------------------------------------------------------------------------

void type00_main(ObjWork* w) { w->phase = PHASE_DIE; }
// Type 0 has nothing to draw, as its main step ends the object; the entry keeps the table index
// equal to the type number.
void type00_trans(ObjWork*) {}

void type01_main(ObjWork* w) {
    if (result_state(result_player(w)) != 0) {
        w->phase = PHASE_DIE;
        return;
    }
    ResultWork* r = result_work(w);
    result_cycle(w) = s16((result_cycle(w) + 1) & 31);
    if (w->step == 0) {
        w->step = 1;
        result_timer_of(w) = 20;
        r->fade[0] = 0.0f;
        // The scroll flag stays 0 until type 3 has finished counting and sets it to 1.
        cock01_scroll_ok[pidx(w)] = cock01_scroll_pos[pidx(w)] = 0;
    } else if (w->step == 1) {
        rise(r->fade[0], 0.05f);
        // Twenty ticks with a step of 0.05 add up to the full fade of 1.0. A skip cuts this short,
        // which is why the fade is then set to 1.0 outright.
        result_timer_of(w)--;
        if (result_timer_of(w) <= 0 || skip()) {
            // Moving to step 2 first means the children are spawned a single time; from then on
            // the header is just redrawn.
            w->step = 2;
            r->fade[0] = 1.0f;
            for (s32 t : {2, 4, 5}) spawn_child(w, t);
        }
    }
    draw_req(w);
}

void type01_trans(ObjWork* w) {
    const f32 f = result_work(w)->fade[0];
    const s32 side = Sys2->pl_side[Sys2->local_slot & 3] == 1 ? 1 : 0;
    const u8 res = u8(Sys->result);
    // Result 1 is a win for side 0 and result 2 a win for side 1; anything else shows the lost
    // title. Side 1 with result 1 gives lost = 1, so the entries used are 8 + 4 = 12 to 15.
    const s32 lost = (side == 0 && res == 1) || (side == 1 && res == 2) ? 0 : 1;
    for (s32 i = 0; i < 4; i++) {
        begin(i == 0 ? 1 : 0, 14);
        set_colour(fade_rgba(rgba(128, 128, 128, 128), f));
        const SprScreenFirst& s = type01_param[8 * side + 4 * lost + i];
        sprite(s.l, s.t, s.dx, s.dy, s.x, s.y, s.w, s.h);
    }
    begin(-1, 14);
    GFlameTrans(1, f);
}

// ---- types 2 and 4 ---------------------------------------------------------------------------

void type02_main(ObjWork* w) { slide_main(w, spawn_child); }
void type04_main(ObjWork* w) { slide_main(w, spawn_child); }

void type02_trans(ObjWork* w) {
    begin(0, 7);
    set_offset(0, s32(w->pos[1]));
    set_colour(type02_color);
    for (const Spr& s : type02_param) sprite(s);
}

void type04_trans(ObjWork* w) {
    begin(-1, 7);
    set_offset(0, s32(w->pos[1]));
    DrawParam.colours = &type04_color;
    // The last two entries are upright lines, 1 wide and 61 or 13 high; they join the level rules
    // only from step 2 on.
    draw_waku_sub(&DrawParam, w->step >= 2 ? 14 : 12);
}

// ---- type 3: the counter ---------------------------------------------------------------------

void type03_main(ObjWork* w) {
    // New steps of 0 to 127 are drawn every tick for the flickering decimals in five_digits.
    for (s16& d : cock01_rnd_data) d = s16(Random() & 0x7f);
    KX_TRACE("result rnd_data %d %d %d", cock01_rnd_data[0], cock01_rnd_data[1], cock01_rnd_data[2]);
    result_cycle(w) = s16((result_cycle(w) + 1) & 15);
    if (result_state(result_player(w)) != 0) {
        w->phase = PHASE_DIE;
        return;
    }
    ResultWork* r = result_work(w);
    if (w->step == 0) {
        w->step = 1;
        result_rows12(r, result_player(w) & 3);
        result_timer_of(w) = 0;
        r->row = 0;
    } else if (w->step == 1) {
        bool done = false;
        if (skip()) {
            // 12 is also the value the normal count ends on, one past the last row, so the drawing
            // sees the same end state either way.
            r->row = 12;
            for (auto& row : r->rows) row[1] = row[0];
            done = true;
        } else if (r->rows[r->row][1] < r->rows[r->row][0]) {
            // A row gains one per tick and needs one more tick to hand over: a target of 3 takes
            // four ticks, a target of 0 takes one.
            r->rows[r->row][1]++;
        } else if (++r->row >= 12) {
            done = true;
        }
        if (done) {
            w->step = 2;
            // The battle-end flow reads this flag as the sign that the results are complete.
            Sys->skip_ok = 1;
            cock01_scroll_ok[pidx(w)] = 1;
            KX_TRACE("result_done set 01 player %d", result_player(w));
        }
        // The counting sound plays on every sixth tick and stops with step 1, since the timer runs
        // 0 to 5 only in this branch.
        if (result_timer_of(w) == 0) CpSnd_comn_se_const(nullptr, 59);
        result_timer_of(w) = s16((result_timer_of(w) + 1) % 6);
    }
    draw_req(w);
}

// Digits lie 20 texels apart, so d must be 0 to 9; a 10 would land on the decimal point, which
// starts at texel 200.
void digit(s32 d, s32 x, s32 y) { sprite(20 * d, 88, 19, 19, x, y, 20, 10); }

void suu2_disp(ObjWork* w, s32 row) {
    const ResultWork* r = result_work(w);
    // Two digit places exist, so 120 is shown as 99. A 7 in row 0 leaves the tens place blank and
    // goes to x = 258, with the unit mark at 278.
    const s32 v = r->rows[row][1] < 0 ? 0 : r->rows[row][1] > 99 ? 99 : r->rows[row][1];
    const u16* p = type03_param[row];
    begin(0, 7);
    set_colour(suu2_color[1]);
    if (v / 10) digit(v / 10, p[2], p[3]);
    digit(v % 10, p[2] + 20, p[3]);
    set_colour(suu2_color[0]);
    sprite(p[0], p[1], 19, 19, p[2] + 40, p[3], 20, 10);
}

// Draws value in up to three places and then two decimals. Only the places below 1000 are looked
// at, so value has to stay within 0 to 999.
void five_digits(ResultWork* r, s32 value, s32 which, s32 hundredths, bool final, const s16 (*pos)[2], s32 dy) {
    bool drawn = false;
    for (s32 i = 0, div = 100; i < 3; i++, div /= 10) {
        const s32 d = value / div % 10;
        // Leading zeros are left out, but the ones place is drawn even for 0; once a digit has
        // appeared, later zeros are kept, as in 100.
        if (d == 0 && !drawn && i < 2) continue;
        drawn = true;
        digit(d, pos[i][0], pos[i][1] + dy);
    }
    for (s32 i = 0; i < 2; i++) {
        s32 d;
        if (final) {
            d = i == 0 ? hundredths % 100 / 10 : hundredths % 10;
        } else {
            const s32 v = r->flicker[which] % 100;
            d = i == 0 ? v / 10 : v % 10;
            // The value moves on after each digit, so the two places come from different numbers:
            // from 30 with a step of 45 the first digit is 3, the value becomes 75 and the second
            // digit is 5. Drawing therefore changes state here.
            r->flicker[which] = s16((r->flicker[which] + cock01_rnd_data[which]) % 100);
        }
        digit(d, pos[3 + i][0], pos[3 + i][1] + dy);
    }
}

void suu3_disp(ObjWork* w, s32 row) {
    ResultWork* r = result_work(w);
    const s32 dy = row == 7 ? 12 : 0;
    begin(0, 7);
    set_colour(suu3_color);
    for (const Spr& s : suu3_param) sprite(s.l, s.t, s.dx, s.dy, s.x, s.y + dy, s.w, s.h);
    // The decimals settle only when the counter is two rows further on: row 6 flickers until row 8
    // is reached. Rows 6 and 7 share flicker entry 0 but have their own final hundredths.
    five_digits(r, r->rows[row][1], 0, r->hundredths[row - 6], r->row > row + 1, suu3_pos, dy);
}

void time_disp(ObjWork* w, s32 row) {
    ResultWork* r = result_work(w);
    begin(0, 7);
    set_colour(time_color);
    for (const Spr& s : time_param) sprite(s);
    // With row 10 the same test needs r->row to be 12, so the time's decimals flicker until the
    // whole count is over.
    five_digits(r, r->rows[row][1], 2, r->hundredths[2], r->row > row + 1, time_pos, 0);
}

void rank_disp(ObjWork* w, s32 row) {
    // The limit of 0 to 14 keeps the index inside the insignia and option tables, which have five
    // pictures per side and fifteen classes.
    const s32 cls = result_work(w)->rows[row][1] < 0 ? 0 : result_work(w)->rows[row][1] > 14 ? 14 : result_work(w)->rows[row][1];
    const s32 side = pl_work(result_player(w) & 3)->cfg.team ? 1 : 0;
    begin(1, 7);
    set_colour(rank_color);
    const s16* q = rank_param[cls / 3 + 5 * side];
    sprite(q[0], q[1], q[2], q[3], 231, 171, 64, 16);
    // ab holds how many marks of each of the two kinds to draw, and that count also picks the row
    // of x positions. Class 7 on side 0 has {0, 2}, two bars at 240 and 270; on side 1 it has {1,
    // 0}, one mark at 232.
    const u8* ab = rank_option_tbl[cls][side];
    for (s32 i = 0; i < ab[0]; i++) sprite(448 + 16 * side, 256, 15, 15, rank_pos_tbl[side][ab[0]][i], 176, 8, 8);
    for (s32 i = 0; i < ab[1]; i++) sprite(480, 256, 23, 7, rank_pos1_tbl[ab[1]][i], 178, 12, 4);
}

void vantrel_disp(ObjWork* w) {
    const s32 level = pl_work(result_player(w) & 3)->cfg.wq_grade;
    // The picture table covers grades 1 to 6; for any other grade both the picture and the rule
    // below it are left out.
    if (level < 1 || level > 6) return;
    begin(1, 7);
    DrawParam.alpha_mode = 2;
    set_colour(vantrel_color[0]);
    sprite(vantrel_uv_tbl[level - 1][0], vantrel_uv_tbl[level - 1][1], 31, 31, 262, 191, 32, 16);
    begin(-1, 7);
    DrawParam.colours = &vantrel_color[1];
    static const s32 line[4] = {24, 205, 0, 0};
    static const u16 wh[2] = {271, 1};
    DrawParam.vertices = line;
    DrawParam.tile_size = reinterpret_cast<const u32*>(wh);
    DrawTile2D(&DrawParam);
}

// A pilot name from the name picture: band s, n characters.
void name_disp(s32 s, s32 x, s32 y, bool own_blink) {
    VramW* names = NfName_texture;
    const s32 n = Sys2->pl_name_len[s & 3] < 0 ? 0 : Sys2->pl_name_len[s & 3] > 16 ? 16 : Sys2->pl_name_len[s & 3];
    if (!names || n == 0) return;
    for (s32 pass = 0; pass < 2; pass++) {
        begin(-1, pass ? 10 : 9);
        DrawParam.texture = names;
        DrawParam.alpha_mode = u8(pass ? 4 : 2);
        set_colour(pass ? rgba(48, 48, 48, 128) : own_blink ? rgba(128, 20, 20, 128) : rgba(128, 128, 128, 128));
        // Each slot has a band 24 texels high and each character 20 texels, shown 18 wide. Slot 2
        // with five characters reads 99 texels from (1, 49) onto 90 pixels; the second pass is a
        // dark copy one pixel down and to the right.
        sprite(1, 24 * s + 1, 20 * n - 1, 22, x + pass, y + pass, 18 * n, 10);
    }
}

void ranking_disp(ObjWork* w) {
    const s32 own = result_player(w) & 3;
    for (s32 r = 0; r < 4; r++) {
        const s32 s = Sys->result_order[r];
        // A rank whose entry is above 3 has no unit slot behind it and its line stays empty.
        if (s > 3) continue;
        const s32 x = 320, y = 44 * r;
        begin(-1, 5);
        set_colour(rank1_col0);
        static s32 line[4];
        static const u16 wh[2] = {272, 2};
        line[0] = 24 + x, line[1] = 73 + y;
        DrawParam.vertices = line;
        DrawParam.tile_size = reinterpret_cast<const u32*>(wh);
        DrawTile2D(&DrawParam);
        const s32 side = pl_work(s)->cfg.team ? 1 : 0;
        begin(2, 6);
        set_colour(rgba(127, 114, 48, 64));
        sprite(256 + 40 * side, 0, 39, 79, 215 + x, 33 + y, 40, 40);
        // The right half uses the texels of the left half backwards: for side 0 it runs from 295
        // down to 256, which completes a symmetrical emblem.
        sprite(295 + 40 * side, 0, -39, 79, 255 + x, 33 + y, 40, 40);
        begin(0, 6);
        set_colour(rank1_col1[0]);
        sprite(256 + 48 * r, 80, 47, 47, 42 + x, 49 + y, 48, 24);
        const Spr& suf = rank1_param[1];
        sprite(suf.l, suf.t, suf.dx, suf.dy, 85 + x, 55 + y, 40, 18);
        // The counter's cycle runs 0 to 15, so the player's own name is reddish for nine ticks of
        // every sixteen.
        name_disp(s, 122 + x, 61 + y, s == own && result_cycle(w) < 9);
        const s8 pic = Sys->result_pic[r];
        if (pic >= 0 && pic < kResultTypes && Ranking_miniKX[pic]) {
            VramW* t = ee_as<VramW>(Ranking_miniKX[pic]);
            Set_rt_load_tex(t, 16 + r);
            begin(-1, 7);
            DrawParam.texture = t;
            set_colour(rgba(112, 112, 112, 128));
            // The picture is drawn in two parts at half height: texel rows 16 to 128 as the unit,
            // and the top 16 rows as a separate strip at the depth set below.
            sprite(0, 16, 128, 112, 169 + x, 19 + y, 128, 56);
            DrawParam.depth = 8;
            set_colour(rgba(128, 128, 128, 128));
            sprite(0, 0, 128, 16, 122 + x, 53 + y, 128, 8);
        }
    }
}

void type03_trans(ObjWork* w) {
    const ResultWork* r = result_work(w);
    // Rows appear as the counter reaches them. The limit of 11 is needed because r->row ends at
    // 12.
    const s32 last = r->row < 11 ? r->row : 11;
    for (s32 row = 0; row <= last; row++) {
        if (row == 6 || row == 7) suu3_disp(w, row);
        else if (row == 10) time_disp(w, row);
        else if (row == 11) rank_disp(w, row);
        else suu2_disp(w, row);
    }
    // The ranking appears when the last row starts, before its count is finished.
    if (r->row >= 11) {
        vantrel_disp(w);
        ranking_disp(w);
    }
}

// ---- type 5: continue prompt -----------------------------------------------------------------

void type05_main(ObjWork* w) { continue_main(w, false); }

void type05_trans(ObjWork* w) {
    const s32 pl = result_player(w);
    const s8 state = result_state(pl);
    const ResultWork* r = result_work(w);
    const bool left = pl == 0;
    begin(0, 13);
    auto draw = [&](const Spr& s, s32 x, f32 f) {
        set_colour(fade_rgba(rgba(128, 128, 128, 128), f));
        sprite(s.l, s.t, s.dx, s.dy, s.x + x, s.y, s.w, s.h);
    };
    draw(type05_param[0], left ? 32 : 352, r->fade[0]);
    const s8 count = result_cont_count(pl);
    // The count digit has a picture for 0 to 9 only.
    if (state == 1 && count >= 0 && count < 10) {
        set_colour(fade_rgba(rgba(128, 128, 128, 128), r->fade[1]));
        sprite(256 + 24 * count, 160, 23, 31, left ? 148 : 468, 112, 24, 16);
    }
    if (state == 2) draw(type05_param[1], left ? 128 : 448, r->fade[2]);
    // States 3 and 4 pick entries 2 and 3; they are drawn over the prompt, which this set keeps in
    // every state.
    if (state == 3 || state == 4) draw(type05_param[state - 1], left ? 32 : 352, r->fade[3]);
}

// ---- dispatch --------------------------------------------------------------------------------

const ObjFunc cock01_main_jmp[6] = {type00_main, type01_main, type02_main, type03_main, type04_main, type05_main};
// Must stay in the same order as cock01_main_jmp, since one type number indexes both.
const ObjFunc type_trans_tbl[6] = {type00_trans, type01_trans, type02_trans, type03_trans, type04_trans, type05_trans};

void cock01_move(ObjWork* w) { result_phases(w, cock01_main_jmp, type_trans_tbl, 6); }

}  // namespace

// The param is the player plus one, and pidx takes the one off again: player 0 travels as 1 and
// uses scroll entry 0.
void Cock01_Set(s32 type, s32 player) {
    KX_TRACE("Cock01_Set %d %d", type, player);
    result_spawn(type, player + 1, player, cock01_move);
}
