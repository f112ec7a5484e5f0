// The aim pose of a hand-weapon shot: the shot arc check that picks the shot
// motion variant, the chest turn, the swing of the weapon hand about its
// pivot, the twist of the weapon in the hand, the supporting hand of a gun
// held in both, the arc clamp, the turning shot and the fade of it all.
#pragma once
#include "platform/types.h"

struct PlWork;
struct PlAtckEntry;

constexpr int kAimTypes = 43;
constexpr int kPivotRows = 14;

extern const s32 (*const PlShotAnglePtr[5])[6];    // S0..S5 by type
extern const s32 (*const PlChestAnglePtr[5])[8];   // C0..C7 by type
extern const f32 (*const* const PlShotCalcPtr[5])[4];   // 21 pivot blocks of 14 points by type
extern const f32 (*const* const SpShotCalcPtr[5])[4];
extern const s16 PlShotIKAngle[21];
extern const s16 SpShotIKAngle[21];
extern const PlAtckEntry shot_turn_act[5];

// True for the types that aim each hand separately (0x0e, 0x0f, 0x11, 0x12).
bool pl_aim_per_hand(s32 type);
// The pivot of a hand for the unit's weapon set, type and upper aim kind;
// null when the row falls outside the type's block.
const f32* pl_aim_pivot(const PlWork* unit, s32 hand);

s32 PlShotMotCk(PlWork* unit, s32 mode);
void PlChestDir(PlWork* unit, s32 ramp);
void PlHandIKAdj(PlWork* unit, s32 hand, s32 flags);
void PlGripAdj(PlWork* unit, s32 hand, s32 flags);
void PlGripAdjSub(PlWork* unit, s32 hand, s32 flags);
void PlShotRangeLimit(PlWork* unit, f32* out, s32 hand);
// The point `dist` ahead of the waist turned `yaw` about its Y axis and raised
// `pitch`: where an aim held inside the unit's arcs sends the shot.
void PlAimWaistPoint(PlWork* unit, s32 yaw, s32 pitch, f32 dist, f32* out);
void PlMakeUpCHG_NU(PlWork* unit, s32 hand, s32 flags);
void PlMakeUpCHG_NN(PlWork* unit, s32 hand, s32 flags);
void PlMakeUpCHG_GT(PlWork* unit, s32 flags);
s32 PlShotTurnSet(PlWork* unit, s32 base);
void PlSyncShotMotion(PlWork* unit, s32 base, s32 hand);
// Multiplies the adjustments chosen by the mask by the factor: 0x01
// handOfs[0], 0x02 handOfs[1], 0x04 handOfs2[0], 0x08 handOfs2[1], 0x10 and
// 0x20 the grips of hands 0 and 1, 0x40 chestPitch, 0x80 chestYaw. (The
// factor comes first, as the callers of the unit frame pass it.)
void PlAdjustScale(PlWork* unit, f32 factor, s32 mask);
