// Option-part matrices: after the body matrices, each record of the unit's
// option-part list builds its node's matrix with the routine of its kind.
#include <cmath>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "platform/log.h"
#include "unit/pl_work.h"
#include "world/floor.h"
#include "world/pose.h"
#include "unit/pl_face.h"

namespace {

// Three steps reach 0.58 exactly and three more 0 (a step of 0.193333 would
// stop just short of 0.58 and take a fourth).
constexpr f32 kSlideOut = 0.58f;
constexpr f32 kSlideStep = kSlideOut / 3.0f;
constexpr f32 kParkedPlate[3] = {2.74365f, 2.15435f, -0.35f};

bool node_ok(s32 n) { return n >= 0 && n < kPlNodes; }
// Kinds 3, 6, 7 and 8 load the matrix of node ref - 1, so a ref of 0 would index before the array;
// the test holds for the other kinds too.
bool rec_ok(const OptPartRec* r) {
    return node_ok(r->node) && node_ok(r->ref) && r->ref >= 1;
}
// The area is untyped storage shared by the kinds: 9, 10 and 12 use it as s32 words, 11 as an
// OptSlideWork, so one unit must not mix uses that overlap.
s32* type_words(PlWork* u) { return type_area_of<s32[kTypeAreaSize / 4]>(u)[0]; }

void from(PlWork* u, s32 node) { gLoadMatrix(u->parts_mtx[node]); }
void store(PlWork* u, s32 node) { gGetMatrix(u->parts_mtx[node]); }

}  // namespace

const OptMatFn kx_opt_mat_jmp[13] = {
    kx_opt_mat01, kx_opt_mat01, kx_opt_mat02, kx_opt_mat03, kx_opt_mat04, kx_opt_mat05, kx_opt_mat06,
    kx_opt_mat07, kx_opt_mat08, kx_opt_mat09, kx_opt_mat0a, kx_opt_mat0b, kx_opt_mat0c,
};

// Records run in list order on finished body matrices, so a part that hangs on another option part
// must come after it. A null list builds nothing.
void PlOptMakeMat(PlWork* unit) {
    const OptPartRec* r = PlOptList(unit->cfg.opt_data);
    for (; r && r->node != -1; r++) {
        if (r->kind == 0) continue;
        if (r->kind < 0 || r->kind > 12 || !rec_ok(r)) {
            kx_log("pose", "slot %d: option part %d (kind %d, on node %d) skipped", unit->cfg.slot, r->node, r->kind,
                   r->ref);
            continue;
        }
        kx_opt_mat_jmp[r->kind](unit, r);
    }
}

void kx_opt_mat01(PlWork* u, const OptPartRec* r) {
    from(u, r->ref);
    gTranslateV(u->rest_trn[r->node]);
    store(u, r->node);
}

void kx_opt_mat02(PlWork* u, const OptPartRec* r) {
    from(u, r->ref);
    gRotateAY(0x4000);
    store(u, r->node);
}

void kx_opt_mat03(PlWork* u, const OptPartRec* r) {
    const s32 ref = r->ref;
    // The ref < 32 test keeps the shift within the 32 bits. With ref 5, bit 5 selects node 4's
    // frame and node 5's translation; with the bit clear the plate rests at a fixed place on node
    // 2.
    if (ref < 32 && (u->part_bits >> ref & 1)) {
        from(u, ref - 1);
        gTranslateV(u->rest_trn[ref]);
        gRotateAX(GetPlPartsAngleX(u, ref));
    } else {
        from(u, 2);
        gTranslateV(kParkedPlate);
    }
    store(u, r->node);
}

void kx_opt_mat04(PlWork* u, const OptPartRec* r) {
    Pl_mono_move(u);
    from(u, r->ref);
    gTranslateV(u->mono_eye_pos);
    gRotateAZ(u->mono_ang[2]);
    gRotateAY(u->mono_ang[1]);
    gRotateAX(u->mono_ang[0]);
    store(u, r->node);
}

void kx_opt_mat05(PlWork* u, const OptPartRec* r) {
    from(u, r->ref);
    gTranslateV(u->rest_trn[r->node]);
    gRotateAX(-u->cannon_elev);
    store(u, r->node);
}

void kx_opt_mat06(PlWork* u, const OptPartRec* r) {
    from(u, r->ref - 1);
    gTranslateV(u->rest_trn[r->ref]);
    gRotateAX(GetPlPartsAngleX(u, r->ref));
    gRotateAZ(GetPlPartsAngleZ(u, r->ref));
    store(u, r->node);
}

void kx_opt_mat07(PlWork* u, const OptPartRec* r) {
    from(u, r->ref - 1);
    gTranslateV(u->rest_trn[r->ref]);
    // Replaces only the rotation: the origin comes from node ref - 1 and the rest translation, the
    // orientation from ref's finished matrix.
    gLoadMatrix33on44(u->parts_mtx[r->ref]);
    store(u, r->node);
}

s32 kx_opt08_turn(s32 z) { return z >= -32767 && z <= -1 ? z : 0; }

void kx_opt_mat08(PlWork* u, const OptPartRec* r) {
    from(u, r->ref - 1);
    gTranslateV(u->rest_trn[r->ref]);
    gRotateAZ(kx_opt08_turn(GetPlPartsAngleZ(u, r->ref)));
    store(u, r->node);
}

void kx_opt_mat09(PlWork* u, const OptPartRec* r) {
    const s32 k = r->node - kPlFixedBodyParts;
    s32* w = type_words(u);
    // The roll word has the higher index, so this one bound covers the pitch word too. The two
    // ranges stay apart for k below 12.
    if (k < 0 || kClawRollWord + k >= s32(kTypeAreaSize / 4)) return;
    s32& pitch = w[kClawPitchWord + k];
    s32& roll = w[kClawRollWord + k];
    from(u, r->ref);
    gTranslateV(u->rest_trn[r->node]);
    f32 p[4];
    gGetTranslate(p);
    p[3] = 1.0f;
    const f32 h = GetFloorHitFoot(&u->obj, p);
    if (p[1] > h + claw_height_tbl[k % 2]) {
        // In the air the angles decay towards 0; the cast drops the fraction, so 10 becomes 9 and
        // small angles do reach 0.
        pitch = s32(0.95f * f32(pitch));
        roll = s32(0.95f * f32(roll));
        gRotateAX(pitch);
        gRotateAZ(roll);
        store(u, r->node);
        return;
    }
    // The unturned matrix has to be stored first, because CalcLocalVector reads it to bring the
    // floor normal into the claw's frame.
    store(u, r->node);
    f32 nw[4] = {0.0f, 1.0f, 0.0f, 0.0f}, n[4];
    GetFloorVec(&u->obj, p, nw);
    CalcLocalVector(u->parts_mtx[r->node], nw, n);
    const s32 a = s16(gArcTan2(n[2], n[1]));
    const s32 b = s16(gArcTan2(-n[0], std::sqrt(std::fabs(n[1] * n[1] + n[2] * n[2]))));
    // Moves a tenth of the way per call: from 0 towards 1000 it gives 100, 190, 271. Integer
    // division lets it settle up to 9 units short.
    pitch = (9 * pitch + a) / 10;
    roll = (9 * roll + b) / 10;
    gRotateAX(pitch);
    gRotateAZ(roll);
    store(u, r->node);
}

void kx_opt_mat0a(PlWork* u, const OptPartRec* r) {
    const s32 k = r->node - kPlFixedBodyParts;
    const s32* w = type_words(u);
    from(u, r->ref);
    gTranslateV(u->rest_trn[r->node]);
    if (k >= 0 && k < s32(kTypeAreaSize / 4)) {
        if (k < 4) {
            // Parts 0 to 3 face a quarter turn apart: 0x2000, -0x2000, -0x6000, -0xa000. The pitch
            // follows the yaw, so each tips about its own turned X axis.
            gRotateAY(0x2000 - k * 0x4000);
            gRotateAX(-w[k]);
        } else {
            gRotateAZ(w[k]);
        }
    }
    store(u, r->node);
}

// The state advances once per call, so a second record of this kind on the same unit would double
// the speed.
void kx_opt_mat0b(PlWork* u, const OptPartRec* r) {
    OptSlideWork* s = type_area_of<OptSlideWork>(u);
    switch (s->state) {
    case 0:
        if (s->trigger & 1) s->state = 1;
        else s->offset[0] = s->offset[1] = s->offset[2] = 0.0f;
        break;
    case 1:
        s->offset[0] += kSlideStep;
        if (s->offset[0] >= kSlideOut) {
            s->state = 2;
            s->timer = 10;
        }
        break;
    case 2:
        // The timer counts only while the trigger is 0; a nonzero trigger pauses it without
        // resetting it. The tenth such call starts the slide back.
        if (s->trigger == 0 && --s->timer == 0) s->state = 3;
        break;
    case 3:
        s->offset[0] -= kSlideStep;
        if (s->offset[0] <= 0.0f) s->state = 0;
        break;
    default:
        break;
    }
    from(u, r->ref);
    const f32* t = u->rest_trn[r->node];
    gTranslate(t[0] + s->offset[0], t[1] + s->offset[1], t[2] + s->offset[2]);
    store(u, r->node);
}

void kx_opt_mat0c(PlWork* u, const OptPartRec* r) {
    from(u, r->ref);
    gTranslateV(u->rest_trn[r->node]);
    gRotateAY(type_words(u)[0]);
    store(u, r->node);
}
