// The damage of a hit, the vital it takes, and the physical helpers of the
// reactions and deaths.
#include <cmath>

#include "battle/nando_work.h"
#include "battle/one_work.h"
#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "platform/memory.h"
#include "services/pad.h"
#include "unit/pl_damage.h"
#include "unit/pl_work.h"
#include "world/floor.h"

namespace {

constexpr s8 kCampaign = 2;

bool campaign() { return Sys2->game_kind == kCampaign; }

// A unit record (pool byte -1) or null.
PlWork* unit_of(ObjWork* w) { return w && w->pool == -1 ? reinterpret_cast<PlWork*>(w) : nullptr; }

// Alive with life state init or main.
bool active(const ObjWork* w) { return w && w->alive && w->phase <= PHASE_MAIN; }

// The fraction is lost at every step, so small hits shrink faster than the factors suggest: 10 by
// 31 gives 9, not 9.7. A factor of 32 leaves the damage as it is.
s32 apply(s32 x, s32 f) { return x * f / 32; }

s32 clamp31(s32 v) { return v < 0 ? 0 : v > 31 ? 31 : v; }

// A type beyond the last row reads row 0 rather than past the end of the pointer tables.
s32 type_index(const PlWork* u) {
    const s32 t = u->cfg.unit_type;
    return t < kHoseiTypes ? t : 0;
}

// Column of the campaign tables: weapon level x 3 + CPU flag + partner flag.
s32 campaign_column(const PlWork* u) {
    // A level outside 0 to 4 counts as 0. A CPU partner at level 2 gets 2 x 3 + 1 + 1 = 8, the
    // third column of that level's group.
    s32 level = u->cfg.weapon_level;
    if (level < 0 || level > 4) level = 0;
    const s32 c = level * 3 + (u->cfg.cpu_pilot ? 1 : 0) + (u->cfg.partner == 1 ? 1 : 0);
    return c < 15 ? c : 14;
}

// The two kinds number their types from different bases, so the second table subtracts 0x20. A
// type without a row gets the neutral 32.
s32 campaign_attack(const PlWork* u) {
    const s32 t = u->cfg.unit_type;
    if (u->obj.kind == OBJ_BRONTAR) return t >= 0x20 && t <= 0x2a ? MaAtckHoseiTbl1[t - 0x20][campaign_column(u)] : 32;
    return t < 21 ? PlAtckHoseiTbl1[t][campaign_column(u)] : 32;
}

s32 campaign_damage(const PlWork* u) {
    const s32 t = u->cfg.unit_type;
    if (u->obj.kind == OBJ_BRONTAR) return t >= 0x20 && t <= 0x2a ? MaDamgHoseiTbl1[t - 0x20][campaign_column(u)] : 32;
    return t < 21 ? PlDamgHoseiTbl1[t][campaign_column(u)] : 32;
}

s32 combo_factor(s8 count) { return combo_adj_tbl[count < 0 ? 0 : count > 31 ? 31 : count]; }

s32 side_level(s32 team) { return clamp31(NandoWork.side_level[team & 1]); }

void copy3(f32* d, const f32* s) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

}  // namespace

s32 vital_index(const PlWork* u) {
    const s32 max = u->obj.vital_max;
    if (max == 0) return 0;
    // keep_vital holds the vital from before this update's hits, so several hits in one update
    // share one index. With 150 left of 300 it is 32 - 16 = 16; at zero vital the 32 is clamped to
    // 31.
    const s32 slot = u->cfg.slot < 5 ? u->cfg.slot : 0;
    return clamp31(32 - keep_vital[slot] * 32 / max);
}

s32 gauge_index(s32 team) {
    const SideGauge& g = Sys->gauge[team & 1];
    if (g.gauge_full == 0) return 0;
    return clamp31(32 - g.gauge_now * 32 / g.gauge_full);
}

const AtckRow* recv_row_of(const ObjWork* w) {
    return w && w->recv_row ? reinterpret_cast<const AtckRow*>(ee_ptr(w->recv_row)) : nullptr;
}

// Chains the attacker's factors, the defender's and then the global ones. Outside the campaign, a
// row damage of 100 between two human units at level 0 with full vital and gauges, the defender of
// type 0x02, goes 100 x 35 / 32 = 109, then 109 x 27 / 32 = 91; damage level 1 makes it 91 x 34 /
// 32 = 96.
s32 DamageCalc(ObjWork* attacker, ObjWork* defender) {
    const AtckRow* row = attacker->given_row ? reinterpret_cast<const AtckRow*>(ee_ptr(attacker->given_row)) : nullptr;
    if (!row) return 1;
    s32 x = row->damage;
    // An attacker without a root is its own root, so a shot uses its owner's level and vital while
    // a unit uses its own.
    ObjWork* root = attacker->root ? attacker->root : attacker;
    const s32 cpu = attacker->root_cpu ? 1 : 0;
    const s32 atck_class = row->atck_class & 3, factor_class = row->factor_class & 3;

    if (attacker->root_kind <= OBJ_BRONTAR) {
        if (PlWork* r = unit_of(root); r && active(root)) {
            x = apply(x, campaign() ? campaign_attack(r)
                                    : BaseAtckHoseiPtrTbl[cpu][atck_class][clamp31(r->cfg.unit_level)]);
            x = apply(x, VitalAtckHoseiPtrTbl[root->root_cpu ? 1 : 0][factor_class][vital_index(r)]);
        }
        // Stands outside the test of the root, so the team gauge still counts when the owner is no
        // longer active.
        if (attacker->team <= 1) x = apply(x, ForceAtckHoseiPtrTbl[cpu][factor_class][gauge_index(attacker->team)]);
    } else if (active(root)) {
        if (campaign()) {
            if (root->kind == OBJ_BATTLESHIP) {
                const PlWork* r = unit_of(root);
                const s32 t = r ? r->cfg.unit_type - 0x30 : -1;
                if (t >= 0 && t < 14) x = apply(x, AtckHoseiCom2[t]);
            } else if (root->kind == OBJ_ENEMY) {
                x = apply(x, AtckHoseiCom1[root->number & 15]);
            }
        } else if (attacker->team <= 1) {
            // Attackers of the other kinds have no unit level here; outside the campaign their
            // side's level picks the factor.
            x = apply(x, atck_hosei_com[side_level(attacker->team)]);
        }
    }

    if (defender->kind <= OBJ_BRONTAR) {
        if (PlWork* d = unit_of(defender)) {
            const s32 dcpu = defender->root_cpu ? 1 : 0, t = type_index(d);
            if (active(defender)) {
                x = apply(x, campaign() ? campaign_damage(d) : BaseDamgHoseiPtrTbl[dcpu][t][clamp31(d->cfg.unit_level)]);
                x = apply(x, VitalDamgHoseiPtrTbl[dcpu][t][vital_index(d)]);
            }
            if (defender->team <= 1) {
                x = apply(x, ForceDamgHoseiPtrTbl[dcpu][t][gauge_index(defender->team)]);
                // The combo factor follows the gauge factor and applies to teams 0 and 1 only. The
                // sharp drop of its table makes later hits of a combo count for little.
                x = apply(x, combo_factor(defender->combo_count));
            }
        }
    } else if (defender->kind <= OBJ_ENEMY) {
        if (campaign()) {
            if (defender->kind == OBJ_BATTLESHIP) x = apply(x, combo_factor(defender->combo_count));
        } else if (attacker->team <= 1) {
            // Indexed by the attacker's side level, not the defender's, unlike the factors of the
            // branch above.
            x = apply(x, damg_hosei_com[side_level(attacker->team)]);
        }
    }

    if (!campaign()) x = apply(x, config_hosei[Sys->opt_timer & 31]);
    x = apply(x, damg_level_hosei[Sys->damage_level & 3]);
    // A hit on the own team keeps an eighth in the campaign and half elsewhere.
    if (attacker->team == defender->team) x = campaign() ? x / 8 : x / 2;
    // The lying test looks at the root, so a hit on an object owned by a mech that lies down is
    // halved as well.
    const ObjWork* droot = defender->root ? defender->root : defender;
    if (const PlWork* dr = unit_of(const_cast<ObjWork*>(droot)))
        if (droot->kind == OBJ_MECH && active(droot) && (dr->act_flags & 0x2000)) x /= 2;
    // Truncation can bring a weak hit or a long combo to 0; it still costs one point.
    return x == 0 ? 1 : x;
}

s32 DamageAdd(ObjWork* unit, s32 damage) {
    // A unit already at 0 is turned away here, so further hits in the same update cannot report or
    // count its defeat twice.
    if (!unit || damage == 0 || unit->vital == 0 || !unit->last_attacker_root) return 0;
    // Once either team's gauge is empty, no more vital is taken.
    if (Sys->gauge[0].gauge_now == 0 || Sys->gauge[1].gauge_now == 0) return 0;
    // Must come before the subtraction: it keeps the vital from before this hit.
    unit->vital_shown = unit->vital;
    s32 v = unit->vital - damage;
    if (v < 0) v = 0;
    unit->vital = s16(v);
    if (campaign()) {
        if (v == 0 && unit->target_mark) {
            s8& n = OneWork.target_defeated[unit->team & 1];
            // The counter is a signed byte, so it stops at 127 instead of wrapping to a negative
            // count.
            if (n < 127) n++;
        }
    } else if (v == 0 && unit->last_attacker_root->kind >= OBJ_BATTLESHIP) {
        // Outside the campaign, an attacker root of kind OBJ_BATTLESHIP or above cannot finish a
        // unit: it is left with 1 and the function returns 0.
        unit->vital = 1;
    }
    return unit->vital == 0;
}

// Builds the class from three bits: 4 for the low parts, 2 for the limb parts, 1 for the row's
// reaction bit or a unit in the air. Part 14 is in both groups, so with the reaction bit set and
// no flags it gives 4 + 2 + 1 = 7.
s32 DamageSetSub(PlWork* u, const AtckRow* row) {
    const u8 part = u->obj.hit_part, flags = row ? row->react_flags : 0;
    const bool low = part <= 1 || (part >= 12 && part <= 18);
    const bool limb = (part >= 3 && part <= 10) || (part >= 13 && part <= 18);
    s32 c = row && (row->reaction & 2) ? 1 : 0;
    // Flag 4 suppresses this bit and beats flag 8, which forces it; 0x20 and 0x10 do the same for
    // the next bit.
    if (!(flags & 4) && ((flags & 8) || low)) c |= 4;
    if (!(flags & 0x20) && ((flags & 0x10) || limb)) c |= 2;
    if (flags & 1) c = 0;
    // Comes after the reset to class 0, so a unit in the air keeps bit 0 even then. The
    // knocked-down test comes last and replaces everything.
    if ((u->act_flags & 0x8) || u->move_kind == 7 || u->air_state) c |= 1;
    if (u->act_flags & 0x2000) c = 8;
    return c;
}

s32 DamageDirCalc(const PlWork* u, s32 axis, s32 mode) {
    const s32 hit = axis == 0 ? u->obj.hit_pitch : u->obj.hit_yaw;
    const s32 d = (hit - u->obj.ang[axis == 0 ? 0 : 1]) & 0xffff;
    // Adding an eighth of a turn centres each class on its direction. A difference of 0 gives
    // class 2, 0x4000 gives 3 and 0x8000 gives 0.
    if (mode == 0) return ((((d + 0x2000) & 0xffff) >> 14) + 2) & 3;
    // 1 when the hit angle lies within a quarter turn of the unit's own angle.
    return ((d + 0x4000) & 0xffff) < 0x8000 ? 1 : 0;
}

namespace {
void add_angle_offsets(PlWork* u, const AtckRow* row) {
    if (!row) return;
    // One offset step is a sixteenth of a turn, and the s16 cast wraps the angle. The stored
    // angles themselves change, so this must run once per hit.
    u->obj.hit_pitch = s16(u->obj.hit_pitch + row->pitch_ofs * 0x1000);
    u->obj.hit_yaw = s16(u->obj.hit_yaw + row->yaw_ofs * 0x1000);
}
}  // namespace

void DamageZuriRateSet(PlWork* u, const AtckRow* row) {
    add_angle_offsets(u, row);
    // Power 0 gives 10 x 1.7 / 32 = 0.53, which the deceleration uses up in about 6 units of time;
    // power 7 gives 2.66 and lasts about 31.
    u->obj.speed = zuri_pow_tbl[row ? row->push_power & 7 : 0] * 1.7f / 32.0f;
    u->obj.accel = -0.085f;
}

void DamageZuriRateMov(PlWork* u) {
    ObjWork& o = u->obj;
    f32 n[4] = {0, 1, 0, 0};
    GetFloorVec(&o, o.pos, n);
    gPushUnitMatrix();
    gRotateAZ(o.ang[2]);
    // The hit yaw replaces the unit's own yaw, so the local z axis points along the slide and the
    // normal's y and z show the slope in that direction.
    gRotateAY(o.hit_yaw);
    gRotateAX(o.ang[0]);
    sceVu0FMATRIX r;
    gGetMatrix(r);
    gPopMatrix(1);
    f32 local[4];
    CalcLocalVector(r, n, local);
    const f32 len = std::sqrt(local[1] * local[1] + local[2] * local[2]);
    // A normal along the unit's side axis leaves no share to divide: slide whole.
    const f32 k = len > 0.0f ? local[1] / len : 1.0f;
    const f32 rate = u->time_rate;
    // Only the horizontal share of the speed moves x and z: on a slope of 60 degrees along the
    // slide, k is 0.5. The height is then taken from the floor at the new place.
    o.pos[0] += o.speed * k * gSin(o.hit_yaw) * rate;
    o.pos[2] += o.speed * k * gCos(o.hit_yaw) * rate;
    o.speed += o.accel * rate;
    o.pos[1] = PlGetFloorHit(&o, o.pos);
}

void DamageButtRateSet(PlWork* u, const AtckRow* row) {
    add_angle_offsets(u, row);
    const f32 p = butt_pow_tbl[row ? row->push_power & 7 : 0] * 0.765f / 32.0f;
    // The pitch splits the push into level and upward speed. DamageButtRateMov lowers only the
    // upward part, so the flight is an arc with constant level speed.
    u->obj.speed = p * gCos(u->obj.hit_pitch);
    u->obj.vec[1] = p * gSin(u->obj.hit_pitch);
}

void DamageButtRateMov(PlWork* u) {
    ObjWork& o = u->obj;
    const f32 rate = u->time_rate;
    o.pos[0] += o.speed * gSin(o.hit_yaw) * rate;
    o.pos[2] += o.speed * gCos(o.hit_yaw) * rate;
    o.pos[1] += o.vec[1] * rate;
    o.vec[1] += -0.0595f * rate;
}

void DamageJumpSet(PlWork* u) {
    u->air_state = 1;
    u->move_kind = 7;
    // The air state set here is what DamageSetSub reads to put bit 0 into the class of a hit
    // during the flight.
    u->act_flags |= 0x8;
    u->obj.contact |= 0x20;
    u->floor_clamp_off = 2;
}

void DamageDownSet(PlWork* u) {
    u->air_state = 0;
    u->move_kind = 5;
    // Bit 0x2000 marks the unit as lying: DamageCalc then halves its damage and DamageSetSub
    // returns 8.
    u->act_flags = u16((u->act_flags & ~0x8) | 0x2000);
    u->obj.contact &= 0x0f;
    u->obj.vec[1] = 0.0f;
    u->obj.vec2[1] = 0.0f;
    u->floor_clamp_off = 0;
}

s32 DamageFloorCheck(PlWork* u) {
    ObjWork& o = u->obj;
    // A ridden object that is gone is let go before the floor is looked up.
    if (o.ride_flags && (!o.ride_obj || !o.ride_obj->alive)) {
        o.ride_flags = 0;
        o.ride_obj = nullptr;
    }
    o.pos[1] = PlGetFloorHit(&o, o.pos);
    const f32 h = o.pos[1] - o.old_pos[1];
    // With a step height of 2, a floor 3 lower is an edge: the old height returns and the timer
    // starts. One 3 higher blocks the move, and smaller changes are followed.
    if (h < -u->step_height) {
        u->edge_fall_timer = 30;
        o.pos[1] = o.old_pos[1];
        return 1;
    }
    if (h <= u->step_height) return 0;
    if (o.pos[0] != o.old_pos[0] || o.pos[2] != o.old_pos[2]) copy3(o.pos, o.old_pos);
    return 0;
}

s32 DamageLandCheck(PlWork* u) {
    ObjWork& o = u->obj;
    const u8 kind = o.dmg_kind, type = u->cfg.unit_type;
    f32 lift = 0.0f;
    // The tested point is normally raised to chest height, so the origin may sink below the floor
    // before the body counts as landed. The excluded kinds and types test the origin itself.
    if (o.kind != OBJ_BRONTAR && !(type >= 0x10 && type <= 0x12) && kind != 10 && kind != 11 && kind != 19 &&
        kind != 20)
        lift = type < 21 ? ButtChestHeight[type] : 0.0f;
    f32 p[4] = {o.pos[0], o.pos[1] + lift, o.pos[2], 1.0f};
    const f32 q[4] = {o.old_pos[0], o.old_pos[1] + lift, o.old_pos[2], 1.0f};
    s32 angle = 0;
    f32 floor_y = 0.0f;
    if (GetFloorAngle2(o.pos, &angle, &floor_y, &o) < 0) floor_y = 0.0f;
    if (p[1] > floor_y) return 0;
    f32 n[4] = {0, 1, 0, 0};
    GetFloorVec(&o, p, n);
    f32 dir[4] = {p[0] - q[0], p[1] - q[1], p[2] - q[2], 0.0f};
    // A step along the floor normal leads away from the surface, so it is no landing even below
    // the floor height. Steps too short to have a direction skip this test.
    if (gUnitVector(dir) >= 0.001f && gInnerProduct(n, dir) > 0.0f) return 0;
    // For a time after DamageFloorCheck reports an edge, the second slope limit applies.
    const s32 limit = u->edge_fall_timer > 0 ? u->land_ang2 : u->land_ang;
    if (angle < limit) {
        o.pos[1] = floor_y;
        return 1;
    }
    // Too steep to land on: the depth times the cosine is the distance to the surface along the
    // normal. A depth of 2 on a 60 degree slope pushes out by 1, and the flight goes on with a
    // tenth less speed.
    const f32 push = (floor_y - p[1]) * gCos(angle);
    for (int j = 0; j < 3; j++) o.pos[j] += n[j] * push;
    o.accel = 0.0f;
    o.speed *= 0.9f;
    return 0;
}

void DamageVibReq(PlWork* u, const AtckRow* row) {
    const u8 kind = u->obj.dmg_kind;
    s32 pattern = kind < 21 ? dmg_vib_tbl[kind] : 0;
    // Without a row, 0xff matches none of the cases and the pattern of the reaction kind stands.
    const u8 hk = row ? row->hit_kind : 0xff;
    if (hk == 4) pattern = 8;
    else if (hk == 3 && pattern == 2) pattern = 3;
    else if (hk == 2) pattern = 7;
    VibReq(u->cfg.slot, pattern);
}
