/*
 * Runs the auto-save as nested state machines that advance a little per call and return 0 while
 * busy. AutoSaveSub is the campaign result's step: its init starts loading the data, then its main
 * part waits for the background reader, calls AutoSaveControlInit once and polls AutoSaveControl.
 * That control goes by Mc->mode through fade-in, card work and exit, and in the card work Mc->step
 * picks the port check, the save or the error message. The state lives in Mc and its screen work,
 * so AutoSaveControlInit must come before the first AutoSaveControl.
 */
#include "services/autosave.h"

#include <cstring>

#include "engine/fade.h"
#include "frontend/pset05.h"
#include "demo/backgrounds.h"
#include "world/work.h"
#include "world/work_trans.h"
#include "services/scene_loaders.h"
#include "services/font.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "services/keyconf.h"
#include "services/sound.h"
#include "engine/system_work.h"
#include "services/card_screens.h"
#include "services/mc_server.h"
#include "services/save_image.h"

namespace {

McScreenWork& S() { return Mc->scr; }
u8 port() { return S().port & 1; }
bool campaign() { return Sys2->game_kind == 2; }
bool decide_or_cancel() { return JoyOkCkId(Mc->pad_mask) || JoyCancelCkId(Mc->pad_mask); }

// Both sub-steps go back to 0 because the handlers take 0 as their entry state; a leftover value
// would make the next handler skip its set-up.
void go(u8 mode, u8 step) {
    Mc->mode = mode;
    Mc->step = step;
    Mc->sub_step = 0;
    Mc->sub_sub_step = 0;
}

// Ends a branch: after 180 frames of the shown message, or on decide or cancel.
void end_after_message(u8 shown_sub) {
    // The countdown starts once mc_msg_wait reports the message done. With shown_sub 5, sub-step 5
    // waits for the text and sub-step 6 counts the 180 frames.
    if (Mc->sub_step == shown_sub) {
        if (mc_msg_wait(S().message)) {
            S().timer = 180;
            Mc->sub_step++;
        }
        return;
    }
    if (--S().timer <= 0 || decide_or_cancel()) go(2, 0);
}

s32 mc_auto_save_init() {
    if (Mc->step == 0) {
        S().panel_fade += 0.1f;
        S().bg_fade = S().panel_fade;
        if (S().panel_fade >= 1.0f) {
            S().bg_fade = 1.0f;
            // panel_fade is used twice: it first brings the background in, then restarts from 0
            // for the panels while bg_fade stays at 1. Pset05Set gets its address, so the value
            // has to live in the shared work and not in a local.
            S().panel_fade = 0.0f;
            Pset05Set(0, 2, &S().panel_fade);
            Mc->step = 1;
        }
        return 0;
    }
    S().panel_fade += 0.1f;
    if (S().panel_fade >= 1.0f) {
        S().panel_fade = 1.0f;
        S().screen_kind = 1;
        go(1, 0);
    }
    return 0;
}

void as_ctrl_port_ck() {
    mc_busy_set();
    switch (Mc->sub_step) {
    case 0:
        mc_msg_set(31);
        // Bit 1 selects port 1; without it port 0 is taken, even when no bit is set.
        S().port = (Sys2->autosave_ports & 2) ? 1 : 0;
        S().timer = 0;
        Mc->sub_step = 1;
        return;
    case 1:
        if (BgLoadStatus() == 0 && mc_msg_wait(31)) Mc->sub_step = 2;
        return;
    case 2:
        // A result other than 0 leaves the sub-step as it is, so the command is offered again on
        // the next call.
        if (McServerCmd(kMcCmdInfo, port(), S().card_slot) == 0) Mc->sub_step = 3;
        return;
    case 3:
        if (!McServerCmdEndCk()) Mc->sub_step = 4;
        return;
    case 4: {
        u8 st = Mc->port_state[port()];
        // The messages are in pairs by port: 32 or 33 for an unusable card, 34 or 35 for one
        // marked in replaced_bits. Either one turns the auto-save off; an unformatted card is not
        // stopped here.
        if (st != kMcStateOk && st != kMcStateUnformatted) mc_msg_set(32 + port());
        else if (Mc->replaced_bits & (1u << port())) mc_msg_set(34 + port());
        else {
            go(1, 1);
            return;
        }
        mc_autosave_off();
        Mc->sub_step = 5;
        return;
    }
    default:
        end_after_message(5);
        return;
    }
}

void as_ctrl_save() {
    mc_busy_set();
    Mc->focus_polls = 2;
    switch (Mc->sub_step) {
    case 0:
        Mc->file_step = 0;
        Mc->sub_step = 1;
        [[fallthrough]];
    case 1: {
        if (!mc_getdir_sub()) return;
        // The save goes on only over an existing file that passes mc_entry_check. Otherwise the
        // error step is entered and nothing is written.
        if (Mc->dir_entry && Mc->listing && mc_entry_check(0) == 0) {
            Mc->image_from_card[port()] = 1;
            mc_data_file_path();
            Mc->buffer = reinterpret_cast<u8*>(McBuff);
            Mc->size = s32(kMcImageSize);
            Mc->open_mode = SCE_RDONLY;
            S().campaign_slot = -1;
            Mc->sub_step = 2;
        } else {
            Mc->image_from_card[port()] = 0;
            go(1, 2);
        }
        return;
    }
    case 2: {
        // The card's image is read first so that its campaign slots survive.
        s32 r = mc_load_sub();
        // mc_load_sub gives 0 while it works, a negative value on failure and a positive one when
        // done; mc_save_sub below is read the same way.
        if (r == 0) return;
        if (r < 0) {
            go(1, 2);
            return;
        }
        mc_data_file_path();
        Mc->open_mode = SCE_RDWR | SCE_CREAT;
        Mc->file_step = 0;
        mc_msg_set(11);
        // McBuff serves both the read and the write, so the settings are put in after the load has
        // finished and before the save starts.
        mc_data_set(1, -1);
        Mc->buffer = reinterpret_cast<u8*>(McBuff);
        Mc->size = s32(kMcImageSize);
        Mc->sub_step = 3;
        return;
    }
    case 3: {
        s32 r = mc_save_sub();
        if (r == 0) return;
        if (r < 0) {
            go(1, 2);
            return;
        }
        mc_msg_set(38);
        S().result |= 4;
        S().timer = 180;
        Mc->sub_step = 4;
        return;
    }
    default:
        if (!mc_msg_wait(38)) return;
        if (--S().timer <= 0 || decide_or_cancel()) go(2, 0);
        return;
    }
}

void as_ctrl_error() {
    if (Mc->sub_step == 0) {
        mc_autosave_off();
        mc_msg_set(36);
        Mc->sub_step = 1;
        return;
    }
    end_after_message(1);
}

void (*const mc_as_main_jmp_tbl[])() = {as_ctrl_port_ck, as_ctrl_save, as_ctrl_error};

s32 mc_auto_save_main() {
    mc_as_main_jmp_tbl[Mc->step < 3 ? Mc->step : 2]();
    return 0;
}

s32 mc_auto_save_exit() {
    if (!McServerCmdEndCk()) Mc->poll_countdown = 100;
    switch (Mc->step) {
    case 0:
        if (campaign()) {
            FadeInitCol(1, 8, -1);
            Mc->step = 1;
        } else {
            Mc->step = 2;
        }
        return 0;
    case 1:
        if (Fade(1)) {
            S().panel_fade = 0.0f;
            S().bg_fade = 0.0f;
            Mc->step = 2;
        }
        return 0;
    case 2:
        if (campaign()) Fade(1);
        S().panel_fade -= 0.1f;
        S().bg_fade = S().panel_fade;
        if (S().panel_fade <= 0.0f) {
            S().panel_fade = 0.0f;
            S().bg_fade = 0.0f;
            S().close_panels = 1;
            // Bit 1 keeps the final result from being 0, which callers read as still running: 1 is
            // ended without a save, 5 ended and saved.
            S().result |= 1;
            Mc->step = 3;
        }
        return 0;
    default:
        if (campaign()) Fade(1);
        // The result is held back while a card command is running or waiting, since auto_save_main
        // calls WorkInitAll as soon as it gets a nonzero value.
        if (McServerCmdEndCk() || Mc->command != kMcCmdNone) return 0;
        mc_busy_clear();
        return S().result;
    }
}

s32 (*const as_ctrl_jmp_tbl[])() = {mc_auto_save_init, mc_auto_save_main, mc_auto_save_exit};

// SystemWork bytes of the campaign result's auto-save step.
u8& as_sub_step() { return reinterpret_cast<u8*>(Sys)[4]; }
u8& as_started() { return reinterpret_cast<u8*>(Sys)[5]; }

s32 auto_save_init() {
    // With the option off the whole step is done on its first call, and no control is started.
    if (mc_option_autosave() == 0) return 1;
    as_sub_step() = 1;
    Sys->timer0 = 0;
    Data_save_load();
    return 0;
}

s32 auto_save_main() {
    if (as_started() == 0) {
        if (BgLoadStatus() == 0) {
            as_started() = 1;
            NfStartUpNLoad();
            NfInit(3);
            AutoSaveControlInit();
        }
    } else if (AutoSaveControl()) {
        as_sub_step() = 2;
        WorkInitAll();
        as_started() = 0;
        if (campaign()) Fade(1);
    }
    // The background fade becomes a level from 0 to 255, so 0.5 gives 127; at level 0 the
    // background is not queued for drawing.
    Sys->timer0 = s16(u8(255.0f * S().bg_fade));
    if (Sys->timer0) GameTransSet(TitleBgTrans);
    return 0;
}

s32 auto_save_exit() {
    cpVramClearEX();
    return 1;
}

s32 (*const auto_save_jmp[])() = {auto_save_init, auto_save_main, auto_save_exit};

}  // namespace

void AutoSaveControlInit() {
    McControlInitSub();
    S().automatic = 2;
    recover_data_load();
}

s32 AutoSaveControl() {
    // The card server runs before the step, so the handler sees the command state of this call.
    McServer();
    return as_ctrl_jmp_tbl[Mc->mode < 3 ? Mc->mode : 2]();
}

s32 AutoSaveSub() {
    WorkTransReset();
    s32 r = auto_save_jmp[as_sub_step() < 3 ? as_sub_step() : 2]();
    WorkMove(6);
    WorkTransSetMove(6);
    GameTransSet(WorkTrans);
    return r;
}
