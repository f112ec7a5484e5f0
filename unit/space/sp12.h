// Space mech type 0x12: its aiming routines and aim records.
#pragma once
#include "platform/types.h"

struct PlWork;
struct Pl12Area;

// The shot record (its second half during a forward boost) and the chest
// record (its second half for an upper motion whose aim byte has bit 6),
// halfwords by byte offset / 2; the head's limits {yaw up, yaw down, pitch
// down, pitch up at yaw 0}, row 0 the mouth shots, row 1 the boosting one.
extern const s16 sp_shot_ang_pl12[2][16];
extern const s16 sp_chest_ang_pl12[2][8];
extern const s32 sp12_head_angle[2][4];

// The arm on the aim point's side (the other when it is away), or -1 when
// the chosen arm is not attached.
s32 sp12_shot_hand(PlWork* unit, Pl12Area* area);
// The chest toward `aim_point` by the shot's aim code: `t` of `span` frames
// still to go scales both angles by (span - t) / span.
void sp12_chest_dir(PlWork* unit, f32 t, f32 span);
// The head toward the attack target within row `row` of `sp12_head_angle`,
// closing (span - t) / span of the rest each update.
void sp12_head_dir(PlWork* unit, s32 row, f32 t, f32 span);
// A lower motion 12 to 15 of groups 0 and 1 swapped for its pair (14, 15,
// 12, 13) of the hand group on both channels; any other left alone.
void sp12_mot_set(PlWork* unit, f32 blend);
