// Routes, escape, arcs, turret slots and turret machines of the battleships.
#include "heavy/battleship/bs_route.h"

#include <cmath>

#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_main.h"
#include "heavy/battleship/bs_work.h"
#include "battle/one_work.h"
#include "opponents/em_ai.h"
#include "platform/vu0.h"
#include "services/sound.h"
#include "unit/pl_target.h"
#include "weapons/shells/boss.h"
#include "weapons/shells/shell.h"
#include "weapons/effects/effect.h"
#include "world/floor.h"
#include "world/hit_set.h"

namespace {
// Wraps to -0x8000 to 0x7fff: 0xc000 becomes -0x4000.
s32 s16angle(s32 a) { return s32(s16(a & 0xffff)); }
}  // namespace

// Spins left from an earlier movement would go on turning the ship, so they are cleared before the
// route starts at its first point.
void bs_route_begin(PlWork* u, BsRoute* r, BsWaypoints wp, BsOrders order, s32 count) {
    spin_x(u) = spin_y(u) = spin_z(u) = 0;
    bs_route_start(u, r, wp, order, count, 0);
}

// The route keeps pointers to both tables, which must therefore outlive it. Count and index are
// stored in an s8, which limits a route to 127 points.
void bs_route_start(PlWork* u, BsRoute* r, BsWaypoints wp, BsOrders order, s32 count, s32 start) {
    if (start < 0 || start >= count) {
        KX_TRACE("bs route start %d past the end of a %d-point route: from 0", start, count);
        start = 0;
    }
    r->wp_table = wp;
    r->order_table = order;
    r->count = s8(count);
    r->wp_index = s8(start);
    r->climb_step = 0;
    // Steering, climbing and the arrival test work on this copy of the waypoint, not on the table.
    for (int k = 0; k < 4; k++) track_pt(u)[k] = wp[start][k];
}

// Once the ship is within the radius, takes the next waypoint and returns 1; until then it returns
// 0 and changes nothing.
s32 bs_route_arrive(PlWork* u, BsRoute* r, f32 radius) {
    if (!TptDisCheck(u, radius)) return 0;
    // Each waypoint has four successors and one is drawn. Repeating an entry weights it: a row of
    // 2, 2, 2, 5 leads to point 2 three times in four. The entries are used unchecked, so they
    // must be valid waypoint numbers.
    const s32 next = r->order_table[r->wp_index][Rnd() & 3];
    r->wp_index = s8(next);
    for (int k = 0; k < 4; k++) track_pt(u)[k] = r->wp_table[next][k];
    // Back to 0 with no vertical speed, so that bs_route_height judges the new waypoint's height
    // from scratch.
    r->climb_step = 0;
    u->obj.vec[1] = 0.0f;
    KX_TRACE("bs route slot %d waypoint %d", u->cfg.slot, next);
    return 1;
}

// Sets only the yaw and roll spins and, at the bank limit, the roll angle; bs_spin_move turns the
// ship by them afterwards. Angles are compared unsigned, so a heading error up to 0x8000 means a
// turn to the positive side and anything above it a turn to the negative side.
void bs_route_steer(PlWork* u, const BsRouteParam& p, bool bank) {
    ObjWork& o = u->obj;
    const f32* tp = track_pt(u);
    const s32 h = gArcTan2(tp[0] - o.pos[0], tp[2] - o.pos[2]) & 0xffff;
    const s32 rel = (h - o.ang[1]) & 0xffff;
    const s32 az = o.ang[2] & 0xffff;
    s32& sy = spin_y(u);
    s32& sz = spin_z(u);
    // Within 0x800, or 11.25 degrees, of the target the yaw spin runs down to 0. It is held there
    // instead of changing sign: a spin of 5 with a step of 8 becomes 0, not -3.
    if (rel <= 0x800 || rel >= 0xf800) {
        if (sy > 0) sy = sy - p.yaw_step < 0 ? 0 : sy - p.yaw_step;
        else if (sy < 0) sy = sy + p.yaw_step > 0 ? 0 : sy + p.yaw_step;
        if (!bank) return;
        if (az == 0) sz = 0;
        else if (az < 0x8000) sz = -p.bank_step;
        else sz = p.bank_step;
    } else if (rel <= 0x8000) {
        sy += p.yaw_step;
        if (sy > p.yaw_max) sy = p.yaw_max;
        if (!bank) return;
        // A positive turn rolls to the negative side. With bank_max 0x1000 a roll angle between
        // 0x8000 and 0xf000 is set to 0xf000 and the roll stops there.
        if (az >= 0x8000 && az <= 0x10000 - p.bank_max) {
            o.ang[2] = 0x10000 - p.bank_max;
            sz = 0;
        } else if (rel >= p.bank_from) {
            // A new bank starts only from a heading error of bank_from. Below that the roll spin
            // stays as it was.
            sz = -p.bank_step;
        }
    } else {
        sy -= p.yaw_step;
        if (sy < -p.yaw_max) sy = -p.yaw_max;
        if (!bank) return;
        // Mirror of the branch above: a negative turn rolls to the positive side, up to bank_max.
        if (az >= p.bank_max && az <= 0x8000) {
            o.ang[2] = p.bank_max;
            sz = 0;
        } else if (rel <= 0x10000 - p.bank_from) {
            sz = p.bank_step;
        }
    }
}

// Vertical speed that brings the ship to the waypoint's height in the time the straight line takes
// at the given speed. With 500 units to go, 100 of them upwards, and a speed of 5 it takes 100
// updates and climbs 1.0 per update.
static f32 climb_rate(PlWork* u, f32 speed) {
    const f32* tp = track_pt(u);
    const f32* pos = u->obj.pos;
    const f32 dx = tp[0] - pos[0], dy = tp[1] - pos[1], dz = tp[2] - pos[2];
    f32 t = speed != 0.0f ? std::sqrt(dx * dx + dy * dy + dz * dz) / speed : 0.0f;
    // With no speed or no distance left the time would be 0, and the division below needs a value.
    if (t == 0.0f) t = 0.0001f;
    return dy / t;
}

// climb_step 0 chooses a direction or levels the nose, 1 climbs and 2 descends. Only the pitch
// spin, the pitch limit and the vertical speed are set here; the position changes elsewhere.
void bs_route_height(PlWork* u, BsRoute* r, const BsRouteParam& p, bool at_speed) {
    ObjWork& o = u->obj;
    const f32 goal = track_pt(u)[1];
    const s32 ax = o.ang[0] & 0xffff;
    s32& sx = spin_x(u);
    switch (r->climb_step) {
    case 0:
        if (o.pos[1] < goal || o.pos[1] > goal) {
            const bool up = o.pos[1] < goal;
            r->climb_step = up ? 1 : 2;
            sx = up ? -p.pitch_step : p.pitch_step;
            // With a fixed climb speed the rate is worked out once, at the start. With at_speed
            // the climbing and descending steps renew it in each update, because the ship's own
            // speed may be changing.
            if (!at_speed) o.vec[1] = climb_rate(u, p.climb_speed);
        } else if (ax == 0) {
            sx = 0;
        } else {
            // At the right height the pitch goes back to 0 by the shorter side.
            sx = ax < 0x8000 ? -p.pitch_step : p.pitch_step;
        }
        break;
    case 1:
        if (o.pos[1] >= goal) {
            // At or past the goal the step returns to 0, and the next update judges the height
            // afresh.
            r->climb_step = 0;
            o.vec[1] = 0.0f;
            break;
        }
        if (at_speed) o.vec[1] = climb_rate(u, o.speed);
        // A climb pitches to the negative side, so the limit is counted down from a full turn:
        // pitch_max 0x800 stops the nose at 0xf800.
        if (ax >= 0x8000 && ax <= 0x10000 - p.pitch_max) {
            o.ang[0] = 0x10000 - p.pitch_max;
            sx = 0;
        }
        break;
    case 2:
        if (o.pos[1] <= goal) {
            r->climb_step = 0;
            o.vec[1] = 0.0f;
            break;
        }
        if (at_speed) o.vec[1] = climb_rate(u, o.speed);
        if (ax >= p.pitch_max && ax <= 0x8000) {
            o.ang[0] = p.pitch_max;
            sx = 0;
        }
        break;
    default: break;
    }
}

bool bs_held(const PlWork* u) { return Sys->clear_step < 5 && u->obj.clear_hold; }

// Applies the spins that steering and climbing have set, so it has to run after them in an update.
// The mask wraps each angle into 0 to 0xffff.
void bs_spin_move(PlWork* u) {
    ObjWork& o = u->obj;
    o.ang[0] = (o.ang[0] + spin_x(u)) & 0xffff;
    o.ang[1] = (o.ang[1] + spin_y(u)) & 0xffff;
    o.ang[2] = (o.ang[2] + spin_z(u)) & 0xffff;
    EmRateXZ2(&o);
}

// Lays the ship on the floor by probing three points around it, one behind and two ahead, and
// taking pitch and roll from their heights. The yaw is only read.
void bs_floor_tilt(PlWork* u, f32 rear_drop) {
    ObjWork& o = u->obj;
    auto floor_at = [](f32 x, f32 y, f32 z) {
        const f32 p[4] = {x, y, z, 1.0f};
        return GetFloorHit(p);
    };
    const s32 ay = o.ang[1];
    const s32 back = (ay + 0x8000) & 0xffff;
    // The rear probe starts rear_drop below the ship, and the height it finds is the starting
    // height of both front probes.
    const f32 rear = floor_at(o.pos[0] + 50.0f * gSin(back), o.pos[1] - rear_drop, o.pos[2] + 50.0f * gCos(back));
    // 0x1605 is about 31 degrees. At 58.3 units out that puts the front points 50 ahead and 30 to
    // either side, which gives the 60 across and 100 lengthwise used below.
    const s32 a1 = (ay + 0x1605) & 0xffff, a2 = (ay - 0x1605) & 0xffff;
    const f32 h1 = floor_at(o.pos[0] + 58.3f * gSin(a1), rear, o.pos[2] + 58.3f * gCos(a1));
    const f32 h2 = floor_at(o.pos[0] + 58.3f * gSin(a2), rear, o.pos[2] + 58.3f * gCos(a2));
    o.ang[2] = gArcTan2(h1 - h2, 60.0f) & 0xffff;
    // A rear higher than the mean of the front gives a positive pitch, which is nose down.
    o.ang[0] = gArcTan2(rear - (h1 + h2) * 0.5f, 100.0f) & 0xffff;
}

// Each group has its own timer. After a burst it is set to 16, takes 16 updates to reach 0 and
// fires in the one after, so bursts lie 17 updates apart.
void bs_spray(PlWork* u, s8* timers, const BsSprayGroup* groups, s32 n, const char* tag) {
    for (s32 g = 0; g < n; g++) {
        if (timers[g] != 0) {
            timers[g]--;
            continue;
        }
        timers[g] = 16;
        // The points are in hull space, so they need the hull matrix loaded before the conversion.
        gLoadMatrix(u->parts_mtx[0]);
        for (s32 i = 0; i < groups[g].count; i++) {
            f32 p[4];
            gCalcPoint(groups[g].pts[i], p);
            DashSmokeSet2(u, p);
        }
        KX_TRACE("%s slot %d group %d", tag, u->cfg.slot, g);
    }
}

void bs_straight_move(PlWork* u) {
    ObjWork& o = u->obj;
    if (o.step != 1) return;
    o.pos[0] += o.speed * gSin(o.ang[1] & 0xffff);
    o.pos[1] += o.vec[1];
    o.pos[2] += o.speed * gCos(o.ang[1] & 0xffff);
}

// Moves a departing ship and ends it after erase_dist. While held it does not move, so nothing is
// added to the distance either.
bool bs_depart(PlWork* u, s8 carry, f32* travelled, f32 erase_dist) {
    ObjWork& o = u->obj;
    if (!bs_held(u)) EmRateXZ2(&o);
    // A ship that carries the centre takes it along and returns before the distance is counted, so
    // it does not leave by this path.
    if (carry == 1) {
        for (int k = 0; k < 4; k++) Sys->space_centre[k] = o.pos[k];
        return false;
    }
    // old_pos was stored at the start of the update, so this is the path of this one update.
    const f32 dx = o.pos[0] - o.old_pos[0], dy = o.pos[1] - o.old_pos[1], dz = o.pos[2] - o.old_pos[2];
    *travelled += std::sqrt(dx * dx + dy * dy + dz * dz);
    if (*travelled < erase_dist) return false;
    // The vital is left alone, so a ship that still has some goes to its type's die hook in bs_die
    // and not through the sinking.
    o.phase = PHASE_DIE;
    PushHitWork(&o);
    KX_TRACE("bs slot %d gone after %.1f", u->cfg.slot, double(*travelled));
    return true;
}

// Here the track point is an offset from the moving centre and not a waypoint in the world.
void bs_ride_centre(PlWork* u) {
    for (int k = 0; k < 3; k++) u->obj.pos[k] = track_pt(u)[k] + Sys->space_centre[k];
}

// Returns 1 only when the ship has left, so that the caller can stop working on it. A negative
// last_wp switches the leaving off, and outside the campaign a ship keeps following the route.
s32 bs_route_fly(PlWork* u, BsRoute* r, const BsRouteParam& p, bool escape_on, s32 last_wp) {
    if (TptDisCheck(u, p.arrive)) {
        if (bs_campaign() && last_wp >= 0 && r->wp_index == last_wp) {
            u->obj.phase = PHASE_DIE;
            PushHitWork(&u->obj);
            KX_TRACE("bs slot %d leaves at waypoint %d", u->cfg.slot, last_wp);
            return 1;
        }
        // Tests the same radius again and therefore goes on to the next waypoint.
        bs_route_arrive(u, r, p.arrive);
    }
    bs_route_steer(u, p, true);
    // During a campaign escape the climb follows the ship's own speed, which bs_escape keeps
    // changing.
    bs_route_height(u, r, p, bs_campaign() && escape_on);
    return 0;
}

// Picks the slow speed inside the enter area and the fast one outside, and starts the distance
// count that bs_travel adds to.
void bs_cruise_start(PlWork* u, BsTravel* t, const BsEscapeParam& p) {
    u->obj.speed = TarEreaInCk(&u->obj, p.enter) ? p.slow : p.fast;
    u->obj.vec[1] = 0.0f;
    t->travelled = 0.0f;
}

// Exactly one mode runs per update: the route comes before the cruise, and the cruise before
// riding the centre. True is returned only when the ship has gone.
bool bs_travel(PlWork* u, BsTravel* t, BsRouteFn route, bool leave_on_escape) {
    ObjWork& o = u->obj;
    if (t->route_on) {
        if (!bs_held(u)) {
            route(u);
            bs_spin_move(u);
        }
    } else if (t->cruise_on) {
        if (!bs_held(u)) EmRateXZ2(&o);
        // Only the value 1 carries the centre. Any other non-zero value waits until start_dist has
        // been flown and is then turned into 1.
        if (t->carry_centre == 1) {
            for (int k = 0; k < 4; k++) Sys->space_centre[k] = o.pos[k];
            return false;
        }
        const f32 dx = o.pos[0] - o.old_pos[0], dy = o.pos[1] - o.old_pos[1], dz = o.pos[2] - o.old_pos[2];
        t->travelled += std::sqrt(dx * dx + dy * dy + dz * dz);
        if (t->to_centre) {
            if (t->travelled < t->start_dist) return false;
            if (t->carry_centre != 0) {
                t->carry_centre = 1;
                KX_TRACE("bs slot %d carries the centre", u->cfg.slot);
            } else {
                // With the cruise off, later updates fall through to riding the centre, if that is
                // set.
                t->cruise_on = 0;
                o.speed = 0.0f;
                KX_TRACE("bs slot %d stops at the centre", u->cfg.slot);
            }
            return false;
        }
        // With leave_on_escape the distance alone is not enough: the ship keeps cruising until
        // escape_on is set as well.
        if (t->travelled < t->erase_dist || (leave_on_escape && !t->escape_on)) return false;
        o.phase = PHASE_DIE;
        PushHitWork(&o);
        KX_TRACE("bs slot %d gone after %.1f", u->cfg.slot, double(t->travelled));
        return true;
    } else if (t->ride_centre) {
        bs_ride_centre(u);
    }
    return false;
}

// Acts on campaign mission units only. Step 0 waits until the ship is inside the area, step 1
// brings it to the slow speed until it is out again, and step 2 speeds it away.
void bs_escape(PlWork* u, s8* step, const BsEscapeParam& p) {
    ObjWork& o = u->obj;
    if (!bs_campaign() || !o.mission_unit) return;
    switch (*step) {
    case 0:
        if (TarEreaInCk(&o, p.enter)) {
            *step = 1;
            KX_TRACE("bs escape slot %d inside", u->cfg.slot);
        }
        break;
    case 1:
        // With a rise the ship speeds up to slow, without one it brakes down to it. The test comes
        // before the change, so a step may overshoot and is corrected in the next update: with
        // slow 2.0 and rise 0.3, 1.9 becomes 2.2 and then 2.0.
        if (p.rise != 0.0f) o.speed = o.speed < p.slow ? o.speed + p.rise : p.slow;
        else o.speed = o.speed > p.slow ? o.speed - p.step : p.slow;
        if (TarEreaOutCk(&o, p.leave)) {
            *step = 2;
            o.hit_off = 1;
            // Counted once per ship, since the step has moved on to 2. From here on hits are
            // switched off too.
            OneWork.target_escaped[o.team & 1]++;
            KX_TRACE("bs escape slot %d out", u->cfg.slot);
        }
        break;
    case 2:
        // Once a result stands the ship goes back to the slow speed instead of gaining more.
        if (Sys->result == 0) o.speed = o.speed < p.fast ? o.speed + p.step : p.fast;
        else o.speed = o.speed > p.slow ? o.speed - p.step : p.slow;
        break;
    default: break;
    }
}

// Bearings are unsigned, so an arc across 0 becomes two ranges: -0x1000 to 0x2000 gives 0xf000 to
// 0xffff and 0 to 0x2000. An arc that does not cross 0 is stored twice, so a test of both ranges
// still works.
BsArc bs_signed_arc(s32 lo, s32 hi) {
    if (lo < 0) return {0x10000 + lo, 0xffff, 0, hi};
    return {lo, hi, lo, hi};
}
bool bs_arc_takes(const BsArc& a, s32 b) { return (b >= a.lo1 && b <= a.hi1) || (b >= a.lo2 && b <= a.hi2); }

ObjWork* bs_search(PlWork* ship, f32 range, const BsArc& a, s32 limit, s32 node) {
    return BsAtRangeCheck2(ship, a.lo1, a.hi1, a.lo2, a.hi2, limit, node, range);
}

// When the turret is gone, its slot is emptied and its parts are taken out of the ship's mask.
// Later calls then stop at the empty slot and leave the mask alone.
s32 bs_turret_alive(PlWork* ship, ObjWork** slot, u32* take, u32 parts) {
    ObjWork* w = *slot;
    if (!w) return 0;
    // The take count rules out a record that was taken again. A turret still in its init phase
    // counts as alive even with no vital.
    if (w->alive && w->take_count == *take && (w->vital > 0 || w->phase == PHASE_INIT)) return 1;
    *slot = nullptr;
    ship->part_bits &= ~parts;
    KX_TRACE("bs turret down slot %d parts %#x mask %#x", ship->cfg.slot, parts, ship->part_bits);
    return 0;
}

// The inverse node matrix brings the world point into the node's own space, so the result is
// relative to where the node points now: 0 is straight ahead along its z axis. It leaves the
// inverse as the loaded matrix.
s32 bs_local_bearing(PlWork* ship, s32 node, const f32* point, f32* dir_out) {
    sceVu0FMATRIX inv;
    sceVu0InversMatrix(inv, ship->parts_mtx[node]);
    gLoadMatrix(inv);
    f32 l[4];
    const f32 p[4] = {point[0], point[1], point[2], 1.0f};
    gCalcPoint(p, l);
    const f32 n = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    // A point on the node's origin has no direction, so the zeros stay and the division is
    // skipped.
    if (n != 0.0f)
        for (int k = 0; k < 3; k++) l[k] /= n;
    if (dir_out)
        for (int k = 0; k < 3; k++) dir_out[k] = l[k];
    return s16angle(gArcTan2(l[0], l[2]));
}

// Called before the shells are made. The target is handed on as a unit record, so only unit
// objects may be passed here.
void bs_aim_shells(PlWork* ship, ObjWork* target) {
    if (bs_campaign() && target) EmPlHitWorkSet(&ship->obj, reinterpret_cast<PlWork*>(target));
}

// A turret with one axis: state 0 waits and searches, 1 turns, 2 fires all rows at once and 3
// cools down before the next search.
void bs_turret1(PlWork* ship, const BsTurretDef& d, BsTurret t, s32 slot) {
    s32& yaw = node_ang_y(ship, d.node);
    switch (*t.state) {
    case 0: {
        if (*t.wait != 0) {
            (*t.wait)--;
            break;
        }
        *t.wait = bs_campaign() ? d.wait_campaign : d.wait_other;
        // The wait has been reloaded by now, so a search that finds nothing also has to wait
        // before the next try.
        ObjWork* e = bs_search(ship, d.range, d.arc, d.limit, 0 + d.node);
        if (!e) break;
        *t.target = e;
        *t.state = 1;
        // The bearing is relative to the turret's present direction, so the present yaw is added
        // to get the angle to reach. It is worked out once: the turret does not follow a target
        // that moves while it turns.
        const s32 a = bs_local_bearing(ship, d.node, e->pos, nullptr);
        *t.aim = (yaw + a) & 0xffff;
        if (d.yaw_limit) *t.aim = d.yaw_limit(*t.aim);
        *t.rate = ((*t.aim - yaw) & 0xffff) < 0x8000 ? 0x80 : -0x80;
        KX_TRACE("bs turret %d slot %d found slot %d at %.1f %.1f aim %#x rate %d", slot, ship->cfg.slot,
                 e->root_slot, e->pos[0], e->pos[2], *t.aim, *t.rate);
        break;
    }
    case 1: {
        const s32 dd = (*t.aim - yaw) & 0xffff;
        // The tolerance is half the turning step of 0x80, so the turret cannot step across the aim
        // without stopping: with 0xb0 left, one step leaves 0x30 and the next update sets the yaw
        // exactly.
        if (dd <= 0x40 || dd >= 0xffc0) {
            yaw = *t.aim;
            *t.rate = 0;
            *t.state = 2;
        } else {
            yaw = (yaw + *t.rate) & 0xffff;
        }
        break;
    }
    case 2:
        *t.state = 3;
        *t.cool = 30;
        bs_aim_shells(ship, *t.target);
        // The shells take successive rows: row 8 with three shells uses 8, 9 and 10.
        for (s32 k = 0; k < d.shells; k++) bs_shell(ship, d.shell, d.row + k);
        CpSnd_bs_vo(&ship->obj, d.sound);
        KX_TRACE("bs turret %d slot %d fires yaw %#x", slot, ship->cfg.slot, yaw);
        break;
    case 3:
        // From 30 this takes 30 updates to count down, and the one after returns to searching.
        if (*t.cool == 0) *t.state = 0;
        else (*t.cool)--;
        break;
    default: break;
    }
}

ObjWork* bs_shell(PlWork* ship, BsShell family, s32 row) {
    // Indexed by the family value, so the order must follow the enumerators, and a family outside
    // 0 to 6 must not be passed. The switch sends the one it does not name to Shl1dSet.
    static const char* const names[7] = {"Shl01Set", "Shl02Set2", "Shl03Set", "Shl1dSet",
                                         "Shl02Set", "Shl19Set",  "Shl09Set"};
    KX_TRACE("bs shot slot %d %s %#x", ship->cfg.slot, names[family], row);
    switch (family) {
    case kBsBeam: return Shl01Set(&ship->obj, row);
    case kBsBullets: return Shl02Set2(&ship->obj, row);
    case kBsCannon: return Shl03Set(&ship->obj, row);
    case kBsBullet: return Shl02Set(&ship->obj, row);
    case kBsBay: return Shl19Set(&ship->obj, row);
    case kBsSub: return Shl09Set(&ship->obj, row);
    default: return Shl1dSet(&ship->obj, row);
    }
}
void bs_loop_start(PlWork* ship, s32 loop) {
    KX_TRACE("bs loop start slot %d loop %d", ship->cfg.slot, loop);
    CpSnd_pl_vo_loop_start(&ship->obj, loop, 0);
}
void bs_loop_stop(PlWork* ship, s32 loop) {
    KX_TRACE("bs loop stop slot %d loop %d", ship->cfg.slot, loop);
    CpSnd_pl_vo_loop_stop(&ship->obj, loop, 0);
}

// Limits are signed and the result is unsigned: 0xf000 with limits -0x800 and 0x800 is read as
// -0x1000, held at -0x800 and returned as 0xf800.
s32 bs_clamp(s32 angle, s32 lo, s32 hi) {
    s32 a = s16angle(angle);
    if (a > hi) a = hi;
    if (a < lo) a = lo;
    return a & 0xffff;
}

// Direction from a node to a world point in the node's own axes, after an optional extra turn of
// that frame about z. The result has length 1, or is zero when the point lies on the node.
void bs_local_dir(PlWork* ship, s32 node, s32 quarter, const f32* point, f32* dir_out) {
    sceVu0FMATRIX frame, inv;
    gLoadMatrix(ship->parts_mtx[node]);
    if (quarter) gRotateAZ(quarter & 0xffff);
    gGetMatrix(frame);
    sceVu0InversMatrix(inv, frame);
    gLoadMatrix(inv);
    const f32 p[4] = {point[0], point[1], point[2], 1.0f};
    f32 l[4];
    gCalcPoint(p, l);
    const f32 n = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    for (int k = 0; k < 3; k++) dir_out[k] = n != 0.0f ? l[k] / n : l[k];
}

namespace {

// Returns a reference into the ship's node angles, so axis_turn turns the real node through it.
s32& axis_angle(PlWork* ship, const BsAxis& a) {
    return a.kind == kBsAxisZ ? node_ang_z(ship, a.node) : a.kind == kBsAxisY ? node_ang_y(ship, a.node)
                                                                             : node_ang_x(ship, a.node);
}
// A difference of exactly 0x8000 is equally far both ways and goes the negative way.
s32 shorter_way(s32 aim, s32 cur, s32 step) { return ((aim - cur) & 0xffff) >= 0x8000 ? -step : step; }
// One update of an axis toward its wanted angle; true once it is in.
bool axis_turn(PlWork* ship, const BsAxis& a, s32 aim, s32* rate) {
    // An axis the turret does not have counts as in place, so that it cannot hold back firing.
    if (a.node < 0) return true;
    s32& cur = axis_angle(ship, a);
    // Half a step on either side, so that a full step cannot jump over the wanted angle.
    const s32 tol = a.step / 2;
    const s32 d = (aim - cur) & 0xffff;
    if (d <= tol || d >= 0x10000 - tol) {
        cur = aim;
        *rate = 0;
        return true;
    }
    cur = (cur + *rate) & 0xffff;
    return false;
}

}  // namespace

// A turret with up to two axes, bearing and elevation, that fires either a volley or a burst. It
// goes through the same four states as bs_turret1, and both angles are likewise fixed when the
// target is found.
void bs_turret2(PlWork* ship, const BsTurretDef2& d, const BsTurretState& t, s32 slot) {
    switch (*t.state) {
    case 0: {
        if (*t.wait != 0) {
            (*t.wait)--;
            break;
        }
        *t.wait = bs_campaign() ? d.wait_campaign : d.wait_other;
        ObjWork* e = bs_search(ship, d.range, d.arc, d.limit, d.search_node);
        if (!e) break;
        *t.target = e;
        *t.state = 1;
        if (d.bearing.node < 0 && d.elev.node < 0) {
            // A fixed weapon fires from the next update.
            *t.state = 2;
            // A burst uses cool as the gap between shots and shots as its counter, so both must be
            // 0 on entering state 2. The turning state does the same below.
            if (d.fire == kBsBurst) *t.cool = *t.shots = 0;
            KX_TRACE("bs turret %d slot %d found slot %d", slot, ship->cfg.slot, e->root_slot);
            break;
        }
        f32 p[3] = {e->pos[0], e->pos[1], e->pos[2]};
        // Aims 15 units above the target's position. The ground setting does this only outside
        // space stages.
        if (d.raise == kBsRaiseAlways || (d.raise == kBsRaiseGround && !Sys->space_stage)) p[1] += 15.0f;
        f32 l[3];
        if (d.bearing.node >= 0) {
            const s32 cur = axis_angle(ship, d.bearing) & 0xffff;
            bs_local_dir(ship, d.bearing.node, 0, p, l);
            const s32 b = gArcTan2(l[0], l[2]) + d.bearing.add;
            *t.aim = bs_clamp((cur + b) & 0xffff, d.bearing.lo, d.bearing.hi);
            *t.rate = shorter_way(*t.aim, cur, d.bearing.step);
        }
        if (d.elev.node >= 0) {
            const s32 cur = axis_angle(ship, d.elev) & 0xffff;
            bs_local_dir(ship, d.elev.node, d.elev.quarter, p, l);
            // The elevation is the angle of the height over the horizontal distance, so it does
            // not depend on the bearing. mirror turns the height round for a node that hangs the
            // other way up.
            const f32 h = std::sqrt(l[2] * l[2] + l[0] * l[0]);
            const s32 a = gArcTan2(d.elev.mirror ? -l[1] : l[1], h) + d.elev.add;
            *t.elev_aim = bs_clamp((cur - a) & 0xffff, d.elev.lo, d.elev.hi);
            *t.elev_rate = shorter_way(*t.elev_aim, cur, d.elev.step);
        }
        KX_TRACE("bs turret %d slot %d found slot %d aim %#x elev %#x", slot, ship->cfg.slot, e->root_slot,
                 d.bearing.node >= 0 ? *t.aim : 0, d.elev.node >= 0 ? *t.elev_aim : 0);
        break;
    }
    case 1: {
        // Both axes are turned before the results are combined. Calling them inside the condition
        // would leave the elevation standing still until the bearing was in.
        const bool in_b = axis_turn(ship, d.bearing, *t.aim, t.rate);
        const bool in_e = axis_turn(ship, d.elev, *t.elev_aim, t.elev_rate);
        if (in_b && in_e) {
            *t.state = 2;
            if (d.fire == kBsBurst) *t.cool = *t.shots = 0;
        }
        break;
    }
    case 2:
        // A volley fires its rows in one update and goes straight to the cool-down.
        if (d.fire == kBsVolley) {
            *t.state = 3;
            *t.cool = 30;
            bs_aim_shells(ship, *t.target);
            for (s32 k = 0; k < d.rows; k++) bs_shell(ship, d.shell, d.row + k);
            if (d.sound >= 0) CpSnd_bs_vo(&ship->obj, d.sound);
            KX_TRACE("bs turret %d slot %d fires", slot, ship->cfg.slot);
            break;
        }
        // In a burst cool counts the gap. It starts at 0, so the first shot is immediate, and the
        // reload of 4 puts shots five updates apart: a burst of 3 fires in updates 0, 5 and 10.
        if (*t.cool != 0) {
            (*t.cool)--;
            break;
        }
        *t.cool = 4;
        // The target is handed over again before each shot of the burst.
        bs_aim_shells(ship, *t.target);
        bs_shell(ship, d.shell, d.row);
        if (d.sound >= 0) CpSnd_bs_vo(&ship->obj, d.sound);
        KX_TRACE("bs turret %d slot %d fires %d", slot, ship->cfg.slot, *t.shots);
        // The last shot of the burst replaces the short gap with the cool-down of 30.
        if (++*t.shots >= d.burst) {
            *t.state = 3;
            *t.cool = 30;
        }
        break;
    case 3:
        if (*t.cool == 0) *t.state = 0;
        else (*t.cool)--;
        break;
    default: break;
    }
}
