// The stand-by scene: a scripted scene that plays before a battle while the
// battle's data loads. Outside the campaign the briefing has chosen the scene
// and queued its loads, and the scene adds the pilot faces; the campaign
// chooses and loads its scene here. Called once per frame: 0 while it runs,
// 1 on the frame it has finished (the caller resets step bytes 4 to 6 before
// the next use).
#pragma once
#include "platform/types.h"

s32 Standby();

// Wavy-screen request by demo number (1 only for demo 6).
extern const u8 yurayura_onoff[12];
// The view of the loading frames.
extern f32 SysViewMatrix[4][4];

namespace sby {
constexpr s16 kSceneUpdates = 600;
constexpr s16 kTailUpdates = 60;
// Pad buttons that skip the scene: Start, Square, Triangle, L1, Cross, Circle, R1.
constexpr u16 kSkipButtons = 0x83f0;

s32 sby_init();
s32 sby_move();
s32 sby_exit();
void sby_init00();
void sby_init10();
void sby_init20();
void sby_init30();
// 1 when a pad in play has newly pressed a skip button.
s32 cancel_ck();
void demo_setting_ps2();
void stage_ipu_init();
// One scene update; the frame's draw requests.
void game_move();
void game_trans();
}  // namespace sby
