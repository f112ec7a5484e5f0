// Virtual time: the V-blank clock, the GS CSR latch and field bit, EE timer 0.
//
// Time advances only where the program waits: a busy-wait on the CSR V-blank
// bit, an idle kernel (every thread blocked) or an explicit wait point of a
// stand-in. Headless, it advances as fast as the program runs; with real-time
// pacing on (a window), each V-blank also waits for the wall clock to reach it.
// Either way the sequence of events is the same, so runs repeat bit for bit.
#pragma once
#include "platform/types.h"

// Start state: PAL, time 0, CSR clear, field 0.
void kx_vclock_reset();

// The display mode sceGsResetGraph selects: PAL 50 Hz or NTSC 59.94 Hz.
void kx_vclock_set_ntsc(bool ntsc);
bool kx_vclock_ntsc();

u64 kx_vclock_now_ns();
u64 kx_vclock_field_ns();        // time between V-blanks in the current mode
u64 kx_vclock_line_ns();         // time of one horizontal line
u64 kx_vclock_next_vblank_ns();
u64 kx_vclock_vblanks();         // V-blanks so far

// Advance to the next V-blank and deliver it (latch, field, callback, host hook).
void kx_vclock_advance_to_vblank();
// Advance to an earlier point (an alarm) without a V-blank.
void kx_vclock_advance_to(u64 ns);

// Real-time pacing for a window.
void kx_vclock_set_realtime(bool on);

// The host sees every V-blank (to present the displayed picture, pump events).
using KxVblankHostHook = void (*)();
void kx_vclock_set_host_hook(KxVblankHostHook hook);

// GS CSR as the program reads and writes it. Bits 0-4 (SIGNAL, FINISH, HSINT,
// VSINT, EDWINT) are events: a write of 1 clears one. Bit 13 is the field.
// Reading the CSR again while VSINT is clear is a busy-wait for the V-blank,
// so the second such read in a row advances the clock to it.
u64 DGET_GS_CSR();
void DPUT_GS_CSR(u64 value);
void kx_gs_csr_raise(u64 event_bits);   // the GS stand-in sets SIGNAL/FINISH

// EE timer 0 (COUNT counts horizontal lines when MODE.CLKS = 3 and CUE is set).
u32 DGET_T0_COUNT();
void DPUT_T0_COUNT(u32 value);
u32 DGET_T0_MODE();
void DPUT_T0_MODE(u32 value);
