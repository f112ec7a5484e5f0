// Hit records: the collision and attack data as the hit pack lays it out in
// console memory, the 256 hit entries (HitWork) with the built shape of each,
// and the five candidate stacks the hit check pairs.
//
// The collision region holds 28 collision blocks of 0x6000 bytes: four group
// table offsets (addresses once AddHitOffset has run), then collision rows of
// 80 bytes at 0x600 + 80 x shape id. The attack region, right behind it, holds
// one attack block of 0x1000 bytes (256 rows of 16 bytes) per block number.
// All of it is little-endian and read in place.
#pragma once
#include <cstddef>

#include "platform/types.h"

struct ObjWork;
struct HitEntry;

constexpr u32 kCollisionBlockSize = 0x6000;
constexpr u32 kCollisionBlocks = 28;
constexpr u32 kCollisionRowsAt = 0x600;
constexpr u32 kAtckBlockSize = 0x1000;
constexpr u32 kShapeListIds = 16;     // ids of one shape list (16 bytes), the first 0 ends it

// HitShapeKind
enum : u8 { HIT_SPHERE = 0, HIT_SHAFT = 1, HIT_BOX = 2, HIT_FACE = 3, HIT_CAPSULE = 4 };

// Role flags of a collision row.
constexpr u8 kHitAttack = 0x01;
constexpr u8 kHitDamage = 0x02;
constexpr u8 kHitPush = 0x04;
constexpr u8 kHitShield = 0x08;
constexpr u8 kHitBody = 0x80;

// One shape of a collision block (80 bytes), in the frame of the node it follows.
struct CollisionRow {
    u8 kind;              // +0x00 HitShapeKind
    u8 flags;             // +0x01 role flags
    u8 node;              // +0x02 node matrix a unit's shape follows; the hit part reported to a victim
    u8 atck_param;        // +0x03 row number in the owner's attack block
    s16 start;            // +0x04 timing: frame or updates to wait
    s16 length;           // +0x06 frames or updates the shape lives
    u8 _08[4];
    f32 thickness;        // +0x0c faces
    f32 centre[4];        // +0x10 centre (a face: corner q0); w not read
    union {               // +0x20
        f32 radius;       // sphere; shaft: size[0] the radius, size[1] the second extent
        f32 size[4];      // box: half extents; capsule: the half axis (centre to end B)
        f32 q1[4];        // face
    };
    union {               // +0x30
        f32 cpsl_radius;  // capsule
        f32 q2[4];        // face
    };
    f32 q3[4];            // +0x40 face
};
static_assert(sizeof(CollisionRow) == 80);
static_assert(offsetof(CollisionRow, start) == 0x04 && offsetof(CollisionRow, length) == 0x06);
static_assert(offsetof(CollisionRow, thickness) == 0x0c && offsetof(CollisionRow, centre) == 0x10);
static_assert(offsetof(CollisionRow, size) == 0x20 && offsetof(CollisionRow, cpsl_radius) == 0x30);
static_assert(offsetof(CollisionRow, q2) == 0x30 && offsetof(CollisionRow, q3) == 0x40);

// One attack row of an attack block (16 bytes).
struct AtckRow {
    u8 _00;
    u8 damage;            // +0x01 base damage
    u8 atck_class;        // +0x02 class for the base attack factor
    u8 factor_class;      // +0x03 class for the vital and gauge factors
    u8 impact;            // +0x04 lowers the stagger counter; against the guard strength
    u8 reaction;          // +0x05 reaction bits
    u8 hit_stop;          // +0x06 hit-stop frames
    u8 hit_kind;          // +0x07 0 beam, 1 blast, 2 explosion, 3 saber, 4 electric, 5 light only, 6 small beam
    u8 hit_sound;         // +0x08 hit sound kind 0 to 15
    u8 push_power;        // +0x09 push power index
    s8 pitch_ofs;         // +0x0a
    s8 yaw_ofs;           // +0x0b
    u8 death_sel;         // +0x0c bits 0-4 death type of a deciding kill, bit 7 collapse in place
    u8 react_flags;       // +0x0d
    u8 dir_mode;          // +0x0e direction mode 1, 2, 4 or 8
    u8 expl_break;        // +0x0f low nibble explosion mode, high nibble break bits
};
static_assert(sizeof(AtckRow) == 16 && offsetof(AtckRow, hit_kind) == 7 && offsetof(AtckRow, expl_break) == 15);
static_assert(kAtckBlockSize == 256 * sizeof(AtckRow));
static_assert(kCollisionRowsAt + 256 * sizeof(CollisionRow) <= kCollisionBlockSize);   // ids 1 to 255

// The built shape of a hit entry in world space. All vectors are 4 x f32.
struct alignas(16) HitShape {
    s32 kind;                     // HitShapeKind of the built shape (a moving attack sphere
                                  // becomes a capsule, a moving attack capsule a face)
    u8 _04[4];
    HitEntry* entry;              // the entry the shape belongs to
    u32 row;                      // its collision row (console address)
    u8 _14[4];
    const f32 (*matrix)[4];       // a unit's node matrix, else the object's world matrix
    f32 centre[4];                // after the last build
    f32 prev_centre[4];           // the one before it
    union {
        f32 radius;               // sphere
        f32 shaft[2];             // shaft: radius, second extent
        struct {
            f32 corner[8][4];     // box: corners 0 to 7
            f32 normal[6][4];     // outward unit normals of faces 0 to 5
            f32 corner0[4];       // a copy of corner 0
            f32 corner6[4];       // a copy of corner 6
        } box;
        struct {
            f32 tri[6][4];        // triangle A (q0, q2, q1), triangle B (q3, q1, q2)
            f32 normal[2][4];     // normals of A and B
            f32 ref[4];           // the reference point q1
            f32 thickness;
        } face;
        struct {
            f32 a[4];             // end A
            f32 b[4];             // end B
            f32 ab[4];            // B - A
            f32 ba[4];            // A - B
            f32 u_ab[4];          // unit(B - A)
            f32 u_ba[4];          // unit(A - B)
            f32 radius;
        } cpsl;                   // the six vectors from end A have the layout of a line record
    };
};
static_assert(offsetof(HitShape, centre) == 0x20 && offsetof(HitShape, radius) == 0x40);
static_assert(sizeof(HitShape) == 0x40 + 16 * 16);

// A hit entry: one shape registered for an object.
struct alignas(16) HitEntry {
    u8 id;                // the shape id the entry was taken for
    u8 state;             // 0 waiting for its start, 1 live, 2 ended (freed at the next update)
    u8 active;            // 1 while the shape takes part in this update's hit check
    u8 shape_id;          // the collision row
    u8 reg_group;         // upper motion group and motion of the unit at registration
    u8 reg_motion;
    u8 atck_param;        // copy of the row's attack parameter
    s8 hit_class;         // copy of the owner's hit class
    s16 start;            // copies of the row's timing (objects count them down)
    s16 length;
    s16 hit_count;        // hits the entry dealt
    u8 hollow;            // written by the pair filter for one attack-target pair
    s8 scaling;           // nonzero while the shape is scaled
    HitEntry* prev;       // the owner's hit-entry list; while free, the free queue
    HitEntry* next;
    ObjWork* owner;
    ObjWork* root;        // the owner's root owner
    u32 atck_block;       // the owner's attack block (console address)
    f32 scale_count;      // scale count-down (-1.0 without end)
    f32 scale;
    f32 scale_step;
    HitShape shape;
};
static_assert(offsetof(HitEntry, prev) == 0x10 && offsetof(HitEntry, atck_block) == 0x30);
static_assert(offsetof(HitEntry, shape) % 16 == 0);

constexpr int kHitEntries = 256;
constexpr int kHitStackDepth = 256;

extern HitEntry HitWork[kHitEntries];
extern HitEntry* HitWorkLast;     // the free entry handed out next (the oldest)
extern HitEntry* HitWorkHead;     // the newest free entry
extern s32 WorkFreeNumH;          // free entries
extern u16 HitCtr;                // the last attack serial handed out
// The candidate stacks, two halves each: HitDbi names the half filled in this
// update; readers outside the hit check read the other.
extern s32 HitDbi;
extern HitEntry* AtckStack[2][kHitStackDepth];
extern HitEntry* ShldStack[2][kHitStackDepth];
extern HitEntry* DamgStack[2][kHitStackDepth];
extern HitEntry* PushStack[2][kHitStackDepth];
extern HitEntry* BuilStack[2][kHitStackDepth];
extern u16 AtckStackPtr[2];
extern u16 ShldStackPtr[2];
extern u16 DamgStackPtr[2];
extern u16 PushStackPtr[2];
extern u16 BuilStackPtr[2];

// The collision row of a shape id in a collision block, and an attack row of
// an attack block (console addresses).
inline u32 collision_row_addr(u32 block, u32 id) { return block + kCollisionRowsAt + u32(sizeof(CollisionRow)) * id; }
inline u32 atck_row_addr(u32 block, u32 param) { return block + u32(sizeof(AtckRow)) * param; }
