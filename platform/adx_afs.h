// The bytes of one file of a loaded archive partition, for the streamed-audio
// kit (served by the archive stand-in, platform/adxf).
#pragma once
#include <vector>

#include "platform/types.h"

// False (and out empty, with a log line) when the partition is not loaded or
// has no such file.
bool adx_afs_file_bytes(int partition, int file_no, std::vector<u8>& out);
