// The sound driver's command stream of any bytes, as its command server
// receives it: the parse by command length, the upload heads and their three
// blocks (each part read from console memory), and the state queries after.
#include <cstdint>
#include <cstring>

#include "platform/log.h"
#include "platform/memory.h"
#include "platform/snddrv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        kx_log_set_quiet(true);
        ee_memory_reset();
        return true;
    }();
    (void)once;
    if (size > 0x10000) size = 0x10000;
    kx_snddrv_reset();
    kx_snddrv_command_server(0, data, int(size), nullptr, 0);
    u8 reply[4];
    for (int i = 0; i < 3; i++) kx_snddrv_state_server(int(KX_SNDDRV_QUERY_UPLOAD), nullptr, 0, reply, 4);
    for (const KxSndUpload& u : kx_snddrv_uploads())
        for (const auto& p : u.part)
            if (p.size() % 16) __builtin_trap();   // parts come in 16-byte units
    return 0;
}
