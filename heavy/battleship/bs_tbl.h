// The battleship driver's tables: the per-type rows (side, hit class, guard,
// bounding sphere), the campaign start vitals, the sinking data (explosion
// points, the 64-entry index tables, intervals, final blasts) and the hook
// tables by type index (unit type - 0x30).
#pragma once
#include "platform/types.h"
#include "services/load_tables.h"

struct PlWork;
using BsHook = void (*)(PlWork* unit);

struct BsParamRow {
    u8 team;              // side and colour row
    u8 _01;
    s16 guard;            // guard_max and guard
    s16 guard_param;
    u8 hit_class;
    u8 _07;
};
extern const BsParamRow BsParamData[kShipTypes];
// BsBoundaryData (bounding sphere: radius and centre offset along node 0's Y
// axis) is the hit check's.
#include "world/hit_check.h"
// Campaign start vital by [type][camp_level].
extern const s16 BsVitalTbl1[kShipTypes][16];

struct BsDieRow {
    const f32 (*mark_pos)[4];   // explosion points in node-0 space
    const u8* mark_rnd;         // 64 entries: the point of random draw i
    s32 mark_count;             // points in mark_pos
    f32 interval;               // frames between explosions
    const f32 (*crash_pos)[4];  // three final-blast points
    s32 crash_count;            // final blasts used
    s8 crash_size;
};
extern const BsDieRow BsDieData[kShipTypes];

// Collision block and shape list of each type (0x30's is chosen by the stage).
extern const u8 BsCollisionData[kShipTypes][2];

// Types that sink in place (no list, no drift).
constexpr bool bs_sinks_in_place(s32 index) { return index == 0 || index == 2 || index == 7 || index == 10; }

extern const BsHook bs_init_jmp[kShipTypes];
extern const BsHook bs_main_jmp[kShipTypes];
extern const BsHook bs_die_jmp[kShipTypes];

// The type hooks.
#define KX_SHIP_TYPES(X) X(30) X(31) X(32) X(33) X(34) X(35) X(36) X(37) X(38) X(39) X(3a) X(3b) X(3c) X(3d)
#define KX_DECLARE_SHIP(t) \
    void BattleShip##t##Init(PlWork* unit); void BattleShip##t##Main(PlWork* unit); void BattleShip##t##Die(PlWork* unit);
KX_SHIP_TYPES(KX_DECLARE_SHIP)
#undef KX_DECLARE_SHIP
