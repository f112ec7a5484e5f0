// The damage reactions of a ground mech: PlDamageSet chooses the reaction of
// this update's hits and starts it; the lower body's damage mode runs
// PlDamageL, which calls the reaction's mover until the unit is handed back
// to footwork, to a fall, or to another reaction.
#include "unit/pl_floor.h"
#include "unit/pl_turn.h"
#include "battle/one_work.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "services/pad.h"
#include "services/sound.h"
#include "unit/pl_damage.h"
#include "unit/pl_die.h"
#include "unit/pl_motion.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_input.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"
#include "world/camera.h"
#include "weapons/effects/effect.h"

namespace {

// Slowest slide speed per frame for slides and guard recoils. keep_min_slide scales it down for
// weak pushes.
constexpr f32 kMinSlide = 0.41f;

// The attack row may be null: the callers here test it before reading a field, and a null row
// stands for no reaction flags, no yaw offset and the shortest hit stop.
const AtckRow* row_of(const PlWork* u) { return recv_row_of(&u->obj); }

bool airborne(const PlWork* u) { return u->air_state != 0; }

u8 type_of(const PlWork* u) { return u->cfg.unit_type; }

// Types past the last table index, 20, get zero, so drop_from_lying then lets them fall from where
// they lie without lifting them.
f32 chest_height(const PlWork* u) { return type_of(u) < 21 ? ButtChestHeight[type_of(u)] : 0.0f; }

// Damage motion (group 4) and the unit's normal group.
void dmg_motion(PlWork* u, s32 motion, s32 blend = 0, f32 start = 0.0f) {
    PlMotSetAll(u, MOT_DAMAGE, motion, blend, start);
}
void normal_motion(PlWork* u, s32 motion, s32 blend = 0, f32 start = 0.0f) {
    PlMotSetAll(u, MOT_COMMON, motion, blend, start);
}

s32 step(PlWork* u) { return PlMotMoveAll(u); }
f32 lower_time(const PlWork* u) { return u->mot_l.key_time; }

// Shields the unit from hits for a short time only. Movers that want lasting cover call it again
// every frame, so the cover lapses soon after a mover stops calling it.
void protect(PlWork* u) {
    u->obj.hit_off = 0x80;
    u->invul_time = 2.0f;
}

void set_kind(PlWork* u, u8 kind) {
    u->obj.dmg_kind_prev = u->obj.dmg_kind;
    u->obj.dmg_kind = kind;
}

// A footing check that starts a fall ends the reaction's hold on the unit.
bool footing_fall(PlWork* u) {
    if (!Ckpl_Ashimoto(u)) return false;
    // Clears the two reaction bits, 0x1000 and 0x2000. With 0x1000 gone, PlDamageL turns a
    // combo_count of -1 back to 0 after the mover returns.
    u->act_flags &= u16(~0x3000);
    return true;
}

void to_footwork(PlWork* u, s32 blend) {
    PlSetFWorkL(u, blend);
    PlSetFWorkU(u);
}

// Type 0x0b turns back to its facing first.
void end_reaction(PlWork* u, s32 frames) {
    // The frame count is a blend length for footwork but a divisor in velk_syn_set, so it must not
    // be zero.
    if (type_of(u) == 0x0b) velk_syn_set(u, f32(frames));
    else to_footwork(u, frames);
}

void slide_start(PlWork* u, const AtckRow* row) { DamageZuriRateSet(u, row); }
void butt_start(PlWork* u, const AtckRow* row) { DamageButtRateSet(u, row); }

// The minimum slide speed; true when it was reached.
bool keep_min_slide(PlWork* u) {
    const AtckRow* row = row_of(u);
    f32 min = kMinSlide;
    // Push powers 0 to 3 scale the floor by their table entry over 32: an entry of 16 would give
    // 0.205. Stronger pushes, or no row, keep the full 0.41.
    if (row && row->push_power < 4) min = zuri_pow_tbl[row->push_power] * kMinSlide / 32.0f;
    if (u->obj.speed > min) return false;
    // Dropping the deceleration holds the unit at this speed, so the slide goes on evenly until
    // the mover stops moving it. Later calls find the speed equal to the minimum and return true
    // again.
    u->obj.speed = min;
    u->obj.accel = 0.0f;
    return true;
}

void landing_dust(PlWork* u) { PlSmokeSet(u, u->obj.pos); }

void landing_sounds(PlWork* u) {
    CpSnd_comn_se(&u->obj, 1);
    if (WaterInCheck(u->obj.pos) && !(u->act_flags & 0x200)) CpSnd_comn_se(&u->obj, 0x1e);
}

// Motion base + yaw class; the variant flag marks the hit from behind (class 2).
s32 yaw_motion(PlWork* u, s32 base) {
    const s32 q = DamageDirCalc(u, 1, 0);
    u->obj.butt_side = q == 2 ? 1 : 0;
    return base + q;
}

// Parts 0 to 2, 11, 12 and 19 upward belong to neither limb group. The set routines for side hits
// treat those as body hits.
bool limb_far(u8 part) { return (part >= 7 && part <= 10) || (part >= 16 && part <= 18); }
bool limb_near(u8 part) { return (part >= 3 && part <= 6) || (part >= 13 && part <= 15); }

// ---- set routines ----------------------------------------------------------------------------

void zuri_hnm_set(PlWork* u, const AtckRow* row) {
    u->obj.butt_side = 0;
    const u8 flags = row ? row->react_flags : 0;
    const s32 pitch = DamageDirCalc(u, 0, 0);
    // Bit 0 of react_flags forces the stagger in place whatever the direction; bit 1 forbids it
    // even for a push from above.
    if ((pitch == 3 || (flags & 1)) && !(flags & 2)) {
        // A push from above staggers the unit in place.
        set_kind(u, 6);
        u->move_kind = 5;
        u->obj.speed = u->obj.accel = 0.0f;
        dmg_motion(u, 4);
        return;
    }
    const s32 m = DamageDirCalc(u, 1, 0);
    if (m == 2) u->obj.butt_side = 1;
    u->move_kind = 2;
    slide_start(u, row);
    dmg_motion(u, m);
}

void zuri_hax_set(PlWork* u, const AtckRow* row) {
    u->obj.butt_side = 0;
    s32 m = 30 + DamageDirCalc(u, 1, 1);
    const u8 part = u->obj.hit_part;
    // A far limb picks the second motion pair, a near limb picks it half the time, and other parts
    // stay with the first. Direction 1 on a far limb gives 30 + 1 + 2 = 33, which also sets
    // butt_side.
    if (limb_far(part)) m += 2;
    else if (limb_near(part) && (Rnd() & 1)) m += 2;
    if (m == 31 || m == 33) u->obj.butt_side = 1;
    u->move_kind = 2;
    slide_start(u, row);
    dmg_motion(u, m);
}

void zuri_lnm_set(PlWork* u, const AtckRow* row) {
    const s32 m = yaw_motion(u, 5);
    u->move_kind = 2;
    slide_start(u, row);
    dmg_motion(u, m);
}

void zuri_lax_set(PlWork* u, const AtckRow*) {
    const s32 m = yaw_motion(u, 34);
    u->move_kind = 5;
    u->obj.speed = u->obj.accel = 0.0f;
    dmg_motion(u, m);
}

// The knock-backs: motion, variant and spin chosen by the caller.
void butt_common(PlWork* u, const AtckRow* row, s32 m, f32 spin) {
    // dm_butt_mov adds this to the yaw for the first 25 frames of the motion. A full turn is
    // 0x10000, so 655.36 comes to about a quarter turn over 25 frames at rate 1, and 1310.72 to
    // about a half turn.
    u->act_timer2 = spin;
    DamageJumpSet(u);
    butt_start(u, row);
    dmg_motion(u, m);
}

void butt_hnm_set(PlWork* u, const AtckRow* row) {
    u->obj.butt_side = 0;
    const s32 pitch = DamageDirCalc(u, 0, 0), yaw = DamageDirCalc(u, 1, 0);
    // In the air, pitch 1 and 3 have motions of their own, 22 and 23, and the rest use 18 + yaw.
    // On the ground only pitch 3 does, with 13. An airborne hit with yaw 1 gives 19 and a positive
    // spin.
    const s32 m = airborne(u) ? (pitch == 1 ? 22 : pitch == 3 ? 23 : 18 + yaw) : (pitch == 3 ? 13 : 9 + yaw);
    if (m == 11 || m == 13 || m == 20 || m == 22) u->obj.butt_side = 1;
    const f32 spin = (m == 10 || m == 19) ? 655.36f : (m == 12 || m == 21) ? -655.36f : 0.0f;
    butt_common(u, row, m, spin);
}

void butt_hax_set(PlWork* u, const AtckRow* row) {
    s32 m = airborne(u) ? 46 : 38;
    f32 spin = 1310.72f;
    u->obj.butt_side = 1;
    if (DamageDirCalc(u, 1, 1) == 1) {
        m += 2;
        spin = -spin;
        u->obj.butt_side = 0;
    }
    const u8 part = u->obj.hit_part;
    // A far limb, or a coin toss for a body hit, picks the neighbouring motion and reverses the
    // spin; a near limb does neither. Grounded, direction 1, far limb: 38 + 2 + 1 = 41, and the
    // two sign changes bring the spin back to +1310.72.
    if (limb_far(part) || (!limb_far(part) && !limb_near(part) && (Rnd() & 1))) {
        m += 1;
        spin = -spin;
    }
    butt_common(u, row, m, spin);
}

void butt_lnm_set(PlWork* u, const AtckRow* row) {
    u->obj.butt_side = 0;
    const s32 pitch = DamageDirCalc(u, 0, 0), yaw = DamageDirCalc(u, 1, 0);
    const s32 m = airborne(u) ? (pitch == 1 ? 28 : pitch == 3 ? 29 : 24 + yaw) : 14 + yaw;
    if (m == 16 || m == 26 || m == 28) u->obj.butt_side = 1;
    const f32 spin = (m == 15 || m == 25) ? 655.36f : (m == 17 || m == 27) ? -655.36f : 0.0f;
    butt_common(u, row, m, spin);
}

void butt_lax_set(PlWork* u, const AtckRow* row) {
    const s32 m = (airborne(u) ? 50 : 42) + DamageDirCalc(u, 1, 0);
    // butt_side is reversed here compared with the other knock-backs: yaw 2 (motions 44 and 52)
    // clears it and the other directions set it.
    u->obj.butt_side = (m == 44 || m == 52) ? 0 : 1;
    const f32 spin = (m == 43 || m == 51) ? 655.36f : (m == 45 || m == 53) ? -655.36f : 0.0f;
    butt_common(u, row, m, spin);
}

void down_dmg_set(PlWork* u, const AtckRow* row) {
    // butt_side is not recomputed, because it still tells which way the unit lies from the
    // reaction that put it down. Bit 0 selects the lying motion, here and in the later fall and
    // rise.
    dmg_motion(u, 56 + (u->obj.butt_side & 1), 4);
    protect(u);
    u->act_flags |= 0x2000;
    u->move_kind = 5;
    u->air_state = 0;
    slide_start(u, row);
}

// The guard recoils' facing.
void guard_facing(PlWork* u, const AtckRow* row) {
    ObjWork& o = u->obj;
    // Each yaw_ofs step is a sixteenth of a turn; the cast to s16 wraps the sum. This must come
    // before move_dir and the facing, since both are taken from the adjusted yaw.
    if (row) o.hit_yaw = s16(o.hit_yaw + row->yaw_ofs * 0x1000);
    u->move_dir = o.hit_yaw;
    const u8 t = type_of(u);
    if (t == 0x09 || t == 0x0a || (t == 0x13 && u->cfg.variant == 2 && u->weapon_in_hand)) o.ang[1] = o.hit_yaw;
    else if (t == 0x0b && !u->weapon_in_hand) o.ang[1] = o.hit_yaw + 0x4000;
    else o.ang[1] = o.hit_yaw + 0x8000;
}

void ggrd_dmg_set(PlWork* u, const AtckRow* row) {
    guard_facing(u, row);
    normal_motion(u, 30);
    u->obj.speed = kMinSlide;
    u->obj.accel = 0.0f;
    u->move_kind = 2;
    u->air_state = 0;
}

void agrd_dmg_set(PlWork* u, const AtckRow* row) {
    guard_facing(u, row);
    normal_motion(u, 31);
    DamageJumpSet(u);
    u->obj.speed = 0.0f;
    u->obj.vec[1] = 0.0f;
    u->floor_clamp_off = 0;
}

void zuri_ext_set(PlWork* u, const AtckRow* row) {
    u->obj.butt_side = 0;
    u->move_kind = 2;
    // Kinds 16 and 17 share this routine. PlDamageSet has already stored the new kind, so it can
    // be read here: 16 is the light version with half the slide speed, 17 the heavy one with a
    // motion chosen by yaw.
    if (u->obj.dmg_kind == 16) {
        slide_start(u, row);
        u->obj.speed *= 0.5f;
        normal_motion(u, 36);
        return;
    }
    const s32 m = yaw_motion(u, 32);
    slide_start(u, row);
    normal_motion(u, m);
}

void butt_ext_set(PlWork* u, const AtckRow* row) {
    const s32 m = yaw_motion(u, 32);
    DamageJumpSet(u);
    butt_start(u, row);
    u->floor_clamp_off = 0;
    normal_motion(u, m);
}

void clash_facing(PlWork* u) {
    u->move_dir = u->obj.hit_yaw;
    u->obj.ang[1] = u->obj.hit_yaw + 0x8000;
}

void zuri_sbo_set(PlWork* u, const AtckRow*) {
    normal_motion(u, 37);
    u->move_kind = 2;
    u->air_state = 0;
    clash_facing(u);
    u->obj.speed = 0.5f;
    u->obj.accel = 0.0f;
}

void butt_sbo_set(PlWork* u, const AtckRow*) {
    normal_motion(u, 38);
    clash_facing(u);
    // Fixed launch power, taken from entry 4 of the knock-back table whatever the attack row says.
    // The pitch of the hit then splits it into horizontal speed and vertical velocity.
    const f32 p = butt_pow_tbl[4] * 0.765f / 32.0f;
    u->obj.speed = p * gCos(u->obj.hit_pitch);
    u->obj.vec[1] = p * gSin(u->obj.hit_pitch);
    DamageJumpSet(u);
    u->floor_clamp_off = 0;
}

void velk_syn_entry(PlWork* u, const AtckRow*) { velk_syn_set(u, 11.0f); }

// ---- movers ----------------------------------------------------------------------------------

void dm_nozu_mov(PlWork* u) {
    if (step(u)) {
        end_reaction(u, 11);
        return;
    }
    footing_fall(u);
}

void dm_zuri_mov(PlWork* u) {
    if (u->mot_l.group == MOT_DAMAGE && u->mot_l.motion == 4) {
        dm_nozu_mov(u);
        return;
    }
    step(u);
    if (lower_time(u) < 40.0f) {
        DamageZuriRateMov(u);
        if (DamageFloorCheck(u)) {
            // Off an edge: a knock-back in the air.
            u->act_l.phase = 1;
            u->obj.vec[1] = -0.0595f;
            set_kind(u, DMG_BUTT_HNM);
            const s32 m = u->mot_l.motion;
            // Motions 0 to 3 and 5 to 8 map onto knock-backs 9 to 12 and 14 to 17, so a slide in
            // motion 2 becomes 11. The side-hit slides use 9 or 11 by butt_side. Starting at frame
            // 8 skips the opening of the motion.
            if (m < 9) dmg_motion(u, m + 9, 4, 8.0f);
            else if (m >= 30 && m <= 37) dmg_motion(u, 9 + 2 * (u->obj.butt_side & 1), 4, 8.0f);
            DamageJumpSet(u);
            return;
        }
        if (keep_min_slide(u)) u->act_l.phase++;
    }
    if (u->mot_l.status) end_reaction(u, 11);
}

// Off an edge while lying: falling again from chest height.
void drop_from_lying(PlWork* u) {
    u->act_l.phase = 1;
    u->obj.accel = 0.0f;
    // Y grows downward, so subtracting lifts the unit by its chest height. The negative vertical
    // velocity below is likewise a small hop upward before the fall.
    u->obj.pos[1] -= chest_height(u);
    u->obj.vec[1] = -0.119f;
}

void butt_landing(PlWork* u) {
    u->act_l.phase = 2;
    // Bits of sub gather the two conditions for getting up: 1 when the lying motion has ended, 2
    // when the slide has stopped. Both must start clear on every landing.
    u->act_l.sub = 0;
    u->obj.accel = -0.02975f;
    DamageDownSet(u);
    landing_dust(u);
    dmg_motion(u, 56 + (u->obj.butt_side & 1), 0, 4.0f);
    landing_sounds(u);
    VibReq(u->cfg.slot, 5);
}

// Flight: the motion steps while it rises and for its first frames.
void flight_step(PlWork* u, s32 next_motion) {
    // On the way down, past frame 6, the motion is not stepped and the pose holds until landing.
    // If the motion ends earlier, a next_motion of 0 or more starts the falling loop in phase 1;
    // -1 stays in the same phase.
    if (lower_time(u) <= 6.0f || u->obj.vec[1] < 0.0f) {
        if (step(u) && next_motion >= 0) {
            u->act_l.phase = 1;
            dmg_motion(u, next_motion, 10);
        }
    }
}

void dm_butt_mov(PlWork* u) {
    // PlDamageSet sets -1 when a combo reaches its limit, so the whole final knock-back is
    // shielded from further hits.
    if (u->obj.combo_count == -1) protect(u);
    switch (u->act_l.phase) {
    case 0:
        u->floor_clamp_off = 2;
        DamageButtRateMov(u);
        if (DamageLandCheck(u)) {
            butt_landing(u);
            return;
        }
        flight_step(u, 54 + (u->obj.butt_side & 1));
        if (lower_time(u) < 25.0f) u->obj.ang[1] += s32(u->act_timer2 * u->mot_l.rate);
        return;
    case 1:
        step(u);
        u->floor_clamp_off = 2;
        DamageButtRateMov(u);
        if (DamageLandCheck(u)) butt_landing(u);
        return;
    default: {
        DamageZuriRateMov(u);
        if (step(u)) u->act_l.sub |= 1;
        // While the slide brakes, speed is positive and accel negative, so the product is below
        // zero. It reaches zero or more once speed hits or passes zero, and both are then cleared
        // to keep the unit from sliding backward.
        if (u->obj.speed * u->obj.accel >= 0.0f) {
            u->obj.speed = u->obj.accel = 0.0f;
            u->act_l.sub |= 2;
        }
        if (lower_time(u) > 40.0f) protect(u);
        if ((u->act_l.sub & 3) == 3) {
            down_oki_set(u);
            return;
        }
        if (!DamageFloorCheck(u)) return;
        drop_from_lying(u);
        u->obj.timer[0]++;
        // timer[0] counts the drops off an edge since the hit. From the fifth on, the footing
        // check may take the unit out of the reaction into an ordinary fall, with 70 frames of
        // cover, ending a chain of repeated falls.
        if (u->obj.timer[0] >= 5 && Ckpl_Ashimoto(u)) {
            u->invul_time = 70.0f;
            u->act_flags &= u16(~0x3000);
            return;
        }
        DamageJumpSet(u);
        dmg_motion(u, 54 + (u->obj.butt_side & 1));
        return;
    }
    }
}

void dm_down_mov(PlWork* u) {
    protect(u);
    DamageZuriRateMov(u);
    if (u->obj.speed * u->obj.accel >= 0.0f) u->obj.speed = u->obj.accel = 0.0f;
    if (step(u)) {
        down_oki_set(u);
        return;
    }
    if (!DamageFloorCheck(u)) return;
    drop_from_lying(u);
    // The switch of kind hands the unit to dm_butt_mov, which goes on in the phase 1 set by
    // drop_from_lying.
    u->obj.dmg_kind_prev = DMG_DOWN;
    u->obj.dmg_kind = DMG_BUTT_HNM;
    DamageJumpSet(u);
    dmg_motion(u, 54 + (u->obj.butt_side & 1));
}

void dm_ggrd_mov(PlWork* u) {
    step(u);
    if (lower_time(u) < 40.0f) {
        DamageZuriRateMov(u);
        if (DamageFloorCheck(u)) {
            // The air recoil picks up at the same frame, capped at 25: leaving the ground at frame
            // 12 enters at 12, at frame 32 it enters at 25. dm_agrd_mov passes the time back the
            // same way on landing.
            const f32 t = lower_time(u) < 25.0f ? lower_time(u) : 25.0f;
            u->act_l.phase = 0;
            u->obj.accel = 0.0f;
            u->obj.dmg_kind_prev = DMG_GGRD;
            u->obj.dmg_kind = DMG_AGRD;
            DamageJumpSet(u);
            u->floor_clamp_off = 0;
            normal_motion(u, 31, 0, t);
            return;
        }
    }
    if (u->mot_l.status) {
        PlSetFWorkL(u, type_of(u) == 0x0b ? 0 : 11);
        PlSetFWorkU(u);
    }
}

void dm_agrd_mov(PlWork* u) {
    step(u);
    DamageButtRateMov(u);
    if (DamageLandCheck(u)) {
        u->act_l.phase = 0;
        u->obj.speed = kMinSlide;
        u->obj.accel = 0.0f;
        u->obj.dmg_kind_prev = DMG_AGRD;
        u->obj.dmg_kind = DMG_GGRD;
        DamageDownSet(u);
        landing_dust(u);
        normal_motion(u, 30, 3, lower_time(u));
        return;
    }
    if (u->mot_l.status) {
        // The recoil motion ran out before the unit landed, so it goes to the falling acts instead
        // of footwork.
        PlSetFallL2(u, type_of(u) == 0x0b ? 0 : 11);
        PlSetFallU2(u, 11);
    }
}

void dm_extz_mov(PlWork* u) {
    const bool heavy = u->obj.dmg_kind == 17;
    if (heavy) protect(u);
    step(u);
    if (lower_time(u) < 40.0f) {
        DamageZuriRateMov(u);
        if (DamageFloorCheck(u)) {
            u->act_l.phase = 0;
            u->obj.accel = 0.0f;
            u->obj.vec[1] = -0.0595f;
            // The unit keeps its present motion over the edge; dm_extb_mov continues it from phase
            // 0. Kind 18 shields on every frame, which the light kind 16 does not.
            set_kind(u, 18);
            DamageJumpSet(u);
            u->floor_clamp_off = 0;
            return;
        }
        keep_min_slide(u);
    }
    if (u->mot_l.status) {
        if (heavy) {
            u->invul_time = 50.0f;
            u->wake_time = 12.0f;
        }
        to_footwork(u, 11);
    }
}

void ext_landing(PlWork* u, f32 accel) {
    u->obj.accel = accel;
    DamageDownSet(u);
    landing_dust(u);
    if (type_of(u) == 0x10 || type_of(u) == 0x11) CpSnd_pl_vo(&u->obj, 11);
}

void dm_extb_mov(PlWork* u) {
    protect(u);
    switch (u->act_l.phase) {
    case 0:
        DamageButtRateMov(u);
        if (DamageLandCheck(u)) {
            u->act_l.phase = 2;
            ext_landing(u, -0.02975f);
            return;
        }
        flight_step(u, -1);
        return;
    case 1:
        step(u);
        DamageButtRateMov(u);
        if (DamageLandCheck(u)) {
            u->act_l.phase++;
            // A landing after a drop off an edge brakes nearly three times as hard as the first
            // one, so the second slide is shorter.
            ext_landing(u, -0.085f);
        }
        return;
    default: {
        step(u);
        DamageZuriRateMov(u);
        bool stopped = false;
        if (u->obj.speed * u->obj.accel >= 0.0f) {
            u->obj.speed = u->obj.accel = 0.0f;
            stopped = true;
        }
        // No latch is needed: once speed and accel are zero their product stays zero, so stopped
        // is true again on each later frame until the motion ends.
        if (u->mot_l.status && stopped) {
            u->invul_time = 50.0f;
            u->wake_time = 12.0f;
            // Clearing the count and both windows makes the next hit start a fresh combo.
            u->obj.combo_count = 0;
            u->hit_window = u->hit_window2 = 0.0f;
            to_footwork(u, 11);
            return;
        }
        if (DamageFloorCheck(u)) {
            u->act_l.phase = 1;
            u->obj.accel = 0.0f;
            u->obj.vec[1] = -0.119f;
            DamageJumpSet(u);
            u->floor_clamp_off = 0;
        }
        return;
    }
    }
}

void dm_sboz_mov(PlWork* u) {
    step(u);
    if (lower_time(u) < 41.0f) {
        DamageZuriRateMov(u);
        if (DamageFloorCheck(u)) {
            u->act_l.phase = 0;
            u->obj.accel = 0.0f;
            u->obj.vec[1] = -0.0595f;
            u->obj.dmg_kind_prev = DMG_SBO_Z;
            u->obj.dmg_kind = DMG_SBO_B;
            // Before frame 25 the ground motion carries on in the air from the same frame; later
            // than that, the unit blends to motion 11, the one dm_sbob_mov also uses for landing.
            if (lower_time(u) < 25.0f) normal_motion(u, 37, 8, lower_time(u));
            else normal_motion(u, 11, 8);
            return;
        }
    }
    if (PlTime2CkL(u, 41.0f)) u->obj.speed = 0.0f;
    if (u->mot_l.status) end_reaction(u, 12);
}

void dm_sbob_mov(PlWork* u) {
    if (u->act_l.phase == 0) {
        if (step(u)) normal_motion(u, 6, 18);
        DamageButtRateMov(u);
        if (DamageLandCheck(u)) {
            u->act_l.phase = 1;
            DamageDownSet(u);
            u->obj.speed = 0.0f;
            landing_dust(u);
            normal_motion(u, 11);
        }
        return;
    }
    if (step(u)) {
        end_reaction(u, 11);
        return;
    }
    footing_fall(u);
}

void dm_velk_mov(PlWork* u) {
    step(u);
    u->act_timer -= u->mot_l.rate;
    if (u->act_timer <= 0.0f) {
        // The turn was only an interlude, so the kind saved by velk_syn_set comes back before
        // footwork starts.
        u->obj.dmg_kind = u->obj.dmg_kind_prev;
        PlSetFWorkL(u, 0);
        if (!(u->act_flags & 1)) PlSetFWorkU(u);
        return;
    }
    const s32 turn = s32(u->act_timer2 * u->mot_l.rate);
    // Undoes the quarter turn that PlDamageSet gave this type at the start of the reaction, hence
    // the opposite signs for the same weapon state.
    u->obj.ang[1] += u->weapon_in_hand ? turn : -turn;
    footing_fall(u);
}

bool lever_toward_roll(PlWork* u) {
    // Compares the half of the circle the lever points to with bit 1 of butt_side, the roll
    // direction. A centred lever counts as no.
    return PlCalcLeverDir(u, u->pad.held) && ((u->lever_ang >> 15) & 1) == ((u->obj.butt_side >> 1) & 1);
}

void dm_roll_mov(PlWork* u) {
    protect(u);
    Pl_RateXZ(u, u->move_dir);
    step(u);
    // Latched, so a button pressed between two checkpoints still ends the roll at the next one.
    if (u->cmd & 0x3f) u->act_l.flag = 1;
    // timer[0] runs down from 6, so the checkpoints fall at frames 14, 28 and so on to 84. The
    // roll can end only at these, each one a half roll.
    if (PlTimeCkL(u, f32(14 * (7 - u->obj.timer[0])))) {
        CpSnd_comn_se(&u->obj, 0x3f);
        if (WaterInCheck(u->obj.pos) && !(u->act_flags & 0x200)) CpSnd_comn_se(&u->obj, 0x40);
        u->obj.timer[1] ^= 1;
        u->obj.timer[0]--;
        if (!(u->obj.timer[0] > 0 && lever_toward_roll(u) && !u->act_l.flag)) {
            // timer[1] is 1 after an odd number of half rolls: the lying side flips and the yaw
            // turns by half a circle. Stopping at frame 14 does both, stopping at 28 does neither.
            u->obj.butt_side = s8((u->obj.butt_side & 1) ^ u->obj.timer[1]);
            u->obj.ang[1] += u->obj.timer[1] * 0x8000;
            u->move_dir = u->obj.ang[1];
            down_oki_set(u);
            return;
        }
    }
    PlTargetOff(u, 0);
    footing_fall(u);
}

// The campaign's scripted lie: true when it runs the unit this frame.
bool scripted_lie(PlWork* u) {
    PlHead* h = pl_head(u);
    if (!h->scripted_lie || Sys2->game_kind != 2 || Sys->space_stage || OneWork.mission_no != 1 ||
        OneWork.faction != 1 || !u->cfg.cpu_pilot || type_of(u) != 0x00)
        return false;
    u->hand_model[0] = 1;
    u->hand_model[1] = 4;
    u->obj.dmg_class = 8;
    if (h->lie_timer > 0.0f) {
        h->lie_timer -= 1.0f;
        u->obj.hit_off = 1;
        u->invul_time = 2.0f;
        return true;
    }
    h->lie_timer = 0.0f;
    // Full rate while the blend runs, then 0.3 for a slow rise.
    u->mot_u.rate = u->mot_l.rate = u->mot_l.blend ? 1.0f : 0.3f;
    u->obj.vital_shown = u->obj.vital;
    // A positive stagger makes PlDamageSet return before starting a reaction, so an ordinary hit
    // does not interrupt the scene. The normal value comes back from armor_max when it ends.
    u->obj.stagger = 0x7fff;
    const s32 ended = step(u);
    if (PlTime2CkL(u, 10.0f)) CpSnd_comn_se(&u->obj, 0x24);
    if (!ended) return true;
    u->obj.hit_off = 0;
    u->invul_time = 0.0f;
    u->wake_time = 0.0f;
    u->move_kind = 0;
    u->act_flags &= u16(~0x3000);
    u->mot_u.rate = u->mot_l.rate = 1.0f;
    u->obj.stagger = u->armor_max;
    u->obj.dmg_class = 4;
    PlSetFWorkL(u, 10);
    PlSetFWorkU2(u, 10);
    h->scripted_lie = 0;
    // True on the last frame as well, so dm_xoki_mov does not step or shield the unit that was
    // just handed to footwork.
    return true;
}

void dm_xoki_mov(PlWork* u) {
    if (scripted_lie(u)) return;
    protect(u);
    if (step(u)) {
        u->invul_time = 50.0f;
        u->wake_time = 12.0f;
        u->move_kind = 0;
        u->act_flags &= u16(~0x3000);
        if (type_of(u) == 0x0b) {
            velk_syn_set(u, 10.0f);
        } else {
            PlSetFWorkL(u, 10);
            PlSetFWorkU2(u, 10);
        }
        return;
    }
    if (Ckpl_Ashimoto(u)) {
        u->invul_time = 50.0f;
        // A fall leaves no wake_time, whereas getting up normally gives 12 frames.
        u->wake_time = 0.0f;
        u->act_flags &= u16(~0x3000);
    }
}

}  // namespace

// Both tables are indexed by dmg_kind and must keep the same order and length; PlDamageL checks
// against the same 22. Some kinds pair a slide set routine with an unrelated mover: rolling and
// getting up, for instance, are entered through roll_oki_set and down_oki_set instead.
const DamageSetFn damageL_set_tbl[22] = {
    zuri_hnm_set, butt_hnm_set, zuri_hax_set, butt_hax_set, zuri_lnm_set, butt_lnm_set, zuri_lax_set, butt_lax_set,
    down_dmg_set, zuri_hnm_set, ggrd_dmg_set, agrd_dmg_set, zuri_hnm_set, zuri_hnm_set, zuri_hnm_set, zuri_hnm_set,
    zuri_ext_set, zuri_ext_set, butt_ext_set, zuri_sbo_set, butt_sbo_set, velk_syn_entry,
};
const DamageMovFn damageL_mov_tbl[22] = {
    dm_zuri_mov, dm_butt_mov, dm_zuri_mov, dm_butt_mov, dm_zuri_mov, dm_butt_mov, dm_nozu_mov, dm_butt_mov,
    dm_down_mov, dm_butt_mov, dm_ggrd_mov, dm_agrd_mov, dm_roll_mov, dm_xoki_mov, dm_butt_mov, dm_butt_mov,
    dm_extz_mov, dm_extz_mov, dm_extb_mov, dm_sboz_mov, dm_sbob_mov, dm_velk_mov,
};

void velk_syn_set(PlWork* u, f32 f) {
    set_kind(u, DMG_VELK);
    u->act_timer = f;
    // A quarter turn, 0x4000, divided by the frame count: 11 frames give about 1489 units per
    // frame at rate 1. dm_velk_mov applies it and counts act_timer down.
    u->act_timer2 = 16384.0f / f;
    normal_motion(u, 0, s32(f));
    PlSetStNormal(u);
}

void down_oki_set(PlWork* u) {
    u->move_dir = u->obj.ang[1];
    // A held lever turns getting up into a roll. Coming out of a roll this is skipped, so one roll
    // cannot lead straight into another.
    if (u->obj.dmg_kind != DMG_ROLL && PlCalcLeverDir(u, u->pad.held)) {
        if (u->lever_ang & 0x8000) u->obj.butt_side |= 2;
        roll_oki_set(u);
        return;
    }
    set_kind(u, DMG_OKI);
    u->act_l.phase = u->act_l.sub = 0;
    protect(u);
    dmg_motion(u, 58 + (u->obj.butt_side & 1));
    if (footing_fall(u)) return;
    const u8 t = type_of(u);
    CpSnd_comn_se(&u->obj, ((t >= 0x03 && t <= 0x10) || t == 0x12) ? 0x25 : 0x24);
}

void roll_oki_set(PlWork* u) {
    set_kind(u, DMG_ROLL);
    u->act_l.phase = u->act_l.sub = 0;
    u->act_l.flag = 0;
    u->obj.timer[0] = 6;
    u->obj.timer[1] = 0;
    u->obj.speed = 0.6207f;
    protect(u);
    // The roll goes a quarter turn to one side of the facing, chosen by bit 1 of butt_side. The
    // motion index uses both bits, giving 60 to 63 for lying side and direction.
    u->move_dir = u->obj.ang[1] + ((u->obj.butt_side & 2) ? -0x4000 : 0x4000);
    dmg_motion(u, 60 + (u->obj.butt_side & 3));
    footing_fall(u);
}

void PlDamageL(PlWork* u) {
    const u8 kind = u->obj.dmg_kind;
    if (kind < 22) damageL_mov_tbl[kind](u);
    // Runs after the mover, so a reaction that has just let go of the unit also lifts the -1 that
    // kept it shielded.
    if (!(u->act_flags & 0x1000) && u->obj.combo_count == -1) u->obj.combo_count = 0;
}

void PlDamageSet(PlWork* u, ObjWork* attacker) {
    ObjWork& o = u->obj;
    const u8 bits = o.hit_result;
    // Bit 0x80 marks a guard and is not a hit by itself; some other bit must be set as well.
    if (!(bits & 0x7f)) return;
    const AtckRow* row = row_of(u);
    const bool air = airborne(u);

    s32 kind, stop;
    if (bits & 0x10) {
        kind = air ? DMG_SBO_B : DMG_SBO_Z;
        stop = 16;
    } else {
        kind = DamageSetSub(u, row);
        stop = row ? row->hit_stop : 0;
    }
    if (stop < 1) stop = 1;
    o.hit_stop = u8(stop);
    // Hit-stop frames are a unit field: an attacking shell has none.
    if (attacker && attacker->pool == -1 && attacker->kind < 3) attacker->hit_stop = u8(stop);
    // A hit made by a part or shot with this mask bit also freezes the unit that owns it.
    if (attacker && (attacker->atck_mask & 0x01) && attacker->root && attacker->root->pool == -1 &&
        attacker->root->kind < 3)
        attacker->root->hit_stop = u8(stop);

    // Tested before guard and stagger, so neither can hold off death. The hit stop above still
    // applies to the final blow.
    if (o.vital <= 0) {
        o.dmg_kind = DMG_DEAD;
        o.dmg_kind_prev = u8(kind);
        u->mot_u.mirror = u->mot_l.mirror = 0;
        PlDieSet(u, row);
        return;
    }

    s32 prev = kind;
    if ((bits & 0x80) && !(bits & 0x10)) {
        // A guarded hit that is too weak, or has no row, causes no recoil, though the hit stop has
        // already been set. The guard path leaves stagger untouched.
        if (!row || row->impact < u->guard_limit) return;
        if (bits & 0x20) return;
        prev = kind;
        kind = air ? DMG_AGRD : DMG_GGRD;
    } else {
        // While stagger remains, the hit gets only a voice. Once it is used up, it is refilled and
        // the reaction goes ahead.
        if (o.stagger > 0) {
            pi_voice_set(&o, 17);
            return;
        }
        o.stagger = u->armor_max;
        o.recover_timer = 0;
    }

    u->mot_u.mirror = u->mot_l.mirror = 0;
    const bool teammate = attacker && attacker->team == o.team && attacker->root != &o;
    pi_voice_set(&o, teammate ? 15 : 9);

    switch (type_of(u)) {
    case 0x00: case 0x02: case 0x04: case 0x05: case 0x07: case 0x08: case 0x09: case 0x0a: case 0x13: case 0x14:
        pl_head(u)->weapon_disp[0] = pl_head(u)->weapon_disp[1] = u->weapon_in_hand ? 0 : 1;
        break;
    default: break;
    }
    if (u->hit_window > 0.0f && o.dmg_kind == 6) {
        prev = kind;
        // Sets the low bit and keeps three bits, which turns slide kinds into their knock-backs: 0
        // to 1, 2 to 3, 6 to 7. This reads the old dmg_kind, so it must precede the store below.
        kind = (kind | 1) & 7;
    }
    if (o.combo_count >= 5) {
        o.combo_count = -1;
        protect(u);
        if (kind != DMG_DOWN) {
            prev = kind;
            kind = DMG_BUTT_HNM;
        }
    }
    const u8 t = type_of(u);
    if (t >= 0x10 && t <= 0x12) {
        prev = kind;
        // These types have their own reactions and override every choice above. On the ground,
        // slides (even kinds below 8) become 16, knock-backs (odd) 17, and kinds from 8 up also
        // 17; in the air it is 18.
        kind = air ? 18 : kind < 8 ? 16 + (kind & 1) : 17;
    }
    // Only on entering from outside a reaction, so repeated hits do not add up quarter turns. The
    // test needs the old act_flags, which are rewritten just below.
    if (t == 0x0b && !(u->act_flags & 0x3000)) o.ang[1] += u->weapon_in_hand ? -0x4000 : 0x4000;

    o.dmg_kind = u8(kind);
    o.dmg_kind_prev = u8(prev);
    u->act_flags = u16((u->act_flags & 0x8e00) | 0x1000);
    u->face_mode = 0;
    u->lock_on_sw = 0;   // a subject swing in progress ends with the reaction
    o.timer[0] = 0;
    u->hit_window = u->hit_window2 = 40.0f;

    PlActSetL(u, kActDamage);
    PlActSetU(u, kActDamage);
    CamModeSet(u, 1);
    DamageVibReq(u, row);
    // Comes last because set routines build on the state above: zuri_ext_set reads dmg_kind,
    // zuri_hnm_set may replace it, and down_dmg_set adds 0x2000 to the fresh act_flags. The kind
    // must lie in 0 to 21.
    damageL_set_tbl[kind](u, row);
}
