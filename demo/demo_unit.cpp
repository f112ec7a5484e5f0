/*
 * Runs the scene actors in PlayerWork. SbyPlWorkInit fills the slots from the scene's type, team
 * and variant lists; SbyPlayerMoveMain then updates them, with obj.phase leading each mech or
 * Brontar through set-up, moving, dying and erasing. An actor follows three bytes of its PlHead:
 * demo_cmd[1] picks the motion routine, [2] the turn and [3] the movement. Both families share
 * these routines and move_common, but have their own tables, hooks and pose functions. WeaponMat
 * draws the hand weapons with the part matrices.
 */
#include "demo/demo_unit.h"

#include <cstring>

#include "battle/game_setup.h"
#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/model_env.h"
#include "engine/trace.h"
#include "platform/memory.h"
#include "services/unit_model.h"
#include "engine/util.h"
#include "services/load_tables.h"
#include "services/unit_loaders.h"
#include "unit/pl_floor.h"
#include "unit/pl_init.h"
#include "unit/pl_move.h"
#include "unit/pl_se.h"
#include "unit/pl_trans.h"
#include "unit/unit_model_tbl.h"
#include "weapons/effects/effect.h"
#include "world/hit_set.h"
#include "engine/system_work.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_tbl.h"
#include "heavy/heavy_model_tbl.h"
#include "unit/ground/pl_frame.h"
#include "services/sound.h"
#include "unit/pl_ik.h"
#include "unit/pl_turn.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "world/pose.h"
#include "heavy/battleship/bs_main.h"

namespace sby {

using UnitFn = void (*)(PlWork*);

void plmv_none(PlWork*) {}

// Status 2 ends the current motion. If demo_queue[0] is set, the queued motion starts and the
// command stays on; otherwise the command clears itself and the next update runs plmv_none.
void plmv_mot01(PlWork* u) {
    const s32 st = u->obj.kind == OBJ_BRONTAR ? MaMotMove(u) : PlMotMoveAll(u);
    if (st != 2) return;
    PlHead& h = *pl_head(u);
    if (h.demo_queue[0]) {
        h.demo_queue[0] = 0;
        DmMotSetAll(u, h.demo_queue[1], h.demo_queue[2], h.demo_queue[3], 0.0f);
    } else {
        h.demo_cmd[1] = 0;
        h.demo_queue[1] = h.demo_queue[2] = h.demo_queue[3] = 0;
    }
}

void plmv_turn01(PlWork* u) {
    for (int i = 0; i < 3; i++) u->obj.ang[i] += u->obj.turn[i];
}

// The turn is added before the count is tested, so turn_frames 3 gives three steps and a count of
// 0 still gives one. plmv_turn01 has no count and goes on until demo_cmd[2] changes.
void plmv_turn02(PlWork* u) {
    plmv_turn01(u);
    PlHead& h = *pl_head(u);
    h.turn_frames -= 1.0f;
    if (h.turn_frames <= 0.0f) h.demo_cmd[2] = 0;
}

// plmv_move01 follows the facing angle, so a turn bends the path; plmv_move02 follows move_dir, so
// an actor can travel one way while facing another.
void plmv_move01(PlWork* u) { Pl_RateXYZ(u, u->obj.ang[1]); }
void plmv_move02(PlWork* u) { Pl_RateXYZ(u, u->move_dir); }

namespace {

// The scenes' copies of the per-type hooks: the battle's, except these.
void Pl12_Init_DEMO(PlWork* u) {
    Pl12Area* a = type_area_of<Pl12Area>(u);
    a->hand_mask = u8((a->hand_present[1] << 1) | a->hand_present[0]);
    CpSnd_pl_vo_loop_start(&u->obj, 5, 0);
}
void Pl07_EffMoveAfter_DEMO(PlWork*) {}
// The step from 1 to 0 stops the loop: a hold of 3 does so on the third update. A hold already at
// 0 returns early, so the stop is not repeated.
void count_loop_down(PlWork* u, s32 loop) {
    if (u->hover_hold == 0) return;
    if (--u->hover_hold == 0) CpSnd_pl_vo_loop_stop(&u->obj, loop, 0);
}
void Pl10_EffMoveAfter_DEMO(PlWork* u) { count_loop_down(u, 4); }
void Pl11_EffMoveAfter_DEMO(PlWork* u) {
    type_area_of<Pl11Area>(u)->on_ground = 1;
    count_loop_down(u, 7);
}
void Pl12_EffMoveAfter_DEMO(PlWork*) {}

struct HookTables {
    PlHookFn init[kMechTypes];
    PlHookFn before[kMechTypes];
    PlHookFn after[kMechTypes];
};
// Copies the battle tables once, when sby_hooks is initialised: they must hold their entries by
// then, and later changes to them do not reach the scenes.
HookTables scene_hooks() {
    HookTables t{};
    for (int i = 0; i < kMechTypes; i++) {
        t.init[i] = PlInit_jmp[i];
        t.before[i] = PlEffMvBefore_jmp[i];
        t.after[i] = PlEffMvAfter_jmp[i];
    }
    t.init[0x12] = Pl12_Init_DEMO;
    t.after[7] = t.after[8] = Pl07_EffMoveAfter_DEMO;
    t.after[0x10] = Pl10_EffMoveAfter_DEMO;
    t.after[0x11] = Pl11_EffMoveAfter_DEMO;
    t.after[0x12] = Pl12_EffMoveAfter_DEMO;
    return t;
}
const HookTables sby_hooks = scene_hooks();

const UnitFn pl_mot_jmp[2] = {plmv_none, plmv_mot01};
const UnitFn pl_turn_jmp[3] = {plmv_none, plmv_turn01, plmv_turn02};
const UnitFn pl_move_jmp[3] = {plmv_none, plmv_move01, plmv_move02};
// The Brontars run the same command routines.
const UnitFn (&ma_mot_jmp)[2] = pl_mot_jmp;
const UnitFn (&ma_turn_jmp)[3] = pl_turn_jmp;
const UnitFn (&ma_move_jmp)[3] = pl_move_jmp;

// Command 0 selects plmv_none; a negative or too large byte is ignored, which keeps the read
// inside the table.
void run(const UnitFn* table, s32 n, s8 cmd, PlWork* u) {
    if (cmd >= 0 && cmd < n) table[cmd](u);
}

// What the mech and Brontar set-ups share after their own tables: the
// position, the state bytes, the scale factors, the first pose and the pad.
void init_common(PlWork* u, ObjFunc trans, u32 part_bits) {
    ObjWork& o = u->obj;
    for (int i = 0; i < 4; i++) o.pos[i] = 0.0f;
    o.ang[0] = o.ang[2] = 0;
    o.speed = o.accel = 0.0f;
    o.trans = trans;
    o.search_class = 15;
    u->act_u = u->act_l = PlActWord{};
    u->act = u->upper_act = 0;
    u->mode_u = u->mode_l = 0;
    u->act_flags = 0;
    u->air_state = 0;
    u->move_kind = 0;
    // 0xff makes hand_weapon take the type's default part for weapon_set.
    u->hand_model[0] = u->hand_model[1] = 0xff;
    u->weapon_set = 0;
    u->weapon_in_hand = 1;
    pl_head(u)->thrust_state = 0;
    u->part_bits = part_bits;
    u->mot_u.rate = u->mot_l.rate = 1.0f;
    u->time_rate = u->slow_factor = u->env_rate = 1.0f;
    std::memset(u->base_mat, 0, sizeof u->base_mat);
    for (int i = 0; i < 4; i++) u->base_mat[i][i] = 1.0f;
    DmMotSetAll(u, 0, 0, 0, 0.0f);
    std::memset(&u->pad, 0, sizeof u->pad);
}

// Collision and attack blocks of `block`, the root owner, the motion transfer.
void body_common(PlWork* u, s32 block) {
    ObjWork& o = u->obj;
    u->ceil_y = 5000.0f;
    u->ceil_y2 = -5000.0f;
    PlCollisionInit(&o, block);
    PlAtckDataInit(&o, block);
    o.root_slot = u->cfg.slot;
    o.root_kind = o.kind;
    o.root = &o;
    PlMotTransInit(u);
}

// One update of an actor: history, counters, the before hook, the three
// command routines, the after hook, the sounds, then the pose.
void move_common(PlWork* u, PlHookFn before, PlHookFn after, void (*pose)(PlWork*)) {
    ObjWork& o = u->obj;
    // The older copy must be taken first, or both would hold the current position.
    for (int i = 0; i < 4; i++) {
        o.old_pos2[i] = o.old_pos[i];
        o.old_pos[i] = o.pos[i];
    }
    for (int i = 0; i < 3; i++) u->prev_ang[i] = o.ang[i];
    for (PlMotChannel* c : {&u->mot_u, &u->mot_l}) {
        c->elapsed_prev = c->elapsed;
        c->key_time_prev = c->key_time;
    }
    sby::ck_counter(u);
    sby::demo_check_aqua(u);
    before(u);
    const PlHead& h = *pl_head(u);
    const bool brontar = o.kind == OBJ_BRONTAR;
    // The turn comes before the movement, so plmv_move01 already uses the angle that this update's
    // turn produced.
    run(brontar ? ma_mot_jmp : pl_mot_jmp, 2, h.demo_cmd[1], u);
    run(brontar ? ma_turn_jmp : pl_turn_jmp, 3, h.demo_cmd[2], u);
    run(brontar ? ma_move_jmp : pl_move_jmp, 3, h.demo_cmd[3], u);
    after(u);
    PlSeMoveCheck(u);
    pose(u);
    // SbyPlayerMoveMain clears this at the start of each update, so it has to be raised again once
    // the pose is ready.
    o.trans_req = 1;
}

void mech_pose(PlWork* u) {
    PlTrnDataToWorkDM(u);
    PlIKposToWorldDM(u);
    PlMakeMat1(u);
    PlOptMakeMat(u);
}

void brontar_pose(PlWork* u) {
    MaTrnDataToWork(u);
    MaMakeMat(u);
    if (u->cfg.unit_type == 0x26) MaMakeMat2(u);
    PlOptMakeMat(u);
}

}  // namespace

void ck_counter(PlWork* u) {
    // demo_check_aqua, called next, sets this back to 2 while the feet are in water with the head
    // out. It then reads 1 there on each update, which holds off another splash; one update with
    // the feet out lets it reach 0.
    if (u->water_latch) u->water_latch--;
    PlHead& h = *pl_head(u);
    // Comparing with the previous update makes the sound follow the change alone. Scene 2 starts a
    // loop, which needs a stop when the thrust ends; other scenes send no stop.
    if (h.thrust_state && !h.thrust_prev) {
        if (Sys->demo_no == 2) CpSnd_pl_vo_loop_start(&u->obj, 0, 3);
        else CpSnd_comn_se(&u->obj, 12);
    } else if (!h.thrust_state && h.thrust_prev && Sys->demo_no == 2) {
        CpSnd_pl_vo_loop_stop(&u->obj, 0, 3);
    }
    h.thrust_prev = h.thrust_state;
}

// The movement and combat values as the battle set-up takes them, from the
// plain tables (the campaign's vitality, weapon and boost rows are not used,
// and the lock ranges stay unset). A scene actor has a human pilot: it keeps
// its configured team.
void pl_parmset(PlWork* u) {
    u->obj.team = u->cfg.team;
    pl_combat_param(u, false);
    pl_move_param(u, false);
}

void ma_parmset(PlWork* u) {
    u->obj.team = u->cfg.team;
    ma_combat_param(u, false);
    ma_move_param(u, false);
}

void pl_init(PlWork* u) {
    ObjWork& o = u->obj;
    const s32 type = u->cfg.unit_type;
    // Variant and team become table indices below, so an out-of-range value falls back to 0.
    const s32 variant = u->cfg.variant < kVariants ? u->cfg.variant : 0;
    const s32 team = u->cfg.team < kTeams ? u->cfg.team : 0;
    o.phase = 1;
    o.step = 3;
    if (!unit_is_mech(type)) return;   // SbyPlayerMoveMain runs only mech types here

    u->dmg_mot_pack = Sys->motion_area;
    u->mot_pack = DemoPlayerMotionTbl[type] ? DemoPlayerMotionTbl[type][variant].data : 0;
    o.root_bank = Pl_PackNo_Tbl[type];
    // Variants lie 32 bytes apart: variant 2 is at the type's address plus 64. The weapon model is
    // found the same way.
    if (SbyPlayerModelTbl[team][type])
        WorkModelSet(&o, ee_ptr(SbyPlayerModelTbl[team][type].addr + 32u * u32(variant)), 0, 0);
    PlayerMdlSet(u);
    u->cfg.weapon_model = SbyWeaponModelTbl[team][type] ? SbyWeaponModelTbl[team][type].addr + 32u * u32(variant) : 0;

    u->cfg.opt_data = PlOptDataOf(type);
    u->part_count = PlPartsSuu[type];
    u->opt_part_count = PlOpPartsSuu[type];
    pl_type_bytes(u, PlTypeTable[type]);
    u->contrast_bits = PlContrastModel[type];
    body_common(u, type);
    if (Sys->demo_no != 10) PlSetUp_jmp[type](u);
    sby::pl_parmset(u);
    init_common(u, DemoPlayerTrans, PlTransBit[type]);
    // Runs last, so what the hook writes stands over the defaults of init_common.
    sby_hooks.init[type](u);
}

void ma_init(PlWork* u) {
    ObjWork& o = u->obj;
    const s32 type = u->cfg.unit_type;
    const s32 team = u->cfg.team < kTeams ? u->cfg.team : 0;
    o.phase = 1;
    o.step = 3;
    if (!unit_is_brontar(type)) return;   // SbyPlayerMoveMain runs only Brontar types here
    const s32 k = ma_kind(u);
    o.kind = OBJ_BRONTAR;

    ma_motion_pack_set(u);
    u->mot_u.pack = u->mot_l.pack = u->mot_pack;   // both motion channels play from it
    WorkModelSet(&o, &SbyBrontarModelTbl()[team][k], 0, 0);
    PlayerMdlSet(u);
    u->cfg.weapon_model = 0;

    // Kind 0 has option data 22, kind 1 has 23; the collision and attack blocks are 21 for every
    // kind.
    u->cfg.opt_data = u32(22 + k);
    u->part_count = MaPartsSuu[k];
    u->opt_part_count = MaOpPartsSuu[k];
    pl_type_bytes(u, MaTypeTable[k]);
    u->contrast_bits = MaContrastModel[k];
    body_common(u, 21);
    if (Sys->demo_no != 10) MASetUp_jmp[k](u);
    sby::ma_parmset(u);
    init_common(u, BrontarTrans, MaTransBit[k]);
    MAInit_jmp[k](u);
}

// Works in scene 6 alone and tests three points. The head sets flag 0x200 when it goes under, the
// feet make the splash or ripple of first contact, and the body fires splash_down or splash_up,
// which the feet or the head armed earlier so that one crossing gives one effect.
void demo_check_aqua(PlWork* u) {
    if (Sys->demo_no != 6) return;
    PlHead& h = *pl_head(u);
    const f32* pos = u->obj.pos;
    const f32 head[4] = {pos[0], pos[1] + u->unit_height, pos[2], 0.0f};
    // With the head under, bubbles are set until it surfaces, when gravity is taken from the
    // type's jump row. The return skips the feet and body tests, so the rising splash waits for a
    // later update.
    if (u->act_flags & 0x200) {
        if (!WaterInCheck(head)) {
            u->act_flags = u16(u->act_flags & ~0x200u);
            const s32 type = u->cfg.unit_type;
            u->gravity = u->obj.kind == OBJ_BRONTAR ? MaJumpPower[ma_kind(u)][2] : PlJumpPower[type][2];
        } else {
            PlBubbleSet(u);
        }
        return;
    }
    if (WaterInCheck(head)) {
        // The flag sends the next update into the branch above, so the slowdown applies once per
        // dive: a speed of 50 becomes 0.5.
        u->act_flags = u16(u->act_flags | 0x200u);
        u->obj.speed *= 0.01f;
        u->obj.vec[1] *= 0.01f;
        h.splash_up = 1;   // head under
    }
    if (!WaterInCheck(pos)) {
        h.splash_down = 1;   // feet out
    } else {
        if (u->water_latch == 0) {
            if (u->air_state == 1 || u->air_state == 2) PlSplashSet(u, pos);
            else PlRippleSet(u, pos);
        }
        u->water_latch = 2;
    }
    // These matrices are still the last update's, as the pose runs later in move_common. The
    // effects are placed at height 0, while the test uses the part's real height.
    const f32 body[4] = {u->parts_mtx[1][3][0], 0.0f, u->parts_mtx[1][3][2], 0.0f};
    const f32 body_at[4] = {u->parts_mtx[1][3][0], u->parts_mtx[1][3][1], u->parts_mtx[1][3][2], 0.0f};
    if (WaterInCheck(body_at)) {
        if (h.splash_down) {
            h.splash_down = 0;
            PlSplashDownSet(u, body);
        }
    } else if (h.splash_up) {
        h.splash_up = 0;
        PlSplashUpSet(u, body);
    }
}

void pl_move(PlWork* u) {
    const s32 type = unit_is_mech(u->cfg.unit_type) ? u->cfg.unit_type : 0;
    move_common(u, sby_hooks.before[type], sby_hooks.after[type], mech_pose);
}

void ma_move(PlWork* u) {
    const s32 k = ma_kind(u);
    move_common(u, MAEffMvBefore_jmp[k], MAEffMvAfter_jmp[k], brontar_pose);
}

// Phase 3 selects pl_erase at the next update; that clears alive, and SbyPlayerMoveMain then skips
// the slot.
void pl_die(PlWork* u) { u->obj.phase = 3; }

void pl_erase(PlWork* u) { u->obj.alive = 0; }

namespace {
const UnitFn plmain_jmp[4] = {pl_init, pl_move, pl_die, pl_erase};
const UnitFn mamain_jmp[4] = {ma_init, ma_move, pl_die, pl_erase};
}  // namespace

void player_main(PlWork* u) {
    if (u->obj.phase < 4) plmain_jmp[u->obj.phase](u);
}

void marmor_main(PlWork* u) {
    if (u->obj.phase < 4) mamain_jmp[u->obj.phase](u);
}

}  // namespace sby

void DemoPlayerTrans(ObjWork* w) { PlayerTrans(w); }

// Type -1 leaves a slot empty, and 0x20 to 0x2f become Brontars. The test for 0x30 and up reads
// the byte unsigned, so other negative types also get obj.type 0xff.
void SbyPlWorkInit() {
    for (int s = 0; s < kPlayerWorkCount; s++) {
        PlWorkInit1(s);
        PlWork* u = pl_work(s);
        const s8 type = Sys->demo_type[s];
        u->cfg.unit_type = u8(type);
        if (type == -1) {
            u->obj.alive = 0;
            continue;
        }
        u->obj.alive = 1;
        u->obj.kind = type >= 0x20 && type < 0x30 ? OBJ_BRONTAR : OBJ_MECH;
        u->obj.pool = -1;
        u->cfg.cpu_pilot = 0;
        u->cfg.slot = u8(s);
        u->cfg.team = u8(Sys->demo_team[s]);
        u->cfg.variant = u8(Sys->demo_var[s]);
        // Slot 0 alone takes the weapon set stored for the local slot.
        u->cfg.sub_kind = s8(s == 0 ? StorePlWork[Sys2->local_slot & 3].weapon_set : 0);
        if (u8(type) >= 0x30) u->obj.type = 0xff;
    }
}

// Types from 0x30 up move in the first pass, so mechs and Brontars run after all of them. That
// pass also clears the draw requests of empty slots.
void SbyPlayerMoveMain() {
    for (int s = 0; s < kPlayerWorkCount; s++) {
        PlWork* u = pl_work(s);
        u->obj.trans_req = 0;
        if (u->obj.alive == 1 && u->cfg.unit_type >= 0x30) BattleShipMain(u);
    }
    for (int s = 0; s < kPlayerWorkCount; s++) {
        PlWork* u = pl_work(s);
        if (u->obj.alive != 1 || u->cfg.unit_type >= 0x30) continue;
        if (u->cfg.unit_type < 0x20) sby::player_main(u);
        else sby::marmor_main(u);
    }
}

// ---- hand weapons ---------------------------------------------------------------------------

namespace {

constexpr u32 kHandLeftBit = 0x40, kHandRightBit = 0x400;
constexpr s32 kHandLeftNode = 6, kHandRightNode = 10;

// One hand: the part of the list at the hand's index (the type's default for
// the hand-weapon state when the index is 0xff), drawn with the hand node's
// matrix when the part display mask shows it and the part is not empty.
void hand_weapon(PlWork* u, u32 list, u8 index, const s8 (*defaults)[2], u32 bit, s32 node) {
    if (!(u->part_bits & bit)) return;
    s32 i = index;
    // An index other than 0xff is used as it is; a negative default leaves the hand without a
    // weapon.
    if (index == 0xff) {
        const u8 type = u->cfg.unit_type;
        if (type >= kMechTypes) return;
        i = defaults[type][u->weapon_set & 1];
    }
    if (i < 0) return;
    const u32 part = ee_ld32(ee_ptr(list + 4u * u32(i)));
    if (!part || ee_ld32(ee_ptr(part)) == 0xffffffffu) return;
    gLoadMatrix(u->parts_mtx[node]);
    gPPartsPutUseViewMatrix(u, ee_as<MdlPartRecord>(part));
}

}  // namespace

// Goes from the table row to its list header and the first list there, giving up at the first
// zero. ma_init sets weapon_model to 0, so Brontars draw nothing here.
void WeaponMat(PlWork* u) {
    KX_TRACE("WeaponMat slot %d", u->cfg.slot);
    if (!u->cfg.weapon_model) return;
    const MdlTblEntry* e = ee_as<MdlTblEntry>(u->cfg.weapon_model);
    if (!e->list) return;
    const u32 list = ee_ld32(ee_ptr(e->list));
    if (!list) return;
    hand_weapon(u, list, u->hand_model[0], PlWeaponDataL, kHandLeftBit, kHandLeftNode);
    hand_weapon(u, list, u->hand_model[1], PlWeaponDataR, kHandRightBit, kHandRightNode);
}
