// The strip models of the effects, in console memory (the strip drawing reads
// them by address): the battleship booster's exhaust disc `e08_vdata` and the
// splash's two crowns `vtx_spl05` and `vtx_spl06`, 28 vertices each of four
// vectors (position with 32768.0 in w on the vertices that start a strip,
// normal, colour, texture coordinate).
#pragma once
#include "engine/ee_map.h"
#include "platform/types.h"

constexpr int kStripVertices = 28;
constexpr u32 kStripBytes = kStripVertices * 64;
enum EfctStrip : u8 { kStripE08, kStripSpl05, kStripSpl06, kEfctStrips };

constexpr u32 EE_EFCT_STRIPS = EE_WIN_GAME + 0x100000;
EE_PLACE(EE_WIN_GAME, EE_WIN_END, EE_EFCT_STRIPS, kEfctStrips * kStripBytes);

// The console address of a strip model, written there (again) when the
// memory does not hold it.
u32 efct_strip_addr(EfctStrip which);
// The host copy of a strip (the tests read it).
const f32 (*efct_strip(EfctStrip which))[4][4];
