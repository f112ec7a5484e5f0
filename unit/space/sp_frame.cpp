// The space attack frame: the slot-table pairs by unit type and the stand-in
// pair of the types whose space file is not built yet, and the helpers the
// type files share.
#include "engine/trace.h"
#include "unit/pl_act.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "unit/sp_move.h"
#include "unit/space/sp_type.h"

// ---- the stand-in slots -----------------------------------------------------------------------
// A slot plays the standing motion of its half once and hands the half back
// to footwork at its end.
namespace {
void stub_lower(PlWork* u) {
    if (u->act_l.action < 0x80) {
        KX_TRACE("space type slot lower mode %d action %d slot %d", u->mode_l, u->act_l.action, u->cfg.slot);
        u->act_l.action = 0x80;
        PlMotSetLower(u, 0, 0, 5, 0.0f);
        return;
    }
    if (PlMotMoveLower(u)) {
        SpSetFWorkL(u, 5);
        if (u->mode_u == kModeNone) SpSetFWorkU(u);
    }
}
void stub_upper(PlWork* u) {
    if (u->act_u.action < 0x80) {
        KX_TRACE("space type slot upper mode %d action %d slot %d", u->mode_u, u->act_u.action, u->cfg.slot);
        u->act_u.action = 0x80;
        PlMotSetUpper(u, 0, 0, 5, 0.0f);
        return;
    }
    if (PlMotMoveUpper(u)) SpSetFWorkU(u);
}
}  // namespace

#define L16(f) f, f, f, f, f, f, f, f, f, f, f, f, f, f, f, f
const PlActFn sp_type_stub_L[16] = {L16(stub_lower)};
const PlActFn sp_type_stub_U[16] = {L16(stub_upper)};
#undef L16

// ---- dispatch by unit type --------------------------------------------------------------------
// Types 0x00 to 0x14; 0x08 shares 0x07's pair.
#define S sp_type_stub_L
const PlActFn* const SpMoveL_jmp[kMechTypes] = {
    Sp00L_jmp_tbl, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S,
};
#undef S
#define S sp_type_stub_U
const PlActFn* const SpMoveU_jmp[kMechTypes] = {
    Sp00U_jmp_tbl, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S,
};
#undef S

// ---- shared helpers ---------------------------------------------------------------------------
namespace sptype {

void thrust(PlWork* u, s8 mask, s8 dir, s8 kind_mask) {
    u->obj.boost_mask = mask;
    u->obj.boost_dir = dir;
    u->obj.boost_big = kind_mask;
}

void end_whole(PlWork* u, s32 blend) {
    SpSetFWorkL(u, blend);
    SpSetFWorkU(u);
}

void front(const PlWork* u, f32* out) {
    for (int i = 0; i < 3; i++) out[i] = u->base_mat[2][i];
    out[3] = 0.0f;
}

f32 rate(const PlWork* u) { return u->time_rate; }
f32 rate_u(const PlWork* u) { return u->mot_u.rate; }

void coast(PlWork* u) { Sp_Rate_G(u, u->move_vec); }

}  // namespace sptype
