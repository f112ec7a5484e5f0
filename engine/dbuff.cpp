/*
 * Sets up the 640 by 224 double buffer, swaps it in the V-blank interrupt and feeds queued DMA
 * transfers from the DMA-end interrupt. The two handlers share draw_index, which picks the drawing
 * environment for the swap and, inverted, the queue being sent.
 */
#include "engine/dbuff.h"

#include "engine/dma_queue.h"
#include "platform/adxt.h"
#include "services/sound.h"
#include "engine/system_work.h"
#include "platform/dma.h"
#include "platform/gs_core.h"
#include "platform/kernel.h"
#include "platform/libgraph.h"
#include "platform/vclock.h"
#include "weapons/screen/lensflare.h"
#include "services/keyconf.h"

void P_GsSetDefDBuff(s32 clear) {
    sceGsSetDefDBuffDc(&Ps2_w->dbuff, PSMCT32, 640, 224, 3, PSMZ24, short(clear));
    // Has to follow the default setup, which overwrites the display environments.
    P_ScreenAdjust();
}

void P_ScreenAdjust() {
    s16 x = CS_Option_Work.screen_x;
    s32 y = 2 * s32(CS_Option_Work.screen_y) + (Sys->ntsc ? 0 : 32);
    for (auto& disp : Ps2_w->dbuff.disp) sceGsSetDefDispEnv(&disp, PSMCT32, 640, 224, x, short(y));
    GsDispEnv& second = Ps2_w->dbuff.disp[1];
    // The default setup points both displays at page 0. A 32-bit page is 64 by 32 pixels, so one
    // buffer takes 10 * 7 = 70 pages.
    second.dispfb = (second.dispfb & ~u64(0x1ff)) | kFramePage1;
}

int Interrupt(int) {
    Ps2_w->vblank_count++;
    Sys2->vblank_counter++;
    if (Ps2_w->swap_request) {
        Ps2_w->swap_request = 0;
        // The field is read before the swap because it sets the half-line offset there.
        Ps2_w->field = u32(DGET_GS_CSR() >> 13) & 1;
        Change_DoubleBuff();
    }
    ADXPS2_ExecVint(0);
    CpSnd_mouth_status();
    return 0;
}

void Change_DoubleBuff() {
    DPUT_T0_MODE(0x8b);
    DPUT_T0_COUNT(0);
    GsDBuffDc& db = Ps2_w->dbuff;
    GsDrawEnv1* ctx1 = Ps2_w->draw_index ? &db.draw0_1 : &db.draw1_1;
    GsDrawEnv2* ctx2 = Ps2_w->draw_index ? &db.draw0_2 : &db.draw1_2;
    sceGsSetHalfOffset(ctx1, 2048, 2048, short(Ps2_w->field));
    sceGsSetHalfOffset2(ctx2, 2048, 2048, short(Ps2_w->field));
    sceGsSwapDBuffDc(&db, int(Ps2_w->draw_index));
}

int DmaInterrupt(int channel) {
    DmaQueDesc* q = dma_que(Ps2_w->draw_index ^ 1, channel);
    const DmaChan* chan = q->chan.get();
    if (!chan || !q->entries) return 1;
    u32 chcr = chan->chcr;
    bool stopped = !(chcr & DMA_CHCR_STR);
    bool chain = ((chcr >> DMA_CHCR_MOD_SHIFT) & 3) == 1;
    bool irq_tag = chcr & 0x80000000u;
    // Other DMA ends must not advance the queue.
    if (!stopped || !chain || !irq_tag || q->count <= 0) return 1;

    q->count--;
    u32 done = q->entries[q->read];
    q->read++;
    // The top four bits hold the entry kind, the low 28 the address.
    if ((done >> 28) == kDmaQueImage) {
        u8* status = ee_ptr((done & 0x0fffffffu) + kImgStatusOffset);
        ee_st32(status, ee_ld32(status) | kImgSent);
    }
    if (q->count == 0) return 1;

    u32 next = q->entries[q->read];
    // Both calls belong between the previous entry's end and this entry's send.
    if ((next >> 28) == kDmaQueLensflare) {
        lensflare_read_z();
        lensflare_size_ctrl();
    }
    dma_que_send(q, next);
    return 1;
}
