// Unit type 0x05: hooks and the seven melee families of lower slot 0 (the
// three-slash combo, the air slash, the diving strike, the leap, the
// spinning slash, the step slash and the air-dash rush).
#include <cmath>

#include "engine/gmath.h"
#include "services/sound.h"
#include "unit/ground/pl05.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_homing.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "world/floor.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shl00.h"

// ---- hooks ------------------------------------------------------------------------------------

void Pl05_SetUp(PlWork* u) {
    // The bound is inclusive, so four flames are set: 16, 17, 18 and 19.
    for (s32 flame = 16; flame <= 19; flame++) BoostSet(u, flame);
    Shl00Set(&u->obj, &u->obj, 10);
}
void Pl05_Init(PlWork*) {}
void Pl05_EffMoveBefore(PlWork*) {}
void Pl05_EffMoveAfter(PlWork*) {}
void Pl05_DamageInit(PlWork*) {}

namespace {

using Phase = void (*)(PlWork*);
constexpr u32 kCmdMelee = 0x1;
constexpr s32 kUpper = 0;

PlActWord& L(PlWork* u) { return u->act_l; }
// The melee press count. A swing that can chain starts from a known value, window() adds to it,
// and the phase reads it at a fixed motion time. The rush also writes 8 here, but none of its
// phases reads it back.
s16& combo(PlWork* u) { return u->obj.timer[0]; }
f32& speed(PlWork* u) { return u->obj.speed; }
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
// Sets both channels to one MOT_MELEE entry. Some entries are shared: 1 by the combo's approach
// and the step slash, 8 by the diving strike and the leap, 9 by both of their landings, and 0 by
// the blade exchanges.
void mot(PlWork* u, s32 entry, s32 blend = 0, f32 start = 0.0f) { PlMotSetAll(u, MOT_MELEE, entry, blend, start); }
using pl_common::to_footwork;
using pl_common::swing_step;
using pl_common::to_fall;
using pl_common::plain_fall;
using pl_common::count_down;
bool reach(PlWork* u, f32 r) { return TargetLengthCk(u, r) == 1; }
// Aim, then the ground turn at rate 0: true once facing goalAngY.
s32 turn0(PlWork* u) {
    GetTargetDir(u);
    return PlMoveDirY(u, 0);
}
s32 air_turn0(PlWork* u) {
    GetTargetDir(u);
    return PlJumpDirY(u, 0);
}
void move(PlWork* u) { Pl_RateXZ(u, u->move_dir); }
void glide(PlWork* u) { Pl_RateXZ3(u, u->move_dir, 0.0f); }
using pl_common::touch_mark;
using pl_common::drift;
// Presses are gathered frame by frame, so a phase that branches on combo() has to call this each
// frame ahead of that test.
void window(PlWork* u) { combo(u) = s16(combo(u) + PlComboSwCk(u, kUpper, 0.0f, 20.0f, kCmdMelee)); }
// The start of the ground families: still, unmirrored, no hit given yet.
void clear_start(PlWork* u) {
    speed(u) = u->obj.accel = 0.0f;
    u->mot_u.mirror = u->mot_l.mirror = 0;
    u->obj.given_hit = 0;
}
// The blade taken at upper frame 1; `always` for the air families.
void blade_xchg(PlWork* u, bool always) {
    // A ground family skips the swap when weapon_set is already 1, while an air family repeats it.
    // Clearing weapon_in_hand is what keeps the next init out of its exchange phase.
    if (!PlTime2CkU(u, 1.0f) || (!always && u->weapon_set == 1)) return;
    u->weapon_set = 1;
    u->weapon_in_hand = 0;
    u->glow_state = 1;
}
// The ground exchange's step; true when the upper channel has ended.
bool ground_xchg(PlWork* u) {
    turn0(u);
    PlMotMoveAll(u);
    if (u->mot_u.status) return true;
    blade_xchg(u, false);
    return false;
}
// The air exchanges advance the lower channel, then the upper one.
bool air_xchg_step(PlWork* u) {
    air_turn0(u);
    PlMotMoveLower(u);
    PlMotMoveUpper(u);
    if (u->mot_u.status) return true;
    blade_xchg(u, true);
    return false;
}
// Shared by the diving strike and the leap; `phase` is the index of the caller's own recovery
// phase in its table, 4 and 3 respectively. The velocity in vec is left alone, so a caller that
// steers by vec must clear it itself.
void landing(PlWork* u, u8 phase) {
    L(u).phase = phase;
    u->obj.vec2[1] = u->obj.accel = speed(u) = 0.0f;
    PlLandParaSet(u);
    PlSmokeSet(u, u->obj.pos);
    mot(u, 9);
}

// ---- three-slash combo ------------------------------------------------------------------------

void norm00_main_start(PlWork* u) {
    L(u).phase = 3;
    combo(u) = 0;
    speed(u) = 0.5147f;
    voice(u);
    mot(u, 2, 3);
}
// `from` is the motion time to start at: 5 straight from the init, 0 after a blade exchange.
// norm00_wait advances the motion while it is below 6, so the first case holds the pose almost at
// once and the second plays the lead-in.
void norm00_wait_start(PlWork* u, f32 from) {
    L(u).phase = 1;
    combo(u) = 0;
    u->act_timer = 8.0f;
    mot(u, 1, 0, from);
}
void norm00_init(PlWork* u) {
    clear_start(u);
    if (u->weapon_in_hand == 1) {
        L(u).phase = 6;
        mot(u, 0, 8);
    } else if (!u->lock_target) {
        norm00_main_start(u);
    } else {
        norm00_wait_start(u, 5.0f);
    }
}
void norm00_wait(PlWork* u) {
    GetTargetDir(u);
    count_down(u);
    if (u->mot_l.key_time < 6.0f) PlMotMoveAll(u);
    // The wait ends when the unit faces the target or when the 8 set in act_timer has run below
    // zero, so a target that keeps circling cannot hold the unit here.
    if (!PlMoveDirY(u, 0) && u->act_timer >= 0.0f) return;
    L(u).phase = 2;
    u->act_timer = u->dash_time;
    speed(u) = u->dash_speed;
}
void norm00_dash(PlWork* u) {
    turn0(u);
    move(u);
    PlMotMoveAll(u);
    count_down(u);
    // Running out of dash time also starts the slash, so a target that stays farther than 18 away
    // still draws the first swing.
    if (reach(u, 18.0f) || u->act_timer <= 0.0f) norm00_main_start(u);
}
void norm00_main(PlWork* u) {
    window(u);
    if (!swing_step(u, 9) || !PlTime2CkL(u, 24.0f)) return;
    // The chain is decided at motion time 24. With no press counted the unit stops but stays in
    // this phase, and the rest of the swing plays out under swing_step.
    if (!combo(u)) {
        speed(u) = 0.0f;
        return;
    }
    L(u).phase = 4;
    combo(u) = 0;
    speed(u) = 0.3462f;
    u->obj.given_hit = 0;
    mot(u, 3);
}
void norm00_scnd(PlWork* u) {
    window(u);
    if (!swing_step(u, 6)) return;
    // The second slash steps at 0.3462 until time 15 and at 0.408 after it. The third slash sets
    // no speed on entry, so it begins with this 0.408 and drops to 0.3068 at its own time 15.
    if (PlTime2CkL(u, 15.0f)) speed(u) = 0.408f;
    if (!PlTime2CkL(u, 26.0f)) return;
    if (!combo(u)) {
        speed(u) = 0.0f;
        return;
    }
    L(u).phase = 5;
    u->obj.given_hit = 0;
    voice(u);
    mot(u, 4);
}
void norm00_term(PlWork* u) {
    if (!swing_step(u, 6)) return;
    if (PlTime2CkL(u, 15.0f)) speed(u) = 0.3068f;
    if (PlTime2CkL(u, 59.0f)) speed(u) = 0.0f;
}
void norm00_xchg(PlWork* u) {
    if (!ground_xchg(u)) return;
    if (!u->lock_target) to_footwork(u, 7);
    else norm00_wait_start(u, 0.0f);
}
// The index is the number written to act_l.phase, so the order here must match the literals in the
// start functions: 3 is the first slash and 6 the exchange.
const Phase atck_norm00[] = {norm00_init, norm00_wait, norm00_dash, norm00_main, norm00_scnd, norm00_term, norm00_xchg};

// ---- air slash --------------------------------------------------------------------------------

void jump00_slash(PlWork* u) {
    L(u).phase = 3;
    voice(u);
    mot(u, 10);
}
void jump00_turn_start(PlWork* u, s32 blend) { pl_common::air_turn_start(u, blend); }
// Unlike the ground families this does not clear the speed, so the unit keeps the momentum it
// entered with while it turns or swaps weapons.
void jump00_init(PlWork* u) {
    drift(u);
    if (u->weapon_in_hand == 1) {
        L(u).phase = 4;
        PlMotSetUpper(u, MOT_MELEE, 0, 8, 0.0f);
        PlMotSetLower(u, MOT_COMMON, 6, 32, 0.0f);
        return;
    }
    u->obj.given_hit = 0;
    if (!u->lock_target) jump00_slash(u);
    else jump00_turn_start(u, 18);
}
void jump00_turn(PlWork* u) { pl_common::air_turn(u, jump00_slash); }
void jump00_main(PlWork* u) {
    turn0(u);
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    PlMotMoveAll(u);
    glide(u);
    touch_mark(u);
    count_down(u);
    // The approach ends within 18 of the target or when the timer falls below zero. The slash then
    // keeps a quarter of the forward speed, so 2.0 becomes 0.5, and starts with no vertical speed.
    if (!reach(u, 18.0f) && u->act_timer >= 0.0f) return;
    speed(u) /= 4.0f;
    u->obj.accel = 0.0f;
    u->obj.vec[1] = 0.0f;
    jump00_slash(u);
}
void jump00_term(PlWork* u) {
    drift(u);
    if (PlMotMoveAll(u)) to_fall(u, 12);
}
void jump00_xchg(PlWork* u) {
    drift(u);
    if (!air_xchg_step(u)) return;
    if (u->lock_target) jump00_turn_start(u, 10);
    else plain_fall(u);
}
const Phase atck_jump00[] = {jump00_init, jump00_turn, jump00_main, jump00_term, jump00_xchg};

// ---- diving strike ----------------------------------------------------------------------------

void jump01_turn_start(PlWork* u) {
    L(u).phase = 1;
    u->act_timer = 10.0f;
    mot(u, 8);
}
void jump01_init(PlWork* u) {
    speed(u) = u->obj.accel = 0.0f;
    u->obj.given_hit = 0;
    drift(u);
    if (u->weapon_in_hand == 1) {
        L(u).phase = 5;
        PlMotSetUpper(u, MOT_MELEE, 0, 8, 0.0f);
    } else {
        jump01_turn_start(u);
    }
}
void jump01_turn(PlWork* u) {
    GetTargetDir(u);
    count_down(u);
    if (PlJumpDirY(u, 0) || u->act_timer < 0.0f) {
        L(u).phase = 2;
        u->act_timer = u->dash_time;
        // The heading is taken from the facing at this moment, even when the timer cut the turn
        // short. The mask keeps it in 16 bits, where 0x10000 is a full turn: -0x4000 becomes
        // 0xC000.
        u->move_dir = u->obj.ang[1] & 0xffff;
        voice(u);
        PlBoostHoming(u, u->dash_speed, u->dash_rise);
    }
    drift(u);
}
void jump01_main(PlWork* u) {
    turn0(u);
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    PlMotMoveAll(u);
    u->obj.boost_count = 2;
    count_down(u);
    glide(u);
    // Reach is tested before the floor. If both hold on the same frame, phase 3 takes over and the
    // landing waits for its motion time; a touchdown outside reach lands at once.
    if (reach(u, 10.0f) || u->act_timer < 0.0f) L(u).phase = 3;
    else if (Ckpl_TouchDown2(u)) landing(u, 4);
}
// Near the target the strike comes down and lands only once its motion time
// has reached 23.
void jump01_norm(PlWork* u) {
    turn0(u);
    Pl_RateXZ2(u, u->move_dir);
    PlMotMoveAll(u);
    // The touchdown check stands first so that it runs on frames before time 23 too; with the
    // operands swapped it would be skipped until then.
    if (Ckpl_TouchDown2(u) && u->mot_l.key_time >= 23.0f) landing(u, 4);
}
void jump01_term(PlWork* u) {
    if (PlMotMoveAll(u)) to_footwork(u, 4);
}
void jump01_xchg(PlWork* u) {
    drift(u);
    if (!air_xchg_step(u)) return;
    if (u->lock_target) jump01_turn_start(u);
    else plain_fall(u);
}
const Phase atck_jump01[] = {jump01_init, jump01_turn, jump01_main, jump01_norm, jump01_term, jump01_xchg};

// ---- leaping strike ---------------------------------------------------------------------------

constexpr f32 kLeapFrames = 30.0f, kLeapAhead = 20.0f, kLeapHeight = 20.0f;

// Also the way back in after a blade exchange. The crouch starts at motion time 8, and move00_turn
// launches the leap when the lower channel reports its end.
void move00_crouch(PlWork* u) {
    L(u).phase = 1;
    PlMotSetAll(u, MOT_COMMON, 2, 0, 8.0f);
}
void move00_init(PlWork* u) {
    if (u->weapon_in_hand == 1) {
        L(u).phase = 4;
        mot(u, 0, 8);
        return;
    }
    speed(u) = u->obj.accel = 0.0f;
    u->obj.given_hit = 0;
    move00_crouch(u);
}
// The landing point: the target's position, or 20 ahead along goalAngY on
// the floor there (asked from the unit's own height); its height kept within
// 20 of the unit's.
void leap_point(PlWork* u, f32* p) {
    const ObjWork& o = u->obj;
    if (const ObjWork* t = u->lock_target) {
        for (int i = 0; i < 3; i++) p[i] = t->pos[i];
    } else {
        p[0] = o.pos[0] + kLeapAhead * gSin(u->move_dir);
        p[1] = o.pos[1];
        p[2] = o.pos[2] + kLeapAhead * gCos(u->move_dir);
        p[1] = GetFloorHit(p);
    }
    // For a unit at height 5 the range is -15 to 25, so a target at height 40 gives a landing
    // height of 25.
    p[1] = std::fmin(std::fmax(p[1], o.pos[1] - kLeapHeight), o.pos[1] + kLeapHeight);
}
void move00_turn(PlWork* u) {
    PlMoveDirY(u, 0);
    PlMotMoveAll(u);
    if (!u->mot_l.status) return;
    ObjWork& o = u->obj;
    L(u).phase = 2;
    // Must be set before the launch speed below, which is worked out from it.
    o.vec2[1] = -0.15f;
    f32 p[3];
    leap_point(u, p);
    const f32 dx = p[0] - o.pos[0], dz = p[2] - o.pos[2];
    // Only the distance comes from the landing point; the direction is move_dir. A point 60 away
    // gives 2 per frame.
    const f32 h = std::sqrt(dx * dx + dz * dz) / kLeapFrames;
    o.vec[0] = h * gSin(u->move_dir);
    o.vec[2] = h * gCos(u->move_dir);
    // Solves dy = v*n + a*n*n/2 for v with n = 30 and a = -0.15, which is dy/30 + 2.25. On level
    // ground the launch speed is 2.25. As move00_main adds the acceleration before it moves, the
    // unit is back at its starting height after 29 steps at rate 1, having peaked 15.75 above it
    // after 15.
    o.vec[1] = (p[1] - o.pos[1]) / kLeapFrames - kLeapFrames * o.vec2[1] / 2.0f;
    voice(u);
    PlJumpParaSet(u);
    mot(u, 8);
}
void move00_main(PlWork* u) {
    ObjWork& o = u->obj;
    turn0(u);
    PlMotMoveAll(u);
    const f32 rate = u->mot_l.rate;
    // Both the acceleration and the movement are scaled by the motion rate, so the arc slows down
    // or speeds up together with the animation.
    o.vec[1] += o.vec2[1] * rate;
    for (int i = 0; i < 3; i++) o.pos[i] += o.vec[i] * rate;
    PlStageCeilCheck(u);
    if (!Ckpl_TouchDown2(u)) return;
    // landing() clears the vertical acceleration but not this velocity.
    o.vec[0] = o.vec[1] = o.vec[2] = 0.0f;
    landing(u, 3);
}
void move00_term(PlWork* u) {
    move(u);
    if (PlMotMoveAll(u)) {
        to_footwork(u, 4);
        return;
    }
    // landing() left the speed at zero, so the unit stands still until time 23, steps forward
    // until 36 and then stops again.
    if (PlTime2CkL(u, 23.0f)) speed(u) = 0.3077f;
    if (PlTime2CkL(u, 36.0f)) speed(u) = 0.0f;
}
void move00_xchg(PlWork* u) {
    if (!ground_xchg(u)) return;
    if (!u->lock_target) to_footwork(u, 7);
    else move00_crouch(u);
}
const Phase atck_move00[] = {move00_init, move00_turn, move00_main, move00_term, move00_xchg};

// ---- spinning slash ---------------------------------------------------------------------------

void revs00_swing(PlWork* u, s16 count) {
    // No motion is set here. After revs00_turn the swing continues entry 6 from revs00_turn_start,
    // which is why the path without a target has to set that entry itself.
    L(u).phase = 2;
    combo(u) = count;
    speed(u) = 1.3264f;
    voice(u);
}
void revs00_turn_start(PlWork* u) {
    L(u).phase = 1;
    u->act_timer = 5.0f;
    mot(u, 6);
}
void revs00_init(PlWork* u) {
    clear_start(u);
    if (u->weapon_in_hand == 1) {
        L(u).phase = 4;
        mot(u, 0, 8);
        return;
    }
    // Without a target the second swing follows unless a press brings the
    // count from -1 to 0.
    if (!u->lock_target) {
        revs00_swing(u, -1);
        mot(u, 6);
    } else {
        revs00_turn_start(u);
    }
}
void revs00_turn(PlWork* u) {
    count_down(u);
    if (PlMoveDirY(u, 0) || u->act_timer < 0.0f) revs00_swing(u, 0);
}
void revs00_mv00(PlWork* u) {
    window(u);
    if (!swing_step(u, 6)) return;
    if (PlTime2CkL(u, 12.0f)) speed(u) = 0.0f;
    // Any count other than zero brings the second swing. With a target the count starts at 0 and
    // one press makes it 1; without one it starts at -1, which passes if nothing is pressed.
    if (!PlTime2CkL(u, 31.0f) || !combo(u)) return;
    L(u).phase = 3;
    speed(u) = 0.1154f;
    u->obj.given_hit = 0;
    mot(u, 7);
}
void revs00_mv01(PlWork* u) {
    if (!swing_step(u, 5)) return;
    if (PlTime2CkL(u, 26.0f)) speed(u) = 0.0f;
}
void revs00_xchg(PlWork* u) {
    if (!ground_xchg(u)) return;
    if (!u->lock_target) to_footwork(u, 7);
    else revs00_turn_start(u);
}
const Phase atck_revs00[] = {revs00_init, revs00_turn, revs00_mv00, revs00_mv01, revs00_xchg};

// ---- step slash -------------------------------------------------------------------------------

void step00_turn_start(PlWork* u) {
    L(u).phase = 1;
    u->act_timer = 10.0f;
    speed(u) = 0.0f;
    mot(u, 1, 0, 5.0f);
}
// `v` is the speed for the opening of the swing: 0 without a target, 0.5147 out of the dash.
// step00_main replaces it with 0.5179 at time 6 in both cases.
void step00_main_start(PlWork* u, f32 v, s32 blend) {
    L(u).phase = 3;
    combo(u) = 0;
    speed(u) = v;
    voice(u);
    mot(u, 5, blend);
}
void step00_init(PlWork* u) {
    clear_start(u);
    if (u->weapon_in_hand == 1) {
        L(u).phase = 4;
        mot(u, 0, 8);
    } else if (!u->lock_target) {
        step00_main_start(u, 0.0f, 4);
    } else {
        step00_turn_start(u);
    }
}
void step00_turn(PlWork* u) {
    GetTargetDir(u);
    // Entry 1 is held near time 6 during the turn, and step00_dash then plays on from there.
    if (u->mot_l.key_time < 6.0f) PlMotMoveAll(u);
    count_down(u);
    if (!PlMoveDirY(u, 0) && u->act_timer >= 0.0f) return;
    L(u).phase = 2;
    speed(u) = 0.88f;
}
void step00_dash(PlWork* u) {
    turn0(u);
    PlMotMoveAll(u);
    const f32 t = u->mot_l.key_time;
    // This dash has no timer of its own: the motion time bounds it. The unit moves between 6 and
    // 31, and the slash starts at 31 if the target has not come within 13 earlier.
    if (t > 6.0f && t < 31.0f) move(u);
    if (reach(u, 13.0f) || PlTime2CkL(u, 31.0f)) step00_main_start(u, 0.5147f, 3);
}
void step00_main(PlWork* u) {
    if (!swing_step(u, 6)) return;
    if (PlTime2CkL(u, 6.0f)) speed(u) = 0.5179f;
    if (PlTime2CkL(u, 34.0f)) speed(u) = 0.0f;
}
void step00_xchg(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    PlMotMoveAll(u);
    if (!u->mot_u.status) {
        blade_xchg(u, false);
        return;
    }
    // The result of GetTargetDir decides here, where the other ground exchanges test lock_target.
    if (!GetTargetDir(u)) to_footwork(u, 7);
    else step00_turn_start(u);
}
const Phase atck_step00[] = {step00_init, step00_turn, step00_dash, step00_main, step00_xchg};

// ---- air-dash rush ----------------------------------------------------------------------------

// A landing ends the rush's air phases: true after it (phase 4).
bool land_check(PlWork* u) {
    // Callers must return at once on true, because the phase is already 4 and a later write to it
    // would lose the landing.
    if (!PlLandCheck(u, 0)) return false;
    L(u).phase = 4;
    u->obj.vec2[1] = u->obj.vec[1] = u->obj.accel = speed(u) = 0.0f;
    return true;
}
void boost00_init(PlWork* u) {
    u->obj.given_hit = 0;
    Pl_RateXZ2(u, u->move_dir);
    if (land_check(u)) return;
    L(u).phase = 1;
    // Entering at speed 4 leaves 1 for the turn. This comes after the landing check, so a unit
    // that touches down on its first frame goes straight to phase 4.
    speed(u) /= 4.0f;
    u->obj.vec[1] = 0.0f;
    mot(u, 11);
}
void boost00_turn(PlWork* u) {
    glide(u);
    if (land_check(u)) return;
    GetTargetDir(u);
    PlJumpDirY(u, 2);
    if (!PlMotMoveAll(u)) return;
    L(u).phase = 2;
    u->act_timer = 15.0f;
    combo(u) = 8;
    u->obj.boost_mask = 4;
    voice(u);
}
// The rush homes within an eighth of a turn. A swing that connected holds
// the unit still through its hit stop, then bounces it straight up, its goal
// turned half a turn.
void boost00_main(PlWork* u) {
    ObjWork& o = u->obj;
    GetTargetDir(u);
    PlMoveDirY(u, 3);
    PlBoostHomingLimit(u, 0x2000, 2.5f, 3.0f);
    // init cleared given_hit, so a set value means this rush connected. While hit_stop lasts, the
    // speeds are zeroed on each frame after the homing call, so that glide() does not carry the
    // unit on; the bounce starts on the first frame with hit_stop at zero.
    if (o.given_hit) {
        if (!o.hit_stop) {
            L(u).phase = 3;
            // 0x3000 becomes 0xB000, and 0xC000 wraps round to 0x4000.
            u->move_dir = (u->move_dir + 0x8000) & 0xffff;
            o.speed = o.accel = 0.0f;
            o.vec[1] = 1.5f;
            mot(u, 12);
            return;
        }
        o.speed = o.accel = o.vec[1] = 0.0f;
    }
    glide(u);
    if (land_check(u)) return;
    // Hit stop does not use up the rush time. If the timer runs below zero without a bounce, the
    // rush ends at half speed with motion 13.
    if (!o.hit_stop) count_down(u);
    if (u->act_timer >= 0.0f) return;
    L(u).phase = 3;
    o.speed /= 2.0f;
    mot(u, 13);
}
// Serves both endings, the bounce and the miss, which differ in the motion and speeds set before
// phase 3. Whichever comes first, touchdown or the end of the motion, decides between landing and
// falling.
void boost00_term(PlWork* u) {
    Pl_RateXZ2(u, u->move_dir);
    if (land_check(u)) return;
    if (PlMotMoveAll(u)) to_fall(u, 24);
}
void boost00_land(PlWork* u) {
    if (PlMotMoveAll(u)) to_footwork(u, 6);
}
// boost00_land has to stay at index 4, the number land_check writes.
const Phase atck_boost00[] = {boost00_init, boost00_turn, boost00_main, boost00_term, boost00_land};

using pl_common::Family;
using pl_common::family;
// The family byte of act_l picks the row, so reordering the rows changes which attack each action
// value starts.
const Family atck_norm_jmp[] = {family(atck_norm00), family(atck_jump00), family(atck_jump01), family(atck_move00),
                                family(atck_revs00), family(atck_step00), family(atck_boost00)};

}  // namespace

// A family or phase byte beyond its table ends the action where it stands
// instead of jumping through memory.
void pl05L_atck_norm(PlWork* u) {
    // False means no phase ran this frame, so the unit must be given another action here: a fall
    // in the air, footwork on the ground.
    if (pl_common::run_family(u, u->act_l, atck_norm_jmp)) return;
    if (u->air_state) PlSetFallL(u);
    else to_footwork(u, 6);
}
