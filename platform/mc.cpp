#include "platform/mc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPorts = 2;
constexpr int kMaxFds = 3;
constexpr int kDefaultCapacity = 8000;
constexpr const char* kCardRecord = ".kxcard";
constexpr const char* kTempPrefix = ".kxtmp-";

struct Card {
    bool loaded = false;    // state read from (or made in) the folder
    bool present = false;
    bool formatted = true;
    u32 id = 0;
    int capacity = kDefaultCapacity;
};

struct OpenFile {
    bool used = false;
    int port = 0;
    u32 card_id = 0;
    fs::path path;
    std::vector<u8> data;
    std::size_t pos = 0;
    int mode = 0;
    bool dirty = false;
    bool failed = false;
};

struct Pending {
    bool active = false;
    int func = 0;
    int polls_left = 0;
    std::function<int()> op;
};

struct McState {
    std::string save_dir;
    bool initialised = false;
    Card card[kPorts];
    u32 known_id[kPorts] = {0, 0};
    OpenFile fds[kMaxFds];
    Pending pending;
    int faults = 0;
    bool sticky = false;
    int latency = 3;
    void (*commit_hook)(int) = nullptr;
    int counts[32] = {};
};

McState& st() {
    static McState s;
    return s;
}

std::string default_dir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/kestrax/card";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/kestrax/card";
    return "kestrax-card";
}

fs::path port_dir(int port) {
    if (st().save_dir.empty()) st().save_dir = default_dir();
    return fs::path(st().save_dir) / (port == 0 ? "port1" : "port2");
}

u32 new_card_id() {
    // Identities only need to differ between the cards a run sees.
    static u32 counter = 0;
    u32 t = static_cast<u32>(std::time(nullptr));
    return (t * 2654435761u) ^ (++counter * 0x9E3779B9u) ^ 0x5A5A0000u;
}

void save_card_record(int port) {
    Card& c = st().card[port];
    std::error_code ec;
    fs::create_directories(port_dir(port), ec);
    std::ofstream out(port_dir(port) / kCardRecord, std::ios::trunc);
    out << c.id << ' ' << (c.formatted ? 1 : 0) << ' ' << c.capacity << '\n';
}

Card& card(int port) {
    Card& c = st().card[port];
    if (c.loaded) return c;
    c = Card{};
    c.loaded = true;
    std::error_code ec;
    fs::path dir = port_dir(port);
    if (!fs::is_directory(dir, ec)) {
        if (port != 0) return c;   // no card in port 2 unless its folder exists
        fs::create_directories(dir, ec);
        if (ec) {
            kx_log("mc", "cannot make the card folder %s: %s", dir.c_str(), ec.message().c_str());
            return c;
        }
    }
    c.present = true;
    std::ifstream in(dir / kCardRecord);
    long long id = 0;
    int formatted = 1, capacity = kDefaultCapacity;
    if (in >> id >> formatted >> capacity) {
        c.id = static_cast<u32>(id);
        c.formatted = formatted != 0;
        c.capacity = capacity >= 0 ? capacity : kDefaultCapacity;
    } else {
        c.id = new_card_id();
        save_card_record(port);
    }
    return c;
}

bool valid_port(int port) { return port == 0 || port == 1; }

bool hidden_name(const std::string& name) { return !name.empty() && name[0] == '.'; }

// Splits a card path into names. Every name must be a plain card file name:
// 1 to 31 printable characters, no separators, not starting with a dot. The last
// name may hold the wildcards '*' and '?' when `pattern` is set.
bool split_card_path(const char* path, bool pattern, std::vector<std::string>& out) {
    out.clear();
    if (!path) return false;
    std::string p(path);
    if (p.size() > 1023) return false;
    std::size_t i = 0;
    while (i < p.size()) {
        if (p[i] == '/') { i++; continue; }
        std::size_t j = p.find('/', i);
        if (j == std::string::npos) j = p.size();
        out.push_back(p.substr(i, j - i));
        i = j;
    }
    for (std::size_t k = 0; k < out.size(); k++) {
        const std::string& n = out[k];
        if (n.empty() || n.size() > 31 || hidden_name(n)) return false;
        for (unsigned char ch : n) {
            if (ch < 0x20 || ch >= 0x7f || ch == '\\' || ch == ':') return false;
            if ((ch == '*' || ch == '?') && !(pattern && k + 1 == out.size())) return false;
        }
    }
    return true;
}

fs::path host_path(int port, const std::vector<std::string>& names) {
    fs::path p = port_dir(port);
    for (auto& n : names) p /= n;
    return p;
}

int file_kb(std::uintmax_t bytes) { return static_cast<int>((bytes + 1023) / 1024); }

int used_kb(int port) {
    int kb = 0;
    std::error_code ec;
    fs::path dir = port_dir(port);
    if (!fs::is_directory(dir, ec)) return 0;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (hidden_name(name)) continue;
        if (it->is_directory(ec)) kb += 1;
        else if (it->is_regular_file(ec)) kb += file_kb(it->file_size(ec));
    }
    return kb;
}

int free_kb(int port) {
    Card& c = card(port);
    if (!c.present || !c.formatted) return 0;
    return std::max(0, c.capacity - used_kb(port));
}

// A command fails when it is injected for it.
bool take_fault(int which) {
    if (!(st().faults & which)) return false;
    if (!st().sticky) st().faults &= ~which;
    return true;
}

// Checks the port's card for a file command: 0 when it can be used.
int card_usable(int port) {
    Card& c = card(port);
    if (!c.present) return sceMcResNoCard;
    if (!c.formatted) return sceMcResNoFormat;
    return 0;
}

int start(int func, std::function<int()> op) {
    McState& s = st();
    if (!s.initialised) sceMcInit();
    if (s.pending.active) return -1;
    s.pending.active = true;
    s.pending.func = func;
    s.pending.polls_left = std::max(1, s.latency);
    s.pending.op = std::move(op);
    if (func >= 0 && func < 32) s.counts[func]++;
    return 0;
}

void fill_date(sceMcStDateTime& d, const fs::path& p) {
    std::memset(&d, 0, sizeof d);
    struct stat sb {};
    if (::stat(p.c_str(), &sb) != 0) return;
    std::time_t t = sb.st_mtime;
    std::tm tm {};
    localtime_r(&t, &tm);
    d.Sec = static_cast<u8>(tm.tm_sec);
    d.Min = static_cast<u8>(tm.tm_min);
    d.Hour = static_cast<u8>(tm.tm_hour);
    d.Day = static_cast<u8>(tm.tm_mday);
    d.Month = static_cast<u8>(tm.tm_mon + 1);
    d.Year = static_cast<u16>(tm.tm_year + 1900);
}

void fill_entry(sceMcTblGetDir& e, const char* name, const fs::path& p, bool dir, std::uintmax_t size) {
    std::memset(&e, 0, sizeof e);
    fill_date(e._Create, p);
    e._Modify = e._Create;
    e.FileSizeByte = static_cast<u32>(size);
    e.AttrFile = dir ? kMcAttrDir : kMcAttrFile;
    std::snprintf(reinterpret_cast<char*>(e.EntryName), sizeof e.EntryName, "%s", name);
}

// Replaces the file at `path` with `data`: temporary file, flush, rename, flush
// of the folder. The previous file stays whole until the rename.
bool commit_file(const fs::path& path, const std::vector<u8>& data) {
    auto hook = st().commit_hook;
    if (hook) hook(0);
    fs::path tmp = path.parent_path() / (std::string(kTempPrefix) + path.filename().string());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (hook) hook(1);
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    ::close(fd);
    if (hook) hook(2);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    int dfd = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    if (hook) hook(3);
    return true;
}

OpenFile* fd_record(int fd) {
    if (fd < 0 || fd >= kMaxFds || !st().fds[fd].used) return nullptr;
    return &st().fds[fd];
}

// The descriptor's card is still in its port.
bool fd_card_ok(const OpenFile& f) {
    Card& c = card(f.port);
    return c.present && c.formatted && c.id == f.card_id;
}

}  // namespace

int sceMcInit() {
    st().initialised = true;
    return 0;
}

int sceMcGetInfo(int port, int slot, int* type, int* free, int* format) {
    if (!valid_port(port) || slot != 0) return -1;
    return start(sceMcFuncNoCardInfo, [=]() {
        Card& c = card(port);
        if (!c.present) {
            if (type) *type = sceMcTypeNoCard;
            if (free) *free = 0;
            if (format) *format = 0;
            return sceMcResNoCard;
        }
        if (type) *type = sceMcTypePS2;
        if (free) *free = free_kb(port);
        if (format) *format = c.formatted ? 1 : 0;
        if (st().known_id[port] != c.id) {
            st().known_id[port] = c.id;
            return c.formatted ? sceMcResChangedCard : sceMcResNoFormat;
        }
        return sceMcResSucceed;
    });
}

int sceMcFormat(int port, int slot) {
    if (!valid_port(port) || slot != 0) return -1;
    return start(sceMcFuncNoFormat, [=]() {
        Card& c = card(port);
        if (!c.present) return sceMcResNoCard;
        std::error_code ec;
        for (auto& e : fs::directory_iterator(port_dir(port), ec)) {
            if (e.path().filename() == kCardRecord) continue;
            fs::remove_all(e.path(), ec);
        }
        c.formatted = true;
        save_card_record(port);
        return sceMcResSucceed;
    });
}

int sceMcGetDir(int port, int slot, const char* name, unsigned mode, int maxent, sceMcTblGetDir* table) {
    if (!valid_port(port) || slot != 0 || !table) return -1;
    std::string path = name ? name : "";
    return start(sceMcFuncNoGetDir, [=]() {
        if (int r = card_usable(port)) return r;
        std::vector<std::string> names;
        if (!split_card_path(path.c_str(), true, names) || names.empty()) return sceMcResNoEntry;
        std::string last = names.back();
        bool wild = last.find_first_of("*?") != std::string::npos;
        std::error_code ec;
        if (!wild) {
            fs::path p = host_path(port, names);
            if (maxent < 1 || !fs::exists(p, ec)) return 0;
            bool dir = fs::is_directory(p, ec);
            fill_entry(table[0], last.c_str(), p, dir, dir ? 0 : fs::file_size(p, ec));
            return 1;
        }
        names.pop_back();
        fs::path dir = host_path(port, names);
        if (!fs::is_directory(dir, ec)) return 0;
        std::vector<std::string> found;
        for (auto& e : fs::directory_iterator(dir, ec)) {
            std::string n = e.path().filename().string();
            if (hidden_name(n) || n.size() > 31) continue;
            if (fnmatch(last.c_str(), n.c_str(), 0) == 0) found.push_back(n);
        }
        std::sort(found.begin(), found.end());
        int count = 0;
        // A card lists the folder itself and its parent first.
        for (const char* dot : {".", ".."}) {
            if (count < maxent && fnmatch(last.c_str(), dot, 0) == 0) fill_entry(table[count++], dot, dir, true, 0);
        }
        for (auto& n : found) {
            if (count >= maxent) break;
            fs::path p = dir / n;
            bool isdir = fs::is_directory(p, ec);
            fill_entry(table[count++], n.c_str(), p, isdir, isdir ? 0 : fs::file_size(p, ec));
        }
        return count;
    });
}

int sceMcMkdir(int port, int slot, const char* name) {
    if (!valid_port(port) || slot != 0) return -1;
    std::string path = name ? name : "";
    return start(sceMcFuncNoMkdir, [=]() {
        if (int r = card_usable(port)) return r;
        std::vector<std::string> names;
        if (!split_card_path(path.c_str(), false, names) || names.empty()) return sceMcResNoEntry;
        fs::path p = host_path(port, names);
        std::error_code ec;
        if (fs::exists(p, ec) || !fs::is_directory(p.parent_path(), ec)) return sceMcResNoEntry;
        if (free_kb(port) < 1) return sceMcResFullDevice;
        if (!fs::create_directory(p, ec)) return sceMcResDeniedPermit;
        return sceMcResSucceed;
    });
}

int sceMcOpen(int port, int slot, const char* name, int mode) {
    if (!valid_port(port) || slot != 0) return -1;
    std::string path = name ? name : "";
    return start(sceMcFuncNoOpen, [=]() {
        if (int r = card_usable(port)) return r;
        if (take_fault(kMcFaultOpen)) return sceMcResDeniedPermit;
        std::vector<std::string> names;
        if (!split_card_path(path.c_str(), false, names) || names.empty()) return sceMcResNoEntry;
        fs::path p = host_path(port, names);
        std::error_code ec;
        if (!fs::is_directory(p.parent_path(), ec) || fs::is_directory(p, ec)) return sceMcResNoEntry;
        bool exists = fs::is_regular_file(p, ec);
        if (!exists && !(mode & SCE_CREAT)) return sceMcResNoEntry;
        int fd = -1;
        for (int i = 0; i < kMaxFds; i++)
            if (!st().fds[i].used) { fd = i; break; }
        if (fd < 0) return sceMcResUpLimitHandle;
        OpenFile f;
        f.used = true;
        f.port = port;
        f.card_id = card(port).id;
        f.path = p;
        f.mode = mode;
        f.dirty = !exists;
        if (exists) {
            std::ifstream in(p, std::ios::binary);
            f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        st().fds[fd] = std::move(f);
        return fd;
    });
}

int sceMcClose(int fd) {
    return start(sceMcFuncNoClose, [=]() {
        OpenFile* f = fd_record(fd);
        if (!f) return sceMcResNoEntry;
        OpenFile file = std::move(*f);
        *f = OpenFile{};
        if (!fd_card_ok(file)) return sceMcResNoCard;
        if (take_fault(kMcFaultClose)) return sceMcResDeniedPermit;
        // A file whose write failed keeps its previous contents.
        if (file.dirty && !file.failed && (file.mode & SCE_WRONLY)) {
            if (!commit_file(file.path, file.data)) return sceMcResDeniedPermit;
        }
        return sceMcResSucceed;
    });
}

int sceMcRead(int fd, void* buffer, int size) {
    return start(sceMcFuncNoRead, [=]() {
        OpenFile* f = fd_record(fd);
        if (!f || size < 0 || !buffer) return sceMcResNoEntry;
        if (!fd_card_ok(*f)) return sceMcResNoCard;
        if (!(f->mode & SCE_RDONLY)) return sceMcResDeniedPermit;
        if (take_fault(kMcFaultRead)) return sceMcResDeniedPermit;
        std::size_t avail = f->pos < f->data.size() ? f->data.size() - f->pos : 0;
        std::size_t n = std::min<std::size_t>(avail, static_cast<std::size_t>(size));
        if (n) std::memcpy(buffer, f->data.data() + f->pos, n);
        f->pos += n;
        return static_cast<int>(n);
    });
}

int sceMcWrite(int fd, const void* buffer, int size) {
    return start(sceMcFuncNoWrite, [=]() {
        OpenFile* f = fd_record(fd);
        if (!f || size < 0 || !buffer) return sceMcResNoEntry;
        if (!fd_card_ok(*f)) return sceMcResNoCard;
        if (!(f->mode & SCE_WRONLY)) return sceMcResDeniedPermit;
        if (take_fault(kMcFaultWrite)) {
            f->failed = true;
            return sceMcResDeniedPermit;
        }
        std::size_t end = f->pos + static_cast<std::size_t>(size);
        std::error_code ec;
        std::uintmax_t old = fs::is_regular_file(f->path, ec) ? fs::file_size(f->path, ec) : 0;
        int need = file_kb(std::max<std::uintmax_t>(end, f->data.size())) - file_kb(old);
        if (need > free_kb(f->port)) {
            f->failed = true;
            return sceMcResFullDevice;
        }
        if (end > f->data.size()) f->data.resize(end);
        if (size) std::memcpy(f->data.data() + f->pos, buffer, static_cast<std::size_t>(size));
        f->pos = end;
        f->dirty = true;
        return size;
    });
}

int sceMcSync(int mode, int* cmd, int* result) {
    Pending& p = st().pending;
    if (!p.active) return -1;
    if (mode != 0 && --p.polls_left > 0) return 0;
    int r = p.op();
    p.active = false;
    p.op = nullptr;
    if (cmd) *cmd = p.func;
    if (result) *result = r;
    return 1;
}

// ---- host side --------------------------------------------------------------------

void kx_mc_set_save_dir(const std::string& dir) {
    st().save_dir = dir;
    for (auto& c : st().card) c.loaded = false;
}

std::string kx_mc_save_dir() {
    if (st().save_dir.empty()) st().save_dir = default_dir();
    return st().save_dir;
}

std::string kx_mc_default_save_dir() { return default_dir(); }

void kx_mc_reset() {
    McState& s = st();
    std::string dir = s.save_dir;
    s = McState{};
    s.save_dir = dir;
}

void kx_mc_pull(int port) {
    if (!valid_port(port)) return;
    card(port);
    st().card[port].present = false;
}

void kx_mc_insert(int port) {
    if (!valid_port(port)) return;
    Card& c = card(port);
    if (c.present) return;
    std::error_code ec;
    if (c.id == 0) {
        fs::create_directories(port_dir(port), ec);
        c.loaded = false;
        Card& again = card(port);
        again.present = true;
        return;
    }
    c.present = true;
}

void kx_mc_insert_new(int port, bool formatted) {
    if (!valid_port(port)) return;
    std::error_code ec;
    fs::remove_all(port_dir(port), ec);
    fs::create_directories(port_dir(port), ec);
    Card& c = st().card[port];
    c = Card{};
    c.loaded = true;
    c.present = true;
    c.formatted = formatted;
    c.id = new_card_id();
    save_card_record(port);
}

bool kx_mc_present(int port) { return valid_port(port) && card(port).present; }
u32 kx_mc_card_id(int port) { return valid_port(port) ? card(port).id : 0; }

void kx_mc_set_capacity(int port, int kilobytes) {
    if (!valid_port(port)) return;
    card(port).capacity = std::max(0, kilobytes);
    save_card_record(port);
}

int kx_mc_free_kb(int port) { return valid_port(port) ? free_kb(port) : 0; }
std::string kx_mc_port_dir(int port) { return port_dir(port).string(); }

void kx_mc_set_fault(int faults, bool sticky) {
    st().faults = faults;
    st().sticky = sticky;
}

void kx_mc_set_commit_hook(void (*hook)(int step)) { st().commit_hook = hook; }
void kx_mc_set_latency(int polls) { st().latency = std::max(1, polls); }
int kx_mc_command_count(int func) { return func >= 0 && func < 32 ? st().counts[func] : 0; }
