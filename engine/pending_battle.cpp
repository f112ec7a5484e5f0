#include "engine/pending_battle.h"

#include <cmath>
#include <cstring>

#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/model_env.h"
#include "engine/ordering_table.h"
#include "battle/nando.h"
#include "battle/stage_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "platform/vu0.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "services/unit_model.h"
#include "services/battle_loaders.h"
#include "unit/pl_appear.h"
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
KX_PENDING void SearchTarget() { KX_TRACE_CALL("SearchTarget"); }
KX_PENDING void EmControl() { KX_TRACE_CALL("EmControl"); }
KX_PENDING void PdEmControl() { KX_TRACE_CALL("PdEmControl"); }
KX_PENDING void TuEmControl() { KX_TRACE_CALL("TuEmControl"); }
KX_PENDING void Stage_move() { KX_TRACE_CALL("Stage_move"); }
KX_PENDING void TutoCtrlWrap() { KX_TRACE_CALL("TutoCtrlWrap"); }
KX_PENDING s32 TutoGameFlagCheck(s32) { return 0; }
KX_PENDING void Backboard_trans() {}
KX_PENDING void StageTransSet() {}

// ---- battle set-up -----------------------------------------------------------------------
KX_PENDING void CS_PauseInit() { KX_TRACE_CALL("CS_PauseInit"); }
KX_PENDING void CS_PauseMove() { KX_TRACE_CALL("CS_PauseMove"); }
KX_PENDING void CS_PauseCheck() {}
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
}
KX_PENDING void StageSet() { KX_TRACE_CALL("StageSet"); }
KX_PENDING void EmControlInit() { KX_TRACE_CALL("EmControlInit"); }
KX_PENDING void PdEmControlInit() { KX_TRACE_CALL("PdEmControlInit"); }
KX_PENDING void TuEmControlInit() { KX_TRACE_CALL("TuEmControlInit"); }
KX_PENDING void FaceSet1() { KX_TRACE_CALL("FaceSet1"); }
KX_PENDING void CockpitSet() { KX_TRACE_CALL("CockpitSet"); }
KX_PENDING void CockpitOneSet() { KX_TRACE_CALL("CockpitOneSet"); }
KX_PENDING void DualCockSet() { KX_TRACE_CALL("DualCockSet"); }
KX_PENDING void CockMojiSet(s32 word, s32 list) { KX_TRACE("CockMojiSet %d %d", word, list); }
// No campaign records yet: a three-minute mission with gauges of 600.
KX_PENDING s16 campaign_time_limit() { return 180; }
KX_PENDING s16 campaign_gauge(s32) { return 600; }
KX_PENDING void campaign_win_condition_load() {}

// ---- battle end: overlays and cues only report their calls ----------------------
KX_PENDING void Cock03_Set(s32 kind, s32 slot) { KX_TRACE("Cock03_Set %d %d", kind, slot); }
KX_PENDING void Cock04_Set(s32 kind, s32 list, s32 slot) { KX_TRACE("Cock04_Set %d %d %d", kind, list, slot); }
KX_PENDING void result_check(s32 mode) { KX_TRACE("result_check %d", mode); }
KX_PENDING void Cock07_Set(s32 kind) { KX_TRACE("Cock07_Set %d", kind); }
KX_PENDING ObjWork* Set0aSet(ObjWork* record, s32 kind) {
    KX_TRACE("Set0aSet slot %d kind %d", record ? record->root_slot : -1, kind);
    return nullptr;
}

// ---- the damage path: the gauge, the destruction count, the HUD line ---------------------
// Every destroyed unit costs its side 100.
KX_PENDING s32 ForceGageAdd(ObjWork* unit) {
    if (!unit || Sys->gauge[0].gauge_now <= 0 || Sys->gauge[1].gauge_now <= 0) return 0;
    const s32 side = unit->team & 1;
    SideGauge& g = Sys->gauge[side];
    Sys->gauge_flash[side] = 15;
    g.gauge_now = s16(g.gauge_now - 100);
    s32 r = 0;
    if (g.gauge_now <= 0) {
        g.gauge_now = 0;
        r = side + 1;
    }
    KX_TRACE("ForceGageAdd slot %d side %d gauge %d -> %d", unit->root_slot, side, g.gauge_now, r);
    return r;
}
// The attacker's root counts a kill of the victim's kind, the victim's root a
// loss; 100 points move from the victim to the attacker.
KX_PENDING void DestroyResultSet(ObjWork* attacker, ObjWork* victim) {
    ObjWork* a = attacker && attacker->root ? attacker->root : attacker;
    ObjWork* v = victim && victim->root ? victim->root : victim;
    KX_TRACE("DestroyResultSet slot %d slot %d", a ? a->root_slot : -1, v ? v->root_slot : -1);
    if (!a || !v || a->pool != -1 || v->pool != -1) return;
    PlWork* au = reinterpret_cast<PlWork*>(a);
    PlWork* vu = reinterpret_cast<PlWork*>(v);
    s8& kills = au->kill_count[vu->cfg.cpu_pilot ? 1 : 0][0];
    if (kills < 99) kills++;
    if (vu->loss_count < 99) vu->loss_count++;
    au->score_gain += 100;
    vu->score_loss += 100;
}
KX_PENDING void info_param0_set(ObjWork* victim) { KX_TRACE("info_param0_set slot %d", victim ? victim->root_slot : -1); }
KX_PENDING void SpDamageSet(PlWork* unit, ObjWork*) { KX_TRACE("SpDamageSet slot %d", unit->cfg.slot); }
KX_PENDING void MaDamageSet(PlWork* unit, ObjWork*) { KX_TRACE("MaDamageSet slot %d", unit->cfg.slot); }
KX_PENDING void SpMaDamageSet(PlWork* unit, ObjWork*) { KX_TRACE("SpMaDamageSet slot %d", unit->cfg.slot); }
KX_PENDING void BsDamageSet(PlWork* unit) { KX_TRACE("BsDamageSet slot %d", unit->cfg.slot); }
KX_PENDING void MaMakeMatNow(PlWork* unit) { MaMakeMat(unit); }
KX_PENDING s32 StageCeilCheck(f32* out, f32 height) {
    const s8 st = Sys->stage_no;
    const f32 ceil = st == 8 ? 140.0f : st == 10 ? 500.0f : st == 11 ? 298.0f : 0.0f;
    if (ceil > 0.0f && height > ceil) {
        *out = ceil;
        return 1;
    }
    *out = height;
    return 0;
}
KX_PENDING void PlStageCeilCheck(PlWork* unit) {
    if (StageCeilCheck(&unit->obj.pos[1], unit->obj.pos[1]) && unit->obj.vec[1] > 0.0f) unit->obj.vec[1] = 0.0f;
}
KX_PENDING void SarnelHitSet(const f32* p, s32 side) {
    KX_TRACE("SarnelHitSet at %.2f %.2f %.2f side %d", p[0], p[1], p[2], side);
}
KX_PENDING void ElectricMarkSet(ObjWork* unit, const f32*) { KX_TRACE("ElectricMarkSet slot %d", unit->root_slot); }
KX_PENDING void ElectricMarkSet2(ObjWork* unit, const f32*, s32 variant) {
    KX_TRACE("ElectricMarkSet2 slot %d variant %d", unit->root_slot, variant);
}
KX_PENDING void BuildingBlackSmokeSet(const f32* p) { KX_TRACE("BuildingBlackSmokeSet at %.2f %.2f %.2f", p[0], p[1], p[2]); }
KX_PENDING void PlBombSetPS2(const f32* p, s32 large) {
    KX_TRACE("PlBombSetPS2 at %.2f %.2f %.2f large %d", p[0], p[1], p[2], large);
}
KX_PENDING void PlSmokeSet(PlWork* unit, const f32*) { KX_TRACE("PlSmokeSet slot %d", unit->cfg.slot); }
KX_PENDING void DieBreakSet(PlWork* unit, s32 kind, s32 part) {
    KX_TRACE("DieBreakSet slot %d kind %d part %d", unit->cfg.slot, kind, part);
}

// ---- the unit core's act setters: the act and mode of a body half ---------------------------
KX_PENDING s32 PlActSetL(PlWork* unit, s32 act) {
    KX_TRACE("PlActSetL slot %d act %d", unit->cfg.slot, act);
    unit->act = s16(act);
    if (unit->mode_l != act || act == 48 || act == 49) {
        unit->mode_l = s8(act);
        unit->act_l = PlActWord{};
        unit->air_dash = 0;
    }
    return 1;
}
KX_PENDING s32 PlActSetU(PlWork* unit, s32 act) {
    KX_TRACE("PlActSetU slot %d act %d", unit->cfg.slot, act);
    unit->upper_act = s16(act);
    if (unit->mode_u != act || act == 48 || act == 49) {
        unit->mode_u = s8(act);
        unit->act_u = PlActWord{};
    }
    return 1;
}
KX_PENDING void PlSetFWorkL(PlWork* unit, s32 blend) {
    unit->obj.speed = unit->obj.accel = 0.0f;
    unit->move_kind = 0;
    unit->act_flags &= 0x1 | 0x2 | 0x200 | 0x400 | 0x800 | 0x8000;
    unit->cam_mode = 1;
    PlMotSetLower(unit, MOT_COMMON, 0, blend, 0.0f);
    PlActSetL(unit, 0);
}
KX_PENDING void PlSetFWorkU2(PlWork* unit, s32 blend) {
    if (!unit->upper_sync) PlMotSetUpper(unit, MOT_COMMON, 0, blend, 0.0f);
    PlActSetU(unit, 0);
}
KX_PENDING void PlSetFWorkU(PlWork* unit) { PlSetFWorkU2(unit, unit->mot_l.blend); }
KX_PENDING void PlSetFallL2(PlWork* unit, s32) { PlActSetL(unit, 23); }
KX_PENDING void PlSetFallU2(PlWork* unit, s32) { PlActSetU(unit, 23); }
KX_PENDING void PlSetStNormal(PlWork* unit) {
    PlActSetL(unit, 0);
    unit->act_flags &= u16(~(0x1000 | 0x2000 | 0x3));
}
// On the floor under the unit; more than a step below: the previous height
// and a fall; more than a step above: back to the previous position.
KX_PENDING s32 Ckpl_Ashimoto(PlWork* unit) {
    ObjWork& o = unit->obj;
    if (o.ride_flags && (!o.ride_obj || !o.ride_obj->alive)) {
        o.ride_flags = 0;
        o.ride_obj = nullptr;
    }
    const f32 y = PlGetFloorHit(&o, o.pos);
    if (y < o.old_pos[1] - unit->step_height) {
        o.pos[1] = o.old_pos[1];
        unit->edge_fall_timer = 30;
        PlSetFallL2(unit, 0);
        return 1;
    }
    if (y > o.old_pos[1] + unit->step_height) {
        if (o.pos[0] != o.old_pos[0] || o.pos[2] != o.old_pos[2]) std::memcpy(o.pos, o.old_pos, 12);
        return 0;
    }
    o.pos[1] = y;
    return 0;
}
// The lever of the held word as a world angle (the camera yaw taken as the
// facing).
KX_PENDING s32 PlCalcLeverDir(PlWork* unit, u16 held) {
    const s32 x = (held & SW_RIGHT ? 1 : 0) - (held & SW_LEFT ? 1 : 0);
    const s32 z = (held & SW_UP ? 1 : 0) - (held & SW_DOWN ? 1 : 0);
    if (!x && !z) return 0;
    const s32 rel = gArcTan2(f32(-x), f32(z));
    unit->lever_ang = (unit->obj.ang[1] + rel) & 0xffff;
    unit->target_dir = rel;
    unit->target_octant = ((rel + 0x1000) & 0xe000);
    return 1;
}
KX_PENDING void Pl_RateXZ(PlWork* unit, s32 dir) {
    ObjWork& o = unit->obj;
    o.pos[0] += o.speed * gSin(dir) * unit->time_rate;
    o.pos[2] += o.speed * gCos(dir) * unit->time_rate;
    o.pos[1] = PlGetFloorHit(&o, o.pos);
}
KX_PENDING void PlTargetOff(PlWork* unit, s32) { KX_TRACE("PlTargetOff slot %d", unit->cfg.slot); }

// ---- round set-up -------------------------------------------------------------------------
KX_PENDING void PlAppRndPosSet() { KX_TRACE_CALL("PlAppRndPosSet"); }
// The first free appearance entry takes the unit.
KX_PENDING void PlKxAppSet(s32 index, s32 order) {
    KX_TRACE("PlKxAppSet slot %d order %d", index, order);
    if (index < 0 || index >= kPlayerWorkCount) return;
    const PlWork* u = pl_work(index);
    for (AppDemoEntry& e : AppDemoWork) {
        if (e.present) continue;
        e.present = 1;
        e.unit_type = u->cfg.unit_type;
        e.variant = u->cfg.variant;
        e.side = u->cfg.team;
        e.cpu = 0;
        e.order_side = s16(order);
        return;
    }
}
// Entries 0 and 1 of each side's CPU list, up to the side's CPU places, stand
// in free unit records from the start (the unit driver places them).
KX_PENDING void EmKxAppSet() {
    const s32 local_team = Sys2->pl_side[Sys2->local_slot & 3];
    for (s32 side = 0; side < 2; side++) {
        s32 placed = 0;
        for (s32 e = 0; e < 2 && placed < Sys->side_cpu_units[side]; e++) {
            const s8 type = Sys->cpu_slot[side][e][0];
            if (type < 0) continue;
            PlWork* u = nullptr;
            for (s32 i = 0; i < kPlayerWorkCount && !u; i++)
                if (pl_work(i)->obj.alive == 0) u = pl_work(i);
            if (!u) break;
            placed++;
            u->obj.alive = 1;
            u->obj.kind = u8(type < 0x20 ? 0 : type < 0x30 ? 1 : 2);
            u->obj.team = u8(side);
            u->cfg.team = u8(side);
            u->cfg.cpu_pilot = 1;
            u->cfg.link_cpu = 0;
            u->pad_off = 1;
            u->cfg.unit_type = u8(type);
            u->cfg.variant = u8(Sys->cpu_slot[side][e][1]);
            u->cfg.sub_kind = 0;
            u->cfg.app_mode = 15;
            u->cfg.unit_level = s8(NandoWork.side_level[side] & 31);
            KX_TRACE("EmKxAppSet slot %d side %d type %02x variant %d", u->cfg.slot, side, u8(type),
                     u->cfg.variant);
            for (AppDemoEntry& a : AppDemoWork) {
                if (a.present) continue;
                a.present = 1;
                a.unit_type = type;
                a.variant = u->cfg.variant;
                a.side = s16(side);
                a.cpu = 1;
                a.order_side = Sys->app_count[side == local_team ? 0 : 1]++;
                if (type < 0x20 || type == 0x21) a.order_mech = Sys->app_count[side == local_team ? 2 : 3]++;
                break;
            }
        }
    }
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
bool entered(s32 p) { return (Sys->entry_mask >> p & 1) != 0; }
}  // namespace

void pending_flow_defaults() {
    PendingFlowChoices& c = pending_flow;
    c = PendingFlowChoices{};
    c.side[0] = 0;
    c.side[1] = 1;
    c.course[0] = c.course[1] = 1;
    c.vs_column = 0;
    for (s32 p = 0; p < 2; p++) {
        const char* name = p ? "\x82\x6f\x82\x51" : "\x82\x6f\x82\x50";   // P1, P2 full-width
        std::memcpy(c.name[p], name, 4);
    }
    c.frames = 4;
    screen_running = nullptr;
}
namespace {
const bool pending_flow_ready = (pending_flow_defaults(), true);
}

KX_PENDING s32 TeamSelect() {
    screen_begins("TeamSelect");
    if (!screen_ends()) return 0;
    for (s32 p = 0; p < 2; p++) {
        if (!entered(p) || Sys2->pl_side[p] >= 0) continue;
        Sys2->pl_side[p] = s8(pending_flow.side[p] & 1);
        nando_pl_set(s8(p));
    }
    Sys->side_humans[0] = Sys->side_humans[1] = 0;
    for (s32 p = 0; p < 4; p++)
        if (entered(p) && Sys2->pl_side[p] >= 0) Sys->side_humans[Sys2->pl_side[p] & 1]++;
    const s32 local = Sys2->local_slot & 3;
    Sys2->player_side = Sys2->pl_side[local] >= 0 ? Sys2->pl_side[local] : s8(0);
    KX_TRACE("TeamSelect done sides %d %d humans %d %d", Sys2->pl_side[0], Sys2->pl_side[1], Sys->side_humans[0],
             Sys->side_humans[1]);
    return 1;
}

KX_PENDING s32 StageSelect() {
    screen_begins("StageSelect");
    if (!screen_ends()) return 0;
    for (s32 s = 0; s < 2; s++) {
        if (!Sys->side_humans[s] || Sys2->side_group[s] >= 0) continue;
        Sys2->side_group[s] = pending_flow.course[s];
        Sys2->side_round[s] = 0;
    }
    if (Sys->side_humans[0] && Sys->side_humans[1]) Sys2->vs_stage = pending_flow.vs_column;
    const s32 side = Sys2->player_side & 1;
    Sys2->cur_group = Sys2->side_group[side];
    Sys2->cur_round = Sys2->side_round[side];
    KX_TRACE("StageSelect done courses %d %d versus column %d", Sys2->side_group[0], Sys2->side_group[1],
             Sys2->vs_stage);
    return 1;
}

KX_PENDING s32 NameSelect(s8 first_player) {
    screen_begins("NameSelect");
    if (!screen_ends()) return 0;
    for (s32 p = 0; p < 2; p++)
        if (entered(p) && (p == first_player || Sys2->pl_name[p][0] == 0))
            std::memcpy(Sys2->pl_name[p], pending_flow.name[p], 16);
    KX_TRACE("NameSelect done first player %d", first_player);
    return 1;
}

KX_PENDING s32 MobileSelect() {
    screen_begins("MobileSelect");
    if (!screen_ends()) return 0;
    for (s32 p = 0; p < 2; p++) {
        if (!entered(p) || Sys2->pl_unit[2 * p] >= 0) continue;
        for (s32 k = 0; k < 2; k++) {
            Sys2->pl_unit[2 * p + k] = pending_flow.unit[p][k];
            Sys2->pl_variant[2 * p + k] = pending_flow.variant[p][k];
            Sys2->pl_weapon[2 * p + k] = pending_flow.weapon[p][k];
        }
        Sys2->pl_face[p] = pending_flow.face[p];
        KX_TRACE("MobileSelect player %d units %02x %02x face %d", p, u8(Sys2->pl_unit[2 * p]),
                 u8(Sys2->pl_unit[2 * p + 1]), Sys2->pl_face[p]);
    }
    return 1;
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

KX_PENDING void MachinePlIdSet() {
    for (s32 p = 0; p < 2; p++) {
        if (!entered(p)) continue;
        Sys2->local_slot = s8(p);
        Sys->machine_pl_id = p;
        break;
    }
    KX_TRACE("MachinePlIdSet local slot %d", Sys2->local_slot);
}

// ---- the dummy unit driver ------------------------------------------------------------------
void pending_unit_counters(PlWork* u) {
    if (u->invul_time > 0.0f) {
        u->invul_time -= 1.0f;
        if (u->invul_time <= 0.0f) {
            u->invul_time = 0.0f;
            if (u->obj.hit_off == 0x80) u->obj.hit_off = 0;
        }
    }
    for (f32* t : {&u->hit_window, &u->hit_window2, &u->wake_time})
        if (*t > 0.0f) *t = *t > 1.0f ? *t - 1.0f : 0.0f;
}

bool pending_damage_frame(PlWork* u) {
    ObjWork& o = u->obj;
    std::memcpy(o.old_pos2, o.old_pos, sizeof o.old_pos);
    std::memcpy(o.old_pos, o.pos, sizeof o.pos);
    for (PlMotChannel* c : {&u->mot_u, &u->mot_l}) {
        c->elapsed_prev = c->elapsed;
        c->key_time_prev = c->key_time;
    }
    if (u->mode_l == kActDamage) PlDamageL(u);
    else if (u->mode_l == kActDie) PlDieMov(u);
    else return false;
    return true;
}

namespace {

constexpr f32 kWalkStep = 1.5f;      // units per update while up is held
constexpr s32 kTurnStep = 0x200;     // per update while left or right is held
constexpr u16 kCmdShot = 0x200, kCmdMelee = 0x100, kCmdJump = 0x080, kCmdTarget = 0x040;

// The parent of each body node of a mech skeleton (option parts hang from
// the root).
constexpr s8 kNodeParent[19] = {-1, 0, 1, 2, 3, 4, 5, 2, 7, 8, 9, 2, 0, 12, 13, 14, 12, 16, 17};

// Where each slot stands at the start: the two sides face each other.
constexpr f32 kStartPos[5][3] = {{0, 0, -40}, {35, 0, 60}, {-40, 0, -40}, {-35, 0, 60}, {0, 0, 90}};

s8 unit_kind(u8 type) { return type < 0x20 ? 0 : type < 0x30 ? 1 : 2; }

// The node matrices of a rigid figure: each model part at its offset from
// its parent, the whole turned by the unit's yaw and placed at its position.
void rigid_pose(PlWork* u) {
    sceVu0FMATRIX root;
    sceVu0UnitMatrix(root);
    const f32 yaw = f32(u->obj.ang[1] & 0xffff) * (6.2831853f / 65536.0f);
    root[0][0] = std::cos(yaw);
    root[0][2] = -std::sin(yaw);
    root[2][0] = std::sin(yaw);
    root[2][2] = std::cos(yaw);
    std::memcpy(root[3], u->obj.pos, 12);
    root[3][3] = 1.0f;

    const u32 record = pl_mdl_work[u->cfg.slot].model_record;
    const PlMdlRecord* r = record ? ee_as<PlMdlRecord>(record) : nullptr;
    const s32 parts = r ? r->model.info_a.part_count : 0;
    for (s32 i = 0; i < kPlNodes; i++) {
        const s32 parent = i < 19 ? kNodeParent[i] : 0;
        const f32(*base)[4] = parent < 0 ? root : u->parts_mtx[parent];
        sceVu0FMATRIX local;
        sceVu0UnitMatrix(local);
        if (i < parts && i < kPmfUnitParts) std::memcpy(local[3], r->model.parts_a[i].local[3], 12);
        sceVu0MulMatrix(u->parts_mtx[i], base, local);
    }
    std::memcpy(u->obj.mtx, u->parts_mtx[0], sizeof u->obj.mtx);
}

void dummy_setup(PlWork* u) {
    ObjWork& o = u->obj;
    const u8 slot = u->cfg.slot, type = u->cfg.unit_type;
    o.phase = 1;
    o.kind = u8(unit_kind(type));
    o.root = &o;
    o.root_slot = slot;
    o.root_cpu = u->cfg.cpu_pilot;
    o.root_kind = o.kind;
    o.team = u->cfg.team;
    o.cull_radius = 25.0f;
    o.cull_offset = 10.04f;
    o.trans = type < 0x20 ? PlayerTrans : type < 0x30 ? BrontarTrans : BattleShipTrans;
    std::memcpy(o.pos, kStartPos[slot % 5], 12);
    o.pos[3] = 1.0f;
    o.ang[1] = u->cfg.team ? 0x8000 : 0;
    if (type < 0x20 && u->cfg.team < 2 && PlayerModelTbl[u->cfg.team][type])
        WorkModelSet(&o, ee_ptr(PlayerModelTbl[u->cfg.team][type].addr + 32u * u->cfg.variant), 0, 0);
    PlayerMdlSet(u);
    u->obj.vital_max = u->obj.vital = u->obj.vital_shown = 500;
    // The parts of its model (a model record keeps the part records of a
    // larger model it held before).
    const u32 record = pl_mdl_work[slot].model_record;
    const s32 parts = record ? ee_as<PlMdlRecord>(record)->model.info_a.part_count : 0;
    u->part_bits = parts >= 32 ? 0xffffffffu : (1u << parts) - 1;
    u->entry_done = 1;
    u->cam_mode = -1;
    KX_TRACE("setup slot %d type %02x variant %d team %d cpu %d", slot, type, u->cfg.variant, u->cfg.team,
             u->cfg.cpu_pilot);
}

// The pad word: a human's pad through the key configuration; a CPU unit
// holds left (it turns on the spot).
void dummy_pad(PlWork* u) {
    PadSwWork& p = u->pad;
    p.prev = p.held;
    const u8 slot = u->cfg.slot;
    if (u->cfg.cpu_pilot) p.held = SW_LEFT;
    else p.held = slot < 2 ? sw_data_convert(slot, Tsw[slot].held) : 0;
    p.press = p.held & ~p.prev;
    p.release = p.prev & ~p.held;
}

void dummy_frame(PlWork* u) {
    ObjWork& o = u->obj;
    dummy_pad(u);
    pending_unit_counters(u);
    if (pending_damage_frame(u)) {
        if (!u->mot_l.record) rigid_pose(u);
        o.trans_req = o.phase < PHASE_ERASE ? 1 : 0;
        return;
    }
    const u16 held = u->pad.held, press = u->pad.press;
    if (held & SW_LEFT) o.ang[1] += kTurnStep;
    if (held & SW_RIGHT) o.ang[1] -= kTurnStep;
    const bool walking = (held & SW_UP) != 0;
    if (walking) {
        const f32 yaw = f32(o.ang[1] & 0xffff) * (6.2831853f / 65536.0f);
        o.pos[0] += std::sin(yaw) * kWalkStep;
        o.pos[2] += std::cos(yaw) * kWalkStep;
    }
    u->act = walking ? 2 : 0;
    u->mode_u = u->mode_l = s8(u->act);
    u->act_l.action = u8(u->act);
    u->act_l.phase = walking ? u8(u->act_l.phase + 1) : 0;

    const s32 player = u->cfg.slot;
    if (press & kCmdShot) {
        Shl01Set(u, 0);
        cpEntryPlight3(1, u->cfg.slot);
    }
    if (press & kCmdMelee) CpSnd_comn_se(&o, 1);
    if (press & kCmdTarget) pi_voice_set(&o, 0);
    if (press & kCmdJump) VibReq(player, 0);

    rigid_pose(u);
    o.trans_req = 1;
}

}  // namespace

KX_PENDING ObjWork* Shl01Set(PlWork* unit, s32 n) {
    KX_TRACE("Shl01Set slot %d n %d", unit->cfg.slot, n);
    return nullptr;
}

// Battleships, then Brontars, then mechs, each live slot once.
KX_PENDING void PlayerMoveMain() {
    KX_TRACE_CALL("PlayerMoveMain");
    u32 done = 0;
    for (int pass = 2; pass >= 0; pass--) {
        for (int slot = 0; slot < kPlayerWorkCount; slot++) {
            PlWork* u = pl_work(slot);
            if (pass == 2) u->obj.trans_req = 0;
            if (u->obj.alive != 1 || (done >> slot & 1) || unit_kind(u->cfg.unit_type) != pass) continue;
            done |= 1u << slot;
            if (u->obj.phase == 0) dummy_setup(u);
            dummy_frame(u);
        }
    }
}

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
KX_PENDING void pl_move(PlWork* unit) { KX_TRACE("pl_move slot %d", unit->cfg.slot); }
KX_PENDING void RockOnSet(PlWork* unit) { KX_TRACE("RockOnSet slot %d", unit->cfg.slot); }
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
KX_PENDING void Pl_mono_move(PlWork*) { KX_TRACE_CALL("Pl_mono_move"); }
KX_PENDING void SandSmokeSet(PlWork* unit, const f32* p) {
    KX_TRACE("SandSmokeSet slot %d at %.3f %.3f %.3f", unit->cfg.slot, p[0], p[1], p[2]);
}
KX_PENDING void MaMotSet(PlWork* unit, s32 group, s32 motion, s32 blend, f32 start) {
    KX_TRACE("MaMotSet slot %d group %d motion %d blend %d start %.2f", unit->cfg.slot, group, motion, blend, start);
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
