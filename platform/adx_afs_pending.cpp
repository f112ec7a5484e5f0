// Weak stand-in until the archive stand-in serves partition files to the kit.
#include "platform/adx_afs.h"
#include "platform/log.h"

__attribute__((weak)) bool adx_afs_file_bytes(int partition, int file_no, std::vector<u8>& out) {
    out.clear();
    kx_log("adxt", "no archive: file %d of partition %d is not available", file_no, partition);
    return false;
}

__attribute__((weak)) int ADXF_LoadPartitionNw(int, const char*, void*, void*) { return 0; }
__attribute__((weak)) int ADXF_GetPtStat(int) { return 3; }
