/*
 * Settles which folders the disc layer searches, and in what order. A folder given by the caller
 * is checked step by step and then used alone; without one, the candidate list is built from the
 * running process and its environment and passed on without checking that its folders exist.
 */
#include "host/disc_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/disc.h"
#include "platform/log.h"

std::vector<std::string> kx_host_disc_candidates() {
    std::vector<std::string> out;
    char exe[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned count. A failed
    // call only drops this candidate.
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        std::string p(exe, std::size_t(n));
        auto slash = p.rfind('/');
        if (slash != std::string::npos) out.push_back(slash == 0 ? "/" : p.substr(0, slash));
    }
    out.push_back(".");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_DATA_HOME counts as unset, so HOME is tried instead.
    if (xdg && *xdg == '/') {
        out.push_back(std::string(xdg) + "/kestrax/disc");
    } else if (home && *home) {
        out.push_back(std::string(home) + "/.local/share/kestrax/disc");
    }
    return out;
}

void kx_host_disc_setup(const char* disc_dir) {
    if (disc_dir && *disc_dir) {
        struct stat st;
        if (::stat(disc_dir, &st) != 0)
            kx_fatal("the disc folder '%s' given with --disc cannot be used: %s", disc_dir, std::strerror(errno));
        if (!S_ISDIR(st.st_mode)) kx_fatal("the disc folder '%s' given with --disc is not a folder", disc_dir);
        // stat succeeds even on a folder without read permission; opening it tests that too.
        DIR* d = ::opendir(disc_dir);
        if (!d) kx_fatal("the disc folder '%s' given with --disc cannot be read: %s", disc_dir, std::strerror(errno));
        ::closedir(d);
        kx_disc_set_folders({disc_dir});
        kx_log("disc", "disc folder: '%s'", disc_dir);
        return;
    }
    auto c = kx_host_disc_candidates();
    kx_disc_set_folders(c);
    std::string list;
    for (auto& f : c) list += " '" + f + "'";
    kx_log("disc", "no --disc given; looking in:%s", list.c_str());
}
