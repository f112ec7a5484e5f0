#include "engine/pending.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/sif.h"
#include "platform/vclock.h"
#include "engine/light_matrix.h"
#include "services/keyboard.h"
#include "services/mc_server.h"
#include "services/unit_model.h"
#include "platform/vu0.h"
#include "engine/gs_method.h"

#define KX_PENDING __attribute__((weak))


KX_PENDING u8 RankWork[384];

KX_PENDING void MainDemo() {}
KX_PENDING void MainMenu() {}
KX_PENDING void MainGame() {}
KX_PENDING void MainFree() {}
KX_PENDING void MainOne() {}
KX_PENDING void WhiteBgTrans() {}
KX_PENDING void NowLoadingInit() {}
KX_PENDING void NowLoadingCk() {}
KX_PENDING void StartRankSet() {}
KX_PENDING void init_screen() {}
KX_PENDING void Make_ViewScreenClipMatrix(f32 screen_distance, f32, f32) { view_set_screen_distance(screen_distance); }
KX_PENDING void P_CameraPostMove() {}
KX_PENDING void Basic_load() {}
KX_PENDING void Effect_Block_load() {}
KX_PENDING void Game_HitData_load() {}
KX_PENDING void SyncTestTexLoad() {}
KX_PENDING void Licensee_load() {}
KX_PENDING void Loading_load(s32) {}
KX_PENDING void Basic_Reload_load() {}
KX_PENDING void Basic_Reload_set() {}

KX_PENDING PendingScratchbuffWork Scratchbuff_work;
KX_PENDING void sbuff_trans(s32) {}
KX_PENDING void sbuff_move() {}
KX_PENDING void CockpitTrans(s32) {}
KX_PENDING void Stage_trans() {}
KX_PENDING void Stage_trans_sub(u8*, s32, s32, s32, f32) {}
KX_PENDING void lensflare_trans() {}
KX_PENDING void nega_trans() {}
KX_PENDING void DualClip_Scissoring_set0(s32) {}
KX_PENDING u8 view_fog(const ViewWork*) { return 0; }


// The view records are not built yet: the screen distance is kept here with
// its start-up value, and nothing else happens.
static f32 pending_screen_distance = 598.9f;
KX_PENDING ViewWork* view_record(s32) { return nullptr; }
KX_PENDING f32 view_screen_distance() { return pending_screen_distance; }
KX_PENDING void view_set_screen_distance(f32 distance) { pending_screen_distance = distance; }
KX_PENDING void P_SetViewScreenClipMatrix(ViewWork*, f32, f32, f32, f32) {}

// No parts transfer yet: matrices stay as they are and nothing is sent.
KX_PENDING void CalcPartsMatrix(PartsMatrixBlock*) {}
KX_PENDING void Parts_trans(u32, PartsMatrixBlock*, u32) {}
KX_PENDING void Parts_transPL(u32, PartsMatrixBlock*, u32, s32, s32) {}
KX_PENDING void Parts_trans1(u32, PartsMatrixBlock*, u32, const f32*, s32) {}
KX_PENDING void Parts_trans2(u32, PartsMatrixBlock*, u32, const f32*, s32) {}
KX_PENDING void Player_transEX(PlWork*, s32) {}
KX_PENDING void cpVu0mcPut(const WuMdlRecord*, const f32*, s32) {}
// No model tables yet: no records, nothing to upload; the view looks along +z.
KX_PENDING u32 pl_mdl_record(s32) { return 0; }
KX_PENDING s32 pl_mdl_single_set(s32) { return 1; }
KX_PENDING s32 pl_mdl_number(u32) { return 0; }
KX_PENDING s32 pl_mdl_texture_use(s32) { return 0; }
KX_PENDING u32 em_mdl_record(s32) { return 0; }
static const f32 pending_view_direction[4] = {0.0f, 0.0f, 1.0f, 0.0f};
KX_PENDING const f32* view_direction() { return pending_view_direction; }

// The unit model records are not built yet: part matrices and light sets are
// kept here, 48 parts per slot.
// Views, stage and unit data of the model draw environment: a view at the
// origin looking down +z, dry and fully lit, every part visible, no lists.
namespace {
const f32 pending_target[4] = {0, 0, 1, 1};
LightSet pending_stage_light[2];
}  // namespace
KX_PENDING const f32* view_target(ViewWork*) { return pending_target; }
KX_PENDING s32 view_under_water_flag(ViewWork*) { return 0; }
KX_PENDING const LightSet* view_light_set(ViewWork*, s32 zone) { return &pending_stage_light[zone & 1]; }
KX_PENDING f32 view_floor_gain(ViewWork*, s32) { return 0.0f; }
KX_PENDING s32 ExtraLightInCheck(const f32*) { return 0; }
KX_PENDING f32 GetFloorIntensity(const f32* p, f32* floor_height) {
    *floor_height = p[1];
    return 1.0f;
}
KX_PENDING u32 pl_part_visibility(const PlWork*) { return 0xffffffffu; }
KX_PENDING f32 pl_length_tbl[64];
KX_PENDING u32 pl_mdl_clipping_list(u32) { return 0; }

// ---- used by the sound layer -------------------------------------------------
#include <cstdarg>
#include <cstdint>

static const PendingObjHead* pending_obj(const ObjWork* w) { return reinterpret_cast<const PendingObjHead*>(w); }
KX_PENDING const f32* obj_position(const ObjWork* w) { return pending_obj(w)->pos; }
KX_PENDING u8 obj_root_slot(const ObjWork* w) { return pending_obj(w)->slot; }
KX_PENDING u8 obj_root_cpu(const ObjWork* w) { return pending_obj(w)->cpu; }
KX_PENDING s8 obj_root_sound_bank(const ObjWork* w) { return pending_obj(w)->sound_bank; }
KX_PENDING s8 pl_speaker(const ObjWork* w) { return pending_obj(w)->speaker; }
KX_PENDING ObjWork* defeated_unit_record() { return nullptr; }

f32 pending_camera_eye[10][4];
f32 pending_world_screen[16];
KX_PENDING const f32* camera_eye_position(int camera) {
    return camera >= 0 && camera < 10 ? pending_camera_eye[camera] : nullptr;
}
KX_PENDING const f32* view_full_world_screen() { return pending_world_screen; }





// Until the queues exist, a queued call runs at once.

KX_PENDING u8 OneWork[3840];




KX_PENDING void WorkTransReset() {}
KX_PENDING void WorkTransSetMove(s32) {}
KX_PENDING void WorkTrans() {}
KX_PENDING void TitleBgTrans() {}

// The card-screen panels, reduced to what the card screens wait for: a panel
// acknowledges when it appears and when it finishes after a panel command, a
// message window reports its id once open and closes when the message byte
// changes, and every panel closes when the close-panels byte is set. They are
// moved with move list 6.
namespace {
struct CardPanel {
    bool live;
    s32 type;
    s32 param;
    s8 command_seen;
    u8 age;
};
CardPanel card_panels[64];
void card_panel_close(CardPanel& p) {
    if (p.type == 5 && Mc->scr.slot_panels) Mc->scr.slot_panels--;
    p.live = false;
}
void card_panels_move() {
    McScreenWork& s = Mc->scr;
    for (auto& p : card_panels) {
        if (!p.live) continue;
        if (s.close_panels) {
            card_panel_close(p);
            continue;
        }
        if (p.age == 0) {
            p.age = 1;
            if (p.type != 4 && p.type != 8) s.ack++;
            if (p.type == 4) s.message_shown = s8(p.param);
            continue;
        }
        if (p.type == 4) {
            if (s.message != p.param) card_panel_close(p);
            continue;
        }
        s8 c = s.panel_command;
        if (c == 0 || c == p.command_seen) continue;
        p.command_seen = c;
        bool chooser = p.type == 2 || p.type == 7;
        if ((c == -1 || c == -2) && chooser) {
            s.ack++;
            card_panel_close(p);
        } else if ((c == -3 || c == -4) && (chooser || p.type == 3 || p.type == 5 || p.type == 8)) {
            if (p.type != 8) s.ack++;
            card_panel_close(p);
        }
    }
}
}  // namespace
KX_PENDING ObjWork* Pset05Set(s32 type, s32 parameter, void*) {
    for (auto& p : card_panels) {
        if (p.live) continue;
        p = CardPanel{true, type, parameter, Mc->scr.panel_command, 0};
        return reinterpret_cast<ObjWork*>(&p);
    }
    return nullptr;
}
// The boot panels, reduced to what the boot steps wait for: the text window
// reports its message set once open, the cursor reports the end of its
// opening movement and, once the step has taken that report back, the end of
// its closing movement; the window and the text close on the close command.
namespace {
struct BootPanel {
    bool live;
    s32 type;
    s32 variant;
    u8 age;
};
BootPanel boot_panels[8];
void boot_panels_move() {
    SystemWorkLow& s = Sys->lo;
    for (auto& p : boot_panels) {
        if (!p.live) continue;
        if (p.age == 0) {
            p.age = 1;
            if (p.type == 0) s.panel_ready = u8(p.variant);
            if (p.type == 2) s.panel_finished = 1;
            continue;
        }
        if (p.type == 2) {
            if (s.panel_finished == 0) {
                s.panel_finished = 1;
                p.live = false;
            }
        } else if (s.panel_command == -1) {
            p.live = false;
        }
    }
}
}  // namespace
KX_PENDING ObjWork* Pset07Set(s32 type, s32 variant, void*) {
    for (auto& p : boot_panels) {
        if (p.live) continue;
        p = BootPanel{true, type, variant, 0};
        return reinterpret_cast<ObjWork*>(&p);
    }
    return nullptr;
}
KX_PENDING void WorkInitAll() {
    for (auto& p : boot_panels) p.live = false;
}
KX_PENDING void WorkMove(s32 list) {
    if (list == 6) card_panels_move();
    if (list == 6) boot_panels_move();
    if (list == 3) kb_objects_move();
}
// ---- texture records: no CLUT areas yet; the TEX0 exponent by its rule ----------


// ---- views: one pair of matrices stands for every view record ----------------------
KX_PENDING ViewWork* crr_view = nullptr;
namespace {
struct PendingViewMatrices {
    sceVu0FMATRIX vs, clip, clip_screen;
    PendingViewMatrices() {
        sceVu0UnitMatrix(vs);
        sceVu0UnitMatrix(clip);
        sceVu0UnitMatrix(clip_screen);
    }
};
PendingViewMatrices& pending_view_matrices() {
    static PendingViewMatrices m;
    return m;
}
}  // namespace
KX_PENDING f32 (*view_vs_matrix(ViewWork*))[4] { return pending_view_matrices().vs; }
KX_PENDING f32 (*view_clip_matrix(ViewWork*))[4] { return pending_view_matrices().clip; }
KX_PENDING PendingView pending_view = {
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 0, 1}, 0, 0, 0};
KX_PENDING f32 (*view_world_screen_matrix(ViewWork*))[4] { return reinterpret_cast<f32(*)[4]>(pending_world_screen); }
KX_PENDING f32 (*view_world_view_matrix(ViewWork*))[4] { return reinterpret_cast<f32(*)[4]>(pending_view.world_view); }
KX_PENDING f32 (*view_view_screen_matrix(ViewWork*))[4] { return reinterpret_cast<f32(*)[4]>(pending_view.view_screen); }
KX_PENDING const f32* view_eye(ViewWork*) { return pending_view.eye; }
KX_PENDING u8 view_water_flag(ViewWork*) { return pending_view.water; }
KX_PENDING u8 view_under_water(ViewWork*) { return pending_view.under_water; }
KX_PENDING f32 view_near_limit() { return 1.0f; }
KX_PENDING f32 view_far_limit() { return 2097125.0f; }
// No dry areas and no fog curves yet: water is everything at or below y = 0
// on a stage with water, and the fog value leaves colours as they are.
KX_PENDING s32 WaterInCheck(const f32* point) { return pending_view.stage_water && point[1] <= 0.0f ? 1 : 0; }
KX_PENDING f32 (*view_clip_screen_matrix(ViewWork*))[4] { return pending_view_matrices().clip_screen; }

// ---- stage fog: the two sets name the fog-colour register, colour black -----------
alignas(16) KX_PENDING u8 Fog_ctrl[2 * 48] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0x3d, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3d, 0, 0, 0, 0, 0, 0, 0,
};
KX_PENDING s32 stage_fogcol_set(s32 set) {
    if (u8(set) == Ps2_w->fog_last) return 0;
    Ps2_w->fog_last = u8(set);
    Gs_method_set(reinterpret_cast<const u64*>(Fog_ctrl + 0x20 + 48 * (u32(set) & 1)), 1, 0);
    return 1;
}

// ---- overlay callbacks: a plain list of 512 a frame ------------------------------
namespace {
void (*pending_game_trans[512])();
s32 pending_game_trans_count = 0;
}  // namespace
KX_PENDING void GameTransSet(void (*callback)()) {
    if (pending_game_trans_count < 512) pending_game_trans[pending_game_trans_count++] = callback;
}
KX_PENDING void GameTransReset() { pending_game_trans_count = 0; }
KX_PENDING void GameTrans() {
    for (s32 i = 0; i < pending_game_trans_count; i++) pending_game_trans[i]();
}


KX_PENDING s32 lensflare_read_z() { return 1; }
KX_PENDING s32 lensflare_size_ctrl() { return 1; }

KX_PENDING void GMsgFlameTrans(f32, f32, f32, f32, const u32*) {}

// ---- used by the scene loaders ---------------------------------------------------------
// The scene cast, the team faces and the briefing side are kept here until
// their SystemWork bytes are laid out; the unit part lists, the motion records
// and VariModelTbl in the tail of the scene loaders' window until the unit
// loaders place them.
namespace {
s8 pending_sortie_bytes[4] = {-1, -1, -1, -1};
s8 pending_face_types[6];
s8 pending_side_faces[2];
constexpr u32 kPendingPlTop = EE_WIN_LOADERS + 0xF0000;        // 6 x 3 words
constexpr u32 kPendingPlBase0 = kPendingPlTop + 0x100;         // 6 x 32 words
constexpr u32 kPendingPlInfo = kPendingPlBase0 + 0x400;        // 256 records
constexpr u32 kPendingVari = kPendingPlInfo + 0x1000;          // 24 entries
constexpr u32 kPendingMotion = kPendingVari + 0x400;           // 2 x 21 x 5 records
constexpr u32 motion_row(int table, int type) { return kPendingMotion + u32((table * 21 + type) * 5 * 8); }
}  // namespace
KX_PENDING s8* demo_sortie_bytes() { return pending_sortie_bytes; }
KX_PENDING s8* demo_face_types() { return pending_face_types; }
KX_PENDING s8* side_face_bytes() { return pending_side_faces; }
KX_PENDING u8 briefing_side() { return 0; }
KX_PENDING u32* Pl_model_top(s32 slot) { return ee_as<u32>(kPendingPlTop + 12 * u32(slot)); }
KX_PENDING u32* Pl_model_base0(s32 slot) { return ee_as<u32>(kPendingPlBase0 + 128 * u32(slot)); }
KX_PENDING ModelInfo* pl_model_info() { return ee_as<ModelInfo>(kPendingPlInfo); }
KX_PENDING void dm_pl_model_tbl_set(s32) {}
KX_PENDING u32 KxMdlTbl_adrs[2][21][5];
#define KX_MOTION_ROWS(t)                                                                                       \
    {ptr32<MotionRecord>(motion_row(t, 0)),  ptr32<MotionRecord>(motion_row(t, 1)),                               \
     ptr32<MotionRecord>(motion_row(t, 2)),  ptr32<MotionRecord>(motion_row(t, 3)),                               \
     ptr32<MotionRecord>(motion_row(t, 4)),  ptr32<MotionRecord>(motion_row(t, 5)),                               \
     ptr32<MotionRecord>(motion_row(t, 6)),  ptr32<MotionRecord>(motion_row(t, 7)),                               \
     ptr32<MotionRecord>(motion_row(t, 8)),  ptr32<MotionRecord>(motion_row(t, 9)),                               \
     ptr32<MotionRecord>(motion_row(t, 10)), ptr32<MotionRecord>(motion_row(t, 11)),                              \
     ptr32<MotionRecord>(motion_row(t, 12)), ptr32<MotionRecord>(motion_row(t, 13)),                              \
     ptr32<MotionRecord>(motion_row(t, 14)), ptr32<MotionRecord>(motion_row(t, 15)),                              \
     ptr32<MotionRecord>(motion_row(t, 16)), ptr32<MotionRecord>(motion_row(t, 17)),                              \
     ptr32<MotionRecord>(motion_row(t, 18)), ptr32<MotionRecord>(motion_row(t, 19)),                              \
     ptr32<MotionRecord>(motion_row(t, 20))}
KX_PENDING extern const ptr32<MotionRecord> DemoPlayerMotionTbl[21] = KX_MOTION_ROWS(0);
KX_PENDING extern const ptr32<MotionRecord> DemoKxMotionTbl[21] = KX_MOTION_ROWS(1);
#undef KX_MOTION_ROWS
// Every mech 32 parts, all drawn, no clipping data.
KX_PENDING extern const u8 Cp_parts_num[21] = {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32,
                                               32, 32, 32, 32, 32, 32, 32, 32, 32, 32};
KX_PENDING extern const u32 Mask_EXparts_bit_KX[21] = {
    0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
    0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
    0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu};
KX_PENDING extern const u32 Pl_clipping_data_tbl[21][5] = {};
KX_PENDING void P_PlVerInit(s32, s32) {}
KX_PENDING MdlTblEntry* VariModelTbl() { return ee_as<MdlTblEntry>(kPendingVari); }
KX_PENDING u32 Ranking_miniKX[80];
KX_PENDING u32 cockpit_texture(s32 i) {
    u32 v = 0;
    if (i >= 0 && i < 8) std::memcpy(&v, CockpitWork + 4 * i, 4);
    return v;
}
KX_PENDING void cockpit_texture_set(s32 i, u32 record) {
    if (i >= 0 && i < 8) std::memcpy(CockpitWork + 4 * i, &record, 4);
}
KX_PENDING void StageHitInit(u32) {}
// The stages with a picture stream, each 560 bytes (the test disc's streams).
KX_PENDING extern const u32 ipu_data_size_tbl[23] = {0,   560, 0, 0, 0, 0, 560, 560, 560, 0,   0,   0,
                                                     0,   0,   0, 0, 0, 0, 560, 560, 560, 0, 0};
