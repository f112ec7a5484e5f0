// The sub-system interface to the I/O processor: remote-call set-up, IOP heap,
// IOP reboot and module loading. The modules themselves do not exist here; the
// stand-in accepts the program's own module paths and records every call.
#pragma once
#include "platform/types.h"

void sceSifInitRpc(unsigned int mode);
int sceSifInitIopHeap();
int sceSifRebootIop(const char* image_path);   // nonzero when the reboot was accepted
int sceSifSyncIop();                           // nonzero once the reboot has finished
int sceSifLoadModule(const char* path, int args_len, const char* args);  // >= 0 on success
int sceFsReset();
