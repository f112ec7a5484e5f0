// Unit type 0x00: the chained hammer (weapon sets 2 and 3). The unit plays
// its own motions and talks to the hammer object through hammer_cmd
// (unit/pl00_private.h): the ground attack norm_hammer, the air attack
// jump_hammer (both in lower slot 1) and hammer_after, the upper half waiting
// for the thrown hammer once the legs have finished.
#include "services/sound.h"
#include "unit/ground/pl00.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"

namespace {

using Phase = void (*)(PlWork*);

// The main command releases the throw after a spin; the two held bits must both stay set to keep
// the spin loop going.
constexpr u32 kCmdMain = 0x2, kCmdShotHeld = 0x200, kCmdJumpHeld = 0x2000;
constexpr u8 kGuardStruck = 0x20, kGuardBroken = 0x40;
constexpr u8 kThrown = 0x2;   // act_l.sub of the air wind-up's touch-down: the throw is out

// The command is a handshake with the hammer object. This code requests 1 to spin, 2 to go from
// the spin to a throw, 4 at the throw, 5 at time 28 of the throw motion and 6 to give the spin up.
// It waits for 3 before winding up after a spin and for 0 before the catch; it requests neither of
// those two itself.
s8 cmd(PlWork* u) { return pl00_private(u)->hammer_cmd; }
void req(PlWork* u, s8 v) { pl00_hammer_req(u, v); }
PlActWord& L(PlWork* u) { return u->act_l; }
void zero_motion(PlWork* u) {
    ObjWork& o = u->obj;
    o.vec2[1] = o.vec[1] = o.accel = o.speed = 0.0f;
}
// Clearing the acceleration along with the speed keeps a braking knock-back from turning into
// movement the other way: 1.7 drops below zero after twelve additions of -0.15.
void speed_test(PlWork* u) {
    if (u->obj.speed <= 0.0f) u->obj.speed = u->obj.accel = 0.0f;
}

// The unit keeps turning to the target while actWork1 runs.
void turn_window(PlWork* u, bool air) {
    // spin_start sets the timer to 24, so at motion rate 1 the unit turns for 24 calls and then
    // keeps its heading.
    if (u->act_timer2 <= 0.0f) return;
    u->act_timer2 -= u->mot_l.rate;
    GetTargetDir2(u);
    if (air) PlJumpDirY(u, 1);
    else PlMoveDirY(u, 1);
}
// A blow that struck the spinning unit's guard and broke it knocks it back.
void knock_back(PlWork* u, bool air) {
    // Both bits are required, 0x60 together; a guard that was struck but held does not move the
    // unit.
    if ((u->obj.hit_result & (kGuardStruck | kGuardBroken)) != (kGuardStruck | kGuardBroken)) return;
    u->obj.speed = air ? 0.76f : 1.7f;
    u->obj.accel = air ? -0.034f : -0.15f;
}
void spin_move(PlWork* u, bool air) {
    // On the ground the slide goes opposite to the facing: the angle is 16 bits, so adding 0x8000
    // is half a turn, and 0xc000 wraps to 0x4000. In the air the current move direction is kept.
    if (air) Pl_RateXZ2(u, u->move_dir);
    else Pl_RateXZ(u, (u->obj.ang[1] + 0x8000) & 0xffff);
    speed_test(u);
}
// Callers set the start motion, entry 29, themselves because the air spin leaves the legs alone.
// The exchange phases pass refuse as false; a spin begun with the hammer already in hand passes
// true.
void spin_start(PlWork* u, bool refuse) {
    L(u).phase = 1;
    L(u).sub = 0;
    u->act_timer = 240.0f;
    u->act_timer2 = 24.0f;
    req(u, 1);
    if (refuse) u->attack_lock |= kPl00HammerRefuse;
}
// Spin motions on both channels on the ground, on the upper one in the air.
void spin_mot(PlWork* u, bool air, s32 entry, f32 start = 0.0f) {
    if (air) PlMotSetUpper(u, MOT_MELEE, entry, 0, start);
    else PlMotSetAll(u, MOT_MELEE, entry, 0, start);
}
// The end motion starts at the loop's current key time instead of 0, so the swing carries on from
// the pose it had reached.
void spin_end(PlWork* u, bool air, s8 command) {
    u->obj.defence_mask &= ~kPl00SpinHit;
    req(u, command);
    spin_mot(u, air, 31, u->mot_u.key_time);
}
// Steps of the spin by act_l.sub: 0 waits for the start motion, 1 loops with the hit flag on, 2
// gives a last chance to throw, 3 waits for the hammer to come home.
void spin_subs(PlWork* u, bool air) {
    u->act_timer -= u->mot_u.rate;
    switch (L(u).sub) {
        case 0:
            if (!u->mot_u.status) return;
            L(u).sub = 1;
            u->obj.defence_mask |= kPl00SpinHit;
            spin_mot(u, air, 30);
            return;
        case 1:
            // Letting go of either button ends the loop, and so does the 240 limit, which has been
            // running since the start motion.
            if ((u->cmd & kCmdShotHeld) && (u->cmd & kCmdJumpHeld) && u->act_timer > 0.0f) return;
            L(u).sub = 2;
            // The timer is reused as the throw window. At rate 1 it runs out on the 30th call, and
            // a press on that same call still throws because the command is tested first.
            u->act_timer = 30.0f;
            return;
        case 2:
            if (u->cmd & kCmdMain) {
                // Phase 2 is the waiting phase in both the ground and the air table, so this step
                // serves both.
                L(u).phase = 2;
                L(u).sub = 0;
                spin_end(u, air, 2);
            } else if (u->act_timer <= 0.0f) {
                L(u).sub = 3;
                spin_end(u, air, 6);
            }
            return;
        default:
            if (cmd(u) != 0) return;
            if (air) {
                PlSetFallL2(u, 10);
                PlSetFallU2(u, 10);
            } else {
                PlSetFWorkL(u, 10);
                PlSetFWorkU(u);
            }
    }
}
// Runs once per throw: sub must be 0 when the throw phase begins and becomes 1 here. act_u.phase 1
// tells the later steps that the catch motion has been started.
void catch_test(PlWork* u) {
    if (L(u).sub != 0 || cmd(u) != 0) return;
    u->act_u.phase = 1;
    L(u).sub = 1;
    u->attack_lock &= ~kPl00HammerRefuse;
    PlMotSetUpper(u, MOT_SHOT, 26, 4, 0.0f);
}
// The legs are done: the upper half finishes the catch on its own.
void hand_over(PlWork* u) {
    // act_u.phase is left as it is: hammer_after reads 0 as still waiting for the hammer and 1 as
    // the catch already playing.
    u->act_u.action = 4;
    u->mode_u = 49;
}
// After the lower half returned to footwork or the fall.
void upper_after_legs(PlWork* u, bool air) {
    // The attack bit of the upper half is dropped here only if the catch has played out; otherwise
    // the half stays in the attack through the hand-over.
    if (u->act_u.phase && u->mot_u.status) {
        u->act_flags &= ~0x1;
        if (air) PlSetFallU(u);
        else PlSetFWorkU(u);
    } else {
        hand_over(u);
    }
}
void hammer_in_hand(PlWork* u) {
    if (PlTime2CkU(u, 6.0f)) pl_gun_draw(u, kPl00GunBit, 0);
}
// act_l.sub and act_u.phase must both be 0 before the throw phase, or catch_test would take the
// hammer for already caught.
void throw_out(PlWork* u) {
    L(u).phase = 4;
    L(u).sub = 0;
    u->act_u.phase = 0;
    u->attack_lock |= kPl00HammerRefuse;
    pi_voice_set(&u->obj, 0);
    req(u, 4);
}
// The upper half keeps its spin, wind-up or throw motion through the landing. The legs take entry
// 11 from group weapon_in_hand, 0 or 1, which are both the common list. act_l.sub is not touched.
void landing_set(PlWork* u, u8 phase) {
    L(u).phase = phase;
    zero_motion(u);
    PlSmokeSet(u, u->obj.pos);
    PlLandParaSet(u);
    PlMotSetLower(u, u->weapon_in_hand, 11, 0, 0.0f);
}

// ---- ground -----------------------------------------------------------------------------------

void windup_ground(PlWork* u) {
    L(u).phase = 3;
    u->obj.speed = 0.45f;
    GetTargetDir2(u);
    PlMotSetAll(u, MOT_SHOT, 24, 0, 0.0f);
}
void norm_hammer_init(PlWork* u) {
    zero_motion(u);
    u->obj.given_hit = 0;
    // With the blade still in hand the exchange in phase 5 comes first; it starts the throw or the
    // spin itself.
    if (u->weapon_in_hand == 0) {
        L(u).phase = 5;
        u->glow_state = 0;
        PlMotSetUpper(u, MOT_SHOT, 0, 8, 0.0f);
        PlMotSetLower(u, MOT_SHOT, 0, 18, 0.0f);
    } else if (L(u).action == 0) {
        windup_ground(u);
    } else {
        spin_start(u, true);
        PlMotSetAll(u, MOT_MELEE, 29, 0, 0.0f);
    }
}
void norm_hammer_spin(PlWork* u) {
    turn_window(u, false);
    knock_back(u, false);
    spin_move(u, false);
    PlMotMoveAll(u);
    spin_subs(u, false);
}
// The hammer decides when the wind-up begins: the unit goes on turning and sliding until the
// command reads 3.
void norm_hammer_ready(PlWork* u) {
    turn_window(u, false);
    knock_back(u, false);
    spin_move(u, false);
    PlMotMoveAll(u);
    if (cmd(u) == 3) windup_ground(u);
}
void norm_hammer_main(PlWork* u) {
    GetTargetDir2(u);
    PlMoveDirY(u, 1);
    Pl_RateXZ(u, u->move_dir);
    if (!PlMotMoveAll(u)) return;
    throw_out(u);
    u->obj.speed = 0.0f;
    PlMotSetAll(u, MOT_SHOT, 25, 0, 0.0f);
}
void norm_hammer_term(PlWork* u) {
    Pl_RateXZ(u, u->move_dir);
    PlMotMoveAll(u);
    if (u->mot_l.status) {
        u->obj.speed = 0.0f;
        u->act_flags &= ~0x2;
        PlSetFWorkL(u, 15);
        upper_after_legs(u, false);
        return;
    }
    // The recall must go out before the legs finish, since hammer_after waits for command 0 but
    // sends nothing.
    if (PlTime2CkU(u, 28.0f)) {
        u->obj.speed = 0.3462f;
        req(u, 5);
    }
    catch_test(u);
}
void norm_hammer_xchg(PlWork* u) {
    GetTargetDir2(u);
    PlMoveDirY(u, 1);
    PlMotMoveAll(u);
    if (u->mot_u.status) {
        PlSetFWorkL(u, 8);
        PlSetFWorkU(u);
        return;
    }
    hammer_in_hand(u);
    // The hammer is shown at time 6 and the attack takes over at 9. Without a locked target the
    // exchange plays to its end and the unit returns to footwork; the air version has no such
    // condition.
    if (!PlTime2CkU(u, 9.0f) || !u->lock_target) return;
    if (L(u).action == 0) {
        windup_ground(u);
    } else {
        spin_start(u, false);
        PlMotSetAll(u, MOT_MELEE, 29, 0, 0.0f);
    }
}
// Indexed by act_l.phase, so the order must match the numbers written in the code. A throw runs 0,
// 3, 4; a spin that ends in a throw runs 0, 1, 2, 3, 4; phase 5 comes in after 0 when the weapon
// must be exchanged.
const Phase norm_hammer_tbl[] = {norm_hammer_init, norm_hammer_spin, norm_hammer_ready,
                                 norm_hammer_main, norm_hammer_term, norm_hammer_xchg};

// ---- air --------------------------------------------------------------------------------------

void windup_air(PlWork* u) {
    L(u).phase = 3;
    PlMotSetUpper(u, MOT_SHOT, 24, 0, 0.0f);
}
void jump_hammer_init(PlWork* u) {
    Pl_RateXZ2(u, u->move_dir);
    // A unit already touching down goes to the plain landing before any motion or hammer command
    // is started.
    if (PlLandCheck(u, 0)) {
        L(u).phase = 6;
        return;
    }
    if (u->weapon_in_hand == 0) {
        L(u).phase = 5;
        u->glow_state = 0;
        PlMotSetUpper(u, MOT_SHOT, 0, 8, 0.0f);
    } else if (L(u).action == 1) {
        windup_air(u);
    } else {
        spin_start(u, true);
        PlMotSetUpper(u, MOT_MELEE, 29, 0, 0.0f);
    }
    // All three branches above set the upper half only, so the legs get their air motion here.
    PlMotSetLower(u, MOT_COMMON, 6, 10, 0.0f);
}
void jump_hammer_spin(PlWork* u) {
    turn_window(u, true);
    knock_back(u, true);
    spin_move(u, true);
    // The landing is tested before the motions advance; on touch-down the spin steps are skipped
    // and phase 7 carries the spin to the ground.
    if (Ckpl_TouchDown2(u)) return landing_set(u, 7);
    PlMotMoveAll(u);
    spin_subs(u, true);
}
void jump_hammer_ready(PlWork* u) {
    turn_window(u, true);
    knock_back(u, true);
    spin_move(u, true);
    if (Ckpl_TouchDown2(u)) return landing_set(u, 8);
    if (cmd(u) == 3) windup_air(u);
}
void jump_hammer_main(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    Pl_RateXZ2(u, u->move_dir);
    speed_test(u);
    if (Ckpl_TouchDown2(u)) {
        landing_set(u, 9);
        // The landing phase uses sub as two separate flags, so it has to start from 0.
        L(u).sub = 0;
        return;
    }
    if (!u->mot_u.status) return;
    throw_out(u);
    PlMotSetUpper(u, MOT_SHOT, 25, 0, 0.0f);
}
void jump_hammer_term(PlWork* u) {
    PlMotMoveAll(u);
    if (PlTime2CkU(u, 28.0f)) req(u, 5);
    catch_test(u);
    Pl_RateXZ2(u, u->move_dir);
    speed_test(u);
    // Sub survives the landing, so a catch already made in the air is not started again in phase
    // 10.
    if (Ckpl_TouchDown2(u)) return landing_set(u, 10);
    if (!u->mot_u.status) return;
    u->act_flags &= ~0x2;
    PlSetFallL(u);
    if (u->act_u.phase) PlSetFallU(u);
    else hand_over(u);
}
void jump_hammer_xchg(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    Pl_RateXZ2(u, u->move_dir);
    speed_test(u);
    if (PlLandCheck(u, 0)) {
        L(u).phase = 11;
        zero_motion(u);
        // Phase 0 switched the blade's light off for the exchange; if the landing comes while the
        // blade is still in hand, the light is put back.
        if (u->weapon_in_hand == 0) u->glow_state = 1;
        return;
    }
    hammer_in_hand(u);
    if (!PlTime2CkU(u, 9.0f)) return;
    if (L(u).action == 1) {
        windup_air(u);
    } else {
        spin_start(u, false);
        PlMotSetUpper(u, MOT_MELEE, 29, 0, 0.0f);
    }
}
void jump_hammer_land0(PlWork* u) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    if (!PlMotMoveAll(u)) return;
    PlSetFWorkL(u, 7);
    PlSetFWorkU(u);
}
// The touch-down phases of the spin and the wait: a ground turn, the air
// knock-back, a straight slide.
void touch_step(PlWork* u) {
    // touch_step does not lower act_timer, so the spin's time limit stands still while the unit
    // lands.
    turn_window(u, false);
    knock_back(u, true);
    Pl_RateXZ(u, u->move_dir);
    speed_test(u);
    PlMotMoveAll(u);
}
void jump_hammer_land1(PlWork* u) {
    touch_step(u);
    if (u->mot_u.status && u->mot_u.motion == 29) PlMotSetUpper(u, MOT_MELEE, 30, 0, 0.0f);
    if (!u->mot_l.status) return;
    // Action 0 selects norm_hammer, whose phase 1 is the ground spin; both must change together
    // because the same phase number means another step in the other table.
    L(u).action = 0;
    L(u).phase = 1;
    // The legs join the loop at the upper half's key time, so the two halves spin in step.
    PlMotSetLower(u, MOT_MELEE, 30, 0, u->mot_u.key_time);
}
void jump_hammer_land2(PlWork* u) {
    touch_step(u);
    if (!u->mot_l.status) return;
    L(u).action = 0;
    L(u).phase = 2;
    L(u).sub = 0;
    PlMotSetLower(u, MOT_MELEE, 30, 6, 0.0f);
}
// Two things must happen, in either order: the legs reach time 13 (sub bit 0x1) and the wind-up
// ends with the throw (bit 0x2). The legs' motion is held once they are there; with sub at 3 the
// ground throw phase takes over.
void jump_hammer_land3(PlWork* u) {
    u->move_dir = u->obj.ang[1];
    if (!(L(u).sub & 1)) {
        PlMotMoveLower(u);
        if (PlTime2CkL(u, 13.0f)) L(u).sub |= 1;
    }
    PlMotMoveUpper(u);
    if (!(L(u).sub & kThrown) && u->mot_u.status) {
        L(u).sub |= kThrown;
        u->act_u.phase = 0;
        req(u, 4);
        pi_voice_set(&u->obj, 0);
    }
    if ((L(u).sub & kThrown) && (L(u).sub & 1)) {
        L(u).action = 0;
        L(u).phase = 4;
        L(u).sub = 0;
        u->obj.speed = 0.0f;
        // Starting at 27 skips the swing, as the throw is already out, but leaves the mark at 28
        // ahead so that norm_hammer_term still sends command 5.
        PlMotSetAll(u, MOT_SHOT, 25, 10, 27.0f);
    }
}
void jump_hammer_land4(PlWork* u) {
    u->move_dir = u->obj.ang[1];
    PlMotMoveAll(u);
    if (PlTime2CkU(u, 28.0f)) req(u, 5);
    catch_test(u);
    // With the command still at 4 the recall has not been sent, and the upper half could not send
    // it after the hand-over, so the legs wait for 5 or 0.
    if (!u->mot_l.status || (cmd(u) != 5 && cmd(u) != 0)) return;
    u->obj.speed = 0.0f;
    u->act_flags &= ~0x2;
    PlSetFWorkL(u, 12);
    upper_after_legs(u, false);
}
void jump_hammer_land5(PlWork* u) {
    u->move_dir = u->obj.ang[1];
    if (!PlMotMoveAll(u)) return;
    PlSetFWorkL(u, 7);
    if (u->weapon_in_hand == 0) u->glow_state = 1;
    PlSetFWorkU(u);
}
// Phases 0 to 5 mirror the ground table. 6 is a landing before the attack began, 7 to 10 are
// touch-downs during the spin, the wait, the wind-up and the throw, and 11 is one during the
// exchange.
const Phase jump_hammer_tbl[] = {jump_hammer_init,  jump_hammer_spin,  jump_hammer_ready, jump_hammer_main,
                                 jump_hammer_term,  jump_hammer_xchg,  jump_hammer_land0, jump_hammer_land1,
                                 jump_hammer_land2, jump_hammer_land3, jump_hammer_land4, jump_hammer_land5};

// The bound comes from the table's own size: phase 6 is refused on the ground, where there are six
// entries, but valid in the air, where there are twelve.
template <std::size_t N>
void run(PlWork* u, const Phase (&t)[N]) {
    if (L(u).phase >= N) return pl00_refuse_lower(u);
    t[L(u).phase](u);
}

}  // namespace

void norm_hammer(PlWork* u) { run(u, norm_hammer_tbl); }
void jump_hammer(PlWork* u) { run(u, jump_hammer_tbl); }

// Only the upper motion is advanced, because the legs are already back in footwork or the fall.
// Phase 0 waits for the hammer and starts the catch as catch_test does; phase 1 lets it play out
// and then gives up the upper half.
void hammer_after(PlWork* u) {
    PlMotMoveUpper(u);
    if (u->act_u.phase == 0) {
        if (cmd(u) != 0) return;
        u->act_u.phase = 1;
        u->attack_lock &= ~kPl00HammerRefuse;
        PlMotSetUpper(u, MOT_SHOT, 26, 4, 0.0f);
    } else if (u->mot_u.status) {
        PlSetUsyncL(u, 10);
    }
}
