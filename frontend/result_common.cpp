// What the result overlay sets share: the per-player battle-end state, the
// element spawn, fades, the result rows, the player ranking and the choice of
// the small unit pictures.
#include "frontend/result_work.h"

#include "battle/cockpit_tbl.h"
#include "battle/game_body.h"
#include "battle/stage_model_tbl.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/vram.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "world/work.h"

namespace {

// Any player number other than 0 or 1 reads entry 0, so the getters below never index outside
// their two-entry arrays.
s32 pidx(s32 player) { return player >= 0 && player < 2 ? player : 0; }
s32 clampi(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

// Indexed by unit row, colour, loadout and a last pair of which make_kx fills only byte 0; byte 1
// stays 0.
struct KxTable {
    u8 v[32][2][5][2];
};

// Row 0 has a picture per loadout; the other rows one picture per colour.
constexpr KxTable make_kx() {
    KxTable t{};
    constexpr u8 row0[2][5] = {{0, 1, 2, 3, 0}, {35, 36, 37, 38, 35}};
    // The numbers run without gaps: colour 0 takes 0 to 34 and colour 1 takes 35 to 69. Row 1
    // gives 4 or 39 for every loadout, row 31 gives 34 or 69. In row 0, loadout 4 repeats loadout
    // 0.
    for (int r = 0; r < 32; r++)
        for (int c = 0; c < 2; c++)
            for (int l = 0; l < 5; l++) t.v[r][c][l][0] = r == 0 ? row0[c][l] : u8((c ? 38 : 3) + r);
    return t;
}
constexpr KxTable kKx = make_kx();

}  // namespace

const u8 (&kx_model_no)[32][2][5][2] = kKx.v;

s8 result_state(s32 player) { return Sys2->cont_disp[pidx(player)]; }
s16 result_timer(s32 player) { return Sys2->cont_timer[pidx(player)]; }
s8 result_cont_count(s32 player) { return Sys2->cont_count[pidx(player)]; }
s8 result_retry(s32 player) { return Sys2->retry_choice[pidx(player)] ? 1 : 0; }

// Returns null when PulWork has no work to give, so callers must test the result. Type, param and
// player are cut to a byte; the player goes in param[1].
ObjWork* result_spawn(s32 type, s32 param, s32 player, ObjFunc move) {
    ObjWork* w = PulWork(0, kResultList, 0);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_OVERLAY;
    w->number = 3;
    w->type = u8(type);
    w->param[0] = u8(param);
    w->param[1] = u8(player);
    w->trans_layer = 0;
    w->move = move;
    return w;
}

// One phase step per call: the init call only picks the draw function, and the type's main first
// runs on the next call. Dying takes two calls, and PshWork gives the work back in the second, so
// w must not be used after that. A type at or beyond count gets draw function 0 and runs no main.
void result_phases(ObjWork* w, const ObjFunc* mains, const ObjFunc* trans, s32 count) {
    switch (w->phase) {
    case PHASE_INIT:
        w->phase = PHASE_MAIN;
        w->step = 0;
        w->trans = trans[w->type < count ? w->type : 0];
        break;
    case PHASE_MAIN:
        if (w->type < count) mains[w->type](w);
        break;
    case PHASE_DIE: w->phase = PHASE_ERASE; break;
    case PHASE_ERASE: PshWork(w); break;
    default: break;
    }
}

// The clamp keeps the result within one byte, so fade_rgba can join channels without spilling into
// the next one. Fractions are dropped: 128 at 0.5 gives 64.
u32 fade_channel(u32 c, f32 fade) {
    const f32 v = f32(c) * fade;
    return v <= 0.0f ? 0u : v >= 255.0f ? 255u : u32(v);
}

// All four bytes are scaled, the top one included: 0x80808080 at 0.5 becomes 0x40404040.
u32 fade_rgba(u32 rgba, f32 fade) {
    u32 out = 0;
    for (int i = 0; i < 4; i++) out |= fade_channel(rgba >> (8 * i) & 0xff, fade) << (8 * i);
    return out;
}

// Both parts are truncated, not rounded: 2 of 3 gives 66 and hundredths 66. From 100 up the
// hundredths stay 0, as they do for a zero or negative den. The products are s32, so below 100
// percent num must not exceed 214748.
s16 result_rate(s32 num, s32 den, s16* hundredths) {
    *hundredths = 0;
    if (den <= 0) return 0;
    const s32 rate = num * 100 / den;
    if (rate < 100) *hundredths = s16(num * 10000 / den % 100);
    return s16(rate);
}

// Evaded shots over aimed plus guarded ones: 10 aimed, 3 hits and 2 guarded give 7 / 12, or 58.33.
// With campaign_full, a player with all three counts at 0 scores 100; without it the zero divisor
// makes that 0.
s16 result_evasion(s32 slot, s16* hundredths, bool campaign_full) {
    const PlWork* u = pl_work(slot);
    *hundredths = 0;
    if (campaign_full && u->res_aimed_at == 0 && u->res_hits_taken == 0 && u->res_guarded == 0) return 100;
    if (u->res_aimed_at < u->res_hits_taken) return 0;
    return result_rate(u->res_aimed_at - u->res_hits_taken, u->res_aimed_at + u->res_guarded, hundredths);
}

s16 result_time(s16* hundredths) {
    const s8 setting = Sys2->time_limit_no;
    // Setting 4 and values outside the table have no limit to subtract from, so the time is
    // counted up from battle_time at 60 frames a second, held at 999.99. For example, 3630 frames
    // give 60 seconds and 30 * 99 / 59 = 50 hundredths.
    if (setting == 4 || setting < 0 || setting > 4) {
        const u32 frames = Sys2->battle_time;
        if (frames / 60 >= 1000) {
            *hundredths = 99;
            return 999;
        }
        *hundredths = s16(frames % 60 * 99 / 59);
        return s16(frames / 60);
    }
    const s16 limit = limit_time_tbl[setting];
    const s16 secs = Sys->time_sec;
    const s32 frames = Sys->time_frames > 0 ? Sys->time_frames % 60 : 0;
    *hundredths = s16(100 - frames * 99 / 59);
    if (secs == limit) return 0;
    if (Sys->time_over) return limit;
    // The clock counts down, so a part second still left is borrowed from the elapsed seconds.
    // With limit 60, 40 seconds and 30 frames left, this gives 60 - 1 - 40 = 19, with hundredths
    // 100 - 50 = 50.
    return s16(frames == 0 ? limit - secs : limit - 1 - secs);
}

void result_rows12(ResultWork* r, s32 slot) {
    const PlWork* u = pl_work(slot);
    for (int i = 0; i < kResultRows; i++) r->rows[i][0] = r->rows[i][1] = 0;
    // Two-digit rows hold at 99: a tens digit above 9 has no picture.
    for (int i = 0; i < 6; i++) r->rows[i][0] = s16(clampi(u->res_destroyed[0][i] + u->res_destroyed[1][i], 0, 99));
    r->rows[6][0] = result_rate(u->res_hits, u->res_attacks, &r->hundredths[0]);
    r->rows[7][0] = result_evasion(slot, &r->hundredths[1], false);
    r->rows[8][0] = s16(clampi(u->res_kills, 0, 99));
    const s32 side = u->cfg.team ? 1 : 0;
    // The side's total less this player's own kills leaves the rest of the side's share; the lower
    // clamp stops a negative count.
    r->rows[9][0] = s16(clampi(Sys->side_destroyed[side] - u->res_kills, 0, 99));
    r->rows[10][0] = result_time(&r->hundredths[2]);
    r->rows[11][0] = r->rows[11][1] = s16(clampi(u->cfg.pilot_rank, 0, 14));
    // Must come after rows 6, 7 and 10, which fill the three hundredths copied here.
    for (int i = 0; i < 3; i++) r->flicker[i] = r->hundredths[i];
}

s8 result_pic_of(s32 slot) {
    const PlWork* u = pl_work(slot);
    const s32 type = u->cfg.unit_type;
    // Types from 0x20 up are moved down by 11 to fit the 32 rows: 32 lands on row 21 and 42 on row
    // 31, sharing them with types 21 to 31. From 43 on the result is -1, no picture.
    const s32 row = type < 0x20 ? type : type - 11;
    if (row < 0 || row >= 32) return -1;
    s32 loadout = u->cfg.sub_kind == 1 ? 3 : u->cfg.variant;
    // Row 0 is the only row whose pictures differ by loadout, so this swap matters only there.
    if (row == 0 && loadout == 2 && Sys->stage_kind == 1) loadout = 3;
    if (loadout < 0 || loadout > 4) return -1;
    return s8(kx_model_no[row][u->cfg.team ? 1 : 0][loadout][0]);
}

VramW* result_texture(s32 slot) {
    const u32 t = cockpit_texture(slot);
    return t && ee_ptr_checked(t, sizeof(VramW)) ? ee_as<VramW>(t) : nullptr;
}

// Fills result_order with slots from best to worst, then result_pic in that same order. Places at
// or beyond count keep their old result_order value but get picture -1.
void result_order_set(s32 count) {
    count = clampi(count, 0, 4);
    s16 key[4] = {};
    for (s32 i = 0; i < count; i++) {
        const PlWork* u = pl_work(i);
        key[i] = s16(u->score_gain - u->score_loss);
    }
    // A slot's place is the number of slots that beat it, with ties going to the lower slot, so no
    // two slots share a place. Keys 50, 80, 50 give places 1, 0, 2, and the order 1, 0, 2.
    for (s32 i = 0; i < count; i++) {
        s32 place = 0;
        for (s32 j = 0; j < count; j++)
            if (key[j] > key[i] || (j < i && key[j] == key[i])) place++;
        Sys->result_order[place] = u8(i);
    }
    for (s8& p : Sys->result_pic) p = -1;
    for (s32 r = 0; r < count; r++) Sys->result_pic[r] = result_pic_of(Sys->result_order[r]);
    KX_TRACE("result_order %d %d %d %d result_pic %d %d %d %d", Sys->result_order[0], Sys->result_order[1],
             Sys->result_order[2], Sys->result_order[3], Sys->result_pic[0], Sys->result_pic[1], Sys->result_pic[2],
             Sys->result_pic[3]);
}

void result_check(s32 count) {
    // The ranking has to come first, because the load reads the result_pic it fills.
    result_order_set(count);
    Result_Kx_load(Sys->result_pic);
}

namespace result_draw {

namespace {
// Static because DrawParam holds only a pointer to it, as with colour_word; a new set_offset or
// set_colour overwrites the value the earlier one set.
s32 ofs[4];
u32 colour_word;
}  // namespace

bool skip() { return Sys->skip_req != 0; }
void draw_req(ObjWork* w) { w->trans_req = 2; }
void rise(f32& f, f32 by) { f = f + by > 1.0f ? 1.0f : f + by; }
void fall(f32& f, f32 by) { f = f - by < 0.0f ? 0.0f : f - by; }

// Clears the offset so that none carries over from the previous element, but leaves the colours
// alone: set them after this call. A negative slot means no texture.
void begin(s32 tex_slot, s32 depth) {
    DrawParamRec& p = DrawParam;
    p.texture = tex_slot >= 0 ? result_texture(tex_slot) : nullptr;
    p.layer = Ot_Cockpit;
    p.depth = u16(depth);
    p.alpha_mode = 1;
    p.offset = nullptr;
}

void set_offset(s32 x, s32 y) {
    ofs[0] = x, ofs[1] = y, ofs[2] = ofs[3] = 0;
    DrawParam.offset = ofs;
}

void set_colour(u32 c) {
    colour_word = c;
    DrawParam.colours = &colour_word;
}

// A row holds the first position, the first size and the tile count. Each tile uses the colour and
// offset already set in p.
void cock_waku_disp(DrawParamRec* p, s32 frame) {
    if (frame < 0 || frame >= 86) return;
    const s16* row = waku_param_tbl[frame];
    for (s32 i = 0; i < row[2]; i++) {
        p->vertices = cock_waku_pos[row[0] + i];
        p->tile_size = reinterpret_cast<const u32*>(cock_waku_wh[row[1] + i]);
        DrawTile2D(p);
    }
}

// Takes one colour per vertex and leaves DrawParam pointing at that array, so a flat-coloured draw
// afterwards needs set_colour again.
void strip(const s32 (*v)[4], s32 n, const u32* colours) {
    DrawParam.vertices = v;
    DrawParam.count = u16(n);
    DrawParam.colours = colours;
    DrawStripG2D(&DrawParam);
}

// Slides in from 480 to 0 in 20 moves of 24, or lands at once on a skip. The child is spawned on
// the landing call only, since step 2 has no branch. Any non-zero result state ends the element
// without another draw.
void slide_main(ObjWork* w, ObjWork* (*spawn_child)(const ObjWork*, s32)) {
    if (result_state(result_player(w)) != 0) {
        w->phase = PHASE_DIE;
        return;
    }
    if (w->step == 0) {
        w->pos[1] = 480.0f;
        w->step = 1;
    } else if (w->step == 1) {
        w->pos[1] -= 24.0f;
        if (w->pos[1] <= 0.0f || skip()) {
            w->pos[1] = 0.0f;
            w->step = 2;
            if (w->type == 2) spawn_child(w, 3);
        }
    }
    draw_req(w);
}

namespace {
constexpr u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }
const s32 type07_pos1[4][4] = {{242, 83, 0, 0}, {396, 83, 0, 0}, {242, 140, 0, 0}, {396, 140, 0, 0}};
const s32 type08_pos2[8][4] = {{224, 0, 0, 0}, {224, 1, 0, 0}, {272, 0, 0, 0}, {272, 1, 0, 0},
                               {368, 0, 0, 0}, {368, 1, 0, 0}, {416, 0, 0, 0}, {416, 1, 0, 0}};
const s32 type08_pos3[8][4] = {{224, 0, 0, 0}, {224, 10, 0, 0}, {272, 0, 0, 0}, {272, 10, 0, 0},
                               {368, 0, 0, 0}, {368, 10, 0, 0}, {416, 0, 0, 0}, {416, 10, 0, 0}};
const s32 type08_alpha[8][2] = {{0, 0}, {0, 0}, {128, 96}, {128, 96}, {128, 96}, {128, 96}, {0, 0}, {0, 0}};
// One row per retry choice: y of the upper rule, the lower rule and the glow. For choice 0 the
// rule at 113 is 1 high, the glow covers 114 to 124 and the lower rule starts at 124, so the three
// meet exactly.
const s16 type08_ofs_tbl[2][3] = {{113, 124, 114}, {125, 136, 126}};
}  // namespace

void continue_main(ObjWork* w, bool close_on_4_only) {
    const s32 pl = result_player(w);
    const s8 state = result_state(pl);
    if (state == 0) return;
    ResultWork* r = result_work(w);
    if (w->step == 0) {
        w->step = 1;
        result_timer_of(w) = 0;
        for (f32& f : r->fade) f = 0.0f;
    }
    if (state == 1) {
        rise(r->fade[0], 0.02f);
        const s32 t = result_timer(pl) % 90;
        // A 90-count cycle: fade in up to 59, full from 60 to 79, then down from 1.0 at 80 to 0.1
        // at 89. At 0 the value is -0.02, which fade_channel turns into 0.
        r->fade[1] = t >= 80 ? 0.1f * f32(90 - t) : t < 60 ? 1.0f - 0.017f * f32(60 - t) : 1.0f;
    } else if (state == 2) {
        result_timer_of(w)++;
        // Blinks in runs of 8 calls until the counter reaches 48, then stays lit.
        r->fade[2] = (result_timer_of(w) & 8) && result_timer_of(w) < 48 ? 0.0f : 1.0f;
    } else if (!close_on_4_only || state == 4) {
        rise(r->fade[3], 0.02f);
        fall(r->fade[0], 0.05f);
    }
    draw_req(w);
}

void noise_main(ObjWork* w) {
    // State 1 is needed only to start; once step is 1 the noise carries on in any state.
    if (result_state(result_player(w)) != 1 && w->step == 0) return;
    w->step = 1;
    rise(result_work(w)->fade[0], 0.05f);
    draw_req(w);
}

void noise_trans(ObjWork* w) {
    begin(3, 2);
    set_colour(fade_rgba(rgba(128, 128, 128, 128), result_work(w)->fade[0]));
    static s16 uv[4];
    static s32 v[4][4];
    // 56 strips of 4 lines cover the 224-line screen. The texture test sits after the three Random
    // calls, so the random sequence advances by 168 numbers per draw even when there is no
    // texture.
    for (s32 i = 0; i < 56; i++) {
        const u16 r1 = Random(), r2 = Random(), r3 = Random();
        uv[0] = s16(r1 & 31), uv[2] = s16((r2 & 31) + 224), uv[1] = s16(r3 & 0xfe), uv[3] = s16(uv[2] + 1);
        v[0][0] = 0, v[0][1] = 4 * i, v[1][0] = 640, v[1][1] = 4 * i + 4;
        if (!DrawParam.texture) continue;
        DrawParam.uvs = reinterpret_cast<const u32*>(uv);
        DrawParam.vertices = v;
        DrawSprite2D2(&DrawParam);
    }
}

// Each call in state 5 restarts the fade and plays the sound again, so the caller should stop
// calling once it returns true.
bool retry_open(ObjWork* w) {
    if (result_state(result_player(w)) != 5) return false;
    ResultWork* r = result_work(w);
    w->step = 1;
    r->fade[0] = 0.0f;
    r->blink_on = 0;
    CpSnd_comn_se(nullptr, 60);
    return true;
}

void retry_blink(ObjWork* w, s8 state) {
    ResultWork* r = result_work(w);
    rise(r->fade[0], 0.03f);
    if (state == 6) {
        result_cycle(w)++;
        // Bit 2 of the counter switches the highlight every 4 calls.
        r->blink_on = (result_cycle(w) & 4) ? 1 : 0;
    } else {
        r->blink_on = 0;
    }
}

bool cursor_open(ObjWork* w) {
    if (result_state(result_player(w)) != 5) return false;
    ResultWork* r = result_work(w);
    w->step = 1;
    // retry_cursor_trans reads this as the distance of the two rules from their final places.
    result_timer_of(w) = 20;
    r->fade[0] = r->fade[1] = 0.0f;
    r->pulse_down = 0;
    return true;
}

// Swings between 0.4 and 1.0, turning exactly at each end. After cursor_open the first climb
// starts from 0, below that range.
void cursor_pulse(ResultWork* r, f32 by) {
    if (!r->pulse_down) {
        r->fade[1] += by;
        if (r->fade[1] >= 1.0f) r->fade[1] = 1.0f, r->pulse_down = 1;
    } else {
        r->fade[1] -= by;
        if (r->fade[1] <= 0.4f) r->fade[1] = 0.4f, r->pulse_down = 0;
    }
}

void retry_window_trans(ObjWork* w, s32 x, SpriteFn sprite, s32 first_pos) {
    const ResultWork* r = result_work(w);
    const f32 f = r->fade[0];
    begin(2, 9);
    if (x != 0) set_offset(x, 0);
    set_colour(rgba(255, 255, 255, fade_channel(128, f)));
    cock_waku_disp(&DrawParam, 76);
    static u32 dark[4];
    for (u32& c : dark) c = rgba(0, 0, 0, fade_channel(96, f));
    DrawParam.depth = 8;
    strip(type07_pos1, 4, dark);
    DrawParam.depth = 11;
    const u32 grey = rgba(128, 128, 128, fade_channel(128, f));
    // Item 0 is not a choice and never lights up; retry choices 0 and 1 are items 1 and 2.
    const s32 chosen = result_retry(result_player(w)) + 1;
    for (s32 i = 0; i < 3; i++) {
        set_colour(r->blink_on && i == chosen ? rgba(128, 128, 0, 128) : grey);
        sprite(&DrawParam, 85 + i, first_pos + i);
    }
}

void retry_cursor_trans(ObjWork* w, s32 x) {
    const ResultWork* r = result_work(w);
    const s16* y = type08_ofs_tbl[result_retry(result_player(w))];
    static u32 rule[8], glow[8];
    for (s32 i = 0; i < 8; i++) {
        rule[i] = rgba(255, 255, 255, fade_channel(u32(type08_alpha[i][0]), r->fade[0]));
        glow[i] = rgba(208, 0, 0, fade_channel(u32(type08_alpha[i][1]), r->fade[1]));
    }
    const s32 t = result_timer_of(w);
    begin(-1, 10);
    // The rules close in from both sides as t falls: for choice 0 they stand at 93 and 144 when t
    // is 20, and at 113 and 124 when it is 0. The glow does not move with t.
    set_offset(x, y[0] - t);
    strip(type08_pos2, 8, rule);
    set_offset(x, t + y[1]);
    strip(type08_pos2, 8, rule);
    DrawParam.depth = 9;
    set_offset(x, y[2]);
    strip(type08_pos3, 8, glow);
}

}  // namespace result_draw
