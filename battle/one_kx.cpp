#include "battle/one_kx.h"

#include "battle/one_work.h"
#include "engine/trace.h"
#include "opponents/em_kx_set1st.h"
#include "platform/log.h"
#include "unit/pl_work.h"

s32 kx_norikae_ck(PlWork* u) {
    const MisnConvRec* m = current_mission();
    if (!m || m->change_index == 127) return 0;
    if (m->change_index >= kChangeKxRows) {
        kx_log("campaign", "mission %d: no unit change row %u", OneWork.mission_no, m->change_index);
        return 0;
    }
    const s8* c = change_kx_tbl[m->change_index];
    u->cfg.unit_type = u8(c[0]);
    u->cfg.variant = u8(c[1]);
    u->cfg.sub_kind = c[2];
    u->cfg.pilot_grade = c[3];
    u->cfg.changed = 1;
    KX_TRACE("kx_norikae_ck slot %d type %d variant %d", u->cfg.slot, c[0], c[1]);
    return 1;
}
