// Unit type 0x06: hooks and the six melee families of lower slot 0: the
// standing three-hit combo, the jump strike, the rush, the turning strike,
// the step combo and the boost strike.
#include <algorithm>
#include <cmath>

#include "world/set_parts.h"
#include "engine/trace.h"
#include "services/sound.h"
#include "unit/ground/pl06.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_homing.h"
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "weapons/shells/shl0e.h"
#include "weapons/shells/shl00.h"

// ---- hooks ------------------------------------------------------------------------------------

void Pl06_SetUp(PlWork* u) {
    Set05Set(u, 3);
    Shl00Set(&u->obj, &u->obj, 2);
    Shl0eSet(u);
    // The bound is inclusive, so four flames are set up, numbered 20, 21, 22 and 23.
    for (s32 flame = 20; flame <= 23; flame++) BoostSet(u, flame);
}
void Pl06_Init(PlWork*) {}
// The whip stays out only while a whip phase sets its state again.
void Pl06_EffMoveBefore(PlWork* u) { type_area_of<Pl06Area>(u)->whip_state = 0; }
// Only reads state, and returns before touching the type area when the type trace is off. The
// heading is masked to 16 bits, so a stored -1 is printed as 65535.
void Pl06_EffMoveAfter(PlWork* u) {
    if (!pl_type_trace_on) return;
    const Pl06Area* a = type_area_of<Pl06Area>(u);
    KX_TRACE("t06 %d whip %d tilt %.1f arm %.4f sub %u count %d/%d press %u t %.3f clock %.2f rot %d vy %.4f "
             "pos %.3f %.3f %.3f",
             u->cfg.slot, a->whip_state, double(a->whip_tilt), double(u->hand_ofs[pl06::kWhipArm][pl06::kHeight]),
             u->act_l.sub, u->obj.timer[0], u->obj.timer[1], u->obj.type, double(u->act_timer),
             double(u->act_clock), u->obj.ang[1] & 0xffff, double(u->obj.vec[1]), double(u->obj.pos[0]),
             double(u->obj.pos[1]), double(u->obj.pos[2]));
}
// Nothing to put back: an interrupted lash leaves its tilt and the arm's
// height to the recovery of the next lash.
void Pl06_DamageInit(PlWork*) {}

namespace pl06 {

// The three fields change together, here and with the opposite values in whip_draw. Every family's
// init tests weapon_in_hand to decide whether a swap comes first, and draw_blade_at_frame tests
// weapon_set, so setting one without the other would make them disagree.
void blade_draw(PlWork* u) {
    u->weapon_set = 1;
    u->weapon_in_hand = 0;
    u->glow_state = 1;
}
void whip_draw(PlWork* u) {
    u->weapon_set = 0;
    u->weapon_in_hand = 1;
    u->glow_state = 0;
}

namespace {

using Phase = void (*)(PlWork*);

// A speed taken when the lower frame passes `frame`.
struct Mark {
    f32 frame, speed;
};
constexpr f32 kSwingSpeed = 0.476619f;
constexpr f32 kDashRange = 18.0f, kJumpRange = 10.0f, kBoostNear = 24.0f;

u8& phase(PlWork* u) { return u->act_l.phase; }
// One counter with several uses: presses during a swing, updates of held pose left during a dash,
// and a flag in the turn of the step combo. A phase that reads it as presses therefore has to
// start from 0.
s16& count(PlWork* u) { return u->obj.timer[0]; }
void mot(PlWork* u, s32 entry, s32 blend, f32 start = 0.0f) { PlMotSetAll(u, MOT_MELEE, entry, blend, start); }
bool lower_ended(const PlWork* u) { return u->mot_l.status != 0; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
bool has_target(const PlWork* u) { return u->lock_target != nullptr; }
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
using pl_common::to_footwork;
using pl_common::to_fall;
using pl_common::plain_fall;
using pl_common::space_fall;
// Start of the ground families. The two air families do not call it, because it would wipe out the
// speed the unit brings along from its jump.
void clear_start(PlWork* u) {
    u->obj.speed = u->obj.accel = 0.0f;
    u->mot_u.mirror = u->mot_l.mirror = 0;
    u->obj.given_hit = 0;
}
// The first mark the lower frame passes in this update sets the speed;
// true when one did (the update's work ends there).
template <std::size_t N>
bool speed_marks(PlWork* u, const Mark (&marks)[N]) {
    // The first match in table order wins. Callers skip their branch test when this returns true,
    // so a mark must not share its frame with a branch: the first swing has marks at 15 and 19
    // around its branch at 18.
    for (const Mark& m : marks)
        if (PlTime2CkL(u, m.frame)) {
            u->obj.speed = m.speed;
            return true;
        }
    return false;
}
// The blade comes out at upper frame 1 of the swap; `unless_out` keeps a
// blade already out as it is.
void draw_blade_at_frame(PlWork* u, bool unless_out) {
    // Must run after the upper motion has advanced, since it tests the frame just passed. With
    // `unless_out` false the draw is done at frame 1 whatever weapon_set holds.
    if (PlTime2CkU(u, 1.0f) && !(unless_out && u->weapon_set == 1)) blade_draw(u);
}
// The floor test of the air families: on the floor the thrusters go quiet.
bool floor_test(PlWork* u) {
    if (!Ckpl_TouchDown2(u)) return false;
    u->obj.boost_count = 2;
    return true;
}
// Moves the unit before advancing the motion. A speed that a mark sets after this call is
// therefore first used by the next update's move.
void step_in(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    Pl_RateXZ(u, u->move_dir);
    PlMotMoveAll(u);
}
// The run toward the target of the standing and the step combo: the pose
// holds past lower frame 11 for up to `count` updates; true when in range
// or out of dash time.
bool dash(PlWork* u) {
    // With the count at 10, the motion runs until its frame is past 11, stands still for ten
    // updates while the count falls to 0, and then runs on. The run itself does not stop during
    // the hold.
    if (count(u) == 0 || u->mot_l.key_time <= 11.0f) PlMotMoveAll(u);
    else count(u)--;
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    // Dash time is spent in motion frames, not updates: at rate 1 a dash_time of 30 lasts 30
    // updates at most, since reaching exactly 0 already ends the dash.
    u->act_timer -= u->mot_l.rate;
    Pl_RateXZ(u, u->move_dir);
    u->obj.boost_count = 2;
    return TargetLengthCk(u, kDashRange) == 1 || u->act_timer <= 0.0f;
}
// Leaves a turn once facing or out of turn time.
bool turned(PlWork* u) {
    // The limit must drop below 0, not just reach it. With 8 on the timer at rate 1 it stands at 0
    // after the eighth update, and the ninth ends the turn. The motion is not advanced here, so a
    // caller that wants it to move must do that itself.
    u->act_timer -= u->mot_l.rate;
    const s32 facing = PlMoveDirY(u, 0);
    return facing || u->act_timer < 0.0f;
}

// A swing that chains on: the presses counted up to the branch frame; at it,
// with a press counted (`any_count`: a count other than 0, else only a
// positive one), the next swing `next` starts at `speed` with motion
// `next_mot`. Footwork when the motion ends first.
template <std::size_t N>
void chain_swing(PlWork* u, f32 branch, const Mark (&marks)[N], bool any_count, u8 next, f32 speed, s32 next_mot) {
    // The count is not cleared when the next swing starts. That is fine while the next phase is a
    // last_swing, which never reads it; a further link in the chain would first have to set it to
    // 0.
    count(u) = s16(count(u) + PlComboSwCk(u, 0, 0.0f, branch, 1));
    step_in(u);
    if (lower_ended(u)) return to_footwork(u, 12);
    if (speed_marks(u, marks)) return;
    if (PlTime2CkL(u, branch) && (any_count ? count(u) != 0 : count(u) > 0)) {
        phase(u) = next;
        u->obj.speed = speed;
        mot(u, next_mot, 0);
        u->obj.given_hit = 0;
    }
}
// The last swing of a chain: its speed marks, footwork when it ends.
template <std::size_t N>
void last_swing(PlWork* u, s32 blend, const Mark (&marks)[N]) {
    step_in(u);
    // Returns before the marks are tested, so no mark can change the speed once footwork has taken
    // over.
    if (lower_ended(u)) return to_footwork(u, blend);
    speed_marks(u, marks);
}

// ---- standing combo ---------------------------------------------------------------------------

enum : u8 { kN0Init, kN0Wait, kN0Dash, kN0Main00, kN0Main10, kN0Term, kN0Xchg };
// The marks at 4, 9 and 15 come before the branch at 18 and apply to every first swing. Those from
// 19 on are reached only when no press chained into the second swing. A negative speed moves the
// unit back along move_dir, and the last mark stops it.
constexpr Mark kMain00[] = {{4, 0.1453256f},    {9, 0.485661f},    {15, 0.158492f},
                            {19, 0.04570075f},  {26, -0.02369666f}, {28, 0.07647017f},
                            {46, 0.2004202f},   {57, 0.03424788f}, {65, 0.0f}};
constexpr Mark kMain10[] = {{8, 1.25f},          {16, 0.175434f},    {18, 0.05042052f}, {20, -0.02519529f},
                            {27, -0.1329308f},   {32, 0.2039446f},   {43, 0.09435978f}, {48, 0.0f}};
constexpr Mark kTerm[] = {{17, 0.249999f}, {21, 0.0f}};
constexpr f32 kBranch00 = 18.0f, kBranch10 = 17.0f;

void first_swing(PlWork* u) {
    phase(u) = kN0Main00;
    // The dash may end with some of its ten hold updates left. Without this reset they would count
    // as presses and start the second swing unasked.
    count(u) = 0;
    u->obj.speed = kSwingSpeed;
    mot(u, 2, 0);
    voice(u);
}
// Three ways in: with the whip in hand the swap comes first, without a target the first swing
// starts on the spot, and with a target the unit turns, dashes and then swings.
void norm00_init(PlWork* u) {
    clear_start(u);
    if (u->weapon_in_hand == 1) {
        phase(u) = kN0Xchg;
        mot(u, 0, 8);
    } else if (!GetTargetDir(u)) {
        first_swing(u);
    } else {
        phase(u) = kN0Wait;
        count(u) = 0;
        u->act_timer = 8.0f;
        mot(u, 1, 0);
        PlSetFootSmoke2(u);
    }
}
// Motion 1 is not advanced during the turn; it starts to play in the dash. The count of 10 set
// here is the dash's pose hold, not a number of presses.
void norm00_wait(PlWork* u) {
    if (!turned(u)) return;
    phase(u) = kN0Dash;
    count(u) = 10;
    u->act_timer = u->dash_time;
    u->obj.speed = u->dash_speed;
    voice(u);
}
void norm00_dash(PlWork* u) {
    if (dash(u)) first_swing(u);
}
// Like chain_swing, but the count is cleared on the branch, because the second swing counts
// presses of its own. Left over presses would start the third hit without a new one.
void norm00_main00(PlWork* u) {
    count(u) = s16(count(u) + PlComboSwCk(u, 0, 0.0f, kBranch00, 1));
    step_in(u);
    if (lower_ended(u)) return to_footwork(u, 6);
    if (speed_marks(u, kMain00)) return;
    if (PlTime2CkL(u, kBranch00) && count(u) != 0) {
        phase(u) = kN0Main10;
        count(u) = 0;
        u->obj.speed = 0.4f;
        mot(u, 3, 0);
        u->obj.given_hit = 0;
    }
}
void norm00_main10(PlWork* u) { chain_swing(u, kBranch10, kMain10, true, kN0Term, 0.5134919f, 12); }
void norm00_term(PlWork* u) { last_swing(u, 10, kTerm); }
// The blade changes hands at frame 1, but the phase waits for the whole upper motion. Only then is
// the target tested: with one the combo goes on at the turn, without one the attack ends in
// footwork.
void norm00_xchg(PlWork* u) {
    PlMotMoveAll(u);
    PlMoveDirY(u, 0);
    draw_blade_at_frame(u, true);
    if (!upper_ended(u)) return;
    if (!has_target(u)) return to_footwork(u, 6);
    phase(u) = kN0Wait;
    u->act_timer = 8.0f;
    mot(u, 1, 4);
}
// Indexed by the phase byte, so the order must follow the enum from kN0Init to kN0Xchg. The same
// holds for each family's table and enum below; 0 is the init in all of them.
const Phase atck_norm00_jmp[] = {norm00_init, norm00_wait, norm00_dash, norm00_main00,
                                 norm00_main10, norm00_term, norm00_xchg};

// ---- jump strike ------------------------------------------------------------------------------

enum : u8 { kJInit, kJTurn, kJMain, kJTerm, kJXchg };
void air_move(PlWork* u) { Pl_RateXZ2(u, u->move_dir); }
void jump_strike(PlWork* u) {
    phase(u) = kJTerm;
    mot(u, 10, 0);
    voice(u);
}
void jump00_init(PlWork* u) {
    air_move(u);
    floor_test(u);
    if (u->weapon_in_hand == 1) {
        phase(u) = kJXchg;
        // The halves are started separately: the upper body plays the draw while the legs take the
        // jump motion. The swap phase therefore looks at the upper half for its end.
        PlMotSetUpper(u, MOT_MELEE, 0, 8, 0.0f);
        PlMotSetLower(u, MOT_COMMON, 6, 32, 0.0f);
    } else if (!has_target(u)) {
        jump_strike(u);
        u->obj.given_hit = 0;
    } else {
        phase(u) = kJTurn;
        u->act_timer = 10.0f;
        PlMotSetAll(u, MOT_COMMON, 6, 18, 0.0f);
        u->obj.given_hit = 0;
    }
}
// Ends when the unit faces the target or after its 10 frames of turn time, at rate 1 in the
// eleventh update. A target lost during the turn leads to a strike on the spot instead of the
// homing flight.
void jump00_turn(PlWork* u) {
    air_move(u);
    floor_test(u);
    PlMotMoveAll(u);
    GetTargetDir(u);
    u->act_timer -= u->mot_l.rate;
    const s32 facing = PlJumpDirY(u, 0);
    if (!facing && u->act_timer >= 0.0f) return;
    if (has_target(u)) {
        phase(u) = kJMain;
        u->act_timer = u->dash_time;
        PlBoostHoming(u, u->dash_speed, u->dash_rise);
    } else {
        jump_strike(u);
    }
}
// The homing is renewed on every update until the target is within 10 or the dash time has run
// out.
void jump00_main(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    PlMotMoveAll(u);
    u->act_timer -= u->mot_l.rate;
    if (TargetLengthCk(u, kJumpRange) == 1 || u->act_timer < 0.0f) {
        // The slowdown comes before the move at the end of the function, so the update that starts
        // the strike already moves at the reduced speed: 4.0 becomes 1.0. Clearing vec[1] removes
        // the climb or dive of the homing.
        u->obj.speed /= 4.0f;
        u->obj.accel = 0.0f;
        u->obj.vec[1] = 0.0f;
        jump_strike(u);
    }
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    floor_test(u);
}
// floor_test runs on every update, but a touchdown cuts the strike short only if the unit is on
// the floor in the very update that passes frame 13. A landing later than that lets the motion
// play to its end.
void jump00_term(PlWork* u) {
    air_move(u);
    PlMotMoveAll(u);
    if (lower_ended(u)) return to_fall(u, 12);
    // Touching down ends the strike at its frame 13.
    if (floor_test(u) && PlTime2CkL(u, 13.0f)) to_fall(u, 12);
}
void jump00_xchg(PlWork* u) {
    air_move(u);
    floor_test(u);
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    PlMotMoveLower(u);
    PlMotMoveUpper(u);
    if (!upper_ended(u)) return draw_blade_at_frame(u, false);
    if (!has_target(u)) return plain_fall(u);
    phase(u) = kJTurn;
    u->act_timer = 10.0f;
    PlMotSetAll(u, MOT_COMMON, 6, 10, 0.0f);
}
const Phase atck_jump_jmp[] = {jump00_init, jump00_turn, jump00_main, jump00_term, jump00_xchg};

// ---- rush -------------------------------------------------------------------------------------

enum : u8 { kMInit, kMTurn, kMMain, kMXchg };
constexpr s32 kRushLoop = 0, kRushLoopChannel = 3;
// The timer has to be 0 here. The main phase holds the pose while it is positive, so a turn that
// ended early with 12 frames left would freeze the rush for that long. The motion was already set
// before the turn and has waited at its start.
void rush_start(PlWork* u) {
    phase(u) = kMMain;
    count(u) = 0;
    u->obj.speed = 0.0f;
    u->act_timer = 0.0f;
    voice(u);
}
void move00_init(PlWork* u) {
    clear_start(u);
    if (u->weapon_in_hand == 1) {
        phase(u) = kMXchg;
        mot(u, 0, 8);
    } else if (!has_target(u)) {
        phase(u) = kMMain;
        u->obj.speed = 0.0f;
        u->act_timer = 0.0f;
        voice(u);
        mot(u, 8, 0);
    } else {
        phase(u) = kMTurn;
        u->act_timer = 15.0f;
        mot(u, 8, 0);
    }
}
void move00_turn(PlWork* u) {
    if (turned(u)) rush_start(u);
}
// Runs the rush by frames: speed 2.0 from frame 7, a pose hold of 8 from frame 11, 0.2 from frame
// 14 and a stop at frame 32. The move comes first, so each new speed counts from the next update.
void move00_main(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    Pl_RateXZ(u, u->move_dir);
    // The timer is the pose hold here, not a limit. At rate 1 the 8 set at frame 11 gives eight
    // updates in which the unit moves on while the motion stands still.
    if (u->act_timer <= 0.0f) PlMotMoveAll(u);
    else u->act_timer -= u->mot_l.rate;
    if (lower_ended(u)) return to_footwork(u, 7);
    if (PlTime2CkL(u, 7.0f)) {
        u->obj.speed = 2.0f;
        PlSetFootSmoke2(u);
        KX_TRACE("pl06 loop slot %d loop %d channel %d", u->cfg.slot, kRushLoop, kRushLoopChannel);
        CpSnd_pl_vo_loop_start(&u->obj, kRushLoop, kRushLoopChannel);
    } else if (PlTime2CkL(u, 11.0f)) {
        u->act_timer = 8.0f;   // the pose holds while the unit runs on
        PlSetFootSmoke2(u);
    } else if (PlTime2CkL(u, 14.0f)) {
        u->obj.speed = 0.2f;
    } else if (PlTime2CkL(u, 32.0f)) {
        u->obj.speed = 0.0f;
    }
    // The window goes by key_time, which stands still during the hold, so the held updates stay
    // inside it as well.
    if (u->mot_l.key_time >= 7.0f && u->mot_l.key_time < 12.0f) u->obj.boost_count = 2;
}
void move00_xchg(PlWork* u) {
    GetTargetDir(u);
    PlMoveDirY(u, 0);
    PlMotMoveLower(u);
    PlMotMoveUpper(u);
    if (!upper_ended(u)) return draw_blade_at_frame(u, false);
    if (!has_target(u)) return to_footwork(u, 7);
    phase(u) = kMTurn;
    u->act_timer = 15.0f;
    mot(u, 8, 0);
}
const Phase atck_move00_jmp[] = {move00_init, move00_turn, move00_main, move00_xchg};

// ---- turning strike ---------------------------------------------------------------------------

enum : u8 { kRInit, kRTurn, kRMv00, kRXchg };
// With the blade already out the motion begins at frame 4 and stays there during the turn. The
// first push, at frame 7, then comes three frames after the strike phase starts.
constexpr f32 kRevsStart = 4.0f;
constexpr Mark kRevs[] = {{7, 0.8333333f}, {19, 0.125f}, {51, 0.0f}};
void revs00_init(PlWork* u) {
    clear_start(u);
    if (u->weapon_in_hand == 1) {
        phase(u) = kRXchg;
        mot(u, 0, 8);
    } else if (!has_target(u)) {
        phase(u) = kRMv00;
        u->obj.speed = 0.0f;
        voice(u);
        mot(u, 6, 0, kRevsStart);
    } else {
        phase(u) = kRTurn;
        u->act_timer = 5.0f;
        mot(u, 6, 0, kRevsStart);
    }
}
void revs00_turn(PlWork* u) {
    if (!turned(u)) return;
    phase(u) = kRMv00;
    count(u) = 0;
    u->obj.speed = 0.0f;
    voice(u);
}
// step_in goes on turning the unit to the target during the strike itself, so the turn phase need
// not have ended facing it.
void revs00_mv00(PlWork* u) {
    step_in(u);
    if (lower_ended(u)) return to_footwork(u, 6);
    speed_marks(u, kRevs);
}
void revs00_xchg(PlWork* u) {
    const s32 seen = GetTargetDir(u);
    PlMoveDirY(u, 0);
    PlMotMoveAll(u);
    draw_blade_at_frame(u, true);
    if (!upper_ended(u)) return;
    if (!seen) return to_footwork(u, 7);
    phase(u) = kRTurn;
    u->act_timer = 5.0f;
    mot(u, 6, 0);   // from frame 0 after the swap
}
const Phase atck_revs00_jmp[] = {revs00_init, revs00_turn, revs00_mv00, revs00_xchg};

// ---- step combo -------------------------------------------------------------------------------

enum : u8 { kSInit, kSTurn, kSDash, kSMv00, kSMv01, kSXchg };
constexpr Mark kStep00[] = {{13, 0.005802675f}, {24, 0.08156029f}, {60, 0.0f}};
constexpr Mark kStep01[] = {{8, 0.4078012f}, {20, 0.01882154f}, {33, 0.07785304f}, {55, 0.0f}};
constexpr f32 kStepBranch = 15.0f;
// The speed depends on the way in: 0.923 for a swing on the spot without a target, 0.477 after a
// dash. The count is cleared because the dash may leave part of its hold in it.
void step_swing(PlWork* u, f32 speed) {
    phase(u) = kSMv00;
    count(u) = 0;
    u->obj.speed = speed;
    mot(u, 4, 0);
    voice(u);
}
void step_turn_start(PlWork* u) {
    phase(u) = kSTurn;
    u->act_timer = 5.0f;
    mot(u, 1, 0);
    PlSetFootSmoke2(u);
}
void step00_init(PlWork* u) {
    clear_start(u);
    if (u->weapon_in_hand == 1) {
        phase(u) = kSXchg;
        mot(u, 0, 8);
    } else if (!GetTargetDir(u)) {
        step_swing(u, 0.9230769f);
    } else {
        step_turn_start(u);
    }
}
void step00_turn(PlWork* u) {
    // The count is a flag here: the motion advances until it has passed frame 0, then stays there
    // for the rest of the turn and plays on in the dash.
    if (count(u) == 0) {
        PlMotMoveAll(u);
        count(u) = s16(PlTime2CkL(u, 0.0f));
    }
    if (!turned(u)) return;
    phase(u) = kSDash;
    count(u) = 10;
    u->act_timer = u->dash_time;
    u->obj.speed = u->dash_speed;
}
void step00_dash(PlWork* u) {
    if (dash(u)) step_swing(u, kSwingSpeed);
}
// Only a positive count chains here, unlike in the standing combo. The second swing starts almost
// at rest and gets its push from the mark at frame 8 of kStep01.
void step00_mv00(PlWork* u) { chain_swing(u, kStepBranch, kStep00, false, kSMv01, 0.02047625f, 5); }
void step00_mv01(PlWork* u) { last_swing(u, 5, kStep01); }
void step00_xchg(PlWork* u) {
    const s32 seen = GetTargetDir(u);
    PlMoveDirY(u, 0);
    PlMotMoveAll(u);
    draw_blade_at_frame(u, true);
    if (!upper_ended(u)) return;
    if (!seen) return to_footwork(u, 7);
    step_turn_start(u);
}
const Phase atck_step00_jmp[] = {step00_init, step00_turn, step00_dash, step00_mv00, step00_mv01, step00_xchg};

// ---- boost strike -----------------------------------------------------------------------------

enum : u8 { kBInit, kBTurn, kBMain, kBMain1, kBTerm, kBTerm1, kBLand, kBXchg };
constexpr f32 kBoostSpeed = 2.5f;
constexpr s32 kBoostPitch = 0x3000;
void boost_turn_start(PlWork* u) {
    phase(u) = kBTurn;
    u->act_timer = 10.0f;
    mot(u, 11, 10);
}
// Has the same name as the shared routine and adds smoke and the landing effect to it. The
// pl_common qualifier is needed: without it the function would call itself.
void land_stop(PlWork* u) {
    pl_common::land_stop(u);
    PlSmokeSet(u, u->obj.pos);
    PlLandParaSet(u);
}
// The whip is the only case told apart; no target is asked for, so with the blade in hand the
// boost starts even without one. Speed is left alone so that the jump carries on.
void boost00_init(PlWork* u) {
    air_move(u);
    floor_test(u);
    u->mot_u.mirror = u->mot_l.mirror = 0;
    u->obj.given_hit = 0;
    if (u->weapon_in_hand == 1) {
        phase(u) = kBXchg;
        PlMotSetUpper(u, MOT_MELEE, 0, 8, 0.0f);
        // The legs already take the strike motion while the upper body draws. boost_turn_start
        // then starts it again for both halves.
        PlMotSetLower(u, MOT_MELEE, 11, 8, 0.0f);
    } else {
        boost_turn_start(u);
    }
}
// The strike pose holds at frame 1 until the boost ends.
void hold_pose(PlWork* u) {
    if (u->mot_l.key_time < 1.0f) PlMotMoveAll(u);
}
// Turn time runs only on updates in which the unit does not yet face the target. On leaving, the
// flight gets its first homing and a limit of 20 frames.
void boost00_turn(PlWork* u) {
    hold_pose(u);
    floor_test(u);
    const s32 facing = PlJumpDirY(u, 2);
    if (!facing) u->act_timer -= u->mot_l.rate;
    if (!facing && u->act_timer >= 0.0f) return;
    phase(u) = kBMain;
    u->act_timer = 20.0f;
    PlBoostHoming(u, kBoostSpeed, kBoostSpeed);
}
void boost00_main(PlWork* u) {
    hold_pose(u);
    const s32 seen = GetTargetDir(u);
    PlMoveDirY(u, 3);
    PlBoostHomingLimit(u, kBoostPitch, kBoostSpeed, kBoostSpeed);
    Pl_RateXZ3(u, u->obj.ang[1], 0.0f);
    floor_test(u);
    // This default covers a flight without a target: 24 is not below 24, so only the timer ends
    // it, and the speed factor below is 24 / 24 = 1.
    f32 d = kBoostNear;
    if (seen == 1) {
        const f32 dx = u->lock_point[0] - u->obj.pos[0], dy = u->lock_point[1] - u->obj.pos[1],
                  dz = u->lock_point[2] - u->obj.pos[2];
        d = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    u->act_timer -= u->mot_l.rate;
    if (d < kBoostNear || u->act_timer < 0.0f) {
        phase(u) = kBMain1;
        // Slows down by closeness: at distance 12 the factor is 0.5, so 2.5 becomes 1.25. When
        // time runs out at distance 60 the factor is capped at 1 and the speed is kept.
        u->obj.speed *= std::min(d / kBoostNear, 1.0f);
        u->obj.vec[1] = 0.0f;
        voice(u);
    }
}
// A hit is looked for before the end of the motion, so a hit in the last update still bounces. The
// bounce keeps a tenth of the speed and sends the unit upward with 1.0; a miss plays out the
// strike and then lands or falls.
void boost00_main1(PlWork* u) {
    u->obj.boost_count = 2;
    GetTargetDir(u);
    PlMoveDirY(u, 3);
    air_move(u);
    PlMotMoveAll(u);
    if (u->obj.given_hit != 0) {   // the blade connected: bounce off
        phase(u) = kBTerm;
        u->obj.speed *= 0.1f;
        u->obj.vec[1] = 1.0f;
        return;
    }
    if (!upper_ended(u)) return;
    if (Ckpl_TouchDown2(u)) {
        phase(u) = kBLand;
        land_stop(u);
    } else {
        u->obj.speed /= 2.0f;
        u->obj.vec[1] = 0.0f;
        to_fall(u, 8);
    }
}
void boost00_term(PlWork* u) {
    u->obj.boost_count = 2;
    air_move(u);
    PlMotMoveAll(u);
    if (!upper_ended(u)) return;
    if (Ckpl_TouchDown2(u)) {
        phase(u) = kBLand;
        land_stop(u);
        // weapon_in_hand serves as the motion group. It is 0 once the blade is drawn, and groups 0
        // and 1 are both the common list in Pl06_Mot_Tbl. The landing phase then waits for the end
        // of this motion.
        PlMotSetAll(u, u->weapon_in_hand, 11, 0, 0.0f);
    } else {
        phase(u) = kBTerm1;
        PlMotSetAll(u, MOT_COMMON, 6, 8, 0.0f);
    }
}
void boost00_term1(PlWork* u) {
    air_move(u);
    // The motion is advanced inside the argument, so it moves once per update whichever way this
    // returns. The landing test is reached only if space_fall has not taken over.
    if (space_fall(u, PlMotMoveAll(u) != 0)) return;
    if (PlLandCheck(u, 0)) plain_fall(u);
}
void boost00_land(PlWork* u) {
    PlMotMoveAll(u);
    if (!lower_ended(u)) return;
    // Footwork is to set off the way the unit faces; after the flight or the bounce move_dir may
    // still hold another direction.
    u->move_dir = u->obj.ang[1];
    to_footwork(u, 7);
}
// Unlike the start with the blade in hand, a swap does ask for a target at its end, and falls if
// there is none.
void boost00_xchg(PlWork* u) {
    PlJumpDirY(u, 2);
    air_move(u);
    floor_test(u);
    PlMotMoveAll(u);
    if (!upper_ended(u)) return draw_blade_at_frame(u, false);
    if (!has_target(u)) return plain_fall(u);
    boost_turn_start(u);
}
const Phase atck_boost00_jmp[] = {boost00_init, boost00_turn, boost00_main, boost00_main1,
                                  boost00_term, boost00_term1, boost00_land, boost00_xchg};

// The family routines: the phase byte picks the phase.
#define KX_FAMILY(name, table) \
    void name(PlWork* u) { pl_dispatch(u, PlHalf::kLower, #name " phase", s8(u->act_l.phase), pl_level(table)); }
// Each line defines one routine from its name and phase table. The name also goes into the
// dispatch label, for example "atck_norm00 phase".
KX_FAMILY(atck_norm00, atck_norm00_jmp)
KX_FAMILY(atck_jump00, atck_jump_jmp)
KX_FAMILY(atck_move00, atck_move00_jmp)
KX_FAMILY(atck_revs00, atck_revs00_jmp)
KX_FAMILY(atck_step00, atck_step00_jmp)
KX_FAMILY(atck_boost00, atck_boost00_jmp)
#undef KX_FAMILY

const Phase atck_norm_jmp[] = {atck_norm00, atck_jump00, atck_move00, atck_revs00, atck_step00, atck_boost00};

}  // namespace
}  // namespace pl06

// First of two dispatches: the action picks the family, whose routine then picks the phase. The
// action numbers come from kMelee in the attack table, so atck_norm_jmp must keep their order: row
// 6 gives 3, the turning strike, and row 11 gives 4, the step combo.
void pl06L_atck_norm(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl06L_atck_norm action", s8(u->act_l.action), pl_level(pl06::atck_norm_jmp));
}
