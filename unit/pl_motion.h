// The motion entry: 20 bytes in the motion tables of the unit types, naming a
// motion for each body half and the unit state bytes that go with it.
#pragma once
#include <cstddef>

#include "platform/types.h"

struct PlMotEntry {
    u8 file_u;            // +0 upper file: index into the motion pack's file table
    u8 motion_u;          // +1 upper motion index within that file
    u8 loop_u;            // +2 nonzero: the motion loops
    s8 mirror_u;          // +3 0 plain, 1 mirrored; -1 keeps the channel's flag
    u8 file_l;            // +4
    u8 motion_l;          // +5
    u8 loop_l;            // +6
    s8 mirror_l;          // +7 -1 keeps the lower flag; any other value sets it to byte 3
    u8 hand_l;            // +8 left hand model (0xff the type's default, 0xfe keeps)
    u8 hand_r;            // +9 right hand model
    u8 hit_list;          // +10 bit 7: hit shapes left alone; else the list of collision group 1
    u8 se_u;              // +11 upper sound-cue set, 0xff none
    u8 se_l;              // +12 lower sound-cue set
    s8 shield;            // +13 shield set; -1 keeps
    s8 weapon_in_hand;    // +14 0 none, 1 gun in hand; 2 keeps
    u8 floor_mode;        // +15 floor mode of the lower body
    u8 aim_u;             // +16 upper aim set
    u8 aim_l;             // +17 lower aim set
    u8 ex_cam;            // +18 event camera number, 0 none
    u8 ang_norm;          // +19 bit 0 upper, bit 1 lower: no AngleAdjust at a blended start
};
static_assert(sizeof(PlMotEntry) == 20);
static_assert(offsetof(PlMotEntry, hand_l) == 8 && offsetof(PlMotEntry, floor_mode) == 15);
static_assert(offsetof(PlMotEntry, ex_cam) == 18 && offsetof(PlMotEntry, ang_norm) == 19);

// Motion groups of a group table; group 4 is the damage group common to all
// types, group 5 the demo motions.
enum : s32 { MOT_COMMON = 0, MOT_GUN = 1, MOT_MELEE = 2, MOT_SHOT = 3, MOT_DAMAGE = 4, MOT_DEMO = 5 };
