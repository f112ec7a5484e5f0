// Brontar kind 0x27: hooks, the facing rule, the cannon and beam aiming, the
// three upper-body attacks and the guns' rest drift.
#include "heavy/brontar/kinds/ma27.h"

#include <cmath>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_states.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/shells/net.h"
#include "weapons/shells/shell.h"
#include "world/hit_set.h"

namespace {

#define ROW5(e) {e, e, e, e, e}
constexpr PlAtckEntry kEmpty = {-1, 0xffff, -2, 0, 0, 0};
constexpr PlAtckEntry upper(s8 mode) { return {-1, 0x0001, mode, 0, 0, 0}; }
// In these tables the first row starts the attack in the upper body, with the same entry in all
// five columns, and the second row is empty.
const PlAtckEntry norm_rows[2][5] = {ROW5(upper(0)), ROW5(kEmpty)};
const PlAtckEntry mshl_rows[2][5] = {ROW5(upper(1)), ROW5(kEmpty)};
const PlAtckEntry sshl_rows[2][5] = {ROW5(upper(2)), ROW5(kEmpty)};
#undef ROW5

constexpr u8 kType = 0x27;
constexpr f32 kAimFrames = 30.0f;
constexpr s32 kElevStep = 0x100, kPitchStep = 0x100, kYawStep = 0x300;
constexpr s32 kBodyList = 7;
constexpr s32 kBlend = 32;

// Reads the low 16 bits as a signed angle, so that differences go the short way round: 0xe000
// becomes -0x2000.
s32 s16of(s32 v) { return s32(s16(v & 0xffff)); }
u8& phase(PlWork* u) { return u->act_u.phase; }

// A point in the frame of node `node`.
void in_node(PlWork* u, s32 node, const f32* point, f32* out) { CalcLocalPoint(u->parts_mtx[node], point, out); }

// The pair fires together or not at all, so a single remaining round gives the click. Corner 2
// uses rows 10 and 11. Both outcomes end the attack.
void fire_cannons(PlWork* u, s32 r) {
    ObjWork& o = u->obj;
    if (u->weapon[1].rounds >= 2) {
        PlWeaponCheck(u, 1);
        PlWeaponCheck(u, 1);
        Shl03Set(&o, 6 + 2 * r);
        Shl03Set(&o, 7 + 2 * r);
        CpSnd_ma_vo(&o, 4);
        VibReq(u->cfg.slot, 13);
        KX_TRACE("ma27 cannons slot %d corner %d elev %d", u->cfg.slot, r, ma27_scratch(u)->cannon_elev[r]);
    } else {
        CpSnd_tamagire(&o);
        KX_TRACE("ma27 cannons slot %d click", u->cfg.slot);
    }
    MaSetNormalU(u, kBlend);
}

void cannon_init(PlWork* u) {
    phase(u) = 1;
    u->act_timer = kAimFrames;
    pi_voice_set(&u->obj, 1);
}
void cannon_main(PlWork* u) {
    GetTargetDir2(u);
    // The corner is chosen afresh on each update, so it may change while aiming. The pair that
    // fires is the one picked on the last update.
    const s32 r = ma27_move_dir_y(u, 1);
    ma27_cannon_angle(u, r);
    // The count has to pass below 0: at a rate of 1.0 the shot comes on the 31st update of this
    // phase. A slower lower motion stretches the aim.
    u->act_timer -= u->mot_l.rate;
    if (u->act_timer < 0.0f) fire_cannons(u, r);
}

void beam_init(PlWork* u) {
    phase(u) = 1;
    u->act_timer = kAimFrames;
    pi_voice_set(&u->obj, 0);
}
void beam_main(PlWork* u) {
    GetTargetDir2(u);
    const s32 f = ma27_move_dir_y(u, 0);
    // The neighbouring side aims and fires too, and side 3 wraps to side 0.
    const s32 g = (f + 1) & 3;
    ma27_beam_angleZ(u, f);
    ma27_beam_angleY(u, f);
    ma27_beam_angleZ(u, g);
    ma27_beam_angleY(u, g);
    u->act_timer -= u->mot_l.rate;
    if (u->act_timer >= 0.0f) return;
    ObjWork& o = u->obj;
    s32 fired = 0;
    for (const s32 t : {f, g}) {
        // The rounds are read again for each turret, with the facing side first, so when there are
        // too few for both it is the neighbour that stays silent. Turret 3 uses rows 0x4c and
        // 0x4d.
        if (u->weapon[0].rounds < 2) continue;
        PlWeaponCheck(u, 0);
        PlWeaponCheck(u, 0);
        Shl01Set(&o, 0x46 + 2 * t);
        Shl01Set(&o, 0x47 + 2 * t);
        fired++;
        KX_TRACE("ma27 beams slot %d turret %d pitch %d yaw %d", u->cfg.slot, t, ma27_scratch(u)->beam_pitch[t],
                 u->node_ang[kMa27TurretNode + t][1]);
    }
    // One sound covers one or two firing turrets; the click is for the case where neither fired.
    if (fired) CpSnd_ma_vo(&o, 1);
    else {
        CpSnd_tamagire(&o);
        KX_TRACE("ma27 beams slot %d click", u->cfg.slot);
    }
    MaSetNormalU(u, kBlend);
}

using Fn = void (*)(PlWork*);
const Fn atck_norm_jmp[2] = {cannon_init, cannon_main};
const Fn atck_mshl_jmp[2] = {beam_init, beam_main};

}  // namespace

const MaAtckDat Ma27_Atck_Norm_Dat = {norm_rows, 2}, Ma27_Atck_Mshl_Dat = {mshl_rows, 2},
                Ma27_Atck_Sshl_Dat = {sshl_rows, 2};

Ma27Scratch* ma27_scratch(PlWork* u) { return type_area_of<Ma27Scratch>(u); }

// ---- aiming -----------------------------------------------------------------------------------

s32 ma27_move_dir_y(PlWork* u, s32 mode) {
    const s32 tl = s16of(u->target_dir);
    s32 o, face;
    if (mode == 1) {
        o = s16of(-(0x2000 + (tl & 0xc000)));
        face = ((o + 0x2000) >> 14) & 3;
    } else {
        o = s16of(-((tl + 0x2000) & 0xc000));
        face = (o >> 14) & 3;
    }
    const s32 r = s16of(tl + o);
    s32 step = s32(f32(PlAtckMoveY[kType][1]) * u->mot_l.rate);
    if (r < 0) step = -step;
    // A remainder within one step is turned exactly, so the body does not swing past the aim and
    // back.
    if (std::abs(r) <= std::abs(step)) {
        u->obj.ang[1] = (u->obj.ang[1] + r) & 0xffff;
        u->target_dir = 0;
    } else {
        u->obj.ang[1] = (u->obj.ang[1] + step) & 0xffff;
        // The body has turned by `step`, so the direction relative to it shrinks by the same
        // amount.
        u->target_dir -= step;
    }
    return face;
}

// Compares the wanted angle with the barrel's actual elevation in the world, so a tilted body is
// allowed for. With a wanted 0x800 and a barrel at 0x500 the difference is 0x300, of which 0x100
// is applied on this update.
void ma27_cannon_angle(PlWork* u, s32 r) {
    s32& elev = ma27_scratch(u)->cannon_elev[r & 3];
    const s32 d = s16of(Shl03AngleCalc(u, 6 + 2 * (r & 3)));
    // The barrel: node 1's Z axis raised by the pair's elevation.
    const f32 sp = gSin(elev), cp = gCos(elev);
    const f32(*m)[4] = u->parts_mtx[kMa27BodyNode];
    f32 v[3];
    for (int j = 0; j < 3; j++) v[j] = sp * m[1][j] + cp * m[2][j];
    const f32 vl = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const f32 hl = std::sqrt(v[0] * v[0] + v[2] * v[2]);
    s32 a = d;
    if (v[1] != 0.0f) {
        s32 e = 0x4000;   // a vertical barrel: no horizontal part to measure from
        if (hl > 0.0f && vl > 0.0f) {
            // Both unit vectors: rounding can take the product past 1.
            f32 dot = (v[0] * v[0] + v[2] * v[2]) / (hl * vl);
            if (dot > 1.0f) dot = 1.0f;
            if (dot < -1.0f) dot = -1.0f;
            e = gArcCos(dot);
        }
        a = d - (v[1] > 0.0f ? e : -e);
    }
    if (a > kElevStep) a = kElevStep;
    if (a < -kElevStep) a = -kElevStep;
    // The correction is added to the stored elevation, and the sum is then held in the range of
    // the pair.
    s32 n = s16of(elev) + a;
    if (n < kMa27ElevLo) n = kMa27ElevLo;
    if (n > kMa27ElevHi) n = kMa27ElevHi;
    elev = s16of(n);
}

void ma27_beam_angleY(PlWork* u, s32 i) {
    const s32 node = kMa27TurretNode + (i & 3);
    f32 l[4];
    // Measured in the turret's own frame, the angle is the remaining error and not an absolute
    // yaw. An arc tangent of 0x500 gives y = -0x500, limited to -0x300, and the joint gains 0x300.
    in_node(u, node, u->lock_point, l);
    s32 y = -s16of(gArcTan2(l[0], l[2]));
    if (y > kYawStep) y = kYawStep;
    if (y < -kYawStep) y = -kYawStep;
    u->node_ang[node][1] -= y;
}

void ma27_beam_angleZ(PlWork* u, s32 i) {
    s32& pitch = ma27_scratch(u)->beam_pitch[i & 3];
    f32 muzzle[4], target[4];
    // Muzzle and target are both taken into the body's frame, so this pitch is absolute and can be
    // compared with the stored one. From 0, a target pitch of 0x480 is reached in five updates:
    // four steps of 0x100 and a last one of 0x80.
    in_node(u, kMa27BodyNode, u->parts_mtx[kMa27MuzzleNode + (i & 3)][3], muzzle);
    in_node(u, kMa27BodyNode, u->lock_point, target);
    const f32 dx = target[0] - muzzle[0], dz = target[2] - muzzle[2];
    const s32 p = s16of(gArcTan2(target[1] - muzzle[1], std::sqrt(dx * dx + dz * dz)));
    s32 n = p;
    if (p - pitch > kPitchStep) n = pitch + kPitchStep;
    else if (p - pitch < -kPitchStep) n = pitch - kPitchStep;
    // Held within the turret's range on every step, so a target beyond it
    // leaves the turret at the limit rather than past it.
    if (n < kMa27PitchLo) n = kMa27PitchLo;
    if (n > kMa27PitchHi) n = kMa27PitchHi;
    pitch = n;
}

// ---- hooks -----------------------------------------------------------------------------------

void Ma27_SetUp(PlWork* u) { PlHitSet(&u->obj, 0, kBodyList); }
void Ma27_Init(PlWork*) {}
void Ma27_EffMoveBefore(PlWork*) {}
void Ma27_DamageInit(PlWork*) {}

void Ma27_EffMoveAfter(PlWork* u) {
    // The drift is held off while either of the low two action flags is set, so it does not pull
    // against an aim in progress.
    if (u->act_flags & 3) return;
    Ma27Scratch* s = ma27_scratch(u);
    for (s32& e : s->cannon_elev) e = s32(f32(e) * 0.9f);
    for (s32& p : s->beam_pitch) p = s32(f32(p) * 0.9f);
    for (s32 k = 0; k < 4; k++) {
        // Turret k rests at -c, so it is the distance y + c that shrinks. For k = 1, c is 0x6000:
        // a yaw of -0x5000 is 0x1000 away, which becomes 0xe66, and the new yaw is -0x519a.
        const s32 c = 0x2000 + 0x4000 * k;
        s32& y = u->node_ang[kMa27TurretNode + k][1];
        y = s32(f32(y + c) * 0.9f) - c;
    }
}

// ---- attacks ---------------------------------------------------------------------------------

void ma27_atck_norm(PlWork* u) {
    if (phase(u) < 2) atck_norm_jmp[phase(u)](u);
}

void ma27_atck_mshl(PlWork* u) {
    if (phase(u) < 2) atck_mshl_jmp[phase(u)](u);
}

void ma27_atck_sshl(PlWork* u) {
    ObjWork& o = u->obj;
    Ma27Scratch* s = ma27_scratch(u);
    // The word is set only after a successful launch, so a failed one can be tried again. While a
    // net is out, Shl13Set is not called at all. The attack ends in this same update either way.
    if (s->remote_out == 0 && Shl13Set(u)) {
        s->remote_out = 1;
        CpSnd_ma_vo(&o, 2);
        KX_TRACE("ma27 net slot %d launched", u->cfg.slot);
    } else {
        KX_TRACE("ma27 net slot %d held (word %d)", u->cfg.slot, s->remote_out);
    }
    pi_voice_set(&o, 1);
    MaSetNormalU(u, kBlend);
}
