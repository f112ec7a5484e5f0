/*
 * Answers the I/O processor's start-up calls without running any module: a reboot or load succeeds
 * when its disc path names a known file. Calls are written to the log with their results. Tests
 * can inject failures through kx_sif_fail, and repeated misses of one call end in kx_fatal.
 */
#include "platform/sif.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "platform/iop_log.h"
#include "platform/log.h"

namespace {

const char* const kModules[] = {"SIO2MAN.IRX", "PADMAN.IRX", "MCMAN.IRX",   "MCSERV.IRX",  "LIBSD.IRX",
                                "MODHSYN.IRX", "MODMIDI.IRX", "MODMSIN.IRX", "QSNDDRV.IRX", "CRI_ADXI.IRX"};
const char* const kImage = "IOPRP.IMG";

struct Failures {
    int reboot = 0;
    int sync = 0;
    int load = 0;
    std::string load_module;   // empty: any module
};

// The miss counts cover consecutive failures, injected ones included; a success of the same call
// sets its count back to 0.
struct State {
    Failures fail;
    int reboot_misses = 0;
    int sync_misses = 0;
    int load_misses = 0;
} g;

// The file name of "cdrom0:\DIR\NAME;1" (NAME), or "" for another form.
std::string disc_file_name(const char* path) {
    // The prefix ends in a backslash, so the strrchr below always finds one.
    // "cdrom0:\MODULES\PADMAN.IRX;1" gives "PADMAN.IRX".
    if (!path || strncasecmp(path, "cdrom0:\\", 8) != 0) return "";
    const char* name = std::strrchr(path, '\\') + 1;
    const char* end = std::strchr(name, ';');
    if (!end || std::strcmp(end, ";1") != 0) return "";
    return std::string(name, std::size_t(end - name));
}

bool is_module(const std::string& name) {
    for (const char* m : kModules)
        if (strcasecmp(name.c_str(), m) == 0) return true;
    return false;
}

// A start-up retry loop that can never succeed must not spin for ever.
void count_miss(int& misses, const char* what, const char* path) {
    // Returns until the count reaches kSifRetryLimit.
    if (++misses < kSifRetryLimit) return;
    kx_fatal("%s failed %d times in a row for \"%s\": the I/O processor stand-in has no such image or module",
             what, misses, path ? path : "(null)");
}

}  // namespace

void sceSifInitRpc(unsigned int mode) { kx_iop_log_add("sceSifInitRpc(%u)", mode); }

int sceSifInitIopHeap() {
    kx_iop_log_add("sceSifInitIopHeap() = 0");
    return 0;
}

int sceSifRebootIop(const char* image_path) {
    // A malformed path becomes "", which matches no image. An injected failure is used up only by
    // a call that would otherwise succeed.
    int ok = strcasecmp(disc_file_name(image_path).c_str(), kImage) == 0;
    if (ok && g.fail.reboot > 0) {
        g.fail.reboot--;
        ok = 0;
    }
    // Logged before the miss is counted, so the log already holds the failure when kx_fatal is
    // called.
    kx_iop_log_add("sceSifRebootIop(%s) = %d", image_path ? image_path : "(null)", ok);
    if (ok) g.reboot_misses = 0;
    else count_miss(g.reboot_misses, "sceSifRebootIop", image_path);
    return ok;
}

int sceSifSyncIop() {
    int ok = 1;
    if (g.fail.sync > 0) {
        g.fail.sync--;
        ok = 0;
    }
    kx_iop_log_add("sceSifSyncIop() = %d", ok);
    if (ok) g.sync_misses = 0;
    else count_miss(g.sync_misses, "sceSifSyncIop", "the rebooted I/O processor");
    return ok;
}

int sceSifLoadModule(const char* path, int args_len, const char* args) {
    std::string name = disc_file_name(path);
    int result = is_module(name) ? 0 : -1;
    // An empty load_module matches any known module; otherwise loads of other modules pass and
    // leave the count untouched.
    if (result == 0 && g.fail.load > 0 &&
        (g.fail.load_module.empty() || strcasecmp(g.fail.load_module.c_str(), name.c_str()) == 0)) {
        g.fail.load--;
        result = -1;
    }
    kx_iop_log_add("sceSifLoadModule(%s) = %d", path ? path : "(null)", result);
    if (result >= 0) g.load_misses = 0;
    else count_miss(g.load_misses, "sceSifLoadModule", path);
    return result;
}

int sceFsReset() {
    kx_iop_log_add("sceFsReset() = 0");
    return 0;
}

void kx_sif_reset() {
    g = State{};
    kx_iop_log_clear();
}

// Replaces the remaining count for one call and leaves the others alone. For LoadModule, a null
// module removes an earlier name filter.
void kx_sif_fail(KxSifCall call, int times, const char* module) {
    switch (call) {
        case KxSifCall::RebootIop: g.fail.reboot = times; break;
        case KxSifCall::SyncIop: g.fail.sync = times; break;
        case KxSifCall::LoadModule:
            g.fail.load = times;
            g.fail.load_module = module ? module : "";
            break;
    }
}
