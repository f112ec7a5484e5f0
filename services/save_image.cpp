/*
 * Packs the live game records into the save image and back, and runs the card file sequences that
 * list, write and read it. The sequences are step machines called again and again: each posts one
 * card server command at a time, keeps its place in Mc->file_step and returns 0 until it has
 * finished. mc_entry_check inspects a listing and queues damaged icon files by name;
 * mc_recover_sub then rewrites them through mc_save_sub from the copies that recover_data_load
 * placed in memory. All of them share Mc and the fixed card buffers, so only one sequence can run
 * at a time.
 */
#include "services/save_image.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "battle/one_kx.h"
#include "battle/one_work.h"
#include "battle/rank_work.h"
#include "services/font.h"
#include "services/keyconf.h"
#include "services/sound.h"
#include "engine/system_work.h"
#include "platform/cd.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/bgload.h"
#include "services/mc_server.h"

McSaveImage* McBuff = nullptr;
sceMcTblGetDir* McDirDat = nullptr;
char (*McRepairList)[64] = nullptr;
McRecoverEntry* McRecoverTbl = nullptr;
u8 IconSys[kIconSysSize];
char McDirName[128];
char McFileName[128];

namespace {

// The records the image copies, as bytes.
u8* option_bytes() { return reinterpret_cast<u8*>(&CS_Option_Work); }
u8* rank_bytes() { return reinterpret_cast<u8*>(&RankWork); }
u8* one_bytes() { return reinterpret_cast<u8*>(&OneWork); }
// mc_data_set copies these records by literal lengths, so a change of size must stop the build. Of
// OneWork's 3840 bytes a slot keeps only the first 0xE00 (3584).
static_assert(sizeof(CS_Option_Work) == 64);
static_assert(sizeof(RankWork) == 384);
static_assert(sizeof(OneWork) == 3840);
constexpr u32 kOptionAutoSave = 7;

// Sys2 is saved by raw byte offset, so moving a field inside it changes what the image holds
// without any build error.
u8* sys2_bytes() { return reinterpret_cast<u8*>(Sys2); }

// Points the globals at their fixed console addresses. Repeating it is harmless, so the functions
// that use the buffers call it first and need no separate setup.
void bind_buffers() {
    McBuff = ee_as<McSaveImage>(EE_MC_BUFF);
    McDirDat = ee_as<sceMcTblGetDir>(EE_MC_DIRDAT);
    McRepairList = reinterpret_cast<char(*)[64]>(ee_ptr(EE_MC_REPAIR_LIST));
    McRecoverTbl = ee_as<McRecoverEntry>(EE_MC_RECOVER_TBL);
}

// A card name field of n bytes, which need not end in a NUL.
bool name_is(const void* field, std::size_t n, const char* name) {
    // Comparing len + 1 bytes takes in the NUL, so "icon.sys" does not match a longer name that
    // begins with it. A name of exactly n characters is compared without a NUL, and a longer one
    // never matches.
    std::size_t len = std::strlen(name);
    return len < n ? std::memcmp(field, name, len + 1) == 0
                   : len == n && std::memcmp(field, name, n) == 0;
}

// Rounds up to whole kilobytes: 964 gives 1024, 1024 stays 1024 and 1025 gives 2048.
u32 round_kb(u32 bytes) { return (bytes + 1023u) & ~1023u; }

// Posts the command when the slot is free; true once posted.
bool post(s32 command) { return McServerCmd(command, Mc->scr.port, Mc->scr.card_slot) == 0; }

}  // namespace

// Adds up little-endian 16-bit words and keeps the low 16 bits: the bytes 01 02 03 04 give 0x0201
// + 0x0403 = 0x0604. An odd last byte is not counted, and a length below 2 gives 0.
u16 mc_crc(const void* buffer, s32 length) {
    if (length < 2) return 0;
    const u8* p = static_cast<const u8*>(buffer);
    u32 sum = 0;
    for (s32 i = 0; i < length / 2; i++) sum += ee_ld16(p + 2 * i);
    return u16(sum);
}

// The data file bears its directory's name, which is why mc_entry_check looks for McDirName in the
// listing. With both parts cut to 60 characters the longest path takes 122 bytes and a NUL, within
// the 128.
void mc_data_file_path() { std::snprintf(McFileName, sizeof McFileName, "/%.60s/%.60s", McDirName, McDirName); }

// Direction 1 fills the image from the live records; any other value unpacks it. A negative slot
// means the shared settings alone, while 0 to 7 names a campaign slot. Unpacking does not test the
// sum, so the image must have passed mc_load_sub or mc_image_check first.
void mc_data_set(s32 direction, s32 slot) {
    bind_buffers();
    McSaveImage* img = McBuff;
    u8 p = Mc->scr.port & 1;
    u8* s2 = sys2_bytes();
    if (direction == 1) {
        // This comes before the option block is copied, so that an image taking the live options
        // also carries the auto save flag. The port is kept as a bit: port 0 gives 1, port 1 gives
        // 2.
        if (Mc->scr.screen_kind == 2) {
            option_bytes()[kOptionAutoSave] = 1;
            Sys2->autosave_port = u8(1u << p);
            Mc->replaced_bits &= u8(~(1u << p));
        }
        // When a campaign slot is saved into an image that came from the card, its shared settings
        // stay as they were on the card; the live ones do not replace them.
        if (slot < 0 || !Mc->image_from_card[p]) {
            std::memcpy(img->option, option_bytes(), 64);
            std::memcpy(img->names_other, s2 + 0x10, 64);
            std::memcpy(img->names_kind1, s2 + 0x70, 32);
            std::memcpy(img->brontar, s2 + 0x90, 32);
            std::memcpy(img->rank, rank_bytes(), 384);
            std::memcpy(img->name_link, s2 + 0x54, 16);
            img->misc64 = s2[0x64];
            img->misc65 = s2[0x65];
            std::memcpy(img->misc66, s2 + 0x66, 10);
        }
        sceCdCLOCK clock{};
        sceCdReadClock(&clock);
        std::memcpy(img->date, &clock, 8);
        if (slot >= 0) {
            McSaveSlot& s = img->slot[slot & 7];
            std::memcpy(s.one, one_bytes(), 0xE00);
            s.used = 1;
            std::memcpy(s.date, img->date, 8);
            img->last_slot = u8(slot & 7);
        }
        // Counting the used flags afresh keeps the total right when a slot already in use is
        // overwritten.
        u8 count = 0;
        for (auto& s : img->slot) count += s.used ? 1 : 0;
        img->slot_count = count;
        // The sum covers the date, the slot count and everything else before it, so it must be the
        // last write; a later change to the image would make mc_image_check reject it.
        ee_st16(img->sum, mc_crc(img, kMcSumLength));
        return;
    }
    if (slot < 0) {
        std::memcpy(option_bytes(), img->option, 64);
        std::memcpy(s2 + 0x10, img->names_other, 64);
        std::memcpy(s2 + 0x70, img->names_kind1, 32);
        std::memcpy(s2 + 0x90, img->brontar, 32);
        std::memcpy(rank_bytes(), img->rank, 384);
        RankWorkCheck();
        std::memcpy(s2 + 0x54, img->name_link, 16);
        s2[0x64] = img->misc64;
        s2[0x65] = img->misc65;
        std::memcpy(s2 + 0x66, img->misc66, 10);
        // The image holds only the auto save flag, not a port; the port is taken from the one
        // selected now.
        if (option_bytes()[kOptionAutoSave]) {
            Sys2->autosave_port = u8(1u << p);
            Mc->replaced_bits &= u8(~(1u << p));
        } else {
            Sys2->autosave_port = 0;
        }
        return;
    }
    McSaveSlot& s = img->slot[slot & 7];
    // The last 256 bytes of OneWork are not in the slot and keep their present values.
    std::memcpy(one_bytes(), s.one, 0xE00);
    OneWorkCheck();
    OneUnitListCheck();
    u32 player = Sys2->local_slot & 3;
    u8* name = Sys2->pl_name[player];
    std::memcpy(name, one_bytes() + kOneNameOffset, 16);
    // The name field holds up to 16 bytes and need not end in a NUL.
    std::size_t len = 0;
    while (len < 16 && name[len]) len++;
    // The length is kept in units of two bytes: a name of 10 bytes is stored as 5.
    Sys2->pl_name_len[player] = u8(len / 2);
    NfNameTexMake();
    if (Mc->scr.automatic == 0) {
        NfNameRelease();
        NfNameInit();
    }
}

namespace {

// Deferred until pack 467 has been read: the copy of the icon description
// that the directory check reads. Every icon name in it must be the icon file
// the recovery table holds: a description naming another file would leave a
// repair waiting for a file it can never write, and the save it belongs to
// would lose its icons. A pack that fails this ends the run here, before the
// screen writes anything to the card.
void icon_sys_copy() {
    std::memcpy(IconSys, ee_ptr(EE_MC_ICON_SYS_AREA), kIconSysSize);
    for (u32 off : kIconSysNameOffsets) {
        // One byte longer than the field, so a name that fills all 64 bytes still ends in a NUL.
        char name[65] = {};
        std::memcpy(name, IconSys + off, 64);
        if (std::strcmp(name, kIconFileName) != 0)
            kx_fatal("the memory card's icon pack (file %d) is damaged: its icon description names the icon file "
                     "\"%s\" at offset 0x%x where \"%s\" is expected; nothing was written to the card",
                     kIconPackFile, kx_escape(name).c_str(), off, kIconFileName);
    }
}

}  // namespace

void recover_data_load() {
    bind_buffers();
    // Entries 2 and 3 stay empty, and mc_recover_sub passes over entries without a name.
    std::memset(McRecoverTbl, 0, 0x200);
    std::memset(ee_ptr(EE_MC_ICON_SYS_AREA), 0, 0x800);
    std::memset(ee_ptr(EE_MC_ICON_AREA), 0, 0x1C000);
    // Static because the queued load may read the addresses after this function has returned.
    static u32 table[2];
    table[0] = EE_MC_ICON_SYS_AREA;
    table[1] = EE_MC_ICON_AREA;
    BgPackFileLoad(kIconPackFile, table, 2, 2);   // the description and the icon
    std::snprintf(McRecoverTbl[0].name, sizeof McRecoverTbl[0].name, "%s", kIconSysName);
    McRecoverTbl[0].buffer = EE_MC_ICON_SYS_AREA;
    McRecoverTbl[0].size = kIconSysSize;
    // Queued behind the pack, so the description is in memory when it runs. The table can be
    // filled at once, as it holds only names, addresses and sizes.
    BgFunc(bg_call<icon_sys_copy>, 0);
    std::snprintf(McRecoverTbl[1].name, sizeof McRecoverTbl[1].name, "%s", kIconFileName);
    McRecoverTbl[1].buffer = EE_MC_ICON_AREA;
    McRecoverTbl[1].size = kIconFileSize;
}

void mc_recover_entry_sub(const char* name) {
    bind_buffers();
    Mc->repair_list = McRepairList;
    // A name is listed once, however often it is reported: mc_entry_check may report the same icon
    // file for three name fields. The list has room for four names, and further ones are dropped.
    for (u32 i = 0; i < Mc->repair_count && i < 4; i++)
        if (std::strncmp(McRepairList[i], name, 64) == 0) return;
    if (Mc->repair_count >= 4) return;
    std::snprintf(McRepairList[Mc->repair_count], 64, "%s", name);
    Mc->repair_count++;
}

// Returns 1 when there is no directory, 0 when its files are all present with the right sizes, and
// -1 otherwise. With collect set, bad icon files are queued for repair; a bad data file is not,
// since the recovery table has no copy of it.
s32 mc_entry_check(s32 collect) {
    bind_buffers();
    u8 p = Mc->scr.port & 1;
    Mc->repair_list = nullptr;
    Mc->repair_count = 0;
    Mc->kb_used[p] = 0;
    Mc->data_file_ok = 0;
    if (!Mc->dir_entry) return 1;
    if (!Mc->listing) {
        Mc->dir_entry = nullptr;
        return -1;
    }
    s32 result = 0;
    u32 bytes = 0;
    bool icon_sys_found = false, icon_sys_sound = false, data_found = false;
    s32 n = Mc->listing_count;
    if (n < 0) n = 0;
    if (n > kMcListMax) n = kMcListMax;
    for (s32 i = 0; i < n; i++) {
        const sceMcTblGetDir& e = Mc->listing[i];
        if (name_is(e.EntryName, 32, kIconSysName)) {
            icon_sys_found = true;
            bytes += round_kb(e.FileSizeByte);
            if (e.FileSizeByte == kIconSysSize) {
                icon_sys_sound = true;
            } else {
                result = -1;
                if (collect) mc_recover_entry_sub(kIconSysName);
            }
        } else if (name_is(e.EntryName, 32, McDirName)) {
            bytes += round_kb(e.FileSizeByte);
            data_found = true;
            // Only the size is tested here; the sum is checked when the file is read. data_file_ok
            // is kept apart from the result, so a good data file can be told from damaged icons
            // around it.
            if (e.FileSizeByte != kMcImageSize) result = -1;
            else Mc->data_file_ok = 1;
        }
    }
    if (!icon_sys_found || !data_found) {
        result = -1;
        if (!icon_sys_sound && collect) mc_recover_entry_sub(kIconSysName);
    }
    for (u32 k = 0; k < 3; k++) {
        char name[65];
        std::memcpy(name, IconSys + kIconSysNameOffsets[k], 64);
        name[64] = 0;
        bool sound = false;
        for (s32 i = 0; i < n; i++) {
            const sceMcTblGetDir& e = Mc->listing[i];
            if (!name_is(e.EntryName, 32, name)) continue;
            // The three name fields hold the same file name, so its size is added on the first
            // pass only. A whole directory comes to 1 + 33 + 111 = 145 KB.
            if (k == 0 && !sound) bytes += round_kb(e.FileSizeByte);
            if (e.FileSizeByte == kIconFileSize) {
                sound = true;
                break;
            }
        }
        if (!sound) {
            result = -1;
            if (collect) mc_recover_entry_sub(name);
        }
    }
    Mc->kb_used[p] = s32(bytes / 1024);
    return result;
}

// Picks a queued name, then calls mc_save_sub until that file is written, and returns 1 after the
// last one. A return of 0 also stands for an empty list. Names are stored from entry 0, so
// repair_index must be 0 when a new list is begun.
s32 mc_recover_sub() {
    bind_buffers();
    if (!Mc->repair_list || Mc->repair_count == 0) return 0;
    if (Mc->repair_pass == 0) {
        const char* want = Mc->repair_list[Mc->repair_index & 3];
        const McRecoverEntry* found = nullptr;
        for (u32 i = 0; i < 4; i++)
            if (McRecoverTbl[i].name[0] && std::strncmp(McRecoverTbl[i].name, want, 64) == 0) found = &McRecoverTbl[i];
        if (!found) return -1;   // a name we hold no copy of cannot be rewritten
        // This redirects the shared file name, buffer and size to the icon file, so they must be
        // set again before the data file is written or read.
        std::snprintf(McFileName, sizeof McFileName, "/%.60s/%.63s", McDirName, found->name);
        Mc->buffer = ee_ptr(found->buffer);
        Mc->size = s32(found->size);
        Mc->open_mode = SCE_RDWR | SCE_CREAT;
        Mc->file_step = 0;
        Mc->repair_pass = 1;
    }
    s32 r = mc_save_sub();
    if (r == 0) return 0;
    Mc->repair_pass = 0;
    if (r < 0) return -1;
    if (--Mc->repair_count == 0) return 1;
    Mc->repair_index++;
    return 0;
}

s32 mc_getdir_sub() {
    bind_buffers();
    mc_busy_set();
    switch (Mc->file_step) {
    case 0:
        // The step moves on only when the server takes the command; otherwise the next call posts
        // the same one again.
        if (post(kMcCmdGetdir)) Mc->file_step = 1;
        return 0;
    case 1:
        if (post(kMcCmdGetfile)) Mc->file_step = 2;
        return 0;
    default:
        if (McServerCmdEndCk()) return 0;
        // A directory entry without a listing is dropped, so mc_entry_check then reports no
        // directory.
        if (Mc->dir_entry && !Mc->listing) Mc->dir_entry = nullptr;
        Mc->file_step = 0;
        return 1;
    }
}

// The caller sets McFileName, the buffer, the size and the open mode, and leaves file_step at 0.
// Returns 0 while busy, then 1 or -1.
s32 mc_save_sub() {
    mc_busy_set();
    switch (Mc->file_step) {
    case 0:
        // Cleared for each file, so an earlier failure does not count against this one.
        Mc->write_failed = 0;
        if (post(kMcCmdOpen)) Mc->file_step = 1;
        return 0;
    case 1:
        if (post(kMcCmdWrite)) Mc->file_step = 2;
        return 0;
    case 2:
        if (post(kMcCmdClose)) Mc->file_step = 3;
        return 0;
    default: {
        if (McServerCmdEndCk()) return 0;
        Mc->file_step = 0;
        // A failed write fails the save even when the close that follows succeeds.
        bool ok = Mc->port_info[Mc->scr.port & 1]->result >= 0 && !Mc->write_failed;
        return ok ? 1 : -1;
    }
    }
}

s32 mc_image_check(const u8* data, u32 size) {
    // The size is tested before the sum is read, because the sum lies in the last two bytes of a
    // full image.
    if (!data || size != kMcImageSize) return 0;
    return mc_crc(data, kMcSumLength) == ee_ld16(data + kMcSumLength) ? 1 : 0;
}

s32 mc_load_sub() {
    bind_buffers();
    mc_busy_set();
    switch (Mc->file_step) {
    case 0:
        if (post(kMcCmdOpen)) Mc->file_step = 1;
        return 0;
    case 1:
        if (post(kMcCmdRead)) Mc->file_step = 2;
        return 0;
    case 2:
        if (post(kMcCmdClose)) Mc->file_step = 3;
        return 0;
    default: {
        if (McServerCmdEndCk()) return 0;
        Mc->file_step = 0;
        // The sum is taken over McBuff, so Mc->buffer must point there for the read. The size test
        // comes first, as a short read would leave old bytes in the rest of the buffer.
        bool ok = Mc->port_info[Mc->scr.port & 1]->result >= 0 && Mc->size == s32(kMcImageSize) &&
                  mc_image_check(reinterpret_cast<const u8*>(McBuff), kMcImageSize);
        return ok ? 1 : -1;
    }
    }
}
