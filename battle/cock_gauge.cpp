// HUD counters and gauges: the battle timer, the watch label, the own vital,
// the weapon gauges, the boost gauge, the tactic display and the team gauges.
#include <cstring>

#include "battle/cock_work.h"
#include "battle/cockpit_tbl.h"
#include "battle/one_work.h"
#include "battle/stage_model_tbl.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "services/font.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "world/work.h"

namespace {

// The campaign's shown gauges (the campaign record's HUD byte): bit 0 the
// enemy side's, bit 1 the own side's.
s8& OneWork_gauge_flags() { return OneWork.hud_state; }

bool campaign() { return Sys2->game_kind == 2; }
// The cast makes a stored 0xff compare equal to -1, which marks a unit with a single weapon. The
// vital, weapon and tactic layouts pick their slots by this test.
bool has_sub(const PlWork* u) { return s8(u->cfg.sub_kind) != -1; }

// Moves a shown value one unit toward its real value.
s16 follow1(s16 shown, s16 real) { return shown < real ? s16(shown + 1) : shown > real ? s16(shown - 1) : shown; }

// Draws three digits with leading zeros into three slots in a row. The value 47 with first_sprite
// 10 and slot 20 puts sprites 10, 14 and 17 into slots 20, 21 and 22. The clamp keeps the sprite
// numbers within the ten digits.
void digits3(DrawParamRec* p, s32 value, s32 first_sprite, s32 slot, s32 colour) {
    if (value < 0) value = 0;
    if (value > 999) value = 999;
    Sprite_disp(p, s16(first_sprite + value / 100), s16(slot), s16(colour));
    Sprite_disp(p, s16(first_sprite + value / 10 % 10), s16(slot + 1), s16(colour));
    Sprite_disp(p, s16(first_sprite + value % 10), s16(slot + 2), s16(colour));
}

}  // namespace

// ---- battle timer (0, 16, 26, 28) ----------------------------------------------------------

void cock_type00_main(ObjWork* w) {
    // Type 28 decides once, on its first call, whether it is needed. Bits 4 and 12 are where
    // GameClearCheck runs timer_over as a win and as a lose condition; with neither set the timer
    // removes itself.
    if (w->type == 28 && w->step == 0) {
        const u32 mask = cock_clear_mask();
        if (!(mask & (1u << 4)) && !(mask & (1u << 12))) {
            w->phase = PHASE_DIE;
            return;
        }
        w->step = 1;
    }
    if (w->type == 0 && Sys->tutorial) return;
    if (w->type == 16 && Sys->side_humans[0] == 0 && Sys->side_humans[1] == 0 && Sys2->timer_hold) return;
    // A cycle of 16 calls. The drawing tests bit 3, which makes the blink 8 calls on and 8 calls
    // off.
    w->timer[1] = s16((w->timer[1] + 1) % 16);
    cock_end(w);
}

// Hundredths of the battle clock: 0 to 99 over the frames of a second.
s32 cock_hundredths(s32 time_frames) { return (time_frames % 60) * 99 / 59; }

void cock_type00_trans(ObjWork* w) {
    const bool split = w->type == 16;
    if (!cock_draw_begin(w, 9, split ? kSlideY : kSlideX)) return;
    DrawParamRec* p = &DrawParam;
    // Within a second, frame 0 gives 0, frame 30 gives 30 * 99 / 59 = 50 and frame 59 gives 99, so
    // both digits reach their full range.
    const s32 h = cock_hundredths(Sys->time_frames);
    const bool blink = Sys->time_sec < 30 && (w->timer[1] & 8);
    // Only type 28 with the clock as a win condition takes colour 2 for its blink; a running clock
    // that threatens a loss blinks in colour 1.
    const bool green = w->type == 28 && (cock_clear_mask() & (1u << 4));
    const s32 k = blink ? (green ? 2 : 1) : 0;
    // Outside the campaign, limit number 4 replaces the digits with two fixed sprites. A campaign
    // fight shows the digits whatever that number is.
    if (Sys2->time_limit_no != 4 || campaign()) {
        const s32 t = Sys->time_sec;
        if (!split) {
            Sprite_disp(p, s16(t / 100 % 10), 0, s16(k));
            Sprite_disp(p, s16(t % 100 / 10), 1, s16(k));
            Sprite_disp(p, s16(t % 10), 2, s16(k));
            Sprite_disp(p, s16(10 + h / 10), 3, s16(k));
            Sprite_disp(p, s16(10 + h % 10), 4, s16(k));
            Sprite_disp(p, 30, 5, 3);
            Sprite_disp(p, 31, 6, s16(k));
            Sprite_disp(p, 32, 7, s16(k));
            cock_waku_disp(p, 0, 0);
            if (Sys->time_sec < 30) {
                if (w->type == 28) cock_back_disp(p, 0, s8(blink ? 4 : 3));
                else cock_back_disp(p, 0, s8(k));
            }
        } else {
            digits3(p, t, 10, 10, k);
            Sprite_disp(p, s16(20 + h / 10), 13, s16(k));
            Sprite_disp(p, s16(20 + h % 10), 14, s16(k));
            Sprite_disp(p, 30, 15, 3);
            Sprite_disp(p, 31, 16, s16(k));
            Sprite_disp(p, 32, 17, s16(k));
        }
    } else if (!split) {
        Sprite_disp(p, 33, 8, 3);
        Sprite_disp(p, 34, 9, 0);
        cock_waku_disp(p, 0, 0);
    } else {
        Sprite_disp(p, 35, 18, 3);
        Sprite_disp(p, 36, 19, 0);
    }
}

// ---- watch label (31) ------------------------------------------------------------------------

void cock_type1f_main(ObjWork* w) {
    // In a cycle of 32 calls the label asks to be drawn on counts 0 to 16, so it shows for 17
    // calls and is hidden for 15.
    w->timer[1] = s16((w->timer[1] + 1) % 32);
    if (Sys->result_disp == 2) w->phase = PHASE_DIE;
    else if (w->timer[1] < 17) w->trans_req = 2;
}

void cock_type1f_trans(ObjWork* w) {
    if (!cock_draw_begin(w, 9, kSlideY)) return;
    Sprite_disp(&DrawParam, 137, 159, 3);
}

// ---- own vital (2, 18) -----------------------------------------------------------------------

void cock_type02_main(ObjWork* w) {
    if (w->type == 2) {
        if (Sys->tutorial) return;
        PlWork* u = cock_unit(0);
        // The shown value moves by one point per call, so a loss of 100 takes 100 calls to run
        // down. This happens in main, which leaves the drawing to read the value only.
        u->obj.vital_shown = follow1(u->obj.vital_shown, u->obj.vital);
    } else {
        for (s32 p = 0; p < 2; p++) {
            PlWork* u = cock_unit(p);
            u->obj.vital_shown = follow1(u->obj.vital_shown, u->obj.vital);
        }
    }
    w->timer[1] = s16((w->timer[1] + 1) % 16);
    cock_end(w);
}

namespace {
// Judged by the real vital, not the shown one, so the warning can start while the digits are still
// counting down. With a maximum of 1001 the limit is 250, as the division drops the remainder.
bool vital_low(const PlWork* u) { return u->obj.vital <= u->obj.vital_max / 4; }
}  // namespace

void cock_type02_trans(ObjWork* w) {
    const bool split = w->type == 18;
    for (s32 pl = 0; pl < (split ? 2 : 1); pl++) {
        if (!cock_draw_begin(w, 8, split ? (pl == 0 ? kSlideXNeg : kSlideX) : kSlideX)) return;
        DrawParamRec* p = &DrawParam;
        PlWork* u = cock_unit(pl);
        const bool sub = has_sub(u);
        // The warning colour shows while bit 3 is clear, the opposite half of the cycle to the
        // battle timer's blink.
        const s32 k = vital_low(u) && !(w->timer[1] & 8) ? 1 : 0;
        if (!split) {
            // Each layout has eight slots of its own, 20 to 27 with a second weapon and 28 to 35
            // without: three for the vital, three for the maximum and two for the label sprites.
            const s32 B = sub ? 20 : 28;
            digits3(p, u->obj.vital_shown, 10, B, k);
            digits3(p, u->obj.vital_max, 20, B + 3, 8);
            Sprite_disp(p, 37, s16(B + 6), 3);
            Sprite_disp(p, 38, s16(B + 7), s16(k));
            cock_waku_disp(p, s8(sub ? 1 : 2), 0);
            if (k == 1) cock_back_disp(p, s8(sub ? 1 : 2), 1);
        } else {
            // Split screen drops the maximum and needs four slots per player: 36 to 43 with a
            // second weapon, 44 to 51 without.
            const s32 base = (sub ? 36 : 44) + 4 * pl;
            digits3(p, u->obj.vital_shown, 10, base, k);
            Sprite_disp(p, 37, s16(base + 3), 3);
            cock_waku_disp(p, s8((sub ? 18 : 19) + 2 * pl), 0);
            if (k == 1) cock_back_disp(p, s8((sub ? 8 : 9) + 2 * pl), 1);
        }
    }
}

// ---- weapon gauges (3, 19) -------------------------------------------------------------------

// The bar fraction of a weapon block (the warning flag may change).
f32 cock_ammo_frac(const PlWeaponWork& wp, s32 threshold, s8* warn) {
    // Kind 0 fills its bar over one reload of the whole magazine, kind 1 gains rounds one by one,
    // and other kinds show plain rounds over capacity.
    switch (wp.kind) {
        case 0:
            if (wp.reload_count != 0) {
                *warn = 1;
                // The bar shows reload progress instead of rounds: a count of 30 with a step of
                // 120 gives 1 - 0.25 = 0.75.
                return wp.reload_step > 0 ? 1.0f - f32(wp.reload_count) / f32(wp.reload_step) : 0.0f;
            }
            *warn = 0;
            return wp.capacity > 0 ? f32(wp.rounds_shown) / f32(wp.capacity) : 0.0f;
        case 1: {
            if (wp.rounds == wp.capacity) {
                *warn = 0;
                return 1.0f;
            }
            *warn = wp.rounds == 0 || wp.rounds < threshold ? 1 : 0;
            const s32 step = wp.reload_step;
            // Beyond this point both values are positive, which the remainder and the division
            // below rely on.
            if (wp.capacity <= 0 || step <= 0) return 0.0f;
            // Adds the part of the next round already loaded to the whole rounds. With capacity 4,
            // 2 rounds, step 60 and count 15 it is (120 + 60 - 15) / 240 = 0.6875. Full weapons
            // have returned 1 before this.
            return f32(wp.rounds * step + step - wp.reload_count % step) / f32(wp.capacity * step);
        }
        default:
            // The warning flag is not written here and keeps the value it had.
            return wp.capacity > 0 ? f32(wp.rounds) / f32(wp.capacity) : 0.0f;
    }
}

void cock_type03_main(ObjWork* w) {
    CockWork* c = cock_work(w);
    const s32 players = w->type == 19 ? 2 : 1;
    for (s32 pl = 0; pl < players; pl++) {
        PlWork* u = cock_unit(pl);
        const s32 n = has_sub(u) ? 2 : 1;
        const u8 t = u->cfg.unit_type;
        for (s32 i = 0; i < n; i++) {
            PlWeaponWork& wp = u->weapon[i];
            // Has to come before cock_ammo_frac, which reads rounds_shown for kind 0; in the other
            // order that bar would lag one step behind the digits.
            wp.rounds_shown = follow1(wp.rounds_shown, wp.rounds);
            // Unit types from 43 up lie outside the table and get a threshold of 0, which leaves
            // an empty kind 1 weapon as the only one that warns.
            const s32 threshold = t < 43 ? shell_kx_tbl[t][i] : 0;
            c->ammo_frac[pl][i] = cock_ammo_frac(wp, threshold, &c->ammo_warn[pl][i]);
        }
    }
    cock_end(w);
}

void cock_type03_trans(ObjWork* w) {
    CockWork* c = cock_work(w);
    const bool split = w->type == 19;
    for (s32 pl = 0; pl < (split ? 2 : 1); pl++) {
        if (!cock_draw_begin(w, 9, split ? (pl == 0 ? kSlideXNeg : kSlideX) : kSlideX)) return;
        DrawParamRec* p = &DrawParam;
        PlWork* u = cock_unit(pl);
        const bool sub = has_sub(u);
        const s32 icon_word = split ? 4 + pl : cock_icon_word(u);
        for (s32 i = 0; i < (sub ? 2 : 1); i++) {
            const s32 warn = c->ammo_warn[pl][i];
            const f32 frac = c->ammo_frac[pl][i];
            // Each weapon has a pair of rows, the fill and then its backing. A lone weapon uses
            // rows 2 and 3, the place of the second weapon.
            const s32 row = sub ? 2 * i : 2 * i + 2;
            if (!split) {
                const s32 B = sub ? 52 : 62;
                cock_draw_depth(9);
                Sprite_disp(p, s16(39 + 2 * i), s16(B + 5 * i), 3);
                cock_draw_texture(icon_word);
                Sprite_disp(p, s16(40 + 2 * i), s16(B + 5 * i + 1), s16(9 + warn));
                cock_draw_texture(0);
                digits3(p, u->weapon[i].rounds_shown, 20, B + 5 * i + 2, 9 + warn);
                // The fill is cut to whole pixels of a 32 pixel track, so a fraction of 0.75 is 24
                // wide.
                cock_tile(p, type03_pos1[row][0], type03_pos1[row][1], s32(32.0f * frac), 2, &ckpt_color[warn ? 20 : 19]);
                cock_draw_depth(8);
                cock_tile(p, type03_pos1[row + 1][0], type03_pos1[row + 1][1], 32, 2, &ckpt_color[21]);
                cock_draw_depth(7);
                cock_waku_disp(p, s8(sub && i == 0 ? 3 : 4), 0);
                if (warn) cock_back_disp(p, s8(sub && i == 0 ? 3 : 4), 1);
            } else {
                // Four slots for each weapon, the icon and three digits. With two weapons player 0
                // has 67 to 74 and player 1 has 75 to 82; single weapons use 83 to 86 and 87 to
                // 90.
                const s32 base = sub ? 67 + 8 * pl + 4 * i : 83 + 4 * pl;
                const s32 r = 4 * pl + (sub ? 2 * i : 2);
                cock_draw_depth(9);
                cock_draw_texture(icon_word);
                Sprite_disp(p, s16(40 + 2 * i), s16(base), s16(9 + warn));
                cock_draw_texture(0);
                digits3(p, u->weapon[i].rounds_shown, 20, base + 1, 9 + warn);
                cock_tile(p, type13_pos1[r][0], type13_pos1[r][1], s32(32.0f * frac), 2, &ckpt_color[warn ? 20 : 19]);
                cock_draw_depth(8);
                cock_tile(p, type13_pos1[r + 1][0], type13_pos1[r + 1][1], 32, 2, &ckpt_color[21]);
            }
        }
    }
}

// ---- boost (4, 20) --------------------------------------------------------------------------

void cock_type04_main(ObjWork* w) {
    const s32 players = w->type == 20 ? 2 : 1;
    for (s32 pl = 0; pl < players; pl++) {
        PlWork* u = cock_unit(pl);
        u->boost_shown = u->boost;
    }
    if (Sys->result_disp == 2) {
        w->phase = PHASE_DIE;
        return;
    }
    const PlWork* u = cock_unit(0);
    if (Sys->result != 0) return;
    // The single view hides the gauge while boost is at its full 4000 or the autopilot is on.
    // Split screen asks for drawing regardless, because the two players can differ;
    // cock_type04_trans then skips each one by the same test.
    if (w->type == 20 || (u->boost != 4000 && u->auto_pilot == 0)) w->trans_req = 2;
}

void cock_type04_trans(ObjWork* w) {
    const bool split = w->type == 20;
    if (!cock_draw_begin(w, 7, kSlideNone)) return;
    DrawParamRec* p = &DrawParam;
    for (s32 pl = 0; pl < (split ? 2 : 1); pl++) {
        const PlWork* u = cock_unit(pl);
        if (split && (u->boost == 4000 || u->auto_pilot)) continue;
        static s32 off[4];
        // Both players are drawn at the same coordinates, and the offset moves the second one 320
        // to the right.
        off[0] = 320 * pl, off[1] = off[2] = off[3] = 0;
        cock_draw_offset(split ? off : nullptr);
        const s32 right = split ? 200 : 360, left = right - 80;
        Sprite_disp(p, 45, s16(split ? 92 : 91), 3);
        // Full boost is 80 pixels. A value of 1000 gives 20, and since the bar is anchored at its
        // right end the single view fills 340 to 360 and leaves 280 to 340 as the empty part.
        const s32 wdt = 80 * u->boost_shown / 4000;
        static s32 fill[4][4], empty[4][4];
        const s32 xs[2][2] = {{right - wdt, right}, {left, right - wdt}};
        s32(*quads[2])[4] = {fill, empty};
        for (s32 q = 0; q < 2; q++) {
            s32(*v)[4] = quads[q];
            const s32 x0 = xs[q][0], x1 = xs[q][1];
            const s32 corner[4][2] = {{x0, 205}, {x0, 209}, {x1, 205}, {x1, 209}};
            for (s32 i = 0; i < 4; i++) v[i][0] = corner[i][0], v[i][1] = corner[i][1], v[i][2] = 0, v[i][3] = 0;
            // At boost 0 the fill has no width, and at 4000 the empty part has none; such a quad
            // is skipped.
            if (x1 <= x0) continue;
            p->vertices = v;
            p->count = 4;
            p->colours = q == 0 ? type04_col2 : type04_col3;
            DrawStripF2D(p);
        }
        cock_waku_disp(p, 5, 0);
    }
    // Takes the second player's shift off again so that it does not carry over into later drawing.
    cock_draw_offset(nullptr);
}

// ---- tactic (13, 27) ---------------------------------------------------------------------------

namespace {
bool tactic_shown(const ObjWork* w) {
    if (campaign()) return pl_work(0)->cfg.partner || pl_work(1)->cfg.partner;
    if (w->type == 27) return Sys2->side_cpu_need[0] || Sys2->side_cpu_need[1];
    const s8 side = Sys2->pl_side[Sys2->local_slot & 3];
    // The range test has to stand before the index, since a side outside 0 and 1 would read past
    // the array.
    return side >= 0 && side < 2 && Sys2->side_cpu_need[side];
}
void tactic_press(PlWork* u, CockWork* c, s32 slot, bool fade) {
    if (!u->disp_button) return;
    // Clearing the button uses up the press, so one press moves the tactic one step even though
    // main runs again.
    u->disp_button = 0;
    c->cmd_timer[slot] = 120;
    if (fade) c->cmd_fade_timer[slot] = 120;
    const s32 side = u->cfg.team & 1;
    // Steps 0, 1, 2, 3, 4 and back to 0. The entry belongs to the team, so two split-screen
    // players on one side change the same tactic, and two presses in one call move it two steps.
    Sys->team_tactic[side] = s8(Sys->team_tactic[side] >= 4 ? 0 : Sys->team_tactic[side] + 1);
}
}  // namespace

void cock_type0d_main(ObjWork* w) {
    CockWork* c = cock_work(w);
    if (w->type == 13 && Sys->tutorial) return;
    if (!tactic_shown(w)) {
        // Not shown, it still closes with the rest of the HUD.
        if (Sys->result_disp == 2) w->phase = PHASE_DIE;
        return;
    }
    if (w->type == 13) {
        const s32 slot = cock_slot(0);
        tactic_press(cock_unit(0), c, slot, true);
        if (c->cmd_timer[slot] > 0) c->cmd_timer[slot]--;
        if (c->cmd_fade_timer[slot] > 0) {
            c->cmd_fade_timer[slot]--;
            // While the fade count runs the panel opens by 0.1 per call, in about ten calls, and
            // afterwards closes at the same rate. The clamps stop it at exactly 1 and 0, which the
            // drawing tests for.
            w->scale[0] = w->scale[0] + 0.1f > 1.0f ? 1.0f : w->scale[0] + 0.1f;
        } else {
            w->scale[0] = w->scale[0] - 0.1f < 0.0f ? 0.0f : w->scale[0] - 0.1f;
        }
    } else {
        for (s32 pl = 0; pl < 2; pl++) {
            const s32 slot = cock_slot(pl);
            tactic_press(cock_unit(pl), c, slot, false);
            if (c->cmd_timer[slot] > 0) c->cmd_timer[slot]--;
        }
    }
    cock_end(w);
}

void cock_type0d_trans(ObjWork* w) {
    CockWork* c = cock_work(w);
    const bool split = w->type == 27;
    for (s32 pl = 0; pl < (split ? 2 : 1); pl++) {
        if (!cock_draw_begin(w, 9, split ? (pl == 0 ? kSlideXNeg : kSlideX) : kSlideX)) return;
        DrawParamRec* p = &DrawParam;
        PlWork* u = cock_unit(pl);
        const s32 side = u->cfg.team & 1;
        const s32 tactic = Sys->team_tactic[side] & 7;
        const s32 slot = cock_slot(pl);
        if (!split) {
            const s32 shift = has_sub(u) ? 0 : 2;
            Sprite_disp(p, 135, s16(155 + shift), 3);
            Sprite_disp(p, 136, s16(156 + shift), 15);
            Sprite_disp(p, s16(225 + tactic), s16(257 + shift / 2), 8);
            cock_waku_disp(p, s8(16 + shift / 2), 0);
            // Flashes during the first half of the 120 count. Bit 2 switches every 4 calls, and
            // the backing is drawn while it is clear.
            if (c->cmd_timer[slot] >= 60 && !(c->cmd_timer[slot] & 4)) {
                cock_draw_depth(7);
                cock_back_disp(p, s8(6 + shift / 2), 1);
            }
            const f32 f = w->scale[0];
            if (f > 0.0f) {
                cock_draw_offset(nullptr);
                cock_draw_depth(8);
                static s32 v[8][4];
                // The panel opens outward from x 320. At half scale in is 48 and the edges are
                // 248, 272, 368 and 392; the outer 24 pixels on either side are separate strips
                // for the colour blend.
                const s32 in = s32(96.0f * f);
                const s32 xs[4] = {320 - in - 24, 320 - in, 320 + in, 320 + in + 24};
                for (s32 i = 0; i < 4; i++) {
                    v[2 * i][0] = xs[i], v[2 * i][1] = 180, v[2 * i][2] = 0, v[2 * i][3] = 0;
                    v[2 * i + 1][0] = xs[i], v[2 * i + 1][1] = 192, v[2 * i + 1][2] = 0, v[2 * i + 1][3] = 0;
                }
                p->vertices = v;
                p->count = 8;
                p->colours = type0d_col;
                DrawStripG2D(p);
                // The tactic's name waits for the panel to be fully open, so it is not drawn wider
                // than its background.
                if (f >= 1.0f) {
                    cock_draw_depth(9);
                    Sprite_disp(p, s16(225 + tactic), 259, 0);
                }
            }
        } else {
            Sprite_disp(p, 135, s16(288 + 3 * pl), 3);
            Sprite_disp(p, 136, s16(289 + 3 * pl), 15);
            Sprite_disp(p, s16(225 + tactic), s16(290 + 3 * pl), 8);
            cock_waku_disp(p, s8(16), 0);
            if (c->cmd_timer[slot] >= 60 && !(c->cmd_timer[slot] & 4)) {
                cock_draw_depth(7);
                cock_back_disp(p, s8(6), 1);
            }
        }
    }
}

// ---- team gauges (5, 21, 29) -------------------------------------------------------------------

namespace {

void follow_gauge(s32 side) {
    SideGauge& g = Sys->gauge[side];
    if (g.gauge_shown == g.gauge_now) return;
    // While a difference exists the hold count runs out first, and the shown gauge stays still for
    // that many calls. With equal values the count is left alone.
    if (Sys->gauge_hold[side] != 0) {
        Sys->gauge_hold[side]--;
        return;
    }
    // A loss drains by 5 per call, while a gain is taken over at once. With 100 real and 103 shown
    // the step goes to 98, and the next call sets 100 through the other branch.
    if (g.gauge_now < g.gauge_shown) g.gauge_shown = s16(g.gauge_shown - 5);
    else g.gauge_shown = g.gauge_now;
}

bool low(s32 side) {
    const SideGauge& g = Sys->gauge[side];
    return g.gauge_now <= g.gauge_full / 4;
}

}  // namespace

// Bar width of a gauge value: the value held to 0..full (a side that lost
// has a gauge below 0); no bar when the full value is 0 or less.
s32 cock_gauge_width(s32 value, s32 full, s32 span) {
    // Also keeps the division below from a zero divisor. A value of 500 out of 2000 on a span of
    // 256 gives 64.
    if (full <= 0) return 0;
    if (value < 0) value = 0;
    if (value > full) value = full;
    return span * value / full;
}

void cock_type05_main(ObjWork* w) {
    CockWork* c = cock_work(w);
    if (w->type == 29) {
        if (w->step == 0) {
            OneWork_gauge_flags() = 0;
            const u32 mask = cock_clear_mask();
            // Bit 0 is the place of em_gauge_zero among the win conditions and bit 9 that of
            // my_gauge_zero among the lose conditions. A gauge is shown only if emptying it
            // decides the mission; with neither bit the work ends itself.
            if (mask & 1u) OneWork_gauge_flags() |= 1;
            if (mask & (1u << 9)) OneWork_gauge_flags() |= 2;
            if (!OneWork_gauge_flags()) {
                w->phase = PHASE_DIE;
                return;
            }
            w->step = 1;
        }
        const s32 t = pl_work(Sys2->local_slot & 3)->cfg.team & 1;
        if (OneWork_gauge_flags() & 1) follow_gauge(1 - t);
        if (OneWork_gauge_flags() & 2) follow_gauge(t);
        cock_end(w);
        return;
    }
    c->tut_name = Sys->tutorial;
    follow_gauge(0);
    follow_gauge(1);
    const s32 t = cock_unit(0)->cfg.team & 1;
    if (w->type == 5 && Sys->result == 0) {
        if (low(t) && CpSnd_stream_mono_status(0) == 0) {
            // The count runs down only on calls where the gauge is low and voice channel 0 is
            // idle, so a warning repeats after 1200 such calls and not after a fixed time.
            if (c->own_warn_timer != 0) {
                c->own_warn_timer--;
            } else {
                c->own_warn_timer = 1200;
                info_param1_set(u16(520 + 10 * Sys->language + t));
                if (Sys->result == 0) ope_voice_set1(0);
                // Request 5 opens the operator's face window in cock_type0e_main, which shows it
                // for up to 180 calls.
                if (Sys->side_face[t]) Sys->face_expr = 5;
            }
        }
        if (low(1 - t) && CpSnd_stream_mono_status(0) == 0) {
            if (c->enemy_warn_timer != 0) {
                c->enemy_warn_timer--;
            } else {
                c->enemy_warn_timer = 1200;
                if (Sys->result == 0) ope_voice_set1(1);
                if (Sys->side_face[t]) Sys->face_expr = 5;
            }
        }
    } else if (w->type == 21 && Sys->result == 0 && Sys2->versus == 0 && Sys2->player_side == t && low(t)) {
        if (c->own_warn_timer != 0) {
            c->own_warn_timer--;
        } else {
            c->own_warn_timer = 1200;
            ope_voice_set1(0);
        }
    }
    cock_end(w);
}

namespace {

// One gauge: the real value over the shown one; right-aligned ends at x.
void gauge_bars(DrawParamRec* p, s32 side, s32 x, s32 y, s32 h, bool right, s32 now_colour, s32 now_depth, s32 shown_depth) {
    const SideGauge& g = Sys->gauge[side];
    const s32 wn = cock_gauge_width(g.gauge_now, g.gauge_full, 256);
    const s32 ws = cock_gauge_width(g.gauge_shown, g.gauge_full, 256);
    cock_draw_depth(now_depth);
    // For a right-aligned bar the start moves left by the width, which keeps its end at x while
    // the gauge drains.
    cock_tile(p, right ? x - wn : x, y, wn, h, &ckpt_color[now_colour]);
    cock_draw_depth(shown_depth);
    // The strip by which this is longer marks the recent loss. With full 1000, now 500 and shown
    // 600 the widths are 128 and 153, so 25 pixels of colour 9 stay visible.
    cock_tile(p, right ? x - ws : x, y, ws, h, &ckpt_color[9]);
}

// The pilot name of a slot from the pilot-name picture, with its shadow.
void pilot_name(DrawParamRec* p, s32 slot, s32 x, s32 y, bool tutorial, bool right_end) {
    if (!NfName_texture) return;
    s32 n = Sys2->pl_name_len[slot & 3];
    // Names lie in rows 24 texels apart: slot 2 starts at 49. The tutorial's name is the row after
    // the four slots, 24 * 4 + 1 = 97.
    s32 v = 24 * (slot & 3) + 1;
    if (tutorial) {
        Sys2->pl_name_len[0] = 6;
        n = 6;
        v = 97;
    }
    if (n <= 0) return;
    static s32 pos[2][4];
    static u32 uv[2];
    // A character is 18 pixels wide on screen and 20 texels in the picture. For a right-aligned
    // name x is the right edge, so 6 characters start 108 pixels before it.
    const s32 x0 = right_end ? x - 18 * n : x;
    uv[0] = 1u | u32(v) << 16;
    uv[1] = u32(1 + 20 * n) | u32(v + 22) << 16;
    p->texture = NfName_texture;
    p->uvs = uv;
    p->vertices = pos;
    // The pass with s = 1 draws the shadow one pixel right and down, and the pass with s = 0 then
    // draws the name itself.
    for (s32 s = 1; s >= 0; s--) {
        pos[0][0] = x0 + s, pos[0][1] = y + s, pos[1][0] = x0 + 18 * n + s, pos[1][1] = y + 10 + s;
        pos[0][2] = pos[1][2] = 0;
        p->colours = &cock_color_tbl[s ? 14 : 13];
        p->alpha_mode = u8(s ? 4 : 2);
        p->depth = u16(s ? 10 : 9);
        DrawSprite2D2(p);
    }
    // Puts back the blend mode and texture that the sprites drawn after a name expect.
    p->alpha_mode = 1;
    cock_draw_texture(0);
}

}  // namespace

void cock_type05_trans(ObjWork* w) {
    CockWork* c = cock_work(w);
    const bool odd_lang = Sys->language & 1;
    const s32 t = cock_unit(0)->cfg.team & 1;
    if (w->type == 5) {
        if (!cock_draw_begin(w, 9, kSlideX)) return;
        DrawParamRec* p = &DrawParam;
        for (s32 k = Sys2->game_kind == 1 ? 1 : 0; k < 4; k++)
            Sprite_disp(p, s16(46 + k + 4 * t), s16(94 + k + 4 * t), s16(k < 2 ? 11 : 12));
        const s32 L = odd_lang ? 268 : 264;
        for (s32 k = 0; k < 2; k++) Sprite_disp(p, s16(54 + k + 2 * t), s16(L + k + 2 * t), 11);
        if (Sys2->game_kind != 1) {
            cock_draw_texture(1);
            Sprite_disp(p, s16(58 + (cock_unit(0)->cfg.emblem & 15) + 16 * t), 106, 0);
            cock_draw_texture(0);
        }
        p->alpha_mode = 0;
        gauge_bars(p, t, 51, 18, 6, false, 7, 9, 8);
        gauge_bars(p, 1 - t, 307, 23, 5, true, 8, 9, 8);
        p->alpha_mode = 1;
        cock_draw_depth(7);
        cock_back_disp(p, 5, 5);
        cock_waku_disp(p, 6, 0);
        cock_draw_offset(nullptr);
        pilot_name(p, Sys2->local_slot & 3, 50, 29, c->tut_name != 0, false);
    } else if (w->type == 21) {
        if (!cock_draw_begin(w, 9, kSlideY)) return;
        DrawParamRec* p = &DrawParam;
        const s32 P = odd_lang ? 272 : 107;
        for (s32 s = 0; s < 2; s++) {
            const s32 kmax = Sys->side_humans[s] ? 4 : 2;
            for (s32 k = 0; k < kmax; k++) Sprite_disp(p, s16(90 + k + 4 * s), s16(P + k + 4 * s), s16(k < 2 ? 11 : 12));
        }
        for (s32 pl = 0; pl < 2; pl++) {
            // A player whose side is outside 0 and 1 gets no marker, and the test also guards the
            // array index after it.
            const s8 side = Sys2->pl_side[cock_slot(pl) & 3];
            if (side >= 0 && side < 2 && Sys->side_humans[side]) Sprite_disp(p, s16(98 + side), s16(115 + pl), 12);
        }
        p->alpha_mode = 0;
        gauge_bars(p, t, 20, 18, 8, false, 7, 9, 8);
        gauge_bars(p, 1 - t, 620, 18, 8, true, 8, 9, 8);
        p->alpha_mode = 1;
        cock_draw_depth(7);
        cock_waku_disp(p, 43, 0);
        if (Sys->side_humans[0] || Sys->side_humans[1]) {
            cock_waku_disp(p, 44, 0);
            cock_waku_disp(p, 45, 0);
            pilot_name(p, cock_slot(0), 43, 34, false, false);
            pilot_name(p, cock_slot(1), 595, 34, false, true);
        }
    } else {
        if (!cock_draw_begin(w, 9, kSlideX, false)) return;
        DrawParamRec* p = &DrawParam;
        const s32 flags = OneWork_gauge_flags();
        const s32 L = odd_lang ? 280 : 117;
        const s32 f = t;
        if (flags == 3) {
            for (s32 k = 0; k < 4; k++) Sprite_disp(p, s16(100 + k + 4 * f), s16(L + k + 4 * f), s16(k < 2 ? 11 : 12));
            p->alpha_mode = 0;
            gauge_bars(p, t, 51, 19, 8, false, 7, 11, 10);
            gauge_bars(p, 1 - t, 307, 24, 6, true, 8, 11, 10);
            p->alpha_mode = 1;
            cock_draw_depth(7);
            cock_tile(p, 51, 19, 256, 8, &ckpt_color[23]);
            cock_waku_disp(p, 32, 0);
        } else {
            for (s32 k = 0; k < 2; k++) Sprite_disp(p, s16(100 + k + 4 * f), s16(L + k + 4 * f), 11);
            p->alpha_mode = 0;
            // A lone enemy gauge still ends at the right, at 278, so its 256 pixel backing starts
            // at 22; a lone own gauge starts at 51 like its backing.
            if (flags & 1) gauge_bars(p, 1 - t, 278, 20, 8, true, 8, 11, 10);
            else gauge_bars(p, t, 51, 20, 8, false, 7, 11, 10);
            p->alpha_mode = 1;
            cock_draw_depth(7);
            cock_tile(p, (flags & 1) ? 22 : 51, 20, 256, 8, &ckpt_color[23]);
            cock_waku_disp(p, 33, 0);
        }
    }
}
