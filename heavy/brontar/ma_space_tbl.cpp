// The space Brontar's numbers: flight, rise, dash, run, turn and boost values
// by kind, the step circling values, the lock ranges, the space attack tables
// and the movement-state tables.
#include "heavy/brontar/kinds/ma22.h"
#include "heavy/brontar/kinds/ma23.h"
#include "heavy/brontar/kinds/ma24.h"
#include "heavy/brontar/kinds/ma25.h"
#include "heavy/brontar/kinds/ma26.h"
#include "heavy/brontar/kinds/ma27.h"
#include "heavy/brontar/kinds/ma28.h"
#include "heavy/brontar/kinds/ma29.h"
#include "heavy/brontar/kinds/ma2a.h"
#include "heavy/brontar/ma_space.h"

// Repeats its arguments eleven times, one row for each kind. It is variadic so that a braced row
// with a comma, as in ALL11({5, 41}), passes through whole. If kMaSpKinds grew, the rows beyond
// the eleventh would silently be zero.
#define ALL11(...) {__VA_ARGS__, __VA_ARGS__, __VA_ARGS__, __VA_ARGS__, __VA_ARGS__, __VA_ARGS__, \
                    __VA_ARGS__, __VA_ARGS__, __VA_ARGS__, __VA_ARGS__, __VA_ARGS__}

// Row i belongs to kind 0x20 + i, the order which the attack tables further down spell out by
// name, so row 9 is kind 0x29. Every table here sized by kMaSpKinds keeps that order.
const f32 SpMaMaxAirSpeed[kMaSpKinds][2] = {{1.4f, 1.0f}, {0.5f, 0.75f}, {1.4f, 1.0f}, {1.0f, 0.7f}, {1.28f, 0.8f}, {1.5f, 0.9f},
                                          {1.0f, 0.8f}, {0.9f, 0.9f},  {1.5f, 0.9f}, {0.3f, 0.75f}, {1.5f, 0.9f}};
const f32 SpMaJumpPower[kMaSpKinds][4] = {
    {0.8f, 0.1f, -0.07f, 10.0f},  {0.8f, 0.11f, -0.07f, 10.0f}, {0.8f, 0.1f, -0.07f, 10.0f}, {0.8f, 0.1f, -0.07f, 10.0f},
    {0.8f, 0.12f, -0.07f, 10.0f}, {0.8f, 0.15f, -0.07f, 10.0f}, {1.7f, 0.13f, -0.07f, 10.0f}, {0.8f, 0.1f, -0.07f, 10.0f},
    {0.8f, 0.15f, -0.07f, 10.0f}, {0.4f, 0.1f, -0.07f, 10.0f},  {0.8f, 0.15f, -0.07f, 10.0f}};
const f32 SpMaAirDashParaTbl[kMaSpKinds][3] = {
    {3.5f, 0.0f, 60.0f},  {1.5f, -0.005f, 10.0f}, {3.5f, 0.0f, 60.0f},  {2.5f, 0.0f, 60.0f},
    {2.9f, 0.0f, 60.0f},  {3.2f, 0.0f, 60.0f},    {3.2f, -0.04f, 60.0f}, {2.5f, -0.04f, 60.0f},
    {3.2f, 0.0f, 60.0f},  {1.3f, -0.005f, 10.0f}, {3.2f, 0.0f, 60.0f}};
// 8192 is 45 degrees, with 65536 units to a full turn.
const s16 SpMaJumpAngle[kMaSpKinds] = ALL11(8192);
const f32 SpMaNmlRunSpeed[kMaSpKinds] = {1.0f, 0.584f, 1.0f, 1.0f, 1.0f, 1.0f, 0.3121f, 1.0f, 1.0f, 0.75f, 1.0f};
// The values are reciprocals of whole numbers: 0.03333334 is 1/30, 0.025 is 1/40, 0.01666667 is
// 1/60 and 0.005 is 1/200.
const f32 SpMaRollSpeed[kMaSpKinds][3] = {
    {0.03333334f, 0.025f, 0.025f}, {0.03333334f, 0.05f, 0.025f},  {0.03333334f, 0.025f, 0.025f},
    {0.03333334f, 0.025f, 0.05f},  {0.03333334f, 0.025f, 0.025f}, {0.03333334f, 0.025f, 0.025f},
    {0.005f, 0.01f, 0.005f},       {0.01666667f, 0.01666667f, 0.01666667f},
    {0.03333334f, 0.025f, 0.025f}, {0.025f, 0.01666667f, 0.01666667f}, {0.03333334f, 0.025f, 0.025f}};
// Two groups: kinds 0x21, 0x23, 0x26, 0x27 and 0x29 have 128, the rest four times that.
const s16 SpMaMaxRollSpeed[kMaSpKinds] = {512, 128, 512, 128, 512, 512, 128, 128, 512, 128, 512};
const s16 SpMaRollSpeedZ[kMaSpKinds] = ALL11(0);
const f32 SpMaRollCenterHeight[kMaSpKinds] = {30.5f, 5.0f, 21.5f, 15.0f, 9.0f, 8.0f, 61.5f, 25.0f, 3.0f, 3.0f, 3.0f};

// These rows feed both boost tables below, so an edit here changes both, except for B21 and B29,
// which the second table does not use.
#define B2022 {4000, 60, 40, 30, 50, 40, 80, 100}
#define B21 {4000, 210, 0, 0, 16, 25, 240, 100}
#define B23 {4000, 60, 40, 30, 45, 30, 80, 100}
#define B2425 {4000, 60, 40, 30, 45, 40, 80, 100}
#define B26 {4000, 80, 0, 0, 55, 40, 90, 100}
#define B27 {4000, 60, 0, 0, 0, 0, 0, 0}
#define B282a {4000, 60, 40, 30, 39, 40, 100, 100}
#define B29 {4000, 60, 0, 0, 7, 25, 60, 100}
const s16 SpMaBoostData[kMaSpKinds][8] = {B2022, B21, B2022, B23, B2425, B2425, B26, B27, B282a, B29, B282a};
// Fills the five rows of one kind with the same data. Like ALL11 it must be variadic, because two
// calls below pass a bare braced list.
#define L5(...) {__VA_ARGS__, __VA_ARGS__, __VA_ARGS__, __VA_ARGS__, __VA_ARGS__}
// Kinds 0x21 and 0x29 write out their own rows. That of 0x29 differs from B29 in the sixth value
// alone, 22 against 25; that of 0x21 differs from B21 in four places, such as 60 for 210 in the
// second.
const s16 SpMaBoostData1[kMaSpKinds][5][8] = {
    L5(B2022), L5({4000, 60, 0, 0, 30, 40, 80, 100}), L5(B2022), L5(B23), L5(B2425), L5(B2425),
    L5(B26),   L5(B27), L5(B282a), L5({4000, 60, 0, 0, 7, 22, 60, 100}), L5(B282a)};
#undef L5
#undef B2022
#undef B21
#undef B23
#undef B2425
#undef B26
#undef B27
#undef B282a
#undef B29

const f32 SpMaStepData[2][4] = {{60.0f, 150.0f, 100.0f, 90.0f}, {90.0f, 150.0f, 120.0f, 95.0f}};

#define FAR {800.0f, 1200.0f}
// Puts the given pair at index 1, kind 0x21, and FAR at the other ten, so no other kind can differ
// through this macro.
#define ROW(...) {FAR, __VA_ARGS__, FAR, FAR, FAR, FAR, FAR, FAR, FAR, FAR, FAR}
// Kind 0x21 with weapon kind 1 keeps its near range above the far one.
const f32 SpMaDistArea[5][kMaSpKinds][2] = {ROW({600.0f, 1200.0f}), ROW({800.0f, 700.0f}), ROW(FAR), ROW(FAR), ROW(FAR)};
#undef ROW
#undef FAR

// ---- attack tables ------------------------------------------------------------------------------

namespace {
#define ROW5(e) {e, e, e, e, e}
// What sets an empty entry apart is the mode -2 and the flags 0xffff. An act of -1 is not enough,
// since live entries below carry it too.
constexpr PlAtckEntry kEmpty = {-1, 0xffff, -2, 0, 0, 0};
// The arguments come in another order than the fields: up(4, 1, 0x0003, 0) becomes {0, 0x0003, 4,
// 1, 0, 0}.
constexpr PlAtckEntry up(s8 mode, s8 action, u16 flags, s16 act) { return {act, flags, mode, action, 0, 0}; }
const PlAtckEntry sp21_norm[2][5] = {ROW5(up(3, 0, 0x0003, 0)), ROW5(kEmpty)};
// Only the first column of the first row differs from its neighbours; the middle row is empty and
// the last repeats one entry.
const PlAtckEntry sp21_mshl[3][5] = {
    {up(4, 0, 0x0001, -1), up(4, 1, 0x0003, 0), up(4, 1, 0x0003, 0), up(4, 1, 0x0003, 0), up(4, 1, 0x0003, 0)},
    ROW5(kEmpty),
    ROW5(up(8, 0, 0x0003, -1)),
};
const PlAtckEntry sp21_sshl[2][5] = {ROW5(kEmpty), ROW5(kEmpty)};
#undef ROW5
}  // namespace

// The number beside each pointer is the row count of its array, so it has to change together with
// the array's first dimension.
const MaAtckDat SpMa21_Atck_Norm_Dat = {sp21_norm, 2}, SpMa21_Atck_Mshl_Dat = {sp21_mshl, 3},
                SpMa21_Atck_Sshl_Dat = {sp21_sshl, 2};

// Kinds 0x23, 0x26 and 0x27 keep their ground tables.
const MaAtckDat SpMaAtDat_Sword[kMaSpKinds] = {SpMa20_Atck_Norm_Dat, SpMa21_Atck_Norm_Dat, SpMa22_Atck_Norm_Dat,
                                             Ma23_Atck_Norm_Dat,   SpMa24_Atck_Norm_Dat, SpMa25_Atck_Norm_Dat,
                                             Ma26_Atck_Norm_Dat,   Ma27_Atck_Norm_Dat,   SpMa28_Atck_Norm_Dat,
                                             SpMa29_Atck_Norm_Dat, SpMa2a_Atck_Norm_Dat};
const MaAtckDat SpMaAtDat_Gun[kMaSpKinds] = {SpMa20_Atck_Mshl_Dat, SpMa21_Atck_Mshl_Dat, SpMa22_Atck_Mshl_Dat,
                                           Ma23_Atck_Mshl_Dat,   SpMa24_Atck_Mshl_Dat, SpMa25_Atck_Mshl_Dat,
                                           Ma26_Atck_Mshl_Dat,   Ma27_Atck_Mshl_Dat,   SpMa28_Atck_Mshl_Dat,
                                           SpMa29_Atck_Mshl_Dat, SpMa2a_Atck_Mshl_Dat};
const MaAtckDat SpMaAtDat_Sub[kMaSpKinds] = {SpMa20_Atck_Sshl_Dat, SpMa21_Atck_Sshl_Dat, SpMa22_Atck_Sshl_Dat,
                                           Ma23_Atck_Sshl_Dat,   SpMa24_Atck_Sshl_Dat, SpMa25_Atck_Sshl_Dat,
                                           Ma26_Atck_Sshl_Dat,   Ma27_Atck_Sshl_Dat,   SpMa28_Atck_Sshl_Dat,
                                           SpMa29_Atck_Sshl_Dat, SpMa2a_Atck_Sshl_Dat};

// ---- movement-state tables ----------------------------------------------------------------------

namespace brontar_sp {
// Mirrored around index 4: the second value climbs by 8 from 20 to 52 and falls back the same way,
// so 1 and 7 share 28.
const s8 run_parm_tbl[8][2] = {{2, 20}, {2, 28}, {2, 36}, {2, 44}, {2, 52}, {2, 44}, {2, 36}, {2, 28}};
const f32 atck_turn_rate[8] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.4f, 0.6f, 0.8f};
const u8 ma_move_end[kMaSpKinds] = ALL11(31);
const u8 ma_jump_parm[kMaSpKinds][2] = ALL11({5, 41});
// Kinds 0x21 and 0x29 take 30 as their second value, the others 13.
const u8 manm_air_dash_parm[kMaSpKinds][2] = {{5, 13}, {5, 30}, {5, 13}, {5, 13}, {5, 13}, {5, 13},
                                            {5, 13}, {5, 13}, {5, 13}, {5, 30}, {5, 13}};
const u8 masp_f_bst_wait[8] = {8, 9, 10, 11, 12, 11, 10, 9};
// Byte 0 is not read.
const u8 masp_sht_hokan[kMaSpKinds][2] = ALL11({0, 12});
// Rows 0 to 3 by step quadrant; rows 4 to 7 those of kind 0x29.
const SpStepPara SpMaStepParaTbl[8] = {
    {6, 13, 12, 11, 20, 20, 1.27f},   {6, 13, 12, 11, 20, 20, 1.0f},    {6, 13, 12, 11, 20, 20, 1.12f},
    {6, 13, 12, 11, 20, 20, 1.0f},    {8, 13, 12, 11, 10, 20, 1.0417f}, {8, 13, 12, 11, 10, 20, 1.0417f},
    {8, 13, 12, 11, 10, 20, 1.0417f}, {8, 13, 12, 11, 10, 20, 1.0417f}};
// Eight directions in 45 degree steps from +z through +x. The diagonals are not normalized; their
// length is about 1.414.
const f32 vec_dir_tbl[8][4] = {{0, 0, 1, 0},  {1, 0, 1, 0},   {1, 0, 0, 0},  {1, 0, -1, 0},
                               {0, 0, -1, 0}, {-1, 0, -1, 0}, {-1, 0, 0, 0}, {-1, 0, 1, 0}};
const f32 dm_hit_nuki_tbl[5] = {55.0f, 45.0f, 30.0f, 10.0f, 0.0f};
}  // namespace brontar_sp

#undef ALL11
