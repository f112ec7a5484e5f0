// Recording of the GS traffic (see gs_record.cpp).
#pragma once
#include "platform/types.h"

enum GsRecordOp : u32 {
    GS_REC_RESET = 1,    // gs_core_reset
    GS_REC_WRITE,        // gs_write: a = register, b = value
    GS_REC_PRIV,         // gs_priv_write: a = address, b = value
    GS_REC_PRIV_RESET,   // gs_priv_reset
    GS_REC_PIXEL,        // gs_write_pixel: a = psm, b = bp | bw << 16 | x << 32 | y << 48, c = value
    GS_REC_DISPLAY,      // gs_display_read: a frame is shown
};
struct GsRecord {
    u32 op, a;
    u64 b, c;
};

// Whether KX_GS_RECORD named a file: asked at every register write, so
// read straight from a flag.
extern bool g_gs_recording;
inline bool gs_recording() { return g_gs_recording; }
void gs_record(u32 op, u32 a, u64 b = 0, u64 c = 0);
