// Routines that the built parts of the game call but whose own parts are not
// built yet. Each has a weak stand-in in pending.cpp that does the least its
// callers need; the real definition, wherever it lands, replaces it at link
// time, and its line here is then removed.
#pragma once
#include "platform/types.h"

void cpVramInit();   // VRAM manager: clear the texture records and page map

// Scratchpad allocator: n 16-byte units; console address of the first, 0 when too few are free
u32 GetTmpSPR(s32 n);
void RetTmpSPR(s32 n);    // give back the n units taken last
s32 gArcTan2(f32 y, f32 x);   // atan2 as a 16-bit fraction of a turn (-32768 to 32768)
void P_ScreenAdjust();        // display environments from the option record's screen position
void CpSnd_stream_bgm_vol_chg();   // apply the music volume option
void CpSnd_OutPutMode(int mode);   // 0 stereo, 1 mono
void CpSnd_all_off();              // stop sound effects and streams

// Soft-reset state of the frame loop.
extern u32 Reset_di_flag;   // nonzero: the reset combination is blocked
extern u32 CS_ResetReq;     // nonzero: a soft reset is requested
