// The strip models of the scene set pieces, made at compile time and kept in
// console memory (the strip drawing reads them by address): the translucent
// light strips of the hangar and carrier pieces (families 00 and 01) and the
// two cloud banks of the scenery (family 03). Vertex format as the effect
// strips: position with 32768.0 in w on the vertices that start a strip,
// normal (w 0: never culled), colour, texture coordinate over the whole
// picture.
#pragma once
#include "engine/ee_map.h"
#include "platform/types.h"

enum DemoStrip : u8 {
    kDm00M11,     // hangar (model 0): a ring of wall lights, 18 panels
    kDm00M13,     // hangar: the guide band on the floor, one strip of 5 pairs
    kDm00M12,     // hangar door (family 01 type 0): six warning lights
    kDm01M11,     // carrier (model 1): ten deck beacons
    kDm01M12,     // carrier: a ring of 36 edge lights
    kDm03M08,     // deck (model 3): a field of 18 x 11 floor lights
    kDm03M09,     // deck hatches (family 01 types 3 and 4): one light each
    kDm03M10,
    kSort03Vert08,   // cloud bank of model 8
    kSort03Vert0a,   // cloud bank of model 10
    kDemoStrips
};
// Vertex counts: the strip words the set pieces pass with them.
constexpr u16 kDemoStripVertices[kDemoStrips] = {72, 10, 24, 40, 144, 792, 4, 4, 4, 4};

constexpr u32 kDemoStripVertexTotal = 72 + 10 + 24 + 40 + 144 + 792 + 4 + 4 + 4 + 4;
constexpr u32 EE_DEMO_STRIPS = EE_WIN_GAME + 0x160000;
EE_PLACE(EE_WIN_GAME, EE_WIN_END, EE_DEMO_STRIPS, kDemoStripVertexTotal * 64);

// The console address of a strip, written there (again) when the memory does
// not hold it.
u32 demo_strip_addr(DemoStrip which);
// The host copy of a strip's vertices (the tests read it).
const f32 (*demo_strip(DemoStrip which))[4][4];

// Where the hangar and carrier pieces stand above their floor: the strips lie
// this far below the piece's origin.
constexpr f32 kHangarFloor = 200.0f;    // models 0 and 3, at y 200
constexpr f32 kCarrierFloor = 400.0f;   // model 1, at y 400
