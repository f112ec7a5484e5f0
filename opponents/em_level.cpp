// The AI's 48-level timer tables, their setters, and the range checks the AI,
// the small enemies and the turrets use to find a shootable enemy.
#include <array>
#include <cmath>

#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "opponents/em_ai.h"
#include "unit/pl_target.h"
#include "unit/pl_work.h"

namespace {

// Wraps the table in a struct because a constexpr function cannot return a plain array. One row
// per AI level, N columns for the random draw.
template <class T, int N>
struct Rows {
    T v[kAiLevels][N];
};

// T[L][c] = s(L - c), s given from s(-3) on.
template <class T, std::size_t S>
constexpr Rows<T, 4> diag_minus(const std::array<int, S>& s) {
    // The lowest index is level 0, column 3, which is s[0]; the highest is level 47, column 0,
    // which is s[50]. So s needs 51 entries, and a shorter one fails to compile when the constexpr
    // table is built. Each column to the right repeats the value of one level lower: level 10 of
    // kAtCk0 reads s[13] to s[10], giving 36, 40, 44, 48.
    Rows<T, 4> r{};
    for (int l = 0; l < kAiLevels; l++)
        for (int c = 0; c < 4; c++) r.v[l][c] = T(s[std::size_t(l - c + 3)]);
    return r;
}
// T[L][c] = s(L + c), s given from s(0) on; missing values are 0.
template <class T, std::size_t S>
constexpr Rows<T, 4> diag_plus(const std::array<int, S>& s) {
    // Here the columns to the right look ahead to higher levels, so they hold the shorter values.
    Rows<T, 4> r{};
    for (int l = 0; l < kAiLevels; l++)
        for (int c = 0; c < 4; c++) {
            const std::size_t i = std::size_t(l + c);
            // The bounds test lets s be shorter than the 51 sums that l + c can reach. With the 31
            // entries of kReflex, level 28 gives 1, 1, 1, 0, and from level 31 on the whole row is
            // 0.
            r.v[l][c] = T(i < S ? s[i] : 0);
        }
    return r;
}

constexpr std::array<int, 51> kAtCk0 = {90, 90, 90, 90, 90, 90, 86, 76, 66, 56, 48, 44, 40, 36, 34, 32, 30,
                                        28, 26, 24, 23, 23, 22, 22, 21, 21, 20, 20, 19, 19, 18, 18, 17, 17,
                                        16, 16, 15, 15, 14, 14, 13, 13, 12, 12, 11, 11, 10, 10, 10, 10, 10};
constexpr std::array<int, 51> kAtCk1 = {150, 150, 150, 150, 150, 150, 150, 150, 140, 130, 120, 110, 100,
                                        90,  80,  70,  66,  62,  58,  54,  50,  46,  42,  38,  34,  30,
                                        28,  28,  28,  27,  27,  26,  25,  24,  24,  23,  23,  22,  22,
                                        21,  20,  20,  19,  19,  18,  18,  17,  17,  16,  16,  16};
constexpr std::array<int, 51> kEvaTimer = {36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20,
                                           19, 17, 15, 14, 13, 13, 12, 10, 9,  8,  7,  7,  6,  6,  5,  5,  4,
                                           4,  3,  3,  3,  2,  2,  2,  2,  1,  1,  1,  1,  0,  0,  0,  0,  0};
constexpr std::array<int, 31> kReflex = {13, 13, 12, 12, 11, 11, 10, 10, 9, 9, 8, 8, 7, 7, 6, 6,
                                         5,  5,  5,  4,  4,  4,  3,  3,  3, 2, 2, 2, 1, 1, 1};
constexpr std::array<int, 45> kMaWait = {28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                                         13, 12, 11, 10, 9,  8,  8,  7,  7,  6,  6,  5,  5,  5,  4,
                                         4,  4,  4,  3,  3,  3,  3,  2,  2,  2,  2,  1,  1,  1,  1};

// The low levels do not follow a diagonal and are set by hand; from level 8 on the value depends
// on l + c alone. Level 10 reads entries 2 to 5, giving 22, 22, 20, 20; sums above 44 give 0, so
// levels 45 to 47 do not wait at all.
constexpr Rows<s16, 4> make_wait() {
    Rows<s16, 4> r{};
    constexpr int s8_on[] = {24, 24, 22, 22, 20, 20, 18, 18, 16, 16, 14, 14, 12, 12, 10, 10, 8, 8, 6, 6, 4, 4,
                             4,  4,  3,  3,  3,  3,  2,  2,  2,  2,  1,  1,  1,  1,  1};   // s(8)..s(44)
    for (int l = 0; l < kAiLevels; l++)
        for (int c = 0; c < 4; c++) {
            int v;
            if (l <= 4) v = 60;
            else if (l == 5) v = 50;
            else if (l == 6) v = 40;
            else if (l == 7) v = c < 2 ? 30 : 40;
            else {
                const int i = l + c - 8;
                v = i < int(sizeof s8_on / sizeof s8_on[0]) ? s8_on[i] : 0;
            }
            r.v[l][c] = s16(v);
        }
    return r;
}
// Two diagonals are needed because they disagree where they overlap: s(33) is 14 but t(33) is 13.
// Level 34 therefore has 14 in column 1, while level 35 has 13 in column 2. At the switch, l - c -
// 32 is at least 35 - 3 - 32 = 0, so t is never read before its start.
constexpr Rows<s16, 4> make_ma_eva() {
    Rows<s16, 4> r{};
    constexpr int s[] = {61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 48, 46, 44, 40, 38, 35, 33,
                         30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 14, 13};   // s(-3)..s(34)
    constexpr int t[] = {14, 13, 13, 13, 12, 12, 11, 10, 8, 4, 2, 1, 0, 0, 0, 0};   // t(32)..t(47)
    for (int l = 0; l < kAiLevels; l++)
        for (int c = 0; c < 4; c++) r.v[l][c] = s16(l <= 34 ? s[l - c + 3] : t[l - c - 32]);
    return r;
}
constexpr Rows<s16, 4> make_ma_atck() {
    Rows<s16, 4> r{};
    for (int l = 0; l < kAiLevels; l++)
        for (int c = 0; c < 4; c++) {
            if (l < 8) {
                r.v[l][c] = 180;
                continue;
            }
            // Each band of eight levels falls by 30 in single steps, e counting the cells of the
            // band from 0 to 31. Level 8 gives 180, 180, 179, 178 and level 15 ends at 180 - 30 =
            // 150, which is where the band of level 16 starts. Level 47 ends at 30.
            const int k = l / 8, v = 210 - 30 * k, e = 4 * (l - 8 * k) + c;
            r.v[l][c] = s16(e <= 1 ? v : v - (e - 1));
        }
    return r;
}
// A row is a 16-sided draw: the number of leading ones is the chance in sixteenths. Level 0 has
// two ones, so 2 in 16; from level 29 on all sixteen are ones and the draw always succeeds.
constexpr Rows<s8, 16> make_flw() {
    constexpr int n[] = {2,  2,  2,  3,  3,  3,  3,  4,  5,  5,  6,  6,  7,  7,  8,  9,  9,
                         10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15};   // levels 0..28
    Rows<s8, 16> r{};
    for (int l = 0; l < kAiLevels; l++) {
        const int ones = l < 29 ? n[l] : 16;
        for (int c = 0; c < 16; c++) r.v[l][c] = s8(c < ones ? 1 : 0);
    }
    return r;
}

constexpr auto kWaitRows = make_wait();
constexpr auto kReflexRows = diag_plus<s8>(kReflex);
constexpr auto kAtCk0Rows = diag_minus<s16>(kAtCk0);
constexpr auto kAtCk1Rows = diag_minus<s16>(kAtCk1);
constexpr auto kEvaRows = diag_minus<s16>(kEvaTimer);
constexpr auto kFlwRows = make_flw();
constexpr auto kMaAtRows = make_ma_atck();
constexpr auto kMaWaitRows = diag_plus<s16>(kMaWait);
constexpr auto kMaEvaRows = make_ma_eva();

}  // namespace

// These references give outside code plain array types while the data stays in the constexpr
// objects above, so nothing is copied or filled in at run time.
const s16 (&EmWaitTbl)[kAiLevels][4] = kWaitRows.v;
const s8 (&EmReflexCtrTbl)[kAiLevels][4] = kReflexRows.v;
const s16 (&EmAtCk0Tbl)[kAiLevels][4] = kAtCk0Rows.v;
const s16 (&EmAtCk1Tbl)[kAiLevels][4] = kAtCk1Rows.v;
const s16 (&EmEvaTimerTbl)[kAiLevels][4] = kEvaRows.v;
const s8 (&EmFlwRndTbl)[kAiLevels][16] = kFlwRows.v;
const s16 (&MaAtCkTbl)[kAiLevels][4] = kMaAtRows.v;
const s16 (&MaWaitTbl)[kAiLevels][4] = kMaWaitRows.v;
const s16 (&MaEvaTbl)[kAiLevels][4] = kMaEvaRows.v;

// clang-format off
const s8 EmWaitTypeTbl[kAiTypes] = {16, 14, 4, 0, 4, 16, 14, 12, 12, 14, 16, 14, 12, 7, 14, 16, 12, 6, 16, 16, 4, 14, 14};
// The tables of this group give the base level per AI type, before the tactic adjustment and the
// level offset. level_of reads them only outside the campaign.
const s8 EmReflexTypeTbl[kAiTypes] = {16, 14, 6, 0, 4, 16, 15, 13, 13, 15, 16, 15, 14, 3, 15, 16, 13, 4, 24, 16, 6, 14, 14};
const s8 EmAtCk0TypeTbl[kAiTypes] = {16, 11, 5, 2, 4, 16, 15, 8, 8, 15, 16, 16, 15, 4, 14, 16, 15, 4, 16, 16, 5, 0, 0};
const s8 EmAtCk1TypeTbl[kAiTypes] = {16, 11, 6, 0, 4, 16, 14, 13, 13, 15, 16, 7, 8, 5, 14, 16, 16, 14, 16, 16, 6, 0, 0};
const s8 EmFlwRndTypeTbl[kAiTypes] = {16, 13, 8, 0, 4, 16, 14, 15, 15, 15, 16, 14, 13, 7, 14, 16, 16, 12, 24, 16, 8, 12, 12};
const s8 EmEvaRngTypeTbl[kAiTypes] = {22, 16, 11, 0, 7, 22, 20, 15, 15, 18, 22, 18, 16, 9, 15, 22, 11, 8, 22, 22, 11, 14, 14};
const s8 EmEvaTimerTypeTbl[kAiTypes] = {16, 12, 4, 0, 4, 16, 14, 14, 14, 15, 16, 16, 13, 7, 15, 16, 10, 8, 16, 16, 4, 14, 14};
// These are indexed by the low four bits of unit_type - 0x20, not by AI type, and ma_level uses
// them in every game mode.
const s8 MaAtCkTypeTbl[11] = {15, 0, 24, 14, 8, 14, 12, 8, 14, 14, 14};
const s8 MaWaitTypeTbl[11] = {16, 8, 16, 16, 8, 16, 8, 8, 16, 14, 14};
const s8 MaEvaTypeTbl[11] = {18, 0, 18, 16, 14, 16, 0, 0, 20, 0, 20};
// clang-format on

namespace {
// Rises by 2048 a level between the two flat ends; level 31 would give 8192 + 2048 * 28 = 65536,
// so the upper limit joins without a jump.
constexpr s32 eva_rng(int l) { return l <= 3 ? 8192 : l >= 31 ? 65536 : 8192 + 2048 * (l - 3); }
constexpr std::array<s32, kAiLevels> make_eva_rng() {
    std::array<s32, kAiLevels> a{};
    for (int l = 0; l < kAiLevels; l++) a[std::size_t(l)] = eva_rng(l);
    return a;
}
constexpr auto kEvaRng = make_eva_rng();
}  // namespace
// Written out entry by entry because a plain array cannot be initialised from a std::array. If
// kAiLevels grows, this list must grow too, or the new levels silently read 0.
const s32 EmEvaRngTbl[kAiLevels] = {
    kEvaRng[0],  kEvaRng[1],  kEvaRng[2],  kEvaRng[3],  kEvaRng[4],  kEvaRng[5],  kEvaRng[6],  kEvaRng[7],
    kEvaRng[8],  kEvaRng[9],  kEvaRng[10], kEvaRng[11], kEvaRng[12], kEvaRng[13], kEvaRng[14], kEvaRng[15],
    kEvaRng[16], kEvaRng[17], kEvaRng[18], kEvaRng[19], kEvaRng[20], kEvaRng[21], kEvaRng[22], kEvaRng[23],
    kEvaRng[24], kEvaRng[25], kEvaRng[26], kEvaRng[27], kEvaRng[28], kEvaRng[29], kEvaRng[30], kEvaRng[31],
    kEvaRng[32], kEvaRng[33], kEvaRng[34], kEvaRng[35], kEvaRng[36], kEvaRng[37], kEvaRng[38], kEvaRng[39],
    kEvaRng[40], kEvaRng[41], kEvaRng[42], kEvaRng[43], kEvaRng[44], kEvaRng[45], kEvaRng[46], kEvaRng[47]};


namespace {

// The order is an index into both kCamp and kBase in level_of; a new setter needs an entry at the
// same place in each.
enum Setter { SetWait, SetReflex, SetAtCk0, SetAtCk1, SetFlw, SetEvaRng, SetEvaTimer };

// Relies on the ObjWork standing at the start of PlWork, so the cast only holds for objects that
// are units. The list walks test the kind before they use it.
PlWork* unit_of(ObjWork* w) { return reinterpret_cast<PlWork*>(w); }
bool campaign() { return Sys2->game_kind == 2; }

// The level of a setter: base, tactic adjustment, level offset, 0..47. A
// negative result means the setter wrote its fixed value and is done.
s32 level_of(PlWork* u, Setter s) {
    const EmCtrlWork& e = u->em;
    // An AI type outside the tables falls back to type 0 instead of reading past them.
    const s32 type = e.ai_type >= 0 && e.ai_type < kAiTypes ? e.ai_type : 0;
    static constexpr s8 kCamp[] = {8, 12, 6, 6, 10, 8, 10};
    static const s8* const kBase[] = {EmWaitTypeTbl, EmReflexTypeTbl, EmAtCk0TypeTbl, EmAtCk1TypeTbl,
                                      EmFlwRndTypeTbl, EmEvaRngTypeTbl, EmEvaTimerTypeTbl};
    // In the campaign every AI type starts from the same base, so units differ there only by
    // tactic, engagement and level offset.
    s32 base = campaign() ? kCamp[s] : kBase[s][type];
    s32 adj = 0;
    switch (e.tactic) {
    case 1:
        if (s == SetAtCk0) adj = -4;
        if (s == SetAtCk1) adj = 2;
        break;
    case 2:
        // Raises most levels by 6 but lowers that of the second attack timer by 8. In the campaign
        // that is 6 - 8 = -2, which with no offset clamps to level 0 and gives 150 in every
        // column.
        adj = s == SetAtCk1 ? -8 : s == SetFlw ? 0 : 6;
        break;
    case 4:
    case 5:
        if (s == SetWait) adj = 2;
        if (s == SetReflex || s == SetEvaRng || s == SetEvaTimer) adj = s == SetReflex ? 4 : 6;
        // Tactics 4 and 5 replace both attack timers with a fixed value and bypass the tables; the
        // other setters still go through them with an adjusted level.
        if (s == SetAtCk0) u->em.at_ck0_timer = e.tactic == 4 ? 600 : 480;
        if (s == SetAtCk1) u->em.at_ck1_timer = e.tactic == 4 ? 600 : 480;
        if (s == SetAtCk0 || s == SetAtCk1) return -1;
        break;
    case 8:
        // Clears the base rather than adjusting it, so only the level offset is left; with offset
        // 0 the wait is the longest, 60.
        if (s == SetWait) base = 0;
        if (s == SetReflex) adj = 2;
        if (s == SetAtCk0) adj = -4;
        if (s == SetAtCk1) adj = 2;
        if (s == SetEvaRng || s == SetEvaTimer) adj = 6;
        break;
    case 9:
        if (s == SetWait) {
            if (e.engaged) adj = 2;
            else base = 0;
        }
        break;
    default: break;
    }
    // Comes after the switch, so tactics 4 and 5 have already returned and keep their 600 or 480
    // even while this retreat state holds.
    if (s == SetAtCk1 && campaign() && e.retreat_state >= 2) {
        u->em.at_ck1_timer = 90;
        return -1;
    }
    // The clamp keeps a large offset inside the 48 rows. It also means that -1 comes only from the
    // two attack timer setters, so the others may index with the result unchecked. Example:
    // campaign, tactic 4, reflex, offset 0 gives 12 + 4 = 16, and row 16 holds 5, 5, 5, 4.
    s32 l = base + adj + e.level_offset;
    return l < 0 ? 0 : l > 47 ? 47 : l;
}

// Neither the tactic nor the game mode plays a part here. Unit type 0x23 gives kind 3, so with
// offset 0 the attack timer uses level 14 and draws from 157 to 154; kinds 11 to 15 share the
// entry of kind 0.
s32 ma_level(const PlWork* u, const s8* tbl) {
    const s32 kind = (u->cfg.unit_type - 0x20) & 0x0f;
    const s32 l = tbl[kind < 11 ? kind : 0] + u->em.level_offset;
    return l < 0 ? 0 : l > 47 ? 47 : l;
}

// A full turn is 65536, and the mask turns negative angles into 0 to 0xffff. Zero lies along +z
// because the x difference is passed first.
s32 bearing(const f32* from, const f32* to) { return gArcTan2(to[0] - from[0], to[2] - from[2]) & 0xffff; }

}  // namespace

// Restarts the AI at state 0 and draws a new wait; the two random bits choose one of the four
// columns of the level's row.
void EmWaitSet(PlWork* u) {
    u->em.state = 0;
    u->em.sub_state = 0;
    const s32 l = level_of(u, SetWait);
    u->em.wait_timer = EmWaitTbl[l][Rnd() & 3];
}
// Same restart, but the running wait timer is left as it is.
void EmWaitSet1(PlWork* u) {
    u->em.state = 0;
    u->em.sub_state = 0;
}
void EmReflexCtr0Set(PlWork* u) {
    const s32 l = level_of(u, SetReflex);
    u->em.reflex_delay = EmReflexCtrTbl[l][Rnd() & 3];
}
// Draws separately from EmReflexCtr0Set, so the two delays can differ at the same level.
void EmReflexCtr1Set(PlWork* u) {
    const s32 l = level_of(u, SetReflex);
    u->em.reflex_delay2 = EmReflexCtrTbl[l][Rnd() & 3];
}
void EmAtCk0TimerSet(PlWork* u) {
    const s32 l = level_of(u, SetAtCk0);
    // A negative level means level_of has already stored the fixed time, which a table lookup here
    // would overwrite.
    if (l >= 0) u->em.at_ck0_timer = EmAtCk0Tbl[l][Rnd() & 3];
}
void EmAtCk1TimerSet(PlWork* u) {
    const s32 l = level_of(u, SetAtCk1);
    if (l >= 0) u->em.at_ck1_timer = EmAtCk1Tbl[l][Rnd() & 3];
}
void EmEvaTimerSet(PlWork* u) {
    const s32 l = level_of(u, SetEvaTimer);
    u->em.eva_timer = EmEvaTimerTbl[l][Rnd() & 3];
}
// Returns 1 or 0 and stores nothing, so each call is a new draw.
s32 EmFlwAtCk(PlWork* u) {
    const s32 l = level_of(u, SetFlw);
    return EmFlwRndTbl[l][Rnd() & 15];
}
s32 EmEvaRngCk(PlWork* u) { return EmEvaRngTbl[level_of(u, SetEvaRng)]; }
// Writes the same field as EmAtCk0TimerSet, so whichever of the two runs last decides the time.
void MaAtTimerSet(PlWork* u) { u->em.at_ck0_timer = MaAtCkTbl[ma_level(u, MaAtCkTypeTbl)][Rnd() & 3]; }
// Unlike EmWaitSet, this sets only the timer and leaves state and sub_state alone.
void MaWaitTimerSet(PlWork* u) { u->em.wait_timer = MaWaitTbl[ma_level(u, MaWaitTypeTbl)][Rnd() & 3]; }

bool em_attackable(const ObjWork* w) {
    // Must come first: an OBJ_ENEMY must not reach the cast below, which reads unit fields.
    if (w->kind == OBJ_ENEMY) return true;
    const s32 k = campaign() ? 2 : 1;
    if (w->kind > k) return false;
    const PlWork* u = reinterpret_cast<const PlWork*>(w);
    return u->invul_time <= 0.1f && w->hit_off == 0 && !(u->act_flags & kActDown);
}

namespace {
// The walk of EmAtRangeCheck and SEmAtRangeCheck: the first enemy that can be
// hit, lies inside or outside the range and passes the bearing test.
template <class Bearing>
ObjWork* range_walk(ObjWork* unit, s32 outside, f32 range, Bearing in_window) {
    // The list order decides, not the distance: the walk stops at the first object that passes
    // every test, even if a nearer one follows.
    s32 n;
    ObjWork* const* l = em_enemy_list(unit, &n);
    const u8 maxkind = campaign() ? 2 : 1;
    for (s32 i = 0; i < n; i++) {
        ObjWork* e = l[i];
        if (e->alive != 1 || e->hit_off) continue;
        // Objects above the mode's highest unit kind are dropped unless they are small enemies,
        // and those skip the unit tests because they are not read as a PlWork.
        if (e->kind > maxkind) {
            if (e->kind != OBJ_ENEMY) continue;
        } else {
            const PlWork* eu = unit_of(e);
            if ((eu->act_flags & kActDown) || eu->invul_time > 0.1f) continue;
        }
        const f32 dx = e->pos[0] - unit->pos[0], dy = e->pos[1] - unit->pos[1], dz = e->pos[2] - unit->pos[2];
        const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // An object exactly at the range passes in both modes.
        if (outside ? d < range : d > range) continue;
        if (!in_window(e, dx, dz)) continue;
        return e;
    }
    return nullptr;
}
}  // namespace

ObjWork* EmAtRangeCheck(ObjWork* unit, s32 width, s32 outside, f32 range) {
    return range_walk(unit, outside, range, [&](const ObjWork*, f32 dx, f32 dz) {
        // Adding half the width moves the window to 0..width, so one unsigned-style comparison
        // covers both sides and the wrap at a full turn. With width 0x2000, an enemy 0x800 to the
        // negative side gives 0x800 and passes; one 0x1800 to that side wraps to 0xf800 and fails.
        return ((gArcTan2(dx, dz) - unit->ang[1] + (width >> 1)) & 0xffff) <= width;
    });
}

// Adds a pitch window to the yaw window and only looks inside the range. Unlike range_walk, it
// accepts the same kinds in every game mode and does not look at kActDown.
ObjWork* EmAtRangeCk2(ObjWork* unit, s32 yaw_width, s32 pitch_width, f32 range) {
    s32 n;
    ObjWork* const* l = em_enemy_list(unit, &n);
    for (s32 i = 0; i < n; i++) {
        ObjWork* e = l[i];
        if (e->alive != 1 || e->hit_off) continue;
        if (e->kind == OBJ_MECH || e->kind == OBJ_BRONTAR) {
            if (unit_of(e)->invul_time > 0.1f) continue;
        } else if (e->kind != OBJ_ENEMY) {
            continue;
        }
        const f32 dx = e->pos[0] - unit->pos[0], dy = e->pos[1] - unit->pos[1], dz = e->pos[2] - unit->pos[2];
        const f32 h = std::sqrt(dx * dx + dz * dz);
        if (std::sqrt(h * h + dy * dy) > range) continue;
        const s32 a = (gArcTan2(dx, dz) - unit->ang[1] + (yaw_width >> 1)) & 0xffff;
        if (a > yaw_width) continue;
        const s32 p = gArcTan2(-dy, h) & 0xffff;
        const s32 hw = pitch_width / 2;
        // The pitch is not shifted like the yaw, so the window lies at both ends of the circle.
        // With pitch_width 0x2000, angles up to 0x1000 and from 0xf000 pass. The window is
        // symmetric, so the sign of dy makes no difference.
        if (p > hw && p < 65536 - hw) continue;
        return e;
    }
    return nullptr;
}

// Height is ignored here; STptDisCheck is the variant that counts it.
s32 TptDisCheck(const PlWork* u, f32 r) {
    const f32 dx = u->em.t_point[0] - u->obj.pos[0], dz = u->em.t_point[2] - u->obj.pos[2];
    return std::sqrt(dx * dx + dz * dz) <= r ? 1 : 0;
}

// The reach comes from the attack now set in atk_row, which picks a column of the unit type's row;
// objects that are neither of the two unit kinds get 0.
f32 EmNearAtDistGet(const ObjWork* w) {
    if (w->kind == OBJ_BRONTAR) {
        const s32 kind = (reinterpret_cast<const PlWork*>(w)->cfg.unit_type - 0x20) & 0x0f;
        return MaNearAtckRange[kind < 11 ? kind : 0][0];
    }
    if (w->kind != OBJ_MECH) return 0.0f;
    const PlWork* u = reinterpret_cast<const PlWork*>(w);
    s32 idx;
    switch (u->atk_row) {
    case 7: case 10: case 11: case 12: case 15: idx = u->air_dash ? 7 : 3; break;
    case 8: idx = 9; break;
    case 9: idx = 11; break;
    case 13: case 14: idx = 10; break;
    default: idx = u->wake_time > 0.0f ? 6 : 0; break;
    }
    // Types from 21 up use the row of type 0, as the table is read for 0 to 20 only.
    const s32 type = u->cfg.unit_type < 21 ? u->cfg.unit_type : 0;
    return PlNearAtckRange[type][idx][0];
}

s32 em_bearing(const f32* from, const f32* to) { return bearing(from, to); }

// ---- space and battleship checks ---------------------------------------------------------------

namespace {
// The direction to a point in the unit's own frame (the transpose of the
// rotation of its space base matrix), normalised.
void to_local(const PlWork* u, const f32* p, f32* out) {
    const f32 d[3] = {p[0] - u->obj.pos[0], p[1] - u->obj.pos[1], p[2] - u->obj.pos[2]};
    // Each output is the dot product with one row of base_mat, which undoes the unit's rotation
    // without inverting the matrix.
    for (s32 i = 0; i < 3; i++) out[i] = d[0] * u->base_mat[i][0] + d[1] * u->base_mat[i][1] + d[2] * u->base_mat[i][2];
    const f32 l = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    // A target at the unit's own position stays a zero vector instead of dividing by zero.
    if (l > 0.0f)
        for (s32 i = 0; i < 3; i++) out[i] /= l;
}
}  // namespace

// The bearing is taken in the unit's own frame, so its pitch and roll count as well as its yaw.
// That is why the world differences from the walk are ignored and ang[1] is not subtracted.
ObjWork* SEmAtRangeCheck(ObjWork* unit, s32 width, s32 outside, f32 range) {
    return range_walk(unit, outside, range, [&](const ObjWork* e, f32, f32) {
        f32 v[3];
        to_local(unit_of(unit), e->pos, v);
        return ((gArcTan2(v[0], v[2]) + (width >> 1)) & 0xffff) <= width;
    });
}

s32 STptDisCheck(const PlWork* u, f32 r) {
    const f32 dx = u->em.t_point[0] - u->obj.pos[0], dy = u->em.t_point[1] - u->obj.pos[1],
              dz = u->em.t_point[2] - u->obj.pos[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= r ? 1 : 0;
}

// The sixth argument bounds the pitch of the line of sight (the height
// difference over the horizontal distance), folded to 0..0x8000.
ObjWork* BsAtRangeCheck2(PlWork* ship, s32 lo1, s32 hi1, s32 lo2, s32 hi2, s32 limit6, s32 node, f32 range) {
    if (Sys->result) return nullptr;
    // The node indexes parts_mtx on the next line, so a number outside the array has to end the
    // check here.
    if (node < 0 || node >= kPlNodes) return nullptr;
    // Row 3 of the node's matrix holds its position; range and angles are measured from there, not
    // from the ship's centre.
    const f32 tx = ship->parts_mtx[node][3][0], ty = ship->parts_mtx[node][3][1], tz = ship->parts_mtx[node][3][2];
    s32 n;
    ObjWork* const* l = em_enemy_list(&ship->obj, &n);
    for (s32 i = 0; i < n; i++) {
        ObjWork* e = l[i];
        if (e->alive != 1) continue;
        const f32 dx = e->pos[0] - tx, dz = e->pos[2] - tz;
        const f32 hd = std::sqrt(dx * dx + dz * dz);
        if (hd > range) continue;
        // The bearing is relative to the ship's heading and runs from 0 to 0xffff. The windows
        // below do not wrap, so an arc across the bow takes both of them, such as 0 to 0x1000 and
        // 0xf000 to 0xffff.
        const s32 b = (gArcTan2(dx, dz) - ship->obj.ang[1]) & 0xffff;
        s32 pitch = gArcTan2(e->pos[1] - ty, hd) & 0xffff;
        // Folds downward angles onto upward ones, 0xf000 becoming 0x1000, so limit6 bounds both
        // directions alike.
        if (pitch > 0x8000) pitch = 0x10000 - pitch;
        if (pitch > limit6) continue;
        if ((b >= lo1 && b <= hi1) || (b >= lo2 && b <= hi2)) return e;
    }
    return nullptr;
}
