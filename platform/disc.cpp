/*
 * Turns console paths into files on the host. A path is split into names, and these are looked up
 * one by one, ignoring case, in each disc folder in the order set; the first folder that has the
 * whole path wins. Plain absence moves the search on, while an unreadable folder or unusable entry
 * stops it with a reason. kx_disc_open then opens the resolved path and checks again what it got.
 * The folder list must be set before anything is resolved.
 */
#include "platform/disc.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log.h"

namespace {

std::vector<std::string> g_folders;

// What a path is, by stat (symbolic links followed): a folder, a regular file,
// something else, nothing, or unknown because stat failed for another reason
// (errno then says why).
enum class Kind { folder, file, special, missing, error };

Kind kind_of(const std::string& p, struct stat* st) {
    if (::stat(p.c_str(), st) == 0)
        return S_ISDIR(st->st_mode) ? Kind::folder : S_ISREG(st->st_mode) ? Kind::file : Kind::special;
    // ENOTDIR means a parent in the path is not a folder, so the entry cannot exist either.
    return errno == ENOENT || errno == ENOTDIR ? Kind::missing : Kind::error;
}

// What a file that is not a regular file is, for messages.
const char* special_name(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a regular file";
}

std::string errno_text() { return std::strerror(errno); }

// The entry of folder dir named name: the exact name when it exists, else the
// first entry (in sorted order, so runs repeat) that matches ignoring case.
// 1 found, 0 not there, -1 the folder cannot be read (why says so).
int find_entry(const std::string& dir, const std::string& name, std::string* found, std::string* why) {
    struct stat st;
    // lstat also finds a link whose target is gone; resolve needs that to name the broken link
    // instead of calling the file absent.
    if (::lstat((dir + "/" + name).c_str(), &st) == 0) {
        *found = name;
        return 1;
    }
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
        *why = "the folder '" + dir + "' cannot be read: " + errno_text();
        return -1;
    }
    std::string best;
    // readdir returns null both at the end and on failure; only errno, cleared first, tells them
    // apart.
    errno = 0;
    while (dirent* e = ::readdir(d)) {
        // Keeps the smallest name in byte order, where upper case comes first: asked for
        // "Data.afs" with "DATA.AFS" and "data.afs" present, it picks "DATA.AFS".
        if (::strcasecmp(e->d_name, name.c_str()) == 0 && (best.empty() || best > e->d_name)) best = e->d_name;
    }
    // Saved at once because closedir may change errno.
    int read_errno = errno;
    ::closedir(d);
    if (read_errno) {
        errno = read_errno;
        *why = "the folder '" + dir + "' cannot be read: " + errno_text();
        return -1;
    }
    if (best.empty()) return 0;
    *found = best;
    return 1;
}

std::string folder_list() {
    std::string s;
    for (auto& f : g_folders) {
        if (!s.empty()) s += ", ";
        s += "'" + f + "'";
    }
    return s.empty() ? "(no disc folder set)" : s;
}

}  // namespace

void kx_disc_set_folders(const std::vector<std::string>& folders) { g_folders = folders; }
const std::vector<std::string>& kx_disc_folders() { return g_folders; }

// "cdrom0:\DIR\FILE.BIN;1" gives the names DIR and FILE.BIN. On false, names may hold a partial
// result and must not be used.
bool kx_disc_split(const char* console_path, std::vector<std::string>* names, std::string* why) {
    names->clear();
    std::string p = console_path ? console_path : "";
    if (p.empty()) {
        *why = "empty path";
        return false;
    }
    bool device = false;
    if (p.size() >= 7 && ::strncasecmp(p.c_str(), "cdrom0:", 7) == 0) {
        p = p.substr(7);
        device = true;
    }
    // The one accepted device prefix is already gone here, so a colon left anywhere is refused.
    if (p.find(':') != std::string::npos) {
        *why = "another device or a drive letter";
        return false;
    }
    auto semi = p.rfind(';');
    // Only digits may follow the last semicolon; an empty version passes too, as there is nothing
    // to check.
    if (semi != std::string::npos) {
        for (std::size_t i = semi + 1; i < p.size(); i++)
            if (p[i] < '0' || p[i] > '9') {
                *why = "a version that is not a number";
                return false;
            }
        p.resize(semi);
    }
    // A leading separator is fine after "cdrom0:", where it means the disc's root, but without the
    // device it would look like a host path.
    if (!device && !p.empty() && (p[0] == '/' || p[0] == '\\')) {
        *why = "an absolute path";
        return false;
    }
    std::string cur;
    // Empty names are skipped, so doubled or trailing separators do not matter. Refusing '.' and
    // '..' keeps the names from climbing out of the disc folder.
    auto flush = [&]() -> bool {
        if (cur.empty()) return true;
        if (cur == "." || cur == "..") {
            *why = "a '.' or '..' name";
            return false;
        }
        names->push_back(cur);
        cur.clear();
        return true;
    };
    for (char c : p) {
        if (c == '/' || c == '\\') {
            if (!flush()) return false;
        } else {
            cur += c;
        }
    }
    // The last name has no separator after it, so it is still waiting in cur.
    if (!flush()) return false;
    if (names->empty()) {
        *why = "no file name";
        return false;
    }
    return true;
}

namespace {

// kx_disc_resolve; *missing tells a file found nowhere from one refused.
std::string resolve(const char* console_path, std::string* why, bool* missing) {
    *missing = false;
    std::vector<std::string> names;
    std::string reason;
    if (!kx_disc_split(console_path, &names, &reason)) {
        kx_log("disc", "refused \"%s\": %s", console_path ? console_path : "", reason.c_str());
        if (why) *why = "the path \"" + std::string(console_path ? console_path : "") + "\" is refused: " + reason;
        return "";
    }
    // Callers build the text, errno included, before this runs, so logging cannot disturb the
    // reason.
    auto fail = [&](const std::string& what) {
        kx_log("disc", "\"%s\": %s", console_path, what.c_str());
        if (why) *why = "the disc file \"" + std::string(console_path) + "\": " + what;
        return std::string();
    };
    for (auto& folder : g_folders) {
        struct stat st;
        std::string at = folder;
        Kind k = kind_of(at, &st);
        // A folder that is missing or is not a folder only leads to the next one; any other stat
        // failure ends the search, as the file might be in there.
        if (k == Kind::error) return fail("the folder '" + at + "' cannot be used: " + errno_text());
        bool here = k == Kind::folder;
        for (std::size_t i = 0; here && i < names.size(); i++) {
            std::string found;
            int r = find_entry(at, names[i], &found, &reason);
            if (r < 0) return fail(reason);
            here = r > 0;
            if (!here) break;
            at += "/" + found;
            k = kind_of(at, &st);
            bool last = i + 1 == names.size();
            if (k == Kind::error) return fail("'" + at + "' cannot be used: " + errno_text());
            if (k == Kind::missing) {
                // Found by its name but stat finds nothing: a link to nowhere.
                struct stat lst;
                if (::lstat(at.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode))
                    return fail("'" + at + "' is a symbolic link to a file that does not exist");
                // The entry went away between the lookup and the stat, so it counts as absent.
                here = false;
            } else if (!last) {
                // A middle name that is a file cannot lead further, so the next disc folder gets
                // its turn.
                here = k == Kind::folder;
            } else if (k == Kind::special) {
                return fail("'" + at + "' is " + special_name(st.st_mode) + "; only regular files are read");
            } else {
                // A folder with the wanted file's name does not count as a match.
                here = k == Kind::file;
            }
        }
        if (here) {
            kx_log("disc", "\"%s\" -> %s", console_path, at.c_str());
            return at;
        }
        kx_log("disc", "\"%s\": not in '%s'", console_path, folder.c_str());
    }
    if (why) *why = "the disc file \"" + std::string(console_path) + "\" was not found; folders tried: " + folder_list();
    *missing = true;
    return "";
}

}  // namespace

std::string kx_disc_resolve(const char* console_path, std::string* why) {
    bool missing;
    return resolve(console_path, why, &missing);
}

std::string kx_disc_require(const char* console_path) {
    std::string why;
    bool missing;
    std::string p = resolve(console_path, &why, &missing);
    // The hint is added only when no folder had the file; another folder would not help a refused
    // path.
    if (p.empty()) kx_fatal("%s%s", why.c_str(), missing ? " (give the disc folder with --disc DIR)" : "");
    return p;
}

std::FILE* kx_disc_open(const std::string& host_path, std::string* why) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    int fd = ::open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *why = "'" + host_path + "' cannot be opened: " + errno_text();
        return nullptr;
    }
    struct stat st;
    // Asks about the open descriptor, not the path, so the file checked is the one that will be
    // read even if the path has been replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        *why = "'" + host_path + "' cannot be opened: " + errno_text();
        ::close(fd);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = "'" + host_path + "' is " + special_name(st.st_mode) + "; only regular files are read";
        ::close(fd);
        return nullptr;
    }
    int flags = ::fcntl(fd, F_GETFL);
    // The non-blocking flag was needed for the open alone and is cleared before reading. On
    // success the stream owns fd and fclose closes it; on failure fd still has to be closed here.
    std::FILE* f = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!f) {
        *why = "'" + host_path + "' cannot be opened: " + errno_text();
        ::close(fd);
    }
    return f;
}
