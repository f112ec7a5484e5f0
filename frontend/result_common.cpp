// What the result overlay sets share: the per-player battle-end state, the
// element spawn, fades, the result rows, the player ranking and the choice of
// the small unit pictures.
#include "frontend/result_work.h"

#include "battle/cockpit_tbl.h"
#include "battle/game_body.h"
#include "battle/stage_model_tbl.h"
#include "engine/ordering_table.h"
#include "engine/pending_battle.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/vram.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "unit/pl_work.h"
#include "world/work.h"

namespace {

s32 pidx(s32 player) { return player >= 0 && player < 2 ? player : 0; }
s32 clampi(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

struct KxTable {
    u8 v[32][2][5][2];
};

// Row 0 has a picture per loadout; the other rows one picture per colour.
constexpr KxTable make_kx() {
    KxTable t{};
    constexpr u8 row0[2][5] = {{0, 1, 2, 3, 0}, {35, 36, 37, 38, 35}};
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

u32 fade_channel(u32 c, f32 fade) {
    const f32 v = f32(c) * fade;
    return v <= 0.0f ? 0u : v >= 255.0f ? 255u : u32(v);
}

u32 fade_rgba(u32 rgba, f32 fade) {
    u32 out = 0;
    for (int i = 0; i < 4; i++) out |= fade_channel(rgba >> (8 * i) & 0xff, fade) << (8 * i);
    return out;
}

s16 result_rate(s32 num, s32 den, s16* hundredths) {
    *hundredths = 0;
    if (den <= 0) return 0;
    const s32 rate = num * 100 / den;
    if (rate < 100) *hundredths = s16(num * 10000 / den % 100);
    return s16(rate);
}

s16 result_evasion(s32 slot, s16* hundredths, bool campaign_full) {
    const PlWork* u = pl_work(slot);
    *hundredths = 0;
    if (campaign_full && u->res_aimed_at == 0 && u->res_hits_taken == 0 && u->res_guarded == 0) return 100;
    if (u->res_aimed_at < u->res_hits_taken) return 0;
    return result_rate(u->res_aimed_at - u->res_hits_taken, u->res_aimed_at + u->res_guarded, hundredths);
}

s16 result_time(s16* hundredths) {
    const s8 setting = Sys2->time_limit_no;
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
    r->rows[9][0] = s16(clampi(Sys->side_destroyed[side] - u->res_kills, 0, 99));
    r->rows[10][0] = result_time(&r->hundredths[2]);
    r->rows[11][0] = r->rows[11][1] = s16(clampi(u->cfg.pilot_rank, 0, 14));
    for (int i = 0; i < 3; i++) r->flicker[i] = r->hundredths[i];
}

s8 result_pic_of(s32 slot) {
    const PlWork* u = pl_work(slot);
    const s32 type = u->cfg.unit_type;
    const s32 row = type < 0x20 ? type : type - 11;
    if (row < 0 || row >= 32) return -1;
    s32 loadout = u->cfg.sub_kind == 1 ? 3 : u->cfg.variant;
    if (row == 0 && loadout == 2 && Sys->stage_kind == 1) loadout = 3;
    if (loadout < 0 || loadout > 4) return -1;
    return s8(kx_model_no[row][u->cfg.team ? 1 : 0][loadout][0]);
}

VramW* result_texture(s32 slot) {
    const u32 t = cockpit_texture(slot);
    return t && ee_ptr_checked(t, sizeof(VramW)) ? ee_as<VramW>(t) : nullptr;
}

void result_order_set(s32 count) {
    count = clampi(count, 0, 4);
    s16 key[4] = {};
    for (s32 i = 0; i < count; i++) {
        const PlWork* u = pl_work(i);
        key[i] = s16(u->score_gain - u->score_loss);
    }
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
    result_order_set(count);
    Result_Kx_load(Sys->result_pic);
}

namespace result_draw {

namespace {
s32 ofs[4];
u32 colour_word;
}  // namespace

bool skip() { return Sys->skip_req != 0; }
void draw_req(ObjWork* w) { w->trans_req = 2; }
void rise(f32& f, f32 by) { f = f + by > 1.0f ? 1.0f : f + by; }
void fall(f32& f, f32 by) { f = f - by < 0.0f ? 0.0f : f - by; }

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

void cock_waku_disp(DrawParamRec* p, s32 frame) {
    if (frame < 0 || frame >= 86) return;
    const s16* row = waku_param_tbl[frame];
    for (s32 i = 0; i < row[2]; i++) {
        p->vertices = cock_waku_pos[row[0] + i];
        p->tile_size = reinterpret_cast<const u32*>(cock_waku_wh[row[1] + i]);
        DrawTile2D(p);
    }
}

void strip(const s32 (*v)[4], s32 n, const u32* colours) {
    DrawParam.vertices = v;
    DrawParam.count = u16(n);
    DrawParam.colours = colours;
    DrawStripG2D(&DrawParam);
}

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

}  // namespace result_draw
