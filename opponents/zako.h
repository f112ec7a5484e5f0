// Small enemies: object records of kind 16 in pool 1 on move list 0, one code
// family per type 0..15 (the variant in the type byte, the spawn parameter in
// the first parameter byte).
#pragma once
#include "platform/types.h"

struct ObjWork;
using ObjFunc = void (*)(ObjWork*);

extern const ObjFunc entry_adrs_tbl[16];
void Enemy00_Move(ObjWork* w);
void Enemy01_Move(ObjWork* w);
void Enemy02_Move(ObjWork* w);
void Enemy03_Move(ObjWork* w);
void Enemy04_Move(ObjWork* w);
void Enemy05_Move(ObjWork* w);
void Enemy06_Move(ObjWork* w);
void Enemy0a_Move(ObjWork* w);
void Enemy0b_Move(ObjWork* w);
void Enemy0c_Move(ObjWork* w);
void Enemy0d_Move(ObjWork* w);
void Enemy0e_Move(ObjWork* w);
void Enemy0f_Move(ObjWork* w);

// Destruction burst: eight break-off pieces and, for a small enemy, sound 9.
void ZakoDieSet(ObjWork* w);
// The erase phase shared by every type: the counts fall, the record is freed.
void em_zako_erase(ObjWork* w);
// Route tables of the ground vehicles.
struct EmRoute {
    const f32 (*points)[4];
    s32 count;
};
extern const EmRoute em00_t_p_type_tbl[7];
extern const EmRoute em03_t_p_type_tbl[6];
// The current waypoint index of a ground vehicle (types 0 and 3).
s32 zako_waypoint_index(ObjWork* w);
