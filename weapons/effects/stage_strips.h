// The strip models of the stage effects, made at compile time and kept in
// console memory (the strip drawing reads them by address): the prop lights'
// light strip (61 vertices), frame strip (60, fifteen quads) and beacon square
// (4, 352 x 352), the sun discs of the five space stages and the glare (76
// each). Vertex format as the other effect strips: position with 32768.0 in w
// on the vertices that start a strip, normal (w 0: never culled), colour,
// texture coordinate.
#pragma once
#include "engine/ee_map.h"
#include "platform/types.h"

enum StageStrip : u8 {
    kStripLight,
    kStripFrame,
    kStripBeacon,
    kStripSun0c, kStripSun0d, kStripSun0e, kStripSun0f, kStripSun10,
    kStripGlare,
    kStageStrips
};
constexpr s16 kStageStripVertices[kStageStrips] = {61, 60, 4, 76, 76, 76, 76, 76, 76};

constexpr u32 EE_STAGE_STRIPS = EE_WIN_GAME + 0x150000;
constexpr u32 kStageStripBytes = 76 * 64;   // room for the largest
EE_PLACE(EE_WIN_GAME, EE_WIN_END, EE_STAGE_STRIPS, kStageStrips * kStageStripBytes);

// The console address of a strip, written there (again) when the memory does
// not hold it.
u32 stage_strip_addr(StageStrip which);
// The host copy of a strip's vertices (the tests read it).
const f32 (*stage_strip(StageStrip which))[4][4];

// Where on their stage texture word the strips take their texels (inclusive
// texel rectangles; the test disc paints these).
struct StageStripTexels {
    s16 u0, v0, u1, v1;
};
constexpr StageStripTexels kSunDiscTexels = {132, 132, 252, 252};
constexpr StageStripTexels kGlareTexels = {132, 4, 252, 124};
constexpr StageStripTexels kLightStripTexels = {2, 134, 62, 194};
constexpr StageStripTexels kFrameStripTexels = {66, 134, 126, 194};
constexpr StageStripTexels kBeaconTexels = {2, 2, 62, 62};
