// The factor tables of the damage calculation and the motion-physics tables
// of the reactions. Rows of 32 are written as runs (value, count) or rises.
#include <array>
#include <initializer_list>
#include <utility>

#include "unit/pl_damage.h"

namespace {

using Row = std::array<s8, 32>;

// A row of runs; a count of 0 marks a rise from the value up to the next
// pair's value (exclusive), one entry each.
constexpr Row runs(std::initializer_list<std::pair<int, int>> list) {
    // Starts as zeros, so a list with too few entries would leave factors of 0 at its end; the
    // lists here each fill 32.
    Row r{};
    int n = 0;
    const std::pair<int, int>* v = list.begin();
    for (std::size_t i = 0; i < list.size(); i++) {
        if (v[i].second == 0) {
            // A rise needs a pair after it, since it reads that pair's value as its end. {27, 0},
            // {50, 9} writes 27 to 49, which is 23 entries, and then nine times 50.
            for (int x = v[i].first; x < v[i + 1].first && n < 32; x++) r[std::size_t(n++)] = s8(x);
            continue;
        }
        for (int k = 0; k < v[i].second && n < 32; k++) r[std::size_t(n++)] = s8(v[i].first);
    }
    return r;
}

// ---- attack factors ---------------------------------------------------------------------
constexpr Row kBaseAtckCpu = runs({{31, 1}, {30, 2}, {29, 5}, {28, 2}, {27, 2}, {26, 2}, {25, 2}, {24, 1},
                                   {23, 1}, {22, 1}, {21, 1}, {20, 1}, {19, 1}, {18, 1}, {17, 1}, {16, 2},
                                   {15, 2}, {14, 2}, {13, 2}});
// The neutral row: 32 / 32 leaves the damage unchanged at every index.
constexpr Row kFlat32 = runs({{32, 32}});
// Indexed by vital_index, so the bonus starts at half vital and grows to 36 / 32 when the attacker
// is nearly beaten: 100 becomes 112.
constexpr Row kVitalAtck = runs({{32, 16}, {33, 8}, {34, 4}, {35, 3}, {36, 1}});
// A steeper row that starts at index 8, about a quarter of the vital lost, and ends at 40 / 32, so
// 100 becomes 125.
constexpr Row kVitalAtckHuman3 =
    runs({{32, 8}, {33, 8}, {34, 4}, {35, 4}, {36, 3}, {37, 2}, {38, 1}, {39, 1}, {40, 1}});
// Indexed by gauge_index: the attack gains once the team's gauge is down to half, up to 39 / 32
// when it is nearly empty.
constexpr Row kForceAtck = runs({{32, 16}, {33, 4}, {34, 4}, {35, 3}, {36, 2}, {37, 1}, {38, 1}, {39, 1}});

// Indexed by unit level: a higher level hits less hard, from 35 / 32 at level 0 to 19 / 32 at
// level 31. The fall is not even: entries 24 and 25 hold 20, 26 and 27 hold 21.
constexpr Row kBaseAtckHumanRow = runs({{35, 1}, {34, 2}, {33, 3}, {32, 4}, {31, 2}, {30, 2}, {29, 2}, {28, 1}, {27, 1}, {26, 1},
                 {25, 1}, {24, 1}, {23, 1}, {22, 1}, {21, 1}, {20, 2}, {21, 2}, {20, 2}, {19, 2}});

// A std::array cannot initialise a row of a plain array, so R spells out its 32 elements. The four
// attack classes share one row here, and the class changes nothing until the rows differ.
const s8 base_atck_h[4][32] = {
#define R(x) {x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10], x[11], x[12], x[13], x[14], x[15], \
              x[16], x[17], x[18], x[19], x[20], x[21], x[22], x[23], x[24], x[25], x[26], x[27], x[28], x[29],     \
              x[30], x[31]}
    R(kBaseAtckHumanRow), R(kBaseAtckHumanRow), R(kBaseAtckHumanRow), R(kBaseAtckHumanRow)};
// The CPU row starts lower than the human one, at 31, and ends at 13.
const s8 base_atck_c[4][32] = {R(kBaseAtckCpu), R(kBaseAtckCpu), R(kBaseAtckCpu), R(kBaseAtckCpu)};
// Picked by the row's factor class: class 0 ignores the attacker's vital, 1 and 2 share the mild
// row, and class 3 takes the steep one.
const s8 vital_atck_h[4][32] = {R(kFlat32), R(kVitalAtck), R(kVitalAtck), R(kVitalAtckHuman3)};
// A CPU attacker has no steep row: class 3 gains no more than classes 1 and 2.
const s8 vital_atck_c[4][32] = {R(kFlat32), R(kVitalAtck), R(kVitalAtck), R(kVitalAtck)};
// The factor class makes no difference to the gauge bonus, and the pointer table gives this same
// array to human and CPU.
const s8 force_atck[4][32] = {R(kForceAtck), R(kForceAtck), R(kForceAtck), R(kForceAtck)};

// ---- damage-taken factors --------------------------------------------------------------------
constexpr Row kBdH27 = runs({{27, 0}, {50, 9}});          // 27 rising to 49, then 50 x 9
// Indexed by the defender's unit level. Entry 30 is held twice, then 31 rises to 46 over 16
// entries, so the nine of 47 still end at entry 31. Above 32 a unit takes more than the row's
// damage.
constexpr Row kBdH25 = runs({{25, 1}, {26, 1}, {27, 1}, {28, 1}, {29, 1}, {30, 2}, {31, 0}, {47, 9}});
// 28 to 50 in 23 steps, then 51 nine times. Like the other human rows it levels off from level 23.
constexpr Row kBdH28 = runs({{28, 0}, {51, 9}});
constexpr Row kBdH26 = runs({{26, 0}, {49, 9}});
// The CPU rows climb in smaller steps and level off at level 20, with twelve equal entries. They
// start higher than the human rows of the same types but end lower.
constexpr Row kBdC30 = runs({{30, 1}, {31, 1}, {32, 1}, {33, 2}, {34, 2}, {35, 1}, {36, 1}, {37, 1}, {38, 2},
                             {39, 2}, {40, 2}, {41, 2}, {42, 2}, {43, 12}});
constexpr Row kBdC28 = runs({{28, 1}, {29, 1}, {30, 1}, {31, 2}, {32, 2}, {33, 1}, {34, 1}, {35, 1}, {36, 2},
                             {37, 2}, {38, 2}, {39, 2}, {40, 2}, {41, 12}});
// The lowest of the CPU rows that climb from the twenties, from 26 to 40: a hit of 100 costs 81 at
// level 0 and 125 from level 20 on.
constexpr Row kBdC26 = runs({{26, 1}, {27, 1}, {28, 1}, {29, 1}, {30, 2}, {31, 1}, {32, 1}, {33, 1}, {34, 1},
                             {35, 2}, {36, 2}, {37, 2}, {38, 2}, {39, 2}, {40, 12}});
constexpr Row kBdC29 = runs({{29, 1}, {30, 1}, {31, 1}, {32, 2}, {33, 2}, {34, 1}, {35, 1}, {36, 1}, {37, 2},
                             {38, 2}, {39, 2}, {40, 2}, {41, 2}, {42, 12}});
// Rows of this group stay far below 32, so their types take only a fraction of each hit: 100
// becomes 31 at level 0 and 46 from level 20 on.
constexpr Row kBdMa10 = runs({{10, 2}, {11, 2}, {12, 8}, {13, 4}, {14, 4}, {15, 12}});
constexpr Row kBdMa7 = runs({{7, 2}, {8, 3}, {9, 7}, {10, 4}, {11, 4}, {12, 12}});
constexpr Row kBdMa13 = runs({{13, 1}, {14, 1}, {15, 4}, {16, 6}, {17, 4}, {18, 4}, {19, 12}});
// The strongest reduction of the group: 100 becomes 18 at level 0 and no more than 31 at the top
// levels.
constexpr Row kBdMa6 = runs({{6, 3}, {7, 9}, {8, 4}, {9, 4}, {10, 12}});

// Here the factor falls as vital is lost, so a weakened unit takes less: from half vital down it
// goes from 32 to 24, which turns 100 into 75.
constexpr Row kVdH00 = runs({{32, 16}, {31, 3}, {30, 3}, {29, 2}, {28, 2}, {27, 2}, {26, 2}, {25, 1}, {24, 1}});
// The number in the name is the count of neutral entries before the reduction begins; this row
// starts at half vital or gauge and ends at 27.
constexpr Row kVd16 = runs({{32, 16}, {31, 8}, {30, 4}, {29, 2}, {28, 1}, {27, 1}});
constexpr Row kVdC00 = runs({{32, 19}, {31, 3}, {30, 2}, {29, 2}, {28, 2}, {27, 2}, {26, 1}, {25, 1}});
// Neutral until three quarters are lost, then down to 29. With the row of 16 it serves both the
// vital and the gauge tables.
constexpr Row kVd24 = runs({{32, 24}, {31, 4}, {30, 3}, {29, 1}});

const s8 bd_h27[32] = R(kBdH27), bd_h25[32] = R(kBdH25), bd_h28[32] = R(kBdH28), bd_h26[32] = R(kBdH26);
const s8 bd_c30[32] = R(kBdC30), bd_c28[32] = R(kBdC28), bd_c26[32] = R(kBdC26), bd_c29[32] = R(kBdC29);
const s8 bd_ma10[32] = R(kBdMa10), bd_ma7[32] = R(kBdMa7), bd_ma13[32] = R(kBdMa13), bd_ma6[32] = R(kBdMa6);
// The rows become plain arrays because the type tables hold pointers to them; many types can then
// share one row. Changing a row changes every type that points to it.
const s8 flat32[32] = R(kFlat32);
const s8 vd_h00[32] = R(kVdH00), vd16[32] = R(kVd16), vd_c00[32] = R(kVdC00), vd24[32] = R(kVd24);
#undef R

// Type-indexed rows, 43 entries (0x15 to 0x1f take type 0x00's row).
const s8* const base_damg_h[kHoseiTypes] = {
    bd_h26, bd_h26, bd_h27, bd_h26, bd_h26, bd_h27, bd_h26, bd_h26, bd_h26, bd_h26, bd_h27,   // 0x00-0x0a
    bd_h26, bd_h26, bd_h26, bd_h26, bd_h27, bd_h25, bd_h25, bd_h26, bd_h26, bd_h27,           // 0x0b-0x14
    bd_h26, bd_h26, bd_h26, bd_h26, bd_h26, bd_h26, bd_h26, bd_h26, bd_h26, bd_h26, bd_h26,   // 0x15-0x1f
    bd_ma10, bd_h28, bd_ma7, bd_ma10, bd_ma13, bd_ma13, bd_ma6, bd_ma10, bd_h26, bd_h25, bd_h26,  // 0x20-0x2a
};
// Seven of the types from 0x20 up use the same rows as in the human table, so for them it makes no
// difference who pilots. Read only outside the campaign, which has its own tables by weapon level.
const s8* const base_damg_c[kHoseiTypes] = {
    bd_c29, bd_c29, bd_c30, bd_c29, bd_c29, bd_c29, bd_c29, bd_c29, bd_c29, bd_c29, bd_c29,
    bd_c29, bd_c28, bd_c29, bd_c29, bd_c29, bd_c26, bd_c26, bd_c29, bd_c29, bd_c30,
    bd_c29, bd_c29, bd_c29, bd_c29, bd_c29, bd_c29, bd_c29, bd_c29, bd_c29, bd_c29, bd_c29,
    bd_ma10, bd_c29, bd_ma7, bd_ma10, bd_ma13, bd_ma13, bd_ma6, bd_ma10, bd_c29, bd_c26, bd_c29,
};
// Unlike the base factors, these are also read in the campaign. Types with the flat row get no
// relief at low vital; the gap from 0x15 to 0x1f follows type 0x00.
const s8* const vital_damg_h[kHoseiTypes] = {
    vd_h00, vd16, flat32, flat32, flat32, flat32, flat32, flat32, flat32, flat32, vd16,
    vd16, flat32, flat32, flat32, flat32, flat32, vd16, vd16, flat32, flat32,
    vd_h00, vd_h00, vd_h00, vd_h00, vd_h00, vd_h00, vd_h00, vd_h00, vd_h00, vd_h00, vd_h00,
    flat32, flat32, flat32, flat32, flat32, flat32, vd_h00, flat32, flat32, flat32, flat32,
};
// Differs from the human table in few places: type 0x01 gets relief later and type 0x09 gets some.
// At vital index 20 a CPU type 0x01 still takes 32 / 32, a human one 31 / 32.
const s8* const vital_damg_c[kHoseiTypes] = {
    vd_c00, vd24, flat32, flat32, flat32, flat32, flat32, flat32, flat32, vd24, vd16,
    vd16, flat32, flat32, flat32, flat32, flat32, vd16, vd16, flat32, flat32,
    vd_c00, vd_c00, vd_c00, vd_c00, vd_c00, vd_c00, vd_c00, vd_c00, vd_c00, vd_c00, vd_c00,
    flat32, flat32, flat32, flat32, flat32, flat32, vd_c00, flat32, flat32, flat32, flat32,
};
// Indexed by the defender team's gauge. Types 0x00, 0x01, 0x09, 0x0a and 0x12 and the gap wait
// until a quarter is left; the others get relief from half a gauge.
const s8* const force_damg_h[kHoseiTypes] = {
    vd24, vd24, vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd24, vd24,
    vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd24, vd16, vd16,
    vd24, vd24, vd24, vd24, vd24, vd24, vd24, vd24, vd24, vd24, vd24,
    vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16,
};
// A CPU defender gets the same relief whatever its type.
const s8* const force_damg_c[kHoseiTypes] = {
    vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16,
    vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16,
    vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16,
    vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16, vd16,
};

}  // namespace

// Entry 0 is human and 1 is CPU. The attack tables hold whole arrays of rows by class, while the
// damage tables below hold arrays of row pointers by type.
const s8 (*const BaseAtckHoseiPtrTbl[2])[32] = {base_atck_h, base_atck_c};
const s8 (*const VitalAtckHoseiPtrTbl[2])[32] = {vital_atck_h, vital_atck_c};
const s8 (*const ForceAtckHoseiPtrTbl[2])[32] = {force_atck, force_atck};
const s8* const* const BaseDamgHoseiPtrTbl[2] = {base_damg_h, base_damg_c};
const s8* const* const VitalDamgHoseiPtrTbl[2] = {vital_damg_h, vital_damg_c};
const s8* const* const ForceDamgHoseiPtrTbl[2] = {force_damg_h, force_damg_c};

// Indexed by the combo count: at 3 a hit of 100 falls to 31. Entries 8 to 31 are not listed and so
// are 0; from there on DamageCalc's minimum of 1 is what remains.
const s8 combo_adj_tbl[32] = {32, 25, 20, 10, 5, 2, 1, 1};
// By side level, for attackers that are neither mech nor OBJ_BRONTAR, outside the campaign: their
// hits weaken slightly, from 31 to 27.
const s8 atck_hosei_com[32] = {31, 31, 31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 30, 30, 30,
                               29, 29, 29, 29, 29, 29, 29, 29, 28, 28, 28, 28, 28, 28, 28, 27};
// The counterpart for such objects as defenders: they take a little more as the attacker's side
// level rises, up to 37 / 32.
const s8 damg_hosei_com[32] = {32, 32, 32, 32, 32, 32, 32, 32, 33, 33, 33, 33, 33, 33, 33, 33,
                               34, 34, 34, 34, 34, 34, 34, 34, 35, 35, 35, 35, 35, 35, 36, 37};
// Neutral for each of the 16 enemy numbers, so campaign enemies deal the damage of their attack
// row before the defender's factors.
const s16 AtckHoseiCom1[16] = {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32};
// 64 / 32 doubles the damage of a campaign battleship; the entries stand for unit types 0x30 to
// 0x3d.
const s16 AtckHoseiCom2[14] = {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64};
// Every entry is neutral, so the option that indexes it has no effect on damage at present.
const s8 config_hosei[32] = {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32,
                             32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32};
// Each damage level adds a sixteenth: 100 becomes 106, 112 and 118 at levels 1 to 3.
const s8 damg_level_hosei[4] = {32, 34, 36, 38};

// Campaign factors: columns by weapon level 0 to 4, each human, CPU opponent, CPU partner.
const s8 PlAtckHoseiTbl1[21][15] = {
    {66, 50, 54, 72, 50, 60, 78, 50, 66, 84, 90, 72, 90, 90, 60},   // 0x00
    {56, 16, 42, 58, 24, 44, 60, 32, 45, 62, 48, 47, 64, 54, 48},   // 0x01
    {50, 14, 38, 52, 20, 39, 54, 24, 41, 56, 34, 42, 58, 36, 44},   // 0x02
    {48, 13, 36, 50, 18, 38, 52, 21, 39, 54, 22, 41, 56, 30, 42},   // 0x03
    {50, 14, 38, 52, 19, 39, 54, 23, 41, 56, 24, 42, 58, 40, 44},   // 0x04
    {50, 14, 38, 52, 19, 39, 54, 23, 41, 56, 31, 42, 58, 74, 44},   // 0x05
    {54, 15, 42, 58, 21, 44, 62, 26, 47, 66, 36, 50, 70, 78, 53},   // 0x06
    {56, 16, 42, 60, 25, 45, 64, 27, 48, 68, 38, 51, 72, 40, 54},   // 0x07
    {56, 16, 42, 60, 25, 45, 64, 27, 48, 68, 38, 51, 72, 40, 54},   // 0x08
    {60, 17, 48, 66, 24, 54, 72, 29, 60, 78, 40, 66, 84, 42, 72},   // 0x09
    {60, 17, 48, 66, 24, 54, 72, 29, 60, 78, 40, 66, 84, 40, 72},   // 0x0a
    {56, 15, 42, 58, 21, 44, 60, 26, 45, 62, 36, 47, 64, 38, 48},   // 0x0b
    {54, 15, 42, 58, 21, 44, 62, 26, 47, 64, 36, 48, 68, 38, 51},   // 0x0c
    {48, 13, 36, 50, 19, 38, 52, 23, 39, 54, 32, 41, 56, 34, 42},   // 0x0d
    {54, 14, 42, 58, 20, 44, 62, 24, 47, 64, 34, 48, 68, 36, 51},   // 0x0e
    {54, 14, 42, 58, 20, 44, 62, 24, 47, 64, 34, 48, 68, 78, 51},   // 0x0f
    {54, 14, 42, 58, 20, 44, 62, 24, 47, 64, 34, 48, 68, 36, 51},   // 0x10
    {52, 14, 39, 54, 21, 41, 56, 27, 42, 58, 38, 44, 60, 48, 48},   // 0x11
    {60, 17, 48, 66, 24, 54, 72, 29, 60, 78, 40, 66, 84, 84, 72},   // 0x12
    {54, 14, 41, 58, 21, 44, 62, 26, 47, 66, 36, 50, 70, 36, 54},   // 0x13
    {48, 13, 36, 50, 18, 38, 52, 21, 39, 54, 29, 41, 56, 30, 42},   // 0x14
};
// The damage a unit takes in the campaign. A CPU opponent of type 0x01 at weapon level 2 reads
// column 7, which is 30, so 100 becomes 93. The human column falls with each weapon level, so
// better weapons also mean less damage taken.
const s8 PlDamgHoseiTbl1[21][15] = {
    {16, 6, 11, 14, 20, 9, 12, 8, 8, 10, 2, 7, 8, 1, 5},            // 0x00
    {22, 40, 15, 20, 34, 13, 18, 30, 12, 16, 26, 11, 14, 5, 9},     // 0x01
    {29, 57, 19, 28, 51, 19, 27, 47, 18, 26, 43, 17, 25, 21, 16},   // 0x02
    {31, 59, 21, 30, 53, 20, 29, 49, 19, 28, 48, 19, 27, 23, 18},   // 0x03
    {30, 58, 20, 29, 51, 19, 28, 48, 19, 27, 47, 18, 26, 16, 17},   // 0x04
    {30, 58, 20, 29, 51, 19, 28, 48, 19, 27, 44, 18, 26, 3, 17},    // 0x05
    {26, 54, 17, 24, 48, 16, 22, 44, 15, 20, 40, 13, 18, 5, 12},    // 0x06
    {29, 57, 19, 27, 51, 18, 25, 47, 16, 23, 43, 15, 21, 14, 14},   // 0x07
    {29, 57, 19, 27, 51, 18, 25, 47, 16, 23, 43, 15, 21, 21, 14},   // 0x08
    {22, 40, 15, 20, 34, 13, 18, 30, 12, 16, 26, 11, 14, 14, 9},    // 0x09
    {22, 40, 15, 20, 34, 13, 18, 30, 12, 16, 26, 11, 14, 3, 9},     // 0x0a
    {20, 38, 13, 18, 32, 12, 16, 28, 11, 14, 24, 9, 12, 10, 8},     // 0x0b
    {24, 52, 16, 22, 46, 15, 20, 42, 13, 18, 38, 12, 16, 18, 11},   // 0x0c
    {30, 58, 20, 28, 52, 19, 26, 48, 17, 24, 44, 16, 22, 22, 15},   // 0x0d
    {29, 57, 19, 27, 51, 18, 25, 47, 16, 23, 43, 15, 21, 21, 14},   // 0x0e
    {29, 57, 19, 27, 51, 18, 25, 47, 16, 23, 43, 15, 21, 3, 14},    // 0x0f
    {27, 55, 18, 25, 49, 16, 23, 45, 15, 21, 41, 14, 19, 19, 13},   // 0x10
    {21, 40, 14, 19, 34, 13, 17, 30, 12, 15, 26, 10, 13, 4, 9},     // 0x11
    {20, 38, 13, 18, 32, 12, 16, 28, 11, 14, 24, 9, 12, 5, 8},      // 0x12
    {28, 56, 19, 26, 50, 17, 24, 46, 16, 22, 42, 15, 20, 20, 13},   // 0x13
    {30, 58, 20, 29, 52, 19, 28, 48, 19, 27, 44, 18, 26, 22, 17},   // 0x14
};
// Row 0 is type 0x20, so the type must have 0x20 subtracted first. The columns are those of the
// tables above: type 0x20 as a CPU opponent at level 2 reads 78 and turns 100 into 243.
const s8 MaAtckHoseiTbl1[11][15] = {
    {30, 8, 30, 31, 20, 31, 32, 78, 32, 33, 78, 33, 78, 60, 66},    // 0x20
    {42, 4, 32, 44, 19, 33, 46, 24, 34, 48, 36, 36, 50, 42, 38},    // 0x21
    {30, 8, 30, 31, 30, 31, 32, 32, 32, 33, 33, 33, 34, 34, 34},    // 0x22
    {30, 8, 30, 31, 20, 31, 32, 24, 32, 33, 33, 33, 34, 34, 34},    // 0x23
    {30, 8, 30, 31, 30, 31, 32, 32, 32, 33, 33, 33, 34, 34, 34},    // 0x24
    {30, 8, 30, 31, 30, 31, 32, 32, 32, 33, 33, 33, 34, 34, 34},    // 0x25
    {30, 8, 30, 31, 20, 31, 32, 24, 32, 32, 32, 32, 32, 32, 32},    // 0x26
    {30, 8, 30, 31, 20, 31, 32, 24, 32, 33, 33, 33, 34, 34, 34},    // 0x27
    {30, 8, 30, 31, 20, 31, 32, 24, 32, 33, 33, 33, 34, 34, 34},    // 0x28
    {30, 8, 30, 31, 20, 31, 32, 24, 32, 33, 33, 33, 34, 34, 34},    // 0x29
    {30, 8, 30, 31, 20, 31, 32, 24, 32, 33, 33, 33, 34, 34, 34},    // 0x2a
};
// Spans a wide range: type 0x26 never takes more than 10 / 32, while type 0x21 as a CPU opponent
// at level 0 takes 60 / 32, turning 100 into 187. Values must stay within a signed byte.
const s8 MaDamgHoseiTbl1[11][15] = {
    {23, 21, 23, 18, 11, 18, 16, 2, 16, 14, 7, 14, 12, 3, 12},      // 0x20
    {28, 60, 19, 26, 50, 17, 24, 48, 16, 22, 46, 15, 20, 44, 13},   // 0x21
    {23, 8, 23, 18, 7, 18, 16, 6, 16, 14, 5, 14, 12, 4, 12},        // 0x22
    {23, 8, 23, 18, 10, 18, 16, 9, 16, 14, 8, 14, 12, 7, 12},       // 0x23
    {23, 13, 23, 18, 12, 18, 16, 11, 16, 14, 10, 14, 12, 7, 12},    // 0x24
    {23, 13, 23, 18, 12, 18, 16, 11, 16, 14, 10, 14, 12, 7, 12},    // 0x25
    {10, 6, 10, 6, 6, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5},                // 0x26
    {23, 20, 23, 18, 10, 18, 16, 9, 16, 14, 8, 14, 12, 7, 12},      // 0x27
    {28, 48, 28, 26, 46, 26, 24, 22, 24, 22, 10, 22, 20, 4, 20},    // 0x28
    {28, 48, 28, 26, 46, 26, 24, 22, 24, 22, 10, 22, 20, 4, 20},    // 0x29
    {28, 48, 28, 26, 46, 26, 24, 22, 24, 22, 10, 22, 20, 4, 20},    // 0x2a
};

// Indexed by the row's push power and divided by 32 in DamageZuriRateSet, so entry 4 gives exactly
// the base slide speed of 1.7.
const f32 zuri_pow_tbl[8] = {10, 16, 22, 28, 32, 38, 44, 50};
// The same steps as for slides, but scaled by 0.765 and split by the hit pitch, so a change here
// alters both the height and the length of a flight.
const f32 butt_pow_tbl[8] = {10, 16, 22, 28, 32, 38, 44, 50};
// By unit type, the height above the origin at which DamageLandCheck tests a flying unit. Types
// 0x10 to 0x12 are tested at the origin, whatever their entry says.
const f32 ButtChestHeight[21] = {11.64f, 10.8f,  11.64f, 11.52f, 11.52f, 11.52f, 11.52f,
                                 10.56f, 10.56f, 10.56f, 10.56f, 11.04f, 9.48f,  7.56f,
                                 12.12f, 12.12f, 8.64f,  0.0f,   0.0f,   11.64f, 11.64f};
// By reaction kind 0 to 20. Kinds 0 to 7 alternate between 2 and 4, and DamageVibReq raises a 2 to
// 3 for hit kind 3. Kinds 12 to 15 request pattern 0 unless the hit kind sets another, as does
// kind 21, which has no entry.
const s32 dmg_vib_tbl[21] = {2, 4, 2, 4, 2, 4, 2, 4, 3, 10, 6, 6, 0, 0, 0, 0, 2, 3, 4, 6, 6};
