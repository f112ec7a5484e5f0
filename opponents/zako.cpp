// Small enemies: the framework every type shares (phases, death, leaving the
// field, the erase with its counts, shots, the destruction burst) and the
// types: carriers and riders (0, 1), the turret vehicle (3), the aircraft
// (2, 4, 5, 10 to 13), the figures (6 to 9), the standing target (14) and the
// gun drone (15).
#include "opponents/zako.h"

#include <cmath>
#include <cstring>

#include "battle/one_work.h"
#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_ai.h"
#include "unit/pl_target.h"
#include "opponents/em_control.h"
#include "opponents/em_kx_set1st.h"
#include "opponents/em_mot.h"
#include "opponents/enemy_model_tbl.h"
#include "services/sound.h"
#include "engine/util.h"
#include "world/camera.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/pose.h"
#include "world/work.h"
#include "world/work_trans.h"
#include "weapons/effects/boost.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"

namespace {

// The campaign hands a small enemy's target to the unit code before the shot:
// only a unit record has target shapes to aim at.
void aim_hit_work(ObjWork* w, ObjWork* target) {
    // A pool of -1 is the only sign that the record is really a PlWork; the cast would misread any
    // other record, so those are skipped.
    if (target && target->pool == -1) EmPlHitWorkSet(w, reinterpret_cast<PlWork*>(target));
}

bool campaign() { return Sys2->game_kind == 2; }
bool decided() { return Sys->result != 0; }
// Callers use this to hold turning or movement only. Their timers and weapon steps still run while
// it is true.
bool frozen(const ObjWork* w) { return Sys->result_disp < 5 && w->clear_hold; }
f32 hdist(const f32* a, const f32* b) {
    const f32 dx = b[0] - a[0], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dz * dz);
}
// The cast to s16 picks the shorter way round. For a = 0x0100 and b = 0xff00 the plain difference
// is -65024, which wraps to +512, a small turn to the positive side.
s32 adiff_signed(s32 a, s32 b) { return s16(a - b); }
// The floor under a point near the record's height; its own height where
// there is none.
f32 floor_at(ObjWork* w, f32 x, f32 z) {
    const f32 p[4] = {x, w->pos[1] + 50.0f, z, 1.0f};
    const f32 h = PlGetFloorHit(w, p);
    // The probe starts 50 above the record, and getting that same start height back is read as "no
    // floor". Callers therefore always receive a usable height and need no test of their own.
    return h == p[1] ? w->pos[1] : h;
}

// Death: phase 2, hit entries withdrawn, explosion and burst.
void zako_destroy(ObjWork* w) {
    // The record is not freed here. The next move runs the die function, which sets PHASE_ERASE,
    // and the move after that reaches em_zako_erase, so a caller may still finish its frame with
    // w.
    w->phase = PHASE_DIE;
    PushHitWork(w);
    ZakoBomSet(w->pos);
    ZakoDieSet(w);
}
// Leaving: phase 2 without explosion.
void zako_leave(ObjWork* w) {
    w->phase = PHASE_DIE;
    PushHitWork(w);
    KX_TRACE("zako leave type %d at %.1f %.1f %.1f", w->number, double(w->pos[0]), double(w->pos[1]),
             double(w->pos[2]));
}

void zako_shot(ObjWork* w, ObjWork* (*spawner)(ObjWork*, s32), s32 row, s32 sound) {
    // The aim has to be handed over before the spawner runs. Outside the campaign, or with no
    // aim_rec, the shot is spawned without this step.
    if (campaign() && w->aim_rec) aim_hit_work(w, w->aim_rec);
    spawner(w, row);
    CpSnd_zako_se(w, sound);
}

// ---- ground vehicles (types 0 and 3) -------------------------------------------------------------

struct VehicleWork {
    s32 aim;              // aim heading
    s32 turret_aim;       // type 3: relative to the body
    s32 turret_rate;
    s16 turret_ang[3];
    s16 reload;
    s16 cooldown;
    s8 fire_req;          // type 0: the rider fires
    s8 rider;             // type 0: a rider is carried
    s8 wstate;            // weapon state
    s8 shot_timer;
    s8 shots_left;
    s8 muzzle;
    s8 wp_index;
    s8 step_timer;
    s8 route_sel;
    s8 area_flag;
    s8 escape_flag;
    s8 escape_step;
    f32 waypoint[4];
};
// Views the record's family area as vehicle state. RiderWork, AirWork, FigureWork and DroneWork
// are laid over an area fetched the same way, so each accessor fits only records of its own types.
VehicleWork* veh(ObjWork* w) { return family_of<VehicleWork>(w); }
constexpr f32 kTurretOffset[3] = {0.0f, 3.750688f, -1.570389f};

// The route of a vehicle, or null (variant 4 runs to its far point).
const EmRoute* route_of(ObjWork* w) {
    const s32 v = w->type;
    if (w->number == 0) {
        if (v == 4 || v > 6) return nullptr;
        return &em00_t_p_type_tbl[v];
    }
    if (v == 4 || v > 5) return nullptr;
    return &em03_t_p_type_tbl[v];
}

// The wrap rule at a reached waypoint: the next index, or -1 to remove the
// vehicle. An index past the route starts at 0; a route with no rule wraps
// to 0 at its end.
s32 next_waypoint(ObjWork* w) {
    // The literal numbers close loops that start part way along a route. Variant 0 of type 0 with
    // route_sel 0, started at point 0, drives points 0 to 10, gets i = 11 and goes back to 3, so
    // points 0 to 2 are an approach driven once and 3 to 10 repeat.
    VehicleWork* k = veh(w);
    const s32 v = w->type, i = k->wp_index + 1;
    const EmRoute* r = route_of(w);
    if (w->number == 0) {
        if (v == 0 && k->route_sel == 0 && i == 11) return 3;
        if (v == 0 && k->route_sel == 1 && i == 26) return 14;
        if (v == 1 && i == 12) return 3;
        if (v == 2 && i == 14) return 0;
        if (v == 3 && i == 8) return 2;
        if (v == 5 && i == 12) return -1;
        if (v == 6 && i == 13) return 2;
    } else {
        if (v == 1 && i == 9) return 0;
        if (v == 2 && i == 15) return 0;
        if (v == 3 && i == 7) return 1;
        if (v == 5 && i == 13) return -1;
    }
    return r && i < r->count ? i : 0;
}

void load_waypoint(ObjWork* w) {
    VehicleWork* k = veh(w);
    const EmRoute* r = route_of(w);
    if (!r) return;   // the escape run keeps its far point
    // The start index comes from the spawn parameter and may lie past a short route, so it is
    // brought back to 0 before it indexes the points.
    if (k->wp_index < 0 || k->wp_index >= r->count) k->wp_index = 0;
    std::memcpy(k->waypoint, r->points[k->wp_index], sizeof k->waypoint);
}

s32 tar_y_rate(ObjWork* w, const f32* p) {
    const s32 d = adiff_signed(em_bearing(w->pos, p), w->ang[1]);
    // The dead zone is half the turn step, so the heading cannot swing to and fro round the goal.
    // An error of 129 turned by 256 becomes -127, which already counts as facing the point.
    if (d >= -128 && d <= 128) return 0;
    return d > 0 ? 256 : -256;
}

void unpair(ObjWork* w) {
    VehicleWork* k = veh(w);
    if (w->number == 0 && k->rider && w->master) {
        // Family byte 0 of the rider is RiderWork::carried. Clearing it with both master links
        // lets em01_main start the take-off, and a second call finds rider at 0 and leaves the
        // other record alone.
        ObjWork* r = w->master;
        family_of<s8>(r)[0] = 0;   // the rider's carried flag
        r->master = nullptr;
    }
    k->rider = 0;
    w->master = nullptr;
}

s32 slope_ck(ObjWork* w, f32 back, f32 ahead, f32 roll_d, f32 pitch_d) {
    // Three floor probes give the tilt: one straight behind and two ahead, 0x1605 (about 31
    // degrees) to either side of the heading. The two front heights give the roll, and the rear
    // height against their mean gives the pitch.
    const s32 y = w->ang[1];
    const f32 hb = floor_at(w, w->pos[0] + back * gSin(y + 0x8000), w->pos[2] + back * gCos(y + 0x8000));
    const f32 hl = floor_at(w, w->pos[0] + ahead * gSin(y + 0x1605), w->pos[2] + ahead * gCos(y + 0x1605));
    const f32 hr = floor_at(w, w->pos[0] + ahead * gSin(y - 0x1605), w->pos[2] + ahead * gCos(y - 0x1605));
    // Limits a tilt to 0x1000, or 22.5 degrees, either way on the unsigned circle: 0x1800 becomes
    // 0x1000, 0xe000 becomes 0xf000, and 0x0800 stays as it is.
    auto clamp = [](s32 a) {
        a &= 0xffff;
        if (a >= 0x1000 && a < 0x8000) return 0x1000;
        if (a >= 0x8000 && a < 0xf000) return 0xf000;
        return a;
    };
    w->ang[2] = clamp(gArcTan2(hl - hr, roll_d));
    w->ang[0] = clamp(gArcTan2(hb - (hl + hr) / 2.0f, pitch_d));
    // The answer is 1 only when all three probes lie at least 2.5 above the vehicle, meaning the
    // ground is higher all round it and not just at one corner.
    const f32 y0 = w->pos[1] + 2.5f;
    return hb >= y0 && hl >= y0 && hr >= y0 ? 1 : 0;
}

// Driving along the route (sub-step in step2).
void vehicle_drive(ObjWork* w, f32 top, f32 reach) {
    VehicleWork* k = veh(w);
    // The normal cycle is load a waypoint (0), turn on the spot until it is faced (1), then drive
    // (2). A collision detours through 3 and 4 and comes back to 1 with the same waypoint still
    // stored.
    switch (w->step2) {
    case 0:
        w->step2 = 1;
        load_waypoint(w);
        w->turn[1] = tar_y_rate(w, k->waypoint);
        break;
    case 1:
        w->turn[1] = tar_y_rate(w, k->waypoint);
        if (w->turn[1] == 0) {
            w->speed = 0.0f;
            w->accel = 0.004f;
            w->step2 = 2;
        }
        break;
    case 2: {
        w->speed += w->accel;
        if (w->speed > top) w->speed = top;
        const s32 d = adiff_signed(em_bearing(w->pos, k->waypoint), w->ang[1]);
        // While driving, the heading is only trimmed by 16 a frame, against 256 when turning on
        // the spot. Large errors are meant to be gone before sub-step 2 begins.
        w->turn[1] = d > 0 ? 16 : d < 0 ? -16 : 0;
        if (hdist(w->pos, k->waypoint) <= reach) {
            w->step2 = 0;
            w->speed = 0.0f;
            const s32 n = next_waypoint(w);
            if (n < 0) {
                // The pair must be undone here because zako_leave knows nothing of riders.
                // wp_index is left alone, since there is no next point.
                unpair(w);
                zako_leave(w);
                return;
            }
            k->wp_index = s8(n);
        } else if (w->contact & ~(0x20 | 0x40) & 0xff) {
            // Contact bits 0x20 and 0x40 do not count as a collision; the value 64 stored at
            // set-up is one of them. Any other bit of the low byte stops the vehicle and turns it
            // aside.
            w->step2 = 3;
            w->speed = 0.0f;
            w->turn[1] = (Rnd() & 1) ? 256 : -256;
            // Gives 30, 60, 90 or 120 frames, and 120 still fits the s8. At 256 a frame, 30 frames
            // turn the vehicle by 7680, about 42 degrees.
            k->step_timer = s8((Rnd() & 3) * 30 + 30);
        }
        break;
    }
    case 3:
        if (--k->step_timer <= 0) {
            w->step2 = 4;
            w->turn[1] = 0;
            k->step_timer = s8((Rnd() & 3) * 30 + 30);
            w->accel = 0.004f;
        }
        break;
    case 4:
        // The detour drives straight on without looking at the contact bits or the waypoint until
        // its timer ends. From rest, 0.004 a frame needs 60 frames to reach a top speed of 0.24.
        w->speed += w->accel;
        if (w->speed > top) w->speed = top;
        if (--k->step_timer <= 0) {
            w->step2 = 1;
            w->speed = 0.0f;
            w->turn[1] = tar_y_rate(w, k->waypoint);
        }
        break;
    // Sub-step 5, set by em00_weapon, ends up here. The drive then leaves speed and turn alone, so
    // the weapon code can turn the standing carrier toward its target.
    default: break;
    }
}

void vehicle_floor(ObjWork* w, f32 back, f32 ahead, f32 roll_d, f32 pitch_d) {
    // Heights are compared with the one at the start of the frame. Starting from 10, a floor at 7
    // begins a fall and a floor at 12 is simply followed, while a floor at 15 is taken only if
    // slope_ck finds the ground raised all round.
    const f32 p = w->old_pos[1];
    const f32 f = floor_at(w, w->pos[0], w->pos[2]);
    if (p - f > 2.5f) {
        w->step = 1;
        w->vec[1] = -0.02f;
        w->vec2[1] = -0.06f;
        return;
    }
    if (f - p < 2.5f) w->pos[1] = f;
    // This call cannot be skipped when the floor was already followed, because slope_ck also sets
    // the pitch and roll for the new place.
    if (slope_ck(w, back, ahead, roll_d, pitch_d)) w->pos[1] = f;
}

void vehicle_fall(ObjWork* w, bool unpairs) {
    // Gravity adds 0.06 a frame up to a falling speed of 5. The move tail does not run in this
    // step, so the vehicle drops straight down, and reaching the floor destroys it.
    w->vec[1] += w->vec2[1];
    if (w->vec[1] < -5.0f) w->vec[1] = -5.0f;
    w->pos[1] += w->vec[1];
    const f32 f = floor_at(w, w->pos[0], w->pos[2]);
    if (w->pos[1] <= f) {
        w->pos[1] = f;
        w->step = 0;
        // The rider is released before the carrier is destroyed, so it goes on as a flyer of its
        // own.
        if (unpairs) unpair(w);
        zako_destroy(w);
    }
}

void vehicle_escape_checks(ObjWork* w) {
    VehicleWork* k = veh(w);
    if (w->type == 4) {
        const f32 x = w->pos[0], z = w->pos[2];
        // The run must first have been inside the area before crossing an outer edge counts as
        // leaving. Without area_flag, a vehicle placed beyond 88 or 1848 would be removed on its
        // first frame.
        if (x >= kAreaLo && x <= kAreaHi && z >= kAreaLo && z <= kAreaHi) k->area_flag = 1;
        if (k->area_flag && (x <= 88.0f || x >= 1848.0f || z <= 88.0f || z >= 1848.0f)) {
            unpair(w);
            zako_leave(w);
        }
    }
    if (campaign() && w->uncounted && k->escape_flag) {
        // Entering and then leaving the target area are separate steps, and step 2 matches neither
        // test, so each vehicle is counted as escaped once. It keeps driving afterwards, with its
        // hits switched off.
        if (k->escape_step == 0 && TarEreaInCk(w, 100.0f)) k->escape_step = 1;
        else if (k->escape_step == 1 && TarEreaOutCk(w, 150.0f)) {
            k->escape_step = 2;
            w->hit_off = 1;
            OneWork.target_escaped[w->team & 1]++;
        }
    }
}

// The checks a vehicle's frame begins with (a destroyed vehicle still runs
// its step this frame); false when its escape run took it out.
bool vehicle_checks(ObjWork* w) {
    // This copy has to come before any movement, because vehicle_floor reads old_pos[1] as the
    // height from which drops and rises are measured.
    std::memcpy(w->old_pos, w->pos, sizeof w->old_pos);
    vehicle_escape_checks(w);
    if (w->phase != PHASE_MAIN) return false;
    if (w->vital <= 0) {
        unpair(w);
        zako_destroy(w);
    } else if (EmFieldCk(w, 20.0f)) {
        unpair(w);
        zako_leave(w);
    } else if (campaign()) {
        ZakoSearchSet(w);
    }
    return true;
}

void vehicle_move_tail(ObjWork* w) {
    // Runs after both drive and weapon, so a turn rate set by the weapon replaces the one from the
    // drive. Once the battle is decided the position is held unless clear_demo is set, though the
    // heading still follows turn[1].
    w->ang[1] = (w->ang[1] + w->turn[1]) & 0xffff;
    if (!decided() || Sys2->clear_demo) EmRateXZ(w);
    CpSnd_zako_se_push(w, 0, w->number);
}

void vehicle_init_common(ObjWork* w) {
    VehicleWork* k = veh(w);
    w->ang[0] = w->ang[2] = 0;
    w->pos[1] = floor_at(w, w->pos[0], w->pos[2]);
    w->speed = w->accel = 0.0f;
    w->contact = 64;
    w->phase = PHASE_MAIN;
    if (w->type == 4) {
        // Variant 4 has no route, so its goal is a point 2000 ahead along the starting heading.
        // load_waypoint returns early on a null route and so never overwrites it.
        k->waypoint[0] = w->pos[0] + 2000.0f * gSin(w->ang[1]);
        k->waypoint[2] = w->pos[2] + 2000.0f * gCos(w->ang[1]);
        k->escape_flag = 1;
    }
}

// ---- type 0: the carrier ----------------------------------------------------------------------------
void em00_main(ObjWork* w);
void em00_init(ObjWork* w) {
    VehicleWork* k = veh(w);
    w->trans = WkTrans;
    vehicle_init_common(w);
    w->dmg_class = 4;
    // The rider is a separate record taken from the pool and filled in here by hand. When none can
    // be had, rider is not set and the carrier later fires its own burst instead.
    ObjWork* r = PulWork(1, 0, 1);
    if (r) {
        r->alive++;
        r->kind = OBJ_ENEMY;
        r->number = 1;
        r->type = w->type;
        r->param[0] = w->param[0];
        std::memcpy(r->pos, w->pos, sizeof r->pos);
        r->ang[1] = w->ang[1];
        r->move = Enemy01_Move;
        const s16 v = campaign() ? EmVitalTbl1[1] : EmVitalTbl[1];
        r->vital_max = r->vital = r->vital_shown = v;
        r->hit_filter = 224;
        r->search_class = EmMaTypeTbl[1];
        WorkModelSet(r, &EnemyModelTbl()[1], 0, 0);
        r->master = w;
        // The two records point at each other through master: em01_main reads the carrier's matrix
        // and fire request this way, and unpair finds the rider by it.
        w->master = r;
        MasterToWork(w, r);
        r->root = r;
        // The rider is added to the count by hand because it is created here. em_zako_erase takes
        // one off again when a record is erased.
        Sys->zako_alive[w->team & 1]++;
        family_of<s8>(r)[0] = 1;   // carried
        // Step 1 tells em01_init that this rider starts on a carrier; a rider spawned alone
        // arrives with step 0.
        r->step = 1;
        k->rider = 1;
    }
    ObjHitSet(w, 0);
    if (w->type == 4) {
        // Spreads the first attack over 600 to 978 frames, since the random part is at most 63 * 6
        // = 378.
        k->reload = s16(600 + (Rnd() & 63) * 6);
    } else {
        k->reload = 180;
        // One parameter carries two values: 0x13 starts at waypoint 3 on route choice 1.
        k->wp_index = s8(w->param[0] & 15);
        k->route_sel = s8(w->param[0] >> 4);
    }
    // The main step runs inside the first frame, so the matrix and the draw request exist from the
    // start. The other init functions end the same way.
    em00_main(w);
}

void em00_weapon(ObjWork* w) {
    VehicleWork* k = veh(w);
    switch (k->wstate) {
    case 0:
        if (k->reload > 0) k->reload--;
        if (k->reload != 0) return;
        // The reload is set again before the search, so a failed search also costs a full wait and
        // is not repeated every frame.
        k->reload = w->type == 4 ? 600 : 180;
        if (ObjWork* t = EmAtRangeCk2(w, 0x4000, 0x1e00, 100.0f)) {
            w->aim_rec = t;
            w->turn[1] = tar_y_rate(w, t->pos);
            w->step2 = 5;
            w->speed = 0.0f;
            k->wstate = 1;
        }
        return;
    case 1:
        // The target can be gone while the carrier is still turning. The attack is then dropped
        // and the drive goes back to facing its waypoint.
        if (!w->aim_rec) {
            k->wstate = 0;
            w->step2 = 1;
            return;
        }
        w->turn[1] = tar_y_rate(w, w->aim_rec->pos);
        if (w->turn[1] != 0) return;
        if (k->rider) {
            // The rider's em01_main reads this through its master link, takes over the carrier's
            // aim_rec and fires. em00_main clears it again before the next weapon step.
            k->fire_req = 1;
            k->wstate = 0;
            w->step2 = 1;
        } else {
            k->wstate = 2;
            k->shot_timer = 0;
            k->shots_left = 3;
        }
        return;
    case 2:
        if (k->shot_timer > 0) {
            k->shot_timer--;
            return;
        }
        // Six frames are counted down after a shot and the seventh fires, so the burst falls on
        // frames 0, 7 and 14. The muzzle steps through rows 111 to 113, and three shots bring it
        // back to where it began.
        k->shot_timer = 6;
        zako_shot(w, Shl02Set, 111 + k->muzzle, 4);
        k->muzzle = s8((k->muzzle + 1) % 3);
        if (--k->shots_left <= 0) {
            k->wstate = 0;
            w->step2 = 1;
        }
        return;
    default: return;
    }
}

void em00_main(ObjWork* w) {
    VehicleWork* k = veh(w);
    if (!vehicle_checks(w)) return;
    // The order matters: the drive picks a turn rate, the weapon may replace it, the move tail
    // applies it, and only then is the floor read at the new position. The matrix is built last
    // from the final position and tilt.
    if (w->step == 0) {
        k->fire_req = 0;
        vehicle_drive(w, 0.24f, 3.5f);
        em00_weapon(w);
        vehicle_move_tail(w);
        vehicle_floor(w, 7.5f, 8.75f, 9.0f, 15.0f);
    } else {
        vehicle_fall(w, true);
    }
    WkMakeMatYZX(w, nullptr);
    w->trans_req = 1;
}

// ---- type 1: the rider --------------------------------------------------------------------------------
struct RiderWork {
    // Must stay the first member, because em00_init and unpair write it as byte 0 of the family
    // area.
    s8 carried;
    s8 attacking;
    s16 follow_time;
    f32 bob_speed;
    f32 bob_acc;
    f32 hover;
    s32 aim_pitch;
    s16 turn_count;
    s16 at_timer;
    s16 straight;
    s16 sub;
};
RiderWork* rider(ObjWork* w) { return family_of<RiderWork>(w); }

void em01_main(ObjWork* w);
void em01_init(ObjWork* w) {
    RiderWork* r = rider(w);
    w->trans = WkTrans;
    w->speed = w->accel = 0.0f;
    w->turn[0] = w->turn[1] = w->turn[2] = 0;
    w->contact = 64;
    r->bob_speed = 0.02f;
    r->bob_acc = -0.001f;
    r->at_timer = 30;
    w->phase = PHASE_MAIN;
    // A carried rider gets no hit set yet and has its hits off. Its step goes back to 0 so that
    // em01_main begins at the take-off once the carrier lets it go.
    if (w->step == 1) {
        w->step = 0;
        w->hit_off = 1;
        r->carried = 1;
    } else {
        r->carried = 0;
        ObjHitSet(w, 1);
    }
    em01_main(w);
}

// The take-off and search wobble: pitch and roll swing between about -512
// and +512, each turning back at a fresh rate of 8 to 15 a frame.
void em01_furafura(ObjWork* w) {
    for (s32 i : {0, 2}) {
        const s32 a = s16(w->ang[i]);
        if (w->turn[i] == 0 || (a <= -512 && w->turn[i] < 0)) w->turn[i] = 8 + (Rnd() & 7);
        else if (a >= 512 && w->turn[i] > 0) w->turn[i] = -(8 + (Rnd() & 7));
    }
}

// The bank rolled toward `goal` by 256 a frame.
void bank_toward(ObjWork* w, s32 goal) {
    // The difference is wrapped first, so the bank takes the short way, and the last step is cut
    // to land exactly on the goal. From 0 to -0x2000 takes 32 frames.
    w->ang[2] = (w->ang[2] + std::max(-256, std::min(256, s32(s16(goal - w->ang[2]))))) & 0xffff;
}

void rider_height(ObjWork* w) {
    const f32 f = EmFloorGet(w, 20.0f);
    // A height of 8000 is treated as no floor below. The vertical speed and pitch rate then stay
    // as they were.
    if (f == 8000.0f) return;
    f32 lo = 30.0f, hi = 50.0f;
    if (campaign() && OneWork.faction == 0 && OneWork.mission_no == 35) lo = 62.0f, hi = 72.0f;
    const s32 ax = w->ang[0] & 0xffff;
    // Outside the band above the floor the vertical speed changes by 0.04 a frame, up to 1; inside
    // it the speed fades to 0 without changing sign. The pitch leans to about 0x800, negative when
    // climbing, unless an attack is steering it.
    if (w->pos[1] < f + lo) {
        w->vec[1] = std::fmin(w->vec[1] + 0.04f, 1.0f);
        if (!rider(w)->attacking) w->turn[0] = (ax > 0xf800 || ax < 0x8000) ? -128 : 0;
    } else if (w->pos[1] > f + hi) {
        w->vec[1] = std::fmax(w->vec[1] - 0.04f, -1.0f);
        if (!rider(w)->attacking) w->turn[0] = (ax < 0x800 || ax >= 0x8000) ? 128 : 0;
    } else {
        if (w->vec[1] > 0.0f) w->vec[1] = std::fmax(0.0f, w->vec[1] - 0.04f);
        else if (w->vec[1] < 0.0f) w->vec[1] = std::fmin(0.0f, w->vec[1] + 0.04f);
        if (!rider(w)->attacking) {
            const s32 d = s16(ax);
            w->turn[0] = d > 512 ? -128 : d < -512 ? 128 : 0;
        }
    }
}

void em01_main(ObjWork* w) {
    RiderWork* r = rider(w);
    // While carried, the rider only copies the carrier. Free flight then runs through take-off (0,
    // 1), hover and search (2), chase (3) and attack (4), with step 5 flying on without a search
    // or a shot.
    if (r->carried) {
        ObjWork* c = w->master;
        // A carrier that is dying or leaving also releases its rider, even where the flag was not
        // cleared. The code then drops through, so the take-off starts in this same frame.
        if (!c || c->phase != PHASE_MAIN) {
            r->carried = 0;
        } else {
            std::memcpy(w->ang, c->ang, sizeof w->ang);
            std::memcpy(w->mtx, c->mtx, sizeof w->mtx);
            // The seat lies 6 along the carrier's matrix row 1 and 1.8 back along row 2, so it
            // follows the carrier's tilt. The position is then read from the matrix, which makes
            // the take-off start at the seat.
            for (s32 i = 0; i < 3; i++) w->mtx[3][i] += 6.0f * c->mtx[1][i] - 1.8f * c->mtx[2][i];
            for (s32 i = 0; i < 3; i++) w->pos[i] = w->mtx[3][i];
            if (veh(c)->fire_req) {
                w->aim_rec = c->aim_rec;
                zako_shot(w, Shl03Set, 57, 3);
            }
            w->trans_req = 1;
            // Returning here skips the field, floor, contact and vital tests, so none of them can
            // remove a rider that is still carried.
            return;
        }
    }
    std::memcpy(w->old_pos, w->pos, sizeof w->old_pos);
    switch (w->step) {
    case 0:
        w->step = 1;
        w->hit_off = 1;
        ObjHitSet(w, 1);
        w->vec[1] = 0.05f;
        w->vec2[1] = 0.03f;
        w->timer[0] = 20;
        break;
    case 1:
        if (w->timer[0] > 0) {
            w->timer[0]--;
        } else {
            // After 20 frames of climbing, the speed falls by 0.01 a frame. At 0.02 the climb
            // ends, the present height becomes the hover height, and hits are switched on for the
            // first time.
            w->vec2[1] = -0.01f;
            if (w->vec[1] <= 0.02f) {
                r->hover = w->pos[1];
                w->vec[1] = w->vec2[1] = 0.0f;
                r->bob_speed = 0.02f;
                r->bob_acc = -0.001f;
                w->step = 2;
                w->timer[0] = 90;
                w->hit_off = 0;
            }
        }
        w->vec[1] = std::fmin(w->vec[1] + w->vec2[1], 0.4f);
        em01_furafura(w);
        break;
    case 2:
        if (w->timer[0] > 0) {
            w->timer[0]--;
            // The bob accelerates toward the hover height from whichever side the rider is on,
            // with its speed kept within 0.02.
            r->bob_acc = w->pos[1] < r->hover ? 0.001f : -0.001f;
            r->bob_speed = std::fmax(-0.02f, std::fmin(0.02f, r->bob_speed + r->bob_acc));
            w->pos[1] += r->bob_speed;
            em01_furafura(w);
        } else if (ObjWork* t = NearEmCk(w)) {
            w->aim_rec = t;
            // Variant 4 skips the chase and goes straight to step 5. Other variants chase for up
            // to 900 frames; with no target found, the search is tried again after 60.
            w->step = w->type == 4 ? 5 : 3;
            w->turn[0] = w->turn[1] = w->turn[2] = 0;
            w->accel = 0.015f;
            r->follow_time = w->type == 4 ? 0 : 900;
        } else {
            w->timer[0] = 60;
            em01_furafura(w);
        }
        break;
    case 3: {
        w->speed = std::fmin(w->speed + w->accel, 0.85f);
        if (r->follow_time > 0 && --r->follow_time == 0) {
            w->step = 5;
            w->accel = 0.015f;
            break;
        }
        ObjWork* t = w->aim_rec;
        // The chase alternates turns with straight runs of 240 frames. In a straight run the yaw
        // rate fades by 16 a frame and the bank levels out, whatever the target does meanwhile.
        if (r->straight > 0) {
            r->straight--;
            if (w->turn[1] > 0) w->turn[1] = std::max(0, w->turn[1] - 16);
            if (w->turn[1] < 0) w->turn[1] = std::min(0, w->turn[1] + 16);
            bank_toward(w, 0);
        } else if (t) {
            const s32 d = adiff_signed(em_bearing(w->pos, t->pos), w->ang[1]);
            // A target within 45 degrees of the nose ends the turn. Otherwise the yaw rate builds
            // by 16 a frame up to 512, with the bank leaning to match.
            if (d >= -0x2000 && d <= 0x2000) {
                r->straight = 240;
            } else {
                w->turn[1] = std::max(-512, std::min(512, w->turn[1] + (d > 0 ? 16 : -16)));
                bank_toward(w, d > 0 ? -0x2000 : 0x2000);
                // Caps the turning at 160 frames, so a target that keeps moving round the rider
                // cannot hold it in an endless circle.
                if (++r->turn_count >= 160) {
                    r->turn_count = 0;
                    r->straight = 240;
                }
            }
        }
        if (--r->at_timer <= 0) {
            r->at_timer = 30;
            ObjWork* c = EmAtRangeCheck(w, 0x1800, 0, 190.0f);
            // Looked for once every 30 frames, and a target at 120 or nearer is passed over.
            if (c && EmDistGet(w, c) > 120.0f) {
                w->aim_rec = c;
                w->step = 4;
                r->sub = 0;
                w->timer[0] = 60;
            }
        }
        rider_height(w);
        break;
    }
    case 4: {
        ObjWork* t = w->aim_rec;
        r->attacking = 1;
        if (t && r->sub == 0) {
            // The height difference is negated because a negative pitch aims up. The aim is kept
            // within 0x800, about 11 degrees, so steeper targets are fired at along that limit.
            const s32 p = std::max(-0x800, std::min(0x800, s32(s16(gArcTan2(-(t->pos[1] - w->pos[1]), hdist(w->pos, t->pos))))));
            r->aim_pitch = p;
            const s32 d = adiff_signed(p, w->ang[0]);
            w->turn[0] = d > 0 ? 192 : -192;
            w->accel = -0.008f;
            // The window of 256 either way is wider than one 192 step, so the pitch cannot jump
            // across it. If it is not reached within 60 frames, the attack is given up.
            if (d >= -256 && d <= 256) {
                r->sub = 1;
                w->timer[0] = 2;
                w->accel = -0.15f;
            } else if (--w->timer[0] <= 0) {
                w->step = 3;
                r->attacking = 0;
            }
        } else if (r->sub == 1) {
            if (--w->timer[0] <= 0) {
                // Two frames after the aim is reached the shot goes off. The pitch rate is then
                // reversed for two frames, and 30 more frames pass before the chase resumes.
                zako_shot(w, Shl03Set, 57, 3);
                w->accel = 0.03f;
                w->turn[0] = -w->turn[0];
                r->sub = 2;
                w->timer[0] = 2;
            }
        } else if (r->sub == 2) {
            if (--w->timer[0] <= 0) {
                w->turn[0] = 0;
                r->sub = 3;
                w->timer[0] = 30;
            }
        } else if (--w->timer[0] <= 0) {
            w->step = 3;
            r->attacking = 0;
        }
        w->speed = std::fmax(0.0f, std::fmin(0.85f, w->speed + w->accel));
        rider_height(w);
        break;
    }
    default:
        w->speed = std::fmin(w->speed + w->accel, 0.85f);
        rider_height(w);
        break;
    }
    if (!frozen(w))
        for (s32 i = 0; i < 3; i++) w->ang[i] = (w->ang[i] + w->turn[i]) & 0xffff;
    EmRateXZ2(w);
    // Tested before the death tests, so a rider beyond the field edge goes without an explosion
    // even if it has no vital left.
    if (EmFieldCk(w, 20.0f)) {
        zako_leave(w);
        return;
    }
    WkMakeMatYZX(w, nullptr);
    const f32 f = EmFloorGet(w, 0.0f);
    // Contact counts only once hits are on; otherwise a rider still taking off beside its carrier
    // could be destroyed by touching something.
    if ((f != 8000.0f && w->pos[1] <= f) || (!w->hit_off && (w->contact & ~(0x20 | 0x40) & 0xff)) || w->vital <= 0) {
        zako_destroy(w);
        return;
    }
    if (campaign()) ZakoSearchSet(w);
    w->trans_req = 1;
}

// ---- type 3: the turret vehicle ----------------------------------------------------------------------------
void em03_main(ObjWork* w);
void em03_trans(ObjWork* w) { WkTrans(w); }
void em03_init(ObjWork* w) {
    VehicleWork* k = veh(w);
    w->trans = em03_trans;
    vehicle_init_common(w);
    w->dmg_class = 2;
    ObjHitSet(w, 3);
    // Variant 4 uses the parameter to choose its firing pace: 600 to 978 frames for 0, and 180 to
    // 270 otherwise. On a route the same parameter is the start waypoint.
    if (w->type == 4) k->reload = s16(w->param[0] == 0 ? 600 + (Rnd() & 63) * 6 : 180 + (Rnd() & 3) * 30);
    else k->reload = 180;
    k->wp_index = s8(w->param[0]);
    em03_main(w);
}

void em03_turret(ObjWork* w) {
    VehicleWork* k = veh(w);
    // Sets the turn rate toward a goal relative to the body and reports whether it is reached.
    // Each caller passes a window of half the rate, so the turret settles instead of swinging past
    // and back.
    auto toward = [&](s32 goal, s32 rate, s32 within) {
        const s32 d = s16(goal - k->turret_ang[1]);
        k->turret_rate = d >= -within && d <= within ? 0 : d > 0 ? rate : -rate;
        return k->turret_rate == 0;
    };
    switch (k->wstate) {
    case 0:
        if (k->reload > 0) k->reload--;
        if (k->reload != 0) break;
        k->reload = s16(w->type == 4 && w->param[0] == 0 ? 600 : 180);
        if (ObjWork* t = EmAtRangeCk2(w, 0xa000, 0x1e00, 95.0f)) {
            w->aim_rec = t;
            // The aim is taken once, relative to the body, and not renewed. The vehicle keeps
            // driving meanwhile, so the shot goes where the target was seen; an aim of 0x4000
            // takes 64 frames to reach.
            k->turret_aim = s16(em_bearing(w->pos, t->pos) - w->ang[1]);
            toward(k->turret_aim, 256, 128);
            k->wstate = 1;
        }
        break;
    case 1:
        if (toward(k->turret_aim, 256, 128)) {
            if (campaign() && w->aim_rec) aim_hit_work(w, w->aim_rec);
            Shl03Set61(w, 58, kTurretOffset, k->turret_ang);
            Shl03Set61(w, 59, kTurretOffset, k->turret_ang);
            CpSnd_zako_se(w, 3);
            k->cooldown = 30;
            k->wstate = 2;
        }
        break;
    case 2:
        // The turret waits 30 frames after firing and then returns to the front at half speed. The
        // reload counts only in state 0, so the time between attacks includes both turns.
        if (--k->cooldown <= 0) {
            k->turret_aim = 0;
            k->wstate = toward(0, 128, 64) ? 0 : 3;
        }
        break;
    case 3:
        if (toward(0, 128, 64)) k->wstate = 0;
        break;
    default: break;
    }
    k->turret_ang[1] = s16(k->turret_ang[1] + k->turret_rate);
}

void em03_main(ObjWork* w) {
    if (!vehicle_checks(w)) return;
    if (w->step == 0) {
        vehicle_drive(w, 0.22f, 3.0f);
        em03_turret(w);
        vehicle_move_tail(w);
        vehicle_floor(w, 6.0f, 7.0f, 7.2f, 12.0f);
    } else {
        // This type carries no rider, so there is nothing to release on landing.
        vehicle_fall(w, false);
    }
    WkMakeMatYZX(w, nullptr);
    w->trans_req = 1;
}

}  // namespace

namespace {

// ---- aircraft (types 2, 4, 5, 10, 11, 12, 13) ------------------------------------------------------------
struct AirType {
    s32 hit_set;
    f32 accel;
    f32 top_ground, top_space;
    f32 band_lo, band_hi;
    f32 range;
    s32 yaw_w, pitch_w;
    s8 shots, shot_timer;
    s16 row0, row1;
    s8 sound;
    s16 cooldown;
    s32 turn[4];
    f32 vmax;
    s32 pitch_up, pitch_down, pitch_rate;
    const s16* dist;
    s32 ndist;
    const s32* head;
    s32 nhead;
};
constexpr s16 kD2[] = {594, 702, 810, 918, 1350, 982, 1324};
constexpr s32 kH2[] = {24832, -24832, 8448, -8448, -1088};
constexpr s16 kD4[] = {415, 484, 553, 662};
constexpr s32 kH4[] = {24832, -24832, 8448, -8448};
constexpr s16 kD5[] = {761, 881, 1001, 1201};
constexpr s16 kDa[] = {362, 542, 722, 902, 1082, 1262, 1157};
constexpr s32 kHa[] = {16640, -16640, 8192, -8192, -4096};
constexpr s16 kDb[] = {804, 960, 1116, 1272, 400};
constexpr s16 kDc[] = {885, 990, 1095, 1200};
constexpr s32 kHc[] = {25824, -25824, 9440, -9440};
constexpr s16 kDd[] = {820, 880, 940, 1000, 1100, 1200, 500, 520, 540, 560, 580, 600, 620};
constexpr s32 kHd[] = {22848, -22848, 8192, -8192};
// Passes an array together with its length, so the count used for the modulo in air_init always
// matches the list.
#define KX_N(a) a, s32(sizeof a / sizeof a[0])
const AirType kAir2 = {2, 0.02f, 1.8f, 1.8f, 60, 80, 140, 0x1800, 0x1200, 4, 3, 114, 115, 4, 60, {16, 512, 256, 8192}, 1.0f, 0xf000, 0x1000, 256, KX_N(kD2), KX_N(kH2)};
const AirType kAir4 = {4, 0.025f, 1.85f, 1.85f, 70, 85, 145, 0x1800, 0x1200, 4, 3, 116, 117, 4, 60, {16, 512, 256, 8192}, 1.0f, 0xf000, 0x1000, 256, KX_N(kD4), KX_N(kH4)};
const AirType kAir5 = {5, 0.025f, 2.0f, 1.5f, 60, 80, 145, 0x1800, 0x1200, 4, 3, 118, 119, 4, 60, {16, 512, 256, 8192}, 1.0f, 0xf000, 0x1000, 256, KX_N(kD5), KX_N(kH4)};
const AirType kAirA = {10, 0.025f, 3.0f, 1.8f, 53, 73, 250, 0x1a00, 0x1400, 2, 0, 96, 97, 5, 120, {8, 512, 128, 8192}, 1.0f, 0xf000, 0x1000, 128, KX_N(kDa), KX_N(kHa)};
const AirType kAirB = {11, 0.025f, 2.6f, 1.5f, 60, 80, 145, 0x1800, 0x1200, 4, 3, 120, 121, 4, 60, {16, 512, 192, 6144}, 1.0f, 0xf000, 0x1000, 128, KX_N(kDb), KX_N(kH4)};
const AirType kAirC = {12, 0.025f, 1.75f, 1.75f, 55, 75, 160, 0x1800, 0x1200, 2, 8, 122, 122, 4, 60, {14, 448, 224, 7168}, 0.8f, 0xf200, 0x1000, 112, KX_N(kDc), KX_N(kHc)};
const AirType kAirD = {13, 0.025f, 0.5f, 1.0f, 10, 30, 120, 0x1800, 0x1800, 1, 0, 60, 60, 3, 0, {20, 640, 16, 1024}, 0.5f, 0xf800, 0x800, 64, KX_N(kDd), KX_N(kHd)};
#undef KX_N

const AirType* air_type(const ObjWork* w) {
    switch (w->number) {
    case 2: return &kAir2;
    case 4: return &kAir4;
    case 5: return &kAir5;
    case 10: return &kAirA;
    case 11: return &kAirB;
    case 12: return &kAirC;
    // Type 13 is reached through the default, as would be any number not listed above.
    default: return &kAirD;
    }
}
bool space_capable(const ObjWork* w) { return w->number == 5 || w->number == 10 || w->number == 11 || w->number == 13; }

struct AirWork {
    s32 plan;             // planned heading
    f32 band_lo, band_hi;
    s8 wstate;
    s8 spare;
    s8 shot_timer;
    s8 shots_left;
    s8 muzzle;
    s8 escape_flag;
    s8 escape_step;
    s16 weapon_timer;     // type 13
    s16 cooldown;
    f32 top;
};
AirWork* air(ObjWork* w) { return family_of<AirWork>(w); }

void air_main(ObjWork* w);
void air_init(ObjWork* w) {
    const AirType& t = *air_type(w);
    AirWork* a = air(w);
    w->speed = 0.0f;
    w->vec[1] = 0.0f;
    w->turn[0] = w->turn[1] = w->turn[2] = 0;
    w->trans = WkTrans;
    w->accel = t.accel;
    w->contact = 64;
    a->band_lo = t.band_lo;
    a->band_hi = t.band_hi;
    a->wstate = 0;
    a->muzzle = 0;
    // The space speed needs both a space stage and a type that can fly there. air_main makes the
    // same test again to choose the way of moving.
    a->top = Sys->space_stage && space_capable(w) ? t.top_space : t.top_ground;
    ObjHitSet(w, t.hit_set);
    if (w->type == 1) {
        w->vec2[2] = f32(t.dist[(w->param[0] & 15) % t.ndist]);
        // The low four bits of the parameter pick the distance and the rest the heading offset,
        // each wrapped to its list. For type 2 facing 0, parameter 0x12 gives 810 and -24832,
        // stored as heading 0x9f00.
        a->plan = (w->ang[1] + t.head[(w->param[0] >> 4) % t.nhead]) & 0xffff;
    }
    if (w->number == 13) {
        w->pos[1] = floor_at(w, w->pos[0], w->pos[2]) + 5.0f;
        a->weapon_timer = s16(240 + (Rnd() & 7) * 30);
    }
    w->phase = PHASE_MAIN;
    air_main(w);
}

void air_weapon(ObjWork* w) {
    const AirType& t = *air_type(w);
    AirWork* a = air(w);
    // Type 13 fires single shots on a random wait of 240 to 450 frames and uses none of the states
    // below. The wait is renewed even when no target is found.
    if (w->number == 13) {
        if (a->weapon_timer > 0) {
            a->weapon_timer--;
            return;
        }
        a->weapon_timer = s16(240 + (Rnd() & 7) * 30);
        if (ObjWork* c = EmAtRangeCk2(w, t.yaw_w, t.pitch_w, t.range)) {
            w->aim_rec = c;
            zako_shot(w, Shl03Set, t.row0, t.sound);
        }
        return;
    }
    switch (a->wstate) {
    case 0:
        if (ObjWork* c = EmAtRangeCk2(w, t.yaw_w, t.pitch_w, t.range)) {
            w->aim_rec = c;
            // Type 10 launches both shots in one frame. It does by hand what zako_shot does, so
            // that the aim is set and the sound played once for the pair.
            if (w->number == 10) {
                if (campaign()) aim_hit_work(w, c);
                Shl01Set(w, t.row0);
                Shl01Set(w, t.row1);
                CpSnd_zako_se(w, t.sound);
                a->wstate = 2;
                a->cooldown = t.cooldown;
                return;
            }
            a->wstate = 1;
            a->shot_timer = 0;
            a->shots_left = t.shots;
        }
        return;
    case 1:
        if (a->shot_timer == 0) {
            ObjWork* (*spawner)(ObjWork*, s32) = w->number == 12 ? Shl02Set2 : Shl02Set;
            zako_shot(w, spawner, a->muzzle ? t.row1 : t.row0, t.sound);
            // The two rows take turns. With 4 shots and a timer of 3, a burst falls on frames 0,
            // 4, 8 and 12.
            a->muzzle ^= 1;
            a->shot_timer = t.shot_timer;
            if (--a->shots_left <= 0) {
                a->wstate = 2;
                a->cooldown = t.cooldown;
            }
        } else {
            a->shot_timer--;   // every frame but a firing one: shots 4 (timer 3) or 9 (timer 8) frames apart
        }
        return;
    case 2:
        // A cooldown of 60 counts down for 60 frames, the next frame only changes the state, and
        // the search resumes on the one after.
        if (a->cooldown == 0) a->wstate = 0;
        else a->cooldown--;
        return;
    default: return;
    }
}

void air_main(ObjWork* w) {
    const AirType& t = *air_type(w);
    AirWork* a = air(w);
    std::memcpy(w->old_pos, w->pos, sizeof w->old_pos);
    w->speed += w->accel;
    if (w->speed >= a->top) {
        w->speed = a->top;
        w->accel = 0.0f;
    }
    if (w->speed < 0.0f) w->speed = 0.0f;
    // Only variant 1 turns toward a planned heading; the others get no yaw rate from this step.
    if (w->type == 1) EmAirTurnSub(w, a->plan, t.turn[0], t.turn[1], t.turn[2], t.turn[3]);
    air_weapon(w);
    const bool space = Sys->space_stage && space_capable(w);
    // Angles and position are both held while frozen, and so is the floor test, but the weapon
    // step above has already run.
    if (!frozen(w)) {
        for (s32 i = 0; i < 3; i++) w->ang[i] = (w->ang[i] + w->turn[i]) & 0xffff;
        if (space) {
            SEmRateXZ2(w);
        } else {
            EmHeightCk(w, a->band_lo, a->band_hi, 0.04f, t.vmax, -0.04f, -t.vmax, t.pitch_up, -t.pitch_rate,
                       t.pitch_down, t.pitch_rate);
            EmRateXZ2(w);
            const f32 f = EmFloorGet(w, 0.0f);
            // Type 13 starts 5 above the ground and is spared both this crash and the contact test
            // below. A height of 8000 means no floor was found.
            if (w->number != 13 && f != 8000.0f && w->pos[1] <= f) {
                zako_destroy(w);
                return;
            }
        }
    }
    if ((w->number != 13 && (w->contact & ~(0x20 | 0x40) & 0xff)) || w->vital <= 0) {
        zako_destroy(w);
        return;
    }
    if (!space) {
        if (EmFieldCk(w, 20.0f)) {
            zako_leave(w);
            return;
        }
    } else {
        // A space stage has no field edge to test, so the limit is a sphere of radius 700 round
        // the stage's centre.
        const f32 dx = w->pos[0] - Sys->space_centre[0], dy = w->pos[1] - Sys->space_centre[1],
                  dz = w->pos[2] - Sys->space_centre[2];
        if (std::sqrt(dx * dx + dy * dy + dz * dz) >= 700.0f) {
            zako_leave(w);
            return;
        }
    }
    if (campaign() && (w->number == 13 || space)) ZakoSearchSet(w);
    if (w->number == 13 && campaign() && w->uncounted) {
        // The same two-step count as for the escaping vehicles: in first, then out, and nothing
        // after step 2.
        if (a->escape_step == 0 && TarEreaInCk(w, 100.0f)) a->escape_step = 1;
        else if (a->escape_step == 1 && TarEreaOutCk(w, 150.0f)) {
            a->escape_step = 2;
            w->hit_off = 1;
            OneWork.target_escaped[w->team & 1]++;
            a->top = 2.0f;
        }
    }
    WkMakeMatYZX(w, nullptr);
    w->trans_req = 1;
}

// ---- figures (types 6 to 9) ----------------------------------------------------------------------------------
struct FigureWork {
    EmKfWork kf;
    s8 loop;
    s8 motion;
    f32 offset[4];
};
FigureWork* figure(ObjWork* w) { return family_of<FigureWork>(w); }
void em06_main(ObjWork* w);
void em06_trans(ObjWork* w) { WkTrans(w); }
void em06_init(ObjWork* w) {
    FigureWork* f = figure(w);
    w->trans = em06_trans;
    w->pos[1] = floor_at(w, w->pos[0], w->pos[2]);
    f->kf.kf_set = Sys->em_motion;
    f->kf.kf_step = 1.0f;
    f->motion = 1;
    EmMotSet(w, 1, 0);
    f->loop = 0;
    // 2048 matches motion 1, because the motion is bits 11 and 12 of this counter. The first
    // em06_main therefore carries on with the motion just set and does not start it again.
    w->timer[0] = s16(1 * 2048);
    w->phase = PHASE_MAIN;
    em06_main(w);
}
void em06_main(ObjWork* w) {
    FigureWork* f = figure(w);
    w->timer[0]++;
    // Each motion lasts 2048 frames, in the order 1, 2, 3, 0. The 16-bit counter wraps after 32
    // such spans, a multiple of four, so the order is not broken there.
    const s8 m = s8((u16(w->timer[0]) >> 11) & 3);
    if (m != f->motion) {
        f->motion = m;
        f->loop = m == 1 ? 0 : 1;
        EmMotSet(w, m, 0);
    } else {
        EmMotMove(w);
    }
    const f32 p[3] = {w->pos[0], w->pos[1], w->pos[2]};
    // The key-frame offset is lent to the position only while the matrix is built, then taken
    // back. Left in place, it would add up frame after frame and carry the figure away.
    for (s32 i = 0; i < 3; i++) w->pos[i] += f->kf.kf_pos[i];
    WkMakeMatZYX(w, nullptr);
    for (s32 i = 0; i < 3; i++) w->pos[i] = p[i];
    w->trans_req = 1;
}

// ---- the standing target (type 14) ------------------------------------------------------------------------------
void em0e_main(ObjWork* w) {
    // The target stands still, so its frame is only the matrix and the draw request. It tests
    // neither its vital nor the field edge.
    WkMakeMatYZX(w, nullptr);
    w->trans_req = 1;
}
void em0e_init(ObjWork* w) {
    w->trans = WkTrans;
    ObjHitSet(w, 14);
    w->accel = 0.025f;
    w->speed = 0.0f;
    w->phase = PHASE_MAIN;
    em0e_main(w);
}

// ---- the gun drone (type 15) -------------------------------------------------------------------------------------
struct DroneWork {
    f32 point[3];
    s32 dir;
    f32 dist;
    s16 track_timer;
    s16 shot_timer;
};
DroneWork* drone(ObjWork* w) { return family_of<DroneWork>(w); }
constexpr f32 kDroneXz[8] = {34, 36, 38, 40, 42, 44, 46, 48};
constexpr f32 kDroneY[8] = {13, 17, 21, 25, 29, 33, 37, 41};
constexpr s16 kDroneAt[8] = {100, 120, 140, 160, 180, 200, 220, 240};

void em0f_t_point_set(ObjWork* w) {
    DroneWork* d = drone(w);
    ObjWork* t = NearEmTarCk0(w);
    w->aim_rec = t;
    if (t) {
        d->dist = kDroneXz[Rnd() & 7];
        d->dir = EmTpDirYTbl[Rnd() & 15];
        // The point is placed relative to the target's own heading: a distance of 40 with dir 0
        // lies 40 in front of it, raised by 13 to 41.
        const s32 a = t->ang[1] + d->dir;
        d->point[0] = t->pos[0] + d->dist * gSin(a);
        d->point[2] = t->pos[2] + d->dist * gCos(a);
        d->point[1] = t->pos[1] + kDroneY[Rnd() & 7];
    } else {
        // With no target the drone heads for the middle of the field, 968 being halfway between
        // the edges 88 and 1848 used for vehicles.
        d->point[0] = 968.0f;
        d->point[1] = 150.0f;
        d->point[2] = 968.0f;
    }
    w->speed = 0.0f;
    w->accel = 0.025f;
}
void em0f_main(ObjWork* w);
void em0f_init(ObjWork* w) {
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    w->turn[0] = w->turn[1] = w->turn[2] = 0;
    w->speed = 0.0f;
    w->trans = WkTrans;
    ObjHitSet(w, 17);
    BoostSet3(w, 69);
    BoostSet3(w, 70);
    w->accel = 0.025f;
    w->phase = PHASE_MAIN;
    em0f_main(w);
}
void em0f_tuijuu(ObjWork* w) {
    DroneWork* d = drone(w);
    // The drone slides toward its point without turning to face it, as its heading belongs to the
    // target. Speed restarts at 0 with each new point and reaches 0.8 after 32 frames.
    w->speed = std::fmin(w->speed + w->accel, 0.8f);
    if (hdist(w->pos, d->point) > 2.0f) {
        const s32 b = em_bearing(w->pos, d->point);
        w->pos[0] += w->speed * gSin(b);
        w->pos[2] += w->speed * gCos(b);
        const s32 side = (b - w->ang[1]) & 0xffff;
        // The bank depends on the side it slides to. Motion a quarter turn off the nose (0x4000)
        // leans to 0xe000, the opposite side leans to 0x2000, and moving mostly forward or back
        // keeps it level.
        const s32 goal = side >= 0x2000 && side <= 0x6000 ? 0xe000 : side >= 0xa000 && side <= 0xe000 ? 0x2000 : 0;
        const s32 dz = s16(goal - w->ang[2]);
        w->ang[2] = (w->ang[2] + (dz > 256 ? 256 : dz < -256 ? -256 : dz)) & 0xffff;
    } else {
        const s32 dz = s16(-w->ang[2]);
        w->ang[2] = (w->ang[2] + (dz > 256 ? 256 : dz < -256 ? -256 : dz)) & 0xffff;
    }
    if (d->point[1] - w->pos[1] > 2.0f) w->pos[1] += 0.25f;
    else if (w->pos[1] - d->point[1] > 2.0f) w->pos[1] -= 0.2f;
    if (ObjWork* t = w->aim_rec) {
        const s32 dy = s16(em_bearing(w->pos, t->pos) - w->ang[1]);
        // Yaw moves by 0x400 only when more than 0x800 off, so a correction cannot overshoot. The
        // pitch below works likewise and aims 16 above the target's position.
        if (dy > 0x800 || dy < -0x800) w->ang[1] = (w->ang[1] + (dy > 0 ? 0x400 : -0x400)) & 0xffff;
        const s32 p = gArcTan2(-(t->pos[1] + 16.0f - w->pos[1]), hdist(w->pos, t->pos));
        const s32 dp = s16(p - w->ang[0]);
        if (dp > 0x400 || dp < -0x400) w->ang[0] = (w->ang[0] + (dp > 0 ? 512 : -512)) & 0xffff;
    }
}
void em0f_main(ObjWork* w) {
    DroneWork* d = drone(w);
    std::memcpy(w->old_pos, w->pos, sizeof w->old_pos);
    if (w->step == 0) {
        w->pos[1] -= 0.5f;
        // The drone sinks by 0.5 a frame and starts fighting once within 20 of the floor, or
        // sooner if it is hit.
        if (w->pos[1] - floor_at(w, w->pos[0], w->pos[2]) <= 20.0f || w->hit_result) w->step = 1;
    } else {
        if (d->track_timer > 0) d->track_timer--;
        // A new point is chosen when 120 frames have passed or the old one is within 5, whichever
        // comes first.
        if (d->track_timer == 0 || std::sqrt((d->point[0] - w->pos[0]) * (d->point[0] - w->pos[0]) +
                                             (d->point[1] - w->pos[1]) * (d->point[1] - w->pos[1]) +
                                             (d->point[2] - w->pos[2]) * (d->point[2] - w->pos[2])) <= 5.0f) {
            d->track_timer = 120;
            em0f_t_point_set(w);
        }
        if (!frozen(w)) em0f_tuijuu(w);
        // Touching something empties the timer, so the next frame picks another point instead of
        // pushing on toward this one.
        if (w->contact & ~(0x20 | 0x40) & 0xff) d->track_timer = 0;
        // Shots stop as soon as the battle is decided, though the drone goes on moving. The wait
        // between shots is drawn anew each time, from 100 to 240 frames.
        if (!decided() && w->aim_rec) {
            if (d->shot_timer > 0) {
                d->shot_timer--;
            } else {
                d->shot_timer = kDroneAt[Rnd() & 7];
                zako_shot(w, Shl01Set, 159, 12);
                MuzzleFlashSet2(w, 115);
            }
        }
    }
    if (w->vital <= 0) {
        zako_destroy(w);
        return;
    }
    if (campaign()) ZakoSearchSet(w);
    WkMakeMatYZX(w, nullptr);
    w->trans_req = 1;
}

// ---- the phase dispatch ------------------------------------------------------------------------------------------
void zako_die(ObjWork* w) { w->phase = PHASE_ERASE; }
// Unlike zako_die, this does not move on to PHASE_ERASE. A standing target put into the die phase
// stays there and is still drawn with its last matrix.
void em0e_die(ObjWork* w) { w->trans_req = 1; }

using PhaseFn = void (*)(ObjWork*);
void run(ObjWork* w, PhaseFn init, PhaseFn main, PhaseFn die) {
    // The phase is read once per move, so a phase set inside a step takes effect on the next move.
    // Any value outside the first three erases the record.
    switch (w->phase) {
    case PHASE_INIT: init(w); break;
    case PHASE_MAIN: main(w); break;
    case PHASE_DIE: die(w); break;
    default: em_zako_erase(w); break;
    }
}

}  // namespace

void ZakoDieSet(ObjWork* w) {
    static constexpr f32 kDir[4][4] = {{1, 1, 1, 0}, {-1, 1, 1, 0}, {1, 1, -1, 0}, {-1, 1, -1, 0}};
    // Eight parts are thrown, two for each of the four diagonal directions, since i / 2 gives 0,
    // 0, 1, 1 and so on.
    for (s32 i = 0; i < 8; i++) BreakPartsSet(w, kDir[i / 2]);
    // Other kinds of record may use the burst too, but only an enemy plays the sound.
    if (w->kind != OBJ_ENEMY) return;
    if (campaign() && decided()) CpSnd_comn_se_const(w, 9);
    else CpSnd_comn_se_pos(w->pos, 9);
}

void em_zako_erase(ObjWork* w) {
    const s32 t = w->team & 1;
    // Uncounted campaign enemies are kept in a tally of their own. Each count is lowered only
    // while above 0, so it cannot go negative.
    if (campaign() && w->uncounted) {
        if (Sys2->extra_alive[t] > 0) Sys2->extra_alive[t]--;
    } else if (Sys->zako_alive[t] > 0) {
        Sys->zako_alive[t]--;
    }
    // Comes last because the record goes back to the pool here and must not be used afterwards.
    PshWork(w);
}

void Enemy00_Move(ObjWork* w) { run(w, em00_init, em00_main, zako_die); }
void Enemy01_Move(ObjWork* w) { run(w, em01_init, em01_main, zako_die); }
// All the aircraft share these two functions and differ only through air_type, so number must be
// set before the first move.
void Enemy02_Move(ObjWork* w) { run(w, air_init, air_main, zako_die); }
void Enemy03_Move(ObjWork* w) { run(w, em03_init, em03_main, zako_die); }
void Enemy04_Move(ObjWork* w) { run(w, air_init, air_main, zako_die); }
void Enemy05_Move(ObjWork* w) { run(w, air_init, air_main, zako_die); }
void Enemy06_Move(ObjWork* w) { run(w, em06_init, em06_main, zako_die); }
void Enemy0a_Move(ObjWork* w) { run(w, air_init, air_main, zako_die); }
void Enemy0b_Move(ObjWork* w) { run(w, air_init, air_main, zako_die); }
void Enemy0c_Move(ObjWork* w) { run(w, air_init, air_main, zako_die); }
void Enemy0d_Move(ObjWork* w) { run(w, air_init, air_main, zako_die); }
void Enemy0e_Move(ObjWork* w) { run(w, em0e_init, em0e_main, em0e_die); }
void Enemy0f_Move(ObjWork* w) { run(w, em0f_init, em0f_main, zako_die); }

// Indexed by enemy number, so the order is fixed. The figures 6 to 9 share one entry function.
const ObjFunc entry_adrs_tbl[16] = {Enemy00_Move, Enemy01_Move, Enemy02_Move, Enemy03_Move,
                                    Enemy04_Move, Enemy05_Move, Enemy06_Move, Enemy06_Move,
                                    Enemy06_Move, Enemy06_Move, Enemy0a_Move, Enemy0b_Move,
                                    Enemy0c_Move, Enemy0d_Move, Enemy0e_Move, Enemy0f_Move};

// Meaningful only for types 0 and 3; the type is not checked, and in another record the same byte
// belongs to different state.
s32 zako_waypoint_index(ObjWork* w) { return veh(w)->wp_index; }
