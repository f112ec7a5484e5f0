// Files, pack files and packed files read by number from the disc's archives,
// and the I/O-processor modules loaded by index.
//
// File numbers: below 688 a file of the common archive (partition 1); from 688
// file n - 688 of the current language's archive (partition 2 + language).
// Reads are in whole 2,048-byte sectors.
//
// Pack file: a 2,048-byte header (u32 entry count, then one u32 word per
// entry: bits 0-29 the stored size in sectors, bit 30 packed with Meltw, bit 31
// packed with Meltl, both bits Meltw, 0 an empty entry), then the non-empty
// entries' data in whole sectors.
//
// Every load goes to a fixed load region (services/load_map.h) and may fill it
// up to its end. Damaged, oversize or missing data ends the run with a message
// naming the file (never a read past an array, a write outside the load
// region or a wait that does not end): a destination in no load region, a
// file, pack entry or unpacked file that would run past the end of its
// region, a header count above the 511 words a header holds or above the
// caller's table, or below the entries the caller needs (a pack of no entries
// is never whole), more than 16 destination groups, a packed file larger than
// the staging area, packed data that is damaged, a file that is missing or
// shorter than a read.
#pragma once
#include <cstddef>
#include <string>

#include "engine/ee_map.h"
#include "platform/adxf.h"
#include "platform/types.h"

constexpr u32 kSectorBytes = 2048;
constexpr s32 kLanguageFileBase = 688;   // first file number of the language archives
constexpr int kArchiveCount = 7;
inline constexpr const char* kArchivePaths[kArchiveCount] = {
    "HLX_DEMO/g_adx.afs",    "HLX_DEMO/afs_data.afs", "HLX_DEMO/usa_data.afs", "HLX_DEMO/fre_data.afs",
    "HLX_DEMO/ger_data.afs", "HLX_DEMO/ita_data.afs", "HLX_DEMO/spa_data.afs",
};
inline constexpr s32 kArchiveMaxFiles[kArchiveCount] = {2560, 2048, 1024, 1024, 1024, 1024, 1024};

// The staging area of packed data (it ends where the hit data begins).
constexpr u32 kMeltStaging = 0xD93800;
constexpr u32 kMeltStagingEnd = 0xE73800;
constexpr u32 kMeltStagingBytes = kMeltStagingEnd - kMeltStaging;   // 917,504
constexpr u32 kBgPackDefaultDst = 0xC13800;   // background packs whose table starts with 0

// The pack header buffer (a read target, so in console memory).
constexpr u32 EE_PACK_FILE_HEADER = EE_WIN_INPUT_DISC + 0x40000;
EE_PLACE(EE_WIN_INPUT_DISC, EE_WIN_GAME, EE_PACK_FILE_HEADER, 2048);
constexpr s32 kPackHeaderEntries = 511;   // entry words a header holds
constexpr s32 kPackGroups = 16;

extern ADXF adxf;                    // the archive handle slot: the one open file
extern u32 PackFileEndAdrs[kPackGroups];
extern u32 MeltFileEndAdrs;
u8* PackFileHeader();                // the 2,048-byte header buffer
extern const char* const hdfloc[11];

s32 cpFileLoad(s32 file_no, u32 dst);
// table holds table_words words (one per entry of the pack); the pack must
// count at least `need` entries (at least 1).
s32 cpPackFileLoad(s32 file_no, u32* table, s32 table_words, s32 need = 1);
template <std::size_t N>
inline s32 cpPackFileLoad(s32 file_no, u32 (&table)[N]) {
    return cpPackFileLoad(file_no, table, s32(N));
}
s32 cpMeltFileLoad(s32 file_no, u32 dst);
void PackFileEndAdrsInit();
void cpIopModuleLoad(s32 module_no, s32 arg_len, const char* arg);

// ---- shared with the background reader -----------------------------------------
void archive_where(s32 file_no, s32* partition, s32* index);
// Opens file_no (fatal when it cannot be opened); sectors gets its size.
ADXF archive_open(s32 file_no, s32* sectors);
// Ends the run with a message naming the file, its archive and what went wrong.
[[noreturn]] void archive_fail(s32 file_no, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// A host pointer to bytes bytes of main memory at dst, or fatal for file_no
// (the reader's own buffers: the pack header and the staging area).
u8* archive_dst(s32 file_no, u32 dst, u64 bytes);
// The same for a load: fatal when dst lies in no load region or bytes would
// run past the end of its region (entry >= 0 names the pack entry).
u8* archive_load_dst(s32 file_no, u32 dst, u64 bytes, s32 entry);
// Unpacks stored bytes of the staging area to dst (Meltw when w, else Meltl),
// with the room up to the end of dst's load region; returns the unpacked
// size. Damaged data or data that would unpack past the region is fatal for
// file_no (entry >= 0 names the pack entry).
u32 archive_unpack(bool w, u32 stored, u32 dst, s32 file_no, s32 entry);
// The entry count of a pack header against the most a reader takes (`most`),
// the caller's table and the entries it needs: fatal for file_no when out of
// bounds.
void archive_pack_count_check(s32 file_no, u32 count, s32 most, s32 table_words, s32 need);

// What was loaded last at addr (a file or a pack entry, as loads into the
// load regions and unpacks leave it), for a reader that refuses the data it
// finds there: "file 339 (file 339 of HLX_DEMO/afs_data.afs, partition 1),
// pack entry 10, at 0x01d2ac00", or "the data at 0x01d2ac00" when no load put
// it there.
std::string archive_origin(u32 addr);
// The bytes of that load from addr to its end (0 when none covers addr).
// A reset of console memory forgets every load.
u32 archive_origin_bytes(u32 addr);

inline u32 sector_round(u32 bytes) { return (bytes + kSectorBytes - 1) & ~(kSectorBytes - 1); }
