// Target search and lock-on: every battle update each unit record picks a
// candidate among the target shapes of the previous hit pass (the damage
// stack's other half), keeps or drops its lock and sets the point it aims
// at; the direction helpers turn attacks toward the lock. docs/targeting.md
// describes the tables and the choices made where the rules leave them open.
#pragma once
#include "platform/types.h"

struct PlWork;
struct ObjWork;
struct HitEntry;

constexpr int kSearchTypes = 43;        // unit types 0x00 to 0x2a of the per-type tables
constexpr int kSearchWork = 256;        // one damage stack

// Tables.
extern const u8 srch_prio[19];           // by the bone of the shape's collision row
extern const u8 srch_machine[16];        // by searchClass, outside the campaign
extern const u8 srch_machine2[16];       // in the campaign
extern const f32 (&PlRngScale)[kSearchTypes][2];
extern const f32 search_point5[5][4];
extern const s32 (&PlNearRngW)[kSearchTypes][5][2];   // {sector offset, half width}
extern const s32 (&PlNearRngH)[kSearchTypes];
extern const s32 (&PlAtckMoveX)[kSearchTypes][2];     // {upper, lower} elevation limits
extern const f32 ma_homing_high[11];               // Brontar types 0x20 to 0x2a
extern const f32 MaNearAtckRange[11][4];
extern const f32 (&PlNearAtckRange)[21][16][2];       // {reach, height tolerance} by atkRow
extern const u8 target_acc_tbl[5];
extern const f32 (*const SpDistAreaPtr[5])[2];     // space: {range, stance range} by type, 44 rows

// Work lists of one far search.
extern HitEntry* srch_work[kSearchWork];
extern f32 srch_dist[kSearchWork];
extern s32 srch_sp;

// Once per battle update, after the hit stacks are flipped and before enemy
// control and the units.
void SearchTarget();
void SearchFarRange(PlWork* unit);
s32 search_screen_range(const PlWork* unit, const HitEntry* e);
s32 search_distance(const PlWork* unit, const HitEntry* e, f32* out);
s32 search_priority(const PlWork* unit, const HitEntry* current, const HitEntry* other);
// 1 with nearTarget, nearHit and nearPos filled, else 0 (nearTarget and
// nearHit cleared). `dir`: 0 no lever, 1 to 4 the lever's quarter.
s32 SearchNearRange(PlWork* unit, s32 dir);
// 1 with leverRel and leverRel8 toward the locked shape, else 0.
s32 GetTargetDir(PlWork* unit);
// leverRel and leverRel8 toward searchPos.
void GetTargetDir2(PlWork* unit);
// 0 no live lock, 1 within the radius, 2 farther.
s32 TargetLengthCk(PlWork* unit, f32 radius);
void SetLockOnTarget(PlWork* unit);
void SetSearchPos(PlWork* unit);

// The position of bone n (the translation row of its matrix).
const f32* pl_bone_pos(const PlWork* unit, s32 bone);

// ---- the obstacle probe and the lock release ----
// 1 when the point lies inside a building shape or a battleship's body
// shape of the previous hit pass.
s32 EmObstacleObject(const f32* point);
// The same with only the battleships of the given team.
s32 EmObstacleObjectAt(const f32* point, u8 team);
s32 em_obstacle_object_sub(const HitEntry* e, const f32* point);
// The object aims at the unit's first shape that is both a damage and a
// target shape.
void EmPlHitWorkSet(ObjWork* object, PlWork* unit);
// Releases the melee attack locks of other units on this one; the number
// released. With `voice`, a pilot line when an attacker holds on.
s32 PlTargetOff(PlWork* unit, s32 voice);
