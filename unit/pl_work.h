// The unit record PlWork, laid over the five 0x2100-byte PlayerWork records.
// It begins with the object record's layout and ends with the 64-byte slot
// configuration block that survives a round start.
//
// Only the fields that the engine reads so far are named; the unit core lays
// out the rest.
#pragma once
#include <cstddef>

#include "engine/system_work.h"
#include "platform/types.h"
#include "world/obj_work.h"

constexpr int kPlPartsMax = 48;   // part numbers 0 to 47

// The slot configuration block (the last 64 bytes of the record).
struct PlConfig {
    u8 slot;          // slot number 0 to 4
    u8 slot_bit;      // 1 << slot
    u8 unit_type;     // < 0x20 mech, 0x20-0x2f Brontar, 0x30.. battleship
    u8 variant;       // variant or main weapon set
    u8 weapon_kind;   // sub-weapon kind
    u8 team;          // team/colour byte: 0 the R light rows, else the Z rows
    u8 cpu_pilot;     // 0 human, 1 CPU
    u8 _rest[64 - 7];
};
static_assert(sizeof(PlConfig) == 64);

struct PlWork {
    ObjWork obj;                  // header and hit tail
    u8 lights_end;                // nonzero: the unit's lights end when it dies
    u8 glow_state;                // the sabre light is lit only while this is 1
    s8 boost_light_sw;            // nonzero while a thruster burns
    s8 boost_light_bits;          // 4, 2, 1 per thruster; 7 all three
    u8 variant_flags;             // bit 0 picks the sabre part of types 9 and 10
    u8 _u0[0x400 - sizeof(ObjWork) - 5];
    // Pose matrices: one world matrix per part number, in part order.
    alignas(16) f32 parts_mtx[kPlPartsMax][4][4];
    u8 _u1[0x2100 - 64 - 0x400 - kPlPartsMax * 64];
    PlConfig cfg;
};
static_assert(sizeof(ObjWork) < 0x400 - 5);
static_assert(sizeof(PlWork) == kPlayerWorkSize);
static_assert(offsetof(PlWork, cfg) == kPlayerWorkSlotByte);
static_assert(offsetof(PlWork, parts_mtx) % 16 == 0);

inline PlWork* pl_work(int slot) { return reinterpret_cast<PlWork*>(PlayerWork[slot].bytes); }
