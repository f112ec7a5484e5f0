// The AFS reader on any bytes: the table is checked against the archive, and
// every file it admits opens and reads within the archive and console memory.
#include <vector>

#include "platform/adxf.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        kx_log_set_quiet(true);
        kx_vclock_reset();
        return true;
    }();
    (void)once;
    kx_adxf_reset();
    kx_adxf_set_latency(0);
    std::vector<u8> bytes(data, data + size);
    std::vector<KxAfsEntry> dir;
    std::string err;
    kx_afs_parse(bytes.data(), bytes.size(), bytes.size(), &dir, &err);
    if (!kx_adxf_mount_memory(1, bytes.data(), bytes.size(), "fuzz.afs")) return 0;
    for (s32 i = 0; i < 64; i++) {
        ADXF h = ADXF_OpenAfs(1, i);
        if (!h) break;
        s32 n = ADXF_GetFsizeSct(h);
        ADXF_ReadNw(h, n < 8 ? n : 8, ee_ptr(0x01000000));
        ADXF_GetStat(h);
        ADXF_ReadNw(h, 1, ee_ptr(0x01000000));   // may pass the file's end: an error, not a read
        ADXF_GetStat(h);
        ADXF_Close(h);
    }
    return 0;
}
