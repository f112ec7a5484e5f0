// Meltl on any bytes: never reads or writes outside its buffers; and the
// packer's stream of the same bytes unpacks to them.
#include <cstring>
#include <vector>

#include "services/melt.h"
#include "tools/lib/melt_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<u8> src(data, data + size);   // exact size: an over-read is caught
    std::vector<u8> out(1 << 16);
    Meltl(src.data(), out.data(), u32(src.size()), u32(out.size()));
    if (size <= 4096) {
        std::vector<u8> packed = melt_pack_l(data, size);
        std::vector<u8> back((size + 7) & ~std::size_t(7));
        s32 r = Meltl(packed.data(), back.data(), u32(packed.size()), u32(back.size()));
        if (r != s32(back.size()) || (size && std::memcmp(back.data(), data, size) != 0)) __builtin_trap();
    }
    return 0;
}
