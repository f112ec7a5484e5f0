// The lock-on marker (a set object showing the unit's sight, lock circle and
// lock mark) and its name tag (HUD element type 11).
//
// The marker never chooses targets: the unit's targeting writes lock_target
// (with lock_point) and the candidate (cand_target, cand_pos); the marker
// chases the lock target or, without one, the candidate, turns that into what
// the player sees, writes the lock circle's place back (circle_x, circle_y) and
// locks (lock_state 1) once the circle has closed on it, unless the unit holds
// an attack lock or the candidate lies beyond its lock range (far_out).
#include "battle/cock_lock.h"

#include <cmath>
#include <cstring>

#include "battle/cock_model.h"
#include "battle/cock_work.h"
#include "battle/cockpit_tbl.h"
#include "engine/gmath.h"
#include "engine/prim3d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "world/camera_util.h"
#include "world/camera_work.h"
#include "world/work.h"

namespace {

// Depth of the plane on which sight and circle places are compared and moved. to_world divides by
// it, so a place made for another depth must be rescaled first.
constexpr f32 kSightDepth = -0.2001f;
// Stands for "no kept place" in the drawn array. It is tested with ==, so it has to be stored
// exactly as it is, never computed.
constexpr f32 kNone = 65535.0f;
// Screen distance per update of the lock circle, for every owner (the circle
// speed tables have rows only for the mechs; Brontars get markers too).
constexpr f32 kCircleSpeed = 0.006f;

// A world point onto the sight plane of a unit's main camera (false behind it).
bool to_screen(s32 slot, const f32* world, f32* out) {
    out[2] = kSightDepth;
    out[3] = 1.0f;
    return GetScreenPos2(world, out, slot, kSightDepth) == 0;
}

// A sight-plane point back into the world at view depth -depth.
void to_world(s32 slot, const f32* s, f32 depth, f32* out) {
    // A slot without a camera leaves out unchanged.
    if (slot < 0 || slot >= kCameraWorkCount) return;
    // Similar triangles: the point slides along the line of sight until it is depth away. For x =
    // 0.02001 and depth 1000, k is about 4997.5 and the view-space x is 100. The view looks down
    // negative z, hence -depth.
    const f32 k = depth / -kSightDepth;
    const f32 v[4] = {s[0] * k, s[1] * k, -depth, 1.0f};
    sceVu0FMATRIX inv;
    // The inversion works in place, so it is done on a copy and the camera's own matrix stays as
    // it was.
    std::memcpy(inv, CameraWork[slot].view, sizeof inv);
    gInvertMatrix(inv);
    sceVu0ApplyMatrix(out, inv, v);
    out[3] = 1.0f;
}

PlWork* owner_of(ObjWork* m) { return reinterpret_cast<PlWork*>(m->owner); }

// No target also counts as dying here, so a caller that must tell the two apart has to test the
// pointer first, as draw_marker does.
bool target_dying(const ObjWork* t) { return !t || !t->alive || t->hit_off || t->phase >= PHASE_DIE; }

void lock_line(RockOnWork* r, PlWork* u) {
    if (Sys2->game_kind == 2 || (Sys->game_frames & 1)) return;
    const s32 os = u->cfg.slot & 7;
    const ObjWork* t = r->target;
    const s32 o = os < 4 ? Sys->face_no[os] : 0;
    // 99 stands for a target that is not a mech. It fails the g < 4 test below, so face_no is not
    // read beyond the four slots used here.
    const s32 g = t && t->kind == OBJ_MECH ? reinterpret_cast<const PlWork*>(t)->cfg.slot : 99;
    const s32 gf = g < 4 ? Sys->face_no[g] : 0;
    struct Line {
        s8 o, g, group, line;
    };
    static const Line lines[3] = {{1, 9, 0, 91}, {9, 5, 8, 58}, {5, 9, 4, 40}};
    // Three pairings of owner face and target face have a spoken line of their own. lock_line_done
    // limits it to one such line per owner slot; after that, and for other pairings, the pilot's
    // usual lock comment is used.
    if (t && t->kind == OBJ_MECH && os < 5 && Sys2->lock_line_done[os] == 0)
        for (const Line& l : lines)
            if (l.o == o && l.g == gf) {
                CpSnd_stream_mono_req(kaiwa_str_tbl, 1, l.group, l.line);
                Sys2->lock_line_done[os] = 1;
                return;
            }
    pi_voice_set(&u->obj, 5);
}

}  // namespace

// ---- the marker ------------------------------------------------------------------------------

static void set01_move(ObjWork* m);
static void set01_trans(ObjWork* m);

// Takes two records from the pool, and either can be missing. A tag without a marker keeps a null
// parent, so cock_type0b_main asks for no drawing. The caller gets the marker, which may be null.
ObjWork* RockOnSet(PlWork* unit) {
    KX_TRACE("RockOnSet slot %d", unit->cfg.slot);
    cock_model_setup();
    ObjWork* m = PulWork(0, 2, 0);
    if (m) {
        m->alive++;
        m->kind = OBJ_SET;
        m->number = 1;
        m->type = 0;
        m->owner = &unit->obj;
        m->param[0] = unit->cfg.slot;
        m->move = set01_move;
        m->trans = set01_trans;
    }
    ObjWork* tag = PulWork(0, 4, 0);
    if (tag) {
        tag->alive++;
        tag->kind = OBJ_COCKPIT;
        tag->number = 0;
        tag->type = 11;
        tag->parent = m;
        tag->owner = &unit->obj;
        // The tag runs through the HUD phases in cock_move, where type 11 selects cock_type0b_main
        // and cock_type0b_trans. The marker has its own phase switch in set01_move.
        tag->move = cock_move;
    }
    return m;
}

static void set01_init(ObjWork* m) {
    RockOnWork* r = rock_on_work(m);
    m->phase = PHASE_MAIN;
    m->step = 0;
    // The clear comes first because the defaults below are not zero: scales of 1, the sight depth,
    // and kNone, without which a split screen would take the place 0, 0 for a kept one.
    std::memset(r, 0, sizeof *r);
    for (auto& d : r->drawn) d[0] = d[1] = kNone;
    m->parent = nullptr;
    for (s32 e = 0; e < 3; e++) {
        r->elem_screen[e][2] = kSightDepth;
        r->elem_scale[e][0] = r->elem_scale[e][1] = r->elem_scale[e][2] = 1.0f;
    }
    r->circle_speed = r->circle_speed_air = kCircleSpeed;
}

// Moves the lock circle towards the sight by at most one step per update. It must run after
// set01_main has written elem_screen[0]. The circle's place is kept in m->vec as a world point and
// projected again on the next update, so it holds its place in the world while the camera turns.
static void set011_main(ObjWork* m) {
    if (Sys->opening) return;
    RockOnWork* r = rock_on_work(m);
    PlWork* u = owner_of(m);
    const s32 slot = u->cfg.slot;
    r->elem_on[1] = 1;
    // With a new target or none, the next chase starts from screen_prev, the last free place of
    // the sight, rather than from where the circle was.
    if (r->site_state == 2 || r->site_state == 0) r->circle_started = 0;
    if (!r->site_target) {
        // Eight bytes are x and y only; the depth set by set01_init stays.
        std::memcpy(r->elem_screen[1], r->elem_screen[0], 8);
        u->circle_x = r->elem_screen[1][0];
        u->circle_y = r->elem_screen[1][1];
        r->elem_state[1] = 0;
        std::memcpy(m->vec, m->pos, sizeof m->vec);
        m->vec[3] = 1.0f;
        return;
    }
    f32 c[4] = {0, 0, kSightDepth, 1};
    if (!r->circle_started) {
        c[0] = r->screen_prev[0];
        c[1] = r->screen_prev[1];
        r->circle_started = 1;
    } else {
        to_screen(slot, m->vec, c);
    }
    const ObjWork* t = r->target;
    const bool air = t && t->kind <= OBJ_BATTLESHIP && reinterpret_cast<const PlWork*>(t)->air_state != 0;
    const f32 speed = air ? r->circle_speed_air : r->circle_speed;
    // Limits the starting point to a box around the centre, so a circle that the camera has turned
    // away from comes back from the edge instead of from far outside.
    c[0] = c[0] < -0.15f ? -0.15f : c[0] > 0.15f ? 0.15f : c[0];
    c[1] = c[1] < -0.105f ? -0.105f : c[1] > 0.105f ? 0.105f : c[1];
    const f32 dx = r->elem_screen[0][0] - c[0], dy = r->elem_screen[0][1] - c[1];
    const f32 len = std::sqrt(dx * dx + dy * dy);
    // The circle closes once the rest of the way fits in one step, and then follows the sight
    // until set01_main clears circle_locked. At speed 0.006 and a still sight 0.02 away, three
    // steps leave 0.002 and the fourth update closes it. A distance of 0 also lands here, so the
    // division by len below has a non-zero divisor.
    if (speed >= len || r->circle_locked) {
        r->circle_locked = 1;
        c[0] = r->elem_screen[0][0];
        c[1] = r->elem_screen[0][1];
        u->circle_x = c[0];
        u->circle_y = c[1];
        // The lock also waits for the sight's zoom to end. The exact comparison works because the
        // scale runs 3.0, 2.5, 2.0, 1.5, 1.0, all exact in a float.
        if (r->elem_scale[0][2] == 1.0f) {
            r->elem_state[0] = r->elem_state[1] = 1;
            // Sound and voice come once per target, and only for the unit in view. The flag stays
            // clear for a unit out of view, so the announcement can still come when the view
            // changes to it.
            if (Sys->view_slot == slot && !r->lock_announced) {
                r->lock_announced = 1;
                if (!Sys->play_demo) CpSnd_comn_se_const(nullptr, 3);
                lock_line(r, u);
            }
            // State 3 is left alone here, and both 2 and 3 in the branch where the circle is still
            // moving, so the circle cannot cancel a state set by the unit.
            if (u->lock_state != 3 && !u->far_out) u->lock_state = 1;
        }
    } else {
        r->lock_announced = 0;
        r->elem_state[1] = 0;
        if (u->lock_state != 2 && u->lock_state != 3) u->lock_state = 0;
        if (r->elem_state[0] == 1) r->elem_state[0] = 2;
        c[0] += dx / len * speed;
        c[1] += dy / len * speed;
        u->circle_x = c[0];
        u->circle_y = c[1];
    }
    std::memcpy(r->elem_screen[1], c, 8);
    const f32* eye = CameraWork[slot].eye;
    const f32* lp = r->lock_point_ref;
    // The distance from the eye to the lock point serves as the depth at which the circle is put
    // back into the world.
    const f32 L = std::sqrt((lp[0] - eye[0]) * (lp[0] - eye[0]) + (lp[1] - eye[1]) * (lp[1] - eye[1]) +
                            (lp[2] - eye[2]) * (lp[2] - eye[2]));
    to_world(slot, c, L, m->vec);
}

static void set012_main(ObjWork* m) {
    if (Sys->opening) return;
    RockOnWork* r = rock_on_work(m);
    r->elem_on[2] = 0;
    // Reads the sight's state after set011_main has settled it, so the mark appears on the same
    // update as the lock.
    if (r->elem_state[0] == 1) {
        std::memcpy(r->elem_screen[2], r->elem_screen[0], 8);
        r->elem_on[2] = 1;
    }
}

static void set01_main(ObjWork* m) {
    if (Sys->opening) return;
    RockOnWork* r = rock_on_work(m);
    PlWork* u = owner_of(m);
    const s32 slot = u->cfg.slot;
    if (u->final_death == 1 && u->obj.phase == PHASE_DIE) {
        m->phase = PHASE_DIE;
        return;
    }
    if (Sys->split_screen && Sys->dual_play) {
        // If neither camera shows this slot, the layer keeps its earlier value.
        if (slot == Sys->shown_camera[0]) m->trans_layer = 1;
        else if (slot == Sys->shown_camera[1]) m->trans_layer = 2;
    } else if (!Sys->split_screen) {
        m->trans_layer = 0;
    }
    r->site_target = 0;
    r->elem_on[0] = 1;
    // Site check.
    m->step = 0;
    // The sight goes to the lock target's point or, while nothing is locked,
    // to the candidate's shape.
    ObjWork* t = u->lock_target;
    r->lock_point_ref = u->lock_point;
    if (!t && u->cand_target) {
        t = u->cand_target;
        r->lock_point_ref = u->cand_pos;
    }
    if (t) {
        r->site_target = 1;
        // m->parent still holds the target of the last update, so a difference means a change of
        // target. It is overwritten only after this test; moving that assignment up would hide
        // each change.
        if (t != m->parent) {
            r->circle_locked = 0;
            r->lock_announced = 0;
            r->site_state = 2;
            r->elem_state[0] = 2;
        } else {
            r->site_state = 1;
        }
    } else {
        r->lock_announced = 0;
        r->circle_locked = 0;
        r->elem_state[0] = 0;
        r->site_state = 0;
    }
    m->parent = t;
    r->target = t;
    // The record's spare step bytes drive the sight's zoom: step2 keeps the site_state it was
    // started for, step3 is 0 when started, 1 while shrinking and 2 when settled.
    u8& zoom_kind = m->step2;
    u8& zoom_state = m->step3;
    // Coming from no target, the first update sets 3.0 and shrinks to 2.5. On the second,
    // site_state goes from 2 to 1, which starts the zoom again, so the scale is 2.5 once more.
    // Updates three to five give 2.0, 1.5 and 1.0, and from then on the lock is possible.
    if (t && zoom_kind != r->site_state && zoom_state != 0) {
        zoom_kind = r->site_state;
        zoom_state = 0;
        for (int i = 0; i < 3; i++) r->elem_scale[0][i] = 3.0f;
    } else if (!t && zoom_kind != 0 && zoom_state == 2) {
        zoom_kind = zoom_state = 0;
        for (int i = 0; i < 3; i++) r->elem_scale[0][i] = 1.0f;
    }
    if (zoom_kind == 1 || zoom_kind == 2) {
        if (r->elem_scale[0][2] <= 1.0f) {
            for (int i = 0; i < 3; i++) r->elem_scale[0][i] = 1.0f;
            zoom_state = 2;
        } else {
            for (int i = 0; i < 3; i++) r->elem_scale[0][i] -= 0.5f;
            zoom_state = 1;
        }
    } else {
        zoom_state = 2;
    }
    // Sight position.
    f32 s[4] = {0, 0, kSightDepth, 1};
    if (r->site_target) {
        // Refilled on each update with a target, so the full 30 updates of easing are available at
        // the moment the target is lost.
        r->ease_count = 30;
        std::memcpy(m->pos, r->lock_point_ref, 12);
        m->pos[3] = 1.0f;
        to_screen(slot, m->pos, s);
    } else {
        f32 aim[2] = {u->sight_x, u->sight_y};
        const bool easing = u->act_flags & 0x20;
        if (easing && r->ease_count != 0) {
            r->ease_count--;
            // Pulls the aim four fifths of the way to the last free place: an aim of 0.10 with a
            // free place of 0 gives 0.02. screen_prev is not updated while easing, so the pull has
            // a fixed goal.
            aim[0] += 0.8f * (r->screen_prev[0] - aim[0]);
            aim[1] += 0.8f * (r->screen_prev[1] - aim[1]);
        } else if (easing) {
        } else {
            r->ease_count = 0;
        }
        to_world(slot, aim, 1000.0f, m->pos);
        // Changing the height moves the point on the screen as well, so it is projected again
        // below and s comes from the corrected point.
        if (!easing && !u->in_space) m->pos[1] = u->aim_height;
        to_screen(slot, m->pos, s);
        if (!easing) std::memcpy(r->screen_prev, s, 8);
    }
    std::memcpy(r->elem_screen[0], s, 16);
    std::memcpy(r->screen, s, 16);
    // Order matters: the circle needs the sight's place from just above, and the mark needs the
    // state that the circle's update leaves behind.
    set011_main(m);
    set012_main(m);
    m->trans_req = 2;
}

static void set01_move(ObjWork* m) {
    if (m->type != 0) return;
    switch (m->phase) {
        case PHASE_INIT: set01_init(m); break;
        case PHASE_MAIN: set01_main(m); break;
        // Ending takes two more calls: this one sets PHASE_ERASE, and the next hands the record
        // back through PshWork.
        case PHASE_DIE: m->phase = PHASE_ERASE; break;
        default: PshWork(m); break;
    }
}

namespace {
void draw_marker(ObjWork* m, RockOnWork* r, PlWork* u);
}  // namespace

static void set01_trans(ObjWork* m) {
    RockOnWork* r = rock_on_work(m);
    PlWork* u = owner_of(m);
    const s32 slot = u->cfg.slot;
    const bool shown = !Sys->hud_off && u->obj.phase == PHASE_MAIN &&
                       ((!Sys->split_screen && Sys->view_slot == slot) ||
                        (Sys->split_screen && (Sys->shown_camera[0] == slot || Sys->shown_camera[1] == slot)));
    if (!shown) {
        if (!r->elem_on[1] && r->elem_state[0] == 0) {
            u->circle_x = r->elem_screen[0][0];
            u->circle_y = r->elem_screen[0][1];
        }
        // Drops the kept places while hidden, so that an old one is not drawn when the marker is
        // shown again.
        if (Sys->split_screen)
            for (auto& d : r->drawn) d[0] = d[1] = kNone;
        return;
    }
    if (Sys->result) return;
    // The exits stand ahead of this call, so the opening and closing scissor calls stay paired.
    cock_split_scissor(true, 0);
    draw_marker(m, r, u);
    cock_split_scissor(false, m->trans_layer);
}

namespace {

// An element's place on the screen (false: not drawn). A split screen draws
// one half a frame: the half of the owner's camera projects the element and
// keeps the place, the other half draws the kept place.
bool element_place(RockOnWork* r, s32 e, const f32* world, bool own_half, f32* p) {
    if (!Sys->split_screen) return GetSightPos(p, world) == 0;
    f32* kept = r->drawn[e];
    if (own_half) {
        const bool on = GetSightPos(p, world) == 0;
        kept[0] = on ? p[0] : kNone;
        kept[1] = on ? p[1] : kNone;
        return on;
    }
    if (kept[0] == kNone) return false;
    p[0] = kept[0];
    p[1] = kept[1];
    // The kept x and y were projected for the plane at 0.1, so the depth has to go with them.
    p[2] = -0.1f;
    p[3] = 1.0f;
    return true;
}

void draw_marker(ObjWork* m, RockOnWork* r, PlWork* u) {
    const ObjWork* t = r->target;
    const bool dying = t && target_dying(t);
    const bool own_half = Sys->view_slot == u->cfg.slot;
    f32 mat[4][4];
    f32 p[4];
    // Every element's place first, so the kept places are of this frame.
    f32 at[3][4];
    bool on[3];
    on[0] = element_place(r, 0, m->pos, own_half, at[0]);
    on[1] = element_place(r, 1, m->vec, own_half, at[1]);
    on[2] = element_place(r, 2, m->pos, own_half, at[2]);
    // Sight.
    if (on[0]) {
        std::memcpy(p, at[0], sizeof p);
        const f32* col;
        s32 model;
        if (dying) {
            col = col_tbl_sight[2];
            // Three cases in order: a dying target, a lock beyond range with its own model, and
            // otherwise the colour row for the sight's state.
            model = model_sight0;
        } else if (u->far_out && r->elem_state[0] == 1) {
            col = col_tbl_sight[0];
            model = model_sight8;
        } else {
            col = col_tbl_sight[r->elem_state[0] % 3];
            model = model_sight0;
        }
        cock_matrix(mat, r->elem_scale[0][0], r->elem_scale[0][1], 0, 0, p[0], p[1], -0.1f);
        CockMdlPut(&CockModelTbl[model], mat, col);
    }
    // Circle.
    if (r->elem_on[1] && !dying && !(u->far_out && r->elem_state[1] == 1) && on[1]) {
        std::memcpy(p, at[1], sizeof p);
        cock_matrix(mat, r->elem_scale[1][0], r->elem_scale[1][1], 0, 0, p[0], p[1], -0.1f);
        CockMdlPut(&CockModelTbl[model_sight2], mat, col_tbl_circle[r->elem_state[1] & 1]);
    }
    // Mark.
    if (r->elem_on[2] && !(u->far_out && r->elem_state[2] == 0) && on[2]) {
        std::memcpy(p, at[2], sizeof p);
        cock_matrix(mat, r->elem_scale[2][0], r->elem_scale[2][1], 0, 0, p[0], p[1], -0.1f);
        CockMdlPut(&CockModelTbl[model_sight1], mat, col_tbl_mark[dying ? 1 : r->elem_state[2] % 3]);
    }
}
}  // namespace

const f32 col_tbl_sight[3][4] = {{0, 128, 108, 128}, {128, 25, 0, 128}, {128, 114, 0, 128}};
const f32 col_tbl_circle[2][4] = {{0, 128, 108, 128}, {128, 25, 0, 128}};
// The rows are ordered differently from the sight's: row 0 here equals the sight's locked row 1,
// and row 1, used for a dying target, its row 2.
const f32 col_tbl_mark[3][4] = {{128, 25, 0, 128}, {128, 114, 0, 128}, {0, 128, 108, 128}};

// ---- the name tag (type 11) ----------------------------------------------------------------

void cock_type0b_main(ObjWork* w) {
    PlWork* u = owner_of(w);
    if (!u) {
        w->phase = PHASE_DIE;
        return;
    }
    if (u->final_death == 1 && u->obj.phase == PHASE_DIE) {
        w->phase = PHASE_DIE;
        return;
    }
    if (Sys->result_disp == 2) {   // the HUD closes
        w->phase = PHASE_DIE;
        return;
    }
    ObjWork* m = w->parent;
    if (!m) return;   // no marker record: never drawn
    const ObjWork* lt = u->lock_target;
    // The tag needs a real lock target; a candidate alone moves the sight but gets no name.
    if (Sys->attract_demo || !lt || !lt->alive || Sys->tutorial || !rock_on_work(m)->target) return;
    w->trans_layer = m->trans_layer;
    if (Sys->result == 0 && u->event_req == 0) w->trans_req = 2;
}

namespace {
void draw_tag(PlWork* u, const RockOnWork* r, const ObjWork* t, s32 view, s32 slot);
}  // namespace

void cock_type0b_trans(ObjWork* w) {
    if (Sys->result) return;
    PlWork* u = owner_of(w);
    ObjWork* m = w->parent;
    if (!u || !m) return;
    const s32 slot = u->cfg.slot;
    s32 view;
    if (!Sys->split_screen) {
        if (Sys->view_slot != slot) return;
        view = 0;
    } else if (Sys->shown_camera[0] == slot) {
        view = 0;
    } else if (Sys->shown_camera[1] == slot) {
        view = 1;
    } else {
        return;
    }
    const RockOnWork* r = rock_on_work(m);
    const ObjWork* t = r->target;
    if (!t || Sys->hud_off) return;
    cock_split_scissor(true, 0);
    draw_tag(u, r, t, view, slot);
    cock_split_scissor(false, w->trans_layer);
}

namespace {
// Writes the name into the quads of a shared model just before drawing it, then adds the gauge.
// The view chooses between two models, so the two halves of a split screen do not overwrite each
// other's names here.
void draw_tag(PlWork* u, const RockOnWork* r, const ObjWork* t, s32 view, s32 slot) {
    (void)u;
    const bool human = (t->kind == OBJ_MECH || t->kind == OBJ_BRONTAR) && reinterpret_cast<const PlWork*>(t)->cfg.cpu_pilot == 0;
    s32 row = human ? (view ? model_sight73 : model_sight72) : (view ? model_sight71 : model_sight7);
    s32 n = 0;
    if (human) {
        const s32 ts = reinterpret_cast<const PlWork*>(t)->cfg.slot & 3;
        n = Sys2->pl_name_len[ts];
        // The slots' rows in the name texture are 0.1875 apart: slot 2 gives v from 0.3828 to
        // 0.5547.
        const f32 uv[4] = {0.0039f, 0.0078f + 0.1875f * f32(ts), 0.6289f, 0.1797f + 0.1875f * f32(ts)};
        cock_model_quad_uv(row, 0, uv);
    } else {
        s32 k;
        // Rows of the name table: unit types 0 to 63, enemies 64 to 79, set objects 80 to 84 by
        // language. The masks keep units and enemies inside their blocks.
        if (t->kind == OBJ_SET) k = 80 + (Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0);
        else if (t->kind == OBJ_ENEMY) k = 64 + (t->number & 15);
        else if (cam::is_unit(t)) k = reinterpret_cast<const PlWork*>(t)->cfg.unit_type & 63;
        else return;   // a shell or an effect held as target has no name row and no tag
        s32 msg = t->info_msg;
        if (msg < 0 || msg >= 48) msg = 0;
        if (msg == 0 && (k == 5 || k == 10 || k == 15 || k == 59))
            row = Sys->shown_camera[0] == slot ? model_sight74 : model_sight75;
        const u8* codes = msg ? guest_name_tbl[msg] : em_name_tbl[k];
        for (s32 i = 0; i < kTagQuads; i++) {
            const s32 c = codes[i] < kNameGlyphs ? codes[i] : kNameBlank;
            cock_model_quad_uv(row, i, c_name_uv_tbl[c]);
            // Only even quads are counted, so n rises at most once per pair of quads.
            if (i % 2 == 0 && c != kNameBlank) n++;
        }
    }
    // mark_pos lies on the sight plane (depth 0.2001); the tag is drawn on the
    // plane at 0.0999, so the place is brought over to stay beside the sight.
    // mark_pos knows nothing of the screen halves: on a split screen the tag
    // goes beside the sight's kept place in the owner's half (none: no tag).
    f32 mx, my;
    if (Sys->split_screen) {
        if (r->drawn[0][0] == kNone) return;
        mx = r->drawn[0][0] * (0.0999f / 0.1f);
        my = r->drawn[0][1] * (0.0999f / 0.1f);
    } else {
        const f32 k = 0.0999f / -kSightDepth;
        mx = r->screen[0] * k;
        my = r->screen[1] * k;
    }
    f32 mat[4][4];
    cock_matrix(mat, 1.1f, 1.25f, 0, 0, mx + 0.0058f, my + 0.006f, -0.0999f);
    CockMdlPut(&CockModelTbl[row], mat, type0b_col_tbl[0]);
    if (n <= 0) return;
    cock_matrix(mat, 1.0f, 1.0f, 0, 0, mx + 0.00454f, my, -0.0999f);
    CockMdlPut(&CockModelTbl[model_sight3], mat, type0b_col_tbl[0]);
    // Wider for long names, by a quarter for each count above four: n = 6 gives 1.5.
    cock_matrix(mat, n >= 5 ? 1.0f + 0.25f * f32(n - 4) : 1.0f, 1.0f, 0, 0, mx + 0.00454f, my, -0.0999f);
    CockMdlPut(&CockModelTbl[model_sight4], mat, type0b_col_tbl[0]);
    // Negative vital counts as empty, and a maximum of 0 gives an empty bar instead of a division
    // by zero.
    const f32 frac = t->vital_max > 0 ? f32(t->vital < 0 ? 0 : t->vital) / f32(t->vital_max) : 0.0f;
    cock_matrix(mat, frac, 1.0f, 0, 0, mx + 0.0058f, my, -0.0999f);
    CockMdlPut(&CockModelTbl[model_sight5], mat, type0b_col_tbl[1]);
    cock_matrix(mat, 1.0f, 1.0f, 0, 0, mx + 0.0058f, my, -0.0999f);
    CockMdlPut_P(&CockModelTbl[model_sight5], mat, type0b_col_tbl[2], 8);
}
}  // namespace
