// The head that follows the lock-on target within the type's neck limits,
// and the slit eye that idles, glances toward the nearest enemy, looks
// around and plays scripted sweeps.
#pragma once
#include "platform/types.h"

struct PlWork;

// The four tables of a type's slit eye: positions, angles, sequences (lists
// of position indices ended by -1) and the 16 sectors' goals.
struct PlMonoData {
    const f32 (*pos)[4];
    const s32 (*rot)[3];
    const s8* const* pat;
    const s8* conv;
    s32 positions;
    s32 sequences;
};

extern const s32 PlNeckAngleLimit[21][4];   // yaw max, yaw min, pitch floor, pitch ceiling
extern const PlMonoData* const pl_mono_data[21];

void PlFaceControl(PlWork* unit);
void Pl_mono_move(PlWork* unit);
void pl_mono_mv000(PlWork* unit);
void pl_mono_mv100(PlWork* unit);
void pl_mono_mv200(PlWork* unit);
void pl_mono_mv300(PlWork* unit);
void pl_mono_mvsub(PlWork* unit);
void PlMonoMvLeft(PlWork* unit);
void PlMonoMvCenter(PlWork* unit);
