// Golden pictures: the frame built in parity 0 sent through the whole path
// and read out, compared by hash with the picture kept in tests/data. The
// first run against a build without a stored hash records the PNG and its
// hash (and skips); look at the PNG before committing it. A mismatch writes
// NAME.actual.png beside the stored picture, or, with KX_RENEW_GOLDENS set,
// renews both (tests/common/golden_store.h).
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/dma_queue.h"
#include "engine/system_work.h"
#include "host/video.h"
#include "platform/dma.h"
#include "platform/gs_priv.h"
#include "platform/libgraph.h"
#include "tests/common/golden_store.h"
#include "tests/common/test_paths.h"

inline void kx_golden_finish(GsPicture& pic) {
    Ps2_w->draw_index = 1;
    cpDmaStartQueue(1);
    for (int i = 0; i < 100000 && cpDmaWorkingCk(1); i++) kx_dma_wait_point(1, "golden frame queue");
    // The frame was drawn into the buffer the swap to 0 left for drawing: show it.
    sceGsSwapDBuffDc(&Ps2_w->dbuff, 1);
    gs_display_read(pic);
}

inline void kx_golden_compare(const GsPicture& pic, const char* folder, const char* name) {
    const u64 h = gs_picture_hash(pic);
    const std::string base = std::string(KX_TEST_DATA) + "/" + folder + "/" + name;
    char hex[32];
    std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(h));
    std::string want;
    switch (golden_hash_check(base + ".hash", hex, &want)) {
    case GoldenHash::kSame: return;
    case GoldenHash::kWritten:
        video_png_write(base + ".png", pic);
        GTEST_SKIP() << "baseline written: " << base;
    case GoldenHash::kRenewed: video_png_write(base + ".png", pic); return;
    case GoldenHash::kDiffers:
        video_png_write(base + ".actual.png", pic);
        EXPECT_EQ(want, hex) << name;
    }
}
