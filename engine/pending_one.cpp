/*
 * Runs the campaign's start scene as a two-phase step: the first call loads and arms a countdown,
 * and later calls wait for its end or START, then hand over to step 4.
 */
#include "engine/pending_one.h"

#include <algorithm>

#include "battle/one_kx.h"
#include "battle/one_main.h"
#include "battle/one_work.h"
#include "demo/backgrounds.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/scene_loaders.h"
#include "world/obj_work.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

constexpr s16 kStartDemoFrames = 180;

}  // namespace

void BrisvalWarStartDemo() {
    if (Sys->step2 == 0) {
        Sys->step2 = 1;
        Sys2->start_demo_done = 1;
        Sys->timer2 = kStartDemoFrames;
        Game_Campaign_load();
        KX_TRACE("BrisvalWarStartDemo starts");
        return;
    }
    // The countdown starts on the second call, so without START the 181st call ends the scene.
    if (--Sys->timer2 > 0 && !(one_press() & SW_START)) return;
    KX_TRACE("BrisvalWarStartDemo ends");
    Sys->step1 = 4;
    // The lower steps and timers are zeroed so that step 4 starts from its own beginning.
    Sys->step2 = Sys->step3 = Sys->step4 = Sys->step5 = Sys->step6 = Sys->step7 = 0;
    Sys->timer0 = Sys->timer1 = Sys->timer2 = Sys->timer3 = 0;
    GameTransSet(WhiteBgTrans);
}
