// A ground or space unit's input of the frame: the pad word (held, newly
// pressed, newly released) from the slot's pad through the key
// configuration, the command word built from it, and the lever turned into
// angles relative to the camera and to the unit's facing.
#pragma once
#include "platform/types.h"

struct PlWork;

// Pad word action bits (after the key configuration).
constexpr u16 kPadStart = 0x8000;
constexpr u16 kPadUp = 0x2000, kPadDown = 0x1000, kPadLeft = 0x0800, kPadRight = 0x0400;
constexpr u16 kPadLeverBits = 0x3c00;
constexpr u16 kPadShot = 0x0200, kPadMelee = 0x0100, kPadJump = 0x0080, kPadStance = 0x0040, kPadDisp = 0x0020;

// Command word bits.
constexpr u32 kCmdMelee = 0x1, kCmdShot = 0x2, kCmdSub = 0x4, kCmdMeleeJump = 0x8, kCmdShotJump = 0x10;
constexpr u32 kCmdJump = 0x20;
constexpr u32 kCmdFirstPress = 0x000f0000u, kCmdDblTap = 0x00f00000u;
constexpr u32 kCmdRelease = 0x0f000000u, kCmdTapAfterRel = 0xf0000000u;

// [lever bits 0 right, 1 left, 2 down, 3 up]: 0 neutral, -1 contradictory,
// 1 to 8 the eight directions counter-clockwise from up.
extern const s8 lever_dir_tbl[16];

void PlSwSet(PlWork* unit);
void PlCmdCheck(PlWork* unit);
s8 PlGetLever(u32 bits);
s32 PlCalcLeverDir(PlWork* unit, u16 bits);
s32 PlCalcLeverDir2(PlWork* unit, u16 bits, s32* out);
s32 PlCalcLeverRadio(PlWork* unit, u16 bits);
