// Plays arbitrary bytes as an ADX stream through the kit stand-in: a damaged
// stream must stop with an error status, never read outside its data.
#include <cstdint>
#include <vector>

#include "platform/adxt.h"
#include "platform/log.h"

namespace {
std::vector<u8> g_data;
bool source(int, int, std::vector<u8>& out) {
    out = g_data;
    return true;
}
u8 g_work[16];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kx_log_set_quiet(true);
    kx_adxt_reset();
    g_data.assign(data, data + size);
    kx_adxt_set_file_source(source);
    ADXT h = ADXT_Create(2, g_work, sizeof g_work);
    ADXT_StartAfs(h, 0, 0);
    for (int i = 0; i < 30 && ADXT_GetStat(h) != ADXT_STAT_PLAYEND && ADXT_GetStat(h) != ADXT_STAT_ERROR; i++)
        ADXPS2_ExecVint(0);
    return 0;
}
