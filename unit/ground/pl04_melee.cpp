// Unit type 0x04: hooks, the exchange of blade and gun, the firing stance
// with the heavy cannon's stance shot and its aim, and the six melee families
// of lower slot 0.
#include <cmath>

#include "battle/one_work.h"
#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/system_work.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/ground/pl04.h"
#include "unit/ground/pl_frame.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_aim.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_homing.h"
#include "unit/pl_ik.h"
#include "unit/pl_reload.h"
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "world/floor.h"
#include "weapons/shells/shl00.h"

// ---- hooks ------------------------------------------------------------------------------------

void Pl04_SetUp(PlWork* u) {
    for (s32 flame = 16; flame <= 19; flame++) BoostSet(u, flame);
    Shl00Set(&u->obj, &u->obj, 9);
}

// Sets the part bits and, in one case, the starting weapon. With game_kind 2 the rank bit needs
// weapon_level 3 or more; in other kinds it needs pilot_rank 9 or more, so a rank of 8 leaves it
// unset.
void Pl04_Init(PlWork* u) {
    if (Sys2->game_kind == 2) {
        if (u->cfg.weapon_level >= 3) {
            // Faction 0's mission 22 splits by team: units outside team 1 get the rank bit as
            // elsewhere, while team 1 goes without it and its CPU pilots start with the blade out.
            // No exchange motion runs here, so the hand state is written directly.
            if (OneWork.faction == 0 && OneWork.mission_no == 22) {
                if (u->cfg.team != 1) {
                    u->part_bits |= kPl04RankBit;
                } else if (u->cfg.cpu_pilot) {
                    pl04_blade_in_hand(u);
                    PlMotSetAll(u, MOT_COMMON, 0, 0, 0.0f);
                }
            } else {
                u->part_bits |= kPl04RankBit;
            }
        }
    } else if (u->cfg.pilot_rank >= 9) {
        u->part_bits |= kPl04RankBit;
    }
    // The pod bits are written both ways, so running this again after a change of sub_kind leaves
    // no stale pod. The rank bit above is set but not cleared here.
    if (u->cfg.sub_kind == 0) u->part_bits &= ~kPl04PodBits;
    else u->part_bits |= kPl04PodBits;
}

void Pl04_EffMoveBefore(PlWork*) {}
void Pl04_EffMoveAfter(PlWork*) {}

// Rederives weapon_set and glow_state from weapon_in_hand. A motion entry can carry its own weapon
// value, so after an interrupted action the three fields need not agree until this puts them back
// in line.
void Pl04_DamageInit(PlWork* u) {
    const bool blade = u->weapon_in_hand == 0;
    u->weapon_set = blade ? 1 : 0;
    u->glow_state = blade ? 1 : 0;
}

// ---- the exchange -----------------------------------------------------------------------------

void pl04_blade_in_hand(PlWork* u) {
    // weapon_set and weapon_in_hand count in opposite directions: the blade is 1 and 0, the gun 0
    // and 1, and glow_state follows weapon_set. Write all three together through these two
    // helpers.
    u->weapon_set = 1;
    u->weapon_in_hand = 0;
    u->glow_state = 1;
}
void pl04_gun_in_hand(PlWork* u) {
    u->weapon_set = 0;
    u->weapon_in_hand = 1;
    u->glow_state = 0;
}

// Called once per update with the lower phase starting at 0. Returns 1 at once if the gun is
// already out, otherwise starts the exchange and answers 0 until the upper motion ends. The phase
// then still stands at 1, so the caller has to move it on.
s32 Pl04_NicelyExchage(PlWork* u) {
    PlActWord& w = u->act_l;
    if (w.phase == 0) {
        if (u->weapon_in_hand == 1) return 1;
        w.phase = 1;
        PlMotSetAll(u, MOT_SHOT, 0, 8, 0.0f);
        return 0;
    }
    if (w.phase != 1) return 0;
    PlMotMoveAll(u);
    // Motion 3/0 is listed with kKeep and leaves the hand state alone, so this call is what
    // changes it. The return value still waits for the end of the motion.
    if (PlTime2CkU(u, 1.0f)) pl04_gun_in_hand(u);
    return u->mot_u.status ? 1 : 0;
}

// ---- the heavy cannon's aim ---------------------------------------------------------------------

s32 pl04_nicely_dir(const PlWork* u) { return pl_common::nicely_dir(u); }

// Measures the pitch of the cannon's present line, compares it with the wanted one and moves
// chest_pitch by the clamped difference. Angles run 65536 to the turn, so one step of 0x400 is
// about 5.6 degrees and the limit of 0x2000 is 45; going from level to the limit takes eight
// calls.
void pl04_sorvena_angle(PlWork* u) {
    // The matrices must be current before parts_mtx[1] is read below, or the measured line would
    // lag behind the pose.
    PlMakeMatNow(u);
    const s32 want = s16(-Shl03AngleCalc(u, 2));
    // The cannon's line: bone 1's front turned about X by -chestPitch.
    const f32 (*m)[4] = u->parts_mtx[1];
    const f32 s = gSin(u->chest_pitch), c = gCos(u->chest_pitch);
    f32 fwd[3];
    for (int i = 0; i < 3; i++) fwd[i] = s * m[1][i] + c * m[2][i];
    // A line with no vertical part has pitch 0, so the whole wanted angle is the difference and
    // the measurement below can be skipped.
    s32 delta = want;
    const f32 len = std::sqrt(fwd[0] * fwd[0] + fwd[1] * fwd[1] + fwd[2] * fwd[2]);
    if (fwd[1] != 0.0f && len > 0.0f) {
        for (f32& v : fwd) v /= len;
        const f32 fl = std::sqrt(fwd[0] * fwd[0] + fwd[2] * fwd[2]);
        // The dot product of the unit line with its own horizontal direction is the cosine of the
        // pitch. A vertical line has no horizontal part and takes 0, which gives a quarter turn,
        // 16384.
        f32 dot = fl > 0.0f ? (fwd[0] * fwd[0] + fwd[2] * fwd[2]) / fl : 0.0f;
        // Rounding can push the cosine just past 1, where acos would give NaN.
        dot = std::fmin(1.0f, std::fmax(-1.0f, dot));
        s32 pitch = s32(std::acos(dot) * (65536.0f / 6.2831853f));
        // acos gives the size of the angle without its sign, so a line pointing down is negated
        // here.
        if (fwd[1] < 0.0f) pitch = -pitch;
        // The cast wraps the difference to the shorter way round: 28672 minus -8192 is 36864,
        // which becomes -28672.
        delta = s16(want - pitch);
    }
    delta = delta < -kPl04ChestStep ? -kPl04ChestStep : delta > kPl04ChestStep ? kPl04ChestStep : delta;
    const s32 p = s16(u->chest_pitch + delta);
    u->chest_pitch = p < -kPl04ChestLimit ? -kPl04ChestLimit : p > kPl04ChestLimit ? kPl04ChestLimit : p;
}

// Where the floor grid has no face under the unit the floor is taken at
// height 0, as the touch-down check does: the unit's own height would never
// be passed and a leap would fall for good.
f32 pl04_floor_under(PlWork* u) {
    ObjWork& o = u->obj;
    const f32 h = PlGetFloorHit(&o, o.pos);
    // A result equal to the unit's own height is ambiguous: a face may lie exactly there, or there
    // may be none. floor_under settles it, and its face_h output is not used.
    if (h != o.pos[1]) return h;
    f32 face_h = o.pos[1];
    return floor_under(o.pos, &face_h) ? h : 0.0f;
}

namespace {

using Phase = void (*)(PlWork*);
constexpr u32 kCmdMelee = 0x1;
constexpr u16 kFlagAttack = 0x3;

PlActWord& L(PlWork* u) { return u->act_l; }
// Count of follow-up presses, kept in the object's first timer. Each family that chains swings
// resets it when its first swing begins, because combo_window adds to it.
s16& combo(PlWork* u) { return u->obj.timer[0]; }
void voice(PlWork* u) { pi_voice_set(&u->obj, 2); }
void swing(PlWork* u, s32 entry, s32 blend) {
    // Cleared before each swing, so a second swing does not inherit the hit record of the first.
    u->obj.given_hit = 0;
    PlMotSetAll(u, MOT_MELEE, entry, blend, 0.0f);
}
using pl_common::to_footwork;
using pl_common::swing_step;
using pl_common::to_fall;
using pl_common::plain_fall;
using pl_common::count_down;
void stop(PlWork* u) { u->obj.speed = u->obj.accel = 0.0f; }
void unmirror(PlWork* u) { u->mot_u.mirror = u->mot_l.mirror = 0; }
s32 turn0(PlWork* u) { return PlMoveDirY(u, 0); }
// Target direction, turn 0 and the move along goalAngY.
void aim_and_run(PlWork* u) {
    GetTargetDir(u);
    turn0(u);
    Pl_RateXZ(u, u->move_dir);
}
bool within(PlWork* u, f32 r) { return TargetLengthCk(u, r) == 1; }
void combo_window(PlWork* u, f32 from, f32 to) {
    // Adds up the result of each update, so a press made early in the window still counts when a
    // later frame tests it.
    combo(u) = s16(combo(u) + PlComboSwCk(u, 0, from, to, kCmdMelee));
}
using pl_common::touch_mark;
using pl_common::drift;
// The blade drawn at upper frame 7 of the exchange motion.
void blade_frame(PlWork* u) {
    // The weapon_set test keeps the hand state from being written again once the blade is out.
    if (PlTime2CkU(u, 7.0f) && u->weapon_set != 1) pl04_blade_in_hand(u);
}
void approach(PlWork* u, f32 from) { PlMotSetAll(u, MOT_MELEE, 1, 0, from); }
void to_xchg(PlWork* u, u8 phase) {
    L(u).phase = phase;
    PlMotSetAll(u, MOT_MELEE, 0, 8, 0.0f);
}

// ---- standing combo --------------------------------------------------------------------------

constexpr f32 kReachSwing = 18.0f, kReachDive = 10.0f, kReachBoost = 40.0f;
// Angle units added per spin update: 18 times 1820 is 32760, eight short of half a turn.
constexpr s32 kSpinRate = 1820;

void norm00_first(PlWork* u) {
    L(u).phase = 3;
    combo(u) = 0;
    u->obj.speed = 0.5147f;
    voice(u);
    swing(u, 2, 3);
}
// Three ways in: with the gun out, the exchange of phase 5, which rejoins at phase 1 if there is a
// target; with no target direction, the first swing on the spot; otherwise turn, dash, then swing.
void norm00_init(PlWork* u) {
    stop(u);
    unmirror(u);
    if (u->weapon_in_hand == 1) {
        to_xchg(u, 5);
    } else if (!GetTargetDir(u)) {
        norm00_first(u);
    } else {
        L(u).phase = 1;
        combo(u) = 0;
        u->act_timer = 10.0f;
        approach(u, 5.0f);
    }
}
// The first six frames of the approach turn twice per update.
void norm00_wait(PlWork* u) {
    GetTargetDir(u);
    count_down(u);
    // Beyond frame 6 this phase no longer moves the motion, so the pose holds while the turn
    // finishes and the dash resumes it. Coming from norm00_init the motion starts at 5.0 and gets
    // there almost at once; after the exchange it starts at 0.0.
    if (u->mot_l.key_time < 6.0f) {
        PlMotMoveAll(u);
        turn0(u);
    }
    // The timer bounds the turn, so a target that keeps circling cannot hold the unit in this
    // phase.
    if (!turn0(u) && u->act_timer >= 0.0f) return;
    L(u).phase = 2;
    u->act_timer = u->dash_time;
    u->obj.speed = u->dash_speed;
}
void norm00_dash(PlWork* u) {
    aim_and_run(u);
    PlMotMoveAll(u);
    count_down(u);
    // Running out of dash time also leads to the swing, so a target out of reach does not prolong
    // the run.
    if (within(u, kReachSwing) || u->act_timer <= 0.0f) norm00_first(u);
}
void norm00_main(PlWork* u) {
    combo_window(u, 0.0f, 20.0f);
    if (!swing_step(u, 9)) return;
    // Presses are gathered up to frame 20 but spent at frame 24. With none, the phase stays at 3
    // and the rest of the swing plays out at speed 0.
    if (!PlTime2CkL(u, 24.0f)) return;
    u->obj.speed = 0.0f;
    if (!combo(u)) return;
    L(u).phase = 4;
    combo(u) = 0;
    u->obj.speed = 0.3f;
    swing(u, 3, 0);
}
void norm00_term(PlWork* u) {
    if (!swing_step(u, 6)) return;
    if (PlTime2CkL(u, 15.0f)) u->obj.speed = 0.0f;
}
void norm00_xchg(PlWork* u) {
    GetTargetDir(u);
    turn0(u);
    PlMotMoveAll(u);
    blade_frame(u);
    if (!u->mot_u.status) return;
    if (!u->lock_target) {
        to_footwork(u, 7);
        return;
    }
    L(u).phase = 1;
    u->act_timer = 10.0f;
    approach(u, 0.0f);
}
// Indexed by act_l.phase, so the order must match the numbers written to phase above.
const Phase norm00[] = {norm00_init, norm00_wait, norm00_dash, norm00_main, norm00_term, norm00_xchg};

// ---- jump attack -----------------------------------------------------------------------------

void jump00_swing(PlWork* u) {
    L(u).phase = 3;
    voice(u);
    swing(u, 10, 0);
}
void jump00_turn_start(PlWork* u, s32 blend) { pl_common::air_turn_start(u, blend); }
void jump00_init(PlWork* u) {
    ObjWork& o = u->obj;
    // Row 7 is the air dash, whose run is cut to a sixteenth: 1.6 becomes 0.1. Other rows keep
    // their speed, but the vertical speed is cut for all of them.
    if (u->atk_row == 7) {
        o.speed /= 16.0f;
        o.accel = 0.0f;
    }
    o.vec[1] /= 16.0f;
    drift(u);
    if (u->weapon_in_hand == 1) {
        // The halves get different motions, so jump00_xchg moves each by itself and takes its end
        // from the upper one.
        L(u).phase = 4;
        PlMotSetUpper(u, MOT_MELEE, 0, 8, 0.0f);
        PlMotSetLower(u, MOT_COMMON, 6, 32, 0.0f);
    } else if (!u->lock_target) {
        jump00_swing(u);
    } else {
        jump00_turn_start(u, 18);
    }
}
void jump00_turn(PlWork* u) { pl_common::air_turn(u, jump00_swing); }
void jump00_main(PlWork* u) {
    GetTargetDir(u);
    turn0(u);
    PlBoostHoming(u, u->dash_speed, u->dash_rise);
    PlMotMoveAll(u);
    count_down(u);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    touch_mark(u);
    // Homing ends within 10.0 of the target or when the timer falls below zero. Either way a
    // quarter of the speed is kept and the vertical speed cleared, so the swing starts level.
    if (!within(u, kReachDive) && u->act_timer >= 0.0f) return;
    ObjWork& o = u->obj;
    o.speed /= 4.0f;
    o.accel = 0.0f;
    o.vec[1] = 0.0f;
    jump00_swing(u);
}
void jump00_term(PlWork* u) {
    drift(u);
    if (PlMotMoveAll(u)) to_fall(u, 12);
}
void jump00_xchg(PlWork* u) {
    drift(u);
    GetTargetDir(u);
    turn0(u);
    PlMotMoveLower(u);
    if (!PlMotMoveUpper(u)) {
        if (PlTime2CkU(u, 7.0f)) pl04_blade_in_hand(u);
        return;
    }
    if (u->lock_target) jump00_turn_start(u, 10);
    else plain_fall(u);
}
const Phase jump00[] = {jump00_init, jump00_turn, jump00_main, jump00_term, jump00_xchg};

// ---- leap attack -----------------------------------------------------------------------------

constexpr f32 kLeapFrames = 30.0f, kLeapGravity = -0.15f, kLeapReach = 20.0f, kLeapRise = 20.0f;
constexpr f32 kLandSink = 5.0f;

void move00_init(PlWork* u) {
    L(u).phase = 1;
    stop(u);
    PlMotSetAll(u, u->weapon_in_hand == 1 ? MOT_GUN : MOT_COMMON, 2, 0, 8.0f);
}
void move00_turn(PlWork* u) {
    turn0(u);
    PlMotMoveAll(u);
    // The turn goes on until the crouch motion ends, and the launch speeds are worked out once, on
    // that update.
    if (!u->mot_l.status) return;
    ObjWork& o = u->obj;
    o.vec2[1] = kLeapGravity;
    u->act_timer = f32(kSpinRate);
    f32 p[3];
    if (u->lock_target) {
        // Copied, because the height clamp below writes to p and must not move the target.
        for (int i = 0; i < 3; i++) p[i] = u->lock_target->pos[i];
    } else {
        // The point ahead, its floor asked from the unit's own height.
        p[0] = o.pos[0] + kLeapReach * gSin(u->move_dir);
        p[1] = o.pos[1];
        p[2] = o.pos[2] + kLeapReach * gCos(u->move_dir);
        p[1] = GetFloorHit(p);
    }
    // The aim height is held within 20.0 of the unit, which keeps the upward launch speed between
    // about 1.58 and 2.92.
    if (p[1] > o.pos[1] + kLeapRise) p[1] = o.pos[1] + kLeapRise;
    if (p[1] < o.pos[1] - kLeapRise) p[1] = o.pos[1] - kLeapRise;
    // p supplies the distance and height, while the direction comes from move_dir. A distance of
    // 45 gives 1.5 per frame.
    const f32 dx = p[0] - o.pos[0], dz = p[2] - o.pos[2];
    const f32 h = std::sqrt(dx * dx + dz * dz) / kLeapFrames;
    o.vec[0] = h * gSin(u->move_dir);
    o.vec[2] = h * gCos(u->move_dir);
    // Solves for the upward speed that covers the height difference in 30 frames under the -0.15
    // pull: a level target gives 0 + 2.25, one 15.0 higher gives 0.5 + 2.25 = 2.75.
    o.vec[1] = (p[1] - o.pos[1]) / kLeapFrames - kLeapFrames * o.vec2[1] / 2.0f;
    PlJumpParaSet(u);
    voice(u);
    L(u).phase = 2;
    swing(u, 8, 0);
}
// Lands once the unit is more than 5.0 under the floor: placed on it, the
// landing blow plays.
bool sink_landed(PlWork* u) {
    ObjWork& o = u->obj;
    const f32 floor_y = pl04_floor_under(u);
    if (!(o.pos[1] + kLandSink < floor_y)) return false;
    o.pos[1] = floor_y;
    return true;
}
void move00_main(PlWork* u) {
    ObjWork& o = u->obj;
    // Renewed on each update of the flight and cleared at landing: sink_landed waits for the unit
    // to be well under the floor, which a clamp to the floor would prevent.
    u->floor_clamp_off = 2;
    PlMotMoveAll(u);
    // Half a turn over the first 18 frames, not scaled by the rate.
    if (u->mot_l.key_time < 18.0f) o.ang[1] = (o.ang[1] + kSpinRate) & 0xffff;
    const f32 r = u->mot_l.rate;
    // Speed changes before position. By these steps alone, a level leap at rate 1 stands at -4.65
    // after 31 updates and at -7.2 after 32, which is the one that lands.
    o.vec[1] += o.vec2[1] * r;
    o.pos[0] += o.vec[0] * r;
    o.pos[1] += o.vec[1] * r;
    o.pos[2] += o.vec[2] * r;
    if (!sink_landed(u)) return;
    L(u).phase = 3;
    o.vec2[1] = o.vec[0] = o.vec[2] = o.vec[1] = 0.0f;
    PlLandParaSet(u);
    PlSmokeSet(u, o.pos);
    u->move_kind = 5;
    PlMotSetAll(u, MOT_MELEE, 9, 0, 0.0f);
    u->floor_clamp_off = 0;
}
void move00_term(PlWork* u) {
    if (!PlMotMoveAll(u)) return;
    // The spin has left the body facing about half a turn from move_dir. Taking the facing as the
    // new direction keeps footwork from turning it back.
    u->move_dir = u->obj.ang[1] & 0xffff;
    to_footwork(u, 4);
}
const Phase move00[] = {move00_init, move00_turn, move00_main, move00_term};

// ---- turning attack --------------------------------------------------------------------------

void revs00_turn_start(PlWork* u) {
    L(u).phase = 1;
    u->act_timer = 5.0f;
    // The swing motion is set here but revs00_turn does not move it, so its first pose is held
    // until the turn ends. The voice and the speed wait for that moment too.
    swing(u, 6, 0);
}
void revs00_init(PlWork* u) {
    stop(u);
    unmirror(u);
    if (u->weapon_in_hand == 1) {
        to_xchg(u, 4);
    } else if (!u->lock_target) {
        // Without a target one counted update is not enough for the second swing.
        L(u).phase = 2;
        combo(u) = -1;
        u->obj.speed = 1.3264f;
        voice(u);
        swing(u, 6, 0);
    } else {
        revs00_turn_start(u);
    }
}
void revs00_turn(PlWork* u) {
    count_down(u);
    if (!turn0(u) && u->act_timer >= 0.0f) return;
    L(u).phase = 2;
    combo(u) = 0;
    u->obj.speed = 1.3264f;
    voice(u);
}
void revs00_mv00(PlWork* u) {
    combo_window(u, 0.0f, 20.0f);
    if (!swing_step(u, 6)) return;
    if (PlTime2CkL(u, 12.0f)) u->obj.speed = 0.0f;
    // Tested for above zero, since the count starts at -1 when there is no target and a plain
    // nonzero test would let that through.
    if (PlTime2CkL(u, 31.0f) && combo(u) > 0) {
        L(u).phase = 3;
        u->obj.speed = 0.1154f;
        swing(u, 7, 0);
    }
}
void revs00_mv01(PlWork* u) {
    if (!swing_step(u, 5)) return;
    if (PlTime2CkL(u, 26.0f)) u->obj.speed = 0.0f;
}
// The exchange of the turning and step attacks: without a target direction
// the family ends in footwork.
void xchg_then(PlWork* u, void (*next)(PlWork*)) {
    const s32 dir = GetTargetDir(u);
    turn0(u);
    PlMotMoveAll(u);
    blade_frame(u);
    if (!u->mot_u.status) return;
    if (!dir) to_footwork(u, 7);
    else next(u);
}
void revs00_xchg(PlWork* u) { xchg_then(u, revs00_turn_start); }
const Phase revs00[] = {revs00_init, revs00_turn, revs00_mv00, revs00_mv01, revs00_xchg};

// ---- step attack -----------------------------------------------------------------------------

void step00_first(PlWork* u, s32 blend) {
    L(u).phase = 3;
    combo(u) = 0;
    u->obj.speed = 0.625f;
    voice(u);
    swing(u, 4, blend);
}
void step00_turn_start(PlWork* u) {
    L(u).phase = 1;
    u->act_timer = 10.0f;
    approach(u, 5.0f);
}
void step00_init(PlWork* u) {
    stop(u);
    unmirror(u);
    if (u->weapon_in_hand == 1) to_xchg(u, 5);
    else if (!u->lock_target) step00_first(u, 2);
    else step00_turn_start(u);
}
void step00_turn(PlWork* u) {
    GetTargetDir(u);
    count_down(u);
    // Unlike norm00_wait, this returns while the approach is short of frame 6, so neither a
    // finished turn nor the timer can start the dash earlier. The timer runs down meanwhile.
    if (u->mot_l.key_time < 6.0f) {
        turn0(u);
        PlMotMoveAll(u);
        return;
    }
    if (!turn0(u) && u->act_timer >= 0.0f) return;
    L(u).phase = 2;
    u->act_timer = u->dash_time;
    u->obj.speed = u->dash_speed;
}
void step00_dash(PlWork* u) {
    aim_and_run(u);
    PlMotMoveAll(u);
    count_down(u);
    if (within(u, kReachSwing) || u->act_timer <= 0.0f) step00_first(u, 3);
}
void step00_main(PlWork* u) {
    combo_window(u, 0.0f, 20.0f);
    if (!swing_step(u, 9)) return;
    if (PlTime2CkL(u, 20.0f)) u->obj.speed = 0.408f;
    if (!PlTime2CkL(u, 23.0f)) return;
    if (combo(u) > 0) {
        L(u).phase = 4;
        u->obj.speed = 0.2143f;
        swing(u, 5, 0);
    } else {
        u->obj.speed = 0.0f;
    }
}
void step00_move(PlWork* u) {
    GetTargetDir(u);
    turn0(u);
    if (PlMotMoveAll(u)) {
        to_footwork(u, 5);
        return;
    }
    // The speed set in step00_main takes effect in frames 10 up to, but not including, 24; outside
    // them the second swing plays in place.
    if (u->mot_l.key_time >= 10.0f && u->mot_l.key_time < 24.0f) Pl_RateXZ(u, u->move_dir);
}
void step00_xchg(PlWork* u) { xchg_then(u, step00_turn_start); }
const Phase step00[] = {step00_init, step00_turn, step00_dash, step00_main, step00_move, step00_xchg};

// ---- boost attack (no attack row selects it) -------------------------------------------------

void boost00_init(PlWork* u) {
    drift(u);
    unmirror(u);
    L(u).phase = 1;
    u->act_timer = 10.0f;
    u->obj.boost_count = 2;
    PlMotSetAll(u, MOT_COMMON, 6, 10, 0.0f);
}
void boost00_turn(PlWork* u) {
    Pl_RateXZ2(u, u->move_dir);
    u->obj.boost_count = 2;
    PlMotMoveAll(u);
    count_down(u);
    if (!PlMoveDirY(u, 2) && u->act_timer >= 0.0f) return;
    L(u).phase = 2;
    u->act_timer = 20.0f;
}
void boost00_main(PlWork* u) {
    u->obj.boost_count = 2;
    GetTargetDir(u);
    PlMoveDirY(u, 3);
    Pl_RateXZ3(u, u->move_dir, 0.0f);
    touch_mark(u);
    count_down(u);
    if (!within(u, kReachBoost) && u->act_timer >= 0.0f) return;
    ObjWork& o = u->obj;
    L(u).phase = 3;
    o.speed /= 2.4f;
    o.accel = 0.0f;
    o.vec[1] = 1.0f;
    // From here act_timer holds the spin rate and no longer a time, so boost00_term must not count
    // it down.
    u->act_timer = f32(kSpinRate);
    u->act_timer2 = 0.0f;
    voice(u);
    swing(u, 11, 0);
}
void boost00_term(PlWork* u) {
    ObjWork& o = u->obj;
    // This spin is scaled by the motion rate, unlike the leap's: at rate 0.5 each update adds 910.
    if (u->mot_l.key_time < 18.0f) o.ang[1] = (o.ang[1] + s32(u->act_timer * u->mot_l.rate)) & 0xffff;
    PlMotMoveAll(u);
    Pl_RateXZ2(u, u->move_dir);
    if (!sink_landed(u)) return;
    o.vec2[1] = o.vec[1] = o.accel = o.speed = 0.0f;
    L(u).phase = 4;
    u->move_dir = o.ang[1] & 0xffff;
    PlSmokeSet(u, o.pos);
    PlLandParaSet(u);
    u->move_kind = 5;
    PlMotSetAll(u, MOT_MELEE, 9, 0, 0.0f);
}
void boost00_land(PlWork* u) {
    if (PlMotMoveAll(u)) to_footwork(u, 7);
}
const Phase boost00[] = {boost00_init, boost00_turn, boost00_main, boost00_term, boost00_land};

// Indexed by act_l.action, the last number of the body(..., 48, n) entries in the attack table, so
// both must keep the same order.
const PlLevel<Phase> atck_norm_jmp[] = {pl_level(norm00), pl_level(jump00), pl_level(move00),
                                        pl_level(revs00), pl_level(step00), pl_level(boost00)};

// ---- the firing stance -------------------------------------------------------------------------

void back_to_stance(PlWork* u) {
    u->act_flags &= u16(~kFlagAttack);
    PlActSetL(u, 11);
    PlActSetU(u, 11);
    PlMotSetAll(u, MOT_COMMON, 16, 16, 0.0f);
}
void nice_sorvena_init(PlWork* u) {
    L(u).phase = 1;
    u->gun_aim = 1;
    u->act_timer = 10.0f;
}
void nice_sorvena_turn(PlWork* u) {
    PlAdjustScale(u, 0.4f, 0x83);
    GetTargetDir2(u);
    u->act_timer -= u->mot_u.rate;
    if (PlMoveDirY(u, 1) || u->act_timer < 0.0f) {
        L(u).phase = 2;
        // Sixteen frames of aiming at rate 1 allow 16 steps of 0x400, which is 0x4000, the whole
        // span between the two pitch limits.
        u->act_timer = 16.0f;
    }
    pl04_sorvena_angle(u);
}
void nice_sorvena_main(PlWork* u) {
    PlAdjustScale(u, 0.4f, 0x83);
    GetTargetDir2(u);
    PlMoveDirY(u, 1);
    count_down(u);
    if (u->act_timer >= 0.0f) {
        pl04_sorvena_angle(u);
        return;
    }
    ObjWork* o = &u->obj;
    // The weapon is checked after the turn and the aiming. If the check fails, the unit returns to
    // the stance with no shell, flash or shot motion.
    if (!PlWeaponCheck(u, 0)) {
        CpSnd_tamagire(o);
        back_to_stance(u);
        return;
    }
    MuzzleFlashSet(o, 14);
    Shl03Set(o, 2);
    pi_voice_set(o, 0);
    VibReq(u->cfg.slot, 13);
    cpEntryPlight3(2, u->cfg.slot);
    L(u).phase = 3;
    o->speed = 0.0f;
    pl04_sorvena_angle(u);
    PlMotSetAll(u, MOT_SHOT, 18, 0, 0.0f);
}
void nice_sorvena_term(PlWork* u) {
    // Lowers the cannon by a fifth per update, not scaled by the motion rate. The cast drops the
    // fraction, so small pitches reach zero: 4, 3, 2, 1, 0.
    u->chest_pitch = s32(f32(u->chest_pitch) * 0.8f);
    if (PlMotMoveAll(u)) back_to_stance(u);
}
const Phase pl04L_nicely_jmp[] = {nice_sorvena_init, nice_sorvena_turn, nice_sorvena_main, nice_sorvena_term};

}  // namespace

void pl04L_atck_norm(PlWork* u) {
    const u8 a = u->act_l.action;
    // The action is checked before the table is indexed with it in the dispatch call below.
    if (!pl_level_in_range(u, PlHalf::kLower, "pl04 melee family", a, s32(std::size(atck_norm_jmp)))) return;
    pl_dispatch(u, PlHalf::kLower, "pl04 melee phase", u->act_l.phase, atck_norm_jmp[a]);
}

void pl04L_nicely(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "pl04 stance shot phase", u->act_l.phase, pl_level(pl04L_nicely_jmp));
}

void pl04L_nicely_set(PlWork* u) { pl_common::nicely_set(u); }
