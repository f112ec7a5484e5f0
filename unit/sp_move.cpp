// The per-frame driver of a space battle's units and the life cycle of a
// space mech: its phases (create, live, dying, erased), the steps of a live
// unit (set-up, fly-in, settle, move, battle over) and the fixed order of one
// frame (command word, counters, checks, type hooks, lower and upper action).
#include "unit/sp_move.h"

#include <cmath>
#include <cstring>

#include "battle/cock_lock.h"
#include "battle/one_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_ai.h"
#include "opponents/em_space.h"
#include "platform/log.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "services/unit_model.h"
#include "engine/util.h"
#include "unit/pl_act.h"
#include "unit/pl_change.h"
#include "unit/pl_check.h"
#include "unit/pl_face.h"
#include "unit/pl_gauge.h"
#include "unit/pl_ik.h"
#include "unit/pl_init.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_reload.h"
#include "unit/pl_se.h"
#include "unit/pl_trans.h"
#include "unit/pl_work.h"
#include "unit/unit_model_tbl.h"
#include "world/camera.h"
#include "world/camera_work.h"
#include "world/hit_set.h"
#include "world/pose.h"
#include "heavy/brontar/ma_space.h"
#include "heavy/battleship/bs_main.h"

namespace {

constexpr s8 kGameVersus = 1;
constexpr s8 kGameCampaign = 2;
constexpr s8 kGameLink = 4;

bool campaign() { return Sys2->game_kind == kGameCampaign; }
bool link_play() { return Sys2->game_kind == kGameLink; }
bool decided() { return Sys->result != 0; }
// The slot alone is not enough: a CPU pilot in the local slot does not count as the local player.
bool local_unit(const PlWork* u) { return u->cfg.slot == u8(Sys2->local_slot) && !u->cfg.cpu_pilot; }
// link_cpu counts only in link play; the other modes look at cpu_pilot alone.
bool ai_driven(const PlWork* u) { return u->cfg.cpu_pilot || (link_play() && u->cfg.link_cpu); }

void pad_clear(PlWork* u) { u->pad = PadSwWork{}; }

// Called last in a step, so that once a result stands PLMV_CLEAR overrides a step chosen earlier
// in the same frame, such as plmv_appear's PLMV_WAIT.
void end_test(PlWork* u) {
    if (!decided()) return;
    u->obj.step = PLMV_CLEAR;
    u->obj.step2 = 0;
}

void keep_bit7(PlWork* u) {
    u->event_req &= 0x80;
    u->event_shown &= 0x80;
}



// Runs after the frame's actions, so the matrices are built from the position and motion those
// actions left behind.
void pose_update(PlWork* u) {
    PlTrnDataToWork(u);
    PlIKposToWorld(u);
    PlMakeMat1(u);
    PlOptMakeMat(u);
}

// Modes 0 to 47 are shared by all types, 48 to 63 belong to the unit type: mode 50 calls entry 2
// of the type's own row. Any other mode is logged and the lower body does nothing this frame.
void lower_action(PlWork* u) {
    const s8 m = u->mode_l;
    if (m >= 0 && m < 48) PlspL_jmp_tbl[m](u);
    else if (m >= 48 && m < 64) SpMoveL_jmp[u->cfg.unit_type][m - 48](u);
    else kx_log("units", "slot %d: space lower mode %d has no action", u->cfg.slot, m);
}

// Split like the lower body, but kModeNone is a normal state here and returns without a log line.
void upper_action(PlWork* u) {
    const s8 m = u->mode_u;
    if (m == kModeNone) return;
    if (m >= 0 && m < 48) PlspU_jmp_tbl[m](u);
    else if (m >= 48 && m < 64) SpMoveU_jmp[u->cfg.unit_type][m - 48](u);
    else kx_log("units", "slot %d: space upper mode %d has no action", u->cfg.slot, m);
}

// Thruster loop: loop 8 on channel 0 for type 0x12, loop 0 on channel 3 for the others.
void thruster_loop(PlWork* u, bool start) {
    const bool t12 = u->cfg.unit_type == 0x12;
    if (start) CpSnd_pl_vo_loop_start(&u->obj, t12 ? 8 : 0, t12 ? 0 : 3);
    else CpSnd_pl_vo_loop_stop(&u->obj, t12 ? 8 : 0, t12 ? 0 : 3);
}

}  // namespace

namespace space {
// Indexed by obj.phase, so the order has to match the PHASE_ values; player_main rejects anything
// above PHASE_ERASE before the lookup.
const PlActFn plmain_jmp[4] = {Pl_Init_Space, pl_move, pl_die, pl_erase};
// Indexed by obj.step in the order of the PLMV_ values; pl_move checks the upper bound.
const PlActFn plmove_jmp[5] = {plmv_init, plmv_appear, plmv_wait, plmv_move, plmv_clear};
}  // namespace space

// ---- the update's pass -------------------------------------------------------------------------

void PlayerMoveSpace() {
    // Three passes fix the order: types from 0x30 up first, then 0x20 to 0x2f, then the mechs.
    // Each unit that runs sets its bit in mark, so it runs once per call even if its type changes
    // between passes.
    u32 mark = 0;
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        PlWork* u = pl_work(i);
        // Cleared for dead slots too. pl_move and pl_die set it again for a mech that ran, and a
        // hidden one keeps 0.
        u->obj.moved = 0;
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
        BrontarMainSpace(u);
    }
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        PlWork* u = pl_work(i);
        if (u->obj.alive != 1 || u->cfg.unit_type >= 0x20 || (mark >> i & 1)) continue;
        mark |= 1u << i;
        space::player_main(u);
    }
}

void space::player_main(PlWork* u) {
    // Both tests guard table lookups: the phase indexes plmain_jmp and the type indexes the
    // per-type tables further down.
    if (!unit_is_mech(u->cfg.unit_type) || u->obj.phase > PHASE_ERASE) {
        kx_log("units", "slot %d: space unit type 0x%02x in phase %d is not run", u->cfg.slot, u->cfg.unit_type,
               u->obj.phase);
        return;
    }
    plmain_jmp[u->obj.phase](u);
}

// ---- the phases -----------------------------------------------------------------------------------

void Pl_Init_Space(PlWork* u) {
    ObjWork& o = u->obj;
    const s32 type = u->cfg.unit_type;
    if (!unit_is_mech(type)) {
        kx_log("units", "slot %d: Pl_Init_Space of unit type 0x%02x refused", u->cfg.slot, type);
        return;
    }
    // An out-of-range variant or team falls back to 0 for the table lookups only; cfg keeps its
    // own value.
    const s32 kind = u->cfg.variant < kVariants ? u->cfg.variant : 0;
    const s32 team = u->cfg.team < kTeams ? u->cfg.team : 0;
    // 1.
    o.phase = u8(o.phase + 1);
    u->cam_mode = -1;
    o.clear_hold = 0;
    u->hidden = 0;
    u->event_req = u->event_shown = 0;
    u->in_space = 1;
    // 2. The motion packs: the damage pack and the space list of the type and weapon kind.
    u->dmg_mot_pack = Sys->motion_area;
    const MotionRecord& mr = SpacePlayerMotionTbl[type][kind];
    u->mot_pack = mr.data;
    PlMotPackCheck(u, mr.file, kMotionCommonSpace);
    // 3.
    o.root_bank = Pl_PackNo_Tbl[type];
    // The variants' model entries lie 32 bytes apart, so kind 3 reads at addr + 96. A type without
    // a table entry skips the call.
    if (PlayerModelTbl[team][type]) WorkModelSet(&o, ee_ptr(PlayerModelTbl[team][type].addr + 32u * u32(kind)), 0, 0);
    PlayerMdlSet(u);
    u->cfg.weapon_model = WeaponModelTbl[team][type] ? WeaponModelTbl[team][type].addr + 32u * u32(kind) : 0;
    u->cfg.opt_data = PlOptDataOf(type);
    u->part_count = PlPartsSuu[type];
    u->opt_part_count = PlOpPartsSuu[type];
    // 4.
    if (u->cfg.cpu_pilot && Sys2->game_kind != kGameVersus) u->final_death = u->cfg.cpu_pilot;
    else if (campaign()) u->final_death = u8(OneWork.change_due);
    else u->final_death = 0;
    // 5.
    pl_type_bytes(u, PlTypeTable[type]);
    if ((type == 0x04 && kind == 2) || (type == 0x13 && kind == 3)) u->cfg.can_stance = 1;
    // 6.
    o.team = u->cfg.team;
    pl_param_data(u, type);
    u->contrast_bits = PlContrastModel[type];
    // 7, 8.
    PlCollisionInit(&o, type);
    PlAtckDataInit(&o, type);
    // The unit is its own root. plmv_init sets the same four fields again.
    o.root_slot = u->cfg.slot;
    o.root_cpu = u->cfg.cpu_pilot;
    o.root_kind = o.kind;
    o.root = &o;
    o.atck_mask = 0x80;
    o.defence_mask = 0xf0;
    // 9.
    PlMotTransInit(u);
    RockOnSet(u);
    PlSetUp_jmp[type](u);
    // The phase was already raised above, so the unit goes through a first live frame within its
    // creation call, and PlHitSet then works on a posed unit.
    space::pl_move(u);
    PlHitSet(&o, 0, 0);
}

// The previous state is saved before the step can move the unit, and the matrices are built after
// it. An invalid step is logged, yet the unit is still posed. A hidden unit runs its step but asks
// for no drawing and leaves moved at 0.
void space::pl_move(PlWork* u) {
    pl_keep_previous(u);
    if (u->obj.step > PLMV_CLEAR) kx_log("units", "slot %d: space step %d is not run", u->cfg.slot, u->obj.step);
    else plmove_jmp[u->obj.step](u);
    SpMakePlBaseMat(u);
    pose_update(u);
    if (!u->hidden) {
        u->obj.trans_req = 1;
        u->obj.moved = 1;
    }
}

void space::pl_die(PlWork* u) {
    // result is the team number plus one, so team 0 matches 1. A human pilot's dying unit on that
    // team is erased early once clear_step reaches 6, unless time ran out, and the erase phase
    // gets its first call in the same frame.
    if (decided() && Sys->clear_step >= 6 && Sys->result == u->cfg.team + 1 && !Sys->time_over &&
        !u->cfg.cpu_pilot) {
        u->obj.phase = PHASE_ERASE;
        u->obj.step = u->obj.step2 = u->obj.step3 = 0;
        space::pl_erase(u);
        return;
    }
    pl_keep_previous(u);
    // The dying unit goes through the same frame as a live one, whatever obj.step holds: end_test
    // may write PLMV_CLEAR, but this phase never reads it. Unlike pl_move, no SpMakePlBaseMat call
    // follows.
    space::plmv_move(u);
    pose_update(u);
    u->obj.trans_req = 1;
    u->obj.moved = 1;
}

void space::pl_erase(PlWork* u) { pl_erase_with(u, true); }

// ---- the steps of a live unit ---------------------------------------------------------------------

void space::plmv_init(PlWork* u) {
    ObjWork& o = u->obj;
    const s32 type = u->cfg.unit_type;
    // Set first, so the next frame goes on with the fly-in; this step runs once.
    o.step = PLMV_APPEAR;
    keep_bit7(u);
    std::memset(u->base_mat, 0, sizeof u->base_mat);
    for (int i = 0; i < 4; i++) u->base_mat[i][i] = 1.0f;
    space::pl_parmset(u);
    space::pl_appear_init(u);
    u->cam_mode = -1;
    u->cam_step = 0;
    o.ang[0] = o.ang[2] = 0;
    o.speed = o.accel = 0.0f;
    o.trans = PlayerTrans;
    o.search_class = 15;
    o.hit_off = 0;
    o.ride_flags = 0;
    o.ride_count = 0;
    std::memset(o.atck_ring, 0, sizeof o.atck_ring);
    o.ring_index = 0;
    o.given_hit = o.hit_result = 0;
    o.hit_stop = 0;
    o.root_slot = u->cfg.slot;
    o.root_cpu = u->cfg.cpu_pilot;
    o.root_kind = o.kind;
    o.root = &o;
    u->air_state = 0;
    u->move_kind = 0;
    u->weapon_in_hand = 1;
    u->weapon_set = 0;
    u->glow_state = 0;
    o.boost_count = 0;
    u->act_flags = 0;
    u->act = u->upper_act = 0;
    u->mode_u = u->mode_l = 0;
    u->act_u = u->act_l = PlActWord{};
    u->lever_ang = 0;
    u->area_over = 0;
    u->auto_pilot = 0;
    u->lock_on_sw = 0;
    o.search_marks = 0;
    o.combo_count = 0;
    u->step_guard = 0;
    u->attack_lock = 0;
    u->face_looking = 0;
    u->boost_recover_block = 0;
    u->pending_req = 0;
    u->target_dir = u->target_octant = 0;
    o.turn[0] = 0;
    u->tilt_x = u->tilt_z = 0;
    u->lockers = 0;
    u->lock_state = 0;
    u->lock_target = nullptr;
    u->se_cue_u = u->se_cue_l = 0xff;
    // Puts back the type's full set of parts, which a death clears bit by bit.
    u->part_bits = PlTransBit[type];
    PlMotBaseSet(u);
    PlMotSetAll(u, 0, 0, 0, 0.0f);
    PlMakeMatNow(u);
    SpGetPlFrontVector(u, u->move_vec);
    SpGetPlFrontVector(u, u->move_vec2);
    // The starting hit direction is straight back from the front vector; die_mov_type00 slides
    // along this vector.
    for (int i = 0; i < 3; i++) o.space_hit_vec[i] = -u->move_vec[i];
    u->invul_time = 10.0f;
    pad_clear(u);
    // Same condition as ai_driven, so each pilot that plmv_move hands to EmMoveSpace has been
    // through EmInit.
    if (link_play() ? (u->cfg.cpu_pilot || u->cfg.link_cpu) : u->cfg.cpu_pilot) EmInit(u);
    // Comes last, so a type's own set-up can replace the defaults above.
    PlInit_jmp[type](u);
}

// The protection is renewed to 10 every frame before ck_counter takes one frame's rate from it,
// and the boost is refilled after the actions, so the fly-in costs the unit neither. It ends when
// the opening is over and entry_done is set; the pad is cleared then so that nothing held carries
// over.
void space::plmv_appear(PlWork* u) {
    if (decided()) pl_lock_for_result(u);
    u->invul_time = 10.0f;
    u->pad.prev = u->pad.held;
    SpAppearSub(u);
    PlSwSet(u);
    space::pl_move_sub(u);
    u->boost = kSpBoostFull;
    if (Sys->opening == 0 && u->entry_done) {
        pad_clear(u);
        u->obj.step = PLMV_WAIT;
    }
    end_test(u);
}

// Lasts a single frame: the next step is set at once, and only the motion advances, with no
// commands, counters or actions.
void space::plmv_wait(PlWork* u) {
    if (decided()) pl_lock_for_result(u);
    u->obj.step = PLMV_MOVE;
    space::pl_parmset1(u);
    u->cam_mode = 1;
    u->cam_step = 0;
    keep_bit7(u);
    u->boost = kSpBoostFull;
    // ck_counter takes the lower motion's rate from this each frame, so at rate 1 the protection
    // lasts 40 frames of play.
    u->invul_time = 40.0f;
    const bool human = link_play() ? !u->cfg.cpu_pilot && !u->cfg.link_cpu : !u->cfg.cpu_pilot;
    // The pad stays off while the auto-pilot is steering.
    if (human && !u->auto_pilot) u->pad_off = 0;
    PlMotMoveAll(u);
    end_test(u);
}

// The held buttons are kept as prev before anything can change them. The AI and then the
// auto-pilot run ahead of PlSwSet, and the frame's actions come after it. pl_die uses this step as
// well.
void space::plmv_move(PlWork* u) {
    if (decided()) pl_lock_for_result(u);
    u->pad.prev = u->pad.held;
    if (ai_driven(u)) EmMoveSpace(u);
    if (u->auto_pilot) SpAutoSub(u);
    PlSwSet(u);
    space::pl_move_sub(u);
    end_test(u);
}

void space::plmv_clear(PlWork* u) {
    const u8 end = Sys->clear_step;
    // Before clear_step 5 a held unit stands still; from 5 on the hold no longer counts.
    if (end < 5 && u->obj.clear_hold) return;
    if (end >= 6 && !u->hidden) {
        bool hide;
        const s32 local = Sys2->local_slot;
        if (Sys->split_screen) {
            // On a split screen the local slot and the one after it stay visible.
            hide = u->cfg.slot != local && u->cfg.slot != local + 1;
        } else if (u->cfg.team != pl_work(local & 3)->cfg.team) {
            hide = true;
        } else if (u->cfg.slot == local) {
            hide = false;
        } else {
            const s8 cam = Sys->view_slot >= 0 && Sys->view_slot < kCameraWorkCount ? Sys->view_slot : 0;
            const struct CameraWork& c = CameraWork[cam];
            const f32 dx = u->obj.pos[0] - c.eye[0], dy = u->obj.pos[1] - c.eye[1], dz = u->obj.pos[2] - c.eye[2];
            // A team-mate is hidden only when it is nearer to the camera than twice the camera's
            // own distance: with a distance of 100, anything within 200 goes.
            hide = std::sqrt(dx * dx + dy * dy + dz * dz) < 2.0f * c.use.main.distance;
        }
        if (hide) {
            u->glow_state = 0;
            // pl_move_sub below still runs ck_counter, which sees a count of 0 with a sound level
            // left over and stops the thruster loop.
            u->obj.boost_count = 0;
            u->part_bits &= ~0x20u;
            u->hidden = 1;
        }
    }
    space::pl_move_sub(u);
}

// ---- one frame -------------------------------------------------------------------------------------

void space::pl_move_sub(PlWork* u) {
    const s32 type = u->cfg.unit_type;
    PlCmdCheck(u);
    space::ck_counter(u);
    CheckSpacePlayer(u);
    PlEffMvBefore_jmp[type](u);
    lower_action(u);
    upper_action(u);
    // The flag is dropped before the second run, so the lower body runs at most twice a frame; a
    // request raised during that run waits for the next frame.
    if (u->lower_again) {
        u->lower_again = 0;
        lower_action(u);
    }
    PlEffMvAfter_jmp[type](u);
    PlFaceControl(u);
    PlSeMoveCheck(u);
}

// An act outside 0 to 63 is logged and loses only its own checks; the upper body and slow checks
// still run.
void CheckSpacePlayer(PlWork* u) {
    const s16 act = u->act;
    if (act >= 0 && act < 64) space::plcheckL_jmp[act](u);
    else kx_log("units", "slot %d: space act %d has no checks", u->cfg.slot, act);
    pl_check_Upper(u);
    pl_check_slow(u);
}

void space::ck_counter(PlWork* u) {
    ObjWork& o = u->obj;
    // Wake time, protection and the hit windows count in motion time and stretch when the motion
    // slows; the integer counters step once per frame.
    const f32 dt = u->mot_l.rate;
    // 1. The boost gauge.
    if (u->boost_recover_block) {
        // While this block is set, boost_wait stands still too, and the block itself counts only
        // when both low act_flags bits are clear.
        if (!(u->act_flags & 3)) u->boost_recover_block--;
    } else if (u->air_state == 1) {
        // no gain and no wait while boosting or rising
    } else if (u->boost_wait) {
        u->boost_wait--;
    } else {
        // Added up as s32 and capped before the cast, so the sum cannot overflow the s16 gauge.
        const s32 b = u->boost + (u->air_state == 0 ? u->boost_regen : u->boost_regen_air);
        u->boost = s16(b > kSpBoostFull ? kSpBoostFull : b);
    }
    // 2. The thruster loop sound.
    if (o.boost_count) {
        // boost_se_level holds last frame's remaining count. In the air with a count of 3 and
        // level 0, the loop starts and the count drops to 2; two frames later it reaches 0 and the
        // loop stops.
        if (o.boost_se_level == 0 && u->air_state) thruster_loop(u, true);
        if (--o.boost_count == 0) thruster_loop(u, false);
    } else if (o.boost_se_level) {
        // The count was cleared from elsewhere while the loop was running, so the stop is made
        // here.
        thruster_loop(u, false);
    }
    o.boost_se_level = u->air_state ? o.boost_count : 0;
    // 3, 4.
    if (u->jump_block) u->jump_block--;
    if (u->atk_hold && --u->atk_hold == 0) u->act_flags &= ~0x3;
    // The flags outlive the count by one frame: a count of 1 drops to 0 now and the flags go on
    // the next call.
    if (o.ride_count == 0) o.ride_flags = 0;
    else o.ride_count--;
    // 5, 6, 7.
    if (u->wake_time > 0.0f) u->wake_time -= dt;
    // Stagger returns to full in one go when the timer ends, not bit by bit.
    if (o.recover_timer && --o.recover_timer == 0) o.stagger = u->armor_max;
    PlReloadCheck(u);
    // 8. The free area.
    if (u->entry_done && u->auto_pilot == 0) {
        f32 past = 0.0f;
        u->area_over = u8(AreaOverCheck(u, &past));
        // The return starts only 50 or more past the edge, and for a CPU pilot only while em.state
        // is below 2. Since auto_pilot must be 0 to get here, the set-up below runs once per
        // return.
        if (u->area_over && past >= 50.0f && (!u->cfg.cpu_pilot || u->em.state < 2)) {
            // Mode 2 is for a unit with either 0x3000 flag set. Its 10 of protection is picked up
            // by the protection step below in this same frame.
            if (u->act_flags & 0x3000) {
                u->auto_pilot = 2;
                u->invul_time = 10.0f;
            } else {
                u->auto_pilot = 1;
            }
            KX_TRACE("auto-return slot %d mode %d past %.2f", u->cfg.slot, u->auto_pilot, double(past));
            // With both low flags set, the current action is dropped and the type's damage state
            // is reset before the auto-pilot takes over.
            if ((u->act_flags & 3) == 3) {
                PlSetFWorkL(u, 10);
                PlSetFWorkU(u);
                PlDamageInit_jmp[u->cfg.unit_type](u);
            }
            // Raises the hold to at least 10 without shortening a longer one.
            if (!(u->act_flags & 3) && u->atk_hold < 10) u->atk_hold = 10;
            u->pending_req = 0;
            u->auto_step = 0;
            u->auto_timer = 0;
            u->pad_off = 1;
            if (local_unit(u) && o.phase == PHASE_MAIN && !campaign() && Sys->side_face[u->cfg.team & 1]) {
                Sys->voice_state[1] = 4;
                if (!decided()) ope_voice_set(&o, 18);
            }
        }
    }
    // 9. Protection.
    if (u->invul_time > 0.0f) {
        u->invul_time -= dt;
        // hit_off is 0x80 while time is left and 0 on the frame it runs out. After that nothing is
        // written here, so a value set elsewhere, such as SpDieSet's 1, stays.
        if (u->invul_time <= 0.0f) {
            u->invul_time = 0.0f;
            o.hit_off = 0;
        } else {
            o.hit_off = 0x80;
        }
    }
    // 10. The hit windows.
    if (!(u->act_flags & 0x1000)) {
        // Both windows stand still while act_flags has 0x1000, which SpDieSet sets. Only the first
        // one resets combo_count when it closes.
        if (u->hit_window > 0.0f) {
            u->hit_window -= dt;
            if (u->hit_window <= 0.0f) {
                u->hit_window = 0.0f;
                o.combo_count = 0;
            }
        }
        if (u->hit_window2 > 0.0f) {
            u->hit_window2 -= dt;
            if (u->hit_window2 < 0.0f) u->hit_window2 = 0.0f;
        }
    }
    // 11.
    if (u->push_hold) u->push_hold--;
}
