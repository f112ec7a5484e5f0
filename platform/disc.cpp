#include "platform/disc.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/log.h"

namespace {

std::vector<std::string> g_folders;

bool is_dir(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// The entry of folder dir named name: the exact name when it exists, else the
// first entry (in sorted order, so runs repeat) that matches ignoring case.
bool find_entry(const std::string& dir, const std::string& name, std::string* found) {
    if (exists(dir + "/" + name)) {
        *found = name;
        return true;
    }
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    std::string best;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0 && (best.empty() || best > e->d_name)) best = e->d_name;
    }
    ::closedir(d);
    if (best.empty()) return false;
    *found = best;
    return true;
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
    if (p.find(':') != std::string::npos) {
        *why = "another device or a drive letter";
        return false;
    }
    auto semi = p.rfind(';');
    if (semi != std::string::npos) {
        for (std::size_t i = semi + 1; i < p.size(); i++)
            if (p[i] < '0' || p[i] > '9') {
                *why = "a version that is not a number";
                return false;
            }
        p.resize(semi);
    }
    if (!device && !p.empty() && (p[0] == '/' || p[0] == '\\')) {
        *why = "an absolute path";
        return false;
    }
    std::string cur;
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
    if (!flush()) return false;
    if (names->empty()) {
        *why = "no file name";
        return false;
    }
    return true;
}

std::string kx_disc_resolve(const char* console_path, std::string* why) {
    std::vector<std::string> names;
    std::string reason;
    if (!kx_disc_split(console_path, &names, &reason)) {
        kx_log("disc", "refused \"%s\": %s", console_path ? console_path : "", reason.c_str());
        if (why) *why = "the path \"" + std::string(console_path ? console_path : "") + "\" is refused: " + reason;
        return "";
    }
    for (auto& folder : g_folders) {
        std::string at = folder;
        bool ok = is_dir(at);
        for (std::size_t i = 0; ok && i < names.size(); i++) {
            std::string found;
            ok = find_entry(at, names[i], &found);
            if (ok) at += "/" + found;
            if (ok && i + 1 < names.size()) ok = is_dir(at);
        }
        if (ok && !is_dir(at)) {
            kx_log("disc", "\"%s\" -> %s", console_path, at.c_str());
            return at;
        }
        kx_log("disc", "\"%s\": not in '%s'", console_path, folder.c_str());
    }
    if (why) *why = "the disc file \"" + std::string(console_path) + "\" was not found; folders tried: " + folder_list();
    return "";
}

std::string kx_disc_require(const char* console_path) {
    std::string why;
    std::string p = kx_disc_resolve(console_path, &why);
    if (p.empty()) kx_fatal("%s (give the disc folder with --disc DIR)", why.c_str());
    return p;
}
