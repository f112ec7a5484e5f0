// Brontar kind 0x20: the remote-weapon carrier. It launches eight remote
// weapons through two hatches and commands them through its type area (the
// scratch block below, a contract with the remote-weapon shell), and fires a
// twin beam gun on an elevating mount.
#pragma once
#include "platform/types.h"

struct PlWork;

// The kind's bytes of the unit's type area; the remote-weapon shells read and
// write them directly, so the order and widths are fixed.
struct Ma20Scratch {
    u8 bit_state[8];      // 0xff none out, 0 launched (leaving its hatch), 1 ready
    u8 bit_order[8];      // 0xff none, 0 no order, 0x10-0x13 attack by pattern, 0x20 + k sweep number k
    u8 hatch_busy[2];     // 1 while a remote weapon leaves through the hatch
    s8 bits_out;          // remote weapons alive
    s8 next_hatch;        // hatch of the next launch
    s8 relaunch_wait[8];  // frames before the slot may launch again
};
static_assert(sizeof(Ma20Scratch) == 28);
Ma20Scratch* ma20_scratch(PlWork* unit);

constexpr u32 kMa20Hatch0Parts = 0x180000, kMa20Hatch1Parts = 0x600000;

void Ma20_SetUp(PlWork* unit);
void Ma20_Init(PlWork* unit);
void Ma20_EffMoveBefore(PlWork* unit);
void Ma20_EffMoveAfter(PlWork* unit);
void Ma20_DamageInit(PlWork* unit);
void ma20_atck_norm(PlWork* unit);
void ma20_atck_mshl(PlWork* unit);
void ma20_atck_sshl(PlWork* unit);
void ma20_cannon_angle(PlWork* unit);
