// The cutscene interpreter: a byte-code on up to four channels that steers
// the scene camera, the scene actors in PlayerWork, the stage look and the
// set pieces of pool 1, kept in step through eight shared sync bytes.
//
// A command is its op byte, a length byte n and n operand bytes; op 00 (and
// 45 to 47) is the lone byte 00; 0xff ends a script. A handler moves the
// channel's position past its command and returns 0 to go on in the same
// update or 1 to wait (the position then stays on the command).
#pragma once
#include "platform/types.h"

constexpr int kDemoChannels = 4;
constexpr int kDemoSyncBytes = 8;
constexpr int kDemoCmdSlots = 72;
constexpr u8 kDemoEnd = 0xff;

extern const u8* DemoCmdPtr[kDemoChannels];   // null: channel idle
extern s16 DemoTimer[kDemoChannels];          // wait counter of commands 01 and 00
extern s8 DemoRNO[kDemoSyncBytes];            // sync bytes of the channels and the set pieces

using DemoCmdFn = s32 (*)(const u8** pos, s32 channel);
extern const DemoCmdFn set_cmd_tbl[kDemoCmdSlots];

// One update of all four channels.
void DemoSetMove();

// Far clip of the scene projections.
constexpr f32 kDemoFarClip = 1048562.5f;

s32 set_cmd00(const u8** pos, s32 ch);
s32 set_cmd01(const u8** pos, s32 ch);
s32 set_cmd02(const u8** pos, s32 ch);
s32 set_cmd03(const u8** pos, s32 ch);
s32 set_cmd04(const u8** pos, s32 ch);
s32 set_cmd05(const u8** pos, s32 ch);
s32 set_cmd06(const u8** pos, s32 ch);
s32 set_cmd07(const u8** pos, s32 ch);
s32 set_cmd08(const u8** pos, s32 ch);
s32 set_cmd09(const u8** pos, s32 ch);
s32 set_cmd0a(const u8** pos, s32 ch);
s32 set_cmd0b(const u8** pos, s32 ch);
s32 set_cmd0c(const u8** pos, s32 ch);
s32 set_cmd0d(const u8** pos, s32 ch);
s32 set_cmd0e(const u8** pos, s32 ch);
s32 set_cmd0f(const u8** pos, s32 ch);
s32 set_cmd10(const u8** pos, s32 ch);
s32 set_cmd11(const u8** pos, s32 ch);
s32 set_cmd12(const u8** pos, s32 ch);
s32 set_cmd13(const u8** pos, s32 ch);
s32 set_cmd14(const u8** pos, s32 ch);
s32 set_cmd15(const u8** pos, s32 ch);
s32 set_cmd16(const u8** pos, s32 ch);
s32 set_cmd17(const u8** pos, s32 ch);
s32 set_cmd18(const u8** pos, s32 ch);
s32 set_cmd19(const u8** pos, s32 ch);
s32 set_cmd1a(const u8** pos, s32 ch);
s32 set_cmd1b(const u8** pos, s32 ch);
s32 set_cmd1c(const u8** pos, s32 ch);
s32 set_cmd1d(const u8** pos, s32 ch);
s32 set_cmd1e(const u8** pos, s32 ch);
s32 set_cmd1f(const u8** pos, s32 ch);
s32 set_cmd20(const u8** pos, s32 ch);
s32 set_cmd21(const u8** pos, s32 ch);
s32 set_cmd22(const u8** pos, s32 ch);
s32 set_cmd23(const u8** pos, s32 ch);
s32 set_cmd24(const u8** pos, s32 ch);
s32 set_cmd25(const u8** pos, s32 ch);
s32 set_cmd26(const u8** pos, s32 ch);
s32 set_cmd27(const u8** pos, s32 ch);
s32 set_cmd28(const u8** pos, s32 ch);
s32 set_cmd29(const u8** pos, s32 ch);
s32 set_cmd2a(const u8** pos, s32 ch);
s32 set_cmd2b(const u8** pos, s32 ch);
s32 set_cmd2c(const u8** pos, s32 ch);
s32 set_cmd2d(const u8** pos, s32 ch);
s32 set_cmd2e(const u8** pos, s32 ch);
s32 set_cmd2f(const u8** pos, s32 ch);
s32 set_cmd30(const u8** pos, s32 ch);
s32 set_cmd31(const u8** pos, s32 ch);
s32 set_cmd32(const u8** pos, s32 ch);
s32 set_cmd33(const u8** pos, s32 ch);
s32 set_cmd34(const u8** pos, s32 ch);
s32 set_cmd35(const u8** pos, s32 ch);
s32 set_cmd36(const u8** pos, s32 ch);
s32 set_cmd37(const u8** pos, s32 ch);
s32 set_cmd38(const u8** pos, s32 ch);
s32 set_cmd39(const u8** pos, s32 ch);
s32 set_cmd3a(const u8** pos, s32 ch);
s32 set_cmd3b(const u8** pos, s32 ch);
s32 set_cmd3c(const u8** pos, s32 ch);
s32 set_cmd3d(const u8** pos, s32 ch);
s32 set_cmd3e(const u8** pos, s32 ch);
s32 set_cmd3f(const u8** pos, s32 ch);
s32 set_cmd40(const u8** pos, s32 ch);
s32 set_cmd41(const u8** pos, s32 ch);
s32 set_cmd42(const u8** pos, s32 ch);
s32 set_cmd43(const u8** pos, s32 ch);
s32 set_cmd44(const u8** pos, s32 ch);
