/*
 * Answers the console's disc-drive calls from a few file-level variables, with no drive behind
 * them. The set-up, type, mode and ready calls log themselves with the result they return, and the
 * clock call gives a fixed time if one is set, else the host's local time.
 */
#include "platform/cd.h"

#include <ctime>

#include "platform/iop_log.h"

namespace {
int g_disk_type = SCECdPS2DVD;
int g_media = 0;
bool g_clock_fixed = false;
sceCdCLOCK g_clock{};

// Tens go in the high four bits and units in the low four: 59 becomes 0x59.
u8 bcd(int v) { return static_cast<u8>(((v / 10) % 10) << 4 | (v % 10)); }
}  // namespace

int sceCdInit(int init_mode) {
    kx_iop_log_add("sceCdInit(%d) = 1", init_mode);
    return 1;
}

int sceCdGetDiskType() {
    kx_iop_log_add("sceCdGetDiskType() = %d", g_disk_type);
    return g_disk_type;
}

int sceCdMmode(int media) {
    kx_iop_log_add("sceCdMmode(%d) = 1", media);
    g_media = media;
    return 1;
}

int sceCdDiskReady(int mode) {
    kx_iop_log_add("sceCdDiskReady(%d) = %d", mode, SCECdComplete);
    return SCECdComplete;
}

void kx_cd_set_disk_type(int type) { g_disk_type = type; }

void kx_cd_reset() {
    g_disk_type = SCECdPS2DVD;
    g_media = 0;
    g_clock_fixed = false;
}

int kx_cd_media() { return g_media; }

int sceCdReadClock(sceCdCLOCK* rtc) {
    if (!rtc) return 0;
    if (g_clock_fixed) {
        *rtc = g_clock;
        return 1;
    }
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    rtc->stat = 0;
    rtc->second = bcd(tm.tm_sec);
    rtc->minute = bcd(tm.tm_min);
    rtc->hour = bcd(tm.tm_hour);
    rtc->pad = 0;
    rtc->day = bcd(tm.tm_mday);
    // tm_mon counts from 0 and tm_year from 1900, so a tm_year of 124 is stored as 0x24.
    rtc->month = bcd(tm.tm_mon + 1);
    rtc->year = bcd(tm.tm_year % 100);
    return 1;
}

void kx_cd_set_clock(const sceCdCLOCK* fixed) {
    g_clock_fixed = fixed != nullptr;
    if (fixed) g_clock = *fixed;
}
