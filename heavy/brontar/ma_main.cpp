// The ground Brontar driver: the life cycle of a Brontar's unit record (set-up,
// move, death, erase), the move steps of one life (start, entrance, hand-over,
// play, battle end), one action frame in its fixed order, and the per-update
// counters.
#include <cmath>
#include <cstring>

#include "battle/cock_lock.h"
#include "battle/one_work.h"
#include "engine/gmath.h"
#include "unit/pl_change.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_input.h"
#include "unit/pl_reload.h"
#include "unit/pl_ride.h"
#include "unit/pl_se.h"
#include "unit/pl_turn.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "heavy/brontar/kinds/ma26.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_rec.h"
#include "opponents/em_ma.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_tbl.h"
#include "heavy/heavy_model_tbl.h"
#include "opponents/em_ai.h"
#include "platform/log.h"
#include "services/load_map.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "unit/pl_gauge.h"
#include "unit/pl_init.h"
#include "unit/pl_motion.h"
#include "unit/pl_trans.h"
#include "weapons/effects/effect.h"
#include "world/camera.h"
#include "world/camera_work.h"
#include "world/floor.h"
#include "world/hit_check.h"
#include "world/hit_set.h"
#include "world/pose.h"
#include "battle/one_kx.h"

namespace {

// Runs a Brontar from set-up to a new life or removal. BrontarMainGround picks a routine by
// obj.phase, ma_move picks one by obj.step, and the steps that let the unit act share ma_move_sub,
// which ticks the counters before it runs the lower and then the upper state. Positions are saved
// before a step and matrices rebuilt after it, so the order inside ma_move and ma_die matters. A
// nonzero Sys->result sends the entrance, hand-over and play steps to the battle-end step and can
// hold a unit back from erasure.
constexpr s8 kVersus = 1, kCampaign = 2, kLink = 4;

bool campaign() { return Sys2->game_kind == kCampaign; }
bool link_play() { return Sys2->game_kind == kLink; }
bool decided() { return Sys->result != 0; }
// In link play a slot without cpu_pilot may still be run by the AI, through link_cpu.
bool ai_driven(const PlWork* u) { return u->cfg.cpu_pilot || (link_play() && u->cfg.link_cpu); }
bool local_unit(const PlWork* u) { return u->cfg.slot == u8(Sys2->local_slot) && !u->cfg.cpu_pilot; }

void pad_clear(PlWork* u) { u->pad = PadSwWork{}; }
// The entrance and play steps call this before the action frame and again through to_battle_end
// after it, because counter_tail rewrites hit_off in between.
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
void keep_event_bit(PlWork* u) {
    // Only bit 0x80 outlives the start of a life and the hand-over to play.
    u->event_req &= 0x80;
    u->event_shown &= 0x80;
}


void pose_update(PlWork* u) {
    MaTrnDataToWork(u);
    MaMakeMat(u);
    // Type 0x26 checks the floor between two matrix passes, so its floor check sees this update's
    // pose and the second pass follows the result.
    if (u->cfg.unit_type == 0x26) {
        MaFloorCheck(u);
        MaMakeMat2(u);
    }
    PlOptMakeMat(u);
}

void remove_unit(PlWork* u) {
    // Must run before the memset, while obj still holds its data.
    PushHitWork(&u->obj);
    // Stops short of cfg, so the slot, team and unit type survive. The zeroed phase selects
    // Ma_Init_Ground if the record is run again; kind and pool are restored below so that it still
    // reads as a unit record.
    std::memset(static_cast<void*>(u), 0, offsetof(PlWork, cfg));
    std::memset(ma_work(u), 0, sizeof(MaWork));
    u->obj.kind = OBJ_BRONTAR;
    u->obj.pool = -1;
}

// The centre of the bounding sphere is in the view of the current camera.
bool in_view(const PlWork* u) {
    const s8 cam = Sys->view_slot;
    if (cam < 0 || cam >= kCameraWorkCount) return false;
    const f32(*m)[4] = u->parts_mtx[0];
    f32 c[3];
    // Row 3 of the matrix is the position and row 1 the model's up axis; the sphere's centre lies
    // cull_offset along that axis.
    for (int i = 0; i < 3; i++) c[i] = m[3][i] + m[1][i] * u->obj.cull_offset;
    const f32(*v)[4] = CameraWork[cam].view;
    f32 p[3];
    for (int j = 0; j < 3; j++) p[j] = c[0] * v[0][j] + c[1] * v[1][j] + c[2] * v[2][j] + v[3][j];
    // The camera looks along negative z, so zero or more is beside or behind it. This test also
    // keeps the divisions below away from zero.
    if (p[2] >= 0.0f) return false;
    // Projects onto a plane 0.2 ahead with half sizes 0.1 and 0.075, and widens the limits by the
    // projected radius, so a partly visible sphere counts. With p = (1, 0, -2) and radius 0.5, x
    // is 0.1 and r is 0.05: in view, as 0.1 < 0.15.
    const f32 x = -0.2f * p[0] / p[2], y = -0.2f * p[1] / p[2], r = -0.2f * u->obj.cull_radius / p[2];
    return std::fabs(x) < 0.1f + r && std::fabs(y) < 0.075f + r;
}

// The first of 16 headings from `ang_y` whose three rays meet no floor face.
void free_heading(PlWork* u) {
    ObjWork& o = u->obj;
    const f32 from[4] = {o.pos[0], PlGetFloorHit(&o, o.pos) + 1.0f, o.pos[2], 1.0f};
    const f32 len = StclrCameraParamTbl[u->cfg.unit_type][0];
    for (s32 k = 0; k < 16; k++) {
        // A full turn is 0x10000, so 0x1000 is 22.5 degrees and 16 steps go round once. The three
        // rays cover the heading and one step to each side; if no heading is clear, the old one
        // stays.
        const s32 dir = o.ang[1] + k * 0x1000;
        bool clear = true;
        for (s32 side = -1; side <= 1 && clear; side++) {
            const s32 a = dir + side * 0x1000;
            const f32 to[4] = {from[0] + gSin(a) * len, from[1], from[2] + gCos(a) * len, 1.0f};
            f32 hit[4];
            if (GetFloorHit2(from, to, hit) == 0) clear = false;   // 0: a face was met
        }
        if (clear) {
            // The sum can pass a full turn: 0xf000 + 0x2000 = 0x11000 is stored as 0x1000.
            o.ang[1] = dir & 0xffff;
            return;
        }
    }
}

// Hides the unit for the battle-end set piece.
void clear_hide(PlWork* u) {
    // An already hidden unit returns at once, so the changes at the end are made once; ridden
    // units and types 0x28 and 0x2a stay visible.
    if (u->hidden || u->obj.ridden_by || u->cfg.unit_type == 0x28 || u->cfg.unit_type == 0x2a) return;
    const s32 local = Sys2->local_slot & 7;
    bool hide;
    if (Sys->split_screen) {
        // A split screen keeps the local slot and the one after it and hides the rest.
        hide = u->cfg.slot != local && u->cfg.slot != local + 1;
    } else if (u->cfg.team != pl_work(local % kPlayerWorkCount)->cfg.team) {
        hide = true;
    } else if (u->cfg.slot == local) {
        hide = false;
    } else {
        const s8 cam = Sys->view_slot >= 0 && Sys->view_slot < kCameraWorkCount ? Sys->view_slot : 0;
        const struct CameraWork& c = CameraWork[cam];
        const f32 dx = u->obj.pos[0] - c.eye[0], dy = u->obj.pos[1] - c.eye[1], dz = u->obj.pos[2] - c.eye[2];
        // A unit of the local player's team is hidden only when nearer to the eye than twice the
        // camera distance. The check repeats each update, so one that comes close later is hidden
        // then.
        hide = std::sqrt(dx * dx + dy * dy + dz * dz) < 2.0f * c.use.main.distance;
    }
    if (!hide) return;
    u->weapon_set = 0;
    thrust_hold(u) = 0;
    u->part_bits &= ~0x20u;
    u->hidden = 1;
}

void upper_dispatch(PlWork* u) {
    const s8 m = u->mode_u;
    if (m == kMaNone) return;
    // The mode is signed, so both ends are checked before it becomes an index. kMaNone is a normal
    // idle value and returns without a log line.
    if (m < 0 || m >= kMaUpperSlots) {
        kx_log("brontar", "slot %d: upper mode %d has no state", u->cfg.slot, m);
        return;
    }
    MAMove_jmp[ma_kind(u)][m](u);
}

void lower_dispatch(PlWork* u) {
    const s8 m = u->mode_l;
    if (m == kMaNone) return;
    if (m < 0 || m >= kMaLowerSlots) {
        kx_log("brontar", "slot %d: lower mode %d has no state", u->cfg.slot, m);
        return;
    }
    // Lower states are looked up by mode alone, shared by the kinds, while upper states have a
    // table row per kind.
    Macm_jmp_tbl[m](u);
}

using MaStepFn = void (*)(PlWork*);
// Entries sit at the value of obj.phase. Ma_Init_Ground raises the phase from 0 to 1, where
// ma_move stands, so reordering this table breaks the life cycle.
const MaFn ma_main_jmp[4] = {Ma_Init_Ground, ma_move, ma_die, ma_erase};
// Indexed by obj.step: mamv_init writes 1, mamv_appear 2, mamv_wait 3 and to_battle_end 4.
const MaFn mamove_jmp[5] = {mamv_init, mamv_appear, mamv_wait, mamv_move, mamv_clear};

}  // namespace

namespace brontar {
void keep_previous(PlWork* u) {
    ObjWork& o = u->obj;
    MaWork* w = ma_work(u);
    // The older position must be filled first; after the next copy old_pos already holds the
    // current one, and both would be equal.
    std::memcpy(o.old_pos2, o.old_pos, sizeof o.old_pos2);
    std::memcpy(o.old_pos, o.pos, sizeof o.old_pos);
    std::memcpy(u->prev_ang, o.ang, sizeof u->prev_ang);
    for (PlMotChannel* c : {&u->mot_u, &u->mot_l}) {
        c->elapsed_prev = c->elapsed;
        c->key_time_prev = c->key_time;
    }
    w->lean_x_prev = lean_x(u);
    w->lean_z_prev = lean_z(u);
}
}  // namespace brontar
using brontar::keep_previous;

void BrontarMainGround(PlWork* u) {
    // Keeps a foreign unit type or a phase past the table from reaching the jump.
    if (!unit_is_brontar(u->cfg.unit_type) || u->obj.phase > PHASE_ERASE) {
        kx_log("brontar", "slot %d: unit type 0x%02x in phase %d is not run", u->cfg.slot, u->cfg.unit_type, u->obj.phase);
        return;
    }
    ma_main_jmp[u->obj.phase](u);
}

void ma_motion_pack_set(PlWork* u) {
    const s32 k = ma_kind(u), type = u->cfg.unit_type;
    u->mot_pack = BrontarMotionTbl()[k].data;
    u->dmg_mot_pack = 0;
    if (u->mot_pack) {
        char why[200];
        // The pack is checked against the end of its load region before a motion is started from
        // it, and a failure ends in kx_fatal. A null pack skips the check.
        if (!MaMotPackCheck(u->mot_pack, load_region_end(u->mot_pack), type, why, sizeof why))
            kx_fatal("motion file %d (Brontar type 0x%02x): %s", kBrontarMotionFile[k], type, why);
    }
    u->obj.root_bank = Ma_PackNo_Tbl[k];
}

void Ma_Init_Ground(PlWork* u) {
    ObjWork& o = u->obj;
    const s32 k = ma_kind(u), type = u->cfg.unit_type;
    const s32 team = u->cfg.team < kTeams ? u->cfg.team : 0;
    if (!unit_is_brontar(type)) {
        kx_log("brontar", "slot %d: Ma_Init_Ground of unit type 0x%02x refused", u->cfg.slot, type);
        return;
    }
    // 1.
    o.phase = u8(o.phase + 1);
    o.clear_hold = 0;
    u->hidden = 0;
    u->event_req = u->event_shown = 0;
    u->in_space = 0;
    o.kind = OBJ_BRONTAR;
    // 2.
    ma_motion_pack_set(u);
    // 3.
    WorkModelSet(&o, &BrontarModelTbl()[team][k], 0, 0);
    PlayerMdlSet(u);
    // 4.
    u->cfg.opt_data = u32(22 + k);
    u->opt_part_count = MaOpPartsSuu[k];
    u->part_count = MaPartsSuu[k];
    u->contrast_bits = MaContrastModel[k];
    // 5. The pilot mark.
    if (u->cfg.cpu_pilot && Sys2->game_kind != kVersus) u->final_death = u->cfg.cpu_pilot;
    else if (campaign()) u->final_death = u8(OneWork.change_due);
    else u->final_death = 0;
    // 6. The configuration bytes.
    pl_type_bytes(u, MaTypeTable[k]);
    // 7. The stage ceiling.
    const s32 stage = Sys->stage_no >= 0 && Sys->stage_no < 23 ? Sys->stage_no : 0;
    const f32* lim = move_class(u) == 3 || move_class(u) == 4 ? MaStageLimitTbl[stage] : KxStageLimitTbl[stage];
    u->ceil_y = lim[0];
    u->ceil_y2 = lim[1];
    // 8.
    o.team = u->cfg.team;
    // armor_max is the value that damage and recovery later refill stagger to, so both start
    // equal.
    o.stagger = u->armor_max = MaParamData[k][1];
    u->guard_limit = MaParamData[k][2];
    o.dmg_class = u8(MaParamData[k][3] & 0xff);
    // 9. Every Brontar uses collision and attack block 21.
    PlCollisionInit(&o, 21);
    PlAtckDataInit(&o, 21);
    // 10.
    o.root_slot = u->cfg.slot;
    o.root_cpu = u->cfg.cpu_pilot;
    o.root_kind = o.kind;
    // A unit is its own root. MaDamageSet compares roots to tell a teammate's hit from the unit's
    // own.
    o.root = &o;
    o.atck_mask = 0x80;
    // 0xe8 sets bits 7, 6, 5 and 3, and 0xf0 sets bits 7, 6, 5 and 4: type 0x26 trades bit 4 for
    // bit 3.
    o.defence_mask = type == 0x26 ? 0xe8 : 0xf0;
    // 11.
    PlMotTransInit(u);
    RockOnSet(u);
    MASetUp_jmp[k](u);
    KX_TRACE("Ma_Init_Ground slot %d type 0x%02x", u->cfg.slot, type);
    // The first move step runs in the same update, so the record has a pose before set-up returns.
    ma_move(u);
}

void ma_move(PlWork* u) {
    keep_previous(u);
    if (u->obj.step > 4) kx_log("brontar", "slot %d: move step %d is not run", u->cfg.slot, u->obj.step);
    else mamove_jmp[u->obj.step](u);
    pose_update(u);
    // A hidden unit still moves and updates its matrices but makes no drawing request.
    if (!u->hidden) u->obj.trans_req = 1;
}

void ma_die(PlWork* u) {
    // When result holds only this team's bit (1 for team 0, 2 for team 1), a human-piloted unit
    // breaks off its death from clear_step 6 and is erased in this same update.
    if (decided() && Sys->clear_step >= 6 && Sys->result == (1 << (u->cfg.team & 1)) && !Sys->time_over &&
        !u->cfg.cpu_pilot) {
        u->obj.phase = PHASE_ERASE;
        u->obj.step3 = 0;
        u->obj.step2 = u->obj.step = 0;
        ma_erase(u);
        return;
    }
    keep_previous(u);
    // The dying unit shares the play step. If that step sets obj.step to 4 because the battle is
    // decided, nothing changes here, since ma_die does not look at the step.
    mamv_move(u);
    MaTrnDataToWork(u);
    MaMakeMat(u);
    PlOptMakeMat(u);
    u->obj.trans_req = 1;
}

void ma_erase(PlWork* u) {
    // The reverse of the test in ma_die: after a decision the record waits in the erase phase
    // until that test would pass, so CPU units and the other team's units are not reborn.
    if (decided() && (Sys->clear_step < 6 || Sys->result != (1 << (u->cfg.team & 1)) || Sys->time_over ||
                      u->cfg.cpu_pilot))
        return;
    if (Sys->tutorial) {
        remove_unit(u);
        return;
    }
    const s32 side = u->cfg.team & 1;
    // Outside versus play a CPU unit does not come back: its count drops by one and the record is
    // cleared. The campaign counts mission units in extra_alive, while other modes leave them
    // uncounted.
    if (u->cfg.cpu_pilot && Sys2->game_kind != kVersus) {
        if (campaign()) {
            if (u->obj.mission_unit) Sys2->extra_alive[side]--;
            else Sys->cpu_alive[side]--;
        } else if (u->obj.mission_unit == 0) {
            Sys->cpu_alive[side]--;
        }
        KX_TRACE("ma_erase slot %d freed side %d count %d", u->cfg.slot, side, Sys->cpu_alive[side]);
        remove_unit(u);
        // Written after the removal, because remove_unit leaves cfg alone.
        if (campaign()) u->cfg.mission_role = 0;
        return;
    }
    bool changed = false;
    if (campaign() && OneWork.change_due) {
        // Cleared before the check, so a refused change is not tried again at the next death.
        OneWork.change_due = 0;
        if (kx_norikae_ck(u)) {
            PlNorikaeParaSet(u);
            changed = true;
        }
    }
    if (!changed) {
        // The new life starts at mamv_init, not Ma_Init_Ground, so the model, motion pack and
        // collision set-up are kept.
        u->obj.phase = PHASE_MAIN;
        u->obj.step = 0;
        u->cam_mode = -1;
        u->entry_done = 0;
    }
    KX_TRACE("ma_erase slot %d new life", u->cfg.slot);
    if (!local_unit(u) || decided() || campaign()) return;
    // The frame counter acts as a die: remainders 5, 6 and 7, three in eight, choose ope_voice_set
    // for team 0. If side_face[0] is empty then, no voice plays.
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

// ---- move steps -------------------------------------------------------------------------------

void mamv_init(PlWork* u) {
    ObjWork& o = u->obj;
    const s32 k = ma_kind(u), type = u->cfg.unit_type;
    o.step = 1;
    keep_event_bit(u);
    ma_parmset(u);
    ma_appear_init(u);
    brontar::life_reset(u);
    // 8 to 11.
    if (type == 0x21 || type == 0x29) KageSet(u, type);
    u->invul_time = 10.0f;
    pad_clear(u);
    if (ai_driven(u)) EmMaInit(u);
    // Comes last so that a kind can override what life_reset has just written.
    MAInit_jmp[k](u);
}

void mamv_appear(PlWork* u) {
    if (decided()) lock_for_result(u);
    u->invul_time = 10.0f;
    // The old held buttons must be saved before PlSwSet updates the pad, or new presses could not
    // be told from held ones.
    u->pad.prev = u->pad.held;
    ma_appear_sub(u);
    PlSwSet(u);
    ma_move_sub(u);
    u->cam_mode = 2;
    u->cam_step = 0;
    u->boost = kMaBoostFull;
    // Both the opening and the unit's own entrance must be over. Until then each update refills
    // protection and boost.
    if (Sys->opening == 0 && u->entry_done) {
        u->obj.step = 2;
        pad_clear(u);
        if (u->cfg.cpu_pilot) std::memcpy(u->em.t_point, u->obj.pos, sizeof u->em.t_point);
    }
    // Placed last so that step 4 overrides the step 2 just written.
    if (decided()) to_battle_end(u);
}

void mamv_wait(PlWork* u) {
    // Written first: this step lasts one update, and a decided battle can still replace the 3 with
    // 4 below.
    u->obj.step = 3;
    ma_parmset1(u);
    u->cam_mode = 1;
    u->cam_step = 0;
    keep_event_bit(u);
    u->boost = kMaBoostFull;
    u->invul_time = 5.0f;
    // Gives the pad back to a human player only; AI-driven and auto-piloted units keep it off.
    if (!u->cfg.cpu_pilot && !(link_play() && u->cfg.link_cpu) && !u->auto_pilot) u->pad_off = 0;
    MaMotMove(u);
    if (decided()) to_battle_end(u);
}

void mamv_move(PlWork* u) {
    if (decided()) lock_for_result(u);
    u->pad.prev = u->pad.held;
    if (ai_driven(u)) EmMaMove(u);
    // Runs after the AI and before PlSwSet, so the auto-pilot acts on the pad last.
    if (u->auto_pilot) ma_auto_sub(u);
    PlSwSet(u);
    ma_move_sub(u);
    if (decided()) to_battle_end(u);
}

void mamv_clear(PlWork* u) {
    ObjWork& o = u->obj;
    const u8 step = Sys->clear_step;
    // A held unit skips its whole action frame. The hold ends when the unit is in view during
    // clear_step 2 or 3, and from step 5 on it is ignored.
    if (o.clear_hold && (step == 2 || step == 3) && in_view(u)) o.clear_hold = 0;
    if (step < 5 && o.clear_hold) return;
    if (step < 6) {
        ma_move_sub(u);
        return;
    }
    // Once per battle end, as to_battle_end zeroes step2: the unit stops, loses upward speed but
    // not a fall, and turns to an open heading.
    if (o.step2 == 0) {
        o.step2 = 1;
        o.speed = o.accel = 0.0f;
        if (speed_y(u) > 0.0f) speed_y(u) = 0.0f;
        free_heading(u);
    }
    clear_hide(u);
    ma_move_sub(u);
}

// ---- one action frame ---------------------------------------------------------------------------

void ma_move_sub(PlWork* u) {
    const s32 k = ma_kind(u);
    PlCmdCheck(u);
    ma_ck_counter(u);
    CheckGroundMArmor(u);
    MAEffMvBefore_jmp[k](u);
    // The lower state goes first, and mode_u is read only afterwards, so an upper mode it changes
    // takes effect in this update.
    lower_dispatch(u);
    upper_dispatch(u);
    MAEffMvAfter_jmp[k](u);
    PlSeMoveCheck(u);
}

// A Brontar's state at the start of each life, on the ground and in space:
// pose, hit and root bytes, actions, lock and the first motion.
void brontar::life_reset(PlWork* u) {
    ObjWork& o = u->obj;
    MaWork* w = ma_work(u);
    const s32 k = ma_kind(u);
    u->cam_mode = -1;
    o.ang[0] = o.ang[2] = 0;
    o.speed = o.accel = 0.0f;
    lean_x(u) = 0;
    lean_z(u) = 0;
    o.trans = BrontarTrans;
    // The per-life reset.
    o.hit_off = 0;
    o.ride_flags = 0;
    std::memset(o.atck_ring, 0, sizeof o.atck_ring);
    o.ring_index = 0;
    o.atck_serial = 0;
    o.given_hit = o.hit_result = 0;
    o.search_class = 14;
    o.root_slot = u->cfg.slot;
    o.root_cpu = u->cfg.cpu_pilot;
    o.root_kind = o.kind;
    o.root = &o;
    u->cam_step = 0;
    u->air_state = 0;
    u->weapon_in_hand = 1;
    u->weapon_set = 0;
    thrust_hold(u) = 0;
    u->act_flags = 0;
    u->act = u->upper_act = 0;
    u->mode_u = u->mode_l = 0;
    u->act_u = u->act_l = PlActWord{};
    u->area_over = 0;
    u->auto_pilot = 0;
    o.combo_count = 0;
    u->water_latch = 0;
    u->boost_recover_block = 0;
    u->pending_req = 0;
    w->react_timer = 0;
    o.ridden_by = 0;
    u->lock_on_sw = 0;
    o.target = nullptr;
    u->lock_state = 0;
    u->move_kind = 0;
    u->se_cue_u = u->se_cue_l = 0xff;
    w->boost_over = 0;
    // 5, 6, 7.
    u->part_bits = MaTransBit[k];
    MaActSetL(u, 0);
    MaActSetU(u, 0);
    MaMotBaseSet(u);
    // The motion has to be set before MaMakeMatNow, so that the matrices show its first frame.
    MaMotSet(u, 0, 0, 0, 0.0f);
    MaMakeMatNow(u);
}

// The end of both drivers' counters: knock-back and stagger recovery, the
// magazines, the auto-pilot's start outside the free area (ground 30.0 out
// and a CPU retreat below 3; space 50.0 and below 2, with its own voice),
// protection and the damage windows.
void brontar::counter_tail(PlWork* u, f32 dt, f32 margin, s8 retreat_below, bool space) {
    ObjWork& o = u->obj;
    MaWork* w = ma_work(u);
    if (w->knock_timer > 0.0f) w->knock_timer -= dt;
    // Stagger comes back all at once when the timer runs out, not bit by bit, and a timer already
    // at 0 does nothing.
    if (o.recover_timer > 0 && --o.recover_timer == 0) o.stagger = u->armor_max;
    PlReloadCheck(u);
    // The free area: the auto-pilot starts `margin` outside it.
    if (u->entry_done && u->auto_pilot == 0) {
        f32 over = 0.0f;
        u->area_over = u8(AreaOverCheck(u, &over));
        // Starts only while no auto-pilot is active. A CPU unit whose retreat_state has reached
        // the limit is left to its own AI.
        if (u->area_over && over >= margin && (!u->cfg.cpu_pilot || u->em.retreat_state < retreat_below)) {
            // 0x3000 includes the 0x1000 that damage sets, so a unit caught mid-reaction gets mode
            // 2 and protection.
            if (u->act_flags & 0x3000) {
                u->auto_pilot = 2;
                u->invul_time = 10.0f;
            } else {
                u->auto_pilot = 1;
            }
            KX_TRACE("%sauto-pilot slot %d mode %d past %.2f", space ? "space " : "", u->cfg.slot, u->auto_pilot, double(over));
            if (u->cfg.unit_type != 0x26 && (u->act_flags & 3) == 3) {
                o.speed *= 0.5f;
                o.accel = 0.0f;
                if (speed_y(u) > 0.0f) speed_y(u) = 0.0f;
                MaSetNormal(u, 10);
            }
            // Raises atk_hold to at least 10; ma_ck_counter clears the low two bits of act_flags
            // when it runs out.
            if (!(u->act_flags & 3) && u->atk_hold < 10) u->atk_hold = 10;
            u->pending_req = 0;
            u->auto_step = 0;
            w->auto_state2 = 0;
            u->pad_off = 1;
            if (local_unit(u) && o.phase == PHASE_MAIN && !campaign() && Sys->side_face[u->cfg.team & 1]) {
                Sys->voice_state[1] = 4;
                if (!decided()) ope_voice_set(&o, space ? 18 : 9);
            }
        }
    }
    // Protection.
    if (u->invul_time > 0.0f) u->invul_time -= dt;
    // hit_off is rewritten on each pass, so a value set elsewhere lasts only until the next one.
    // With invul_time 2.0 and dt 1.0, this pass leaves 1.0 and protection, and the next leaves 0
    // and none.
    if (u->invul_time <= 0.0f) {
        u->invul_time = 0.0f;
        o.hit_off = 0;
    } else {
        o.hit_off = 0x80;
    }
    // Damage windows.
    if (!(u->act_flags & 0x1000)) {
        if (u->hit_window > 0.0f) {
            u->hit_window -= dt;
            if (u->hit_window <= 0.0f) {
                u->hit_window = 0.0f;
                // Only the first window ends the combo; hit_window2 just runs out.
                o.combo_count = 0;
            }
        }
        if (u->hit_window2 > 0.0f) {
            u->hit_window2 -= dt;
            if (u->hit_window2 <= 0.0f) u->hit_window2 = 0.0f;
        }
    }
}

void ma_ck_counter(PlWork* u) {
    ObjWork& o = u->obj;
    MaWork* w = ma_work(u);
    // Float timers follow the lower motion's rate, so at 0.5 a window of 40 lasts 80 updates.
    // Integer counters drop by one per update regardless.
    const f32 dt = u->mot_l.rate;
    // 1. The boost gauge.
    if (u->boost_recover_block) {
        // The block counts down only while the low two bits of act_flags are clear.
        if (!(u->act_flags & 3)) u->boost_recover_block--;
    } else {
        const bool in_air_use = u->air_state == 1;
        // With air_state 1 the gauge normally stays still; move class 4 without flag 0x40 and body
        // class 2 with flag 0x200 are the exceptions.
        const bool recovers = !in_air_use || (move_class(u) == 4 && !(u->act_flags & 0x40)) ||
                              (body_class(u) == 2 && (u->act_flags & 0x200));
        if (recovers) {
            if (u->boost_delay) {
                u->boost_delay--;
            } else {
                const s32 gain = u->air_state == 0 || (body_class(u) == 2 && (u->act_flags & 0x200)) ? u->boost_regen
                                                                                                    : u->boost_regen_air;
                // Added in 32 bits and clamped before the cast, so a large gain cannot wrap the
                // s16.
                const s32 b = u->boost + gain;
                u->boost = s16(b > kMaBoostFull ? kMaBoostFull : b);
            }
        }
    }
    // 2. The looped thruster sound.
    s8& hold = thrust_hold(u);
    if (hold) {
        // boost_se_level keeps last update's hold, so zero means the loop is not yet running. A
        // hold of 3 set in the air starts the sound and stops it on the third update.
        if (o.boost_se_level == 0 && u->air_state) {
            if (u->cfg.unit_type == 0x21) CpSnd_pl_vo_loop_stop(&o, 0x12, 0);
            CpSnd_pl_vo_loop_start(&o, 0, 3);
        }
        if (--hold == 0) CpSnd_pl_vo_loop_stop(&o, 0, 3);
    } else if (o.boost_se_level) {
        // Covers a hold zeroed from outside, as clear_hide does, which would otherwise leave the
        // loop playing.
        CpSnd_pl_vo_loop_stop(&o, 0, 3);
    }
    o.boost_se_level = hold;
    // 3. Count-downs.
    if (u->edge_fall_timer > 0) u->edge_fall_timer--;
    if (u->jump_block > 0) u->jump_block--;
    // When the hold ends, the low two bits of act_flags are released with it.
    if (u->atk_hold && --u->atk_hold == 0) u->act_flags &= ~0x3;
    if (u->water_latch > 0) u->water_latch--;
    if (o.ride_count > 0) o.ride_count--;
    if (o.ride_count == 0) o.ride_flags = 0;
    brontar::counter_tail(u, dt, 30.0f, 3, false);
    // 10.
    if (w->react_timer) w->react_timer--;
}
