// The Brontar lower-body transition checks: one ordered chain per lower
// action, the first check that fires switches the action and ends the chain;
// around it the riding state, the upper half following the lower action, the
// water check and the slow-down check.
#include <cmath>
#include <cstring>

#include "engine/gmath.h"
#include "unit/pl_change.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_input.h"
#include "unit/pl_reload.h"
#include "unit/pl_ride.h"
#include "unit/pl_se.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "engine/system_work.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_tbl.h"
#include "platform/log.h"
#include "services/sound.h"
#include "unit/pl_target.h"
#include "weapons/effects/effect.h"
#include "world/floor.h"
#include "heavy/brontar/ma_attack.h"

namespace {

using Check = s32 (*)(PlWork*);
// The lever is the four bits 10 to 13, which is why requests shifts the pad by 10 to line it up
// with the command word.
constexpr u16 kBoost = 0x80, kStance = 0x40, kLever = 0x3c00;

bool decided() { return Sys->result != 0; }
bool lower_busy(const PlWork* u) { return (u->act_flags & 2) != 0; }
bool busy(const PlWork* u) { return (u->act_flags & 3) != 0; }
bool pressed(const PlWork* u, u16 bits) { return (u->pad.press & bits) != 0; }
bool held(const PlWork* u, u16 bits) { return (u->pad.held & bits) != 0; }
bool flies_freely(const PlWork* u) { return u->cfg.unit_type == 0x28 || u->cfg.unit_type == 0x2a; }
// Request bits (20 to 23 steps, 28 to 31 air dashes) for a lever direction held now.
u32 requests(const PlWork* u, int shift) { return (u->cmd >> shift) & (u->pad.held >> 10) & 15; }

s32 Ckma_ToTurn(PlWork* u) {
    if (move_class(u) != 4 || lower_busy(u) || !held(u, kLever)) return 0;
    PlCalcLeverDir(u, u->pad.held);
    return MaActSetL(u, 1);
}
s32 Ckma_TurnEnd(PlWork* u) {
    if (lower_busy(u) || held(u, kLever)) return 0;
    MaSetNormalL(u, 0);
    return 1;
}
s32 Ckma_ToFly(PlWork* u) {
    if (decided() || move_class(u) != 4 || lower_busy(u)) return 0;
    return MaActSetL(u, 2);
}
// Kinds 0x28 and 0x2a need a fresh boost press to fly again; the others of move class 4 go back to
// flight by themselves.
s32 Ckma_ToFly2(PlWork* u) {
    if (decided() || move_class(u) != 4 || lower_busy(u)) return 0;
    if (flies_freely(u) && !pressed(u, kBoost)) return 0;
    return MaActSetL(u, 2);
}
// Flight ends at once when Sys->result is set. Before that it takes command bit 0x8, and a unit of
// move class 4 obeys it only if it is one of the freely flying kinds.
s32 Ckma_FlyEnd(PlWork* u) {
    if (lower_busy(u)) return 0;
    if (!decided() && ((move_class(u) == 4 && !flies_freely(u)) || !(u->cmd & 0x8))) return 0;
    return MaActSetL(u, 3);
}
s32 Ckma_FlyBoostOn(PlWork* u) {
    if (decided() || move_class(u) != 4 || u->boost == 0 || lower_busy(u) || !pressed(u, kBoost)) return 0;
    return MaActSetL(u, 13);
}
// An empty gauge ends the boost at once. Letting go of the button ends it only after boost_over is
// set, so a short tap still gives the minimum boost.
s32 Ckma_FlyBoostOff(PlWork* u) {
    if (u->boost != 0 && (held(u, kBoost) || ma_work(u)->boost_over == 0)) return 0;
    u->boost_delay = u->boost_wait;
    return MaActSetL(u, 2);
}
s32 Ckma_ToRun(PlWork* u) {
    if (move_class(u) == 3 || move_class(u) == 4 || lower_busy(u) || !held(u, kLever)) return 0;
    PlCalcLeverDir(u, u->pad.held);
    return MaActSetL(u, 4);
}
s32 Ckma_RunStop(PlWork* u) {
    if (lower_busy(u) || held(u, kLever)) return 0;
    return MaActSetL(u, 6);
}
s32 Ckma_ToJump(PlWork* u) {
    if (move_class(u) == 4 || lower_busy(u) || u->jump_block || !held(u, kBoost) || u->jump_buf == 0) return 0;
    return MaActSetL(u, 7);
}
// Only air_state 1 can end here, by an empty gauge or a released button. boost_delay is reloaded
// at the moment the thrust stops.
s32 Ckma_BoostOff(PlWork* u) {
    if (u->air_state != 1 || (u->boost != 0 && held(u, kBoost))) return 0;
    thrust_hold(u) = 0;
    u->boost_delay = u->boost_wait;
    return MaActSetL(u, 9);
}
s32 Ckma_BoostOn(PlWork* u) {
    if (u->boost == 0 || lower_busy(u) || !pressed(u, kBoost)) return 0;
    return MaActSetL(u, 11);
}
// Unlike Ckma_BoostOn this accepts a button that is still held, so no new press is needed in
// actions 9 and 12.
s32 Ckma_BoostNew(PlWork* u) {
    if (u->boost == 0 || lower_busy(u) || !held(u, kBoost)) return 0;
    return MaActSetL(u, 11);
}
s32 Ckma_ToAirDash(PlWork* u) {
    // The request and the held lever must agree: command bit 29 gives 2 after the shift, and lever
    // bit 11 (0x800) gives 2 as well, so the dash starts. With another lever direction the result
    // is 0.
    if (u->boost == 0 || u->atk_hold || busy(u) || !requests(u, 28)) return 0;
    // The action is set first, so a kind without an air dash keeps its old direction.
    if (!MaActSetL(u, 14)) return 0;
    PlCalcLeverDir(u, u->pad.held);
    return 1;
}
s32 Ckma_ToAirDashEnd(PlWork* u) {
    if (busy(u)) return 0;
    if (u->boost != 0 && (held(u, kLever) || ma_work(u)->boost_over == 0)) return 0;
    return MaActSetL(u, 16);
}
s32 Ckma_BoostOnOver(PlWork* u) { return ma_work(u)->boost_over ? Ckma_BoostOn(u) : 0; }
// The stance button must be down in this frame and the one before. Only a busy upper half refuses
// it.
s32 Ckma_ToShoot(PlWork* u) {
    if (u->cfg.can_stance != 1 || (u->act_flags & 1)) return 0;
    if (!(u->pad.held & kStance) || !(u->pad.prev & kStance)) return 0;
    return MaActSetL(u, 20);
}
// The lower action goes first, and the upper half follows only if the kind has action 22.
s32 Ckma_EndShoot(PlWork* u) {
    if (busy(u) || held(u, kStance)) return 0;
    SetLockOnTarget(u);
    if (!MaActSetL(u, 22)) return 0;
    MaActSetU(u, 22);
    return 1;
}
s32 Ckma_ToRunUnless26(PlWork* u) { return u->cfg.unit_type == 0x26 ? 0 : Ckma_ToRun(u); }
s32 Ckma_ShootLever(PlWork* u) { return Ckpl_ShootLever(u); }

// The chains, at most eight checks, ended by null.
struct Chain {
    // Unnamed slots are filled with null, so even the eight checks of kFwork leave an end mark in
    // the ninth.
    Check c[9];
};
#define A Ckma_Ashimoto
#define T Ckma_ToAttack
// The order is the priority. The footing check leads because a unit whose floor has gone must fall
// rather than start something else, and plain movement comes after attack, jump and step because a
// held lever would otherwise win.
const Chain kFwork{{A, Ckma_ToShoot, T, Ckma_ToJump, Ckma_ToStep, Ckma_ToRun, Ckma_ToFly, Ckma_ToTurn}};
const Chain kNone{{}};
// The row number is the action id, so rows cannot be moved or inserted without changing the ids
// the checks set. Rows for airborne actions, such as 8, 9 and 11 to 16, have no footing check: it
// would set the height to the floor or start the fall anew.
const Chain kChains[kMaActIds] = {
    kFwork,
    {{A, T, Ckma_ToFly, Ckma_TurnEnd}},
    {{Ckma_FlyEnd, T, Ckma_FlyBoostOn}},
    {{T, Ckma_ToFly2}},
    {{A, T, Ckma_ToJump, Ckma_ToStep, Ckma_RunStop}},
    {{A, T, Ckma_ToJump, Ckma_RunStop}},
    {{A, Ckma_ToShoot, T, Ckma_ToJump, Ckma_ToStep, Ckma_ToRunUnless26}},
    {{A, T}},
    {{T, Ckma_ToAirDash, Ckma_BoostOff}},
    {{T, Ckma_ToAirDash, Ckma_BoostNew}},
    {{T, A}},
    {{T, Ckma_ToAirDash, Ckma_BoostOff}},
    {{T, Ckma_ToAirDash, Ckma_BoostNew}},
    {{T, Ckma_FlyBoostOff}},
    {{T}},
    {{T, Ckma_BoostOnOver, Ckma_ToAirDashEnd}},
    {{T, Ckma_BoostOn, Ckma_ToAirDash}},
    {{A, T}},
    {{A, T}},
    {{A, T}},
    {{A, Ckma_EndShoot}},
    {{A, T, Ckma_EndShoot, Ckma_ShootLever}},
    {{A}},
    kFwork, kFwork, kFwork, kFwork, kFwork, kFwork, kFwork, kFwork, kFwork,
    kNone,
    kNone,
};
#undef A
#undef T

// Bit 0x400 is cleared before PlRideAdjust runs. ridden_by counts frames down: a value of 2 keeps
// bit 0x800 up for two calls, and the third clears it.
void ma_check_ride(PlWork* u) {
    u->act_flags &= ~0x400;
    PlRideAdjust(u);
    if (u->obj.ridden_by) {
        u->obj.ridden_by--;
        u->act_flags |= 0x800;
    } else {
        u->act_flags &= ~0x800;
    }
}

void ma_check_Upper(PlWork* u) {
    if (busy(u)) return;
    // Raising 0.8 to the motion rate makes the easing follow slowed time: at rate 1 a yaw of 1000
    // becomes 800, and at rate 0.5 the factor is about 0.894, so two such frames give about the
    // same.
    const f32 k = std::pow(0.8f, u->mot_u.rate);
    u->chest_pitch = s32(f32(u->chest_pitch) * k);
    u->chest_yaw = s32(f32(u->chest_yaw) * k);
    // The cannon eases to its rest angle rather than to 0: with rest 100 and elevation 600 the
    // next value is 500. Bit 0x20 leaves the elevation to the stance.
    if (!(u->act_flags & 0x20)) u->cannon_elev = u->cannon_rest + s32(k * f32(u->cannon_elev - u->cannon_rest));
    // The upper half is set only when the lower action has changed. upper_act is stored even if
    // the kind lacks the upper action, so it is not tried again each frame.
    if (u->act != u->upper_act) MaActSetU(u, u->act);
    u->upper_act = u->act;
}

void ma_check_slow(PlWork* u) {
    const f32* d = MaSlowDistance[ma_kind(u)];
    // A near enemy is tested first, and if the flags suppress that slow-down, the threat distance
    // is not looked at either.
    if (u->near_enemy_dist < d[0]) u->slow_kind = (u->act_flags & (0x2 | 0x40 | 0x80)) ? 0 : 1;
    else if (u->threat_dist < d[1]) u->slow_kind = 2;
    else u->slow_kind = 0;
    // The distance lasts for one check only; it has to be written again before the next frame to
    // count as a threat.
    u->threat_dist = 10000.0f;
    ObjWork& o = u->obj;
    // Hit stop overrides the slow-down and also drives both motion rates. A count of 3 gives two
    // frames at 0.03, then one at full rate as it reaches 0.
    if (o.hit_stop) {
        o.hit_stop--;
        u->slow_factor = o.hit_stop ? 0.03f : 1.0f;
        u->time_rate = u->slow_factor * u->env_rate;
        u->mot_u.rate = u->mot_l.rate = u->time_rate;
        return;
    }
    u->slow_factor = u->slow_kind == 0 ? 1.0f : u->slow_rate[u->slow_kind - 1];
    u->time_rate = u->slow_factor * u->env_rate;
}

}  // namespace

// ---- the checks used outside the chains ---------------------------------------------------------

s32 Ckma_ToStep(PlWork* u) {
    if (move_class(u) == 3 || move_class(u) == 4 || busy(u) || u->atk_hold) return 0;
    const u32 req = requests(u, 20);
    if (!req) return 0;
    // The direction first: opposite taps give no single lever bit, and the
    // step is then refused as for the mechs, the action unchanged.
    const s32 v = step_dir_tbl[(u->cmd >> 20) & 15];
    // Refusing before MaActSetL leaves both the action and the request bits untouched.
    if (v < 0) return 0;
    if (!MaActSetL(u, 17)) return 0;
    const u16 w = u16(v * 0x400);
    // Adding half a quarter turn and masking rounds to the nearest quarter: 0x3000 + 0x2000 =
    // 0x5000, which becomes 0x4000.
    if (PlCalcLeverDir(u, w)) u->target_octant = (u->target_dir + 0x2000) & 0xc000;
    ma_work(u)->step_lever = s16(w);
    // The request is used up only by a step that started, so one tap cannot give a second step.
    u->cmd &= ~(15u << 20);
    return 1;
}

// Puts the unit on the floor and returns 1 only when it has started a fall. With a step height of
// 10, a floor 4 lower is followed, one 30 lower starts the fall from the old height, and one 30
// higher blocks the move but returns 0, so the chain goes on.
s32 Ckma_Ashimoto(PlWork* u) {
    ObjWork& o = u->obj;
    // A ride object that is gone or dead is dropped before the floor query, which is given this
    // same object.
    if (o.ride_flags && (!o.ride_obj || !o.ride_obj->alive)) {
        o.ride_flags = 0;
        o.ride_obj = nullptr;
    }
    o.pos[1] = PlGetFloorHit(&o, o.pos);
    const f32 d = o.pos[1] - o.old_pos[1];
    if (d < -u->step_height) {
        o.pos[1] = o.old_pos[1];
        u->edge_fall_timer = u->cfg.unit_type == 0x26 ? 60 : 30;
        MaSetFallL(u, 20);
        return 1;
    }
    if (d <= u->step_height) return 0;
    if (o.pos[0] != o.old_pos[0] || o.pos[2] != o.old_pos[2]) std::memcpy(o.pos, o.old_pos, sizeof o.pos);
    else o.pos[1] = o.old_pos[1];
    return 0;
}

void MaLandParaSet(PlWork* u) {
    u->air_state = 0;
    u->move_kind = 0;
    u->act_flags &= ~0x8;
    thrust_hold(u) = 0;
    if (u->cfg.unit_type == 0x21) return;
    CpSnd_ma_vo(&u->obj, 11);
}

s32 Ckma_TouchDown(PlWork* u) {
    if (!Ckpl_TouchDown2(u)) return 0;
    u->air_state = 0;
    // Move class 1 lands without the smoke and the sound.
    if (move_class(u) == 1) {
        MaActSetL(u, 10);
        SetLockOnTarget(u);
        return 1;
    }
    ObjWork& o = u->obj;
    if (u->cfg.unit_type == 0x27) {
        // Four points lie 50 units out on the diagonals of the heading. Smoke appears only where
        // the floor is at most 2 below the unit, so a point over an edge gives none.
        for (s32 i = 0; i < 4; i++) {
            const s32 a = o.ang[1] + 0x2000 + i * 0x4000;
            f32 p[4] = {o.pos[0] + 50.0f * gSin(a), o.pos[1], o.pos[2] + 50.0f * gCos(a), 1.0f};
            p[1] = PlGetFloorHit(&o, p);
            if (p[1] >= o.pos[1] - 2.0f) PlSmokeSet(u, p);
        }
    } else {
        PlSmokeSet(u, o.pos);
    }
    CpSnd_ma_vo(&o, 11);
    MaActSetL(u, 10);
    SetLockOnTarget(u);
    return 1;
}

// The riding state comes first, then the chain, then the upper half, so that it follows an action
// set in this same frame. The slow-down comes last because it multiplies the env_rate that the
// water check may just have changed.
void CheckGroundMArmor(PlWork* u) {
    ma_check_ride(u);
    // The id is read once, so a check that switches the action does not start the new action's
    // chain until the next call.
    const s16 act = u->act;
    if (act >= 0 && act < kMaActIds) {
        for (Check c : kChains[act].c) {
            if (!c) break;
            if (c(u)) break;
        }
    } else {
        kx_log("brontar", "slot %d: action %d has no checks", u->cfg.slot, act);
    }
    ma_check_Upper(u);
    ma_check_aqua(u);
    ma_check_slow(u);
}

// ---- water ------------------------------------------------------------------------------------

namespace {

bool in_water(f32 x, f32 y, f32 z) {
    const f32 p[4] = {x, y, z, 1.0f};
    return WaterInCheck(p) != 0;
}
bool boosting(const PlWork* u) { return u->air_state == 1 || u->air_state == 2; }
void sound20(PlWork* u) {
    if (!u->hidden) CpSnd_comn_se(&u->obj, 20);
}

// The plunge and rising splashes of kinds 0x26 and 0x27 (`up` the rising one).
void big_splash(PlWork* u, bool up) {
    ObjWork& o = u->obj;
    auto set = [&](const f32* p) {
        const f32 q[4] = {p[0], 0.0f, p[2], 1.0f};
        if (up) PlSplashUpSet(u, q);
        else PlSplashDownSet(u, q);
    };
    if (u->cfg.unit_type == 0x26) {
        set(u->parts_mtx[4][3]);
        if (up) PlSplashUpSet(u, u->parts_mtx[7][3]);
        else PlSplashDownSet(u, u->parts_mtx[7][3]);
        set(o.pos);
    } else {
        for (s32 i = 0; i < 4; i++) {
            const s32 a = o.ang[1] + 0x2000 + i * 0x4000;
            f32 p[4] = {o.pos[0] + 50.0f * gSin(a), 0.0f, o.pos[2] + 50.0f * gCos(a), 1.0f};
            // The rising splash, or a hidden unit, tests just under the surface at height 0.
            // Otherwise the real floor height is tested, so points over dry ground get no splash.
            p[1] = up || u->hidden ? -1.0f : PlGetFloorHit(&o, p);
            if (in_water(p[0], p[1], p[2])) set(p);
        }
        set(o.pos);
    }
    sound20(u);
}

}  // namespace

// Two tests at different heights: the top of the unit decides bit 0x200 with the rates for being
// under water, and the lower points decide ripples and splashes for kinds from 0x26 up. While bit
// 0x200 is set at entry, only the first part runs.
void ma_check_aqua(PlWork* u) {
    ObjWork& o = u->obj;
    PlHead* h = pl_head(u);
    const s32 k = ma_kind(u), type = u->cfg.unit_type;
    const f32 top = o.pos[1] + u->unit_height;
    if (u->act_flags & 0x200) {
        if (!in_water(o.pos[0], top, o.pos[2])) {
            u->act_flags &= ~0x200;
            u->env_rate = MaEnvSpeed[k][0];
            u->mot_u.rate = u->mot_l.rate = u->env_rate;
            u->time_rate = u->slow_factor * u->env_rate;
            u->gravity = MaJumpPower[k][2];
        } else {
            PlBubbleSet2(u);
        }
        return;
    }
    if (in_water(o.pos[0], top, o.pos[2])) {
        u->act_flags |= 0x200;
        u->env_rate = MaEnvSpeed[k][1];
        u->mot_u.rate = u->mot_l.rate = u->env_rate;
        u->time_rate = u->slow_factor * u->env_rate;
        // A boosting or hidden unit loses nearly all its speed on going under: 8 becomes 0.08.
        // This happens once, as bit 0x200 is now set.
        if (boosting(u) || u->hidden) {
            o.speed *= 0.01f;
            speed_y(u) *= 0.01f;
        }
        // Going under arms the rising splash, which clears this mark when it plays, so each dive
        // gives at most one.
        h->splash_up = 1;
    }
    if (type < 0x26) return;
    // Wading at the feet.
    if (!in_water(o.pos[0], o.pos[1], o.pos[2])) {
        // Feet out of the water arm the next plunge splash in the same way.
        h->splash_down = 1;
    } else {
        if (u->water_latch == 0) {
            if (type == 0x29) {
                // The surface is at height 0, so a floor at -30 means a depth of 30. Water
                // shallower than the unit's height, or a unit that is not boosting, gives a ripple
                // instead of a splash.
                const f32 depth = -PlGetFloorHit(&o, o.pos);
                if (depth < u->unit_height || !boosting(u)) PlRippleSet(u, o.pos);
                else PlSplashSet(u, o.pos);
            } else {
                PlSplashSet(u, o.pos);
            }
            h->ripple_air = u->air_state;
        }
        u->water_latch = 2;
        // A change between ground and air since the last ripple clears the latch, so the next call
        // makes a new one.
        if (h->ripple_air != u->air_state) u->water_latch = 0;
    }
    if (type == 0x29) {
        const f32 probe[4] = {u->parts_mtx[1][3][0], u->parts_mtx[1][3][1] - 2.0f, u->parts_mtx[1][3][2], 1.0f};
        const f32 at[4] = {probe[0], 0.0f, probe[2], 1.0f};
        const bool wet = in_water(probe[0], probe[1], probe[2]);
        // Action 10, the landing, counts as well because Ckma_TouchDown has already cleared
        // air_state by then.
        if (wet && h->splash_down && (boosting(u) || u->act == 10)) {
            h->splash_down = 0;
            PlSplashDownSet(u, at);
            sound20(u);
        } else if (!wet && h->splash_up && boosting(u)) {
            h->splash_up = 0;
            PlSplashUpSet(u, at);
            sound20(u);
        }
    } else if (type == 0x26 || type == 0x27) {
        const f32* p = type == 0x26 ? u->parts_mtx[4][3] : o.pos;
        // Kind 0x26 is tested at part 4, kind 0x27 at a point 15 above its position, so the latter
        // has to sink that far before it splashes.
        const f32 py = type == 0x26 ? p[1] : o.pos[1] + 15.0f;
        const bool wet = in_water(p[0], py, p[2]);
        if (wet && h->splash_down && boosting(u)) {
            h->splash_down = 0;
            big_splash(u, false);
        } else if (!wet && h->splash_up && boosting(u)) {
            h->splash_up = 0;
            big_splash(u, true);
        }
    }
}
