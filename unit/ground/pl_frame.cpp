// The bounded dispatch and the keyframed movement of the type files.
#include "unit/ground/pl_frame.h"

#include "engine/trace.h"
#include "platform/log.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"

namespace {
constexpr s32 kOutOfRangeBlend = 8;
}  // namespace

bool pl_level_in_range(PlWork* u, PlHalf half, const char* level, s32 index, s32 count) {
    if (index >= 0 && index < count) return true;
    const bool lower = half == PlHalf::kLower;
    kx_log("units", "slot %d type %02x: %s %d outside 0 to %d, %s footwork", u->cfg.slot, u->cfg.unit_type, level,
           index, count - 1, lower ? "lower" : "upper");
    KX_TRACE("level out of range slot %d %s %d count %d", u->cfg.slot, level, index, count);
    // The half goes back to footwork (and the upper half with it when the
    // action held both), so the line comes once and the unit is not left in
    // an action nothing ends.
    if (lower) {
        PlSetFWorkL(u, kOutOfRangeBlend);
        if (u->mode_u == kModeNone) PlSetFWorkU(u);
        plnmL_footwork(u);
    } else {
        PlSetFWorkU2(u, kOutOfRangeBlend);
        plnmU_footwork(u);
    }
    return false;
}

void pl_kf_set(PlWork* u, const PlKfRow** kf_table, const PlKfRow* table) {
    *kf_table = table;
    u->act_l.sub = 0;
    u->act_timer = table[0].frame;
    u->obj.speed = table[0].value / table[0].frame;
}

void pl_kf_inc(PlWork* u, const PlKfRow* table, PlKfForm form) {
    if (!table) return;
    const s32 k = u->act_l.sub;
    // The last row ends the table: nothing lies beyond it.
    for (s32 i = 0; i <= k; i++)
        if (table[i].frame >= kKfLastFrame) return;
    const PlKfRow& a = table[k];
    const PlKfRow& b = table[k + 1];
    u->act_l.sub = u8(k + 1);
    u->act_timer = b.frame;
    const f32 distance = form == PlKfForm::kCumulative ? b.value - a.value : b.value;
    u->obj.speed = distance / (b.frame - a.frame);
}
