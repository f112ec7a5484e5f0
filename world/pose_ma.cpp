// Brontar pose matrices: each kind walks its own node tree from its root,
// with the node offsets and angles its key-frame motion wrote.
#include "engine/gmath.h"
#include "unit/pl_work.h"
#include "world/pose.h"

namespace {

using Mat = f32 (*)[4][4];
using Off = f32 (*)[4];
using Ang = s32 (*)[3];

// Step k: the node's offset and angles, stored.
void step(Mat m, Off o, Ang a, int k) {
    pose_place(o[k], a[k]);
    gGetMatrix(m[k]);
}
void steps(Mat m, Off o, Ang a, int from, int to) {
    for (int k = from; k <= to; k++) step(m, o, a, k);
}
// Two chains on the current node: from..to, then from2..to2.
void two_chains(Mat m, Off o, Ang a, int from, int to, int from2, int to2) {
    gPushMatrix(nullptr);
    steps(m, o, a, from, to);
    gPopMatrix(1);
    steps(m, o, a, from2, to2);
}
void tilt(const PlWork* u) {
    gRotateAZ(u->tilt_z & 0xffff);
    gRotateAX(u->tilt_x & 0xffff);
}
bool ground(const PlWork* u) { return !u->in_space; }
void push() { gPushMatrix(nullptr); }
void restore() { gGetPushedMatrix(nullptr); }
void pop() { gPopMatrix(1); }

// Node 0: the ground root from the world position and angles, or in space
// the position with the orientation and the pivot lowered.
void root(PlWork* u, Mat m, Off o, Ang a, bool space_form) {
    gUnitMatrix();
    if (!space_form || ground(u)) {
        gTranslate(u->obj.pos[0] + o[0][0], u->obj.pos[1] + o[0][1], u->obj.pos[2] + o[0][2]);
        gRotateAZ((u->obj.ang[2] + a[0][0]) & 0xffff);
        gRotateAY((u->obj.ang[1] + a[0][1]) & 0xffff);
        gRotateAX((u->obj.ang[0] + a[0][2]) & 0xffff);
    } else {
        gTranslate(u->obj.pos[0], u->obj.pos[1], u->obj.pos[2]);
        gLoadMatrix33on44(u->base_mat);
        gTranslateV(o[0]);
        pose_rotate(a[0]);
        gTranslate(0.0f, -u->roll_center_y, 0.0f);
    }
    gGetMatrix(m[0]);
}
// Node 1 with its offset raised on the ground; the tilt before its
// translation, after it (before the rotation), or not at all.
enum TiltAt { NO_TILT, TILT_BEFORE, TILT_AFTER, TILT_SPACE_BEFORE };
void node1(PlWork* u, Mat m, Off o, Ang a, f32 raise, TiltAt at) {
    if (at == TILT_BEFORE || (at == TILT_SPACE_BEFORE && !ground(u))) tilt(u);
    const f32 lift = ground(u) ? raise : 0.0f;
    gTranslate(o[1][0], o[1][1] + lift, o[1][2]);
    if (at == TILT_AFTER) tilt(u);
    pose_rotate(a[1]);
    gGetMatrix(m[1]);
}
// Frame A of kinds 0x28 and 0x2a: node 0 tilted and, on the ground, 5.0 up.
void frame_a(PlWork* u) {
    tilt(u);
    if (ground(u)) gTranslate(0.0f, 5.0f, 0.0f);
}

void ma20_matrix(PlWork* u, Mat m, Off o, Ang a) {
    root(u, m, o, a, true);
    node1(u, m, o, a, 5.0f, TILT_BEFORE);
}
void ma21_matrix(PlWork* u, Mat m, Off o, Ang a) {
    root(u, m, o, a, true);
    node1(u, m, o, a, 5.0f, TILT_AFTER);
    two_chains(m, o, a, 2, 4, 5, 7);
}
void ma22_matrix(PlWork* u, Mat m, Off o, Ang a) {
    root(u, m, o, a, true);
    node1(u, m, o, a, 5.0f, NO_TILT);
    two_chains(m, o, a, 2, 2, 3, 3);
}
void ma23_matrix(PlWork* u, Mat m, Off o, Ang a) {
    root(u, m, o, a, false);
    step(m, o, a, 1);
    two_chains(m, o, a, 2, 5, 6, 9);
}
void ma24_matrix(PlWork* u, Mat m, Off o, Ang a) {
    root(u, m, o, a, true);
    node1(u, m, o, a, 5.0f, TILT_SPACE_BEFORE);
    two_chains(m, o, a, 2, 3, 4, 5);
}
void ma25_matrix(PlWork* u, Mat m, Off o, Ang a) {
    root(u, m, o, a, true);
    node1(u, m, o, a, 5.0f, TILT_SPACE_BEFORE);
    two_chains(m, o, a, 2, 4, 5, 7);
}
void ma26_matrix(PlWork* u, Mat m, Off o, Ang a) {
    root(u, m, o, a, true);
    steps(m, o, a, 1, 2);
    two_chains(m, o, a, 3, 5, 6, 8);
}
void ma27_matrix(PlWork* u, Mat m, Off o, Ang a) {
    root(u, m, o, a, true);
    node1(u, m, o, a, 2.0f, NO_TILT);
    push();
    step(m, o, a, 2);
    for (int k = 3; k <= 8; k++) {
        restore();
        step(m, o, a, k);
    }
    pop();
    step(m, o, a, 9);
}
void ma28_matrix(PlWork* u, Mat m, Off o, Ang a) {
    root(u, m, o, a, true);
    frame_a(u);
    push();   // A
    step(m, o, a, 1);
    push();   // 1
    step(m, o, a, 2);
    restore();
    step(m, o, a, 3);
    pop();
    step(m, o, a, 4);
    pop();    // A
    step(m, o, a, 5);
    step(m, o, a, 6);
}
void ma29_matrix(PlWork* u, Mat m, Off o, Ang a) {
    root(u, m, o, a, true);
    node1(u, m, o, a, 0.0f, TILT_AFTER);
    push();   // 1
    step(m, o, a, 2);
    push();   // 2
    step(m, o, a, 3);
    restore();
    step(m, o, a, 4);
    push();   // 4
    step(m, o, a, 5);
    step(m, o, a, 6);
    pop();
    step(m, o, a, 7);
    pop();    // 2
    step(m, o, a, 8);
    push();   // 8
    step(m, o, a, 9);
    step(m, o, a, 10);
    pop();
    step(m, o, a, 11);
    restore();   // 1
    step(m, o, a, 12);
    pop();
    step(m, o, a, 13);
}
void ma2a_matrix(PlWork* u, Mat m, Off o, Ang a) {
    root(u, m, o, a, true);
    frame_a(u);
    step(m, o, a, 1);
    push();   // 1
    step(m, o, a, 2);
    restore();
    step(m, o, a, 3);
    pop();
    step(m, o, a, 4);
    step(m, o, a, 5);
}

}  // namespace

const MaMatrixFn ma_matrix_jmp[kBrontarTypes] = {
    ma20_matrix, ma21_matrix, ma22_matrix, ma23_matrix, ma24_matrix, ma25_matrix,
    ma26_matrix, ma27_matrix, ma28_matrix, ma29_matrix, ma2a_matrix,
};

void MaMakeMat(PlWork* unit) { pose_dispatch(unit, "MaMakeMat", ma_matrix_jmp, kBrontarFirst, kBrontarTypes); }

void MaMakeMat2(PlWork* unit) { ma26_matrix2(unit, unit->parts_mtx, unit->rest_trn, unit->node_ang); }

void ma26_matrix2(PlWork* u, Mat m, Off o, Ang a) {
    root(u, m, o, a, false);
    step(m, o, a, 1);
    step(m, o, a, 2);
    push();
    kx_mk_2mat_IK(u, &m[3], &o[3], &a[3], 1);
    mk_plmat_mapmatch(u, m[5], o[5], a[5], 1);
    pop();
    kx_mk_2mat_IK(u, &m[6], &o[6], &a[6], 0);
    mk_plmat_mapmatch(u, m[8], o[8], a[8], 0);
}
