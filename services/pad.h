// Pads and vibration: both controller ports read once per main-thread frame.
//
// For each port a small state machine brings the controller into analogue mode
// (with pressure-sensitive buttons where it has them), keeps it there, drives
// its two motors and survives unplugging. The raw button word becomes the
// program's own button layout in Psw; in analogue mode the left stick also
// gives direction bits.
#pragma once
#include "platform/types.h"

// The program's button bits (pad words of Psw and Tsw).
constexpr u16 SW_R2 = 0x0004;
constexpr u16 SW_L2 = 0x0008;
constexpr u16 SW_R1 = 0x0010;
constexpr u16 SW_CIRCLE = 0x0020;
constexpr u16 SW_CROSS = 0x0040;     // decide
constexpr u16 SW_L1 = 0x0080;
constexpr u16 SW_TRIANGLE = 0x0100;  // cancel
constexpr u16 SW_SQUARE = 0x0200;
constexpr u16 SW_RIGHT = 0x0400;
constexpr u16 SW_LEFT = 0x0800;
constexpr u16 SW_DOWN = 0x1000;
constexpr u16 SW_UP = 0x2000;
constexpr u16 SW_SELECT = 0x4000;
constexpr u16 SW_START = 0x8000;
constexpr u16 SW_DIRECTIONS = 0x3c00;

// Raw direction bits (raw layout: 1 = pressed).
constexpr u16 RAW_UP = 0x1000;
constexpr u16 RAW_RIGHT = 0x2000;
constexpr u16 RAW_DOWN = 0x4000;
constexpr u16 RAW_LEFT = 0x8000;

// Per-port controller state.
struct PadInfo {
    u16 slot;          // +0x00 controller slot used with the library (0)
    u16 state;         // +0x02 last scePadGetState result
    u16 phase;         // +0x04 mode state machine phase 0 to 9
    u16 port;          // +0x06
    s16 pressure;      // +0x08 1 pressure mode on, 0 off, -1 not available
    s16 mode_id;       // +0x0a mode id the machine has settled on (0xff at start)
    s16 act_phase;     // +0x0c 0 idle, 1 new values to send, 2 running
    s16 timer0;        // +0x0e frames left for the small motor
    s16 timer1;        // +0x10 frames left for the large motor
    u8 act_data[6];    // +0x12 motor 0 on/off, motor 1 strength, four more 0
    u8 act_align[6];   // +0x18 0, 1, 0xff, 0xff, 0xff, 0xff
    u8 busy;           // +0x1e a mode change is running: the data is not used
    u8 settle_frames;  // +0x1f frames spent on the running mode change
};
static_assert(sizeof(PadInfo) == 32);

// The pad-word record, in the program's button layout.
struct PadSwWork {
    u16 held;          // +0x00
    u16 prev;          // +0x02 held of the frame before
    u16 press;         // +0x04 newly pressed
    u16 release;       // +0x06 newly released
    u8 _08[8];
    u16 repeat;        // +0x10 key repeat output
    u16 repeat_count;  // +0x12 key repeat counter
};
static_assert(sizeof(PadSwWork) == 20);

// A mode change that has not settled after this many frames is given up: the
// port keeps the mode the controller is in and delivers its buttons.
constexpr int PAD_SETTLE_LIMIT = 120;

extern PadInfo Padinfo[2];
extern u8 Pad_dma_buff[2][256];
extern u16 Padsw[2][4];   // raw held, then held one, two and three frames before
extern u16 Padtr[2];      // raw newly pressed
extern u16 Padre[2];      // raw newly released
extern s16 Padan[2][4];   // left x, left y, right x, right y, each raw - 128
extern u8 Padpr[2][12];   // pressure: up, down, left, right, square, triangle, cross, circle, L1, L2, R1, R2
extern u16 Joy[2][4];     // raw held (with stick directions), previous, pressed, released
extern PadSwWork Psw[2];  // pad words
extern PadSwWork Tsw[2];  // the frame's copy of Psw that the game reads

extern const u16 ps2game_key_tbl[16];
extern const u16 analog_data_tbl[8];
extern const s16 vib_req_tbl[20][3];

void cpPadInit();
void Padinfo_init(int port);
void Pad_modeset(int port, int request);
void Pad_read();
int Pad_check(int port);
u16 sw_conv(u16 raw);
void Pad2Game(const u16* joy, PadSwWork* pad);
void Pad_actset(s16 frames0, s16 frames1, s16 strength1, int port);
void Pad_actstop(int port);
void VibReq(int player, int pattern);
void VibReqConf(int port, int pattern);
void VibStop();
int VibCheck(int port);
