// The space attack frame: the slot-table pairs by unit type and the helpers
// the type files share.
#include <cmath>

#include "engine/gmath.h"
#include "engine/trace.h"
#include "unit/pl_se.h"
#include "unit/pl_input.h"
#include "unit/sp_approach.h"
#include "unit/pl_act.h"
#include "unit/pl_motion.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"
#include "unit/sp_move.h"
#include "unit/sp_shot_turn.h"
#include "unit/sp_aim.h"
#include "unit/space/sp_type.h"
#include "unit/ground/pl_type.h"
#include "weapons/shells/shell.h"
#include "weapons/effects/effect.h"
#include "services/sound.h"
#include "services/pad.h"
#include "engine/light.h"

// ---- dispatch by unit type --------------------------------------------------------------------
// Types 0x00 to 0x14; 0x08 shares 0x07's pair. Types 0x06, 0x0c to 0x10,
// 0x13 and 0x14 fight in space with their ground families.
const PlActFn* const SpMoveL_jmp[kMechTypes] = {
    Sp00L_jmp_tbl, Sp01L_jmp_tbl, Sp02L_jmp_tbl, Sp03L_jmp_tbl, Sp04L_jmp_tbl, Sp05L_jmp_tbl, Pl06L_jmp_tbl,
    Sp07L_jmp_tbl, Sp07L_jmp_tbl, Sp09L_jmp_tbl, Sp0aL_jmp_tbl, Sp0bL_jmp_tbl, Pl0cL_jmp_tbl, Pl0dL_jmp_tbl,
    Pl0eL_jmp_tbl, Pl0fL_jmp_tbl, Pl10L_jmp_tbl, Sp11L_jmp_tbl, Sp12L_jmp_tbl, Pl13L_jmp_tbl, Pl14L_jmp_tbl,
};
// Read by the same unit type as `SpMoveL_jmp`, so a row has to move in both tables together;
// otherwise one type's lower half would run beside another type's upper half.
const PlActFn* const SpMoveU_jmp[kMechTypes] = {
    Sp00U_jmp_tbl, Sp01U_jmp_tbl, Sp02U_jmp_tbl, Sp03U_jmp_tbl, Sp04U_jmp_tbl, Sp05U_jmp_tbl, Pl06U_jmp_tbl,
    Sp07U_jmp_tbl, Sp07U_jmp_tbl, Sp09U_jmp_tbl, Sp0aU_jmp_tbl, Sp0bU_jmp_tbl, Pl0cU_jmp_tbl, Pl0dU_jmp_tbl,
    Pl0eU_jmp_tbl, Pl0fU_jmp_tbl, Pl10U_jmp_tbl, Sp11U_jmp_tbl, Sp12U_jmp_tbl, Pl13U_jmp_tbl, Pl14U_jmp_tbl,
};

// ---- shared helpers ---------------------------------------------------------------------------
namespace sptype {

void thrust(PlWork* u, s8 mask, s8 dir, s8 kind_mask) {
    u->obj.boost_mask = mask;
    u->obj.boost_dir = dir;
    u->obj.boost_big = kind_mask;
}

void end_whole(PlWork* u, s32 blend) {
    SpSetFWorkL(u, blend);
    SpSetFWorkU(u);
}

// Row 2 of the base matrix is the unit's forward axis. The fourth component is 0 because this is a
// direction, not a point.
void front(const PlWork* u, f32* out) {
    for (int i = 0; i < 3; i++) out[i] = u->base_mat[2][i];
    out[3] = 0.0f;
}

f32 rate(const PlWork* u) { return u->time_rate; }
f32 rate_u(const PlWork* u) { return u->mot_u.rate; }

void coast(PlWork* u) { Sp_Rate_G(u, u->move_vec); }

void run_missing(const PlWork* u, const char* what, u32 i) {
    KX_TRACE("space type %d %s: no entry %u slot %d", u->cfg.unit_type, what, i, u->cfg.slot);
}

// `group` and `motion` are the caller's storage and must last through the attack: `vulcan_main`
// compares them with the lower motion each update. The clock of 10 delays the first pair, `combo`
// allows five pairs, and the request count starts at -1, so going on after the first pair takes
// two requests, after later ones just one.
void vulcan_init(PlWork* u, u8& group, u8& motion) {
    stepU(u) = 1;
    u->act_clock = 10.0f;
    combo(u) = 5;
    u->obj.timer[1] = -1;
    group = u8(u->mot_l.group);
    motion = u8(u->mot_l.motion);
}
// One update of the head gun while the lower half keeps its own motion. Requests gather in
// `timer[1]`; when the clock runs out a pair is fired, and a further one follows only if rounds of
// `combo` remain and the count is above 0. At rate 1 the pairs are 10 updates apart.
void vulcan_main(PlWork* u, u8& group, u8& motion, const HeadVulcan& v) {
    s16& go_on = u->obj.timer[1];
    PlMotMoveUpper(u);
    // The upper half copies the lower motion. When that changes, the upper is restarted at the
    // lower's own key time and blend, so the two halves stay in phase.
    if (u->mot_l.group != group || u->mot_l.motion != motion) {
        group = u8(u->mot_l.group);
        motion = u8(u->mot_l.motion);
        PlMotSetUpper(u, u->mot_l.group, u->mot_l.motion, u->mot_l.blend, u->mot_l.key_time);
    }
    if (u->cmd & kCmdSub) go_on = s16(go_on + 1);
    u->act_clock -= rate_u(u);
    if (u->act_clock > 0.0f) return;
    if (u->cmd & 0x400) go_on = s16(go_on + 1);
    // Both results are taken before they are tested. Written as one `&&`, a failed first check
    // would skip the second.
    const bool a = PlWeaponCheck(u, 1) != 0;
    const bool b = PlWeaponCheck(u, 1) != 0;
    if (a && b) {
        MuzzleFlashSet(&u->obj, 2);
        MuzzleFlashSet(&u->obj, 3);
        Shl02Set2(&u->obj, 0);
        cpEntryPlight3(0, u->cfg.slot);
    }
    if (!a && !b) {
        v.click(u);
        PlSetUsyncL(u, 10);
        return;
    }
    if (v.tag)
        KX_TRACE("%s vulcan pair %d%d vib 12 voice 1 pl_vo %d left %d go %d", v.tag, a, b, v.voice, combo(u) - 1, go_on);
    VibReq(u->cfg.slot, 12);
    pi_voice_set(&u->obj, 1);
    CpSnd_pl_vo(&u->obj, v.voice);
    combo(u) = s16(combo(u) - 1);
    if (combo(u) > 0 && go_on > 0) {
        u->act_clock = 10.0f;
        go_on = 0;
    } else {
        PlSetUsyncL(u, 10);
    }
}
// Also true without a target: `SpTargetLength` gives 0 then, as `has_target` relies on, and 0 is
// below 2. A dash whose target is lost therefore ends at once.
bool reached(const PlWork* u, f32 reach) { return SpTargetLength(u, reach) < 2; }
bool has_target(const PlWork* u) { return SpTargetLength(u, 1.0e30f) != 0; }
// Sets a constant deceleration that uses up the present speed in `div` frames: speed 3.2 with
// `div` 64 gives -0.05 a frame. It is worked out once, so a later change of speed needs a new
// call.
void brake(PlWork* u, f32 div) { u->obj.accel = -u->obj.speed / div; }
void lunge(PlWork* u, f32 s) {
    u->obj.speed = s;
    u->obj.accel = -s / 32.0f;
}
s32 combo_window(PlWork* u, f32 from, f32 to) { return PlComboSwCk(u, 0, from, to, kCmdMelee); }
// The variant is both returned and kept in `shot_pose`, which later steps add to a motion number
// without asking again.
s32 aim_variant(PlWork* u) {
    u->shot_pose = s8(SpShotMotCk(u, -4));
    return u->shot_pose;
}

// Turns the whole base matrix by the shortest rotation that brings its up axis (row 1) onto `dir`.
// One rotation is applied to all three rows, so their angles to each other are kept. With up
// (0,1,0) and `dir` (1,0,0) the axis is (0,0,-1), row 0 becomes (0,-1,0), row 1 (1,0,0), and row 2
// stays.
void turn_up_onto(PlWork* u, const f32* dir) {
    f32 a[3] = {u->base_mat[1][0], u->base_mat[1][1], u->base_mat[1][2]};
    f32 d[3] = {dir[0], dir[1], dir[2]};
    const f32 la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const f32 ld = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A zero length has no direction to turn from or to, so the matrix is left alone. The negated
    // form also catches NaN, which a plain `<= 0` would let through.
    if (!(la > 0.0f) || !(ld > 0.0f)) return;
    for (int i = 0; i < 3; i++) {
        a[i] /= la;
        d[i] /= ld;
    }
    // Both vectors have unit length here, so the cross product points along the axis and its
    // length is the sine of the angle. That is why `s` is used twice, to normalise the axis and as
    // `sn`.
    f32 k[3] = {a[1] * d[2] - a[2] * d[1], a[2] * d[0] - a[0] * d[2], a[0] * d[1] - a[1] * d[0]};
    const f32 s = std::sqrt(k[0] * k[0] + k[1] * k[1] + k[2] * k[2]);
    if (!(s > 0.0f)) return;   // already along it (or exactly against it: no axis to turn about)
    for (f32& x : k) x /= s;
    f32 c = a[0] * d[0] + a[1] * d[1] + a[2] * d[2];
    // Rounding can carry the dot product of two unit vectors slightly past 1, which is no valid
    // cosine.
    c = c > 1.0f ? 1.0f : c < -1.0f ? -1.0f : c;
    const f32 cs = c, sn = s;
    for (int r = 0; r < 3; r++) {
        f32* v = u->base_mat[r];
        // `kv` and `kd` are taken from the old row before the loop below overwrites it in place.
        const f32 kv[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2], k[0] * v[1] - k[1] * v[0]};
        const f32 kd = (k[0] * v[0] + k[1] * v[1] + k[2] * v[2]) * (1.0f - cs);
        for (int i = 0; i < 3; i++) v[i] = v[i] * cs + kv[i] * sn + k[i] * kd;
    }
}

void melee_start(PlWork* u, bool flame) {
    if (flame) thrust(u, 7, 0, 0);
    u->obj.given_hit = 0;
    brake(u, 64.0f);
    coast(u);
}

// True when the gun had to be put away first: lower step 1 is set and motion `mot` is running. On
// false nothing has been touched and the caller starts its attack itself.
bool xchg_first(PlWork* u, s32 mot) {
    if (u->weapon_in_hand != 1) return false;
    stepL(u) = 1;
    melee_mot(u, mot, 4);
    return true;
}

// `act_timer` is the time limit that `dash_tick` counts down. The acceleration is cleared so that
// an earlier `brake` does not wear the dash speed away.
void dash_start(PlWork* u, u8 step) {
    stepL(u) = step;
    u->act_timer = u->dash_time;
    u->obj.speed = u->dash_speed;
    u->obj.accel = 0.0f;
    u->match_roll = 1;
    thrust(u, 7, 0, 7);
}

// True when the dash is over, by reach or by time. The step is not changed here, so the caller
// must go on to its next one. The timer has to fall below 0: a dash time of 30 at rate 1 ends on
// the 31st update.
bool dash_tick(PlWork* u, f32 reach) {
    PlMotMoveAll(u);
    SpPlMoveVector(u, 0, 3);
    coast(u);
    u->act_timer -= rate(u);
    if (!reached(u, reach) && !(u->act_timer < 0.0f)) return false;
    thrust(u, 7, 0, 0);
    return true;
}

bool hit_tick(PlWork* u, s32 blend) {
    SpPlMoveVector(u, 0, 3);
    coast(u);
    if (!ended(PlMotMoveAll(u))) return false;
    end_whole(u, blend);
    return true;
}

void saber_out(PlWork* u) {
    u->weapon_set = 1;
    u->weapon_in_hand = 0;
    u->glow_state = 1;
}

// True once the upper motion has ended. That test returns before the frame check, so the weapon
// swap at upper 3 happens only while the motion is still running.
bool xchg_tick(PlWork* u, s32 steer_kind, bool slide) {
    SpPlMoveVector(u, steer_kind, 1);
    if (slide) Sp_Rate(u, u->move_vec);
    else coast(u);
    PlMotMoveAll(u);
    if (u->mot_u.status == 2) return true;
    if (PlTime2CkU(u, 3.0f)) saber_out(u);
    return false;
}

namespace {
// The landing point: 3 units short of the target, or the kept point ahead.
void leap_point(const PlWork* u, const f32* keep, f32* p) {
    if (u->lock_target) {
        // Measured back along the unit's own facing, not along the line to the target, so the
        // point shifts as the unit turns.
        for (int i = 0; i < 3; i++) p[i] = u->lock_point[i] + u->base_mat[2][i] * -3.0f;
    } else {
        for (int i = 0; i < 3; i++) p[i] = keep[i];
    }
}
// A world point in the unit's own frame.
void to_own(const PlWork* u, const f32* p, f32* l) {
    const f32 d[3] = {p[0] - u->obj.pos[0], p[1] - u->obj.pos[1], p[2] - u->obj.pos[2]};
    // The matrix rows are the unit's axes, so each dot product is the distance along one of them;
    // `l[2]` is how far ahead the point lies.
    for (int r = 0; r < 3; r++) l[r] = d[0] * u->base_mat[r][0] + d[1] * u->base_mat[r][1] + d[2] * u->base_mat[r][2];
}
}  // namespace

void leap_turn(PlWork* u, f32* keep) {
    // The motion stops advancing from key 2 on, which holds the pose until the turn is done or the
    // timer runs out.
    if (u->mot_l.key_time < 2.0f) PlMotMoveAll(u);
    u->act_timer -= rate(u);
    if (SpPlMoveVector(u, 0, 1) || u->act_timer < 0.0f) {
        f32 p[4];
        if (u->lock_target) {
            leap_point(u, keep, p);
        } else {
            for (int i = 0; i < 3; i++) p[i] = u->obj.pos[i] + u->base_mat[2][i] * 50.0f;
            for (int i = 0; i < 3; i++) keep[i] = p[i];
            keep[3] = 1.0f;
        }
        f32 l[3];
        to_own(u, p, l);
        const f32 len = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
        // A ballistic arc in the unit's own frame: `vec` is the velocity, `vec2` the change per
        // frame. Upward 2.25 with a pull of 0.15 comes back to the starting height after 30
        // frames, and `len / 30` covers the distance in the same time, 3 a frame for 90. The timer
        // of 25 ends the flight before that, and `leap_land` slides on from there.
        u->obj.vec2[0] = 0.0f;
        u->obj.vec2[1] = -0.15f;
        u->obj.vec2[2] = 0.0f;
        u->obj.vec[0] = 0.0f;
        u->obj.vec[1] = 30.0f * 0.15f / 2.0f;
        u->obj.vec[2] = len / 30.0f;
        stepL(u) = 3;
        u->act_timer = 25.0f;
        thrust(u, 7, 0, 7);
    }
    coast(u);
}

void leap_flight(PlWork* u, const f32* keep) {
    f32 p[4], l[3];
    leap_point(u, keep, p);
    to_own(u, p, l);
    // A full turn is 0x10000, so headings past 0x8000 are made negative to turn the short way:
    // 0xf000 becomes -0x1000. The clamp then allows 0x400, about 5.6 degrees, per update whatever
    // the time rate.
    s32 head = gArcTan2(l[0], l[2]);
    if (head > 0x8000) head -= 0x10000;
    head = head > 0x400 ? 0x400 : head < -0x400 ? -0x400 : head;
    SpPlTurnAY(u, head);
    const f32 dt = rate(u);
    for (int i = 0; i < 3; i++) u->obj.vec[i] += u->obj.vec2[i] * dt;
    f32 w[3];
    for (int i = 0; i < 3; i++)
        w[i] = (u->obj.vec[0] * u->base_mat[0][i] + u->obj.vec[1] * u->base_mat[1][i] + u->obj.vec[2] * u->base_mat[2][i]) * dt;
    for (int i = 0; i < 3; i++) u->obj.pos[i] += w[i];
    PlMotMoveAll(u);
    u->act_timer -= dt;
    if (u->act_timer > 0.0f) return;
    stepL(u) = 4;
    // The last step of the flight becomes the coasting speed and direction, so the unit slides on
    // without a jump and loses that speed over 16 frames. A step of zero length keeps the old
    // direction rather than dividing by zero.
    const f32 len = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    u->obj.speed = len;
    u->obj.accel = -len / 16.0f;
    if (len > 0.0f)
        for (int i = 0; i < 3; i++) u->move_vec[i] = w[i] / len;
}

void leap_land(PlWork* u) {
    coast(u);
    if (PlMotMoveAll(u)) end_whole(u, 6);
}

void next_hit(PlWork* u, f32 slide, s32 mot, u8 step, f32 start) {
    lunge(u, slide);
    combo(u) = 0;
    melee_mot(u, mot, 0, start);
    stepL(u) = step;
}

// True while the aiming motion still runs. On false it has ended and nothing was turned in this
// update, so the caller goes on to its shot.
bool shot_aiming(PlWork* u, bool track) {
    if (ended(PlMotMoveUpper(u))) return false;
    if (track) aim_variant(u);
    SpShotTurnSet(u, 2);
    SpMakeUpCHG(u, 1, 1);
    return true;
}

// True when there was no round: the hand-back and the click are then already done and the caller
// must only return. False means the check passed and the shot can be fired.
bool shot_dry(PlWork* u, void (*click)(PlWork*), bool rerun) {
    if (PlWeaponCheck(u, 0)) return false;
    if (rerun) u->lower_again = u->shot_rerun;
    PlSetUsyncL(u, 16);
    click(u);
    return true;
}

void shot_term(PlWork* u) {
    if (!ended(PlMotMoveUpper(u))) {
        SpSyncShotMotion(u, 5, 1);
        return;
    }
    u->lower_again = u->shot_rerun;
    PlSetUsyncL(u, 32);
}
}  // namespace sptype
