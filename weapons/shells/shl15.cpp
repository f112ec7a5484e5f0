// The chained hammer (family 0x15) of unit type 0x00, weapon sets 2 and 3.
// Held, it hangs from the hand; command 1 swings it round the hand on a
// circle tilted by an eighth of a turn, widening to 12.0 and speeding up to a
// twelfth of a turn a frame; a release slows it and winds it down from one
// part of the circle; command 4 throws it from the hand or from the wind-down;
// it flies under gravity, bounces back off a hit, the floor or the end of the
// attack, lies down and is reeled in. It never drifts beyond 50.0 from the
// hand point (25 links of its chain).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "unit/pl00_private.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/shells/hammer.h"
#include "weapons/shells/shell.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/hit_work.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

// Given in the space of the unit's matrix 10; the fourth value is 1.0 so that the matrix's
// translation counts when the point is transformed.
constexpr f32 kHandOffset[4] = {0.25f, -0.7f, 0.8f, 1.0f};
constexpr f32 kHang = 1.57f;
// This point lies kHang up the hammer's own Y axis. The held matrix is moved kHang down from the
// hand point, so in the hand the two points meet and the chain length comes out as 0.
constexpr f32 kChainPoint[4] = {0.0f, kHang, 0.0f, 1.0f};
constexpr f32 kMaxChain = 50.0f;
constexpr f32 kFullRadius = 12.0f;
// Speeds are negative, so the swing angles fall from frame to frame. A full turn is 0x10000:
// 0x1555 is a twelfth of it, while 0x600 needs about 43 frames a turn.
constexpr s32 kFullSpeed = -0x1555, kSlowSpeed = -0x600;
// The window is 0x1555 wide, as much as one step at the settled full speed, so a hammer released
// at that speed cannot step over it.
constexpr s32 kWindFrom = 0xa556, kWindTo = 0xbaab;
constexpr f32 kThrowSpeed = 3.0f;

void shl15_init(ObjWork* w);
void shl15_main(ObjWork* w);
void shl15_die(ObjWork* w) { w->phase++; }
void shl15_erase(ObjWork* w) { PshWork(w); }
// Indexed by phase. The die phase only passes one frame before the erase phase gives the record
// back.
constexpr ObjFunc shl15_jmp_tbl[4] = {shl15_init, shl15_main, shl15_die, shl15_erase};

Shl15Work* hammer_of(ObjWork* w) { return family_of<Shl15Work>(w); }
PlWork* unit_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w->owner); }
// This byte of the unit carries traffic both ways: the unit's command is read from it and the
// hammer writes its answers, 0 and 3, into the same place.
s8& cmd_of(PlWork* u) { return pl00_private(u)->hammer_cmd; }
// When both low bits are clear the unit has left its attack. Each step after the held one takes
// that as an order to finish, except the reel, which is already on its way back.
bool busy(const PlWork* u) { return (u->act_flags & 0x3) != 0; }
// Keeps angles in 0 to 0xffff, which the wind-down window and the turn test compare against. For
// example 0x0800 - 0x1555 becomes 0xf2ab.
s32 wrap16(s32 a) { return a & 0xffff; }

void set_cmd(PlWork* u, s8 v) {
    s8& c = cmd_of(u);
    if (c != v) KX_TRACE("hammer slot %d answers %d", u->cfg.slot, v);
    c = v;
}

void hand_point(PlWork* u, f32* out) {
    sceVu0ApplyMatrix(out, u->parts_mtx[10], kHandOffset);
    out[3] = 1.0f;
}
// The bare translation of matrix 10, without kHandOffset. The swing circles this point and the
// reel aims at it, while the chain length is measured from hand_point.
const f32* hand_bone(PlWork* u) { return u->parts_mtx[10][3]; }

// The unit's space base matrix without its translation.
void base_rotation(PlWork* u, sceVu0FMATRIX out) {
    sceVu0CopyMatrix(out, u->base_mat);
    // With the translation cleared, the matrix can be multiplied in after a move to a position
    // without shifting that position again.
    out[3][0] = out[3][1] = out[3][2] = 0.0f;
    out[3][3] = 1.0f;
}

// Held: the hand matrix, moved down to where the hammer hangs.
void hand_matrix(PlWork* u, sceVu0FMATRIX out) {
    gPushMatrix(u->parts_mtx[10]);
    gTranslate(kHandOffset[0], kHandOffset[1], kHandOffset[2]);
    gTranslate(0.0f, -kHang, 0.0f);
    gGetMatrix(out);
    gPopMatrix(1);
}

void stop_hits(ObjWork* w) {
    // The flag and the call belong together. A step that wants to hit again has to clear hit_off
    // and call PlHitSet anew, as main10 and throw_set do.
    w->hit_off = 1;
    PushHitWork(w);
}

// Back in the hand.
void to_held(ObjWork* w, PlWork* u) {
    w->step = kHammerHeld;
    // The command is cleared along with the step; a 4 left standing would make main00 throw again
    // on the next frame.
    set_cmd(u, 0);
    w->boost_count = 0;
    stop_hits(w);
}

void toward_slow(Shl15Work* h) {
    // Rises by 0x40 a frame and is cut at the slow speed. From -0x1555 that takes 62 frames, the
    // last step being shortened from -0x5d5 to -0x600.
    if (h->swing_speed < kSlowSpeed) h->swing_speed += 0x40;
    if (h->swing_speed > kSlowSpeed) h->swing_speed = kSlowSpeed;
}
// The end value is excluded. As the angle falls, the hammer enters from the kWindTo side.
bool in_wind_window(s32 ang_z) { return ang_z >= kWindFrom && ang_z < kWindTo; }

// shl15_spin_mat_set
void spin_mat_set(ObjWork* w, PlWork* u) {
    Shl15Work* h = hammer_of(w);
    sceVu0FMATRIX rot;
    // In space the unit can point any way, so its whole base rotation replaces the yaw used on the
    // ground.
    if (Sys->space_stage) base_rotation(u, rot);
    gPushUnitMatrix();
    gTranslateV(hand_bone(u));
    if (Sys->space_stage) gMultiMatrix(rot);
    else gRotateAY(u->obj.ang[1]);
    // Tilts the circle by 45 degrees before the turn round it, so that swing_ang runs within the
    // tilted plane.
    gRotateAX(0x2000);
    gRotateAY(h->swing_ang);
    // kHang is added so that the hammer starts a little off the bone: radius 0 gives a distance of
    // 1.57 and the full radius 13.57.
    const f32 p[4] = {0.0f, 0.0f, kHang + h->radius, 1.0f};
    gCalcPoint(p, w->pos);
    w->pos[3] = 1.0f;
    // The position is finished, so the stack top is reset and a second matrix is built for the
    // hammer's own attitude at that position.
    gUnitMatrix();
    gTranslateV(w->pos);
    if (Sys->space_stage) gMultiMatrix(rot);
    else gRotateAY(w->ang[1]);
    gRotateAX(w->ang[0]);
    gRotateAZ(w->ang[2]);
    gGetMatrix(w->mtx);
    gPopMatrix(1);
}

// shl15_mat
void flight_mat(ObjWork* w) {
    gPushUnitMatrix();
    gTranslateV(w->pos);
    if (Sys->space_stage) {
        // In space the attitude is the one fixed by throw_set. On the ground it comes from yaw and
        // pitch only; ang[2], which turned with the swing, no longer takes part.
        gMultiMatrix(hammer_of(w)->flight);
    } else {
        gRotateAY(w->ang[1]);
        gRotateAX(w->ang[0]);
    }
    gGetMatrix(w->mtx);
    gPopMatrix(1);
}

// shl15_max_leng_ck
void max_leng_ck(ObjWork* w, PlWork* u) {
    Shl15Work* h = hammer_of(w);
    f32 hand[4], chain[4];
    hand_point(u, hand);
    // Reads w->mtx, so flight_mat must have run for the current position first.
    sceVu0ApplyMatrix(chain, w->mtx, kChainPoint);
    h->chain_len = gLength(hand, chain);
    if (h->chain_len <= kMaxChain) return;
    // The share of the distance to take back. A length of 60.0 gives 10/60, and moving by a sixth
    // of the way to the hand leaves 50.0. The attitude stays, so shifting pos shifts the chain
    // point by the same amount.
    const f32 k = (h->chain_len - kMaxChain) / h->chain_len;
    for (int j = 0; j < 3; j++) w->pos[j] += (hand[j] - chain[j]) * k;
    // Rebuilt because pos changed. The velocity is untouched, and chain_len keeps the length
    // measured before the pull.
    flight_mat(w);
}

// shl15_hit_stop: nonzero while the hammer stands still.
s32 hit_stop(Shl15Work* h) {
    // Counts down before answering, so a value of 8 holds the hammer for seven calls and lets it
    // move on the eighth.
    if (h->hit_stop) h->hit_stop--;
    return h->hit_stop;
}

void renew_serial(PlWork* u) {
    u->obj.atck_serial = GetHitCtr();
    KX_TRACE("hammer slot %d serial %u", u->cfg.slot, u->obj.atck_serial);
}

// shl15_throw_set
void throw_set(ObjWork* w, PlWork* u) {
    Shl15Work* h = hammer_of(w);
    w->step = kHammerFly;
    w->target = u->obj.target;
    w->target2 = u->obj.target2;
    // The throw starts where w->mtx stands, so the caller must have it ready: main00 builds the
    // hand matrix just before, main20 still has the matrix of the last swing frame.
    std::memcpy(w->pos, w->mtx[3], sizeof(f32) * 3);
    w->pos[3] = 1.0f;
    const f32* centre = shell_target_centre(w);
    if (!Sys->space_stage) {
        const s32 yaw = u->obj.ang[1];
        f32 up = 0.0f;
        if (centre) {
            const f32 dx = centre[0] - w->pos[0], dz = centre[2] - w->pos[2];
            s32 pitch = wrap16(gArcTan2(centre[1] - w->pos[1], std::sqrt(dx * dx + dz * dz)));
            // The pitch is limited to 45 degrees either way, with downward angles lying in the
            // upper half of the range. A target 10.0 away and 30.0 higher lies at about 72 degrees
            // and is cut to 0x2000, giving an up speed of about 2.12.
            if (pitch >= 0x2000 && pitch <= 0x8000) pitch = 0x2000;
            else if (pitch >= 0x8001 && pitch <= 0xdfff) pitch = 0xe000;
            up = kThrowSpeed * gSin(pitch);
        }
        // The horizontal part follows the unit's yaw at full speed whatever the pitch; the target
        // changes only the height of the throw. The unit's own vertical speed is carried along.
        w->vec[0] = kThrowSpeed * gSin(yaw);
        w->vec[1] = up + 0.75f + u->obj.vec[1];
        w->vec[2] = kThrowSpeed * gCos(yaw);
        w->vec2[1] = -0.1f;
        w->ang[1] = wrap16(yaw);
        w->ang[0] = 0xc000;
    } else {
        f32 aim[4];
        if (centre) {
            std::memcpy(aim, centre, sizeof aim);
        } else {
            // Without a target the hammer is aimed at a point 200.0 ahead of the unit and 10.0 up,
            // in the unit's own space.
            const f32 ahead[4] = {0.0f, 10.0f, 200.0f, 1.0f};
            sceVu0ApplyMatrix(aim, u->base_mat, ahead);
        }
        f32 d[4] = {aim[0] - w->pos[0], aim[1] - w->pos[1], aim[2] - w->pos[2], 0.0f};
        gScaleUnitVector(w->vec, d, kThrowSpeed);
        w->vec2[1] = 0.0f;
        sceVu0FMATRIX rot;
        base_rotation(u, rot);
        gPushMatrix(rot);
        // The same quarter turn that ang[0] gets on the ground, fixed here once for the whole
        // flight.
        gRotateAX(0xc000);
        gGetMatrix(h->flight);
        gPopMatrix(1);
    }
    w->vec[3] = 0.0f;
    w->boost_count = 2;
    h->hit_stop = 0;
    w->hit_off = 0;
    // A hit left over from the swing would otherwise end the flight on its first frame in main30.
    w->given_hit = 0;
    PlHitSet(w, 2, 5);
    KX_TRACE("hammer slot %d thrown vel %.3f %.3f %.3f", u->cfg.slot, double(w->vec[0]), double(w->vec[1]),
             double(w->vec[2]));
}

// Steps 0 and 2 after a throw, both steps 3 and 4: the bounce back.
void bounce(ObjWork* w) {
    Shl15Work* h = hammer_of(w);
    w->step = kHammerDown;
    if (Sys->space_stage) {
        // In space the hammer drifts on in the same direction at a quarter of its speed; there is
        // no reversal and no gravity.
        for (int j = 0; j < 3; j++) w->vec[j] /= 4.0f;
    } else {
        // On the ground it turns back at an eighth of its speed, 3.0 becoming -0.375, and falls
        // from rest.
        w->vec[0] = -w->vec[0] / 8.0f;
        w->vec[2] = -w->vec[2] / 8.0f;
        w->vec[1] = 0.0f;
        w->vec2[1] = -0.1f;
    }
    w->boost_count = 0;
    h->hit_stop = 8;
    h->landed = 0;
    stop_hits(w);
}

void start_reel(ObjWork* w) {
    Shl15Work* h = hammer_of(w);
    w->step = kHammerReel;
    h->reel_speed = 2.5f;
    // The pull drops from 2.5 to its floor of 1.0 in about 30 frames.
    h->reel_accel = -0.05f;
    h->lift = 0.0f;
    // The lift climbs past 1.0 in 14 frames, then main50 turns the step round and it sinks to 0
    // and stays there, so the path back has a single hump.
    h->lift_step = 0.075f;
    w->hit_off = 1;
}

void land(ObjWork* w, PlWork* u) {
    KX_TRACE("hammer slot %d lands at %.2f %.2f %.2f", u->cfg.slot, double(w->pos[0]), double(w->pos[1]),
             double(w->pos[2]));
    HammerLandSet(w);
}

// shl15_main00
void main00(ObjWork* w, PlWork* u) {
    Shl15Work* h = hammer_of(w);
    w->hit_off = 1;
    const s8 c = cmd_of(u);
    if (c == 1) {
        w->step = kHammerSwing;
        w->step2 = 0;
        w->ang[1] = wrap16(u->obj.ang[1]);
        w->ang[0] = 0xe000;
        w->ang[2] = 0;
        h->radius = 0.0f;
        h->swing_speed = -0xe00;
        // swing_ang and ang[2] both start at 0 and get the same step in advance_swing, so they
        // stay equal. That is why ang[2] can tell main10 where on the circle the hammer is.
        h->swing_ang = 0;
        h->hit_stop = 0;
        w->given_hit = 0;
        w->boost_count = 2;
    } else if (c == 4) {
        // throw_set takes its start from this matrix, and the return keeps the lines below from
        // overwriting the thrown position.
        hand_matrix(u, w->mtx);
        throw_set(w, u);
        return;
    } else if (c != 0) {
        // A command that means nothing in the hand, such as a late release, is answered with 0.
        set_cmd(u, 0);
    }
    hand_matrix(u, w->mtx);
    std::memcpy(w->pos, w->mtx[3], sizeof(f32) * 3);
}

void advance_swing(ObjWork* w, PlWork* u) {
    Shl15Work* h = hammer_of(w);
    h->prev_ang_z = w->ang[2];
    h->swing_ang = wrap16(h->swing_ang + h->swing_speed);
    w->ang[1] = wrap16(u->obj.ang[1]);
    w->ang[2] = wrap16(w->ang[2] + h->swing_speed);
}

// shl15_main10
void main10(ObjWork* w, PlWork* u) {
    Shl15Work* h = hammer_of(w);
    // During a hit stop the angle is frozen, but the matrix is still rebuilt below, so the hammer
    // keeps following the hand.
    if (h->hit_stop == 0) {
        advance_swing(w, u);
        // The angle falls, so it can only be larger than before after passing 0. The attack serial
        // is thus renewed once a turn while hits are on.
        if (w->hit_off == 0 && h->prev_ang_z < w->ang[2]) renew_serial(u);
    }
    spin_mat_set(w, u);
    const s8 c = cmd_of(u);
    if (w->step2 == 0) {
        // Takes 24 frames to full radius at the starting speed. Commands are not acted on until
        // then, so an early release waits for step2 to become 1.
        if (h->radius < kFullRadius) h->radius += 0.5f;
        if (h->radius >= kFullRadius) {
            h->radius = kFullRadius;
            w->step2 = 1;
            if (w->hit_off) {
                // Hits are switched on only at full radius.
                w->hit_off = 0;
                w->given_hit = 0;
                PlHitSet(w, 2, 6);
            }
        }
    } else if (w->step2 == 1) {
        if (c == 2 || c == 6 || !busy(u)) {
            w->step2 = 2;
            h->hit_stop = 0;
            toward_slow(h);
            w->boost_count = 0;
            stop_hits(w);
            // Tested in the release frame too, so a hammer already inside the window starts
            // winding down at once.
            if (in_wind_window(w->ang[2])) w->step = kHammerWind, w->step2 = 0;
        } else if (h->hit_stop == 0) {
            // From -0xe00 this runs to -0x1500 and one step further to -0x1600; the next pass then
            // sets exactly -0x1555.
            if (h->swing_speed >= kFullSpeed + 1) h->swing_speed -= 0x100;
            else h->swing_speed = kFullSpeed;
        }
    } else {
        toward_slow(h);
        if (in_wind_window(w->ang[2])) w->step = kHammerWind, w->step2 = 0;
    }
    if (h->hit_stop) {
        h->hit_stop--;
    } else if (w->given_hit) {
        KX_TRACE("hammer slot %d hit", u->cfg.slot);
        w->given_hit = 0;
        // Set after this frame's movement, so the next two frames stand still and the third swings
        // on.
        h->hit_stop = 2;
    }
}

// shl15_main20
void main20(ObjWork* w, PlWork* u) {
    Shl15Work* h = hammer_of(w);
    if (cmd_of(u) == 4) {
        throw_set(w, u);
        return;
    }
    toward_slow(h);
    // One unit a frame brings 12.0 down to 2.0 in ten frames.
    h->radius -= 1.0f;
    if (h->radius <= 0.0f) h->radius = 0.0f;
    advance_swing(w, u);
    spin_mat_set(w, u);
    if (h->radius <= 2.0f) {
        // Answering 3 keeps the hammer in this step for one more pass, in which a 4 can still
        // throw it. If the 3 is still there on that pass, it goes back to the hand.
        if (cmd_of(u) == 2) set_cmd(u, 3);
        else to_held(w, u);
    }
    // Catches the case where 3 was just answered but the unit has already stopped its attack.
    if (!busy(u) && h->radius <= 2.0f && w->step != kHammerHeld) to_held(w, u);
}

// shl15_main30
void main30(ObjWork* w, PlWork* u) {
    const bool ended = w->given_hit != 0 || cmd_of(u) == 5 || !busy(u);
    if (!Sys->space_stage) {
        w->vec[1] += w->vec2[1];
        for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
        f32 cross[4];
        if (ended) {
            if (w->given_hit) KX_TRACE("hammer slot %d hit", u->cfg.slot);
            bounce(w);
        } else if (w->pos[1] <= GetFloorHit(w->pos) && GetFloorHit2(w->old_pos, w->pos, cross) == 0) {
            std::memcpy(w->pos, cross, sizeof(f32) * 3);
            bounce(w);
            land(w, u);
        }
    } else {
        for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
        if (ended) bounce(w);
    }
    flight_mat(w);
    max_leng_ck(w, u);
}

// shl15_main40
void main40(ObjWork* w, PlWork* u) {
    Shl15Work* h = hammer_of(w);
    // While it stands still only the matrix and chain are kept up, so command 5 too is not acted
    // on until the stop has run out.
    if (!hit_stop(h)) {
        for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
        if (!Sys->space_stage) {
            const f32 floor = GetFloorHit(w->pos);
            // The hammer rests with its position 3.0 above the floor.
            if (w->pos[1] - 3.0f <= floor) {
                const f32 depth = floor - (w->pos[1] - 3.0f), lost = w->old_pos[1] - w->pos[1];
                f32 cross[4];
                // If it is no deeper than it fell this frame, it came from above and is set on the
                // floor. With the floor at 0, a fall from 3.5 to 2.8 gives depth 0.2 and lost 0.7.
                // A greater depth means it came in from the side, and only x and z go back to the
                // crossing.
                if (depth <= lost) {
                    w->pos[1] = floor + 3.0f;
                    w->vec[1] = w->vec2[1] = 0.0f;
                } else if (GetFloorHit2(w->old_pos, w->pos, cross) == 0) {
                    w->pos[0] = cross[0];
                    w->pos[2] = cross[2];
                    // Marked before the test below, so a first contact from the side passes
                    // without calling land.
                    h->landed = 1;
                }
                h->hit_stop = 4;
                if (!h->landed) {
                    h->landed = 1;
                    land(w, u);
                }
            }
        }
        if (cmd_of(u) == 5 || !busy(u)) start_reel(w);
        else if (!Sys->space_stage) {
            // The fall speed is held at 2.0 a frame. After a landing from above vec2[1] is 0, so
            // gravity does not start again.
            if (w->vec[1] <= -2.0f) w->vec[1] = -2.0f;
            else w->vec[1] += w->vec2[1];
        }
    }
    flight_mat(w);
    max_leng_ck(w, u);
}

// shl15_main50
void main50(ObjWork* w, PlWork* u) {
    Shl15Work* h = hammer_of(w);
    const f32* hand = hand_bone(u);
    f32 d[4] = {hand[0] - w->pos[0], hand[1] - w->pos[1], hand[2] - w->pos[2], 0.0f};
    const f32 dist = gScalor(d);
    h->reel_speed += h->reel_accel;
    if (h->reel_speed <= 1.0f) {
        h->reel_speed = 1.0f;
        h->reel_accel = 0.0f;
    }
    // at the hand itself there is no direction to pull in: no velocity
    if (dist > 0.0f) gScaleUnitVector(w->vec, d, h->reel_speed);
    else w->vec[0] = w->vec[1] = w->vec[2] = 0.0f;
    h->lift += h->lift_step;
    if (h->lift <= 0.0f) h->lift = 0.0f;
    else if (h->lift >= 1.0f) h->lift_step = -h->lift_step;
    if (!Sys->space_stage) w->vec[1] += h->lift;
    if (dist <= 2.0f) to_held(w, u);
    // The unit's own movement of this frame is added, so the pull speed is relative to the unit
    // and a running unit cannot outrun the hammer.
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j] + (u->obj.pos[j] - u->obj.old_pos[j]);
    flight_mat(w);
    max_leng_ck(w, u);
}

void shl15_init(ObjWork* w) {
    w->phase = PHASE_MAIN;
    w->atck_mask = 0x21;
    w->defence_mask = 0x60;
    w->boost_mask = 4;
    w->boost_big = 0;
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    w->hit_off = 1;
    hammer_of(w)->hit_stop = 0;
    // Runs the first frame at once, so position and matrix are set before the record is next used.
    shl15_main(w);
}

void shl15_main(ObjWork* w) {
    PlWork* u = unit_of(w);
    if (u->obj.vital <= 0 && u->final_death) {
        w->phase++;
        stop_hits(w);
        return;
    }
    // Must come before the step moves the hammer: the floor tests in main30 and main40 sweep from
    // old_pos to pos.
    std::memcpy(w->old_pos, w->pos, sizeof w->pos);
    // The hammer returns to the hand without running a step or asking to be drawn.
    if (u->obj.phase >= 2) {
        to_held(w, u);
        return;
    }
    switch (w->step) {
        case kHammerHeld: main00(w, u); break;
        case kHammerSwing: main10(w, u); break;
        case kHammerWind: main20(w, u); break;
        case kHammerFly: main30(w, u); break;
        case kHammerDown: main40(w, u); break;
        default: main50(w, u); break;
    }
    if (u->weapon_set || u->hidden) {
        to_held(w, u);
    } else if (u->part_bits & 0x400) {
        w->trans_req = 1;
    }
}

}  // namespace

ObjWork* Shl15Set(PlWork* u, s32 variant) {
    KX_TRACE("Shl15Set slot %d variant %d", u->cfg.slot, variant);
    // Both records or neither: a chain without its hammer would follow nothing.
    if (WorkFreeNum1 < 2) {
        kx_log("shell", "Shl15Set: fewer than two free records; no hammer for slot %d", u->cfg.slot);
        return nullptr;
    }
    ObjWork* chain = Shl14Set(u);
    if (!chain) return nullptr;
    ObjWork* w = PulWork(1, kShellList, 0);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_SHELL;
    w->number = 0x15;
    w->type = u8(variant);
    w->owner = &u->obj;
    w->move = shl15_move;
    w->trans = shl15_trans;
    // Hammer and chain point at each other through parent, while owner is the unit.
    w->parent = chain;
    chain->parent = w;
    MasterToWork(&u->obj, w);
    if (u->obj.mdl_entry) WorkModelSet(w, ee_ptr(u->obj.mdl_entry), 1, variant ? 6 : 5);
    if (variant == 1)
        for (s32 i = 0; i < 4; i++) BoostSet3(w, 0x77 + i);
    return w;
}

void shl15_move(ObjWork* w) {
    if (!w->owner) return;
    if (w->phase < 4) shl15_jmp_tbl[w->phase](w);
}

void shl15_trans(ObjWork* w) {
    if (!w->mdl_part) return;
    PlWork* u = unit_of(w);
    if (w->step == kHammerHeld && u) {
        // Taken again at drawing time, so the held hammer sits on the hand as it is posed then,
        // not as it was when main00 ran.
        hand_matrix(u, w->mtx);
        pWkTransPP(w);
        return;
    }
    WkTrans(w);
}

// Returns true when the record was one of the two hammer families and its line is written, so a
// caller can handle other shells itself.
bool hammer_trace_line(const ObjWork* w) {
    if (w->number == 0x14) {
        const Shl14Work* c = family_of<Shl14Work>(const_cast<ObjWork*>(w));
        KX_TRACE("  shl 14 phase %u links %d dist %.2f end %.2f %.2f %.2f", w->phase, c->links, double(c->dist),
                 double(c->end[0]), double(c->end[1]), double(c->end[2]));
        return true;
    }
    if (w->number != 0x15) return false;
    const Shl15Work* h = family_of<Shl15Work>(const_cast<ObjWork*>(w));
    KX_TRACE("  shl 15 row %u phase %u step %u/%u pos %.2f %.2f %.2f vel %.3f %.3f %.3f ang %04x/%04x/%04x spd %d "
             "rad %.2f len %.2f stop %d off %u boost %d",
             w->type, w->phase, w->step, w->step2, double(w->pos[0]), double(w->pos[1]), double(w->pos[2]),
             double(w->vec[0]), double(w->vec[1]), double(w->vec[2]), w->ang[0] & 0xffff, w->ang[1] & 0xffff,
             w->ang[2] & 0xffff, h->swing_speed, double(h->radius), double(h->chain_len), h->hit_stop, w->hit_off,
             w->boost_count);
    return true;
}
