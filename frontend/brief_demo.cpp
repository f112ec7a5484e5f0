// The briefing flow: it loads the briefing pack, starts the elements with
// BriefSet, moves and draws list 3 every frame, shows the notice band when the
// kind of stage has changed, takes the skip presses (the first shows every
// element in its final look, the second ends the briefing), loads the unit
// pictures and the operator face in the background (the markers wait for
// them) and ends once the operator's last line is over or on the second skip,
// queuing the battle's loads. The challengers' gate is open while it shows.
#include "frontend/brief.h"

#include "battle/game_main.h"
#include "demo/battle_loads.h"
#include "demo/demo_work.h"

#include "battle/game_result.h"
#include "engine/fade.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/battle_loaders.h"
#include "services/bgload.h"
#include "services/keyconf.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

constexpr s32 kFadeFrames = 8;

// The last entry of the second background load: the unit pictures and the
// face are in, the markers may appear.
void brief_pictures_loaded() {
    Briefing_set2();
    sdemo_load_flag = 1;
    KX_TRACE("briefing unit pictures loaded");
}

void brief_move_and_draw() {
    WorkTransReset();
    WorkMove(kBriefList);
    if (PalTurboSub(0)) WorkMove(kBriefList);
    WorkTransSetMove(kBriefList);
    GameTransSet(WorkTrans);
    CockpitTransSet(CockTrans, 0);
}

}  // namespace

s32 BriefingDemo() {
    SystemWork& s = *Sys;
    switch (s.step3) {
    case 0:
        s.step3 = 1;
        Sys2->entry_block = 0;
        WorkInitAll();
        sdemo_disp_flag = sdemo_end_flag = 0;
        sdemo_load_flag = 0;
        Briefing_load();
        KX_TRACE("BriefingDemo loads stage %d side %d", s.stage_no, Sys2->player_side);
        return 0;
    case 1:
        if (BgLoadStatus() != 0) return 0;
        Briefing_set();
        BriefSet();
        Briefing_load2();
        BgFunc(bg_call<brief_pictures_loaded>, 0);
        FadeInit(0, kFadeFrames);
        s.step3 = 2;
        return 0;
    case 2:
    case 3:
        if (GameCutCheck()) {
            if (!sdemo_disp_flag) {
                sdemo_disp_flag = 1;
                KX_TRACE("briefing skip: final look");
            } else if (!sdemo_end_flag) {
                sdemo_end_flag = 1;
                KX_TRACE("briefing skip: end");
            }
        }
        brief_move_and_draw();
        if (s.step3 == 2) {
            if (!Fade(0)) return 0;
            s.step3 = 3;
            if (s.kind_changed) {
                BriefSet4();
                s.kind_changed = 0;
            }
        }
        if (!sdemo_end_flag) return 0;
        s.step3 = 4;
        FadeInit(1, kFadeFrames);
        CpSnd_stream_fade_out(0, kFadeFrames, 1);
        return 0;
    default:
        brief_move_and_draw();
        if (!Fade(1)) return 0;
        break;
    }
    BgLoadStop();   // unit pictures still loading after a quick second skip
    PushWorkLine(kBriefList);
    Sys2->entry_block = 1;
    // A stand-by scene follows: its choice and its loads; the battle's loads
    // come during the scene.
    if (StandbyCheck()) {
        DemoWorkSet();
        Demo_Sortie_load();
        Demo_Player_load();
        Demo_EmModel_load();
        Demo_Player_Motion_load();
        Demo_Face_load();
        KX_TRACE("BriefingDemo done stage %d demo %d", s.stage_no, Sys->demo_no);
        return 1;
    }
    Game_Battle_load();
    KX_TRACE("BriefingDemo done stage %d", s.stage_no);
    return 1;
}
