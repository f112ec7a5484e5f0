/*
 * Runs a scripted scene as a state machine, one stage per call: step4 picks init, move or exit,
 * and step5 the stage inside it. Init prepares the scene and waits for the loader, move plays it
 * while the battle's own data loads, and exit clears the scene's work and puts the unit
 * configuration back. Control passes on only through those two bytes, so whatever writes them
 * decides what the next call runs. A move call may make more than one scene update but makes a
 * single set of draw requests.
 */
#include "demo/standby.h"

#include <cstring>

#include "battle/game_setup.h"
#include "battle/stage_work.h"
#include "demo/demo_camera.h"
#include "demo/demo_cmd.h"
#include "demo/demo_models.h"
#include "demo/demo_stage.h"
#include "demo/demo_unit.h"
#include "demo/demo_work.h"
#include "demo/sby_face.h"
#include "engine/fade.h"
#include "engine/gmath.h"
#include "engine/ipu_movie.h"
#include "engine/light.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "engine/vram.h"
#include "frontend/pause.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "services/bgload.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "unit/pl_work.h"
#include "weapons/screen/sbuff.h"
#include "world/hit_set.h"
#include "world/stage.h"
#include "world/view.h"
#include "world/view_work.h"
#include "world/work.h"
#include "world/work_trans.h"

const u8 yurayura_onoff[12] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
f32 SysViewMatrix[4][4];

namespace sby {
namespace {

constexpr s8 kProgressStandby = 103;
constexpr s8 kDemoWithStream = 6;
// The lists the scene moves and draws, in order; set pieces live on 16 and up.
constexpr u8 kSceneLists[8] = {0, 2, 1, 3, 16, 17, 18, 19};

using StepFn = s32 (*)();
using InitFn = void (*)();

bool campaign() { return Sys2->game_kind == kGameKindCampaign; }
bool loader_busy() { return BgLoadStatus() != 0; }

// view_mtx takes the array as a pointer, so both views share the one SysViewMatrix and a later
// write to it changes both. Matrix mode 1 is selected again before the return.
void loading_view() {
    gMatrixMode(2);
    gUnitMatrix();
    const f32 eye[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const f32 at[4] = {0.0f, 0.0f, -17.0f, 1.0f};
    gLookAt(eye, at);
    gGetMatrix(SysViewMatrix);
    Sys->view_mtx[0] = Sys->view_mtx[1] = SysViewMatrix;
    Sys->last_camera[0] = Sys->last_camera[1] = -1;
    gMatrixMode(1);
}

// The stand-by scene's sound bank: the load hook is empty.
void SbySndLoadHook() {}

// Runs once, because step5 moves on before any load is asked for. The campaign stops after the
// icons and motions; otherwise the stage work is initialised before the stage load.
void move_sub0() {
    Sys->step5 = 1;
    Sys2->entry_block = 0;
    Game_WpnIcon_load();
    Game_Player_Motion_load();
    if (campaign()) return;
    SbyFaceSet();
    Init_stage_work();
    Game_Stage_load();
    Game_Face_load();
    Game_Cockpit_load();
}

// Unit configuration back from the copies the battle flows keep.
void store_back() {
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        PlWork* u = pl_work(i);
        const StorePlRec& r = StorePlWork[i];
        u->obj.alive = u8(r.live);
        u->cfg.cpu_pilot = u8(r.cpu_pilot);
        u->cfg.unit_type = u8(r.unit_type);
        u->cfg.team = u8(r.cfg_team);
        u->cfg.variant = u8(r.variant);
        u->cfg.sub_kind = r.weapon_set;
        u->cfg.unit_level = r.unit_level;
        // Outside the campaign the fields below keep what the inits in sby_exit left in them.
        if (!campaign()) continue;
        u->obj.vital_max = r.vital_max;
        u->obj.vital = r.vital;
        u->obj.vital_shown = r.vital;
        u->cfg.app_mode = r.app_mode;
        u->cfg.speaker = r.speaker;
        u->cfg.partner = r.partner;
        u->em.level_offset = r.level_offset;
        u->em.tactic = r.tactic;
        u->cfg.pilot_grade = r.pilot_grade;
    }
}

constexpr StepFn sby_entry_jmp[3] = {sby_init, sby_move, sby_exit};
constexpr InitFn sby_init_jmp[4] = {sby_init00, sby_init10, sby_init20, sby_init30};

}  // namespace

// Stages 0 to 2 each take one call and always advance. Stage 3 repeats until the loader is idle,
// then hands over to sby_move by setting step4 to 1.
s32 sby_init() {
    const u8 step = Sys->step5;
    if (step < 4) sby_init_jmp[step]();
    return 0;
}

void sby_init00() {
    Sys->step5 = 1;
    Sys2->progress = kProgressStandby;
    Sys2->entry_block = 1;
    loading_view();
    if (campaign()) DemoWorkSet();
    demo_setting_ps2();
    P_CameraInit();
    View_move(&view_block);
    PalTurboInit();
    KX_TRACE("Standby init demo %d kind %d", Sys->demo_no, Sys2->game_kind);
}

void sby_init10() {
    Sys->step5 = 2;
    if (campaign()) SbySndLoadHook();
}

void sby_init20() {
    cpVramClearEX();
    cpVramGetCramAll();
    if (campaign()) {
        Demo_Sortie_load();
        Demo_Player_load();
        Demo_EmModel_load();
        Demo_Player_Motion_load();
    }
    Sys->step5 = 3;
    CS_PauseInit();
    WorkInitAll();
    SbyCameraWorkInit();
    SbyPlWorkInit();
    SbyStageStatusSet();
    cpPlightInit();
    cpDlightInit();
}

void sby_init30() {
    if (campaign()) Sys->loading_disp = 1;
    // While the loader is busy step5 stays 3 and the next call tries again; the Set calls below
    // need the loads finished.
    if (loader_busy()) return;
    FuncQueExec();
    Game_Effect_Set();
    Demo_Player_Set();
    Game_EmModel_Set();
    Demo_Sortie_Set();
    if (!campaign()) Demo_Face_Set();
    cpCramLoadToVramAll();
    Sys->step4 = 1;
    Sys->step5 = 0;
    Sys->step6 = 0;
    if (Sys->demo_no == kDemoWithStream) stage_ipu_init();
    // One move of players and camera here means the first frame of sby_move does not start from
    // untouched work.
    SbyPlayerMoveMain();
    SbyCameraMoveMain();
    if (campaign()) Sys->loading_disp = 0;
    CpSnd_stream_bgm_req(2);
    FadeInit(0, 8);
    Fade(0);
    KX_TRACE("Standby loaded");
}

// x counts the extra updates of this frame: 0 gives one pass of the loop below, 1 gives two. With
// x at 1 timer0 drops once more, so the counts of 600 and 60 measure scene updates, not frames.
s32 sby_move() {
    const s32 x = PalTurboSub(0);
    Sys->game_frames++;
    switch (Sys->step5) {
        case 0:
            move_sub0();
            [[fallthrough]];
        case 1:
            if (Fade(0)) {
                Sys->step5 = 2;
                Sys->timer0 = kSceneUpdates;
                KX_TRACE("Standby scene");
            }
            break;
        case 2: {
            const bool skip = cancel_ck() != 0;
            // The scene cannot end while the loader is busy. An expired timer stays expired and
            // ends it on the first idle frame, but a skip press is not remembered.
            if (skip || --Sys->timer0 <= 0) {
                if (!loader_busy()) {
                    Sys->step5 = 3;
                    Sys->timer0 = kTailUpdates;
                    FadeInit(1, 8);
                    for (s32 ch = 0; ch < 3; ch++) CpSnd_stream_fade_out(ch, 120, 1);
                    KX_TRACE("Standby tail %s", skip ? "skip" : "time");
                }
            }
            break;
        }
        default:
            // The fade is first stepped when the tail count is used up. An extra update can take
            // timer0 from 1 to -1 within one frame, hence a test for above zero, not for equality.
            if (Sys->timer0 > 0) {
                Sys->timer0--;
            } else if (Fade(1)) {
                Sys->step4 = 2;
                Sys->step5 = 0;
                init_screen();
            }
            break;
    }
    if (x == 1) Sys->timer0--;
    for (s32 i = 0; i <= x; i++) {
        DemoSetMove();
        game_move();
    }
    game_trans();
    return 0;
}

s32 sby_exit() {
    SetBackColor(0, 0, 0);
    PlWorkInit();
    Sys->step5 = 0;
    Sys->step6 = 0;
    Sys2->entry_block = 1;
    CpSnd_all_off();
    PlayerWorkInit();
    Sys->demo_look_req = 0xff;
    std::memset(&StageWork, 0, sizeof StageWork);
    // Comes after PlWorkInit and PlayerWorkInit, so that they cannot overwrite the restored
    // fields.
    store_back();
    KX_TRACE("Standby done");
    return 1;
}

// Bit 0 of entry_mask admits pad 0 and bit 1 pad 1; a pad whose bit is clear cannot skip.
s32 cancel_ck() {
    u16 pressed = 0;
    if (Sys->entry_mask & 1) pressed = u16(pressed | Tsw[0].press);
    if (Sys->entry_mask & 2) pressed = u16(pressed | Tsw[1].press);
    return (pressed & kSkipButtons) ? 1 : 0;
}

void demo_setting_ps2() {
    SetDemoPerspective(0);
    const s32 demo = Sys->demo_no;
    // A demo number outside 0 to 11 requests 0 and does not index the table.
    sbuff_request(demo >= 0 && demo < 12 ? yurayura_onoff[demo] : 0);
    P_StageSet(0);
}

// The stream shows on the first texture of the scene's first set piece.
void stage_ipu_init() {
    // An empty or oversized stream is turned off through active. A set piece without a texture
    // passes null on. The call needs its leading :: because inside sby the plain name finds this
    // function.
    MovieWork* m = movie_work_demo();
    if (m->size == 0 || m->size > kMovieMaxStream) {
        m->active = 0;
        return;
    }
    const u32 tex = SortieMdlTbl()[0].tex[0];
    ::stage_ipu_init(m, tex ? ee_as<VramW>(tex) : nullptr);
}

// Every list is moved before the first is gathered for drawing, and the camera moves last, after
// the players it may have to follow.
void game_move() {
    WorkTransReset();
    HitCheckReset();
    CpSnd_zako_se_reset();
    SbyPlayerMoveMain();
    for (u8 list : kSceneLists) WorkMove(list);
    cpPlightMove();
    cpDlightMove();
    PlayerTransSet();
    for (u8 list : kSceneLists) WorkTransSetMove(list);
    SbyCameraMoveMain();
}

void game_trans() {
    // Runs once per frame however many updates were made, so the stream is stepped by frames.
    P_DemoCameraMove();
    if (Sys->demo_no == kDemoWithStream) Stage_ipu_move(movie_work_demo());
    GameTransSet(Backboard_trans);
    GameTransSet(P_SbyStageTrans);
    GameTransSet(WorkTrans);
    CockpitTransSet(CockTrans, 0);
}

}  // namespace sby

// sby_exit leaves step4 at 2, so without the caller's reset the next call would run the exit
// again. A step4 of 3 or more does nothing and returns 0.
s32 Standby() {
    Sys->standby = 1;
    const u8 step = Sys->step4;
    const s32 r = step < 3 ? sby::sby_entry_jmp[step]() : 0;
    Sys->standby = 0;
    return r;
}
