// The disc's file list (HLX_DEMO/0FLIST.DIR) of any bytes, in a disc folder
// that holds a few of the files it may name: the list is taken, partly taken
// or refused with a line, and only files of the disc folder are cached.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/adxf.h"
#include "platform/disc.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        kx_log_set_quiet(true);
        char t[] = "/tmp/kx_fuzz_flist_XXXXXX";
        std::string d = ::mkdtemp(t);
        std::filesystem::create_directories(d + "/HLX_DEMO/MODULE");
        for (const char* f : {"/HLX_DEMO/afs_data.afs", "/HLX_DEMO/g_adx.afs", "/HLX_DEMO/MODULE/SIO2MAN.IRX"})
            if (std::FILE* out = std::fopen((d + f).c_str(), "wb")) {
                std::fputs("x", out);
                std::fclose(out);
            }
        static std::string keep = d;
        std::atexit([] { std::filesystem::remove_all(keep); });
        kx_disc_set_folders({d});
        return d;
    }();
    if (std::FILE* out = std::fopen((dir + "/HLX_DEMO/0FLIST.DIR").c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    AdxFcacheParam prm{"HLX_DEMO\\0FLIST.DIR", 16, nullptr, 0};
    ADXPS2_LoadFcacheDvd(&prm);
    if (kx_adxf_cached_files().size() > 16) __builtin_trap();   // never more than asked
    return 0;
}
