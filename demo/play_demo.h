// The play demo of the attract loop: a battle of four CPU-piloted units on
// one of four fixed stages, run through the battle body for 5400 counts from
// the battle opening and then faded out to white. Its data loads while the
// side ranking is shown.
#pragma once
#include "platform/types.h"

// The step routine of attract step 4: 1 on the frame the demo has finished.
s32 PlayDemo();
// Sets up the next play demo and queues its loads.
void PlayDemoBgLoad();
// Chooses the next play demo (index + 1 modulo 4) and writes its battle set-up.
void PlayDemoKXTypeSet();

using PlayDemoFn = s32 (*)();
extern PlayDemoFn const play_demo_jmp[2];
s32 pl_demo_init();
s32 pl_demo_main();

// Stage of each demo index.
extern const s8 play_demo_st[4];
// Per demo index, four slots of {unit type, variant, team}.
extern const s8 pldm_kx_data[4][4][3];
// Counts the battle runs from its opening on.
constexpr s16 kPlayDemoCounts = 5400;
