/*
 * Works through file reads, unpacking and deferred calls strictly one after another. The push
 * functions fill slots of BgLdQueBuff; each BgLoad call hands the slot at Blw->index to its
 * handler, which starts a read or polls it and finishes the slot once its work is complete. The
 * read handlers share the handle adxf, and packed data also shares one staging area, which holds
 * together because only the current entry is ever active. The function queue has its own ring and
 * indexes, and FuncQueExec drains it without touching Blw.
 */
#include "services/bgload.h"

#include <cstdarg>
#include <cstring>

#include "engine/system_work.h"
#include "platform/memory.h"
#include "services/archive.h"

BgLdWork BgLdWork_;
BgLdWork* Blw = &BgLdWork_;
BgLdQue BgLdQueBuff[kBgQueEntries];
u32 BgFuncBuff[kBgRingWords];
u8 BgFuncEnq, BgFuncDeq;
std::uintptr_t FuncQueBuff[kBgRingWords];
u8 FuncQueEnq, FuncQueDeq;

// The order must match the values BG_FILE to BG_FUNC, since BgLoad indexes this table with
// q->kind.
void (*const bgld_jmp_tbl[5])(BgLdQue*) = {bg_load_file, bg_load_pack_file, bg_load_melt_file, bg_load_melt_filep,
                                           bg_call_func};

namespace {

// Masking wraps an index only while kBgRingWords is a power of two: slot 127 steps to (127 + 1) &
// 127 = 0.
constexpr u8 kRingMask = kBgRingWords - 1;

// Blw->count is a u8 and wraps at 256, the length of BgLdQueBuff, so it needs no mask. The slot is
// cleared because it may still hold fields of an entry from an earlier lap.
BgLdQue* BgQuePush(s8 kind) {
    if (Blw->busy == 0) Blw->busy = 1;
    BgLdQue* q = &BgLdQueBuff[Blw->count];
    *q = BgLdQue{};
    q->state = 1;
    q->kind = kind;
    Blw->count++;
    return q;
}

// Once index catches up with count nothing is pending, and busy falls to 0, the state that set
// routines wait for.
void finish(BgLdQue* q) {
    q->state = 0;
    q->step = 0;
    q->count = 0;
    Blw->index++;
    if (Blw->index == Blw->count) Blw->busy = 0;
}

// The file's size in bytes, through a handle of the producer's own.
s32 file_bytes(s32 file_no) {
    s32 sectors;
    ADXF h = archive_open(file_no, &sectors);
    ADXF_Close(h);
    return sectors * s32(kSectorBytes);
}

void close_slot() {
    if (adxf) ADXF_Close(adxf);
    adxf = nullptr;
}

// Starts reading sectors in the open file of the slot: to the reader's own
// buffers (header, staging area) ...
void start_read(s32 file_no, s32 sectors, u32 dst) {
    ADXF_ReadNw(adxf, sectors, archive_dst(file_no, dst, u64(u32(sectors)) * kSectorBytes));
}

// ... or into a load region (entry >= 0: a pack entry).
void start_load(s32 file_no, s32 sectors, u32 dst, s32 entry) {
    ADXF_ReadNw(adxf, sectors, archive_load_dst(file_no, dst, u64(u32(sectors)) * kSectorBytes, entry));
}

// True when the slot's read has ended; a failed read is fatal.
bool read_ended(s32 file_no) {
    s32 st = ADXF_GetStat(adxf);
    if (st == ADXF_STAT_ERROR) archive_fail(file_no, "%s", kx_adxf_last_error());
    return st == ADXF_STAT_READEND;
}

// Replaces the byte size in q->count with the sector count, which end_melt multiplies back into
// the stored length.
void start_melt_read(BgLdQue* q) {
    s32 sectors;
    adxf = archive_open(q->file_no, &sectors);
    if (u64(u32(sectors)) * kSectorBytes > kMeltStagingBytes)
        archive_fail(q->file_no, "a packed file of %d sectors, more than the staging area's %u bytes", sectors,
                     kMeltStagingBytes);
    q->count = sectors;
    start_read(q->file_no, sectors, kMeltStaging);
}

void end_melt(BgLdQue* q, u32 dst) {
    // finish zeroes q->count, so the file number and stored length are taken out beforehand.
    s32 file_no = q->file_no;
    u32 stored = u32(q->count) * kSectorBytes;
    close_slot();
    finish(q);
    u32 size = sector_round(archive_unpack(true, stored, dst, file_no, -1));
    MeltFileEndAdrs = dst + size;
}

// A call of more than 8 words is not made.
void call(BgCallFn f, s32 argc, const u32* a) {
    if (argc >= 0 && argc <= 8) f(a);
}

// Pending entries and queued calls are dropped without being run, and a read in progress loses its
// handle.
void clear_all() {
    *Blw = BgLdWork{};
    std::memset(BgLdQueBuff, 0, sizeof BgLdQueBuff);
    close_slot();
    bg_func_init();
    func_que_init();
}

}  // namespace

s32 BgFileLoad(s32 file_no, u32 dst) {
    s32 size = file_bytes(file_no);
    BgLdQue* q = BgQuePush(BG_FILE);
    q->file_no = file_no;
    q->dst = dst;
    q->count = size;
    return size;
}

// The table is kept by pointer and rewritten while the pack loads, so it must outlive the entry.
// Going in, a nonzero word opens a destination group at that address and 0 means directly after
// the preceding data; coming out, each processed word holds its entry's address, or 0 for an empty
// entry.
s32 BgPackFileLoad(s32 file_no, u32* table, s32 table_words, s32 need) {
    s32 size = file_bytes(file_no);
    BgLdQue* q = BgQuePush(BG_PACK);
    q->file_no = file_no;
    q->table = table;
    q->table_words = table_words;
    q->need = need;
    q->count = size;
    return size;
}

s32 BgMeltFileLoad(s32 file_no, u32 dst) {
    s32 size = file_bytes(file_no);
    BgLdQue* q = BgQuePush(BG_MELT);
    q->file_no = file_no;
    q->dst = dst;
    q->count = size;
    return size;
}

// The variable is read only when unpacking starts, so an entry queued earlier can still set it. It
// must stay alive until then.
s32 BgMeltFileLoadP(s32 file_no, u32* dst_var) {
    s32 size = file_bytes(file_no);
    BgLdQue* q = BgQuePush(BG_MELT_P);
    q->file_no = file_no;
    q->dst_var = dst_var;
    q->count = size;
    return size;
}

// The argument words carry no marker in BgFuncBuff; q->count alone tells bg_call_func how many to
// take, so words and entries must be consumed in push order.
void BgFunc(BgCallFn func, s32 argc, ...) {
    va_list ap;
    va_start(ap, argc);
    for (s32 i = 0; i < argc; i++) {
        BgFuncBuff[BgFuncEnq] = va_arg(ap, u32);
        BgFuncEnq = (BgFuncEnq + 1) & kRingMask;
    }
    va_end(ap);
    BgLdQue* q = BgQuePush(BG_FUNC);
    q->func = func;
    q->count = argc;
}

// A call occupies 2 + argc slots: the function, the count, then the words. Equal indexes mean an
// empty ring, so fewer than 128 words may be pending.
void FuncQuePush(BgCallFn func, s32 argc, ...) {
    auto push = [](std::uintptr_t w) {
        FuncQueBuff[FuncQueEnq] = w;
        FuncQueEnq = (FuncQueEnq + 1) & kRingMask;
    };
    push(reinterpret_cast<std::uintptr_t>(func));
    push(std::uintptr_t(u32(argc)));
    va_list ap;
    va_start(ap, argc);
    for (s32 i = 0; i < argc; i++) push(va_arg(ap, u32));
    va_end(ap);
}

void FuncQueExec() {
    // The end index is read again on each round, so a call pushed by a running function is
    // executed in this same pass.
    while (FuncQueDeq != FuncQueEnq) {
        auto take = []() {
            std::uintptr_t w = FuncQueBuff[FuncQueDeq];
            FuncQueDeq = (FuncQueDeq + 1) & kRingMask;
            return w;
        };
        auto f = reinterpret_cast<BgCallFn>(take());   // pushed from a BgCallFn
        s32 argc = s32(u32(take()));
        u32 a[8] = {};
        for (s32 i = 0; i < argc; i++) {
            u32 w = u32(take());
            // Words past the eighth are still taken off the ring; otherwise the next round would
            // read one of them as a function.
            if (i < 8) a[i] = w;
        }
        call(f, argc, a);
    }
}

s32 BgLoad() {
    if (Blw->busy == 1) {
        BgLdQue* q = &BgLdQueBuff[Blw->index];
        bgld_jmp_tbl[q->kind](q);
    }
    return Blw->busy;
}

s32 BgLoadStatus() { return Blw->busy; }
void BgLoadInit() { clear_all(); }

s32 BgLoadStop() {
    clear_all();
    return 0;
}

void bg_func_init() { BgFuncEnq = BgFuncDeq = 0; }
void func_que_init() { FuncQueEnq = FuncQueDeq = 0; }

void bg_load_file(BgLdQue* q) {
    if (q->step == 0) {
        q->step = 1;
        s32 sectors;
        adxf = archive_open(q->file_no, &sectors);
        start_load(q->file_no, sectors, q->dst, -1);
    }
    // The call that starts the read also reaches this test, and later calls come straight here.
    if (!read_ended(q->file_no)) return;
    close_slot();
    finish(q);
}

void bg_load_pack_file(BgLdQue* q) {
    const u8* header = PackFileHeader();
    if (q->step == 0) {
        q->step = 1;
        q->running_dst = q->table_words > 0 && q->table[0] ? q->table[0] : kBgPackDefaultDst;
        s32 sectors;
        adxf = archive_open(q->file_no, &sectors);
        if (sectors < 1) archive_fail(q->file_no, "a pack file without its header sector");
        q->pack_index = 0;
        q->cur_size = 0;
        q->melt_bits = 0;
        q->group = -1;
        start_read(q->file_no, 1, EE_PACK_FILE_HEADER);
    }
    if (!read_ended(q->file_no)) return;
    // Runs when a packed entry's read has ended. pack_index was already advanced, hence the - 1,
    // and cur_size changes from the stored to the unpacked size.
    if (q->melt_bits == 0x40 || q->melt_bits == 0x80)
        q->cur_size = archive_unpack(q->melt_bits == 0x40, q->cur_size, q->running_dst, q->file_no, q->pack_index - 1);
    q->cur_size = sector_round(q->cur_size);
    // Overwritten after each entry of the group, so it ends up as the end of the group's last
    // data.
    if (q->group >= 0) PackFileEndAdrs[q->group] = q->running_dst + q->cur_size;
    u32 full_count = ee_ld32(header);
    s8 count = s8(full_count & 0xff);
    // pack_index is 0 only on the pass after the header read, so the count is checked once, before
    // the table is indexed.
    if (q->pack_index == 0) archive_pack_count_check(q->file_no, full_count, kBgPackMaxEntries, q->table_words, q->need);
    for (;;) {
        if (q->pack_index >= count) {
            close_slot();
            finish(q);
            return;
        }
        s32 i = q->pack_index;
        u32 word = ee_ld32(header + 4 + 4 * i);
        if (word == 0) {
            // An empty entry with its own address still opens a group. cur_size becomes 0 so that
            // the next entry without an address starts exactly there.
            if (q->table[i]) {
                q->running_dst = q->table[i];
                if (++q->group >= kPackGroups)
                    archive_fail(q->file_no, "the pack has more than %d destination groups", kPackGroups);
                q->cur_size = 0;
            }
            q->table[i] = 0;
            q->pack_index++;
            continue;
        }
        // With table {A, 0, 0, B} and unpacked entries of 2, 0, 3 and 1 sectors, entry 0 goes to
        // A, entry 1 becomes 0, entry 2 goes to A plus 2 sectors, and entry 3 opens a new group at
        // B.
        if (q->table[i] == 0) {
            q->running_dst += q->cur_size;
            q->table[i] = q->running_dst;
        } else {
            if (++q->group >= kPackGroups)
                archive_fail(q->file_no, "the pack has more than %d destination groups", kPackGroups);
            q->running_dst = q->table[i];
        }
        q->melt_bits = u8(word >> 24) & 0xc0;
        if (q->melt_bits == 0xc0) q->melt_bits = 0x40;   // both bits: Meltw
        u32 sectors = word & 0x3fffffff;
        q->cur_size = sectors * kSectorBytes;
        q->pack_index++;
        if (q->melt_bits) {
            // Computed in 64 bits because a sector count of up to 30 bits could wrap a 32-bit
            // product and slip under the limit.
            if (u64(sectors) * kSectorBytes > kMeltStagingBytes)
                archive_fail(q->file_no, "pack entry %d holds %u sectors, more than the staging area's %u bytes", i,
                             sectors, kMeltStagingBytes);
            start_read(q->file_no, s32(sectors), kMeltStaging);
        } else {
            start_load(q->file_no, s32(sectors), q->running_dst, i);
        }
        return;
    }
}

void bg_load_melt_file(BgLdQue* q) {
    if (q->step == 0) {
        q->step = 1;
        start_melt_read(q);
    }
    if (!read_ended(q->file_no)) return;
    end_melt(q, q->dst);
}

void bg_load_melt_filep(BgLdQue* q) {
    if (q->step == 0) {
        q->step = 1;
        start_melt_read(q);
    }
    if (!read_ended(q->file_no)) return;
    end_melt(q, *q->dst_var);
}

void bg_call_func(BgLdQue* q) {
    u32 a[8] = {};
    for (s32 i = 0; i < q->count; i++) {
        u32 w = BgFuncBuff[BgFuncDeq];
        BgFuncDeq = (BgFuncDeq + 1) & kRingMask;
        if (i < 8) a[i] = w;
    }
    call(q->func, q->count, a);
    // A function that calls BgLoadStop has cleared this slot and both indexes; finishing it then
    // would move index past count.
    if (q->state) finish(q);   // unless the call stopped the queue
}
