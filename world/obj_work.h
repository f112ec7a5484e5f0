// The object record of the two object pools. The unit records begin with the
// same layout, so code that reads an object's header takes a unit as well.
//
// Only the header fields and the start of the hit tail that the engine reads
// so far are named; the pools, move lists and the rest of the hit tail belong
// to the object code.
#pragma once
#include "platform/types.h"

struct ObjWork;
using ObjFunc = void (*)(ObjWork*);

struct ObjWork {
    u8 alive;            // nonzero while in use
    u8 kind;             // ObjKind: 0 mech, 1 Brontar, 2 battleship, 16.. objects
    u8 number;           // family number within the kind
    u8 type;             // sub-type chosen by the spawner
    u8 phase;            // ObjPhase: 0 init, 1 main, 2 die, 3 erase
    u8 step, step2, step3;
    u8 list;             // move list
    s8 pool;             // 0, 1, or -1 for a unit record
    u8 param[2];         // spawner arguments
    ObjFunc move;
    ObjWork* prev;
    ObjWork* next;
    ObjWork* owner;
    ObjWork* parent;
    alignas(16) f32 pos[4];     // position
    f32 vec[4];                 // direction or velocity (units: [1] the vertical speed)
    f32 vec2[4];
    s32 ang[3];                 // angles about X, Y and Z (0x10000 a turn)
    s32 ang_w;
    s32 work[2];                // family use
    f32 spd;                    // speed along the heading (units: forward speed)
    f32 side_spd;               // units: side speed
    f32 scale[4];
    f32 old_pos[4];
    f32 old_pos2[4];
    s32 work2;
    s16 timer[2];
    ObjFunc trans;              // draw routine
    ObjWork* trans_link;
    // Model binding (console addresses): the model table entry, its part
    // list, the chosen sub-list and the model part record drawn.
    u32 mdl_entry;
    u32 mdl_list;
    u32 mdl_sub;
    u32 mdl_part;
    alignas(16) f32 mtx[4][4];  // world matrix (row vectors, row 3 the translation)
    f32 cull_radius;
    f32 cull_offset;
    ObjWork* root;
    u8 root_slot;               // owning unit's slot 0 to 4
    u8 root_cpu;
    u8 root_kind;
    s8 root_bank;
    u8 trans_req;               // 0 none, 1 world draw list, 2 cockpit draw list
    u8 trans_layer;
    u8 family[0x60];            // family bytes of the header
    // Hit tail (pool-1 records and units).
    s16 vital;
    s16 vital_shown;
    s16 vital_max;
    u8 klass;
    u8 _hit0;
    ObjWork* target;
    ObjWork* target2;
    u8 _hit1[4];
    u8 team;
    u8 tail[0x80];              // rest of the hit tail
};
