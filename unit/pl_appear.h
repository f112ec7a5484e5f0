// The entry register of a battle: one 32-byte entry per unit for the sortie
// scene and the briefing, filled by the battle set-up (PlKxAppSet for the
// humans, EmKxAppSet for the CPU units).
#pragma once
#include <cstddef>

#include "platform/types.h"

struct AppDemoEntry {
    s16 present;        // +0x00 1 for a used entry, 0 empty
    s16 unit_type;      // +0x02
    s16 side;           // +0x04 team
    s16 uncounted;      // +0x06 not counted in the alive counts
    s16 cpu;            // +0x08 a CPU unit (placed by the enemy spawn tables)
    s16 order_side;     // +0x0a order within its side (the side's entry counter)
    s16 order_mech;     // +0x0c order by the second counter (the card slot in the side)
    s16 variant;        // +0x0e
    f32 pos[4];         // +0x10 entry position
};
static_assert(sizeof(AppDemoEntry) == 32);
static_assert(offsetof(AppDemoEntry, uncounted) == 6 && offsetof(AppDemoEntry, cpu) == 8);
static_assert(offsetof(AppDemoEntry, variant) == 14 && offsetof(AppDemoEntry, pos) == 16);

constexpr int kAppDemoEntries = 5;
extern AppDemoEntry AppDemoWork[kAppDemoEntries];
