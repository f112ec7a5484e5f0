/*
 * Runs the end of a battle as a step machine, one call per task frame. GameClear picks the phase
 * from step4: one frame of set-up, then the picture steps counted by step5, then, when an arcade
 * battle sends a human out, a wait for each player, and last the closing fade. A step hands over
 * by writing the next step number and loading timer2, so its length is set by the step before it.
 * The phases keep calling game_move and game_trans until close_battle clears the world, and then
 * the non-zero answer goes back to the caller.
 */
#include "battle/game_clear.h"

#include <cstring>

#include "battle/game_body.h"
#include "battle/game_result.h"
#include "battle/nando.h"
#include "battle/one_work.h"
#include "battle/rank_work.h"
#include "battle/stage_model_tbl.h"
#include "engine/fade.h"
#include "battle/cock_work.h"
#include "frontend/main_menu.h"
#include "frontend/result.h"
#include "weapons/screen/sbuff.h"
#include "world/camera.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/tim2.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "engine/vram.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "world/work.h"

namespace {

// Takes the value that the progress list in game_main.cpp leaves free between 108 and 110.
constexpr s8 kProgressBattleEnd = 109;
// A player's way on is one of these two, or -1 for a player who took no part. The values index
// clear_next_jmp.
constexpr s8 kPathOut = 1, kPathOn = 2;

bool campaign() { return Sys2->game_kind == kGameKindCampaign; }
bool arcade() { return Sys2->game_kind == kGameKindArcade; }
bool taking_part(s32 slot) { return (Sys->entry_mask >> slot & 1) != 0; }

// Compares the whole result instead of testing bits, so time over (0xfc) makes losers of both
// sides.
bool side_won(s32 side) {
    const u8 r = u8(Sys->result);
    return (side == 0 && r == 1) || (side == 1 && r == 2);
}
s32 slot_side(s32 slot) { return Sys2->pl_side[slot & 3]; }
s32 watched_side() { return pl_work(Sys2->watch_slot >= 0 && Sys2->watch_slot < 5 ? Sys2->watch_slot : 0)->cfg.team; }

// Counts the step's timer down; true once it has run out.
bool timer_done() {
    // A timer loaded with n is done on the nth call. 0 and 1 are both done on the first call, so a
    // table entry of 1 passes its step in a single frame.
    if (Sys->timer2 > 0) Sys->timer2--;
    return Sys->timer2 <= 0;
}

const s16* demo_row() {
    const s32 row = Sys2->clear_demo;
    return clear_demo_time_tbl[row >= 0 && row < 3 ? row : 0];
}

// The clear sequence's step. The world reads it as the battle-end step
// (`clear_step`: 0 while the battle runs, when step5 is still the battle
// body's own step).
void set_step(u8 step) {
    Sys->step5 = step;
    Sys->clear_step = step;
}
void next_step() { set_step(u8(Sys->step5 + 1)); }

void music(s32 n) {
    KX_TRACE("music %d", n);
    CpSnd_stream_bgm_req(n);
}

void fade_out() {
    CpSnd_stream_fade_out(2, 120, 1);
    FadeInit(1, 8);
}

// Face 0 and the faces above 21 have no voice group, and pilot_line stays silent for them. Face 5
// speaks from group 4.
bool pilot_face(s8 face) { return face > 0 && face <= kPilotVoiceGroups && face < kVoiceFaces; }

// A pilot's line on voice stream 1: 0 the won-battle answer, 1 the lost-battle line.
void pilot_line(s8 face, s32 which) {
    if (!pilot_face(face)) return;
    const u32 line = kikan_voice_tbl[face][which];
    KX_TRACE("pilot line face %d line %u", face, line);
    CpSnd_stream_mono_req(kaiwa_str_tbl, 1, face - 1, s32(line));
}

// The result overlays, entering step 7.
void result_overlays(bool from_camera_wait) {
    set_step(7);
    Sys->timer2 = 120;
    Sys->result_disp = 6;
    // Step 6 runs under freeze 2, which has to be lifted here. On the way straight from step 5,
    // step 4 has already set freeze to 0.
    if (from_camera_wait) Sys->freeze = 0;
    for (s32 i = 0; i < 4; i++) ResultCamSet(pl_work(i));
    Sys->split_screen = Sys->dual_play;
    const s8 local = Sys2->local_slot;
    if (Sys->dual_play) {
        result_check(2);
        Cock04_Set(1, 1, local);
        Cock04_Set(1, 2, local + 1);
        Cock04_Set(6, 0, local);
        RankingDataSet(local);
        RankingDataSet(s8(local + 1));
        if (side_won(Sys2->player_side)) {
            clear_voice_req(0);
        } else if (!Sys2->versus) {
            // Face 0 has no voice, so the second player's pilot speaks when the first has none.
            pilot_line(Sys->face_no[0] ? Sys->face_no[0] : Sys->face_no[1], 1);
        } else {
            // In a versus battle the two slots may be on different sides. The first one on the
            // losing player_side speaks, and the break keeps it to one line.
            for (s32 slot = 0; slot < 2; slot++) {
                if (slot_side(slot) != Sys2->player_side) continue;
                pilot_line(Sys->face_no[slot], 1);
                break;
            }
        }
    } else {
        Cock03_Set(1, local);
        RankingDataSet(local);
        if (!campaign()) {
            if (side_won(Sys2->player_side)) clear_voice_req(0);
            else pilot_line(Sys->face_no[local & 3], 1);
        }
    }
}

// After step 5 or 6: quit or watch mode fade straight out, else the overlays.
void after_pictures(bool from_camera_wait) {
    if (Sys2->retire || Sys2->watch_mode) {
        // Step 9 passes over the overlays and also the arcade choice of step 8, so such a battle
        // ends with 1 from clear_main90.
        set_step(9);
        if (from_camera_wait) Sys->freeze = 0;
        fade_out();
    } else {
        result_overlays(from_camera_wait);
    }
}

// The player's byte of timer2 in the after-battle phase: his previous path.
s8 remembered_path(s32 player) { return s8(u16(Sys->timer2) >> (8 * player)); }
// Replaces one byte and keeps the other: from 0xffff, player 0 taking path 1 gives 0xff01, then
// player 1 taking path 2 gives 0x0201.
void remember_path(s32 player, s8 path) {
    u16 v = u16(Sys->timer2);
    v = u16((v & ~(0xffu << (8 * player))) | (u32(u8(path)) << (8 * player)));
    Sys->timer2 = s16(v);
}
// Player 0's path lies in step6, which is unsigned, so the cast is needed to read 255 back as -1.
// Player 1's path lies in step7.
s8 player_path(s32 player) { return s8(player ? Sys->step7 : s8(Sys->step6)); }

// The end of the battle end: back to a clear screen.
void close_battle() {
    // Both callers wait for Fade2(1) first, so the works and pictures are dropped only once the
    // fade is over.
    Sys->split_screen = 0;
    init_screen();
    Sys2->clearing = 0;
    Sys->clear_step = 0;
    WorkInitAll();
    Reset_stage_work();
    cpDmaCancelQueue(1);
    cpVramClearEX();
    CpSnd_all_off();
    SetBackColor(0, 0, 0);
}

}  // namespace

const s16 clear_demo_time_tbl[3][4] = {{90, 180, 180, 180}, {30, 1, 60, 1}, {120, 1, 180, 1}};
// Indexed by the campaign's clear condition, giving a row of clear_demo_time_tbl: condition 12
// uses the time-over row 1, conditions 2, 3, 4 and 11 use row 2.
const s8 mission_clear_demo_type[16] = {0, 0, 2, 2, 2, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0, 0};

// Lines 2 and 3 of each pilot's voice group.
const u32 kikan_voice_tbl[kVoiceFaces][2] = {
    {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3},
    {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3},
    {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3},
};

ClearStepFn const game_clear_jmp[4] = {game_clear_init, game_clear_main, game_clear_next, game_clear_exit};
ClearStepFn const clear_main_jmp[10] = {clear_main00, clear_main10, clear_main20, clear_main30, clear_main40,
                                        clear_main50, clear_main60, clear_main70, clear_main80, clear_main90};
ClearPlayerFn const clear_next_jmp[3] = {nullptr, clear_over, clear_wait};
ClearPlayerFn const clear_over_jmp[3] = {clear_over_init, clear_over_main, clear_over_exit};

s32 GameClear() {
    Sys->game_frames++;
    const u8 step = Sys->step4;
    return step < 4 ? game_clear_jmp[step]() : 0;
}

s32 game_clear_init() {
    Sys2->progress = kProgressBattleEnd;
    Sys->step4 = 1;
    // Only a battle that ran out of time passes through step 0 and its message. Otherwise step 1
    // starts with timer2 at 0 and acts on its first call.
    set_step(Sys->time_over ? 0 : 1);
    Sys->timer2 = Sys->timer3 = 0;
    Sys2->clearing = 1;
    CpSnd_se_loop_stop();
    Sys2->cont_disp[0] = Sys2->cont_disp[1] = 0;
    Sys->freeze = 2;
    for (s32 i = 4; i < 8; i++) {
        Sys->info_no[i] = -1;
        Sys->info_timer[i] = 0;
    }
    if (arcade()) {
        // Here the result is read as bits: 1 credits side 0, 2 credits side 1, and 0xfc has both
        // low bits clear and credits nobody.
        for (s32 side = 0; side < 2; side++)
            if ((u8(Sys->result) >> side & 1) && RankWork.side_wins[side] < kRankWinsMax) RankWork.side_wins[side]++;
        // Counted before clear_main80 compares it with 3, so the battle just fought is included.
        Sys2->battles_done++;
    }
    if (campaign()) {
        const s32 cond = OneWork.clear_cond;
        Sys2->clear_demo = cond >= 0 && cond < 16 ? mission_clear_demo_type[cond] : 0;
    } else {
        Sys2->clear_demo = Sys->time_over ? 1 : 0;
    }
    CpSnd_stream_fade_out(2, 120, 1);
    CpSnd_se_off();
    CpSnd_se_pause(1);
    CpSnd_loser_se();
    game_move();
    game_trans();
    return 0;
}

s32 game_clear_main() {
    Sys2->progress = kProgressBattleEnd;
    Sys->clear_frames++;
    FadeTransReset();
    const u8 step = Sys->step5;
    const s32 r = step < 10 ? clear_main_jmp[step]() : 0;
    // A non-zero answer means close_battle has run, so the battle must not be updated or drawn
    // again this frame.
    if (r) return r;
    if (!campaign()) clear_voice_req(1);
    game_move();
    game_trans();
    return 0;
}

s32 clear_main00() {
    next_step();
    Sys->timer2 = 120;
    Sys->result_disp = 0;
    Sys->freeze = 2;
    Sys->skip_ok = Sys->skip_req = 0;
    CockMojiSet(3, 0);
    return 0;
}

s32 clear_main10() {
    // Holds the time-over message for its 120 frames.
    if (!timer_done()) return 0;
    next_step();
    Sys->timer2 = 120;
    Sys->result_disp = 0;
    Sys->freeze = 2;
    Sys->skip_ok = Sys->skip_req = 0;
    bool human_won = false;
    if (!Sys2->watch_mode) {
        s32 n = 0;
        for (s32 p = 0; p < 2; p++) {
            if (!taking_part(p)) continue;
            const bool won = side_won(slot_side(p));
            // The second argument counts up from split_screen: two humans on a split screen get 1
            // and 2, a lone human on a full screen gets 0.
            CockMojiSet(won ? 1 : 2, Sys->split_screen + n++);
        }
        ope_voice_set1(side_won(Sys2->player_side) ? 3 : 4);
    } else {
        CockMojiSet(side_won(watched_side()) ? 1 : 2, 0);
    }
    for (s32 slot = 0; slot < 4; slot++) human_won |= taking_part(slot) && side_won(slot_side(slot));
    // After a battle that the humans lost, round_rnd keeps its old value.
    if (Sys2->watch_mode || human_won) Sys->round_rnd = s8(Rnd());
    clear_nando_ck();
    team_nando_ck();
    for (s32 slot = 0; slot < 4; slot++) {
        if (!taking_part(slot)) continue;
        const s8 level = pl_work(slot)->cfg.unit_level;
        // The units' levels are kept in Sys2 by slot, with versus levels apart from the others.
        if (Sys2->versus) Sys2->pl_level_vs[slot] = level;
        else Sys2->pl_level[slot] = level;
    }
    return 0;
}

s32 clear_main20() {
    if (!timer_done()) return 0;
    next_step();
    Sys->timer2 = demo_row()[0];
    Sys->result_disp = 1;
    for (s32 i = 0; i < 4; i++) StClrCamSet(pl_work(i));
    Cock03_Set(0, 0);
    ResultDataSet();
    bool won;
    if (!Sys2->watch_mode) {
        const s32 local = Sys2->local_slot;
        // On a split screen a win by either human counts as won for the music. This has to be
        // worked out before split_screen is cleared below; a time-over end keeps the split.
        won = side_won(slot_side(local)) || (Sys->split_screen && side_won(slot_side(local + 1)));
    } else {
        won = side_won(watched_side());
    }
    music(won ? 12 : 13);
    if (!Sys->time_over) Sys->split_screen = 0;
    return 0;
}

s32 clear_main30() {
    if (!timer_done()) return 0;
    next_step();
    Sys->timer2 = demo_row()[1];
    Sys->result_disp = 2;
    Sys->freeze = 1;
    // The cockpit's pictures are given back; the result pictures take their place.
    for (s32 i = 0; i < kCockpitTexWords; i++) {
        // A word that does not pass the pointer check is not pushed, but it is still zeroed, so no
        // stale picture address stays behind for step 4.
        const u32 word = cockpit_texture(i);
        if (!word) continue;
        if (ee_ptr_checked(word, sizeof(VramW))) cpPushVramW(ee_as<VramW>(word));
        cockpit_texture_set(i, 0);
    }
    return 0;
}

s32 clear_main40() {
    // The timer is counted before the test so that it runs on every frame. The step ends when it
    // runs out or as soon as freeze, set to 1 by step 3, has become 0.
    const bool done = timer_done();
    if (!done && Sys->freeze != 0) return 0;
    next_step();
    Sys->timer2 = demo_row()[2];
    Sys->result_disp = 3;
    Sys->freeze = 0;
    // Room for every picture and level a pack header can name, so a pack of
    // more pictures than the eight texture words cannot write past the table.
    static VramW* records[kPackMaxEntries * kTim2MaxLevels];
    std::memset(records, 0, sizeof records);
    Tim2PackInfo info{};
    if (cpTim2PackLoad(kCockpitDataArea, records, &info)) {
        if (info.count * (info.levels > 0 ? info.levels : 1) > kCockpitTexWords)
            kx_log("battle", "result picture pack: %d pictures, the first %d are kept", info.count, kCockpitTexWords);
        // The table was zeroed above, so words beyond the pack's pictures become 0. If the load
        // fails, the words keep the zeros from step 3.
        for (s32 i = 0; i < kCockpitTexWords; i++) cockpit_texture_set(i, records[i] ? ee_addr(records[i]) : 0);
    }
    return 0;
}

s32 clear_main50() {
    if (!timer_done() && !GameCutCheck()) return 0;
    // Step 6 stands only when the stage-clear camera is in state 1. Otherwise after_pictures
    // overwrites it with 7 or 9.
    next_step();
    if (Sys->stclr_cam_state == 1) {
        Sys->timer2 = demo_row()[3];
        Sys->result_disp = 4;
        Sys->freeze = 2;
    } else {
        after_pictures(false);
    }
    return 0;
}

s32 clear_main60() {
    timer_done();
    // No skip is taken while the timer is above 160. Row 0 loads 180, so the skip check starts on
    // the 20th call; the other rows load 1 and end on the first.
    if (Sys->timer2 > 160) return 0;
    if (Sys->timer2 > 0 && !GameCutCheck()) return 0;
    after_pictures(true);
    return 0;
}

s32 clear_main70() {
    const s16 w = Sys->dual_play ? 240 : 120;
    // The timer stands still until the first accepted skip, so the result overlays stay up without
    // a time limit. Only then do the 120 frames from result_overlays run down.
    if (!Sys->skip_ok) {
        if (GameCutCheck()) {
            Sys->skip_req = Sys->skip_ok = 1;
            if (Sys->timer2 > w) Sys->timer2 = w;
        }
        return 0;
    }
    if (!timer_done()) return 0;
    next_step();
    Sys->timer2 = w;
    // Drops a pilot's answer that clear_voice_req still has waiting.
    Sys->timer3 = 0;
    Sys->result_disp = 7;
    return 0;
}

s32 clear_main80() {
    if (!timer_done()) return 0;
    if (arcade()) {
        Sys->step6 = u8(-1);
        Sys->step7 = -1;
        bool out = false;
        for (s32 p = 0; p < 2; p++) {
            if (!taking_part(p)) continue;
            // A winner goes on only from the first two battles. After the third, battles_done is 3
            // and winners go out as well.
            const s8 path = side_won(slot_side(p)) && Sys2->battles_done < 3 ? kPathOn : kPathOut;
            if (p) Sys->step7 = path;
            else Sys->step6 = u8(path);
            out |= path == kPathOut;
        }
        if (out) {
            Sys->step4 = 2;
            // Sets both remembered paths to -1, so game_clear_next sees each participant's path as
            // new on its first call.
            Sys->timer2 = -1;
            Sys2->cont_step[0] = Sys2->cont_step[1] = 0;
            Sys2->first_player = -1;
            // A copy is needed because clear_over_main takes players out of entry_mask while
            // game_clear_next is still looping over them.
            Sys2->cont_mask = s8(Sys->entry_mask);
            return 0;
        }
    }
    next_step();
    fade_out();
    return 0;
}

s32 clear_main90() {
    if (!Fade2(1)) return 0;
    close_battle();
    return 1;
}

s32 game_clear_next() {
    Sys->clear_frames++;
    bool all_done = true, newly_out = false;
    for (s32 p = 0; p < 2; p++) {
        if (!(Sys2->cont_mask >> p & 1)) continue;
        const s8 path = player_path(p);
        const s32 done = path == kPathOut || path == kPathOn ? clear_next_jmp[path](p) : 1;
        // A player who goes on is done at once, one who is out only when clear_over_exit answers.
        // The phase ends when everybody in cont_mask is done.
        all_done &= done != 0;
        if (path != remembered_path(p)) {
            remember_path(p, path);
            newly_out |= path == kPathOut;
        }
    }
    if (all_done) {
        Sys->step4 = 3;
        fade_out();
    } else if (newly_out && player_path(0) != 0 && player_path(1) != 0) {
        music(14);
    }
    game_move();
    game_trans();
    return 0;
}

s32 clear_wait(s32 player) {
    Sys2->cont_disp[player] = 3;
    return 1;
}

s32 clear_over(s32 player) {
    Sys2->cont_disp[player] = 4;
    const s8 step = Sys2->cont_step[player];
    return step >= 0 && step < 3 ? clear_over_jmp[step](player) : 0;
}

s32 clear_over_init(s32 player) {
    Sys2->cont_step[player]++;
    Sys2->cont_timer[player] = 300;
    Sys->rank_entry_state[player] = 0;
    RankEntrySet(s8(player));
    return 0;
}

s32 clear_over_main(s32 player) {
    s16& t = Sys2->cont_timer[player];
    if (t > 0) {
        t--;
        // The skip works once the count is down to 240, on the 60th call, and cuts the rest to 10
        // frames. Below 11 it is ignored, so repeated skips cannot stretch the wait.
        if (t >= 11 && t <= 240 && GameCutCheckSub(s8(player))) t = 10;
        if (t > 0) return 0;
    }
    Sys2->cont_step[player]++;
    // The player leaves the game.
    Sys->entry_mask = u8(Sys->entry_mask & ~(1u << player));
    PlWorkInit1(player);
    // The side has to be read before it is set to -1 below, or side_humans would keep counting a
    // player who has left.
    const s8 side = Sys2->pl_side[player];
    if (side == 0 || side == 1) {
        if (Sys->side_humans[side] > 0) Sys->side_humans[side]--;
    }
    Sys2->pl_rank[player] = 0;
    Sys2->pl_level_vs[player] = 0;
    Sys2->pl_level[player] = 0;
    Sys2->pl_side[player] = -1;
    for (s32 k = 0; k < 2; k++) {
        Sys2->pl_unit[2 * player + k] = -1;
        Sys2->pl_variant[2 * player + k] = -1;
        Sys2->pl_weapon[2 * player + k] = -1;
    }
    KX_TRACE("player %d leaves the game", player);
    return 0;
}

// Nothing moves cont_step on from here, so the answer stays non-zero while the other player
// finishes.
s32 clear_over_exit(s32) { return 2; }

s32 game_clear_exit() {
    if (!Fade2(1)) {
        game_move();
        game_trans();
        return 0;
    }
    if (Sys->entry_mask) {
        MachinePlIdSet();
    } else {
        Sys2->local_slot = 0;
        Sys->machine_pl_id = 0;
    }
    close_battle();
    // One winner is enough to carry the game on; -2 means that nobody is left.
    return player_path(0) == kPathOn || player_path(1) == kPathOn ? 1 : -2;
}

void clear_voice_req(s8 mode) {
    if (mode == 0) {
        ope_voice_set1(14);
        Sys->timer3 = -1;
        return;
    }
    // -1 means the operator's line is still to finish. Once stream 0 is idle a count of 60 starts,
    // and it loses its first frame in this same call.
    if (Sys->timer3 == -1) {
        if (CpSnd_stream_mono_status(0) != 0) return;
        Sys->timer3 = 60;
    }
    if (Sys->timer3 <= 0) return;
    if (--Sys->timer3 != 0) return;
    const s8 local = Sys2->local_slot;
    // The answer is left out in dual play and when the local player's side did not win.
    if (!Sys->dual_play && side_won(slot_side(local))) pilot_line(Sys->face_no[local & 3], 0);
}
