// Space mech type 0x12: no hand weapon. The melee request fires the mouth
// beam (upper slot 0 over whatever the legs play, lower slot 0 turning the
// whole body first), the main weapon a volley of five beams from the arm on
// the target's side (slot 1), the sub weapon launches that arm as a remote
// weapon (upper slot 2). The arms are the pods of the type's set-up hook;
// they talk to this file through the type area (`arm_mask`, `arm_cmd`).
#include <algorithm>
#include <cmath>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl12.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_aim.h"
#include "unit/pl_ik.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "unit/sp_aim.h"
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "unit/sp_shot_turn.h"
#include "unit/space/sp12.h"
#include "unit/space/sp_type.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

using namespace sptype;

// ---- aim records ------------------------------------------------------------------------------
// Halfwords by byte offset / 2: the shot record's second half serves a
// forward boost, the chest record's second half an upper motion whose aim
// byte has bit 6.

const s16 sp_shot_ang_pl12[2][16] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2000, -0x2000, 0x3800, -0x3800, 0x4800, -0x4800},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2000, -0x2000, 0x3200, -0x3800, 0x4800, -0x4800},
};
const s16 sp_chest_ang_pl12[2][8] = {
    {0x2000, -0x2000, 0x2080, 0x2000, -0x2000, -0x2080, 0x1400, -0x1400},
    {0x2000, -0x2000, 0x2080, 0x2000, -0x2000, -0x2080, 0x1400, -0x1400},
};
// {yaw limit up, yaw limit down, pitch limit down, pitch limit up at yaw 0}:
// row 0 the mouth shots, row 1 the boosting one.
const s32 sp12_head_angle[2][4] = {{0x4000, -0x4000, -0x2000, 0x1800}, {0x2000, -0x2000, -0x2000, 0x4200}};

namespace {

constexpr s32 kMouthMuzzle = 93, kMouthRow = 30, kMouthVoice = 1, kMouthSound = 12;
constexpr s32 kVolley = 5, kBeamMuzzle = 81, kBeamRow = 18;
constexpr u8 kLaunch = 0x10;
constexpr f32 kLaunchFrame = 10.0f;

Pl12Area* area(PlWork* u) { return type_area_of<Pl12Area>(u); }
bool upper_end(const PlWork* u) { return u->mot_u.status != 0; }
void shot_u(PlWork* u, s32 m, s32 blend) { PlMotSetUpper(u, MOT_SHOT, m, blend, 0.0f); }
s32 angle16(f32 y, f32 x) { return s16(gArcTan2(y, x)); }
// span x min(1, |value / limit|), truncated; 0 without a limit.
s32 share(s32 value, s32 limit, s32 span) {
    if (limit == 0) return 0;
    return s32(f32(span) * std::min(std::fabs(f32(value) / f32(limit)), 1.0f));
}
// (T - t) / T, applied while t runs.
s32 ramp(s32 a, f32 t, f32 span) { return t > 0.0f ? s32(f32(a) * ((span - t) / span)) : a; }

// The mouth beam from the sub weapon's rounds; without them the click and
// half the recovery.
void mouth_shot(PlWork* u, f32& timer) {
    ObjWork* o = &u->obj;
    timer = 40.0f;
    if (!PlWeaponCheck(u, 1)) {
        CpSnd_tamagire(o);
        timer = 20.0f;
        KX_TRACE("sp12 mouth empty");
        return;
    }
    MuzzleFlashSet(o, kMouthMuzzle);
    Shl01Set(o, kMouthRow);
    pi_voice_set(o, kMouthVoice);
    CpSnd_zako_se(o, kMouthSound);
    KX_TRACE("sp12 mouth muzzle %d row %d voice %d sound %d chest %d/%d head %d/%d", kMouthMuzzle, kMouthRow,
             kMouthVoice, kMouthSound, u->chest_pitch, u->chest_yaw, u->head_x, u->head_y);
}
// The aim of one update of the mouth shot, `t` of 10 frames still to go.
void mouth_aim(PlWork* u, f32 t, s32 row) {
    PlShotMotCk(u, -1);
    sp12_chest_dir(u, t, 10.0f);
    PlMakeMatNow(u);
    sp12_head_dir(u, row, t, 10.0f);
    PlMakeMatNow(u);
}
// The upper channel restarts on the lower channel's motion when it changed
// (at its frame and blend), else advances.
void follow_lower(PlWork* u, Pl12Area* a, bool restart) {
    if (restart || u->mot_l.group != a->follow_group || u->mot_l.motion != a->follow_motion) {
        a->follow_group = u8(u->mot_l.group);
        a->follow_motion = u8(u->mot_l.motion);
        PlMotSetUpper(u, a->follow_group, a->follow_motion, u->mot_l.blend, u->mot_l.key_time);
        return;
    }
    PlMotMoveUpper(u);
}

// ---- the mouth beam ---------------------------------------------------------------------------

// Upper body over the legs' motion: init, main (the aim over 10 frames),
// term (40 frames, 20 when empty).
void norm_mouth_init(PlWork* u, Pl12Area* a) {
    stepU(u) = 1;
    u->act_clock = 10.0f;
    u->face_mode = -1;
    PlShotMotCk(u, -1);
    follow_lower(u, a, true);
}
void norm_mouth_main(PlWork* u, Pl12Area* a) {
    follow_lower(u, a, false);
    mouth_aim(u, u->act_clock, 0);
    u->act_clock -= rate_u(u);
    if (u->act_clock > 0.0f) return;
    stepU(u) = 2;
    mouth_shot(u, u->act_clock);
}
void norm_mouth_term(PlWork* u, Pl12Area* a) {
    follow_lower(u, a, false);
    u->act_clock -= rate_u(u);
    if (u->act_clock > 0.0f) return;
    u->face_mode = 0;
    PlSetUsyncL(u, 10);
}
using AreaStep = void (*)(PlWork*, Pl12Area*);
template <std::size_t N>
void run_area(PlWork* u, const AreaStep (&tbl)[N], u8 i, const char* what) {
    if (i < N) tbl[i](u, area(u));
    else run_missing(u, what, i);
}
const AreaStep norm_mouth_jmp[] = {norm_mouth_init, norm_mouth_main, norm_mouth_term};
void norm_mouth(PlWork* u) { run_area(u, norm_mouth_jmp, stepU(u), "norm_mouth"); }

// The boosting form: its own raise (motion 7 of the hand group), the head
// limits of row 1; no attack entry selects it.
void bost_mouth_init(PlWork* u) {
    stepU(u) = 1;
    u->act_clock = 10.0f;
    u->face_mode = -1;
    PlShotMotCk(u, -1);
    PlMotSetUpper(u, u->weapon_in_hand, 7, 10, 0.0f);
}
void bost_mouth_main(PlWork* u) {
    PlMotMoveUpper(u);
    mouth_aim(u, u->act_clock, 1);
    u->act_clock -= rate_u(u);
    if (u->act_clock > 0.0f) return;
    stepU(u) = 2;
    mouth_shot(u, u->act_clock);
}
void bost_mouth_term(PlWork* u) {
    PlMotMoveUpper(u);
    u->act_clock -= rate_u(u);
    if (u->act_clock > 0.0f) return;
    u->face_mode = 0;
    PlSetUsyncL(u, 10);
}
const Step bost_mouth_jmp[] = {bost_mouth_init, bost_mouth_main, bost_mouth_term};
void bost_mouth(PlWork* u) { run(u, bost_mouth_jmp, stepU(u), "bost_mouth"); }

// Whole body: the unit drifts on at its speed, turns for at most 5 frames,
// aims over 10 and fires, and stands 40 (20 when empty) before handing back.
void turn_mouth_init(PlWork* u) {
    stepL(u) = 1;
    u->obj.accel = 0.0f;
    u->act_timer = 5.0f;
    sp12_mot_set(u, 5.0f);
}
void turn_mouth_turn(PlWork* u) {
    PlMotMoveAll(u);
    u->act_timer -= rate_u(u);
    const s32 turned = SpPlMoveVector(u, 1, 1);
    if (!turned && u->act_timer > 0.0f) return;
    stepL(u) = 2;
    u->act_timer = 10.0f;
    u->face_mode = -1;
    PlShotMotCk(u, -1);
}
void turn_mouth_main(PlWork* u) {
    PlMotMoveAll(u);
    SpPlMoveVector(u, 1, 1);
    u->act_timer -= rate_u(u);
    mouth_aim(u, u->act_timer, 0);
    if (u->act_timer > 0.0f) return;
    stepL(u) = 3;
    mouth_shot(u, u->act_timer);
}
void turn_mouth_term(PlWork* u) {
    u->act_timer -= rate_u(u);
    if (u->act_timer >= 0.0f) return;
    u->face_mode = 0;
    end_whole(u, 10);
}
const Step turn_mouth_jmp[] = {turn_mouth_init, turn_mouth_turn, turn_mouth_main, turn_mouth_term};
void turn_mouth(PlWork* u) {
    coast(u);
    run(u, turn_mouth_jmp, stepL(u), "turn_mouth");
}

const Step sp12U_atck_norm_jmp[] = {norm_mouth, norm_mouth, norm_mouth};
const Step sp12L_atck_norm_jmp[] = {norm_mouth, bost_mouth, turn_mouth};
void sp12U_atck_norm(PlWork* u) { run(u, sp12U_atck_norm_jmp, u->act_u.action, "sp12U_atck_norm"); }
void sp12L_atck_norm(PlWork* u) { run(u, sp12L_atck_norm_jmp, u->act_l.action, "sp12L_atck_norm"); }

// ---- the arm beams ----------------------------------------------------------------------------

// The arm of a volley or launch, kept in `shot_hand`; -1 with the chosen arm away.
s32 take_arm(PlWork* u, Pl12Area* a) {
    u->gun_aim = 0;
    const s32 h = sp12_shot_hand(u, a);
    KX_TRACE("sp12 arm %d mask %d", h, a->hand_mask);
    if (h >= 0) a->shot_hand = u8(h);
    return h;
}
// Five beams of arm h from the main weapon's rounds; false (nothing fired)
// with fewer than five.
bool volley(PlWork* u, s32 h) {
    ObjWork* o = &u->obj;
    if (u->weapon[0].rounds < kVolley) {
        KX_TRACE("sp12 volley arm %d empty rounds %d", h, u->weapon[0].rounds);
        return false;
    }
    s32 fired = 0;
    for (s32 i = 0; i < kVolley; i++) {
        if (!PlWeaponCheck(u, 0)) continue;
        MuzzleFlashSet(o, kBeamMuzzle + i + 5 * h);
        Shl01Set(o, kBeamRow + i + 5 * h);
        fired++;
    }
    cpEntryPlight3(1 + h, u->cfg.slot);
    KX_TRACE("sp12 volley arm %d muzzles %d-%d rows %d-%d fired %d light %d", h, kBeamMuzzle + 5 * h,
             kBeamMuzzle + 4 + 5 * h, kBeamRow + 5 * h, kBeamRow + 4 + 5 * h, fired, 1 + h);
    return true;
}

// Standing or moving: raise, aim (with the shot turn), volley, recoil.
void norm_beam_init(PlWork* u, Pl12Area* a) {
    stepU(u) = 1;
    const s32 h = take_arm(u, a);
    if (h < 0) {
        PlSetUsyncL(u, 0);
        return;
    }
    shot_u(u, h, 12);
}
void norm_beam_wait(PlWork* u, Pl12Area* a) {
    if (!ended(PlMotMoveUpper(u))) return;
    stepU(u) = 2;
    SpShotMotCk(u, -1);
    shot_u(u, 2 + a->shot_hand, 12);
}
void norm_beam_main(PlWork* u, Pl12Area* a) {
    const s32 h = a->shot_hand;
    if (!ended(PlMotMoveUpper(u))) {
        SpShotTurnSet(u, 2);
        SpMakeUpCHG(u, h, 1);
        return;
    }
    stepU(u) = 3;
    if (!volley(u, h)) {
        u->lower_again = u->shot_rerun;
        CpSnd_tamagire(&u->obj);
        PlSetUsyncL(u, 24);
        return;
    }
    shot_u(u, 4 + h, 0);
    SpShotTurnSet(u, 4);
    SpMakeUpCHG(u, h, 0);
}
void norm_beam_term(PlWork* u, Pl12Area* a) {
    if (ended(PlMotMoveUpper(u))) {
        u->lower_again = u->shot_rerun;
        PlSetUsyncL(u, 24);
        return;
    }
    SpSyncShotMotion(u, 4, a->shot_hand);
}
const AreaStep norm_beam_jmp[] = {norm_beam_init, norm_beam_wait, norm_beam_main, norm_beam_term};
void norm_beam(PlWork* u) { run_area(u, norm_beam_jmp, stepU(u), "norm_beam"); }

// During a forward boost: no arm falls the unit out of the boost; no shot turn.
void bost_beam_init(PlWork* u, Pl12Area* a) {
    stepU(u) = 1;
    const s32 h = take_arm(u, a);
    if (h < 0) {
        PlSetFallL(u);
        PlSetFallU(u);
        return;
    }
    shot_u(u, 6 + h, 12);
}
void bost_beam_wait(PlWork* u, Pl12Area* a) {
    if (!ended(PlMotMoveUpper(u))) return;
    stepU(u) = 2;
    shot_u(u, 8 + a->shot_hand, 12);
}
void bost_beam_main(PlWork* u, Pl12Area* a) {
    const s32 h = a->shot_hand;
    if (!ended(PlMotMoveUpper(u))) {
        PlShotMotCk(u, -1);
        SpMakeUpCHG(u, h, 1);
        return;
    }
    stepU(u) = 3;
    if (!volley(u, h)) {
        CpSnd_tamagire(&u->obj);
        PlSetUsyncL(u, 24);
        return;
    }
    PlShotMotCk(u, -1);
    shot_u(u, 10 + h, 0);
    SpMakeUpCHG(u, h, 0);
}
void bost_beam_term(PlWork* u, Pl12Area*) {
    if (ended(PlMotMoveUpper(u))) PlSetUsyncL(u, 24);
}
const AreaStep bost_beam_jmp[] = {bost_beam_init, bost_beam_wait, bost_beam_main, bost_beam_term};
void bost_beam(PlWork* u) { run_area(u, bost_beam_jmp, stepU(u), "bost_beam"); }

// Whole body: raise while turning (at most 10 frames), aim, volley, recoil.
void turn_beam_init(PlWork* u, Pl12Area* a) {
    stepL(u) = 1;
    u->obj.accel = 0.0f;
    u->act_timer = 10.0f;
    const s32 h = take_arm(u, a);
    if (h < 0) {
        end_whole(u, 0);
        return;
    }
    u->shot_pose = 0;
    shot_u(u, h, 12);
    PlMotSetLower(u, u->weapon_in_hand, 13, 10, 0.0f);
}
void turn_beam_wait(PlWork* u, Pl12Area* a) {
    PlMotMoveAll(u);
    u->act_timer -= rate_u(u);
    const s32 turned = SpPlMoveVector(u, 1, 1);
    if (!(turned || u->act_timer < 0.0f) || !upper_end(u)) return;
    stepL(u) = 2;
    shot_u(u, 2 + a->shot_hand, 12);
    PlMotSetLower(u, u->weapon_in_hand, 0, 18, 0.0f);
}
void turn_beam_main(PlWork* u, Pl12Area* a) {
    const s32 h = a->shot_hand;
    SpPlMoveVector(u, 1, 1);
    PlMotMoveAll(u);
    if (!upper_end(u)) {
        SpMakeUpCHG(u, h, 1);
        return;
    }
    stepL(u) = 3;
    if (!volley(u, h)) {
        CpSnd_tamagire(&u->obj);
        end_whole(u, 24);
        return;
    }
    PlMotSetAll(u, MOT_SHOT, 4 + h, 0, 0.0f);
    SpMakeUpCHG(u, h, 0);
}
void turn_beam_term(PlWork* u, Pl12Area*) {
    PlMotMoveAll(u);
    if (upper_end(u)) end_whole(u, 24);
}
const AreaStep turn_beam_jmp[] = {turn_beam_init, turn_beam_wait, turn_beam_main, turn_beam_term};
void turn_beam(PlWork* u) {
    coast(u);
    run_area(u, turn_beam_jmp, stepL(u), "turn_beam");
}

const Step atck_mshlU_00_jmp[] = {norm_beam, bost_beam, norm_beam};
const Step atck_mshlL_00_jmp[] = {turn_beam, turn_beam, turn_beam};
void sp12U_atck_mshl(PlWork* u) { run(u, atck_mshlU_00_jmp, u->act_u.action, "atck_mshlU_00"); }
void sp12L_atck_mshl(PlWork* u) { run(u, atck_mshlL_00_jmp, u->act_l.action, "atck_mshlL_00"); }

// ---- the arm launch ---------------------------------------------------------------------------

// The flight's direction code from the held lever: left 1, else right 3,
// else up 0, otherwise 2.
u8 launch_code(const PlWork* u) {
    const u16 h = u->pad.held;
    if (h & kPadLeft) return 1;
    if (h & kPadRight) return 3;
    if (h & kPadUp) return 0;
    return 2;
}
void launch(PlWork* u, Pl12Area* a) {
    const s32 h = combo(u);
    a->hand_mask = u8(a->hand_mask & ~(1 << h));
    a->hand_launch[h] = u8(kLaunch | u->obj.timer[1]);
    KX_TRACE("sp12 launch arm %d cmd %02x mask %d", h, a->hand_launch[h], a->hand_mask);
}
void sshl_init(PlWork* u, Pl12Area* a, s32 first) {
    stepU(u) = 1;
    const s32 h = take_arm(u, a);
    combo(u) = s16(h);
    if (h < 0) {
        PlSetUsyncL(u, 0);
        return;
    }
    u->obj.timer[1] = launch_code(u);
    PlMotSetUpper(u, MOT_SHOT, first + h, 0, 0.0f);
}
// The launch command as the upper channel passes frame 10; at the motion's
// end back to the legs (the boosting form commands once more first).
void sshl_main(PlWork* u, Pl12Area* a, bool boost) {
    const f32 before = u->mot_u.key_time;
    const s32 st = PlMotMoveUpper(u);
    if (before < kLaunchFrame && u->mot_u.key_time >= kLaunchFrame) launch(u, a);
    if (!ended(st)) return;
    if (boost) {
        launch(u, a);
        stepU(u) = 2;
    }
    PlSetUsyncL(u, 24);
}
void norm_sshl_init(PlWork* u, Pl12Area* a) { sshl_init(u, a, 12); }
void bost_sshl_init(PlWork* u, Pl12Area* a) { sshl_init(u, a, 14); }
void norm_sshl_main(PlWork* u, Pl12Area* a) { sshl_main(u, a, false); }
void bost_sshl_main(PlWork* u, Pl12Area* a) { sshl_main(u, a, true); }
void sshl_term(PlWork*, Pl12Area*) {}
const AreaStep norm_sshl_jmp[] = {norm_sshl_init, norm_sshl_main, sshl_term};
const AreaStep bost_sshl_jmp[] = {bost_sshl_init, bost_sshl_main, sshl_term};
void norm_sshl(PlWork* u) { run_area(u, norm_sshl_jmp, stepU(u), "norm_sshl"); }
void bost_sshl(PlWork* u) { run_area(u, bost_sshl_jmp, stepU(u), "bost_sshl"); }
const Step atck_sshl_jmp[] = {norm_sshl, bost_sshl};
void sp12U_atck_sshl(PlWork* u) { run(u, atck_sshl_jmp, u->act_u.action, "atck_sshl"); }

}  // namespace

// ---- aiming -----------------------------------------------------------------------------------

s32 sp12_shot_hand(PlWork* u, Pl12Area* a) { return pl12::pl12_shot_hand(u, a); }

void sp12_chest_dir(PlWork* u, f32 t, f32 span) {
    PlMakeMatNow(u);
    f32 l[4];
    CalcLocalPoint(u->parts_mtx[1], u->search_pos, l);
    const s16* s = sp_shot_ang_pl12[(u->act_flags & 0x040) ? 1 : 0];
    const s16* k = sp_chest_ang_pl12[(u->aim_set_u & 0x40) ? 1 : 0];
    const s32 dir = u->shot_pose;
    const s32 e = angle16(l[1], std::sqrt(std::fabs(l[0] * l[0] + l[2] * l[2])));
    const s32 pl = e >= 0 ? s[12] : s[13];
    const s32 pk = e >= 0 ? k[6] : k[7];
    s32 pitch = (pl == 0 || dir >= 3) ? 0 : share(e, pl, pk);
    const s32 h = angle16(l[0], l[2]);
    s32 yaw = 0;
    switch (dir) {
    case 0: yaw = h >= 0 ? share(h, s[10], k[0]) : share(h, s[11], k[1]); break;
    case 1: {
        const s32 len = s[14] - s[10];
        if (len) yaw = k[3] + share(h < s[10] ? 0 : h - s[10], len, k[2] - k[3]);
        break;
    }
    case 2: {
        const s32 len = s[15] - s[11];
        if (len) yaw = k[4] + share(h > s[11] ? 0 : h - s[11], len, k[5] - k[4]);
        break;
    }
    default: break;
    }
    u->chest_yaw = ramp(yaw, t, span);
    u->chest_pitch = -ramp(pitch, t, span);
}

void sp12_head_dir(PlWork* u, s32 row, f32 t, f32 span) {
    PlMakeMatNow(u);
    // The head's frame with its own turn taken out.
    sceVu0FMATRIX m;
    gPushMatrix(u->parts_mtx[11]);
    gRotateAX(-u->head_x);
    gRotateAY(-u->head_y);
    gGetMatrix(m);
    gPopMatrix(1);
    f32 l[4];
    CalcLocalPoint(m, u->lock_point, l);
    s32 ap = 0, ay = 0;
    CalcAxisZtoVecYX(l, &ap, &ay);
    ap = -ap;
    // Where the head's front axis would point from its base angles.
    gPushUnitMatrix();
    gRotateAZ(u->neck_ang[0]);
    gRotateAY(u->neck_ang[1]);
    gRotateAX(u->neck_ang[2]);
    gRotateAY(ay);
    gRotateAX(ap);
    const f32 z[4] = {0, 0, 1, 0};
    f32 zw[4];
    gCalcVector(z, zw);
    gPopMatrix(1);
    s32 bp = 0, by = 0;
    CalcAxisZtoVecYX(zw, &bp, &by);
    bp = -bp;
    const s32* lim = sp12_head_angle[row & 1];
    if (by > lim[0]) ay -= by - lim[0], by = lim[0];
    else if (by < lim[1]) ay -= by - lim[1], by = lim[1];
    if (bp < lim[2]) {
        ap -= bp - lim[2];
    } else {
        const s32 aby = std::abs(by);
        const s32 up = aby > 0x3c00 ? 0 : s32(f32(lim[3]) * (1.0f - f32(aby) / 15360.0f));
        if (bp > up) ap -= bp - up;
    }
    ay = ramp(ay, t, span);
    ap = ramp(ap, t, span);
    const f32 f = (span - t) / span;
    u->head_x += s32(rate_u(u) * f32(ap - u->head_x) * f);
    u->head_y += s32(rate_u(u) * f32(ay - u->head_y) * f);
}

void sp12_mot_set(PlWork* u, f32 blend) { pl12::pl12_mot_set(u, blend); }

// ---- attack tables ----------------------------------------------------------------------------

namespace {
// Upper forms ahead and to the left (situation 7 the second upper form), the
// whole-body turning form (action 2) behind and to the right.
constexpr PlAtckTable shot_table(s8 mode) {
    return atck_table([mode](int r, int c) { return c <= 2 ? upper(mode, s8(r == 7 ? 1 : 0)) : whole(mode, 2); });
}
}  // namespace

const PlAtckTable Sp12_Atck_Norm_Dat = shot_table(48);
const PlAtckTable Sp12_Atck_Mshl_Dat = shot_table(49);
const PlAtckTable Sp12_Atck_Sshl_Dat = atck_table([](int r, int) { return upper(50, s8(r == 7 ? 1 : 0)); });

// ---- slot tables ------------------------------------------------------------------------------

#define FU plnmU_footwork
#define FL plnmL_footwork
const PlActFn Sp12U_jmp_tbl[16] = {sp12U_atck_norm, sp12U_atck_mshl, sp12U_atck_sshl, FU, FU, FU, FU, FU,
                                   FU,              FU,              FU,              FU, FU, FU, FU, FU};
const PlActFn Sp12L_jmp_tbl[16] = {sp12L_atck_norm, sp12L_atck_mshl, FL, FL, FL, FL, spatL_turn_norm, FL,
                                   FL,              FL,              FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

// ---- the arms' pivots -------------------------------------------------------------------------
// Point 0 arm 0 standing, 1 boosting; 7 and 8 arm 1 (x negated).

const f32 sp12_calc_pos[14][4] = {
    {4.9018f, 2.9892f, 1.67f, 0},  {4.5708f, 2.4897f, 2.8317f, 0},  {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
    {0, 0, 0, 0},                  {0, 0, 0, 0},                    {-4.9018f, 2.9892f, 1.67f, 0},
    {-4.5708f, 2.4897f, 2.8317f, 0}, {0, 0, 0, 0},                  {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
    {0, 0, 0, 0},
};

// ---- motion lists -----------------------------------------------------------------------------
// Groups 0 and 1 the common lists; group 2 one entry (the stand); group 3
// pairs of arm 0 (even, mirrored) and arm 1 (odd) at file 3 of the space
// pack: raise, aimed, recoil, their boosting forms, the launch and its
// boosting form. The entries keep the hand models (the arms are the pods).

namespace {

constexpr PlMotEntry arm(u8 i, u8 aim, bool recoil) {
    PlMotEntry e = mot_entry(3, i, kNoHit, 1, 0, 0, aim);
    e.mirror_u = e.mirror_l = s8((i & 1) == 0 ? 1 : 0);
    e.se_u = recoil ? 0 : 0xff;
    return e;
}
const PlMotEntry plmot_tbl02[] = {mot_entry(2, 0, kNoHit, kKeep, 1, 0, 0)};
const PlMotEntry plmot_tbl03[] = {
    arm(0, 0, false),     arm(1, 0, false),       // raise
    arm(2, 0x80, false),  arm(3, 0x80, false),    // aimed
    arm(4, 0x80, true),   arm(5, 0x80, true),     // volley recoil
    arm(6, 0, false),     arm(7, 0, false),       // raise, boosting
    arm(8, 0x81, false),  arm(9, 0x81, false),    // aimed, boosting
    arm(10, 0x81, true),  arm(11, 0x81, true),    // volley recoil, boosting
    arm(12, 0, false),    arm(13, 0, false),      // launch
    arm(14, 0, false),    arm(15, 0, false),      // launch, boosting
};

}  // namespace

const PlMotGroupTbl Sp12_Mot_Tbl = {{Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03), {nullptr, 0}}};
