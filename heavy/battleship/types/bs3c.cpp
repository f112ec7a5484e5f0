// Battleship type 0x3c: the missile-battery cruiser with five thruster
// flames, a beam turret forward and one aft, and two bow missile batteries
// firing three missiles along a row of tubes. Scenario 0 cruises its distance
// to the battle centre and carries it from there; the others stand and fight.
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/battleship/bs_main.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "services/sound.h"
#include "weapons/effects/effect.h"

namespace {
// Runs two beam turrets through bs_turret2 and two missile batteries through a state machine of
// its own, all on one set of work arrays: indices 0 and 1 are turrets, 2 and 3 batteries. Init
// sets travel flags for scenario 0 alone. Main lets bs_travel act first and gives up the update if
// it returns nonzero, then runs the weapons while vital remains, and the escape last.
constexpr BsAxis kNone = {-1, kBsAxisY, 0, 0, 0, 0, 0, false};
}  // namespace

// The forward arc covers 90 degrees to each side of the bow. The aft arc runs from 55 degrees
// through the stern to 305, split at 0x8000, so both turrets can find a target between 55 and 90
// degrees on either beam.
const BsTurretDef2 bs3c_turret_tbl[2] = {
    {1, {0, 0x4000, 0xc000, 0xffff}, 600.0f, 300, 600, {1, kBsAxisY, 0, -0x4000, 0x4000, 128, 0, false}, kNone,
     kBsVolley, kBsBeam, 0x97, 3, 3, 0x1800, 4, kBsRaiseNever},
    {2, {0x271c, 0x8000, 0x8001, 0xd8e4}, 600.0f, 300, 600, {2, kBsAxisY, 0x8000, -0x271c, 0x271c, 128, 0, false},
     kNone, kBsVolley, kBsBeam, 0x9a, 3, 3, 0x1800, 4, kBsRaiseNever},
};
const BsEscapeParam bs3c_escape = {200.0f, 345.0f, 0.15f, 3.0f, 0.025f, 0.0f};

namespace {

constexpr u32 kParts[2] = {0x2, 0x4};
constexpr s32 kLoop = 0x19;
struct Battery {
    BsArc arc;
    s32 first, step, low, high;   // first tube 'first' + 0..3; the step wraps within low..high
};
// Battery 2 counts up through tubes 6 to 11 and battery 3 down through 5 to 0.
constexpr Battery kBatteries[2] = {{{0, 0x1000, 0, 0x1000}, 6, 1, 6, 11}, {{0xf000, 0xffff, 0xf000, 0xffff}, 2, -1, 0, 5}};

Bs3cWork* work(PlWork* u) { return bs_type_work<Bs3cWork>(u); }

// It has no route.
s32 bs3c_mv_sub(PlWork*) { return 0; }

void turret(PlWork* u, s32 k) {
    Bs3cWork* w = work(u);
    bs_turret2(u, bs3c_turret_tbl[k],
               {&w->tur_state[k], &w->tur_cool[k], &w->shot_count[k], &w->tur_wait[k], &w->tur_aim[k],
                &w->tur_rate[k], &w->elev_aim[k], &w->elev_rate[k], &w->tur_target[k]},
               k);
}
void bs3c_at_sub0(PlWork* u) { turret(u, 0); }
void bs3c_at_sub1(PlWork* u) { turret(u, 1); }

// A battery: three missiles from consecutive tubes, 11 updates apart.
void battery(PlWork* u, s32 k) {
    Bs3cWork* w = work(u);
    const Battery& b = kBatteries[k - 2];
    switch (w->tur_state[k]) {
    case 0: {
        if (w->tur_wait[k] > 0) {
            w->tur_wait[k]--;
            break;
        }
        // Set before the search, so an empty search waits out the interval too.
        w->tur_wait[k] = bs_campaign() ? 600 : 1200;
        ObjWork* e = bs_search(u, 450.0f, b.arc, 0x1000, 0);
        if (!e) break;
        w->tur_target[k] = e;
        w->tur_state[k] = 1;
        // The mask gives 0 to 3, so battery 2 starts at tube 6 to 9 and battery 3 at 2 to 5. Three
        // steps from any of these stay in the bank: 9, 10, 11 or 2, 1, 0.
        w->tube[k] = s8((Rnd() & 3) + b.first);
        w->tur_cool[k] = 0;
        w->shot_count[k] = 0;
        KX_TRACE("bs turret %d slot %d found slot %d tube %d", k, u->cfg.slot, e->root_slot, w->tube[k]);
        break;
    }
    case 1: {
        if (w->tur_cool[k] > 0) {
            w->tur_cool[k]--;
            break;
        }
        // Ten updates of countdown put the shots 11 apart: with the search at update 0 they leave
        // at 1, 12 and 23.
        w->tur_cool[k] = 10;
        bs_aim_shells(u, w->tur_target[k]);
        // Tubes 0 to 11 map to rows 0x42 to 0x4d.
        bs_shell(u, kBsMissile, 0x42 + w->tube[k]);
        CpSnd_bs_vo(&u->obj, 4);
        s32 t = w->tube[k] + b.step;
        // Keeps the stored tube within the bank. After 9, 10, 11 the next value 12 becomes 6, and
        // after 2, 1, 0 the value -1 becomes 5.
        if (t > b.high) t = b.low;
        if (t < b.low) t = b.high;
        w->tube[k] = s8(t);
        if (++w->shot_count[k] >= 3) w->tur_state[k] = 0;
        break;
    }
    default: break;
    }
}
void bs3c_at_sub2(PlWork* u) { battery(u, 2); }
void bs3c_at_sub3(PlWork* u) { battery(u, 3); }

}  // namespace

void BattleShip3cInit(PlWork* u) {
    ObjWork& o = u->obj;
    Bs3cWork* w = work(u);
    BsTravel& t = w->travel;
    for (s32 id = 0x19; id <= 0x1d; id++) BsBoostSet(u, id);
    u->part_bits = 7;
    if (!bs_campaign()) o.vital_max = o.vital = o.vital_shown = 1000;
    // Covers all four weapons, though turret objects are made for the first two alone.
    for (s32 k = 0; k < 4; k++) {
        w->tur_wait[k] = s16(300 * k);
        w->tur_state[k] = 0;
    }
    t = BsTravel{};
    if (bs_scenario(u) == 0) {
        t.escape_on = t.cruise_on = t.to_centre = 1;
        t.carry_centre = 2;
        bs_cruise_start(u, &t, bs3c_escape);
        // Records the distance to the centre at the start, after the reset of BsTravel above,
        // which would otherwise wipe it.
        t.start_dist = BsCenterDist(u);
        Sys->centre_hold = 1;
        o.boost_count = 1;
    }
    bs_loop_start(u, kLoop);
    bs_turrets_make(u, w->turret_obj, w->turret_take, 0x3b, 2);
    KX_TRACE("BattleShip3cInit slot %d scenario %d speed %.2f", u->cfg.slot, bs_scenario(u), o.speed);
}

void BattleShip3cMain(PlWork* u) {
    Bs3cWork* w = work(u);
    if (bs_travel(u, &w->travel, bs3c_mv_sub, false)) return;
    if (u->obj.vital > 0) {
        if (bs_turret_alive(u, &w->turret_obj[0], &w->turret_take[0], kParts[0])) bs3c_at_sub0(u);
        if (bs_turret_alive(u, &w->turret_obj[1], &w->turret_take[1], kParts[1])) bs3c_at_sub1(u);
        bs3c_at_sub2(u);
        bs3c_at_sub3(u);
    }
    // Outside the vital check, so the escape step still runs once vital is gone.
    if (w->travel.escape_on) bs_escape(u, &w->travel.escape_step, bs3c_escape);
}

void BattleShip3cDie(PlWork* u) {
    u->obj.phase++;
    // Unconditional, because Init starts this loop in every scenario.
    bs_loop_stop(u, kLoop);
}
