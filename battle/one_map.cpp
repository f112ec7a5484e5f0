// The campaign map: the cursor over the map points, the page switch, the map
// menu (hangar visit, quit), the mission window of a point and the events
// that have come due.
#include <cstdlib>

#include "battle/one_avail.h"
#include "battle/one_kx.h"
#include "battle/one_main.h"
#include "battle/one_work.h"
#include "engine/fade.h"
#include "frontend/ocock.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_kx_set1st.h"
#include "services/battle_loaders.h"
#include "services/bgload.h"
#include "services/pad.h"
#include "services/scene_loaders.h"
#include "services/sound.h"

namespace {

struct OneWork& ow() { return OneWork; }
void se(s32 n) { CpSnd_comn_se(nullptr, n); }

constexpr u8 kModeMenu = 2;
// Lies above any real map point, so code that indexes by point has to test for it or check the
// range first.
constexpr s8 kNoPoint = 127;

// The events whose showing fades the music out, and the final ones.
bool music_event(s32 e) { return ow().faction == 1 ? (e == 69 || e == 83) : e == 46; }
// These numbers match the rows that the event tables force to plain messages; keep the two in
// step.
bool final_event(s32 e) {
    if (ow().faction == 1) return e == 110 || e == 124 || e == 126 || e == 127;
    return e == 93 || e == 107 || e == 117 || e == 118;
}

// The scan position has to outlive a call, because Map_event shows one event at a time over many
// frames. Its step 0 resets both values for the current faction.
s16 event_num = 0;
s16 event_max = 119;

void events_done() {
    // Returns to Map_main at step3 2, past the fade wait and the test for due events, so the
    // cursor works again at once. The two checks then bring the open missions and stages up to
    // date with what the events changed.
    Sys->step2 = 1;
    Sys->step3 = 2;
    mission_end_ck2();
    stage_mission_ck();
}

}  // namespace

OneStepFn const Map_jmp[5] = {Map_init, Map_main, Map_menu, Map_mission, Map_event};

namespace {
// Window positions: x 32 puts the mission window on the left, x 344 on the right, both at y 30.
constexpr s16 kLeft[5] = {32, 30, 0, 0, 0};
constexpr s16 kRight[5] = {344, 30, 0, 0, 0};
constexpr s16 kNone[5] = {0, 0, 0, 0, 0};
constexpr bool left_point(int p) {
    return p == 0 || p == 1 || (p >= 5 && p <= 8) || p == 10 || p == 14 || p == 19 || p == 20 || p == 23;
}
struct Offsets {
    s16 v[27][5]{};
    constexpr Offsets() {
        for (int p = 0; p < 27; p++) {
            // The empty row is tested first, because points 12, 13, 25 and 26 are not in
            // left_point and would otherwise get the right-hand position.
            const s16* r = p == 12 || p == 13 || p >= 25 ? kNone : left_point(p) ? kLeft : kRight;
            for (int i = 0; i < 5; i++) v[p][i] = r[i];
        }
    }
};
constexpr Offsets kOffsets;
}  // namespace

const s16 (&miss_ofset_tbl)[27][5] = kOffsets.v;

void Map_init() {
    Sys->step2 = 1;
    if (!ow().from_demo) {
        FadeInit(0, 8);
    } else {
        // Dropped after its first use, so later entries take the ordinary fade. The fade colour
        // matches the white background shown during the load.
        ow().from_demo = 0;
        FadeInitCol(0, 8, 0xffffff);
    }
    Fade(0);
}

void stage_range_ck() {
    // Reset first, so leaving a point clears it even when no other point matches.
    ow().point = kNoPoint;
    // Shifts from the stored cursor position to the spot that is tested: a cursor at 320, 112
    // tests 314, 115.
    const s32 x = ow().cursor_x - 6, y = ow().cursor_y + 3;
    for (s32 p = 0; p < kMapPoints; p++) {
        const s16* r = stage_pos_tbl[p];
        if (r[0] != ow().map_page) continue;
        const bool wide = p == 12 || p == 13;
        // Half sizes of the hit box, measured from the point's centre. For an ordinary point
        // centred at 300, 110 the tested spot may lie from 280 to 320 across and 100 to 120 down,
        // edges included. If boxes overlap, the lower point number wins.
        const s32 hw = wide ? 55 : 20, hh = wide ? 12 : 10;
        if (std::abs(x - r[1]) <= hw && std::abs(y - r[2]) <= hh) {
            ow().point = s8(p);
            return;
        }
    }
}

void kari_mission_set() {
    ow().mission_count = 0;
    const s32 p = ow().point;
    // An invalid point leaves the list empty and starts no loads.
    if (p < 0 || p >= kMapRows) return;
    const s16* row = (ow().faction == 1 ? ostrum_mission_tbl : auren_mission_tbl)[p];
    for (s32 i = 0; i < kPointMissions; i++) {
        const s32 m = row[i];
        // 255 marks an empty slot. The row is read to its end, so open missions behind such a slot
        // are still found.
        if (m == 255 || !misn_is_open(m)) continue;
        ow().mission_list[ow().mission_count] = s16(m);
        // The first open mission becomes the current one; if none is open, mission_no keeps its
        // old value.
        if (ow().mission_count == 0) ow().mission_no = s16(m);
        ow().mission_count++;
    }
    KX_TRACE("kari_mission_set point %d missions %d first %d", p, ow().mission_count, ow().mission_no);
    // Runs once mission_no is settled. The loads requested after it are the ones Map_mission waits
    // for.
    Mission_data_set();
    Campaign_Stage_load();
    Campaign_Mission_load();
}

void Map_main() {
    switch (Sys->step3) {
        case 0:
            ow().guide = 7;
            ow().decide_lock = 0;
            ow().point = kNoPoint;
            Sys->step3 = 1;
            [[fallthrough]];
        case 1:
            // No input is read until the fade-in is over.
            if (Fade(0)) {
                if (ow().events_due) {
                    Sys->step2 = 4;
                    Sys->step3 = 0;
                    // Dropped before Map_event takes over, so the same request does not open the
                    // events twice.
                    ow().events_due = 0;
                } else {
                    Sys->step3 = 2;
                }
            }
            break;
        case 2: {
            const u16 press = one_press(), held = one_held();
            ow().guide = 7;
            // With no point under the cursor a Cross press is ignored here, and the other buttons
            // are still looked at.
            if ((press & SW_CROSS) && ow().point != kNoPoint) {
                const s32 p = ow().point;
                // An open point leads to its mission window, unless the lock set by a cancelled
                // window is still running.
                if (p >= 0 && p < 26 && ow().point_open[p] && ow().decide_lock <= 0) {
                    Sys->step2 = 3;
                    Sys->step3 = 0;
                    kari_mission_set();
                    se(60);
                } else if (p == 12 || p == 13) {
                    Sys->step3 = 3;
                    ow().wait = 60;
                    se(4);
                }
                break;
            }
            if (press & SW_SQUARE) {
                Sys->step2 = 2;
                Sys->step3 = 0;
                // Map_menu takes no input until the window reports ready and the 20-call wait has
                // run out.
                ow().mapwin_ready = 0;
                ow().choice = 0;
                ow().wait = 20;
                MapWindowSet();
                MapWinCursorSet();
                se(60);
                break;
            }
            if (press & (SW_L1 | SW_R1)) {
                Sys->step3 = 4;
                ow().guide = 0;
                FadeInit(1, 8);
                se(43);
                break;
            }
            const s32 fast = (held & SW_R2) ? 2 : 1;
            // The cursor moves 2 units down or up and 3 sideways per call, doubled while R2 is
            // held. It is clamped after the step: from x 618 a fast move right gives 624 and is
            // cut to 620.
            if (held & SW_UP) ow().cursor_y = ow().cursor_y - 2 * fast < 0 ? 0 : ow().cursor_y - 2 * fast;
            if (held & SW_DOWN) ow().cursor_y = ow().cursor_y + 2 * fast > 210 ? 210 : ow().cursor_y + 2 * fast;
            if (held & SW_LEFT) ow().cursor_x = ow().cursor_x - 3 * fast < 6 ? 6 : ow().cursor_x - 3 * fast;
            if (held & SW_RIGHT) ow().cursor_x = ow().cursor_x + 3 * fast > 620 ? 620 : ow().cursor_x + 3 * fast;
            // Runs after the move, so the next call's press is judged against the place where the
            // cursor now stands.
            stage_range_ck();
            break;
        }
        case 3:
            if (--ow().wait <= 0) {
                Sys->step2 = 2;
                Sys->step3 = 1;
                ow().wait = 0;
                ow().choice = 3;
            }
            break;
        case 4:
            if (Fade(1)) {
                // Toggles between pages 0 and 1.
                ow().map_page = s8(1 - ow().map_page);
                Sys->step2 = 1;
                Sys->step3 = 0;
                // Keeps a page turn from being taken as a reason to open the event screen.
                ow().events_due = 0;
            }
            break;
        default: break;
    }
    // Counts calls of Map_main, not time spent in the menu or a mission window.
    if (ow().decide_lock > 0) ow().decide_lock--;
}

void Map_menu() {
    // The player can reach choices 0 (hangar) and 2 (quit). Choice 3 (turn the page) comes from
    // Map_main and 4 (sortie) from Map_mission; both enter at step 1 and so pass over the menu
    // input.
    switch (Sys->step3) {
        case 0: {
            ow().guide = 8;
            if (ow().wait > 0) {
                ow().wait--;
                break;
            }
            if (ow().mapwin_ready != 1) break;
            const u16 press = one_press();
            if (press & SW_CROSS) {
                Sys->step3 = 1;
                ow().wait = 30;
                ow().guide = 9;
                se(4);
            } else if (press & SW_TRIANGLE) {
                Sys->step2 = 1;
                Sys->step3 = 2;
                se(53);
            } else if (press & SW_UP) {
                ow().choice = s8(ow().choice - 1);
                // Choice 1 does not exist and is stepped over: up from 2 gives 1 and then 0, up
                // from 0 gives -1 and wraps to 2. Going down mirrors this.
                if (ow().choice == 1) ow().choice = 0;
                else if (ow().choice < 0) ow().choice = 2;
                se(43);
            } else if (press & SW_DOWN) {
                ow().choice = s8(ow().choice + 1);
                if (ow().choice == 1) ow().choice = 2;
                else if (ow().choice == 3) ow().choice = 0;
                se(43);
            }
            break;
        }
        case 1:
            ow().guide = 9;
            if (ow().wait > 0) {
                ow().wait--;
                break;
            }
            // Quitting asks for confirmation first; the other choices fade out directly.
            if (ow().choice == 2) {
                Sys->step3 = 3;
                // The cursor starts on 1, the answer that goes back, so pressing Cross twice in a
                // row does not quit.
                ow().quit_cursor = 1;
                MapWindow1Set();
                MapWin1CursorSet();
                se(60);
            } else {
                Sys->step3 = 2;
                ow().guide = 0;
                FadeInit(1, 8);
            }
            break;
        case 2:
            if (!Fade(1)) break;
            ow().events_due = 0;
            switch (ow().choice) {
                case 3:
                    Sys->step2 = 1;
                    Sys->step3 = 0;
                    ow().map_page = s8(1 - ow().map_page);
                    break;
                case 0:
                case 4:
                    Sys->step1 = 7;
                    Sys->step2 = Sys->step3 = 0;
                    // Tells the hangar whether it was entered to prepare a mission or from the
                    // menu for a visit.
                    ow().sortie = ow().choice == 4 ? 1 : 0;
                    break;
                case 2:
                    Sys->mode = kModeMenu;
                    Sys->step1 = Sys->step2 = Sys->step3 = 0;
                    Sys->step4 = Sys->step5 = Sys->step6 = Sys->step7 = 0;
                    break;
                default: break;
            }
            break;
        case 3: {
            const u16 press = one_press();
            if (press & SW_CROSS) {
                Sys->step3 = 4;
                ow().wait = 30;
                se(4);
            } else if (press & SW_TRIANGLE) {
                Sys->step3 = 0;
                ow().wait = 20;
                MapWinCursorSet();
                se(53);
            } else if ((press & SW_UP) && ow().quit_cursor == 1) {
                ow().quit_cursor = 0;
                se(43);
            } else if ((press & SW_DOWN) && ow().quit_cursor == 0) {
                ow().quit_cursor = 1;
                se(43);
            }
            break;
        }
        default:
            ow().guide = 12;
            if (ow().wait > 0) {
                ow().wait--;
                break;
            }
            // Answer 0 rejoins the common fade-out at step 2. Since choice is still 2 there, that
            // step changes to the menu mode.
            if (ow().quit_cursor == 0) {
                Sys->step3 = 2;
                ow().guide = 0;
                FadeInit(1, 8);
                CpSnd_stream_fade_out(2, 120, 1);
            } else {
                Sys->step3 = 0;
                ow().wait = 20;
                MapWinCursorSet();
            }
            break;
    }
}

void Map_mission() {
    switch (Sys->step3) {
        case 0: {
            Sys->step3 = 1;
            ow().guide = 10;
            ow().mwin_input = 0;
            ow().mwin_ready = 0;
            // A point outside the table falls back to row 25, which holds zeros, so the window is
            // placed at 0, 0.
            const s32 p = ow().point >= 0 && ow().point < 27 ? ow().point : 25;
            ow().mwin_x = miss_ofset_tbl[p][0];
            ow().mwin_y = miss_ofset_tbl[p][1];
            MapMissionSet();
            [[fallthrough]];
        }
        case 1:
            // Waits for the loads that kari_mission_set started; the stage work is set up and the
            // stage load requested once they are finished.
            if (BgLoadStatus() != 0) break;
            Sys->step3 = 2;
            Init_stage_work();
            Game_Stage_load();
            break;
        case 2: {
            ow().mwin_input = 1;
            if (ow().mwin_ready != 1) break;
            const u16 press = one_press();
            if (press & SW_CROSS) {
                // Accepting goes through Map_menu's step 1 with no wait and choice 4, which fades
                // out and enters the hangar with sortie set.
                Sys->step2 = 2;
                Sys->step3 = 1;
                ow().wait = 0;
                ow().guide = 0;
                ow().choice = 4;
                Mission_data_set();
                ZakoFace1stLoadInit();
                Game_EmModel_load();
                Campaign_Face_load(Sys->face_no);
                se(4);
            } else if (press & SW_TRIANGLE) {
                Sys->step3 = 3;
                Campaign_Stage_free();
                se(53);
            }
            break;
        }
        default:
            // Calls again until the loader has stopped, so the map does not resume while the
            // cancelled mission is still loading.
            if (BgLoadStop() != 0) break;
            Sys->step2 = 1;
            Sys->step3 = 2;
            ow().guide = 0;
            // For the next 60 calls of Map_main a press cannot reopen a mission window.
            ow().decide_lock = 60;
            break;
    }
}

void Map_event() {
    switch (Sys->step3) {
        case 0:
            Sys->step3 = 1;
            ow().guide = 11;
            ow().event_open = 0;
            event_max = ow().faction == 1 ? 128 : 119;
            event_num = 0;
            break;
        case 1: {
            // Looks from the current position for the lowest event that is switched on but not yet
            // seen.
            s32 e = event_num;
            while (e < event_max && !(one_bit(ow().event_on, e) && !one_bit(ow().event_seen, e))) e++;
            if (e >= event_max) {
                events_done();
                break;
            }
            event_num = s16(e);
            Sys->step3 = 2;
            ow().event_open = 1;
            KX_TRACE("Map_event shows event %d", e);
            MapEventSet(e);
            // The highest event number is 127, which still fits the signed byte passed here.
            event_contents(s8(e));
            // Marked as soon as it is shown, so a later scan passes over it.
            one_bit_set(ow().event_seen, e);
            if (music_event(e)) CpSnd_stream_fade_out(2, 63, 0);
            break;
        }
        case 2:
            // Nothing in this routine closes the window; it waits for event_open to be cleared
            // elsewhere.
            if (ow().event_open) break;
            // Tested before the position moves on, so a final event ends the campaign even if
            // further events are due.
            if (final_event(event_num)) {
                Sys->step3 = 3;
                CpSnd_stream_fade_out(2, 120, 1);
                FadeInit(1, 8);
                break;
            }
            if (music_event(event_num)) CpSnd_stream_bgm_req(16);
            event_num++;
            // Goes back to the scan for the next due event; after the last table row there is
            // nothing left to scan.
            if (event_num < event_max) Sys->step3 = 1;
            else events_done();
            break;
        default:
            if (!Fade(1)) break;
            // Step 14 is One_tgsover, the game-over screen.
            Sys->step1 = 14;
            Sys->step2 = Sys->step3 = 0;
            Sys->step4 = Sys->step5 = Sys->step6 = Sys->step7 = 0;
            break;
    }
    ow().event_no = event_num;
}
