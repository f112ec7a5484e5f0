// The space Brontar's transition checks: one ordered chain per lower action,
// the first check that fires switches the action and ends the chain; then the
// upper half follows the lower action and the slow-down check runs. Also the
// space attack choice and the space normal setters.
#include <cmath>

#include "engine/trace.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_space.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_tbl.h"
#include "platform/log.h"
#include "unit/pl_attack.h"
#include "unit/pl_check.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "unit/sp_aim.h"
#include "unit/sp_move.h"

namespace {

using Check = s32 (*)(PlWork*);
// kLever covers bits 10 to 13 and kBack is bit 12, one of those four, so a unit pulling back also
// counts as holding the lever.
constexpr u16 kBoost = 0x80, kStance = 0x40, kLever = 0x3c00, kBack = 0x1000;
constexpr u32 kCmdRequests = 0x3f;

bool lower_busy(const PlWork* u) { return (u->act_flags & 2) != 0; }
// Bit 0 and bit 1 of act_flags both count here, while lower_busy looks at bit 1 alone. Checks that
// use lower_busy can therefore still fire while only bit 0 is set.
bool busy(const PlWork* u) { return (u->act_flags & 3) != 0; }
bool held(const PlWork* u, u16 bits) { return (u->pad.held & bits) != 0; }
bool pressed(const PlWork* u, u16 bits) { return (u->pad.press & bits) != 0; }
// Request bits (20 to 23 steps, 28 to 31 dashes) for a lever direction held now.
u32 requests(const PlWork* u, int shift) { return (u->cmd >> shift) & (u->pad.held >> 10) & 15; }

// The list order is the priority: a check that returns 0 passes control on, and the first nonzero
// result ends the pass, so at most one listed check succeeds.
void chain(PlWork* u, std::initializer_list<Check> checks) {
    for (Check c : checks)
        if (c(u)) return;
}

}  // namespace

namespace brontar_sp {
// ToBelow must stand before ToUp here and in the other chains. Below needs back and boost
// together, and ToUp asks only for boost, so in the other order ToUp would take the same input
// first.
void ckck_fwork(PlWork* u) {
    chain(u, {Ckspma_ToShoot, Ckspma_ToAttack, Ckspma_ToBelow, Ckspma_ToUp, Ckspma_ToStep, Ckspma_ToMove, Ckspma_ToFly});
}
void ckck_fly(PlWork* u) { chain(u, {Ckspma_ToAttack, Ckspma_FlyBoostOn}); }
void ckck_fly_boost(PlWork* u) { chain(u, {Ckspma_ToAttack, Ckspma_FlyBoostOff}); }
void ckck_move(PlWork* u) { chain(u, {Ckspma_ToAttack, Ckspma_ToBelow, Ckspma_ToUp, Ckspma_ToStep, Ckspma_MoveStop}); }
void ckck_move_end(PlWork* u) {
    chain(u, {Ckspma_ToShoot, Ckspma_ToAttack, Ckspma_ToBelow, Ckspma_ToUp, Ckspma_ToStep, Ckspma_ToMove});
}
void ckck_up_bgn(PlWork* u) { chain(u, {Ckspma_ToAttack, Ckspma_ToFBoost}); }
// Releasing the button has no effect until boost_over is nonzero, so even a short tap gives a rise
// of some length.
void ckck_up(PlWork* u) {
    if (Ckspma_ToAttack(u) || Ckspma_ToFBoost(u)) return;
    if (ma_work(u)->boost_over) Ckspma_UpStop(u);
}
void ckck_up_end(PlWork* u) { chain(u, {Ckspma_ToAttack, Ckspma_ToFBoost, Ckspma_ToBelow, Ckspma_ToUp}); }
void ckck_step(PlWork* u) { Ckspma_ToAttack(u); }
void ckck_f_bst_bgn(PlWork* u) { Ckspma_ToAttack(u); }
// Until boost_over is set only an attack can break the dash. After that a climb or descent is
// tried before the ordinary end, so the unit can go straight into it without the stopping action.
void ckck_f_bst(PlWork* u) {
    if (Ckspma_ToAttack(u) || !ma_work(u)->boost_over) return;
    if (!busy(u) && (Ckspma_ToBelow(u) || Ckspma_ToUp(u))) return;
    Ckspma_ToFBoostEnd(u);
}
void ckck_f_bst_end(PlWork* u) {
    if (Ckspma_ToAttack(u)) return;
    if (!busy(u) && (Ckspma_ToBelow(u) || Ckspma_ToUp(u))) return;
    Ckspma_ToFBoost(u);
}
void ckck_sht_bgn(PlWork* u) { Ckspma_EndShoot(u); }
// The lever handling runs only on passes where the stance neither attacks nor ends.
void ckck_sht(PlWork* u) {
    if (Ckspma_ToAttack(u) || Ckspma_EndShoot(u)) return;
    Cksp_ShootLever(u);
}
// Serves slots 17, 32 and 33. Slot 32 is the damage action, so no input can cut a knock-back
// short; its own move routine ends it.
void ckck_none(PlWork*) {}
void ckck_below(PlWork* u) {
    if (Ckspma_ToAttack(u) || Ckspma_ToFBoost(u)) return;
    if (ma_work(u)->boost_over) Ckspma_BelowStop(u);
}
}  // namespace brontar_sp

namespace {
using namespace brontar_sp;

// Picks the slow-down for this pass and turns it into time_rate. Nearness to an enemy is tested
// first, and when it applies the threat distance is not consulted, even if the flags force
// slow_kind to 0.
void ma_check_slow(PlWork* u) {
    const f32* d = MaSlowDistance[ma_kind(u)];
    if (u->near_enemy_dist < d[0]) u->slow_kind = (u->act_flags & (0x2 | 0x40 | 0x80)) ? 0 : 1;
    else if (u->threat_dist < d[1]) u->slow_kind = 2;
    else u->slow_kind = 0;
    // The distance goes back to a far value once used, so kind 2 lasts only while something writes
    // a nearer threat_dist between passes.
    u->threat_dist = 10000.0f;
    ObjWork& o = u->obj;
    if (o.hit_stop) {
        // The count drops before it is tested: a stop of 3 gives two passes at 0.03 and a third at
        // 1.0, and a stop of 1 gives no slowed pass. Returning here keeps the slow_kind factor out
        // of a hit stop.
        o.hit_stop--;
        u->slow_factor = o.hit_stop ? 0.03f : 1.0f;
        u->time_rate = u->slow_factor * u->env_rate;
        u->mot_u.rate = u->mot_l.rate = u->time_rate;
        return;
    }
    // slow_rate has no entry for kind 0, hence the minus one: kind 1 reads slow_rate[0] and kind 2
    // reads slow_rate[1].
    u->slow_factor = u->slow_kind == 0 ? 1.0f : u->slow_rate[u->slow_kind - 1];
    u->time_rate = u->slow_factor * u->env_rate;
}

// ---- attack choice --------------------------------------------------------------------------------

struct Family {
    // request and hold are the button masks handed to PlAtckRequestTake, lock is the attack_lock
    // bit that shuts the family out, and kind selects the configured weapon choice.
    u8 request, hold, lock, kind;
};
constexpr Family kSword = {0x09, 0x09, 1, 0};
constexpr Family kGun = {0x02, 0x12, 2, 1};
constexpr Family kSub = {0x04, 0x04, 4, 2};

s8 choice_type(const PlWork* u, const Family& f) {
    return f.kind == 0 ? u->cfg.melee_sel : f.kind == 1 ? u->cfg.main_sel : u->cfg.sub_sel;
}

// The lock is tested before the request is taken, so a locked family never reaches
// PlAtckRequestTake. A weapon choice of 0 goes to at_type_check0 and any other to at_type_check1.
s32 family_check(PlWork* u, const Family& f, const MaAtckDat* tables) {
    if (u->attack_lock & f.lock) return 0;
    const s8 t = choice_type(u, f);
    if (!PlAtckRequestTake(u, t, f.request, f.hold, f.kind)) return 0;
    const MaAtckDat& table = tables[ma_kind(u)];
    return t ? at_type_check1(u, table) : at_type_check0(u, table);
}

struct Saved {
    s32 turn_left, octant, spin;
};
// Zeroes the turn and spin values so the attack is chosen from a clean state. Only the three
// returned values can be put back by finish; atk_row, atk_col and lever_ang stay with the attack.
Saved save_and_clear(PlWork* u) {
    const Saved s = {u->target_dir, u->target_octant, spin_y(u)};
    u->atk_row = 0;
    u->atk_col = 0;
    u->lever_ang = 0;
    spin_y(u) = 0;
    u->target_octant = 0;
    u->target_dir = 0;
    return s;
}
// An attack that took the whole body keeps drifting at the merged speed.
s32 finish(PlWork* u, const Saved& s) {
    // Bit 1 means the attack owns the lower half too, so the cleared turn values are kept.
    // Otherwise the lower action goes on and needs its old turn and spin back; the result is then
    // 1 only if bit 0 was set.
    if (u->act_flags & 2) {
        SpMergePlMoveVec(u);
        return 1;
    }
    u->target_dir = s.turn_left;
    u->target_octant = s.octant;
    spin_y(u) = s.spin;
    return (u->act_flags & 3) ? 1 : 0;
}

}  // namespace

namespace brontar_sp {

// Indexed by the lower action number, so the order must match the ids passed to MaActSetL: 6
// starts a climb, 18 a descent, 12 a dash. Descent start and end reuse the climb's chains, and
// slots 21 to 31 use the standing chain.
const MaFn macheckL_jmp[kMaSpLowerSlots] = {
    ckck_fwork,     ckck_fly,   ckck_fly_boost, ckck_move,     ckck_move,      ckck_move_end, ckck_up_bgn,
    ckck_up,        ckck_up_end, ckck_step,     ckck_step,     ckck_step,      ckck_f_bst_bgn, ckck_f_bst,
    ckck_f_bst_end, ckck_sht_bgn, ckck_sht,     ckck_none,     ckck_up_bgn,    ckck_below,    ckck_up_end,
    ckck_fwork,     ckck_fwork, ckck_fwork,     ckck_fwork,    ckck_fwork,     ckck_fwork,    ckck_fwork,
    ckck_fwork,     ckck_fwork, ckck_fwork,     ckck_fwork,    ckck_none,      ckck_none};

s32 Ckspma_ToFly(PlWork* u) {
    if (move_class(u) != 4 || lower_busy(u)) return 0;
    return MaActSetL(u, 1);
}

s32 Ckspma_FlyBoostOn(PlWork* u) {
    if (move_class(u) != 4 || u->boost == 0 || lower_busy(u) || !pressed(u, kBoost)) return 0;
    return MaActSetL(u, 2);
}

// The boost goes on while some is left and either the button is held or boost_over is still 0. An
// empty gauge ends it at once. boost_delay is restarted whether or not the action change succeeds.
s32 Ckspma_FlyBoostOff(PlWork* u) {
    if (u->boost != 0 && (held(u, kBoost) || ma_work(u)->boost_over == 0)) return 0;
    u->boost_delay = u->boost_wait;
    return MaActSetL(u, 1);
}

s32 Ckspma_ToMove(PlWork* u) {
    if (move_class(u) == 3 || move_class(u) == 4 || lower_busy(u) || !held(u, kLever)) return 0;
    return MaActSetL(u, 3);
}

s32 Ckspma_MoveStop(PlWork* u) {
    if (lower_busy(u) || held(u, kLever)) return 0;
    return MaActSetL(u, 5);
}

s32 Ckspma_ToUp(PlWork* u) {
    if (move_class(u) == 4 || u->boost == 0 || u->atk_hold || lower_busy(u) || u->jump_block || !held(u, kBoost) ||
        u->jump_buf == 0)
        return 0;
    return MaActSetL(u, 6);
}

s32 Ckspma_ToBelow(PlWork* u) {
    if (u->boost == 0 || u->atk_hold || lower_busy(u) || u->jump_block || !held(u, kBack) || !held(u, kBoost) ||
        u->jump_buf == 0)
        return 0;
    return MaActSetL(u, 18);
}

namespace {
// Returns 1 even when the lower half is busy: the action then stays, but the thruster hold is
// cleared and boost_delay restarts, so the thrust still ends.
s32 stop_rise(PlWork* u, s32 id) {
    if (u->air_state != 1) return 0;
    if (u->boost != 0 && held(u, kBoost)) return 0;
    if (!lower_busy(u)) MaActSetL(u, id);
    thrust_hold(u) = 0;
    u->boost_delay = u->boost_wait;
    return 1;
}
}  // namespace

s32 Ckspma_UpStop(PlWork* u) { return stop_rise(u, 8); }
s32 Ckspma_BelowStop(PlWork* u) { return stop_rise(u, 20); }

// requests demands that a tapped direction is still held, so letting go of the lever before this
// check drops the step for that pass.
s32 Ckspma_ToStep(PlWork* u) {
    if (move_class(u) == 3 || move_class(u) == 4 || busy(u) || u->atk_hold) return 0;
    if (!requests(u, 20)) return 0;
    // Opposite taps name no single lever direction: the step is refused and
    // the action left as it is.
    const s32 v = step_dir_tbl[(u->cmd >> 20) & 15];
    if (v <= 0) {
        KX_TRACE("space step refused slot %d taps 0x%x", u->cfg.slot, unsigned((u->cmd >> 20) & 15));
        return 0;
    }
    if (!MaActSetL(u, 9)) return 0;
    // The table value is scaled by 0x400, so 4 would become 0x1000. The tap bits are cleared only
    // after the action was accepted; a refused step leaves them in cmd.
    ma_work(u)->step_lever = s16(v * 0x400);
    u->cmd &= ~(15u << 20);
    return 1;
}

s32 Ckspma_ToFBoost(PlWork* u) {
    if (u->boost == 0 || u->atk_hold || busy(u) || !requests(u, 28)) return 0;
    return MaActSetL(u, 12) ? 1 : 0;
}

// With boost left, the dash ends only when the lever is released and boost_over is set. With none
// left, neither matters.
s32 Ckspma_ToFBoostEnd(PlWork* u) {
    if (busy(u)) return 0;
    if (u->boost != 0 && (held(u, kLever) || ma_work(u)->boost_over == 0)) return 0;
    return MaActSetL(u, 14);
}

// The stance button must be down in both the current and the previous pad state, so the first pass
// of a press does not start the stance.
s32 Ckspma_ToShoot(PlWork* u) {
    if (u->cfg.can_stance != 1 || (u->act_flags & 1)) return 0;
    if (!(u->pad.held & kStance) || !(u->pad.prev & kStance)) return 0;
    return MaActSetL(u, 15);
}

s32 Ckspma_EndShoot(PlWork* u) {
    if (busy(u) || held(u, kStance)) return 0;
    SetLockOnTarget(u);
    if (!MaActSetL(u, 17)) return 0;
    MaActSetU(u, 17);
    return 1;
}

// Families are tried in the order sub, gun, sword. One that takes a request but starts no action
// returns 0, and the next is still tried.
s32 Ckspma_ToAttack(PlWork* u) {
    if (u->atk_hold || (u->act_flags & 3) || u->auto_pilot) return 0;
    if (!(u->cmd & kCmdRequests) && !u->pending_req) return 0;
    if (family_check(u, kSub, SpMaAtDat_Sub)) return 1;
    if (family_check(u, kGun, SpMaAtDat_Gun)) return 1;
    return family_check(u, kSword, SpMaAtDat_Sword) ? 1 : 0;
}

s32 at_type_check0(PlWork* u, const MaAtckDat& table) {
    if (u->cfg.unit_type == 0x21 && (u->act_flags & 0x20)) return 0;
    const Saved s = save_and_clear(u);
    AttackDirSet(u);
    u->atk_row = 0;
    brontar::AttackNumSet(u, table);
    return finish(u, s);
}

s32 at_type_check1(PlWork* u, const MaAtckDat& table) {
    const Saved s = save_and_clear(u);
    u->atk_row = (u->cfg.unit_type == 0x21 && u->atk_kind == 1 && (u->act_flags & 0x20)) ? 2 : 0;
    // Maps the signed shot direction to a table column: -3 gives 4, -1 gives 3, 2 gives 2, and 0
    // or an unlisted value gives the middle column 0.
    switch (SpShotMotCk(u, 1)) {
    case -4: case -3: u->atk_col = 4; break;
    case -2: case -1: u->atk_col = 3; break;
    case 1: u->atk_col = 1; break;
    case 2: u->atk_col = 2; break;
    default: u->atk_col = 0; break;
    }
    brontar::AttackNumSet(u, table);
    return finish(u, s);
}

void ma_check_Upper(PlWork* u) {
    // Raising 0.8 to the motion rate keeps the decay even in motion time: rate 1 keeps 0.8 of an
    // angle, and two passes at rate 0.5 keep the same 0.8 together.
    const f32 k = std::pow(0.8f, u->mot_u.rate);
    // A busy unit keeps its chest and cannon angles for the running attack. Only the leans settle,
    // and not for move class 4.
    if (busy(u)) {
        if (move_class(u) != 4) {
            lean_x(u) = s32(f32(lean_x(u)) * k);
            lean_z(u) = s32(f32(lean_z(u)) * k);
        }
        return;
    }
    u->chest_pitch = s32(f32(u->chest_pitch) * k);
    u->chest_yaw = s32(f32(u->chest_yaw) * k);
    // The cannon settles toward cannon_rest, not zero: with rest 100 and elevation 200, one pass
    // at rate 1 gives 180.
    u->cannon_elev = u->cannon_rest + s32(k * f32(u->cannon_elev - u->cannon_rest));
    // upper_act remembers the last action followed, so the upper half is set once per change and
    // not restarted on every pass.
    if (u->act != u->upper_act) MaActSetU(u, u->act);
    u->upper_act = u->act;
}

}  // namespace brontar_sp

// Runs after the transition chain so the upper half follows an action chosen in this same call. An
// action outside the table is logged and skipped, but the upper and slow-down steps still run.
void CheckSpaceMArmor(PlWork* u) {
    const s16 act = u->act;
    if (act >= 0 && act < kMaSpLowerSlots) brontar_sp::macheckL_jmp[act](u);
    else kx_log("brontar", "slot %d: space action %d has no checks", u->cfg.slot, act);
    brontar_sp::ma_check_Upper(u);
    ma_check_slow(u);
}

// ---- the space normal setters ---------------------------------------------------------------------

namespace {
// Only ever raises atk_hold, to at least blend + 1: a blend of 11 holds attacks back for 12.
void raise_busy(PlWork* u, s32 blend) {
    if (busy(u) && u->atk_hold < blend + 1) u->atk_hold = u8(blend + 1);
}
void stand_lower(PlWork* u, s32 blend) {
    u->target_octant = u->target_dir = 0;
    spin_y(u) = 0;
    accel_y(u) = speed_y(u) = 0.0f;
    u->obj.accel = u->obj.speed = 0.0f;
    u->move_kind = 0;
    // The mask keeps bits 0, 1, 9, 10 and 15, so the busy bits survive and must be cleared by the
    // caller if unwanted.
    u->act_flags &= 0x8603;
    // This test has to come before air_state is cleared on the next line, or the boost delay would
    // never restart.
    if (u->air_state) u->boost_delay = u->boost_wait;
    u->air_state = 0;
    u->match_roll = 0;
    if (u->cfg.unit_type == 0x26) HORLAK_MotSet(u, 0, 0, blend, 0.0f);
    else MaMotSet(u, 0, 0, blend, 0.0f);
}
}  // namespace

void SpMaSetNormal(PlWork* u, s32 blend) {
    KX_TRACE_CALL("SpMaSetNormal");
    raise_busy(u, blend);
    // Must follow raise_busy, which would otherwise miss a unit that was busy through bit 1 alone.
    if (move_class(u) == 4) u->act_flags &= ~0x2;
    SetLockOnTarget(u);
    stand_lower(u, blend);
    MaActSetU(u, 0);
    MaActSetL(u, 0);
}

void SpMaSetNormalU(PlWork* u, s32 blend) {
    KX_TRACE_CALL("SpMaSetNormalU");
    raise_busy(u, blend);
    u->match_roll = 0;
    SetLockOnTarget(u);
    MaActSetU(u, 0);
}

// Leaves the upper half, the lock-on target and atk_hold as they are, so an upper-body attack can
// run on.
void SpMaSetNormalL(PlWork* u, s32 blend) {
    KX_TRACE_CALL("SpMaSetNormalL");
    stand_lower(u, blend);
    MaActSetL(u, 0);
}
