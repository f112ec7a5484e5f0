// A sound pack of any bytes, after a byte that chooses the bank: the pack
// check, then (for a pack it takes) the upload through the command stream to
// the driver, whose parse copies the three parts out of console memory, and
// the bank's sound table. A refused pack leaves the bank empty.
#include <cstdint>
#include <cstring>

#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/sif_rpc.h"
#include "platform/snddrv.h"
#include "platform/vclock.h"
#include "services/sound.h"
#include "services/sound_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kRoom = 0x40000;   // bytes of the pack stage a pack may fill here
    static bool once = [] {
        kx_log_set_quiet(true);
        kx_kernel_reset();
        kx_vclock_reset();
        ee_memory_reset();
        kx_sif_rpc_reset();
        kx_snddrv_reset();
        sdr_reset_for_tests();
        if (SdrInit() != 0) __builtin_trap();
        return true;
    }();
    (void)once;
    if (size < 1) return 0;
    const int bank = data[0] % kQsbBanks;
    data++;
    size--;
    if (size > kRoom) size = kRoom;
    std::memset(ee_ptr(kSndPackStage), 0, kRoom);
    if (size) std::memcpy(ee_ptr(kSndPackStage), data, size);
    kx_snddrv_reset();
    const int r = qvsndPackLoad(kSndPackStage, bank);
    if (r == 0 && kx_snddrv_uploads().size() != 1) __builtin_trap();   // a pack taken is uploaded once
    if (r == -5) {
        for (const QsbEntry& e : qsb2[bank])
            if (e.present) __builtin_trap();   // a refused pack leaves nothing to play
    }
    return 0;
}
