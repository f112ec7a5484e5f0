// The briefing flow. Its start loads the briefing pack and then the unit
// pictures and the operator face, starts the elements with BriefSet and the
// briefing's music; once the fade-in is done it queues what follows (the
// stand-by scene's cast, or the battle's stage, units and cockpit) behind its
// own loads. Skip presses count only once every load is in: the first shows
// every element in its final look, the second (or the operator's last line)
// decides the end, after which the voices and the music fade out, a 60-update
// wait runs and the screen fades out. The exit cancels the transfer queue,
// clears VRAM and stops every sound; the elements stay on list 3 until the
// next scene's set-up releases them. The challengers' gate is open from the
// end of the fade-in to the end of the wait.
#include "frontend/brief.h"

#include "battle/game_main.h"
#include "battle/game_result.h"
#include "demo/battle_loads.h"
#include "demo/demo_work.h"
#include "engine/dma_queue.h"
#include "engine/fade.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/vram.h"
#include "services/battle_loaders.h"
#include "services/bgload.h"
#include "services/font.h"
#include "services/keyconf.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

constexpr s32 kFadeSpeed = 8;
constexpr s16 kEndWait = 60;       // updates from the end decision to the fade-out
constexpr s32 kStreamFade = 120;   // frames over which the voices and the music fade out
constexpr s32 kBriefMusic = 11;
constexpr s32 kStreams = 3;        // the two voice streams and the music stream

// Step byte 4: the briefing step; step byte 5 its sub-step; the fourth timer
// the end wait.
SystemWork& sw() { return *Sys; }

// The last entry of the second load: the pictures are set up, the markers
// may appear.
void briefing_load_comp() {
    sdemo_load_flag = 1;
    KX_TRACE("briefing pictures loaded");
}

// What follows the briefing, loaded while it shows.
void briefing_next_load() {
    if (StandbyCheck()) {
        DemoWorkSet();
        Demo_Sortie_load();
        Demo_Player_load();
        Demo_EmModel_load();
        Demo_Player_Motion_load();
        Demo_Face_load();
        KX_TRACE("briefing queues the stand-by scene %d", Sys->demo_no);
        return;
    }
    Init_stage_work();
    Game_Battle_load();
    KX_TRACE("briefing queues the battle of stage %d", Sys->stage_no);
}

s32 briefing_init() {
    SystemWork& s = sw();
    if (s.step5 == 0) {
        s.step5 = 1;
        sdemo_disp_flag = sdemo_end_flag = 0;
        sdemo_load_flag = 0;
        cpDmaCancelQueue(1);
        cpVramClearEX();
        Briefing_load();
        BgFunc(bg_call<Briefing_set>, 0);
        KX_TRACE("briefing start: transfer queue cancelled, VRAM cleared, pack queued (stage %d side %d)",
                 s.stage_no, Sys2->player_side);
        return 0;
    }
    if (BgLoadStatus() != 0) return 0;
    Briefing_load2();
    BgFunc(bg_call<Briefing_set2>, 0);
    BgFunc(bg_call<briefing_load_comp>, 0);
    s.step4 = 1;
    s.step5 = s.step6 = 0;
    s.step7 = 0;
    NfNameInit();
    WorkInitAll();
    FadeInit(0, kFadeSpeed);
    Fade(0);
    BriefSet();
    CpSnd_stream_bgm_req(kBriefMusic);
    PalTurboInit();
    KX_TRACE("briefing shows: music %d, name picture and 50 Hz count reset", kBriefMusic);
    return 0;
}

s32 briefing_main() {
    SystemWork& s = sw();
    const s32 extra = PalTurboSub(0);
    switch (s.step5) {
    case 0:
        if (!Fade(0)) break;
        s.step5 = 1;
        if (s.kind_changed) BriefSet4();
        s.kind_changed = 0;
        Sys2->entry_block = 0;
        briefing_next_load();
        break;
    case 1:
        if (BgLoadStatus() != 0) break;
        s.step5 = 2;
        KX_TRACE("briefing loads done");
        break;
    case 2:
        if (GameCutCheck()) {
            if (!sdemo_disp_flag) {
                sdemo_disp_flag = 1;
                KX_TRACE("briefing skip: final look");
            } else {
                sdemo_end_flag = 1;
                KX_TRACE("briefing skip: end");
            }
        }
        if (!sdemo_end_flag) break;
        s.step5 = 3;
        s.timer3 = kEndWait;
        for (s32 ch = 0; ch < kStreams; ch++) CpSnd_stream_fade_out(ch, kStreamFade, 1);
        KX_TRACE("briefing end: streams 0 to %d fade over %d, wait %d", kStreams - 1, kStreamFade, kEndWait);
        break;
    case 3:
        if (s.timer3 > 0) {
            s.timer3--;
            if (extra) s.timer3--;
            break;
        }
        s.step5 = 4;
        FadeInit(1, kFadeSpeed);
        Sys2->entry_block = 1;
        KX_TRACE("briefing fade-out");
        break;
    default:
        if (!Fade(1)) break;
        s.step4 = 2;
        s.step5 = 0;
        break;
    }
    // The elements move once more on the extra update of the 50 Hz mode.
    for (s32 i = 0; i <= extra; i++) {
        WorkTransReset();
        WorkMove(kBriefList);
    }
    WorkTransSetMove(kBriefList);
    GameTransSet(WorkTrans);
    CockpitTransSet(CockTrans, 0);
    return 0;
}

s32 briefing_exit() {
    cpDmaCancelQueue(1);
    cpVramClearEX();
    CpSnd_all_off();
    KX_TRACE("briefing exit: transfer queue cancelled, VRAM cleared, all sound off");
    return 1;
}

using BriefStep = s32 (*)();
constexpr BriefStep briefing_jmp_tbl[3] = {briefing_init, briefing_main, briefing_exit};

}  // namespace

s32 BriefingDemo() {
    const u8 step = sw().step4;
    if (step >= 3) {
        KX_TRACE("briefing step %d out of range, exit", step);
        return briefing_exit();
    }
    return briefing_jmp_tbl[step]();
}
