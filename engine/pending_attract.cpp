#include "engine/pending_attract.h"

#include "engine/system_work.h"
#include "platform/log.h"

#define KX_PENDING __attribute__((weak))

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
