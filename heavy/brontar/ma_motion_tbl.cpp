#include "heavy/brontar/ma_motion_tbl.h"

namespace {

// Group 0: footwork 0, run 1, crouch 2, boost 3, fall 4, landing 5, dash 6,
// dash end 7, steps 8 to 11 (0x21's 8 is its charge run), 12 to 15 spare
// stances, reactions 16 to 19. Group 1: strikes. Group 2: footwork, run,
// hover loop, then footwork. Files: group g of a kind lives in file g.
#define E(f, i, l) {u8(f), u8(i), u8(l), 0xff, 0xff, 2, 0, 0}
#define EF(f, i, l, foot) {u8(f), u8(i), u8(l), 0xff, 0xff, 2, s8(foot), 0}

constexpr MaMotEntry kGround20[20] = {
    E(0, 0, 1), E(0, 1, 1), E(0, 2, 0), E(0, 3, 1), E(0, 4, 1), E(0, 5, 0), E(0, 6, 1),  E(0, 7, 0),
    E(0, 8, 1), E(0, 9, 0), E(0, 10, 0), E(0, 11, 0), E(0, 12, 0), E(0, 13, 1), E(0, 14, 0), E(0, 15, 0),
    E(0, 16, 0), E(0, 17, 0), E(0, 18, 0), E(0, 19, 0),
};
constexpr MaMotEntry kGround8[8] = {
    E(0, 0, 1), E(0, 1, 1), E(0, 2, 0), E(0, 3, 1), E(0, 4, 1), E(0, 5, 0), E(0, 6, 1), E(0, 7, 0),
};
// Kind 0x26: the walk of either side; 6 to 11 mirror 0 to 5.
constexpr MaMotEntry kGround26[12] = {
    E(0, 0, 1), EF(0, 1, 1, 1), EF(0, 2, 0, 2), E(0, 3, 1), E(0, 4, 1), E(0, 5, 0),
    E(0, 6, 1), EF(0, 7, 1, 2), EF(0, 8, 0, 1), E(0, 9, 1), E(0, 10, 1), E(0, 11, 0),
};
constexpr MaMotEntry kStrike[8] = {
    E(1, 0, 0), E(1, 1, 0), E(1, 2, 0), E(1, 3, 0), E(1, 4, 0), E(1, 5, 0), E(1, 6, 0), E(1, 7, 0),
};
constexpr MaMotEntry kLoops[8] = {
    E(2, 0, 1), E(2, 1, 1), E(2, 2, 1), E(2, 0, 1), E(2, 0, 1), E(2, 0, 1), E(2, 0, 1), E(2, 0, 1),
};
// Kind 0x29 in space: its own group-0 list, held in file 3.
constexpr MaMotEntry kSpace29[20] = {
    E(3, 0, 1), E(3, 1, 1), E(3, 2, 0), E(3, 3, 1), E(3, 4, 1), E(3, 5, 0), E(3, 6, 1),  E(3, 7, 0),
    E(3, 8, 1), E(3, 9, 0), E(3, 10, 0), E(3, 11, 0), E(3, 12, 0), E(3, 13, 1), E(3, 14, 0), E(3, 15, 0),
    E(3, 16, 0), E(3, 17, 0), E(3, 18, 0), E(3, 19, 0),
};
constexpr MaMotEntry kDemo[1] = {E(0, 0, 1)};
#undef E
#undef EF

constexpr MaMotGroupTbl k21{{kGround20, kStrike, kLoops}, {20, 8, 8}};
constexpr MaMotGroupTbl k8{{kGround8, kStrike, kLoops}, {8, 8, 8}};
constexpr MaMotGroupTbl k26{{kGround26, kStrike, kLoops}, {12, 8, 8}};
constexpr MaMotGroupTbl kSp29{{kSpace29, kStrike, kLoops}, {20, 8, 8}};
constexpr MaMotGroupTbl k2b{{kDemo, kDemo, kDemo}, {1, 1, 1}};

}  // namespace

const MaMotGroupTbl* const MaMotionTable[kMaMotTypes] = {
    nullptr, &k21, nullptr, &k8, &k8, &k8, &k26, nullptr, nullptr, &k21, nullptr, &k2b,
};
const MaMotGroupTbl* const SpMaMotionTable[kMaMotTypes] = {
    nullptr, &k21, nullptr, &k8, &k8, &k8, &k26, nullptr, nullptr, &kSp29, nullptr, &k2b,
};

const s8 MaRotSaveWorkNo[kMaMotTypes][kMaAngTracks] = {
    {-1},
    {1, 2, 3, 4, 5, 6, 7, -1},
    {-1},
    {1, 2, 3, 4, 5, 6, 7, 8, -1},
    {1, 2, 3, 4, 5, -1},
    {1, 2, 3, 4, 5, 6, 7, -1},
    {-2, 2, 3, 4, 5, 6, 7, 8, -1},
    {-1},
    {-1},
    {1, 2, 4, 5, 6, 8, 9, 10, 12, -1},
    {-1},
    {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 30, -1},
};
const u8 MaTrnSaveWorkNo[kMaMotTypes] = {0, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0, 0};
const u8 MaRotDataStartNo[kMaMotTypes] = {};
