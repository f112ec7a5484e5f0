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

// ---- host side ---------------------------------------------------------------
//
// The IOP stand-in provides the replacement image "IOPRP.IMG" and the modules
// SIO2MAN, PADMAN, MCMAN, MCSERV, LIBSD, MODHSYN, MODMIDI, MODMSIN, QSNDDRV and
// CRI_ADXI (".IRX"), found by file name in any "cdrom0:\...\NAME;1" path. Any
// other path fails. The program retries these calls without limit, so a call
// that has failed kSifRetryLimit times in a row ends the run with a message
// naming what could not be loaded.
constexpr int kSifRetryLimit = 10000;

enum class KxSifCall { RebootIop, SyncIop, LoadModule };

// Forget the recorded calls (platform/iop_log.h) and the forced failures.
void kx_sif_reset();
// The next `times` calls of that kind fail before they succeed again. For
// module loads, `module` names the module ("PADMAN.IRX"); nullptr means any.
void kx_sif_fail(KxSifCall call, int times, const char* module = nullptr);
