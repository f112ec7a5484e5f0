/*
 * Brings up the ADX library: loads its IOP module, sets up file systems, file cache and thread
 * priorities, then loads seven archive partitions and creates three stream handles. The work areas
 * are static buffers handed to the library by pointer, so they last for the whole run.
 */
#include "services/adx_setup.h"

#include <cstdio>
#include <cstring>

#include "platform/log.h"
#include "services/archive.h"

s32 tprm[4];
AdxFcacheParam dv_fcprm;
u8 fc_buff[1640];
ADXT adxt[3];

namespace {

// For 2560 files this gives 280 + 5120 = 5400 bytes. The file counts below are literals while
// pti_tbl takes kArchiveMaxFiles, so the two must change together.
constexpr s32 work_size(s32 files) { return 280 + 2 * files; }
u8 pt_work0[work_size(2560)];
u8 pt_work1[work_size(2048)];
u8 pt_work_lang[5][work_size(1024)];
u8 adxt_work0[2][kAdxtMonoWork];
u8 adxt_work1[kAdxtStereoWork];

// A partition that keeps failing to load is reported rather than retried forever.
constexpr int kPartitionPolls = 100000;

}  // namespace

// The index is the partition number; entries 2 to 6 are the language archives that archive_where
// selects.
PtiEntry pti_tbl[7] = {
    {kArchivePaths[0], pt_work0, kArchiveMaxFiles[0]},       {kArchivePaths[1], pt_work1, kArchiveMaxFiles[1]},
    {kArchivePaths[2], pt_work_lang[0], kArchiveMaxFiles[2]}, {kArchivePaths[3], pt_work_lang[1], kArchiveMaxFiles[3]},
    {kArchivePaths[4], pt_work_lang[2], kArchiveMaxFiles[4]}, {kArchivePaths[5], pt_work_lang[3], kArchiveMaxFiles[5]},
    {kArchivePaths[6], pt_work_lang[4], kArchiveMaxFiles[6]},
};
static_assert(sizeof pt_work0 == 5400 && sizeof pt_work1 == 4376 && sizeof pt_work_lang[0] == 2328);

void ps2CriadxModuleInit() { cpIopModuleLoad(10, 0, nullptr); }

void ps2CriadxInit() {
    std::printf("Setup HOST file system.\n");
    ADXPS2_SetupHostFs(nullptr);
    std::printf("Setup CD/DVD file system.\n");
    ADXPS2_SetupDvdFs(nullptr);
    std::printf("Setup CD/DVD cache system.\n");
    std::memset(&dv_fcprm, 0, sizeof dv_fcprm);
    // The doubled backslash matters: a single one before the 0 would make a NUL and cut the path
    // short.
    dv_fcprm.flist = "HLX_DEMO\\0FLIST.DIR";
    dv_fcprm.max_files = 32;
    dv_fcprm.buffer = fc_buff;
    dv_fcprm.buffer_size = sizeof fc_buff;
    ADXPS2_LoadFcacheDvd(&dv_fcprm);
    std::memset(tprm, 0, sizeof tprm);
    tprm[0] = 1;
    tprm[1] = 8;
    tprm[2] = 16;
    tprm[3] = 24;
    ADXPS2_SetupThrd(tprm);
}

void adxCreate() {
    ADXT_Init();
    ADXT_EntryErrFunc(_adxError, nullptr);
    for (s32 p = 0; p < 7; p++) {
        ADXF_LoadPartitionNw(p, pti_tbl[p].path, nullptr, pti_tbl[p].work);
        // Finishes one partition before starting the next. The limit counts status calls, not
        // time, and restarts share it; it is tested before a restart so that the fatal message
        // still carries the last error.
        for (int polls = 1;; polls++) {
            s32 st = ADXF_GetPtStat(p);
            if (st == ADXF_PTSTAT_LOADED) break;
            if (polls >= kPartitionPolls)
                kx_fatal("the archive %s (partition %d) did not load after %d polls: %s", pti_tbl[p].path, p, polls,
                         kx_adxf_last_error());
            if (st == ADXF_PTSTAT_ERROR) ADXF_LoadPartitionNw(p, pti_tbl[p].path, nullptr, pti_tbl[p].work);
        }
    }
    for (int i = 0; i < 2; i++) {
        adxt[i] = ADXT_Create(1, adxt_work0[i], kAdxtMonoWork);
        // A handle that could not be created stays null and start-up goes on.
        if (adxt[i]) ADXT_SetAutoRcvr(adxt[i], 1);
    }
    adxt[2] = ADXT_Create(2, adxt_work1, kAdxtStereoWork);
    if (adxt[2]) ADXT_SetAutoRcvr(adxt[2], 1);
    // Marks the read slot shared with the archive loaders as empty.
    adxf = nullptr;
}

void _adxError(void*, char* message) { std::printf("ADX: _adxError: %s\n", message ? message : ""); }
