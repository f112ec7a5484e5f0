// The memory card's host folder with files of any bytes: the input up to its
// first newline-ended line is the card's record (.kxcard: identity,
// formatted flag, capacity), the rest a save file. The card is then asked
// what a game asks: its state, the folder listings, and the save file opened
// and read whole.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/log.h"
#include "platform/mc.h"

namespace {

int finish() {
    int cmd = 0, result = 0;
    if (sceMcSync(0, &cmd, &result) != 1) return -1000;
    return result;
}

void put(const std::string& path, const std::uint8_t* data, std::size_t n) {
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        if (n) std::fwrite(data, 1, n, out);
        std::fclose(out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        kx_log_set_quiet(true);
        char t[] = "/tmp/kx_fuzz_mc_XXXXXX";
        std::string d = ::mkdtemp(t);
        static std::string keep = d;
        std::atexit([] { std::filesystem::remove_all(keep); });
        return d;
    }();
    std::filesystem::remove_all(dir + "/port1");
    std::filesystem::create_directories(dir + "/port1/SAVE");
    std::size_t record = 0;
    while (record < size && record < 256 && data[record] != '\n') record++;
    if (record < size) record++;
    put(dir + "/port1/.kxcard", data, record);
    put(dir + "/port1/SAVE/DATA", data + record, size - record);

    kx_mc_reset();
    kx_mc_set_save_dir(dir);
    kx_mc_set_latency(0);
    sceMcInit();
    int type = 0, free = 0, format = 0;
    if (sceMcGetInfo(0, 0, &type, &free, &format) == 0) finish();
    static sceMcTblGetDir table[8];
    for (const char* pattern : {"/*", "/SAVE/*"})
        if (sceMcGetDir(0, 0, pattern, 0, 8, table) == 0) finish();
    if (sceMcOpen(0, 0, "/SAVE/DATA", 1) == 0) {
        const int fd = finish();
        if (fd >= 0) {
            static char buf[0x10000];
            for (int n = 0; n < 4; n++)
                if (sceMcRead(fd, buf, sizeof buf) != 0 || finish() <= 0) break;
            if (sceMcClose(fd) == 0) finish();
        }
    }
    return 0;
}
