// Space mech type 0x11: a gun platform without a hand weapon. The melee
// request fires the two arm vulcans (upper slot 0 from the upper body, lower
// slot 0 turning the whole body first), the main weapon the two shoulder
// cannons (slot 1 likewise), the sub weapon does nothing, and lower slot 3
// holds the shooting stance's vulcan and cannon, which return to the stance.
// The chest aims instead of the body turning; the cannons keep their own
// elevation (`Sp11_CannonDirCalc`).
#include <cmath>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl11.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_ik.h"
#include "unit/pl_motion.h"
#include "unit/pl_reload.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "unit/sp_aim.h"
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "unit/space/sp11.h"
#include "unit/space/sp_type.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "engine/model_env.h"

using namespace sptype;

namespace {

constexpr u32 kMeleeHeld = 0x100;   // `cmd`: the melee button held
constexpr s32 kMainMag = 0, kSubMag = 1;
constexpr s32 kCannonNode = 20;
// Group 3 of the type's motion list: 0 to 2 the aimed poses by aim variant
// (0 also the cannons' recoil), 3 the cannon pose.
constexpr s32 kRecoilPose = 0, kCannonPose = 3;

Pl11Area* area(PlWork* u) { return type_area_of<Pl11Area>(u); }
s16& count(PlWork* u) { return combo(u); }         // `combo_count`
s16& gap(PlWork* u) { return u->obj.timer[1]; }    // `shot_dir_cur`
bool upper_end(const PlWork* u) { return u->mot_u.status != 0; }
bool melee_held(const PlWork* u) { return (u->cmd & kMeleeHeld) != 0; }
void hold_flames(PlWork* u) { u->obj.boost_count = 2; }
void flames(PlWork* u) {
    hold_flames(u);
    thrust(u, 4, 0, 0);
}
// `combo_count` lowered while above 0: true while it still ran.
bool count_down(PlWork* u) {
    if (count(u) <= 0) return false;
    count(u) = s16(count(u) - 1);
    return true;
}

// The aimed pose of the target's aim variant, with `blend`.
void aim_pose(PlWork* u, s32 blend) { PlMotSetUpper(u, MOT_SHOT, SpShotMotCk(u, -4), blend, 0.0f); }
// Chest and both arms on the aim point.
void two_arm_aim(PlWork* u, s32 follow) { SpMakeUpCHG_GT(u, follow); }
s32 steer(PlWork* u) { return SpPlMoveVector(u, 1, 1); }
void stance_turn(PlWork* u) {
    SpPlTurnToPointCamYRate(u, u->lock_point, 0.1f);
    Pl11ChestDir(u, 1);
}

// ---- the vulcans ------------------------------------------------------------------------------

// Pair n = `combo_count` (4 down to 1): each arm's four muzzles in turn from
// the highest. `voice` in the upper and turning forms; `light_last` (the
// stance) lights after both arms, else after the first arm's shell. The
// number of arms that fired.
s32 vulcan_pair(PlWork* u, bool voice, bool light_last) {
    ObjWork* o = &u->obj;
    const s32 n = count(u);
    if (!PlWeaponCheck(u, kSubMag)) {
        KX_TRACE("sp11 vulcan pair %d empty", n);
        return 0;
    }
    if (voice) pi_voice_set(o, 2);
    CpSnd_pl_vo(o, 4);
    MuzzleFlashSet(o, 72 + n);
    Shl02Set(o, 30 + n);
    VibReq(u->cfg.slot, 12);
    if (!light_last) cpEntryPlight3(1, u->cfg.slot);
    s32 fired = 1;
    if (PlWeaponCheck(u, kSubMag)) {
        MuzzleFlashSet(o, 76 + n);
        Shl02Set(o, 34 + n);
        fired = 2;
    }
    if (light_last) cpEntryPlight3(1, u->cfg.slot);
    KX_TRACE("sp11 vulcan pair %d muzzles %d %d rows %d %d fired %d voice %d", n, 72 + n, 76 + n, 30 + n, 34 + n, fired,
             voice ? 1 : 0);
    return fired;
}

// The aiming wait of both forms: the aimed pose's end or 30 updates start the burst.
void vulcan_wait(PlWork* u, u8& step) {
    count(u) = s16(count(u) - 1);
    if (count(u) != 0 && !upper_end(u)) {
        two_arm_aim(u, 1);
        return;
    }
    step = u8(step + 1);
    count(u) = 4;
    gap(u) = 5;
    aim_pose(u, 5);
    two_arm_aim(u, 0);
}
// A pair every 5 updates while the melee button is held, at most four; a
// short pair clicks and ends the burst.
void vulcan_shot(PlWork* u, u8& step) {
    gap(u) = s16(gap(u) - 1);
    if (gap(u) == 0) {
        gap(u) = 5;
        if (vulcan_pair(u, true, false) < 2) {
            CpSnd_tamagire(&u->obj);
            step = u8(step + 1);
            gap(u) = 10;
        } else {
            count(u) = s16(count(u) - 1);
            if (!melee_held(u) || count(u) == 0) {
                step = u8(step + 1);
                gap(u) = 10;
            }
        }
    }
    two_arm_aim(u, 0);
}
bool vulcan_term(PlWork* u) {
    gap(u) = s16(gap(u) - 1);
    return gap(u) == 0;
}

// Upper body (the lower half keeps moving): init, wait, shot, term.
void normU_init(PlWork* u) {
    SetLockOnTarget(u);
    stepU(u) = 1;
    count(u) = 30;
    u->gun_aim = 0;
    aim_pose(u, 5);
}
void normU_wait(PlWork* u) {
    PlMotMoveUpper(u);
    vulcan_wait(u, stepU(u));
}
void normU_shot(PlWork* u) { vulcan_shot(u, stepU(u)); }
void normU_term(PlWork* u) {
    if (vulcan_term(u)) PlSetUsyncL(u, 24);
}
const Step atck_normU_00_jmp[] = {normU_init, normU_wait, normU_shot, normU_term};
void atck_normU_00(PlWork* u) { run(u, atck_normU_00_jmp, stepU(u), "atck_normU_00"); }

// Whole body: the unit brakes to rest over 20 frames while turning toward
// the aim point for up to 20 frames, then aims and fires as the upper form.
void normL_init(PlWork* u) {
    stepL(u) = 1;
    flames(u);
    u->act_timer = 20.0f;
    brake(u, 20.0f);
    PlMotSetAll(u, 0, 0, 11, 0.0f);
}
void normL_turn(PlWork* u) {
    hold_flames(u);
    u->act_timer -= rate(u);
    if (steer(u) || u->act_timer < 0.0f) {
        stepL(u) = 2;
        count(u) = 30;
        u->gun_aim = 0;
        aim_pose(u, 5);
    }
}
void normL_wait(PlWork* u) {
    hold_flames(u);
    steer(u);
    vulcan_wait(u, stepL(u));
}
void normL_shot(PlWork* u) {
    steer(u);
    vulcan_shot(u, stepL(u));
}
void normL_term(PlWork* u) {
    if (!vulcan_term(u)) return;
    SpSetFWorkU2(u, 12);
    SpSetFWorkL(u, 12);
}
const Step atck_normL_01_jmp[] = {normL_init, normL_turn, normL_wait, normL_shot, normL_term};
void atck_normL_01(PlWork* u) {
    run(u, atck_normL_01_jmp, stepL(u), "atck_normL_01");
    PlMotMoveAll(u);
    coast(u);
}

const Step atck_norm_jmp_U[] = {atck_normU_00, atck_normU_00};
const Step atck_norm_jmp_L[] = {atck_normL_01, atck_normL_01};
void sp11U_atck_norm(PlWork* u) { run(u, atck_norm_jmp_U, u->act_u.action, "atck_norm_U"); }
void sp11L_atck_norm(PlWork* u) { run(u, atck_norm_jmp_L, u->act_l.action, "atck_norm_L"); }

// ---- the cannons ------------------------------------------------------------------------------

void cannon(PlWork* u, s32 side) {
    MuzzleFlashSet(&u->obj, 71 + side);
    Shl03Set(&u->obj, 3 + side);
    CannonSmokeSet(u, side);
}
// The recoil's direction: back along the cannon's axis.
void recoil_dir(PlWork* u) {
    Pl11Area* a = area(u);
    f32(*m)[4] = pl_mdl_part_world(u->cfg.slot, kCannonNode);
    for (int i = 0; i < 3; i++) a->bound_dir[i] = m ? -m[2][i] : -u->base_mat[2][i];
    a->bound_dir[3] = 0.0f;
}
// Both cannons from the main weapon; the recoil starts when the first fired.
void cannon_pair(PlWork* u) {
    ObjWork* o = &u->obj;
    Pl11Area* a = area(u);
    const bool first = PlWeaponCheck(u, kMainMag) != 0;
    bool second = false;
    if (first) {
        pi_voice_set(o, 0);
        CpSnd_pl_vo(o, 3);
        VibReq(u->cfg.slot, 13);
        cannon(u, 0);
        second = PlWeaponCheck(u, kMainMag) != 0;
        if (second) cannon(u, 1);
        cpEntryPlight3(second ? 0 : 2, u->cfg.slot);
        a->bound_speed = 1.2f;
        a->bound_accel = -0.04f;
    } else {
        CpSnd_tamagire(o);
    }
    recoil_dir(u);
    KX_TRACE("sp11 cannon pair %d%d light %d elev %d", first, second, first ? (second ? 0 : 2) : -1, u->cannon_elev);
}
// One update of the recoil push.
void bound_calc(PlWork* u) {
    Pl11Area* a = area(u);
    if (u->obj.boost_count == 0) flames(u);
    f32 d[3] = {a->bound_dir[0], a->bound_dir[1], a->bound_dir[2]};
    const f32 len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (len > 0.0f)
        for (int i = 0; i < 3; i++) u->obj.pos[i] += d[i] / len * a->bound_speed;
    a->bound_speed += a->bound_accel;
    if (a->bound_speed < 0.0f) a->bound_speed = a->bound_accel = 0.0f;
}
// The wait's test: true when the shot may follow (the barrel still turning,
// or the wait over) and the pose's motion has ended.
bool cannon_ready(PlWork* u) {
    const bool counting = count_down(u) && count(u) != 0;
    const bool go = !counting || Sp11_CannonDirCalc(u) == 0;
    return go && upper_end(u);
}
void start_cannons(PlWork* u) {
    Pl11Area* a = area(u);
    a->bound_speed = a->bound_accel = 0.0f;
}

// Upper body: init, wait, shot (17 updates after the wait), term with the recoil.
void gcannon_init(PlWork* u) {
    stepU(u) = 1;
    count(u) = 16;
    start_cannons(u);
    PlMotSetUpper(u, MOT_SHOT, kCannonPose, 10, 0.0f);
}
void gcannon_wait(PlWork* u) {
    PlMotMoveUpper(u);
    Pl11ChestDir(u, 1);
    if (!cannon_ready(u)) return;
    stepU(u) = 2;
    count(u) = 16;
}
void gcannon_shot(PlWork* u) {
    PlMotMoveUpper(u);
    Pl11ChestDir(u, 1);
    Sp11_CannonDirCalc(u);
    if (count_down(u)) return;
    stepU(u) = 3;
    count(u) = 30;
    cannon_pair(u);
    PlMotSetUpper(u, MOT_SHOT, kRecoilPose, 30, 0.0f);
}
void gcannon_term(PlWork* u) {
    if (!(u->act_flags & 0x040)) bound_calc(u);
    PlMotMoveUpper(u);
    if (count_down(u)) return;
    u->jump_block = 0;
    PlSetUsyncL(u, 12);
}
const Step gcannon_jmp[] = {gcannon_init, gcannon_wait, gcannon_shot, gcannon_term};
void mshl_gcannon(PlWork* u) {
    u->jump_block = 2;
    run(u, gcannon_jmp, stepU(u), "gcannon");
}

// Whole body: init, turn, wait, shot (5 updates after the wait), term.
void tcannon_init(PlWork* u) {
    stepL(u) = 1;
    flames(u);
    u->act_timer = 20.0f;
    brake(u, 20.0f);
    start_cannons(u);
    PlMotSetAll(u, 0, 0, 11, 0.0f);
}
void tcannon_turn(PlWork* u) {
    hold_flames(u);
    u->act_timer -= rate(u);
    if (steer(u) || u->act_timer < 0.0f) {
        stepL(u) = 2;
        count(u) = 16;
        PlMotSetAll(u, MOT_SHOT, kCannonPose, 10, 0.0f);
    }
}
void tcannon_wait(PlWork* u) {
    hold_flames(u);
    steer(u);
    if (!cannon_ready(u)) return;
    stepL(u) = 3;
    count(u) = 4;
}
void tcannon_shot(PlWork* u) {
    steer(u);
    Sp11_CannonDirCalc(u);
    if (count_down(u)) return;
    stepL(u) = 4;
    count(u) = 30;
    cannon_pair(u);
    PlMotSetAll(u, MOT_SHOT, kRecoilPose, 30, 0.0f);
}
// The term advances both channels itself too: with the family's own advance
// they run two frames an update here. The ground end calls, as the type's
// files have them.
void tcannon_term(PlWork* u) {
    bound_calc(u);
    PlMotMoveAll(u);
    if (count_down(u)) return;
    u->jump_block = 0;
    PlSetFWorkL(u, 12);
    PlSetFWorkU2(u, 12);
}
const Step tcannon_jmp[] = {tcannon_init, tcannon_turn, tcannon_wait, tcannon_shot, tcannon_term};
void mshl_tcannon(PlWork* u) {
    run(u, tcannon_jmp, stepL(u), "tcannon");
    PlMotMoveAll(u);
    coast(u);
}

const Step atck_main_jmp_U[] = {mshl_gcannon, mshl_gcannon};
const Step atck_main_jmp_L[] = {mshl_gcannon, mshl_tcannon};
void sp11U_atck_main(PlWork* u) { run(u, atck_main_jmp_U, u->act_u.action, "atck_main_U"); }
void sp11L_atck_main(PlWork* u) { run(u, atck_main_jmp_L, u->act_l.action, "atck_main_L"); }

// ---- the sub weapon: none ---------------------------------------------------------------------

void sp11U_atck_subw(PlWork*) {}
void sp11L_atck_subw(PlWork* u) {
    PlSetFWorkU(u);
    PlSetFWorkL(u, 7);
}

// ---- the stance's shots -----------------------------------------------------------------------

void back_to_stance(PlWork* u) {
    u->act_flags &= u16(~0x3);
    PlActSetU(u, 17);
    PlActSetL(u, 17);
    Pl11ChestDir(u, 1);
}

// The vulcan: pairs 5 updates apart while the melee button is held (an
// empty first arm only clicks), back to the stance 30 updates after.
void gvulcan_init(PlWork* u) {
    stepL(u) = 1;
    u->gun_aim = 0;
    count(u) = 4;
    gap(u) = 5;
    u->obj.speed = u->obj.accel = 0.0f;
    stance_turn(u);
}
void gvulcan_shot(PlWork* u) {
    stance_turn(u);
    gap(u) = s16(gap(u) - 1);
    if (gap(u) != 0) return;
    gap(u) = 5;
    if (!vulcan_pair(u, false, true)) CpSnd_tamagire(&u->obj);
    if (melee_held(u)) {
        count(u) = s16(count(u) - 1);
        if (count(u) != 0) return;
    }
    stepL(u) = 2;
    gap(u) = 30;
}
void gvulcan_term(PlWork* u) {
    stance_turn(u);
    gap(u) = s16(gap(u) - 1);
    if (gap(u) == 0) back_to_stance(u);
}
const Step nicelyL_gvulcan_jmp[] = {gvulcan_init, gvulcan_shot, gvulcan_term};
void nicelyL_gvulcan(PlWork* u) {
    run(u, nicelyL_gvulcan_jmp, stepL(u), "nicelyL_gvulcan");
    hold_flames(u);
}

// The cannon: one barrel a shot, in turn (`cannon_next` persists), no recoil.
void stance_cannon(PlWork* u) {
    Pl11Area* a = area(u);
    ObjWork* o = &u->obj;
    if (!PlWeaponCheck(u, kMainMag)) {
        KX_TRACE("sp11 stance cannon empty");
        CpSnd_tamagire(o);
        return;
    }
    const s32 side = a->stance_barrel ? 1 : 0;
    CpSnd_pl_vo(o, 3);
    cannon(u, side);
    VibReq(u->cfg.slot, 13);
    a->stance_barrel = s8(1 - side);
    cpEntryPlight3(2 + side, u->cfg.slot);
    KX_TRACE("sp11 stance cannon %d muzzle %d row %d light %d", side, 71 + side, 3 + side, 2 + side);
}
void gcannonS_init(PlWork* u) {
    stepL(u) = 1;
    count(u) = 10;
    stance_turn(u);
    Sp11_CannonDirCalc(u);
}
void gcannonS_wait(PlWork* u) {
    stance_turn(u);
    Sp11_CannonDirCalc(u);
    count(u) = s16(count(u) - 1);
    if (count(u) != 0) return;
    stepL(u) = 2;
    count(u) = 16;
}
void gcannonS_shot(PlWork* u) {
    stance_turn(u);
    Sp11_CannonDirCalc(u);
    if (count_down(u)) return;
    stepL(u) = 3;
    count(u) = 20;
    stance_cannon(u);
}
void gcannonS_term(PlWork* u) {
    stance_turn(u);
    if (!count_down(u)) back_to_stance(u);
}
const Step nicelyL_gcannon_jmp[] = {gcannonS_init, gcannonS_wait, gcannonS_shot, gcannonS_term};
void nicelyL_gcannon(PlWork* u) {
    run(u, nicelyL_gcannon_jmp, stepL(u), "nicelyL_gcannon");
    hold_flames(u);
}

void nicelyU_gvulcan(PlWork*) {}
void nicelyU_gcannon(PlWork*) {}
const Step sp11U_nicely_jmp[] = {nicelyU_gvulcan, nicelyU_gcannon};
const Step sp11L_nicely_jmp[] = {nicelyL_gvulcan, nicelyL_gcannon};
void sp11U_nicely(PlWork* u) { run(u, sp11U_nicely_jmp, u->act_u.action, "sp11U_nicely"); }
void sp11L_nicely(PlWork* u) { run(u, sp11L_nicely_jmp, u->act_l.action, "sp11L_nicely"); }

}  // namespace

// ---- the cannons' elevation -------------------------------------------------------------------
// At most 0x400 an update toward the target's elevation in the cannon node's
// frame, within -0x1000 to 0x4000: 1 when on the target or at a limit, 0
// while still turning (and 1 without a target).
s32 Sp11_CannonDirCalc(PlWork* u) {
    if (!u->lock_target) return 1;
    PlMakeMatNow(u);
    f32(*m)[4] = pl_mdl_part_world(u->cfg.slot, kCannonNode);
    if (!m) {
        KX_TRACE("sp11 cannon_dir_calc: no cannon node slot %d", u->cfg.slot);
        return 1;
    }
    sceVu0FMATRIX f;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) f[r][c] = m[r][c];
    f32 to[4] = {u->lock_point[0] - m[3][0], u->lock_point[1] - m[3][1], u->lock_point[2] - m[3][2], 0.0f};
    f32 l[4];
    CalcLocalVector(f, to, l);
    const s32 e = s16(gArcTan2(l[1], std::sqrt(l[0] * l[0] + l[2] * l[2])));
    s32 result = 1;
    if (e > 0x400) u->cannon_elev += 0x400, result = 0;
    else if (e < -0x400) u->cannon_elev -= 0x400, result = 0;
    else u->cannon_elev += e;
    if (u->cannon_elev >= 0x4000) u->cannon_elev = 0x4000, result = 1;
    if (u->cannon_elev <= -0x1000) u->cannon_elev = -0x1000, result = 1;
    return result;
}

// ---- attack tables ----------------------------------------------------------------------------

namespace {
constexpr PlAtckEntry kStance(s8 action) { return {-1, 0x3, -2, 0, 51, action}; }
// The melee request: the vulcans from the upper body ahead and to the left,
// turning the whole body behind and to the right; the stance's vulcan in situation 4.
constexpr PlAtckTable norm_table() {
    PlAtckTable t = atck_table([](int, int c) { return c <= 2 ? upper(48, 0) : whole(48, 1); });
    return atck_row(t, 4, kStance(0));
}
// The cannons: from the upper body only straight ahead, and never in
// situations 3, 7, 11 to 13; the stance's cannon in situation 4.
constexpr PlAtckTable mshl_table() {
    PlAtckTable t = atck_table([](int r, int c) {
        const bool turn_only = r == 3 || r == 7 || r >= 11;
        return c == 0 && !turn_only ? upper(49, 0) : whole(49, 1);
    });
    return atck_row(t, 4, kStance(1));
}
}  // namespace

const PlAtckTable Sp11_Atck_Norm_Dat = norm_table();
const PlAtckTable Sp11_Atck_Mshl_Dat = mshl_table();
const PlAtckTable Sp11_Atck_Sshl_Dat = atck_fill(kAtckNone);

// ---- slot tables ------------------------------------------------------------------------------

#define FU plnmU_footwork
#define FL plnmL_footwork
const PlActFn Sp11U_jmp_tbl[16] = {sp11U_atck_norm, sp11U_atck_main, sp11U_atck_subw, sp11U_nicely, FU, FU, FU, FU,
                                   FU,              FU,              FU,              FU,           FU, FU, FU, FU};
const PlActFn Sp11L_jmp_tbl[16] = {sp11L_atck_norm, sp11L_atck_main, sp11L_atck_subw, sp11L_nicely, FL, FL, FL, FL,
                                   FL,              FL,              FL,              FL,           FL, FL, FL, FL};
#undef FU
#undef FL

// ---- the arms' pivots -------------------------------------------------------------------------
// Rows 0 to 2 the first arm by aim variant, 7 to 9 the second.

const f32 sp11_calc_pos[14][4] = {
    {4.4165f, 0.4906f, 1.5812f, 0},  {5.5956f, 0.4906f, 0.6976f, 0},  {2.6066f, 0.4906f, 2.4888f, 0},
    {0, 0, 0, 0},                    {0, 0, 0, 0},                    {0, 0, 0, 0},
    {0, 0, 0, 0},                    {-4.4165f, 0.4906f, 1.5812f, 0}, {-2.6066f, 0.4906f, 2.4888f, 0},
    {-5.5956f, 0.4906f, 0.6976f, 0}, {0, 0, 0, 0},                    {0, 0, 0, 0},
    {0, 0, 0, 0},                    {0, 0, 0, 0},
};

// ---- motion lists -----------------------------------------------------------------------------
// Groups 0 and 1 the common lists; group 2 unused (32 entries playing the
// stand); group 3 the aimed poses by aim variant (0 also the cannons'
// recoil) and the cannon pose, at file 3 of the space pack.

namespace {

constexpr PlMotEntry m3(u8 i, u8 aim) { return mot_entry(3, i, kNoHit, 1, 0, 0, aim); }
constexpr PlMotEntry m2(u8 i) { return mot_entry(2, i, kNoHit, kKeep, 0, 0, 0); }

const PlMotEntry plmot_tbl02[] = {m2(0),  m2(1),  m2(2),  m2(3),  m2(4),  m2(5),  m2(6),  m2(7),
                                  m2(8),  m2(9),  m2(10), m2(11), m2(12), m2(13), m2(14), m2(15),
                                  m2(16), m2(17), m2(18), m2(19), m2(20), m2(21), m2(22), m2(23),
                                  m2(24), m2(25), m2(26), m2(27), m2(28), m2(29), m2(30), m2(31)};
const PlMotEntry plmot_tbl03[] = {
    m3(0, 0x80), m3(1, 0x81), m3(2, 0x82),   // aimed poses (0 also the recoil)
    m3(3, 0),                                // the cannon pose
};

}  // namespace

const PlMotGroupTbl Sp11_Mot_Tbl = {{Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03), {nullptr, 0}}};
