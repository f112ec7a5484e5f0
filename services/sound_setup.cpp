// Start-up of the audio software: module loads, the sound-driver client, the
// streamed-audio kit's file systems, cache, threads, partitions and handles.
#include <cstdio>
#include <cstring>

#include "engine/ee_map.h"
#include "platform/adx_afs.h"
#include "platform/memory.h"
#include "services/sound.h"
#include "services/sound_driver.h"

ADXT adxt[3];

namespace {

constexpr int kAdxtMonoWork = 180388;
constexpr int kAdxtStereoWork = 360676;

s32 tprm[4];
ADXPS2_FCPRM dv_fcprm;

// The file-list path and the cache buffer are handed to the kit by address.
constexpr u32 EE_SND_FLIST = EE_WIN_SOUND + 0x400;      // "HLX_DEMO\0FLIST.DIR"
constexpr u32 EE_SND_FC_BUFF = EE_WIN_SOUND + 0x440;    // 1,640 bytes
constexpr int kFcBuffSize = 1640;
EE_PLACE(EE_WIN_SOUND, EE_WIN_LOADERS, EE_SND_FC_BUFF, kFcBuffSize);

struct PtiRow {
    const char* path;
    int max_files;
};
constexpr PtiRow pti_tbl[7] = {
    {"HLX_DEMO/g_adx.afs", 2560},   {"HLX_DEMO/afs_data.afs", 2048}, {"HLX_DEMO/usa_data.afs", 1024},
    {"HLX_DEMO/fre_data.afs", 1024}, {"HLX_DEMO/ger_data.afs", 1024}, {"HLX_DEMO/ita_data.afs", 1024},
    {"HLX_DEMO/spa_data.afs", 1024},
};
constexpr int pt_work_size(int files) { return 280 + 2 * files; }
static_assert(pt_work_size(2560) == 5400 && pt_work_size(2048) == 4376 && pt_work_size(1024) == 2328);

alignas(64) u8 pt_work0[pt_work_size(2560)];
alignas(64) u8 pt_work1[pt_work_size(2048)];
alignas(64) u8 pt_work_lang[5][pt_work_size(1024)];
u8* pt_work(int p) { return p == 0 ? pt_work0 : p == 1 ? pt_work1 : pt_work_lang[p - 2]; }

alignas(64) u8 adxt_work0[2][kAdxtMonoWork];
alignas(64) u8 adxt_work1[kAdxtStereoWork];

}  // namespace

void ps2QuorsndModuleInit() {
    for (int n = 5; n <= 9; n++) cpIopModuleLoad(n, 0, nullptr);
}

void ps2CriadxModuleInit() { cpIopModuleLoad(10, 0, nullptr); }

void ps2QuorsndInit() { SdrInit(); }

void ps2CriadxInit() {
    std::printf("Setup HOST file system.\n");
    ADXPS2_SetupHostFs(nullptr);
    std::printf("Setup CD/DVD file system.\n");
    ADXPS2_SetupDvdFs(nullptr);
    std::printf("Setup CD/DVD cache system.\n");
    std::memset(&dv_fcprm, 0, sizeof dv_fcprm);
    static const char flist[] = "HLX_DEMO\\0FLIST.DIR";
    std::memcpy(ee_ptr(EE_SND_FLIST), flist, sizeof flist);
    dv_fcprm.flist = EE_SND_FLIST;
    dv_fcprm.nfile = 32;
    dv_fcprm.buf = EE_SND_FC_BUFF;
    dv_fcprm.bsize = kFcBuffSize;
    ADXPS2_LoadFcacheDvd(&dv_fcprm);
    std::memset(tprm, 0, sizeof tprm);
    tprm[0] = 1;
    tprm[1] = 8;
    tprm[2] = 16;
    tprm[3] = 24;
    ADXPS2_TPRM t{tprm[0], tprm[1], tprm[2], tprm[3]};
    ADXPS2_SetupThrd(&t);
}

void adxCreate() {
    ADXT_Init();
    ADXT_EntryErrFunc(_adxError, nullptr);
    for (int p = 0; p < 7; p++) {
        ADXF_LoadPartitionNw(p, pti_tbl[p].path, nullptr, pt_work(p));
        for (;;) {
            int st = ADXF_GetPtStat(p);
            if (st == 3) break;
            if (st == 4) ADXF_LoadPartitionNw(p, pti_tbl[p].path, nullptr, pt_work(p));
        }
    }
    for (int i = 0; i < 2; i++) {
        adxt[i] = ADXT_Create(1, adxt_work0[i], kAdxtMonoWork);
        if (adxt[i]) ADXT_SetAutoRcvr(adxt[i], 1);
    }
    adxt[2] = ADXT_Create(2, adxt_work1, kAdxtStereoWork);
    if (adxt[2]) ADXT_SetAutoRcvr(adxt[2], 1);
    adxf_clear_slot();
}

void ps2QuorsndControll(int poll) { SdrSendReq(poll); }

void _adxError(void*, char* msg) { std::printf("ADX: _adxError: %s\n", msg); }
