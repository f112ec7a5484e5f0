// Space mech type 0x02: the slot tables, the attack tables, the melee
// families of lower slot 0 (with the change-over from the gun and the dive),
// the spray gun of slot 1 and the shoulder vulcan of upper slot 2. The
// vulcan's copy of the lower motion lives in the type's own bytes
// (`Pl02Private`).
#include <cmath>

#include "engine/gmath.h"
#include "engine/geometry.h"
#include "engine/light.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl02.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "unit/sp_shot_turn.h"
#include "unit/sp_aim.h"
#include "unit/space/sp_type.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

using namespace sptype;

namespace {

void click(PlWork* u) {
    KX_TRACE("sp02 click slot %d", u->cfg.slot);
    CpSnd_tamagire(&u->obj);
}
// Status 2 is taken as the upper half's motion having ended. The whole-body steps here test the
// upper half alone, even where PlMotMoveAll has just advanced both halves.
bool upper_end(const PlWork* u) { return u->mot_u.status == 2; }

// kTurnTime is counted down by rate(u), so it is a time in motion frames and not a fixed number of
// updates.
constexpr f32 kReach = 18.0f, kTurnTime = 10.0f;

// The change-over to the saber (upper frame 5 of motion 0).
void saber_out(PlWork* u) {
    u->weapon_set = 1;
    // The spray's init steps read weapon_in_hand to choose between a full draw and a plain raise,
    // so clearing it here makes the next shot begin with the draw.
    u->weapon_in_hand = 0;
    u->shield_pos = 1;
    u->glow_state = 1;
    u->part_bits &= ~kPl02RifleBit;
}
// The gun out (upper frame 5 of a draw).
void gun_out(PlWork* u) {
    u->weapon_set = 0;
    u->weapon_in_hand = 1;
    u->part_bits |= kPl02RifleBit;
    u->glow_state = 0;
}

// One update of the change-over to the saber: false once it ended (the
// whole body handed back with `blend`), true on upper frame 9, the saber out.
bool saber_xchg(PlWork* u, s32 blend) {
    // False comes back on every update except the one at frame 9, not just at the end. A caller
    // must do nothing more on false, because end_whole may already have handed the body back. The
    // end is tested before the frame checks, so that update cannot touch the weapon state again.
    PlMotMoveAll(u);
    if (upper_end(u)) {
        end_whole(u, blend);
        return false;
    }
    if (PlTime2CkU(u, 5.0f)) saber_out(u);
    return PlTime2CkU(u, 9.0f);
}

// Every init, with the change-over first while the gun is in hand.
bool melee_init(PlWork* u, bool flame) {
    // True means the change-over has taken over the attack. The family's init must then return at
    // once, or it would overwrite the step and the motion; the family's own choice is made again
    // later in its xchg step.
    melee_start(u, flame);
    return xchg_first(u);
}

// ---- two-hit combo and jump combo -------------------------------------------------------------

struct TwoHit {
    // Motion numbers are entries of plmot_tbl02. The two end values are the blends handed to
    // hit_tick and hit_term, and branch is the lower-half frame at which the second hit may start.
    s8 mot1, mot2;
    f32 branch, lunge2;
    s8 end1, end2;
    f32 xchg_start;   // the first hit's frame after a change-over
};
// Worked through: after a change-over, motion 2 starts at frame 3 instead of 0; at lower frame 19
// a stored request starts motion 3 with lunge 0.82; with no request, motion 2 plays out and ends
// with blend 12.
constexpr TwoHit kNorm00 = {2, 3, 19.0f, 0.82f, 12, 9, 3.0f};
constexpr TwoHit kJump00 = {5, 6, 14.0f, 0.92f, 10, 12, 0.0f};
// Looked up afresh in each step from the action number, so nothing has to be stored on the unit.
// Only actions 0 and 1 run these steps.
const TwoHit& two_of(const PlWork* u) { return u->act_l.action == 1 ? kJump00 : kNorm00; }
// These are positions in atck_norm00_jmp and atck_jump00_jmp; reordering either table means
// changing them too.
constexpr u8 kTwoTurn = 2, kTwoDash = 3, kTwoMain = 4, kTwoTerm = 5;

void two_first(PlWork* u, const TwoHit& t, f32 start) {
    face_front(u);
    next_hit(u, 0.89f, t.mot1, kTwoMain, start);
}
void two_turn_start(PlWork* u) {
    stepL(u) = kTwoTurn;
    u->act_timer = kTurnTime;
    melee_mot(u, 1, 8);
}
void two_init(PlWork* u) {
    if (melee_init(u, false)) return;
    thrust(u, 7, 0, 0);
    if (reached(u, kReach)) two_first(u, two_of(u), 0.0f);
    else two_turn_start(u);
}
void two_xchg(PlWork* u) {
    const TwoHit& t = two_of(u);
    SpPlMoveVector(u, 0, 1);
    coast(u);
    if (!saber_xchg(u, u->act_l.action == 0 ? 12 : 9)) return;
    thrust(u, 7, 0, 0);
    // 2 means the target is beyond reach and has to be approached, 1 that it can be struck from
    // here. On any other result the step stays as it is, so the change-over plays on to its end
    // and saber_xchg hands the body back.
    const s32 r = SpTargetLength(u, kReach);
    if (r == 2) two_turn_start(u);
    else if (r == 1) two_first(u, t, t.xchg_start);
}
void two_turn(PlWork* u) {
    const TwoHit& t = two_of(u);
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    // The timer is a way out for a turn that never lines up. At a rate of 1, the 10 set at the
    // start reaches 0 on the tenth update and goes below it on the eleventh, which is when this
    // test lets go.
    if (SpPlMoveVector(u, 0, 1) || u->act_timer < 0.0f) {
        face_front(u);
        if (reached(u, kReach)) {
            two_first(u, t, 0.0f);
        } else {
            dash_start(u, kTwoDash);
        }
    }
    coast(u);
}
void two_dash(PlWork* u) {
    const TwoHit& t = two_of(u);
    if (dash_tick(u, kReach)) next_hit(u, 0.89f, t.mot1, kTwoMain);
}
void two_main(PlWork* u) {
    const TwoHit& t = two_of(u);
    // Requests add up over the whole first hit, so one made well before the branch frame still
    // counts when that frame comes. This runs ahead of hit_tick, whose early return would
    // otherwise skip it.
    combo(u) = s16(combo(u) + combo_window(u));
    if (hit_tick(u, t.end1)) return;
    // The request is looked at just as the lower motion passes the branch frame; one that arrives
    // later in the swing no longer starts the second hit.
    if (PlTime2CkL(u, t.branch) && combo(u)) {
        lunge(u, t.lunge2);
        melee_mot(u, t.mot2, 0);
        stepL(u) = kTwoTerm;
    }
}
void two_term(PlWork* u) { hit_term(u, two_of(u).end2); }

// ---- step slash and reverse combo -------------------------------------------------------------

struct OneTurn {
    s8 mot;
    f32 lunge;
    // Both families have their hit at index 3 of their step tables; the value must follow those
    // tables.
    u8 main;   // step index of the hit
};
constexpr OneTurn kStep00 = {4, 1.0f, 3}, kRevs00 = {7, 1.2f, 3};
const OneTurn& one_of(const PlWork* u) { return u->act_l.action == 4 ? kRevs00 : kStep00; }

// No motion is started here. The strike's motion already began in the init or at the start of the
// turn and plays on through it, so this sets just the slide, the facing and the step.
void one_hit(PlWork* u, const OneTurn& o) {
    lunge(u, o.lunge);
    combo(u) = 0;
    face_front(u);
    stepL(u) = o.main;
}
void one_turn_start(PlWork* u, const OneTurn& o) {
    stepL(u) = 2;
    u->act_timer = kTurnTime;
    melee_mot(u, o.mot, 0);
}
void one_init(PlWork* u) {
    const OneTurn& o = one_of(u);
    if (melee_init(u, true)) return;
    // With a target the unit first turns toward it; without one it goes straight to the hit step.
    // Either way the strike's motion starts below, after the step is chosen.
    if (u->lock_target) {
        stepL(u) = 2;
        u->act_timer = kTurnTime;
    } else {
        one_hit(u, o);
    }
    melee_mot(u, o.mot, 0);
}
void one_xchg(PlWork* u) {
    const OneTurn& o = one_of(u);
    SpPlMoveVector(u, 0, 1);
    if (u->act_l.action == 2) Sp_Rate(u, u->move_vec);
    else coast(u);
    // With no target the step is left alone: the change-over runs to its end and no slash follows.
    if (saber_xchg(u, 9) && u->lock_target) one_turn_start(u, o);
}
void one_turn(PlWork* u) {
    const OneTurn& o = one_of(u);
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    // When the time runs out the hit goes ahead in whatever direction the unit has reached.
    if (SpPlMoveVector(u, 0, 1) || u->act_timer < 0.0f) one_hit(u, o);
    coast(u);
}
void step00_main(PlWork* u) { hit_term(u, 8); }
void revs00_main(PlWork* u) {
    if (hit_tick(u, 7)) return;
    // The second hit always follows.
    if (PlTime2CkL(u, 19.0f)) next_hit(u, 1.1f, 8, 4);
}
void revs00_term(PlWork* u) { hit_term(u, 4); }

// ---- boost rush -------------------------------------------------------------------------------

void rush_main_start(PlWork* u) {
    // Step 4 is the strike itself, so with no target the turn and the dash are skipped. The speed
    // has to be set here because the dash, which otherwise sets it up, never ran.
    stepL(u) = 4;
    u->obj.speed = 1.9f;
    u->obj.accel = 0.0f;
    face_front(u);
    melee_mot(u, 9, 4);
}
void rush_turn_start(PlWork* u) {
    stepL(u) = 2;
    u->act_timer = kTurnTime;
    melee_mot(u, 1, 8);
}
void rush_pick(PlWork* u) {
    if (u->lock_target) rush_turn_start(u);
    else rush_main_start(u);
}
void boost00_init(PlWork* u) {
    if (melee_init(u, true)) return;
    rush_pick(u);
}
void boost00_xchg(PlWork* u) {
    SpPlMoveVector(u, 2, 1);
    coast(u);
    // Frame 9 leads on even without a target, unlike in the other families, since rush_pick then
    // strikes straight ahead.
    if (saber_xchg(u, 9)) rush_pick(u);
}
void boost00_turn(PlWork* u) {
    coast(u);
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    // Here zero already ends the turn, so at a rate of 1 it lasts at most ten updates. The 20 set
    // below is the longest the dash may take.
    if (SpPlMoveVector(u, 2, 1) || u->act_timer <= 0.0f) {
        stepL(u) = 3;
        u->act_timer = 20.0f;
        u->obj.speed = 1.9f;
        u->obj.accel = 0.0f;
        u->match_roll = 1;
        face_front(u);
    }
}
void boost00_dash(PlWork* u) {
    // The motion is not advanced in this step, so the pose from the turn is held until the
    // strike's motion replaces it.
    SpPlMoveVector(u, 3, 3);
    coast(u);
    u->act_timer -= rate(u);
    // Running out of time leads to the strike just as coming within 40 does, so a rush that never
    // closes in still swings.
    if (reached(u, 40.0f) || u->act_timer <= 0.0f) {
        melee_mot(u, 9, 4);
        stepL(u) = 4;
    }
}
void boost00_main(PlWork* u) {
    coast(u);
    if (ended(PlMotMoveAll(u))) {
        end_whole(u, 8);
        return;
    }
    // The dash speed carries on into the strike; braking does not begin until lower frame 25.
    if (PlTime2CkL(u, 25.0f)) brake(u, 20.0f);
}

// ---- the dive ---------------------------------------------------------------------------------

void add_scaled(f32* out, const f32* p, const f32* axis, f32 k) {
    // Just three components of p and axis are read, so a caller may leave a fourth one unset. The
    // w of 1 marks the result as a point.
    for (int i = 0; i < 3; i++) out[i] = p[i] + axis[i] * k;
    out[3] = 1.0f;
}
void move_start(PlWork* u) {
    stepL(u) = 2;
    u->act_timer = 30.0f;
    u->obj.speed = 2.0f;
    u->obj.accel = 0.0f;
    face_front(u);
    melee_mot(u, 10, 4);
}
// With the saber already in hand the dive starts even without a target, aiming at a point ahead.
// After a change-over it needs one, otherwise the attack ends there.
void move00_init(PlWork* u) {
    if (melee_init(u, true)) return;
    move_start(u);
}
void move00_xchg(PlWork* u) {
    coast(u);
    if (saber_xchg(u, 9) && u->lock_target) move_start(u);
}
// The climb point: 40 up the unit's own axis from the target (or from 50 ahead).
void climb_point(const PlWork* u, f32* out) {
    // Row 1 of base_mat is the unit's up axis and row 2 its forward axis. With an upright unit, a
    // target at the origin gives (0, 40, 0). With no target and the unit at the origin facing +z,
    // the result is (0, 40, 50).
    f32 p[4];
    if (u->lock_target) for (int i = 0; i < 3; i++) p[i] = u->lock_point[i];
    else add_scaled(p, u->obj.pos, u->base_mat[2], 50.0f);
    add_scaled(out, p, u->base_mat[1], 40.0f);
}
void move00_move(PlWork* u) {
    // The point is worked out anew each update. With no target it moves along with the unit and
    // stays about 64 away (the root of 50² + 40²), so the distance test below cannot pass and the
    // timer ends the climb.
    f32 c[4];
    climb_point(u, c);
    const f32 d[4] = {c[0] - u->obj.pos[0], c[1] - u->obj.pos[1], c[2] - u->obj.pos[2], 0.0f};
    // The flight direction and the body are turned separately, each by at most 0x400 an update,
    // which is 5.625 degrees with 0x10000 to the full circle.
    VectorTurnToVectorAng(u->move_vec, d, 0x400);
    f32 l[3];
    // The dot products with the three axes bring the offset into the unit's own frame, so the
    // heading below is zero when the point lies straight ahead, however the unit is tilted.
    for (int r = 0; r < 3; r++) l[r] = d[0] * u->base_mat[r][0] + d[1] * u->base_mat[r][1] + d[2] * u->base_mat[r][2];
    s32 head = gArcTan2(l[0], l[2]);
    // Angles past half a turn become negative so that the body takes the shorter way round: 0xF000
    // becomes -0x1000, and the clamp then cuts it to -0x400.
    if (head > 0x8000) head -= 0x10000;
    SpPlTurnAY(u, head > 0x400 ? 0x400 : head < -0x400 ? -0x400 : head);
    // The motion is held near frame 14 for as long as the climb lasts; move00_wait lets it run on.
    if (u->mot_l.key_time < 14.0f) PlMotMoveAll(u);
    coast(u);
    u->act_timer -= rate(u);
    // Measured again because coast has run since d was taken; the climb point itself is still the
    // one from the start of this update.
    const f32 e[3] = {c[0] - u->obj.pos[0], c[1] - u->obj.pos[1], c[2] - u->obj.pos[2]};
    if (std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]) <= 18.0f || u->act_timer < 0.0f) {
        stepL(u) = 3;
        // The wait lasts as long as the value given to brake, 8 in both cases; keep the two
        // together when tuning.
        u->act_timer = 8.0f;
        brake(u, 8.0f);
    }
}
// The up axis turned straight away from the drop point.
void face_drop(PlWork* u) {
    // The drop point lies 5 behind the target along the unit's forward axis, or 30 below the unit
    // when there is none. In the latter case the vector away from it is the up axis itself, so the
    // unit keeps its attitude.
    f32 q[4];
    if (u->lock_target) add_scaled(q, u->lock_point, u->base_mat[2], -5.0f);
    else add_scaled(q, u->obj.pos, u->base_mat[1], -30.0f);
    const f32 away[3] = {u->obj.pos[0] - q[0], u->obj.pos[1] - q[1], u->obj.pos[2] - q[2]};
    turn_up_onto(u, away);
}
void move00_wait(PlWork* u) {
    face_drop(u);
    coast(u);
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    if (u->act_timer > 0.0f) return;
    stepL(u) = 4;
    u->act_timer = 10.0f;
    u->obj.speed = 2.0f;
    u->obj.accel = 0.0f;
    // Down the unit's own axis is toward the drop point, because face_drop has been turning the up
    // axis away from it. The direction is set once here; move00_main goes on turning the body but
    // does not aim the flight again.
    for (int i = 0; i < 3; i++) u->move_vec[i] = -u->base_mat[1][i];
    u->move_vec[3] = 0.0f;
}
void move00_main(PlWork* u) {
    face_drop(u);
    coast(u);
    PlMotMoveAll(u);
    u->act_timer -= rate(u);
    // The fall stops as soon as the unit has landed a hit, or after ten frames without one.
    if (u->obj.given_hit || u->act_timer <= 0.0f) {
        stepL(u) = 5;
        brake(u, 32.0f);
    }
}
void move00_term(PlWork* u) {
    coast(u);
    if (ended(PlMotMoveAll(u))) end_whole(u, 7);
}

// ---- slot 0 -----------------------------------------------------------------------------------

const Step atck_norm00_jmp[] = {two_init, two_xchg, two_turn, two_dash, two_main, two_term};
// Same steps as the standing combo; the difference lies in the values two_of picks by action.
const Step atck_jump00_jmp[] = {two_init, two_xchg, two_turn, two_dash, two_main, two_term};
const Step atck_step00_jmp[] = {one_init, one_xchg, one_turn, step00_main};
// In each of these tables entry 0 is the init and entry 1 the change-over, and the later entries
// are reached by the step numbers written in the functions above.
const Step atck_move00_jmp[] = {move00_init, move00_xchg, move00_move, move00_wait, move00_main, move00_term};
const Step atck_revs00_jmp[] = {one_init, one_xchg, one_turn, revs00_main, revs00_term};
const Step atck_boost00_jmp[] = {boost00_init, boost00_xchg, boost00_turn, boost00_dash, boost00_main};

void atck_norm00(PlWork* u) { run_held(u, atck_norm00_jmp, "atck_norm00"); }
void atck_jump00(PlWork* u) { run_held(u, atck_jump00_jmp, "atck_jump00"); }
void atck_step00(PlWork* u) { run_held(u, atck_step00_jmp, "atck_step00"); }
void atck_move00(PlWork* u) { run_held(u, atck_move00_jmp, "atck_move00"); }
void atck_revs00(PlWork* u) { run_held(u, atck_revs00_jmp, "atck_revs00"); }
void atck_boost00(PlWork* u) { run_held(u, atck_boost00_jmp, "atck_boost00"); }
// The order is fixed from two sides: kNormAction holds indices into this table, and two_of and
// one_of test the same action numbers (1 for the jump combo, 4 for the reverse combo).
const Step atck_norm_jmp[] = {atck_norm00, atck_jump00, atck_step00, atck_move00, atck_revs00, atck_boost00};

void sp02L_atck_norm(PlWork* u) { run(u, atck_norm_jmp, u->act_l.action, "atck_norm"); }

// ---- the spray gun ----------------------------------------------------------------------------

void spray_fire(PlWork* u) {
    KX_TRACE("sp02 spray muzzle 0 row 2 light 1 voice 0");
    MuzzleFlashSet(&u->obj, 0);
    Shl01Set(&u->obj, 2);
    pi_voice_set(&u->obj, 0);
    cpEntryPlight3(1, u->cfg.slot);
}

// The steps receive nothing but the unit, so the form is passed through this variable. All units
// share it, so norm_spray and boost_spray must set it before every run, and its value means
// nothing outside that call.
bool boost_form = false;   // the form of the upper step being run
void spray_aim(PlWork* u) {
    stepU(u) = 3;
    // The aim motions lie three in a row, one per variant: variant 1 gives motion 3 standing and
    // 11 boosting.
    shot_mot_u(u, (boost_form ? 10 : 2) + aim_variant(u), 8);
}
void spray_init(PlWork* u) {
    u->gun_aim = 0;
    // Without the gun in hand the draw comes first (step 1); otherwise a raise is enough (step 2).
    if (u->weapon_in_hand == 0) {
        stepU(u) = 1;
        u->glow_state = 0;
        shot_mot_u(u, boost_form ? 8 : 0, 8);
    } else {
        stepU(u) = 2;
        shot_mot_u(u, boost_form ? 9 : 1, 8);
    }
}
void spray_xchg(PlWork* u) {
    if (ended(PlMotMoveUpper(u))) {
        // Reached when no target was there at frame 9: the draw plays out, the upper half rejoins
        // the lower, and no shot is fired.
        PlSetUsyncL(u, 16);
        return;
    }
    if (PlTime2CkU(u, 5.0f)) gun_out(u);
    // With a target the rest of the draw is cut short. The gun came out at frame 5, so it is in
    // hand by now.
    if (PlTime2CkU(u, 9.0f) && u->lock_target) spray_aim(u);
}
void spray_base(PlWork* u) {
    // After a raise the aim follows with or without a target, unlike after a draw.
    if (ended(PlMotMoveUpper(u))) spray_aim(u);
}
void spray_shot(PlWork* u) {
    if (shot_aiming(u, true)) return;
    // The step moves on before the ammunition check, so a dry click also goes to the closing step
    // and cannot repeat every update.
    stepU(u) = 4;
    if (shot_dry(u, click)) return;
    spray_fire(u);
    // The recoil motions sit three places after the aim motions: variant 2 gives 7 standing and 15
    // boosting.
    shot_mot_u(u, (boost_form ? 13 : 5) + aim_variant(u), 0);
    SpShotTurnSet(u, 5);
    SpMakeUpCHG(u, 1, 0);
}
const Step spray_jmp[] = {spray_init, spray_xchg, spray_base, spray_shot, shot_term};
void norm_spray(PlWork* u) {
    boost_form = false;
    run(u, spray_jmp, stepU(u), "norm_spray");
}
void boost_spray(PlWork* u) {
    boost_form = true;
    run(u, spray_jmp, stepU(u), "boost_spray");
}

// The whole body turns toward the aim point and sprays.
void turn_steer(PlWork* u) { SpPlMoveVector(u, 1, 1); }
void turn_spray_init(PlWork* u) {
    turn_steer(u);
    brake(u, 128.0f);
    u->gun_aim = 0;
    // The same choice as in spray_init, but kept in the lower half's step, since this form drives
    // the whole body from the lower slot.
    if (u->weapon_in_hand == 0) {
        u->glow_state = 0;
        shot_mot_u(u, 0, 8);
        stepL(u) = 1;
    } else {
        shot_mot_u(u, 1, 8);
        stepL(u) = 2;
    }
    PlMotSetLower(u, MOT_SHOT, 0, 10, 0.0f);
}
void turn_spray_aim(PlWork* u) {
    PlMotSetUpper(u, MOT_SHOT, 2 + aim_variant(u), 8, 0.0f);
    stepL(u) = 3;
}
void turn_spray_xchg(PlWork* u) {
    turn_steer(u);
    PlMotMoveAll(u);
    if (upper_end(u)) {
        // No target by frame 9 of the draw: both halves go back to footwork and nothing is fired.
        PlSetFWorkL(u, 16);
        PlSetFWorkU(u);
        return;
    }
    if (PlTime2CkU(u, 5.0f)) gun_out(u);
    if (PlTime2CkU(u, 9.0f) && u->lock_target) turn_spray_aim(u);
}
void turn_spray_base(PlWork* u) {
    turn_steer(u);
    PlMotMoveAll(u);
    if (upper_end(u)) turn_spray_aim(u);
}
void turn_spray_shot(PlWork* u) {
    turn_steer(u);
    PlMotMoveAll(u);
    if (!upper_end(u)) {
        aim_variant(u);
        SpMakeUpCHG(u, 1, 1);
        return;
    }
    stepL(u) = 4;
    if (shot_dry(u, click, false)) return;
    spray_fire(u);
    shot_mot_u(u, 5 + aim_variant(u), 0);
    // The recoil is an upper-half motion; the legs leave the shooting pose here, and
    // turn_spray_term waits for the upper half alone.
    PlMotSetLower(u, MOT_COMMON, 0, 18, 0.0f);
    SpMakeUpCHG(u, 1, 0);
}
void turn_spray_term(PlWork* u) {
    PlMotMoveAll(u);
    if (upper_end(u)) end_whole(u, 16);
}
const Step turn_spray_jmp[] = {turn_spray_init, turn_spray_xchg, turn_spray_base, turn_spray_shot, turn_spray_term};
void turn_spray(PlWork* u) {
    // Called ahead of the step on every update, so the steps themselves need not move the unit.
    coast(u);
    run(u, turn_spray_jmp, stepL(u), "turn_spray");
}

const Step atck_mshlU_00_jmp[] = {norm_spray, boost_spray, norm_spray, norm_spray};
// Turning has one form, so each action leads to it.
const Step atck_mshlL_00_jmp[] = {turn_spray, turn_spray, turn_spray, turn_spray};
void sp02U_atck_mshl(PlWork* u) { run(u, atck_mshlU_00_jmp, u->act_u.action, "atck_mshlU_00"); }
void sp02L_atck_mshl(PlWork* u) { run(u, atck_mshlL_00_jmp, u->act_l.action, "atck_mshlL_00"); }

// ---- the vulcan -------------------------------------------------------------------------------
// Pairs of bullets 10 frames apart while requests go on, at most five; the
// upper half mirrors whatever the lower half plays.

void vulcan_init(PlWork* u, Pl02Private* p) { sptype::vulcan_init(u, p->follow_group, p->follow_motion); }
void vulcan_main(PlWork* u, Pl02Private* p) {
    sptype::vulcan_main(u, p->follow_group, p->follow_motion, {2, click, "sp02"});
}
using VulcanStep = void (*)(PlWork*, Pl02Private*);
const VulcanStep sp02U_atck_sshl_jmp[] = {vulcan_init, vulcan_main};
void sp02U_atck_sshl(PlWork* u) {
    const u8 s = stepU(u);
    // These steps take the type's own bytes as a second argument and so do not fit run(); the
    // range check is made here instead.
    if (s < std::size(sp02U_atck_sshl_jmp)) sp02U_atck_sshl_jmp[s](u, type_area_of<Pl02Private>(u));
    else run_missing(u, "vulcan", s);
}

}  // namespace

// ---- attack tables ----------------------------------------------------------------------------

namespace {
// Indexed by situation, each value a position in atck_norm_jmp, apart from the -1 at situation 4,
// which is no index. For example, situation 3 gives the jump combo, 7 the boost rush and 8 the
// dive.
constexpr s8 kNormAction[kAtckSituations] = {0, 0, 0, 1, -1, 0, 4, 5, 3, 0, 0, 2, 3, 3};
}  // namespace

const PlAtckTable Sp02_Atck_Norm_Dat = atck_norm_table(kNormAction);
const PlAtckTable Sp02_Atck_Mshl_Dat = atck_mshl_table();
const PlAtckTable Sp02_Atck_Sshl_Dat = atck_fill(upper(50, 0));

// ---- slot tables ------------------------------------------------------------------------------

#define FU plnmU_footwork
#define FL plnmL_footwork
const PlActFn Sp02U_jmp_tbl[16] = {FU, sp02U_atck_mshl, sp02U_atck_sshl, FU, FU, FU, FU, FU,
                                   FU, FU,              FU,              FU, FU, FU, FU, FU};
// Melee and the turning spray occupy the lower slots because they move the whole body. The vulcan
// runs in the upper half alone, so lower slot 2 stays with footwork.
const PlActFn Sp02L_jmp_tbl[16] = {sp02L_atck_norm, sp02L_atck_mshl, FL, FL, FL, FL, spatL_turn_norm, FL,
                                   FL,              FL,              FL, FL, FL, FL, FL, FL};
#undef FU
#undef FL

// ---- the weapon hand's pivots -----------------------------------------------------------------

const f32 sp02_calc_pos[14][4] = {
    {-1.7986f, 1.7866f, 0.9302f, 0}, {-1.6887f, 1.7866f, 2.525f, 0},   {-2.5834f, 1.7866f, 0.6569f, 0},
    {0, 0, 0, 0},                    {0, 0, 0, 0},                     {0, 0, 0, 0},
    {0, 0, 0, 0},                    {-1.482f, -0.3214f, 2.2408f, 0},  {-1.6887f, -0.5243f, 3.0467f, 0},
    {-2.3834f, 0.7989f, 1.7278f, 0}, {0, 0, 0, 0},                     {0, 0, 0, 0},
    {0, 0, 0, 0},                    {0, 0, 0, 0},
};

// ---- motion lists -----------------------------------------------------------------------------
// Group 2 the melee motions (file 2), group 3 the weapon's (file 3), each
// entry's index its own number. The rush and the dive register hit sets 23
// and 24 so that the dive can end on its hit.

namespace {

constexpr PlMotEntry m2(u8 i, u8 hit, s8 weapon, s8 guard, u8 camera) { return mot_entry(2, i, hit, weapon, guard, camera, 0); }
// Entry 0, the draw, is the one weapon motion with a guard value of 0.
constexpr PlMotEntry m3(u8 i, s8 weapon, u8 aim = 0) { return mot_entry(3, i, kNoHit, weapon, i == 0 ? 0 : 1, 0, aim); }

const PlMotEntry plmot_tbl02[] = {
    m2(0, kNoHit, kKeep, 1, 0),   // change-over to the saber
    m2(1, kNoHit, kKeep, 0, 0),   // approach pose
    m2(2, 48, 0, 0, 0),           // two-hit combo
    m2(3, 49, 0, 0, 3),
    m2(4, 50, 0, 0, 5),           // step slash
    m2(5, 51, 0, 0, 1),           // jump combo
    m2(6, 52, 0, 0, 1),
    m2(7, 53, 0, 0, 1),           // reverse combo
    m2(8, 54, 0, 0, 1),
    m2(9, 23, 0, 0, 6),           // boost rush
    m2(10, 24, 0, 0, 1),          // dive
};
// The code adds aim_variant to 2, 5, 10 or 13, so each group of three must stay together and in
// variant order. The low bits of the aim byte repeat the variant and 0x40 marks the boosting
// forms: entry 11 is 10 + 1 and carries 0xc1.
const PlMotEntry plmot_tbl03[] = {
    m3(0, kKeep),                                          // gun draw
    m3(1, kKeep),                                          // raise
    m3(2, 1, 0x80),  m3(3, 1, 0x81),  m3(4, 1, 0x82),      // aim
    m3(5, 1, 0x80),  m3(6, 1, 0x81),  m3(7, 1, 0x82),      // recoil
    m3(8, kKeep),                                          // boosting draw
    m3(9, kKeep),                                          // boosting raise
    m3(10, 1, 0xc0), m3(11, 1, 0xc1), m3(12, 1, 0xc2),     // boosting aim
    m3(13, 1, 0xc0), m3(14, 1, 0xc1), m3(15, 1, 0xc2),     // boosting recoil
};

}  // namespace

const PlMotGroupTbl Sp02_Mot_Tbl = {{Plmot_common, Plmot_common, list_of(plmot_tbl02), list_of(plmot_tbl03), {nullptr, 0}}};
