/*
 * Runs the ending as a two-level step machine that Ending advances once per call: step4 picks
 * set-up or running, step5 the sub-step inside it. The set-up starts the demo script, requests
 * either the full cast or the campaign scene, then waits for the background loader before it hands
 * over to the running steps. Those fade in, count end_timer down and return 1 once the closing
 * fade is over. Updates move the script and the work lists; the draw pass follows once per frame
 * however many updates ran.
 */
#include "demo/ending.h"

#include <cstring>

#include "demo/demo_camera.h"
#include "demo/demo_cmd.h"
#include "demo/demo_unit.h"
#include "demo/end_roll.h"
#include "demo/standby.h"
#include "engine/fade.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "engine/vram.h"
#include "platform/log.h"
#include "services/battle_loaders.h"
#include "services/bgload.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "weapons/screen/sbuff.h"
#include "world/camera_work.h"
#include "world/hit_set.h"
#include "world/view.h"
#include "world/view_work.h"
#include "world/work.h"
#include "world/work_trans.h"

s16 end_timer;
const f32 end_cam_pos[4] = {0.0f, 0.0f, 0.0f, 0.0f};
const f32 end_ref_pos[4] = {0.0f, 0.0f, -17.0f, 0.0f};

namespace end {
namespace {

// The update pass and the draw collection both walk this array, so they handle the lists in the
// same order: 2 comes before 1.
constexpr u8 kSceneLists[8] = {0, 2, 1, 3, 16, 17, 18, 19};
// The press test is a plain AND, so either button alone skips.
constexpr u16 kSkipButtons = SW_START | SW_TRIANGLE;

bool campaign() { return Sys2->game_kind == kGameKindCampaign; }

// The battle result byte: 1 side 0 won, 2 side 1 won. Any other value is
// taken as 1 (the scripts are indexed by it).
s32 result() {
    const s32 r = Sys->result;
    if (r == 1 || r == 2) return r;
    // The start value lies outside a byte, so the first bad result is logged and a repeat stays
    // silent. end_init00 asks twice, itself and through init_common.
    static s32 logged = 0x7fffffff;
    if (logged != r) {
        kx_log("ending", "battle result byte %d is neither 1 nor 2: the side-0 ending plays", r);
        logged = r;
    }
    return 1;
}

void view_setup() {
    gMatrixMode(2);
    gUnitMatrix();
    gLookAt(end_cam_pos, end_ref_pos);
    gGetMatrix(SysViewMatrix);
    Sys->view_mtx[0] = Sys->view_mtx[1] = SysViewMatrix;
    Sys->last_camera[0] = Sys->last_camera[1] = -1;
    gMatrixMode(1);
}

void init_common() {
    const s32 r = result();
    view_setup();
    // In the campaign r = 2 takes script 3 and demo number 13; with another game kind the same
    // result takes script 1.
    const u8* script = demo_set_ptr[campaign() ? r + 1 : r - 1];
    demo_channels_start(script, nullptr, nullptr, nullptr);
    Sys->demo_no = s8(11 + r);
    DemoCinescoAlpha = 255;
    DemoCinescoAlpha_G = 0;
}

void frame_step() {
    const s32 n = PalTurboSub(0);
    // PalTurboSub gives the number of extra updates: 0 runs one pass, 1 runs two, with a single
    // draw after them.
    for (s32 i = 0; i <= n; i++) {
        DemoSetMove();
        game_move();
    }
    game_trans();
}

using StepFn = s32 (*)();
using InitFn = void (*)();
constexpr StepFn end_entry_jmp[2] = {end_init, end_move};
constexpr InitFn end_init_jmp[4] = {end_init00, end_init01, end_init02, end_init03};
constexpr StepFn end_move_jmp[2] = {end_move00, end_move01};

}  // namespace

s32 end_init() {
    // The campaign uses entries 2 and 3, so step5 = 1 there gives 3, the wait for its loader.
    const u32 i = Sys->step5 + (campaign() ? 2u : 0u);
    if (i < 4) end_init_jmp[i]();
    return 0;
}

s32 end_move() {
    const u8 s = Sys->step5;
    return s < 2 ? end_move_jmp[s]() : 0;
}

void end_init00() {
    const s32 r = result();
    Sys2->campaign_cleared[r - 1] = 1;
    init_common();
    const s8* const* cast = ending_buff_ptr[r - 1];
    // The copies follow the table order inside ending_buff_ptr, and the sizes are those tables'
    // lengths.
    std::memcpy(Sys->demo_type, cast[0], 6);
    std::memcpy(Sys->demo_var, cast[1], 6);
    std::memcpy(Sys->demo_enemy, cast[2], 4);
    std::memcpy(Sys->demo_sortie, cast[3], 4);
    std::memcpy(Sys->demo_team, cast[4], 4);
    cpVramClearEX();
    cpVramGetCramAll();
    Demo_Player_load();
    Demo_Player_Motion_load();
    Demo_EmModel_load();
    Demo_Sortie_load();
    Demo_Stage_hit_load();
    Ending_model_load();
    CpSnd_all_off();
    PalTurboInit();
    Sys->step5++;
    KX_TRACE("Ending init demo %d", Sys->demo_no);
}

void end_init02() {
    init_common();
    cpVramClearEX();
    cpVramGetCramAll();
    Campaign_Ending_load();
    CpSnd_all_off();
    Sys->step5++;
    KX_TRACE("Ending init demo %d (campaign)", Sys->demo_no);
}

namespace {
void loaded(bool demo) {
    if (demo) {
        Demo_Player_Set();
        Game_EmModel_Set();
        Demo_Sortie_Set();
        Ending_model_Set();
    } else {
        Campaign_Ending_Set();
    }
    cpCramLoadToVramAll();
    WorkInitAll();
    SbyCameraWorkInit();
    SbyPlWorkInit();
    SbyStageStatusSet();
    if (demo) SbyPlayerMoveMain();
    SbyCameraMoveMain();
    CpSnd_stream_bgm_req(15);
    // These two writes make the next Ending call enter end_move00.
    Sys->step4 = 1;
    Sys->step5 = 0;
    end_timer = kEndFrames;
    FadeInit(0, 8);
    Fade(0);
    Sys->space_stage = 1;
    SetClipPlane(0.5f, kDemoFarClip);
    SetPerspective(0);
    sbuff_request(0);
    P_StageSet(0);
    P_CameraInit();
    View_move(&view_block);
    KX_TRACE("Ending loaded");
}
}  // namespace

void end_init01() {
    // step5 stays at 1 while the loader is busy, so this is tried again each frame.
    if (BgLoadStatus() != 0) return;
    loaded(true);
}

void end_init03() {
    if (BgLoadStatus() != 0) return;
    loaded(false);
}

s32 end_move00() {
    if (Fade(0)) {
        Sys->step5 = 1;
        KX_TRACE("Ending faded in");
    }
    frame_step();
    return 0;
}

s32 end_move01() {
    if (end_timer == 0) {
        // The fade steps on every frame at zero, and the loader is asked only once the fade is
        // done. Until both hold, the scene below keeps running.
        if (Fade(1) && BgLoadStatus() == 0) {
            Sys->ending_done = 1;
            CpSnd_all_off();
            KX_TRACE("Ending ends");
            return 1;
        }
    } else {
        end_timer--;
        const s32 slot = Sys2->local_slot & 1;
        if (Tsw[slot].press & kSkipButtons) {
            BgLoadStop();
            // Zero sends the next frame into the fade branch.
            end_timer = 0;
            CpSnd_stream_fade_out(2, 127, 0);
            FadeInit(1, 8);
            KX_TRACE("Ending skipped");
        } else if (end_timer == 0) {
            KX_TRACE("Ending timer out");
        }
    }
    frame_step();
    return 0;
}

void game_move() {
    WorkTransReset();
    HitCheckReset();
    if (!campaign()) SbyPlayerMoveMain();
    for (u8 list : kSceneLists) WorkMove(list);
}

void game_trans() {
    if (!campaign()) PlayerTransSet();
    for (u8 list : kSceneLists) WorkTransSetMove(list);
    SbyCameraMoveMain();
    struct CameraWork& c = CameraWork[0];
    // The up vector is written back to +Y each frame, so P_DemoCameraMove starts from an upright
    // camera.
    c.up[0] = 0.0f;
    c.up[1] = 1.0f;
    c.up[2] = 0.0f;
    P_DemoCameraMove();
    if (crr_view) crr_view->under_water = 0;
    init_EndRoll_str();
    GameTransSet(P_SbyStageTrans);
    GameTransSet(WorkTrans);
}

}  // namespace end

s32 Ending() {
    const u8 s = Sys->step4;
    return s < 2 ? end::end_entry_jmp[s]() : 0;
}
