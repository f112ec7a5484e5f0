// Start-up of the streamed-audio kit's archive side: its module, its file
// systems, the disc's file-location cache and threads, and the seven archives
// registered as partitions 0 to 6.
#pragma once
#include "platform/adxf.h"
#include "platform/types.h"

extern s32 tprm[4];                 // thread priorities handed to the kit
extern AdxFcacheParam dv_fcprm;     // file-cache parameters
extern u8 fc_buff[1640];

struct PtiEntry {
    const char* path;
    u8* work;          // directory work area: 280 bytes plus 2 per file
    s32 max_files;
};
extern PtiEntry pti_tbl[7];

// Stream handles: 0 and 1 the mono voice channels, 2 the stereo music channel.
extern ADXT adxt[3];
constexpr s32 kAdxtMonoWork = 180388;
constexpr s32 kAdxtStereoWork = 360676;

void ps2CriadxModuleInit();
void ps2CriadxInit();
void adxCreate();
void _adxError(void* object, char* message);
