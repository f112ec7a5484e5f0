// Result overlay set 03: one human on this console. A tinted backdrop from the
// stage clear on, then one statistics page of fourteen rows counted up one by
// one, the continue prompt, the static noise and the retry window.
#include "frontend/result.h"

#include <initializer_list>

#include "battle/cockpit_tbl.h"
#include "battle/one_work.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "frontend/result_layout.h"
#include "frontend/result_work.h"
#include "frontend/window_frame.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "world/work.h"

// Shows the result page of a single human player, built from objects that share cock03_move and
// differ by type number. Type 0 is the tinted backdrop; type 1 fades in the header and then spawns
// the captions, rules, prompt, noise and retry objects. The counter collects its targets from the
// local unit slot once, then raises a running value row by row, and the trans steps draw only what
// has been reached. Almost every picture goes through Sprite_disp as a pair of indices into a
// texture table and a position table. The end of the count sets Sys->skip_ok for the battle-end
// flow.
s16 cock03_rnd_data[3];

namespace {

using namespace result_draw;

using namespace result_layout;

constexpr u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }
constexpr s8 kArcade = 0, kCampaign = 2, kLink = 4;

// Both tables are worked out at compile time; the references below only give them the names used
// in the drawing code.
constexpr auto kUv = uv_table<kUv3Count>(uv3_of);
constexpr auto kPos = pos_table<kPos3Count>(pos3_of);
const s16 (&cock3_uv_tbl)[kUv3Count][4] = kUv.v;
const s32 (&cock3_pos_tbl)[kPos3Count][4][4] = kPos.v;

// Entry 0 is the plain colour, 1 and 2 tint the small counts, 3 is for the rules, and 4 to 7 are
// the four backdrop corners in the order of type00_pos0.
const u32 cock3_color[8] = {rgba(128, 128, 128, 128), rgba(128, 128, 40, 128), rgba(128, 50, 60, 128),
                            rgba(255, 255, 255, 48),  rgba(0, 127, 0, 32),     rgba(0, 127, 0, 32),
                            rgba(0, 0, 127, 128),     rgba(0, 0, 127, 128)};

const s32 type00_pos0[4][4] = {{0, 0, 0, 0}, {640, 0, 0, 0}, {0, 480, 0, 0}, {640, 480, 0, 0}};
// First position entry of the header by language and side; the three pieces use consecutive
// entries, so language 2 on side 1 takes 78, 79 and 80.
const s16 type01_data[5][2] = {{0, 3}, {62, 65}, {75, 78}, {88, 91}, {101, 104}};

// Element 0 of each language row is the number of captions, and the captions follow from element
// 1.
struct CaptionTable {
    s16 uv[5][23];
    s16 pos[5][23];
};
constexpr CaptionTable make_captions() {
    CaptionTable t{};
    for (int l = 0; l < 5; l++) {
        // Language 0 shows 22 captions and the others 19. All 22 entries are filled in for every
        // language, but the count stops the loop in type02_trans earlier.
        t.uv[l][0] = t.pos[l][0] = s16(l == 0 ? 22 : 19);
        for (int i = 0; i < 22; i++) t.uv[l][1 + i] = s16(26 + i), t.pos[l][1 + i] = s16(6 + i);
    }
    return t;
}
constexpr CaptionTable kCaptions = make_captions();
const s16 (&type02_uv_data)[5][23] = kCaptions.uv;
const s16 (&type02_pos_data)[5][23] = kCaptions.pos;

// Screen x and y of the first digit place. The zero rows 1, 2, 4 and 5 have their own drawing
// functions and never read this table.
const u16 type03_param[14][2] = {{236, 44}, {0, 0},    {0, 0},    {236, 92}, {0, 0},    {0, 0},    {520, 62},
                                 {520, 76}, {520, 90}, {520, 104}, {520, 118}, {520, 132}, {520, 166}, {520, 180}};
// Indexed by class, then side; the pair is the number of marks of the first and of the second
// kind.
const u8 rank_option_tbl[15][2][2] = {
    {{0, 0}, {0, 0}}, {{1, 0}, {1, 0}}, {{2, 0}, {2, 0}}, {{0, 0}, {0, 0}}, {{1, 0}, {1, 0}},
    {{2, 0}, {2, 0}}, {{0, 1}, {0, 0}}, {{0, 2}, {1, 0}}, {{0, 3}, {2, 0}}, {{0, 1}, {0, 0}},
    {{0, 2}, {1, 0}}, {{0, 3}, {2, 0}}, {{0, 1}, {0, 0}}, {{0, 2}, {1, 0}}, {{0, 3}, {2, 0}},
};
// Indexed by side, then by the number of marks, so that one mark sits centrally and two spread
// out. The values are x offsets added to the sprite's own position.
const s16 rank_pos_tbl[2][3][2] = {{{0, 0}, {231, 0}, {231, 240}}, {{0, 0}, {232, 0}, {232, 239}}};
const s16 rank_pos1_tbl[4][3] = {{0, 0, 0}, {255, 0, 0}, {240, 270, 0}, {235, 255, 274}};

// ---- helpers ---------------------------------------------------------------------------------

s8 kind() { return Sys2->game_kind; }
// These two kinds show the pilot class; the others leave out its caption and insignia.
bool arcade_or_link() { return kind() == kArcade || kind() == kLink; }
// The language indexes tables with five rows, so a value out of range falls back to 0.
s32 lang() { return Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0; }

// The side the header shows.
s32 header_side() {
    const s8 local = Sys2->local_slot & 3;
    if (kind() == kLink) return Sys2->pl_side[local] ? 1 : 0;
    if (kind() == kCampaign) return OneWork.faction ? 1 : 0;
    // Outside link play and the campaign the entry bits choose the slot: only the second bit set
    // (2) means slot 1, while 0, 1 and 3 mean slot 0.
    const s32 m = Sys->entry_mask & 3;
    return Sys2->pl_side[m == 2 ? 1 : 0] == 1 ? 1 : 0;
}

void Sprite_disp(DrawParamRec* p, s32 uv, s32 pos) {
    // Indices outside the tables draw nothing, which matters because many callers compute them
    // from game values.
    if (!p->texture || uv < 0 || uv >= kUv3Count || pos < 0 || pos >= kPos3Count) return;
    p->uvs = reinterpret_cast<const u32*>(cock3_uv_tbl[uv]);
    p->vertices = cock3_pos_tbl[pos];
    DrawSprite2D2(p);
}

void cock03_move(ObjWork* w);
// The param is 0, as this set has one page and keeps no scroll state per player.
ObjWork* spawn_child(const ObjWork* w, s32 type) { return result_spawn(type, 0, result_player(w), cock03_move); }

// ---- type 0: backdrop ------------------------------------------------------------------------

void type00_main(ObjWork* w) { draw_req(w); }

// The backdrop's main step does nothing but request drawing. It does not look at the result state,
// so it stays when the header and counter end.
void type00_trans(ObjWork*) {
    begin(-1, 3);
    strip(type00_pos0, 4, &cock3_color[4]);
}

// ---- type 1: header, frame and spawner -------------------------------------------------------

void type01_main(ObjWork* w) {
    if (result_state(result_player(w)) != 0) {
        w->phase = PHASE_DIE;
        return;
    }
    ResultWork* r = result_work(w);
    result_cycle(w) = s16((result_cycle(w) + 1) & 31);
    if (w->step == 0) {
        w->step = 1;
        // Twenty ticks of 0.05 give a full fade. After a skip the value may be far lower, so it is
        // set to 1.0 before the children start.
        result_timer_of(w) = 20;
        r->fade[0] = 0.0f;
    } else if (w->step == 1) {
        rise(r->fade[0], 0.05f);
        result_timer_of(w)--;
        if (result_timer_of(w) <= 0 || skip()) {
            w->step = 2;
            r->fade[0] = 1.0f;
            for (s32 t : {2, 4, 5, 6, 7, 8}) spawn_child(w, t);
        }
    }
    draw_req(w);
}

void type01_trans(ObjWork* w) {
    const f32 f = result_work(w)->fade[0];
    const s32 side = header_side();
    for (s32 i = 0; i < 3; i++) {
        begin(i == 0 ? 1 : 0, 14);
        set_colour(fade_rgba(rgba(128, 128, 128, 128), f));
        // Textures 20 to 22 belong to side 0 and 23 to 25 to side 1, while the screen positions
        // also depend on the language.
        Sprite_disp(&DrawParam, (side ? 23 : 20) + i, type01_data[lang()][side] + i);
    }
    begin(-1, 14);
    GFlameTrans(2, f);
}

// ---- types 2 and 4: captions and rules -------------------------------------------------------

void type02_main(ObjWork* w) { slide_main(w, spawn_child); }
void type04_main(ObjWork* w) { slide_main(w, spawn_child); }

void type02_trans(ObjWork* w) {
    begin(0, 14);
    set_offset(0, s32(w->pos[1]));
    DrawParam.colours = &cock3_color[0];
    const s32 l = lang();
    const s32 n = type02_uv_data[l][0];
    for (s32 i = 0; i < n; i++) {
        // Skipping the entry rather than shortening the list leaves the later captions at their
        // own positions.
        if (i == 5 && !arcade_or_link()) continue;   // the class caption
        Sprite_disp(&DrawParam, type02_uv_data[l][1 + i], type02_pos_data[l][1 + i]);
    }
}

void type04_trans(ObjWork* w) {
    begin(-1, 14);
    set_offset(0, s32(w->pos[1]));
    DrawParam.colours = &cock3_color[3];
    cock_waku_disp(&DrawParam, arcade_or_link() ? 75 : 74);
}

// ---- type 3: the counter ---------------------------------------------------------------------

s32 clampi(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

// Fills element 0 of each row with the target and leaves element 1, the running value, at 0 for
// type03_main to raise. The targets are clamped to what the digit places can show.
void result_set(ObjWork* w) {
    ResultWork* r = result_work(w);
    const s32 slot = Sys2->local_slot & 3;
    const PlWork* u = pl_work(slot);
    for (auto& row : r->rows) row[0] = row[1] = 0;
    s32 all = 0;
    for (s32 i = 0; i < 6; i++) {
        const s32 n = u->res_destroyed[0][i] + u->res_destroyed[1][i];
        // The total adds the unclamped numbers: two kinds with 600 each keep 600 in their own rows
        // and give 1200, shown as 999 in row 0.
        all += n;
        r->rows[6 + i][0] = s16(clampi(n, 0, 999));
    }
    // Three digits: the sum of the twelve counts holds at 999.
    r->rows[0][0] = s16(clampi(all, 0, 999));
    // The return value is the part before the decimal point; the two decimals go to hundredths,
    // which suu3_disp reads with row - 1.
    r->rows[1][0] = result_rate(u->res_hits, u->res_attacks, &r->hundredths[0]);
    r->rows[2][0] = result_evasion(slot, &r->hundredths[1], kind() == kCampaign);
    const s32 side = u->cfg.team ? 1 : 0;
    r->rows[3][0] = s16(clampi(Sys->side_destroyed[side], 0, 999));
    if (kind() == kCampaign) {
        const s8 keep = Sys2->time_limit_no;
        // result_time runs with this setting changed for the campaign. The old value must be put
        // back straight afterwards because Sys2 is shared with the rest of the game.
        Sys2->time_limit_no = 4;
        r->rows[4][0] = result_time(&r->hundredths[2]);
        Sys2->time_limit_no = keep;
    } else {
        r->rows[4][0] = result_time(&r->hundredths[2]);
    }
    // Running value and target are set alike, so the class appears at once instead of climbing
    // through the lower ones.
    r->rows[5][0] = r->rows[5][1] = s16(clampi(u->cfg.pilot_rank, 0, 14));
    r->rows[12][0] = s16(clampi(u->res_kills, 0, 999));
    // What the rest of the side destroyed: the side's total less the player's own kills, held at 0
    // if the kills are the larger number.
    r->rows[13][0] = s16(clampi(Sys->side_destroyed[side] - u->res_kills, 0, 999));
    // The flicker starts from the real decimals and wanders off from there until the row settles.
    for (s32 i = 0; i < 3; i++) r->flicker[i] = r->hundredths[i];
}

void type03_main(ObjWork* w) {
    for (s16& d : cock03_rnd_data) d = s16(Random() & 0x7f);
    KX_TRACE("result rnd_data %d %d %d", cock03_rnd_data[0], cock03_rnd_data[1], cock03_rnd_data[2]);
    result_cycle(w) = s16((result_cycle(w) + 1) & 15);
    if (result_state(result_player(w)) != 0) {
        w->phase = PHASE_DIE;
        return;
    }
    ResultWork* r = result_work(w);
    if (w->step == 0) {
        w->step = 1;
        result_set(w);
        result_timer_of(w) = 0;
        r->row = 0;
    } else if (w->step == 1) {
        bool done = false;
        if (skip()) {
            // The normal count ends on 14, a skip on 13. Both work, because the drawing limits the
            // row to 13 and each of its tests is already met at 13.
            r->row = 13;
            for (auto& row : r->rows) row[1] = row[0];
            done = true;
        } else if (r->rows[r->row][1] < r->rows[r->row][0]) {
            // One unit per tick, plus one tick to move to the next row, so a row with target 50
            // lasts 51 ticks unless skipped.
            r->rows[r->row][1]++;
        } else if (++r->row >= 14) {
            done = true;
        }
        if (done) {
            w->step = 2;
            // Set in the tick the count ends, whether by skip or normally; step 2 then keeps it
            // from being repeated.
            Sys->skip_ok = 1;
            KX_TRACE("result_done set 03 player %d", result_player(w));
        }
        if (result_timer_of(w) == 0) CpSnd_comn_se_const(nullptr, 59);
        result_timer_of(w) = s16((result_timer_of(w) + 1) % 6);
    }
    draw_req(w);
}

// Digits with leading zeros suppressed; large digits below 10 textures, small from 10.
void digits(s32 value, s32 n, bool small, const s32* pos, s32 x, s32 y, s32 step, s32 cell) {
    bool drawn = false;
    s32 div = 1;
    // The divisor starts at the highest place: n = 3 gives 100, then 10, then 1.
    for (s32 i = 1; i < n; i++) div *= 10;
    for (s32 i = 0; i < n; i++, div /= 10) {
        const s32 d = value / div % 10;
        if (d == 0 && !drawn && i < n - 1) continue;
        drawn = true;
        // With pos, each digit has a position entry of its own; without it, one cell is shifted by
        // step. For 42 in three places with step 20 the first place is blank, 4 goes to x + 20 and
        // 2 to x + 40, which keeps numbers aligned on the right.
        set_offset(x + (pos ? 0 : step * i), y);
        Sprite_disp(&DrawParam, (small ? 10 : 0) + d, pos ? pos[i] : cell);
    }
}

void suu2_disp(ObjWork* w, s32 row) {
    const ResultWork* r = result_work(w);
    begin(0, 14);
    const bool large = row < 6;
    // Rows 0 and 3 use large plain digits, rows 6 to 11 small ones in the second colour and rows
    // 12 and 13 small ones in the third.
    DrawParam.colours = &cock3_color[large ? 0 : row < 12 ? 1 : 2];
    const s32 v = clampi(r->rows[row][1], 0, 999);
    digits(v, 3, !large, nullptr, type03_param[row][0], type03_param[row][1], large ? 20 : 16, large ? 60 : 61);
}

void two_hundredths(ResultWork* r, s32 which, s32 final_value, bool final, s32 pos0, s32 y) {
    for (s32 i = 0; i < 2; i++) {
        s32 d;
        if (final) {
            d = i == 0 ? final_value % 100 / 10 : final_value % 10;
        } else {
            const s32 v = r->flicker[which] % 100;
            d = i == 0 ? v / 10 : v % 10;
            // Stepping after each digit makes the two places change independently: from 80 with a
            // step of 33 the tens show 8, the value wraps to 13 and the ones show 3.
            r->flicker[which] = s16((r->flicker[which] + cock03_rnd_data[which]) % 100);
        }
        set_offset(0, y);
        Sprite_disp(&DrawParam, 10 + d, pos0 + i);
    }
}

void suu3_disp(ObjWork* w, s32 row) {
    ResultWork* r = result_work(w);
    const s32 y = row == 2 ? 16 : 0;
    begin(0, 14);
    DrawParam.colours = &cock3_color[0];
    set_offset(0, y);
    Sprite_disp(&DrawParam, 48, 28);
    Sprite_disp(&DrawParam, 49, 29);
    static const s32 ints[3] = {30, 31, 32};
    digits(clampi(r->rows[row][1], 0, 999), 3, false, ints, 0, y, 0, 0);
    // Row 1 keeps flickering until the counter reaches row 3, and row 2 until row 4. Both rows use
    // flicker entry 0.
    two_hundredths(r, 0, r->hundredths[row - 1], r->row > row + 1, 33, y);
}

void time_disp(ObjWork* w, s32 row) {
    ResultWork* r = result_work(w);
    begin(0, 14);
    DrawParam.colours = &cock3_color[0];
    set_offset(0, 0);
    Sprite_disp(&DrawParam, 50, 35);
    Sprite_disp(&DrawParam, 51, 36);
    static const s32 ints[3] = {37, 38, 39};
    digits(clampi(r->rows[row][1], 0, 999), 3, false, ints, 0, 0, 0, 0);
    // The same delay as in suu3_disp, written out for row 4: the decimals settle when row 6
    // begins.
    two_hundredths(r, 2, r->hundredths[2], r->row >= 6, 40, 0);
}

void rank_disp(ObjWork* w, s32 row) {
    // The counter still passes through this row in the other kinds; it just leaves no picture.
    if (!arcade_or_link()) return;
    const s32 cls = clampi(result_work(w)->rows[row][1], 0, 14);
    const s32 side = header_side();
    begin(1, 13);
    DrawParam.colours = &cock3_color[0];
    // Three classes share one insignia, with five insignia per side: class 14 on side 1 gives 67 +
    // 4 + 5 = 76.
    Sprite_disp(&DrawParam, 67 + cls / 3 + 5 * side, 44);
    begin(0, 14);
    DrawParam.colours = &cock3_color[0];
    Sprite_disp(&DrawParam, 52 + cls, cls == 0 ? 42 : 43);
    // Class 8 on side 0 has {0, 3}, so sprite 57 is drawn at offsets 235, 255 and 274; on side 1
    // it has {2, 0}, so sprite 56 is drawn at 232 and 239.
    const u8* ab = rank_option_tbl[cls][side];
    begin(1, 14);
    DrawParam.colours = &cock3_color[0];
    for (s32 i = 0; i < ab[0]; i++) {
        set_offset(rank_pos_tbl[side][ab[0]][i], 0);
        Sprite_disp(&DrawParam, 55 + side, 45 + side);
    }
    for (s32 i = 0; i < ab[1]; i++) {
        set_offset(rank_pos1_tbl[ab[1]][i], 0);
        Sprite_disp(&DrawParam, 57, 47);
    }
}

void vantrel_disp(ObjWork* w) {
    const s32 level = pl_work(Sys2->local_slot & 3)->cfg.wq_grade;
    const bool al = arcade_or_link();
    begin(0, 13);
    DrawParam.colours = &cock3_color[0];
    Sprite_disp(&DrawParam, 80, al ? 48 : 49);
    begin(-1, 13);
    DrawParam.colours = &cock3_color[3];
    cock_waku_disp(&DrawParam, al ? 72 : 73);
    begin(1, 13);
    DrawParam.alpha_mode = 2;
    DrawParam.colours = &cock3_color[0];
    // Grades 1 to 6 use textures 81 to 86, between the caption at 80 and the prompt at 87. Grade 0
    // would repeat the caption, so type03_trans does not call this function for it.
    Sprite_disp(&DrawParam, 80 + level, al ? 50 : 51);
}

void type03_trans(ObjWork* w) {
    const ResultWork* r = result_work(w);
    const s32 last = r->row < 13 ? r->row : 13;
    for (s32 row = 0; row <= last; row++) {
        if (row == 1 || row == 2) suu3_disp(w, row);
        else if (row == 4) time_disp(w, row);
        else if (row == 5) rank_disp(w, row);
        else suu2_disp(w, row);
    }
    // Shown from the start of the last row, and only for a unit with a grade.
    if (r->row >= 13 && pl_work(Sys2->local_slot & 3)->cfg.wq_grade != 0) vantrel_disp(w);
}

// ---- type 5: continue prompt -----------------------------------------------------------------

void type05_main(ObjWork* w) { continue_main(w, true); }

void type05_trans(ObjWork* w) {
    const s32 pl = result_player(w);
    const s8 state = result_state(pl);
    const ResultWork* r = result_work(w);
    begin(0, 13);
    auto grey = [](f32 f) { set_colour(fade_rgba(rgba(128, 128, 128, 128), f)); };
    // The prompt is drawn up to state 2; in states 3 and 4 another picture takes its place.
    if (state <= 2) {
        grey(r->fade[0]);
        Sprite_disp(&DrawParam, 87, 52);
    }
    if (state == 2) {
        grey(r->fade[2]);
        Sprite_disp(&DrawParam, 88, 53);
    }
    const s8 count = result_cont_count(pl);
    // The digit's texels are computed here, not looked up, so Sprite_disp and its texture test are
    // bypassed and the test is repeated. A count of 5 reads texels 376 to 400.
    if (state == 1 && count >= 0 && count < 10 && DrawParam.texture) {
        static s16 uv[4];
        uv[0] = s16(256 + 24 * count), uv[1] = 160, uv[2] = s16(280 + 24 * count), uv[3] = 192;
        grey(r->fade[1]);
        DrawParam.uvs = reinterpret_cast<const u32*>(uv);
        DrawParam.vertices = cock3_pos_tbl[56];
        DrawSprite2D2(&DrawParam);
    }
    if (state == 3 || state == 4) {
        grey(r->fade[3]);
        // State 3 uses texture 89 at position 54, state 4 texture 90 at position 55.
        Sprite_disp(&DrawParam, 86 + state, 51 + state);
    }
}

// ---- types 7 and 8: retry window and cursor (no closing step) ----------------------------------

void type07_main(ObjWork* w) {
    if (w->step == 0) {
        // Until retry_open reports true the function leaves before draw_req, so no drawing is
        // requested for the window.
        if (!retry_open(w)) return;
    } else {
        retry_blink(w, result_state(result_player(w)));
    }
    draw_req(w);
}

// Sprite_disp is passed along so that the shared window code draws from this set's own tables.
void type07_trans(ObjWork* w) { retry_window_trans(w, 0, Sprite_disp, 57); }

void type08_main(ObjWork* w) {
    ResultWork* r = result_work(w);
    if (w->step == 0) {
        if (!cursor_open(w)) return;
    } else {
        if (result_timer_of(w) > 0) result_timer_of(w)--;
        rise(r->fade[0], 0.03f);
        // In state 6 the cursor pulses at four times the usual rate.
        cursor_pulse(r, result_state(result_player(w)) == 6 ? 0.08f : 0.02f);
    }
    draw_req(w);
}

void type08_trans(ObjWork* w) { retry_cursor_trans(w, 0); }

// ---- dispatch --------------------------------------------------------------------------------

const ObjFunc cock03_main_jmp[9] = {type00_main, type01_main, type02_main, type03_main, type04_main,
                                    type05_main, noise_main,  type07_main, type08_main};
// Types are positions in both tables, so a new type needs an entry at the same place in each and a
// higher count in cock03_move.
const ObjFunc type_trans_tbl[9] = {type00_trans, type01_trans, type02_trans, type03_trans, type04_trans,
                                   type05_trans, noise_trans, type07_trans, type08_trans};

void cock03_move(ObjWork* w) { result_phases(w, cock03_main_jmp, type_trans_tbl, 9); }

}  // namespace

void Cock03_Set(s32 type, s32 player) {
    KX_TRACE("Cock03_Set %d %d", type, player);
    result_spawn(type, 0, player, cock03_move);
}
