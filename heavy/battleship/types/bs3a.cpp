// Battleship type 0x3a: the stationary ground ship. It sits on the floor and
// fights targets abeam with a twin cannon and a gun turret on each beam.
#include "engine/trace.h"
#include "heavy/battleship/bs_main.h"
#include "heavy/battleship/bs_route.h"
#include "heavy/battleship/bs_work.h"
#include "heavy/battleship/types/bs_types.h"
#include "world/floor.h"

namespace {
// Places the ship on the floor once, in Init, and from then on Main does nothing but run four
// weapons while vital remains. Weapon k uses entry k of the turret table, kParts, kWeapons and the
// work arrays, so a reordering must touch them all.
constexpr BsAxis kNone = {-1, kBsAxisY, 0, 0, 0, 0, 0, false};
// Centred on a quarter turn, 0x4000, with 22.5 degrees to each side: 67.5 to 112.5 degrees. kPort
// mirrors it about 0xc000.
constexpr BsArc kStarboard = {0x3000, 0x5000, 0x3000, 0x5000};
constexpr BsArc kPort = {0xb000, 0xd000, 0xb000, 0xd000};
}  // namespace

// Port entries mirror starboard ones by negating and swapping limits: the gun's yaw range of
// -0x71c to 0xe38, about -10 to +20 degrees, becomes -0xe38 to 0x71c. The cannons have no yaw axis
// and move about Z.
const BsTurretDef2 bs3a_turret_tbl[4] = {
    {1, kStarboard, 400.0f, 300, 600, kNone, {1, kBsAxisZ, 0xe38, -0xe38, 0xe38, 64, 0, true}, kBsVolley, kBsCannon,
     0x35, 2, 1, 0x2000, 4, kBsRaiseAlways},
    {2, kPort, 400.0f, 300, 600, kNone, {2, kBsAxisZ, -0xe38, -0xe38, 0xe38, 64, 0, false}, kBsVolley, kBsCannon,
     0x37, 2, 1, 0x2000, 4, kBsRaiseAlways},
    {3, kStarboard, 400.0f, 600, 1800, {3, kBsAxisY, -0x4000, -0x71c, 0xe38, 128, 0, false},
     {4, kBsAxisZ, 0xe38, 0, 0x18e3, 64, 0, true}, kBsBurst, kBsBullets, 0x6b, 1, 2, 0x2000, 4, kBsRaiseAlways},
    {5, kPort, 400.0f, 600, 1800, {5, kBsAxisY, 0x4000, -0xe38, 0x71c, 128, 0, false},
     {6, kBsAxisZ, -0xe38, -0x18e3, 0, 64, 0, false}, kBsBurst, kBsBullets, 0x6d, 1, 2, 0x2000, 4, kBsRaiseAlways},
};

namespace {
// Bits of the nodes in the table: 0x18 is nodes 3 and 4, 0x60 is nodes 5 and 6. With the cannons
// and bit 0 they make up the 0x7f set in Init.
constexpr u32 kParts[4] = {0x2, 0x4, 0x18, 0x60};

void turret(PlWork* u, s32 k) {
    Bs3aWork* w = bs_type_work<Bs3aWork>(u);
    bs_turret2(u, bs3a_turret_tbl[k],
               {&w->tur_state[k], &w->tur_cool[k], &w->shot_count[k], &w->tur_wait[k], &w->tur_aim[k],
                &w->tur_rate[k], &w->elev_aim[k], &w->elev_rate[k], &w->tur_target[k]},
               k);
}
void bs3a_at_sub0(PlWork* u) { turret(u, 0); }
void bs3a_at_sub1(PlWork* u) { turret(u, 1); }
void bs3a_at_sub2(PlWork* u) { turret(u, 2); }
void bs3a_at_sub3(PlWork* u) { turret(u, 3); }
using Weapon = void (*)(PlWork*);
constexpr Weapon kWeapons[4] = {bs3a_at_sub0, bs3a_at_sub1, bs3a_at_sub2, bs3a_at_sub3};
}  // namespace

void BattleShip3aInit(PlWork* u) {
    ObjWork& o = u->obj;
    Bs3aWork* w = bs_type_work<Bs3aWork>(u);
    if (!bs_campaign()) o.vital_max = o.vital = o.vital_shown = 1000;
    o.pos[1] = PlGetFloorHit(&o, o.pos) + 0.1f;
    u->part_bits = 0x7f;
    bs_turrets_make(u, w->turret_obj, w->turret_take, 0x1f, 4);
    // First waits are 0, 300, 600 and 900, so the weapons do not start together.
    for (s32 k = 0; k < 4; k++) w->tur_wait[k] = s16(300 * k);
    KX_TRACE("BattleShip3aInit slot %d y %.2f", u->cfg.slot, o.pos[1]);
}

void BattleShip3aMain(PlWork* u) {
    Bs3aWork* w = bs_type_work<Bs3aWork>(u);
    if (u->obj.vital <= 0) return;
    for (s32 k = 0; k < 4; k++)
        if (bs_turret_alive(u, &w->turret_obj[k], &w->turret_take[k], kParts[k])) kWeapons[k](u);
}

// Init starts no loop, so there is none to stop.
void BattleShip3aDie(PlWork* u) { u->obj.phase++; }
