// Face control and the slit eye.
#include "unit/pl_face.h"

#include "opponents/em_ai.h"

#include <cmath>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "unit/pl_work.h"

namespace {

// Elevation of a direction, positive upward.
s32 elevation(const f32* v) { return s16(gArcTan2(v[1], std::sqrt(v[0] * v[0] + v[2] * v[2]))); }

void relax(PlWork* u) {
    // The conversion truncates toward zero, so the offset shrinks by at least one unit per call
    // and does reach 0: 9 becomes 8, and 1 becomes 0.
    u->head_x = s32(f32(u->head_x) * 0.9f);
    u->head_y = s32(f32(u->head_y) * 0.9f);
    u->face_looking = 0;
}

void look_at(PlWork* u, const f32* p) {
    u->face_looking = 1;
    const u8 type = u->cfg.unit_type;
    // The head without its present offsets; the angles are those of the
    // pose (a positive X angle lowers the head).
    gPushMatrix(u->parts_mtx[11]);
    // X comes off before Y because the head is turned by Y and then X, as in the rotations further
    // down.
    gRotateAX(-u->head_x);
    gRotateAY(-u->head_y);
    sceVu0FMATRIX m;
    gGetMatrix(m);
    gPopMatrix(1);
    f32 l[4];
    CalcLocalPoint(m, p, l);
    s32 ay = gArcTan2(l[0], l[2]);
    s32 ax = -elevation(l);
    if (u->face_mode > 0) {
        ay = 0;
        u->head_y = s32(f32(u->head_y) * 0.5f);
    }
    gPushUnitMatrix();
    gRotateAZ(u->neck_ang[0]);
    gRotateAY(u->neck_ang[1]);
    gRotateAX(u->neck_ang[2]);
    gRotateAY(ay);
    gRotateAX(ax);
    const f32 z[4] = {0, 0, 1, 0};
    f32 zw[4];
    gCalcVector(z, zw);
    gPopMatrix(1);
    // The limits apply to neck and head together, so by and bx are measured after both rotations,
    // and only the excess is taken off ay and ax. With a yaw limit of 0x3c00 and by at 0x4000, ay
    // loses 0x400.
    s32 by = gArcTan2(zw[0], zw[2]);
    const s32 bx = -elevation(zw);
    if (type == 0x0b) {
        // The head turns through the back.
        if (u->mot_u.mirror) {
            // Moves the seam of the angle so that a target behind is reached from one side.
            // Mirrored, with the neck straight, -0x5000 becomes 0xb000 and the limit turns it into
            // +0x4000 instead of the nearer -0x4000.
            if (ay < -0x4000) ay += 0x10000;
            if (by < -0x4000) by += 0x10000;
        } else {
            if (ay > 0x4000) ay -= 0x10000;
            if (by > 0x4000) by -= 0x10000;
        }
    }
    const s32* lim = PlNeckAngleLimit[type < 21 ? type : 0];
    if (by > lim[0]) ay -= by - lim[0], by = lim[0];
    else if (by < lim[1]) ay -= by - lim[1];
    if (bx < lim[2]) {
        ax -= bx - lim[2];
    } else {
        const s32 aby = std::abs(by);
        // The further the head is turned, the less it may be lowered: the limit falls linearly to
        // 0 at yaw 0x3c00. At 0x1e00, a limit of 0x1000 is down to 0x800.
        const s32 m2 = aby <= 0x3c00 ? s32(f32(lim[3]) * (1.0f - f32(aby) / 15360.0f)) : 0;
        if (bx > m2) ax -= bx - m2;
    }
    ay = s16(ay);
    // At motion rate 1 the head covers 30 percent of the remaining angle per call. Truncation
    // stops it once it is within 3 units.
    const f32 k = u->mot_u.rate * 0.3f;
    u->head_x += s32(k * f32(ax - u->head_x));
    u->head_y += s32(k * f32(ay - u->head_y));
}

}  // namespace

void PlFaceControl(PlWork* u) {
    if (u->cfg.unit_type == 0x11 || u->face_mode == -1) return;
    // PlDieSet sets this flag, so a dying mech's head drops its offsets at once instead of easing
    // back.
    if (u->act_flags & 0x1000) {
        u->head_x = u->head_y = 0;
        u->face_looking = 0;
        return;
    }
    const ObjWork* t = u->lock_target;
    if (t && Sys->clear_step < 6) {
        f32 v[4] = {t->pos[0] - u->obj.pos[0], t->pos[1] - u->obj.pos[1], t->pos[2] - u->obj.pos[2], 0.0f};
        // A target at the mech's own position gives no direction to measure.
        if (v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f) return relax(u);
        f32 l[4];
        CalcLocalVector(u->in_space ? u->base_mat : u->parts_mtx[1], v, l);
        const s32 a = s16(gArcTan2(l[0], l[2]));
        // The wider limit while already looking keeps the head from flickering at the edge: at
        // 0x5000 it goes on following, but would not start to.
        const s32 w = u->face_looking ? 0x5400 : 0x4800;
        if (a < -w || a > w || u->mot_u.group == 2 || u->move_kind == 14) return relax(u);
        return look_at(u, u->lock_point);
    }
    if (u->act_flags & 0x20) return look_at(u, u->lock_point);
    relax(u);
}

// ---- the slit eye -------------------------------------------------------------------------

namespace {

const PlMonoData* mono_of(const PlWork* u) { return u->cfg.unit_type < 21 ? pl_mono_data[u->cfg.unit_type] : nullptr; }

s16 leg_length(const PlWork* u, s32 from, s32 to) {
    const f32* a = u->mono_pos[from];
    const f32* b = u->mono_pos[to];
    const f32 x = b[0] - a[0], y = b[1] - a[1], z = b[2] - a[2];
    // The frames of a leg are distance times mono_speed, so a larger value makes the eye slower:
    // 0.24 takes 1 frame at speed 4 and 3 at speed 16. The minimum of 1 keeps pl_mono_mvsub from
    // dividing by zero.
    const s32 n = s32(std::sqrt(x * x + y * y + z * z) * f32(u->mono_speed));
    return s16(n < 1 ? 1 : n);
}

// Steps the running leg; true once it has ended.
bool leg_step(PlWork* u) {
    if (u->mono_t == u->mono_n) return true;
    u->mono_t++;
    pl_mono_mvsub(u);
    return false;
}

void start_sequence(PlWork* u, s32 state, s32 n) {
    u->mono_state = s8(state);
    u->mono_sub = 0;
    // Equal counters make the first leg_step report an ended leg, so the first real leg is chosen
    // at once.
    u->mono_t = u->mono_n = 0;
    u->mono_cur = u->mono_pat[n];
}

}  // namespace

void pl_mono_mvsub(PlWork* u) {
    const s32 f = u->mono_from, t = u->mono_to;
    if (f < 0 || t < 0 || u->mono_n <= 0) return;
    const f32 n = f32(u->mono_n), k = f32(u->mono_t);
    for (int i = 0; i < 3; i++)
        u->mono_eye_pos[i] = u->mono_pos[f][i] + (u->mono_pos[t][i] - u->mono_pos[f][i]) / n * k;
    for (int i = 0; i < 3; i++) {
        // Takes the short way round: from 0 to 0xf333 is -0xccd. The division loses less than one
        // unit per frame, and the next leg starts from the table again, so nothing builds up.
        s32 d = (u->mono_rot[t][i] - u->mono_rot[f][i]) & 0xffff;
        if (d >= 0x8000) d -= 0x10000;
        u->mono_ang[i] = (u->mono_rot[f][i] & 0xffff) + (d / u->mono_n) * u->mono_t;
    }
}

void pl_mono_mv000(PlWork* u) {
    const PlMonoData* m = mono_of(u);
    // A type without a slit eye stays in state 0 and leaves here on each call.
    if (!m || !m->pos) return;
    u->mono_pos = m->pos;
    u->mono_rot = m->rot;
    u->mono_pat = m->pat;
    u->mono_conv = m->conv;
    u->mono_state = 1;
    u->mono_t = u->mono_n = u->mono_look = 0;
    u->mono_idle = 900;
    u->mono_speed = 4;
    u->mono_from = u->mono_to = 0;
    u->mono_cur = u->mono_pat[0];
    for (int i = 0; i < 3; i++) u->mono_eye_pos[i] = u->mono_pos[0][i];
    for (int i = 0; i < 3; i++) u->mono_ang[i] = u->mono_rot[0][i];
}

void pl_mono_mv100(PlWork* u) {
    if (u->mono_stop) return;
    if (u->mono_idle == 0) {
        u->mono_idle = 900;
        u->mono_state = 2;
        u->mono_sub = 0;
        u->mono_t = u->mono_n = 0;
    } else {
        u->mono_idle--;
    }
    if (u->act_flags & 0x03) {
        u->mono_look = 0;
    } else if (++u->mono_look >= 600) {
        // This start comes last, so it wins if the glance above falls due in the same call.
        u->mono_look = 0;
        start_sequence(u, 3, Rnd() & 3);
    }
}

void pl_mono_mv200(PlWork* u) {
    switch (u->mono_sub) {
    case 0: {
        const ObjWork* e = NearEmCk(&u->obj);
        if (!e) {
            u->mono_state = 1;
            return;
        }
        const s32 bearing = gArcTan2(e->pos[0] - u->obj.pos[0], e->pos[2] - u->obj.pos[2]);
        const s32 d = (bearing - (u->obj.ang[1] + u->head_y)) & 0xffff;
        // Sixteen sectors of 0x1000, measured from where the head points. An enemy at 0x2800 lies
        // in sector 2; with conv9 the goal is position 6, reached through 0, 5, 6 of sequence 0.
        // Sector 0 is straight ahead and needs no glance.
        const s32 sector = d >> 12;
        u->mono_goal = u->mono_conv[sector];
        if (sector == 0) {
            u->mono_state = 1;
            return;
        }
        u->mono_sub = 1;
        u->mono_cur = u->mono_pat[sector <= 8 ? 0 : 1];
        return;
    }
    case 1:
    case 3: {
        if (!leg_step(u)) return;
        u->mono_t = 0;
        const s8 from = *u->mono_cur;
        const bool back = u->mono_sub == 3;
        // The goal must occur in the chosen sequence, since nothing else ends this walk.
        if (from == u->mono_goal) {
            // The goal reached: hold there, or, on the way back, the set-up
            // returns the eye to idle at the centre.
            if (back) {
                u->mono_state = 0;
            } else {
                u->mono_cur++;
                u->mono_sub = 2;
                u->mono_hold = 30;
            }
            return;
        }
        u->mono_cur += back ? -1 : 1;
        u->mono_from = from;
        u->mono_to = *u->mono_cur;
        u->mono_n = leg_length(u, from, u->mono_to);
        return;
    }
    case 2:
        if (u->mono_hold > 0) u->mono_hold--;
        if (u->mono_hold == 0) {
            // The way back walks the same list in reverse to position 0.
            u->mono_sub = 3;
            u->mono_cur--;
            u->mono_goal = 0;
            u->mono_t = u->mono_n = 0;
        }
        return;
    default: return;
    }
}

void pl_mono_mv300(PlWork* u) {
    // A state 4 sweep that has reached its end holds the eye there.
    if (u->mono_state == 4 && u->mono_to == -1) return;
    if (!leg_step(u)) return;
    u->mono_t = 0;
    const s8 from = *u->mono_cur;
    // The pointer is not advanced once it stands on the -1, so it cannot run past the list.
    const s8 to = from < 0 ? s8(-1) : *++u->mono_cur;
    u->mono_from = from;
    u->mono_to = to;
    if (to < 0) {
        if (u->mono_state == 3) u->mono_state = 1;
        return;
    }
    u->mono_n = leg_length(u, from, to);
}

void Pl_mono_move(PlWork* u) {
    switch (u->mono_state) {
    case 0: pl_mono_mv000(u); break;
    case 1: pl_mono_mv100(u); break;
    case 2: pl_mono_mv200(u); break;
    case 3:
    case 4: pl_mono_mv300(u); break;
    default: break;
    }
}

void PlMonoMvLeft(PlWork* u) {
    if (u->mono_state != 1) return;
    u->mono_look = 0;
    start_sequence(u, 4, 4);
    u->mono_speed = 8;
}

void PlMonoMvCenter(PlWork* u) {
    if (u->mono_to != -1) return;
    u->mono_look = 0;
    // In pat9, sequence 5 starts at position 6, where sequence 4 of PlMonoMvLeft ends, so the eye
    // returns without a jump. State 3 then leads to idle.
    start_sequence(u, 3, 5);
    u->mono_speed = 16;
}
