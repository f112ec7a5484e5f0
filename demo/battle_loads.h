// What the flows that lead into a battle share: the battle's loads in the
// order the battle body takes them over (the briefing, the attract loop's two
// demos), and the white ending of the attract loop's battle demos.
#pragma once

// Queues the battle's loads: the units, the CPU units' models, the weapon
// icons, the units' motions, the stage, the faces and the cockpit.
void Game_Battle_load();

// A battle demo's end: the fade to white starts and the music fades out over
// 120 frames.
void DemoWhiteFadeStart();
// Once the fade is over and the demo has cleared its works and screen (each
// demo in its own order): the overlay callbacks reset, VRAM cleared, every
// sound off and the white background registered for this frame.
void DemoWhiteTeardown();
