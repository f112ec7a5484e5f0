// The remaining ground common actions: the shooting stance (kneel, turn to
// the target, hand over to the type's own stance action, stand up), swimming
// (begin, swim, sink) and the lower-body entries of damage and death.
#include "services/sound.h"
#include "unit/ground/pl04.h"
#include "unit/pl_act.h"
#include "unit/pl_change.h"
#include "unit/pl_check.h"
#include "unit/pl_common.h"
#include "unit/pl_damage.h"
#include "unit/pl_die.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_move.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "unit/sp_common.h"
#include "weapons/effects/effect.h"
#include "world/camera.h"

// Steps the multi-stage handlers through act_l.action or act_u.action: 0 sets up the motion and
// timers, later values wait for a blend, a timer or the ground, and PlActSetL or PlSetFWorkL then
// hands over. In the stance the lower handler drives the whole body. In swimming each half has its
// own handler, and the two stay in step through shared blend tables and the lower half's current
// motion. Swimming frames follow a fixed order: heading, float, horizontal move, surface clamp,
// ground check.
const s8 plnm_sht_g_bgn_hokan[kMechTypes] = {18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18,
                                             18, 18, 18, 18, 18, 18, 18, 18, 18, 18};
const s8 plnm_sht_g_end_hokan[kMechTypes] = {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
                                             12, 12, 12, 12, 12, 12, 12, 12, 12, 12};
const s8 plnm_aqua_end_hokan[kMechTypes] = {24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24,
                                            24, 24, 24, 24, 24, 24, 24, 24, 24, 24};
// Blend into the landing motion when the ground comes early; both halves use it, so they land
// together.
const s8 plnm_aqua_end_hokan2[kMechTypes] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 3, 3, 13, 3, 3, 3, 3};
// Blend from the finished landing motion back to footwork.
const s8 plnm_aqua_land_hokan[kMechTypes] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 6, 8, 8, 8, 8, 8, 8, 8};

namespace {

// Blend and turn frames by lever octant, longest at 4, directly behind. Against the default row,
// type 0x0d is 2 frames shorter in every octant, 0x10 is 4 longer and 0x11 is 10 longer.
constexpr s8 aqua_frames(int t, int o) {
    constexpr s8 normal[8] = {11, 13, 15, 17, 19, 17, 15, 13};
    constexpr s8 t0d[8] = {9, 11, 13, 15, 17, 15, 13, 11};
    constexpr s8 t10[8] = {15, 17, 19, 21, 23, 21, 19, 17};
    constexpr s8 t11[8] = {21, 23, 25, 27, 29, 27, 25, 23};
    return t == 0x0d ? t0d[o] : t == 0x10 ? t10[o] : t == 0x11 ? t11[o] : normal[o];
}
struct AquaParm {
    s8 v[kMechTypes][8][2];
};
constexpr AquaParm make_aqua_parm() {
    AquaParm r{};
    for (int t = 0; t < kMechTypes; t++)
        for (int o = 0; o < 8; o++) {
            // Motion frames before the swimmer starts to travel; 0 lets type 0x0d move on the
            // first call after the setup.
            r.v[t][o][0] = t == 0x0d ? 0 : 7;
            r.v[t][o][1] = aqua_frames(t, o);
        }
    return r;
}
constexpr AquaParm kAquaParm = make_aqua_parm();

s32 type_of(const PlWork* u) { return u->cfg.unit_type % kMechTypes; }

// A swimmer stays below the surface.
constexpr f32 kSwimTop = -28.0f;
void keep_under(PlWork* u) {
    // Clamps from above only; a deeper swimmer is left where it is.
    if (u->obj.pos[1] > kSwimTop) u->obj.pos[1] = kSwimTop;
}

// The turn to the target once the crouch (and a weapon exchange) is done.
void stance_turn_setup(PlWork* u) {
    ObjWork& o = u->obj;
    // Both the direct path and the path through the weapon exchange enter the turn here, so they
    // arrive at stage 4 in the same state.
    u->act_l.action = 4;
    u->target_dir = ang_sub(u->target_ang_y, o.ang[1]);
    u->move_dir = u->target_ang_y & 0xffff;
    const s32 step = PlRollSpdToNice[type_of(u)];
    // The sign of the remaining angle picks the side to turn to, and the per-type table gives the
    // step.
    o.turn[1] = u->target_dir > 0 ? step : -step;
    PlMotSetAll(u, MOT_COMMON, 16, plnm_sht_g_bgn_hokan[type_of(u)], 0.0f);
}

}  // namespace

#define ROW(t) {{kAquaParm.v[t][0][0], kAquaParm.v[t][0][1]}, {kAquaParm.v[t][1][0], kAquaParm.v[t][1][1]}, \
                {kAquaParm.v[t][2][0], kAquaParm.v[t][2][1]}, {kAquaParm.v[t][3][0], kAquaParm.v[t][3][1]}, \
                {kAquaParm.v[t][4][0], kAquaParm.v[t][4][1]}, {kAquaParm.v[t][5][0], kAquaParm.v[t][5][1]}, \
                {kAquaParm.v[t][6][0], kAquaParm.v[t][6][1]}, {kAquaParm.v[t][7][0], kAquaParm.v[t][7][1]}}
const s8 aqua_bgn_parm_tbl[kMechTypes][8][2] = {
    ROW(0),  ROW(1),  ROW(2),  ROW(3),  ROW(4),  ROW(5),  ROW(6),  ROW(7),  ROW(8),  ROW(9),  ROW(10),
    ROW(11), ROW(12), ROW(13), ROW(14), ROW(15), ROW(16), ROW(17), ROW(18), ROW(19), ROW(20),
};
#undef ROW

// ---- shooting stance --------------------------------------------------------------------
// The lower handlers move both motion channels; the upper handlers do nothing.

void plnmU_sht_g_bgn(PlWork*) {}
void plnmU_sht_g(PlWork*) {}
void plnmU_sht_g_end(PlWork*) {}

void plnmL_sht_g_bgn(PlWork* u) {
    switch (u->act_l.action) {
    case 0:
        u->act_l.action = 1;
        u->act_timer = 10.0f;
        PlMotSetAll(u, MOT_COMMON, 0, 10, 0.0f);
        // Falling through plays the new motion in the same frame, so the crouch takes ten calls
        // including this one: 10 goes to 9 now and reaches 0 on the tenth.
        [[fallthrough]];
    case 1:   // the crouch
        PlMotMoveAll(u);
        // Counts calls, not motion time, so the motion rate doesn't change the length of the
        // crouch.
        u->act_timer -= 1.0f;
        if (u->act_timer > 0.0f) return;
        u->act_l.action = 2;
        // The argument is set just for the CamModeSet call and cleared straight after, so that a
        // later mode change doesn't pick it up.
        u->cam_mode_arg = 2;
        if (u->cam_mode != 5) CamModeSet(u, 5);
        u->cam_mode_arg = 0;
        return;
    case 2:
        // Stage 3 lasts beyond this call only for the two types that exchange weapons; for the
        // rest stance_turn_setup overwrites it with 4 at once.
        u->act_l.action = 3;
        u->move_kind = 0;
        u->act_flags &= ~(0x004 | 0x080 | 0x100);
        u->stance_aux = 0;
        // Types 0x04 and 0x13 with the melee weapon out change weapons first.
        if ((u->cfg.unit_type == 0x04 || u->cfg.unit_type == 0x13) && u->weapon_in_hand == 0) return;
        stance_turn_setup(u);
        return;
    case 3:
        // Called again every frame until it returns non-zero; the turn can't start before that.
        if (u->cfg.unit_type == 0x04 && !Pl04_NicelyExchage(u)) return;
        if (u->cfg.unit_type == 0x13 && !Pl13_NicelyExchage(u)) return;
        stance_turn_setup(u);
        return;
    case 4: {   // the turn to the target
        const s32 end = PlMotMoveAll(u);
        DirAddMove(u);
        // Four things must hold before the stance is handed over: the motion call reports an end,
        // the lower motion's status is set, the turn has stopped, and the camera has left mode 5.
        // While one of them is missing, this stage repeats.
        if (!(end != 0 && u->mot_l.status != 0) || u->obj.turn[1] != 0 || u->cam_mode == 5) return;
        u->act_l.action = 5;
        u->target_octant = u->target_dir = 0;
        // Stays set through the stance; plnmL_sht_g_end clears it.
        u->act_flags |= 0x020;
        PlActSetL(u, 11);
        CamModeSet(u, 8);
        // Clears the stance's lever values, so none left from before carries into it.
        u->shoot_lever[0] = u->shoot_lever[1] = 0.0f;
        return;
    }
    default: return;
    }
}

void plnmL_sht_g(PlWork* u) {
    PlMotMoveAll(u);
    if (u->target_dir != 0) {
        // Applies the whole requested turn in one frame, then zeroes the request so it isn't added
        // again on the next.
        u->obj.ang[1] = (u->obj.ang[1] + u->target_dir) & 0xffff;
        u->target_dir = 0;
    }
}

void plnmL_sht_g_end(PlWork* u) {
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        PlMotSetAll(u, MOT_COMMON, 0, plnm_sht_g_end_hokan[type_of(u)], 0.0f);
        return;
    }
    PlMotMoveAll(u);
    // The stance flag and lock state are held until the blend to standing has run out, so the unit
    // still counts as in the stance while it rises.
    if (u->mot_l.blend != 0) return;
    u->move_kind = 0;
    u->act_flags &= ~0x020;
    u->lock_state = 0;
    PlSetFWorkL(u, 0);
}

// ---- swimming ---------------------------------------------------------------------------

void plnmU_aqua_bgn(PlWork* u) {
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        // Same row and frame count as the lower half, so both blends finish together.
        PlMotSetUpper(u, MOT_COMMON, 24, aqua_bgn_parm_tbl[type_of(u)][pl_lever_octant(u)][1], 0.0f);
        return;
    }
    plnm_move_upper(u);
}

void plnmL_aqua_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    // Renewed on every swimming call, which keeps the block alive until plnmL_aqua_end replaces it
    // with the longer one.
    u->boost_recover_block = 2;
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        u->air_state = 3;
        u->move_kind = 13;
        u->act_flags |= 0x008;
        o.accel = 0.0f;
        u->air_dash = 0;
        // The lever has to be read before the octant, which picks the start speed, the delay and
        // the turn time below.
        PlCalcLeverDir(u, u->pad.held);
        const s32 oct = pl_lever_octant(u);
        // Never slower than the octant's least start speed.
        if (o.speed < u->start_aqua_speed[oct]) o.speed = u->start_aqua_speed[oct];
        const s8* row = aqua_bgn_parm_tbl[type_of(u)][oct];
        u->act_timer = f32(row[0]);
        u->move_dir = (o.ang[1] + u->target_dir) & 0xffff;
        DirAddInit(u, row[1]);
        PlMotSetLower(u, MOT_COMMON, 24, row[1], 0.0f);
        return;
    }
    DirAddMove(u);
    const s32 end = plnm_move_lower(u);
    // Until the delay has passed, the body only turns and plays its motion, without floating or
    // travelling. An end reported in that time is dropped, so the swim can't start before the
    // travel does.
    if (u->mot_l.elapsed < u->act_timer) return;
    PlAquaFloat(u);
    Pl_mvRateXZ3(u, u->move_dir, 0.25f);
    // The clamp comes after the float and the move, which may have changed the height, and before
    // the ground check, which then sees the final position.
    keep_under(u);
    Ckpl_TouchDown2(u);
    if (end) PlActSetL(u, 27);
}

void plnmU_aqua_run(PlWork* u) { plnm_move_upper(u); }

void plnmL_aqua_run(PlWork* u) {
    ObjWork& o = u->obj;
    u->boost_recover_block = 2;
    // Swimming costs boost on every call, the first included; the sinking in plnmL_aqua_end goes
    // on paying it.
    Pl_BoostUse(u, 4);
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        u->move_kind = 14;
        o.speed = u->aqua_move_speed;
    }
    PlCalcLeverDir(u, u->pad.held);
    Roll_y_dist(u, 2);
    u->move_dir = o.ang[1];
    PlAquaFloat(u);
    // Twice the factor used while the swim begins.
    Pl_mvRateXZ3(u, u->move_dir, 0.5f);
    keep_under(u);
    Ckpl_TouchDown2(u);
    plnm_move_lower(u);
}

void plnmU_aqua_end(PlWork* u) {
    const s32 t = type_of(u);
    switch (u->act_u.action) {
    case 0:
        u->act_u.action = 1;
        PlMotSetUpper(u, MOT_COMMON, 23, plnm_aqua_end_hokan[t], 0.0f);
        return;
    case 1:
        plnm_move_upper(u);
        // Motion 25 on the lower half is the sign that it touched down early; the upper half then
        // joins the landing with the same blend.
        if (u->mot_l.motion == 25) {
            PlMotSetUpper(u, MOT_COMMON, 25, plnm_aqua_end_hokan2[t], 0.0f);
            u->act_u.action = 2;
        }
        return;
    default: plnm_move_upper(u); return;
    }
}

void plnmL_aqua_end(PlWork* u) {
    ObjWork& o = u->obj;
    const s32 t = type_of(u);
    Pl_BoostUse(u, 4);
    switch (u->act_l.action) {
    case 0:
        u->act_l.action = 1;
        o.turn[1] = 0;
        u->target_octant = u->target_dir = 0;
        o.accel = 0.0f;
        u->boost_recover_block = 60;   // no refill for a while after swimming
        u->move_kind = 7;
        PlMotSetLower(u, MOT_COMMON, 23, plnm_aqua_end_hokan[t], 0.0f);
        // Falls through so that the sinking and the ground check start in the setup frame.
        [[fallthrough]];
    case 1:
        plnm_move_lower(u);
        pl_air_control(u);
        Pl_mvRateXZ3(u, u->move_dir, 0.5f);
        // Until the ground is reached the unit keeps drifting along its last swimming direction,
        // with air control.
        if (!Ckpl_TouchDown2(u)) return;
        u->act_flags &= ~0x008;
        u->air_state = 0;
        // The blend into the sinking motion is 24 frames, so a touchdown after 10, say, takes the
        // landing motion here. A longer fall has finished the blend and goes to action 8 with
        // smoke and, except for type 0x12, a sound.
        if (u->mot_l.blend != 0) {   // touched down while still sinking into the motion
            u->act_l.action = 2;
            PlMotSetLower(u, MOT_COMMON, 25, plnm_aqua_end_hokan2[t], 0.0f);
            return;
        }
        PlSmokeSet(u, o.pos);
        if (u->cfg.unit_type != 0x12) CpSnd_pl_vo(&o, 11);
        PlActSetL(u, 8);
        return;
    default:
        // Waits for the landing motion to end before footwork takes over.
        if (plnm_move_lower(u)) PlSetFWorkL(u, plnm_aqua_land_hokan[t]);
        return;
    }
}

// ---- damage and death entries -----------------------------------------------------------
// The type's damage-init hook once per entry, then the reaction or the
// destruction sequence every frame.

void pldmg_damage(PlWork* u) {
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        // Keeps the foot sound of plnmL_footwork from playing until something arms it again.
        u->foot_se_ok = 0;
        PlDamageInit_jmp[type_of(u)](u);
    }
    PlDamageL(u);
}

void pldie_die(PlWork* u) {
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        u->foot_se_ok = 0;
        // Death uses the same per-type hook as damage; the two entries differ only in the call
        // that follows.
        PlDamageInit_jmp[type_of(u)](u);
    }
    PlDieMov(u);
}
