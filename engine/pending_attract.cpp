#include "engine/pending_attract.h"

#include "demo/backgrounds.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/log.h"
#include "world/work_trans.h"

#define KX_PENDING __attribute__((weak))

// The opening stand-in: a white field for kOpeningStandInFrames frames, then
// the main menu as the title would hand over to it, but without the title
// kept on screen (the menu then loads its own files).
KX_PENDING void OpeningDemo() {
    SystemWork& s = *Sys;
    if (s.step2 == 0) {
        kx_log("pending", "opening: white field for %d frames, then the main menu", kOpeningStandInFrames);
        s.step2 = 1;
        s.timer0 = kOpeningStandInFrames;
    }
    GameTransSet(WhiteBgTrans);
    if (--s.timer0 > 0) return;
    KX_TRACE("opening stand-in hands over to the main menu");
    s.mode = 2;
    s.step1 = 0;
    Sys2->game_kind = 0;
    s.step2 = s.step3 = s.step4 = s.step5 = s.step6 = 0;
    s.step7 = 0;
}

// The tutorial demo stand-in ends on its first frame.
KX_PENDING s32 Tutorial() {
    kx_log("pending", "tutorial demo: ends at once");
    return 1;
}

// The tutorial demo's set-up: the game's halves of both records cleared and
// the arcade kind, no loads.
KX_PENDING void TutoDemoBgLoad() {
    kx_log("pending", "tutorial demo set-up: records cleared, nothing loaded");
    system_work_clear_from(kSysBlockGame);
    Sys2->game_kind = 0;
}
