/*
 * Steps a fade-in, wait, fade-out and close sequence on the pause work, and draws a dark panel, a
 * picture and a row of grade words from it. The update half changes only the phase and the fade
 * counter and then queues the draws. The draw half reads the same counter from CS_Pause_Work and
 * turns it into one alpha for everything it puts on screen. The picture's height and the grade
 * come from the mission tables through one checked lookup, so a mission outside them leaves just
 * the panel. A texture that is not there drops only its own sprites.
 */
#include "frontend/wincond.h"

#include "battle/one_work.h"
#include "battle/stage_model_tbl.h"
#include "engine/prim2d.h"
#include "engine/trace.h"
#include "frontend/panel.h"
#include "frontend/pause.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "services/pad.h"
#include "world/work_trans.h"

// Strip vertices in left and right pairs. The last pair gets alpha 0 in draw_wincond, so the panel
// is even down to y 140 and fades out from there to 224.
const s16 cond_bg_pos_tbl[6][2] = {{188, 44}, {452, 44}, {188, 140}, {452, 140}, {188, 224}, {452, 224}};
const u32 nando_col_tbl[5] = {0x80805000u, 0x80807710u, 0x80005700u, 0x80008080u, 0x80000080u};
// Pictures 2 to 4 are the grade words; 0 and 1 are not used by any grade.
const s16 nando_uv_tbl[5][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {256, 240, 328, 256}, {328, 240, 408, 256},
                                {408, 240, 480, 256}};
// Row of nando_uv_tbl for each grade: grades 0 and 1 share row 4, grade 2 takes row 3, grades 3
// and 4 share row 2.
const s8 nando_uv_ofs_tbl[5] = {4, 4, 3, 2, 2};
// Indexed by language, then grade: the left x of three sprites. A 0 in the middle place means that
// the middle sprite is left out.
const s16 nando_pos_x_tbl[5][5][3] = {
    {{211, 321, 363}, {232, 0, 342}, {217, 0, 327}, {229, 0, 339}, {208, 318, 360}},
    {{205, 315, 357}, {227, 0, 337}, {218, 0, 328}, {218, 0, 328}, {197, 307, 349}},
    {{214, 324, 368}, {236, 0, 346}, {229, 0, 339}, {229, 0, 339}, {207, 317, 361}},
    {{199, 309, 365}, {227, 0, 337}, {215, 0, 325}, {218, 0, 328}, {190, 300, 356}},
    {{211, 321, 361}, {231, 0, 341}, {219, 0, 329}, {231, 0, 341}, {210, 320, 360}},
};

namespace {

constexpr u16 kCloseButtons = 0x83f0;   // START, square, triangle, L1, cross, circle, R1

// Scales the alpha the colour already has and keeps the low 24 bits: 0x80 at 0.5 becomes 0x40. The
// product has to stay within 0 to 255, since it is cut to a byte.
u32 with_alpha(u32 colour, f32 alpha) {
    return (colour & 0xFFFFFFu) | (u32(u8(s32(f32(colour >> 24) * alpha))) << 24);
}

void sprite(VramW* tex, s32 x0, s32 y0, s32 x1, s32 y1, s32 u0, s32 v0, s32 u1, s32 v1, u32 colour) {
    panel_sprite(tex, x0, y0, x1, y1, u0, v0, u1, v1, colour, 14);
}

// The mission's difficulty grade and the lines the picture moves down; false
// when the campaign record's mission or faction lies outside the tables.
bool mission_lookup(s32* grade, s32* lines) {
    const s32 m = OneWork.mission_no, f = OneWork.faction;
    const s32 count = f == 0 ? kMissionsR : kMissionsZ;
    if ((f != 0 && f != 1) || m < 0 || m >= count) return false;
    // The rating indexes the five-row grade tables in draw_wincond, so a value outside 0 to 4
    // fails the lookup here.
    const MisnConvRec& rec = (f == 0 ? MisnConvTblR : MisnConvTblZ)[m];
    if (rec.rating < 0 || rec.rating > 4) return false;
    // A language outside 0 to 4 falls back to 0. Mission_data_tbl holds two faction rows per
    // language: faction 1 in language 2 reads row 1 + 2 * 2 = 5.
    const s32 lang = Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0;
    *grade = rec.rating;
    *lines = Mission_data_tbl[f + 2 * lang][m].flag;
    return true;
}

}  // namespace

void win_condition(CsPauseWork* p) {
    p->start_lock = 1;
    switch (p->phase) {
        case 0:
            // Count and test share an update, so the phase moves on in the same update in which
            // the fade reaches 0, or at once if it was there already.
            if (p->fade > 0) p->fade--;
            if (p->fade <= 0) p->phase = 1;
            break;
        case 1: {
            const s32 pad = p->state == 2 ? 1 : 0;
            if (Tsw[pad].press & kCloseButtons) p->phase = 2;
            pause_idle_rule(p);
            break;
        }
        case 2:
            if (p->fade < 10) p->fade++;
            if (p->fade >= 10) p->phase = 3;
            break;
        default:
            // draw_wincond tests this flag and returns without output once it is 0.
            p->wincond_open = 0;
            pause_screen_close(p);
            KX_TRACE("win conditions close");
            break;
    }
    GameTransSet(draw_pause);
    GameTransSet(draw_wincond);
}

void draw_wincond() {
    const CsPauseWork* p = &CS_Pause_Work;
    if (!p->state || !p->wincond_open) return;
    // Fade 0 and 1 both give full alpha and fade 10 gives 0.1, so the last step of the fade is
    // faint rather than invisible.
    const f32 a = p->fade == 0 ? 1.0f : f32(11 - p->fade) / 10.0f;
    // The dark panel, fading out towards the bottom.
    s32 v[6][4];
    u32 c[6];
    for (s32 i = 0; i < 6; i++) {
        v[i][0] = cond_bg_pos_tbl[i][0];
        v[i][1] = cond_bg_pos_tbl[i][1];
        v[i][2] = kPanelZ;
        v[i][3] = 1;
        c[i] = i < 4 ? u32(u8(s32(0x60 * a))) << 24 : 0;
    }
    DrawParamRec& d = DrawParam;
    d.vertices = v;
    d.offset = nullptr;
    d.colours = c;
    d.texture = nullptr;
    d.count = 6;
    d.layer = kPanelLayer;
    d.depth = 13;
    d.alpha_mode = 1;
    DrawStripG2D(&d);

    s32 grade = 0, lines = 0;
    if (!mission_lookup(&grade, &lines)) {
        static s32 logged = -1;   // once per mission and faction
        // Faction in the upper half, mission in the lower. Just the latest key is kept, and the
        // panel has been drawn by the time this returns.
        const s32 key = (s32(OneWork.faction) << 16) | u16(OneWork.mission_no);
        if (key == logged) return;
        logged = key;
        kx_log("wincond", "mission %d of faction %d is outside the mission tables: no picture, no grade",
               s32(OneWork.mission_no), s32(OneWork.faction));
        return;
    }
    if (WinCondition_texture) {
        VramW* tex = ee_as<VramW>(WinCondition_texture);
        if (tex->in_use) {
            // Each line moves the picture 10 pixels down: 2 lines put its top at 70.
            const s32 y = 50 + 10 * lines;
            sprite(tex, 192, y, 448, y + 128, 0, 0, 256, 256, with_alpha(0x80808080u, a));
        }
    }
    const u32 rec = cockpit_texture(0);
    VramW* sheet = rec ? ee_as<VramW>(rec) : nullptr;
    if (!sheet || !sheet->in_use) return;
    const s32 lang = Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0;
    const s16* x = nando_pos_x_tbl[lang][grade];
    const u32 colour = with_alpha(nando_col_tbl[grade], a);
    // The source is 20 texels high and the target 10 pixels, so the words are drawn at half height
    // and full width. The two sprites below are halved in the same way.
    sprite(sheet, x[0], 48, x[0] + 112, 58, 320, 220, 432, 240, colour);
    if (x[1]) sprite(sheet, x[1], 50, x[1] + 64, 58, 256, 224, 320, 240, colour);
    const s16* w = nando_uv_tbl[nando_uv_ofs_tbl[grade]];
    // The width comes from the texture rectangle, so words of different length keep their
    // proportions: row 2 gives 328 - 256 = 72 pixels.
    sprite(sheet, x[2], 50, x[2] + (w[2] - w[0]), 58, w[0], w[1], w[2], w[3], colour);
}
