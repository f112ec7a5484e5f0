// A Brontar's numbers of a life, its scripted entrance and the auto-pilot that
// brings it back into the free area. The scripts press pad bits; the normal
// action code moves the unit.
#include <cmath>
#include <cstring>

#include "battle/stage_work.h"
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
#include "engine/trace.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_tbl.h"
#include "platform/log.h"
#include "unit/pl_appear.h"
#include "unit/pl_gauge.h"
#include "unit/pl_init.h"
#include "unit/pl_target.h"
#include "world/camera.h"
#include "world/floor.h"
#include "world/hit_check.h"
#include "opponents/em_kx_set1st.h"
#include "battle/game_setup.h"

namespace {

constexpr s8 kVersus = 1, kCampaign = 2, kLink = 4;
constexpr u16 kBoost = 0x80, kFwd = 0x2000, kBack = 0x1000, kLeft = 0x800, kRight = 0x400;

bool campaign() { return Sys2->game_kind == kCampaign; }
// A weapon level outside 0 to 4 reads row 0 instead of running past the campaign tables.
s32 camp_level(const PlWork* u) { return u->cfg.weapon_level >= 0 && u->cfg.weapon_level < 5 ? u->cfg.weapon_level : 0; }
// These two types hand both their entrance and their auto-pilot to the mech routines, PlAppearSub
// and PlAutoSub.
bool uses_mech_entrance(const PlWork* u) { return u->cfg.unit_type == 0x21 || u->cfg.unit_type == 0x29; }

// The weapon starts with full rounds and no reload under way.
void weapon_block(PlWeaponWork& w, s16 kind, s16 rounds, s16 reload) {
    w.kind = kind;
    w.capacity = w.rounds = w.rounds_shown = rounds;
    w.reload_step = reload;
    w.reload_count = 0;
}

// The 16-bit heading from the unit to the stage centre.
s32 centre_heading(const PlWork* u) {
    const f32* c = StageWork.stage_centre;
    // The arguments are x before z, so heading 0 points along +z and 0x4000 along +x. The mask
    // folds negative results into range: -90 degrees is -0x4000 and becomes 0xc000.
    return s32(std::atan2(c[0] - u->obj.pos[0], c[2] - u->obj.pos[2]) * (65536.0f / 6.2831853f)) & 0xffff;
}

// Drops the pending and the shown events except bit 0x80.
void keep_event(PlWork* u) {
    u->event_req &= 0x80;
    u->event_shown &= 0x80;
}

// The scripts start each call from an empty pad, so a button stays down only while the script
// presses it again every time.
void script_pad_clear(PlWork* u) {
    u->pad.held = 0;
    std::memset(u->pad._08, 0, sizeof u->pad._08);
}

// Steering relative to the camera (kind 0x26, and 0x27 on the way home).
void steer_by_view(PlWork* u) {
    // The sectors overlap to give eight directions. A difference of 0 presses forward alone,
    // 0x2000 forward and left, 0x4000 left alone. Boost is held in every direction.
    const s32 d = (centre_heading(u) - u->cam_yaw) & 0xffff;
    if (d <= 0x3000 || d >= 0xd000) u->pad.held |= kFwd;
    if (d >= 0x5000 && d <= 0xb000) u->pad.held |= kBack;
    if (d >= 0x1000 && d <= 0x7000) u->pad.held |= kLeft;
    if (d >= 0x9000 && d <= 0xf000) u->pad.held |= kRight;
    u->pad.held |= kBoost;
}

// The Brontar entrance blocks 6 to 11 (five orders each) into the stage's
// appearance points (even blocks team 0's five, odd ones team 1's); blocks 0
// to 5 are the mechs' PlAppType.
const u8 MaAppType[6 * kAppOrders] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

const PlAppParmRec* appear_point(s32 stage, s32 j) {
    // The remainder keeps the index inside MaAppType. Block 7, order 3 is j = 38; less the 30 mech
    // entries that leaves 8, which is team 1's fourth point.
    const s32 index = j < kAppGroups * kAppOrders ? PlAppType[stage][j] : MaAppType[(j - kAppGroups * kAppOrders) % (6 * kAppOrders)];
    return &PlAppParm[stage][index];
}

// Loads the movement values shared by all kinds for the entrance; only the float speed in water
// comes from the kind's own row. They stay in force until ma_move_param writes the same fields
// from the kind's tables.
void entrance_values(PlWork* u, s32 k) {
    u->max_air_speed = PlApMaxAirSpeed[0];
    u->max_rise_speed = PlApMaxAirSpeed[1];
    u->jump_power = PlApJumpPower[0];
    u->jump_thrust = PlApJumpPower[1];
    u->gravity = PlApJumpPower[2];
    u->land_ang = PlApLandAngle[0];
    u->land_ang2 = PlApLandAngle[1];
    u->air_slide = PlApAirFallSpeed;
    u->air_dash_speed = PlApAirDashPara[0];
    u->air_dash_accel = PlApAirDashPara[1];
    u->air_dash_time = PlApAirDashPara[2];
    std::memcpy(u->jump_ang, PlApJumpAngle, sizeof u->jump_ang);
    u->run_speed = PlApNmlRunSpeed;
    std::memcpy(u->start_run_speed, PlApStartRunSpeed, sizeof u->start_run_speed);
    u->aqua_move_speed = PlApAquaMoveSpeed;
    std::memcpy(u->start_aqua_speed, PlApStartAquaSpeed, sizeof u->start_aqua_speed);
    std::memcpy(u->roll_speed, PlApStartRollRate, sizeof u->roll_speed);
    u->boost_max = u->boost = kMaBoostFull;
    u->boost_regen = PlApBoostData[1];
    u->boost_regen_air = PlApBoostData[2];
    u->boost_wait = PlApBoostData[3];
    for (s32 i = 0; i < 5; i++) u->boost_cost[i] = PlApBoostData[4 + i];
    u->aqua_float_speed = MaAquafloatSpeed[k];
}

void step_values(PlWork* u) {
    const f32* s = MaStepData[u->cfg.unit_type == 0x21 ? 0 : 1];
    u->step_near = s[0];
    u->step_mid = s[1];
    // Degrees become 16-bit angles: 90 gives 16384. The result is stored signed, so 180 turns into
    // -32768.
    u->step_ang_mid = s16(s32(s[2] * 65536.0f / 360.0f));
    u->step_ang_far = s16(s32(s[3] * 65536.0f / 360.0f));
}

}  // namespace

// Sets armour, size, vitality, weapons and sight. `campaign_rows` picks the campaign tables
// independently of the running game kind, while the link-play rule below reads the game kind
// itself.
void ma_combat_param(PlWork* u, bool campaign_rows) {
    ObjWork& o = u->obj;
    const s32 k = ma_kind(u);
    o.stagger = u->armor_max = MaParamData[k][1];
    u->guard_limit = MaParamData[k][2];
    o.dmg_class = u8(MaParamData[k][3] & 0xff);
    u->unit_height = MaHeightData[k][0];
    u->sole_height = MaHeightData[k][1];
    u->step_height = MaHeightData[k][2];
    if (campaign_rows) {
        MaVitalSet1(u);
    } else {
        o.vital_max = o.vital = o.vital_shown = MaVitalData[k][u->cfg.cpu_pilot ? 1 : 0];
    }
    const s16* wp = campaign_rows ? MaWeaponParam1[k][camp_level(u)] : MaWeaponParam[k];
    weapon_block(u->weapon[0], wp[0], wp[1], wp[2]);
    weapon_block(u->weapon[1], wp[3], wp[4], wp[5]);
    if (Sys2->game_kind == kLink) {
        // In link play the reload flag replaces the kind of both weapons: -1 gives 2, 1 gives 3,
        // and other values leave the table's kind. This must follow weapon_block(), which writes
        // the kind.
        const s16 mode = net_reload_flag == -1 ? 2 : net_reload_flag == 1 ? 3 : -1;
        if (mode >= 0) u->weapon[0].kind = u->weapon[1].kind = mode;
    }
    u->cfg.sight_scale = MaSightData[k];
}

void ma_parmset(PlWork* u) {
    ObjWork& o = u->obj;
    const s32 k = ma_kind(u);
    ma_combat_param(u, campaign());
    o.cull_radius = MaBoundaryData[k][0];
    o.cull_offset = MaBoundaryData[k][1];
    // A variant past the last set uses set 0. The range table is indexed by the unit type itself,
    // not by the kind `k`.
    const s32 set = u->cfg.variant < kVariants ? u->cfg.variant : 0;
    u->lock_range = PlDistAreaPtr[set][u->cfg.unit_type][0];
    u->lock_range_stance = PlDistAreaPtr[set][u->cfg.unit_type][1];
}

// The movement half of the numbers, kept apart from ma_parmset so that it can be loaded again
// after the entrance values without refilling vitality or rounds.
void ma_parmset1(PlWork* u) { ma_move_param(u, campaign()); }

void ma_move_param(PlWork* u, bool campaign_rows) {
    const s32 k = ma_kind(u);
    u->max_air_speed = MaMaxAirSpeed[k][0];
    u->max_rise_speed = MaMaxAirSpeed[k][1];
    u->jump_power = MaJumpPower[k][0];
    u->jump_thrust = MaJumpPower[k][1];
    u->gravity = MaJumpPower[k][2];
    // The scaling works on the value just loaded from the table, so repeated calls do not shrink
    // gravity further.
    if (Sys->class_flag) u->gravity *= 0.4f;
    u->land_ang = MaLandAngle[k][0];
    u->land_ang2 = MaLandAngle[k][1];
    u->air_slide = MaAirFallSpeed[k];
    u->air_dash_speed = MaAirDashParaTbl[k][0];
    u->air_dash_accel = MaAirDashParaTbl[k][1];
    u->air_dash_time = MaAirDashParaTbl[k][2];
    std::memcpy(u->jump_ang, MaJumpAngle[k], sizeof u->jump_ang);
    u->run_speed = MaNmlRunSpeed[k];
    std::memcpy(u->start_run_speed, MaStartRunSpeed[k], sizeof u->start_run_speed);
    u->aqua_move_speed = MaAquaMoveSpeed[k];
    std::memcpy(u->start_aqua_speed, MaStartAquaSpeed[k], sizeof u->start_aqua_speed);
    u->aqua_float_speed = MaAquafloatSpeed[k];
    std::memcpy(u->roll_speed, MaRollSpeed[k], sizeof u->roll_speed);
    // Layout of a row: 0 is the full gauge, 1 and 2 the regeneration on the ground and in the air,
    // 3 the wait, and 4 to 8 the five costs. Loading it also refills the gauge.
    const s16* b = campaign_rows ? MaBoostData1[k][camp_level(u)] : MaBoostData[k];
    u->boost = u->boost_max = b[0];
    u->boost_regen = b[1];
    u->boost_regen_air = b[2];
    u->boost_wait = b[3];
    for (s32 i = 0; i < 5; i++) u->boost_cost[i] = b[4 + i];
    std::memcpy(u->slow_rate, MaSlowRate[k], sizeof u->slow_rate);
    step_values(u);
}

// Places the unit and resets its entrance script. The position must be settled before the shared
// part below, which adds the floor height, and app_mode must be known before the last branch reads
// it.
void ma_appear_init(PlWork* u) {
    ObjWork& o = u->obj;
    const s32 k = ma_kind(u), type = u->cfg.unit_type;
    entrance_values(u, k);
    std::memcpy(u->slow_rate, MaSlowRate[k], sizeof u->slow_rate);
    step_values(u);
    u->pad_off = 1;
    if (campaign()) {
        PlPos1stSet(u);
        u->app_step = 0;
    } else if (Sys->tutorial || (u->cfg.cpu_pilot && Sys2->game_kind != kVersus)) {
        // placed by the tutorial or by its spawner
    } else if (u->first_app_done && type != 0x20 && type != 0x22 && type != 0x23 && type != 0x24 && type != 0x25 &&
               type != 0x28 && type != 0x2a) {
        // Reached only after a first entrance, and not by the types excluded above; those go
        // through the appearance table every time.
        PlRestartPosSet(u);
        if (Sys->stage_no == 11) ApCamSet(u);
    } else {
        u->first_app_done = 1;
        const s32 team = u->cfg.team & 1;
        const s32 stage = Sys->stage_no >= 0 && Sys->stage_no < kAppStages ? Sys->stage_no : 0;
        // Each team walks through its own list of orders, one place per entrance, and starts over
        // after the last. An index already out of range restarts at 0.
        const s32 i = AppRndPosPtr[team] < kAppOrders ? AppRndPosPtr[team] : 0;
        AppRndPosPtr[team] = u8(i + 1 >= kAppOrders ? 0 : i + 1);
        // The weight type gives the block for this team and the order gives the place inside it:
        // block 7 with order 3 is 5 * 7 + 3 = 38.
        const s32 j = 5 * MaWeightType[k][team] + AppRndPos[team][i] % kAppOrders;
        const PlAppParmRec* e = appear_point(stage, j);
        std::memcpy(o.pos, e->pos, sizeof o.pos);
        o.pos[3] = 1.0f;
        u->cfg.app_mode = e->kind;
        u->app_kind = e->kind;   // the mech entrance of kinds 0x21 and 0x29 reads it
        // The record holds the high byte of the heading, so 0x40 becomes 0x4000. Zero means facing
        // the stage centre, which is why the position has to be copied first.
        if (e->facing) o.ang[1] = (e->facing << 8) & 0xffff;
        else o.ang[1] = centre_heading(u);
        ApCamSet(u);
    }
    u->app_step = 0;
    ma_work(u)->app_step2 = 0;
    u->entry_done = 0;
    u->app_timer = 0;
    u->auto_timer = 0;
    // The y set so far counts as a height above the floor at that spot; adding the floor height
    // makes it a world position.
    o.pos[1] += PlGetFloorHit(&o, o.pos);
    o.speed = o.accel = 0.0f;
    u->time_rate = 0.0f;
    o.vec[0] = o.vec[1] = o.vec[2] = 0.0f;
    if (u->cfg.app_mode == 2) {
        // The distance stays 0 if AreaOverCheck leaves `d` alone.
        f32 d = 0.0f;
        AreaOverCheck(u, &d);
        u->entry_dist = d;
        u->entry_travel = 0.0f;
    } else if (u->cfg.app_mode == 3) {
        // A type 3 entrance begins already falling; ma_appear_sub then times the braking by the
        // height above the floor.
        speed_y(u) = -3.5f;
        u->entry_travel = 0.0f;
    }
    KX_TRACE("ma_appear_init slot %d type %d at %.3f %.3f %.3f yaw 0x%04x", u->cfg.slot, u->cfg.app_mode,
             double(o.pos[0]), double(o.pos[1]), double(o.pos[2]), unsigned(o.ang[1] & 0xffff));
}

s32 ma_app_range_ck(const PlWork* u) {
    // Inside means 508 to 1428 on both axes, bounds included: a square of side 920 around 968.
    // Reaching it ends the approach of entrance types 4 and 8.
    const f32 x = u->obj.pos[0], z = u->obj.pos[2];
    return x >= 508.0f && x <= 1428.0f && z >= 508.0f && z <= 1428.0f;
}

s32 ma_auto_p_range_ck(const PlWork* u) {
    const f32 x = u->obj.pos[0], z = u->obj.pos[2];
    return x >= kFieldLo && x <= kFieldHi && z >= kFieldLo && z <= kFieldHi;
}

// Tests the point `distance` ahead along the heading. It returns 1 if the floor there is higher
// than the unit by more than `height`, or if an obstacle stands at that height. With height 0, as
// the callers pass, the slightest rise counts.
s32 ma_up_check(PlWork* u, f32 distance, f32 height) {
    const ObjWork& o = u->obj;
    f32 p[4] = {o.pos[0] + distance * gSin(o.ang[1]), o.pos[1], o.pos[2] + distance * gCos(o.ang[1]), 1.0f};
    if (PlGetFloorHit(&u->obj, p) > o.pos[1] + height) return 1;
    p[1] = o.pos[1] + height;
    return EmObstacleObject(p) ? 1 : 0;
}

void ma_app_sub0(PlWork* u) {
    if (u->cfg.unit_type == 0x26) {
        steer_by_view(u);
        return;
    }
    // Here the steering is relative to the unit's own heading. Up to 0x1000 to either side no turn
    // is pressed; 0x2000 turns left and 0x9000 turns right.
    const s32 d = (centre_heading(u) - u->obj.ang[1]) & 0xffff;
    if (ma_up_check(u, 30.0f, 0.0f)) u->pad.held |= kBack;
    if (d >= 0x1001 && d <= 0x8000) u->pad.held |= kLeft;
    else if (d >= 0x8001 && d <= 0xefff) u->pad.held |= kRight;
}

// One step of the entrance script, which presses pad bits according to app_step until entry_done
// is set. The pad is cleared before the entry_done test, so a finished script leaves it empty. The
// boost gauge is refilled on each call and cannot run dry during the entrance.
void ma_appear_sub(PlWork* u) {
    if (uses_mech_entrance(u)) {
        PlAppearSub(u);
        return;
    }
    ObjWork& o = u->obj;
    script_pad_clear(u);
    if (u->entry_done) return;
    u->boost = kMaBoostFull;
    s8 type = u->cfg.app_mode;
    const bool walker_lacks = (type == 4 || type == 8) && (u->cfg.unit_type == 0x26 || u->cfg.unit_type == 0x27);
    const bool known = (type >= 0 && type <= 6) || type == 8 || type == 15;
    if (!known || walker_lacks) {
        // An entrance that never ends would hold the opening for good.
        kx_log("brontar", "slot %d type 0x%02x: entrance type %d runs as type 15", u->cfg.slot, u->cfg.unit_type, type);
        KX_TRACE("ma_appear_sub slot %d entrance %d as 15", u->cfg.slot, type);
        // Storing the replacement means the next call finds a known type, so the message appears
        // once.
        u->cfg.app_mode = type = 15;
    }
    const f32 floor = PlGetFloorHit(&o, o.pos);
    const f32 above = o.pos[1] - floor;
    switch (type) {
    case 3: {
        // Step 4 fails this test, so a flier that has come down reaches the shared closing wait in
        // the switch below.
        if (move_class(u) == 4 && u->app_step < 4) {
            // A flier is held level by its flight: the lever pitches it down
            // until it is near the floor, then the closing wait runs.
            if (above > 30.0f) {
                u->pad.held |= kFwd;
            } else {
                keep_event(u);
                u->app_timer = 30;
                u->app_step = 4;
            }
            break;
        }
        const f32 brake_at = u->cfg.unit_type == 0x27 ? 400.0f : 150.0f;
        // The drop runs in order: fall to the braking height, boost until the fall has nearly
        // stopped, drift down, wait for the ground, then wait out the timer. Type 0x27 brakes from
        // higher up and goes from the first step straight to the timer.
        switch (u->app_step) {
        case 0:
            if (above > brake_at) break;
            if (u->cfg.unit_type == 0x27) {
                u->pad.held |= kBoost;
                keep_event(u);
                u->app_timer = 30;
                u->app_step = 4;
            } else {
                u->app_step = 1;
            }
            break;
        case 1:
            u->pad.held |= kBoost;
            if (speed_y(u) >= -0.2f) u->app_step = 2;
            // Tested after the speed, so when both hold on the same call the unit goes on to step
            // 3, not 2.
            if (above <= 30.0f) {
                keep_event(u);
                u->app_step = 3;
            }
            break;
        case 2:
            if (above <= 30.0f) {
                keep_event(u);
                u->app_step = 3;
            }
            break;
        case 3:
            if (u->air_state == 0) {
                u->app_step = 4;
                u->app_timer = 30;
            }
            break;
        default:
            // The timer is counted down before it is tested, so a value of 30 ends the entrance on
            // the thirtieth call after it was set.
            if (u->app_timer > 0) u->app_timer--;
            if (u->app_timer <= 0) {
                u->entry_done = 1;
                keep_event(u);
            }
            break;
        }
        break;
    }
    case 4:
    case 8:
        // Steps 0 and 1 alternate, so boost is pressed on every second call and released in
        // between, until act_flags shows bit 0x40. Step 2 then holds boost and heads inward.
        switch (u->app_step) {
        case 0:
            ma_app_sub0(u);
            u->pad.held |= kBoost;
            u->app_step = 1;
            break;
        case 1:
            ma_app_sub0(u);
            u->app_step = (u->act_flags & 0x40) ? 2 : 0;
            break;
        case 2:
            ma_app_sub0(u);
            u->pad.held |= kBoost;
            // ma_app_sub0 presses back when the way ahead is blocked; forward is left out then, so
            // the two never act together.
            if (!(u->pad.held & kBack)) u->pad.held |= kFwd;
            if (ma_app_range_ck(u)) {
                u->app_step = 3;
                u->app_timer = 30;
                keep_event(u);
            }
            break;
        default:
            if (u->app_timer > 0) u->app_timer--;
            if (u->app_timer <= 0) u->entry_done = 1;
            break;
        }
        break;
    default:   // 0, 1, 2, 5, 6, 15
        // These types need no script and finish on the first call.
        u->entry_done = 1;
        keep_event(u);
        break;
    }
}

// One step of the flight back: point the camera, steer until the unit is inside the field, pick a
// pause, then wait and return the controls. As in the entrance, the pad is rebuilt and the boost
// gauge refilled on each call.
void ma_auto_sub(PlWork* u) {
    if (uses_mech_entrance(u)) {
        PlAutoSub(u);
        return;
    }
    MaWork* w = ma_work(u);
    // A hit switches the auto-pilot to 2 for the rest of its run. In that state the
    // invulnerability is renewed to 30 on every call, so a full 30 is left when control returns.
    if (u->obj.hit_result) u->auto_pilot = 2;
    if (u->auto_pilot == 2) u->invul_time = 30.0f;
    script_pad_clear(u);
    u->boost = kMaBoostFull;
    switch (u->auto_step) {
    case 0:
        u->auto_step = 1;
        u->auto_timer = 0;
        ApCamSet(u);
        break;
    case 1: {
        // Pressed before the range test, so boost still goes down on the call that finds the unit
        // inside the field.
        if (u->act == 3) u->pad.held |= kBoost;
        if (ma_auto_p_range_ck(u)) {
            u->auto_step = 2;
            break;
        }
        if (u->cfg.unit_type == 0x26 || u->cfg.unit_type == 0x27) {
            steer_by_view(u);
            break;
        }
        if (ma_up_check(u, 30.0f, 0.0f)) u->pad.held |= kBack;
        const s32 d = (centre_heading(u) - u->obj.ang[1]) & 0xffff;
        // Boost is pressed only when the heading is within 0x1000 of the centre; otherwise the
        // unit turns first, to the shorter side.
        if (d <= 0x1000 || d >= 0xf000) u->pad.held |= kBoost;
        else if (d <= 0x8000) u->pad.held |= kLeft;
        else u->pad.held |= kRight;
        break;
    }
    case 2:
        u->auto_step = 3;
        // A unit that was hit waits 15 calls, the others 45.
        u->auto_timer = u->auto_pilot == 2 ? 15 : 45;
        break;
    default:
        if (u->auto_timer > 0) u->auto_timer--;
        if (u->auto_timer <= 0) {
            u->auto_pilot = 0;
            u->event_req &= 0x80;
            u->event_shown &= 0x80;
            // Only a unit steered by a player gets its pad back; CPU pilots, and CPU units in link
            // play, keep pad_off as it is.
            if (!u->cfg.cpu_pilot && !(Sys2->game_kind == kLink && u->cfg.link_cpu)) u->pad_off = 0;
            u->boost = kMaBoostFull;
            KX_TRACE("auto-pilot slot %d ends", u->cfg.slot);
        }
        break;
    }
    (void)w;
}
