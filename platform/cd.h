// The disc drive: initialisation, disc type and drive mode. Reading files from
// the disc goes through the disc folder (platform/disc.h).
#pragma once
#include "platform/types.h"

constexpr int SCECdPS2CD = 0x12;    // 18
constexpr int SCECdPS2DVD = 0x14;   // 20
constexpr int SCECdCD = 1;
constexpr int SCECdDVD = 2;
constexpr int SCECdComplete = 2;

int sceCdInit(int init_mode);
int sceCdGetDiskType();
int sceCdMmode(int media);
int sceCdDiskReady(int mode);   // SCECdComplete: the drive is ready

// ---- host side ---------------------------------------------------------------
// Every call is recorded in the call list of platform/iop_log.h.
// The disc type the drive reports (SCECdPS2DVD unless a test sets another).
void kx_cd_set_disk_type(int type);
// Back to the start state: a DVD, no drive mode chosen.
void kx_cd_reset();
int kx_cd_media();   // the mode last set with sceCdMmode (0: none)

// The console clock, as the drive's clock call fills it: every time and date
// byte is BCD (year 0x00 to 0x99 within 2000 to 2099).
struct sceCdCLOCK {
    u8 stat;
    u8 second;
    u8 minute;
    u8 hour;
    u8 pad;
    u8 day;
    u8 month;
    u8 year;
};
static_assert(sizeof(sceCdCLOCK) == 8);
// Reads the host's local clock; 1 on success.
int sceCdReadClock(sceCdCLOCK* rtc);
// Tests fix the clock (nullptr: the host clock again).
void kx_cd_set_clock(const sceCdCLOCK* fixed);
