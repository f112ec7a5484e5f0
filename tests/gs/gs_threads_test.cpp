// The rasteriser gives the same memory whatever the number of its threads:
// a long mix of drawing states, uploads, copies and CLUT loads is drawn with
// 1, 2 and 8 threads and every result matches the hash stored in
// tests/data/gs (written on the first run).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/gs_core.h"
#include "platform/vclock.h"
#include "tests/gs/gs_mix.h"

using namespace gst;

namespace {

std::string stored_hash(const char* name, u64 h) {
    const std::string path = std::string(KX_TEST_DATA) + "/gs/" + name + ".hash";
    std::ifstream in(path);
    std::string want;
    if (in >> want) return want;
    char hex[32];
    std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)h);
    std::ofstream(path) << hex << "\n";
    return hex;
}

std::string hex(u64 h) {
    char s[32];
    std::snprintf(s, sizeof s, "%016llx", (unsigned long long)h);
    return s;
}

class GsThreads : public ::testing::Test {
protected:
    void TearDown() override { gs_set_threads(keep); }
    int keep = gs_threads();
};

TEST_F(GsThreads, StateMixIsTheSameWithAnyThreadCount) {
    for (int threads : {1, 2, 8}) {
        gs_set_threads(threads);
        EXPECT_EQ(gs_threads(), threads);
        for (u64 seed : {1u, 2u, 3u}) {
            kx_vclock_reset();
            gs_core_reset();
            StateMix(seed).run(2000);
            const u64 h = mem_hash();
            const std::string name = "state_mix_" + std::to_string(seed);
            EXPECT_EQ(stored_hash(name.c_str(), h), hex(h)) << name << " with " << threads << " threads";
        }
    }
}

}  // namespace
