// Footwork and the run: standing, run begin, run and run end.
#include "engine/system_work.h"
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_turn.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/pl_work.h"
#include "world/camera.h"

namespace {

// Frames for lever octant o, 0 being straight ahead. The default and type 0x10 rows rise to a peak
// at octant 4, directly behind, so a bigger turn gets more time: 19 and 37 frames there against 11
// and 21 ahead. Type 0x11 peaks at the sides, octants 2 and 6.
constexpr s8 run_frames(int t, int o) {
    constexpr s8 normal[8] = {11, 13, 15, 17, 19, 17, 15, 13};
    constexpr s8 t10[8] = {21, 25, 29, 33, 37, 33, 29, 25};
    constexpr s8 t11[8] = {21, 23, 25, 23, 21, 23, 25, 23};
    return t == 0x10 ? t10[o] : t == 0x11 ? t11[o] : normal[o];
}
struct RunParm {
    s8 v[kMechTypes][8][2];
};
constexpr RunParm make_run_parm() {
    RunParm r{};
    for (int t = 0; t < kMechTypes; t++)
        for (int o = 0; o < 8; o++) {
            // Frames of motion that must pass before the body starts to travel; the second value
            // is the length of the blend and the turn.
            r.v[t][o][0] = 2;
            r.v[t][o][1] = run_frames(t, o);
        }
    return r;
}
constexpr RunParm kRunParm = make_run_parm();

s32 type_of(const PlWork* u) { return u->cfg.unit_type % kMechTypes; }

void move_upper(PlWork* u) { plnm_move_upper(u); }
s32 move_lower(PlWork* u) { return plnm_move_lower(u); }

}  // namespace

void plnm_move_upper(PlWork* u) {
    if (u->mot_u.record) PlMotMoveUpper(u);
}
// With no lower motion bound the result is 2. Callers that wait for a non-zero result therefore
// move on instead of waiting for an end that can't come.
s32 plnm_move_lower(PlWork* u) { return u->mot_l.record ? PlMotMoveLower(u) : 2; }

#define ROW(t) {{kRunParm.v[t][0][0], kRunParm.v[t][0][1]}, {kRunParm.v[t][1][0], kRunParm.v[t][1][1]}, \
                {kRunParm.v[t][2][0], kRunParm.v[t][2][1]}, {kRunParm.v[t][3][0], kRunParm.v[t][3][1]}, \
                {kRunParm.v[t][4][0], kRunParm.v[t][4][1]}, {kRunParm.v[t][5][0], kRunParm.v[t][5][1]}, \
                {kRunParm.v[t][6][0], kRunParm.v[t][6][1]}, {kRunParm.v[t][7][0], kRunParm.v[t][7][1]}}
const s8 run_parm_tbl[kMechTypes][8][2] = {
    ROW(0),  ROW(1),  ROW(2),  ROW(3),  ROW(4),  ROW(5),  ROW(6),  ROW(7),  ROW(8),  ROW(9),  ROW(10),
    ROW(11), ROW(12), ROW(13), ROW(14), ROW(15), ROW(16), ROW(17), ROW(18), ROW(19), ROW(20),
};
#undef ROW
// Indexed by lever octant: a run begun straight ahead keeps full rate, one begun straight back
// drops to 0.2.
const f32 atck_turn_rate[8] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.4f, 0.6f, 0.8f};
const s8 plnm_run_end_hokan[kMechTypes] = {7, 7, 7, 7, 7, 7, 7, 21, 21, 7, 7, 7, 7, 11, 7, 7, 21, 7, 7, 7, 7};
// -1 means the type has no foot sound.
const s8 plnm_foot_se_tbl[kMechTypes] = {10, 10, 10, 10, 10, 10, 10, -1, -1, 10, 10,
                                         10, 10, 10, 10, 10, -1, -1, -1, 10, 10};

// The mask brings a negative angle into 0..0xffff first, so the result stays in 0..7 and is safe
// as a table index: -0x2000 becomes 0xe000 and gives 7. The division truncates, so 0x3fff still
// counts as 1.
s32 pl_lever_octant(const PlWork* u) { return (u32(u->target_octant) & 0xffff) / 0x2000; }

// ---- footwork ---------------------------------------------------------------------------

void plnmU_footwork(PlWork* u) {
    move_upper(u);
    if (u->mot_u.blend == 0) SetLockOnTarget(u);
}

void plnmL_footwork(PlWork* u) {
    ObjWork& o = u->obj;
    // Waits for the blend into the stance to finish, then runs once per entry.
    if (u->act_l.action == 0 && u->mot_l.blend == 0) {
        u->act_l.action = 1;
        o.boost_mask = 4;
        o.boost_dir = o.boost_big = 0;
        if (u->foot_se_ok) {
            u->foot_se_ok = 0;
            const s8 se = plnm_foot_se_tbl[type_of(u)];
            if (se != -1) CpSnd_pl_vo(&o, se);
        }
    }
    move_lower(u);
    if (u->mot_l.blend == 0) u->air_state = 0;
    if (u->cfg.unit_type == 0x12 && Sys->clear_step < 6) PlSetFootSmoke(u);
}

// ---- run --------------------------------------------------------------------------------

void plnmU_run_bgn(PlWork* u) {
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        // With upper_sync set, the motion already on the upper half stays and is just advanced by
        // later calls. Otherwise it takes the mirror side and the blend length of the legs so that
        // both halves stride together.
        if (!u->upper_sync) {
            u->mot_u.mirror = u->mot_l.mirror;
            PlMotSetUpper(u, MOT_COMMON, 1, run_parm_tbl[type_of(u)][pl_lever_octant(u)][1], 0.0f);
        }
        return;
    }
    move_upper(u);
}

void plnmL_run_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    if (u->act_l.action == 0) {
        const s32 oct = pl_lever_octant(u);
        const s8* row = run_parm_tbl[type_of(u)][oct];
        u->act_l.action = 1;
        u->move_kind = 1;
        u->act_flags |= 0x4;
        o.speed = u->start_run_speed[oct];
        o.accel = 0.0f;
        // A threshold for mot_l.elapsed, not a countdown.
        u->act_timer = f32(row[0]);
        u->act_work3 = atck_turn_rate[oct];
        // The heading is fixed here for the whole begin: facing 0xf000 with the lever 0x2000 off
        // gives 0x1000 after the wrap.
        u->move_dir = (o.ang[1] + u->target_dir) & 0xffff;
        DirAddInit(u, row[1]);
        PlMotSetLower(u, MOT_COMMON, 1, row[1], 0.0f);
        return;
    }
    plnm_run_bgn_move(u);
}

void plnm_run_bgn_move(PlWork* u) {
    const f32 rate = u->time_rate;
    // The slower rate must cover the turn, the motion and the travel alike, so it is put on
    // time_rate itself. It is restored on the way out, or the factor would compound from frame to
    // frame: 0.2, then 0.04.
    if (u->act_flags & 0x1) u->time_rate *= u->act_work3;
    DirAddMove(u);
    move_lower(u);
    if (u->mot_l.elapsed >= u->act_timer) {
        Pl_mvRateXZ(u, u->move_dir);
        if (u->mot_l.blend == 0) PlActSetL(u, 2);
    }
    u->time_rate = rate;
}

void plnmU_run(PlWork* u) { move_upper(u); }

void plnmL_run(PlWork* u) {
    ObjWork& o = u->obj;
    if (u->act_l.action == 0) {
        u->act_l.action = 1;
        u->move_kind = 2;
        o.speed = u->run_speed;
        o.accel = 0.0f;
        CamModeSet(u, 1);
    }
    PlCalcLeverDir(u, u->pad.held);
    Roll_y_dist(u, 0);
    // Taken after the roll, so the unit travels along its new facing and the path curves with the
    // body.
    u->move_dir = o.ang[1];
    Pl_mvRateXZ(u, u->move_dir);
    move_lower(u);
}

void plnmU_run_end(PlWork* u) {
    if (u->act_u.action == 0) {
        u->act_u.action = 1;
        PlMotSetUpper(u, MOT_COMMON, 0, plnm_run_end_hokan[type_of(u)], 0.0f);
        return;
    }
    move_upper(u);
}

void plnmL_run_end(PlWork* u) {
    u->obj.turn[1] = 0;
    u->target_octant = u->target_dir = 0;
    // Tests move_kind before it is overwritten below: 1 means the run stopped while still in its
    // begin, which flips the mirror side whatever the key time.
    if (u->mot_l.key_time > 24.0f || u->move_kind == 1) u->mot_l.mirror = s8(!u->mot_l.mirror);
    u->move_kind = 3;
    PlSetFWorkL(u, plnm_run_end_hokan[type_of(u)]);
}
