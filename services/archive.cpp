/*
 * Loads archive files by number into main memory: plain files, packs of several entries, and
 * single packed files unpacked from a staging area. Each loader opens its file in the one shared
 * slot adxf, reads whole sectors, waits for each read to end and closes the slot, so loads cannot
 * overlap. Destinations are checked before a read starts, and errors end in archive_fail. Loads
 * into load regions are also noted in a ring, from which an address can be traced back to its
 * file.
 */
#include "services/archive.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>

#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/sif.h"
#include "platform/vclock.h"
#include "services/load_map.h"
#include "services/melt.h"

ADXF adxf;
u32 PackFileEndAdrs[kPackGroups];
u32 MeltFileEndAdrs;


namespace {

// A blocking read that has not ended after this many V-blanks never will.
constexpr int kReadWaitLimit = 3000;
constexpr int kModuleLoadTries = 1000;

// Checks the status once per V-blank. An error or the limit ends in archive_fail, so returning
// means that the data has arrived.
void wait_read(s32 file_no) {
    for (int v = 0;; v++) {
        s32 st = ADXF_GetStat(adxf);
        if (st == ADXF_STAT_READEND) return;
        if (st == ADXF_STAT_ERROR) archive_fail(file_no, "%s", kx_adxf_last_error());
        if (v >= kReadWaitLimit) archive_fail(file_no, "the read did not end after %d V-blanks", v);
        // Writing the bit clears it, so the loop waits for a new V-blank; with an old event still
        // flagged it would fall through at once and the limit would no longer count V-blanks.
        DPUT_GS_CSR(0x8);   // wait for the next V-blank event
        while (!(DGET_GS_CSR() & 0x8)) {
        }
    }
}

// Reads to the reader's own buffers (header, staging area) ...
void read_wait(s32 file_no, s32 sectors, u32 dst) {
    // The cast through u32 turns a negative sector count into a huge one, which the range check
    // then refuses.
    u8* p = archive_dst(file_no, dst, u64(u32(sectors)) * kSectorBytes);
    ADXF_ReadNw(adxf, sectors, p);
    wait_read(file_no);
}

// ... and loads into a load region.
void load_wait(s32 file_no, s32 sectors, u32 dst, s32 entry) {
    u8* p = archive_load_dst(file_no, dst, u64(u32(sectors)) * kSectorBytes, entry);
    ADXF_ReadNw(adxf, sectors, p);
    wait_read(file_no);
}

// The loads into the load regions, newest last (a ring).
struct LoadNote {
    // The end is exclusive.
    u32 start, end;   // main-memory offsets
    s32 file_no, entry;
    u32 generation;   // of console memory: a reset forgets the note
};
LoadNote g_loads[64];
u32 g_load_count;

void note_load(s32 file_no, s32 entry, u32 dst, u64 bytes) {
    const u32 start = dst & 0x0FFFFFFFu;
    // The counter keeps rising and the remainder picks the slot: load number 65 replaces the
    // first.
    LoadNote& n = g_loads[g_load_count++ % std::size(g_loads)];
    n = {start, u32(std::min<u64>(u64(start) + bytes, EE_RAM_SIZE)), file_no, entry, ee_memory_generation()};
}

// Searches from the newest note back, so where loads overlap, the later one is named. With 70
// loads counted it starts at slot 5 and ends at slot 6, the oldest kept. Notes from before a
// memory reset do not match.
const LoadNote* load_at(u32 addr) {
    const u32 at = addr & 0x0FFFFFFFu;
    const u32 kept = std::min<u32>(g_load_count, u32(std::size(g_loads)));
    for (u32 k = 1; k <= kept; k++) {
        const LoadNote& n = g_loads[(g_load_count - k) % std::size(g_loads)];
        if (n.generation == ee_memory_generation() && n.start <= at && at < n.end) return &n;
    }
    return nullptr;
}

// "file 339 (file 339 of HLX_DEMO/afs_data.afs, partition 1)"
std::string file_text(s32 file_no) {
    s32 pt, idx;
    archive_where(file_no, &pt, &idx);
    // A bad language index can give a partition outside the table, and the message about that very
    // error passes through here.
    const char* path = pt >= 0 && pt < kArchiveCount ? kArchivePaths[pt] : "(no such archive)";
    char t[160];
    std::snprintf(t, sizeof t, "file %d (file %d of %s, partition %d)", file_no, idx, path, pt);
    return t;
}

// The result may point into buf, so buf must outlive its use. A negative entry means a whole file
// and gives no prefix.
const char* entry_prefix(s32 entry, char* buf, std::size_t n) {
    if (entry < 0) return "";
    std::snprintf(buf, n, "pack entry %d: ", entry);
    return buf;
}

// The load region of dst (main memory through any view); fatal when none.
const LoadRegion& region_of(s32 file_no, u32 dst, s32 entry) {
    // The top four bits select the view and the low 28 the offset, so cached and uncached
    // addresses find the same region.
    const u32 view = dst & 0xF0000000u;
    const LoadRegion* r =
        view == 0 || view == EE_UNCACHED || view == EE_UNCACHED_ACCEL ? load_region_at(dst & 0x0FFFFFFFu) : nullptr;
    if (!r) {
        char e[32];
        archive_fail(file_no, "%sthe destination 0x%08x lies in no load region", entry_prefix(entry, e, sizeof e), dst);
    }
    return *r;
}

void close_slot() {
    if (adxf) ADXF_Close(adxf);
    // Cleared so that a second call does nothing.
    adxf = nullptr;
}

}  // namespace

u8* PackFileHeader() { return ee_ptr(EE_PACK_FILE_HEADER); }

void archive_where(s32 file_no, s32* partition, s32* index) {
    // Shared files keep their number as index in partition 1; language files count from the base.
    // With language 3, kLanguageFileBase + 5 is index 5 of partition 5. The language is read on
    // each call, so the same number can mean another file after it changes.
    if (file_no < kLanguageFileBase) {
        *partition = 1;
        *index = file_no;
    } else {
        *partition = 2 + Sys->language;
        *index = file_no - kLanguageFileBase;
    }
}

// Callers go on as though this never returns: archive_open, for one, uses its handle right after
// the null check.
void archive_fail(s32 file_no, const char* fmt, ...) {
    char why[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(why, sizeof why, fmt, ap);
    va_end(ap);
    kx_fatal("%s: %s", file_text(file_no).c_str(), why);
}

// The first comparison is unsigned, so a garbage count such as 0xFFFFFFFF is caught there. With 8
// table words and a need of 3, a count of 5 passes, 9 is too many and 2 too few. A need below 1 is
// raised to 1, so an empty pack is refused.
void archive_pack_count_check(s32 file_no, u32 count, s32 most, s32 table_words, s32 need) {
    if (count > u32(most))
        archive_fail(file_no, "the pack header counts %u entries, more than the %d its reader takes", count, most);
    if (s64(count) > table_words)
        archive_fail(file_no, "the pack holds %u entries, more than the %d words of its destination table", count,
                     table_words);
    if (need < 1) need = 1;
    if (s64(count) < need)
        archive_fail(file_no, "the pack header counts %u entries; its reader needs %d", count, need);
}

std::string archive_origin(u32 addr) {
    char t[64];
    const LoadNote* n = load_at(addr);
    if (!n) {
        std::snprintf(t, sizeof t, "the data at 0x%08x", addr);
        return t;
    }
    std::string s = file_text(n->file_no);
    if (n->entry >= 0) s += ", pack entry " + std::to_string(n->entry);
    std::snprintf(t, sizeof t, ", at 0x%08x", addr);
    return s + t;
}

// Bytes from addr to the end of the load that covers it, or 0 without a note: a load from 0x100000
// to 0x104000 gives 0x3000 at 0x101000.
u32 archive_origin_bytes(u32 addr) {
    const LoadNote* n = load_at(addr);
    return n ? n->end - (addr & 0x0FFFFFFFu) : 0;
}


// The caller owns the handle and must close it. The number and partition are checked before the
// library sees them.
ADXF archive_open(s32 file_no, s32* sectors) {
    s32 pt, idx;
    archive_where(file_no, &pt, &idx);
    if (file_no < 0) archive_fail(file_no, "a negative file number");
    if (pt >= kArchiveCount) archive_fail(file_no, "the language index %d has no archive", pt - 2);
    ADXF h = ADXF_OpenAfs(pt, idx);
    if (!h) archive_fail(file_no, "cannot be opened: %s", kx_adxf_last_error());
    *sectors = ADXF_GetFsizeSct(h);
    return h;
}

u8* archive_dst(s32 file_no, u32 dst, u64 bytes) {
    // Main memory, through any of its views; never the scratchpad or a wrap-around.
    u32 view = dst & 0xF0000000u;
    u32 off = dst & 0x0FFFFFFFu;
    // Offset 0 is refused to catch a null destination, and the 64-bit sum keeps a large size from
    // wrapping past the check.
    if ((view != 0 && view != EE_UNCACHED && view != EE_UNCACHED_ACCEL) || off == 0 || u64(off) + bytes > EE_RAM_SIZE)
        archive_fail(file_no, "%llu bytes at 0x%08x do not fit in main memory", (unsigned long long)bytes, dst);
    return ee_ram + off;
}

u8* archive_load_dst(s32 file_no, u32 dst, u64 bytes, s32 entry) {
    const LoadRegion& r = region_of(file_no, dst, entry);
    const u32 off = dst & 0x0FFFFFFFu;
    if (u64(off) + bytes > r.end) {
        char e[32];
        archive_fail(file_no, "%s%llu bytes at 0x%08x would run past the end of the load region \"%s\" (0x%08x)",
                     entry_prefix(entry, e, sizeof e), (unsigned long long)bytes, dst, r.name, r.end);
    }
    u8* p = archive_dst(file_no, dst, bytes);
    // Noted before the read begins, so the note covers the whole range the read will fill.
    note_load(file_no, entry, dst, bytes);
    return p;
}

u32 archive_unpack(bool w, u32 stored, u32 dst, s32 file_no, s32 entry) {
    const LoadRegion& region = region_of(file_no, dst, entry);
    // The unpacked size is not known yet, so only the address is checked here; room is what bounds
    // the output.
    u8* out = archive_dst(file_no, dst, 0);
    const u32 room = region.end - (dst & 0x0FFFFFFFu);
    const u8* in = ee_ptr(kMeltStaging);
    s32 r = w ? Meltw(in, out, stored, room) : Meltl(in, out, stored, room);
    char e[32];
    // Tested ahead of the general error so that the message can name the region and its end.
    if (r == MELT_ERR_OUTPUT_FULL)
        archive_fail(file_no, "%sthe data unpacked at 0x%08x would run past the end of the load region \"%s\" (0x%08x)",
                     entry_prefix(entry, e, sizeof e), dst, region.name, region.end);
    if (r < 0) archive_fail(file_no, "%sdamaged packed data: %s", entry_prefix(entry, e, sizeof e), melt_error_text(r));
    note_load(file_no, entry, dst, u32(r));
    return u32(r);
}

s32 cpFileLoad(s32 file_no, u32 dst) {
    s32 sectors;
    adxf = archive_open(file_no, &sectors);
    // Entry -1 marks a load that is not part of a pack.
    load_wait(file_no, sectors, dst, -1);
    close_slot();
    return sectors * s32(kSectorBytes);
}

// On entry a nonzero table word starts a destination group and a zero means "right after the
// previous entry"; on return each word is the entry's address, or 0 for an empty entry. With table
// {A, 0, 0}, a first entry of 3 sectors and an empty second one, the third goes to A + 3 sectors.
s32 cpPackFileLoad(s32 file_no, u32* table, s32 table_words, s32 need) {
    s32 sectors;
    adxf = archive_open(file_no, &sectors);
    if (sectors < 1) archive_fail(file_no, "a pack file without its header sector");
    read_wait(file_no, 1, EE_PACK_FILE_HEADER);
    const u8* header = PackFileHeader();
    u32 count = ee_ld32(header);
    // Must come before the table is touched, since the loop writes one word per entry.
    archive_pack_count_check(file_no, count, kPackHeaderEntries, table_words, need);
    u32 run_dst = count > 0 ? table[0] : 0;
    u32 run_size = 0;
    s32 group = -1;
    for (u32 i = 0; i < count; i++) {
        u32 word = ee_ld32(header + 4 + 4 * i);
        if (word == 0) {
            if (table[i]) {
                // An empty entry with an address still opens a group, so later entries follow from
                // that address.
                if (++group >= kPackGroups) archive_fail(file_no, "the pack has more than %d destination groups", kPackGroups);
                run_dst = table[i];
                run_size = 0;
            }
            table[i] = 0;
            continue;
        }
        if (table[i]) {
            if (++group >= kPackGroups) archive_fail(file_no, "the pack has more than %d destination groups", kPackGroups);
            run_dst = table[i];
        } else {
            run_dst += run_size;
            table[i] = run_dst;
        }
        u32 dst = run_dst;
        // The low 30 bits count stored sectors; bit 30 selects Meltw and bit 31 Meltl. 0x40000003
        // is 3 sectors for Meltw, which also wins if both bits are set.
        s32 stored_sct = s32(word & 0x3fffffff);
        bool w = word & 0x40000000u;
        bool l = word & 0x80000000u;
        u32 size;
        if (w || l) {
            // read_wait checks only against main memory, so without this a large entry would
            // overwrite what follows the staging area.
            if (u64(u32(stored_sct)) * kSectorBytes > kMeltStagingBytes)
                archive_fail(file_no, "pack entry %u holds %d sectors, more than the staging area's %u bytes", i,
                             stored_sct, kMeltStagingBytes);
            // Reads continue from the current file position, after the header sector, so entries
            // must be read in order, and skipped ones take up no sectors.
            read_wait(file_no, stored_sct, kMeltStaging);
            size = archive_unpack(w, u32(stored_sct) * kSectorBytes, dst, file_no, s32(i));
        } else {
            load_wait(file_no, stored_sct, dst, s32(i));
            size = u32(stored_sct) * kSectorBytes;
        }
        run_size = sector_round(size);
        // Overwritten by each loaded entry of the group, so the last one's end remains.
        if (group >= 0) PackFileEndAdrs[group] = dst + run_size;
    }
    close_slot();
    // The size of the pack file itself, not of the unpacked data.
    return sectors * s32(kSectorBytes);
}

s32 cpMeltFileLoad(s32 file_no, u32 dst) {
    s32 sectors;
    adxf = archive_open(file_no, &sectors);
    if (u64(u32(sectors)) * kSectorBytes > kMeltStagingBytes)
        archive_fail(file_no, "a packed file of %d sectors, more than the staging area's %u bytes", sectors,
                     kMeltStagingBytes);
    read_wait(file_no, sectors, kMeltStaging);
    // The whole file is in staging by now, so the slot can be freed before unpacking.
    close_slot();
    u32 size = sector_round(archive_unpack(true, u32(sectors) * kSectorBytes, dst, file_no, -1));
    MeltFileEndAdrs = dst + size;
    return s32(size);
}

// A pack sets only the groups in which it loads something; clearing first makes the others read 0.
void PackFileEndAdrsInit() {
    for (auto& a : PackFileEndAdrs) a = 0;
}

void cpIopModuleLoad(s32 module_no, s32 arg_len, const char* arg) {
    // Keeps the index within modules 0 to 10.
    if (module_no < 0 || module_no >= 11) kx_fatal("cpIopModuleLoad: no module %d", module_no);
    std::printf("%s\n", hdfloc[module_no]);
    // Retries at once after a negative result; the failure of try 1000 is fatal.
    for (int tries = 1; sceSifLoadModule(hdfloc[module_no], arg_len, arg) < 0; tries++) {
        if (tries >= kModuleLoadTries)
            kx_fatal("the module %s did not load after %d tries", hdfloc[module_no], tries);
    }
}
