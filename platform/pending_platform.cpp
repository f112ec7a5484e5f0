// Weak stand-ins for platform calls whose stand-in is not built yet.
#include "platform/cd.h"
#include "platform/demohost.h"
#include "platform/sif.h"

#include <cstdlib>

#define KX_PENDING __attribute__((weak))

KX_PENDING void sceSifInitRpc(unsigned int) {}
KX_PENDING int sceSifInitIopHeap() { return 0; }
KX_PENDING int sceSifRebootIop(const char*) { return 1; }
KX_PENDING int sceSifSyncIop() { return 1; }
KX_PENDING int sceSifLoadModule(const char*, int, const char*) { return 0; }
KX_PENDING int sceFsReset() { return 0; }
KX_PENDING int sceCdInit(int) { return 1; }
KX_PENDING int sceCdGetDiskType() { return SCECdPS2DVD; }
KX_PENDING int sceCdMmode(int) { return 1; }
KX_PENDING int sceCdDiskReady(int) { return 2; }
KX_PENDING void vrkaDemoStart(int, char**, u16*, u16*, u16*, u16*, u16*) {}
KX_PENDING void vrkaDemoEnd() { std::exit(0); }

// The stream side of the audio kit (the stream player replaces these).
#include "platform/adxf.h"
KX_PENDING void ADXT_Init() {}
KX_PENDING void ADXT_EntryErrFunc(AdxtErrFunc, void*) {}
KX_PENDING ADXT ADXT_Create(s32, void*, s32) { return nullptr; }
KX_PENDING void ADXT_SetAutoRcvr(ADXT, s32) {}
