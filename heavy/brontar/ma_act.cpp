// The Brontar action setters: an action id through the kind's column of the
// action table into the two mode bytes, and the returns to idle.
#include "unit/pl_change.h"
#include "unit/pl_check.h"
#include "unit/pl_floor.h"
#include "unit/pl_input.h"
#include "unit/pl_reload.h"
#include "unit/pl_ride.h"
#include "unit/pl_se.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_tbl.h"
#include "platform/log.h"
#include "services/sound.h"
#include "unit/pl_target.h"
#include "world/camera.h"
#include "heavy/brontar/ma_space.h"

namespace {

// The pair of (unit, id), or null for an id outside the table.
const MaActPair* pair_of(PlWork* u, s32 id) {
    // The range check comes before the table is indexed. A null return makes both setters answer 0
    // with the mode bytes left as they were.
    if (id < 0 || id >= kMaActIds) {
        kx_log("brontar", "slot %d: no action %d", u->cfg.slot, id);
        return nullptr;
    }
    return &(u->in_space ? MARMOR_SPC_TBL : MARMOR_ACT_TBL)[id][ma_kind(u)];
}

// Must run before act_flags is masked, as it reads the busy bits. It only raises atk_hold: a blend
// of 10 lifts a hold of 4 to 11 but leaves 15 alone.
void raise_busy(PlWork* u, s32 blend) {
    if ((u->act_flags & 3) && u->atk_hold < blend + 1) u->atk_hold = u8(blend + 1);
}

// On the ground: the footing check, else standing with motion 0.
void stand(PlWork* u, s32 blend) {
    // A nonzero answer means MaSetFallL has already chosen the falling action, which action 0
    // below would overwrite.
    if (Ckma_Ashimoto(u)) return;
    u->obj.speed = u->obj.accel = 0.0f;
    u->move_kind = 0;
    if (u->cfg.unit_type == 0x26) HORLAK_MotSet(u, 0, 0, blend, 0.0f);
    else MaMotSet(u, 0, 0, blend, 0.0f);
    if (u->cfg.unit_type == 0x21) CpSnd_pl_vo_loop_start(&u->obj, 0x12, 0);
    MaActSetL(u, 0);
}

void clear_turn(PlWork* u) {
    u->target_octant = u->target_dir = 0;
    spin_y(u) = 0;
}

}  // namespace

s32 MaActSetU(PlWork* u, s32 id) {
    const MaActPair* p = pair_of(u, id);
    if (!p || p->upper == kMaLacks) return 0;
    if (u->mode_u == p->upper && id != 32 && id != 33) return 1;
    u->mode_u = p->upper;
    u->act_u = PlActWord{};
    return 1;
}

// The id goes into act before the modes are compared, so two ids that share a lower mode change
// the check chain without restarting the running state. Ids 32 and 33 restart it even then. An
// action the kind lacks changes nothing and gives 0, which lets a check chain go on.
s32 MaActSetL(PlWork* u, s32 id) {
    const MaActPair* p = pair_of(u, id);
    if (!p || p->lower == kMaLacks) return 0;
    u->act = s16(id);
    if (u->mode_l == p->lower && id != 32 && id != 33) return 1;
    u->mode_l = p->lower;
    u->act_l = PlActWord{};
    ma_work(u)->boost_over = 0;
    return 1;
}

void MaSetNormal(PlWork* u, s32 blend) {
    if (u->in_space) {
        SpMaSetNormal(u, blend);
        return;
    }
    raise_busy(u, blend);
    SetLockOnTarget(u);
    clear_turn(u);
    u->act_flags &= 0x8603;
    CamModeSet(u, 1);
    MaActSetU(u, 0);
    if (u->air_state) {
        u->edge_fall_timer = u->cfg.unit_type == 0x26 ? 60 : 30;
        MaSetFallL(u, 20);
        return;
    }
    stand(u, blend);
}

void MaSetNormalU(PlWork* u, s32 blend) {
    if (u->in_space) {
        SpMaSetNormalU(u, blend);
        return;
    }
    raise_busy(u, blend);
    SetLockOnTarget(u);
    MaActSetU(u, 0);
}

void MaSetNormalL(PlWork* u, s32 blend) {
    if (u->in_space) {
        SpMaSetNormalL(u, blend);
        return;
    }
    clear_turn(u);
    u->act_flags &= 0x8603;
    CamModeSet(u, 1);
    // Unlike MaSetNormal, this falls directly only if the lower half was busy; otherwise the
    // footing check in stand decides.
    if ((u->act_flags & 2) && u->air_state) {
        u->edge_fall_timer = u->cfg.unit_type == 0x26 ? 60 : 30;
        MaSetFallL(u, 20);
        return;
    }
    stand(u, blend);
}

void MaSetFallL(PlWork* u, s32 blend) {
    // With both halves busy the whole action is dropped and the kind's damage init cleans up after
    // it. Otherwise bit 0 survives, so an attack of the upper half alone goes on through the fall.
    if ((u->act_flags & 3) == 3) {
        u->act_flags &= 0x8600;
        if (u->atk_hold < blend + 1) u->atk_hold = u8(blend + 1);
        MaDamageInit_jmp[ma_kind(u)](u);
        if (u->cfg.unit_type != 0x26) MaMotSet(u, 0, 0, blend, 0.0f);
    } else {
        u->act_flags &= 0x8601;
    }
    clear_turn(u);
    // The field carries the blend length here, while Ckma_ToStep keeps a lever word in it.
    ma_work(u)->step_lever = s16(blend);
    CamModeSet(u, 1);
    MaActSetL(u, move_class(u) == 4 ? 2 : 12);
}
