#include "engine/pending_battle.h"

#include <cmath>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/model_env.h"
#include "engine/ordering_table.h"
#include "battle/nando.h"
#include "battle/stage_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "frontend/select_work.h"
#include "platform/vu0.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "services/unit_model.h"
#include "services/battle_loaders.h"
#include "unit/pl_act.h"
#include "unit/pl_appear.h"
#include "unit/pl_motion.h"
#include "unit/pl_move.h"
#include "world/floor.h"
#include "unit/pl_ik.h"
#include "unit/pl_motion.h"
#include "unit/pl_damage.h"
#include "unit/pl_die.h"
#include "world/floor.h"
#include "world/pose.h"
#include "unit/pl_trans.h"
#include "unit/pl_work.h"
#include "unit/unit_model_tbl.h"
#include "world/camera_work.h"
#include "world/view.h"
#include "weapons/screen/sbuff.h"

#define KX_PENDING __attribute__((weak))

// ---- battle update ---------------------------------------------------------------------
KX_PENDING void Stage_move() { KX_TRACE_CALL("Stage_move"); }
KX_PENDING void TutoCtrlWrap() { KX_TRACE_CALL("TutoCtrlWrap"); }
KX_PENDING s32 TutoGameFlagCheck(s32) { return 0; }
KX_PENDING void Backboard_trans() {}
KX_PENDING void StageTransSet() {}

// ---- battle set-up -----------------------------------------------------------------------
// The pause's key configuration and win-condition display: they close at
// once, leaving the menu to fade in again.
KX_PENDING void CS_GmkeyInit() { KX_TRACE_CALL("CS_GmkeyInit"); }
KX_PENDING void CS_KeyConf_Move() {
    KX_TRACE_CALL("CS_KeyConf_Move");
    CS_Pause_Work.keyconf_open = 0;
    CS_Pause_Work.keyconf_phase = 0;
    CS_Pause_Work.phase = 0;
    CS_Pause_Work.fade = CS_Pause_Work.dialog = 10;
}
KX_PENDING void win_condition() {
    KX_TRACE_CALL("win_condition");
    CS_Pause_Work.wincond_open = 0;
    CS_Pause_Work.phase = 0;
    CS_Pause_Work.fade = CS_Pause_Work.dialog = 10;
}
// The stage set-up: the stage's light sets, no fog, a grey-blue sky, and
// normal play's look of the full-screen copy.
KX_PENDING void Stage_init() {
    KX_TRACE_CALL("Stage_init");
    sbuff_request(1);
    ViewLightInit();
    for (FogSet& f : Fog_ctrl) {
        f.fog_far_value = f.fog_near_value = 255.0f;
        f.fog_a = 255.0f;
        f.fog_b = 0.0f;
        f.fogcol_ad[0] = 0x706050;
    }
    Set_back_color(0x50, 0x60, 0x70, 0x80);
    // Every ground stage centres on (968, 968).
    StageLightSet(Sys->stage_no);
    if (!Sys->space_stage) {
        StageWork.stage_centre[0] = StageWork.stage_centre[2] = 968.0f;
        StageWork.stage_centre[3] = 1.0f;
    }
}
KX_PENDING void StageSet() { KX_TRACE_CALL("StageSet"); }
// No campaign records yet: a three-minute mission with gauges of 600.
KX_PENDING s16 campaign_time_limit() { return 180; }
KX_PENDING s16 campaign_gauge(s32) { return 600; }
KX_PENDING void campaign_win_condition_load() {}

// ---- battle end: overlays and cues only report their calls ----------------------
KX_PENDING void Cock07_Set(s32 kind) { KX_TRACE("Cock07_Set %d", kind); }
KX_PENDING ObjWork* Set0aSet(ObjWork* record, s32 kind) {
    KX_TRACE("Set0aSet slot %d kind %d", record ? record->root_slot : -1, kind);
    return nullptr;
}

KX_PENDING void SpDamageSet(PlWork* unit, ObjWork*) { KX_TRACE("SpDamageSet slot %d", unit->cfg.slot); }
KX_PENDING void MaDamageSet(PlWork* unit, ObjWork*) { KX_TRACE("MaDamageSet slot %d", unit->cfg.slot); }
KX_PENDING void SpMaDamageSet(PlWork* unit, ObjWork*) { KX_TRACE("SpMaDamageSet slot %d", unit->cfg.slot); }
KX_PENDING void BsDamageSet(PlWork* unit) { KX_TRACE("BsDamageSet slot %d", unit->cfg.slot); }

KX_PENDING void PlSetFallL2(PlWork* unit, s32) { PlActSetL(unit, 23); }
KX_PENDING void PlSetFallU2(PlWork* unit, s32) { PlActSetU(unit, 23); }
KX_PENDING void PlSetStNormal(PlWork* unit) {
    PlActSetL(unit, 0);
    unit->act_flags &= u16(~(0x1000 | 0x2000 | 0x3));
}
KX_PENDING void Pl_RateXZ(PlWork* unit, s32 dir) {
    ObjWork& o = unit->obj;
    o.pos[0] += o.speed * gSin(dir) * unit->time_rate;
    o.pos[2] += o.speed * gCos(dir) * unit->time_rate;
    o.pos[1] = PlGetFloorHit(&o, o.pos);
}


// ---- the arcade game's screens ---------------------------------------------------------------
PendingFlowChoices pending_flow;

namespace {
const char* screen_running = nullptr;
s32 screen_frames = 0;

// True on the first frame of a screen.
bool screen_begins(const char* name) {
    if (screen_running == name) return false;
    screen_running = name;
    screen_frames = 0;
    KX_TRACE("%s begins", name);
    return true;
}
// True on the frame the screen finishes.
bool screen_ends() {
    if (++screen_frames < (pending_flow.frames > 0 ? pending_flow.frames : 1)) return false;
    screen_running = nullptr;
    return true;
}
}  // namespace

void pending_flow_defaults() {
    pending_flow = PendingFlowChoices{};
    pending_flow.frames = 4;
    screen_running = nullptr;
}
namespace {
const bool pending_flow_ready = (pending_flow_defaults(), true);
}

// The briefing opens the challengers' gate while it shows and queues the
// battle's loads when it ends.
KX_PENDING s32 BriefingDemo() {
    if (screen_begins("BriefingDemo")) Sys2->entry_block = 0;
    if (!screen_ends()) return 0;
    Sys2->entry_block = 1;
    Game_Player_load();
    Game_EmModel_load();
    Game_WpnIcon_load();
    Game_Player_Motion_load();
    Game_Stage_load();
    Game_Face_load();
    Game_Cockpit_load();
    KX_TRACE("BriefingDemo done stage %d", Sys->stage_no);
    return 1;
}

// The stand-by scene: cinema bars, the gate open while it runs.
KX_PENDING s32 Standby() {
    if (screen_begins("Standby")) {
        Sys->standby = 1;
        Sys2->entry_block = 0;
    }
    if (!screen_ends()) return 0;
    Sys->standby = 0;
    Sys2->entry_block = 1;
    KX_TRACE("Standby done");
    return 1;
}
KX_PENDING void DemoCinescoTrans() {}



// ---- unit set-up, motion and pose -------------------------------------------------------------
#define KX_SETUP_HOOK(name) \
    KX_PENDING void name(PlWork* unit) { KX_TRACE(#name " slot %d", unit->cfg.slot); }
KX_SETUP_HOOK(Pl00_SetUp)
KX_SETUP_HOOK(Pl01_SetUp)
KX_SETUP_HOOK(Pl02_SetUp)
KX_SETUP_HOOK(Pl03_SetUp)
KX_SETUP_HOOK(Pl04_SetUp)
KX_SETUP_HOOK(Pl05_SetUp)
KX_SETUP_HOOK(Pl06_SetUp)
KX_SETUP_HOOK(Pl07_SetUp)
KX_SETUP_HOOK(Pl09_SetUp)
KX_SETUP_HOOK(Pl0a_SetUp)
KX_SETUP_HOOK(Pl0b_SetUp)
KX_SETUP_HOOK(Pl0c_SetUp)
KX_SETUP_HOOK(Pl0d_SetUp)
KX_SETUP_HOOK(Pl0e_SetUp)
KX_SETUP_HOOK(Pl0f_SetUp)
KX_SETUP_HOOK(Pl10_SetUp)
KX_SETUP_HOOK(Pl11_SetUp)
KX_SETUP_HOOK(Pl12_SetUp)
KX_SETUP_HOOK(Pl13_SetUp)
KX_SETUP_HOOK(Pl14_SetUp)
#undef KX_SETUP_HOOK
KX_PENDING void PlVitalSet1(PlWork* unit) { KX_TRACE("PlVitalSet1 slot %d", unit->cfg.slot); }
KX_PENDING s32 campaign_cpu_level() { return 0; }
KX_PENDING s8 net_reload_flag = 0;
// The floor at y 0 everywhere: a foot whose sole is within the floor-mode
// height of it stands.
KX_PENDING void PlFloorCheck(PlWork* unit) {
    KX_TRACE_CALL("PlFloorCheck");
    unit->foot_down[0] = unit->foot_down[1] = 0;
    if (unit->floor_mode == 0) return;
    for (s32 k = 0; k < 2; k++)
        if (pl_limb_target(unit, k)[1] - unit->sole_height <= unit->foot_reach) unit->foot_down[k] = 1;
    if (unit->floor_mode & 0x20) unit->foot_down[0] = 0;
    if (unit->floor_mode & 0x10) unit->foot_down[1] = 0;
}

// ---- stage queries and unit core helpers ---------------------------------------------------
KX_PENDING f32 CalcDistanceXZ(const ObjWork* record, const f32* point) {
    const f32 dx = record->pos[0] - point[0], dz = record->pos[2] - point[2];
    return std::sqrt(std::fabs(dx * dx + dz * dz));
}
KX_PENDING void SpMakePlBaseMat(PlWork* unit) {
    for (int i = 0; i < 3; i++) unit->base_mat[3][i] = unit->obj.pos[i];
    unit->base_mat[3][3] = 1.0f;
}
// The vector and the goal in the camera's frame, turned about its Y axis.
KX_PENDING void SpPlVectorTurnToVectorCamXZRate(PlWork* unit, f32* v, const f32* goal, f32 rate) {
    const f32(*m)[4] = CameraWork[unit->cfg.slot % 5].mtx;
    f32 a[3], b[3];
    for (int i = 0; i < 3; i++) {
        a[i] = v[0] * m[i][0] + v[1] * m[i][1] + v[2] * m[i][2];
        b[i] = goal[0] * m[i][0] + goal[1] * m[i][1] + goal[2] * m[i][2];
    }
    const s32 from = gArcTan2(a[0], a[2]), to = gArcTan2(b[0], b[2]);
    const s32 turn = s32(f32(s16(to - from)) * rate);
    const f32 s = gSin(turn), c = gCos(turn);
    const f32 x = a[0] * c + a[2] * s, z = -a[0] * s + a[2] * c;
    a[0] = x;
    a[2] = z;
    for (int i = 0; i < 3; i++) v[i] = a[0] * m[0][i] + a[1] * m[1][i] + a[2] * m[2][i];
}
// ---- what the unit driver calls until its neighbours land ------------------------------------
namespace {

constexpr u16 kPadJump = 0x80, kPadShot = 0x200, kPadMelee = 0x100, kPadStance = 0x40, kPadDisp = 0x20;
constexpr u16 kPadLever = 0x3c00;
// The lever's direction 1 to 8 (counter-clockwise from up), 0 neutral, -1 contradictory,
// by the lever bits right, left, down, up as a number.
constexpr s8 kLeverDir[16] = {0, 7, 3, -1, 5, 6, 4, -1, 1, 8, 2, -1, -1, -1, -1, -1};
s32 lever_of(u16 held) { return kLeverDir[(held >> 10) & 15]; }
// The stand-in strides: ground and air speed factors of the least movement.
constexpr f32 kRunStride = 2.5f, kSwimStride = 0.5f;
constexpr s32 kTypeActionFrames = 20;

f32 yaw_rad(s32 a) { return f32(a & 0xffff) * (6.2831853f / 65536.0f); }
s32 yaw_toward(const f32* from, const f32* to) {
    return s32(std::atan2(to[0] - from[0], to[2] - from[2]) * (65536.0f / 6.2831853f)) & 0xffff;
}
bool first_frame(PlActWord& w) {
    if (w.phase) return false;
    w.phase = 1;
    w.sub = 0;
    return true;
}
// Frames the action has run (counts to 255).
s32 frames(PlActWord& w) {
    if (w.sub < 255) w.sub++;
    return w.sub;
}
// Turns the unit to the lever and gives it the speed; without a lever it slows.
void steer(PlWork* u, f32 speed) {
    const s32 n = lever_of(u->pad.held);
    if (n > 0) {
        u->obj.ang[1] = (u->cam_yaw + (n - 1) * 0x2000) & 0xffff;
        u->obj.speed = speed;
    } else {
        u->obj.speed *= 0.8f;
    }
}
void move(PlWork* u) {
    ObjWork& o = u->obj;
    const f32 a = yaw_rad(o.ang[1]), t = u->time_rate;
    o.pos[0] += std::sin(a) * o.speed * t;
    o.pos[2] += std::cos(a) * o.speed * t;
    o.pos[1] += o.vec[1] * t;
}
// Falling onto the floor: on the ground (the landing act unless an attack runs).
bool land(PlWork* u, bool landing_act = true) {
    ObjWork& o = u->obj;
    const f32 fl = PlGetFloorHit(&o, o.pos);
    if (o.vec[1] > 0.0f || o.pos[1] > fl) return false;
    o.pos[1] = fl;
    o.vec[1] = 0.0f;
    u->air_state = 0;
    if (landing_act) PlActSetL(u, 8);
    return true;
}
void gravity(PlWork* u) {
    ObjWork& o = u->obj;
    o.vec[1] += u->gravity * u->time_rate;
    if (o.vec[1] < -4.0f) o.vec[1] = -4.0f;
}
void motion_l(PlWork* u, s32 motion) { PlMotSetLower(u, MOT_COMMON, motion, 6, 0.0f); }

void act_footwork(PlWork* u) {
    if (first_frame(u->act_l)) motion_l(u, 0);
    u->move_kind = 0;
    if (u->air_state != 3) u->air_state = 0;
    u->obj.speed *= 0.5f;
    move(u);
}
void act_run(PlWork* u, bool begin) {
    if (first_frame(u->act_l)) motion_l(u, 1);
    u->act_flags |= 0x4;
    u->move_kind = begin ? 1 : 2;
    steer(u, u->run_speed * kRunStride);
    move(u);
    if (begin && frames(u->act_l) >= 4) PlActSetL(u, 2);
}
void act_run_end(PlWork* u) {
    first_frame(u->act_l);
    u->act_flags &= ~0x4;
    u->move_kind = 3;
    u->obj.speed *= 0.5f;
    move(u);
    if (frames(u->act_l) >= 4) PlSetFWorkL(u, 6);
}
void act_jump_bgn(PlWork* u) {
    first_frame(u->act_l);
    u->move_kind = 6;
    if (frames(u->act_l) < 2) return;
    u->obj.vec[1] = u->jump_power;
    u->air_state = 1;
    PlActSetL(u, 6);
}
void act_boost(PlWork* u) {
    ObjWork& o = u->obj;
    if (first_frame(u->act_l)) motion_l(u, 0);
    u->move_kind = 7;
    u->air_state = 1;
    u->act_flags |= 0x8;
    pl_head(u)->loop_se_count = 2;
    if ((u->pad.held & kPadJump) && u->boost > 0) {
        o.vec[1] += u->jump_thrust * u->time_rate;
        const s32 b = u->boost - u->boost_cost[0] / 4;
        u->boost = s16(b > 0 ? b : 0);
        u->boost_wait = u->boost_delay;
    }
    gravity(u);
    if (o.vec[1] > u->max_rise_speed) o.vec[1] = u->max_rise_speed;
    steer(u, u->max_air_speed * kRunStride);
    move(u);
    land(u);
}
void act_fall(PlWork* u) {
    if (first_frame(u->act_l)) motion_l(u, 0);
    u->move_kind = 7;
    u->air_state = 2;
    u->act_flags &= ~0x8;
    gravity(u);
    steer(u, u->air_slide * kRunStride);
    move(u);
    land(u);
}
void act_jump_end(PlWork* u) {
    first_frame(u->act_l);
    u->move_kind = 8;
    u->air_state = 0;
    u->obj.speed *= 0.5f;
    if (frames(u->act_l) >= 6) PlSetFWorkL(u, 6);
}
void act_step(PlWork* u, s32 part) {
    if (first_frame(u->act_l)) {
        u->act_flags |= 0x80;
        if (part == 0) {
            u->step_guard = 1;
            u->obj.speed = 3.0f;
        }
    }
    u->move_kind = 9;
    move(u);
    const s32 f = frames(u->act_l);
    if (part == 0 && f >= 2) PlActSetL(u, 17);
    if (part == 1 && f >= 10) PlActSetL(u, 18);
    if (part == 2) {
        u->obj.speed *= 0.6f;
        u->step_guard = 0;
        if (f >= 4) {
            u->act_flags &= ~0x80;
            PlSetFWorkL(u, 6);
        }
    }
}
void act_air_dash(PlWork* u, s32 part) {
    ObjWork& o = u->obj;
    if (first_frame(u->act_l) && part == 0) {
        motion_l(u, 1);
        const s32 b = u->boost - u->boost_cost[1] * 5;
        u->boost = s16(b > 0 ? b : 0);
        const s32 n = lever_of(u->pad.held);
        if (n > 0) o.ang[1] = (u->cam_yaw + (n - 1) * 0x2000) & 0xffff;
        o.speed = u->air_dash_speed;
        u->act_timer = 0.0f;
        u->air_state = 1;
    }
    if (part < 2) {
        u->move_kind = u8(10 + part);
        u->act_flags |= 0x40;
        u->air_dash = 10;
        pl_head(u)->loop_se_count = 2;
        o.vec[1] = 0.0f;
        o.speed += u->air_dash_accel * u->time_rate;
        u->act_timer += u->time_rate;
        move(u);
        const s32 f = frames(u->act_l);
        if (part == 0 && f >= 2) PlActSetL(u, 20);
        if (part == 1 && f >= 6) pl_head(u)->reboost_ok = 1;
        return;
    }
    u->move_kind = 12;
    u->act_flags &= ~0x40;
    o.speed *= 0.9f;
    gravity(u);
    move(u);
    if (land(u)) return;
    if (frames(u->act_l) >= 6) PlSetFallL(u);
}
void act_aqua(PlWork* u, s32 part) {
    ObjWork& o = u->obj;
    if (first_frame(u->act_l)) motion_l(u, part == 1 ? 1 : 0);
    u->air_state = 3;
    u->move_kind = part == 1 ? 14 : 13;
    if (part == 1) {
        steer(u, u->aqua_move_speed * kSwimStride);
        o.vec[1] = (u->pad.held & kPadJump) ? 0.5f : -0.2f;
    } else {
        o.speed *= 0.8f;
        o.vec[1] = 0.0f;
    }
    move(u);
    const f32 fl = PlGetFloorHit(&o, o.pos);
    if (o.pos[1] < fl) o.pos[1] = fl;
    const s32 f = frames(u->act_l);
    if (!(u->act_flags & 0x200)) PlSetFallL(u);
    else if (part == 0 && f >= 4) PlActSetL(u, 27);
    else if (part == 2 && f >= 4) PlSetFallL(u);
}
void act_stance(PlWork* u, s32 part) {
    first_frame(u->act_l);
    u->obj.speed = 0.0f;
    const s32 f = frames(u->act_l);
    if (part == 0) {
        u->act_flags |= 0x20;
        if (f >= 4) PlActSetL(u, 11);
    } else if (f >= 4) {
        u->act_flags &= ~0x20;
        PlSetFWorkL(u, 6);
    }
}
// The motions step on while a motion is set.
void step_lower(PlWork* u) {
    if (u->mot_l.record) PlMotMoveLower(u);
}
void step_upper(PlWork* u) {
    if (u->mot_u.record) PlMotMoveUpper(u);
}
// The upper half of every common action: the stand or the run motion.
void upper_common(PlWork* u, s32 motion) {
    if (first_frame(u->act_u)) PlMotSetUpper(u, MOT_COMMON, motion, 6, 0.0f);
    step_upper(u);
}

// A unit type's own mode: the attack runs its frames and ends.
void type_lower(PlWork* u) {
    if (first_frame(u->act_l)) {
        KX_TRACE("type action slot %d lower mode %d action %d", u->cfg.slot, u->mode_l, u->act_l.action);
        PlMotSetLower(u, MOT_GUN, 0, 4, 0.0f);
    }
    step_lower(u);
    ObjWork& o = u->obj;
    o.speed *= 0.8f;
    if (u->air_state) gravity(u);
    move(u);
    if (u->air_state) land(u, false);
    if (frames(u->act_l) < kTypeActionFrames) return;
    u->act_flags &= ~0x3;
    if (u->air_state) {
        PlSetFallL(u);
    } else {
        PlSetFWorkL(u, 6);
        PlSetFWorkU(u);
    }
}
void type_upper(PlWork* u) {
    if (first_frame(u->act_u)) {
        KX_TRACE("type action slot %d upper mode %d action %d", u->cfg.slot, u->mode_u, u->act_u.action);
        PlMotSetUpper(u, MOT_GUN, 0, 4, 0.0f);
    }
    step_upper(u);
    if (frames(u->act_u) < kTypeActionFrames || (u->act_flags & 0x2)) return;
    u->act_flags &= ~0x1;
    PlSetFWorkU(u);
}

PlWork* nearest_enemy(PlWork* u, f32 range) {
    PlWork* best = nullptr;
    f32 best_d = range * range;
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        PlWork* w = pl_work(i);
        if (w == u || w->obj.alive != 1 || w->cfg.team == u->cfg.team || w->obj.phase != PHASE_MAIN) continue;
        const f32 dx = w->obj.pos[0] - u->obj.pos[0], dz = w->obj.pos[2] - u->obj.pos[2];
        if (dx * dx + dz * dz < best_d) {
            best_d = dx * dx + dz * dz;
            best = w;
        }
    }
    return best;
}

}  // namespace

#define KX_COMMON_STANDIN(a, upper_motion, lower_body)                                \
    KX_PENDING void plnmU_##a(PlWork* u) { upper_common(u, upper_motion); }          \
    KX_PENDING void plnmL_##a(PlWork* u) {                                            \
        lower_body;                                                                   \
        step_lower(u);                                                                \
    }
KX_COMMON_STANDIN(footwork, 0, act_footwork(u))
KX_COMMON_STANDIN(run_bgn, 1, act_run(u, true))
KX_COMMON_STANDIN(run, 1, act_run(u, false))
KX_COMMON_STANDIN(run_end, 0, act_run_end(u))
KX_COMMON_STANDIN(hover_bgn, 1, act_run(u, true))
KX_COMMON_STANDIN(hover, 1, act_run(u, false))
KX_COMMON_STANDIN(hover_end, 0, act_run_end(u))
KX_COMMON_STANDIN(run2_bgn, 1, act_run(u, true))
KX_COMMON_STANDIN(run2, 1, act_run(u, false))
KX_COMMON_STANDIN(run2_end, 0, act_run_end(u))
KX_COMMON_STANDIN(jump_bgn, 0, act_jump_bgn(u))
KX_COMMON_STANDIN(jump_boost, 0, act_boost(u))
KX_COMMON_STANDIN(jump_reboost, 0, act_boost(u))
KX_COMMON_STANDIN(jump_fall, 0, act_fall(u))
KX_COMMON_STANDIN(fall, 0, act_fall(u))
KX_COMMON_STANDIN(jump_end, 0, act_jump_end(u))
KX_COMMON_STANDIN(step_bgn, 0, act_step(u, 0))
KX_COMMON_STANDIN(step, 0, act_step(u, 1))
KX_COMMON_STANDIN(step_end, 0, act_step(u, 2))
KX_COMMON_STANDIN(air_dash_bgn, 1, act_air_dash(u, 0))
KX_COMMON_STANDIN(air_dash, 1, act_air_dash(u, 1))
KX_COMMON_STANDIN(air_dash_end, 0, act_air_dash(u, 2))
KX_COMMON_STANDIN(aqua_bgn, 0, act_aqua(u, 0))
KX_COMMON_STANDIN(aqua_run, 1, act_aqua(u, 1))
KX_COMMON_STANDIN(aqua_end, 0, act_aqua(u, 2))
KX_COMMON_STANDIN(sht_g_bgn, 0, act_stance(u, 0))
KX_COMMON_STANDIN(sht_g, 0, act_stance(u, 1))
KX_COMMON_STANDIN(sht_g_end, 0, act_stance(u, 2))
#undef KX_COMMON_STANDIN
KX_PENDING void pldmg_damage(PlWork* u) {
    if (first_frame(u->act_l)) PlDamageInit_jmp[u->cfg.unit_type](u);
    PlDamageL(u);
}
KX_PENDING void pldie_die(PlWork* u) { PlDieMov(u); }

#define KX_TYPE_STANDIN(t)                                                                              \
    KX_PENDING void Pl##t##_Init(PlWork* u) { KX_TRACE("Pl" #t "_Init slot %d", u->cfg.slot); }         \
    KX_PENDING void Pl##t##_EffMoveBefore(PlWork*) {}                                                  \
    KX_PENDING void Pl##t##_EffMoveAfter(PlWork*) {}                                                   \
    KX_PENDING void Pl##t##_DamageInit(PlWork* u) { KX_TRACE("Pl" #t "_DamageInit slot %d", u->cfg.slot); } \
    KX_PENDING extern const PlActFn Pl##t##U_jmp_tbl[16] = {                                            \
        type_upper, type_upper, type_upper, type_upper, type_upper, type_upper, type_upper, type_upper, \
        type_upper, type_upper, type_upper, type_upper, type_upper, type_upper, type_upper, type_upper}; \
    KX_PENDING extern const PlActFn Pl##t##L_jmp_tbl[16] = {                                            \
        type_lower, type_lower, type_lower, type_lower, type_lower, type_lower, type_lower, type_lower, \
        type_lower, type_lower, type_lower, type_lower, type_lower, type_lower, type_lower, type_lower};
KX_UNIT_TYPES(KX_TYPE_STANDIN)
#undef KX_TYPE_STANDIN

KX_PENDING void PlayerMoveSpace() { KX_TRACE_CALL("PlayerMoveSpace"); }
KX_PENDING void BattleShipMain(PlWork* u) { KX_TRACE("BattleShipMain slot %d", u->cfg.slot); }

// The pad word of the frame.
KX_PENDING void PlSwSet(PlWork* u) {
    PadSwWork& p = u->pad;
    const u8 slot = u->cfg.slot;
    const u16 pad = slot < 2 ? sw_data_convert(slot, Tsw[slot].held) : 0;
    if (u->pad_off == 0) p.held = pad;
    else if (!Sys->opening && !u->cfg.cpu_pilot) p.held |= pad & kPadDisp;
    if (u->obj.phase == PHASE_DIE || u->obj.phase == PHASE_ERASE) p.held &= kPadDisp;
    u->pad_press_prev = p.press;
    p.press = p.held & ~p.prev;
    p.release = p.prev & ~p.held;
}

// The command word of the frame from the pad words.
KX_PENDING void PlCmdCheck(PlWork* u) {
    const u16 P = u->pad.press, Q = u->pad_press_prev, H = u->pad.held, T = P | Q;
    u32 c = u->cmd & ~0x3fu;
    if (P & kPadDisp) u->disp_button = 1;
    if (P & kPadJump) {
        u->jump_buf = 20;
        c |= 0x20;
    } else if (u->jump_buf) {
        u->jump_buf--;
    }
    if ((T & kPadShot) && (T & kPadMelee)) c |= 0x04;
    if ((T & kPadMelee) && (T & kPadJump)) c |= 0x09;
    if ((T & kPadShot) && (T & kPadJump)) c |= 0x12;
    if (Q & kPadMelee) c |= 0x01;
    if (Q & kPadShot) c |= 0x02;
    c &= ~0x3f00u;
    if (H & kPadMelee) c |= 0x100;
    if (H & kPadShot) c |= 0x200;
    if ((H & kPadShot) && (H & kPadMelee)) c |= 0x400;
    if ((H & kPadMelee) && (H & kPadJump)) c |= 0x800;
    if ((H & kPadShot) && (H & kPadJump)) c |= 0x1000;
    if (H & kPadJump) c |= 0x2000;
    const u32 pl = P & kPadLever;
    if ((pl << 6) & c & 0x000f0000u) {
        c = (c & ~0x00f00000u) | (pl << 10);
        u->dbl_tap_time = 20;
    }
    if (u->dbl_tap_time && --u->dbl_tap_time == 0) c &= ~0x00f00000u;
    c &= ~0xf0000000u;
    if ((pl << 14) & c & 0x0f000000u) c |= pl << 18;
    if (H & kPadLever) {
        if (u->lever_state != 1) {
            u->lever_state = 1;
            c = (c & ~0x000f0000u) | (u32(H & kPadLever) << 6);
            u->lever_press_time = 14;
        } else if (u->lever_press_time && --u->lever_press_time == 0) {
            c &= ~0x000f0000u;
        }
        if (u->lever_rel_time && --u->lever_rel_time == 0) c &= ~0x0f000000u;
    } else {
        if (u->lever_state != 2) {
            u->lever_state = 2;
            c = (c & ~0x0f000000u) | (u32(u->pad.release & kPadLever) << 14);
            u->lever_rel_time = 10;
        } else if (u->lever_rel_time && --u->lever_rel_time == 0) {
            u->lever_state = 0;
            c &= ~0x0f000000u;
        }
        if (u->lever_press_time && --u->lever_press_time == 0) c &= ~0x000f0000u;
    }
    u->cmd = c;
}

KX_PENDING s32 Ckpl_Ashimoto(PlWork* u) {
    ObjWork& o = u->obj;
    const f32 fl = PlGetFloorHit(&o, o.pos), prev = o.old_pos[1];
    if (fl < prev - u->step_height) {
        o.pos[1] = prev;
        u->edge_fall_timer = 30;
        PlSetFallL(u);
        return 1;
    }
    if (fl > prev + u->step_height) {
        if (o.pos[0] != o.old_pos[0] || o.pos[2] != o.old_pos[2]) {
            o.pos[0] = o.old_pos[0];
            o.pos[2] = o.old_pos[2];
        }
        return 0;
    }
    o.pos[1] = fl;
    return 0;
}
KX_PENDING s32 Ckpl_ToShoot(PlWork* u) {
    if (!u->cfg.can_stance || (u->act_flags & 1) || !(u->pad.held & kPadStance) || !(u->pad.prev & kPadStance)) return 0;
    return PlActSetL(u, 10);
}
KX_PENDING s32 Ckpl_ToJump(PlWork* u) {
    if ((u->act_flags & 2) || u->atk_hold || !(u->pad.held & kPadJump) || u->jump_block) return 0;
    return PlActSetL(u, 5);
}
KX_PENDING s32 Ckpl_ToStep(PlWork* u) { return (u->cmd & 0x00f00000u) && !(u->act_flags & 0x200) ? PlActSetL(u, 16) : 0; }
KX_PENDING s32 Ckpl_ToRun(PlWork* u) { return (u->pad.held & kPadLever) ? PlActSetL(u, 1) : 0; }
KX_PENDING s32 Ckpl_RunStop(PlWork* u) { return (u->pad.held & kPadLever) ? 0 : PlActSetL(u, 3); }
KX_PENDING s32 Ckpl_ToAquaMove(PlWork* u) {
    return (u->act_flags & 0x200) && (u->cmd & 0x00f00000u) && (u->pad.held & kPadLever) ? PlActSetL(u, 26) : 0;
}
KX_PENDING s32 Ckpl_AquaMoveStop(PlWork* u) { return (u->pad.held & kPadLever) ? 0 : PlActSetL(u, 28); }
KX_PENDING s32 Ckpl_ToAirDash(PlWork* u) {
    return u->boost > 0 && (u->cmd & 0xf0000000u) && !(u->act_flags & 0x200) ? PlActSetL(u, 19) : 0;
}
KX_PENDING s32 Ckpl_ToAirDashEnd(PlWork* u) {
    return u->act_timer >= u->air_dash_time || u->boost <= 0 ? PlActSetL(u, 21) : 0;
}
KX_PENDING s32 Ckpl_BoostOff(PlWork* u) {
    if ((u->pad.held & kPadJump) && u->boost > 0) return 0;
    u->act_flags &= ~0x8;
    return PlActSetL(u, 7);
}
KX_PENDING s32 Ckpl_BoostNew(PlWork* u) {
    if (u->boost <= 0 || u->atk_hold || (u->act_flags & 2) || !(u->pad.held & kPadJump)) return 0;
    return PlActSetL(u, 9);
}
KX_PENDING s32 Ckpl_BoostOn(PlWork* u) {
    if (u->boost <= 0 || u->atk_hold || (u->act_flags & 2) || !(u->pad.press & kPadJump)) return 0;
    return PlActSetL(u, 9);
}
KX_PENDING s32 Ckpl_EndShoot(PlWork* u) {
    if (u->pad.held & kPadStance) return 0;
    u->act_flags &= ~0x20;
    return PlActSetL(u, 12);
}
KX_PENDING s32 Ckpl_ShootLever(PlWork*) { return 0; }

KX_PENDING void PlSetFallL(PlWork* u) {
    if ((u->act_flags & 3) == 3) PlDamageInit_jmp[u->cfg.unit_type](u);
    u->air_state = 2;
    u->act_flags &= ~0x48;
    PlActSetL(u, 23);
}
KX_PENDING void PlSetFWorkL(PlWork* u, s32 blend) {
    u->obj.speed = u->obj.accel = 0.0f;
    u->move_kind = 0;
    u->act_flags &= 0x1 | 0x2 | 0x200 | 0x400 | 0x800 | 0x8000;
    u->cam_mode = 1;
    PlMotSetLower(u, MOT_COMMON, 0, blend, 0.0f);
    PlActSetL(u, 0);
}
KX_PENDING void PlSetFWorkU2(PlWork* u, s32 blend) {
    PlMotSetUpper(u, MOT_COMMON, 0, blend, 0.0f);
    PlActSetU(u, 0);
}
KX_PENDING void PlSetFWorkU(PlWork* u) {
    if (!u->upper_sync) PlMotSetUpper(u, MOT_COMMON, 0, u->mot_l.blend, 0.0f);
    PlActSetU(u, 0);
}

KX_PENDING void PlReloadCheck(PlWork* u) {
    for (PlWeaponWork& w : u->weapon) {
        if (!w.reload_count || w.kind > 1) continue;
        w.reload_count--;
        s16 r = w.capacity;
        if (w.kind == 1 && w.reload_count && w.reload_step > 0) r = s16(w.capacity - (w.reload_count / w.reload_step + 1));
        if (w.kind == 1 || w.reload_count == 0) w.rounds = w.rounds_shown = r;
    }
}
KX_PENDING s32 PlCalcLeverDir(PlWork* u, u16 held) {
    const s32 n = lever_of(held);
    if (n <= 0) return 0;
    u->lever_ang = (u->cam_yaw + (n - 1) * 0x2000) & 0xffff;
    const s32 rel = ((u->lever_ang - u->obj.ang[1]) + 0x1000) & 0xe000;
    u->target_octant = rel;
    u->target_dir = s16(rel);
    return 1;
}
KX_PENDING s32 PlCalcLeverDir2(PlWork* u, u16 held, s32* angle) {
    const s32 n = lever_of(held);
    *angle = n > 0 ? ((u->cam_yaw + (n - 1) * 0x2000 - u->obj.ang[1]) + 0x1000) & 0xe000 : 0;
    return n > 0;
}
KX_PENDING void PlSeMoveCheck(PlWork*) {}
KX_PENDING void PlRideAdjust(PlWork*) {}
KX_PENDING void PlStageCeilCheck(PlWork* u) {
    f32 top = 0.0f;
    if (!StageCeilCheck(&top, u->obj.pos[1])) return;
    u->obj.pos[1] = top;
    if (u->obj.vec[1] > 0.0f) u->obj.vec[1] = 0.0f;
}
KX_PENDING s32 StageCeilCheck(f32* out, f32 height) {
    const s8 s = Sys->stage_no;
    const f32 cap = s == 8 ? 140.0f : s == 10 ? 500.0f : s == 11 ? 298.0f : 0.0f;
    *out = cap > 0.0f && height > cap ? cap : height;
    return cap > 0.0f && height > cap;
}

KX_PENDING void PlPos1stSet(PlWork* u) { KX_TRACE("PlPos1stSet slot %d", u->cfg.slot); }
KX_PENDING s32 kx_norikae_ck(PlWork*) { return 0; }
KX_PENDING void PlNorikaeParaSet(PlWork* u) { KX_TRACE("PlNorikaeParaSet slot %d", u->cfg.slot); }
// The appearance shot starts: its bit in the unit's event request.
KX_PENDING void ApCamSet(PlWork* u, s32 kind) {
    KX_TRACE("ApCamSet slot %d %d", u->cfg.slot, kind);
    u->event_req |= 0x40;
}

// ---- what the CPU pilot and the small enemies call ----------------------------------------------
KX_PENDING void EmKxSet1stMove() { KX_TRACE_CALL("EmKxSet1stMove"); }
// The menu pad record of a pad from its held word: pressed and released
// bits, and the repeat word: the pressed bits, then every bit held for 31
// frames, and again every 5 frames after that.
KX_PENDING void MakePadInfo(MenuPadRec* rec, u16 held) {
    rec->prev = rec->cur;
    rec->cur = held;
    rec->pressed = u16(held & ~rec->prev);
    rec->released = u16(rec->prev & ~held);
    rec->repeat = rec->pressed;
    for (s32 b = 0; b < 16; b++) {
        if (!(held >> b & 1)) {
            rec->hold[b] = 0;
            continue;
        }
        if (rec->hold[b] < 36) rec->hold[b]++;
        if (rec->hold[b] == 36) rec->hold[b] = 31;
        if (rec->hold[b] == 31) rec->repeat = u16(rec->repeat | 1u << b);
    }
}
// ---- the Brontars' kind routines, attacks, damage and death --------------------------------------
#define KX_DEFINE_BRONTAR(name) KX_PENDING void name(PlWork*) { KX_TRACE_CALL(#name); }
KX_BRONTAR_STANDINS(KX_DEFINE_BRONTAR)
#undef KX_DEFINE_BRONTAR
KX_PENDING s32 Ckma_ToAttack(PlWork*) { return 0; }

// The unit core's movement helpers at their least: turns at once or in even
// steps, straight moves by speed, the floor as the only landing.
KX_PENDING void Roll_y_dist(PlWork* u, s8) {
    u->obj.ang[1] = (u->obj.ang[1] + u->target_dir) & 0xffff;
    u->target_dir = 0;
}
KX_PENDING void DirAddInit(PlWork* u, s32 n) { u->obj.turn[1] = n > 0 ? u->target_dir / n : u->target_dir; }
KX_PENDING s32 DirAddMove(PlWork* u) {
    const s32 spin = u->obj.turn[1];
    if (spin == 0 || std::abs(u->target_dir) <= std::abs(spin)) {
        u->obj.ang[1] = u->move_dir & 0xffff;
        u->target_dir = 0;
        u->obj.turn[1] = 0;
        return 1;
    }
    u->obj.ang[1] = (u->obj.ang[1] + spin) & 0xffff;
    u->target_dir -= spin;
    return 0;
}
KX_PENDING void DirAddInit2(PlWork* u, s32 n) { DirAddInit(u, n); }
KX_PENDING s32 DirAddMove2(PlWork* u) { return DirAddMove(u); }
KX_PENDING void Pl_mvRateXZ(PlWork* u, s32 yaw) {
    Pl_RateXZ(u, yaw);
    u->obj.speed += u->obj.accel;
}
KX_PENDING void Pl_mvRateXZ3(PlWork* u, s32 yaw, f32 g) {
    ObjWork& o = u->obj;
    const f32 t = u->time_rate;
    o.pos[0] += o.speed * gSin(yaw) * t;
    o.pos[2] += o.speed * gCos(yaw) * t;
    o.pos[1] += o.vec[1] * t;
    if (u->ceil_y > 0.0f && o.pos[1] > u->ceil_y) o.pos[1] = u->ceil_y;
    o.speed += o.accel * t;
    o.vec[1] += u->gravity * g * t;
}
KX_PENDING void Pl_mvRateXZ2(PlWork* u, s32 yaw) { Pl_mvRateXZ3(u, yaw, 1.0f); }
KX_PENDING void Pl_SlideXZ(PlWork* u, s32 yaw, f32 distance) {
    const s32 a = u->obj.ang[1] + yaw;
    u->obj.pos[0] += distance * u->mot_l.rate * gSin(a);
    u->obj.pos[2] += distance * u->mot_l.rate * gCos(a);
}
KX_PENDING void Pl_BoostUse(PlWork* u, s32 kind) {
    const s32 b = u->boost - (kind >= 0 && kind < 5 ? u->boost_cost[kind] : 0);
    u->boost = s16(b < 0 ? 0 : b);
}
KX_PENDING s32 PlCalcLeverRadio(PlWork* u, u16 bits) {
    const s32 side = (bits & 0x800 ? 0x800 : 0) - (bits & 0x400 ? 0x800 : 0);
    const s32 pitch = (bits & 0x2000 ? 0x1000 : 0) - (bits & 0x1000 ? 0x1000 : 0);
    u->target_dir = side;
    u->obj.turn[0] += (pitch - u->obj.turn[0]) / 4;
    return (bits & 0x3c00) != 0;
}
KX_PENDING s32 Ckpl_TouchDown2(PlWork* u) {
    ObjWork& o = u->obj;
    const f32 floor = PlGetFloorHit(&o, o.pos);
    if (o.pos[1] > floor) return 0;
    o.pos[1] = floor;
    o.vec[1] = 0.0f;
    return 1;
}
KX_PENDING void PlSetFootSmoke(PlWork*) { KX_TRACE_CALL("PlSetFootSmoke"); }
KX_PENDING void PlSetFootSmoke2(PlWork*) { KX_TRACE_CALL("PlSetFootSmoke2"); }
KX_PENDING void SpMaSetNormal(PlWork*, s32) { KX_TRACE_CALL("SpMaSetNormal"); }
KX_PENDING void SpMaSetNormalU(PlWork*, s32) { KX_TRACE_CALL("SpMaSetNormalU"); }
KX_PENDING void SpMaSetNormalL(PlWork*, s32) { KX_TRACE_CALL("SpMaSetNormalL"); }
KX_PENDING void MaVitalSet1(PlWork* u) { KX_TRACE("MaVitalSet1 slot %d", u->cfg.slot); }
