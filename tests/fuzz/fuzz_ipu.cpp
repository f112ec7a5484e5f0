// Picture streams from outside data: the stage picture path (set-up and a run
// of decodes) and the IPU's IDEC fed the raw bytes. Every input must end
// cleanly, with at most an error from the IPU.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/dbuff.h"
#include "engine/dma_queue.h"
#include "engine/ipu_movie.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/ipu.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"

namespace {

constexpr u32 kRawInput = 0x00A00000;    // raw bytes for the direct IDEC run
constexpr u32 kRawOutput = 0x01000000;   // room for channel 3's largest count

void set_up_once() {
    static bool done = false;
    if (done) return;
    done = true;
    kx_log_set_quiet(true);
    kx_kernel_reset();
    ps2_work_init();
    cpDmaInit();
    cpDmaInitQueue(1, 1024, DmaInterrupt);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    set_up_once();
    kx_ipu_reset();
    u32 n = size > kMovieMaxStream ? kMovieMaxStream : u32(size);

    // The program's path.
    MovieWork* mw = movie_work_stage();
    std::memset(mw, 0, sizeof *mw);
    if (n) std::memcpy(mw->stream, data, n);
    mw->size = n;
    u8* texture = reinterpret_cast<u8*>(&Ps2_system_work().vram_w[7]);
    std::memset(texture, 0, 64);
    ee_st16(texture + 6, 9600);
    ee_st16(texture + 8, 2);
    stage_ipu_init(mw, reinterpret_cast<const VramW*>(texture));
    for (int frame = 0; frame < 48 && mw->active; frame++) {
        Ps2_system_work().draw_index = u32(frame & 1);
        Stage_ipu_move(mw);
    }

    // IDEC straight on the bytes: byte 0 the control bits, byte 1 the command bits.
    if (size >= 2) {
        u32 raw = size - 2 > 0x100000 ? 0x100000 : u32(size - 2);
        std::memset(ee_ptr(kRawInput), 0, (raw + 15) & ~15u);
        if (raw) std::memcpy(ee_ptr(kRawInput), data + 2, raw);
        sceIpuInit();
        ipu_dma_to(0x101, kRawInput, (raw + 15) / 16, 0);
        ipu_dma_from(0x100, kRawOutput, 0xFFFF);
        DPUT_IPU_CTRL(u32(data[0]) << 16);
        DPUT_IPU_CMD(IPU_CMD_IDEC | (u32(data[1] & 0x3F) << 16) | (u32(data[1] >> 6) << 24));
        sceIpuSync(0, 0);
        DPUT_IPU_CMD(IPU_CMD_FDEC | 32);
    }
    return 0;
}
