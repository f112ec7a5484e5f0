// The aim pose of a hand-weapon shot.
#include "unit/pl_aim.h"

#include <cmath>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "unit/pl_attack.h"
#include "unit/pl_ik.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"

namespace {

// Stands in for types outside the aim tables: with all limits 0, span_of yields 0 and the chest
// stays straight.
const s32 kZeroRow[8] = {};
const f32 kZero4[4] = {};

const s32* shot_row(const PlWork* u) {
    const s32 t = u->cfg.unit_type;
    return t < kAimTypes ? PlShotAnglePtr[u->cfg.variant % 5][t] : kZeroRow;
}
const s32* chest_row(const PlWork* u) {
    const s32 t = u->cfg.unit_type;
    return t < kAimTypes ? PlChestAnglePtr[u->cfg.variant % 5][t] : kZeroRow;
}

f32 len3(const f32* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
void sub3(f32* d, const f32* a, const f32* b) {
    d[0] = a[0] - b[0], d[1] = a[1] - b[1], d[2] = a[2] - b[2], d[3] = 0.0f;
}
void scale3(f32* d, f32 k) { d[0] *= k, d[1] *= k, d[2] *= k; }

// Yaw and elevation of searchPos seen in bone 1's frame.
void aim_angles(const PlWork* u, f32* l, s32* y, s32* e) {
    CalcLocalPoint(u->parts_mtx[1], u->search_pos, l);
    *y = s16(gArcTan2(l[0], l[2]));
    *e = s16(gArcTan2(l[1], std::sqrt(l[0] * l[0] + l[2] * l[2])));
}

// The chest frame: bone 1 turned by the chest angles.
void chest_frame(const PlWork* u, sceVu0FMATRIX c) {
    gPushMatrix(u->parts_mtx[1]);
    gRotateAY(u->chest_yaw);
    gRotateAX(u->chest_pitch);
    gGetMatrix(c);
    gPopMatrix(1);
}

// Share of the chest ramp done so far, 0.25 at elapsed 3 of 12. A ramp of 0 counts as finished and
// avoids the division.
f32 ramp_ratio(const PlWork* u) { return u->chest_ramp ? u->mot_u.elapsed / f32(u->chest_ramp) : 1.0f; }

// Sorts the target by the type's limits: s[0] and s[1] bound the elevation, s[4] and s[5] the
// middle yaw arc, s[2] and s[3] the outer yaw. 0 is the middle arc, 1 and 2 the positive and
// negative side arcs; a negative code is out of reach, -3 meaning that only the elevation is. If
// s[4] is 2000 and s[2] is 8000, a yaw of 3000 gives 1 and 9000 gives -1.
s32 arc_code(PlWork* u, s32* yaw) {
    f32 l[4];
    s32 y, e;
    aim_angles(u, l, &y, &e);
    *yaw = y;
    const s32* s = shot_row(u);
    if (e > s[0] || e < s[1]) return y > s[4] ? -1 : y < s[5] ? -2 : -3;
    // The 16-bit yaw wraps from 0x7fff to -0x8000; for type 0 the last 32 values before the wrap
    // count as the negative side.
    if (y > s[2]) return u->cfg.unit_type == 0 && y >= 0x7fe0 ? -2 : -1;
    if (y < s[3]) return -2;
    if (y > s[4]) return 1;
    if (y < s[5]) return 2;
    return 0;
}

// Scales span by value / limit, capped at 1: value 500 of limit 1000 with span 300 gives 150, and
// value 2000 gives 300. The sign of the ratio is dropped, so a caller must zero a value on the
// wrong side of its limit first.
s32 span_of(s32 value, s32 limit, s32 span) {
    if (limit == 0) return 0;
    f32 k = std::fabs(f32(value) / f32(limit));
    if (k > 1.0f) k = 1.0f;
    return s32(f32(span) * k);
}

}  // namespace

bool pl_aim_per_hand(s32 t) { return t == 0x0e || t == 0x0f || t == 0x11 || t == 0x12; }

const f32* pl_aim_pivot(const PlWork* u, s32 hand) {
    const s32 t = u->cfg.unit_type;
    if (t >= 21) return kZero4;
    const u8 f = u->aim_set_u;
    s32 row = f & 0x1f;
    // Low five bits of aim_set_u pick the row and 0x40 the alternate set. For 0x42, a per-hand
    // type reads row 2 + 4 for hand 0 and 2 + 7 + 4 for hand 1; other types read 2 + 7.
    if (pl_aim_per_hand(t)) row += (hand ? 7 : 0) + ((f & 0x40) ? 4 : 0);
    else if (f & 0x40) row += 7;
    // Null tells PlHandIKAdj and PlGripAdj to leave the hand as it is.
    if (row >= kPivotRows) return nullptr;
    const f32 (*block)[4] = (Sys->space_stage ? SpShotCalcPtr : PlShotCalcPtr)[u->cfg.variant % 5][t];
    return block[row];
}

s32 PlShotMotCk(PlWork* u, s32 mode) {
    s32 y;
    const s32 k = arc_code(u, &y);
    // Mode 1 only asks and leaves shot_pose alone. Negative modes store the code without its sign,
    // -3 becoming 0, and -2 returns the side of the yaw instead. The remaining modes may store -1
    // or -2, which PlChestDir treats like the middle arc.
    if (mode == 1) return k;
    if (mode < 0) {
        s32 v = k < 0 ? -k : k;
        if (v == 3) v = 0;
        u->shot_pose = s8(v);
        if (mode == -2) return y < 0 ? 1 : 0;
        return v;
    }
    const s32 r = k == -3 ? 0 : k;
    u->shot_pose = s8(r);
    return r;
}

void PlChestDir(PlWork* u, s32 ramp) {
    f32 l[4];
    s32 y, e;
    aim_angles(u, l, &y, &e);
    const s32* s = shot_row(u);
    const s32* c = chest_row(u);
    const s32 p = e >= 0 ? span_of(e, s[0], c[6]) : span_of(e, s[1], c[7]);
    s32 yaw = 0;
    switch (u->shot_pose) {
    case 1:
        // Runs from c[3] at the inner limit s[4] to c[2] at the outer limit s[2]. With s[4] 2000,
        // s[2] 6000, c[3] 100 and c[2] 500, a yaw of 3000 is a quarter of the way and gives 200.
        // An arc of no width gives 0 rather than c[3].
        yaw = c[3] + span_of(y < s[4] ? 0 : y - s[4], s[2] - s[4], c[2] - c[3]);
        if (s[2] - s[4] == 0) yaw = 0;
        break;
    case 2:
        yaw = c[4] + span_of(y > s[5] ? 0 : y - s[5], s[3] - s[5], c[5] - c[4]);
        if (s[3] - s[5] == 0) yaw = 0;
        break;
    default: yaw = y >= 0 ? span_of(y, s[4], c[0]) : span_of(y, s[5], c[1]); break;
    }
    s32 pitch = p;
    if (ramp && u->chest_ramp) {
        const f32 r = ramp_ratio(u);
        yaw = s32(f32(yaw) * r);
        pitch = s32(f32(pitch) * r);
    }
    u->chest_yaw = yaw;
    // Elevation counts upward as positive while the X rotation runs the other way, as in
    // PlAimWaistPoint.
    u->chest_pitch = -pitch;
}

void PlHandIKAdj(PlWork* u, s32 h, s32 f) {
    PlMakeMatNow(u);
    const f32* pv = pl_aim_pivot(u, h);
    if (!pv) return;
    const f32 r = (f & 0x01) && u->chest_ramp ? ramp_ratio(u) : 1.0f;
    const s32 t = u->cfg.unit_type < 21 ? u->cfg.unit_type : 0;
    const s32 limit = Sys->space_stage ? SpShotIKAngle[t] : PlShotIKAngle[t];
    sceVu0FMATRIX c;
    chest_frame(u, c);
    f32 a[4], uu[4], q[4], l[4];
    CalcLocalPoint(c, u->search_pos, l);
    // From here on vectors are in the chest frame and start at the pivot: a to the target, uu to
    // the hand's base position, q to the aim point left by the last call.
    sub3(a, l, pv);
    sub3(uu, u->hand_base[h], pv);
    const f32* hp = u->hand_aim_pos;
    // A zero hand_aim_pos means there is no earlier aim point, so the turn starts from the base
    // direction.
    if (hp[0] * hp[0] + hp[1] * hp[1] + hp[2] * hp[2] > 0.0f) {
        CalcLocalPoint(c, hp, l);
        sub3(q, l, pv);
    } else {
        std::memcpy(q, uu, sizeof q);
    }
    // A target within 10 units of the pivot gives no steady direction, so it is flattened and
    // pushed out to 50 units.
    if (len3(a) <= 10.0f) {
        a[1] = 0.0f;
        const f32 n = len3(a);
        if (n > 0.0f) scale3(a, 50.0f / n);
    }
    f32 v[4] = {q[0], q[1], q[2], 0.0f};
    if (len3(v) <= 0.0f) std::memcpy(v, uu, sizeof v);
    gVoidUnitVector(v);
    // With either 0xc0 flag set the hand turns by at most the type's limit per call, unless
    // shot_rerun bit 0 lifts it. Bit 0x80 of f, passed for a clamped target, forces the plain
    // ramped turn.
    if ((u->act_flags & 0xc0) && !(f & 0x80)) {
        f32 axis[4];
        s32 ang = s32(f32(VectorTurnToVectorNVEC(v, a, axis)) * r);
        if (!(u->shot_rerun & 1) && ang > limit) ang = limit;
        VectorTurnToVectorAng(v, a, ang);
    } else {
        VectorTurnToVectorRate(v, a, r);
    }
    gVoidUnitVector(v);
    const f32 la = len3(a), lu = len3(uu);
    // Kept in world space at the target's distance, so that the next call resumes from the
    // direction reached even if the body has moved.
    const f32 aim_local[4] = {v[0] * la + pv[0], v[1] * la + pv[1], v[2] * la + pv[2], 1.0f};
    sceVu0ApplyMatrix(u->hand_aim_pos, c, aim_local);
    // The hand stays on a sphere about the pivot with its base radius lu; only the difference from
    // the base position is stored.
    for (int j = 0; j < 3; j++) u->hand_ofs[h][j] = v[j] * lu + pv[j] - u->hand_base[h][j];
}

void PlGripAdj(PlWork* u, s32 h, s32 f) {
    if (f == 1 && !(u->aim_set_u & 0x20)) return;
    PlMakeMatNow(u);
    const f32* pv = pl_aim_pivot(u, h);
    if (!pv) return;
    const f32* m = u->parts_mtx[6 + 4 * h][3];
    sceVu0FMATRIX c, fr, hm;
    chest_frame(u, c);
    gPushMatrix(c);
    gTranslate(pv[0], pv[1], pv[2]);
    gGetMatrix(fr);
    gPopMatrix(1);
    f32 ml[4], sl[4], mw[4];
    CalcLocalPoint(fr, m, ml);
    CalcLocalPoint(fr, u->search_pos, sl);
    const f32 lm = len3(ml);
    // Stretches the line from pivot to hand out to the target's distance, giving the point the arm
    // now aims at.
    if (lm > 0.0f) scale3(ml, len3(sl) / lm);
    ml[3] = 1.0f;
    sceVu0ApplyMatrix(mw, fr, ml);
    gPushMatrix(u->parts_mtx[6 + 4 * h]);
    // Takes off the grip angles of the last call, which would otherwise be counted again in the
    // new ones.
    gRotateAZ(-u->grip_ang[h][1]);
    gRotateAX(-u->grip_ang[h][0]);
    gGetMatrix(hm);
    gPopMatrix(1);
    f32 a[4], b[4];
    CalcLocalPoint(hm, mw, a);
    CalcLocalPoint(hm, u->search_pos, b);
    for (int j = 0; j < 3; j++) a[j] = -a[j], b[j] = -b[j];
    a[3] = b[3] = 0.0f;
    f32 v[4] = {0, -1, 0, 0};
    // v is laid along the arm's line first and then turned toward the target by at most lim, so
    // the grip corrects only what the arm leaves over. During the ramp the limit grows too:
    // elapsed 3 of 12 allows 256.
    VectorTurnToVectorRate(v, a, 1.0f);
    s32 lim = 1024;
    if (f == 1 && u->chest_ramp) lim = s32(1024.0f * u->mot_u.elapsed / f32(u->chest_ramp));
    VectorTurnToVectorAng(v, b, lim);
    gScaleUnitVector(v, v, len3(b));
    s32 ax, az;
    CalcAxisYtoVecZX(v, &ax, &az);
    u->grip_ang[h][0] = ax;
    u->grip_ang[h][1] = -az;
}

void PlGripAdjSub(PlWork* u, s32 h, s32 f) {
    PlMakeMatNow(u);
    if (u->gun_aim != 1) return;
    const s32 o = h ^ 1;
    sceVu0FMATRIX c, hm;
    chest_frame(u, c);
    f32 d[4], dw[4], dl[4], p[4];
    // Carries the base offset between the hands through the aiming hand's frame without grip and
    // back through its real matrix, so the other hand follows the grip's turn.
    sub3(d, u->hand_base[o], u->hand_base[h]);
    // The offset turned from the chest frame into world orientation.
    for (int j = 0; j < 3; j++) dw[j] = d[0] * c[0][j] + d[1] * c[1][j] + d[2] * c[2][j];
    dw[3] = 0.0f;
    gPushMatrix(u->parts_mtx[6 + 4 * h]);
    gRotateAZ(-u->grip_ang[h][1]);
    gRotateAX(-u->grip_ang[h][0]);
    gGetMatrix(hm);
    gPopMatrix(1);
    CalcLocalVector(hm, dw, dl);
    dl[3] = 1.0f;
    sceVu0ApplyMatrix(p, u->parts_mtx[6 + 4 * h], dl);
    f32 pl[4];
    CalcLocalPoint(c, p, pl);
    for (int j = 0; j < 3; j++) u->hand_ofs[o][j] = pl[j] - u->ik_hand_pos[o][j];
    if (u->cfg.unit_type == 1 && f == 1 && u->chest_ramp) scale3(u->hand_ofs[o], ramp_ratio(u));
}

void PlShotRangeLimit(PlWork* u, f32* out, s32 hand) {
    f32 l[4];
    s32 y, e;
    aim_angles(u, l, &y, &e);
    const s32* s = shot_row(u);
    e = e > s[0] ? s[0] : e < s[1] ? s[1] : e;
    auto clamp = [](s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; };
    if (pl_aim_per_hand(u->cfg.unit_type)) {
        // Each hand reaches to the outer limit on its own side but only to the middle arc's edge
        // on the other.
        y = hand == 0 ? clamp(y, s[5], s[2]) : clamp(y, s[3], s[4]);
    } else if (u->shot_pose == 1) {
        // In pose 1 a negative yaw has gone round behind the unit, so it goes to the outer limit,
        // not to zero: with s[2] 8000, both 9000 and -30000 become 8000.
        y = y >= 0 ? (y > s[2] ? s[2] : y) : s[2];
    } else if (u->shot_pose == 2) {
        y = y < 0 ? (y < s[3] ? s[3] : y) : s[3];
    } else {
        y = clamp(y, s[5], s[4]);
    }
    PlAimWaistPoint(u, y, e, len3(l), out);
}

void PlAimWaistPoint(PlWork* u, s32 yaw, s32 pitch, f32 dist, f32* out) {
    const f32 z[4] = {0, 0, dist, 1.0f};
    gPushMatrix(u->parts_mtx[1]);
    gRotateAY(yaw);
    gRotateAX(-pitch);
    gCalcPoint(z, out);
    gPopMatrix(1);
}

// Mask 0xff covers everything and 0x3f spares the chest angles. The integer angles truncate toward
// zero, so repeated scaling by 0.8 does end: 5, 4, 3, 2, 1, 0.
void PlAdjustScale(PlWork* u, f32 k, s32 mask) {
    for (int h = 0; h < 2; h++) {
        if (mask & (0x01 << h)) scale3(u->hand_ofs[h], k);
        if (mask & (0x04 << h)) scale3(u->hand_ofs2[h], k);
        if (mask & (0x10 << h)) {
            u->grip_ang[h][0] = s32(f32(u->grip_ang[h][0]) * k);
            u->grip_ang[h][1] = s32(f32(u->grip_ang[h][1]) * k);
        }
    }
    if (mask & 0x40) u->chest_pitch = s32(f32(u->chest_pitch) * k);
    if (mask & 0x80) u->chest_yaw = s32(f32(u->chest_yaw) * k);
}

namespace {
void four_adjustments(PlWork* u, s32 h, s32 f, s32 hand_flags) {
    // The order matters: the chest angles set first shape the frame the hand and grip steps use,
    // and PlGripAdjSub needs the new grip angles to place the other hand.
    PlChestDir(u, f);
    PlHandIKAdj(u, h, hand_flags);
    PlGripAdj(u, h, f);
    PlGripAdjSub(u, h, f);
}
void other_hand_clear(PlWork* u, s32 h) {
    if (u->gun_aim != 0) return;
    const s32 o = h ^ 1;
    u->hand_ofs[o][0] = u->hand_ofs[o][1] = u->hand_ofs[o][2] = 0.0f;
    std::memcpy(u->hand_ofs2[o], u->hand_ofs[o], sizeof u->hand_ofs2[o]);
    u->grip_ang[o][0] = u->grip_ang[o][1] = 0;
}
void mirror_0b(PlWork* u) {
    if (u->cfg.unit_type != 0x0b) return;
    for (int j = 0; j < 3; j++) u->hand_ofs2[0][j] = -u->hand_ofs[0][j];
}
}  // namespace

void PlMakeUpCHG_NU(PlWork* u, s32 h, s32 f) {
    h &= 1;
    other_hand_clear(u, h);
    const s32 k = PlShotMotCk(u, 1);
    if (k < 0 && (u->aim_set_u & 0x1f) < 3) {
        if (u->search_pos_hold) {
            PlAdjustScale(u, 0.8f, 0xff);
            return;
        }
        f32 saved[4];
        // The adjustments read search_pos directly, so the clamped point is swapped in for their
        // duration and the real target put back afterwards.
        std::memcpy(saved, u->search_pos, sizeof saved);
        f32 clamped[4];
        PlShotRangeLimit(u, clamped, h);
        std::memcpy(u->search_pos, clamped, sizeof clamped);
        four_adjustments(u, h, f, f | 0x80);
        std::memcpy(u->search_pos, saved, sizeof saved);
    } else {
        four_adjustments(u, h, f, f);
    }
    mirror_0b(u);
}

void PlMakeUpCHG_NN(PlWork* u, s32 h, s32 f) {
    h &= 1;
    other_hand_clear(u, h);
    four_adjustments(u, h, f, f);
    mirror_0b(u);
}

void PlMakeUpCHG_GT(PlWork* u, s32 f) {
    if (PlShotMotCk(u, 1) < 0) {
        // Out of reach, the hands ease back by 0.7 per call, or drop to zero at once when f is 0;
        // the chest keeps its angles.
        PlAdjustScale(u, f ? 0.7f : 0.0f, 0x3f);
        return;
    }
    PlChestDir(u, f);
    PlHandIKAdj(u, 0, f);
    PlHandIKAdj(u, 1, f);
    for (int h = 0; h < 2; h++)
        for (int j = 0; j < 3; j++) u->hand_ofs2[h][j] = -u->hand_ofs[h][j];
}

// Returns 1 while a turning attack runs or has just been started. Per-hand types also turn for a
// target in reach when the firing hand is on the wrong side: motion base with arc 2, or base + 1
// with arc 1.
s32 PlShotTurnSet(PlWork* u, s32 base) {
    if (u->act_flags & 0xc0) return 0;
    if ((u->shot_rerun & 1) && u->mode_l >= 48) return 1;
    const s32 n = u->mot_u.motion - base;
    const s32 k = PlShotMotCk(u, 1);
    const bool per_hand = pl_aim_per_hand(u->cfg.unit_type);
    const bool turn = k < 0 || (per_hand && ((n == 0 && k == 2) || (n == 1 && k == 1)));
    if (!turn) return 0;
    PlAttackSet(u, shot_turn_act, u->air_state ? 1 : 0);
    u->act_flags &= u16(~0x40);
    // This bit enables PlSyncShotMotion and lifts the angle limit in PlHandIKAdj.
    u->shot_rerun |= 1;
    if (per_hand) u->shot_pose = 0;
    return 1;
}

void PlSyncShotMotion(PlWork* u, s32 base, s32 hand) {
    if (!(u->shot_rerun & 1)) return;
    if (!pl_aim_per_hand(u->cfg.unit_type)) {
        const s32 n = u->mot_u.motion - base;
        const s32 k = PlShotMotCk(u, 1);
        if (k >= 0 && u->mot_u.motion != base + k) {
            // A change from one side to the other passes through the middle motion: from base + 2
            // to arc 1, this call plays base and a later one base + 1. The key time is carried
            // over without a blend, so the shot keeps its timing.
            const s32 next = (n == 2 && k == 1) || (n == 1 && k == 2) ? base : base + k;
            PlMotSetUpper(u, 3, next, 0, u->mot_u.key_time);
        } else if (k == -3 && u->mot_u.motion != base) {
            u->shot_pose = 0;
            PlMotSetUpper(u, 3, base, 0, u->mot_u.key_time);
        }
    }
    PlMakeUpCHG_NU(u, hand & 0x0f, 0);
    if (u->search_pos_hold) PlAdjustScale(u, 0.8f, 0xff);
}
