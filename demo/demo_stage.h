// The scenes' stage look: the demo's stage-light record, and its stage-look
// rows (light set, fog colour and fog distances) that script command 06
// switches during a scene.
#pragma once
#include "battle/stage_work.h"
#include "demo/demo_work.h"
#include "engine/light_matrix.h"
#include "platform/types.h"

// One stage-look row (144 bytes).
struct DemoStageRow {
    LightSet light;       // given to both view light slots
    u32 fog_colour[3];    // red, green, blue (0 to 255)
    u32 _7c;
    f32 fog[4];           // near distance n, far distance f, value at f (p), value at n (q)
};
static_assert(sizeof(DemoStageRow) == 144);

extern const StageLightRow* SrDemoFogTbl[kDemoCount];
extern const DemoStageRow* P_SrDemoStgTbl[kDemoCount];

void SbyStageStatusSet();
void SbyStageTrans();
void P_StageSet(s32 row);
// Draw callback of the scenes: the bars, then a requested stage-look row.
void P_SbyStageTrans();
// Both fog sets from (n, f, p, q) and a colour of three words.
void DmStageFog(const f32* fog, const u32* colour);
