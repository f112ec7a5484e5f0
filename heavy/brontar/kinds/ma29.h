// Brontar kind 0x29: a hover Brontar with one twin beam cannon on a pivot
// (option node 19, pitched by `cannon_elev`), fired standing, after a turn,
// from a jump or in space. Its body follows the slope under four points and
// its run keeps the engine loop going while the run states refresh the hold.
#pragma once
#include "heavy/brontar/ma_attack.h"
#include "platform/types.h"

struct PlWork;

constexpr int kMa29CannonNode = 19;
constexpr s32 kMa29PitchLo = -0x1800, kMa29PitchHi = 0x2400;
// The engine loop of the hover run and its channel.
constexpr int kMa29RunLoop = 19, kMa29RunLoopChannel = 0;

// The four points of the slope tilt, in the body's frame.
extern const f32 ma29_point_tbl[4][4];

void Ma29_SetUp(PlWork* unit);
void Ma29_Init(PlWork* unit);
void Ma29_EffMoveBefore(PlWork* unit);
void Ma29_EffMoveAfter(PlWork* unit);
void Ma29_DamageInit(PlWork* unit);
// Upper states 0 to 2 (ground) and 3 to 5 (space).
void ma29_atck_mshl(PlWork* unit);
void sp29_atck_mshl(PlWork* unit);

// Kind 0x21 has an aiming routine of the same name.
namespace ma29 {
// Raises or lowers the cannon 0x200 a step toward the target seen from the
// pivot; 1 once aimed, held at a limit or without a target, else 0.
s32 cannon_dir_calc(PlWork* unit);
}  // namespace ma29

extern const MaAtckDat Ma29_Atck_Norm_Dat, Ma29_Atck_Mshl_Dat, Ma29_Atck_Sshl_Dat;
extern const MaAtckDat SpMa29_Atck_Norm_Dat, SpMa29_Atck_Mshl_Dat, SpMa29_Atck_Sshl_Dat;
