/*
 * Keeps a level for each of slots 0 to 3 and turns the levels into one value a side. nando_init
 * loads bounds and starting levels from the difficulty row, and nando_pl_set copies those starting
 * levels into Sys2. The stage, fight and battle-end checks take a step from a table and pass it to
 * pl_nando_up or pl_nando_down, which change unit_level, hold it to a bound in NandoWork and store
 * a copy. team_nando_ck averages the levels, so side_level follows a change only when it runs
 * again.
 */
#include "battle/nando.h"

#include <cassert>

#include "battle/game_body.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "unit/pl_work.h"

namespace {


bool campaign() { return Sys2->game_kind == kGameKindCampaign; }
bool both_sides_human() { return Sys->side_humans[0] && Sys->side_humans[1]; }

// The human units among the four first records.
bool live_human(const PlWork* u) { return u->obj.alive != 0 && u->cfg.cpu_pilot == 0; }

// Where a slot's new value is kept between rounds.
void store_level(s32 slot, s8 level) {
    // The unit's own level has already changed by now; a slot without its entry bit just gets no
    // stored copy.
    if (!(Sys->entry_mask & (1u << slot))) return;
    if (Sys2->versus) Sys2->pl_level_vs[slot] = level;
    else Sys2->pl_level[slot] = level;
}

// A positive step raises the value; zero or below lowers it by its size (a
// zero step still brings the value within the bounds).
void apply_step(s8 slot, s8 step) {
    if (step > 0) pl_nando_up(slot, step);
    else pl_nando_down(slot, s8(-step));
}

s32 destroyed_kinds(const s8* counts) {
    s32 sum = 0;
    for (int k = 0; k < 5; k++) sum += counts[k];
    return sum;
}

// One up-event counter: the next threshold reached gives its step.
void up_event(s8 slot, s8* counter, s32 destroyed, const s8 (*row)[2]) {
    // One call passes at most one threshold, because the counter is both the index into the row
    // and the record of what was paid. With destroyed at 3 and the counter at 0, the thresholds 1,
    // 2 and 3 take three calls; at 8 the row is used up.
    const s32 k = *counter;
    if (k < 0 || k >= 8 || destroyed < row[k][0]) return;
    *counter = s8(k + 1);
    pl_nando_up(slot, row[k][1]);
}

}  // namespace

const s8 nando_init_tbl[kNandoRows][5] = {
    {0, 0, 10, 0, 28}, {1, 1, 8, 0, 29}, {2, 2, 6, 0, 30}, {3, 3, 4, 0, 31},
    {6, 4, 2, 0, 31},  {8, 5, 1, 1, 31}, {10, 6, 0, 1, 31}, {12, 7, 0, 2, 31},
};

// Neither bound falls as the column rises, and no maximum exceeds 31, which the mask in
// pl_nando_up relies on. Column 4 at difficulty 5 allows 1 to 22.
const s8 StageNandoTbl[kNandoColumns][kNandoRows][2] = {
    {{0, 4}, {0, 6}, {0, 8}, {0, 10}, {0, 12}, {0, 13}, {0, 14}, {0, 31}},
    {{0, 5}, {0, 7}, {0, 9}, {0, 11}, {0, 14}, {0, 15}, {1, 17}, {1, 31}},
    {{0, 6}, {0, 8}, {0, 10}, {0, 12}, {0, 16}, {1, 17}, {1, 20}, {1, 31}},
    {{0, 7}, {0, 9}, {0, 11}, {0, 13}, {0, 18}, {1, 20}, {2, 24}, {2, 31}},
    {{0, 8}, {0, 10}, {0, 12}, {0, 14}, {0, 20}, {1, 22}, {2, 26}, {2, 31}},
    {{0, 9}, {0, 12}, {0, 14}, {0, 15}, {1, 21}, {1, 24}, {3, 27}, {3, 31}},
    {{0, 10}, {0, 14}, {0, 16}, {0, 17}, {1, 22}, {2, 26}, {3, 28}, {3, 31}},
    {{0, 12}, {0, 16}, {0, 18}, {0, 19}, {1, 24}, {2, 28}, {4, 29}, {4, 31}},
    {{0, 14}, {0, 18}, {0, 20}, {0, 21}, {1, 26}, {2, 29}, {4, 30}, {5, 31}},
    {{0, 16}, {0, 20}, {0, 22}, {0, 23}, {1, 28}, {3, 30}, {5, 31}, {6, 31}},
    {{0, 18}, {0, 22}, {0, 24}, {0, 25}, {1, 29}, {3, 30}, {5, 31}, {7, 31}},
    {{0, 20}, {0, 24}, {0, 26}, {0, 27}, {2, 30}, {4, 31}, {6, 31}, {8, 31}},
    {{0, 24}, {0, 26}, {0, 28}, {0, 29}, {2, 31}, {4, 31}, {6, 31}, {8, 31}},
};

const s8 pl_cpu_tbl[kNandoRows][4] = {
    {0, 2, 2, 6}, {0, 2, 2, 6}, {0, 2, 2, 6}, {0, 2, 2, 6},
    {0, 2, 2, 6}, {0, 2, 2, 6}, {0, 2, 2, 6}, {0, 2, 2, 6},
};

// Thresholds 1 to 8 in every row; kills of CPU-piloted units give no step.
const s8 nando_game1_tbl[kNandoRows][8][2] = {
    {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}},
    {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}},
    {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}},
    {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}},
    {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}},
    {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}},
    {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}},
    {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}},
};
// Kills of human-piloted units raise by 1 from a position that falls with the setting.
const s8 nando_game2_tbl[kNandoRows][8][2] = {
    {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 1}, {7, 1}, {8, 1}},
    {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}},
    {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}},
    {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}},
    {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}},
    {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}},
    {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}},
    {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}},
};

const s8 nando_clr1_tbl[kNandoRows][8] = {
    {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 2}, {1, 1, 1, 1, 1, 1, 2, 2}, {1, 1, 1, 1, 2, 2, 2, 2},
    {1, 1, 2, 2, 2, 2, 3, 3}, {1, 2, 2, 3, 3, 3, 4, 4}, {2, 2, 3, 3, 3, 4, 4, 4}, {3, 3, 3, 4, 4, 4, 4, 4},
};
// A 0 goes through pl_nando_down, which takes nothing off but still applies the lower bound. At
// difficulty 3, gauge index 5 and time index 7 add 2 and 1.
const s8 nando_clr2_tbl[kNandoRows][8] = {
    {0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 1, 1},
    {0, 0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 1, 1},
};

s32 nando_row(s32 difficulty) { return difficulty < 0 ? 0 : difficulty >= kNandoRows ? kNandoRows - 1 : difficulty; }
s32 limit_time_row(s32 n) { return n < 0 ? 0 : n >= kLimitTimes ? kLimitTimes - 1 : n; }

// Must come before nando_pl_set, which reads the starting levels set here. The campaign takes row
// 3 whatever the option says and keeps that row's bounds, because stage_nando_ck returns before
// replacing them.
void nando_init() {
    Sys->difficulty = campaign() ? 3 : s8(nando_row(Sys->opt_difficulty));
    NandoWork.side_level[0] = NandoWork.side_level[1] = 0;
    const s8* row = nando_init_tbl[nando_row(Sys->difficulty)];
    NandoWork.start_level = row[0];
    NandoWork.start_level_vs = row[1];
    NandoWork.cpu_side_level = row[2];
    NandoWork.level_min = row[3];
    NandoWork.level_max = row[4];
}

// Seeds both stored levels, for versus play and for the other modes; unit_level is not written
// here. The range test stands first because a negative slot would make the shift undefined.
void nando_pl_set(s8 slot) {
    if (slot < 0 || slot > 3 || !(Sys->entry_mask & (1u << slot))) return;
    Sys2->pl_level[slot] = NandoWork.start_level < 0 ? 0 : NandoWork.start_level;
    Sys2->pl_level_vs[slot] = NandoWork.start_level_vs < 0 ? 0 : NandoWork.start_level_vs;
}

void pl_nando_up(s8 slot, s8 step) {
    if (slot < 0 || slot > 3) return;
    PlWork* u = pl_work(slot);
    s32 v = u->cfg.unit_level + step;
    // The clamp has to precede the mask: under a bound of 31, 30 plus 4 becomes 31, while the mask
    // alone would turn 34 into 2. Steps must be 0 or more, as a negative sum would wrap to a high
    // level.
    if (v > NandoWork.level_max) v = NandoWork.level_max;
    u->cfg.unit_level = s8(v & 31);
    store_level(slot, u->cfg.unit_level);
}

void pl_nando_down(s8 slot, s8 step) {
    if (slot < 0 || slot > 3) return;
    PlWork* u = pl_work(slot);
    s32 v = u->cfg.unit_level - step;
    if (v < NandoWork.level_min) v = NandoWork.level_min;
    if (v < 0) v = 0;
    u->cfg.unit_level = s8(v);
    store_level(slot, u->cfg.unit_level);
}

// Averages with integer division: human levels 9 and 12 on a side give 21 / 2 = 10. A side without
// humans takes cpu_side_level instead of dividing by zero, and passes through the same bounds.
void team_nando_ck() {
    s32 sum[2] = {0, 0}, count[2] = {0, 0};
    for (int slot = 0; slot < 4; slot++) {
        const PlWork* u = pl_work(slot);
        if (!live_human(u) || u->cfg.team > 1) continue;
        sum[u->cfg.team] += u->cfg.unit_level;
        count[u->cfg.team]++;
    }
    for (int side = 0; side < 2; side++) {
        s32 v = count[side] ? sum[side] / count[side] : NandoWork.cpu_side_level;
        if (v > NandoWork.level_max) v = NandoWork.level_max;
        v &= 31;
        if (v < NandoWork.level_min) v = NandoWork.level_min;
        if (v < 0) v = 0;
        NandoWork.side_level[side] = s8(v);
    }
}

void stage_nando_ck() {
    if (campaign()) return;
    const s32 column = Sys2->cur_round;
    // Courses of at most 13 columns and three battles a game keep the column in the table.
    assert(column >= 0 && column < kNandoColumns);
    // The index is clamped as well because the assert vanishes under NDEBUG: round 15 would then
    // read column 12. New bounds move no unit level by themselves; the next up or down step
    // applies them.
    const s8* bounds = StageNandoTbl[column < 0 ? 0 : column >= kNandoColumns ? kNandoColumns - 1 : column]
                                    [nando_row(Sys->difficulty)];
    NandoWork.level_min = bounds[0];
    NandoWork.level_max = bounds[1];

    const s8 h0 = Sys->side_humans[0], h1 = Sys->side_humans[1];
    // prev_side_humans is only read here, so while it differs from unequal current numbers, each
    // call applies the step again.
    if ((h0 == Sys2->prev_side_humans[0] && h1 == Sys2->prev_side_humans[1]) || h0 == h1) return;
    s32 d = h0 > h1 ? h0 - h1 : h1 - h0;
    if (d > 3) d = 3;
    // With 3 humans against 1, d is 2 and the step is 2: those on side 0 go up by 2, the other
    // side down by 2.
    const s8 step = pl_cpu_tbl[nando_row(Sys->difficulty)][d];
    const s32 more = h0 > h1 ? 0 : 1;
    for (int slot = 0; slot < 4; slot++) {
        const PlWork* u = pl_work(slot);
        if (!live_human(u)) continue;
        if (u->cfg.team == more) pl_nando_up(s8(slot), step);
        else pl_nando_down(s8(slot), step);
    }
}

void game_nando_ck() {
    KX_TRACE_CALL("game_nando_ck");
    // The tick wraps from 15 to 0 and advances even when the next line returns, so kills are
    // looked at on one call in sixteen.
    NandoWork.nando_tick = s16((NandoWork.nando_tick + 1) & 15);
    if (both_sides_human() || campaign() || NandoWork.nando_tick != 0) return;
    const s32 row = nando_row(Sys->difficulty);
    for (int slot = 0; slot < 4; slot++) {
        PlWork* u = pl_work(slot);
        if (!live_human(u)) continue;
        up_event(s8(slot), &u->up_count1, destroyed_kinds(u->kill_count[1]), nando_game1_tbl[row]);
        up_event(s8(slot), &u->up_count2, destroyed_kinds(u->kill_count[0]), nando_game2_tbl[row]);
    }
}

void clear_nando_ck() {
    if (campaign()) return;
    const u8 result = u8(Sys->result);
    const s32 row = nando_row(Sys->difficulty);
    for (int slot = 0; slot < 4; slot++) {
        const PlWork* u = pl_work(slot);
        if (!live_human(u) || u->cfg.team > 1) continue;
        const s32 side = u->cfg.team;
        // Result 1 is a win for side 0 and 2 a win for side 1. Any other value counts as neither
        // won nor lost, and still earns the gauge and time steps unless both sides have humans.
        const bool won = result == (side ? 2 : 1);
        if (both_sides_human()) {
            if (won) pl_nando_up(s8(slot), 1);
            continue;
        }
        const bool lost = result == (side ? 1 : 2);
        if (lost) continue;
        // Gauge left in eighths: 0 when the side's own gauge is empty too.
        const SideGauge& g = Sys->gauge[side];
        // A full gauge of 1000 makes an eighth of 125, so 700 left gives index 5, and 1000 gives
        // 8, which is cut to 7. A full value below 8 makes the eighth 0, and the test then picks
        // index 0 instead of dividing by zero.
        const s32 eighth = g.gauge_full / 8;
        s32 gi = eighth > 0 ? g.gauge_now / eighth : 0;
        gi = gi < 0 ? 0 : gi > 7 ? 7 : gi;
        apply_step(s8(slot), nando_clr1_tbl[row][gi]);
        const s32 time_eighth = limit_time_tbl[limit_time_row(Sys2->time_limit_no)] / 8;
        s32 ti = time_eighth > 0 ? Sys->time_sec / time_eighth : 0;
        ti = ti < 0 ? 0 : ti > 7 ? 7 : ti;
        apply_step(s8(slot), nando_clr2_tbl[row][ti]);
    }
}
