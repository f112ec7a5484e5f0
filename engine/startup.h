// The program's entry and the main thread: start-up of the I/O processor, the
// modules, DMA, sound, pads, the scheduler and the display, then the frame loop
// that reads the pads, pumps sound, sends the previous frame's packets, lets
// the game task build the next frame, serves soft reset and the 50/60 Hz
// switch, and requests the buffer swap.
#pragma once
#include "platform/types.h"

// The program's main: never returns (a soft reset leaves through the demo host).
int ee_main(int argc, char** argv);

void init_init();
void init_system();
void init_graphic(s32 mode);   // 3 PAL, 2 NTSC
void VsyncChange(s32 mode);
void ps2_work_init();
void DB_various_clear();
void soft_reset_init();
s32 soft_reset_check();        // 1 when the program is leaving for the host
void system_reboot();
s32 PalSyncCheck();            // the former PalSyncChgFlag

// One pass of the main thread's frame loop (ee_main repeats it for ever).
enum : s32 {
    kFramePresented = 0,   // the frame was flipped and the next V-blank waited for
    kFrameRestarted = 1,   // soft-reset or display-switch check restarted the loop
};
s32 main_loop_frame();

constexpr int kModuleCount = 11;
extern const char* const hdfloc[kModuleCount];
extern const char* const kIopImagePath;

extern u8 PalSyncChgFlag;

extern u16 DemoLanguage;
extern u16 DemoAspect;
extern u16 DemoPlaymode;
extern u16 DemoToInactive;
extern u16 DemoToGameplay;

extern u32 reset_timer[2];
extern u32 Reset_di_flag;
extern u32 CS_ResetReq;
