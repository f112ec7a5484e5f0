// The save image: campaign slots, options, rankings and settings in one
// 0x8400-byte data file with a 16-bit sum, the save directory's icon files,
// the check of a save directory, the rewriting of damaged icon files, and the
// card file sequences (list, write, read) run through the card server.
//
// Every field of the image is a byte block; the multi-byte values inside it
// are little-endian and read with ee_ld16/ee_st16.
#pragma once
#include <cstddef>

#include "engine/ee_map.h"
#include "platform/mc.h"
#include "platform/types.h"
#include "services/load_map.h"

struct McSaveSlot {
    u8 one[0xE00];        // first 0xE00 bytes of OneWork
    u8 date[8];           // console clock at the save into this slot
    u8 used;              // 1 in use
    u8 _e09[0x1F7];
};
static_assert(sizeof(McSaveSlot) == 0x1000);
static_assert(offsetof(McSaveSlot, date) == 0xE00);
static_assert(offsetof(McSaveSlot, used) == 0xE08);

constexpr u32 kOneNameOffset = 0x800;      // pilot name in a slot (16 bytes)
constexpr u32 kOneMissionsOffset = 0x812;  // s16 missions played
constexpr u32 kOneFactionOffset = 0x816;
constexpr u32 kOneExtraOffset = 0xDD8;

struct McSaveImage {
    McSaveSlot slot[8];
    u8 option[64];        // 0x8000 CS_Option_Work
    u8 date[8];           // 0x8040 console clock of the last save
    u8 slot_count;        // 0x8048
    u8 _8049;
    u8 last_slot;         // 0x804A
    u8 _804b[21];
    u8 names_other[64];   // 0x8060 SystemWork2 0x10-0x4F
    u8 names_kind1[32];   // 0x80A0 SystemWork2 0x70-0x8F
    u8 brontar[32];       // 0x80C0 SystemWork2 0x90-0xAF
    u8 rank[384];         // 0x80E0 RankWork
    u8 name_link[16];     // 0x8260 SystemWork2 0x54-0x63
    u8 misc64;            // 0x8270 SystemWork2 0x64
    u8 misc65;            // 0x8271 SystemWork2 0x65
    u8 misc66[10];        // 0x8272 SystemWork2 0x66-0x6F
    u8 _827c[386];
    u8 sum[2];            // 0x83FE mc_crc over 0x0000-0x83FD
};
constexpr u32 kMcImageSize = 0x8400;
constexpr u32 kMcSumLength = 0x83FE;
static_assert(sizeof(McSaveImage) == kMcImageSize);
static_assert(offsetof(McSaveImage, option) == 0x8000);
static_assert(offsetof(McSaveImage, date) == 0x8040);
static_assert(offsetof(McSaveImage, slot_count) == 0x8048);
static_assert(offsetof(McSaveImage, last_slot) == 0x804A);
static_assert(offsetof(McSaveImage, names_other) == 0x8060);
static_assert(offsetof(McSaveImage, names_kind1) == 0x80A0);
static_assert(offsetof(McSaveImage, brontar) == 0x80C0);
static_assert(offsetof(McSaveImage, rank) == 0x80E0);
static_assert(offsetof(McSaveImage, name_link) == 0x8260);
static_assert(offsetof(McSaveImage, misc64) == 0x8270);
static_assert(offsetof(McSaveImage, misc65) == 0x8271);
static_assert(offsetof(McSaveImage, misc66) == 0x8272);
static_assert(offsetof(McSaveImage, _827c) == 0x827C);
static_assert(offsetof(McSaveImage, sum) == 0x83FE);

constexpr u32 kIconSysSize = 964;
constexpr u32 kIconFileSize = 0x1BB40;
constexpr const char* kIconSysName = "icon.sys";
constexpr const char* kIconFileName = "pelmar00.ico";
constexpr u32 kIconSysNameOffsets[3] = {0x104, 0x144, 0x184};
// The pack of the common archive holding the icon description (entry 0) and
// the icon file (entry 1), read into the card buffers below.
constexpr s32 kIconPackFile = 467;

// The directory table: entry 0 the directory itself, then its listing. The
// listing holds up to 20 entries, so the table has 21.
constexpr s32 kMcListMax = 20;
constexpr u32 kMcDirDatEntries = 1 + kMcListMax;

struct McRecoverEntry {
    char name[64];
    u32 buffer;           // console address of the file's contents
    u32 size;
};
static_assert(sizeof(McRecoverEntry) == 72);

// Card buffers in console memory.
constexpr u32 EE_MC_BUFF = EE_WIN_CARD;                         // 0x8400
constexpr u32 EE_MC_DIRDAT = EE_WIN_CARD + 0x8400;              // 21 x 64
constexpr u32 EE_MC_REPAIR_LIST = EE_WIN_CARD + 0x8A00;         // 4 x 64
constexpr u32 EE_MC_ICON_SYS_AREA = EE_WIN_CARD + 0x8C00;       // 0x800
constexpr u32 EE_MC_RECOVER_TBL = EE_WIN_CARD + 0x9400;         // 0x200
constexpr u32 EE_MC_ICON_AREA = EE_WIN_CARD + 0xA000;           // 0x1C000
constexpr u32 EE_MC_END = EE_MC_ICON_AREA + 0x1C000;
EE_PLACE(EE_WIN_CARD, EE_WIN_INPUT_DISC, EE_MC_BUFF, EE_MC_END - EE_MC_BUFF);
static_assert(EE_MC_DIRDAT + kMcDirDatEntries * 64 <= EE_MC_REPAIR_LIST);
static_assert(kLoadRegionsCard[0].start == EE_MC_ICON_SYS_AREA && kLoadRegionsCard[0].end == EE_MC_RECOVER_TBL);
static_assert(kLoadRegionsCard[1].start == EE_MC_ICON_AREA && kLoadRegionsCard[1].end == EE_MC_END);

extern McSaveImage* McBuff;
extern sceMcTblGetDir* McDirDat;
extern char (*McRepairList)[64];
extern McRecoverEntry* McRecoverTbl;
extern u8 IconSys[kIconSysSize];
extern char McDirName[128];
extern char McFileName[128];

u16 mc_crc(const void* buffer, s32 length);
void mc_data_set(s32 direction, s32 slot);
// Queues the reading of the icon pack into the card buffers and fills the
// recovery table; the screens wait for the background queue before using it.
// A pack that is missing or damaged ends the run with a message naming it
// while the queue works, before anything is written to a card.
void recover_data_load();
s32 mc_entry_check(s32 collect);
void mc_recover_entry_sub(const char* name);
s32 mc_recover_sub();
s32 mc_getdir_sub();
s32 mc_save_sub();
s32 mc_load_sub();


// Checks a data file read from outside (a card or a fuzzer): 1 when its size
// and sum are right and its counts are in range, else 0.
s32 mc_image_check(const u8* data, u32 size);
// The data file path ("/dir/dir") into McFileName.
void mc_data_file_path();
