// Battleship pose matrices: the hull from the unit's position and angles,
// every other node rigid on its parent, turned by its own angles. Each
// type's tree is a fixed sequence: place a node (on the matrix just stored),
// push the current matrix, make the stack top current again, or pop it.
#include "engine/gmath.h"
#include "unit/pl_work.h"
#include "world/pose.h"

namespace {

using Mat = f32 (*)[4][4];
using Trn = f32 (*)[4];
using Ang = s32 (*)[3];

enum : s8 { END = 0, PUSH = -1, BACK = -2, POP = -3 };

// Node 0 and the hull push, then the sequence.
void build(PlWork* u, Mat m, Trn t, Ang a, const s8* seq) {
    gUnitMatrix();
    gTranslate(u->obj.pos[0] + t[0][0], u->obj.pos[1] + t[0][1], u->obj.pos[2] + t[0][2]);
    gRotateAY(u->obj.ang[1] & 0xffff);
    gRotateAZ(u->obj.ang[2] & 0xffff);
    gRotateAX(u->obj.ang[0] & 0xffff);
    gGetMatrix(m[0]);
    gPushMatrix(nullptr);
    for (; *seq != END; seq++) {
        switch (*seq) {
        case PUSH: gPushMatrix(nullptr); break;
        case BACK: gGetPushedMatrix(nullptr); break;
        case POP: gPopMatrix(1); break;
        default: {
            const s8 n = *seq;
            gTranslateV(t[n]);
            gRotateAZ(a[n][0]);
            gRotateAY(a[n][1]);
            gRotateAX(a[n][2]);
            gGetMatrix(m[n]);
        }
        }
    }
}

// Node n on the hull (not the first one, nor the last).
#define H(n) BACK, n
const s8 seq30[] = {1,     H(2),  H(3),  H(4),  H(5),  H(6), H(7), H(8), 9,  H(10), 11, H(12), 13, H(14),
                    15,    H(16), 17,    H(18), POP,   19,   END};
const s8 seq31[] = {1, POP, 2, END};
const s8 seq32[] = {1, 2, H(3), 4, POP, 5, 6, END};
const s8 seq33[] = {1, H(2), PUSH, 3, POP, 4, 5, POP, 6, PUSH, 7, POP, 8, 9, END};
const s8 seq34[] = {1,     2,     H(3),  4,     H(5),  6,     H(7),  8,     H(9),  10, H(11), 12,
                    H(13), 14,    H(15), 16,    H(17), 18,    H(19), H(20), H(21), H(22), H(23), H(24),
                    H(25), H(26), H(27), H(28), H(29), H(30), POP,   31,    END};
const s8 seq35[] = {1,  H(2), H(3),  4,  H(5),  6,  H(7),  8,  H(9), 10, H(11), 12,
                    H(13), 14, H(15), 16, H(17), 18, H(19), 20, POP,  21, 22,    END};
const s8 seq36[] = {1, H(2), H(3), H(4), H(5), H(6), 7, 8, H(9), 10, H(11), 12, H(13), H(14), H(15), POP, 16, END};
const s8 seq37[] = {1, H(2), H(3), 4, H(5), 6, H(7), 8, H(9), POP, 10, END};
const s8 seq38[] = {1, H(2), H(3), H(4), H(5), 6, H(7), 8, H(9), H(10), H(11), POP, 12, 13, END};
const s8 seq39[] = {1, H(2), H(3), H(4), POP, 5, END};
const s8 seq3a[] = {1, H(2), H(3), 4, POP, 5, 6, END};
#undef H

#define BS(name, seq) \
    void name(PlWork* u, Mat m, Trn t, Ang a) { build(u, m, t, a, seq); }
BS(bs30_matrix, seq30)
BS(bs31_matrix, seq31)
BS(bs32_matrix, seq32)
BS(bs33_matrix, seq33)
BS(bs34_matrix, seq34)
BS(bs35_matrix, seq35)
BS(bs36_matrix, seq36)
BS(bs37_matrix, seq37)
BS(bs38_matrix, seq38)
BS(bs39_matrix, seq39)
BS(bs3a_matrix, seq3a)
BS(bs3b_matrix, seq39)
BS(bs3c_matrix, seq31)
BS(bs3d_matrix, seq31)
#undef BS

const s8* const bs_sequence[kShipTypes] = {seq30, seq31, seq32, seq33, seq34, seq35, seq36,
                                            seq37, seq38, seq39, seq3a, seq39, seq31, seq31};

}  // namespace

s32 BsNodeParent(s32 type, s32 node) {
    if (!unit_is_ship(type) || node <= 0) return -1;
    // The sequence played on node numbers instead of matrices.
    s32 stack[8], depth = 0, current = 0;
    stack[depth++] = 0;
    for (const s8* q = bs_sequence[type - kShipFirst]; *q != END; q++) {
        if (*q == PUSH) {
            if (depth < 8) stack[depth++] = current;
        } else if (*q == BACK) {
            if (depth > 0) current = stack[depth - 1];
        } else if (*q == POP) {
            if (depth > 0) current = stack[--depth];
        } else {
            if (*q == node) return current;
            current = *q;
        }
    }
    return -1;
}

s32 BsNodeCount(s32 type) { return unit_is_ship(type) ? BsPartsSuu[type - kShipFirst] : 0; }

const BsMatrixFn bs_matrix_jmp[kShipTypes] = {
    bs30_matrix, bs31_matrix, bs32_matrix, bs33_matrix, bs34_matrix, bs35_matrix, bs36_matrix,
    bs37_matrix, bs38_matrix, bs39_matrix, bs3a_matrix, bs3b_matrix, bs3c_matrix, bs3d_matrix,
};

void BsMakeMat(PlWork* unit) { pose_dispatch(unit, "BsMakeMat", bs_matrix_jmp, kShipFirst, kShipTypes); }
