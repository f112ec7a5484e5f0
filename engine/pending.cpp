#include "engine/pending.h"

#include <cmath>
#include <cstdio>

#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/sif.h"
#include "platform/vclock.h"
#include "engine/light_matrix.h"

#define KX_PENDING __attribute__((weak))

KX_PENDING void cpVramInit() {}
KX_PENDING void cpVramZeroAll() {}
KX_PENDING void cpAllFreeImagePkt() {}

// The queue stand-ins keep only the cancel flag of the current frame's
// descriptor (2 frames x 10 channels x 36 bytes; the flag is byte 16).
namespace {
u8* dma_cancel_byte(s32 channel) {
    return Ps2_w->dma_que + (Ps2_w->draw_index * 10 + u32(channel) % 10) * 36 + 16;
}
}  // namespace
KX_PENDING void cpDmaInit() {}
KX_PENDING void cpDmaInitQueue(s32, s32, int (*)(int)) {}
KX_PENDING void cpDmaStartQueue(s32 channel) { *dma_cancel_byte(channel) = 0; }
KX_PENDING void cpDmaCancelQueue(s32 channel) { *dma_cancel_byte(channel) = 1; }
KX_PENDING s32 cpDmaWorkingCk(s32) { return 0; }
KX_PENDING int DmaInterrupt(int) { return 1; }
KX_PENDING int Interrupt(int) {
    Ps2_w->vblank_count++;
    Sys2->vblank_counter++;
    if (Ps2_w->swap_request) {
        Ps2_w->swap_request = 0;
        Ps2_w->field = u32(DGET_GS_CSR() >> 13) & 1;
    }
    return 0;
}
KX_PENDING void P_GsSetDefDBuff(s32) {}

KX_PENDING void Set_back_color(s32, s32, s32, s32) {}
KX_PENDING void Otwork_setup() {}
KX_PENDING void Otwork_init() {}
KX_PENDING void Gs_method_clear() {}
KX_PENDING s32 Gs_method_set(const u64*, s32, s32) { return 1; }
extern const u64 gs_reset_tbl[15 * 2] KX_PENDING = {};
extern const u64 gs_reset_tbl_dc0[15 * 2] KX_PENDING = {};
extern const u64 gs_reset_tbl_dc1[15 * 2] KX_PENDING = {};

KX_PENDING void P_ScreenAdjust() {}
KX_PENDING void CpSnd_stream_bgm_vol_chg() {}
KX_PENDING void CpSnd_OutPutMode(int) {}
KX_PENDING void CpSnd_all_off() {}

KX_PENDING void ps2QuorsndModuleInit() {
    for (s32 i = 5; i <= 9; i++) cpIopModuleLoad(i, 0, nullptr);
}
KX_PENDING void ps2CriadxModuleInit() { cpIopModuleLoad(10, 0, nullptr); }
KX_PENDING void ps2QuorsndInit() {}
KX_PENDING void ps2CriadxInit() {}
KX_PENDING void adxCreate() {}
KX_PENDING void CpSnd_stream_intr() {}

KX_PENDING void cpIopModuleLoad(s32 index, s32 args_len, const char* args) {
    const char* path = hdfloc[index];
    if (!kx_log_quiet()) std::printf("%s\n", path);
    while (sceSifLoadModule(path, args_len, args) < 0) {
    }
}
KX_PENDING s32 BgLoadStop() { return 0; }

KX_PENDING void Init_task() {
    for (;;) Task_sleep(1);
}


// The view records are not built yet: the screen distance is kept here with
// its start-up value, and nothing else happens.
static f32 pending_screen_distance = 598.9f;
KX_PENDING ViewWork* view_record(s32) { return nullptr; }
KX_PENDING f32 view_screen_distance() { return pending_screen_distance; }
KX_PENDING void view_set_screen_distance(f32 distance) { pending_screen_distance = distance; }
KX_PENDING void P_SetViewScreenClipMatrix(ViewWork*, f32, f32, f32, f32) {}

// No put-record pool yet: every take reports a full queue.
KX_PENDING WuMdlRecord* Get_wu_m_w_op() { return nullptr; }
KX_PENDING WuMdlRecord* Get_wu_m_w_tl() { return nullptr; }
KX_PENDING WuMdlRecord* Get_wu_m_w_em(s32) { return nullptr; }
KX_PENDING void gPPartsPutUseViewMatrix(PlWork*, const MdlPartRecord*) {}

// The unit model records are not built yet: part matrices and light sets are
// kept here, 48 parts per slot.
static sceVu0FMATRIX pending_part_world[5][48];
static LightSet pending_light_set[5];
KX_PENDING f32 (*pl_mdl_part_world(s32 slot, s32 part))[4] {
    return pending_part_world[u32(slot) < 5 ? slot : 0][u32(part) < 48 ? part : 0];
}
KX_PENDING LightSet* pl_mdl_light_set(s32 slot) { return &pending_light_set[u32(slot) < 5 ? slot : 0]; }
