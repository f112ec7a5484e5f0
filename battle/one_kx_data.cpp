// The campaign's unit tables: unit templates, the missions' own units, sort
// keys and disable thresholds, the faction start lists, the loss share and
// the repairs after a battle, the unit events of both factions, the stage
// terrains.
#include "battle/one_kx.h"

namespace {

// The faction a unit type belongs to (the repair tables' last column).
constexpr s16 type_faction(int t) {
    // Types that fail these tests count as faction 0, the unused numbers 21 to 32 included, so ask
    // used_type first where a gap matters.
    return (t >= 3 && t <= 5) || (t >= 12 && t <= 18) || t == 33 ? 1 : 0;
}
constexpr s8 type_terrain(int t) {
    // The tests do not overlap, so their order is free. Type 17 matches none of them and gets 0,
    // although its neighbours 16 and 18 get 2 and 3.
    if (t == 6 || t == 7 || t == 19 || t == 20) return 1;
    if (t >= 12 && t <= 16) return 2;
    if (t == 8 || t == 18 || t == 33) return 3;
    return 0;
}
// The numbers 21 to 32 are a gap in the type range. The tables indexed by type keep rows for them,
// so that type 33 can still be used as a plain index.
constexpr bool used_type(int t) { return t <= 20 || t == 33; }

constexpr KxDataRec unit(int t, int grade) {
    // Value-initialised, so fields not set below start out the same in all templates, and the
    // builder can run at compile time.
    KxDataRec r{};
    r.type = s8(t);
    r.terrain = type_terrain(t);
    r.pilot_grade = s8(grade);
    r.variant = s8(t == 19 || t == 20 ? 1 : 0);
    // A set of -1 marks types 9, 10, 20 and 33; the other types start with set 0.
    r.weapon_set = s8(t == 9 || t == 10 || t == 20 || t == 33 ? -1 : 0);
    return r;
}
// A closing row carries nothing but its type, so a reader has to test the type before using the
// other fields.
constexpr KxDataRec marker(int t) {
    KxDataRec r{};
    r.type = s8(t);
    return r;
}

// A function cannot return a bare array. Wrapping it in a struct lets the constexpr builders below
// return a whole table by value.
template <int N>
struct Rows {
    KxDataRec v[N]{};
};

constexpr Rows<kKxDataRows> make_kx_data() {
    Rows<kKxDataRows> r;
    // The row index is the unit type. Gap rows keep their initial contents, which are the same as
    // what unit(0, 0) yields, so a gap cannot be told from type 0 by looking at the row.
    for (int t = 0; t < kKxDataRows; t++)
        if (used_type(t)) r.v[t] = unit(t, 0);
    return r;
}

constexpr Rows<kKxData1Rows> make_kx_data1() {
    Rows<kKxData1Rows> r;
    for (int i = 0; i < kKxData1Rows; i++) {
        // Rows 0 to 20 hold the type of the same number and row 21 holds type 33. Later rows cycle
        // through 7, 14 and 0: row 22 gives 154 % 21 = 7, row 23 gives 161 % 21 = 14, row 24 gives
        // 0.
        const int t = i < 21 ? i : i == 21 ? 33 : (i * 7) % 21;
        r.v[i] = unit(t, i % 5);
        // Set after unit(), whose result would otherwise overwrite it.
        r.v[i].pilot_sel = 1;
    }
    return r;
}

// Start lists: the units, then the end marker and the table end.
template <int N>
constexpr Rows<N> start_list(const int (&types)[N - 2][2]) {
    // N counts the two closing rows, so four units need N = 6. The parameter type ties N to the
    // length of the list, and a mismatch does not compile.
    Rows<N> r;
    for (int i = 0; i < N - 2; i++) r.v[i] = unit(types[i][0], types[i][1]);
    r.v[N - 2] = marker(kKxEndMarker);
    r.v[N - 1] = marker(kKxTableEnd);
    return r;
}
// Each pair is a unit type and its pilot grade, in the order unit() takes them.
constexpr int kNormalR[4][2] = {{20, 0}, {20, 0}, {2, 0}, {2, 0}};
constexpr int kNormalZ[4][2] = {{3, 0}, {3, 0}, {4, 0}, {4, 0}};
// Names each used type at least once. Types 0, 1, 2, 19, 20 and 33 appear twice, with different
// grades.
constexpr int kSecretR[28][2] = {{20, 0}, {20, 1}, {2, 0},  {2, 2},  {0, 1},  {0, 3},  {1, 0},  {1, 2},  {6, 1},  {7, 2},
                                 {9, 0},  {10, 1}, {11, 2}, {19, 0}, {19, 3}, {12, 1}, {13, 2}, {14, 0}, {15, 4}, {16, 3},
                                 {17, 2}, {18, 1}, {8, 0},  {3, 2},  {4, 4},  {5, 3},  {33, 0}, {33, 4}};
constexpr int kSecretZ[22][2] = {{3, 0},  {3, 1},  {4, 0},  {4, 2},  {5, 1},  {5, 3},  {12, 0}, {13, 1},
                                 {14, 2}, {15, 3}, {16, 4}, {17, 0}, {18, 1}, {8, 2},  {33, 0}, {33, 3},
                                 {0, 1},  {1, 2},  {2, 3},  {19, 4}, {20, 0}, {10, 2}};

constexpr KxParamRec param(int t) {
    KxParamRec p{};
    // 41 is prime, so multiplying by 5 gives types 0 to 40 distinct keys from 0 to 40; type 10
    // gets 50 % 41 = 9. Types from 41 on share 127, above those keys. The second key works alike
    // with a factor of 3, counted down from type 40.
    p.sort_key[0][0] = s8(t < 41 ? (t * 5) % 41 : 127);
    p.sort_key[1][0] = s8(t < 41 ? ((40 - t) * 3) % 41 : 127);
    // Apart from types 0 and 4 the value lies between 10 and 30: type 1 gets 10 + 7 = 17, type 3
    // gets 10 + 21 % 21 = 10.
    p.disable_pct = s16(t == 0 ? 50 : t == 4 ? 15 : 10 + (t * 7) % 21);
    p.ex_disable_pct = 0;
    return p;
}
template <int N>
struct Params {
    KxParamRec v[N]{};
    constexpr Params() {
        for (int t = 0; t < N; t++) v[t] = param(t);
    }
};

struct Shares {
    f32 v[kVitalDownRows]{};
    constexpr Shares() {
        for (int t = 0; t < kVitalDownRows; t++) {
            // The first match wins, so the ranges must stay ahead of the general formula. That
            // formula gives 0.05 to 0.20 in steps of 0.05; type 7 has 7 % 4 = 3 and gets 0.20.
            if (t >= 21 && t <= 31) v[t] = 0.0f;
            else if (t >= 32) v[t] = t == 33 ? 0.05f : 0.5f;
            else if (t == 0) v[t] = 0.5f;
            else if (t == 2 || t == 20) v[t] = 0.05f;
            else v[t] = 0.05f * f32(1 + t % 4);
        }
    }
};

struct Repairs {
    s16 v[kKxDataRows][5]{};
    constexpr Repairs(bool extra) {
        for (int t = 0; t < kKxDataRows; t++) {
            // A skipped row stays zero in all five columns, so its faction column also reads 0.
            if (!used_type(t)) continue;
            const s16 f = type_faction(t);
            if (extra) {
                v[t][0] = v[t][2] = 20;
                v[t][1] = v[t][3] = 15;
            } else if (t == 0) {
                v[t][0] = 10, v[t][1] = 5, v[t][2] = 150, v[t][3] = 75;
            } else if (t == 3) {
                v[t][0] = 300, v[t][1] = 150, v[t][2] = 600, v[t][3] = 300;
            } else {
                // Type 7 gets 40 + 20 * 2 = 80, and so the row 80, 40, 240, 120. The base is a
                // multiple of 20, so the halves lose nothing to rounding.
                const s16 base = s16(40 + 20 * (t % 5));
                v[t][0] = base, v[t][1] = s16(base / 2), v[t][2] = s16(base * 3), v[t][3] = s16(base * 3 / 2);
            }
            v[t][4] = f;
        }
    }
};

// Unit events: kind by number (0 a unit, 1 more variants, 2 a repair, 3 a
// message, 4 an unlock), with the rows the campaign's first missions lean on
// written out.
template <int N>
struct Events {
    s16 v[N][4]{};
    constexpr Events(int faction) {
        constexpr int give[2][9] = {{0, 1, 6, 7, 19, 2, 9, 12, 33}, {3, 4, 5, 8, 10, 13, 14, 18, 33}};
        constexpr int family[6] = {0, 19, 20, 3, 4, 5};
        constexpr int repair[5] = {50, 100, 200, 500, 1000};
        // The remainder of e by 5 picks the kind and the quotient steps through that kind's
        // values, so neighbouring events differ in kind.
        for (int e = 0; e < N; e++) {
            s16* r = v[e];
            switch (e % 5) {
                // Event 35 has quotient 7: for faction 0 it names type 12 with 7 % 5 = 2 in the
                // third column.
                case 0: r[0] = 0, r[1] = s16(give[faction][(e / 5) % 9]), r[2] = s16(e % 5 + (e / 5) % 5); break;
                case 1: r[0] = 1, r[1] = s16(family[(e / 5) % 6]), r[2] = s16(2 + (e / 5) % 3); break;
                case 2: r[0] = 2, r[1] = s16(repair[(e / 5) % 5]); break;
                case 3: r[0] = 3; break;
                default: r[0] = 4, r[1] = s16((e / 5) % 6); break;
            }
            if (r[0] == 0 && r[2] > 4) r[2] = 4;
        }
        // Replaces all four columns, so nothing of the pattern is left. Row 96 of faction 0
        // changes from 1, 19, 3 to 1, 20, 2.
        auto set = [this](int e, int kind, int p1, int p2) {
            v[e][0] = s16(kind), v[e][1] = s16(p1), v[e][2] = s16(p2), v[e][3] = 0;
        };
        if (faction == 0) {
            set(96, 1, 20, 2);   // the opening: a second loadout for the type-20 units
            set(94, 0, 0, 1);    // after mission 10: a type-0 unit
            set(95, 2, 500, 0);  // after mission 20: a repair
            // The same numbers are listed in final_event of the map code, which ends the campaign
            // after showing them. Change both lists together.
            constexpr int finals[4] = {93, 107, 117, 118};
            for (int e : finals) set(e, 3, 0, 0);
        } else {
            set(113, 1, 4, 3);
            set(111, 0, 5, 1);
            set(112, 2, 500, 0);
            constexpr int finals[4] = {110, 124, 126, 127};
            for (int e : finals) set(e, 3, 0, 0);
        }
    }
};

constexpr Rows<kKxDataRows> kKxData = make_kx_data();
constexpr Rows<kKxData1Rows> kKxData1 = make_kx_data1();
constexpr Rows<6> kNormR = start_list<6>(kNormalR);
constexpr Rows<6> kNormZ = start_list<6>(kNormalZ);
constexpr Rows<30> kSecR = start_list<30>(kSecretR);
constexpr Rows<24> kSecZ = start_list<24>(kSecretZ);
constexpr Params<kKxParamRows> kParams;
constexpr Shares kShares;
constexpr Repairs kRepair(false), kExRepair(true);
// The row counts 119 and 128 are also the scan limits that Map_event sets for the two factions.
constexpr Events<119> kEventsR(0);
constexpr Events<128> kEventsZ(1);

// These checks pin the hand-set rows, so a change to the generating formulas that disturbs them
// stops the build.
static_assert(kParams.v[0].disable_pct == 50 && kParams.v[4].disable_pct == 15);
static_assert(kRepair.v[0][0] == 10 && kRepair.v[0][3] == 75 && kRepair.v[0][4] == 0);
static_assert(kRepair.v[3][0] == 300 && kRepair.v[3][2] == 600 && kRepair.v[3][4] == 1);
static_assert(kEventsR.v[96][0] == 1 && kEventsZ.v[113][0] == 1);

}  // namespace

// The public names are references to the arrays inside the constant objects, so nothing is copied.
// The extent is part of the type, and a table of another size would not bind.
const KxDataRec (&kx_data_tbl)[kKxDataRows] = kKxData.v;
const KxDataRec (&kx_data1_tbl)[kKxData1Rows] = kKxData1.v;
const KxParamRec (&kx_param_tbl)[kKxParamRows] = kParams.v;
const KxDataRec (&normal_kxR_tbl)[6] = kNormR.v;
const KxDataRec (&normal_kxZ_tbl)[6] = kNormZ.v;
const KxDataRec (&secret_kxR_tbl)[30] = kSecR.v;
const KxDataRec (&secret_kxZ_tbl)[24] = kSecZ.v;
const f32 (&vital_down_tbl)[kVitalDownRows] = kShares.v;
const s16 (&vital_recover_tbl)[kKxDataRows][5] = kRepair.v;
const s16 (&ex_vital_recover_tbl)[kKxDataRows][5] = kExRepair.v;
const s16 (&event_contR_tbl)[119][4] = kEventsR.v;
const s16 (&event_contZ_tbl)[128][4] = kEventsZ.v;
// Stages 9 to 17 are of kind 1, the others of kind 0.
const s8 stage_kind_tbl[23] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
