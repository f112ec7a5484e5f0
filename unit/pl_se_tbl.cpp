// PlSeTbl: the timed sound lists of the unit types. A mech's list holds the
// two foot falls of its walk and run motions (own sound 0), the landing thud
// (own sound 10 when the motion starts) and the boost roar (common 11).
#include "unit/pl_se.h"

#include "unit/ground/pl00.h"
#include "unit/ground/pl01.h"
#include "unit/ground/pl05.h"
#include "unit/ground/pl02.h"
#include "unit/ground/pl03.h"
#include "unit/ground/pl04.h"

namespace {

constexpr PlSeEntry kMech[] = {
    {1, 1, 0, 0, 14.0f}, {1, 1, -1, 0, 38.0f},   // 0: foot falls
    {1, 0, -1, 10, 0.0f},                        // 2: landing thud
    {0, 1, -1, 11, 1.0f},                        // 3: boost roar
};
constexpr PlSeEntry kBrontar[] = {
    {0, 1, 0, 23, 3.0f}, {0, 1, -1, 23, 7.0f},   // 0: foot falls
    {4, 0, -1, 0, 0.0f},                         // 2: own roar
};

}  // namespace

#define M kMech
#define P pl00_se_tbl
#define NP pl00_se_count
#define B kBrontar
const PlSeEntry* const PlSeTbl[kPlSeTypes] = {
    P, pl01_se_tbl, pl02_se_tbl, pl03_se_tbl, pl04_se_tbl, pl05_se_tbl, M, M, M, M, M, M, M, M, M, M,   // 0x00-0x0f
    M, M, M, M, M, P, P, P, P, P, P, P, P, P, P, P,   // 0x10-0x14 mechs; 0x15-0x1f type 0's
    B, B, B, B, B, B, B, B, B, P, P, P,               // 0x20-0x28 Brontars; 0x29-0x2b type 0's
};
#define NM u8(sizeof kMech / sizeof kMech[0])
#define NB u8(sizeof kBrontar / sizeof kBrontar[0])
const u8 PlSeTblCount[kPlSeTypes] = {
    NP, pl01_se_count, pl02_se_count, pl03_se_count, pl04_se_count, pl05_se_count, NM, NM, NM, NM, NM, NM, NM, NM, NM, NM,
    NM, NM, NM, NM, NM, NP, NP, NP, NP, NP, NP, NP, NP, NP, NP, NP,
    NB, NB, NB, NB, NB, NB, NB, NB, NB, NP, NP, NP,
};
#undef M
#undef P
#undef NP
#undef B
#undef NM
#undef NB
