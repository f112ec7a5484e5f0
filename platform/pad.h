// The pad library: two controller ports with one slot each.
//
// A port is read once per frame with scePadRead, which fills the console's
// 32-byte pad data: status, mode id, two active-low button bytes, the right and
// left sticks and, in pressure mode, twelve pressure bytes. Mode changes
// (digital/analogue, pressure mode, actuator alignment) are requests that the
// library completes a few reads later; scePadGetReqState reports how they
// ended. The library's progress is counted in reads, so runs are deterministic.
//
// What is plugged into a port, and which buttons and sticks it reports, comes
// from the host through a source hook; motor output goes back through a rumble
// hook. A controller that the host reports as plugged in is a dual-stick pad
// with pressure-sensitive buttons and two motors; it powers up in digital mode.
#pragma once
#include "platform/types.h"

// scePadGetState
constexpr int PAD_STATE_DISCONN = 0;
constexpr int PAD_STATE_FINDPAD = 1;
constexpr int PAD_STATE_FINDCTP1 = 2;   // found; a pad without mode switching stays here
constexpr int PAD_STATE_EXECCMD = 5;    // a request is running
constexpr int PAD_STATE_STABLE = 6;
constexpr int PAD_STATE_ERROR = 7;

// scePadGetReqState
constexpr int PAD_REQ_COMPLETE = 0;
constexpr int PAD_REQ_FAILED = 1;
constexpr int PAD_REQ_BUSY = 2;

// scePadInfoMode terms
constexpr int PAD_INFO_CURID = 1;    // current type (mode id >> 4), 0 while busy
constexpr int PAD_INFO_CUREXID = 2;  // current entry of the mode table, 0 without one
constexpr int PAD_INFO_CUROFFS = 3;  // current offset in the mode table
constexpr int PAD_INFO_TABLE = 4;    // index -1: number of modes; else mode table entry

constexpr int PAD_DATA_SIZE = 32;    // what scePadRead returns for valid data

int scePadInit(int mode);
int scePadPortOpen(int port, int slot, void* buffer);
int scePadRead(int port, int slot, u8* data);
int scePadGetState(int port, int slot);
int scePadGetReqState(int port, int slot);
int scePadInfoMode(int port, int slot, int term, int index);
int scePadSetMainMode(int port, int slot, int offset, int lock);
int scePadInfoPressMode(int port, int slot);
int scePadEnterPressMode(int port, int slot);
int scePadSetActAlign(int port, int slot, const u8* align);
int scePadSetActDirect(int port, int slot, const u8* data);

// ---- host side ----------------------------------------------------------------

// Button bits of KxPadInput::buttons, 1 = pressed. The order is that of the
// pad data's button bytes read as (byte 2 << 8 | byte 3), inverted.
constexpr u16 KX_PAD_L2 = 0x0001;
constexpr u16 KX_PAD_R2 = 0x0002;
constexpr u16 KX_PAD_L1 = 0x0004;
constexpr u16 KX_PAD_R1 = 0x0008;
constexpr u16 KX_PAD_TRIANGLE = 0x0010;
constexpr u16 KX_PAD_CIRCLE = 0x0020;
constexpr u16 KX_PAD_CROSS = 0x0040;
constexpr u16 KX_PAD_SQUARE = 0x0080;
constexpr u16 KX_PAD_SELECT = 0x0100;
constexpr u16 KX_PAD_L3 = 0x0200;
constexpr u16 KX_PAD_R3 = 0x0400;
constexpr u16 KX_PAD_START = 0x0800;
constexpr u16 KX_PAD_UP = 0x1000;
constexpr u16 KX_PAD_RIGHT = 0x2000;
constexpr u16 KX_PAD_DOWN = 0x4000;
constexpr u16 KX_PAD_LEFT = 0x8000;

// What is plugged into a port. The host's controllers are all kPressure; the
// other kinds exist for tests of the mode state machine.
enum class KxPadKind : u8 {
    kNone,      // nothing plugged in
    kDigital,   // digital only: no mode table, no motors
    kAnalog,    // digital/analogue with motors, no pressure mode
    kPressure,  // digital/analogue with motors and pressure mode
};

constexpr u8 KX_STICK_CENTRE = 0x80;

struct KxPadInput {
    KxPadKind kind = KxPadKind::kNone;
    u16 buttons = 0;   // KX_PAD_* bits
    u8 lx = KX_STICK_CENTRE, ly = KX_STICK_CENTRE;   // 0 left/up .. 255 right/down
    u8 rx = KX_STICK_CENTRE, ry = KX_STICK_CENTRE;
};

// Called by scePadRead: fill *in with what the port reports now. read_no counts
// the reads of that port since scePadInit (0 for the first).
using KxPadSource = void (*)(int port, u32 read_no, KxPadInput* in);
// Called after every read of a plugged-in port with the motor values in effect:
// small motor on/off, large motor strength 0-255.
using KxPadRumble = void (*)(int port, bool small_on, u8 large);
void kx_pad_set_host(KxPadSource source, KxPadRumble rumble);

// ---- tests --------------------------------------------------------------------

// Back to power-on (nothing open, no requests); the host hooks are kept.
void kx_pad_reset();
// The next count requests on the port end FAILED (-1: every request fails).
void kx_pad_fail_requests(int port, int count);
// The controller's own mode button: switches between digital and analogue
// unless the mode was locked (scePadSetMainMode with lock 3).
void kx_pad_press_mode_button(int port);

struct KxPadStatus {
    int state;
    int req_state;
    u8 mode_id;          // 0x41 digital, 0x73 analogue, 0x79 analogue with pressure
    bool pressure_mode;
    bool small_on;       // motor output in effect
    u8 large;
    u32 requests;        // requests accepted so far
};
KxPadStatus kx_pad_status(int port);
