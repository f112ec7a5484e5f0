/*
 * Runs memory card commands one at a time as a state machine that each McServer call moves on by a
 * turn. A caller posts a command with McServerCmd and watches McServerCmdEndCk; the idle handler
 * moves the post into the running fields, and the handler chosen by Mc->command then starts the
 * library call and polls for its end on later turns. Results land in the port records and in Mc.
 * With nothing posted, the idle handler starts card info polls that keep the port states current.
 * McServerInit comes first, as it links the port records.
 */
#include "services/mc_server.h"

#include <cstdio>
#include <cstring>

#include "engine/startup.h"
#include "engine/system_work.h"
#include "services/save_image.h"

McWork McWork_;
McPortInfo McPortInfo_[2];
McWork* Mc = &McWork_;

namespace {
// Static because the card call goes on after the turn that built the path has returned.
char mc_path[160];   // path of the running directory command

McPortInfo* cmd_port_info() { return Mc->port_info[Mc->command_port & 1]; }

void cmd_end() {
    mc_busy_clear();
    Mc->command = kMcCmdNone;
    Mc->running = 0;
}

// A negative result of a file command: an unformatted card or a missing card
// changes the port's state.
void mc_card_error(s32 port, s32 r) {
    port &= 1;
    // Results that match neither branch below leave the previous and current state equal.
    Mc->prev_port_state[port] = Mc->port_state[port];
    if (r == sceMcResNoFormat) {
        Mc->port_info[port]->formatted = 0;
        Sys2->autosave_port &= u8(~(1u << port));
        Mc->port_state[port] = kMcStateUnformatted;
    } else if (r < -10) {
        Mc->port_state[port] = kMcStateNoCard;
    }
}

// Steps 0 and 1 of a command; returns true when the call is running (step 2).
// `clear` clears the command's output, `call` starts it (0: accepted).
template <class Clear, class Call>
bool cmd_start(Clear clear, Call call) {
    // The steps fall through, so a call accepted at once is also polled in the same turn. A
    // refused call stays in step 1 and is tried again next turn without clearing the output twice.
    if (Mc->command_step == 0) {
        Mc->command_step = 1;
        Mc->retry = 0;
        clear();
    }
    if (Mc->command_step == 1) {
        if (call() != 0) return false;
        Mc->command_step = 2;
    }
    return true;
}

// Step 2: true once the call has ended; its result is in the port record.
bool cmd_synced() {
    s32 cmd = 0;
    // Mode 1 polls without blocking; 0 means the call is still running.
    return sceMcSync(1, &cmd, &cmd_port_info()->result) != 0;
}

void mc_cmd_none() {
    if (CS_ResetReq && !Mc->posted_command) {
        // A reset waits until the screen closes; commands already posted still
        // run (a screen waiting on one must be able to finish), idle polls stop.
        return;
    }
    if (Mc->posted_command) {
        // Copying the post frees its fields, so the next command can be posted while this one
        // runs. The handler itself first runs on the next McServer call.
        Mc->command = Mc->posted_command;
        Mc->command_port = Mc->posted_port;
        Mc->command_slot = Mc->posted_slot;
        Mc->command_step = 0;
        Mc->posted_command = 0;
        if (Mc->posted_count) Mc->posted_count--;
        Mc->running = 1;
        return;
    }
    if (Mc->focus_polls) Mc->focus_polls--;
    Mc->poll_countdown--;
    if (Mc->poll_countdown <= 0) {
        Mc->poll_countdown = 4;
        // Polls alternate between the ports, starting from the last command's port, unless focus
        // polls remain and the screen names a valid port.
        u8 port = (Mc->focus_polls && Mc->scr.port <= 1) ? Mc->scr.port : u8(Mc->command_port ^ 1);
        Mc->command = kMcCmdInfo;
        Mc->command_port = port & 1;
        Mc->command_slot = 0;
        Mc->command_step = 0;
        // A poll does not count as running, so McServerCmdEndCk does not make callers wait for it.
        Mc->running = 0;
        return;
    }
    mc_busy_clear();
}

void mc_cmd_info() {
    McPortInfo* pi = cmd_port_info();
    s32 port = Mc->command_port & 1;
    if (Mc->command_step == 0) {
        Mc->command_step = 1;
        // Five retries after the first attempt, so at most six info calls before the error stands.
        Mc->retry = 5;
    }
    if (Mc->command_step == 1) {
        if (sceMcGetInfo(port, Mc->command_slot, &pi->type, &pi->free, nullptr) != 0) return;
        Mc->command_step = 2;
    }
    if (!cmd_synced()) return;
    bool error = false;
    switch (pi->result) {
    case sceMcResNoFormat:
        pi->formatted = 0;
        Sys2->autosave_port &= u8(~(1u << port));
        break;
    case sceMcResChangedCard:
        pi->formatted = 1;
        Sys2->autosave_port &= u8(~(1u << port));
        Mc->replaced_bits |= u8(1u << port);
        break;
    // Same card as at the last check: `formatted` keeps its earlier value.
    case sceMcResSucceed:
        break;
    default:
        pi->formatted = -1;
        error = true;
        break;
    }
    if (error && Mc->retry-- > 0) {
        // Back to step 1, not 0, because step 0 would refill the retry count and a lasting error
        // would never end.
        Mc->command_step = 1;
        return;
    }
    Mc->prev_port_state[port] = Mc->port_state[port];
    if (pi->type == sceMcTypePS2) Mc->port_state[port] = pi->formatted == 0 ? kMcStateUnformatted : kMcStateOk;
    else if (pi->type == sceMcTypeNoCard) Mc->port_state[port] = kMcStateNoCard;
    else Mc->port_state[port] = kMcStateOtherKind;
    cmd_end();
}

void mc_cmd_format() {
    s32 port = Mc->command_port & 1;
    if (!cmd_start([] { Mc->dir_entry = nullptr; }, [&] { return sceMcFormat(port, Mc->command_slot); })) return;
    if (!cmd_synced()) return;
    McPortInfo* pi = cmd_port_info();
    Mc->prev_port_state[port] = Mc->port_state[port];
    if (pi->result == 0) {
        pi->formatted = 1;
        Mc->port_state[port] = kMcStateOk;
    } else {
        pi->formatted = 0;
        Mc->port_state[port] = kMcStateNoCard;
    }
    cmd_end();
}

void mc_cmd_getdir() {
    s32 port = Mc->command_port & 1;
    if (!cmd_start(
            [&] {
                Mc->dir_entry = nullptr;
                Mc->kb_used[port] = 0;
            },
            [&] {
                std::snprintf(mc_path, sizeof mc_path, "/%s", McDirName);
                // Without a wildcard and with room for one entry, this looks up the directory
                // itself: result 1 means it exists, 0 that it does not, which is no card error.
                return sceMcGetDir(port, Mc->command_slot, mc_path, 0, 1, McDirDat);
            }))
        return;
    if (!cmd_synced()) return;
    s32 r = cmd_port_info()->result;
    Mc->dir_entry = r == 1 ? McDirDat : nullptr;
    if (r < 0) mc_card_error(port, r);
    cmd_end();
}

void mc_cmd_mkdir() {
    s32 port = Mc->command_port & 1;
    if (!cmd_start([] { Mc->dir_entry = nullptr; },
                   [&] {
                       std::snprintf(mc_path, sizeof mc_path, "/%s", McDirName);
                       return sceMcMkdir(port, Mc->command_slot, mc_path);
                   }))
        return;
    if (!cmd_synced()) return;
    // The pointer only marks success here; sceMcMkdir fills in no entry.
    Mc->dir_entry = cmd_port_info()->result == 0 ? McDirDat : nullptr;
    cmd_end();
}

void mc_cmd_open() {
    s32 port = Mc->command_port & 1;
    if (!cmd_start([] {}, [&] { return sceMcOpen(port, Mc->command_slot, McFileName, Mc->open_mode); })) return;
    if (!cmd_synced()) return;
    McPortInfo* pi = cmd_port_info();
    if (pi->result >= 0) {
        // Close, read and write take the descriptor from the port's record, so they must be posted
        // for the port that opened the file.
        pi->fd = pi->result;
    } else {
        pi->fd = -1;
        mc_card_error(port, pi->result);
    }
    cmd_end();
}

void mc_cmd_close() {
    s32 port = Mc->command_port & 1;
    if (!cmd_start([] {}, [&] { return sceMcClose(cmd_port_info()->fd); })) return;
    if (!cmd_synced()) return;
    cmd_port_info()->fd = -1;
    if (cmd_port_info()->result < 0) mc_card_error(port, cmd_port_info()->result);
    cmd_end();
}

void mc_cmd_read() {
    s32 port = Mc->command_port & 1;
    if (!cmd_start([] {}, [&] { return sceMcRead(cmd_port_info()->fd, Mc->buffer, Mc->size); })) return;
    if (!cmd_synced()) return;
    s32 r = cmd_port_info()->result;
    if (r < 0) {
        // `size` is both request and outcome: 1024 asked and 512 read gives -1, so it must be set
        // again before the next read.
        Mc->size = -1;
        mc_card_error(port, r);
    } else if (r != Mc->size) {
        Mc->size = -1;   // a short read leaves stale bytes in the buffer
    }
    cmd_end();
}

void mc_cmd_write() {
    if (!cmd_start([] {}, [&] { return sceMcWrite(cmd_port_info()->fd, Mc->buffer, Mc->size); })) return;
    if (!cmd_synced()) return;
    // The close that follows may still succeed; the file sequence judges the
    // write by this flag as well.
    if (cmd_port_info()->result != Mc->size) Mc->write_failed = 1;
    cmd_end();
}

void mc_cmd_getfile() {
    s32 port = Mc->command_port & 1;
    if (!cmd_start([] { Mc->listing = nullptr; },
                   [&] {
                       std::snprintf(mc_path, sizeof mc_path, "/%s/*", McDirName);
                       // The list starts at the second entry, keeping the directory's own entry
                       // from mc_cmd_getdir intact; McDirDat needs kMcListMax + 1 entries.
                       return sceMcGetDir(port, Mc->command_slot, mc_path, 0, kMcListMax, McDirDat + 1);
                   }))
        return;
    if (!cmd_synced()) return;
    s32 r = cmd_port_info()->result;
    if (r > 0) {
        Mc->listing = McDirDat + 1;
        Mc->listing_count = r;
    } else {
        Mc->listing = nullptr;
        if (r < 0) mc_card_error(port, r);
    }
    cmd_end();
}

// Indexed by command number, so the order must match the kMcCmd values.
void (*const mc_sever_jmp_tbl[])() = {
    mc_cmd_none, mc_cmd_info,  mc_cmd_format, mc_cmd_getdir, mc_cmd_mkdir,
    mc_cmd_open, mc_cmd_close, mc_cmd_read,   mc_cmd_write,  mc_cmd_getfile,
};

}  // namespace

void mc_busy_set() {
    Ps2_w->card_busy = 1;
    Ps2_w->loader_busy = 1;
    Sys2->soft_reset_block = 1;
}

void mc_busy_clear() {
    Ps2_w->card_busy = 0;
    Ps2_w->loader_busy = 0;
    Sys2->soft_reset_block = 0;
}

void McServerInit() {
    Mc = &McWork_;
    Mc->port_info[0] = &McPortInfo_[0];
    Mc->port_info[1] = &McPortInfo_[1];
    Mc->mode = Mc->step = Mc->sub_step = Mc->sub_sub_step = 0;
    Mc->command = kMcCmdNone;
    Mc->posted_command = 0;
    Mc->posted_port = Mc->posted_slot = 0;
    Mc->command_step = 0;
    Mc->posted_count = 0;
    Mc->running = 0;
    Mc->focus_polls = 0;
    Mc->poll_countdown = 4;
}

// Holds a single waiting post: returns 1 and changes nothing if one is still waiting, 0 if
// accepted. Accepting also puts the next idle poll off by four idle turns.
s32 McServerCmd(s32 command, s32 port, s32 card_slot) {
    if (Mc->posted_command) return 1;
    Mc->posted_command = u8(command);
    Mc->posted_port = u8(port & 1);
    Mc->posted_slot = u8(card_slot);
    Mc->posted_count++;
    Mc->poll_countdown = 4;
    return 0;
}

s32 McServerCmdEndCk() { return (Mc->posted_command || Mc->running) ? 1 : 0; }

void McServer() {
    // Set before the handler runs, so that a handler that ends or idles can clear it again in the
    // same turn.
    mc_busy_set();
    u8 c = Mc->command;
    if (c >= sizeof mc_sever_jmp_tbl / sizeof mc_sever_jmp_tbl[0]) c = kMcCmdNone;
    mc_sever_jmp_tbl[c]();
}
