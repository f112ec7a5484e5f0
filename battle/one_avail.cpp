/*
 * Turns the condition rows of the current faction into open and closed missions, due events and
 * the map's lists, all kept in OneWork. mission_start_ck opens missions, mission_end_ck counts
 * battles and closes missions or brings them back, and event_start_ck marks events; each walks a
 * row's columns from left to right, so a delay column can overrule the earlier ones.
 * stage_mission_ck rebuilds the point and stage lists from the mission bits, and ex_gameover_ck
 * reads those points, so it has to follow.
 */
#include "battle/one_avail.h"

#include <cstring>

#include "battle/one_work.h"
#include "engine/random.h"
#include "engine/trace.h"

namespace {

constexpr s8 kCountMax = 127;   // the s8 counters stay there instead of turning negative
constexpr s32 kSetBits = 128;

struct OneWork& ow() { return OneWork; }
bool faction1() { return ow().faction == 1; }

const u16 (*start_tbl())[kStartCols] { return faction1() ? misZ_start_tbl : misR_start_tbl; }
const u16 (*end_tbl())[kEndCols] { return faction1() ? misZ_end_tbl : misR_end_tbl; }
const u16 (*event_tbl())[kEventCols] { return faction1() ? eveZ_start_tbl : eveR_start_tbl; }
s32 event_count() { return faction1() ? kEventsZ : kEventsR; }
const s16 (*mission_map())[kPointMissions] { return faction1() ? ostrum_mission_tbl : auren_mission_tbl; }

void count_up(s8* c) {
    if (*c < kCountMax) ++*c;
}

MisnStateRec* state(s32 m) { return m >= 0 && m < 128 ? &ow().misn_state[m] : nullptr; }
bool won(s32 m) { return state(m) && state(m)->wins > 0; }
bool closed(s32 m) { return one_bit(ow().misn_closed, m); }
bool due(s32 e) { return one_bit(ow().event_on, e); }

// The unit count is an s8: it never passes the unit list.
static_assert(sizeof(OneWork::unit_count) == 1 && kOneUnits > 127);

bool unit_of_type(s32 type) {
    const s32 n = ow().unit_count < 0 ? 0 : ow().unit_count;
    for (s32 i = 0; i < n; i++)
        if (ow().unit_list[i].type == type) return true;
    return false;
}

// A row passes when at least one test held and none failed; a row without conditions leaves met
// false and never passes.
struct RowEval {
    bool met = false, failed = false;
    void test(bool holds) { (holds ? met : failed) = true; }
    bool ok() const { return met && !failed; }
};

// The common columns of start and event rows: sorties and points ranges,
// mission won, closed never won, closed, event come due.
void range(RowEval& r, s32 value, u16 lo, u16 hi) { r.test(value >= s32(lo) && value <= s32(hi)); }

// Columns 0 to 7 read alike in the mission and the event rows: sortie and
// point ranges, then won, lost, closed and event-due tests. True when the
// column was one of them.
bool common_cond(RowEval& r, s32 c, u16 v, const u16* row) {
    // Columns 0 and 2 take their upper end from the next column; 1 and 3 return false here, and
    // the callers' switches ignore them.
    switch (c) {
        case 0: range(r, ow().sorties, v, row[1]); return true;
        case 2: range(r, ow().points, v, row[3]); return true;
        case 4: r.test(won(v)); return true;
        case 5: r.test(closed(v) && !won(v)); return true;
        case 6: r.test(closed(v)); return true;
        case 7: r.test(due(v)); return true;
        default: return false;
    }
}

// The delay column: counts while the row holds (or once counting), and
// decides the row on its own.
void delay(RowEval& r, s8* count, u16 v) {
    // With v at 2, the first check counts to 1 and fails the row; the second reaches 2 and passes
    // it, even if the earlier conditions have stopped holding. The count stops at 127, so a larger
    // v never passes.
    if (!(r.ok() || *count > 0)) return;
    count_up(count);
    const bool through = *count >= s32(v);
    r.met = through;
    r.failed = !through;
}

s16 missions_in_table() { return faction1() ? kMissionsZ : kMissionsR; }
const MisnConvRec* conv(s32 m) {
    if (m < 0 || m >= missions_in_table()) return nullptr;
    return faction1() ? &MisnConvTblZ[m] : &MisnConvTblR[m];
}

void game_over_event(s32 e) {
    one_bit_set(ow().event_on, e);
    ow().events_due = 1;
    KX_TRACE("campaign game-over event %d", e);
}

}  // namespace

// Number 75, for example, is bit 11 of word 2.
bool one_bit(const u32* set, s32 n) { return n >= 0 && n < kSetBits && (set[n >> 5] >> (n & 31) & 1); }
void one_bit_set(u32* set, s32 n) {
    if (n >= 0 && n < kSetBits) set[n >> 5] |= 1u << (n & 31);
}
void one_bit_clear(u32* set, s32 n) {
    if (n >= 0 && n < kSetBits) set[n >> 5] &= ~(1u << (n & 31));
}
bool misn_is_open(s32 m) { return one_bit(ow().misn_open, m) && !one_bit(ow().misn_closed, m); }

void mission_start_ck() {
    const u16 (*tbl)[kStartCols] = start_tbl();
    for (s32 m = 0; m < kMisnRows; m++) {
        const u16* row = tbl[m];
        RowEval r;
        bool reopen = false;
        s32 point = 0;
        for (s32 c = 0; c < kStartCols; c++) {
            const u16 v = row[c];
            if (v == kNoCond) continue;
            if (common_cond(r, c, v, row)) continue;
            switch (c) {
                case 8: {
                    // A period of 0 would divide by zero: such a column is skipped.
                    if (v == 0 || ow().sorties == 0 || ow().sorties % v != 0) break;
                    // The draw gives 0 to 15: with 3 in column 9, four of the sixteen values get
                    // past the next test. When the sortie count is no multiple of the period,
                    // column 8 neither meets nor fails the row.
                    const s32 chance = Rnd() & 15;
                    if (chance > s32(row[9])) {
                        r.failed = true;
                    } else if (closed(v)) {
                        r.failed = true;
                    } else {
                        r.met = true;
                        reopen = true;
                    }
                    break;
                }
                case 10: r.test(!unit_of_type(v)); break;
                case 12: delay(r, &ow().misn_state[m].open_delay, v); break;
                case 13: point = v; break;
                default: break;
            }
        }
        if (!r.ok()) continue;
        // The mark must be made before the open bit is set, since the unset bit is what shows that
        // the mission is new.
        if (!one_bit(ow().misn_open, m) && !closed(m)) ow().new_marks |= 1u << (point % 32);
        if (!one_bit(ow().misn_open, m)) KX_TRACE("campaign mission %d opens", m);
        // Opening leaves misn_closed alone, so a row that keeps holding does not bring back a
        // closed mission; in this function only column 8 leads to clearing that bit.
        one_bit_set(ow().misn_open, m);
        if (reopen) one_bit_clear(ow().misn_closed, m);
    }
}

// Advances the battle counters first, then tests them. Unlike in the start rows, one condition
// that holds is enough to close a mission. Its open bit stays set after that.
void mission_end_ck() {
    const u16 (*tbl)[kEndCols] = end_tbl();
    for (s32 m = 0; m < kMisnRows; m++) {
        MisnStateRec& st = ow().misn_state[m];
        if (one_bit(ow().misn_open, m)) count_up(&st.open_battles);
        if (closed(m)) count_up(&st.closed_battles);
        const u16* row = tbl[m];
        bool close = false;
        for (s32 c = 0; c < kEndCols; c++) {
            const u16 v = row[c];
            if (v == kNoCond) continue;
            switch (c) {
                case 0: close = close || ow().sorties == s32(v); break;
                case 1: close = close || st.open_battles >= s32(v); break;
                case 2: close = close || st.losses >= s32(v); break;
                case 3: close = close || won(v); break;
                case 4: close = close || (closed(v) && !won(v)); break;
                case 5: close = close || closed(v); break;
                case 6: close = close || due(v); break;
                case 7:
                    // With v at 3 the mission comes back on the fourth check after closing. A
                    // closing condition that still holds in this row closes it again below.
                    if (st.closed_battles > s32(v)) {
                        st.closed_battles = 0;
                        one_bit_clear(ow().misn_closed, m);
                        KX_TRACE("campaign mission %d comes back", m);
                    }
                    break;
                case 8:
                    // The comparison is strict, unlike the one in delay: a v of 1 closes on the
                    // second check, counting the one where a condition first held.
                    if (close || st.close_delay > 0) {
                        count_up(&st.close_delay);
                        close = st.close_delay > s32(v);
                    }
                    break;
                default: break;
            }
        }
        if (close) {
            if (!closed(m)) KX_TRACE("campaign mission %d closes", m);
            one_bit_set(ow().misn_closed, m);
        }
    }
}

// Applies column 6 alone and moves no counter, so an extra call does not age the missions.
void mission_end_ck2() {
    const u16 (*tbl)[kEndCols] = end_tbl();
    for (s32 m = 0; m < kMisnRows; m++) {
        const u16 v = tbl[m][6];
        if (v != kNoCond && due(v)) one_bit_set(ow().misn_closed, m);
    }
}

void event_start_ck() {
    // While a game-over event is due, nothing below runs: events_due keeps the 1 that
    // game_over_event gave it, and no further event comes due here.
    if (ow().ex_mode) {
        static const s32 over[2][3] = {{107, 117, 118}, {124, 126, 127}};
        for (s32 e : over[faction1() ? 1 : 0])
            if (due(e)) return;
    }
    ow().events_due = 0;
    const u16 (*tbl)[kEventCols] = event_tbl();
    const s32 n = event_count();
    for (s32 e = 0; e < n; e++) {
        const u16* row = tbl[e];
        RowEval r;
        for (s32 c = 0; c < kEventCols; c++) {
            const u16 v = row[c];
            if (v == kNoCond) continue;
            if (common_cond(r, c, v, row)) continue;
            switch (c) {
                case 8: r.test(!unit_of_type(v)); break;
                case 9: delay(r, &ow().misn_state[e].event_delay, v); break;
                // Tested after the delay, so a class other than 4 fails the row even when the
                // delay has run out.
                case 12: r.test(v == 4); break;
                default: break;
            }
        }
        if (!r.ok()) continue;
        if (!due(e)) KX_TRACE("campaign event %d due", e);
        one_bit_set(ow().event_on, e);
    }
    for (s32 e = 0; e < n; e++)
        if (due(e) && !one_bit(ow().event_seen, e)) ow().events_due = 1;
}

void stage_mission_ck() {
    std::memset(ow().stage_avail, 0, sizeof ow().stage_avail);
    std::memset(ow().page_avail, 0, sizeof ow().page_avail);
    const s16 (*map)[kPointMissions] = mission_map();
    bool any = false;
    for (s32 p = 0; p <= kMapPoints; p++) {
        ow().point_open[p] = 0;
        for (s32 i = 0; i < kPointMissions; i++) {
            const s32 m = map[p][i];
            if (m == 255 || !misn_is_open(m)) continue;
            any = true;
            ow().point_open[p] = 1;
            ow().page_avail[p < 14 ? 0 : 1] = 1;
            const MisnConvRec* c = conv(m);
            // A mission without a usable conversion record still opens its point; it is just not
            // counted in stage_avail.
            if (c && c->stage < 24 && c->rating >= 0 && c->rating < 5) count_up(&ow().stage_avail[c->stage][c->rating]);
        }
    }
    if (any) return;
    // Every mission is closed: the fallback mission has no start row of its own.
    const s32 point = faction1() ? 2 : 6, m = faction1() ? 108 : 105;
    // The map tables list 105 at point 6 and 108 at point 2, so once these bits are set a later
    // call finds the mission like the others.
    ow().point_open[point] = 1;
    one_bit_set(ow().misn_open, m);
    one_bit_clear(ow().misn_closed, m);
    KX_TRACE("campaign fallback mission %d", m);
}

// An empty unit list raises its one event and ends the check; otherwise one call can raise several
// events.
void ex_gameover_ck() {
    const bool f1 = faction1();
    bool far = false;
    for (s32 p = 0; p < kMapPoints; p++)
        if (ow().point_open[p] && stage_pos_tbl[p][6] == 1) far = true;
    if (ow().unit_count <= 0) {
        game_over_event(f1 ? 124 : 107);
        return;
    }
    const s32 n = ow().unit_count;
    bool near_units = false, far_units = false, ground01 = false, any2 = false;
    for (s32 i = 0; i < n; i++) {
        const KxDataRec& u = ow().unit_list[i];
        if (u.terrain >= 0 && u.terrain <= 2) near_units = true;
        if (u.terrain == 0 || u.terrain == 3) far_units = true;
        if (u.terrain == 0 || u.terrain == 1 || (u.terrain == 2 && u.type != 16)) ground01 = true;
        if (u.terrain == 2) any2 = true;
    }
    if (!near_units && !far) game_over_event(f1 ? 126 : 117);
    if (!far_units) game_over_event(f1 ? 127 : 118);
    if (!f1) return;
    bool other_open = false, open_beyond = false;
    for (s32 p = 0; p <= kMapPoints; p++)
        for (s32 i = 0; i < kPointMissions; i++) {
            const s32 m = ostrum_mission_tbl[p][i];
            if (m != 255 && m != 58 && misn_is_open(m)) other_open = true;
        }
    for (s32 m = 0; m < kMisnRows; m++)
        if (misn_is_open(m) && m != 24 && m != 50 && m != 53 && m != 56) open_beyond = true;
    // While no listed mission other than 58 is open, the event is avoided only by a unit of
    // terrain 0 or 1, or of terrain 2 with a type other than 16.
    if (!other_open && !ground01) game_over_event(126);
    // Looks at all 120 mission numbers, listed on the map or not: while none is open but 24, 50,
    // 53 or 56, the unit list needs a terrain 2 unit. Raising 126 a second time changes nothing.
    if (!open_beyond && !any2) game_over_event(126);
}
