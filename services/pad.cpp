/*
 * Reads both controller ports, keeps each controller in a usable mode and runs its motors. After
 * cpPadInit, each Pad_read call takes one report per port, steps that port's mode machine through
 * Pad_check, and turns the result into Joy and then Psw. Padinfo is the shared state: the mode
 * machine sets busy, which makes Pad_read drop the next report, and the vibration calls only store
 * timers and motor values there, which Pad_check later sends. A stopped or refused vibration
 * therefore depends on Pad_read continuing to run.
 */
#include "services/pad.h"

#include "engine/trace.h"

#include <cstring>

#include "engine/gmath.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/memory.h"
#include "platform/pad.h"
#include "services/keyconf.h"

PadInfo Padinfo[2];
// The pad library keeps writing to these buffers after the port is opened, and it requires 64-byte
// alignment and 256 bytes per port.
alignas(64) u8 Pad_dma_buff[2][256];
u16 Padsw[2][4];
u16 Padtr[2];
u16 Padre[2];
s16 Padan[2][4];
u8 Padpr[2][12];
u16 Joy[2][4];
PadSwWork Psw[2];
PadSwWork Tsw[2];

// Raw bit -> program bit. Raw layout: L2, R2, L1, R1, triangle, circle, cross,
// square, select, L3, R3, start, up, right, down, left.
const u16 ps2game_key_tbl[16] = {
    SW_L2, SW_R2, SW_L1, SW_R1, SW_TRIANGLE, SW_CIRCLE, SW_CROSS, SW_SQUARE,
    SW_SELECT, 0, 0, SW_START, SW_UP, SW_RIGHT, SW_DOWN, SW_LEFT,
};

// Raw direction words of the stick's eight sectors, clockwise from right
// (stick y grows downward).
const u16 analog_data_tbl[8] = {
    RAW_RIGHT, RAW_RIGHT | RAW_DOWN, RAW_DOWN, RAW_DOWN | RAW_LEFT,
    RAW_LEFT,  RAW_LEFT | RAW_UP,    RAW_UP,   RAW_UP | RAW_RIGHT,
};

// Vibration patterns: small motor frames, large motor frames, large motor strength.
const s16 vib_req_tbl[20][3] = {
    {0, 0, 0},    {20, 20, 200}, {3, 6, 128}, {2, 8, 128}, {6, 8, 160},
    {12, 12, 216}, {3, 3, 255},  {4, 12, 64}, {30, 12, 72}, {16, 32, 240},
    {8, 8, 216},  {0, 0, 0},     {2, 0, 4},   {5, 5, 224}, {4, 4, 160},
    {3, 6, 128},  {0, 0, 0},     {0, 0, 0},   {0, 0, 0},   {0, 0, 0},
};

namespace {

// Squared, so the dead-zone test needs no square root: a deflection of 64 on one axis is still
// ignored, 65 counts.
constexpr int kPadStickRadius2 = 64 * 64;
// Must equal the row count of vib_req_tbl, because vib_start checks its index against this.
constexpr int kVibPatterns = 20;
constexpr u8 kActAlign[6] = {0, 1, 0xff, 0xff, 0xff, 0xff};

// Mode requests are issued only in these two states; in any other state phases 1, 4 and 6 wait for
// a later frame.
bool pad_stable(int state) { return state == PAD_STATE_STABLE || state == PAD_STATE_FINDCTP1; }

// Direction bits of a left-stick deflection outside the dead zone.
u16 stick_direction(s16 x, s16 y) {
    if (x * x + y * y <= kPadStickRadius2) return 0;
    const s32 angle = gArcTan2(static_cast<f32>(y), static_cast<f32>(x));
    // A full turn is 0x10000 and a sector 0x2000, so adding half a sector centres each sector on
    // its direction. Angle 0 gives 0x1000 / 8192 = 0, right; angle -0x4000 gives 0xc000 + 0x1000 =
    // 0xd000, sector 6, up. The mask wraps negative angles.
    const u32 sector = (static_cast<u32>(angle + 0x1000) & 0xffff) / 8192;
    return analog_data_tbl[sector];
}

}  // namespace

void cpPadInit() {
    scePadInit(0);
    for (int port = 0; port < 2; port++) {
        scePadPortOpen(port, 0, Pad_dma_buff[port]);
        Padinfo_init(port);
        std::memset(Padpr[port], 0, sizeof Padpr[port]);
        std::memset(Padan[port], 0, sizeof Padan[port]);
        Padre[port] = 0;
        Padtr[port] = 0;
        std::memset(Padsw[port], 0, sizeof Padsw[port]);
        std::memset(Joy[port], 0, sizeof Joy[port]);
    }
}

// Also the restart path after an unplug or an invalid phase, so it drops running vibration along
// with the mode state. It ends with busy set and phase 4, which means no buttons are delivered
// until the machine settles.
void Padinfo_init(int port) {
    PadInfo& pi = Padinfo[port];
    std::memset(&pi, 0, sizeof pi);
    pi.port = static_cast<u16>(port);
    // Differs from the mode ids 4, 5 and 7 that phase 0 tests for, so no mode counts as settled
    // yet.
    pi.mode_id = 0xff;
    std::memcpy(pi.act_align, kActAlign, sizeof pi.act_align);
    Pad_modeset(port, 1);
}

// Request 0 enters at phase 1 (main mode 0), 1 at phase 4 (main mode 1, then pressure) and 8 at
// phase 6 (pressure only). An unknown request leaves the port untouched.
void Pad_modeset(int port, int request) {
    PadInfo& pi = Padinfo[port];
    switch (request) {
    case 0: pi.phase = 1; break;
    case 1: pi.phase = 4; break;
    case 8: pi.phase = 6; break;
    default: return;
    }
    pi.busy = 1;
    pi.settle_frames = 0;
}

// Advances one port by at most one phase per call and never blocks: a library request is started
// in one phase and its outcome polled in the next. Returns 0 when the port is disconnected, not
// yet stable or was reset, otherwise 1.
int Pad_check(int port) {
    PadInfo& pi = Padinfo[port];
    const int state = scePadGetState(port, pi.slot);
    pi.state = static_cast<u16>(state);
    if (state == PAD_STATE_DISCONN) {
        // Repeated every frame while unplugged, so a controller plugged in later starts from phase
        // 4.
        Padinfo_init(port);
        return 0;
    }
    int id = scePadInfoMode(port, pi.slot, PAD_INFO_CURID, 0);
    const int exid = scePadInfoMode(port, pi.slot, PAD_INFO_CUREXID, 0);
    // The extended id, when there is one, takes precedence over the plain id.
    if (exid > 0) id = exid;
    // Cleared here and set again below while a change runs. The call that reaches phase 0 still
    // leaves it set, so one more report is dropped before input resumes.
    pi.busy = 0;
    const bool stable = pad_stable(state);

    if (pi.phase == 0 || pi.phase == 9) {
        pi.settle_frames = 0;
    } else {
        pi.busy = 1;
        // A controller that never settles (its requests keep failing, or it
        // reports a mode the machine keeps switching away from) would leave the
        // port busy for good, so no button would ever arrive. After the limit
        // the port keeps the mode the controller is in, without pressure.
        if (pi.settle_frames < 255) pi.settle_frames++;
        // With the limit at 120, the 121st call of an unfinished change gives up. It needs a
        // positive id; until then the counter stops at 255 instead of wrapping to 0.
        if (pi.settle_frames > PAD_SETTLE_LIMIT && id > 0) {
            pi.mode_id = static_cast<s16>(id);
            pi.pressure = -1;
            pi.phase = 9;
            pi.busy = 0;
            pi.settle_frames = 0;
            return 1;
        }
    }

    switch (pi.phase) {
    case 0:
        // The controller changed mode by itself, for example to id 4 while 7 was settled. The
        // change is started again and pending vibration is dropped.
        if (id != pi.mode_id) {
            if (id == 4) Pad_modeset(port, 0);
            else if (id == 5 || id == 7) Pad_modeset(port, 1);
            pi.act_phase = 0;
        } else if (pi.act_phase == 1) {
            // Stays in 1 when the library refuses the values, so the start is retried next frame.
            if (scePadSetActDirect(port, pi.slot, pi.act_data)) pi.act_phase = 2;
        } else if (pi.act_phase == 2) {
            // Counting begins on the frame after the start was sent. A timer of 20 reaches 0 on
            // the 20th pass, and its motor value is then zeroed for the stop command.
            if (pi.timer0 >= 0) pi.timer0--;
            if (pi.timer0 <= 0) {
                pi.act_data[0] = 0;
                pi.timer0 = 0;
            }
            if (pi.timer1 >= 0) pi.timer1--;
            if (pi.timer1 <= 0) {
                pi.act_data[1] = 0;
                pi.timer1 = 0;
            }
            // The stop goes out once both timers are spent; if refused, act_phase stays 2 and it
            // is sent again next frame.
            if (pi.timer0 <= 0 && pi.timer1 <= 0 && scePadSetActDirect(port, pi.slot, pi.act_data))
                pi.act_phase = 0;
        }
        break;
    case 1:
        if (!stable) return 0;
        if (state == PAD_STATE_FINDCTP1) {
            pi.mode_id = static_cast<s16>(id);
            pi.pressure = -1;
            pi.phase = 9;
        } else if (scePadInfoMode(port, pi.slot, PAD_INFO_TABLE, -1) == 0) {
            pi.pressure = -1;
            pi.phase = 0;
        } else {
            pi.pressure = 0;
            if (scePadSetMainMode(port, pi.slot, 0, 1)) pi.phase = 2;
        }
        break;
    case 2:
        switch (scePadGetReqState(port, pi.slot)) {
        case PAD_REQ_COMPLETE:
            // The motor mapping is sent again after each mode change, before the change counts as
            // complete.
            if (scePadSetActAlign(port, pi.slot, pi.act_align)) pi.phase = 3;
            break;
        case PAD_REQ_FAILED: pi.phase = 1; break;
        }
        break;
    case 3:
        switch (scePadGetReqState(port, pi.slot)) {
        case PAD_REQ_COMPLETE:
            pi.mode_id = static_cast<s16>(id);
            pi.phase = 0;
            break;
        case PAD_REQ_FAILED: pi.phase = 1; break;
        }
        break;
    case 4:
        if (!stable) return 0;
        // Either no mode switching is attempted or the mode table is empty, so the current mode is
        // accepted as it is and parked in phase 9.
        if (state == PAD_STATE_FINDCTP1 || scePadInfoMode(port, pi.slot, PAD_INFO_TABLE, -1) == 0) {
            pi.mode_id = static_cast<s16>(id);
            pi.pressure = -1;
            pi.phase = 9;
        } else if (scePadSetMainMode(port, pi.slot, 1, 1)) {
            pi.phase = 5;
        }
        break;
    case 5:
        switch (scePadGetReqState(port, pi.slot)) {
        case PAD_REQ_COMPLETE:
            pi.mode_id = static_cast<s16>(id);
            pi.phase = 6;
            break;
        case PAD_REQ_FAILED: pi.phase = 4; break;
        }
        break;
    case 6:
        if (!stable) return 0;
        // Without pressure support only the motor mapping remains to be sent: phase 8 waits for
        // it, or phase 0 follows at once if the request was refused.
        if (scePadInfoPressMode(port, pi.slot) != 1) {
            pi.phase = scePadSetActAlign(port, pi.slot, pi.act_align) ? 8 : 0;
            pi.pressure = -1;
        } else if (pi.mode_id != 7) {
            // Pressure mode is entered only from mode 7. Another id goes back to phase 4, and the
            // settle limit ends this loop if the controller never reaches 7.
            pi.phase = 4;
        } else if (scePadEnterPressMode(port, pi.slot)) {
            pi.phase = 7;
        }
        break;
    case 7:
        switch (scePadGetReqState(port, pi.slot)) {
        case PAD_REQ_COMPLETE:
            if (scePadSetActAlign(port, pi.slot, pi.act_align)) pi.phase = 8;
            break;
        case PAD_REQ_FAILED: pi.phase = 6; break;
        }
        break;
    case 8:
        switch (scePadGetReqState(port, pi.slot)) {
        case PAD_REQ_COMPLETE:
            // Phase 8 also ends the path of a controller without pressure
            // mode (marked -1 in phase 6); it must not start reading pressure
            // bytes that controller never sends.
            if (pi.pressure != -1) pi.pressure = 1;
            pi.phase = 0;
            break;
        case PAD_REQ_FAILED: pi.phase = 6; break;
        }
        break;
    case 9:
        // Phase 9 sends no motor values. A changed id leads to phase 0, which sees the same
        // difference on the next call and starts the matching mode change.
        if (stable && id != pi.mode_id) pi.phase = 0;
        break;
    default:
        // Not a phase of the machine: start over.
        Padinfo_init(port);
        return 0;
    }
    return 1;
}

// L3 and R3 map to 0 in the table and so vanish here. Raw 0x1000, bit 12, becomes SW_UP, 0x2000.
u16 sw_conv(u16 raw) {
    u16 word = 0;
    for (int bit = 0; bit < 16; bit++)
        if (raw & (1u << bit)) word |= ps2game_key_tbl[bit];
    return word;
}

void Pad2Game(const u16* joy, PadSwWork* pad) {
    // Must be saved before held is overwritten, since both edges are computed from the pair.
    pad->prev = pad->held;
    pad->held = sw_conv(joy[0]);
    pad->press = pad->held & ~pad->prev;
    pad->release = pad->prev & ~pad->held;
}

void Pad_read() {
    const u32 area = GetTmpSPR(2);
    u8 fallback[PAD_DATA_SIZE];
    // If no scratchpad area is available the report goes to the stack buffer instead; only a real
    // area is returned at the end.
    u8* buf = area ? ee_ptr(area) : fallback;
    for (int port = 0; port < 2; port++) {
        PadInfo& pi = Padinfo[port];
        u16* sw = Padsw[port];
        // Shifted oldest first, so that no entry is overwritten before it is copied.
        sw[3] = sw[2];
        sw[2] = sw[1];
        sw[1] = sw[0];

        // Uses busy as the previous frame's Pad_check left it. The decision is kept in valid
        // because Pad_check below may change busy and mode_id.
        const bool valid = scePadRead(port, 0, buf) == PAD_DATA_SIZE && !pi.busy;
        bool analog = false;
        if (valid) {
            // The report holds 0 for a pressed button, hence the inversion: bytes 0xff, 0xbf give
            // 0x0040, cross.
            sw[0] = static_cast<u16>(~((buf[2] << 8) | buf[3]));
            Padre[port] = sw[1] & ~sw[0];
            Padtr[port] = sw[0] & ~sw[1];
            if (pi.mode_id == 7 || pi.mode_id == 5) {
                // The report sends the right stick first, in bytes 4 and 5, while Padan starts
                // with the left. Subtracting 128 gives -128 to 127.
                Padan[port][0] = static_cast<s16>(buf[6] - 128);
                Padan[port][1] = static_cast<s16>(buf[7] - 128);
                Padan[port][2] = static_cast<s16>(buf[4] - 128);
                Padan[port][3] = static_cast<s16>(buf[5] - 128);
                analog = true;
            } else {
                std::memset(Padan[port], 0, sizeof Padan[port]);
            }
            if (pi.pressure == 1) {
                // Report byte for each Padpr entry, so the first entry, up, comes from byte 10.
                static constexpr u8 kOrder[12] = {10, 11, 9, 8, 15, 12, 14, 13, 16, 18, 17, 19};
                for (int i = 0; i < 12; i++) Padpr[port][i] = buf[kOrder[i]];
            }
        } else {
            std::memset(Padan[port], 0, sizeof Padan[port]);
            Padre[port] = 0;
            Padtr[port] = 0;
            // A button held through a gap therefore counts as newly pressed when reports resume.
            sw[0] = 0;
        }

        Pad_check(port);

        u16* joy = Joy[port];
        if (valid) {
            joy[0] = sw[0];
            joy[1] = sw[1];
            joy[2] = Padtr[port];
            joy[3] = Padre[port];
            // The stick adds directions only when no direction button is held. They go into Joy
            // alone, so Padsw keeps the plain buttons.
            if (!(sw[0] & (RAW_UP | RAW_RIGHT | RAW_DOWN | RAW_LEFT)) && analog)
                joy[0] |= stick_direction(Padan[port][0], Padan[port][1]);
        } else {
            std::memset(joy, 0, sizeof Joy[port]);
        }
        // Runs for dropped reports too: the zeroed word makes Psw report held buttons as released.
        Pad2Game(joy, &Psw[port]);
    }
    if (area) RetTmpSPR(2);
}

// Replaces whatever is running on the port. Nothing is sent here; act_phase 1 makes Pad_check send
// the values once the port is in phase 0.
void Pad_actset(s16 frames0, s16 frames1, s16 strength1, int port) {
    if (port < 0 || port > 1) return;
    PadInfo& pi = Padinfo[port];
    pi.timer0 = frames0;
    pi.timer1 = frames1;
    pi.act_data[0] = 1;
    pi.act_data[1] = static_cast<u8>(strength1);
    pi.act_phase = 1;
}

// Port 255 means both. Only the timers are cleared, and Pad_check sends the actual stop when it
// next finds them at 0.
void Pad_actstop(int port) {
    for (int p = 0; p < 2; p++) {
        if (port == 255 || port == p) {
            Padinfo[p].timer0 = 0;
            Padinfo[p].timer1 = 0;
        }
    }
}

static void vib_start(int pattern, int port) {
    if (pattern < 0 || pattern >= kVibPatterns) return;
    const s16* row = vib_req_tbl[pattern];
    Pad_actset(row[0], row[1], row[2], port);
}

void VibReq(int player, int pattern) {
    KX_TRACE("VibReq player %d pattern %d", player, pattern);
    if (Sys2->watch_mode) return;
    if (player < 0 || player > 7) return;
    const u8 entered = Sys->entry_mask;
    const u16 vib = CS_Option_Work.vibration;
    // In this kind only the local player vibrates, always on port 0 and under option bit 0,
    // whatever the slot number.
    if (Sys2->game_kind == 4) {
        if (player != Sys2->local_slot) return;
        if (!((entered >> player) & 1) || !(vib & 1)) return;
        vib_start(pattern, 0);
        return;
    }
    if (!((entered >> player) & 1) || !((vib >> player) & 1)) return;
    // The player number serves as the port; players 2 to 7 pass the checks here but Pad_actset
    // ignores them.
    vib_start(pattern, player);
}

// Checks only the port's option bit, not the entry mask or watch mode, so it also works for
// players who have not entered.
void VibReqConf(int port, int pattern) {
    if (port < 0 || port > 1) return;
    if ((CS_Option_Work.vibration >> port) & 1) vib_start(pattern, port);
}

void VibStop() {
    Pad_actstop(0);
    Pad_actstop(1);
}

int VibCheck(int port) {
    if (port < 0 || port > 1) return 0;
    PadInfo& pi = Padinfo[port];
    // The timers count down only in phase 0. Clearing them in other phases keeps a caller that
    // waits for the vibration to end from waiting on frozen timers.
    if (pi.phase != 0) {
        pi.timer0 = 0;
        pi.timer1 = 0;
    }
    return pi.timer0 != 0 || pi.timer1 != 0;
}
