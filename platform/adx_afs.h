// The bytes of one file of a loaded archive partition, for the streamed-audio
// kit. The archive stand-in provides it; until then it fails cleanly.
#pragma once
#include <vector>

#include "platform/types.h"

// False (and out empty) when the partition is not loaded or has no such file.
bool adx_afs_file_bytes(int partition, int file_no, std::vector<u8>& out);

// The archive half of the kit (platform/adxf): the two calls the audio
// start-up makes. Weak stand-ins until it lands: every partition is loaded.
int ADXF_LoadPartitionNw(int ptid, const char* fname, void* dir, void* ptinfo);
int ADXF_GetPtStat(int ptid);
