// The game-over screen that ends the arcade game and the free battle: a
// heading and four pages of feature messages, each up to 240 frames, a
// confirm press turning the page early; then at most 15 frames before the
// fade-out.
#include "battle/game_main.h"

#include "engine/fade.h"
#include "engine/system_work.h"
#include "engine/vram.h"
#include "frontend/pset07.h"
#include "frontend/result.h"
#include "services/battle_loaders.h"
#include "services/bgload.h"
#include "services/font.h"
#include "services/keyconf.h"
#include "services/sound.h"
#include "world/hit_set.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {
// Counted in calls of TGS_gameover, which steps the page once per call. The press that turns a
// page early skips whatever is left of the count.
constexpr s16 kPageFrames = 240;
constexpr s16 kLastWait = 15;
constexpr s32 kPages = 4;
}  // namespace

void one_move() {
    WorkTransReset();
    HitCheckReset();
    WorkMove(4);
    WorkMove(5);
    WorkTransSetMove(4);
    WorkTransSetMove(5);
}

void one_trans() {
    GameTransSet(WorkTrans);
    CockpitTransSet(CockTrans, 0);
}

// step4 picks the phase: 0 sets up and queues the loads, 1 waits for them, 2 runs the pages, 3
// fades out. Within phase 2, step5 goes 0 heading, 1 open a page, 2 count it, 3 last wait. It
// returns 0 until the fade-out is done, then 1.
s32 TGS_gameover() {
    SystemWork& s = *Sys;
    switch (s.step4) {
    case 0:
        s.step4 = 1;
        CpSnd_all_off();
        WorkInitAll();
        cpVramClearEX();
        TGS_GameOverLoad(0);
        NfStartUpNLoad();
        NfInit(1);
        [[fallthrough]];
    case 1:
        if (BgLoadStatus() != 0) return 0;
        s.step4 = 2;
        s.step5 = 0;
        s.timer1 = 0;
        Cock07_Set(8);
        FadeInit(0, 8);
        return 0;
    case 2:
        // The pages hold still until the fade-in reports done, while the moves and drawing below
        // run on every frame of this phase.
        if (Fade(0)) {
            switch (s.step5) {
            case 0:
                s.step5 = 1;
                Pset07Set(1, 0, nullptr);
                [[fallthrough]];
            case 1:
                s.step5 = 2;
                s.step6 = u8(-1);
                // timer1 is the page index, so pages 0 to 3 give step7 the values 2 to 5.
                s.step7 = s8(s.timer1 + 2);
                Pset07Set(3, s.step7, nullptr);
                s.timer2 = kPageFrames;
                break;
            case 2:
                // step6 was set to 255, which reads back as -1 through the cast. While it is
                // negative neither the count nor the confirm press acts.
                if (s8(s.step6) < 0) break;
                if (s.timer2 > 0) s.timer2--;
                if (!JoyOkCkId(3) && s.timer2 > 0) break;
                s.timer1++;
                if (s.timer1 < kPages) {
                    // The next page is opened on the following frame. After the fourth page timer1
                    // is 4, so the last wait starts instead.
                    s.step5 = 1;
                } else {
                    s.step5 = 3;
                    s.step7 = -1;
                    s.timer2 = kLastWait;
                }
                break;
            case 3:
                if (s.timer2 > 0) s.timer2--;
                if (!JoyOkCkId(3) && s.timer2 > 0) break;
                s.step4 = 3;
                if (Sys2->game_kind) FadeInitCol(1, 8, 0xffffff);
                else FadeInit(1, 8);
                break;
            default:
                break;
            }
        }
        one_move();
        WorkMove(6);
        WorkTransSetMove(6);
        one_trans();
        return 0;
    case 3:
        // The frame that ends the fade returns at once, with no move or draw.
        if (Fade(1)) return 1;
        one_move();
        one_trans();
        return 0;
    default:
        return 0;
    }
}
