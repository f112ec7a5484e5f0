/*
 * Turns a touching attack-target pair into its consequences, in one pass through hit_check_set.
 * The pass writes the records of both owners first, then the shield and clash bits, stagger,
 * direction, damage and the copies to the roots, and ends with the mark and sound. The steps speak
 * to each other through the hit_result bytes, so their order matters: later steps test bits that
 * earlier ones set. The contact point must already stand in set_points[0] when the pass starts.
 */
#include "world/hit_resolve.h"

#include <cmath>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light.h"
#include "battle/cock_work.h"
#include "world/stage_cues.h"
#include "unit/pl_gauge.h"
#include "engine/system_work.h"
#include "platform/memory.h"
#include "services/sound.h"
#include "unit/pl_damage.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "world/hit_set.h"
#include "world/shape_test.h"

const u8 hit_sd_tbl[16] = {0, 13, 14, 15, 16, 0, 0, 0, 0, 0, 0, 2, 17, 2, 13, 255};
const u8 final_sd_type[16] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0};
const u8 DemoTeamTypeTbl[62] = {
    0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,   // 0x00-0x0f
    1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // 0x10-0x1f
    1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,   // 0x20-0x2f
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,         // 0x30-0x3d
};

namespace {

constexpr s8 kCampaign = 2;
const f32 kZero[4] = {0, 0, 0, 0};

bool campaign() { return Sys2->game_kind == kCampaign; }

PlWork* unit_of(ObjWork* w) { return w && w->pool == -1 ? reinterpret_cast<PlWork*>(w) : nullptr; }

// The unit fields (stagger, recovery, combo, hit stop, mission target) are
// touched on unit records only.
PlWork* unit_record(ObjWork* w) { return w && w->pool == -1 && w->kind < 3 ? reinterpret_cast<PlWork*>(w) : nullptr; }

bool mech_or_brontar(const ObjWork* w) { return w && w->pool == -1 && w->kind <= OBJ_BRONTAR; }

ObjWork* or_root(ObjWork* w, bool take_root) { return take_root && w->root ? w->root : w; }

// Stores at the index and steps it round 16 slots: index 15 fills slot 15 and leaves 0, so the
// seventeenth serial replaces the oldest.
void ring_put(ObjWork* w, u16 s) {
    const s32 i = w->ring_index & 15;
    w->atck_ring[i] = s;
    w->ring_index = s8((i + 1) & 15);
}

s32 unit_type(const ObjWork* w) { return w && w->pool == -1 ? reinterpret_cast<const PlWork*>(w)->cfg.unit_type : -1; }

void set_final_blow(ObjWork* aroot, ObjWork* vroot, const AtckRow* w) {
    Sys->finish_attacker = aroot;
    Sys->finish_unit = vroot;
    Sys->finish_sound = hit_sd_tbl[w->hit_sound & 15];
}

// Lowers the stagger counter of a unit by the impact.
void stagger_hit(PlWork* t, ObjWork* victim, s32 impact, bool only_heavy) {
    // With only_heavy set, an impact below the remaining counter changes nothing. Counter 30 and
    // impact 40 leave -10 and set bit 0x40; impact 20 leaves the 30 untouched.
    ObjWork& o = t->obj;
    if (only_heavy) {
        if (impact < o.stagger) return;
        o.stagger = s16(o.stagger - impact);
        o.recover_timer = 80;
        victim->hit_result |= 0x40;
        return;
    }
    // While hit_window2 is above zero, an impact has to reach the counter to lower it. Otherwise
    // weaker ones count too: 50 less 20 leaves 30, with no 0x40 yet.
    if (t->hit_window2 <= 0.0f || impact >= o.stagger) {
        o.stagger = s16(o.stagger - impact);
        o.recover_timer = 80;
    }
    if (o.stagger <= 0) victim->hit_result |= 0x40;
}

void combo_up(ObjWork* w) {
    if (w->combo_count < 127) w->combo_count++;
}

void marks(HitEntry* a, HitEntry* d, const AtckRow* w, bool special) {
    ObjWork* attacker = a->owner;
    ObjWork* victim = d->owner;
    ObjWork* aroot = a->root ? a->root : attacker;
    ObjWork* vroot = d->root ? d->root : victim;
    // The direction runs from the contact point back to the attack shape's previous centre,
    // towards where the attack came from.
    for (int j = 0; j < 4; j++) set_points[1][j] = a->shape.prev_centre[j];
    f32 dir[4] = {set_points[1][0] - set_points[0][0], set_points[1][1] - set_points[0][1],
                  set_points[1][2] - set_points[0][2], 0.0f};
    const bool set_obj = victim->kind == OBJ_SET;
    switch (w->hit_kind) {
    case 0:
        if ((attacker->atck_mask & 0x08) && special) {
            SarnelHitSet(set_points[0], attacker->team == 1 ? 1 : 0);
        } else {
            BeamHitMarkSet(set_points[0], dir, attacker->team);
            if (set_obj) BuildingBlackSmokeSet(set_points[0]);
        }
        hit_plight_set(set_points[0], victim, aroot->team == 1 ? 2 : 0);
        break;
    case 1:
        BomHitMarkSet(set_points[0], dir);
        hit_plight_set(set_points[0], victim, 8);
        if (set_obj) BuildingBlackSmokeSet(set_points[0]);
        break;
    case 2:
        ExplHitMarkSet(set_points[0], dir);
        hit_plight_set(set_points[0], victim, 9);
        break;
    case 3:
        if ((attacker->hit_result & 0x10) && (victim->hit_result & 0x10)) {
            BeamHitToHitSet(set_points[0]);
            hit_plight_set(set_points[0], victim, 7);
            hit_plight_set(set_points[0], attacker, 7);
        } else {
            if (set_obj) BuildingBlackSmokeSet(set_points[0]);
            const s32 t = unit_type(aroot);
            SabelHitMarkSet(set_points[0], dir, t);
            const s32 vt = unit_type(victim);
            if (victim->kind == OBJ_MECH ||
                (victim->kind == OBJ_BRONTAR && (vt == 0x21 || vt == 0x28 || vt == 0x29 || vt == 0x2a))) {
                // A root that is no unit has type -1; the range test keeps it out of the table and
                // gives it 4.
                const s32 n = (t == 7 || t == 8) ? 6 : (t >= 0 && t < 62 && DemoTeamTypeTbl[t] == 1) ? 5 : 4;
                hit_plight_set(set_points[0], victim, n);
            }
        }
        break;
    case 4:
        if (victim->kind == OBJ_MECH || (victim->defence_mask & 0x01)) {
            ElectricMarkSet(vroot, set_points[0]);
            CpSnd_comn_se(vroot, 0x16);
        } else if (victim->kind == OBJ_ENEMY) {
            ElectricMarkSet2(vroot, set_points[0], 0);
        } else if (victim->kind == OBJ_SET) {
            ElectricMarkSet2(vroot, set_points[0], 1);
        } else if (victim->kind == OBJ_BRONTAR) {
            ElectricMarkSet2(vroot, set_points[0], 2);
        } else if (victim->kind == OBJ_BATTLESHIP) {
            ElectricMarkSet2(vroot, set_points[0], 3);
        }
        break;
    case 5: hit_plight_set(set_points[0], victim, 9); break;
    case 6:
        BeamHitMarkSet2(set_points[0], dir, attacker->team);
        hit_plight_set(set_points[0], victim, aroot->team == 1 ? 3 : 1);
        if (set_obj) BuildingBlackSmokeSet(set_points[0]);
        break;
    default: break;
    }
    if (attacker->root_kind < 3) {
        if ((attacker->atck_mask & 0x08) && special) {
            CpSnd_pl_vo(vroot, 4);
        } else {
            const u8 sound = hit_sd_tbl[w->hit_sound & 15];
            if (sound != 255) CpSnd_comn_se_pos(set_points[0], sound);
        }
    }
}

}  // namespace

// hit_check_set shifts 1 by this, so classes 0 to 5 fill bits 0x01 to 0x20 of given_hit, below the
// shield bits 0x40 and 0x80.
s32 victim_class(const ObjWork* w) {
    switch (w->kind) {
    case OBJ_MECH: return 0;
    case OBJ_BRONTAR: {
        const s32 t = unit_type(w);
        return (t == 0x21 || t == 0x24 || t == 0x28 || t == 0x29 || t == 0x2a) ? 0 : 1;
    }
    case OBJ_BATTLESHIP: return 2;
    case OBJ_ENEMY: return 3;
    case OBJ_SHELL: return 4;
    case OBJ_SET: return 5;
    default: return 0;
    }
}

// Picks a vector by mode, then turns it into angles on the victim or, with defence_mask bit 0x01,
// on its root. An unknown mode returns with the old angles kept.
void hit_dir_calc(HitEntry* a, HitEntry* d, s32 mode) {
    ObjWork* attacker = a->owner;
    ObjWork* victim = d->owner;
    ObjWork* p = or_root(attacker, attacker->atck_mask & 0x01);
    ObjWork* q = or_root(victim, victim->defence_mask & 0x01);
    if (!mech_or_brontar(q)) return;
    const bool space = Sys->space_stage != 0;
    f32 v[4] = {0, 0, 0, 0};
    auto sub = [&](const f32* x, const f32* y) {
        v[0] = x[0] - y[0];
        v[1] = x[1] - y[1];
        v[2] = x[2] - y[2];
    };
    auto len = [&] { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); };
    switch (mode) {
    case 1: sub(d->shape.centre, a->shape.centre); break;
    case 4:
        // Mode 4 takes the attack shape's travel since its last build; a shape that has hardly
        // moved uses row 1 of its matrix instead.
        sub(a->shape.centre, a->shape.prev_centre);
        if (len() < 0.001f && a->shape.matrix) sub(a->shape.matrix[1], kZero);
        break;
    case 2:
        if (space) {
            const PlWork* qu = reinterpret_cast<const PlWork*>(q);
            const f32* from = mech_or_brontar(p) ? reinterpret_cast<const PlWork*>(p)->parts_mtx[1][3] : p->pos;
            sub(qu->parts_mtx[1][3], from);
        } else {
            sub(q->pos, p->pos);
        }
        break;
    case 8:
        // Mode 8 takes the attacker's front vector in space and its own movement on the ground,
        // where one standing still falls back to the line towards the victim.
        if (space) {
            if (const PlWork* pu = unit_of(p)) sub(pu->front_vec, kZero);
        } else {
            sub(p->pos, p->old_pos);
            if (len() <= 0.001f) sub(q->pos, p->pos);
        }
        break;
    default: return;
    }
    // Too short a vector, including the zero left when no source applied, becomes -z. That also
    // keeps the division by the length below defined.
    if (len() < 0.001f) {
        v[0] = 0.0f;
        v[1] = 0.0f;
        v[2] = -1.0f;
    }
    // The world vector is stored normalised first; then v is replaced by its form in the victim's
    // base matrix, so yaw and pitch are relative to the victim.
    if (space) {
        PlWork* qu = reinterpret_cast<PlWork*>(q);
        const f32 l = len();
        for (int j = 0; j < 3; j++) q->space_hit_vec[j] = v[j] / l;
        f32 local[4];
        CalcLocalVector(qu->base_mat, v, local);
        for (int j = 0; j < 3; j++) v[j] = local[j];
    }
    q->hit_yaw = s16(gArcTan2(v[0], v[2]));
    q->hit_pitch = s16(-gArcTan2(v[1], std::sqrt(v[0] * v[0] + v[2] * v[2])));
}

void hit_check_set(HitEntry* a, HitEntry* d) {
    ObjWork* attacker = a->owner;
    ObjWork* victim = d->owner;
    ObjWork* aroot = a->root ? a->root : attacker;
    ObjWork* vroot = d->root ? d->root : victim;
    const u32 w_addr = atck_row_addr(a->atck_block, a->atck_param);
    const AtckRow* w = reinterpret_cast<const AtckRow*>(ee_ptr(w_addr));
    const CollisionRow* drow = hit_row(d);
    const u8 dflags = drow ? drow->flags : 0;
    const bool shield = dflags & kHitShield, special = (dflags & 0x88) == 0x88;

    a->hit_count++;
    attacker->given_hit = u8(1 << victim_class(victim));
    attacker->given_param = a->atck_param;
    attacker->last_victim = victim;
    attacker->last_victim_root = victim->root;
    attacker->given_row = w_addr;

    // The byte starts again at 0x01 for this hit. The bits of an earlier hit in the same update
    // are kept aside, and a guard that holds gets them back further down.
    const u8 old_bits = victim->hit_result;
    victim->hit_result = 0x01;
    victim->recv_param = a->atck_param;
    victim->last_attacker = attacker;
    victim->last_attacker_root = attacker->root;
    victim->recv_row = w_addr;
    victim->hit_part = drow ? drow->node : 0;

    const u16 s = or_root(attacker, attacker->atck_mask & 0x01)->atck_serial;
    // The ring the hit-once filter reads: the root's for a part acting for it.
    ring_put(or_root(victim, victim->atck_mask & 0x01), s);

    if (shield) {
        attacker->given_hit |= 0x80;
        victim->hit_result |= 0x80;
        // Joining the masks means a barrier (0x08) or clash (0x10) needs the bit on both sides,
        // and also a target row with both 0x88 flags.
        const u8 m = attacker->atck_mask & victim->defence_mask;
        if (victim->defence_mask & 0x04) victim->hit_result |= 0x20;
        if ((m & 0x08) && special) {
            attacker->given_hit |= 0x40;
            victim->hit_result |= 0x20;
        }
        if ((m & 0x10) && special) {
            CpSnd_comn_se(victim, 0x12);
            // A clash replaces the byte on both sides, dropping the guard bit 0x80 just set on the
            // victim, so the guard test below is passed over. The attacker is recorded as having
            // been hit too.
            victim->hit_result = attacker->hit_result = 0x11;
            attacker->recv_param = 0;
            attacker->last_attacker = victim;
            attacker->last_attacker_root = vroot;
            attacker->recv_row = w_addr;
            attacker->hit_part = 0;
            ring_put(attacker, s);
            if (PlWork* t = unit_record(or_root(attacker, attacker->atck_mask & 0x01))) {
                t->obj.stagger = 0;
                t->obj.recover_timer = 80;
            }
            attacker->hit_result |= 0x40;
            if (PlWork* t = unit_record(or_root(victim, victim->atck_mask & 0x01))) {
                t->obj.stagger = 0;
                t->obj.recover_timer = 80;
            }
            victim->hit_result |= 0x40;
        }
    }

    ObjWork* t_obj = or_root(victim, victim->defence_mask & 0x01);
    PlWork* t = unit_record(t_obj);
    const s32 limit = campaign() ? 2 : 1;
    if (victim->hit_result & 0x80) {
        // A strong enough blow breaks the guard: with guard_limit 50, impact 50 sets 0x40 and 49
        // does not. Act flags 0x2000 and 0x4000 rule this out.
        if (t && t_obj->kind == OBJ_MECH && !(t->act_flags & 0x6000) && w->impact >= t->guard_limit)
            victim->hit_result |= 0x40;
    } else if (t && t_obj->kind <= limit) {
        // With none of the flags 0x7000 the normal stagger rule applies, with 0x1000 the heavy
        // one; 0x2000 or 0x4000 without 0x1000 leaves the counter alone.
        if (!(t->act_flags & 0x7000)) stagger_hit(t, victim, w->impact, false);
        else if (t->act_flags & 0x1000) stagger_hit(t, victim, w->impact, true);
    }
    // A guard that held takes back the earlier bits except 0x20 and 0x40, so an earlier broken
    // guard does not carry over: old 0x41 and new 0x81 give 0x81.
    if ((victim->hit_result & 0x80) && !(victim->hit_result & 0x40)) victim->hit_result |= old_bits & ~0x60;

    if (victim->hit_result & 0x10) {
        hit_dir_calc(a, d, 2);
        // Half a turn is added in 16 bits: yaw 0x2000 becomes 0xa000, which s16 holds as -0x6000.
        or_root(attacker, attacker->atck_mask & 0x01)->hit_yaw = s16(t_obj->hit_yaw + 0x8000);
        for (int j = 0; j < 3; j++) aroot->space_hit_vec[j] = -vroot->space_hit_vec[j];
    } else {
        hit_dir_calc(a, d, w->dir_mode);
    }

    s32 dmg = DamageCalc(attacker, victim);
    if (victim->hit_result & 0x30) dmg = 0;
    // The count already includes this hit, so with mask bit 0x02 a damage of 90 gives 90, 45, then
    // 30 on successive hits of the same shape.
    if ((attacker->atck_mask & 0x02) && a->hit_count) dmg = s32(f32(dmg) / f32(a->hit_count));

    if (mech_or_brontar(aroot) && reinterpret_cast<PlWork*>(aroot)->cfg.cpu_pilot == 0 &&
        victim->kind <= OBJ_BRONTAR && victim->team != attacker->team)
        aroot->damage_dealt += dmg;

    // A part that defends for its root passes the damage on to it, but a struck shield takes the
    // damage itself.
    ObjWork* damaged = (victim->defence_mask & 0x01) && !shield ? vroot : victim;
    if (DamageAdd(damaged, dmg)) {
        const s32 r = ForceGageAdd(victim);
        // In the campaign a marked target or a root with cpu_pilot 0 also counts as a final blow
        // when ForceGageAdd gives zero; other games go by that result alone.
        if (campaign()) {
            const PlWork* vr = unit_record(vroot);
            if (r || (vr && vroot->target_mark) || (mech_or_brontar(vroot) && vr->cfg.cpu_pilot == 0))
                set_final_blow(aroot, vroot, w);
        } else if (r) {
            set_final_blow(aroot, vroot, w);
            Set0aSet(damaged, final_sd_type[w->hit_sound & 15]);
        }
        DestroyResultSet(attacker, victim);
    }
    info_param0_set(victim);

    if (attacker->atck_mask & 0x01) {
        aroot->given_hit = attacker->given_hit;
        aroot->given_param = attacker->given_param;
        aroot->last_victim = attacker->last_victim;
        aroot->last_victim_root = attacker->last_victim_root;
        if (attacker->hit_result & 0x10) {
            aroot->hit_result = attacker->hit_result;
            aroot->recv_param = attacker->recv_param;
            aroot->last_attacker = attacker->last_attacker;
            aroot->last_attacker_root = attacker->last_attacker_root;
            aroot->recv_row = attacker->recv_row;
            ring_put(aroot, s);
        }
    }
    // The root learns of a guarded or staggering hit. With 0x40 it gets the whole byte, while a
    // held guard is cut to plain 0x80. Its ring takes the serial as well.
    if ((victim->defence_mask & 0x01) && (victim->hit_result & 0xc0) && vroot != victim) {
        vroot->hit_result = (victim->hit_result & 0x40) ? victim->hit_result : 0x80;
        vroot->recv_param = victim->recv_param;
        vroot->last_attacker = victim->last_attacker;
        vroot->last_attacker_root = victim->last_attacker_root;
        vroot->recv_row = victim->recv_row;
        ring_put(vroot, s);
    }

    ObjWork* p_obj = or_root(attacker, attacker->atck_mask & 0x01);
    if ((t_obj->hit_result & 0x10) && (p_obj->hit_result & 0x10)) {
        if (mech_or_brontar(t_obj) && mech_or_brontar(p_obj)) {
            combo_up(t_obj);
            combo_up(p_obj);
        }
    } else if (!shield && t && t_obj->kind <= limit && t_obj->stagger <= 0) {
        // stagger_hit has already lowered the counter, so this hit counts when it emptied the
        // counter or found it empty.
        combo_up(t_obj);
    }

    // Runs last because the clash mark tests the settled hit_result of both sides.
    marks(a, d, w, special);
}
