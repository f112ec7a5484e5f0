// The ranking demos of the attract loop. The score table loads the ranking
// pack, builds the name texture of the eight entries and shows the table for
// 600 frames; the faction share follows on the textures it left.
#include "demo/rank_demo.h"

#include "battle/game_main.h"
#include "engine/fade.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/vram.h"
#include "frontend/rank.h"
#include "services/bgload.h"
#include "services/font.h"
#include "services/scene_loaders.h"
#include "world/work.h"

namespace {

// Moves and draws the ranking elements; counts the screen's frames down and
// fades out at the end. 1 once the fade-out is complete.
s32 rank_screen_frame() {
    SystemWork& s = *Sys;
    one_move();
    one_trans();
    if (s.step2 == 2) {
        Fade(0);
        if (--s.timer2 <= 0) {
            s.step2 = 3;
            FadeInit(1, 8);
        }
        return 0;
    }
    return Fade(1) ? 1 : 0;
}

}  // namespace

s32 RankDemo() {
    SystemWork& s = *Sys;
    switch (s.step2) {
    case 0:
        s.step2 = 1;
        WorkInitAll();
        cpVramClearEX();
        Ranking_load();
        KX_TRACE("RankDemo loads the ranking pack");
        return 0;
    case 1:
        if (BgLoadStatus() != 0) return 0;
        Ranking_set();
        s.timer2 = kRankDemoFrames;
        RankScoreSet();
        NfRankNameInit();
        NfRankNameTexMake();
        FadeInit(0, 8);
        s.step2 = 2;
        return 0;
    default:
        if (!rank_screen_frame()) return 0;
        NfNameRelease();
        KX_TRACE("RankDemo ends");
        return 1;
    }
}

s32 RankDemo1() {
    SystemWork& s = *Sys;
    if (s.step2 < 2) {
        WorkInitAll();
        s.timer2 = kRankDemoFrames;
        RankEarthSet();
        FadeInit(0, 8);
        s.step2 = 2;
        return 0;
    }
    if (!rank_screen_frame()) return 0;
    KX_TRACE("RankDemo1 ends");
    return 1;
}
