// The act setters of the ground mechs.
#include "unit/pl_act.h"

#include "engine/trace.h"
#include "platform/log.h"
#include "unit/pl_work.h"

namespace {

// The (upper, lower) pair of an act for the unit's type; null for an act or
// type outside the table.
const s8* act_pair(const PlWork* u, s32 act) {
    const s32 type = u->cfg.unit_type;
    if (act < 0 || act >= kPlActs || !unit_is_mech(type)) {
        kx_log("units", "slot %d: act %d of unit type 0x%02x refused", u->cfg.slot, act, type);
        return nullptr;
    }
    return (u->in_space ? PLAYER_SPC_TBL : PLAYER_ACT_TBL)[act][type];
}

}  // namespace

s32 PlActSetL(PlWork* u, s32 act) {
    const s8* p = act_pair(u, act);
    if (!p || p[1] == kActAbsent) return 0;
    u->act = s16(act);
    if (u->mode_l != p[1] || act == 48 || act == 49) {
        u->mode_l = p[1];
        u->act_l = PlActWord{};
        u->dash_spent = 0;
    }
    return 1;
}

s32 PlActSetU(PlWork* u, s32 act) {
    const s8* p = act_pair(u, act);
    if (!p || p[0] == kActAbsent) return 0;
    u->upper_act = s16(act);
    if (u->mode_u != p[0]) {
        u->mode_u = p[0];
        u->act_u = PlActWord{};
    }
    return 1;
}
