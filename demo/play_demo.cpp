/*
 * Sets up and runs a battle that plays itself: each set-up moves on to the next of four fixed
 * line-ups, and the battle body runs it for a counted time before a white fade. PlayDemoBgLoad
 * writes stage, units and difficulty into the shared system work and then calls the loaders, so it
 * has to come before the first PlayDemo call. PlayDemo picks its routine by step2, and
 * pl_demo_main goes through its own phases by step3.
 */
#include "demo/play_demo.h"

#include "battle/game_body.h"
#include "battle/nando_work.h"
#include "demo/backgrounds.h"
#include "demo/battle_loads.h"
#include "engine/fade.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/battle_loaders.h"
#include "services/keyconf.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "unit/pl_work.h"
#include "weapons/screen/sbuff.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

constexpr s8 kProgressOpening = 106;
constexpr u32 kClassStages = 0x20E00;   // 9, 10, 11, 17: reduced gravity, no water
constexpr u32 kSpaceStages = 0x1F000;   // 12 to 16
constexpr s8 kStageSpaceOption = 15;    // the stage that takes set-up option 3

bool stage_in(u32 mask, s32 stage) { return stage >= 0 && stage < 32 && ((mask >> stage) & 1); }

}  // namespace

const s8 play_demo_st[4] = {7, 9, 4, 16};

const s8 pldm_kx_data[4][4][3] = {
    {{0x13, 3, 0}, {0x14, 0, 0}, {0x0D, 0, 1}, {0x06, 0, 1}},
    {{0x21, 0, 0}, {0x02, 0, 0}, {0x26, 0, 1}, {0x04, 0, 1}},
    {{0x00, 0, 0}, {0x11, 0, 0}, {0x07, 0, 1}, {0x10, 0, 1}},
    {{0x00, 0, 0}, {0x01, 0, 0}, {0x12, 0, 1}, {0x09, 0, 1}},
};

PlayDemoFn const play_demo_jmp[2] = {pl_demo_init, pl_demo_main};

void PlayDemoBgLoad() {
    system_work_clear_from(kSysBlockGame);
    // The flag is up just while the set-up and load calls run; PlayDemo raises and drops it again
    // around each step.
    Sys->play_demo = 1;
    Sys2->game_kind = 0;
    PlayerWorkInit();
    PlWorkInit();
    PlayDemoKXTypeSet();
    Init_stage_work();
    Game_Battle_load();
    SndLoad();
    Sys->play_demo = 0;
}

void PlayDemoKXTypeSet() {
    SystemWork& s = *Sys;
    s.side_humans[0] = s.side_humans[1] = 0;
    s.side_cpu_units[0] = s.side_cpu_units[1] = 0;
    for (auto& side : s.cpu_slot)
        for (auto& entry : side)
            for (s8& b : entry) b = -1;
    // 3 wraps to 0, so the four line-ups come round in turn.
    s.play_demo_no = s8((s.play_demo_no + 1) & 3);
    const s32 index = s.play_demo_no;
    const s8 stage = play_demo_st[index];
    s.stage_no = stage;
    // The flags are set here but not cleared: stage 9 of index 1 raises class_flag, stage 16 of
    // index 3 raises space_stage.
    if (stage_in(kClassStages, stage)) s.class_flag = 1;
    if (stage_in(kSpaceStages, stage)) s.space_stage = 1;
    if (stage == kStageSpaceOption) Sys2->stage_flags = 3;
    NandoWork.side_level[0] = NandoWork.side_level[1] = 16;
    s.difficulty = 0;
    s.damage_level = 0;
    // Six slots are emptied and four filled below, so slots 4 and 5 stay at type -1.
    for (s32 i = 0; i < 6; i++) {
        s.load_type[i] = -1;
        s.load_var[i] = 0;
        s.load_side[i] = 0;
    }
    for (s32 i = 0; i < 4; i++) {
        s.load_type[i] = pldm_kx_data[index][i][0];
        s.load_var[i] = pldm_kx_data[index][i][1];
        s.load_side[i] = pldm_kx_data[index][i][2];
    }
    KX_TRACE("play demo %d: stage %d", index, stage);
}

s32 PlayDemo() {
    SystemWork& s = *Sys;
    s.play_demo = 1;
    const s32 done = s.step2 < 2 ? play_demo_jmp[s.step2]() : 0;
    s.play_demo = 0;
    return done;
}

s32 pl_demo_init() {
    SystemWork& s = *Sys;
    s.step2 = 1;
    s.step3 = s.step4 = s.step5 = s.step6 = 0;
    s.step7 = 0;
    Sys2->game_kind = 0;
    WorkInitAll();
    return 0;
}

s32 pl_demo_main() {
    SystemWork& s = *Sys;
    switch (s.step3) {
    case 0:
        s.step3 = 1;
        s.timer0 = kPlayDemoCounts;
        [[fallthrough]];
    case 1:
        GameBody();
        // A frame with PalTurboExec set takes an extra count, even before the opening is reached.
        // From 5400, one count a frame turns the timer negative on the 5401st, two a frame on the
        // 2701st.
        if (PalTurboExec) s.timer0--;
        if (Sys2->progress >= kProgressOpening) s.timer0--;
        if (s.timer0 < 0) {
            s.step3 = 2;
            DemoWhiteFadeStart();
            KX_TRACE("play demo fades out");
        }
        return 0;
    case 2:
        GameBody();
        // The battle goes on under the fade; its work is cleared once Fade reports the end.
        if (!Fade(1)) return 0;
        s.step3 = 3;
        WorkInitAll();
        init_screen();
        DemoWhiteTeardown();
        return 0;
    default:
        GameTransSet(WhiteBgTrans);
        return 1;
    }
}
