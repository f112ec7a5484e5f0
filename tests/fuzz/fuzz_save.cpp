// Loads a save image from untrusted bytes: the image check, then (with the sum
// repaired so that unpacking is reached) the unpacking of the options and of
// every campaign slot.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/dbuff.h"
#include "engine/dma_queue.h"
#include "engine/startup.h"
#include "services/keyconf.h"
#include "services/sound.h"
#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/card_screens.h"
#include "services/mc_server.h"
#include "platform/adxf.h"
#include "services/bgload.h"
#include "services/save_image.h"
#include "tools/lib/afs_write.h"
#include "tools/lib/card_icons.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = false;
    if (!once) {
        kx_log_set_quiet(true);
        ee_memory_reset();
        Work_init();
        SystemWorkInit();
        ps2_work_init();
        cpDmaInit();
        cpDmaInitQueue(1, 1024, DmaInterrupt);
        // The card screens queue the icon pack's reading when they start: a
        // common archive holding only that pack.
        std::vector<std::optional<std::vector<u8>>> files(kCardIconPackFile + 1);
        std::vector<u8> pack;
        std::string err;
        pack_build({{card_icon_sys()}, {card_icon_file()}}, &pack, &err);
        files[kCardIconPackFile] = pack;
        static std::vector<u8> afs = afs_build(files);
        kx_adxf_mount_memory(1, afs.data(), afs.size(), "afs_data.afs");
        once = true;
    }
    BgLoadInit();
    McControlInitSub();
    mc_image_check(data, u32(size));
    std::vector<u8> img(kMcImageSize, 0);
    if (size) std::memcpy(img.data(), data, size < kMcImageSize ? size : kMcImageSize);
    ee_st16(img.data() + kMcSumLength, mc_crc(img.data(), kMcSumLength));
    if (!mc_image_check(img.data(), kMcImageSize)) __builtin_trap();
    std::memcpy(McBuff, img.data(), kMcImageSize);
    Mc->scr.port = data && size ? data[0] & 1 : 0;
    Sys2->local_slot = size > 1 ? data[1] : 0;
    mc_data_set(0, -1);
    for (s32 slot = 0; slot < 8; slot++) mc_data_set(0, slot);
    mc_data_set(1, size > 2 ? s8(data[2]) : -1);
    return 0;
}
