#include "engine/pending_battle.h"

#include <cmath>
#include <cstring>

#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/model_env.h"
#include "engine/ordering_table.h"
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
#include "unit/pl_ik.h"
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
KX_PENDING void ZakoSearchReset() { KX_TRACE_CALL("ZakoSearchReset"); }
KX_PENDING void Stage_move() { KX_TRACE_CALL("Stage_move"); }
KX_PENDING void HitCheck() { KX_TRACE_CALL("HitCheck"); }
KX_PENDING void game_nando_ck() { KX_TRACE_CALL("game_nando_ck"); }
KX_PENDING void GameClearCheck() { KX_TRACE_CALL("GameClearCheck"); }
KX_PENDING void TutoCtrlWrap() { KX_TRACE_CALL("TutoCtrlWrap"); }
KX_PENDING s32 TutoGameFlagCheck(s32) { return 0; }
KX_PENDING void Backboard_trans() {}
KX_PENDING void StageTransSet() {}

// ---- battle set-up -----------------------------------------------------------------------
KX_PENDING void CS_PauseInit() { KX_TRACE_CALL("CS_PauseInit"); }
KX_PENDING void CS_PauseMove() { KX_TRACE_CALL("CS_PauseMove"); }
KX_PENDING void CS_PauseCheck() {}
KX_PENDING void team_nando_ck() {}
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
KX_PENDING void CameraWorkInit() { KX_TRACE_CALL("CameraWorkInit"); }
KX_PENDING void PlayDemoCamInit() { KX_TRACE_CALL("PlayDemoCamInit"); }
KX_PENDING void FaceSet1() { KX_TRACE_CALL("FaceSet1"); }
KX_PENDING void GameBgmSet() { KX_TRACE_CALL("GameBgmSet"); }
KX_PENDING void CockpitSet() { KX_TRACE_CALL("CockpitSet"); }
KX_PENDING void CockpitOneSet() { KX_TRACE_CALL("CockpitOneSet"); }
KX_PENDING void DualCockSet() { KX_TRACE_CALL("DualCockSet"); }
KX_PENDING void CockMojiSet(s32 word, s32 list) { KX_TRACE("CockMojiSet %d %d", word, list); }
// No campaign records yet: a three-minute mission with gauges of 600.
KX_PENDING s16 campaign_time_limit() { return 180; }
KX_PENDING s16 campaign_gauge(s32) { return 600; }
KX_PENDING void campaign_win_condition_load() {}

// ---- the dummy unit driver ------------------------------------------------------------------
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
    u->part_bits = 0xffffffffu;
    u->entry_done = 1;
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
    const u16 held = u->pad.held, press = u->pad.press;
    std::memcpy(o.old_pos2, o.old_pos, sizeof o.old_pos);
    std::memcpy(o.old_pos, o.pos, sizeof o.pos);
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

// ---- cameras: the shown camera looks at unit 0 from behind and above ---------------------
KX_PENDING void CameraMoveMain(s32 local_slot) {
    KX_TRACE_CALL("CameraMoveMain");
    const s32 slot = local_slot >= 0 && local_slot < kPlayerWorkCount ? local_slot : 0;
    const PlWork* u = pl_work(slot);
    const f32 yaw = f32(u->obj.ang[1] & 0xffff) * (6.2831853f / 65536.0f);
    struct CameraWork& c = CameraWork[0];
    c.eye[0] = u->obj.pos[0] - std::sin(yaw) * 110.0f;
    c.eye[1] = u->obj.pos[1] + 45.0f;
    c.eye[2] = u->obj.pos[2] - std::cos(yaw) * 110.0f;
    c.eye[3] = 1.0f;
    c.at[0] = u->obj.pos[0] + std::sin(yaw) * 40.0f;
    c.at[1] = u->obj.pos[1] + 15.0f;
    c.at[2] = u->obj.pos[2] + std::cos(yaw) * 40.0f;
    c.at[3] = 1.0f;
    gMatrixMode(2);
    gUnitMatrix();
    gLookAt(c.eye, c.at);
    gGetMatrix(c.view);
    gMatrixMode(1);
    Sys->shown_camera[0] = Sys->shown_camera[1] = 0;
    Sys->listener_camera = 0;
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
KX_PENDING s32 ExCamSet(PlWork* unit, s32 number) {
    KX_TRACE("ExCamSet slot %d event %d", unit->cfg.slot, number);
    return 1;
}
KX_PENDING void MaMotSet(PlWork* unit, s32 group, s32 motion, s32 blend, f32 start) {
    KX_TRACE("MaMotSet slot %d group %d motion %d blend %d start %.2f", unit->cfg.slot, group, motion, blend, start);
}
