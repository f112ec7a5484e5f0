// The campaign's step machine: set-up, faction, name, start scene, the loads
// of the map screen, the battle with its stand-by scene, the booking after the
// battle end, the ending, the results with the auto-save, and the game-over
// screen of the final events.
#include "battle/one_main.h"

#include <cstring>

#include "battle/game_body.h"
#include "battle/game_clear.h"
#include "battle/game_main.h"
#include "battle/game_setup.h"
#include "battle/one_avail.h"
#include "battle/one_kx.h"
#include "battle/one_point.h"
#include "battle/one_work.h"
#include "demo/backgrounds.h"
#include "engine/fade.h"
#include "engine/light.h"
#include "demo/standby.h"
#include "frontend/ocock.h"
#include "frontend/ocock1.h"
#include "demo/ending.h"
#include "demo/start_demo.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "engine/vram.h"
#include "frontend/result.h"
#include "frontend/select.h"
#include "opponents/em_ctrl.h"
#include "services/autosave.h"
#include "services/battle_loaders.h"
#include "services/bgload.h"
#include "services/font.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "world/camera.h"
#include "world/view.h"
#include "world/view_work.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

constexpr s8 kProgressTeam = 97;
constexpr s8 kProgressName = 99;
constexpr u8 kModeAttract = 1;
// One_gclear stops counting here.
constexpr s16 kSortiesMax = 999;

// The object has the same name as its type, so the type needs the struct keyword wherever the
// object is visible.
struct OneWork& ow() { return OneWork; }

void clear_steps_from4() { Sys->step4 = Sys->step5 = Sys->step6 = Sys->step7 = 0; }
// The screens take step2 == 0 as their first call, so the lower steps have to be zero whenever
// step1 changes, or the next screen would skip its set-up.
void to_step(u8 step1) {
    Sys->step1 = step1;
    Sys->step2 = Sys->step3 = 0;
    clear_steps_from4();
}
void clear_working_part() {
    // Splits OneWork by byte offset: the first kOneSavedSize bytes survive and the rest is zeroed.
    // Where a field stands in the struct therefore decides whether it outlives this clear.
    std::memset(reinterpret_cast<u8*>(&OneWork) + kOneSavedSize, 0, sizeof(struct OneWork) - kOneSavedSize);
}

// The end of the map screen's loads: the screen objects, the checks, music.
void map_loaded(bool checks) {
    NfStartUpNLoad();
    NfInit(1);
    NfNameInit();
    OneCockSet();
    OneCock1Set();
    // One_load passes false because it makes its own choice of checks. One_set passes false after
    // a retired battle, which must not open new events or missions.
    if (checks) {
        event_start_ck();
        mission_start_ck();
        stage_mission_ck();
    }
}

void white_under_loading() {
    // from_demo stays set until Map_init drops it, so the white background holds from the start
    // scene until the map fades in.
    if (ow().from_demo) GameTransSet(WhiteBgTrans);
}

}  // namespace

OneStepFn const Brisval_jmp[16] = {One_init,   One_team,    One_name,   One_sdemo, One_load,   One_set,
                                   One_map,    One_garage,  One_game,   One_gclear, One_ending, One_result,
                                   nullptr,    nullptr,     One_tgsover, nullptr};

void MainOne() {
    const u8 step = Sys->step1;
    // A step past the table or on an empty slot runs nothing and leaves step1 as it is.
    if (step < 16 && Brisval_jmp[step]) Brisval_jmp[step]();
}

void one_camera_setup() {
    CameraWorkInit();
    SetPerspective(0);
    P_CameraInit();
    View_move(&view_block);
    cpPlightInit();
    cpVramClearEX();
}

// Builds a one-bit pad mask from the slot: slot 0 gives 1, slot 1 gives 2.
u16 one_press() { return GetSwData(1 << (Sys2->local_slot & 1)); }
u16 one_held() { return Tsw[Sys2->local_slot & 1].held; }

void One_init() {
    Sys->step1 = 1;
    Sys->step2 = Sys->step3 = 0;
    clear_steps_from4();
    Sys->timer2 = Sys->timer3 = 0;
    WorkInitAll();
    system_work_clear_from(kSysBlockGame);
    // Clears the saved part as well, so a new campaign starts from zero. One_load later clears the
    // working part alone.
    std::memset(&OneWork, 0, sizeof(struct OneWork));
    Sys2->progress = kProgressTeam;
    Sys2->first_player = Sys2->local_slot;
    // No side is chosen yet; One_team reads this entry again once TeamSelect is done.
    Sys2->pl_side[Sys2->local_slot & 3] = -1;
    Sys2->player_mask = s8(Sys->entry_mask);
    one_camera_setup();
    KX_TRACE("One_init local slot %d entry %d", Sys2->local_slot, Sys->entry_mask);
}

void One_team() {
    if (Sys->step2 == 0) {
        Sys->step2 = 1;
        WorkInitAll();
        ow().cursor_x = ow().cursor_y = 0;
    }
    // Polled once per call; the code below runs a single time, when the selection reports that it
    // is finished.
    if (!TeamSelect()) return;
    to_step(2);
    Sys2->progress = kProgressName;
    const s8 side = Sys2->pl_side[Sys2->local_slot & 3];
    // Side 1 becomes faction 1, and any other value, -1 included, becomes faction 0.
    ow().faction = side == 1 ? 1 : 0;
    ow().ex_mode = Sys2->campaign_extra;
    // Comes after faction and ex_mode are written, so the work handed over already holds both
    // choices.
    kx_data_set(&OneWork);
    Campaign_Opening_load();
}

void One_name() {
    if (!NameSelect(Sys2->first_player)) return;
    // Copies a fixed 16 bytes without looking for a terminator, so both buffers must be at least
    // that long.
    std::memcpy(ow().pilot_name, Sys2->pl_name[Sys2->first_player & 3], 16);
    Sys->step1 = 3;
    Sys->step2 = 0;
}

void One_sdemo() { BrisvalWarStartDemo(); }

void One_load() {
    // Works in two phases: the first call starts the loads and later calls poll until the loader
    // reports 0, then move on to the map. One_set follows the same plan after a battle but keeps
    // the working part and the cursor.
    if (Sys->step2 == 0) {
        Sys->step2 = 1;
        Sys2->player_mask = 0;
        // Has to come before the cursor and from_demo are set, since the clear would wipe whatever
        // lies in the working part.
        clear_working_part();
        ow().cursor_x = 320;
        ow().cursor_y = 112;
        ow().from_demo = Sys2->start_demo_done;
        WorkInitAll();
        one_camera_setup();
        // After the start scene the campaign load is not requested here, and the event and mission
        // checks run at once. The stage check waits for the second phase on both paths.
        if (!ow().from_demo) {
            Game_Campaign_load();
        } else {
            event_start_ck();
            mission_start_ck();
        }
        System_Font_load();
        BgFunc(bg_call<Game_Campaign_Set>, 0);
        if (!ow().from_demo) Sys->loading_disp = 1;
    } else if (BgLoadStatus() == 0) {
        Sys->loading_disp = 0;
        system_work_clear_from(kSysBlockRound);
        Sys->step1 = 6;
        Sys->step2 = Sys->step3 = 0;
        map_loaded(false);
        stage_mission_ck();
        CpSnd_stream_bgm_req(10);
        Game_Cockpit_load();
    }
    white_under_loading();
}

void One_set() {
    if (Sys->step2 == 0) {
        Sys->step2 = 1;
        WorkInitAll();
        one_camera_setup();
        if (!ow().from_demo) Game_Campaign_load();
        System_Font_load();
        BgFunc(bg_call<Game_Campaign_Set>, 0);
    } else if (BgLoadStatus() == 0) {
        Sys->step1 = 6;
        Sys->step2 = Sys->step3 = 0;
        // Read before the system work is cleared, so the choice below does not depend on how far
        // that clear reaches.
        const bool retire = Sys2->retire != 0;
        system_work_clear_from(kSysBlockRound);
        map_loaded(!retire);
        if (ow().ex_mode) ex_gameover_ck();
        CpSnd_stream_bgm_req(10);
        Game_Cockpit_load();
    }
    white_under_loading();
}

void One_map() {
    const u8 step = Sys->step2;
    if (step < 5) Map_jmp[step]();
    one_move();
    one_trans();
}

void One_garage() {
    const u8 step = Sys->step2;
    if (step < 6) Garage_jmp[step]();
    // Step 8 is One_game: the hangar routine has just handed over to the battle, so its screen is
    // neither moved nor drawn again.
    if (Sys->step1 == 8) return;
    one_move();
    one_trans();
}

void One_game() {
    switch (Sys->step3) {
        case 0: {
            const MisnConvRec* m = current_mission();
            // Without a mission, or with one that has no stand-by scene, the battle body starts on
            // the next call and the snapshot below is not taken.
            if (!m || m->standby == 0) {
                Sys->step3 = 3;
                Sys2->standby_on = 0;
                break;
            }
            Sys->step3 = 1;
            Sys2->standby_on = 1;
            // Copies the set-up and vital values of the five units into StorePlWork before the
            // stand-by scene runs, while pl_work still holds them.
            for (s32 i = 0; i < 5; i++) {
                const PlWork* u = pl_work(i);
                StorePlRec& r = StorePlWork[i];
                r.live = s8(u->obj.alive);
                r.cpu_pilot = s8(u->cfg.cpu_pilot);
                r.unit_type = s8(u->cfg.unit_type);
                r.cfg_team = s8(u->cfg.team);
                r.variant = s8(u->cfg.variant);
                r.weapon_set = u->cfg.sub_kind;
                r.unit_level = u->cfg.unit_level;
                r.app_mode = u->cfg.app_mode;
                r.vital_max = u->obj.vital_max;
                r.speaker = u->cfg.speaker;
                r.partner = u->cfg.partner;
                r.level_offset = u->em.level_offset;
                r.tactic = u->em.tactic;
                r.pilot_grade = u->cfg.pilot_grade;
                r.vital = u->obj.vital;
            }
            break;
        }
        case 1:
            if (BgLoadStatus() == 0) Sys->step3 = 2;
            break;
        case 2:
            if (Standby()) {
                Sys->step3 = 3;
                // Zeroes the lower steps so that the battle body does not start from whatever they
                // held during the stand-by scene.
                clear_steps_from4();
            }
            break;
        default:
            if (GameBody()) {
                Sys->step1 = 9;
                Sys->step2 = Sys->step3 = 0;
                clear_steps_from4();
            }
            break;
    }
}

void One_gclear() {
    if (!GameClear()) return;
    BgLoadStop();
    // The usual way on is One_set, which reloads the map; the final mission overrides this further
    // down.
    Sys->step1 = 5;
    Sys->step2 = Sys->step3 = 0;
    ow().new_marks = 0;
    ow().last_result = Sys->result;
    // A retired battle still goes through the point and vital checks, but it counts no sortie,
    // ends no mission and cannot lead to the ending.
    const bool retire = Sys2->retire != 0;
    if (!retire) {
        const s32 n = ow().sorties + 1;
        // The sum is made in 32 bits and then capped: 998 becomes 999, and 999 stays 999.
        ow().sorties = s16(n >= kSortiesMax ? kSortiesMax : n);
    }
    clear_point_ck();
    if (ow().ex_mode) ex_clear_vital_ck();
    else clear_vital_ck();
    if (!retire) {
        mission_end_ck();
        result_data_set();
        // The result that counts as a win is the faction number plus 1: faction 0 needs result 1
        // in mission 75, faction 1 needs result 2 in mission 92.
        const bool last = (ow().faction == 0 && ow().mission_no == 75 && Sys->result == 1) ||
                          (ow().faction == 1 && ow().mission_no == 92 && Sys->result == 2);
        if (last) {
            Sys->step1 = 10;
            Sys->step2 = Sys->step3 = 0;
            clear_steps_from4();
            final_point_set();
        }
    }
    KX_TRACE("One_gclear result %d retire %d sorties %d points %d next step %d", Sys->result, retire ? 1 : 0,
             ow().sorties, ow().points, Sys->step1);
}

void One_ending() {
    if (Sys->step2 == 0) {
        Sys->step2 = 1;
        // Booked on the first call, before the ending plays, so the mark does not depend on the
        // ending being finished.
        Sys2->campaign_cleared[ow().faction & 1] = 1;
    }
    if (!Ending()) return;
    to_step(11);
}

void One_result() {
    // step2 runs from 0 to 4: load, wait for the player, fade out, auto-save, leave. Step 3 is
    // passed over when auto-save is off.
    switch (Sys->step2) {
        case 0:
            if (Sys->step3 == 0) {
                Sys->step3 = 1;
                cpVramClearEX();
                Campaign_Result_load();
            }
            if (BgLoadStatus() != 0) return;
            Sys->step2 = 1;
            Sys->step3 = 0;
            Campaign_Result_set();
            // Cleared on entry; step 1 ignores the decide press until this becomes nonzero, so an
            // early press cannot skip the results.
            Sys->skip_ok = 0;
            ow().res_state_a = ow().res_state_b = 0;
            Cock07_Set(0);
            Cock07_Set(1);
            OneCockSet();
            KX_TRACE("One_result waits for the result overlay's skip (skip_ok) and a decide press");
            return;
        case 1:
            one_move();
            one_trans();
            if (Sys->skip_ok && (one_press() & SW_CROSS)) {
                Sys->step2 = 2;
                // The fade colour depends on what follows: 0 ahead of the auto-save, 0xffffffff
                // when the white background comes next.
                FadeInitCol(1, 8, CS_Option_Work.auto_save ? 0u : 0xffffffffu);
                CpSnd_comn_se(nullptr, 4);
            }
            return;
        case 2:
            one_move();
            one_trans();
            if (!Fade(1)) return;
            Sys->step2 = CS_Option_Work.auto_save ? 3 : 4;
            return;
        case 3:
            if (!AutoSaveSub()) return;
            Sys->step2 = 4;
            GameTransSet(WhiteBgTrans);
            return;
        default:
            // Leaves the campaign: the mode changes and the steps and timers go back to zero, so
            // the next mode begins at its first step.
            Sys->mode = kModeAttract;
            Sys->step1 = Sys->step2 = Sys->step3 = 0;
            clear_steps_from4();
            Sys->timer0 = Sys->timer1 = Sys->timer2 = Sys->timer3 = 0;
            GameTransSet(WhiteBgTrans);
            cpVramClearEX();
            return;
    }
}

void One_tgsover() {
    // Any value other than 1 keeps the game-over screen running.
    if (TGS_gameover() != 1) return;
    Sys->mode = kModeAttract;
    Sys->step1 = Sys->step2 = Sys->step3 = 0;
    clear_steps_from4();
}
