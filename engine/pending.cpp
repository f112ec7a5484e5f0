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
#include "unit/pl_work.h"
#include "services/unit_model.h"
#include "platform/vu0.h"
#include "engine/gs_method.h"
#include "world/obj_work.h"
#include "world/work.h"

#define KX_PENDING __attribute__((weak))


KX_PENDING u8 RankWork[384];

KX_PENDING void MainDemo() {}
KX_PENDING void MainMenu() {}
KX_PENDING void MainGame() {}
KX_PENDING void MainFree() {}
KX_PENDING void MainOne() {}
KX_PENDING void StartRankSet() {}
KX_PENDING void init_screen() {}
KX_PENDING void Make_ViewScreenClipMatrix(f32 screen_distance, f32, f32) { view_set_screen_distance(screen_distance); }
KX_PENDING void P_CameraPostMove() {}

KX_PENDING PendingScratchbuffWork Scratchbuff_work;
KX_PENDING void sbuff_trans(s32) {}
KX_PENDING void sbuff_move() {}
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

// The view looks along +z.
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
KX_PENDING s32 current_camera_number() { return 0; }

// Unit core fields of the special unit draws: a unit standing still, not
// turning, with its joints at rest; the track-move bytes are kept here.
namespace {
u8 pending_track_move[5];
const s32 pending_rest_angles[3] = {0, 0, 0};
}  // namespace
KX_PENDING u8 pl_lower_mode(const PlWork*) { return 0; }
KX_PENDING u16 pl_action_flags(const PlWork*) { return 0; }
KX_PENDING s32 pl_turn_value(const PlWork*) { return 0; }
KX_PENDING u8* pl_track_move(PlWork* unit) { return &pending_track_move[unit->cfg.slot % 5]; }
KX_PENDING const s32* pl_pose_angles(const PlWork*, s32) { return pending_rest_angles; }
KX_PENDING f32 shl14_pos_x0[5][25], shl14_pos_y0[5][25], shl14_pos_z0[5][25];
KX_PENDING f32 shl14_pos_x1[5][25], shl14_pos_y1[5][25], shl14_pos_z1[5][25];
KX_PENDING f32 shl14_pf_x0[5], shl14_pf_y0[5], shl14_pf_z0[5];
KX_PENDING f32 shl14_pf_x1[5], shl14_pf_y1[5], shl14_pf_z1[5];

// ---- used by the sound layer -------------------------------------------------
#include <cstdarg>
#include <cstdint>

KX_PENDING s8 pending_pl_speaker[5] = {-1, -1, -1, -1, -1};
KX_PENDING s8 pl_speaker(const ObjWork* w) { return w->root_slot < 5 ? pending_pl_speaker[w->root_slot] : s8(-1); }
KX_PENDING ObjWork* defeated_unit_record() { return nullptr; }

f32 pending_camera_eye[10][4];
f32 pending_world_screen[16];
KX_PENDING const f32* camera_eye_position(int camera) {
    return camera >= 0 && camera < 10 ? pending_camera_eye[camera] : nullptr;
}
KX_PENDING const f32* view_full_world_screen() { return pending_world_screen; }





// Until the queues exist, a queued call runs at once.

KX_PENDING u8 OneWork[3840];





// No hit processing yet: objects have no hit entries and no wall is met.
KX_PENDING void HitMove(ObjWork*) {}
KX_PENDING void PushHitWork(ObjWork*) {}
KX_PENDING s32 WorkWallHit(ObjWork*) { return 0; }
KX_PENDING s8 AurenWorkCnt = 0;
KX_PENDING s8 OstrumWorkCnt = 0;

// The card-screen panels, reduced to what the card screens wait for: pool-0
// records on move list 6 that draw nothing. A panel acknowledges when it
// appears and when it finishes after a panel command, a message window
// reports its id once open and closes when the message byte changes, and
// every panel closes when the close-panels byte is set. The record's step
// byte is its age, step2 the last panel command it has seen.
namespace {
void card_panel_close(ObjWork* w) {
    if (w->type == 5 && Mc->scr.slot_panels) Mc->scr.slot_panels--;
    PshWork(w);
}
void card_panel_move(ObjWork* w) {
    McScreenWork& s = Mc->scr;
    const s32 param = s8(w->param[0]);
    if (s.close_panels) return card_panel_close(w);
    if (w->step == 0) {
        w->step = 1;
        if (w->type != 4 && w->type != 8) s.ack++;
        if (w->type == 4) s.message_shown = s8(param);
        return;
    }
    if (w->type == 4) {
        if (s.message != param) card_panel_close(w);
        return;
    }
    const s8 c = s.panel_command;
    if (c == 0 || c == s8(w->step2)) return;
    w->step2 = u8(c);
    const bool chooser = w->type == 2 || w->type == 7;
    if ((c == -1 || c == -2) && chooser) {
        s.ack++;
        card_panel_close(w);
    } else if ((c == -3 || c == -4) && (chooser || w->type == 3 || w->type == 5 || w->type == 8)) {
        if (w->type != 8) s.ack++;
        card_panel_close(w);
    }
}
}  // namespace
KX_PENDING ObjWork* Pset05Set(s32 type, s32 parameter, void*) {
    ObjWork* w = PulWork(0, 6, 1);
    if (!w) return nullptr;
    w->alive++;
    w->kind = 22;
    w->number = 5;
    w->type = u8(type);
    w->param[0] = u8(parameter);
    w->step2 = u8(Mc->scr.panel_command);
    w->move = card_panel_move;
    return w;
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

KX_PENDING s32 lensflare_read_z() { return 1; }
KX_PENDING s32 lensflare_size_ctrl() { return 1; }

// Collision data, floor data and enemy motions are used as loaded.
KX_PENDING void AddHitOffset() {}
KX_PENDING void StageHitInit(u32) {}
KX_PENDING void EmMotInit(u32) {}
// No campaign mission set-up: no mission enemy list; every mission record zero.
KX_PENDING const s8* EmZkLoadPtr = nullptr;
KX_PENDING u8 MisnConvTblR[110 * 36];
KX_PENDING u8 MisnConvTblZ[111 * 36];

// ---- used by the scene loaders ---------------------------------------------------------
// The scene cast and the team faces live in SystemWork; the briefing side byte
// is not laid out yet (side 0).
KX_PENDING s8* demo_sortie_bytes() { return Sys->hi.demo_sortie; }
KX_PENDING s8* demo_face_types() { return Sys->hi.demo_face; }
KX_PENDING s8* side_face_bytes() { return Sys->hi.side_face; }
KX_PENDING u8 briefing_side() { return 0; }
