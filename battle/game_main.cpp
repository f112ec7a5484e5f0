/*
 * Takes one game from its start through selections, briefing, battles and battle ends to the
 * game-over stage, and back to attract mode. MainGame runs once per frame: step1 picks start, flow
 * or exit, step2 the stage within it, and the higher steps belong to the stage that is running. A
 * stage polls its worker until it answers non-zero, then calls enter for the next one. A won
 * battle loops back to game_round_init, while a new entrant found by game_main diverts the flow
 * through the challenger screen to team selection.
 */
#include "battle/game_main.h"

#include <cstring>

#include "battle/game_body.h"
#include "battle/game_clear.h"
#include "battle/game_result.h"
#include "battle/game_setup.h"
#include "battle/nando.h"
#include "battle/rank_work.h"
#include "demo/demo_work.h"
#include "engine/dma_queue.h"
#include "engine/fade.h"
#include "engine/ordering_table.h"
#include "world/stage.h"
#include "frontend/brief.h"
#include "demo/standby.h"
#include "frontend/select.h"
#include "frontend/main_menu.h"
#include "weapons/screen/sbuff.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/vram.h"
#include "services/bgload.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

constexpr u8 kModeAttract = 1, kModeMenu = 2;
constexpr u32 kStandbyStages = 0x8089;   // stages 0, 3, 7 and 15
constexpr s16 kBannerFrames = 175;

// Written to Sys2->progress by enter, side by side with step2. game_main reads it back to tell
// whether a challenger broke into the standby demo.
enum : s8 {
    kProgressTeam = 97, kProgressStage = 98, kProgressName = 99, kProgressUnit = 100, kProgressRound = 101,
    kProgressBriefing = 102, kProgressStandby = 103, kProgressBattle = 104, kProgressDecided = 108,
    kProgressEnding = 110, kProgressChallenger = 111,
};

bool both_sides_human() { return Sys->side_humans[0] && Sys->side_humans[1]; }

void clear_timers() { Sys->timer0 = Sys->timer1 = Sys->timer2 = Sys->timer3 = 0; }

// A flow transition: step2 with step3 cleared and step4 to step7 cleared.
void go(u8 step2) {
    // The workers keep their own position in the higher steps, so clearing them makes the next
    // stage begin at its first step. GameClear, for one, relies on step4 being 0.
    Sys->step2 = step2;
    Sys->step3 = 0;
    Sys->step4 = Sys->step5 = Sys->step6 = 0;
    Sys->step7 = 0;
}

void enter(s8 progress, u8 step2) {
    Sys2->progress = progress;
    go(step2);
}

// Advances both random generators. The team and stage selections call it on every frame, so the
// time spent there changes the numbers drawn later.
void both_random() {
    Rnd();
    Random();
}

// A player's choices as at the game start: no side, rank 0, no units, an
// empty pending ranking entry.
void reset_player(s32 p) {
    Sys2->pl_rank[p] = 0;
    for (s32 k = 0; k < 2; k++) {
        // Each player owns two neighbouring entries: player 0 has 0 and 1, player 1 has 2 and 3.
        Sys2->pl_unit[2 * p + k] = -1;
        Sys2->pl_variant[2 * p + k] = -1;
        Sys2->pl_weapon[2 * p + k] = -1;
    }
    Sys2->pl_side[p] = -1;
    std::memset(&RankWork.pending[p], 0, sizeof RankWork.pending[p]);
}

// Players 0 and 1 of player_mask: the lowest is the first player.
void take_players(bool clear_records) {
    // Stays -1 when player_mask holds neither player.
    Sys2->first_player = -1;
    for (s32 p = 0; p < 2; p++) {
        if (!(Sys2->player_mask >> p & 1)) continue;
        if (clear_records) PlWorkInit1(p);
        if (Sys2->first_player < 0) Sys2->first_player = s8(p);
    }
}

}  // namespace

GameFlowFn const game_task_jmp[3] = {game_init, game_main, game_exit};
// Indexed by step2, so the order must match the numbers passed to enter. The last entry is empty,
// and game_main tests for that before the call.
GameFlowFn const game_main_jmp[12] = {game_team_select, game_stage_select, game_name_select, game_type_select,
                                      game_round_init,  game_brief_demo,   game_start_demo,  game_body,
                                      game_clear,       game_ending,       game_here_come,   nullptr};
GameFlowFn const game_exit_jmp[2] = {game_data_save, game_task_exit};
GameFlowFn const here_come_jmp[5] = {here_come_init, here_come_wait, here_come_main, here_come_fade, here_come_exit};

void MainGame() {
    Random();
    const u8 step = Sys->step1;
    if (step < 3) game_task_jmp[step]();
}

// ---- start ---------------------------------------------------------------------------------

void game_init() {
    // The start takes at least two frames: the first does the set-up below and sets step2, and the
    // later ones wait here until no background load is left.
    if (Sys->step2 != 0) {
        if (BgLoadStatus() != 0) return;
        Sys->step1 = 1;
        go(0);
        clear_timers();
        return;
    }
    Sys->step2 = 1;
    // Has to come before the assignments below, which fill in the values that must not start at
    // zero.
    system_work_clear_from(kSysBlockGame);
    Sys2->progress = kProgressTeam;
    Sys2->entry_block = 1;
    Sys2->player_mask = s8(Sys->entry_mask);
    Sys2->side_group[0] = Sys2->side_group[1] = -1;
    Sys2->side_round[0] = Sys2->side_round[1] = 0;
    Sys2->side_vs_wins[0] = Sys2->side_vs_wins[1] = 0;
    Sys2->vs_stage = Sys2->vs_stage2 = -1;
    // -1 means no round has been played yet, so game_round_init does not report a change of stage
    // kind for the first one.
    Sys2->prev_stage_kind = -1;
    take_players(false);
    for (s32 p = 0; p < 2; p++) reset_player(p);
    // The option copies may come from a saved image: keep them in their tables.
    Sys->difficulty = s8(nando_row(Sys->opt_difficulty));
    Sys->damage_level = Sys->opt_damage_level;
    Sys2->time_limit_no = s8(limit_time_row(Sys->opt_timer));
    nando_init();
    PlayerWorkInit();
    Reset_stage_work();
    WorkInitAll();
}

void game_main() {
    const s8 e = GameEntryCheck(2);
    if (e) {
        // Must be read before enter overwrites progress. here_come_exit clears the flag again.
        if (Sys2->progress == kProgressStandby) Sys->standby = 1;
        enter(kProgressChallenger, 10);
        clear_timers();
        Sys->entry_mask = u8(Sys->entry_mask | u8(e));
        Sys2->player_mask = s8(Sys2->player_mask | e);
        MachinePlIdSet();
        Sys->hud_off = 1;
        CpSnd_all_off();
        KX_TRACE("challenger %d", e);
    }
    // Read after the entry check, so a challenger's screen starts in the same frame in which he
    // joins.
    const u8 step = Sys->step2;
    if (step < 12 && game_main_jmp[step]) game_main_jmp[step]();
}

// ---- selections ----------------------------------------------------------------------------

void game_team_select() {
    const s32 done = TeamSelect();
    both_random();
    if (!done) return;
    for (s32 s = 0; s < 2; s++) {
        // One human side without a group is enough to need the stage selection. Sides without a
        // human are not asked.
        if (Sys->side_humans[s] && Sys2->side_group[s] == -1) {
            enter(kProgressStage, 1);
            return;
        }
    }
    enter(kProgressName, 2);
    GameStageNoSet(both_sides_human() ? 1 : 0);
}

void game_stage_select() {
    const s32 done = StageSelect();
    both_random();
    if (!done) return;
    enter(kProgressName, 2);
    GameStageNoSet(both_sides_human() ? 1 : 0);
}

void game_name_select() {
    if (!NameSelect(Sys2->first_player)) return;
    enter(kProgressUnit, 3);
    both_random();
}

void game_type_select() {
    if (!MobileSelect()) return;
    enter(kProgressRound, 4);
    both_random();
}

void game_round_init() {
    enter(kProgressBriefing, 5);
    // Clears the round's part of the work, so everything set for the new round has to follow it.
    system_work_clear_from(kSysBlockRound);
    // The selections are done: the players of the game are in entry_mask, and
    // player_mask from now on gathers only the challengers.
    Sys2->player_mask = 0;
    // Settled before GameStageNoSet, which takes it as its argument, and before StandbyCheck,
    // which refuses a versus battle.
    Sys2->versus = both_sides_human() ? 1 : 0;
    PlWorkInit();
    Reset_stage_work();
    WorkInitAll();
    GameStageNoSet(Sys2->versus);
    GameKXTypeSet();
    GameFaceTypeSet();
    Sys->kind_changed = 0;
    // Holds the new kind plus one, so that 0 can mean no change: going from kind 0 to kind 2 gives
    // 3.
    if (Sys->stage_kind != Sys2->prev_stage_kind && Sys2->prev_stage_kind != -1) Sys->kind_changed = s8(Sys->stage_kind + 1);
    Sys2->prev_stage_kind = Sys->stage_kind;
    if (Sys->stage_no == 2 || Sys->stage_no == 6) Sys2->stage_flags = s8(Sys2->stage_flags | 4);
    KX_TRACE("round stage %d kind %d versus %d", Sys->stage_no, Sys->stage_kind, Sys2->versus);
}

s8 StandbyCheck() {
    // Only the first round of an arcade game that is not versus qualifies. One player in
    // entry_mask who has already seen the demo rules it out for both, and the range test on the
    // stage keeps the shift within the 32-bit mask.
    const s32 stage = Sys->stage_no;
    const s8 answer = Sys2->game_kind == kGameKindArcade && !Sys2->versus && Sys2->cur_round == 0 &&
                              !(Sys2->standby_seen & Sys->entry_mask) && stage >= 0 && stage < 32 &&
                              (kStandbyStages >> stage & 1)
                          ? 1
                          : 0;
    Sys2->standby_on = answer;
    return answer;
}

void game_brief_demo() {
    if (!BriefingDemo()) return;
    if (StandbyCheck()) {
        enter(kProgressStandby, 6);
        // Marks everybody now playing, so a later StandbyCheck refuses while one of them is still
        // in the game.
        Sys2->standby_seen = s8(Sys2->standby_seen | Sys->entry_mask);
    } else {
        enter(kProgressBattle, 7);
    }
}

void game_start_demo() {
    if (Standby()) enter(kProgressBattle, 7);
}

// ---- battle and battle end -----------------------------------------------------------------

void game_body() {
    // A decided battle is handled first, so a quit request in the same frame does not stop the
    // battle end.
    if (GameBody()) {
        enter(kProgressDecided, 8);
        return;
    }
    if (!Sys2->quit_req) return;
    Sys->mode = kModeMenu;
    // With step1 and step2 both 0, the next run of MainGame begins with the set-up in game_init.
    Sys->step1 = 0;
    go(0);
    clear_timers();
    Sys->dual_play = 0;
    Sys->split_screen = 0;
    Sys->round_rnd = s8(Rnd());
    init_screen();
    cpDmaCancelQueue(1);
    cpVramClearEX();
    WorkTransReset();
    WorkInitAll();
    CpSnd_all_off();
}

void game_clear() {
    const s32 r = GameClear();
    if (r == 0) return;
    BgLoadStop();
    // Nobody goes on: step1 2 with step2 0 leads to game_data_save.
    if (r == -2) {
        Sys2->menu_arg2 = 1;
        Sys2->menu_arg1 = 1;
        Sys2->menu_arg0 = 0;
        Sys2->local_slot = 0;
        Sys->step1 = 2;
        go(0);
        clear_timers();
        return;
    }
    // The winner's index comes from bit 0 of the result: 1 gives side 0, 2 gives side 1.
    const s32 w = u8(Sys->result) & 1 ? 0 : 1, l = w ^ 1;
    if (Sys2->versus) {
        // The losing side gives up its group, round and win count. The winner keeps his group and
        // round, so a versus win does not move him on to his next round.
        Sys2->side_group[l] = -1;
        Sys2->side_round[l] = 0;
        Sys2->side_vs_wins[l] = 0;
        Sys2->vs_stage = -1;
        // The win count stops at 98.
        if (Sys2->side_vs_wins[w] < 98) Sys2->side_vs_wins[w]++;
        // game_round_init works this out again from side_humans, which clear_over_main has lowered
        // for each player who left.
        Sys2->versus = 0;
        Sys2->player_side = s8(w);
        Sys2->cur_group = Sys2->side_group[w];
        Sys2->cur_round = Sys2->side_round[w];
        enter(kProgressRound, 4);
    } else if (Sys->stage_no == 11) {
        enter(kProgressEnding, 9);
        if (!Sys->dual_play) {
            RankEntrySet(Sys2->local_slot);
        } else {
            RankEntrySet(0);
            RankEntrySet(1);
        }
    } else {
        // Only a win outside versus moves the side on a round, and cur_round must follow the new
        // count.
        Sys2->side_round[w]++;
        Sys2->cur_round = Sys2->side_round[w];
        enter(kProgressRound, 4);
    }
}

void game_ending() {
    Sys->step1 = 2;
    go(0);
}

// ---- the challenger screen -----------------------------------------------------------------

void game_here_come() {
    // The step runs first and the draw functions are registered after it in every phase, so the
    // picture also stays up while the loads stop and the screen fades.
    const u8 step = Sys->step4;
    if (step < 5) here_come_jmp[step]();
    GameTransSet(Backboard_trans);
    StageTransSet();
    GameTransSet(here_come_trans);
    if (Sys->standby) GameTransSet(DemoCinescoTrans);
    GameTransSet(WorkTrans);
    GameTransSet(CenterTrans);
    for (s32 layer = 0; layer < 3; layer++) CockpitTransSet(CockTrans, layer);
}

void here_come_init() {
    Sys->step4++;
    // timer3 holds the answer of BgLoadStop, not a time. While it is non-zero, here_come_main asks
    // again every frame.
    Sys->timer3 = s16(BgLoadStop());
}

void here_come_wait() {
    Sys->step4++;
    Sys->timer2 = kBannerFrames;
    CpSnd_comn_se(nullptr, 8);
}

void here_come_main() {
    if (Sys->timer2 > 0) Sys->timer2--;
    if (Sys->timer3) Sys->timer3 = s16(BgLoadStop());
    // The fade waits for both the 175 banner frames and the end of the background loads, whichever
    // takes longer.
    if (Sys->timer2 != 0 || Sys->timer3 != 0) return;
    Sys->step4++;
    FadeInit(1, 8);
}

void here_come_fade() {
    if (!Fade2(1)) return;
    Sys->step4++;
    WorkTransReset();
    WorkInitAll();
}

void here_come_exit() {
    enter(kProgressTeam, 0);
    clear_timers();
    Sys->hud_off = 0;
    Sys->standby = 0;
    Sys2->challenger_in = 1;
    // Only the newcomers are in player_mask: their choices start afresh.
    take_players(true);
    for (s32 p = 0; p < 2; p++)
        if (Sys2->player_mask >> p & 1) reset_player(p);
    init_screen();
    cpDmaCancelQueue(1);
    cpVramClearEX();
}

namespace {

// The banner: a dark band fading out at both ends, a frame and the text.
const s32 here_strip_pos[8][4] = {{60, 100, 0, 0},  {60, 124, 0, 0},  {82, 100, 0, 0},  {82, 124, 0, 0},
                                  {558, 100, 0, 0}, {558, 124, 0, 0}, {580, 100, 0, 0}, {580, 124, 0, 0}};
// The top byte is the alpha. It is 0 at x 60 and 580 and 0x80 from x 82 to 558, so the band is
// even in the middle and fades over 22 pixels at each end.
const u32 here_strip_col[8] = {0x00191919u, 0x00191919u, 0x80191919u, 0x80191919u,
                               0x80191919u, 0x80191919u, 0x00191919u, 0x00191919u};
struct HereTile {
    s32 x, y;
    s16 w, h;
    u8 rgba[4];
};
// Four thin tiles make the frame: lines at y 102 and 121, and sides two pixels wide and 18 high
// between them.
const HereTile here_tile_tbl[4] = {{80, 102, 480, 1, {255, 228, 96, 128}},
                                   {80, 103, 2, 18, {255, 228, 96, 128}},
                                   {558, 103, 2, 18, {255, 228, 96, 128}},
                                   {80, 121, 480, 1, {255, 228, 96, 128}}};
struct HereTex {
    s32 x0, y0, x1, y1;
    s16 u0, v0, u1, v1;
    u8 rgba[4];
};
// Draws 28 texel rows on 14 screen lines, so the text is halved in height. v0 is 0 for the left
// half and 28 for the right.
constexpr HereTex tex(s32 x, s16 v0) { return {x, 105, x + 256, 119, 0, v0, 256, s16(v0 + 28), {128, 114, 48, 128}}; }
// Per language the two halves of the text: English, French, German, Italian, Spanish.
const HereTex here_tex_tbl[5][2] = {
    {tex(89, 0), tex(341, 28)}, {tex(102, 0), tex(345, 28)}, {tex(89, 0), tex(296, 28)},
    {tex(92, 0), tex(332, 28)}, {tex(150, 0), tex(341, 28)},
};

// Puts red in the lowest byte and alpha in the highest: {255, 228, 96, 128} becomes 0x8060e4ff.
u32 rgba(const u8 (&c)[4]) { return u32(c[0]) | u32(c[1]) << 8 | u32(c[2]) << 16 | u32(c[3]) << 24; }

}  // namespace

void here_come_trans() {
    // Blinks in spans of 16 frames: timer2 values 175 to 160 draw, 159 to 144 do not. From 15 down
    // to 0 it draws, so the banner stays visible through the fade.
    if (Sys->timer2 & 16) return;
    DrawParamRec& p = DrawParam;
    // DrawParam is a shared record, so fields that the calls below do not use are reset as well.
    p.offset = nullptr;
    p.layer = Ot_Cockpit;
    p.texture = nullptr;

    p.vertices = here_strip_pos;
    p.colours = here_strip_col;
    p.count = 8;
    p.depth = 6;
    p.alpha_mode = 1;
    DrawStripG2D(&p);

    p.alpha_mode = 0;
    p.depth = 7;
    for (const HereTile& t : here_tile_tbl) {
        // v, size and colour live for one pass of the loop only, so DrawTile2D must be finished
        // with the pointers when it returns.
        const s32 v[4] = {t.x, t.y, 0, 1};
        const u32 size = u32(u16(t.w)) | u32(u16(t.h)) << 16;
        const u32 colour = rgba(t.rgba);
        p.vertices = v;
        p.tile_size = &size;
        p.colours = &colour;
        DrawTile2D(&p);
    }

    // The text is the language basic picture's top 56 texel rows.
    VramW* picture = &Ps2_w->vram_w[1];
    // Without the language picture the band and the frame still appear, just without text.
    if (!picture->in_use) return;
    const s32 lang = Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0;
    p.texture = picture;
    p.alpha_mode = 1;
    p.depth = 8;
    // The two sprites overlap, as the second one starts before the first one's 256 pixels end:
    // English has 89 + 256 = 345 against 341.
    for (const HereTex& t : here_tex_tbl[lang]) {
        const s32 v[2][4] = {{t.x0, t.y0, 0, 1}, {t.x1, t.y1, 0, 1}};
        const u32 uv[2] = {u32(u16(t.u0)) | u32(u16(t.v0)) << 16, u32(u16(t.u1)) | u32(u16(t.v1)) << 16};
        const u32 colour = rgba(t.rgba);
        p.vertices = v;
        p.uvs = uv;
        p.colours = &colour;
        DrawSprite2D2(&p);
    }
}

// ---- the end of the game -------------------------------------------------------------------

void game_exit() {
    const u8 step = Sys->step2;
    if (step < 2) game_exit_jmp[step]();
}

void game_data_save() {
    // Polled every frame until the game-over stage is finished; game_task_exit then runs on the
    // next one.
    if (TGS_gameover()) Sys->step2 = 1;
}

void game_task_exit() {
    Sys->mode = kModeAttract;
    // Leaves the steps and timers at zero, so the next game enters game_init in its set-up frame.
    Sys->step1 = 0;
    go(0);
    clear_timers();
    Reset_stage_work();
    WorkInitAll();
    cpDmaCancelQueue(1);
    cpVramClearEX();
}
