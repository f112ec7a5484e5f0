#include "engine/pending.h"

#define KX_PENDING __attribute__((weak))

KX_PENDING void cpVramInit() {}

#include <cmath>

#include "platform/memory.h"

KX_PENDING u32 GetTmpSPR(s32 n) { return n >= 0 && n <= 601 ? EE_SPR_BASE + 0x1a70 : 0; }
KX_PENDING void RetTmpSPR(s32) {}
KX_PENDING s32 gArcTan2(f32 y, f32 x) {
    return static_cast<s32>(std::atan2(y, x) * (65536.0f / 6.28318530717958647692f));
}
KX_PENDING void P_ScreenAdjust() {}
KX_PENDING void CpSnd_stream_bgm_vol_chg() {}
KX_PENDING void CpSnd_OutPutMode(int) {}
KX_PENDING void CpSnd_all_off() {}
KX_PENDING u32 Reset_di_flag;
KX_PENDING u32 CS_ResetReq;
