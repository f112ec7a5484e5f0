/*
 * Runs a volley as a small state machine on the unit's two object timers and its action timer,
 * with everything that differs between weapons read from the MaPairVolley passed in.
 */
#include "heavy/brontar/kinds/ma_volley.h"

#include "engine/trace.h"
#include "heavy/brontar/ma_states.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_reload.h"
#include "unit/pl_work.h"

namespace {
constexpr u32 kMainButton = 0x200;
}  // namespace

void ma_pair_volley_main(PlWork* u, const MaPairVolley& v) {
    s16& pairs = u->obj.timer[0];
    s16& held = u->obj.timer[1];
    // The mask can only clear the bit, so once the button is released, pressing it again does not
    // resume the volley.
    held = s16(held & (u->cmd & kMainButton));
    // Needing one pair first means that a short tap still fires a pair.
    if (pairs && (held == 0 || pairs >= 4)) {
        MaSetNormalU(u, v.end_blend);
        return;
    }
    u->act_timer -= u->mot_u.rate;
    if (u->act_timer > 0.0f) return;
    u->act_timer = v.interval;
    ObjWork& o = u->obj;
    const s32 pair = pairs;
    s32 got = PlWeaponCheck(u, v.column);
    if (got) v.spawn(&o, v.first_row + 2 * pair);
    got += PlWeaponCheck(u, v.column);
    if (got) v.spawn(&o, v.first_row + 1 + 2 * pair);
    if (!got) {
        CpSnd_tamagire(&o);
        MaSetNormalU(u, v.empty_blend);
        return;
    }
    KX_TRACE("%s slot %d pair %d", v.name, u->cfg.slot, pair);
    v.sound(&o);
    VibReq(u->cfg.slot, 14);
    pairs++;
}

void ma_pair_volley_init(PlWork* u, const MaPairVolley& v) {
    u->act_u.phase = 1;
    u->obj.timer[0] = 0;
    u->obj.timer[1] = s16(u->cmd & kMainButton);
    u->act_timer = v.first_wait;
    ma_pair_volley_main(u, v);
}
