// The per-frame unit driver of the ground battle and the life cycle of a mech.
#include "unit/pl_floor.h"
#include "unit/pl_move.h"
#include "unit/sp_move.h"
#include "world/camera.h"

#include <cmath>
#include <cstring>

#include "unit/pl_face.h"
#include "unit/pl_gauge.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_ai.h"
#include "platform/log.h"
#include "services/sound.h"
#include "unit/pl_act.h"
#include "unit/pl_appear.h"
#include "unit/pl_check.h"
#include "unit/pl_common.h"
#include "unit/pl_ik.h"
#include "unit/pl_motion.h"
#include "unit/pl_change.h"
#include "unit/pl_trans.h"
#include "unit/pl_input.h"
#include "unit/pl_reload.h"
#include "unit/pl_se.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/pose.h"
#include "world/work_trans.h"
#include "battle/one_work.h"
#include "battle/one_kx.h"
#include "weapons/effects/effect.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/battleship/bs_main.h"

namespace {

constexpr s8 kGameVersusKind = 1;
constexpr s8 kGameCampaignKind = 2;
constexpr s8 kGameLinkKind = 4;
// The refill in ck_counter stops at this value; plmv_appear and plmv_wait set the gauge to it
// outright.
constexpr s16 kBoostFull = 4000;

bool campaign() { return Sys2->game_kind == kGameCampaignKind; }
bool link_play() { return Sys2->game_kind == kGameLinkKind; }
bool decided() { return Sys->result != 0; }
bool local_unit(const PlWork* u) { return u->cfg.slot == u8(Sys2->local_slot) && !u->cfg.cpu_pilot; }
// A unit whose pad the CPU pilot writes.
bool ai_driven(const PlWork* u) { return u->cfg.cpu_pilot || (link_play() && u->cfg.link_cpu); }

// Wipes the whole pad record, held and previous state alike, so no press carries over into the
// next step.
void pad_clear(PlWork* u) { u->pad = PadSwWork{}; }

}  // namespace

// The battle is decided: no more hits, input or pad.
void pl_lock_for_result(PlWork* u) {
    // ck_counter rewrites hit_off while invul_time runs, so the lock taken before pl_move_sub can
    // be lost within the frame. to_battle_over takes it again afterwards.
    u->obj.hit_off = 1;
    pad_clear(u);
    u->pad_off = 1;
    u->pad_press_prev = 0;
}

void to_battle_over(PlWork* u) {
    u->obj.step = PLMV_CLEAR;
    // step2 at 0 lets plmv_clear run result_pose once.
    u->obj.step2 = 0;
    pl_lock_for_result(u);
}

void end_appearance_shot(PlWork* u) {
    // Only bit 7 of each of the two values survives.
    u->event_req &= 0x80;
    u->event_shown &= 0x80;
}

// Clears a record up to its configuration: the unit is gone.
void pl_remove_unit(PlWork* u) {
    // Has to come before the memset, while the object's fields are still intact.
    PushHitWork(&u->obj);
    // The configuration lies behind the cleared range and survives, so the caller can still read
    // or reset cfg fields after the removal.
    std::memset(static_cast<void*>(u), 0, offsetof(PlWork, cfg));
    u->obj.kind = 0;
    u->obj.pool = -1;
}

// The previous positions and angles, the motion times' previous values.
void pl_keep_previous(PlWork* u) {
    ObjWork& o = u->obj;
    // The older copy is taken first; in the other order both would end up holding the current
    // position.
    std::memcpy(o.old_pos2, o.old_pos, sizeof o.old_pos2);
    std::memcpy(o.old_pos, o.pos, sizeof o.old_pos);
    std::memcpy(u->prev_ang, o.ang, sizeof u->prev_ang);
    for (PlMotChannel* c : {&u->mot_u, &u->mot_l}) {
        // PlTimeCk* and PlTime2Ck* test the span from the previous to the current value, so this
        // copy must be made before the motion steps in the frame.
        c->elapsed_prev = c->elapsed;
        c->key_time_prev = c->key_time;
    }
}

namespace {

// Runs after the step has moved the unit. PlFloorCheck comes before PlMakeMat1, so the matrices
// are built from what the floor check leaves.
void pose_update(PlWork* u) {
    PlTrnDataToWork(u);
    PlIKposToWorld(u);
    PlFloorCheck(u);
    PlMakeMat1(u);
    PlOptMakeMat(u);
}

void dispatch_upper(PlWork* u) {
    const s8 m = u->mode_u;
    if (m == kModeNone) return;
    // Modes 0 to 47 are shared by all types, and 48 to 63 index the type's own row: mode 50 is
    // entry 2 there. Any other value falls back to footwork in the same frame, so the upper body
    // is not left without an action.
    if (m >= 0 && m < 48) PlcmU_jmp_tbl[m](u);
    else if (m >= 48 && m < 64) PlMoveU_jmp[u->cfg.unit_type][m - 48](u);
    else {
        kx_log("units", "slot %d: upper mode %d has no action, footwork", u->cfg.slot, m);
        KX_TRACE("level out of range slot %d upper mode %d", u->cfg.slot, m);
        PlSetFWorkU2(u, 8);
        plnmU_footwork(u);
    }
}

// ---- the battle-over step ------------------------------------------------------------

// The unit's bounding sphere in front of the current camera and inside the view.
bool in_shot(const PlWork* u) {
    const s8 cam = Sys->view_slot;
    if (cam < 0 || cam >= kCameraWorkCount) return false;
    const f32(*m)[4] = u->parts_mtx[0];
    const f32(*v)[4] = CameraWork[cam].view;
    f32 z = v[3][2];
    // Sums the view-space depth of the sphere centre, which is the root position moved along the
    // root matrix's second axis by cull_offset. Negative depth is in front of the camera.
    for (int i = 0; i < 3; i++) z += (m[3][i] + m[1][i] * u->obj.cull_offset) * v[i][2];
    return z < 0.0f && !BoundarySphereClip(&u->obj);
}

// The result pose: the first of 16 directions from the unit's yaw whose three
// rays (-1/16, 0, +1/16 turn around it) all miss the floor faces.
void result_pose(PlWork* u) {
    ObjWork& o = u->obj;
    o.speed = 0.0f;
    o.vec[0] = 0.0f;
    // Only a rise is cut; a unit that is falling keeps its downward speed and still comes down.
    if (o.vec[1] > 0.0f) o.vec[1] = 0.0f;
    // The rays start one unit above the floor under the unit, so the floor it stands on does not
    // count as a hit.
    f32 from[4] = {o.pos[0], GetFloorHit(o.pos) + 1.0f, o.pos[2], 1.0f};
    const f32 len = StclrCameraParamTbl[u->cfg.unit_type][0];
    for (s32 k = 0; k < 16; k++) {
        // 0x1000 is a sixteenth of a full 0x10000 turn, or 22.5 degrees. The present yaw is tried
        // first, and if all 16 directions are blocked the yaw stays as it is.
        const s32 dir = o.ang[1] + k * 0x1000;
        bool clear = true;
        for (s32 side = -1; side <= 1 && clear; side++) {
            // The mask wraps both ways: yaw 0 with side -1 gives -0x1000, which becomes 0xf000, or
            // 337.5 degrees.
            const f32 a = f32((dir + side * 0x1000) & 0xffff) * (6.2831853f / 65536.0f);
            const f32 to[4] = {from[0] + std::sin(a) * len, from[1], from[2] + std::cos(a) * len, 1.0f};
            f32 hit[4];
            if (GetFloorHit2(from, to, hit) == 0) clear = false;   // 0: a face was hit
        }
        if (clear) {
            o.ang[1] = dir & 0xffff;
            return;
        }
    }
}

// Hides a unit at the result: others' units in a split screen, the other
// team's, and teammates nearer to the eye than twice the camera distance.
void result_hide(PlWork* u) {
    PlHead* h = pl_head(u);
    // plmv_clear calls this on every frame from clear_step 6 on; a unit already hidden is left
    // alone, so the changes below are made once.
    if (u->hidden) return;
    const s32 local = Sys2->local_slot & 3;
    bool hide;
    if (Sys->split_screen) {
        hide = u->cfg.slot > 1;
    } else if (u->cfg.team != pl_work(local)->cfg.team) {
        hide = true;
    } else if (u->cfg.slot == local) {
        hide = false;
    } else {
        // Camera 0 stands in when view_slot names no camera, which keeps the index inside
        // CameraWork.
        const s8 cam = Sys->view_slot >= 0 && Sys->view_slot < kCameraWorkCount ? Sys->view_slot : 0;
        const struct CameraWork& c = CameraWork[cam];
        const f32 dx = u->obj.pos[0] - c.eye[0], dy = u->obj.pos[1] - c.eye[1], dz = u->obj.pos[2] - c.eye[2];
        hide = std::sqrt(dx * dx + dy * dy + dz * dz) < 2.0f * c.use.main.distance;
    }
    if (!hide) return;
    // With the count at 0, the ck_counter call later in the same frame stops a loop that
    // loop_se_prev still marks as playing.
    h->loop_se_count = 0;
    h->hidden_result = 1;
    u->part_bits &= ~0x20u;
    // pl_move reads this flag and no longer sets trans_req for the unit.
    u->hidden = 1;
}

}  // namespace

// ---- dispatch tables ------------------------------------------------------------------

const PlActFn plmain_jmp[4] = {Pl_Init_Ground, pl_move, pl_die, pl_erase};
// Indexed by obj.step, so the order must match the PLMV_ values; pl_move checks the upper bound
// before the call.
const PlActFn plmove_jmp[5] = {plmv_init, plmv_appear, plmv_wait, plmv_move, plmv_clear};

// ---- the update's pass over the unit records ------------------------------------------

void (*PlayerMoveMain_hook)() = nullptr;

// An installed hook replaces the whole pass, ground or space; nothing else runs after it.
void PlayerMoveMain() {
    if (PlayerMoveMain_hook) PlayerMoveMain_hook();
    else if (Sys->space_stage) PlayerMoveSpace();
    else PlayerMoveGround();
}

// Three passes fix the order: types from 0x30 up, then 0x20 to 0x2f, then the mechs. A mech riding
// a 0x28 unit therefore runs after its carrier has moved. The bits in mark keep a slot from
// running twice in one frame, even if its type changes between passes.
void PlayerMoveGround() {
    u32 mark = 0;
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        PlWork* u = pl_work(i);
        // Cleared for dead records too; pl_move and pl_die raise it again for the units they run.
        u->obj.trans_req = 0;
        if (u->obj.alive == 1 && u->cfg.unit_type >= 0x30) {
            mark |= 1u << i;
            BattleShipMain(u);
        }
    }
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        PlWork* u = pl_work(i);
        const u8 t = u->cfg.unit_type;
        if (u->obj.alive != 1 || t < 0x20 || t > 0x2f || (mark >> i & 1)) continue;
        mark |= 1u << i;
        BrontarMainGround(u);
    }
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        PlWork* u = pl_work(i);
        if (u->obj.alive != 1 || u->cfg.unit_type >= 0x20 || (mark >> i & 1)) continue;
        mark |= 1u << i;
        player_main(u);
    }
}

void player_main(PlWork* u) {
    // Type and phase both serve as table indices further down, so a bad value is logged and the
    // unit skipped for this frame.
    if (!unit_is_mech(u->cfg.unit_type) || u->obj.phase > PHASE_ERASE) {
        kx_log("units", "slot %d: unit type 0x%02x in phase %d is not run", u->cfg.slot, u->cfg.unit_type,
               u->obj.phase);
        return;
    }
    plmain_jmp[u->obj.phase](u);
}

// ---- the phases ------------------------------------------------------------------------

void pl_move(PlWork* u) {
    // Must precede the step, which changes the positions and motion times saved here.
    pl_keep_previous(u);
    if (u->obj.step > PLMV_CLEAR) {
        kx_log("units", "slot %d: step %d of the move phase is not run", u->cfg.slot, u->obj.step);
    } else {
        plmove_jmp[u->obj.step](u);
    }
    // The pose is rebuilt even when the step was out of range, so the matrices still follow the
    // record.
    pose_update(u);
    if (!u->hidden) {
        u->obj.trans_req = 1;
        u->obj.moved = 1;
    }
}

void pl_die(PlWork* u) {
    // result holds the team number plus one, so team 1 matches result 2. A human pilot of that
    // team skips the rest of the death and goes through pl_erase at once, which can restart the
    // unit.
    if (decided() && Sys->clear_step >= 6 && Sys->result == u->cfg.team + 1 && !Sys->time_over &&
        !u->cfg.cpu_pilot) {
        u->obj.phase = PHASE_ERASE;
        u->obj.step = u->obj.step2 = u->obj.step3 = 0;
        pl_erase(u);
        return;
    }
    pl_keep_previous(u);
    // Called directly, not through plmove_jmp, so a dying unit runs the move step whatever
    // obj.step says.
    plmv_move(u);
    pose_update(u);
    u->obj.trans_req = 1;
}

// Ends in one of three ways: the unit waits in this phase, its record is removed, or it starts
// again from plmv_init. Ground and space differ in the field that marks a counted unit and in the
// field reset for the restart.
void pl_erase_with(PlWork* u, bool space) {
    // Once the battle is decided nothing happens before clear_step 6, and from then on only a
    // human pilot of the team named by result gets past, provided time did not run out.
    if (decided()) {
        if (Sys->clear_step < 6) return;
        if (Sys->time_over || u->cfg.cpu_pilot || Sys->result != u->cfg.team + 1) return;
    }
    if (Sys->tutorial) {
        pl_remove_unit(u);
        return;
    }
    const s32 side = u->cfg.team & 1;
    if (u->cfg.cpu_pilot && Sys2->game_kind != kGameVersusKind) {
        // In the campaign a counted unit lowers extra_alive and the others cpu_alive. In the
        // remaining modes only uncounted units lower cpu_alive, and a counted one changes neither
        // here.
        const bool counted = space ? u->obj.mission_unit != 0 : u->obj.count_class != 0;
        if (campaign()) {
            if (counted) Sys2->extra_alive[side]--;
            else Sys->cpu_alive[side]--;
        } else if (!counted) {
            Sys->cpu_alive[side]--;
        }
        KX_TRACE("pl_erase slot %d removed side %d count %d", u->cfg.slot, side, Sys->cpu_alive[side]);
        pl_remove_unit(u);
        // pl_remove_unit leaves cfg alone, so the role has to be cleared by hand.
        if (campaign()) u->cfg.mission_role = 0;
        return;
    }
    bool changed = false;
    if (campaign() && OneWork.change_due) {
        // The request is used up even when kx_norikae_ck refuses it; the unit then restarts as it
        // was.
        OneWork.change_due = 0;
        if (kx_norikae_ck(u)) {
            PlNorikaeParaSet(u);
            changed = true;
        }
    }
    if (!changed) {
        // The next frame's player_main enters plmv_init through pl_move.
        u->obj.phase = PHASE_MAIN;
        u->obj.step = PLMV_INIT;
        if (space) u->cam_mode = -1;
        else u->entry_state = -1;
        u->entry_done = 0;
    }
    KX_TRACE("pl_erase slot %d restarts", u->cfg.slot);
    if (!local_unit(u) || decided() || campaign()) return;
    // Frame values 5, 6 and 7 of every 8 choose the first voice for team 0; frame 13 gives 5 and
    // does so. If side_face[0] is then zero no voice plays, because the else belongs to the outer
    // test.
    if ((Sys->game_frames & 7) >= 5 && u->cfg.team == 0) {
        if (Sys->side_face[0]) {
            ope_voice_set(&u->obj, 13);
            Sys->voice_state[1] = 3;
        }
    } else if (Sys->face_no[u->cfg.slot & 3]) {
        pi_voice_set(&u->obj, 13);
        Sys->voice_state[0] = 3;
    }
}

void pl_erase(PlWork* u) { pl_erase_with(u, false); }

// ---- the steps of the move phase -------------------------------------------------------

void plmv_init(PlWork* u) {
    ObjWork& o = u->obj;
    const s32 type = u->cfg.unit_type;
    // Set first, so this step runs for a single frame.
    o.step = PLMV_APPEAR;
    end_appearance_shot(u);
    pl_parmset(u);
    pl_appear_init(u);
    u->entry_state = -1;
    o.ang[0] = o.ang[2] = 0;
    o.speed = 0.0f;
    o.vec[0] = 0.0f;
    o.trans = PlayerTrans;
    o.search_class = 15;
    o.hit_off = 0;
    std::memset(o.atck_ring, 0, sizeof o.atck_ring);
    o.ring_index = 0;
    o.atck_serial = 0;
    o.given_hit = o.hit_result = 0;
    o.root_slot = u->cfg.slot;
    o.root_cpu = u->cfg.cpu_pilot;
    o.root_kind = o.kind;
    // The unit is its own root: root points at this very record, and the root_ fields above repeat
    // its own slot, pilot and kind.
    o.root = &o;
    u->weapon_in_hand = 1;
    u->act = u->upper_act = 0;
    u->mode_u = u->mode_l = 0;
    u->act_flags = 0;
    u->act_u = u->act_l = PlActWord{};
    u->auto_pilot = 0;
    u->air_state = 0;
    u->move_kind = 0;
    u->hand_model[0] = u->hand_model[1] = 0xff;
    u->part_bits = PlTransBit[type];
    // The base comes before the motion and the motion before the matrices. Blend 0 starts motion 0
    // directly, without mixing in the pose left in the record.
    PlMotBaseSet(u);
    PlMotSetAll(u, MOT_COMMON, 0, 0, 0.0f);
    PlMakeMatNow(u);
    KageSet(u, type);
    u->invul_time = 10.0f;
    pad_clear(u);
    if (ai_driven(u)) EmInit(u);
    // The type's own set-up comes last, so it can override any default written above.
    PlInit_jmp[type](u);
}

void plmv_appear(PlWork* u) {
    if (decided()) pl_lock_for_result(u);
    // Renewed on every frame, so the countdown in ck_counter cannot end the protection during the
    // entrance.
    u->invul_time = 10.0f;
    // Last frame's held buttons are kept before the pad is refreshed; taken later, old and new
    // would be equal and no press would show.
    u->pad.prev = u->pad.held;
    PlAppearSub(u);
    PlSwSet(u);
    pl_move_sub(u);
    u->entry_state = 2;
    u->boost = kBoostFull;
    // The unit leaves this step only when the opening is over and its own entrance is done,
    // whichever comes last.
    if (Sys->opening == 0 && u->entry_done) {
        u->obj.step = PLMV_WAIT;
        pad_clear(u);
        if (u->cfg.cpu_pilot) std::memcpy(u->em.t_point, u->obj.pos, sizeof u->em.t_point);
    }
    if (decided()) to_battle_over(u);
}

void plmv_wait(PlWork* u) {
    // Lasts one frame. pl_move_sub is not called here, so the motions advance but no action or
    // counter runs.
    u->obj.step = PLMV_MOVE;
    pl_parmset1(u);
    u->entry_state = 1;
    end_appearance_shot(u);
    u->boost = kBoostFull;
    u->invul_time = 40.0f;
    // Input opens only for a unit a person steers; CPU pilots, link CPU units and units on
    // auto-pilot keep pad_off.
    if (!u->cfg.cpu_pilot && !u->auto_pilot && !(link_play() && u->cfg.link_cpu)) u->pad_off = 0;
    PlMotMoveAll(u);
    if (decided()) to_battle_over(u);
}

void plmv_move(PlWork* u) {
    if (decided()) pl_lock_for_result(u);
    u->pad.prev = u->pad.held;
    // EmMove goes first and PlAutoSub after it, so the auto-pilot has the last word before PlSwSet
    // and pl_move_sub run.
    if (ai_driven(u)) EmMove(u);
    if (u->auto_pilot) PlAutoSub(u);
    PlSwSet(u);
    pl_move_sub(u);
    if (decided()) to_battle_over(u);
}

void plmv_clear(PlWork* u) {
    const u8 end = Sys->clear_step;
    // A held unit stays frozen until it is in the picture during clear_step 2 or 3, or until
    // clear_step reaches 5, so its closing action is not spent off screen.
    if (u->obj.clear_hold && (end == 2 || end == 3) && in_shot(u)) u->obj.clear_hold = 0;
    if (end < 5 && u->obj.clear_hold) return;
    if (end >= 6) {
        if (u->obj.step2 == 0) {
            u->obj.step2 = 1;
            result_pose(u);
        }
        result_hide(u);
    }
    if (campaign() && Sys->stage_no == 11 && u->cfg.cpu_pilot && u->em.state == 4) {
        u->obj.vec[1] = 0.0f;
        // Keeps such a unit above height 100: at 98 it is put back to 105, with its vertical speed
        // already zeroed.
        if (u->obj.pos[1] <= 100.0f) u->obj.pos[1] = 105.0f;
    }
    pl_move_sub(u);
}

// ---- one battle frame of the action machine --------------------------------------------

void pl_lower_action(PlWork* u) {
    // Same ranges as the upper dispatch, but there is no idle value: a mode outside 0 to 63 ends
    // in footwork.
    const s8 m = u->mode_l;
    if (m >= 0 && m < 48) PlcmL_jmp_tbl[m](u);
    else if (m >= 48 && m < 64) PlMoveL_jmp[u->cfg.unit_type][m - 48](u);
    else {
        kx_log("units", "slot %d: lower mode %d has no action, footwork", u->cfg.slot, m);
        KX_TRACE("level out of range slot %d lower mode %d", u->cfg.slot, m);
        PlSetFWorkL(u, 8);
        plnmL_footwork(u);
    }
}

// Commands, counters and checks come first, so the actions see this frame's state. The lower body
// acts before the upper, and the effect, face and sound steps after both see the final result.
void pl_move_sub(PlWork* u) {
    const s32 type = u->cfg.unit_type;
    PlCmdCheck(u);
    ck_counter(u);
    CheckGroundPlayer(u);
    PlEffMvBefore_jmp[type](u);
    pl_lower_action(u);
    dispatch_upper(u);
    if (u->lower_again) {
        // Cleared before the repeat, so the lower action runs at most twice a frame; a request
        // made during the repeat waits for the next one.
        u->lower_again = 0;
        pl_lower_action(u);
    }
    PlEffMvAfter_jmp[type](u);
    PlFaceControl(u);
    PlSeMoveCheck(u);
}

void CheckGroundPlayer(PlWork* u) {
    pl_check_ride(u);
    const s16 act = u->act;
    // An act outside 0 to 63 only loses its own check; the checks below still run.
    if (act >= 0 && act < 64) plcheckL_jmp[act](u);
    else kx_log("units", "slot %d: act %d has no checks", u->cfg.slot, act);
    pl_check_Upper(u);
    pl_check_aqua(u);
    pl_check_slow(u);
    PlStageCeilCheck(u);
}

void ck_counter(PlWork* u) {
    ObjWork& o = u->obj;
    PlHead* h = pl_head(u);
    // The float timers run down at the lower channel's rate, while the integer counters drop by
    // one each frame.
    const f32 dt = u->mot_l.rate;
    // Such a unit recharges at the ground rate even while air_state is 1.
    const bool water_class = u->cfg.aqua_type == 2 && (u->act_flags & 0x200);

    // 1. The boost gauge: no refill while the lock count runs (swimming and
    //    a while after it); it counts down only outside attacks.
    if (u->boost_recover_block) {
        if (!(u->act_flags & 3)) u->boost_recover_block--;
    } else if (u->air_state == 1 && !water_class) {
        // no recharge while boosting
    } else if (u->boost_wait > 0) {
        u->boost_wait--;
    } else {
        const s32 gain = (u->air_state == 0 || water_class) ? u->boost_regen : u->boost_regen_air;
        // Summed in 32 bits and then capped: 3990 plus a gain of 30 gives 4020, stored as 4000.
        const s32 b = u->boost + gain;
        u->boost = s16(b > kBoostFull ? kBoostFull : b);
    }

    // 2. The looped sound.
    const s32 sound = u->cfg.unit_type == 0x12 ? 8 : 0, channel = u->cfg.unit_type == 0x12 ? 0 : 3;
    if (h->loop_se_count) {
        // The loop starts only on the frame the count turns nonzero, and only if the unit is
        // airborne then. Whoever wants the sound to go on must keep renewing the count, as it
        // stops when the count reaches 0.
        if (h->loop_se_prev == 0 && u->air_state) CpSnd_pl_vo_loop_start(&o, sound, channel);
        if (--h->loop_se_count == 0) CpSnd_pl_vo_loop_stop(&o, sound, channel);
    } else if (h->loop_se_prev) {
        CpSnd_pl_vo_loop_stop(&o, sound, channel);
    }
    h->loop_se_prev = h->loop_se_count;

    // 3. Count-down bytes.
    if (u->jump_block > 0) u->jump_block--;
    if (u->edge_fall_timer > 0) u->edge_fall_timer--;
    if (u->floor_clamp_off > 0) u->floor_clamp_off--;
    // The two attack bits are cleared when the hold runs out, not before.
    if (u->atk_hold && --u->atk_hold == 0) u->act_flags &= ~0x3;
    if (o.ride_count > 0) o.ride_count--;
    if (o.ride_count == 0) o.ride_flags = 0;

    // 4. The short float timer.
    if (u->wake_time > 0.0f) u->wake_time -= dt;

    // 5. The armour comes back.
    if (o.recover_timer > 0 && --o.recover_timer == 0) o.stagger = u->armor_max;

    // 6.
    PlReloadCheck(u);

    // 7. The battle area and the auto-pilot.
    const PlWork* ride = reinterpret_cast<const PlWork*>(o.ride_obj);
    f32 over = 0.0f;
    // Riding a live CPU-piloted 0x28 unit with em.state below 2 only records area_over; the
    // auto-pilot below is not started for the rider.
    if (campaign() && (u->act_flags & 0x400) && ride && ride->obj.pool == -1 && ride->obj.alive &&
        ride->cfg.unit_type == 0x28 && ride->cfg.cpu_pilot && ride->em.state < 2) {
        u->area_over = u8(AreaOverCheck(u, &over));
    } else if (u->entry_done && u->auto_pilot == 0) {
        u->area_over = u8(AreaOverCheck(u, &over));
        // Control is taken only at 30 or more past the edge, so a small overstep just sets
        // area_over. A CPU unit with em.state 3 or higher is exempt.
        if (u->area_over && over >= 30.0f && (!u->cfg.cpu_pilot || u->em.state < 3)) {
            if (u->act_flags & 0x3000) {
                u->auto_pilot = 2;
                u->invul_time = 10.0f;
            } else {
                u->auto_pilot = 1;
            }
            KX_TRACE("auto-pilot slot %d mode %d past %.2f", u->cfg.slot, u->auto_pilot, double(over));
            // With both bits set the current action is broken off: an airborne unit drops at half
            // speed, one on the ground returns to footwork.
            if ((u->act_flags & 3) == 3) {
                if (u->air_state) {
                    u->edge_fall_timer = 30;
                    o.speed *= 0.5f;
                    o.vec[0] = 0.0f;
                    if (o.vec[1] > 0.0f) o.vec[1] = 0.0f;
                    PlSetFallL(u);
                } else {
                    PlSetFWorkL(u, 10);
                    PlSetFWorkU(u);
                }
                PlDamageInit_jmp[u->cfg.unit_type](u);
            }
            // Raises a short hold to 10 frames but leaves a longer one; it is skipped while an
            // attack bit is still set.
            if (!(u->act_flags & 3) && u->atk_hold < 10) u->atk_hold = 10;
            u->pending_req = 0;
            u->auto_step = 0;
            u->auto_timer = 0;
            u->pad_off = 1;
            if (local_unit(u) && o.phase == PHASE_MAIN && !campaign() && Sys->side_face[u->cfg.team & 1]) {
                Sys->voice_state[1] = 4;
                if (!decided()) ope_voice_set(&o, 9);
            }
        }
    }

    // 8. Entry protection.
    if (u->invul_time > 0.0f) {
        u->invul_time -= dt;
        // From 10.0 at rate 1.0 hits stay off for nine frames, and the tenth clears hit_off. This
        // overwrites other values of hit_off, including the 1 of pl_lock_for_result.
        if (u->invul_time > 0.0f) {
            o.hit_off = 0x80;
        } else {
            u->invul_time = 0.0f;
            o.hit_off = 0;
        }
    }

    // 9. The hit-count windows.
    if (!(u->act_flags & 0x1000)) {
        // Flag 0x1000 halts both windows, so the combo count cannot lapse while it is set.
        if (u->hit_window > 0.0f) {
            u->hit_window -= dt;
            if (u->hit_window <= 0.0f) o.combo_count = 0;
        }
        if (u->hit_window2 > 0.0f) u->hit_window2 -= dt;
    }

    // 10.
    if (u->air_dash > 0) u->air_dash--;
}
