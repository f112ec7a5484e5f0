#include "platform/cd.h"

#include "platform/iop_log.h"

namespace {
int g_disk_type = SCECdPS2DVD;
int g_media = 0;
}  // namespace

int sceCdInit(int init_mode) {
    kx_iop_log_add("sceCdInit(%d) = 1", init_mode);
    return 1;
}

int sceCdGetDiskType() {
    kx_iop_log_add("sceCdGetDiskType() = %d", g_disk_type);
    return g_disk_type;
}

int sceCdMmode(int media) {
    kx_iop_log_add("sceCdMmode(%d) = 1", media);
    g_media = media;
    return 1;
}

int sceCdDiskReady(int mode) {
    kx_iop_log_add("sceCdDiskReady(%d) = %d", mode, SCECdComplete);
    return SCECdComplete;
}

void kx_cd_set_disk_type(int type) { g_disk_type = type; }

void kx_cd_reset() {
    g_disk_type = SCECdPS2DVD;
    g_media = 0;
}

int kx_cd_media() { return g_media; }
