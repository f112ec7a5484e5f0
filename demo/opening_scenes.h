// The data sets of demos 10 (the opening's cutscene parts) and 11 (the
// title): the channel scripts the opening flow starts and the tables their
// commands index.
#pragma once
#include "battle/stage_work.h"
#include "demo/demo_work.h"
#include "platform/types.h"

struct DemoStageRow;

// Part 1: camera, the three mechs, the captions. Part 2: camera and scenery,
// unit 0 firing. The title: one channel.
extern const u8* const SrDemo0a_SetTbl0;
extern const u8* const SrDemo0a_SetTbl1;
extern const u8* const SrDemo0a_SetTbl2;
extern const u8* const SrDemo0a_SetTbl20;
extern const u8* const SrDemo0a_SetTbl21;
extern const u8* const SrDemo0b_SetTbl;

constexpr int kDemo10Points = 53, kDemo10Angles = 14, kDemo10Looks = 4;
constexpr int kDemo11Points = 24;

extern const u8* const demo10_goto[1];
extern const u8* const demo11_goto[1];
extern const f32 demo10_point[kDemo10Points][4];
extern const f32 demo11_point[kDemo11Points][4];
extern const s32 demo10_angle[kDemo10Angles][3];
extern const s32 demo11_angle[1][3];
extern const f32 opening_numbers[4];
extern const DemoPersRow opening_pers[4];
extern const StageLightRow demo10_light;
extern const StageLightRow demo11_light;
extern const DemoStageRow demo10_look[kDemo10Looks];
extern const DemoStageRow demo11_look[1];
