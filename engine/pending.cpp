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
#include "platform/vu0.h"
#include "engine/gs_method.h"

#define KX_PENDING __attribute__((weak))

KX_PENDING void cpVramInit() {}
KX_PENDING void cpVramZeroAll() {}
KX_PENDING void cpAllFreeImagePkt() {}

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

// ---- texture records: no CLUT areas yet; the TEX0 exponent by its rule ----------
KX_PENDING VramW* cpVramGetCramData(VramW*) { return nullptr; }
KX_PENDING s32 cpVramGetCramBlock2(VramW*) { return 0; }
KX_PENDING s32 cpGetTexWidth(s32 n) {
    for (s32 k = 1; k <= 10; k++)
        if ((1 << k) >= n) return k;
    return 1;
}
KX_PENDING s32 cpTim2PackLoadEX(VramW*) { return 1; }

KX_PENDING void Prim_reset() {}
KX_PENDING void Ot_gs_method(const u64*, s32, s32, s32) {}

// ---- views: one pair of matrices stands for every view record ----------------------
KX_PENDING ViewWork* crr_view = nullptr;
namespace {
struct PendingViewMatrices {
    sceVu0FMATRIX vs, clip;
    PendingViewMatrices() {
        sceVu0UnitMatrix(vs);
        sceVu0UnitMatrix(clip);
    }
};
PendingViewMatrices& pending_view_matrices() {
    static PendingViewMatrices m;
    return m;
}
}  // namespace
KX_PENDING f32 (*view_vs_matrix(ViewWork*))[4] { return pending_view_matrices().vs; }
KX_PENDING f32 (*view_clip_matrix(ViewWork*))[4] { return pending_view_matrices().clip; }

// ---- stage fog: the two sets name the fog-colour register, colour black -----------
alignas(16) KX_PENDING u8 Fog_ctrl[2 * 48] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0x3d, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3d, 0, 0, 0, 0, 0, 0, 0,
};
KX_PENDING s32 stage_fogcol_set(s32 set) {
    if (u8(set) == Ps2_w->fog_last) return 0;
    Ps2_w->fog_last = u8(set);
    Gs_method_set(reinterpret_cast<const u64*>(Fog_ctrl + 0x20 + 48 * (u32(set) & 1)), 1, 0);
    return 1;
}

// ---- overlay callbacks: a plain list of 512 a frame ------------------------------
namespace {
void (*pending_game_trans[512])();
s32 pending_game_trans_count = 0;
}  // namespace
KX_PENDING void GameTransSet(void (*callback)()) {
    if (pending_game_trans_count < 512) pending_game_trans[pending_game_trans_count++] = callback;
}
KX_PENDING void GameTransReset() { pending_game_trans_count = 0; }
KX_PENDING void GameTrans() {
    for (s32 i = 0; i < pending_game_trans_count; i++) pending_game_trans[i]();
}

KX_PENDING void ADXPS2_ExecVint(int) {}
KX_PENDING void CpSnd_mouth_status() {}

KX_PENDING s32 lensflare_read_z() { return 1; }
KX_PENDING s32 lensflare_size_ctrl() { return 1; }
