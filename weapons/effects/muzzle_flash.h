// The muzzle flash, effect 0x09: up to seven works per shot, each a sprite
// rectangle of the muzzle-flash sheet that follows a unit's node (classes 0
// to 3, `MuzzleFlashSet`) or a linked object (classes 4 to 7,
// `MuzzleFlashSet2`), with eleven movement routines and six draw modes.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

constexpr int kMuzOffRows = 116;

// One row of muz_off_tbl.
struct MuzOffRow {
    s8 node;          // node of the owner unit (classes 0 to 3)
    s8 klass;         // flash class 0 to 7
    f32 offset[3];    // muzzle point in the node's or the parent's frame
    s32 angle_a;      // angle X = half a turn - angle A
    s32 angle_b;      // angle Z = - angle B
};
extern const MuzOffRow muz_off_tbl[kMuzOffRows];

// The family area. The kept matrix and take count are this program's own:
// a work of MuzzleFlashSet2 stops reading its parent once the parent's
// record was freed or handed out again, and keeps the last matrix it read.
struct Efct09Work {
    f32 rot[4][4];       // rotation of the base matrix at the spawn (full placement)
    f32 fade;
    s32 spin;
    s8 routine;
    u8 cell;
    s8 visible;
    s8 draw_mode;
    s8 muzzle;
    s8 klass;
    u8 _pad[6];
    f32 base[4][4];      // the base matrix last read
    u32 parent_takes;    // the parent's take count at the spawn
};
static_assert(sizeof(Efct09Work) <= kObjFamilySize);

void efct09_init(ObjWork* w);
void efct09_main(ObjWork* w);
void efct09_trans(ObjWork* w);
// The init from a muzzle row given (the demo flash has a table of its own),
// and the draw with another texture than the effect sheet (null: the sheet).
void efct09_init_row(ObjWork* w, const MuzOffRow& m);
struct VramW;
void efct09_draw(ObjWork* w, VramW* texture);
extern const ObjFunc efct09_jmp_tbl[4];

// The movement routines, by the routine field (efct09_tp_tbl).
using Efct09Routine = void (*)(ObjWork* w, Efct09Work* f, s32 sub_kind);
extern const Efct09Routine efct09_tp_tbl[11];
