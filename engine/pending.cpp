#include "engine/pending.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "frontend/main_menu.h"
#include "platform/log.h"
#include "platform/sif.h"
#include "platform/vclock.h"
#include "engine/light_matrix.h"
#include "services/keyboard.h"
#include "services/keyconf.h"
#include "services/mc_server.h"
#include "services/pad.h"
#include "unit/pl_work.h"
#include "unit/pl00_private.h"
#include "unit/ground/pl_frame.h"
#include "world/hit_set.h"
#include "services/unit_model.h"
#include "platform/vu0.h"
#include "engine/gs_method.h"
#include "world/obj_work.h"
#include "world/work.h"
#include "world/view_work.h"
#include "battle/stage_work.h"
#include "battle/one_work.h"
#include "unit/pl_act.h"
#include "unit/pl_motion.h"
#include "unit/sp_move.h"

#define KX_PENDING __attribute__((weak))






KX_PENDING f32 pl_length_tbl[64];






// Until the queues exist, a queued call runs at once.







// The card-screen panels, reduced to what the card screens wait for: pool-0
// records on move list 6 that draw nothing. A panel acknowledges when it
// appears and when it finishes after a panel command, a message window
// reports its id once open and closes when the message byte changes, and
// every panel closes when the close-panels byte is set. The record's step
// byte is its age, step2 the last panel command it has seen.
namespace {
void card_panel_close(ObjWork* w) {
    if (w->type == 5 && Mc->scr.slot_panels) Mc->scr.slot_panels--;
    PshWork(w);
}
void card_panel_move(ObjWork* w) {
    McScreenWork& s = Mc->scr;
    const s32 param = s8(w->param[0]);
    if (s.close_panels) return card_panel_close(w);
    if (w->step == 0) {
        w->step = 1;
        if (w->type != 4 && w->type != 8) s.ack++;
        if (w->type == 4) s.message_shown = s8(param);
        return;
    }
    if (w->type == 4) {
        if (s.message != param) card_panel_close(w);
        return;
    }
    const s8 c = s.panel_command;
    if (c == 0 || c == s8(w->step2)) return;
    w->step2 = u8(c);
    const bool chooser = w->type == 2 || w->type == 7;
    if ((c == -1 || c == -2) && chooser) {
        s.ack++;
        card_panel_close(w);
    } else if ((c == -3 || c == -4) && (chooser || w->type == 3 || w->type == 5 || w->type == 8)) {
        if (w->type != 8) s.ack++;
        card_panel_close(w);
    }
}
}  // namespace
KX_PENDING ObjWork* Pset05Set(s32 type, s32 parameter, void*) {
    ObjWork* w = PulWork(0, 6, 1);
    if (!w) return nullptr;
    w->alive++;
    w->kind = 22;
    w->number = 5;
    w->type = u8(type);
    w->param[0] = u8(parameter);
    w->step2 = u8(Mc->scr.panel_command);
    w->move = card_panel_move;
    return w;
}
// ---- texture records: no CLUT areas yet; the TEX0 exponent by its rule ----------





// No recorded play demos yet: the pad word stays as it is.
KX_PENDING void TutoReplay(PlWork* u) { KX_TRACE("TutoReplay slot %d", u->cfg.slot); }

// No hand weapon models yet: the call is logged.
KX_PENDING void WeaponMat(PlWork* u) { KX_TRACE("WeaponMat slot %d", u->cfg.slot); }
