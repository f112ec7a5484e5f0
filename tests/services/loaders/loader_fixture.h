// A clean machine with the test disc mounted for the loader tests: console
// memory, GS, DMA, the texture records, the system records and the
// background queue; helpers to trace what a loader queued and to run the
// queue to its end, a frame (one V-blank) per step.
#pragma once
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include "engine/dbuff.h"
#include "engine/dma_queue.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "engine/tim2.h"
#include "engine/vram.h"
#include "platform/adxf.h"
#include "platform/adxt.h"
#include "platform/dma.h"
#include "platform/gs_core.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "services/adx_setup.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "services/load_map.h"
#include "tests/common/test_disc.h"
#include "tools/lib/disc_build.h"
#include "tests/common/console_reset.h"

class LoaderTest : public ::testing::Test {
public:
    struct Named {
        BgCallFn fn;
        const char* name;
    };

protected:
    void SetUp() override {
        kx_test_console_reset();
        kx_adxf_reset();
        kx_adxt_reset();
        SystemWorkInit();
        Work_init();
        Otwork_setup();
        cpVramInit();
        cpVramReserveTop(kVramHighBound);
        cpVramGetCramAll();
        Prim_reset();
        kx_test_disc();
        ps2CriadxInit();
        adxCreate();
        BgLoadInit();
        PackFileEndAdrsInit();
        Sys->language = 0;
    }

    // Runs the queue until it is idle; false when it is still busy after limit frames.
    static bool run_queue(int limit = 5000) {
        for (int f = 0; f < limit && BgLoadStatus(); f++) {
            BgLoad();
            kx_vclock_advance_to_vblank();
        }
        return BgLoadStatus() == 0;
    }

    // A frame's image packets and DMA queue are given back, as the frame
    // loop does, so that the next set routine's uploads find room.
    static void next_frame() {
        cpAllFreeImagePkt();
        cpDmaInitQueue(1, 1024, DmaInterrupt);
    }

    // The queue entries not yet run, one line each: "pack 560", "file 52 -> 0x01d5ec00",
    // "melt 686 -> 0x00f55800", "meltp 287", "call NAME(args)".
    static std::vector<std::string> queued(const std::vector<Named>& names) {
        std::vector<std::string> out;
        u8 arg = BgFuncDeq;
        char line[160];
        for (u8 i = Blw->index; i != Blw->count; i++) {
            const BgLdQue& q = BgLdQueBuff[i];
            switch (q.kind) {
                case BG_FILE: std::snprintf(line, sizeof line, "file %d -> 0x%08x", q.file_no, q.dst); break;
                case BG_PACK: std::snprintf(line, sizeof line, "pack %d", q.file_no); break;
                case BG_MELT: std::snprintf(line, sizeof line, "melt %d -> 0x%08x", q.file_no, q.dst); break;
                case BG_MELT_P: std::snprintf(line, sizeof line, "meltp %d", q.file_no); break;
                default: {
                    std::string s = "call ";
                    const char* n = "?";
                    for (auto& k : names)
                        if (k.fn == q.func) n = k.name;
                    s += n;
                    s += "(";
                    for (s32 a = 0; a < q.count; a++) {
                        char w[16];
                        std::snprintf(w, sizeof w, a ? ", 0x%x" : "0x%x", BgFuncBuff[arg & 127]);
                        s += w;
                        arg++;
                    }
                    s += ")";
                    std::snprintf(line, sizeof line, "%s", s.c_str());
                }
            }
            out.push_back(line);
        }
        return out;
    }

    // The bytes a test-disc file holds once loaded (pack files: entry `entry`).
    static std::vector<u8> disc_bytes(s32 file_no, int entry = -1, int language = 0) {
        static const DiscSpec spec = test_disc_spec();
        for (const auto& f : spec.files) {
            if (f.file_no != file_no) continue;
            DiscContent c = f.make(language);
            if (entry < 0) return c.bytes;
            return entry < int(c.entries.size()) ? c.entries[std::size_t(entry)].data : std::vector<u8>{};
        }
        return {};
    }
    static bool memory_holds(u32 addr, const std::vector<u8>& bytes) {
        return !bytes.empty() && std::memcmp(ee_ptr(addr), bytes.data(), bytes.size()) == 0;
    }
    static u32 sectors(std::size_t bytes) { return u32((bytes + 2047) / 2048 * 2048); }
};

// Fatal errors caught in the test's own process: the message is kept and the
// load abandoned, so the test can look at memory afterwards.
namespace loader_fatal {
inline std::jmp_buf back;
inline std::string message;
inline void handler(const char* m) {
    message = m;
    std::longjmp(back, 1);
}
}  // namespace loader_fatal

// Runs f; returns the fatal message it ended with ("" when it ended normally).
template <class F>
std::string catch_fatal(F f) {
    loader_fatal::message.clear();
    kx_set_fatal_handler(loader_fatal::handler);
    if (setjmp(loader_fatal::back) == 0) f();
    kx_set_fatal_handler(nullptr);
    return loader_fatal::message;
}
