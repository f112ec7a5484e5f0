// Runs of the whole program as a user starts it: its command line, its
// environment, its exit status and what it printed, with a watch that can act
// on the running process (send it a signal) and a time limit that turns a
// hang into a failure.
#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/test_disc.h"
#include "tests/common/test_paths.h"

namespace program {

namespace fs = std::filesystem;

inline std::string exe() { return std::string(KX_TOOLS_BIN) + "/kestrax"; }

struct Launch {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;   // set in the program's environment
    rlim_t file_size_limit = RLIM_INFINITY;                  // RLIMIT_FSIZE of the program
    std::function<void(pid_t)> watch;                        // every 10 ms while it runs
    int seconds = 300;                                       // then it is killed: a hang
};

struct Result {
    int status = -1;   // exit status, or 1000 + N when killed by signal N
    bool hung = false;
    std::string out, err;
};

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        out.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return out;
}

// Runs the programs side by side (each started before any is waited for)
// and returns their results in the same order.
inline std::vector<Result> run_all(const std::vector<Launch>& launches) {
    struct Child {
        pid_t pid = -1;
        std::string out, err;
        std::chrono::steady_clock::time_point until;
        bool done = false;
    };
    std::vector<Child> kids(launches.size());
    std::vector<Result> res(launches.size());
    for (std::size_t k = 0; k < launches.size(); k++) {
        const Launch& r = launches[k];
        char out_t[] = "/tmp/kx_prog_out_XXXXXX", err_t[] = "/tmp/kx_prog_err_XXXXXX";
        int out_fd = ::mkstemp(out_t), err_fd = ::mkstemp(err_t);
        kids[k].out = out_t;
        kids[k].err = err_t;
        kids[k].until = std::chrono::steady_clock::now() + std::chrono::seconds(r.seconds);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(out_fd, 1);
            ::dup2(err_fd, 2);
            int null_fd = ::open("/dev/null", O_RDONLY);
            ::dup2(null_fd, 0);
            for (auto& [key, v] : r.env) ::setenv(key.c_str(), v.c_str(), 1);
            if (r.file_size_limit != RLIM_INFINITY) {
                ::signal(SIGXFSZ, SIG_IGN);   // a write past the limit then fails with EFBIG
                rlimit lim{r.file_size_limit, r.file_size_limit};
                ::setrlimit(RLIMIT_FSIZE, &lim);
            }
            std::vector<std::string> all{exe()};
            all.insert(all.end(), r.args.begin(), r.args.end());
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out_fd);
        ::close(err_fd);
        kids[k].pid = pid;
    }
    for (std::size_t left = kids.size(); left;) {
        for (std::size_t k = 0; k < kids.size(); k++) {
            Child& c = kids[k];
            if (c.done) continue;
            int st = 0;
            pid_t w = ::waitpid(c.pid, &st, WNOHANG);
            if (w != c.pid && std::chrono::steady_clock::now() > c.until) {
                res[k].hung = true;
                ::kill(c.pid, SIGKILL);
                w = ::waitpid(c.pid, &st, 0);
            }
            if (w == c.pid) {
                res[k].status = WIFEXITED(st) ? WEXITSTATUS(st) : 1000 + WTERMSIG(st);
                res[k].out = read_file(c.out);
                res[k].err = read_file(c.err);
                ::unlink(c.out.c_str());
                ::unlink(c.err.c_str());
                c.done = true;
                left--;
            } else if (launches[k].watch) {
                launches[k].watch(c.pid);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return res;
}

inline Result run(const Launch& r) { return run_all({r})[0]; }

// The lines of stderr that are not the start-up log (disc look-ups, module
// loads and the like): what a user is told.
inline std::vector<std::string> messages(const Result& r) {
    std::vector<std::string> out;
    for (auto& l : lines_of(r.err))
        if (l.rfind("kestrax:", 0) == 0) out.push_back(l);
    return out;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

// A fresh temporary folder, removed with everything in it when the object goes.
struct TempDir {
    std::string path;
    TempDir() {
        char t[] = "/tmp/kx_prog_XXXXXX";
        path = ::mkdtemp(t);
    }
    ~TempDir() {
        ::umount2(path.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// A copy of the test disc made of symbolic links to its files, in which the
// test may put something else in a file's place.
inline void link_disc(const std::string& to) {
    const std::string& disc = kx_test_disc();
    fs::create_directories(to);
    for (auto& e : fs::recursive_directory_iterator(disc)) {
        fs::path rel = fs::relative(e.path(), disc);
        if (e.is_directory()) fs::create_directories(fs::path(to) / rel);
        else fs::create_symlink(e.path(), fs::path(to) / rel);
    }
}

// Mounts a small file system (tmpfs of `size` bytes) on dir and fills it so
// that `room` bytes stay free. The mount lives in a mount name space of this
// test program's own, so it goes when the program ends. False where mounting
// is not allowed (not root).
inline bool small_full_fs(const std::string& dir, std::size_t size, std::size_t room) {
    static bool own_namespace = [] {
        return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    std::string opts = "size=" + std::to_string(size);
    if (!own_namespace || ::mount("tmpfs", dir.c_str(), "tmpfs", 0, opts.c_str()) != 0) return false;
    std::string filler = dir + "/.filler";
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
    std::vector<char> block(4096, 'f');
    off_t written = 0;
    for (;;) {
        ssize_t n = ::write(fd, block.data(), block.size());
        if (n <= 0) break;
        written += n;
    }
    int ok = ::ftruncate(fd, written > off_t(room) ? written - off_t(room) : 0);
    ::close(fd);
    return ok == 0;
}

// Hash lines written so far.
inline std::size_t line_count(const std::string& path) { return lines_of(read_file(path)).size(); }

// The little-endian word at byte `at`.
inline u32 le32(const std::string& b, std::size_t at) {
    return u32(u8(b[at])) | u32(u8(b[at + 1])) << 8 | u32(u8(b[at + 2])) << 16 | u32(u8(b[at + 3])) << 24;
}

// A WAV whose header sizes match the bytes in the file.
inline void expect_whole_wav(const std::string& path) {
    std::string b = read_file(path);
    ASSERT_GE(b.size(), 44u) << path;
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(b.substr(36, 4), "data");
    EXPECT_EQ(le32(b, 4), b.size() - 8) << path;
    EXPECT_EQ(le32(b, 40), b.size() - 44) << path;
    EXPECT_EQ((b.size() - 44) % 4, 0u) << path;
}

}  // namespace program
