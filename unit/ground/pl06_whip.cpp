// Unit type 0x06: the whip on the sub weapon button. The whip object reads
// the whip block of the type area in its own update (after the units): the
// state says whether the whip is out and to which side, the tilt raises the
// lashing arm toward the target.
#include <cmath>

#include "engine/gmath.h"
#include "services/sound.h"
#include "unit/ground/pl06.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_floor.h"
#include "unit/pl_input.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"

namespace pl06 {

namespace {

// The lash's direction: kLashOffset to one side of the target, relative to
// the unit's facing, into target_dir (signed) and target_octant.
void lash_direction(PlWork* u, f32 dx, f32 dz) {
    // The mask folds the difference into one turn, 0 to 0xffff, so the octant step below can work
    // on a plain unsigned value.
    const s32 dir = (gArcTan2(dx, dz) - kLashOffset - u->obj.ang[1]) & 0xffff;
    u->target_dir = dir;
    // Adding half an octant before masking rounds to the nearest of eight directions. 0x0fff gives
    // 0, 0x1000 gives 0x2000, and 0xf000 carries out of the mask and gives 0 again.
    u->target_octant = (dir + 0x1000) & 0xe000;
    // Values past the half turn become negative, so 0xf000 ends as -0x1000. Exactly 0x8000 stays
    // positive.
    if (u->target_dir > 0x8000) u->target_dir -= 0x10000;
}
// The aim origin: the chest bone, the origin the unit core's target
// direction measures from.
const f32* aim_origin(const PlWork* u) { return pl_bone_pos(u, 1); }
void lash_direction(PlWork* u) {
    const f32* o = aim_origin(u);
    lash_direction(u, u->lock_point[0] - o[0], u->lock_point[2] - o[2]);
}

}  // namespace

void thermlash_ready(PlWork* u, Pl06Area* a) {
    const f32* o = aim_origin(u);
    const f32 dx = u->lock_point[0] - o[0], dz = u->lock_point[2] - o[2];
    const f32 dy = u->lock_point[1] - o[1];
    lash_direction(u, dx, dz);
    // The direction is already stored at this point, so a lash without a target still gets one
    // from lock_point. Only the tilt needs a real target.
    if (!u->lock_target) {
        a->whip_tilt = 0.0f;
        return;
    }
    // Within 0x400 of level the tilt stays as it was.
    const u32 p = u32(gArcTan2(dy, std::sqrt(dx * dx + dz * dz))) & 0xffff;
    // Angles below 0x8000 are above level, the rest below it, counted down from 0x10000. 0x0900
    // gives 2, 0x0500 gives 1, 0xfb00 gives -1 and 0xf700 gives -2.
    if (p < 0x8000) {
        if (p >= 0x800) a->whip_tilt = 2.0f;
        else if (p >= 0x400) a->whip_tilt = 1.0f;
    } else {
        if (p <= 0xf800) a->whip_tilt = -2.0f;
        else if (p <= 0xfc00) a->whip_tilt = -1.0f;
    }
}
// The air lash takes only the direction. It leaves whip_tilt alone, and none of the air phases
// move the arm height.
void thermlash_ready_j(PlWork* u) { lash_direction(u); }

namespace {

using Phase = void (*)(PlWork*, Pl06Area*);

// The values are indices into norm_thermlash_jmp, so the two orders must change together.
enum : u8 { kInit, kMain, kRet, kLeft, kRight, kXchg };
// Kept in act_l.sub during the main phase, and read once when the lash motion ends.
enum : u8 { kFollowNone, kFollowLeft, kFollowRight };
enum : s8 { kWhipRest, kWhipAhead, kWhipLeft, kWhipRight };
constexpr f32 kLashSpeed = 0.59885f, kRetSpeed = 0.01308f, kBackSpeed = -0.05957f;
constexpr f32 kWhipOut = 10.0f, kFollowFrom = 11.0f, kAimUntil = 10.0f, kStepUntil = 13.0f;
constexpr f32 kRaiseFrom = 15.0f, kRaiseTo = 40.0f, kDrawFrame = 2.0f;
constexpr u16 kReqMelee = 0x1, kReqMain = 0x2;
constexpr u16 kTargetBit7 = 0x80;

u8& phase(PlWork* u) { return u->act_l.phase; }
// Used as a latch rather than a counter: lash_start clears it, and the main phase sets it to 1
// once the target shows bit 7, which ends the aiming for the rest of that lash.
s16& count(PlWork* u) { return u->obj.timer[0]; }
f32& arm_height(PlWork* u) { return u->hand_ofs[kWhipArm][kHeight]; }
bool upper_ended(const PlWork* u) { return u->mot_u.status != 0; }
bool lower_ended(const PlWork* u) { return u->mot_l.status != 0; }
using pl_common::to_footwork;
using pl_common::plain_fall;
void take_whip_at_frame(PlWork* u) {
    if (PlTime2CkU(u, kDrawFrame)) whip_draw(u);
}
// Only a unit's act flags are read: another kind of target (or none) leaves
// the lash aiming.
bool target_bit7(const PlWork* u) {
    const ObjWork* t = u->lock_target;
    if (!t || t->kind > OBJ_BATTLESHIP) return false;
    return (reinterpret_cast<const PlWork*>(t)->act_flags & kTargetBit7) != 0;
}

// The arm comes back down by tilt / 20 until it reaches level.
void tilt_recovery(PlWork* u, Pl06Area* a) {
    if (a->whip_tilt == 0.0f) return;
    f32& h = arm_height(u);
    // The tilt's sign gives the way back and its size the rate: a tilt of 2 lowers the arm by 0.1
    // per update. The test below stops at level from either side, and clearing the tilt turns
    // later calls into no-ops.
    h -= a->whip_tilt / kTiltLower;
    if ((a->whip_tilt > 0.0f && h <= 0.0f) || (a->whip_tilt < 0.0f && h >= 0.0f)) {
        h = 0.0f;
        a->whip_tilt = 0.0f;
    }
}

// Shared by the init phase and the end of the swap, so it sets the phase outright instead of
// stepping it. Everything a previous lash left in sub, the latch and given_hit is reset here.
void lash_start(PlWork* u, Pl06Area* a) {
    phase(u) = kMain;
    u->act_l.sub = kFollowNone;
    u->obj.speed = kLashSpeed;
    thermlash_ready(u, a);
    count(u) = 0;
    PlMotSetAll(u, MOT_SHOT, 8, 6, 0.0f);
    u->obj.given_hit = 0;
    pi_voice_set(&u->obj, 0);
}

void norm_thermlash_init(PlWork* u, Pl06Area* a) {
    // With weapon_in_hand at 0 the swap phase has to run first, and the lash starts from there.
    if (u->weapon_in_hand == 0) {
        phase(u) = kXchg;
        PlMotSetUpper(u, MOT_SHOT, 0, 8, 0.0f);
        return;
    }
    lash_start(u, a);
}
void norm_thermlash_main(PlWork* u, Pl06Area* a) {
    // The frame before this update's motion step. The raise, follow-up and aim windows use it,
    // while the step and whip-out tests further down read key_time again after the step.
    const f32 f = u->mot_u.key_time;
    if (a->whip_tilt != 0.0f && f >= kRaiseFrom && f <= kRaiseTo) arm_height(u) += a->whip_tilt / kTiltRaise;
    // The choice can still change until the motion ends: a later lever side replaces an earlier
    // one, but a lever outside both ranges doesn't cancel it.
    if (f >= kFollowFrom && (u->cmd & (kReqMain | kReqMelee))) {
        s32 d = 0;
        PlCalcLeverDir2(u, u->pad.held, &d);
        if (d >= kLeftFrom && d <= kLeftTo) u->act_l.sub = kFollowLeft;
        else if (d >= kRightFrom && d <= kRightTo) u->act_l.sub = kFollowRight;
    }
    if (target_bit7(u)) count(u) = 1;
    if (f < kAimUntil && count(u) == 0) lash_direction(u);
    PlMoveDirY(u, 1);
    PlMotMoveAll(u);
    if (upper_ended(u)) {
        // The follow-ups move with a negative speed, so they carry the unit backward along
        // move_dir. Without a follow-up the small positive return speed applies.
        switch (u->act_l.sub) {
        case kFollowLeft:
            phase(u) = kLeft;
            PlMotSetAll(u, MOT_SHOT, 9, 0, 0.0f);
            u->obj.speed = kBackSpeed;
            a->whip_state = kWhipLeft;
            break;
        case kFollowRight:
            phase(u) = kRight;
            PlMotSetAll(u, MOT_SHOT, 10, 0, 0.0f);
            u->obj.speed = kBackSpeed;
            a->whip_state = kWhipRight;
            break;
        default:
            phase(u) = kRet;
            PlMotSetAll(u, MOT_SHOT, 11, 4, 0.0f);
            u->obj.speed = kRetSpeed;
            break;
        }
    } else if (u->mot_u.key_time <= kStepUntil) {
        Pl_RateXZ(u, u->move_dir);
    }
    if (u->mot_u.key_time >= kWhipOut) a->whip_state = kWhipAhead;
}
void norm_thermlash_ret(PlWork* u, Pl06Area* a) {
    // The raised arm is lowered in whichever phase follows the lash, so all three of them call
    // this.
    tilt_recovery(u, a);
    PlMotMoveAll(u);
    if (upper_ended(u)) return to_footwork(u, 6);
    if (u->mot_u.key_time <= 20.0f) Pl_RateXZ(u, u->move_dir);
}
void norm_thermlash_left(PlWork* u, Pl06Area* a) {
    tilt_recovery(u, a);
    // Tested before the motion step, so the whip is put to the left from the first update of this
    // phase, up to frame 30.
    if (u->mot_u.key_time <= 30.0f) a->whip_state = kWhipLeft;
    PlMotMoveAll(u);
    if (upper_ended(u)) return to_footwork(u, 8);
    if (u->mot_u.key_time <= 55.0f) Pl_RateXZ(u, u->move_dir);
}
void norm_thermlash_right(PlWork* u, Pl06Area* a) {
    tilt_recovery(u, a);
    if (u->mot_u.key_time <= 35.0f) a->whip_state = kWhipRight;
    PlMotMoveAll(u);
    if (upper_ended(u)) return to_footwork(u, 12);
    // Unlike the left follow-up, which moves during its first 55 frames, this one stands until
    // frame 48 and moves from there to the end.
    if (u->mot_u.key_time >= 48.0f) Pl_RateXZ(u, u->move_dir);
}
void norm_thermlash_xchg(PlWork* u, Pl06Area* a) {
    PlMotMoveAll(u);
    take_whip_at_frame(u);
    if (!upper_ended(u)) return;
    // A swap that ends without a target gives up the lash, whereas a lash begun with the whip
    // already in hand needs none.
    if (!u->lock_target) return to_footwork(u, 8);
    lash_start(u, a);
}
const Phase norm_thermlash_jmp[] = {norm_thermlash_init, norm_thermlash_main, norm_thermlash_ret,
                                    norm_thermlash_left, norm_thermlash_right, norm_thermlash_xchg};

// ---- air lash ---------------------------------------------------------------------------------

enum : u8 { kJInit, kJMain, kJFall, kJLand, kJXchg };
constexpr f32 kHopSpeed = 0.8f, kAirSlow = 2.8f, kAirOutFrom = 11.0f, kAirOutTo = 18.0f;

void air_lash_start(PlWork* u, s32 blend) {
    phase(u) = kJMain;
    // This scales the speed the unit came in with, 1.4 becoming 0.5, so it must run only once per
    // lash. Both callers leave their phase through it.
    u->obj.speed /= kAirSlow;
    u->obj.vec[1] = kHopSpeed;
    u->obj.given_hit = 0;
    thermlash_ready_j(u);
    PlMotSetAll(u, MOT_SHOT, 12, blend, 0.0f);
    pi_voice_set(&u->obj, 0);
}
void jump_thermlash_init(PlWork* u, Pl06Area*) {
    if (u->weapon_in_hand == 0) {
        phase(u) = kJXchg;
        PlMotSetAll(u, MOT_SHOT, 0, 8, 0.0f);
        return;
    }
    air_lash_start(u, 1);
}
void jump_thermlash_main(PlWork* u, Pl06Area* a) {
    // Written again on every update of the lash and of the fall after it, so the count stays at 2
    // throughout.
    u->obj.boost_count = 2;
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    if (upper_ended(u)) {
        phase(u) = kJFall;
        PlMotSetAll(u, MOT_COMMON, 23, 32, 0.0f);
    }
    // The end is exclusive: the whip is put out at frame 17.9 but no longer at 18.
    if (u->mot_u.key_time >= kAirOutFrom && u->mot_u.key_time < kAirOutTo) a->whip_state = kWhipAhead;
}
void jump_thermlash_fall(PlWork* u, Pl06Area*) {
    u->obj.boost_count = 2;
    PlMotMoveAll(u);
    if (lower_ended(u)) plain_fall(u);
}
void jump_thermlash_land(PlWork* u, Pl06Area* a) {
    // A landing can cut the main phase short while the whip is still out, so the state is put back
    // here.
    a->whip_state = kWhipRest;
    PlMotMoveAll(u);
    if (lower_ended(u)) to_footwork(u, 6);
}
void jump_thermlash_xchg(PlWork* u, Pl06Area*) {
    GetTargetDir2(u);
    PlJumpDirY(u, 1);
    PlMotMoveAll(u);
    take_whip_at_frame(u);
    if (!upper_ended(u)) return;
    // Losing the target during the swap drops the unit into a plain fall, with the whip already
    // drawn.
    if (!u->lock_target) return plain_fall(u);
    air_lash_start(u, 2);
}
const Phase jump_thermlash_phases[] = {jump_thermlash_init, jump_thermlash_main, jump_thermlash_fall,
                                       jump_thermlash_land, jump_thermlash_xchg};

void norm_thermlash(PlWork* u) {
    pl_dispatch(u, PlHalf::kLower, "norm_thermlash phase", s8(u->act_l.phase), pl_level(norm_thermlash_jmp),
                type_area_of<Pl06Area>(u));
}
// The air work runs first while the lash is in the air (not in the swap,
// where the unit hangs); a landing runs the land phase in the same update.
void jump_thermlash(PlWork* u) {
    // The order of the phase values matters: the swap comes after kJLand and so fails this test,
    // as does the land phase itself. Phase 0 passes, so a touch-down on the first update goes to
    // landing without a lash.
    if (s8(u->act_l.phase) >= 0 && u->act_l.phase < kJLand) {
        Pl_RateXZ2(u, u->move_dir);
        if (PlLandCheck(u, 0)) u->act_l.phase = kJLand;
    }
    // The phase is read again here because the landing check may just have changed it.
    pl_dispatch(u, PlHalf::kLower, "jump_thermlash phase", s8(u->act_l.phase), pl_level(jump_thermlash_phases),
                type_area_of<Pl06Area>(u));
}

using Family = void (*)(PlWork*);
// Indexed by act_l.action: 0 is the ground lash, 1 the air lash.
const Family mshl_thermlash_jmp[] = {norm_thermlash, jump_thermlash};

}  // namespace
}  // namespace pl06

void pl06L_atck_mshl(PlWork* u) {
    // First of two dispatch levels: the action picks the family here, then the family picks its
    // routine by act_l.phase.
    pl_dispatch(u, PlHalf::kLower, "pl06L_atck_mshl action", s8(u->act_l.action),
                pl_level(pl06::mshl_thermlash_jmp));
}
