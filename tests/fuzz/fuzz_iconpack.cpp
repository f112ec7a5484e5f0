// The memory card's icon pack (disc file 467) of any bytes, read as the card
// screens read it: the background pack load into the icon areas, then the
// icon description's check. A damaged pack ends the run with a message (here
// caught and the next input taken); a pack taken names the icon file where
// the description must.
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/adxf.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "services/bgload.h"
#include "services/save_image.h"
#include "tools/lib/afs_write.h"

namespace {

std::jmp_buf back;
void fatal(const char*) { std::longjmp(back, 1); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        kx_log_set_quiet(true);
        ee_memory_reset();
        Work_init();
        SystemWorkInit();
        kx_set_fatal_handler(fatal);
        return true;
    }();
    (void)once;
    if (size > 0x40000) size = 0x40000;
    static std::vector<u8> afs;
    std::vector<std::optional<std::vector<u8>>> files(kIconPackFile + 1);
    files[kIconPackFile] = std::vector<u8>(data, data + size);
    afs = afs_build(files);
    BgLoadInit();
    kx_adxf_reset();
    kx_adxf_mount_memory(1, afs.data(), afs.size(), "afs_data.afs");
    if (setjmp(back) == 0) {
        recover_data_load();
        for (int f = 0; f < 400 && BgLoadStatus(); f++) {
            BgLoad();
            kx_vclock_advance_to_vblank();
        }
        if (BgLoadStatus()) __builtin_trap();   // a load that does not end
    }
    BgLoadInit();
    return 0;
}
