// A clean machine with the queue, the ordering tables and the register lists
// set up, and a GIF sink that records what reaches the GS.
#pragma once
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/dbuff.h"
#include "engine/dma_queue.h"
#include "engine/fade.h"
#include "engine/gs_method.h"
#include "engine/ordering_table.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/dma.h"
#include "platform/gif.h"
#include "platform/gs_core.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "platform/vif.h"

using RegWrite = std::pair<u32, u64>;
using Writes = std::vector<RegWrite>;
extern Writes g_writes;
void record_write(u32 reg, u64 value);

// Test data lives above the program's windows.
constexpr u32 kTestArea = 0x01000000;

class OtDraw : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { gif_set_sink(nullptr); }
    // Ends the frame being built and sends its queue, as the frame loop does.
    void send_frame();
};

// A chain for the queue: an END tag (interrupt bit as given) whose data is a
// GIF packet writing LABEL = marker. Returns the chain's address.
u32 put_marker_chain(u32 at, u32 marker, bool irq = true);
std::vector<u64> labels();
