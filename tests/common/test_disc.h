// The generated test disc for tests that run start-up, named as the disc
// folder. Under CTest a set-up test writes it once for the whole run
// (`mkdisc --shared`, its folder in KX_TEST_DISC); a test program run on its
// own writes it to a temporary folder, removed at exit by the process that
// wrote it. Tests only read it: a test that needs a changed disc builds its
// own (or links the shared one's files).
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/disc.h"
#include "tools/lib/disc_build.h"

inline const std::string& kx_test_disc() {
    static std::string dir = [] {
        if (const char* shared = std::getenv("KX_TEST_DISC"); shared && *shared) {
            if (std::filesystem::exists(std::string(shared) + "/" + kDiscStampFile)) return std::string(shared);
            std::fprintf(stderr, "KX_TEST_DISC=%s holds no test disc; writing one of this program's own\n", shared);
        }
        char tmpl[] = "/tmp/kx_testdisc_XXXXXX";
        std::string d = ::mkdtemp(tmpl);
        DiscImage image;
        std::string err;
        if (!disc_image(test_disc_spec(), &image, &err) || !disc_write(d, image, &err)) {
            std::fprintf(stderr, "cannot write the test disc: %s\n", err.c_str());
            std::abort();
        }
        // Only the process that wrote the disc removes it: forked children
        // (death tests) that exit normally leave it to their parent.
        static std::string to_remove = d;
        static const pid_t owner = ::getpid();
        std::atexit([] {
            if (::getpid() != owner) return;
            std::string cmd = "rm -rf '" + to_remove + "'";
            if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", to_remove.c_str());
        });
        return d;
    }();
    kx_disc_set_folders({dir});
    return dir;
}
