// Mech pose matrices, object world matrices and the space base matrix.
#include "world/floor.h"
#include "world/pose.h"

#include <cmath>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "platform/log.h"
#include "unit/pl_ik.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"

namespace {

// Below this a length or distance counts as zero.
constexpr f32 kTiny = 0.001f;

f32 len3(const f32* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
void cross3(const f32* a, const f32* b, f32* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}
f32 clamp1(f32 x) { return x < -1.0f ? -1.0f : x > 1.0f ? 1.0f : x; }

// A turn about X in the local frame given by its cosine and sine.
void turn_x(f32 c, f32 s) {
    sceVu0FMATRIX r;
    sceVu0UnitMatrix(r);
    r[1][1] = c;
    r[1][2] = s;
    r[2][1] = -s;
    r[2][2] = c;
    gMultiMatrix(r);
}

// The object's world matrix: on the base (or the identity), its position,
// then its angles Z, Y, X or Y, Z, X.
void world_matrix(ObjWork* w, const f32 (*base)[4], bool yzx) {
    if (base) gLoadMatrix(base);
    else gUnitMatrix();
    gTranslate(w->pos[0], w->pos[1], w->pos[2]);
    if (yzx) {
        gRotateAY(w->ang[1] & 0xffff);
        gRotateAZ(w->ang[2] & 0xffff);
    } else {
        gRotateAZ(w->ang[2] & 0xffff);
        gRotateAY(w->ang[1] & 0xffff);
    }
    gRotateAX(w->ang[0] & 0xffff);
    gGetMatrix(w->mtx);
}

// The limb matrices without a defined bend: straight on from the frame that
// is current, the second segment L1 + e down its -Y.
void straight_limb(f32 (*mtx)[4][4], f32 l1, f32 e) {
    gGetMatrix(mtx[0]);
    gTranslate(0.0f, -l1 - e, 0.0f);
    gGetMatrix(mtx[1]);
}

// Node 0 of a mech: the world position and angles, or the space base matrix.
void mech_root(PlWork* u, const f32* t0, const s32* a0) {
    gUnitMatrix();
    gTranslate(u->obj.pos[0] + t0[0], u->obj.pos[1] + t0[1], u->obj.pos[2] + t0[2]);
    if (!u->in_space) {
        gRotateAZ((u->obj.ang[2] + a0[0]) & 0xffff);
        gRotateAY((u->obj.ang[1] + a0[1]) & 0xffff);
        gRotateAX((u->obj.ang[0] + a0[2]) & 0xffff);
    } else {
        gLoadMatrix33on44(u->base_mat);
        pose_rotate(a0);
        gTranslate(0.0f, -u->roll_center_y, 0.0f);
    }
}

// An arm from the chest: the shoulder (node s), the limb's two segments, the
// hand turned by the wrist's X and Z angles.
void arm(PlWork* u, f32 (*m)[4][4], f32 (*t)[4], s32 (*a)[3], s32 s, s32 limb, const s32* wrist) {
    pose_place(t[s], a[s]);
    gGetMatrix(m[s]);
    kx_mk_2mat_IK(u, &m[s + 1], &t[s + 1], &a[s + 1], limb);
    pose_place(t[s + 3], a[s + 3]);
    gRotateAX(wrist[0]);
    gRotateAZ(wrist[1]);
    gGetMatrix(m[s + 3]);
}

// Steps 1 to 8 of the body: root, waist, chest, arms, head, hips. Leaves the
// current matrix at the hips and the stack as it was.
void body_upper(PlWork* u, f32 (*m)[4][4], f32 (*t)[4], s32 (*a)[3]) {
    mech_root(u, t[0], a[0]);
    gGetMatrix(m[0]);
    gRotateAZ(u->tilt_z & 0xffff);
    gRotateAX(u->tilt_x & 0xffff);
    pose_place(t[1], a[1]);
    gGetMatrix(m[1]);
    gPushMatrix(nullptr);   // waist
    gRotateAY(u->chest_yaw & 0xffff);
    gRotateAX(u->chest_pitch & 0xffff);
    pose_place(t[2], a[2]);
    gGetMatrix(m[2]);
    gPushMatrix(nullptr);   // chest
    arm(u, m, t, a, 3, 3, u->grip_ang[0]);
    gGetPushedMatrix(nullptr);
    arm(u, m, t, a, 7, 2, u->grip_ang[1]);
    gPopMatrix(1);          // chest
    pose_place(t[11], a[11]);
    gRotateAY(u->head_y);
    gRotateAX(u->head_x);
    gGetMatrix(m[11]);
    gPopMatrix(1);          // waist
    pose_place(t[12], a[12]);
    gGetMatrix(m[12]);
}

}  // namespace

const PlMatrixFn pl_matrix1_jmp[kMechTypes] = {
    pl_matrixA, pl_matrixA, pl_matrixA, pl_matrixA, pl_matrixA, pl_matrixA, pl_matrixA,
    pl_matrixA, pl_matrixA, pl_matrixA, pl_matrixA, pl_matrixA, pl_matrixA, pl_matrixA,
    pl_matrixA, pl_matrixA, pl_matrixA, pl_matrixB, pl_matrixB, pl_matrixA, pl_matrixA,
};

void pose_rotate(const s32* a) {
    gRotateAZ(a[0] & 0xffff);
    gRotateAY(a[1] & 0xffff);
    gRotateAX(a[2] & 0xffff);
}

void pose_place(const f32* t, const s32* a) {
    gTranslateV(t);
    pose_rotate(a);
}

void pose_dispatch(PlWork* unit, const char* who, const PoseMatrixFn* table, s32 first, s32 count) {
    const s32 type = unit->cfg.unit_type;
    if (type < first || type >= first + count) {
        kx_log("pose", "slot %d: %s of unit type 0x%02x ignored", unit->cfg.slot, who, type);
        return;
    }
    table[type - first](unit, unit->parts_mtx, unit->rest_trn, unit->node_ang);
}

void PlMakeMat1(PlWork* unit) { pose_dispatch(unit, "PlMakeMat1", pl_matrix1_jmp, 0, kMechTypes); }

void pl_matrixA(PlWork* unit, f32 (*m)[4][4], f32 (*t)[4], s32 (*a)[3]) {
    body_upper(unit, m, t, a);
    gPushMatrix(nullptr);   // hips
    kx_mk_2mat_IK(unit, &m[13], &t[13], &a[13], 1);
    mk_plmat_mapmatch(unit, m[15], t[15], a[15], 1);
    gPopMatrix(1);
    kx_mk_2mat_IK(unit, &m[16], &t[16], &a[16], 0);
    mk_plmat_mapmatch(unit, m[18], t[18], a[18], 0);
}

void pl_matrixB(PlWork* unit, f32 (*m)[4][4], f32 (*t)[4], s32 (*a)[3]) { body_upper(unit, m, t, a); }

void kx_mk_2mat_IK(PlWork* unit, f32 (*m)[4][4], f32 (*t)[4], s32 (*)[3], s32 limb) {
    gTranslateV(t[0]);
    gGetMatrix(m[0]);
    gPushMatrix(nullptr);
    const f32* joint = m[0][3];
    const f32* target = pl_limb_target(unit, limb);
    const f32 dw[4] = {target[0] - joint[0], target[1] - joint[1], target[2] - joint[2], 0.0f};
    f32 dl[4];
    CalcLocalVector(m[0], dw, dl);
    const f32 dist = len3(dl);
    const f32 e = limb == 2 ? unit->ik_stretch3 : limb == 3 ? unit->ik_stretch2 : 0.0f;
    const f32 l1 = len3(t[1]), l2 = len3(t[2]);
    gPopMatrix(1);
    // A target at the joint, a bend vector along the target direction or a
    // zero segment leave no plane to bend in: the limb stays straight.
    f32 d[3] = {0.0f, 0.0f, 0.0f}, ax[3], w[3];
    const f32* b = unit->ik_bend[limb];
    bool aligned = false;
    if (dist >= kTiny) {
        for (int j = 0; j < 3; j++) d[j] = dl[j] / dist;
        const f32 nd[3] = {-d[0], -d[1], -d[2]}, nb[3] = {-b[0], -b[1], -b[2]};
        cross3(nd, nb, ax);
        const f32 la = len3(ax);
        if (la >= kTiny * len3(b) && la > 0.0f) {
            for (f32& v : ax) v /= la;
            cross3(ax, nd, w);
            sceVu0FMATRIX al;
            sceVu0UnitMatrix(al);
            for (int j = 0; j < 3; j++) {
                al[0][j] = ax[j];
                al[1][j] = nd[j];
                al[2][j] = w[j];
            }
            gMultiMatrix(al);
            aligned = true;
        }
    }
    if (!aligned || l1 + l2 <= dist || l1 < kTiny || l2 < kTiny) {
        straight_limb(m, l1, e);
        return;
    }
    const bool leg = limb < 2;
    const f32 c1 = clamp1((dist * dist + l1 * l1 - l2 * l2) / (2.0f * dist * l1));
    const f32 c2 = clamp1(-(l1 * l1 + l2 * l2 - dist * dist) / (2.0f * l1 * l2));
    const f32 s1 = std::sqrt(std::fabs(1.0f - c1 * c1)), s2 = std::sqrt(std::fabs(1.0f - c2 * c2));
    const f32 r = leg ? -s1 : s1, r2 = leg ? s2 : -s2;
    turn_x(c1, r);
    gGetMatrix(m[0]);
    gTranslate(t[1][0], t[1][1] - e, t[1][2]);
    turn_x(c2, r2);
    gGetMatrix(m[1]);
}

void mk_plmat_mapmatch(PlWork* unit, f32 (*m)[4], const f32* t, const s32* a, s32 k) {
    pose_place(t, a);
    if (unit->in_space) {
        gGetMatrix(m);
        return;
    }
    if (unit->foot_down[k] == 0) {
        unit->foot_landed[k] = 0;
        unit->foot_pitch[k] = s32(0.95f * f32(unit->foot_pitch[k]));
        gRotateAX(unit->foot_pitch[k]);
        if (unit->cfg.unit_type == 0x26) {
            unit->foot_roll[k] = s32(0.95f * f32(unit->foot_roll[k]));
            gRotateAZ(unit->foot_roll[k]);
        }
        gGetMatrix(m);
        return;
    }
    gGetMatrix(m);
    const f32 p[4] = {m[3][0], m[3][1], m[3][2], 1.0f};
    if (!unit->foot_landed[k]) {
        const f32 dust[4] = {p[0], p[1] - unit->sole_height, p[2], 1.0f};
        SandSmokeSet(unit, dust);
        unit->foot_landed[k] = 1;
    }
    f32 nw[4] = {0.0f, 1.0f, 0.0f, 0.0f}, n[4];
    GetFloorVec(&unit->obj, p, nw);
    CalcLocalVector(m, nw, n);
    unit->foot_pitch[k] = s16(gArcTan2(n[2], n[1]));
    gRotateAX(unit->foot_pitch[k]);
    if (unit->foot_down[k] != 1) {
        const s32 target = s16(gArcTan2(-n[0], std::sqrt(std::fabs(n[1] * n[1] + n[2] * n[2]))));
        unit->foot_roll[k] = (9 * unit->foot_roll[k] + target) / 10;
        gRotateAZ(unit->foot_roll[k]);
    }
    gGetMatrix(m);
}

void WkMakeMatZYX(ObjWork* w, const f32 (*base)[4]) { world_matrix(w, base, false); }
void WkMakeMatYZX(ObjWork* w, const f32 (*base)[4]) { world_matrix(w, base, true); }

void SetBaseMat(PlWork* unit) {
    gUnitMatrix();
    gTranslate(unit->obj.pos[0], unit->obj.pos[1], unit->obj.pos[2]);
    gRotateAY(unit->obj.ang[1] & 0xffff);
    gRotateAZ(unit->obj.ang[2] & 0xffff);
    gRotateAX(unit->obj.ang[0] & 0xffff);
    gGetMatrix(unit->base_mat);
}
