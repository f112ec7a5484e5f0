// Tracking points: where a CPU unit walks, how the point is renewed and kept
// reachable, the lever toward it, the lock-on upkeep and the campaign retreat.
#include <cmath>
#include <initializer_list>

#include "battle/one_work.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "opponents/em_ai.h"
#include "opponents/em_twin.h"
#include "unit/pl_init.h"
#include "unit/pl_work.h"

// clang-format off
const f32 EmTpXzTbl[16] = {30, 32, 35, 38, 40, 42, 45, 48, 50, 52, 55, 58, 60, 62, 65, 68};
// Offsets in 16-bit angle units, added to the target's facing. The row leans to the front: 0x0000
// fills two of the sixteen slots, the others come in left and right pairs such as 0x1800 and
// 0xE800 (33.75 degrees to either side), and the widest, 0x5000 and 0xB000, reach 112.5 degrees,
// so no point lies straight behind the target.
const s32 EmTpDirYTbl[16] = {0x0000, 0x0000, 0x1800, 0xE800, 0x2000, 0x2200, 0xE000, 0xDE00,
                             0x3000, 0x3200, 0xD000, 0xCE00, 0x4000, 0x5000, 0xC000, 0xB000};
// Stand-off radius of tactic 1 by AI type. em_t_point_ck subtracts 25 from the same entry to
// decide when the unit has come close enough to need a new point, so an entry changes both. The
// last two, 300 and 350, are rows 21 and 22, which EmInit gives to unit types 0x21 and 0x29.
const f32 EmTptBnCoverTbl[kAiTypes] = {250, 280, 250, 200, 200, 200, 200, 220, 220, 250, 250, 200,
                                       200, 200, 200, 200, 350, 350, 310, 250, 250, 300, 350};
// clang-format on

namespace {
using em_twin::human_unit;

bool campaign() { return Sys2->game_kind == 2; }
bool live(const ObjWork* w) { return w && w->alive; }

// Angle 0 lies along +z and 0x4000 along +x. The height tp[1] is left as it was, since walking
// needs x and z alone.
void point_at(f32* tp, const f32* centre, f32 r, s32 a) {
    tp[0] = centre[0] + r * gSin(a);
    tp[2] = centre[2] + r * gCos(a);
}
// Scatters a bearing in sixteen steps of 0x400, from b - 0x2000 to b + 0x1C00. A draw of 8 gives b
// itself, as 8 << 10 is 0x2000.
s32 spread(s32 b) { return b - 0x2000 + ((Rnd() & 15) << 10); }


// Used by the tactics that need a live target when there is none: the unit gathers 80 from the
// human unit, roughly on the side that unit faces, or has its own position as its point when no
// human unit lives.
void fallback(PlWork* u) {
    EmCtrlWork& e = u->em;
    e.follow_timer = 60;
    if (PlWork* h = human_unit()) {
        point_at(e.t_point, h->obj.pos, 80.0f, spread(h->obj.ang[1]));
    } else {
        e.t_point[0] = u->obj.pos[0];
        e.t_point[2] = u->obj.pos[2];
    }
}

f32 hdist(const f32* a, const f32* b) {
    const f32 dx = b[0] - a[0], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dz * dz);
}
f32 dist3(const f32* a, const f32* b) {
    const f32 dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
// An AI type outside the tables falls back to row 0, which keeps the table lookups in range.
s32 type_ai(const PlWork* u) { return u->em.ai_type >= 0 && u->em.ai_type < kAiTypes ? u->em.ai_type : 0; }

}  // namespace

// The human-piloted unit: the last live record of the five with no CPU pilot.
PlWork* em_twin::human_unit() {
    // Stays null when no live record is human-piloted, so callers have to test the result.
    PlWork* h = nullptr;
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        PlWork* u = pl_work(i);
        if (u->obj.alive && !u->cfg.cpu_pilot) h = u;
    }
    return h;
}

// Turns a world angle into pad bits relative to the camera. The four ranges are each 0x6000 wide
// and overlap by 0x2000, which yields eight directions: r = 0x2000 sets up and left, r = 0x4000
// left alone. They leave no gap, so every angle sets at least one bit.
u16 em_lever_to(const PlWork* u, s32 a) {
    const s32 r = (a - u->cam_yaw) & 0xffff;
    u16 bits = 0;
    if (r >= 0xD000 || r <= 0x3000) bits |= kEmLeverUp;
    if (r >= 0x5000 && r <= 0xB000) bits |= kEmLeverDown;
    if (r >= 0x1000 && r <= 0x7000) bits |= kEmLeverLeft;
    if (r >= 0x9000 && r <= 0xF000) bits |= kEmLeverRight;
    return bits;
}

// Picks a new point by tactic but does not keep it inside the battle area; em_t_point_ck calls
// t_pt_range_check right afterwards for that. From retreat state 2 on, the escape point overrides
// every tactic.
void em_t_point_set(PlWork* u, ObjWork* t) {
    EmCtrlWork& e = u->em;
    if (e.retreat_state >= 2) {
        e.t_point[0] = e.escape_point[0];
        e.t_point[2] = e.escape_point[2];
        return;
    }
    const bool has_t = live(t);
    const f32* me = u->obj.pos;
    switch (e.tactic) {
    case 1:
        if (!has_t) return fallback(u);
        // The bearing is taken from the target to the unit, so the new point falls on the unit's
        // own side of the circle and the path to it does not cross the target.
        point_at(e.t_point, t->pos, EmTptBnCoverTbl[type_ai(u)], spread(em_bearing(t->pos, me)));
        return;
    case 2:
        if (!has_t) return fallback(u);
        e.tp_angle = EmTpDirYTbl[Rnd() & 15];
        point_at(e.t_point, t->pos, 28.0f, t->ang[1] + e.tp_angle);
        return;
    case 3:
        // With no human unit the old point is kept.
        if (PlWork* h = human_unit()) point_at(e.t_point, h->obj.pos, 80.0f, spread(h->obj.ang[1]));
        return;
    case 4:
    case 5:
        if (!has_t) return fallback(u);
        point_at(e.t_point, t->pos, e.tactic == 4 ? 250.0f : 80.0f, spread(em_bearing(t->pos, me)));
        return;
    case 7: {
        if (!has_t) return fallback(u);
        ObjWork* f = NearEmTarCk1(&u->obj);
        // The point goes 80 from the unit found, on the side toward the target, which puts this
        // unit roughly between the two. With nothing found the old point stays.
        if (f) point_at(e.t_point, f->pos, 80.0f, spread(em_bearing(f->pos, t->pos)));
        return;
    }
    case 8:
        e.t_point[0] = e.base_point[0];
        e.t_point[2] = e.base_point[2];
        return;
    case 9:
        // Until it is engaged the unit holds its base point; afterwards it leaves the switch and
        // circles the target like tactic 0.
        if (!e.engaged) {
            e.t_point[0] = e.base_point[0];
            e.t_point[2] = e.base_point[2];
            return;
        }
        break;
    case 10:
        // Stays 60 from the base on the side the target is on. Without a target any of sixteen
        // directions, 0x1000 apart, will do.
        if (has_t) point_at(e.t_point, e.base_point, 60.0f, spread(em_bearing(e.base_point, t->pos)));
        else point_at(e.t_point, e.base_point, 60.0f, (Rnd() & 15) << 12);
        return;
    default: break;
    }
    // 0, 6, 11, 12 and an engaged 9: around the target relative to its facing.
    if (!has_t) return fallback(u);
    // The base radius is 30 to 68. Type 0x11 stretches it to 120 to 272, type 0x12 to 45 to 102.
    f32 r = EmTpXzTbl[Rnd() & 15];
    if (u->cfg.unit_type == 0x11) r *= 4.0f;
    if (u->cfg.unit_type == 0x12) r *= 1.5f;
    e.tp_radius = r;
    e.tp_angle = EmTpDirYTbl[Rnd() & 15];
    point_at(e.t_point, t->pos, r, t->ang[1] + e.tp_angle);
}

// One call tests the distance and the next 120 calls just count down. A point is replaced only
// when the distance rule of the current tactic says so; tactics without a case here keep theirs.
void em_t_point_ck(PlWork* u) {
    EmCtrlWork& e = u->em;
    if (e.retreat_state >= 2) return;
    if (e.tp_timer > 0) {
        e.tp_timer--;
        return;
    }
    // Armed before the target test, so a unit without a target also waits the full interval before
    // it looks again.
    e.tp_timer = 120;
    ObjWork* t = e.target;
    if (!t) return;
    const f32 d = EmDistGet(&u->obj, t);
    bool renew = false;
    switch (e.tactic) {
    // Tactics 1, 4 and 5 renew when the unit has come too near, which keeps it moving round its
    // target; type 0 with radius 250 renews at 225. Tactics 2, 3, 7 and 10 renew when it has
    // fallen too far away.
    case 1: renew = d <= EmTptBnCoverTbl[type_ai(u)] - 25.0f; break;
    case 2: renew = d >= 100.0f; break;
    case 3:
        if (PlWork* h = human_unit()) renew = EmDistGet(&u->obj, &h->obj) >= 100.0f;
        break;
    case 4: renew = d <= 220.0f; break;
    case 5: renew = d <= 60.0f; break;
    case 7:
        if (ObjWork* f = NearEmTarCk1(&u->obj)) renew = EmDistGet(&u->obj, f) >= 100.0f;
        break;
    case 10: renew = dist3(u->obj.pos, e.base_point) >= 80.0f; break;
    default: break;
    }
    if (renew) {
        em_t_point_set(u, t);
        t_pt_range_check(u);
    }
}

// Clamps the point to the square battle area, then moves it where the stage has an obstacle
// between unit and point. Each stage case swaps in an intermediate point, and a later renewal
// leads on from there. A retreating unit is exempt because its final escape point may lie outside
// the area.
void t_pt_range_check(PlWork* u) {
    EmCtrlWork& e = u->em;
    if (e.retreat_state >= 2) return;
    f32* tp = e.t_point;
    for (s32 i : {0, 2}) tp[i] = tp[i] < kAreaLo ? kAreaLo : tp[i] > kAreaHi ? kAreaHi : tp[i];
    const f32* p = u->obj.pos;
    auto set = [tp](f32 x, f32 z) {
        tp[0] = x;
        tp[2] = z;
    };
    switch (Sys->stage_no) {
    case 2: {
        if (!Sys->dome_obj) break;
        const f32 A[3] = {983.0f, 65.5f, 908.0f}, B[3] = {983.0f, 60.0f, 908.0f}, G[3] = {983.0f, 0.0f, 908.0f};
        const f32 du_a = dist3(p, A), du_b = dist3(p, B), dp = hdist(G, tp);
        const s32 g = em_bearing(G, tp);
        // Unit outside the dome, point inside: the point moves out to radius 280. If the target is
        // inside too, the point also shifts by 0x2000 round the rim, so g = 0x8000 becomes 0x6000
        // and g = 0xB000 becomes 0xD000. A missing target takes the distance 5 and counts as
        // inside.
        if (du_a > 249.0f && dp <= 249.0f) {
            const f32 dt = e.target ? dist3(e.target->pos, B) : 5.0f;
            s32 a = g;
            if (dt <= 221.0f) a = g < 0xA000 ? g - 0x2000 : g + 0x2000;
            point_at(tp, G, 280.0f, a);
        } else if (du_b < 221.0f && dp > 221.0f) {
            // Unit inside, point outside. With the target near the dome the unit stays in, at
            // radius 180 on the same bearing. Otherwise it leaves on one of four bearings from
            // 0x1800 to 0x3000, whatever the point's own bearing. A missing target takes the
            // distance 500 and counts as outside.
            const f32 dt = e.target ? dist3(e.target->pos, A) : 500.0f;
            if (dt <= 249.0f) point_at(tp, G, 180.0f, g);
            else point_at(tp, G, 280.0f, 0x1800 + ((Rnd() & 3) << 11));
        }
        break;
    }
    case 8:
        // Inside this rectangle the line z = 930 cannot be crossed directly. The point becomes a
        // spot just past the near end, on the side of x = 1005 where the old point lay: a unit at
        // (1000, 900) heading for (900, 1000) is sent to (780, 810) first.
        if (p[0] >= 800.0f && p[0] <= 1210.0f && p[2] >= 800.0f && p[2] <= 1060.0f) {
            if (p[2] <= 930.0f && tp[2] >= 930.0f) set(tp[0] <= 1005.0f ? 780.0f : 1230.0f, 810.0f);
            else if (p[2] > 930.0f && tp[2] <= 930.0f) set(tp[0] <= 1005.0f ? 780.0f : 1230.0f, 1050.0f);
        }
        break;
    case 10: {
        // Pushes a point that falls within the central circle out to its rim on the same bearing.
        // The path to the point is not tested.
        const f32 R = u->obj.kind == OBJ_BRONTAR ? 250.0f : 190.0f;
        const f32 C[3] = {kAreaCentre, 0.0f, kAreaCentre};
        if (hdist(C, tp) < R) point_at(tp, C, R, em_bearing(C, tp));
        break;
    }
    case 11:
        // Three bands in x, the middle one split again in z, joined by fixed waypoints. The unit's
        // band and the point's band choose the waypoint: from (900, 800) to (900, 1100) the way
        // leads through (968, 930). A unit standing between the bands keeps its point, so it can
        // finish a crossing.
        if (p[0] <= 723.0f && tp[0] > 723.0f) {
            set(765.0f, tp[2] < 930.0f ? 705.0f : 1200.0f);
        } else if (p[0] >= 1213.0f && tp[0] < 1213.0f) {
            set(1170.0f, tp[2] < 930.0f ? 743.0f : 1163.0f);
        } else if (p[0] > 808.0f && p[0] < 1128.0f && p[2] <= 888.0f) {
            if (tp[0] < 808.0f) set(765.0f, 705.0f);
            else if (tp[0] > 1128.0f) set(1170.0f, 743.0f);
            else if (tp[2] > 888.0f) set(968.0f, 930.0f);
        } else if (p[0] > 808.0f && p[0] < 1128.0f && p[2] >= 973.0f) {
            if (tp[0] < 808.0f) set(765.0f, 1200.0f);
            else if (tp[0] > 1128.0f) set(1170.0f, 1163.0f);
            else if (tp[2] < 973.0f) set(968.0f, 930.0f);
        }
        break;
    default: break;
    }
}

// While steer_skip counts down no lever is added, which leaves the direction to whatever else has
// written the pad in that update.
void em_tuijuu_sub(PlWork* u) {
    if (u->em.steer_skip > 0) {
        u->em.steer_skip--;
        return;
    }
    u->pad.held |= em_lever_to(u, em_bearing(u->obj.pos, u->em.t_point));
}

// Steers at the target itself instead of the tracking point and ignores steer_skip.
void em_tar_lev_sub(PlWork* u) {
    if (!u->em.target) return;
    u->pad.held |= em_lever_to(u, em_bearing(u->obj.pos, u->em.target->pos));
}

// Works the lock through the target button, as a player would. Step 0 asks for a first candidate,
// step 1 waits until the lock has caught up with the candidate, step 2 watches the held lock, and
// step 3 is the pause after an extra press under the far_lock rules.
void em_twin::tar_sub(PlWork* u, const EmTwin& t) {
    EmCtrlWork& e = u->em;
    const s32 other = (u->obj.team & 1) ^ 1;
    if (EmLiveCnt[other] == 0) return;
    if (e.lock_step == 0) {
        if (!u->cand_target) u->pad.held |= kEmTarget;
        e.lock_step = 1;
        return;
    }
    if (e.lock_step == 1) {
        if (!u->cand_target) {
            e.lock_step = 0;
        } else if (u->cand_target == u->lock_target) {
            e.lock_step = 2;
            if (campaign()) e.lock_hold = 300;
        } else if (t.far_lock && u->far_out && u->cand_target != e.target) {
            u->pad.held |= kEmTarget;
            e.lock_step = 3;
        }
        return;
    }
    if (e.lock_step == 3 && t.far_lock) {
        // One update passes without the button, so the next press from step 1 is a separate one.
        e.lock_step = 1;
        return;
    }
    if (e.lock_step != 2) return;
    // Asks for the next candidate and goes back to waiting for it; the cleared follow_timer ends
    // the current follow interval too.
    auto renew = [&] {
        u->pad.held |= kEmTarget;
        e.lock_step = 1;
        e.follow_timer = 0;
    };
    ObjWork* L = u->lock_target;
    ObjWork* T = e.target;
    if (!L || !T) return renew();
    const PlWork* lu = reinterpret_cast<const PlWork*>(L);
    // A negative pool marks a unit record, and only then may the lock be read as a PlWork. Other
    // objects are judged by hit_off alone.
    bool ok = L->pool < 0 ? lu->invul_time <= 0.1f && L->hit_off == 0 && !(lu->act_flags & kActDown)
                          : L->hit_off == 0;
    if (campaign()) {
        if (e.lock_hold > 0) {
            e.lock_hold--;
        } else {
            e.lock_hold = 300;
            ok = true;
        }
    }
    if (!ok) return renew();
    if (T == L) return;
    // While the wanted target is invulnerable, unhittable or down, the present lock is kept, as
    // switching would gain nothing yet.
    if (T->kind <= 1) {
        const PlWork* tu = reinterpret_cast<const PlWork*>(T);
        if (tu->invul_time != 0.0f || T->hit_off || (tu->act_flags & kActDown)) return;
    }
    if (!T->targetable) return;
    // Between two small enemies the pilot adopts the one it has locked instead of cycling on to
    // the other.
    if (T->kind == OBJ_ENEMY && L->kind == OBJ_ENEMY) {
        e.target = L;
        return;
    }
    if (t.far_lock) return renew();
    // Unknown variants and types use entry 0. The ground pilot switches its lock only once the
    // wanted target is within this distance.
    const s32 variant = u->cfg.variant < 5 ? u->cfg.variant : 0;
    const s32 type = u->cfg.unit_type < 0x15 ? u->cfg.unit_type : 0;
    const f32 range = PlDistAreaPtr[variant][type][0];
    if (EmDistGet(&u->obj, T) <= range) renew();
}

void em_tar_sub(PlWork* u) { em_twin::tar_sub(u, kEmGround); }

// The campaign retreat in steps: state 1 waits for its trigger, state 2 heads for a point inside
// the area, state 3 goes on to the real escape point, and state 4 marks a target unit as already
// counted.
void em_escape_sub(PlWork* u) {
    if (!campaign()) return;
    EmCtrlWork& e = u->em;
    switch (e.retreat_state) {
    case 1: {
        if (e.retreat_count == 0) {
            e.retreat_state = 2;
            e.hold_at_ck0 = 1;
            // An x of 0 means that no escape point has been chosen yet. The full point is then
            // saved, because the lines below pull the working copy inside the area.
            if (e.escape_point[0] == 0.0f) EmEscapePosSet(u);
            for (s32 i = 0; i < 4; i++) e.escape_save[i] = e.escape_point[i];
            f32& x = e.escape_point[0];
            f32& z = e.escape_point[2];
            // A point level with the centre is nudged by 12, which keeps the slope below from
            // dividing by zero or coming out flat.
            if (x == 968.0f) x = 980.0f;
            else if (z == 968.0f) z = 980.0f;
            f32 dx = x - 968.0f, dn = 968.0f - x;
            if (dx == 0.0f) dx = 0.0001f;
            if (dn == 0.0f) dn = 0.0001f;
            // The line z = m * x + n runs through the centre (968, 968) and the escape point.
            // Cutting it at the area edge keeps the unit on course for the real point. For (825,
            // 1763), m is about -5.56 and n about 6350; if only z is past its bound, z becomes
            // 1431 and x about 885.
            f32 m = (z - 968.0f) / dx;
            const f32 n = 968.0f * (z - x) / dn;
            if (x < kAreaLo) {
                x = 505.0f;
                z = m * x + n;
            } else if (x > kAreaHi) {
                x = 1431.0f;
                z = m * x + n;
            }
            if (m == 0.0f) m = 0.0001f;
            if (z < kAreaLo) {
                z = 505.0f;
                x = (z - n) / m;
            } else if (z > kAreaHi) {
                z = 1431.0f;
                x = (z - n) / m;
            }
            return;
        }
        // Flag 1 lets the count run down, except under the auto pilot. Flag 2 ends the wait at
        // once when vital falls to the threshold. The retreat itself starts on the next call,
        // which finds the count at 0.
        if (e.retreat_flags & 1) {
            if (u->auto_pilot == 0) e.retreat_count--;
        }
        if ((e.retreat_flags & 2) && u->obj.vital <= e.retreat_vital) e.retreat_count = 0;
        return;
    }
    case 2:
        if (hdist(u->obj.pos, e.escape_point) <= 18.0f) {
            e.retreat_state = 3;
            // The inner point is reached, so the saved one returns and leads the unit out of the
            // area.
            for (s32 i = 0; i < 4; i++) e.escape_point[i] = e.escape_save[i];
            e.hold_at_ck1 = 1;
        }
        return;
    case 3:
    case 4:
        // Boost is refilled in the air on every call, so the flight out does not run dry; an air
        // dash is left to spend its own.
        if ((u->act_flags & kActAir) && !(u->act_flags & kActAirDash)) u->boost = 4000;
        if (hdist(u->obj.pos, e.escape_point) <= 16.0f && u->air_state == 0) {
            em_twin::remove_unit(u);
            // Moving to state 4 makes the escape of a target unit count once, although this case
            // goes on running.
            if (u->obj.target_mark && e.retreat_state == 3) {
                e.retreat_state = 4;
                OneWork.target_escaped[u->obj.team & 1]++;
                Sys->finish_attacker = &u->obj;
                Sys->finish_unit = &u->obj;
            }
        } else if (u->obj.target_mark && e.retreat_state == 3 && !(u->act_flags & 0x3000) &&
                   TarEreaOutCk(&u->obj, 30.0f)) {
            // A target unit also counts as escaped when it is 30 beyond the area without having
            // reached its point. TarEreaOutCk has by then entered it as the finishing unit if no
            // result was set, so it is not repeated here.
            u->obj.hit_off = 1;
            e.retreat_state = 4;
            OneWork.target_escaped[u->obj.team & 1]++;
        }
        return;
    default: return;
    }
}
