#include "engine/pending_attract.h"

#include "demo/opening.h"

#include "demo/backgrounds.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/log.h"
#include "world/work_trans.h"

#define KX_PENDING __attribute__((weak))

// The opening's cutscene parts and title: the first frame of part 1 hands
// over to the main menu as the title would, but without the title kept on
// screen (the menu then loads its own files).
namespace {
void opening_to_menu() {
    SystemWork& s = *Sys;
    kx_log("pending", "opening: no cutscene or title yet, the main menu follows the logos");
    KX_TRACE("opening stand-in hands over to the main menu");
    s.mode = 2;
    s.step1 = 0;
    Sys2->game_kind = 0;
    s.step2 = s.step3 = s.step4 = s.step5 = s.step6 = 0;
    s.step7 = 0;
}
}  // namespace

KX_PENDING void open_demo() { opening_to_menu(); }
KX_PENDING void open_demo2() { opening_to_menu(); }
KX_PENDING void open_title() { opening_to_menu(); }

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
