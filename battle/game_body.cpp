/*
 * Carries a battle from loading to its result, one call of GameBody per step. Sys->step4 picks
 * set-up or running, and Sys->step5 counts the phases inside whichever is active. Set-up clears
 * the battle state, queues loads in the background, waits for them, then builds the world and
 * hands over. While running, the phase step goes first, then either the pause menu or game_move,
 * and game_trans draws last. A nonzero Sys->result freezes the world and is returned to the
 * caller.
 */
#include "battle/game_body.h"

#include "engine/fade.h"
#include "engine/light.h"
#include "battle/cock_work.h"
#include "world/stage.h"
#include "world/set_props.h"
#include "opponents/em_control.h"
#include "frontend/pause.h"
#include "unit/pl_move.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "engine/vram.h"
#include "services/battle_loaders.h"
#include "services/bgload.h"
#include "services/font.h"
#include "services/keyconf.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "unit/pl_work.h"
#include "world/work.h"
#include "world/camera.h"
#include "world/hit_check.h"
#include "world/hit_set.h"
#include "world/view.h"
#include "world/work_trans.h"
#include "battle/game_clear.h"
#include "battle/game_setup.h"
#include "battle/tutorial.h"
#include "battle/nando.h"
#include "battle/one_work.h"
#include "unit/pl_target.h"

namespace {

constexpr s8 kProgressSetUp = 104;
constexpr s8 kProgressOpening = 106;
constexpr s8 kProgressRunning = 107;
constexpr s16 kOpeningFrames = 120;
// The first frame count at which the whole seconds read 30: 1859 / 60 is 30, while 1860 / 60 is
// still 31.
constexpr s32 kThirtySecondsLeft = 1859;

// The move lists of the world block, in the order they move.
constexpr u8 kWorldLists[5] = {0, 2, 1, 3, 6};
// The lists whose asking records join the draw lists, in order.
constexpr u8 kDrawLists[7] = {6, 0, 2, 1, 3, 4, 5};

bool campaign() { return Sys2->game_kind == kGameKindCampaign; }

// The battle-end freeze holds the world: entirely at 2, and at 1 (the slow
// motion of the battle end) on the frames whose battle-end counter has bit 1 set.
bool world_held() {
    // With freeze at 1, counter values 0 and 1 move the world, 2 and 3 hold it, 4 and 5 move it
    // again, so a counter rising by one gives half speed in pairs of frames.
    const s8 freeze = Sys->freeze;
    return freeze == 2 || (freeze == 1 && (Sys->clear_frames & 2));
}

// Lists 4 and 5 are left out because both update routines move them outside the hold, so they keep
// going while the battle-end freeze stops everything here.
void world_block() {
    PlayerMoveMain();
    Stage_move();
    for (u8 list : kWorldLists) WorkMove(list);
    HitCheck();
    cpPlightMove();
    cpDlightMove();
}

// Runs at the head of each update, held or not, because build_draw_lists fills the draw lists
// again at its end. A paused frame skips both, so game_trans then draws from what the last update
// left.
void update_lists_and_hits() {
    WorkTransReset();
    HitCheckReset();
    SearchTarget();
    CpSnd_zako_se_reset();
    if (campaign()) ZakoSearchReset();
}

void build_draw_lists() {
    PlayerTransSet();
    for (u8 list : kDrawLists) WorkTransSetMove(list);
}

void end_of_update() {
    if (kx_trace_update_end) kx_trace_update_end();
}

// The units still to appear: live mechs and Brontars whose entry has not
// ended (battleships are not waited for).
bool units_appearing() {
    for (int slot = 0; slot < 5; slot++) {
        const PlWork* u = pl_work(slot);
        if (u->obj.alive == 1 && (u->obj.kind == 0 || u->obj.kind == 1) && !u->entry_done) return true;
    }
    return false;
}

// The pilot's line at the start of a battle, outside the campaign.
void appearance_voice() {
    // Drawn ahead of the early returns, so the random sequence advances by one here whichever slot
    // or face is found.
    const u8 r = Rnd();
    s32 slot = Sys2->local_slot;
    // In split screen the local slot may belong to the other side, in which case the next slot
    // speaks. Slot 3 would become 4, which the range check below turns away.
    if (Sys->split_screen && Sys2->pl_side[slot & 3] != Sys2->player_side) slot++;
    if (slot < 0 || slot > 3) return;
    const s8 face = Sys->face_no[slot];
    if (face <= 0) return;
    Sys->face_state = 2;
    // The face must fit both the line table and the voice groups. Groups count from 0 and faces
    // from 1, so face 5 plays group 4. A face beyond either limit stays silent but still sets
    // face_state and voice_hold.
    if (face < kVoiceFaces && face <= kPilotVoiceGroups) {
        KX_TRACE("pilot line face %d line %u", face, appear_voice_tbl[face][r & 1]);
        CpSnd_stream_mono_req(kaiwa_str_tbl, 1, face - 1, s32(appear_voice_tbl[face][r & 1]));
    }
    Sys->voice_hold = 8;
}

}  // namespace

// Battle lengths in seconds by time-limit index; index 4 has no limit.
const s16 limit_time_tbl[5] = {120, 150, 180, 210, 210};

namespace {
// A row of 32 equal gauge values, one per difficulty value, filled at compile time. A row that
// should vary with difficulty needs its own contents in place of this fill.
template <s16 V>
struct GaugeRow {
    s16 v[32];
    constexpr GaugeRow() : v() {
        for (s16& x : v) x = V;
    }
};
constexpr GaugeRow<500> Gauge_0_0_Tbl;
constexpr GaugeRow<400> Gauge_0_1_Tbl;
constexpr GaugeRow<500> Gauge_0_2_Tbl;
constexpr GaugeRow<600> Gauge_1_0_Tbl;
constexpr GaugeRow<600> Gauge_1_1_Tbl;
constexpr GaugeRow<750> Gauge_1_2_Tbl;
constexpr GaugeRow<600> Gauge_2_0_Tbl;
constexpr GaugeRow<600> Gauge_2_1_Tbl;
constexpr GaugeRow<600> Gauge_2_2_Tbl;
}  // namespace

// By (own side's humans x 3 + other side's humans), then the side's
// difficulty value 0 to 31.
const s16* const Gauge_Tbl[9] = {
    Gauge_0_0_Tbl.v, Gauge_0_1_Tbl.v, Gauge_0_2_Tbl.v, Gauge_1_0_Tbl.v, Gauge_1_1_Tbl.v,
    Gauge_1_2_Tbl.v, Gauge_2_0_Tbl.v, Gauge_2_1_Tbl.v, Gauge_2_2_Tbl.v,
};

// Per face number the two lines of its voice group a pilot may say when the
// battle starts: lines 0 and 1 of every group.
const u32 appear_voice_tbl[kVoiceFaces][2] = {
    {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1},
    {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1},
    {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1},
};

// The sizes of these three tables are repeated as literal bounds in GameBody, game_body_init and
// game_body_sub, so a new step needs both the entry and the bound changed.
GameStepFn const game_body_jmp[2] = {game_body_init, game_body_main};
GameStepFn const body_init_jmp[4] = {body_init00, body_init10, body_init20, body_init30};
GameStepFn const body_main_jmp[3] = {body_main00, body_main10, body_main20};

// ---- the battle body --------------------------------------------------------------------

s8 GameBody() {
    // The step is read before the call, so the call in which body_init30 switches step4 to 1 still
    // returns 0, and the result is passed on from the next call.
    const u8 step = Sys->step4;
    if (step < 2) game_body_jmp[step]();
    return step == 1 ? Sys->result : 0;
}

void game_body_init() {
    // Written before the step runs, so that the opening value set at the end of body_init30 is not
    // overwritten.
    Sys2->progress = kProgressSetUp;
    const u8 step = Sys->step5;
    if (step < 4) body_init_jmp[step]();
}

void body_init00() { Sys->step5++; }

void body_init10() {
    // Holds here until the background loader is idle, so that body_init20 does not queue its loads
    // on top of unfinished work.
    if (BgLoadStatus() == 0) Sys->step5++;
}

void body_init20() {
    Sys->step5++;
    Sys->team_tactic[0] = Sys->team_tactic[1] = 0;
    Sys->force_gauge_lock = 0;
    Sys->side_destroyed[0] = Sys->side_destroyed[1] = 0;
    Sys->time_over = 0;
    Sys->result = 0;
    Sys->clear_step = 0;
    Sys->battle_frames = 0;
    Sys->hud_off = Sys->play_demo;
    Sys->split_screen = Sys->dual_play;
    GameTimerSet();
    GameGaugeSet();
    cpVramClearEX();
    cpVramGetCramAll();
    Cock_vdp_clr();
    if (campaign()) {
        Sys->loading_disp = 1;
        Game_Player_load();
        if (Sys2->standby_on) {
            Game_EmModel_load();
        } else {
            Game_WpnIcon_load();
            Game_Player_Motion_load();
            SndLoad();
        }
    } else if (Sys2->standby_on) {
        Sys->loading_disp = 1;
        Game_Player_load();
        Game_EmModel_load();
    }
    // Comes after the load requests above, which differ by mode and standby_on. body_init30 then
    // polls BgLoadStatus until the work is finished.
    BgFunc(bg_call<FuncQueExec>, 0);
    if (!campaign()) NfNameInit();
    Sys2->model_dist_sq = 10000.0f;
    PalTurboInit();
}

void body_init30() {
    // The set calls below use the loaded data, so nothing past this point may run until the loader
    // reports 0.
    if (BgLoadStatus() != 0) return;
    Game_Player_Set();
    Game_WpnIcon_Set();
    Game_Face_Set();
    Game_Cockpit_Set();
    Game_Stage_Set();
    Game_EmModel_Set();
    Game_Effect_Set();
    if (campaign()) Campaign_Face_Set(Sys->face_no);
    Sys->loading_disp = 0;
    cpCramLoadToVramAll();
    if (campaign()) Win_condition_load(OneWork.mission_no, OneWork.faction);

    Sys2->progress = kProgressOpening;
    Sys->step4 = 1;
    // The running phases index body_main_jmp with this same counter. Left at 3, it would fail the
    // bound in game_body_sub and the opening would never end.
    Sys->step5 = 0;
    FadeInit(0, 8);
    Fade2(0);
    CS_PauseInit();
    WorkInitAll();
    HitInitAll();
    team_nando_ck();
    Stage_init();
    StageSet();
    if (Sys->play_demo) PdEmControlInit();
    else if (Sys->tutorial) TuEmControlInit();
    else EmControlInit();
    cpPlightInit();
    cpDlightInit();
    CameraWorkInit();
    PlayerMoveMain();
    if (Sys->play_demo) PlayDemoCamInit();
    SetClipPlane(1.0f, 4194250.0f);
    SetPerspective(0);
    if (Sys->dual_play) SetPerspectiveDC(0);
    P_CameraInit();
    View_move(&view_block);
    if (!campaign()) FaceSet1();
    CameraMoveMain(Sys2->local_slot);

    for (u8& r : Sys->result_order) r = 255;
    for (s16& n : Sys->info_no) n = -1;
    for (s16& t : Sys->info_timer) t = 0;
    Sys->opening = 1;
    Sys->timer2 = kOpeningFrames;
    NandoWork.nando_tick = 30;
    GameBgmSet();
    if (!campaign()) appearance_voice();
}

void game_body_main() {
    if (CS_Pause_Work.state == 0) Sys->game_frames++;
    FadeTransReset();
    game_body_sub();
    team_nando_ck();
}

s8 game_body_sub() {
    // The phase step runs before the pause test, so a pause begun by CS_PauseCheck in body_main20
    // can stop game_move in the same frame.
    const u8 step = Sys->step5;
    if (step < 3) body_main_jmp[step]();
    if (CS_Pause_Work.state != 0) {
        CS_PauseMove();
        game_trans();
    } else {
        if (Sys->voice_timer > 0) Sys->voice_timer--;
        game_move();
        game_trans();
    }
    if (Sys->result != 0) {
        // Set after this frame has moved and drawn, so the full hold starts with the next update.
        Sys->freeze = 2;
        Sys2->entry_block = 1;
    }
    return Sys->result;
}

void body_main00() {
    Sys2->progress = kProgressOpening;
    Fade2(0);
    // The world keeps moving through game_move while this waits, which lets the units finish their
    // entry.
    if (units_appearing()) return;
    Sys->step5++;
    if (!Sys->play_demo && !Sys->tutorial) {
        if (campaign()) CockpitOneSet();
        else if (Sys->split_screen) DualCockSet();
        else CockpitSet();
        CockMojiSet(0, 0);
        Sys->timer2 = kOpeningFrames;
    } else {
        if (Sys->tutorial) CockpitSet();
        // With 1, the next body_main10 call counts down to 0 and ends the opening at once, where a
        // normal battle spends 120 calls there.
        Sys->timer2 = 1;
    }
}

void body_main10() {
    Sys2->progress = kProgressOpening;
    if (--Sys->timer2 <= 0) {
        Sys->step5++;
        Sys->opening = 0;
        Sys2->entry_block = 0;
    }
}

void body_main20() {
    // Set before game_move runs in this frame, so the clock and the clear check start with the
    // first update of this phase.
    Sys2->progress = kProgressRunning;
    if (!Sys->play_demo && !Sys->tutorial) CS_PauseCheck();
}

// ---- one battle update ------------------------------------------------------------------

void game_move() {
    const int n = PalTurboSub(0);
    // Makes one update plus n extra: 0 gives one pass, 1 gives two. The clock steps once per pass,
    // but the frame is drawn once, after the loop.
    for (int i = 0; i <= n; i++) {
        if (Sys->tutorial) {
            TutoCtrlWrap();
            game_move_sub_tuto();
        } else {
            game_move_sub();
        }
    }
}

void game_move_sub() {
    KX_TRACE_CALL("game_move_sub");
    // The clock stops as soon as there is a result, while GameClearCheck below goes on being
    // called for the rest of the phase.
    if (Sys2->progress == kProgressRunning && Sys->result == 0) {
        GameTimerSub();
        game_nando_ck();
    }
    update_lists_and_hits();
    if (Sys->play_demo) PdEmControl();
    else EmControl();

    if (!world_held()) world_block();
    WorkMove(4);
    WorkMove(5);
    if (Sys2->progress == kProgressRunning) GameClearCheck();

    build_draw_lists();
    CameraMoveMain(Sys2->local_slot);
    end_of_update();
}

// The tutorial's update has no clock and no clear check. Flag 0 holds the world and the camera,
// but lists 4 and 5 still move and the draw lists are still built.
void game_move_sub_tuto() {
    KX_TRACE_CALL("game_move_sub_tuto");
    update_lists_and_hits();
    TuEmControl();

    if (!world_held() && !TutoGameFlagCheck(0)) world_block();
    if (!TutoGameFlagCheck(1)) {
        // Placed after world_block, so that until flag 1 is set, gauge lost in this update is
        // restored before it is drawn.
        for (SideGauge& g : Sys->gauge) g.gauge_now = g.gauge_shown = g.gauge_full;
    }
    WorkMove(4);
    WorkMove(5);

    build_draw_lists();
    if (!TutoGameFlagCheck(0)) CameraMoveMain(Sys2->local_slot);
    end_of_update();
}

// Called on paused frames too, so it must only draw and not advance the battle.
void game_trans() {
    P_CameraMove();
    GameTransSet(Backboard_trans);
    FadeTransSet();
    StageTransSet();
    GameTransSet(WorkTrans);
    GameTransSet(CenterTrans);
    for (s32 layer = 0; layer < 3; layer++) CockpitTransSet(CockTrans, layer);
}

// The split-screen divider: a dark 4-pixel tile down the middle of the frame.
void CenterTrans() {
    if (!Sys->split_screen) return;
    static const u32 size = 4u | (224u << 16);
    static const u32 colour = 16u | (16u << 8) | (16u << 16) | (128u << 24);
    // Starting at 318 and 4 wide, the tile ends at 322 and so is centred on 320.
    const s32 v[4] = {318, 0, 0, 1};
    DrawParamRec& p = DrawParam;
    p.vertices = v;
    p.offset = nullptr;
    p.colours = &colour;
    p.tile_size = &size;
    p.texture = nullptr;
    p.layer = Ot_Cockpit;
    p.depth = 8;
    p.alpha_mode = 0;
    DrawTile2D(&p);
}

// ---- clock and gauges ------------------------------------------------------------------

void GameTimerSet() {
    const MisnConvRec* m = campaign() ? current_mission() : nullptr;
    if (m) {
        Sys->time_sec = m->time_limit;
    } else {
        const s8 n = Sys2->time_limit_no;
        // An index outside 0 to 4 falls back to the last entry, 210 seconds. Index 4 itself also
        // stops the timer, so its 210 never counts down.
        Sys->time_sec = limit_time_tbl[n >= 0 && n < 5 ? n : 4];
        Sys2->timer_stop = n == 4;
    }
    // The frame count is 16-bit, so a time limit must not exceed 546 seconds (32760 frames). The
    // longest in the table, 210, gives 12600.
    Sys->time_frames = s16(Sys->time_sec * 60);
    Sys2->battle_time = 0;
}

void GameTimerSub() {
    Sys->battle_frames++;
    Sys2->battle_time++;
    // The two counters above run even when the clock is held. Stopping at 0 keeps time_frames from
    // going negative.
    if (Sys->play_demo || Sys2->timer_hold || Sys2->timer_stop || Sys->time_frames == 0) return;
    Sys->time_frames--;
    Sys->time_sec = s16(Sys->time_frames / 60);
    // Equality makes this fire once as the count passes down through it. A battle that starts with
    // 30 seconds, 1800 frames, never reaches it.
    if (Sys->time_frames == kThirtySecondsLeft) {
        if (!(Sys->dual_play && Sys2->versus)) ope_voice_set1(2);
        const s8 side = Sys2->pl_side[Sys2->local_slot & 3];
        if (side >= 0 && side < 2 && Sys->side_face[side]) Sys->face_expr = 6;
    }
}

void GameGaugeSet() {
    const MisnConvRec* m = campaign() ? current_mission() : nullptr;
    for (int side = 0; side < 2; side++) {
        s16 value;
        if (m) {
            value = m->gauge[side];
        } else {
            const s32 own = Sys->side_humans[side], other = Sys->side_humans[side ^ 1];
            // One human against two gives 1 x 3 + 2 = 5, the Gauge_1_2 row, worth 750. Rows or
            // levels out of range fall back to entry 0.
            const s32 row = own * 3 + other;
            const s32 level = NandoWork.side_level[side];
            value = Gauge_Tbl[row >= 0 && row < 9 ? row : 0][level >= 0 && level < 32 ? level : 0];
        }
        SideGauge& g = Sys->gauge[side];
        g.gauge_full = g.gauge_now = g.gauge_shown = value;
    }
}
