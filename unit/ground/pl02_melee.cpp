// Unit type 0x02: hooks and the six melee families of lower slot 0.
#include <cmath>

#include "engine/gmath.h"
#include "world/set_parts.h"
#include "services/sound.h"
#include "unit/ground/pl02.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_homing.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect.h"
#include "world/floor.h"
#include "weapons/shells/shl00.h"

// ---- hooks ------------------------------------------------------------------------------------

void Pl02_SetUp(PlWork* u) {
    for (s32 flame = 0; flame < 6; flame++) BoostSet(u, flame);
    Set05Set(u, 1);
    Shl00Set(&u->obj, &u->obj, 13);
}
void Pl02_Init(PlWork*) {}
void Pl02_EffMoveBefore(PlWork*) {}
void Pl02_EffMoveAfter(PlWork*) {}
// The blade agrees with the weapon in hand.
void Pl02_DamageInit(PlWork* u) {
    const u8 melee = u->weapon_in_hand == 0 ? 1 : 0;
    u->weapon_set = melee;
    u->glow_state = melee;
}

namespace {

using Phase = void (*)(PlWork*);
constexpr f32 kReach = 16.0f;

// Phase functions move on by writing the next index into this word's phase. That index is a
// position in the family's own table, so reordering a table means renumbering the writes in its
// functions.
PlActWord& L(PlWork* u) { return u->act_l; }
// Follow-up presses of the ground combo and the rising slash are counted here. first_hit zeroes
// the count as the first swing starts, so a leftover value cannot set off a second one.
s16& combo(PlWork* u) { return u->obj.timer[0]; }
// Within reach: no live target (0) or the target in range (1).
bool within(PlWork* u, f32 reach) { return TargetLengthCk(u, reach) != 2; }
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
void melee_mot(PlWork* u, s32 entry, s32 blend = 0, f32 start = 0.0f) { PlMotSetAll(u, MOT_MELEE, entry, blend, start); }
void exchange_mot(PlWork* u) { PlMotSetAll(u, MOT_MELEE, 0, 8, 0.0f); }
s32 turning(PlWork* u) {
    GetTargetDir(u);
    return PlMoveDirY(u, 0);
}
s32 turning_air(PlWork* u) {
    GetTargetDir(u);
    return PlJumpDirY(u, 0);
}
void moving(PlWork* u) { Pl_RateXZ(u, u->move_dir); }
using pl_common::touch_mark;
using pl_common::drift;
// Each exchange phase calls this after advancing the motion. The rifle's part bit is handed over
// once the exchange reaches 6.0, so a phase that leaves the exchange early must not do so before
// that time.
void saber_draw(PlWork* u) {
    if (PlTime2CkU(u, 6.0f)) pl_melee_draw(u, kPl02RifleBit);
}
using pl_common::to_footwork;
using pl_common::swing_step;
// Besides the horizontal motion this empties the hit mask, so the new action can hit targets the
// last one already struck. The vertical speed in vec[1] is left alone.
void clear_motion(PlWork* u) {
    u->obj.accel = 0.0f;
    u->obj.speed = 0.0f;
    u->obj.given_hit = 0;
}
void first_hit(PlWork* u, u8 phase) {
    L(u).phase = phase;
    combo(u) = 0;
    voice(u);
}
using pl_common::hdist;
using pl_common::approach;

// ---- ground combo ----------------------------------------------------------------------------

void norm00_init(PlWork* u) {
    clear_motion(u);
    // A rifle in the hand means the exchange comes first. Otherwise the slash starts at once when
    // there is no live target or it is within 16.0, and only a farther target leads to the turn
    // and dash.
    if (u->weapon_in_hand == 1) {
        L(u).phase = 1;
        exchange_mot(u);
    } else if (within(u, kReach)) {
        first_hit(u, 4);
        melee_mot(u, 2);
    } else {
        L(u).phase = 2;
        u->act_timer = 10.0f;
        melee_mot(u, 1);
    }
}
void norm00_xchg(PlWork* u) {
    turning(u);
    PlMotMoveAll(u);
    saber_draw(u);
    if (!u->mot_u.status) return;
    // The raw result is needed here because within() merges 0 and 1. After an exchange a missing
    // target (0) ends the action, whereas norm00_init with the saber already out slashes without
    // one.
    const s32 r = TargetLengthCk(u, kReach);
    if (r == 2) {
        L(u).phase = 2;
        u->act_timer = 10.0f;
        melee_mot(u, 1);
    } else if (r == 1) {
        first_hit(u, 4);
        // The slash is entered at 3.0, the time at which norm00_main would give this same speed,
        // so it is set by hand.
        u->obj.speed = 1.0f;
        melee_mot(u, 2, 0, 3.0f);
    } else {
        to_footwork(u, 7);
    }
}
void norm00_turn(PlWork* u) {
    GetTargetDir(u);
    // The motion is held from 7.0 on while the turn lasts. norm00_dash carries on with the same
    // motion and starts moving at that time.
    if (u->mot_l.key_time < 7.0f) PlMotMoveAll(u);
    u->act_timer -= u->mot_l.rate;
    // The turn ends when PlMoveDirY returns nonzero or after 10.0 of motion time, whichever is
    // first, so a circling target cannot hold the unit here.
    if (!PlMoveDirY(u, 0) && u->act_timer > 0.0f) return;
    if (within(u, kReach)) {
        first_hit(u, 4);
        melee_mot(u, 2);
    } else {
        L(u).phase = 3;
        u->obj.speed = u->dash_speed;
        u->act_timer = u->dash_time;
    }
}
void norm00_dash(PlWork* u) {
    turning(u);
    PlMotMoveAll(u);
    if (PlTime2CkL(u, 31.0f)) u->obj.speed = 0.0f;
    // Until the wind-up reaches 7.0 the unit neither moves nor spends its dash time, so the full
    // dash_time goes into the run.
    if (u->mot_u.key_time < 7.0f) return;
    moving(u);
    u->act_timer -= u->mot_l.rate;
    // The slash comes even when the dash runs out short of the target. A target lost on the way
    // counts as within reach and also ends the dash.
    if (within(u, kReach) || u->act_timer <= 0.0f) {
        first_hit(u, 4);
        melee_mot(u, 2);
    }
}
void norm00_main(PlWork* u) {
    // Presses are counted before the time checks below, so one made in the last frame of the
    // window still counts at 19.0.
    combo(u) = s16(combo(u) + PlComboSwCk(u, 0, 6.0f, 19.0f, 1));
    if (!swing_step(u, 6)) return;
    if (PlTime2CkL(u, 3.0f)) u->obj.speed = 1.0f;
    if (PlTime2CkL(u, 19.0f)) u->obj.speed = combo(u) ? 0.12f : 0.0f;
    if (PlTime2CkU(u, 19.0f) && combo(u)) {
        L(u).phase = 5;
        u->obj.speed = 0.8333f;
        // Emptying the hit mask lets the second slash strike a target that the first one already
        // hit.
        u->obj.given_hit = 0;
        melee_mot(u, 3);
    }
}
void norm00_move(PlWork* u) {
    if (!swing_step(u, 6)) return;
    if (PlTime2CkL(u, 12.0f)) u->obj.speed = 0.0f;
}
const Phase norm00[] = {norm00_init, norm00_xchg, norm00_turn, norm00_dash, norm00_main, norm00_move};

// ---- air slash -------------------------------------------------------------------------------

void jump00_init(PlWork* u) {
    u->obj.given_hit = 0;
    // Row 7 is the start from an air dash, whose speed would carry the unit past its target. It is
    // cut to a sixteenth, so 3.2 becomes 0.2; other rows keep their horizontal speed. The vertical
    // speed is cut the same way in every case.
    if (u->atk_row == 7) {
        u->obj.speed /= 16.0f;
        u->obj.accel = 0.0f;
    }
    u->obj.vec[1] /= 16.0f;
    drift(u);
    if (u->weapon_in_hand == 1) {
        L(u).phase = 1;
        PlMotSetUpper(u, MOT_MELEE, 0, 8, 0.0f);
        PlMotSetLower(u, MOT_COMMON, 6, 32, 0.0f);
        return;
    }
    // The slash motion is set now but jump00_turn never advances it, so its first pose is held
    // while the unit turns.
    melee_mot(u, 7);
    if (within(u, kReach)) {
        L(u).phase = 4;
        voice(u);
    } else {
        L(u).phase = 2;
        u->act_timer = 10.0f;
    }
}
void jump00_xchg(PlWork* u) {
    drift(u);
    turning_air(u);
    PlMotMoveAll(u);
    saber_draw(u);
    if (!u->mot_u.status) return;
    const s32 r = TargetLengthCk(u, kReach);
    if (r == 2) {
        L(u).phase = 2;
        u->act_timer = 10.0f;
        melee_mot(u, 7);
    } else if (r == 1) {
        L(u).phase = 4;
        voice(u);
        melee_mot(u, 7);
    } else {
        PlSetFallL2(u, 8);
        PlSetFallU2(u, 8);
    }
}
void jump00_turn(PlWork* u) {
    drift(u);
    GetTargetDir(u);
    u->act_timer -= u->mot_l.rate;
    // As on the ground, the turn is given at most 10.0 of motion time. After that the dive starts
    // whether or not the unit faces its target.
    if (!PlJumpDirY(u, 0) && u->act_timer > 0.0f) return;
    if (within(u, kReach)) {
        L(u).phase = 4;
        voice(u);
    } else {
        L(u).phase = 3;
        u->act_timer = u->dash_time;
        PlBoostHoming(u, u->dash_speed, u->dash_rise);
    }
}
void jump00_main(PlWork* u) {
    turning(u);
    // The homing is renewed every frame with the same speeds as at the start of the dive, so the
    // path follows a moving target.
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    touch_mark(u);
    u->act_timer -= u->mot_l.rate;
    // The slash pose is held during the dive.
    if (within(u, kReach) || u->act_timer < 0.0f) PlMotMoveAll(u);
    // Inside 16.0 the motion starts to run; inside 10.0, or once it reaches 6.0, the dive ends. An
    // expired timer also starts the motion, so a dive that never gets close still finishes. A lost
    // target passes both distance tests at once.
    if (within(u, 10.0f) || PlTime2CkL(u, 6.0f)) {
        L(u).phase = 4;
        // The order matters: the braking is taken from the speed already quartered. A dive at 3.2
        // goes on at 0.8 with an acceleration of -0.05, which uses the speed up in 16 steps.
        u->obj.speed /= 4.0f;
        u->obj.accel = -u->obj.speed / 16.0f;
        u->obj.vec[1] = 0.0f;
        voice(u);
    }
}
void jump00_term(PlWork* u) {
    turning(u);
    drift(u);
    // The braking set by jump00_main would otherwise run on past zero and push the unit backward.
    if (u->obj.speed < 0.0f) {
        u->obj.speed = 0.0f;
        u->obj.accel = 0.0f;
    }
    // With boost_count nonzero the recovery can be cut short at 24.0; with zero the motion has to
    // play to its end.
    if (PlMotMoveAll(u) || (PlTime2CkL(u, 24.0f) && u->obj.boost_count)) {
        PlSetFallL(u);
        PlSetFallU(u);
    }
}
const Phase jump00[] = {jump00_init, jump00_xchg, jump00_turn, jump00_main, jump00_term};

// ---- air plunge ------------------------------------------------------------------------------

constexpr f32 kPlungeStep = 0.3223f, kPlungeCap = 2.0343f;

// The aim point: 3.0 short of the target and 20.0 above it, or 50.0 ahead
// at the floor's height plus 20.0 (kept in the type area).
void plunge_point(PlWork* u, f32* p, bool fix) {
    Pl02Private* pv = type_area_of<Pl02Private>(u);
    const ObjWork* t = u->lock_target;
    if (t) {
        // The point lies on the line back to the unit: at a distance of 30.0, k is 0.1 and the aim
        // is 27.0 away. Closer than 3.0, k exceeds 1 and the point falls behind the unit. At zero
        // distance k stays 0, which avoids the division and aims straight above the target.
        const f32 d = hdist(u->obj.pos, t->pos);
        const f32 k = d > 0.0f ? 3.0f / d : 0.0f;
        p[0] = t->pos[0] - (t->pos[0] - u->obj.pos[0]) * k;
        p[2] = t->pos[2] - (t->pos[2] - u->obj.pos[2]) * k;
        p[1] = t->pos[1] + 20.0f;
        p[3] = 1.0f;
        return;
    }
    // Without a target the point is fixed once, as the dash begins. Later calls pass false and
    // read it back; working it out again from the moving unit would keep it 50.0 ahead forever.
    if (fix) {
        f32 q[4] = {u->obj.pos[0] + gSin(u->move_dir) * 50.0f, u->obj.pos[1],
                    u->obj.pos[2] + gCos(u->move_dir) * 50.0f, 1.0f};
        q[1] = PlGetFloorHit(&u->obj, u->obj.pos) + 20.0f;
        for (int i = 0; i < 4; i++) pv->plunge_point[i] = q[i];
    }
    for (int i = 0; i < 4; i++) p[i] = pv->plunge_point[i];
}

void jump01_init(PlWork* u) {
    clear_motion(u);
    drift(u);
    if (u->weapon_in_hand == 1) {
        L(u).phase = 1;
        PlMotSetUpper(u, MOT_MELEE, 0, 8, 0.0f);
        PlMotSetLower(u, u->weapon_in_hand, 6, 18, 0.0f);
    } else {
        L(u).phase = 2;
        u->act_timer = 10.0f;
        melee_mot(u, 4);
    }
}
void jump01_xchg(PlWork* u) {
    turning_air(u);
    drift(u);
    PlMotMoveAll(u);
    saber_draw(u);
    if (!u->mot_u.status) return;
    // After an exchange the plunge needs a target and otherwise turns into a fall. With the saber
    // already in hand, jump01_init goes on without one and the stored point ahead is used.
    if (!u->lock_target) {
        PlSetFallL2(u, 8);
        PlSetFallU2(u, 8);
        return;
    }
    L(u).phase = 2;
    u->act_timer = 10.0f;
    melee_mot(u, 4);
}
void jump01_turn(PlWork* u) {
    drift(u);
    GetTargetDir(u);
    u->act_timer -= u->mot_l.rate;
    if (!PlJumpDirY(u, 0) && u->act_timer >= 0.0f) return;
    f32 p[4];
    plunge_point(u, p, true);
    L(u).phase = 3;
    // The speed covers the distance in exactly the 34.0 of the timer: 50.0 ahead gives about 1.47.
    u->obj.speed = hdist(u->obj.pos, p) / 34.0f;
    u->act_timer = 34.0f;
    u->move_dir = u->obj.ang[1];
    voice(u);
}
void jump01_dash(PlWork* u) {
    ObjWork& o = u->obj;
    o.boost_count = 2;
    turning(u);
    PlMotMoveAll(u);
    u->act_timer -= u->mot_l.rate;
    f32 p[4];
    plunge_point(u, p, false);
    const f32 d = hdist(o.pos, p), dy = p[1] - o.pos[1];
    // The speed wanted is the distance left over the time left, so unit and timer arrive together
    // even if the target moves: 30.0 with 15.0 left asks for 2.0. At or below zero the division is
    // skipped and the bare distance is used.
    const f32 want = u->act_timer > 0.0f ? d / u->act_timer : d;
    o.speed = approach(o.speed, want, kPlungeStep);
    if (o.speed > kPlungeCap) o.speed = kPlungeCap;
    const f32 want_y = u->act_timer > 0.0f ? dy / u->act_timer : dy;
    o.vec[1] = approach(o.vec[1], want_y, kPlungeStep);
    // Only the rise is capped; a downward speed passes this test unchanged.
    if (o.vec[1] > kPlungeCap) o.vec[1] = kPlungeCap;
    const f32 rate = u->mot_l.rate;
    // Position and timer both scale with the motion rate, so a slowed motion covers the same path
    // in more frames.
    o.pos[0] += gSin(u->move_dir) * o.speed * rate;
    o.pos[2] += gCos(u->move_dir) * o.speed * rate;
    o.pos[1] += o.vec[1] * rate;
    touch_mark(u);
    const f32 dd = std::sqrt(d * d + dy * dy);
    // Closeness counts only in the last 8.0 of the 34.0, so a plunge begun near its point still
    // flies at least 26.0 before dropping. The timer's end forces the drop at any distance.
    if ((dd < 6.0f && u->act_timer <= 8.0f) || u->act_timer <= 0.0f) {
        o.accel = o.speed = 0.0f;
        L(u).phase = 4;
        o.vec[1] = -1.6f;
    }
}
// Shared by the plunge and the leap, which pass the index of their own recovery phase. All speeds
// are cleared so that the fall does not carry on into the ground motion.
void landing(PlWork* u, u8 phase) {
    ObjWork& o = u->obj;
    L(u).phase = phase;
    o.vec2[1] = o.vec[1] = o.accel = o.speed = 0.0f;
    PlLandParaSet(u);
    PlSmokeSet(u, o.pos);
    melee_mot(u, 5);
}
void jump01_main(PlWork* u) {
    turning(u);
    Pl_RateXZ3(u, u->move_dir, 2.0f);
    PlMotMoveAll(u);
    if (Ckpl_TouchDown2(u)) landing(u, 5);
}
void jump01_term(PlWork* u) {
    if (PlMotMoveAll(u)) to_footwork(u, 4);
}
const Phase jump01[] = {jump01_init, jump01_xchg, jump01_turn, jump01_dash, jump01_main, jump01_term};

// ---- leaping slash ---------------------------------------------------------------------------

void crouch(PlWork* u) {
    L(u).phase = 2;
    PlMotSetAll(u, MOT_COMMON, 2, 0, 8.0f);
}
void move00_init(PlWork* u) {
    clear_motion(u);
    if (u->weapon_in_hand == 1) {
        L(u).phase = 1;
        exchange_mot(u);
    } else {
        crouch(u);
    }
}
void move00_xchg(PlWork* u) {
    turning(u);
    PlMotMoveAll(u);
    saber_draw(u);
    if (!u->mot_u.status) return;
    if (u->lock_target) crouch(u);
    else to_footwork(u, 7);
}
void move00_turn(PlWork* u) {
    turning(u);
    PlMotMoveAll(u);
    if (!u->mot_l.status) return;
    ObjWork& o = u->obj;
    L(u).phase = 3;
    u->act_timer = 20.0f;
    f32 d = 35.0f;
    // The leap is at least 35.0 long, also without a target, so a close target is still met with a
    // full jump.
    if (u->lock_target) d = std::fmax(hdist(o.pos, u->lock_point), 35.0f);
    // The distance is split 70 to 30 between climb and fall, and act_timer2 keeps the fall's
    // share. For 100.0 that is 70.0 over 20 units of time, a speed of 3.5, with 30.0 kept.
    u->act_timer2 = d - 0.7f * d;
    o.speed = 0.7f * d / 20.0f;
    o.accel = 0.0f;
    o.vec[1] = 1.25f;
    PlJumpParaSet(u);
    voice(u);
    melee_mot(u, 4);
}
void move00_jump(PlWork* u) {
    turning(u);
    PlMotMoveAll(u);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    u->obj.boost_count = 2;
    u->act_timer -= u->mot_l.rate;
    if (u->act_timer >= 0.0f) return;
    L(u).phase = 4;
    // The stored 30 percent is spread over 20.0 again: the 30.0 left of a 100.0 leap gives 1.5.
    // The fall itself lasts until touchdown, not for a set time.
    u->obj.speed = u->act_timer2 / 20.0f;
    u->obj.vec[1] = -0.8f;
}
void move00_fall(PlWork* u) {
    turning_air(u);
    Pl_RateXZ3(u, u->move_dir, 2.0f);
    PlMotMoveAll(u);
    if (Ckpl_TouchDown2(u)) landing(u, 5);
}
void move00_term(PlWork* u) {
    // landing() left the speed at zero, so this moves nothing until 36.0. From there to 54.0 the
    // unit slides forward by about 4.0 along its facing.
    Pl_RateXZ(u, u->obj.ang[1]);
    if (PlMotMoveAll(u)) {
        to_footwork(u, 4);
        return;
    }
    if (PlTime2CkL(u, 36.0f)) u->obj.speed = 0.2222f;
    if (PlTime2CkL(u, 54.0f)) u->obj.speed = 0.0f;
}
const Phase move00[] = {move00_init, move00_xchg, move00_turn, move00_jump, move00_fall, move00_term};

// ---- rising slash ----------------------------------------------------------------------------

void move01_init(PlWork* u) {
    clear_motion(u);
    if (u->weapon_in_hand == 1) {
        L(u).phase = 1;
        exchange_mot(u);
    } else {
        L(u).phase = 2;
        u->act_timer = 10.0f;
    }
}
void move01_xchg(PlWork* u) {
    turning(u);
    PlMotMoveAll(u);
    if (u->mot_u.status) {
        to_footwork(u, 7);
        return;
    }
    saber_draw(u);
    // With a target the exchange is cut off at 9.0, after the saber was drawn at 6.0. Without one
    // it plays to its end and the action stops.
    if (PlTime2CkU(u, 9.0f) && u->lock_target) {
        L(u).phase = 2;
        u->act_timer = 10.0f;
    }
}
void move01_turn(PlWork* u) {
    GetTargetDir(u);
    // No motion was set for this phase, so the one already running goes on until the slash is
    // blended in over 4.
    PlMotMoveAll(u);
    u->act_timer -= u->mot_l.rate;
    if (!PlMoveDirY(u, 0) && u->act_timer > 0.0f) return;
    first_hit(u, 3);
    u->obj.speed = 1.1867f;
    melee_mot(u, 6, 4);
}
void move01_main(PlWork* u) {
    // The landing row leads to this family too, but only row 6 counts presses. A rising slash
    // begun from a landing therefore has a single swing.
    if (u->atk_row == 6) combo(u) = s16(combo(u) + PlComboSwCk(u, 0, 6.0f, 19.0f, 1));
    turning(u);
    moving(u);
    PlMotMoveAll(u);
    if (u->mot_u.status) {
        to_footwork(u, 7);
        return;
    }
    if (PlTime2CkU(u, 15.0f)) u->obj.speed = 0.0f;
    if (PlTime2CkL(u, 19.0f) && combo(u)) {
        L(u).phase = 4;
        u->obj.speed = 0.5227f;
        melee_mot(u, 10);   // the hit mask stays: the second swing hits only what the first missed
    }
}
void move01_term(PlWork* u) {
    if (!swing_step(u, 8)) return;
    if (PlTime2CkL(u, 22.0f)) u->obj.speed = 0.0f;
}
const Phase move01[] = {move01_init, move01_xchg, move01_turn, move01_main, move01_term};

// ---- step slash ------------------------------------------------------------------------------

void step_mot(PlWork* u) {
    L(u).phase = 2;
    u->act_timer = 10.0f;
    melee_mot(u, 9, 3);
}
void step00_init(PlWork* u) {
    clear_motion(u);
    if (u->weapon_in_hand == 1) {
        L(u).phase = 1;
        exchange_mot(u);
    } else {
        step_mot(u);
    }
}
void step00_xchg(PlWork* u) {
    turning(u);
    PlMotMoveAll(u);
    saber_draw(u);
    if (!u->mot_u.status) return;
    if (u->lock_target) step_mot(u);
    else to_footwork(u, 7);
}
// Turns twice a frame: once before the timer and once after it.
void step00_turn(PlWork* u) {
    turning(u);
    // step_mot has already set the slash, and its wind-up is held at about 3.0 until the turn is
    // done. step00_main then plays on from there without setting a motion.
    if (u->mot_u.key_time < 3.0f) PlMotMoveAll(u);
    u->act_timer -= u->mot_u.rate;
    if (!PlMoveDirY(u, 0) && u->act_timer > 0.0f) return;
    L(u).phase = 3;
    u->obj.speed = 0.7938f;
    voice(u);
}
void step00_main(PlWork* u) {
    if (!swing_step(u, 6)) return;
    if (PlTime2CkU(u, 19.0f)) u->obj.speed = 0.0f;
}
const Phase step00[] = {step00_init, step00_xchg, step00_turn, step00_main};

using pl_common::Family;
using pl_common::family;
// The order must match the action numbers in the rows of Pl02_Atck_Norm_Dat: action 2, the jump
// pressed in the air, picks jump01.
const Family atck_norm_jmp[] = {family(norm00), family(jump00), family(jump01),
                                family(move00), family(move01), family(step00)};

}  // namespace

// A family or phase byte beyond its table ends the action where it stands
// instead of jumping through memory.
void pl02L_atck_norm(PlWork* u) {
    if (pl_common::run_family(u, u->act_l, atck_norm_jmp)) return;
    // In the air only a fall is a valid way out, since footwork belongs to the ground.
    if (u->air_state) PlSetFallL(u);
    else to_footwork(u, 6);
}
