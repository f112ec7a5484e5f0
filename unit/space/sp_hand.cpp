// Space types 0x09 and 0x0a: the part byte, the beam rifle's three forms and
// the spinning part, one routine for both types.
#include "unit/space/sp_hand.h"

#include <iterator>

#include "engine/light.h"
#include "engine/trace.h"
#include "services/sound.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_act.h"
#include "unit/pl_motion.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "unit/sp_aim.h"
#include "unit/sp_approach.h"
#include "unit/sp_move.h"
#include "unit/sp_shot_turn.h"
#include "unit/space/sp_type.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

using namespace sptype;

namespace sphand {

// True when the gun is in hand: lower step 1 is set and upper motion `m` starts. On false nothing
// has been changed.
bool rifle_first(PlWork* u, s32 m) {
    if (u->weapon_in_hand != 1) return false;
    sptype::stepL(u) = 1;
    PlMotSetUpper(u, MOT_MELEE, m, 2, 0.0f);
    return true;
}

namespace {

// Both types keep their state in this one layout, so a unit of another type must not come through
// here.
Pl09Area* area(PlWork* u) { return type_area_of<Pl09Area>(u); }

constexpr s32 kMuzzle = 0x1d, kBeamRow = 3;

void click(PlWork* u, const HandType& t) {
    KX_TRACE("%s click slot %d", t.tag, u->cfg.slot);
    CpSnd_tamagire(&u->obj);
}
// The caller must have had a pass from `PlWeaponCheck` first; no round is checked here.
void fire(PlWork* u, const HandType& t) {
    MuzzleFlashSet(&u->obj, kMuzzle);
    Shl01Set(&u->obj, kBeamRow);
    pi_voice_set(&u->obj, 0);
    cpEntryPlight3(0, u->cfg.slot);
    KX_TRACE("%s beam slot %d muzzle %d row %d light 0 dir %d", t.tag, u->cfg.slot, kMuzzle, kBeamRow, u->shot_pose);
}
// The gun taken into the hand and the part hidden.
void draw_swap(PlWork* u, bool lights_off) {
    u->weapon_set = 0;
    u->weapon_in_hand = 1;
    // The part stays hidden until `stow` clears this bit, so each way of putting the gun away has
    // to go through `stow`.
    u->part_bits |= kHideBit;
    // The turning form passes false because its init has already cleared `glow_state` when the
    // draw began.
    if (lights_off) u->glow_state = 0;
}
s8 pick(PlWork* u) { return s8(aim_variant(u)); }
// Both hands on the gun but on the far side.
void aim_hands(PlWork* u) { u->gun_aim = u->shot_pose == 2 ? 0 : 1; }
// Only takes the second hand off. If the aim leaves the far side again, both hands come back when
// `up_shot` fires and calls `aim_hands`.
void clear_hands_on2(PlWork* u) {
    if (u->shot_pose == 2) u->gun_aim = 0;
}
bool no_target(const PlWork* u) { return u->lock_target == nullptr; }

// ---- the upper forms
struct Upper {
    const HandType& t;
    bool boost;
    // The boosting motions lie 8 entries after the standing ones: draw 0, raise 1, aims from 2,
    // shots from 5. A boosting shot with pose 2 is 5 + 8 + 2 = 15.
    s32 ofs() const { return boost ? 8 : 0; }
    // The standing form of type 0x09 keeps the hands it set at its init
    // unless the aim lies on the far side.
    bool on2_only() const { return t.norm_hands_set && !boost; }
    void hands(PlWork* u) const {
        if (on2_only()) clear_hands_on2(u);
        else aim_hands(u);
    }
};

void up_init(PlWork* u, const Upper& f) {
    if (f.on2_only()) u->gun_aim = 1;
    if (u->weapon_in_hand == 0) {
        stepU(u) = 1;
        shot_mot_u(u, 0 + f.ofs(), 1);
    } else {
        stepU(u) = 2;
        shot_mot_u(u, 1 + f.ofs(), 2);
    }
}
// Called after the draw with step 2 and after the raise or first pose with step 3, so a drawn gun
// plays the aimed pose twice, with the variant picked afresh each time. `pick` must come first,
// because both the motion number and the hands read `shot_pose`.
void up_aim(PlWork* u, const Upper& f, u8 step) {
    stepU(u) = step;
    pick(u);
    shot_mot_u(u, 2 + f.ofs() + u->shot_pose, 8);
    f.hands(u);
}
void up_xchg(PlWork* u, const Upper& f) {
    const s32 s = PlMotMoveUpper(u);
    // The gun changes hands at upper 5, and only while the draw still runs.
    if (!s && PlTime2CkU(u, 5.0f)) draw_swap(u, true);
    if (!s) return;
    if (no_target(u)) PlSetUsyncL(u, f.t.draw_no_target);
    else up_aim(u, f, 2);
}
void up_base(PlWork* u, const Upper& f) {
    if (PlMotMoveUpper(u)) up_aim(u, f, 3);
}
// Aims until the pose motion ends, then checks for a round before firing. A dry gun clicks and
// hands the upper half back in the same update, so the step 4 set here plays no recoil.
void up_shot(PlWork* u, const Upper& f) {
    if (!PlMotMoveUpper(u)) {
        pick(u);
        SpShotTurnSet(u, 2);
        SpMakeUpCHG(u, 1, 1);
        return;
    }
    stepU(u) = 4;
    if (!PlWeaponCheck(u, 0)) {
        u->lower_again = u->shot_rerun;
        click(u, f.t);
        PlSetUsyncL(u, 16);
        return;
    }
    fire(u, f.t);
    pick(u);
    // From the shot on, both forms set the hands by the pose, even the standing form that kept its
    // own until now.
    aim_hands(u);
    shot_mot_u(u, 5 + f.ofs() + u->shot_pose, 0);
    SpShotTurnSet(u, 5);
    SpMakeUpCHG(u, 1, 0);
}
void up_term(PlWork* u, const Upper&) { shot_term(u); }

// ---- the turning form (whole body, the target outside the aim limits)
void turn_steer(PlWork* u) { SpPlMoveVector(u, 1, 1); }
void turn_aim(PlWork* u, u8 step) {
    stepL(u) = step;
    pick(u);
    shot_mot_all(u, 2 + u->shot_pose, 8);
    aim_hands(u);
}
void turn_init(PlWork* u, const HandType&) {
    turn_steer(u);
    brake(u, 64.0f);
    if (u->weapon_in_hand == 0) {
        stepL(u) = 1;
        u->glow_state = 0;
        shot_mot_all(u, 0, 1);
    } else {
        stepL(u) = 2;
        shot_mot_all(u, 1, 2);
    }
}
// On the end of the draw the lock decides: without a target both halves are handed back, otherwise
// the aimed pose starts in step 2 and is played again by `turn_base`.
void turn_xchg(PlWork* u, const HandType& t) {
    turn_steer(u);
    const s32 s = PlMotMoveAll(u);
    if (!s && PlTime2CkU(u, 5.0f)) draw_swap(u, false);
    if (!s) return;
    if (no_target(u)) end_whole(u, t.turn_no_target);
    else turn_aim(u, 2);
}
void turn_base(PlWork* u, const HandType&) {
    turn_steer(u);
    if (PlMotMoveAll(u)) turn_aim(u, 3);
}
// No shot turn here: a whole-body form has no upper mode to hand the lower
// half back to.
void turn_shot(PlWork* u, const HandType& t) {
    turn_steer(u);
    if (!PlMotMoveAll(u)) {
        pick(u);
        SpMakeUpCHG(u, 1, 1);
        return;
    }
    stepL(u) = 4;
    if (!PlWeaponCheck(u, 0)) {
        end_whole(u, 16);
        click(u, t);
        return;
    }
    fire(u, t);
    pick(u);
    shot_mot_all(u, 5 + u->shot_pose, 0);
    aim_hands(u);
    SpMakeUpCHG(u, 1, 0);
}
void turn_term(PlWork* u, const HandType&) {
    if (PlMotMoveUpper(u)) end_whole(u, 16);
}

// A move that comes to rest instead of going backwards.
void move_stopping(PlWork* u) {
    Sp_Rate(u, u->move_vec);
    // The acceleration is cleared with the speed; left negative, it would drive the speed below 0
    // again on the next update.
    if (u->obj.speed < 0.0f) u->obj.speed = u->obj.accel = 0.0f;
}

// ---- the spinning part
void spin_start(PlWork* u) {
    stepL(u) = 2;
    // Used as a flag in the spin: 0 during the wind-up, while the unit still steers, and 1 once
    // the hit bit is on.
    combo(u) = 0;
    u->hand_model[0] = 1;
    u->hand_model[1] = 4;
    hold(u, kHoldSpin);
    melee_mot(u, 16, 4);
}
void sshl_init(PlWork* u, const HandType& t) {
    thrust(u, 7, 0, 0);
    u->obj.given_hit = 0;
    Sp_Rate(u, u->move_vec);
    // A speed below 0 has to be cleared before `brake`, which would otherwise turn it into a
    // forward acceleration.
    if (u->obj.speed <= 0.0f) u->obj.speed = u->obj.accel = 0.0f;
    brake(u, 64.0f);
    Pl09Area* a = area(u);
    a->spin_time = 0.0f;
    if (t.clear_guard) a->guard_recoil = a->guard_recoil_decay = 0.0f;
    // With the gun in hand, step 1 puts it away first; `sshl_xchg` then starts the spin itself.
    // With free hands the spin starts in this update.
    if (u->weapon_in_hand == 1) {
        stepL(u) = 1;
        melee_mot(u, 0, 2);
        return;
    }
    thrust(u, 7, 0, 0);
    face_front(u);
    spin_start(u);
}
void sshl_xchg(PlWork* u, const HandType&) {
    SpPlMoveVector(u, 0, 1);
    move_stopping(u);
    const s32 s = PlMotMoveAll(u);
    if (PlTime2CkL(u, 5.0f)) stow(u, kHoldSecond);
    if (!s) return;
    thrust(u, 7, 0, 0);
    face_front(u);
    // The target may be gone by the time the gun is stowed. The part is then set to its ready hold
    // and the attack ends without a spin.
    if (no_target(u)) {
        hold(u, kHoldReady);
        end_whole(u, 9);
        return;
    }
    spin_start(u);
}
// The unit steers until the lower motion's status leaves 0; from then on the hit bit is on and the
// heading is left alone.
void sshl_main(PlWork* u, const HandType& t) {
    Pl09Area* a = area(u);
    a->spin_time += rate(u);
    if (combo(u) == 0) SpPlMoveVector(u, 1, 1);
    PlMotMoveAll(u);
    if (combo(u) == 0 && u->mot_l.status != 0) {
        combo(u) = 1;
        u->obj.defence_mask |= kSpinHit;
    }
    coast(u);
    // Both bits must be set, not just one. The unit is then thrown along the hit vector at 1.4,
    // which the deceleration uses up in 1.4 / 0.04375 = 32 frames. `coast` has already run, so
    // this starts with the next update.
    if ((u->obj.hit_result & 0x60) == 0x60) {
        for (int i = 0; i < 4; i++) u->move_vec[i] = u->obj.space_hit_vec[i];
        u->obj.speed = 1.4f;
        u->obj.accel = -0.04375f;
        KX_TRACE("%s spin stopped slot %d", t.tag, u->cfg.slot);
    }
    // The spin lasts at least 60 frames and goes on while command bit 0x100 is held, until it
    // passes 180. Letting go at 40 still spins to 60; letting go at 100 ends it there.
    if (a->spin_time >= 60.0f && (!(u->cmd & 0x100) || a->spin_time > 180.0f)) {
        stepL(u) = 3;
        // Clears just the bit set in the wind-up and leaves the rest of the mask. Without this the
        // spin's hit would stay on after the attack.
        u->obj.defence_mask &= u8(~kSpinHit);
        melee_mot(u, 17, 0);
        KX_TRACE("%s spin over slot %d after %.2f", t.tag, u->cfg.slot, double(a->spin_time));
    }
}
void sshl_term(PlWork* u, const HandType&) {
    PlMotMoveAll(u);
    move_stopping(u);
    // The attack ends at lower 11 rather than at the end of the motion. The hand models changed by
    // `spin_start` and the ready hold are put in place before both halves are handed back.
    if (!PlTime2CkL(u, 11.0f)) return;
    u->hand_model[1] = 8;
    u->hand_model[0] = 6;
    hold(u, kHoldReady);
    face_front(u);
    end_whole(u, 4);
}

using UpperStep = void (*)(PlWork*, const Upper&);
using TypeStep = void (*)(PlWork*, const HandType&);
constexpr UpperStep kUpper[] = {up_init, up_xchg, up_base, up_shot, up_term};
constexpr TypeStep kTurn[] = {turn_init, turn_xchg, turn_base, turn_shot, turn_term};
constexpr TypeStep kSub[] = {sshl_init, sshl_xchg, sshl_main, sshl_term};

}  // namespace

void hold(PlWork* u, s8 h) { area(u)->grip_req = h; }
// The cast is there only to reach the area through a routine that takes a non-const unit; nothing
// is written.
s8 held(const PlWork* u) { return type_area_of<Pl09Area>(const_cast<PlWork*>(u))->grip_req; }

// The counterpart of `draw_swap`: the gun leaves the hand, the part is shown again, and `h` says
// how it is held.
void stow(PlWork* u, s8 h) {
    saber_out(u);
    u->part_bits &= ~kHideBit;
    hold(u, h);
}

void rifle_upper(PlWork* u, const HandType& t, bool boost) {
    const u8 s = stepU(u);
    if (s < std::size(kUpper)) kUpper[s](u, Upper{t, boost});
    else run_missing(u, boost ? "bost_mshl" : "norm_mshl", s);
}
void rifle_turn(PlWork* u, const HandType& t) {
    // The unit is moved before the step runs, so the braking from `turn_init` counts from the next
    // update. `turn_stop` picks the move that halts at speed 0.
    if (t.turn_stop) move_stopping(u);
    else coast(u);
    const u8 s = stepL(u);
    if (s < std::size(kTurn)) kTurn[s](u, t);
    else run_missing(u, "turn_mshl", s);
}
// Unlike `rifle_turn`, this does not move the unit: each of the four steps makes its own move, and
// a new step has to do the same or the unit would stand still during it.
void spin_sub(PlWork* u, const HandType& t) {
    const u8 s = stepL(u);
    if (s < std::size(kSub)) kSub[s](u, t);
    else run_missing(u, "atck_sshl", s);
}

}  // namespace sphand
