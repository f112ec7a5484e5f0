/*
 * Advances two separate 16-bit states by one shared recurrence, so drawing from one source never
 * shifts the other; RndInit starts both at the same value.
 */
#include "engine/random.h"

u16 RandomSeed;
u8 Krnd0;
u8 Krnd1;

namespace {

u16 step(u16 s) {
    const u16 t = u16(3u * s);
    const u8 h = u8(t >> 8);
    const u8 l = u8((s & 0xFF) + h);
    return u16(h << 8 | l);
}

}  // namespace

void RndInit() {
    Krnd0 = 0x01;
    Krnd1 = 0xC3;
    RandomSeed = 0x01C3;
}

u16 Random() {
    RandomSeed = step(RandomSeed);
    return RandomSeed;
}

u8 Rnd() {
    const u16 s = step(u16(Krnd0 << 8 | Krnd1));
    Krnd0 = u8(s >> 8);
    Krnd1 = u8(s);
    return Krnd1;
}
