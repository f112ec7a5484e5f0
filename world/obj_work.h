// The object record of the two object pools. A pool-0 record is the header
// only (0x280 bytes: the common fields, then the family area); a pool-1 record
// (objects with hit processing) continues with the hit tail and a family tail.
// The unit records (PlWork) begin with the pool-1 layout (pool byte -1), so code
// that reads an object's header or hit tail takes a unit as well.
//
// Links and record references are host pointers (they never leave the game
// task); the model binding words, the collision and attack blocks and the
// attack rows are console addresses, as the data tables hold them.
//
// A family lays its own fields over the family area with family_of<T>(w) and,
// for pool-1 records, over the family tail with tail_of<T>(w); both check at
// compile time that T fits. docs/records.md names every field with the names
// the parts of the game use for it.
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
constexpr u8 kContactBody = 0x01;      // pushed on a body shape
constexpr u8 kContactPush = 0x02;      // pushed on another push shape
constexpr u8 kContactBuilding = 0x04;  // pushed by a building
constexpr u8 kContactWall = 0x08;      // a wall touched the record
constexpr u8 kContactFace = 0x10;      // set onto a face this update
constexpr u8 kContactWallHit = 0x40;   // ask the move pass for the wall test
constexpr u8 kContactLarge = 0x80;     // pushed by a Brontar or battleship

constexpr std::size_t kObjFamilyAt = 0x150;
constexpr std::size_t kObjHeaderSize = 0x280;                         // a pool-0 record
constexpr std::size_t kObjFamilySize = kObjHeaderSize - kObjFamilyAt; // 304 bytes
constexpr std::size_t kObjTailAt = 0x350;
constexpr std::size_t kObjWorkSize = 0x390;                           // a pool-1 record
constexpr std::size_t kObjTailSize = kObjWorkSize - kObjTailAt;       // 64 bytes

// A 32-bit word that families read as an integer or as a float (a clock).
union ObjWord {
    s32 i;
    f32 f;
};

struct alignas(16) ObjWork {
    // ---- header (both pools and the units) ----
    u8 alive;            // +0x00 nonzero while in use; the spawner adds 1
    u8 kind;             // +0x01 ObjKind
    u8 number;           // +0x02 family number within the kind
    u8 type;             // +0x03 sub-type or parameter row chosen by the spawner
    u8 phase;            // +0x04 ObjPhase
    u8 step, step2, step3;   // +0x05 sub-states within the phase
    u8 list;             // +0x08 the move list holding the record
    s8 pool;             // +0x09 0, 1, or -1 for a unit record
    u8 param[2];         // +0x0a spawner arguments
    u32 take_count;      // +0x0c +1 each time PulWk hands the record out (kept by its zeroing)
    ObjFunc move;        // +0x10 called by the move pass
    ObjWork* prev;       // +0x18 towards the list head; while free, the next newer free record
    ObjWork* next;       // +0x20 towards the list tail
    ObjWork* owner;      // +0x28 the object this one belongs to
    ObjWork* parent;     // +0x30 the master object (a shell's shooter)
    ObjWork* master;     // +0x38 pair link of the family
    alignas(16) f32 pos[4];  // +0x40
    f32 vec[4];          // +0x50 direction or velocity (units: [1] the vertical speed)
    f32 vec2[4];         // +0x60 family vector (units: [1] the vertical acceleration)
    s32 ang[3];          // +0x70 about X, Y and Z, 0x10000 a turn
    s32 turn[3];         // +0x7c per-update change of the angles (family use)
    f32 speed;           // +0x88 forward speed
    f32 accel;           // +0x8c change of speed per update
    f32 scale[4];        // +0x90
    f32 old_pos[4];      // +0xa0 position at the start of the update (shells: the start point)
    f32 old_pos2[4];     // +0xb0 the one before it (shells: the previous position)
    ObjWord work2;       // +0xc0 family word (a clock for the effects)
    s16 timer[2];        // +0xc4 [0] the count-down of most families
    ObjFunc trans;       // +0xc8 draw routine, null: not drawn
    ObjWork* trans_link; // +0xd0 next record on this frame's draw list
    // Model binding (console addresses): the model table entry, its part
    // list, the chosen sub-list and the model part record drawn.
    u32 mdl_entry;       // +0xd8
    u32 mdl_list;
    u32 mdl_sub;
    u32 mdl_part;
    ObjWork* aim_rec;    // +0xe8 the record the object aims at (header objects; hit targets are below)
    alignas(16) f32 mtx[4][4];  // +0xf0 world matrix (row vectors; row 1 local Y, row 3 the translation)
    f32 cull_radius;     // +0x130 bounding-sphere radius, 0 never culled
    f32 cull_offset;     // +0x134 sphere centre along the local Y axis
    ObjWork* root;       // +0x138 root of the ownership chain; a unit points to itself
    u8 root_slot;        // +0x140 copied from the master by MasterToWork
    u8 root_cpu;
    u8 root_kind;
    s8 root_bank;        // sound-pack bank of the root, -1 none
    u8 trans_req;        // +0x144 0 none, 1 world draw list, 2 cockpit draw list
    u8 trans_layer;      // +0x145 cockpit layer 0 to 2 of request 2
    u8 moved;            // +0x146 units: 1 once pl_move ran this frame unless hidden
    s8 stance_mot;       // +0x147 units: lower motion entry of type 0x11's stance
    // Thrusters: BoostSet3 parents (units, battleships, Brontars) carry them.
    s8 boost_count;      // +0x148 nonzero while the thrusters burn; 2 each frame that burns them
    s8 boost_mask;       // +0x149 thruster groups 1, 2, 4 that may burn
    s8 boost_dir;        // +0x14a flame swing class and side bits
    s8 boost_big;        // +0x14b groups whose nozzles show the big flame
    s8 boost_se_level;   // +0x14c boost_count for which the thruster loop sound started
    u8 search_marks;     // +0x14d slot bits of the units whose target search holds the record
    s8 clear_hold;       // +0x14e set by the stage-clear camera on a record it has not yet shown: held until in view or step 5
    u8 _14f;
    alignas(16) u8 family[kObjFamilySize];   // +0x150 the family's own bytes (family_of)

    // ---- hit tail (pool 1 and the units) ----
    s16 vital_max;       // +0x280
    s16 vital;           // +0x282 0 or less: destroyed
    s16 vital_shown;     // +0x284 what the gauge shows
    s16 vital_back;      // +0x286 the vital before the last hit
    u8 dmg_class;        // +0x288 hit class
    s8 search_class;     // +0x289 target class: 15 mech, 14 Brontar, 13 attached part ...
    s8 target_mark;      // +0x28a nonzero for a marked mission target
    u8 homing_lost;      // +0x28b homing shells: the target was dropped
    s8 mission_unit;     // +0x28c 1 for a unit placed by the mission set-up
    u8 count_class;      // +0x28d written by the CPU-mech spawners
    s16 info_msg;        // +0x28e information line 50 + value when destroyed, 0 the usual
    HitEntry* target;    // +0x290 the body entry of the object aimed at
    HitEntry* target2;   // +0x298 second copy (shells and homing)
    u8 contact;          // +0x2a0 contact flags (kContact...)
    u8 team;             // +0x2a1 0 or 1, 0xff neutral
    u8 hit_off;          // +0x2a2 0xff no hits at all; low nibble: push and building roles only; 0x80 entry protection
    u8 ridden_by;        // +0x2a3 slot bits of the units standing on the record
    s8 die_break;        // +0x2a4 units: death break flags
    s8 die_break_when;   // +0x2a5 units: death break timing bits
    u16 ride_flags;      // +0x2a6 ridden shape id; bit 15 a face
    s8 ride_count;       // +0x2a8 set to 2 at each contact
    u8 given_hit;        // +0x2a9 attacker bits of the last hit: 1 << victim class, 0x80 on a shield, 0x40 barrier
    u8 atck_mask;        // +0x2aa attack mask: 0x01 acts for its root, 0x02 shares damage, 0x08 beams ...
    u8 hit_result;       // +0x2ab victim bits of this update: 0x01 hit, 0x10 clash, 0x20 guard, 0x40 staggered, 0x80 shield
    u8 defence_mask;     // +0x2ac 0x01 belongs to its root, 0x02 building, 0x04 guard, 0x08 barrier, 0x10 clash
    u8 hit_filter;       // +0x2ad third hit mask byte
    u8 dmg_kind;         // +0x2ae reaction kind 0 to 21
    u8 hit_part;         // +0x2af node byte of the struck shape's row
    u8 hit_stop;         // +0x2b0 hit-stop frames
    u8 die_type;         // +0x2b1 death type 0 to 12
    s16 hit_pitch;       // +0x2b2 direction of the hit (16-bit angles)
    s16 hit_yaw;         // +0x2b4
    u8 dmg_kind_prev;    // +0x2b6 reaction kind before the last change
    s8 butt_side;        // +0x2b7 knock-back variant
    ObjWork* last_attacker;       // +0x2b8 the object whose attack hit this one last
    ObjWork* last_attacker_root;  // +0x2c0
    u32 recv_row;        // +0x2c8 attack row of that hit (console address)
    u8 recv_param;       // +0x2cc its attack parameter (the row number)
    u8 given_param;      // +0x2cd attack parameter of this record's last hit
    s8 ring_index;       // +0x2ce next slot of atck_ring
    u8 targetable;       // +0x2cf a live body damage shape lies inside the battle area
    ObjWork* ride_obj;   // +0x2d0 the object ridden
    const f32 (*ride_verts)[4];    // +0x2d8 its world vertices
    const f32 (*ride_normals)[4];  // +0x2e0 its world normals
    f32 ride_offset;     // +0x2e8 a face's thickness, 0 for a box
    u16 atck_serial;     // +0x2ec attack serial
    s16 stagger;         // +0x2ee stagger counter, lowered by each hit's impact
    s16 recover_timer;   // +0x2f0 set to 80 when the counter is lowered
    s8 combo_count;      // +0x2f2 staggering hits and clashes taken
    s8 uncounted;        // +0x2f3 1: not counted in the alive counts
    s32 damage_dealt;    // +0x2f4 damage a human unit did to the other team
    ObjWork* last_victim;         // +0x2f8 the object this one last hit
    ObjWork* last_victim_root;    // +0x300
    u32 given_row;       // +0x308 attack row of this record's last hit (console address)
    s8 info_class;       // +0x30c a set object is named in information lines only when 13
    u8 _30d[3];
    u16 atck_ring[16];   // +0x310 serials of the last 16 attacks that hit the record
    f32 space_hit_vec[4];  // +0x330 unit direction of the hit (space stages)
    HitEntry* hit_list;  // +0x340 first hit entry of the record
    u32 collision;       // +0x348 CollisionData block (console address)
    u32 atck_data;       // +0x34c AtckData block (console address)
    alignas(16) u8 tail[kObjTailSize];   // +0x350 the family's tail bytes (tail_of)
};
static_assert(offsetof(ObjWork, take_count) == 0x0c);
static_assert(offsetof(ObjWork, move) == 0x10);
static_assert(offsetof(ObjWork, master) == 0x38);
static_assert(offsetof(ObjWork, pos) == 0x40);
static_assert(offsetof(ObjWork, ang) == 0x70);
static_assert(offsetof(ObjWork, turn) == 0x7c);
static_assert(offsetof(ObjWork, speed) == 0x88);
static_assert(offsetof(ObjWork, scale) == 0x90);
static_assert(offsetof(ObjWork, work2) == 0xc0);
static_assert(offsetof(ObjWork, trans) == 0xc8);
static_assert(offsetof(ObjWork, aim_rec) == 0xe8 && offsetof(ObjWork, mtx) == 0xf0);
static_assert(offsetof(ObjWork, root) == 0x138);
static_assert(offsetof(ObjWork, boost_count) == 0x148);
static_assert(offsetof(ObjWork, family) == kObjFamilyAt);
static_assert(offsetof(ObjWork, vital_max) == kObjHeaderSize);
static_assert(offsetof(ObjWork, target) == 0x290);
static_assert(offsetof(ObjWork, given_hit) == 0x2a9);
static_assert(offsetof(ObjWork, hit_result) == 0x2ab);
static_assert(offsetof(ObjWork, last_attacker) == 0x2b8);
static_assert(offsetof(ObjWork, ride_obj) == 0x2d0);
static_assert(offsetof(ObjWork, last_victim) == 0x2f8);
static_assert(offsetof(ObjWork, atck_ring) == 0x310);
static_assert(offsetof(ObjWork, space_hit_vec) == 0x330);
static_assert(offsetof(ObjWork, hit_list) == 0x340);
static_assert(offsetof(ObjWork, atck_data) == 0x34c);
static_assert(offsetof(ObjWork, tail) == kObjTailAt);
static_assert(sizeof(ObjWork) == kObjWorkSize && kObjWorkSize % 16 == 0);
static_assert(kObjFamilySize >= 304 && kObjTailSize >= 64);

// A family's own fields over the family area (both pools) and over the family
// tail (pool 1 only).
template <class T>
inline T* family_of(ObjWork* w) {
    static_assert(sizeof(T) <= kObjFamilySize && alignof(T) <= 16, "does not fit the family area of a pool-0 record");
    return reinterpret_cast<T*>(w->family);
}
template <class T>
inline const T* family_of(const ObjWork* w) {
    static_assert(sizeof(T) <= kObjFamilySize && alignof(T) <= 16, "does not fit the family area of a pool-0 record");
    return reinterpret_cast<const T*>(w->family);
}
template <class T>
inline T* tail_of(ObjWork* w) {
    static_assert(sizeof(T) <= kObjTailSize && alignof(T) <= 16, "does not fit the family tail of a pool-1 record");
    return reinterpret_cast<T*>(w->tail);
}
