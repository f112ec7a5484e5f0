// A pack file of any bytes through both readers: the header's count, the
// destination groups, the entry sizes and the packed data are refused with a
// message (caught here) or loaded inside main memory; nothing else.
#include <csetjmp>
#include <vector>

#include "engine/system_work.h"
#include "platform/adxf.h"
#include "platform/log.h"
#include "platform/vclock.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "tools/lib/afs_write.h"

namespace {
std::jmp_buf g_back;
void on_fatal(const char*) { std::longjmp(g_back, 1); }

// One load of the pack, on the background queue or at once; a refused pack
// comes back here through the fatal handler.
void load_once(bool bg) {
    static u32 table[64];
    for (int i = 0; i < 64; i++) table[i] = i % 5 == 0 ? 0x01000000u + u32(i) * 0x10000u : 0;
    if (setjmp(g_back) != 0) return;
    if (bg) {
        BgPackFileLoad(0, table, 64);
        for (int f = 0; f < 600 && BgLoadStatus(); f++) BgLoad();
    } else {
        cpPackFileLoad(0, table, 64);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        kx_log_set_quiet(true);
        kx_vclock_reset();
        kx_set_fatal_handler(on_fatal);
        return true;
    }();
    (void)once;
    kx_adxf_reset();
    kx_adxf_set_latency(0);
    BgLoadInit();
    std::vector<u8> file(data, data + size);
    std::vector<u8> afs = afs_build({file});
    if (!kx_adxf_mount_memory(1, afs.data(), afs.size(), "fuzz.afs")) return 0;
    for (int bg = 0; bg < 2; bg++) {
        load_once(bg != 0);
        BgLoadStop();
        kx_adxf_reset();
        kx_adxf_set_latency(0);
        kx_adxf_mount_memory(1, afs.data(), afs.size(), "fuzz.afs");
    }
    return 0;
}
