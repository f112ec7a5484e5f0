// The model container check over any bytes. A container it takes is then set
// up and every part's chain patched, as the loaders do; all of that must stay
// inside the container: the bytes around it are a guard pattern that nothing
// may change.
#include <cstdint>
#include <cstring>

#include "engine/model.h"
#include "platform/log.h"
#include "platform/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        kx_log_set_quiet(true);
        ee_memory_reset();
        return true;
    }();
    (void)once;
    constexpr u32 kGuard = 0x10000, kAt = 0x01000000, kMax = 1u << 20;
    constexpr u8 kPattern = 0xA5;
    if (size > kMax) size = kMax;
    std::memset(ee_ptr(kAt - kGuard), kPattern, kGuard + size + kGuard);
    if (size) std::memcpy(ee_ptr(kAt), data, size);

    if (cpPmfCheck(kAt, u32(size), kPmfMaxParts)) {
        static PmfInfo info;
        static PmfPart parts[kPmfMaxParts];
        if (!cpPmfInitializeSUB(&info, parts, kAt, 0)) __builtin_trap();   // the same container
        // Pictures for every textured entry: two of them, with two levels.
        static VramW records[4];
        VramW* table[kPmfVramTableSize] = {};
        for (int i = 0; i < 4; i++) {
            records[i] = VramW{};
            records[i].width = s16(64 >> (i & 1));
            records[i].height = 32;
            records[i].tbw = 1;
            records[i].tbp = s16(256 * i);
            records[i].clut_psm = -1;
            table[i] = &records[i];
        }
        info.picture_count = 2;
        info.levels = 2;
        for (s32 i = 0; i < info.part_count; i++) {
            u32 head = cpPmfGetModelHead(kAt, i);
            if (head < kAt || head + 256 > kAt + size) __builtin_trap();
            cpPmfPartsRetouch(head, &info, table);
        }
    }
    const u8* before = ee_ptr(kAt - kGuard);
    const u8* after = ee_ptr(kAt + u32(size));
    for (u32 i = 0; i < kGuard; i++)
        if (before[i] != kPattern || after[i] != kPattern) __builtin_trap();   // written outside the container
    return 0;
}
