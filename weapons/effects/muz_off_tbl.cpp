// The muzzle table of the muzzle flash: node, flash class, muzzle offset and
// the two turns of the flash, by the muzzle number the weapon code passes.
// Rows 12, 34 to 48, 94 and 115 are the fixed ones; the others sit on the test
// disc's unit figure (docs/effects.md): classes 0 to 2 at the muzzle below the
// right hand (node 10, as row 12), class 3 forward of the right shoulder (node
// 7, angle A a quarter turn).
#include "weapons/effects/muzzle_flash.h"

const MuzOffRow muz_off_tbl[kMuzOffRows] = {
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 0 right hand
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 1 right shoulder, forward
    {10, 2, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 2 right hand
    {10, 2, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 3 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 4 right hand
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 5 right shoulder, forward
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 6 right shoulder, forward
    {10, 2, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 7 right hand
    {10, 2, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 8 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 9 right hand
    {10, 2, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 10 right hand
    {10, 2, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 11 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 12 right hand
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 13 right shoulder, forward
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 14 right shoulder, forward
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 15 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 16 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 17 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 18 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 19 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 20 right hand
    {10, 2, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 21 right hand
    {10, 2, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 22 right hand
    {10, 2, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 23 right hand
    {10, 2, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 24 right hand
    {10, 2, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 25 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 26 right hand
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 27 right shoulder, forward
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 28 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 29 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 30 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 31 right hand
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 32 right shoulder, forward
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 33 right shoulder, forward
    {0, 6, {1.08f, 2.979f, 0.0f}, 0, 0x4000},   // 34 ring of ten
    {0, 6, {1.08f, 2.41006f, 1.75101f}, 0, 0x4000},   // 35 ring of ten
    {0, 6, {1.08f, 0.92056f, 2.8332f}, 0, 0x4000},   // 36 ring of ten
    {0, 6, {1.08f, -0.92056f, 2.8332f}, 0, 0x4000},   // 37 ring of ten
    {0, 6, {1.08f, -2.41006f, 1.75101f}, 0, 0x4000},   // 38 ring of ten
    {0, 6, {1.08f, -2.979f, 0.0f}, 0, 0x4000},   // 39 ring of ten
    {0, 6, {1.08f, -2.41006f, -1.75101f}, 0, 0x4000},   // 40 ring of ten
    {0, 6, {1.08f, -0.92056f, -2.8332f}, 0, 0x4000},   // 41 ring of ten
    {0, 6, {1.08f, 0.92056f, -2.8332f}, 0, 0x4000},   // 42 ring of ten
    {0, 6, {1.08f, 2.41006f, -1.75101f}, 0, 0x4000},   // 43 ring of ten
    {0, 7, {1.7202f, 2.1293f, 0.0f}, 0, 0x4000},   // 44 ring of five
    {0, 7, {1.7202f, 0.65799f, 2.02508f}, 0, 0x4000},   // 45 ring of five
    {0, 7, {1.7202f, -1.72264f, 1.25157f}, 0, 0x4000},   // 46 ring of five
    {0, 7, {1.7202f, -1.72264f, -1.25157f}, 0, 0x4000},   // 47 ring of five
    {0, 7, {1.7202f, 0.65799f, -2.02508f}, 0, 0x4000},   // 48 ring of five
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 49 right shoulder, forward
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 50 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 51 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 52 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 53 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 54 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 55 right hand
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 56 right shoulder, forward
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 57 right shoulder, forward
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 58 right shoulder, forward
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 59 right shoulder, forward
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 60 right shoulder, forward
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 61 right shoulder, forward
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 62 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 63 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 64 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 65 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 66 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 67 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 68 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 69 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 70 right hand
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 71 right shoulder, forward
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 72 right shoulder, forward
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 73 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 74 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 75 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 76 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 77 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 78 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 79 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 80 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 81 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 82 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 83 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 84 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 85 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 86 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 87 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 88 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 89 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 90 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 91 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 92 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 93 right hand
    {0, 7, {0.0f, 0.0f, 0.0f}, 0, 0},   // 94
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 95 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 96 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 97 right hand
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 98 right shoulder, forward
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 99 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 100 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 101 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 102 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 103 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 104 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 105 right hand
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 106 right shoulder, forward
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 107 right hand
    {10, 1, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 108 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 109 right hand
    {10, 0, {0.32f, -7.1179f, 1.002f}, 0, 0},   // 110 right hand
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 111 right shoulder, forward
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 112 right shoulder, forward
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 113 right shoulder, forward
    {7, 3, {0.0f, 2.5f, 3.0f}, 0x4000, 0},   // 114 right shoulder, forward
    {0, 5, {0.0f, -0.7907f, 1.1055f}, 0x4000, 0},   // 115
};
