// The space units' per-type parameter tables: flight, rise, forward boost,
// turning, boost gauge, step circling and the roll centre.
#include "unit/pl_act.h"
#include "unit/sp_move.h"

namespace {

// A row value for each type from a list of (types, value) groups.
template <class T, int N>
struct TypeRows {
    // The rows sit in a struct because a function cannot return a plain array, and make_boost1
    // hands its table back by value. N counts all values of one type, so two-level tables are
    // flattened into it.
    T v[kMechTypes][N];
};

}  // namespace

const f32 SpMaxAirSpeed[kMechTypes][2] = {
    {0.8f, 1.0f},   {0.6f, 0.8f},   {0.67f, 0.87f}, {0.65f, 0.85f}, {0.65f, 0.85f}, {0.67f, 0.87f},  // 00-05
    {0.8f, 1.0f},   {0.6f, 0.8f},   {0.6f, 0.8f},   {0.78f, 0.95f}, {0.8f, 1.0f},   {0.8f, 1.0f},    // 06-0b
    {0.65f, 0.8f},  {0.65f, 0.85f}, {0.7f, 0.9f},   {0.75f, 0.92f}, {0.6f, 0.75f},  {0.3f, 0.75f},   // 0c-11
    {0.8f, 1.0f},   {0.72f, 0.9f},  {0.65f, 0.85f},                                                  // 12-14
};

// Gravity is stored negative, so it is used with its sign as it stands. Only type 0x12 has a
// weaker pull, -0.05.
const f32 SpJumpPower[kMechTypes][4] = {
    {1.76f, 0.165f, -0.07f, 10.0f}, {1.2f, 0.1f, -0.07f, 10.0f},   {1.5f, 0.12f, -0.07f, 10.0f},   // 00-02
    {1.6f, 0.1f, -0.07f, 10.0f},    {1.6f, 0.11f, -0.07f, 10.0f},  {1.6f, 0.12f, -0.07f, 10.0f},   // 03-05
    {1.7f, 0.13f, -0.07f, 10.0f},   {0.9f, 0.12f, -0.07f, 10.0f},  {0.9f, 0.12f, -0.07f, 10.0f},   // 06-08
    {1.4f, 0.13f, -0.07f, 10.0f},   {1.4f, 0.15f, -0.07f, 10.0f},  {1.5f, 0.14f, -0.07f, 10.0f},   // 09-0b
    {1.0f, 0.1f, -0.07f, 10.0f},    {1.6f, 0.12f, -0.07f, 10.0f},  {1.6f, 0.12f, -0.07f, 10.0f},   // 0c-0e
    {1.7f, 0.13f, -0.07f, 10.0f},   {0.8f, 0.1f, -0.07f, 10.0f},   {0.4f, 0.1f, -0.07f, 10.0f},    // 0f-11
    {0.7f, 0.14f, -0.05f, 10.0f},   {1.4f, 0.125f, -0.07f, 10.0f}, {1.3f, 0.11f, -0.07f, 10.0f},   // 12-14
};

// The acceleration is negative, so the boost starts at its top speed and loses some. Type 0x12
// loses a tenth of the usual amount, and type 0x11 has the longest time, 20.
const f32 SpAirDashParaTbl[kMechTypes][3] = {
    {1.9f, -0.005f, 10.0f},  {1.6f, -0.005f, 10.0f},  {1.7f, -0.005f, 10.0f},  {1.65f, -0.005f, 10.0f},  // 00-03
    {1.65f, -0.005f, 10.0f}, {1.67f, -0.005f, 10.0f}, {2.0f, -0.005f, 10.0f},  {1.6f, -0.005f, 10.0f},   // 04-07
    {1.6f, -0.005f, 10.0f},  {1.88f, -0.005f, 10.0f}, {1.9f, -0.005f, 10.0f},  {1.9f, -0.005f, 10.0f},   // 08-0b
    {1.65f, -0.005f, 10.0f}, {1.7f, -0.005f, 10.0f},  {1.73f, -0.005f, 10.0f}, {1.75f, -0.005f, 10.0f},  // 0c-0f
    {1.65f, -0.005f, 10.0f}, {0.8f, -0.003f, 20.0f},  {1.6f, -0.0005f, 10.0f}, {1.6f, -0.005f, 10.0f},   // 10-13
    {1.8f, -0.005f, 10.0f},                                                                              // 14
};

// In the 65536-per-turn unit that pl_parmset1 uses for the step angles, 8192 is 45 degrees.
const s16 SpJumpAngle[kMechTypes] = {8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192,
                                     8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192};

// The first line holds types 00-0a, the second 0b-14. Types 0x07 and 0x08 run at 0.9, well above
// their flight limit of 0.6.
const f32 SpNmlRunSpeed[kMechTypes] = {
    0.723f,  0.59f, 0.6425f, 0.5833f, 0.5833f, 0.5833f, 0.758f, 0.9f,  0.9f,  0.6729f, 0.7087f,
    0.7f,    0.4f,  0.7087f, 0.6f,    0.7087f, 0.6f,    0.65f,  0.82f, 0.56f, 0.6425f,
};

// pl_parmset1 copies the three values as a block, so their order must match roll_speed. Type 0x00
// alone has a third value above its first.
const f32 SpRollSpeed[kMechTypes][3] = {
    {0.03333f, 0.025f, 0.06667f}, {0.03333f, 0.025f, 0.025f}, {0.03333f, 0.025f, 0.025f},     // 00-02
    {0.03333f, 0.025f, 0.025f},   {0.03333f, 0.025f, 0.025f}, {0.03333f, 0.025f, 0.025f},     // 03-05
    {0.03333f, 0.025f, 0.025f},   {0.03333f, 0.025f, 0.025f}, {0.03333f, 0.025f, 0.025f},     // 06-08
    {0.03333f, 0.025f, 0.025f},   {0.03333f, 0.025f, 0.025f}, {0.03333f, 0.025f, 0.025f},     // 09-0b
    {0.03333f, 0.025f, 0.025f},   {0.03333f, 0.025f, 0.025f}, {0.03333f, 0.025f, 0.025f},     // 0c-0e
    {0.03333f, 0.025f, 0.025f},   {0.03333f, 0.02f, 0.02f},   {0.025f, 0.01667f, 0.01667f},   // 0f-11
    {0.03333f, 0.025f, 0.025f},   {0.03333f, 0.025f, 0.025f}, {0.03333f, 0.025f, 0.025f},     // 12-14
};

const s16 SpMaxRollSpeed[kMechTypes] = {128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128,
                                        128, 128, 128, 128, 128, 128, 128, 128, 128, 128};
// The empty list zero-fills the table, so roll_z becomes 0 for each type.
const s16 SpRollSpeedZ[kMechTypes] = {};

// max, regen, regen in the air, delay, cost of the rise, the forward boost, the step, the dash attack.
// constexpr: the campaign rows below are made from it.
constexpr s16 SpBoostData[kMechTypes][8] = {
    {4000, 210, 0, 0, 15, 25, 240, 100}, {4000, 210, 0, 0, 12, 25, 240, 100},  // 00, 01
    {4000, 210, 0, 0, 16, 25, 240, 100}, {4000, 210, 0, 0, 13, 25, 240, 100},  // 02, 03
    {4000, 210, 0, 0, 13, 25, 240, 100}, {4000, 210, 0, 0, 13, 25, 240, 100},  // 04, 05
    {4000, 210, 0, 0, 16, 25, 270, 100}, {4000, 210, 0, 0, 13, 25, 300, 100},  // 06, 07
    {4000, 210, 0, 0, 13, 25, 300, 100}, {4000, 210, 0, 0, 16, 25, 240, 100},  // 08, 09
    {4000, 210, 0, 0, 16, 25, 240, 100}, {4000, 210, 0, 0, 16, 25, 240, 100},  // 0a, 0b
    {4000, 270, 0, 0, 12, 25, 300, 100}, {4000, 240, 0, 0, 16, 25, 240, 100},  // 0c, 0d
    {4000, 210, 0, 0, 16, 25, 240, 70},  {4000, 210, 0, 0, 16, 25, 240, 70},   // 0e, 0f
    {4000, 210, 0, 0, 8, 25, 240, 100},  {4000, 60, 0, 0, 7, 37, 60, 100},     // 10, 11
    {4000, 120, 0, 0, 16, 8, 150, 100},  {4000, 210, 0, 0, 11, 25, 240, 100},  // 12, 13
    {4000, 210, 0, 0, 16, 25, 240, 100},                                       // 14
};

namespace {

// The campaign rows: the gain rises by 30 a level (type 0x00's levels are
// 210, 240, 270, 300 and 420), the forward boost costs 22 (type 0x12 7),
// the other costs are the battle row's; level 4 of type 0x00 is its own.
constexpr TypeRows<s16, 40> make_boost1() {
    TypeRows<s16, 40> r{};
    for (int t = 0; t < kMechTypes; t++)
        for (int level = 0; level < 5; level++) {
            // Eight values per level in one flat row: level 3 starts at index 24.
            s16* row = &r.v[t][level * 8];
            // The whole battle row is copied first; the two lines after it then replace the gain
            // and the forward boost cost. The other way round, the copy would undo them.
            for (int i = 0; i < 8; i++) row[i] = SpBoostData[t][i];
            // Type 0x0c starts from 270, so its level 2 gains 270 + 60 = 330.
            row[1] = s16(SpBoostData[t][1] + 30 * level);
            // The flat 22 also replaces type 0x11's battle cost of 37, not just the common 25.
            row[5] = t == 0x12 ? 7 : 22;
        }
    // Has to come after the loops, which would otherwise put 210 + 120 = 330 back over the 420.
    // The maximum, the gain in the air and the delay are not touched and stay 4000, 0 and 0.
    s16* top = &r.v[0x00][4 * 8];
    top[1] = 420;
    top[4] = 11;
    top[5] = 16;
    top[6] = 180;
    top[7] = 80;
    return r;
}
// Built at compile time, so the table below is constant data and does not depend on the order in
// which files are initialised.
constexpr TypeRows<s16, 40> kBoost1 = make_boost1();

}  // namespace

// An array cannot be initialised from another array, so the macro spells out the 40 flat values of
// a type as five rows of eight. A new type needs its own R entry here; without one its row would
// be all zeros and the gauge would have no capacity.
const s16 SpBoostData1[kMechTypes][5][8] = {
#define R(t)                                                                                                  \
    {{kBoost1.v[t][0], kBoost1.v[t][1], kBoost1.v[t][2], kBoost1.v[t][3], kBoost1.v[t][4], kBoost1.v[t][5],   \
      kBoost1.v[t][6], kBoost1.v[t][7]},                                                                      \
     {kBoost1.v[t][8], kBoost1.v[t][9], kBoost1.v[t][10], kBoost1.v[t][11], kBoost1.v[t][12], kBoost1.v[t][13], \
      kBoost1.v[t][14], kBoost1.v[t][15]},                                                                    \
     {kBoost1.v[t][16], kBoost1.v[t][17], kBoost1.v[t][18], kBoost1.v[t][19], kBoost1.v[t][20],               \
      kBoost1.v[t][21], kBoost1.v[t][22], kBoost1.v[t][23]},                                                  \
     {kBoost1.v[t][24], kBoost1.v[t][25], kBoost1.v[t][26], kBoost1.v[t][27], kBoost1.v[t][28],               \
      kBoost1.v[t][29], kBoost1.v[t][30], kBoost1.v[t][31]},                                                  \
     {kBoost1.v[t][32], kBoost1.v[t][33], kBoost1.v[t][34], kBoost1.v[t][35], kBoost1.v[t][36],               \
      kBoost1.v[t][37], kBoost1.v[t][38], kBoost1.v[t][39]}}
    R(0),  R(1),  R(2),  R(3),  R(4),  R(5),  R(6),  R(7),  R(8),  R(9),  R(10),
    R(11), R(12), R(13), R(14), R(15), R(16), R(17), R(18), R(19), R(20),
#undef R
};

// The last two columns are in degrees and are converted by pl_parmset1. The largest, 120 for type
// 0x11, becomes 21845 and still fits s16.
const f32 SpStepData[kMechTypes][4] = {
    {40, 200, 70, 80}, {45, 150, 85, 80},  {35, 200, 75, 85}, {30, 100, 70, 85}, {30, 100, 80, 85},   // 00-04
    {30, 100, 80, 85}, {40, 200, 60, 70},  {40, 200, 85, 85}, {40, 200, 85, 85}, {40, 200, 70, 80},   // 05-09
    {40, 200, 70, 80}, {30, 200, 60, 75},  {50, 100, 80, 75}, {40, 100, 80, 85}, {20, 200, 60, 70},   // 0a-0e
    {20, 200, 60, 70}, {50, 200, 100, 90}, {90, 150, 120, 95}, {60, 200, 90, 80}, {30, 200, 80, 80}, // 0f-13
    {35, 200, 75, 85},                                                                                // 14
};

const f32 SpRollCenterHeight[kMechTypes] = {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
                                            12, 12, 12, 12, 12, 12, 12, 12, 12, 12};

namespace space {
// The entries go round in steps of 45 degrees, so the opposite bearing is four entries on: 1 is
// (848, 848) and 5 is (-848, -848). The diagonals are 1200 times the cosine of 45 degrees, cut to
// a whole number.
const f32 pl_res_pos_tbl[8][2] = {{1200, 0},    {848, 848},     {0, 1200},  {-848, 848},
                                     {-1200, 0},   {-848, -848},   {0, -1200}, {848, -848}};
}  // namespace space

namespace {

// These five types differ from the rest only in acts 16-18 of the table built below.
constexpr bool stance_type(int t) { return t == 0x01 || t == 0x04 || t == 0x10 || t == 0x11 || t == 0x13; }

struct SpcTable {
    s8 v[64][kMechTypes][2];
};
// Each pair starts at 0, 0, and acts that no branch names keep it: 19-22, 24-47 and 50-63.
constexpr SpcTable make_spc() {
    SpcTable a{};
    for (int act = 0; act < 64; act++)
        for (int t = 0; t < kMechTypes; t++) {
            s8 u = 0, l = 0;
            if (act <= 15) {
                u = l = s8(act);
            } else if (act <= 18) {
                // For act 17, type 0x04 gets the pair -2, 17 while type 0x00 gets -1, -1.
                u = stance_type(t) ? -2 : -1;
                l = stance_type(t) ? s8(act) : -1;
            } else if (act == 23) {
                // Act 23 shares the entry number of act 6.
                u = l = 6;
            } else if (act == 48 || act == 49) {
                u = -2;
                // The second value is two below the act: 48 gives 46 and 49 gives 47.
                l = s8(act - 2);
            }
            a.v[act][t][0] = u;
            a.v[act][t][1] = l;
        }
    return a;
}
constexpr SpcTable kSpc = make_spc();

}  // namespace

// Each entry points into kSpc, which therefore has to have static lifetime. The lookup order is
// act, type, then column 0 or 1.
const s8 (*const PLAYER_SPC_TBL[kPlActs])[2] = {
#define R(n) kSpc.v[n]
    R(0),  R(1),  R(2),  R(3),  R(4),  R(5),  R(6),  R(7),  R(8),  R(9),  R(10), R(11), R(12), R(13), R(14), R(15),
    R(16), R(17), R(18), R(19), R(20), R(21), R(22), R(23), R(24), R(25), R(26), R(27), R(28), R(29), R(30), R(31),
    R(32), R(33), R(34), R(35), R(36), R(37), R(38), R(39), R(40), R(41), R(42), R(43), R(44), R(45), R(46), R(47),
    R(48), R(49), R(50), R(51), R(52), R(53), R(54), R(55), R(56), R(57), R(58), R(59), R(60), R(61), R(62), R(63),
#undef R
};
