// Unit types 0x09 and 0x0a: hooks, keyframe stepping and the six melee
// families of lower slot 0 (three-hit combo, step attack, spin, ground
// strike, spinning strike, jump attack), each run on the constants record of
// the unit's type. Type 0x09's own second and third hit and step follow-up
// are here; type 0x0a's are in pl0a_melee.cpp.
#include <functional>

#include "world/set_parts.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/log.h"
#include "services/sound.h"
#include "unit/ground/pl09.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_homing.h"
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/shells/shl00.h"

// ---- hooks ------------------------------------------------------------------------------------

namespace pl09 {

// The held-weapon part carries the two blade shells; without the part (its
// pool full) no blade is made: a blade placed on a missing carrier would
// read a matrix that is not there.
void set_up(PlWork* u, s32 blade_a, s32 blade_b) {
    if (ObjWork* p = Set03Set(u)) {
        Shl00Set(&u->obj, p, blade_a);
        Shl00Set(&u->obj, p, blade_b);
    } else {
        kx_log("units", "slot %d type %02x: no held-weapon part, no blade shells", u->cfg.slot, u->cfg.unit_type);
        KX_TRACE("Set03Set slot %d failed: no blade shells", u->cfg.slot);
    }
    // Runs in both cases, so a missing held-weapon part costs the unit its blade shells and
    // nothing else. The loop below takes in both ends, 35 and 41, seven calls in all.
    Set05Set(u, 2);
    for (s32 flame = 35; flame <= 41; flame++) BoostSet(u, flame);
}

// Damage can cut a draw between its steps, so hands, part bit, grip, glow and weapon_set are all
// set again from weapon_in_hand, which stays as it is. If blade_draw_steps is cut between frames 5
// and 9, weapon_in_hand is already 0 while hand_model[1] still shows the gun's 7; the second
// branch makes it 8.
void damage_init(PlWork* u) {
    Pl09Area* a = type_area_of<Pl09Area>(u);
    if (u->weapon_in_hand == 1) {
        u->hand_model[1] = 7;
        u->hand_model[0] = 1;
        u->part_bits |= kPl09HideBit;
        a->grip_req = kGripAway;
        u->glow_state = 0;
        u->weapon_set = 0;
    } else {
        u->hand_model[1] = 8;
        u->hand_model[0] = 6;
        u->part_bits &= ~kPl09HideBit;
        a->grip_req = kGripReady;
        u->glow_state = 1;
        u->weapon_set = 1;
    }
    // The guards in pl09_shot.cpp raise this bit at their start and lower it when their wait phase
    // ends. A guard cut off by damage never gets that far, so the bit has to go here.
    u->obj.defence_mask &= u8(~0x04);
    if (pl_type_trace_on) KX_TRACE("CpSnd_pl_vo_loop_stop slot %d loop 3", u->cfg.slot);
    CpSnd_pl_vo_loop_stop(&u->obj, 3, 0);
}

// Works only while bits 0 and 1 of act_flags are both clear. The ground and air guard hold the
// same defence_mask bit, so clearing it without this test would end their protection in the middle
// of the action.
void spin_bit_off(PlWork* u) {
    if (!(u->act_flags & 0x3)) u->obj.defence_mask &= u8(~0x04);
}

void trace_line(PlWork* u) {
    if (!pl_type_trace_on) return;
    const Pl09Area* a = type_area_of<Pl09Area>(u);
    KX_TRACE("t%02x %d kf %d sub %u combo %d grip %02x recoil %.4f/%.4f gtime %.2f guard %02x hitres %02x "
             "t %.3f/%.3f rot %d/%d vy %.4f pos %.3f %.3f %.3f ms %d hstop %u",
             u->cfg.unit_type, u->cfg.slot, kf_table_index(a->kf_table), u->act_l.sub, a->combo_presses,
             u8(a->grip_req), double(a->guard_recoil), double(a->guard_recoil_decay), double(a->guard_time),
             u->obj.defence_mask, u->obj.hit_result, double(u->act_timer), double(u->act_timer2),
             u->obj.ang[1] & 0xffff, u->obj.turn[1], double(u->obj.vec[1]), double(u->obj.pos[0]),
             double(u->obj.pos[1]), double(u->obj.pos[2]), u->obj.boost_count, u->obj.hit_stop);
}

}  // namespace pl09

void Pl09_SetUp(PlWork* u) { pl09::set_up(u, 3, 4); }
// A strong pilot (by the campaign weapon level, else by the pilot rank)
// shows part bit 22.
void Pl09_Init(PlWork* u) {
    // The two scales are not mixed: with game_kind 2 a weapon_level of 2 shows nothing, however
    // high pilot_rank is, and in the other kinds a rank of 9 is enough whatever the level.
    const bool strong = Sys2->game_kind == 2 ? u->cfg.weapon_level >= 3 : u->cfg.pilot_rank >= 9;
    if (strong) u->part_bits |= kPl09RankBit;
}
void Pl09_EffMoveBefore(PlWork*) {}
// The spin's hit bit (hit_mode bit 2) goes whenever no attack runs, so a spin
// cut off by damage does not leave the hit system treating the unit as spinning.
void Pl09_EffMoveAfter(PlWork* u) {
    // Goes before the trace, so the traced guard value is the mask the frame ends with.
    pl09::spin_bit_off(u);
    pl09::trace_line(u);
}
void Pl09_DamageInit(PlWork* u) { pl09::damage_init(u); }

namespace pl09 {

// ---- keyframes --------------------------------------------------------------------------------

// Numbers 0 to 8 type 0x09's tables (the shared ones among them), 9 to 12
// type 0x0a's own.
s32 kf_table_index(const PlKfRow* t) {
    // The place in this array is the number trace_line prints after "kf". A table added in the
    // middle would renumber those behind it, so new ones go at the end.
    const PlKfRow* const all[] = {norm_atck00_param,       norm_atck01_param,       norm_atck02_param,
                                  step_atck00_param,       step_atck01_param,       tame_atck00_param,
                                  land_atck00_param,       revs_atck00_param,       norm_sub00_param,
                                  pl0a::norm_atck01_param, pl0a::norm_atck02_param, pl0a::step_atck00_param,
                                  pl0a::step_atck01_param};
    for (s32 i = 0; i < s32(sizeof all / sizeof all[0]); i++)
        if (all[i] == t) return i;
    // Any pointer that is not in the list, null included, gives -1; the number is for reading the
    // trace only and must not be used as an index unchecked.
    return -1;
}

// Has to run before the first step_keys of a hit: atck_param_inc steps whatever table a->kf_table
// holds, so without it the new motion would run on the rows of the move before.
void atck_param_set(PlWork* u, Pl09Area* a, const PlKfRow* table) { pl_kf_set(u, &a->kf_table, table); }
void atck_param_inc(PlWork* u, Pl09Area* a) { pl_kf_inc(u, a->kf_table, PlKfForm::kPerSegment); }
// During a hit act_timer is the motion time at which the next row is due. Callers move the motion
// first, so key_time is this frame's, and atck_param_inc is called at most once a frame.
void step_keys(PlWork* u, Pl09Area* a) {
    if (u->mot_l.key_time >= u->act_timer) atck_param_inc(u, a);
}

// ---- shared steps -----------------------------------------------------------------------------

void blade_draw_steps(PlWork* u, Pl09Area* a) {
    // From this frame the blade counts as the weapon in hand. A draw cut off earlier leaves
    // weapon_in_hand at 1, and the next attack plays the draw again; one cut off later goes
    // straight on with the blade.
    if (PlTime2CkL(u, 5.0f)) {
        u->hand_model[0] = 6;
        a->grip_req = kGripHand0High;
        u->part_bits &= ~kPl09HideBit;
        u->glow_state = 1;
        u->weapon_in_hand = 0;
        u->weapon_set = 1;
    }
    if (PlTime2CkL(u, 9.0f)) {
        u->hand_model[1] = 8;
        a->grip_req = kGripHand0Mid;
    }
}

// Legs and upper body get the same blend, so the two halves come back to footwork together. For
// moves that end on the ground; the air attacks end through pl_common::to_fall instead.
void hit_end(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetFWorkU2(u, blend);
}

namespace {

constexpr f32 kTurnFrame = 7.0f, kStrikeRange = 18.0f, kSpinFrames = 26.0f, kRevsBlend = 4.0f;

// A reference into the lower half's state, so that phases can move on with ++. The value is the
// index into the family's phase table at the end of this namespace.
u8& phase(PlWork* u) { return u->act_l.phase; }
void mot(PlWork* u, s32 entry, s32 blend, f32 start = 0.0f) { PlMotSetAll(u, MOT_MELEE, entry, blend, start); }
s32 turn(PlWork* u) { return PlMoveDirY(u, 0); }
void move(PlWork* u) { Pl_RateXZ(u, u->move_dir); }
bool lower_ended(const PlWork* u) { return u->mot_l.status != 0; }
bool has_target(const PlWork* u) { return u->lock_target != nullptr; }
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
// The touch-down check of the air attacks: on the floor the thrusters go quiet.
constexpr auto touch = pl_common::touch_mark;
bool in_range(PlWork* u) { return TargetLengthCk(u, kStrikeRange) == 1; }

using CPhase = void (*)(PlWork*, Pl09Area*, const Consts&);
using HitStart = void (*)(PlWork*, Pl09Area*, const Consts&);

// What each opening hit needs whatever its motion: its keyframe table, a cleared given_hit and the
// voice. The follow-up hits do the first two themselves and call no voice.
void hit_start(PlWork* u, Pl09Area* a, const PlKfRow* table) {
    atck_param_set(u, a, table);
    u->obj.given_hit = 0;
    voice(u);
}
void combo_first(PlWork* u, Pl09Area* a, const Consts&) {
    hit_start(u, a, norm_atck00_param);
    mot(u, 3, 0, 2.0f);
}
void step_first(PlWork* u, Pl09Area* a, const Consts& c) {
    hit_start(u, a, c.step_atck00);
    mot(u, c.step_entry, 0, c.step_start);
}
void spin_first(PlWork* u, Pl09Area* a, const Consts&) {
    hit_start(u, a, tame_atck00_param);
    mot(u, 9, 1);
    // Until now act_timer2 was the dash time left; from here it is the motion frame at which
    // spin_step stops turning the body.
    u->act_timer2 = kSpinFrames;
    // One turn spread over the spin: -65536 / 26 is -2520.6, cut to -2520 by the cast. Over 26
    // frames at rate 1 that makes -65520, 16 units short of the full circle of 65536.
    u->obj.turn[1] = s32(-65536.0f / kSpinFrames);
}
void land_first(PlWork* u, Pl09Area* a, const Consts&) {
    hit_start(u, a, land_atck00_param);
    mot(u, 10, 1);
}

// The first phase of the combo, the step attack and the ground strike; the
// combo and the step attack strike at once with the target already in range
// (or with none).
void start(PlWork* u, Pl09Area* a, const Consts& c, bool look, HitStart first) {
    // The numbers written here are places in the phase tables: 1 draw, 2 turn, 3 dash, 4 strike.
    // Phase 1 is set first and stands if the gun is still in hand, as the early return leaves the
    // draw motion running.
    phase(u) = 1;
    u->obj.speed = u->obj.accel = 0.0f;
    // The guards keep their held flag in this same field, so a value left from a guard would count
    // as a press and bring on the second hit unasked.
    a->combo_presses = 0;
    if (u->weapon_in_hand == 1) {
        mot(u, 0, 2);
        return;
    }
    phase(u) = 2;
    // has_target is asked first, so in_range is not called without a target. On this path the
    // speed stays at the zero set above when the hit begins, as turn and dash are passed over.
    if (look && (!has_target(u) || in_range(u))) {
        phase(u) = 4;
        first(u, a, c);
        return;
    }
    u->act_timer = kTurnFrame;
    mot(u, 2, 0);
}
// The draw of the melee families; `grip_on` the grip set when the family
// goes on to its turn (0 keeps the ready grip).
void xchg(PlWork* u, Pl09Area* a, s8 grip_on) {
    GetTargetDir(u);
    turn(u);
    PlMotMoveAll(u);
    blade_draw_steps(u, a);
    // Turning goes on for the whole draw, so part of the way to the target is already done when
    // the turn phase starts.
    if (!lower_ended(u)) return;
    // Without a target at the end of the draw no strike follows: the button has only changed the
    // weapon. With the blade already in hand, start() and turn_phase strike even with no target.
    if (!has_target(u)) {
        a->grip_req = kGripReady;
        hit_end(u, 8);
        return;
    }
    a->grip_req = grip_on;
    phase(u)++;
    u->act_timer = kTurnFrame;
    mot(u, 2, 0);
}
void turn_phase(PlWork* u, Pl09Area* a, const Consts& c, HitStart first) {
    GetTargetDir(u);
    turn(u);
    PlMotMoveAll(u);
    // Goes on as soon as the unit faces the target (target_dir 0), and at frame 7 at the latest,
    // so a target that keeps circling cannot hold it here.
    if (u->mot_l.key_time < u->act_timer && u->target_dir != 0) return;
    phase(u)++;
    u->obj.speed = u->dash_speed;
    // The time spent turning comes off the dash: with a dash_time of 30 and a turn that took all 7
    // frames, 23 are left.
    u->act_timer2 = u->dash_time - u->mot_l.key_time;
    // Without a target there is nothing to run to: the second step of the phase passes over the
    // dash, 2 to 3 to 4, and the hit begins in this same frame.
    if (has_target(u)) return;
    phase(u)++;
    first(u, a, c);
}
void dash_phase(PlWork* u, Pl09Area* a, const Consts& c, HitStart first) {
    GetTargetDir(u);
    turn(u);
    PlMotMoveAll(u);
    // A turn that ended early, say at frame 3, leaves the motion short of frame 7. Until it gets
    // there the unit stays on the spot, though the dash time already runs.
    if (u->mot_l.key_time >= u->act_timer) move(u);
    u->act_timer2 -= u->mot_l.rate;
    // Ends on reaching the range or on running out of time, and strikes either way; a target out
    // of reach gives a blow in the air, not an endless run.
    if (!in_range(u) && u->act_timer2 > 0.0f) return;
    phase(u)++;
    first(u, a, c);
}

// ---- three-hit combo --------------------------------------------------------------------------

void norm_atck00_init(PlWork* u, Pl09Area* a, const Consts& c) { start(u, a, c, true, combo_first); }
// The step attack and the ground strike have this draw in their tables too, as it depends on
// nothing but the grip.
void norm_atck00_xchg(PlWork* u, Pl09Area* a, const Consts&) { xchg(u, a, kGripReady); }
void norm_atck00_turn(PlWork* u, Pl09Area* a, const Consts& c) { turn_phase(u, a, c, combo_first); }
void norm_atck00_dash(PlWork* u, Pl09Area* a, const Consts& c) { dash_phase(u, a, c, combo_first); }
void norm_atck00_main(PlWork* u, Pl09Area* a, const Consts& c) {
    face_and_move(u);
    // Must come before step_keys and hit_end: on the branch frame the next hit's table is loaded,
    // and the return keeps this hit from stepping it or ending the move. A press at frame 9 is
    // counted and acted on at frame 14.
    if (combo_branch(u, a, 7.0f, 14.0f)) {
        phase(u)++;
        // The press that brought the second hit is used up; left in the count it would bring the
        // third as well.
        a->combo_presses = 0;
        atck_param_set(u, a, c.norm_atck01);
        u->obj.given_hit = 0;
        mot(u, 4, 0);
        return;
    }
    step_keys(u, a);
    if (lower_ended(u)) hit_end(u, c.first_end_blend);
}
// The later hits differ between the two types, so the shared phase table reaches them through
// function pointers in the constants record.
void norm_atck01_phase(PlWork* u, Pl09Area* a, const Consts& c) { c.norm_atck01_main(u, a); }
void norm_atck02_phase(PlWork* u, Pl09Area* a, const Consts& c) { c.norm_atck02_main(u, a); }

// ---- step attack ------------------------------------------------------------------------------

void step_atck00_init(PlWork* u, Pl09Area* a, const Consts& c) { start(u, a, c, true, step_first); }
void step_atck00_turn(PlWork* u, Pl09Area* a, const Consts& c) { turn_phase(u, a, c, step_first); }
void step_atck00_dash(PlWork* u, Pl09Area* a, const Consts& c) { dash_phase(u, a, c, step_first); }
void step_atck00_main(PlWork* u, Pl09Area* a, const Consts& c) {
    face_and_move(u);
    // Works like the first combo hit, but window, follow-up table, motion entry and braking all
    // come from the type's record.
    if (combo_branch(u, a, c.step_window_from, c.step_branch)) {
        phase(u)++;
        a->combo_presses = 0;
        atck_param_set(u, a, c.step_atck01);
        // For a type with this flag the follow-up slows down as it goes, losing 0.02 of speed at a
        // time; otherwise accel is left as it is.
        if (c.step_follow_brakes) u->obj.accel = -0.02f;
        u->obj.given_hit = 0;
        mot(u, c.step_follow_entry, 0);
        return;
    }
    step_keys(u, a);
    if (lower_ended(u)) hit_end(u, 8);
}
void step_atck01_phase(PlWork* u, Pl09Area* a, const Consts& c) { c.step_atck01_main(u, a); }

// ---- spin -------------------------------------------------------------------------------------

void tame_atck00_init(PlWork* u, Pl09Area* a, const Consts&) {
    // The steps of start() written out, with two differences: the high grip is taken at once when
    // the blade is in hand, and the spin goes through the turn phase even when the target is
    // already in range.
    phase(u) = 1;
    u->obj.speed = u->obj.accel = 0.0f;
    a->combo_presses = 0;
    if (u->weapon_in_hand == 1) {
        mot(u, 0, 2);
        return;
    }
    phase(u) = 2;
    a->grip_req = kGripHand1High;
    u->act_timer = kTurnFrame;
    mot(u, 2, 0);
}
void tame_atck00_xchg(PlWork* u, Pl09Area* a, const Consts&) { xchg(u, a, kGripHand1High); }
void tame_atck00_turn(PlWork* u, Pl09Area* a, const Consts& c) { turn_phase(u, a, c, spin_first); }
void tame_atck00_dash(PlWork* u, Pl09Area* a, const Consts& c) { dash_phase(u, a, c, spin_first); }
void tame_atck00_main(PlWork* u, Pl09Area* a, const Consts&) {
    // The direction is brought up to date but turn() is left out, since spin_step drives the
    // heading here. Movement goes by move_dir, not by the body angle, so the unit travels on while
    // the body goes round.
    GetTargetDir(u);
    move(u);
    PlMotMoveAll(u);
    spin_step(u);
    step_keys(u, a);
    if (!lower_ended(u)) return;
    a->grip_req = kGripReady;
    hit_end(u, 8);
}

// ---- ground strike ----------------------------------------------------------------------------

void land_atck00_init(PlWork* u, Pl09Area* a, const Consts& c) { start(u, a, c, false, land_first); }
void land_atck00_turn(PlWork* u, Pl09Area* a, const Consts& c) { turn_phase(u, a, c, land_first); }
void land_atck00_dash(PlWork* u, Pl09Area* a, const Consts& c) { dash_phase(u, a, c, land_first); }
void land_atck00_main(PlWork* u, Pl09Area* a, const Consts&) {
    hit_update(u, a);
    if (lower_ended(u)) hit_end(u, 8);
}

// ---- spinning strike --------------------------------------------------------------------------

void revs_start(PlWork* u, Pl09Area* a, const Consts& c) {
    a->grip_req = kGripHand1Spin;
    u->obj.given_hit = 0;
    // The blend is the 4 that revs_atck00_init put in act_timer. Both ways into this function rely
    // on that, so act_timer must not be used for anything else during the draw.
    mot(u, c.revs_entry, s32(u->act_timer));
}
void revs_atck00_init(PlWork* u, Pl09Area* a, const Consts& c) {
    // combo_presses is not cleared here, as no phase of this family reads it.
    phase(u) = 1;
    u->obj.speed = u->obj.accel = 0.0f;
    u->act_timer = kRevsBlend;
    if (u->weapon_in_hand == 1) {
        mot(u, 0, 2);
        return;
    }
    phase(u) = 2;
    revs_start(u, a, c);
}
void revs_atck00_xchg(PlWork* u, Pl09Area* a, const Consts& c) {
    turn(u);
    PlMotMoveAll(u);
    blade_draw_steps(u, a);
    if (!lower_ended(u)) return;
    if (!has_target(u)) {
        a->grip_req = kGripReady;
        hit_end(u, 8);
        return;
    }
    phase(u)++;
    revs_start(u, a, c);
}
void revs_atck00_turn(PlWork* u, Pl09Area* a, const Consts&) {
    GetTargetDir(u);
    turn(u);
    PlMotMoveAll(u);
    // The turn lasts as long as the blend into the strike motion, at most, and stops early once
    // the target is faced. The keyframes are loaded only after it, as the motion is already
    // running but the strike is not.
    if (u->mot_l.blend != 0 && u->target_dir != 0) return;
    phase(u)++;
    atck_param_set(u, a, revs_atck00_param);
    voice(u);
}
void revs_atck00_main(PlWork* u, Pl09Area* a, const Consts&) {
    GetTargetDir(u);
    turn(u);
    PlMotMoveAll(u);
    // If the turn stopped early the blend is still going on; the unit starts to travel only when
    // it is done.
    if (u->mot_l.blend == 0) move(u);
    step_keys(u, a);
    if (PlTime2CkL(u, 14.0f)) a->grip_req = kGripHand1High;
    if (!lower_ended(u)) return;
    a->grip_req = kGripReady;
    hit_end(u, 8);
}

// ---- jump attack ------------------------------------------------------------------------------

constexpr f32 kJumpHold = 3.0f;

void jump_atck00_init(PlWork* u, Pl09Area* a, const Consts& c) {
    phase(u) = 1;
    // Speed is not cleared as in the ground attacks: the unit carries on along its jump while it
    // draws or turns.
    Pl_RateXZ2(u, u->move_dir);
    touch(u);
    if (u->weapon_in_hand == 1) {
        mot(u, 1, 4);
        return;
    }
    phase(u) = 2;
    if (!has_target(u)) {
        phase(u) = 4;
        // No target to fly at, so the strike is done on the spot: a sixteenth of the speed goes at
        // each step, 1.6 giving an accel of -0.1, which is used up after 16 steps. The vertical
        // speed is dropped at once.
        u->obj.accel = -u->obj.speed / 16.0f;
        u->obj.vec[1] = 0.0f;
    }
    a->grip_req = kGripHand0High;
    mot(u, c.jump_entry, 4);
    u->obj.given_hit = 0;
}
void jump_atck00_xchg(PlWork* u, Pl09Area* a, const Consts& c) {
    GetTargetDir(u);
    PlJumpDirY(u, 0);
    Pl_RateXZ2(u, u->move_dir);
    PlMotMoveAll(u);
    touch(u);
    // A quicker change than blade_draw_steps: one in-between hand model at frame 2, then both
    // hands, grip, part bit and weapon flags together at frame 3.
    if (PlTime2CkL(u, 2.0f)) {
        u->hand_model[1] = 4;
    } else if (PlTime2CkL(u, 3.0f)) {
        u->hand_model[1] = 8;
        u->hand_model[0] = 6;
        a->grip_req = kGripHand0High;
        u->part_bits &= ~kPl09HideBit;
        u->glow_state = 1;
        u->weapon_in_hand = 0;
        u->weapon_set = 1;
    }
    if (!lower_ended(u)) return;
    // Still in the air, so the way out is the fall and not footwork.
    if (!has_target(u)) {
        a->grip_req = kGripReady;
        pl_common::to_fall(u, 8);
        return;
    }
    phase(u)++;
    u->obj.given_hit = 0;
    mot(u, c.jump_entry, 0, 4.0f);
}
void jump_atck00_turn(PlWork* u, Pl09Area*, const Consts&) { pl_common::jump_strike_turn(u, kJumpHold); }
void jump_atck00_bost(PlWork* u, Pl09Area*, const Consts&) { pl_common::jump_strike_boost(u, kJumpHold, kStrikeRange); }
void jump_atck00_main(PlWork* u, Pl09Area* a, const Consts&) {
    Pl_RateXZ2(u, u->move_dir);
    PlMotMoveAll(u);
    // The accel set in jump_atck00_init for a strike without a target would go on past zero and
    // push the unit backward; both are stopped there.
    if (u->obj.speed < 0.0f) u->obj.speed = u->obj.accel = 0.0f;
    if (lower_ended(u)) {
        a->grip_req = kGripReady;
        pl_common::to_fall(u, 8);
    } else {
        touch(u);
    }
}

// start() writes phases 2 and 4 as plain numbers, and the turn and dash step on by one, so draw,
// turn, dash and strike must keep places 1 to 4. The follow-up hits come after them at 5 and 6.
const CPhase norm_atck00_jmp[] = {norm_atck00_init, norm_atck00_xchg, norm_atck00_turn, norm_atck00_dash,
                                  norm_atck00_main, norm_atck01_phase, norm_atck02_phase};
const CPhase step_atck00_jmp[] = {step_atck00_init, norm_atck00_xchg, step_atck00_turn, step_atck00_dash,
                                  step_atck00_main, step_atck01_phase};
const CPhase tame_atck00_jmp[] = {tame_atck00_init, tame_atck00_xchg, tame_atck00_turn, tame_atck00_dash,
                                  tame_atck00_main};
const CPhase land_atck00_jmp[] = {land_atck00_init, norm_atck00_xchg, land_atck00_turn, land_atck00_dash,
                                  land_atck00_main};
// No dash here, so the strike is phase 3 and not 4 as in the other tables.
const CPhase revs_atck00_jmp[] = {revs_atck00_init, revs_atck00_xchg, revs_atck00_turn, revs_atck00_main};
const CPhase jump_atck00_jmp[] = {jump_atck00_init, jump_atck00_xchg, jump_atck00_turn, jump_atck00_bost,
                                  jump_atck00_main};

}  // namespace

// The motion moves last, so the frame checks and step_keys that callers run after this see the new
// time.
void face_and_move(PlWork* u) {
    GetTargetDir(u);
    turn(u);
    move(u);
    PlMotMoveAll(u);
}
// The step is scaled by the motion rate, so a slowed motion turns as far per key frame. The mask
// wraps the angle: 1000 - 2520 is -1520, which becomes 64016. From frame 26 on the heading is left
// alone.
void spin_step(PlWork* u) {
    if (u->mot_l.key_time < u->act_timer2)
        u->obj.ang[1] = (u->obj.ang[1] + s32(f32(u->obj.turn[1]) * u->mot_l.rate)) & 0xffff;
}
void hit_update(PlWork* u, Pl09Area* a) {
    face_and_move(u);
    step_keys(u, a);
}
// Must be called in each frame of the hit, as presses are gathered over the window but the answer
// can be true only on frame `to`. The count is added first, so a press found in that same call
// still counts.
bool combo_branch(PlWork* u, Pl09Area* a, f32 from, f32 to) {
    a->combo_presses = s8(a->combo_presses + PlComboSwCk(u, 1, from, to, 1));
    return PlTime2CkL(u, to) && a->combo_presses != 0;
}

// ---- type 0x09's second and third hit and step follow-up ------------------------------------

void norm_atck01_main(PlWork* u, Pl09Area* a) {
    // Reads kPl09 directly, since this hit belongs to type 0x09 alone; the pointer in the
    // constants record passes no record along.
    const Consts& c = kPl09;
    face_and_move(u);
    if (combo_branch(u, a, c.second_window_from, c.second_branch)) {
        phase(u)++;
        // Set again at the branch, so the third hit has the high grip whatever the two grip frames
        // below have done by then.
        a->grip_req = kGripHand1High;
        atck_param_set(u, a, c.norm_atck02);
        u->obj.given_hit = 0;
        mot(u, 5, 0);
        return;
    }
    if (PlTime2CkL(u, 7.0f)) a->grip_req = kGripHand1High;
    if (PlTime2CkL(u, 34.0f)) a->grip_req = kGripReady;
    step_keys(u, a);
    if (lower_ended(u)) hit_end(u, c.second_end_blend);
}
void norm_atck02_main(PlWork* u, Pl09Area* a) {
    // The last hit of the chain: no press is looked for, and the move can only run out.
    hit_update(u, a);
    if (PlTime2CkL(u, 45.0f)) a->grip_req = kGripReady;
    if (lower_ended(u)) hit_end(u, kPl09.third_end_blend);
}
void step_atck01_main(PlWork* u, Pl09Area* a) {
    hit_update(u, a);
    if (lower_ended(u)) hit_end(u, 8);
}

// ---- families ---------------------------------------------------------------------------------

#define KX_FAMILY(name, table) KX_PL_CONSTS_FAMILY(name, table, Pl09Area, Consts, kLower, act_l)
KX_FAMILY(norm_atck00, norm_atck00_jmp)
KX_FAMILY(step_atck00, step_atck00_jmp)
KX_FAMILY(tame_atck00, tame_atck00_jmp)
KX_FAMILY(land_atck00, land_atck00_jmp)
KX_FAMILY(revs_atck00, revs_atck00_jmp)
KX_FAMILY(jump_atck00, jump_atck00_jmp)
#undef KX_FAMILY

}  // namespace pl09

// ---- type 0x09's slot 0 -----------------------------------------------------------------------

namespace {
#define KX_09(fam) KX_PL_ON_CONSTS(pl09, pl09, fam, Pl09Area, kPl09)
KX_09(norm_atck00)
KX_09(step_atck00)
KX_09(tame_atck00)
KX_09(land_atck00)
KX_09(revs_atck00)
KX_09(jump_atck00)
#undef KX_09
const pl09::Phase pl09_norm_atck_jmp[] = {pl09_norm_atck00, pl09_step_atck00,
                                          pl09_tame_atck00, pl09_land_atck00, pl09_revs_atck00, pl09_jump_atck00};
}  // namespace

// The action number picks the family by its place: 0 combo, 1 step attack, 2 spin, 3 ground
// strike, 4 spinning strike, 5 jump attack.
void pl09L_norm_atck(PlWork* u) {
    pl09::run_action(u, PlHalf::kLower, "pl09L_norm_atck action", pl09_norm_atck_jmp);
}
