// Shared set-up for the picture-stream tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/dbuff.h"
#include "engine/dma_queue.h"
#include "engine/ipu_movie.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/ipu.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "tools/lib/ipu_encode.h"

class IpuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        kx_kernel_reset();
        kx_vclock_reset();
        ee_memory_reset();
        kx_ipu_reset();
        kx_log_set_quiet(true);
        ps2_work_init();
        cpDmaInit();
        cpDmaInitQueue(1, 1024, DmaInterrupt);
        // A texture record for the picture: PSMCT32 at block 9,600, 128 pixels wide.
        u8* t = reinterpret_cast<u8*>(&Ps2_system_work().vram_w[5]);
        ee_st16(t + 4, 0);
        ee_st16(t + 6, 9600);
        ee_st16(t + 8, 2);
        texture = reinterpret_cast<const VramW*>(t);
    }
    void TearDown() override { kx_log_set_quiet(false); }

    // The stream as the stage loader leaves it: file at the record's end, size in the record.
    MovieWork* load(const std::vector<u8>& stream, u32 size) {
        MovieWork* mw = movie_work_stage();
        std::memcpy(mw->stream, stream.data(), stream.size() < kMovieMaxStream ? stream.size() : kMovieMaxStream);
        mw->size = size;
        return mw;
    }
    MovieWork* load(const std::vector<u8>& stream) { return load(stream, u32(stream.size())); }

    // The decoded picture of a parity as width x height RGBA pixels.
    static std::vector<u8> picture(const MovieWork* mw, int parity) {
        std::vector<u8> out(std::size_t(mw->width) * mw->height * 4);
        const u8* base = reinterpret_cast<const u8*>(mw->picture[parity]);
        for (int r = 0; r < mw->rows; r++)
            for (int c = 0; c < mw->columns; c++) {
                const u8* mb = base + (r * mw->columns + c) * 1024;
                for (int y = 0; y < 16; y++)
                    std::memcpy(&out[((r * 16 + y) * std::size_t(mw->width) + c * 16) * 4], mb + y * 64, 64);
            }
        return out;
    }

    // Largest difference of a colour channel; alpha must be 0x80 everywhere.
    static int max_error(const std::vector<u8>& got, const std::vector<u8>& want) {
        EXPECT_EQ(got.size(), want.size());
        int worst = 0;
        for (std::size_t i = 0; i < got.size() && i < want.size(); i++) {
            if (i % 4 == 3) {
                EXPECT_EQ(got[i], 0x80) << "alpha at pixel " << i / 4;
                continue;
            }
            int d = std::abs(int(got[i]) - int(want[i]));
            if (d > worst) worst = d;
        }
        return worst;
    }

    const VramW* texture = nullptr;
};
