// Brontar kind 0x26, the Horlak: hooks, the two body volleys, the mouth
// cannon's attack (the unit's half of the handshake with the mouth object),
// the walking and jumping states of its own lower-body slots, and the floor
// check that gives its IK pass the foot targets and the hip height.
#include "heavy/brontar/kinds/ma26.h"

#include <cmath>

#include "engine/gmath.h"
#include "engine/trace.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_states.h"
#include "heavy/brontar/ma_tbl.h"
#include "engine/system_work.h"
#include "services/sound.h"
#include "unit/pl_check.h"
#include "unit/pl_common.h"
#include "unit/pl_input.h"
#include "unit/pl_motion.h"
#include "unit/pl_reload.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "world/floor.h"
#include "world/hit_set.h"

// Runs a walking unit in three layers: upper-body attacks, lower-body movement states and a floor
// check for the feet. The body volleys fire and end in one update, while the mouth shot is a
// handshake through mouth_state: the unit writes 1 and waits until the value is back at 0. The
// movement states step through act_l, move the unit, and leave a stomp kind in foot_phase for the
// foot objects. They also set move_kind, by which MaFloorCheck picks the rule for foot targets and
// hip height, so that check relies on the node matrices and the state being up to date.
Ma26Scratch* ma26_scratch(PlWork* u) { return type_area_of<Ma26Scratch>(u); }

namespace {

#define ROW5(e) {e, e, e, e, e}
constexpr PlAtckEntry kEmpty = {-1, 0xffff, -2, 0, 0, 0};
constexpr PlAtckEntry entry(s16 act, u16 flags, s8 mode) { return {act, flags, mode, 0, 0, 0}; }
const PlAtckEntry norm_rows[2][5] = {ROW5(entry(-1, 0x0001, 0)), ROW5(kEmpty)};
const PlAtckEntry mshl_rows[2][5] = {ROW5(entry(0, 0x0003, 1)), ROW5(kEmpty)};
const PlAtckEntry sshl_rows[2][5] = {ROW5(entry(-1, 0x0001, 2)), ROW5(kEmpty)};
#undef ROW5

constexpr u16 kLever = 0x3c00;

// The mask covers four bits, and one of them held is enough.
bool lever(const PlWork* u) { return (u->pad.held & kLever) != 0; }
// Entry of a lower state: step 0 becomes 1; true on the entry update.
bool entry(PlWork* u) {
    if (u->act_l.action != 0) return false;
    u->act_l.action = 1;
    return true;
}
// The names cross over: step is act_l.action, the byte that entry() moves from 0 to 1, and sub is
// act_l.phase.
u8& step(PlWork* u) { return u->act_l.action; }
u8& sub(PlWork* u) { return u->act_l.phase; }
s8& foot_phase(PlWork* u) { return ma26_scratch(u)->foot_phase; }
// Drops the running turn and its goal together, so that neither carries over into the next state.
void clear_turn(PlWork* u) {
    spin_y(u) = 0;
    u->target_octant = u->target_dir = 0;
}
// The foot objects' stomp bytes: the node-5 foot steps first on side 0.
void new_walk_step(PlWork* u) {
    MaWork* w = ma_work(u);
    HORLAK_MotSet(u, 0, 1, 0, 0.0f);
    // The side is read before it is flipped, so successive steps give foot_phase 1, 2, 1, 2.
    foot_phase(u) = w->step_side == 0 ? 1 : 2;
    w->step_side ^= 1;
}

// ---- the body volleys ----

void volley(PlWork* u, s32 first, const char* name) {
    ObjWork& o = u->obj;
    Ma26Scratch* s = ma26_scratch(u);
    // A volley needs all its rounds up front: with 13 left it clicks, fires nothing and keeps the
    // same port set for the next try.
    if (u->weapon[1].rounds < kMa26VolleyBeams) {
        CpSnd_tamagire(&o);
        KX_TRACE("%s slot %d click rounds %d", name, u->cfg.slot, u->weapon[1].rounds);
    } else {
        // Side 0 of volley A uses rows 0x6c, 0x6e and so on to 0x86; side 1 uses 0x6d to 0x87.
        for (s32 k = 0; k < kMa26VolleyBeams; k++)
            if (PlWeaponCheck(u, 1)) Shl01Set(&o, first + s->beam_side + 2 * k);
        KX_TRACE("%s slot %d rows 0x%02x..0x%02x", name, u->cfg.slot, first + s->beam_side,
                 first + s->beam_side + 2 * (kMa26VolleyBeams - 1));
        CpSnd_ma_vo(&o, 1);
        pi_voice_set(&o, 1);
        // Both volleys share this side, so A followed by B also changes port sets.
        s->beam_side ^= 1;
    }
    // Reached after a click as well, so the state ends in the update it began.
    MaSetNormalU(u, 60);
}

// ---- the mouth cannon ----

u8& mphase(PlWork* u) { return u->act_u.phase; }
u8& msub(PlWork* u) { return u->act_u.sub; }

void mshl_move_gnd(PlWork* u) {
    Ma26Scratch* s = ma26_scratch(u);
    if (msub(u) == 0) {
        // The opening motion has to finish before the shot is requested; until then the unit keeps
        // moving along its heading.
        if (MaMotMove(u) == 0) {
            Pl_RateXZ(u, u->obj.ang[1]);
            return;
        }
        if (u->weapon[0].rounds == 0) {
            CpSnd_tamagire(&u->obj);
            MaSetNormal(u, 4);
            return;
        }
        // From here the unit just waits: the mouth object works through its states, and 0 means
        // that the shot is over.
        msub(u) = 1;
        s->mouth_state = 1;
        KX_TRACE("ma26 mouth request slot %d ground", u->cfg.slot);
    } else if (s->mouth_state == 0) {
        MaSetNormal(u, 60);
    }
}

void mshl_move_air(PlWork* u) {
    Ma26Scratch* s = ma26_scratch(u);
    ObjWork& o = u->obj;
    switch (msub(u)) {
    case 0: msub(u) = 1; break;
    case 1:
        if (u->weapon[0].rounds == 0) {
            CpSnd_tamagire(&o);
            MaSetNormal(u, 4);
            break;
        }
        msub(u) = 2;
        s->mouth_state = 1;
        // The request falls through into the braking step, so the slowdown starts in the same
        // update.
        o.accel = 0.0f;
        KX_TRACE("ma26 mouth request slot %d air", u->cfg.slot);
        [[fallthrough]];
    case 2:
        // Both speeds lose a tenth per update, 10 to 9 to 8.1, which brings the unit almost to a
        // hover while the mouth charges.
        o.speed *= 0.9f;
        speed_y(u) *= 0.9f;
        Pl_RateXZ3(u, o.ang[1], 0.0f);
        // The step leaves on exactly 3, so the mouth object must hold that value until the unit
        // has updated once. Braking and this step's movement stop there.
        if (s->mouth_state == 3) msub(u) = 3;
        break;
    default:
        if (s->mouth_state == 0) MaSetNormal(u, 60);
        break;
    }
    // Runs after each case, including those that have just ended the attack, so the touch-down
    // check is not skipped.
    thrust_hold(u) = 2;
    MaMotMove(u);
    Ckpl_TouchDown2(u);
}

void mshl_move(PlWork* u) {
    // Decided by the flag stored at the start and not by the present air_state, because the values
    // of msub mean different things in the two routines: 1 waits for the mouth on the ground, but
    // asks for the shot in the air.
    if (ma26_scratch(u)->mshl_air) mshl_move_air(u);
    else mshl_move_gnd(u);
}

void mshl_init(PlWork* u) {
    Ma26Scratch* s = ma26_scratch(u);
    // A shot still running, or no mouth object to ask: the attack ends here.
    if (s->mouth_state != 0 || !horlak_mouth_of(u)) {
        KX_TRACE("ma26 mouth refused slot %d state %d", u->cfg.slot, s->mouth_state);
        MaSetNormal(u, 4);
        return;
    }
    // Later updates now go straight to mshl_move. msub is not set here; both routines count on
    // finding it at 0.
    mphase(u) = 1;
    if (u->air_state == 0) {
        s->mshl_air = 0;
    } else {
        s->mshl_air = 1;
        u->act = 12;
        clear_turn(u);
        u->obj.accel = 0.0f;
        // The same air_state that the falling states set.
        u->air_state = 2;
        HORLAK_MotSet(u, 0, 3, 15, 15.0f);
    }
    // The first step runs in the entry update, so no update is lost.
    mshl_move(u);
}

// ---- the floor check ----

struct Feet {
    f32 a[4], b[4];   // foot A (node 5), foot B (node 8)
    f32 fa, fb;       // the floor heights they stand at
    f32 limit;        // the highest a planted foot may stand
};
Feet feet_of(PlWork* u) {
    Feet f;
    for (int j = 0; j < 4; j++) {
        f.a[j] = u->parts_mtx[5][3][j];
        f.b[j] = u->parts_mtx[8][3][j];
    }
    // The loop also copied the matrix row's fourth element; 1 makes these points.
    f.a[3] = f.b[3] = 1.0f;
    // The foot node sits above the sole, so sole_height is added to get the node's height when the
    // foot stands on the floor.
    f.fa = GetFloorHitFoot(&u->obj, f.a) + u->sole_height;
    f.fb = GetFloorHitFoot(&u->obj, f.b) + u->sole_height;
    // With the unit at height 0, sole_height 2 and foot_reach 4 the limit is 6: a foot node at 5
    // may be planted, one at 7 may not.
    f.limit = u->obj.pos[1] + u->sole_height + u->foot_reach;
    return f;
}
// The order changes here: index 0 is foot B and index 1 is foot A. foot_down and ik_bend use the
// same order.
void store(PlWork* u, const Feet& f) {
    for (int j = 0; j < 4; j++) {
        u->ik_foot[0][j] = f.b[j];
        u->ik_foot[1][j] = f.a[j];
    }
}
// The hip height moves a twentieth of the way from its previous height to
// the pose's, lowered by the support drop d; the change (old - new).
f32& hip(PlWork* u) { return u->rest_trn[MaTrnSaveWorkNo[6]][1]; }
f32 settle_hip(PlWork* u, f32 d) {
    const f32 old = hip(u);
    // With hip_prev 10, a pose height of 10 and a drop of 2 the result is (190 + 10 - 2) / 20 =
    // 9.9, and 0.1 is returned. A positive result means the hip went down, so callers subtract it
    // from a foot that moves with the body.
    hip(u) = (19.0f * u->hip_prev + old - d) / 20.0f;
    return old - hip(u);
}
// The drop of the foot at height y over floor f (mark k): beyond the step
// height it counts as none and the foot is not planted.
f32 support_drop(PlWork* u, s32 k, f32 y, f32 f) {
    // A foot below its floor gives a negative drop, which raises the hip. The callers must mark
    // the foot as planted before this call, since the mark is cleared here when the drop is too
    // large.
    const f32 d = y - f;
    if (d > u->step_height) {
        u->foot_down[k] = 0;
        return 0.0f;
    }
    return d;
}

}  // namespace

const MaAtckDat Ma26_Atck_Norm_Dat = {norm_rows, 2}, Ma26_Atck_Mshl_Dat = {mshl_rows, 2},
                Ma26_Atck_Sshl_Dat = {sshl_rows, 2};
// Read with d - 1, so it serves d from 1 to 8, and 0 would read before the table. The values peak
// at d = 5 with 70 and fall off evenly: 2 and 8 both give 40.
const f32 qz_jmp_parm_tbl[8] = {30, 40, 50, 60, 70, 60, 50, 40};

// ---- hooks ----------------------------------------------------------------------------------------

void Ma26_SetUp(PlWork* u) {
    BoostSet(u, 112);
    BoostSet(u, 113);
    BoostSet(u, 114);
    // mshl_init refuses the mouth attack when the unit has no mouth object.
    HorlakMouthSet(u);
    HorlakFootDummySet(u);
    PlHitSet(&u->obj, 0, 6);
}

void Ma26_Init(PlWork* u) {
    Ma26Scratch* s = ma26_scratch(u);
    u->foot_reach = 4.0f;
    s->beam_side = 0;
    // A value other than 0 left here would make mshl_init refuse the mouth shot.
    s->mouth_state = 0;
}

void Ma26_EffMoveBefore(PlWork*) {}
void Ma26_DamageInit(PlWork*) {}

void Ma26_EffMoveAfter(PlWork* u) {
    const s8 foot = ma_work(u)->step_foot;
    if ((foot != 1 && foot != 2) || !PlTime2CkL(u, 50.0f)) return;
    const s32 node = foot == 1 ? 5 : 8;
    // Taking off sole_height puts the smoke under the sole instead of at the foot node.
    const f32 p[4] = {u->parts_mtx[node][3][0], u->parts_mtx[node][3][1] - u->sole_height, u->parts_mtx[node][3][2], 1.0f};
    PlSmokeSet(u, p);
    CpSnd_ma_vo(&u->obj, 0);
    KX_TRACE("ma26 footfall slot %d node %d", u->cfg.slot, node);
}

// ---- upper-body states ----------------------------------------------------------------------------

void ma26_atck_norm(PlWork* u) { volley(u, kMa26VolleyA, "ma26 volley A"); }
void ma26_atck_sshl(PlWork* u) { volley(u, kMa26VolleyB, "ma26 volley B"); }
void ma26_atck_mshl(PlWork* u) {
    if (mphase(u) == 0) mshl_init(u);
    else mshl_move(u);
}

// ---- the walk ----------------------------------------------------------------------------------------

void manm_qz_run_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    u->move_kind = 1;
    // Marks the unit as walking; manm_qz_jump_bgn reads this flag to decide whether a step has to
    // be finished first.
    u->act_flags |= 0x4;
    o.speed = u->run_speed;
    u->move_dir = o.ang[1] & 0xffff;
    new_walk_step(u);
    // Hands over to the walking state after one update, with the first step's motion already set.
    MaActSetL(u, 5);
    mv_work(u, 0) = mv_work(u, 1) = 0.0f;
}

void manm_qz_run(PlWork* u) {
    ObjWork& o = u->obj;
    if (entry(u)) {
        u->move_kind = 2;
        o.speed = u->run_speed;
        o.accel = 0.0f;
    }
    PlCalcLeverDir(u, u->pad.held);
    Roll_y_dist(u, 0);
    // Copied after the roll, so the unit walks where its body now points.
    u->move_dir = o.ang[1];
    Pl_mvRateXZ(u, u->move_dir);
    // A finished motion starts the other foot's step; the new motion is first advanced on the next
    // update.
    if (u->mot_l.status != 0) new_walk_step(u);
    else MaMotMove(u);
}

void manm_qz_run_end(PlWork* u) {
    if (entry(u)) {
        u->move_kind = 3;
        clear_turn(u);
    }
    // The step under way is played out, still moving, before the unit stands; the stomp kind is
    // cleared with it.
    if (MaMotMove(u) != 0) {
        foot_phase(u) = 0;
        MaSetNormalL(u, 12);
        return;
    }
    Pl_mvRateXZ(u, u->obj.ang[1]);
}

// ---- the jumps ----------------------------------------------------------------------------------------

void manm_qz_jump_bgn(PlWork* u) {
    ObjWork& o = u->obj;
    if (entry(u)) {
        o.accel = 0.0f;
        u->move_kind = 6;
        // From a stand the jump motion starts at once. From a walk the step byte stays at 1, and
        // the current walking step ends first.
        if (!(u->act_flags & 0x4)) {
            step(u) = 2;
            HORLAK_MotSet(u, 0, 2, 0, 0.0f);
            return;
        }
        foot_phase(u) = 0;
    }
    if (step(u) == 1) {
        MaMotMove(u);
        Pl_mvRateXZ(u, o.ang[1]);
        if (u->mot_l.status != 0) {
            step(u) = 2;
            // The walk is over once its last step has played, so the flag goes before the jump
            // motion starts.
            u->act_flags &= ~0x4;
            HORLAK_MotSet(u, 0, 2, 0, 0.0f);
        }
        return;
    }
    MaMotMove(u);
    if (u->mot_l.status != 0) MaActSetL(u, 8);
}

void manm_qz_jump_boost(PlWork* u) {
    Pl_BoostUse(u, 0);
    thrust_hold(u) = 2;
    thrust_mask(u) = 7;
    f32 dist = brontar::jump_covered(u);
    // Tests the byte without changing it, unlike entry(), so jump_steer still finds 0 on the first
    // update.
    if (u->act_l.action == 0) foot_phase(u) = 0;   // the entry update
    const s32 a = brontar::jump_steer(u, &dist, [](s32 d) -> f32 { return qz_jmp_parm_tbl[d - 1]; });
    // Sets the motion once, on the first pass; later updates advance it.
    if (sub(u) == 0) {
        sub(u) = 1;
        HORLAK_MotSet(u, 0, 3, 0, 0.0f);
    } else {
        MaMotMove(u);
    }
    brontar::jump_thrust(u, a, dist, false);
    Ckma_TouchDown(u);
}

void manm_qz_jump_reboost(PlWork* u) {
    ObjWork& o = u->obj;
    Pl_BoostUse(u, 0);
    thrust_hold(u) = 2;
    thrust_mask(u) = 7;
    const bool l = lever(u) && PlCalcLeverDir(u, u->pad.held);
    // Without lever input the angle is 0x4000, a quarter of the 0x10000 circle.
    const s32 a = l ? u->jump_ang[1] : 0x4000;
    f32 dist = brontar::jump_covered(u);
    if (entry(u)) {
        // With the call at the top, the entry update uses boost three times.
        Pl_BoostUse(u, 0);
        Pl_BoostUse(u, 0);
        foot_phase(u) = 0;
        u->air_state = 1;
        u->move_kind = 7;
        u->act_flags |= 0x8;
        // Speed survives when the heading is within 0x1000 (22.5 degrees) of the movement
        // direction on either side. A difference of 0x0800 gives 0x1800 and keeps it; 0x1800 gives
        // 0x2800 and clears it. The added 0x1000 lets one comparison cover both sides.
        if (((o.ang[1] - u->move_dir + 0x1000) & 0xffff) > 0x2000) o.speed = o.accel = 0.0f;
        dist = o.speed;
        HORLAK_MotSet(u, 0, 3, 15, 15.0f);
    } else {
        MaMotMove(u);
    }
    brontar::jump_thrust(u, a, dist, true);
    Ckma_TouchDown(u);
}

void manm_qz_jump_fall(PlWork* u) {
    ObjWork& o = u->obj;
    thrust_hold(u) = 2;
    thrust_mask(u) = 4;
    if (entry(u)) {
        clear_turn(u);
        o.accel = 0.0f;
        u->air_state = 2;
    }
    MaMotMove(u);
    // While the unit still rises, the earlier motion goes on; the falling motion and stomp kind 3
    // are set once, when the vertical speed reaches zero or less.
    if (sub(u) == 0 && speed_y(u) <= 0.0f) {
        sub(u) = 1;
        HORLAK_MotSet(u, 0, 4, 10, 0.0f);
        foot_phase(u) = 3;
    }
    if (lever(u) && PlCalcLeverDir(u, u->pad.held)) Pl_SlideXZ(u, u->target_dir, u->air_slide);
    if (Sys->class_flag == 0) o.speed *= 0.99f;
    Pl_mvRateXZ2(u, u->move_dir);
    Ckma_TouchDown(u);
}

void manm_qz_fall(PlWork* u) {
    ObjWork& o = u->obj;
    thrust_hold(u) = 2;
    thrust_mask(u) = 4;
    if (entry(u)) {
        clear_turn(u);
        o.accel = 0.0f;
        u->air_state = 2;
        u->move_kind = 7;
        // This state can follow a walk, so it drops the walking flag itself and sets the 0x8 that
        // landing clears.
        u->act_flags = u16((u->act_flags & ~0x4) | 0x8);
        HORLAK_MotSet(u, 0, 4, 20, 35.0f);
        foot_phase(u) = 3;
    } else {
        MaMotMove(u);
    }
    // Steering has to wait until edge_fall_timer has run out.
    if (lever(u) && u->edge_fall_timer == 0 && PlCalcLeverDir(u, u->pad.held)) Pl_SlideXZ(u, u->target_dir, u->air_slide);
    o.speed *= 0.98f;
    Pl_mvRateXZ2(u, u->move_dir);
    Ckma_TouchDown(u);
}

void manm_qz_jump_end(PlWork* u) {
    ObjWork& o = u->obj;
    if (entry(u)) {
        accel_y(u) = speed_y(u) = o.accel = o.speed = 0.0f;
        u->move_kind = 8;
        u->act_flags &= ~0x8;
        thrust_hold(u) = 0;
        thrust_mask(u) = 4;
        u->air_dash = 0;
        u->air_state = 0;
        // The movement direction may differ from the heading in the air; on landing the two are
        // joined again.
        u->move_dir = o.ang[1];
        clear_turn(u);
        // Bit 0x2 goes in both cases, while 0x1 stays if it was set alone: 3 becomes 0, 1 stays 1.
        if ((u->act_flags & 0x3) == 0x3) u->act_flags &= ~0x3;
        else u->act_flags &= ~0x2;
        HORLAK_MotSet(u, 0, 5, 0, 0.0f);
        foot_phase(u) = 4;
        for (s32 node : {5, 8}) {
            const f32 p[4] = {u->parts_mtx[node][3][0], u->parts_mtx[node][3][1] - u->sole_height,
                              u->parts_mtx[node][3][2], 1.0f};
            PlSmokeSet(u, p);
        }
        CpSnd_ma_vo(&o, 10);
        KX_TRACE("ma26 landing slot %d", u->cfg.slot);
        return;
    }
    // Stomp kind 4 stays set until the landing motion ends.
    if (MaMotMove(u) != 0) {
        foot_phase(u) = 0;
        MaSetNormalL(u, 4);
    }
}

// ---- the feet on the floor -------------------------------------------------------------------------

namespace brontar {

void plfloor_ck_00(PlWork* u) {
    Feet f = feet_of(u);
    const bool a_low = f.a[1] <= f.limit, b_low = f.b[1] <= f.limit;
    if (a_low && b_low) {
        u->foot_down[0] = u->foot_down[1] = 2;
        // The foot over the lower floor decides how far the hip drops, foot B on a tie. With
        // floors of 6 for A and 4 for B and foot B at 5, the drop is 1.
        const f32 d = f.fb <= f.fa ? support_drop(u, 0, f.b[1], f.fb) : support_drop(u, 1, f.a[1], f.fa);
        settle_hip(u, d);
        f.b[1] = f.fb;
        f.a[1] = f.fa;
    } else if (b_low) {
        u->foot_down[0] = 2;
        const f32 delta = settle_hip(u, support_drop(u, 0, f.b[1], f.fb));
        f.b[1] = f.fb;
        // The free foot moves with the hip, but is held at or above its own floor.
        f.a[1] -= delta;
        if (f.a[1] < f.fa) f.a[1] = f.fa;
    } else if (a_low) {
        u->foot_down[1] = 2;
        const f32 delta = settle_hip(u, support_drop(u, 1, f.a[1], f.fa));
        f.a[1] = f.fa;
        f.b[1] -= delta;
        if (f.b[1] < f.fb) f.b[1] = f.fb;
    }
    store(u, f);
}

void plfloor_ck_01(PlWork* u) {
    Feet f = feet_of(u);
    // Stricter than the standing rule: a foot must have reached its floor to be planted, so a foot
    // in mid-step stays free.
    if (f.b[1] <= f.limit && f.b[1] <= f.fb) {
        f.b[1] = f.fb;
        u->foot_down[0] = 2;
    }
    if (f.a[1] <= f.limit && f.a[1] <= f.fa) {
        f.a[1] = f.fa;
        u->foot_down[1] = 2;
    }
    const f32 delta = settle_hip(u, 0.0f);
    // Both feet follow the hip. If it sank by 0.1, a planted foot ends 0.1 below its floor and the
    // clamp lifts it back.
    f.b[1] -= delta;
    if (f.b[1] < f.fb) f.b[1] = f.fb;
    f.a[1] -= delta;
    if (f.a[1] < f.fa) f.a[1] = f.fa;
    store(u, f);
}

// Passes the pose's foot positions on as they are, with no contact marks and no hip change.
void plfloor_ck_xx(PlWork* u) { store(u, feet_of(u)); }

// Indexed by move_kind. The walking states set 1 to 3 and get the moving rule, the jump's start
// (6) and landing (8) the standing rule, and flight (7) the airborne one.
const MaFloorFn plfloor_jmp_tbl[20] = {
    plfloor_ck_00, plfloor_ck_01, plfloor_ck_01, plfloor_ck_01, plfloor_ck_01,   // 0-4
    plfloor_ck_xx, plfloor_ck_00, plfloor_ck_xx, plfloor_ck_00, plfloor_ck_01,   // 5-9
    plfloor_ck_xx, plfloor_ck_xx, plfloor_ck_xx, plfloor_ck_xx, plfloor_ck_xx,   // 10-14
    plfloor_ck_xx, plfloor_ck_01, plfloor_ck_01, plfloor_ck_01, plfloor_ck_xx,   // 15-19
};

}  // namespace brontar

void MaFloorCheck(PlWork* u) {
    // Cleared first, because the rules set marks for planted feet and the airborne rule writes
    // none.
    u->foot_down[0] = u->foot_down[1] = 0;
    const s8 s = u->move_kind;
    if (s >= 0 && s < 20) brontar::plfloor_jmp_tbl[s](u);
    else brontar::plfloor_ck_xx(u);
    // The bend vectors: (0, 0, -1) turned by the hip nodes' angles (node 3
    // for foot A's leg, node 6 for foot B's).
    static const f32 back[4] = {0.0f, 0.0f, -1.0f, 0.0f};
    for (s32 k = 0; k < 2; k++) {
        const s32* a = u->node_ang[k == 0 ? 6 : 3];
        // Push and pop must stay paired, so that the caller's matrix is current again after each
        // leg.
        gPushMatrix(nullptr);
        gUnitMatrix();
        gRotateAZ(a[0] & 0xffff);
        gRotateAY(a[1] & 0xffff);
        gRotateAX(a[2] & 0xffff);
        gCalcVector(back, u->ik_bend[k]);
        gPopMatrix(1);
        // A fourth element of 0 marks a direction, unlike the 1 in the foot points.
        u->ik_bend[k][3] = 0.0f;
    }
}
