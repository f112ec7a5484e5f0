// The space Brontar driver: the life of a Brontar's record in a space battle
// (set-up, move, death, erase), the move steps of one life, one action frame
// with the space checks and states, the per-update counters, the space
// parameters, the entrance toward the battle centre and the auto-pilot that
// brings the unit back inside 420.0 of it.
#include <cmath>
#include <cstring>

#include "battle/cock_lock.h"
#include "battle/one_kx.h"
#include "battle/one_work.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_space.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_tbl.h"
#include "heavy/heavy_model_tbl.h"
#include "opponents/em_ai.h"
#include "opponents/em_ma.h"
#include "platform/log.h"
#include "services/load_map.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "unit/pl_appear.h"
#include "unit/pl_gauge.h"
#include "unit/pl_init.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_reload.h"
#include "unit/pl_se.h"
#include "unit/pl_target.h"
#include "unit/pl_trans.h"
#include "unit/sp_move.h"
#include "weapons/effects/effect.h"
#include "world/camera.h"
#include "world/camera_work.h"
#include "world/hit_check.h"
#include "world/hit_set.h"
#include "world/pose.h"
#include "opponents/em_kx_set1st.h"

namespace {

constexpr s8 kVersus = 1, kCampaign = 2, kLink = 4;
constexpr u16 kBoost = 0x80, kBack = 0x1000, kLeft = 0x800, kRight = 0x400;

bool campaign() { return Sys2->game_kind == kCampaign; }
bool link_play() { return Sys2->game_kind == kLink; }
bool decided() { return Sys->result != 0; }
// The link flag counts only in link play, so a stale link_cpu in another game kind does not hand
// the unit to the AI.
bool ai_driven(const PlWork* u) { return u->cfg.cpu_pilot || (link_play() && u->cfg.link_cpu); }
bool uses_mech_entrance(const PlWork* u) { return u->cfg.unit_type == 0x21 || u->cfg.unit_type == 0x29; }
// Levels outside 0 to 4 read row 0 of the campaign boost table, so level 7 and level -1 both give
// 0.
s32 camp_level(const PlWork* u) { return u->cfg.weapon_level >= 0 && u->cfg.weapon_level < 5 ? u->cfg.weapon_level : 0; }
const f32* centre() { return Sys->space_centre; }

void pad_clear(PlWork* u) { u->pad = PadSwWork{}; }
// Unlike pad_clear this leaves pad.prev alone. The entrance and the auto-pilot copy held into prev
// first and then script a new held, so a press can still be told from a hold.
void script_pad_clear(PlWork* u) {
    u->pad.held = 0;
    std::memset(u->pad._08, 0, sizeof u->pad._08);
}
// Runs at the top of a move step once a result exists, and again through to_battle_end, because
// the AI or a script may have written the pad in between.
void lock_for_result(PlWork* u) {
    u->obj.hit_off = 1;
    pad_clear(u);
    u->pad_off = 1;
    u->pad_press_prev = 0;
}
void to_battle_end(PlWork* u) {
    u->obj.step = 4;
    u->obj.step2 = 0;
    lock_for_result(u);
}
// Drops every pending and shown event except bit 0x80, which has to survive a change of step.
void keep_event_bit(PlWork* u) {
    u->event_req &= 0x80;
    u->event_shown &= 0x80;
}

// An empty slot is normal and silent. A mode outside the table is logged and skipped, since
// indexing with it would call through a stray pointer. The table is chosen per kind, while the
// lower body shares one table.
void upper_dispatch(PlWork* u) {
    const s8 m = u->mode_u;
    if (m == kMaNone) return;
    if (m < 0 || m >= kMaUpperSlots) {
        kx_log("brontar", "slot %d: space upper mode %d has no state", u->cfg.slot, m);
        return;
    }
    MAMove_jmp[ma_kind(u)][m](u);
}

void lower_dispatch(PlWork* u) {
    const s8 m = u->mode_l;
    if (m == kMaNone) return;
    if (m < 0 || m >= kMaSpLowerSlots) {
        kx_log("brontar", "slot %d: space lower mode %d has no state", u->cfg.slot, m);
        return;
    }
    SpMacm_jmp_tbl[m](u);
}

void pose_update(PlWork* u) {
    MaTrnDataToWork(u);
    MaMakeMat(u);
    PlOptMakeMat(u);
}

// A point of the unit's own frame in world space.
void own_to_world(const PlWork* u, const f32* p, f32* out) {
    // Rows 0 to 2 of the matrix are the unit's axes and row 3 is its position, so a point {0, up,
    // ahead} becomes position + up * row 1 + ahead * row 2.
    const f32(*m)[4] = u->base_mat;
    for (int i = 0; i < 3; i++) out[i] = m[3][i] + p[0] * m[0][i] + p[1] * m[1][i] + p[2] * m[2][i];
    out[3] = 1.0f;
}

void step_values(PlWork* u) {
    // Type 0x29 has its own row; every other type uses row 0. The two angles are stored in degrees
    // and become 16-bit turns: 45 degrees gives 45 * 65536 / 360 = 8192, or 0x2000.
    const f32* s = SpMaStepData[u->cfg.unit_type == 0x29 ? 1 : 0];
    u->step_near = s[0];
    u->step_mid = s[1];
    u->step_ang_mid = s16(s32(s[2] * 65536.0f / 360.0f));
    u->step_ang_far = s16(s32(s[3] * 65536.0f / 360.0f));
}

// The Brontar entrance blocks after the mechs' PlAppType (as on the ground).
const PlAppParmRec* appear_point(s32 stage, s32 j) {
    // Indices inside the mech block go through the stage's order table; those past it address the
    // entry points directly, wrapped to ten. With a block of size N, j = N + 13 picks entry 3.
    const s32 index = j < kAppGroups * kAppOrders ? PlAppType[stage][j] : (j - kAppGroups * kAppOrders) % 10;
    return &PlAppParm[stage][index];
}

}  // namespace

namespace brontar_sp {
// Indexed by obj.phase, so the order here must match the phase constants; BrontarMainSpace rejects
// anything above PHASE_ERASE before the lookup.
const MaFn ma_main_jmp[4] = {Ma_Init_Space, ma_move, ma_die, ma_erase};
// Indexed by obj.step: 0 init, 1 entrance, 2 wait, 3 move, 4 battle end. The steps store these
// numbers as literals, so reordering the table means changing them too.
const MaFn mamove_jmp[5] = {mamv_init, mamv_appear, mamv_wait, mamv_move, mamv_clear};
}  // namespace brontar_sp

void BrontarMainSpace(PlWork* u) {
    if (!unit_is_brontar(u->cfg.unit_type) || u->obj.phase > PHASE_ERASE) {
        kx_log("brontar", "slot %d: space unit type 0x%02x in phase %d is not run", u->cfg.slot, u->cfg.unit_type,
               u->obj.phase);
        return;
    }
    brontar_sp::ma_main_jmp[u->obj.phase](u);
}

// Builds the record for one unit, then runs ma_move at once so the first move step happens in the
// same update. A type that is not a Brontar is refused before the phase advances, which leaves the
// record in its set-up phase.
void Ma_Init_Space(PlWork* u) {
    ObjWork& o = u->obj;
    const s32 k = ma_kind(u), type = u->cfg.unit_type;
    const s32 team = u->cfg.team < kTeams ? u->cfg.team : 0;
    if (!unit_is_brontar(type)) {
        kx_log("brontar", "slot %d: Ma_Init_Space of unit type 0x%02x refused", u->cfg.slot, type);
        return;
    }
    o.phase = u8(o.phase + 1);
    o.clear_hold = 0;
    u->hidden = 0;
    u->event_req = u->event_shown = 0;
    u->in_space = 1;
    o.kind = OBJ_BRONTAR;
    ma_motion_pack_set(u);
    WorkModelSet(&o, &BrontarModelTbl()[team][k], 0, 0);
    PlayerMdlSet(u);
    // The option data follow the kind from 22 upward, so kind 3 loads 25.
    u->cfg.opt_data = u32(22 + k);
    u->opt_part_count = MaOpPartsSuu[k];
    u->part_count = MaPartsSuu[k];
    u->contrast_bits = MaContrastModel[k];
    // An AI unit outside versus carries its own cpu_pilot value here, a campaign player takes the
    // value from OneWork, and everyone else gets 0. The order matters because a campaign AI unit
    // must match the first case.
    if (u->cfg.cpu_pilot && Sys2->game_kind != kVersus) u->final_death = u->cfg.cpu_pilot;
    else if (campaign()) u->final_death = u8(OneWork.change_due);
    else u->final_death = 0;
    pl_type_bytes(u, MaTypeTable[k]);
    // No stage limits in space.
    o.team = u->cfg.team;
    // Stagger and its maximum start equal, both from column 1 of the kind's parameter row.
    o.stagger = u->armor_max = MaParamData[k][1];
    u->guard_limit = MaParamData[k][2];
    o.dmg_class = u8(MaParamData[k][3] & 0xff);
    PlCollisionInit(&o, 21);
    PlAtckDataInit(&o, 21);
    o.root_slot = u->cfg.slot;
    o.root_cpu = u->cfg.cpu_pilot;
    o.root_kind = o.kind;
    // The record is its own root, and the slot, pilot and kind copied beside it describe that same
    // root. They are set after o.kind, which root_kind copies.
    o.root = &o;
    o.atck_mask = 0x80;
    o.defence_mask = 0xf0;
    PlMotTransInit(u);
    RockOnSet(u);
    MASetUp_jmp[k](u);
    KX_TRACE("Ma_Init_Space slot %d type 0x%02x", u->cfg.slot, type);
    brontar_sp::ma_move(u);
}

// The previous state is kept before the step changes anything, and the pose is rebuilt after it,
// so the matrices match this update's position. An unknown step is logged but the pose still
// follows. A hidden unit keeps moving and only skips the draw request.
void brontar_sp::ma_move(PlWork* u) {
    brontar::keep_previous(u);
    if (u->obj.step > 4) kx_log("brontar", "slot %d: space move step %d is not run", u->cfg.slot, u->obj.step);
    else mamove_jmp[u->obj.step](u);
    pose_update(u);
    if (!u->hidden) u->obj.trans_req = 1;
}

// The record is erased early only when the result equals this team's bit, the clear sequence has
// reached 6, time did not run out and the pilot is not cpu_pilot. Team 0 compares with 1, team 1
// with 2. Otherwise the death plays on through mamv_move.
void brontar_sp::ma_die(PlWork* u) {
    if (decided() && Sys->clear_step >= 6 && Sys->result == (1 << (u->cfg.team & 1)) && !Sys->time_over &&
        !u->cfg.cpu_pilot) {
        u->obj.phase = PHASE_ERASE;
        u->obj.step3 = 0;
        // The steps go back to zero before the erase runs, because it is called directly here and
        // must find its own first step.
        u->obj.step2 = u->obj.step = 0;
        ::ma_erase(u);
        return;
    }
    brontar::keep_previous(u);
    // Called directly and not through the step table, so a step of 4 written by to_battle_end does
    // not divert a dying unit into mamv_clear.
    brontar_sp::mamv_move(u);
    pose_update(u);
    u->obj.trans_req = 1;
}

// ---- move steps -------------------------------------------------------------------------------

void brontar_sp::mamv_init(PlWork* u) {
    // The order carries the set-up: the identity matrix comes first, the entrance then places and
    // turns the unit, and only after that are the move vectors read from its front. Reading them
    // earlier would give world Z whatever the entrance facing.
    ObjWork& o = u->obj;
    const s32 k = ma_kind(u);
    o.step = 1;
    keep_event_bit(u);
    // Every life starts facing world Z with world Y up.
    std::memset(u->base_mat, 0, sizeof u->base_mat);
    for (int i = 0; i < 4; i++) u->base_mat[i][i] = 1.0f;
    brontar_sp::ma_parmset(u);
    brontar_sp::ma_appear_init(u);
    brontar::life_reset(u);
    SpGetPlFrontVector(u, u->move_vec);
    SpGetPlFrontVector(u, u->move_vec2);
    // The hit vector starts opposite to the movement, so it is never left over from the previous
    // life.
    for (int i = 0; i < 3; i++) o.space_hit_vec[i] = -u->move_vec[i];
    u->invul_time = 10.0f;
    pad_clear(u);
    if (ai_driven(u)) EmMaInit(u);
    MAInit_jmp[k](u);
}

// The entrance script writes the pad, PlSwSet processes it, and then a normal action frame runs,
// so the unit flies in through the same states as in play.
void brontar_sp::mamv_appear(PlWork* u) {
    if (decided()) lock_for_result(u);
    // Renewed on every entrance update, so the time cannot run out before the unit is released;
    // mamv_wait then shortens it to 5.
    u->invul_time = 10.0f;
    u->pad.prev = u->pad.held;
    brontar_sp::ma_appear_sub(u);
    PlSwSet(u);
    brontar_sp::ma_move_sub(u);
    u->boost = kMaBoostFull;
    // Both conditions are needed: a unit that finishes early waits here for the opening, and the
    // opening's end does not cut off a unit still flying in.
    if (Sys->opening == 0 && u->entry_done) {
        u->obj.step = 2;
        pad_clear(u);
    }
    // Tested last so that a result reached in this update replaces step 2 with step 4.
    if (decided()) to_battle_end(u);
}

// Lasts a single update between entrance and play. It swaps the entrance parameters for the combat
// ones through ma_parmset1, so it must run before mamv_move.
void brontar_sp::mamv_wait(PlWork* u) {
    u->obj.step = 3;
    brontar_sp::ma_parmset1(u);
    u->cam_mode = 1;
    u->cam_step = 0;
    keep_event_bit(u);
    // Follows ma_parmset1, which has just written the table's starting boost, so the full gauge
    // wins.
    u->boost = kMaBoostFull;
    u->invul_time = 5.0f;
    // Only a human unit that is not on auto-pilot gets its pad back; the other cases keep pad_off
    // as it stands.
    if (!u->cfg.cpu_pilot && !(link_play() && u->cfg.link_cpu) && !u->auto_pilot) u->pad_off = 0;
    MaMotMove(u);
    if (decided()) to_battle_end(u);
}

void brontar_sp::mamv_move(PlWork* u) {
    if (decided()) lock_for_result(u);
    u->pad.prev = u->pad.held;
    if (ai_driven(u)) EmMaMoveSpace(u);
    // Comes after the AI so that the auto-pilot's buttons replace whatever the AI has chosen, and
    // before PlSwSet so that they are processed in this update.
    if (u->auto_pilot) brontar_sp::ma_auto_sub(u);
    PlSwSet(u);
    brontar_sp::ma_move_sub(u);
    if (decided()) to_battle_end(u);
}

void brontar_sp::mamv_clear(PlWork* u) {
    const u8 step = Sys->clear_step;
    // Below clear step 5 a unit with clear_hold set is frozen completely; from 5 on it acts again.
    if (step < 5 && u->obj.clear_hold) return;
    if (step >= 6 && !u->hidden) {
        const s32 local = Sys2->local_slot & 7;
        bool hide;
        // In split screen only the local slot and the one after it stay visible. Otherwise the
        // other team is hidden, the local unit stays, and a team-mate is hidden when it stands too
        // near the viewing camera.
        if (Sys->split_screen) {
            hide = u->cfg.slot != local && u->cfg.slot != local + 1;
        } else if (u->cfg.team != pl_work(local % kPlayerWorkCount)->cfg.team) {
            hide = true;
        } else if (u->cfg.slot == local) {
            hide = false;
        } else {
            const s8 cam = Sys->view_slot >= 0 && Sys->view_slot < kCameraWorkCount ? Sys->view_slot : 0;
            const struct CameraWork& c = CameraWork[cam];
            const f32 dx = u->obj.pos[0] - c.eye[0], dy = u->obj.pos[1] - c.eye[1], dz = u->obj.pos[2] - c.eye[2];
            // The limit is twice the camera's own distance: at a distance of 100, a team-mate 150
            // from the eye is hidden and one at 250 stays.
            hide = std::sqrt(dx * dx + dy * dy + dz * dz) < 2.0f * c.use.main.distance;
        }
        // Hiding is one-way here, as the test above skips units already hidden. The weapon and
        // thruster values are cleared along with it.
        if (hide) {
            u->weapon_set = 0;
            thrust_hold(u) = 0;
            u->part_bits &= ~0x20u;
            u->hidden = 1;
        }
    }
    brontar_sp::ma_move_sub(u);
}

// ---- one action frame ---------------------------------------------------------------------------

void brontar_sp::ma_move_sub(PlWork* u) {
    // Counters run before the states, so a thruster hold renewed by a state lasts into the next
    // update. The lower body runs before the upper, and the per-kind effect hooks enclose both.
    const s32 k = ma_kind(u);
    PlCmdCheck(u);
    brontar_sp::ck_counter(u);
    CheckSpaceMArmor(u);
    MAEffMvBefore_jmp[k](u);
    lower_dispatch(u);
    upper_dispatch(u);
    MAEffMvAfter_jmp[k](u);
    PlSeMoveCheck(u);
}

void brontar_sp::ck_counter(PlWork* u) {
    ObjWork& o = u->obj;
    const f32 dt = u->mot_l.rate;
    // 1. The boost gauge: a boosting unit recovers only in flight that is not boosted.
    if (u->boost_recover_block) {
        // The block counts down only while neither of the two low action bits is set, so an action
        // in progress extends it.
        if (!(u->act_flags & 3)) u->boost_recover_block--;
    } else if (!u->air_state || (move_class(u) == 4 && !(u->act_flags & 0x40))) {
        if (u->boost_delay) {
            u->boost_delay--;
        } else {
            // The sum is made in 32 bits and clamped before it is narrowed, so a large
            // regeneration value cannot wrap the gauge negative.
            const s32 b = u->boost + (u->air_state == 0 ? u->boost_regen : u->boost_regen_air);
            u->boost = s16(b > kMaBoostFull ? kMaBoostFull : b);
        }
    }
    // 2. The looped thruster sound; the previous level is kept only while boosting.
    s8& hold = thrust_hold(u);
    // Thrusting states write 2 on each update. Once they stop, the count goes 2, 1, 0 and the loop
    // ends on the second update, which bridges a one-update gap between states. The loop starts
    // only in the air and from level 0.
    if (hold) {
        if (o.boost_se_level == 0 && u->air_state) CpSnd_pl_vo_loop_start(&o, 0, 3);
        if (--hold == 0) CpSnd_pl_vo_loop_stop(&o, 0, 3);
    } else if (o.boost_se_level) {
        CpSnd_pl_vo_loop_stop(&o, 0, 3);
    }
    o.boost_se_level = u->air_state ? hold : 0;
    // 3. Count-downs.
    if (u->jump_block > 0) u->jump_block--;
    if (u->atk_hold && --u->atk_hold == 0) u->act_flags &= ~0x3;
    if (o.ride_count > 0) o.ride_count--;
    if (o.ride_count == 0) o.ride_flags = 0;
    brontar::counter_tail(u, dt, 50.0f, 2, true);
    // 7. The push apart between units.
    if (u->push_hold) u->push_hold--;
}

// ---- parameters -------------------------------------------------------------------------------

void brontar_sp::ma_parmset(PlWork* u) {
    ::ma_parmset(u);
    // The space values are written after the shared set so that they replace its ground values. A
    // variant of 5 or more uses set 0.
    const s32 k = ma_kind(u);
    u->roll_center_y = SpMaRollCenterHeight[k];
    const s32 set = u->cfg.variant < 5 ? u->cfg.variant : 0;
    u->lock_range = SpMaDistArea[set][k][0];
    u->lock_range_stance = SpMaDistArea[set][k][1];
}

void brontar_sp::ma_parmset1(PlWork* u) {
    const s32 k = ma_kind(u);
    u->max_air_speed = SpMaMaxAirSpeed[k][0];
    u->max_rise_speed = SpMaMaxAirSpeed[k][1];
    u->jump_power = SpMaJumpPower[k][0];
    u->jump_thrust = SpMaJumpPower[k][1];
    u->gravity = SpMaJumpPower[k][2];
    u->rise_param = SpMaJumpPower[k][3];
    u->land_ang = MaLandAngle[k][0];
    u->land_ang2 = MaLandAngle[k][1];
    u->air_slide = MaAirFallSpeed[k];
    u->air_dash_speed = SpMaAirDashParaTbl[k][0];
    u->air_dash_accel = SpMaAirDashParaTbl[k][1];
    u->air_dash_time = SpMaAirDashParaTbl[k][2];
    u->jump_ang[0] = SpMaJumpAngle[k];
    u->run_speed = SpMaNmlRunSpeed[k];
    std::memcpy(u->start_run_speed, MaStartRunSpeed[k], sizeof u->start_run_speed);
    u->aqua_move_speed = MaAquaMoveSpeed[k];
    std::memcpy(u->start_aqua_speed, MaStartAquaSpeed[k], sizeof u->start_aqua_speed);
    u->aqua_float_speed = MaAquafloatSpeed[k];
    std::memcpy(u->roll_speed, SpMaRollSpeed[k], sizeof u->roll_speed);
    u->roll_max = SpMaMaxRollSpeed[k];
    u->roll_z = SpMaRollSpeedZ[k];
    const s16* b = campaign() ? SpMaBoostData1[k][camp_level(u)] : SpMaBoostData[k];
    u->boost = u->boost_max = b[0];
    u->boost_regen = b[1];
    u->boost_regen_air = b[2];
    u->boost_wait = b[3];
    // Columns 4 to 7 hold the first four costs; the fifth has no column and is cleared so that no
    // older cost remains.
    for (s32 i = 0; i < 4; i++) u->boost_cost[i] = b[4 + i];
    u->boost_cost[4] = 0;
    std::memcpy(u->slow_rate, MaSlowRate[k], sizeof u->slow_rate);
    step_values(u);
}

// ---- entrance ---------------------------------------------------------------------------------

void brontar_sp::ma_appear_init(PlWork* u) {
    ObjWork& o = u->obj;
    const s32 k = ma_kind(u);
    // The mechs' entrance set, with the Brontar's own delay field and float speed.
    const s16 delay = u->boost_delay;
    PlApParmSet(u);
    u->boost_delay = delay;
    u->boost_wait = PlApBoostData[3];
    u->aqua_float_speed = MaAquafloatSpeed[k];
    u->roll_max = SpMaMaxRollSpeed[k];
    u->boost_cost[4] = 0;
    std::memcpy(u->slow_rate, MaSlowRate[k], sizeof u->slow_rate);
    step_values(u);
    u->pad_off = 1;
    // Placement has four cases: campaign start, a unit already placed by others, a later life, and
    // the first entrance. Only the first entrance uses the random order tables, and it sets
    // first_app_done so that later lives take the restart path.
    if (campaign()) {
        PlPos1stSet(u);
    } else if (Sys->tutorial || (u->cfg.cpu_pilot && Sys2->game_kind != kVersus)) {
        // placed by the tutorial or by its spawner
    } else if (u->first_app_done) {
        SpPlRestartPosSet(u);
        u->cfg.app_mode = 7;
    } else {
        u->first_app_done = 1;
        const s32 team = u->cfg.team & 1;
        const s32 stage = Sys->stage_no >= 0 && Sys->stage_no < kAppStages ? Sys->stage_no : 0;
        const s32 i = AppRndPosPtr[team] < kAppOrders ? AppRndPosPtr[team] : 0;
        // Each team has its own cursor into the shuffled orders; it wraps to 0 after the last one,
        // so successive units of a team draw successive orders.
        AppRndPosPtr[team] = u8(i + 1 >= kAppOrders ? 0 : i + 1);
        // A weight group spans five entries: weight type 2 with order 3 gives 5 * 2 + 3 = 13.
        const s32 j = 5 * MaWeightType[k][team] + AppRndPos[team][i] % kAppOrders;
        const PlAppParmRec* e = appear_point(stage, j);
        std::memcpy(o.pos, e->pos, sizeof o.pos);
        o.pos[3] = 1.0f;
        u->cfg.app_mode = e->kind;
        u->app_kind = e->kind;
        // The facing is stored in 1/256 turns and scaled to 16 bits: 0x40 becomes 0x4000, a
        // quarter turn.
        o.ang[1] = (e->facing << 8) & 0xffff;
    }
    // Entrance 7 flies toward the battle centre, so the unit is turned fully to it, pitch
    // included; the others use only the yaw just set.
    if (u->cfg.app_mode == 7) {
        SpPlTurnToPointRate(u, centre(), 1.0f);
        ApCamSet(u);
    } else {
        SpPlTurnAY(u, o.ang[1]);
    }
    u->app_step = 0;
    ma_work(u)->app_step2 = 0;
    u->entry_done = 0;
    u->app_timer = 0;
    u->auto_timer = 0;
    o.speed = o.accel = 0.0f;
    u->time_rate = 0.0f;
    o.vec[0] = o.vec[1] = o.vec[2] = 0.0f;
    KX_TRACE("space ma_appear_init slot %d type %d at %.3f %.3f %.3f front %.4f %.4f %.4f", u->cfg.slot,
             u->cfg.app_mode, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]), double(u->base_mat[2][0]),
             double(u->base_mat[2][1]), double(u->base_mat[2][2]));
}

s32 brontar_sp::ma_app_range_ck(const PlWork* u) {
    // A true 3D distance with the limit included: an offset of (240, 320, 0) is 400 away and
    // counts as inside, while (300, 300, 0) is about 424 and does not.
    const f32 dx = u->obj.pos[0] - centre()[0], dy = u->obj.pos[1] - centre()[1], dz = u->obj.pos[2] - centre()[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= 420.0f ? 1 : 0;
}

s32 brontar_sp::ma_auto_p_range_ck(const PlWork* u) { return brontar_sp::ma_app_range_ck(u); }

s32 brontar_sp::ma_up_check(PlWork* u, f32 ahead, f32 up) {
    const f32 p[4] = {0.0f, up, ahead, 1.0f};
    f32 w[4];
    own_to_world(u, p, w);
    return EmObstacleObject(w) ? 1 : 0;
}

// With an obstacle 30 ahead, the script adds the back lever to whatever buttons it is already
// pressing.
void brontar_sp::ma_app_sub0(PlWork* u) {
    if (brontar_sp::ma_up_check(u, 30.0f, 0.0f)) u->pad.held |= kBack;
}

void brontar_sp::ma_appear_sub(PlWork* u) {
    const u8 type = u->cfg.unit_type;
    s8 kind = u->cfg.app_mode;
    // Only types 7 and 15 end in space, and kinds 0x26 and 0x27 have no boost
    // to end a type 7: anything else would hold the opening for good.
    if (kind != 15 && (kind != 7 || type == 0x26 || type == 0x27)) {
        kx_log("brontar", "slot %d type 0x%02x: space entrance type %d runs as type 15", u->cfg.slot, type, kind);
        KX_TRACE("space ma_appear_sub slot %d entrance %d as 15", u->cfg.slot, kind);
        u->cfg.app_mode = kind = 15;
        u->app_kind = 15;
    }
    if (uses_mech_entrance(u)) {
        SpAppearSub(u);
        return;
    }
    script_pad_clear(u);
    // Once done, the pad stays empty while the unit waits for the opening to finish.
    if (u->entry_done) return;
    u->boost = kMaBoostFull;
    if (kind == 15) {
        u->entry_done = 1;
        CamModeSet(u, 9);
        return;
    }
    u->cam_mode = 9;
    u->cam_step = 0;
    switch (u->app_step) {
    case 0:
        brontar_sp::ma_app_sub0(u);
        CamModeSet(u, 9);
        u->pad.held |= kBoost;
        u->app_step = 1;
        break;
    // Boost is pressed in step 0 and released here, then the boosting bit is tested. If the boost
    // did not start, step 0 presses it again, giving a fresh press and not a continuous hold.
    case 1:
        brontar_sp::ma_app_sub0(u);
        u->app_step = (u->act_flags & 0x40) ? 2 : 0;
        break;
    case 2:
        brontar_sp::ma_app_sub0(u);
        u->pad.held |= kBoost;
        if (brontar_sp::ma_app_range_ck(u)) {
            u->app_step = 3;
            // The pad stays empty for the next 30 updates while this runs down, and only then does
            // the camera return and the entrance count as done.
            u->app_timer = 30;
            keep_event_bit(u);
        }
        break;
    default:
        if (u->app_timer > 0) u->app_timer--;
        if (u->app_timer <= 0) {
            CamModeSet(u, 1);
            u->entry_done = 1;
        }
        break;
    }
}

// ---- auto-pilot -------------------------------------------------------------------------------

void brontar_sp::ma_auto_p_sub(PlWork* u) {
    const f32(*m)[4] = u->base_mat;
    const f32 d[3] = {centre()[0] - m[3][0], centre()[1] - m[3][1], centre()[2] - m[3][2]};
    // The offset to the centre is measured along the unit's own side and front axes. The up
    // component is left out, so this steering corrects yaw alone.
    const f32 x = d[0] * m[0][0] + d[1] * m[0][1] + d[2] * m[0][2];
    const f32 z = d[0] * m[2][0] + d[1] * m[2][1] + d[2] * m[2][2];
    const s32 a = gArcTan2(x, z) & 0xffff;
    // Within 0x1000 of straight ahead, which is 22.5 degrees either side, the unit boosts. Outside
    // it turns the shorter way: 0x4000 presses left, 0xc000 presses right, and exactly behind,
    // 0x8000, goes left.
    if (a <= 0x1000 || a >= 0xf000) u->pad.held |= kBoost;
    else u->pad.held |= a < 0x8001 ? kLeft : kRight;
    if (brontar_sp::ma_up_check(u, 30.0f, 0.0f)) u->pad.held |= kBack;
}

void brontar_sp::ma_auto_sub(PlWork* u) {
    if (uses_mech_entrance(u)) {
        SpAutoSub(u);
        return;
    }
    // A hit raises the auto-pilot to 2, and from then on the invulnerability is renewed to 30 on
    // each update until the auto-pilot ends.
    if (u->obj.hit_result) u->auto_pilot = 2;
    if (u->auto_pilot == 2) u->invul_time = 30.0f;
    script_pad_clear(u);
    u->boost = kMaBoostFull;
    u->cam_mode = 9;
    u->cam_step = 0;
    switch (u->auto_step) {
    case 0:
        u->auto_step = 1;
        u->auto_timer = 0;
        CamModeSet(u, 9);
        ApCamSet(u);
        break;
    case 1:
        brontar_sp::ma_auto_p_sub(u);
        if (brontar_sp::ma_auto_p_range_ck(u)) {
            u->auto_step = 2;
            keep_event_bit(u);
        }
        break;
    // Ends one update after the range was reached. Control returns to the pad only for a human
    // unit; an AI unit keeps pad_off unchanged.
    default:
        u->auto_pilot = 0;
        CamModeSet(u, 1);
        if (!u->cfg.cpu_pilot && !(link_play() && u->cfg.link_cpu)) u->pad_off = 0;
        u->boost = kMaBoostFull;
        KX_TRACE("space auto-pilot slot %d ends", u->cfg.slot);
        break;
    }
}
