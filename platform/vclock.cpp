/*
 * Keeps one nanosecond counter and derives the V-blank, the CSR bits and timer 0 from it. The
 * counter moves in two ways: to a point before the next V-blank, or onto that V-blank, firing due
 * alarms on the way. Polling the CSR can trigger the second. Wall-clock time is used only to delay
 * the program in pace() and does not feed into the counter.
 */
#include "platform/vclock.h"

#include <chrono>
#include <thread>

#include "platform/kernel.h"

namespace {
constexpr u64 kPalField = 20000000;                 // 50 Hz
constexpr u64 kNtscField = 16683350;                // 59.94 Hz (1001/60000 s)
// A field is 312.5 of these lines: 20,000,000 / 64,000.
constexpr u64 kPalLine = 64000;                     // 15,625 Hz
constexpr u64 kNtscLine = 63556;                    // 15,734.25 Hz

struct Clock {
    bool ntsc = false;
    u64 now = 0;
    u64 next_vblank = kPalField;
    u64 vblanks = 0;
    u64 csr = 0;
    int idle_csr_reads = 0;
    u32 t0_mode = 0;
    u64 t0_base = 0;   // time COUNT was last written
    u32 t0_written = 0;
    bool realtime = false;
    std::chrono::steady_clock::time_point wall_base{};
    u64 wall_base_ns = 0;
    KxVblankHostHook host_hook = nullptr;
} g;

void pace() {
    if (!g.realtime) return;
    auto target = g.wall_base + std::chrono::nanoseconds(g.now - g.wall_base_ns);
    auto wall = std::chrono::steady_clock::now();
    if (wall < target) {
        // A lag of up to 200 ms is made up by not sleeping; a longer one moves the base instead,
        // so the program does not race to catch up.
        std::this_thread::sleep_until(target);
    } else if (wall - target > std::chrono::milliseconds(200)) {
        // Far behind (a slow frame, a debugger): start pacing afresh.
        g.wall_base = wall;
        g.wall_base_ns = g.now;
    }
}
}  // namespace

void kx_vclock_reset() {
    // The host hook and the pacing choice belong to the host and outlive the reset.
    KxVblankHostHook hook = g.host_hook;
    bool rt = g.realtime;
    g = Clock{};
    g.host_hook = hook;
    g.realtime = rt;
    g.wall_base = std::chrono::steady_clock::now();
}

void kx_vclock_set_ntsc(bool ntsc) {
    // Setting the current mode again must not push back the V-blank already scheduled; a real
    // change starts a full new field from now.
    if (g.ntsc == ntsc) return;
    g.ntsc = ntsc;
    g.next_vblank = g.now + kx_vclock_field_ns();
}

bool kx_vclock_ntsc() { return g.ntsc; }
u64 kx_vclock_now_ns() { return g.now; }
u64 kx_vclock_field_ns() { return g.ntsc ? kNtscField : kPalField; }
u64 kx_vclock_line_ns() { return g.ntsc ? kNtscLine : kPalLine; }
u64 kx_vclock_next_vblank_ns() { return g.next_vblank; }
u64 kx_vclock_vblanks() { return g.vblanks; }

void kx_vclock_advance_to(u64 ns) {
    // Time cannot go back or reach the V-blank here, since that would skip its delivery. A target
    // out of range leaves the time alone, but due alarms still fire.
    if (ns > g.now && ns < g.next_vblank) g.now = ns;
    kx_alarms_fire(g.now);
}

void kx_vclock_advance_to_vblank() {
    // Alarms due before the V-blank fire first, in time order.
    for (u64 a = kx_next_alarm_ns(); a <= g.next_vblank; a = kx_next_alarm_ns()) {
        // An overdue alarm fires at the current time instead of turning the clock back. One due
        // exactly at the V-blank fires ahead of it.
        if (a > g.now) g.now = a;
        kx_alarms_fire(g.now);
    }
    g.now = g.next_vblank;
    g.next_vblank = g.now + kx_vclock_field_ns();
    g.vblanks++;
    g.idle_csr_reads = 0;
    g.csr |= 0x8;          // VSINT
    g.csr ^= 1ull << 13;   // FIELD
    // The clock and CSR are already updated here, so the interrupt and then the host hook see the
    // new V-blank. Any sleep comes before both.
    pace();
    kx_raise_vblank();
    if (g.host_hook) g.host_hook();
}

void kx_vclock_set_realtime(bool on) {
    g.realtime = on;
    g.wall_base = std::chrono::steady_clock::now();
    g.wall_base_ns = g.now;
}

void kx_vclock_set_host_hook(KxVblankHostHook hook) { g.host_hook = hook; }

u64 DGET_GS_CSR() {
    if (!(g.csr & 0x8) && !kx_in_interrupt()) {
        // After a write that clears VSINT, the first read returns at once and the second moves to
        // the V-blank. Reads inside an interrupt do not count, so a handler cannot set off another
        // V-blank this way.
        if (++g.idle_csr_reads >= 2) kx_vclock_advance_to_vblank();
    }
    kx_interrupt_point();
    return g.csr;
}

void DPUT_GS_CSR(u64 value) {
    g.csr &= ~(value & 0x1f);
    g.idle_csr_reads = 0;
}

void kx_gs_csr_raise(u64 event_bits) { g.csr |= event_bits & 0x1f; }

u32 DGET_T0_COUNT() {
    if (!(g.t0_mode & 0x80)) return g.t0_written & 0xffff;
    u64 elapsed = g.now - g.t0_base;
    u64 ticks;
    // One millisecond gives 147456, 9216 or 576 ticks for modes 0 to 2, and 15 whole lines in PAL.
    // The result wraps at 16 bits, so 147456 reads as 16384 from a zero start.
    switch (g.t0_mode & 3) {
        case 0: ticks = elapsed * 147456 / 1000000; break;        // bus clock
        case 1: ticks = elapsed * 147456 / 16000000; break;
        case 2: ticks = elapsed * 147456 / 256000000; break;
        default: ticks = elapsed / kx_vclock_line_ns(); break;    // H-blank
    }
    return u32((g.t0_written + ticks) & 0xffff);
}

void DPUT_T0_COUNT(u32 value) {
    g.t0_written = value & 0xffff;
    g.t0_base = g.now;
}

u32 DGET_T0_MODE() { return g.t0_mode; }

void DPUT_T0_MODE(u32 value) {
    // The count is taken under the old mode and becomes the new starting value; otherwise time
    // already elapsed would be converted at the new rate. Clearing bit 7 thus freezes the count
    // where it stands.
    u32 count = DGET_T0_COUNT();
    g.t0_mode = value & 0x3ff;  // the flag bits (10, 11) are write-1-to-clear
    g.t0_written = count;
    g.t0_base = g.now;
}
