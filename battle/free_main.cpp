// The free battle's step machine: the start (names, slot defaults, options),
// the selection screen, the round set-up, the briefing, the battle and its
// end, then the game-over screen and the switch to the attract mode.
#include "battle/free_main.h"

#include <cstring>

#include "battle/free_work.h"
#include "battle/game_body.h"
#include "battle/game_clear.h"
#include "battle/game_main.h"
#include "battle/game_setup.h"
#include "battle/nando.h"
#include "demo/backgrounds.h"
#include "engine/dma_queue.h"
#include "frontend/brief.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/vram.h"
#include "services/bgload.h"
#include "services/keyconf.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "weapons/screen/sbuff.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

// Runs a free battle as nested steps: MainFree picks a phase by Sys->step1, the phase picks a
// handler by step2, and the selection screen keeps its own place in step4 to step7. One handler
// runs per call, and go() moves on by setting step2 and zeroing the steps below it. The choices
// live in the FreeWork record, set up by free_init_load. A battle that is quit goes back to the
// selection screen without that set-up, while a finished one leaves through free_exit.
constexpr u8 kModeAttract = 1;
constexpr s8 kProgressFreeMenu = 96;
constexpr s16 kMaxFreeBattles = 998;

// step1 is left alone, so a change of phase sets it separately. With step3 to step7 at zero the
// next handler starts from its first sub-step.
void go(u8 step2) {
    Sys->step2 = step2;
    Sys->step3 = 0;
    Sys->step4 = Sys->step5 = Sys->step6 = 0;
    Sys->step7 = 0;
}

void clear_timers() { Sys->timer0 = Sys->timer1 = Sys->timer2 = Sys->timer3 = 0; }

// Shared by both ways out of a battle, the quit and the normal end, so each leaves the screen and
// the work lists in the same state.
void battle_teardown() {
    Sys->split_screen = 0;
    Sys->dual_play = 0;
    init_screen();
    cpDmaCancelQueue(1);
    cpVramClearEX();
    WorkTransReset();
    WorkInitAll();
    Reset_stage_work();
    CpSnd_all_off();
}

}  // namespace

const char* const free_default_name[10] = {
    "\x82\x6f\x82\x68\x82\x6b\x82\x6e\x82\x73\x82\x50",              // PILOT1
    "\x82\x6f\x82\x68\x82\x6b\x82\x6e\x82\x73\x82\x51",              // PILOT2
    "\x82\x6f\x82\x68\x82\x6b\x82\x6e\x82\x73\x82\x64\x82\x50",      // PILOTE1
    "\x82\x6f\x82\x68\x82\x6b\x82\x6e\x82\x73\x82\x64\x82\x51",      // PILOTE2
    "\x82\x6f\x82\x68\x82\x6b\x82\x6e\x82\x73\x82\x50",              // PILOT1
    "\x82\x6f\x82\x68\x82\x6b\x82\x6e\x82\x73\x82\x51",              // PILOT2
    "\x82\x6f\x82\x68\x82\x6b\x82\x6e\x82\x73\x82\x60\x82\x50",      // PILOTA1
    "\x82\x6f\x82\x68\x82\x6b\x82\x6e\x82\x73\x82\x60\x82\x51",      // PILOTA2
    "\x82\x6f\x82\x68\x82\x6b\x82\x6e\x82\x73\x82\x6e\x82\x50",      // PILOTO1
    "\x82\x6f\x82\x68\x82\x6b\x82\x6e\x82\x73\x82\x6e\x82\x51",      // PILOTO2
};

FreeFlowFn const free_task_jmp[3] = {free_init, free_main, free_exit};
FreeFlowFn const free_init_jmp[2] = {free_init_load, free_load_wait};
FreeFlowFn const free_main_jmp[5] = {free_main_menu, free_round_init, free_brief_demo, free_game_body,
                                     free_game_clear};
FreeFlowFn const free_exit_jmp[2] = {free_data_save, free_mode_exit};

void MainFree() {
    // The result is dropped; the call moves the generator on each frame, so later picks depend on
    // the frames spent waiting.
    Random();
    if (Sys->step1 < 3) free_task_jmp[Sys->step1]();
}

void free_init() {
    if (Sys->step2 < 2) free_init_jmp[Sys->step2]();
}
void free_main() {
    if (Sys->step2 < 5) free_main_jmp[Sys->step2]();
}
void free_exit() {
    if (Sys->step2 < 2) free_exit_jmp[Sys->step2]();
}

void save_data_keep() {
    FreeWorkRec* f = FreeWork();
    std::memcpy(f->option_copy, &CS_Option_Work, sizeof f->option_copy);
    std::memcpy(f->name_copy, Sys2->pl_name_saved, sizeof f->name_copy);
}

void free_init_load() {
    Sys2->progress = kProgressFreeMenu;
    Sys->step2 = 1;
    system_work_clear_from(kSysBlockGame);
    const s32 lang = Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0;
    for (s32 p = 0; p < 2; p++) {
        const u8* saved = Sys2->pl_name_saved[p];
        // Two names per language: language 2 with player 1 gives entry 5.
        const char* name = saved[0] ? reinterpret_cast<const char*>(saved) : free_default_name[lang * 2 + p];
        const size_t bytes = strnlen(name, 16);
        std::memset(Sys2->pl_name[p], 0, 16);
        // At most 16 bytes are copied into the zeroed field, so a shorter name leaves no old bytes
        // behind. A full-width character takes two bytes, which keeps pl_name_len at 8 or below.
        std::memcpy(Sys2->pl_name[p], name, bytes);
        Sys2->pl_name_len[p] = s8(bytes / 2);
    }
    FreeWorkRec* f = FreeWork();
    std::memset(f, 0, sizeof *f);
    f->entry_bits = Sys->entry_mask;
    // Has to follow the memset above, which would otherwise wipe the copies.
    save_data_keep();
    for (s32 k = 0; k < 4; k++) {
        // Slots 0 and 1 start on side 0, slots 2 and 3 on side 1, all run by the CPU (-1) with a
        // random unit (32).
        f->slot_side[k][0] = s8(k / 2);
        f->slot_ctrl[k][0] = -1;
        f->slot_sel[k][0] = 32;
        f->slot_level[k][0] = 2;
        f->slot_variant[k][0] = 0;
    }
    f->stage_random = 1;
    // A pad already in the game takes an outer slot, so two players start on opposite sides.
    if (f->entry_bits & 1) f->slot_ctrl[0][0] = 0;
    if (f->entry_bits & 2) f->slot_ctrl[3][0] = 1;
    // The option copies may come from a saved image: keep them in their tables.
    Sys->difficulty = s8(nando_row(Sys->opt_difficulty));
    Sys->damage_level = Sys->opt_damage_level;
    Sys2->time_limit_no = s8(limit_time_row(Sys->opt_timer));
    nando_init();
    PlayerWorkInit();
    Reset_stage_work();
    WorkInitAll();
}

void free_load_wait() {
    if (BgLoadStatus() != 0) return;
    Sys->step1 = 1;
    go(0);
    Sys->step2 = 0;
    clear_timers();
}

void free_main_menu() {
    Sys2->progress = kProgressFreeMenu;
    if (FreeModeSelect() >= 1) go(1);
}

void free_round_init() {
    // The step moves first, so this set-up runs once and the next call goes to the briefing.
    go(2);
    system_work_clear_from(kSysBlockRound);
    // Two humans on side 0 give dual_play 1 and versus 0; one on each side gives 1 for both; none
    // gives watch_mode 1.
    Sys->dual_play = Sys->side_humans[0] + Sys->side_humans[1] >= 2 ? 1 : 0;
    Sys2->watch_mode = !Sys->side_humans[0] && !Sys->side_humans[1] ? 1 : 0;
    if (Sys2->watch_mode) Sys2->timer_hold = Sys2->hold_bits > 0 ? 1 : 0;
    Sys2->versus = Sys->side_humans[0] && Sys->side_humans[1] ? 1 : 0;
    Sys->round_rnd = s8(Random() & 0xff);
    PlWorkInit();
    Reset_stage_work();
    WorkInitAll();
    GameStageNoSet(0);
    // Reads the records that free_ready_set wrote when the selection was confirmed.
    FreeKXTypeSet();
    GameFaceTypeSet();
    if (Sys->stage_no == 2 || Sys->stage_no == 6) Sys2->stage_flags = s8(Sys2->stage_flags | 4);
    KX_TRACE("free round stage %d watch %d hold %d versus %d dual %d", Sys->stage_no, Sys2->watch_mode,
             Sys2->timer_hold, Sys2->versus, Sys->dual_play);
}

void free_brief_demo() {
    if (BriefingDemo()) go(3);
}

void free_game_body() {
    if (GameBody()) {
        go(4);
        return;
    }
    if (!Sys2->quit_req) return;
    KX_TRACE("free battle quit");
    // step1 stays 1, so the next call opens the selection screen from its loading step.
    go(0);
    battle_teardown();
}

void free_game_clear() {
    if (!GameClear()) return;
    Sys->step1 = 2;
    go(0);
    // The count stops at 998.
    if (Sys2->free_battles < kMaxFreeBattles) Sys2->free_battles++;
    KX_TRACE("free battles %d", Sys2->free_battles);
    battle_teardown();
    BgLoadStop();
}

void free_data_save() {
    if (Sys->step3 == 0) {
        // go() puts step3 back to 0, so the next handler does not inherit this entry mark.
        Sys->step3 = 1;
        if (Sys2->free_battles == 0) go(Sys->step2 + 1);
        return;
    }
    if (TGS_gameover()) go(Sys->step2 + 1);
}

void free_mode_exit() {
    Sys->mode = kModeAttract;
    Sys->step1 = 0;
    go(0);
    GameTransSet(WhiteBgTrans);
    clear_timers();
    cpVramClearEX();
}
