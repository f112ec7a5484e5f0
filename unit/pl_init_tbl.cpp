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

// The campaign's vital presets by pilot grade 0 to 4, {human, CPU}. Type 0x00
// grade 0 is the game's ({520, 999}); the rest are ours: grade 0 is the
// type's battle vital, each grade adds 40 to the human and 32 to the CPU
// value, and type 0x00's CPU pilot keeps 999 at every grade.
const s16 PlVitalData1[kMechTypes][5][2] = {
    {{520, 999}, {560, 999}, {600, 999}, {640, 999}, {680, 999}},  // 0x00
    {{560, 448}, {600, 480}, {640, 512}, {680, 544}, {720, 576}},  // 0x01
    {{400, 320}, {440, 352}, {480, 384}, {520, 416}, {560, 448}},  // 0x02
    {{400, 320}, {440, 352}, {480, 384}, {520, 416}, {560, 448}},  // 0x03
    {{440, 352}, {480, 384}, {520, 416}, {560, 448}, {600, 480}},  // 0x04
    {{400, 320}, {440, 352}, {480, 384}, {520, 416}, {560, 448}},  // 0x05
    {{480, 384}, {520, 416}, {560, 448}, {600, 480}, {640, 512}},  // 0x06
    {{480, 384}, {520, 416}, {560, 448}, {600, 480}, {640, 512}},  // 0x07
    {{480, 384}, {520, 416}, {560, 448}, {600, 480}, {640, 512}},  // 0x08
    {{500, 400}, {540, 432}, {580, 464}, {620, 496}, {660, 528}},  // 0x09
    {{480, 416}, {520, 448}, {560, 480}, {600, 512}, {640, 544}},  // 0x0a
    {{520, 416}, {560, 448}, {600, 480}, {640, 512}, {680, 544}},  // 0x0b
    {{640, 512}, {680, 544}, {720, 576}, {760, 608}, {800, 640}},  // 0x0c
    {{440, 352}, {480, 384}, {520, 416}, {560, 448}, {600, 480}},  // 0x0d
    {{480, 384}, {520, 416}, {560, 448}, {600, 480}, {640, 512}},  // 0x0e
    {{440, 352}, {480, 384}, {520, 416}, {560, 448}, {600, 480}},  // 0x0f
    {{600, 480}, {640, 512}, {680, 544}, {720, 576}, {760, 608}},  // 0x10
    {{640, 512}, {680, 544}, {720, 576}, {760, 608}, {800, 640}},  // 0x11
    {{520, 416}, {560, 448}, {600, 480}, {640, 512}, {680, 544}},  // 0x12
    {{480, 384}, {520, 416}, {560, 448}, {600, 480}, {640, 512}},  // 0x13
    {{420, 336}, {460, 368}, {500, 400}, {540, 432}, {580, 464}},  // 0x14
};

namespace {
// The campaign's weapon records: five per type and weapon set, one for each
// upgrade level 0 to 4. Types whose levels are not given by the game's
// descriptions (0x05, 0x07, 0x08, 0x09) keep their everyday record at every
// level (docs/unit-types.md, "Per-type rows").
constexpr s16 M = 0, R = 1;
#define LEVELS5(r) {r, r, r, r, r}
const PlWeaponRec pl00_wpn1_rifle[5] = {{R, 14, 240, M, 50, 360}, {R, 16, 240, M, 60, 340}, {R, 18, 240, M, 70, 320},
                                        {R, 20, 240, M, 80, 300}, {R, 40, 240, M, 120, 200}};
const PlWeaponRec pl00_wpn1_bazooka[5] = {{M, 30, 900, M, 50, 360}, {M, 35, 840, M, 60, 340}, {M, 40, 780, M, 70, 320},
                                          {M, 45, 720, M, 80, 300}, {M, 80, 660, M, 120, 200}};
const PlWeaponRec pl00_wpn1_hammer[5] = {{M, 1, 180, M, 50, 360}, {M, 1, 180, M, 60, 340}, {M, 1, 180, M, 70, 320},
                                         {M, 1, 180, M, 80, 300}, {M, 1, 180, M, 120, 200}};
const PlWeaponRec pl01_wpn1[5] = {{R, 4, 480, M, 6, 120}, {R, 5, 470, M, 8, 120}, {R, 6, 460, M, 10, 120},
                                  {R, 7, 450, M, 12, 120}, {R, 8, 440, M, 20, 120}};
const PlWeaponRec pl02_wpn1[5] = {{R, 12, 240, M, 50, 360}, {R, 14, 240, M, 60, 360}, {R, 16, 240, M, 70, 360},
                                  {R, 18, 240, M, 80, 360}, {R, 22, 240, M, 90, 360}};
// Type 0x03: machine gun, bazooka; crackers alike in both.
const PlWeaponRec pl03_wpn1_mg[5] = {{M, 160, 600, M, 2, 180}, {M, 180, 600, M, 2, 180}, {M, 200, 600, M, 3, 180},
                                     {M, 220, 600, M, 3, 180}, {M, 240, 600, M, 4, 180}};
const PlWeaponRec pl03_wpn1_bazooka[5] = {{M, 20, 780, M, 2, 180}, {M, 25, 780, M, 2, 180}, {M, 30, 780, M, 3, 180},
                                          {M, 35, 780, M, 3, 180}, {M, 40, 780, M, 4, 180}};
// Type 0x04: machine gun, bazooka, cannon with crackers; the missile column.
const PlWeaponRec pl04_wpn1_mg[5] = {{M, 200, 600, M, 2, 240}, {M, 220, 600, M, 2, 240}, {M, 240, 600, M, 3, 240},
                                     {M, 260, 600, M, 3, 240}, {M, 280, 600, M, 4, 240}};
const PlWeaponRec pl04_wpn1_bazooka[5] = {{M, 20, 780, M, 2, 240}, {M, 25, 780, M, 2, 240}, {M, 30, 780, M, 3, 240},
                                          {M, 35, 780, M, 3, 240}, {M, 40, 780, M, 4, 240}};
const PlWeaponRec pl04_wpn1_cannon[5] = {{M, 30, 600, M, 2, 240}, {M, 35, 600, M, 2, 240}, {M, 40, 600, M, 3, 240},
                                         {M, 45, 600, M, 3, 240}, {M, 50, 600, M, 4, 240}};
const PlWeaponRec pl04_wpn1_missile[5] = {{M, 200, 600, M, 6, 360}, {M, 220, 600, M, 7, 360}, {M, 240, 600, M, 8, 360},
                                          {M, 260, 600, M, 9, 360}, {M, 280, 600, M, 10, 360}};
const PlWeaponRec pl05_wpn1_mg[5] = LEVELS5((PlWeaponRec{M, 140, 660, M, 2, 198}));
const PlWeaponRec pl05_wpn1_bazooka[5] = LEVELS5((PlWeaponRec{M, 15, 858, M, 2, 198}));
const PlWeaponRec pl06_wpn1[5] = {{M, 40, 180, M, 1, 60}, {M, 60, 180, M, 1, 60}, {M, 80, 180, M, 1, 60},
                                  {M, 100, 180, M, 1, 60}, {M, 120, 180, M, 1, 60}};
const PlWeaponRec pl07_wpn1[5] = LEVELS5((PlWeaponRec{M, 10, 600, M, 1, 300}));
const PlWeaponRec pl08_wpn1[5] = LEVELS5((PlWeaponRec{M, 10, 600, M, 1, 300}));  // slot 8's own, equal to 0x07's
const PlWeaponRec pl09_wpn1[5] = LEVELS5((PlWeaponRec{R, 10, 540, M, 0, 180}));
const PlWeaponRec pl0a_wpn1[5] = {{R, 14, 264, M, 0, 180}, {R, 15, 264, M, 0, 180}, {R, 16, 264, M, 0, 180},
                                  {R, 17, 264, M, 0, 180}, {R, 18, 132, M, 0, 180}};
const PlWeaponRec pl0b_wpn1[5] = {{M, 10, 100, M, 10, 180}, {M, 15, 100, M, 10, 170}, {M, 20, 100, M, 10, 160},
                                  {M, 25, 100, M, 10, 150}, {M, 30, 100, M, 10, 140}};
const PlWeaponRec pl0c_wpn1[5] = {{R, 2, 240, M, 16, 600}, {R, 2, 230, M, 18, 600}, {R, 2, 220, M, 20, 600},
                                  {R, 2, 210, M, 22, 600}, {R, 2, 200, M, 24, 600}};
const PlWeaponRec pl0d_wpn1[5] = {{M, 24, 180, M, 10, 600}, {M, 28, 180, M, 11, 600}, {M, 32, 180, M, 12, 600},
                                  {M, 36, 180, M, 13, 600}, {M, 40, 180, M, 14, 600}};
const PlWeaponRec pl0e_wpn1[5] = {{R, 12, 240, M, 54, 600}, {R, 13, 240, M, 60, 600}, {R, 14, 240, M, 66, 600},
                                  {R, 15, 240, M, 72, 600}, {R, 16, 240, M, 78, 600}};
const PlWeaponRec pl0f_wpn1[5] = {{R, 12, 264, M, 54, 660}, {R, 13, 264, M, 60, 660}, {R, 14, 264, M, 66, 660},
                                  {R, 15, 264, M, 72, 660}, {R, 16, 264, M, 78, 660}};
const PlWeaponRec pl10_wpn1[5] = {{R, 8, 25, R, 1, 80}, {R, 10, 25, R, 1, 80}, {R, 12, 25, R, 1, 80},
                                  {R, 14, 25, R, 1, 80}, {R, 16, 25, R, 1, 80}};
const PlWeaponRec pl11_wpn1[5] = {{M, 6, 80, M, 90, 300}, {M, 8, 80, M, 98, 300}, {M, 10, 80, M, 106, 300},
                                  {M, 12, 80, M, 114, 300}, {M, 16, 80, M, 122, 300}};
const PlWeaponRec pl12_wpn1[5] = {{R, 30, 45, R, 1, 140}, {R, 30, 43, R, 1, 130}, {R, 30, 41, R, 1, 120},
                                  {R, 30, 39, R, 1, 110}, {R, 30, 37, R, 1, 100}};
// Type 0x13 by weapon kind: rifle, machine gun (never refilled but by its
// reload), bazooka, cannon, rocket launcher; one sub magazine for all.
const PlWeaponRec pl13_wpn1_rifle[5] = {{R, 11, 240, M, 30, 600}, {R, 12, 240, M, 35, 600}, {R, 13, 240, M, 40, 600},
                                        {R, 14, 240, M, 45, 600}, {R, 15, 240, M, 50, 600}};
const PlWeaponRec pl13_wpn1_mg[5] = {{M, 80, 0, M, 30, 600}, {M, 100, 0, M, 35, 600}, {M, 120, 0, M, 40, 600},
                                     {M, 140, 0, M, 45, 600}, {M, 160, 0, M, 50, 600}};
const PlWeaponRec pl13_wpn1_bazooka[5] = {{M, 25, 780, M, 30, 600}, {M, 30, 780, M, 35, 600}, {M, 35, 780, M, 40, 600},
                                          {M, 40, 780, M, 45, 600}, {M, 45, 780, M, 50, 600}};
const PlWeaponRec pl13_wpn1_cannon[5] = {{M, 25, 600, M, 30, 600}, {M, 30, 600, M, 35, 600}, {M, 35, 600, M, 40, 600},
                                         {M, 40, 600, M, 45, 600}, {M, 45, 600, M, 50, 600}};
const PlWeaponRec pl13_wpn1_rocket[5] = {{M, 6, 300, M, 30, 600}, {M, 6, 290, M, 35, 600}, {M, 6, 280, M, 40, 600},
                                         {M, 8, 270, M, 45, 600}, {M, 8, 260, M, 50, 600}};
// Type 0x14: rifle (kind 0), machine gun (kinds 1 to 4).
const PlWeaponRec pl14_wpn1_rifle[5] = {{R, 10, 240, M, 50, 600}, {R, 11, 240, M, 50, 600}, {R, 12, 240, M, 50, 600},
                                        {R, 13, 240, M, 50, 600}, {R, 14, 240, M, 50, 600}};
const PlWeaponRec pl14_wpn1_mg[5] = {{M, 60, 0, M, 50, 600}, {M, 70, 0, M, 50, 600}, {M, 80, 0, M, 50, 600},
                                     {M, 90, 0, M, 50, 600}, {M, 100, 0, M, 50, 600}};
#undef LEVELS5
}  // namespace

#define ROW5(...) __VA_ARGS__, __VA_ARGS__, __VA_ARGS__, __VA_ARGS__, __VA_ARGS__
#define ALL21(...) ROW5(__VA_ARGS__), ROW5(__VA_ARGS__), ROW5(__VA_ARGS__), ROW5(__VA_ARGS__), __VA_ARGS__

// By type x 5 + weapon kind, as PlWeaponParam.
const PlWeaponRec* const PlWeaponParam1[kMechTypes * kVariants] = {
    pl00_wpn1_rifle, pl00_wpn1_bazooka, pl00_wpn1_hammer, pl00_wpn1_hammer, pl00_wpn1_rifle,  // 0x00
    ROW5(pl01_wpn1),                                                                          // 0x01
    ROW5(pl02_wpn1),                                                                          // 0x02
    pl03_wpn1_mg, pl03_wpn1_bazooka, pl03_wpn1_mg, pl03_wpn1_mg, pl03_wpn1_mg,                // 0x03
    pl04_wpn1_mg, pl04_wpn1_bazooka, pl04_wpn1_cannon, pl04_wpn1_missile, pl04_wpn1_mg,       // 0x04
    pl05_wpn1_mg, pl05_wpn1_bazooka, pl05_wpn1_mg, pl05_wpn1_mg, pl05_wpn1_mg,                // 0x05
    ROW5(pl06_wpn1), ROW5(pl07_wpn1), ROW5(pl08_wpn1), ROW5(pl09_wpn1), ROW5(pl0a_wpn1),      // 0x06-0x0a
    ROW5(pl0b_wpn1), ROW5(pl0c_wpn1), ROW5(pl0d_wpn1), ROW5(pl0e_wpn1), ROW5(pl0f_wpn1),      // 0x0b-0x0f
    ROW5(pl10_wpn1), ROW5(pl11_wpn1), ROW5(pl12_wpn1),                                        // 0x10-0x12
    pl13_wpn1_rifle, pl13_wpn1_mg, pl13_wpn1_bazooka, pl13_wpn1_cannon, pl13_wpn1_rocket,    // 0x13
    pl14_wpn1_rifle, pl14_wpn1_mg, pl14_wpn1_mg, pl14_wpn1_mg, pl14_wpn1_mg,                  // 0x14
};
// Left and right hand models with the gun out and with the blade out. Types
// 0x07 to 0x0a have the models their draws set, types 0x13 and 0x14 their
// given rows; the others take 0x13's (docs/unit-types.md).
const s8 PlWeaponDataL[kMechTypes][2] = {
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},  // 0x00-0x06
    {1, 2}, {1, 2}, {1, 6}, {1, 6},                          // 0x07-0x0a
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},  // 0x0b-0x11
    {0, 0}, {0, 0}, {0, 0},                                  // 0x12-0x14
};
const s8 PlWeaponDataR[kMechTypes][2] = {
    {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8},  // 0x00-0x06
    {6, 7}, {6, 7}, {7, 8}, {7, 8},                          // 0x07-0x0a
    {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8}, {7, 8},  // 0x0b-0x11
    {7, 8}, {7, 8}, {7, 8},                                  // 0x12-0x14
};
const f32 PlSightData[kMechTypes * kVariants] = {ALL21(ROW5(1.4f))};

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

#define BOOST00 {4000, 70, 0, 0, 28, 40, 80, 100, 20}
#define BOOST01 {4000, 70, 0, 0, 22, 40, 80, 100, 20}
#define BOOST02 {4000, 70, 0, 0, 30, 40, 80, 100, 20}
#define BOOST03 {4000, 70, 0, 0, 25, 40, 80, 100, 20}
#define BOOST04 {4000, 70, 0, 0, 25, 40, 80, 100, 20}
#define BOOST05 {4000, 70, 0, 0, 25, 40, 80, 100, 20}
#define BOOST06 {4000, 70, 0, 0, 29, 40, 90, 100, 20}
#define BOOST07 {4000, 70, 0, 0, 24, 40, 100, 100, 20}
#define BOOST08 {4000, 70, 0, 0, 24, 40, 100, 100, 20}
#define BOOST09 {4000, 70, 0, 0, 29, 40, 80, 100, 20}
#define BOOST0a {4000, 70, 0, 0, 29, 40, 80, 100, 20}
#define BOOST0b {4000, 70, 0, 0, 29, 40, 80, 100, 20}
#define BOOST0c {4000, 90, 0, 0, 22, 40, 100, 100, 20}
#define BOOST0d {4000, 80, 0, 0, 30, 40, 80, 100, 20}
#define BOOST0e {4000, 70, 0, 0, 27, 40, 80, 70, 20}
#define BOOST0f {4000, 70, 0, 0, 27, 40, 80, 70, 20}
#define BOOST10 {4000, 70, 0, 0, 15, 40, 80, 100, 20}
#define BOOST11 {4000, 20, 0, 0, 13, 60, 20, 100, 20}
#define BOOST12 {4000, 40, 0, 0, 29, 14, 50, 100, 20}
#define BOOST13 {4000, 70, 0, 0, 25, 40, 80, 100, 20}
#define BOOST14 {4000, 70, 0, 0, 23, 40, 80, 100, 20}
const s16 PlBoostData[kMechTypes][9] = {
    BOOST00,
    BOOST01,
    BOOST02,
    BOOST03,
    BOOST04,
    BOOST05,
    BOOST06,
    BOOST07,
    BOOST08,
    BOOST09,
    BOOST0a,
    BOOST0b,
    BOOST0c,
    BOOST0d,
    BOOST0e,
    BOOST0f,
    BOOST10,
    BOOST11,
    BOOST12,
    BOOST13,
    BOOST14,
};
const s16 PlBoostData1[kMechTypes][5][9] = {
    {ROW5(BOOST00)},
    {ROW5(BOOST01)},
    {ROW5(BOOST02)},
    {ROW5(BOOST03)},
    {ROW5(BOOST04)},
    {ROW5(BOOST05)},
    {ROW5(BOOST06)},
    {ROW5(BOOST07)},
    {ROW5(BOOST08)},
    {ROW5(BOOST09)},
    {ROW5(BOOST0a)},
    {ROW5(BOOST0b)},
    {ROW5(BOOST0c)},
    {ROW5(BOOST0d)},
    {ROW5(BOOST0e)},
    {ROW5(BOOST0f)},
    {ROW5(BOOST10)},
    {ROW5(BOOST11)},
    {ROW5(BOOST12)},
    {ROW5(BOOST13)},
    {ROW5(BOOST14)},
};
#undef BOOST00
#undef BOOST01
#undef BOOST02
#undef BOOST03
#undef BOOST04
#undef BOOST05
#undef BOOST06
#undef BOOST07
#undef BOOST08
#undef BOOST09
#undef BOOST0a
#undef BOOST0b
#undef BOOST0c
#undef BOOST0d
#undef BOOST0e
#undef BOOST0f
#undef BOOST10
#undef BOOST11
#undef BOOST12
#undef BOOST13
#undef BOOST14
const f32 PlMaxAirSpeed[kMechTypes][2] = {
    {0.8f, 1.0f},  // 0x00
    {0.6f, 0.8f},  // 0x01
    {0.67f, 0.87f},  // 0x02
    {0.65f, 0.85f},  // 0x03
    {0.65f, 0.85f},  // 0x04
    {0.67f, 0.87f},  // 0x05
    {0.8f, 1.0f},  // 0x06
    {0.6f, 0.8f},  // 0x07
    {0.6f, 0.8f},  // 0x08
    {0.78f, 0.95f},  // 0x09
    {0.8f, 1.0f},  // 0x0a
    {0.8f, 1.0f},  // 0x0b
    {0.65f, 0.8f},  // 0x0c
    {0.65f, 0.85f},  // 0x0d
    {0.7f, 0.9f},  // 0x0e
    {0.75f, 0.92f},  // 0x0f
    {0.6f, 0.75f},  // 0x10
    {0.3f, 0.75f},  // 0x11
    {0.8f, 1.0f},  // 0x12
    {0.72f, 0.9f},  // 0x13
    {0.65f, 0.85f},  // 0x14
};
const f32 PlJumpPower[kMechTypes][4] = {
    {1.76f, 0.165f, -0.07f, 10.0f},  // 0x00
    {1.2f, 0.1f, -0.07f, 10.0f},  // 0x01
    {1.5f, 0.12f, -0.07f, 10.0f},  // 0x02
    {1.6f, 0.1f, -0.07f, 10.0f},  // 0x03
    {1.6f, 0.11f, -0.07f, 10.0f},  // 0x04
    {1.6f, 0.12f, -0.07f, 10.0f},  // 0x05
    {1.7f, 0.13f, -0.07f, 10.0f},  // 0x06
    {0.9f, 0.12f, -0.07f, 10.0f},  // 0x07
    {0.9f, 0.12f, -0.07f, 10.0f},  // 0x08
    {1.4f, 0.13f, -0.07f, 10.0f},  // 0x09
    {1.4f, 0.15f, -0.07f, 10.0f},  // 0x0a
    {1.5f, 0.14f, -0.07f, 10.0f},  // 0x0b
    {1.0f, 0.1f, -0.07f, 10.0f},  // 0x0c
    {1.6f, 0.12f, -0.07f, 10.0f},  // 0x0d
    {1.6f, 0.12f, -0.07f, 10.0f},  // 0x0e
    {1.7f, 0.13f, -0.07f, 10.0f},  // 0x0f
    {0.8f, 0.1f, -0.07f, 10.0f},  // 0x10
    {0.4f, 0.1f, -0.07f, 10.0f},  // 0x11
    {0.7f, 0.14f, -0.05f, 10.0f},  // 0x12
    {1.4f, 0.125f, -0.07f, 10.0f},  // 0x13
    {1.3f, 0.11f, -0.07f, 10.0f},  // 0x14
};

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

const f32 PlAirDashParaTbl[kMechTypes][3] = {
    {1.9f, -0.005f, 10.0f},  // 0x00
    {1.6f, -0.005f, 10.0f},  // 0x01
    {1.7f, -0.005f, 10.0f},  // 0x02
    {1.65f, -0.005f, 10.0f},  // 0x03
    {1.65f, -0.005f, 10.0f},  // 0x04
    {1.67f, -0.005f, 10.0f},  // 0x05
    {2.0f, -0.005f, 10.0f},  // 0x06
    {1.6f, -0.005f, 10.0f},  // 0x07
    {1.6f, -0.005f, 10.0f},  // 0x08
    {1.88f, -0.005f, 10.0f},  // 0x09
    {1.9f, -0.005f, 10.0f},  // 0x0a
    {1.9f, -0.005f, 10.0f},  // 0x0b
    {1.65f, -0.005f, 10.0f},  // 0x0c
    {1.65f, -0.005f, 10.0f},  // 0x0d
    {1.73f, -0.005f, 10.0f},  // 0x0e
    {1.75f, -0.005f, 10.0f},  // 0x0f
    {1.65f, -0.005f, 10.0f},  // 0x10
    {0.8f, -0.003f, 20.0f},  // 0x11
    {1.6f, -0.0005f, 10.0f},  // 0x12
    {1.73f, -0.005f, 10.0f},  // 0x13
    {1.65f, -0.005f, 10.0f},  // 0x14
};
// Straight up without the lever, 78.75 degrees with it; type 0x01 always straight up.
#define JUMP_ANG {0x4000, 0x3800, 0x3800, 0x3800, 0x3800, 0x3800, 0x3800, 0x3800, 0x3800}
#define JUMP_UP {0x4000, 0x4000, 0x4000, 0x4000, 0x4000, 0x4000, 0x4000, 0x4000, 0x4000}
const s16 PlJumpAngle[kMechTypes][9] = {JUMP_ANG, JUMP_UP,  JUMP_ANG, JUMP_ANG, JUMP_ANG, JUMP_ANG, JUMP_ANG,
                                        JUMP_ANG, JUMP_ANG, JUMP_ANG, JUMP_ANG, JUMP_ANG, JUMP_ANG, JUMP_ANG,
                                        JUMP_ANG, JUMP_ANG, JUMP_ANG, JUMP_ANG, JUMP_ANG, JUMP_ANG, JUMP_ANG};
#undef JUMP_ANG
#undef JUMP_UP
const f32 PlNmlRunSpeed[kMechTypes] = {0.723f, 0.59f,   0.6425f, 0.5833f, 0.5833f, 0.5833f, 0.758f,
                                        0.9f,   0.9f,    0.6729f, 0.7087f, 0.7f,    0.4f,    0.7087f,
                                        0.6f,   0.7087f, 0.6f,    0.65f,   0.82f,   0.56f,   0.6425f};
const f32 PlStartRunSpeed[kMechTypes][8] = {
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
    {0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f},  // 0x0c
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x0d
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x0e
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x0f
    {0.5f, 0.5f, 0.5f, 0.5f, 0.52f, 0.5f, 0.5f, 0.5f},  // 0x10
    {0.5f, 0.3f, 0.0f, 0.3f, 0.5f, 0.3f, 0.0f, 0.3f},  // 0x11
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x12
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x13
    {0.68f, 0.566667f, 0.485714f, 0.425f, 0.22f, 0.425f, 0.485714f, 0.566667f},  // 0x14
};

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
// [type]: a circling side step's near and mid distances and its angles (degrees)
// off the camera yaw at mid and far range.
const f32 PlStepData[kMechTypes][4] = {
    {40.0f, 200.0f, 70.0f, 80.0f},  {45.0f, 150.0f, 85.0f, 80.0f},  {35.0f, 200.0f, 75.0f, 85.0f},   // 0x00-0x02
    {30.0f, 100.0f, 70.0f, 85.0f},  {30.0f, 100.0f, 80.0f, 85.0f},  {30.0f, 100.0f, 80.0f, 85.0f},   // 0x03-0x05
    {40.0f, 200.0f, 60.0f, 70.0f},  {40.0f, 200.0f, 85.0f, 85.0f},  {40.0f, 200.0f, 85.0f, 85.0f},   // 0x06-0x08
    {40.0f, 200.0f, 70.0f, 80.0f},  {40.0f, 200.0f, 70.0f, 80.0f},  {30.0f, 200.0f, 60.0f, 75.0f},   // 0x09-0x0b
    {50.0f, 100.0f, 80.0f, 75.0f},  {40.0f, 100.0f, 80.0f, 85.0f},  {20.0f, 200.0f, 60.0f, 70.0f},   // 0x0c-0x0e
    {20.0f, 200.0f, 60.0f, 70.0f},  {80.0f, 200.0f, 110.0f, 90.0f}, {90.0f, 150.0f, 120.0f, 95.0f},  // 0x0f-0x11
    {60.0f, 200.0f, 90.0f, 80.0f},  {30.0f, 200.0f, 80.0f, 80.0f},  {35.0f, 200.0f, 75.0f, 85.0f},   // 0x12-0x14
};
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
