// The object record of the two object pools. Pool 0 records are the 512-byte
// header only; pool 1 records (objects with hit processing) continue with the
// hit tail to 704 bytes. The unit records begin with the same 704-byte
// layout (pool byte -1), so code that reads an object's header or hit tail
// takes a unit as well.
//
// Links are host pointers (they never leave the game task); the model binding
// words are console addresses, as the model tables hold them.
#pragma once
#include <cstddef>

#include "platform/types.h"

struct ObjWork;
struct HitEntry;
using ObjFunc = void (*)(ObjWork*);

// ObjKind
enum : u8 {
    OBJ_MECH = 0,
    OBJ_BRONTAR = 1,
    OBJ_BATTLESHIP = 2,
    OBJ_ENEMY = 16,
    OBJ_SHELL = 17,
    OBJ_SET = 18,
    OBJ_EFFECT = 19,     // this kind and the ones above take no part in hits
    OBJ_COCKPIT = 20,
    OBJ_OVERLAY = 21,
    OBJ_PANEL = 22,
};

// ObjPhase
enum : u8 { PHASE_INIT = 0, PHASE_MAIN = 1, PHASE_DIE = 2, PHASE_ERASE = 3 };

// Contact flags of the hit tail.
constexpr u8 kContactWallHit = 0x40;   // ask the move pass for the wall test

constexpr std::size_t kObjHeaderSize = 512;
constexpr std::size_t kObjWorkSize = 704;

struct alignas(16) ObjWork {
    // ---- header (both pools and the units) ----
    u8 alive;            // nonzero while in use; the spawner adds 1
    u8 kind;             // ObjKind
    u8 number;           // family number within the kind
    u8 type;             // sub-type or parameter row chosen by the spawner
    u8 phase;            // ObjPhase
    u8 step, step2, step3;
    u8 list;             // the move list holding the record
    s8 pool;             // 0, 1, or -1 for a unit record
    u8 param[2];         // spawner arguments
    ObjFunc move;        // called by the move pass
    ObjWork* prev;       // towards the list head; while free, the next newer free record
    ObjWork* next;       // towards the list tail
    ObjWork* owner;
    ObjWork* parent;
    alignas(16) f32 pos[4];
    f32 vec[4];          // direction or velocity (units: [1] the vertical speed)
    f32 vec2[4];
    s32 ang[3];          // about X, Y and Z, 0x10000 a turn
    s32 ang_w;
    s32 work[2];         // family use
    f32 spd;             // family use (units: forward speed)
    f32 side_spd;        // family use (units: side speed)
    f32 scale[4];
    f32 old_pos[4];
    f32 old_pos2[4];
    s32 work2;
    s16 timer[2];        // [0] the count-down of most families
    ObjFunc trans;       // draw routine, null: not drawn
    ObjWork* trans_link; // next record on this frame's draw list
    // Model binding (console addresses): the model table entry, its part
    // list, the chosen sub-list and the model part record drawn.
    u32 mdl_entry;
    u32 mdl_list;
    u32 mdl_sub;
    u32 mdl_part;
    alignas(16) f32 mtx[4][4];  // world matrix (row vectors; row 1 local Y, row 3 the translation)
    f32 cull_radius;     // bounding-sphere radius, 0 never culled
    f32 cull_offset;     // sphere centre along the local Y axis
    ObjWork* root;       // root of the ownership chain; a unit points to itself
    u8 root_slot;
    u8 root_cpu;
    u8 root_kind;
    s8 root_bank;        // sound-pack bank of the root, -1 none
    u8 trans_req;        // 0 none, 1 world draw list, 2 cockpit draw list
    u8 trans_layer;      // cockpit layer 0 to 2 of request 2
    alignas(16) u8 family[kObjHeaderSize - 0x150];   // family bytes of the header
    // ---- hit tail (pool 1 and the units) ----
    s16 vital;
    s16 vital_shown;
    s16 vital_max;
    u8 klass;            // hit class
    u8 hit_level;        // units: 15 at start
    ObjWork* target;
    ObjWork* target2;
    u8 hit_result;       // this update's hit-result bits
    u8 given_hit;        // given-hit bits
    u8 contact;          // contact flags (kContactWallHit ...)
    u8 count_class;      // written by the CPU-mech spawners
    u8 team;
    u8 hit_off;          // 0xff no hits at all; low nibble: push and building roles only
    u8 targetable;
    u8 ridden_by;
    u16 ride_flags;
    s16 ride_count;
    u8 atck_ring_index;
    u8 _hit0;
    u16 atck_serial;
    u16 atck_ring[16];   // the last 16 attack serials that hit the record
    u8 atck_mask;
    u8 defence_mask;
    u8 atck_flags[2];
    u8 _hit1[4];
    ObjWork* ride_obj;   // the object ridden
    void* ride_faces;    // and its faces
    HitEntry* hit_list;  // first hit entry of the record
    u32 collision;       // CollisionData block (console address)
    u32 atck_data;       // AtckData block (console address)
    u8 tail[kObjWorkSize - kObjHeaderSize - 0x70];   // family bytes of the hit tail
};
static_assert(offsetof(ObjWork, pos) == 0x40);
static_assert(offsetof(ObjWork, mtx) == 0xf0);
static_assert(offsetof(ObjWork, family) == 0x150);
static_assert(offsetof(ObjWork, vital) == kObjHeaderSize);
static_assert(offsetof(ObjWork, tail) == kObjHeaderSize + 0x70);
static_assert(sizeof(ObjWork) == kObjWorkSize);
