/*
 * Runs the memory card screens as a state machine kept in the shared work Mc: mode picks a screen,
 * step a stage of it, and sub_step and sub_sub_step the place inside that stage. McControl runs
 * the card server and then one handler, so a handler does a little work and returns instead of
 * waiting. Panels are steered through panel_command and answer through ack and message_shown; card
 * commands are posted and then polled with McServerCmdEndCk until it gives zero. McControlInit has
 * to come first, since it binds the card buffers and clears the screen state. Modes go open, menu,
 * ports, one work mode and back to the menu, and cancelling there leads to the exit.
 */
#include "services/card_screens.h"

#include <cstdio>
#include <cstring>

#include "frontend/pset05.h"
#include "services/scene_loaders.h"
#include "engine/tim2.h"
#include "engine/vram.h"
#include "services/font.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "services/keyconf.h"
#include "services/sound.h"
#include "engine/system_work.h"
#include "services/mc_server.h"
#include "services/save_image.h"

namespace {

McScreenWork& S() { return Mc->scr; }
// Masked to 0 or 1, so it can index the per-port arrays and pick between neighbouring message ids:
// 5 + port() is 5 or 6.
u8 port() { return S().port & 1; }
// Kind 2 takes the branches with the eight-slot choice; the other kinds skip the slot panels and
// work with campaign_slot -1.
bool campaign() { return Sys2->game_kind == 2; }
// Guards both the texture load in mode 0 and its release in mode 6, so neither value may change
// while the screens run.
bool manual_campaign() { return S().automatic == 0 && campaign(); }
bool decide() { return JoyOkCkId(Mc->pad_mask) != 0; }
bool cancel() { return JoyCancelCkId(Mc->pad_mask) != 0; }
// An unformatted card counts as present, because the save side can still offer to format it.
bool has_card(u8 p) { return Mc->port_state[p & 1] == kMcStateOk || Mc->port_state[p & 1] == kMcStateUnformatted; }
// True once the server has taken the command. Callers stay in their sub-step on false and so post
// again on the next call.
bool post(s32 command) { return McServerCmd(command, port(), S().card_slot) == 0; }

// The lower counters must restart with the step, since the step functions begin their work at
// sub-step 0.
void go_step(u8 step) {
    Mc->step = step;
    Mc->sub_step = 0;
    Mc->sub_sub_step = 0;
}

void go_mode(u8 mode) {
    Mc->mode = mode;
    go_step(0);
}

// A changed card sends the step back to the status check. Steps in the middle
// of a card file sequence are not abandoned; the sequence's own result tells.
bool recheck(s8 command = 0) {
    Mc->focus_polls = 2;
    // While a command is in flight the port state is not judged; a change is noticed on a later
    // call.
    if (McServerCmdEndCk()) return false;
    if (Mc->port_state[port()] == Mc->prev_port_state[port()]) return false;
    // Step 3 is the status check in both step tables, so load and save can share this. The step
    // has already moved when true is returned, so the caller must leave at once.
    go_step(3);
    // Callers with slot panels or a cursor open pass -4; zero leaves the panel command as it was.
    if (command) S().panel_command = command;
    return true;
}

// Prepares mc_cursor_wait, and clearing cursor_step makes its next call open the panel. The
// maximum is inclusive and axis 0 means up and down: (2, 1, 1, 1) starts on entry 1 of 0 to 1 and
// moves left and right.
void set_cursor(u8 kind, u8 value, u8 max, u8 axis) {
    S().cursor_kind = kind;
    S().cursor_value = value;
    S().cursor_max = max;
    S().cursor_axis = axis;
    S().cursor_step = 0;
}

// The "decide or cancel once the message is shown" close of a branch.
bool msg_closed(s32 id) { return mc_msg_wait(id) && (decide() || cancel()); }

// Fills in the request that mc_load_sub works from. file_step has to be back at 0 here, or the
// read would carry on from an earlier file sequence.
void set_data_file_read() {
    mc_data_file_path();
    Mc->open_mode = SCE_RDONLY;
    Mc->file_step = 0;
    Mc->buffer = reinterpret_cast<u8*>(McBuff);
    Mc->size = s32(kMcImageSize);
}

// The card holds no usable save: a fresh image is written after the questions.
void save_without_card_image() {
    Mc->image_from_card[port()] = 0;
    std::memset(McBuff, 0, kMcImageSize);
    S().campaign_slot = -1;
    // The space counted in kb_used is added to the free space before the test. With 150 needed,
    // 100 free and 60 used pass as 160, while 100 and 40 make 140 and lead to the no-space step.
    if (Mc->port_info[port()]->free + Mc->kb_used[port()] < Mc->kb_needed) go_step(10);
    else go_step(campaign() ? 7 : 8);
}

// ---- mode 0: open --------------------------------------------------------------
s32 mc_ctrl00() {
    switch (Mc->step) {
    case 0:
        // The remainder keeps the index between 2 and 6 for non-negative languages: language 7
        // uses entry 4. The exit mode releases the same entry.
        if (manual_campaign()) Menu_texture[2 + Sys->language % 5] = ee_addr(cpTim2Load(0x145D800, 1, 0));
        Mc->step = 1;
        [[fallthrough]];
    case 1:
        Pset05Set(0, S().automatic, &S().panel_fade);
        if (manual_campaign()) Pset05Set(6, 0, &S().panel_fade);
        Mc->step = 2;
        [[fallthrough]];
    case 2:
        // From zero the fade takes about ten calls, and the menu panels are only requested once it
        // is full.
        S().panel_fade += 0.1f;
        if (S().panel_fade >= 1.0f) {
            S().panel_fade = 1.0f;
            // Cleared before the menu panels are requested, because the next step compares the
            // count of answers with menu_items.
            S().ack = 0;
            Pset05Set(1, 0, &S().panel_fade);
            Pset05Set(1, 1, &S().panel_fade);
            S().menu_items = 2;
            if (Sys2->game_kind == 3) {
                Pset05Set(1, 2, &S().panel_fade);
                S().menu_items = 3;
            }
            Mc->step = 3;
        }
        return 0;
    default:
        // The menu opens only when the background load is finished and the answers have reached
        // the number of items, 2 or 3.
        if (BgLoadStatus() == 0 && S().ack == S().menu_items) go_mode(1);
        return 0;
    }
}

// ---- mode 1: menu ----------------------------------------------------------------
s32 mc_ctrl_menu() {
    if (Mc->step == 0) {
        // The cursor returns to the screen chosen last time. The maximum is one less than the item
        // count, so three items give 0 to 2.
        set_cursor(0, S().screen_kind, u8(S().menu_items - 1), 0);
        Mc->step = 1;
    }
    s32 r = mc_cursor_wait();
    // Cancel on the menu is the way to the exit mode; a decision stores the screen kind, which
    // mode 2 turns into a work mode.
    if (r < 0) go_mode(6);
    else if (r > 0) {
        S().screen_kind = S().cursor_value;
        go_mode(2);
    }
    return 0;
}

// ---- mode 2: ports ------------------------------------------------------------------
s32 mc_ctrl_port_set() {
    if (Mc->step == 0) {
        S().ack = 0;
        S().port = 0;
        // Port 0 is tested last, so it wins when both ports hold a card. With no card the port
        // stays 0.
        if (has_card(1)) S().port = 1;
        if (has_card(0)) S().port = 0;
        for (s32 i = 0; i < 3; i++) Pset05Set(3, i, nullptr);
        Mc->step = 1;
        return 0;
    }
    // Waits for the three panels requested above. Screen kinds 0, 1 and 2 become modes 3, 4 and 5,
    // and a larger kind is held at mode 5.
    if (S().ack >= 3) go_mode(u8(3 + (S().screen_kind > 2 ? 2 : S().screen_kind)));
    return 0;
}

// ---- shared steps of modes 3 to 5 ----------------------------------------------------
// Moves a position among `count` by `dir` (0: none) onto an allowed one.
u8 port_skip(s32 pos, s32 dir, bool allow_off) {
    // Direction 0 searches upwards, which lets a caller check a position that has not moved. With
    // steps of one, three tries visit the three positions once.
    s32 step = dir ? dir : 1;
    for (s32 i = 0; i < 3; i++) {
        // Wraps below zero as well: going up from 0 gives -1, which becomes 2. If 2 is not
        // allowed, the next try is 1.
        pos = ((pos % 3) + 3) % 3;
        if ((pos == 2 && allow_off) || (pos < 2 && has_card(u8(pos)))) return u8(pos);
        pos += step;
    }
    return allow_off ? 2 : 0;
}

void step_port_select() {
    // Modes 3 to 5 share this step. The auto-save screen edits its own choice, where 2 means off,
    // and copies it to the port only after the decision.
    bool autosave = Mc->mode == 5;
    u8* choice = autosave ? &S().autosave_choice : &S().port;
    switch (Mc->sub_step) {
    case 0:
        S().panel_command = 0;
        S().ack = 0;
        if (autosave) {
            // Bit p stands for port p, and the lowest set bit whose port has a card wins. A value
            // of 2 with a card in port 1 selects 1; without that card the choice stays at 2, off.
            u8 bb = Sys2->autosave_ports;
            S().autosave_choice = 2;
            for (u8 p = 0; p < 2; p++)
                if ((bb >> p & 1) && has_card(p)) { S().autosave_choice = p; break; }
            Pset05Set(2, 10, choice);
        } else {
            // Two menu items give panel kind 1 and three give kind 10.
            Pset05Set(2, (S().menu_items - 2) * 9 + 1, choice);
        }
        Mc->sub_step = 1;
        return;
    case 1:
        if (S().ack) {
            S().ack = 0;
            Mc->sub_step = 2;
        }
        return;
    case 2: {
        s32 prompt = autosave ? 28 : Mc->mode == 4 ? (campaign() ? 39 : 0) : (campaign() ? 26 : 15);
        mc_msg_set(prompt);
        Mc->sub_step = 3;
        return;
    }
    case 3:
        Mc->sub_step = 4;
        return;
    case 4: {
        // Cancel is taken only while the server is idle, so leaving does not cut into a running
        // command.
        if (!McServerCmdEndCk() && cancel()) {
            go_step(2);
            return;
        }
        bool none = !has_card(0) && !has_card(1);
        // Value 0 is the normal choice and 1 the notice that neither port has a card. The notice
        // remembers itself here so that its message is set only once.
        if (Mc->sub_sub_step == 0) {
            if (none) {
                mc_msg_set(2);
                if (autosave) *choice = 2;
                Mc->sub_sub_step = 1;
                return;
            }
            s32 old = *choice;
            // The difference is -1, 0 or 1 and tells port_skip which way to search. It runs
            // without a button too, so the choice leaves a port whose card was pulled.
            s32 moved = move_cursor_ud(GetSwData(Mc->pad_mask), old);
            *choice = port_skip(moved, moved - old, autosave);
            if (mc_msg_wait(S().message) && S().message == S().message_shown && decide()) {
                // The choice is closed by a handshake: -1 tells the panel it was decided, ack is
                // cleared, and sub-step 5 waits for the answer.
                S().panel_command = -1;
                S().ack = 0;
                S().message = -1;
                Mc->sub_step = 5;
            }
            return;
        }
        // A card has appeared during the notice, so the choice is made valid and sub-step 2 shows
        // the prompt again.
        if (!none) {
            *choice = autosave ? 2 : port_skip(*choice, 0, false);
            Mc->sub_sub_step = 0;
            Mc->sub_step = 2;
            return;
        }
        // With no card at all, confirming the notice on the auto-save screen switches the
        // auto-save off.
        if (autosave && mc_msg_wait(2) && decide()) {
            mc_autosave_off();
            S().panel_command = -1;
            S().ack = 0;
            S().message = -1;
            Mc->sub_step = 5;
        }
        return;
    }
    default:
        if (!S().ack) return;
        if (autosave) {
            if (S().autosave_choice >= 2) {
                mc_autosave_off();
                go_step(2);
                return;
            }
            // The later steps work through port(), so the choice has to be copied before the
            // status check starts.
            S().port = S().autosave_choice;
            Mc->focus_polls = 2;
            go_step(3);
            return;
        }
        Mc->focus_polls = 2;
        // Load and save go through the card check in step 1 first, whereas the auto-save choice
        // above jumps straight to step 3.
        go_step(1);
        return;
    }
}

// Shows message 1, holds it for ten more calls, then asks the server for the card's info and waits
// for the end. A changed card skips the rest and goes to the status check.
void step_port_check() {
    if (recheck()) return;
    switch (Mc->sub_step) {
    case 0:
        mc_msg_set(1);
        Mc->sub_step = 1;
        return;
    case 1:
        if (mc_msg_wait(1)) {
            S().timer = 10;
            Mc->sub_step = 2;
        }
        return;
    case 2:
        if (--S().timer <= 0) Mc->sub_step = 3;
        return;
    case 3:
        if (McServerCmd(kMcCmdInfo, port(), S().card_slot) == 0) Mc->sub_step = 4;
        return;
    default:
        if (!McServerCmdEndCk()) {
            Mc->focus_polls = 2;
            go_step(3);
        }
        return;
    }
}

void step_back_to_menu() {
    switch (Mc->sub_step) {
    case 0:
        S().ack = 0;
        S().panel_command = -3;
        S().message = -1;
        // An upper limit of 600 calls on the wait for the panel's answer, so the way back to the
        // menu does not depend on ack alone.
        S().timer = 600;
        Mc->sub_step = 1;
        return;
    case 1:
        if (--S().timer <= 0 || S().ack) {
            S().ack = 0;
            S().panel_command = 0;
            Mc->sub_step = 2;
        }
        return;
    default:
        // The busy state is cleared and the menu entered only after the last card command has
        // ended.
        if (!McServerCmdEndCk()) {
            mc_busy_clear();
            go_mode(1);
        }
        return;
    }
}

// The same step numbers mean different things in the two tables. Step 4 offers a format when
// saving but only gives a notice when loading, and step 5 is the matching directory check. Any
// other state returns to the port choice.
void step_status_check() {
    u8 st = Mc->port_state[port()];
    if (st == kMcStateUnformatted) go_step(4);
    else if (st == kMcStateOk) go_step(5);
    else go_step(0);
}

void step_format() {
    u8 st = Mc->port_state[port()];
    // Until the format is confirmed, losing the card sends the step back to the status check. From
    // sub-step 3 on the sequence is no longer left this way.
    if (Mc->sub_step < 3 && st != kMcStateOk && st != kMcStateUnformatted) {
        go_step(3);
        S().panel_command = -4;
        return;
    }
    switch (Mc->sub_step) {
    case 0:
        mc_msg_set(5 + port());
        Mc->sub_step = 1;
        return;
    case 1:
        if (mc_msg_wait(5 + port())) {
            // The cursor starts on entry 1, the refusal, so pressing decide at once does not
            // format the card. Entry 0 means yes.
            set_cursor(2, 1, 1, 1);
            Mc->sub_step = 2;
        }
        return;
    case 2: {
        s32 r = mc_cursor_wait();
        if (r == 0) return;
        if (r < 0 || S().cursor_value != 0) {
            go_step(0);
            return;
        }
        mc_msg_set(10);
        Mc->sub_step = 3;
        return;
    }
    case 3:
        if (post(kMcCmdFormat)) Mc->sub_step = 4;
        return;
    default:
        if (McServerCmdEndCk()) return;
        // After a format nothing on the card is worth keeping, so the write starts from a zeroed
        // image. It goes straight to step 6 without further questions, using slot 0 for a
        // campaign.
        Mc->image_from_card[port()] = 0;
        std::memset(McBuff, 0, kMcImageSize);
        S().campaign_slot = campaign() ? 0 : -1;
        go_step(6);
        return;
    }
}

void step_unformatted_notice() {
    if (recheck()) return;
    if (Mc->sub_step == 0) {
        mc_msg_set(24 + port());
        Mc->sub_step = 1;
        return;
    }
    if (msg_closed(24 + port())) go_step(0);
}

void step_dircheck_save() {
    if (recheck()) return;
    switch (Mc->sub_step) {
    case 0:
        Mc->file_step = 0;
        Mc->sub_step = 1;
        [[fallthrough]];
    case 1: {
        // The listing takes several calls; zero means it is still running.
        if (!mc_getdir_sub()) return;
        s32 check = mc_entry_check(0);
        // A sound data file is read first even when only the icon files are
        // damaged, so that the card's other campaign slots survive the write.
        if (Mc->dir_entry && Mc->listing && (check == 0 || Mc->data_file_ok)) {
            Mc->image_from_card[port()] = 1;
            set_data_file_read();
            // No slot is chosen yet; the slot screen shows -1 as slot 0.
            S().campaign_slot = -1;
            Mc->sub_step = 2;
            return;
        }
        save_without_card_image();
        return;
    }
    case 2: {
        s32 r = mc_load_sub();
        if (r == 0) return;
        if (r > 0) {
            // With the card's image in McBuff, a campaign goes on to choose a slot, while the
            // other kinds have a single save and go to the overwrite question.
            go_step(campaign() ? 7 : 9);
            return;
        }
        // The card's data file cannot be read back: say so, then offer to
        // write a fresh one (the questions that follow can still cancel).
        mc_msg_set(22);
        Mc->sub_step = 3;
        return;
    }
    default:
        if (msg_closed(22)) save_without_card_image();
        return;
    }
}

void step_dircheck_load() {
    if (recheck()) return;
    switch (Mc->sub_step) {
    case 0:
        Mc->file_step = 0;
        Mc->sub_step = 1;
        [[fallthrough]];
    case 1: {
        if (!mc_getdir_sub()) return;
        s32 check = mc_entry_check(0);
        // Stricter than the save side: a sound data file alone is not enough, the entry check
        // itself must give 0.
        if (Mc->dir_entry && Mc->listing && check == 0) {
            Mc->image_from_card[port()] = 1;
            go_step(6);
            return;
        }
        Mc->image_from_card[port()] = 0;
        mc_msg_set(campaign() ? 18 : 16 + port());
        Mc->sub_step = 2;
        return;
    }
    default:
        if (msg_closed(S().message)) go_step(0);
        return;
    }
}

void step_read() {
    mc_busy_set();
    if (recheck()) return;
    switch (Mc->sub_step) {
    case 0:
        set_data_file_read();
        Mc->sub_step = 1;
        [[fallthrough]];
    case 1: {
        s32 r = mc_load_sub();
        if (r == 0) return;
        if (r > 0) {
            Mc->image_from_card[port()] = 1;
            // A campaign still has to choose a slot, starting from 0. The other kinds go straight
            // to the load question.
            if (campaign()) {
                S().campaign_slot = 0;
                go_step(7);
            } else {
                S().campaign_slot = -1;
                go_step(8);
            }
            return;
        }
        // On a failed read the image no longer counts as coming from the card, and closing the
        // message returns to the port choice.
        mc_msg_set(22);
        Mc->image_from_card[port()] = 0;
        Mc->sub_step = 2;
        return;
    }
    default:
        if (msg_closed(22)) go_step(0);
        return;
    }
}

void step_slot_select_save() {
    if (recheck(-4)) return;
    switch (Mc->sub_step) {
    case 0:
        mc_msg_set(14);
        Mc->sub_step = 1;
        return;
    case 1:
        if (!mc_msg_wait(14)) return;
        // The last used slot is taken only when the panels were newly made. Coming back from a
        // refused question, the panels exist already and the earlier choice stays.
        if (one_data_slct_set()) S().campaign_slot = s8(McBuff->last_slot & 7);
        Mc->sub_step = 2;
        return;
    case 2:
        // Waits until the created panels have answered; one_data_slct_set sets ack to the full
        // count when they were there before.
        if (S().ack >= S().slot_panels) {
            set_cursor(6, u8(S().campaign_slot < 0 ? 0 : S().campaign_slot & 7), 7, 0);
            Mc->sub_step = 3;
        }
        return;
    default: {
        s32 r = mc_cursor_wait();
        // Copied on each call, not only on a decision, so campaign_slot follows the cursor while
        // the player moves. The mask keeps it within the eight slots.
        S().campaign_slot = s8(S().cursor_value & 7);
        if (r > 0) {
            S().slot_panel_flags |= 0x40;
            // A used slot leads to the overwrite question, an empty one to the new save question.
            go_step(McBuff->slot[S().campaign_slot & 7].used ? 9 : 8);
        } else if (r < 0) {
            S().slot_panel_flags = 0;
            go_step(0);
        }
        return;
    }
    }
}

// One question for both kinds of save. The cursor starts on 1, the refusal, and only a decision on
// 0 reaches yes_step. A refusal returns a campaign to its slot choice and the other kinds to the
// port choice.
void step_confirm(s32 message, u8 kind, u8 yes_step) {
    if (recheck(-4)) return;
    switch (Mc->sub_step) {
    case 0:
        mc_msg_set(message);
        Mc->sub_step = 1;
        return;
    case 1:
        if (mc_msg_wait(message)) {
            set_cursor(kind, 1, 1, 1);
            Mc->sub_step = 2;
        }
        return;
    default: {
        s32 r = mc_cursor_wait();
        if (r == 0) return;
        if (r > 0 && S().cursor_value == 0) {
            go_step(yes_step);
            return;
        }
        if (campaign()) {
            S().slot_panel_flags = 0;
            go_step(7);
        } else {
            go_step(0);
        }
        return;
    }
    }
}

void step_confirm_new_save() { step_confirm(9, 5, 6); }
void step_confirm_overwrite() { step_confirm(campaign() ? 7 : 8, 3, 6); }

void step_no_space() {
    if (recheck()) return;
    if (Mc->sub_step == 0) {
        mc_msg_set(3 + port());
        Mc->sub_step = 1;
        return;
    }
    if (msg_closed(3 + port())) go_step(0);
}

// Writes the save: make the directory if there is none, list it again, repair damaged entries,
// then write the data file. There is no recheck here, because a card pulled midway has to show up
// as a result of the file routines.
void step_write() {
    mc_busy_set();
    Mc->focus_polls = 2;
    switch (Mc->sub_step) {
    case 0:
        // This sub-step runs again until the directory command is accepted. Setting the message
        // each time would reset message_shown and keep it from ever counting as shown.
        if (S().message != 11) mc_msg_set(11);
        if (Mc->dir_entry) {
            s32 check = mc_entry_check(0);
            Mc->image_from_card[port()] = (check == 0 || Mc->data_file_ok) ? 1 : 0;
            Mc->sub_step = 3;
            return;
        }
        Mc->image_from_card[port()] = 0;
        if (post(kMcCmdMkdir)) {
            // A new directory holds no earlier slots, so the image is zeroed before the new data
            // goes in.
            std::memset(McBuff, 0, kMcImageSize);
            Mc->sub_step = 1;
        }
        return;
    case 1:
        if (!McServerCmdEndCk()) {
            Mc->file_step = 0;
            Mc->sub_step = 2;
        }
        return;
    case 2:
        if (mc_getdir_sub()) Mc->sub_step = 3;
        return;
    case 3:
        Mc->repair_index = 0;
        Mc->repair_pass = 0;
        Mc->file_step = 0;
        // Repair runs only when the check reports a problem and repair_count is not zero;
        // otherwise the data file is written directly.
        Mc->sub_step = (mc_entry_check(1) != 0 && Mc->repair_count) ? 4 : 5;
        return;
    case 4: {
        s32 r = mc_recover_sub();
        if (r < 0) {
            mc_msg_set(12);
            Mc->sub_step = 7;
        } else if (r > 0) {
            Mc->sub_step = 5;
        }
        return;
    }
    case 5:
        mc_data_file_path();
        // The create flag lets one path serve both a first save and the rewriting of an existing
        // file.
        Mc->open_mode = SCE_RDWR | SCE_CREAT;
        Mc->file_step = 0;
        // Has to run before mc_save_sub starts on the buffer. The first argument is 1 for saving
        // and 0 after a load.
        mc_data_set(1, S().campaign_slot);
        Mc->buffer = reinterpret_cast<u8*>(McBuff);
        Mc->size = s32(kMcImageSize);
        Mc->sub_step = 6;
        [[fallthrough]];
    case 6: {
        s32 r = mc_save_sub();
        if (r == 0) return;
        S().announce = 0;
        if (r > 0) {
            mc_msg_set(13);
            if (campaign()) S().slot_panel_flags |= 0x80;
            S().result |= 4;
            if (S().screen_kind == 2) {
                // The new port becomes the settled one only after a successful write, and the
                // announcement appears only if it differs from the old one.
                if (Sys2->autosave_ports != Sys2->autosave_port) S().announce = 1;
                Sys2->autosave_ports = Sys2->autosave_port;
            }
        } else {
            mc_msg_set(12);
            if (S().screen_kind == 2) {
                // On failure the settled port is restored. If that was zero there was no auto-save
                // before, so the option byte goes off too.
                Sys2->autosave_port = Sys2->autosave_ports;
                if (Sys2->autosave_ports == 0) mc_option_autosave() = 0;
            }
        }
        Mc->sub_step = 7;
        return;
    }
    case 7:
        if (!msg_closed(S().message)) return;
        // Takes away bit 0x80, which the successful write set for the time of its message, and
        // leaves the other flags.
        if (campaign()) S().slot_panel_flags &= 0x7F;
        if (S().announce) {
            mc_msg_set(29 + port());
            S().timer = 180;
            Mc->sub_step = 8;
        } else {
            go_step(2);
        }
        return;
    default:
        // The announcement closes by itself after 180 calls or earlier on a button.
        if (--S().timer <= 0 || msg_closed(29 + port())) go_step(2);
        return;
    }
}

void step_slot_select_load() {
    if (recheck(-4)) return;
    switch (Mc->sub_step) {
    case 0:
        // With no used slot the message says so, and the next button returns to the port choice
        // without opening a selection.
        mc_msg_set(McBuff->slot_count == 0 ? 18 : 27);
        Mc->sub_step = 1;
        return;
    case 1:
        if (!mc_msg_wait(S().message)) return;
        if (McBuff->slot_count == 0) {
            S().campaign_slot = 0;
            Mc->sub_step = 2;
            return;
        }
        if (one_data_slct_set()) S().campaign_slot = s8(McBuff->last_slot & 7);
        Mc->sub_step = 3;
        return;
    case 2:
        if (decide() || cancel()) go_step(0);
        return;
    case 3:
        if (S().ack >= S().slot_panels) {
            S().ack = 0;
            S().panel_command = 0;
            Pset05Set(2, 6, &S().campaign_slot);
            Mc->sub_step = 4;
        }
        return;
    case 4:
        if (S().ack) {
            S().ack = 0;
            Mc->sub_step = 5;
        }
        return;
    case 5:
        // Input is read here and not through mc_cursor_wait, which would accept a decision on any
        // entry. An unused slot only plays a sound and the choice goes on.
        S().campaign_slot = s8(MoveCursorUD(GetSwData(Mc->pad_mask), S().campaign_slot & 7, 7));
        if (cancel()) {
            S().panel_command = -2;
            S().cancelled = 1;
            S().ack = 0;
            Mc->sub_step = 6;
        } else if (decide()) {
            if (McBuff->slot[S().campaign_slot & 7].used) {
                S().panel_command = -1;
                S().cancelled = 0;
                S().ack = 0;
                Mc->sub_step = 6;
            } else {
                CpSnd_comn_se(nullptr, 0x36);
            }
        }
        return;
    default:
        if (!S().ack) return;
        // The flags are cleared on both ways out, and 0x40 is set again only for a decided slot.
        S().slot_panel_flags = 0;
        if (S().cancelled) {
            go_step(0);
            return;
        }
        S().slot_panel_flags |= 0x40;
        go_step(8);
        return;
    }
}

void step_confirm_load() {
    mc_busy_set();
    // From sub-step 4 on the file is being read, so a card change is left to the result of
    // mc_load_sub.
    if (Mc->sub_step < 4 && recheck(-4)) return;
    switch (Mc->sub_step) {
    case 0:
        mc_msg_set(campaign() ? 19 : 20);
        Mc->sub_step = 1;
        return;
    case 1:
        if (mc_msg_wait(S().message)) {
            // Here the cursor starts on 0, which means yes, unlike the save questions, which start
            // on the refusal.
            set_cursor(3, 0, 1, 1);
            Mc->sub_step = 2;
        }
        return;
    case 2: {
        s32 r = mc_cursor_wait();
        if (r == 0) return;
        if (r < 0 || S().cursor_value != 0) {
            if (campaign()) {
                S().slot_panel_flags = 0;
                go_step(7);
            } else {
                go_step(0);
            }
            return;
        }
        Mc->sub_step = 3;
        return;
    }
    case 3:
        // Once message 21 is shown, ten calls only count down and the eleventh begins the read.
        S().timer = 10;
        mc_msg_set(21);
        set_data_file_read();
        Mc->sub_step = 4;
        return;
    case 4: {
        if (!mc_msg_wait(21)) return;
        if (S().timer > 0) {
            S().timer--;
            return;
        }
        s32 r = mc_load_sub();
        if (r == 0) return;
        S().announce = 0;
        if (r < 0) {
            mc_msg_set(22);
            S().timer = 180;
            Mc->sub_step = 6;
            Mc->image_from_card[port()] = 0;
            // A failed load falls back to the settled auto-save port, and to no auto-save if there
            // was none.
            Sys2->autosave_port = Sys2->autosave_ports;
            if (Sys2->autosave_ports == 0) mc_option_autosave() = 0;
            return;
        }
        Mc->image_from_card[port()] = 1;
        S().result |= 2;
        mc_msg_set(23);
        mc_data_set(0, S().campaign_slot);
        CsSysConfSet();
        if (Sys2->autosave_port != Sys2->autosave_ports) {
            Sys2->autosave_ports = Sys2->autosave_port;
            // A campaign load takes over a changed port silently; the other kinds announce it
            // after message 23 is closed.
            if (!campaign()) S().announce = 1;
        }
        Mc->sub_step = 5;
        return;
    }
    case 5:
        if (!msg_closed(23)) return;
        if (!S().announce) {
            go_step(2);
            return;
        }
        // A port value of zero is announced as message 37 and clears the option byte; otherwise
        // the message names the port.
        if (Sys2->autosave_ports == 0) {
            mc_msg_set(37);
            mc_option_autosave() = 0;
        } else {
            mc_msg_set(29 + port());
        }
        S().timer = 180;
        Mc->sub_step = 6;
        return;
    default:
        if (--S().timer <= 0 || msg_closed(S().message)) go_step(2);
        return;
    }
}

using McStep = void (*)();
// Steps of mode 3. The go_step calls use these positions as plain numbers, and steps 0 to 3 must
// stay the same as in the table below, because both sides share their functions.
const McStep mc_ctrl02_jmp_tbl[] = {step_port_select, step_port_check, step_back_to_menu, step_status_check,
                                    step_unformatted_notice, step_dircheck_load, step_read, step_slot_select_load,
                                    step_confirm_load};
const McStep mc_ctrl01_jmp_tbl[] = {step_port_select,     step_port_check,       step_back_to_menu,
                                    step_status_check,    step_format,           step_dircheck_save,
                                    step_write,           step_slot_select_save, step_confirm_new_save,
                                    step_confirm_overwrite, step_no_space};

template <std::size_t N>
s32 run_steps(const McStep (&tbl)[N]) {
    // A step beyond the table, such as 9 in the nine-entry load table, goes to step 2 and so back
    // to the menu.
    if (Mc->step < N) tbl[Mc->step]();
    else go_step(2);
    return 0;
}

s32 mc_ctrl02() { return run_steps(mc_ctrl02_jmp_tbl); }
s32 mc_ctrl01() { return run_steps(mc_ctrl01_jmp_tbl); }
s32 mc_ctrl03() { return run_steps(mc_ctrl01_jmp_tbl); }   // the same steps, its own port select

// ---- mode 6: exit -------------------------------------------------------------------
s32 mc_ctrl_exit() {
    if (!McServerCmdEndCk()) Mc->poll_countdown = 100;
    if (Mc->step == 0) {
        S().panel_fade -= 0.1f;
        S().bg_fade -= 0.1f;
        if (S().panel_fade <= 0.0f) {
            S().panel_fade = 0.0f;
            S().bg_fade = 0.0f;
            S().close_panels = 1;
            // This bit makes the final result non-zero even if nothing was loaded or saved, which
            // is what tells the caller of McControl to stop. A load and a save in one visit give 1
            // + 2 + 4 = 7.
            S().result |= 1;
            Mc->step = 1;
        }
        return 0;
    }
    // An idle poll still in flight would be cut off by the next screen start.
    if (McServerCmdEndCk() || Mc->command != kMcCmdNone) return 0;
    if (manual_campaign()) cpPushVramW(ee_as<VramW>(Menu_texture[2 + Sys->language % 5]));
    mc_busy_clear();
    return S().result;
}

// Indexed by Mc->mode. Entries 3 to 5 must stay in the order of the menu's screen kinds, since
// mode 2 adds 3 to the kind.
s32 (*const mc_ctrl_jmp_tbl[])() = {mc_ctrl00, mc_ctrl_menu, mc_ctrl_port_set, mc_ctrl02,
                                    mc_ctrl01, mc_ctrl03,    mc_ctrl_exit};

}  // namespace

// Returns a reference to byte 7, so an assignment through it changes the option record directly.
u8& mc_option_autosave() { return reinterpret_cast<u8*>(&CS_Option_Work)[7]; }

void mc_autosave_off() {
    mc_option_autosave() = 0;
    Sys2->autosave_port = 0;
    Sys2->autosave_ports = 0;
}

void McControlInitSub() {
    // The library is started only once per program run, though this function runs at each screen
    // start.
    static bool library_started = false;
    if (!library_started) {
        sceMcInit();
        library_started = true;
    }
    McServerInit();
    std::snprintf(McDirName, sizeof McDirName, "%s", "BESLES-00000");
    std::memset(&Mc->scr, 0, sizeof Mc->scr);
    Mc->kb_needed = 150;
    Mc->poll_countdown = 4;
    // An empty entry mask becomes 3, which sets the lowest two bits, so some pad can always work
    // the screens.
    Mc->pad_mask = Sys->entry_mask ? Sys->entry_mask : 3;
    Mc->file_step = 0;
    Mc->repair_pass = 0;
    // Has to come before the two clears below, which write through the buffers it binds.
    recover_data_load();   // binds the card buffers
    std::memset(McBuff, 0, kMcImageSize);
    std::memset(McDirDat, 0, kMcDirDatEntries * sizeof(sceMcTblGetDir));
}

void McControlInit() {
    McControlInitSub();
    S().automatic = 0;
    recover_data_load();
}

s32 McControl() {
    // The server runs before the step, so the step sees the card state and command progress of
    // this same call.
    McServer();
    // A mode outside the table runs the exit handler instead of reading past its end.
    u8 mode = Mc->mode < 7 ? Mc->mode : 6;
    return mc_ctrl_jmp_tbl[mode]();
}

void mc_msg_set(s32 id) {
    S().message = s8(id);
    // No message counts as shown until the panel reports it, so mc_msg_wait cannot succeed on a
    // leftover id.
    S().message_shown = -1;
    Pset05Set(4, id, nullptr);
}

s32 mc_msg_wait(s32 id) { return S().message_shown == id ? 1 : 0; }

s32 mc_cursor_wait() {
    switch (S().cursor_step) {
    case 0:
        S().panel_command = 0;
        S().ack = 0;
        // The panel receives the address of the value and not a copy, so the value has to live in
        // the shared state for as long as the panel is open.
        Pset05Set(2, S().cursor_kind, &S().cursor_value);
        S().cursor_step = 1;
        return 0;
    case 1:
        if (S().ack) {
            S().ack = 0;
            S().cursor_step = 2;
        }
        return 0;
    case 2: {
        u32 w = GetSwData(Mc->pad_mask);
        S().cursor_value = u8(S().cursor_axis == 0 ? MoveCursorUD(w, S().cursor_value, S().cursor_max)
                                                   : MoveCursorLR2(w, S().cursor_value, S().cursor_max));
        // Cancel is tested first and wins when both buttons arrive in one call. Either way the
        // result is given only after the panel has answered.
        if (cancel()) S().panel_command = -2;
        else if (decide()) S().panel_command = -1;
        else return 0;
        S().ack = 0;
        S().cursor_step = 3;
        return 0;
    }
    default:
        if (!S().ack) return 0;
        S().cursor_step = 0;
        // The result is read back from panel_command, so nothing may change that field while the
        // answer is awaited.
        return S().panel_command == -1 ? 1 : -1;
    }
}

// Moves by one without limits, leaving the wrap to port_skip. If both buttons are down, 0x2000
// wins.
s32 move_cursor_ud(u32 buttons, s32 value) {
    if (buttons & 0x2000) return value - 1;
    if (buttons & 0x1000) return value + 1;
    return value;
}

s32 one_data_slct_set() {
    s32 made = 0;
    if (S().slot_panels == 0) {
        S().slot_panel_flags = 0;
        S().ack = 0;
        S().panel_command = 0;
        // Only panels that were really created are counted, so the callers do not wait for an
        // answer from one that is missing.
        for (s32 i = 0; i < 8; i++)
            if (Pset05Set(5, i, &McBuff->slot[i])) S().slot_panels++;
        made = 1;
    } else {
        // The panels exist already and will not answer again, so ack is filled in to let the
        // callers' wait pass at once.
        S().ack = S().slot_panels;
    }
    one_data_date_set(made ? 0 : 0x80);
    return made;
}

void one_data_date_set(s32 flag) {
    // The flag shares the argument with the slot number: slot 3 is sent as 3 for new panels and as
    // 0x83 for existing ones.
    for (s32 i = 0; i < 8; i++) Pset05Set(8, i | flag, &McBuff->slot[i]);
}
