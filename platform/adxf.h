// The audio kit's archive side: the disc's AFS archives as numbered
// partitions, files opened by partition and index, read in whole 2,048-byte
// sectors from a position that advances with every read; and the kit's
// file-system, file-cache and thread set-up calls.
//
// Reads do not wait. A read started with ADXF_ReadNw ends a fixed number of
// V-blanks later (kx_adxf_set_latency, 2 by default): ADXF_GetStat reports it
// reading until the virtual clock has passed that many V-blanks since the
// read started, then copies the sectors into console memory and reports the
// read ended (3). A file closed before that drops the read (nothing written).
// A read past the end of a file, into memory outside console memory, or from
// an archive shorter than its table says is an error (state 4) with a logged
// message, never a read that does not end.
//
// Archives are parsed defensively: the magic, the file count, and every
// entry's offset and size are checked against the archive's size; an archive
// that fails ends the run at its partition load with a message naming it.
// A partition whose file cannot be found ends the run with a message naming
// the file and every disc folder tried.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/adxt.h"
#include "platform/types.h"

constexpr s32 ADXF_SECTOR_SIZE = 2048;

// Read states (ADXF_GetStat) and partition states (ADXF_GetPtStat).
constexpr s32 ADXF_STAT_STOP = 1;      // open, no read running
constexpr s32 ADXF_STAT_READING = 2;
constexpr s32 ADXF_STAT_READEND = 3;
constexpr s32 ADXF_STAT_ERROR = 4;
constexpr s32 ADXF_PTSTAT_LOADING = 1;
constexpr s32 ADXF_PTSTAT_LOADED = 3;
constexpr s32 ADXF_PTSTAT_ERROR = 4;

constexpr int ADXF_MAX_PARTITIONS = 8;
constexpr int ADXF_MAX_OPEN = 8;

struct AdxfObj;
using ADXF = AdxfObj*;

// Partition ptid from the archive at a console path; ptinfo is unused and
// nfile_work is the caller's directory work area (the stand-in keeps its own).
s32 ADXF_LoadPartitionNw(s32 ptid, const char* fname, void* ptinfo, void* nfile_work);
s32 ADXF_GetPtStat(s32 ptid);
// A handle on file flid of partition ptid, or null (logged) when there is none.
ADXF ADXF_OpenAfs(s32 ptid, s32 flid);
void ADXF_Close(ADXF adxf);
// Starts reading nsct sectors from the current position to buf (console
// memory). Returns nsct, or -1 (state 4) when the read is refused.
s32 ADXF_ReadNw(ADXF adxf, s32 nsct, void* buf);
s32 ADXF_GetFsizeSct(ADXF adxf);   // the file's size in whole sectors
s32 ADXF_GetStat(ADXF adxf);

// The kit's set-up calls. The file-cache parameters name the disc's file list
// (see docs/disc.md for its format), the greatest number of files to cache,
// and the cache buffer with its size.
struct AdxFcacheParam {
    const char* flist;
    s32 max_files;
    void* buffer;
    s32 buffer_size;
};
void ADXPS2_SetupHostFs(void* param);
void ADXPS2_SetupDvdFs(void* param);
void ADXPS2_LoadFcacheDvd(AdxFcacheParam* param);
void ADXPS2_SetupThrd(s32* priorities);   // four thread priorities

// The kit's stream calls used at set-up are declared with the stream player.

// ---- host side --------------------------------------------------------------

// Forget every partition, handle and cached file location; latency back to 2.
void kx_adxf_reset();
void kx_adxf_set_latency(u32 vblanks);
// The last error the kit logged (for the readers' fatal messages).
const char* kx_adxf_last_error();

// One entry of an AFS table: offset from the archive's start and size in bytes.
struct KxAfsEntry {
    u32 offset;
    u32 size;
};
// The file count of an AFS archive from its first 8 bytes, or -1 (err says why).
s64 kx_afs_count(const u8* head, std::size_t head_size, u64 archive_size, std::string* err);
// Checks and reads the table: head holds at least the first 8 + 8 x count bytes.
bool kx_afs_parse(const u8* head, std::size_t head_size, u64 archive_size, std::vector<KxAfsEntry>* out,
                  std::string* err);

// Tests and fuzz targets: partition ptid from an archive held in memory (the
// bytes are copied). Returns false (logged) when the archive is refused.
bool kx_adxf_mount_memory(s32 ptid, const u8* data, std::size_t size, const char* name);
// The disc paths the file cache holds (upper case, '/' separated).
std::vector<std::string> kx_adxf_cached_files();
