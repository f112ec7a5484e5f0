// The small enemies' key-frame motion file (disc file 52) of any bytes: the
// set-up takes or refuses it; the figures then start each motion they play
// at several keys and step through it, and every key read stays inside the
// file.
#include <cstdint>
#include <cstring>

#include "opponents/em_mot.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "world/obj_work.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        kx_log_set_quiet(true);
        ee_memory_reset();
        return true;
    }();
    (void)once;
    constexpr u32 kAt = kStandbyEnemyMotion;
    if (size > kEmMotionBytes) size = kEmMotionBytes;
    std::memset(ee_ptr(kAt), 0, kEmMotionBytes);
    if (size) std::memcpy(ee_ptr(kAt), data, size);
    EmMotInit(kAt);
    static ObjWork w;
    for (s32 m = 0; m < s32(kEmMotions) + 1; m++)
        for (s32 key : {0, 1, 3, 126}) {
            std::memset(static_cast<void*>(&w), 0, sizeof w);
            EmKfWork* k = em_kf(&w);
            k->kf_set = kAt;
            EmMotSet(&w, m, key);
            k->kf_step = m == 2 ? 37.5f : 1.5f;
            for (int t = 0; t < 40; t++) EmMotMove(&w);
        }
    return 0;
}
