// The attract loop. Step byte 1 is the attract step: 0 set-up, 1 the opening
// and title, 2 the score ranking, 3 the side ranking, 4 the play demo, 5 the
// tutorial demo. The opening ends in the main menu by itself; the menu's idle
// time-out comes back at step 2; both demos come back at step 1 through
// DemoReturn. After an arcade game step 0 shows the rankings with the new
// entry and then the opening. START on either pad leaves for the menu.
#include "demo/main_demo.h"

#include <cstring>

#include "battle/rank_work.h"
#include "demo/backgrounds.h"
#include "demo/opening.h"
#include "demo/play_demo.h"
#include "demo/rank_demo.h"
#include "engine/dma_queue.h"
#include "battle/tutorial.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/pad.h"
#include "services/bgload.h"
#include "services/font.h"
#include "services/keyboard.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "world/hit_set.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

constexpr s8 kProgressAttract = 64;

RankRow default_row(u8 number, s8 side, s8 unit0, s8 unit1, s16 level, s16 wins, s16 destroyed, s32 score,
                    const char* name) {
    RankRow r{};
    r.number = number;
    r.side = side;
    r.unit_ground = unit0;
    r.unit_space = unit1;
    r.grade_count = level;
    r.wins = wins;
    r.destroyed = destroyed;
    r.points = score;
    const ZenName z = zen_name(name);
    std::memcpy(r.name, z.s, sizeof r.name);
    return r;
}

void clear_steps_from2() {
    SystemWork& s = *Sys;
    s.step2 = s.step3 = s.step4 = s.step5 = s.step6 = 0;
    s.step7 = 0;
}

bool entry_pending(s8 state) { return Sys->rank_entry_state[0] == state || Sys->rank_entry_state[1] == state; }

}  // namespace

const RankRow rank_init_tbl[8] = {
    default_row(1, 0, 0, 0, 1, 3, 10, 1000, "TESKO"),
    default_row(2, 1, 5, 18, 0, 2, 8, 800, "VELD"),
    default_row(3, 1, 6, 9, 0, 2, 6, 600, "TORVI"),
    default_row(4, 1, 7, 8, 0, 1, 5, 500, "HESK"),
    default_row(5, 1, 7, 4, 0, 1, 4, 400, "MIRDAN"),
    default_row(6, 1, 7, 3, 0, 1, 3, 300, "POLK"),
    default_row(7, 0, 1, 1, 0, 1, 2, 200, "OXA"),
    default_row(8, 0, 17, 1, 0, 1, 1, 100, "SULVEN"),
};

void StartRankSet() {
    std::memset(&RankWork, 0, sizeof RankWork);
    std::memcpy(RankWork.rows, rank_init_tbl, sizeof RankWork.rows);
}

MainDemoFn const main_demo_jmp_tbl[6] = {demo_init, demo_open, demo_rank, demo_rank1, demo_play, demo_tuto};

void MainDemo() {
    SystemWork& s = *Sys;
    s.attract_demo = 1;
    if (s.step1 < 6) main_demo_jmp_tbl[s.step1]();
    s.attract_demo = 0;
    demo_start_check(0);
}

s32 demo_start_check(s32 kind) {
    if (!((Joy[0][2] | Joy[1][2]) & KX_PAD_START)) return 0;
    SystemWork& s = *Sys;
    if (kind != 0) {
        s.step2++;
        return 1;
    }
    if (s.mode == 2) return 0;   // the opening handed over to the menu in this frame
    KX_TRACE("attract START at step %u", s.step1);
    s.mode = 2;
    s.step1 = 0;
    clear_steps_from2();
    demo_end_sub();
    return 1;
}

void demo_end_sub() {
    WorkTransReset();
    WorkInitAll();
    HitInitAll();
    GameTransReset();
    Sys->loading_disp = 0;
    CpSnd_all_off();
    cpDmaCancelQueue(1);
}

void demo_call_rand() {
    Rnd();
    Random();
}

void demo_init() {
    SystemWork& s = *Sys;
    system_work_clear_from(kSysBlockGame);
    Sys2->progress = kProgressAttract;
    s.step1 = 1;
    clear_steps_from2();
    if (entry_pending(3)) {
        s.step1 = 2;
        System_Font_load();
        BgFunc(bg_call<NfStartUpNLoad>, 0);
    } else if (entry_pending(1)) {
        s.step1 = 3;
    }
    KX_TRACE("attract set-up: step %u, entry states %d %d", s.step1, s.rank_entry_state[0], s.rank_entry_state[1]);
    if (s.step1 == 1) GameTransSet(WhiteBgTrans);
}

void demo_open() {
    OpeningDemo();
    demo_call_rand();
}

void demo_rank() {
    if (!RankDemo()) return;
    Sys->step1 = 3;
    clear_steps_from2();
}

void demo_rank1() {
    if (!RankDemo1()) return;
    SystemWork& s = *Sys;
    if (s.rank_entry_state[0] || s.rank_entry_state[1]) {
        s.step1 = 1;
        s.rank_entry_state[0] = s.rank_entry_state[1] = 0;
    } else {
        s.step1 = s.demo_alt == 0 ? 5 : 4;
        s.demo_alt = s8(s.demo_alt == 0 ? 1 : 0);
    }
    KX_TRACE("attract after the rankings: step %u, next demo byte %d", s.step1, s.demo_alt);
    clear_steps_from2();
}

void demo_play() {
    if (PlayDemo()) DemoReturn();
}

void demo_tuto() {
    if (Tutorial()) DemoReturn();
}
