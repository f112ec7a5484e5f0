/*
 * Bundles the calls that queue a battle's loads and the two stages, fade and teardown, of a demo's
 * white ending.
 */
#include "demo/battle_loads.h"

#include "demo/backgrounds.h"
#include "engine/fade.h"
#include "engine/vram.h"
#include "services/battle_loaders.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "world/work_trans.h"

namespace {
constexpr u32 kWhite = 0xffffff;
}  // namespace

void Game_Battle_load() {
    Game_Player_load();
    Game_EmModel_load();
    Game_WpnIcon_load();
    Game_Player_Motion_load();
    Game_Stage_load();
    Game_Face_load();
    Game_Cockpit_load();
}

void DemoWhiteFadeStart() {
    FadeInitCol(1, 8, kWhite);
    CpSnd_stream_fade_out(2, 120, 1);
}

void DemoWhiteTeardown() {
    // The reset has to precede GameTransSet below, or it would drop the white background too.
    GameTransReset();
    cpVramClearEX();
    CpSnd_all_off();
    GameTransSet(WhiteBgTrans);
}
