// The scenes' data sets and shared helpers: per demo number the scripts and
// the point, angle, number, perspective and jump tables the script commands
// index; the choice and cast of the stand-by scene (DemoWorkSet); the cinema
// bars, the scene projection and the scene's random numbers.
//
// Demo numbers: 0 to 9 the stand-by scenes, 10 the opening, 11 the title,
// 12 and 13 the endings.
#pragma once
#include <array>

#include "platform/types.h"
#include "services/sound.h"

struct ObjWork;

constexpr int kDemoCount = 14;
constexpr int kDemoStandbyCount = 10;
constexpr int kDemoStages = 23;
constexpr int kDemoUnitTypes = 43;

// One perspective row: field of view (65536 a full turn), aspect, near clip.
struct DemoPersRow {
    s32 fov;
    f32 aspect;
    f32 near_clip;
};

// Per demo number (null where a demo has no such table). The scene-start
// flows and the tests read them through the demo number of SystemWork.
extern const u8* SrDemoSetTbl[kDemoCount];           // the script of channel 0
extern const u8* const* SrDemoGotoTbl[kDemoCount];   // jump targets of command 0b
extern const f32 (*SrDemoPointTbl[kDemoCount])[4];   // x, y, z, w
extern const s32 (*SrDemoAngleTbl[kDemoCount])[3];   // pitch, yaw, roll
extern const f32* SrDemoFloatTbl[kDemoCount];
extern const DemoPersRow* SrDemoPersTbl[kDemoCount];

// The row counts of each demo's tables (the data check walks the scripts
// against them).
struct DemoTableCounts {
    u8 points, angles, numbers, pers, jumps, looks;
};
extern const DemoTableCounts SrDemoCountTbl[kDemoCount];

// The current demo's rows.
const f32* demo_point(s32 i);
const s32* demo_angle(s32 i);
f32 demo_float(s32 i);

// Scene choice and cast.
extern const std::array<s8, kDemoStages * kDemoUnitTypes> DemoTypeTbl;    // team 0
extern const std::array<s8, kDemoStages * kDemoUnitTypes> DemoTypeTbl2;   // team 1
extern const s8 DemoPlayerTbl[kDemoStandbyCount * 4];   // cast rules of slots 1 to 4
extern const s8 DemoZakoTbl[kDemoStandbyCount * 4];
extern const std::array<s8, kDemoStages * kDemoStandbyCount> DemoMdlLoadTypeTbl;
extern const s8 DemoMdlLoadDataTbl[13 * 4];
// DemoTeamTypeTbl (the team of each unit type) is the hit code's: world/hit_resolve.h.

// Cinema bars: alpha 0 none to 255 full, changed by the step every
// DemoCinescoMove.
extern u16 DemoCinescoAlpha;
extern s16 DemoCinescoAlpha_G;
extern u16 DemoRnd;
extern s32 DemoPersNo;

// Starts a scene's interpreter state: channel scripts (null idle), timers
// and sync bytes cleared.
void demo_channels_start(const u8* ch0, const u8* ch1, const u8* ch2, const u8* ch3);

// The narration lines of command 28 (speaker 0 of voice channel 0) are
// nr_str_tbl (services/sound.h).

void DemoWorkSet();
void DemoCinescoMove();
void DemoCinescoTrans();
void SetDemoPerspective(s32 row);
u16 DemoGetRandom();
