// The per-type parameter tables of the ground mechs (rows 0x00 to 0x14),
// read by the set-up and by the test-disc builder. Values the game's
// descriptions leave open are those of type 0x00 (docs/records.md lists
// which are our own).
#include "unit/pl_init.h"

const s8 PlTypeTable[kMechTypes][6] = {
    {0, 0, 0, 0, 1, 1},  // 0x00
    {0, 0, 1, 0, 1, 1},  // 0x01
    {0, 0, 0, 0, 1, 1},  // 0x02
    {0, 0, 0, 0, 1, 1},  // 0x03
    {0, 0, 0, 0, 1, 1},  // 0x04
    {0, 0, 0, 0, 1, 1},  // 0x05
    {0, 0, 0, 0, 1, 1},  // 0x06
    {0, 1, 0, 0, 1, 1},  // 0x07
    {3, 1, 0, 0, 1, 1},  // 0x08
    {0, 0, 0, 0, 1, 1},  // 0x09
    {0, 0, 0, 0, 1, 1},  // 0x0a
    {0, 0, 0, 0, 1, 1},  // 0x0b
    {2, 0, 0, 0, 1, 1},  // 0x0c
    {2, 0, 0, 0, 1, 1},  // 0x0d
    {2, 0, 0, 0, 1, 1},  // 0x0e
    {2, 0, 0, 0, 1, 1},  // 0x0f
    {2, 1, 1, 0, 1, 1},  // 0x10
    {0, 2, 1, 1, 1, 1},  // 0x11
    {3, 1, 0, 1, 1, 1},  // 0x12
    {0, 0, 0, 0, 1, 1},  // 0x13
    {0, 0, 0, 0, 1, 1},  // 0x14
};

const PlParamRow PlParamData[kMechTypes] = {
    {0, 50, 50, 4, 0},  // 0x00
    {0, 50, 50, 5, 0},  // 0x01
    {0, 50, 50, 3, 0},  // 0x02
    {0, 50, 50, 3, 0},  // 0x03
    {0, 50, 50, 3, 0},  // 0x04
    {0, 50, 50, 2, 0},  // 0x05
    {0, 50, 50, 3, 0},  // 0x06
    {0, 50, 50, 6, 0},  // 0x07
    {0, 50, 50, 6, 0},  // 0x08
    {0, 50, 50, 5, 0},  // 0x09
    {0, 50, 50, 5, 0},  // 0x0a
    {0, 50, 50, 4, 0},  // 0x0b
    {0, 50, 50, 6, 0},  // 0x0c
    {0, 50, 50, 5, 0},  // 0x0d
    {0, 50, 50, 5, 0},  // 0x0e
    {0, 50, 50, 5, 0},  // 0x0f
    {0, 50, 50, 7, 0},  // 0x10
    {0, 50, 50, 7, 0},  // 0x11
    {0, 50, 50, 6, 0},  // 0x12
    {0, 50, 50, 4, 0},  // 0x13
    {0, 50, 50, 3, 0},  // 0x14
};

const s16 PlVitalData[kMechTypes][2] = {
    {520, 416},  // 0x00
    {560, 448},  // 0x01
    {400, 320},  // 0x02
    {400, 320},  // 0x03
    {440, 352},  // 0x04
    {400, 320},  // 0x05
    {480, 384},  // 0x06
    {480, 384},  // 0x07
    {480, 384},  // 0x08
    {500, 400},  // 0x09
    {480, 416},  // 0x0a
    {520, 416},  // 0x0b
    {640, 512},  // 0x0c
    {440, 352},  // 0x0d
    {480, 384},  // 0x0e
    {440, 352},  // 0x0f
    {600, 480},  // 0x10
    {640, 512},  // 0x11
    {520, 416},  // 0x12
    {480, 384},  // 0x13
    {420, 336},  // 0x14
};

namespace {
// Type 0x00's first record: a recharging main weapon of 10 every 480 frames,
// a sub-weapon magazine of 50 refilled in 360.
const PlWeaponRec wpn_std = {1, 10, 480, 0, 50, 360};
const PlWeaponRec wpn_campaign[5] = {wpn_std, wpn_std, wpn_std, wpn_std, wpn_std};
const f32 dist_area[kMechTypes][2] = {
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
    {600.0f, 750.0f},
};
}  // namespace

#define ROW5(...) __VA_ARGS__, __VA_ARGS__, __VA_ARGS__, __VA_ARGS__, __VA_ARGS__
#define ALL21(...) ROW5(__VA_ARGS__), ROW5(__VA_ARGS__), ROW5(__VA_ARGS__), ROW5(__VA_ARGS__), __VA_ARGS__

const PlWeaponRec* const PlWeaponParam1[kMechTypes * kVariants] = {ALL21(ROW5(wpn_campaign))};
const f32 PlSightData[kMechTypes * kVariants] = {ALL21(ROW5(1.4f))};
const f32 (*const PlDistAreaPtr[kVariants])[2] = {ROW5(dist_area)};

const f32 PlBoundaryData[kMechTypes][2] = {
    {25.0f, 10.04f},  // 0x00
    {25.0f, 10.04f},  // 0x01
    {25.0f, 10.04f},  // 0x02
    {25.0f, 10.04f},  // 0x03
    {25.0f, 10.04f},  // 0x04
    {25.0f, 10.04f},  // 0x05
    {25.0f, 10.04f},  // 0x06
    {26.62f, 10.52f},  // 0x07
    {26.62f, 10.52f},  // 0x08
    {25.0f, 10.04f},  // 0x09
    {25.0f, 10.04f},  // 0x0a
    {25.0f, 10.04f},  // 0x0b
    {27.0f, 13.0f},  // 0x0c
    {35.5f, 11.5f},  // 0x0d
    {25.0f, 10.04f},  // 0x0e
    {25.0f, 10.04f},  // 0x0f
    {38.5f, 15.5f},  // 0x10
    {23.0f, 12.5f},  // 0x11
    {25.0f, 12.5f},  // 0x12
    {25.0f, 10.04f},  // 0x13
    {25.0f, 10.04f},  // 0x14
};

const f32 PlHeightData[kMechTypes][3] = {ALL21({30.0f, 1.0f, 4.0f})};

const f32 KxStageLimitTbl[kStageCount][2] = {
    {10000.0f, -1000.0f},  // stage 0
    {10000.0f, -1000.0f},  // stage 1
    {10000.0f, -1000.0f},  // stage 2
    {10000.0f, -1000.0f},  // stage 3
    {10000.0f, -1000.0f},  // stage 4
    {10000.0f, -1000.0f},  // stage 5
    {10000.0f, -1000.0f},  // stage 6
    {10000.0f, -1000.0f},  // stage 7
    {140.0f, -1000.0f},  // stage 8
    {10000.0f, -1000.0f},  // stage 9
    {500.0f, -1000.0f},  // stage 10
    {298.0f, -1000.0f},  // stage 11
    {10000.0f, -1000.0f},  // stage 12
    {10000.0f, -1000.0f},  // stage 13
    {10000.0f, -1000.0f},  // stage 14
    {10000.0f, -1000.0f},  // stage 15
    {10000.0f, -1000.0f},  // stage 16
    {10000.0f, -1000.0f},  // stage 17
    {10000.0f, -1000.0f},  // stage 18
    {10000.0f, -1000.0f},  // stage 19
    {10000.0f, -1000.0f},  // stage 20
    {10000.0f, -1000.0f},  // stage 21
    {10000.0f, -1000.0f},  // stage 22
};

#define BOOST {4000, 70, 0, 0, 28, 40, 80, 100, 20}
const s16 PlBoostData[kMechTypes][9] = {ALL21(BOOST)};
const s16 PlBoostData1[kMechTypes][5][9] = {ALL21({ROW5(BOOST)})};
#undef BOOST
const f32 PlMaxAirSpeed[kMechTypes][2] = {ALL21({0.8f, 1.0f})};
const f32 PlJumpPower[kMechTypes][4] = {ALL21({1.76f, 0.165f, -0.07f, 10.0f})};

const s16 PlLandAngle[kMechTypes][2] = {
    {10240, 6144},  // 0x00
    {10240, 6144},  // 0x01
    {10240, 6144},  // 0x02
    {10240, 6144},  // 0x03
    {10240, 6144},  // 0x04
    {10240, 6144},  // 0x05
    {10240, 6144},  // 0x06
    {10240, 6144},  // 0x07
    {10240, 6144},  // 0x08
    {10240, 6144},  // 0x09
    {10240, 6144},  // 0x0a
    {10240, 6144},  // 0x0b
    {10240, 6144},  // 0x0c
    {10240, 6144},  // 0x0d
    {10240, 6144},  // 0x0e
    {10240, 6144},  // 0x0f
    {10240, 6144},  // 0x10
    {4095, 2048},  // 0x11
    {10240, 6144},  // 0x12
    {10240, 6144},  // 0x13
    {10240, 6144},  // 0x14
};

const f32 PlAirFallSpeed[kMechTypes] = {0.44f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.2f, 0.2f, 0.4f, 0.4f, 0.4f};

const f32 PlAirDashParaTbl[kMechTypes][3] = {ALL21({1.9f, -0.005f, 10.0f})};
const s16 PlJumpAngle[kMechTypes][9] = {ALL21({0x4000, 0x2000, 0x2000, 0x2000, 0x2000, 0x2000, 0x2000, 0x2000, 0x2000})};
const f32 PlNmlRunSpeed[kMechTypes] = {ALL21(0.723f)};
const f32 PlStartRunSpeed[kMechTypes][8] = {ALL21({0.68f, 0.618182f, 0.566667f, 0.523077f, 0.44f, 0.523077f, 0.566667f, 0.618182f})};

const f32 PlAquaMoveSpeed[kMechTypes] = {0.7087f, 0.531525f, 0.7087f, 0.531525f, 0.531525f, 0.7087f, 0.7087f, 0.7087f, 0.7087f, 0.7087f, 0.7087f, 0.7087f, 1.6f, 1.2f, 1.85f, 1.9f, 1.8f, 0.56f, 0.56f, 0.56f, 0.7087f};

const f32 PlStartAquaSpeed[kMechTypes][8] = {
    {0.68f, 0.618182f, 0.566667f, 0.523077f, 0.44f, 0.523077f, 0.566667f, 0.618182f},  // 0x00
    {0.68f, 0.618182f, 0.566667f, 0.523077f, 0.44f, 0.523077f, 0.566667f, 0.618182f},  // 0x01
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x02
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x03
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x04
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x05
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x06
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x07
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x08
    {0.68f, 0.618182f, 0.566667f, 0.523077f, 0.44f, 0.523077f, 0.566667f, 0.618182f},  // 0x09
    {0.68f, 0.618182f, 0.566667f, 0.523077f, 0.44f, 0.523077f, 0.566667f, 0.618182f},  // 0x0a
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x0b
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x0c
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x0d
    {0.8f, 0.65f, 0.528571f, 0.4375f, 0.22f, 0.4375f, 0.528571f, 0.65f},  // 0x0e
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x0f
    {0.5f, 0.5f, 0.5f, 0.5f, 0.52f, 0.5f, 0.5f, 0.5f},  // 0x10
    {0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f, 0.02f},  // 0x11
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x12
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x13
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x14
};

const f32 PlAquafloatSpeed[kMechTypes] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.0f, 0.0f, 0.0f, 0.0f};

const f32 PlRollSpeed[kMechTypes][3] = {ALL21({0.03333f, 0.025f, 0.025f})};
const f32 PlSlowRate[kMechTypes][2] = {ALL21({0.6f, 0.6f})};
const f32 PlStepData[kMechTypes][4] = {ALL21({40.0f, 200.0f, 70.0f, 80.0f})};
const u32 PlContrastModel[kMechTypes] = {ALL21(0u)};

// Bits 0 to 18 the body (13 to 18 off for the legless types 0x11 and 0x12),
// then the option parts; second-list and weapon parts start hidden.
const u32 PlTransBit[kMechTypes] = {
    0x00ffffffu, 0x00ffffffu, 0x007fffffu, 0x007fffffu, 0x0fffffffu, 0x03ffffffu, 0x00ffffffu,
    0x007fffffu, 0x007fffffu, 0x00ffffffu, 0x00ffffffu, 0x003fffffu, 0x00ffffffu, 0x003fffffu,
    0x00ffffffu, 0x00ffffffu, 0x000fffffu, 0x01f81fffu, 0x00f81fffu, 0x007fffffu, 0x003fffffu,
};

const s8 PlPartsSuu[kMechTypes] = {19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 13, 13, 19, 19};

const s8 PlOpPartsSuu[kMechTypes] = {5, 5, 4, 4, 8, 6, 5, 4, 4, 5, 5, 3, 5, 3, 5, 5, 1, 5, 5, 4, 3};

#undef ALL21
#undef ROW5
