/*
 * Brings the console up in a fixed order, then runs the game one frame at a time on the main
 * thread. ee_main clears the shared records before init_init, because the display set-up already
 * writes through Ps2_w. Each pass of main_loop_frame starts the queued packets, lets the tasks run
 * inside Scheduler, and then serves soft reset and display switching, so neither cuts into a
 * task's turn. Ps2_w->draw_index carries the buffer parity from pass to pass.
 */
#include "engine/startup.h"

#include "engine/game_task.h"

#include <cstring>

#include "engine/dbuff.h"
#include "engine/dma_queue.h"
#include "engine/gs_method.h"
#include "engine/ordering_table.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/sound.h"
#include "engine/scheduler.h"
#include "engine/system_work.h"
#include "platform/cd.h"
#include "platform/demohost.h"
#include "platform/ipu.h"
#include "platform/kernel.h"
#include "platform/libgraph.h"
#include "platform/sif.h"
#include "platform/vclock.h"

const char* const hdfloc[kModuleCount] = {
    "cdrom0:\\HLX_DEMO\\MODULE\\IOPRP.IMG;1",   "cdrom0:\\HLX_DEMO\\MODULE\\SIO2MAN.IRX;1",
    "cdrom0:\\HLX_DEMO\\MODULE\\PADMAN.IRX;1",  "cdrom0:\\HLX_DEMO\\MODULE\\MCMAN.IRX;1",
    "cdrom0:\\HLX_DEMO\\MODULE\\MCSERV.IRX;1",  "cdrom0:\\HLX_DEMO\\MODULE\\LIBSD.IRX;1",
    "cdrom0:\\HLX_DEMO\\MODULE\\MODHSYN.IRX;1", "cdrom0:\\HLX_DEMO\\MODULE\\MODMIDI.IRX;1",
    "cdrom0:\\HLX_DEMO\\MODULE\\MODMSIN.IRX;1", "cdrom0:\\HLX_DEMO\\MODULE\\QSNDDRV.IRX;1",
    "cdrom0:\\HLX_DEMO\\MODULE\\CRI_ADXI.IRX;1",
};
// The reboot keeps its own copy of the image path.
const char* const kIopImagePath = "cdrom0:\\HLX_DEMO\\MODULE\\IOPRP.IMG;1";

u8 PalSyncChgFlag = 0;

u16 DemoLanguage = 0;
u16 DemoAspect = 0;
u16 DemoPlaymode = 0;
u16 DemoToInactive = 0;
u16 DemoToGameplay = 0;

u32 reset_timer[2] = {};
u32 Reset_di_flag = 0;
u32 CS_ResetReq = 0;

namespace {

constexpr u64 kCsrVsync = 0x8;

// The bit stays latched until 1 is written to it, so a caller that wants the next V-blank must
// write kCsrVsync first; otherwise an old one ends the wait at once.
void wait_vblank_bit() {
    while (!(DGET_GS_CSR() & kCsrVsync)) {
    }
}

// RPC, IOP heap and drive: disc type 18 selects CD mode, 20 DVD mode, any
// other type leaves the mode unset.
void iop_drive_init() {
    sceSifInitRpc(0);
    sceSifInitIopHeap();
    sceCdInit(0);
    switch (sceCdGetDiskType()) {
        case SCECdPS2CD: sceCdMmode(SCECdCD); break;
        case SCECdPS2DVD: sceCdMmode(SCECdDVD); break;
        default: break;
    }
    sceCdDiskReady(0);
}

// Steps 1 to 5 of the display set-up; the run-time switch skips the VRAM clear.
void graphic_setup(s32 mode, bool clear_vram) {
    sceGsResetGraph(0, 1, short(mode), 1);
    wait_vblank_bit();
    if (clear_vram) cpVramZeroAll();
    P_GsSetDefDBuff(1);
    sceIpuInit();
    Set_back_color(0, 0, 0, 128);
    FlushCache(0);
    sceGsSyncPath(0, 0);
    Ps2_w->draw_index = 0;
    Ps2_w->field = 1;
    sceGsSyncVCallback(Interrupt);
    DPUT_T0_MODE(0x8b);   // count horizontal blanks, counting on
    DPUT_T0_COUNT(0);
}

}  // namespace

void ps2_work_init() {
    Ps2_w = &Ps2_system_work();
    std::memset(Ps2_w, 0, sizeof(Ps2SystemWork));
}

void init_system() {
    iop_drive_init();
    // The first drive set-up makes the disc readable for the image. The reboot wipes the I/O
    // processor's state, so RPC, heap, drive and file system are set up again after it.
    while (!sceSifRebootIop(kIopImagePath)) {
    }
    while (!sceSifSyncIop()) {
    }
    iop_drive_init();
    sceFsReset();

    // The pad manager depends on the serial manager, so this order matters. 1 and 2 match their
    // places in hdfloc.
    cpIopModuleLoad(1, 0, nullptr);   // serial manager
    cpIopModuleLoad(2, 0, nullptr);   // pad manager
    ps2QuorsndModuleInit();
    ps2CriadxModuleInit();

    cpDmaInit();
    cpDmaInitQueue(1, 1024, DmaInterrupt);

    ps2QuorsndInit();
    ps2CriadxInit();
    cpPadInit();
    Init_scheduler();
}

void init_graphic(s32 mode) { graphic_setup(mode, true); }

void VsyncChange(s32 mode) {
    cpDmaCancelQueue(1);
    wait_vblank_bit();
    graphic_setup(mode, false);
}

void init_init() {
    init_system();
    // PAL, in agreement with Sys->ntsc, which SystemWorkInit left at 0.
    init_graphic(3);
    adxCreate();
    soft_reset_init();
    SoftResetDisable();
    Otwork_setup();
}

void DB_various_clear() {
    Gs_method_clear();
    cpAllFreeImagePkt();
    Otwork_init();
}

void soft_reset_init() {
    reset_timer[0] = reset_timer[1] = 0;
    Reset_di_flag = 0;
    CS_ResetReq = 0;
}

void system_reboot() {
    while (cpDmaWorkingCk(1)) {
    }
    cpDmaCancelQueue(1);
    DPUT_GS_CSR(kCsrVsync);
    wait_vblank_bit();
    Otwork_setup();
}

// Once a request is accepted the order matters: loading stops, the request is dropped and the
// tasks are killed before the queue is drained, so no task can add packets behind it. While
// blocked, it returns before touching soft_reset_pending.
s32 soft_reset_check() {
    if (Ps2_w->card_busy || Sys2->soft_reset_block) return 0;   // the request stays pending
    Sys->soft_reset_pending = 0;
    if (!CS_ResetReq) return 0;
    Sys->soft_reset_pending = 1;
    BgLoadStop();
    soft_reset_init();
    for (s32 slot = 0; slot < kTaskSlots; slot++) Task_kill(slot);
    system_reboot();
    vrkaDemoEnd();
}

s32 PalSyncCheck() {
    u8 flag = PalSyncChgFlag;
    if (flag) {
        VsyncChange(Sys->ntsc ? 2 : 3);
        PalSyncChgFlag = 0;
    }
    return flag;
}

s32 main_loop_frame() {
    InitTmpSPR();
    Ps2_w->frame_counter++;
    Ps2_w->vblank_count = 0;
    Ps2_w->swap_request = 0;
    DPUT_GS_CSR(kCsrVsync);

    Pad_read();
    CS_key_repeat(&Psw[0]);
    CS_key_repeat(&Psw[1]);
    std::memcpy(Tsw, Psw, 2 * sizeof(PadSwWork));

    CpSnd_stream_intr();
    cpDmaStartQueue(1);
    DB_various_clear();
    if (!Sys->split_screen) Gs_method_set(gs_reset_tbl, 15, 0);
    else Gs_method_set(Ps2_w->draw_index & 1 ? gs_reset_tbl_dc1 : gs_reset_tbl_dc0, 15, 0);

    Scheduler();

    CS_SoftResetCheck();
    // A restart skips the swap and the parity flip; ee_main ignores the result and simply begins
    // the next pass.
    if (soft_reset_check()) return kFrameRestarted;
    if (PalSyncCheck()) return kFrameRestarted;

    while (cpDmaWorkingCk(1)) {
    }
    // A counted V-blank means the frame overran. It is acknowledged and the count zeroed, so the
    // swap below starts from a fresh count.
    if (Ps2_w->vblank_count > 0) {
        wait_vblank_bit();
        DPUT_GS_CSR(kCsrVsync);
        Ps2_w->vblank_count = 0;
    }
    // Raised only once the queue is idle, so a half-sent frame is not shown. The parity goes 0, 1,
    // 0 over successive presented frames.
    Ps2_w->swap_request = 1;
    Ps2_w->draw_index ^= 1;
    DPUT_GS_CSR(kCsrVsync);
    wait_vblank_bit();
    return kFramePresented;
}

int ee_main(int argc, char** argv) {
    Work_init();
    SystemWorkInit();
    ps2_work_init();
    init_init();
    vrkaDemoStart(argc, argv, &DemoLanguage, &DemoAspect, &DemoPlaymode, &DemoToInactive, &DemoToGameplay);
    Task_execute(0, Init_task);
    for (;;) main_loop_frame();
}
