/*
 * Serves AFS archives to the game through numbered partitions, polled file handles and a
 * whole-file read for streamed audio. Loading or mounting a partition parses its table into a
 * directory of offsets and sizes, and opening a file binds a handle slot to one entry of it. A
 * read is only scheduled at first: the bytes reach console memory when ADXF_GetStat is called at
 * or after the due V-blank. Partitions, handles and the path cache all live in the single state g.
 * The file list has to be loaded before a partition for its cached host paths to be used.
 */
#include "platform/adxf.h"

#include "platform/adx_afs.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/disc.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"

// One slot of the fixed handle table; an ADXF handle is a pointer to such a slot. The position
// moves when a read completes, not when it is requested.
struct AdxfObj {
    bool used;
    s32 pt;
    s32 index;
    u32 sectors;    // the file's size in sectors
    u32 pos;        // current position in sectors
    s32 stat;
    u32 req_sectors;
    u32 buf_addr;   // console address of the running read
    u64 due;        // V-blank count at which the running read ends
};

namespace {

// Backed either by an open host file or by a private copy in memory; a null file selects the
// memory. Directory entries are checked against size when the archive is installed, and later
// reads rely on that.
struct Partition {
    s32 stat = 0;   // 0 none
    std::string name;     // console path (or the memory archive's name)
    std::string host;     // host path, empty for a memory archive
    std::FILE* file = nullptr;
    std::vector<u8> memory;
    u64 size = 0;
    std::vector<KxAfsEntry> dir;
};

struct State {
    Partition pt[ADXF_MAX_PARTITIONS];
    AdxfObj handle[ADXF_MAX_OPEN];
    u32 latency = 2;
    std::string last_error;
    // Filled in file-list order, so the same disc path can appear twice.
    std::vector<std::pair<std::string, std::string>> cache;   // disc path -> host path
} g;

void error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats into a fixed buffer, so a message is cut at 1023 characters. The text stays the last
// error until another one replaces it or the state is reset.
void error(const char* fmt, ...) {
    char msg[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(msg, sizeof msg, fmt, ap);
    va_end(ap);
    g.last_error = msg;
    kx_log("adxf", "%s", msg);
}

// The raw file pointer has no owner that closes it, so it must be closed before the assignment
// wipes it. The assignment also drops the directory and puts stat back to 0.
void close_partition(Partition& p) {
    if (p.file) std::fclose(p.file);
    p = Partition{};
}

// Disc paths as the cache keys them: no device, no version, '/' separated, upper case.
std::string cache_key(const char* path) {
    std::vector<std::string> names;
    std::string why;
    if (!kx_disc_split(path, &names, &why)) return "";
    std::string k;
    for (auto& n : names) {
        if (!k.empty()) k += '/';
        // The cast keeps bytes above 127 from reaching toupper as negative values, which is
        // undefined.
        for (char c : n) k += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return k;
}

// The memory branch copies without a bounds check, so callers must keep at + n within p.size.
bool read_at(Partition& p, u64 at, u8* dst, std::size_t n) {
    if (!p.file) {
        std::memcpy(dst, p.memory.data() + at, n);
        return true;
    }
    if (::fseeko(p.file, off_t(at), SEEK_SET) != 0) return false;
    return std::fread(dst, 1, n, p.file) == n;
}

// Reads in two steps, because the table's length is known only once the count is: 8 bytes first,
// then the whole table. Three files give 8 + 8 * 3 = 32 bytes. p.size must already be set.
bool install(Partition& p, std::string* err) {
    u8 head8[8];
    if (p.size < 8 || !read_at(p, 0, head8, 8)) {
        *err = "shorter than an AFS header";
        return false;
    }
    s64 count = kx_afs_count(head8, 8, p.size, err);
    if (count < 0) return false;
    std::vector<u8> head(std::size_t(8 + 8 * count));
    if (!read_at(p, 0, head.data(), head.size())) {
        *err = "its file table cannot be read";
        return false;
    }
    return kx_afs_parse(head.data(), head.size(), p.size, &p.dir, err);
}

// The range is tested before used is read, so a null or foreign pointer is not dereferenced.
AdxfObj* valid(ADXF h) {
    if (h < g.handle || h >= g.handle + ADXF_MAX_OPEN || !h->used) return nullptr;
    return h;
}

// Ends the running read of h when its time has come.
void service(AdxfObj* h) {
    if (h->stat != ADXF_STAT_READING || kx_vclock_vblanks() < h->due) return;
    Partition& p = g.pt[h->pt];
    const KxAfsEntry& e = p.dir[std::size_t(h->index)];
    // Widened to 64 bits before multiplying, so the position cannot wrap at 4 GB.
    u64 at = u64(e.offset) + u64(h->pos) * ADXF_SECTOR_SIZE;
    u64 n = u64(h->req_sectors) * ADXF_SECTOR_SIZE;
    u8* dst = ee_ptr_checked(h->buf_addr, u32(n));
    // The last sector of a file may reach past the archive's end: those bytes read as 0.
    u64 have = at < p.size ? p.size - at : 0;
    // With 2048-byte sectors, a one-sector read at 4096 in a 5000-byte archive has 904 bytes to
    // copy, and the remaining 1144 are zeroed below. Inside the archive, the tail of a file's last
    // sector simply receives whatever bytes follow the file.
    if (have > n) have = n;
    if (!dst || (have && !read_at(p, at, dst, std::size_t(have)))) {
        error("read of file %d of %s failed: the archive is shorter than its table says", h->index, p.name.c_str());
        h->stat = ADXF_STAT_ERROR;
        return;
    }
    std::memset(dst + have, 0, std::size_t(n - have));
    // Advancing here lets the next read continue where this one ended; a failed read leaves the
    // position alone.
    h->pos += h->req_sectors;
    h->stat = ADXF_STAT_READEND;
}

}  // namespace

// Returns the file count, or -1 with the reason in err. It needs just the first 8 bytes, so
// install can call it before it has the table.
s64 kx_afs_count(const u8* head, std::size_t head_size, u64 archive_size, std::string* err) {
    if (head_size < 8 || archive_size < 8) {
        *err = "shorter than an AFS header";
        return -1;
    }
    if (std::memcmp(head, "AFS", 3) != 0 || (head[3] != 0 && head[3] != ' ')) {
        *err = "not an AFS archive (bad magic)";
        return -1;
    }
    u32 count = ee_ld32(head + 4);
    // Two files need at least 8 + 16 = 24 bytes of archive. The limit also bounds the buffer that
    // install allocates from this number.
    if (count > 0xffff || 8 + 8 * u64(count) > archive_size) {
        *err = "its file count (" + std::to_string(count) + ") does not fit in the archive";
        return -1;
    }
    return s64(count);
}

// On failure out is left empty, never partly filled.
bool kx_afs_parse(const u8* head, std::size_t head_size, u64 archive_size, std::vector<KxAfsEntry>* out,
                  std::string* err) {
    out->clear();
    s64 count = kx_afs_count(head, head_size, archive_size, err);
    if (count < 0) return false;
    u64 table_end = 8 + 8 * u64(count);
    if (head_size < table_end) {
        *err = "its file table is cut short";
        return false;
    }
    out->reserve(std::size_t(count));
    for (s64 i = 0; i < count; i++) {
        KxAfsEntry e{ee_ld32(head + 8 + 8 * i), ee_ld32(head + 12 + 8 * i)};
        // Empty entries stay in the list, since a file's number is its index there. Other entries
        // must start at or after the table's end, for example at 24 or later with two files, and
        // the end is summed in 64 bits so that it cannot wrap.
        if (e.offset == 0) {
            e.size = 0;   // an empty entry
        } else if (e.offset < table_end || u64(e.offset) + e.size > archive_size) {
            *err = "file " + std::to_string(i) + " (offset " + std::to_string(e.offset) + ", " +
                   std::to_string(e.size) + " bytes) lies outside the archive's data";
            out->clear();
            return false;
        }
        out->push_back(e);
    }
    return true;
}

// The work is finished on return, with no loading state to wait through. Bad arguments give -1,
// while an archive that cannot be opened or parsed goes to kx_fatal.
s32 ADXF_LoadPartitionNw(s32 ptid, const char* fname, void*, void*) {
    if (ptid < 0 || ptid >= ADXF_MAX_PARTITIONS || !fname) {
        error("partition %d: refused", ptid);
        return -1;
    }
    Partition& p = g.pt[ptid];
    close_partition(p);
    p.name = fname;
    std::string key = cache_key(fname);
    // The loop runs on after a match, so the last of several equal keys wins. A refused path has
    // an empty key, which the cache never holds.
    for (auto& c : g.cache)
        if (c.first == key) p.host = c.second;
    if (p.host.empty()) p.host = kx_disc_require(fname);   // a missing archive ends the run here
    std::string why;
    p.file = kx_disc_open(p.host, &why);
    if (!p.file) kx_fatal("the archive %s: %s", fname, why.c_str());
    ::fseeko(p.file, 0, SEEK_END);
    // Set before install, which checks the header and every entry against it.
    p.size = u64(::ftello(p.file));
    std::string err;
    if (!install(p, &err)) kx_fatal("the archive %s ('%s') is damaged: %s", fname, p.host.c_str(), err.c_str());
    p.stat = ADXF_PTSTAT_LOADED;
    kx_log("adxf", "partition %d: %s, %zu files", ptid, fname, p.dir.size());
    return 0;
}

// Copies the data, so the caller may release its buffer afterwards. Whatever the partition held
// before is gone even when the new archive is refused.
bool kx_adxf_mount_memory(s32 ptid, const u8* data, std::size_t size, const char* name) {
    if (ptid < 0 || ptid >= ADXF_MAX_PARTITIONS) return false;
    Partition& p = g.pt[ptid];
    close_partition(p);
    p.name = name ? name : "(memory)";
    p.memory.assign(data, data + size);
    p.size = size;
    std::string err;
    if (!install(p, &err)) {
        error("archive %s refused: %s", p.name.c_str(), err.c_str());
        close_partition(p);
        return false;
    }
    p.stat = ADXF_PTSTAT_LOADED;
    return true;
}

s32 ADXF_GetPtStat(s32 ptid) {
    if (ptid < 0 || ptid >= ADXF_MAX_PARTITIONS) return ADXF_PTSTAT_ERROR;
    // A partition that was never loaded has stat 0 and is reported as an error.
    return g.pt[ptid].stat ? g.pt[ptid].stat : ADXF_PTSTAT_ERROR;
}

// Reads at once, without a handle or the latency, and returns the exact byte size rather than
// whole sectors. Being a strong definition, it takes the place of the weak one when both are
// linked.
bool adx_afs_file_bytes(int partition, int file_no, std::vector<u8>& out) {
    out.clear();
    if (partition < 0 || partition >= ADXF_MAX_PARTITIONS || g.pt[partition].stat != ADXF_PTSTAT_LOADED) {
        error("stream file %d: partition %d is not loaded", file_no, partition);
        return false;
    }
    Partition& p = g.pt[partition];
    if (file_no < 0 || std::size_t(file_no) >= p.dir.size()) {
        error("stream file %d: %s holds only %zu files", file_no, p.name.c_str(), p.dir.size());
        return false;
    }
    const KxAfsEntry& e = p.dir[std::size_t(file_no)];
    out.resize(e.size);
    // An empty file skips the read and succeeds with out empty, so only the return value tells it
    // from a failure.
    if (e.size && !read_at(p, e.offset, out.data(), e.size)) {
        error("stream file %d of %s cannot be read", file_no, p.name.c_str());
        out.clear();
        return false;
    }
    return true;
}

ADXF ADXF_OpenAfs(s32 ptid, s32 flid) {
    if (ptid < 0 || ptid >= ADXF_MAX_PARTITIONS || g.pt[ptid].stat != ADXF_PTSTAT_LOADED) {
        error("open of file %d: partition %d is not loaded", flid, ptid);
        return nullptr;
    }
    Partition& p = g.pt[ptid];
    if (flid < 0 || std::size_t(flid) >= p.dir.size()) {
        error("open of file %d: %s holds only %zu files", flid, p.name.c_str(), p.dir.size());
        return nullptr;
    }
    for (auto& h : g.handle) {
        if (h.used) continue;
        // Clears the position and status left by the slot's previous user.
        h = AdxfObj{};
        h.used = true;
        h.pt = ptid;
        h.index = flid;
        // Rounds up: with 2048-byte sectors, 5000 bytes make 3 sectors and an empty file makes 0.
        h.sectors = u32((u64(p.dir[std::size_t(flid)].size) + ADXF_SECTOR_SIZE - 1) / ADXF_SECTOR_SIZE);
        h.stat = ADXF_STAT_STOP;
        return &h;
    }
    error("open of file %d of %s: more than %d files open", flid, p.name.c_str(), ADXF_MAX_OPEN);
    return nullptr;
}

void ADXF_Close(ADXF adxf) {
    // A read still pending is dropped without touching its buffer, because only a handle in use is
    // serviced.
    if (AdxfObj* h = valid(adxf)) h->used = false;
}

// Checks and records the request but copies nothing, so the buffer must stay valid until
// ADXF_GetStat reports the end. Returns the sector count, or -1; on an open handle a refusal also
// sets the error status.
s32 ADXF_ReadNw(ADXF adxf, s32 nsct, void* buf) {
    AdxfObj* h = valid(adxf);
    if (!h) {
        error("read on a handle that is not open");
        return -1;
    }
    const char* name = g.pt[h->pt].name.c_str();
    // The status leaves READING only through ADXF_GetStat, so a caller must poll even after the
    // due time before reading again. The refusal also cancels the read in progress.
    if (h->stat == ADXF_STAT_READING) {
        error("read of file %d of %s started while a read runs", h->index, name);
        h->stat = ADXF_STAT_ERROR;
        return -1;
    }
    // The sign is tested first because a negative count would wrap in the unsigned sum: -1 at
    // sector 2 would come out as 1 and pass. At sector 2 of 3, a request for 2 sectors is refused.
    if (nsct < 0 || u64(h->pos) + u64(nsct) > h->sectors) {
        error("read of %d sectors at sector %u passes the end of file %d of %s (%u sectors)", nsct, h->pos, h->index,
              name, h->sectors);
        h->stat = ADXF_STAT_ERROR;
        return -1;
    }
    u64 bytes = u64(nsct) * ADXF_SECTOR_SIZE;
    u32 addr = ee_contains(buf) ? ee_addr(buf) : 0;
    if (!addr || bytes > 0xffffffffull || !ee_ptr_checked(addr, u32(bytes))) {
        error("read of %d sectors of file %d of %s: the destination is not inside console memory", nsct, h->index,
              name);
        h->stat = ADXF_STAT_ERROR;
        return -1;
    }
    h->req_sectors = u32(nsct);
    h->buf_addr = addr;
    // With latency 2, a read started at V-blank 100 still reports READING at 101 and can complete
    // from 102 on.
    h->due = kx_vclock_vblanks() + g.latency;
    h->stat = ADXF_STAT_READING;
    return nsct;
}

s32 ADXF_GetFsizeSct(ADXF adxf) {
    AdxfObj* h = valid(adxf);
    return h ? s32(h->sectors) : -1;
}

// Polling is what drives a read to completion; nothing else calls service.
s32 ADXF_GetStat(ADXF adxf) {
    AdxfObj* h = valid(adxf);
    if (!h) return ADXF_STAT_ERROR;
    service(h);
    return h->stat;
}

void ADXPS2_SetupHostFs(void*) { kx_log("adxf", "host file system: not used"); }
void ADXPS2_SetupDvdFs(void*) { kx_log("adxf", "disc file system ready"); }
// Only logs the values, but prio must point to at least four of them.
void ADXPS2_SetupThrd(s32* prio) {
    if (prio) kx_log("adxf", "thread priorities %d %d %d %d", prio[0], prio[1], prio[2], prio[3]);
}

namespace {

// One line of a text file, without its line end; false at the end or on a
// read error (ferror tells which).
bool read_line(std::FILE* f, std::string* line) {
    line->clear();
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') *line += char(c);
    // A blank line counts as a line, and so does a last line that lacks its line end.
    return c != EOF || !line->empty();
}

}  // namespace

// The list is optional: each failure is logged and leaves the cache empty or shorter, and
// ADXF_LoadPartitionNw then looks the path up itself.
void ADXPS2_LoadFcacheDvd(AdxFcacheParam* prm) {
    g.cache.clear();
    if (!prm || !prm->flist) return;
    std::string why;
    std::string host = kx_disc_resolve(prm->flist, &why);
    if (host.empty()) {
        kx_log("adxf", "no file list (%s); files are looked up without it", why.c_str());
        return;
    }
    std::FILE* in = kx_disc_open(host, &why);
    if (!in) {
        kx_log("adxf", "the file list %s: %s; files are looked up without it", prm->flist, why.c_str());
        return;
    }
    std::string line;
    bool head = read_line(in, &line);
    if (std::ferror(in)) {
        kx_log("adxf", "the file list '%s' cannot be read: %s; files are looked up without it", host.c_str(),
               std::strerror(errno));
        std::fclose(in);
        return;
    }
    // Only the start of the line is compared, so a trailing carriage return does no harm.
    if (!head || line.rfind("KXFLIST 1", 0) != 0) {
        kx_log("adxf", "'%s' is not a file list of this program; files are looked up without it", host.c_str());
        std::fclose(in);
        return;
    }
    // The limit counts cached files, not lines; skipped lines do not use it up.
    while (s32(g.cache.size()) < prm->max_files && read_line(in, &line)) {
        std::istringstream ls(line);
        unsigned long long size = 0;
        std::string path;
        // Each line is a size followed by a path, which ends at the first white space. Lines that
        // do not fit are passed over silently.
        if (!(ls >> size >> path)) continue;
        std::string key = cache_key(path.c_str());
        std::string file = key.empty() ? "" : kx_disc_resolve(path.c_str(), &why);
        if (file.empty()) {
            kx_log("adxf", "file list: '%s' skipped (%s)", path.c_str(), key.empty() ? "refused" : why.c_str());
            continue;
        }
        struct stat st;
        unsigned long long real = ::stat(file.c_str(), &st) == 0 ? u64(st.st_size) : 0;
        // A size mismatch is only reported; the file is cached all the same.
        if (real != size)
            kx_log("adxf", "file list: '%s' holds %llu bytes, the list says %llu", path.c_str(), real, size);
        g.cache.emplace_back(key, file);
    }
    if (std::ferror(in))
        kx_log("adxf", "the file list '%s' cannot be read past its first %zu files: %s", host.c_str(),
               g.cache.size(), std::strerror(errno));
    std::fclose(in);
    kx_log("adxf", "file list '%s': %zu files cached", prm->flist, g.cache.size());
}

// Returns the normalised upper-case disc paths in list order, not the host paths.
std::vector<std::string> kx_adxf_cached_files() {
    std::vector<std::string> out;
    for (auto& c : g.cache) out.push_back(c.first);
    return out;
}

void kx_adxf_reset() {
    for (auto& p : g.pt) close_partition(p);
    for (auto& h : g.handle) h = AdxfObj{};
    g.latency = 2;
    g.last_error.clear();
    g.cache.clear();
}

// Applies to reads started afterwards, since a running read keeps its due time. With 0, the first
// poll completes the read.
void kx_adxf_set_latency(u32 vblanks) { g.latency = vblanks; }
// The pointer refers to the stored string, so copy the text if it must outlast the next error or
// reset. A later success does not clear it.
const char* kx_adxf_last_error() { return g.last_error.c_str(); }
