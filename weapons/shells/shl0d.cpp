// The space shell (family 0x0d): on a space stage the ground spawners hand
// their shots over to it. One family serves the beam (kind 0), the bullet
// (kind 1) and the cannon shell (kind 2): each flies straight with speed and
// acceleration, homes in three dimensions, and ends by a hit, by leaving the
// sphere of radius 700 about the space battle centre or after its homing
// distance + 100. A space beam has its companion effect 0x0f.
#include <cstring>

#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/util.h"
#include "platform/memory.h"
#include "unit/pl_homing.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "weapons/vari_model_tbl.h"
#include "world/hit_work.h"
#include "world/work.h"

namespace {

// Flies one kind of shot in open space and ends it by impact, distance or range. A four-phase
// table drives each record: init seeds it from its parameter row, main homes, moves, poses and
// tests for the end, die fades or shrinks it, and erase gives the record back. The row is looked
// up again from the record's kind and type in each step, so those two must not change in flight. A
// bullet pair is linked through owner, the second shell copying the first one's end. The trailing
// effect follows its beam through parent and checks that the beam's record is still the same one.
s32 kind_of(const ObjWork* w) { return w->param[0]; }
const Shl0dParam& row_of(const ObjWork* w) { return shl0d_row(kind_of(w), w->type); }

u32 shl0d_type00_col = 0x80808080u;

constexpr ObjFunc shl0d_jmp_tbl[4] = {shl0d_init, shl0d_main, shl0d_die, shl0d_erase};
constexpr ObjFunc shl0d_die_jmp[2] = {shl0d_die00, shl0d_die10};

// The owner is cleared because shl0d_main reads it as the first shell of a pair; a null owner
// means the shell judges its own end.
ObjWork* take(ObjWork* shooter, s32 row, s32 kind, const char* name) {
    ObjWork* w = shell_take(name, shooter, 0x0d, row, shl0d_move, shl0d_trans);
    if (!w) return nullptr;
    w->param[0] = u8(kind);
    w->owner = nullptr;
    return w;
}

// The speed is raised after the move, so the new value counts from the next frame, and it is
// capped at the row's max_speed. For a beam the length follows the distance flown until
// max_length: at dist 20 with a max_length of 30 the length is 20 and scale[1] is 4.
void fly(ObjWork* w, const Shl0dParam& r) {
    shell_fly(w);
    w->speed = w->speed + r.accel < r.max_speed ? w->speed + r.accel : r.max_speed;
    if (r.max_length != 0.0f) {
        ShellWork* s = shell_of(w);
        s->length = s->dist < r.max_length ? s->dist : r.max_length;
        w->scale[1] = s->length / 5.0f;
    }
}

// The pose: beams from the start position, the others from this frame's move.
void pose(ObjWork* w, const Shl0dParam& r) {
    shell_pose(w, r.max_length != 0.0f ? w->old_pos : w->old_pos2, shell_of(w)->launch, nullptr);
}

// An impact puts a beam's head back and shortens it by the speed.
void beam_back(ObjWork* w, const Shl0dParam& r) {
    // A max_length of 0 marks a shell without a stretching body, so there is nothing to pull back.
    if (r.max_length == 0.0f) return;
    ShellWork* s = shell_of(w);
    std::memcpy(w->pos, w->old_pos2, 3 * sizeof(f32));
    // The pose matrix is drawn from and copied to mtx, so it has to take the restored position
    // too.
    s->launch[3][0] = w->pos[0];
    s->launch[3][1] = w->pos[1];
    s->launch[3][2] = w->pos[2];
    // The frame's move has already lengthened the beam, so moving the head back means taking the
    // speed off again: length 20 at speed 4 becomes 16, scale 3.2.
    s->length -= w->speed;
    w->scale[1] = s->length / 5.0f;
}

}  // namespace

// The kind is checked before a record is taken, so a bad one costs nothing. A beam's model goes by
// team, the other kinds' by their row.
ObjWork* Shl0dSet(ObjWork* shooter, s32 row, s32 kind) {
    if (kind < 0 || kind > 2) return nullptr;
    ObjWork* w = take(shooter, row, kind, "Shl0dSet");
    if (!w) return nullptr;
    WorkModelSet(w, VariModelTbl(), 0, kind == 0 ? (w->team == 1 ? 62 : 60) : shl0d_row(kind, row).model);
    return w;
}

// Takes bullet rows row and row + 1, both with the model of the first row. The second shell's
// owner is the first; if the first take fails, the second has no owner and flies as a single
// shell, while the result is still null.
ObjWork* Shl0dSet2(ObjWork* shooter, s32 row) {
    ObjWork* first = nullptr;
    for (s32 i = 0; i < 2; i++) {
        ObjWork* w = take(shooter, row + i, 1, "Shl0dSet2");
        if (!w) continue;
        w->owner = first;
        WorkModelSet(w, VariModelTbl(), 0, shl0d_row(1, row).model);
        if (i == 0) first = w;
    }
    return first;
}

ObjWork* Shl0dSet61(ObjWork* shooter, s32 row, const f32* offset, const s16* angles) {
    ObjWork* w = take(shooter, row, 2, "Shl0dSet61");
    if (!w) return nullptr;
    WorkModelSet(w, VariModelTbl(), 0, shl0d_row(2, row).model);
    // Kept as the ground cannon shell keeps them; the space flight starts
    // from the row's own muzzle point and direction.
    for (int j = 0; j < 3; j++) {
        // A null offset or null angles leave zeros here.
        w->vec[j] = offset ? offset[j] : 0.0f;
        w->turn[j] = angles ? s32(angles[j]) : 0;
    }
    return w;
}

void shl0d_move(ObjWork* w) {
    if (w->phase < 4) shl0d_jmp_tbl[w->phase](w);
}

// Ends by running main, so a new shell already makes its first move in the update that sets it up.
void shl0d_init(ObjWork* w) {
    const Shl0dParam& r = row_of(w);
    ShellWork* s = shell_of(w);
    w->phase++;
    w->scale[0] = r.width;
    // A beam starts with no length and grows in fly; the other shells start as long as they are
    // wide.
    w->scale[1] = r.max_length == 0.0f ? r.width : 0.0f;
    w->scale[2] = 1.0f;
    s->fade = 1.0f;
    // Homing stays on while timer[0] is above 0; shl0d_main clears it to end homing early.
    w->timer[0] = r.first;
    w->speed = r.speed;
    s->dist = 0.0f;
    w->atck_mask = kind_of(w) == 0 ? 0x4a : 0x40;
    // This is the row's own kind field, not the kind in param[0].
    if (r.kind == 1) w->atck_mask |= 4;
    w->defence_mask = 0xe0;
    w->given_hit = 0;
    shell_hit_set(w, r.hit_list);
    shell_launch(w, r.bone, r.muzzle, r.ang, r.speed, w->mtx);
    // A cone of 0 skips this first aim. When HomingSub reports a miss, only a beam drops its
    // target, and with no target shl0d_main never homes it; bullets and cannon shells keep theirs.
    if (r.cone != 0 && w->target) {
        f32 p[4];
        shell_aim_point(w, r.aim, p);
        if (HomingSub(w, p, r.cone) && kind_of(w) == 0) {
            w->homing_lost = 1;
            w->target = nullptr;
        }
    }
    if (kind_of(w) == 0) Efct0fSet(w, w->team);
    shl0d_main(w);
}

void shl0d_homing(ObjWork* w) {
    const Shl0dParam& r = row_of(w);
    f32 p[4];
    shell_homing_step(w, r.interval, r.aim, r.step, false, p);
}

s32 shl0d_homing_end_ck(ObjWork* w) {
    const Shl0dParam& r = row_of(w);
    return shell_homing_done(w, r.end_range, r.homing_dist);
}

// The order matters: the old position is saved, then the shell homes, moves, tests the end of
// homing with this frame's distance included, and is posed. The end tests come after that because
// beam_back needs both the saved position and the finished pose.
void shl0d_main(ObjWork* w) {
    const Shl0dParam& r = row_of(w);
    ShellWork* s = shell_of(w);
    std::memcpy(w->old_pos2, w->pos, sizeof w->pos);
    if (w->timer[0] > 0 && w->target) shl0d_homing(w);
    fly(w, r);
    if (w->timer[0] > 0 && shl0d_homing_end_ck(w)) w->timer[0] = 0;
    pose(w, r);
    ObjWork* first = w->owner;
    if (!first) {
        // A beam ends only on certain hit bits, the others on any: a given_hit of 0x40 lets a beam
        // fly on but ends a bullet. The hit is tested before the range, so a hit on the last frame
        // still counts as an impact.
        const u8 mask = kind_of(w) == 0 ? 0xa6 : 0xff;
        if (w->given_hit & mask) {
            shell_die_as(w, 1);
            beam_back(w, r);
        } else if (gLength(Sys->space_centre, w->pos) >= kSpaceShellRadius || s->dist >= r.homing_dist + 100.0f) {
            shell_die_as(w, 0);
        }
    } else {
        // The second shell of a pair sets the first one's matrix to no rotation at the midpoint of
        // the two: at x 10 and 14 it stands at 12.
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++) first->mtx[i][j] = i == j ? 1.0f : 0.0f;
        for (int j = 0; j < 3; j++) first->mtx[3][j] = (first->pos[j] + w->pos[j]) * 0.5f;
        // The second shell makes no end test of its own. It copies phase and step together, so
        // that both go through the same die routine.
        if (first->phase != w->phase) {
            w->phase = first->phase;
            w->hit_off = 1;
            w->step = first->step;
            if (w->step != 0) beam_back(w, r);
        }
    }
    // Copied last, so that mtx includes any pull-back made by beam_back.
    std::memcpy(w->mtx, s->launch, sizeof w->mtx);
    w->trans_req = 1;
}

// The step chooses the ending: 0 fades out in flight, 1 is the impact.
void shl0d_die(ObjWork* w) {
    if (w->step < 2) shl0d_die_jmp[w->step](w);
}

// The shell keeps moving while it fades. A bullet or cannon shell has its length tied to its width
// again after the fade step, while a beam keeps the length that fly gave it.
void shl0d_die00(ObjWork* w) {
    const Shl0dParam& r = row_of(w);
    std::memcpy(w->old_pos2, w->pos, sizeof w->pos);
    fly(w, r);
    pose(w, r);
    shell_fade_step(w);
    if (kind_of(w) != 0) w->scale[1] = w->scale[0];
    w->trans_req = 1;
}

// A shell without a beam body goes straight on to the erase phase. A beam's head stays where it is
// while the length runs out at the flight speed: length 10 at speed 4 goes 6, 2, -2 and ends on
// the third frame.
void shl0d_die10(ObjWork* w) {
    const Shl0dParam& r = row_of(w);
    if (r.max_length == 0.0f) {
        w->phase++;
        return;
    }
    ShellWork* s = shell_of(w);
    s->length -= w->speed;
    w->scale[1] = s->length / 5.0f;
    if (w->scale[1] <= 0.0f) w->phase = PHASE_ERASE;
    w->trans_req = 1;
}

void shl0d_erase(ObjWork* w) { PshWork(w); }

void shl0d_trans(ObjWork* w) {
    const f32(*pose)[4] = shell_of(w)->launch;
    switch (kind_of(w)) {
        case 0: {
            // Static because the shared draw record keeps a pointer to it, which must stay valid
            // after this function returns.
            static sceVu0FMATRIX m;
            shell_face_mtx(w, pose, m);
            DrawParamRec& p = DrawParam;
            efct_draw_begin(2, 2);
            p.matrix = m;
            p.model = ee_ptr(shl0d_vdata_addr(w->team));
            p.count = kBeamStripVertices;
            p.colours = &shl0d_type00_col;
            p.orientation = 2;
            DrawOtMdlStrip(&p);
            break;
        }
        case 1: {
            static constexpr u16 uv68[4] = {65, 33, 78, 62}, uv65[4] = {113, 33, 126, 62}, uv_small[4] = {113, 1, 126, 30};
            // The row's model number picks the quad's size and texture corners; numbers other than
            // 68 and 65 get the small one.
            const u8 model = row_of(w).model;
            if (model == 68) shell_draw_quad(w, pose, -0.25f, 0.25f, -3.0f, uv68);
            else if (model == 65) shell_draw_quad(w, pose, -0.5f, 0.5f, -5.0f, uv65);
            else shell_draw_quad(w, pose, -0.1f, 0.1f, -2.0f, uv_small);
            break;
        }
        default: {
            static constexpr u16 uv[4] = {97, 1, 110, 46};
            shell_draw_quad(w, pose, -0.75f, 0.75f, -7.5f, uv);
            break;
        }
    }
}

// ---- effect 0x0f -------------------------------------------------------------------------------

namespace {

struct Efct0fWork {
    f32 rot[4][4];
    f32 fade;
    u32 beam_take;   // the take count of the beam's record at the spawn
};

void efct0f_main(ObjWork* w);

// Needs the parent that Efct0fSet stored. The beam's old_pos is copied once and stays the fixed
// end of the trail; main runs at once, so the first of the 128 counts is used here.
void efct0f_init(ObjWork* w) {
    ObjWork* beam = w->parent;
    Efct0fWork* f = family_of<Efct0fWork>(w);
    w->phase++;
    w->scale[0] = beam->scale[0];
    w->scale[1] = 0.0f;
    w->scale[2] = beam->scale[2];
    f->fade = beam->scale[0];
    w->timer[0] = 128;
    std::memcpy(w->old_pos, beam->old_pos, sizeof w->old_pos);
    efct0f_main(w);
}

void efct0f_main(ObjWork* w) {
    ObjWork* beam = w->parent;
    Efct0fWork* f = family_of<Efct0fWork>(w);
    // A beam record erased (or handed out again) ends the effect.
    if (beam->phase >= PHASE_ERASE || !beam->alive || beam->take_count != f->beam_take) {
        w->phase++;
        return;
    }
    // A point behind the beam's origin on its own Y axis. As scale[1] is length / 5, this is 0.7
    // of the length: a beam of 20 has scale 4 and gives -14.
    const f32 axis[4] = {0.0f, -3.5f * beam->scale[1], 0.0f, 1.0f};
    sceVu0ApplyMatrix(w->pos, beam->mtx, axis);
    w->pos[3] = 1.0f;
    f32 d[4] = {w->pos[0] - w->old_pos[0], w->pos[1] - w->old_pos[1], w->pos[2] - w->old_pos[2], 0.0f};
    const f32 len = gUnitVector(d);
    gPushUnitMatrix();
    // With no distance there is no direction to turn to, so the rotation stays the identity.
    if (len > 0.0f) gRotateV(ModelVector, d);
    gGetMatrix(f->rot);
    gPopMatrix(1);
    std::memcpy(w->mtx, f->rot, sizeof w->mtx);
    std::memcpy(w->mtx[3], w->pos, 3 * sizeof(f32));
    if (--w->timer[0] == 0) w->phase++;
    // The length is capped before scaling: 60 gives 20, and 100 or more gives 33.3. The width
    // falls with the timer from 127/128 to 0.
    w->scale[1] = (len < 100.0f ? len : 100.0f) / 3.0f;
    w->scale[0] = f32(w->timer[0]) / 128.0f;
    w->trans_req = 1;
}

void efct0f_die(ObjWork* w) { w->phase++; }
void efct0f_erase(ObjWork* w) { PshWork(w); }
void efct0f_trans(ObjWork*) {}

constexpr ObjFunc efct0f_jmp_tbl[4] = {efct0f_init, efct0f_main, efct0f_die, efct0f_erase};

}  // namespace

void efct0f_move(ObjWork* w) {
    if (w->phase < 4) efct0f_jmp_tbl[w->phase](w);
}

// Stores the beam's take count, by which the effect can tell when the record has gone to another
// object. A null result only means no trail; the beam doesn't depend on it.
ObjWork* Efct0fSet(ObjWork* beam, s32 team) {
    ObjWork* w = efct_take(kEfct0f, u8(team), efct0f_move, efct0f_trans);
    if (!w) return nullptr;
    w->parent = beam;
    family_of<Efct0fWork>(w)->beam_take = beam->take_count;
    return w;
}
