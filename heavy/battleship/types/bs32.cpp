// Battleship type 0x32: the land vehicle. It sits on the floor following the
// slope, raises dust while it drives a short route with stops, and carries a
// fixed bow gun and three two-axis turrets that can be shot off.
#include <cmath>

#include "battle/one_work.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_main.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "opponents/em_ai.h"
#include "services/sound.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "world/floor.h"

// Heights are 0 because Main takes y from the floor on each driving call. The last waypoint leads
// to itself.
const f32 bs32_tar_tbl1[5][4] = {
    {1335, 0, 1332, 0}, {1026, 0, 986, 0}, {719, 0, 913, 0}, {502, 0, 1033, 0}, {150, 0, 1033, 0}};
const s8 bs32_mv_tbl1[5][4] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {4, 4, 4, 4}};
const f32 bs32_smoke_pos[4][4][4] = {
    {{36, 0, 70, 1}, {-36, 0, 70, 1}, {36, 0, -65, 1}, {-36, 0, -65, 1}},
    {{0, 0, 70, 1}, {0, 0, -70, 1}, {37, 0, 0, 1}, {-37, 0, 0, 1}},
    {{18, 0, 70.5f, 1}, {-18, 0, 70.5f, 1}, {18, 0, -65.5f, 1}, {-18, 0, -65.5f, 1}},
    {{36.5f, 0, 35, 1}, {-36.5f, 0, 35, 1}, {36.5f, 0, -32.2f, 1}, {-36.5f, 0, -32.2f, 1}},
};
// One row per turret. For turrets 1 to 3 the ranges reach 0x800 past each end of what the yaw
// limits allow, so a target just outside the swing is still accepted and the aim is pinned to the
// limit.
const BsArc bs32_arc[4] = {
    {0, 0x1000, 0xf000, 0xffff}, {0x3800, 0x8000, 0x8001, 0xc800}, {0, 0x8800, 0xf800, 0xffff}, {0, 0x800, 0x7800, 0xffff}};
const BsRouteParam bs32_route = {30.0f, 1, 152, 0, 0, 0, 0.0f, 0, 0};

// Keeps a quarter turn to each side of zero. 0x5000 is pinned to 0x4000 and 0x9000 to 0xc000.
s32 bs32_yaw1(s32 a) {
    if (a >= 0x4000 && a <= 0x8000) return 0x4000;
    if (a >= 0x8001 && a <= 0xc000) return 0xc000;
    return a;
}
// Keeps the half turn from 0 to 0x8000 and pins the rest to the nearer end: 0x9000 gives 0x8000,
// 0xd000 gives 0.
s32 bs32_yaw2(s32 a) {
    if (a >= 0x8000 && a <= 0xbfff) return 0x8000;
    if (a >= 0xc000) return 0;
    return a;
}
// The opposite half of bs32_yaw2, from 0x8000 up through 0xffff to 0. 0x3000 gives 0 and 0x5000
// gives 0x8000.
s32 bs32_yaw3(s32 a) {
    if (a >= 1 && a <= 0x4000) return 0;
    if (a >= 0x4001 && a <= 0x8000) return 0x8000;
    return a;
}
// Allows 0 to 0xe38, about 20 degrees. Values from 0x8000 up stand for negative angles and become
// 0.
s32 bs32_elev1(s32 a) {
    if (a >= 0xe38 && a <= 0x7fff) return 0xe38;
    if (a >= 0x8000) return 0;
    return a;
}
// The same 20 degrees with the sign reversed, since 0x10000 - 0xf1c8 is 0xe38. Turrets 2 and 3
// therefore raise by counting down from 0.
s32 bs32_elev23(s32 a) {
    if (a < 0x8000) return 0;
    if (a <= 0xf1c8) return 0xf1c8;
    return a;
}

namespace {

// This and the tables below are indexed by turret number. Turret 0 is the fixed gun: its mask is 0
// and its yaw limit is null, which holds only because it never enters bs32_at_sub2ax.
constexpr u32 kParts[4] = {0, 0x6, 0x60, 0x18};
constexpr s32 kYawNode[4] = {0, 1, 5, 3};
constexpr s32 kElevNode[4] = {0, 2, 6, 4};
constexpr s16 kWaitCampaign[4] = {120, 120, 90, 90};
constexpr s32 kShellRow[4] = {16, 24, 18, 21};
constexpr BsYawLimit kYawLimit[4] = {nullptr, bs32_yaw1, bs32_yaw2, bs32_yaw3};

bool driving_stopped() { return Sys->result != 0 && Sys2->clear_demo == 0; }

// On arrival the next waypoint is chosen, loop 21 stops and a halt of 300 calls begins. Steering
// still runs on this call, with the new waypoint already selected.
void bs32_mv_sub(PlWork* u, Bs32Work* w) {
    if (TptDisCheck(u, bs32_route.arrive)) {
        bs_route_arrive(u, &w->route, bs32_route.arrive);
        bs_loop_stop(u, 21);
        w->stop_wait = 300;
    }
    bs_route_steer(u, bs32_route, false);
    bs_floor_tilt(u, 1.25f);
}

void bs32_smoke_sub(PlWork* u, Bs32Work* w) {
    static const BsSprayGroup groups[4] = {
        {bs32_smoke_pos[0], 4}, {bs32_smoke_pos[1], 4}, {bs32_smoke_pos[2], 4}, {bs32_smoke_pos[3], 4}};
    bs_spray(u, w->dust_wait, groups, 4, "bs32 dust");
}

void fire(PlWork* u, s32 i) {
    const s32 n = i == 0 ? 2 : 3;
    for (s32 k = 0; k < n; k++) bs_shell(u, kBsCannon, kShellRow[i] + k);
    CpSnd_bs_vo(&u->obj, i == 0 ? 4 : 3);
    KX_TRACE("bs32 turret %d slot %d fires", i, u->cfg.slot);
}

// Returns null both while waiting and when nothing is found, so callers simply stay in state 0.
// The wait is reloaded before the look, whatever its result.
ObjWork* search(PlWork* u, Bs32Work* w, s32 i) {
    if (w->tur_wait[i] != 0) {
        w->tur_wait[i]--;
        return nullptr;
    }
    w->tur_wait[i] = bs_campaign() ? kWaitCampaign[i] : 600;
    return bs_search(u, 400.0f, bs32_arc[i], 0x2000, kYawNode[i]);
}

void bs32_at_sub0(PlWork* u, Bs32Work* w) {
    switch (w->tur_state[0]) {
    case 0:
        if (ObjWork* e = search(u, w, 0)) {
            w->tur_target[0] = e;
            w->tur_state[0] = 1;
        }
        break;
    case 1:
        w->tur_state[0] = 2;
        w->tur_cool[0] = 30;
        bs_aim_shells(u, w->tur_target[0]);
        fire(u, 0);
        break;
    case 2:
        if (w->tur_cool[0] == 0) w->tur_state[0] = 0;
        else w->tur_cool[0]--;
        break;
    default: break;
    }
}

s32 yaw_rate(s32 i, s32 aim, s32 cur) {
    const s32 d = (aim - cur) & 0xffff;
    if (d != 0x8000) return d < 0x8000 ? 0x80 : -0x80;
    if (i == 1) return -0x80;
    // The target is exactly half a turn away, so neither way is shorter. Turret 2 may only swing
    // through 0 to 0x8000, so from 0 it must count up and from 0x8000 down. Turret 3 has the other
    // half and does the reverse.
    if (i == 2) return cur == 0 ? 0x80 : -0x80;
    return cur == 0 ? -0x80 : 0x80;
}

// The two-axis machine of turrets 1 to 3.
void bs32_at_sub2ax(PlWork* u, Bs32Work* w, s32 i) {
    const s32 j = i - 1;
    s32& yaw = node_ang_y(u, kYawNode[i]);
    s32& elev = node_ang_x(u, kElevNode[i]);
    switch (w->tur_state[i]) {
    case 0: {
        ObjWork* e = search(u, w, i);
        if (!e) break;
        w->tur_target[i] = e;
        w->tur_state[i] = 1;
        const f32 aim[4] = {e->pos[0], e->pos[1] + 15.0f, e->pos[2], 1.0f};
        s32 a = bs_local_bearing(u, kYawNode[i], aim, nullptr);
        // Turret 1 points backwards at yaw 0, so half a turn is added: a target at bearing 0x8000
        // needs no turn.
        if (i == 1) a += 0x8000;
        w->tur_aim[j] = kYawLimit[i]((yaw + a) & 0xffff);
        w->tur_rate[j] = yaw_rate(i, w->tur_aim[j], yaw);
        f32 d[3];
        bs_local_bearing(u, kElevNode[i], aim, d);
        const f32 h = std::sqrt(d[0] * d[0] + d[2] * d[2]);
        // Height against level distance gives the pitch. Turret 1 takes the height with its sign
        // reversed, matching its upward-counting elevation limit. For turret 2 at elevation 0, a
        // pitch of 0x400 gives 0xfc00, which bs32_elev23 keeps.
        const s32 el = gArcTan2(i == 1 ? -d[1] : d[1], h);
        w->elev_aim[j] = (elev - el) & 0xffff;
        w->elev_aim[j] = i == 1 ? bs32_elev1(w->elev_aim[j]) : bs32_elev23(w->elev_aim[j]);
        w->elev_rate[j] = ((w->elev_aim[j] - elev) & 0xffff) < 0x8000 ? 0x40 : -0x40;
        KX_TRACE("bs32 turret %d slot %d found slot %d aim %#x elev %#x", i, u->cfg.slot, e->root_slot, w->tur_aim[j],
                 w->elev_aim[j]);
        break;
    }
    case 1: {
        const s32 dy = (w->tur_aim[j] - yaw) & 0xffff;
        // The window is half a step of 0x80 to each side, so a step cannot jump across it and
        // swing back and forth. A gap of 0x100 takes two steps, and the third call snaps to the
        // aim.
        const bool yaw_in = dy <= 0x40 || dy >= 0xffc0;
        if (yaw_in) yaw = w->tur_aim[j];
        else yaw = (yaw + w->tur_rate[j]) & 0xffff;
        const s32 de = (w->elev_aim[j] - elev) & 0xffff;
        const bool elev_in = de <= 0x20 || de >= 0xffe0;
        if (elev_in) elev = w->elev_aim[j];
        else elev = (elev + w->elev_rate[j]) & 0xffff;
        // The axes turn independently; the shot waits for the slower one.
        if (yaw_in && elev_in) w->tur_state[i] = 2;
        break;
    }
    case 2:
        w->tur_state[i] = 3;
        w->tur_cool[i] = 30;
        bs_aim_shells(u, w->tur_target[i]);
        fire(u, i);
        break;
    case 3:
        if (w->tur_cool[i] == 0) w->tur_state[i] = 0;
        else w->tur_cool[i]--;
        break;
    default: break;
    }
}

// Two stages: the vehicle must first have been inside the area, so one that starts outside does
// not count as escaped at once. Step 2 has no way back, which keeps target_escaped from being
// raised twice.
void escape(PlWork* u, Bs32Work* w) {
    ObjWork& o = u->obj;
    if (!bs_campaign() || !o.mission_unit || !w->route_on) return;
    if (w->escape_step == 0) {
        if (TarEreaInCk(&o, 100.0f)) w->escape_step = 1;
    } else if (w->escape_step == 1 && TarEreaOutCk(&o, 250.0f)) {
        w->escape_step = 2;
        o.hit_off = 1;
        OneWork.target_escaped[o.team & 1]++;
        KX_TRACE("bs32 slot %d escaped", u->cfg.slot);
    }
}

}  // namespace

void BattleShip32Init(PlWork* u) {
    ObjWork& o = u->obj;
    Bs32Work* w = bs_type_work<Bs32Work>(u);
    o.timer[0] = 0;
    if (!bs_campaign()) o.vital_max = o.vital = o.vital_shown = 1000;
    for (s32 i = 0; i < 4; i++) {
        // Spreads the first searches: turret 0 looks at once, turret 3 after 900 calls.
        w->tur_wait[i] = s16(300 * i);
        w->tur_state[i] = 0;
    }
    w->escape_step = 0;
    const s8 sc = bs_scenario(u);
    if (sc == 0) {
        o.pos[1] = PlGetFloorHit(&o, o.pos) + 0.1f;
        w->route_on = 0;
    } else if (sc == 1) {
        bs_route_start(u, &w->route, bs32_tar_tbl1, bs32_mv_tbl1, 5, 0);
        o.speed = 0.25f;
        spin_x(u) = spin_y(u) = spin_z(u) = 0;
        // The 1.25 matches the height used in Main and in bs_floor_tilt; change all three
        // together.
        o.pos[1] = PlGetFloorHit(&o, o.pos) + 1.25f;
        w->stop_wait = 0;
        // Starts the four dust groups at 0, 4, 8 and 12, so their timers are out of step.
        for (s32 g = 0; g < 4; g++) w->dust_wait[g] = s8(4 * g);
        w->route_on = 1;
        bs_loop_start(u, 21);
    }
    u->part_bits = 0x7f;
    bs_turrets_make(u, w->turret_obj, w->turret_take, 8, 4);
    KX_TRACE("BattleShip32Init slot %d scenario %d y %.2f", u->cfg.slot, sc, o.pos[1]);
}

void BattleShip32Main(PlWork* u) {
    ObjWork& o = u->obj;
    Bs32Work* w = bs_type_work<Bs32Work>(u);
    if (bs_scenario(u) == 1) {
        if (w->stop_wait != 0) {
            if (--w->stop_wait == 0) bs_loop_start(u, 21);
        } else {
            if (!driving_stopped()) {
                bs32_mv_sub(u, w);
                // Taken before EmRateXZ moves the vehicle, so the height belongs to the position
                // at the start of this call.
                o.pos[1] = PlGetFloorHit(&o, o.pos) + 1.25f;
                o.ang[1] = (o.ang[1] + spin_y(u)) & 0xffff;
                bs32_smoke_sub(u, w);
                EmRateXZ(&o);
            }
            escape(u, w);
        }
    }
    if (o.vital <= 0) return;
    for (s32 i = 0; i < 4; i++) {
        // A turret that is gone is skipped alone, and the others keep working. They also fire
        // during a halt, since only the driving above is paused.
        if (!bs_turret_alive(u, &w->turret_obj[i], &w->turret_take[i], kParts[i])) continue;
        if (i == 0) bs32_at_sub0(u, w);
        else bs32_at_sub2ax(u, w, i);
    }
}

void BattleShip32Die(PlWork* u) {
    u->obj.phase++;
    bs_loop_stop(u, 21);
}
