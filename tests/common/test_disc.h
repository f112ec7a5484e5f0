// The generated test disc for tests that run start-up: written once per test
// program to a temporary folder (removed at exit by the process that wrote
// it) and named as the disc folder.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/disc.h"
#include "tools/lib/disc_build.h"

inline const std::string& kx_test_disc() {
    static std::string dir = [] {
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
