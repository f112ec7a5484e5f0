// Shared set-up of the disc tests: a disc written from a table of entries to a
// temporary folder, mounted as the seven partitions.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "engine/system_work.h"
#include "platform/adxf.h"
#include "platform/adxt.h"
#include "platform/disc.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "services/adx_setup.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "tools/lib/disc_build.h"

inline DiscContent bytes_of(std::vector<u8> b) {
    DiscContent c;
    c.bytes = std::move(b);
    return c;
}
inline DiscContent pack_of(std::vector<PackEntry> e) {
    DiscContent c;
    c.entries = std::move(e);
    return c;
}
inline DiscEntry raw_file(s32 no, std::vector<u8> b) {
    return {no, DiscKind::raw, 0, 0, "test", [b](int) { return bytes_of(b); }};
}
inline DiscEntry melt_file(s32 no, std::vector<u8> b) {
    return {no, DiscKind::melt, 0, 0, "test", [b](int) { return bytes_of(b); }};
}
inline DiscEntry pack_file(s32 no, std::vector<PackEntry> e) {
    return {no, DiscKind::pack, 0, 0, "test", [e](int) { return pack_of(e); }};
}
// Bytes that differ from file to file and from place to place, with repeats.
inline std::vector<u8> pattern(std::size_t n, u32 seed) {
    std::vector<u8> v(n);
    u32 x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < n; i++) {
        if (i % 64 < 40) x = x * 1103515245u + 12345u;
        v[i] = u8(x >> 16);
    }
    return v;
}

class DiscTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        kx_log_set_quiet(true);
        kx_kernel_reset();
        kx_vclock_reset();
        ee_memory_reset();
        kx_adxf_reset();
        kx_adxt_reset();
        BgLoadInit();
        PackFileEndAdrsInit();
        Sys->language = 0;
        char tmpl[] = "/tmp/kx_disc_XXXXXX";
        dir = ::mkdtemp(tmpl);
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    }
    // Writes the disc and registers its partitions as the program does at start-up.
    void mount(const DiscSpec& spec) {
        DiscImage image;
        std::string err;
        ASSERT_TRUE(disc_image(spec, &image, &err)) << err;
        ASSERT_TRUE(disc_write(dir, image, &err)) << err;
        kx_disc_set_folders({dir});
        ps2CriadxInit();
        adxCreate();
    }
    void mount(std::vector<DiscEntry> files) {
        DiscSpec s;
        s.files = std::move(files);
        mount(s);
    }
};
