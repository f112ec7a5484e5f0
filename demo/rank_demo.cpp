// The ranking screens of the attract loop. The score table loads the ranking
// pack, builds the name texture of the eight entries and shows the table; the
// side ranking follows on the pictures it left, or loads them itself after an
// arcade game whose result did not enter the table. Each counts its 600
// frames from the end of its fade-in. While the side ranking is shown the
// next demo's data loads.
#include "demo/rank_demo.h"

#include "demo/play_demo.h"
#include "engine/fade.h"
#include "battle/tutorial.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/vram.h"
#include "frontend/rank.h"
#include "services/bgload.h"
#include "services/font.h"
#include "services/scene_loaders.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

constexpr u32 kWhite = 0xffffff;

bool entry_state(s8 state) { return Sys->rank_entry_state[0] == state || Sys->rank_entry_state[1] == state; }

void rank_works_frame() {
    WorkTransReset();
    WorkMove(kRankList);
    WorkTransSetMove(kRankList);
    GameTransSet(WorkTrans);
    CockpitTransSet(CockTrans, 0);
}

// Phases 2 and 3: the fade-in, the 600 frames, the fade-out. 1 once the
// fade-out is complete (that frame moves nothing).
s32 rank_screen_frame(bool white_out) {
    SystemWork& s = *Sys;
    if (s.step2 == 2) {
        if (Fade(0)) {
            s.timer0--;
            if ((s.timer0 & 0xfff) == 0) {
                s.step2 = 3;
                if (white_out) FadeInitCol(1, 8, kWhite);
                else FadeInit(1, 8);
            }
        }
        rank_works_frame();
        return 0;
    }
    if (Fade(1)) return 1;
    rank_works_frame();
    return 0;
}

// While the side ranking is shown the next demo loads, unless an arcade game
// brought the rankings (the opening follows then).
void next_demo_load() {
    if (Sys->rank_entry_state[0] || Sys->rank_entry_state[1]) return;
    if (Sys->demo_alt == 0) TutoDemoBgLoad();
    else PlayDemoBgLoad();
}

void side_ranking_start() {
    SystemWork& s = *Sys;
    s.step2 = 2;
    s.timer0 = kRankDemoFrames;
    RankEarthSet();
    FadeInit(0, 8);
    Fade(0);
    next_demo_load();
}

}  // namespace

s32 RankDemo() {
    SystemWork& s = *Sys;
    switch (s.step2) {
    case 0:
        s.step2 = 1;
        cpVramClearEX();
        WorkInitAll();
        Ranking_load();
        KX_TRACE("RankDemo loads the ranking pack");
        return 0;
    case 1:
        if (BgLoadStatus() != 0) return 0;
        Ranking_set();
        s.step2 = 2;
        s.timer0 = kRankDemoFrames;
        RankScoreSet();
        NfRankNameTexMake();
        NfRankNameInit();
        FadeInit(0, 8);
        Fade(0);
        return 0;
    default:
        if (!rank_screen_frame(false)) return 0;
        NfNameRelease();
        KX_TRACE("RankDemo ends");
        return 1;
    }
}

s32 RankDemo1() {
    SystemWork& s = *Sys;
    switch (s.step2) {
    case 0:
        if (entry_state(1)) {
            s.step2 = 1;
            cpVramClearEX();
            WorkInitAll();
            Ranking_load();
            KX_TRACE("RankDemo1 loads the ranking pack");
            return 0;
        }
        WorkInitAll();
        side_ranking_start();
        return 0;
    case 1:
        if (BgLoadStatus() != 0) return 0;
        Ranking_set();
        side_ranking_start();
        return 0;
    default:
        if (!rank_screen_frame(s.rank_entry_state[0] || s.rank_entry_state[1])) return 0;
        KX_TRACE("RankDemo1 ends");
        return 1;
    }
}
