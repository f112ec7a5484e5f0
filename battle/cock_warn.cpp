// HUD warnings: the empty-weapon warning, the battle-area warning, the four
// incoming-danger markers and the warning labels beside them.
#include <cmath>

#include "battle/cock_model.h"
#include "battle/cock_work.h"
#include "battle/cockpit_tbl.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"

namespace {

// Steps the cockpit's warnings in the main routines and draws them in the matching trans routines.
// A main routine runs a small state machine in `step`, with `step2` for the second weapon or
// player, leaves what is to be seen in CockWork and sets `trans_req` to 2 when it wants a draw.
// One-screen types follow the local unit, and split-screen types run the same logic for both
// players. The one-screen danger markers also write `lock_moji`, which the warning labels read, so
// labels and their sounds follow the markers. When `result_disp` reaches 2 the elements go to
// PHASE_DIE.
bool campaign() { return Sys2->game_kind == 2; }
// The cast makes a byte of 0xff read as -1, which stands for no second weapon; callers test this
// before touching weapon 1.
bool has_sub(const PlWork* u) { return s8(u->cfg.sub_kind) != -1; }

// A blinking warning's state (8 blinks of 32 frames; shown on bit 4).
void blink_start(s8& blink, s8& count) {
    blink = 32;
    count = 8;
}
// Returns true for 8 x 32 = 256 calls after blink_start, then false without touching `shown`, so
// the caller must settle the final look. Within one blink, 31 down to 16 show and 15 down to 1
// hide. The reload to 32 also hides, because bit 4 of 32 is clear.
bool blink_step(s8& blink, s8& count, s8& shown) {
    if (count == 0) return false;
    blink = s8((blink - 1) & 31);
    if (blink == 0) {
        blink = 32;
        count--;
    }
    shown = s8((blink >> 4) & 1);
    return true;
}

// One weapon's empty warning; `state` is step or step_b.
void empty_weapon(PlWork* u, s32 i, u8& state, CockWork* c, s32 k) {
    const PlWeaponWork& wp = u->weapon[i];
    // Weapons of kind 2 never count as dry, even at zero rounds.
    const bool dry = wp.rounds == 0 && wp.kind != 2;
    switch (state) {
        case 0:
            c->empty_shown[k] = 0;
            c->empty_word[k] = 0;
            if (dry) {
                state = 1;
                blink_start(c->empty_blink[k], c->empty_count[k]);
            }
            return;
        case 1:
            if (!blink_step(c->empty_blink[k], c->empty_count[k], c->empty_shown[k])) {
                state = 2;
                c->empty_shown[k] = 0;
            }
            break;
        default:
            // `atk_kind` counts from 1, so weapon 0 matches attack kind 1. Trying the dry weapon
            // restarts the blink, this time with the second wording and a pilot voice.
            if ((u->act_flags & 3) && u->atk_kind == i + 1 && dry) {
                state = 1;
                blink_start(c->empty_blink[k], c->empty_count[k]);
                const bool keep = i == 0 && (u->cfg.unit_type == 19 || u->cfg.unit_type == 20) && u->cfg.variant == 1;
                // The draw routine adds this 0 or 1 to both the sprite and its slot, so 1 picks
                // the neighbouring word. State 0 resets it, so the first warning after a refill
                // uses the first wording.
                c->empty_word[k] = keep ? 0 : 1;
                if (Sys->result == 0) pi_voice_set(&u->obj, i == 0 ? 10 : 16);
            }
            break;
    }
    // Any refill, even in mid-blink, goes back to state 0. The shown flag is cleared by the next
    // call, not here.
    if (wp.rounds > 0) state = 0;
}

}  // namespace

// ---- empty weapon (6, 22, 23) -----------------------------------------------------------------

void cock_type06_main(ObjWork* w) {
    CockWork* c = cock_work(w);
    if (w->type == 6) {
        if (!Sys->tutorial) {
            PlWork* u = cock_unit(0);
            empty_weapon(u, 0, w->step, c, 0);
            if (has_sub(u)) empty_weapon(u, 1, w->step2, c, 1);
        }
    } else {
        const s32 i = w->type == 22 ? 0 : 1;
        // Here the two state bytes and the CockWork entries belong to the players, not to the
        // weapons as in type 6.
        for (s32 pl = 0; pl < 2; pl++) {
            PlWork* u = cock_unit(pl);
            if (i == 1 && !has_sub(u)) continue;
            empty_weapon(u, i, pl ? w->step2 : w->step, c, pl);
        }
    }
    if (Sys->result_disp == 2) w->phase = PHASE_DIE;
    else if (Sys->result == 0) w->trans_req = 2;
}

void cock_type06_trans(ObjWork* w) {
    CockWork* c = cock_work(w);
    if (!cock_draw_begin(w, 8, kSlideNone)) return;
    DrawParamRec* p = &DrawParam;
    if (w->type == 6) {
        for (s32 i = 0; i < 2; i++) {
            if (!c->empty_shown[i]) continue;
            cock_draw_texture(cock_icon_word(cock_unit(0)));
            // The warning is built from two sprites, the weapon icon from its own texture word and
            // the text from word 0, so the texture has to be switched between them. For weapon 1
            // with the second wording, the text is sprite 126 + 3 + 1 = 130 in slot 139.
            Sprite_disp(p, s16(125 + 3 * i), s16(134 + 3 * i), 6);
            cock_draw_texture(0);
            Sprite_disp(p, s16(126 + 3 * i + c->empty_word[i]), s16(135 + 3 * i + c->empty_word[i]), 6);
            cock_waku_disp(p, s8(7 + i), 1);
            cock_back1_disp(p, s8(i));
        }
        return;
    }
    const s32 i = w->type == 22 ? 0 : 1;
    for (s32 pl = 0; pl < 2; pl++) {
        if (!c->empty_shown[pl]) continue;
        static s32 off[4];
        // Player 1's half starts 320 to the right, so both halves can share the same slots.
        off[0] = 320 * pl, off[1] = off[2] = off[3] = 0;
        cock_draw_offset(off);
        cock_draw_texture(4 + pl);
        Sprite_disp(p, s16(i ? 128 : 125), s16(i ? 143 : 140), 6);
        cock_draw_texture(0);
        Sprite_disp(p, s16((i ? 129 : 126) + c->empty_word[pl]), s16((i ? 144 : 141) + c->empty_word[pl]), 6);
        cock_waku_disp(p, s8(i ? 30 : 29), 1);
        cock_back1_disp(p, s8(i ? 17 : 16));
    }
    // Clears the offset so that player 1's shift does not carry over into later drawing.
    cock_draw_offset(nullptr);
}

// ---- battle area (8, 24) ---------------------------------------------------------------------

namespace {
// State 0 is inside the area and 1 is outside. Leaving starts the 256-update blink, and coming
// back hides the warning in the same update, so another exit blinks from the beginning.
void area_step(const PlWork* u, u8& state, CockWork* c, s32 k) {
    if (state == 0) {
        c->area_shown[k] = 0;
        if (u->area_over) {
            state = 1;
            blink_start(c->area_blink[k], c->area_count[k]);
        }
        return;
    }
    // Once the blinks are used up the warning stays on for as long as the unit is outside.
    if (!blink_step(c->area_blink[k], c->area_count[k], c->area_shown[k])) c->area_shown[k] = 1;
    if (!u->area_over) {
        state = 0;
        c->area_shown[k] = 0;
    }
}
}  // namespace

void cock_type08_main(ObjWork* w) {
    CockWork* c = cock_work(w);
    if (w->type == 8) {
        if (!Sys->tutorial) area_step(cock_unit(0), w->step, c, 0);
        if (Sys->result_disp == 2) w->phase = PHASE_DIE;
        else if (c->area_shown[0] && Sys->result == 0) w->trans_req = 2;
        return;
    }
    // The split type asks for a draw even when neither warning shows; the draw routine skips each
    // player by `area_shown`.
    for (s32 pl = 0; pl < 2; pl++) area_step(cock_unit(pl), pl ? w->step2 : w->step, c, pl);
    if (Sys->result_disp == 2) w->phase = PHASE_DIE;
    else if (Sys->result == 0) w->trans_req = 2;
}

void cock_type08_trans(ObjWork* w) {
    CockWork* c = cock_work(w);
    if (!cock_draw_begin(w, 8, kSlideNone)) return;
    DrawParamRec* p = &DrawParam;
    const bool split = w->type == 24;
    for (s32 pl = 0; pl < (split ? 2 : 1); pl++) {
        if (!c->area_shown[pl]) continue;
        static s32 off[4];
        off[0] = 320 * pl, off[1] = off[2] = off[3] = 0;
        cock_draw_offset(split ? off : nullptr);
        // With the auto pilot on, the warning gets a second line: the first sprite changes colour,
        // and sprite 133, the next frame and another plate are added. On one screen that means
        // slots 147 and 148 with frames 9 and 10.
        const bool ap = cock_unit(pl)->auto_pilot != 0;
        const s16 s0 = split ? 149 : 147;
        Sprite_disp(p, 132, s0, s16(ap ? 6 : 5));
        if (ap) Sprite_disp(p, 133, s16(s0 + 1), 6);
        const s8 f0 = split ? 27 : 9;
        if (ap) {
            cock_waku_disp(p, f0, 1);
            cock_waku_disp(p, s8(f0 + 1), 1);
        } else {
            cock_waku_disp(p, f0, 2);
        }
        cock_back1_disp(p, s8(split ? 12 : 2));
        if (ap) cock_back1_disp(p, s8(split ? 13 : 3));
    }
    cock_draw_offset(nullptr);
}

// ---- danger markers (9, 25) ------------------------------------------------------------------

namespace {

// Angles are 16-bit with 0x10000 as a full turn, so differences must be wrapped before comparing.
// For example, 0x1000 - 0xf000 wraps to 0x2000. This form gives -0x8000 to 0x7fff, and uangle
// gives 0 to 0xffff.
s32 sangle(s32 a) { return s32(s16(a & 0xffff)); }
u32 uangle(s32 a) { return u32(a) & 0xffff; }

// The lighting of marker m for unit u this update: bit 0 lit, bit 1 above, bit 2 below.
s32 marker_lit(const PlWork* u, s32 m, s32 slot) {
    const u8 d = u->danger_dir;
    if (m == 2 && (d & 0x10)) return 1 | 4;
    if (m == 3 && (d & 0x20)) return 1 | 2;
    // The low four danger bits index a table whose entry is a mask of markers, so one value can
    // light several.
    if (danger_dir_tbl[d & 15] & (1 << m)) return 1;
    const struct CameraWork& cam = CameraWork[slot];
    for (s32 j = 0; j < kPlayerWorkCount; j++) {
        if (!(u->lockers & (1u << j))) continue;
        const PlWork* o = pl_work(j);
        const f32* jp = o->obj.pos;
        if (u->in_space) {
            f32 v[4], q[4];
            const f32 vv[4] = {jp[0] - cam.eye[0], jp[1] - cam.eye[1], jp[2] - cam.eye[2], 0};
            const f32 uu[4] = {jp[0] - u->obj.pos[0], jp[1] - u->obj.pos[1], jp[2] - u->obj.pos[2], 0};
            for (int c = 0; c < 3; c++) {
                // Turns the offsets into the camera's frame using only the rotation part of the
                // view matrix, since the eye or unit position is already subtracted.
                v[c] = vv[0] * cam.view[0][c] + vv[1] * cam.view[1][c] + vv[2] * cam.view[2][c];
                q[c] = uu[0] * cam.view[0][c] + uu[1] * cam.view[1][c] + uu[2] * cam.view[2][c];
            }
            const s32 h = sangle(gArcTan2(v[0], v[2]));
            const s32 e = sangle(gArcTan2(v[1], std::sqrt(v[0] * v[0] + v[2] * v[2])));
            const u32 b = uangle(gArcTan2(q[0], q[2]));
            // 0x1400 is about 28 degrees to either side. "Ahead" is judged from the camera eye,
            // while the side and rear sectors use the bearing from the unit.
            const bool ahead = h >= -0x1400 && h <= 0x1400;
            // In space a locker lights exactly one marker. Elevation beyond about 31 degrees goes
            // to 3 (above) or 2 (below) whatever the heading; otherwise ahead is 3, and the
            // bearing picks 0, 2 or 1.
            switch (m) {
                case 3:
                    if (e >= 0x1600) return 1 | 2;
                    if (ahead && e >= -0x15ff) return 1;
                    break;
                case 2:
                    if (e < -0x15ff) return 1 | 4;
                    if (e < 0x1600 && !ahead && b >= 0x5800 && b <= 0xa800) return 1;
                    break;
                case 0:
                    if (e >= -0x15ff && e <= 0x15ff && !ahead && b < 0x5800) return 1;
                    break;
                default:
                    if (e >= -0x15ff && e <= 0x15ff && !ahead && b >= 0xa801) return 1;
                    break;
            }
        } else {
            // Outside space height is ignored and only yaw counts. A locker between the eye and
            // the unit has h near 0 and lights marker 3, although its bearing from the unit may be
            // near 0x8000, the rear sector.
            const s32 h = sangle(gArcTan2(jp[0] - cam.eye[0], jp[2] - cam.eye[2]) - u->cam_yaw);
            const u32 b = uangle(gArcTan2(jp[0] - u->obj.pos[0], jp[2] - u->obj.pos[2]) - u->cam_yaw);
            s32 lit_m;
            if (h >= -0x1400 && h <= 0x1400) lit_m = 3;
            else if (b >= 0x5800 && b <= 0xa7ff) lit_m = 2;
            else if (b >= 0xa800) lit_m = 1;
            else lit_m = 0;
            if (lit_m == m) return 1;
        }
    }
    return 0;
}

void arrival_voice(const CockWork* c, s32 m) {
    if (Sys->result != 0 || Sys->voice_timer != 0 || campaign()) return;
    const s32 lp = Sys2->local_slot & 3;
    // On six frames out of eight, if the local slot has a face, the pilot speaks instead of the
    // operator. That path leaves `voice_timer` alone; the operator path sets it to 300, which
    // blocks further calls here until it is back to zero.
    if ((Sys->battle_frames & 7) < 6 && Sys->face_no[lp] != 0) {
        if (m < 3 && !c->lit_below[0]) pi_voice_set(&cock_unit(0)->obj, 6 + m);
        return;
    }
    Sys->voice_timer = 300;
    if (c->lit_below[0]) ope_voice_set1(17);
    else if (c->lit_above[0]) ope_voice_set1(16);
    else if (m < 3) ope_voice_set1(10 + m);
}

// Moves four values towards `goal` and returns true once all are equal to it. The exact comparison
// works because overshoot is clamped to the goal. The sign of `step` must match the direction: a
// value already past its goal is not moved and keeps the result false.
bool approach_to(f32* a, const f32* goal, f32 step) {
    bool all = true;
    for (int i = 0; i < 4; i++) {
        if (step < 0 ? a[i] > goal[i] : a[i] < goal[i]) {
            a[i] += step;
            if (step < 0 ? a[i] <= goal[i] : a[i] >= goal[i]) a[i] = goal[i];
        }
        if (a[i] != goal[i]) all = false;
    }
    return all;
}

// Swings the scale between 1.0 and 1.6, about 15 updates each way; clamping at the ends stops
// rounding errors from building up.
void pulse(f32& s, s8& dir) {
    if (dir == 0) {
        s += 0.04f;
        if (s >= 1.6f) s = 1.6f, dir = 1;
    } else {
        s -= 0.04f;
        if (s <= 1.0f) s = 1.0f, dir = 0;
    }
}

}  // namespace

void cock_type09_main(ObjWork* w) {
    CockWork* c = cock_work(w);
    const s32 m = w->param[0] & 3;
    if (w->type == 9) {
        if (Sys->tutorial) return;
        const PlWork* u = cock_unit(0);
        const s32 lit = marker_lit(u, m, cock_slot(0));
        c->lit[0] = s8(lit & 1), c->lit_above[0] = s8((lit >> 1) & 1), c->lit_below[0] = s8((lit >> 2) & 1);
        const f32* start = type09_posz_tbl[m];
        // A table row holds four start values followed by four end values.
        const f32* end = type09_posz_tbl[m] + 4;
        switch (w->step) {
            case 0:
                lock_moji[m] = 0;
                if (c->lit[0]) {
                    w->step = 1;
                    c->pulse_dir[0] = 0;
                    w->scale[0] = w->scale[1] = 1.0f;
                    for (int i = 0; i < 4; i++) c->approach[i] = start[i];
                }
                break;
            case 1:
                lock_moji[m] = 1;
                if (approach_to(c->approach, end, -0.016f)) {
                    w->step = 2;
                    arrival_voice(c, m);
                }
                // Tested after the arrival, so a marker that loses its cause in that same update
                // still retreats.
                if (!c->lit[0]) w->step = 3;
                break;
            case 2:
                lock_moji[m] = 1;
                pulse(w->scale[0], c->pulse_dir[0]);
                w->scale[1] = w->scale[0];
                if (!c->lit[0]) w->step = 3;
                break;
            default:
                // Cleared as soon as the retreat begins, so the label goes out before the marker
                // has moved back.
                lock_moji[m] = 0;
                if (approach_to(c->approach, start, 0.016f)) w->step = 0;
                // Overrides the return to state 0. The marker comes in again from where it is,
                // keeping its current scale, because only state 0 resets the approach and the
                // pulse.
                if (c->lit[0]) w->step = 1;
                break;
        }
        if (Sys->result_disp == 2) w->phase = PHASE_DIE;
        else if (w->step != 0 && u->event_req == 0 && Sys->result == 0) w->trans_req = 2;
        return;
    }
    for (s32 pl = 0; pl < 2; pl++) {
        const s32 lit = marker_lit(cock_unit(pl), m, cock_slot(pl));
        u8& state = pl ? w->step2 : w->step;
        f32& scale = w->scale[pl];
        // Split-screen markers have no approach or retreat: they vanish at once when unlit and
        // start pulsing two updates after lighting.
        if (!(lit & 1)) {
            state = 0;
            continue;
        }
        if (state == 0) {
            state = 1;
            scale = 1.0f;
            c->pulse_dir[pl] = 0;
        } else if (state == 1) {
            state = 2;
        } else {
            pulse(scale, c->pulse_dir[pl]);
        }
    }
    // Each player's own unit's camera event holds back that player's markers
    // (tested in the draw routine).
    if (Sys->result_disp == 2) w->phase = PHASE_DIE;
    else if (Sys->result == 0) w->trans_req = 2;
}

namespace {
struct MarkerRow {
    f32 x, y;
    f32 ax, ay;   // turns of the normal and the near model are the same here
};
const MarkerRow type09_rows[3] = {
    {-0.0855f, 0.0038f, 0.0f, -1.5707963f},
    {0.0855f, 0.0038f, 0.0f, -1.5707963f},
    {0.0f, -0.0608f, -1.5707963f, -1.5707963f},
};
const f32 type09_front_pos[3] = {0.0f, 0.0495f, -0.2f};
// Indexed by player, then marker. Player 1's rows are player 0's moved 0.171 to the right,
// centring the groups on -0.0855 and 0.0855.
const MarkerRow type19_rows[2][3] = {
    {{-0.1155f, 0.0038f, 0, 0}, {-0.0555f, 0.0038f, 0, 0}, {-0.0855f, -0.0608f, 0, 0}},
    {{0.0555f, 0.0038f, 0, 0}, {0.1155f, 0.0038f, 0, 0}, {0.0855f, -0.0608f, 0, 0}},
};
const f32 type19_front_pos0[3] = {-0.0855f, 0.0495f, -0.2f};
const f32 type19_front_pos1[3] = {0.0855f, 0.0495f, -0.2f};
// The `danger_near` bit for markers 0 to 2, whose order differs from the marker numbers. Marker 3
// has no near model.
const u8 near_bit[3] = {0x2, 0x8, 0x4};
}  // namespace

void cock_type09_trans(ObjWork* w) {
    if (Sys2->player_mask) return;
    CockWork* c = cock_work(w);
    const s32 m = w->param[0] & 3;
    f32 mat[4][4];
    if (w->type == 9) {
        const PlWork* u = cock_unit(0);
        if (m < 3) {
            const MarkerRow& r = type09_rows[m];
            const bool near = u->danger_near & near_bit[m];
            // Only the fourth approach value is drawn, as the depth, so the slide in and out is a
            // movement along z.
            cock_matrix(mat, w->scale[0], w->scale[1], r.ax, r.ay, r.x, r.y, c->approach[3]);
            CockMdlPut(&CockModelTbl[near ? model_c05 : model_c04], mat, type09_front_rgba);
        } else {
            cock_matrix(mat, w->scale[0], w->scale[1], 0, 0, type09_front_pos[0], type09_front_pos[1], type09_front_pos[2]);
            CockMdlPut(&CockModelTbl[model_c06], mat, type09_front_rgba);
        }
        return;
    }
    for (s32 pl = 0; pl < 2; pl++) {
        const u8 state = pl ? w->step2 : w->step;
        const PlWork* u = cock_unit(pl);
        // Skips just this player, so a camera event on one half leaves the other half's markers
        // visible.
        if (state == 0 || u->event_req != 0) continue;
        const f32 s = w->scale[pl];
        if (m < 3) {
            const MarkerRow& r = type19_rows[pl][m];
            const bool near = u->danger_near & near_bit[m];
            cock_matrix(mat, s, s, 0, -1.5707963f, r.x, r.y, -0.2f);
            CockMdlPut(&CockModelTbl[near ? model_c05 : model_c04], mat, type09_front_rgba);
        } else {
            const f32* fp = pl ? type19_front_pos1 : type19_front_pos0;
            cock_matrix(mat, s, s, 0, 0, fp[0], fp[1], fp[2]);
            CockMdlPut(&CockModelTbl[model_c09], mat, type09_front_rgba);
        }
    }
}

// ---- warning labels (10) ---------------------------------------------------------------------

void cock_type0a_main(ObjWork* w) {
    CockWork* c = cock_work(w);
    const s32 m = w->param[0] & 3;
    // Sound number by marker, played once when the label starts, not on every blink.
    static const s8 beep[4] = {2, 3, 1, 0};
    if (w->step == 0) {
        c->label_shown = 0;
        if (lock_moji[m]) {
            w->step = 1;
            w->timer[0] = 8;
            w->timer[1] = 8;
            CpSnd_keikoku(beep[m]);
        }
    } else {
        if (w->timer[1] != 0) {
            // Counts 8 down to 0 and reloads: 7 to 4 show, 3 to 1 and the reloaded 8 hide. Eight
            // such rounds give 64 updates of blinking before the label stays on.
            w->timer[0] = s16((w->timer[0] - 1) & 7);
            if (w->timer[0] == 0) {
                w->timer[0] = 8;
                w->timer[1]--;
            }
            c->label_shown = s8((w->timer[0] >> 2) & 1);
        } else {
            c->label_shown = 1;
        }
        if (!lock_moji[m]) w->step = 0;
    }
    if (Sys->result_disp == 2) w->phase = PHASE_DIE;
    else if (c->label_shown && cock_unit(0)->event_req == 0 && Sys->result == 0) w->trans_req = 2;
}

void cock_type0a_trans(ObjWork* w) {
    if (Sys2->player_mask) return;
    const s32 m = w->param[0] & 3;
    // `label_shown` is still set from an earlier update when the marker goes out, so the flag is
    // tested again here to keep a stale label from being drawn.
    if (!lock_moji[m]) return;
    // Passing false for `hud_test` means the HUD-off setting does not hide these labels.
    cock_draw_begin(w, 8, kSlideNone, false);
    DrawParamRec* p = &DrawParam;
    Sprite_disp(p, 134, s16(151 + m), 5);
    // Markers 0 to 2 use consecutive frames 11 to 13 and plates 4 to 6; marker 3 lies outside
    // those runs, at frame 46 and plate 20.
    cock_waku_disp(p, s8(m == 3 ? 46 : 11 + m), 2);
    cock_back1_disp(p, s8(m == 3 ? 20 : 4 + m));
}
