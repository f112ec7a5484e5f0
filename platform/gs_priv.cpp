/*
 * Keeps most GS privileged registers as plain 64-bit values in one struct and reaches them by
 * address. Reads and writes first pick out CSR and SIGLBLID, which live elsewhere, then look the
 * rest up through reg_at. While recording is on, writes and resets are logged before they take
 * effect.
 */
#include "platform/gs_priv.h"

#include "platform/gs_core.h"
#include "platform/gs_record.h"
#include "platform/vclock.h"

namespace {
GsPrivRegs R{};

// Null also for CSR and SIGLBLID, which have no field in R, so callers must handle both first.
u64* reg_at(u32 addr) {
    switch (addr) {
        case GS_P_PMODE: return &R.pmode;
        case GS_P_SMODE1: return &R.smode1;
        case GS_P_SMODE2: return &R.smode2;
        case GS_P_SRFSH: return &R.srfsh;
        case GS_P_SYNCH1: return &R.synch1;
        case GS_P_SYNCH2: return &R.synch2;
        case GS_P_SYNCV: return &R.syncv;
        case GS_P_DISPFB1: return &R.dispfb1;
        case GS_P_DISPLAY1: return &R.display1;
        case GS_P_DISPFB2: return &R.dispfb2;
        case GS_P_DISPLAY2: return &R.display2;
        case GS_P_EXTBUF: return &R.extbuf;
        case GS_P_EXTDATA: return &R.extdata;
        case GS_P_EXTWRITE: return &R.extwrite;
        case GS_P_BGCOLOR: return &R.bgcolor;
        case GS_P_IMR: return &R.imr;
        case GS_P_BUSDIR: return &R.busdir;
        default: return nullptr;
    }
}
}  // namespace

GsPrivRegs& gs_priv() { return R; }

// Leaves CSR and SIGLBLID as they are, since neither is held in R.
void gs_priv_reset() {
    if (gs_recording()) gs_record(GS_REC_PRIV_RESET, 0);
    R = GsPrivRegs{};
    R.imr = 0x7f00;
}

void gs_priv_write(u32 addr, u64 value) {
    // Comes before the address is decoded, so a write to an unmapped address is recorded although
    // it changes nothing.
    if (gs_recording()) gs_record(GS_REC_PRIV, addr, value);
    if (addr == GS_P_CSR) {
        DPUT_GS_CSR(value);
        return;
    }
    if (addr == GS_P_SIGLBLID) {   // kept by the GS itself, which the SIGNAL and LABEL registers change
        gs_core_set_siglblid(value);
        return;
    }
    if (u64* r = reg_at(addr)) *r = value;
}

u64 gs_priv_read(u32 addr) {
    if (addr == GS_P_CSR) {
        gs_sync();  // the CSR reports on drawing done
        return DGET_GS_CSR();
    }
    if (addr == GS_P_SIGLBLID) return gs_core_siglblid();
    u64* r = reg_at(addr);
    return r ? *r : 0;
}
