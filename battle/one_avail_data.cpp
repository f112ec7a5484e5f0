// The condition rows and map tables of both factions. Rows that hold no
// condition (every value 0xffff) never open a mission or bring an event.
#include "battle/one_avail.h"

namespace {

constexpr u16 N = kNoCond;

template <int Rows, int Cols>
struct Table {
    u16 v[Rows][Cols];
};
template <int Rows, int Cols>
constexpr Table<Rows, Cols> empty_table() {
    Table<Rows, Cols> t{};
    for (auto& r : t.v)
        for (u16& x : r) x = N;
    return t;
}

// Start rows: sorties from `lo` on, or after mission `after` was won; the map point.
struct StartRow {
    s32 mission;
    u16 sorties_lo, won_mission, delay, point;
};
template <int Rows>
constexpr Table<Rows, kStartCols> start_rows(const StartRow* rows, int n) {
    Table<Rows, kStartCols> t = empty_table<Rows, kStartCols>();
    for (int i = 0; i < n; i++) {
        u16* r = t.v[rows[i].mission];
        if (rows[i].sorties_lo != N) {
            r[0] = rows[i].sorties_lo;
            r[1] = 999;
        }
        r[4] = rows[i].won_mission;
        r[12] = rows[i].delay;
        r[13] = rows[i].point;
    }
    return t;
}

// End rows: battles while open, losses, closing delay, comeback.
struct EndRow {
    s32 mission;
    u16 open_battles, losses, delay, comeback;
};
template <int Rows>
constexpr Table<Rows, kEndCols> end_rows(const EndRow* rows, int n) {
    Table<Rows, kEndCols> t = empty_table<Rows, kEndCols>();
    for (int i = 0; i < n; i++) {
        u16* r = t.v[rows[i].mission];
        r[1] = rows[i].open_battles;
        r[2] = rows[i].losses;
        r[7] = rows[i].comeback;
        r[8] = rows[i].delay;
    }
    return t;
}

// Event rows: a sortie range or a won mission, and the class (only class 4
// comes due through its row).
struct EventRow {
    s32 event;
    u16 sorties_lo, sorties_hi, won_mission;
};
template <int Rows>
constexpr Table<Rows, kEventCols> event_rows(const EventRow* rows, int n) {
    Table<Rows, kEventCols> t = empty_table<Rows, kEventCols>();
    for (auto& r : t.v) r[12] = 1;
    for (int i = 0; i < n; i++) {
        u16* r = t.v[rows[i].event];
        r[0] = rows[i].sorties_lo;
        r[1] = rows[i].sorties_hi;
        r[4] = rows[i].won_mission;
        r[12] = 4;
    }
    return t;
}

// Faction 0: missions 10 and 20 from the first map, 11 after 10 is won, 12
// after 10 is won and two checks' delay, the last mission 75 (on the second
// page) after the hold-out 20 is won; events 96 at once, 93 from the third
// sortie, 94 and 95 after missions 10 and 20.
constexpr StartRow kStartR[] = {
    {10, 0, N, N, 0}, {20, 0, N, N, 1}, {11, N, 10, N, 0}, {12, N, 10, 2, 0}, {75, N, 20, N, 23},
};
constexpr EndRow kEndR[] = {
    {10, 30, N, N, N}, {20, N, 3, N, N}, {11, 4, N, 1, N}, {12, N, N, N, 3},
};
constexpr EventRow kEventR[] = {
    {96, 0, 0, N}, {93, 3, 999, N}, {94, N, N, 10}, {95, N, N, 20},
};
// Faction 1: missions 18 and 34 first, the escort 25 after 18 is won, the
// last mission 92 (on the second page) after 25 is won; events 113 at once,
// 110 from the third sortie, 111 and 112 after missions 18 and 34.
constexpr StartRow kStartZ[] = {
    {18, 0, N, N, 0}, {34, 0, N, N, 1}, {25, N, 18, N, 2}, {92, N, 25, N, 21},
};
constexpr EndRow kEndZ[] = {
    {18, 30, N, N, N}, {34, N, 3, N, N},
};
constexpr EventRow kEventZ[] = {
    {113, 0, 0, N}, {110, 3, 999, N}, {111, N, N, 18}, {112, N, N, 34},
};

constexpr auto kMisR = start_rows<kMisnRows>(kStartR, int(sizeof kStartR / sizeof *kStartR));
constexpr auto kMisZ = start_rows<kMisnRows>(kStartZ, int(sizeof kStartZ / sizeof *kStartZ));
constexpr auto kEndRT = end_rows<kMisnRows>(kEndR, int(sizeof kEndR / sizeof *kEndR));
constexpr auto kEndZT = end_rows<kMisnRows>(kEndZ, int(sizeof kEndZ / sizeof *kEndZ));
constexpr auto kEveR = event_rows<kEventsR>(kEventR, int(sizeof kEventR / sizeof *kEventR));
constexpr auto kEveZ = event_rows<kEventsZ>(kEventZ, int(sizeof kEventZ / sizeof *kEventZ));

template <int Rows, int Cols>
constexpr void copy(u16 (&out)[Rows][Cols], const Table<Rows, Cols>& t) {
    for (int r = 0; r < Rows; r++)
        for (int c = 0; c < Cols; c++) out[r][c] = t.v[r][c];
}

struct AllTables {
    u16 misR[kMisnRows][kStartCols], misZ[kMisnRows][kStartCols];
    u16 endR[kMisnRows][kEndCols], endZ[kMisnRows][kEndCols];
    u16 eveR[kEventsR][kEventCols], eveZ[kEventsZ][kEventCols];
};
constexpr AllTables make_all() {
    AllTables a{};
    copy(a.misR, kMisR);
    copy(a.misZ, kMisZ);
    copy(a.endR, kEndRT);
    copy(a.endZ, kEndZT);
    copy(a.eveR, kEveR);
    copy(a.eveZ, kEveZ);
    return a;
}
constexpr AllTables kAll = make_all();

template <int Rows, int Cols>
constexpr bool row_names_point(const u16 (&t)[Rows][Cols]) {
    for (const auto& r : t) {
        bool any = false;
        for (int c = 0; c < 13; c++) any = any || r[c] != N;
        if (any && r[13] == N) return false;
    }
    return true;
}
// Every row that holds a condition names its map point.
static_assert(row_names_point(kAll.misR) && row_names_point(kAll.misZ));

}  // namespace

const u16 (&misR_start_tbl)[kMisnRows][kStartCols] = kAll.misR;
const u16 (&misZ_start_tbl)[kMisnRows][kStartCols] = kAll.misZ;
const u16 (&misR_end_tbl)[kMisnRows][kEndCols] = kAll.endR;
const u16 (&misZ_end_tbl)[kMisnRows][kEndCols] = kAll.endZ;
const u16 (&eveR_start_tbl)[kEventsR][kEventCols] = kAll.eveR;
const u16 (&eveZ_start_tbl)[kEventsZ][kEventCols] = kAll.eveZ;

#define X 255
const s16 auren_mission_tbl[kMapRows][kPointMissions] = {
    {10, 11, 12, 13, 107, X, X, X}, {20, 21, 22, 23, X, X, X, X}, {14, 15, X, X, X, X, X, X},
    {24, 25, X, X, X, X, X, X},     {30, 31, X, X, X, X, X, X},   {40, 41, X, X, X, X, X, X},
    {48, 49, 50, 51, 105, X, X, X}, {52, 53, X, X, X, X, X, X},   {60, 61, X, X, X, X, X, X},
    {63, X, X, X, X, X, X, X},      {64, 65, X, X, X, X, X, X},   {70, 71, X, X, X, X, X, X},
    {X, X, X, X, X, X, X, X},       {X, X, X, X, X, X, X, X},     {72, 73, X, X, X, X, X, X},
    {80, 81, X, X, X, X, X, X},     {82, 83, X, X, X, X, X, X},   {84, 85, X, X, X, X, X, X},
    {86, 87, X, X, X, X, X, X},     {88, 89, X, X, X, X, X, X},   {90, 91, X, X, X, X, X, X},
    {92, 93, X, X, X, X, X, X},     {94, 95, X, X, X, X, X, X},   {74, 75, 62, X, X, X, X, X},
    {76, 77, X, X, X, X, X, X},     {X, X, X, X, X, X, X, X},     {X, X, X, X, X, X, X, X},
};
const s16 ostrum_mission_tbl[kMapRows][kPointMissions] = {
    {18, 19, X, X, X, X, X, X},     {34, 35, X, X, X, X, X, X},   {25, 26, 27, 28, 29, 108, X, X},
    {20, 21, X, X, X, X, X, X},     {30, 31, X, X, X, X, X, X},   {40, 41, X, X, X, X, X, X},
    {48, 49, X, X, X, X, X, X},     {50, 51, X, X, X, X, X, X},   {52, 53, X, X, X, X, X, X},
    {54, 55, X, X, X, X, X, X},     {56, 57, X, X, X, X, X, X},   {58, 59, X, X, X, X, X, X},
    {X, X, X, X, X, X, X, X},       {X, X, X, X, X, X, X, X},     {60, 61, X, X, X, X, X, X},
    {80, 81, X, X, X, X, X, X},     {82, 83, X, X, X, X, X, X},   {84, 85, X, X, X, X, X, X},
    {86, 87, X, X, X, X, X, X},     {88, 89, X, X, X, X, X, X},   {90, 91, X, X, X, X, X, X},
    {92, 93, X, X, X, X, X, X},     {94, 95, X, X, X, X, X, X},   {96, 97, X, X, X, X, X, X},
    {98, 99, X, X, X, X, X, X},     {X, X, X, X, X, X, X, X},     {X, X, X, X, X, X, X, X},
};
#undef X

namespace {
// Pages 0 (points 0 to 12) and 1; a grid of positions; points 15 to 23 are
// fought on terrain 1.
constexpr s16 pos_row(int p, int col) {
    const int page = p == 12 ? 0 : p == 13 ? 1 : p < 12 ? 0 : 1;
    const int k = p < 12 ? p : p - 13;
    switch (col) {
        case 0: return s16(page);
        case 1: return s16(60 + (k % 4) * 150);
        case 2: return s16(30 + (k / 4) * 60);
        case 3: return s16(p < 12 ? 400 : 16);
        case 4: return s16(p < 12 ? 34 : 96);
        case 5: return s16(p < 12 ? 0 : 1);
        default: return s16(p >= 15 && p <= 23 ? 1 : 0);
    }
}
}  // namespace

#define R(p) {pos_row(p, 0), pos_row(p, 1), pos_row(p, 2), pos_row(p, 3), pos_row(p, 4), pos_row(p, 5), pos_row(p, 6)}
const s16 stage_pos_tbl[kMapPoints][7] = {R(0),  R(1),  R(2),  R(3),  R(4),  R(5),  R(6),  R(7),  R(8),
                                          R(9),  R(10), R(11), R(12), R(13), R(14), R(15), R(16), R(17),
                                          R(18), R(19), R(20), R(21), R(22), R(23), R(24)};
#undef R
