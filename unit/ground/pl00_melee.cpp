// Unit type 0x00: the melee families of lower slot 0: the ground combos
// (standing, stepping, rising, landing slash, two blades) and the air and
// leaping melee (air melee, air plunge, leap, boost dive).
#include <cmath>

#include "engine/gmath.h"
#include "services/sound.h"
#include "unit/ground/pl00.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_homing.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"

namespace {

using Phase = void (*)(PlWork*);

// Runs the lower-body melee attacks as small state machines: an attack's table holds one function
// per phase, and the phase stored in act_l picks the one that runs in an update. Ground attacks go
// from an init, through a blade exchange if the gun is in hand, to swings, often with a turn or a
// dash before them. Air attacks drift or home in and end in a fall or a landing. The phases share
// act_timer, obj.timer, speed and given_hit, so a transition has to set what the next phase reads.
// Phase numbers are table indexes, so tables and numbers must change together.
PlActWord& L(PlWork* u) { return u->act_l; }
// Counter fed by window() and read at a later branch frame, so an early press is remembered. It is
// plain obj.timer[0] and must be zeroed before a new swing starts counting.
s16& combo(PlWork* u) { return u->obj.timer[0]; }
// Latch of the boost dive: 0 until the slowdown for a landed hit has been applied, then 1.
s16& aux(PlWork* u) { return u->obj.timer[1]; }
f32& speed(PlWork* u) { return u->obj.speed; }
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
void mot(PlWork* u, s32 entry, s32 blend = 0, f32 start = 0.0f) { PlMotSetAll(u, MOT_MELEE, entry, blend, start); }
// The target direction is refreshed before the turn uses it. The turn phases take a nonzero result
// of PlMoveDirY as the sign that turning is finished.
s32 face(PlWork* u) {
    GetTargetDir(u);
    return PlMoveDirY(u, 0);
}
using pl_common::to_footwork;
using pl_common::swing_step;
using pl_common::touch_mark;
using pl_common::drift;
// Adds the switch check for frames from..to to the counter. The swing phases call it before
// swing_step, whose false result leaves the phase early.
void window(PlWork* u, f32 from, f32 to) { combo(u) = s16(combo(u) + PlComboSwCk(u, 0, from, to, 1)); }
// The first hit of a family: count cleared, speed, the voice line, the motion.
void first_hit(PlWork* u, u8 phase, f32 v, s32 entry, s32 blend = 0) {
    // given_hit is not touched here: the ground inits have already cleared it through entry_xchg.
    L(u).phase = phase;
    combo(u) = 0;
    speed(u) = v;
    voice(u);
    mot(u, entry, blend);
}
// The next hit of a chain: count and hit mask cleared, the motion.
void next_hit(PlWork* u, u8 phase, s32 entry) {
    L(u).phase = phase;
    combo(u) = 0;
    // The mask still holds the hits of the previous swing, so it has to be emptied for the new
    // one. Speed is left alone: callers set it themselves or let the old value carry over.
    u->obj.given_hit = 0;
    mot(u, entry);
}
using pl_common::hdist;
using pl_common::approach;

// The entry test of every init: speed, accel and hit mask cleared; with the
// gun or hammer in hand the blade exchange (phase 1). True when it started.
bool entry_xchg(PlWork* u) {
    u->obj.speed = u->obj.accel = 0.0f;
    u->obj.given_hit = 0;
    if (u->weapon_in_hand != 1) return false;
    // The ground tables all keep their exchange function at index 1, which is why one entry test
    // can serve every one of them.
    L(u).phase = 1;
    mot(u, 0, 4);
    return true;
}
// The ground blade exchange; true in the update of the hand-over (upper
// frame 9, with a target unless `any` is set).
bool ground_xchg(PlWork* u, bool any = false) {
    face(u);
    PlMotMoveAll(u);
    Pl_RateXZ(u, u->move_dir);
    // Tested before the frame checks, so an exchange that has run out goes to footwork and cannot
    // also report a hand-over. This is how an exchange without a target ends.
    if (u->mot_u.status) {
        to_footwork(u, 7);
        return false;
    }
    // The blade is drawn at frame 6, ahead of the hand-over at frame 9, so the swing that follows
    // starts with it in hand.
    if (PlTime2CkU(u, 6.0f)) pl_melee_draw(u, kPl00GunBit);
    return PlTime2CkU(u, 9.0f) && (any || u->lock_target);
}
// The air blade exchange of the air families: the draw and the hand-over as
// on the ground; the unit falls when the motion ends first.
bool air_xchg(PlWork* u, s32 dir_rate, bool plunge) {
    // The plunge turns before it drifts, while the other air attacks drift first, so the turn
    // affects the movement of the same update only in the plunge.
    if (plunge) {
        GetTargetDir(u);
        PlJumpDirY(u, dir_rate);
        drift(u);
    } else {
        drift(u);
        GetTargetDir(u);
        PlJumpDirY(u, dir_rate);
    }
    PlMotMoveAll(u);
    if (u->mot_u.status) {
        if (plunge) {
            PlSetFallL2(u, 7);
            PlSetFallU2(u, 7);
        } else {
            PlSetFallL(u);
            PlSetFallU(u);
        }
        return false;
    }
    if (PlTime2CkU(u, 6.0f)) pl_melee_draw(u, kPl00GunBit);
    // Unlike ground_xchg this does not look at the target; the callers test lock_target
    // themselves.
    return PlTime2CkU(u, 9.0f);
}
// The two channels get separate motions: the upper one plays the exchange, whose frames air_xchg
// tests, while the lower one keeps an air pose. Callers come here only with weapon_in_hand at 1,
// and the plunge uses that value as its motion group.
void air_xchg_start(PlWork* u, bool plunge) {
    L(u).phase = 1;
    PlMotSetUpper(u, MOT_MELEE, 0, 4, 0.0f);
    if (plunge) PlMotSetLower(u, u->weapon_in_hand, 6, 18, 0.0f);
    else PlMotSetLower(u, MOT_COMMON, 6, 32, 0.0f);
}
void landing_set(PlWork* u) {
    PlLandParaSet(u);
    PlSmokeSet(u, u->obj.pos);
}

// ---- standing combo (reach 16) ----------------------------------------------------------------

constexpr f32 kNormReach = 16.0f;
void norm00_turn_start(PlWork* u, s32 blend) {
    L(u).phase = 2;
    u->act_timer = 10.0f;
    mot(u, 1, blend);
}
// A length check of 2 means the target is out of reach and leads to turn and dash. Any other
// result, including the one for no target, swings at once.
void norm00_init(PlWork* u) {
    if (entry_xchg(u)) return;
    if (TargetLengthCk(u, kNormReach) != 2) first_hit(u, 4, 1.1923f, 2);
    else norm00_turn_start(u, 4);
}
void norm00_xchg(PlWork* u) {
    if (ground_xchg(u)) norm00_turn_start(u, 0);
}
// Turns until the body faces the target or 10 frames have passed. At rate 1 the timer reaches 0 in
// the 10th update, and the test on > 0 lets go there. Without a target the swing starts on the
// spot instead of dashing.
void norm00_turn(PlWork* u) {
    GetTargetDir(u);
    // Holds the motion near frame 2 while turning; the dash phase plays it on from there.
    if (u->mot_l.key_time < 2.0f) PlMotMoveAll(u);
    u->act_timer -= u->mot_l.rate;
    if (!PlMoveDirY(u, 0) && u->act_timer > 0.0f) return;
    if (!u->lock_target) {
        first_hit(u, 4, 1.1923f, 2);
        return;
    }
    L(u).phase = 3;
    speed(u) = u->dash_speed;
    u->act_timer = u->dash_time;
}
void norm00_dash(PlWork* u) {
    face(u);
    PlMotMoveAll(u);
    // Movement and the dash timer wait until the upper motion reaches frame 3, so dash_time is
    // spent on travel and not on the wind-up.
    if (u->mot_u.key_time < 3.0f) return;
    Pl_RateXZ(u, u->move_dir);
    u->act_timer -= u->mot_l.rate;
    // Swings on reaching the target or when the time runs out, so a target that keeps moving away
    // cannot prolong the dash.
    if (TargetLengthCk(u, kNormReach) == 1 || u->act_timer < 0.0f) first_hit(u, 4, 1.1923f, 2);
}
// The window covers frames 10 to 16 but the branch comes at 23, so a press is stored in the
// counter and used later. Without one the speed is zeroed and the motion plays out.
void norm00_main(PlWork* u) {
    window(u, 10.0f, 16.0f);
    if (!swing_step(u, 11)) return;
    if (PlTime2CkL(u, 3.0f)) speed(u) = 1.1923f;
    if (PlTime2CkL(u, 18.0f)) speed(u) = 0.0f;
    if (PlTime2CkU(u, 23.0f)) {
        if (combo(u)) next_hit(u, 5, 3);
        else speed(u) = 0.0f;
    }
}
void norm00_move(PlWork* u) {
    window(u, 19.0f, 24.0f);
    face(u);
    Pl_RateXZ(u, u->move_dir);
    // Returns straight after the switch to footwork; the frame checks below would otherwise still
    // act on speed or start another hit.
    if (PlMotMoveAll(u)) {
        PlSetFWorkL(u, 6);
        PlSetFWorkU2(u, 6);
        return;
    }
    if (PlTime2CkL(u, 21.0f)) speed(u) = 0.5923f;
    // next_hit keeps the speed, so with a press the 0.12 creep carries into the final swing until
    // its frame 6 sets 0.77025.
    if (PlTime2CkL(u, 34.0f)) speed(u) = combo(u) ? 0.12f : 0.0f;
    if (PlTime2CkU(u, 38.0f)) {
        if (combo(u) > 0) {
            voice(u);
            next_hit(u, 6, 4);
        } else {
            speed(u) = 0.0f;
        }
    }
}
void norm00_term(PlWork* u) {
    if (!swing_step(u, 8)) return;
    if (PlTime2CkL(u, 6.0f)) speed(u) = 0.77025f;
    if (PlTime2CkL(u, 29.0f)) speed(u) = 0.0f;
}
const Phase atck_norm00[] = {norm00_init, norm00_xchg, norm00_turn, norm00_dash, norm00_main, norm00_move, norm00_term};

// ---- stepping combo (reach 20 from the init and the dash, 16 after a turn) ---------------------

void step00_first(PlWork* u) { first_hit(u, 4, 1.15f, 14, 3); }
// Starts the motion at frame 3 and, since step00_turn never advances it, holds that pose for the
// whole turn.
void step00_turn_start(PlWork* u) {
    L(u).phase = 2;
    u->act_timer = 10.0f;
    mot(u, 1, 0, 3.0f);
}
void step00_init(PlWork* u) {
    if (entry_xchg(u)) return;
    if (TargetLengthCk(u, 20.0f) != 2) step00_first(u);
    else step00_turn_start(u);
}
// The reach here is 16, not the 20 of the init. A target 18 away is hit directly from the init,
// but after an exchange it goes through the turn into the dash, whose own reach of 20 then ends it
// quickly.
void step00_xchg(PlWork* u) {
    if (!ground_xchg(u)) return;
    if (TargetLengthCk(u, 16.0f) != 2) step00_first(u);
    else step00_turn_start(u);
}
void step00_turn(PlWork* u) {
    GetTargetDir(u);
    u->act_timer -= u->mot_u.rate;
    // The test is on >= 0, so at rate 1 the turn may last 11 updates: the timer is 0 after the
    // 10th and falls below only in the next.
    if (!PlMoveDirY(u, 0) && u->act_timer >= 0.0f) return;
    if (TargetLengthCk(u, 16.0f) != 2) {
        step00_first(u);
        return;
    }
    L(u).phase = 3;
    speed(u) = u->dash_speed;
    u->act_timer = u->dash_time;
}
void step00_dash(PlWork* u) {
    face(u);
    PlMotMoveAll(u);
    Pl_RateXZ(u, u->move_dir);
    u->act_timer -= u->mot_l.rate;
    if (TargetLengthCk(u, 20.0f) == 1 || u->act_timer < 0.0f) step00_first(u);
}
void step00_main(PlWork* u) {
    window(u, 9.0f, 14.0f);
    if (!swing_step(u, 3)) return;
    if (PlTime2CkU(u, 16.0f)) {
        if (combo(u)) {
            next_hit(u, 5, 15);
            // Set after next_hit, which leaves speed unchanged. The old 1.15 would otherwise carry
            // into the second slash.
            speed(u) = 0.656f;
        } else {
            speed(u) = 0.0f;
        }
    }
}
void step00_term(PlWork* u) {
    if (!swing_step(u, 4)) return;
    if (PlTime2CkU(u, 27.0f)) speed(u) = 0.0f;
}
const Phase atck_step00[] = {step00_init, step00_xchg, step00_turn, step00_dash, step00_main, step00_term};

// ---- rising slash -----------------------------------------------------------------------------

void revs00_init(PlWork* u) {
    if (!entry_xchg(u)) first_hit(u, 2, 1.3264f, 8);
}
void revs00_xchg(PlWork* u) {
    // Passing true skips the target test, because this attack has no turn or dash and swings the
    // way the unit faces even without a target.
    if (ground_xchg(u, true)) first_hit(u, 2, 1.3264f, 8);
}
void revs00_main(PlWork* u) {
    window(u, 7.0f, 15.0f);
    if (!swing_step(u, 7)) return;
    if (PlTime2CkU(u, 12.0f)) speed(u) = 0.24f;
    // The count was collected in frames 7 to 15. With at least one press the second slash starts
    // at 0.2692, otherwise the unit stops and finishes the motion.
    if (PlTime2CkU(u, 19.0f)) {
        if (combo(u) > 0) {
            next_hit(u, 3, 9);
            speed(u) = 0.2692f;
        } else {
            speed(u) = 0.0f;
        }
    }
}
void revs00_term(PlWork* u) {
    if (!swing_step(u, 7)) return;
    if (PlTime2CkU(u, 26.0f)) speed(u) = 0.0f;
}
const Phase atck_revs00[] = {revs00_init, revs00_xchg, revs00_main, revs00_term};

// ---- landing slash ----------------------------------------------------------------------------

void move01_init(PlWork* u) {
    if (entry_xchg(u)) return;
    L(u).phase = 2;
    u->act_timer = 10.0f;
}
void move01_xchg(PlWork* u) {
    if (!ground_xchg(u)) return;
    L(u).phase = 2;
    u->act_timer = 10.0f;
    PlMotSetAll(u, MOT_COMMON, 0, 0, 0.0f);
}
void move01_turn(PlWork* u) {
    GetTargetDir(u);
    PlMotMoveAll(u);
    u->act_timer -= u->mot_l.rate;
    if (!PlMoveDirY(u, 0) && u->act_timer >= 0.0f) return;
    first_hit(u, 3, 0.7222f, 7, 4);
}
// There is no button window here: the second motion follows by itself when the first one ends.
void move01_main(PlWork* u) {
    face(u);
    Pl_RateXZ(u, u->move_dir);
    if (!PlMotMoveAll(u)) return;
    L(u).phase = 4;
    speed(u) = 0.5926f;
    mot(u, 16);
}
void move01_term(PlWork* u) {
    if (!swing_step(u, 12)) return;
    if (PlTime2CkL(u, 27.0f)) speed(u) = 0.0f;
}
const Phase atck_move01[] = {move01_init, move01_xchg, move01_turn, move01_main, move01_term};

// ---- two-blade combo --------------------------------------------------------------------------

void hand_back(PlWork* u) {
    u->hand_model[0] = 1;
    u->part_bits |= kPl00HandBit;
}
void step01_turn_start(PlWork* u) {
    L(u).phase = 2;
    u->act_timer = 10.0f;
    mot(u, 17);
}
void step01_init(PlWork* u) {
    if (!entry_xchg(u)) step01_turn_start(u);
}
void step01_xchg(PlWork* u) {
    if (ground_xchg(u)) step01_turn_start(u);
}
// The motion was set by step01_turn_start but is not advanced here, so its first pose is held
// until step01_main plays it.
void step01_turn(PlWork* u) {
    GetTargetDir(u);
    u->act_timer -= u->mot_u.rate;
    if (!PlMoveDirY(u, 0) && u->act_timer >= 0.0f) return;
    L(u).phase = 3;
    // step01_main enters the slash without next_hit, so this is the zero that the window in
    // step01_atck counts up from.
    combo(u) = 0;
    speed(u) = 0.0f;
}
void step01_main(PlWork* u) {
    face(u);
    Pl_RateXZ(u, u->move_dir);
    if (PlMotMoveAll(u)) {
        L(u).phase = 4;
        speed(u) = 0.8133f;
        // The change of swing is made by hand here, so the hit mask must be cleared as next_hit
        // would do it. The same applies on leaving step01_move.
        u->obj.given_hit = 0;
        mot(u, 18);
        return;
    }
    if (PlTime2CkL(u, 5.0f)) speed(u) = 1.375f;
    if (PlTime2CkU(u, 13.0f)) speed(u) = 0.0f;
    if (PlTime2CkL(u, 14.0f)) {
        // From here the second blade is out: glow bit, hand model and part bit change together.
        // The later phases have to restore all three, the glow first and the hand some frames
        // after it.
        u->glow_state |= 0x10;
        u->hand_model[0] = 6;
        u->part_bits &= ~kPl00HandBit;
    }
}
void step01_atck(PlWork* u) {
    window(u, 4.0f, 14.0f);
    if (!swing_step(u, 10)) return;
    if (PlTime2CkU(u, 15.0f)) {
        if (combo(u)) {
            next_hit(u, 5, 19);
            speed(u) = 0.35f;
            // Returns with glow and hand model untouched, because the chained slashes still use
            // the second blade; step01_term puts it away.
            return;
        }
        speed(u) = 0.0f;
        u->glow_state &= ~0x10;
    }
    if (PlTime2CkL(u, 31.0f)) hand_back(u);
}
void step01_move(PlWork* u) {
    face(u);
    Pl_RateXZ(u, u->move_dir);
    if (PlMotMoveAll(u)) {
        L(u).phase = 6;
        speed(u) = 0.4073f;
        u->obj.given_hit = 0;
        mot(u, 20);
        return;
    }
    if (PlTime2CkU(u, 10.0f)) speed(u) = 0.0f;
}
void step01_term(PlWork* u) {
    if (!swing_step(u, 6)) return;
    if (PlTime2CkL(u, 22.0f)) speed(u) = 0.0f;
    if (PlTime2CkU(u, 27.0f)) u->glow_state &= ~0x10;
    if (PlTime2CkU(u, 44.0f)) hand_back(u);
}
const Phase atck_step01[] = {step01_init, step01_xchg, step01_turn, step01_main, step01_atck, step01_move, step01_term};

// ---- air melee --------------------------------------------------------------------------------

void jump00_swing(PlWork* u) {
    L(u).phase = 4;
    u->obj.accel = -speed(u) / 16.0f;
    u->obj.vec[1] = 0.0f;
    voice(u);
}
// Speed is not cleared, unlike in the plunge, so the momentum of the jump carries on. With no
// target there is nothing to turn to and the swing starts immediately.
void jump00_init(PlWork* u) {
    u->obj.given_hit = 0;
    drift(u);
    if (u->weapon_in_hand == 1) {
        air_xchg_start(u, false);
    } else if (!u->lock_target) {
        jump00_swing(u);
        mot(u, 10);
    } else {
        L(u).phase = 2;
        u->act_timer = 10.0f;
        mot(u, 10);
    }
}
void jump00_xchg(PlWork* u) {
    drift(u);
    // The hand-over below goes by this result from the same update and not by lock_target, which
    // is why air_xchg is not used.
    const s32 seen = GetTargetDir(u);
    PlJumpDirY(u, 0);
    PlMotMoveAll(u);
    if (u->mot_u.status) {
        PlSetFallL(u);
        PlSetFallU(u);
        return;
    }
    if (PlTime2CkU(u, 6.0f)) pl_melee_draw(u, kPl00GunBit);
    if (PlTime2CkU(u, 9.0f) && seen) {
        L(u).phase = 2;
        u->act_timer = 10.0f;
        mot(u, 10);
    }
}
void jump00_main(PlWork* u) {
    drift(u);
    GetTargetDir(u);
    u->act_timer -= u->mot_l.rate;
    if (!PlJumpDirY(u, 0) && u->act_timer > 0.0f) return;
    if (u->lock_target) {
        L(u).phase = 3;
        u->act_timer = u->dash_time;
        PlBoostHoming(u, u->dash_speed, u->dash_rise);
    } else {
        L(u).phase = 4;
    }
}
void jump00_move(PlWork* u) {
    face(u);
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    touch_mark(u);
    u->act_timer -= u->mot_l.rate;
    // The wind-up is held still while the target is beyond 15 and dash time remains. After that
    // the motion runs, so it reaches its strike frame close to the target.
    if (TargetLengthCk(u, 15.0f) != 2 || u->act_timer < 0.0f) PlMotMoveAll(u);
    if (PlTime2CkU(u, 6.0f) || TargetLengthCk(u, 10.0f) == 1) {
        // Cut to a quarter before jump00_swing, which derives the deceleration from it: 2.4
        // becomes 0.6 and the accel -0.0375.
        speed(u) /= 4.0f;
        jump00_swing(u);
    }
}
void jump00_term(PlWork* u) {
    drift(u);
    // The constant deceleration would carry the speed below zero and drive the unit backwards, so
    // both are cleared once it goes negative.
    if (speed(u) < 0.0f) speed(u) = u->obj.accel = 0.0f;
    PlMotMoveAll(u);
    // The recovery normally lasts to the end of the motion, but a nonzero boost_count lets it end
    // from frame 24 on.
    if (u->mot_l.status || (u->mot_l.key_time >= 24.0f && u->obj.boost_count)) {
        PlSetFallL(u);
        PlSetFallU(u);
    }
}
const Phase atck_jump00[] = {jump00_init, jump00_xchg, jump00_main, jump00_move, jump00_term};

// ---- air plunge -------------------------------------------------------------------------------

void jump01_turn_start(PlWork* u) {
    L(u).phase = 2;
    u->act_timer = 10.0f;
    mot(u, 5);
}
void jump01_init(PlWork* u) {
    u->obj.speed = u->obj.accel = 0.0f;
    u->obj.given_hit = 0;
    drift(u);
    if (u->weapon_in_hand == 1) air_xchg_start(u, true);
    else jump01_turn_start(u);
}
void jump01_xchg(PlWork* u) {
    if (air_xchg(u, 0, true) && u->lock_target) jump01_turn_start(u);
}
void jump01_turn(PlWork* u) {
    drift(u);
    GetTargetDir(u);
    u->act_timer -= u->mot_l.rate;
    if (!PlJumpDirY(u, 0) && u->act_timer >= 0.0f) return;
    L(u).phase = 3;
    u->act_timer = u->dash_time;
    // Fixes the travel direction to where the body ended up after the turn, before the homing
    // phase begins.
    u->move_dir = u->obj.ang[1];
    voice(u);
}
// Homes in on the target until the motion reaches frame 23. The touch-down result is ignored here;
// jump01_main is the phase that reacts to it, so boost_count is reset on the way there.
void jump01_move(PlWork* u) {
    face(u);
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    PlMotMoveAll(u);
    u->obj.boost_count = 2;
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    Ckpl_TouchDown2(u);
    if (u->mot_l.key_time >= 23.0f) {
        L(u).phase = 4;
        u->obj.boost_count = 0;
    }
}
// Shared by the plunge and the leap. The phase passed in must be the index of blow_term in the
// caller's table: 5 for the plunge, 4 for the leap.
void landing_blow(PlWork* u, u8 phase) {
    L(u).phase = phase;
    ObjWork& o = u->obj;
    o.vec[0] = o.vec[1] = o.vec[2] = 0.0f;
    landing_set(u);
    mot(u, 6);
}
void jump01_main(PlWork* u) {
    face(u);
    Pl_RateXZ2(u, u->move_dir);
    PlMotMoveAll(u);
    if (!Ckpl_TouchDown2(u)) return;
    // A touch-down becomes the blow when the target is not beyond 13 or the motion has ended.
    // Otherwise the unit stays in this phase and tries again in the next update.
    if (TargetLengthCk(u, 13.0f) != 2 || u->mot_l.status) {
        u->obj.accel = u->obj.speed = 0.0f;
        landing_blow(u, 5);
    } else {
        u->obj.boost_count = 2;
    }
}
void blow_term(PlWork* u) {
    if (PlMotMoveAll(u)) to_footwork(u, 4);
}
const Phase atck_jump01[] = {jump01_init, jump01_xchg, jump01_turn, jump01_move, jump01_main, blow_term};

// ---- leaping attack ---------------------------------------------------------------------------

constexpr f32 kLeapFrames = 30.0f, kLeapStep = 0.3223f, kLeapCap = 2.0343f;

// The landing point: 5.0 short of the target on the line to the unit, or
// 50.0 ahead at the unit's height (kept in the type area).
void leap_point(PlWork* u, f32* p) {
    const ObjWork& o = u->obj;
    if (const ObjWork* t = u->lock_target) {
        f32 d[3] = {o.pos[0] - t->pos[0], o.pos[1] - t->pos[1], o.pos[2] - t->pos[2]};
        const f32 n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // With the unit 20 away, k is 0.25 and the point lies 5 from the target on the unit's
        // side. The guard covers both at the same spot: k is then 0 and the point is the target
        // itself. Closer than 5, k exceeds 1 and the point lies behind the unit.
        const f32 k = n > 0.0f ? 5.0f / n : 0.0f;
        for (int i = 0; i < 3; i++) p[i] = t->pos[i] + d[i] * k;
    } else {
        p[0] = o.pos[0] + 50.0f * gSin(u->move_dir);
        p[1] = o.pos[1];
        p[2] = o.pos[2] + 50.0f * gCos(u->move_dir);
    }
    f32* keep = pl00_private(u)->leap_point;
    for (int i = 0; i < 3; i++) keep[i] = p[i];
    keep[3] = 1.0f;
}
void crouch(PlWork* u) {
    L(u).phase = 2;
    PlMotSetAll(u, MOT_COMMON, 2, 0, 8.0f);
}
void move00_init(PlWork* u) {
    if (pl00_private(u)->shield_lost && u->atk_row == 12) {
        // 6 is the index of atck_step01 in atck_norm_jmp. The init of that family runs in the same
        // update and sets its own phase, so reordering the table means changing this number.
        L(u).action = 6;
        step01_init(u);
        return;
    }
    if (entry_xchg(u)) return;
    crouch(u);
}
void move00_xchg(PlWork* u) {
    if (ground_xchg(u)) crouch(u);
}
// The unit keeps facing the target while crouching and launches when the motion ends. The landing
// point is taken at that moment, not when the attack began.
void move00_turn(PlWork* u) {
    face(u);
    if (!PlMotMoveAll(u)) return;
    ObjWork& o = u->obj;
    L(u).phase = 3;
    o.vec2[1] = -0.15f;
    f32 p[3];
    leap_point(u, p);
    f32 dy = p[1] - o.pos[1];
    // Limits the launch speed: with dy held to 20 either way, vec[1] stays between about 1.58 and
    // 2.92.
    if (dy > 20.0f) dy = 20.0f;
    if (dy < -20.0f) dy = -20.0f;
    // Solves dy = v*t + a*t*t/2 for v with t = 30 and a = -0.15. On level ground v is 2.25; for a
    // target 20 higher it is 20/30 + 2.25, about 2.92.
    o.vec[1] = dy / kLeapFrames - (o.vec2[1] * kLeapFrames) / 2.0f;
    o.speed = hdist(o.pos, p) / kLeapFrames;
    u->act_timer = kLeapFrames;
    PlJumpParaSet(u);
    voice(u);
    mot(u, 5);
}
void move00_main(PlWork* u) {
    ObjWork& o = u->obj;
    face(u);
    PlMotMoveAll(u);
    u->act_timer -= u->mot_l.rate;
    if (u->lock_target) {
        f32 p[3];
        leap_point(u, p);
        // Steers towards the speed that covers the remaining distance in the remaining time: 30
        // units with 20 frames left asks for 1.5. The change per update is limited by kLeapStep.
        // Once the timer has run out the division is skipped and the last speed stays.
        if (u->act_timer > 0.0f) o.speed = approach(o.speed, hdist(o.pos, p) / u->act_timer, kLeapStep);
        if (o.speed >= kLeapCap) o.speed = kLeapCap;
    }
    const f32 rate = u->mot_l.rate;
    o.vec[0] = o.speed * gSin(u->move_dir);
    o.vec[2] = o.speed * gCos(u->move_dir);
    // Velocity is updated before position, so 30 steps at rate 1 from 2.25 give 67.5 - 69.75 =
    // -2.25. A level leap is thus back below its starting height when the 30 frames are over.
    o.vec[1] += o.vec2[1] * rate;
    for (int i = 0; i < 3; i++) o.pos[i] += o.vec[i] * rate;
    PlStageCeilCheck(u);
    if (!Ckpl_TouchDown2(u)) return;
    // Removes the downward pull set at the launch, which would otherwise outlast the leap.
    o.vec2[1] = 0.0f;
    landing_blow(u, 4);
}
const Phase atck_move00[] = {move00_init, move00_xchg, move00_turn, move00_main, blow_term};

// ---- boost dive -------------------------------------------------------------------------------

void boost00_turn_start(PlWork* u) {
    L(u).phase = 2;
    u->act_timer = 10.0f;
    mot(u, 12, 4);
}
void boost00_init(PlWork* u) {
    u->obj.given_hit = 0;
    drift(u);
    if (u->weapon_in_hand == 1) air_xchg_start(u, false);
    else boost00_turn_start(u);
}
void boost00_xchg(PlWork* u) {
    if (air_xchg(u, 2, false) && u->lock_target) boost00_turn_start(u);
}
void boost00_turn(PlWork* u) {
    drift(u);
    GetTargetDir(u);
    // The motion stops near frame 7 and stays there through the turn and the dive; boost00_term
    // lets it run on.
    if (u->mot_l.key_time < 7.0f) PlMotMoveAll(u);
    u->act_timer -= u->mot_l.rate;
    if (!PlJumpDirY(u, 2) && u->act_timer >= 0.0f) return;
    L(u).phase = 3;
    u->act_timer = 22.0f;
    PlBoostHoming(u, 2.6f, 2.6f);
}
void boost00_main(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 3);
    PlBoostHomingLimit(u, 0x3000, 2.6f, 2.6f);
    if (u->mot_l.key_time < 7.0f) PlMotMoveAll(u);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    touch_mark(u);
    u->act_timer -= u->mot_l.rate;
    // The distance is taken in three dimensions to lock_point, and only with a target. Without one
    // the dive lasts until its 22 frames have run out.
    const bool near = u->lock_target && std::sqrt((u->lock_point[0] - u->obj.pos[0]) * (u->lock_point[0] - u->obj.pos[0]) +
                                                  (u->lock_point[1] - u->obj.pos[1]) * (u->lock_point[1] - u->obj.pos[1]) +
                                                  (u->lock_point[2] - u->obj.pos[2]) * (u->lock_point[2] - u->obj.pos[2])) < 23.0f;
    if (!near && u->act_timer >= 0.0f) return;
    L(u).phase = 4;
    // A gentle deceleration of an eightieth per frame, kept if the swing misses. boost00_term
    // replaces it once a hit has landed.
    u->obj.accel = -speed(u) / 80.0f;
    u->obj.vec[1] *= 0.4f;
    // Reused as the length of the pause that boost00_term makes at frame 25.
    u->act_timer = 4.0f;
    combo(u) = 0;
    aux(u) = 0;
    voice(u);
}
void boost00_term(PlWork* u) {
    ObjWork& o = u->obj;
    // Steering stops only when a hit has landed and the motion has also reached frame 25; a miss
    // keeps turning to the target.
    if (!o.given_hit || u->mot_l.key_time < 25.0f) {
        GetTargetDir(u);
        PlMoveDirY(u, 3);
    }
    // A hit brakes harder, a thirty-second per frame: from 1.6 the accel goes from -0.02 to -0.05.
    // The latch makes this happen once. Recomputed every update, the accel would shrink with the
    // speed and the stop would drag out.
    if (o.given_hit && !aux(u)) {
        aux(u) = 1;
        o.accel = -o.speed / 32.0f;
    }
    Pl_RateXZ2(u, u->move_dir);
    if (o.speed < 0.0f) o.speed = o.accel = 0.0f;
    touch_mark(u);
    // Freezes the pose for 4 frames at frame 25. Movement is handled above this point, so the unit
    // keeps sliding during the pause.
    if (u->mot_l.key_time >= 25.0f && u->act_timer > 0.0f) {
        u->act_timer -= u->mot_l.rate;
        return;
    }
    if (PlMotMoveAll(u)) {
        PlSetFallL2(u, 25);
        PlSetFallU2(u, 25);
        return;
    }
    // From frame 44 a nonzero boost_count turns the recovery into a landing. If the motion ends
    // without that, the unit falls.
    if (u->mot_l.key_time >= 44.0f && o.boost_count) {
        L(u).phase = 5;
        o.vec2[1] = o.vec[1] = o.accel = o.speed = 0.0f;
        o.boost_count = 0;
        landing_set(u);
        PlMotSetAll(u, MOT_COMMON, 11, 0, 0.0f);
    }
}
void boost00_land(PlWork* u) {
    if (PlMotMoveAll(u)) to_footwork(u, 7);
}
const Phase atck_boost00[] = {boost00_init, boost00_xchg, boost00_turn, boost00_main, boost00_term, boost00_land};

using pl_common::Family;
using pl_common::family;
// The order is the action number held in act_l, and move00_init relies on the two-blade combo
// being entry 6.
const Family atck_norm_jmp[] = {family(atck_norm00), family(atck_jump00), family(atck_jump01),
                                family(atck_move00), family(atck_move01), family(atck_step00),
                                family(atck_step01), family(atck_revs00), family(atck_boost00)};

}  // namespace

void pl00L_atck_norm(PlWork* u) {
    if (!pl_common::run_family(u, u->act_l, atck_norm_jmp)) pl00_refuse_lower(u);
}
