// Shared fixture pieces: a GIF sink that records every register write, and
// helpers that write packets into console memory.
#pragma once
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/dma.h"
#include "platform/gif.h"
#include "platform/gs_core.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "platform/vif.h"

using RegWrite = std::pair<u32, u64>;
extern std::vector<RegWrite> g_writes;
void record_write(u32 reg, u64 value);

class GsFront : public ::testing::Test {
protected:
    void SetUp() override {
        kx_log_set_quiet(true);
        kx_kernel_reset();
        kx_vclock_reset();
        ee_memory_reset();
        kx_dma_reset();
        g_writes.clear();
        gif_set_sink(record_write);
    }
    void TearDown() override { gif_set_sink(nullptr); }
};

// Writes a qword (two 64-bit halves) at a console address; returns the next one.
inline u32 put_qw(u32 addr, u64 lo, u64 hi) {
    ee_st64(ee_ptr(addr), lo);
    ee_st64(ee_ptr(addr + 8), hi);
    return addr + 16;
}
// A 2-qword GIF packet that writes LABEL = marker: how the chain tests see
// which data blocks were sent, and in which order.
inline u32 put_mark(u32 addr, u32 marker) {
    addr = put_qw(addr, gif_tag_lo(1, true, false, 0, GIF_PACKED, 1), GIFD_AD);
    return put_qw(addr, marker, GS_LABEL);
}
inline std::vector<u64> markers() {
    std::vector<u64> m;
    for (auto& w : g_writes)
        if (w.first == GS_LABEL) m.push_back(w.second);
    return m;
}
